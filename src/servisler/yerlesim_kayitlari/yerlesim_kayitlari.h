// Dağıtım ekranının veritabanı servisi: ekranın sınıf, salon ve ders
// listeleri, müfredat denetimi, kayıtlı sınav takvimlerinin oturumları, bir
// dağıtımın girdileri, gözetmen ataması ve dağıtım kayıtlarının saklanması.
//
// Bütün işlemler durağandır, çağrılar arasında durum tutmaz; her biri kendi
// bağlantısını açar ve kapatır. Veritabanı hataları vt::VeritabaniHatasi
// olarak çağırana ulaşır; yazan işlemler tek işlemde çalışır ve sonunda bir
// kez onaylar, hata olursa hiçbir şey yazılmaz.
#pragma once

#include "modeller/takvim_kayitlari.h"
#include "servisler/yerlesim_cekirdegi/yerlesim_modelleri.h"
#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"
#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Satır kayıtları kendi ad alanındadır: başka modüllerdeki aynı adlı
// kayıtlarla paylaşılan kitaplıklar arasında karışmasınlar.
namespace yerlesim_satirlari {

// sinav_programlari satırı.
struct ProgramSatiri {
    long long id = 0;
    std::string program_adi;
    bool operator==(const ProgramSatiri&) const = default;
};

// Kayıtlı takvimde bir oturum: tarih "GG.AA.YYYY", saat "3. Ders".
struct OturumSatiri {
    std::string tarih;
    std::string saat;
    bool operator==(const OturumSatiri&) const = default;
};

// Kayıtlı bir dağıtımın listedeki başlığı (gecmis_dagitimlar'ın id ve adı).
struct KayitBasligi {
    long long id = 0;
    std::string kayit_adi;
    bool operator==(const KayitBasligi&) const = default;
};

// Oturumun bir kalemi: sınıflar ", " ile birleşik metin olarak saklıdır.
struct OturumKalemi {
    std::string siniflar;
    std::string ders_adi;
    std::optional<long long> zorluk;
    bool operator==(const OturumKalemi&) const = default;
};

struct ArayuzTemelVerileri {
    std::vector<ogrenci_kayitlari::Sinif> siniflar;   // seviye sırasında
    std::vector<SalonListeKaydi> salonlar;             // id sırasıyla, süzülmeden, şablon salon dahil
    std::vector<ders_kayitlari::Ders> dersler;   // id sırasıyla
    std::vector<long long> yerel_dahil_dersler;   // bir sınıfın sınava dahil ettiği ders id'leri
};

struct DagitimGirdileri {
    std::optional<long long> eski_id;            // aynı adlı kayıtlı dağıtım
    std::vector<ogrenci_kayitlari::SinifliOgrenci> ham_ogrenciler;   // bütün sınıfların sınava girenleri
    std::vector<SalonKaydi> salonlar;            // seçilen ve bulunan salonlar, seçim sırasında
};

}  // namespace yerlesim_satirlari

using yerlesim_satirlari::ProgramSatiri;
using yerlesim_satirlari::OturumSatiri;
using yerlesim_satirlari::KayitBasligi;
using yerlesim_satirlari::OturumKalemi;
using yerlesim_satirlari::ArayuzTemelVerileri;
using yerlesim_satirlari::DagitimGirdileri;


class YerlesimKayitlari {
public:
    // ---- Okumalar ----

    // Kayıtlı sınav takvimleri, en yenisi önce.
    static std::vector<ProgramSatiri> get_program_listesi();
    // Bir takvimin (tarih, saat) oturumları, her biri bir kez, ilk saklandığı sırada.
    static std::vector<OturumSatiri> get_oturumlar(long long prog_id);
    // Bir oturumun kalemleri, saklandıkları sırada.
    static std::vector<OturumKalemi> get_oturum_detay(long long prog_id, const std::string& tarih,
                                                      const std::string& saat);
    // Ekranın sınıfları, salonları, dersleri ve sınava dahil edilen yerel dersler.
    static ArayuzTemelVerileri get_arayuz_temel_verileri();
    // Sınıfın müfredatı bu dersi ortak sınava dahil ediyor mu?
    static bool check_sinif_mufredati(const std::string& sinif_adi, long long ders_id);
    // Bir dağıtımın girdileri: aynı adlı kaydın id'si, sınava girecek
    // öğrenciler ve seçilen salonların sıra listeleri.
    static DagitimGirdileri dagitim_icin_verileri_getir(const std::string& kayit_adi,
                                                        const std::vector<std::string>& secili_salon_adlari);

