// Takvim motoru: bir denemenin adımları, en iyi denemenin seçimi ve rapor.
#include "servisler/oturum_planlayici/planlayici_motoru.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <numeric>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace oturum_planlayici {

using namespace std::chrono;

// ---------------------------------------------------------------------------
// Takvim ve ders kökü
// ---------------------------------------------------------------------------

bool _is_tatil_mi(year_month_day tarih_obj) {
    // Saturdays, Sundays and the fixed day-month pairs in the table count as holidays in every
    // year; get_or_create_day skips them when opening exam days.
    const weekday gun{sys_days{tarih_obj}};
    if (gun == Saturday || gun == Sunday) return true;
    static constexpr std::pair<unsigned, unsigned> SABIT_TATILLER[] = {
        {1, 1}, {23, 4}, {1, 5}, {19, 5}, {15, 7}, {30, 8}, {29, 10}};
    const unsigned d = static_cast<unsigned>(tarih_obj.day());
    const unsigned m = static_cast<unsigned>(tarih_obj.month());
    for (const auto& [td, tm] : SABIT_TATILLER)
        if (td == d && tm == m) return true;
    return false;
}

namespace {

// UTF-8 çözümü: geçersiz bayt olduğu gibi (kod noktası olarak) geçer.
std::u32string utf8_coz(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int uzunluk = 0;
        char32_t cp = 0;
        // The lead byte fixes the sequence length: 1 to 4 bytes for 0xxxxxxx, 110xxxxx, 1110xxxx
        // and 11110xxx. Any other lead byte leaves uzunluk at 0 and is invalid.
        if (b < 0x80) { cp = b; uzunluk = 1; }
        else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; uzunluk = 2; }
        else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; uzunluk = 3; }
        else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; uzunluk = 4; }
        // A sequence is rejected when it runs past the end or when a follow byte lacks the
        // 10xxxxxx form.
        bool gecerli = uzunluk > 0 && i + uzunluk <= s.size();
        for (int k = 1; gecerli && k < uzunluk; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) gecerli = false;
            else cp = (cp << 6) | (d & 0x3F);
        }
        // Only bytes of 0x80 or above can fail, so the markers fall in 0xDC80 to 0xDCFF, exactly
        // the range utf8_yaz writes back as the same byte.
        if (!gecerli) { out.push_back(0xDC00 + b); ++i; continue; }   // ham bayt işareti
        out.push_back(cp);
        i += uzunluk;
    }
    return out;
}

void utf8_yaz(std::string& out, char32_t cp) {
    // Marker code points become the original byte again. Undecodable input therefore passes
    // through kok_ders unchanged, since no upper-case rule touches this range.
    if (cp >= 0xDC80 && cp <= 0xDCFF) { out.push_back(static_cast<char>(cp - 0xDC00)); return; }
    // Other code points encode in 1 to 4 bytes by magnitude, with the cut-offs at 0x80, 0x800 and
    // 0x10000.
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Sıradan büyük harf (Latin harfleri için): "i" ve "ı" ikisi de "I" olur,
// "ß" "SS" olur. Türkçe "i" -> "İ" kuralı burada uygulanmaz.
void buyuk_harf_ekle(std::u32string& out, char32_t c) {
    // ASCII a to z move down by 32. ß expands to two letters, so the output can be longer than the
    // input.
    if (c >= U'a' && c <= U'z') { out.push_back(c - 32); return; }
    if (c == 0xDF) { out += U"SS"; return; }
    // Latin-1 small letters 0xE0 to 0xFE sit 32 above their capitals, and 0xF7 is skipped because
    // it is not a letter; for example, ç 0xE7 becomes Ç 0xC7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) { out.push_back(c - 32); return; }
    if (c == 0xFF) { out.push_back(0x178); return; }
    if (c == 0x131) { out.push_back(U'I'); return; }
    if (c == 0x17F) { out.push_back(U'S'); return; }
    // In these Latin Extended-A blocks capital and small letters alternate, and the small form
    // maps to the code just before it. The small form is odd in the first and third ranges and
    // even in the second and fourth. So ğ 0x11F becomes Ğ 0x11E and ş 0x15F becomes Ş 0x15E, while
    // İ 0x130 is even and stays.
    if (c >= 0x100 && c <= 0x137 && (c & 1)) { out.push_back(c - 1); return; }
    if (c >= 0x139 && c <= 0x148 && !(c & 1)) { out.push_back(c - 1); return; }
    if (c >= 0x14A && c <= 0x177 && (c & 1)) { out.push_back(c - 1); return; }
    if (c >= 0x179 && c <= 0x17E && !(c & 1)) { out.push_back(c - 1); return; }
    out.push_back(c);
}

char32_t sadelestir(char32_t c) {
    // Runs on upper-cased text only and strips the Turkish marks. Together with the i/ı folding
    // above, this makes dotted, dotless and plain ASCII spellings compare equal.
    switch (c) {
        case 0x130: return U'I';   // İ
        case 0xDC: return U'U';    // Ü
        case 0xD6: return U'O';    // Ö
        case 0x15E: return U'S';   // Ş
        case 0xC7: return U'C';    // Ç
        case 0x11E: return U'G';   // Ğ
        default: return c;
    }
}

}  // namespace

// Example: "Türk Dili ve Edebiyatı" upper-cases and simplifies to "TURK DILI VE EDEBIYATI" and
// yields the root "EDEBIYAT". A name matching no listed root comes back in its simplified upper
// form, so such names share a root only when they are identical after normalising.
std::string kok_ders(std::string_view ders_adi) {
    std::u32string buyuk;
    for (char32_t c : utf8_coz(ders_adi)) buyuk_harf_ekle(buyuk, c);
    std::string ad;
    ad.reserve(buyuk.size());
    for (char32_t c : buyuk) utf8_yaz(ad, sadelestir(c));

    // Order settles overlaps: both religion checks come before the list, and within KOKLER the
    // first contained root wins.
    if (ad.find("TEMEL DINI") != std::string::npos) return "TEMEL_DINI";
    if (ad.find("DIN KULTURU") != std::string::npos) return "DIN_KULTURU";
    static constexpr const char* KOKLER[] = {"MATEMATIK", "FIZIK",    "KIMYA",     "BIYOLOJI", "TARIH",
                                             "COGRAFYA",  "EDEBIYAT", "INGILIZCE", "ALMANCA",  "FELSEFE"};
    for (const char* kok : KOKLER)
        if (ad.find(kok) != std::string::npos) return kok;
    return ad;
}

// ---------------------------------------------------------------------------
// Başarısızlık raporu
// ---------------------------------------------------------------------------

