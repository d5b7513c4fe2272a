/*
 * Tests for the window kit: resource path lookup, title-bar colour attributes, theme switching and
 * its effect on the application palette and style sheet, smart top-level windows, progress
 * windows, background jobs and palette contrast. Several tests switch the global appearance
 * through kit::temayi_uygula or kit::gorunum_degistir and set it back to dark (Koyu) at the end,
 * so later tests start from a known state. Waits go through ::test::bekle_ki, which polls a
 * condition, and ::test::zamanlayicilar_calissin, which lets pending timers and queued events run
 * for a given time.
 */
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/baslik_cubugu.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/kaynak_yolu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QThread>

#include <memory>
#include <stdexcept>

using renkler::Gorunum;

namespace {
// Ortam değişkenini test süresince değiştirir.
struct OrtamDegiskeni {
    // The variable's name and its value from before the test; vardi tells an unset variable apart
    // from one set to an empty value, so the destructor can restore either state exactly.
    QByteArray ad, eski;
    bool vardi;
    // The old value and whether the variable was set are read before it is changed; a null deger
    // unsets the variable for the scope instead of setting it.
    OrtamDegiskeni(const char* a, const QByteArray* deger) : ad(a), eski(qgetenv(a)), vardi(qEnvironmentVariableIsSet(a)) {
        if (deger) qputenv(a, *deger); else qunsetenv(a);
    }
    // Runs at scope end, so the next block or test sees the original environment even if an EXPECT
    // in between failed.
    ~OrtamDegiskeni() {
        if (vardi) qputenv(ad.constData(), eski); else qunsetenv(ad.constData());
    }
};
}  // namespace

TEST(KaynakYolu, OrtamKokuProgramKlasoruVeCalismaKlasoru) {
    const QByteArray kok = "/tmp/tovalin_kok";
    {
        // With the root variable set, the relative path is joined under that root as given, for
        // both assets and other folders.
        OrtamDegiskeni o("TOVALIN_KAYNAK_KOKU", &kok);
        EXPECT_EQ(kaynak_yolunu_bul("assets/tovalin_logo.png"), "/tmp/tovalin_kok/assets/tovalin_logo.png");
        EXPECT_EQ(kaynak_yolunu_bul("resimler/ogrenci.png"), "/tmp/tovalin_kok/resimler/ogrenci.png");
    }
    {
        // Test programının klasöründe assets/ yok: çalışma klasörü (mutlak).
        OrtamDegiskeni o("TOVALIN_KAYNAK_KOKU", nullptr);
        // The fallback to the working folder can only be observed if the test binary's own folder
        // has no assets folder; the ASSERT stops the test before the working folder is changed.
        ASSERT_FALSE(QDir(QCoreApplication::applicationDirPath()).exists("assets"));
        const QString onceki = QDir::currentPath();
        // The working folder is switched to the temp folder so the expected absolute path is
        // known, and it is restored two lines later.
        QDir::setCurrent(QDir::tempPath());
        EXPECT_EQ(kaynak_yolunu_bul("assets/x.png"), QDir(QDir::tempPath()).absoluteFilePath("assets/x.png"));
        QDir::setCurrent(onceki);
    }
}

TEST(BaslikCubugu, RenklerVeOznitelikSirasi) {
    // The test fixes the order of the three entries as well as their values; each entry pairs an
    // attribute number with a colour value.
    const auto acik = kit::baslik_cubugu_oznitelikleri(Gorunum::Acik);
    ASSERT_EQ(acik.size(), 3u);
    EXPECT_EQ(acik[0].oznitelik, 35);
    EXPECT_EQ(acik[0].deger, 0xFAF6F5u);
    EXPECT_EQ(acik[1].oznitelik, 36);
    EXPECT_EQ(acik[1].deger, 0x37291Fu);
    EXPECT_EQ(acik[2].oznitelik, 34);
    EXPECT_EQ(acik[2].deger, 0xCCCCCCu);
    const auto koyu = kit::baslik_cubugu_oznitelikleri(Gorunum::Koyu);
    ASSERT_EQ(koyu.size(), 3u);
    EXPECT_EQ(koyu[0].deger, 0x2B2B2Bu);
    EXPECT_EQ(koyu[1].deger, 0xFFFFFFu);
    EXPECT_EQ(koyu[2].deger, 0xCCCCCCu);
    // Byte order check: #123456 has red 0x12, green 0x34, blue 0x56, and the result puts red in
    // the lowest byte, giving 0x563412.
    EXPECT_EQ(kit::colorref(QColor("#123456")), 0x563412u);
    QWidget w;
    EXPECT_FALSE(kit::baslik_cubugunu_renklendir(&w, Gorunum::Koyu));  // Linux: etkisiz
    EXPECT_FALSE(kit::baslik_cubugunu_renklendir(nullptr, Gorunum::Koyu));
}

