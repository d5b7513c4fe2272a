// Veritabanı dosyasının kimliği (bu programın mı), okulun verisi var mı,
// ortam arızalarının Türkçe iletileri ve şifreli bir kurulumun eksik anahtarı.
#include "hazir_veritabani.h"
#include "servisler/guvenlik/alt_surec.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "yarim_kalan_yazma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <string_view>
#include <tuple>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Opens a connection for this one statement and lets it go at the end of the call, so later
// connections see the change.
void calistir(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
    vt::Baglanti db;
    db.calistir(sql, d);
}

}  // namespace

namespace {

// dene reports success as a bool, and EXPECT_TRUE records a failure without stopping the running
// case.
void eski_surum_semasi(vt::Baglanti& db) { EXPECT_TRUE(db.dene(test::ESKI_SURUM_SEMASI)); }

// Captures stdout during preparation and discards the captured text, keeping
// veritabanini_hazirla's printing out of the test output.
void hazirla_sessiz() {
    testing::internal::CaptureStdout();
    veritabanini_hazirla();
    testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(VeritabaniKimligi, BuProgramiTablolarindanVeSutunlarindanTanir) {
    // Each case is a setup applied to a fresh database, the identity sema_kimligi must report and
    // the exact reason text; neden stays empty for every outcome that is not Yabanci.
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
             // Preparing over the old schema adds the later columns, and the result must still be
             // recognised as ours.
             eski_surum_semasi(db);
             hazirla_sessiz();
         },
         SemaKimligi::Program},
        {"ilk hazırlık yarıda kalmış",
         [](vt::Baglanti& db) {
             // Only the first table exists, so the schema is classed as half-built rather than
             // foreign.
             db.calistir("CREATE TABLE siniflar (id INTEGER PRIMARY KEY AUTOINCREMENT, sinif_adi TEXT UNIQUE NOT NULL)");
         },
         SemaKimligi::Yarim},
        {"ilk hazırlık ogrenciler'den sonra yarıda kalmış",
         [](vt::Baglanti& db) {
             // Dropping every table created after ogrenciler leaves siniflar and ogrenciler, as an
             // interrupted first preparation would.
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
             // One of our tables without siniflar is judged foreign, and the reason names the
             // missing siniflar table.
             db.calistir("CREATE TABLE salonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, salon_adi TEXT UNIQUE NOT NULL, "
                         "satir_sayisi INTEGER NOT NULL, sutun_sayisi INTEGER NOT NULL)");
         },
         SemaKimligi::Yabanci, "siniflar tablosu yok"},
        {"kuruluş sütunu eksik tablo",
         [](vt::Baglanti& db) {
             // ogrenciler lacks its id column, which is reported as foreign with the missing
             // column named, not as half-built.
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
             // Even a complete prepared schema becomes foreign once a single unknown table is
             // added.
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
             // Views are rejected by kind and name, even when they only read our own tables.
             db.calistir("CREATE VIEW rapor AS SELECT sinif_adi FROM siniflar");
         },
         SemaKimligi::Yabanci, "görünüm: rapor"},
        {"bütün tablolarımız, artı bir tetikleyici",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             // A trigger on our own tables is also rejected, with its name in the reason.
             db.calistir("CREATE TRIGGER sinif_izi AFTER INSERT ON siniflar BEGIN DELETE FROM ogrenciler; END");
         },
         SemaKimligi::Yabanci, "tetikleyici: sinif_izi"},
        // Hesaplanan sütunlar PRAGMA table_info'da görünmez; yine de yargılanır.
        {"ogrenciler'de hesaplanan sütun (VIRTUAL)",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             db.calistir("ALTER TABLE ogrenciler ADD COLUMN buyuk_ad TEXT GENERATED ALWAYS AS (upper(adi_soyadi)) VIRTUAL");
         },
         SemaKimligi::Yabanci, "hesaplanan sütun: ogrenciler.buyuk_ad"},
        {"ogrenciler'de hesaplanan sütun (STORED)",
         [](vt::Baglanti& db) {
             db.calistir("CREATE TABLE siniflar (id INTEGER PRIMARY KEY AUTOINCREMENT, sinif_adi TEXT UNIQUE NOT NULL)");
             db.calistir("CREATE TABLE ogrenciler (id INTEGER PRIMARY KEY AUTOINCREMENT, okul_no TEXT UNIQUE NOT NULL, "
                         "adi_soyadi TEXT NOT NULL, cinsiyet TEXT, sinif_id INTEGER, ozel_durum TEXT DEFAULT 'Normal', "
                         "sinav_dersi TEXT DEFAULT 'Sınıf Sınavı', yas INTEGER GENERATED ALWAYS AS (length(okul_no)) "
                         "STORED)");
         },
         SemaKimligi::Yabanci, "hesaplanan sütun: ogrenciler.yas"},
        {"sütunumuzun adını taşıyan hesaplanan sütun",
         [](vt::Baglanti& db) {
             // A generated column is rejected even when its name matches one of our columns.
             db.calistir("CREATE TABLE siniflar (id INTEGER PRIMARY KEY, sinif_adi TEXT GENERATED ALWAYS AS ('9-A'))");
         },
         SemaKimligi::Yabanci, "hesaplanan sütun: siniflar.sinif_adi"},
        {"bütün tablolarımız, artı bir sanal tablo",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             // An fts5 virtual table is reported as a virtual table rather than an unknown table.
             db.calistir("CREATE VIRTUAL TABLE muhasebe USING fts5(aciklama)");
         },
         SemaKimligi::Yabanci, "sanal tablo: muhasebe"},
        // Başka bir programın, bu SQLite'ta bulunmayan bir eklentiyle kurduğu
        // sanal tablo: sütunları okunamaz, adı bizim tablomuzun adı.
        {"bilinmeyen eklentinin siniflar adlı sanal tablosu",
         [](vt::Baglanti& db) {
             // writable_schema allows a row to be inserted straight into sqlite_master, because
             // CREATE cannot build a virtual table whose module is unavailable.
             db.calistir("PRAGMA writable_schema=ON");
             db.calistir("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('table', 'siniflar', "
                         "'siniflar', 0, 'CREATE VIRTUAL TABLE siniflar USING uzamsal_dizin(id, sinif_adi)')");
             db.calistir("PRAGMA writable_schema=OFF");
             const long long surum = db.tam_sayi("PRAGMA schema_version");
             // Raising schema_version makes connections reparse the schema, so the inserted row is
             // seen.
             db.calistir("PRAGMA schema_version=" + std::to_string(surum + 1));
         },
         SemaKimligi::Yabanci, "sanal tablo: siniflar"},
        // Eski sürümlerin dosyalarındaki gibi düz bir dizin bizimdir (eski
        // sürümün dosyası yukarıda); başka kurallar getiren dizin değildir.
        {"ogrenciler'de ifadeye kurulmuş dizin",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             // An index on an expression rather than on plain columns is rejected by name.
             db.calistir("CREATE INDEX buyuk_ad ON ogrenciler (upper(adi_soyadi))");
         },
         SemaKimligi::Yabanci, "tanınmayan dizin: buyuk_ad"},
        {"koşullu dizin",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             // A partial index with a WHERE clause is rejected even though its column is ours.
             db.calistir("CREATE INDEX kizlar ON ogrenciler (adi_soyadi) WHERE cinsiyet = 'Kız'");
         },
         SemaKimligi::Yabanci, "tanınmayan dizin: kizlar"},
        {"teklik dizini (aynı sınıfta ikinci öğrenciyi reddeder)",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             // A unique index adds a constraint our schema lacks, so it is rejected.
             db.calistir("CREATE UNIQUE INDEX sinif_basina_bir ON ogrenciler (sinif_id)");
         },
         SemaKimligi::Yabanci, "tanınmayan dizin: sinif_basina_bir"},
        {"başka programın sıralamasıyla dizin",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             // The comparator is plain byte order over the two given lengths; it only has to exist
             // so the index can be created.
             auto karsilastir = [](void*, int n1, const void* a, int n2, const void* b) {
                 return std::string_view(static_cast<const char*>(a), n1).compare(
                     std::string_view(static_cast<const char*>(b), n2));
             };
             // The collation is registered on this connection only, which is the one later passed
             // to sema_kimligi.
             ASSERT_EQ(sqlite3_create_collation(db.ham(), "TURKCE", SQLITE_UTF8, nullptr, karsilastir), SQLITE_OK);
             db.calistir("CREATE INDEX ad_sirasi ON ogrenciler (adi_soyadi COLLATE TURKCE)");
         },
         SemaKimligi::Yabanci, "tanınmayan dizin: ad_sirasi"},
        {"tablolarımızın sütunlarına düz dizinler",
         [](vt::Baglanti& db) {
             hazirla_sessiz();
             // Plain column indexes, even with NOCASE collation or DESC order, are accepted as
             // ours.
             db.calistir("CREATE INDEX ogrenci_adi ON ogrenciler (adi_soyadi COLLATE NOCASE, okul_no DESC)");
             db.calistir("CREATE INDEX ders_adi ON dersler (ders_adi)");
         },
         SemaKimligi::Program},
        {"adlar büyük harfle (SQLite adları harf büyüklüğüne bakmaz)",
         [](vt::Baglanti& db) {
             // SQLite names ignore case, so the upper-case table and columns match our first table
             // and the schema is half-built, not foreign.
             db.calistir("CREATE TABLE SINIFLAR (ID INTEGER PRIMARY KEY AUTOINCREMENT, SINIF_ADI TEXT UNIQUE NOT NULL)");
         },
         SemaKimligi::Yarim},
    };
    // Each case gets its own temporary home and its own loaded kayit_merkezi, so cases cannot see
    // each other's tables.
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