std::string basarisizlik_raporu(const std::vector<std::vector<SinavGrubu>>& best_failed) {
    // Writes one "❌" line per failed macro: its difficulty, each lesson with the levels of its
    // groups, and the macro's total students.
    std::string rapor = "Aşağıdaki Sınav Grupları Takvime Sığmadı:\n\n";
    for (const auto& makro : best_failed) {
        // All groups of a macro come from one difficulty list, so the first group's difficulty
        // stands for the macro; an empty macro reports 0.
        const int zorluk = makro.empty() ? 0 : makro.front().zorluk;
        long long toplam = 0;
        // Ders adları ilk görülme sırasıyla; her birinin seviye kümesi.
        std::vector<std::pair<std::string, std::set<std::string>>> dersler;
        for (const auto& g : makro) {
            toplam += g.ogrenci_sayisi;
            std::string seviye;
            if (!g.siniflar.empty()) {
                const std::string& ilk = g.siniflar.front();
                // The level is the part of the first class name before '-', so "10-A" gives "10";
                // a name without '-' is used whole. Classes were sorted in the constructor, so
                // front() is the smallest name.
                seviye = ilk.substr(0, ilk.find('-'));
            }
            auto it = std::find_if(dersler.begin(), dersler.end(),
                                   [&](const auto& p) { return p.first == g.ders.ad; });
            if (it == dersler.end()) {
                dersler.emplace_back(g.ders.ad, std::set<std::string>{});
                it = std::prev(dersler.end());
            }
            it->second.insert(seviye);
        }
        std::string ders_kismi;
        for (std::size_t i = 0; i < dersler.size(); ++i) {
            if (i) ders_kismi += " & ";
            bool ilk = true;
            for (const auto& s : dersler[i].second) {   // düz metin sırası: "10" < "9"
                if (!ilk) ders_kismi += ",";
                ders_kismi += s;
                ilk = false;
            }
            // For example, lesson X with groups in 9-A and 10-B produces "10,9. Sınıflar - X".
            ders_kismi += ". Sınıflar - " + dersler[i].first;
        }
        rapor += "❌ [ZORLUK " + std::to_string(zorluk) + "] " + ders_kismi + " (" + std::to_string(toplam) +
                 " Öğr.)\n";
    }
    rapor += "\n🔍 ANALİZ VE ÇÖZÜM:\n";
    rapor += "• İlgili sınav grubundaki toplam öğrenci sayısı, okulun toplam oturum kapasitesinden daha büyüktür.\n";
    rapor += "• Lütfen 'Ayarlar' sayfasından Okul Kapasitesi'ni artırın.";
    return rapor;
}

// ---------------------------------------------------------------------------
// Çalışma (run) verisi
// ---------------------------------------------------------------------------

PlanlayiciCalismasi::PlanlayiciCalismasi(const std::vector<SepetKalemi>& sepet_kopya, int toplam_kapasite_,
                                         const std::map<std::string, int>& sinif_mevcutlari,
                                         year_month_day baslangic_, bool is_gunde_2_, int ayni_seviye_mi,
                                         bool is_zorla_)
    : toplam_kapasite(toplam_kapasite_),
      is_gunde_2(is_gunde_2_),
      is_zorla(is_zorla_),
      is_farkli_ders(ayni_seviye_mi == 0) {
    // An impossible date such as 31 February is rejected before any trial runs.
    if (!baslangic_.ok()) throw std::invalid_argument("Geçersiz başlangıç tarihi.");
    baslangic = sys_days{baslangic_};

    // Zorluğu 1, 2, 3 dışında olan ders hiçbir listeye girmez ve sessizce
    // takvimden düşerdi: çalışmayı dersin adıyla durdur.
    for (const auto& kalem : sepet_kopya) {
        const int z = kalem.ders.zorluk;
        if (z < 1 || z > 3)
            throw std::invalid_argument("\"" + kalem.ders.ad + "\" dersinin zorluk değeri geçersiz (" +
                                        std::to_string(z) +
                                        ").\nZorluk 1 (Kolay), 2 (Orta) ya da 3 (Zor) olmalıdır.");
    }

    // Class names and lesson roots get dense ids 0, 1, 2, ... in first-seen order, so each
    // BitKumesi needs only as many bits as there are distinct names.
    std::unordered_map<std::string, int> sinif_id, kok_id;
    std::map<std::string, int> sinif_sayac;
    std::vector<std::vector<int>> grup_sinif_idleri;
    for (const auto& kalem : sepet_kopya) {
        SinavGrubu g;
        g.siniflar = kalem.siniflar;
        std::sort(g.siniflar.begin(), g.siniflar.end());
        g.ders = kalem.ders;
        g.ogrenci_sayisi = 0;
        std::vector<int> idler;
        for (const auto& s : g.siniflar) {
            // A class missing from sinif_mevcutlari adds no students but still gets an id, so it
            // still blocks a second exam for that class in the same session.
            auto it = sinif_mevcutlari.find(s);
            if (it != sinif_mevcutlari.end()) g.ogrenci_sayisi += it->second;
            auto [sit, yeni] = sinif_id.emplace(s, static_cast<int>(sinif_id.size()));
            idler.push_back(sit->second);
        }
        g.kok = kok_ders(g.ders.ad);
        g.zorluk = g.ders.zorluk;
        auto [kit, kyeni] = kok_id.emplace(g.kok, static_cast<int>(kok_id.size()));
        grup_kok.push_back(kit->second);
        grup_sinif_idleri.push_back(std::move(idler));

        // Duplicates within one item count once. teorik_min_slot ends as the largest number of
        // items any single class appears in. A class appearing in 4 items therefore needs at least
        // 4 sessions, because the rules allow it one exam per session.
        std::set<std::string> bu_kalem(kalem.siniflar.begin(), kalem.siniflar.end());
        for (const auto& s : bu_kalem) ++sinif_sayac[s];
        gruplar.push_back(std::move(g));
    }
    for (const auto& [ad, sayi] : sinif_sayac) teorik_min_slot = std::max(teorik_min_slot, sayi);

    // All sets share one word count, large enough for the larger id range and at least one word.
    // For example, 70 classes and 12 roots give (70 + 63) / 64 = 2 words. The binary BitKumesi
    // operations rely on this shared size.
    const std::size_t en_cok = std::max<std::size_t>({sinif_id.size(), kok_id.size(), 1});
    kelime = static_cast<std::uint32_t>((en_cok + 63) / 64);
    for (const auto& idler : grup_sinif_idleri) {
        BitKumesi k(kelime);
        for (int id : idler) k.ekle(static_cast<std::uint32_t>(id));
        grup_siniflari.push_back(std::move(k));
    }
}

// ---------------------------------------------------------------------------
// Deneme: gruplar, makrolar, oturum kayıtları
// ---------------------------------------------------------------------------

TakvimDenemesi::TakvimDenemesi(const PlanlayiciCalismasi& calisma, int deneme_idx_, RastgeleUretec& uretec)
    : c(calisma), deneme_idx(deneme_idx_), iter_tarih(calisma.baslangic), uretec_(uretec) {}

// Trial 0 uses no jitter. Later trials add a value from aralik(0, 15) to each macro's sort key, so
// macros of nearly equal size can change places.
int TakvimDenemesi::jitter() { return deneme_idx > 0 ? uretec_.aralik(0, 15) : 0; }

