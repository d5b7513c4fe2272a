/*
 * Checks the color palette module against hard-coded expectations. Each light/dark pair in
 * TUM_CIFTLER must match a literal copy of the table, by index, and parse as a QColor. Status
 * colors must carry fixed base and hover values. ad() and registered listeners must follow the
 * global appearance set by gorunum_ayarla. Text colors, and colors adjusted by okunur_renk, must
 * reach EN_AZ_KARSITLIK contrast on the listed surfaces. The expected hex strings are duplicated
 * in this file, so any palette edit must be repeated here.
 */
#include "arayuz/renkler/renkler.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cstring>
#include <memory>

using namespace renkler;

namespace {
// One expected entry: the constant's name plus its light and dark hex strings, compared as raw
// text with EXPECT_STREQ, so letter case must match the source table exactly.
struct BeklenenCift {
    const char* ad;
    const char* acik;
    const char* koyu;
};

// Paletin tablosu (açık, koyu) olduğu gibi.
constexpr BeklenenCift PALET[] = {
    {"RENK_IC_ZEMIN", "#E2E8F0", "#1A1A1A"},
    {"RENK_PASIF_BG", "#CBD5E1", "#444444"},
    {"RENK_PASIF_FG", "#94A3B8", "#CCCCCC"},
    {"RENK_TAKVIM_BASLIK_ARKAPLAN", "#CBD5E1", "#333333"},
    {"RENK_TAKVIM_BASLIK_METIN", "#0F172A", "#FFFFFF"},
    {"RENK_TAKVIM_CIZGI", "#94A3B8", "#444444"},
    {"RENK_POPUP_ARKAPLAN", "#F1F5F9", "#252525"},
    {"RENK_POPUP_CERCEVE", "#94A3B8", "#3A3A3A"},
    {"RENK_ANA_ARKAPLAN", "#E2E8F0", "#212121"},
    {"RENK_SOL_PANEL", "#CBD5E1", "#2B2B2B"},
    {"RENK_KART", "#CBD5E1", "#2B2B2B"},
    {"RENK_METIN_ANA", "#0F172A", "#FFFFFF"},
    {"RENK_METIN_SONUK", "#475569", "#CCCCCC"},
    {"RENK_METIN_KOYU_SONUK", "#4B5563", "#B3B3B3"},
    {"RENK_METIN_PASIF_BUTON", "#475569", "#CCCCCC"},
    {"RENK_CIZGI", "#94A3B8", "#444444"},
    {"RENK_OGRENCI_KATILMIYOR", "#4F5B6D", "#B3B3B3"},
};
}  // namespace

TEST(Renkler, PaletTamOlarakOnYediCiftTasir) {
    // ASSERT stops the test before the loop could index past the shorter array; entries are then
    // compared position by position, so reordering the palette also fails.
    ASSERT_EQ(TUM_CIFTLER.size(), std::size(PALET));
    for (size_t i = 0; i < TUM_CIFTLER.size(); ++i) {
        // Tags any failure inside this iteration with the color's name.
        SCOPED_TRACE(PALET[i].ad);
        EXPECT_STREQ(TUM_CIFTLER[i].ad, PALET[i].ad);
        EXPECT_STREQ(TUM_CIFTLER[i].cift.acik, PALET[i].acik);
        EXPECT_STREQ(TUM_CIFTLER[i].cift.koyu, PALET[i].koyu);
        // Beyond matching text, both strings must parse to a valid QColor through renk() in each
        // appearance.
        EXPECT_TRUE(renk(TUM_CIFTLER[i].cift, Gorunum::Acik).isValid());
        EXPECT_TRUE(renk(TUM_CIFTLER[i].cift, Gorunum::Koyu).isValid());
    }
}

TEST(Renkler, DurumRenkleriVeUzerindeTonlari) {
    const struct {
        DurumRengi r;
        const char* renk;
        const char* hover;
    } tablo[] = {
        {RENK_BASARI, "#2b9348", "#217a3a"}, {RENK_ONAY, "#2fa572", "#217a54"},
        {RENK_HATA, "#ae3a3a", "#8c2e2e"},   {RENK_UYARI, "#d48c00", "#b07500"},
        {RENK_BILGI, "#1f538d", "#143d66"},  {RENK_BILGI_ACIK, "#3498db", "#2980b9"},
    };
    // Each status color is checked for its base value and its separate hover value.
    for (const auto& t : tablo) {
        EXPECT_STREQ(t.r.renk, t.renk);
        EXPECT_STREQ(t.r.hover, t.hover);
    }
}

