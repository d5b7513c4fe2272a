// Veritabanı dosyasının kimliği (bu programın mı), okulun verisi var mı,
// ortam arızalarının Türkçe iletileri ve şifreli bir kurulumun eksik anahtarı.
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

void calistir(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
    vt::Baglanti db;
    db.calistir(sql, d);
}

}  // namespace

namespace {

void eski_surum_semasi(vt::Baglanti& db) { EXPECT_TRUE(db.dene(test::ESKI_SURUM_SEMASI)); }

void hazirla_sessiz() {
    testing::internal::CaptureStdout();
    veritabanini_hazirla();
    testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(VeritabaniKimligi, BuProgramiTablolarindanVeSutunlarindanTanir) {
    struct Durum {
        const char* ad;
        std::function<void(vt::Baglanti&)> kur;
        SemaKimligi beklenen;
        const char* neden = "";   // yabancıysa
    };
    const Durum durumlar[] = {
        {"boş dosya", [](vt::Baglanti&) {}, SemaKimligi::Bos},
        {"hazırlanmış veritabanı", [](vt::Baglanti&) { hazirla_sessiz(); }, SemaKimligi::Program},
        {"eski sürümün dosyası (sonradan eklenen sütunlar yok)", eski_surum_semasi, SemaKimligi::Program},
        {"eski sürümün dosyası, sütunları eklenmiş",
         [](vt::Baglanti& db) {
             eski_surum_semasi(db);
             hazirla_sessiz();
         },
         SemaKimligi::Program},
        {"ilk hazırlık yarıda kalmış",
         [](vt::Baglanti& db) {
             db.calistir("CREATE TABLE siniflar (id INTEGER PRIMARY KEY AUTOINCREMENT, sinif_adi TEXT UNIQUE NOT NULL)");
         },
         SemaKimligi::Yarim},
        {"ilk hazırlık ogrenciler'den sonra yarıda kalmış",
         [](vt::Baglanti& db) {
             eski_surum_semasi(db);
             for (const char* t : {"salonlar", "salon_siralar", "ogretmenler", "ogretmen_program", "dersler",
                                   "sinif_dersleri", "dagitim_ayarlari", "sinav_programlari", "sinav_programi_detay"})
                 db.calistir(std::string("DROP TABLE ") + t);
         },
         SemaKimligi::Yarim},
        {"başka programın tabloları", [](vt::Baglanti& db) { db.calistir("CREATE TABLE fotograflar (ad TEXT)"); },
         SemaKimligi::Yabanci, "tanınmayan tablo: fotograflar"},
        {"aynı adlı, başka sütunlu tablo",
         [](vt::Baglanti& db) { db.calistir("CREATE TABLE siniflar (no INTEGER, ad TEXT)"); }, SemaKimligi::Yabanci,
         "tanınmayan sütun: siniflar.no"},
        {"siniflar yok, öteki tablolar bizim",
         [](vt::Baglanti& db) {
             db.calistir("CREATE TABLE salonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, salon_adi TEXT UNIQUE NOT NULL, "
                         "satir_sayisi INTEGER NOT NULL, sutun_sayisi INTEGER NOT NULL)");
         },
         SemaKimligi::Yabanci, "siniflar tablosu yok"},
        {"kuruluş sütunu eksik tablo",
         [](vt::Baglanti& db) {
             db.calistir("CREATE TABLE siniflar (id INTEGER PRIMARY KEY, sinif_adi TEXT)");
             db.calistir("CREATE TABLE ogrenciler (okul_no TEXT)");
         },
         SemaKimligi::Yabanci, "eksik sütun: ogrenciler.id"},
        // Bir test kullanıcısının bulduğu iki dosya: kimlik tabloları ya da
        // sütunları bizimkilere benziyor, ama bu programda olmayan bir tablo
        // ve sütunlar var.
        {"siniflar(sinif_adi, butce) ve muhasebe", [](vt::Baglanti& db) { EXPECT_TRUE(db.dene(test::YABANCI_BUTCELI)); },
         SemaKimligi::Yabanci, "tanınmayan sütun: siniflar.butce"},
        {"siniflar, ogrenciler, salonlar başka sütunlarla ve muhasebe",
         [](vt::Baglanti& db) { EXPECT_TRUE(db.dene(test::YABANCI_BENZER)); }, SemaKimligi::Yabanci,
         "tanınmayan sütun: siniflar.ogretmen"},
        {"bütün tablolarımız, artı bir tablo",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             db.calistir("CREATE TABLE notlarim (x)");
         },
         SemaKimligi::Yabanci, "tanınmayan tablo: notlarim"},
        {"tablolarımızdan birinde fazladan sütun",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             db.calistir("ALTER TABLE dersler ADD COLUMN kredi INTEGER");
         },
         SemaKimligi::Yabanci, "tanınmayan sütun: dersler.kredi"},
        {"bütün tablolarımız, artı bir görünüm",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             db.calistir("CREATE VIEW rapor AS SELECT sinif_adi FROM siniflar");
         },
         SemaKimligi::Yabanci, "görünüm: rapor"},
        {"bütün tablolarımız, artı bir tetikleyici",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             db.calistir("CREATE TRIGGER sinif_izi AFTER INSERT ON siniflar BEGIN DELETE FROM ogrenciler; END");
         },
         SemaKimligi::Yabanci, "tetikleyici: sinif_izi"},
        {"adlar büyük harfle (SQLite adları harf büyüklüğüne bakmaz)",
         [](vt::Baglanti& db) {
             db.calistir("CREATE TABLE SINIFLAR (ID INTEGER PRIMARY KEY AUTOINCREMENT, SINIF_ADI TEXT UNIQUE NOT NULL)");
         },
         SemaKimligi::Yarim},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        kayit_merkezi_yukle();
        vt::Baglanti db;
        d.kur(db);
        std::string neden;
        EXPECT_EQ(sema_kimligi(db, &neden), d.beklenen);
        EXPECT_EQ(neden, d.neden);
    }
}

