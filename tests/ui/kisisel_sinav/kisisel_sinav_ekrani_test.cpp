// Kişisel sınav kâğıdı ekranı: ders anahtarları, şablon kutularının
// yerleştirilmesi ve kaydı, kâğıt işinin başlatılıp geri çağrılarla bitmesi.
#include "ui/kisisel_sinav/kisisel_sinav_ekrani.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"
#include "platform/pdf_duzen/pdf_inceleme.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "servisler/kagit_matbaasi/taranmis_sablon.h"
#include "platform/masaustu/masaustu.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <filesystem>
#include <sstream>
#include <memory>
#include <string>
#include <tuple>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a student record in which every student has id 1 and the same gender and special status,
// so the tests tell students apart only by class, number, name and course.
KayitJson ogr(const std::string& sinif, const std::string& no, const std::string& ad, const std::string& ders) {
    return KayitJson{{"id", 1}, {"no", no}, {"ad", ad}, {"cinsiyet", "Erkek"}, {"sinif", sinif}, {"ozel_durum", "Normal"}, {"ders", ders}};
}
// A seat at grid position x, y; the default null student leaves the seat empty, as with B1 in hall
// 11-A in SetUp.
KayitJson koltuk(int x, int y, KayitJson o = nullptr) { return KayitJson{{"x", x}, {"y", y}, {"ogr", std::move(o)}}; }

// Distribution name under which SetUp stores the main distribution; the expected output file name
// in the archive folder is derived from it.
const QString KAYIT = QStringLiteral("14.01.2026 - 3. Ders");

// Okuyucu programının yerine geçen küçük betik. Önizlemesi istenen dosyanın
// adı "yavas.pdf" ise başladığını bildirir, test devam_et() diyene kadar
// bekler (süreye bağlı değil: test süreci bitince de durur) ve `son` komutunu
// çalıştırır; her dosya sonunda
// gerçek okuyucuyla okunur. Nesne yok olunca olağan okuyucu geri gelir.
class SahteOkuyucu {
public:
    // Writes a shell script and routes every reader launch to it. When the script's second
    // argument ends in /yavas.pdf, it creates the "basladi" marker, polls every 0.05 s until the
    // "devam" marker exists or this test process's /proc entry is gone, runs `son`, then falls
    // through. Every path, including other files, ends in exec of the real reader with the same
    // arguments. `ulimit -c 0` keeps a crash started by `son` (for example kill -SEGV $$, where $$
    // is the shell itself) from leaving a core file.
    SahteOkuyucu(const fs::path& klasor, const std::string& son) : klasor_(klasor) {
        fs::create_directories(klasor_);
        const fs::path gercek = test::derleme_koku() / "tovalin_okuyucu";
        const fs::path betik = klasor_ / "okuyucu.sh";
        // The marker paths are embedded inside single quotes and the pid is this test's, so the
        // wait loop cannot outlive the test process even if devam_et is never called.
        test::dosya_yaz(betik, "#!/bin/sh\nulimit -c 0\ncase \"$2\" in\n  */yavas.pdf)\n    : > '" + basladi_dosyasi().string() +
                                   "'\n    while [ ! -e '" + devam_dosyasi().string() + "' ] && [ -d /proc/" +
                                   std::to_string(::getpid()) + " ]; do sleep 0.05; done\n    " + son +
                                   " ;;\nesac\nexec '" + gercek.string() + "' \"$@\"\n");
        // Replacing the permissions with owner_all gives the script its execute bit; without it
        // the reader process could not be started from this path.
        fs::permissions(betik, fs::perms::owner_all, fs::perm_options::replace);
        // From here until the destructor, every reader launch in this process goes through the
        // script.
        okuma_sureci::test::program_ayarla(betik.string());
    }
    // An empty program restores the normal reader. durdurmayi_kaldir is the same call the
    // stale-preview test makes after okuma_sureci::hepsini_durdur, so later tests start from the
    // same reader state either way.
    ~SahteOkuyucu() {
        okuma_sureci::test::program_ayarla("");
        okuma_sureci::test::durdurmayi_kaldir();
    }
    // Copying is deleted because each copy's destructor would reset the process-wide reader
    // program.
    SahteOkuyucu(const SahteOkuyucu&) = delete;
    SahteOkuyucu& operator=(const SahteOkuyucu&) = delete;

    // True once the script has started a yavas.pdf run and created its marker.
    bool basladi() const { return fs::exists(basladi_dosyasi()); }
    // Creating the devam file, even empty, ends the script's wait loop.
    void devam_et() const { test::dosya_yaz(devam_dosyasi(), ""); }
    // Removes both markers so a reused object starts fresh; without this, basladi() would be true
    // at once and the next run would not block. fs::remove on a missing file returns false without
    // throwing.
    void sifirla() const {
        fs::remove(basladi_dosyasi());
        fs::remove(devam_dosyasi());
    }

private:
    fs::path basladi_dosyasi() const { return klasor_ / "basladi"; }
    fs::path devam_dosyasi() const { return klasor_ / "devam"; }
    fs::path klasor_;
};

// Counts pixmap items in the canvas scene, which the tests use as the number of drawn preview
// pages; qgraphicsitem_cast yields null for other item types, such as box rectangles, so they are
// not counted.
int cizili_sayfa(const KisiselSinavEkrani& e) {
    int n = 0;
    for (QGraphicsItem* i : e.tuval()->scene()->items()) n += qgraphicsitem_cast<QGraphicsPixmapItem*>(i) != nullptr;
    return n;
}

// Okuyucunun bitirdiği bütün önizleme işlerinin sonuçları olay döngüsünde işlendi.
bool onizleme_isleri_bitsin() {
    // First waits until no background job is running, then lets already queued timers and events
    // run so their results reach the screen; returns false if either wait runs out.
    return test::bekle_ki([] { return arka_plan::calisan_is_sayisi() == 0; }) && test::zamanlayicilar_calissin(0);
}