// Changes the global appearance, so this test leaves the process in the dark appearance it sets
// last.
TEST(Renkler, CiftinRengiGorunumuIzlerVeDinleyicilerHaberAlir) {
    gorunum_ayarla(Gorunum::Koyu);
    // ad() yields the lowercase form of the table's "#FFFFFF", so the expectations in this test
    // are written in lowercase.
    EXPECT_EQ(ad(RENK_METIN_ANA), "#ffffff");
    EXPECT_EQ(gorunum_adi(gorunum()), "Dark");

    auto baglam = std::make_unique<QObject>();
    int cagri = 0;
    QString son;
    // The listener is tied to a QObject context; as the next checks show, it runs once immediately
    // on registration and again on each appearance change.
    gorunum_degisince(baglam.get(), [&] {
        ++cagri;
        son = ad(RENK_ANA_ARKAPLAN);
    });
    EXPECT_EQ(cagri, 1);  // hemen bir kez
    EXPECT_EQ(son, "#212121");

    gorunum_ayarla(Gorunum::Acik);
    EXPECT_EQ(cagri, 2);
    EXPECT_EQ(son, "#e2e8f0");
    EXPECT_EQ(gorunum_adi(gorunum()), "Light");

    // Destroying the context disconnects the listener, so the later change to dark leaves the call
    // count at 2.
    baglam.reset();  // bağlam gidince bağlantı kopar
    gorunum_ayarla(Gorunum::Koyu);
    EXPECT_EQ(cagri, 2);
}

// Her metin rengi her yüzeyde, iki görünümde de en az 4.5:1 okunur.
TEST(Renkler, MetinRenkleriHerYuzeydeOkunur) {
    // Pins the scale: 21 for black on white, 1 for identical colors, and a mid case (white on
    // #1f538d) to two decimals.
    EXPECT_NEAR(karsitlik(QColor("#000000"), QColor("#FFFFFF")), 21.0, 1e-9);
    EXPECT_NEAR(karsitlik(QColor("#777777"), QColor("#777777")), 1.0, 1e-9);
    EXPECT_NEAR(karsitlik(QColor("#FFFFFF"), QColor("#1f538d")), 7.84, 0.01);
    // Every text color is checked against every surface, in both appearances; the failure message
    // names the offending foreground and background hex.
    for (const Gorunum g : {Gorunum::Acik, Gorunum::Koyu})
        for (const RenkCifti& m : METIN_RENKLERI)
            for (const RenkCifti& z : METIN_ZEMINLERI)
                EXPECT_GE(karsitlik(renk(m, g), renk(z, g)), EN_AZ_KARSITLIK)
                    << (g == Gorunum::Acik ? m.acik : m.koyu) << " / " << (g == Gorunum::Acik ? z.acik : z.koyu);
}

// Okunur ton: yeterince okunan renk aynen kalır; okunmayan, tonu korunarak
// açık zeminde koyulaşır, koyu zeminde açılır ve en az 4.5:1 olur.
TEST(Renkler, OkunurRenkTonuKorur) {
    // A color that is already readable on the surface is returned unchanged.
    EXPECT_EQ(okunur_renk(QColor("#1f538d"), QColor("#F1F5F9")), QColor("#1f538d"));
    for (const char* zemin : {"#F1F5F9", "#E2E8F0", "#252525", "#212121", "#777777"})
        for (const char* r : {"#2b9348", "#ae3a3a", "#d48c00", "#1f538d", "#3498db", "#ffffff", "#000000"}) {
            const QColor z(zemin), o = okunur_renk(QColor(r), z);
            EXPECT_GE(karsitlik(o, z), EN_AZ_KARSITLIK) << r << " / " << zemin;
            // Hue is compared only for saturated colors (above 0.1) that actually needed adjusting
            // and were not pushed all the way to black or white, since gray, black and white have
            // no meaningful hue.
            if (QColor(r).hslSaturationF() > 0.1 && karsitlik(QColor(r), z) < EN_AZ_KARSITLIK && o != QColor(Qt::black) &&
                o != QColor(Qt::white)) {
                EXPECT_NEAR(o.hslHueF(), QColor(r).hslHueF(), 0.01) << r << " / " << zemin;
            }
            // A surface counts as light when black contrasts with it more than white does; #777777
            // is included to exercise this split near the middle.
            const bool acik = karsitlik(z, QColor(Qt::black)) > karsitlik(z, QColor(Qt::white));
            if (karsitlik(QColor(r), z) < EN_AZ_KARSITLIK) {
                // Only for colors that needed adjusting: the result must be darker than the input
                // exactly when the surface is light.
                EXPECT_EQ(o.lightnessF() < QColor(r).lightnessF(), acik) << r << " / " << zemin;
            }
        }
}