// In different-lesson mode each group is its own macro. Otherwise the groups of one root are
// packed first-fit, largest first, into macros that stay within capacity and share no class.
// Example: capacity 300 with disjoint groups of 200, 150 and 90 gives [200, 90] and [150].
std::vector<Makro> TakvimDenemesi::create_macros(const std::vector<int>& event_list) {
    std::vector<Makro> sonuc;
    if (c.is_farkli_ders) {
        for (int g : event_list) sonuc.push_back(Makro{g});
        return sonuc;
    }
    std::vector<std::pair<int, std::vector<int>>> kokler;   // ilk görülme sırası
    for (int g : event_list) {
        auto it = std::find_if(kokler.begin(), kokler.end(), [&](const auto& p) { return p.first == c.grup_kok[g]; });
        if (it == kokler.end()) kokler.emplace_back(c.grup_kok[g], std::vector<int>{g});
        else it->second.push_back(g);
    }
    for (auto& [kok, grs] : kokler) {
        // The shuffle changes results only among groups of equal size, because the stable size
        // sort that follows keeps their relative order.
        if (deneme_idx > 0) karistir(grs, uretec_);
        std::stable_sort(grs.begin(), grs.end(), [&](int a, int b) {
            return c.gruplar[a].ogrenci_sayisi > c.gruplar[b].ogrenci_sayisi;
        });
        std::vector<Makro> kok_makrolari;
        std::vector<long long> toplamlar;
        std::vector<BitKumesi> sinif_kumeleri;
        for (int g : grs) {
            const int og = c.gruplar[g].ogrenci_sayisi;
            bool kondu = false;
            for (std::size_t i = 0; i < kok_makrolari.size(); ++i) {
                if (toplamlar[i] + og <= c.toplam_kapasite && !sinif_kumeleri[i].kesisir(c.grup_siniflari[g])) {
                    kok_makrolari[i].push_back(g);
                    toplamlar[i] += og;
                    sinif_kumeleri[i].birlestir(c.grup_siniflari[g]);
                    kondu = true;
                    break;
                }
            }
            if (!kondu) {
                kok_makrolari.push_back(Makro{g});
                toplamlar.push_back(og);
                sinif_kumeleri.push_back(c.grup_siniflari[g]);
            }
        }
        for (auto& m : kok_makrolari) sonuc.push_back(std::move(m));
    }
    return sonuc;
}