class KisiselSinavEkraniTest : public ::testing::Test {
protected:
    // KAYIT gets two halls whose students differ in class and course. The student from 12-A seated
    // in hall 11-B yields a "12 MATEMATİK" course, so course keys come from each student's class,
    // not from the hall. Hall 11-A has one empty seat, B1. "Eski" is a second distribution with
    // empty JSON, used as a switch target.
    void SetUp() override {
        kayit_merkezi_yukle();
        veritabanini_hazirla();
        KayitJson k = KayitJson::object();
        k["11-B"] = {{"A1", koltuk(0, 1, ogr("11-B", "5", "Ali Kaya", "MATEMATİK"))},
                     {"B1", koltuk(1, 1, ogr("12-A", "6", "Ece Su", "MATEMATİK"))},
                     {"_gozetmen", "AYŞE NUR KAYA"}};
        k["11-A"] = {{"A1", koltuk(0, 1, ogr("11-A", "7", "Can Er", "MATEMATİK"))}, {"B1", koltuk(1, 1)},
                     {"C1", koltuk(2, 1, ogr("HZ-A", "8", "Deniz Ak", "İNGİLİZCE"))},
                     {"D1", koltuk(3, 1, ogr("11-A", "9", "Efe Öz", "ÇAĞDAŞ TÜRK VE DÜNYA TARİHİ"))}};
        vt::Baglanti b;
        b.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)",
                   {KAYIT.toStdString(), "x", json_yaz(k)});
        b.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)", {"Eski", "x", "{}"});
        // Two-page question PDF ("SORU 1", "SORU 2") that most tests choose through the file
        // picker.
        soru_ = (ev_.yol() / "soru.pdf").string();
        pdf::ParagrafStili s;
        pdf::Belge(soru_).olustur({pdf::paragraf("SORU 1", s), pdf::sayfa_sonu(), pdf::paragraf("SORU 2", s)});
        // The picker stub answers with this path whenever the screen asks for a file, until a test
        // sets another answer.
        secici_.yanit_ayarla(QString::fromStdString(soru_));
        // The desktop opener reports success without opening anything.
        masaustu::acici_ayarla([](const QString&) { return true; });
        // pdf_acici_kur returns the previous opener, which is kept for TearDown. The new one only
        // records the path the screen asks to open, so tests can check it.
        eski_acici_ = pdf_acici_kur([this](const std::string& y) { acilan_ = QString::fromStdString(y); });
    }
    // Restores both openers so a throwing or recording opener set by one test does not leak into
    // the next.
    void TearDown() override {
        masaustu::acici_ayarla(nullptr);
        pdf_acici_kur(eski_acici_);
    }

    // Okuyucunun yerine `ileti`yi (printf biçiminde) yazan bir betikle soru
    // PDF'ini önizler; önizleme bitince döner (olağan okuyucu geri gelir).
    bool hazir_iletiyle_onizle(KisiselSinavEkrani& ekran, const std::string& ileti) {
        // The script ignores its arguments and prints `ileti` through printf, so the
        // backslash-octal escapes in the string reach the screen as raw bytes.
        const fs::path betik = ev_.yol() / "hazir_okuyucu.sh";
        test::dosya_yaz(betik, "#!/bin/sh\nprintf '" + ileti + "'\n");
        fs::permissions(betik, fs::perms::owner_all, fs::perm_options::replace);
        okuma_sureci::test::program_ayarla(betik.string());
        ekran.resize(1280, 800);
        ekran.show();
        ekran.dagitim_sec(KAYIT);
        ekran.ders_sec(QStringLiteral("11 MATEMATİK"));
        ekran.pdf_sec();
        // Reports whether the preview ended within the wait limit. The normal reader is restored
        // in both outcomes before returning.
        const bool bitti = test::bekle_ki([&] { return !ekran.onizleme_suruyor(); });
        okuma_sureci::test::program_ayarla("");
        return bitti;
    }

    test::GeciciEv ev_;
    kit::test::DosyaSeciciYakalayici secici_;
    std::string soru_;
    QString acilan_;
    PdfAcici eski_acici_;
};

// Okuyucu iletisinin parçaları (printf biçiminde): imza ve sürüm; 2x2 beyaz
// resmin en, boy, satır baytı ve pikselleri.
const std::string ILETI_BASI = "TVOK\\001\\000\\000\\000";
const std::string BEYAZ_2X2 =
    "\\002\\000\\000\\000\\002\\000\\000\\000\\010\\000\\000\\000\\020\\000\\000\\000\\000\\000\\000\\000"
    "\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377";

}  // namespace

// Keys are the class's grade prefix plus the course, deduplicated and sorted by grade: 11-A and
// 11-B with FİZİK collapse into one "11 FİZİK", 9 sorts before 11, and a class with no grade
// number such as "Hazırlık" keeps its whole name. The hall "_x" is skipped, so its student's
// course X never appears.
TEST(KisiselSinavKurallari, DersAnahtarlariVeButonMetni) {
    KayitJson k = KayitJson::object();
    k["A"] = {{"A1", koltuk(0, 1, ogr("11-A", "1", "x", "FİZİK"))},
              {"B1", koltuk(1, 1, ogr("11-B", "2", "y", "FİZİK"))},
              {"C1", koltuk(2, 1, ogr("12-A", "3", "z", "FİZİK"))},
              {"D1", koltuk(3, 1, ogr("9-A", "4", "t", "ÇOĞRAFYA"))},
              {"E1", koltuk(4, 1, ogr("9-A", "5", "u", "BİYOLOJİ"))},
              {"F1", koltuk(5, 1, ogr("Hazırlık", "6", "v", "ALMANCA"))}};
    k["_x"] = {{"A1", koltuk(0, 1, ogr("1-A", "1", "gizli", "X"))}};
    EXPECT_EQ(KisiselSinavEkrani::ders_anahtarlari(*DagitimKaydi::metinden(json_yaz(k))),
              (std::vector<std::string>{"9 BİYOLOJİ", "9 ÇOĞRAFYA", "11 FİZİK", "12 FİZİK", "Hazırlık ALMANCA"}));

    // kucuk starts true so the test can see the call set it to false. A ready course gets the
    // check-mark prefix. A missing one gets "X" and a second line "(PDF Yok)". A long multi-word
    // name wraps onto two lines and sets kucuk. A single long word is not split, and kucuk stays
    // false.
    bool kucuk = true;
    EXPECT_EQ(KisiselSinavEkrani::ders_buton_metni("9 FİZİK", true, &kucuk), QStringLiteral("✓ 9 FİZİK"));
    EXPECT_FALSE(kucuk);
    EXPECT_EQ(KisiselSinavEkrani::ders_buton_metni("9 FİZİK", false), QStringLiteral("X 9 FİZİK\n(PDF Yok)"));
    EXPECT_EQ(KisiselSinavEkrani::ders_buton_metni("11 ÇAĞDAŞ TÜRK VE DÜNYA TARİHİ", true, &kucuk),
              QStringLiteral("✓ 11 ÇAĞDAŞ TÜRK\nVE DÜNYA TARİHİ"));
    EXPECT_TRUE(kucuk);
    const QString tek = QStringLiteral("BİRÇOKHARFLİUZUNTEKKELİMEDERSADI");
    EXPECT_EQ(KisiselSinavEkrani::ders_buton_metni(tek, true, &kucuk), QStringLiteral("✓ ") + tek);
    EXPECT_FALSE(kucuk);
}

