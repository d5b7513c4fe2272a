// Rastgele oturumlarda motorun sonucunu, motordan ayrı yazılmış düz bir
// denetçiyle karşılaştırır: ihlal sayımı, rapor metni, ihlalci öğrenci sayısı;
// ayrıca herkesin bir kez oturması, kendi salonunda kalanlar, koltuk kodları
// ve yerel aramanın bitişte gerçekten takıldığı (hiçbir taşıma ya da yer
// değiştirme kazandırmıyor) denetlenir.
#include "servisler/yerlesim_cekirdegi/ortak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace yt;

namespace {

// --- Denetçi: motorun koduna dayanmaz --------------------------------------

std::string seviye_of(const std::string& sinif) {
    // Returns the class text before the first '-', so "10-A" gives "10" and "12-Ö-2" gives "12". A
    // class with no dash, such as "11" or "9A", is returned whole.
    std::string s;
    for (char c : sinif) {
        if (c == '-') break;
        s += c;
    }
    return s;
}

// `ihlalciler` is a set, so a student involved in several violations is counted once.
struct Denetim {
    std::string detay;
    std::set<long long> ihlalciler;
};

// Recounts violations per hall in a vector of (label, count) pairs. The report lists labels in the
// order they first occur. A "En Ön Sıra" student beyond row 1 is one violation. Every neighbouring
// pair within one step in x and y is checked once, and a single pair can add several labels.
Denetim denetle(const Yerlesim& y, bool ayri, bool karisik) {
    Denetim d;
    for (const auto& salon : y) {
        std::vector<std::pair<std::string, int>> sayac;
        auto say = [&](const std::string& ad) {
            auto it = std::find_if(sayac.begin(), sayac.end(), [&](const auto& p) { return p.first == ad; });
            if (it == sayac.end())
                sayac.emplace_back(ad, 1);
            else
                ++it->second;
        };
        for (const auto& [kod1, p] : salon.koltuklar) {
            if (!p.ogr) continue;
            const auto& a = *p.ogr;
            if (a.ozel_durum == "En Ön Sıra" && p.y > 1) {
                say("En Ön Sıra İhlali");
                d.ihlalciler.insert(a.id);
            }
            for (const auto& [kod2, q] : salon.koltuklar) {
                if (!q.ogr || kod2 == kod1) continue;
                // Keeps only q that come after p in row-then-column order. For p=(1,1) and
                // q=(2,1), the pair is counted from p, and the reverse (q first) is skipped.
                const bool sonra = q.y > p.y || (q.y == p.y && q.x > p.x);
                if (!sonra || std::abs(q.x - p.x) > 1 || std::abs(q.y - p.y) > 1) continue;
                const auto& b = *q.ogr;
                const bool yan = q.y == p.y;
                bool var = false;
                // Gender rules apply only to side-by-side seats. Because of the else-if, a pair
                // gets at most one gender label. Two empty genders compare equal, while "E" and
                // "Erkek" differ.
                if (ayri && yan && a.cinsiyet != b.cinsiyet) {
                    say("Kız/Erkek Oturma Kuralı İhlali");
                    var = true;
                } else if (karisik && yan && a.cinsiyet == b.cinsiyet) {
                    say("Kız/Erkek Karışık Oturma İhlali");
                    var = true;
                }
                if (a.sinif == b.sinif) {
                    say("Sınıf Arkadaşıyla Temas (Ön/Arka/Yan/Çapraz)");
                    var = true;
                }
                if (seviye_of(a.sinif) == seviye_of(b.sinif) && a.ders == b.ders) {
                    // Same row gives "Yan Yana", same column gives "Arka Arkaya", and anything
                    // else is "Çapraz".
                    say(yan ? "Aynı Seviye ve Dersten Yan Yana"
                            : q.x == p.x ? "Aynı Seviye ve Dersten Arka Arkaya" : "Aynı Seviye ve Dersten Çapraz");
                    var = true;
                }
                if (var) {
                    d.ihlalciler.insert(a.id);
                    d.ihlalciler.insert(b.id);
                }
            }
        }
        // A hall with no counts adds nothing to the text. If every hall is clean, the success line
        // below becomes the whole text.
        if (!sayac.empty()) {
            d.detay += "\n📍 Salon: " + salon.ad + "\n";
            for (const auto& [ad, n] : sayac) d.detay += "    - " + std::to_string(n) + " İhlal -> " + ad + "\n";
        }
    }
    if (d.detay.empty()) d.detay = "\n✅ Hiçbir salonda kural ihlali saptanmadı. Mükemmel Dağılım!";
    return d;
}

// --- Rastgele oturum --------------------------------------------------------

struct Oturum {
    std::vector<SinavOgrencisi> ogrenciler;
    std::vector<SalonKaydi> salonlar;
    DagitimKriterleri kriterler;
};

// Builds 1–3 halls of 1–7 rows. Each row type is picked with these odds: 60% "CIFTLI", 10%
// "TEKLI", 10% "SAG_TEKLI", 20% "BOS". About a third of halls take a class name, so own-hall
// students and repeated hall names both occur. Half of the halls get their row records shuffled.
Oturum rastgele_oturum(std::mt19937& r, bool sigar) {
    auto sec = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(r); };
    const std::vector<std::string> siniflar{"9-A", "9-B", "10-A", "10-B", "HZ-A", "11", "12-C"};
    const std::vector<std::string> dersler{"Matematik", "Fizik", "Tarih"};
    const std::vector<std::optional<std::string>> cinsiyetler{"Erkek", "Kız", "E", std::nullopt};

