// Yalnız testler için, motordan ayrı yazılmış kural denetçisi: dönen takvimi
// girdilerle karşılaştırır, her oturum ve her sınıf için kuralları sayar.
#pragma once

#include <string>
#include <vector>

#include "modeller/takvim_kayitlari.h"
#include "ornek_girdiler.h"

namespace planlayici_denetim {

struct Ihlal {
    std::string tur;        // "kapasite", "sinif_cakismasi", "kok_cakismasi", "ikinci_oturum",
                            // "zor_ikinci_oturumda", "gunluk_puan", "iki_kolay", "komsu_zor",
                            // "eksik_grup", "takvim"
    std::string aciklama;
};

std::vector<Ihlal> takvimi_denetle(const planlayici_ornek::Girdi& girdi, const std::vector<SinavGunu>& gunler);

// Denetçinin kendi kök kuralı (motordan bağımsız, yalnız bilinen anahtar sözcükler).
std::string denetci_koku(const std::string& ders_adi);

}  // namespace planlayici_denetim
