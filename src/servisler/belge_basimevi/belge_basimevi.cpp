/*
 * Supplies the shared pieces of the PDF documents. It picks a font pair: the bundled Arimo TTFs
 * first, then the platform's Arial/Liberation files under the ArialTR names, and otherwise
 * built-in Helvetica. Only for Helvetica does the returned tr_temizle closure turn Turkish letters
 * into ASCII. Header values come from settings, the newest exam program and the record name, with
 * a weekday appended to the date. Finished PDFs open through a replaceable opener held under a
 * mutex, falling back to explorer, open or xdg-open.
 */
#include "servisler/belge_basimevi/belge_basimevi.h"

#include "platform/kaynak_yolu/kaynak_yolu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <array>
#include <memory>
#include <mutex>
#include <regex>

namespace {

// Twelve pairs mapping each Turkish-specific letter (multi-byte in UTF-8) to its ASCII lookalike;
// applied only when the font is exactly "Helvetica".
const std::array<std::pair<std::string_view, std::string_view>, 12> CEVIRI = {{
    {"İ", "I"}, {"ı", "i"}, {"Ş", "S"}, {"ş", "s"}, {"Ğ", "G"}, {"ğ", "g"},
    {"Ç", "C"}, {"ç", "c"}, {"Ö", "O"}, {"ö", "o"}, {"Ü", "U"}, {"ü", "u"},
}};

// Replaces every occurrence from left to right. An empty `ne` would match at every index and, with
// an empty `yerine`, never advance, hence the early return.
void hepsini_degistir(std::string& s, std::string_view ne, std::string_view yerine) {
    if (ne.empty()) return;
    std::size_t i = 0;
    while ((i = s.find(ne, i)) != std::string::npos) {
        s.replace(i, ne.size(), yerine);
        // Skipping past the inserted text keeps it from being rescanned, so a `yerine` that
        // contains `ne` cannot loop forever.
        i += yerine.size();
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Fontlar
// ---------------------------------------------------------------------------

std::string tr_temizle(std::string_view metin, std::string_view font_name) {
    std::string s(metin);
    // Arimo and ArialTR text passes through unchanged; only the regular Helvetica name triggers
    // transliteration.
    if (font_name != "Helvetica") return s;
    for (const auto& [ne, yerine] : CEVIRI) hepsini_degistir(s, ne, yerine);
    return s;
}

std::string tr_temizle(long long sayi, std::string_view font_name) { return tr_temizle(std::to_string(sayi), font_name); }

// These strings are the keys of FontOrtami::sistem_fontlari and are compared in
// varsayilan_pdf_acici, so all three places must use the same spelling.
std::string isletim_sistemi_adi() {
#if defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "Darwin";
#elif defined(__linux__)
    return "Linux";
#else
    return "Bilinmiyor";
#endif
}

std::string kaynak_yol(const std::string& goreceli_yol) {
    return kaynak_yolunu_bul(QString::fromStdString(goreceli_yol)).toStdString();
}

FontOrtami FontOrtami::varsayilan() {
    FontOrtami o;
    o.sistem_adi = isletim_sistemi_adi();
    // Held as a callable so another FontOrtami can supply its own path resolver while varsayilan
    // keeps the real lookup.
    o.kaynak_yol = [](const std::string& g) { return ::kaynak_yol(g); };
    o.sistem_fontlari = {
        {"Windows", {"C:\\Windows\\Fonts\\arial.ttf", "C:\\Windows\\Fonts\\arialbd.ttf"}},
        {"Darwin", {"/Library/Fonts/Arial.ttf", "/Library/Fonts/Arial Bold.ttf"}},
        {"Linux",
         {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
          "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"}},
    };
    return o;
}

PdfFontlari get_pdf_fonts() { return get_pdf_fonts(FontOrtami::varsayilan()); }

void arial_yerine_kaydet(const std::pair<std::string, std::string>& sistem_dosyalari, bool aile) {
    // Both files must be regular files. The first missing one throws PdfDuzenHatasi, which
    // get_pdf_fonts' catch-all turns into the Helvetica fallback.
    for (const std::string& d : {sistem_dosyalari.first, sistem_dosyalari.second})
        if (!QFileInfo(QString::fromStdString(d)).isFile()) throw pdf::PdfDuzenHatasi("Font dosyası bulunamadı: " + d);
    pdf::takma_ad_kaydet("ArialTR", "Helvetica");
    pdf::takma_ad_kaydet("ArialTR-Bold", "Helvetica-Bold");
    // With `aile` set, the regular and bold names are tied into one family so bold markup in
    // paragraphs resolves to ArialTR-Bold.
    if (aile) pdf::aile_kaydet("ArialTR", "ArialTR", "ArialTR-Bold", "ArialTR", "ArialTR-Bold");
}

PdfFontlari get_pdf_fonts(const FontOrtami& ortam) {
    std::string font_name = "Helvetica", font_bold = "Helvetica-Bold";
    // Font names change only after every registration in a branch succeeds. If ArimoTR registers
    // but the bold file throws, the pair stays Helvetica and Helvetica-Bold.
    try {
        const std::string normal = ortam.kaynak_yol((QDir("assets").filePath("Arimo-Regular.ttf")).toStdString());
        const std::string kalin = ortam.kaynak_yol((QDir("assets").filePath("Arimo-Bold.ttf")).toStdString());
        if (QFileInfo(QString::fromStdString(normal)).exists() && QFileInfo(QString::fromStdString(kalin)).exists()) {
            pdf::ttf_kaydet("ArimoTR", normal);
            pdf::ttf_kaydet("ArimoTR-Bold", kalin);
            pdf::aile_kaydet("ArimoTR", "ArimoTR", "ArimoTR-Bold", "ArimoTR", "ArimoTR-Bold");
            font_name = "ArimoTR";
            font_bold = "ArimoTR-Bold";
        } else {
            // An unknown platform name (for example "Bilinmiyor") has no entry, so Helvetica
            // remains without an error.
            auto it = ortam.sistem_fontlari.find(ortam.sistem_adi);
            if (it != ortam.sistem_fontlari.end()) {
                arial_yerine_kaydet(it->second, true);
                font_name = "ArialTR";
                font_bold = "ArialTR-Bold";
            }
        }
    } catch (...) {
        // Helvetica çifti kalır.
    }
    PdfFontlari f;
    f.font_name = font_name;
    f.font_bold = font_bold;
    // Captures the chosen regular name by value, so the closure stays valid after return and
    // transliterates only for the Helvetica pair.
    f.tr_temizle = [font_name](std::string_view metin) { return tr_temizle(metin, font_name); };
    return f;
}

// ---------------------------------------------------------------------------
// Okul başlığı
// ---------------------------------------------------------------------------

std::chrono::year_month_day yerel_bugun() {
    const QDate d = QDate::currentDate();
    return std::chrono::year_month_day{std::chrono::year{d.year()}, std::chrono::month{unsigned(d.month())},
                                       std::chrono::day{unsigned(d.day())}};
}

std::string egitim_yili_tahmini(const TarihSaati& saat) {
    const auto bugun = saat();
    const int y = int(bugun.year());
    // The school year is taken to start in August. Month 9 of year Y gives "Y-(Y+1)", while month
    // 3 of year Y gives "(Y-1)-Y".
    if (unsigned(bugun.month()) >= 8) return std::to_string(y) + "-" + std::to_string(y + 1);
    return std::to_string(y - 1) + "-" + std::to_string(y);
}

std::string takvim_ust_hesapla(const std::string& takvim_adi) {
    // Uppercasing comes first so the uppercase suffixes match. The longer " SINAV TAKVİMİ" is
    // removed before " TAKVİMİ", and matches are removed wherever they occur. The default "1.
    // YAZILI SINAVI" becomes "1. YAZILI".
    std::string s = tr_upper(takvim_adi);
    hepsini_degistir(s, " SINAV TAKVİMİ", "");
    hepsini_degistir(s, " SINAVI", "");
    hepsini_degistir(s, " TAKVİMİ", "");
    return s;
}

std::pair<std::string, std::string> tarih_ve_saat(const std::string& kayit_adi) {
    const std::string AYRAC = " - ";
    // A name shaped "d.m.yyyy - A - B" yields the date with its weekday and "B". Middle parts are
    // dropped, and a name without " - " is treated entirely as the date with an empty time.
    const auto ilk = kayit_adi.find(AYRAC);
    if (ilk == std::string::npos) return {tarih_gun_ekle(kayit_adi), ""};
    const auto son = kayit_adi.rfind(AYRAC);
    return {tarih_gun_ekle(kayit_adi.substr(0, ilk)), kayit_adi.substr(son + AYRAC.size())};
}

BaslikDegerleri baslik_degerlerini_hesapla(const std::string& kayit_adi, const TarihSaati& saat) {
    BaslikDegerleri b;
    // Every field has a fallback, so a missing setting or database row never leaves the header
    // blank except the date and time, which come from `kayit_adi`.
    b.okul_adi = ayar_getir("okul_adi", "OKUL ADI BELİRTİLMEDİ");
    b.egitim_yili_yil = ayar_getir("egitim_yili_yil", "");
    if (b.egitim_yili_yil.empty()) b.egitim_yili_yil = egitim_yili_tahmini(saat);
    b.takvim_adi = get_takvim_adi();
    if (b.takvim_adi.empty()) b.takvim_adi = "1. YAZILI SINAVI";
    b.takvim_ust = takvim_ust_hesapla(b.takvim_adi);
    std::tie(b.tarih_kisa, b.saat_kismi) = tarih_ve_saat(kayit_adi);
    return b;
}

std::string header_text(const BaslikDegerleri& b, const PdfFontlari& f) {
    // Transliteration happens before pdf::kacis so escaping sees the final text that goes between
    // the <b> tags.
    const std::string satir1 = f.tr_temizle(tr_upper(b.okul_adi));
    const std::string satir2 = f.tr_temizle(b.egitim_yili_yil + " EĞİTİM ÖĞRETİM YILI " + b.takvim_ust);
    return "<b>" + pdf::kacis(satir1) + "</b><br/><b>" + pdf::kacis(satir2) + "</b>";
}

pdf::ParagrafStili h1_stili(const PdfFontlari& f) {
    pdf::ParagrafStili s;
    s.ad = "H1";
    s.font = f.font_bold;
    s.boyut = 10;
    s.satir_araligi = 15;
    s.hizalama = pdf::Hizalama::ORTA;
    return s;
}

std::vector<pdf::AkisPtr> header_table(const BaslikDegerleri& b, const PdfFontlari& f, double genislik) {
    using pdf::Komut;
    // A one-cell table as wide as `genislik`; the commands below give that cell a grey fill, black
    // box, vertical centring and padding of 8 above and below.
    auto t = pdf::tablo({{pdf::paragraf(header_text(b, f), h1_stili(f))}}, {genislik});
    t->komut(Komut::arka_plan({0, 0}, {-1, -1}, pdf::renk("#EAEAEA")))
        .komut(Komut::kutu({0, 0}, {-1, -1}, 1, QColor(0, 0, 0)))
        .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
        .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, 8))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, 8));
    return {t, pdf::bosluk(4)};
}