void TakvimDenemesi::gruplari_kur() {
    raw_events.resize(c.gruplar.size());
    std::iota(raw_events.begin(), raw_events.end(), 0);
    // Trial 0 keeps the input order of groups; later trials shuffle it.
    if (deneme_idx > 0) karistir(raw_events, uretec_);

    std::vector<int> l3, l2, l1;
    for (int g : raw_events) {
        switch (c.gruplar[g].zorluk) {
            case 3: l3.push_back(g); break;
            case 2: l2.push_back(g); break;
            case 1: l1.push_back(g); break;
            default: break;   // çalışma başında reddedilir
        }
    }
    z3_macros = create_macros(l3);
    z2_macros = create_macros(l2);
    z1_macros = create_macros(l1);

    // Each difficulty list is reordered by total students plus jitter, largest first, so the
    // biggest macros are placed while sessions are still empty. The stable sort keeps ties in
    // creation order.
    for (auto* liste : {&z3_macros, &z2_macros, &z1_macros}) {
        std::vector<std::pair<long long, std::size_t>> anahtar;
        for (std::size_t i = 0; i < liste->size(); ++i) {
            long long toplam = 0;
            for (int g : (*liste)[i]) toplam += c.gruplar[g].ogrenci_sayisi;
            anahtar.emplace_back(toplam + jitter(), i);
        }
        std::stable_sort(anahtar.begin(), anahtar.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<Makro> sirali;
        sirali.reserve(liste->size());
        for (const auto& [k, i] : anahtar) sirali.push_back(std::move((*liste)[i]));
        *liste = std::move(sirali);
    }
    // A trial starts with no sessions; place_macros opens days as it needs them.
    slots.clear();
    z3_gunleri.clear();
}

// Rebuilds every derived field from events. It is used after removals, because bit unions cannot
// be subtracted. The zorluk - 1 indexes stay in range thanks to the constructor's check that
// difficulty is 1 to 3.
void TakvimDenemesi::update_slot(SlotKaydi& s) const {
    SlotIcerigi& ic = *s.ic;
    ic.kullanim = 0;
    ic.siniflar.temizle();
    ic.koks.temizle();
    for (auto& k : ic.zorluk_siniflari) k.temizle();
    ic.zorluk_sayisi = {0, 0, 0};
    for (int g : ic.events) {
        const SinavGrubu& gr = c.gruplar[g];
        ic.kullanim += gr.ogrenci_sayisi;
        ic.siniflar.birlestir(c.grup_siniflari[g]);
        ic.koks.ekle(static_cast<std::uint32_t>(c.grup_kok[g]));
        ic.zorluk_siniflari[gr.zorluk - 1].birlestir(c.grup_siniflari[g]);
        ++ic.zorluk_sayisi[gr.zorluk - 1];
    }
}

// Regroups a session's events by root in first-seen order, so all same-root groups in one session
// form one macro. These macros can differ from the ones create_macros built. In different-lesson
// mode each group stands alone.
std::vector<Makro> TakvimDenemesi::get_macros_in_slot(const SlotKaydi& s) const {
    std::vector<Makro> sonuc;
    if (c.is_farkli_ders) {
        for (int g : s.ic->events) sonuc.push_back(Makro{g});
        return sonuc;
    }
    std::vector<int> kok_sirasi;
    for (int g : s.ic->events) {
        const int k = c.grup_kok[g];
        auto it = std::find(kok_sirasi.begin(), kok_sirasi.end(), k);
        if (it == kok_sirasi.end()) {
            kok_sirasi.push_back(k);
            sonuc.push_back(Makro{g});
        } else {
            sonuc[static_cast<std::size_t>(it - kok_sirasi.begin())].push_back(g);
        }
    }
    return sonuc;
}

// Summarises a macro once so is_valid_move can test moves without touching any session. The
// summary holds the student total, the class and root unions, the highest difficulty, whether any
// group is hard, and the classes of its easy groups.
MakroOzet TakvimDenemesi::ozet(const Makro& m) const {
    MakroOzet o{0, c.bos_kume(), c.bos_kume(), c.bos_kume(), 0, false};
    for (int g : m) {
        const SinavGrubu& gr = c.gruplar[g];
        o.ogrenci += gr.ogrenci_sayisi;
        o.siniflar.birlestir(c.grup_siniflari[g]);
        o.koks.ekle(static_cast<std::uint32_t>(c.grup_kok[g]));
        o.z = std::max(o.z, gr.zorluk);
        if (gr.zorluk == 3) o.z3_var = true;
        if (gr.zorluk == 1) o.kolay_siniflar.birlestir(c.grup_siniflari[g]);
    }
    return o;
}

// Removes one occurrence of each group id, then recomputes the session from what remains.
void TakvimDenemesi::disari_al(SlotKaydi& x, const Makro& m) const {
    auto& ev = x.ic->events;
    for (int g : m) {
        auto it = std::find(ev.begin(), ev.end(), g);
        if (it != ev.end()) ev.erase(it);
    }
    update_slot(x);
}

// Eklemede türeyen alanlar artımlı güncellenir: toplam ve birleşimler,
// update_slot'un baştan hesaplayacağıyla aynı sonucu verir.
void TakvimDenemesi::icine_koy(SlotKaydi& x, const Makro& m) const {
    SlotIcerigi& ic = *x.ic;
    // No rule is checked here: callers test is_valid_move first or are putting back what they just
    // removed.
    ic.events.insert(ic.events.end(), m.begin(), m.end());
    for (int g : m) {
        const SinavGrubu& gr = c.gruplar[g];
        ic.kullanim += gr.ogrenci_sayisi;
        ic.siniflar.birlestir(c.grup_siniflari[g]);
        ic.koks.ekle(static_cast<std::uint32_t>(c.grup_kok[g]));
        ic.zorluk_siniflari[gr.zorluk - 1].birlestir(c.grup_siniflari[g]);
        ++ic.zorluk_sayisi[gr.zorluk - 1];
    }
}

// ---------------------------------------------------------------------------
// Takvim
// ---------------------------------------------------------------------------

SinavGunu& TakvimDenemesi::get_or_create_day(int gun_idx) {
    // Opens days lazily up to gun_idx, skipping holidays; the first five school days are week 1
    // and later ones week 2. gun_no keeps the day count since the epoch, so a Friday followed by a
    // Monday differ by 3 and are not adjacent.
    while (static_cast<int>(gecerli_gunler.size()) <= gun_idx) {
        while (_is_tatil_mi(year_month_day{iter_tarih})) iter_tarih += days{1};
        SinavGunu gun;
        gun.tarih = year_month_day{iter_tarih};
        gun.hafta = gecerli_gunler.size() < 5 ? 1 : 2;
        gecerli_gunler.push_back(std::move(gun));
        gun_no.push_back(static_cast<int>(iter_tarih.time_since_epoch().count()));
        iter_tarih += days{1};
    }
    return gecerli_gunler[static_cast<std::size_t>(gun_idx)];
}

SlotKaydi TakvimDenemesi::bos_slot(int gun_idx, int slot_key) const {
    SlotKaydi s;
    s.gun_idx = gun_idx;
    s.slot_key = slot_key;
    // Contents sit behind a pointer, so rastgele_takas can exchange two sessions' contents while
    // each record keeps its own day and session key.
    s.ic = std::make_unique<SlotIcerigi>();
    s.ic->siniflar = c.bos_kume();
    s.ic->koks = c.bos_kume();
    for (auto& k : s.ic->zorluk_siniflari) k = c.bos_kume();
    return s;
}

void TakvimDenemesi::gun_ekle() {
    // Records come in pairs, so the next day index is half the record count.
    const int g = static_cast<int>(slots.size() / 2);
    get_or_create_day(g);
    slots.push_back(bos_slot(g, 0));
    slots.push_back(bos_slot(g, 1));
    if (z3_gunleri.size() < static_cast<std::size_t>(g) + 1) z3_gunleri.resize(static_cast<std::size_t>(g) + 1, 0);
}

int TakvimDenemesi::onceki_komsu(int g) const {
    // Returns the previous day only when it is the calendar day just before; gives -1 for the
    // first day or across a gap such as a weekend or holiday.
    if (g <= 0 || g > static_cast<int>(gun_no.size()) - 1) return -1;
    return gun_no[static_cast<std::size_t>(g)] - gun_no[static_cast<std::size_t>(g - 1)] == 1 ? g - 1 : -1;
}

int TakvimDenemesi::sonraki_komsu(int g) const {
    // Only counts days that have both a gun_no entry and session records.
    const int gun_sayisi = static_cast<int>(std::min(gun_no.size(), slots.size() / 2));
    if (g < 0 || g + 1 >= gun_sayisi) return -1;
    return gun_no[static_cast<std::size_t>(g + 1)] - gun_no[static_cast<std::size_t>(g)] == 1 ? g + 1 : -1;
}

// Kayıtlar gün gün çiftler halinde oluşturulur ve hiç yeniden sıralanmaz:
// slots[2g] günün "slot1", slots[2g+1] "slot2" kaydıdır.
const SlotKaydi* TakvimDenemesi::diger_slot(const SlotKaydi& s) const {
    // For day 3, session key 0, the partner index is 2·3 + 1 = 7; for key 1 it is 6.
    const std::size_t idx = static_cast<std::size_t>(2 * s.gun_idx + (1 - s.slot_key));
    return idx < slots.size() ? &slots[idx] : nullptr;
}

// ---------------------------------------------------------------------------
// Kurallar ve açgözlü yerleştirme
// ---------------------------------------------------------------------------

bool TakvimDenemesi::is_valid_move(const SlotKaydi& target, const MakroOzet& m) const {
    const SlotIcerigi& t = *target.ic;
    // 1. Günde tek oturumda ikinci oturum yok.
    if (!c.is_gunde_2 && target.slot_key == 1) return false;
    // 2. Kapasite (eşitlik sığar).
    if (static_cast<long long>(t.kullanim) + m.ogrenci > c.toplam_kapasite) return false;
    // 3. Bir sınıf bir oturumda tek sınav.
    if (t.siniflar.kesisir(m.siniflar)) return false;
    // 4-5. Zor sınav birinci oturumda (zorlama yoksa).
    if (!c.is_zorla && m.z3_var && c.is_gunde_2 && target.slot_key != 0) return false;
    // 6. Farklı ders modunda aynı kök bir oturumu paylaşmaz.
    if (c.is_farkli_ders && t.koks.kesisir(m.koks)) return false;
    // 7-8. Günün öbür oturumu.
    const SlotKaydi* other = diger_slot(target);
    if (!c.is_gunde_2 && other && !other->ic->events.empty()) return false;
    // 9-11. Günlük puan ve iki kolay sınav.
    int other_z = 0;
    if (other) {
        for (int z = 3; z >= 1; --z)
            if (other->ic->zorluk_siniflari[z - 1].kesisir(m.siniflar)) { other_z = z; break; }
    }
    // Points are the macro's difficulty plus the hardest exam in the other session that shares a
    // class with it. Under the limit of 4, a hard macro beside a medium exam for one of its
    // classes (3 + 2 = 5) is refused; with forcing in two-session mode the limit is 5 and it
    // passes.
    const int t_pts = m.z + other_z;
    const int max_puan = (c.is_gunde_2 && c.is_zorla) ? 5 : 4;
    if (t_pts > max_puan) return false;
    // A total of exactly 2 with both sides nonzero means two easy exams for a shared class on one
    // day.
    if (t_pts == 2 && c.is_gunde_2 && m.z > 0 && other_z > 0) return false;
    // Aynı sınıfın iki kolay sınavı aynı güne düşmesin: makronun en yüksek
    // zorluğu değil, sınıf sınıf bakılır.
    if (c.is_gunde_2 && other && m.kolay_siniflar.kesisir(other->ic->zorluk_siniflari[0])) return false;
    // 12. Aynı sınıfın zor sınavları komşu takvim günlerinde olmaz (zorlama yoksa).
    if (m.z3_var && !c.is_zorla) {
        // Looks at both sessions of each neighbouring calendar day, but only at hard exams of
        // classes the macro contains.
        for (int komsu : {onceki_komsu(target.gun_idx), sonraki_komsu(target.gun_idx)}) {
            if (komsu < 0) continue;
            for (int k = 0; k < 2; ++k)
                if (slots[static_cast<std::size_t>(2 * komsu + k)].ic->zorluk_siniflari[2].kesisir(m.siniflar))
                    return false;
        }
    }
    return true;
}

// Places each macro greedily in the first session that passes the rules, over up to 60 attempts.
// Attempt k first makes sure k + 1 days exist, so each failed attempt widens the calendar by one
// day. Macros still unplaced are returned.
std::vector<Makro> TakvimDenemesi::place_macros(const std::vector<Makro>& macro_list, int diff_level) {
    std::vector<Makro> kalan;
    std::vector<int> check_order;
    for (const Makro& m : macro_list) {
        MakroOzet oz = ozet(m);
        // The level replaces the macro's own maximum, which is the same value because each list
        // holds one difficulty.
        oz.z = diff_level;
        bool placed = false;
        for (int attempt_idx = 0; !placed && attempt_idx < 60; ++attempt_idx) {
            while (static_cast<int>(slots.size()) <= 2 * attempt_idx + 1) gun_ekle();

            check_order.clear();
            // Hard macros scan sessions in calendar order. The others scan either filled sessions
            // first or empty ones first: easy macros always fill used sessions first, medium ones
            // only in two-session or different-lesson mode.
            const bool dolu_once = diff_level == 1 || (diff_level == 2 && (c.is_gunde_2 || c.is_farkli_ders));
            if (diff_level == 3) {
                for (std::size_t i = 0; i < slots.size(); ++i) check_order.push_back(static_cast<int>(i));
            } else {
                for (int tur = 0; tur < 2; ++tur) {
                    const bool dolu_turu = (tur == 0) == dolu_once;
                    for (std::size_t i = 0; i < slots.size(); ++i) {
                        const int k = slots[i].ic->kullanim;
                        if (dolu_turu ? k > 0 : k == 0) check_order.push_back(static_cast<int>(i));
                    }
                }
            }

            for (int idx : check_order) {
                SlotKaydi& target = slots[static_cast<std::size_t>(idx)];
                if (!is_valid_move(target, oz)) continue;
                // Hard macros face extra rules. On a day that already has a hard exam they may
                // only join the session holding it. On a day next to a hard day they are refused
                // until the attempt reaches 15 in two-session mode or 30 in one-session mode.
                if (diff_level == 3) {
                    const int g = target.gun_idx;
                    const bool slot_has_z3 = target.zor_var();
                    if (z3_gunleri[static_cast<std::size_t>(g)]) {
                        if (!slot_has_z3) continue;
                    } else {
                        const int once = onceki_komsu(g), sonra = sonraki_komsu(g);
                        const bool is_adjacent = (once >= 0 && z3_gunleri[static_cast<std::size_t>(once)]) ||
                                                 (sonra >= 0 && z3_gunleri[static_cast<std::size_t>(sonra)]);
                        const int tolerans_limiti = c.is_gunde_2 ? 15 : 30;
                        if (is_adjacent && attempt_idx < tolerans_limiti) continue;
                    }
                }
                icine_koy(target, m);
                // Marks the day so that later hard macros are steered by the rules above.
                if (diff_level == 3) z3_gunleri[static_cast<std::size_t>(target.gun_idx)] = 1;
                placed = true;
                break;
            }
        }
        if (!placed) kalan.push_back(m);
    }
    return kalan;
}

void TakvimDenemesi::yerlestir() {
    failed.clear();
    // Places hard macros first, then medium, then easy; every leftover lands in failed, and any
    // failure keeps the trial from being chosen.
    for (auto [liste, seviye] : {std::pair{&z3_macros, 3}, std::pair{&z2_macros, 2}, std::pair{&z1_macros, 1}}) {
        auto k = place_macros(*liste, seviye);
        for (auto& m : k) failed.push_back(std::move(m));
    }
}

void TakvimDenemesi::refresh_z3() {
    // Rebuilds the per-day hard flags from scratch, since a move can take away a day's last hard
    // exam.
    std::fill(z3_gunleri.begin(), z3_gunleri.end(), 0);
    for (const auto& s : slots)
        if (s.zor_var()) z3_gunleri[static_cast<std::size_t>(s.gun_idx)] = 1;
}

// ---------------------------------------------------------------------------
// Sıkıştırma, domino, dengeleme
// ---------------------------------------------------------------------------

namespace {
// Etkin oturumların indeksleri, takvim sırasının tersiyle.
std::vector<int> aktifler_ters(const std::vector<SlotKaydi>& slots) {
    std::vector<int> a;
    for (std::size_t i = slots.size(); i-- > 0;)
        if (slots[i].ic->kullanim > 0) a.push_back(static_cast<int>(i));
    return a;
}
}  // namespace

void TakvimDenemesi::sikistir() {
    // Moves macros out of sessions, latest first, into the earliest active session that accepts
    // them, to cut the number of used sessions. After each successful move the scan restarts with
    // a fresh active list, for at most 100 rounds. Only sessions with students are targets, so no
    // new session is opened.
    bool sikistirma_yapildi = true;
    int max_sikistirma = 100;
    while (sikistirma_yapildi && max_sikistirma > 0) {
        --max_sikistirma;
        sikistirma_yapildi = false;
        const std::vector<int> active_slots = aktifler_ters(slots);
        for (int sparse_idx : active_slots) {
            SlotKaydi& sparse = slots[static_cast<std::size_t>(sparse_idx)];
            const auto makrolar = get_macros_in_slot(sparse);
            for (const Makro& m : makrolar) {
                const MakroOzet oz = ozet(m);
                disari_al(sparse, m);
                for (auto it = active_slots.rbegin(); it != active_slots.rend(); ++it) {   // takvim sırası
                    if (*it == sparse_idx) continue;
                    SlotKaydi& target = slots[static_cast<std::size_t>(*it)];
                    if (is_valid_move(target, oz)) {
                        icine_koy(target, m);
                        refresh_z3();
                        sikistirma_yapildi = true;
                        break;
                    }
                }
                if (sikistirma_yapildi) break;
                icine_koy(sparse, m);   // geri al: gruplar listenin sonuna döner
            }
            if (sikistirma_yapildi) break;
        }
    }
}

// Works like sikistir, but when no target accepts a macro directly it tries a domino. It takes
// some macro b out of a target, puts the moving macro there and pushes b into a third active
// session. If b finds no place, both return.
void TakvimDenemesi::agresif_sikistir() {
    bool agresif_sikistirma = true;
    int max_agresif = 100;
    while (agresif_sikistirma && max_agresif > 0) {
        --max_agresif;
        agresif_sikistirma = false;
        const std::vector<int> active_slots = aktifler_ters(slots);
        for (int sparse_idx : active_slots) {
            SlotKaydi& sparse = slots[static_cast<std::size_t>(sparse_idx)];
            const auto makrolar = get_macros_in_slot(sparse);
            for (const Makro& m : makrolar) {
                const MakroOzet oz = ozet(m);
                // Targets are fixed before the removal and exclude the source, so the source never
                // becomes its own target.
                std::vector<int> target_slots;
                for (auto it = active_slots.rbegin(); it != active_slots.rend(); ++it)
                    if (*it != sparse_idx && slots[static_cast<std::size_t>(*it)].ic->kullanim > 0)
                        target_slots.push_back(*it);
                disari_al(sparse, m);

                // Doğrudan taşıma.
                for (int t_idx : target_slots) {
                    SlotKaydi& target = slots[static_cast<std::size_t>(t_idx)];
                    if (is_valid_move(target, oz)) {
                        icine_koy(target, m);
                        refresh_z3();
                        agresif_sikistirma = true;
                        break;
                    }
                }
                // Domino: hedefteki bir makroyu üçüncü bir oturuma it.
                if (!agresif_sikistirma) {
                    for (int t_idx : target_slots) {
                        SlotKaydi& target = slots[static_cast<std::size_t>(t_idx)];
                        const auto target_macros = get_macros_in_slot(target);
                        for (const Makro& b : target_macros) {
                            const MakroOzet b_oz = ozet(b);
                            disari_al(target, b);
                            if (is_valid_move(target, oz)) {
                                icine_koy(target, m);
                                for (auto it = active_slots.rbegin(); it != active_slots.rend(); ++it) {
                                    if (*it == sparse_idx || *it == t_idx) continue;
                                    SlotKaydi& third = slots[static_cast<std::size_t>(*it)];
                                    if (third.ic->kullanim <= 0) continue;
                                    if (is_valid_move(third, b_oz)) {
                                        icine_koy(third, b);
                                        refresh_z3();
                                        agresif_sikistirma = true;
                                        break;
                                    }
                                }
                                if (agresif_sikistirma) break;
                                // When b could not move, the moving macro leaves the target again
                                // and b is appended back, so the target keeps the same groups in a
                                // different order.
                                disari_al(target, m);
                            }
                            icine_koy(target, b);   // b'yi geri koy
                        }
                        if (agresif_sikistirma) break;
                    }
                }
                if (agresif_sikistirma) break;
                icine_koy(sparse, m);
            }
            if (agresif_sikistirma) break;
        }
    }
}

// Evens out session loads, one round at a time. Each round sorts active sessions by load, and each
// donor holding at least four groups may give away one macro, smallest first. The loop stops when
// a round moves nothing or after 100 rounds.
void TakvimDenemesi::dengele() {
    bool ilerleme_kaydedildi = true;
    int max_dengeleme = 100;
    while (ilerleme_kaydedildi && max_dengeleme > 0) {
        --max_dengeleme;
        std::vector<int> active_slots;
        long long toplam = 0;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].ic->kullanim > 0) {
                active_slots.push_back(static_cast<int>(i));
                toplam += slots[i].ic->kullanim;
            }
        // With no active sessions there is nothing to balance.
        if (active_slots.empty()) return;
        const long long adet = static_cast<long long>(active_slots.size());
        // ortalama_kullanim = toplam / adet (kesirli); k < ortalama  <=>  k * adet < toplam
        auto ortalamanin_altinda = [&](int k) { return static_cast<long long>(k) * adet < toplam; };

        std::stable_sort(active_slots.begin(), active_slots.end(), [&](int a, int b) {
            return slots[static_cast<std::size_t>(a)].ic->kullanim > slots[static_cast<std::size_t>(b)].ic->kullanim;
        });
        ilerleme_kaydedildi = false;

        for (int donor_idx : active_slots) {
            SlotKaydi& donor = slots[static_cast<std::size_t>(donor_idx)];
            // Donors with fewer than four groups keep their exams.
            if (donor.ic->events.size() < 4) continue;
            auto makrolar = get_macros_in_slot(donor);
            std::vector<long long> m_toplam;
            std::vector<std::size_t> sira(makrolar.size());
            std::iota(sira.begin(), sira.end(), 0);
            for (const auto& m : makrolar) {
                long long t = 0;
                for (int g : m) t += c.gruplar[g].ogrenci_sayisi;
                m_toplam.push_back(t);
            }
            std::stable_sort(sira.begin(), sira.end(), [&](std::size_t a, std::size_t b) { return m_toplam[a] < m_toplam[b]; });

            bool tasindi = false;
            for (std::size_t mi : sira) {
                const Makro& m = makrolar[mi];
                const MakroOzet oz = ozet(m);
                std::vector<int> target_slots;
                // Targets are sessions below the round's average, which is computed once per
                // round, and they are tried lightest first.
                for (int a : active_slots)
                    if (a != donor_idx && ortalamanin_altinda(slots[static_cast<std::size_t>(a)].ic->kullanim))
                        target_slots.push_back(a);
                std::stable_sort(target_slots.begin(), target_slots.end(), [&](int a, int b) {
                    return slots[static_cast<std::size_t>(a)].ic->kullanim < slots[static_cast<std::size_t>(b)].ic->kullanim;
                });
                const long long eski_kullanim_donor = donor.ic->kullanim;
                disari_al(donor, m);
                for (int t_idx : target_slots) {
                    SlotKaydi& target = slots[static_cast<std::size_t>(t_idx)];
                    if (!is_valid_move(target, oz)) continue;
                    const long long eski_fark = std::llabs(eski_kullanim_donor - target.ic->kullanim);
                    const long long yeni_fark =
                        std::llabs(static_cast<long long>(donor.ic->kullanim) - (target.ic->kullanim + static_cast<long long>(oz.ogrenci)));
                    // Moves only if the donor–target gap shrinks. Example: donor 300, target 100,
                    // macro 60 gives an old gap of 200 and a new gap of |240 − 160| = 80, so the
                    // macro moves.
                    if (yeni_fark < eski_fark) {
                        icine_koy(target, m);
                        refresh_z3();
                        ilerleme_kaydedildi = true;
                        tasindi = true;
                        break;
                    }
                }
                if (tasindi) break;   // bu bağışçıdan bu turda en çok bir makro
                icine_koy(donor, m);
            }
        }
    }
}

