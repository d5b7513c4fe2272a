// Benchmark'ların ortak girdisi: testlerin PDF üreticisiyle yazılmış sınıf
// listeleri, sürece ait geçici bir klasörde (bir kez yazılır). Klasör
// liste_klasorunu_sil ile silinir.
#pragma once

#include "platform/pdf_okuma/pdf_fikstur.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench_ortak {

inline std::filesystem::path liste_klasoru() {
    static const std::filesystem::path k = [] {
        auto p = std::filesystem::temp_directory_path() / ("bench_liste_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return k;
}

// `sayfa` sayfalık, sayfa başına 35 öğrencili sınıf listesi.
inline const std::string& liste_dosyasi(int sayfa) {
    static std::map<int, std::string> yollar;
    auto b = yollar.find(sayfa);
    if (b != yollar.end()) return b->second;
    const std::string yol = (liste_klasoru() / ("liste_" + std::to_string(sayfa) + ".pdf")).string();
    fikstur::sinif_listesi_yaz(yol, sayfa, 35);
    return yollar.emplace(sayfa, yol).first->second;
}

inline void liste_klasorunu_sil() {
    std::error_code ec;
    std::filesystem::remove_all(liste_klasoru(), ec);
}

}  // namespace bench_ortak
