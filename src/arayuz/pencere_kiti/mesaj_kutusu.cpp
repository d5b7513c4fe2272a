/*
 * Builds and runs the themed, frameless message box. The constructor lays out a rounded panel with
 * an optional logo, a title, a type symbol, a word-wrapped message and a button row, and every
 * button calls kapat() with its answer. kapat() records the first answer, emits yanitlandi, hides
 * the box and schedules its deletion. ozel_mesaj_kutusu() shows the box, runs a local QEventLoop
 * until yanitlandi or destroyed arrives, and returns the answer. The four helpers only fix the
 * type string, while evet_hayir_iptal_sor uses a standard QMessageBox; each entry point first
 * gives an installed test hook its chance.
 */
#include "arayuz/pencere_kiti/mesaj_kutusu.h"

#include "arayuz/pencere_kiti/kanca_deposu.h"
#include "arayuz/pencere_kiti/kaynak_yolu.h"
#include "arayuz/pencere_kiti/tema.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

using renkler::RENK_METIN_ANA;

// Example: "a\n\nb\nc" first becomes "a\nb\nc" and then "a\n\nb\n\nc"; "\n\n\n" becomes "\n\n" and
// then "\n\n\n\n".
QString OzelMesajKutusu::metni_hazirla(const QString& mesaj) {
    QString s = mesaj;
    s.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));  // soldan sağa, örtüşmeden
    s.replace(QStringLiteral("\n"), QStringLiteral("\n\n"));
    return s;
}

// Matching is exact and case-sensitive, so "Error" or an empty string resolves to "info".
QString OzelMesajKutusu::tipi_coz(const QString& tip) {
    if (tip == QStringLiteral("error") || tip == QStringLiteral("warning") || tip == QStringLiteral("askyesno"))
        return tip;
    return QStringLiteral("info");
}

