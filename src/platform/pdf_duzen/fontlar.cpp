// Yazı yüzü kayıtları, tasarım ölçüleriyle genişlik ve glif çizimi.
#include "platform/pdf_duzen/ic.h"

#include <QFile>
#include <QCryptographicHash>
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

// Process-wide registry shared by all font functions. Every map is read under a shared lock on
// kilit and written under a unique lock. The lock is never held while a font file is read or its
// tables are built.
struct Kayitlar {
    std::shared_mutex kilit;
    // Registered name to face. Aliases and repeated registrations of one file hold different Yuz
    // objects that point at the same Tablolar.
    std::map<std::string, std::shared_ptr<const Yuz>> yuzler;
    // Slot order matters: index bit 1 means bold and bit 2 means italic, which aile_uyesi relies
    // on.
    std::map<std::string, std::array<std::string, 4>> aileler;     // ad -> normal, kalın, italik, kalın italik
    // Reverse lookup from a face name to its family and slot. It is filled by aile_kaydet.
    std::map<std::string, std::pair<std::string, int>> uyelik;     // yüz -> (aile, 0..3)
    // dosya -> (değişiklik zamanı ve boyu, tablolar)
    std::map<std::string, std::pair<std::pair<qint64, qint64>, std::shared_ptr<const Yuz::Tablolar>>> dosya_tablolari;
    // içerik özeti -> tablolar: aynı baytlı iki dosya (assets'teki Arimo ile
    // yerleşik Arimo) tek yüzdür ve PDF'e bir kez gömülür.
    std::map<QByteArray, std::shared_ptr<const Yuz::Tablolar>> icerik_tablolari;
    // Incremented under the unique lock, so each tablolari_kur call gets a distinct family name
    // even when called from several threads.
    int sayac = 0;                                                 // özel aile adları için
};

// Function-local static, so the registry is built on first use and no initialisation order between
// translation units matters.
Kayitlar& kayitlar() {
    static Kayitlar k;
    return k;
}

// Advances at this pixel size are divided by EM to get em fractions. For example, an advance of
// 1139 px gives 1139/2048 ≈ 0.556 em, which is 5.56 points at size 10.
constexpr int EM = 2048;   // ölçüm tabloları bu piksel boyutunda çıkarılır

// Programla gelen yüzler (kitaplığın içinde): yerleşik "Helvetica" adları bunlarla çizilir.
const std::map<std::string, QString>& yerlesik_adlar() {
    // Used only when a name is not in the registry. yerlesik maps each name to its resource path.
    static const std::map<std::string, QString> ADLAR = {
        {"Helvetica", QStringLiteral(":/pdf_duzen/Arimo-Regular.ttf")},
        {"Helvetica-Bold", QStringLiteral(":/pdf_duzen/Arimo-Bold.ttf")},
        {"Helvetica-Oblique", QStringLiteral(":/pdf_duzen/Arimo-Italic.ttf")},
        {"Helvetica-BoldOblique", QStringLiteral(":/pdf_duzen/Arimo-BoldItalic.ttf")},
    };
    return ADLAR;
}

// --- TrueType dosyasının ad tablosu ---
//
// Qt ham fontu bir QFont'tan kurar; QFont da yüzü aile adıyla seçer. Dosyanın
// kendi aile adı ("Arimo", "Liberation Sans") sistemde kurulu başka bir
// dosyayla aynı olabilir ve seçim o dosyaya gidebilir. Bu yüzden yüz,
// belleğe alınırken ad tablosu yalnız bu kayda ait bir aile adıyla yeniden
// yazılır: QFont başka hiçbir dosyayı seçemez. PostScript adı (PDF'teki yazı
// yüzü adı) ve glif, ölçü tabloları değişmez.

quint16 oku16(const QByteArray& v, qsizetype i) {
    // TrueType data is big-endian: the bytes 0x01 0x02 read as 0x0102. There is no bounds check,
    // so callers must verify the offset first.
    return quint16((quint8(v[i]) << 8) | quint8(v[i + 1]));
}
quint32 oku32(const QByteArray& v, qsizetype i) {
    // Two consecutive big-endian 16-bit reads, high half first.
    return (quint32(oku16(v, i)) << 16) | oku16(v, i + 2);
}
void yaz16(QByteArray& v, quint16 d) {
    // Append form, used while building a new table from scratch.
    v.append(char(d >> 8));
    v.append(char(d & 0xFF));
}
void yaz16(QByteArray& v, qsizetype i, quint16 d) {
    // Overwrite form. The position and the following byte must already exist.
    v[i] = char(d >> 8);
    v[i + 1] = char(d & 0xFF);
}
void yaz32(QByteArray& v, qsizetype i, quint32 d) {
    // Used to patch the offset and length fields of an existing table-directory entry.
    yaz16(v, i, quint16(d >> 16));
    yaz16(v, i + 2, quint16(d & 0xFFFF));
}

