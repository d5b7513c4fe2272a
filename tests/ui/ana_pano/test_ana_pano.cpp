/*
 * Qt and gtest checks for AnaPanoEkrani. They cover the school-year and term guess from an
 * injected clock, uppercase saving of the identity inputs, status cards built from database
 * counts, title assignment, and the interface offered to triggers through EkranBaglami. They also
 * cover "Hata" notifications when a table is renamed away or another connection locks the file,
 * and import buttons that start only one job at a time. Notifications and message boxes are
 * recorded by kit::test catchers, and the clock and student updaters are set globally through
 * ana_pano and must be reset after use.
 */
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/is_kilidi.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "ui/ana_pano/ana_pano_ekrani.h"
#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QWheelEvent>
#include <atomic>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets its own GeciciEv and a database from test::veritabani_kur. kap is the parent
// widget for every screen the test builds.
struct Pano : ::testing::Test {
    test::GeciciEv ev;
    QWidget kap;
    void SetUp() override {
        test::veritabani_kur();
    }
    // The clock set through saat_ayarla is global, so clearing it here keeps one test's fixed day
    // from reaching the next test.
    void TearDown() override { ana_pano::saat_ayarla(nullptr); }
    // Each call opens a new connection, so the write is visible to any later connection the screen
    // opens.
    void calistir(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
        vt::Baglanti db;
        db.calistir(sql, d);
    }
    // Copies the item texts in order, so a whole menu can be compared with a single EXPECT_EQ.
    QStringList menu(QComboBox* cb) {
        QStringList l;
        for (int i = 0; i < cb->count(); ++i) l << cb->itemText(i);
        return l;
    }
};

}  // namespace

TEST_F(Pano, EgitimYiliTahminiVeMenusu) {
    struct Durum {
        QDate gun;
        QStringList yillar;
        QString donem;
    };
    // Each row holds an injected day, the two-year menu expected for it, and the expected term.
    // The rows span both terms, and the first year of the menu must be the selected one.
    const Durum tablo[] = {
        {QDate(2024, 8, 15), {"2024-2025", "2025-2026"}, "I. Dönem"},
        {QDate(2025, 1, 10), {"2024-2025", "2025-2026"}, "I. Dönem"},
        {QDate(2025, 3, 3), {"2024-2025", "2025-2026"}, "II. Dönem"},
        {QDate(2025, 7, 31), {"2024-2025", "2025-2026"}, "II. Dönem"},
    };
    for (const auto& d : tablo) {
        // The day is captured by value, so the stored clock does not refer to the loop variable.
        ana_pano::saat_ayarla([g = d.gun] { return g; });
        AnaPanoEkrani p(&kap);
        EXPECT_EQ(menu(p.cb_yil), d.yillar) << d.gun.toString().toStdString();
        EXPECT_EQ(p.cb_yil->currentText(), d.yillar.first());
        EXPECT_EQ(p.cb_donem->currentText(), d.donem);
    }
    // A saved year outside the guessed pair is added to the front of the menu and selected in
    // place of the guess; the saved term is selected as well.
    ayar_kaydet("egitim_yili_yil", "2019-2020");
    ayar_kaydet("egitim_yili_donem", "II. Dönem");
    ana_pano::saat_ayarla([] { return QDate(2024, 8, 15); });
    AnaPanoEkrani p(&kap);
    EXPECT_EQ(menu(p.cb_yil), (QStringList{"2019-2020", "2024-2025", "2025-2026"}));
    EXPECT_EQ(p.cb_yil->currentText(), "2019-2020");
    EXPECT_EQ(p.cb_donem->currentText(), "II. Dönem");
}

