// Koltuk haritası, koltuk kodu, ölçüt değerleri ve öğrenci cezası.
#include "servisler/yerlesim_cekirdegi/ortak.h"

#include <gtest/gtest.h>

#include <map>

using namespace yt;

namespace {

// Collects the seat codes in the order the map holds them, so the tests can compare whole
// orderings at once.
std::vector<std::string> kodlar(const KoltukHaritasi& h) {
    std::vector<std::string> k;
    for (const auto& [kod, kayit] : h) k.push_back(kod);
    return k;
}

// Builds an engine with no students and no halls. Only its map-building, seat-counting and penalty
// methods are used here. Seed 1 keeps every run the same.
YerlesimCekirdegi motor(DagitimKriterleri k = {}) {
    return YerlesimCekirdegi({}, {}, std::move(k), std::make_unique<TohumluRastgele>(1));
}

}  // namespace

// An empty row list, or rows that are all "BOS" or use the lowercase "tekli", give an empty map,
// so status names are matched exactly. The cases show how a row becomes seats: column c gives the
// letters at index 2c (left) and 2c+1 (right), and row r gives the number r+1. So {0, 2,
// "SAG_TEKLI"} is the right seat F1 with x 5 and y 1, and {0, 2, "TEKLI"} is the left seat E1 with
// x 4.
TEST(KoltukHaritasi, SiraDurumlariVeSirasi) {
    auto m = motor();
    EXPECT_TRUE(m.koordinat_matrisi_olustur({}).empty());
    EXPECT_TRUE(m.koordinat_matrisi_olustur({{0, 0, "BOS"}, {1, 2, "BOS"}, {2, 1, "tekli"}}).empty());

    auto h = m.koordinat_matrisi_olustur({{0, 2, "SAG_TEKLI"}});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].first, "F1");
    EXPECT_EQ(h[0].second, (KoltukKaydi{5, 1, std::nullopt}));
    h = m.koordinat_matrisi_olustur({{0, 2, "TEKLI"}});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].first, "E1");
    EXPECT_EQ(h[0].second.x, 4);

    // Koltuklar sıra kayıtlarının sırasıyla; çift sırada önce sol koltuk.
    h = m.koordinat_matrisi_olustur(
        {{11, 1, "CIFTLI"}, {0, 0, "TEKLI"}, {6, 2, "CIFTLI"}, {2, 0, "BOS"}, {3, 1, "SAG_TEKLI"}});
    // {11, 1, "CIFTLI"} covers letter indexes 2 and 3 and number 12, which gives C12 then D12. The
    // later rows follow in input order, not sorted by position.
    EXPECT_EQ(kodlar(h), (std::vector<std::string>{"C12", "D12", "A1", "E7", "F7", "D4"}));
    EXPECT_EQ(h[0].second.x, 2);
    EXPECT_EQ(h[0].second.y, 12);

    // Aynı yere ikinci kayıt yeni koltuk açmaz; koltuk ilk yerinde kalır.
    h = m.koordinat_matrisi_olustur({{0, 0, "CIFTLI"}, {1, 0, "TEKLI"}, {0, 0, "TEKLI"}});
    // The third row repeats position (0, 0) as "TEKLI". A1 is already there from the "CIFTLI" row,
    // so nothing is added and A1 stays first.
    EXPECT_EQ(kodlar(h), (std::vector<std::string>{"A1", "B1", "A2"}));
}

// "CIFTLI" counts two seats, "TEKLI" and "SAG_TEKLI" one each, and "BOS" none, so the mixed hall
// gives 2+1+1+0 = 4. Two "CIFTLI" rows at the same position still give 2.
TEST(KoltukHaritasi, KoltukSayisiMotorunSayimiyla) {
    EXPECT_EQ(salon_koltuk_sayisi({}), 0);
    EXPECT_EQ(salon_koltuk_sayisi(tam_salon("X").siralar), 42);
    EXPECT_EQ(salon_koltuk_sayisi({{0, 0, "CIFTLI"}, {0, 1, "TEKLI"}, {0, 2, "SAG_TEKLI"}, {1, 0, "BOS"}}), 4);
    EXPECT_EQ(salon_koltuk_sayisi({{0, 0, "CIFTLI"}, {0, 0, "CIFTLI"}}), 2);

    // Aynı adlı iki salonda sonraki geçerli: dağıtımın kapasitesi de böyle sayar.
    std::vector<SalonKaydi> salonlar{tam_salon("A", 2), SalonKaydi{"B", {{0, 0, "TEKLI"}}},
                                     SalonKaydi{"A", {{0, 0, "CIFTLI"}}}};
    // The capacity of 3 is B's single seat plus the later A's double row. The earlier A is not
    // counted at all.
    EXPECT_EQ(toplam_koltuk_sayisi(salonlar), 3);
    Motor mt({}, salonlar);
    // dagitimi_yap returns the layout and its statistics together. The layout holds two halls, not
    // three, because the duplicate name collapses into one hall.
    auto [y, ist] = mt.m.dagitimi_yap();
    EXPECT_EQ(ist.kapasite, 3);
    ASSERT_EQ(y.size(), 2u);
    EXPECT_EQ(y[0].ad, "A");
    EXPECT_EQ(y[0].koltuklar.size(), 2u);
}

