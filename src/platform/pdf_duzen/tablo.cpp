// Tablo: stil komutları, ölçüler, birleştirmeler, çizgiler, sayfalar arası bölünme.
#include "platform/pdf_duzen/ic.h"

#include <algorithm>
#include <cmath>

namespace pdf {

namespace {

struct HucreStili {
    // Default-constructed QColor is invalid, so a cell with no ARKA_PLAN command gets no
    // background fill, because ciz checks isValid before filling.
    QColor arka;
    QColor metin = QColor(0, 0, 0);
    std::string font = "Helvetica";
    double boyut = 10;
    double aralik = 0;   // 0: boyut x 1,2
    Hizalama yatay = Hizalama::SOL;
    DikeyHizalama dikey = DikeyHizalama::ALT;
    double sol = 6, sag = 6, ust = 3, alt = 3;

    // An explicit spacing is used only when it is positive; otherwise spacing is 1.2 times the
    // font size, e.g. size 10 gives 12.
    double satir_araligi() const { return aralik > 0 ? aralik : boyut * 1.2; }
};

// Inclusive rectangle of cells in absolute column and row numbers, already clamped to the table by
// Veri::aralik.
struct Birlesim {
    int c0, r0, c1, r1;
};

// Line commands are not applied to cell styles; hazirla keeps them aside in Veri::cizgiler so ciz
// can draw them after backgrounds and content.
bool cizgi_komutu_mu(Komut::Tur t) {
    switch (t) {
    case Komut::Tur::IZGARA:
    case Komut::Tur::KUTU:
    case Komut::Tur::IC_IZGARA:
    case Komut::Tur::CIZGI_UST:
    case Komut::Tur::CIZGI_ALT:
    case Komut::Tur::CIZGI_SOL:
    case Komut::Tur::CIZGI_SAG: return true;
    default: return false;
    }
}

// Counts newline-separated lines: empty gives 0, "a\nb" gives 2, and "a\n" also gives 2 because
// the empty line after the newline counts.
int metin_satir_sayisi(const std::string& s) {
    if (s.empty()) return 0;
    return int(std::count(s.begin(), s.end(), '\n')) + 1;
}

}  // namespace

// Shared by a table and every part produced by bol, so commands, merges and measurements are
// computed once for the whole table. The fields after hazir are caches rebuilt by hazirla whenever
// hazir is false.
struct Tablo::Veri {
    std::vector<std::vector<Hucre>> veri;
    int nr = 0, nc = 0;
    std::vector<double> sutun_istek, satir_istek;
    std::vector<Komut> komutlar;
    // Number of leading rows that bol repeats at the top of each continuation part; never
    // negative.
    int tekrar = 0;

    bool hazir = false;
    std::vector<HucreStili> stiller;       // nr * nc
    std::vector<Birlesim> birlesimler;
    std::vector<int> birlesim_no;          // nr * nc, -1: yok
    std::vector<double> sutunlar;
    std::vector<double> satirlar;          // her satırın yüksekliği
    // Has nr + 1 entries, so index 0 and index nr exist and stay 1; a 0 marks a row that lies
    // inside a merge below its first row.
    std::vector<char> bolunebilir;         // r: r-1 ile r arasından bölünebilir mi
    std::vector<Komut> cizgiler;           // mutlak numaralı çizgi komutları

    const HucreStili& stil(int r, int c) const { return stiller[std::size_t(r) * nc + c]; }
    HucreStili& stil(int r, int c) { return stiller[std::size_t(r) * nc + c]; }
    // Returns the index into birlesimler, or -1; when merges overlap, the later BIRLESTIR
    // command's index wins for the shared cells.
    int birlesim(int r, int c) const { return birlesim_no[std::size_t(r) * nc + c]; }

    // Komut aralığını mutlak numaralara çevirir; boşsa false.
    bool aralik(const Komut& k, int& c0, int& r0, int& c1, int& r1) const {
        // Negative positions count from the end, e.g. -1 with 5 columns becomes 4; results are
        // then clamped, so an end past the table is cut to the last index, and a start past the
        // end yields an empty range.
        auto mutlak = [](int v, int n) { return v < 0 ? v + n : v; };
        c0 = std::max(0, mutlak(k.bas.sutun, nc));
        c1 = std::min(nc - 1, mutlak(k.son.sutun, nc));
        r0 = std::max(0, mutlak(k.bas.satir, nr));
        r1 = std::min(nr - 1, mutlak(k.son.satir, nr));
        return c0 <= c1 && r0 <= r1;
    }

