/*
 * Checks the schema that veritabanini_hazirla builds and keeps. kayit_merkezi_yukle only makes the
 * folders. Preparation creates thirteen tables whose column info and stored CREATE text are
 * compared exactly, and seeds one 7×3 template salon. Running it again changes nothing. It adds
 * missing columns to older tables and keeps their rows, brings the template back only when
 * salonlar is empty, and refuses a file that is not SQLite without altering it. sutunlar and
 * veritabani_dokumu turn structure and contents into comparable values, and the last test checks
 * the settings file's permissions and key.
 */
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// PRAGMA table_info: (ad, tür, notnull, varsayılan, pk)
using Sutun = std::tuple<std::string, std::string, int, std::string, int>;

std::vector<Sutun> sutunlar(vt::Baglanti& db, const std::string& tablo) {
    std::vector<Sutun> s;
    for (auto& r : db.sorgula("PRAGMA table_info(" + vt::tanimlayici(tablo) + ")"))
        s.emplace_back(r[1].metin(), r[2].metin(), static_cast<int>(r[3].tam()), r[4].metin(),
                       static_cast<int>(r[5].tam()));
    return s;
}

// Builds a text snapshot of schema entries and every salon and seat row in a fixed order. Two
// snapshots are equal only if none of these changed. Salon fields are joined without separators.
std::string veritabani_dokumu() {
    vt::Baglanti db;
    std::string d;
    for (auto& r : db.sorgula("SELECT type, name, sql FROM sqlite_master ORDER BY name"))
        d += r[0].metin() + "|" + r[1].metin() + "|" + r[2].metin() + "\n";
    for (auto& r : db.sorgula("SELECT id, salon_adi, satir_sayisi, sutun_sayisi FROM salonlar ORDER BY id"))
        d += r[0].metin() + r[1].metin() + r[2].metin() + r[3].metin() + "\n";
    for (auto& r : db.sorgula("SELECT id, salon_id, satir, sutun, durum FROM salon_siralar ORDER BY id"))
        d += r[0].metin() + "," + r[1].metin() + "," + r[2].metin() + "," + r[3].metin() + "," + r[4].metin() + "\n";
    return d;
}

}  // namespace

