// Ders ve müfredat ekranı: ekranda görünen ve veritabanına yazılan.
#include "hazir_veritabani.h"
#include "ui/ders_yonetimi/ders_yonetimi.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"
#include "veritabani/ders_katalogu/ders_katalogu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QWindow>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using E = DersYonetimEkrani;

// Per-test data: a temporary HOME and a fresh schema, then three classes, three lessons and four
// class-lesson rows written in one transaction. The ids are kept so tests can check rows with SQL.
struct Ortam {
    test::GeciciEv ev;
    long long s9a = 0, s10b = 0, shz = 0;
    long long fizik = 0, muzik = 0, mat = 0;

    Ortam() {
        test::veritabani_kur();
        vt::Baglanti db;
        db.islem_baslat();
        // Runs one insert and returns the id of the row it created.
        auto ekle = [&](const char* sql, std::vector<vt::Deger> d) {
            db.calistir(sql, d);
            return static_cast<long long>(db.son_eklenen_id());
        };
        // Classes are inserted as 10-B, 9-A, HZ-A, which differs from the order the screen shows
        // (HZ-A, 9-A, 10-B).
        s10b = ekle("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"10-B"});
        s9a = ekle("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"9-A"});
        shz = ekle("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"HZ-A"});
        fizik = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"FİZİK", 3, 1});
        muzik = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"MÜZİK", 1, 0});
        mat = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"MATEMATİK", 3, 1});
        // 9-A fiziği kendi kapatmış; 10-B açık; müzik her yerde kapalı.
        for (auto [sinif, ders, bayrak] : std::vector<std::tuple<long long, long long, int>>{
                 {s9a, fizik, 0}, {s10b, fizik, 1}, {s9a, muzik, 0}, {s9a, mat, 1}})
            db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)",
                        {sinif, ders, bayrak});
        db.onayla();
    }
};

using test::sayi;

// Opens its own connection for each statement; used to change the schema in the middle of a test.
void calistir(const std::string& sql) {
    vt::Baglanti db;
    db.calistir(sql);
}

// Yazmayı anında bozan tetikleyici (kilitli veritabanı gibi, beklemeden).
void bozan_tetikleyici(const std::string& ad, const std::string& olay_tablo) {
    // Builds, for example, "BEFORE UPDATE ON sinif_dersleri", so each matching statement aborts
    // with the given message instead of writing.
    calistir("CREATE TRIGGER " + ad + " BEFORE " + olay_tablo + " BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
}

// setCurrentText alone does not emit textActivated, so the signal is emitted by hand to reach the
// screen's handler as a user choice would.
void menuden_sec(QComboBox* m, const QString& t) {
    m->setCurrentText(t);
    emit m->textActivated(t);
}

// Compares against the full label, icon and suffix included. Returns nullptr when no class has
// that name.
QPushButton* sinif_butonu(E& e, const QString& ad) {
    for (QPushButton* b : e.sinif_butonlari())
        if (b->text() == QStringLiteral("📂 ") + ad + QStringLiteral(" Sınıfı Müfredatı")) return b;
    return nullptr;
}

// The return type follows the list's element pointer, so the same helper works on both the lesson
// rows and the curriculum rows.
template <class Liste>
auto satir_bul(const Liste& l, const QString& ad) -> decltype(l.front().get()) {
    for (const auto& s : l)
        if (s->ad == ad) return s.get();
    return nullptr;
}

QStringList adlar(const std::vector<std::shared_ptr<E::DersSatiri>>& l) {
    QStringList r;
    for (const auto& s : l) r << s->ad;
    return r;
}

// Shows and activates the screen and waits until it is active and exposed. The focus, visibility
// and focus-loss checks in the tests only behave on a real active window.
struct EkranKur {
    E e;
    EkranKur() {
        e.resize(1100, 700);
        e.show();
        e.activateWindow();
        QApplication::setActiveWindow(&e);
        EXPECT_TRUE(test::bekle_ki([this] {
            return QApplication::activeWindow() == &e && e.windowHandle() && e.windowHandle()->isExposed();
        }));
    }
};

TEST(DersYonetimEkrani, AcilisKarsilamaSinifSirasiVeVurgu) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    EXPECT_EQ(e.gorunum(), E::Gorunum::Karsilama);
    EXPECT_TRUE(e.karsilama()->isVisible());
    EXPECT_EQ(e.aktif_btn(), nullptr);
    EXPECT_TRUE(E::karsilama_metni().startsWith(QStringLiteral("👋 Müfredat Yönetimi Ekranına Hoş Geldiniz!")));

    QStringList siniflar;
    for (const auto& s : e.siniflar()) siniflar << s.ad;
    // This is the screen's own order, not the fixture's insertion order.
    EXPECT_EQ(siniflar, (QStringList{"HZ-A", "9-A", "10-B"}));
    EXPECT_EQ(e.tum_dersler_butonu()->text(), QStringLiteral("TÜM DERSLER (Genel Ayarlar)"));

    e.tum_dersler_butonu()->click();
    EXPECT_EQ(e.gorunum(), E::Gorunum::Genel);
    EXPECT_FALSE(e.karsilama()->isVisible());
    // The general button is highlighted with #d48c00. Choosing a class later moves the highlight
    // to that class button (#1f538d) and removes it here.
    EXPECT_TRUE(e.tum_dersler_butonu()->styleSheet().contains("#d48c00"));
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral("Sistemdeki Tüm Dersler ve Genel Ayarları"));
    EXPECT_EQ(e.zorluk_kutusu()->currentText(), QStringLiteral("2 (Orta)"));
    EXPECT_EQ(e.sinav_kutusu()->currentText(), QStringLiteral("Sınava Dahil"));
    // Türkçe sıra: FİZİK, MATEMATİK, MÜZİK.
    EXPECT_EQ(adlar(e.ders_satirlari()), (QStringList{"FİZİK", "MATEMATİK", "MÜZİK"}));
    const auto* muzik = satir_bul(e.ders_satirlari(), "MÜZİK");
    EXPECT_EQ(muzik->zorluk_menusu->currentText(), QStringLiteral("1 (Kolay)"));
    EXPECT_EQ(muzik->sinav_menusu->currentText(), QStringLiteral("Sınava Dahil Değil"));

    sinif_butonu(e, "9-A")->click();
    EXPECT_EQ(e.gorunum(), E::Gorunum::Sinif);
    EXPECT_TRUE(sinif_butonu(e, "9-A")->styleSheet().contains("#1f538d"));
    EXPECT_FALSE(e.tum_dersler_butonu()->styleSheet().contains("#d48c00"));
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral("9-A Sınıfının Aldığı Dersler"));
}