// kayit is the offset of the 16-byte directory entry, so its offset and length fields can later be
// rewritten in place. yer and boy locate the table data.
struct AdTablosu {
    qsizetype kayit = -1;   // tablo dizinindeki girişin yeri
    qsizetype yer = 0, boy = 0;
};

AdTablosu ad_tablosu_bul(const QByteArray& v, const std::string& ad) {
    // The 12-byte offset table must be present before the version and table count can be read.
    if (v.size() < 12) throw PdfDuzenHatasi("TrueType dosyası okunamadı: " + ad);
    const quint32 surum = oku32(v, 0);
    // Accepts the three version tags that mark TrueType and OpenType files. Any other value is
    // rejected with the same error.
    if (surum != 0x00010000 && surum != 0x74727565 /* 'true' */ && surum != 0x4F54544F /* 'OTTO' */)
        throw PdfDuzenHatasi("TrueType dosyası okunamadı: " + ad);
    const int tablo_sayisi = oku16(v, 4);
    // Each directory entry is 16 bytes: tag, checksum, offset, length. With 5 tables the file must
    // be at least 12 + 80 = 92 bytes.
    if (v.size() < 12 + 16 * qsizetype(tablo_sayisi)) throw PdfDuzenHatasi("TrueType dosyası okunamadı: " + ad);
    for (int i = 0; i < tablo_sayisi; ++i) {
        const qsizetype g = 12 + 16 * i;
        // Linear scan for the four-byte tag. Only the first "name" entry is considered.
        if (v.mid(g, 4) != "name") continue;
        AdTablosu t{g, qsizetype(oku32(v, g + 8)), qsizetype(oku32(v, g + 12))};
        // A name table shorter than its 6-byte header, or reaching past the file end, stops the
        // scan and falls through to the "no name table" error.
        if (t.yer < 0 || t.boy < 6 || t.yer + t.boy > v.size()) break;
        return t;
    }
    throw PdfDuzenHatasi("TrueType dosyasında ad tablosu yok: " + ad);
}

// Ad tablosundan bir Windows (Unicode) ya da Mac (Roman) kaydının metni.
QString ad_kaydi(const QByteArray& v, const AdTablosu& t, int kimlik) {
    // Name table header: format, record count, then the offset of the string storage, relative to
    // the table start.
    const qsizetype n = oku16(v, t.yer + 2), metinler = t.yer + oku16(v, t.yer + 4);
    QString mac;
    for (qsizetype i = 0; i < n; ++i) {
        // Each name record is 12 bytes: platform, encoding, language, name ID, length, string
        // offset.
        const qsizetype r = t.yer + 6 + 12 * i;
        // Stops at the first record that would overrun the declared table length, even if the
        // count claims more records.
        if (r + 12 > t.yer + t.boy) break;
        const int platform = oku16(v, r), kod = oku16(v, r + 2), ad = oku16(v, r + 6);
        const qsizetype boy = oku16(v, r + 8), yer = metinler + oku16(v, r + 10);
        if (ad != kimlik || yer + boy > v.size()) continue;
        // A Windows Unicode record is UTF-16BE and wins immediately. Its language is not checked.
        if (platform == 3 && (kod == 1 || kod == 10)) {
            QString s;
            for (qsizetype j = 0; j + 1 < boy; j += 2) s.append(QChar(char16_t(oku16(v, yer + j))));
            return s;
        }
        // The first Mac Roman record is only remembered, as Latin-1. It is returned only when no
        // Windows record for this ID exists; if neither exists the result is empty.
        if (platform == 1 && kod == 0 && mac.isEmpty()) mac = QString::fromLatin1(v.constData() + yer, boy);
    }
    return mac;
}

