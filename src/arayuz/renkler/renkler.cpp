/*
 * Holds the current appearance mode in a file-scope variable, resolves colour pairs against it,
 * and broadcasts mode changes through one notifier object that is never deleted. Contrast comes
 * from relative luminance, and okunur_renk shifts a colour's lightness until the required ratio is
 * reached.
 */
#include "arayuz/renkler/renkler.h"

#include <algorithm>
#include <cmath>

namespace renkler {

namespace {
// Starts dark; gorunum_ayarla is the only function here that changes it.
Gorunum g_gorunum = Gorunum::Koyu;
}

Gorunum gorunum() { return g_gorunum; }

void gorunum_ayarla(Gorunum g) {
    g_gorunum = g;
    // The variable is set before the signal fires, so listeners that call renk(c) see the new
    // mode.
    emit GorunumBildirici::ornek().degisti(g);
}

QString gorunum_adi(Gorunum g) { return g == Gorunum::Acik ? QStringLiteral("Light") : QStringLiteral("Dark"); }

QColor renk(const RenkCifti& c, Gorunum g) {
    return QColor(QString::fromUtf8(g == Gorunum::Acik ? c.acik : c.koyu));
}

QColor renk(const RenkCifti& c) { return renk(c, g_gorunum); }

double karsitlik(const QColor& a, const QColor& b) {
    const auto parlaklik = [](const QColor& c) {
        // Each channel is linearized from sRGB before weighting. Example: white has luminance 1
        // and black 0, giving (1+0.05)/(0+0.05) = 21, while identical colours give 1.
        const auto kanal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
    };
    const double x = parlaklik(a), y = parlaklik(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QColor okunur_renk(const QColor& renk, const QColor& zemin, double oran) {
    if (karsitlik(renk, zemin) >= oran) return renk;
    // Hue, saturation and alpha are kept while lightness moves in 1% steps: toward 0 on a light
    // background, toward 1 on a dark one. Example: l=0.5 on a light background becomes 0.45 at
    // step 10.
    const bool zemin_acik = karsitlik(zemin, QColor(Qt::black)) > karsitlik(zemin, QColor(Qt::white));
    float h, s, l, a;
    renk.getHslF(&h, &s, &l, &a);
    for (int adim = 1; adim <= 100; ++adim) {
        const float yeni = zemin_acik ? l * (1.0f - adim / 100.0f) : l + (1.0f - l) * adim / 100.0f;
        const QColor c = QColor::fromHslF(h, s, yeni, a);
        if (karsitlik(c, zemin) >= oran) return c.toRgb();
    }
    return zemin_acik ? QColor(Qt::black) : QColor(Qt::white);
}

QString ad(const RenkCifti& c, Gorunum g) { return renk(c, g).name(); }

QString ad(const RenkCifti& c) { return ad(c, g_gorunum); }

GorunumBildirici& GorunumBildirici::ornek() {
    // The object is never deleted, so it outlives static destruction.
    static GorunumBildirici* b = new GorunumBildirici;  // süreç boyunca yaşar
    return *b;
}

// An empty function is ignored. A null baglam still allows the immediate call but registers
// nothing, because the connection needs a context object.
void gorunum_degisince(QObject* baglam, std::function<void()> islev, bool hemen_calistir) {
    if (!islev) return;
    if (hemen_calistir) islev();
    if (!baglam) return;
    QObject::connect(&GorunumBildirici::ornek(), &GorunumBildirici::degisti, baglam,
                     [islev = std::move(islev)](Gorunum) { islev(); });
}

}  // namespace renkler