TEST_F(Pano, KimlikGirdisiOdakKaybindaBuyukHarfleKaydedilir) {
    ana_pano::saat_ayarla([] { return QDate(2025, 3, 3); });
    // Records every notification shown while it is alive.
    kit::test::UyariYakalayici uyarilar;
    AnaPanoEkrani p(&kap);
    // The padded lowercase input must be saved trimmed and uppercased, with i becoming the dotted
    // İ.
    p.entry_kurum->setText("  istanbul ");
    // Emitting editingFinished directly runs the same save that losing focus would run.
    emit p.entry_kurum->editingFinished();
    EXPECT_EQ(ayar_getir("kurum_bilgisi"), "İSTANBUL");
    EXPECT_EQ(p.entry_kurum->text(), "İSTANBUL");
    // Saving the identity fields also writes egitim_yili, built from the year and term derived
    // from the injected day.
    EXPECT_EQ(ayar_getir("egitim_yili"), "2024-2025 Eğitim Öğretim Yılı II. Dönem");
    // The save reports exactly one green "Başarılı" notification.
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, "Başarılı");
    EXPECT_EQ(uyarilar.son().mesaj, "Genel ayarlar sisteme başarıyla kaydedildi.");
    EXPECT_EQ(uyarilar.son().renk, "#2b9348");
    // Değişmeyen girdiden çıkmak yeniden kaydetmez.
    emit p.entry_kurum->editingFinished();
    EXPECT_EQ(uyarilar.sayi(), 1);

    // Dönem seçimi de her şeyi kaydeder.
    p.entry_okul->setText("ıspir anadolu lisesi");
    // setCurrentIndex does not emit textActivated, so the test emits it itself to run the save a
    // user choice would run.
    p.cb_donem->setCurrentIndex(0);
    emit p.cb_donem->textActivated("I. Dönem");
    EXPECT_EQ(ayar_getir("okul_adi"), "ISPİR ANADOLU LİSESİ");
    EXPECT_EQ(ayar_getir("egitim_yili_donem"), "I. Dönem");
    EXPECT_EQ(ayar_getir("egitim_yili"), "2024-2025 Eğitim Öğretim Yılı I. Dönem");

    // Tekerlek: pozitif adım öncekine, sonda durur ve kaydetmez.
    const int once = uyarilar.sayi();
    // One wheel notch with an angleDelta of 120 units. Of the two sends, only the first moves the
    // selection and saves, so the notification count grows by exactly one.
    QWheelEvent asagi(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(p.cb_donem, &asagi);
    EXPECT_EQ(p.cb_donem->currentText(), "II. Dönem");
    EXPECT_EQ(ayar_getir("egitim_yili_donem"), "II. Dönem");
    QCoreApplication::sendEvent(p.cb_donem, &asagi);
    EXPECT_EQ(uyarilar.sayi(), once + 1);

    // Yeniden kurulan ekran kayıtlı metni gösterir; verileri_yenile de okur.
    AnaPanoEkrani p2(&kap);
    EXPECT_EQ(p2.entry_kurum->text(), "İSTANBUL");
    ayar_kaydet("ilce_bilgisi", "ÇANKAYA");
    // verileri_yenile reloads the fields from settings after construction, which is how the newly
    // saved ilce value reaches the input.
    p2.verileri_yenile();
    EXPECT_EQ(p2.entry_ilce->text(), "ÇANKAYA");
}

