/*
 * Checks that a worker throwing std::bad_alloc reaches the error callback as a Turkish
 * out-of-memory sentence through both kit::ice_aktarmayi_baslat and
 * arka_plan::arka_planda_calistir, while any other exception keeps its own what() text. Each case
 * waits for the error, confirms the success callback never ran, and waits until no background job
 * is still running.
 */
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/ice_aktarma.h"

#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <new>
#include <optional>
#include <stdexcept>

// İşçide ayrılamayan bellek (std::bad_alloc) kullanıcıya İngilizce
// "std::bad_alloc" olarak değil, Türkçe bir açıklamayla döner: içe aktarmanın
// hata kutusunda da, öteki arka plan işlerinde de. Başka hatalar kendi
// metinleriyle gelir.
TEST(KitIceAktarma, BellekYetmezligiTurkceSoylenir) {
    // One case per pairing of entry point and exception kind; beklenen is a substring the error
    // text must contain, not the whole message.
    struct Durum {
        const char* ad;
        bool ice_aktarma;
        bool bellek;
        const char* beklenen;
    };
    for (const Durum& d : {Durum{"içe aktarma, bellek", true, true, "Dosya okunurken bilgisayarın belleği yetmedi"},
                           Durum{"içe aktarma, başka hata", true, false, "dosya bozuk"},
                           Durum{"arka plan işi, bellek", false, true, "bilgisayarın belleği yetmedi"},
                           Durum{"arka plan işi, başka hata", false, false, "dosya bozuk"}}) {
        SCOPED_TRACE(d.ad);
        QWidget ana;
        std::optional<QString> hata;
        bool basari = false;
        // The job always throws, so only the error callback can fire; bellek only picks bad_alloc
        // over a runtime_error.
        auto is = [bellek = d.bellek]() -> int {
            if (bellek) throw std::bad_alloc();
            throw std::runtime_error("dosya bozuk");
        };
        if (d.ice_aktarma)
            kit::ice_aktarmayi_baslat<int>(
                &ana, kit::ice_aktarma_penceresi(QStringLiteral("Okunuyor...")), is, [&](int) { basari = true; },
                [&](const QString& h) { hata = h; });
        else
            arka_plan::arka_planda_calistir(
                is, &ana, [&](int) { basari = true; }, [&](const std::string& h) { hata = QString::fromStdString(h); });
        // The error reaches the callback later through the event loop, so the test polls with
        // bekle_ki instead of reading hata at once.
        ASSERT_TRUE(test::bekle_ki([&] { return hata.has_value(); }));
        EXPECT_FALSE(basari);
        EXPECT_TRUE(hata->contains(QString::fromUtf8(d.beklenen))) << hata->toStdString();
        EXPECT_FALSE(hata->contains(QStringLiteral("bad_alloc"))) << hata->toStdString();
        // Waiting for the running job count to reach zero means the next case starts with no job
        // left over from this one.
        ASSERT_TRUE(test::bekle_ki([] { return arka_plan::calisan_is_sayisi() == 0; }));
    }
}
