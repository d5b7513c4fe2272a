/*
 * Tests the new-term preparation window. The tests cover its fixed texts and layout, rejection of
 * every input except the exact word "YENİ", and cancelling, which changes nothing. They also cover
 * a confirmed reset, which empties data and archives while keeping settings, writes a recovery
 * backup, and ends the program only after the info box. A final test covers the failure path taken
 * when the backup cannot be written. The fixture builds a temporary database with one class and
 * one student, a school-name setting, and PDF files in both archive folders. Each test opens the
 * window through `ac` and watches message boxes through a MesajYakalayici.
 */
#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ui/yil_devri_penceresi/yil_devri_penceresi.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// `ana` plays the main window and `ekran` is its child widget. This lets a test check that the
// window is owned by the top-level window of the widget it was given.
struct YilDevri : ::testing::Test {
    test::GeciciEv ev;
    QWidget ana;       // ana pencere yerine
    QWidget* ekran = nullptr;
    // Collects each code passed to the finish callback. It stays empty unless the window asks the
    // program to end.
    std::vector<int> bitis_kodlari;

    void SetUp() override {
        test::veritabani_kur();
        ekran = new QWidget(&ana);
        ana.resize(800, 600);
        ana.show();
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"9-A"});
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)",
                    {"12", "Ayşe Kaya", "Kız", 1});
        db.onayla();
        ayar_kaydet("okul_adi", std::string("Deneme Lisesi"));
        // One archive file sits at the top of the general folder and one is nested under a
        // subfolder of the papers folder. `arsivler_bos` therefore turns true only if a reset also
        // removes nested content.
        test::dosya_yaz(fs::path(ARSIV_GENEL()) / "plan.pdf", "%PDF");
        fs::create_directories(fs::path(ARSIV_KAGITLAR()) / "alt");
        test::dosya_yaz(fs::path(ARSIV_KAGITLAR()) / "alt" / "k.pdf", "%PDF");
    }

    AkilliToplevel* ac() {
        // Opens the window on `ekran` and returns it. The finish callback appends its code to
        // `bitis_kodlari`.
        return yil_devri_hazirligi_baslat(ekran, [this](int kod) { bitis_kodlari.push_back(kod); });
    }
    // The table name is concatenated straight into the SQL, and the tests only pass fixed names.
    static long long say(const char* tablo) {
        vt::Baglanti db;
        return db.tek_deger(std::string("SELECT COUNT(*) FROM ") + tablo)->tam();
    }
    // Both archive roots must be empty. `fs::is_empty` throws if either folder does not exist.
    static bool arsivler_bos() {
        return fs::is_empty(ARSIV_GENEL()) && fs::is_empty(ARSIV_KAGITLAR());
    }
    // Fills the confirmation box and clicks confirm, the same path a user takes.
    static void yaz_ve_onayla(AkilliToplevel* w, const QString& metin) {
        w->findChild<QLineEdit*>("entry_onay")->setText(metin);
        w->findChild<QPushButton*>("btn_onay")->click();
    }
};

}  // namespace

TEST_F(YilDevri, PencereMetinleriVeBicimi) {
    // The QPointer turns null once the window is deleted, which the later tests use to detect
    // closing.
    QPointer<AkilliToplevel> w = ac();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Yeni Dönem Hazırlığı");
    EXPECT_EQ(w->geometry(), QRect(100, 100, 480, 280));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w->parentWidget(), &ana) << "sahibi, verilen widget'ın üst düzey penceresidir";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->findChild<QPushButton*>("baslik")->text(), " Yeni Dönem Hazırlığı");
    EXPECT_EQ(w->findChild<QLabel*>("govde")->text(),
              "Temel ayarlarınız korunacaktır.\n"
              "Ancak öğrenci, öğretmen, ders listeleri ile PDF arşivleri temizlenecektir.\n\n"
              "İşlemi onaylamak için kutuya büyük harflerle YENİ yazın.");
    auto* giris = w->findChild<QLineEdit*>("entry_onay");
    EXPECT_EQ(giris->placeholderText(), "YENİ");
    EXPECT_EQ(giris->text(), "");
    EXPECT_EQ(giris->width(), 150);
    EXPECT_EQ(w->findChild<QPushButton*>("btn_iptal")->text(), " İptal");
    EXPECT_EQ(w->findChild<QPushButton*>("btn_iptal")->size(), QSize(100, 35));
    EXPECT_EQ(w->findChild<QPushButton*>("btn_onay")->text(), " Sistemi Yeni Döneme Hazırla");
    EXPECT_EQ(w->findChild<QPushButton*>("btn_onay")->size(), QSize(200, 35));
    w->close();
}

