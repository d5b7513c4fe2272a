/*
 * Holds the small pieces both document builders share: UTF-8 aware truncation, sort keys for class
 * names and seat codes, a paragraph style factory, the date and time row, the principal's
 * signature text and the final write step. yaz is the last call of each builder: a write error
 * caused by the file being held open elsewhere becomes its own result, and every other error
 * reaches the caller. The file name rule and the two shrink tables are the helpers declared in
 * belge_ureticileri.h.
 */
#include "servisler/belge_basimevi/uretici_ortak.h"
#include "servisler/belge_basimevi/belge_ureticileri.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace uretici {

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "Şu" is three
// bytes but two characters.
std::size_t karakter_sayisi(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Walks to the lead byte of character number kalan + 1 and cuts there, so a multi-byte letter is
// never split. For example, a 41-character subject with limits 40/38 becomes its first 38
// characters plus "..".
std::string kisalt(const std::string& s, std::size_t sinir, std::size_t kalan) {
    if (karakter_sayisi(s) <= sinir) return s;
    std::size_t i = 0, n = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == kalan) break;
            ++n;
        }
        ++i;
    }
    return s.substr(0, i) + "..";
}

// Always throws a runtime_error, which reaches the builder's caller and stops the whole document.
void bicimsiz_koltuk(const std::string& salon, const std::string& kod) {
    throw std::runtime_error("Dağıtım kaydı okunamadı: '" + salon + "' salonunun " + kod +
                             " koltuğundaki öğrenci kaydı beklenen biçimde değil.");
}

std::vector<std::string> sirali_adlar(std::vector<std::string> adlar) {
    std::stable_sort(adlar.begin(), adlar.end(), [](const std::string& a, const std::string& b) {
        return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b);
    });
    return adlar;
}

// Only the first byte is taken as the prefix. The rest must be 1 to 18 digits, which always fits
// in long long; otherwise the number is 0. So "B2" gives {B, 2} and sorts before "B12" {B, 12},
// unlike plain text order.
std::pair<std::string, long long> koltuk_anahtari(const std::string& kod) {
    if (kod.empty()) return {"", 0};
    const std::string bas = kod.substr(0, 1), kalan = kod.substr(1);
    long long sayi = 0;
    if (!kalan.empty() && kalan.size() <= 18 && std::all_of(kalan.begin(), kalan.end(), [](char c) { return c >= '0' && c <= '9'; }))
        sayi = std::stoll(kalan);
    return {bas, sayi};
}

pdf::ParagrafStili stil(const char* ad, const std::string& font, double boyut, pdf::Hizalama h, double aralik) {
    pdf::ParagrafStili s;
    s.ad = ad;
    s.font = font;
    s.boyut = boyut;
    s.hizalama = h;
    s.satir_araligi = aralik;
    return s;
}

pdf::AkisPtr tarih_satiri(const std::string& sol, const std::string& sag, const PdfFontlari& f, double g) {
    using pdf::Komut;
    auto t = pdf::tablo({{pdf::paragraf(pdf::kacis(sol), stil("InfoLeft", f.font_bold, 9, pdf::Hizalama::SOL)),
                          pdf::paragraf(pdf::kacis(sag), stil("InfoRight", f.font_bold, 9, pdf::Hizalama::SAG))}},
                        {g, g});
    t->komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ALT))
        .komut(Komut::sol_dolgu({0, 0}, {-1, -1}, 0))
        .komut(Komut::sag_dolgu({0, 0}, {-1, -1}, 0))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, 1));
    return t;
}

// Reads the principal's name from the database on every call, so each page that has a signature
// block triggers a read.
std::string mudur_metni(const PdfFontlari& f) {
    const std::string mudur_adi = get_okul_muduru();
    const std::string unvan = "<b>" + pdf::kacis(f.tr_temizle("Okul Müdürü")) + "</b>";
    if (mudur_adi.empty()) return unvan;
    return pdf::kacis(f.tr_temizle(mudur_adi)) + "<br/>" + unvan;
}

