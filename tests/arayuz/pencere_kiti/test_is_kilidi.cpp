#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/is_kilidi.h"

#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QStyleHints>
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
        EXPECT_FALSE(b.isEnabled()) << d.ad;   // kuyruktaki tıklamalar yok sayılsın
        if (d.once_etkin) EXPECT_TRUE(test::bekle_ki([&] { return b.isEnabled(); })) << d.ad;
        else EXPECT_TRUE(test::zamanlayicilar_calissin(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
        EXPECT_EQ(b.isEnabled(), d.once_etkin) << d.ad;
        // Düğme kapalıyken yeni iş alınabilir; bırakılınca eski etkinliğine döner.
        auto yeni = kit::is_kilidi_al(&b);
        EXPECT_TRUE(yeni) << d.ad;
        yeni.reset();
        if (d.once_etkin) EXPECT_TRUE(test::bekle_ki([&] { return b.isEnabled(); })) << d.ad;
    }
    auto b = std::make_unique<QPushButton>();
    auto kilit = kit::is_kilidi_al(b.get());
    b.reset();
    kilit.reset();   // yok olmuş düğmeye dokunulmaz
    EXPECT_FALSE(kit::is_kilidi_al(nullptr));
}

// Bir iş başlatan düğmeye çift tıklama tek iş başlatır; iş bitince (başarıda
// da hatada da) düğme yeniden tıklanabilir. İş arka planda da sürebilir,
// arayüz iş parçacığında da (o sırada gelen tıklamalar iş bitince teslim
// edilir: testte çift tıklamanın ikinci yarısı gibi).
TEST(KitIsKilidi, CiftTiklamaTekIsBaslatir) {
    struct Durum {
        bool arka_planda;
        bool hata;
    };
    for (const Durum d : {Durum{true, false}, Durum{true, true}, Durum{false, false}}) {
        QPushButton b(QStringLiteral("Başlat"));
        b.resize(120, 40);
        b.show();
        std::atomic<bool> birak{false};
        int baslayan = 0, biten = 0;
        QObject::connect(&b, &QPushButton::clicked, &b, [&] {
            auto kilit = kit::is_kilidi_al(&b);
            if (!kilit) return;
            ++baslayan;
            if (!d.arka_planda) {
                ++biten;
                return;
            }
            arka_plan::arka_planda_calistir(
                [&birak, h = d.hata] {
                    while (!birak) std::this_thread::yield();
                    if (h) throw std::runtime_error("olmadı");
                    return 1;
                },
                &b,
                [&biten, kilit](int) {
                    kilit->birak();
                    ++biten;
                },
                [&biten, kilit](const std::string&) {
                    kilit->birak();
                    ++biten;
                });
        });
        // Çift tıklama: art arda iki tıklama; sonra bir tıklama daha.
        QTest::mouseClick(&b, Qt::LeftButton);
        QTest::mouseClick(&b, Qt::LeftButton);
        b.click();
        EXPECT_EQ(baslayan, 1) << d.arka_planda;
        EXPECT_FALSE(b.isEnabled());
        birak = true;
        ASSERT_TRUE(test::bekle_ki([&] { return biten == 1 && b.isEnabled(); })) << d.arka_planda << d.hata;
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_EQ(baslayan, 2) << d.arka_planda << d.hata;
        ASSERT_TRUE(test::bekle_ki([&] { return biten == 2 && b.isEnabled(); })) << d.arka_planda << d.hata;
    }
}
