// Türkçe büyük harf kuralı ve sıralama anahtarı.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "i" -> "İ", "ı" -> "I", sonra Unicode'un tam büyük harf eşlemesi (ß -> SS).
std::string tr_upper(std::string_view metin);
std::string tr_upper(long long sayi);

// Türkçe sıralama anahtarı: tr_upper, sonra Ç Ğ İ Ö Ş Ü -> CZ GZ IZ OZ SZ UZ.
// Anahtarlar kod noktasına göre (UTF-8 bayt sırası aynıdır) karşılaştırılır.
std::string turkce_siralama(std::string_view isim);
std::string turkce_siralama(long long sayi);   // 0 -> ""

// Kod noktası sırasıyla karşılaştırma (UTF-8 baytları işaretsiz karşılaştırılır).
inline bool kod_noktasi_kucuk(std::string_view a, std::string_view b) {
    return a < b;   // std::string_view char_traits<char>::compare işaretsiz bayt karşılaştırır
}

// Sıradan (Unicode) büyük harf: saklı anahtarlarla eşleşmesi gereken metinler için
// (öğretmen programındaki gün anahtarları, takvim çıktısındaki kısaltmalar).
std::string sade_upper(std::string_view metin);
// Unicode küçük harf (Türkçe kuralı uygulanmaz).
std::string sade_lower(std::string_view metin);
// Baştaki ve sondaki boşlukları (Unicode boşlukları dahil) atar.
std::string kirp(std::string_view metin);

// Metin yalnız ASCII'den mi oluşuyor. Böyle metinler (okunan satırların
// çoğu) Qt'ye dönüştürülmeden, aynı sonuçla işlenebilir.
bool ascii_mi(std::string_view metin);
// Unicode boşluğu olan ASCII karakteri (QChar::isSpace'in ASCII'deki karşılığı: \t \n \v \f \r ve boşluk).
inline bool ascii_bosluk(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Veritabanına yazılan bir adın (öğrenci, öğretmen, sınıf, ders, salon)
// görünmez denetim karakterlerinden arındırılmış hâli:
//   * satır ve sekme karakterleri (\t \n \v \f \r, U+0085) bir boşluk olur: art
//     arda gelenler tek boşluk; adın başında ve sonunda ya da bir boşluğun
//     yanında hiçbir şey;
//   * başka her denetim karakteri (U+0000-U+001F, U+007F, U+0080-U+009F),
//     yön değiştiren biçim karakterleri (U+202A-U+202E, U+2066-U+2069) ve
//     sıfır genişlikli ve yön işaretleri (U+200B-U+200F: sıfır genişlikli
//     boşluk, birleştirmeyen, birleştirici, soldan sağa ve sağdan sola
//     işareti; U+FEFF bayt sırası işareti; U+061C Arap harfi işareti) atılır;
//   * geri kalan her şey olduğu gibi kalır (harfler, boşluklar, noktalama).
// Bu karakterler adı ekranda başka bir ad gibi gösterebilir ("İLA EVLEV"),
// görünmeden iki aynı görünen adı ayırır ("ALİ" ile "AL\u200bİ") ya da metnin
// içinde saklanır (NUL).
std::string ad_temizle(std::string_view ad);

// Sınıf sırası anahtarı: "9-A" -> (9, turkce_siralama("A")); ilk parçası
// rakam olmayan adlar (HZ-A, Kütüphane) -> (999, turkce_siralama(tüm ad)).
// `kirpma` false ise parçalar boşluklarından arındırılmaz (takvim ekranlarının
// `sinif_sort_key` kuralı).
struct SinifSiraAnahtari {
    long long seviye = 999;
    std::string anahtar;
    auto operator<=>(const SinifSiraAnahtari&) const = default;
};
SinifSiraAnahtari sinif_mantikli_sirala(std::string_view sinif_adi, bool kirpma = true);
