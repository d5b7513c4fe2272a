/*
 * Reads e-Okul class timetable PDFs. sinif_adi names a page's class by trying four patterns in a
 * fixed order, and mudur_kurali takes the principal from the line before "OKUL MÜDÜRÜ".
 * tablolari_oku turns each timetable row into day and hour entries, parsing every cell with
 * hucre_oku and writing courses and teachers to a DersYazici. EokulOkuyucu carries learned state
 * through one run: basla seeds the known courses, hucre_oku adds the course names it reads, and
 * ogretmen_adi records full teacher names and surnames. So the order in which cells are read
 * changes how later cells are split.
 */
#include "servisler/ders_plani_okuyucu/ders_plani_okuyucu.h"

#include "platform/tr_regex/tr_regex.h"
#include "veritabani/ders_katalogu/ders_katalogu.h"

#include <QString>

#include <algorithm>
#include <climits>

using namespace ders_programi;

namespace ders_plani {

namespace {

using tr_regex::Desen;
using tr_regex::Kip;

// Seed course names that basla puts into bilinen_dersler together with the uppercased catalog
// names; cell parsing uses them to tell course text from teacher text and from spill.
const char* const SABIT_DERSLER[] = {
    "MATEMATİK",
    "FİZİK",
    "KİMYA",
    "BİYOLOJİ",
    "TARİH",
    "COĞRAFYA",
    "TÜRK DİLİ VE EDEBİYATI",
    "REHBERLİK VE YÖNLENDİRME",
    "BEDEN EĞİTİMİ VE SPOR",
    "GÖRSEL SANATLAR",
    "MÜZİK",
    "GÖRSEL SANATLAR/MÜZİK",
    "YABANCI DİL",
    "İKİNCİ YABANCI DİL",
    "SAĞLIK BİLGİSİ VE TRAFİK KÜLTÜRÜ",
    "DİN KÜLTÜRÜ VE AHLÂK BİLGİSİ",
    "FELSEFE",
    "BİLİŞİM TEKNOLOJİLERİ",
    "T.C. İNKILÂP TARİHİ VE ATATÜRKÇÜLÜK",
    "BEDEN EĞİTİMİ VE SPOR/GÖRSELSANATLAR/MÜZİK",
    "BEDEN EĞİTİMİ VE SPOR/GÖRSEL SANATLAR/MÜZİK",
    "SEÇMELİ HEDEF TEMELLİ DESTEK EĞİTİMİ",
};

// Komşu hücreden taşan, öğretmen metninin başına düşen parçalar (sırayla denenir).
const char* const SIZAN_PARCALAR[] = {"VEATATÜRKÇÜLÜK", "VE ATATÜRKÇÜLÜK", "ATATÜRKÇÜLÜK",
                                      "TRAFİKKÜLTÜRÜ",  "TRAFİK KÜLTÜRÜ",  "KÜLTÜRÜ"};

// Satırın sondan beşinci..son hücresi.
const char* const GUNLER[] = {"PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA"};

const Desen& hazirlik_deseni() {
    // Tried first by sinif_adi on uppercased text: "HAZIRLIK SINIFI ... A ŞUBESİ" yields the
    // letter, returned as "HZ-A".
    static const Desen d(R"(HAZIRLIK SINIFI.*?([A-ZÇĞİÖŞÜ])\s*ŞUBESİ)", Kip::HarfDuyarli);
    return d;
}
const Desen& subeli_desen() {
    // Grade and section spelled out, e.g. "9. SINIF - ... B ŞUBESİ" gives groups "9" and "B"; one
    // or two whitespace characters must follow the dot.
    static const Desen d(R"((\d+)\.\s{1,2}SINIF[\s-].*?([A-ZÇĞİÖŞÜ])\s*ŞUBESİ)", Kip::HarfDuyarli);
    return d;
}
const Desen& okul_turlu_desen() {
    // Grade with a school-type prefix, e.g. "AL - 10. SINIF / C": group 1 is "AL - 10", group 2 is
    // "C".
    static const Desen d(
        R"(((?:AL|AİHL|FL|MTAL|BL|GSL|SPL|SHMAL|SBL|ÇOML|İHO|BO|YBO|ASL|OK|[A-ZÇĞİÖŞÜ]+)\s*-\s*\d+)\.?\s*SINIF\s*/\s*([A-ZÇĞİÖŞÜ]))",
        Kip::HarfDuyarli);
    return d;
}
const Desen& duz_desen() {
    // Last fallback: "9. SINIF / A" or "9 SINIF/A" gives "9" and "A".
    static const Desen d(R"((\d+)\.?\s*SINIF\s*/\s*([A-ZÇĞİÖŞÜ]))", Kip::HarfDuyarli);
    return d;
}

// Baştaki rakamlar (Unicode rakamları dahil) tam sayı olarak.
std::optional<long long> bastaki_sayi(const std::string& metin) {
    // Leading digits are converted one by one with QChar::digitValue, so "12. ders" gives 12, and
    // text not starting with a digit gives nullopt.
    static const Desen d(R"(^(\d+))", Kip::HarfDuyarli);
    auto e = d.ara(metin);
    if (!e) return std::nullopt;
    long long n = 0;
    for (QChar c : QString::fromStdString(e->grup(1))) {
        const int v = c.digitValue();
        if (v < 0) continue;
        // The comparison tests whether n * 10 + v would pass LLONG_MAX without computing it; such
        // a value is held at LLONG_MAX.
        n = n > (LLONG_MAX - v) / 10 ? LLONG_MAX : n * 10 + v;
    }
    return n;
}

// True when parca occurs inside any known course, e.g. "BİLGİSİ" inside "SAĞLIK BİLGİSİ VE TRAFİK
// KÜLTÜRÜ".
bool bilinen_derste_geciyor(const std::set<std::string>& dersler, const std::string& parca) {
    for (const auto& d : dersler)
        if (iceriyor(d, parca)) return true;
    return false;
}

}  // namespace

std::optional<std::string> sinif_adi(const std::string& sayfa_metni) {
    // Newlines become spaces and the text is uppercased so a name broken across lines still
    // matches; the first pattern that matches wins.
    const std::string u = tu(hepsini_degistir(sayfa_metni, "\n", " "));
    if (auto e = hazirlik_deseni().ara(u)) return "HZ-" + e->grup(1);
    if (auto e = subeli_desen().ara(u)) return e->grup(1) + "-" + e->grup(2);
    if (auto e = okul_turlu_desen().ara(u)) {
        const std::string g = e->grup(1);
        // Group 1 always holds a dash by the pattern, so tire is a real position: "AL - 10" leaves
        // " 10", trimmed to "10", giving "10-C".
        const size_t tire = g.find('-');
        return kirp(g.substr(tire + 1)) + "-" + e->grup(2);
    }
    if (auto e = duz_desen().ara(u)) return e->grup(1) + "-" + e->grup(2);
    return std::nullopt;
}

namespace {

// Müdür kuralı; satırlar sırayla gelir, her biri bir öncekiyle okunur.
std::optional<std::string> mudur_kurali(const SatirGezgini& satirlar) {
    std::optional<std::string> ad;
    std::string onceki;
    bool ilk = true;
    satirlar([&](std::string_view s) {
        // A line counts only when it has a predecessor longer than three code points; each later
        // match overwrites ad, so the last one on the page wins.
        if (!ilk && iceriyor(tu(s), "OKUL MÜDÜRÜ") && uzunluk(onceki) > 3) ad = tu(onceki);
        onceki.assign(s);
        ilk = false;
    });
    return ad;
}

}  // namespace

std::optional<std::string> mudur_adi(const std::vector<std::string>& satirlar) {
    return mudur_kurali(liste_gezgini(satirlar));
}

EokulOkuyucu::EokulOkuyucu() { basla(); }

void EokulOkuyucu::basla() {
    bilinen_dersler.clear();
    bilinen_soyadlari.clear();
    ogretmen_hafizasi.clear();
    for (const char* d : SABIT_DERSLER) bilinen_dersler.insert(d);
    for (const std::string& d : get_tum_ders_isimleri()) bilinen_dersler.insert(tu(d));
}

void EokulOkuyucu::pdf_siniflari(const std::string& metin, std::set<std::string>& siniflar) {
    // A page adds at most one class, and nothing when no pattern matches.
    if (auto s = sinif_adi(metin)) siniflar.insert(*s);
}

std::optional<std::string> EokulOkuyucu::sayfa_sinifi(const std::string& metin) { return sinif_adi(metin); }

std::optional<std::string> EokulOkuyucu::mudur(const SatirGezgini& satirlar) { return mudur_kurali(satirlar); }

void EokulOkuyucu::dersleri_oku(const okuma_sureci::OkunanPdf& pdf, int sayfa, DersYazici& yazici) {
    tablolari_oku(pdf.sayfa_tablolari(sayfa), yazici);
}

void EokulOkuyucu::tablolari_oku(const std::vector<pdf_okuma::Tablo>& tablolar, DersYazici& yazici) {
    for (const pdf_okuma::Tablo& tablo : tablolar) {
        // Single-row tables are skipped; a row needs at least six cells to hold an hour and five
        // day columns.
        if (tablo.satirlar.size() < 2) continue;
        for (const auto& satir : tablo.satirlar) {
            if (satir.size() < 6) continue;
            // The hour comes from the first cell, or from the second when the first does not start
            // with a number; rows with neither, such as headers, are skipped.
            auto saat = bastaki_sayi(kirp(hucre_metni(satir[0])));
            if (!saat) saat = bastaki_sayi(kirp(hucre_metni(satir[1])));
            if (!saat) continue;
            for (size_t g = 0; g < 5; ++g) {
                // The last five cells are the days in GUNLER order: in a seven-cell row g = 0
                // reads satir[2] as PAZARTESİ.
                const std::string hucre = kirp(hucre_metni(satir[satir.size() - 5 + g]));
                if (hucre.empty()) continue;
                auto ders = hucre_oku(hucre);
                if (!ders) continue;
                std::vector<std::string> ogretmenler;
                for (const std::string& o : bol(ders->ogretmen, ",")) {
                    std::string k = kirp(o);
                    if (uzunluk(k) >= 3) ogretmenler.push_back(std::move(k));
                }
                // Each "/" part is written as a course, and each kept teacher gets a row for this
                // day and hour after every part, so "A/B" with one teacher writes that teacher
                // twice.
                for (const std::string& p : bol(ders->ders, "/")) {
                    const std::string parca = kirp(p);
                    if (parca.empty()) continue;
                    yazici.ders_yaz(parca);
                    for (const std::string& o : ogretmenler) yazici.ogretmen_yaz(ogretmen_adi(o), GUNLER[g], *saat);
                }
            }
        }
    }
}

std::optional<HucreDersi> EokulOkuyucu::hucre_oku(const std::string& hucre) {
    // 1. Satırlar.
    std::vector<std::string> satirlar = dolu_satirlar(hucre);
    if (satirlar.empty()) return std::nullopt;

    // 2. Komşu hücreden taşan soyadı.
    if (kelimeler(satirlar[0]).size() == 1 && bilinen_soyadlari.count(tu(satirlar[0]))) {
        // A lone first-line word that is a surname learned from an earlier teacher name is dropped
        // as spill from above.
        satirlar.erase(satirlar.begin());
        if (satirlar.empty()) return std::nullopt;
    }
    // 3. Taşan ders adı kuyruğu: bir dersin içinde geçen ama hiçbir dersi başlatmayan tek kelime.
    // Seçmeli dersin adı "SEÇMELİ "den sonra başlar: "PSİKOLOJİ", "MANTIK", "SOSYOLOJİ"
    // katalogdaki "SEÇMELİ PSİKOLOJİ" ... yüzünden kuyruk sayılıp atılmasın (yoksa
    // alttaki öğretmen adı ders olurdu).
    if (kelimeler(satirlar[0]).size() == 1) {
        static const std::string SECMELI = "SEÇMELİ ";
        const std::string w = tu(satirlar[0]);
        // iceride: the word lies inside some known course; basta: some course starts with it,
        // directly or after "SEÇMELİ ". "BİLGİSİ" is inside a course but starts none, so it is
        // dropped; "MATEMATİK" stays.
        bool iceride = false, basta = false;
        for (const auto& d : bilinen_dersler) {
            if (iceriyor(d, w)) iceride = true;
            if (ile_basliyor(d, w) ||
                (ile_basliyor(d, SECMELI) && ile_basliyor(std::string_view(d).substr(SECMELI.size()), w)))
                basta = true;
        }
        if (iceride && !basta) {
            satirlar.erase(satirlar.begin());
            if (satirlar.empty()) return std::nullopt;
        }
    }

    // 4. Dersin başladığı satır.
    size_t bas = 0;
    // The course starts at the first line mentioning SEÇMELİ or "/", or longer than three code
    // points and inside or containing a known course. Earlier lines are discarded; if none
    // qualifies, bas stays 0 and the whole cell is kept.
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const std::string l = tu(satirlar[i]);
        bool uygun = iceriyor(l, "SEÇMELİ") || iceriyor(l, "/");
        if (!uygun && uzunluk(l) > 3) {
            if (bilinen_derste_geciyor(bilinen_dersler, l)) uygun = true;
            for (const auto& d : bilinen_dersler)
                if (!uygun && iceriyor(l, d)) uygun = true;
        }
        if (uygun) {
            bas = i;
            break;
        }
    }
    const std::vector<std::string> ders_satirlari(satirlar.begin() + static_cast<long>(bas), satirlar.end());

