// Sınıflar ve öğrenciler: `siniflar` ve `ogrenciler` tablolarının tek sahibi.
//
// Bu iki tabloya yazan her işlem buradadır (şema kurulumu dışında). Ekranlar
// kendi bağlantısını açıp bir kez onaylayan işlevleri çağırır; içe aktarmalar
// gibi tek işlemde çok şey yazan servisler, açık işlemlerini (`vt::Baglanti&`)
// alan işlevleri çağırır ve sonunda kendileri bir kez onaylar.
//
// Veritabanı hataları vt::VeritabaniHatasi olarak çağırana ulaşır; kendi
// bağlantısını açan yazma işlevleri hata olursa hiçbir şey yazmaz.
//
// Yazılan öğrenci ve sınıf adları (ve sınıfın adla bulunuşu) ad_temizle'den
// geçer (turkce_metin.h): görünmez denetim ve yön karakterleri saklanmaz.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Ham katman (veritabani.h) yalnız ona bağlanan kitaplıklara açıktır; burada
// yalnız adı geçer.
namespace vt {
class Baglanti;
class Sorgu;
}  // namespace vt

namespace ogrenci_kayitlari {

// `siniflar` satırı.
struct Sinif {
    long long id = 0;
    std::string sinif_adi;
    bool operator==(const Sinif&) const = default;
};

// `ogrenciler` satırı; boş (NULL) sütunlar boş değer olarak gelir.
struct Ogrenci {
    long long id = 0;
    std::string okul_no;
    std::string adi_soyadi;
    std::optional<std::string> cinsiyet;
    std::optional<long long> sinif_id;
    std::optional<std::string> ozel_durum;
    std::optional<std::string> sinav_dersi;
    bool operator==(const Ogrenci&) const = default;
};

// Sınıfının adıyla birlikte bir öğrenci (dağıtımın girdisi).
struct SinifliOgrenci {
    long long id = 0;
    std::string okul_no;
    std::string adi_soyadi;
    std::optional<std::string> cinsiyet;
    std::string sinif_adi;
    std::string ozel_durum;
    std::optional<std::string> sinav_dersi;
    bool operator==(const SinifliOgrenci&) const = default;
};

// ---- Okumalar

// Bütün sınıflar seviye sırasında: önce adın ilk "-" öncesinin tam sayı
// değeri (baştaki rakamlar; "-" yoksa ya da rakam yoksa 0), sonra adın kod
// noktası sırası.
std::vector<Sinif> siniflar();
std::vector<Sinif> siniflar(vt::Baglanti& db);

// Sınıf adları, kimlik (eklenme) sırasıyla.
std::vector<std::string> sinif_adlari_kimlik_sirasiyla();
// Kayıtlı sınıf sayısı.
long long sinif_sayisi();

// Adı birebir eşleşen sınıfın id'si; yoksa boş.
std::optional<long long> sinif_id_bul(const std::string& sinif_adi);
std::optional<long long> sinif_id_bul(vt::Baglanti& db, const std::string& sinif_adi);

// Bir sınıfın bütün öğrencilerinin sayısı (her özel durum dahil).
long long sinif_mevcudu(long long sinif_id);
// Bir sınıfın özel durumu "Katılmayacak" olmayan öğrencilerinin sayısı.
long long katilan_mevcut(long long sinif_id);
// Okuldaki bütün öğrencilerin sayısı.
long long ogrenci_sayisi();
long long ogrenci_sayisi(vt::Baglanti& db);

// Bir sınıfın öğrencileri, okul numarasının tam sayı değerine göre.
std::vector<Ogrenci> sinif_ogrencileri(long long sinif_id);
// Bütün öğrenciler, kayıt sırasıyla.
std::vector<Ogrenci> tum_ogrenciler(vt::Baglanti& db);
// Bütün öğrencilerin okul numarası, adı ve sınıfı, kayıt sırasıyla `f`ye
// (satırlar bir arada tutulmaz).
void ogrenci_kimliklerini_gez(vt::Baglanti& db,
                              const std::function<void(std::string okul_no, std::string adi_soyadi,
                                                       std::optional<long long> sinif_id)>& f);
// En az bir öğrencisi olan sınıfların adları (her biri bir kez).
std::vector<std::string> ogrencili_sinif_adlari(vt::Baglanti& db);
// Sınava girecek öğrenciler: sınıfı olan, özel durumu yazılmış ve
// "Katılmayacak" olmayanlar, kayıt sırasıyla.
std::vector<SinifliOgrenci> sinava_girecek_ogrenciler(vt::Baglanti& db);
// Sınıf adı -> o sınıfın sınava girecek öğrenci sayısı (yukarıdaki süzgeçle);
// sınava girecek öğrencisi olmayan sınıf yer almaz.
std::map<std::string, int> sinava_girecek_mevcutlar(vt::Baglanti& db);

// ---- Ekranın yazmaları (her biri kendi bağlantısı, tek onay)

enum class EklemeSonucu { Eklendi, NumaraKayitli };
// Öğrenciyi sınıfa ekler; özel durum ve sınav dersi sütunların varsayılanı
// olur. Okul numarası başka bir öğrencide kayıtlıysa hiçbir şey yazmaz ve
// NumaraKayitli döndürür; başka her hata fırlatılır.
EklemeSonucu ogrenci_ekle(const std::string& okul_no, const std::string& adi_soyadi, const std::string& cinsiyet,
                          long long sinif_id);
void ogrenci_sil(long long ogrenci_id);
void sinav_dersini_yaz(long long ogrenci_id, const std::string& sinav_dersi);
void ozel_durumu_yaz(long long ogrenci_id, const std::string& ozel_durum);

// ---- Açık bir işlemin içinde yazmalar (çağıran onaylar)

// Bütün sınıfları ve öğrencileri siler.
void hepsini_sil(vt::Baglanti& db);
// Sınıf yoksa ekler; sınıfın id'sini döndürür.
std::optional<long long> sinif_yoksa_ekle(vt::Baglanti& db, const std::string& sinif_adi);
// Öğrenciyi ekler; aynı okul numaralı satır varsa onun yerine geçer.
// Çok satırlık yüklemeler için cümleyi bir kez hazırlar.
class OgrenciYukleyici {
public:
    explicit OgrenciYukleyici(vt::Baglanti& db);
    ~OgrenciYukleyici();
    OgrenciYukleyici(const OgrenciYukleyici&) = delete;
    OgrenciYukleyici& operator=(const OgrenciYukleyici&) = delete;
    void yaz(const std::string& okul_no, const std::string& adi_soyadi, const std::string& cinsiyet,
             long long sinif_id);

private:
    std::unique_ptr<vt::Sorgu> cumle_;
};
// Yeni öğrenci; aynı okul numarası kayıtlıysa benzersizlik hatasıyla fırlatır.
void ogrenci_ekle(vt::Baglanti& db, const std::string& okul_no, const std::string& adi_soyadi,
                  const std::string& cinsiyet, long long sinif_id);
// Okul numarasıyla bulunan öğrencinin adını, cinsiyetini ve sınıfını yazar;
// özel durum ve sınav dersi olduğu gibi kalır.
void ogrenci_numarayla_guncelle(vt::Baglanti& db, const std::string& okul_no, const std::string& adi_soyadi,
                                const std::string& cinsiyet, long long sinif_id);
void ogrenci_numarayla_sil(vt::Baglanti& db, const std::string& okul_no);
// Aynı üç yazma, çok öğrenci için: her cümle ilk kullanıldığında bir kez hazırlanır.
class NumarayaGoreYazici {
public:
    explicit NumarayaGoreYazici(vt::Baglanti& db);
    ~NumarayaGoreYazici();
    NumarayaGoreYazici(const NumarayaGoreYazici&) = delete;
    NumarayaGoreYazici& operator=(const NumarayaGoreYazici&) = delete;
    void ekle(const std::string& okul_no, const std::string& adi_soyadi, const std::string& cinsiyet,
              long long sinif_id);
    void guncelle(const std::string& okul_no, const std::string& adi_soyadi, const std::string& cinsiyet,
                  long long sinif_id);
    void sil(const std::string& okul_no);

private:
    vt::Baglanti& db_;
    std::unique_ptr<vt::Sorgu> ekle_, guncelle_, sil_;
};

}  // namespace ogrenci_kayitlari
