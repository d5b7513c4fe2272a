// Dağıtım koşusunun belirlenmiş durumları.
//
// Yerleştirme adımını doğrudan görmek için "Sınıfında Kalsın" öğrencileri
// kullanılır: salonları seçilmemişse genel yerleştirmeyle oturtulur ve yerel
// arama onları hiç oynatmaz, dolayısıyla son harita yerleştirmenin kendisidir.
#include "servisler/yerlesim_cekirdegi/ortak.h"

#include <gtest/gtest.h>

#include <map>

using namespace yt;

namespace {

constexpr const char* KUSURSUZ = "\n✅ Hiçbir salonda kural ihlali saptanmadı. Mükemmel Dağılım!";
constexpr const char* BASLANGIC = "Gelişmiş Dörtlü Kova (Satranç) Optimizasyon Motoru Başladı...\n";

std::string bitis(int tur) {
    return "Optimizasyon " + std::to_string(tur) +
           ". Adımda Başarıyla Tamamlandı (5 Tur Boyunca Değişim Gerekmedi)!\n";
}

// Kaç öğrenci hangi koltuk kovasına oturdu; grup (ders) adına göre.
std::map<std::string, std::map<int, int>> ders_kova_dagilimi(const Yerlesim& y) {
    std::map<std::string, std::map<int, int>> d;
    for (const auto& s : y)
        for (const auto& [kod, k] : s.koltuklar)
            if (k.ogr) ++d[k.ogr->ders][kova(k)];
    return d;
}

std::vector<SinavOgrencisi> kalanlar(int ilk_id, int adet, const std::string& ders, const std::string& sinif = "") {
    std::vector<SinavOgrencisi> v;
    for (int i = 0; i < adet; ++i)
        v.push_back(ogr(ilk_id + i, sinif.empty() ? "9-" + std::to_string(ilk_id + i) : sinif, ders, "Erkek",
                        "Sınıfında Kalsın"));
    return v;
}

std::vector<SinavOgrencisi> birlestir(std::vector<std::vector<SinavOgrencisi>> parcalar) {
    std::vector<SinavOgrencisi> v;
    for (auto& p : parcalar) v.insert(v.end(), p.begin(), p.end());
    return v;
}

}  // namespace

TEST(Dagitim, OgrenciYok) {
    Motor mt({}, {tam_salon("S1"), tam_salon("S2", 2)});
    auto [y, ist] = mt.m.dagitimi_yap();
    EXPECT_EQ(ist, (DagitimIstatistigi{0, 54, 0, KUSURSUZ, 5}));
    EXPECT_EQ(mt.konsol.str(), std::string(BASLANGIC) + bitis(5));
    ASSERT_EQ(y.size(), 2u);
    for (const auto& s : y)
        for (const auto& [kod, k] : s.koltuklar) {
            EXPECT_FALSE(k.ogr);
            EXPECT_EQ(kod, koltuk_kodu(k.x, k.y));
        }
    EXPECT_FALSE(y[0].gozetmen);
}

TEST(Dagitim, TekGrupKovalariSirayla) {
    // Tek grup, 42 koltuk: kova 0 (12), kova 1 (12), kova 2'den 6; kova 3 boş.
    Motor mt(kalanlar(1, 30, "Matematik"), {tam_salon("S")});
    auto [y, ist] = mt.m.dagitimi_yap();
    const auto d = ders_kova_dagilimi(y);
    EXPECT_EQ(d.at("Matematik"), (std::map<int, int>{{0, 12}, {1, 12}, {2, 6}}));
    EXPECT_EQ(ist.giren, 30);
    EXPECT_EQ(ist.iterasyon, 5);  // kimse oynatılamaz
}

TEST(Dagitim, IkiGrupTekSatirlardaSirayla) {
    // 11 ve 10 öğrenci: büyük grup A/C/E, diğeri B/D/F, hepsi tek satırlarda.
    auto ogrs = birlestir({kalanlar(1, 10, "Fizik"), kalanlar(11, 11, "Matematik")});
    Motor mt(ogrs, {tam_salon("S")});
    auto [y, ist] = mt.m.dagitimi_yap();
    const auto d = ders_kova_dagilimi(y);
    EXPECT_EQ(d.at("Matematik"), (std::map<int, int>{{0, 11}}));
    EXPECT_EQ(d.at("Fizik"), (std::map<int, int>{{1, 10}}));
    for (const auto& [kod, k] : y[0].koltuklar) {
        if (k.y % 2 == 0) {
            EXPECT_FALSE(k.ogr) << kod;
        }
    }
}

