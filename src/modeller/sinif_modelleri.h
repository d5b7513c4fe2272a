// Bir sınav salonunun bellekteki sıra planı.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* DURUM_CIFTLI = "CIFTLI";
inline constexpr const char* DURUM_TEKLI = "TEKLI";
inline constexpr const char* DURUM_SAG_TEKLI = "SAG_TEKLI";
inline constexpr const char* DURUM_BOS = "BOS";

// Bir sıranın oturacak kişi sayısı: CIFTLI 2, TEKLI / SAG_TEKLI 1, diğerleri 0.
int sira_kapasitesi(const std::string& durum);

struct SiraKoltuk {
    std::string durum = DURUM_CIFTLI;
    SiraKoltuk() = default;
    explicit SiraKoltuk(std::string d) : durum(std::move(d)) {}
};

class SalonPlan {
public:
    std::optional<long long> db_id;
    std::string ad;
    int satir_sayisi = 7;
    int sutun_sayisi = 3;
    std::vector<std::vector<SiraKoltuk>> grid;

    explicit SalonPlan(std::optional<long long> db_id = std::nullopt, std::string ad = "",
                       int satir_sayisi = 7, int sutun_sayisi = 3);

    // Konum ızgaranın dışındaysa hiçbir şey yapmaz; yeni durum denetlenmeden yazılır.
    void sirayi_guncelle(int satir, int sutun, const std::string& yeni_durum);
    int toplam_kapasite() const;
};
