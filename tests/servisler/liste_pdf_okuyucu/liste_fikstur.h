// Sınıf listesi testlerinin ortak yardımcıları: satır satır yazılmış PDF
// listeleri ve veritabanının kısa özeti.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace liste_test {

// Her sayfa bir satır listesi; her satır sayfaya tek parça, alt alta basılır.
void liste_pdf_yaz(const std::string& yol, const std::vector<std::vector<std::string>>& sayfalar);

struct OgrenciDurumu {
    std::string adi_soyadi, cinsiyet, sinif, ozel_durum, sinav_dersi;
    bool operator==(const OgrenciDurumu&) const = default;
};
// okul_no -> öğrenci (sınıf adıyla).
std::map<std::string, OgrenciDurumu> ogrenciler();
// sınıf adları, kod noktası sırasıyla.
std::vector<std::string> siniflar();
// salon adı -> "satir x sutun".
std::map<std::string, std::string> salonlar();
long long say(const std::string& tablo);

// Veritabanının bütün içeriğinin metin dökümü (değişmediğini görmek için).
std::string dokum();
// İki döküm aynı mı; değilse kısa bir özet (satır sayıları ve ilk ayrılan
// satır), dökümlerin tamamı değil.
::testing::AssertionResult ayni_dokum(const std::string& beklenen, const std::string& olan);

// Sınıfları ve öğrencileri doğrudan yazar: {okul_no, ad, sınıf}.
struct Kayit {
    std::string okul_no, adi_soyadi, sinif;
};
void kayitlari_yaz(const std::vector<Kayit>& kayitlar);

// İki sürümlü sınıf listesinin sayfaları (fikstur::artimli_kayit_yaz için):
// 2 sayfa (9-A, 9-B), 60 öğrenci (1000-1059, adları "ESKİ ÖĞRENCİ"); yeni
// sürümde birinci sayfanın 30 öğrencisinin adı "YENİ ÖĞRENCİ", ikinci sayfaya
// 9001 eklenmiş.
std::vector<std::vector<std::string>> iki_surumlu_liste(bool yeni);

// Numaraya göre güncellemenin başarı raporu (`ana`: ana sınıfı notu da).
std::string guncelleme_raporu(int eklenen, int degisen, int silinen, bool ana = false);

}  // namespace liste_test
