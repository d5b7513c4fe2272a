// Paragraf: satır içi işaretlerin çözümü, satır kaydırma, çizim, bölünme.
#include "platform/pdf_duzen/ic.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <cmath>
#include <cstdlib>

namespace pdf {

namespace {

// One run of text in a single face, size and color; genislik is the face's unit width of metin
// times boyut, in points, computed when the run is closed during parsing.
struct Parca {
    std::u32string metin;
    std::shared_ptr<const Yuz> yuz;
    double boyut = 10;
    QColor renk;
    double genislik = 0;
};

enum class OgeTuru { KELIME, BOSLUK, SATIR_SONU };

// A wrapping unit: a word may hold several runs when formatting changes inside it (e.g.
// "a<b>b</b>" gives one word of two runs), a space holds one " " run, and a line break holds none
// but records the size in effect for an empty line's height.
struct Oge {
    OgeTuru tur = OgeTuru::KELIME;
    std::vector<Parca> parcalar;   // kelime: bir ya da daha çok parça; boşluk: tek parça
    double genislik = 0;
    double en_buyuk_boyut = 0;
};

// Only these four count as separators; U+00A0 from &nbsp; is not listed, so it stays inside its
// word.
bool bosluk_mu(char32_t k) { return k == U' ' || k == U'\t' || k == U'\n' || k == U'\r'; }

// "&amp;" gibi varlıkları çözer; tanınmazsa nullopt.
std::optional<std::pair<char32_t, std::size_t>> varlik_coz(const std::u32string& s, std::size_t i) {
    // The search for ';' starts at the '&' at i; a ';' more than ten positions away rejects the
    // entity, so only names of up to nine characters are tried.
    const auto son = s.find(U';', i);
    if (son == std::u32string::npos || son - i > 10) return std::nullopt;
    const std::u32string ad = s.substr(i + 1, son - i - 1);
    // uzunluk spans from '&' through ';', e.g. "&lt;" gives 4, which the caller adds to its index
    // to skip the whole entity.
    const std::size_t uzunluk = son - i + 1;
    if (ad == U"amp") return std::make_pair(U'&', uzunluk);
    if (ad == U"lt") return std::make_pair(U'<', uzunluk);
    if (ad == U"gt") return std::make_pair(U'>', uzunluk);
    if (ad == U"quot") return std::make_pair(U'"', uzunluk);
    if (ad == U"apos") return std::make_pair(U'\'', uzunluk);
    if (ad == U"nbsp") return std::make_pair(char32_t(0xA0), uzunluk);
    // Numeric form: "#65" is read in base 10 and "#x41" in base 16; the whole remainder must be
    // consumed and the value must lie in 1..0x10FFFF, otherwise the text stays literal.
    if (ad.size() >= 2 && ad[0] == U'#') {
        const std::string sayi = utf8_yaz(ad.substr(1));
        char* bitis = nullptr;
        long deger;
        if (sayi[0] == 'x' || sayi[0] == 'X') deger = std::strtol(sayi.c_str() + 1, &bitis, 16);
        else deger = std::strtol(sayi.c_str(), &bitis, 10);
        if (bitis && *bitis == '\0' && deger > 0 && deger < 0x110000) return std::make_pair(char32_t(deger), uzunluk);
    }
    return std::nullopt;
}

struct Etiket {
    std::string ad;            // küçük harf; kapanışta "/" ile başlar
    bool kendinden_kapali = false;
    std::map<std::string, std::string> oznitelik;
    std::size_t uzunluk = 0;
};

// s[i] == '<' iken bir etiket okur; tanınmayan biçimde nullopt.
std::optional<Etiket> etiket_oku(const std::u32string& s, std::size_t i) {
    // The tag ends at the first '>' after i; without one the '<' is left for the caller to keep as
    // ordinary text.
    const auto son = s.find(U'>', i);
    if (son == std::u32string::npos) return std::nullopt;
    std::string ic = utf8_yaz(s.substr(i + 1, son - i - 1));
    Etiket e;
    e.uzunluk = son - i + 1;
    auto kirp = [](std::string& t) {
        while (!t.empty() && std::isspace((unsigned char)t.back())) t.pop_back();
        std::size_t b = 0;
        while (b < t.size() && std::isspace((unsigned char)t[b])) ++b;
        t.erase(0, b);
    };
    kirp(ic);
    if (!ic.empty() && ic.back() == '/') {
        e.kendinden_kapali = true;
        ic.pop_back();
        kirp(ic);
    }
    // The name is an optional leading '/' followed by letters, lowercased, so "<B>" and "<b>"
    // match alike.
    std::size_t p = 0;
    if (p < ic.size() && ic[p] == '/') ++p;
    while (p < ic.size() && std::isalpha((unsigned char)ic[p])) ++p;
    e.ad = ic.substr(0, p);
    for (auto& c : e.ad) c = char(std::tolower((unsigned char)c));
    static const std::vector<std::string> TANINAN = {"b", "/b", "strong", "/strong", "i", "/i", "em", "/em",
                                                     "br", "font", "/font", "para", "/para"};
    // Any name outside this list makes the whole "<...>" plain text, e.g. "<u>" or "</br>".
    if (std::find(TANINAN.begin(), TANINAN.end(), e.ad) == TANINAN.end()) return std::nullopt;
    // öznitelikler: ad=değer, ad="değer", ad='değer'
    while (p < ic.size()) {
        while (p < ic.size() && std::isspace((unsigned char)ic[p])) ++p;
        if (p >= ic.size()) break;
        std::size_t a = p;
        while (p < ic.size() && (std::isalnum((unsigned char)ic[p]) || ic[p] == '_' || ic[p] == '-')) ++p;
        std::string ad = ic.substr(a, p - a);
        if (ad.empty()) return std::nullopt;
        for (auto& c : ad) c = char(std::tolower((unsigned char)c));
        while (p < ic.size() && std::isspace((unsigned char)ic[p])) ++p;
        std::string deger;
        // An attribute without '=' is stored with an empty value; an unquoted value runs to the
        // next whitespace, and an unclosed quote rejects the tag.
        if (p < ic.size() && ic[p] == '=') {
            ++p;
            while (p < ic.size() && std::isspace((unsigned char)ic[p])) ++p;
            if (p < ic.size() && (ic[p] == '"' || ic[p] == '\'')) {
                const char q = ic[p++];
                const auto k = ic.find(q, p);
                if (k == std::string::npos) return std::nullopt;
                deger = ic.substr(p, k - p);
                p = k + 1;
            } else {
                std::size_t b = p;
                while (p < ic.size() && !std::isspace((unsigned char)ic[p])) ++p;
                deger = ic.substr(b, p - b);
            }
        }
        // A repeated attribute name keeps the last value.
        e.oznitelik[ad] = deger;
    }
    return e;
}

}  // namespace

// Parsed content shared by a paragraph and every piece bol cuts from it; coz fills ogeler once
// from kaynak, so all pieces index the same item list.
struct Paragraf::Ic {
    std::string kaynak;
    bool cozuldu = false;
    std::vector<Oge> ogeler;
    double stil_boyutu = 10;
    std::shared_ptr<const Yuz> ana_yuz;

