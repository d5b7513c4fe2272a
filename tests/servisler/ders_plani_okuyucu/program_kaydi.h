// Ders programı okuyucularının testleri için: okunan programın veritabanındaki
// kaydı beklenenle aynı mı (gtest beklentileri).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace program_fiksturu {

// Rapor (ilk satırı `rapor_basligi`), dersler, sınıf-ders bağları, öğretmenler
// (müdür dahil), öğretmen programı ve müdür unvanı denetlenir.
// `satirlar`: sorgunun her satırı, sütunları "|" ile birleşik.
struct BeklenenProgram {
    // Sets are compared as their sorted contents, so the row source must return its rows sorted.
    std::set<std::string> siniflar, dersler, bag, ogretmenler;
    std::vector<std::string> program;   // "öğretmen|GÜN|saat|sınıf"
    // Empty means no principal is expected.
    std::string mudur;
};

// The report's teacher count uses ogretmenler alone, while the teacher table is compared against
// the same set with the principal added.
inline void kaydi_denetle(const BeklenenProgram& b, const std::string& rapor_basligi, const std::string& rapor,
                   const std::function<std::vector<std::string>(const std::string&)>& satirlar) {
    auto liste = [](const std::set<std::string>& k) { return std::vector<std::string>(k.begin(), k.end()); };
    std::set<std::string> tum_ogretmenler = b.ogretmenler;
    if (!b.mudur.empty()) tum_ogretmenler.insert(b.mudur);
    std::vector<std::string> program = b.program;
    // Sorted so it lines up with the sorted rows. Duplicates are kept, so each repeated program
    // row must appear in the table that many times.
    std::sort(program.begin(), program.end());
    EXPECT_EQ(rapor, rapor_basligi + "\n\nEski programlar temizlendi ve " + std::to_string(b.siniflar.size()) +
                         " sınıfın programı sisteme işlendi.\n• İşlenen Ders: " + std::to_string(b.dersler.size()) +
                         "\n• İşlenen Öğretmen: " + std::to_string(b.ogretmenler.size()) + "\n" +
                         (b.mudur.empty() ? "" : "• Tespit Edilen Okul Müdürü: " + b.mudur + "\n"));
    EXPECT_EQ(satirlar("SELECT ders_adi FROM dersler"), liste(b.dersler));
    EXPECT_EQ(satirlar("SELECT s.sinif_adi, d.ders_adi FROM sinif_dersleri sd JOIN siniflar s ON s.id = sd.sinif_id "
                       "JOIN dersler d ON d.id = sd.ders_id"),
              liste(b.bag));
    EXPECT_EQ(satirlar("SELECT adi_soyadi FROM ogretmenler"), liste(tum_ogretmenler));
    EXPECT_EQ(satirlar("SELECT o.adi_soyadi, p.gun, p.ders_saati, p.sinif_adi FROM ogretmen_program p "
                       "JOIN ogretmenler o ON o.id = p.ogretmen_id"),
              program);
    // The principal title check runs only when a principal is expected.
    if (!b.mudur.empty()) {
        EXPECT_EQ(satirlar("SELECT adi_soyadi FROM ogretmenler WHERE unvan = 'Okul Müdürü'"),
                  std::vector<std::string>{b.mudur});
    }
}

}  // namespace program_fiksturu
