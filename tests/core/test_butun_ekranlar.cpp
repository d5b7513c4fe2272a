// Bütün ekran kitaplıkları tek süreçte: her ekran gerçekçi bir veritabanında
// kurulabilmeli. Kitaplıklar arasında aynı adlı kayıtlar birbirinin şablon
// örneklerine karışırsa (takvim ekranı dağıtım ekranının sıralamasını
// kullanınca çöküyordu) bu test çöker.
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "ui/ana_pano/ana_pano_ekrani.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

// Seeds a database with 16 classes (9-A to 12-D), 20 students and one 7 by 3 salon per class, 15
// courses linked to every class and one teacher. It then checks that the ten expected screen keys
// are registered, and builds, shows and deletes every registered screen in two full passes.
TEST(ButunEkranlar, GercekciVeritabanindaHerEkranKurulur) {
    test::GeciciEv ev;
    test::veritabani_kur();
    {
        // The connection exists only inside this block, so it is gone before any screen is built;
        // islem_baslat opens one transaction that onayla commits, and a failure before onayla
        // skips the commit.
        vt::Baglanti db;
        db.islem_baslat();
        const char* dersler[] = {"MATEMATİK", "FİZİK", "KİMYA", "BİYOLOJİ", "TARİH", "COĞRAFYA",
                                 "İNGİLİZCE", "FELSEFE", "TÜRK DİLİ VE EDEBİYATI", "DİN KÜLTÜRÜ VE AHLAK BİLGİSİ",
                                 "BEDEN EĞİTİMİ", "MÜZİK", "GÖRSEL SANATLAR", "ALMANCA", "SAĞLIK BİLGİSİ"};
        // no is pre-incremented for each student, so school numbers run from 101 to 420 across 16
        // classes of 20.
        int no = 100;
        for (int seviye = 9; seviye <= 12; ++seviye)
            for (char sube : std::string("ABCD")) {
                const std::string ad = std::to_string(seviye) + "-" + sube;
                db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
                // Read right after the class insert, so the students below point at that class.
                const long long sid = db.son_eklenen_id();
                // Odd i gives "Kız" and even i gives "Erkek", so each class has 10 of each.
                for (int i = 0; i < 20; ++i)
                    db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)",
                                {std::to_string(++no), "ÖĞRENCİ " + std::to_string(no), i % 2 ? "Kız" : "Erkek", sid});
                // Each class also gets a salon with the same name, 7 rows by 3 columns, which is
                // 21 places.
                db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {ad});
            }
        for (int i = 0; i < 15; ++i) {
            // Difficulty cycles 1, 2, 3 over the course list.
            db.calistir("INSERT INTO dersler (ders_adi, zorluk) VALUES (?, ?)", {dersler[i], 1 + i % 3});
            // i + 1 is used as the course id, which matches the row just inserted only while
            // dersler starts empty and numbers its ids from 1. The INSERT ... SELECT links that
            // course to every class, giving 16 rows per course.
            db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id) SELECT id, ? FROM siniflar", {i + 1});
        }
        db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES ('AYŞE KARA')");
        db.onayla();
    }
    // These capturers stay in scope for the whole test, so they cover every screen built below.
    kit::test::MesajYakalayici kutular;
    kit::test::UyariYakalayici uyarilar;
    // One widget is given as main window, main content and left panel, and it is also the parent
    // of every screen built below.
    QWidget ana;
    // The optional must outlive every screen, because the context stores only its address.
    std::optional<SalonPlan> salon = SalonPlan(1, "Salon-1");
    EkranBaglami baglam;
    baglam.ana_pencere = &ana;
    baglam.ana_icerik = &ana;
    baglam.sol_panel = &ana;
    baglam.mevcut_salon = &salon;
    // The same key list drives both the presence check and the build loop, so screens registered
    // under any other key are built too.
    const auto anahtarlar = kayitli_ekranlar();
    // EXPECT rather than ASSERT, so every missing key is reported in one run.
    for (const char* a : {"ana_pano", "ogrenci", "ders", "ogretmen", "salon", "sinav_prog", "dagitim", "raporlar",
                          "kisisel", "ayarlar"}) {
        EXPECT_NE(std::find(anahtarlar.begin(), anahtarlar.end(), a), anahtarlar.end()) << a << " kayıtlı değil";
    }
    // İki tur: ikinci turda her ekran, öteki bütün ekranlar bir kez kurulduktan sonra kurulur.
    for (int tur = 0; tur < 2; ++tur) {
        for (const auto& a : anahtarlar) {
            // ASSERT stops the test at the first key with no factory, and at the first factory
            // that returns null.
            auto uretici = ekran_bul(a);
            ASSERT_TRUE(uretici) << a;
            QWidget* ekran = uretici(&ana, baglam);
            ASSERT_NE(ekran, nullptr) << a;
            // Showing the screen and processing events lets events posted during construction run
            // before it is deleted. Deleting it before the next factory call makes each build
            // start from nothing.
            ekran->show();
            QApplication::processEvents();
            delete ekran;
        }
    }
}