TEST(Tema, TercihtenGorunumPaletVeStilSayfasi) {
    // Only the exact string with Turkish letters selects the light appearance; the lower-case
    // form, the ASCII spelling and the empty string all fall back to dark.
    EXPECT_EQ(kit::tema_tercihinden_gorunum("Açık Tema"), Gorunum::Acik);
    for (const char* t : {"Koyu Tema", "", "açık tema", "Acik Tema"})
        EXPECT_EQ(kit::tema_tercihinden_gorunum(QString::fromUtf8(t)), Gorunum::Koyu) << t;

    // Switching by preference string updates renkler::gorunum, the application palette and the
    // application style sheet together.
    kit::gorunum_degistir("Açık Tema");
    EXPECT_EQ(renkler::gorunum(), Gorunum::Acik);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#E2E8F0"));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor("#0F172A"));
    // The style sheet is searched for lower-case hex, so the match depends on how the colour text
    // is written there.
    EXPECT_TRUE(qApp->styleSheet().contains("#0f172a"));

    kit::gorunum_degistir("Koyu Tema");
    EXPECT_EQ(renkler::gorunum(), Gorunum::Koyu);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#212121"));
    EXPECT_TRUE(qApp->styleSheet().contains("#ffffff"));
    // Checks that the light style sheet text is replaced and not kept alongside the dark one.
    EXPECT_FALSE(qApp->styleSheet().contains("#0f172a"));
}

TEST(Tema, UygulamaStilSayfasiAltindaEtiketGorunumuIzler) {
    kit::temayi_uygula(Gorunum::Koyu);
    QLabel l("metin");
    // The callback registered here re-sets the label's own style sheet from the current text
    // colour whenever the appearance changes, so the label follows the theme even though its
    // colour is set locally.
    renkler::gorunum_degisince(&l, [&l] { l.setStyleSheet("color: " + renkler::ad(renkler::RENK_METIN_ANA)); });
    l.resize(40, 20);
    // Polishing resolves the style sheet into the palette; reading the palette before this would
    // not show the style sheet colour.
    l.ensurePolished();
    EXPECT_EQ(l.palette().color(QPalette::WindowText), QColor("#FFFFFF"));
    kit::temayi_uygula(Gorunum::Acik);
    l.ensurePolished();
    EXPECT_EQ(l.palette().color(QPalette::WindowText), QColor("#0F172A"));
    // Leaves the global appearance dark for the tests that follow.
    kit::temayi_uygula(Gorunum::Koyu);
}

TEST(AkilliToplevel, ArkaPlanBasligaRenkVeSimge) {
    kit::temayi_uygula(Gorunum::Acik);
    auto w = std::make_unique<AkilliToplevel>();
    w->resize(120, 80);
    w->show();
    EXPECT_TRUE(w->isWindow());
    // Grabs the rendered window and samples a pixel near the corner to see the background colour
    // the theme applied.
    EXPECT_EQ(w->grab().toImage().pixelColor(5, 5), QColor("#E2E8F0"));
    EXPECT_FALSE(w->baslik_cubugu_gorunumu().has_value());  // 250 ms dolmadı

    // The title bar appearance is only set after the window's delay has passed, so the test polls
    // until it has a value.
    EXPECT_TRUE(::test::bekle_ki([&] { return w->baslik_cubugu_gorunumu().has_value(); }));
    EXPECT_EQ(*w->baslik_cubugu_gorunumu(), Gorunum::Acik);
    // Derleme klasöründe assets/tovalin_logo.ico var: pencere simgesi o.
    if (QFileInfo::exists(kaynak_yolunu_bul("assets/tovalin_logo.ico"))) {
        EXPECT_FALSE(w->windowIcon().isNull());
    }

    // Görünüm değişince arka plan değişir, başlık çubuğu değişmez.
    kit::temayi_uygula(Gorunum::Koyu);
    // After the theme changes the background follows immediately, while the title bar keeps the
    // appearance it was given when shown.
    EXPECT_EQ(w->grab().toImage().pixelColor(5, 5), QColor("#212121"));
    EXPECT_EQ(*w->baslik_cubugu_gorunumu(), Gorunum::Acik);
    // The stored title bar colours also stay those chosen at first colouring, not those of the new
    // appearance.
    EXPECT_EQ(w->baslik_cubugu_renkleri()->baslik, QColor("#F5F6FA"));

    // Yeni açılan pencere koyu satırı alır.
    AkilliToplevel yeni;
    // Calling temayi_uygula directly colours the title bar at once with the current appearance,
    // without the delay.
    yeni.temayi_uygula();
    EXPECT_EQ(*yeni.baslik_cubugu_gorunumu(), Gorunum::Koyu);
}