// ---------------------------------------------------------------------------
// Veritabanı okuyucuları, tarih
// ---------------------------------------------------------------------------

std::string get_okul_muduru() {
    // Any database failure, no matching teacher or an empty row yields "". With several teachers
    // holding the title, the first returned row wins.
    try {
        vt::Baglanti b;
        const auto satirlar = b.sorgula("SELECT adi_soyadi FROM ogretmenler WHERE unvan = ?", {"Okul Müdürü"});
        if (!satirlar.empty() && !satirlar.front().empty()) return satirlar.front()[0].metin();
    } catch (...) {
    }
    return "";
}

std::string get_takvim_adi() {
    try {
        vt::Baglanti b;
        // The newest program is the one with the highest id. No programs or an error give "",
        // which baslik_degerlerini_hesapla replaces with its default.
        const auto ad = b.tek_deger("SELECT program_adi FROM sinav_programlari ORDER BY id DESC LIMIT 1");
        if (ad) return ad->metin();
    } catch (...) {
    }
    return "";
}

std::string tarih_gun_ekle(const std::string& tarih_str) {
    static const std::array<const char*, 7> GUNLER = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
    try {
        // Compiled once per process. Only d.m.yyyy after trimming matches; anything else returns
        // the input untouched.
        static const std::regex BICIM(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})$)");
        const std::string s = kirp(tarih_str);
        std::smatch m;
        if (!std::regex_match(s, m, BICIM)) return tarih_str;
        using namespace std::chrono;
        const year_month_day t{year{std::stoi(m[3])}, month{unsigned(std::stoi(m[2]))}, day{unsigned(std::stoi(m[1]))}};
        // Rejects impossible dates such as 31.2.yyyy, which the regex alone would accept.
        if (!t.ok()) return tarih_str;
        const weekday g{sys_days{t}};
        // iso_encoding runs from 1 for Monday to 7 for Sunday, so subtracting one indexes GUNLER.
        // The untrimmed input is kept in front of the weekday.
        return tarih_str + " " + GUNLER[g.iso_encoding() - 1];
    } catch (...) {
        return tarih_str;
    }
}

