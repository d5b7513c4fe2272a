// Takvim PDF'inin düzen hesapları: seviye sırası, sayfa grupları, hücre
// metinleri, birleşen hücreler, sütun genişlikleri, dosya adı, paletler.
#include "servisler/cizelge_cikti/cizelge_duzeni.h"
#include "servisler/cizelge_cikti/paletler.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace cizelge;

namespace {

// Builds class names from 'A' upward; from index 26 the letter wraps and "2" is appended, so i =
// 27 gives "9-B2" and up to 52 names stay distinct.
std::vector<std::string> siniflar(const std::string& seviye, int adet) {
    std::vector<std::string> s;
    for (int i = 0; i < adet; ++i) s.push_back(seviye + "-" + std::string(1, char('A' + i % 26)) + (i >= 26 ? "2" : ""));
    return s;
}

// Takes the first list by value so the result can be returned directly, which lets calls be nested
// to join three levels.
std::vector<std::string> ekle(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

SinavGrubu grup(std::vector<std::string> s, std::string ders) {
    SinavGrubu g;
    g.siniflar = std::move(s);
    g.ders.ad = std::move(ders);
    return g;
}

TakvimOturumu oturum(std::vector<SinavGrubu> olaylar) {
    return TakvimOturumu{"12.01.2026", "Pazartesi", "2. Ders", std::move(olaylar)};
}

// Reduces page groups to their sizes so the cases can state expected page splits as plain counts.
std::vector<std::size_t> boylar(const std::vector<std::vector<std::string>>& g) {
    std::vector<std::size_t> b;
    for (const auto& x : g) b.push_back(x.size());
    return b;
}

}  // namespace

TEST(CizelgeDuzeni, SeviyeSirasiVeDosyaAdi) {
    EXPECT_EQ(seviyeleri_sirala({"10", "9", "HZ"}), (std::vector<std::string>{"9", "10", "HZ"}));
    EXPECT_EQ(seviyeleri_sirala({"HZ", "12", "Mezun", "9"}), (std::vector<std::string>{"9", "12", "HZ", "Mezun"}));
    EXPECT_EQ(dosya_adi("I. Dönem 1. Yazılı Sınav Takvimi", {"9", "10"}), "I._Dönem_1._Yazılı_Sınav_Takvimi_9_10.pdf");
    EXPECT_EQ(dosya_adi("II. Dönem 2. Yazılı Sınav Takvimi", {"9", "10", "HZ"}),
              "II._Dönem_2._Yazılı_Sınav_Takvimi_9_10_HZ.pdf");
    // Klasör ayırıcıları adda kalmaz.
    EXPECT_EQ(dosya_adi("a/b\\c d", {"9", "../x"}), "a_b_c_d_9_.._x.pdf");
    // The level is the text before the '-', kept untrimmed; a name without '-' is its own level.
    EXPECT_EQ(sinif_seviyesi("9-A"), "9");
    EXPECT_EQ(sinif_seviyesi(" 10 -B"), " 10 ");
    EXPECT_EQ(sinif_seviyesi("Kütüphane"), "Kütüphane");
}

TEST(CizelgeDuzeni, SayfaGruplari) {
    struct Durum {
        const char* ad;
        std::vector<std::string> siniflar;
        std::vector<std::size_t> boylar;
    };
    // Read from the cases: a page holds at most 20 classes and whole levels share a page while
    // they fit (8 + 8 = 16, a further 8 would exceed 20). A level split across pages is not merged
    // with the next one, so 25 + 3 gives 20, 5, 3 rather than 20, 8.
    const std::vector<Durum> durumlar = {
        {"12 + 9", ekle(siniflar("9", 12), siniflar("10", 9)), {12, 9}},
        {"8 + 8 + 8", ekle(ekle(siniflar("9", 8), siniflar("10", 8)), siniflar("11", 8)), {16, 8}},
        {"25 + 3", ekle(siniflar("9", 25), siniflar("10", 3)), {20, 5, 3}},
        {"45", siniflar("12", 45), {20, 20, 5}},
        {"20 tam", siniflar("9", 20), {20}},
        {"tek sınıf", {"9-A"}, {1}},
    };
    for (const auto& d : durumlar) EXPECT_EQ(boylar(sayfa_gruplari(d.siniflar)), d.boylar) << d.ad;

    // Sayısal olmayan seviyeler (HZ, "-" yok, boşluklu sayı) 999 grubunda sona gider, sıraları korunur.
    const auto g = sayfa_gruplari({"HZ-A", "10-A", "Kütüphane", " 9-A", "9-B", "HZ-B"});
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0], (std::vector<std::string>{"9-B", "10-A", "HZ-A", "Kütüphane", " 9-A", "HZ-B"}));
}