    // 5.
    const std::string f = birlestir(ders_satirlari, " ");
    const std::string fu = tu(f);
    std::string ders, ogretmen;

    if (iceriyor(fu, "SEÇMELİ")) {
        // 6. Seçmeli ders hücresi: "ÖĞRETMEN - Seçmeli Ders".
        static const Desen secmeli_ders(R"(\bSEÇMELİ DERS\b)");
        static const Desen tire(R"([-–—])", Kip::HarfDuyarli);
        static const Desen secmeli_tekrari(R"((SEÇMELİ\s*)+)", Kip::HarfDuyarli);
        const std::string temiz = kirp(secmeli_ders.degistir(f, ""));
        // When the dash split gives exactly two parts, the left is the teacher and the right the
        // course; otherwise the first part is the course and the teacher stays empty.
        const std::vector<std::string> parcalar = tire.bol(temiz, 1);
        if (parcalar.size() == 2) {
            ogretmen = kirp(hepsini_degistir(parcalar[0], "SEÇMELİ", ""));
            ders = kirp(parcalar[1]);
        } else {
            ders = parcalar.empty() ? std::string() : parcalar[0];
        }
        // Undotted spelling is normalised, repeated SEÇMELİ collapses to one, and the prefix is
        // added if missing: "Psikoloji" and "Seçmeli Seçmeli Psikoloji" both end as "SEÇMELİ
        // PSİKOLOJİ".
        ders = hepsini_degistir(tu(ders), "SECMELI", "SEÇMELİ");
        ders = kirp(secmeli_tekrari.degistir(ders, "SEÇMELİ "));
        if (!ile_basliyor(ders, "SEÇMELİ")) ders = "SEÇMELİ " + ders;
    } else if (iceriyor(fu, "/")) {
        // 7. Birleşik ders: "/" geçen son satıra kadar ders, sonrası öğretmen.
        size_t son = 0;
        // son is the last line holding "/", so a combined name wrapped over lines stays whole:
        // ["BEDEN EĞİTİMİ VE SPOR/GÖRSEL", "SANATLAR/MÜZİK", teacher] gives son = 1.
        for (size_t i = 0; i < ders_satirlari.size(); ++i)
            if (iceriyor(ders_satirlari[i], "/")) son = i;
        ders = birlestir(ders_satirlari, " ", 0, son + 1);
        ogretmen = birlestir(ders_satirlari, " ", son + 1);
    } else {
        // 8. Düz hücre.
        ders = ders_satirlari[0];
        // Plain cell: the first line is the course, the remaining lines the teacher text.
        ogretmen = birlestir(ders_satirlari, " ", 1);
    }

