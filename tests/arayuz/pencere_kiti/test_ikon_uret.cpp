/*
 * Tests ikon_uret, which renders a glyph code point into a pair of square images (acik and koyu),
 * by scanning the pixels of its results. Alpha thresholds decide which pixels count as visible,
 * and the helpers measure pixel count, bounding box, corner transparency and average colour. The
 * tests cover every code point the screens use at three font and image sizes, colour pairs against
 * single colours, the defaults, unknown or empty input, and a button and a label that swap images
 * when renkler's appearance changes.
 */
#include "arayuz/pencere_kiti/ikon_uret.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace {

// Ekranların kullandığı bütün glif kod noktaları.
constexpr char16_t KULLANILAN[] = {0xE105, 0xE119, 0xE1DA, 0xE710, 0xE711, 0xE713, 0xE73E,
                                   0xE74D, 0xE777, 0xE790, 0xE792, 0xE7B8, 0xE7C3, 0xE7E8,
                                   0xE895, 0xE896, 0xE8C8, 0xEA35, 0xEA57, 0xEA90};

// Counts pixels with alpha above 128, that is more than half opaque, so faint antialiased edges
// are not counted.
int gorunur_piksel(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 128) ++n;
    return n;
}

// Görünür piksellerin kapladığı kutu.
QRect glif_kutusu(const QImage& img) {
    // A null QRect united with a 1×1 rect becomes that rect, so k grows from empty; an image with
    // no pixel above alpha 64 gives a null rect. The threshold is lower than in gorunur_piksel, so
    // faint edges still widen the box.
    QRect k;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 64) k |= QRect(x, y, 1, 1);
    return k;
}

// Goes through QPixmap so the expected image passes through the same pixmap conversion as a
// widget's image, then normalises to ARGB32 so pixels compare equal.
QImage ekrandaki(const QImage& img) {
    return QPixmap::fromImage(img).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool koseler_saydam(const QImage& img) {
    // Width is used for both axes, so the image is taken to be square; callers check the size
    // first.
    const int s = img.width() - 1;
    for (QPoint p : {QPoint(0, 0), QPoint(s, 0), QPoint(0, s), QPoint(s, s)})
        if (qAlpha(img.pixel(p)) != 0) return false;
    return true;
}

// Opak piksellerin ağırlıklı ortalama rengi.
QColor ortalama_renk(const QImage& img) {
    // Only pixels with alpha of 250 or more contribute, so edges blended with the transparent
    // background do not shift the average; with no such pixel an invalid QColor is returned.
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qAlpha(p) < 250) continue;
            r += qRed(p), g += qGreen(p), b += qBlue(p), n += 1;
        }
    if (n == 0) return {};
    return QColor(int(r / n), int(g / n), int(b / n));
}

}  // namespace

TEST(IkonUret, KullanilanHerKodNoktasiIcinGorunurGlif) {
    for (char16_t kod : KULLANILAN) {
        SCOPED_TRACE(QString::number(kod, 16).toStdString());
        bool tabloda = false;
        // The code point must match some entry of kit::ikon_eslemeleri(); the loop ORs the
        // comparison over every entry.
        for (const auto& e : kit::ikon_eslemeleri()) tabloda |= e.segoe == kod;
        EXPECT_TRUE(tabloda);
        // Linux'ta gerçek bir yazı tipi glifi çizilmeli (sade şekil değil).
        EXPECT_NE(kit::ikon_kaynagi(QString(QChar(kod))), kit::IkonKaynagi::Sekil);
        // Font pixel size and image side pairs: for 16 in 22 the box centre must lie within 2 px
        // of 11, that is between 9 and 13.
        for (auto [font, boyut] : {std::pair{16, 22}, std::pair{18, 24}, std::pair{26, 30}}) {
            const IkiModluResim r = ikon_uret(QString(QChar(kod)), font, boyut, IkonRengi("#2fa572"));
            for (const QImage* img : {&r.acik, &r.koyu}) {
                ASSERT_EQ(img->size(), QSize(boyut, boyut));
                EXPECT_TRUE(img->hasAlphaChannel());
                EXPECT_TRUE(koseler_saydam(*img));
                // Görünür bir glif: yeterince opak piksel, yazı boyutu
                // mertebesinde bir kutu, resmin ortasında.
                EXPECT_GE(gorunur_piksel(*img), font / 2);
                const QRect k = glif_kutusu(*img);
                // Integer division sets the lower bound, e.g. 16 / 3 = 5 px; the width must also
                // not exceed the image side.
                EXPECT_GE(k.width(), font / 3);
                EXPECT_GE(k.height(), font / 3);
                EXPECT_LE(k.width(), boyut);
                EXPECT_NEAR(k.center().x(), boyut / 2.0, 2.0);
                EXPECT_NEAR(k.center().y(), boyut / 2.0, 2.0);
            }
            EXPECT_EQ(r.boyut, boyut);
        }
    }
}