void TakvimDenemesi::takvim_sirasina_diz() {
    // Orders records by day and then session key, so position 2g + k stays the record of day g,
    // session k, as diger_slot and the neighbour checks expect.
    std::stable_sort(slots.begin(), slots.end(), [](const SlotKaydi& a, const SlotKaydi& b) {
        return std::pair{a.gun_idx, a.slot_key} < std::pair{b.gun_idx, b.slot_key};
    });
}

// ---------------------------------------------------------------------------
// Rastgele takaslar, kısaltma, oturum sırası
// ---------------------------------------------------------------------------

bool TakvimDenemesi::check_single_slot(const SlotKaydi& test_slot) const {
    // Validates a whole session as it stands after a content swap. Capacity and class clashes are
    // not rechecked, since a swap moves whole contents. Points are checked group by group.
    // Hard-day adjacency counts any hard exam on a neighbouring day, not only shared classes.
    const SlotIcerigi& t = *test_slot.ic;
    if (t.events.empty()) return true;   // boş oturum her kuralı sağlar
    // 1.
    if (!c.is_gunde_2 && test_slot.slot_key == 1) return false;
    // 2-3.
    const bool slot_has_z3 = test_slot.zor_var();
    if (!c.is_zorla && slot_has_z3 && c.is_gunde_2 && test_slot.slot_key != 0) return false;
    // 4-5.
    const SlotKaydi* other = diger_slot(test_slot);
    if (!c.is_gunde_2 && other && !other->ic->events.empty()) return false;
    // 6. Günlük puan, grup grup.
    if (other) {
        const SlotIcerigi& o = *other->ic;
        const int max_puan = (c.is_gunde_2 && c.is_zorla) ? 5 : 4;
        for (int g : t.events) {
            const int e_z = c.gruplar[g].zorluk;
            int other_z = 0;
            for (int z = 3; z >= 1; --z)
                if (o.zorluk_siniflari[z - 1].kesisir(c.grup_siniflari[g])) { other_z = z; break; }
            const int t_pts = e_z + other_z;
            if (t_pts > max_puan) return false;
            if (t_pts == 2 && c.is_gunde_2 && e_z > 0 && other_z > 0) return false;
        }
        // Sınıf bazında iki kolay sınav.
        if (c.is_gunde_2 && t.zorluk_siniflari[0].kesisir(o.zorluk_siniflari[0])) return false;
    }
    // 7.
    if (!slot_has_z3) return true;
    // 8. Komşu takvim gününde herhangi bir zor sınav (zorlamada da).
    for (int komsu : {onceki_komsu(test_slot.gun_idx), sonraki_komsu(test_slot.gun_idx)}) {
        if (komsu < 0) continue;
        if (slots[static_cast<std::size_t>(2 * komsu)].zor_var() || slots[static_cast<std::size_t>(2 * komsu + 1)].zor_var())
            return false;
    }
    return true;
}

