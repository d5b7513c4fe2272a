// Salon tasarım ekranı: liste, koltuk tıklamaları, kapasite satırı, kaydetme,
// salon ekleme/silme ve başarısız yazma.
#include "hazir_veritabani.h"
#include "ui/salon_tasarim/salon_tasarim.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Seeds a temporary home. After the prepared database is installed, every name becomes a 7 x 3
// hall in one transaction, and its new id is kept in `salon` under that name, so tests can query a
// hall's rows by the name they clicked. Class 9-A gets three students and 10-A none.
struct Ortam {
    test::GeciciEv ev;
    std::map<std::string, long long> salon;

    // The default names mix an HZ prefix, numbered names, plain words and two other spellings of
    // the template name, so one seeding reaches every ordering branch. Tests that need a single
    // hall pass {"LAB"}.
    explicit Ortam(std::vector<const char*> salonlar = {"SPOR SALONU", "10-A", "LAB", "9-B", "KÜTÜPHANE", "HZ-A",
                                                         "9-A", "Salon-10", "SALON 12", "SALON 1", "salon1"}) {
        test::veritabani_kur();  // şablon salon "Salon-1"
        vt::Baglanti db;
        db.islem_baslat();
        for (const char* ad : salonlar) {
            db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {ad});
            // son_eklenen_id is read right after each insert, before the next statement runs, so
            // each name maps to its own row id.
            salon[ad] = db.son_eklenen_id();
        }
        // 9-A sınıfı: 3 öğrenci, biri katılmayacak. 9-B sınıfı yok.
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
        // Only 9-A's id is kept, because its students point at it. 10-A stays without students and
        // 9-B has no class at all; the deletability test relies on all three cases.
        const long long s9a = db.son_eklenen_id();
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('10-A')");
        int no = 1;
        // School numbers run 1, 2, 3, one per status. The screen leaves only the "Katılmayacak"
        // student out of the class size it shows, giving 2.
        for (const char* durum : {"Normal", "Katılmayacak", "En Ön Sıra"}) {
            db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id, ozel_durum) VALUES (?, ?, ?, ?, ?)",
                        {std::to_string(no++), "OGRENCI", "Erkek", s9a, durum});
        }
        db.onayla();
    }
};

using test::sayi;

// Searches the screen's list by display name and returns nullptr when the name is absent, which
// tests use to prove a hall is no longer listed.
QPushButton* salon_butonu(SalonTasarimEkrani& e, const QString& ad) {
    for (const auto& b : e.salon_butonlari())
        if (b.ad == ad) return b.buton;
    return nullptr;
}

void salon_tikla(SalonTasarimEkrani& e, const QString& ad) {
    QPushButton* b = salon_butonu(e, ad);
    // An ASSERT in a void helper only leaves the helper, so a missing button skips the click and
    // the calling test carries on to its own checks.
    ASSERT_NE(b, nullptr) << ad.toStdString();
    b->click();
}

// Reads the working plan, not the database; r and c must lie inside the grid that the template
// size produced.
std::string durum(SalonTasarimEkrani& e, int r, int c) { return e.mevcut_salon().grid[r][c].durum; }

// Colour checks match a fragment of the button's style sheet, so they turn false if the rule is
// written with other spacing or case.
bool mavi(QPushButton* b) { return b->styleSheet().contains("background:#1f538d"); }
bool saydam(QPushButton* b) { return b->styleSheet().contains("background:transparent"); }
bool yesil(QPushButton* b) { return b->styleSheet().contains("background:#2fa572"); }

