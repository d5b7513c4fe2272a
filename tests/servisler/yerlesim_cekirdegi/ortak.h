// Dağıtım motoru testlerinin küçük kurucuları.
#pragma once

#include "servisler/yerlesim_cekirdegi/yerlesim_cekirdegi.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace yt {

// Builds a test student: `no` is 1000 plus the id and `ad` is derived from the id, so id 7 gives
// no "1007" and ad "Öğrenci 7". Passing std::nullopt for `cinsiyet` leaves the gender empty.
inline SinavOgrencisi ogr(long long id, std::string sinif, std::string ders,
                          std::optional<std::string> cinsiyet = "Erkek",
                          std::string ozel = "Normal") {
    SinavOgrencisi o;
    o.id = id;
    o.no = std::to_string(1000 + id);
    o.ad = "Öğrenci " + std::to_string(id);
    o.cinsiyet = std::move(cinsiyet);
    o.sinif = std::move(sinif);
    o.ozel_durum = std::move(ozel);
    o.ders = std::move(ders);
    return o;
}

// satir x 3 çift kişilik sıralı salon, satır satır.
inline SalonKaydi tam_salon(std::string ad, int satir = 7) {
    // With the default of 7 rows this gives 21 "CIFTLI" rows. Test OgrenciYok expects 54 seats for
    // 7 plus 2 rows, which means two seats per row.
    SalonKaydi s{std::move(ad), {}};
    for (int r = 0; r < satir; ++r)
        for (int c = 0; c < 3; ++c) s.siralar.push_back({r, c, "CIFTLI"});
    return s;
}

inline DagitimKriterleri kriter(KriterDegeri ayri = {}, KriterDegeri karisik = {}) {
    return DagitimKriterleri{std::move(ayri), std::move(karisik)};
}

// Sabit tohumlu motor; konsol satırları `konsol` akışına.
struct Motor {
    std::ostringstream konsol;
    YerlesimCekirdegi m;
    // A fixed seed for TohumluRastgele makes two Motor objects built with the same inputs produce
    // the same run.
    Motor(std::vector<SinavOgrencisi> o, std::vector<SalonKaydi> s, DagitimKriterleri k = {},
          std::uint64_t tohum = 1)
        : m(std::move(o), std::move(s), std::move(k), std::make_unique<TohumluRastgele>(tohum)) {
        // `konsol` is declared before `m`, so the stream already exists when its address is handed
        // to the engine here.
        m.konsol = &konsol;
    }
};

// Koltuğun satranç kovası (x, y tek/çift).
inline int kova(const KoltukKaydi& k) {
    // Assigns the chessboard bucket: odd y with even x is 0, odd y with odd x is 1, even y with
    // odd x is 2, and even y with even x is 3. For example, (2,1) is bucket 0 and (2,2) is bucket
    // 3.
    const bool xc = k.x % 2 == 0, yc = k.y % 2 == 0;
    if (!yc) return xc ? 0 : 1;
    return xc ? 3 : 2;
}

}  // namespace yt
