/*
 * Tests for CizelgeKayitlari, which stores exam timetables as a header row in sinav_programlari
 * plus one detail row per exam group in sinav_programi_detay, and reads back capacity, lesson and
 * curriculum data. Each CizelgeTesti test gets its own temporary home and a freshly built database
 * from SetUp. ornek_takvim builds the timetable that is saved, and ORNEK_SATIRLAR is the flat row
 * list expected back from it. EskiVeritabaniTesti builds older tables by hand to check that reads
 * fall back to defaults and that tablolari_guncelle upgrades them without output.
 */
#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Satir = ProgramDetaySatiri;

// Builds a group whose own student count, root and difficulty differ from the lesson's, so a test
// only passes if the saved row takes its difficulty from ders.zorluk. Day name, student count and
// root never appear in the expected rows.
SinavGrubu grup(std::vector<std::string> siniflar, const std::string& ders, int zorluk) {
    SinavGrubu g;
    g.siniflar = std::move(siniflar);
    g.ders = DersKaydi{7, ders, zorluk, 1};
    g.zorluk = 1;                 // grubun kendi zorluğu saklanmaz
    g.ogrenci_sayisi = 99;
    g.kok = "KOK";
    return g;
}

// Three sessions: 3 groups, then none, then 2 groups. Flattening this gives the 5 rows of
// ORNEK_SATIRLAR, with each class list joined by ", " and the Tarih group's empty list saved as
// "".
std::vector<TakvimOturumu> ornek_takvim() {
    return {
        {"12.01.2026", "Pazartesi", "2. Ders",
         {grup({"9-A", "9-B", "9-C"}, "Matematik", 3), grup({"10-A"}, "Fizik", 3), grup({}, "Tarih", 2)}},
        {"12.01.2026", "Pazartesi", "5. Ders", {}},   // grubu olmayan oturum iz bırakmaz
        {"13.01.2026", "Salı", "3. Ders", {grup({"11-A", "11-B"}, "Kimya", 2), grup({"HZ-A"}, "Yabancı Dil", 1)}},
    };
}

// Rows keep session order and then group order. A row holds only date, period, joined classes,
// lesson name and difficulty.
const std::vector<Satir> ORNEK_SATIRLAR = {
    {"12.01.2026", "2. Ders", "9-A, 9-B, 9-C", "Matematik", 3},
    {"12.01.2026", "2. Ders", "10-A", "Fizik", 3},
    {"12.01.2026", "2. Ders", "", "Tarih", 2},
    {"13.01.2026", "3. Ders", "11-A, 11-B", "Kimya", 2},
    {"13.01.2026", "3. Ders", "HZ-A", "Yabancı Dil", 1},
};

using test::sayi;

// The ev member is built before SetUp runs, so veritabani_kur creates the database inside that
// temporary home.
class CizelgeTesti : public ::testing::Test {
protected:
    void SetUp() override {
        test::veritabani_kur();
    }

    test::GeciciEv ev;
};

TEST_F(CizelgeTesti, KaydedilenTakvimSirasiylaGeriOkunur) {
    // A fresh database has no saved programs.
    EXPECT_TRUE(CizelgeKayitlari::kayitli_program_adlarini_getir().empty());
    CizelgeKayitlari::programi_kaydet("1. Dönem Takvimi", "12.01.2026 09:30", ornek_takvim());

    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinav_programlari"), 1);
    // sayi returns the value of the comparison, so 1 means the creation text was stored exactly as
    // given.
    EXPECT_EQ(sayi("SELECT olusturma_tarihi = ? FROM sinav_programlari", {"12.01.2026 09:30"}), 1);
    const auto satirlar = CizelgeKayitlari::kayitli_program_detaylarini_getir("1. Dönem Takvimi");
    ASSERT_TRUE(satirlar.has_value());
    EXPECT_EQ(*satirlar, ORNEK_SATIRLAR);

    const auto id = CizelgeKayitlari::program_mevcut_mu("1. Dönem Takvimi");
    ASSERT_TRUE(id.has_value());
    // Five detail rows for this id. The empty 5. Ders session adds no row.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinav_programi_detay WHERE program_id = ?", {*id}), 5);

    // Ad tam eşleşir (harf büyüklüğü dahil); olmayan ad boş değer, boş takvim boş liste.
    EXPECT_FALSE(CizelgeKayitlari::kayitli_program_detaylarini_getir("1. dönem takvimi").has_value());
    EXPECT_FALSE(CizelgeKayitlari::program_mevcut_mu("Yok").has_value());
    // An empty timetable still creates the header, so a later read returns an empty list rather
    // than no value.
    CizelgeKayitlari::programi_kaydet("Boş", "12.01.2026 10:00", {});
    const auto bos = CizelgeKayitlari::kayitli_program_detaylarini_getir("Boş");
    ASSERT_TRUE(bos.has_value());
    EXPECT_TRUE(bos->empty());
    // Names come back newest first: "Boş" was saved after "1. Dönem Takvimi".
    EXPECT_EQ(CizelgeKayitlari::kayitli_program_adlarini_getir(), (std::vector<std::string>{"Boş", "1. Dönem Takvimi"}));
}