// Halls are ordered by salon_sira_anahtari: an HZ name gets key 0, a numbered name its number, any
// other name 99 with Turkish collation. So 9-A and 9-B come before 10-A, although "10" sorts first
// as text.
TEST(SalonTasarimEkrani, ListeSirasiVeSablonSalonListedeYok) {
    Ortam o;
    SalonPlan plan(1, "Salon-1", 7, 3);
    SalonTasarimEkrani e(nullptr, plan);
    e.resize(1200, 800);
    e.show();

    QStringList adlar;
    for (const auto& b : e.salon_butonlari()) adlar << b.ad;
    // "Salon-1", "SALON 1" ve "salon1" şablon salondur: listelenmez.
    EXPECT_EQ(adlar, (QStringList{"HZ-A", "9-A", "9-B", "10-A", "KÜTÜPHANE", "LAB", "SALON 12", "Salon-10",
                                  "SPOR SALONU"}));

    // Hiç salon seçili değil: karşılama, gizli başlık/tahta/butonlar, boş kapasite.
    EXPECT_TRUE(e.karsilama()->isVisible());
    // With nothing selected, the header, board label and both action buttons stay hidden, and the
    // plan has no db_id.
    EXPECT_FALSE(e.baslik_etiketi()->isVisible());
    EXPECT_FALSE(e.tahta_etiketi()->isVisible());
    EXPECT_FALSE(e.kaydet_butonu()->isVisible());
    EXPECT_FALSE(e.sil_butonu()->isVisible());
    EXPECT_TRUE(e.kapasite_etiketi()->text().isEmpty());
    EXPECT_FALSE(e.mevcut_salon().db_id.has_value());
    EXPECT_TRUE(e.sablon_butonu()->isEnabled());
    EXPECT_EQ(e.sablon_butonu()->text(), QStringLiteral("Boş Şablonları Yazdır (PDF)"));
    EXPECT_EQ(e.yeni_salon_girisi()->placeholderText(), QStringLiteral("Yeni Salon..."));
    // Hiç kaydı olmayan salonların butonu saydam.
    for (const auto& b : e.salon_butonlari()) EXPECT_TRUE(saydam(b.buton)) << b.ad.toStdString();
}

// An HZ prefix gives (0, the text after the dash). A numbered name gives (its number, the piece
// between the first and second dash), so "12-Fen-2" gives (12, "Fen"). Any other name, including
// "Lab-2" whose head is not a number, gets 99 and the Turkish sort form of the whole name.
TEST(SalonTasarimEkrani, SiralamaAnahtari) {
    using A = std::pair<long long, std::string>;
    EXPECT_EQ(SalonTasarimEkrani::salon_sira_anahtari("HZ-B"), (A{0, "B"}));
    EXPECT_EQ(SalonTasarimEkrani::salon_sira_anahtari("10-A"), (A{10, "A"}));
    EXPECT_EQ(SalonTasarimEkrani::salon_sira_anahtari("12-Fen-2"), (A{12, "Fen"}));
    EXPECT_EQ(SalonTasarimEkrani::salon_sira_anahtari("KÜTÜPHANE"), (A{99, turkce_siralama("KÜTÜPHANE")}));
    EXPECT_EQ(SalonTasarimEkrani::salon_sira_anahtari("Lab-2"), (A{99, turkce_siralama("Lab-2")}));
}

// Each click flips one seat of a desk. Read CIFTLI as both seats, TEKLI as left only, SAG_TEKLI as
// right only and BOS as none: every row below adds or removes exactly the clicked side. For
// example, TEKLI plus a right click fills the right seat and gives CIFTLI.
TEST(SalonTasarimEkrani, KoltukTiklamaDurumTablosu) {
    struct D {
        const char* once;
        bool sol;
        const char* sonra;
    };
    const std::vector<D> tablo{
        {DURUM_CIFTLI, true, DURUM_SAG_TEKLI}, {DURUM_CIFTLI, false, DURUM_TEKLI},
        {DURUM_TEKLI, true, DURUM_BOS},         {DURUM_TEKLI, false, DURUM_CIFTLI},
        {DURUM_SAG_TEKLI, true, DURUM_CIFTLI},  {DURUM_SAG_TEKLI, false, DURUM_BOS},
        {DURUM_BOS, true, DURUM_TEKLI},         {DURUM_BOS, false, DURUM_SAG_TEKLI},
    };
    for (const auto& d : tablo)
        EXPECT_EQ(SalonTasarimEkrani::sonraki_durum(d.once, d.sol), d.sonra) << d.once << (d.sol ? " sol" : " sag");
}

