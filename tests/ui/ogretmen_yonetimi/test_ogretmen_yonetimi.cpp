// Öğretmen ekranı: liste, ders matrisi, sınıf seçimi, çakışma sorusu, unvanlar.
#include "hazir_veritabani.h"
#include "ui/ogretmen_yonetimi/ogretmen_yonetimi.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using E = OgretmenYonetimEkrani;

// Gives each test a temporary home and a fresh database with six classes in unsorted order. It can
// also add three teachers and five program rows; a, b and c hold their ids and stay 0 when
// ogretmenler is false.
struct Ortam {
    // Constructed before the constructor body runs, so the database is created inside the
    // temporary home, which lasts as long as the Ortam.
    test::GeciciEv ev;
    long long a = 0, b = 0, c = 0;

    explicit Ortam(bool ogretmenler = true) {
        test::veritabani_kur();
        vt::Baglanti db;
        db.islem_baslat();
        for (const char* s : {"HZ-A", "10-A", "9-B", "KÜTÜPHANE", "11-A", "9-A"})
            db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {s});
        if (ogretmenler) {
            auto ogr = [&](const char* ad) {
                db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {ad});
                return static_cast<long long>(db.son_eklenen_id());
            };
            a = ogr("ZEKİ ARSLAN");
            b = ogr("ÇAĞLA BULUT");
            c = ogr("ABDURRAHMAN ABDULKADİROĞLU YILMAZ");
            // The hour is passed as a vt::Deger built from an int, so the stored lesson hour is
            // numeric.
            auto ders = [&](long long o, const char* gun, vt::Deger saat, const char* sinif) {
                db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)",
                            {o, gun, saat, sinif});
            };
            ders(b, "SALI", 3, "9-A");
            ders(a, "PAZARTESİ", 1, "10-A");
            // Saturday and the ninth hour fall outside the five-day, eight-hour grid, so only two
            // of this teacher's three lessons are visible.
            ders(a, "CUMARTESİ", 2, "9-B");   // görünmez
            ders(a, "CUMA", 9, "9-B");        // görünmez
            ders(a, "CUMA", 8, "11-A");
        }
        db.onayla();
    }
};

using test::metin;
using test::sayi;

// Runs one statement on its own connection. Tests use it to break or restore the schema in the
// middle of a test.
void calistir(const std::string& sql) {
    vt::Baglanti db;
    db.calistir(sql);
}

// Linear search by teacher id that returns nullptr when the id is absent. Callers dereference the
// result directly, so the id must be listed.
QPushButton* ogretmen_butonu(E& e, long long id) {
    for (auto& [i, b] : e.ogretmen_butonlari())
        if (i == id) return b;
    return nullptr;
}

struct EkranKur {
    E e;
    // The screen is resized, shown and made active so that visibility checks and simulated mouse
    // clicks behave as in real use.
    EkranKur() {
        e.resize(1200, 700);
        e.show();
        QApplication::setActiveWindow(&e);
    }
};

// Hücreye tıklar, düzenleyicide `secim`i seçer ve "Kaydet"e basar.
void ders_ata(E& e, const QString& gun, const QString& saat, const QString& secim) {
    QTest::mouseClick(e.hucre(gun, saat), Qt::LeftButton);
    // This ASSERT only returns from ders_ata; the calling test goes on running.
    ASSERT_TRUE(e.dialog_duzenle());
    // setEditText allows free text that is not in the list, such as "Lab 2".
    e.duzenle_secimi()->setEditText(secim);
    e.duzenle_kaydet()->click();
}

TEST(OgretmenYonetimEkrani, BosListeVeKarsilama) {
    Ortam o(false);
    EkranKur k;
    ASSERT_NE(k.e.bos_liste_etiketi(), nullptr);
    EXPECT_EQ(k.e.bos_liste_etiketi()->text(), QStringLiteral("Henüz öğretmen\nyüklenmedi."));
    EXPECT_TRUE(k.e.karsilama()->isVisible());
    EXPECT_FALSE(k.e.matris()->isVisible());
    EXPECT_FALSE(k.e.ust_satir()->isVisible());
    EXPECT_EQ(k.e.ad_girisi()->placeholderText(), QStringLiteral("Yeni Öğretmen..."));
    // Öğretmen seçilmeden hücre tıklaması bir şey açmaz.
    QTest::mouseClick(k.e.hucre("SALI", "3"), Qt::LeftButton);
    EXPECT_EQ(k.e.dialog_duzenle(), nullptr);
}

