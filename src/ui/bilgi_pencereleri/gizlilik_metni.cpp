/*
 * Builds the frameless, rounded, always-on-top and application-modal window shared by the info
 * dialogs, and the privacy dialog on top of it. cercevesiz_pencere_kur returns the window together
 * with a styled panel that fills it. Callers put their own layout and widgets on that panel.
 * gizlilik_popup_ac adds a draggable header, a scrollable list of headings and wrapped paragraphs,
 * and a close button. Each window built here deletes itself when it is closed.
 */
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/tema.h"
#include "ui/bilgi_pencereleri/bilgi_pencereleri.h"
#include "ui/bilgi_pencereleri/ortak.h"
#include "ui/bilgi_pencereleri/surukleme.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace bilgi {

// The window already owns layout d, so a caller must set its layout on the returned panel and not
// on the window.
CercevesizPencere cercevesiz_pencere_kur(QWidget* parent, const QString& baslik, int genislik, int yukseklik) {
    auto* p = new AkilliToplevel(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    p->setWindowTitle(baslik);
    // Closing deletes the window, so a caller that keeps the returned pointer past the close would
    // hold a dangling pointer.
    p->setAttribute(Qt::WA_DeleteOnClose);
    p->arka_plan_boyansin(false);
    p->setWindowModality(Qt::ApplicationModal);
    // The window is always placed at 100,100 with the requested size, whatever the parent's
    // position.
    p->setGeometry(100, 100, genislik, yukseklik);
    // Windows'ta panelin çevresi saydam anahtar renktir; burada pencere panelin
    // kavisli şekline kırpılır, panel pencereyi doldurur.
    p->kavisli_kenar(15);
    auto* d = new QVBoxLayout(p);
    d->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(p);
    panel->setObjectName(QStringLiteral("bilgi_panel"));
    // The style setter reads the theme colours each time it runs, and it is handed to
    // renkler::gorunum_degisince rather than applied once here.
    renkler::gorunum_degisince(panel, [panel] {
        panel->setStyleSheet(QStringLiteral("QFrame#bilgi_panel { background-color: %1; border: 2px solid %2; "
                                            "border-radius: 15px; }")
                                 .arg(renkler::ad(renkler::RENK_POPUP_ARKAPLAN), renkler::ad(renkler::RENK_POPUP_CERCEVE)));
    });
    d->addWidget(panel);
    return {p, panel};
}

// This is a thin wrapper that lets the dialogs bind a label's text colour pair through the kit
// helper.
void yazi_rengi(QLabel* l, const renkler::RenkCifti& c) {
    kit::yazi_rengi_bagla(l, c);
}

}  // namespace bilgi

