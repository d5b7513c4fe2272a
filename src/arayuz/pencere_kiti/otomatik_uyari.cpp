/*
 * Builds self-closing notification windows. A UyariVaryanti per screen sets the duration, size,
 * wrap width and colour rules, and uyari_gorunumu turns the title into a colour and a symbol.
 * SarmaliEtiket measures and paints the message through the same QTextLayout routine, so the size
 * it is fixed to matches what it draws. OtomatikUyari lays the title and message into a styled
 * panel near the primary screen's top-left corner and grows taller when the content needs it.
 * otomatik_uyari_goster resolves the duration, shows the window at once and deletes it from a
 * single-shot timer.
 */
#include "arayuz/pencere_kiti/otomatik_uyari.h"

#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/kanca_deposu.h"
#include "arayuz/pencere_kiti/tema.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace kit {

namespace uyari_varyantlari {
namespace {
UyariVaryanti yap(int sure, QString bilgi_rengi = QStringLiteral("#1f538d"), QStringList ek = {}) {
    UyariVaryanti v;
    v.varsayilan_sure = sure;
    v.bilgi_rengi = std::move(bilgi_rengi);
    v.ek_bilgi_kelimeleri = std::move(ek);
    return v;
}
// With bilgi_kurali off, uyari_gorunumu only chooses between the success and error looks, so the
// cleared info colour is never read. sure_sabit makes otomatik_uyari_goster ignore the caller's
// duration.
UyariVaryanti ogrenci() {
    UyariVaryanti v = yap(3000);
    v.bilgi_kurali = false;
    v.sure_sabit = true;
    v.bilgi_rengi.clear();
    return v;
}
UyariVaryanti takvim() {
    UyariVaryanti v = yap(3500, QStringLiteral("#1f538d"), {QStringLiteral("Geri Alındı")});
    v.genislik = 420;
    v.sarma = 360;
    v.yukseklik_metne_gore = true;
    return v;
}
}  // namespace
const UyariVaryanti DERS_YONETIM = yap(3000);
const UyariVaryanti OGRENCI_YONETIM = ogrenci();
const UyariVaryanti OGRETMEN_YONETIM = yap(3000);
const UyariVaryanti SALON_TASARIM = yap(3000);
const UyariVaryanti RAPOR = yap(3000);
const UyariVaryanti GOZETMEN_GUNCELLE = yap(3500);
const UyariVaryanti DAGITIM = yap(3500);
const UyariVaryanti KISISEL_SINAV = yap(3500);
const UyariVaryanti SISTEM_AYARLARI = yap(3500, QStringLiteral("#1f538d"), {QStringLiteral("Güncel")});
const UyariVaryanti ANA_PANO = yap(3000, QStringLiteral("#3498db"));
const UyariVaryanti SINAV_PROGRAMI = takvim();
}  // namespace uyari_varyantlari

// The success or error choice comes first, but a matching info word overrides it. With the rule
// on, "Oturum Başarılı" yields the variant's info colour with the info symbol, not the success
// look. Every test is a case-sensitive substring check.
UyariGorunumu uyari_gorunumu(const QString& baslik, const UyariVaryanti& v) {
    UyariGorunumu g = baslik.contains(QStringLiteral("Başarılı"))
                          ? UyariGorunumu{QStringLiteral("#2b9348"), QStringLiteral("✅")}
                          : UyariGorunumu{QStringLiteral("#ae3a3a"), QStringLiteral("⚠️")};
    if (!v.bilgi_kurali) return g;
    QStringList kelimeler{QStringLiteral("Bilgi"), QStringLiteral("Oturum"), QStringLiteral("Uyarı")};
    kelimeler += v.ek_bilgi_kelimeleri;
    bool bilgi = false;
    for (const QString& k : kelimeler)
        if (baslik.contains(k)) bilgi = true;
    if (!bilgi) return g;
    // "Uyarı" is itself an info word, so any title that holds it ends here with the fixed warning
    // colour, ahead of the variant's info colour.
    if (baslik.contains(QStringLiteral("Uyarı"))) return {QStringLiteral("#d48c00"), QStringLiteral("⚠️")};
    return {v.bilgi_rengi, QStringLiteral("ℹ️")};
}