TEST(OgretmenYonetimEkrani, ListeSirasiKisaltmaVeMatris) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    QStringList liste;
    // Collects button texts in the order given by ogretmen_butonlari, which is the displayed
    // order.
    for (auto& [id, b] : e.ogretmen_butonlari()) liste << b->text();
    // Türkçe sıra (Ç, C'den sonra); 22 karakterden uzun ad 20 + "...".
    EXPECT_EQ(liste, (QStringList{"ABDURRAHMAN ABDULKAD...", "ÇAĞLA BULUT", "ZEKİ ARSLAN"}));

    ogretmen_butonu(e, o.c)->click();
    // The title keeps a longer prefix than the list button, 24 characters before "...".
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral("DERS PROGRAMI - ABDURRAHMAN ABDULKADİROĞ..."));
    ogretmen_butonu(e, o.a)->click();
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral("DERS PROGRAMI - ZEKİ ARSLAN"));
    // Küçük harfle saklanmış eski bir ad da başlıkta Türkçe kuralla büyür.
    EXPECT_EQ(E::baslik_metni("zeynep ılgın"), QStringLiteral("DERS PROGRAMI - ZEYNEP ILGIN"));
    EXPECT_EQ(E::baslik_metni("ilker ışık"), QStringLiteral("DERS PROGRAMI - İLKER IŞIK"));
    // The colour #1f538d in a button's stylesheet marks the selected teacher.
    EXPECT_TRUE(ogretmen_butonu(e, o.a)->styleSheet().contains("#1f538d"));
    EXPECT_FALSE(ogretmen_butonu(e, o.c)->styleSheet().contains("#1f538d"));
    EXPECT_FALSE(e.karsilama()->isVisible());
    EXPECT_TRUE(e.matris()->isVisible());
    EXPECT_EQ(e.unvan_menusu()->currentText(), QStringLiteral("Öğretmen"));

    // 40 hücre; yalnız beş günün 1-8. saatleri görünür.
    EXPECT_EQ(e.matrix_labels().size(), 40u);
    int dolu = 0;
    for (const auto& [anahtar, h] : e.matrix_labels()) dolu += h.dolu;
    // Only the Monday 1 and Friday 8 lessons of teacher a count as filled cells.
    EXPECT_EQ(dolu, 2);
    EXPECT_EQ(e.hucre_metni("PAZARTESİ", "1"), QStringLiteral("10-A"));
    EXPECT_EQ(e.hucre_metni("CUMA", "8"), QStringLiteral("11-A"));
    // An empty cell shows "-".
    EXPECT_EQ(e.hucre_metni("SALI", "3"), QStringLiteral("-"));

    // Başka öğretmene geçince hücreler temizlenir.
    ogretmen_butonu(e, o.b)->click();
    EXPECT_EQ(e.hucre_metni("PAZARTESİ", "1"), QStringLiteral("-"));
    EXPECT_EQ(e.hucre_metni("SALI", "3"), QStringLiteral("9-A"));
}

TEST(OgretmenYonetimEkrani, SinifSecimiSirasi) {
    // Names starting with a number come first in numeric order (9, 10, 11, 12), and the remaining
    // names follow.
    EXPECT_EQ(E::sinif_secimi_sirala({"HZ-A", "10-A", "9-B", "KÜTÜPHANE", "11-A", "9-A", "12"}),
              (QStringList{"9-A", "9-B", "10-A", "11-A", "12", "HZ-A", "KÜTÜPHANE"}));
}

