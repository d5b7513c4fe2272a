// Sınav takvimlerinin deposu ve takvim ekranının ana veriye sorduğu üç soru
// (dersler ve sınıflar, okulun koltuk kapasitesi ve sınıf mevcutları,
// sınıfların bir dersi ortak sınavda alıp almadığı).
//
// Her işlem kendi bağlantısını açar, yazdıysa bir kez onaylar ve kapatır;
// durum tutmaz. Değerler her zaman bağlanır. Veritabanı hataları (aksi
// yazılmadıkça) vt::VeritabaniHatasi olarak, veritabanının iletisiyle
// çağırana gider.
//
// Saklanan takvim: `sinav_programlari` içinde bir başlık satırı (ad tekil,
// kimlikler artar ve yeniden kullanılmaz) ve her oturumun her grubu için,
// yazılış sırasıyla, bir `sinav_programi_detay` satırı (tarih, saat,
// sınıflar ", " ile birleşik, dersin adı ve zorluğu). Bir takvim silinirken
// ya da yerine yenisi yazılırken detay satırları da aynı işlemde silinir.
#pragma once

#include "modeller/takvim_kayitlari.h"
#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Ders ve sınıf satırları sahiplerinin kayıtlarıdır (ders_kayitlari::Ders,
// ogrenci_kayitlari::Sinif); detay satırı bu modülün kendi kaydıdır.
namespace cizelge_satirlari {

// Saklandığı gibi bir detay satırı; `siniflar` birleşik metindir.
struct ProgramDetaySatiri {
    std::string tarih;
    std::string saat;
    std::string siniflar;
    std::string ders_adi;
    std::optional<int> zorluk;

    bool operator==(const ProgramDetaySatiri&) const = default;
};

}  // namespace cizelge_satirlari

using cizelge_satirlari::ProgramDetaySatiri;


// (toplam_kapasite, sınıf adı -> sınava giren öğrenci sayısı)
using KapasiteVeMevcutlar = std::pair<int, std::map<std::string, int>>;

// Sınıf adı -> "ORTAK", "ORTAK_DEGIL" ya da "YOK"; adların ilk geçiş sırasıyla,
// her ad bir kez.
using MufredatDurumlari = std::vector<std::pair<std::string, std::string>>;

class CizelgeKayitlari {
public:
    CizelgeKayitlari() = delete;

    // Detay tablosunu (yoksa) kurar, eski tabloya `siniflar` sütununu ekler
    // (veritabanı yöneticisinin takvim_detay_tablosunu_hazirla'sı). Hiçbir
    // hatayı bildirmez.
    static void tablolari_guncelle();

    // Saklanan takvim sayısı.
    static long long program_sayisi();
    // Saklanan takvimlerin adları, en son saklanan başta.
    static std::vector<std::string> kayitli_program_adlarini_getir();

    // Takvimin detay satırları yazılış sırasıyla; o adda takvim yoksa boş değer.
    static std::optional<std::vector<ProgramDetaySatiri>> kayitli_program_detaylarini_getir(const std::string& program_adi);

    // Takvimi detay satırlarıyla birlikte tek işlemde siler; olmayan ad bir
    // şey değiştirmez.
    static void kayitli_program_sil(const std::string& program_adi);

    // (bütün dersler tablo sırasıyla, bütün sınıflar seviye ve ad sırasıyla)
    static std::pair<std::vector<ders_kayitlari::Ders>, std::vector<ogrenci_kayitlari::Sinif>> temel_verileri_getir();

    // Şablon salon dışındaki salonların koltukları (CIFTLI 2, TEKLI ve
    // SAG_TEKLI 1) ve sınıf başına "Katılmayacak" olmayan öğrenci sayısı.
    // Veritabanı hatası çağırana geçer: okunamayan kapasite 0 sanılmasın.
    static KapasiteVeMevcutlar okul_kapasite_ve_mevcutlarini_oku();
    // Aynısı; hata olursa satırı konsola yazar ve (0, boş) döner.
    static KapasiteVeMevcutlar okul_kapasite_ve_mevcutlari_getir();

    static MufredatDurumlari dersin_mufredat_durumlarini_getir(const std::vector<std::string>& secili_siniflar,
                                                              long long ders_id);

    // O adda takvimin kimliği; yoksa boş değer.
    static std::optional<long long> program_mevcut_mu(const std::string& program_adi);

    // Tek işlemde: `uzerine_yaz_id` verilmişse o takvimi detaylarıyla siler,
    // başlığı ekler, her oturumun her grubu için bir detay satırı yazar,
    // sonunda bir kez onaylar. Hata olursa hiçbir şey saklanmaz.
    static void programi_kaydet(const std::string& program_adi, const std::string& olusturma_tarihi,
                                const std::vector<TakvimOturumu>& current_schedule,
                                std::optional<long long> uzerine_yaz_id = std::nullopt);
};
