// Kâğıt testlerinin öğretmen soru kâğıdı: `sayfa` sayfalık bir PDF (A4, her
// sayfada "SORU n"), `klasor/ad` yoluna yazılır; yolu döner.
#pragma once

#include "platform/pdf_duzen/pdf_duzen.h"

#include <filesystem>
#include <string>
#include <vector>

namespace test {

inline std::string soru_kagidi_yaz(const std::filesystem::path& klasor, const std::string& ad, int sayfa) {
    const std::string yol = (klasor / ad).string();
    pdf::ParagrafStili s;
    std::vector<pdf::AkisPtr> a;
    for (int i = 1; i <= sayfa; ++i) {
        if (i > 1) a.push_back(pdf::sayfa_sonu());
        a.push_back(pdf::paragraf("SORU " + std::to_string(i), s));
    }
    pdf::Belge(yol).olustur(a);
    return yol;
}

}  // namespace test
