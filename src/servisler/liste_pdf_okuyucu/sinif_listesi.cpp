/*
 * Turns an e-Okul class list into a stream of events in two passes over the same units (PDF text
 * lines or table rows, each kept with an uppercased copy that all patterns run on). The first pass
 * reads only list headers to collect preparatory class names and, for AkanListe, whether any class
 * is recognised at all. The second pass keeps one piece of state, whether a class is open. It
 * turns headers into AnaSinifi or Sinif events and, while a class is open, turns rows into Ogrenci
 * events. `oku` stores every event from an in-memory vector, while AkanListe re-walks its source
 * on each `olaylari_gez`, so a PDF's page text is extracted again per pass rather than kept.
 */
#include "servisler/liste_pdf_okuyucu/sinif_listesi.h"

#include "platform/okuma_sureci/okuma_sureci.h"
#include "platform/tr_regex/tr_regex.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace sinif_listesi {

namespace {

using tr_regex::Desen;
using tr_regex::Kip;

// Desenler büyük harfe çevrilmiş metne uygulanır; bayrak yok.
const Desen& desen_hz_sube() {
    // The lazy ".*?" reaches the first letter that is followed by "ŞUBESİ", so the captured letter
    // is the section letter right before that word.
    static const Desen d(R"(HAZIRLIK SINIFI.*?([A-ZÇĞİÖŞÜ])\s*ŞUBESİ)", Kip::HarfDuyarli);
    return d;
}
const Desen& desen_hz_egik() {
    // Form with a slash, e.g. "HAZIRLIK SINIFI / B" captures "B".
    static const Desen d(R"(HAZIRLIK SINIFI\s*/\s*([A-ZÇĞİÖŞÜ]))", Kip::HarfDuyarli);
    return d;
}
const Desen& desen_yeni() {
    // "9. SINIF A ŞUBESİ" captures 9 and A; "\s*" also accepts "9.SINIF" with no space.
    static const Desen d(R"((\d+)\.\s*SINIF.*?([A-ZÇĞİÖŞÜ])\s*ŞUBESİ)", Kip::HarfDuyarli);
    return d;
}
const Desen& desen_yeni_siki() {
    // Needs one or two spaces after the dot and a space or hyphen after SINIF, so "9.SINIF" fails
    // here and is recovered by desen_yeni in baslik_coz.
    static const Desen d(R"((\d+)\.\s{1,2}SINIF[\s-].*?([A-ZÇĞİÖŞÜ])\s*ŞUBESİ)", Kip::HarfDuyarli);
    return d;
}
const Desen& desen_eski() {
    // Group 1 is a school-type word, a hyphen and a number, e.g. "AL - 9. SINIF / B" gives "AL -
    // 9" and "B"; baslik_coz turns that into "9-B".
    static const Desen d(
        R"(((?:AL|AİHL|FL|MTAL|BL|GSL|SPL|SHMAL|SBL|ÇOML|İHO|BO|YBO|ASL|OK|[A-ZÇĞİÖŞÜ]+)\s*-\s*\d+)\.?\s*SINIF\s*/\s*([A-ZÇĞİÖŞÜ]))",
        Kip::HarfDuyarli);
    return d;
}

// Satırların çoğu ASCII'dir: onlar Qt'ye dönüştürülmeden, aynı sonuçla
// denetlenir ve bölünür (ASCII'de Unicode rakamı 0-9, boşluğu ascii_bosluk'tur).
bool hep_rakam(const std::string& s) {
    // The ASCII path gives the same answer as QChar::isDigit for ASCII text; outside ASCII any
    // Unicode decimal digit counts. Empty text is never a number.
    if (ascii_mi(s)) return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    const QString q = QString::fromStdString(s);
    if (q.isEmpty()) return false;
    for (QChar c : q)
        if (!c.isDigit()) return false;
    return true;
}

// ASCII text splits on ascii_bosluk runs; other text is collapsed with QString::simplified and
// then split on single spaces, so both paths drop empty words.
std::vector<std::string> parcala(const std::string& s) {
    std::vector<std::string> out;
    if (ascii_mi(s)) {
        for (size_t i = 0; i < s.size();) {
            if (ascii_bosluk(static_cast<unsigned char>(s[i]))) {
                ++i;
                continue;
            }
            size_t son = i;
            while (son < s.size() && !ascii_bosluk(static_cast<unsigned char>(s[son]))) ++son;
            out.emplace_back(s, i, son - i);
            i = son;
        }
        return out;
    }
    const QString q = QString::fromStdString(s).simplified();
    if (q.isEmpty()) return out;
    for (const QString& p : q.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out.push_back(p.toStdString());
    return out;
}

// ASCII satırın öğrenci satırı olamayacağı hemen görülür: ilk sözcüğünde
// (ad_temizle'nin atacağı denetim karakterleri sayılmadan) rakam ve noktadan
// başka bir karakter var ya da ikinci sözcüğü yok. Başka her satır (ve ASCII
// olmayan her satır) bütün kurallardan geçer.
bool ascii_ogrenci_degil(std::string_view s) {
    // Non-ASCII lines are never rejected here; they always go through the full rules.
    if (!ascii_mi(s)) return false;
    // Control characters other than whitespace, plus DEL, are ignored as ad_temizle would strip
    // them.
    auto atilir = [](unsigned char c) { return (c < 0x20 && !ascii_bosluk(c)) || c == 0x7F; };
    size_t i = 0;
    while (i < s.size() && (ascii_bosluk(static_cast<unsigned char>(s[i])) || atilir(static_cast<unsigned char>(s[i]))))
        ++i;
    // First word: any character besides digits, dots and ignored controls rejects the line, e.g. a
    // header cell "Adı".
    for (; i < s.size() && !ascii_bosluk(static_cast<unsigned char>(s[i])); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!atilir(c) && c != '.' && (c < '0' || c > '9')) return true;
    }
    // Any visible character after the first word means a second word exists; "12" alone is
    // rejected.
    for (; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!ascii_bosluk(c) && !atilir(c)) return false;
    }
    return true;
}