TEST(OgretmenYonetimEkrani, DersGirmeDegistirmeVeSilme) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    ogretmen_butonu(e, o.a)->click();

    QTest::mouseClick(e.hucre("ÇARŞAMBA", "4"), Qt::LeftButton);
    // The pointer is kept to check later that clicking another cell reuses the same window.
    AkilliToplevel* p = e.dialog_duzenle();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Sınıf Seçimi"));
    EXPECT_EQ(p->size(), QSize(350, 220));
    EXPECT_EQ(e.duzenle_etiketi()->text(), QStringLiteral("ÇARŞAMBA Günü 4. Ders\nAtanacak Sınıfı Seçin:"));
    QStringList secim;
    for (int i = 0; i < e.duzenle_secimi()->count(); ++i) secim << e.duzenle_secimi()->itemText(i);
    // The first entry is the delete option, followed by the classes in the sorted order, even
    // though Ortam inserted them unsorted.
    EXPECT_EQ(secim, (QStringList{E::SIL_SECENEGI, "9-A", "9-B", "10-A", "11-A", "HZ-A", "KÜTÜPHANE"}));
    EXPECT_EQ(e.duzenle_secimi()->currentIndex(), 0);

    // Tekerlek: negatif sonraki, pozitif önceki; uçlarda durur.
    auto tekerlek = [&](int delta) {
        // The angle delta's vertical component carries delta, which is the value the editor's
        // wheel handling reads.
        QWheelEvent t(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(e.duzenle_secimi(), &t);
    };
    // At index 0 a positive step stays put. Then two negative steps move 0 → 9-A → 9-B.
    tekerlek(120);
    EXPECT_EQ(e.duzenle_secimi()->currentIndex(), 0);
    tekerlek(-120);
    tekerlek(-120);
    EXPECT_EQ(e.duzenle_secimi()->currentText(), QStringLiteral("9-B"));

    // Açıkken başka hücre: aynı pencere yeni hücreye döner.
    QTest::mouseClick(e.hucre("PERŞEMBE", "2"), Qt::LeftButton);
    EXPECT_EQ(e.dialog_duzenle(), p);
    EXPECT_EQ(e.aktif_duzenle_gun(), QStringLiteral("PERŞEMBE"));
    EXPECT_EQ(e.aktif_duzenle_saat(), QStringLiteral("2"));
    // Moving to another cell resets the choice to the delete option.
    EXPECT_EQ(e.duzenle_secimi()->currentIndex(), 0);

    e.duzenle_secimi()->setCurrentText("9-B");
    e.duzenle_kaydet()->click();
    // bekle_ki retries the check, since the dialog may not be gone as soon as the click returns.
    EXPECT_TRUE(test::bekle_ki([&] { return e.dialog_duzenle() == nullptr; }));
    EXPECT_EQ(e.hucre_metni("PERŞEMBE", "2"), QStringLiteral("9-B"));
    // The typeof check confirms the hour was stored as an integer and not as text.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program WHERE ogretmen_id = ? AND gun = 'PERŞEMBE' AND "
                   "ders_saati = 2 AND sinif_adi = '9-B' AND typeof(ders_saati) = 'integer'",
                   {o.a}),
              1);

    // Dolu saate başka sınıf: yerine geçer; yazılan metin olduğu gibi saklanır.
    ders_ata(e, "PERŞEMBE", "2", "Lab 2");
    // Still one row for the slot, so the old 9-B row was replaced and not joined.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program WHERE ogretmen_id = ? AND gun = 'PERŞEMBE' AND ders_saati = 2",
                   {o.a}),
              1);
    EXPECT_EQ(e.hucre_metni("PERŞEMBE", "2"), QStringLiteral("Lab 2"));

    // Silme seçeneği: dolu hücreyi boşaltır, boş hücrede bir şey değiştirmez.
    const long long once = sayi("SELECT COUNT(*) FROM ogretmen_program");
    ders_ata(e, "PERŞEMBE", "2", E::SIL_SECENEGI);
    EXPECT_EQ(e.hucre_metni("PERŞEMBE", "2"), QStringLiteral("-"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program"), once - 1);
    // Deleting an already empty cell leaves the row count unchanged.
    ders_ata(e, "SALI", "5", E::SIL_SECENEGI);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program"), once - 1);
}

TEST(OgretmenYonetimEkrani, CakismaSorusuUcCevap) {
    // The message names ÇAĞLA BULUT because Ortam gives teacher b SALI 3 in 9-A.
    const QString beklenen =
        QStringLiteral("9-A sınıfı SALI Günü 3. Ders saatinde şu öğretmene/öğretmenlere atanmış:\nÇAĞLA BULUT\n\n"
                       "Ne yapmak istersiniz?\n\n"
                       "• EVET: Diğer öğretmenden SİL ve sadece bu öğretmene kaydet.\n"
                       "• HAYIR: Silmeden İKİSİNE BİRDEN kaydet (Ortak Ders).\n"
                       "• İPTAL: İşlemi iptal et.");
    struct Durum {
        std::optional<bool> cevap;
        long long a_sayisi;
        long long b_sayisi;
    };
    // Yes moves the lesson to a only (1, 0), No shares it (1, 1), and Cancel leaves only b (0, 1).
    // A fresh Ortam each round keeps earlier answers from affecting later ones.
    for (const Durum d : {Durum{true, 1, 0}, Durum{false, 1, 1}, Durum{std::nullopt, 0, 1}}) {
        Ortam o;
        EkranKur k;
        kit::test::MesajYakalayici kutular;
        // Queues the answer returned by the next message box.
        kutular.yanitla({d.cevap});
        ogretmen_butonu(k.e, o.a)->click();
        ders_ata(k.e, "SALI", "3", "9-A");
        ASSERT_EQ(kutular.sayi(), 1);
        EXPECT_EQ(kutular.son().baslik, QStringLiteral("Çakışma Uyarısı"));
        EXPECT_EQ(kutular.son().mesaj, beklenen);
        const std::string sql =
            "SELECT COUNT(*) FROM ogretmen_program WHERE ogretmen_id = ? AND gun = 'SALI' AND ders_saati = 3 "
            "AND sinif_adi = '9-A'";
        EXPECT_EQ(sayi(sql, {o.a}), d.a_sayisi);
        EXPECT_EQ(sayi(sql, {o.b}), d.b_sayisi);
        EXPECT_EQ(k.e.hucre_metni("SALI", "3"), d.a_sayisi ? QStringLiteral("9-A") : QStringLiteral("-"));
    }
}

TEST(OgretmenYonetimEkrani, TekOkulMuduru) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    // textActivated is emitted by hand because setCurrentText alone does not emit it, and the
    // screen reacts to that signal.
    auto sec = [&](const QString& t) {
        e.unvan_menusu()->setCurrentText(t);
        emit e.unvan_menusu()->textActivated(t);
    };
    ogretmen_butonu(e, o.a)->click();
    sec("Okul Müdürü");
    ogretmen_butonu(e, o.b)->click();
    // The menu shows the selected teacher's stored title, so b starts as "Öğretmen".
    EXPECT_EQ(e.unvan_menusu()->currentText(), QStringLiteral("Öğretmen"));
    sec("Okul Müdürü");
    // Making b principal demoted a, so at most one "Okul Müdürü" exists.
    EXPECT_EQ(metin("SELECT unvan FROM ogretmenler WHERE id = ?", {o.a}), "Öğretmen");
    EXPECT_EQ(metin("SELECT unvan FROM ogretmenler WHERE id = ?", {o.b}), "Okul Müdürü");
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE unvan = 'Okul Müdürü'"), 1);

    sec("Müdür Yardımcısı");
    ogretmen_butonu(e, o.a)->click();
    sec("Müdür Yardımcısı");
    // Unlike the principal, "Müdür Yardımcısı" can be held by several teachers.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE unvan = 'Müdür Yardımcısı'"), 2);
    ogretmen_butonu(e, o.b)->click();
    EXPECT_EQ(e.unvan_menusu()->currentText(), QStringLiteral("Müdür Yardımcısı"));
}