    // 9.
    ders = kirp(hepsini_degistir(tu(ders), "SECMELI", "SEÇMELİ"));
    ogretmen = kirp(tu(ogretmen));

    // 10. Öğretmen metninin başına taşmış ders parçası (en çok bir tane).
    for (const char* p : SIZAN_PARCALAR) {
        // At most one prefix is removed, the first in list order that matches.
        if (ile_basliyor(ogretmen, p)) {
            ogretmen = kirp(ogretmen.substr(std::string_view(p).size()));
            break;
        }
    }

    // 11.1 Kesilmiş ders adı: onu başlatan bilinen derslerin en kısası. Adın
    // eksik kalan kısmı (hücrede alt satıra kaymış "BİLGİSİ" gibi) öğretmen
    // metninin başındaysa öğretmen adına ait değildir; aşağıda atılır.
    std::vector<std::string> tamamlanan;
    // An unknown course longer than ten code points is replaced by the shortest known course
    // starting with it, ties keeping set order. "SAĞLIK BİLGİSİ VE TRAFİK" becomes the full name,
    // with tamamlanan ["KÜLTÜRÜ"].
    if (!ders.empty() && !bilinen_dersler.count(ders) && uzunluk(ders) > 10) {
        const std::string* en_kisa = nullptr;
        for (const auto& d : bilinen_dersler)
            if (ile_basliyor(d, ders) && (!en_kisa || uzunluk(d) < uzunluk(*en_kisa))) en_kisa = &d;
        if (en_kisa) {
            tamamlanan = kelimeler(en_kisa->substr(ders.size()));
            ders = *en_kisa;
        }
    }
    // 11.2 Derse yapışmış öğretmen adı.
    if (ogretmen.empty() && !ders.empty()) {
        // Longest known courses first, stable for equal lengths, so ayir splits off the longest
        // course that prefixes the text.
        std::vector<const std::string*> sirali;
        for (const auto& d : bilinen_dersler) sirali.push_back(&d);
        std::stable_sort(sirali.begin(), sirali.end(),
                         [](const std::string* a, const std::string* b) { return uzunluk(*a) > uzunluk(*b); });
        auto ayir = [&](const std::string& parca, std::string& ogr) -> std::optional<std::string> {
            // Adın kendisi bilinen bir dersse yapışık öğretmen yoktur: öğretmensiz
            // "REHBERLİK VE YÖNLENDİRME" hücresi "REHBERLİK" dersine ve "VE
            // YÖNLENDİRME" adlı bir öğretmene bölünmez.
            if (bilinen_dersler.count(parca)) return std::nullopt;
            for (const std::string* k : sirali)
                if (ile_basliyor(parca, *k) && uzunluk(*k) < uzunluk(parca)) {
                    ogr = kirp(parca.substr(k->size()));
                    return *k;
                }
            return std::nullopt;
        };
        // For a combined course only the last "/" part is split and put back.
        if (iceriyor(ders, "/")) {
            std::vector<std::string> parcalar = bol(ders, "/");
            if (auto k = ayir(kirp(parcalar.back()), ogretmen)) {
                parcalar.back() = *k;
                ders = birlestir(parcalar, "/");
            }
        } else if (auto k = ayir(ders, ogretmen)) {
            ders = *k;
        }
    }

