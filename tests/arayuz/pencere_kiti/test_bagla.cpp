/*
 * Checks the kit's binding helpers, which give widgets stylesheets built from palette colours for
 * the current appearance mode. Switching renkler::gorunum_ayarla rewrites those stylesheets in
 * place without rebinding. ModGeriAl restores the global mode afterwards so changes don't leak
 * between tests.
 */
#include "arayuz/pencere_kiti/bagla.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

using renkler::Gorunum;

namespace {
// Testten sonra görünüm modunu eski haline getirir.
struct ModGeriAl {
    // Captures the mode in effect when the guard is created.
    Gorunum eski = renkler::gorunum();
    ~ModGeriAl() { renkler::gorunum_ayarla(eski); }
};
}  // namespace

TEST(KitBagla, ZeminVeYaziRengiGorunumuIzler) {
    ModGeriAl geri;
    renkler::gorunum_ayarla(Gorunum::Koyu);
    QFrame adsiz, adli;
    adli.setObjectName(QStringLiteral("kart"));
    QLabel etiket, saydam;
    kit::arka_plan_bagla(&adsiz, renkler::RENK_KART);
    kit::arka_plan_bagla(&adli, renkler::RENK_SOL_PANEL, 8, QStringLiteral("border: none;"));
    kit::yazi_rengi_bagla(&etiket, renkler::RENK_METIN_ANA);
    // Passing true also adds a transparent background.
    kit::yazi_rengi_bagla(&saydam, renkler::RENK_METIN_SONUK, true);

    // Adsız widget'a kendine özgü bir ad verilir; seçici yalnız ona uyar.
    ASSERT_FALSE(adsiz.objectName().isEmpty());
    EXPECT_TRUE(adsiz.testAttribute(Qt::WA_StyledBackground));
    // Without a radius argument the radius is 0px; the named frame uses its own name as selector
    // and appends the extra CSS.
    EXPECT_EQ(adsiz.styleSheet(), QStringLiteral("#%1 { background-color: #2b2b2b; border-radius: 0px; }").arg(adsiz.objectName()));
    EXPECT_EQ(adli.styleSheet(), QStringLiteral("#kart { background-color: #2b2b2b; border-radius: 8px; border: none; }"));
    EXPECT_EQ(etiket.styleSheet(), QStringLiteral("color: #ffffff;"));
    EXPECT_EQ(saydam.styleSheet(), QStringLiteral("color: #cccccc; background: transparent;"));

    // Changing the mode restyles already-bound widgets with the light-mode colours.
    renkler::gorunum_ayarla(Gorunum::Acik);
    EXPECT_TRUE(adsiz.styleSheet().contains(QStringLiteral("#cbd5e1")));
    EXPECT_TRUE(adli.styleSheet().contains(QStringLiteral("#cbd5e1")));
    EXPECT_EQ(etiket.styleSheet(), QStringLiteral("color: #0f172a;"));
    EXPECT_EQ(saydam.styleSheet(), QStringLiteral("color: #475569; background: transparent;"));
}

TEST(KitBagla, SolPanelVeBaslik) {
    ModGeriAl geri;
    renkler::gorunum_ayarla(Gorunum::Acik);
    QWidget ust;
    const auto [panel, duzen] = kit::sol_panel_kur(&ust, 12);
    EXPECT_EQ(panel->parentWidget(), &ust);
    EXPECT_EQ(panel->objectName(), QStringLiteral("solPanel"));
    EXPECT_EQ(panel->minimumWidth(), 250);
    EXPECT_EQ(panel->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(panel->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(panel->layout(), duzen);
    // Top margin comes from the argument (12); the other sides stay at 10.
    EXPECT_EQ(duzen->contentsMargins(), QMargins(10, 12, 10, 10));
    EXPECT_EQ(panel->styleSheet(), QStringLiteral("QFrame#solPanel { background:#cbd5e1; border-radius:10px; }"));

    QLabel* baslik = kit::panel_basligi(QStringLiteral("SINIFLAR"), panel);
    EXPECT_EQ(baslik->text(), QStringLiteral("SINIFLAR"));
    EXPECT_TRUE(baslik->font().bold());
    EXPECT_EQ(baslik->alignment(), Qt::AlignCenter);
    renkler::gorunum_ayarla(Gorunum::Koyu);
    EXPECT_EQ(panel->styleSheet(), QStringLiteral("QFrame#solPanel { background:#2b2b2b; border-radius:10px; }"));
    EXPECT_EQ(baslik->styleSheet(), QStringLiteral("color: #ffffff; background: transparent;"));
}

TEST(KitBagla, KarsilamaMetniAlaninOraninaYerlesir) {
    // The label is placed in proportion to the area: 1000×600 gives (80, 90), and 500×200 gives
    // (40, 30), which is 8% of width and 15% of height.
    kit::KarsilamaAlani alan(QStringLiteral("Hoş geldiniz\nikinci satır"), nullptr);
    alan.resize(1000, 600);
    alan.show();
    auto* etiket = alan.findChild<QLabel*>();
    ASSERT_NE(etiket, nullptr);
    // Plain text, so the welcome string is never read as rich text.
    EXPECT_EQ(etiket->textFormat(), Qt::PlainText);
    EXPECT_EQ(etiket->pos(), QPoint(80, 90));
    alan.resize(500, 200);
    EXPECT_EQ(etiket->pos(), QPoint(40, 30));
}