bool TakvimDenemesi::is_swap_valid(const SlotKaydi& a, const SlotKaydi& b) const {
    return check_single_slot(a) && check_single_slot(b);
}

void TakvimDenemesi::rastgele_takas() {
    // Runs in every trial, trial 0 included. Each of 1 to 1000 tries picks a non-empty session and
    // swaps its contents in turn with every other position. It keeps the positions where both
    // sessions still pass check_single_slot, then commits one of them.
    const int swap_count = uretec_.aralik(1, 1000);
    std::vector<int> valid_candidates;
    for (int deneme = 0; deneme < swap_count; ++deneme) {
        const int n = static_cast<int>(slots.size());
        if (n < 2) break;
        const int rand_row = uretec_.aralik(1, n);
        const int hedef = rand_row - 1;
        SlotKaydi& target = slots[static_cast<std::size_t>(hedef)];
        if (target.ic->events.empty()) continue;
        const int rand_match_target = uretec_.aralik(1, n);

        valid_candidates.clear();
        // Candidates are listed starting just after the target and wrapping round, so their order
        // depends on where the target sits.
        for (int k = 1; k < n; ++k) {   // hedeften sonrakiler, sonra öncekiler
            const int aday = (hedef + k) % n;
            SlotKaydi& candidate_slot = slots[static_cast<std::size_t>(aday)];
            std::swap(target.ic, candidate_slot.ic);
            if (is_swap_valid(target, candidate_slot)) valid_candidates.push_back(aday);
            std::swap(target.ic, candidate_slot.ic);
        }
        if (valid_candidates.empty()) continue;
        // The second random number picks the candidate at that rank, or the last one when it is
        // larger: with 3 candidates, 2 picks the second and 5 the last.
        int secilen;
        if (valid_candidates.size() == 1) secilen = valid_candidates.front();
        else if (rand_match_target <= static_cast<int>(valid_candidates.size()))
            secilen = valid_candidates[static_cast<std::size_t>(rand_match_target - 1)];
        else secilen = valid_candidates.back();
        std::swap(target.ic, slots[static_cast<std::size_t>(secilen)].ic);
        refresh_z3();
    }
}

