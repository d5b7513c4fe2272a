/*
 * Tests the main window's navigation, button styling, theme setting, template hall loading, error
 * boxes and icon lookup against a temporary database. SetUp replaces the screen factories for six
 * keys with labels that record a construction number, so tests can count screen builds and check
 * their order without real screens. The other navigation keys get no factory. pencere() builds the
 * window and captures the console output it prints.
 */
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "platform/masaustu/masaustu.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "uzun_hata_penceresi.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Never reset, so it keeps growing across tests; tests only compare "sira" values with one
// another.
int kurulum_sayaci = 0;

struct AnaPencere : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        test::veritabani_kur();
        // "sinav_prog", "dagitim", "raporlar" and "kisisel" get no factory, and the empty-content
        // check depends on that.
        for (const char* a : {"ana_pano", "ogrenci", "ders", "ogretmen", "salon", "ayarlar"}) {
            ekran_kaydet(a, [a](QWidget* master, EkranBaglami&) {
                ++kurulum_sayaci;
                auto* w = new QLabel(QString::fromUtf8(a), master);
                w->setProperty("sira", kurulum_sayaci);
                return w;
            });
        }
    }
    std::unique_ptr<TovalinArayuz> pencere() {
        // Output printed while the window is built is captured and dropped so it does not fill the
        // test log.
        testing::internal::CaptureStdout();
        auto p = std::make_unique<TovalinArayuz>();
        testing::internal::GetCapturedStdout();
        return p;
    }
};

// A button counts as active when its stylesheet contains the window's active colour.
bool aktif_mi(QPushButton* b) { return b->styleSheet().contains(TovalinArayuz::aktif_renk); }

}  // namespace

TEST_F(AnaPencere, AcilistaTanimlamalarAktifDigerleriStandart) {
    auto p = pencere();
    EXPECT_EQ(p->windowTitle(), "Zelvo Tovalin Sınav Dağıtım Sistemi v1.0.2.0");
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->sol_panel->width(), 240);
    ASSERT_TRUE(p->ana_pano_ekrani);
    EXPECT_EQ(p->mevcut_anahtar, "ana_pano");
    EXPECT_EQ(p->nav_butonlar.size(), 9u);
    // Right after opening, only the "ana_pano" button has the active colour.
    for (auto& [anahtar, b] : p->nav_butonlar) EXPECT_EQ(aktif_mi(b), anahtar == "ana_pano") << anahtar;
    EXPECT_TRUE(p->btn_ayarlar->styleSheet().contains("#2c3e50"));
}

TEST_F(AnaPencere, HerButonTazeEkranKurarVeKendiniIsaretler) {
    auto p = pencere();
    const std::map<std::string, QString> metinler = {
        {"ogrenci", "Öğrenci Yönetimi"}, {"ders", "Ders Yönetimi"},       {"ogretmen", "Öğretmen Yönetimi"},
        {"salon", "Salon Yönetimi"},     {"sinav_prog", "Sınav Takvimi"}, {"dagitim", "Sınav Dağıtımı"},
        {"raporlar", "Sınav Belgeleri"}, {"kisisel", "Sınav Kağıdı Basımı"}, {"ana_pano", "Tanımlamalar"}};
    for (auto& [anahtar, metin] : metinler) {
        QPushButton* b = p->nav_butonlar.at(anahtar);
        EXPECT_EQ(b->text(), metin);
        const int once = p->kurulan_ekran_sayisi();
        // Every click builds a fresh screen, so the build count grows by exactly one per click.
        b->click();
        EXPECT_EQ(p->kurulan_ekran_sayisi(), once + 1);
        EXPECT_EQ(p->mevcut_anahtar, anahtar);
        for (auto& [a2, b2] : p->nav_butonlar) EXPECT_EQ(aktif_mi(b2), a2 == anahtar);
    }
    // Aynı ekran iki kez: ikisi ayrı nesnelerdir, eskisi yok edilir.
    p->nav_butonlar.at("ogrenci")->click();
    QPointer<QWidget> ilk = p->mevcut_ekran;
    const int ilk_sira = ilk->property("sira").toInt();
    p->nav_butonlar.at("ogrenci")->click();
    // The old screen is removed by deferred deletion, so pending deletions are processed before
    // the guarded pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ilk.isNull());
    // A higher "sira" shows the second click ran the factory again instead of reusing the first
    // label.
    EXPECT_GT(p->mevcut_ekran->property("sira").toInt(), ilk_sira);
    // Ekranı henüz olmayan buton boş içerik gösterir.
    p->nav_butonlar.at("dagitim")->click();
    ASSERT_TRUE(p->mevcut_ekran);
    // "dagitim" has no factory from SetUp, so the window shows an empty placeholder with no
    // children.
    EXPECT_TRUE(p->mevcut_ekran->children().isEmpty());
}

