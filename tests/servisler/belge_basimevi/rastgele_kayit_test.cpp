// Rastgele dağıtım kayıtlarından üretilen belgeler, kaydın kendisiyle
// karşılaştırılır: her oturan öğrenci sınıf listesinde ve salonunun
// yoklamasında tam bir kez, doğru salon ve sırayla; salon planında doğru
// hücrede; sayfaların sırası, yönü ve başlıkları; sayfa sonlarında satır
// kaybı yok; özet sayıları ve toplam.
#include "servisler/yerlesim_kayitlari/json_model_kopru.h"
#include "servisler/belge_basimevi/belge_ureticileri.h"

#include "ortak/test_yardimci.h"
#include "servisler/belge_basimevi/rastgele_dagitim.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <gtest/gtest.h>

#include <QFile>

#include <regex>
#include <set>
#include <tuple>

using namespace rastgele_dagitim;

namespace {

// Wraps the bytes read by test::dosya_oku in a QByteArray so that inceleme::Pdf can parse the
// generated file.
QByteArray oku(const std::string& yol) { return QByteArray::fromStdString(test::dosya_oku(yol)); }

// Returns the part of s before the given suffix, or the marker "\x01" when s does not end with it;
// the marker keeps "no heading here" apart from a heading whose prefix is empty, and callers
// compare against it.
std::string sonek_oncesi(const std::string& s, const std::string& sonek) {
    // The size check comes first because s.size() - sonek.size() would wrap around for a string
    // shorter than the suffix.
    if (s.size() < sonek.size() || s.compare(s.size() - sonek.size(), sonek.size(), sonek) != 0) return "\x01";
    return s.substr(0, s.size() - sonek.size());
}

// Basılan bir öğrenci satırı (sınıf listesi ya da yoklama).
using ListeSatiri = std::vector<std::string>;

// One expected class-list row: the student, which is read through a pointer into the Dagitim and
// so is valid only while that Dagitim lives, plus the hall name and seat code it was placed at.
struct Girdi {
    const Ogrenci* ogr;
    std::string salon, kod;
};

// Basılacak salonlar (kayıt sırasıyla) ve dolu koltukları (harita sırasıyla).
std::vector<std::pair<const Salon*, std::vector<const Koltuk*>>> basilacak_salonlar(const Dagitim& d) {
    // Hall order follows d.salonlar and seat order follows s.koltuklar; both tests depend on these
    // orders for their tie-breaks.
    std::vector<std::pair<const Salon*, std::vector<const Koltuk*>>> v;
    for (const Salon& s : d.salonlar) {
        // Halls for which sablon_mu is true are never expected in any document.
        if (sablon_mu(s.ad)) continue;
        std::vector<const Koltuk*> dolu;
        for (const Koltuk& k : s.koltuklar)
            if (k.ogr) dolu.push_back(&k);
        // A hall with no occupied seat is still returned with an empty list; each caller drops it
        // by checking dolu.empty().
        v.push_back({&s, dolu});
    }
    return v;
}

// Sort key for student numbers: "12" gives 12, and any number that is not an integer gives 99999,
// so it sorts after all numeric ones.
long long no_anahtari(const std::string& no) { return tamsayi_mi(no) ? std::stoll(no) : 99999; }

// Level of a class: the text before the first '-', trimmed of spaces, so " 10 -B" gives 10; a
// prefix that is not an integer, such as "HZ", gives 999.
long long seviye(const std::optional<std::string>& sinif) {
    std::string s = sinif ? sinif->substr(0, sinif->find('-')) : "";
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return tamsayi_mi(s) ? std::stoll(s) : 999;
}

// The ev_ member is built with the fixture, before SetUp runs, so it already exists when the
// registry is loaded and the database is prepared.
class RastgeleKayitBelgeleri : public ::testing::Test {
protected:
    void SetUp() override {
        kayit_merkezi_yukle();
        veritabanini_hazirla();
    }
    test::GeciciEv ev_;
};

// Each seed gives one deterministic record from uret, so a failure can be replayed through the
// seed shown by SCOPED_TRACE.
constexpr int TOHUM_SAYISI = 40;
const std::string KAYIT = "12.01.2026 - 3. Ders";

}  // namespace