TEST_F(KisiselSinavEkraniTest, SablonKutulariKaydiVeKagitIsi) {
    kit::test::MesajYakalayici mesajlar(true);
    kit::test::UyariYakalayici uyarilar;
    KisiselSinavEkrani ekran;
    ekran.resize(1280, 800);
    ekran.show();
    // Later steps drive the visible window, so the test waits until it is exposed.
    ASSERT_TRUE(test::bekle_ki([&] { return ekran.windowHandle() && ekran.windowHandle()->isExposed(); }));

    // "Eski" gets a button even though its data is empty. No action button is enabled before a
    // distribution and course are chosen.
    ASSERT_NE(ekran.dagitim_butonu(QStringLiteral("Eski")), nullptr);
    for (auto* b : {ekran.yukle_butonu(), ekran.kaydet_butonu(), ekran.sil_butonu(), ekran.ogr_butonu(), ekran.sinav_butonu()})
        EXPECT_FALSE(b->isEnabled());

    ekran.dagitim_sec(KAYIT);
    EXPECT_EQ(ekran.baslik_metni(), QStringLiteral("Lütfen Ders Seçin"));
    // The HZ-A student gives "HZ İNGİLİZCE". No template row exists yet, so the course button
    // shows the "X … (PDF Yok)" form.
    EXPECT_EQ(ekran.dersler_listesi(),
              (std::vector<std::string>{"11 ÇAĞDAŞ TÜRK VE DÜNYA TARİHİ", "11 MATEMATİK", "12 MATEMATİK", "HZ İNGİLİZCE"}));
    ASSERT_NE(ekran.ders_butonu(QStringLiteral("11 MATEMATİK")), nullptr);
    EXPECT_EQ(ekran.ders_butonu(QStringLiteral("11 MATEMATİK"))->text(), QStringLiteral("X 11 MATEMATİK\n(PDF Yok)"));

    // Choosing a course enables only loading. Box placement and saving wait for a previewed PDF.
    ekran.ders_sec(QStringLiteral("11 MATEMATİK"));
    EXPECT_EQ(ekran.baslik_metni(), QStringLiteral("'11 MATEMATİK' Sınavı İçin"));
    EXPECT_TRUE(ekran.yukle_butonu()->isEnabled());
    EXPECT_FALSE(ekran.ogr_butonu()->isEnabled());
    EXPECT_FALSE(ekran.kaydet_butonu()->isEnabled());

    // The picker returns soru_. The preview runs outside the event loop, so the test waits for it
    // to end before reading page sizes.
    ekran.pdf_sec();
    ASSERT_TRUE(test::bekle_ki([&] { return !ekran.onizleme_suruyor(); }));
    ASSERT_GT(ekran.ilk_sayfa_genisligi(), 0);
    EXPECT_TRUE(ekran.ogr_butonu()->isEnabled());
    EXPECT_TRUE(ekran.kaydet_butonu()->isEnabled());
    // The asserts below show the first page drawn 10 px from the canvas origin and boxes kept 15
    // px inside its edges. A press at (W+500, H+900) is clamped to right = 10+W-15 and bottom =
    // 10+H-15, and x1 is stored as (right-10)/W, a fraction of the page width.
    const double W = ekran.ilk_sayfa_genisligi(), H = ekran.ilk_sayfa_yuksekligi();

    // Kipsiz basış bir şey yapmaz; ilk sayfanın çok dışına basış kutuyu kenara sıkıştırır.
    ekran.on_press({100, 100});
    // Without a chosen mode, the earlier press placed no box.
    EXPECT_TRUE(ekran.kutu_yeri("ogr").isNull());
    ekran.mod_sec("ogr");
    ekran.on_press({W + 500, H + 900});   // ikinci sayfada, sağ dışta
    ekran.on_release();
    QRectF r = ekran.kutu_yeri("ogr");
    EXPECT_NEAR(r.right(), 10 + W - 15, 1e-6);
    EXPECT_NEAR(r.bottom(), 10 + H - 15, 1e-6);
    ASSERT_TRUE(ekran.ogr_kutusu());
    EXPECT_NEAR(ekran.ogr_kutusu()->x1, (r.right() - 10) / W, 1e-9);

    // Sürükleme sol-üst kenarda 15 px içeride durur.
    ekran.on_press(r.center());
    ekran.on_drag({-400, -400});
    ekran.on_release();
    r = ekran.kutu_yeri("ogr");
    EXPECT_NEAR(r.left(), 25, 1e-6);
    EXPECT_NEAR(r.top(), 25, 1e-6);
    EXPECT_NEAR(ekran.ogr_kutusu()->x0, 15.0 / W, 1e-9);

    // Tek kutuyla kayıt: uyarı, satır yok.
    ekran.sablon_kaydet();
    ASSERT_GE(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Uyarı"));
    {
        vt::Baglanti b;
        EXPECT_EQ(b.tek_deger("SELECT COUNT(*) FROM kisisel_sinav_sablonlari")->tam(), 0);
    }

    // The exam box at 80%/10% of the page completes the pair. Saving then reports "Başarılı" and
    // starts a new preview, so the test waits before reading the table.
    ekran.mod_sec("sinav");
    ekran.on_press({W * 0.8, H * 0.1});
    ekran.on_release();
    ekran.sablon_kaydet();
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Başarılı"));
    ASSERT_TRUE(test::bekle_ki([&] { return !ekran.onizleme_suruyor(); }));
    {
        vt::Baglanti b;
        const auto s = b.sorgula("SELECT dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu FROM kisisel_sinav_sablonlari");
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0][0].metin(), KAYIT.toStdString());
        EXPECT_EQ(s[0][1].metin(), "11 MATEMATİK");
        EXPECT_EQ(s[0][2].metin(), soru_);
        // The stored box JSON keeps x0 as its first key and holds page fractions, here 15/W.
        const auto k = json_oku(s[0][3].metin());
        EXPECT_EQ(k.begin().key(), "x0");
        EXPECT_NEAR(k["x0"].get<double>(), 15.0 / W, 1e-9);
    }
    // Yeniden seçim: buton hazır, kutular kayıttan çizili, sil etkin.
    EXPECT_EQ(ekran.ders_butonu(QStringLiteral("11 MATEMATİK"))->text(), QStringLiteral("✓ 11 MATEMATİK"));
    EXPECT_FALSE(ekran.kutu_yeri("sinav").isNull());
    EXPECT_TRUE(ekran.sil_butonu()->isEnabled());
    // Ekran görüntüsü (yalnız TOVALIN_EKRAN_GORUNTUSU verilmişse; Xvfb altında).
    if (const char* png = std::getenv("TOVALIN_EKRAN_GORUNTUSU")) {
        // Açılışın gecikmeli çizimleri (başlık çubuğu 250 ms) bitsin.
        ASSERT_TRUE(test::zamanlayicilar_calissin(250));
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QString::fromUtf8(png)});
    }

    // Kâğıt işi: eksik şablon sorusu (evet), sonra arka planda üretim ve başarı kutusu.
    mesajlar.temizle();
    kit::test::IlerlemeYakalayici ilerlemeler;
    int acik_ilerleme = -1;
    mesajlar.gozlemci = [&](OzelMesajKutusu& k) {
        if (!k.baslik_etiketi()->text().contains(QStringLiteral("Başarılı"))) return;
        acik_ilerleme = 0;
        for (const auto& p : ilerlemeler.pencereler())
            if (p && p->isVisible()) ++acik_ilerleme;
    };
    // The first box is the missing-template question. It lists only 12 MATEMATİK because 11
    // MATEMATİK now has a row, and the capturing helper answers it so the job continues.
    ekran.pdf_birlestir_baslat_ui();
    ASSERT_GE(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.kayitlar()[0].baslik, QStringLiteral("Eksik Şablon Uyarısı"));
    EXPECT_TRUE(mesajlar.kayitlar()[0].mesaj.contains(QStringLiteral("• 12 MATEMATİK")));
    EXPECT_FALSE(mesajlar.kayitlar()[0].mesaj.contains(QStringLiteral("• 11 MATEMATİK")));
    ASSERT_TRUE(test::bekle_ki([&] { return mesajlar.sayi() > 0 && mesajlar.son().baslik == QStringLiteral("Başarılı"); }));
    // The success text ends with "Dosya: " and the archive path named after KAYIT, and the opener
    // then receives that same path.
    const std::string yol = (fs::path(ARSIV_KAGITLAR()) / "Sinav_Kagitlari_14_01_2026_3_Ders.pdf").string();
    EXPECT_TRUE(mesajlar.son().mesaj.endsWith(QString::fromStdString("Dosya: " + yol)));
    ASSERT_TRUE(test::bekle_ki([&] { return !acilan_.isEmpty(); }));
    EXPECT_EQ(acilan_.toStdString(), yol);
    EXPECT_TRUE(fs::exists(yol));
    EXPECT_EQ(acik_ilerleme, 0);   // başarı kutusu açılırken ilerleme penceresi kapanmış
    // One progress window over the whole run.
    ASSERT_EQ(ilerlemeler.sayi(), 1);

    // İkinci kez: dosya var sorusu; "Hayır" ile hiçbir şey başlamaz.
    mesajlar.temizle();
    // The answers go to the missing-template question (yes) and then to the file-exists question
    // (no). After "no" no job starts, and flushing pending timers brings no late box.
    mesajlar.yanitla({true, false});
    ekran.pdf_birlestir_baslat_ui();
    ASSERT_EQ(mesajlar.sayi(), 2);
    EXPECT_EQ(mesajlar.son().baslik, QStringLiteral("Dosya Zaten Mevcut"));
    // İş başlamadı: ilerleme penceresi açılmadı, olay döngüsünden de bir şey gelmez.
    EXPECT_EQ(ilerlemeler.sayi(), 1);
    ASSERT_TRUE(test::zamanlayicilar_calissin(0));
    EXPECT_EQ(mesajlar.sayi(), 2);
}

