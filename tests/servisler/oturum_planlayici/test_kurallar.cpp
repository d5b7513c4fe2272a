// Takvim, ders kökü, makrolar, taşıma kuralları ve açgözlü yerleştirme.
#include <gtest/gtest.h>

#include "test_kurulum.h"

using namespace planlayici_test;

namespace {

// Shorthand for building a year_month_day from plain numbers in the test tables.
year_month_day T(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

// ---------------------------------------------------------------------------
// Takvim
// ---------------------------------------------------------------------------

TEST(PlanlayiciTakvim, TatilGunleri) {
    struct Durum {
        year_month_day tarih;
        bool tatil;
    };
    const Durum durumlar[] = {
        {T(2026, 3, 7), true},     // cumartesi
        {T(2026, 3, 8), true},     // pazar
        {T(2026, 3, 9), false},    // pazartesi
        {T(2027, 1, 1), true},     // cuma, yılbaşı
        {T(2026, 4, 23), true},    {T(2026, 5, 1), true},  {T(2026, 5, 19), true},
        {T(2026, 7, 15), true},    {T(2027, 8, 30), true}, {T(2026, 10, 29), true},
        {T(2026, 10, 28), false},  // arife tatil sayılmaz
        {T(2026, 3, 20), false},   // yıldan yıla kayan bayramları motor bilmez
        {T(2026, 4, 22), false},
    };
    // On failure it prints the day count since the epoch to identify the case.
    for (const auto& d : durumlar) EXPECT_EQ(_is_tatil_mi(d.tarih), d.tatil) << sys_days{d.tarih}.time_since_epoch().count();
}

// Asks an empty environment for days 0..n-1 through get_or_create_day, so the calendar is made on
// demand. It can also collect each day's week number.
std::vector<year_month_day> ilk_gunler(year_month_day bas, int n, std::vector<int>* haftalar = nullptr) {
    Ayar a;
    a.baslangic = bas;
    auto o = ortam({}, a);
    std::vector<year_month_day> t;
    for (int i = 0; i < n; ++i) {
        t.push_back(o->d.get_or_create_day(i).tarih);
        if (haftalar) haftalar->push_back(o->d.gecerli_gunler[static_cast<std::size_t>(i)].hafta);
    }
    return t;
}

TEST(PlanlayiciTakvim, CumartesiBaslangicPazartesiyeKayar) {
    // A weekend start moves forward to the first school day.
    const auto g = ilk_gunler(T(2026, 3, 7), 2);
    EXPECT_EQ(g[0], T(2026, 3, 9));
    EXPECT_EQ(g[1], T(2026, 3, 10));
}

TEST(PlanlayiciTakvim, CumhuriyetBayramindaBaslangicSonrakiOkulGunu) {
    const auto g = ilk_gunler(T(2026, 10, 29), 3);   // perşembe
    EXPECT_EQ(g[0], T(2026, 10, 30));
    EXPECT_EQ(g[1], T(2026, 11, 2));
    EXPECT_EQ(g[2], T(2026, 11, 3));
}

TEST(PlanlayiciTakvim, HaftaOkulGunleriniSayar) {
    // Çarşamba başlangıç: çarşamba, perşembe, cuma, pazartesi, salı 1. hafta.
    std::vector<int> h;
    // Week 1 covers the first five school days, not the calendar week.
    auto g = ilk_gunler(T(2026, 3, 4), 7, &h);
    EXPECT_EQ(g[3], T(2026, 3, 9));
    EXPECT_EQ(g[4], T(2026, 3, 10));
    EXPECT_EQ(h, (std::vector<int>{1, 1, 1, 1, 1, 2, 2}));

    // İlk günler arasında 23 Nisan (perşembe): 1. hafta tatilin ötesine uzar.
    h.clear();
    // The holiday is skipped without using up a week-1 day, so the sixth school day is the first
    // of week 2.
    g = ilk_gunler(T(2026, 4, 20), 6, &h);
    EXPECT_EQ(g, (std::vector<year_month_day>{T(2026, 4, 20), T(2026, 4, 21), T(2026, 4, 22), T(2026, 4, 24),
                                              T(2026, 4, 27), T(2026, 4, 28)}));
    EXPECT_EQ(h, (std::vector<int>{1, 1, 1, 1, 1, 2}));
}

// ---------------------------------------------------------------------------
// Ders kökü
// ---------------------------------------------------------------------------

TEST(PlanlayiciKok, Tablo) {
    const std::pair<const char*, const char*> durumlar[] = {
        {"Türk Dili ve Edebiyatı", "EDEBIYAT"},
        {"Dinler Tarihi", "TARIH"},
        {"T.C. İnkılap Tarihi ve Atatürkçülük", "TARIH"},
        {"T.C. İNKILÂP TARİHİ VE ATATÜRKÇÜLÜK", "TARIH"},
        {"Seçmeli Matematik Tarihi ve Uygulamaları", "MATEMATIK"},
        {"Seçmeli Temel Dini Bilgiler", "TEMEL_DINI"},
        {"Din Kültürü ve Ahlak Bilgisi", "DIN_KULTURU"},
        {"DİN KÜLTÜRÜ VE AHLAK BİLGİSİ", "DIN_KULTURU"},
        {"Seçmeli Peygamberimizin Hayatı", "SECMELI PEYGAMBERIMIZIN HAYATI"},
        {"ingilizce", "INGILIZCE"},
        {"Coğrafya", "COGRAFYA"},
        {"Müzik", "MUZIK"},
        {"", ""},
    };
    // Checks folding of Turkish letters and case, keyword priority, the full-name fallback when no
    // keyword matches, and the empty name.
    for (const auto& [ad, kok] : durumlar) EXPECT_EQ(kok_ders(ad), kok) << ad;
}

// ---------------------------------------------------------------------------
// Gruplar ve makrolar
// ---------------------------------------------------------------------------

std::vector<std::vector<int>> makro_boyutlari(const Ortam& o, const std::vector<Makro>& ms) {
    // Turns each macro's group indices into student counts, so expectations can be written as
    // sizes.
    std::vector<std::vector<int>> r;
    for (const auto& m : ms) {
        std::vector<int> b;
        for (int g : m) b.push_back(o.c.gruplar[static_cast<std::size_t>(g)].ogrenci_sayisi);
        r.push_back(b);
    }
    return r;
}

TEST(PlanlayiciMakro, GrupAlanlari) {
    Ayar a;
    a.mevcut = {{"9-A", 12}, {"9-B", 30}};
    auto o = ortam({{{"9-B", "9-A", "9-Z"}, "Matematik", 3}}, a);
    const SinavGrubu& g = o->c.gruplar[0];
    EXPECT_EQ(g.siniflar, (std::vector<std::string>{"9-A", "9-B", "9-Z"}));
    // The expected sum counts 9-Z, which is absent from mevcut, as 10.
    EXPECT_EQ(g.ogrenci_sayisi, 12 + 30 + 10);
    EXPECT_EQ(g.kok, "MATEMATIK");
    EXPECT_EQ(g.zorluk, 3);
    EXPECT_EQ(g.ders.ad, "Matematik");

    Ayar b;
    auto p = ortam({{{"9-A", "10-A"}, "Fizik", 2}}, b);
    // Classes are sorted as plain strings, so "10-A" comes before "9-A".
    EXPECT_EQ(p->c.gruplar[0].siniflar, (std::vector<std::string>{"10-A", "9-A"}));   // düz metin sırası
}

TEST(PlanlayiciMakro, KapasiteyeIlkUyanMakro) {
    Ayar a;
    a.kapasite = 300;
    a.mevcut = {{"9-A", 200}, {"10-A", 150}, {"11-A", 100}};
    // All three share the MATEMATIK root. The 200-student group takes 150 to 350 over 300, so 150
    // opens a new macro, and 100 then joins the first macro at exactly 300.
    auto o = ortam({{{"9-A"}, "Matematik", 3}, {{"10-A"}, "Seçmeli Matematik", 3}, {{"11-A"}, "Matematik", 3}}, a);
    o->d.gruplari_kur();
    EXPECT_EQ(makro_boyutlari(*o, o->d.z3_macros), (std::vector<std::vector<int>>{{200, 100}, {150}}));
    EXPECT_TRUE(o->u.istekler.empty()) << "ilk deneme rastgele çekiliş yapmaz";
}

TEST(PlanlayiciMakro, OrtakSinifAyriMakroTekBuyukGrupKendiMakrosu) {
    Ayar a;
    a.kapasite = 300;
    a.mevcut = {{"11-A", 30}, {"12-A", 400}};
    // Each 11-A group has 30 students and 12-A has 400.
    auto o = ortam({{{"11-A"}, "Seçmeli Tarih", 2}, {{"11-A"}, "Tarih", 2}, {{"12-A"}, "Tarih", 2}}, a);
    o->d.gruplari_kur();
    // 400 > 300: tek başına; iki 11-A grubu aynı makroya giremez.
    EXPECT_EQ(o->d.z2_macros, (std::vector<Makro>{{2}, {0}, {1}}));
}

TEST(PlanlayiciMakro, FarkliDersModundaHerGrupAyriMakro) {
    Ayar a;
    a.ayni_seviye = 0;
    a.mevcut = {{"9-A", 10}, {"10-A", 30}, {"11-A", 20}};
    // Sizes 10, 30 and 20 give macros ordered by descending size: {1}, {2}, {0}.
    auto o = ortam({{{"9-A"}, "Matematik", 3}, {{"10-A"}, "Matematik", 3}, {{"11-A"}, "Matematik", 3}}, a);
    o->d.gruplari_kur();
    EXPECT_EQ(o->d.z3_macros, (std::vector<Makro>{{1}, {2}, {0}}));   // yalnız boyuta göre
}

TEST(PlanlayiciMakro, EsitAnahtarlarOlusturmaSirasiniKorur) {
    // Each difficulty level has its own macro list; with no difficulty-2 group, z2_macros is
    // empty.
    auto o = ortam({{{"9-A"}, "Fizik", 3}, {{"9-B"}, "Kimya", 3}, {{"9-C"}, "Biyoloji", 3}, {{"9-D"}, "Müzik", 1}});
    o->d.gruplari_kur();
    EXPECT_EQ(o->d.z3_macros, (std::vector<Makro>{{0}, {1}, {2}}));
    EXPECT_EQ(o->d.z1_macros, (std::vector<Makro>{{3}}));
    EXPECT_TRUE(o->d.z2_macros.empty());
}

TEST(PlanlayiciMakro, SonrakiDenemelerdeCekilisSirasi) {
    // Üç grup, bir kök: ham karıştırma (2 çekiliş), kök içi karıştırma (2),
    // sonra makro başına bir jitter.
    Ayar a;
    // Attempt index 1 takes the shuffled path, whose draws are scripted by betik.
    a.deneme_idx = 1;
    a.kapasite = 15;   // her makroya bir grup
    a.betik = {0, 0, 0, 0, 15, 0, 7};
    auto o = ortam({{{"9-A"}, "Matematik", 3}, {{"10-A"}, "Matematik", 3}, {{"11-A"}, "Matematik", 3}}, a);
    o->d.gruplari_kur();
    const std::vector<std::pair<int, int>> beklenen = {{0, 2}, {0, 1}, {0, 2}, {0, 1}, {0, 15}, {0, 15}, {0, 15}};
    EXPECT_EQ(o->u.istekler, beklenen);
    // ham: [0,1,2] -> [2,1,0] -> [1,2,0]; kök içi: [1,2,0] -> [0,2,1] -> [2,0,1];
    // makrolar {2},{0},{1} anahtarları 10+15, 10+0, 10+7 -> {2},{1},{0}.
    EXPECT_EQ(o->d.raw_events, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(o->d.z3_macros, (std::vector<Makro>{{2}, {1}, {0}}));
}

// ---------------------------------------------------------------------------
// Taşıma kuralları
// ---------------------------------------------------------------------------

// Bir sınıfın aynı gündeki iki sınavı: biri günün 1. oturumunda, öbürü makro
// olarak 2. oturuma (ve ters yönde) denenir.
TEST(PlanlayiciKural, GunlukPuanTablosu) {
    // birinci and ikinci are the two difficulties; normal and zorla give the expected result in
    // each mode.
    struct Satir {
        int birinci, ikinci;
        bool normal, zorla;
    };
    // 1+1 fails as two easy exams. 2+3 makes 5, allowed only when zorla. 3+3 makes 6 and always
    // fails.
    const Satir tablo[] = {
        {1, 1, false, false}, {1, 2, true, true},   {1, 3, true, true},
        {2, 2, true, true},   {2, 3, false, true},  {3, 3, false, false},
    };
    for (const auto& s : tablo) {
        for (bool zorla : {false, true}) {
            Ayar a;
            a.zorla = zorla;
            const bool beklenen = zorla ? s.zorla : s.normal;
            // Büyük zorluk 1. oturumda, küçük makro 2. oturuma.
            auto o = ortam({{{"9-A"}, "Ders X", s.ikinci}, {{"9-A"}, "Ders Y", s.birinci}}, a);
            o->gunler(1);
            o->koy(0, {0});
            // Group 0 (ikinci) sits in slot 0 of day 0 and group 1 is tried in slot 1. Slot
            // indices here are 2·day + session.
            EXPECT_EQ(o->gecer(1, {1}), beklenen) << s.birinci << "+" << s.ikinci << " zorla=" << zorla;
            // Ters yön: küçük 2. oturumda, büyük makro 1. oturuma.
            auto p = ortam({{{"9-A"}, "Ders X", s.ikinci}, {{"9-A"}, "Ders Y", s.birinci}}, a);
            p->gunler(1);
            p->koy(1, {1});
            EXPECT_EQ(p->gecer(0, {0}), beklenen) << s.birinci << "+" << s.ikinci << " ters, zorla=" << zorla;
        }
    }
}

TEST(PlanlayiciKural, OturumKurallariTablosu) {
    struct Durum {
        const char* ad;
        std::vector<G> gruplar;
        Ayar ayar;
        std::vector<std::pair<int, Makro>> once;   // (oturum, makro) elle konur
        int hedef;
        Makro makro;
        bool beklenen;
    };
    auto ayar = [](auto f) {
        Ayar a;
        f(a);
        return a;
    };
    // Both groups use the default headcount: the capacity cases imply 10 each, since 20 fits and
    // 19 does not.
    const std::vector<G> iki = {{{"9-A"}, "Fizik", 2}, {{"9-B"}, "Kimya", 2}};
    const std::vector<G> zor = {{{"9-A"}, "Fizik", 3}, {{"9-B"}, "Kimya", 2}};
    const std::vector<Durum> durumlar = {
        {"tek oturumda slot2 yok", iki, ayar([](Ayar& a) { a.gunde_2 = false; }), {}, 1, {0}, false},
        {"tek oturumda slot1, slot2 doluyken yok", iki, ayar([](Ayar& a) { a.gunde_2 = false; }), {{1, {1}}}, 0, {0}, false},
        {"tek oturumda boş gün", iki, ayar([](Ayar& a) { a.gunde_2 = false; }), {}, 0, {0}, true},
        {"kapasite eşit sığar", iki, ayar([](Ayar& a) { a.kapasite = 20; }), {{0, {1}}}, 0, {0}, true},
        {"kapasite bir fazla", iki, ayar([](Ayar& a) { a.kapasite = 19; }), {{0, {1}}}, 0, {0}, false},
        {"aynı sınıf aynı oturum", {{{"9-A"}, "Fizik", 2}, {{"9-A", "9-B"}, "Kimya", 2}}, {}, {{0, {1}}}, 0, {0}, false},
        {"zor sınav slot2'ye girmez", zor, {}, {}, 1, {0}, false},
        {"zorlamada zor sınav slot2'ye girer", zor, ayar([](Ayar& a) { a.zorla = true; }), {}, 1, {0}, true},
        {"farklı ders: aynı kök paylaşmaz", {{{"9-A"}, "Tarih", 2}, {{"9-B"}, "Dinler Tarihi", 2}},
         ayar([](Ayar& a) { a.ayni_seviye = 0; }), {{0, {1}}}, 0, {0}, false},
        {"aynı ders modunda kök bakılmaz", {{{"9-A"}, "Tarih", 2}, {{"9-B"}, "Dinler Tarihi", 2}}, {}, {{0, {1}}}, 0, {0}, true},
        {"öbür oturumdaki başka sınıfın zor sınavı puan saymaz",
         {{{"9-A"}, "Fizik", 2}, {{"9-B"}, "Kimya", 3}}, {}, {{0, {1}}}, 1, {0}, true},
        {"öbür oturumda aynı sınıfın zor sınavı 2+3", {{{"9-A"}, "Fizik", 2}, {{"9-A", "9-B"}, "Kimya", 3}}, {}, {{0, {1}}}, 1, {0}, false},
    };
    for (const auto& d : durumlar) {
        auto o = ortam(d.gruplar, d.ayar);
        o->gunler(1);
        // Placements listed in once are made by hand before the single gecer query.
        for (const auto& [s, m] : d.once) o->koy(s, m);
        EXPECT_EQ(o->gecer(d.hedef, d.makro), d.beklenen) << d.ad;
    }
}

TEST(PlanlayiciKural, KomsuGunlerdeZorSinav) {
    struct Durum {
        const char* ad;
        year_month_day baslangic;
        std::string sinif;   // makronun sınıfı (1. günde 9-A'nın zor sınavı var)
        bool zorla;
        bool beklenen;
    };
    const Durum durumlar[] = {
        {"ertesi gün aynı sınıf", T(2026, 3, 2), "9-A", false, false},
        {"ertesi gün zorlama", T(2026, 3, 2), "9-A", true, true},
        {"ertesi gün başka sınıf", T(2026, 3, 2), "9-B", false, true},
        {"cuma ve pazartesi komşu değil", T(2026, 3, 6), "9-A", false, true},
        {"tatilin iki yanı komşu değil", T(2026, 10, 28), "9-A", false, true},
    };
    for (const auto& d : durumlar) {
        Ayar a;
        a.baslangic = d.baslangic;
        a.zorla = d.zorla;
        // Day 0 slot 0 holds 9-A's hard exam, and the macro with the chosen class is tried on day
        // 1.
        auto o = ortam({{{"9-A"}, "Fizik", 3}, {{d.sinif}, "Kimya", 3}}, a);
        o->gunler(2);
        o->koy(0, {0});
        EXPECT_EQ(o->gecer(2, {1}), d.beklenen) << d.ad;
        // Simetrik: sonraki günden önceki güne.
        auto p = ortam({{{"9-A"}, "Fizik", 3}, {{d.sinif}, "Kimya", 3}}, a);
        p->gunler(2);
        p->koy(2, {0});
        // Mirrored setup, so the adjacency rule is checked from both directions.
        EXPECT_EQ(p->gecer(0, {1}), d.beklenen) << d.ad << " (geri)";
    }
}

// Makro en yüksek zorluğuyla bakılınca kaçan durum: makroda 9-A'nın kolay
// sınavı ve 9-B'nin orta sınavı var, öbür oturumda 9-A'nın kolay sınavı.
TEST(PlanlayiciKural, SinifBazindaIkiKolaySinavReddedilir) {
    // The macro {1,2} has a highest difficulty of 2, but it still gives 9-A a second easy exam
    // that day.
    const std::vector<G> gs = {{{"9-A"}, "Müzik", 1}, {{"9-A"}, "Seçmeli Tarih", 1}, {{"9-B"}, "Tarih", 2}};
    for (bool zorla : {false, true}) {
        Ayar a;
        a.zorla = zorla;
        auto o = ortam(gs, a);
        o->gunler(1);
        o->koy(0, {0});
        EXPECT_FALSE(o->gecer(1, {1, 2})) << "zorla=" << zorla;
        EXPECT_TRUE(o->gecer(1, {2}));   // yalnız 9-B'nin orta sınavı: sorun yok
    }
    // Tek oturumda zaten ikinci sınav yok; kural iki oturuma özgü.
    Ayar tek;
    tek.gunde_2 = false;
    auto t = ortam(gs, tek);
    t->gunler(2);
    t->koy(0, {0});
    // Slot 2 is day 1 in single-session mode, so 9-A's easy exams fall on different days.
    EXPECT_TRUE(t->gecer(2, {1, 2}));
}

TEST(PlanlayiciKural, TakasSonrasiOturumDenetimi) {
    // Oturum takasında grup grup bakılır; sınıf bazında iki kolay yine reddedilir.
    {
        const std::vector<G> gs = {{{"9-A", "9-B"}, "Müzik", 1}, {{"9-A"}, "Görsel Sanatlar", 1}, {{"9-B"}, "Tarih", 2}};
        auto o = ortam(gs);
        o->gunler(1);
        o->koy(0, {1, 2});
        o->koy(1, {0});
        // Slot 1 gives 9-A and 9-B an easy exam while slot 0 gives 9-A another, so the check fails
        // from either slot.
        EXPECT_FALSE(o->d.check_single_slot(o->d.slots[1]));
        EXPECT_FALSE(o->d.check_single_slot(o->d.slots[0]));
    }
    // Komşu günde herhangi bir zor sınav: zorlamada ve ortak sınıf olmasa da ret.
    for (bool zorla : {false, true}) {
        Ayar a;
        a.zorla = zorla;
        auto o = ortam({{{"9-A"}, "Fizik", 3}, {{"9-B"}, "Kimya", 3}}, a);
        o->gunler(3);
        o->koy(0, {0});
        o->koy(2, {1});
        // Unlike gecer, check_single_slot rejects hard exams on adjacent days even when zorla is
        // set and the classes differ.
        EXPECT_FALSE(o->d.check_single_slot(o->d.slots[2])) << "zorla=" << zorla;
        // Takes group 1 back out of slot 2 and puts it in slot 4, day 2, one school day away from
        // day 0.
        o->d.disari_al(o->d.slots[2], {1});
        o->koy(4, {1});
        EXPECT_TRUE(o->d.check_single_slot(o->d.slots[4])) << "bir gün ara";
    }
    // Zor sınav 2. oturumda: yalnız zorlamada.
    for (bool zorla : {false, true}) {
        Ayar a;
        a.zorla = zorla;
        auto o = ortam({{{"9-A"}, "Fizik", 3}}, a);
        o->gunler(1);
        o->koy(1, {0});
        // A hard exam in the second session is valid only when zorla is set.
        EXPECT_EQ(o->d.check_single_slot(o->d.slots[1]), zorla);
    }
}

// ---------------------------------------------------------------------------
// Açgözlü yerleştirme
// ---------------------------------------------------------------------------

TEST(PlanlayiciYerlestirme, BosListeGunAcmaz) {
    auto o = ortam({});
    // An empty macro list opens no days and leaves slots and gecerli_gunler empty.
    EXPECT_TRUE(o->d.place_macros({}, 3).empty());
    EXPECT_TRUE(o->d.slots.empty());
    EXPECT_TRUE(o->d.gecerli_gunler.empty());
}

TEST(PlanlayiciYerlestirme, KapasiteyiAsanMakroAltmisDenemedeKalir) {
    Ayar a;
    a.kapasite = 100;
    a.mevcut = {{"9-A", 100}, {"9-B", 101}};
    auto o = ortam({{{"9-A"}, "Fizik", 2}, {{"9-B"}, "Kimya", 2}}, a);
    // 100 students exactly fill the capacity of 100.
    EXPECT_TRUE(o->d.place_macros({{0}}, 2).empty());
    EXPECT_EQ(o->olaylar(0), (std::vector<int>{0}));
    const auto kalan = o->d.place_macros({{1}}, 2);
    EXPECT_EQ(kalan, (std::vector<Makro>{{1}}));
    // The 101-student macro fits nowhere; placement opens days up to 60, which is 120 slots, then
    // returns it unplaced.
    EXPECT_EQ(o->d.slots.size(), 120u);
    EXPECT_EQ(o->d.gecerli_gunler.size(), 60u);
}

TEST(PlanlayiciYerlestirme, TaramaSirasi) {
    struct Durum {
        const char* ad;
        bool gunde_2;
        int ayni_seviye;
        int seviye;
        int beklenen_oturum;
    };
    // Gün 0 slot1'de 9-B'nin sınavı var, iki gün açık. Yeni makro 9-A.
    const Durum durumlar[] = {
        {"orta, tek oturum, aynı ders: önce boşlar", false, 1, 2, 2},
        {"orta, tek oturum, farklı ders: önce dolular", false, 0, 2, 0},
        {"orta, iki oturum: önce dolular", true, 1, 2, 0},
        {"kolay: önce dolular", false, 1, 1, 0},
        {"zor: takvim sırası", true, 1, 3, 0},
    };
    for (const auto& d : durumlar) {
        Ayar a;
        a.gunde_2 = d.gunde_2;
        a.ayni_seviye = d.ayni_seviye;
        // Day 0 slot 0 holds 9-B's easy exam. The new 9-A group's difficulty decides whether
        // filled or empty slots are scanned first.
        auto o = ortam({{{"9-B"}, "Müzik", 1}, {{"9-A"}, "Kimya", d.seviye}}, a);
        o->gunler(2);
        o->koy(0, {0});
        EXPECT_TRUE(o->d.place_macros({{1}}, d.seviye).empty()) << d.ad;
        // Checks where the macro went by the last group in the expected slot.
        EXPECT_EQ(o->olaylar(d.beklenen_oturum).back(), 1) << d.ad;
    }
}

TEST(PlanlayiciYerlestirme, ZorGunuYalnizZorOturumundanAlinir) {
    // Gün 0'ın 1. oturumunda zor sınav var; yeni zor makro aynı güne ancak o
    // oturumla girer. Sınıf çakışan makro gün 1'e giremez (aynı sınıfın zor
    // sınavına komşu), gün 2'ye gider.
    auto o = ortam({{{"9-A"}, "Fizik", 3}, {{"9-B"}, "Kimya", 3}, {{"9-A"}, "Biyoloji", 3}});
    // 9-B's hard exam joins day 0's first session. The second 9-A hard exam skips day 1, which is
    // adjacent to 9-A's day 0 exam, and goes to day 2.
    EXPECT_TRUE(o->d.place_macros({{0}, {1}, {2}}, 3).empty());
    EXPECT_EQ(o->olaylar(0), (std::vector<int>{0, 1}));
    EXPECT_EQ(o->olaylar(4), (std::vector<int>{2}));
    // Days 0 and 2 are marked as holding hard exams, and day 1 is not.
    EXPECT_EQ(o->d.z3_gunleri, (std::vector<char>{1, 0, 1}));
}

TEST(PlanlayiciYerlestirme, TekOturumdaSlot2HicDolmaz) {
    Ayar a;
    a.gunde_2 = false;
    auto o = ortam({{{"9-A"}, "Fizik", 3}, {{"9-A"}, "Kimya", 2}, {{"9-A"}, "Müzik", 1}, {{"9-B"}, "Tarih", 1}}, a);
    // Runs the whole pipeline with single sessions and expects every group placed and no second
    // session used.
    auto s = o->d.uret();
    EXPECT_TRUE(s.failed.empty());
    for (const auto& g : s.gecerli_gunler) EXPECT_TRUE(g.slot2.empty());
}

}  // namespace