TEST_F(Pano, KartlarSayilaraGore) {
    // 300 öğrenci, 36'şar koltuklu iki hazır salon, bütün sıraları BOS bir
    // salon ve adının yazılışları farklı şablon salonlar.
    calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    {
        vt::Baglanti db;
        // All the inserts run in one transaction, and onayla commits them. The class is inserted
        // first because every student row uses sinif_id 1.
        db.islem_baslat();
        for (int i = 0; i < 300; ++i)
            db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES (?, 'ÖĞRENCİ', 1)", {i + 1});
        // Each salon has 7×3 positions. In "9-A" and "9-B", rows 0 to 5 are CIFTLI, which gives 18
        // positions each, and the expected total of 72 means 36 seats per salon. "Boş Salon" is
        // entirely BOS, so it is the one salon whose capacity is undetermined. The two template
        // spellings are not counted as ready.
        for (const char* ad : {"9-A", "9-B", "Boş Salon", "Salon 1", "salon1"}) {
            db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {ad});
            const long long id = db.son_eklenen_id();
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 3; ++c)
                    db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)",
                                {id, r, c, (r == 6 || std::string(ad) == "Boş Salon") ? "BOS" : "CIFTLI"});
        }
        db.calistir("INSERT INTO dersler (ders_adi) VALUES ('MATEMATİK')");
        db.onayla();
    }
    AnaPanoEkrani p(&kap);
    p.durumu_analiz_et();
    // A reference is kept so the checks after the second analysis read the same card widgets.
    auto& salon = p.kartlar["salon"];
    // 300 students against 72 seats, so the card says the capacity is insufficient.
    EXPECT_EQ(salon.lbl_durum->text(),
              "Toplam Salon Kapasitesi belirlenmiş 2 adet sınav salonu dağıtıma hazır. (Kapasitesi belirlenmemiş 1 "
              "salon var.)\n⚠️ Kayıtlı Öğrenci: 300 | Toplam Salon Kapasitesi: 72 (Yetersiz!)");
    EXPECT_EQ(salon.lbl_baslik->text(), "⚠️ 4. Salon Yönetimi");
    // The program and dagitim cards also show a warning while seats are short.
    EXPECT_TRUE(p.kartlar["program"].lbl_baslik->text().startsWith("⚠️"));
    EXPECT_TRUE(p.kartlar["program"].lbl_durum->text().contains("Oturma kapasitesi yetersiz!"));
    EXPECT_TRUE(p.kartlar["dagitim"].lbl_baslik->text().startsWith("⚠️"));
    EXPECT_EQ(p.kartlar["ogrenci"].lbl_durum->text(), "Sistemde şu an 1 sınıfa ait 300 öğrenci kayıtlı.");
    // Once students exist, the button offers an update, and eylem names the slot the button runs.
    EXPECT_EQ(p.kartlar["ogrenci"].btn->text(), "Öğrencileri\nGüncelle");
    EXPECT_EQ(p.kartlar["ogrenci"].eylem, "buton_ogrenci_guncelle_tetikle");
    EXPECT_EQ(p.kartlar["ders"].btn->text(), "PDF Yükle");
    // "ℹ️" renkli emoji yazı tipiyle çizilsin diye zengin metindir.
    for (const char* k : {"ogretmen", "rapor"}) {
        const QLabel* l = p.kartlar[k].lbl_baslik;
        EXPECT_EQ(l->textFormat(), Qt::RichText) << k;
        // The HTML is stripped before checking that the visible text begins with the emoji.
        EXPECT_TRUE(QTextDocumentFragment::fromHtml(l->text()).toPlainText().startsWith("ℹ️")) << k;
    }

    // Yeterli koltuk ve bir takvim: takvim ve dağıtım kartları hazır.
    calistir("DELETE FROM ogrenciler WHERE CAST(okul_no AS INTEGER) > 50");
    // With one saved exam program and enough seats, the program card turns to ✅.
    calistir("INSERT INTO sinav_programlari (program_adi) VALUES ('I. Dönem 1. Yazılı Sınav Takvimi')");
    p.durumu_analiz_et();
    EXPECT_EQ(salon.lbl_baslik->text(), "✅ 4. Salon Yönetimi");
    EXPECT_TRUE(p.kartlar["program"].lbl_baslik->text().startsWith("✅"));
    EXPECT_EQ(p.kartlar["dagitim"].lbl_durum->text(),
              "Kayıtlı Öğrenci: 50 | Toplam Salon Kapasitesi: 72\nTüm temel veriler mevcut. Sınav dağıtım motorunu "
              "çalıştırabilirsiniz.\nSistemde 0 adet Sınav Dağıtımı kayıtlı.");
}

TEST_F(Pano, BosVeritabanindaUyarilar) {
    AnaPanoEkrani p(&kap);
    // Before durumu_analiz_et runs, every card shows the placeholder text.
    EXPECT_EQ(p.kartlar["ogrenci"].lbl_durum->text(), "Veriler analiz ediliyor...");
    p.durumu_analiz_et();
    EXPECT_EQ(p.kartlar["salon"].lbl_durum->text(),
              "Öğrencilerin yerleştirilmesi için sınav salonlarının planları belirlenmelidir.");
    EXPECT_EQ(p.kartlar["ogrenci"].btn->text(), "Öğrenci Yükle");
    EXPECT_EQ(p.kartlar["dagitim"].lbl_durum->text(),
              "Dağıtım motorunu çalıştırabilmek için lütfen önceki adımları tamamlayın.\nSistemde 0 adet Sınav "
              "Dağıtımı kayıtlı.");
    // With no teachers in the table, the title row is not built.
    EXPECT_EQ(p.unvan_satiri, nullptr);
}

