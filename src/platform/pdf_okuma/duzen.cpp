// Karakterlerden satırlar, kenarlardan tablolar.
#include "platform/pdf_okuma/pdf_okuma.h"

#include "platform/pdf_okuma/cizim_okuyucu.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <utility>

namespace pdf_okuma {

namespace {

// Each character's top is compared with the previous top in sorted order, so a line can drift. For
// example, tops 100, 102.5 and 105 all fall into one line even though the first and last are 5
// apart.
constexpr double SATIR_TOLERANSI = 3.0;    // üstler arası, zincirleme
// A gap wider than this between one character's right edge and the next one's left edge starts a
// new word.
constexpr double KELIME_ARALIGI = 3.0;     // sağ kenardan sonraki boşluk
// Parallel edges whose positions chain within this distance are moved to their shared mean
// position.
constexpr double YAPISMA = 3.0;            // paralel kenarları çekme
// Segments on the same line join when the next one starts no more than this far past the current
// end.
constexpr double BIRLESME = 3.0;           // aynı doğrudaki parçaları birleştirme
// Merged edges shorter than this are dropped before intersections are searched.
constexpr double EN_KISA_KENAR = 3.0;
// This slack applies on every side when testing whether a vertical and a horizontal edge cross.
constexpr double KESISIM_TOLERANSI = 3.0;
// Tablo kuralının iş sınırı (kesişim karşılaştırmaları, hücre aramaları,
// hücre metni için bakılan karakterler): çizim sınırı içinde kalan ama
// kesişim ya da hücre sayısı patlayan bir sayfa (binlerce çizginin ızgarası)
// da saniyeler içinde reddedilir. 1.000 öğrencilik liste sayfası ~2 milyon
// birim harcar.
constexpr std::size_t TABLO_IS_SINIRI = 100'000'000;

// Tablo kuralının harcadığı iş; sınırda ic::IcerikSiniriAsildi.
struct IsSayaci {
    // The counter is shared by all work steps of one tablolari_cikar call, because each call
    // builds a fresh counter.
    std::size_t is = 0;
    void ekle(std::size_t n = 1) {
        is += n;
        // The limit is checked after adding, so a single large ekle(n) can overshoot before it
        // throws. The thrown limit is reported as SayfaCizimi.
        if (is > TABLO_IS_SINIRI) throw ic::IcerikSiniriAsildi(Sinir::SayfaCizimi);
    }
};

bool bosluk_mu(const std::string& s) {
    // An empty string is never counted as a space.
    if (s.empty()) return false;
    // One byte is tested against the six ASCII whitespace characters.
    if (s.size() == 1) return s[0] == ' ' || s[0] == '\t' || s[0] == '\n' || s[0] == '\r' || s[0] == '\f' || s[0] == '\v';
    // Çok baytlı boşluklar yalnızca C2 (U+0085, U+00A0), E1, E2, E3 ile başlar.
    const unsigned char ilk = static_cast<unsigned char>(s[0]);
    // Any other lead byte is rejected before the QString conversion, so most non-space text costs
    // only this byte test.
    if (ilk != 0xC2 && ilk != 0xE1 && ilk != 0xE2 && ilk != 0xE3) return false;
    const QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    // Every decoded character must be a space, so a mixed string such as a space followed by a
    // letter is not a space.
    for (QChar c : q)
        if (!c.isSpace()) return false;
    return true;
}

// Bağlı harf glifleri (U+FB00-U+FB06: ﬀ ﬁ ﬂ ﬃ ﬄ ﬅ ﬆ) harflerine açılır:
// "Coğraﬁ" -> "Coğrafi". UTF-8'de hepsi EF AC 80..86'dır.
std::string bag_ac(const std::string& s) {
    // Strings without byte EF cannot hold a ligature and are returned unchanged.
    if (s.find('\xEF') == std::string::npos) return s;
    static const char* const ACILIM[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    std::string r;
    r.reserve(s.size() + 2);
    for (size_t i = 0; i < s.size(); ++i) {
        // The i + 2 < size test keeps the look-ahead in bounds, and a truncated EF AC at the end
        // is copied byte by byte. For example, EF AC 81 gives index 0x81 - 0x80 = 1, which is
        // "fi".
        if (i + 2 < s.size() && s[i] == '\xEF' && s[i + 1] == '\xAC' && static_cast<unsigned char>(s[i + 2]) >= 0x80 &&
            static_cast<unsigned char>(s[i + 2]) <= 0x86) {
            r += ACILIM[static_cast<unsigned char>(s[i + 2]) - 0x80];
            // The loop's ++i then moves past all three bytes of the ligature.
            i += 2;
        } else {
            r += s[i];
        }
    }
    return r;
}

// Değerleri sıralayıp zincirleme kümeler: her değer bir öncekinden en çok
// `tolerans` uzaktaysa aynı kümeye girer. Dönen: her girdi için küme numarası
// (küme numaraları değer sırasıyla artar).
template <class T, class F>
std::vector<int> zincir_kumele(const std::vector<T>& ogeler, F deger, double tolerans) {
    // The work is done on indices, so the result can be written back in input order while values
    // are visited in sorted order.
    std::vector<size_t> sira(ogeler.size());
    std::iota(sira.begin(), sira.end(), size_t{0});
    std::stable_sort(sira.begin(), sira.end(),
                     [&](size_t a, size_t b) { return deger(ogeler[a]) < deger(ogeler[b]); });
    std::vector<int> kume(ogeler.size(), 0);
    int no = -1;
    double son = 0;
    for (size_t i : sira) {
        const double d = deger(ogeler[i]);
        // A new cluster starts only when the gap to the immediately previous value exceeds the
        // tolerance. Cluster numbers are therefore contiguous from 0, and empty input gives an
        // empty result.
        if (no < 0 || d > son + tolerans) ++no;
        kume[i] = no;
        son = d;
    }
    return kume;
}

// Bir satırın (soldan sağa sıralı) karakterlerini kelimelere dizer.
std::string satiri_diz(const std::vector<const Karakter*>& satir) {
    std::string sonuc;
    std::string kelime;
    const Karakter* onceki = nullptr;
    auto kelimeyi_bitir = [&] {
        if (kelime.empty()) return;
        if (!sonuc.empty()) sonuc += ' ';
        sonuc += kelime;
        kelime.clear();
    };
    for (const Karakter* k : satir) {
        // A space character ends the word and clears onceki, so the next character is not
        // gap-tested against anything before the space.
        if (bosluk_mu(k->metin)) {
            kelimeyi_bitir();
            onceki = nullptr;
            continue;
        }
        if (onceki) {
            const bool aralik = k->x0 > onceki->x1 + KELIME_ARALIGI;
            // A break is also forced when the source marks both characters as lying in different
            // words, the first ending one and the second starting one. Indices below 0 mean the
            // source word is unknown and are ignored.
            const bool kaynakta_bosluk = onceki->kelime != k->kelime && onceki->kelime >= 0 &&
                                         k->kelime >= 0 && onceki->kelime_sonu && k->kelime_basi;
            if (aralik || kaynakta_bosluk) kelimeyi_bitir();
        }
        kelime += bag_ac(k->metin);
        onceki = k;
    }
    kelimeyi_bitir();
    return sonuc;
}

std::string diz(const std::vector<const Karakter*>& hepsi) {
    std::vector<const Karakter*> karakterler, bosluklar;
    // Spaces are kept apart so they cannot join or bridge line clusters.
    for (const Karakter* k : hepsi) (bosluk_mu(k->metin) ? bosluklar : karakterler).push_back(k);
    // Returning here keeps the max_element below from running on an empty list.
    if (karakterler.empty()) return {};
    const std::vector<int> kume =
        zincir_kumele(karakterler, [](const Karakter* k) { return k->ust; }, SATIR_TOLERANSI);
    const int kume_sayisi = *std::max_element(kume.begin(), kume.end()) + 1;
    std::vector<std::vector<const Karakter*>> satirlar(static_cast<size_t>(kume_sayisi));
    for (size_t i = 0; i < karakterler.size(); ++i)
        satirlar[static_cast<size_t>(kume[i])].push_back(karakterler[i]);
    // Boşluk karakterleri satır kümelemesine girmez; dikey ortası hangi satırın
    // içine düşüyorsa (birden çoksa ortasına en yakın olanın) o satıra katılır.
    if (!bosluklar.empty()) {
        std::vector<std::pair<double, double>> araliklar;
        for (const auto& satir : satirlar) {
            // satirlar[i] is never empty because zincir_kumele numbers clusters contiguously, so
            // front() is valid.
            double u = satir.front()->ust, a = satir.front()->alt;
            for (const Karakter* k : satir) {
                u = std::min(u, k->ust);
                a = std::max(a, k->alt);
            }
            araliklar.emplace_back(u, a);
        }
        for (const Karakter* b : bosluklar) {
            const double oy = (b->ust + b->alt) / 2;
            int secilen = -1;
            double en_yakin = 0;
            for (size_t i = 0; i < araliklar.size(); ++i) {
                // Only lines whose [top, bottom] range contains the space's midpoint are
                // candidates. A space outside every line is dropped.
                if (oy < araliklar[i].first || oy > araliklar[i].second) continue;
                const double uzaklik = std::fabs((araliklar[i].first + araliklar[i].second) / 2 - oy);
                // The strict < keeps the earlier line on a tie.
                if (secilen < 0 || uzaklik < en_yakin) {
                    secilen = static_cast<int>(i);
                    en_yakin = uzaklik;
                }
            }
            if (secilen >= 0) satirlar[static_cast<size_t>(secilen)].push_back(b);
        }
    }
    std::string sonuc;
    bool ilk = true;
    for (auto& satir : satirlar) {
        // Soldan sağa; aynı x'te boşluk önce gelir.
        std::vector<std::pair<const Karakter*, bool>> sirali;
        for (const Karakter* k : satir) sirali.emplace_back(k, bosluk_mu(k->metin));
        std::stable_sort(sirali.begin(), sirali.end(), [](const auto& a, const auto& b) {
            if (a.first->x0 != b.first->x0) return a.first->x0 < b.first->x0;
            // At equal x0 a space sorts first, so it closes the previous word before the character
            // at that position.
            return a.second && !b.second;
        });
        // The sorted order is written back into the same vector, whose size is unchanged.
        for (size_t i = 0; i < sirali.size(); ++i) satir[i] = sirali[i].first;
        if (!ilk) sonuc += '\n';
        sonuc += satiri_diz(satir);
        ilk = false;
    }
    return sonuc;
}

// ---- tablolar --------------------------------------------------------------

struct DuzKenar {          // birleştirilmiş kenar
    bool yatay;
    double konum, bas, son;
    int no;                // kesişimlerin ortak kenarını tanımak için
};

// Horizontal edges are handled first, then vertical ones. Within each group, edges are snapped to
// a shared position, then overlapping or near-touching segments on that position are joined.
std::vector<DuzKenar> kenarlari_birlestir(const std::vector<Kenar>& ham) {
    std::vector<DuzKenar> sonuc;
    for (bool yatay : {true, false}) {
        std::vector<Kenar> grup;
        for (const Kenar& k : ham)
            if (k.yatay == yatay) grup.push_back(k);
        if (grup.empty()) continue;
        // Paralel kenarları ortalamalarına çek.
        const std::vector<int> kume = zincir_kumele(grup, [](const Kenar& k) { return k.konum; }, YAPISMA);
        // Cluster numbers run from 0 to the maximum, so every toplam and adet slot gets at least
        // one edge and the division below never divides by zero. For example, y = 100, 101 and
        // 102.5 become 101.17.
        const int n = *std::max_element(kume.begin(), kume.end()) + 1;
        std::vector<double> toplam(static_cast<size_t>(n), 0.0);
        std::vector<int> adet(static_cast<size_t>(n), 0);
        for (size_t i = 0; i < grup.size(); ++i) {
            toplam[static_cast<size_t>(kume[i])] += grup[i].konum;
            ++adet[static_cast<size_t>(kume[i])];
        }
        std::vector<std::vector<Kenar>> dogrular(static_cast<size_t>(n));
        for (size_t i = 0; i < grup.size(); ++i) {
            Kenar k = grup[i];
            const size_t c = static_cast<size_t>(kume[i]);
            k.konum = toplam[c] / adet[c];
            dogrular[c].push_back(k);
        }
        // Aynı doğrudaki parçaları birleştir.
        for (auto& dogru : dogrular) {
            std::stable_sort(dogru.begin(), dogru.end(),
                             [](const Kenar& a, const Kenar& b) { return a.bas < b.bas; });
            // Each doğru holds at least one edge, so front() is valid.
            Kenar cari = dogru.front();
            for (size_t i = 1; i < dogru.size(); ++i) {
                // The end takes the maximum, so a short segment lying inside a longer one does not
                // shorten it.
                if (dogru[i].bas <= cari.son + BIRLESME) {
                    cari.son = std::max(cari.son, dogru[i].son);
                } else {
                    sonuc.push_back({yatay, cari.konum, cari.bas, cari.son, 0});
                    cari = dogru[i];
                }
            }
            sonuc.push_back({yatay, cari.konum, cari.bas, cari.son, 0});
        }
    }
    std::vector<DuzKenar> uzunlar;
    for (const DuzKenar& k : sonuc)
        if (k.son - k.bas >= EN_KISA_KENAR) uzunlar.push_back(k);
    // Numbers are assigned after filtering, so no equals the edge's index in the returned vector.
    // Intersections record these numbers to know which edges they lie on.
    for (size_t i = 0; i < uzunlar.size(); ++i) uzunlar[i].no = static_cast<int>(i);
    return uzunlar;
}

using Nokta = std::pair<double, double>;   // (x, y)

struct KesisimKenarlari {
    // These are the numbers of the vertical and horizontal merged edges passing through one
    // intersection point.
    std::set<int> dikey, yatay;
};

// Each element of a is looked up in b, so the cost is |a| log |b|.
bool ortak_var(const std::set<int>& a, const std::set<int>& b) {
    for (int x : a)
        if (b.count(x)) return true;
    return false;
}

}  // namespace

// Pointers into the caller's vector are used, so the vector must stay alive and unchanged during
// the call.
std::string satirlara_diz(const std::vector<Karakter>& karakterler) {
    std::vector<const Karakter*> p;
    p.reserve(karakterler.size());
    for (const Karakter& k : karakterler) p.push_back(&k);
    return diz(p);
}

std::vector<Tablo> tablolari_cikar(const std::vector<Kenar>& kenarlar, const std::vector<Karakter>& karakterler) {
    std::size_t yer = 0;
    // Both the page and file shares are SAYFA_TABLO_SINIRI, and the used share is discarded.
    return ic::tablolari_cikar(kenarlar, karakterler, SAYFA_TABLO_SINIRI, SAYFA_TABLO_SINIRI, yer);
}

std::vector<Tablo> ic::tablolari_cikar(const std::vector<Kenar>& ham_kenarlar, const std::vector<Karakter>& karakterler,
                                       std::size_t sayfa_payi, std::size_t dosya_payi, std::size_t& yer) {
    // yer is reset at entry, so it counts only the tables of this call.
    yer = 0;
    const std::vector<DuzKenar> kenarlar = kenarlari_birlestir(ham_kenarlar);
    IsSayaci is;

    // Kesişimler. Yatay kenarlar konuma göre sıralı: her dikey kenar yalnızca
    // kendi y aralığındaki yataylara bakar (çizimi yoğun sayfalarda da hızlı).
    std::vector<const DuzKenar*> yataylar;
    for (const DuzKenar& k : kenarlar)
        if (k.yatay) yataylar.push_back(&k);
    std::stable_sort(yataylar.begin(), yataylar.end(),
                     [](const DuzKenar* a, const DuzKenar* b) { return a->konum < b->konum; });
    std::map<Nokta, KesisimKenarlari> kesisimler;
    for (const DuzKenar& d : kenarlar) {
        if (d.yatay) continue;
        // The scan starts at the first horizontal edge at or below the vertical edge's top minus
        // tolerance and stops past its bottom plus tolerance.
        auto ilk = std::lower_bound(yataylar.begin(), yataylar.end(), d.bas - KESISIM_TOLERANSI,
                                    [](const DuzKenar* k, double v) { return k->konum < v; });
        for (auto it = ilk; it != yataylar.end() && (*it)->konum <= d.son + KESISIM_TOLERANSI; ++it) {
            is.ekle();
            const DuzKenar& y = **it;
            if (d.bas <= y.konum + KESISIM_TOLERANSI && d.son >= y.konum - KESISIM_TOLERANSI &&
                d.konum >= y.bas - KESISIM_TOLERANSI && d.konum <= y.son + KESISIM_TOLERANSI) {
                // The key is the exact pair of snapped positions, so crossings on the same two
                // snapped lines share one entry.
                KesisimKenarlari& k = kesisimler[{d.konum, y.konum}];
                k.dikey.insert(d.no);
                k.yatay.insert(y.no);
            }
        }
    }

    auto bagli = [&](const Nokta& a, const Nokta& b) {
        // at() throws for a point that is not an intersection. Every point passed here comes from
        // kesisimler.
        const auto& ka = kesisimler.at(a);
        const auto& kb = kesisimler.at(b);
        // Two points are linked only when they lie on the same x or the same y and a merged edge
        // runs through both. A gap in the drawn line therefore breaks the link.
        if (a.first == b.first && ortak_var(ka.dikey, kb.dikey)) return true;
        if (a.second == b.second && ortak_var(ka.yatay, kb.yatay)) return true;
        return false;
    };

    // Hücreler: her kesişimden başlayan en küçük dikdörtgen. Aynı x'teki
    // (aşağıdaki) ve aynı y'deki (sağdaki) kesişimler sıralı listelerden gelir.
    std::map<double, std::vector<Nokta>> sutunlar, satirlar_y;
    for (const auto& [n, _] : kesisimler) {   // (x, y) sıralı
        // kesisimler iterates in (x, y) order, so each column list is already sorted by y for the
        // upper_bound below.
        sutunlar[n.first].push_back(n);
        satirlar_y[n.second].push_back(n);
    }
    for (auto& [_, v] : satirlar_y) std::sort(v.begin(), v.end());
    std::vector<Kutu> hucreler;
    for (const auto& [p, _] : kesisimler) {
        const auto& sutun = sutunlar[p.first];
        const auto& satir = satirlar_y[p.second];
        // Only points strictly after p in the list are searched, which means points below p in the
        // column and to its right in the row.
        auto alt_bas = std::upper_bound(sutun.begin(), sutun.end(), p);
        auto sag_bas = std::upper_bound(satir.begin(), satir.end(), p);
        bool bulundu = false;
        // The first linked point below p is tried first, and for it the nearest linked point to
        // the right. The first closed rectangle found is therefore the smallest on that side, and
        // at most one cell starts at each intersection.
        for (auto alt = alt_bas; alt != sutun.end() && !bulundu; ++alt) {
            is.ekle();
            if (!bagli(p, *alt)) continue;
            for (auto sag = sag_bas; sag != satir.end(); ++sag) {
                is.ekle();
                if (!bagli(p, *sag)) continue;
                const Nokta karsi{sag->first, alt->second};
                // The opposite corner must exist and be linked to both the right-hand point and
                // the lower point, so all four sides are drawn.
                if (kesisimler.count(karsi) && bagli(karsi, *sag) && bagli(karsi, *alt)) {
                    hucreler.push_back({p.first, p.second, karsi.first, karsi.second});
                    bulundu = true;
                    break;
                }
            }
        }
    }

    // Köşe paylaşan hücreler aynı tablodur (bağlı bileşenler).
    std::vector<size_t> ata(hucreler.size());
    std::iota(ata.begin(), ata.end(), size_t{0});
    // Kök, yol kısaltılarak (özyinelemesiz: uzun zincir yığını taşırmaz).
    auto bul = [&](size_t i) {
        size_t kok = i;
        while (ata[kok] != kok) kok = ata[kok];
        while (ata[i] != kok) {
            const size_t sonraki = ata[i];
            ata[i] = kok;
            i = sonraki;
        }
        return kok;
    };
    {
        std::map<Nokta, size_t> kose_sahibi;
        for (size_t i = 0; i < hucreler.size(); ++i) {
            const Kutu& k = hucreler[i];
            for (const Nokta& n : {Nokta{k.x0, k.ust}, Nokta{k.x0, k.alt}, Nokta{k.x1, k.ust}, Nokta{k.x1, k.alt}}) {
                auto [it, yeni] = kose_sahibi.emplace(n, i);
                // A corner already owned by another cell merges the two cells' sets. Cells that
                // only touch at one point still end up in one table.
                if (!yeni) ata[bul(i)] = bul(it->second);
            }
        }
    }
    std::map<size_t, std::vector<Kutu>> bilesenler;
    // Keys are roots in increasing order, so groups keep the order of their smallest root.
    for (size_t i = 0; i < hucreler.size(); ++i) bilesenler[bul(i)].push_back(hucreler[i]);
    std::vector<std::vector<Kutu>> gruplar;
    for (auto& [_, g] : bilesenler) gruplar.push_back(std::move(g));
    std::vector<std::vector<Kutu>> tablolar;
    for (auto& g : gruplar)
        if (g.size() > 1) tablolar.push_back(std::move(g));
    auto en_ust_sol = [](const std::vector<Kutu>& t) {
        std::pair<double, double> m{t.front().ust, t.front().x0};
        for (const Kutu& k : t) m = std::min(m, std::pair<double, double>{k.ust, k.x0});
        return m;
    };
    // Tables are ordered by their topmost cell's top, then by its left edge.
    std::stable_sort(tablolar.begin(), tablolar.end(),
                     [&](const auto& a, const auto& b) { return en_ust_sol(a) < en_ust_sol(b); });

    // Izgaralar kurulmadan: her tablonun sütunları (hücre sol kenarları) ve
    // satırları (hücre üst kenarları); yerleri (satır x sütun) sınırla sayılır.
    struct Izgara {
        std::vector<double> soller;
        std::map<double, std::vector<const Kutu*>> satirlar;   // üst kenar -> o satırın hücreleri
    };
    std::vector<Izgara> izgaralar(tablolar.size());
    for (size_t i = 0; i < tablolar.size(); ++i) {
        std::set<double> soller;
        for (const Kutu& k : tablolar[i]) {
            is.ekle();
            soller.insert(k.x0);
            izgaralar[i].satirlar[k.ust].push_back(&k);
        }
        izgaralar[i].soller.assign(soller.begin(), soller.end());
        // A table's share is distinct left edges times distinct tops. For example, 5 columns and 6
        // rows use 30.
        const std::size_t tablo_yeri = izgaralar[i].soller.size() * izgaralar[i].satirlar.size();
        // The remaining share is computed with min so that the unsigned subtraction cannot wrap.
        // For example, with sayfa_payi 100 and yer 80, a table of 30 exceeds the 20 left and
        // throws before any text is gathered.
        if (tablo_yeri > sayfa_payi - std::min(yer, sayfa_payi)) throw IcerikSiniriAsildi(Sinir::SayfaTablosu);
        // The file share is checked the same way against the same running yer.
        if (tablo_yeri > dosya_payi - std::min(yer, dosya_payi)) throw IcerikSiniriAsildi(Sinir::DosyaTablosu);
        yer += tablo_yeri;
    }

    // Satırlar ve hücre metinleri. Karakterler ortalarının y'sine göre
    // sıralanır: her hücre yalnız kendi yüksekliğindeki karakterlere bakar;
    // hücrenin karakterleri yine sayfadaki sıralarıyla dizilir.
    std::vector<std::pair<double, size_t>> y_sirali;
    y_sirali.reserve(karakterler.size());
    for (size_t i = 0; i < karakterler.size(); ++i) {
        const double oy = (karakterler[i].ust + karakterler[i].alt) / 2;
        // Characters with a non-finite midpoint are left out, so they cannot break the sort or the
        // binary search.
        if (std::isfinite(oy)) y_sirali.emplace_back(oy, i);
    }
    std::stable_sort(y_sirali.begin(), y_sirali.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Tablo> sonuc;
    sonuc.reserve(tablolar.size());
    for (size_t i = 0; i < tablolar.size(); ++i) {
        const std::vector<Kutu>& hucre_listesi = tablolar[i];
        const std::vector<double>& sol_liste = izgaralar[i].soller;
        Tablo t;
        // The table box starts from the first cell and widens to the union of all its cells.
        t.kutu = hucre_listesi.front();
        for (const Kutu& k : hucre_listesi) {
            t.kutu.x0 = std::min(t.kutu.x0, k.x0);
            t.kutu.ust = std::min(t.kutu.ust, k.ust);
            t.kutu.x1 = std::max(t.kutu.x1, k.x1);
            t.kutu.alt = std::max(t.kutu.alt, k.alt);
        }
        t.satirlar.reserve(izgaralar[i].satirlar.size());
        t.hucre_kutulari.reserve(izgaralar[i].satirlar.size());
        // Rows come out in increasing top order because satirlar is a map keyed by top.
        for (const auto& [ust, satir_hucreleri] : izgaralar[i].satirlar) {
            // Each row costs one unit per column, because every row allocates a full-width cell
            // vector.
            is.ekle(sol_liste.size());
            std::vector<Hucre> satir(sol_liste.size());
            std::vector<std::optional<Kutu>> kutular(sol_liste.size());
            for (const Kutu* kp : satir_hucreleri) {
                const Kutu& k = *kp;
                // k.x0 is always in sol_liste, so lower_bound lands on its exact column index.
                const size_t sutun = static_cast<size_t>(
                    std::lower_bound(sol_liste.begin(), sol_liste.end(), k.x0) - sol_liste.begin());
                std::vector<size_t> sira;
                auto bas = std::lower_bound(y_sirali.begin(), y_sirali.end(), k.ust,
                                            [](const auto& a, double v) { return a.first < v; });
                // A character belongs to the cell when its midpoint lies in [top, bottom) and [x0,
                // x1). The half-open ranges keep a character on a shared border out of the next
                // cell.
                for (auto it = bas; it != y_sirali.end() && it->first < k.alt; ++it) {
                    is.ekle();
                    const Karakter& c = karakterler[it->second];
                    const double ox = (c.x0 + c.x1) / 2;
                    if (ox >= k.x0 && ox < k.x1) sira.push_back(it->second);
                }
                // Sorting the indices restores page order before the text is joined into lines.
                std::sort(sira.begin(), sira.end());
                std::vector<const Karakter*> icindekiler;
                icindekiler.reserve(sira.size());
                for (size_t c : sira) icindekiler.push_back(&karakterler[c]);
                satir[sutun] = diz(icindekiler);
                // Columns that no cell in this row starts at keep an empty text and a nullopt box,
                // so spanning cells leave gaps to their right.
                kutular[sutun] = k;
            }
            t.satirlar.push_back(std::move(satir));
            t.hucre_kutulari.push_back(std::move(kutular));
        }
        sonuc.push_back(std::move(t));
    }
    return sonuc;
}

}  // namespace pdf_okuma
