// e-Okul sınıf listesi okuma kuralları: PDF satırları ve .xls satırları için
// ortak başlık ve öğrenci kuralları.
//
// Dosya birimler (PDF metin satırı ya da tablo satırı) olarak iki geçişte
// okunur:
//   1. geçiş: yalnızca hazırlık sınıfı başlıkları (`hz_siniflari`);
//   2. geçiş: ana sınıfı başlıkları, tanınan sınıf başlıkları ve o anki
//      sınıfın öğrencileri (`olaylar`, dosya sırasıyla).
// Veritabanına ne yazılacağı okuyucuların işidir (tam yükleme, güncelleme).
// PDF'in satırları bir arada tutulmaz (AkanListe): her geçiş onları
// okuyucunun iletisinden sayfa sayfa yeniden çıkarır, 2. geçişin olayları
// çıktıkça yazılır; programın belleği satır ve öğrenci sayısıyla büyümez.
#pragma once

#include "platform/okuma_sureci/okuma_sureci.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

Birim pdf_birimi(std::string_view satir);
// Tablo satırı: `hucre_metinleri` her hücrenin metin biçimi (boş hücre ""),
// `dolu` hücrenin satır metnine girip girmediği (boş olmayan metin ya da
// sıfır olmayan sayı).
Birim tablo_birimi(const std::vector<std::string>& hucre_metinleri, const std::vector<bool>& dolu);

// Birimleri dosya sırasıyla `f`ye veren gezgin; her çağrıda baştan.
using BirimGezgini = std::function<void(const std::function<void(const Birim&)>& f)>;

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

// Okunan bir liste: yazan okuyucular (tam yükleme, güncelleme) onu bununla alır.
class ListeKaynagi {
public:
    virtual ~ListeKaynagi() = default;
    // 1. geçiş, dosya sırasıyla.
    virtual const std::vector<std::string>& hazirlik_siniflari() const = 0;
    // İki geçişten en az bir sınıf.
    virtual bool sinif_var() const = 0;
    // 2. geçişin olayları, dosya sırasıyla.
    virtual void olaylari_gez(const std::function<void(const Olay&)>& f) const = 0;
};

// Bellekte okunmuş liste (.xls satırları; sayfası en çok 65.536 satırdır).
struct ListeOkumasi : ListeKaynagi {
    std::vector<std::string> hz_siniflari;   // 1. geçiş, dosya sırasıyla
    std::vector<Olay> olaylar;               // 2. geçiş, dosya sırasıyla
    const std::vector<std::string>& hazirlik_siniflari() const override { return hz_siniflari; }
    bool sinif_var() const override;
    void olaylari_gez(const std::function<void(const Olay&)>& f) const override;
};

ListeOkumasi oku(const std::vector<Birim>& birimler, const OkumaKurallari& kurallar);

// Birimleri saklamadan okunan liste: 1. geçiş (ve sınıf yoklaması) kurulurken
// yapılır, 2. geçiş her olaylari_gez'de birimleri `gezgin`le baştan gezer.
// Bellekte yalnız hazırlık sınıflarının adları kalır.
class AkanListe : public ListeKaynagi {
public:
    AkanListe(BirimGezgini gezgin, const OkumaKurallari& kurallar);
    const std::vector<std::string>& hazirlik_siniflari() const override { return hz_siniflari_; }
    bool sinif_var() const override { return sinif_var_; }
    void olaylari_gez(const std::function<void(const Olay&)>& f) const override;

private:
    BirimGezgini gezgin_;
    OkumaKurallari kurallar_;
    std::vector<std::string> hz_siniflari_;
    bool sinif_var_ = false;
};

// Okuyucunun okuduğu PDF'in satırlarından akan liste: birimler, bütün
// sayfaların kırpılmış, boş olmayan satırlarıdır, her geçişte sayfa sayfa
// iletiden çıkarılır (`pdf` liste yaşadıkça durmalı).
AkanListe pdf_listesi(const okuma_sureci::OkunanPdf& pdf, const OkumaKurallari& kurallar);

}  // namespace sinif_listesi