namespace {

struct Sembol {
    QString metin;
    QFont font;
    QString renk;
};

// The last branch handles every type other than the three named ones, which matches tipi_coz's
// fallback to "info".
Sembol sembol_sec(const QString& tip) {
    if (tip == QStringLiteral("error")) return {QStringLiteral("❌"), kit::yazi_tipi(40), QStringLiteral("#ae3a3a")};
    if (tip == QStringLiteral("warning"))
        return {QStringLiteral("⚠️"), kit::yazi_tipi(40), QStringLiteral("#d48c00")};
    if (tip == QStringLiteral("askyesno"))
        return {QStringLiteral("❓"), kit::yazi_tipi(40), QStringLiteral("#d48c00")};
    return {QStringLiteral("i"), kit::yazi_tipi(42, true, true, QStringLiteral("Times New Roman")),
            QStringLiteral("#3498db")};
}

// genislik is only a minimum width, so longer text widens the button while the height stays fixed
// at 28.
QPushButton* buton_yap(QWidget* ust, const QString& metin, const renkler::DurumRengi& r, int genislik) {
    auto* b = new QPushButton(metin, ust);
    b->setObjectName(QStringLiteral("mesajButonu"));
    b->setStyleSheet(kit::buton_stili(r.renk, r.hover, QStringLiteral("white"), 6, 12, true));
    b->setFont(kit::yazi_tipi(12, true));
    b->setFixedHeight(28);
    b->setMinimumWidth(genislik);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// With no parent the box is its own top-level window; the type is normalised by tipi_coz, and any
// justify other than "left" becomes "center".
OzelMesajKutusu::OzelMesajKutusu(const QString& baslik, const QString& mesaj, const QString& tip,
                                 const QString& justify)
    : AkilliToplevel(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      tip_(tipi_coz(tip)),
      justify_(justify == QStringLiteral("left") ? QStringLiteral("left") : QStringLiteral("center")) {
    hide();
    setWindowTitle(baslik);
    // The raw type and message are kept as properties next to the normalised tip_ and the prepared
    // label text, so the unmodified inputs stay readable.
    setProperty("istenen_tip", tip);
    setProperty("ham_mesaj", mesaj);
    setWindowModality(Qt::ApplicationModal);
    // Closing the window deletes it, and ozel_mesaj_kutusu detects that through the destroyed
    // signal.
    setAttribute(Qt::WA_DeleteOnClose);
    // Esc is disabled, so only a button (or the test hook) ends the box.
    esc_ile_kapansin(false);
    // Windows'taki "#000001" anahtar rengi saydamlığının karşılığı: pencere
    // panelin kavisli şekline kırpılır; yalnız panel görünür.
    kavisli_kenar(12);

    auto* dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("mesajPaneli"));
    dis->addWidget(panel_);
    renkler::gorunum_degisince(panel_, [p = panel_] {
        p->setStyleSheet(QStringLiteral("#mesajPaneli { background-color: %1; border: 2px solid %2; border-radius: 12px; }")
                             .arg(renkler::ad(renkler::RENK_POPUP_ARKAPLAN), renkler::ad(renkler::RENK_POPUP_CERCEVE)));
    });

    auto* ic = new QVBoxLayout(panel_);
    ic->setContentsMargins(0, 0, 0, 0);
    ic->setSpacing(0);

    // Logo (varsa) panelin içinde 12,12'de, 22 x 22.
    try {
        // The logo lookup sits inside try/catch, so any failure simply leaves logo_ null; the
        // label is placed with setGeometry outside the layout, which is why it is raised at the
        // end.
        const QString logo = kaynak_yolunu_bul(QStringLiteral("assets/tovalin_logo.png"));
        if (QFileInfo::exists(logo)) {
            QPixmap pm(logo);
            if (!pm.isNull()) {
                logo_ = new QLabel(panel_);
                logo_->setPixmap(pm.scaled(22, 22, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                logo_->setGeometry(12, 12, 22, 22);
                logo_->setStyleSheet(QStringLiteral("background: transparent;"));
            }
        }
    } catch (...) {
        logo_ = nullptr;
    }

    // Each label's colour is re-applied on appearance changes; an empty sabit means the current
    // RENK_METIN_ANA.
    auto metin_rengi = [](QLabel* l, const QString& sabit = QString()) {
        renkler::gorunum_degisince(l, [l, sabit] {
            l->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                                 .arg(sabit.isEmpty() ? renkler::ad(RENK_METIN_ANA) : sabit));
        });
    };

    ic->addSpacing(15);
    baslik_ = new QLabel(baslik, panel_);
    baslik_->setTextFormat(Qt::PlainText);
    baslik_->setFont(kit::yazi_tipi(15, true));
    baslik_->setAlignment(Qt::AlignHCenter);
    metin_rengi(baslik_);
    ic->addWidget(baslik_, 0, Qt::AlignHCenter);

    const Sembol s = sembol_sec(tip_);
    sembol_ = new QLabel(s.metin, panel_);
    sembol_->setTextFormat(Qt::PlainText);
    sembol_->setFont(s.font);
    sembol_->setAlignment(Qt::AlignHCenter);
    metin_rengi(sembol_, s.renk);
    ic->addSpacing(2);
    ic->addWidget(sembol_, 0, Qt::AlignHCenter);

    // Mesaj: 380 px'te sarılır; "left" ise sola dayalı blok, değilse ortada.
    const bool sol = justify_ == QStringLiteral("left");
    const QString gosterilen = metni_hazirla(mesaj);
    metin_ = new QLabel(gosterilen, panel_);
    metin_->setTextFormat(Qt::PlainText);
    metin_->setFont(kit::yazi_tipi(13));
    metin_->setWordWrap(true);
    const Qt::Alignment hiza = (sol ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop;
    metin_->setAlignment(hiza);
    metin_rengi(metin_);
    {
        // The label's size is measured on the prepared text inside a 380 px wide, effectively
        // unbounded rectangle, using the same alignment and wrapping, plus 2 px of slack; a 150 px
        // line gives width 152, and wider text is capped at 380.
        const QFontMetrics fm(metin_->font());
        const QRect olcu = fm.boundingRect(QRect(0, 0, SARMA_GENISLIGI, 100000),
                                           int(hiza) | Qt::TextWordWrap, gosterilen);
        metin_->setFixedSize(std::min(SARMA_GENISLIGI, olcu.width() + 2), olcu.height() + 2);
    }
    auto* metin_kutusu = new QWidget(panel_);
    metin_kutusu->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* mk = new QVBoxLayout(metin_kutusu);
    mk->setContentsMargins(25, 5, 25, 35);
    mk->addStretch(1);
    mk->addWidget(metin_, 0, (sol ? Qt::AlignLeft : Qt::AlignHCenter));
    mk->addStretch(1);
    // Stretch factor 1 gives this box the spare panel height, and its inner stretches centre the
    // message vertically within it.
    ic->addWidget(metin_kutusu, 1);

    // Buton satırı: üstte 10, altta 20 px.
    auto* satir = new QWidget(panel_);
    satir->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* g = new QGridLayout(satir);
    g->setContentsMargins(10, 10, 10, 20);
    g->setHorizontalSpacing(0);
    // The two columns have equal stretch, so each button is centred in its half of the row.
    if (tip_ == QStringLiteral("askyesno")) {
        auto* evet = buton_yap(satir, QStringLiteral("Evet"), renkler::RENK_ONAY, 110);
        auto* hayir = buton_yap(satir, QStringLiteral("Hayır"), renkler::RENK_HATA, 110);
        g->addWidget(evet, 0, 0, Qt::AlignCenter);
        g->addWidget(hayir, 0, 1, Qt::AlignCenter);
        g->setColumnStretch(0, 1);
        g->setColumnStretch(1, 1);
        connect(evet, &QPushButton::clicked, this, [this] { kapat(true); });
        connect(hayir, &QPushButton::clicked, this, [this] { kapat(false); });
        butonlar_ = {evet, hayir};
    } else {
        auto* tamam = buton_yap(satir, QStringLiteral("Tamam"), renkler::RENK_BILGI, 120);
        g->addWidget(tamam, 0, 0, Qt::AlignCenter);
        connect(tamam, &QPushButton::clicked, this, [this] { kapat(true); });
        butonlar_ = {tamam};
    }
    ic->addWidget(satir);

    // The minimum size is applied before adjustSize(), and ortala() runs only after that, when the
    // final size is known.
    setMinimumSize(MIN_GENISLIK, MIN_YUKSEKLIK);
    adjustSize();
    ortala();
    // The logo was created before its sibling widgets, which would otherwise stack above it.
    if (logo_) logo_->raise();
}

// The search is linear, compares exact text and returns the first match.
QPushButton* OzelMesajKutusu::buton(const QString& metin) const {
    for (QPushButton* b : butonlar_)
        if (b->text() == metin) return b;
    return nullptr;
}

void OzelMesajKutusu::kapat(bool yanit) {
    // A second call, such as the hook's kapat(false) after the hook has already answered, is
    // ignored, so yanitlandi fires at most once and the first answer stands.
    if (kapandi_) return;
    kapandi_ = true;
    yanit_ = yanit;
    emit yanitlandi(yanit);
    hide();
    deleteLater();
}

void OzelMesajKutusu::ortala() {
    // screen() can be null before the window is shown, so the primary screen is used instead.
    QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ekran) return;
    const QRect e = ekran->geometry();
    move(e.x() + e.width() / 2 - width() / 2, e.y() + e.height() / 2 - height() / 2);
}

bool ozel_mesaj_kutusu(const QString& baslik, const QString& mesaj, const QString& tip, const QString& justify) {
    // Without a QApplication the message goes to stderr and the call returns false without asking
    // anything.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", baslik.toUtf8().constData(), mesaj.toUtf8().constData());
        return false;
    }
    // The box can delete itself through deleteLater or WA_DeleteOnClose, so it is tracked through
    // a QPointer.
    QPointer<OzelMesajKutusu> kutu = new OzelMesajKutusu(baslik, mesaj, tip, justify);
    bool sonuc = false;
    bool bitti = false;
    QEventLoop dongu;
    QObject::connect(kutu, &OzelMesajKutusu::yanitlandi, &dongu, [&](bool y) {
        sonuc = y;
        bitti = true;
        dongu.quit();
    });
    // destroyed covers closing without an answer; sonuc then stays false.
    QObject::connect(kutu, &QObject::destroyed, &dongu, [&] {
        bitti = true;
        dongu.quit();
    });
    kutu->show();
    kutu->raise();
    kutu->activateWindow();

    // The 0 ms timer runs the hook after the nested loop has started and the box is shown; if the
    // hook leaves the box open, kapat(false) closes it.
    if (const auto kanca = kit::test::ic::mesaj()) {
        // Test: kutu açık ve çizilmişken kanca gözler/cevaplar; cevap
        // vermezse kutu butonsuz kapanır.
        QTimer::singleShot(0, kutu, [kutu, kanca] {
            if (!kutu) return;
            kanca(*kutu);
            if (kutu) kutu->kapat(false);
        });
    }
    // Kanca yoksa kutu ancak kullanıcının cevabıyla kapanır; kendiliğinden
    // kapanmaz.
    if (!bitti) dongu.exec();
    // If the box still exists after the loop, for example because its scheduled deletion has not
    // run yet, it is deleted here; the QPointer check prevents deleting it twice.
    if (kutu) delete kutu.data();
    return sonuc;
}

// Only "askyesno" has a Hayır button, so the other three wrappers return true for Tamam and false
// only when the box closes without a button.
bool bilgi_goster(const QString& baslik, const QString& mesaj, const QString& justify) {
    return ozel_mesaj_kutusu(baslik, mesaj, QStringLiteral("info"), justify);
}
bool hata_goster(const QString& baslik, const QString& mesaj, const QString& justify) {
    return ozel_mesaj_kutusu(baslik, mesaj, QStringLiteral("error"), justify);
}
bool uyari_goster(const QString& baslik, const QString& mesaj, const QString& justify) {
    return ozel_mesaj_kutusu(baslik, mesaj, QStringLiteral("warning"), justify);
}
bool evet_hayir_sor(const QString& baslik, const QString& mesaj, const QString& justify) {
    return ozel_mesaj_kutusu(baslik, mesaj, QStringLiteral("askyesno"), justify);
}

std::optional<bool> evet_hayir_iptal_sor(QWidget* ust, const QString& baslik, const QString& mesaj) {
    // The three-way hook answers before the QApplication check, so tests get an answer without any
    // dialog.
    if (const auto kanca = kit::test::ic::uclu()) return kanca(baslik, mesaj);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
    QMessageBox kutu(QMessageBox::Question, baslik, mesaj, QMessageBox::NoButton, ust);
    auto* evet = kutu.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    auto* hayir = kutu.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    auto* iptal = kutu.addButton(QStringLiteral("İptal"), QMessageBox::RejectRole);
    kutu.setDefaultButton(evet);
    // Making İptal the escape button means Esc, like closing the dialog, returns an empty result.
    kutu.setEscapeButton(iptal);
    kutu.exec();
    if (kutu.clickedButton() == evet) return true;
    if (kutu.clickedButton() == hayir) return false;
    // Any other outcome, including no clicked button, counts as cancel.
    return std::nullopt;
}