TEST_F(Pano, MudurVeYardimciUnvanlari) {
    for (const char* ad : {"AYŞE KARA", "BURAK ÖZ", "CEMİL TAŞ"})
        calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {ad});
    AnaPanoEkrani p(&kap);
    p.durumu_analiz_et();
    ASSERT_NE(p.cb_mudur, nullptr);
    // A count of 4 means the "Seçiniz..." placeholder plus the three teachers.
    EXPECT_EQ(p.cb_mudur->count(), 4);
    EXPECT_EQ(p.cb_mudur->currentText(), "Seçiniz...");
    // Reads the stored title directly from the table, bypassing the screen.
    auto unvan = [](const char* ad) {
        vt::Baglanti db;
        return db.tek_deger("SELECT unvan FROM ogretmenler WHERE adi_soyadi = ?", {ad})->metin();
    };
    p.unvan_ata("BURAK ÖZ", "Müdür Yardımcısı");
    EXPECT_EQ(unvan("BURAK ÖZ"), "Müdür Yardımcısı");
    p.unvan_ata("AYŞE KARA", "Okul Müdürü");
    p.unvan_ata("BURAK ÖZ", "Okul Müdürü");   // yardımcı müdür olur: ikisi de el değiştirir
    EXPECT_EQ(unvan("BURAK ÖZ"), "Okul Müdürü");
    // The previous principal goes back to "Öğretmen".
    EXPECT_EQ(unvan("AYŞE KARA"), "Öğretmen");
    {
        vt::Baglanti db;
        EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM ogretmenler WHERE unvan = 'Müdür Yardımcısı'")->tam(), 0);
    }
    // A new analysis refills the menus from the stored titles.
    p.durumu_analiz_et();
    EXPECT_EQ(p.cb_mudur->currentText(), "BURAK ÖZ");
    EXPECT_EQ(p.cb_md_yrd->currentText(), "Seçiniz...");
    // Choosing the placeholder removes the principal's title.
    emit p.cb_mudur->textActivated("Seçiniz...");
    EXPECT_EQ(unvan("BURAK ÖZ"), "Öğretmen");
}

// Okunamayan tablo kartları "analiz ediliyor" ya da eski sayılarla bırakmaz: "Hata" bildirimi gerekçesiyle çıkar.
TEST_F(Pano, OkunamayanTablodaHataBildirimi) {
    // Each iteration renames one table to yedek, analyses, and then renames it back, so the next
    // iteration starts with every table in place.
    for (const char* tablo : {"ogrenciler", "salon_siralar", "ogretmenler", "gecmis_dagitimlar"}) {
        SCOPED_TRACE(tablo);
        kit::test::UyariYakalayici uyarilar;
        // The screen is built before the rename, so its construction still sees the table.
        AnaPanoEkrani p(&kap);
        calistir(std::string("ALTER TABLE ") + tablo + " RENAME TO yedek");
        p.durumu_analiz_et();
        EXPECT_EQ(p.kartlar["ogrenci"].lbl_durum->text(), "Veriler analiz ediliyor...");
        ASSERT_EQ(uyarilar.sayi(), 1);
        EXPECT_EQ(uyarilar.son().baslik, QStringLiteral("Hata"));
        // The message carries the SQLite reason text, including the missing table's name.
        EXPECT_EQ(uyarilar.son().mesaj,
                  QStringLiteral("Pano bilgileri okunamadı:\nno such table: ") + QString::fromUtf8(tablo));
        calistir(std::string("ALTER TABLE yedek RENAME TO ") + tablo);
    }
}