TEST_F(CizelgeTesti, UzerineYazmaYeniKimlikleBasaGelirEskiDetaylarSilinir) {
    CizelgeKayitlari::programi_kaydet("A", "t1", ornek_takvim());
    // B gets only the first session, which has three groups, so it holds 3 detail rows.
    CizelgeKayitlari::programi_kaydet("B", "t2", {ornek_takvim()[0]});
    const long long eski_a = *CizelgeKayitlari::program_mevcut_mu("A");
    EXPECT_EQ(CizelgeKayitlari::kayitli_program_adlarini_getir(), (std::vector<std::string>{"B", "A"}));

    auto yeni = ornek_takvim();
    // Dropping the 13.01 session leaves the three 12.01 rows.
    yeni.pop_back();
    // Passing A's old id as the fourth argument replaces A. The name then moves to the front of
    // the list with a larger id, so it is a new header row and not an update of the old one.
    CizelgeKayitlari::programi_kaydet("A", "t3", yeni, eski_a);

    EXPECT_EQ(CizelgeKayitlari::kayitli_program_adlarini_getir(), (std::vector<std::string>{"A", "B"}));
    const long long yeni_a = *CizelgeKayitlari::program_mevcut_mu("A");
    EXPECT_GT(yeni_a, eski_a);
    EXPECT_EQ(*CizelgeKayitlari::kayitli_program_detaylarini_getir("A"),
              std::vector<Satir>(ORNEK_SATIRLAR.begin(), ORNEK_SATIRLAR.begin() + 3));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinav_programi_detay WHERE program_id = ?", {eski_a}), 0);
    // 3 rows for the new A plus 3 for B. None of the old A's 5 rows remain.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinav_programi_detay"), 6);   // A'nın 3'ü, B'nin 3'ü
}

TEST_F(CizelgeTesti, AyniAdHataVerirHicbirSeyDegismez) {
    CizelgeKayitlari::programi_kaydet("A", "t1", ornek_takvim());
    // B holds session 2, the one with two groups.
    CizelgeKayitlari::programi_kaydet("B", "t2", {ornek_takvim()[2]});
    const long long id_b = *CizelgeKayitlari::program_mevcut_mu("B");
    const long long detay = sayi("SELECT COUNT(*) FROM sinav_programi_detay");

    // Runs twice: a plain save under the taken name "A", and a save that would overwrite B while
    // using the name "A". Both must throw the unique-name error and leave every name, id and
    // detail row unchanged, so B is not lost when the overwrite fails.
    for (std::optional<long long> uzerine : {std::optional<long long>{}, std::optional<long long>{id_b}}) {
        SCOPED_TRACE(uzerine ? "başka takvimin üzerine" : "yeni kayıt");
        try {
            CizelgeKayitlari::programi_kaydet("A", "t3", ornek_takvim(), uzerine);
            ADD_FAILURE() << "tekil ad hatası bekleniyordu";
        } catch (const vt::VeritabaniHatasi& e) {
            EXPECT_NE(std::string(e.what()).find("UNIQUE"), std::string::npos) << e.what();
        }
        EXPECT_EQ(CizelgeKayitlari::kayitli_program_adlarini_getir(), (std::vector<std::string>{"B", "A"}));
        EXPECT_EQ(CizelgeKayitlari::program_mevcut_mu("B"), id_b);
        EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinav_programi_detay"), detay);
        EXPECT_EQ(*CizelgeKayitlari::kayitli_program_detaylarini_getir("A"), ORNEK_SATIRLAR);
    }
}