TEST(CizelgeDuzeni, HucreMetniVeBirlesenHucreler) {
    const std::vector<std::string> g = {"9-A", "9-B", "9-C", "10-A", "10-B", "10-C"};
    const TakvimOturumu o = oturum({
        grup({"9-A", "9-B", "10-A"}, "Matematik"),
        grup({"9-C", "10-B"}, "Fizik"),
        grup({"9-C", "10-B", "9-A"}, "Kimya"),
        grup({"10-B"}, "Fizik"),   // aynı ad bir kez
        grup({"10-C"}, "Kimya"),
        grup({"10-C"}, "Fizik"),
    });
    std::vector<std::string> m;
    // Each cell lists the lessons of every group containing the class in group order, a repeated
    // name once, joined by "<br/>", or "-" when none match; 10-B sees Fizik, Kimya, Fizik and gets
    // "Fizik<br/>Kimya".
    for (const auto& s : g) m.push_back(hucre_metni(o, s));
    EXPECT_EQ(m, (std::vector<std::string>{"Matematik<br/>Kimya", "Matematik", "Fizik<br/>Kimya", "Matematik",
                                           "Fizik<br/>Kimya", "Kimya<br/>Fizik"}));
    EXPECT_EQ(hucre_metni(o, "9-a"), "-");   // ad birebir eşleşir

    // 9-B ile 10-A aynı metin ama ayrı seviye: ayrı hücre. Ters sıradaki iki ders: ayrı hücre.
    EXPECT_EQ(kosular(m, g), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    // The four Fizik cells give {0, 2} for level 9, while 10-A stands alone; the two "-" cells of
    // level 10 are not merged either.
    EXPECT_EQ(kosular({"Fizik", "Fizik", "Fizik", "Fizik", "-", "-"}, g),
              (std::vector<std::pair<int, int>>{{0, 2}, {3, 3}, {4, 4}, {5, 5}}));
    // Empty "-" cells stay separate even within one level, while the three Tarih cells of level 10
    // merge into {3, 5}.
    EXPECT_EQ(kosular({"-", "-", "-", "Tarih", "Tarih", "Tarih"}, g),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 5}}));
    // Seviye kırpılmadan karşılaştırılır: "9 -B" ile "9-A" ayrı seviye.
    EXPECT_EQ(kosular({"Fizik", "Fizik"}, {"9-A", "9 -B"}), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
}