// Joins the half-open range [bas, son) with single spaces; an end past the vector is clamped.
std::string birlestir(const std::vector<std::string>& parcalar, size_t bas, size_t son) {
    std::string out;
    for (size_t i = bas; i < son && i < parcalar.size(); ++i) {
        if (i > bas) out += ' ';
        out += parcalar[i];
    }
    return out;
}

// Cinsiyet: kendi başına duran "Kız" / "Erkek" sözcüğü belirler. İkisi de
// yoksa (cinsiyet sütunu olmayan liste) birimin büyük harf metninde "KIZ"
// geçip geçmediğine bakılır.
std::string cinsiyet_bul(const std::vector<std::string>& parcalar, const std::string& upper) {
    // A standalone "KIZ" returns at once, so it wins over "ERKEK" on the same line.
    bool erkek = false;
    for (const auto& p : parcalar) {
        const std::string u = tr_upper(p);
        if (u == "KIZ") return "Kız";
        if (u == "ERKEK") erkek = true;
    }
    if (erkek) return "Erkek";
    // The fallback is a substring search over the whole uppercased unit rather than a word match.
    return upper.find("KIZ") != std::string::npos ? "Kız" : "Erkek";
}

}  // namespace

Birim pdf_birimi(std::string_view satir) {
    Birim b;
    // Surrounding whitespace is trimmed before the uppercased copy is made, so both fields agree.
    b.metin = kirp(satir);
    b.upper = tr_upper(b.metin);
    return b;
}