TEST_F(CizelgeTesti, SilmeDetaylariAyniIslemdeSiler) {
    CizelgeKayitlari::programi_kaydet("A", "t1", ornek_takvim());
    CizelgeKayitlari::programi_kaydet("B", "t2", {ornek_takvim()[2]});
    const long long id_a = *CizelgeKayitlari::program_mevcut_mu("A");

    CizelgeKayitlari::kayitli_program_sil("A");
    EXPECT_EQ(CizelgeKayitlari::kayitli_program_adlarini_getir(), std::vector<std::string>{"B"});
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinav_programi_detay WHERE program_id = ?", {id_a}), 0);
    // Deleting A leaves B's 2 detail rows in place.
    EXPECT_EQ(CizelgeKayitlari::kayitli_program_detaylarini_getir("B")->size(), 2u);

    // Deleting an unknown name, or a name that differs only in letter case, does nothing and does
    // not throw.
    EXPECT_NO_THROW(CizelgeKayitlari::kayitli_program_sil("Olmayan"));
    EXPECT_NO_THROW(CizelgeKayitlari::kayitli_program_sil("b"));
    EXPECT_EQ(CizelgeKayitlari::kayitli_program_adlarini_getir(), std::vector<std::string>{"B"});

    // Silinen adın yeni kaydı daha büyük kimlik alır; eski detaylar geri gelmez.
    CizelgeKayitlari::programi_kaydet("A", "t3", {});
    EXPECT_GT(*CizelgeKayitlari::program_mevcut_mu("A"), id_a);
    EXPECT_TRUE(CizelgeKayitlari::kayitli_program_detaylarini_getir("A")->empty());
}

TEST_F(CizelgeTesti, KapasiteVeSinifMevcutlari) {
    // Yalnız şablon salon varken kapasite 0.
    EXPECT_EQ(CizelgeKayitlari::okul_kapasite_ve_mevcutlari_getir(), KapasiteVeMevcutlar(0, {}));

    // Inserts go through one raw connection in a single transaction that onayla commits, so the
    // getter sees all rows at once.
    vt::Baglanti db;
    db.islem_baslat();
    auto salon = [&](const std::string& ad) {
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {ad});
        return db.son_eklenen_id();
    };
    // Rows inserted this way carry position and state only. The capacity read counts their durum
    // values.
    auto sira = [&](long long salon_id, int r, int c, const std::string& durum) {
        db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)",
                    {salon_id, r, c, durum});
    };
    const long long s101 = salon("101");   // 6 sıra x 3 CIFTLI + bir BOS sıra = 36
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c) sira(s101, r, c, r == 6 ? "BOS" : "CIFTLI");
    const long long lab = salon("Lab");    // TEKLI 1 + SAG_TEKLI 1, BOS ve bilinmeyen durum 0
    sira(lab, 0, 0, "TEKLI");
    sira(lab, 0, 1, "SAG_TEKLI");
    sira(lab, 0, 2, "BOS");
    // Lowercase "ciftli" is not one of the known states, so this seat adds 0.
    sira(lab, 1, 0, "ciftli");
    // No room has id 9999, so this seat belongs to no counted room.
    sira(9999, 0, 0, "CIFTLI");           // salonu silinmiş sıra
    salon("salon - 1 ");                   // şablon salonla aynı biçim: sayılmaz
    sira(db.son_eklenen_id(), 0, 0, "CIFTLI");

    auto sinif = [&](const std::string& ad) {
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
        return db.son_eklenen_id();
    };
    int no = 1;
    auto ogrenci = [&](long long sinif_id, const vt::Deger& durum) {
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id, ozel_durum) VALUES (?, ?, ?, ?)",
                    {std::to_string(no++), "ÖĞRENCİ", sinif_id, durum});
    };
    const long long a = sinif("9-A"), b = sinif("9-B");
    sinif("9-C");
    const long long d = sinif("10-D");
    // Ten of these 28 get "Sınıfında Kalsın" (i = 0, 3, …, 27) and 18 get "Normal". Both states
    // count toward the class total.
    for (int i = 0; i < 28; ++i) ogrenci(a, i % 3 == 0 ? "Sınıfında Kalsın" : "Normal");
    ogrenci(a, "Katılmayacak");
    ogrenci(a, "Katılmayacak");
    // 9-B's only student is marked "Katılmayacak", and 9-C has no students, so neither class
    // appears in the result.
    ogrenci(b, "Katılmayacak");
    ogrenci(d, nullptr);                   // ozel_durum boş: sayılmaz
    ogrenci(d, "En Ön Sıra");
    db.onayla();

    const auto [kapasite, mevcutlar] = CizelgeKayitlari::okul_kapasite_ve_mevcutlari_getir();
    // 36 from room 101 (6 rows × 3 CIFTLI × 2) plus 2 from Lab (TEKLI 1 + SAG_TEKLI 1) gives 38.
    EXPECT_EQ(kapasite, 38);
    // 9-A counts its 28 students but not the two "Katılmayacak". 10-D counts only the "En Ön Sıra"
    // student, because the null one is skipped.
    EXPECT_EQ(mevcutlar, (std::map<std::string, int>{{"9-A", 28}, {"10-D", 1}}));
    // When the read succeeds, the throwing variant returns exactly what the printing getter
    // returns.
    EXPECT_EQ(CizelgeKayitlari::okul_kapasite_ve_mevcutlarini_oku(), KapasiteVeMevcutlar(kapasite, mevcutlar));
}