// Columns -1, 3 and 7 each make building the map throw, even after a valid first row. The message
// names the bad column and the allowed range.
TEST(KoltukHaritasi, SutunAraliginDisindaysaAcikHata) {
    auto m = motor();
    for (int sutun : {-1, 3, 7}) {
        try {
            m.koordinat_matrisi_olustur({{0, 0, "CIFTLI"}, {4, sutun, "CIFTLI"}});
            FAIL() << "hata beklenirdi: sütun " << sutun;
        } catch (const YerlesimHatasi& e) {
            const std::string metin = e.what();
            EXPECT_NE(metin.find("sütun " + std::to_string(sutun)), std::string::npos) << metin;
            EXPECT_NE(metin.find("0, 1 ya da 2"), std::string::npos) << metin;
        }
    }
    // "BOS" durumlu bir sıra da olsa sütun bozuksa girdi bozuktur.
    EXPECT_THROW(salon_koltuk_sayisi({{0, 3, "BOS"}}), YerlesimHatasi);
    EXPECT_THROW(toplam_koltuk_sayisi({SalonKaydi{"X", {{0, 5, "TEKLI"}}}}), YerlesimHatasi);

    // During a full distribution the same error carries the hall name in quotes as a prefix. The
    // student is needed so the run reaches the point where the hall is read.
    Motor mt({ogr(1, "9-A", "Mat")}, {tam_salon("A"), SalonKaydi{"X", {{0, 3, "CIFTLI"}}}});
    try {
        mt.m.dagitimi_yap();
        FAIL() << "hata beklenirdi";
    } catch (const YerlesimHatasi& e) {
        EXPECT_EQ(std::string(e.what()),
                  "\"X\" salonu: Geçersiz sıra kaydı: satır 0, sütun 3. Sıra sütunu 0, 1 ya da 2 olmalıdır.");
    }
}

// The first argument is the letter index (0 is A) and the second is the row number. Index 6 is
// past F, so the code is empty.
TEST(KoltukKodu, HarfVeSatir) {
    EXPECT_EQ(koltuk_kodu(0, 1), "A1");
    EXPECT_EQ(koltuk_kodu(5, 7), "F7");
    EXPECT_EQ(koltuk_kodu(2, 12), "C12");
    EXPECT_EQ(koltuk_kodu(6, 1), "");
}

// Only boolean true, integer 1 and double 1.0 switch a criterion on. An empty value, other numbers
// and any text, including "1", leave it off.
TEST(Kriter, YalnizcaBirSayisiAcar) {
    struct Durum {
        KriterDegeri deger;
        bool acik;
    };
    const std::vector<Durum> durumlar{
        {std::monostate{}, false}, {true, true},           {false, false},         {1LL, true},
        {0LL, false},              {2LL, false},           {-1LL, false},          {1.0, true},
        {0.5, false},              {std::string("1"), false}, {std::string("evet"), false},
        {std::string("true"), false},
    };
    // The case index is printed so a failing row in the table can be identified.
    for (std::size_t i = 0; i < durumlar.size(); ++i) EXPECT_EQ(kriter_acik_mi(durumlar[i].deger), durumlar[i].acik) << i;
}