// Ad tablosu yalnız dört kayıtla (aile, stil, tam ad, PostScript adı)
// dosyanın sonuna yeniden yazılır; tablo dizini yeni yeri gösterir.
QByteArray aile_adini_degistir(QByteArray v, const std::string& ad, const QString& aile, QString& stil) {
    // v is a by-value copy, so the caller's file bytes are left untouched.
    const AdTablosu t = ad_tablosu_bul(v, ad);
    // ID 2 is the subfamily (style) name. If it is missing, the style defaults to "Regular".
    stil = ad_kaydi(v, t, 2);
    if (stil.isEmpty()) stil = QStringLiteral("Regular");
    // ID 6 is the PostScript name. It is copied unchanged, and without it the file is rejected.
    const QString ps = ad_kaydi(v, t, 6);
    if (ps.isEmpty()) throw PdfDuzenHatasi("TrueType dosyasının PostScript adı yok: " + ad);
    // IDs 1, 2, 4 and 6: family, subfamily, full name, PostScript name. With aile "Tovalin PDF 3"
    // and style "Bold", the full name becomes "Tovalin PDF 3 Bold".
    const std::array<std::pair<int, QString>, 4> kayitlar{{{1, aile}, {2, stil}, {4, aile + QLatin1Char(' ') + stil}, {6, ps}}};
    QByteArray metin, tablo;
    yaz16(tablo, 0);
    yaz16(tablo, quint16(kayitlar.size()));
    // The strings start right after the 6-byte header and four 12-byte records, at offset 54.
    yaz16(tablo, quint16(6 + 12 * kayitlar.size()));
    for (const auto& [kimlik, deger] : kayitlar) {
        QByteArray b;
        for (QChar c : deger) yaz16(b, c.unicode());
        // Every record is Windows, Unicode BMP, US English (0x409), so ad_kaydi's first branch
        // finds them.
        yaz16(tablo, 3);
        yaz16(tablo, 1);
        yaz16(tablo, 0x409);
        yaz16(tablo, quint16(kimlik));
        yaz16(tablo, quint16(b.size()));
        // String offsets accumulate: each record points past the previous strings in metin.
        yaz16(tablo, quint16(metin.size()));
        metin += b;
    }
    tablo += metin;
    while (v.size() % 4) v.append('\0');
    const qsizetype yeni_yer = v.size();
    v += tablo;
    while (v.size() % 4) v.append('\0');
    // Repoints the existing directory entry. No other table moves, so glyph and metric tables keep
    // their offsets.
    yaz32(v, t.kayit + 8, quint32(yeni_yer));
    yaz32(v, t.kayit + 12, quint32(tablo.size()));
    return v;
}

QRawFont ham_olustur(const QFont& f, double boyut) {
    QRawFont r = QRawFont::fromFont(f);
    // Pixel size is set only on a valid font. An invalid one is returned as is for the caller to
    // reject.
    if (r.isValid()) r.setPixelSize(boyut);
    return r;
}

// Ham fontlar iş parçacığına bağlıdır: her iş parçacığı kendi önbelleğini tutar.
QRawFont ham_font(const Yuz& yuz, double boyut) {
    // Keyed by content digest and by size scaled by 10000 and rounded. For example, 10.00004 and
    // 10.00001 share an entry, while 10.0001 gets its own.
    thread_local std::map<std::pair<std::string, long long>, QRawFont> onbellek;
    auto anahtar = std::make_pair(yuz.t->anahtar, std::llround(boyut * 10000));
    auto it = onbellek.find(anahtar);
    if (it != onbellek.end()) return it->second;
    QRawFont r = ham_olustur(yuz.t->qfont, boyut);
    // Seçilen yüz kaydın kendisi olmalı; değilse hiçbir şey çizilmez.
    if (!r.isValid() || r.familyName() != yuz.t->qfont.family())
        throw PdfDuzenHatasi("Yazı yüzü yüklenemedi: " + yuz.ad);
    onbellek.emplace(std::move(anahtar), r);
    return r;
}

// C0 and C1 controls, zero-width spaces and marks (U+200B–U+200F), invisible operators
// (U+2060–U+2064) and the BOM. Missing characters in these ranges become CIZILMEZ.
bool gorunmez(char32_t k) {
    return k < 0x20 || (k >= 0x7F && k < 0xA0) || (k >= 0x200B && k <= 0x200F) || (k >= 0x2060 && k <= 0x2064) ||
           k == 0xFEFF;
}