QDialog* gizlilik_popup_ac(QWidget* parent) {
    auto [pencere, panel] = bilgi::cercevesiz_pencere_kur(parent, QStringLiteral("Gizlilik Politikası ve KVKK"), 650, 550);
    auto* d = new QVBoxLayout(panel);
    d->setContentsMargins(0, 0, 0, 0);
    suruklenebilir_yap(panel, pencere, true);

    auto* bas = new QFrame(panel);
    bas->setObjectName(QStringLiteral("gizlilik_baslik"));
    auto* bd = new QVBoxLayout(bas);
    bd->setContentsMargins(20, 20, 20, 10);
    auto* b1 = new QLabel(QStringLiteral("🛡️ Gizlilik Politikası ve Aydınlatma Metni"), bas);
    b1->setFont(kit::yazi_tipi(18, true));
    b1->setStyleSheet(QStringLiteral("color: #1f538d;"));
    b1->setAlignment(Qt::AlignCenter);
    auto* b2 = new QLabel(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi"), bas);
    b2->setFont(kit::yazi_tipi(12, false, true));
    b2->setAlignment(Qt::AlignCenter);
    bilgi::yazi_rengi(b2, renkler::RENK_METIN_SONUK);
    bd->addWidget(b1);
    bd->addWidget(b2);
    d->addWidget(bas);
    suruklenebilir_yap(bas, pencere, true);

    auto* kaydirma = new QScrollArea(panel);
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    // Both the scroll area and its inner viewport widget are made transparent, so the panel's
    // rounded background shows through behind the text.
    kaydirma->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    kaydirma->viewport()->setAutoFillBackground(false);
    // The content widget is created without a parent; QScrollArea::setWidget below takes ownership
    // of it.
    auto* icerik = new QWidget();
    icerik->setObjectName(QStringLiteral("gizlilik_icerik"));
    icerik->setAutoFillBackground(false);
    auto* id = new QVBoxLayout(icerik);
    id->setContentsMargins(15, 0, 15, 0);
    // These helpers capture id and icerik by reference and are used only while this function runs.
    auto baslik_ekle = [&](const QString& metin) {
        id->addSpacing(15);
        auto* l = new QLabel(metin, icerik);
        l->setFont(kit::yazi_tipi(14, true));
        l->setStyleSheet(QStringLiteral("color: #2fa572;"));
        id->addWidget(l);
        id->addSpacing(5);
    };
    auto paragraf_ekle = [&](const QString& metin) {
        auto* l = new QLabel(metin, icerik);
        l->setFont(kit::yazi_tipi(13));
        l->setWordWrap(true);
        // A fixed width of 550, plus a minimum height taken from heightForWidth(550) and 4 spare
        // pixels, stops wrapped lines from being squeezed or clipped inside the scroll area.
        l->setFixedWidth(550);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setMinimumHeight(l->heightForWidth(550) + 4);
        bilgi::yazi_rengi(l, renkler::RENK_METIN_ANA);
        id->addWidget(l);
        id->addSpacing(5);
    };
    // The support address comes from the setup settings and is inserted into the last paragraph
    // with arg.
    const QString eposta = QString::fromStdString(kurulum::oku(kurulum::DESTEK_EPOSTA));

    paragraf_ekle(QStringLiteral(
        "Bu yazılım, kullanıcının (okul yöneticisi veya öğretmen) sisteme yüklediği verileri yalnızca okulun ortak "
        "sınavlarını ve oturma planlarını düzenlemek amacıyla işler."));
    baslik_ekle(QStringLiteral("1. Verilerin Yerel Olarak ve Şifreli Saklanması"));
    paragraf_ekle(QStringLiteral(
        "• Tüm öğrenci, öğretmen, ders programı ve salon verileri yalnızca kullanıcının kendi bilgisayarında "
        "saklanır.\n"
        "• Program kapatıldığında veritabanı dosyası, yetkisiz yerel erişime karşı Fernet belirteç biçimiyle "
        "(CBC kipinde AES-128 şifreleme ve HMAC-SHA256 doğrulama etiketi) şifrelenerek kilitlenir.\n"
        "• Hiçbir veri uzak sunuculara, bulut depolama alanlarına veya üçüncü kişilere gönderilmez, satılmaz ve "
        "paylaşılmaz."));
    baslik_ekle(QStringLiteral("2. KVKK ve MEB Veri Güvenliği Uyumluluğu"));
    paragraf_ekle(QStringLiteral(
        "• Yazılım, 6698 sayılı Kişisel Verilerin Korunması Kanunu (KVKK) ilkelerine ve Milli Eğitim Bakanlığı "
        "(MEB) veri güvenliği yönergelerine uygun olarak tüm işlemleri çevrimdışı yürütür.\n"
        "• Verilerin sorumlusu kullanıcı veya okuldur."));
    baslik_ekle(QStringLiteral("3. İnternet Erişimi ve Ağ İletişimi"));
    paragraf_ekle(QStringLiteral(
        "Yazılım interneti yalnızca sürüm kontrolü için kullanır: güncelleme sunucusundan en yeni sürüm numarasını "
        "ister ve hiçbir kişisel veri göndermez."));
    baslik_ekle(QStringLiteral("4. Veri Kontrolü ve Silme (Unutulma Hakkı)"));
    paragraf_ekle(QStringLiteral(
        "Kullanıcı, programın silme işlevleriyle veya yerel veritabanı dosyasını silerek tüm kayıtları dilediği "
        "zaman kalıcı olarak yok edebilir."));
    baslik_ekle(QStringLiteral("5. İletişim"));
    paragraf_ekle(QStringLiteral("Gizlilik, güvenlik veya kurumsal konulardaki sorularınız için geliştiriciye %1 "
                                 "adresinden ulaşabilirsiniz.")
                      .arg(eposta));
    // The stretch pushes the text to the top when it is shorter than the viewport.
    id->addStretch(1);
    kaydirma->setWidget(icerik);
    // A stretch factor of 1 gives the scroll area all the leftover height, while the close button
    // keeps its fixed size.
    d->addWidget(kaydirma, 1);

    auto* kapat = new QPushButton(QStringLiteral("Okudum ve Anladım (Kapat)"), panel);
    kapat->setFixedSize(200, 35);
    kapat->setFont(kit::yazi_tipi(12, true));
    kapat->setStyleSheet(kit::buton_stili(QStringLiteral("#1f538d"), QStringLiteral("#143d66")));
    QObject::connect(kapat, &QPushButton::clicked, pencere, &QWidget::close);
    d->addSpacing(10);
    d->addWidget(kapat, 0, Qt::AlignHCenter);
    d->addSpacing(15);

    // show returns at once; only the modality set earlier blocks input to other windows.
    pencere->show();
    return pencere;
}