// Shows only the file name, not the folder. It leaves pdf_yolu empty, so the caller opens nothing.
BelgeSonucu dosya_acik_sonucu(const std::string& dosya_adi) {
    const QString dosya_ismi = QFileInfo(QString::fromStdString(dosya_adi)).fileName();
    return {QStringLiteral("Hata: PDF Dosyası Açık!"),
            QStringLiteral("'") + dosya_ismi +
                QStringLiteral("' isimli dosya şu anda başka bir programda (Tarayıcı, Adobe Reader vb.) açık "
                               "olduğu için üzerine yazılamıyor.\n\nLütfen açık olan PDF dosyasını kapatıp tekrar "
                               "deneyin."),
            6000,
            {}};
}

BelgeSonucu yaz(pdf::Belge& doc, const std::vector<pdf::AkisPtr>& elements, const std::string& dosya_adi,
                const QString& ilk_satir) {
    // Only PdfYazmaHatasi is caught here; any other exception from olustur passes through
    // untouched.
    try {
        doc.olustur(elements);
    } catch (const pdf::PdfYazmaHatasi& h) {
        // Dosya başka programda açık: modülün kendi sonucu. Yazma izni yok,
        // disk dolu ve öteki yazma hataları kendi metinleriyle (hatanın what()'ı:
        // dosya kaydedilmedi, neden, ne yapılmalı) çağırana gider.
        if (!h.dosya_kullanimda()) throw;
        return dosya_acik_sonucu(dosya_adi);
    }
    return {QStringLiteral("Başarılı"), ilk_satir + QStringLiteral("\n\nDosya: ") + QString::fromStdString(dosya_adi), 5000,
            dosya_adi};
}

}  // namespace uretici

// Replaces byte by byte. For example, "12.01.2026 - 10:00" with ek "_X.pdf" gives
// "12.01.2026_-_10:00_X.pdf".
std::string belge_dosya_adi(const std::string& kayit_adi, const std::string& ek) {
    std::string s = kayit_adi;
    for (char& c : s)
        if (c == ' ' || c == '/' || c == '\\') c = '_';
    return s + ek;
}

SinifListesiOlculeri sinif_listesi_olculeri(int num_ogr) {
    SinifListesiOlculeri o;
    // Up to 36 students the defaults stand. For example, 50 students give diff 14: 5.4 pt text,
    // padding 0 (2 - 2.8 is clamped) and a 17 pt signature gap. The 5 pt font floor is first
    // reached at 53 students.
    if (num_ogr > 36) {
        const int diff = num_ogr - 36;
        o.fs_tbl = std::max(5.0, 7.5 - 0.15 * diff);
        o.pad_tbl = std::max(0.0, 2.0 - 0.2 * diff);
        o.sp_imza_sinif = std::max(10, 45 - 2 * diff);
    }
    return o;
}

YoklamaOlculeri yoklama_olculeri(int num_rows) {
    YoklamaOlculeri o;
    // The row count includes summary rows. For example, 48 rows give diff 8: main text 6.3 pt,
    // summary 6.8 pt, both paddings 0, a gap of 1 and a signature gap of trunc(25 - 12) = 13.
    if (num_rows > 40) {
        const int diff = num_rows - 40;
        o.fs_main = std::max(5.0, 7.5 - 0.15 * diff);
        o.pad_main = std::max(0.0, 1.0 - 0.15 * diff);
        o.fs_ozet = std::max(5.5, 8.0 - 0.15 * diff);
        o.pad_ozet = std::max(0.0, 1.0 - 0.15 * diff);
        o.sp_ara = std::max(1, 4 - diff);
        o.sp_imza = std::max(5, static_cast<int>(std::trunc(25 - 1.5 * diff)));
    }
    return o;
}