// Lowercase keys become Turkish uppercase ("fiz" gives "FİZ" with dotted İ) while the cursor stays
// at the end.
TEST(DersYonetimEkrani, OnerilerTurkceBuyukHarfEnFazlaSekizVeOdakGidinceGizlenir) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    e.tum_dersler_butonu()->click();
    QLineEdit* g = e.ders_girisi();
    QListWidget* l = e.oneri_listesi();
    g->setFocus();
    ASSERT_TRUE(g->hasFocus());

    QTest::keyClicks(g, "fiz");
    EXPECT_EQ(g->text(), QStringLiteral("FİZ"));
    EXPECT_EQ(g->cursorPosition(), 3);
    ASSERT_TRUE(l->isVisible());
    QStringList oneriler;
    for (int i = 0; i < l->count(); ++i) oneriler << l->item(i)->text();
    // "SEÇMELİ FİZİK" is not in the database, so suggestions come from the lesson catalog, not
    // from stored lessons.
    EXPECT_EQ(oneriler, (QStringList{"FİZİK", "SEÇMELİ FİZİK"}));
    const int satir = l->sizeHintForRow(0);
    // Height is visible rows × row height plus both frame edges: 2 rows here. The "e" case below
    // shows the cap at 8 rows.
    EXPECT_EQ(l->height(), 2 * satir + 2 * l->frameWidth());
    const QPoint alt = g->mapTo(&e, QPoint(0, g->height()));
    // The list sits 2 px under the input's bottom-left corner, in the screen's coordinates, and
    // matches the input's width.
    EXPECT_EQ(l->geometry().topLeft(), alt + QPoint(0, 2));
    EXPECT_EQ(l->width(), g->width());
    // Yazarken zorluk önerilir (anahtar kelime: FİZİK yok, "FİZ" kolay).
    EXPECT_EQ(e.zorluk_kutusu()->currentText(), QStringLiteral("1 (Kolay)"));

    // Oklar: aşağı ilkini, yine aşağı ikincisini seçer; sonda durur; yukarı geri.
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(l->currentRow(), 0);
    // Two Down presses from row 0 leave row 1 selected, because the last row does not wrap.
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(l->currentRow(), 1);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(l->currentRow(), 0);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->text(), QStringLiteral("FİZİK"));
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(e.zorluk_kutusu()->currentText(), QStringLiteral("3 (Zor)"));
    EXPECT_EQ(e.sinav_kutusu()->currentText(), QStringLiteral("Sınava Dahil"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler"), 3);   // seçim eklemez

    // "e": katalogun 73 adı eşleşir, liste 8 satır yüksekliğindedir.
    g->clear();
    QTest::keyClicks(g, "e");
    // All 73 matches are in the list, equal to the catalog function's count, so only the height is
    // capped, not the items.
    EXPECT_EQ(l->count(), 73);
    EXPECT_EQ(E::katalog_onerileri("E").size(), 73);
    EXPECT_EQ(l->height(), 8 * satir + 2 * l->frameWidth());

    // Fareyle seçim Return ile aynıdır.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == QStringLiteral("BEDEN EĞİTİMİ VE SPOR")) emit l->itemClicked(l->item(i));
    EXPECT_EQ(g->text(), QStringLiteral("BEDEN EĞİTİMİ VE SPOR"));
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(e.zorluk_kutusu()->currentText(), QStringLiteral("1 (Kolay)"));
    EXPECT_EQ(e.sinav_kutusu()->currentText(), QStringLiteral("Sınava Dahil Değil"));

    // Odak giderse liste 200 ms sonra gizlenir.
    g->clear();
    QTest::keyClicks(g, "kim");
    ASSERT_TRUE(l->isVisible());
    // Moving focus does not hide the list at once; bekle_ki then waits for the delayed hide.
    e.zorluk_kutusu()->setFocus();
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(test::bekle_ki([&] { return !l->isVisible(); }));
}

// A table of the static suggestion. sinav is nullopt where the catalog gives no exam value, and
// then the exam menu must be left alone. Input is trimmed and case-folded: "  coğrafya " gives
// Orta and Dahil. Empty text gives Kolay and no exam value.
TEST(DersYonetimEkrani, ZorlukOnerisiTablosu) {
    struct Durum {
        const char* metin;
        const char* zorluk;
        std::optional<QString> sinav;
    };
    const Durum durumlar[] = {
        {"fizik", "3 (Zor)", QStringLiteral("Sınava Dahil")},
        {"MÜZİK", "1 (Kolay)", QStringLiteral("Sınava Dahil Değil")},
        {"  coğrafya ", "2 (Orta)", QStringLiteral("Sınava Dahil")},
        {"Türk Dili ve Edebiyatı", "3 (Zor)", QStringLiteral("Sınava Dahil")},
        {"İLERİ İNGİLİZCE", "2 (Orta)", std::nullopt},
        {"uygulamalı matematik", "3 (Zor)", std::nullopt},
        {"SANAT TARİHİ", "2 (Orta)", std::nullopt},
        {"ROBOTİK", "1 (Kolay)", std::nullopt},
        {"", "1 (Kolay)", std::nullopt},
    };
    for (const auto& d : durumlar) {
        const auto o = E::zorluk_onerisi(QString::fromUtf8(d.metin));
        EXPECT_EQ(o.zorluk, QString::fromUtf8(d.zorluk)) << d.metin;
        EXPECT_EQ(o.sinav, d.sinav) << d.metin;
    }

    // Katalogda olmayan ad sınav menüsüne dokunmaz.
    Ortam ortam;
    EkranKur k;
    k.e.tum_dersler_butonu()->click();
    k.e.sinav_kutusu()->setCurrentText(QStringLiteral("Sınava Dahil Değil"));
    k.e.ders_girisi()->setFocus();
    QTest::keyClicks(k.e.ders_girisi(), "ileri ingilizce");
    EXPECT_EQ(k.e.ders_girisi()->text(), QStringLiteral("İLERİ İNGİLİZCE"));
    EXPECT_EQ(k.e.zorluk_kutusu()->currentText(), QStringLiteral("2 (Orta)"));
    EXPECT_EQ(k.e.sinav_kutusu()->currentText(), QStringLiteral("Sınava Dahil Değil"));
}

// Katalogun bir ad için önerdiği sınav değeri sonraki (katalogda olmayan)
// ada geçmez; kullanıcının elle seçtiği değer kalır. "müzik" (katalog: Sınava
// Dahil Değil) eklendikten sonra yazılan "astronomi" sınava dahil eklenir.
TEST(DersYonetimEkrani, KatalogOnerisiSonrakiAdaGecmez) {
    struct Durum {
        const char* ad;
        bool once_muzik_eklenir;     // önce "müzik" yazılıp eklenir
        const char* elle;            // "astronomi"den önce elle seçilen (boş: yok)
        const char* beklenen_menu;   // "astronomi" yazılınca
        int beklenen_bayrak;
    };
    const Durum durumlar[] = {
        {"müzik eklendi, sonra astronomi", true, "", "Sınava Dahil", 1},
        {"müzik yazıldı, silinip astronomi", false, "", "Sınava Dahil", 1},
        {"elle Değil seçildi", false, "Sınava Dahil Değil", "Sınava Dahil Değil", 0},
        {"müzik eklendi, elle Değil seçildi", true, "Sınava Dahil Değil", "Sınava Dahil Değil", 0},
    };
    // Each case builds a fresh database and screen, so cases do not see each other's lessons.
    for (const Durum& d : durumlar) {
        Ortam o;
        {
            vt::Baglanti db;
            // Removes the stored MÜZİK so the case can add it again. Its 9-A class row is left in
            // place.
            db.calistir("DELETE FROM dersler WHERE ders_adi = 'MÜZİK'");
        }
        EkranKur k;
        E& e = k.e;
        kit::test::UyariYakalayici uyarilar;
        e.tum_dersler_butonu()->click();
        e.ders_girisi()->setFocus();
        // Türkçe harf QTest'in tuş tablosunda yok: metin yazılır, bir tuş bırakılır.
        e.ders_girisi()->setText(QStringLiteral("müzik"));
        QTest::keyClick(e.ders_girisi(), Qt::Key_End);
        // The catalog's "Değil" for müzik is applied before any add.
        EXPECT_EQ(e.sinav_kutusu()->currentText(), QStringLiteral("Sınava Dahil Değil")) << d.ad;
        if (d.once_muzik_eklenir) {
            e.ekle_butonu()->click();
            EXPECT_EQ(sayi("SELECT ortak_sinav FROM dersler WHERE ders_adi = 'MÜZİK'"), 0) << d.ad;
        } else {
            e.ders_girisi()->clear();
        }
        // A non-empty elle string is picked through menuden_sec, so it counts as a user choice.
        if (*d.elle) menuden_sec(e.sinav_kutusu(), QString::fromUtf8(d.elle));
        QTest::keyClicks(e.ders_girisi(), "astronomi");
        // The catalog's "Değil" from müzik does not carry over to astronomi; only a manual pick is
        // kept.
        EXPECT_EQ(e.sinav_kutusu()->currentText(), QString::fromUtf8(d.beklenen_menu)) << d.ad;
        e.ekle_butonu()->click();
        EXPECT_EQ(sayi("SELECT ortak_sinav FROM dersler WHERE ders_adi = 'ASTRONOMİ'"), d.beklenen_bayrak) << d.ad;
    }
}

TEST(DersYonetimEkrani, DersEkleme) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    kit::test::UyariYakalayici uyarilar;
    e.tum_dersler_butonu()->click();
    e.ders_girisi()->setFocus();

    // Öneri listesi açık ama seçim yokken Return ekler; ad Türkçe büyük harfle saklanır.
    QTest::keyClicks(e.ders_girisi(), "kimya");
    ASSERT_TRUE(e.oneri_listesi()->isVisible());
    // With the list visible but no row selected, Return adds the typed name instead of picking a
    // suggestion.
    QTest::keyClick(e.ders_girisi(), Qt::Key_Return);
    // Difficulty 3 and flag 1 come from the suggestion applied while "kimya" was typed.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler WHERE ders_adi = 'KİMYA' AND zorluk = 3 AND ortak_sinav = 1"), 1);
    ASSERT_GE(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Başarılı"));
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'KİMYA' dersi genel sisteme başarıyla eklendi."));
    EXPECT_TRUE(e.ders_girisi()->text().isEmpty());
    EXPECT_TRUE(adlar(e.ders_satirlari()).contains("KİMYA"));

    // Var olan ad (liste gizliyken Return): "Hata" bildirimi, hiçbir şey eklenmez.
    e.ders_girisi()->setText("Fizik");
    ASSERT_FALSE(e.oneri_listesi()->isVisible());
    QTest::keyClick(e.ders_girisi(), Qt::Key_Return);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'FİZİK' adında bir ders sistemde zaten var veya eklenemedi."));
    // 4 = the three fixture lessons plus KİMYA.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler"), 4);

    // Zorluk kutusu rakamla başlamıyorsa (ya da 1-3 dışı): zorluk 2, bayrak 1.
    for (const char* zorluk : {"kolay", "7 (Çok Zor)"}) {
        e.ders_girisi()->setText(QStringLiteral("SERBEST ") + zorluk);
        e.zorluk_kutusu()->setEditText(QString::fromUtf8(zorluk));
        e.sinav_kutusu()->setCurrentText(QStringLiteral("Sınava Dahil Değil"));
        e.ekle_butonu()->click();
        vt::Baglanti db;
        const auto r = db.sorgula("SELECT zorluk, ortak_sinav FROM dersler WHERE ders_adi = ?",
                                  {tr_upper(std::string("SERBEST ") + zorluk)});
        ASSERT_EQ(r.size(), 1u) << zorluk;
        EXPECT_EQ(r[0][0].tam(), 2);
        EXPECT_EQ(r[0][1].tam(), 1);
    }

    // Boş ad hiçbir şey yapmaz.
    const int once = uyarilar.sayi();
    e.ders_girisi()->setText("   ");
    e.ekle_butonu()->click();
    EXPECT_EQ(uyarilar.sayi(), once);
}

// Changing a lesson's general flag writes the lesson row and every class row of that lesson
// together.
TEST(DersYonetimEkrani, DersBayragiTekIslemdeHerSinifSatirinaIner) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    kit::test::UyariYakalayici uyarilar;
    e.tum_dersler_butonu()->click();
    auto* fizik = satir_bul(e.ders_satirlari(), "FİZİK");

    menuden_sec(fizik->sinav_menusu, E::DAHIL_DEGIL);
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM dersler WHERE id = ?", {o.fizik}), 0);
    // 2 = the 9-A and 10-B rows of FİZİK.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE ders_id = ? AND ortak_sinav = 0", {o.fizik}), 2);
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'FİZİK' dersi okulun sınavlarından kaldırıldı."));

    // Geri açmak, sınıfın kendi kapattığı satır dahil hepsini açar.
    menuden_sec(fizik->sinav_menusu, E::DAHIL);
    // 9-A's own earlier 0 is overwritten as well.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE ders_id = ? AND ortak_sinav = 1", {o.fizik}), 2);
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'FİZİK' dersi okulun sınavlarına dahil edildi."));
    // Başka dersin satırlarına dokunulmaz.
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM sinif_dersleri WHERE ders_id = ?", {o.muzik}), 0);

    // Aynı değer: yazılmaz, bildirim yok.
    const int once = uyarilar.sayi();
    menuden_sec(fizik->sinav_menusu, E::DAHIL);
    EXPECT_EQ(uyarilar.sayi(), once);

    // Zorluk değişikliği.
    menuden_sec(fizik->zorluk_menusu, QStringLiteral("1 (Kolay)"));
    EXPECT_EQ(sayi("SELECT zorluk FROM dersler WHERE id = ?", {o.fizik}), 1);
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'FİZİK' dersinin zorluk derecesi 'Kolay' olarak güncellendi."));
    // Picking the same difficulty again adds no notification: the count is once + 1, from the
    // first change only.
    menuden_sec(fizik->zorluk_menusu, QStringLiteral("1 (Kolay)"));
    EXPECT_EQ(uyarilar.sayi(), once + 1);

    // Sınıf satırlarının yazılması bozulursa dersin kendi bayrağı da yazılmaz.
    bozan_tetikleyici("bozuk", "UPDATE ON sinif_dersleri");
    menuden_sec(fizik->sinav_menusu, E::DAHIL_DEGIL);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
    EXPECT_EQ(fizik->sinav_menusu->currentText(), E::DAHIL);
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM dersler WHERE id = ?", {o.fizik}), 1);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE ders_id = ? AND ortak_sinav = 1", {o.fizik}), 2);
}