TEST(OgretmenYonetimEkrani, OgretmenEkleme) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    kit::test::UyariYakalayici uyarilar;
    ogretmen_butonu(e, o.a)->click();
    // Names are trimmed and uppercased with Turkish rules, so "  ayşe " becomes AYŞE and "ali"
    // becomes ALİ.
    for (const char* ad : {"  ayşe ", "ali"}) {
        e.ad_girisi()->setText(QString::fromUtf8(ad));
        e.ekle_butonu()->click();
    }
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE adi_soyadi IN ('AYŞE', 'ALİ')"), 2);
    EXPECT_TRUE(e.ad_girisi()->text().isEmpty());
    // 3 seeded teachers plus 2 new ones give 5 buttons.
    EXPECT_EQ(e.ogretmen_butonlari().size(), 5u);
    // Seçili öğretmen ve matris kalır; listede vurgu yoktur.
    EXPECT_EQ(e.secili_ogretmen_id(), o.a);
    EXPECT_TRUE(e.matris()->isVisible());
    for (auto& [id, b] : e.ogretmen_butonlari()) EXPECT_FALSE(b->styleSheet().contains("#1f538d"));

    e.ad_girisi()->setText("Ali");
    // "Ali" uppercases to the existing ALİ, so a duplicate warning is shown.
    e.ekle_butonu()->click();
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Uyarı"));
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("Bu isimde bir öğretmen zaten var."));
    e.ad_girisi()->setText("  ");
    e.ekle_butonu()->click();
    // The blank name is not stored; the total stays at 5.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler"), 5);

    // Türkçe büyük harf: "i" -> "İ", "ı" -> "I".
    for (const char* ad : {"Elif Kaya", "ılgaz ışık"}) {
        e.ad_girisi()->setText(QString::fromUtf8(ad));
        e.ekle_butonu()->click();
    }
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE adi_soyadi IN ('ELİF KAYA', 'ILGAZ IŞIK')"), 2);
    // Ders programı içe aktarmasının yazdığı öğretmen elle yazılınca aynı kişidir.
    calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES ('ZEYNEP İLGİN')");
    uyarilar.temizle();
    e.ad_girisi()->setText("Zeynep İlgin");
    e.ekle_butonu()->click();
    e.ad_girisi()->setText("zeynep ilgin");
    e.ekle_butonu()->click();
    ASSERT_EQ(uyarilar.sayi(), 2);
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("Bu isimde bir öğretmen zaten var."));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE adi_soyadi LIKE 'ZEYNEP%'"), 1);
}

