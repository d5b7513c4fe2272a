/*
 * Filters a basket against the current course and class names in one pass. Each item is either
 * kept with only its known classes, dropped, or reported, in basket order.
 */
#include "modeller/takvim_kayitlari.h"

#include <set>

std::vector<SepetEksigi> sepeti_kayitlara_gore_suz(std::vector<SepetKalemi>& sepet,
                                                   const std::vector<std::string>& ders_adlari,
                                                   const std::vector<std::string>& sinif_adlari) {
    // Sets make each name lookup logarithmic; duplicate names collapse harmlessly.
    const std::set<std::string> dersler(ders_adlari.begin(), ders_adlari.end());
    const std::set<std::string> siniflar(sinif_adlari.begin(), sinif_adlari.end());
    std::vector<SepetEksigi> eksikler;
    std::vector<SepetKalemi> kalan;
    for (SepetKalemi& kalem : sepet) {
        if (!dersler.count(kalem.ders.ad)) {
            // An unknown course reports all of the item's classes, even ones still registered.
            eksikler.push_back({kalem.siniflar, kalem.ders.ad, true});
            continue;
        }
        SepetEksigi eksik{{}, kalem.ders.ad, false};
        std::vector<std::string> var_olan;
        // Each class goes to exactly one list, keeping its order. Example: {A,B} with only A known
        // keeps {A} and reports {B}.
        for (const auto& s : kalem.siniflar) (siniflar.count(s) ? var_olan : eksik.siniflar).push_back(s);
        if (!eksik.siniflar.empty()) eksikler.push_back(std::move(eksik));
        if (var_olan.empty()) continue;
        kalem.siniflar = std::move(var_olan);
        kalan.push_back(std::move(kalem));
    }
    // Items left with no known class are gone; the basket is replaced, not appended to.
    sepet = std::move(kalan);
    return eksikler;
}
