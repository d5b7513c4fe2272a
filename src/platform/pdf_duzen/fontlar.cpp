// Yazı yüzü kayıtları, tasarım ölçüleriyle genişlik ve glif çizimi.
#include "platform/pdf_duzen/ic.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>

#include <array>
#include <cmath>
#include <map>
#include <shared_mutex>

namespace pdf {

namespace {

struct Kayitlar {
    std::shared_mutex kilit;
    std::map<std::string, std::shared_ptr<const Yuz>> yuzler;
    std::map<std::string, std::array<std::string, 4>> aileler;     // ad -> normal, kalın, italik, kalın italik
    std::map<std::string, std::pair<std::string, int>> uyelik;     // yüz -> (aile, 0..3)
    std::map<std::string, int> uygulama_fontlari;                  // dosya -> QFontDatabase kimliği
    // dosya -> (değişiklik zamanı ve boyu, tablolar)
    std::map<std::string, std::pair<std::pair<qint64, qint64>, std::shared_ptr<const Yuz::Tablolar>>> dosya_tablolari;
};

Kayitlar& kayitlar() {
    static Kayitlar k;
    return k;
}

constexpr int EM = 2048;   // ölçüm tabloları bu piksel boyutunda çıkarılır

QRawFont ham_olustur(const QFont& f, double boyut) {
    QRawFont r = QRawFont::fromFont(f);
    if (r.isValid()) r.setPixelSize(boyut);
    return r;
}

// Ham fontlar iş parçacığına bağlıdır: her iş parçacığı kendi önbelleğini tutar.
QRawFont ham_font(const Yuz& yuz, double boyut) {
    thread_local std::map<std::pair<std::string, long long>, QRawFont> onbellek;
    auto anahtar = std::make_pair(yuz.t->anahtar, std::llround(boyut * 10000));
    auto it = onbellek.find(anahtar);
    if (it != onbellek.end()) return it->second;
    QRawFont r = ham_olustur(yuz.t->qfont, boyut);
    onbellek.emplace(std::move(anahtar), r);
    return r;
}

std::shared_ptr<const Yuz::Tablolar> tablolari_kur(const std::string& ad, const QFont& f, const std::string& anahtar) {
    if (!QGuiApplication::instance())
        throw PdfDuzenHatasi("Yazı yüzü için QGuiApplication gerekli: " + ad);
    QRawFont r = ham_olustur(f, EM);
    if (!r.isValid()) throw PdfDuzenHatasi("Yazı yüzü yüklenemedi: " + ad);
    auto y = std::make_shared<Yuz::Tablolar>();
    y->anahtar = anahtar;
    y->qfont = f;
    y->yukari = r.ascent() / EM;
    y->asagi = r.descent() / EM;
    std::vector<QChar> karakterler(0x10000);
    for (int i = 0; i < 0x10000; ++i) {
        // Vekil (surrogate) kod noktaları tek başına eşlenmez.
        karakterler[i] = (i >= 0xD800 && i <= 0xDFFF) ? QChar(0xFFFD) : QChar(char16_t(i));
    }
    y->glif.assign(0x10000, 0);
    int n = 0x10000;
    if (!r.glyphIndexesForChars(karakterler.data(), 0x10000, y->glif.data(), &n))
        throw PdfDuzenHatasi("Yazı yüzünün karakter eşlemi okunamadı: " + ad);
    QList<quint32> glifler(y->glif.begin(), y->glif.end());
    const QList<QPointF> ilerlemeler = r.advancesForGlyphIndexes(glifler, QRawFont::UseDesignMetrics);
    y->ilerleme.resize(0x10000);
    for (int i = 0; i < 0x10000; ++i) y->ilerleme[i] = float(ilerlemeler[i].x() / EM);
    return y;
}

std::shared_ptr<const Yuz> yuz_yap(const std::string& ad, std::shared_ptr<const Yuz::Tablolar> t) {
    auto y = std::make_shared<Yuz>();
    y->ad = ad;
    y->t = std::move(t);
    return y;
}

// Yerleşik "Helvetica" adları: sistemin Helvetica karşılığı.
std::shared_ptr<const Yuz> yerlesik(const std::string& ad) {
    static const std::map<std::string, std::pair<bool, bool>> ADLAR = {
        {"Helvetica", {false, false}},
        {"Helvetica-Bold", {true, false}},
        {"Helvetica-Oblique", {false, true}},
        {"Helvetica-BoldOblique", {true, true}},
    };
    auto it = ADLAR.find(ad);
    if (it == ADLAR.end()) return nullptr;
    QFont f(QStringLiteral("Helvetica"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(it->second.first);
    f.setItalic(it->second.second);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return yuz_yap(ad, tablolari_kur(ad, f, "yerlesik:" + ad));
}

}  // namespace

std::pair<quint32, float> Yuz::karakter(char32_t k) const {
    if (k < 0x10000) return {t->glif[k], t->ilerleme[k]};
    std::lock_guard<std::mutex> kl(ek_kilit);
    auto it = ek.find(k);
    if (it != ek.end()) return it->second;
    QRawFont r = ham_font(*this, EM);
    const char32_t dizi[1] = {k};
    const QString s = QString::fromUcs4(dizi, 1);
    std::pair<quint32, float> sonuc{0, 0.f};
    const QList<quint32> g = r.glyphIndexesForString(s);
    if (!g.isEmpty()) {
        sonuc.first = g.first();
        sonuc.second = float(r.advancesForGlyphIndexes(QList<quint32>{g.first()}, QRawFont::UseDesignMetrics)
                                 .value(0)
                                 .x() /
                             EM);
    }
    ek.emplace(k, sonuc);
    return sonuc;
}

double Yuz::genislik(const std::u32string& metin) const {
    const float* il = this->t->ilerleme.data();
    double t = 0;
    for (char32_t k : metin) t += (k < 0x10000) ? il[k] : karakter(k).second;
    return t;
}

void ttf_kaydet(const std::string& ad, const std::string& dosya_yolu) {
    const QString yol = QString::fromStdString(dosya_yolu);
    if (!QFileInfo(yol).isFile()) throw PdfDuzenHatasi("Font dosyası bulunamadı: " + dosya_yolu);
    if (!QGuiApplication::instance()) throw PdfDuzenHatasi("Yazı yüzü için QGuiApplication gerekli: " + ad);

    auto& k = kayitlar();
    const QFileInfo bilgi(yol);
    const std::pair<qint64, qint64> damga{bilgi.lastModified().toMSecsSinceEpoch(), bilgi.size()};
    {
        std::shared_lock kl(k.kilit);
        auto it = k.dosya_tablolari.find(dosya_yolu);
        if (it != k.dosya_tablolari.end() && it->second.first == damga) {
            auto yuz = yuz_yap(ad, it->second.second);
            kl.unlock();
            std::unique_lock yk(k.kilit);
            k.yuzler[ad] = std::move(yuz);
            return;
        }
    }
    int kimlik;
    {
        std::unique_lock kl(k.kilit);
        auto it = k.uygulama_fontlari.find(dosya_yolu);
        if (it != k.uygulama_fontlari.end()) {
            kimlik = it->second;
        } else {
            kimlik = QFontDatabase::addApplicationFont(yol);
            if (kimlik < 0) throw PdfDuzenHatasi("TrueType dosyası okunamadı: " + dosya_yolu);
            k.uygulama_fontlari[dosya_yolu] = kimlik;
        }
    }
    // Dosyanın kendi aile ve stil adı: QFont bunlarla tam bu yüzü seçer.
    QRawFont dosyadan(yol, 12.0);
    if (!dosyadan.isValid()) throw PdfDuzenHatasi("TrueType dosyası okunamadı: " + dosya_yolu);
    QFont f(dosyadan.familyName());
    f.setStyleName(dosyadan.styleName());
    f.setWeight(QFont::Weight(dosyadan.weight()));
    f.setItalic(dosyadan.style() != QFont::StyleNormal);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::NoFontMerging);
    auto tablolar = tablolari_kur(ad, f, dosya_yolu);

    std::unique_lock kl(k.kilit);
    k.dosya_tablolari[dosya_yolu] = {damga, tablolar};
    k.yuzler[ad] = yuz_yap(ad, std::move(tablolar));
}

void aile_kaydet(const std::string& ad, const std::string& normal, const std::string& kalin,
                 const std::string& italik, const std::string& kalin_italik) {
    const std::array<std::string, 4> uyeler{normal, kalin, italik, kalin_italik};
    for (const auto& u : uyeler)
        if (!font_var_mi(u)) throw PdfDuzenHatasi("Bilinmeyen yazı yüzü: " + u);
    auto& k = kayitlar();
    std::unique_lock kl(k.kilit);
    k.aileler[ad] = uyeler;
    for (int i = 3; i >= 0; --i) k.uyelik[uyeler[i]] = {ad, i};
}

std::shared_ptr<const Yuz> yuz_bul(const std::string& ad) {
    auto& k = kayitlar();
    {
        std::shared_lock kl(k.kilit);
        auto it = k.yuzler.find(ad);
        if (it != k.yuzler.end()) return it->second;
    }
    auto y = yerlesik(ad);
    if (!y) throw PdfDuzenHatasi("Bilinmeyen yazı yüzü: " + ad);
    std::unique_lock kl(k.kilit);
    auto [it, yeni] = k.yuzler.emplace(ad, y);
    return it->second;
}

bool font_var_mi(const std::string& ad) {
    try {
        yuz_bul(ad);
        return true;
    } catch (const PdfDuzenHatasi&) {
        return false;
    }
}

std::string aile_uyesi(const std::string& yuz, bool kalin, bool italik) {
    static const std::map<std::string, std::array<std::string, 4>> YERLESIK = {
        {"Helvetica", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}}};
    auto& k = kayitlar();
    std::shared_lock kl(k.kilit);
    std::array<std::string, 4> uyeler;
    int simdiki = 0;
    auto u = k.uyelik.find(yuz);
    if (u != k.uyelik.end()) {
        uyeler = k.aileler.at(u->second.first);
        simdiki = u->second.second;
    } else {
        bool bulundu = false;
        for (const auto& [aile, liste] : YERLESIK)
            for (int i = 0; i < 4; ++i)
                if (liste[i] == yuz && !k.aileler.count(aile)) {
                    uyeler = liste;
                    simdiki = i;
                    bulundu = true;
                }
        if (!bulundu) return yuz;
    }
    const bool b = kalin || (simdiki & 1);
    const bool i = italik || (simdiki & 2);
    return uyeler[(b ? 1 : 0) + (i ? 2 : 0)];
}

double metin_genisligi(std::string_view metin, const std::string& font, double boyut) {
    return yuz_bul(font)->genislik(utf8_coz(metin)) * boyut;
}

std::pair<double, double> font_cikintilari(const std::string& font) {
    auto y = yuz_bul(font);
    return {y->yukari(), y->asagi()};
}

std::string kacis(std::string_view metin) {
    std::string s;
    s.reserve(metin.size() + 8);
    for (char c : metin) {
        switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        default: s += c;
        }
    }
    return s;
}

