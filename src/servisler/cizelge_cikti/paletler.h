// Sınav takviminin seviye renk paletleri: takvim ekranı ve takvim PDF'i aynı
// listeleri, aynı sırayla kullanır. Yalnız düz değerler; arayüz bağımlılığı yok.
#pragma once

#include "veritabani/kayit_merkezi/turkce_metin.h"   // kirp (kayit_merkezi)

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace paletler {

using Palet = std::vector<std::string>;

// Palet adı -> renkler, menüdeki sırayla.
inline const std::vector<std::pair<std::string, Palet>> PALETLER = {
    {"🎨 Klasik Pastel",
     {"#b4c9dd", "#f2dec9", "#e7f1dc", "#c8d2c5", "#e8dff5", "#ffc8bd", "#fbe4d8", "#d4e2d4", "#dfd3c3", "#fcf4d9",
      "#e1cce2", "#d8e2dc"}},
    {"🌸 Bahar Esintisi",
     {"#ffadad", "#ffd6a5", "#fdffb6", "#caffbf", "#9bf6ff", "#a0c4ff", "#bdb2ff", "#ffc6ff", "#fffffc"}},
    {"🏢 Soft Kurumsal",
     {"#e3f2fd", "#f3e5f5", "#e8eaf6", "#e0f2f1", "#fbe9e7", "#eceff1", "#f9fbe7", "#fff3e0", "#e0f7fa"}},
    {"🌇 Gün Batımı",
     {"#ffdac1", "#ff9aa2", "#e2f0cb", "#b5ead7", "#c7ceea", "#ffb7b2", "#e0bbe4", "#f4b6c2", "#ffc8a2"}},
};

// Bilinmeyen bir adın yerine geçen palet.
inline constexpr std::string_view VARSAYILAN_PALET = "🎨 Klasik Pastel";

// Palet adları, menü sırasıyla.
inline std::vector<std::string> palet_adlari() {
    std::vector<std::string> adlar;
    for (const auto& [ad, renkler] : PALETLER) adlar.push_back(ad);
    return adlar;
}

inline bool palet_var_mi(std::string_view ad) {
    for (const auto& [a, renkler] : PALETLER)
        if (a == ad) return true;
    return false;
}

// Adın paleti; ad bilinmiyorsa "🎨 Klasik Pastel".
inline const Palet& palet_getir(std::string_view ad) {
    for (const auto& [a, renkler] : PALETLER)
        if (a == ad) return renkler;
    return PALETLER.front().second;
}

// Sınıfın seviyesi: adın ilk "-" öncesi (yoksa bütün ad), baştaki ve sondaki
// boşluklar atılmış.
inline std::string seviye_kirpik(std::string_view sinif_adi) {
    const auto tire = sinif_adi.find('-');
    return kirp(sinif_adi.substr(0, tire));
}

// Seviye -> renk: seviyeler `siniflar`daki ilk görünüş sırasıyla paletin
// renklerini alır, palet bitince baştan (k. seviye k mod uzunluk).
inline std::map<std::string, std::string> seviye_renkleri(const std::vector<std::string>& siniflar, const Palet& palet) {
    std::map<std::string, std::string> harita;
    if (palet.empty()) return harita;
    std::size_t sayac = 0;
    for (const auto& s : siniflar) {
        std::string sv = seviye_kirpik(s);
        if (harita.count(sv)) continue;
        harita.emplace(std::move(sv), palet[sayac % palet.size()]);
        ++sayac;
    }
    return harita;
}

}  // namespace paletler
