// Lejantlı sınıf ders programı okuyucusu (e-Okul dışı okul yönetim programları).
//
// Her sınıfa bir sayfa: akan metinde sınıf satırı ("Sınıf : 9 / A"), satırları
// günler ve sütunları ders saatleri olan bir program tablosu (hücrelerde kısa
// ders adı) ve her kısa ad için tam ders adını ve öğretmen(ler)i veren bir
// lejant tablosu. Ortak çerçeveyi (ders_plani_okuyucu) kullanır.
#pragma once

#include "servisler/ders_plani_okuyucu/program_cercevesi.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Dosyadaki programı okur, tek kez onaylar ve rapor metnini döner. Sınıf
// uyuşmazlığında ders_programi::DersProgramiHatasi, sınıf, ders ya da öğretmen
// okuyamazsa ders_programi::ProgramOkunamadi; ikisinde de veritabanı
// değişmez. PDF ve veritabanı hataları olduğu gibi.
std::string diger_ders_programi_cozumle(const std::string& dosya_yolu);

namespace serbest_plan {

// İlk geçiş: metnin adını verdiği bütün sınıflar.
void pdf_siniflari(const std::string& metin, std::set<std::string>& siniflar);
// İkinci geçiş: sayfanın sınıfı (önce hazırlık, sonra numaralı) ya da yok.
std::optional<std::string> sayfa_sinifi(const std::string& metin);
// Sayfanın satırlarından okul müdürü (son bulunan).
std::optional<std::string> mudur_adi(const std::vector<std::string>& satirlar);
// Satır başlığının günü ("PAZARTESİ" ... "PAZAR") ya da yok.
std::optional<std::string> gun_adi(const std::string& baslik);

struct LejantGirdisi {
    std::string ders_adi;   // Türkçe büyük harf
    std::string ogretmen;   // Türkçe büyük harf; boş olabilir
    bool operator==(const LejantGirdisi&) const = default;
};
// Kısa ad -> girdi, ilk görülme sırasıyla.
using Lejant = std::vector<std::pair<std::string, LejantGirdisi>>;

Lejant lejant_oku(const pdf_okuma::Tablo& tablo);

// Bir ders hücresi (okunan yer).
struct ProgramDersi {
    std::string gun;
    long long ders_saati = 0;
    LejantGirdisi girdi;
    bool operator==(const ProgramDersi&) const = default;
};
// Sayfanın tablolarından dersler; program ya da lejant tablosu yoksa boş.
std::vector<ProgramDersi> sayfa_dersleri(const std::vector<pdf_okuma::Tablo>& tablolar);
// Öğretmen metninden adlar ("," satır sonu ya da "-" ile ayrılmış, 3+ karakter).
std::vector<std::string> ogretmen_adlari(const std::string& ogretmen_metni);

}  // namespace serbest_plan
