/*
 * Tests the contact, privacy and licence dialogs. Each test sets a support address in the
 * installation settings inside a temporary home, opens a dialog on a parent widget, finds its
 * children by object name and drives their buttons. The mail action is checked by swapping in a
 * recording desktop opener. The percent-encoded mailto URL is then compared against an independent
 * encoder run as a python3 subprocess. Copying the address is checked twice: once with a parent
 * that offers an invokable notification method, and once with a plain parent, where a captured
 * message box is expected instead.
 */
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "platform/masaustu/masaustu.h"
#include "test_yardimci.h"
#include "ui/bilgi_pencereleri/bilgi_pencereleri.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Parent widget whose notification method is Q_INVOKABLE, so the dialog can reach it by name at
// run time. Each call is stored as one "title|message|duration" string, so a test can compare the
// whole call at once, for example "Başarılı|...|3000".
class BildirimliEkran : public QWidget {
    Q_OBJECT
public:
    QStringList bildirimler;
    Q_INVOKABLE void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3000) {
        bildirimler << baslik + "|" + mesaj + "|" + QString::number(sure);
    }
};

// Installs a recording opener for as long as the object lives. Every URL handed to masaustu is
// appended to acilanlar and reported as opened. The destructor passes nullptr, so the hook does
// not outlive the test.
struct Acici {
    QStringList acilanlar;
    Acici() {
        masaustu::acici_ayarla([this](const QString& a) {
            acilanlar << a;
            return true;
        });
    }
    ~Acici() { masaustu::acici_ayarla(nullptr); }
};

}  // namespace

TEST(Iletisim, OneriKonusuYuzdeKodluMailtoAcar) {
    test::GeciciEv ev;
    kurulum::yaz(kurulum::DESTEK_EPOSTA, "destek@okul.example");
    Acici acici;
    QWidget ekran;
    QPointer<QDialog> p = iletisim_popup_ac(&ekran);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), "İletişim & Destek");
    EXPECT_TRUE(p->isModal() || p->windowModality() == Qt::ApplicationModal);
    auto* konu = p->findChild<QComboBox*>("konu_menusu");
    ASSERT_TRUE(konu);
    EXPECT_EQ(konu->currentText(), "Hata Bildirimi");
    bool adres_gorunur = false;
    for (auto* l : p->findChildren<QLabel*>()) adres_gorunur |= l->text() == "destek@okul.example";
    EXPECT_TRUE(adres_gorunur);
    konu->setCurrentText("Öneri");
    p->findChild<QPushButton*>("eposta_ac")->click();
    // Flushes pending DeferredDelete events. The QPointer below becomes null only once the closed
    // dialog has actually been destroyed this way.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull()) << "açılınca pencere kapanır";
    // Exactly one URL must have been opened by the single click.
    ASSERT_EQ(acici.acilanlar.size(), 1);
    const QString url = acici.acilanlar[0];
    EXPECT_TRUE(url.startsWith("mailto:destek@okul.example?subject=Zelvo%20Tovalin%20Sistemi%20-%20%C3%96neri&body="
                               "Merhaba%2C%0A%0AProgram%C4%B1n%20geli%C5%9Fimi%20i%C3%A7in%20"))
        << url.toStdString();

    // Bağımsız bir eş: Python'un urllib.parse.quote (safe='/') aynı metni verir.
    const auto m = iletisim::eposta_metni("Öneri");
    // Passes subject and body as argv and prints the two quoted strings joined by '|', so the
    // split below yields exactly two parts. safe='/' leaves the slash unescaped, as the in-app
    // encoder also does.
    QProcess py;
    py.start("python3", {"-c",
                         "import sys,urllib.parse as u;print(u.quote(sys.argv[1],safe='/'),end='');print('|',end='');"
                         "print(u.quote(sys.argv[2],safe='/'),end='')",
                         m.konu, m.govde});
    // Needs python3 on PATH and fails if the process does not finish within the shared timeout.
    ASSERT_TRUE(py.waitForFinished(test::BEKLEME_SINIRI_MS));
    const QStringList parca = QString::fromUtf8(py.readAllStandardOutput()).split('|');
    ASSERT_EQ(parca.size(), 2);
    EXPECT_EQ(url, "mailto:destek@okul.example?subject=" + parca[0] + "&body=" + parca[1]);
    EXPECT_TRUE(url.endsWith(iletisim::yuzde_kodla(iletisim::sistem_bilgisi())));
    EXPECT_TRUE(iletisim::sistem_bilgisi().startsWith("OS: "));
}