TEST_F(AnaPencere, SistemDestekKendiRenginiAlirNavigasyonStandartKalir) {
    auto p = pencere();
    // A doubled ampersand is Qt's escape for a literal "&" in button text.
    EXPECT_EQ(p->btn_ayarlar->text(), "  Sistem && Destek");
    p->btn_ayarlar->click();
    EXPECT_EQ(p->mevcut_anahtar, "ayarlar");
    // Accepts either the plain colour rule or a stylesheet that begins with the same 40-character
    // prefix kit::buton_stili produces for the active colour.
    EXPECT_TRUE(p->btn_ayarlar->styleSheet().contains("background-color: #1a252f") ||
                p->btn_ayarlar->styleSheet().startsWith(kit::buton_stili("#1a252f", "#1a252f", "white", 6).left(40)));
    for (auto& [a, b] : p->nav_butonlar) EXPECT_FALSE(aktif_mi(b)) << a;
    p->nav_butonlar.at("ders")->click();
    // Leaving the settings screen gives the button back its default colour.
    EXPECT_TRUE(p->btn_ayarlar->styleSheet().contains("#2c3e50"));
}

TEST_F(AnaPencere, TemaAyariIzlenir) {
    ayar_kaydet("tema_tercihi", "Açık Tema");
    auto p = pencere();
    EXPECT_EQ(renkler::gorunum(), renkler::Gorunum::Acik);
    p.reset();
    ayar_kaydet("tema_tercihi", "Koyu Tema");
    p = pencere();
    EXPECT_EQ(renkler::gorunum(), renkler::Gorunum::Koyu);
    p.reset();
    ayar_kaydet("tema_tercihi", "bilinmeyen");
    p = pencere();
    // An unrecognized setting still ends with the dark view.
    EXPECT_EQ(renkler::gorunum(), renkler::Gorunum::Koyu);
}

TEST_F(AnaPencere, SablonSalonYoksaKaydedilmemisVarsayilanPlan) {
    {
        vt::Baglanti db;
        // The table keeps one 7 by 3 row, yet the expected plan is "Salon-1" with 36 seats, and
        // the final count shows nothing was inserted.
        db.calistir("DELETE FROM salonlar");
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES ('9-A', 7, 3)");
    }
    auto p = pencere();
    // No hall plan is loaded until the hall screen is opened.
    EXPECT_FALSE(p->mevcut_salon.has_value());
    p->nav_butonlar.at("salon")->click();
    ASSERT_TRUE(p->mevcut_salon.has_value());
    EXPECT_EQ(*p->mevcut_salon->db_id, 1);
    EXPECT_EQ(p->mevcut_salon->ad, "Salon-1");
    EXPECT_EQ(p->mevcut_salon->toplam_kapasite(), 36);
    vt::Baglanti db;
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM salonlar")->tam(), 1);
}

TEST_F(AnaPencere, SablonSalonunKayitliSiralariYuklenir) {
    {
        vt::Baglanti db;
        // Marking row 0 as TEKLI lowers the loaded capacity from the default 36 to 33.
        db.calistir("UPDATE salon_siralar SET durum='TEKLI' WHERE satir=0");
    }
    auto p = pencere();
    // Loads the template hall directly, without clicking the navigation button.
    p->show_salon_tasarim();
    ASSERT_TRUE(p->mevcut_salon.has_value());
    EXPECT_EQ(p->mevcut_salon->toplam_kapasite(), 33);
}