// Denetim, başka bir yazarın yarıda bıraktığı dosyayı SQLite'ın gördüğü
// hâliyle (WAL uygulanmış, sıcak günlükteki işlem geri alınmış) yargılar ve
// hiçbir dosyaya yazmaz: ana dosya, -wal, -shm, -journal ve klasördeki her
// şey bayt bayt aynı kalır, yeni dosya oluşmaz. Bizim dosyamızın yarım işlemi
// ancak ardından gelen olağan açılışta (kurulum) geri alınır.
TEST(VeritabaniKimligi, YarimKalanYazmalarDenetimdeGorulurDosyalaraYazilmaz) {
    // Creates a table outside our schema and puts one row in it.
    const char* const MUHASEBE = "CREATE TABLE muhasebe (fis_no INTEGER, tutar REAL); INSERT INTO muhasebe VALUES (1, 250.0)";
    struct Durum {
        const char* ad;
        std::function<void()> kur;   // hazırlanmış veritabanından başlar
        SemaKimligi beklenen;
        const char* neden;
        bool veri;                   // okul_verisi_var
        std::function<void()> sonra = {};   // olağan açılıştan (kurulumdan) sonra
    };
    const Durum durumlar[] = {
        {"yabancı tablo yalnız -wal'da, -shm duruyor (çöken yazar)",
         [&] { test::wal_ile_birak(DB_NAME(), MUHASEBE, true); }, SemaKimligi::Yabanci, "tanınmayan tablo: muhasebe",
         false},
        {"yabancı tablo yalnız -wal'da, -shm yok (kopyalanmış dosyalar)",
         [&] { test::wal_ile_birak(DB_NAME(), MUHASEBE, false); }, SemaKimligi::Yabanci, "tanınmayan tablo: muhasebe",
         false},
        {"WAL kipinde kapanmış yabancı dosya (-wal ve -shm yok)",
         [&] {
             // In WAL mode the last connection to close checkpoints and removes -wal and -shm,
             // leaving a foreign file with no side files.
             vt::Baglanti db;
             ASSERT_EQ(db.tek_deger("PRAGMA journal_mode=WAL")->metin(), "wal");
             ASSERT_TRUE(db.dene(MUHASEBE));
         },
         SemaKimligi::Yabanci, "tanınmayan tablo: muhasebe", false},
        {"bizim dosya, ilk sınıf yalnız -wal'da",
         [] { test::wal_ile_birak(DB_NAME(), "INSERT INTO siniflar (sinif_adi) VALUES ('9-A')", false); },
         SemaKimligi::Program, "", true,
         [] { EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM siniflar WHERE sinif_adi = '9-A'"), 1); }},
        {"bizim dosya, sıcak günlükte yarım kalan yabancı tablo ve sınıf",
         [&] {
             // The hot journal undoes both the foreign table and the class, so the check sees our
             // file with no data.
             test::sicak_gunluk_birak(DB_NAME(), (std::string(MUHASEBE) + "; INSERT INTO siniflar (sinif_adi) VALUES "
                                                                           "('9-A')").c_str());
         },
         SemaKimligi::Program, "", false,
         [] {
             // Normal opening rolls the journal back and removes it, leaving neither the table nor
             // the class.
             EXPECT_FALSE(fs::exists(DB_NAME() + "-journal"));
             EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM sqlite_master WHERE name = 'muhasebe'"), 0);
             EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM siniflar"), 0);
         }},
        {"yabancı dosya, sıcak günlükte yarım kalan silme",
         [&] {
             // The table is in the main file and its drop is left half-done; the check sees the
             // state before the drop, so the file stays foreign.
             calistir("CREATE TABLE muhasebe (fis_no INTEGER, tutar REAL)");
             test::sicak_gunluk_birak(DB_NAME(), "DROP TABLE muhasebe");
         },
         SemaKimligi::Yabanci, "tanınmayan tablo: muhasebe", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        // Every case starts from a prepared database before kur leaves its partial writes.
        test::veritabani_kur();
        d.kur();
        // An ASSERT inside kur only leaves the lambda, so the fatal failure is checked here and
        // the test stops before judging a half-prepared folder.
        if (::testing::Test::HasFatalFailure()) return;
        // Snapshot of every file's name and contents in the folder, compared after the check.
        const auto once = test::klasor_dokumu(ANA_KLASOR());
        {
            vt::Baglanti db(DB_NAME(), vt::Baglanti::Kip::SaltOkunur);
            // Açılış denetimi gibi: önce bütünlük, sonra kimlik.
            EXPECT_EQ(db.tek_deger("PRAGMA quick_check")->metin(), "ok");
            std::string neden;
            EXPECT_EQ(sema_kimligi(db, &neden), d.beklenen);
            EXPECT_EQ(neden, d.neden);
            EXPECT_EQ(okul_verisi_var(db), d.veri);
        }
        const auto sonra = test::klasor_dokumu(ANA_KLASOR());
        std::string adlar_once, adlar_sonra;
        // Comparing the space-joined name lists catches any file the check created or removed; the
        // loop below then compares each file's contents.
        for (const auto& [ad, _] : once) adlar_once += ad + " ";
        for (const auto& [ad, _] : sonra) adlar_sonra += ad + " ";
        EXPECT_EQ(adlar_sonra, adlar_once);
        for (const auto& [ad, icerik] : once) {
            const auto it = sonra.find(ad);
            EXPECT_TRUE(it != sonra.end() && it->second == icerik) << ad << " değişti";
        }
        // A normal preparation runs only after the unchanged-files check, and that is where our
        // own half-done transactions are settled.
        if (d.sonra) {
            hazirla_sessiz();
            d.sonra();
        }
    }
}

// Salt okunur açılış dosyayı bir SQLite adresiyle açar: adresin özel
// karakterleri (?, #, %) ve Türkçe harfler taşıyan yoldaki dosya da aynı
// dosyadır; yanında hiçbir şey oluşmaz.
TEST(VeritabaniKimligi, SaltOkunurAcilisYoldakiOzelKarakterlerleAyniDosyayiOkur) {
    test::GeciciEv ev;
    // The directory and file names contain ?, #, % and Turkish letters, which carry meaning in a
    // SQLite URI.
    const fs::path klasor = ev.yol() / "Okul ?mode=rw#1 %41 Şükrü";
    fs::create_directories(klasor);
    const std::string yol = (klasor / "veri?x=1#a%2F.sqlite3").string();
    test::betik_calistir(yol, "CREATE TABLE siniflar (id INTEGER PRIMARY KEY AUTOINCREMENT, sinif_adi TEXT)");
    const auto once = test::klasor_dokumu(klasor);
    {
        vt::Baglanti db(yol, vt::Baglanti::Kip::SaltOkunur);
        // Finding the single table created at this exact path (Yarim) shows the read-only open
        // reached this file and not a new empty one.
        EXPECT_EQ(sema_kimligi(db), SemaKimligi::Yarim);
    }
    // The folder is identical afterwards, so no side file was created beside the database.
    EXPECT_TRUE(test::klasor_dokumu(klasor) == once);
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
        // An empty sql string skips the statement, leaving the prepared database as it is.
        if (*d.sql) calistir(d.sql);
        vt::Baglanti db;
        EXPECT_EQ(okul_verisi_var(db), d.veri);
    }
    // Eksik tablolar boş sayılır; başka programın tablosu veri değildir.
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    // Without veritabani_kur only these two tables exist; the missing tables count as empty, and
    // the row in fotograflar is not school data.
    calistir("CREATE TABLE siniflar (sinif_adi TEXT)");
    calistir("CREATE TABLE fotograflar (ad TEXT)");
    calistir("INSERT INTO fotograflar VALUES ('tatil.jpg')");
    vt::Baglanti db;
    EXPECT_FALSE(okul_verisi_var(db));
}

TEST(VeritabaniArizasi, OrtamArizalariTurkceGercekNedeniSoyler) {
    test::GeciciEv ev;
    test::veritabani_kur();
    // Returns the text of a thrown VeritabaniHatasi, or <hata yok> when nothing throws, so a
    // missing error shows as a mismatched message.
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
        // BEGIN EXCLUSIVE blocks readers as well, so even ayar_getir fails.
        baskasi.calistir("BEGIN EXCLUSIVE");
        const std::string m = hata([] { (void)ayar_getir("okul_adi"); });
        EXPECT_EQ(m, std::string(ariza::KULLANIMDA_NEDENI) +
                         " işlem yapılamadı.\nVeritabanını açık tutan programı kapatıp yeniden deneyin.");
        baskasi.geri_al();
    }
    // Dolu veritabanı (SQLite'ın "database or disk is full" hatası).
    {
        vt::Baglanti db;
        // Capping max_page_count at the current page count makes any growth fail with SQLite's
        // full error.
        db.calistir("PRAGMA max_page_count = " + std::to_string(db.tam_sayi("PRAGMA page_count")));
        const std::string m = hata([&] {
            db.calistir("CREATE TABLE buyuk (x)");
            // A 100000-byte zeroblob needs new pages, which the cap refuses.
            db.calistir("INSERT INTO buyuk VALUES (zeroblob(100000))");
        });
        EXPECT_EQ(m, "Veritabanına yazılamadı: diskte yeterli boş yer yok.\nDiskte yer açıp yeniden deneyin.");
    }
    // Veritabanı olmayan dosya.
    {
        test::GeciciEv baska;
        kayit_merkezi_yukle();
        // A 4096-byte file of x characters sits where the database should be, and SQLite refuses
        // it as not a database.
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
        // A constraint violation keeps SQLite's own text, is not classed as a storage fault and
        // yields no import text.
        EXPECT_NE(std::string(e.what()).find("UNIQUE"), std::string::npos) << e.what();
        EXPECT_EQ(ariza::depolama_arizasi(e), ariza::Tur::Yok);
        EXPECT_EQ(ariza::ice_aktarma_veritabani_metni(e), "");
    }
    // A hand-built error with SQLITE_FULL is classed as disk full from its code alone, since the
    // message x carries no hint.
    const vt::VeritabaniHatasi dolu("x", SQLITE_FULL);
    EXPECT_EQ(ariza::depolama_arizasi(dolu), ariza::Tur::DiskDolu);
    // The import text wraps the original message x between a lead sentence and an assurance that
    // nothing was changed.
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
    // Content of belirtec's form makes the database count as encrypted, unlike the SQLite header
    // or the empty content below.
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
        // A value of "-" means the file is not written at all.
        if (d.veritabani != "-") test::dosya_yaz(DB_NAME(), d.veritabani);
        const fs::path ini = kurulum::dosya_yolu();
        if (d.ayarlar != "-") {
            fs::create_directories(ini.parent_path());
            test::dosya_yaz(ini, d.ayarlar);
        }
        EXPECT_EQ(kurulum::anahtar_eksik(), d.eksik);
        // The check must not create the ini file, and it must leave both files exactly as they
        // were written.
        EXPECT_EQ(fs::exists(ini), d.ayarlar != "-") << "denetim ayar dosyası kurdu";
        if (d.ayarlar != "-") EXPECT_EQ(test::dosya_oku(ini), d.ayarlar);
        if (d.veritabani != "-") EXPECT_EQ(test::dosya_oku(DB_NAME()), d.veritabani);
        // Preparation runs only when the key is not missing, and it must then produce a key of 44
        // characters.
        if (!d.eksik) {
            kurulum::hazirla();
            EXPECT_EQ(kurulum::veritabani_anahtari().size(), 44u);
        }
    }
}