std::u32string utf8_coz(std::string_view s) {
    std::u32string o;
    o.reserve(s.size());
    std::size_t i = 0;
    const auto n = s.size();
    while (i < n) {
        const unsigned char c = s[i];
        char32_t k;
        int ek;
        if (c < 0x80) { k = c; ek = 0; }
        else if ((c >> 5) == 6) { k = c & 0x1F; ek = 1; }
        else if ((c >> 4) == 14) { k = c & 0x0F; ek = 2; }
        else if ((c >> 3) == 30) { k = c & 0x07; ek = 3; }
        else { o.push_back(0xFFFD); ++i; continue; }
        if (i + ek >= n) { o.push_back(0xFFFD); break; }
        bool bozuk = false;
        for (int j = 1; j <= ek; ++j) {
            const unsigned char d = s[i + j];
            if ((d >> 6) != 2) { bozuk = true; break; }
            k = (k << 6) | (d & 0x3F);
        }
        if (bozuk) { o.push_back(0xFFFD); ++i; continue; }
        o.push_back(k);
        i += ek + 1;
    }
    return o;
}

std::string utf8_yaz(std::u32string_view s) {
    std::string o;
    o.reserve(s.size());
    for (char32_t k : s) {
        if (k < 0x80) o += char(k);
        else if (k < 0x800) { o += char(0xC0 | (k >> 6)); o += char(0x80 | (k & 0x3F)); }
        else if (k < 0x10000) { o += char(0xE0 | (k >> 12)); o += char(0x80 | ((k >> 6) & 0x3F)); o += char(0x80 | (k & 0x3F)); }
        else { o += char(0xF0 | (k >> 18)); o += char(0x80 | ((k >> 12) & 0x3F)); o += char(0x80 | ((k >> 6) & 0x3F)); o += char(0x80 | (k & 0x3F)); }
    }
    return o;
}