// Kurulamayan ekran (kurucusu ya da şablon salonun okunması hata verir):
// kullanıcı hangi ekranın neden açılmadığını "Hata" kutusunda okur; düğmesi
// işaretli kalır ve gezinme kullanılabilir.
TEST_F(AnaPencere, KurulamayanEkranKutudaNedeniyleSoylenir) {
    struct Durum {
        const char* anahtar;
        const char* bozulan;   // veritabanında bozulan tablo (yoksa kurucu hata verir)
        QString beklenen_bas;
        QString beklenen_neden;
    };
    // In two cases the factory is replaced with one that throws. The "salon" case keeps the SetUp
    // factory and renames the table instead, so reading the template hall fails with the
    // database's own message.
    const std::vector<Durum> durumlar = {
        {"ders", nullptr, "'Ders Yönetimi' ekranı açılamadı:\n", "Dersler okunamadı: disk okuma/yazma hatası"},
        {"ayarlar", nullptr, "'Sistem & Destek' ekranı açılamadı:\n", "Dersler okunamadı: disk okuma/yazma hatası"},
        {"salon", "salonlar", "'Salon Yönetimi' ekranı açılamadı:\n", "no such table: salonlar"},
    };
    auto p = pencere();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.anahtar);
        if (d.bozulan) {
            vt::Baglanti db;
            // The table is renamed back at the end of the same pass, so later cases and the
            // "ogrenci" switch see the original table.
            db.calistir(std::string("ALTER TABLE ") + d.bozulan + " RENAME TO bozuk_tablo");
        } else {
            ekran_kaydet(d.anahtar, [neden = d.beklenen_neden](QWidget*, EkranBaglami&) -> QWidget* {
                throw std::runtime_error(neden.toStdString());
            });
        }
        kit::test::MesajYakalayici kutular;
        // Output printed during the failed build is captured and dropped.
        testing::internal::CaptureStdout();
        p->ekrana_git(d.anahtar);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(kutular.sayi(), 1);
        EXPECT_EQ(kutular.son().baslik, "Hata");
        EXPECT_EQ(kutular.son().tip, "error");
        EXPECT_TRUE(kutular.son().mesaj.startsWith(d.beklenen_bas)) << kutular.son().mesaj.toStdString();
        EXPECT_TRUE(kutular.son().mesaj.contains(d.beklenen_neden)) << kutular.son().mesaj.toStdString();
        // The current key and the active button still move to the failed screen, so the user can
        // see which one did not open.
        EXPECT_EQ(p->mevcut_anahtar, d.anahtar);
        for (auto& [a, b] : p->nav_butonlar) EXPECT_EQ(aktif_mi(b), a == d.anahtar) << a;
        // Gezinme kullanılabilir: başka ekran sorunsuz açılır.
        const int once = p->kurulan_ekran_sayisi();
        p->nav_butonlar.at("ogrenci")->click();
        EXPECT_EQ(p->kurulan_ekran_sayisi(), once + 1);
        // Still one box: the successful switch to "ogrenci" shows no new message.
        EXPECT_EQ(kutular.sayi(), 1);
        if (d.bozulan) {
            vt::Baglanti db;
            db.calistir(std::string("ALTER TABLE bozuk_tablo RENAME TO ") + d.bozulan);
        }
    }
}

