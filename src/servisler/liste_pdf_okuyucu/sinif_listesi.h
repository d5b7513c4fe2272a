// e-Okul sınıf listesi okuma kuralları: PDF satırları ve .xls satırları için
// ortak başlık ve öğrenci kuralları.
//
// Dosya önce birimlere (PDF metin satırı ya da tablo satırı) çevrilir, sonra
// iki geçişte okunur:
//   1. geçiş: yalnızca hazırlık sınıfı başlıkları (`hz_siniflari`);
//   2. geçiş: ana sınıfı başlıkları, tanınan sınıf başlıkları ve o anki
//      sınıfın öğrencileri (`olaylar`, dosya sırasıyla).
// Veritabanına ne yazılacağı okuyucuların işidir (tam yükleme, güncelleme).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sinif_listesi {

// İçe aktarmanın kullanıcıya gösterilecek Türkçe ret metni.
class ListeReddi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ListeOgrencisi {
    std::string okul_no;      // rakamlar, yazıldığı gibi (baştaki sıfırlar kalır)
    std::string adi_soyadi;   // Türkçe büyük harf; PDF satırında boş olabilir
    std::string cinsiyet;     // "Kız" ya da "Erkek"
    bool operator==(const ListeOgrencisi&) const = default;
};

// Bir okuma birimi: PDF satırı ya da tablo satırı.
struct Birim {
    std::string metin;                 // kırpılmış satır / satir_metni
    std::string upper;                 // tr_upper(metin)
    bool tablo_satiri = false;
    std::vector<std::string> hucreler; // tablo satırı: row_cleaned
};

Birim pdf_birimi(const std::string& satir);
// Tablo satırı: `hucre_metinleri` her hücrenin metin biçimi (boş hücre ""),
// `dolu` hücrenin satır metnine girip girmediği (boş olmayan metin ya da
// sıfır olmayan sayı).
Birim tablo_birimi(const std::vector<std::string>& hucre_metinleri, const std::vector<bool>& dolu);

// PDF'in bütün sayfalarının kırpılmış, boş olmayan satırları. Açılamazsa
// pdf_okuma::PdfOkumaHatasi.
std::vector<Birim> pdf_birimleri(const std::string& dosya_yolu);

enum class IlkGecisDeseni { HzEgik, HzSube };
enum class NumaraliDesen { YeniSiki, Yeni };

struct OkumaKurallari {
    IlkGecisDeseni ilk_gecis;
    NumaraliDesen numarali;
};

// Başlık birimi mi ("SINIF LİSTESİ" geçer mi).
bool baslik_mi(const std::string& upper);
// 1. geçiş: başlıktaki hazırlık sınıfının adı ("HZ-A") ya da boş.
std::optional<std::string> hazirlik_sinifi(const std::string& upper, IlkGecisDeseni desen);

// 2. geçiş başlığı.
struct BaslikSonucu {
    enum Tur { AnaSinifi, Sinif, Taninmayan } tur = Taninmayan;
    std::string sinif_adi;
};
BaslikSonucu baslik_coz(const std::string& upper, NumaraliDesen desen);

// Öğrenci kuralları (başlık olmayan, o anki sınıfı olan birim için).
std::optional<ListeOgrencisi> pdf_ogrenci_satiri(const Birim& b);
std::optional<ListeOgrencisi> tablo_ogrenci_satiri(const Birim& b);

struct Olay {
    enum Tur { AnaSinifi, Sinif, Ogrenci } tur = Sinif;
    std::string sinif_adi;      // Sinif
    ListeOgrencisi ogrenci;     // Ogrenci
};

struct ListeOkumasi {
    std::vector<std::string> hz_siniflari;   // 1. geçiş, dosya sırasıyla
    std::vector<Olay> olaylar;               // 2. geçiş, dosya sırasıyla
    bool sinif_var() const;                  // iki geçişten en az bir sınıf
};

ListeOkumasi oku(const std::vector<Birim>& birimler, const OkumaKurallari& kurallar);

}  // namespace sinif_listesi