// Yazı yüzünü belleğe alır: kendine özgü aile adıyla uygulamaya kaydeder ve
// BMP için glif / ilerleme tablolarını çıkarır.
std::shared_ptr<const Yuz::Tablolar> tablolari_kur(const std::string& ad, const QByteArray& dosya_verisi,
                                                  const std::string& anahtar) {
    // Registering an application font and building QFont/QRawFont needs a running GUI application.
    if (!QGuiApplication::instance()) throw PdfDuzenHatasi("Yazı yüzü için QGuiApplication gerekli: " + ad);
    QString aile, stil;
    {
        auto& k = kayitlar();
        std::unique_lock kl(k.kilit);
        // The counter is incremented inside the lock, but the rename below happens outside it.
        aile = QStringLiteral("Tovalin PDF %1").arg(++k.sayac);
    }
    const QByteArray veri = aile_adini_degistir(dosya_verisi, ad, aile, stil);
    // Parses the renamed bytes directly, to validate them and to read weight and style before the
    // font is registered.
    QRawFont bilgi(veri, 12.0);
    if (!bilgi.isValid()) throw PdfDuzenHatasi("TrueType dosyası okunamadı: " + ad);
    // After registration, QFont(aile) can resolve only to this data, because no other font carries
    // that family name.
    if (QFontDatabase::addApplicationFontFromData(veri) < 0) throw PdfDuzenHatasi("TrueType dosyası okunamadı: " + ad);
    QFont f(aile);
    f.setStyleName(stil);
    f.setWeight(QFont::Weight(bilgi.weight()));
    f.setItalic(bilgi.style() != QFont::StyleNormal);
    // Kerning, hinting and font merging are turned off so that advances are plain design widths
    // and no other font supplies glyphs.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::NoFontMerging);

    // The registered font is then resolved through QFont, as ham_font will do later, and checked
    // for the same family match.
    QRawFont r = ham_olustur(f, EM);
    if (!r.isValid() || r.familyName() != aile) throw PdfDuzenHatasi("Yazı yüzü yüklenemedi: " + ad);
    auto y = std::make_shared<Yuz::Tablolar>();
    y->anahtar = anahtar;
    y->qfont = f;
    y->yukari = r.ascent() / EM;
    y->asagi = r.descent() / EM;
    // One QChar for every BMP code point, so a single call maps the whole plane, indexed by code
    // point.
    std::vector<QChar> karakterler(0x10000);
    for (int i = 0; i < 0x10000; ++i) {
        // Vekil (surrogate) kod noktaları tek başına eşlenmez.
        karakterler[i] = (i >= 0xD800 && i <= 0xDFFF) ? QChar(0xFFFD) : QChar(char16_t(i));
    }
    y->glif.assign(0x10000, 0);
    int n = 0x10000;
    // Glyph 0 in the result means the face has no glyph for that character.
    if (!r.glyphIndexesForChars(karakterler.data(), 0x10000, y->glif.data(), &n))
        throw PdfDuzenHatasi("Yazı yüzünün karakter eşlemi okunamadı: " + ad);
    QList<quint32> glifler(y->glif.begin(), y->glif.end());
    const QList<QPointF> ilerlemeler = r.advancesForGlyphIndexes(glifler, QRawFont::UseDesignMetrics);
    y->ilerleme.resize(0x10000);
    // Design-metric advances divided by EM, giving widths for size 1.
    for (int i = 0; i < 0x10000; ++i) y->ilerleme[i] = float(ilerlemeler[i].x() / EM);
    // Yüzde olmayan karakter: denetim karakterleri hiç çizilmez; ötekiler
    // yüzün yerine koyma işaretiyle (U+FFFD) çizilir. Başka bir yazı yüzüne
    // hiç gidilmez.
    y->yerine_glif = y->glif[0xFFFD];
    y->yerine_ilerleme = y->ilerleme[0xFFFD];
    // If the face lacks U+FFFD, '?' is used. If both are missing, the fallback stays glyph 0.
    if (y->yerine_glif == 0) {
        y->yerine_glif = y->glif['?'];
        y->yerine_ilerleme = y->ilerleme['?'];
    }
    // Runs after the fallback is read, so a missing U+FFFD slot itself receives the '?' glyph.
    for (int i = 0; i < 0x10000; ++i) {
        if (y->glif[i] != 0) continue;
        if (gorunmez(char32_t(i))) {
            y->glif[i] = Yuz::CIZILMEZ;
            y->ilerleme[i] = 0;
        } else {
            y->glif[i] = y->yerine_glif;
            y->ilerleme[i] = y->yerine_ilerleme;
        }
    }
    return y;
}