TEST_F(Pano, OgrenciGuncellemeDosyaSecilmezseHicbirSeyYapmaz) {
    kit::test::MesajYakalayici kutular;
    kit::test::DosyaSeciciYakalayici secici;
    AnaPanoEkrani p(&kap);
    // No answer has been set yet, so the file picker returns nothing and no message box appears.
    p.buton_ogrenci_guncelle_tetikle();
    EXPECT_EQ(kutular.sayi(), 0);
    secici.yanit_ayarla(QStringLiteral("/tmp/liste.PDF"));
    std::string okunan;
    // Two updater functions are given. The .PDF path reaches the first one and the .xls path
    // reaches the second, whose exception text becomes the body of the "Hata" box.
    ana_pano::ogrenci_guncelleyici_ayarla(
        [&](const std::string& y) {
            okunan = y;
            return std::string("✅ Öğrenci Listeleri Başarıyla Güncellendi!");
        },
        [](const std::string&) -> std::string { throw std::runtime_error("SINIF UYUŞMAZLIĞI!"); });
    p.buton_ogrenci_guncelle_tetikle();
    // Okuma ve yazma işçide: sonuç olay döngüsünde gelir.
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == 1; }));
    // The first function received the chosen path unchanged.
    EXPECT_EQ(okunan, "/tmp/liste.PDF");
    EXPECT_EQ(kutular.son().baslik, "Güncelleme Raporu");
    secici.yanit_ayarla(QStringLiteral("/tmp/liste.xls"));
    p.buton_ogrenci_guncelle_tetikle();
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == 2; }));
    EXPECT_EQ(kutular.son().baslik, "Hata");
    EXPECT_EQ(kutular.son().mesaj, "Güncelleme sırasında hata oluştu:\n\nSINIF UYUŞMAZLIĞI!");
    // Clears the global updaters so later tests use the default behaviour.
    ana_pano::ogrenci_guncelleyici_ayarla(nullptr, nullptr);
}

// Ayarlar tablosu okunamıyor ya da yazılamıyorsa alanlar sessizce boş ya da
// eski kalmaz: her işlem "Hata" bildirimini nedeniyle gösterir.
TEST_F(Pano, AyarlarOkunamayincaHataBildirimi) {
    // Each case holds a trace name, the action to run, and the expected message of the first
    // notification.
    struct Durum {
        const char* ad;
        std::function<void(AnaPanoEkrani&)> islem;
        QString beklenen;
    };
    const QString neden = QStringLiteral("no such table: dagitim_ayarlari");
    const std::vector<Durum> durumlar = {
        {"verileri_yenile", [](AnaPanoEkrani& p) { p.verileri_yenile(); }, "Okul bilgileri okunamadı:\n" + neden},
        {"kayitli_degerleri_yukle", [](AnaPanoEkrani& p) { p.kayitli_degerleri_yukle(); },
         "Okul bilgileri okunamadı:\n" + neden},
        {"kimlik girdisi", [](AnaPanoEkrani& p) { emit p.entry_okul->editingFinished(); },
         "Ayarlar kaydedilemedi:\n" + neden},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        AnaPanoEkrani p(&kap);
        // The text is set before the rename so the identity input has a changed value to save.
        p.entry_okul->setText(QStringLiteral("yeni okul"));
        calistir("ALTER TABLE dagitim_ayarlari RENAME TO yedek");
        // The catcher is created after construction, so only notifications from the action are
        // counted.
        kit::test::UyariYakalayici uyarilar;
        testing::internal::CaptureStdout();
        d.islem(p);
        testing::internal::GetCapturedStdout();
        // An action may show more than one notification, so only the first is checked.
        ASSERT_GE(uyarilar.sayi(), 1);
        EXPECT_EQ(uyarilar.kayitlar().front().baslik, QStringLiteral("Hata"));
        EXPECT_EQ(uyarilar.kayitlar().front().mesaj, d.beklenen);
        calistir("ALTER TABLE yedek RENAME TO dagitim_ayarlari");
    }
    // Eğitim yılı okunamazsa o da söylenir (kimlik alanlarından sonra).
    AnaPanoEkrani p(&kap);
    calistir("ALTER TABLE dagitim_ayarlari RENAME TO yedek");
    kit::test::UyariYakalayici uyarilar;
    testing::internal::CaptureStdout();
    p.kayitli_degerleri_yukle();
    testing::internal::GetCapturedStdout();
    // kayitli_degerleri_yukle reports twice, first for the identity fields and then for the year
    // and term.
    ASSERT_EQ(uyarilar.sayi(), 2);
    EXPECT_EQ(uyarilar.son().mesaj, "Eğitim yılı ve dönem okunamadı:\n" + neden);
    calistir("ALTER TABLE yedek RENAME TO dagitim_ayarlari");
}