    void hazirla();
    double icerik_yuksekligi(int r, int c, double genislik);
    double icerik_genisligi(int r, int c);
};

// Runs only when the cache is stale. Order matters: sizes come first, then styles and merges from
// the commands, then column widths, then row heights, which need the widths to measure wrapped
// content.
void Tablo::Veri::hazirla() {
    if (hazir) return;
    nr = int(veri.size());
    nc = 0;
    // The column count is the longest row; shorter rows are padded with default cells by the
    // resize below.
    for (const auto& s : veri) nc = std::max(nc, int(s.size()));
    // Explicit widths may widen the table beyond its data but may not be fewer than the data's
    // columns.
    if (!sutun_istek.empty()) {
        if (int(sutun_istek.size()) < nc)
            throw PdfDuzenHatasi("Tablo: sütun genişliği sayısı sütun sayısından az");
        nc = int(sutun_istek.size());
    }
    for (auto& s : veri) s.resize(nc);
    if (!satir_istek.empty() && int(satir_istek.size()) != nr)
        throw PdfDuzenHatasi("Tablo: satır yüksekliği sayısı satır sayısına eşit değil");

    stiller.assign(std::size_t(nr) * nc, HucreStili{});
    birlesimler.clear();
    birlesim_no.assign(std::size_t(nr) * nc, -1);
    cizgiler.clear();
    // Commands are applied in the order they were added, so a later command overrides an earlier
    // one for the same style field.
    for (const Komut& k : komutlar) {
        int c0, r0, c1, r1;
        if (!aralik(k, c0, r0, c1, r1)) continue;
        if (cizgi_komutu_mu(k.tur)) {
            // Stored with absolute, clamped coordinates so ciz can compare them directly with
            // original row numbers.
            Komut m = k;
            m.bas = {c0, r0};
            m.son = {c1, r1};
            cizgiler.push_back(std::move(m));
            continue;
        }
        if (k.tur == Komut::Tur::BIRLESTIR) {
            const int no = int(birlesimler.size());
            birlesimler.push_back({c0, r0, c1, r1});
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) birlesim_no[std::size_t(r) * nc + c] = no;
            continue;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                HucreStili& s = stil(r, c);
                switch (k.tur) {
                case Komut::Tur::ARKA_PLAN: s.arka = k.renk; break;
                case Komut::Tur::METIN_RENGI: s.metin = k.renk; break;
                case Komut::Tur::FONT:
                    s.font = k.font_adi;
                    // Size and spacing are replaced only when the FONT command supplies them;
                    // otherwise the cell keeps its earlier values.
                    if (k.boyut) s.boyut = *k.boyut;
                    if (k.aralik) s.aralik = *k.aralik;
                    break;
                case Komut::Tur::FONT_BOYUTU: s.boyut = k.deger; break;
                case Komut::Tur::SATIR_ARALIGI: s.aralik = k.deger; break;
                case Komut::Tur::HIZALA: s.yatay = k.hiza; break;
                case Komut::Tur::DIKEY_HIZALA: s.dikey = k.dikey; break;
                case Komut::Tur::SOL_DOLGU: s.sol = k.deger; break;
                case Komut::Tur::SAG_DOLGU: s.sag = k.deger; break;
                case Komut::Tur::UST_DOLGU: s.ust = k.deger; break;
                case Komut::Tur::ALT_DOLGU: s.alt = k.deger; break;
                default: break;
                }
            }
    }
    // Bilinmeyen fontlar düzen sırasında değil burada yakalanır.
    for (const auto& s : stiller) yuz_bul(s.font);

    // Sütun genişlikleri
    sutunlar.assign(nc, 0);
    for (int c = 0; c < nc; ++c) {
        // A negative requested width means the column is sized automatically from its content.
        if (c < int(sutun_istek.size()) && sutun_istek[c] >= 0) {
            sutunlar[c] = sutun_istek[c];
            continue;
        }
        double en = 0;
        for (int r = 0; r < nr; ++r) {
            const int b = birlesim(r, c);
            // Cells of a merge spanning several columns do not widen any single column; a merge
            // that stays within one column still counts.
            if (b >= 0 && birlesimler[b].c0 != birlesimler[b].c1) continue;
            const HucreStili& s = stil(r, c);
            // Width is content plus side padding, e.g. a 40pt line with default padding gives 40 +
            // 6 + 6 = 52.
            en = std::max(en, icerik_genisligi(r, c) + s.sol + s.sag);
        }
        sutunlar[c] = en;
    }

