// Öğretmen el programı okuyucusu (kadro).
//
// Her sayfası bir öğretmeni adlandıran ve o öğretmenin haftasını çizgili bir
// tabloda (satırlar günler, gün sütunundan sonraki sütunlar 1., 2., ... ders
// saatleri) veren PDF'ten öğretmenleri (ogretmenler) ve haftalık derslerini
// (ogretmen_program) yeniden kurar; sayfadaki ders adı listelerinde geçen yeni
// dersleri dersler tablosuna ekler. Dersler ve sınıf müfredatları silinmez,
// sınıf denetimi yapılmaz, müdür aranmaz.
//
// Bütün koşu tek bağlantıda, tek işlemdedir ve yalnızca sonunda onaylanır:
// hiçbir öğretmen dersi okunamazsa ya da bir hata olursa veritabanı koşudan
// önceki hâlinde kalır. Konsola bir başlangıç satırı ve sayfa başına bir satır
// yazar; başka iletisi yoktur. Hiçbir ekran bu okuyucuyu çağırmaz.
#pragma once

#include "platform/okuma_sureci/okuma_sureci.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Dosyayı okur; (öğretmen sayısı, rapor metni) döner. Öğretmen sayısı bu
// koşuda en az bir ders satırı yazılan farklı öğretmenlerdir. Hiçbir şey
// okunamazsa ders_programi::ProgramOkunamadi (metni kullanıcıya gösterilir);
// PDF ve veritabanı hataları olduğu gibi. Üçünde de veritabanı değişmez.
std::pair<long long, std::string> ogretmen_pdf_cozumle(const std::string& dosya_yolu);

namespace kadro {

// Hücre metninin andığı günler, sabit sırayla ("PAZARTESİ", "SALI",
// "ÇARŞAMBA", "PERŞEMBE", "CUMA"). Metin Türkçe kuralla küçültülür: noktasız
// büyük I ile yazılmış "PAZARTESI" gün vermez, "Cumartesi" CUMA verir.
std::vector<std::string> gun_tespit_et(std::string_view hucre_metni);

// Ders adının zorluğu (1..3), anahtar kelimelerle.
int zorluk_derecesi_belirle(std::string_view ders_adi);

// Sayfanın öğretmen adları, bulunma sırasıyla ve tekrarsız (üç kural sırayla;
// bir kural ancak öncekiler hiç ad bulamadıysa çalışır).
std::vector<std::string> sayfa_ogretmenleri(const std::string& sayfa_metni,
                                            const std::vector<pdf_okuma::Tablo>& tablolar);

// Tablo program tablosu mu ("pazartesi" ya da "sal" geçiyor mu)?
bool program_tablosu_mu(const pdf_okuma::Tablo& tablo);

// Ders adı listesi olan tablonun ders adları (başlık ve "TOPLAM" satırından
// sonrası hariç, Türkçe büyük harfle); ders sütunu bulunamazsa boş.
std::vector<std::string> ders_listesi_oku(const pdf_okuma::Tablo& tablo);

// Program tablosunun bir satırından okunan ders.
struct KadroDersi {
    std::string gun;
    long long ders_saati = 0;
    std::string sinif_adi;
    bool operator==(const KadroDersi&) const = default;
};
// Program tablosunun dersleri, satır ve sütun sırasıyla.
std::vector<KadroDersi> program_dersleri(const pdf_okuma::Tablo& tablo);

}  // namespace kadro
