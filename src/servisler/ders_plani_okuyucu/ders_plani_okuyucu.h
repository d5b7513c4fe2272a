// e-Okul sınıf ders programı okuyucusu.
//
// e-Okul'un bastığı düzen: her sınıfa bir sayfa, sınıf adı sayfanın akan
// metninde ("9. SINIF / A", "HAZIRLIK SINIFI ... A ŞUBESİ"), satırları ders
// saatleri ve son beş sütunu Pazartesi..Cuma olan çizgili bir tablo. Ders
// hücresinde ders adı ve öğretmen adı (adları) satırlara kaydırılmış olabilir,
// komşu hücrenin yazısı taşabilir; okuyucu bunu koşu boyunca öğrendiği ders
// adları, soyadları ve öğretmen adı hafızasıyla onarır.
#pragma once

#include "servisler/ders_plani_okuyucu/program_cercevesi.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Dosyadaki programı okur, dersleri, müfredatları, öğretmenleri ve haftalık
// ders tablosunu yeniden kurar, tek kez onaylar ve rapor metnini döner.
// Dosyayı tanıyıp reddederse (sınıf uyuşmazlığı) ders_programi::DersProgramiHatasi,
// sınıf, ders ya da öğretmen okuyamazsa ders_programi::ProgramOkunamadi;
// ikisinde de veritabanı değişmez. PDF ve veritabanı hataları olduğu gibi.
std::string eokul_ders_programi_cozumle(const std::string& dosya_yolu);

namespace ders_plani {

// Sayfa metninin sınıfı ("9-A", "HZ-A") ya da yok.
std::optional<std::string> sinif_adi(const std::string& sayfa_metni);

// Sayfanın kırpılmış, boş olmayan satırlarından okul müdürü: "OKUL MÜDÜRÜ"
// geçen satırın bir önceki satırı (3 karakterden uzunsa). Sayfadaki sonuncusu.
std::optional<std::string> mudur_adi(const std::vector<std::string>& satirlar);

struct HucreDersi {
    std::string ders;       // Türkçe büyük harf; "/" ile birden çok ders
    std::string ogretmen;   // Türkçe büyük harf; "," ile birden çok öğretmen; boş olabilir
    bool operator==(const HucreDersi&) const = default;
};

// Bir koşunun öğrenilen durumu: bilinen dersler, soyadları, öğretmen adı
// hafızası. Okuma sırasıyla büyür; bir hücrenin öğrettiği sonrakileri etkiler.
class EokulOkuyucu : public ders_programi::DuzenKurallari {
public:
    EokulOkuyucu();

    void basla() override;
    void pdf_siniflari(const std::string& metin, std::set<std::string>& siniflar) override;
    std::optional<std::string> sayfa_sinifi(const std::string& metin) override;
    std::optional<std::string> mudur(const ders_programi::SatirGezgini& satirlar) override;
    void dersleri_oku(const okuma_sureci::OkunanPdf& pdf, int sayfa, ders_programi::DersYazici& yazici) override;

    // Bir sayfanın tablolarındaki dersleri okuma sırasıyla yazar.
    void tablolari_oku(const std::vector<pdf_okuma::Tablo>& tablolar, ders_programi::DersYazici& yazici);
    // Hücre kuralı: ders yoksa boş.
    std::optional<HucreDersi> hucre_oku(const std::string& hucre);
    // Öğretmen adı hafızası adımı: yazılacak ad.
    std::string ogretmen_adi(const std::string& ad);

    std::set<std::string> bilinen_dersler;
    std::set<std::string> bilinen_soyadlari;
    std::map<std::string, std::string> ogretmen_hafizasi;
};

}  // namespace ders_plani