    // Satır yükseklikleri
    satirlar.assign(nr, 0);
    // Rows with an explicit height are marked so the merge pass below never grows them.
    std::vector<char> sabit(nr, 0);
    for (int r = 0; r < nr; ++r)
        if (r < int(satir_istek.size()) && satir_istek[r] >= 0) {
            satirlar[r] = satir_istek[r];
            sabit[r] = 1;
        }
    // Total width of columns c0..c1, used so a merged anchor wraps its content across the whole
    // span.
    auto alan_genisligi = [&](int c0, int c1) {
        double g = 0;
        for (int c = c0; c <= c1; ++c) g += sutunlar[c];
        return g;
    };
    for (int r = 0; r < nr; ++r) {
        if (sabit[r]) continue;
        double en = 0;
        for (int c = 0; c < nc; ++c) {
            const int b = birlesim(r, c);
            int c1 = c;
            if (b >= 0) {
                const Birlesim& bb = birlesimler[b];
                // Skips every cell of a merge that spans several rows, which is measured later,
                // and every cell of a single-row merge except its left anchor.
                if (bb.r0 != bb.r1 || bb.c0 != c || bb.r0 != r) continue;
                c1 = bb.c1;
            }
            const HucreStili& s = stil(r, c);
            // E.g. two text lines at spacing 12 plus top and bottom padding 3 + 3 give a row
            // height of 30.
            en = std::max(en, icerik_yuksekligi(r, c, alan_genisligi(c, c1) - s.sol - s.sag) + s.ust + s.alt);
        }
        satirlar[r] = en;
    }
    // Çok satırlı birleştirmeler: içerik sığmazsa son (doğal) satır büyür.
    for (const Birlesim& b : birlesimler) {
        // Multi-row merges are checked only after every row is measured. Any shortfall goes to the
        // lowest row without a fixed height, e.g. needing 50 over rows of 20 + 20 makes the last
        // row 30. If all rows are fixed, nothing grows.
        if (b.r0 == b.r1) continue;
        const HucreStili& s = stil(b.r0, b.c0);
        const double gerek = icerik_yuksekligi(b.r0, b.c0, alan_genisligi(b.c0, b.c1) - s.sol - s.sag) + s.ust + s.alt;
        double var = 0;
        for (int r = b.r0; r <= b.r1; ++r) var += satirlar[r];
        if (gerek > var) {
            for (int r = b.r1; r >= b.r0; --r)
                if (!sabit[r]) {
                    satirlar[r] += gerek - var;
                    break;
                }
        }
    }
    // A part may not begin at a row that continues a merge, so bol never cuts through a merged
    // block.
    bolunebilir.assign(nr + 1, 1);
    for (const Birlesim& b : birlesimler)
        for (int r = b.r0 + 1; r <= b.r1; ++r) bolunebilir[r] = 0;
    hazir = true;
}

// For text, measures the widest line by taking the font's width of each decoded line and scaling
// it by the font size. For flow content, a paragraph gives its natural width, and other flows are
// wrapped in a 1e6-point box so they report an unconstrained width.
double Tablo::Veri::icerik_genisligi(int r, int c) {
    const Hucre& h = veri[r][c];
    if (auto* m = std::get_if<std::string>(&h.icerik)) {
        if (m->empty()) return 0;
        const HucreStili& s = stil(r, c);
        auto yuz = yuz_bul(s.font);
        double en = 0;
        std::size_t bas = 0;
        while (true) {
            const auto son = m->find('\n', bas);
            en = std::max(en, yuz->genislik(utf8_coz(std::string_view(*m).substr(bas, son == std::string::npos ? std::string::npos : son - bas))) * s.boyut);
            if (son == std::string::npos) break;
            bas = son + 1;
        }
        return en;
    }
    if (auto* a = std::get_if<std::vector<AkisPtr>>(&h.icerik)) {
        double en = 0;
        for (const auto& ak : *a) {
            if (auto* p = dynamic_cast<Paragraf*>(ak.get())) en = std::max(en, p->dogal_genislik());
            else en = std::max(en, ak->sar(1e6, 1e6).genislik);
        }
        return en;
    }
    return 0;
}

