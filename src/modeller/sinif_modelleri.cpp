/*
 * Builds and edits an exam hall's seat grid and totals its seats. The constructor fills the grid
 * row by row, sirayi_guncelle overwrites one seat's state, and toplam_kapasite adds
 * sira_kapasitesi over every seat.
 */
#include "modeller/sinif_modelleri.h"

int sira_kapasitesi(const std::string& durum) {
    if (durum == DURUM_CIFTLI) return 2;
    if (durum == DURUM_TEKLI || durum == DURUM_SAG_TEKLI) return 1;
    return 0;
}

SalonPlan::SalonPlan(std::optional<long long> id, std::string a, int satir, int sutun)
    : db_id(id), ad(std::move(a)), satir_sayisi(satir), sutun_sayisi(sutun) {
    // Negative sizes become 0, so reserve and the loops get a valid count and the grid is empty.
    if (satir_sayisi < 0) satir_sayisi = 0;
    if (sutun_sayisi < 0) sutun_sayisi = 0;
    grid.reserve(satir_sayisi);
    for (int r = 0; r < satir_sayisi; ++r) {
        std::vector<SiraKoltuk> satir_listesi;
        satir_listesi.reserve(sutun_sayisi);
        for (int c = 0; c < sutun_sayisi; ++c)
            satir_listesi.emplace_back(r == 6 ? DURUM_BOS : DURUM_CIFTLI);
        grid.push_back(std::move(satir_listesi));
    }
}

void SalonPlan::sirayi_guncelle(int satir, int sutun, const std::string& yeni_durum) {
    if (satir < 0 || satir >= satir_sayisi || sutun < 0 || sutun >= sutun_sayisi) return;
    grid[satir][sutun].durum = yeni_durum;
}

int SalonPlan::toplam_kapasite() const {
    int toplam = 0;
    for (const auto& satir : grid)
        for (const auto& s : satir) toplam += sira_kapasitesi(s.durum);
    return toplam;
}