std::shared_ptr<const Yuz> yuz_yap(const std::string& ad, std::shared_ptr<const Yuz::Tablolar> t) {
    auto y = std::make_shared<Yuz>();
    y->ad = ad;
    y->t = std::move(t);
    return y;
}

// Reads the whole file into memory. An unopenable path throws with the registered name, not the
// path.
QByteArray dosya_oku(const QString& yol, const std::string& ad) {
    QFile dosya(yol);
    if (!dosya.open(QIODevice::ReadOnly)) throw PdfDuzenHatasi("Font dosyası okunamadı: " + ad);
    return dosya.readAll();
}

// Dosyanın tabloları: aynı dosya (aynı değişiklik zamanı ve boy) ve aynı
// içerik bir kez yüklenir.
std::shared_ptr<const Yuz::Tablolar> dosya_tablolari(const std::string& ad, const QString& yol) {
    auto& k = kayitlar();
    const std::string dosya = yol.toStdString();
    const QFileInfo bilgi(yol);
    // The stamp is modification time in milliseconds plus byte size. A change to either causes a
    // reread.
    const std::pair<qint64, qint64> damga{bilgi.lastModified().toMSecsSinceEpoch(), bilgi.size()};
    {
        std::shared_lock kl(k.kilit);
        auto it = k.dosya_tablolari.find(dosya);
        // Fast path: the same path with an unchanged stamp reuses its tables without rereading the
        // file.
        if (it != k.dosya_tablolari.end() && it->second.first == damga) return it->second.second;
    }
    const QByteArray veri = dosya_oku(yol, ad);
    // The SHA-256 digest identifies identical bytes under different paths, so such files share one
    // Tablolar.
    const QByteArray ozet = QCryptographicHash::hash(veri, QCryptographicHash::Sha256);
    std::shared_ptr<const Yuz::Tablolar> t;
    {
        std::shared_lock kl(k.kilit);
        auto it = k.icerik_tablolari.find(ozet);
        if (it != k.icerik_tablolari.end()) t = it->second;
    }
    // Built outside the lock, so two threads can build the same content at once.
    if (!t) t = tablolari_kur(ad, veri, ozet.toHex().toStdString());
    std::unique_lock kl(k.kilit);
    // emplace keeps the first stored entry. Every caller returns it->second, so a concurrently
    // built duplicate is discarded and all faces share one instance.
    auto [it, yeni] = k.icerik_tablolari.emplace(ozet, t);
    k.dosya_tablolari[dosya] = {damga, it->second};
    return it->second;
}

// Yerleşik "Helvetica" adları: programla gelen Arimo yüzleri (Helvetica ile
// aynı ölçülü). Sistemin yazı yüzlerine hiç bakılmaz.
std::shared_ptr<const Yuz> yerlesik(const std::string& ad) {
    auto it = yerlesik_adlar().find(ad);
    // Returns null for any unknown name. yuz_bul turns that into the "unknown face" error.
    if (it == yerlesik_adlar().end()) return nullptr;
    return yuz_yap(ad, dosya_tablolari(ad, it->second));
}

}  // namespace

std::pair<quint32, float> Yuz::karakter(char32_t k) const {
    // The BMP lookup reads immutable tables and needs no lock.
    if (k < 0x10000) return {t->glif[k], t->ilerleme[k]};
    // Characters above the BMP are resolved lazily, one at a time, and cached in ek under
    // ek_kilit.
    std::lock_guard<std::mutex> kl(ek_kilit);
    auto it = ek.find(k);
    if (it != ek.end()) return it->second;
    QRawFont r = ham_font(*this, EM);
    const char32_t dizi[1] = {k};
    const QString s = QString::fromUcs4(dizi, 1);
    std::pair<quint32, float> sonuc{t->yerine_glif, t->yerine_ilerleme};
    const QList<quint32> g = r.glyphIndexesForString(s);
    // An empty result or glyph 0 keeps the fallback glyph and width from the tables.
    if (!g.isEmpty() && g.first() != 0) {
        sonuc.first = g.first();
        sonuc.second = float(r.advancesForGlyphIndexes(QList<quint32>{g.first()}, QRawFont::UseDesignMetrics)
                                 .value(0)
                                 .x() /
                             EM);
    }
    // Misses are cached too, so each supplementary character reaches the raw font at most once per
    // face.
    ek.emplace(k, sonuc);
    return sonuc;
}