// Sınıf listeleri ve salon planları.
TEST_F(RastgeleKayitBelgeleri, SinifListeleriVeSalonPlanlari) {
    // Seat codes on a hall plan: one letter A–F and one digit 1–7; each matching word box anchors
    // one printed cell.
    static const std::regex KOD("^[A-F][1-7]$");
    for (std::uint32_t tohum = 1; tohum <= TOHUM_SAYISI; ++tohum) {
        SCOPED_TRACE("tohum " + std::to_string(tohum));
        // Bir sınıfın kalabalık olup sayfalara bölündüğü kayıtlar da çıksın.
        const Dagitim d = uret(tohum);

        // Beklenen: sınıf -> satırlar, adlar (sınıflar + dolu salonlar) sırasıyla.
        std::map<std::string, std::vector<Girdi>> siniflar;
        // Only halls with at least one occupied seat get a plan page.
        std::set<std::string> dolu_salonlar;
        for (const auto& [s, dolu] : basilacak_salonlar(d)) {
            if (!dolu.empty()) dolu_salonlar.insert(s->ad);
            // Students with no class are listed under "Diğer"; entries go in hall-then-seat order,
            // which the stable sort further down keeps for equal numbers.
            for (const Koltuk* k : dolu) siniflar[k->ogr->sinif.value_or("Diğer")].push_back({&*k->ogr, s->ad, k->kod});
        }
        std::vector<std::pair<std::string, bool>> beklenen_bolumler;   // (ad, salon planı mı)
        // Class and hall names share one set, so a hall named like a class ("9-A") yields one name
        // whose class list comes before its plan.
        std::set<std::string> adlar(dolu_salonlar);
        for (const auto& [ad, _] : siniflar) adlar.insert(ad);
        std::vector<std::string> sirali(adlar.begin(), adlar.end());
        // Sections are expected in sira_no order over the merged names, not in record order.
        std::sort(sirali.begin(), sirali.end(), [](const auto& a, const auto& b) { return sira_no(a) < sira_no(b); });
        for (const auto& ad : sirali) {
            // Every name must have a place in ad_sirasi; otherwise the expected order would be
            // undefined.
            ASSERT_LT(sira_no(ad), int(ad_sirasi().size())) << ad;
            if (siniflar.count(ad)) beklenen_bolumler.push_back({ad, false});
            if (dolu_salonlar.count(ad)) beklenen_bolumler.push_back({ad, true});
        }

        const BelgeSonucu sonuc = plan_liste_belgesi(d.json(), KAYIT);
        // With no occupied seat the generator must refuse with its "no data" message instead of
        // writing an empty PDF.
        if (beklenen_bolumler.empty()) {
            EXPECT_FALSE(sonuc.yazildi());
            EXPECT_EQ(sonuc.mesaj.toStdString(), "Yazdırılacak veri bulunamadı.");
            continue;
        }
        ASSERT_TRUE(sonuc.yazildi()) << sonuc.mesaj.toStdString();
        inceleme::Pdf pdf(oku(sonuc.pdf_yolu));
        ASSERT_TRUE(pdf.gecerli());

        // Sayfaları bölümlere ayır: dikey sayfa başlıklıysa yeni sınıf listesi,
        // başlıksızsa önceki listenin devamı; yatay sayfa bir salon planı.
        std::vector<std::pair<std::string, bool>> bolumler;
        std::map<std::string, std::vector<ListeSatiri>> basilan_satirlar;
        std::map<std::string, int> baslik_satiri_sayisi;
        for (int p = 0; p < pdf.sayfa_sayisi(); ++p) {
            const QSizeF boyut = pdf.boyut(p);
            // Landscape pages are hall plans; portrait pages belong to class lists.
            const bool yatay = boyut.width() > boyut.height();
            const auto satir = satirlar(pdf.kutular(p));
            std::string baslik = "\x01";
            for (const auto& s : satir) {
                const std::string m = s.metin();
                // The heading suffix depends on page orientation, and only the first line that
                // ends with it is taken as the page's heading.
                const std::string a = sonek_oncesi(m, yatay ? " Sınav Salonu Oturma Planı" : " Sınıfı Sınav Yeri Çizelgesi");
                if (a != "\x01") {
                    baslik = a;
                    break;
                }
            }
            if (yatay) {
                ASSERT_NE(baslik, "\x01") << "salon planı başlıksız, sayfa " << p + 1;
                bolumler.push_back({baslik, true});
                // Hücreler: koltuk kodunun altındaki (aynı sütundaki) kelimeler.
                const Salon* salon = nullptr;
                // The plan's heading must name a non-template hall of the record; the test then
                // compares every seat of that hall.
                for (const Salon& s : d.salonlar)
                    if (s.ad == baslik && !sablon_mu(s.ad)) salon = &s;
                ASSERT_NE(salon, nullptr) << baslik;
                std::map<std::string, std::string> beklenen_hucre, basilan_hucre;
                for (const Koltuk& k : salon->koltuklar) {
                    std::string h = "[ " + k.kod + " ]";
                    if (k.ogr) {
                        const Ogrenci& o = *k.ogr;
                        // Expected cell: "[ code ]", then class, number, and the name and course
                        // shortened by kes with the limits 24/22 and 30/28; an empty seat reads
                        // "BOŞ".
                        h += " " + o.sinif.value_or("") + " | " + o.no + " " + kes(o.ad, 24, 22) + " " + kes(o.ders, 30, 28);
                    } else {
                        h += " BOŞ";
                    }
                    beklenen_hucre[k.kod] = birlestir(kelimeler(h));
                }
                const auto kutular = pdf.kutular(p);
                for (const auto& kod_kutusu : kutular) {
                    if (!std::regex_match(kod_kutusu.metin, KOD)) continue;
                    std::vector<inceleme::Kutu> hucre;
                    for (const auto& k : kutular) {
                        const double dx = k.yer.center().x() - kod_kutusu.yer.center().x();
                        const double dy = k.yer.center().y() - kod_kutusu.yer.center().y();
                        // A cell is every word box whose centre lies within 58 pt left or right of
                        // the code's centre and from 2 pt above to 40 pt below it; for a code
                        // centred at (100, 200), a box at (140, 230) is included.
                        if (std::abs(dx) < 58 && dy > -2 && dy < 40) hucre.push_back(k);
                    }
                    std::string h;
                    for (const auto& s : satirlar(hucre)) h += (h.empty() ? "" : " ") + s.metin();
                    // emplace fails on a second box with the same code, which would mean a seat
                    // printed twice on one page.
                    EXPECT_TRUE(basilan_hucre.emplace(kod_kutusu.metin, h).second) << baslik << " " << kod_kutusu.metin << " iki kez";
                }
                // The maps must be equal, so missing, extra and empty seats all count.
                EXPECT_EQ(basilan_hucre, beklenen_hucre) << baslik;
                continue;
            }
            // A portrait page with a heading starts a new class list; a page without one continues
            // the previous list, which must exist and must not be a plan.
            if (baslik != "\x01") bolumler.push_back({baslik, false});
            ASSERT_FALSE(bolumler.empty() || bolumler.back().second) << "başlıksız ilk dikey sayfa " << p + 1;
            const std::string& sinif = bolumler.back().first;
            // Six column widths give seven boundaries: Sn, number, name, course, hall, seat.
            const auto x = sutun_sinirlari(boyut.width(), {30, 50, 160, 215, 50, 40});
            for (const auto& s : satir) {
                ListeSatiri r;
                for (int c = 0; c < 6; ++c) r.push_back(s.aralik(x[c], x[c + 1]));
                // Lines whose first column reads "Sn" are the table header; it must be counted
                // exactly once per class, so continuation pages must not repeat it.
                if (r[0] == "Sn") ++baslik_satiri_sayisi[sinif];
                // A data row needs an integer Sn whose first word starts inside the Sn column, so
                // rows cut across a page break are still collected in order.
                if (tamsayi_mi(r[0]) && s.kutular.front().yer.left() < x[1]) basilan_satirlar[sinif].push_back(r);
            }
        }
        ASSERT_EQ(bolumler, beklenen_bolumler);

        for (auto& [sinif, girdiler] : siniflar) {
            // The stable sort orders by number key and keeps hall-then-seat order for equal keys.
            std::stable_sort(girdiler.begin(), girdiler.end(),
                             [](const Girdi& a, const Girdi& b) { return no_anahtari(a.ogr->no) < no_anahtari(b.ogr->no); });
            std::vector<ListeSatiri> beklenen;
            for (const Girdi& g : girdiler)
                beklenen.push_back({std::to_string(beklenen.size() + 1), g.ogr->no, g.ogr->ad, kes(g.ogr->ders, 40, 38),
                                    g.salon, g.kod});
            EXPECT_EQ(basilan_satirlar[sinif], beklenen) << sinif;
            EXPECT_EQ(baslik_satiri_sayisi[sinif], 1) << sinif;
        }
    }
}