TEST(CizelgeDuzeni, SutunGenislikleri) {
    // Starts at index 1 so only the class columns are summed, excluding the date column.
    auto toplam = [](const std::vector<double>& v) { return std::accumulate(v.begin() + 1, v.end(), 0.0); };
    // 20 sınıf, yatay: tarih sütunu 70; 2 sınıf, dikey: 555 / 3 = 185.
    const auto yirmi = siniflar("9", 20);
    // With 802 pt and 20 classes an even share is 802 / 21 ≈ 38, below the 70 minimum, so the date
    // column takes 70 and the other 732 is split evenly.
    auto w = sutun_genislikleri({}, yirmi, 802);
    EXPECT_DOUBLE_EQ(w[0], 70);
    EXPECT_NEAR(toplam(w), 732, 1e-9);
    for (std::size_t i = 2; i < w.size(); ++i) EXPECT_DOUBLE_EQ(w[i], w[1]);   // hep "-": eşit
    w = sutun_genislikleri({}, {"9-A", "9-B"}, 555);
    EXPECT_DOUBLE_EQ(w[0], 185);
    EXPECT_DOUBLE_EQ(w[1], 185);

    // Ağırlıklar: tek sütun 6, iki sütun 3, üç 2, dört ve üstü 1,2; en büyüğü kalır.
    const std::vector<std::string> g = {"9-A", "9-B", "9-C", "9-D", "9-E", "9-F", "9-G", "9-H"};
    const std::vector<TakvimOturumu> oturumlar = {
        oturum({grup({"9-A", "9-B"}, "Fizik"), grup({"9-C", "9-D", "9-E", "9-F"}, "Tarih")}),
        oturum({grup({"9-B"}, "Kimya"), grup({"9-G", "9-H", "9-F"}, "Coğrafya")}),
        oturum({}),
    };
    w = sutun_genislikleri(oturumlar, g, 555);
    // 555 / 9 ≈ 61.7 falls below 70, so tarih = 70 and R = 485.
    const double tarih = std::max(70.0, 555.0 / 9), R = 555 - tarih;
    EXPECT_DOUBLE_EQ(w[0], tarih);
    // 9-B keeps 6 from its lone Kimya cell over 3 from Fizik; 9-F keeps 2 from the three-column
    // Coğrafya over 1.2 from Tarih; the empty session adds nothing.
    const std::vector<double> agirlik = {3, 6, 1.2, 1.2, 1.2, 2, 2, 2};
    const double ta = std::accumulate(agirlik.begin(), agirlik.end(), 0.0);
    std::vector<double> beklenen;
    // Each share is floored at 42, then all are rescaled to sum to R. Here ta = 18.6, 485 * 1.2 /
    // 18.6 ≈ 31.3 becomes 42, the floored total ≈ 517 exceeds 485, and scaling by about 0.94
    // leaves ≈ 39.4.
    for (double a : agirlik) beklenen.push_back(std::max(42.0, R * a / ta));
    const double tb = std::accumulate(beklenen.begin(), beklenen.end(), 0.0);
    for (std::size_t i = 0; i < agirlik.size(); ++i) EXPECT_NEAR(w[i + 1], beklenen[i] * R / tb, 1e-9) << i;
    EXPECT_NEAR(toplam(w), R, 1e-9);
    EXPECT_GT(w[2], w[1]);
    EXPECT_LT(w[3], 42);   // ölçekleme sonrası 42'nin altına inebilir
}

TEST(Paletler, SeviyeRenkleri) {
    using namespace paletler;
    ASSERT_EQ(palet_adlari(), (std::vector<std::string>{"🎨 Klasik Pastel", "🌸 Bahar Esintisi", "🏢 Soft Kurumsal",
                                                        "🌇 Gün Batımı"}));
    EXPECT_EQ(palet_getir("🎨 Klasik Pastel").size(), 12u);
    EXPECT_EQ(palet_getir("🌇 Gün Batımı").back(), "#ffc8a2");
    // An unknown palette name yields the very same object as "🎨 Klasik Pastel", yet it is not
    // reported as existing.
    EXPECT_EQ(&palet_getir("Eski Palet"), &palet_getir("🎨 Klasik Pastel"));
    EXPECT_FALSE(palet_var_mi("Eski Palet"));

    // İlk görünüş sırası, kırpılmış seviye, palet bitince baştan.
    const Palet kisa = {"#111111", "#222222"};
    // " 9 -B" trims to "9", already seen, so it takes no colour. The others are coloured in order
    // of first appearance, alternating through the two-entry palette.
    const auto h = seviye_renkleri({"HZ-A", "9-A", " 9 -B", "10-A", "HZ-B", "11-A"}, kisa);
    EXPECT_EQ(h.at("HZ"), "#111111");
    EXPECT_EQ(h.at("9"), "#222222");
    EXPECT_EQ(h.at("10"), "#111111");
    EXPECT_EQ(h.at("11"), "#222222");
    EXPECT_EQ(h.size(), 4u);
}