// Text height is line count times line spacing and ignores the width, because text in a cell is
// never wrapped. Flows are wrapped to the given width, and the space before each flow after the
// first and the space after each flow before the last are added between them.
double Tablo::Veri::icerik_yuksekligi(int r, int c, double genislik) {
    const Hucre& h = veri[r][c];
    if (auto* m = std::get_if<std::string>(&h.icerik)) {
        return metin_satir_sayisi(*m) * stil(r, c).satir_araligi();
    }
    if (auto* a = std::get_if<std::vector<AkisPtr>>(&h.icerik)) {
        double t = 0;
        for (std::size_t i = 0; i < a->size(); ++i) {
            const auto& ak = (*a)[i];
            if (i > 0) t += ak->bosluk_once();
            t += ak->sar(genislik, 1e6).yukseklik;
            if (i + 1 < a->size()) t += ak->bosluk_sonra();
        }
        return t;
    }
    return 0;
}

// --- Komut kurucuları ---

namespace {
// Fills only the kind and range; every other Komut field keeps its default.
Komut temel(Komut::Tur t, Konum b, Konum s) {
    Komut k;
    k.tur = t;
    k.bas = b;
    k.son = s;
    return k;
}
// Line commands keep their stroke width in deger and their colour in renk.
Komut cizgi(Komut::Tur t, Konum b, Konum s, double w, QColor r) {
    Komut k = temel(t, b, s);
    k.deger = w;
    k.renk = r;
    return k;
}
}  // namespace

// Each factory records its value in the field that hazirla's switch reads for that command kind.
Komut Komut::arka_plan(Konum b, Konum s, QColor r) { auto k = temel(Tur::ARKA_PLAN, b, s); k.renk = r; return k; }
Komut Komut::metin_rengi(Konum b, Konum s, QColor r) { auto k = temel(Tur::METIN_RENGI, b, s); k.renk = r; return k; }
Komut Komut::font(Konum b, Konum s, std::string ad, std::optional<double> boyut, std::optional<double> satir_araligi) {
    auto k = temel(Tur::FONT, b, s);
    k.font_adi = std::move(ad);
    k.boyut = boyut;
    k.aralik = satir_araligi;
    return k;
}
Komut Komut::font_boyutu(Konum b, Konum s, double boyut) { auto k = temel(Tur::FONT_BOYUTU, b, s); k.deger = boyut; return k; }
Komut Komut::satir_araligi(Konum b, Konum s, double aralik) { auto k = temel(Tur::SATIR_ARALIGI, b, s); k.deger = aralik; return k; }
Komut Komut::hizala(Konum b, Konum s, Hizalama h) { auto k = temel(Tur::HIZALA, b, s); k.hiza = h; return k; }
Komut Komut::dikey_hizala(Konum b, Konum s, DikeyHizalama h) { auto k = temel(Tur::DIKEY_HIZALA, b, s); k.dikey = h; return k; }
Komut Komut::sol_dolgu(Konum b, Konum s, double pt) { auto k = temel(Tur::SOL_DOLGU, b, s); k.deger = pt; return k; }
Komut Komut::sag_dolgu(Konum b, Konum s, double pt) { auto k = temel(Tur::SAG_DOLGU, b, s); k.deger = pt; return k; }
Komut Komut::ust_dolgu(Konum b, Konum s, double pt) { auto k = temel(Tur::UST_DOLGU, b, s); k.deger = pt; return k; }
Komut Komut::alt_dolgu(Konum b, Konum s, double pt) { auto k = temel(Tur::ALT_DOLGU, b, s); k.deger = pt; return k; }
Komut Komut::birlestir(Konum b, Konum s) { return temel(Tur::BIRLESTIR, b, s); }
Komut Komut::izgara(Konum b, Konum s, double w, QColor r) { return cizgi(Tur::IZGARA, b, s, w, r); }
Komut Komut::kutu(Konum b, Konum s, double w, QColor r) { return cizgi(Tur::KUTU, b, s, w, r); }
Komut Komut::ic_izgara(Konum b, Konum s, double w, QColor r) { return cizgi(Tur::IC_IZGARA, b, s, w, r); }
Komut Komut::cizgi_ust(Konum b, Konum s, double w, QColor r) { return cizgi(Tur::CIZGI_UST, b, s, w, r); }
Komut Komut::cizgi_alt(Konum b, Konum s, double w, QColor r) { return cizgi(Tur::CIZGI_ALT, b, s, w, r); }
Komut Komut::cizgi_sol(Konum b, Konum s, double w, QColor r) { return cizgi(Tur::CIZGI_SOL, b, s, w, r); }
Komut Komut::cizgi_sag(Konum b, Konum s, double w, QColor r) { return cizgi(Tur::CIZGI_SAG, b, s, w, r); }