    // Kayıtlı dağıtım sayısı.
    static long long kayit_sayisi();
    // Kayıtlı dağıtımlar (gecmis_dagitimlar), en yenisi önce.
    static std::vector<KayitBasligi> kayit_listesi();
    // Kaydın saklanan JSON metni; kayıt yoksa boş, sütun boşsa (NULL) "".
    static std::optional<std::string> dagitim_verisi_getir(long long kayit_id);
    static std::optional<std::string> dagitim_verisi_adla_getir(const std::string& kayit_adi);
    // Kaydın modeli. Kayıt yoksa, metni boşsa ya da okunamıyorsa boş döner.
    static std::optional<DagitimKaydi> dagitim_kaydini_getir(long long kayit_id);
    // Adıyla okunan kaydın modeli. Kayıt yoksa boş döner; metni okunamıyorsa
    // std::runtime_error("Dağıtım kaydı okunamadı.") fırlatır.
    static std::optional<DagitimKaydi> dagitim_kaydini_adla_getir(const std::string& kayit_adi);

    // ---- Yazmalar ve gözetmen ----

    // Kaydın JSON metnini yenisiyle değiştirir (belgeler ekranının koltuk
    // takası ve gözetmen düzenleyicisi). Kayıt artık yoksa
    // std::runtime_error("Dağıtım kaydı veritabanında bulunamadı.") fırlatır
    // ve hiçbir şey yazmaz.
    static void dagitim_verisini_guncelle(long long kayit_id, const std::string& json_verisi);
    // Modelin saklanan metnini kaydın yerine yazar (dagitim_verisini_guncelle gibi).
    static void dagitim_kaydini_guncelle(long long kayit_id, const DagitimKaydi& kayit);
    // Kaydı ve o dağıtım adına saklanmış kişisel sınav şablonlarını tek
    // işlemde siler.
    static void kaydi_sablonlariyla_sil(long long kayit_id);
    // Bütün kayıtları ve bütün kişisel sınav şablonlarını tek işlemde siler.
    static void tum_kayitlari_sablonlariyla_sil();

    // Kaydı id'siyle siler (belgeler ekranının tek kayıt silmesi için de).
    static void eski_kaydi_sil(long long kayit_id);
    // Yeni bir kayıt ekler. Aynı adlı kayıt varsa benzersizlik hatasıyla
    // başarısız olur ve hiçbir şey saklanmaz.
    static void dagitimi_kaydet(const std::string& kayit_adi, const std::string& tarih,
                                const std::string& json_verisi);
    // Aynı adlı kaydın yerine yenisini koyar: eski satırı siler ve yenisini
    // ekler, ikisi tek işlemde tek onayla. Yeni kayıt saklanamazsa eski kayıt
    // yerinde kalır. Kullanıcı üzerine yazmayı onayladığında dağıtım ekranı
    // eski kaydı çalıştırmadan önce silmek yerine bunu kullanır. Yeni kaydın
    // id'sini döndürür.
    static long long dagitimi_uzerine_kaydet(const std::string& kayit_adi, const std::string& tarih,
                                             const std::string& json_verisi);
    // Her salona, öğretmenlerin ders çizelgesinde o gün ve o ders saatinde
    // salonla aynı adlı sınıfta dersi olan öğretmeni `_gozetmen` olarak yazar;
    // bulunamazsa 51 noktalık yer tutucuyu. Şablon salon atlanır. Hata
    // olursa konsola yazar ve bütün salonlara yer tutucuyu koyar; fırlatmaz.
    static Yerlesim& gozetmenleri_yerlestir(Yerlesim& yerlesim, const std::string& gun,
                                            const std::string& saat);
    // Sınıf ve salon adlarının karşılaştırma biçimi: Türkçe büyük harf,
    // hiçbir boşluk karakteri yok (sekme, bölünmez boşluk vb. dahil), "/"
    // yerine "-", baştaki "09" yerine "9".
    static std::string norm_sinif(std::string_view s_isim);
};

// Kayıt adından ("14.01.2025 - 3. Ders") gözetmen adımının girdileri.
// Gün: " - " öncesindeki tarihin Türkçe büyük harfli gün adı ("PAZARTESİ" ..
// "PAZAR"); okunamayan ya da var olmayan tarih için "PAZARTESİ".
std::string kayit_adindan_gun(std::string_view kayit_adi);
// Saat: son "-" işaretinden sonraki kısım, boşlukları kırpılmış.
std::string kayit_adindan_saat(std::string_view kayit_adi);

// Kayıtlı bir oturumun kalemlerini dağıtım sepetine çevirir: sınıflar
// virgülle ayrılmış parçalar (kırpılmış, boşlar atılmış, saklandığı sırada);
// ders, `ders_data` içinde aynı adlı ilk kayıt, yoksa {9999, ad, zorluk}.
std::vector<SepetKalemi> oturum_sepeti(const std::vector<OturumKalemi>& kalemler,
                                       const std::vector<DersKaydi>& ders_data);