TEST(Sema, IlkAcilistaKlasorlerTablolarVeSablonSalon) {
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    // The main folder lies under Documents of the temporary home.
    const fs::path ana = ev.yol() / "Documents" / "Zelvo Tovalin Sistemi";
    EXPECT_EQ(fs::path(ANA_KLASOR()), ana);
    EXPECT_TRUE(fs::is_directory(ana / "Arsiv"));
    EXPECT_TRUE(fs::is_directory(ana / "Arsiv_Sinav_Kagitlari"));
    // Loading only creates folders; the database file appears only after veritabanini_hazirla.
    EXPECT_FALSE(fs::exists(DB_NAME())) << "yukleme veritabanina dokunmamali";

    // Stdout is captured so the exact success message, with its newline, can be checked.
    testing::internal::CaptureStdout();
    veritabanini_hazirla();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Veri tabanı mimarisi başarıyla güncellendi ve hazırlandı!\n");
    ASSERT_TRUE(fs::exists(ana / "tovalin_veritabani.sqlite3"));

    vt::Baglanti db;
    std::vector<std::string> tablolar;
    // ORDER BY rowid gives creation order. The sqlite_ filter drops sqlite_sequence from this
    // list.
    for (auto& r : db.sorgula("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                              "ORDER BY rowid"))
        tablolar.push_back(r[0].metin());
    EXPECT_EQ(tablolar, (std::vector<std::string>{"siniflar", "ogrenciler", "salonlar", "salon_siralar",
                                                  "ogretmenler", "ogretmen_program", "dersler", "sinif_dersleri",
                                                  "dagitim_ayarlari", "sinav_programlari", "sinav_programi_detay",
                                                  "kisisel_sinav_sablonlari", "gecmis_dagitimlar"}));

    // notnull is 1 only for columns declared NOT NULL, so INTEGER PRIMARY KEY id columns show 0.
    // Defaults come back as SQL text: string defaults keep their quotes ('Normal'), numbers stay
    // bare (2). pk marks the primary key, including the text key of dagitim_ayarlari.
    const std::map<std::string, std::vector<Sutun>> beklenen = {
        {"siniflar", {{"id", "INTEGER", 0, "", 1}, {"sinif_adi", "TEXT", 1, "", 0}}},
        {"ogrenciler",
         {{"id", "INTEGER", 0, "", 1},
          {"okul_no", "TEXT", 1, "", 0},
          {"adi_soyadi", "TEXT", 1, "", 0},
          {"cinsiyet", "TEXT", 0, "", 0},
          {"sinif_id", "INTEGER", 0, "", 0},
          {"ozel_durum", "TEXT", 0, "'Normal'", 0},
          {"sinav_dersi", "TEXT", 0, "'Sınıf Sınavı'", 0}}},
        {"salonlar",
         {{"id", "INTEGER", 0, "", 1},
          {"salon_adi", "TEXT", 1, "", 0},
          {"satir_sayisi", "INTEGER", 1, "", 0},
          {"sutun_sayisi", "INTEGER", 1, "", 0}}},
        {"salon_siralar",
         {{"id", "INTEGER", 0, "", 1},
          {"salon_id", "INTEGER", 0, "", 0},
          {"satir", "INTEGER", 1, "", 0},
          {"sutun", "INTEGER", 1, "", 0},
          {"durum", "TEXT", 1, "", 0}}},
        {"ogretmenler",
         {{"id", "INTEGER", 0, "", 1}, {"adi_soyadi", "TEXT", 0, "", 0}, {"unvan", "TEXT", 0, "'Öğretmen'", 0}}},
        {"ogretmen_program",
         {{"id", "INTEGER", 0, "", 1},
          {"ogretmen_id", "INTEGER", 0, "", 0},
          {"gun", "TEXT", 0, "", 0},
          {"ders_saati", "INTEGER", 0, "", 0},
          {"sinif_adi", "TEXT", 0, "", 0}}},
        {"dersler",
         {{"id", "INTEGER", 0, "", 1},
          {"ders_adi", "TEXT", 1, "", 0},
          {"zorluk", "INTEGER", 0, "2", 0},
          {"ortak_sinav", "INTEGER", 0, "1", 0}}},
        {"sinif_dersleri",
         {{"sinif_id", "INTEGER", 0, "", 0}, {"ders_id", "INTEGER", 0, "", 0}, {"ortak_sinav", "INTEGER", 0, "1", 0}}},
        {"dagitim_ayarlari", {{"ayar_adi", "TEXT", 0, "", 1}, {"deger", "TEXT", 0, "", 0}}},
        {"sinav_programlari",
         {{"id", "INTEGER", 0, "", 1}, {"program_adi", "TEXT", 1, "", 0}, {"olusturma_tarihi", "TEXT", 0, "", 0}}},
        {"sinav_programi_detay",
         {{"id", "INTEGER", 0, "", 1},
          {"program_id", "INTEGER", 0, "", 0},
          {"tarih", "TEXT", 0, "", 0},
          {"saat", "TEXT", 0, "", 0},
          {"siniflar", "TEXT", 0, "", 0},
          {"ders_adi", "TEXT", 0, "", 0},
          {"zorluk", "INTEGER", 0, "", 0}}},
        {"kisisel_sinav_sablonlari",
         {{"id", "INTEGER", 0, "", 1},
          {"dagitim_adi", "TEXT", 0, "", 0},
          {"ders_adi", "TEXT", 0, "", 0},
          {"pdf_yolu", "TEXT", 0, "", 0},
          {"ogr_kutu", "TEXT", 0, "", 0},
          {"sinav_kutu", "TEXT", 0, "", 0}}},
        {"gecmis_dagitimlar",
         {{"id", "INTEGER", 0, "", 1},
          {"kayit_adi", "TEXT", 1, "", 0},
          {"tarih", "TEXT", 0, "", 0},
          {"dagitim_verisi", "TEXT", 0, "", 0}}},
    };
    // The map runs in alphabetical table order; the table name is streamed so a failure says which
    // table differs.
    for (const auto& [tablo, s] : beklenen) EXPECT_EQ(sutunlar(db, tablo), s) << tablo;

    // AUTOINCREMENT: sqlite_sequence tablosu vardır.
    EXPECT_TRUE(db.tek_deger("SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'").has_value());
    // Yabancı anahtar denetimi kapalı.
    EXPECT_EQ(db.tek_deger("PRAGMA foreign_keys")->tam(), 0);

    // A fresh file has exactly one salon, the 7×3 template.
    auto salonlar = db.sorgula("SELECT id, salon_adi, satir_sayisi, sutun_sayisi FROM salonlar");
    ASSERT_EQ(salonlar.size(), 1u);
    EXPECT_EQ(salonlar[0][1].metin(), "Salon-1");
    EXPECT_EQ(salonlar[0][2].tam(), 7);
    EXPECT_EQ(salonlar[0][3].tam(), 3);
    auto siralar = db.sorgula("SELECT satir, sutun, durum FROM salon_siralar WHERE salon_id=? ORDER BY id",
                              {salonlar[0][0]});
    ASSERT_EQ(siralar.size(), 21u);
    // Seats are stored row by row. Index i gives satir = i / 3 and sutun = i % 3; e.g. i = 19
    // gives (6, 1). Only the last row, satir 6, is BOS; all others are CIFTLI.
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(siralar[i][0].tam(), i / 3);
        EXPECT_EQ(siralar[i][1].tam(), i % 3);
        EXPECT_EQ(siralar[i][2].metin(), i / 3 == 6 ? "BOS" : "CIFTLI");
    }
}

// Yeni dosyanın saklanan şeması (sqlite_master'daki CREATE metinleri,
// sırasıyla): var olan dosyalar ve yedekler bu metinleri taşır.
TEST(Sema, YeniDosyaninSaklananSemasi) {
    test::GeciciEv ev;
    test::veritabani_kur();
    vt::Baglanti db;
    std::vector<std::string> metinler;
    // sql IS NOT NULL drops the automatic indexes behind UNIQUE and PRIMARY KEY constraints.
    // sqlite_sequence comes second because SQLite creates it with the first AUTOINCREMENT table.
    for (auto& r : db.sorgula("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"))
        metinler.push_back(r[0].metin());
    const std::vector<std::string> beklenen = {
        "CREATE TABLE siniflar (id INTEGER PRIMARY KEY AUTOINCREMENT, sinif_adi TEXT UNIQUE NOT NULL)",
        "CREATE TABLE sqlite_sequence(name,seq)",
        "CREATE TABLE ogrenciler (id INTEGER PRIMARY KEY AUTOINCREMENT, okul_no TEXT UNIQUE NOT NULL, adi_soyadi TEXT NOT "
        "NULL, cinsiyet TEXT, sinif_id INTEGER, ozel_durum TEXT DEFAULT 'Normal', sinav_dersi TEXT DEFAULT 'Sınıf "
        "Sınavı', FOREIGN KEY(sinif_id) REFERENCES siniflar(id) ON DELETE CASCADE)",
        "CREATE TABLE salonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, salon_adi TEXT UNIQUE NOT NULL, satir_sayisi "
        "INTEGER NOT NULL, sutun_sayisi INTEGER NOT NULL)",
        "CREATE TABLE salon_siralar (id INTEGER PRIMARY KEY AUTOINCREMENT, salon_id INTEGER, satir INTEGER NOT NULL, "
        "sutun INTEGER NOT NULL, durum TEXT NOT NULL, FOREIGN KEY(salon_id) REFERENCES salonlar(id) ON DELETE CASCADE, "
        "UNIQUE(salon_id, satir, sutun))",
        "CREATE TABLE ogretmenler (id INTEGER PRIMARY KEY AUTOINCREMENT, adi_soyadi TEXT UNIQUE, unvan TEXT DEFAULT "
        "'Öğretmen')",
        "CREATE TABLE ogretmen_program (id INTEGER PRIMARY KEY AUTOINCREMENT, ogretmen_id INTEGER, gun TEXT, ders_saati "
        "INTEGER, sinif_adi TEXT, FOREIGN KEY(ogretmen_id) REFERENCES ogretmenler(id))",
        "CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, zorluk INTEGER "
        "DEFAULT 2, ortak_sinav INTEGER DEFAULT 1)",
        "CREATE TABLE sinif_dersleri (sinif_id INTEGER, ders_id INTEGER, ortak_sinav INTEGER DEFAULT 1, FOREIGN "
        "KEY(sinif_id) REFERENCES siniflar(id) ON DELETE CASCADE, FOREIGN KEY(ders_id) REFERENCES dersler(id) ON DELETE "
        "CASCADE, UNIQUE(sinif_id, ders_id))",
        "CREATE TABLE dagitim_ayarlari (ayar_adi TEXT PRIMARY KEY, deger TEXT)",
        "CREATE TABLE sinav_programlari (id INTEGER PRIMARY KEY AUTOINCREMENT, program_adi TEXT UNIQUE NOT NULL, "
        "olusturma_tarihi TEXT)",
        "CREATE TABLE sinav_programi_detay (id INTEGER PRIMARY KEY AUTOINCREMENT, program_id INTEGER, tarih TEXT, saat "
        "TEXT, siniflar TEXT, ders_adi TEXT, zorluk INTEGER, FOREIGN KEY(program_id) REFERENCES sinav_programlari(id) ON "
        "DELETE CASCADE)",
        "CREATE TABLE kisisel_sinav_sablonlari (id INTEGER PRIMARY KEY AUTOINCREMENT, dagitim_adi TEXT, ders_adi TEXT, "
        "pdf_yolu TEXT, ogr_kutu TEXT, sinav_kutu TEXT)",
        "CREATE TABLE gecmis_dagitimlar (id INTEGER PRIMARY KEY AUTOINCREMENT, kayit_adi TEXT UNIQUE NOT NULL, tarih "
        "TEXT, dagitim_verisi TEXT)",
    };
    // The comparison is exact text, so any change in spacing, wording or column order in a CREATE
    // statement fails here.
    EXPECT_EQ(metinler, beklenen);
}

TEST(Sema, IkinciHazirlikHicbirSeyiDegistirmez) {
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    // A second load with the folders already present must not throw.
    kayit_merkezi_yukle();   // klasörler varken de hata yok
    veritabanini_hazirla();
    const std::string once = veritabani_dokumu();
    testing::internal::CaptureStdout();
    veritabanini_hazirla();
    // A repeated preparation still reports success. The unchanged snapshot shows it adds no second
    // template salon, no seats and no schema entries.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("başarıyla"), std::string::npos);
    EXPECT_EQ(veritabani_dokumu(), once);
}

TEST(Sema, EskiSemaSutunlariKazanirSatirlarKorunur) {
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    {
        vt::Baglanti db;
        // These older tables lack unvan, ortak_sinav and the siniflar column of
        // sinav_programi_detay.
        db.calistir("CREATE TABLE ogretmenler (id INTEGER PRIMARY KEY AUTOINCREMENT, adi_soyadi TEXT UNIQUE)");
        db.calistir("CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, "
                    "zorluk INTEGER DEFAULT 2)");
        db.calistir("CREATE TABLE sinif_dersleri (sinif_id INTEGER, ders_id INTEGER, UNIQUE(sinif_id, ders_id))");
        db.calistir("CREATE TABLE sinav_programi_detay (id INTEGER PRIMARY KEY AUTOINCREMENT, program_id INTEGER, "
                    "tarih TEXT, saat TEXT, ders_adi TEXT, zorluk INTEGER)");
        db.calistir("CREATE TABLE salonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, salon_adi TEXT UNIQUE NOT NULL, "
                    "satir_sayisi INTEGER NOT NULL, sutun_sayisi INTEGER NOT NULL)");
        db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES ('AYŞE KARA')");
        db.calistir("INSERT INTO dersler (ders_adi, zorluk) VALUES ('MATEMATİK', 3)");
        db.calistir("INSERT INTO sinif_dersleri VALUES (1, 1)");
        db.calistir("INSERT INTO sinav_programi_detay (program_id, tarih, saat, ders_adi, zorluk) "
                    "VALUES (1, '05.01.2026', '2. Ders', 'FİZİK', 2)");
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES ('9-A', 7, 3)");
    }
    // Preparation adds the missing columns, and existing rows take each new column's default.
    veritabanini_hazirla();
    vt::Baglanti db;
    auto t = db.sorgula("SELECT adi_soyadi, unvan FROM ogretmenler");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0][0].metin(), "AYŞE KARA");
    // The existing teacher row picks up the unvan default.
    EXPECT_EQ(t[0][1].metin(), "Öğretmen");
    auto d = db.sorgula("SELECT ders_adi, zorluk, ortak_sinav FROM dersler");
    EXPECT_EQ(d[0][0].metin(), "MATEMATİK");
    EXPECT_EQ(d[0][1].tam(), 3);
    EXPECT_EQ(d[0][2].tam(), 1);
    // The column added to sinif_dersleri takes its default 1 for the existing row.
    EXPECT_EQ(db.tek_deger("SELECT ortak_sinav FROM sinif_dersleri")->tam(), 1);
    auto p = db.sorgula("SELECT ders_adi, siniflar FROM sinav_programi_detay");
    EXPECT_EQ(p[0][0].metin(), "FİZİK");
    // siniflar has no default, so the existing program row holds NULL.
    EXPECT_TRUE(p[0][1].bos_mu());
    // Salon tablosu boş değildi: şablon salon kurulmaz.
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM salonlar WHERE salon_adi='Salon-1'")->tam(), 0);
}