TEST(SalonTasarimEkrani, SecimVarsayilanDuzenTiklamaVeKapasite) {
    Ortam o;
    SalonPlan plan(1, "Salon-1", 7, 3);
    SalonTasarimEkrani e(nullptr, plan);
    e.resize(1200, 800);
    e.show();
    salon_tikla(e, "LAB");

    EXPECT_FALSE(e.karsilama()->isVisible());
    EXPECT_TRUE(e.baslik_etiketi()->isVisible());
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral("Salon Yönetimi"));
    EXPECT_TRUE(e.tahta_etiketi()->isVisible());
    EXPECT_TRUE(e.kaydet_butonu()->isVisible());
    EXPECT_TRUE(e.sil_butonu()->isVisible());
    EXPECT_TRUE(yesil(salon_butonu(e, "LAB")));
    // Ekran, ana pencerenin verdiği planı çalışma kopyası olarak kullanır.
    EXPECT_EQ(&e.mevcut_salon(), &plan);
    EXPECT_EQ(plan.db_id, o.salon["LAB"]);
    EXPECT_EQ(plan.ad, "LAB");

    // Kaydı olmayan salon: 1-6. sıralar çift, 7. sıra boş -> 36.
    ASSERT_EQ(e.grid_hafiza().size(), 21);
    // 21 cells are 7 rows x 3 columns. The default layout fills rows 0-5 with two-seat desks and
    // leaves row 6 empty, so 6 x 3 x 2 = 36 seats.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(durum(e, 5, c), DURUM_CIFTLI);
        EXPECT_EQ(durum(e, 6, c), DURUM_BOS);
    }
    EXPECT_EQ(e.kapasite_etiketi()->text(), QStringLiteral("LAB Sınav Salonu Kapasite : 36 Öğrenci"));
    const auto& bos = e.grid_hafiza()[{6, 1}];
    EXPECT_EQ(bos.sol->text(), QStringLiteral("[ BOŞ ]"));
    EXPECT_TRUE(bos.sol->styleSheet().contains("#ae3a3a"));
    const auto& dolu = e.grid_hafiza()[{0, 0}];
    EXPECT_TRUE(dolu.sol->styleSheet().contains("#2fa572"));
    // With the seat picture loaded, an occupied seat shows only its icon and no text.
    EXPECT_TRUE(e.koltuk_resmi_var());
    EXPECT_TRUE(dolu.sol->text().isEmpty());
    EXPECT_FALSE(dolu.sol->icon().isNull());

    // Aynı koltuğa dört tık: sol için SAG_TEKLI, CIFTLI, SAG_TEKLI, CIFTLI.
    const std::vector<std::string> sol_beklenen{DURUM_SAG_TEKLI, DURUM_CIFTLI, DURUM_SAG_TEKLI, DURUM_CIFTLI};
    // Alternating left clicks remove and restore one seat, so capacity swings 36 -> 35 -> 36, and
    // the label is rebuilt after every click.
    const std::vector<int> sol_kapasite{35, 36, 35, 36};
    for (size_t i = 0; i < 4; ++i) {
        e.grid_hafiza()[{0, 0}].sol->click();
        EXPECT_EQ(durum(e, 0, 0), sol_beklenen[i]);
        EXPECT_EQ(plan.toplam_kapasite(), sol_kapasite[i]);
        EXPECT_EQ(e.kapasite_etiketi()->text(),
                  QStringLiteral("LAB Sınav Salonu Kapasite : %1 Öğrenci").arg(sol_kapasite[i]));
    }
    const std::vector<std::string> sag_beklenen{DURUM_TEKLI, DURUM_CIFTLI, DURUM_TEKLI, DURUM_CIFTLI};
    for (size_t i = 0; i < 4; ++i) {
        e.grid_hafiza()[{2, 1}].sag->click();
        EXPECT_EQ(durum(e, 2, 1), sag_beklenen[i]);
    }
    // Sol sonra sağ: BOS; iki koltuk da kırmızı "[ BOŞ ]".
    e.grid_hafiza()[{3, 2}].sol->click();
    // The left click takes CIFTLI to SAG_TEKLI and the right click then empties the desk: two
    // seats gone, 36 - 2 = 34.
    e.grid_hafiza()[{3, 2}].sag->click();
    EXPECT_EQ(durum(e, 3, 2), DURUM_BOS);
    EXPECT_EQ((e.grid_hafiza()[{3, 2}].sag->text()), QStringLiteral("[ BOŞ ]"));
    EXPECT_EQ(e.kapasite_etiketi()->text(), QStringLiteral("LAB Sınav Salonu Kapasite : 34 Öğrenci"));
    // Boş sıranın sağına tık: SAG_TEKLI.
    e.grid_hafiza()[{6, 0}].sag->click();
    // Row 6 was BOS; a right click adds one seat, 34 + 1 = 35.
    EXPECT_EQ(durum(e, 6, 0), DURUM_SAG_TEKLI);
    EXPECT_EQ(plan.toplam_kapasite(), 35);

    // Kaydetmeden hiçbir şey yazılmaz.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salon_siralar WHERE salon_id = ?", {o.salon["LAB"]}), 0);
}