TEST(DersYonetimEkrani, SinifSatiriGenelKapaliykenAcilmaz) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    kit::test::UyariYakalayici uyarilar;
    sinif_butonu(e, "9-A")->click();
    QStringList mufredat;
    for (const auto& s : e.mufredat_satirlari()) mufredat << s->ad;
    // Curriculum rows of 9-A, sorted by name.
    EXPECT_EQ(mufredat, (QStringList{"FİZİK", "MATEMATİK", "MÜZİK"}));

    auto* muzik = satir_bul(e.mufredat_satirlari(), "MÜZİK");
    // MÜZİK is closed in the general settings, so the class row cannot be opened. The menu
    // reverts, exactly one warning is shown for 5000 ms, and nothing is written.
    menuden_sec(muzik->sinav_menusu, E::DAHIL);
    EXPECT_EQ(muzik->sinav_menusu->currentText(), E::DAHIL_DEGIL);
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {o.s9a, o.muzik}), 0);
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Uyarı"));
    EXPECT_EQ(uyarilar.son().sure, 5000);
    EXPECT_EQ(uyarilar.son().mesaj,
              QStringLiteral("'MÜZİK' dersi genel ayarlarda sınava kapalı!\n\nSınıf müfredatında dahil edebilmek için "
                             "önce 'TÜM DERSLER' bölümünden açmalısınız."));

    // Genel açık ders: sınıf kendi satırını açar / kapatır, yalnız o satır.
    auto* fizik = satir_bul(e.mufredat_satirlari(), "FİZİK");
    // FİZİK is generally on, but 9-A's own 0 is what this menu shows.
    EXPECT_EQ(fizik->sinav_menusu->currentText(), E::DAHIL_DEGIL);
    menuden_sec(fizik->sinav_menusu, E::DAHIL);
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {o.s9a, o.fizik}), 1);
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'FİZİK' dersi 9-A sınıfının sınavlarına dahil edildi."));
    auto* mat = satir_bul(e.mufredat_satirlari(), "MATEMATİK");
    menuden_sec(mat->sinav_menusu, E::DAHIL_DEGIL);
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {o.s9a, o.mat}), 0);
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'MATEMATİK' dersi 9-A sınıfının sınavlarından kaldırıldı."));
    // A class-level change leaves the lesson's general flag untouched.
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM dersler WHERE id = ?", {o.mat}), 1);

    // Yazma bozulursa: "Hata", menü kayıtlı değere döner.
    bozan_tetikleyici("bozuk", "UPDATE ON sinif_dersleri");
    // The menu falls back to the stored value, not to the one just chosen.
    menuden_sec(mat->sinav_menusu, E::DAHIL);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
    EXPECT_EQ(mat->sinav_menusu->currentText(), E::DAHIL_DEGIL);
}

