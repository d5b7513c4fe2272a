// Veritabanıyla çalışan testlerin ortak hazırlığı: (test::GeciciEv ile açılmış)
// taze ev klasöründe arşiv klasörlerini ve boş veritabanını kurar. Kurulumun
// konsola yazdığı başarı satırı yutulur. Yanında tek değerlik iki sorgu
// kısayolu vardır. kayit_merkezi'ne bağlanan testler içindir.
#pragma once

#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

inline void veritabani_kur() {
    kayit_merkezi_yukle();
    testing::internal::CaptureStdout();
    veritabanini_hazirla();
    testing::internal::GetCapturedStdout();
}

// Sorgunun ilk satırının ilk sütunu, tamsayı olarak (satır yoksa test çöker: beklenen bir sayımdır).
inline long long sayi(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
    vt::Baglanti db;
    return db.tek_deger(sql, d)->tam();
}

// Sorgunun ilk satırının ilk sütunu, metin olarak; satır yoksa "<yok>".
inline std::string metin(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
    vt::Baglanti db;
    auto v = db.tek_deger(sql, d);
    return v ? v->metin() : std::string("<yok>");
}

}  // namespace test
