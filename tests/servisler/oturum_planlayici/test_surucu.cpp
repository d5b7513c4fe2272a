// Deneme döngüsü, başarısızlık raporu, giriş noktası ve kural denetçisi.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "kural_denetcisi.h"
#include "ornek_girdiler.h"
#include "test_kurulum.h"

using namespace planlayici_test;

namespace {

// Sets zorluk on both the group and its lesson, so the two stay equal, as engine output is
// expected to keep them.
SinavGrubu grup(std::vector<std::string> siniflar, std::string ad, int zorluk, int ogrenci) {
    SinavGrubu g;
    g.siniflar = std::move(siniflar);
    g.ders.ad = std::move(ad);
    g.ders.zorluk = zorluk;
    g.zorluk = zorluk;
    g.ogrenci_sayisi = ogrenci;
    return g;
}

// Betikli deneme: her deneme için (slot sayısı, başarısız mı).
struct BetikliDeneme {
    // Indexed by trial index, so it needs an entry for every index the search may request. These
    // tests size it to 50.
    std::vector<std::pair<int, bool>> adimlar;
    // Records each index passed in, so a test can check how many trials ran and in what order.
    std::vector<int> cagrilar;
    DenemeSonucu operator()(int idx) {
        cagrilar.push_back(idx);
        const auto [slot, basarisiz] = adimlar[static_cast<std::size_t>(idx)];
        DenemeSonucu s;
        s.aktif_slot_sayisi = slot;
        SinavGunu gun;
        // Each trial's single day holds a group named after its index, so ilk_ders can tell which
        // trial was chosen.
        gun.slot1.push_back(grup({"9-A"}, "deneme " + std::to_string(idx), 2, 1));
        s.gecerli_gunler.push_back(gun);
        // A failing trial also reports one leftover group named "kalan <idx>", which shows whose
        // leftovers the search kept.
        if (basarisiz) s.failed.push_back({grup({"9-A"}, "kalan " + std::to_string(idx), 3, 1)});
        return s;
    }
};

// Assumes best_gunler is set and its first day's first session is non-empty. It is only used where
// some trial succeeded.
std::string ilk_ders(const AramaSonucu& r) { return r.best_gunler->front().slot1.front().ders.ad; }

TEST(PlanlayiciArama, AltSiniraUlasincaDurur) {
    BetikliDeneme d;
    // The lower bound passed is 3. Trial 0 gives 5 and trial 1 gives 3, which equals the bound, so
    // the search is expected to stop after exactly two calls and keep trial 1.
    d.adimlar.assign(50, {3, false});
    d.adimlar[0] = {5, false};
    d.adimlar[1] = {3, false};
    const auto r = en_iyi_takvimi_ara(3, std::ref(d));
    EXPECT_EQ(r.calisan_deneme, 2);
    EXPECT_EQ(d.cagrilar, (std::vector<int>{0, 1}));
    EXPECT_EQ(ilk_ders(r), "deneme 1");
    EXPECT_EQ(r.best_slot_sayisi, 3);
}

TEST(PlanlayiciArama, EsitSayidaOncekiKalir) {
    BetikliDeneme d;
    // The bound 2 is never reached, so all 50 trials run. Trials 3 and 7 tie at 6 and the earlier
    // index 3 must be kept; trial 8 with 7 does not replace it.
    d.adimlar.assign(50, {9, false});
    d.adimlar[3] = {6, false};
    d.adimlar[7] = {6, false};
    d.adimlar[8] = {7, false};
    const auto r = en_iyi_takvimi_ara(2, std::ref(d));
    EXPECT_EQ(r.calisan_deneme, 50);
    EXPECT_EQ(r.best_deneme_idx, 3);
    EXPECT_EQ(ilk_ders(r), "deneme 3");
}

// A failed trial must never win on session count, and best_failed is expected to be captured only
// while no success exists.
TEST(PlanlayiciArama, BasarisizDenemeHicEnIyiOlmaz) {
    BetikliDeneme d;
    d.adimlar.assign(50, {8, false});
    d.adimlar[0] = {1, true};    // henüz başarı yok: best_failed olur
    d.adimlar[1] = {6, false};   // ilk başarı
    d.adimlar[2] = {1, true};    // daha az oturum ama başarısız: yok sayılır
    d.adimlar[3] = {0, true};    // alt sınırın altında bile olsa durdurmaz
    const auto r = en_iyi_takvimi_ara(2, std::ref(d));
    EXPECT_EQ(r.calisan_deneme, 50);
    EXPECT_EQ(r.best_deneme_idx, 1);
    EXPECT_EQ(r.best_slot_sayisi, 6);
    ASSERT_EQ(r.best_failed.size(), 1u);
    EXPECT_EQ(r.best_failed[0][0].ders.ad, "kalan 0");   // başarıdan sonra değişmez
}

TEST(PlanlayiciArama, HepsiBasarisizsaSonDenemeninKalanlari) {
    BetikliDeneme d;
    // Every trial fails, with session counts 0 to 49. Even with bound 0 the search runs all 50,
    // and the last trial's leftovers are expected.
    for (int i = 0; i < 50; ++i) d.adimlar.push_back({i, true});
    const auto r = en_iyi_takvimi_ara(0, std::ref(d));
    EXPECT_FALSE(r.best_gunler.has_value());
    EXPECT_EQ(r.calisan_deneme, 50);
    ASSERT_EQ(r.best_failed.size(), 1u);
    EXPECT_EQ(r.best_failed[0][0].ders.ad, "kalan 49");
}

// ---------------------------------------------------------------------------
// Başarısızlık raporu
// ---------------------------------------------------------------------------

TEST(PlanlayiciRapor, OrnekBaytBayt) {
    // Two leftover lists. The expected text puts each list on one line, joins groups with " & "
    // and sums student counts (200+110=310, 30+28=58).
    const std::vector<std::vector<SinavGrubu>> kalanlar = {
        {grup({"9-A", "9-B"}, "MATEMATİK", 3, 200), grup({"10-A"}, "MATEMATİK", 3, 110)},
        {grup({"9-A"}, "Tarih", 2, 30), grup({"10-A"}, "T.C. İNKILÂP TARİHİ VE ATATÜRKÇÜLÜK", 2, 28)},
    };
    // Compared as a whole, so blank lines, punctuation and the emoji bytes must all match exactly.
    const std::string beklenen =
        "Aşağıdaki Sınav Grupları Takvime Sığmadı:\n"
        "\n"
        "❌ [ZORLUK 3] 10,9. Sınıflar - MATEMATİK (310 Öğr.)\n"
        "❌ [ZORLUK 2] 9. Sınıflar - Tarih & 10. Sınıflar - T.C. İNKILÂP TARİHİ VE ATATÜRKÇÜLÜK (58 Öğr.)\n"
        "\n"
        "🔍 ANALİZ VE ÇÖZÜM:\n"
        "• İlgili sınav grubundaki toplam öğrenci sayısı, okulun toplam oturum kapasitesinden daha büyüktür.\n"
        "• Lütfen 'Ayarlar' sayfasından Okul Kapasitesi'ni artırın.";
    EXPECT_EQ(basarisizlik_raporu(kalanlar), beklenen);
}

TEST(PlanlayiciRapor, CalisanMotorZorlugaGoreSiralar) {
    // Hiçbir grup sığmaz: rapor son denemenin kalanlarını zor, orta, kolay sırasıyla verir.
    Ayar a;
    // Every class gets the default 10 students, so each group alone exceeds capacity 5 and nothing
    // can be placed.
    a.kapasite = 5;
    const std::vector<G> gs = {{{"9-A"}, "Müzik", 1}, {{"9-A"}, "Tarih", 2}, {{"9-A"}, "Fizik", 3}, {{"HZ"}, "Almanca", 3}};
    BetikliUretec u;
    try {
        // Capacity is passed literally as 5. mevcut_yap still gives 9-A and HZ 10 students each.
        oturum_planlayici_calistir(sepet_yap(gs), 5, mevcut_yap(gs, a), a.baslangic, true, 1, false, u);
        FAIL() << "rapor bekleniyordu";
    } catch (const TakvimeSigmadiHatasi& e) {
        const std::string metin = e.what();
        const auto f = metin.find("❌ [ZORLUK 3] 9. Sınıflar - Fizik (10 Öğr.)\n");
        const auto h = metin.find("❌ [ZORLUK 3] HZ. Sınıflar - Almanca (10 Öğr.)\n");
        const auto t = metin.find("❌ [ZORLUK 2] 9. Sınıflar - Tarih (10 Öğr.)\n");
        const auto m = metin.find("❌ [ZORLUK 1] 9. Sınıflar - Müzik (10 Öğr.)\n");
        ASSERT_NE(f, std::string::npos) << metin;
        ASSERT_NE(h, std::string::npos) << metin;
        // Only relative order is checked: both difficulty-3 lines come before Tarih, and Tarih
        // before Müzik. The order between Fizik and Almanca is left open.
        EXPECT_LT(std::max(f, h), t);
        EXPECT_LT(t, m);
    }
}

// ---------------------------------------------------------------------------
// Giriş noktası
// ---------------------------------------------------------------------------

TEST(PlanlayiciGiris, GecersizZorlukDersinAdiylaReddedilir) {
    // Zero, four and a negative value, all outside the 1 to 3 used elsewhere, must each be
    // rejected.
    for (int z : {0, 4, -1}) {
        const std::vector<G> gs = {{{"9-A"}, "Fizik", 3}, {{"9-B"}, "Seçmeli Astronomi", z}};
        Ayar a;
        try {
            oturum_planlayici_calistir(sepet_yap(gs), 1000, mevcut_yap(gs, a), a.baslangic, true, 1);
            FAIL() << "hata bekleniyordu";
        } catch (const std::invalid_argument& e) {
            const std::string metin = e.what();
            EXPECT_NE(metin.find("Seçmeli Astronomi"), std::string::npos) << metin;
            // The error must name the offending lesson and must not take the fit-failure report
            // format.
            EXPECT_EQ(metin.find("❌"), std::string::npos) << metin;
        }
    }
}

TEST(PlanlayiciGiris, IlkDenemeAltSinirdaysaTekDenemeYeter) {
    // İki sınıf, her birinin iki sınavı: alt sınır 2 oturum; ilk deneme bunu bulur.
    const std::vector<G> gs = {{{"9-A"}, "Fizik", 2}, {{"9-B"}, "Kimya", 2}, {{"9-A"}, "Müzik", 1}, {{"9-B"}, "Tarih", 3}};
    Ayar a;
    // Building the run alone computes teorik_min_slot, which is checked before any trial runs.
    const PlanlayiciCalismasi c(sepet_yap(gs), 1000, mevcut_yap(gs, a), a.baslangic, true, 1, false);
    EXPECT_EQ(c.teorik_min_slot, 2);
    BetikliUretec u;
    const auto r = planla(c, u);
    ASSERT_TRUE(r.best_gunler.has_value());
    // One trial is expected when the first one already reaches the lower bound.
    EXPECT_EQ(r.calisan_deneme, 1);
    EXPECT_EQ(r.best_slot_sayisi, 2);
}

TEST(PlanlayiciGiris, BosSepetBosTakvim) {
    BetikliUretec u;
    // An empty basket with an empty student map must give an empty day list, not an exception.
    const auto gunler = oturum_planlayici_calistir({}, 100, {}, year{2026} / March / 2, true, 1, false, u);
    EXPECT_TRUE(gunler.empty());
}

TEST(PlanlayiciGiris, OgrencisiOlmayanOturumSayilmaz) {
    // Mevcutta olmayan sınıf 0 öğrenci sayar; yalnız onun oturumu kullanılmış sayılmaz.
    const std::vector<G> gs = {{{"9-A"}, "Fizik", 2}, {{"9-Y"}, "Kimya", 2}};
    // 9-Y is absent here, so its group counts 0 students.
    const std::map<std::string, int> mevcut = {{"9-A", 20}};
    const PlanlayiciCalismasi c(sepet_yap(gs), 100, mevcut, year{2026} / March / 2, false, 0, false);
    EXPECT_EQ(c.gruplar[1].ogrenci_sayisi, 0);
    BetikliUretec u;
    TakvimDenemesi d(c, 0, u);
    const auto s = d.uret();
    // Nothing is left over, so the zero-student group was still placed.
    EXPECT_TRUE(s.failed.empty());
    EXPECT_EQ(s.aktif_slot_sayisi, 1);
}

TEST(PlanlayiciGiris, AyniTohumAyniTakvimGirdiDegismez) {
    const auto g = planlayici_ornek::b3_karisik(3);
    const auto sepet = g.sepet;
    // Two generators with the same seed drive two separate runs. Their days must be equal, and the
    // basket passed in must be unchanged afterwards.
    TohumluUretec u1(42), u2(42);
    const auto a = oturum_planlayici_calistir(g.sepet, g.kapasite, g.mevcut, g.baslangic, g.gunde_2, g.ayni_seviye,
                                              g.zorla, u1);
    const auto b = oturum_planlayici_calistir(g.sepet, g.kapasite, g.mevcut, g.baslangic, g.gunde_2, g.ayni_seviye,
                                              g.zorla, u2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(g.sepet, sepet);
}

TEST(PlanlayiciUretec, SinirliCekilisIkiUcuDaKapsar) {
    TohumluUretec u(7);
    std::vector<int> sayac(6, 0);
    // 6000 draws over 1 to 6 average 1000 per value. Each must exceed 800 and stay within both
    // ends, so the range is inclusive.
    for (int i = 0; i < 6000; ++i) {
        const int v = u.aralik(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++sayac[static_cast<std::size_t>(v - 1)];
    }
    for (int s : sayac) EXPECT_GT(s, 800);
    // A one-value range must return that value.
    EXPECT_EQ(u.aralik(5, 5), 5);

    // The scripted value 3 lies outside 0 to 2, so a logic_error is expected rather than a clamped
    // value.
    BetikliUretec b({3});
    EXPECT_THROW(b.aralik(0, 2), std::logic_error);
}

// ---------------------------------------------------------------------------
// Kural denetçisi
// ---------------------------------------------------------------------------

TEST(PlanlayiciDenetci, BozukTakvimiYakalar) {
    // A hand-built input and timetable seeded with violations. The checker must report exactly
    // these six kinds.
    planlayici_ornek::Girdi g;
    g.kapasite = 50;
    g.baslangic = year{2026} / March / 2;
    g.gunde_2 = true;
    g.ayni_seviye = 0;
    g.mevcut = {{"9-A", 30}, {"9-B", 30}};
    auto kalem = [](std::vector<std::string> s, std::string ad, int z) {
        DersKaydi d;
        d.ad = std::move(ad);
        d.zorluk = z;
        return SepetKalemi{std::move(s), d};
    };
    g.sepet = {kalem({"9-A"}, "Fizik", 3), kalem({"9-B"}, "Kimya", 1), kalem({"9-A"}, "Müzik", 1),
               kalem({"9-A"}, "Kimya", 3), kalem({"9-B"}, "Beden Eğitimi", 1), kalem({"9-A"}, "Tarih", 2),
               kalem({"9-B"}, "Dinler Tarihi", 1)};
    auto sg = [](const SepetKalemi& k) {
        SinavGrubu s;
        s.siniflar = k.siniflar;
        s.ders = k.ders;
        s.zorluk = k.ders.zorluk;
        return s;
    };
    // March 2 and 3 are consecutive days, so hard exams on both count as neighbouring.
    std::vector<SinavGunu> gunler(2);
    gunler[0].tarih = year{2026} / March / 2;
    gunler[1].tarih = year{2026} / March / 3;
    // 9-A 30 plus 9-B 30 gives 60, over capacity 50.
    gunler[0].slot1 = {sg(g.sepet[0]), sg(g.sepet[1])};                  // 60 > 50
    gunler[0].slot2 = {sg(g.sepet[4]), sg(g.sepet[2])};                  // 9-B: 1+1
    gunler[1].slot1 = {sg(g.sepet[5]), sg(g.sepet[6])};                  // Tarih kökü iki kez; 9-A: 2+3
    gunler[1].slot2 = {sg(g.sepet[3])};                                  // zor 2. oturumda, komşu gün
    std::set<std::string> turler;
    for (const auto& i : planlayici_denetim::takvimi_denetle(g, gunler)) turler.insert(i.tur);
    EXPECT_EQ(turler, (std::set<std::string>{"kapasite", "iki_kolay", "kok_cakismasi", "zor_ikinci_oturumda",
                                             "komsu_zor", "gunluk_puan"}));
}

// Varsayılan 10 tohum; tam tarama için TOVALIN_PLANLAYICI_TOHUM=100.
int tohum_sayisi() {
    // atoi gives 0 for non-numeric text, and max raises that and any negative value to 1.
    if (const char* s = std::getenv("TOVALIN_PLANLAYICI_TOHUM")) return std::max(1, std::atoi(s));
    return 10;
}

// Her ölçüm girdisi, birçok tohumla: denetçi korunan "zor sınav 2. oturumda"
// (oturum sırası) dışında ihlal bulmamalı.
void girdiyi_denetle(const std::function<planlayici_ornek::Girdi(int)>& girdi_yap, bool basarisiz_beklenir) {
    const int n = tohum_sayisi();
    std::map<std::string, int> korunan;
    for (int tohum = 0; tohum < n; ++tohum) {
        const auto g = girdi_yap(tohum);
        // The seed is derived from the loop index, so each index gives a fixed, repeatable run.
        TohumluUretec u(static_cast<std::uint64_t>(tohum) * 1000003u + 1);
        try {
            const auto gunler = oturum_planlayici_calistir(g.sepet, g.kapasite, g.mevcut, g.baslangic, g.gunde_2,
                                                           g.ayni_seviye, g.zorla, u);
            EXPECT_FALSE(basarisiz_beklenir) << g.ad;
            for (const auto& i : planlayici_denetim::takvimi_denetle(g, gunler)) {
                // Only this kind is tolerated and is counted per input name. Any other violation
                // fails the test with the seed and description.
                if (i.tur == "zor_ikinci_oturumda") ++korunan[g.ad];
                else ADD_FAILURE() << g.ad << " tohum " << tohum << ": " << i.tur << " " << i.aciklama;
            }
        } catch (const TakvimeSigmadiHatasi& e) {
            // A fit failure is acceptable only for inputs expected to fail.
            EXPECT_TRUE(basarisiz_beklenir) << g.ad << " tohum " << tohum << "\n" << e.what();
        }
    }
    // An informational summary only; the counts do not affect pass or fail.
    for (const auto& [ad, k] : korunan)
        std::printf("[denetçi] %s: %d tohumda %d kez zor sınav 2. oturumda (oturum sırası)\n", ad.c_str(), n, k);
}

// These inputs ignore the seed argument. Only B3 varies its input with it, and B4 is the one
// expected not to fit.
TEST(PlanlayiciDenetci, B1) { girdiyi_denetle([](int) { return planlayici_ornek::b1_buyuk_okul(); }, false); }
TEST(PlanlayiciDenetci, B2) { girdiyi_denetle([](int) { return planlayici_ornek::b2_dar(); }, false); }
TEST(PlanlayiciDenetci, B3) {
    girdiyi_denetle([](int t) { return planlayici_ornek::b3_karisik(static_cast<std::uint64_t>(t)); }, false);
}
TEST(PlanlayiciDenetci, B4) { girdiyi_denetle([](int) { return planlayici_ornek::b4_sigmaz(); }, true); }
TEST(PlanlayiciDenetci, Kucuk) { girdiyi_denetle([](int) { return planlayici_ornek::kucuk(); }, false); }

}  // namespace
