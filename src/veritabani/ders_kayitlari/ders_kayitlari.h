// Derslerin ve sınıf müfredatlarının sahibi: `dersler` ve `sinif_dersleri`
// tablolarına yazan tek modül (şema kurulumu ve sistem sıfırlaması dışında).
//
// İki tür işlem vardır:
// - Ekran işlemleri: her biri kendi bağlantısını açar, yazdıysa tek işlemde
//   (transaction) bir kez onaylar ve kapatır. Müfredat kuralları buradadır:
//   dersin sınav bayrağı bütün sınıf satırlarına iner; genelde sınava kapalı
//   dersin sınıf satırı açılamaz; zorluk 1-3 arasıdır.
// - İçe aktarma işlemleri (`vt::Baglanti&` alanlar): çağıranın açık işleminde
//   çalışır, onaylamaz; program okuyucuları bütün koşuyu sonunda bir kez onaylar.
//
// Veritabanı hataları vt::VeritabaniHatasi olarak, veritabanının iletisiyle
// çağırana gider; bir hata olursa o işlemin hiçbir yazısı kalıcı olmaz.
// Ders adları yazılırken ve adla aranırken ad_temizle'den geçer (turkce_metin.h).
// Yabancı anahtar denetimi kapalıdır: bir ders silinince sınıf satırları
// kalır (müfredat okumaları derslerle birleştiği için görünmezler).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vt {
class Baglanti;
}

namespace ders_kayitlari {

inline constexpr long long VARSAYILAN_ZORLUK = 2;   // boş zorluk "Orta" sayılır
inline constexpr long long VARSAYILAN_BAYRAK = 1;   // boş sınav bayrağı "Sınava Dahil" sayılır
inline constexpr long long EN_KOLAY = 1;
inline constexpr long long EN_ZOR = 3;

// `dersler` satırı; boş sütun boş değerdir.
struct Ders {
    long long id = 0;
    std::string ders_adi;
    std::optional<long long> zorluk;
    std::optional<long long> ortak_sinav;

    long long zorluk_ya_da_varsayilan() const { return zorluk.value_or(VARSAYILAN_ZORLUK); }
    long long bayrak_ya_da_varsayilan() const { return ortak_sinav.value_or(VARSAYILAN_BAYRAK); }
    bool operator==(const Ders&) const = default;
};

// `sinif_dersleri` satırı (tablonun kimlik sütunu yoktur; çift tekildir).
struct SinifDersi {
    long long sinif_id = 0;
    long long ders_id = 0;
    std::optional<long long> ortak_sinav;