// Ceza tablosu: iki öğrenci tam bir salonda verilen koltuklarda; her birinin cezası.
TEST(Ceza, Tablo) {
    // A row holds a case name, two students with their seat codes, the criteria and each student's
    // expected penalty.
    struct Satir {
        const char* ad;
        SinavOgrencisi a;
        const char* ka;
        SinavOgrencisi b;
        const char* kb;
        DagitimKriterleri kr;
        long long ceza_a, ceza_b;
    };
    const auto mat = [](long long id, const char* sinif, std::optional<std::string> c = "Erkek",
                        const char* ozel = "Normal") { return ogr(id, sinif, "Matematik", c, ozel); };
    // Side by side with the same level and course costs 5000. Diagonal costs 1000. One behind the
    // other costs more further back: A1–A2 is 60, A2–A3 is 110 and D6–D7 is 310. Level is the part
    // before the dash ("9A" is not level 9), and course names must match exactly. Classmates cost
    // 100000 in any neighbouring position, and 105000 with the same course. With separation on,
    // different genders side by side add 50000. Two empty genders count as equal, and an empty
    // gender counts as different from "Kız". With the mixing criterion, equal genders cost
    // instead. A student marked "En Ön Sıra" outside row 1 adds 100000, and only that exact
    // spelling counts.
    const std::vector<Satir> tablo{
        {"seviye-ders yan yana", mat(1, "9-A"), "A1", mat(2, "9-B"), "B1", {}, 5000, 5000},
        {"iki sıra arasında yan yana", mat(1, "9-A"), "B3", mat(2, "9-B"), "C3", {}, 5000, 5000},
        {"çapraz", mat(1, "9-A"), "B3", mat(2, "9-B"), "C4", {}, 1000, 1000},
        {"arka arkaya 1-2", mat(1, "9-A"), "A1", mat(2, "9-B"), "A2", {}, 60, 60},
        {"arka arkaya 6-7", mat(1, "9-A"), "D6", mat(2, "9-B"), "D7", {}, 310, 310},
        {"farklı seviye", mat(1, "9-A"), "A1", mat(2, "10-A"), "B1", {}, 0, 0},
        {"uzak", mat(1, "9-A"), "A1", mat(2, "9-B"), "C1", {}, 0, 0},
        {"ders farkı büyük/küçük harf", mat(1, "9-A"), "A1", ogr(2, "9-B", "matematik"), "B1", {}, 0, 0},
        {"harfli seviye", mat(1, "HZ-A"), "A1", mat(2, "HZ-B"), "B1", {}, 5000, 5000},
        {"tiresiz sınıf ayrı seviye", mat(1, "9A"), "A1", mat(2, "9-B"), "B1", {}, 0, 0},
        {"sınıf arkadaşı farklı ders yan", mat(1, "9-A"), "A1", ogr(2, "9-A", "Fizik"), "B1", {}, 100000, 100000},
        {"sınıf arkadaşı farklı ders arka", mat(1, "9-A"), "A1", ogr(2, "9-A", "Fizik"), "A2", {}, 100000, 100000},
        {"sınıf arkadaşı farklı ders çapraz", mat(1, "9-A"), "B1", ogr(2, "9-A", "Fizik"), "C2", {}, 100000, 100000},
        {"sınıf arkadaşı aynı ders yan", mat(1, "9-A"), "A1", mat(2, "9-A"), "B1", {}, 105000, 105000},
        {"ayrı: kız-erkek yan", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Erkek"), "B1", kriter(1LL), 50000, 50000},
        {"ayrı true", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Erkek"), "B1", kriter(true), 50000, 50000},
        {"ayrı 1.0", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Erkek"), "B1", kriter(1.0), 50000, 50000},
        {"ayrı metin \"1\" kapalı", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Erkek"), "B1",
         kriter(std::string("1")), 0, 0},
        {"ayrı: aynı cinsiyet", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Kız"), "B1", kriter(1LL), 0, 0},
        {"ayrı: arka arkaya sayılmaz", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Erkek"), "A2", kriter(1LL), 0, 0},
        {"ayrı: çapraz sayılmaz", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Erkek"), "B2", kriter(1LL), 0, 0},
        {"ayrı: E ile Erkek farklı metin", mat(1, "9-A", "E"), "A1", mat(2, "10-A", "Erkek"), "B1", kriter(1LL),
         50000, 50000},
        {"karışık: iki kız", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Kız"), "B1", kriter({}, 1LL), 50000, 50000},
        {"karışık: kız-erkek", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Erkek"), "B1", kriter({}, 1LL), 0, 0},
        {"karışık metin kapalı", mat(1, "9-A", "Kız"), "A1", mat(2, "10-A", "Kız"), "B1",
         kriter({}, std::string("evet")), 0, 0},
        {"ölçütler kapalı: cinsiyet etkisiz", mat(1, "9-A", "Kız"), "A1", mat(2, "9-B", "Erkek"), "B1", kriter(0LL, 0LL),
         5000, 5000},
        {"karışık: iki boş cinsiyet eşit", mat(1, "9-A", std::nullopt), "A1", mat(2, "10-A", std::nullopt), "B1",
         kriter({}, 1LL), 50000, 50000},
        {"karışık: boş ile Kız farklı", mat(1, "9-A", std::nullopt), "A1", mat(2, "10-A", "Kız"), "B1",
         kriter({}, 1LL), 0, 0},
        {"ayrı: boş ile Kız farklı", mat(1, "9-A", std::nullopt), "A1", mat(2, "10-A", "Kız"), "B1", kriter(1LL),
         50000, 50000},
        {"ayrı: iki boş eşit", mat(1, "9-A", std::nullopt), "A1", mat(2, "10-A", std::nullopt), "B1", kriter(1LL), 0,
         0},
        {"hepsi birden", mat(1, "9-A", "Kız"), "A1", mat(2, "9-A", "Erkek"), "B1", kriter(1LL), 155000, 155000},
        {"en ön sıra 2. satırda", mat(1, "9-A", "Kız", "En Ön Sıra"), "A2", mat(2, "10-A"), "F7", {}, 100000, 0},
        {"en ön sıra 1. satırda", mat(1, "9-A", "Kız", "En Ön Sıra"), "A1", mat(2, "10-A"), "F7", {}, 0, 0},
        {"en ön sıra + arka", mat(1, "9-A", "Kız", "En Ön Sıra"), "A3", mat(2, "9-B"), "A2", {}, 100110, 110},
        {"bilinmeyen özel durum Normal gibi", mat(1, "9-A", "Kız", "en ön sıra"), "A3", mat(2, "10-A"), "F7", {}, 0, 0},
    };
    // Each case gets a fresh engine with its own criteria and a full 42-seat hall, so cases cannot
    // affect each other.
    for (const auto& s : tablo) {
        auto m = motor(s.kr);
        Yerlesim y{{"S", m.koordinat_matrisi_olustur(tam_salon("S").siralar), std::nullopt}};
        // Both seat codes lie inside a full hall, so koltuk_bul finds them.
        y[0].koltuk_bul(s.ka)->ogr = s.a;
        y[0].koltuk_bul(s.kb)->ogr = s.b;
        EXPECT_EQ(m.ceza_hesapla_ogrenci("S", s.ka, &s.a, y), s.ceza_a) << s.ad;
        EXPECT_EQ(m.ceza_hesapla_ogrenci("S", s.kb, &s.b, y), s.ceza_b) << s.ad;
        // Koltuğun kendi sakini hiç sayılmaz: öğrenci henüz oturmamışken de aynı ceza.
        y[0].koltuk_bul(s.ka)->ogr.reset();
        EXPECT_EQ(m.ceza_hesapla_ogrenci("S", s.ka, &s.a, y), s.ceza_a) << s.ad;
    }
}

// A student next to b's seats in a different hall gets 0 even with gender separation on, and a
// null student gets 0. An unknown hall or a seat code outside the hall throws.
TEST(Ceza, SalonlarArasiEtkiYokBosOgrenciSifir) {
    auto m = motor(kriter(1LL));
    const auto a = ogr(1, "9-A", "Mat", "Kız", "En Ön Sıra");
    const auto b = ogr(2, "9-A", "Mat", "Erkek");
    Yerlesim y{{"S1", m.koordinat_matrisi_olustur(tam_salon("S1").siralar), std::nullopt},
               {"S2", m.koordinat_matrisi_olustur(tam_salon("S2").siralar), std::nullopt}};
    koltuk_bul(y, "S1", "A1")->ogr = a;
    koltuk_bul(y, "S2", "B1")->ogr = b;
    koltuk_bul(y, "S2", "A2")->ogr = b;
    EXPECT_EQ(m.ceza_hesapla_ogrenci("S1", "A1", &a, y), 0);
    EXPECT_EQ(m.ceza_hesapla_ogrenci("S1", "F7", nullptr, y), 0);
    EXPECT_THROW(m.ceza_hesapla_ogrenci("S3", "A1", &a, y), YerlesimHatasi);
    EXPECT_THROW(m.ceza_hesapla_ogrenci("S1", "G1", &a, y), YerlesimHatasi);
}

// With three items, the standard deviation of each count is about 91, so 460 is about five of
// them. For seven values it is about 93.
TEST(Rastgele, EsitSecimVeKaristirmaDuzgun) {
    TohumluRastgele r(99);
    // Üç elemanın altı sıralaması eşit sıklıkta (60000 / 6, 5 sigma payla).
    std::map<std::vector<int>, int> sikliklar;
    for (int i = 0; i < 60000; ++i) {
        std::vector<int> v{0, 1, 2};
        karistir(r, v);
        ++sikliklar[v];
    }
    ASSERT_EQ(sikliklar.size(), 6u);
    for (const auto& [v, n] : sikliklar) EXPECT_NEAR(n, 10000, 460);

    // 2^64'e bölünmeyen bir n için de eşit: 0..6.
    std::vector<int> sayilar(7, 0);
    for (int i = 0; i < 70000; ++i) ++sayilar[esit_sec(r, 7)];
    for (int n : sayilar) EXPECT_NEAR(n, 10000, 480);
    // With n of 1 the only possible result is 0.
    EXPECT_EQ(esit_sec(r, 1), 0u);

    // Aynı tohum aynı dizi.
    TohumluRastgele a(5), b(5);
    // Two sources with the same seed must give the same first ten values, which is what makes the
    // other tests repeatable.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.sonraki(), b.sonraki());
}