// Saving without a selection only warns, for 3000 ms. After a selection, saving writes all 21
// cells of the working plan, and a later visit reloads them from the database.
TEST(SalonTasarimEkrani, KaydetmeIzgarayiYazarVeButonMaviOlur) {
    Ortam o;
    SalonPlan plan(1, "Salon-1", 7, 3);
    SalonTasarimEkrani e(nullptr, plan);
    e.show();
    kit::test::UyariYakalayici uyarilar;

    // Seçim yokken kaydetme uyarır.
    e.kaydet();
    // The warning is the only notice, and no hall other than the template has any seat rows yet.
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Uyarı"));
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("Lütfen sol menüden önce bir salon seçin."));
    EXPECT_EQ(uyarilar.son().sure, 3000);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salon_siralar WHERE salon_id != (SELECT id FROM salonlar WHERE salon_adi='Salon-1')"), 0);

    salon_tikla(e, "KÜTÜPHANE");
    e.grid_hafiza()[{0, 0}].sol->click();  // SAG_TEKLI
    e.grid_hafiza()[{6, 2}].sol->click();  // TEKLI
    e.kaydet_butonu()->click();

    // Every cell is written, untouched ones too: (6,0) keeps the default BOS and (3,1) the default
    // CIFTLI.
    const long long id = o.salon["KÜTÜPHANE"];
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salon_siralar WHERE salon_id = ?", {id}), 21);
    std::map<std::pair<int, int>, std::string> kayit;
    for (const auto& s : sinif_salon_getir(id)) kayit[{s.satir, s.sutun}] = s.durum;
    EXPECT_EQ((kayit[{0, 0}]), DURUM_SAG_TEKLI);
    EXPECT_EQ((kayit[{6, 2}]), DURUM_TEKLI);
    EXPECT_EQ((kayit[{6, 0}]), DURUM_BOS);
    EXPECT_EQ((kayit[{3, 1}]), DURUM_CIFTLI);

    // The list button changes style once rows exist for the hall. The save button shows the
    // confirmation text until its 2000 ms timer restores it.
    EXPECT_TRUE(mavi(salon_butonu(e, "KÜTÜPHANE")));
    EXPECT_EQ(e.kaydet_butonu()->text(), QStringLiteral("KAYDEDİLDİ! ✓"));
    EXPECT_TRUE(e.kaydet_butonu()->styleSheet().contains("#1d7d54"));
    // 2000 ms sonra buton eski haline döner.
    EXPECT_TRUE(test::bekle_ki([&] { return e.kaydet_butonu()->text() == QStringLiteral("SALON PLANINI KAYDET"); }));
    // By the time the text has been restored, the style is back as well.
    EXPECT_TRUE(e.kaydet_butonu()->styleSheet().contains("#2fa572"));

    // Başka salona geçince kaydedilen mavi, hiç kaydedilmemiş saydam kalır;
    // geri dönünce kayıtlı düzen yüklenir (önceki salonun düzeni taşınmaz).
    salon_tikla(e, "LAB");
    // Switching halls keeps the saved hall's style. LAB shows the default layout, not the edits
    // made on KÜTÜPHANE.
    EXPECT_TRUE(mavi(salon_butonu(e, "KÜTÜPHANE")));
    EXPECT_EQ(durum(e, 0, 0), DURUM_CIFTLI);
    EXPECT_EQ(durum(e, 6, 2), DURUM_BOS);
    salon_tikla(e, "SPOR SALONU");
    // LAB was only viewed, never saved, so leaving it does not change its style.
    EXPECT_TRUE(saydam(salon_butonu(e, "LAB")));
    salon_tikla(e, "KÜTÜPHANE");
    EXPECT_EQ(durum(e, 0, 0), DURUM_SAG_TEKLI);
    EXPECT_EQ(durum(e, 6, 2), DURUM_TEKLI);
    // In the reloaded seats, (0,0) lost its left seat and (6,2) gained one, so 36 - 1 + 1 = 36.
    EXPECT_EQ(e.kapasite_etiketi()->text(), QStringLiteral("KÜTÜPHANE Sınav Salonu Kapasite : 36 Öğrenci"));

    // Yeni ekranda da liste butonu mavi.
    SalonPlan plan2(1, "Salon-1", 7, 3);
    // A new screen reads the saved state from the database while it builds its list, before any
    // selection.
    SalonTasarimEkrani e2(nullptr, plan2);
    EXPECT_TRUE(mavi(salon_butonu(e2, "KÜTÜPHANE")));
    EXPECT_TRUE(saydam(salon_butonu(e2, "LAB")));
}