TEST(VeritabaniKimligi, DenetimYanDosyalariBellegeOkumazYalnizDosyaKipiOnlaraBakmaz) {
    // Açılış denetimi (salt okunur kip) dosyayı SQLite'ın gördüğü gibi
    // yargılar ama yan dosyaları belleğe okumaz: 2 GiB'a seyrek sıfırla
    // uzatılmış -wal ya da sıcak günlük yanında da bellek büyümez, sonuç
    // aynıdır, dosyalara yazılmaz. Yalnız dosya kipi (yedeklerin denetimi)
    // yan dosyaları hiç uygulamaz.
    struct Durum {
        const char* ad;
        const char* ek;
        std::function<void()> birak;   // sınıfı olan hazırlanmış veritabanından başlar
        long long sinif;               // salt okunur kipte (SQLite'ın gördüğü)
    };
    const Durum durumlar[] = {
        {"baştan sona sıfır -wal, -shm yok", "-wal", [] { test::dosya_yaz(DB_NAME() + "-wal", ""); }, 1},
        {"ikinci sınıfı taşıyan -wal, sonu sıfır", "-wal",
         [] { test::wal_ile_birak(DB_NAME(), "INSERT INTO siniflar (sinif_adi) VALUES ('9-B')", false); }, 2},
        {"ikinci sınıfı yarıda bırakan sıcak günlük, sonu sıfır", "-journal",
         [] { test::sicak_gunluk_birak(DB_NAME(), "INSERT INTO siniflar (sinif_adi) VALUES ('9-B')"); }, 1},
    };
    // 2 << 30 = 2147483648 bytes, the size the side file is extended to.
    constexpr std::uintmax_t IKI_GIB = std::uintmax_t{2} << 30;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        test::veritabani_kur();
        calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
        d.birak();
        if (::testing::Test::HasFatalFailure()) return;
        const std::string yan = DB_NAME() + d.ek;
        fs::resize_file(yan, IKI_GIB);
        const std::string vt_once = test::dosya_oku(DB_NAME());
        // A child process isolates ru_maxrss to this check. The return code names the failing
        // step: 2 and 3 a wrong identity, 4 and 5 a wrong count, 1 memory growth.
        const int kod = test::alt_surecte({}, [&] {
            struct rusage once {}, sonra {};
            ::getrusage(RUSAGE_SELF, &once);
            long long salt = -1, yalniz = -1;
            {
                vt::Baglanti db(DB_NAME(), vt::Baglanti::Kip::SaltOkunur);
                if (db.tek_deger("PRAGMA quick_check")->metin() != "ok" || sema_kimligi(db) != SemaKimligi::Program)
                    return 2;
                salt = db.tam_sayi("SELECT COUNT(*) FROM siniflar");
            }
            {
                vt::Baglanti db(DB_NAME(), vt::Baglanti::Kip::YalnizDosya);
                if (sema_kimligi(db) != SemaKimligi::Program) return 3;
                yalniz = db.tam_sayi("SELECT COUNT(*) FROM siniflar");
            }
            ::getrusage(RUSAGE_SELF, &sonra);
            // salt is 1 when the -wal is empty or the journal is rolled back, and 2 when the -wal
            // carries 9-B.
            if (salt != d.sinif) return 4;
            // Yalnız dosya: WAL'daki sınıf yok; günlüğün yarım işlemi dosyada duruyor.
            if (yalniz != (std::string(d.ek) == "-journal" ? 2 : 1)) return 5;
            // Taking ru_maxrss as kilobytes, the growth divided by 1024 is in megabytes and must
            // stay below 64.
            return (sonra.ru_maxrss - once.ru_maxrss) / 1024 < 64 ? 0 : 1;
        });
        EXPECT_NE(kod, 1) << "bellek yan dosyanın boyuyla büyüdü";
        EXPECT_EQ(kod, 0);
        // The side file keeps its 2 GiB size, no -shm appears and the main file is byte-identical.
        EXPECT_EQ(fs::file_size(yan), IKI_GIB);
        EXPECT_FALSE(fs::exists(DB_NAME() + "-shm")) << "-shm oluştu";
        EXPECT_TRUE(test::dosya_oku(DB_NAME()) == vt_once) << "veritabanı dosyası değişti";
    }
}