// Yoklama çizelgeleri.
TEST_F(RastgeleKayitBelgeleri, YoklamaCizelgeleri) {
    for (std::uint32_t tohum = 1; tohum <= TOHUM_SAYISI; ++tohum) {
        SCOPED_TRACE("tohum " + std::to_string(tohum));
        const Dagitim d = uret(tohum);

        // Beklenen salonlar: sınıf sırasıyla (eşitlikte kayıt sırası), dolu olanlar.
        auto salonlar = basilacak_salonlar(d);
        // Checklists follow sira_no of the hall name; halls with equal values keep record order
        // because the sort is stable.
        std::stable_sort(salonlar.begin(), salonlar.end(),
                         [](const auto& a, const auto& b) { return sira_no(a.first->ad) < sira_no(b.first->ad); });
        std::vector<std::string> beklenen_salonlar;
        for (const auto& [s, dolu] : salonlar)
            if (!dolu.empty()) beklenen_salonlar.push_back(s->ad);

        const BelgeSonucu sonuc = yoklama_belgesi(d.json(), KAYIT);
        if (beklenen_salonlar.empty()) {
            EXPECT_FALSE(sonuc.yazildi());
            continue;
        }
        ASSERT_TRUE(sonuc.yazildi()) << sonuc.mesaj.toStdString();
        inceleme::Pdf pdf(oku(sonuc.pdf_yolu));
        ASSERT_TRUE(pdf.gecerli());

        std::vector<std::string> basilan_salonlar;
        std::map<std::string, std::vector<ListeSatiri>> basilan, ozet;
        for (int p = 0; p < pdf.sayfa_sayisi(); ++p) {
            const auto satir = satirlar(pdf.kutular(p));
            for (const auto& s : satir) {
                // Each heading line starts a new hall's checklist; page order gives
                // basilan_salonlar.
                const std::string a = sonek_oncesi(s.metin(), " Sınav Salonu Yoklama Çizelgesi");
                if (a != "\x01") basilan_salonlar.push_back(a);
            }
            ASSERT_FALSE(basilan_salonlar.empty()) << "başlıksız ilk sayfa";
            // Pages without a heading add their rows to the last hall named.
            const std::string& salon = basilan_salonlar.back();
            const double g = pdf.boyut(p).width();
            // Eight widths are given, but only the first six columns are read: Sn, seat, class,
            // number, name, course.
            const auto x = sutun_sinirlari(g, {20, 30, 35, 35, 130, 160, 60, 85});
            // A single 545-pt width fixes ox[0], the left edge from which the summary columns are
            // measured: level at 0–40, course at 40–200, count at 200–250.
            const auto ox = sutun_sinirlari(g, {545});
            double son_y = 0;
            static const std::regex KOD("^[A-F][0-9]+$");
            for (const auto& s : satir) {
                ListeSatiri r;
                for (int c = 0; c < 6; ++c) r.push_back(s.aralik(x[c], x[c + 1]));
                // A student row needs an integer Sn and a seat code in column two; son_y keeps the
                // y of the page's last such row.
                if (tamsayi_mi(r[0]) && std::regex_match(r[1], KOD)) {
                    basilan[salon].push_back(r);
                    son_y = s.y;
                }
            }
            for (const auto& s : satir) {
                // Summary lines are looked for only below the last student row of the same page.
                if (s.y <= son_y) continue;
                const std::string sayi = s.aralik(ox[0] + 200, ox[0] + 250);
                const std::string seviye_metni = s.aralik(ox[0], ox[0] + 40), ders = s.aralik(ox[0] + 40, ox[0] + 200);
                // Lines without an integer in the count column, such as summary headers, are
                // skipped.
                if (!tamsayi_mi(sayi)) continue;
                ozet[salon].push_back({seviye_metni, ders, sayi});
            }
        }
        ASSERT_EQ(basilan_salonlar, beklenen_salonlar);

        for (const auto& [s, dolu_] : salonlar) {
            if (dolu_.empty()) continue;
            auto dolu = dolu_;
            // Seats are sorted by letter, then by their numeric suffix, so A10 follows A9 and not
            // A1.
            std::stable_sort(dolu.begin(), dolu.end(), [](const Koltuk* a, const Koltuk* b) {
                return std::make_pair(a->kod[0], std::stoi(a->kod.substr(1))) < std::make_pair(b->kod[0], std::stoi(b->kod.substr(1)));
            });
            std::vector<ListeSatiri> beklenen;
            // The map's order on (level, course) makes the expected summary ascending by level,
            // then by course, with 999 last.
            std::map<std::pair<long long, std::string>, int> sayim;
            for (const Koltuk* k : dolu) {
                const Ogrenci& o = *k->ogr;
                beklenen.push_back({std::to_string(beklenen.size() + 1), k->kod, o.sinif.value_or(""), o.no, kes(o.ad, 25, 23),
                                    kes(o.ders, 33, 30)});
                ++sayim[{seviye(o.sinif), o.ders}];
            }
            EXPECT_EQ(basilan[s->ad], beklenen) << s->ad;
            std::vector<ListeSatiri> beklenen_ozet;
            for (const auto& [anahtar, n] : sayim)
                beklenen_ozet.push_back({anahtar.first == 999 ? "Diğer" : std::to_string(anahtar.first), kes(anahtar.second, 33, 30),
                                         std::to_string(n)});
            // The last summary row is TOPLAM with the hall's number of occupied seats.
            beklenen_ozet.push_back({"", "TOPLAM", std::to_string(dolu.size())});
            EXPECT_EQ(ozet[s->ad], beklenen_ozet) << s->ad;
        }
    }
}