// 9-A has a class with students, 10-A a class without, and 9-B no class. Only a hall with no class
// of the same name offers the delete button.
TEST(SalonTasarimEkrani, SinifinKendiSalonuSilinemezMevcutGosterilir) {
    Ortam o;
    SalonPlan plan(1, "Salon-1", 7, 3);
    SalonTasarimEkrani e(nullptr, plan);
    e.show();

    salon_tikla(e, "9-A");
    EXPECT_FALSE(e.sil_butonu()->isVisible());
    EXPECT_TRUE(e.kaydet_butonu()->isVisible());
    // Three students minus the one marked "Katılmayacak" gives 2, which the label appends as the
    // class size.
    EXPECT_EQ(e.aktif_sinif_mevcudu(), 2);  // Katılmayacak sayılmaz
    EXPECT_EQ(e.kapasite_etiketi()->text(),
              QStringLiteral("9-A Sınav Salonu Kapasite : 36 Öğrenci (Sınıf Mevcudu: 2)"));

    // Sınıfı var ama öğrencisi yok: silinemez, mevcut yazılmaz.
    salon_tikla(e, "10-A");
    // With no students the size suffix is left out, but the hall is still not offered for
    // deletion.
    EXPECT_FALSE(e.sil_butonu()->isVisible());
    EXPECT_EQ(e.aktif_sinif_mevcudu(), 0);
    EXPECT_EQ(e.kapasite_etiketi()->text(), QStringLiteral("10-A Sınav Salonu Kapasite : 36 Öğrenci"));

    // 9-B sınıfı yok: silinebilir.
    salon_tikla(e, "9-B");
    EXPECT_TRUE(e.sil_butonu()->isVisible());

    // Silme düğmesi gizliyken silme çağrısı da hiçbir şey yapmaz.
    salon_tikla(e, "9-A");
    // Calling salonu_sil directly while its button is hidden asks no question, and the 9-A row
    // survives.
    kit::test::MesajYakalayici sorular;
    e.salonu_sil();
    EXPECT_EQ(sorular.sayi(), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salonlar WHERE salon_adi = '9-A'"), 1);
}

TEST(SalonTasarimEkrani, SablonSalonIzgaraBoyutunuVerir) {
    Ortam o;
    // Şablon salon 5 x 2: her salon bu boyutta düzenlenir; 6. satır olmadığı
    // için varsayılan düzende hepsi çift.
    SalonPlan plan(1, "Salon-1", 5, 2);
    // The template's 5 x 2 size sets the grid for every hall, even though LAB is stored as 7 x 3.
    // With no sixth row, all 5 x 2 desks are two-seat: 20 seats.
    SalonTasarimEkrani e(nullptr, plan);
    e.show();
    salon_tikla(e, "LAB");
    EXPECT_EQ(e.grid_hafiza().size(), 10);
    EXPECT_TRUE(e.grid_hafiza().contains({4, 1}));
    EXPECT_FALSE(e.grid_hafiza().contains({5, 0}));
    EXPECT_EQ(plan.toplam_kapasite(), 20);

    // Izgara dışındaki kayıtlı sıralar yok sayılır.
    {
        vt::Baglanti db;
        db.islem_baslat();
        // (0,0) lies inside the grid and turns that desk BOS. (6,2) and (1,2) lie outside a 5 x 2
        // grid and are dropped, so 20 - 2 = 18.
        for (auto [r, c, d] : std::vector<std::tuple<int, int, const char*>>{{0, 0, "BOS"}, {6, 2, "TEKLI"}, {1, 2, "CIFTLI"}})
            db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)",
                        {o.salon["SPOR SALONU"], r, c, d});
        db.onayla();
    }
    salon_tikla(e, "SPOR SALONU");
    EXPECT_EQ(durum(e, 0, 0), DURUM_BOS);
    EXPECT_EQ(plan.toplam_kapasite(), 18);
    EXPECT_EQ(e.kapasite_etiketi()->text(), QStringLiteral("SPOR SALONU Sınav Salonu Kapasite : 18 Öğrenci"));
}