TEST(AkilliToplevel, UstPencereyleBirlikteGiderKapanmadanOnceZamanlayiciSorunsuz) {
    auto ust = std::make_unique<QWidget>();
    // A parent is given, yet the widget is still a top-level window; QPointer is used so its
    // deletion can be observed.
    QPointer<AkilliToplevel> w = new AkilliToplevel(ust.get());
    EXPECT_TRUE(w->isWindow());
    // Deleting the parent deletes the child window with it.
    ust.reset();
    EXPECT_TRUE(w.isNull());
    // Lets the window's pending 250 ms timer come due after the window is gone; the check is that
    // the test process survives it.
    EXPECT_TRUE(::test::zamanlayicilar_calissin(250));  // bekleyen 250 ms zamanlayıcısı çökme yapmaz
}

TEST(IlerlemePenceresi, PanelliBelirsizModalsiz) {
    kit::temayi_uygula(Gorunum::Koyu);
    QWidget ekran;
    // The capture hook counts progress windows created while it exists.
    kit::test::IlerlemeYakalayici y;
    kit::IlerlemeAyarlari a;
    a.baslik = "İşlem";
    a.metin = "Dağıtım yapılıyor...";
    a.boyut = QSize(380, 140);
    a.konum = QPoint(100, 120);
    // Default settings give a panel frame, an indeterminate bar and a non-modal window; the ekran
    // stack object is its parent, so it is destroyed at test end.
    QPointer<kit::IlerlemePenceresi> p = kit::ilerleme_penceresi(&ekran, a);
    ASSERT_TRUE(p);
    EXPECT_EQ(y.sayi(), 1);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowTitle(), "İşlem");
    EXPECT_EQ(p->geometry(), QRect(100, 120, 380, 140));
    EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(p->windowModality(), Qt::NonModal);
    ASSERT_NE(p->panel(), nullptr);
    // The panel is inset 15 px from the window's top-left corner.
    EXPECT_EQ(p->panel()->geometry().topLeft(), QPoint(15, 15));
    EXPECT_EQ(p->metin_etiketi()->font().pixelSize(), 14);
    EXPECT_TRUE(p->metin_etiketi()->font().bold());
    EXPECT_TRUE(p->metin_etiketi()->styleSheet().contains("#d48c00"));
    ASSERT_NE(p->cubuk(), nullptr);
    EXPECT_EQ(p->cubuk()->minimum(), 0);
    // A QProgressBar with minimum and maximum both 0 shows a busy indicator instead of a
    // percentage.
    EXPECT_EQ(p->cubuk()->maximum(), 0);  // belirsiz
    EXPECT_TRUE(p->cubuk()->styleSheet().contains("#2b9348"));
    EXPECT_EQ(p->detay_etiketi(), nullptr);
    // Ekranın çocuğu: ekranla gider.
    EXPECT_EQ(p->parentWidget(), &ekran);
}

