/*
 * Tests for kit::Surukleme, which opens a floating card once the pointer moves past a threshold,
 * moves it with the pointer, hands back the dragged data on drop and scrolls an area while the
 * pointer stays in an edge band. Sahne builds a shown window with a tall scroll area, a frame that
 * carries the "hedef" property and a plain label. surukleme_kur wires a drag to it with a card
 * factory that counts the cards it builds and a scroll callback that moves the bar 3 px per unit.
 * Calls go basla, then hareket any number of times, then birak; a new basla or destroying the
 * object closes an open card.
 */
#include "arayuz/pencere_kiti/surukleme.h"
#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

// Belgeler ekranının ve takvim ızgarasının ayarları.
constexpr kit::KenarKaydirmasi BELGELER{80, 6, 3, 12};
// Same band width as BELGELER but smaller steps; the decision table below shows the other values
// setting the middle step, the smallest step at the band's inner edge and the growth toward the
// outer edge.
constexpr kit::KenarKaydirmasi TAKVIM{80, 2, 1, 4};

// Uzun içerikli bir kaydırma alanı olan pencere; kenar kaydırması onu kaydırır.
struct Sahne {
    // 400x400 window at (100,100); the scroll area, the target frame and the plain label are
    // stacked in it with no margins.
    QWidget pencere;
    QScrollArea* alan = nullptr;
    QFrame* hedef = nullptr;     // "hedef" özelliğini taşır
    QLabel* hedef_ici = nullptr;
    QLabel* bos = nullptr;       // özelliksiz

    Sahne() {
        pencere.setGeometry(100, 100, 400, 400);
        auto* d = new QVBoxLayout(&pencere);
        d->setContentsMargins(0, 0, 0, 0);
        alan = new QScrollArea(&pencere);
        // The area is 300 px high and its content 3000 px, so the vertical bar has range to scroll
        // both ways from 1500.
        alan->setFixedHeight(300);
        auto* ic = new QWidget;
        ic->setFixedSize(360, 3000);
        alan->setWidget(ic);
        d->addWidget(alan);
        hedef = new QFrame(&pencere);
        // The drop target is found by this property; its inner label has none, so lookups from the
        // label must climb to this frame.
        hedef->setProperty("hedef", QStringLiteral("H1"));
        hedef->setFixedHeight(50);
        auto* hd = new QVBoxLayout(hedef);
        hedef_ici = new QLabel(QStringLiteral("hedef"), hedef);
        hd->addWidget(hedef_ici);
        d->addWidget(hedef);
        bos = new QLabel(QStringLiteral("boş"), &pencere);
        d->addWidget(bos);
        pencere.show();
    }
    // Scrolling and hit tests use global positions, which are only meaningful once the window is
    // exposed.
    bool hazir() { return QTest::qWaitForWindowExposed(&pencere, test::BEKLEME_SINIRI_MS); }
    // The area's rectangle in global coordinates, the same coordinates the drag's pointer
    // positions use.
    QRect alan_dikdortgeni() const { return QRect(alan->mapToGlobal(QPoint(0, 0)), alan->size()); }
    QScrollBar* cubuk() const { return alan->verticalScrollBar(); }
    static QPoint ortasi(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
};

using Surukleme = kit::Surukleme<QString>;

// Sürüklemeyi sahneye bağlar: kart 40x20 px, kaydırmada bir birim 3 px.
std::unique_ptr<Surukleme> surukleme_kur(Sahne& s, int* kurulan_kart, std::optional<kit::KenarKaydirmasi> kenar = BELGELER) {
    // Settings are a 2 px threshold, a (5,5) card offset from the pointer and the given
    // edge-scroll settings, or none; the factory counts calls so tests can check that each drag
    // builds at most one card.
    auto sr = std::make_unique<Surukleme>(Surukleme::Ayar{2, {5, 5}, kenar}, [&s, kurulan_kart](const QString& metin) {
        ++*kurulan_kart;
        QFrame* kart = kit::yuzen_pencere(&s.pencere, QStringLiteral("kart"));
        kart->setFixedSize(40, 20);
        new QLabel(metin, kart);
        return kart;
    });
    // Each scroll unit moves the bar 3 px, so a step of 15 units is 45 px.
    sr->kaydirma_bagla([&s] { return s.alan_dikdortgeni(); },
                       [&s](int birim) { s.cubuk()->setValue(s.cubuk()->value() + 3 * birim); });
    return sr;
}

// Gösterilmiş sahne ve kurulan kartların sayısı.
class SuruklemeSahnesi : public ::testing::Test {
protected:
    // Fails before any test body runs if the window never became exposed.
    void SetUp() override { ASSERT_TRUE(s.hazir()); }
    Sahne s;
    int kurulan = 0;
};

}  // namespace

