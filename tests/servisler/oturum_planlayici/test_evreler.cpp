// Sıkıştırma, domino, dengeleme, rastgele takas, kısaltma ve oturum sırası.
#include <gtest/gtest.h>

#include "test_kurulum.h"

using namespace planlayici_test;

namespace {

using V = std::vector<int>;

TEST(PlanlayiciEvre, SikistirmaSonOturumuBosaltir) {
    Ayar a;
    a.gunde_2 = false;
    auto o = ortam({{{"9-A"}, "Fizik", 2}, {{"9-B"}, "Kimya", 2}}, a);
    o->gunler(3);
    o->koy(0, {0});
    o->koy(4, {1});
    EXPECT_EQ(o->d.aktif_slot_sayisi(), 2);
    o->d.sikistir();
    EXPECT_EQ(o->olaylar(0), (V{0, 1}));
    EXPECT_TRUE(o->olaylar(4).empty());
    EXPECT_EQ(o->d.aktif_slot_sayisi(), 1);
}

TEST(PlanlayiciEvre, DominoBirMakroyuUcuncuOturumaIter) {
    // m (60) hiçbir oturuma doğrudan sığmaz; T'den b (50) çıkınca sığar ve b X'e gider.
    Ayar a;
    a.gunde_2 = false;
    a.ayni_seviye = 0;
    a.kapasite = 100;
    a.mevcut = {{"9-B", 50}, {"9-C", 40}, {"9-D", 45}, {"9-E", 60}};
    auto o = ortam({{{"9-B"}, "Fizik", 2}, {{"9-C"}, "Kimya", 2}, {{"9-D"}, "Biyoloji", 2}, {{"9-E"}, "Coğrafya", 2}}, a);
    o->gunler(3);
    o->koy(0, {0, 1});   // T
    o->koy(2, {2});      // X
    o->koy(4, {3});      // m'nin oturumu
    o->d.agresif_sikistir();
    EXPECT_EQ(o->olaylar(0), (V{1, 3}));
    EXPECT_EQ(o->olaylar(2), (V{2, 0}));
    EXPECT_TRUE(o->olaylar(4).empty());
}

TEST(PlanlayiciEvre, GeriAlinanDenemeGruplariSonaTasir) {
    // Sıkıştırma hiçbir yere taşıyamadığı makroyu geri koyar: grupları listenin
    // sonuna geçer. [Tarih, Kimya, Dinler Tarihi] -> TARIH makrosu sona -> Kimya sona.
    Ayar a;
    a.gunde_2 = false;
    a.kapasite = 10;
    auto o = ortam({{{"9-A"}, "Fizik", 2}, {{"9-B"}, "Tarih", 2}, {{"9-C"}, "Kimya", 2}, {{"9-D"}, "Dinler Tarihi", 2}}, a);
    o->gunler(2);
    o->koy(0, {0});
    o->koy(2, {1, 2, 3});
    o->d.sikistir();
    EXPECT_EQ(o->olaylar(2), (V{1, 3, 2}));
    EXPECT_EQ(o->olaylar(0), (V{0}));
}

TEST(PlanlayiciEvre, DengelemeBagisciBasinaTurdaBirMakro) {
    Ayar a;
    a.gunde_2 = false;
    a.ayni_seviye = 0;
    a.mevcut = {{"9-A", 100}, {"9-B", 100}, {"9-C", 100}, {"9-D", 10}, {"9-E", 50}};
    auto o = ortam({{{"9-A"}, "Fizik", 2},
                    {{"9-B"}, "Kimya", 2},
                    {{"9-C"}, "Biyoloji", 2},
                    {{"9-D"}, "Müzik", 2},
                    {{"9-E"}, "Coğrafya", 2}},
                   a);
    o->gunler(2);
    o->koy(0, {0, 1, 2, 3});
    o->koy(2, {4});
    o->d.dengele();
    // En küçük makro (10) ortalamanın altındaki oturuma geçer; bağışçıda 3 grup kalınca durur.
    EXPECT_EQ(o->olaylar(0), (V{0, 1, 2}));
    EXPECT_EQ(o->olaylar(2), (V{4, 3}));
}

TEST(PlanlayiciEvre, DengelemeEsitFarktaTasimaz) {
    // 0 öğrencili makro taşınırsa fark değişmez: taşınmaz.
    Ayar a;
    a.gunde_2 = false;
    a.ayni_seviye = 0;
    a.mevcut = {{"9-A", 50}, {"9-B", 50}, {"9-C", 50}, {"9-D", 0}, {"9-E", 10}};
    auto o = ortam({{{"9-A"}, "Fizik", 2},
                    {{"9-B"}, "Kimya", 2},
                    {{"9-C"}, "Biyoloji", 2},
                    {{"9-D"}, "Müzik", 2},
                    {{"9-E"}, "Coğrafya", 2}},
                   a);
    o->gunler(2);
    o->koy(0, {3, 0, 1, 2});
    o->koy(2, {4});
    o->d.dengele();
    // 9-D (0) denenip geri konur (sona geçer), sonra 9-A (50) taşınır: |100-60| < |150-10|.
    EXPECT_EQ(o->olaylar(0), (V{1, 2, 3}));
    EXPECT_EQ(o->olaylar(2), (V{4, 0}));
}

TEST(PlanlayiciEvre, RastgeleTakasBetikliCekilis) {
    struct Durum {
        int rand_match_target;
        int beklenen_oturum;
    };
    // Tek oturum, üç gün; gün 0'ın 1. oturumu dolu. Geçerli ortaklar: 2 ve 4.
    const Durum durumlar[] = {{1, 2}, {2, 4}, {6, 4}};
    for (const auto& d : durumlar) {
        Ayar a;
        a.gunde_2 = false;
        a.betik = {1, 1, d.rand_match_target};
        auto o = ortam({{{"9-A"}, "Fizik", 2}}, a);
        o->gunler(3);
        o->koy(0, {0});
        o->d.rastgele_takas();
        EXPECT_EQ(o->olaylar(d.beklenen_oturum), (V{0})) << d.rand_match_target;
        EXPECT_TRUE(o->olaylar(0).empty());
        EXPECT_EQ(o->u.istekler, (std::vector<std::pair<int, int>>{{1, 1000}, {1, 6}, {1, 6}}));
    }
}

TEST(PlanlayiciEvre, RastgeleTakasBosHedefteBirDenemeHarcar) {
    Ayar a;
    a.gunde_2 = false;
    a.betik = {2, 2, 1, 1};   // iki deneme: önce boş hedef (2), sonra dolu (1) ve ilk ortak
    auto o = ortam({{{"9-A"}, "Fizik", 2}}, a);
    o->gunler(2);
    o->koy(0, {0});
    o->d.rastgele_takas();
    EXPECT_EQ(o->u.istekler, (std::vector<std::pair<int, int>>{{1, 1000}, {1, 4}, {1, 4}, {1, 4}}));
    EXPECT_EQ(o->olaylar(2), (V{0}));
}

TEST(PlanlayiciEvre, KisaltmaOturumuOncekiGuneTasir) {
    auto o = ortam({{{"9-A"}, "Fizik", 2}, {{"9-B"}, "Kimya", 2}});
    o->gunler(3);
    o->koy(0, {0});
    o->koy(4, {1});
    o->d.kisalt();
    EXPECT_EQ(o->olaylar(1), (V{1}));
    EXPECT_TRUE(o->olaylar(4).empty());
}

TEST(PlanlayiciEvre, KisaltmaZorSinaviKendiKomsusunaTasimaz) {
    for (bool zorla : {false, true}) {
        Ayar a;
        a.zorla = zorla;
        auto o = ortam({{{"9-B"}, "Müzik", 1}, {{"9-A"}, "Fizik", 3}}, a);
        o->gunler(2);
        o->koy(1, {0});   // gün 0'ın yalnız 2. oturumu dolu
        o->koy(2, {1});   // gün 1'in 1. oturumunda zor sınav
        o->d.kisalt();
        if (zorla) {
            EXPECT_EQ(o->olaylar(0), (V{1}));
            EXPECT_TRUE(o->olaylar(2).empty());
        } else {
            // Yerindeki zor sınav, aynı sınıfın komşu gündeki zor sınavı sayılır.
            EXPECT_TRUE(o->olaylar(0).empty());
            EXPECT_EQ(o->olaylar(2), (V{1}));
        }
    }
}

TEST(PlanlayiciEvre, KisaltmaOgrencisizOturumaEkler) {
    // Korunan davranış: öğrencisi olmayan sınıfların oturumu boş sayılır ve
    // başka oturumun grupları onun gruplarının arkasına eklenir.
    Ayar a;
    a.mevcut = {{"9-Z", 0}};
    auto o = ortam({{{"9-Z"}, "Fizik", 2}, {{"9-A"}, "Kimya", 2}}, a);
    o->gunler(2);
    o->koy(0, {0});
    o->koy(2, {1});
    o->d.kisalt();
    EXPECT_EQ(o->olaylar(0), (V{0, 1}));
    EXPECT_TRUE(o->olaylar(2).empty());

    // Ama oradaki gruplar da sayılır: aynı sınıfa aynı oturumda ikinci sınav,
    // farklı ders kipinde aynı kökten ikinci ders eklenmez. Zor sınav yalnız
    // 1. oturuma gidebildiği ve cuma ile pazartesi komşu olmadığı için taşınacak
    // tek yer gün 0'ın 1. oturumudur.
    struct Durum {
        const char* ad;
        std::vector<G> gruplar;   // 0: öğrencisiz oturumdaki, 1: sonraki günün oturumundaki
        int ayni_seviye;
    };
    const Durum durumlar[] = {
        {"ortak öğrencisiz sınıf", {{{"9-Z"}, "Fizik", 2}, {{"9-A", "9-Z"}, "Kimya", 3}}, 1},
        {"aynı kök", {{{"9-Z"}, "Tarih", 2}, {{"9-A"}, "Dinler Tarihi", 3}}, 0},
    };
    for (const auto& d : durumlar) {
        Ayar b = a;
        b.baslangic = year{2026} / March / 6;   // cuma
        b.ayni_seviye = d.ayni_seviye;
        auto p = ortam(d.gruplar, b);
        p->gunler(2);
        p->koy(0, {0});
        p->koy(2, {1});
        p->d.kisalt();
        EXPECT_EQ(p->olaylar(0), (V{0})) << d.ad;
        EXPECT_EQ(p->olaylar(2), (V{1})) << d.ad;
    }
}

TEST(PlanlayiciEvre, OturumSirasi) {
    struct Durum {
        const char* ad;
        std::vector<int> slot1, slot2;   // zorluklar
        std::vector<int> beklenen1, beklenen2;
    };
    const Durum durumlar[] = {
        {"zor oturum öne", {1, 1}, {2}, {2}, {1, 1}},
        {"eşit ortalama yerinde", {2}, {1, 3}, {2}, {1, 3}},
        {"yalnız 2. oturum öne", {}, {1}, {1}, {}},
        {"yalnız 1. oturum yerinde", {3}, {}, {3}, {}},
        // Korunan davranış: ortalaması yüksek oturum öne alınınca zor sınav 2. oturuma düşebilir.
        {"zor sınav 2. oturuma düşebilir", {3, 1, 1}, {2, 2}, {2, 2}, {3, 1, 1}},
    };
    auto zorluklar = [](const std::vector<SinavGrubu>& l) {
        std::vector<int> z;
        for (const auto& g : l) z.push_back(g.zorluk);
        return z;
    };
    auto grup = [](int z) {
        SinavGrubu g;
        g.zorluk = z;
        return g;
    };
    for (bool gunde_2 : {true, false}) {
        for (const auto& d : durumlar) {
            Ayar a;
            a.gunde_2 = gunde_2;
            auto o = ortam({}, a);
            SinavGunu& gun = o->d.get_or_create_day(0);
            for (int z : d.slot1) gun.slot1.push_back(grup(z));
            for (int z : d.slot2) gun.slot2.push_back(grup(z));
            o->d.oturum_sirala();
            if (gunde_2) {
                EXPECT_EQ(zorluklar(gun.slot1), d.beklenen1) << d.ad;
                EXPECT_EQ(zorluklar(gun.slot2), d.beklenen2) << d.ad;
            } else {
                EXPECT_EQ(zorluklar(gun.slot1), d.slot1) << d.ad << " (tek oturumda sıralama yok)";
            }
        }
    }
}

TEST(PlanlayiciEvre, GunleriYazmaBosGunleriTutar) {
    // Gün 1 hiçbir şey almaz ama listede kalır.
    Ayar a;
    a.gunde_2 = false;
    auto o = ortam({{{"9-A"}, "Fizik", 2}, {{"9-A"}, "Kimya", 2}}, a);
    o->gunler(3);
    o->koy(0, {0});
    o->koy(4, {1});
    o->d.gunleri_yaz();
    ASSERT_EQ(o->d.gecerli_gunler.size(), 3u);
    EXPECT_EQ(o->d.gecerli_gunler[0].slot1.size(), 1u);
    EXPECT_TRUE(o->d.gecerli_gunler[1].slot1.empty() && o->d.gecerli_gunler[1].slot2.empty());
    EXPECT_EQ(o->d.gecerli_gunler[2].slot1.front().ders.ad, "Kimya");
}

}  // namespace
