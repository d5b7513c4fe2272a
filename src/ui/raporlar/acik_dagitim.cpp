/*
 * Keeps at most one live AcikDagitim per record id in a registry of weak pointers, so views that
 * open the same record share one model. Changes go through koltuk_takas and gozetmenleri_kaydet,
 * which edit a copy, store it, and only then replace the model.
 */
#include "ui/raporlar/acik_dagitim.h"

#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"

#include <map>

namespace {

// Canlı açık nesneler, kayıt id'sine göre. Zayıf tutulur: nesneyi görünümler
// yaşatır, kayıt defteri değil.
std::map<long long, std::weak_ptr<AcikDagitim>>& acik_nesneler() {
    static std::map<long long, std::weak_ptr<AcikDagitim>> m;
    return m;
}

}  // namespace

AcikDagitim::AcikDagitim(long long id, const QString& ad, DagitimKaydi kayit)
    : id_(id), ad_(ad), kayit_(std::move(kayit)) {}

std::shared_ptr<AcikDagitim> AcikDagitim::ac(long long id, const QString& ad, DagitimKaydi kayit) {
    auto& m = acik_nesneler();
    // Dead entries are pruned on every call so the map does not keep ids whose views are all gone.
    std::erase_if(m, [](const auto& g) { return g.second.expired(); });
    // operator[] inserts an empty weak pointer for an unknown id; lock() then yields null and the
    // entry is overwritten below. On reuse only the model is refreshed; the stored name stays as
    // first given.
    if (std::shared_ptr<AcikDagitim> acik = m[id].lock()) {
        acik->kayit_ = std::move(kayit);
        return acik;
    }
    // The constructor is private, so make_shared cannot reach it and plain new is used.
    std::shared_ptr<AcikDagitim> yeni(new AcikDagitim(id, ad, std::move(kayit)));
    m[id] = yeni;
    return yeni;
}

bool AcikDagitim::koltuk_takas(std::string_view salon_a, std::string_view kod_a, std::string_view salon_b,
                               std::string_view kod_b) {
    // Working on a copy means that if the swap is refused or the save call throws, kayit_ still
    // holds the previous model.
    DagitimKaydi yeni = kayit_;
    if (!yeni.koltuk_takas(salon_a, kod_a, salon_b, kod_b)) return false;
    YerlesimKayitlari::dagitim_kaydini_guncelle(id_, yeni);
    kayit_ = std::move(yeni);
    return true;
}

void AcikDagitim::gozetmenleri_kaydet(const GozetmenAtamalari& atamalar) {
    DagitimKaydi yeni = kayit_;
    for (const auto& [salon, gozetmen] : atamalar) yeni.gozetmen_ata(salon, gozetmen);
    YerlesimKayitlari::dagitim_kaydini_guncelle(id_, yeni);
    kayit_ = std::move(yeni);
    // Emitted only after the save call has returned and the model was replaced.
    emit gozetmenler_kaydedildi(id_, ad_);
}
