// HTTPS hazırlığı: kurulmadan hiçbir şey yapmaz; kurulunca ilk çağrıda bir
// kez çalışır, o sürerken gelen çağrılar bitmesini bekler (hiçbiri hazırlık
// bitmeden dönmez); sonradan kurulan başka bir hazırlık çalışmaz.
#include "platform/windows_uyum/windows_uyum.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(HttpsHazirligi, IlkCagridaBirKezCalisirAyniAndakilerBekler) {
    windows_uyum::https_hazirligini_yap();
    EXPECT_FALSE(windows_uyum::https_hazirligi_yapildi()) << "kurulmamış hazırlık yapılmış sayılmamalı";

    constexpr int CAGIRAN = 8;
    std::atomic<int> calisma{0}, baslayan{0};
    std::atomic<bool> bitti{false};
    windows_uyum::https_hazirligi_kur([&] {
        ++calisma;
        // Öteki çağıranların hepsi yola çıkana kadar sürer (hazırlık uzun sürerken gelen istekler).
        while (baslayan.load() < CAGIRAN) std::this_thread::yield();
        bitti = true;
    });
    std::atomic<int> erken_donen{0};
    std::vector<std::thread> ipler;
    for (int i = 0; i < CAGIRAN; ++i)
        ipler.emplace_back([&] {
            ++baslayan;
            windows_uyum::https_hazirligini_yap();
            if (!bitti) ++erken_donen;
        });
    for (auto& t : ipler) t.join();
    EXPECT_EQ(calisma.load(), 1);
    EXPECT_EQ(erken_donen.load(), 0) << "hazırlık bitmeden dönen istek eski güven listesiyle bağlanır";
    EXPECT_TRUE(windows_uyum::https_hazirligi_yapildi());

    bool ikinci = false;
    windows_uyum::https_hazirligi_kur([&] { ikinci = true; });
    windows_uyum::https_hazirligini_yap();
    EXPECT_FALSE(ikinci);
    EXPECT_EQ(calisma.load(), 1);
}
