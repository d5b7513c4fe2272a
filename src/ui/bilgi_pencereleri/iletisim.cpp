/*
 * Builds the contact dialog and the helpers that turn a chosen topic into a mailto link.
 * sistem_bilgisi describes the operating system, and eposta_metni picks a subject and body by
 * topic, then appends that description. mailto_adresi percent-encodes both into the link.
 * iletisim_popup_ac lays out the logo, titles, address, a topic menu and two action buttons. The
 * e-mail button builds the link from the menu's current text; the copy button puts the address on
 * the clipboard and reports success.
 */
#include "arayuz/pencere_kiti/ikon_uret.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "platform/masaustu/masaustu.h"
#include "ui/bilgi_pencereleri/bilgi_pencereleri.h"
#include "ui/bilgi_pencereleri/ortak.h"
#include "ui/bilgi_pencereleri/surukleme.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <sys/utsname.h>

namespace iletisim {

// uname returns 0 on success, giving for example "OS: Linux 6.1.0" from sysname and release; on
// failure the Qt kernel type and version are used instead.
QString sistem_bilgisi() {
    struct utsname u {};
    if (::uname(&u) == 0) return QStringLiteral("OS: %1 %2").arg(QString::fromUtf8(u.sysname), QString::fromUtf8(u.release));
    return QStringLiteral("OS: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

// Only the exact texts offered by the topic menu get their own templates; "Diğer" or any other
// text falls through to the plain greeting.
EpostaMetni eposta_metni(const QString& konu) {
    const QString son = QStringLiteral("\n\n\n---\nSistem Bilgisi: ") + sistem_bilgisi();
    if (konu == QStringLiteral("Hata Bildirimi"))
        return {QStringLiteral("Zelvo Tovalin Sistemi - Hata Bildirimi"),
                QStringLiteral("Merhaba,\n\nProgramı kullanırken aşağıdaki hatayla karşılaştım:\n\n[Lütfen hatayı buraya "
                               "açıklayın. İsterseniz hatanın ekran görüntüsünü bu e-postaya ekleyebilirsiniz.]") +
                    son};
    if (konu == QStringLiteral("Öneri"))
        return {QStringLiteral("Zelvo Tovalin Sistemi - Öneri"),
                QStringLiteral("Merhaba,\n\nProgramın gelişimi için aşağıdaki öneriyi sunmak istiyorum:\n\n[Lütfen "
                               "önerinizi buraya yazın]") +
                    son};
    if (konu == QStringLiteral("Destek Talebi"))
        return {QStringLiteral("Zelvo Tovalin Sistemi - Destek Talebi"),
                QStringLiteral("Merhaba,\n\nAşağıdaki konuda desteğinizi rica ediyorum:\n\n[Lütfen destek almak "
                               "istediğiniz konuyu buraya açıklayın]") +
                    son};
    return {QStringLiteral("Zelvo Tovalin Sistemi - İletişim"), QStringLiteral("Merhaba,\n\n\n\n---\nSistem Bilgisi: ") +
                                                                   sistem_bilgisi()};
}

// Letters, digits, "-._~" and "/" stay as they are, while every other UTF-8 byte is escaped. For
// example, a space becomes %20 and "ğ" becomes %C4%9F. The result is pure ASCII, so fromLatin1
// loses nothing.
QString yuzde_kodla(const QString& metin) {
    return QString::fromLatin1(metin.toUtf8().toPercentEncoding(QByteArrayLiteral("/")));
}

// The address is joined as it stands, but subject and body are encoded, so an "&" inside them
// becomes %26 and cannot break the query.
QString mailto_adresi(const QString& adres, const QString& konu) {
    const EpostaMetni m = eposta_metni(konu);
    return QStringLiteral("mailto:") + adres + QStringLiteral("?subject=") + yuzde_kodla(m.konu) +
           QStringLiteral("&body=") + yuzde_kodla(m.govde);
}

}  // namespace iletisim

QDialog* iletisim_popup_ac(QWidget* parent) {
    auto [pencere, panel] = bilgi::cercevesiz_pencere_kur(parent, QStringLiteral("İletişim & Destek"), 520, 400);
    auto* d = new QVBoxLayout(panel);
    d->setContentsMargins(15, 15, 15, 10);
    suruklenebilir_yap(panel, pencere);
    const QString adres = QString::fromStdString(kurulum::oku(kurulum::DESTEK_EPOSTA));

    // Üst alan: logo, glif ve başlık, alt başlık.
    auto* ust = new QFrame(panel);
    auto* ud = new QHBoxLayout(ust);
    ud->addStretch(1);
    // The assets folder is tried before the working directory, and both are relative to
    // QDir::current. The first file that exists and loads is used; if neither does, no logo is
    // shown.
    for (const QString& aday : {QDir::current().filePath(QStringLiteral("assets/tovalin_logo.png")),
                                QDir::current().filePath(QStringLiteral("tovalin_logo.png"))}) {
        if (!QFile::exists(aday)) continue;
        QPixmap logo(aday);
        // A file that exists but does not decode as an image is skipped, and the next candidate is
        // tried.
        if (logo.isNull()) continue;
        auto* l = new QLabel(ust);
        l->setPixmap(logo.scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        ud->addWidget(l);
        break;
    }
    auto* basliklar = new QVBoxLayout();
    auto* satir = new QHBoxLayout();
    auto* glif = new QLabel(ust);
    // The header icon is drawn from a glyph character by ikon_uret, in the same blue as the title.
    kit::resmi_bagla(glif, ikon_uret(QString(QChar(0xE119)), 26, 30, IkonRengi("#3498db")));
    auto* baslik = new QLabel(QStringLiteral("Geliştirici ile İletişim"), ust);
    baslik->setFont(kit::yazi_tipi(20, true));
    baslik->setStyleSheet(QStringLiteral("color: #3498db;"));
    satir->addWidget(glif);
    satir->addWidget(baslik);
    auto* alt = new QLabel(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi"), ust);
    alt->setFont(kit::yazi_tipi(12, false, true));
    alt->setAlignment(Qt::AlignCenter);
    bilgi::yazi_rengi(alt, renkler::RENK_METIN_SONUK);
    basliklar->addLayout(satir);
    basliklar->addWidget(alt);
    ud->addLayout(basliklar);
    ud->addStretch(1);
    d->addWidget(ust);
    suruklenebilir_yap(ust, pencere);

    // Orta alan: not, adres, konu.
    auto* orta = new QFrame(panel);
    auto* od = new QVBoxLayout(orta);
    auto* not_ = new QLabel(QStringLiteral("Görüşleriniz programın gelişimi için çok değerlidir.\n"
                                           "Hata bildirimlerinizi, önerilerinizi ve destek sorularınızı\n"
                                           "aşağıdaki seçeneklerle doğrudan geliştiriciye iletebilirsiniz."),
                              orta);
    not_->setFont(kit::yazi_tipi(13));
    not_->setAlignment(Qt::AlignCenter);
    bilgi::yazi_rengi(not_, renkler::RENK_METIN_ANA);
    auto* adres_l = new QLabel(adres, orta);
    adres_l->setFont(kit::yazi_tipi(15, true));
    adres_l->setStyleSheet(QStringLiteral("color: #2fa572;"));
    adres_l->setAlignment(Qt::AlignCenter);
    od->addWidget(not_);
    od->addWidget(adres_l);
    d->addWidget(orta);
    suruklenebilir_yap(orta, pencere);

    auto* konu_satiri = new QHBoxLayout();
    konu_satiri->addStretch(1);
    auto* konu_l = new QLabel(QStringLiteral("Konu:"), panel);
    konu_l->setFont(kit::yazi_tipi(13, true));
    bilgi::yazi_rengi(konu_l, renkler::RENK_METIN_ANA);
    auto* konu = new QComboBox(panel);
    konu->setObjectName(QStringLiteral("konu_menusu"));
    // These texts must match eposta_metni's comparisons character for character; otherwise the
    // generic template is sent.
    konu->addItems({QStringLiteral("Hata Bildirimi"), QStringLiteral("Öneri"), QStringLiteral("Destek Talebi"),
                    QStringLiteral("Diğer")});
    konu->setFixedWidth(180);
    konu->setFont(kit::yazi_tipi(13, true));
    konu->setStyleSheet(QStringLiteral("QComboBox { background-color: #1f538d; color: white; border-radius: 6px; "
                                       "padding: 4px 8px; } QComboBox::drop-down { background-color: #143d66; } "
                                       "QComboBox::drop-down:hover { background-color: #0e2945; }"));
    konu_satiri->addWidget(konu_l);
    konu_satiri->addWidget(konu);
    konu_satiri->addStretch(1);
    d->addLayout(konu_satiri);

    // Butonlar.
    auto* butonlar = new QFrame(panel);
    auto* bd = new QHBoxLayout(butonlar);
    bd->setSpacing(10);
    bd->addStretch(1);
    auto* kopyala = new QPushButton(QStringLiteral(" Adresi Kopyala"), butonlar);
    kopyala->setObjectName(QStringLiteral("adresi_kopyala"));
    kopyala->setFixedSize(140, 35);
    kopyala->setFont(kit::yazi_tipi(12, true));
    kopyala->setStyleSheet(kit::buton_stili(QStringLiteral("#1f538d"), QStringLiteral("#143d66")));
    kit::ikonu_bagla(kopyala, ikon_uret(QString(QChar(0xE8C8)), 16, 22));
    auto* posta = new QPushButton(QStringLiteral(" E-Posta Uygulamasını Aç"), butonlar);
    posta->setObjectName(QStringLiteral("eposta_ac"));
    posta->setFixedSize(220, 35);
    posta->setFont(kit::yazi_tipi(12, true));
    posta->setStyleSheet(kit::buton_stili(QStringLiteral("#2fa572"), QStringLiteral("#217a54")));
    kit::ikonu_bagla(posta, ikon_uret(QString(QChar(0xEA57)), 18, 24));
    bd->addWidget(kopyala);
    bd->addWidget(posta);
    bd->addStretch(1);
    d->addWidget(butonlar);
    suruklenebilir_yap(butonlar, pencere);

    auto* kapat = new QPushButton(QStringLiteral("Kapat"), panel);
    kapat->setFixedSize(100, 28);
    kapat->setFont(kit::yazi_tipi(11, true));
    kapat->setStyleSheet(kit::buton_stili(QStringLiteral("#ae3a3a"), QStringLiteral("#8c2e2e")));
    d->addWidget(kapat, 0, Qt::AlignHCenter);

    // A guarded pointer lets the copy handler check, at click time, whether the parent still
    // exists.
    QPointer<QWidget> ust_ekran(parent);
    QObject::connect(kapat, &QPushButton::clicked, pencere, &QWidget::close);
    // mail_uygulamasini_ac
    QObject::connect(posta, &QPushButton::clicked, pencere, [pencere, konu, adres] {
        masaustu::adres_ac(iletisim::mailto_adresi(adres, konu->currentText()));
        pencere->close();
    });
    // adresi_kopyala
    QObject::connect(kopyala, &QPushButton::clicked, pencere, [pencere, adres, ust_ekran] {
        QClipboard* pano = QGuiApplication::clipboard();
        pano->clear();
        pano->setText(adres);
        // One pass of the event loop handles pending events after the clipboard change and before
        // the window closes.
        QCoreApplication::processEvents();
        pencere->close();
        const QString b = QStringLiteral("Başarılı"), m = QStringLiteral("E-posta adresi panoya kopyalandı!");
        // The parent is called only if its meta-object lists a method with exactly this signature,
        // which requires a slot or a Q_INVOKABLE method. Otherwise a plain message box shows the
        // same text.
        if (ust_ekran && ust_ekran->metaObject()->indexOfMethod("goster_otomatik_kapanan_uyari(QString,QString,int)") >= 0)
            QMetaObject::invokeMethod(ust_ekran, "goster_otomatik_kapanan_uyari", Q_ARG(QString, b), Q_ARG(QString, m),
                                      Q_ARG(int, 3000));
        else
            bilgi_goster(b, m);
    });

    // The dialog is shown without blocking, and the pointer is returned at once.
    pencere->show();
    return pencere;
}