// metin joins only cells marked in dolu (a cell past the end of dolu counts as unmarked), while
// hucreler keeps every non-blank cell regardless of dolu.
Birim tablo_birimi(const std::vector<std::string>& hucre_metinleri, const std::vector<bool>& dolu) {
    Birim b;
    b.tablo_satiri = true;
    for (size_t i = 0; i < hucre_metinleri.size(); ++i) {
        const std::string& h = hucre_metinleri[i];
        if (i < dolu.size() && dolu[i]) {
            if (!b.metin.empty()) b.metin += ' ';
            b.metin += h;
        }
        if (kirp(h).empty()) continue;
        std::string temiz;
        for (size_t k = 0; k < h.size();) {
            // Each ".0" is removed, so a numeric cell such as "123.0" compares and stores as
            // "123".
            if (h.compare(k, 2, ".0") == 0) {
                k += 2;
            } else {
                temiz += h[k++];
            }
        }
        b.hucreler.push_back(kirp(temiz));
    }
    b.upper = tr_upper(b.metin);
    return b;
}

namespace {

// PDF'in bütün sayfalarının kırpılmış, boş olmayan satırları, sayfa sayfa
// iletiden çıkarılarak (hiçbiri saklanmaz).
void pdf_satirlarini_gez(const okuma_sureci::OkunanPdf& pdf, const std::function<void(const Birim&)>& f) {
    // Pages with no text are skipped; each page is split on "\n" and blank lines are dropped after
    // trimming.
    for (int i = 0; i < pdf.sayfa_sayisi(); ++i) {
        const std::optional<std::string> metin = pdf.sayfa_metni(i);
        if (!metin) continue;
        const std::string_view m(*metin);
        size_t bas = 0;
        // "<=" visits the segment after the last newline: "A\nB" yields "A" (0 to 1) and "B" (2 to
        // 3), then bas = 4 ends the loop.
        while (bas <= m.size()) {
            size_t son = m.find('\n', bas);
            if (son == std::string_view::npos) son = m.size();
            const Birim b = pdf_birimi(m.substr(bas, son - bas));
            if (!b.metin.empty()) f(b);
            bas = son + 1;
        }
    }
}

}  // namespace

// Only units containing this phrase are treated as headers; every other unit is a candidate
// student row.
bool baslik_mi(const std::string& upper) { return upper.find("SINIF LİSTESİ") != std::string::npos; }

std::optional<std::string> hazirlik_sinifi(const std::string& upper, IlkGecisDeseni desen) {
    const Desen& d = desen == IlkGecisDeseni::HzEgik ? desen_hz_egik() : desen_hz_sube();
    // Only the section letter is kept, trimmed and prefixed with "HZ-", e.g. "HZ-A".
    if (auto e = d.ara(upper)) return "HZ-" + kirp(e->grup(1));
    return std::nullopt;
}

BaslikSonucu baslik_coz(const std::string& upper, NumaraliDesen desen) {
    BaslikSonucu s;
    // Checked first, so a kindergarten title ends as AnaSinifi even if it also names a grade.
    if (upper.find("ANA SINIFI") != std::string::npos || upper.find("ANASINIFI") != std::string::npos) {
        s.tur = BaslikSonucu::AnaSinifi;
        return s;
    }
    std::string ad;
    if (auto e = desen_hz_sube().ara(upper)) {
        ad = "HZ-" + kirp(e->grup(1));
    } else if (auto e = (desen == NumaraliDesen::YeniSiki ? desen_yeni_siki() : desen_yeni()).ara(upper)) {
        ad = e->grup(1) + "-" + e->grup(2);
    } else if (auto e = desen_eski().ara(upper)) {
        // The pattern guarantees a "-" in group 1; the text between the first and any second "-"
        // is trimmed, so "AL - 9" gives "9".
        const std::string g1 = e->grup(1);
        const size_t tire = g1.find('-');
        std::string ikinci = g1.substr(tire + 1);
        const size_t tire2 = ikinci.find('-');
        if (tire2 != std::string::npos) ikinci = ikinci.substr(0, tire2);
        ad = kirp(ikinci) + "-" + e->grup(2);
    }
    // Bir sınıfı açıkça adlandıran ama yukarıdaki biçimlere uymayan başlık
    // (eğik çizgili hazırlık başlığı, noktadan sonra boşluksuz "9.SINIF")
    // tanınmadı sayılırsa öğrencileri bir önceki sınıfa yazılırdı; bu
    // başlıklar da kendi sınıflarını açar.
    if (ad.empty()) {
        if (auto e = desen_hz_egik().ara(upper)) {
            ad = "HZ-" + kirp(e->grup(1));
        } else if (desen == NumaraliDesen::YeniSiki) {
            if (auto e = desen_yeni().ara(upper)) ad = e->grup(1) + "-" + e->grup(2);
        }
    }
    // An empty name leaves the result unrecognised, and ikinci_gecis then ignores the header.
    if (!ad.empty()) {
        s.tur = BaslikSonucu::Sinif;
        s.sinif_adi = ad;
    }
    return s;
}