TEST(SalonTasarimEkrani, YeniSalonVeSilme) {
    // Only LAB is seeded, so the hall table holds the template and LAB: two rows.
    Ortam o({"LAB"});
    SalonPlan plan(1, "Salon-1", 7, 3);
    SalonTasarimEkrani e(nullptr, plan);
    e.show();
    kit::test::MesajYakalayici mesajlar;

    // Boş metin hiçbir şey yapmaz.
    e.yeni_salon_girisi()->setText("   ");
    // Whitespace-only input trims to nothing, so it neither inserts a hall nor asks anything.
    e.ekle_butonu()->click();
    EXPECT_EQ(mesajlar.sayi(), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salonlar"), 2);

    salon_tikla(e, "LAB");
    // Input is trimmed and upper-cased, and the new hall takes the template's 7 x 3 size.
    e.yeni_salon_girisi()->setText("  lab 2 ");
    e.ekle_butonu()->click();
    EXPECT_EQ(mesajlar.sayi(), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salonlar WHERE salon_adi = 'LAB 2' AND satir_sayisi = 7 AND sutun_sayisi = 3"), 1);
    EXPECT_TRUE(e.yeni_salon_girisi()->text().isEmpty());
    ASSERT_NE(salon_butonu(e, "LAB 2"), nullptr);
    EXPECT_TRUE(saydam(salon_butonu(e, "LAB 2")));
    // Liste yenilenince seçim unutulur.
    EXPECT_FALSE(plan.db_id.has_value());
    // Adding rebuilds the list, which drops the selection: the plan loses its db_id and the
    // welcome panel returns.
    EXPECT_TRUE(e.karsilama()->isVisible());
    EXPECT_EQ(e.aktif_sinif_btn(), nullptr);

    // Aynı ad ikinci kez: uyarı, hiçbir şey eklenmez, liste değişmez.
    e.yeni_salon_girisi()->setText("lab 2");
    // "lab 2" upper-cases to the existing "LAB 2". The insert is refused with a warning, and the
    // list still holds LAB and LAB 2.
    e.ekle_butonu()->click();
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, QStringLiteral("Hata"));
    EXPECT_EQ(mesajlar.son().tip, QStringLiteral("warning"));
    EXPECT_EQ(mesajlar.son().mesaj, QStringLiteral("Bu isimde bir salon zaten var veya eklenemedi."));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salonlar WHERE salon_adi = 'LAB 2'"), 1);
    EXPECT_EQ(e.salon_butonlari().size(), 2u);

    // Silme: önce "Hayır", sonra "Evet".
    mesajlar.temizle();
    // Answers are consumed in order: the first delete click gets "no" and changes nothing, the
    // second gets "yes".
    mesajlar.yanitla({false, true});
    salon_tikla(e, "LAB 2");
    e.kaydet_butonu()->click();
    // db_id holds the selected hall's id; it is captured before the deletion clears it.
    const long long id = *plan.db_id;
    e.sil_butonu()->click();
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, QStringLiteral("Onay"));
    EXPECT_EQ(mesajlar.son().tip, QStringLiteral("askyesno"));
    EXPECT_EQ(mesajlar.son().mesaj, QStringLiteral("Seçili salonu silmek istiyor musunuz?"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salonlar WHERE id = ?", {id}), 1);
    e.sil_butonu()->click();
    // After the confirmed delete, the row is gone, its button disappears and the screen returns to
    // the no-selection state.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salonlar WHERE id = ?", {id}), 0);
    EXPECT_EQ(salon_butonu(e, "LAB 2"), nullptr);
    EXPECT_FALSE(plan.db_id.has_value());
    EXPECT_TRUE(e.karsilama()->isVisible());
    EXPECT_FALSE(e.sil_butonu()->isVisible());

    // Ad Türkçe kuralla büyür ("i" -> "İ", "ı" -> "I"); aynı salonun başka
    // yazılışı ikinci bir salon olmaz.
    mesajlar.temizle();
    // Upper-casing follows Turkish rules, so "bilişim sınıfı" becomes "BİLİŞİM SINIFI", and the
    // mixed-case spelling later collides with it.
    e.yeni_salon_girisi()->setText("bilişim sınıfı");
    e.ekle_butonu()->click();
    EXPECT_EQ(mesajlar.sayi(), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salonlar WHERE salon_adi = 'BİLİŞİM SINIFI'"), 1);
    e.yeni_salon_girisi()->setText("Bilişim Sınıfı");
    e.ekle_butonu()->click();
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().mesaj, QStringLiteral("Bu isimde bir salon zaten var veya eklenemedi."));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salonlar WHERE salon_adi LIKE 'B%'"), 1);
}

// Başka bir bağlantı yazma kilidini 5 s'lik meşgul beklemeden uzun tutarken
// kaydetme başarısız olur: "Hata", hiçbir sıra yazılmaz, buton ve liste eski
// hallerinde kalır, ekran çalışmaya devam eder.
TEST(SalonTasarimEkrani, KilitliVeritabanindaKaydetmeHatasi) {
    Ortam o;
    SalonPlan plan(1, "Salon-1", 7, 3);
    SalonTasarimEkrani e(nullptr, plan);
    e.show();
    kit::test::UyariYakalayici uyarilar;
    salon_tikla(e, "LAB");
    e.grid_hafiza()[{1, 1}].sag->click();
    const long long id = o.salon["LAB"];
    {
        // A second connection opens a transaction and writes to salonlar, so it holds the write
        // lock while the screen tries to save.
        vt::Baglanti kilit;
        kilit.islem_baslat();
        kilit.calistir("UPDATE salonlar SET satir_sayisi = 7 WHERE id = ?", {id});
        e.kaydet_butonu()->click();
        ASSERT_EQ(uyarilar.sayi(), 1);
        EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
        EXPECT_EQ(uyarilar.son().renk, QStringLiteral("#ae3a3a"));
        // The failure appears as a "Hata" notice: a fixed prefix followed by the database message.
        // The button text and the list style stay as they were.
        EXPECT_TRUE(uyarilar.son().mesaj.startsWith(QStringLiteral("Salon planı kaydedilemedi:\n")));
        EXPECT_EQ(e.kaydet_butonu()->text(), QStringLiteral("SALON PLANINI KAYDET"));
        EXPECT_TRUE(yesil(salon_butonu(e, "LAB")));
        EXPECT_FALSE(mavi(salon_butonu(e, "LAB")));
        // geri_al releases the lock before the connection leaves scope.
        kilit.geri_al();
    }
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salon_siralar WHERE salon_id = ?", {id}), 0);
    // Düzen kaybolmadı; kilit kalkınca kaydetme çalışır.
    EXPECT_EQ(durum(e, 1, 1), DURUM_TEKLI);
    // The right click on (1,1) turned CIFTLI into TEKLI, and that state is still in the working
    // plan. So once the lock is gone, saving writes all 21 rows with it and adds no further
    // notice.
    e.kaydet_butonu()->click();
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salon_siralar WHERE salon_id = ?", {id}), 21);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM salon_siralar WHERE salon_id = ? AND satir = 1 AND sutun = 1 AND durum = 'TEKLI'", {id}), 1);
    EXPECT_EQ(uyarilar.sayi(), 1);
    EXPECT_TRUE(mavi(salon_butonu(e, "LAB")));
}