void TakvimDenemesi::kisalt() {
    // Only in two-session mode. Repeatedly moves a whole session, latest first, into the earliest
    // empty session on an earlier day when all its macros fit there, until no such move remains.
    if (!c.is_gunde_2) return;
    for (;;) {
        std::vector<int> dolu, bos;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].ic->kullanim > 0) dolu.push_back(static_cast<int>(i));
            else if (slots[i].ic->kullanim == 0) bos.push_back(static_cast<int>(i));
        }
        auto anahtar = [&](int i) { return std::pair{slots[static_cast<std::size_t>(i)].gun_idx, slots[static_cast<std::size_t>(i)].slot_key}; };
        std::stable_sort(dolu.begin(), dolu.end(), [&](int a, int b) { return anahtar(a) > anahtar(b); });
        std::stable_sort(bos.begin(), bos.end(), [&](int a, int b) { return anahtar(a) < anahtar(b); });

        bool tasindi = false;
        for (int k_idx : dolu) {
            SlotKaydi& kaynak = slots[static_cast<std::size_t>(k_idx)];
            const auto kaynak_macros = get_macros_in_slot(kaynak);
            for (int h_idx : bos) {
                SlotKaydi& hedef = slots[static_cast<std::size_t>(h_idx)];
                if (hedef.gun_idx >= kaynak.gun_idx) continue;
                SlotKaydi gecici_hedef = bos_slot(hedef.gun_idx, hedef.slot_key);
                // Kullanımı 0 olan oturumda öğrencisi sayılmayan sınıfların grupları
                // durabilir; deneme kopyası onlarla başlar ki aynı sınıfa aynı
                // oturumda ikinci sınav (ya da aynı kökten ikinci ders) eklenmesin.
                if (!hedef.ic->events.empty()) icine_koy(gecici_hedef, hedef.ic->events);
                bool hepsi = true;
                for (const Makro& m : kaynak_macros) {
                    if (is_valid_move(gecici_hedef, ozet(m))) icine_koy(gecici_hedef, m);
                    else { hepsi = false; break; }
                }
                if (!hepsi) continue;
                auto& hev = hedef.ic->events;
                // The real move appends the events and recomputes both sessions; the scratch copy
                // served only for testing.
                hev.insert(hev.end(), kaynak.ic->events.begin(), kaynak.ic->events.end());
                kaynak.ic->events.clear();
                update_slot(hedef);
                update_slot(kaynak);
                refresh_z3();
                tasindi = true;
                break;
            }
            if (tasindi) break;
        }
        if (!tasindi) return;
    }
}