namespace {

// Sıcak günlük: veritabanının şimdiki hali yarıda kalmış bir yazmanın
// ortası, günlük önceki halini (asil) 64 KB'lık `kayit` sayfa olarak
// tutuyor. İlk sayfalar asıl dosyanın kendisi, ötesi sıfır sayfalar
// (seyrek: diskte yalnız ilk sayfalar); sağlama toplamları geçerli.
void buyuk_sicak_gunluk_yaz(const std::string& yol, const std::string& asil, std::uint32_t kayit) {
    // SAYFA is both the page size in the header and the record stride: each record is a 4-byte
    // page number, one page and a 4-byte checksum, so record i starts at 512 + i * 65544.
    constexpr std::uint32_t SAYFA = 65536, ILK_TOPLAM = 0x1234;
    // Writes v big-endian into four bytes of s starting at i.
    auto yaz32 = [](std::string& s, size_t i, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) s[i + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xff);
    };
    // The header fills 512 bytes, matching the sector size written at offset 20, so the first
    // record starts at 512.
    std::string bas(512, '\0');
    const unsigned char sihir[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    // The first eight bytes are the fixed sihir bytes; the big-endian fields follow at offsets 8,
    // 12, 16, 20 and 24.
    std::memcpy(bas.data(), sihir, 8);
    yaz32(bas, 8, kayit);        // kayıt sayısı
    yaz32(bas, 12, ILK_TOPLAM);  // sağlama toplamının başlangıcı
    yaz32(bas, 16, kayit);       // işlemden önceki sayfa sayısı
    yaz32(bas, 20, 512);         // kesim boyu
    yaz32(bas, 24, SAYFA);       // sayfa boyu
    test::dosya_yaz(yol, bas);
    // Reopened for in-place writes, so seeking past the end leaves gaps; pages beyond asil are
    // never written, which keeps the file sparse.
    std::fstream f(yol, std::ios::in | std::ios::out | std::ios::binary);
    std::string kayit_basi(4, '\0'), toplam(4, '\0'), sayfa(SAYFA, '\0');
    for (std::uint32_t i = 0; i < kayit; ++i) {
        const std::uint64_t konum = 512 + std::uint64_t{i} * (4 + SAYFA + 4);
        // A page is dolu when it starts inside asil: with a 131072-byte asil, pages 0 and 1 are
        // dolu and page 2 is not.
        const bool dolu = std::uint64_t{i} * SAYFA < asil.size();
        std::uint32_t t = ILK_TOPLAM;
        if (dolu) {
            sayfa.assign(SAYFA, '\0');
            asil.copy(sayfa.data(), SAYFA, std::size_t{i} * SAYFA);
            // The checksum starts at ILK_TOPLAM and adds every 200th byte, counting down from
            // offset 65336 and stopping before 0. An all-zero page leaves t at ILK_TOPLAM.
            for (int j = static_cast<int>(SAYFA) - 200; j > 0; j -= 200) t += static_cast<unsigned char>(sayfa[j]);
        }
        // Page numbers are 1-based, so record i restores page i + 1.
        yaz32(kayit_basi, 0, i + 1);
        yaz32(toplam, 0, t);
        f.seekp(static_cast<std::streamoff>(konum));
        f.write(kayit_basi.data(), 4);
        if (dolu) f.write(sayfa.data(), SAYFA);
        // The seek skips the page area even when nothing was written to it, so the checksum always
        // lands at its fixed offset.
        f.seekp(static_cast<std::streamoff>(konum + 4 + SAYFA));
        f.write(toplam.data(), 4);
    }
}

}  // namespace

