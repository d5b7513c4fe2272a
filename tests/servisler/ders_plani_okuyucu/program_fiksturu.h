// Testler için ders programı PDF'leri: e-Okul ızgarası ve lejantlı düzen.
// Hücre metnindeki "\n" hücrede alt alta basılan satırlardır.
#pragma once

#include <string>
#include <vector>

namespace program_fiksturu {

using Satirlar = std::vector<std::vector<std::string>>;

// e-Okul sayfası: başlık satırı, "Saat Zaman PAZARTESİ ... CUMA" başlıklı
// ızgara (her satır 7 hücre: saat, zaman, beş gün) ve ızgaranın altında
// sağda basılan satırlar (ör. müdür adı ve "Okul Müdürü").
struct EokulSayfasi {
    std::string baslik;
    Satirlar saatler;
    std::vector<std::string> alt_satirlar;
};
// Hücre metnini satırlarına böler (boş satırlar da kalır).
std::vector<std::string> satirlara_bol(const std::string& m);

void eokul_programi_yaz(const std::string& yol, const std::vector<EokulSayfasi>& sayfalar);

// Lejantlı sayfa: sınıf satırı, program tablosu (ilk satır başlık), lejant
// tablosu (ilk satır başlık) ve alttaki satırlar.
struct LejantSayfasi {
    std::string sinif_satiri;
    Satirlar program;
    Satirlar lejant;
    std::vector<std::string> alt_satirlar;
};
void lejantli_program_yaz(const std::string& yol, const std::vector<LejantSayfasi>& sayfalar);

// Hazır örnekler.
EokulSayfasi ornek_eokul_sayfasi(const std::string& sinif_basligi);   // ör. "9. SINIF / A ŞUBESİ"
LejantSayfasi ornek_lejant_sayfasi(const std::string& sinif_satiri);  // ör. "Sınıf : 9 / A"

}  // namespace program_fiksturu