void TakvimDenemesi::gunleri_yaz() {
    // Copies groups into each day's first or second list by session key; opened days that end up
    // with no exams stay in the result with empty lists.
    for (const auto& s : slots) {
        if (s.ic->events.empty()) continue;
        SinavGunu& gun = gecerli_gunler[static_cast<std::size_t>(s.gun_idx)];
        auto& liste = s.slot_key == 0 ? gun.slot1 : gun.slot2;
        for (int g : s.ic->events) liste.push_back(c.gruplar[g]);
    }
}

void TakvimDenemesi::oturum_sirala() {
    if (!c.is_gunde_2) return;
    // Puts the session with the higher average difficulty first, comparing t2/n2 > t1/n1 as t2·n1
    // > t1·n2. Example: slot1 {1, 1} and slot2 {3} give 3·2 = 6 > 2·1 = 2, so they swap. A lone
    // second session moves to the first.
    for (auto& gun : gecerli_gunler) {
        if (!gun.slot1.empty() && !gun.slot2.empty()) {
            long long t1 = 0, t2 = 0;
            for (const auto& g : gun.slot1) t1 += g.zorluk;
            for (const auto& g : gun.slot2) t2 += g.zorluk;
            const long long n1 = static_cast<long long>(gun.slot1.size());
            const long long n2 = static_cast<long long>(gun.slot2.size());
            if (t2 * n1 > t1 * n2) std::swap(gun.slot1, gun.slot2);   // avg2 > avg1
        } else if (!gun.slot2.empty() && gun.slot1.empty()) {
            std::swap(gun.slot1, gun.slot2);
        }
    }
}

int TakvimDenemesi::aktif_slot_sayisi() const {
    // The number of sessions with students is the trial's score; fewer is better.
    int n = 0;
    for (const auto& s : slots)
        if (s.ic->kullanim > 0) ++n;
    return n;
}

DenemeSonucu TakvimDenemesi::uret() {
    // Each step works on what the previous one left. Placement needs the macros, compaction and
    // balancing act on placed sessions, and the calendar sort fixes positions before the swaps and
    // kisalt. The days are written out before their session order is settled. gecerli_gunler is
    // moved out, so a trial object yields one result.
    gruplari_kur();
    yerlestir();
    sikistir();
    agresif_sikistir();
    dengele();
    takvim_sirasina_diz();
    rastgele_takas();
    kisalt();
    gunleri_yaz();
    oturum_sirala();

    DenemeSonucu sonuc;
    sonuc.aktif_slot_sayisi = aktif_slot_sayisi();
    sonuc.gecerli_gunler = std::move(gecerli_gunler);
    // Failed macros are returned as copies of their groups, so the report no longer needs the run.
    for (const Makro& m : failed) {
        std::vector<SinavGrubu> grs;
        for (int g : m) grs.push_back(c.gruplar[g]);
        sonuc.failed.push_back(std::move(grs));
    }
    return sonuc;
}

// ---------------------------------------------------------------------------
// En iyi deneme
// ---------------------------------------------------------------------------

AramaSonucu en_iyi_takvimi_ara(int teorik_min_slot, const std::function<DenemeSonucu(int)>& bir_takvim_uret,
                               int max_deneme) {
    // Runs trials in turn and keeps the successful one with the fewest active sessions; on a tie
    // the earlier trial stays. The search stops early once a trial reaches teorik_min_slot, which
    // no calendar can go below.
    AramaSonucu r;
    long long best_slot_sayisi = LLONG_MAX;   // başlangıçta sonsuz
    for (int deneme_idx = 0; deneme_idx < max_deneme; ++deneme_idx) {
        r.calisan_deneme = deneme_idx + 1;
        DenemeSonucu s = bir_takvim_uret(deneme_idx);
        if (!s.failed.empty()) {
            // Each failing trial overwrites the failure details until a success is found, so with
            // no success they describe the last trial.
            if (!r.best_gunler) r.best_failed = std::move(s.failed);
            continue;   // başarısız deneme hiçbir zaman en iyi sayılmaz
        }
        if (s.aktif_slot_sayisi < best_slot_sayisi) {   // eşit sayı öncekini korur
            best_slot_sayisi = s.aktif_slot_sayisi;
            r.best_slot_sayisi = s.aktif_slot_sayisi;
            r.best_gunler = std::move(s.gecerli_gunler);
            r.best_deneme_idx = deneme_idx;
        }
        if (best_slot_sayisi <= teorik_min_slot) break;
    }
    return r;
}

AramaSonucu planla(const PlanlayiciCalismasi& calisma, RastgeleUretec& uretec) {
    // Each trial gets a fresh TakvimDenemesi over the same shared run data, while all trials draw
    // in turn from one generator.
    return en_iyi_takvimi_ara(calisma.teorik_min_slot, [&](int deneme_idx) {
        TakvimDenemesi deneme(calisma, deneme_idx, uretec);
        return deneme.uret();
    });
}

}  // namespace oturum_planlayici

// ---------------------------------------------------------------------------
// Giriş noktası
// ---------------------------------------------------------------------------

std::vector<SinavGunu> oturum_planlayici_calistir(const std::vector<SepetKalemi>& sepet_kopya, int toplam_kapasite,
                                                  const std::map<std::string, int>& sinif_mevcutlari,
                                                  std::chrono::year_month_day baslangic, bool is_gunde_2,
                                                  int ayni_seviye_mi, bool is_zorla,
                                                  oturum_planlayici::RastgeleUretec& uretec) {
    using namespace oturum_planlayici;
    // The run data is built once; its invalid_argument for a bad date or difficulty reaches the
    // caller before any trial.
    const PlanlayiciCalismasi calisma(sepet_kopya, toplam_kapasite, sinif_mevcutlari, baslangic, is_gunde_2,
                                      ayni_seviye_mi, is_zorla);
    AramaSonucu sonuc = planla(calisma, uretec);
    if (sonuc.best_gunler) return std::move(*sonuc.best_gunler);
    // With no successful trial, the kept failures become the user report.
    throw TakvimeSigmadiHatasi(basarisizlik_raporu(sonuc.best_failed));
}

std::vector<SinavGunu> oturum_planlayici_calistir(const std::vector<SepetKalemi>& sepet_kopya, int toplam_kapasite,
                                                  const std::map<std::string, int>& sinif_mevcutlari,
                                                  std::chrono::year_month_day baslangic, bool is_gunde_2,
                                                  int ayni_seviye_mi, bool is_zorla) {
    auto uretec = oturum_planlayici::TohumluUretec::rastgele_tohumla();
    return oturum_planlayici_calistir(sepet_kopya, toplam_kapasite, sinif_mevcutlari, baslangic, is_gunde_2,
                                      ayni_seviye_mi, is_zorla, uretec);
}