// --- Tablo ---

Tablo::Tablo(std::vector<std::vector<Hucre>> veri, std::vector<double> sutunlar, std::vector<double> satirlar)
    : v_(std::make_shared<Veri>()) {
    // A freshly built table is a single part showing every original row in order; satirlar_ always
    // lists the original row numbers this part shows.
    v_->veri = std::move(veri);
    v_->sutun_istek = std::move(sutunlar);
    v_->satir_istek = std::move(satirlar);
    for (int r = 0; r < int(v_->veri.size()); ++r) satirlar_.push_back(r);
}

// Builds a part that shares the same Veri, so it reuses the prepared styles and measurements.
Tablo::Tablo(std::shared_ptr<Veri> v, std::vector<int> satirlar) : v_(std::move(v)), satirlar_(std::move(satirlar)) {}

Tablo::~Tablo() = default;

// Marks the shared cache stale; because Veri is shared, this also affects every part split from
// this table.
Tablo& Tablo::komut(Komut k) {
    v_->komutlar.push_back(std::move(k));
    v_->hazir = false;
    return *this;
}

Tablo& Tablo::komutlar(const std::vector<Komut>& k) {
    for (const auto& x : k) komut(x);
    return *this;
}

// A negative count is treated as 0, meaning no header repetition.
Tablo& Tablo::basliklari_tekrarla(int satir_sayisi) {
    v_->tekrar = std::max(0, satir_sayisi);
    return *this;
}

void Tablo::hazirla() { v_->hazirla(); }

// Counts rows in this part only, not in the whole table.
int Tablo::satir_sayisi() const { return int(satirlar_.size()); }
int Tablo::sutun_sayisi() const {
    // Casts away const so the read-only query can still trigger the lazy preparation that sets nc.
    const_cast<Tablo*>(this)->hazirla();
    return v_->nc;
}
std::vector<int> Tablo::ozgun_satirlar() const { return satirlar_; }

std::vector<double> Tablo::sutun_genislikleri() {
    hazirla();
    return v_->sutunlar;
}

// Heights are returned in part order, looked up through the original row numbers.
std::vector<double> Tablo::satir_yukseklikleri() {
    hazirla();
    std::vector<double> h;
    for (int r : satirlar_) h.push_back(v_->satirlar[r]);
    return h;
}

// Ignores the available space: the size is the sum of all column widths and of this part's row
// heights.
Boyut Tablo::sar(double, double) {
    hazirla();
    double g = 0, h = 0;
    for (double c : v_->sutunlar) g += c;
    for (int r : satirlar_) h += v_->satirlar[r];
    return {g, h};
}