TEST(IlerlemePenceresi, DuzModalVeBelirliIkiMetinli) {
    kit::temayi_uygula(Gorunum::Acik);
    auto ekran = std::make_unique<QWidget>();
    kit::IlerlemeAyarlari a;
    a.cerceve = kit::IlerlemeCercevesi::Duz;
    a.modal = true;
    a.metin = "Okunuyor";
    QPointer<kit::IlerlemePenceresi> duz = kit::ilerleme_penceresi(ekran.get(), a);
    EXPECT_FALSE(duz->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(duz->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(duz->panel(), nullptr);
    EXPECT_EQ(duz->metin_etiketi()->font().pixelSize(), 11);
    EXPECT_TRUE(duz->metin_etiketi()->styleSheet().contains("#0f172a"));
    // Deleted by hand because its parent lives on; the next window is created from fresh settings.
    delete duz.data();

    kit::IlerlemeAyarlari b;
    b.iki_metin = true;
    b.cubuk = kit::IlerlemeCubugu::Belirli;
    b.metin = "Hazırlanıyor";
    b.detay_metni = "Salon-1";
    QPointer<kit::IlerlemePenceresi> p = kit::ilerleme_penceresi(ekran.get(), b);
    ASSERT_NE(p->detay_etiketi(), nullptr);
    EXPECT_EQ(p->cubuk()->value(), 0);
    p->ilerleme_ayarla(0.42);
    // A fraction of 0.42 becomes bar value 420, so the bar holds the fraction in thousandths.
    EXPECT_EQ(p->cubuk()->value(), 420);
    p->ilerleme_ayarla(7);
    // An out-of-range value such as 7 is clamped to the full fraction 1.0.
    EXPECT_DOUBLE_EQ(p->ilerleme(), 1.0);
    p->detayi_ayarla("Salon-2");
    EXPECT_EQ(p->detay_etiketi()->text(), "Salon-2");

    kit::IlerlemeAyarlari c;
    c.cubuk = kit::IlerlemeCubugu::Yok;
    c.cerceve = kit::IlerlemeCercevesi::Duz;
    QPointer<kit::IlerlemePenceresi> cubuksuz = kit::ilerleme_penceresi(ekran.get(), c);
    EXPECT_EQ(cubuksuz->cubuk(), nullptr);
    // Destroying the parent takes both remaining progress windows with it.
    ekran.reset();
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(cubuksuz.isNull());
    // Leaves the global appearance dark for the tests that follow.
    kit::temayi_uygula(Gorunum::Koyu);
}

TEST(ArkaPlanIsi, SonucVeHataOlayDongusundeDoner) {
    QObject baglam;
    // The result callback is expected to run on this thread, not on the worker thread.
    const QThread* ana = QThread::currentThread();
    std::optional<int> sonuc;
    const QThread* sonuc_ipligi = nullptr;
    kit::arka_planda_calistir<int>(
        &baglam, [] { return 6 * 7; },
        [&](int s) {
            sonuc = s;
            sonuc_ipligi = QThread::currentThread();
        },
        [](const QString&) { ADD_FAILURE(); });
    EXPECT_TRUE(::test::bekle_ki([&] { return sonuc.has_value(); }));
    EXPECT_EQ(*sonuc, 42);
    // The job runs elsewhere, but its result is delivered through the event loop of the thread
    // that called it.
    EXPECT_EQ(sonuc_ipligi, ana);

    QString hata;
    kit::arka_planda_calistir<int>(
        &baglam, []() -> int { throw std::runtime_error("❌ Salon kapasitesi yetersiz."); },
        [](int) { ADD_FAILURE(); }, [&](const QString& h) { hata = h; });
    EXPECT_TRUE(::test::bekle_ki([&] { return !hata.isEmpty(); }));
    // A std::exception thrown by the job reaches the error callback with its message text
    // unchanged.
    EXPECT_EQ(hata, "❌ Salon kapasitesi yetersiz.");
}

TEST(ArkaPlanIsi, BaglamGittiyseSonucDuser) {
    auto baglam = std::make_unique<QObject>();
    std::atomic<bool> baglam_gitti = false;
    bool cagrildi = false;
    // İş, bağlam yok edilene kadar bitmez.
    kit::arka_planda_calistir<int>(
        baglam.get(),
        [&] {
            while (!baglam_gitti.load()) QThread::yieldCurrentThread();
            return 1;
        },
        [&](int) { cagrildi = true; }, [&](const QString&) { cagrildi = true; });
    // The context is destroyed while the job is still spinning, and only then is the job let go.
    baglam.reset();
    baglam_gitti = true;
    // İş biter, dönüşü olay döngüsüne bırakılır ve orada düşer.
    EXPECT_TRUE(arka_plan::isleri_bekle(::test::BEKLEME_SINIRI_MS));
    EXPECT_TRUE(::test::zamanlayicilar_calissin(0));
    EXPECT_FALSE(cagrildi);
}

// Uygulama paletinin metin rolleri kendi zeminlerinde iki görünümde de en az
// 4.5:1 okunur (açılır listeler, ipuçları, seçili satırlar, yer tutucular).
TEST(KitTema, PaletMetinRolleriZeminlerindeOkunur) {
    // Each pair names a text role and the background role it is drawn on.
    const struct {
        QPalette::ColorRole metin, zemin;
    } roller[] = {
        {QPalette::WindowText, QPalette::Window},   {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},  {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::PlaceholderText, QPalette::Base},
    };
    for (const kit::Gorunum g : {kit::Gorunum::Acik, kit::Gorunum::Koyu}) {
        const QPalette p = kit::uygulama_paleti(g);
        // Every pair is checked for both light and dark palettes and for both Active and Inactive
        // groups; on failure the message prints the appearance as a number and the two role
        // numbers.
        for (const auto& r : roller)
            for (const auto grup : {QPalette::Active, QPalette::Inactive})
                EXPECT_GE(renkler::karsitlik(p.color(grup, r.metin), p.color(grup, r.zemin)), renkler::EN_AZ_KARSITLIK)
                    << static_cast<int>(g) << " " << r.metin << "/" << r.zemin;
    }
}
