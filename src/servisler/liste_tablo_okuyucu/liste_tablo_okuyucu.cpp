/*
 * Turns the first sheet of an .xls file into reading units. Each cell becomes a text, with numbers
 * passing through sayi_metni, plus a flag saying whether the cell is filled; tablo_birimi then
 * builds the unit. eokul_excel_cozumle keeps all units in memory, parses them with the HzSube
 * pattern and hands the result to tam_yukle.
 */
#include "servisler/liste_tablo_okuyucu/liste_tablo_okuyucu.h"

#include "platform/xls_okuma/xls_okuma.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sinif_listesi {

std::string sayi_metni(double deger) {
    // Whole finite values below 1e16 print with "%.0f" plus a ".0" suffix, so -3 gives "-3.0". All
    // other values, such as 2.5, 1e16 or NaN, take the to_chars shortest form.
    if (std::isfinite(deger) && deger == std::trunc(deger) && std::fabs(deger) < 1e16) {
        char b[32];
        std::snprintf(b, sizeof b, "%.0f.0", deger);
        if (b[0] == '-' && b[1] == '0' && b[2] == '.') return "-0.0";
        return b;
    }
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, deger);
    return std::string(b, r.ptr);
}

std::vector<Birim> tablo_birimleri(const std::string& dosya_yolu) {
    const xls_okuma::XlsSayfasi sayfa = xls_okuma::ilk_sayfayi_oku(dosya_yolu);
    std::vector<Birim> birimler;
    birimler.reserve(sayfa.satirlar.size());
    for (const auto& satir : sayfa.satirlar) {
        std::vector<std::string> metinler;
        std::vector<bool> dolu;
        for (const xls_okuma::HucreDegeri& h : satir) {
            if (const double* d = std::get_if<double>(&h)) {
                metinler.push_back(sayi_metni(*d));
                // A zero cell counts as empty even though its text "0.0" is kept.
                dolu.push_back(*d != 0.0);
            } else if (const std::string* m = std::get_if<std::string>(&h)) {
                metinler.push_back(*m);
                dolu.push_back(!m->empty());
            } else {
                metinler.emplace_back();
                dolu.push_back(false);
            }
        }
        birimler.push_back(tablo_birimi(metinler, dolu));
    }
    return birimler;
}

}  // namespace sinif_listesi

CozumlemeSonucu eokul_excel_cozumle(const std::string& dosya_yolu) {
    using namespace sinif_listesi;
    const std::vector<Birim> satirlar = tablo_birimleri(dosya_yolu);
    return tam_yukle(oku(satirlar, {IlkGecisDeseni::HzSube, NumaraliDesen::Yeni}));
}
