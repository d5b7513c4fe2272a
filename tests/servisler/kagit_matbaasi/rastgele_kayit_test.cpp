// Rastgele dağıtım kayıtlarından sınav kâğıdı dosyası: sayfaların tam
// dizisi (şablon kopyaları, salon salon yoklama çizelgesi ve koltuk sırasıyla
// kâğıtlar, tek sayfalı blokların ardındaki boş sayfalar), her kâğıdın
// doğru öğrenciye, salona ve koltuğa basılması, yoklamada her öğrencinin tam
// bir kez bulunması, özet sayıları ve ilerleme bildirimleri.
#include "servisler/yerlesim_kayitlari/json_model_kopru.h"
#include "servisler/kagit_matbaasi/kagit_matbaasi.h"

#include "ortak/test_yardimci.h"
#include "servisler/belge_basimevi/rastgele_dagitim.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <QFile>

#include <regex>
#include <set>

using namespace rastgele_dagitim;

namespace {

QByteArray oku(const std::string& yol) { return QByteArray::fromStdString(test::dosya_oku(yol)); }

// Sayfa metni tek satırda; bölünmez boşluklar olağan boşluk.
std::string duz_metin(const std::vector<Satir>& satir) {
    std::string s;
    for (const auto& r : satir) s += (s.empty() ? "" : " ") + r.metin();
    std::string t;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // "\xC2\xA0" is the UTF-8 encoding of U+00A0, the non-breaking space. Both bytes become
        // one ordinary space, and the extra `++i` stops the second byte from being copied;
        // `kelimeler`/`birlestir` then normalise the spacing.
        if (s.compare(i, 2, "\xC2\xA0") == 0) {
            t += ' ';
            ++i;
        } else {
            t += s[i];
        }
    }
    return birlestir(kelimeler(t));
}

// Keeps the text before the first '-', so "9-A" gives "9". With no '-', `find` returns npos and
// the whole string is kept.
std::string seviye_metni(const std::string& sinif) { return sinif.substr(0, sinif.find('-')); }

class RastgeleKagitlar : public ::testing::Test {
protected:
    void SetUp() override {
        kayit_merkezi_yukle();
        veritabanini_hazirla();
    }
    // `sayfa` sayfalık şablon; her sayfada "SABLON<no> SAYFA<n>".
    std::string sablon_pdf(int no, int sayfa) {
        // The file name depends only on `no`, so each seed rewrites the same `sablon<i>.pdf` paths
        // before registering them.
        const std::string yol = (ev_.yol() / ("sablon" + std::to_string(no) + ".pdf")).string();
        std::vector<pdf::AkisPtr> a;
        for (int i = 1; i <= sayfa; ++i) {
            if (i > 1) a.push_back(pdf::sayfa_sonu());
            a.push_back(pdf::bosluk(300));   // kutuların bandı boş kalsın
            a.push_back(pdf::paragraf("SABLON" + std::to_string(no) + " SAYFA" + std::to_string(i), pdf::ParagrafStili{}));
        }
        pdf::Belge(yol).olustur(a);
        return yol;
    }
    test::GeciciEv ev_;
};

}  // namespace