// Example: "abc" and a newline followed by a 90-character line has 1 newline, 3/45 = 0 and 90/45 =
// 2, so L = 3 and the height is 120 + 48 = 168. Up to L = 2 the floor of 160 wins, and an empty
// message gives 160.
int takvim_uyari_yuksekligi(const QString& mesaj) {
    // Uzunluk karakter olarak (kod noktası) sayılır.
    int L = static_cast<int>(mesaj.count(QLatin1Char('\n')));
    for (const QString& satir : mesaj.split(QLatin1Char('\n')))
        L += static_cast<int>(satir.toUcs4().size()) / 45;
    return std::max(160, 120 + 16 * L);
}

namespace {
// Metni `genislik`e dizer: kelime sınırlarında, sığmayan sözcük her yerde.
// Satır sonları (\n) korunur. Dönen yerleşimin satırları (0,0)'dan dizilidir.
struct Dizilim {
    std::unique_ptr<QTextLayout> yerlesim;
    QSizeF olcu;
};
// Turning newlines into QChar::LineSeparator makes the layout break there. Every line gets the
// full width and sits directly below the previous one. The reported size is the widest line's
// natural width, capped at genislik, by the sum of the line heights.
Dizilim diz(const QFont& yazi, const QString& metin, int genislik, Qt::Alignment hiza) {
    QString satirli = metin;
    satirli.replace(QLatin1Char('\n'), QChar::LineSeparator);
    Dizilim d{std::make_unique<QTextLayout>(satirli, yazi), {}};
    QTextOption o(hiza & Qt::AlignHorizontal_Mask);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    d.yerlesim->setTextOption(o);
    const QFontMetricsF fm(yazi);
    qreal y = 0, en = 0;
    d.yerlesim->beginLayout();
    for (QTextLine l = d.yerlesim->createLine(); l.isValid(); l = d.yerlesim->createLine()) {
        l.setLineWidth(genislik);
        l.setLeadingIncluded(true);
        l.setPosition(QPointF(0, y));
        y += l.height();
        en = std::max(en, l.naturalTextWidth());
    }
    d.yerlesim->endLayout();
    d.olcu = QSizeF(std::min<qreal>(en, genislik), y);
    return d;
}
}  // namespace

// Rounds up, so a layout 123.2 px wide reports 124 and the fixed size never cuts off a fraction of
// a pixel.
QSize SarmaliEtiket::metin_olcusu(const QFont& yazi, const QString& metin, int genislik) {
    const QSizeF o = diz(yazi, metin, genislik, Qt::AlignHCenter).olcu;
    return QSize(static_cast<int>(std::ceil(o.width())), static_cast<int>(std::ceil(o.height())));
}

// Adds 2 px of slack to the measured size but caps the width at genislik, so the label never
// exceeds the wrap width. The fixed size keeps the surrounding layout from stretching or squeezing
// it.
void SarmaliEtiket::sigdir(int genislik) {
    const QSize o = metin_olcusu(font(), text(), genislik);
    setFixedSize(std::min(genislik, o.width() + 2), o.height() + 2);
}

// Replaces QLabel's own drawing with diz at the contents-rect width, the same routine metin_olcusu
// measures with, so long words break the same way here. Only the horizontal part of alignment()
// has an effect, and lines start at the top.
void SarmaliEtiket::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect();
    Dizilim d = diz(font(), text(), r.width(), alignment());
    d.yerlesim->draw(&p, QPointF(r.left(), r.top()));
}

// Activating the layout first makes totalMinimumSize reflect the widgets just added. The cap is
// never below yukseklik: with yukseklik 180, content 900 and 800 px available, the result is
// min(900, max(180, 760)) = 760. With no primary screen there is no cap.
int bildirim_yuksekligi(QWidget* pencere, int yukseklik) {
    int istenen = yukseklik;
    if (QLayout* l = pencere->layout()) {
        l->activate();
        istenen = std::max(istenen, l->totalMinimumSize().height());
    }
    if (QScreen* s = QGuiApplication::primaryScreen()) istenen = std::min(istenen, std::max(yukseklik, s->availableGeometry().height() - 40));
    return istenen;
}

