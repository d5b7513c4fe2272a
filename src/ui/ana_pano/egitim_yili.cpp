/*
 * Guesses the school year and term from a date and builds the year menu's list. It reads today's
 * date through a replaceable clock, so a fixed date can be supplied.
 */
#include "ui/ana_pano/egitim_yili.h"

namespace ana_pano {

namespace {
std::function<QDate()>& saat() {
    static std::function<QDate()> s;
    return s;
}
QString yil(int a) { return QStringLiteral("%1-%2").arg(a).arg(a + 1); }
}  // namespace

// August or later starts a new year, so 2024-09-10 gives 2024-2025, 2025-2026 and first term.
// January stays in the first term of the year before.
YilTahmini egitim_yili_tahmin_et(const QDate& g) {
    const int y = g.year();
    const int m = g.month();
    if (m >= 8) return {yil(y), yil(y + 1), QStringLiteral("I. Dönem")};
    if (m == 1) return {yil(y - 1), yil(y), QStringLiteral("I. Dönem")};
    return {yil(y - 1), yil(y), QStringLiteral("II. Dönem")};
}

QStringList yil_listesi(const YilTahmini& t, const QString& kayitli_yil) {
    QStringList l{t.tahmin_yil, t.sonraki_yil};
    if (!l.contains(kayitli_yil)) l.prepend(kayitli_yil);
    return l;
}

void saat_ayarla(std::function<QDate()> s) { saat() = std::move(s); }

QDate bugun() { return saat() ? saat()() : QDate::currentDate(); }

}  // namespace ana_pano