TEST(Dagitim, DortVeFazlaGruptaKovaBoyutlari) {
    struct Durum {
        std::vector<int> grup_boylari;                  // girdi sırasıyla
        std::vector<std::map<int, int>> beklenen;       // grup i -> (koltuk kovası -> sayı)
    };
    const std::vector<Durum> durumlar{
        // 10, 8, 8, 3+3: sıralama sonrası 10, 8, 8, 6.
        {{10, 8, 8, 3, 3}, {{{0, 10}}, {{1, 8}}, {{2, 8}}, {{3, 3}}, {{3, 3}}}},
        // 5, 4, 4, 4, 4: beşinci grup en az dolu ilk kovaya (1) gider, 8 olur ve
        // kovalar büyükten küçüğe dizilince koltuk kovası 0'a yerleşir.
        {{5, 4, 4, 4, 4}, {{{1, 5}}, {{0, 4}}, {{2, 4}}, {{3, 4}}, {{0, 4}}}},
        // Eşit boylu gruplar girdi sırasını korur.
        {{2, 3, 3, 2, 1}, {{{2, 2}}, {{0, 3}}, {{1, 3}}, {{3, 2}}, {{2, 1}}}},
    };
    for (const auto& d : durumlar) {
        std::vector<SinavOgrencisi> ogrs;
        int id = 1;
        for (std::size_t g = 0; g < d.grup_boylari.size(); ++g) {
            auto p = kalanlar(id, d.grup_boylari[g], "Ders" + std::to_string(g));
            id += d.grup_boylari[g];
            ogrs.insert(ogrs.end(), p.begin(), p.end());
        }
        Motor mt(ogrs, {tam_salon("S")});
        auto [y, ist] = mt.m.dagitimi_yap();
        const auto dag = ders_kova_dagilimi(y);
        for (std::size_t g = 0; g < d.grup_boylari.size(); ++g)
            EXPECT_EQ(dag.at("Ders" + std::to_string(g)), d.beklenen[g]) << "grup " << g;
    }
}

TEST(Dagitim, UcGrupBoyundanBagimsizKovaSirasi) {
    // Girdi sırası 2, 5, 3: en büyük (5) kova 0'a, 3 kova 1'e, 2 kova 2'ye; kova 3 boş.
    auto ogrs = birlestir({kalanlar(1, 2, "A"), kalanlar(3, 5, "B"), kalanlar(8, 3, "C")});
    Motor mt(ogrs, {tam_salon("S")});
    auto [y, ist] = mt.m.dagitimi_yap();
    const auto d = ders_kova_dagilimi(y);
    EXPECT_EQ(d.at("B"), (std::map<int, int>{{0, 5}}));
    EXPECT_EQ(d.at("C"), (std::map<int, int>{{1, 3}}));
    EXPECT_EQ(d.at("A"), (std::map<int, int>{{2, 2}}));
}

TEST(Dagitim, TekSiralikSalondaIkiSinifArkadasi) {
    Motor mt({ogr(7, "9-A", "Matematik"), ogr(8, "9-A", "Matematik")}, {SalonKaydi{"Z-10", {{0, 0, "CIFTLI"}}}});
    auto [y, ist] = mt.m.dagitimi_yap();
    EXPECT_EQ(ist.detay_metni,
              "\n📍 Salon: Z-10\n"
              "    - 1 İhlal -> Sınıf Arkadaşıyla Temas (Ön/Arka/Yan/Çapraz)\n"
              "    - 1 İhlal -> Aynı Seviye ve Dersten Yan Yana\n");
    EXPECT_EQ(ist.ihlal_ogrenci_sayisi, 2);
    EXPECT_EQ(ist.giren, 2);
    EXPECT_EQ(ist.kapasite, 2);
    EXPECT_EQ(ist.iterasyon, 5);
    EXPECT_EQ(mt.konsol.str(), std::string(BASLANGIC) + bitis(5));
}

TEST(Dagitim, OgrenciKoltuktanFazla) {
    std::vector<SinavOgrencisi> ogrs;
    for (int i = 1; i <= 9; ++i) ogrs.push_back(ogr(i, std::to_string(10 + i) + "-A", std::string("D") += std::to_string(i)));
    ogrs.push_back(ogr(10, "9-Z", "X", "Kız", "Katılmayacak"));
    Motor mt(ogrs, {SalonKaydi{"S", {{0, 0, "CIFTLI"}, {1, 1, "TEKLI"}, {3, 2, "SAG_TEKLI"}}}});
    auto [y, ist] = mt.m.dagitimi_yap();
    EXPECT_EQ(ist.giren, 9);
    EXPECT_EQ(ist.kapasite, 4);
    int oturan = 0;
    for (const auto& [kod, k] : y[0].koltuklar) {
        ASSERT_TRUE(k.ogr) << kod;
        EXPECT_NE(k.ogr->id, 10);
        ++oturan;
    }
    EXPECT_EQ(oturan, 4);
    EXPECT_EQ(ist.detay_metni, KUSURSUZ);
}