// The window flags, together with WA_ShowWithoutActivating, WA_TransparentForMouseEvents and
// NoFocus, keep the notification from taking focus and let clicks pass through to whatever lies
// under it.
OtomatikUyari::OtomatikUyari(QWidget* ekran, const UyariVaryanti& varyant, const QString& baslik,
                             const QString& mesaj, int sure)
    : AkilliToplevel(ekran, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                Qt::WindowDoesNotAcceptFocus),
      varyant_(varyant),
      gorunum_(uyari_gorunumu(baslik, varyant)),
      sure_(sure),
      baslik_metni_(baslik),
      mesaj_metni_(mesaj) {
    setWindowTitle(baslik);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    esc_ile_kapansin(false);

    const int yukseklik = varyant.yukseklik_metne_gore ? takvim_uyari_yuksekligi(mesaj) : varyant.yukseklik;
    QScreen* s = QGuiApplication::primaryScreen();
    const QPoint kose = s ? s->geometry().topLeft() : QPoint(0, 0);
    setGeometry(kose.x() + 20, kose.y() + 20, varyant.genislik, yukseklik);
    setFixedSize(varyant.genislik, yukseklik);

    auto* dis = new QVBoxLayout(this);
    dis->setContentsMargins(15, 15, 15, 15);
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("uyariPaneli"));
    dis->addWidget(panel_);
    // The ID selector styles only the object named uyariPaneli, so the labels inside do not take
    // its border and background. The lambda rereads the current colours through renkler::ad each
    // time it runs.
    renkler::gorunum_degisince(panel_, [p = panel_] {
        p->setStyleSheet(QStringLiteral("#uyariPaneli { background-color: %1; border: 2px solid %2; border-radius: 10px; }")
                             .arg(renkler::ad(renkler::RENK_POPUP_ARKAPLAN), renkler::ad(renkler::RENK_POPUP_CERCEVE)));
    });

    auto* ic = new QVBoxLayout(panel_);
    ic->setContentsMargins(10, 15, 10, 15);
    ic->setSpacing(0);
    baslik_ = new QLabel(panel_);
    baslik_->setFont(yazi_tipi(14, true));
    sembollu_metin_ayarla(baslik_, gorunum_.sembol + QLatin1Char(' ') + baslik);
    baslik_->setAlignment(Qt::AlignHCenter);
    durum_rengi_bagla(baslik_, gorunum_.renk, renkler::RENK_POPUP_ARKAPLAN);   // panelin zemininde okunur
    ic->addWidget(baslik_, 0, Qt::AlignHCenter);
    ic->addSpacing(10);  // başlığın altı 5 + mesajın üstü 5

    mesaj_ = new SarmaliEtiket(mesaj, panel_);
    mesaj_->setTextFormat(Qt::PlainText);
    mesaj_->setFont(yazi_tipi(12));
    mesaj_->setWordWrap(true);
    mesaj_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Sarma genişliğinde ölçülüp sabitlenir; uzun sözcükler de sarılır.
    mesaj_->sigdir(varyant.sarma);
    renkler::gorunum_degisince(mesaj_, [m = mesaj_] {
        m->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(renkler::ad(renkler::RENK_METIN_ANA)));
    });
    ic->addWidget(mesaj_, 0, Qt::AlignHCenter);
    ic->addStretch(1);

    // Metin verilen yüksekliğe sığmıyorsa bildirim uzar: hiçbir söz kesilmez.
    const int tam = bildirim_yuksekligi(this, yukseklik);
    if (tam != yukseklik) {
        setFixedSize(varyant.genislik, tam);
        setGeometry(kose.x() + 20, kose.y() + 20, varyant.genislik, tam);
    }
}

// Returns nullptr without creating anything when the running application is not a QApplication. A
// negative sure, or any sure under a fixed-duration variant, becomes varsayilan_sure.
OtomatikUyari* otomatik_uyari_goster(QWidget* ekran, const UyariVaryanti& varyant, const QString& baslik,
                                     const QString& mesaj, int sure) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (varyant.sure_sabit || sure < 0) sure = varyant.varsayilan_sure;
    auto* u = new OtomatikUyari(ekran, varyant, baslik, mesaj, sure);
    QPointer<OtomatikUyari> p(u);
    // Zamanlayıcı ekranındır; ekran önce giderse bildirim onunla gider.
    QObject* sahip = ekran ? static_cast<QObject*>(ekran) : static_cast<QObject*>(u);
    // With the screen as the timer's context, the pending deletion is dropped if the screen is
    // destroyed first. With no screen, the notification is its own context, and the QPointer check
    // covers deletion by other means.
    QTimer::singleShot(sure, sahip, [p] {
        if (p) delete p.data();
    });
    u->show();
    u->raise();
    u->repaint();  // hemen çizilsin
    if (const auto kanca = test::ic::uyari(); kanca && p) kanca(*p);
    return p.data();
}

}  // namespace kit