TEST(Surukleme, KenarKaydirmasininKarari) {
    struct Durum {
        const kit::KenarKaydirmasi* ayar;
        int y, yon, gecikme, adim;
    };
    // Alan: üst kenar 100, yükseklik 400 -> bantlar 100..180 ve 420..500.
    for (const Durum& d : std::vector<Durum>{
             {&BELGELER, 300, 0, 50, 6},  {&BELGELER, 100, -1, 5, 15}, {&BELGELER, 140, -1, 17, 9},
             {&BELGELER, 179, -1, 29, 3}, {&BELGELER, 180, 0, 50, 6},  {&BELGELER, 40, -1, 5, 15},
             {&BELGELER, 500, 1, 5, 15},  {&BELGELER, 620, 1, 5, 15},  {&BELGELER, 421, 1, 29, 3},
             {&BELGELER, 420, 0, 50, 6},  {&TAKVIM, 300, 0, 50, 2},    {&TAKVIM, 100, -1, 5, 5},
             {&TAKVIM, 140, -1, 17, 3},   {&TAKVIM, 179, -1, 29, 1},   {&TAKVIM, 0, -1, 5, 5},
             {&TAKVIM, 480, 1, 11, 4},    {&TAKVIM, 420, 0, 50, 2}}) {
        // Area top 100 and height 400; each row gives the pointer y and the expected direction,
        // delay and step.
        const auto k = kit::kaydirma_karari(*d.ayar, 100, 400, d.y);
        SCOPED_TRACE(testing::Message() << "adim_artisi " << d.ayar->adim_artisi << ", y " << d.y);
        EXPECT_EQ(k.yon, d.yon);
        EXPECT_EQ(k.gecikme, d.gecikme);
        EXPECT_EQ(k.adim, d.adim);
    }
}

TEST_F(SuruklemeSahnesi, KartEsiktenSonraAcilirVeIsaretciyiIzler) {
    // No edge scrolling here, so only the threshold, the card and drop behaviour are tested.
    auto sr = surukleme_kur(s, &kurulan, std::nullopt);
    const QPoint p = Sahne::ortasi(s.bos);

    // Sürükleme yokken hareket ve bırakma hiçbir şey yapmaz.
    sr->hareket(p + QPoint(50, 0));
    EXPECT_FALSE(sr->kart());
    EXPECT_FALSE(sr->birak());

    sr->basla(p, QStringLiteral("A"));
    ASSERT_TRUE(sr->veri());
    // Eşik karesinin içinde (iki eksende de en çok 2 px) kart açılmaz; bırakma tıklamadır.
    for (const QPoint d : {QPoint(2, 2), QPoint(-2, 0), QPoint(0, -2)}) {
        sr->hareket(p + d);
        EXPECT_FALSE(sr->kart()) << d.x() << "," << d.y();
        EXPECT_TRUE(sr->tiklama_mi(p + d));
    }
    // 3 px on one axis is already past the threshold, so it is no longer a click.
    EXPECT_FALSE(sr->tiklama_mi(p + QPoint(0, 3)));
    EXPECT_EQ(kurulan, 0);

    // Bir eksende 3 px: kart açılır, işaretçinin 5 px sağ altında.
    sr->hareket(p + QPoint(0, 3));
    ASSERT_TRUE(sr->kart());
    EXPECT_TRUE(sr->kart()->isVisible());
    // The card sits at the pointer plus the (5,5) offset: p+(0,3)+(5,5) = p+(5,8).
    EXPECT_EQ(sr->kart()->pos(), p + QPoint(5, 8));
    QPointer<QWidget> kart = sr->kart();
    // Sonraki hareketler aynı kartı taşır.
    for (const QPoint d : {QPoint(40, -30), QPoint(-60, 10), QPoint(1, 1)}) {
        sr->hareket(p + d);
        EXPECT_EQ(sr->kart(), kart.data());
        EXPECT_EQ(kart->pos(), p + d + QPoint(5, 5));
    }
    EXPECT_EQ(kurulan, 1);

    // Bırakma: veri döner, kart kapanır ve silinir, sürükleme biter.
    const auto veri = sr->birak();
    ASSERT_TRUE(veri);
    EXPECT_EQ(*veri, QStringLiteral("A"));
    EXPECT_FALSE(sr->kart());
    EXPECT_FALSE(sr->veri());
    // The card is deleted later, so the test waits for the QPointer to clear.
    EXPECT_TRUE(test::bekle_ki([&] { return kart.isNull(); }));
    EXPECT_FALSE(sr->birak());

    // Bırakılmamış sürüklemenin kartı yeni basışta kapanır.
    sr->basla(p, QStringLiteral("B"));
    sr->hareket(p + QPoint(30, 0));
    kart = sr->kart();
    ASSERT_TRUE(kart);
    // A new press while a card is open closes that card and replaces the dragged data.
    sr->basla(p, QStringLiteral("C"));
    EXPECT_FALSE(sr->kart());
    EXPECT_TRUE(test::bekle_ki([&] { return kart.isNull(); }));
    EXPECT_EQ(*sr->veri(), QStringLiteral("C"));

    // Sürükleme nesnesi giderken açık kartını da götürür.
    sr->hareket(p + QPoint(30, 0));
    kart = sr->kart();
    ASSERT_TRUE(kart);
    // Destroying the drag object deletes its open card right away, without waiting for the event
    // loop.
    sr.reset();
    EXPECT_TRUE(kart.isNull());
}