TEST(Dagitim, OnSiraOgrencisiIcinBirinciSatirKalmadiysa) {
    // 9-A salonunun tek koltuğu A1'e sınıfında kalan öğrenci oturur; ön sıra
    // öğrencisi Z salonunun 3. satırına düşer ve oradan kıpırdayamaz.
    Motor mt({ogr(1, "9-A", "Mat", "Kız", "Sınıfında Kalsın"), ogr(2, "10-B", "Fiz", "Kız", "En Ön Sıra")},
             {SalonKaydi{"9-A", {{0, 0, "TEKLI"}}}, SalonKaydi{"Z", {{2, 2, "CIFTLI"}}}});
    auto [y, ist] = mt.m.dagitimi_yap();
    EXPECT_EQ(koltuk_bul(y, "9-A", "A1")->ogr->id, 1);
    EXPECT_EQ(ist.detay_metni, "\n📍 Salon: Z\n    - 1 İhlal -> En Ön Sıra İhlali\n");
    EXPECT_EQ(ist.ihlal_ogrenci_sayisi, 1);
}

TEST(Dagitim, OnSiraOgrencileriBirinciSatira) {
    std::vector<SinavOgrencisi> ogrs;
    for (int i = 1; i <= 6; ++i) ogrs.push_back(ogr(i, std::to_string(8 + i) + "-A", "D", "Erkek", "En Ön Sıra"));
    for (int i = 7; i <= 30; ++i) ogrs.push_back(ogr(i, std::to_string(100 + i) + "-A", "D" + std::to_string(i)));
    for (std::uint64_t tohum = 1; tohum <= 5; ++tohum) {
        Motor mt(ogrs, {tam_salon("S")}, {}, tohum);
        auto [y, ist] = mt.m.dagitimi_yap();
        for (const auto& [kod, k] : y[0].koltuklar) {
            if (k.ogr && k.ogr->ozel_durum == "En Ön Sıra") {
                EXPECT_EQ(k.y, 1) << kod;
            }
        }
        EXPECT_EQ(ist.detay_metni, KUSURSUZ);
    }
}

TEST(Dagitim, SinifindaKalanHicOynatilmaz) {
    // Aynı sınıftan iki öğrenci, farklı dersler: iki grup, kova 0 ve 1. X'in A1'i
    // ile Y'nin A1'i kova 0'da; a hangisine düşerse orada kalır. b X-B1'e oturur.
    // a X-A1'e düşerse ikisi yan yanadır (100000) ve boş Y-A1 olduğu halde oynatılmaz.
    // Aynı kurulum "Normal" öğrencilerle her seferinde temassız biter.
    const std::vector<SalonKaydi> salonlar{SalonKaydi{"X", {{0, 0, "CIFTLI"}}}, SalonKaydi{"Y", {{0, 0, "TEKLI"}}}};
    int temasli = 0;
    for (std::uint64_t tohum = 1; tohum <= 24; ++tohum) {
        Motor mt({ogr(1, "9-A", "Mat", "Erkek", "Sınıfında Kalsın"), ogr(2, "9-A", "Fiz", "Erkek", "Sınıfında Kalsın")},
                 salonlar, {}, tohum);
        auto [y, ist] = mt.m.dagitimi_yap();
        ASSERT_TRUE(koltuk_bul(y, "X", "B1")->ogr);
        EXPECT_EQ(koltuk_bul(y, "X", "B1")->ogr->id, 2);
        if (koltuk_bul(y, "X", "A1")->ogr) {
            ++temasli;
            EXPECT_EQ(ist.detay_metni,
                      "\n📍 Salon: X\n    - 1 İhlal -> Sınıf Arkadaşıyla Temas (Ön/Arka/Yan/Çapraz)\n");
            EXPECT_EQ(ist.iterasyon, 5);
        }

        // Aynı tohumla yerleştirme aynıdır: temaslı başlayan "Normal" koşu ilk turda
        // bir taşıma yapar ve beş sessiz turdan sonra 6. turda biter.
        const bool basta_temasli = koltuk_bul(y, "X", "A1")->ogr.has_value();
        Motor normal({ogr(1, "9-A", "Mat"), ogr(2, "9-A", "Fiz")}, salonlar, {}, tohum);
        const auto ist2 = normal.m.dagitimi_yap().second;
        EXPECT_EQ(ist2.detay_metni, KUSURSUZ);
        EXPECT_EQ(ist2.iterasyon, basta_temasli ? 6 : 5);
        EXPECT_EQ(normal.konsol.str(), std::string(BASLANGIC) + bitis(ist2.iterasyon));
    }
    EXPECT_GT(temasli, 0);
    EXPECT_LT(temasli, 24);
}