TEST(DersYonetimEkrani, SinifaEkleVeKaldir) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    kit::test::UyariYakalayici uyarilar;
    sinif_butonu(e, "10-B")->click();
    // 10-B's menu lists every lesson, including FİZİK, which is already in its curriculum.
    // mufredat_ders_map maps names to lesson ids.
    QComboBox* m = e.ders_menusu();
    // Veritabanının düz metin sırası: "FİZİK" < "MATEMATİK" < "MÜZİK".
    QStringList menu;
    for (int i = 0; i < m->count(); ++i) menu << m->itemText(i);
    EXPECT_EQ(menu, (QStringList{"FİZİK", "MATEMATİK", "MÜZİK"}));
    EXPECT_EQ(m->currentText(), QStringLiteral("FİZİK"));
    EXPECT_EQ(e.mufredat_ders_map().value("MÜZİK"), o.muzik);

    // Tekerlek: pozitif önceki, negatif sonraki, uçlarda durur.
    auto tekerlek = [&](int delta) {
        QWheelEvent t(QPointF(5, 5), m->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m, &t);
    };
    // Positive at index 0 stays at 0. The three negatives go 0 → 1 → 2 and then stop at 2 (MÜZİK).
    tekerlek(120);
    EXPECT_EQ(m->currentIndex(), 0);
    tekerlek(-120);
    tekerlek(-120);
    tekerlek(-120);
    EXPECT_EQ(m->currentText(), QStringLiteral("MÜZİK"));

    // Müzik genelde kapalı: sınıf satırı da kapalı eklenir.
    e.sinifa_ekle_butonu()->click();
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {o.s10b, o.muzik}), 0);
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'MÜZİK' dersi, 10-B sınıfı müfredatına eklendi."));
    ASSERT_NE(satir_bul(e.mufredat_satirlari(), "MÜZİK"), nullptr);
    EXPECT_EQ(satir_bul(e.mufredat_satirlari(), "MÜZİK")->sinav_menusu->currentText(), E::DAHIL_DEGIL);

    e.ders_menusu()->setCurrentText("MÜZİK");
    e.sinifa_ekle_butonu()->click();
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Uyarı"));
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'MÜZİK' dersi bu sınıfın müfredatında zaten mevcut."));
    // 2 = FİZİK and MÜZİK; the duplicate was not inserted.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE sinif_id = ?", {o.s10b}), 2);

    // Kaldır soru sormadan siler.
    kit::test::MesajYakalayici kutular;
    satir_bul(e.mufredat_satirlari(), "FİZİK")->kaldir_butonu->click();
    // No message box was shown for the removal.
    EXPECT_EQ(kutular.sayi(), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {o.s10b, o.fizik}), 0);
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'FİZİK' dersi, 10-B sınıfının müfredatından başarıyla kaldırıldı."));
    EXPECT_EQ(satir_bul(e.mufredat_satirlari(), "FİZİK"), nullptr);

    // Dersi olmayan sistem: menü "Sistemde ders yok" der, buton bir şey yapmaz.
    calistir("DELETE FROM dersler");
    sinif_butonu(e, "HZ-A")->click();
    EXPECT_EQ(e.ders_menusu()->currentText(), E::DERS_YOK);
    const int once = uyarilar.sayi();
    e.sinifa_ekle_butonu()->click();
    EXPECT_EQ(uyarilar.sayi(), once);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE sinif_id = ?", {o.shz}), 0);
}

