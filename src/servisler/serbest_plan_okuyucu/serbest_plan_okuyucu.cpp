/*
 * Reads class timetables that come with a legend table. The page's class name is found in its text
 * by three patterns, and each day row of the program table is scanned hour by hour. Each cell's
 * short name is looked up in the legend to get the full course name and teacher text, which is
 * then split into names. LejantOkuyucu hands these rules to the shared programi_isle framework,
 * and mudur_kurali picks the principal's name from lines taken in order.
 */
#include "servisler/serbest_plan_okuyucu/serbest_plan_okuyucu.h"

#include "platform/tr_regex/tr_regex.h"

#include <algorithm>

using namespace ders_programi;

namespace serbest_plan {

namespace {

using tr_regex::Desen;
using tr_regex::Kip;

// Yazılış -> saklanan gün. İlk içerilen yazılış kazanır: uzun yazılışlar
// kendilerini içeren kısalardan ("PAZAR", "CUMA") önce gelir.
const std::pair<const char*, const char*> GUN_TABLOSU[] = {
    {"PAZARTESİ", "PAZARTESİ"}, {"PAZARTESI", "PAZARTESİ"}, {"P.TESİ", "PAZARTESİ"},   {"P.TESI", "PAZARTESİ"},
    {"SALI", "SALI"},           {"ÇARŞAMBA", "ÇARŞAMBA"},   {"CARŞAMBA", "ÇARŞAMBA"},   {"CARSAMBA", "ÇARŞAMBA"},
    {"PERŞEMBE", "PERŞEMBE"},   {"PERSEMBE", "PERŞEMBE"},   {"CUMARTESİ", "CUMARTESİ"}, {"CUMARTESI", "CUMARTESİ"},
    {"C.TESİ", "CUMARTESİ"},    {"C.TESI", "CUMARTESİ"},    {"CUMA", "CUMA"},           {"PAZAR", "PAZAR"},
};

// Yalnızca branşı tekrarlayan öğretmen sütununu tanımak için.
const std::set<std::string> BRANS_KOKLERI = {
    "MATEMATİK", "FİZİK",  "KİMYA",  "BİYOLOJİ", "TARİH",   "COĞRAFYA",  "FELSEFE", "İNGİLİZCE",
    "ALMANCA",   "FRANSIZCA", "ARAPÇA", "EDEBİYAT", "TÜRKÇE", "MÜZİK",  "BEDEN",   "DİN",
    "REHBERLİK", "BİLİŞİM", "GÖRSEL", "TEKNOLOJİ", "SAĞLIK", "YABANCI", "DİL",
};

// Matches "Sınıf : 9 / A" style text: digits in group 1, any run of non-word characters, then the
// branch letters in group 2; the static pattern is built once, on first call.
const Desen& numarali_desen() {
    static const Desen d(R"(Sınıf\s*:\s*(\d+)[^\w]*([A-ZĞÜŞİÖÇa-zğüşiöç]+))");
    return d;
}
// Alternation tries HAZIRLIK before HAZ and HZ, so the whole word is consumed rather than leaving
// "IRLIK" as the branch.
const Desen& hazirlik_deseni() {
    static const Desen d(R"(Sınıf\s*:\s*(?:HAZIRLIK|HAZ|HZ)[^\w]*([A-ZĞÜŞİÖÇa-zğüşiöç]+))");
    return d;
}
// e-Okul wording such as "9. Sınıf / A", with the number first; pdf_siniflari flattens newlines
// before using it, so a name broken across lines still matches.
const Desen& eokul_yazilisi() {
    static const Desen d(R"((\d+)\.?\s*Sınıf\s*/\s*([A-ZĞÜŞİÖÇa-zğüşiöç]+))");
    return d;
}

// Example: digits "9" with branch " a " give "9-A"; a hazırlık branch "b" gives "HZ-B".
std::string numarali_ad(const tr_regex::Eslesme& e) { return e.grup(1) + "-" + tu(kirp(e.grup(2))); }
std::string hazirlik_adi(const tr_regex::Eslesme& e) { return "HZ-" + tu(kirp(e.grup(1))); }

// Satırdaki dolu hücrelerin Türkçe büyük harfli, ayraçsız birleşimi.
std::string satir_ozeti(const std::vector<pdf_okuma::Hucre>& satir) {
    // Absent and empty cells are skipped, so header words split over several cells still join into
    // one searchable string.
    std::string s;
    for (const auto& h : satir)
        if (h && !h->empty()) s += *h;
    return tu(s);
}

std::string hucre_yazisi(const std::vector<pdf_okuma::Hucre>& satir, size_t i) {
    return i < satir.size() ? hucre_metni(satir[i]) : std::string();
}

// Müdür kuralı; satırlar sırayla gelir. "RİCA EDERİM"den sonrası kısa kalan
// satırda ad bir sonraki satırdadır: o satır gelince bakılır.
std::optional<std::string> mudur_kurali(const SatirGezgini& satirlar) {
    static const std::string RICA = "RİCA EDERİM";
    // ad is overwritten by each later match, so the last name found wins; the pending check runs
    // before the search on the same line, so the line after a short match is read as the name and
    // can still start a new search.
    std::optional<std::string> ad;
    bool sonrakine_bak = false;
    satirlar([&](std::string_view satir) {
        const std::string u = tu(satir);
        if (sonrakine_bak) {
            std::string sonraki = kirp(hepsini_degistir(u, "OKUL MÜDÜRÜ", ""));
            if (uzunluk(sonraki) > 3) ad = sonraki;
            sonrakine_bak = false;
        }
        // rfind takes the last occurrence on the line; the text after it, with periods and "OKUL
        // MÜDÜRÜ" removed, is the candidate.
        const size_t k = u.rfind(RICA);
        if (k == std::string::npos) return;
        std::string aday = hepsini_degistir(u.substr(k + RICA.size()), ".", "");
        aday = kirp(hepsini_degistir(aday, "OKUL MÜDÜRÜ", ""));
        // A candidate of 3 or less by uzunluk means the name is on the next line; for example
        // "RİCA EDERİM." leaves an empty candidate.
        if (uzunluk(aday) > 3)
            ad = aday;
        else
            sonrakine_bak = true;
    });
    return ad;
}

// Class and principal rules forward to the free functions; dersleri_oku writes each resolved
// cell's course name, then one teacher entry per split name with that cell's day and hour.
class LejantOkuyucu : public DuzenKurallari {
public:
    void pdf_siniflari(const std::string& metin, std::set<std::string>& siniflar) override {
        serbest_plan::pdf_siniflari(metin, siniflar);
    }
    std::optional<std::string> sayfa_sinifi(const std::string& metin) override {
        return serbest_plan::sayfa_sinifi(metin);
    }
    std::optional<std::string> mudur(const SatirGezgini& satirlar) override { return mudur_kurali(satirlar); }
    void dersleri_oku(const okuma_sureci::OkunanPdf& pdf, int sayfa, DersYazici& yazici) override {
        for (const ProgramDersi& d : sayfa_dersleri(pdf.sayfa_tablolari(sayfa))) {
            yazici.ders_yaz(d.girdi.ders_adi);
            for (const std::string& o : ogretmen_adlari(d.girdi.ogretmen)) yazici.ogretmen_yaz(o, d.gun, d.ders_saati);
        }
    }
};

}  // namespace

void pdf_siniflari(const std::string& metin, std::set<std::string>& siniflar) {
    for (const auto& e : numarali_desen().hepsi(metin)) siniflar.insert(numarali_ad(e));
    for (const auto& e : hazirlik_deseni().hepsi(metin)) siniflar.insert(hazirlik_adi(e));
    // Results go into a set, so a class found by several patterns or pages is kept once.
    for (const auto& e : eokul_yazilisi().hepsi(hepsini_degistir(metin, "\n", " "))) siniflar.insert(numarali_ad(e));
}

std::optional<std::string> sayfa_sinifi(const std::string& metin) {
    // The hazırlık form is tried first; the e-Okul form is not used for a page's class.
    if (auto e = hazirlik_deseni().ara(metin)) return hazirlik_adi(*e);
    if (auto e = numarali_desen().ara(metin)) return numarali_ad(*e);
    return std::nullopt;
}

std::optional<std::string> mudur_adi(const std::vector<std::string>& satirlar) {
    return mudur_kurali(liste_gezgini(satirlar));
}

std::optional<std::string> gun_adi(const std::string& baslik) {
    for (const auto& [yazilis, gun] : GUN_TABLOSU)
        if (iceriyor(baslik, yazilis)) return std::string(gun);
    return std::nullopt;
}

Lejant lejant_oku(const pdf_okuma::Tablo& tablo) {
    // These default column positions stay when the first three rows hold no recognizable header; a
    // header found later in those rows overrides an earlier one.
    size_t kisa_idx = 1, uzun_idx = 2, ogr_idx = 5;
    for (size_t r = 0; r < std::min<size_t>(3, tablo.satirlar.size()); ++r) {
        const auto& satir = tablo.satirlar[r];
        for (size_t i = 0; i < satir.size(); ++i) {
            const std::string h = tu(kirp(hepsini_degistir(hucre_metni(satir[i]), "\n", " ")));
            // The short-name header must equal "DERS" or "KISA AD" exactly, while the long-name
            // and teacher headers only need to contain their words.
            if (h == "DERS" || h == "KISA AD")
                kisa_idx = i;
            else if (iceriyor(h, "DERSİN ADI") || iceriyor(h, "DERSIN ADI"))
                uzun_idx = i;
            else if (iceriyor(h, "ÖĞRETMEN") || iceriyor(h, "OGRETMEN"))
                ogr_idx = i;
        }
    }
    const size_t en_buyuk = std::max({kisa_idx, uzun_idx, ogr_idx});

    Lejant lejant;
    for (const auto& satir : tablo.satirlar) {
        // Rows too short to hold all three columns are skipped.
        if (satir.empty() || satir.size() <= en_buyuk) continue;
        const std::string kisa = kirp(hucre_yazisi(satir, kisa_idx));
        // Dar sütunda alt satıra kaymış ders adı tek satırdır ("BEDEN EĞİTİMİ\nVE SPOR"
        // ayrı bir ders olmasın; katalogda ve öğretmen temizliğinde de tanınsın).
        const std::string uzun = birlestir(dolu_satirlar(hucre_yazisi(satir, uzun_idx)), " ");
        std::string ogretmen = kirp(hucre_yazisi(satir, ogr_idx));
        // Rows lacking either name, and repeated header rows whose short name is "DERS", add
        // nothing.
        if (kisa.empty() || uzun.empty() || tu(kisa) == "DERS") continue;
        if (!ogretmen.empty()) {
            const std::string t = tu(ogretmen), l = tu(uzun);
            const std::vector<std::string> w = kelimeler(t);
            // A teacher cell repeating one word, e.g. "MATEMATİK MATEMATİK", is a branch rather
            // than a person: it is cleared when that word is a branch root or occurs in the course
            // name. A teacher text equal to the course name is cleared as well.
            const bool tekrar =
                w.size() >= 2 && std::all_of(w.begin(), w.end(), [&](const std::string& x) { return x == w[0]; });
            if (tekrar) {
                if (BRANS_KOKLERI.count(w[0]) || iceriyor(l, w[0])) ogretmen.clear();
            } else if (t == l) {
                ogretmen.clear();
            }
        }
        LejantGirdisi girdi{tu(uzun), tu(ogretmen)};
        // A repeated short name replaces the earlier entry but keeps its first position.
        auto it = std::find_if(lejant.begin(), lejant.end(), [&](const auto& p) { return p.first == kisa; });
        if (it != lejant.end())
            it->second = std::move(girdi);
        else
            lejant.emplace_back(kisa, std::move(girdi));
    }
    return lejant;
}

std::vector<ProgramDersi> sayfa_dersleri(const std::vector<pdf_okuma::Tablo>& tablolar) {
    std::vector<ProgramDersi> dersler;
    // A program table and a legend table are both needed, so fewer than two tables give no
    // lessons.
    if (tablolar.size() < 2) return dersler;
    const pdf_okuma::Tablo* program = nullptr;
    const pdf_okuma::Tablo* lejant_tablosu = nullptr;
    // Tables are classified by their first row (and the second for PAZARTESİ); a later table of
    // the same kind replaces an earlier one, and a table passing the program test is never taken
    // as the legend.
    for (const pdf_okuma::Tablo& t : tablolar) {
        if (t.satirlar.empty() || t.satirlar[0].empty()) continue;
        const std::string ust = satir_ozeti(t.satirlar[0]);
        const std::string ikinci = t.satirlar.size() > 1 ? satir_ozeti(t.satirlar[1]) : std::string();
        if (iceriyor(ust, "GÜN") || iceriyor(ust, "SAAT") || iceriyor(ust, "PAZARTESİ") || iceriyor(ikinci, "PAZARTESİ"))
            program = &t;
        else if (iceriyor(ust, "S.NO") || iceriyor(ust, "DERS") || iceriyor(ust, "ÖĞRETMEN"))
            lejant_tablosu = &t;
    }
    if (!program || !lejant_tablosu) return dersler;

    const Lejant lejant = lejant_oku(*lejant_tablosu);
    // Matches a lone hour number such as "3" or "3." leading the cell, which is dropped before the
    // short name.
    static const Desen saat_no(R"(^\d+\.?$)", Kip::HarfDuyarli);
    for (const auto& satir : program->satirlar) {
        if (satir.empty() || hucre_metni(satir[0]).empty()) continue;
        const auto gun = gun_adi(tu(hepsini_degistir(kirp(hucre_metni(satir[0])), "\n", "")));
        if (!gun) continue;
        // Only columns 1 to 8 are read, and the column index is stored as the lesson hour: the
        // third column after the day gives hour 3.
        const size_t son = std::min<size_t>(satir.size(), 9);
        for (size_t c = 1; c < son; ++c) {
            if (!satir[c]) continue;   // birleştirilmiş alanın örttüğü yer: ders yok
            const std::string metin = kirp(*satir[c]);
            if (metin.empty() || tu(metin) == "NONE") continue;
            const std::vector<std::string> parcalar = kelimeler(metin);
            std::string kisa, temiz;
            if (parcalar.size() > 1 && saat_no.ara(parcalar[0])) {
                kisa = parcalar[1];
                temiz = birlestir(parcalar, " ", 1);
            } else {
                kisa = parcalar[0];
                temiz = metin;
            }
            // Exact short-name match first; otherwise the first legend entry whose short name
            // starts the cell text. Cells matching neither are dropped.
            auto it = std::find_if(lejant.begin(), lejant.end(), [&](const auto& p) { return p.first == kisa; });
            if (it == lejant.end())
                it = std::find_if(lejant.begin(), lejant.end(),
                                  [&](const auto& p) { return ile_basliyor(temiz, p.first); });
            if (it == lejant.end()) continue;
            dersler.push_back({*gun, static_cast<long long>(c), it->second});
        }
    }
    return dersler;
}

std::vector<std::string> ogretmen_adlari(const std::string& ogretmen_metni) {
    // Splits on commas, newlines and hyphens; pieces under 3 by uzunluk are dropped, so "ABC, DE"
    // gives only "ABC".
    static const Desen ayrac(R"([,\n-])", Kip::HarfDuyarli);
    std::vector<std::string> adlar;
    for (const std::string& p : ayrac.bol(ogretmen_metni)) {
        std::string k = kirp(p);
        if (uzunluk(k) >= 3) adlar.push_back(std::move(k));
    }
    return adlar;
}

}  // namespace serbest_plan

std::string diger_ders_programi_cozumle(const std::string& dosya_yolu) {
    serbest_plan::LejantOkuyucu okuyucu;
    // Runs the shared pipeline in legend mode with an empty program type and this reader's report
    // and unreadable-file texts.
    return programi_isle(dosya_yolu, okuyucu,
                         {.program_turu = "",
                          .rapor_basligi = "✅ Diğer Ders Programı Başarıyla Çözümlendi!",
                          .okunamadi_metni = "Seçilen PDF dosyasından ders programı okunamadı: dosyada tanınan bir "
                                             "sınıf, ders ve öğretmen bulunamadı. Hiçbir kayıt değiştirilmedi.",
                          .lejant_kipi = true});
}