    Oturum o;
    const int salon_sayisi = 1 + sec(3);
    int kapasite = 0;
    for (int s = 0; s < salon_sayisi; ++s) {
        SalonKaydi sk;
        sk.ad = sec(3) == 0 ? siniflar[sec(static_cast<int>(siniflar.size()))] : "S" + std::to_string(s);
        const int satir = 1 + sec(7);
        for (int rr = 0; rr < satir; ++rr)
            for (int c = 0; c < 3; ++c) {
                const int z = sec(10);
                sk.siralar.push_back({rr, c, z < 6 ? "CIFTLI" : z < 7 ? "TEKLI" : z < 8 ? "SAG_TEKLI" : "BOS"});
            }
        if (sec(2)) std::shuffle(sk.siralar.begin(), sk.siralar.end(), r);
        o.salonlar.push_back(sk);
    }
    kapasite = toplam_koltuk_sayisi(o.salonlar);
    // When `sigar` is true, 0 to capacity students are made, so everyone fits. Otherwise
    // capacity+1 to capacity+6 students are made, so some are always left without a seat.
    const int n = sigar ? sec(kapasite + 1) : kapasite + 1 + sec(6);
    for (int i = 0; i < n; ++i) {
        const int z = sec(100);
        // Status odds: 78% "Normal", 8% "En Ön Sıra", 8% "Sınıfında Kalsın", 4% "Katılmayacak", 2%
        // "Muaf".
        const char* ozel = z < 78 ? "Normal" : z < 86 ? "En Ön Sıra" : z < 94 ? "Sınıfında Kalsın"
                                                   : z < 98 ? "Katılmayacak" : "Muaf";
        o.ogrenciler.push_back(ogr(100 + i, siniflar[sec(static_cast<int>(siniflar.size()))],
                                   dersler[sec(static_cast<int>(dersler.size()))],
                                   cinsiyetler[sec(static_cast<int>(cinsiyetler.size()))], ozel));
    }
    // The criteria arrive as integer, string and floating values, or are left at their defaults.
    // Whether each one turns a rule on is decided by `ayri_acik`/`karisik_acik`.
    switch (sec(5)) {
        case 0: o.kriterler = kriter(1LL); break;
        case 1: o.kriterler = kriter({}, 1LL); break;
        case 2: o.kriterler = kriter(std::string("1"), 0LL); break;
        case 3: o.kriterler = kriter(0.0, 1.0); break;
        default: break;
    }
    return o;
}