double Yuz::genislik(const std::u32string& metin) const {
    // Inside this function, t is the running total, so the tables must be reached through this->t.
    const float* il = this->t->ilerleme.data();
    double t = 0;
    // The sum is in em units. For example, two characters of 0.5 and 0.25 em give 0.75, which
    // metin_genisligi multiplies by the point size.
    for (char32_t k : metin) t += (k < 0x10000) ? il[k] : karakter(k).second;
    return t;
}

void ttf_kaydet(const std::string& ad, const std::string& dosya_yolu) {
    const QString yol = QString::fromStdString(dosya_yolu);
    // Both checks run before any loading, so a missing file or missing GUI application fails
    // before tables are built.
    if (!QFileInfo(yol).isFile()) throw PdfDuzenHatasi("Font dosyası bulunamadı: " + dosya_yolu);
    if (!QGuiApplication::instance()) throw PdfDuzenHatasi("Yazı yüzü için QGuiApplication gerekli: " + ad);
    auto yuz = yuz_yap(ad, dosya_tablolari(ad, yol));
    auto& k = kayitlar();
    std::unique_lock kl(k.kilit);
    // Re-registering a name replaces it. Holders of the previous shared_ptr keep the old face.
    k.yuzler[ad] = std::move(yuz);
}

void takma_ad_kaydet(const std::string& ad, const std::string& yuz) {
    // The alias shares the target's tables, so both names draw and measure identically. An unknown
    // target throws from yuz_bul.
    auto y = yuz_yap(ad, yuz_bul(yuz)->t);
    auto& k = kayitlar();
    std::unique_lock kl(k.kilit);
    k.yuzler[ad] = std::move(y);
}

void aile_kaydet(const std::string& ad, const std::string& normal, const std::string& kalin,
                 const std::string& italik, const std::string& kalin_italik) {
    const std::array<std::string, 4> uyeler{normal, kalin, italik, kalin_italik};
    // Every member must resolve first. Built-in names count, and checking may load them.
    for (const auto& u : uyeler)
        if (!font_var_mi(u)) throw PdfDuzenHatasi("Bilinmeyen yazı yüzü: " + u);
    auto& k = kayitlar();
    std::unique_lock kl(k.kilit);
    k.aileler[ad] = uyeler;
    // Filled from the last slot to the first, so a face listed in several slots ends up with its
    // lowest index. If normal equals kalin, it is recorded as slot 0.
    for (int i = 3; i >= 0; --i) k.uyelik[uyeler[i]] = {ad, i};
}

std::shared_ptr<const Yuz> yuz_bul(const std::string& ad) {
    auto& k = kayitlar();
    {
        std::shared_lock kl(k.kilit);
        auto it = k.yuzler.find(ad);
        if (it != k.yuzler.end()) return it->second;
    }
    // Built-in faces are loaded on first request, outside the lock.
    auto y = yerlesik(ad);
    if (!y) throw PdfDuzenHatasi("Bilinmeyen yazı yüzü: " + ad);
    std::unique_lock kl(k.kilit);
    // If another thread inserted the name in the meantime, emplace keeps that entry and it is the
    // one returned.
    auto [it, yeni] = k.yuzler.emplace(ad, y);
    return it->second;
}

bool font_var_mi(const std::string& ad) {
    try {
        // Has the side effect of loading and caching a built-in face on first check.
        yuz_bul(ad);
        return true;
    } catch (const PdfDuzenHatasi&) {
        return false;
    }
}

