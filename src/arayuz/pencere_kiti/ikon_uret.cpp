/*
 * Renders an icon code into a light and a dark image by finding a vector glyph for it. A single
 * private-use code point is tried in Segoe MDL2 and Segoe UI Symbol, then through the mapping
 * table in Material Icons, then in Symbola or DejaVu Sans. Any other text is drawn with the
 * default font, and when no path is found a plain rounded square is drawn instead. Font folders,
 * file lookups, loaded font data and private-use drawings are cached in function-local statics.
 * ikonu_bagla and resmi_bagla set the image again whenever the appearance changes.
 */
#include "arayuz/pencere_kiti/ikon_uret.h"

#include "arayuz/pencere_kiti/kaynak_yolu.h"
#include "arayuz/pencere_kiti/tema.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>
#include <QStandardPaths>

#include <utility>
#include <vector>

namespace kit {

// Each row maps a Segoe code point to the Material Icons code point and the Unicode symbol used as
// fallbacks. esleme_bul scans the rows in order and returns the first row whose first field
// matches.
const std::vector<IkonEslemesi>& ikon_eslemeleri() {
    // Segoe MDL2 -> Material Icons -> Unicode simgesi
    static const std::vector<IkonEslemesi> tablo{
        {0xE105, 0xE161, 0x1F4BE, "kaydet (disket)"},
        {0xE119, 0xE158, 0x2709, "posta"},
        {0xE1DA, 0xE2C8, 0x1F4C2, "açık klasör (arşiv)"},
        {0xE710, 0xE145, 0x2795, "ekle"},
        {0xE711, 0xE5CD, 0x2715, "iptal"},
        {0xE713, 0xE8B8, 0x2699, "ayarlar (dişli)"},
        {0xE73E, 0xE5CA, 0x2714, "onay işareti"},
        {0xE74D, 0xE872, 0x1F5D1, "sil (çöp kutusu)"},
        {0xE777, 0xE863, 0x1F504, "yenile / geri yükle"},
        {0xE790, 0xE40A, 0x1F3A8, "renk paleti"},
        {0xE792, 0xE171, 0x1F4E5, "yerel kaydet"},
        {0xE7B8, 0xE156, 0x1F4E6, "paket / boş kutu"},
        {0xE7C3, 0xE24D, 0x1F5CE, "sayfa"},
        {0xE7E8, 0xE8AC, 0x23FB, "güç düğmesi"},
        {0xE895, 0xE627, 0x1F503, "eşitle"},
        {0xE896, 0xE2C4, 0x2B07, "indir"},
        {0xE8C8, 0xE14D, 0x2750, "kopyala"},
        {0xEA35, 0xE889, 0x1F552, "geçmiş"},
        {0xEA57, 0xE163, 0x27A4, "gönder"},
        {0xEA90, 0xE415, 0x1F5CF, "PDF belgesi"},
    };
    return tablo;
}

namespace {

const IkonEslemesi* esleme_bul(char16_t kod) {
    for (const auto& e : ikon_eslemeleri())
        if (e.segoe == kod) return &e;
    return nullptr;
}

// The Unicode Private Use Area U+E000–U+F8FF; only single characters in this range go through the
// font chain and the drawing cache.
bool ozel_alan(char16_t k) { return k >= 0xE000 && k <= 0xF8FF; }

// Bilinen yazı tipi klasörlerindeki dosyalar: klasörler arama sırasında,
// her klasörde dosya adı (küçük harfle) -> (klasördeki sırası, yolu). Klasörler
// ilk aramada bir kez taranır.
struct FontKlasoru {
    QHash<QString, std::pair<int, QString>> dosyalar;
};

const std::vector<FontKlasoru>& font_klasorleri() {
    // Built once on the first call, in this order: bundled assets, then platform font locations,
    // then fixed Linux and Windows paths. Missing and non-directory entries are skipped, so the
    // order of yollar is the search priority.
    static const std::vector<FontKlasoru> klasorler = [] {
        QStringList yollar;
        yollar << kaynak_yolunu_bul(QStringLiteral("assets"));
        yollar << QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
        yollar << QStringLiteral("/usr/share/fonts") << QStringLiteral("/usr/local/share/fonts")
               << QStringLiteral("C:/Windows/Fonts");
        std::vector<FontKlasoru> sonuc;
        for (const QString& k : yollar) {
            if (k.isEmpty() || !QFileInfo(k).isDir()) continue;
            FontKlasoru klasor;
            int sira = 0;
            QDirIterator d(k, QDir::Files, QDirIterator::Subdirectories);
            while (d.hasNext()) {
                d.next();
                const QString ad = d.fileName().toLower();
                // Within one folder tree the first file seen under a lowercased name wins; sira
                // records the iteration order so that, among several candidate names, the file
                // found earliest is chosen.
                if (!klasor.dosyalar.contains(ad)) klasor.dosyalar.insert(ad, {sira, d.filePath()});
                ++sira;
            }
            sonuc.push_back(std::move(klasor));
        }
        return sonuc;
    }();
    return klasorler;
}

// Yazı tipi dosyasını bilinen klasörlerde adıyla arar (büyük/küçük harf
// duyarsız): ilk klasörde, o klasörün tarama sırasında adlardan birine
// ilk uyan dosya; bulduğunu önbelleğe alır.
QString font_dosyasi_bul(const QStringList& adlar) {
    // The key is the joined name list, so the same names in another order are cached separately. A
    // failed search is cached as an empty string and never retried.
    static QHash<QString, QString> onbellek;
    const QString anahtar = adlar.join('|');
    auto it = onbellek.constFind(anahtar);
    if (it != onbellek.constEnd()) return *it;

    QString bulunan;
    for (const FontKlasoru& k : font_klasorleri()) {
        int en_once = -1;
        for (const QString& ad : adlar) {
            auto d = k.dosyalar.constFind(ad.toLower());
            // Example: if Symbola.ttf was met at position 3 and Symbola_hint.ttf at position 7 in
            // the same folder, Symbola.ttf is returned even though it is listed second.
            if (d != k.dosyalar.constEnd() && (en_once < 0 || d->first < en_once)) {
                en_once = d->first;
                bulunan = d->second;
            }
        }
        // The first folder with any match wins, and later folders are not searched.
        if (!bulunan.isEmpty()) break;
    }
    onbellek.insert(anahtar, bulunan);
    return bulunan;
}

QString segoe_dosyasi() { return font_dosyasi_bul({QStringLiteral("segmdl2.ttf")}); }
QString segoe_sembol_dosyasi() { return font_dosyasi_bul({QStringLiteral("seguisym.ttf")}); }
QString material_dosyasi() { return font_dosyasi_bul({QStringLiteral("MaterialIcons-Regular.ttf")}); }
QString symbola_dosyasi() {
    return font_dosyasi_bul({QStringLiteral("Symbola_hint.ttf"), QStringLiteral("Symbola.ttf")});
}
QString dejavu_dosyasi() { return font_dosyasi_bul({QStringLiteral("DejaVuSans.ttf")}); }

// Ham yazı tipi (dosya verisi ve her boyuttaki yazı tipi önbellekte); boş
// dosya yolu geçersiz döner.
QRawFont ham_font(const QString& dosya, int piksel) {
    if (dosya.isEmpty()) return {};
    static QHash<QString, QByteArray> veriler;
    static QHash<QPair<QString, int>, QRawFont> yazi_tipleri;
    const QPair<QString, int> anahtar(dosya, piksel);
    // A font is cached for each (file, pixel size) pair, including an invalid one, so a missing or
    // unreadable file is read at most once.
    if (auto hazir = yazi_tipleri.constFind(anahtar); hazir != yazi_tipleri.constEnd()) return *hazir;
    auto it = veriler.find(dosya);
    if (it == veriler.end()) {
        QFile f(dosya);
        QByteArray v;
        if (f.open(QIODevice::ReadOnly)) v = f.readAll();
        // An unreadable file stores an empty array, which yields an invalid QRawFont at every
        // size.
        it = veriler.insert(dosya, v);
    }
    QRawFont r;
    if (!it->isEmpty()) {
        r = QRawFont(*it, piksel);
        if (!r.isValid()) r = QRawFont();
    }
    yazi_tipleri.insert(anahtar, r);
    return r;
}

// `kod`un glif yolu (font o karakteri taşımıyorsa boş).
QPainterPath glif_yolu(const QRawFont& font, char32_t kod) {
    if (!font.isValid()) return {};
    const QString metin = QString::fromUcs4(&kod, 1);
    const auto indeksler = font.glyphIndexesForString(metin);
    // Glyph index 0 is the font's missing-glyph; it, or a code that maps to more than one glyph,
    // counts as not carried.
    if (indeksler.size() != 1 || indeksler.front() == 0) return {};
    return font.pathForGlyph(indeksler.front());
}

struct Cizim {
    IkonKaynagi kaynak = IkonKaynagi::Sekil;
    QPainterPath yol;  // Sekil için boş
};

Cizim cizim_bul(const QString& ikon_kodu, int font_boyutu) {
    // Sizes below 1 are clamped to 1 pixel.
    const int piksel = std::max(1, font_boyutu);
    if (ikon_kodu.size() == 1 && ozel_alan(ikon_kodu.at(0).unicode())) {
        const char16_t kod = ikon_kodu.at(0).unicode();
        // 1) gerçek Segoe MDL2 (varsa), 2) Segoe UI Symbol
        for (const QString& dosya : {segoe_dosyasi(), segoe_sembol_dosyasi()}) {
            QPainterPath y = glif_yolu(ham_font(dosya, piksel), kod);
            if (!y.isEmpty()) return {IkonKaynagi::Segoe, y};
        }
        // The mapping table is consulted only when neither Segoe font has the glyph; an unmapped
        // code falls straight through to the plain shape.
        if (const IkonEslemesi* e = esleme_bul(kod)) {
            QPainterPath y = glif_yolu(ham_font(material_dosyasi(), piksel), e->material);
            if (!y.isEmpty()) return {IkonKaynagi::Material, y};
            for (const QString& dosya : {symbola_dosyasi(), dejavu_dosyasi()}) {
                y = glif_yolu(ham_font(dosya, piksel), e->sembol);
                if (!y.isEmpty()) return {IkonKaynagi::Sembol, y};
            }
        }
        return {IkonKaynagi::Sekil, {}};
    }
    // Özel alan dışındaki metin (ör. bir emoji): varsayılan yazı tipiyle.
    if (ikon_kodu.isEmpty()) return {IkonKaynagi::Sekil, {}};
    QPainterPath y;
    // addText puts the baseline at y=0; resim_ciz recentres the path by its bounding box, so this
    // offset has no visible effect.
    y.addText(0, 0, yazi_tipi(piksel), ikon_kodu);
    if (y.isEmpty()) return {IkonKaynagi::Sekil, {}};
    return {IkonKaynagi::Sembol, y};
}

// Glifin çizimi. Özel alandaki kod noktalarının (yazı tipi dosyalarından)
// çizimi aynı kod noktası ve boyut için bir kez hazırlanır.
Cizim cizim_hazirla(const QString& ikon_kodu, int font_boyutu) {
    // Only private-use codes are cached; other text is rebuilt on each call. The key includes the
    // size, so sizes 18 and 24 get separate entries.
    if (ikon_kodu.size() != 1 || !ozel_alan(ikon_kodu.at(0).unicode())) return cizim_bul(ikon_kodu, font_boyutu);
    static QHash<QPair<QString, int>, Cizim> onbellek;
    const QPair<QString, int> anahtar(ikon_kodu, font_boyutu);
    if (auto it = onbellek.constFind(anahtar); it != onbellek.constEnd()) return *it;
    const Cizim c = cizim_bul(ikon_kodu, font_boyutu);
    onbellek.insert(anahtar, c);
    return c;
}

QImage resim_ciz(const Cizim& c, int font_boyutu, int boyut, const QColor& renk) {
    QImage img(boyut, boyut, QImage::Format_ARGB32);
    // Starts fully transparent, so only the glyph or the frame is opaque.
    img.fill(qRgba(255, 255, 255, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF merkez(boyut / 2.0, boyut / 2.0);
    if (c.kaynak == IkonKaynagi::Sekil) {
        // Sade şekil: glif boyutunda yuvarlak köşeli bir çerçeve.
        const double k = std::max(4.0, std::min<double>(font_boyutu, boyut) * 0.7);
        QPen kalem(renk);
        kalem.setWidthF(std::max(1.5, k / 8.0));
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(merkez.x() - k / 2, merkez.y() - k / 2, k, k), k / 5, k / 5);
    } else {
        const QRectF kutu = c.yol.boundingRect();
        // Moves the path so its bounding-box centre lands on the image centre, whatever the
        // glyph's baseline or bearing. The path is not scaled, so a glyph larger than the image is
        // clipped.
        p.translate(merkez - kutu.center());
        p.fillPath(c.yol, renk);
    }
    p.end();
    return img;
}

}  // namespace

// Probes at a fixed size of 18; for a private-use code this also fills the drawing cache for that
// size.
IkonKaynagi ikon_kaynagi(const QString& ikon_kodu) { return cizim_hazirla(ikon_kodu, 18).kaynak; }

void ikonu_bagla(QAbstractButton* buton, const IkiModluResim& resim) {
    if (!buton) return;
    buton->setIconSize(QSize(resim.boyut, resim.boyut));
    // The callback holds a QPointer and checks it first, so a destroyed button is skipped; the
    // image pair is captured by value in the lambda.
    renkler::gorunum_degisince(buton, [b = QPointer<QAbstractButton>(buton), resim] {
        if (b) b->setIcon(resim.ikon());
    });
}

void resmi_bagla(QLabel* etiket, const IkiModluResim& resim) {
    if (!etiket) return;
    renkler::gorunum_degisince(etiket, [e = QPointer<QLabel>(etiket), resim] {
        if (e) e->setPixmap(resim.pixmap());
    });
}

}  // namespace kit

// Draws the same glyph twice, once per appearance colour. Font size sets the glyph size and image
// size sets the canvas, and an image size below 1 becomes 1.
IkiModluResim ikon_uret(const QString& ikon_kodu, int font_boyutu, int resim_boyutu, const IkonRengi& renk) {
    const int boyut = std::max(1, resim_boyutu);
    IkiModluResim r;
    r.boyut = boyut;
    const kit::Cizim c = kit::cizim_hazirla(ikon_kodu, font_boyutu);
    r.acik = kit::resim_ciz(c, font_boyutu, boyut, renk.acik);
    r.koyu = kit::resim_ciz(c, font_boyutu, boyut, renk.koyu);
    return r;
}