// Bitişte hiçbir "Sınıfında Kalsın" olmayan öğrenci için kazandıran bir taşıma
// ya da yer değiştirme kalmamış olmalı (son beş tur değişimsizdi).
void takildi_mi(const YerlesimCekirdegi& m, Yerlesim y) {
    struct Yer {
        std::string salon, kod;
    };
    std::vector<Yer> bos, dolu;
    for (const auto& s : y)
        for (const auto& [kod, k] : s.koltuklar) {
            if (!k.ogr)
                bos.push_back({s.ad, kod});
            else if (k.ogr->ozel_durum != "Sınıfında Kalsın")
                dolu.push_back({s.ad, kod});
        }
    // Returns a reference to the seat's optional inside the copy, so assigning through it moves a
    // student.
    auto yer = [&](const Yer& a) -> std::optional<SinavOgrencisi>& { return koltuk_bul(y, a.salon, a.kod)->ogr; };
    for (const auto& k1 : dolu) {
        const SinavOgrencisi o1 = *yer(k1);
        const long long p1 = m.ceza_hesapla_ogrenci(k1.salon, k1.kod, &o1, y);
        if (p1 == 0) continue;
        // The seat is emptied before the empty seats are scored, so the student is not also
        // counted at its old place as a neighbour.
        yer(k1).reset();
        for (const auto& kb : bos)
            ASSERT_GE(m.ceza_hesapla_ogrenci(kb.salon, kb.kod, &o1, y), p1)
                << o1.id << " " << kb.salon << "/" << kb.kod << " koltuğuna taşınabilirdi";
        yer(k1) = o1;
        for (const auto& k2 : dolu) {
            if (k2.salon == k1.salon && k2.kod == k1.kod) continue;
            const SinavOgrencisi o2 = *yer(k2);
            // `once` is the pair's combined penalty before the swap. `sonra` is their combined
            // penalty after exchanging seats, and the swap is undone right after scoring.
            const long long once = p1 + m.ceza_hesapla_ogrenci(k2.salon, k2.kod, &o2, y);
            yer(k1) = o2;
            yer(k2) = o1;
            const long long sonra =
                m.ceza_hesapla_ogrenci(k2.salon, k2.kod, &o1, y) + m.ceza_hesapla_ogrenci(k1.salon, k1.kod, &o2, y);
            yer(k1) = o1;
            yer(k2) = o2;
            ASSERT_LE(once - sonra, 0) << o1.id << " ile " << o2.id << " yer değiştirebilirdi";
        }
    }
}