// Ekranların ve takvim kayıtlarının açılışta çağırdığı korumalı eklemeler:
// yalnız istenenler uygulanır, bir eklemenin hatası sonrakini durdurmaz.
TEST(Sema, SutunEklemeleriYalnizIsteneniUygularHatayiYutar) {
    test::GeciciEv ev;
    // With no folder yet, the call stays silent and does not throw.
    sutun_eklemelerini_uygula({SutunEklemesi::DersSinavBayragi});   // klasör bile yok: sessiz
    kayit_merkezi_yukle();
    {
        vt::Baglanti db;
        db.calistir("CREATE TABLE ogretmenler (id INTEGER PRIMARY KEY AUTOINCREMENT, adi_soyadi TEXT UNIQUE)");
        db.calistir("CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, "
                    "zorluk INTEGER DEFAULT 2)");
        db.calistir("INSERT INTO dersler (ders_adi, zorluk) VALUES ('MÜZİK', 1)");
    }
    // sinif_dersleri tablosu yok: ilk ekleme başarısız olur, ikincisi yine uygulanır.
    sutun_eklemelerini_uygula({SutunEklemesi::MufredatSinavBayragi, SutunEklemesi::DersSinavBayragi});
    sutun_eklemelerini_uygula({SutunEklemesi::DersSinavBayragi});   // sütun zaten var: sessiz
    vt::Baglanti db;
    // The added column is appended last with default 1, and the existing MÜZİK row takes that
    // value.
    EXPECT_EQ(sutunlar(db, "dersler").back(), (Sutun{"ortak_sinav", "INTEGER", 0, "1", 0}));
    EXPECT_EQ(db.tek_deger("SELECT ortak_sinav FROM dersler WHERE ders_adi = 'MÜZİK'")->tam(), 1);
    EXPECT_EQ(sutunlar(db, "ogretmenler").size(), 2u);   // istenmedi: unvan eklenmez
    // The failed addition does not create sinif_dersleri.
    EXPECT_FALSE(db.tek_deger("SELECT name FROM sqlite_master WHERE name = 'sinif_dersleri'"));
}