TEST(OgretmenYonetimEkrani, OgretmenSilmeDersleriyle) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    kit::test::MesajYakalayici kutular;
    ogretmen_butonu(e, o.a)->click();
    // The editor is opened before deletion so the test can later check that its save does nothing.
    QTest::mouseClick(e.hucre("SALI", "1"), Qt::LeftButton);
    ASSERT_TRUE(e.dialog_duzenle());

    // Answering no cancels the deletion, and all three teachers remain.
    kutular.yanitla({false});
    e.sil_butonu()->click();
    EXPECT_EQ(kutular.son().baslik, QStringLiteral("Onay"));
    EXPECT_EQ(kutular.son().mesaj,
              QStringLiteral("Seçili öğretmeni ve tüm ders programını silmek istediğinize emin misiniz?"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler"), 3);

    kutular.yanitla({true});
    e.sil_butonu()->click();
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE id = ?", {o.a}), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program WHERE ogretmen_id = ?", {o.a}), 0);
    // Only a's program rows are removed; b's single lesson remains.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program WHERE ogretmen_id = ?", {o.b}), 1);
    EXPECT_FALSE(e.secili_ogretmen_id());
    EXPECT_TRUE(e.karsilama()->isVisible());
    EXPECT_FALSE(e.matris()->isVisible());
    EXPECT_EQ(e.ogretmen_butonlari().size(), 2u);

    // Açık kalan düzenleyicinin "Kaydet"i bir şey yazmadan kapanır.
    ASSERT_TRUE(e.dialog_duzenle());
    const long long once = sayi("SELECT COUNT(*) FROM ogretmen_program");
    e.duzenle_secimi()->setEditText("9-A");
    e.duzenle_kaydet()->click();
    // With no teacher selected, saving closes the editor without writing a row.
    EXPECT_TRUE(test::bekle_ki([&] { return e.dialog_duzenle() == nullptr; }));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program"), once);

    // Tümünü sil.
    kutular.yanitla({true});
    e.tumunu_sil_butonu()->click();
    EXPECT_EQ(kutular.son().baslik, QStringLiteral("Kritik Onay"));
    EXPECT_EQ(kutular.son().mesaj, QStringLiteral("Tüm öğretmenleri ve ders programlarını tamamen silmek istediğinize "
                                                  "emin misiniz?\n\nBu işlem geri alınamaz!"));
    // Deleting everything empties both tables, and the empty-list label returns.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler"), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program"), 0);
    ASSERT_NE(e.bos_liste_etiketi(), nullptr);
}

