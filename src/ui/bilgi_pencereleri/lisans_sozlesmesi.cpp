/*
 * Shows the license text in a read-only plain-text box, inside an ordinary framed window. The
 * window stays on top, is application-modal and deletes itself when closed. Unlike the privacy and
 * contact dialogs, it does not use the frameless panel helper or custom dragging. Its title bar
 * and moving come from the platform.
 */
#include "arayuz/pencere_kiti/tema.h"
#include "ui/bilgi_pencereleri/bilgi_pencereleri.h"
#include "ui/bilgi_pencereleri/ortak.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This raw string is UTF-8 in the source and is converted with fromUtf8 when shown. Its line
// breaks appear in the box exactly as written here.
const char* const SOZLESME = R"(ZELVO TOVALIN SINAV DAĞITIM SİSTEMİ
SON KULLANICI LİSANS SÖZLEŞMESİ

1. Taraflar ve Konu
Bu sözleşme, Zelvo Tovalin Sınav Dağıtım Sistemi yazılımını (bundan sonra "Yazılım") kullanan kişi veya kurum (bundan sonra "Kullanıcı") ile Yazılımın geliştiricisi arasında, Yazılımın kullanım koşullarını düzenler.

2. Lisans
Yazılım, GNU Genel Kamu Lisansı sürüm 3 veya (seçiminize bağlı olarak) daha sonraki bir sürümü koşullarıyla dağıtılır. Kullanıcı Yazılımı bu lisansın verdiği haklar çerçevesinde kullanabilir, kopyalayabilir, değiştirebilir ve dağıtabilir.

3. Verilerin Saklanması
Yazılım; öğrenci, öğretmen, ders, salon ve sınav verilerini yalnızca Kullanıcının bilgisayarında, belgeler klasöründeki çalışma klasöründe saklar. Program kapatılırken veritabanı dosyası yedeklenir ve şifrelenir. Veriler hiçbir sunucuya gönderilmez.

4. İnternet Bağlantısı
Yazılım, yalnızca yeni sürüm denetimi için güncelleme sunucusuna bağlanır; bu bağlantıda kişisel veri gönderilmez.

5. Kullanıcının Sorumlulukları
Kullanıcı, Yazılıma yüklediği kişisel verilerin işlenmesinde 6698 sayılı Kişisel Verilerin Korunması Kanunu kapsamında veri sorumlusudur. Kullanıcı; yedeklerin düzenli alınmasından, kurulum anahtarının korunmasından ve üretilen belgelerin sınav öncesinde kontrol edilmesinden sorumludur.

6. Garanti Reddi
Yazılım "olduğu gibi" sunulur. Yürürlükteki yasaların izin verdiği ölçüde, Yazılımın belirli bir amaca uygunluğu veya hatasız çalışacağı konusunda hiçbir garanti verilmez.

7. Sorumluluğun Sınırlandırılması
Yürürlükteki yasaların izin verdiği ölçüde geliştirici, Yazılımın kullanılmasından veya kullanılamamasından doğan doğrudan ya da dolaylı zararlardan sorumlu tutulamaz.

8. Yürürlük
Kullanıcı, Yazılımı kurarak veya kullanarak bu sözleşmenin koşullarını kabul etmiş sayılır.)";

}  // namespace

QDialog* lisans_sozlesmesi_popup_ac(QWidget* parent) {
    // Qt::Window gives a normal title bar with its own close box, so no drag handling is added.
    auto* p = new AkilliToplevel(parent, Qt::Window | Qt::WindowStaysOnTopHint);
    p->setWindowTitle(QStringLiteral("Son Kullanıcı Lisans Sözleşmesi (EULA)"));
    p->setAttribute(Qt::WA_DeleteOnClose);
    p->setWindowModality(Qt::ApplicationModal);
    // Only the size is set, so the platform decides where the window appears.
    p->resize(500, 450);
    auto* d = new QVBoxLayout(p);
    d->setContentsMargins(20, 15, 20, 15);
    auto* baslik = new QLabel(QStringLiteral("ZELVO TOVALIN SINAV DAĞITIM SİSTEMİ LİSANS SÖZLEŞMESİ"), p);
    baslik->setFont(kit::yazi_tipi(14, true));
    baslik->setStyleSheet(QStringLiteral("color: #2fa572;"));
    baslik->setAlignment(Qt::AlignCenter);
    d->addWidget(baslik);
    d->addSpacing(5);
    auto* metin = new QPlainTextEdit(p);
    metin->setObjectName(QStringLiteral("sozlesme_metni"));
    // A 500-pixel window minus 20-pixel margins on each side leaves exactly 460 pixels, matching
    // this minimum width.
    metin->setMinimumSize(460, 320);
    metin->setFont(kit::yazi_tipi(12));
    metin->setWordWrapMode(QTextOption::WordWrap);
    metin->setPlainText(QString::fromUtf8(SOZLESME));
    // The text is filled in first and then locked, so the user can scroll and read it but not
    // change it.
    metin->setReadOnly(true);
    // The text colour is supplied through the theme hook rather than fixed once, like the panel
    // style in the frameless dialogs.
    renkler::gorunum_degisince(metin, [metin] {
        metin->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; }").arg(renkler::ad(renkler::RENK_METIN_ANA)));
    });
    // A stretch factor of 1 gives the text box any extra height when the window is resized.
    d->addWidget(metin, 1);
    d->addSpacing(5);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), p);
    kapat->setMinimumHeight(30);
    kapat->setStyleSheet(kit::buton_stili(QStringLiteral("#1f538d"), QStringLiteral("#143d66")));
    // Clicking closes the window, which then deletes itself because of WA_DeleteOnClose.
    QObject::connect(kapat, &QPushButton::clicked, p, &QWidget::close);
    d->addWidget(kapat);
    p->show();
    return p;
}