// Döndürülmüş (/Rotate 90) ve kırpılmış (/CropBox) soru kâğıdında ekran
// sayfayı görünen haliyle (kırpma kutusu, yan yatmış) gösterir ve kutular
// kâğıda önizlemede çizildikleri yere, dik basılır.
TEST_F(KisiselSinavEkraniTest, DonukKirpilmisSablondaKutularCizildigiYereBasilir) {
    // A template rotated by 90 and cropped. The preview's aspect, close to 680/530, shows that the
    // canvas shows the cropped page in landscape.
    const std::string donuk = test::donuk_sablon_yaz(ev_.yol(), "donuk.pdf", 90);
    secici_.yanit_ayarla(QString::fromStdString(donuk));
    kit::test::MesajYakalayici mesajlar(true);
    kit::test::UyariYakalayici uyarilar;
    KisiselSinavEkrani ekran;
    ekran.resize(1280, 800);
    ekran.show();
    ekran.dagitim_sec(KAYIT);
    ekran.ders_sec(QStringLiteral("11 MATEMATİK"));
    ekran.pdf_sec();
    ASSERT_TRUE(test::bekle_ki([&] { return !ekran.onizleme_suruyor(); }));
    const double W = ekran.ilk_sayfa_genisligi(), H = ekran.ilk_sayfa_yuksekligi();
    ASSERT_GT(W, 0);
    EXPECT_NEAR(W / H, 680.0 / 530.0, 0.01);
    ekran.mod_sec("ogr");
    // Boxes are placed at 30%/25% and 70%/75% of the page and captured from the canvas before
    // saving, so they can be compared with where the text lands on paper.
    ekran.on_press({10 + 0.3 * W, 10 + 0.25 * H});
    ekran.on_release();
    ekran.mod_sec("sinav");
    ekran.on_press({10 + 0.7 * W, 10 + 0.75 * H});
    ekran.on_release();
    const QRectF kutular[2] = {ekran.kutu_yeri("ogr"), ekran.kutu_yeri("sinav")};
    ekran.sablon_kaydet();
    ASSERT_TRUE(test::bekle_ki([&] { return !ekran.onizleme_suruyor(); }));
    ekran.pdf_birlestir_baslat_ui();
    ASSERT_TRUE(test::bekle_ki([&] { return mesajlar.sayi() > 0 && mesajlar.son().baslik == QStringLiteral("Başarılı"); }));

    QFile f(QString::fromStdString((fs::path(ARSIV_KAGITLAR()) / "Sinav_Kagitlari_14_01_2026_3_Ders.pdf").string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const inceleme::Pdf p(f.readAll());
    // For each student, the page used is the first one whose text has the surname once and "SORU"
    // once.
    for (const auto& [ad, soyad, sinif] : {std::tuple{"Ali", "Kaya", "11-B"}, std::tuple{"Can", "Er", "11-A"}}) {
        SCOPED_TRACE(soyad);
        int sayfa = -1;
        for (int i = 0; i < p.sayfa_sayisi() && sayfa < 0; ++i)
            if (p.kac_kez(i, soyad) == 1 && p.kac_kez(i, "SORU") == 1) sayfa = i;
        ASSERT_GE(sayfa, 0);
        const QSizeF boy = p.boyut(sayfa);
        EXPECT_NEAR(boy.width(), 680, 0.01);
        EXPECT_NEAR(boy.height(), 530, 0.01);
        // Tuvaldeki kutunun kâğıttaki yeri (punto).
        auto kagitta = [&](const QRectF& k) {
            return QRectF((k.left() - 10) / W * boy.width(), (k.top() - 10) / H * boy.height(), k.width() / W * boy.width(),
                          k.height() / H * boy.height());
        };
        // Box 0, the student box, must hold the name, surname, "Sınıfı:" label and class. Box 1,
        // the exam box, holds the date and hall labels and the date text.
        const std::vector<std::pair<int, std::vector<std::string>>> kelimeler = {{0, {ad, soyad, "Sınıfı:", sinif}},
                                                                                 {1, {"Tarihi:", "14.01.2026", "Salonu:"}}};
        for (const auto& [kutu, liste] : kelimeler)
            for (const std::string& kelime : liste) {
                SCOPED_TRACE(kelime);
                const QRectF r = p.kutu(sayfa, kelime), b = kagitta(kutular[kutu]);
                ASSERT_FALSE(r.isNull());
                // A word wider than tall is printed upright on the landscape page. size() counts
                // UTF-8 bytes, so "Sınıfı:" passes the length check.
                if (kelime.size() > 5) EXPECT_GT(r.width(), r.height());   // dik okunur
                EXPECT_TRUE(b.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " kutu "
                                           << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
            }
    }
}

TEST_F(KisiselSinavEkraniTest, SablonDosyasiSilinmisseHataKutusuVeSilinmisSablonOnizlenmez) {
    {
        vt::Baglanti b;
        // A template row whose PDF does not exist.
        b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                   {KAYIT.toStdString(), "11 MATEMATİK", (ev_.yol() / "yok.pdf").string(),
                    kagit::kutu_yaz({0.1, 0.1, 0.4, 0.2}), kagit::kutu_yaz({0.6, 0.1, 0.9, 0.2})});
    }
    kit::test::MesajYakalayici mesajlar(true);
    kit::test::IlerlemeYakalayici ilerlemeler;
    KisiselSinavEkrani ekran;
    ekran.resize(1280, 800);
    ekran.show();
    ekran.dagitim_sec(KAYIT);
    // Satırı olan ders hazır sayılır; dosyası olmadığından önizleme ve "Sil" yok.
    EXPECT_EQ(ekran.ders_butonu(QStringLiteral("11 MATEMATİK"))->text(), QStringLiteral("✓ 11 MATEMATİK"));
    ekran.ders_sec(QStringLiteral("11 MATEMATİK"));
    EXPECT_FALSE(ekran.onizleme_suruyor());
    EXPECT_EQ(ekran.ilk_sayfa_genisligi(), 0);
    EXPECT_FALSE(ekran.sil_butonu()->isEnabled());

    // The job ends in a "Hata / Bilgi" box carrying SABLON_YOK_MESAJI. The first box does not ask
    // about 11 MATEMATİK as missing, the progress window closes and nothing is passed to the
    // opener.
    ekran.pdf_birlestir_baslat_ui();
    ASSERT_TRUE(test::bekle_ki([&] { return mesajlar.sayi() > 0 && mesajlar.son().baslik == QStringLiteral("Hata / Bilgi"); }));
    EXPECT_EQ(mesajlar.son().mesaj.toStdString(), kagit::SABLON_YOK_MESAJI);
    EXPECT_FALSE(mesajlar.kayitlar()[0].mesaj.contains(QStringLiteral("• 11 MATEMATİK")));
    EXPECT_TRUE(test::bekle_ki([&] { return ilerlemeler.acik_sayi() == 0; }));
    EXPECT_TRUE(acilan_.isEmpty());
}

// Seçilen soru PDF'i 1 GiB'a açılıyor: çizilmeden "PDF Hatası" kutusu sınırı
// söyler; önizleme, kutu ve kaydet düğmeleri kapalı kalır.
TEST_F(KisiselSinavEkraniTest, SisenSoruPdfiOnizlenmez) {
    const std::string bomba = (ev_.yol() / "bomba.pdf").string();
    // A PDF whose content stream expands to 1 GiB (1 << 30 bytes). The error box names the file
    // and the 16 MB limit, and nothing is drawn or enabled.
    fikstur::siskin_pdf_yaz(bomba, fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    secici_.yanit_ayarla(QString::fromStdString(bomba));
    kit::test::MesajYakalayici mesajlar(true);
    KisiselSinavEkrani ekran;
    ekran.resize(1280, 800);
    ekran.show();
    ekran.dagitim_sec(KAYIT);
    ekran.ders_sec(QStringLiteral("11 MATEMATİK"));
    ekran.pdf_sec();
    ASSERT_TRUE(test::bekle_ki([&] { return mesajlar.sayi() > 0; }));
    EXPECT_EQ(mesajlar.son().baslik, QStringLiteral("PDF Hatası"));
    EXPECT_TRUE(mesajlar.son().mesaj.contains(QStringLiteral("bomba.pdf"))) << mesajlar.son().mesaj.toStdString();
    EXPECT_TRUE(mesajlar.son().mesaj.contains(QStringLiteral("16 MB sınırını aşıyor"))) << mesajlar.son().mesaj.toStdString();
    EXPECT_FALSE(ekran.onizleme_suruyor());
    EXPECT_EQ(ekran.ilk_sayfa_genisligi(), 0);
    EXPECT_FALSE(ekran.ogr_butonu()->isEnabled());
    EXPECT_FALSE(ekran.kaydet_butonu()->isEnabled());
}

// Kâğıtlar yazıldı ama görüntüleyici başlatılamadı: bütün üreticilerin ortak
// iletisi (dosya kaydedildi, yeri, otomatik açılamadı) başarı kutusundan sonra.
TEST_F(KisiselSinavEkraniTest, GoruntuleyiciYoksaOrtakIleti) {
    {
        vt::Baglanti b;
        b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                   {KAYIT.toStdString(), "11 MATEMATİK", soru_, kagit::kutu_yaz({0.1, 0.1, 0.4, 0.2}),
                    kagit::kutu_yaz({0.6, 0.1, 0.9, 0.2})});
    }
    // The opener throws, as when no viewer can be started. The file is still written, and the
    // shared "cannot open" box follows the success box.
    pdf_acici_kur([](const std::string&) { throw std::runtime_error("xdg-open başlatılamadı"); });
    kit::test::MesajYakalayici mesajlar(true);
    kit::test::IlerlemeYakalayici ilerlemeler;
    KisiselSinavEkrani ekran;
    ekran.resize(1280, 800);
    ekran.show();
    ekran.dagitim_sec(KAYIT);
    ekran.pdf_birlestir_baslat_ui();
    // The title and text are compared with pdf_acilamadi_basligi and pdf_acilamadi_mesaji rather
    // than literals, so this screen must use the shared wording.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mesajlar.sayi() > 0 && mesajlar.son().baslik == pdf_acilamadi_basligi(); }, test::BEKLEME_SINIRI_MS));
    const std::string yol = (fs::path(ARSIV_KAGITLAR()) / "Sinav_Kagitlari_14_01_2026_3_Ders.pdf").string();
    EXPECT_EQ(mesajlar.son().mesaj, pdf_acilamadi_mesaji(yol));
    EXPECT_TRUE(fs::exists(yol));
    ASSERT_GE(mesajlar.sayi(), 2);
    EXPECT_EQ(mesajlar.kayitlar()[mesajlar.sayi() - 2].baslik, QStringLiteral("Başarılı"));
}

// Çift tıklama tek kâğıt işi başlatır: iş sürerken düğme tıklamaları yok
// sayar, iş bitince (başarıyla da hatayla da) düğme yeniden kullanılır.
TEST_F(KisiselSinavEkraniTest, CiftTiklamaTekIsBaslatir) {
    // One case ends in success and one in the "template missing" error, to show the button comes
    // back after either ending.
    struct Durum {
        const char* ad;
        bool sablon_dosyasi_var;   // yoksa iş "şablon yok" hatasıyla biter
        QString son_baslik;
    };
    const std::vector<Durum> durumlar = {{"başarı", true, QStringLiteral("Başarılı")},
                                         {"hata", false, QStringLiteral("Hata / Bilgi")}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        {
            vt::Baglanti b;
            // Each case replaces the template rows and deletes the previous output, so the success
            // case's first run gets no file-exists question.
            b.calistir("DELETE FROM kisisel_sinav_sablonlari");
            b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                       {KAYIT.toStdString(), "11 MATEMATİK", d.sablon_dosyasi_var ? soru_ : (ev_.yol() / "yok.pdf").string(),
                        kagit::kutu_yaz({0.1, 0.1, 0.4, 0.2}), kagit::kutu_yaz({0.6, 0.1, 0.9, 0.2})});
        }
        fs::remove(fs::path(ARSIV_KAGITLAR()) / "Sinav_Kagitlari_14_01_2026_3_Ders.pdf");
        kit::test::MesajYakalayici mesajlar(true);
        kit::test::IlerlemeYakalayici ilerlemeler;
        KisiselSinavEkrani ekran;
        ekran.resize(1280, 800);
        ekran.show();
        // The window must be exposed for QTest mouse events to reach the button.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ekran, test::BEKLEME_SINIRI_MS));
        ekran.dagitim_sec(KAYIT);
        QPushButton* dugme = ekran.calistir_butonu();
        // A double click, a click and a direct call together must give one progress window and one
        // missing-template question (asked about 12 MATEMATİK, which has no row).
        QTest::mouseDClick(dugme, Qt::LeftButton);
        QTest::mouseClick(dugme, Qt::LeftButton);
        ekran.pdf_birlestir_baslat_ui();   // koddan gelen ikinci istek de yok sayılır
        ASSERT_TRUE(test::bekle_ki([&] { return mesajlar.sayi() > 0 && mesajlar.son().baslik == d.son_baslik; }));
        EXPECT_EQ(ilerlemeler.sayi(), 1);
        int eksik_sorusu = 0;
        for (const auto& m : mesajlar.kayitlar()) eksik_sorusu += m.baslik == QStringLiteral("Eksik Şablon Uyarısı");
        EXPECT_EQ(eksik_sorusu, 1);
        // Only after the button is enabled again does a click start a second job, which adds the
        // second progress window.
        ASSERT_TRUE(test::bekle_ki([&] { return dugme->isEnabled(); }));
        // İş bitti: yeni tıklama yeni bir iş başlatır.
        mesajlar.temizle();
        QTest::mouseClick(dugme, Qt::LeftButton);
        ASSERT_TRUE(test::bekle_ki([&] { return mesajlar.sayi() > 0 && mesajlar.son().baslik == d.son_baslik; }));
        EXPECT_EQ(ilerlemeler.sayi(), 2);
        ASSERT_TRUE(test::bekle_ki([&] { return dugme->isEnabled(); }));
    }
}

// Okunamayan dağıtım ya da şablon tablosu boş liste gibi görünmez: "Hata" kutusu gerekçesiyle çıkar.
TEST_F(KisiselSinavEkraniTest, OkunamayanTablodaHataKutusu) {
    // Renaming a table makes every query on it fail with SQLite's "no such table"; renaming it
    // back undoes this.
    auto boz = [](const char* tablo, const char* yeni) {
        vt::Baglanti db;
        db.calistir(std::string("ALTER TABLE ") + tablo + " RENAME TO " + yeni);
    };
    kit::test::MesajYakalayici mesajlar(true);
    // True if some "Hata" box starts with the given prefix and carries the database reason.
    auto hata_var = [&](const char* bas) {
        for (const auto& m : mesajlar.kayitlar())
            if (m.baslik == QStringLiteral("Hata") && m.mesaj.startsWith(QString::fromUtf8(bas)) &&
                m.mesaj.contains(QStringLiteral("no such table")))
                return true;
        return false;
    };
    {
        boz("gecmis_dagitimlar", "dagitim_yedek");
        // The distribution list is read when the screen is built, so the failure shows up in the
        // constructor: no button, and an error box instead of an empty list.
        KisiselSinavEkrani ekran;
        EXPECT_EQ(ekran.dagitim_butonu(KAYIT), nullptr);
        EXPECT_TRUE(hata_var("Kayıtlı dağıtımlar okunamadı:\n"));
        boz("dagitim_yedek", "gecmis_dagitimlar");
    }
    mesajlar.temizle();
    KisiselSinavEkrani ekran;
    ekran.show();
    ASSERT_NE(ekran.dagitim_butonu(KAYIT), nullptr);
    // With the table restored, a new screen finds the distribution and shows no box.
    EXPECT_EQ(mesajlar.sayi(), 0);
    ekran.dagitim_sec(KAYIT);
    ASSERT_NE(ekran.ders_butonu(QStringLiteral("11 MATEMATİK")), nullptr);

    // With the template table gone, choosing a course reports the read error.
    boz("kisisel_sinav_sablonlari", "sablon_yedek");
    ekran.ders_sec(QStringLiteral("11 MATEMATİK"));
    EXPECT_TRUE(hata_var("Sınav kağıdı şablonu okunamadı:\n"));
    mesajlar.temizle();
    // Choosing the distribution again with the table still missing gives a single "Hata" box.
    ekran.dagitim_sec(KAYIT);
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, QStringLiteral("Hata"));
}