// Daha geniş oturumlar: boş salon, tek sıralı salon, yalnız "BOS" sıralar,
// 12 satıra uzanan ve aynı yere ikinci kaydı olan salonlar, salonsuz oturum;
// Türkçe harfli sınıf, salon ve ders adları, tek sınıf, on iki ayrı ders,
// koltuktan fazla öğrenci.
Oturum genis_oturum(std::mt19937& r) {
    // Wider sessions: one in eight has no halls. Halls can be seatless, have a single row, contain
    // only "BOS" rows, or have rows up to 12 with up to three extra records at occupied positions.
    // The spellings "tekli" and "" also appear as row types. Some hall names match class names.
    auto sec = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(r); };
    const std::vector<std::string> siniflar{"9-A",  "9-Ç",   "9-ç",   "10-Ğ", "HZ-Ş",
                                            "11-İ", "11-i",  "Mezun", "12-Ö-2", "9A"};
    const std::vector<std::string> dersler{"Matematik", "Türk Dili ve Edebiyatı", "Fizik", "Kimya",
                                           "Biyoloji",  "Tarih",   "Coğrafya",  "İngilizce",
                                           "Almanca",   "Din Kültürü", "Felsefe", "Müzik"};
    const std::vector<std::string> salon_adlari{"9-Ç", "HZ-Ş", "11-İ", "Mezun", "Kütüphane", "Spor Salonu", "S"};
    const std::vector<std::string> durumlar{"CIFTLI", "CIFTLI", "CIFTLI", "TEKLI", "SAG_TEKLI", "BOS", "tekli", ""};
    const std::vector<std::optional<std::string>> cinsiyetler{"Erkek", "Kız", "", std::nullopt};

    Oturum o;
    const int salon_sayisi = sec(8) == 0 ? 0 : 1 + sec(4);
    for (int s = 0; s < salon_sayisi; ++s) {
        SalonKaydi sk;
        sk.ad = salon_adlari[sec(static_cast<int>(salon_adlari.size()))];
        switch (sec(6)) {
            case 0: break;  // sırasız salon
            // `sec(5)` takes only from the first five entries of `durumlar`.
            case 1: sk.siralar.push_back({sec(12), sec(3), durumlar[sec(5)]}); break;
            case 2:
                for (int i = 0; i < 4; ++i) sk.siralar.push_back({sec(7), sec(3), "BOS"});
                break;
            default: {
                const int satir = 1 + sec(12);
                for (int rr = 0; rr < satir; ++rr)
                    for (int c = 0; c < 3; ++c)
                        sk.siralar.push_back({rr, c, durumlar[sec(static_cast<int>(durumlar.size()))]});
                for (int i = sec(4); i > 0; --i)   // aynı yere ikinci kayıt
                    sk.siralar.push_back({sec(satir), sec(3), durumlar[sec(static_cast<int>(durumlar.size()))]});
                std::shuffle(sk.siralar.begin(), sk.siralar.end(), r);
            }
        }
        o.salonlar.push_back(sk);
    }
    const int kapasite = toplam_koltuk_sayisi(o.salonlar);
    const bool tek_sinif = sec(4) == 0;
    const std::string o_sinif = siniflar[sec(static_cast<int>(siniflar.size()))];
    // Limits how many distinct subjects this session uses, from 1 up to all 12.
    const int ders_sayisi = 1 + sec(static_cast<int>(dersler.size()));
    // One session in three has capacity to capacity+7 students. The rest have at most capacity.
    const int n = sec(3) == 0 ? kapasite + sec(8) : sec(kapasite + 1);
    for (int i = 0; i < n; ++i) {
        const int z = sec(100);
        // The lowercase "en ön sıra" status is not the exact "En Ön Sıra" spelling.
        const char* ozel = z < 70 ? "Normal" : z < 80 ? "En Ön Sıra" : z < 92 ? "Sınıfında Kalsın"
                                           : z < 97 ? "Katılmayacak" : "en ön sıra";
        o.ogrenciler.push_back(ogr(500 + i, tek_sinif ? o_sinif : siniflar[sec(static_cast<int>(siniflar.size()))],
                                   dersler[sec(ders_sayisi)], cinsiyetler[sec(static_cast<int>(cinsiyetler.size()))],
                                   ozel));
    }
    switch (sec(4)) {
        case 0: o.kriterler = kriter(1LL); break;
        case 1: o.kriterler = kriter({}, true); break;
        default: break;
    }
    return o;
}

// Bir oturumun sonucunu motordan bağımsız denetler. Aynı tohumla ikinci koşu
// aynı sonucu ve aynı konsol satırlarını vermeli.
struct Ozet {
    bool ihlalli = false;
    int oturan = 0;
};