// Accepts three layouts: "1 456 NAME", "1. 456 NAME" (dotted sequence) and "456 NAME". Example:
// "1. 456 Ayşe Yılmaz Kız" gives number 456, name "AYŞE YILMAZ" and gender Kız.
std::optional<ListeOgrencisi> pdf_ogrenci_satiri(const Birim& b) {
    if (ascii_ogrenci_degil(b.metin)) return std::nullopt;
    // Görünmez denetim ve yön karakterleri (ad_temizle) satırdan atılır: adın
    // parçası olmaz, tek başına bir sözcük de saymaz.
    const std::vector<std::string> t = parcala(ad_temizle(b.metin));
    // A number with nothing after it cannot be a student.
    if (t.size() < 2) return std::nullopt;
    size_t isim_baslangic = 0;
    ListeOgrencisi o;
    std::string ilk_noktasiz;
    for (char c : t[0])
        if (c != '.') ilk_noktasiz += c;
    // The two-number forms are tried first, so when both words are numeric, the second word is the
    // school number.
    if (hep_rakam(t[0]) && hep_rakam(t[1])) {
        o.okul_no = t[1];
        isim_baslangic = 2;
    } else if (hep_rakam(ilk_noktasiz) && hep_rakam(t[1])) {
        o.okul_no = t[1];
        isim_baslangic = 2;
    } else if (hep_rakam(t[0])) {
        o.okul_no = t[0];
        isim_baslangic = 1;
    } else {
        return std::nullopt;
    }
    o.cinsiyet = cinsiyet_bul(t, b.upper);
    static const char* bitis[] = {"KIZ", "ERKEK", "YATILI", "GÜNDÜZLÜ", "BURSLU"};
    size_t son = t.size();
    // Stops at the first status word, which ends the name; with none the name runs to the end of
    // the line.
    for (size_t i = isim_baslangic; i < t.size() && son == t.size(); ++i) {
        const std::string u = tr_upper(t[i]);
        for (const char* k : bitis)
            if (u == k) {
                son = i;
                break;
            }
    }
    o.adi_soyadi = kirp(tr_upper(birlestir(t, isim_baslangic, son)));
    return o;
}

std::optional<ListeOgrencisi> tablo_ogrenci_satiri(const Birim& b) {
    const auto& h = b.hucreler;
    // The cells are expected as sequence, school number, then name parts; both leading cells must
    // be numeric.
    if (h.size() < 3 || !hep_rakam(h[0]) || !hep_rakam(h[1])) return std::nullopt;
    ListeOgrencisi o;
    o.okul_no = h[1];
    // Ad ve soyad hücreleri görünmez denetim ve yön karakterlerinden arınır;
    // yalnız bunlardan oluşan hücre ada boşluk katmaz.
    std::vector<std::string> ad;
    // Only cells 2 and 3 form the name; later cells feed only the gender check.
    for (size_t i = 2; i < std::min<size_t>(h.size(), 4); ++i)
        if (std::string p = kirp(ad_temizle(h[i])); !p.empty()) ad.push_back(std::move(p));
    o.adi_soyadi = tr_upper(birlestir(ad, 0, ad.size()));
    o.cinsiyet = cinsiyet_bul(h, tr_upper(birlestir(h, 0, h.size())));
    return o;
}