TEST(SalonTasarimEkrani, BosSablonKancasi) {
    Ortam o({"LAB"});
    // A default-constructed screen uses a plan of its own.
    SalonTasarimEkrani e;
    e.show();
    kit::test::UyariYakalayici uyarilar;

    // Üretici bağlı değilken buton hiçbir şey göstermez (yer tutucu bir metin yok).
    auto eski = bos_sablon_kancasi_kur({});
    // bos_sablon_kancasi_kur returns the previous producer. It is kept in eski and put back at the
    // end so later tests see the original. With an empty producer, a click raises no notice.
    e.sablon_butonu()->click();
    EXPECT_EQ(uyarilar.sayi(), 0);

    // Her baskıdan sonra düğme bir çift tıklama aralığı kapalı kalır
    // (baskı sürerken gelen tıklamalar yok sayılır); kullanıcı gibi beklenir.
    const auto kullanilabilir = [&] { return ::test::bekle_ki([&] { return e.sablon_butonu()->isEnabled(); }); };
    int cagri = 0;
    bos_sablon_kancasi_kur([&] { ++cagri; });
    ASSERT_TRUE(kullanilabilir());
    e.sablon_butonu()->click();
    EXPECT_EQ(cagri, 1);
    EXPECT_EQ(uyarilar.sayi(), 0);  // üretici kendi geri bildirimini verir

    // Üreticinin hatası işleyiciden kaçmaz.
    bos_sablon_kancasi_kur([] { throw std::runtime_error("dosya başka bir programda açık"); });
    // An exception from the producer is caught and turned into one "Hata" notice carrying its
    // text; the screen stays shown.
    ASSERT_TRUE(kullanilabilir());
    e.sablon_butonu()->click();
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
    EXPECT_TRUE(uyarilar.son().mesaj.contains(QStringLiteral("dosya başka bir programda açık")));
    bos_sablon_kancasi_kur(eski);
    EXPECT_TRUE(e.isVisible());
}

TEST(SalonTasarimEkrani, KoltukResmiYoksaMetinGosterilir) {
    Ortam o({"LAB"});
    const QByteArray eski = qgetenv("TOVALIN_KAYNAK_KOKU");
    // The resource root points at the empty temporary home only while the screen is constructed,
    // and is restored before show. The screen still reports no seat picture, so the lookup happens
    // during construction.
    qputenv("TOVALIN_KAYNAK_KOKU", QByteArray::fromStdString(o.ev.yol().string()));
    SalonTasarimEkrani e;
    qputenv("TOVALIN_KAYNAK_KOKU", eski);
    e.show();
    EXPECT_FALSE(e.koltuk_resmi_var());
    salon_tikla(e, "LAB");
    const auto& h = e.grid_hafiza()[{0, 0}];
    // Without the picture, an occupied seat falls back to a text glyph and has no icon.
    EXPECT_EQ(h.sol->text(), QStringLiteral("👤"));
    EXPECT_TRUE(h.sol->icon().isNull());
}