// Runs the engine once and compares its output with values computed here. It checks the hall
// order, the seat codes, the statistics, that each student is seated at most once, the own-hall
// seating, the violation text, the console lines, that a same-seed rerun matches, and that the
// local search has stalled.
Ozet oturumu_denetle(const Oturum& o, std::uint64_t tohum) {
    Ozet ozet;
    Motor mt(o.ogrenciler, o.salonlar, o.kriterler, tohum);
    const auto [y, ist] = mt.m.dagitimi_yap();

    // Salon ve koltuk sırası, kodlar.
    std::vector<std::string> adlar;
    // Expected halls are the distinct names in first-seen order, one result entry per name.
    for (const auto& s : o.salonlar)
        if (std::find(adlar.begin(), adlar.end(), s.ad) == adlar.end()) adlar.push_back(s.ad);
    EXPECT_EQ(y.size(), adlar.size());
    // Returns early on a size mismatch so the index loops below cannot run past the end.
    if (y.size() != adlar.size()) return ozet;
    int kapasite = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        EXPECT_EQ(y[i].ad, adlar[i]);
        KoltukHaritasi beklenen;
        for (const auto& s : o.salonlar)
            if (s.ad == adlar[i]) beklenen = mt.m.koordinat_matrisi_olustur(s.siralar);
        EXPECT_EQ(y[i].koltuklar.size(), beklenen.size());
        if (y[i].koltuklar.size() != beklenen.size()) return ozet;
        for (std::size_t k = 0; k < beklenen.size(); ++k) {
            EXPECT_EQ(y[i].koltuklar[k].first, beklenen[k].first);
            EXPECT_EQ(y[i].koltuklar[k].first, koltuk_kodu(y[i].koltuklar[k].second.x, y[i].koltuklar[k].second.y));
        }
        kapasite += static_cast<int>(beklenen.size());
    }

    // İstatistik alanları.
    int giren = 0;
    std::map<long long, const SinavOgrencisi*> kimlik;
    for (const auto& og : o.ogrenciler) {
        kimlik[og.id] = &og;
        // Only the exact "Katılmayacak" status is excluded, so "Muaf" and "en ön sıra" students
        // count as entrants.
        if (og.ozel_durum != "Katılmayacak") ++giren;
    }
    EXPECT_EQ(ist.giren, giren);
    EXPECT_EQ(ist.kapasite, kapasite);
    EXPECT_EQ(toplam_koltuk_sayisi(o.salonlar), kapasite);   // ekranın kapasite denetimi
    EXPECT_GE(ist.iterasyon, 5);
    EXPECT_LE(ist.iterasyon, 1000);

    // Herkes en çok bir kez; oturanlar girdi kaydının aynısı; yer yettiği kadar herkes oturur.
    std::map<long long, int> oturma;
    for (const auto& s : y)
        for (const auto& [kod, k] : s.koltuklar)
            if (k.ogr) {
                ++oturma[k.ogr->id];
                ++ozet.oturan;
                EXPECT_TRUE(kimlik.count(k.ogr->id));
                if (kimlik.count(k.ogr->id)) {
                    EXPECT_EQ(*k.ogr, *kimlik[k.ogr->id]);
                }
                EXPECT_NE(k.ogr->ozel_durum, "Katılmayacak");
            }
    for (const auto& [id, adet] : oturma) EXPECT_EQ(adet, 1) << id;
    // Every entrant must be seated while seats remain. With 9 entrants and 4 seats, exactly 4 sit.
    EXPECT_EQ(ozet.oturan, std::min(giren, kapasite));

    // Kendi salonu seçili olan "Sınıfında Kalsın" öğrencileri önce oturur ve
    // hiç oynatılmaz: koltuk sayısı yettiği kadarı orada, öğrenciler koltuktan
    // fazla olsa bile.
    for (const auto& s : y) {
        int kalan = 0, orada = 0;
        for (const auto& og : o.ogrenciler)
            if (og.ozel_durum == "Sınıfında Kalsın" && og.sinif == s.ad) ++kalan;
        for (const auto& [kod, k] : s.koltuklar)
            if (k.ogr && k.ogr->ozel_durum == "Sınıfında Kalsın" && k.ogr->sinif == s.ad) ++orada;
        // Hall names are distinct in `y`, so each own-hall student is counted against a single
        // hall.
        EXPECT_EQ(orada, std::min<int>(kalan, static_cast<int>(s.koltuklar.size()))) << s.ad;
    }

    // Bağımsız sayım.
    const Denetim d = denetle(y, o.kriterler.ayri_acik(), o.kriterler.karisik_acik());
    // The engine's report text must equal the independently built text exactly, including label
    // order.
    EXPECT_EQ(ist.detay_metni, d.detay);
    EXPECT_EQ(ist.ihlal_ogrenci_sayisi, static_cast<int>(d.ihlalciler.size()));
    ozet.ihlalli = !d.ihlalciler.empty();

    // Konsol: başlangıç satırı, durgunlukla bittiyse bitiş satırı.
    std::string konsol = "Gelişmiş Dörtlü Kova (Satranç) Optimizasyon Motoru Başladı...\n";
    // The closing line is expected only when the run stopped early. Console output is compared
    // only in that case.
    if (ist.iterasyon < 1000)
        konsol += "Optimizasyon " + std::to_string(ist.iterasyon) +
                  ". Adımda Başarıyla Tamamlandı (5 Tur Boyunca Değişim Gerekmedi)!\n";
    if (ist.iterasyon < 1000) {
        EXPECT_EQ(mt.konsol.str(), konsol);
    }

    Motor ikinci(o.ogrenciler, o.salonlar, o.kriterler, tohum);
    // Comparing the whole (map, statistics) pair checks that the same seed gives the same
    // placement and the same statistics.
    EXPECT_TRUE(ikinci.m.dagitimi_yap() == std::make_pair(y, ist)) << "aynı tohum farklı sonuç";
    EXPECT_EQ(ikinci.konsol.str(), mt.konsol.str());

    // The no-improving-move check runs only when the run ended by five quiet rounds, not at the
    // 1000-round cap.
    if (ist.iterasyon < 1000) takildi_mi(mt.m, y);
    return ozet;
}

}  // namespace