TEST(VeritabaniKimligi, OkulunVerisiAyarlarVeSablonSalonDisindakiKayitlardir) {
    struct Durum {
        const char* ad;
        const char* sql;   // boşsa hazırlanmış veritabanı olduğu gibi
        bool veri;
    };
    const Durum durumlar[] = {
        {"yeni okul (şablon salon ve sıraları)", "", false},
        {"ayarlar", "INSERT INTO dagitim_ayarlari VALUES ('okul_adi', 'ATATÜRK LİSESİ')", false},
        {"şablon salon başka yazılışla", "UPDATE salonlar SET salon_adi = 'SALON 1'", false},
        {"sınıf", "INSERT INTO siniflar (sinif_adi) VALUES ('9-A')", true},
        {"öğrenci", "INSERT INTO ogrenciler (okul_no, adi_soyadi) VALUES ('1', 'ALİ')", true},
        {"öğretmen", "INSERT INTO ogretmenler (adi_soyadi) VALUES ('AYŞE')", true},
        {"öğretmen ders satırı", "INSERT INTO ogretmen_program (ogretmen_id, gun) VALUES (1, 'SALI')", true},
        {"ders", "INSERT INTO dersler (ders_adi) VALUES ('FİZİK')", true},
        {"müfredat", "INSERT INTO sinif_dersleri (sinif_id, ders_id) VALUES (1, 1)", true},
        {"şablon dışı salon", "INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES ('9-A', 7, 3)", true},
        {"sınav takvimi", "INSERT INTO sinav_programlari (program_adi) VALUES ('1. DÖNEM')", true},
        {"takvim satırı", "INSERT INTO sinav_programi_detay (program_id, tarih) VALUES (1, '01.01.2026')", true},
        {"sınav kağıdı şablonu", "INSERT INTO kisisel_sinav_sablonlari (dagitim_adi) VALUES ('a')", true},
        {"dağıtım kaydı", "INSERT INTO gecmis_dagitimlar (kayit_adi) VALUES ('a')", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        test::veritabani_kur();
        if (*d.sql) calistir(d.sql);
        vt::Baglanti db;
        EXPECT_EQ(okul_verisi_var(db), d.veri);
    }
    // Eksik tablolar boş sayılır; başka programın tablosu veri değildir.
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    calistir("CREATE TABLE siniflar (sinif_adi TEXT)");
    calistir("CREATE TABLE fotograflar (ad TEXT)");
    calistir("INSERT INTO fotograflar VALUES ('tatil.jpg')");
    vt::Baglanti db;
    EXPECT_FALSE(okul_verisi_var(db));
}

TEST(VeritabaniArizasi, OrtamArizalariTurkceGercekNedeniSoyler) {
    test::GeciciEv ev;
    test::veritabani_kur();
    auto hata = [](const std::function<void()>& is) -> std::string {
        try {
            is();
        } catch (const vt::VeritabaniHatasi& e) {
            return e.what();
        }
        return "<hata yok>";
    };
    // Başka bir program yazıyor (okumayı da engelleyen kilit).
    {
        vt::Baglanti baskasi(DB_NAME());
        baskasi.calistir("BEGIN EXCLUSIVE");
        const std::string m = hata([] { (void)ayar_getir("okul_adi"); });
        EXPECT_EQ(m, std::string(ariza::KULLANIMDA_NEDENI) +
                         " işlem yapılamadı.\nVeritabanını açık tutan programı kapatıp yeniden deneyin.");
        baskasi.geri_al();
    }
    // Dolu veritabanı (SQLite'ın "database or disk is full" hatası).
    {
        vt::Baglanti db;
        db.calistir("PRAGMA max_page_count = " + std::to_string(db.tam_sayi("PRAGMA page_count")));
        const std::string m = hata([&] {
            db.calistir("CREATE TABLE buyuk (x)");
            db.calistir("INSERT INTO buyuk VALUES (zeroblob(100000))");
        });
        EXPECT_EQ(m, "Veritabanına yazılamadı: diskte yeterli boş yer yok.\nDiskte yer açıp yeniden deneyin.");
    }
    // Veritabanı olmayan dosya.
    {
        test::GeciciEv baska;
        kayit_merkezi_yukle();
        test::dosya_yaz(DB_NAME(), std::string(4096, 'x'));
        const std::string m = hata([] { (void)ayar_getir("okul_adi"); });
        EXPECT_EQ(m, "Veritabanı dosyası okunamadı: dosya bir SQLite veritabanı değil ya da bozuk.");
    }
    // Program içi hatalar (kural ihlali) SQLite'ın iletisini korur ve ortam arızası sayılmaz.
    calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    try {
        calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
        FAIL() << "kural ihlali bekleniyordu";
    } catch (const vt::VeritabaniHatasi& e) {
        EXPECT_NE(std::string(e.what()).find("UNIQUE"), std::string::npos) << e.what();
        EXPECT_EQ(ariza::depolama_arizasi(e), ariza::Tur::Yok);
        EXPECT_EQ(ariza::ice_aktarma_veritabani_metni(e), "");
    }
    const vt::VeritabaniHatasi dolu("x", SQLITE_FULL);
    EXPECT_EQ(ariza::depolama_arizasi(dolu), ariza::Tur::DiskDolu);
    EXPECT_EQ(ariza::ice_aktarma_veritabani_metni(dolu),
              "Okunan bilgiler veritabanına kaydedilemedi:\nx\n\nSeçilen dosyada bir sorun yok; veritabanında hiçbir "
              "değişiklik yapılmadı.");
}

TEST(KurulumAyarlari, SifreliVeritabanininEksikAnahtariTaninirHicbirSeyYazilmaz) {
    // Kurulum ayarları silinmiş ya da anahtarı boşaltılmış: veritabanı
    // şifreliyse anahtar eksiktir (açılış bunu söyler, yeni anahtar yazmaz);
    // düzse eksik değildir ve hazırlık yeni bir anahtar yazar.
    struct Durum {
        const char* ad;
        std::string veritabani;   // DB_NAME'in içeriği ("-" : dosya yok)
        std::string ayarlar;      // kurulum.ini ("-" : dosya yok)
        bool eksik;
    };
    const std::string belirtec = "gAAAAABpQ2x0" + std::string(120, 'A');
    const Durum durumlar[] = {
        {"şifreli veritabanı, ayar dosyası yok", belirtec, "-", true},
        {"şifreli veritabanı, anahtar boş", belirtec, "[guvenlik]\nveritabani_anahtari=\n", true},
        {"şifreli veritabanı, anahtar yalnız boşluk", belirtec, "[guvenlik]\nveritabani_anahtari=\"   \"\n", true},
        {"düz veritabanı, ayar dosyası yok", "SQLite format 3" + std::string(1, '\0'), "-", false},
        {"boş veritabanı dosyası, ayar dosyası yok", "", "-", false},
        {"veritabanı yok, ayar dosyası yok", "-", "-", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        kayit_merkezi_yukle();
        if (d.veritabani != "-") test::dosya_yaz(DB_NAME(), d.veritabani);
        const fs::path ini = kurulum::dosya_yolu();
        if (d.ayarlar != "-") {
            fs::create_directories(ini.parent_path());
            test::dosya_yaz(ini, d.ayarlar);
        }
        EXPECT_EQ(kurulum::anahtar_eksik(), d.eksik);
        EXPECT_EQ(fs::exists(ini), d.ayarlar != "-") << "denetim ayar dosyası kurdu";
        if (d.ayarlar != "-") EXPECT_EQ(test::dosya_oku(ini), d.ayarlar);
        if (d.veritabani != "-") EXPECT_EQ(test::dosya_oku(DB_NAME()), d.veritabani);
        if (!d.eksik) {
            kurulum::hazirla();
            EXPECT_EQ(kurulum::veritabani_anahtari().size(), 44u);
        }
    }
}