TEST(Sema, SalonlarSilinincSablonYeniKimlikleGeriGelir) {
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    long long eski;
    {
        vt::Baglanti db;
        eski = db.tek_deger("SELECT id FROM salonlar")->tam();
        // Foreign keys are off, so deleting salons leaves their seat rows in place.
        db.calistir("DELETE FROM salonlar");
    }
    veritabanini_hazirla();
    vt::Baglanti db;
    auto yeni = db.tek_deger("SELECT id FROM salonlar WHERE salon_adi='Salon-1'");
    ASSERT_TRUE(yeni.has_value());
    // AUTOINCREMENT does not reuse ids, so the re-seeded template gets an id above the deleted
    // one.
    EXPECT_GT(yeni->tam(), eski);
    // Eski salonun sıra satırları kendi kimliği altında kalır.
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM salon_siralar WHERE salon_id=?", {eski})->tam(), 21);
}

TEST(Sema, VeritabaniOlmayanDosyaAcikHataVerirVeDokunulmaz) {
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    // The content is plain text, not a SQLite database.
    const std::string icerik = "gAAAAABbu-bozuk-bir-sifreli-dosya-gibi-gorunen-metin\n";
    test::dosya_yaz(DB_NAME(), icerik);
    testing::internal::CaptureStdout();
    // Preparation must throw VeritabaniHatasi whose message contains "SQLite veritabanı değil";
    // FAIL runs only if nothing was thrown.
    try {
        veritabanini_hazirla();
        FAIL() << "hata bekleniyordu";
    } catch (const vt::VeritabaniHatasi& e) {
        EXPECT_NE(std::string(e.what()).find("SQLite veritabanı değil"), std::string::npos) << e.what();
    }
    // Nothing is printed, and the file is left byte-for-byte as written.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(test::dosya_oku(DB_NAME()), icerik);
}