TEST(DersYonetimEkrani, SilVeTumSilSorulariyla) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici kutular;
    e.tum_dersler_butonu()->click();

    // yanitla queues the answer for the next message box.
    kutular.yanitla({false});
    satir_bul(e.ders_satirlari(), "FİZİK")->sil_butonu->click();
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, QStringLiteral("Onay"));
    EXPECT_EQ(kutular.son().tip, QStringLiteral("askyesno"));
    EXPECT_EQ(kutular.son().mesaj, QStringLiteral("'FİZİK' dersini tamamen sistemden silmek istediğinize emin misiniz?"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler"), 3);

    kutular.yanitla({true});
    satir_bul(e.ders_satirlari(), "FİZİK")->sil_butonu->click();
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler WHERE id = ?", {o.fizik}), 0);
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("'FİZİK' dersi sistemden kalıcı olarak silindi."));
    EXPECT_EQ(adlar(e.ders_satirlari()), (QStringList{"MATEMATİK", "MÜZİK"}));
    // Sınıf satırları kalır ama sınıf görünümünde görünmez; aynı adla yeni ders kimsenin değildir.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE ders_id = ?", {o.fizik}), 2);
    e.ders_girisi()->setText("FİZİK");
    e.ekle_butonu()->click();
    sinif_butonu(e, "10-B")->click();
    EXPECT_TRUE(e.mufredat_satirlari().empty());

    // Tüm.Sil: "Kritik Onay"; hayır -> hiçbir şey.
    e.tum_dersler_butonu()->click();
    kutular.yanitla({false});
    e.tum_sil_butonu()->click();
    EXPECT_EQ(kutular.son().baslik, QStringLiteral("Kritik Onay"));
    EXPECT_EQ(kutular.son().mesaj,
              QStringLiteral("Tüm dersleri sistemden tamamen silmek istediğinize emin misiniz?\n\nBu işlem geri alınamaz!"));
    // 3 = MATEMATİK, MÜZİK and the re-added FİZİK.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler"), 3);
    kutular.yanitla({true});
    e.tum_sil_butonu()->click();
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler"), 0);
    // All four fixture class rows remain after every lesson is deleted.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri"), 4);
    EXPECT_TRUE(e.ders_satirlari().empty());
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("Sistemdeki tüm dersler başarıyla silindi."));
}

