// PDF hedeflerinin ortak denetimi: tablo_cikar'ın verdiği tablonun biçimi.
#pragma once

#include "platform/pdf_okuma/pdf_okuma.h"

#include <cstddef>

namespace fuzz_ortak {

// Her satır aynı genişlikte; kutular metinlerle aynı yerde; her hücre kutusu
// tablonun dış sınırının içinde; en az iki hücre (tek hücreli kutu tablo değil).
inline void tabloyu_denetle(const pdf_okuma::Tablo& t) {
    if (t.satirlar.empty() || t.satirlar.size() != t.hucre_kutulari.size()) __builtin_trap();
    const size_t genislik = t.satirlar[0].size();
    if (genislik == 0) __builtin_trap();
    size_t hucre = 0;
    for (size_t r = 0; r < t.satirlar.size(); ++r) {
        if (t.satirlar[r].size() != genislik || t.hucre_kutulari[r].size() != genislik) __builtin_trap();
        for (size_t c = 0; c < genislik; ++c) {
            const auto& kutu = t.hucre_kutulari[r][c];
            if (t.satirlar[r][c].has_value() != kutu.has_value()) __builtin_trap();
            if (!kutu) continue;
            ++hucre;
            if (kutu->x0 < t.kutu.x0 || kutu->x1 > t.kutu.x1 || kutu->ust < t.kutu.ust || kutu->alt > t.kutu.alt)
                __builtin_trap();
        }
    }
    if (hucre < 2) __builtin_trap();
}

}  // namespace fuzz_ortak