TEST(KurulumAyarlari, DosyaIzinleriVeAnahtar) {
    test::GeciciEv ev;
    // The first call creates the settings file and the key in the temporary home.
    const std::string anahtar = kurulum::veritabani_anahtari();
    struct stat st {};
    ASSERT_EQ(::stat(kurulum::dosya_yolu().c_str(), &st), 0);
    // Only the owner may read and write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    ASSERT_EQ(anahtar.size(), 44u);
    EXPECT_EQ(anahtar.back(), '=');
    // The key is 43 characters of letters, digits, '-' or '_', followed by '='.
    for (char c : anahtar.substr(0, 43)) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');
    // Kalıcıdır ve her kurulumda farklıdır.
    EXPECT_EQ(kurulum::veritabani_anahtari(), anahtar);
    // Writing another setting keeps the 0600 mode and leaves the key unchanged.
    kurulum::yaz(kurulum::DESTEK_EPOSTA, "okul@example.org");
    ::stat(kurulum::dosya_yolu().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(kurulum::oku(kurulum::DESTEK_EPOSTA), "okul@example.org");
    EXPECT_EQ(kurulum::veritabani_anahtari(), anahtar);
    {
        // A different temporary home has its own settings file, so a new key is made there.
        test::GeciciEv baska;
        EXPECT_NE(kurulum::veritabani_anahtari(), anahtar);
    }
}
