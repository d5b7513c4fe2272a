/*
 * Layout calculations for the schedule PDF; none of them touch the database or files. A level is
 * the part of a class name before its first "-"; numeric levels sort by value and any other level
 * ranks as 999. hucre_metni and kosular produce the cell texts and merged runs. They are called
 * both by sutun_genislikleri and by the table builder, so the widths and the merges come from the
 * same texts. The "-" text marks an empty cell for every helper here.
 */
#include "servisler/cizelge_cikti/cizelge_duzeni.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <numeric>

namespace cizelge {

namespace {

// An empty string does not count as numeric.
bool yalniz_rakam(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Only digit strings reach this point. A number too large for long long becomes LLONG_MAX, so it
// sorts after the 999 used for non-numeric levels.
long long sayi(const std::string& s) {
    long long n = 0;
    const auto [p, hata] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (hata == std::errc::result_out_of_range) return LLONG_MAX;
    return n;
}

void hepsini_degistir(std::string& s, char ne, char yerine) { std::replace(s.begin(), s.end(), ne, yerine); }

}  // namespace

// "9-A" gives "9"; a name without "-" returns whole, because find gives npos and substr takes
// everything.
std::string sinif_seviyesi(const std::string& sinif_adi) { return sinif_adi.substr(0, sinif_adi.find('-')); }

// Stable sort: {"12","X","9","Y"} becomes {"9","12","X","Y"}, with X and Y keeping their given
// order.
std::vector<std::string> seviyeleri_sirala(const std::vector<std::string>& seviyeler) {
    std::vector<std::string> s = seviyeler;
    std::stable_sort(s.begin(), s.end(), [](const std::string& a, const std::string& b) {
        const long long ka = yalniz_rakam(a) ? sayi(a) : 999, kb = yalniz_rakam(b) ? sayi(b) : 999;
        return ka < kb;
    });
    return s;
}

std::vector<std::vector<std::string>> sayfa_gruplari(const std::vector<std::string>& siniflar) {
    // The map keeps level numbers ascending; classes without "-" or with a non-numeric prefix
    // share key 999 and come last.
    std::map<long long, std::vector<std::string>> gruplar;
    for (const auto& s : siniflar) {
        const auto tire = s.find('-');
        long long no = 999;
        if (tire != std::string::npos && yalniz_rakam(s.substr(0, tire))) no = sayi(s.substr(0, tire));
        gruplar[no].push_back(s);
    }
    std::vector<std::vector<std::string>> sayfalar;
    std::vector<std::string> sayfa;
    for (const auto& [no, grup] : gruplar) {
        // Greedy packing keeps a level's classes together. With levels of 8, 8 and 6 classes, the
        // first two share a page (16) and the third starts a new one, since 22 > 20.
        if (sayfa.size() + grup.size() <= std::size_t(MAX_COLS_PER_PAGE)) {
            sayfa.insert(sayfa.end(), grup.begin(), grup.end());
            continue;
        }
        if (!sayfa.empty()) {
            sayfalar.push_back(std::move(sayfa));
            sayfa.clear();
        }
        // A level larger than a page is cut into chunks of 20, each on its own page. Forty-five
        // classes give pages of 20, 20 and 5, and the next level then starts a fresh page.
        if (grup.size() > std::size_t(MAX_COLS_PER_PAGE)) {
            for (std::size_t i = 0; i < grup.size(); i += MAX_COLS_PER_PAGE)
                sayfalar.emplace_back(grup.begin() + long(i),
                                      grup.begin() + long(std::min(grup.size(), i + MAX_COLS_PER_PAGE)));
        } else {
            sayfa = grup;
        }
    }
    // Flushes the last partially filled page; an empty class list yields no pages.
    if (!sayfa.empty()) sayfalar.push_back(std::move(sayfa));
    return sayfalar;
}

std::string hucre_metni(const TakvimOturumu& oturum, const std::string& sinif) {
    std::vector<std::string> adlar;
    // Collects the lesson names of every event that lists this class, dropping repeats and keeping
    // the first-seen order.
    for (const auto& olay : oturum.events) {
        if (std::find(olay.siniflar.begin(), olay.siniflar.end(), sinif) == olay.siniflar.end()) continue;
        if (std::find(adlar.begin(), adlar.end(), olay.ders.ad) == adlar.end()) adlar.push_back(olay.ders.ad);
    }
    // "-" is the empty-cell sentinel tested by kosular, sutun_genislikleri and kisalt_ders.
    if (adlar.empty()) return "-";
    std::string s;
    for (std::size_t i = 0; i < adlar.size(); ++i) s += (i ? "<br/>" : "") + adlar[i];
    return s;
}

std::vector<std::pair<int, int>> kosular(const std::vector<std::string>& metinler,
                                         const std::vector<std::string>& siniflar) {
    std::vector<std::pair<int, int>> k;
    const int n = int(metinler.size());
    int i = 0;
    while (i < n) {
        int j = i;
        const std::string seviye = sinif_seviyesi(siniflar[std::size_t(i)]);
        // A run grows only while the text equals the run's first text and the level stays the
        // same. "-" cells never merge. Texts {"Mat","Mat","Mat"} for classes {"9-A","9-B","10-A"}
        // give (0,1) and (2,2).
        while (j + 1 < n && metinler[std::size_t(i)] != "-" && metinler[std::size_t(j + 1)] == metinler[std::size_t(i)] &&
               sinif_seviyesi(siniflar[std::size_t(j + 1)]) == seviye)
            ++j;
        k.emplace_back(i, j);
        i = j + 1;
    }
    return k;
}

std::vector<double> sutun_genislikleri(const std::vector<TakvimOturumu>& oturumlar,
                                       const std::vector<std::string>& grup, double W) {
    const int num_cols = int(grup.size()) + 1;
    // The date column takes an equal share but at least 70 points; the rest, R, goes to the
    // classes.
    const double tarih = std::max(70.0, W / num_cols);
    const double R = W - tarih;
    std::vector<double> agirlik(grup.size(), 1.0);
    for (const auto& o : oturumlar) {
        std::vector<std::string> metinler;
        for (const auto& s : grup) metinler.push_back(hucre_metni(o, s));
        for (const auto& [a, b] : kosular(metinler, grup)) {
            if (metinler[std::size_t(a)] == "-") continue;
            const int uzunluk = b - a + 1;
            // A lesson alone in its column weighs 6, a two-column run 3, three columns 2 and
            // longer runs 1.2. Each column keeps its largest weight over all sessions, and a
            // never-used column keeps 1.
            const double aday = uzunluk == 1 ? 6.0 : uzunluk == 2 ? 3.0 : uzunluk == 3 ? 2.0 : 1.2;
            for (int c = a; c <= b; ++c) agirlik[std::size_t(c)] = std::max(agirlik[std::size_t(c)], aday);
        }
    }
    const double toplam_agirlik = std::accumulate(agirlik.begin(), agirlik.end(), 0.0);
    std::vector<double> siniflar;
    // Each class first gets its weighted share with a 42-point minimum, and the result is then
    // rescaled so the classes fill exactly R. For W=555 and two classes weighted 6 and 1, the date
    // column is 185, R=370, and the widths are about 317.1 and 52.9.
    for (double a : agirlik) siniflar.push_back(std::max(42.0, R * a / toplam_agirlik));
    const double toplam = std::accumulate(siniflar.begin(), siniflar.end(), 0.0);
    std::vector<double> g{tarih};
    for (double s : siniflar) g.push_back(toplam > 0 ? s * (R / toplam) : s);
    return g;
}

// "Ara Sınav" with levels {"9","10"} becomes "Ara_Sınav_9_10.pdf".
std::string dosya_adi(const std::string& program_adi, const std::vector<std::string>& sirali_seviyeler) {
    std::string ad = program_adi;
    for (char c : {' ', '/', '\\'}) hepsini_degistir(ad, c, '_');
    std::string seviyeler;
    for (std::size_t i = 0; i < sirali_seviyeler.size(); ++i) seviyeler += (i ? "_" : "") + sirali_seviyeler[i];
    // Seviye metni de klasör ayırıcısı taşıyamaz: dosya arşiv klasöründe kalır.
    for (char c : {'/', '\\'}) hepsini_degistir(seviyeler, c, '_');
    return ad + "_" + seviyeler + ".pdf";
}

}  // namespace cizelge