QColor renk(std::string_view ad) {
    std::string a(ad);
    if (a == "grey" || a == "gray") return QColor(128, 128, 128);
    QColor r(QString::fromStdString(a));
    if (!r.isValid()) throw PdfDuzenHatasi("Tanınmayan renk: " + a);
    return r;
}

// --- çizim ---

void Cizici::metin(double x, double baz, const std::u32string& s, const Yuz& yuz, double boyut, const QColor& renk) {
    if (s.empty() || boyut <= 0) return;
    QVector<quint32> glifler;
    QVector<QPointF> yerler;
    glifler.reserve(int(s.size()));
    yerler.reserve(int(s.size()));
    double cx = x;
    for (char32_t k : s) {
        // Bölünmez boşluk düz boşluk glifiyle çizilir: metin çıkarıldığında
        // sıradan boşluk olarak okunur.
        const auto [g, ilerle] = yuz.karakter(k == 0xA0 ? U' ' : k);
        glifler.push_back(g);
        yerler.push_back(QPointF(cx, baz));
        cx += ilerle * boyut;
    }
    if (glifler.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(ham_font(yuz, boyut));
    run.setGlyphIndexes(glifler);
    run.setPositions(yerler);
    p_.setPen(renk);
    p_.drawGlyphRun(QPointF(0, 0), run);
}

void Cizici::dikdortgen_doldur(double x, double y, double g, double h, const QColor& renk) {
    if (!renk.isValid()) return;
    p_.fillRect(QRectF(x, y, g, h), renk);
}

void Cizici::cizgi(double x1, double y1, double x2, double y2, double kalinlik, const QColor& renk) {
    if (kalinlik <= 0) return;
    QPen kalem(renk, kalinlik);
    kalem.setCapStyle(Qt::SquareCap);
    p_.setPen(kalem);
    p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Cizici::kutu(double x, double y, double g, double h, double kalinlik, const QColor& renk) {
    if (kalinlik <= 0) return;
    QPen kalem(renk, kalinlik);
    kalem.setJoinStyle(Qt::MiterJoin);
    p_.setPen(kalem);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(x, y, g, h));
}

}  // namespace pdf
