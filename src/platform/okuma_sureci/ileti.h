// Okuyucu süreci ile program arasındaki ileti biçimi (ikisi de bu dosyadan
// derlenir; yalnız aynı kurulumun iki programı arasında geçer).
//
// Okuyucu standart çıktısına kayıtlar yazar: "TVOK" ve sürüm, sonra her biri
// bir etiket baytıyla başlayan kayıtlar, en sonda SON. Sayılar küçük uçlu
// sabit genişlikte, metinler 8 baytlık uzunlukla. Program çıktıyı bütünüyle
// okur ve her uzunluğu kalan veriyle denetler: eksik, fazla ya da bozuk bir
// ileti (okuyucu yarıda öldü) hiçbir zaman sonuç sayılmaz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace okuma_iletisi {

inline constexpr std::string_view IMZA = "TVOK";
inline constexpr std::uint32_t SURUM = 1;

// Kayıt etiketleri.
enum Etiket : std::uint8_t {
    ACILIS = 'A',        // u32 sayfa sayısı
    METIN = 'M',         // u32 sayfa, u8 var, [metin]
    TABLOLAR = 'T',      // u32 sayfa, u32 tablo sayısı, tablolar
    TABLO_HATASI = 'X',  // u32 sayfa, u8 hata türü, metin
    RESIM = 'R',         // u32 sayfa, u32 en, u32 boy, u32 satır baytı, metin (ARGB32 pikseller)
    YARIM = 'Y',         // u32 sayfa: az önceki RESIM'in çizimi süre payında kesildi
    SABLON_PDF = 'P',    // metin: şablonun denetlenen temiz kopyası (kâğıtlar bundan basılır)
    HATA = 'H',          // u8 hata türü, metin: okuma bitti, sonuç yok
    SON = 'S',           // okuma tamam
};

// Hata türleri (PdfOkumaHatasi sınıfları).
enum HataTuru : std::uint8_t {
    OKUMA_HATASI = 1,    // PdfOkumaHatasi
    SINIR_ASILDI = 2,    // OkumaSiniriAsildi
    SAYFA_SINIRI = 3,    // SayfaSiniriAsildi
    YAZILAN_DOSYA = 4,   // okuma_sureci::YazilanDosya (okunurken değişti, sonu yarım ya da başka bir programda yazmak için açık)
};

// Biçime uymayan ileti.
class IletiBozuk : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Yazici {
public:
    void u8(std::uint8_t v) { tampon_.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void f64(double v);
    void metin(std::string_view s);
    void ham(const void* veri, std::size_t n) { tampon_.append(static_cast<const char*>(veri), n); }

    std::string& tampon() { return tampon_; }

private:
    std::string tampon_;
};

class Okuyucu {
public:
    explicit Okuyucu(std::string_view veri) : veri_(veri) {}
    std::uint8_t u8();
    std::uint32_t u32();
    std::uint64_t u64();
    double f64();
    std::string metin();
    // Uzunluğu yazılmış bayt dizisi, kopyasız (veri yaşadıkça geçerli).
    std::string_view metin_gorunumu();
    bool bitti() const { return veri_.empty(); }
    std::size_t kalan() const { return veri_.size(); }

private:
    std::string_view al(std::size_t n);
    std::string_view veri_;
};

}  // namespace okuma_iletisi
