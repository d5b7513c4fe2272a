// Öğrenci yönetimi ekranı: ekranda görünen ve veritabanına yazılan.
#include "hazir_veritabani.h"
#include "ui/ogrenci_yonetim/ogrenci_yonetim.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Satir = OgrenciYonetimEkrani::OgrenciSatiri;

// Each test builds its own fixture: four classes, three courses and six students are written in
// one transaction. The class ids are kept so tests can compare the stored sinif_id.
struct Ortam {
    test::GeciciEv ev;
    long long sinif_9a = 0, sinif_10b = 0, sinif_hza = 0, sinif_mezun = 0;

    Ortam() {
        test::veritabani_kur();
        vt::Baglanti db;
        db.islem_baslat();
        auto sinif = [&](const char* ad) {
            db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
            return static_cast<long long>(db.son_eklenen_id());
        };
        // The classes are inserted in a different order from the one the screen shows, so the
        // screen's sorting is tested rather than insertion order.
        sinif_10b = sinif("10-B");
        sinif_9a = sinif("9-A");
        sinif_mezun = sinif("MEZUN");
        sinif_hza = sinif("HZ-A");
        for (const char* d : {"Matematik", "Fizik", "Biyoloji"})
            db.calistir("INSERT INTO dersler (ders_adi) VALUES (?)", {d});
        // The base row is inserted first. Status and course are updated only when they are not
        // null, so a null leaves the column at its default.
        auto ogr = [&](const char* no, const char* ad, const char* cins, long long sinif_id, vt::Deger durum,
                       vt::Deger ders) {
            db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)",
                        {no, ad, cins, sinif_id});
            const long long id = db.son_eklenen_id();
            if (!durum.bos_mu()) db.calistir("UPDATE ogrenciler SET ozel_durum = ? WHERE id = ?", {durum, id});
            if (!ders.bos_mu()) db.calistir("UPDATE ogrenciler SET sinav_dersi = ? WHERE id = ?", {ders, id});
        };
        // The five 9-A students cover null values, short gender letters, a course missing from
        // dersler and empty strings. 10-B has one student.
        ogr("100", "ZEYNEP KAYA", "Kız", sinif_9a, nullptr, nullptr);
        ogr("9", "ALİ YILMAZ", "Erkek", sinif_9a, nullptr, "Fizik");
        ogr("10", "AYŞE DEMİR", "K", sinif_9a, "Katılmayacak", nullptr);
        ogr("55", "MEHMET ÖZ", "E", sinif_9a, "En Ön Sıra", "Eski Ders");
        // Empty strings, unlike nulls, are written to the row; the list test expects them shown as
        // "Normal" and "Sınıf Sınavı".
        ogr("7", "CAN YOK", "Belirsiz", sinif_9a, "", "");
        ogr("200", "ELİF ŞEN", "Kız", sinif_10b, nullptr, nullptr);
        db.onayla();
    }
};

using test::metin;
using test::sayi;

// A button is matched by its full label, icon and " Sınıfı" suffix included; nullptr is returned
// when none matches.
QPushButton* sinif_butonu(OgrenciYonetimEkrani& e, const QString& ad) {
    for (QPushButton* b : e.sinif_butonlari())
        if (b->text() == QStringLiteral("📂 ") + ad + QStringLiteral(" Sınıfı")) return b;
    return nullptr;
}

void sinif_tikla(OgrenciYonetimEkrani& e, const QString& ad) {
    QPushButton* b = sinif_butonu(e, ad);
    // A failing ASSERT in this void helper returns only from the helper; the calling test goes on
    // running.
    ASSERT_NE(b, nullptr) << ad.toStdString();
    b->click();
}

// Kullanıcının menüden bir değer seçmesi: menü değişir, sonra işleyici çalışır.
void menuden_sec(QComboBox* m, const QString& t) {
    // setCurrentText does not emit textActivated, which Qt sends only for user choices, so the
    // signal is emitted by hand to reach the handler.
    m->setCurrentText(t);
    emit m->textActivated(t);
}

// This is a linear search over the screen's current rows by school number; nullptr is returned
// when the number is not listed.
const Satir* satir_bul(const OgrenciYonetimEkrani& e, const QString& no) {
    for (const auto& s : e.satirlar())
        if (s->okul_no == no) return s.get();
    return nullptr;
}

