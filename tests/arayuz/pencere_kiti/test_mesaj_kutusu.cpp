/*
 * Drives ozel_mesaj_kutusu and its wrappers through the kit::test hooks. MesajYakalayici records
 * every box shown, can queue answers, and runs its gozlemci on the visible OzelMesajKutusu before
 * the box closes, so the checks see the finished layout. The tests cover per-type symbol, colour,
 * buttons and fonts, the newline rule of metni_hazirla, size, centring and alignment. The last two
 * tests install an empty hook through KancasizKutu, so the box runs its own event loop and only a
 * real button click closes it.
 */
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "test_yardimci.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using kit::test::MesajYakalayici;

namespace {

// Collects button captions in the order butonlar() returns them, so comparisons also check the
// order of the buttons.
QStringList buton_metinleri(const OzelMesajKutusu& k) {
    QStringList l;
    for (auto* b : k.butonlar()) l << b->text();
    return l;
}

}  // namespace

TEST(MesajKutusu, HerTipSembolunuBasliginiMetniniVeButonlariniGosterir) {
    const struct {
        const char* tip;
        const char* sembol;
        const char* sembol_rengi;
        QStringList butonlar;
        bool cevap;  // kuyrukta cevap yokken (Tamam / varsayılan Evet)
    } tablo[] = {
        {"info", "i", "#3498db", {"Tamam"}, true},
        {"error", "❌", "#ae3a3a", {"Tamam"}, true},
        {"warning", "⚠️", "#d48c00", {"Tamam"}, true},
        {"askyesno", "❓", "#d48c00", {"Evet", "Hayır"}, true},
        {"soru", "i", "#3498db", {"Tamam"}, true},  // bilinmeyen tip: bilgi gibi
        {"", "i", "#3498db", {"Tamam"}, true},
    };
    // Every row passes the same title and a text with one newline; the expected label text shows
    // that newline doubled by metni_hazirla.
    for (const auto& t : tablo) {
        SCOPED_TRACE(t.tip);
        MesajYakalayici y;
        bool gozlendi = false;
        y.gozlemci = [&](OzelMesajKutusu& k) {
            gozlendi = true;
            EXPECT_TRUE(k.isVisible());
            EXPECT_EQ(k.windowTitle(), "Başlık Metni");
            EXPECT_EQ(k.baslik_etiketi()->text(), "Başlık Metni");
            EXPECT_EQ(k.sembol_etiketi()->text(), QString::fromUtf8(t.sembol));
            EXPECT_TRUE(k.sembol_etiketi()->styleSheet().contains(t.sembol_rengi)) << k.sembol_etiketi()->styleSheet().toStdString();
            EXPECT_EQ(k.metin_etiketi()->text(), "Birinci satır\n\nİkinci satır");
            EXPECT_EQ(buton_metinleri(k), t.butonlar);
            // Modal, çerçevesiz, her şeyin üstünde
            EXPECT_EQ(k.windowModality(), Qt::ApplicationModal);
            EXPECT_TRUE(k.windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(k.windowFlags() & Qt::WindowStaysOnTopHint);
        };
        // With no answer queued, every type in the table returns true; in the askyesno row that
        // means Evet is the default.
        EXPECT_EQ(ozel_mesaj_kutusu("Başlık Metni", "Birinci satır\nİkinci satır", t.tip), t.cevap);
        EXPECT_TRUE(gozlendi);
        // The yakalayici is created inside the loop, so each row counts exactly its own single
        // box.
        ASSERT_EQ(y.sayi(), 1);
        EXPECT_EQ(y.son().butonlar, t.butonlar);
    }
}

TEST(MesajKutusu, SembolYaziTipleri) {
    MesajYakalayici y;
    // The observer branches on k.tip(), so one observer serves both calls: info and error get
    // different symbol font sizes and families, while the title, text and button fonts are the
    // same.
    y.gozlemci = [](OzelMesajKutusu& k) {
        const QFont f = k.sembol_etiketi()->font();
        if (k.tip() == "info") {
            EXPECT_EQ(f.pixelSize(), 42);
            EXPECT_TRUE(f.bold());
            EXPECT_TRUE(f.italic());
            EXPECT_EQ(f.families(), kit::yazi_aileleri("Times New Roman"));
        } else {
            EXPECT_EQ(f.pixelSize(), 40);
            EXPECT_EQ(f.families(), kit::yazi_aileleri("Arial"));
        }
        EXPECT_EQ(k.baslik_etiketi()->font().pixelSize(), 15);
        EXPECT_TRUE(k.baslik_etiketi()->font().bold());
        EXPECT_EQ(k.metin_etiketi()->font().pixelSize(), 13);
        for (auto* b : k.butonlar()) {
            EXPECT_EQ(b->height(), 28);
            EXPECT_EQ(b->font().pixelSize(), 12);
        }
    };
    ozel_mesaj_kutusu("a", "b", "info");
    ozel_mesaj_kutusu("a", "b", "error");
}

TEST(MesajKutusu, EvetHayirCevaplariVeButonsuzKapanis) {
    MesajYakalayici y;
    // Answers are used in queue order, one per box; std::nullopt stands for closing without a
    // button, which evet_hayir_sor reports as false.
    y.yanitla({true, false, std::nullopt});
    EXPECT_TRUE(evet_hayir_sor("Onay", "Silinsin mi?"));
    EXPECT_FALSE(evet_hayir_sor("Onay", "Silinsin mi?"));
    EXPECT_FALSE(evet_hayir_sor("Onay", "Silinsin mi?"));  // butonsuz kapanış
    ASSERT_EQ(y.sayi(), 3);
    EXPECT_EQ(y.kayitlar()[0].yanit, std::optional<bool>(true));
    EXPECT_EQ(y.kayitlar()[1].yanit, std::optional<bool>(false));
    EXPECT_EQ(y.kayitlar()[2].yanit, std::nullopt);

    // Gerçek butonlara basmak da aynı cevabı verir.
    kit::test::MesajKancasi eski = kit::test::mesaj_kancasi_kur([](OzelMesajKutusu& k) { k.buton("Hayır")->click(); });
    EXPECT_FALSE(ozel_mesaj_kutusu("Onay", "?", "askyesno"));
    kit::test::mesaj_kancasi_kur([](OzelMesajKutusu& k) { k.buton("Evet")->click(); });
    EXPECT_TRUE(ozel_mesaj_kutusu("Onay", "?", "askyesno"));
    // Kanca hiçbir şeye basmazsa kutu yine kapanır: false, test beklemez.
    kit::test::mesaj_kancasi_kur([](OzelMesajKutusu&) {});
    EXPECT_FALSE(ozel_mesaj_kutusu("Bilgi", "x", "info"));
    kit::test::mesaj_kancasi_kur(eski);
}

TEST(MesajKutusu, StandartIslevlerSabitTipKullanir) {
    // Built with false, the yakalayici answers an unqueued askyesno with No, whereas the
    // default-built one in the first test returns true for askyesno.
    MesajYakalayici y(false);
    EXPECT_TRUE(bilgi_goster("B", "m"));
    EXPECT_TRUE(hata_goster("H", "m"));
    EXPECT_TRUE(uyari_goster("U", "m", "left"));
    EXPECT_FALSE(evet_hayir_sor("S", "m"));  // varsayılan cevap Hayır
    ASSERT_EQ(y.sayi(), 4);
    // cozulen_tip is the type the box resolved, so each wrapper is checked for the fixed type it
    // passes; uyari_goster also forwards its justify argument.
    EXPECT_EQ(y.kayitlar()[0].cozulen_tip, "info");
    EXPECT_EQ(y.kayitlar()[1].cozulen_tip, "error");
    EXPECT_EQ(y.kayitlar()[2].cozulen_tip, "warning");
    EXPECT_EQ(y.kayitlar()[2].justify, "left");
    EXPECT_EQ(y.kayitlar()[3].cozulen_tip, "askyesno");
}

TEST(MesajKutusu, UcluSoruKancayaGider) {
    MesajYakalayici y;
    y.yanitla({true, false, std::nullopt});
    // The three-way question returns the queued optional unchanged, nullopt included, and is
    // recorded under the type askyesnocancel.
    EXPECT_EQ(evet_hayir_iptal_sor(nullptr, "Çakışma", "?"), std::optional<bool>(true));
    EXPECT_EQ(evet_hayir_iptal_sor(nullptr, "Çakışma", "?"), std::optional<bool>(false));
    EXPECT_EQ(evet_hayir_iptal_sor(nullptr, "Çakışma", "?"), std::nullopt);
    ASSERT_EQ(y.sayi(), 3);
    EXPECT_EQ(y.son().tip, "askyesnocancel");
}

TEST(MesajKutusu, MetinKurali) {
    const struct {
        const char* girdi;
        const char* beklenen;
    } tablo[] = {
        {"a\nb", "a\n\nb"},              // bir satır sonu: bir boş satır
        {"a\n\nb", "a\n\nb"},            // bir boş satır büyümez
        {"a\n\n\nb", "a\n\n\n\nb"},      // iki boş satır: üç boş satır
        {"a\n\n\n\nb", "a\n\n\n\nb"},    // soldan sağa, örtüşmeden
        {"tek", "tek"},
        {"a\n", "a\n\n"},
    };
    // Read left to right, each pair of newlines is kept and each single newline left over is
    // doubled: three newlines are a pair plus a single, giving 2 + 2 = 4.
    for (const auto& t : tablo) {
        EXPECT_EQ(OzelMesajKutusu::metni_hazirla(QString::fromUtf8(t.girdi)), QString::fromUtf8(t.beklenen))
            << t.girdi;
    }
}

TEST(MesajKutusu, KisaMesajdaEnAzBoyutVeEkranOrtasi) {
    MesajYakalayici y;
    // The expected position uses integer halving, e.g. a 1920-wide screen at x 0 and a 451-wide
    // box give x = 960 − 225 = 735.
    y.gozlemci = [](OzelMesajKutusu& k) {
        EXPECT_GE(k.width(), 450);
        EXPECT_GE(k.height(), 250);
        const QRect e = k.screen()->geometry();
        EXPECT_EQ(k.x(), e.x() + e.width() / 2 - k.width() / 2);
        EXPECT_EQ(k.y(), e.y() + e.height() / 2 - k.height() / 2);
    };
    ozel_mesaj_kutusu("B", "x");
}

TEST(MesajKutusu, UzunMetin380PikseldeSarilir) {
    MesajYakalayici y;
    y.gozlemci = [](OzelMesajKutusu& k) {
        EXPECT_LE(k.metin_etiketi()->width(), OzelMesajKutusu::SARMA_GENISLIGI);
        EXPECT_GT(k.metin_etiketi()->height(), k.metin_etiketi()->fontMetrics().height() * 2);
        // Kutu metni ve kenar boşluklarını taşır.
        EXPECT_GE(k.width(), k.metin_etiketi()->width() + 50);
    };
    // Twelve repeats exceed SARMA_GENISLIGI, so the label must wrap to more than two font-height
    // lines, and the box must be at least 50 px wider than the label to leave room for margins.
    ozel_mesaj_kutusu("B", QString("Çok uzun bir açıklama metni ").repeated(12));
}

TEST(MesajKutusu, SolaDayaliMetinBlokSoldaBaslikVeSembolOrtada) {
    MesajYakalayici y;
    y.gozlemci = [](OzelMesajKutusu& k) {
        EXPECT_TRUE(k.metin_etiketi()->alignment() & Qt::AlignLeft);
        // The label's left edge is mapped into panel coordinates and compared with the panel's
        // contents rect, so the frame width is not part of the 25 px.
        const QPoint sol = k.metin_etiketi()->mapTo(k.panel(), QPoint(0, 0));
        EXPECT_EQ(sol.x(), k.panel()->contentsRect().left() + 25);  // çerçevenin içinden 25 px
        const int orta = k.panel()->width() / 2;
        for (QLabel* l : {k.baslik_etiketi(), k.sembol_etiketi()}) {
            // The horizontal centre of each label, mapped into the panel, must lie within 2 px of
            // the panel's middle.
            const int m = l->mapTo(k.panel(), QPoint(l->width() / 2, 0)).x();
            EXPECT_NEAR(m, orta, 2);
        }
    };
    ozel_mesaj_kutusu("Rapor", "Giren: 118\nKapasite: 120", "info", "left");
    y.gozlemci = [](OzelMesajKutusu& k) {
        // With center justify the text block itself is centred, unlike the left-aligned case
        // above.
        EXPECT_TRUE(k.metin_etiketi()->alignment() & Qt::AlignHCenter);
        const int m = k.metin_etiketi()->mapTo(k.panel(), QPoint(k.metin_etiketi()->width() / 2, 0)).x();
        EXPECT_NEAR(m, k.panel()->width() / 2, 2);
    };
    ozel_mesaj_kutusu("Rapor", "Giren: 118\nKapasite: 120", "info", "center");
}

namespace {

// Testin süresince kanca yok (programdaki gibi): kutuyu yalnız bir buton kapatır.
struct KancasizKutu {
    // Installing an empty hook returns the current one, which the destructor reinstates, so the
    // change lasts only for the enclosing test's scope.
    kit::test::MesajKancasi eski = kit::test::mesaj_kancasi_kur({});
    ~KancasizKutu() { kit::test::mesaj_kancasi_kur(std::move(eski)); }
};

}  // namespace

TEST(MesajKutusu, AcikkenOlayDongusuCalismayaDevamEder) {
    // Kanca yokken: kutunun iç olay döngüsü zamanlayıcıları çalıştırır; bir
    // zamanlayıcı açık kutuyu bulup "Hayır"a basar.
    KancasizKutu kancasiz;
    bool bulundu = false;
    // The test is blocked inside ozel_mesaj_kutusu, so this timer fires in the box's own loop;
    // clicking Hayır makes the call return false.
    QTimer::singleShot(30, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* k = qobject_cast<OzelMesajKutusu*>(w); k && k->isVisible()) {
                bulundu = true;
                k->buton("Hayır")->click();
            }
    });
    EXPECT_FALSE(ozel_mesaj_kutusu("Onay", "Devam?", "askyesno"));
    EXPECT_TRUE(bulundu);
    // Kutu yok edildi.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<OzelMesajKutusu*>(w), nullptr);
}

