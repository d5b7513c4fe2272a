// Ders programı içe aktarmalarının dokunduğu tabloların tam dökümü: "hiçbir
// şey değişmedi" denetimleri için (her tablonun bütün sütunları, sıralı).
#pragma once

#include "veritabani/kayit_merkezi/veritabani.h"

#include <algorithm>
#include <string>
#include <vector>

namespace program_dokumu {

inline std::vector<std::string> tablo(const std::string& ad) {
    vt::Baglanti db;
    std::vector<std::string> satirlar;
    for (const auto& r : db.sorgula("SELECT * FROM " + vt::tanimlayici(ad))) {
        std::string m = ad;
        for (const auto& d : r) {
            m += '|';
            m += d.bos_mu() ? std::string("NULL") : d.metin();
        }
        satirlar.push_back(std::move(m));
    }
    std::sort(satirlar.begin(), satirlar.end());
    return satirlar;
}

// siniflar, dersler, sinif_dersleri, ogretmenler (unvan dahil), ogretmen_program.
inline std::vector<std::string> hepsi() {
    std::vector<std::string> d;
    for (const char* t : {"siniflar", "dersler", "sinif_dersleri", "ogretmenler", "ogretmen_program"})
        for (auto& s : tablo(t)) d.push_back(std::move(s));
    return d;
}

}  // namespace program_dokumu