TEST(OgrenciYonetimEkrani, BaslangictaKarsilamaVeSinifSirasi) {
    Ortam o;
    OgrenciYonetimEkrani e;
    e.resize(1100, 700);
    e.show();

    // Tiresiz ad ve HZ (sayı değil) 0 seviyesinde: 9-A'dan önce.
    QStringList adlar;
    for (const auto& s : e.siniflar()) adlar << s.ad;
    // Names without a hyphen and the non-numeric "HZ" level sort as level 0, ahead of 9-A. 9 comes
    // before 10 as a number, not as text.
    EXPECT_EQ(adlar, (QStringList{"HZ-A", "MEZUN", "9-A", "10-B"}));
    ASSERT_EQ(e.sinif_butonlari().size(), 4u);
    EXPECT_EQ(e.sinif_butonlari()[0]->text(), QStringLiteral("📂 HZ-A Sınıfı"));

    EXPECT_TRUE(e.karsilama()->isVisible());
    EXPECT_FALSE(e.ekleme_satiri()->isVisible());
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral(" "));
    EXPECT_TRUE(OgrenciYonetimEkrani::karsilama_metni().startsWith(QStringLiteral("👋 Öğrenci Yönetimi Ekranına")));

    // "Sınıf Sınavı" always comes first, followed by the dersler table in alphabetical order.
    EXPECT_EQ(e.ders_listesi(), (QStringList{"Sınıf Sınavı", "Biyoloji", "Fizik", "Matematik"}));
    EXPECT_EQ(e.cinsiyet_menusu()->currentText(), QStringLiteral("Erkek"));
    EXPECT_EQ(e.no_girisi()->placeholderText(), QStringLiteral("Okul No"));
    EXPECT_EQ(e.ad_girisi()->placeholderText(), QStringLiteral("Adı Soyadı"));

    // Sınıf yokken ekleme hiçbir şey yapmaz.
    kit::test::UyariYakalayici uyarilar;
    // No class is selected here, so clicking add gives no notice and the student count stays at
    // the fixture's 6.
    e.no_girisi()->setText("1");
    e.ad_girisi()->setText("x");
    e.ekle_butonu()->click();
    EXPECT_EQ(uyarilar.sayi(), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogrenciler"), 6);
}

TEST(OgrenciYonetimEkrani, SinifSecimiListeSirasiHarflerVeMenuler) {
    Ortam o;
    OgrenciYonetimEkrani e;
    e.resize(1100, 700);
    e.show();
    sinif_tikla(e, "9-A");

    EXPECT_FALSE(e.karsilama()->isVisible());
    EXPECT_TRUE(e.ekleme_satiri()->isVisible());
    EXPECT_TRUE(e.ogrenci_listesi()->isVisible());
    EXPECT_EQ(e.aktif_sinif_btn(), sinif_butonu(e, "9-A"));
    // Katılmayacak olan da sayılır.
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral("9-A Sınıfı - Mevcut: 5"));

    // Okul numarası sayı olarak sıralı: 7, 9, 10, 55, 100.
    std::vector<QString> metinler;
    for (const auto& s : e.satirlar()) metinler.push_back(s->etiket->text());
    // The gender "Belirsiz" is shown unchanged, while "Erkek"/"E" and "Kız"/"K" shrink to one
    // letter, as the CinsiyetHarfi cases show.
    EXPECT_EQ(metinler, (std::vector<QString>{"1. 7 | CAN YOK (Belirsiz)", "2. 9 | ALİ YILMAZ (E)",
                                               "3. 10 | AYŞE DEMİR (K)", "4. 55 | MEHMET ÖZ (E)",
                                               "5. 100 | ZEYNEP KAYA (K)"}));

    const Satir* can = satir_bul(e, "7");
    EXPECT_EQ(can->durum_menusu->currentText(), QStringLiteral("Normal"));        // boş -> Normal
    EXPECT_EQ(can->ders_menusu->currentText(), QStringLiteral("Sınıf Sınavı"));   // boş -> Sınıf Sınavı
    EXPECT_EQ(satir_bul(e, "9")->ders_menusu->currentText(), QStringLiteral("Fizik"));
    // `dersler`de olmayan kayıtlı ders yine gösterilir.
    EXPECT_EQ(satir_bul(e, "55")->ders_menusu->currentText(), QStringLiteral("Eski Ders"));
    EXPECT_EQ(satir_bul(e, "55")->durum_menusu->currentText(), QStringLiteral("En Ön Sıra"));
    // The status menu has exactly four choices.
    EXPECT_EQ(satir_bul(e, "100")->durum_menusu->count(), 4);

    const QString gri = renkler::ad(renkler::RENK_OGRENCI_KATILMIYOR);
    const QString ana = renkler::ad(renkler::RENK_METIN_ANA);
    EXPECT_TRUE(satir_bul(e, "10")->etiket->styleSheet().contains(gri));
    EXPECT_TRUE(satir_bul(e, "9")->etiket->styleSheet().contains(ana));

    // Başka sınıfa geçince önceki buton pasifleşir.
    sinif_tikla(e, "10-B");
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral("10-B Sınıfı - Mevcut: 1"));
    // "#1f538d" in a button's style marks the active class. Only the newly clicked button keeps
    // it.
    EXPECT_FALSE(sinif_butonu(e, "9-A")->styleSheet().contains("#1f538d"));
    EXPECT_TRUE(sinif_butonu(e, "10-B")->styleSheet().contains("#1f538d"));
}