// Bozulan yazma: "Hata" bildirimi, widget kayıtlı değeri gösterir, ekran çalışmaya devam eder.
TEST(DersYonetimEkrani, BozulanYazmaHataVeKayitliDegerGeriGelir) {
    Ortam o;
    EkranKur k;
    E& e = k.e;
    kit::test::UyariYakalayici uyarilar;
    // Constructed with true, so each confirmation is answered yes and the deletes reach the
    // failing statements.
    kit::test::MesajYakalayici kutular(true);
    e.tum_dersler_butonu()->click();
    auto* fizik = satir_bul(e.ders_satirlari(), "FİZİK");

    bozan_tetikleyici("bozuk_guncelleme", "UPDATE ON dersler");
    menuden_sec(fizik->zorluk_menusu, QStringLiteral("2 (Orta)"));
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
    // The failed update puts the menu back to the stored "3 (Zor)".
    EXPECT_EQ(fizik->zorluk_menusu->currentText(), QStringLiteral("3 (Zor)"));
    menuden_sec(fizik->sinav_menusu, E::DAHIL_DEGIL);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
    EXPECT_EQ(fizik->sinav_menusu->currentText(), E::DAHIL);

    bozan_tetikleyici("bozuk_silme", "DELETE ON dersler");
    e.tum_sil_butonu()->click();
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler"), 3);
    // After the failed bulk delete, the rows are still listed, matching the unchanged table.
    EXPECT_EQ(adlar(e.ders_satirlari()), (QStringList{"FİZİK", "MATEMATİK", "MÜZİK"}));
    satir_bul(e.ders_satirlari(), "MÜZİK")->sil_butonu->click();
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));

    bozan_tetikleyici("bozuk_ekleme", "INSERT ON sinif_dersleri");
    sinif_butonu(e, "HZ-A")->click();
    // HZ-A has no lessons yet; the add uses the menu's current lesson and hits the aborting
    // insert.
    e.sinifa_ekle_butonu()->click();
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));

    // Tetikleyiciler gidince aynı ekran yazmaya devam eder.
    calistir("DROP TRIGGER bozuk_guncelleme");
    calistir("DROP TRIGGER bozuk_silme");
    calistir("DROP TRIGGER bozuk_ekleme");
    // The same button on the same screen now succeeds, so the failure left no broken state.
    e.sinifa_ekle_butonu()->click();
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Başarılı"));
    e.tum_dersler_butonu()->click();
    menuden_sec(satir_bul(e.ders_satirlari(), "FİZİK")->zorluk_menusu, QStringLiteral("2 (Orta)"));
    EXPECT_EQ(sayi("SELECT zorluk FROM dersler WHERE id = ?", {o.fizik}), 2);
}

