// Takvim ekranının ders sepeti: işaretli sınıflar ve seçili ders için
// müfredat denetimiyle kalem ekleme, silme, temizleme, listeyi çizme ve
// sepeti `sinav_sepeti` ayarında (ASCII dışı karakterler \u kaçışlı JSON)
// saklama. Durum tutmaz; verilen ekranın `sepet` alanında çalışır.
#pragma once

#include "modeller/takvim_kayitlari.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <string>
#include <utility>
#include <vector>

class SinavProgramiEkrani;

// Sınıfın seviyesi: ilk "-" öncesi rakamlardan oluşuyorsa o sayı, değilse 999.
int sinif_seviyesi(const std::string& sinif_adi);
// Takvim ekranlarının sınıf sırası (boşluklar kırpılmaz).
SinifSiraAnahtari sinif_sort_key(const std::string& sinif_adi);
// Sepet kaleminin sırası: (ilk sınıfın seviyesi ya da 999, dersin Türkçe anahtarı).
std::pair<int, std::string> sepet_sort_key(const SepetKalemi& kalem);
// Sınıf adlarını sinif_sort_key ile sıralar.
void siniflari_sirala(std::vector<std::string>& siniflar);

// Sepetin saklanan metni ve okunuşu (okunamazsa std::exception).
std::string sepet_json(const std::vector<SepetKalemi>& sepet);
std::vector<SepetKalemi> sepet_json_oku(const std::string& metin);

class TakvimSepetServisi {
public:
    TakvimSepetServisi() = delete;
    static void sepeti_kaydet(SinavProgramiEkrani& ui);
    static void sepeti_yukle(SinavProgramiEkrani& ui);
    static void sepeti_temizle(SinavProgramiEkrani& ui);
    static void sepetten_sil(SinavProgramiEkrani& ui, int idx);
    static void sepeti_ciz(SinavProgramiEkrani& ui);
    static void sepete_ekle(SinavProgramiEkrani& ui);
};