TEST_F(CizelgeTesti, KapasiteOkunamazsaSatirYazarSifirDoner) {
    // 4096 'x' bytes overwrite the database file, so it exists but is not a database.
    test::dosya_yaz(DB_NAME(), std::string(4096, 'x'));   // veritabanı değil
    testing::internal::CaptureStdout();
    // The getter catches the failure, prints a line starting with the text checked below to
    // stdout, and returns (0, {}).
    const auto sonuc = CizelgeKayitlari::okul_kapasite_ve_mevcutlari_getir();
    const std::string cikti = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sonuc, KapasiteVeMevcutlar(0, {}));
    EXPECT_TRUE(cikti.starts_with("Okul kapasitesi ve sınıf mevcutları okunamadı: ")) << cikti;
    // Okuyan sürüm hatayı çağırana geçirir: okunamayan kapasite 0 sanılmaz.
    EXPECT_THROW(CizelgeKayitlari::okul_kapasite_ve_mevcutlarini_oku(), vt::VeritabaniHatasi);

    // Removing the home folder makes the file impossible to open, which is a different failure
    // path with the same result.
    std::filesystem::remove_all(ANA_KLASOR());            // dosya açılamıyor
    testing::internal::CaptureStdout();
    EXPECT_EQ(CizelgeKayitlari::okul_kapasite_ve_mevcutlari_getir(), KapasiteVeMevcutlar(0, {}));
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
}

TEST_F(CizelgeTesti, TemelVerilerDersSirasiVeSinifSirasi) {
    {
        vt::Baglanti db;
        for (const char* ad : {"10-A", "9-B", "HZ-A", "9-A", "Kütüphane", "12"})
            db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
        db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES ('Matematik', 3, 1)");
        // A NULL difficulty reads back as nullopt, and ortak_sinav 0 stays 0.
        db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES ('Müzik', NULL, 0)");
        // A lesson inserted by name alone reads back with difficulty 2 and ortak_sinav 1, which
        // come from the table defaults.
        db.calistir("INSERT INTO dersler (ders_adi) VALUES ('Tarih')");
    }
    const auto [dersler, siniflar] = CizelgeKayitlari::temel_verileri_getir();
    EXPECT_EQ(dersler, (std::vector<ders_kayitlari::Ders>{{1, "Matematik", 3, 1}, {2, "Müzik", std::nullopt, 0}, {3, "Tarih", 2, 1}}));
    std::vector<std::string> adlar;
    // Only the names are compared, so the check is about ordering.
    for (const auto& s : siniflar) adlar.push_back(s.sinif_adi);
    // "-" içermeyen ve rakamla başlamayan seviyeler 0: HZ-A, Kütüphane ve 12 başa, ada göre.
    EXPECT_EQ(adlar, (std::vector<std::string>{"12", "HZ-A", "Kütüphane", "9-A", "9-B", "10-A"}));
}

TEST_F(CizelgeTesti, MufredatDurumlari) {
    long long ders_id = 0;
    {
        vt::Baglanti db;
        for (const char* ad : {"9-A", "9-B", "9-C"}) db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
        db.calistir("INSERT INTO dersler (ders_adi) VALUES ('Biyoloji')");
        ders_id = db.son_eklenen_id();
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (1, ?, 1)", {ders_id});
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (2, ?, 0)", {ders_id});
        // 9-C is linked only to a different lesson, so for ders_id it reads as "YOK".
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (3, ?, 1)", {ders_id + 1});
    }
    const MufredatDurumlari beklenen = {
        {"9-A", "ORTAK"}, {"9-B", "ORTAK_DEGIL"}, {"9-C", "YOK"}, {"12-Z", "YOK"}};
    // "12-Z" is not a class at all and also reads as "YOK". The repeated "9-A" yields one entry,
    // giving four results for five inputs.
    EXPECT_EQ(CizelgeKayitlari::dersin_mufredat_durumlarini_getir({"9-A", "9-B", "9-C", "12-Z", "9-A"}, ders_id),
              beklenen);
    // An empty class list gives an empty result.
    EXPECT_TRUE(CizelgeKayitlari::dersin_mufredat_durumlarini_getir({}, ders_id).empty());
}