TEST_F(SuruklemeSahnesi, KenarKaydirmasiIsaretciBanttaDurdukcaSurer) {
    auto sr = surukleme_kur(s, &kurulan);
    const QRect alan = s.alan_dikdortgeni();
    const QPoint orta = alan.center();
    // Starts the bar in the middle of its range so both scroll directions have room.
    s.cubuk()->setValue(1500);

    // Kart açılmadan bantta olmak kaydırmaz.
    sr->basla(QPoint(orta.x(), alan.top() + 1), QStringLiteral("A"));
    // The pointer is in the top band, but the 1 px move is below the threshold, so no card opens
    // and nothing scrolls.
    sr->hareket(QPoint(orta.x() + 1, alan.top()));
    EXPECT_FALSE(sr->kart());
    EXPECT_FALSE(sr->auto_scrolling());
    EXPECT_EQ(s.cubuk()->value(), 1500);

    // Ortada kart açılır, kaydırma yok.
    sr->hareket(orta);
    ASSERT_TRUE(sr->kart());
    EXPECT_FALSE(sr->auto_scrolling());
    EXPECT_EQ(sr->scroll_dir(), 0);

    // Üst kenarda: ilk adım hemen (15 birim = 45 px), sonra işaretçi kımıldamadan sürer.
    sr->hareket(QPoint(orta.x(), alan.top()));
    EXPECT_TRUE(sr->auto_scrolling());
    EXPECT_EQ(sr->scroll_dir(), -1);
    EXPECT_EQ(sr->scroll_speed(), 5);
    EXPECT_EQ(sr->scroll_step(), 15);
    // The first step happens at once: 15 units of 3 px move the bar from 1500 to 1455.
    EXPECT_EQ(s.cubuk()->value(), 1455);
    // Waiting for four more 45 px steps proves the timer keeps scrolling while the pointer stands
    // still.
    ASSERT_TRUE(test::bekle_ki([&] { return s.cubuk()->value() <= 1455 - 4 * 45; }));
    // Every step was a whole 15 units, so the total distance is a multiple of 45.
    EXPECT_EQ((1500 - s.cubuk()->value()) % 45, 0);

    // Banttan çıkınca durur; bekleyen adım kaydırmaz.
    sr->hareket(orta);
    EXPECT_FALSE(sr->auto_scrolling());
    EXPECT_EQ(sr->scroll_dir(), 0);
    const int durdugu = s.cubuk()->value();
    // Runs pending timers for 100 ms to check that an already scheduled step does nothing after
    // scrolling stopped.
    ASSERT_TRUE(test::zamanlayicilar_calissin(100));
    EXPECT_EQ(s.cubuk()->value(), durdugu);

    // Alt bandın iç kenarına yakın: aşağı, yavaş ve küçük adımlarla.
    sr->hareket(QPoint(orta.x(), alan.top() + alan.height() - 79));
    EXPECT_EQ(sr->scroll_dir(), 1);
    EXPECT_EQ(sr->scroll_speed(), 29);
    EXPECT_EQ(sr->scroll_step(), 3);
    // As at the top, the first step is applied at once on entering the band.
    EXPECT_EQ(s.cubuk()->value(), durdugu + 9);
    ASSERT_TRUE(test::bekle_ki([&] { return s.cubuk()->value() >= durdugu + 3 * 9; }));

    // Bırakma kaydırmayı durdurur.
    ASSERT_TRUE(sr->birak());
    EXPECT_FALSE(sr->auto_scrolling());
    EXPECT_EQ(sr->scroll_dir(), 0);
    const int birakilan = s.cubuk()->value();
    ASSERT_TRUE(test::zamanlayicilar_calissin(100));
    EXPECT_EQ(s.cubuk()->value(), birakilan);

    // Kaydırırken sürükleme nesnesi giderse bekleyen adım ona ulaşmaz.
    sr->basla(orta, QStringLiteral("B"));
    sr->hareket(QPoint(orta.x(), alan.top()));
    ASSERT_TRUE(sr->auto_scrolling());
    // Destroying the drag object while scrolling must leave the bar unmoved by any step still
    // pending.
    sr.reset();
    const int son = s.cubuk()->value();
    ASSERT_TRUE(test::zamanlayicilar_calissin(100));
    EXPECT_EQ(s.cubuk()->value(), son);
}

