// Ölçümlerin okul veritabanı: sınıflar, öğrenciler, öğretmenler ve ders
// programları, dersler ve müfredatlar, salonlar ve sıraları, kayıtlı sınav
// takvimleri ve dağıtımlar. İçerik sabit bir tohumdan üretilir; her çalışmada
// aynı dosya çıkar.
#pragma once

#include <cstddef>

namespace okul_verisi {

struct Boyut {
    int sinif = 48;          // 9-12. sınıflar, seviye başına eşit şube
    int sinif_mevcudu = 32;
    int salon = 40;          // sınıfların kendi odaları (adları sınıf adı)
    int dagitim = 100;       // kayıtlı sınav dağıtımı
    int takvim = 4;          // kayıtlı sınav takvimi
};

// Geçerli HOME'un veri klasöründe (kayit_merkezi_yukle'den sonra) boş bir
// veritabanını hazırlar ve doldurur. Dosyanın bayt boyunu döner.
std::size_t kur(const Boyut& boyut);

}  // namespace okul_verisi
