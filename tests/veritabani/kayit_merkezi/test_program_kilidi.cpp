// Tek kopya kilidi: ikinci kopya reddedilir, kapanmakta olan kopya
// beklenir, çöken sürecin kilidi kalmaz.
#include "servisler/guvenlik/alt_surec.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/program_kilidi.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>

using namespace std::chrono_literals;
using tek_kopya::ProgramKilidi;

namespace {

struct ProgramKilidiTesti : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override { kayit_merkezi_yukle(); }
};

}  // namespace

TEST_F(ProgramKilidiTesti, CalisanKopyaVarkenIkincisiHemenReddedilirKapanirkenBekler) {
    auto ilk = ProgramKilidi::al(0ms);
    ASSERT_TRUE(ilk);
    EXPECT_TRUE(test::dosya_oku(tek_kopya::kilit_dosyasi()).starts_with("calisiyor\n"));

    // Çalışan bir kopya: uzun bekleme verilse de beklenmez.
    bool bekledi = false;
    EXPECT_FALSE(ProgramKilidi::al(600s, [&] { bekledi = true; }));
    EXPECT_FALSE(bekledi);

    // Kapanan kopya: yeni açılış kilidin bırakılmasını bekler ve alır.
    ilk->kapaniyor();
    EXPECT_TRUE(test::dosya_oku(tek_kopya::kilit_dosyasi()).starts_with("kapaniyor\n"));
    std::promise<void> bekliyor;
    auto ikinci = std::async(std::launch::async, [&] { return ProgramKilidi::al(600s, [&] { bekliyor.set_value(); }); });
    // Emniyet yalnız takılmaya karşı: bekleme olayda (beklemeye başladı, kilidi aldı) biter.
    const std::chrono::milliseconds emniyet(test::BEKLEME_SINIRI_MS);
    const bool beklemeye_basladi = bekliyor.get_future().wait_for(emniyet) == std::future_status::ready;
    ilk.reset();   // başlamadıysa da bırakılır: ikinci kopya kilidi hemen alır, test asılı kalmaz
    ASSERT_TRUE(beklemeye_basladi) << "yeni açılış kapanan kopyayı beklemedi";
    ASSERT_EQ(ikinci.wait_for(emniyet), std::future_status::ready);
    auto alinan = ikinci.get();
    EXPECT_TRUE(alinan);

    // Kapanan kopya bekleme süresi içinde bırakmazsa vazgeçilir.
    alinan->kapaniyor();
    EXPECT_FALSE(ProgramKilidi::al(0ms));
    alinan.reset();
    EXPECT_TRUE(ProgramKilidi::al(0ms));
}

TEST_F(ProgramKilidiTesti, CokenSurecinKilidiKalmaz) {
    for (bool kapanirken : {false, true}) {
        SCOPED_TRACE(kapanirken ? "kapanırken çöktü" : "çalışırken çöktü");
        const int kod = test::alt_surecte({}, [kapanirken] {
            auto k = ProgramKilidi::al(0ms);
            if (!k) return 1;
            if (kapanirken) k->kapaniyor();
            ::raise(SIGKILL);
            return 2;
        });
        ASSERT_EQ(kod, 128 + SIGKILL);
        EXPECT_TRUE(ProgramKilidi::al(0ms)) << "çöken sürecin kilidi çekirdekçe bırakılmalı";
    }
}