TEST(OgrenciYonetimEkrani, CinsiyetHarfi) {
    const std::vector<std::pair<QString, QString>> durumlar{
        {"Erkek", "E"}, {"E", "E"}, {"Kız", "K"}, {"K", "K"}, {"KIZ", "KIZ"}, {"", ""}, {"erkek", "erkek"}};
    for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(cinsiyet_harfi(girdi), beklenen) << girdi.toStdString();
}

TEST(OgrenciYonetimEkrani, EklemeDogrulamaUyarilari) {
    Ortam o;
    OgrenciYonetimEkrani e;
    e.show();
    sinif_tikla(e, "9-A");
    kit::test::UyariYakalayici uyarilar;

    const QString doldur = QStringLiteral("Lütfen okul numarası ve ad soyad alanlarını doldurun.");
    const QString rakam =
        QStringLiteral("Öğrenci numarası sadece rakamlardan oluşmalıdır. Lütfen geçerli bir numara giriniz.");
    struct Durum {
        QString no, ad, mesaj;
    };
    // An empty or blank number or name gives the fill-in message. Any non-digit in the number
    // gives the digits message, including a sign, a decimal point or an inner space.
    const std::vector<Durum> durumlar{
        {"", "ali veli", doldur},  {"   ", "ali veli", doldur}, {"123", "", doldur}, {"123", "   ", doldur},
        {"12a", "ali veli", rakam}, {"12 3", "ali veli", rakam}, {"-5", "ali veli", rakam}, {"1.5", "x", rakam},
        // Yalnız görünmez denetim ve yön karakterlerinden oluşan ad boştur.
        {"123", QStringLiteral("\u202E\u2066 \t\u2069"), doldur},
    };
    for (const auto& d : durumlar) {
        e.no_girisi()->setText(d.no);
        e.ad_girisi()->setText(d.ad);
        e.ekle_butonu()->click();
        ASSERT_GT(uyarilar.sayi(), 0);
        EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Uyarı")) << d.no.toStdString();
        EXPECT_EQ(uyarilar.son().mesaj, d.mesaj) << d.no.toStdString() << "/" << d.ad.toStdString();
        // Öğrenci ekranında "Uyarı" kırmızı ⚠️ gösterilir.
        EXPECT_EQ(uyarilar.son().renk, QStringLiteral("#ae3a3a"));
        EXPECT_EQ(uyarilar.son().sure, 3000);
        // Girişler olduğu gibi kalır.
        EXPECT_EQ(e.no_girisi()->text(), d.no);
        EXPECT_EQ(e.ad_girisi()->text(), d.ad);
    }
    // The total equals the number of cases, so each invalid click raised exactly one notice and
    // nothing was stored.
    EXPECT_EQ(uyarilar.sayi(), static_cast<int>(durumlar.size()));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogrenciler"), 6);
}