TEST(MesajKutusu, KendiligindenKapanmaz) {
    // Ekransız çalışmada da kutu, cevap verilene kadar açık kalır: o ana kadar
    // kurulmuş bütün zamanlayıcılar (eskiden 10 s sonra butonsuz kapatan dahil)
    // çalıştıktan sonra kutu hâlâ açıktır; "Tamam" ile kapanır.
    KancasizKutu kancasiz;
    bool acikti = false;
    // A zero-delay timer runs inside the box's loop; bekle_ki then polls the top-level widgets
    // until the visible box shows up.
    QTimer::singleShot(0, [&] {
        OzelMesajKutusu* kutu = nullptr;
        ASSERT_TRUE(test::bekle_ki([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* k = qobject_cast<OzelMesajKutusu*>(w); k && k->isVisible()) kutu = k;
            return kutu != nullptr;
        }));
        // QPointer becomes null if the box is deleted while zamanlayicilar_calissin runs 12000 ms
        // of timers, so acikti is false both if the box closed and if it was destroyed.
        QPointer<OzelMesajKutusu> izle(kutu);
        test::zamanlayicilar_calissin(12000);
        acikti = izle && izle->isVisible();
        if (izle) izle->buton("Tamam")->click();
    });
    // Returns true because the info box's Tamam gives a true answer.
    EXPECT_TRUE(ozel_mesaj_kutusu("Bilgi", "Kendiliğinden kapanmamalı.", "info"));
    EXPECT_TRUE(acikti);
}