// Tetikler ekrana yalnız sunduğu arayüzle ulaşır: ekran kurulunca kendini
// bağlama kaydeder, yıkılınca kayıt boşalır; kimlik alanları kayıtlı
// ayarlardan (il ve okul adı) yeniden dolar, ilçe olduğu gibi kalır.
TEST_F(Pano, TetiklereSunulanArayuz) {
    // Given to the constructor, the context receives the screen's registration in
    // tanimlama_panosu.
    EkranBaglami baglam;
    // Allocated with new so that deleting it later can show that the registration is cleared.
    auto* p = new AnaPanoEkrani(&kap, &baglam);
    TanimlamaPanosu* arayuz = tanimlama_panosu(baglam.tanimlama_panosu);
    // The registered interface is the same object as the screen, seen through its TanimlamaPanosu
    // base.
    ASSERT_EQ(arayuz, static_cast<TanimlamaPanosu*>(p));
    ayar_kaydet("kurum_bilgisi", std::string("ANKARA"));
    ayar_kaydet("okul_adi", std::string("FEN LİSESİ"));
    ayar_kaydet("ilce_bilgisi", std::string("ÇANKAYA"));
    p->entry_kurum->setText(QStringLiteral("yazılan"));
    p->entry_ilce->setText(QStringLiteral("yazılan ilçe"));
    // kurum and okul are reloaded from settings, while ilce keeps the text that was typed.
    arayuz->kimlik_alanlarini_yenile();
    EXPECT_EQ(p->entry_kurum->text(), "ANKARA");
    EXPECT_EQ(p->entry_okul->text(), "FEN LİSESİ");
    EXPECT_EQ(p->entry_ilce->text(), "yazılan ilçe");
    calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES ('1', 'A', 1)");
    // kartlari_yenile runs the card analysis again and picks up the new class and student.
    arayuz->kartlari_yenile();
    EXPECT_EQ(p->kartlar["ogrenci"].lbl_durum->text(), "Sistemde şu an 1 sınıfa ait 1 öğrenci kayıtlı.");
    delete p;
    // After deletion, the context lookup finds nothing.
    EXPECT_EQ(tanimlama_panosu(baglam.tanimlama_panosu), nullptr);
}

TEST_F(Pano, BaskaProgramVeritabaniniKilitliTutarkenHerBeklemedenSonraNedenSoylenir) {
    // Başka bir program veritabanını kilitli tutuyor: her işlem en çok bir
    // kez (5 s) bekler ve ardından kullanıcı gerçek nedeni Türkçe okur.
    struct Durum {
        const char* ad;
        const char* kilit;   // başka programın işlemi
        bool girdi;          // true: okul adı girdisinde Enter; false: dönem menüsünden seçim
    };
    const Durum durumlar[] = {
        {"okumayı da engelleyen kilit, kimlik girdisi", "BEGIN EXCLUSIVE", true},
        {"yazmayı engelleyen kilit, dönem menüsü", "BEGIN IMMEDIATE", false},
    };
    // A fixed day makes the term menu start from a known selection.
    ana_pano::saat_ayarla([] { return QDate(2025, 3, 3); });
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        AnaPanoEkrani p(&kap);
        ASSERT_TRUE(test::zamanlayicilar_calissin(100));   // kartların ilk analizi kilitten önce
        kit::test::UyariYakalayici uyarilar;
        // A second connection to the same file; its open transaction holds the lock while the
        // screen tries to save.
        vt::Baglanti baskasi(DB_NAME());
        baskasi.calistir(d.kilit);
        testing::internal::CaptureStdout();
        if (d.girdi) {
            p.entry_okul->setText("atatürk lisesi");
            emit p.entry_okul->editingFinished();
        } else {
            p.cb_donem->setCurrentIndex(1);
            emit p.cb_donem->textActivated(p.cb_donem->currentText());
        }
        testing::internal::GetCapturedStdout();
        // The rollback releases the lock before the checks run.
        baskasi.geri_al();
        // Exactly one notification shows that the wait ended in an error report rather than in
        // silence.
        ASSERT_EQ(uyarilar.sayi(), 1) << "bekleme sessiz kaldı";
        EXPECT_EQ(uyarilar.son().baslik, "Hata");
        // The message is built around ariza::KULLANIMDA_NEDENI.
        EXPECT_EQ(uyarilar.son().mesaj,
                  QStringLiteral("Ayarlar kaydedilemedi:\n") + ariza::KULLANIMDA_NEDENI +
                      " işlem yapılamadı.\nVeritabanını açık tutan programı kapatıp yeniden deneyin.");
        // ayar_getir returns the given default when the key is absent, which shows that nothing
        // was written.
        EXPECT_EQ(ayar_getir("okul_adi", "<yok>"), "<yok>");
        EXPECT_EQ(ayar_getir("egitim_yili_donem", "<yok>"), "<yok>");
    }
}

