/*
 * Fits one table cell's text, which may hold several lessons separated by "<br/>", into the summed
 * width of its columns. Each lesson is tried at full size first. An elective is then tried as "S.
 * root", and a name is tried at smaller sizes down to a floor set by the level count. Last comes
 * an abbreviation from get_ders_kisaltmasi, MEB_DERSLERI or initials, shrunk down to a forced
 * floor. The fit test imitates the writer's word wrapping with pdf::metin_genisligi and allows two
 * lines. Abbreviations are stored in kullanilan_kisaltmalar for the legend, and the caller sets
 * col_widths and font_size before each page.
 */
#include "servisler/cizelge_cikti/hucre_sigdirma.h"

#include "platform/pdf_duzen/pdf_duzen.h"
#include "veritabani/ders_katalogu/ders_katalogu.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>

namespace cizelge {

namespace {

// Same separator that hucre_metni puts between lessons.
const std::string BR = "<br/>";
// size() counts UTF-8 bytes, which matches the byte-based substr on the catalogue names below.
constexpr std::string_view SECMELI = "Seçmeli ";

// Decodes to code points so that counting and cutting work per character rather than per UTF-8
// byte.
std::u32string kod_noktalari(std::string_view s) {
    const QList<uint> u = QString::fromUtf8(s.data(), qsizetype(s.size())).toUcs4();
    return std::u32string(u.begin(), u.end());
}

std::string utf8(const std::u32string& s) {
    return QString::fromUcs4(s.data(), qsizetype(s.size())).toStdString();
}

// Splits on any Unicode space, including ones the writer does not break on.
bool bosluk_mu(char32_t c) { return QChar::isSpace(c); }

// PDF yazıcısının paragrafta satır kırdığı boşluklar. Bölünmez boşluk (ve
// öteki Unicode boşlukları) kelimeyi bölmez: sığma denemesi o kelimeyi
// yazıcının ölçtüğü gibi bütün ölçmelidir, yoksa "sığar" denen ad hücreden taşar.
bool satir_kirilir_mi(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

// Boşluk dizilerinden kelimelere böler (boş parça üretmez); `ayirici`
// verilmezse her Unicode boşluğu ayırır.
std::vector<std::u32string> kelimeler(std::string_view metin, bool (*ayirici)(char32_t) = bosluk_mu) {
    std::vector<std::u32string> sonuc;
    std::u32string kelime;
    for (char32_t c : kod_noktalari(metin)) {
        if (ayirici(c)) {
            if (!kelime.empty()) sonuc.push_back(std::move(kelime));
            kelime.clear();
        } else {
            kelime.push_back(c);
        }
    }
    if (!kelime.empty()) sonuc.push_back(std::move(kelime));
    return sonuc;
}

void hepsini_degistir(std::string& s, std::string_view ne, std::string_view yerine) {
    std::string sonuc;
    // Builds a new string, so the inserted text is never searched again.
    sonuc.reserve(s.size());
    std::size_t i = 0;
    while (true) {
        const std::size_t j = s.find(ne, i);
        if (j == std::string::npos) break;
        sonuc.append(s, i, j - i).append(yerine);
        i = j + ne.size();
    }
    sonuc.append(s, i, std::string::npos);
    s = std::move(sonuc);
}

// Adın baştan `n` kod noktası atılmış, kırpılmış kalanı.
std::string bastan_at(std::string_view s, std::size_t n) {
    // n counts characters: "Seçmeli " is 8 code points and "Seç." is 4, so "Seçmeli Fizik" leaves
    // "Fizik".
    const std::u32string u = kod_noktalari(s);
    return kirp(utf8(n >= u.size() ? std::u32string() : u.substr(n)));
}

// Boyut, noktadan sonra bir basamakla ("6.5"); sistemin yerel ayarından
// bağımsız (snprintf tr_TR'de "6,5" yazardı).
std::string boyut_yazisi(double boyut) {
    char b[32];
    // For example, 6.5 gives "6.5" and 8 gives "8.0"; a conversion failure gives an empty size
    // text.
    const auto [son, hata] = std::to_chars(b, b + sizeof b, boyut, std::chars_format::fixed, 1);
    return hata == std::errc() ? std::string(b, son) : std::string();
}

std::string temiz(std::string_view t) {
    std::string s(t);
    // Every form of i becomes plain "I" before uppercasing, so dotted and dotless spellings
    // compare equal.
    for (std::string_view ne : {"i", "İ", "ı"}) hepsini_degistir(s, ne, "I");
    s = sade_upper(s);
    // Folds the remaining Turkish capitals to ASCII and drops spaces, so "SECMELI" and "SEÇMELİ"
    // spellings match.
    for (auto [ne, yerine] : {std::pair<std::string_view, std::string_view>{"Ü", "U"}, {"Ö", "O"}, {"Ş", "S"}, {"Ç", "C"},
                              {"Ğ", "G"}})
        hepsini_degistir(s, ne, yerine);
    hepsini_degistir(s, " ", "");
    return s;
}

}  // namespace

// Keeps the first insertion order for the legend; a repeated short form overwrites its full name
// instead of adding a second entry.
void kisaltma_kaydet(KisaltmaListesi& liste, const std::string& kisa, const std::string& tam) {
    for (auto& [k, t] : liste) {
        if (k == kisa) {
            t = tam;
            return;
        }
    }
    liste.emplace_back(kisa, tam);
}

// Compares names after both pass through temiz, ignoring case, Turkish letters and spaces.
bool guvenli_kiyasla(std::string_view a, std::string_view b) { return temiz(a) == temiz(b); }

std::string kisaltma_kur(std::string_view orijinal_isim) {
    const auto parcalar = kelimeler(orijinal_isim);
    // With two or more words, each word made only of letters or digits contributes its uppercased
    // first character; words with punctuation are skipped.
    if (parcalar.size() >= 2) {
        std::string kisa;
        for (const auto& k : parcalar) {
            const bool harf_rakam = std::all_of(k.begin(), k.end(), [](char32_t c) { return QChar::isLetterOrNumber(c); });
            if (harf_rakam) kisa += sade_upper(utf8(k.substr(0, 1)));
        }
        // Hiçbir kelime baş harf vermezse ("Seç. Fizik-1") boş kısaltma
        // hücredeki sınavı yok ederdi: kısaltma kurulamaz, ad kendisi kalır
        // (lejanta girmez, taban boyutuna dek küçültülür).
        if (kisa.empty()) return std::string(orijinal_isim);
        return kisa;
    }
    // A single word keeps its first four characters plus ".": "Matematik" gives "Mate.", and a
    // shorter word such as "Din" gives "Din.".
    return utf8(kod_noktalari(orijinal_isim).substr(0, 4)) + ".";
}

bool HucreSigdirici::sigiyor_mu(const std::string& metin_test, double boyut, double max_w) const {
    std::string duz = metin_test;
    hepsini_degistir(duz, BR, " ");
    // Only plain space, tab and line breaks separate words here, as they do for the writer.
    const auto parcalar = kelimeler(duz, satir_kirilir_mi);
    if (parcalar.empty()) return true;
    int satirlar = 1;
    double current_w = 0;
    const double space_w = pdf::metin_genisligi(" ", font_name, boyut);
    for (const auto& k : parcalar) {
        const double word_w = pdf::metin_genisligi(utf8(k), font_name, boyut);
        // A single word wider than the cell can never fit, whatever the line count.
        if (word_w > max_w) return false;
        if (current_w == 0) {
            current_w = word_w;
        } else if (current_w + space_w + word_w <= max_w) {
            current_w += space_w + word_w;
        } else {
            ++satirlar;
            current_w = word_w;
        }
    }
    // A cell holds at most two wrapped lines.
    return satirlar <= 2;
}

std::string HucreSigdirici::kisalt_ders(const std::string& metin_br_li, int start_c, int end_c) {
    // Empty cells pass through unchanged and record nothing.
    if (metin_br_li == "-") return "-";

    double toplam = 0;
    // The column range is clamped to the known widths, and 8 points are held back. Two 40-point
    // columns give max_w = 72.
    for (int i = std::max(start_c, 0); i < end_c && i < int(col_widths.size()); ++i) toplam += col_widths[std::size_t(i)];
    const double max_w = toplam - 8;

    auto font_isareti = [&](const std::string& metin, double boyut) {
        return "<font name=\"" + font_name + "\" size=\"" + boyut_yazisi(boyut) + "\">" + pdf::kacis(metin) + "</font>";
    };
    auto sigar = [&](const std::string& m, double s) { return sigiyor_mu(m, s, max_w); };

    std::vector<std::string> kisaltilmis;
    std::size_t bas = 0;
    while (true) {
        const std::size_t br = metin_br_li.find(BR, bas);
        // Takes the text up to the next "<br/>", or to the end for the last lesson.
        const std::string parca = metin_br_li.substr(bas, br == std::string::npos ? std::string::npos : br - bas);

        const std::string orijinal_isim = kirp(parca);
        const std::string text_to_draw = tr_temizle(orijinal_isim);
        const std::string upper_isim = sade_upper(orijinal_isim);

        // With up to two levels no shrinking is tried. Three levels allow both floors of max(size
        // − 1.5, 6), so 8 gives 6.5. Four or more allow trials down to max(size − 4.5, 3.8) and a
        // forced floor of 3.0.
        double min_deneme_font = font_size, zorla_min_font = font_size;
        if (seviye_sayisi == 3) {
            min_deneme_font = zorla_min_font = std::max(font_size - 1.5, 6.0);
        } else if (seviye_sayisi >= 4) {
            min_deneme_font = std::max(font_size - 4.5, 3.8);
            zorla_min_font = 3.0;
        }

        bool is_secmeli = false;
        std::string aranan_kok, s_li_text_to_draw;
        // Both the Turkish and the ASCII spellings of the elective prefix are accepted; the root
        // is the name after the prefix.
        if (upper_isim.starts_with("SEÇMELİ ") || upper_isim.starts_with("SECMELI ")) {
            is_secmeli = true;
            aranan_kok = bastan_at(orijinal_isim, 8);
        } else if (upper_isim.starts_with("SEÇ.") || upper_isim.starts_with("SEC.")) {
            is_secmeli = true;
            aranan_kok = bastan_at(orijinal_isim, 4);
        }
        // "Seçmeli Fizik" is tried as "S. Fizik".
        if (is_secmeli) s_li_text_to_draw = tr_temizle("S. " + aranan_kok);

        // En büyük sığan boyut (font_size'dan 0,5 adımla tabana dek).
        auto sigan_boyut = [&](const std::string& m, double taban) -> std::optional<double> {
            // Steps down by 0.5, so font 8 with floor 6.5 tries 8, 7.5, 7 and 6.5; no fitting size
            // gives nullopt.
            for (double boyut = font_size; boyut >= taban; boyut -= 0.5)
                if (sigar(m, boyut)) return boyut;
            return std::nullopt;
        };

        auto tam_kisaltma = [&]() {
            std::string kisa = get_ders_kisaltmasi(orijinal_isim);
            // An unchanged result means no abbreviation was found, so the catalogue is searched
            // next with the loose comparison.
            if (kisa == orijinal_isim) {
                for (const auto& [db_ad, bilgi] : MEB_DERSLERI) {
                    if (guvenli_kiyasla(db_ad, orijinal_isim)) {
                        kisa = bilgi.kisa_ad;
                        break;
                    }
                }
            }
            // Elective names are also matched against catalogue entries starting with "Seçmeli ",
            // comparing only the part after the prefix with the root.
            if (kisa == orijinal_isim && is_secmeli) {
                for (const auto& [db_ad, bilgi] : MEB_DERSLERI) {
                    if (db_ad.starts_with("Seçmeli ") && guvenli_kiyasla(std::string_view(db_ad).substr(SECMELI.size()), aranan_kok)) {
                        kisa = bilgi.kisa_ad;
                        break;
                    }
                }
            }
            // Initials are built only when no catalogue entry matched. Only an abbreviation that
            // differs from the name is recorded for the legend.
            if (kisa == orijinal_isim) kisa = kisaltma_kur(orijinal_isim);
            if (kisa != orijinal_isim) kisaltma_kaydet(kullanilan_kisaltmalar, kisa, orijinal_isim);
            const std::string tam_kisa_temiz = tr_temizle(kisa);
            // If nothing fits even at the forced floor, the abbreviation is still drawn at that
            // floor size.
            const double zorunlu_font = sigan_boyut(tam_kisa_temiz, zorla_min_font).value_or(zorla_min_font);
            // Only a reduced size gets a font tag; at full size the text is just escaped.
            if (zorunlu_font < font_size) return font_isareti(tam_kisa_temiz, zorunlu_font);
            return pdf::kacis(tam_kisa_temiz);
        };

        // Attempts run in this order: full name at full size, the "S." form for electives, a
        // smaller size down to min_deneme_font, then the abbreviation.
        if (sigar(text_to_draw, font_size)) {
            kisaltilmis.push_back(pdf::kacis(text_to_draw));
        } else if (is_secmeli) {
            if (sigar(s_li_text_to_draw, font_size)) {
                // "S." enters the legend only when the shortened elective form is actually used.
                kisaltma_kaydet(kullanilan_kisaltmalar, "S.", "Seçmeli");
                kisaltilmis.push_back(pdf::kacis(s_li_text_to_draw));
            } else if (auto b = sigan_boyut(s_li_text_to_draw, min_deneme_font)) {
                kisaltma_kaydet(kullanilan_kisaltmalar, "S.", "Seçmeli");
                kisaltilmis.push_back(font_isareti(s_li_text_to_draw, *b));
            } else {
                kisaltilmis.push_back(tam_kisaltma());
            }
        } else if (auto b = sigan_boyut(text_to_draw, min_deneme_font)) {
            kisaltilmis.push_back(font_isareti(text_to_draw, *b));
        } else {
            kisaltilmis.push_back(tam_kisaltma());
        }

        // Stops after the last lesson; otherwise the search continues after this "<br/>".
        if (br == std::string::npos) break;
        bas = br + BR.size();
    }

    std::string sonuc;
    // Rejoins the fitted lessons with the same separator, keeping their order.
    for (std::size_t i = 0; i < kisaltilmis.size(); ++i) {
        if (i) sonuc += BR;
        sonuc += kisaltilmis[i];
    }
    return sonuc;
}

}  // namespace cizelge
