/*
 * Checks SalonPlan through its grid and toplam_kapasite. The default plan has 7 rows of 3 cells,
 * and only row 6 is BOS. sirayi_guncelle changes one cell at a time: it ignores coordinates
 * outside the grid, and it keeps unknown states but counts them as zero seats.
 */
#include "modeller/sinif_modelleri.h"

#include <gtest/gtest.h>

TEST(SalonPlan, VarsayilanIzgaraVeKapasite) {
    SalonPlan p(std::nullopt, "9-A");
    ASSERT_EQ(p.grid.size(), 7u);
    for (int r = 0; r < 7; ++r) {
        ASSERT_EQ(p.grid[r].size(), 3u);
        for (const auto& s : p.grid[r]) EXPECT_EQ(s.durum, r == 6 ? "BOS" : "CIFTLI");
    }
    // 36 comes from 6 CIFTLI rows × 3 cells × 2 seats. Each TEKLI then drops one seat (33), and
    // BOS drops that cell's last seat (32). SAG_TEKLI counts the same as TEKLI, so the total stays
    // at 32.
    EXPECT_EQ(p.toplam_kapasite(), 36);
    for (int c = 0; c < 3; ++c) p.sirayi_guncelle(0, c, "TEKLI");
    EXPECT_EQ(p.toplam_kapasite(), 33);
    p.sirayi_guncelle(0, 1, "BOS");
    EXPECT_EQ(p.toplam_kapasite(), 32);
    p.sirayi_guncelle(0, 2, "SAG_TEKLI");
    EXPECT_EQ(p.toplam_kapasite(), 32);
}

TEST(SalonPlan, IzgaraDisiGuncellemeYokSayilir) {
    SalonPlan p;
    for (auto [r, c] : {std::pair{7, 0}, {-1, 0}, {0, -1}, {0, 3}}) p.sirayi_guncelle(r, c, "TEKLI");
    EXPECT_EQ(p.toplam_kapasite(), 36);
}

TEST(SalonPlan, BilinmeyenDurumSifirSayilirAmaKalir) {
    SalonPlan p;
    p.sirayi_guncelle(2, 2, "ESKI_DURUM");
    EXPECT_EQ(p.grid[2][2].durum, "ESKI_DURUM");
    EXPECT_EQ(p.toplam_kapasite(), 34);
}

TEST(SalonPlan, SatirSayisinaGoreBosSatir) {
    // With 8 rows, the BOS row is still index 6 and not the last row. The 5-row plan gives 5 × 3 ×
    // 2 = 30, so it has no empty row at all.
    SalonPlan sekiz(std::nullopt, "X", 8, 3);
    EXPECT_EQ(sekiz.grid[6][0].durum, "BOS");
    EXPECT_EQ(sekiz.grid[7][0].durum, "CIFTLI");
    SalonPlan bes(std::nullopt, "Y", 5, 3);
    EXPECT_EQ(bes.toplam_kapasite(), 30);
}