// Okunamayan veritabanı: listeler boş görünüp "hiç ders yok" demez; "Hata"
// bildirimi neyin okunamadığını ve veritabanının nedenini söyler.
TEST(DersYonetimEkrani, OkunamayanListeHataBildirir) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    calistir("ALTER TABLE siniflar RENAME TO siniflar_yedek");
    {
        // Constructing the screen already reads the class list. The scope destroys it before the
        // table is restored. The SQLite message is appended after a newline.
        E e;
        EXPECT_TRUE(e.siniflar().empty());
        ASSERT_EQ(uyarilar.sayi(), 1);
        EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
        EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("Sınıf listesi okunamadı:\nno such table: siniflar"));
    }
    calistir("ALTER TABLE siniflar_yedek RENAME TO siniflar");

    EkranKur k;
    E& e = k.e;
    ASSERT_EQ(e.siniflar().size(), 3u);
    uyarilar.temizle();
    calistir("ALTER TABLE dersler RENAME TO dersler_yedek");
    e.tum_dersler_butonu()->click();
    EXPECT_TRUE(e.ders_satirlari().empty());
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("Ders listesi okunamadı:\nno such table: dersler"));

    // Sınıf görünümü: hem ders menüsü hem müfredat okunamaz.
    uyarilar.temizle();
    sinif_butonu(e, "9-A")->click();
    EXPECT_TRUE(e.mufredat_satirlari().empty());
    // The class view reads twice, first the lesson menu and then the curriculum, and reports each
    // failure in that order.
    ASSERT_EQ(uyarilar.sayi(), 2);
    EXPECT_EQ(uyarilar.kayitlar()[0].mesaj, QStringLiteral("Ders listesi okunamadı:\nno such table: dersler"));
    EXPECT_EQ(uyarilar.kayitlar()[1].baslik, QStringLiteral("Hata"));
    EXPECT_EQ(uyarilar.kayitlar()[1].mesaj, QStringLiteral("Sınıf müfredatı okunamadı:\nno such table: dersler"));

    // Veritabanı düzelince aynı ekran yine okur.
    calistir("ALTER TABLE dersler_yedek RENAME TO dersler");
    uyarilar.temizle();
    sinif_butonu(e, "9-A")->click();
    EXPECT_EQ(e.mufredat_satirlari().size(), 3u);
    EXPECT_EQ(uyarilar.sayi(), 0);
}

TEST(DersYonetimEkrani, KayitDefterindenKurulur) {
    Ortam o;
    // Looks up the factory registered under "ders" and checks that it builds a DersYonetimEkrani
    // under the given parent.
    auto uretici = ekran_bul("ders");
    ASSERT_TRUE(uretici);
    EkranBaglami b;
    QWidget kap;
    QWidget* w = uretici(&kap, b);
    EXPECT_NE(qobject_cast<DersYonetimEkrani*>(w), nullptr);
}

}  // namespace