TEST(OgrenciYonetimEkrani, EklemeBasariliVeAyniNumara) {
    Ortam o;
    OgrenciYonetimEkrani e;
    e.show();
    sinif_tikla(e, "9-A");
    kit::test::UyariYakalayici uyarilar;

    // Surrounding spaces are trimmed before storing, so "  123 " is saved as "123" and the name as
    // "ALİ VELİ".
    e.no_girisi()->setText("  123 ");
    e.ad_girisi()->setText("  ali veli ");
    e.cinsiyet_menusu()->setCurrentText("Kız");
    e.ekle_butonu()->click();

    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Başarılı"));
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("123 numaralı ALİ VELİ, 9-A sınıfına başarıyla eklendi!"));
    EXPECT_EQ(uyarilar.son().renk, QStringLiteral("#2b9348"));
    // Türkçe büyük harf: "i" -> "İ"; varsayılan durum ve ders.
    EXPECT_EQ(metin("SELECT adi_soyadi || '|' || cinsiyet || '|' || sinif_id || '|' || ozel_durum || '|' || sinav_dersi "
                    "FROM ogrenciler WHERE okul_no = '123'"),
              "ALİ VELİ|Kız|" + std::to_string(o.sinif_9a) + "|Normal|Sınıf Sınavı");
    // After a successful add the text fields clear, but the gender menu keeps the last choice.
    EXPECT_TRUE(e.no_girisi()->text().isEmpty());
    EXPECT_TRUE(e.ad_girisi()->text().isEmpty());
    EXPECT_EQ(e.cinsiyet_menusu()->currentText(), QStringLiteral("Kız"));
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral("9-A Sınıfı - Mevcut: 6"));
    ASSERT_NE(satir_bul(e, "123"), nullptr);
    // The new student is sixth because 123 sorts after 100 numerically.
    EXPECT_EQ(satir_bul(e, "123")->etiket->text(), QStringLiteral("6. 123 | ALİ VELİ (K)"));

    // Türkçe harfler Türkçe kuralla büyür ("ı" -> "I", "i" -> "İ").
    struct Ad {
        const char *no, *yazilan, *saklanan;
    };
    for (const Ad& a : {Ad{"124", "çiğdem şahin", "ÇİĞDEM ŞAHİN"}, Ad{"125", "Elif Kaya", "ELİF KAYA"},
                        Ad{"126", "ılgaz ışık", "ILGAZ IŞIK"}}) {
        e.no_girisi()->setText(a.no);
        e.ad_girisi()->setText(QString::fromUtf8(a.yazilan));
        // The gender is reset to "Erkek" each time because the menu keeps its previous value
        // between adds.
        e.cinsiyet_menusu()->setCurrentText("Erkek");
        e.ekle_butonu()->click();
        EXPECT_EQ(metin("SELECT adi_soyadi || '|' || cinsiyet FROM ogrenciler WHERE okul_no = ?", {a.no}),
                  std::string(a.saklanan) + "|Erkek");
    }
    // Yapıştırılan addaki görünmez denetim ve yön karakterleri saklanmaz:
    // "İLA EVLEV" ekranda başka bir ad gibi görünmez, NUL metinde kalmaz.
    struct Gorunmez {
        const char* no;
        QString yazilan;
        const char* saklanan;
    };
    // Bidi marks, NUL and ESC are dropped. A tab ends up as a single space, as "ayşe\tyılmaz"
    // shows when it is stored as "AYŞE YILMAZ".
    for (const Gorunmez& a : {Gorunmez{"130", QStringLiteral("\u202Eila evlev"), "İLA EVLEV"},
                              Gorunmez{"131", QStringLiteral("ayşe\tyılmaz\u2069"), "AYŞE YILMAZ"},
                              Gorunmez{"132", QStringLiteral("can") + QChar(0) + QStringLiteral(" er\x1B"), "CAN ER"}}) {
        // Clearing the count lets the ASSERT below check exactly one success notice per add.
        uyarilar.temizle();
        e.no_girisi()->setText(a.no);
        e.ad_girisi()->setText(a.yazilan);
        e.ekle_butonu()->click();
        EXPECT_EQ(metin("SELECT adi_soyadi FROM ogrenciler WHERE okul_no = ?", {a.no}), a.saklanan) << a.no;
        ASSERT_EQ(uyarilar.sayi(), 1);
        EXPECT_EQ(uyarilar.son().mesaj, QString::fromUtf8(a.no) + QStringLiteral(" numaralı ") + QString::fromUtf8(a.saklanan) +
                                            QStringLiteral(", 9-A sınıfına başarıyla eklendi!"));
    }

    // Elle yazılan ad, listeden okunmuş aynı adla aynı metindir.
    e.no_girisi()->setText("127");
    e.ad_girisi()->setText("Elif Şen");
    e.ekle_butonu()->click();
    // The typed "Elif Şen" must be stored with the same bytes as the fixture's "ELİF ŞEN", so that
    // equal names compare equal in SQL.
    EXPECT_EQ(metin("SELECT adi_soyadi FROM ogrenciler WHERE okul_no = '127'"),
              metin("SELECT adi_soyadi FROM ogrenciler WHERE okul_no = '200'"));

    // Başka sınıftaki bir numara: reddedilir, girişler kalır.
    uyarilar.temizle();
    // School number 200 belongs to a student in 10-B. The duplicate check spans every class, not
    // just the selected one.
    e.no_girisi()->setText("200");
    e.ad_girisi()->setText("yeni");
    e.ekle_butonu()->click();
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Uyarı"));
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("Bu okul numarasına sahip bir öğrenci sistemde zaten kayıtlı!"));
    EXPECT_EQ(e.no_girisi()->text(), QStringLiteral("200"));
    EXPECT_EQ(e.ad_girisi()->text(), QStringLiteral("yeni"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogrenciler WHERE okul_no = '200'"), 1);
    EXPECT_EQ(metin("SELECT adi_soyadi FROM ogrenciler WHERE okul_no = '200'"), "ELİF ŞEN");
}

TEST(OgrenciYonetimEkrani, SilmeSoruIleYapilir) {
    Ortam o;
    OgrenciYonetimEkrani e;
    e.show();
    sinif_tikla(e, "9-A");
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici sorular;
    // Answers are queued in order: the first question is answered no and the second yes.
    sorular.yanitla({false, true});

    // The first click is declined: one question is asked, nothing is deleted and no notice
    // appears.
    satir_bul(e, "55")->sil_butonu->click();
    ASSERT_EQ(sorular.sayi(), 1);
    EXPECT_EQ(sorular.son().baslik, QStringLiteral("Onay"));
    EXPECT_EQ(sorular.son().tip, QStringLiteral("askyesno"));
    EXPECT_EQ(sorular.son().mesaj,
              QStringLiteral("55 numaralı MEHMET ÖZ isimli öğrenciyi tamamen silmek istediğinize emin misiniz?"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogrenciler WHERE okul_no = '55'"), 1);
    EXPECT_EQ(uyarilar.sayi(), 0);

    // The second click is accepted. The row is removed from the database and the list, and the
    // header drops to 4.
    satir_bul(e, "55")->sil_butonu->click();
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogrenciler WHERE okul_no = '55'"), 0);
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Başarılı"));
    EXPECT_EQ(uyarilar.son().mesaj, QStringLiteral("55 numaralı MEHMET ÖZ, 9-A sınıfından başarıyla silindi."));
    EXPECT_EQ(e.baslik_etiketi()->text(), QStringLiteral("9-A Sınıfı - Mevcut: 4"));
    EXPECT_EQ(satir_bul(e, "55"), nullptr);
    EXPECT_EQ(e.satirlar().size(), 4u);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogrenciler"), 5);
}

TEST(OgrenciYonetimEkrani, DurumVeDersMenusuHemenYazar) {
    Ortam o;
    OgrenciYonetimEkrani e;
    e.show();
    sinif_tikla(e, "9-A");
    kit::test::UyariYakalayici uyarilar;

    const Satir* zeynep = satir_bul(e, "100");
    // Choosing from a menu writes to the database at once, with no save step, and recolours the
    // label right away.
    menuden_sec(zeynep->durum_menusu, "Katılmayacak");
    EXPECT_EQ(metin("SELECT ozel_durum FROM ogrenciler WHERE okul_no = '100'"), "Katılmayacak");
    EXPECT_TRUE(zeynep->etiket->styleSheet().contains(renkler::ad(renkler::RENK_OGRENCI_KATILMIYOR)));
    menuden_sec(zeynep->durum_menusu, "Sınıfında Kalsın");
    EXPECT_EQ(metin("SELECT ozel_durum FROM ogrenciler WHERE okul_no = '100'"), "Sınıfında Kalsın");
    EXPECT_TRUE(zeynep->etiket->styleSheet().contains(renkler::ad(renkler::RENK_METIN_ANA)));

    // A course change touches only that student's row; the "Eski Ders" value of student 55 stays
    // as it was.
    menuden_sec(zeynep->ders_menusu, "Matematik");
    EXPECT_EQ(metin("SELECT sinav_dersi FROM ogrenciler WHERE okul_no = '100'"), "Matematik");
    menuden_sec(satir_bul(e, "9")->ders_menusu, "Sınıf Sınavı");
    EXPECT_EQ(metin("SELECT sinav_dersi FROM ogrenciler WHERE okul_no = '9'"), "Sınıf Sınavı");
    // Başka öğrenciye dokunulmaz, mesaj çıkmaz.
    EXPECT_EQ(metin("SELECT sinav_dersi FROM ogrenciler WHERE okul_no = '55'"), "Eski Ders");
    EXPECT_EQ(uyarilar.sayi(), 0);
}

// Veritabanı başka bir bağlantının yazma kilidindeyken (meşgul bekleme 5 s
// dolunca) yazma başarısız olur: "Hata" bildirimi, menü kayıtlı değere döner,
// ekran çalışmaya devam eder.
TEST(OgrenciYonetimEkrani, KilitliVeritabanindaHataVeMenuGeriDoner) {
    Ortam o;
    OgrenciYonetimEkrani e;
    e.show();
    sinif_tikla(e, "9-A");
    kit::test::UyariYakalayici uyarilar;
    const Satir* ali = satir_bul(e, "9");

    {
        vt::Baglanti kilit;
        kilit.islem_baslat();
        // This no-op UPDATE exists only to take the write lock inside the open transaction.
        kilit.calistir("UPDATE ogrenciler SET adi_soyadi = adi_soyadi WHERE okul_no = '9'");

        menuden_sec(ali->durum_menusu, "Katılmayacak");
        ASSERT_EQ(uyarilar.sayi(), 1);
        EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
        EXPECT_EQ(uyarilar.son().renk, QStringLiteral("#ae3a3a"));
        // Both the menu and the row's cached ozel_durum go back to the stored "Normal", so the
        // screen does not show a value that was never saved.
        EXPECT_EQ(ali->durum_menusu->currentText(), QStringLiteral("Normal"));
        EXPECT_EQ(ali->ozel_durum, QStringLiteral("Normal"));
        EXPECT_TRUE(ali->etiket->styleSheet().contains(renkler::ad(renkler::RENK_METIN_ANA)));

        menuden_sec(ali->ders_menusu, "Biyoloji");
        ASSERT_EQ(uyarilar.sayi(), 2);
        EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
        EXPECT_EQ(ali->ders_menusu->currentText(), QStringLiteral("Fizik"));
        // Rolling back releases the lock before the stored values are checked below.
        kilit.geri_al();
    }
    EXPECT_EQ(metin("SELECT ozel_durum || '|' || sinav_dersi FROM ogrenciler WHERE okul_no = '9'"), "Normal|Fizik");

    // Kilit kalkınca aynı ekranda yazma çalışır.
    menuden_sec(ali->ders_menusu, "Biyoloji");
    EXPECT_EQ(metin("SELECT sinav_dersi FROM ogrenciler WHERE okul_no = '9'"), "Biyoloji");
    EXPECT_EQ(ali->ders_menusu->currentText(), QStringLiteral("Biyoloji"));
    // The count stays at 2 because a successful write shows no notice.
    EXPECT_EQ(uyarilar.sayi(), 2);
}

TEST(OgrenciYonetimEkrani, KilitliVeritabanindaEklemeHatasi) {
    Ortam o;
    OgrenciYonetimEkrani e;
    e.show();
    sinif_tikla(e, "10-B");
    kit::test::UyariYakalayici uyarilar;
    vt::Baglanti kilit;
    kilit.islem_baslat();
    // This DELETE matches no row, yet it still takes the write lock, so the insert below fails.
    kilit.calistir("DELETE FROM dersler WHERE ders_adi = 'Yok'");

    e.no_girisi()->setText("300");
    e.ad_girisi()->setText("deniz");
    e.ekle_butonu()->click();
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
    EXPECT_TRUE(uyarilar.son().mesaj.startsWith(QStringLiteral("Öğrenci eklenirken hata oluştu:\n")));
    // The inputs are kept after the failed add, so the user can retry.
    EXPECT_EQ(e.no_girisi()->text(), QStringLiteral("300"));
    kilit.geri_al();
    // After the rollback no row with number 300 exists, so the failed add left nothing behind.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogrenciler WHERE okul_no = '300'"), 0);
}

TEST(OgrenciYonetimEkrani, GorunumDegisinceRenklerIzler) {
    Ortam o;
    // The current theme is saved here and restored at the end, so later tests keep their own
    // colours.
    const renkler::Gorunum eski = renkler::gorunum();
    renkler::gorunum_ayarla(renkler::Gorunum::Acik);
    OgrenciYonetimEkrani e;
    e.show();
    sinif_tikla(e, "9-A");
    const Satir* ayse = satir_bul(e, "10");
    const Satir* ali = satir_bul(e, "9");
    EXPECT_TRUE(ayse->etiket->styleSheet().contains(renkler::ad(renkler::RENK_OGRENCI_KATILMIYOR, renkler::Gorunum::Acik)));
    EXPECT_TRUE(ali->etiket->styleSheet().contains(renkler::ad(renkler::RENK_METIN_ANA, renkler::Gorunum::Acik)));
    // Switching the theme recolours labels and buttons that already exist, without selecting the
    // class again.
    renkler::gorunum_ayarla(renkler::Gorunum::Koyu);
    EXPECT_TRUE(ayse->etiket->styleSheet().contains(renkler::ad(renkler::RENK_OGRENCI_KATILMIYOR, renkler::Gorunum::Koyu)));
    EXPECT_TRUE(ali->etiket->styleSheet().contains(renkler::ad(renkler::RENK_METIN_ANA, renkler::Gorunum::Koyu)));
    EXPECT_TRUE(sinif_butonu(e, "HZ-A")->styleSheet().contains(renkler::ad(renkler::RENK_METIN_PASIF_BUTON, renkler::Gorunum::Koyu)));
    renkler::gorunum_ayarla(eski);
}

TEST(OgrenciYonetimEkrani, KayitDefterindenKurulur) {
    Ortam o;
    // The screen is registered under "ogrenci". The factory builds it as a child of the container
    // it is given.
    EkranUretici uret = ekran_bul("ogrenci");
    ASSERT_TRUE(uret);
    QWidget kap;
    EkranBaglami b;
    QWidget* w = uret(&kap, b);
    ASSERT_NE(dynamic_cast<OgrenciYonetimEkrani*>(w), nullptr);
    EXPECT_EQ(w->parent(), &kap);
}

}  // namespace

// Okunamayan tablo boş liste gibi görünmez: "Hata" bildirimi gerekçesiyle çıkar.
TEST(OgrenciYonetimEkrani, OkunamayanTablodaHataBildirimi) {
    struct Durum {
        const char* tablo;
        const char* baslik;   // bildirim metninin başı
        bool sinif_secilir;
    };
    // Each case renames one table to "yedek", so any query against it fails with SQLite's error
    // text.
    for (const Durum& d : {Durum{"siniflar", "Sınıf listesi okunamadı:\n", false},
                           Durum{"dersler", "Ders listesi okunamadı:\n", false},
                           Durum{"ogrenciler", "Sınıfın öğrencileri okunamadı:\n", true}}) {
        SCOPED_TRACE(d.tablo);
        Ortam o;
        kit::test::UyariYakalayici uyarilar;
        std::unique_ptr<OgrenciYonetimEkrani> e;
        // For the class and course tables the rename happens before the screen is built, so the
        // constructor's reads fail.
        if (!d.sinif_secilir) {
            { vt::Baglanti db; db.calistir(std::string("ALTER TABLE ") + d.tablo + " RENAME TO yedek"); }
            e = std::make_unique<OgrenciYonetimEkrani>();
        } else {
            e = std::make_unique<OgrenciYonetimEkrani>();
            e->show();
            sinif_tikla(*e, "10-B");
            ASSERT_EQ(e->satirlar().size(), 1u);
            { vt::Baglanti db; db.calistir(std::string("ALTER TABLE ") + d.tablo + " RENAME TO yedek"); }
            sinif_tikla(*e, "9-A");
            EXPECT_TRUE(e->satirlar().empty()) << "önceki sınıfın satırları kalmaz";
        }
        // Each case must give exactly one error notice, not a silent empty list.
        ASSERT_EQ(uyarilar.sayi(), 1);
        EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
        EXPECT_TRUE(uyarilar.son().mesaj.startsWith(QString::fromUtf8(d.baslik))) << uyarilar.son().mesaj.toStdString();
        // The notice carries the database's own reason after its fixed opening line.
        EXPECT_TRUE(uyarilar.son().mesaj.contains(QStringLiteral("no such table"))) << uyarilar.son().mesaj.toStdString();
    }
}