    // Ders adını tamamlayan kelimeler öğretmen metninin başından atılır
    // (baştan, kelime kelime, ilk farklı kelimeye kadar).
    if (!tamamlanan.empty() && !ogretmen.empty()) {
        const std::vector<std::string> w = kelimeler(ogretmen);
        size_t k = 0;
        while (k < w.size() && k < tamamlanan.size() && w[k] == tamamlanan[k]) ++k;
        if (k > 0) ogretmen = birlestir(w, " ", k);
    }

    // 12.
    if (ders.empty()) return std::nullopt;
    // Non-elective parts of at least four code points are learned and affect the spill, start-line
    // and completion steps of later cells.
    if (!iceriyor(ders, "SEÇMELİ"))
        for (const std::string& p : bol(ders, "/")) {
            std::string k = kirp(p);
            if (uzunluk(k) >= 4) bilinen_dersler.insert(std::move(k));
        }
    return HucreDersi{ders, ogretmen};
}

std::string EokulOkuyucu::ogretmen_adi(const std::string& ad) {
    // Names of three or more words are stored under their first two words, keeping the longest and
    // recording its last word as a surname. After "AD İKİNCİ SOYAD", a later "AD İKİNCİ" is
    // written in full; one read earlier stays unchanged.
    const std::vector<std::string> w = kelimeler(ad);
    if (w.size() >= 3) {
        const std::string anahtar = w[0] + " " + w[1];
        auto it = ogretmen_hafizasi.find(anahtar);
        // An equal-length name does not replace the stored one, and the surname is recorded only
        // when the entry changes.
        if (it == ogretmen_hafizasi.end() || uzunluk(it->second) < uzunluk(ad)) {
            ogretmen_hafizasi[anahtar] = ad;
            bilinen_soyadlari.insert(w.back());
        }
        return ad;
    }
    if (w.size() == 2) {
        auto it = ogretmen_hafizasi.find(w[0] + " " + w[1]);
        if (it != ogretmen_hafizasi.end()) return it->second;
    }
    return ad;
}

}  // namespace ders_plani

std::string eokul_ders_programi_cozumle(const std::string& dosya_yolu) {
    // A fresh reader per call, so nothing learned from another file carries over; with lejant_kipi
    // false Kosu looks up every id in the database.
    ders_plani::EokulOkuyucu okuyucu;
    return programi_isle(dosya_yolu, okuyucu,
                         {.program_turu = "e-Okul",
                          .rapor_basligi = "✅ İşlem Başarıyla Tamamlandı!",
                          .okunamadi_metni = "Seçilen PDF dosyasından e-Okul ders programı okunamadı: dosyada tanınan "
                                             "bir sınıf, ders ve öğretmen bulunamadı. Hiçbir kayıt değiştirilmedi.",
                          .lejant_kipi = false});
}