std::vector<AkisPtr> Tablo::bol(double, double yukseklik) {
    hazirla();
    const Veri& v = *v_;
    const int n = int(satirlar_.size());
    // Bu parçanın başındaki tekrarlanan başlık satırları.
    int baslik = 0;
    while (baslik < n && baslik < v.tekrar && satirlar_[baslik] == baslik) ++baslik;
    // Headers are counted only while the part's leading rows are the original rows 0, 1, …, so
    // both the first part and the continuation parts, which have headers prepended, recognise
    // them.
    double h = 0;
    // Takes rows greedily while they fit, with a 1e-6 tolerance for rounding; then backs off from
    // any row that cannot start a part.
    int k = 0;
    while (k < n && h + v.satirlar[satirlar_[k]] <= yukseklik + 1e-6) h += v.satirlar[satirlar_[k++]];
    // k satır sığıyor; bölüm noktası birleştirmelerin içine düşmemeli.
    while (k > baslik && k < n && !v.bolunebilir[satirlar_[k]]) --k;
    // An empty result means either that nothing beyond the headers fits or that everything fits.
    // E.g. one header row, rows of 20 and a height of 50 give k = 2; if row 2 continues a merge, k
    // drops to 1 and nothing is returned.
    if (k <= baslik || k >= n) return {};
    std::vector<int> ilk(satirlar_.begin(), satirlar_.begin() + k);
    std::vector<int> ikinci;
    // The second part starts with copies of the header rows, followed by the remaining rows.
    for (int i = 0; i < baslik; ++i) ikinci.push_back(satirlar_[i]);
    ikinci.insert(ikinci.end(), satirlar_.begin() + k, satirlar_.end());
    // Both parts share v_, so a command added later to either part also changes the other.
    auto a = std::shared_ptr<Tablo>(new Tablo(v_, std::move(ilk)));
    auto b = std::shared_ptr<Tablo>(new Tablo(v_, std::move(ikinci)));
    a->yatay_hiza = b->yatay_hiza = yatay_hiza;
    return {a, b};
}