// Sütun eklemeleri yapılmamış eski bir veritabanı.
class EskiVeritabaniTesti : public ::testing::Test {
protected:
    // There is no veritabani_kur here. The tables are created by hand without the ortak_sinav
    // columns, and the detail table has no class column.
    void SetUp() override {
        kayit_merkezi_yukle();
        vt::Baglanti db;
        db.calistir("CREATE TABLE siniflar (id INTEGER PRIMARY KEY AUTOINCREMENT, sinif_adi TEXT UNIQUE NOT NULL)");
        db.calistir("CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, "
                    "zorluk INTEGER DEFAULT 2)");
        db.calistir("CREATE TABLE sinif_dersleri (sinif_id INTEGER, ders_id INTEGER, UNIQUE(sinif_id, ders_id))");
        db.calistir("CREATE TABLE sinav_programlari (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                    "program_adi TEXT UNIQUE NOT NULL, olusturma_tarihi TEXT)");
        db.calistir("CREATE TABLE sinav_programi_detay (id INTEGER PRIMARY KEY AUTOINCREMENT, program_id INTEGER, "
                    "tarih TEXT, saat TEXT, ders_adi TEXT, zorluk INTEGER)");
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A'), ('9-B')");
        db.calistir("INSERT INTO dersler (ders_adi, zorluk) VALUES ('Fizik', 3), ('Resim', 1)");
        // Only 9-A is linked to Fizik (id 1).
        db.calistir("INSERT INTO sinif_dersleri VALUES (1, 1)");
    }
    test::GeciciEv ev;
};

TEST_F(EskiVeritabaniTesti, OrtakSinavSutunuYoksaHerSeyOrtak) {
    // With no ortak_sinav column, every lesson reads back with ortak_sinav 1.
    const auto [dersler, siniflar] = CizelgeKayitlari::temel_verileri_getir();
    EXPECT_EQ(dersler, (std::vector<ders_kayitlari::Ders>{{1, "Fizik", 3, 1}, {2, "Resim", 1, 1}}));
    EXPECT_EQ(siniflar.size(), 2u);
    // A linked class reads as "ORTAK" because there is no flag to say otherwise. The unlinked 9-B
    // and the unknown 9-X read as "YOK".
    EXPECT_EQ(CizelgeKayitlari::dersin_mufredat_durumlarini_getir({"9-B", "9-A", "9-X"}, 1),
              (MufredatDurumlari{{"9-B", "YOK"}, {"9-A", "ORTAK"}, {"9-X", "YOK"}}));
}

TEST_F(EskiVeritabaniTesti, TablolariGuncelleSutunuEklerTekrardaSessizdir) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The second call finds the columns already added and must still print nothing.
    CizelgeKayitlari::tablolari_guncelle();
    CizelgeKayitlari::tablolari_guncelle();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    CizelgeKayitlari::programi_kaydet("Eski", "t", ornek_takvim());
    // The old detail table had no class column, yet the class text reads back, so the update added
    // it.
    EXPECT_EQ(*CizelgeKayitlari::kayitli_program_detaylarini_getir("Eski"), ORNEK_SATIRLAR);

    // Detay tablosu hiç yoksa kurulur.
    {
        vt::Baglanti db;
        db.calistir("DROP TABLE sinav_programi_detay");
    }
    CizelgeKayitlari::tablolari_guncelle();
    // The recreated detail table is empty, but the "Eski" header survives, so the read returns a
    // value holding an empty list.
    EXPECT_TRUE(CizelgeKayitlari::kayitli_program_detaylarini_getir("Eski")->empty());

    // Açılamayan veritabanında da sessiz kalır.
    std::filesystem::remove_all(ANA_KLASOR());
    EXPECT_NO_THROW(CizelgeKayitlari::tablolari_guncelle());
}

}  // namespace
