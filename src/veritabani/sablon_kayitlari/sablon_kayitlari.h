// Kişisel sınav kâğıdı şablonları: `kisisel_sinav_sablonlari` tablosunun tek
// sahibi. Bir şablon, kayıtlı bir dağıtımın (adıyla) bir dersinin soru
// PDF'ini ve PDF üzerindeki iki kutunun konumlarını tutar.
//
// Ekranın işlevleri kendi bağlantısını açar ve yazınca bir kez onaylar; bir
// dağıtım kaydıyla birlikte silme, dağıtım kayıtlarının açık işlemini alan
// işlevlerle yapılır (onayı çağıran verir). Veritabanı hataları
// vt::VeritabaniHatasi olarak çağırana ulaşır.
#pragma once

#include <optional>
#include <string>

// Ham katman (veritabani.h) yalnız ona bağlanan kitaplıklara açıktır; burada
// yalnız adı geçer.
namespace vt {
class Baglanti;
}  // namespace vt

namespace sablon_kayitlari {

// `kisisel_sinav_sablonlari` satırı; boş (NULL) metin sütunları "" gelir.
struct Sablon {
    long long id = 0;
    std::string dagitim_adi;
    std::string ders_adi;
    std::string pdf_yolu;
    std::string ogr_kutu;     // kutu metni ("x1,y1,x2,y2")
    std::string sinav_kutu;
    bool operator==(const Sablon&) const = default;
};

// Kayıtlı şablon sayısı.
long long sablon_sayisi();
// Dağıtımın bu dersi için kayıtlı şablon var mı?
bool sablon_var_mi(const std::string& dagitim_adi, const std::string& ders_adi);
// Dağıtımın bu dersinin şablonu (birden çoksa ilk saklanan); yoksa boş.
std::optional<Sablon> sablon_getir(const std::string& dagitim_adi, const std::string& ders_adi);
std::optional<Sablon> sablon_getir(vt::Baglanti& db, const std::string& dagitim_adi, const std::string& ders_adi);

// Dağıtımın dersi için şablonu yazar: kayıtlıysa yerine yenisini koyar
// (aynı satır), yoksa ekler; tek işlemde tek onay.
void sablon_kaydet(const std::string& dagitim_adi, const std::string& ders_adi, const std::string& pdf_yolu,
                   const std::string& ogr_kutu, const std::string& sinav_kutu);
// Dağıtımın bu dersinin şablonlarını siler.
void sablon_sil(const std::string& dagitim_adi, const std::string& ders_adi);

// ---- Açık bir işlemin içinde (çağıran onaylar)
void dagitimin_sablonlarini_sil(vt::Baglanti& db, const std::string& dagitim_adi);
void tum_sablonlari_sil(vt::Baglanti& db);

}  // namespace sablon_kayitlari