// Draws in three passes so that lines lie over content and content over backgrounds. sx and sy
// hold cumulative cell edges starting at x and y, so sx[c] is the left edge of column c and sy[i]
// is the top edge of part row i.
void Tablo::ciz(Cizici& cz, double x, double y) {
    hazirla();
    Veri& v = *v_;
    const int n = int(satirlar_.size());
    const int nc = v.nc;
    std::vector<double> sx(nc + 1, x), sy(n + 1, y);
    for (int c = 0; c < nc; ++c) sx[c + 1] = sx[c] + v.sutunlar[c];
    for (int i = 0; i < n; ++i) sy[i + 1] = sy[i] + v.satirlar[satirlar_[i]];
    // özgün satır -> parçadaki sıra
    std::vector<int> yer(v.nr, -1);
    // Maps an original row to its position in this part; rows not in this part stay -1.
    for (int i = 0; i < n; ++i) yer[satirlar_[i]] = i;

    // 1. Zeminler (hücre hücre)
    for (int i = 0; i < n; ++i) {
        const int r = satirlar_[i];
        int c = 0;
        // Adjacent cells with the same background colour are filled as one rectangle, e.g. columns
        // 0–2 sharing a colour give one fill from sx[0] to sx[3]. Each cell's own colour is used,
        // even inside a merge.
        while (c < nc) {
            const QColor& a = v.stil(r, c).arka;
            int c2 = c + 1;
            while (c2 < nc && v.stil(r, c2).arka == a) ++c2;
            if (a.isValid()) cz.dikdortgen_doldur(sx[c], sy[i], sx[c2] - sx[c], sy[i + 1] - sy[i], a);
            c = c2;
        }
    }

    // 2. İçerik
    for (int i = 0; i < n; ++i) {
        const int r = satirlar_[i];
        for (int c = 0; c < nc; ++c) {
            int c1 = c, i1 = i;
            const int b = v.birlesim(r, c);
            if (b >= 0) {
                const Birlesim& bb = v.birlesimler[b];
                // Only the merge's top-left cell draws content, across the whole merged area.
                if (bb.c0 != c || bb.r0 != r) continue;   // birleşimin gizli hücresi
                c1 = bb.c1;
                // If the merge's last row is not in this part, the content area covers only the
                // anchor's row.
                i1 = yer[bb.r1] >= 0 ? yer[bb.r1] : i;
            }
            const Hucre& h = v.veri[r][c];
            // A cell holding no content draws nothing, though its background has already been
            // filled.
            if (std::holds_alternative<std::monostate>(h.icerik)) continue;
            const HucreStili& s = v.stil(r, c);
            const double hx = sx[c], hy = sy[i], hg = sx[c1 + 1] - sx[c], hh = sy[i1 + 1] - sy[i];
            const double ic_g = hg - s.sol - s.sag;
            if (auto* m = std::get_if<std::string>(&h.icerik)) {
                if (m->empty()) continue;
                auto yuz = yuz_bul(s.font);
                const double ar = s.satir_araligi();
                const int satir = metin_satir_sayisi(*m);
                const double ich = satir * ar;
                double ust = hy + s.ust;
                // Bottom alignment is the default. E.g. a height of 30, bottom padding 3 and one
                // 12-point line start the text at hy + 15; middle alignment centres the block
                // between the top and bottom padding.
                if (s.dikey == DikeyHizalama::ALT) ust = hy + hh - s.alt - ich;
                else if (s.dikey == DikeyHizalama::ORTA) ust = hy + s.ust + (hh - s.ust - s.alt - ich) / 2;
                std::size_t bas = 0;
                for (int l = 0; l < satir; ++l) {
                    const auto son = m->find('\n', bas);
                    const std::u32string t = utf8_coz(std::string_view(*m).substr(bas, son == std::string::npos ? std::string::npos : son - bas));
                    const double w = yuz->genislik(t) * s.boyut;
                    double tx = hx + s.sol;
                    if (s.yatay == Hizalama::ORTA) tx = hx + s.sol + (ic_g - w) / 2;
                    else if (s.yatay == Hizalama::SAG) tx = hx + hg - s.sag - w;
                    // Centres the font's ascent-plus-descent box inside each line slot and then
                    // adds the ascent. E.g. spacing 12, size 10, yukari 0.8 and asagi 0.2 put the
                    // baseline 1 + 8 = 9 below the top of the slot.
                    const double baz = ust + l * ar + (ar - (yuz->yukari() + yuz->asagi()) * s.boyut) / 2 + yuz->yukari() * s.boyut;
                    cz.metin(tx, baz, t, *yuz, s.boyut, s.metin);
                    // Moves past the newline; after the last line, the position is set to the end
                    // of the string.
                    bas = son == std::string::npos ? m->size() : son + 1;
                }
            } else if (auto* a = std::get_if<std::vector<AkisPtr>>(&h.icerik)) {
                // Every flow is wrapped first so the block's total height is known for vertical
                // alignment, using the same spacing rules as icerik_yuksekligi.
                std::vector<Boyut> bl;
                double toplam = 0;
                for (std::size_t j = 0; j < a->size(); ++j) {
                    bl.push_back((*a)[j]->sar(ic_g, 1e6));
                    if (j > 0) toplam += (*a)[j]->bosluk_once();
                    toplam += bl.back().yukseklik;
                    if (j + 1 < a->size()) toplam += (*a)[j]->bosluk_sonra();
                }
                double ust = hy + s.ust;
                if (s.dikey == DikeyHizalama::ALT) ust = hy + hh - s.alt - toplam;
                else if (s.dikey == DikeyHizalama::ORTA) ust = hy + s.ust + (hh - s.ust - s.alt - toplam) / 2;
                for (std::size_t j = 0; j < a->size(); ++j) {
                    if (j > 0) ust += (*a)[j]->bosluk_once();
                    double ax = hx + s.sol;
                    if (s.yatay == Hizalama::ORTA) ax = hx + s.sol + (ic_g - bl[j].genislik) / 2;
                    else if (s.yatay == Hizalama::SAG) ax = hx + hg - s.sag - bl[j].genislik;
                    (*a)[j]->ciz(cz, ax, ust);
                    // Advances by the flow's wrapped height and its space-after; the next flow
                    // adds its own space-before at the top of the loop.
                    ust += bl[j].yukseklik + (*a)[j]->bosluk_sonra();
                }
            }
        }
    }

    // 3. Çizgiler: komut sırasıyla; birleşimlerin içinden geçen kenarlar atlanır.
    auto ayni_birlesim = [&](int r1, int c1, int r2, int c2) {
        // True only when both cells belong to the same merge, i.e. the edge between them lies
        // inside a merged block.
        const int a = v.birlesim(r1, c1);
        return a >= 0 && a == v.birlesim(r2, c2);
    };
    // yatay kenar: parça satırı i'nin üstü (0..n), sütun c0..c1
    auto yatay = [&](int i, int c0, int c1, double w, const QColor& rk) {
        // Draws the horizontal edge above part row i as continuous runs, breaking the run at
        // columns where the edge would cross a merge. The outer edges (i = 0 or n) and edges
        // between rows that are not consecutive originals, such as a repeated header above a
        // continuation, are never skipped.
        int c = c0;
        while (c <= c1) {
            // kesintisiz parça
            auto atla = [&](int cc) {
                if (i <= 0 || i >= n) return false;
                const int ust = satirlar_[i - 1], alt = satirlar_[i];
                return ust + 1 == alt && ayni_birlesim(ust, cc, alt, cc);
            };
            if (atla(c)) {
                ++c;
                continue;
            }
            int c2 = c;
            while (c2 + 1 <= c1 && !atla(c2 + 1)) ++c2;
            // One stroke covers columns c..c2, from the left edge of c to the right edge of c2.
            cz.cizgi(sx[c], sy[i], sx[c2 + 1], sy[i], w, rk);
            c = c2 + 1;
        }
    };
    // dikey kenar: sütun c'nin solu (0..nc), parça satırları i0..i1
    auto dikey = [&](int c, int i0, int i1, double w, const QColor& rk) {
        // Same idea for the vertical edge left of column c, skipped in rows where both
        // neighbouring cells share a merge; the table's outer sides (c = 0 or nc) are always
        // drawn.
        int i = i0;
        auto atla = [&](int ii) {
            if (c <= 0 || c >= nc) return false;
            const int r = satirlar_[ii];
            return ayni_birlesim(r, c - 1, r, c);
        };
        while (i <= i1) {
            if (atla(i)) {
                ++i;
                continue;
            }
            int i2 = i;
            while (i2 + 1 <= i1 && !atla(i2 + 1)) ++i2;
            cz.cizgi(sx[c], sy[i], sx[c], sy[i2 + 1], w, rk);
            i = i2 + 1;
        }
    };
    // Line commands are drawn in command order, so where strokes overlap a later command's stroke
    // paints over an earlier one.
    for (const Komut& k : v.cizgiler) {
        // parçadaki satır aralığı
        int i0 = -1, i1 = -1;
        // The command's range is in original rows; the first and last positions in this part that
        // fall inside it are found, and repeated header rows inside the range count too.
        for (int i = 0; i < n; ++i)
            if (satirlar_[i] >= k.bas.satir && satirlar_[i] <= k.son.satir) {
                if (i0 < 0) i0 = i;
                i1 = i;
            }
        // If none of the command's rows are in this part, nothing is drawn for it.
        if (i0 < 0) continue;
        const int c0 = k.bas.sutun, c1 = k.son.sutun;
        const double w = k.deger;
        const QColor& rk = k.renk;
        // IZGARA draws both the inner and outer edges, KUTU only the outer ones, and IC_IZGARA
        // only the inner ones.
        const bool dis = k.tur == Komut::Tur::IZGARA || k.tur == Komut::Tur::KUTU;
        const bool ic = k.tur == Komut::Tur::IZGARA || k.tur == Komut::Tur::IC_IZGARA;
        if (ic) {
            for (int i = i0 + 1; i <= i1; ++i) yatay(i, c0, c1, w, rk);
            for (int c = c0 + 1; c <= c1; ++c) dikey(c, i0, i1, w, rk);
        }
        if (dis) {
            // The box uses this part's first and last rows, so a box split by bol is closed at the
            // bottom of one part and the top of the next.
            yatay(i0, c0, c1, w, rk);
            yatay(i1 + 1, c0, c1, w, rk);
            dikey(c0, i0, i1, w, rk);
            dikey(c1 + 1, i0, i1, w, rk);
        }
        switch (k.tur) {
        case Komut::Tur::CIZGI_UST:
            // Draws the top edge of every row in the range, not just the first row; the other
            // three side commands likewise draw the edge on every row or column of the range.
            for (int i = i0; i <= i1; ++i) yatay(i, c0, c1, w, rk);
            break;
        case Komut::Tur::CIZGI_ALT:
            for (int i = i0; i <= i1; ++i) yatay(i + 1, c0, c1, w, rk);
            break;
        case Komut::Tur::CIZGI_SOL:
            for (int c = c0; c <= c1; ++c) dikey(c, i0, i1, w, rk);
            break;
        case Komut::Tur::CIZGI_SAG:
            for (int c = c0; c <= c1; ++c) dikey(c + 1, i0, i1, w, rk);
            break;
        default: break;
        }
    }
}

// Shorthand that builds a complete table, before any splitting, directly as a shared pointer.
std::shared_ptr<Tablo> tablo(std::vector<std::vector<Hucre>> veri, std::vector<double> sutunlar,
                             std::vector<double> satirlar) {
    return std::make_shared<Tablo>(std::move(veri), std::move(sutunlar), std::move(satirlar));
}

}  // namespace pdf