// Kartların içe aktarma düğmeleri: çift tıklama (ve iş sürerken bir tıklama
// daha) tek içe aktarma başlatır; iş bitince düğme yeniden kullanılır. Öğrenci
// güncellemesi de ders programı tetiği de işini arka planda sürdürür ve
// düğmenin kilidini sonucuna kadar tutar.
TEST_F(Pano, IceAktarmaDugmesineCiftTiklamaTekIsBaslatir) {
    // With a student present, the ogrenci card's button runs the update action.
    calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES ('1', 'AYŞE', 1)");
    kit::test::MesajYakalayici kutular;
    // Every file dialog returns this preset path.
    kit::test::DosyaSeciciYakalayici secici(QStringLiteral("/tmp/liste.pdf"));
    // Atomic because the updater runs on a worker thread.
    std::atomic<int> guncelleme{0};
    int ders_programi = 0;
    // Set by the ders trigger; calling it releases that trigger's job lock, as a worker's result
    // would.
    std::function<void()> sonucu_ver;
    ana_pano::ogrenci_guncelleyici_ayarla(
        [&](const std::string&) {
            ++guncelleme;
            return std::string("✅ Öğrenci Listeleri Başarıyla Güncellendi!");
        },
        nullptr);
    EkranBaglami b;
    b.sinif_ders_tetikle = [&] {
        ++ders_programi;
        // The lock is captured by the stored function, so it stays held until sonucu_ver runs.
        auto kilit = kit::suren_is_kilidi();
        sonucu_ver = [kilit] { kilit->birak(); };   // işçinin sonucu
    };
    AnaPanoEkrani p(&kap, &b);
    // The window is shown and sized so the buttons are visible and receive mouse clicks.
    kap.resize(1200, 800);
    p.resize(1200, 800);
    kap.show();
    p.durumu_analiz_et();
    ASSERT_TRUE(test::bekle_ki([&] { return p.kartlar["ogrenci"].btn->isVisible(); }));
    QPushButton* ogrenci = p.kartlar["ogrenci"].btn;
    QPushButton* ders = p.kartlar["ders"].btn;
    ASSERT_EQ(p.kartlar["ogrenci"].eylem, "buton_ogrenci_guncelle_tetikle");

    // Çift tıklama: art arda iki tıklama (ikincisi birincinin işi sürerken ya
    // da hemen ardından teslim edilir).
    QTest::mouseClick(ogrenci, Qt::LeftButton);
    QTest::mouseClick(ogrenci, Qt::LeftButton);
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == 1; }));
    // Two clicks gave one update and one file dialog.
    EXPECT_EQ(guncelleme, 1);
    EXPECT_EQ(secici.sayi(), 1);
    // Waits until the button is enabled again after the job ends; only then does a new click start
    // another update.
    ASSERT_TRUE(test::bekle_ki([&] { return ogrenci->isEnabled(); }));
    QTest::mouseClick(ogrenci, Qt::LeftButton);
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == 2; }));
    EXPECT_EQ(guncelleme, 2);

    QTest::mouseClick(ders, Qt::LeftButton);
    QTest::mouseClick(ders, Qt::LeftButton);
    // Two mouse clicks and a programmatic click while the lock is held start only one ders
    // trigger, and the button stays disabled.
    ders->click();
    EXPECT_EQ(ders_programi, 1);
    EXPECT_FALSE(ders->isEnabled());
    sonucu_ver();
    // Releasing the lock enables the button again, so the next click runs the trigger a second
    // time.
    ASSERT_TRUE(test::bekle_ki([&] { return ders->isEnabled(); }));
    ders->click();
    EXPECT_EQ(ders_programi, 2);
    ana_pano::ogrenci_guncelleyici_ayarla(nullptr, nullptr);
}