// Okuyucu soru PDF'ini okurken pencere çalışır (olay döngüsü döner, ekran
// tepki verir, alan düğmeleri kapalı); okuyucu çökerse "PDF Hatası" kutusu
// dosyanın adıyla çıkar ve önizleme boş kalır.
TEST_F(KisiselSinavEkraniTest, OkuyucuBeklerkenPencereCalisirCokerseHataKutusu) {
    const std::string yavas = (ev_.yol() / "yavas.pdf").string();
    fs::copy_file(soru_, yavas);
    // `son` makes the script kill itself with SIGSEGV after the test lets it continue, so the
    // reader run for yavas.pdf crashes.
    SahteOkuyucu okuyucu(ev_.yol() / "okuyucu", "kill -SEGV $$");
    kit::test::MesajYakalayici mesajlar(true);
    KisiselSinavEkrani ekran;
    ekran.resize(1280, 800);
    ekran.show();
    ekran.dagitim_sec(KAYIT);
    ekran.ders_sec(QStringLiteral("11 MATEMATİK"));
    // soru.pdf does not match the script's case, so it goes straight to the real reader and two
    // pages are drawn.
    ekran.pdf_sec();   // soru.pdf: hemen okunur
    ASSERT_TRUE(test::bekle_ki([&] { return !ekran.onizleme_suruyor(); }));
    ASSERT_EQ(cizili_sayfa(ekran), 2);
    ASSERT_TRUE(ekran.ogr_butonu()->isEnabled());

    secici_.yanit_ayarla(QString::fromStdString(yavas));
    ekran.pdf_sec();
    ASSERT_TRUE(test::bekle_ki([&] { return okuyucu.basladi(); }));
    int okuyucu_calisirken = -1;
    // The zero-delay timer fires only if the event loop turns while the reader is held.
    // okuyucu_calisirken leaves -1 only then, and it must show exactly one running reader.
    QTimer::singleShot(0, &ekran, [&] { okuyucu_calisirken = okuma_sureci::test::calisan_okuyucu_sayisi(); });
    ASSERT_TRUE(test::bekle_ki([&] { return okuyucu_calisirken >= 0; }));
    EXPECT_EQ(okuyucu_calisirken, 1);
    // While the reader waits, the old pages are gone and the box buttons are disabled. The
    // checkbox click is handled, but no box opens.
    EXPECT_TRUE(ekran.onizleme_suruyor());
    EXPECT_EQ(cizili_sayfa(ekran), 0);
    EXPECT_FALSE(ekran.ogr_butonu()->isEnabled());
    EXPECT_FALSE(ekran.sinav_butonu()->isEnabled());
    ekran.gozetmen_kutusu()->click();
    EXPECT_FALSE(ekran.gozetmen_kutusu()->isChecked());
    EXPECT_EQ(mesajlar.sayi(), 0);

    // The reader now crashes. The error box starts with "PDF okunamadı:", names yavas.pdf and
    // includes the crash text "bellek erişim hatası", and the preview stays empty.
    okuyucu.devam_et();
    ASSERT_TRUE(test::bekle_ki([&] { return mesajlar.sayi() > 0; }));
    EXPECT_EQ(mesajlar.son().baslik, QStringLiteral("PDF Hatası"));
    EXPECT_TRUE(mesajlar.son().mesaj.startsWith(QStringLiteral("PDF okunamadı:\n"))) << mesajlar.son().mesaj.toStdString();
    EXPECT_TRUE(mesajlar.son().mesaj.contains(QStringLiteral("yavas.pdf"))) << mesajlar.son().mesaj.toStdString();
    EXPECT_TRUE(mesajlar.son().mesaj.contains(QStringLiteral("bellek erişim hatası"))) << mesajlar.son().mesaj.toStdString();
    EXPECT_FALSE(ekran.onizleme_suruyor());
    EXPECT_EQ(cizili_sayfa(ekran), 0);
    EXPECT_EQ(ekran.ilk_sayfa_genisligi(), 0);
}