TEST(Iletisim, KonularVeVarsayilanGovde) {
    EXPECT_EQ(iletisim::eposta_metni("Hata Bildirimi").konu, "Zelvo Tovalin Sistemi - Hata Bildirimi");
    EXPECT_EQ(iletisim::eposta_metni("Destek Talebi").konu, "Zelvo Tovalin Sistemi - Destek Talebi");
    const auto diger = iletisim::eposta_metni("başka bir şey");
    EXPECT_EQ(diger.konu, "Zelvo Tovalin Sistemi - İletişim");
    EXPECT_EQ(diger.govde, "Merhaba,\n\n\n\n---\nSistem Bilgisi: " + iletisim::sistem_bilgisi());
    // Worked example: space becomes %20, newline becomes %0A, and Ç is encoded as its two UTF-8
    // bytes %C3%87. The characters / ~ . _ - stay literal.
    EXPECT_EQ(iletisim::yuzde_kodla("a b/c~d.e_f-g\nÇ"), "a%20b/c~d.e_f-g%0A%C3%87");
}

TEST(Iletisim, AdresiKopyalaPanoyaKoyarVeEkranBildirimiGosterir) {
    test::GeciciEv ev;
    kurulum::yaz(kurulum::DESTEK_EPOSTA, "iletisim@okul.example");
    BildirimliEkran ekran;
    QPointer<QDialog> p = iletisim_popup_ac(&ekran);
    p->findChild<QPushButton*>("adresi_kopyala")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "iletisim@okul.example");
    ASSERT_EQ(ekran.bildirimler.size(), 1);
    // The default duration of 3000 ms is recorded because the dialog calls the method without a
    // duration argument.
    EXPECT_EQ(ekran.bildirimler[0], "Başarılı|E-posta adresi panoya kopyalandı!|3000");

    // Bildirimi olmayan bir üst pencerede bilgi kutusu çıkar.
    kit::test::MesajYakalayici kutular;
    // Plain QWidget without the invokable method, so the dialog has to fall back to an information
    // box.
    QWidget sade;
    p = iletisim_popup_ac(&sade);
    p->findChild<QPushButton*>("adresi_kopyala")->click();
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, "Başarılı");
    EXPECT_EQ(kutular.son().mesaj, "E-posta adresi panoya kopyalandı!");
}

TEST(Bilgi, GizlilikVeSozlesmePencereleri) {
    test::GeciciEv ev;
    kurulum::yaz(kurulum::DESTEK_EPOSTA, "kvkk@okul.example");
    QWidget ekran;
    QPointer<QDialog> g = gizlilik_popup_ac(&ekran);
    EXPECT_EQ(g->windowTitle(), "Gizlilik Politikası ve KVKK");
    // The privacy dialog opens at a fixed size.
    EXPECT_EQ(g->size(), QSize(650, 550));
    QString tum;
    // All label texts are joined with newlines, so the contains checks pass whichever label holds
    // the text.
    for (auto* l : g->findChildren<QLabel*>()) tum += l->text() + "\n";
    EXPECT_TRUE(tum.contains("AES-128")) << "şifreleme adı geçer";
    EXPECT_TRUE(tum.contains("HMAC-SHA256"));
    EXPECT_TRUE(tum.contains("kvkk@okul.example"));
    EXPECT_TRUE(tum.contains("5. İletişim"));
    g->close();

    QPointer<QDialog> s = lisans_sozlesmesi_popup_ac(&ekran);
    EXPECT_EQ(s->windowTitle(), "Son Kullanıcı Lisans Sözleşmesi (EULA)");
    auto* metin = s->findChild<QPlainTextEdit*>("sozlesme_metni");
    ASSERT_TRUE(metin);
    // The agreement text must be read-only and non-empty.
    EXPECT_TRUE(metin->isReadOnly());
    EXPECT_FALSE(metin->toPlainText().isEmpty());
    s->close();
}

#include "test_bilgi_pencereleri.moc"
