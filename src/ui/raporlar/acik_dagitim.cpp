#include "ui/raporlar/acik_dagitim.h"

#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"

AcikDagitim::AcikDagitim(long long id, const QString& ad, DagitimKaydi kayit)
    : id_(id), ad_(ad), kayit_(std::move(kayit)) {}

bool AcikDagitim::koltuk_takas(std::string_view salon_a, std::string_view kod_a, std::string_view salon_b,
                               std::string_view kod_b) {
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
    emit gozetmenler_kaydedildi();
}