// Açılışta ana pencere ve tanımlamalar ekranı veritabanının kilidi açılırken
// kurulur: ekran bu sırada veritabanını okumaz; kayıtlı değerler ve tema
// tercihi, bekleme bittikten sonra yüklenir. Gösterilen ilk ekran, veritabanı
// baştan hazırken kurulan pencereninkiyle aynıdır.
TEST(AnaPencereAcilisi, VeritabaniBeklenirkenKurulanPencereKayitliDegerleriYukler) {
    namespace fs = std::filesystem;
    test::GeciciEv ev;
    test::veritabani_kur();
    // Starting in the dark theme makes the switch to the saved "Açık Tema" preference visible in
    // the theme checks further down.
    kit::temayi_uygula(kit::Gorunum::Koyu);
    kit::test::MesajYakalayici kutular;
    // Console output from construction is captured to keep it out of the test log, and discarded
    // at the end.
    testing::internal::CaptureStdout();

    // Açılıştaki gibi: kurulum başladığında veritabanı dosyası henüz şifreli.
    const fs::path db = DB_NAME();
    // The real database is moved aside and text that is not SQLite is written under its name, so
    // any read during construction cannot succeed.
    const fs::path kenar = db.string() + ".kenarda";
    fs::rename(db, kenar);
    test::dosya_yaz(db, "gAAAAABn8w3z_sifreli_belirtec");
    bool beklendi = false;
    // The lambda is the wait step that TovalinArayuz runs during construction. It puts the real
    // file back and only then saves the settings, so values read before it returns would be
    // missing.
    std::unique_ptr<TovalinArayuz> p = std::make_unique<TovalinArayuz>([&] {
        beklendi = true;
        // Kilit açıldı; değerler bekleme bitmeden okunsaydı eski kalırdı.
        fs::rename(kenar, db);
        ayar_kaydet("okul_adi", "ATATÜRK ANADOLU LİSESİ");
        ayar_kaydet("kurum_bilgisi", "ANKARA");
        ayar_kaydet("ilce_bilgisi", "ÇANKAYA");
        ayar_kaydet("egitim_yili_yil", "2031-2032");
        ayar_kaydet("egitim_yili_donem", "II. Dönem");
        ayar_kaydet("tema_tercihi", "Açık Tema");
    });
    // Proves that the constructor ran the wait step at all.
    ASSERT_TRUE(beklendi);
    // qobject_cast yields null when the member holds no AnaPanoEkrani, and the message ties that
    // case to a read of the encrypted file.
    auto* pano = qobject_cast<AnaPanoEkrani*>(p->ana_pano_ekrani.data());
    ASSERT_NE(pano, nullptr) << "tanımlamalar ekranı şifreli dosyayı okumaya çalıştı";
    EXPECT_EQ(pano->entry_okul->text(), "ATATÜRK ANADOLU LİSESİ");
    EXPECT_EQ(pano->entry_kurum->text(), "ANKARA");
    EXPECT_EQ(pano->entry_ilce->text(), "ÇANKAYA");
    EXPECT_EQ(pano->cb_yil->currentText(), "2031-2032");
    EXPECT_EQ(pano->cb_donem->currentText(), "II. Dönem");
    // Both the colour module and the applied theme must now be light, which comes from the
    // tema_tercihi value saved inside the wait step.
    EXPECT_EQ(renkler::gorunum(), kit::Gorunum::Acik);
    EXPECT_EQ(kit::uygulanan_gorunum(), kit::Gorunum::Acik);

    // Veritabanı baştan hazırken kurulan pencere aynı değerleri gösterir.
    auto q = std::make_unique<TovalinArayuz>();
    auto* pano2 = qobject_cast<AnaPanoEkrani*>(q->ana_pano_ekrani.data());
    ASSERT_NE(pano2, nullptr);
    EXPECT_EQ(pano2->entry_okul->text(), pano->entry_okul->text());
    EXPECT_EQ(pano2->entry_kurum->text(), pano->entry_kurum->text());
    EXPECT_EQ(pano2->entry_ilce->text(), pano->entry_ilce->text());
    // The year combo items are compared as whole lists, not only the current entry.
    QStringList yillar, yillar2;
    for (int i = 0; i < pano->cb_yil->count(); ++i) yillar << pano->cb_yil->itemText(i);
    for (int i = 0; i < pano2->cb_yil->count(); ++i) yillar2 << pano2->cb_yil->itemText(i);
    EXPECT_EQ(yillar, yillar2);
    EXPECT_EQ(pano2->cb_yil->currentText(), pano->cb_yil->currentText());
    EXPECT_EQ(pano2->cb_donem->currentText(), pano->cb_donem->currentText());

    // Beklemenin arızası kurucudan çıkar (pencere hiç gösterilmez).
    struct Ariza {};
    // The exception thrown by the wait step propagates out of the constructor, so no window object
    // exists afterwards.
    EXPECT_THROW(TovalinArayuz([] { throw Ariza{}; }), Ariza);
    testing::internal::GetCapturedStdout();
    // Restores the dark theme so later tests start from the same state this one did.
    kit::temayi_uygula(kit::Gorunum::Koyu);
}