TEST(IkonUret, RenkCiftiAcikVeKoyuResimdeFarkli) {
    // A colour pair such as RENK_METIN_ANA gives different light-mode and dark-mode images, told
    // apart here by the lightness of their opaque pixels.
    const IkiModluResim r = ikon_uret(QString(QChar(0xE713)), 22, 28, renkler::RENK_METIN_ANA);
    const QColor acik = ortalama_renk(r.acik), koyu = ortalama_renk(r.koyu);
    EXPECT_LT(acik.lightness(), 40);   // neredeyse siyah (#0F172A)
    EXPECT_GT(koyu.lightness(), 240);  // beyaz
    // A plain hex colour gives one image for both modes, filled with exactly that colour.
    const IkiModluResim tek = ikon_uret(QString(QChar(0xE713)), 22, 28, "#3498db");
    EXPECT_EQ(tek.acik, tek.koyu);
    EXPECT_EQ(ortalama_renk(tek.acik), QColor("#3498db"));
}

TEST(IkonUret, VarsayilanlarVeSaydamZemin) {
    // Called with only the text, the defaults give a 24×24 image in white.
    const IkiModluResim r = ikon_uret(QString(QChar(0xE73E)));
    EXPECT_EQ(r.acik.size(), QSize(24, 24));
    EXPECT_EQ(ortalama_renk(r.acik), QColor("white"));
    // Boş pikseller tamamen saydam beyaz.
    EXPECT_EQ(r.acik.pixel(0, 0), qRgba(255, 255, 255, 0));
}

TEST(IkonUret, BilinmeyenKodVeBosMetinCokmez) {
    // An unknown code point falls back to a drawn shape (IkonKaynagi::Sekil) that still has
    // visible pixels; empty text still gives a 24 px image, and zero sizes still give a non-empty
    // result.
    const IkiModluResim bilinmeyen = ikon_uret(QString(QChar(0xE001)), 18, 24);
    EXPECT_EQ(kit::ikon_kaynagi(QString(QChar(0xE001))), kit::IkonKaynagi::Sekil);
    EXPECT_GT(gorunur_piksel(bilinmeyen.acik), 10);  // sade şekil
    EXPECT_TRUE(koseler_saydam(bilinmeyen.acik));
    const IkiModluResim bos = ikon_uret(QString(), 18, 24);
    EXPECT_EQ(bos.acik.size(), QSize(24, 24));
    const IkiModluResim sifir = ikon_uret(QString(QChar(0xE713)), 0, 0);
    EXPECT_FALSE(sifir.bos());
}

TEST(IkonUret, BagliButonVeEtiketGorunumeGoreResimDegistirir) {
    // Starts in light appearance so the first comparison is against acik; switching to Koyu must
    // update both bound widgets without binding them again.
    renkler::gorunum_ayarla(renkler::Gorunum::Acik);
    const IkiModluResim r = ikon_uret(QString(QChar(0xE74D)), 14, 20, renkler::RENK_METIN_ANA);
    QPushButton b;
    QLabel l;
    kit::ikonu_bagla(&b, r);
    kit::resmi_bagla(&l, r);
    EXPECT_EQ(b.iconSize(), QSize(20, 20));
    EXPECT_EQ(l.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), ekrandaki(r.acik));
    renkler::gorunum_ayarla(renkler::Gorunum::Koyu);
    EXPECT_EQ(l.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), ekrandaki(r.koyu));
    EXPECT_EQ(b.icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32), ekrandaki(r.koyu));
    EXPECT_NE(ekrandaki(r.acik), ekrandaki(r.koyu));
}