namespace {

// 1. geçiş: hazırlık sınıfları; `sinif_var` verilirse dosyada 2. geçişin
// tanıyacağı bir sınıf başlığı ya da bir hazırlık sınıfı olup olmadığı.
void ilk_gecis(const BirimGezgini& gez, const OkumaKurallari& kurallar, std::vector<std::string>& hz,
               bool* sinif_var) {
    // Every header adds its preparatory name, so a repeated header is added again.
    gez([&](const Birim& b) {
        if (!baslik_mi(b.upper)) return;
        if (auto ad = hazirlik_sinifi(b.upper, kurallar.ilk_gecis)) hz.push_back(*ad);
        // Once a class is found, the short-circuit skips further baslik_coz calls.
        if (sinif_var && !*sinif_var && baslik_coz(b.upper, kurallar.numarali).tur == BaslikSonucu::Sinif)
            *sinif_var = true;
    });
    // A preparatory class alone also counts as a recognised class.
    if (sinif_var && !hz.empty()) *sinif_var = true;
}

void ikinci_gecis(const BirimGezgini& gez, const OkumaKurallari& kurallar, const std::function<void(const Olay&)>& f) {
    bool sinif_acik = false;
    gez([&](const Birim& b) {
        // Headers never yield students. A header that is neither kind leaves the state alone, so
        // following rows stay with the previously opened class.
        if (baslik_mi(b.upper)) {
            const BaslikSonucu s = baslik_coz(b.upper, kurallar.numarali);
            if (s.tur == BaslikSonucu::AnaSinifi) {
                sinif_acik = false;
                f({Olay::AnaSinifi, {}, {}});
            } else if (s.tur == BaslikSonucu::Sinif) {
                sinif_acik = true;
                f({Olay::Sinif, s.sinif_adi, {}});
            }
            return;
        }
        // Rows before the first class header, or after a kindergarten header, are dropped.
        if (!sinif_acik) return;
        auto o = b.tablo_satiri ? tablo_ogrenci_satiri(b) : pdf_ogrenci_satiri(b);
        if (o) f({Olay::Ogrenci, {}, std::move(*o)});
    });
}

}  // namespace

// Answered from the stored results: preparatory names or any Sinif event.
bool ListeOkumasi::sinif_var() const {
    if (!hz_siniflari.empty()) return true;
    for (const auto& o : olaylar)
        if (o.tur == Olay::Sinif) return true;
    return false;
}

void ListeOkumasi::olaylari_gez(const std::function<void(const Olay&)>& f) const {
    for (const Olay& o : olaylar) f(o);
}

ListeOkumasi oku(const std::vector<Birim>& birimler, const OkumaKurallari& kurallar) {
    // Captures birimler by reference; it is used only within this call.
    const BirimGezgini gez = [&](const std::function<void(const Birim&)>& f) {
        for (const Birim& b : birimler) f(b);
    };
    ListeOkumasi l;
    ilk_gecis(gez, kurallar, l.hz_siniflari, nullptr);
    ikinci_gecis(gez, kurallar, [&](const Olay& o) { l.olaylar.push_back(o); });
    return l;
}

AkanListe::AkanListe(BirimGezgini gezgin, const OkumaKurallari& kurallar)
    : gezgin_(std::move(gezgin)), kurallar_(kurallar) {
    // The first pass runs in the constructor; the second runs afresh on every olaylari_gez call,
    // re-reading the source each time.
    ilk_gecis(gezgin_, kurallar_, hz_siniflari_, &sinif_var_);
}

void AkanListe::olaylari_gez(const std::function<void(const Olay&)>& f) const { ikinci_gecis(gezgin_, kurallar_, f); }

AkanListe pdf_listesi(const okuma_sureci::OkunanPdf& pdf, const OkumaKurallari& kurallar) {
    // Captures pdf by reference, so the returned AkanListe may be used only while that OkunanPdf
    // still exists.
    return AkanListe([&pdf](const auto& f) { pdf_satirlarini_gez(pdf, f); }, kurallar);
}

}  // namespace sinif_listesi
