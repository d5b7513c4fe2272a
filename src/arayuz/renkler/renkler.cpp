#include "arayuz/renkler/renkler.h"

namespace renkler {

namespace {
Gorunum g_gorunum = Gorunum::Koyu;
}

Gorunum gorunum() { return g_gorunum; }

void gorunum_ayarla(Gorunum g) {
    g_gorunum = g;
    emit GorunumBildirici::ornek().degisti(g);
}

QString gorunum_adi(Gorunum g) { return g == Gorunum::Acik ? QStringLiteral("Light") : QStringLiteral("Dark"); }

QColor renk(const RenkCifti& c, Gorunum g) {
    return QColor(QString::fromUtf8(g == Gorunum::Acik ? c.acik : c.koyu));
}

QColor renk(const RenkCifti& c) { return renk(c, g_gorunum); }

QString ad(const RenkCifti& c, Gorunum g) { return renk(c, g).name(); }

QString ad(const RenkCifti& c) { return ad(c, g_gorunum); }

GorunumBildirici& GorunumBildirici::ornek() {
    static GorunumBildirici* b = new GorunumBildirici;  // süreç boyunca yaşar
    return *b;
}

void gorunum_degisince(QObject* baglam, std::function<void()> islev, bool hemen_calistir) {
    if (!islev) return;
    if (hemen_calistir) islev();
    if (!baglam) return;
    QObject::connect(&GorunumBildirici::ornek(), &GorunumBildirici::degisti, baglam,
                     [islev = std::move(islev)](Gorunum) { islev(); });
}

}  // namespace renkler