    void coz(const ParagrafStili& stil);
};

void Paragraf::Ic::coz(const ParagrafStili& stil) {
    // Once parsed, later calls ignore the style they are given.
    if (cozuldu) return;
    struct Durum {
        std::string font;
        bool kalin = false, italik = false;
        double boyut;
        QColor renk;
    };
    // Each opening formatting tag pushes the current state; any closing tag pops one without
    // checking that its name matches the opener.
    std::vector<Durum> yigin;
    Durum d{stil.font, false, false, stil.boyut, stil.metin_rengi};
    ana_yuz = yuz_bul(stil.font);
    stil_boyutu = stil.boyut;

    std::shared_ptr<const Yuz> yuz = ana_yuz;
    // The face comes from the family member for the current bold/italic flags, so nested "<b><i>"
    // picks the bold-italic member.
    auto yuz_guncelle = [&] { yuz = yuz_bul(aile_uyesi(d.font, d.kalin, d.italik)); };

    Oge kelime;
    std::u32string birikim;   // şu anki parçanın metni
    bool bosluk_bekliyor = false;
    Parca bosluk_parcasi;

    // Turns the accumulated characters into a run with the state in effect now, which is why every
    // style change calls this before changing d.
    auto parca_kapat = [&] {
        if (birikim.empty()) return;
        Parca p{birikim, yuz, d.boyut, d.renk, yuz->genislik(birikim) * d.boyut};
        kelime.genislik += p.genislik;
        kelime.en_buyuk_boyut = std::max(kelime.en_buyuk_boyut, d.boyut);
        kelime.parcalar.push_back(std::move(p));
        birikim.clear();
    };
    // The pending space is emitted only together with a following word, so spaces at the end of
    // the text or before a <br/> are dropped.
    auto kelime_kapat = [&] {
        parca_kapat();
        if (kelime.parcalar.empty()) return;
        if (bosluk_bekliyor) {
            Oge b;
            b.tur = OgeTuru::BOSLUK;
            b.genislik = bosluk_parcasi.genislik;
            b.en_buyuk_boyut = bosluk_parcasi.boyut;
            b.parcalar.push_back(bosluk_parcasi);
            ogeler.push_back(std::move(b));
            bosluk_bekliyor = false;
        }
        kelime.tur = OgeTuru::KELIME;
        ogeler.push_back(std::move(kelime));
        kelime = Oge{};
    };
    auto bosluk_ekle = [&] {
        kelime_kapat();
        if (ogeler.empty() || ogeler.back().tur == OgeTuru::SATIR_SONU) return;   // satır başı boşluğu yok
        // Runs of whitespace collapse: only the first one sets the pending space, using the face,
        // size and color current at that point.
        if (!bosluk_bekliyor) {
            bosluk_bekliyor = true;
            bosluk_parcasi = Parca{U" ", yuz, d.boyut, d.renk, yuz->genislik(U" ") * d.boyut};
        }
    };

    const std::u32string s = utf8_coz(kaynak);
    std::size_t i = 0;
    while (i < s.size()) {
        const char32_t k = s[i];
        if (k == U'<') {
            auto e = etiket_oku(s, i);
            if (e) {
                i += e->uzunluk;
                const std::string& ad = e->ad;
                // Handled before the closing-tag branch; the pending space is cancelled so the
                // next line starts without it.
                if (ad == "br") {
                    kelime_kapat();
                    bosluk_bekliyor = false;
                    Oge sonu;
                    sonu.tur = OgeTuru::SATIR_SONU;
                    sonu.en_buyuk_boyut = d.boyut;
                    ogeler.push_back(std::move(sonu));
                } else if (ad[0] == '/') {
                    parca_kapat();
                    // A surplus closing tag with an empty stack leaves the state unchanged but
                    // still refreshes the face.
                    if (!yigin.empty()) {
                        d = yigin.back();
                        yigin.pop_back();
                    }
                    yuz_guncelle();
                } else if (ad == "para") {
                    // kök etiket: yok sayılır
                } else {
                    parca_kapat();
                    yigin.push_back(d);
                    if (ad == "b" || ad == "strong") d.kalin = true;
                    else if (ad == "i" || ad == "em") d.italik = true;
                    else if (ad == "font") {
                        // name takes precedence over face; an empty value keeps the current font.
                        auto f = e->oznitelik.find("name");
                        if (f == e->oznitelik.end()) f = e->oznitelik.find("face");
                        if (f != e->oznitelik.end() && !f->second.empty()) d.font = f->second;
                        auto b = e->oznitelik.find("size");
                        if (b != e->oznitelik.end()) {
                            // Ondalık ayırıcı her zaman nokta: strtod sistemin yerel
                            // ayarını izler (tr_TR'de "6.5" 6 okunurdu).
                            const std::string& yazi = b->second;
                            const char* bas = yazi.c_str();
                            while (*bas == ' ' || *bas == '\t') ++bas;
                            double v = 0;
                            const auto [bitis, hata] = std::from_chars(bas, yazi.c_str() + yazi.size(), v);
                            // !(v > 0) also rejects zero, negatives and NaN; characters after the
                            // number are not checked, so "7.5pt" reads as 7.5.
                            if (hata != std::errc() || bitis == bas || !(v > 0))
                                throw PdfDuzenHatasi("Geçersiz yazı boyutu: " + b->second);
                            d.boyut = v;
                        }
                        auto r = e->oznitelik.find("color");
                        if (r == e->oznitelik.end()) r = e->oznitelik.find("colour");
                        if (r != e->oznitelik.end()) d.renk = renk(r->second);
                    }
                    yuz_guncelle();
                    // A self-closing formatting tag such as "<b/>" restores the state at once and
                    // so changes no text.
                    if (e->kendinden_kapali) {
                        d = yigin.back();
                        yigin.pop_back();
                        yuz_guncelle();
                    }
                }
                continue;
            }
        } else if (k == U'&') {
            auto v = varlik_coz(s, i);
            if (v) {
                birikim.push_back(v->first);
                i += v->second;
                continue;
            }
        }
        // A '<' or '&' that did not parse falls through to here and is kept as an ordinary
        // character.
        if (bosluk_mu(k)) {
            bosluk_ekle();
        } else {
            // kelimenin ilk karakteri: bekleyen boşluk kelime kapanınca eklenir
            birikim.push_back(k);
        }
        ++i;
    }
    // Flushes the last word; cozuldu is set only after the loop, so a thrown size error leaves it
    // false.
    kelime_kapat();
    cozuldu = true;
}

// Cached wrap for one usable width; genislik -1 means nothing is wrapped yet, so the first sar
// always computes.
struct Paragraf::Sarim {
    struct Satir {
        // Line ranges index the shared item list; a line ended by wrapping stops at the separating
        // space item while the next line starts at the word, so that space belongs to neither
        // line.
        std::size_t ilk = 0, son = 0;   // öğe aralığı [ilk, son)
        double genislik = 0;
        double yukseklik = 0;
        double boyut = 0;
    };
    double genislik = -1;
    std::vector<Satir> satirlar;
    double yukseklik = 0;
    double en_genis = 0;
};

Paragraf::Paragraf(std::string isaretli_metin, ParagrafStili stil)
    : ic_(std::make_shared<Ic>()), stil_(std::move(stil)), sarim_(std::make_unique<Sarim>()) {
    ic_->kaynak = std::move(isaretli_metin);
    ilk_ = 0;
    son_ = std::string::npos;
}

// Used by bol for pieces that share ic and cover only items [ilk, son).
Paragraf::Paragraf(std::shared_ptr<Ic> ic, ParagrafStili stil, std::size_t ilk, std::size_t son)
    : ic_(std::move(ic)), stil_(std::move(stil)), sarim_(std::make_unique<Sarim>()), ilk_(ilk), son_(son) {}

Paragraf::~Paragraf() = default;

Boyut Paragraf::sar(double genislik, double) {
    ic_->coz(stil_);
    const double pad = stil_.kenar_dolgusu;
    // Text width without indents and padding; e.g. width 300, indents 10 and 10, padding 5 gives
    // 300 - 20 - 10 = 270.
    const double kullanilir = genislik - stil_.sol_girinti - stil_.sag_girinti - 2 * pad;
    auto& sr = *sarim_;
    // Re-wrapping happens only when the usable width changes; the height argument is ignored.
    if (sr.genislik != kullanilir) {
        sr.genislik = kullanilir;
        sr.satirlar.clear();
        const auto& og = ic_->ogeler;
        const std::size_t son = std::min(son_, og.size());
        const double aralik = stil_.satir_araligi > 0 ? stil_.satir_araligi : stil_.boyut * 1.2;
        Sarim::Satir satir;
        satir.ilk = ilk_;
        bool bos = true;
        double bekleyen_bosluk = 0;
        std::size_t bosluk_oge = 0;
        auto satiri_kapat = [&](std::size_t bitis) {
            satir.son = bitis;
            if (satir.boyut <= 0) satir.boyut = stil_.boyut;
            // A line with a larger font gets at least 1.2 times that size: with style size 10 and
            // spacing 12, a 14 pt word makes the line max(12, 16.8) = 16.8 tall.
            satir.yukseklik = satir.boyut > stil_.boyut ? std::max(aralik, satir.boyut * 1.2) : aralik;
            sr.satirlar.push_back(satir);
            satir = Sarim::Satir{};
            bos = true;
            bekleyen_bosluk = 0;
        };
        for (std::size_t i = ilk_; i < son; ++i) {
            const Oge& o = og[i];
            if (o.tur == OgeTuru::SATIR_SONU) {
                // An empty line from consecutive breaks takes the size in effect at the <br/>; a
                // line with words keeps its largest word size.
                if (bos) satir.boyut = std::max(satir.boyut, o.en_buyuk_boyut);
                satiri_kapat(i + 1);
                satir.ilk = i + 1;
                continue;
            }
            if (o.tur == OgeTuru::BOSLUK) {
                // Spaces at a line start are skipped; a space after a word is remembered, and its
                // width counts only if another word fits on the same line.
                if (!bos) {
                    bekleyen_bosluk = o.genislik;
                    bosluk_oge = i;
                }
                continue;
            }
            // The first word of a line is always placed even if wider than the line, so an
            // overlong word overflows instead of breaking.
            if (bos) {
                satir.ilk = i;
                satir.genislik = o.genislik;
                satir.boyut = o.en_buyuk_boyut;
                bos = false;
            } else if (satir.genislik + bekleyen_bosluk + o.genislik <= kullanilir + 1e-6) {
                satir.genislik += bekleyen_bosluk + o.genislik;
                satir.boyut = std::max(satir.boyut, o.en_buyuk_boyut);
            } else {
                satiri_kapat(bosluk_oge);
                satir.ilk = i;
                satir.genislik = o.genislik;
                satir.boyut = o.en_buyuk_boyut;
                bos = false;
            }
            bekleyen_bosluk = 0;
        }
        // An empty paragraph still yields one line, so its height is one line spacing.
        if (!bos || sr.satirlar.empty()) satiri_kapat(son);
        sr.yukseklik = 0;
        sr.en_genis = 0;
        for (const auto& s : sr.satirlar) {
            sr.yukseklik += s.yukseklik;
            sr.en_genis = std::max(sr.en_genis, s.genislik);
        }
    }
    // The width returned is the full width given, not the widest line; padding is added above and
    // below.
    return {genislik, sr.yukseklik + 2 * pad};
}

int Paragraf::satir_sayisi() const { return int(sarim_->satirlar.size()); }
double Paragraf::en_genis_satir() const { return sarim_->en_genis; }

double Paragraf::dogal_genislik() {
    // A width of 1e9 leaves only <br/> breaks; resetting genislik afterwards forces the next sar
    // to wrap again at the real width.
    sar(1e9, 1e9);
    const double g = sarim_->en_genis + stil_.sol_girinti + stil_.sag_girinti + 2 * stil_.kenar_dolgusu;
    sarim_->genislik = -1;
    return g;
}

std::string Paragraf::duz_metin() {
    ic_->coz(stil_);
    std::u32string o;
    const auto& og = ic_->ogeler;
    for (std::size_t i = ilk_; i < std::min(son_, og.size()); ++i) {
        if (og[i].tur == OgeTuru::SATIR_SONU) o += U'\n';
        else
            for (const auto& p : og[i].parcalar) o += p.metin;
    }
    return utf8_yaz(o);
}

// Relies on the last sar; sr.genislik is the usable width, so indents and padding are added back
// for the background.
void Paragraf::ciz(Cizici& c, double x, double y) {
    auto& sr = *sarim_;
    const double pad = stil_.kenar_dolgusu;
    const double tam_genislik = sr.genislik + stil_.sol_girinti + stil_.sag_girinti + 2 * pad;
    if (stil_.arka_plan.isValid()) c.dikdortgen_doldur(x, y, tam_genislik, sr.yukseklik + 2 * pad, stil_.arka_plan);
    const auto& og = ic_->ogeler;
    const auto& ana = *ic_->ana_yuz;
    double ust = y + pad;
    const double sol = x + pad + stil_.sol_girinti;
    for (const auto& s : sr.satirlar) {
        double bx = sol;
        // Alignment shifts each line within the usable width: with SAG, a 200-wide line in 270
        // starts 70 points right of sol.
        if (stil_.hizalama == Hizalama::ORTA) bx = sol + (sr.genislik - s.genislik) / 2;
        else if (stil_.hizalama == Hizalama::SAG) bx = sol + sr.genislik - s.genislik;
        // The main face's ascent-plus-descent box at the line's size is centered vertically in the
        // line; e.g. height 12, size 10, ascent 0.9, descent 0.2 gives a baseline 0.5 + 9 = 9.5
        // below the line top.
        const double baz = ust + (s.yukseklik - (ana.yukari() + ana.asagi()) * s.boyut) / 2 + ana.yukari() * s.boyut;
        // Aynı biçimli ardışık parçalar tek glif dizisi olarak çizilir.
        std::u32string birikim;
        const Parca* bicim = nullptr;
        double bas_x = bx, cx = bx;
        auto bosalt = [&] {
            if (bicim && !birikim.empty()) c.metin(bas_x, baz, birikim, *bicim->yuz, bicim->boyut, bicim->renk);
            birikim.clear();
            bicim = nullptr;
        };
        for (std::size_t i = s.ilk; i < s.son && i < og.size(); ++i) {
            const Oge& o = og[i];
            if (o.tur == OgeTuru::SATIR_SONU) continue;
            for (const auto& p : o.parcalar) {
                // Faces are compared by pointer, so a run joins the previous one only with the
                // same face object, size and color; a space between two words of one format merges
                // into a single glyph string.
                if (!bicim || bicim->yuz != p.yuz || bicim->boyut != p.boyut || bicim->renk != p.renk) {
                    bosalt();
                    bicim = &p;
                    // A new string starts at the advance reached so far, the sum of earlier run
                    // widths on the line.
                    bas_x = cx;
                }
                birikim += p.metin;
                cx += p.genislik;
            }
        }
        bosalt();
        ust += s.yukseklik;
    }
}

std::vector<AkisPtr> Paragraf::bol(double genislik, double yukseklik) {
    sar(genislik, yukseklik);
    const auto& sr = *sarim_;
    // A one-line paragraph is never split.
    if (sr.satirlar.size() < 2) return {};
    double h = 2 * stil_.kenar_dolgusu;
    std::size_t n = 0;
    while (n < sr.satirlar.size() && h + sr.satirlar[n].yukseklik <= yukseklik + 1e-6) h += sr.satirlar[n++].yukseklik;
    // If no line fits, or all fit, the split is refused and the caller handles the paragraph
    // whole.
    if (n == 0 || n >= sr.satirlar.size()) return {};
    // The cut is at the first item of the first line that does not fit; the second piece rewraps
    // from there at its own width.
    const std::size_t kesim = sr.satirlar[n].ilk;
    // new is used because the constructor is private; both pieces share ic_, so coz returns at
    // once for them.
    auto ilk = std::shared_ptr<Paragraf>(new Paragraf(ic_, stil_, ilk_, kesim));
    auto ikinci_stil = stil_;
    // Space before goes only to the first piece and space after only to the second, so no gap
    // appears at the cut.
    ikinci_stil.bosluk_once = 0;
    auto ikinci = std::shared_ptr<Paragraf>(new Paragraf(ic_, ikinci_stil, kesim, son_));
    ilk->stil_.bosluk_sonra = 0;
    return {ilk, ikinci};
}

std::shared_ptr<Paragraf> paragraf(std::string isaretli_metin, const ParagrafStili& stil) {
    return std::make_shared<Paragraf>(std::move(isaretli_metin), stil);
}

}  // namespace pdf