// ---------------------------------------------------------------------------
// Görüntüleyici
// ---------------------------------------------------------------------------

namespace {
// Function-local statics are built on first use; this mutex guards every read and write of the
// opener below.
std::mutex& acici_kilidi() {
    static std::mutex m;
    return m;
}
PdfAcici& acici() {
    static PdfAcici a;
    return a;
}
}  // namespace

// Swaps in the new opener and returns the previous one so a caller can restore it; an empty opener
// selects varsayilan_pdf_acici.
PdfAcici pdf_acici_kur(PdfAcici yeni) {
    std::lock_guard<std::mutex> k(acici_kilidi());
    PdfAcici eski = std::move(acici());
    acici() = std::move(yeni);
    return eski;
}

void varsayilan_pdf_acici(const std::string& dosya_yolu, masaustu::Basarisizlik gec_hata) {
    const QString yol = QString::fromStdString(dosya_yolu);
    const std::string sistem = isletim_sistemi_adi();
    if (sistem == "Windows") {
        // The Windows branch throws only when explorer cannot start, and `gec_hata` is not used
        // there.
        if (!QProcess::startDetached(QStringLiteral("explorer"), {QDir::toNativeSeparators(yol)}))
            throw std::runtime_error("explorer başlatılamadı");
        return;
    }
    // Görüntüleyici beklenmez (xdg-open onu kapanana kadar ön planda
    // çalıştırabilir); başlatılamazsa burada, kısa sürede hatayla biterse
    // sonradan `gec_hata` ile bildirilir.
    const QString program = sistem == "Darwin" ? QStringLiteral("open") : QStringLiteral("xdg-open");
    const masaustu::Baslatma s = masaustu::program_baslat(program, {yol}, std::move(gec_hata));
    // A failed start becomes a runtime_error carrying the launcher's reason text.
    if (!s) throw std::runtime_error(s.neden.toStdString());
}

void pdf_dosyasini_ac(const std::string& dosya_yolu, masaustu::Basarisizlik gec_hata) {
    PdfAcici a;
    {
        std::lock_guard<std::mutex> k(acici_kilidi());
        // Copies the opener under the lock and calls it outside, so a slow opener, or one that
        // calls pdf_acici_kur, does not hold or deadlock the mutex.
        a = acici();
    }
    // A custom opener receives only the path; `gec_hata` is passed on only to the default opener.
    if (a) a(dosya_yolu);
    else varsayilan_pdf_acici(dosya_yolu, std::move(gec_hata));
}

QString pdf_acilamadi_basligi() { return QStringLiteral("PDF Açılamadı"); }

// Dialog text for an open failure; it includes the saved path so the user can open the file by
// hand.
QString pdf_acilamadi_mesaji(const std::string& dosya_yolu) {
    return QStringLiteral("PDF dosyası kaydedildi, ancak otomatik olarak açılamadı (PDF görüntüleyici başlatılamadı).\n\n"
                          "Dosyanın yeri:\n") +
           QString::fromStdString(dosya_yolu) + QStringLiteral("\n\nDosyayı bu konumdan kendiniz açabilirsiniz.");
}