// Uses 250 sessions with seeds 1000+tur. Every fifth session has more students than seats. The
// loop stops at the first failure so one broken session does not flood the output.
TEST(BagimsizDenetim, RastgeleOturumlar) {
    std::mt19937 r(20240611);
    int ihlalli = 0, bos_olmayan = 0;
    for (int tur = 0; tur < 250; ++tur) {
        const bool sigar = tur % 5 != 0;
        const Oturum o = rastgele_oturum(r, sigar);
        SCOPED_TRACE("tur " + std::to_string(tur));
        const Ozet ozet = oturumu_denetle(o, 1000 + static_cast<std::uint64_t>(tur));
        if (ozet.ihlalli) ++ihlalli;
        if (ozet.oturan > 0) ++bos_olmayan;
        if (::testing::Test::HasFailure()) return;
    }
    // Oturumlar hem ihlalli hem ihlalsiz sonuçları kapsamalı.
    EXPECT_GT(ihlalli, 20);
    // Sessions that seated someone and had no violations must also number more than 20.
    EXPECT_GT(bos_olmayan - ihlalli, 20);
}

// Uses 400 wider sessions with seeds 5000+tur. Only the checks inside `oturumu_denetle` apply, and
// the loop stops at the first failure.
TEST(BagimsizDenetim, GenisRastgeleOturumlar) {
    std::mt19937 r(7091);
    for (int tur = 0; tur < 400; ++tur) {
        const Oturum o = genis_oturum(r);
        SCOPED_TRACE("geniş tur " + std::to_string(tur));
        oturumu_denetle(o, 5000 + static_cast<std::uint64_t>(tur));
        if (::testing::Test::HasFailure()) return;
    }
}
