// Takvim motorunun ölçüm ve denetim girdileri (testler ve bench/ ortak kullanır).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "modeller/takvim_kayitlari.h"

namespace planlayici_ornek {

struct Girdi {
    std::string ad;
    std::vector<SepetKalemi> sepet;
    int kapasite = 0;
    std::map<std::string, int> mevcut;
    std::chrono::year_month_day baslangic{};
    bool gunde_2 = true;
    int ayni_seviye = 1;
    bool zorla = false;
};

// B1: 9-12. sınıflar, A-J şubeleri, şube başına 30 öğrenci, seviye başına
// zorlukları karışık 15 ders, kapasite 1440, pazartesi başlangıç.
Girdi b1_buyuk_okul();
// B2: B1, kapasite 900.
Girdi b2_dar();
// B3: seviye başına 21 dersten 15'i, kalemlerin %30'u 2-6 şubelik seçmeli
// alt kümelerde, şube mevcudu 20-34, kipler rastgele (tohuma bağlı).
Girdi b3_karisik(std::uint64_t tohum);
// B4: kapasite tek bir grubun altında: hiçbir grup sığmaz.
Girdi b4_sigmaz();
// Sürekli tümleştirmede bir kez çalışan küçük girdi.
Girdi kucuk();

}  // namespace planlayici_ornek