TEST_F(AnaPencere, RehberAcilamazsaKullaniciyaSoylenir) {
    auto p = pencere();
    kit::test::MesajYakalayici kutular;
    QStringList acilan;
    // The injected opener records each address it gets and reports success, so no box should
    // appear.
    masaustu::acici_ayarla([&](const QString& a) {
        acilan << a;
        return true;
    });
    p->btn_rehber->click();
    EXPECT_EQ(acilan.size(), 1);
    EXPECT_EQ(kutular.sayi(), 0);
    // An opener that reports failure must produce exactly one error box.
    masaustu::acici_ayarla([](const QString&) { return false; });
    p->btn_rehber->click();
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, "Hata");
    // nullptr puts the real opener back for the fake-tool cases below.
    masaustu::acici_ayarla(nullptr);

    // Gerçek açıcı: masaüstü yokken xdg-open "no method available" deyip
    // hatayla biter; tarayıcı açılmadı, adres kullanıcıya gösterilir. xdg-open
    // hiç yoksa da öyle. PATH testin kendi klasörüdür. Hatanın bildirildiği
    // pencere bekleme sınırı kadardır (yüklü makinede de içindedir).
    using Tur = test::SahteXdgOpen::Tur;
    const test::UzunHataPenceresi uzun_hata_penceresi;
    for (const Tur tur : {Tur::HataylaBiter, Tur::Yok}) {
        kutular.temizle();
        // Places a fake tool in a directory the test owns and uses as PATH; the tool either exits
        // with an error or is absent.
        test::SahteXdgOpen xdg(ev.yol() / "xdg", tur);
        p->btn_rehber->click();
        // The failure is reported later, so the test waits until a box appears.
        ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() > 0; })) << static_cast<int>(tur);
        EXPECT_EQ(kutular.sayi(), 1);
        EXPECT_EQ(kutular.son().baslik, "Hata");
        EXPECT_TRUE(kutular.son().mesaj.startsWith("Kullanım rehberi tarayıcıda açılamadı.\nAdres: http"))
            << kutular.son().mesaj.toStdString();
    }
}

TEST_F(AnaPencere, PencereSimgesiVeLogoKaynaklardan) {
    // Pencere simgesi .png'dir (tek boyut, 256); .png yoksa ya da okunamıyorsa
    // .ico (altı boyut); ikisi de yoksa simge konmaz. Logo .png'den 110 x 110
    // çizilir, yoksa yer tutucu glif.
    namespace fs = std::filesystem;
    const fs::path asil = test::derleme_koku() / "assets";
    struct Durum {
        const char* ad;
        bool png, ico, png_bozuk;
        int simge_boyutlari;   // 0: simge yok
        bool logo;
    };
    const Durum durumlar[] = {
        {"png ve ico", true, true, false, 1, true},
        {"yalnız ico", false, true, false, 6, false},
        {"png bozuk", true, true, true, 6, false},
        {"hiçbiri", false, false, false, 0, false},
    };
    // Saved so the resource-root variable can be restored after the loop.
    const QByteArray eski_kok = qgetenv("TOVALIN_KAYNAK_KOKU");
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const fs::path kok = ev.yol() / d.ad;
        fs::create_directories(kok / "assets");
        if (d.png && !d.png_bozuk) fs::copy_file(asil / "tovalin_logo.png", kok / "assets/tovalin_logo.png");
        if (d.png_bozuk) test::dosya_yaz(kok / "assets/tovalin_logo.png", "PNG değil");
        if (d.ico) fs::copy_file(asil / "tovalin_logo.ico", kok / "assets/tovalin_logo.ico");
        qputenv("TOVALIN_KAYNAK_KOKU", QByteArray::fromStdString(kok.string()));
        // Cleared every round so the window cannot inherit an application icon set in an earlier
        // round.
        QApplication::setWindowIcon(QIcon());

        auto p = pencere();
        const QIcon simge = p->windowIcon();
        // Example: with a corrupt PNG the window falls back to the ICO and reports six sizes, and
        // the logo shows the placeholder glyph.
        EXPECT_EQ(simge.isNull(), d.simge_boyutlari == 0);
        EXPECT_EQ(simge.availableSizes().size(), d.simge_boyutlari);
        if (d.simge_boyutlari == 1) EXPECT_EQ(simge.availableSizes().front(), QSize(256, 256));
        auto* logo = p->sol_panel->findChild<QLabel*>("logo");
        ASSERT_TRUE(logo);
        EXPECT_EQ(!logo->pixmap().isNull(), d.logo);
        if (d.logo) EXPECT_EQ(logo->pixmap().size(), QSize(110, 110));
        else EXPECT_EQ(logo->text(), QStringLiteral("🎓"));
    }
    // Restores the earlier value so later tests are not pointed at this test's directories.
    qputenv("TOVALIN_KAYNAK_KOKU", eski_kok);
}