std::string aile_uyesi(const std::string& yuz, bool kalin, bool italik) {
    // The built-in family applies only while no family named "Helvetica" is registered through
    // aile_kaydet.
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
    // Style bits from the current slot are kept. For example, "Helvetica-Oblique" (slot 2) with
    // kalin=true gives b=1 and i=1, so slot 3, "Helvetica-BoldOblique". Styles are only ever
    // added, never removed.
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

// Escapes only &, < and >. For example, "a<b" becomes "a&lt;b". Quotes pass through unchanged.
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
        // The lead byte sets the number of continuation bytes (0–3) and keeps its payload bits.
        // Any other byte becomes U+FFFD and is skipped alone.
        if (c < 0x80) { k = c; ek = 0; }
        else if ((c >> 5) == 6) { k = c & 0x1F; ek = 1; }
        else if ((c >> 4) == 14) { k = c & 0x0F; ek = 2; }
        else if ((c >> 3) == 30) { k = c & 0x07; ek = 3; }
        else { o.push_back(0xFFFD); ++i; continue; }
        // A sequence cut off by the end of input emits one U+FFFD and ends decoding. The remaining
        // bytes are dropped.
        if (i + ek >= n) { o.push_back(0xFFFD); break; }
        bool bozuk = false;
        for (int j = 1; j <= ek; ++j) {
            const unsigned char d = s[i + j];
            if ((d >> 6) != 2) { bozuk = true; break; }
            k = (k << 6) | (d & 0x3F);
        }
        // On a bad continuation byte, only the lead byte is consumed, so the following byte is
        // decoded afresh.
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
        // Branches on the 1/2/3/4-byte ranges. For example, U+00E9 becomes 0xC3 0xA9.
        if (k < 0x80) o += char(k);
        else if (k < 0x800) { o += char(0xC0 | (k >> 6)); o += char(0x80 | (k & 0x3F)); }
        else if (k < 0x10000) { o += char(0xE0 | (k >> 12)); o += char(0x80 | ((k >> 6) & 0x3F)); o += char(0x80 | (k & 0x3F)); }
        else { o += char(0xF0 | (k >> 18)); o += char(0x80 | ((k >> 12) & 0x3F)); o += char(0x80 | ((k >> 6) & 0x3F)); o += char(0x80 | (k & 0x3F)); }
    }
    return o;
}

QColor renk(std::string_view ad) {
    std::string a(ad);
    // Both spellings are mapped to mid grey (128, 128, 128) before Qt's name parsing is tried.
    if (a == "grey" || a == "gray") return QColor(128, 128, 128);
    QColor r(QString::fromStdString(a));
    // An unrecognised name throws instead of returning an invalid colour.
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
    // Pen position is advanced by the face's own per-glyph widths, so drawn spacing matches
    // genislik exactly.
    double cx = x;
    for (char32_t k : s) {
        // Bölünmez boşluk düz boşluk glifiyle çizilir: metin çıkarıldığında
        // sıradan boşluk olarak okunur.
        const auto [g, ilerle] = yuz.karakter(k == 0xA0 ? U' ' : k);
        // Invisible characters are dropped without moving the pen.
        if (g == Yuz::CIZILMEZ) continue;
        glifler.push_back(g);
        yerler.push_back(QPointF(cx, baz));
        cx += ilerle * boyut;
    }
    if (glifler.isEmpty()) return;
    QGlyphRun run;
    // The raw font is taken at the actual point size. The positions are already absolute, hence
    // the zero origin below.
    run.setRawFont(ham_font(yuz, boyut));
    run.setGlyphIndexes(glifler);
    run.setPositions(yerler);
    p_.setPen(renk);
    p_.drawGlyphRun(QPointF(0, 0), run);
}

void Cizici::dikdortgen_doldur(double x, double y, double g, double h, const QColor& renk) {
    // An invalid QColor, such as a default-constructed one, means nothing is filled.
    if (!renk.isValid()) return;
    p_.fillRect(QRectF(x, y, g, h), renk);
}

void Cizici::cizgi(double x1, double y1, double x2, double y2, double kalinlik, const QColor& renk) {
    if (kalinlik <= 0) return;
    QPen kalem(renk, kalinlik);
    // Square caps extend each end by half the line width, so joining segments leave no gap.
    kalem.setCapStyle(Qt::SquareCap);
    p_.setPen(kalem);
    p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Cizici::kutu(double x, double y, double g, double h, double kalinlik, const QColor& renk) {
    if (kalinlik <= 0) return;
    QPen kalem(renk, kalinlik);
    // Miter joins give sharp corners. NoBrush leaves the inside unpainted, whatever brush was set
    // before.
    kalem.setJoinStyle(Qt::MiterJoin);
    p_.setPen(kalem);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(x, y, g, h));
}

}  // namespace pdf