// Önizleme sürerken seçim değişirse (yeni PDF, başka ders ya da dağıtım,
// program kapanışı, ekrandan çıkış) eski önizlemenin sonucu geldiğinde
// hiçbir şey çizilmez, kutu açılmaz; yeni durum olduğu gibi kalır.
TEST_F(KisiselSinavEkraniTest, EskiOnizlemeSonucuCizilmez) {
    const std::string yavas = (ev_.yol() / "yavas.pdf").string();
    pdf::ParagrafStili st;
    // Three pages ("A 1" to "A 3") make a stale result from this file distinguishable from
    // soru.pdf's two.
    pdf::Belge(yavas).olustur({pdf::paragraf("A 1", st), pdf::sayfa_sonu(), pdf::paragraf("A 2", st), pdf::sayfa_sonu(),
                               pdf::paragraf("A 3", st)});
    // An empty `son` lets the held yavas.pdf run continue into the real reader once released.
    SahteOkuyucu okuyucu(ev_.yol() / "okuyucu", "");
    enum class Sonra { YeniPdf, BaskaDers, BaskaDagitim, Kapanis, EkrandanCikis };
    struct Durum {
        const char* ad;
        Sonra sonra;
        int sayfa;        // sonunda çizili sayfa (soru.pdf 2, yavas.pdf 3 sayfa)
        QString baslik;
    };
    // After yavas.pdf starts, each case changes the selection, then releases the reader. Only
    // YeniPdf leaves pages drawn (soru.pdf's two). 12 MATEMATİK has no template, "Eski" returns
    // the header to "Lütfen Ders Seçin", and after hepsini_durdur the header is unchanged.
    const std::vector<Durum> durumlar = {
        {"yeni PDF", Sonra::YeniPdf, 2, QStringLiteral("'11 MATEMATİK' Sınavı İçin")},
        {"başka ders", Sonra::BaskaDers, 0, QStringLiteral("'12 MATEMATİK' Sınavı İçin")},
        {"başka dağıtım", Sonra::BaskaDagitim, 0, QStringLiteral("Lütfen Ders Seçin")},
        {"program kapanıyor", Sonra::Kapanis, 0, QStringLiteral("'11 MATEMATİK' Sınavı İçin")},
        {"ekrandan çıkış", Sonra::EkrandanCikis, 0, {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        okuyucu.sifirla();
        kit::test::MesajYakalayici mesajlar(true);
        auto ekran = std::make_unique<KisiselSinavEkrani>();
        ekran->resize(1280, 800);
        ekran->show();
        ekran->dagitim_sec(KAYIT);
        ekran->ders_sec(QStringLiteral("11 MATEMATİK"));
        secici_.yanit_ayarla(QString::fromStdString(yavas));
        ekran->pdf_sec();
        ASSERT_TRUE(test::bekle_ki([&] { return okuyucu.basladi(); }));
        switch (d.sonra) {
            case Sonra::YeniPdf:
                secici_.yanit_ayarla(QString::fromStdString(soru_));
                // soru.pdf is not held by the script, so its preview finishes while yavas.pdf is
                // still waiting.
                ekran->pdf_sec();
                ASSERT_TRUE(test::bekle_ki([&] { return !ekran->onizleme_suruyor(); }));
                ASSERT_EQ(cizili_sayfa(*ekran), 2);
                break;
            case Sonra::BaskaDers: ekran->ders_sec(QStringLiteral("12 MATEMATİK")); break;
            case Sonra::BaskaDagitim: ekran->dagitim_sec(QStringLiteral("Eski")); break;
            case Sonra::Kapanis: okuma_sureci::hepsini_durdur(); break;
            // Destroying the screen while its preview is pending. The result must still arrive
            // without a box or crash.
            case Sonra::EkrandanCikis: ekran.reset(); break;
        }
        okuyucu.devam_et();   // yavas.pdf şimdi okunur (3 sayfa) ya da okuyucu durdurulmuştur
        // All jobs must end and their queued results be handled before the checks.
        // durdurmayi_kaldir undoes the Kapanis case so later cases can start readers.
        ASSERT_TRUE(onizleme_isleri_bitsin());
        okuma_sureci::test::durdurmayi_kaldir();
        EXPECT_EQ(mesajlar.sayi(), 0);
        // With no screen left, only the box count is checked.
        if (!ekran) continue;
        EXPECT_FALSE(ekran->onizleme_suruyor());
        EXPECT_EQ(cizili_sayfa(*ekran), d.sayfa);
        EXPECT_EQ(ekran->baslik_metni(), d.baslik);
        // Box placement is enabled exactly when pages are drawn.
        EXPECT_EQ(ekran->ogr_butonu()->isEnabled(), d.sayfa > 0);
    }
}

// Önizleme resimlerinin sınırı bütün sayfaları almadı (okuyucu üç sayfalık
// PDF'in yalnız ilk sayfasını çizdi): çizilen sayfa gösterilir ve kullanıcıya
// önizlemenin eksik olduğu söylenir.
TEST_F(KisiselSinavEkraniTest, OnizlemeSinirindaKalanSayfalarSoylenir) {
    kit::test::UyariYakalayici uyarilar;
    KisiselSinavEkrani ekran;
    // İleti: imza, sürüm; açılış (3 sayfa); 0. sayfanın 2x2 beyaz resmi; son.
    ASSERT_TRUE(hazir_iletiyle_onizle(ekran, ILETI_BASI + "A\\003\\000\\000\\000R\\000\\000\\000\\000" + BEYAZ_2X2 + "S"));
    // The one delivered page is drawn, and the warning gives 1 of 3 pages.
    EXPECT_GT(ekran.ilk_sayfa_genisligi(), 0);
    ASSERT_GE(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Bilgi"));
    EXPECT_EQ(uyarilar.son().mesaj,
              QStringLiteral("Önizlemede soru PDF'inin ilk 1 sayfası gösteriliyor (toplam 3 sayfa). Sınav kağıtlarında "
                             "bütün sayfalar yer alır."));
}

// Okuyucu üç sayfalık PDF'in iki sayfasını çizdi, birincinin çizimi süre
// payında kesildi: çizilenler gösterilir, kullanıcıya hangi sayfanın yarım
// kaldığı ve önizlemenin eksik olduğu söylenir.
TEST_F(KisiselSinavEkraniTest, YarimCizilenSayfalarSoylenir) {
    kit::test::UyariYakalayici uyarilar;
    KisiselSinavEkrani ekran;
    // İleti: imza, sürüm; açılış (3 sayfa); 0. sayfanın resmi ve yarım kaydı; 1. sayfanın resmi; son.
    ASSERT_TRUE(hazir_iletiyle_onizle(ekran, ILETI_BASI + "A\\003\\000\\000\\000R\\000\\000\\000\\000" + BEYAZ_2X2 +
                                                 "Y\\000\\000\\000\\000R\\001\\000\\000\\000" + BEYAZ_2X2 + "S"));
    EXPECT_EQ(cizili_sayfa(ekran), 2);
    ASSERT_GE(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Bilgi"));
    EXPECT_EQ(uyarilar.son().mesaj,
              QStringLiteral("Önizlemede soru PDF'inin ilk 2 sayfası gösteriliyor (toplam 3 sayfa). Soru PDF'inin 1. "
                             "sayfasının çizimi çok uzun sürdüğü için önizlemede yarıda kesildi; sayfa eksik "
                             "görünebilir. Sınav kağıtlarında bütün sayfalar yer alır."));
}

// Bellek yetmezliği programı durdurmaz, ekran da takılı kalmaz: kâğıt işi
// ekrandan, adres alanı sınırlı bir alt süreçte (o anda eşlediği kadar +
// birkaç MB) başlatılır. En dar sınırlarda iş parçacığı bile başlatılamaz,
// ötekilerde bellek işin farklı yerlerinde biter. Her çalışmada tek bir
// kutu (Türkçe hata ya da başarı) açılır, ilerleme penceresi kapanır, arka
// plan işi sayılmaz olur ve süreç olağan biçimde çıkar.
TEST(KisiselSinavBellek, BellekYetmezseTekTurkceKutuPencereKapanirProgramSurer) {
#if defined(__SANITIZE_ADDRESS__)
    // The address-space limit cannot be used with AddressSanitizer, so the test is skipped there.
    GTEST_SKIP() << "adres alanı sınırı AddressSanitizer'ın gölge belleğiyle kullanılamaz";
#else
    test::GeciciEv ev;
    // The scanned template given to every child run as its question PDF.
    const std::string sablon = test::taranmis_sablon_yaz(ev.yol(), "tarama.pdf", 4, std::size_t{250} << 10);
    const QString program = QString::fromStdString((test::derleme_koku() / "tests" / "kagit_ekran_bellek_programi").string());
    int bellek_iletisi = 0, basari = 0;
    // Extra-memory steps from about 2 MB to 500 MB. The lowest fail early, the highest should
    // succeed, and the check at the end needs at least one of each.
    for (int kb : {2000, 4000, 16000, 24000, 32000, 48000, 64000, 512000}) {
        SCOPED_TRACE("ek bellek " + std::to_string(kb) + " KB");
        // Each child gets its own HOME, and with it a database and archive folder of its own, so
        // runs cannot see each other's rows or output files.
        const fs::path alt_ev = ev.yol() / ("alt_" + std::to_string(kb));
        fs::create_directories(alt_ev);
        QProcess p;
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert("HOME", QString::fromStdString(alt_ev.string()));
        p.setProcessEnvironment(ortam);
        // 40 students; the child places them 30 to a hall, in halls 9-A and 9-B.
        p.start(program, {QString::fromStdString(sablon), "40", QString::number(kb)});
        ASSERT_TRUE(p.waitForFinished(test::BEKLEME_SINIRI_MS));
        const std::string cikti = p.readAllStandardOutput().toStdString();
        const std::string hata_cikti = p.readAllStandardError().toStdString();
        // A normal exit with code 0 shows the memory shortage did not crash or abort the child.
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << hata_cikti;
        ASSERT_EQ(p.exitCode(), 0) << hata_cikti;
        // Yarıda kalan çizimin ressamı cihazından önce biter.
        EXPECT_EQ(hata_cikti.find("Cannot destroy paint device"), std::string::npos) << hata_cikti;
        std::vector<std::pair<std::string, std::string>> kutular;
        std::stringstream ss(cikti);
        // Each KUTU line is "KUTU", tab, title, tab, message. The title starts after the
        // 5-character prefix and runs to the next tab: "KUTU\tHata\tA\\nB" gives "Hata" and
        // "A\\nB".
        for (std::string satir; std::getline(ss, satir);)
            if (satir.rfind("KUTU\t", 0) == 0) {
                const auto ayrac = satir.find('\t', 5);
                kutular.emplace_back(satir.substr(5, ayrac - 5), satir.substr(ayrac + 1));
            }
        // The progress window closed and no background job is left, and exactly one box opened.
        EXPECT_NE(cikti.find("PENCERE_KAPALI\n"), std::string::npos) << cikti;
        EXPECT_NE(cikti.find("ISLER\t0\n"), std::string::npos) << cikti;
        ASSERT_EQ(kutular.size(), 1u) << cikti;
        const auto& [baslik, ileti] = kutular[0];
        if (baslik == "Başarılı") {
            ++basari;
            continue;
        }
        EXPECT_TRUE(baslik == "Hata / Bilgi" || baslik == "Hata") << baslik;
        // The user-facing part is cut at the escaped "\n\nTeknik Detay:". If that marker is
        // absent, find returns npos and the whole message is kept. English system error phrases
        // may appear only after the cut.
        const std::string kullaniciya = ileti.substr(0, ileti.find("\\n\\nTeknik Detay:"));
        for (const char* ingilizce : {"bad_alloc", "out of memory", "Cannot allocate", "Resource temporarily"})
            EXPECT_EQ(kullaniciya.find(ingilizce), std::string::npos) << ileti;
        // Counts failures that report the Turkish out-of-memory sentence; at least one step must
        // hit it and at least one must succeed.
        bellek_iletisi += kullaniciya.find("İşlem için bilgisayarın belleği yetmedi.") != std::string::npos;
    }
    EXPECT_GT(bellek_iletisi, 0);
    EXPECT_GT(basari, 0);
#endif
}
