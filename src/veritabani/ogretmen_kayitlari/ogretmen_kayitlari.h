// Öğretmenlerin ve haftalık ders programlarının sahibi: `ogretmenler` ve
// `ogretmen_program` tablolarına yazan tek modül (şema kurulumu ve sistem
// sıfırlaması dışında).
//
// İki tür işlem vardır:
// - Ekran işlemleri: her biri kendi bağlantısını açar, yazdıysa tek işlemde
//   (transaction) bir kez onaylar ve kapatır. Kurallar buradadır: okulun tek
//   müdürü olur; bir ders saati yazılmadan önce aynı sınıfa aynı gün ve
//   saatte ders veren başka öğretmenler (çakışma) bulunur ve çağıranın
//   kararıyla ya silinir ya da ders ortak olur; bir öğretmenin bir saatte tek
//   dersi olur.
// - İçe aktarma işlemleri (`vt::Baglanti&` alanlar): çağıranın açık işleminde
//   çalışır, onaylamaz; program okuyucuları bütün koşuyu sonunda bir kez onaylar.
//
// Veritabanı hataları vt::VeritabaniHatasi olarak, veritabanının iletisiyle
// çağırana gider; bir hata olursa o işlemin hiçbir yazısı kalıcı olmaz.
//
// Öğretmen ve sınıf adları yazılırken ve adla aranırken ad_temizle'den geçer
// (turkce_metin.h): görünmez denetim ve yön karakterleri saklanmaz.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vt {
class Baglanti;
}

namespace ogretmen_kayitlari {

inline constexpr const char* VARSAYILAN_UNVAN = "Öğretmen";
inline constexpr const char* OKUL_MUDURU = "Okul Müdürü";
inline constexpr const char* MUDUR_YARDIMCISI = "Müdür Yardımcısı";

// `ogretmenler` satırı; boş metin sütunu boş metin okunur.
struct Ogretmen {
    long long id = 0;
    std::string adi_soyadi;
    std::string unvan;
    bool operator==(const Ogretmen&) const = default;
};

// `ogretmen_program` satırı: bir öğretmenin haftalık bir dersi.
struct ProgramDersi {
    long long id = 0;
    long long ogretmen_id = 0;
    std::string gun;                        // "PAZARTESİ" ... "CUMA"
    std::optional<long long> ders_saati;    // 1'den başlar; tam sayı olmayan değer (boş dahil) boş
    std::string sinif_adi;
    bool operator==(const ProgramDersi&) const = default;
};

// ---- Okumalar (kendi bağlantısıyla)

// Bütün öğretmenler, kimlik sırasıyla. `ogretmenler` tablosu hiç yoksa boş liste.
std::vector<Ogretmen> ogretmenleri_getir();
// Bütün öğretmenler, adın düz metin (kod noktası) sırasıyla. Tablo yoksa
// hata fırlatır (listesi dolu olması gereken ekranlar için).
std::vector<Ogretmen> ogretmenler_ada_gore();
// Öğretmen adları, kimlik sırasıyla. Tablo yoksa hata fırlatır.
std::vector<std::string> ogretmen_adlari();
// Kayıtlı öğretmen sayısı. Tablo yoksa hata fırlatır.
long long ogretmen_sayisi();
// Kimliği verilen öğretmen; yoksa boş.
std::optional<Ogretmen> ogretmen_getir(long long ogretmen_id);
// Öğretmenin dersleri, kimlik (yazılış) sırasıyla.
std::vector<ProgramDersi> ogretmenin_dersleri(long long ogretmen_id);

// ---- Öğretmen ekranının işlemleri (kendi bağlantısı, tek işlem, bir onay)

enum class EklemeSonucu { Eklendi, ZatenVar };

// Yeni öğretmen (unvan sütunun varsayılanı). Aynı adda öğretmen varsa hiçbir şey yazılmaz.
EklemeSonucu ogretmen_ekle(const std::string& adi_soyadi);
// Öğretmeni bütün dersleriyle birlikte siler.
void ogretmen_sil(long long ogretmen_id);
// Bütün öğretmenleri ve bütün ders satırlarını siler.
void tum_ogretmenleri_sil();

// Öğretmenin unvanı. "Okul Müdürü" verilirken o unvanı taşıyan herkes önce
// "Öğretmen" olur: okulun tek müdürü olur. "Müdür Yardımcısı" birden çok
// öğretmende olabilir.
void unvan_degistir(long long ogretmen_id, const std::string& unvan);

// Bir unvanı tek kişiye verir: o unvanı taşıyan herkes "Öğretmen" olur, sonra
// adı verilen öğretmen (verilmişse) unvanı alır.
void unvani_ata(const std::string& unvan, const std::optional<std::string>& adi_soyadi);

// Bir ders saatinin yazımı: öğretmen, gün, saat ve sınıf (boş sınıf o saati boşaltır).
struct DersAtamasi {
    long long ogretmen_id = 0;
    std::string gun;
    long long ders_saati = 0;
    std::string sinif_adi;
};

// Çakışma: aynı sınıfa aynı gün ve saatte dersi olan başka öğretmenler,
// kimlik sırasıyla ve birer kez. Boş sınıf hiçbir şeyle çakışmaz.
std::vector<Ogretmen> cakisan_ogretmenler(const DersAtamasi& atama);

enum class CakismaKarari {
    DigerlerindenSil,   // çakışan öğretmenlerin o dersi silinir
    OrtakDers,          // çakışanlar kalır, ders paylaşılır
};

// Tek işlemde: karar "DigerlerindenSil" ise `cakisanlar`ın o sınıftaki o
// gün ve saatteki dersleri silinir; öğretmenin o gün ve saatteki bütün
// dersleri (sınıfı ne olursa olsun) silinir; sınıf boş değilse ders yazılır.
void dersi_ata(const DersAtamasi& atama, const std::vector<Ogretmen>& cakisanlar, CakismaKarari karar);

// ---- Program içe aktarmaları (çağıranın açık işleminde; onaylamaz)

// Bütün ders satırlarını ve öğretmenleri siler.
void ogretmenleri_ve_programlari_sil(vt::Baglanti& db);
// Öğretmeni (yoksa, varsayılan unvanla) ekler ve kimliğini okur; satır okunamazsa boş.
std::optional<long long> ogretmen_kimligi(vt::Baglanti& db, const std::string& adi_soyadi);
// Bir ders satırı ekler (aynı satır ikinci kez yazılırsa iki satır olur).
void ders_satiri_ekle(vt::Baglanti& db, long long ogretmen_id, const std::string& gun, long long ders_saati,
                      const std::string& sinif_adi);
// En az bir ders satırı olan farklı öğretmen sayısı.
long long dersi_olan_ogretmen_sayisi(vt::Baglanti& db);
// Öğretmeni (yoksa) ekler ve okul müdürü yapar; başka müdür kalmaz.
void okul_muduru_yap(vt::Baglanti& db, const std::string& adi_soyadi);

}  // namespace ogretmen_kayitlari