TEST(SalonTasarimEkrani, KayitDefterindenAnaPencereninPlaniyla) {
    Ortam o({"LAB"});
    // The factory registered under "salon" is looked up and then called with a main-window
    // context.
    EkranUretici uret = ekran_bul("salon");
    ASSERT_TRUE(uret);
    QWidget kap;
    std::optional<SalonPlan> mevcut = SalonPlan(5, "Salon-1", 7, 3);
    EkranBaglami b;
    // The context carries a pointer to the main window's optional plan.
    b.mevcut_salon = &mevcut;
    auto* e = dynamic_cast<SalonTasarimEkrani*>(uret(&kap, b));
    ASSERT_NE(e, nullptr);
    // The screen works on the plan inside the optional, and building the list leaves that plan
    // without a db_id.
    EXPECT_EQ(&e->mevcut_salon(), &*mevcut);
    EXPECT_FALSE(mevcut->db_id.has_value());  // liste doldurulunca seçim yok

    // Plan verilmediyse ekran kendi varsayılan planıyla açılır.
    std::optional<SalonPlan> bos;
    // An empty optional is filled by the factory with a default 7 x 3 plan.
    b.mevcut_salon = &bos;
    auto* e2 = dynamic_cast<SalonTasarimEkrani*>(uret(&kap, b));
    ASSERT_NE(e2, nullptr);
    ASSERT_TRUE(bos.has_value());
    EXPECT_EQ(bos->satir_sayisi, 7);
    EXPECT_EQ(bos->sutun_sayisi, 3);
}

}  // namespace

// Okunamayan salon verisi boş liste ya da kayıtsız plan gibi görünmez: "Hata" bildirimi gerekçesiyle çıkar.
TEST(SalonTasarimEkrani, OkunamayanTablodaHataBildirimi) {
    // Each case names the table to rename, the expected message prefix, and whether the rename
    // happens after the screen is built.
    struct Durum {
        const char* tablo;
        const char* baslik;        // bildirim metninin başı
        bool salon_secilir;        // tablo salon seçilmeden hemen önce bozulur
    };
    // List-time cases break the table before construction. Selection-time cases break it after a
    // clean start and then click LAB, which has no class.
    for (const Durum& d : {Durum{"salonlar", "Salon listesi okunamadı:\n", false},
                           Durum{"salon_siralar", "Salon planları okunamadı:\n", false},
                           Durum{"salon_siralar", "Salon planı okunamadı:\n", true},
                           Durum{"siniflar", "Salonun sınıfı okunamadı:\n", true}}) {
        SCOPED_TRACE(std::string(d.tablo) + (d.salon_secilir ? " (seçim)" : " (liste)"));
        // A fresh Ortam on every iteration keeps a renamed table from carrying into the next case.
        Ortam o;
        kit::test::UyariYakalayici uyarilar;
        // After the rename, every query on that table fails with "no such table", and the notice
        // must include that text.
        auto boz = [&] { vt::Baglanti db; db.calistir(std::string("ALTER TABLE ") + d.tablo + " RENAME TO yedek"); };
        if (!d.salon_secilir) boz();
        SalonTasarimEkrani e;
        e.show();
        if (d.salon_secilir) {
            ASSERT_EQ(uyarilar.sayi(), 0);
            boz();
            salon_tikla(e, "LAB");   // sınıfı olmayan salon
        } else if (std::string(d.tablo) == "salonlar") {
            EXPECT_TRUE(e.salon_butonlari().empty());
        }
        // When the class table cannot be read, the delete button stays hidden.
        if (std::string(d.tablo) == "siniflar")
            EXPECT_FALSE(e.sil_butonu()->isVisible()) << "sınıfın dersliği olabilecek salon silinmeye önerilmez";
        // One failing operation yields exactly one notice.
        ASSERT_EQ(uyarilar.sayi(), 1) << "bir işlemde tek bildirim";
        EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
        EXPECT_TRUE(uyarilar.son().mesaj.startsWith(QString::fromUtf8(d.baslik))) << uyarilar.son().mesaj.toStdString();
        EXPECT_TRUE(uyarilar.son().mesaj.contains(QStringLiteral("no such table"))) << uyarilar.son().mesaj.toStdString();
    }
}
