#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/is_kilidi.h"

#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

// Kilidin bırakıldığı yerler: arayüz iş parçacığı, işçi iş parçacığı; düğme
// önceden devre dışıysa öyle kalır; düğme arada yok olursa bir şey olmaz.
TEST(KitIsKilidi, BirakilincaDugmeEskiHalineDoner) {
    struct Durum {
        const char* ad;
        bool once_etkin;
        bool iscide_birak;
    };
    for (const Durum& d : {Durum{"arayüzde", true, false}, Durum{"işçide", true, true},
                           Durum{"önceden kapalı", false, false}}) {
        QPushButton b(QStringLiteral("Başlat"));
        b.setEnabled(d.once_etkin);
        auto kilit = kit::is_kilidi_al(&b);
        ASSERT_TRUE(kilit) << d.ad;
        EXPECT_FALSE(b.isEnabled()) << d.ad;
        EXPECT_TRUE(kit::is_suruyor(&b)) << d.ad;
        EXPECT_FALSE(kit::is_kilidi_al(&b)) << d.ad;   // ikinci iş başlamaz
        if (d.iscide_birak) {
            std::thread([k = std::move(kilit)]() mutable { k.reset(); }).join();
            EXPECT_TRUE(kit::is_suruyor(&b)) << d.ad;   // henüz olay döngüsü dönmedi
            EXPECT_TRUE(test::bekle_ki([&] { return !kit::is_suruyor(&b); })) << d.ad;
        } else {
            kilit.reset();
        }
        EXPECT_FALSE(kit::is_suruyor(&b)) << d.ad;
        EXPECT_EQ(b.isEnabled(), d.once_etkin) << d.ad;
        EXPECT_TRUE(kit::is_kilidi_al(&b)) << d.ad;
    }
    auto b = std::make_unique<QPushButton>();
    auto kilit = kit::is_kilidi_al(b.get());
    b.reset();
    kilit.reset();   // yok olmuş düğmeye dokunulmaz
    EXPECT_FALSE(kit::is_kilidi_al(nullptr));
}

// Arka plan işi başlatan bir düğmeye çift tıklama tek iş başlatır; iş
// bitince (başarıda da hatada da) düğme yeniden tıklanabilir.
TEST(KitIsKilidi, CiftTiklamaTekIsBaslatir) {
    for (const bool hata : {false, true}) {
        QPushButton b(QStringLiteral("Başlat"));
        b.resize(120, 40);
        b.show();
        std::atomic<bool> birak{false};
        int baslayan = 0, biten = 0;
        QObject::connect(&b, &QPushButton::clicked, &b, [&] {
            auto kilit = kit::is_kilidi_al(&b);
            if (!kilit) return;
            ++baslayan;
            arka_plan::arka_planda_calistir(
                [&birak, hata] {
                    while (!birak) std::this_thread::yield();
                    if (hata) throw std::runtime_error("olmadı");
                    return 1;
                },
                &b, [&biten, kilit](int) { ++biten; }, [&biten, kilit](const std::string&) { ++biten; });
        });
        QTest::mouseDClick(&b, Qt::LeftButton);
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_EQ(baslayan, 1);
        EXPECT_FALSE(b.isEnabled());
        birak = true;
        ASSERT_TRUE(test::bekle_ki([&] { return biten == 1 && b.isEnabled(); })) << hata;
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_EQ(baslayan, 2) << hata;
        ASSERT_TRUE(test::bekle_ki([&] { return biten == 2 && b.isEnabled(); })) << hata;
    }
}