TEST_F(SuruklemeSahnesi, KartKurulamazsaKartVeKaydirmaYok) {
    int kaydirma = 0;
    // A factory that returns null means no card can be built for this drag.
    Surukleme sr({2, {5, 5}, BELGELER}, [](const QString&) -> QWidget* { return nullptr; });
    sr.kaydirma_bagla([this] { return s.alan_dikdortgeni(); }, [&kaydirma](int) { ++kaydirma; });
    const QRect alan = s.alan_dikdortgeni();
    sr.basla(alan.center(), QStringLiteral("A"));
    sr.hareket(QPoint(alan.center().x(), alan.top()));
    EXPECT_FALSE(sr.kart());
    EXPECT_FALSE(sr.auto_scrolling());
    EXPECT_EQ(kaydirma, 0);
    // Without a card the drag still holds its data, so release returns it.
    EXPECT_TRUE(sr.birak());
}

TEST_F(SuruklemeSahnesi, KaydirmaHatasiSuruklemeyiDurdurmaz) {
    auto sr = surukleme_kur(s, &kurulan);
    int deneme = 0;
    // Replaces the scroll callback with one that counts attempts and throws each time.
    sr->kaydirma_bagla([this] { return s.alan_dikdortgeni(); }, [&deneme](int) {
        ++deneme;
        throw std::runtime_error("kaydırılamadı");
    });
    const QRect alan = s.alan_dikdortgeni();
    sr->basla(alan.center(), QStringLiteral("A"));
    sr->hareket(QPoint(alan.center().x(), alan.top()));
    ASSERT_TRUE(sr->kart());
    // Scrolling keeps retrying after each exception, so at least three attempts are made.
    EXPECT_TRUE(test::bekle_ki([&] { return deneme >= 3; }));
    sr->hareket(alan.center() + QPoint(10, 0));
    // The card still follows the pointer after the failed scrolls: center+(10,0)+(5,5).
    EXPECT_EQ(sr->kart()->pos(), alan.center() + QPoint(15, 5));
    EXPECT_TRUE(sr->birak());
}

TEST_F(SuruklemeSahnesi, BirakmaHedefiOzelligiTasiyanIlkUst) {
    // Özellik çocuğun üstündeki çerçevededir.
    EXPECT_EQ(kit::birakma_hedefi(Sahne::ortasi(s.hedef_ici), "hedef"), s.hedef);
    // The lookup returns the nearest widget at the position, or a widget above it, that has the
    // named property.
    EXPECT_EQ(kit::birakma_hedefi(Sahne::ortasi(s.hedef), "hedef"), s.hedef);
    // Özelliksiz widget ve pencerelerin dışı: hedef yok.
    EXPECT_EQ(kit::birakma_hedefi(Sahne::ortasi(s.bos), "hedef"), nullptr);
    EXPECT_EQ(kit::birakma_hedefi(Sahne::ortasi(s.hedef_ici), "baska"), nullptr);
    // A position far outside the window has no widget under it, so there is no target.
    EXPECT_EQ(kit::birakma_hedefi(s.pencere.geometry().bottomRight() + QPoint(500, 500), "hedef"), nullptr);
}