TEST_F(YilDevri, YanlisKelimeReddedilirPencereAcikKalir) {
    QPointer<AkilliToplevel> w = ac();
    kit::test::MesajYakalayici kutular;
    // Near misses cover lower case, mixed case, dotless "YENI", leading or trailing space, a
    // trailing newline, and empty text. Each must be rejected with no trimming or case folding,
    // one error box each, and the window left open.
    for (const QString& metin : {QString("yeni"), QString("Yeni"), QString("YENI"), QString(" YENİ"), QString("YENİ "),
                                 QString("YENİ\n"), QString()}) {
        kutular.temizle();
        yaz_ve_onayla(w, metin);
        ASSERT_EQ(kutular.sayi(), 1) << metin.toStdString();
        EXPECT_EQ(kutular.son().baslik, "Hatalı Giriş");
        EXPECT_EQ(kutular.son().mesaj, "İşlemi onaylamak için tam olarak 'YENİ' yazmalısınız.");
        EXPECT_EQ(kutular.son().cozulen_tip, "error");
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        // The rejected text stays in the box; it is not cleared.
        EXPECT_EQ(w->findChild<QLineEdit*>("entry_onay")->text(), metin);
    }
    // After all the rejections the class, the archives and the exit codes are untouched.
    EXPECT_EQ(say("siniflar"), 1);
    EXPECT_FALSE(arsivler_bos());
    EXPECT_TRUE(bitis_kodlari.empty());
    w->close();
}

TEST_F(YilDevri, IptalHicbirSeyDegistirmez) {
    QPointer<AkilliToplevel> w = ac();
    kit::test::MesajYakalayici kutular;
    w->findChild<QPushButton*>("btn_iptal")->click();
    // Deferred deletions run only when posted DeferredDelete events are delivered. Without this
    // call, `w` would not be null yet even though the window has closed itself.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(kutular.sayi(), 0);
    EXPECT_EQ(say("siniflar"), 1);
    EXPECT_EQ(say("ogrenciler"), 1);
    EXPECT_FALSE(arsivler_bos());
    // Cancelling takes no backup, so the backup folder is never even created.
    EXPECT_FALSE(fs::exists(YEDEK_KLASORU())) << "güvenlik yedeği alınmamalı";
}

TEST_F(YilDevri, BasariliHazirlikBilgiKutusundanSonraProgramiBitirir) {
    QPointer<AkilliToplevel> w = ac();
    kit::test::MesajYakalayici kutular;
    // Starts as true so the check below fails if the observer never runs. The observer runs while
    // the info box is open: by then the reset has finished, but the finish callback must not have
    // been called.
    bool kutu_acikken_bitti = true;
    kutular.gozlemci = [&](OzelMesajKutusu&) {
        kutu_acikken_bitti = !bitis_kodlari.empty();
        // Sıfırlamadan hemen sonra: ayarlar duruyor, veriler ve arşivler boş.
        EXPECT_EQ(say("siniflar"), 0);
        EXPECT_EQ(say("ogrenciler"), 0);
        EXPECT_EQ(ayar_getir("okul_adi"), "Deneme Lisesi");
        EXPECT_TRUE(arsivler_bos());
    };
    yaz_ve_onayla(w, "YENİ");
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, "Hazırlık Tamamlandı");
    EXPECT_EQ(kutular.son().mesaj,
              "Sistem başarıyla temizlendi ve yeni döneme hazır hale getirildi.\n\n"
              "Program şimdi kapatılacaktır. Lütfen yeniden açın.");
    EXPECT_EQ(kutular.son().cozulen_tip, "info");
    EXPECT_FALSE(kutu_acikken_bitti) << "program kutu kapanmadan bitmemeli";
    // Exactly one finish request, with code 0.
    EXPECT_EQ(bitis_kodlari, std::vector<int>{0});
    // Güvenlik yedeği yazıldı.
    bool kurtarma = false;
    // `rfind(prefix, 0) == 0` is a starts-with test. At least one file in the backup folder must
    // be a recovery backup.
    for (const auto& g : fs::directory_iterator(YEDEK_KLASORU()))
        kurtarma |= g.path().filename().string().rfind("kurtarma_yedegi_", 0) == 0;
    EXPECT_TRUE(kurtarma);
}

TEST_F(YilDevri, BasarisizSifirlamaHatasiniGosterirPencereKapanir) {
    // Yedek klasörünün yerinde bir dosya: güvenlik yedeği alınamaz.
    test::dosya_yaz(YEDEK_KLASORU(), "engel");
    // A plain file at the backup folder path makes the safety backup fail. In that case the error
    // box appears, the window deletes itself, the program is not ended, and nothing is reset.
    QPointer<AkilliToplevel> w = ac();
    kit::test::MesajYakalayici kutular;
    yaz_ve_onayla(w, "YENİ");
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, "Hata");
    EXPECT_EQ(kutular.son().cozulen_tip, "error");
    // `indexOf(...) == 0` checks that the message starts with this prefix. The failure detail
    // follows the prefix.
    EXPECT_EQ(kutular.son().mesaj.indexOf("Güvenlik yedeği alınamadığı için işlem durduruldu:\n"), 0)
        << kutular.son().mesaj.toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(bitis_kodlari.empty());
    EXPECT_EQ(say("siniflar"), 1);
    EXPECT_FALSE(arsivler_bos());
}
