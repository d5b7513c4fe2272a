// Kâğıt işinin kuralları: dosya adı, sıralar, ölçüler, kutu metinleri, fontlar.
#include "servisler/kagit_matbaasi/ic.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"

#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace kagit {

namespace {

// True only for 1 to 18 ASCII digits; the 18-digit cap keeps every std::stoll below from
// overflowing, since 999999999999999999 is below the long long maximum of about 9.22e18.
bool yalniz_rakam(const std::string& s) {
    return !s.empty() && s.size() <= 18 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string sayi_yaz(double d) {
    // Python'un float yazılışına yakın: en kısa gidiş-dönüş biçimi. to_chars /
    // from_chars "%.*g" / strtod ile aynıdır ama sistemin yerel ayarına bakmaz
    // (tr_TR'de ondalık ayırıcı virgüldür; kutu metni JSON olarak saklanır).
    char tampon[64];
    // Kept outside the loop so the text of the last attempt is what gets used.
    size_t uzunluk = 0;
    for (int basamak = 1; basamak <= 17; ++basamak) {
        const auto r = std::to_chars(tampon, tampon + sizeof tampon, d, std::chars_format::general, basamak);
        uzunluk = static_cast<size_t>(r.ptr - tampon);
        double geri = 0;
        std::from_chars(tampon, tampon + uzunluk, geri);
        if (geri == d) break;
    }
    std::string s(tampon, uzunluk);
    // Integer-looking output gets ".0" so the value still reads as a float: 1.0 prints as "1" and
    // becomes "1.0", while "1e+20" already has an exponent and is left alone.
    if (s.find_first_of(".e") == std::string::npos && s.find("inf") == std::string::npos && s.find("nan") == std::string::npos)
        s += ".0";
    return s;
}

// O_APPEND with O_CREAT never touches existing bytes and creates an empty file if none exists; a
// failed open with errno 0 still reports EIO, so failure can never look like success (0).
int varsayilan_yoklayici(const std::string& yol) {
    const int fd = ::open(yol.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return errno ? errno : EIO;
    // Başka bir programın kilidi altındaki dosya kullanımdadır.
    const bool kilitli = pdf::baska_program_kilitlemis(fd);
    ::close(fd);
    return kilitli ? EWOULDBLOCK : 0;
}

// Guards the replaceable probe below, which is a single function-local static shared by every
// caller.
std::mutex yoklayici_kilidi;
DosyaYoklayici& yoklayici() {
    static DosyaYoklayici y = varsayilan_yoklayici;
    return y;
}

}  // namespace

// An empty function restores the default; the previous probe is returned so a test can put it back
// afterwards.
DosyaYoklayici dosya_yoklayici_kur(DosyaYoklayici yeni) {
    std::lock_guard kilit(yoklayici_kilidi);
    DosyaYoklayici eski = yoklayici();
    yoklayici() = yeni ? std::move(yeni) : DosyaYoklayici(varsayilan_yoklayici);
    return eski;
}

// The probe is copied under the lock and called outside it, so a slow probe blocks no one, and a
// probe that itself calls dosya_yoklayici_kur does not deadlock on the non-recursive mutex.
int dosyayi_yokla(const std::string& yol) {
    DosyaYoklayici y;
    {
        std::lock_guard kilit(yoklayici_kilidi);
        y = yoklayici();
    }
    return y(yol);
}

// Blank or whitespace-only text and an empty object both mean no box. Any non-object JSON throws,
// and a missing key or a non-numeric value surfaces as the exception the header describes.
std::optional<SablonKutusu> kutu_oku(const std::string& json_metni) {
    if (kirp(json_metni).empty()) return std::nullopt;
    const KayitJson j = json_oku(json_metni);
    if (!j.is_object()) throw std::runtime_error("Şablon kutusu beklenen biçimde değil.");
    if (j.empty()) return std::nullopt;
    SablonKutusu k;
    k.x0 = j.at("x0").get<double>();
    k.y0 = j.at("y0").get<double>();
    k.x1 = j.at("x1").get<double>();
    k.y1 = j.at("y1").get<double>();
    return k;
}

// Writes the keys in a fixed order: {0.1, 0.2, 0.5, 1} gives {"x0": 0.1, "y0": 0.2, "x1": 0.5,
// "y1": 1.0}, which kutu_oku reads back unchanged.
std::string kutu_yaz(const SablonKutusu& k) {
    return "{\"x0\": " + sayi_yaz(k.x0) + ", \"y0\": " + sayi_yaz(k.y0) + ", \"x1\": " + sayi_yaz(k.x1) +
           ", \"y1\": " + sayi_yaz(k.y1) + "}";
}

// Works byte by byte: "10 Ocak - 1. Dönem" gives "10_Ocak_1_D_nem", because the space, hyphen and
// dot collapse into one "_" and both bytes of "ö" become a single "_".
std::string temiz_ad(const std::string& kayit_adi) {
    std::string s;
    for (unsigned char c : kayit_adi) {
        const bool uygun = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (uygun) s += char(c);
        else if (s.empty() || s.back() != '_') s += '_';
    }
    // Çok baytlı bir karakterin her baytı "_" olup teke iner; uçlar atılır.
    const auto bas = s.find_first_not_of('_');
    // A name with no ASCII letter or digit yields "", so the file name becomes
    // "Sinav_Kagitlari_.pdf".
    if (bas == std::string::npos) return "";
    const auto son = s.find_last_not_of('_');
    return s.substr(bas, son - bas + 1);
}

std::string kagit_dosya_adi(const std::string& kayit_adi) { return "Sinav_Kagitlari_" + temiz_ad(kayit_adi) + ".pdf"; }

std::string kagit_dosya_yolu(const std::string& kayit_adi) {
    return QDir(QString::fromStdString(ARSIV_KAGITLAR())).filePath(QString::fromStdString(kagit_dosya_adi(kayit_adi))).toStdString();
}

std::string sinav_anahtari(const std::string& sinif, const std::string& ders) {
    const auto tire = sinif.find('-');
    const std::string seviye = tire == std::string::npos ? sinif : sinif.substr(0, tire);
    return seviye + " " + ders;
}

// Splits on every "-" but reads only the first two parts: "10-B-2" sorts as (10, "B"), "Konferans"
// as (999, "Konferans"), and "-A" goes to 999 because its empty first part is not digits.
std::pair<long long, std::string> salon_sort_key(const std::string& salon) {
    std::vector<std::string> parcalar;
    std::size_t bas = 0;
    while (true) {
        const auto i = salon.find('-', bas);
        parcalar.push_back(salon.substr(bas, i == std::string::npos ? std::string::npos : i - bas));
        if (i == std::string::npos) break;
        bas = i + 1;
    }
    if (parcalar.size() >= 2 && yalniz_rakam(parcalar[0])) return {std::stoll(parcalar[0]), turkce_siralama(parcalar[1])};
    return {999, turkce_siralama(salon)};
}

// Takes the first byte as the letter: "A12" gives ("A", 12); "B" and "A1x" give a number of 0.
std::pair<std::string, long long> sira_sort(const std::string& kod) {
    if (kod.empty()) return {"", 0};
    const std::string kalan = kod.substr(1);
    return {kod.substr(0, 1), yalniz_rakam(kalan) ? std::stoll(kalan) : 0};
}

// With no "-", substr(0, npos) keeps the whole name: " 9 -A" trims to "9" and gives 9, and "HZ-A"
// gives 999.
long long seviye_sayisi(const std::string& sinif) {
    const std::string s = kirp(sinif.substr(0, sinif.find('-')));
    return yalniz_rakam(s) ? std::stoll(s) : 999;
}

// Every word except the last becomes its uppercased first character plus "."; the last word is
// kept whole and uppercased. Splitting on whitespace runs ignores extra spaces.
std::string gozetmen_kisaltma(const std::string& gozetmen_isim) {
    const QStringList parcalar = QString::fromStdString(gozetmen_isim).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parcalar.size() >= 2) {
        QStringList bas_harfler;
        for (int i = 0; i + 1 < parcalar.size(); ++i) {
            const QString& p = parcalar[i];
            // İlk karakter (vekil çiftleri bütün olarak).
            const int n = (p.size() >= 2 && p[0].isHighSurrogate()) ? 2 : 1;
            bas_harfler << p.left(n).toUpper() + QStringLiteral(".");
        }
        return (bas_harfler.join(QLatin1Char(' ')) + QLatin1Char(' ') + parcalar.last().toUpper()).toStdString();
    }
    // A single word, or a name that is blank, is only uppercased.
    return QString::fromStdString(gozetmen_isim).toUpper().toStdString();
}

bool gozetmen_satiri_var_mi(bool gozetmen_ekle_mi, const std::string& gozetmen_isim) {
    return gozetmen_ekle_mi && !gozetmen_isim.empty() && gozetmen_isim != GOREVLI_YOK;
}

std::string ogrenci_kutusu_metni(const std::string& ad, const std::string& sinif, const std::string& no, const PdfFontlari& f) {
    // Names and class pass through the font's character cleanup before escaping; the school number
    // is only escaped.
    return pdf::kacis(f.tr_temizle(ad)) + "<br/>Sınıfı: " + pdf::kacis(f.tr_temizle(sinif)) + "<br/>No: " + pdf::kacis(no);
}

std::vector<std::string> sinav_kutusu_satirlari(const std::string& kayit_adi, const std::string& salon, const std::string& kod,
                                                bool gozetmen_ekle_mi, const std::string& gozetmen_isim, const PdfFontlari& f) {
    // The date line keeps only the text before the first " - " of the record name; a name without
    // that separator is used whole.
    const auto ayrac = kayit_adi.find(" - ");
    const std::string tarih_saf = ayrac == std::string::npos ? kayit_adi : kayit_adi.substr(0, ayrac);
    std::vector<std::string> satirlar{"S. Tarihi: " + pdf::kacis(f.tr_temizle(tarih_saf)),
                                      "S. Salonu: " + pdf::kacis(f.tr_temizle(salon)) + " _ " + pdf::kacis(kod)};
    if (gozetmen_satiri_var_mi(gozetmen_ekle_mi, gozetmen_isim))
        satirlar.push_back("Göz. " + pdf::kacis(f.tr_temizle(gozetmen_kisaltma(gozetmen_isim))));
    // Spaces become "&nbsp;" only after escaping, so the entity's "&" is not escaped again; this
    // also keeps every line from wrapping inside the box.
    for (auto& s : satirlar) {
        std::string t;
        for (char c : s) {
            if (c == ' ') t += "&nbsp;";
            else t += c;
        }
        s = std::move(t);
    }
    return satirlar;
}

// Chooses bundled Arimo first, then the system pair named by sistem_adi, then Helvetica. Any
// exception during registration falls back to Helvetica, even if some faces were already
// registered.
PdfFontlari kagit_fontlari(const FontOrtami& ortam) {
    std::string font_name = "Helvetica", font_bold = "Helvetica-Bold";
    try {
        const std::string normal = ortam.kaynak_yol(QDir("assets").filePath("Arimo-Regular.ttf").toStdString());
        const std::string kalin = ortam.kaynak_yol(QDir("assets").filePath("Arimo-Bold.ttf").toStdString());
        if (QFileInfo(QString::fromStdString(normal)).exists() && QFileInfo(QString::fromStdString(kalin)).exists()) {
            pdf::ttf_kaydet("ArimoTR", normal);
            pdf::ttf_kaydet("ArimoTR-Bold", kalin);
            pdf::aile_kaydet("ArimoTR", "ArimoTR", "ArimoTR-Bold", "ArimoTR", "ArimoTR-Bold");
            font_name = "ArimoTR";
            font_bold = "ArimoTR-Bold";
        } else if (auto it = ortam.sistem_fontlari.find(ortam.sistem_adi); it != ortam.sistem_fontlari.end()) {
            // Sistem yüzleri iki ayrı ad: aile kurulmaz. Çizim programın yerleşik yüzleriyle.
            arial_yerine_kaydet(it->second, false);
            font_name = "ArialTR";
            font_bold = "ArialTR-Bold";
        }
    } catch (...) {
        font_name = "Helvetica";
        font_bold = "Helvetica-Bold";
    }
    PdfFontlari f;
    f.font_name = font_name;
    f.font_bold = font_bold;
    // The chosen family is captured by value, so text cleanup always matches the font the
    // PdfFontlari carries.
    f.tr_temizle = [font_name](std::string_view metin) { return ::tr_temizle(metin, font_name); };
    return f;
}

}  // namespace kagit