    long long bayrak_ya_da_varsayilan() const { return ortak_sinav.value_or(VARSAYILAN_BAYRAK); }
    bool operator==(const SinifDersi&) const = default;
};

// Bir sınıfın müfredatındaki ders: sınıf satırı ve bağlandığı dersin satırı.
struct MufredatKaydi {
    Ders ders;
    SinifDersi satir;
    bool operator==(const MufredatKaydi&) const = default;
};

// Zorluk 1 (Kolay), 2 (Orta) ya da 3 (Zor) mü?
bool zorluk_gecerli_mi(long long zorluk);

// ---- Okumalar (kendi bağlantısıyla)

enum class Sira {
    Kimlik,   // eklenme sırası
    Ad,       // adın düz metin (kod noktası) sırası
};

// Bütün dersler. `ortak_sinav` sütunu eklenmemiş eski dosyada her ders
// sınava dahil (1) okunur.
std::vector<Ders> dersleri_getir(Sira sira = Sira::Kimlik);
std::vector<Ders> dersleri_getir(vt::Baglanti& db, Sira sira = Sira::Kimlik);
// Kayıtlı ders sayısı.
long long ders_sayisi();
// Müfredatında en az bir satır olan farklı sınıf sayısı.
long long mufredatli_sinif_sayisi();
// Kimliği verilen ders; yoksa boş.
std::optional<Ders> ders_getir(long long ders_id);
// Sınıfın müfredatı; silinmiş derslerin satırları görünmez. Sıra belirsizdir
// (çağıran kendi sıralar).
std::vector<MufredatKaydi> sinif_mufredati_getir(long long sinif_id);
// Sınıfın o derse ait satırı; yoksa boş.
std::optional<SinifDersi> sinif_dersi_getir(long long sinif_id, long long ders_id);

// Bir sınıfın o dersi sınava nasıl aldığı: satırı yoksa `Yok`; satırın
// bayrağı 1'e (tam sayı 1 ya da ondalık 1.0) eşitse `Ortak`, değilse (boş ve
// metin dahil) `OrtakDegil`. Müfredatında bayrak sütunu olmayan eski dosyada
// satırı olan her ders `Ortak` sayılır.
enum class MufredatDurumu { Yok, Ortak, OrtakDegil };
MufredatDurumu mufredat_durumu(vt::Baglanti& db, long long sinif_id, long long ders_id);

// Bir sınıfın sınava dahil ettiği (bayrağı 1) derslerin kimlikleri, her biri
// bir kez. Müfredatında bayrak sütunu olmayan eski dosyada boş.
std::vector<long long> sinava_dahil_yerel_dersler(vt::Baglanti& db);

// ---- Ders ekranının işlemleri (kendi bağlantısı, tek işlem, bir onay)

enum class EklemeSonucu { Eklendi, ZatenVar };

// Yeni ders. Zorluk verilmemişse ya da 1-3 dışındaysa ders zorluk 2 ve
// sınav bayrağı 1 ile eklenir (verilen bayrak o zaman yok sayılır). Aynı
// adda ders varsa hiçbir şey yazılmaz.
EklemeSonucu ders_ekle(const std::string& ders_adi, std::optional<long long> zorluk, bool sinava_dahil);

enum class Degisim {
    Yazildi,
    Degismedi,    // kayıtlı değer zaten buydu: hiçbir şey yazılmadı
    Reddedildi,   // kural izin vermedi: hiçbir şey yazılmadı
};

// Dersin zorluğu. 1-3 dışı değer reddedilir; kayıtlı değer (olmayan ders
// ve boş zorluk 2 sayılır) aynıysa yazılmaz.
Degisim zorluk_degistir(long long ders_id, long long yeni_zorluk);

// Dersin kendi sınav bayrağı: dersin satırı ve o dersin bütün sınıf
// satırları birlikte, tek işlemde yeni değeri alır (sınıfın kendi kapattığı
// satır da açılır). Kayıtlı değer (olmayan ders 1 sayılır) aynıysa yazılmaz.
Degisim ders_bayragini_degistir(long long ders_id, bool sinava_dahil);

// Bir sınıf satırının sınav bayrağı. Satırı açmak, dersin kendi bayrağı
// kapalıyken (olmayan ders açık sayılır) reddedilir. Satırın kayıtlı değeri
// (olmayan satır 1 sayılır) aynıysa yazılmaz.
Degisim sinif_bayragini_degistir(long long sinif_id, long long ders_id, bool sinava_dahil);

// Dersi sınıfın müfredatına, dersin kendi sınav bayrağıyla (olmayan ders 1)
// ekler. Sınıf dersi zaten alıyorsa hiçbir şey yazılmaz.
EklemeSonucu sinifa_ders_ekle(long long sinif_id, long long ders_id);
void siniftan_ders_kaldir(long long sinif_id, long long ders_id);
// Dersi siler; sınıf satırları kalır.
void ders_sil(long long ders_id);
// Bütün dersleri siler; sınıf satırları kalır.
void tum_dersleri_sil();

// ---- Program içe aktarmaları (çağıranın açık işleminde; onaylamaz)

// Bütün sınıf satırlarını ve dersleri siler.
void dersleri_ve_mufredatlari_sil(vt::Baglanti& db);

struct DersKimligi {
    long long id = 0;
    bool yeni = false;   // bu çağrı ekledi
};
// Adı verilen dersin kimliği; yoksa ders (ad, zorluk, bayrak) olarak eklenir.
// Bayrak boşsa ya da dosyanın `dersler` tablosunda `ortak_sinav` sütunu yoksa
// bayrak yazılmaz (sütunun varsayılanı geçer).
DersKimligi ders_bul_ya_da_ekle(vt::Baglanti& db, const std::string& ders_adi, long long zorluk,
                                std::optional<long long> ortak_sinav);
// Dersi sınıfa bağlar; bağ zaten varsa dokunmaz. Bayrak boşsa ya da
// `sinif_dersleri` tablosunda `ortak_sinav` sütunu yoksa sütunun varsayılanı geçer.
void sinifa_bagla(vt::Baglanti& db, long long sinif_id, long long ders_id, std::optional<long long> ortak_sinav);

}  // namespace ders_kayitlari