TEST_F(RastgeleKagitlar, SayfaDizisiKagitlarVeYoklamalar) {
    static const std::regex SATIR_KODU("^[A-F][0-9]+$");
    // Each of the 12 seeds builds its own distribution with `uret(1000 + tohum)`, so every run of
    // the test is reproducible.
    for (std::uint32_t tohum = 1; tohum <= 12; ++tohum) {
        SCOPED_TRACE("tohum " + std::to_string(tohum));
        Dagitim d = uret(1000 + tohum);
        std::erase_if(d.salonlar, [](const Salon& s) { return sablon_mu(s.ad); });
        // The record name comes from `tohum % 9 + 1` and `tohum % 7 + 1`. Seeds can share a name,
        // but each seed's rows are inserted and printed within the same iteration.
        const std::string kayit = "0" + std::to_string(tohum % 9 + 1) + ".06.2026 - " + std::to_string(tohum % 7 + 1) + ". Ders";

        // Sınav anahtarları ilk görülme sırasıyla; bir kısmına şablon (1-3 sayfa,
        // iki kutulu, yalnız öğrenci kutulu ya da kutusuz).
        std::vector<std::string> anahtarlar;
        for (const Salon& s : d.salonlar) {
            for (const Koltuk& k : s.koltuklar) {
                if (!k.ogr) continue;
                // A student without a class is keyed with an empty class string. The linear `find`
                // keeps keys unique and in first-seen order.
                const std::string a = kagit::sinav_anahtari(k.ogr->sinif.value_or(""), k.ogr->ders);
                if (std::find(anahtarlar.begin(), anahtarlar.end(), a) == anahtarlar.end()) anahtarlar.push_back(a);
            }
        }
        // Template choices are drawn from a generator seeded with `tohum`, so the expected page
        // sequence is reproducible for each seed.
        std::mt19937 r(tohum);
        struct Sablon {
            int no, sayfa;
            bool ogr_kutusu, sinav_kutusu;
        };
        std::map<std::string, Sablon> sablonlar;
        std::vector<std::string> hazir;
        {
            vt::Baglanti b;
            for (std::size_t i = 0; i < anahtarlar.size(); ++i) {
                // Key 0 always gets a template; every later key is skipped when `r() % 3 == 0`. So
                // `hazir` is empty only when no seat is occupied.
                if (i > 0 && r() % 3 == 0) continue;
                // A braced initialiser evaluates left to right, so the draws come in a fixed
                // order: page count 1–3, then the student box (`r() % 4 != 0`), then the exam box
                // (`r() % 5 != 0`).
                const Sablon s{int(i), int(r() % 3) + 1, r() % 4 != 0, r() % 5 != 0};
                b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                           {kayit, anahtarlar[i], sablon_pdf(s.no, s.sayfa),
                            s.ogr_kutusu ? std::string(R"({"x0": 0.05, "y0": 0.03, "x1": 0.45, "y1": 0.12})") : std::string(),
                            s.sinav_kutusu ? std::string(R"({"x0": 0.5, "y0": 0.03, "x1": 0.95, "y1": 0.12})") : std::string()});
                sablonlar[anahtarlar[i]] = s;
                hazir.push_back(anahtarlar[i]);
            }
        }

        // Beklenen sayfa dizisi.
        auto sayfa_imzasi = [](int no, int n) { return "T" + std::to_string(no) + "p" + std::to_string(n); };
        // The file opens with one copy of each ready template, in `hazir` order. A block with an
        // odd page count gets a trailing blank "B", so every block has an even length.
        std::vector<std::string> beklenen;
        for (const std::string& a : hazir) {
            const Sablon& s = sablonlar[a];
            for (int n = 1; n <= s.sayfa; ++n) beklenen.push_back(sayfa_imzasi(s.no, n));
            if (s.sayfa % 2) beklenen.push_back("B");
        }
        std::vector<const Salon*> salonlar;
        for (const Salon& s : d.salonlar) salonlar.push_back(&s);
        // Halls are ordered by `sira_no`. The sort is stable, so halls with equal numbers keep
        // their distribution order.
        std::stable_sort(salonlar.begin(), salonlar.end(), [](const Salon* a, const Salon* b) { return sira_no(a->ad) < sira_no(b->ad); });
        int toplam = 0;
        std::map<std::string, std::vector<const Koltuk*>> salon_koltuklari;
        for (const Salon* s : salonlar) {
            std::vector<const Koltuk*> dolu;
            for (const Koltuk& k : s->koltuklar)
                if (k.ogr) dolu.push_back(&k);
            // A hall with no seated student gets neither a roll sheet nor papers.
            if (dolu.empty()) continue;
            // Seats are ordered by letter, then by the numeric part as an integer, so A2 comes
            // before A10; a plain string comparison would put A10 first.
            std::stable_sort(dolu.begin(), dolu.end(), [](const Koltuk* a, const Koltuk* b) {
                return std::make_pair(a->kod[0], std::stoi(a->kod.substr(1))) < std::make_pair(b->kod[0], std::stoi(b->kod.substr(1)));
            });
            salon_koltuklari[s->ad] = dolu;
            toplam += int(dolu.size());
            // Each hall contributes a roll-sheet page, a blank page, and then one paper per seat
            // in seat order.
            beklenen.push_back("Y:" + s->ad);
            beklenen.push_back("B");
            for (const Koltuk* k : dolu) {
                const Ogrenci& o = *k->ogr;
                const auto it = sablonlar.find(kagit::sinav_anahtari(o.sinif.value_or(""), o.ders));
                // A student whose exam has no template still appears on the roll sheet and still
                // counts toward `toplam`, but gets no paper.
                if (it == sablonlar.end()) continue;
                const Sablon& s2 = it->second;
                std::string ilk = sayfa_imzasi(s2.no, 1);
                if (s2.ogr_kutusu) {
                    // Eski alan adları (adi_soyadi, okul_no) da okunur: kâğıtta ad ve numara boş kalmaz.
                    const std::string ad = o.ad, no = o.no;
                    ilk += "|" + birlestir(kelimeler(ad + " Sınıfı: " + o.sinif.value_or("") + " No: " + no));
                }
                if (s2.sinav_kutusu) ilk += "|" + s->ad + " _ " + k->kod;
                beklenen.push_back(ilk);
                for (int n = 2; n <= s2.sayfa; ++n) beklenen.push_back(sayfa_imzasi(s2.no, n));
                if (s2.sayfa % 2) beklenen.push_back("B");
            }
        }

        std::vector<std::string> olaylar;
        std::vector<double> oranlar;
        std::string yol, hata;
        // Callbacks, in order: progress with a ratio, the finished path, and an error message.
        kagit::sinav_kagitlarini_bas(
            d.json(), kayit, anahtarlar, false,
            [&](const std::string& u, const std::string& a, double o) {
                olaylar.push_back(u + "|" + a);
                oranlar.push_back(o);
            },
            [&](const std::string&, const std::string& y) { yol = y; }, [&](const std::string& m) { hata = m; });
        // With no templates, printing must stop with `SABLON_YOK_MESAJI` and report no progress.
        if (hazir.empty()) {
            EXPECT_EQ(hata, kagit::SABLON_YOK_MESAJI);
            EXPECT_TRUE(olaylar.empty());
            continue;
        }
        ASSERT_EQ(hata, "");
        ASSERT_FALSE(yol.empty());
        // There is exactly one progress event per seated student, including students with no
        // template.
        ASSERT_EQ(int(olaylar.size()), toplam);
        if (toplam > 0) {
            EXPECT_DOUBLE_EQ(oranlar.back(), 1.0);
        }

        inceleme::Pdf pdf(oku(yol));
        ASSERT_TRUE(pdf.gecerli());
        std::vector<std::string> basilan;
        std::map<std::string, std::vector<std::vector<std::string>>> satirlar_, ozet;
        static const std::regex SABLON_SAYFASI("SABLON([0-9]+) SAYFA([0-9]+)");
        static const std::regex SALON_SATIRI("S\\. Salonu: (.*) _ ([A-F][0-9]+)");
        // Each page is classified: no text means a blank page, template text gives a signature,
        // and anything else is read as a roll sheet.
        for (int p = 0; p < pdf.sayfa_sayisi(); ++p) {
            const auto satir = satirlar(pdf.kutular(p));
            const std::string m = duz_metin(satir);
            std::smatch e;
            if (m.empty()) {
                basilan.push_back("B");
            } else if (std::regex_search(m, e, SABLON_SAYFASI)) {
                std::string imza = sayfa_imzasi(std::stoi(e[1]), std::stoi(e[2]));
                // Kutular sayfanın üst bandında: öğrenci kutusu solda, sınav kutusu sağda.
                const QSizeF boyut = pdf.boyut(p);
                std::vector<inceleme::Kutu> sol, sag;
                for (const auto& k : pdf.kutular(p)) {
                    // Only boxes whose centre lies in the top fifth of the page are kept. The
                    // 0.475 split falls between the student box (ending at 0.45) and the exam box
                    // (starting at 0.5).
                    if (k.yer.center().y() > 0.2 * boyut.height()) continue;
                    (k.yer.center().x() < 0.475 * boyut.width() ? sol : sag).push_back(k);
                }
                if (!sol.empty()) imza += "|" + duz_metin(satirlar(sol));
                const std::string sag_metin = duz_metin(satirlar(sag));
                if (std::regex_search(sag_metin, e, SALON_SATIRI)) imza += "|" + e[1].str() + " _ " + e[2].str();
                basilan.push_back(imza);
            } else {
                std::string salon;
                // The hall name is taken from the line ending with the roll-sheet title; if
                // several lines match, the last one wins.
                for (const auto& s : satir) {
                    const std::string t = s.metin();
                    const std::string son = " Sınav Salonu Yoklama Çizelgesi";
                    if (t.size() > son.size() && t.compare(t.size() - son.size(), son.size(), son) == 0) salon = t.substr(0, t.size() - son.size());
                }
                basilan.push_back("Y:" + salon);
                const double g = pdf.boyut(p).width();
                // Column edges are built from fixed widths. Only the first six columns are read:
                // row number, seat, class, number, name, exam.
                const auto x = sutun_sinirlari(g, {20, 30, 35, 35, 130, 160, 60, 85});
                const auto ox = sutun_sinirlari(g, {545});
                double son_y = 0;
                for (const auto& s : satir) {
                    std::vector<std::string> r;
                    for (int c = 0; c < 6; ++c) r.push_back(s.aralik(x[c], x[c + 1]));
                    // A line is a student row only when its first cell is an integer and its
                    // second looks like a seat code. `son_y` records the lowest such row so the
                    // summary can be found below it.
                    if (tamsayi_mi(r[0]) && std::regex_match(r[1], SATIR_KODU)) {
                        satirlar_[salon].push_back(r);
                        son_y = s.y;
                    }
                }
                for (const auto& s : satir) {
                    // Summary rows lie below the last student row and carry an integer in the
                    // count column. Three cells are read: level, exam, count.
                    if (s.y > son_y && tamsayi_mi(s.aralik(ox[0] + 200, ox[0] + 250)))
                        ozet[salon].push_back({s.aralik(ox[0], ox[0] + 40), s.aralik(ox[0] + 40, ox[0] + 200), s.aralik(ox[0] + 200, ox[0] + 250)});
                }
            }
        }
        // Pages are compared one by one up to the shorter length, so a failure names the first
        // differing page; only after that is the length checked.
        for (std::size_t i = 0; i < std::min(basilan.size(), beklenen.size()); ++i)
            ASSERT_EQ(basilan[i], beklenen[i]) << "sayfa " << i + 1;
        ASSERT_EQ(basilan.size(), beklenen.size());

        for (const auto& [salon, dolu] : salon_koltuklari) {
            std::vector<std::vector<std::string>> b;
            std::map<std::pair<long long, std::string>, int> sayim;
            for (const Koltuk* k : dolu) {
                const Ogrenci& o = *k->ogr;
                // The row number restarts at 1 in each hall. Name and exam are shortened with
                // `kes` exactly as the printed table shows them.
                b.push_back({std::to_string(b.size() + 1), k->kod, o.sinif.value_or(""), o.no, kes(o.ad, 25, 23),
                             kes(o.ders, 33, 30)});
                const std::string sv = seviye_metni(o.sinif.value_or(""));
                // A class without an integer level is counted under 999, which the summary prints
                // as "Diğer".
                ++sayim[{tamsayi_mi(sv) ? std::stoll(sv) : 999, o.ders}];
            }
            EXPECT_EQ(satirlar_[salon], b) << salon;
            // `std::map` orders exam names bytewise, so the rows are re-sorted by level and then
            // by `turkce_siralama`.
            std::vector<std::pair<std::pair<long long, std::string>, int>> sirali(sayim.begin(), sayim.end());
            std::stable_sort(sirali.begin(), sirali.end(), [](const auto& x, const auto& y) {
                return std::make_pair(x.first.first, turkce_siralama(x.first.second)) <
                       std::make_pair(y.first.first, turkce_siralama(y.first.second));
            });
            std::vector<std::vector<std::string>> bo;
            for (const auto& [a, n] : sirali)
                bo.push_back({a.first == 999 ? "Diğer" : std::to_string(a.first), kes(a.second, 33, 30), std::to_string(n)});
            // The summary ends with a TOPLAM row equal to the number of occupied seats in the
            // hall.
            bo.push_back({"", "TOPLAM", std::to_string(dolu.size())});
            EXPECT_EQ(ozet[salon], bo) << salon;
        }
    }
}