TEST(VeritabaniKimligi, GeriAlinmasiBuyukSicakGunlukSinirliBellekleGeriAlinir) {
    // Sıcak günlüğün geri alınması 3.500 sayfa x 64 KB = 229 MB yazıyor
    // (1,2 milyon öğrencilik bir aktarımın ortasında kesilmiş okul gibi).
    // Denetim onu SQLite gibi geri alır (asıl içerik: yalnız 9-A) ama
    // belleği sınırlı kalır (ötesi klasördeki adsız geçici dosyaya); diskte
    // hiçbir dosya değişmez, klasörde geçici dosya kalmaz. Geçici dosya
    // yazılamazsa (dosya boyu sınırı) Türkçe nedenle reddeder, yine hiçbir
    // şeye dokunmadan.
    test::GeciciEv ev;
    test::veritabani_kur();
    // asil is captured holding only 9-A. Then 9-B is committed, so the journal built from asil
    // makes the current file look mid-write.
    calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    const std::string asil = test::dosya_oku(DB_NAME());
    calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-B')");
    const std::string gunluk = DB_NAME() + "-journal";
    // 3500 records of 64 KB each, mostly sparse zero pages.
    buyuk_sicak_gunluk_yaz(gunluk, asil, 3500);
    const fs::path klasor = fs::path(DB_NAME()).parent_path();
    // Günlük bütünüyle okunmaz (testin kendi belleği de küçük kalır): boyu ve başı.
    auto durum = [&] {
        std::ifstream f(gunluk, std::ios::binary);
        std::string bas(512 + 4 + 65536, '\0');
        f.read(bas.data(), static_cast<std::streamsize>(bas.size()));
        std::vector<std::string> adlar;
        for (const auto& g : fs::directory_iterator(klasor)) adlar.push_back(g.path().filename().string());
        std::sort(adlar.begin(), adlar.end());
        return std::tuple(test::dosya_oku(DB_NAME()), fs::file_size(gunluk), bas, adlar);
    };
    const auto once = durum();
    const int kod = test::alt_surecte({}, [&] {
        struct rusage r {};
        ::getrusage(RUSAGE_SELF, &r);
        // The baseline peak is taken inside the child, so only the check's own growth is measured.
        const long bas = r.ru_maxrss;
        {
            vt::Baglanti db(DB_NAME(), vt::Baglanti::Kip::SaltOkunur);
            if (db.tek_deger("PRAGMA quick_check")->metin() != "ok" || sema_kimligi(db) != SemaKimligi::Program)
                return 251;
            const auto satirlar = db.sorgula("SELECT sinif_adi FROM siniflar ORDER BY sinif_adi");
            if (satirlar.size() != 1 || satirlar[0][0].metin() != "9-A") return 252;
        }
        ::getrusage(RUSAGE_SELF, &r);
        // Büyüme, 2 MB'lık birimlerle.
        return static_cast<int>(std::min<long>(250, (r.ru_maxrss - bas) / 2048));
    });
    EXPECT_NE(kod, 251) << "denetim dosyayı bozuk ya da yabancı gördü";
    EXPECT_NE(kod, 252) << "yarım işlem geri alınmadı";
    // kod * 2 converts back to megabytes, so growth must stay under 120 MB against roughly 229 MB
    // of rolled-back pages.
    EXPECT_LT(kod * 2, 120) << "bellek geri alınan sayfalarla büyüdü";
    EXPECT_TRUE(durum() == once) << "dosyalar değişti ya da geçici dosya kaldı";

    // Geçici dosya 16 MB'tan büyüyemez: yazılamaz.
    test::AltSurecSecenekleri secenek;
    // 16 << 20 = 16777216 bytes, the largest file the child may write.
    secenek.dosya_boyu_siniri = 16 << 20;
    const int red = test::alt_surecte(secenek, [&] {
        try {
            // The rollback needs the temporary file, so opening alone must already fail; returning
            // 1 means the open succeeded.
            vt::Baglanti db(DB_NAME(), vt::Baglanti::Kip::SaltOkunur);
            return 1;
        } catch (const vt::VeritabaniHatasi& e) {
            // 0 only when the message names both the temporary-file failure and the
            // untouched-files phrase; a message missing either gives 2.
            return std::string_view(e.what()).find("geçici dosya yazılamadı") != std::string_view::npos &&
                           std::string_view(e.what()).find("Dosyalara dokunulmadı") != std::string_view::npos
                       ? 0
                       : 2;
        }
    });
    EXPECT_NE(red, 1) << "geçici dosya yazılamadan denetim geçti";
    EXPECT_EQ(red, 0) << "Türkçe neden yok";
    // Even the refused check leaves every file unchanged and no temporary file behind.
    EXPECT_TRUE(durum() == once) << "dosyalar değişti ya da geçici dosya kaldı";
}