TEST(Dagitim, SinifindaKalanKendiSalonunda) {
    // 9-A salonu seçili ve 3 koltuklu: 9-A'nın ilk üç "Sınıfında Kalsın" öğrencisi
    // oraya, dördüncüsü genel yerleştirmeyle başka salona.
    std::vector<SinavOgrencisi> ogrs;
    for (int i = 1; i <= 4; ++i) ogrs.push_back(ogr(i, "9-A", "D" + std::to_string(i), "Kız", "Sınıfında Kalsın"));
    ogrs.push_back(ogr(5, "10-A", "M"));
    Motor mt(ogrs, {tam_salon("S"), SalonKaydi{"9-A", {{0, 0, "CIFTLI"}, {3, 2, "TEKLI"}}}});
    auto [y, ist] = mt.m.dagitimi_yap();
    std::vector<long long> salon_9a;
    for (const auto& [kod, k] : y[1].koltuklar)
        if (k.ogr) salon_9a.push_back(k.ogr->id);
    std::sort(salon_9a.begin(), salon_9a.end());
    EXPECT_EQ(salon_9a, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(ist.giren, 5);
}

TEST(Dagitim, AyniTohumAyniSonuc) {
    std::vector<SinavOgrencisi> ogrs;
    for (int i = 0; i < 60; ++i)
        ogrs.push_back(ogr(i, std::to_string(9 + i % 3) + "-" + std::string(1, char('A' + i % 4)), "Ders" + std::to_string(i % 2),
                           i % 2 ? "Kız" : "Erkek"));
    Motor a(ogrs, {tam_salon("S1"), tam_salon("S2")}, kriter(1LL), 42);
    Motor b(ogrs, {tam_salon("S1"), tam_salon("S2")}, kriter(1LL), 42);
    EXPECT_EQ(a.m.dagitimi_yap(), b.m.dagitimi_yap());
}

// Yerleştirmenin sayıları rastgelelikten bağımsızdır: yalnız "Sınıfında Kalsın"
// öğrencileriyle (yerel arama kimseyi oynatmaz) son harita yerleştirmenin
// kendisidir. Kendi salonuna giren öğrenciler girdi sırasıyla ilk gelenlerdir;
// gerisi gruplanır, öğrenci kovalarına dağılır ve kova i önce koltuk kovası i'yi,
// o bitince sıradaki dolu kovayı kullanır. Her (öğrenci kovası, koltuk kovası)
// çiftine düşen öğrenci sayısı burada düz bir modelle hesaplanıp karşılaştırılır.
TEST(Dagitim, YerlestirmeSayilariModelle) {
    std::mt19937 r(4242);
    auto sec = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(r); };
    const std::vector<std::string> siniflar{"9-A", "9-Ç", "10-Ğ", "10-B", "HZ-Ş", "11-İ", "Mezun"};
    const std::vector<std::string> dersler{"Matematik", "Türkçe", "Fizik", "Coğrafya", "İngilizce"};
    const std::vector<std::string> durumlar{"CIFTLI", "CIFTLI", "TEKLI", "SAG_TEKLI", "BOS"};

    for (int tur = 0; tur < 400; ++tur) {
        SCOPED_TRACE("tur " + std::to_string(tur));
        std::vector<SalonKaydi> salonlar;
        for (int s = 1 + sec(3); s > 0; --s) {
            SalonKaydi sk{sec(3) == 0 ? siniflar[sec(7)] : "S" + std::to_string(s), {}};
            const int satir = 1 + sec(8);
            for (int rr = 0; rr < satir; ++rr)
                for (int c = 0; c < 3; ++c) sk.siralar.push_back({rr, c, durumlar[sec(5)]});
            salonlar.push_back(sk);
        }
        const int kapasite = toplam_koltuk_sayisi(salonlar);
        const int n = sec(4) == 0 ? kapasite + 1 + sec(10) : sec(kapasite + 1);
        const int grup_cesidi = 1 + sec(8);
        std::vector<SinavOgrencisi> ogrs;
        for (int i = 0; i < n; ++i) {
            const int g = sec(grup_cesidi);
            ogrs.push_back(ogr(i + 1, siniflar[g % 7], dersler[g % 5], sec(2) ? "Kız" : "Erkek", "Sınıfında Kalsın"));
        }
        Motor mt(ogrs, salonlar, {}, 77 + static_cast<std::uint64_t>(tur));
        auto [y, ist] = mt.m.dagitimi_yap();
        ASSERT_EQ(ist.iterasyon, 5);

        // Öğrencinin oturduğu yer: (salon dizini, koltuk kovası).
        std::map<long long, std::pair<std::size_t, int>> yer;
        for (std::size_t s = 0; s < y.size(); ++s)
            for (const auto& [kod, k] : y[s].koltuklar)
                if (k.ogr) yer[k.ogr->id] = {s, kova(k)};

        // 1. Kendi salonu: her salon, adını taşıyan sınıfın öğrencilerinden girdi
        //    sırasıyla ilk gelenleri koltuk sayısı kadar alır.
        std::vector<int> digerleri;        // ogrs dizinleri, girdi sırasıyla
        std::vector<int> bos_kova(4, 0);   // kendi salonu dolduktan sonra koltuk kovası boyları
        std::map<std::size_t, int> salonda;
        for (std::size_t s = 0; s < y.size(); ++s)
            for (const auto& [kod, k] : y[s].koltuklar) ++bos_kova[kova(k)];
        for (int i = 0; i < n; ++i) {
            std::size_t s = 0;
            while (s < y.size() && y[s].ad != ogrs[i].sinif) ++s;
            if (s < y.size() && salonda[s] < static_cast<int>(y[s].koltuklar.size())) {
                ++salonda[s];
                ASSERT_TRUE(yer.count(ogrs[i].id));
                EXPECT_EQ(yer[ogrs[i].id].first, s) << "öğrenci " << ogrs[i].id;
                --bos_kova[yer[ogrs[i].id].second];
            } else {
                digerleri.push_back(i);
            }
        }

        // 2. Gruplar (ilk öğrencinin sırasında), büyükten küçüğe; öğrenci kovaları.
        std::vector<std::string> anahtarlar;
        std::vector<std::vector<int>> gruplar;
        for (int i : digerleri) {
            const std::string a = ogrenci_seviyesi(ogrs[i].sinif) + "_" + ogrs[i].ders;
            const auto it = std::find(anahtarlar.begin(), anahtarlar.end(), a);
            if (it == anahtarlar.end()) {
                anahtarlar.push_back(a);
                gruplar.push_back({i});
            } else {
                gruplar[static_cast<std::size_t>(it - anahtarlar.begin())].push_back(i);
            }
        }
        std::stable_sort(gruplar.begin(), gruplar.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
        std::vector<std::vector<int>> kovalar(4);
        if (gruplar.size() >= 4) {
            for (const auto& g : gruplar) {
                std::size_t en_az = 0;
                for (std::size_t b = 1; b < 4; ++b)
                    if (kovalar[b].size() < kovalar[en_az].size()) en_az = b;
                kovalar[en_az].insert(kovalar[en_az].end(), g.begin(), g.end());
            }
            std::stable_sort(kovalar.begin(), kovalar.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
        } else {
            for (std::size_t g = 0; g < gruplar.size(); ++g) kovalar[g] = gruplar[g];
        }

        // 3. Beklenen sayılar: kova i önce koltuk kovası i, sonra i+1, i+2, i+3;
        //    yer kalmazsa oturmaz (sütun 4).
        std::vector<std::vector<int>> beklenen(4, std::vector<int>(5, 0)), gercek = beklenen;
        for (int i = 0; i < 4; ++i) {
            for (std::size_t adet = 0; adet < kovalar[i].size(); ++adet) {
                int b = 4;
                for (int adim = 0; adim < 4; ++adim)
                    if (bos_kova[(i + adim) % 4] > 0) {
                        b = (i + adim) % 4;
                        break;
                    }
                if (b < 4) --bos_kova[b];
                ++beklenen[i][b];
            }
            for (int o : kovalar[i]) ++gercek[i][yer.count(ogrs[o].id) ? yer[ogrs[o].id].second : 4];
        }
        EXPECT_EQ(gercek, beklenen);
        if (::testing::Test::HasFailure()) return;
    }
}