// Bozulan yazma: "Hata" kutusu, matris ve menü kayıtlı değeri gösterir, ekran çalışır.
TEST(OgretmenYonetimEkrani, BozulanYazmaHataVeKayitliDeger) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    kit::test::MesajYakalayici kutular;
    ogretmen_butonu(e, o.a)->click();

    // The trigger makes every program insert fail with "disk dolu", and that reason appears after
    // the fixed prefix of the error message.
    calistir("CREATE TRIGGER bozuk BEFORE INSERT ON ogretmen_program BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    ders_ata(e, "PAZARTESİ", "1", "9-B");
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, QStringLiteral("Hata"));
    EXPECT_EQ(kutular.son().tip, QStringLiteral("error"));
    EXPECT_EQ(kutular.son().mesaj, QStringLiteral("Ders güncellenirken hata oluştu:\ndisk dolu"));
    // Önceki silme de geri alındı: eski ders yerinde.
    EXPECT_EQ(e.hucre_metni("PAZARTESİ", "1"), QStringLiteral("10-A"));
    EXPECT_EQ(metin("SELECT sinif_adi FROM ogretmen_program WHERE ogretmen_id = ? AND gun = 'PAZARTESİ'", {o.a}),
              "10-A");

    // A second trigger breaks title updates; after the error the menu falls back to the stored
    // "Öğretmen".
    calistir("CREATE TRIGGER bozuk_unvan BEFORE UPDATE ON ogretmenler BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    e.unvan_menusu()->setCurrentText("Okul Müdürü");
    emit e.unvan_menusu()->textActivated("Okul Müdürü");
    EXPECT_EQ(kutular.son().mesaj, QStringLiteral("Ünvan güncellenirken hata oluştu:\ndisk dolu"));
    EXPECT_EQ(e.unvan_menusu()->currentText(), QStringLiteral("Öğretmen"));

    // Only the program trigger is dropped; assigning now succeeds and replaces 10-A.
    calistir("DROP TRIGGER bozuk");
    ders_ata(e, "PAZARTESİ", "1", "9-B");
    EXPECT_EQ(e.hucre_metni("PAZARTESİ", "1"), QStringLiteral("9-B"));
}

// Okunamayan veritabanı: liste, matris ve sınıf seçimi boş görünüp "kayıt
// yok" demez; kutu neyin okunamadığını ve veritabanının nedenini söyler.
TEST(OgretmenYonetimEkrani, OkunamayanVeriHataGosterir) {
    Ortam o;
    kit::test::MesajYakalayici kutular;
    // Renaming the column makes the list query fail. The list stays empty without the empty-list
    // label, and one error box is shown.
    calistir("ALTER TABLE ogretmenler RENAME COLUMN adi_soyadi TO ad");
    {
        EkranKur k;
        EXPECT_TRUE(k.e.ogretmen_butonlari().empty());
        EXPECT_EQ(k.e.bos_liste_etiketi(), nullptr);
        ASSERT_EQ(kutular.sayi(), 1);
        EXPECT_EQ(kutular.son().baslik, QStringLiteral("Hata"));
        EXPECT_EQ(kutular.son().tip, QStringLiteral("error"));
        EXPECT_EQ(kutular.son().mesaj,
                  QStringLiteral("Öğretmen listesi yüklenirken veritabanı hatası:\nno such column: adi_soyadi"));
    }
    calistir("ALTER TABLE ogretmenler RENAME COLUMN ad TO adi_soyadi");

    EkranKur k;
    E& e = k.e;
    ASSERT_EQ(e.ogretmen_butonlari().size(), 3u);
    kutular.temizle();
    // With the class table renamed, the editor still opens but offers only the delete option.
    calistir("ALTER TABLE siniflar RENAME TO siniflar_yedek");
    ogretmen_butonu(e, o.a)->click();
    QTest::mouseClick(e.hucre("SALI", "1"), Qt::LeftButton);
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, QStringLiteral("Hata"));
    EXPECT_EQ(kutular.son().mesaj, QStringLiteral("Sınıf listesi okunamadı:\nno such table: siniflar"));
    ASSERT_TRUE(e.dialog_duzenle());
    EXPECT_EQ(e.duzenle_secimi()->count(), 1);

    // With the program table renamed, selecting a teacher shows a "Veri Hatası" box.
    calistir("ALTER TABLE ogretmen_program RENAME TO program_yedek");
    ogretmen_butonu(e, o.b)->click();
    ASSERT_EQ(kutular.sayi(), 2);
    EXPECT_EQ(kutular.son().baslik, QStringLiteral("Veri Hatası"));
    EXPECT_EQ(kutular.son().mesaj,
              QStringLiteral("Öğretmen programı getirilirken hata oluştu:\nno such table: ogretmen_program"));
}

TEST(OgretmenYonetimEkrani, KayitDefterindenKurulur) {
    Ortam o;
    // ekran_bul returns a factory for the "ogretmen" key, and the widget it builds under kap must
    // be an OgretmenYonetimEkrani.
    auto uretici = ekran_bul("ogretmen");
    ASSERT_TRUE(uretici);
    EkranBaglami b;
    QWidget kap;
    EXPECT_NE(qobject_cast<OgretmenYonetimEkrani*>(uretici(&kap, b)), nullptr);
}

}  // namespace
