// Öğretmen deposu: okumalar, tek müdür kuralı, ders saati çakışması ve içe
// aktarma yazımları (pencere yok; gerçek SQLite dosyası).
#include "hazir_veritabani.h"
#include "ortak/test_yardimci.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/ogretmen_kayitlari/ogretmen_kayitlari.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ok = ogretmen_kayitlari;

namespace {

using test::metin;
using test::sayi;

// Runs one statement on a fresh connection with no transaction, for schema changes and direct
// edits between calls.
void calistir(const std::string& sql) {
    vt::Baglanti db;
    db.calistir(sql);
}

// Three teachers in one transaction. B and C both teach 9-A on Tuesday hour 3, with C's row
// entered twice; A teaches 10-B at that same hour and 11-A on Friday hour 8.
struct OgretmenKayitlari : ::testing::Test {
    test::GeciciEv ev;
    long long a = 0, b = 0, c = 0;

    void SetUp() override {
        test::veritabani_kur();
        vt::Baglanti db;
        db.islem_baslat();
        auto ogr = [&](const char* ad) {
            db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {ad});
            return static_cast<long long>(db.son_eklenen_id());
        };
        a = ogr("ZEKİ ARSLAN");
        b = ogr("ÇAĞLA BULUT");
        c = ogr("AYŞE KAYA");
        auto ders = [&](long long o, const char* gun, vt::Deger saat, const char* sinif) {
            db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)",
                        {o, gun, saat, sinif});
        };
        ders(b, "SALI", 3, "9-A");
        ders(c, "SALI", 3, "9-A");
        ders(c, "SALI", 3, "9-A");   // aynı ders iki kez: çakışmada bir kez sayılır
        ders(a, "SALI", 3, "10-B");
        ders(a, "CUMA", 8, "11-A");
        db.onayla();
    }

    // Counts teacher o's rows at Tuesday hour 3 in the given class, the slot the conflict tests
    // use; duplicate rows each count.
    long long ders_sayisi(long long o, const char* sinif) {
        return sayi("SELECT COUNT(*) FROM ogretmen_program WHERE ogretmen_id = ? AND gun = 'SALI' AND ders_saati = 3 "
                    "AND sinif_adi = ?",
                    {o, sinif});
    }
};

// Reduces a teacher list to its names.
std::vector<std::string> adlar(const std::vector<ok::Ogretmen>& l) {
    std::vector<std::string> r;
    for (const auto& o : l) r.push_back(o.adi_soyadi);
    return r;
}

TEST_F(OgretmenKayitlari, Okumalar) {
    // Teachers come back in the order inserted, not alphabetically (ÇAĞLA would come before ZEKİ).
    EXPECT_EQ(adlar(ok::ogretmenleri_getir()), (std::vector<std::string>{"ZEKİ ARSLAN", "ÇAĞLA BULUT", "AYŞE KAYA"}));
    // The teacher was inserted without a title, so the column default Öğretmen is read back.
    EXPECT_EQ(ok::ogretmen_getir(b), (ok::Ogretmen{b, "ÇAĞLA BULUT", "Öğretmen"}));
    // A missing id gives an empty optional.
    EXPECT_FALSE(ok::ogretmen_getir(9999));
    calistir("UPDATE ogretmenler SET unvan = NULL WHERE adi_soyadi = 'AYŞE KAYA'");
    // A NULL title reads back as an empty string.
    EXPECT_EQ(ok::ogretmen_getir(c)->unvan, "");

    // Tam sayı olmayan ders saati hiçbir saate denk gelmez.
    calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) "
             "SELECT id, 'CUMA', 3.5, '9-B' FROM ogretmenler WHERE adi_soyadi = 'ZEKİ ARSLAN'");
    // A has the two SetUp lessons plus the 3.5 row, which comes last.
    const auto dersler = ok::ogretmenin_dersleri(a);
    ASSERT_EQ(dersler.size(), 3u);
    EXPECT_EQ(dersler[0].gun, "SALI");
    EXPECT_EQ(dersler[0].ders_saati, 3);
    EXPECT_EQ(dersler[1].sinif_adi, "11-A");
    EXPECT_FALSE(dersler[2].ders_saati);

    // Öğretmen tablosu hiç yoksa liste boştur; başka hata geçer.
    calistir("ALTER TABLE ogretmenler RENAME COLUMN adi_soyadi TO ad");
    // A renamed column is an error other than a missing table, so it is thrown.
    EXPECT_THROW(ok::ogretmenleri_getir(), vt::VeritabaniHatasi);
    calistir("DROP TABLE ogretmenler");
    // With the table dropped, the list is empty and nothing is thrown.
    EXPECT_TRUE(ok::ogretmenleri_getir().empty());
}

TEST_F(OgretmenKayitlari, EklemeVeSilme) {
    EXPECT_EQ(ok::ogretmen_ekle("ALİ VELİ"), ok::EklemeSonucu::Eklendi);
    EXPECT_EQ(metin("SELECT unvan FROM ogretmenler WHERE adi_soyadi = 'ALİ VELİ'"), "Öğretmen");
    EXPECT_EQ(ok::ogretmen_ekle("ALİ VELİ"), ok::EklemeSonucu::ZatenVar);
    // The duplicate add wrote nothing: three SetUp teachers plus ALİ VELİ.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler"), 4);

    // Deleting C also removes both of C's program rows, leaving three.
    ok::ogretmen_sil(c);
    EXPECT_FALSE(ok::ogretmen_getir(c));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program WHERE ogretmen_id = ?", {c}), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program"), 3);
    // Removes every teacher and every program row.
    ok::tum_ogretmenleri_sil();
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler"), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program"), 0);
}

TEST_F(OgretmenKayitlari, TekOkulMuduru) {
    ok::unvan_degistir(a, ok::OKUL_MUDURU);
    // Giving B the principal title sends A back to Öğretmen, so there is never a second principal.
    ok::unvan_degistir(b, ok::OKUL_MUDURU);
    EXPECT_EQ(ok::ogretmen_getir(a)->unvan, "Öğretmen");
    EXPECT_EQ(ok::ogretmen_getir(b)->unvan, "Okul Müdürü");
    // Müdür yardımcısı birden çok olabilir.
    ok::unvan_degistir(a, ok::MUDUR_YARDIMCISI);
    ok::unvan_degistir(c, ok::MUDUR_YARDIMCISI);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE unvan = 'Müdür Yardımcısı'"), 2);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE unvan = 'Okul Müdürü'"), 1);

    // Unvanı tek kişiye verme (tanımlar panosu): eski sahipleri öğretmen olur.
    ok::unvani_ata(ok::MUDUR_YARDIMCISI, std::string("ÇAĞLA BULUT"));
    EXPECT_EQ(metin("SELECT group_concat(adi_soyadi) FROM ogretmenler WHERE unvan = 'Müdür Yardımcısı'"),
              "ÇAĞLA BULUT");
    ok::unvani_ata(ok::MUDUR_YARDIMCISI, std::nullopt);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE unvan = 'Müdür Yardımcısı'"), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler WHERE unvan = 'Öğretmen'"), 3);

    // Bozulan yazma: eski müdür de yerinde kalır.
    ok::unvan_degistir(a, ok::OKUL_MUDURU);
    calistir("CREATE TRIGGER bozuk BEFORE UPDATE OF unvan ON ogretmenler WHEN NEW.adi_soyadi = 'ÇAĞLA BULUT' "
             "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    // The trigger aborts only B's title update. A still holding the principal title shows that A's
    // demotion is undone along with B's failed promotion.
    EXPECT_THROW(ok::unvan_degistir(b, ok::OKUL_MUDURU), vt::VeritabaniHatasi);
    EXPECT_EQ(ok::ogretmen_getir(a)->unvan, "Okul Müdürü");
}

// Ders saati: çakışma önce bulunur, karar ile yazılır; öğretmenin o saatteki
// eski dersi her durumda gider.
TEST_F(OgretmenKayitlari, DersSaatiCakismasi) {
    const ok::DersAtamasi atama{a, "SALI", 3, "9-A"};
    // A conflict is another teacher's lesson in the same class, day and hour. A's own 10-B lesson
    // is not one, and C appears once despite two rows.
    EXPECT_EQ(adlar(ok::cakisan_ogretmenler(atama)), (std::vector<std::string>{"ÇAĞLA BULUT", "AYŞE KAYA"}));
    EXPECT_TRUE(ok::cakisan_ogretmenler({b, "SALI", 3, ""}).empty());       // boşaltma çakışmaz
    // The teacher being assigned is never in their own conflict list.
    EXPECT_EQ(adlar(ok::cakisan_ogretmenler({b, "SALI", 3, "9-A"})), (std::vector<std::string>{"AYŞE KAYA"}));
    // A different hour has no conflicts.
    EXPECT_TRUE(ok::cakisan_ogretmenler({a, "SALI", 4, "9-A"}).empty());

    // Ortak ders: diğerleri kalır; A'nın 10-B dersi yerini 9-A'ya bırakır.
    ok::dersi_ata(atama, ok::cakisan_ogretmenler(atama), ok::CakismaKarari::OrtakDers);
    EXPECT_EQ(ders_sayisi(a, "9-A"), 1);
    EXPECT_EQ(ders_sayisi(a, "10-B"), 0);
    EXPECT_EQ(ders_sayisi(b, "9-A"), 1);
    EXPECT_EQ(ders_sayisi(c, "9-A"), 2);
    // The hour is stored as an SQLite integer, not a real or text value.
    EXPECT_EQ(metin("SELECT typeof(ders_saati) FROM ogretmen_program WHERE ogretmen_id = ? AND sinif_adi = '9-A'",
                    {a}),
              "integer");

    // Diğerlerinden sil: yalnız o sınıfın o saatteki dersleri gider.
    ok::dersi_ata(atama, ok::cakisan_ogretmenler(atama), ok::CakismaKarari::DigerlerindenSil);
    EXPECT_EQ(ders_sayisi(a, "9-A"), 1);
    EXPECT_EQ(ders_sayisi(b, "9-A"), 0);
    EXPECT_EQ(ders_sayisi(c, "9-A"), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program WHERE ogretmen_id = ?", {a}), 2);

    // Boş sınıf saati boşaltır; boş saatte bir şey değişmez.
    ok::dersi_ata({a, "SALI", 3, ""}, {}, ok::CakismaKarari::DigerlerindenSil);
    ok::dersi_ata({a, "SALI", 5, ""}, {}, ok::CakismaKarari::DigerlerindenSil);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program"), 1);

    // Yazma bozulursa silmeler de geri alınır.
    calistir("CREATE TRIGGER bozuk BEFORE INSERT ON ogretmen_program BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    // dersi_ata would remove the 11-A lesson at Friday hour 8 before inserting 9-B. The trigger
    // makes the insert fail, and 11-A is still there afterwards.
    EXPECT_THROW(ok::dersi_ata({a, "CUMA", 8, "9-B"}, {}, ok::CakismaKarari::DigerlerindenSil), vt::VeritabaniHatasi);
    EXPECT_EQ(metin("SELECT sinif_adi FROM ogretmen_program WHERE ogretmen_id = ? AND gun = 'CUMA'", {a}), "11-A");
}

// İçe aktarma yazımları çağıranın işleminde çalışır ve onaylamaz.
TEST_F(OgretmenKayitlari, IceAktarmaYazimlariCagiraninIsleminde) {
    ok::unvan_degistir(b, ok::OKUL_MUDURU);
    {
        vt::Baglanti db;
        db.islem_baslat();
        // Deletes all teachers and programs inside the open transaction.
        ok::ogretmenleri_ve_programlari_sil(db);
        EXPECT_EQ(ok::dersi_olan_ogretmen_sayisi(db), 0);
        // A new name gets a new id; asking again with the same name returns that id.
        const auto id = ok::ogretmen_kimligi(db, "YENİ ÖĞRETMEN");
        ASSERT_TRUE(id);
        EXPECT_EQ(ok::ogretmen_kimligi(db, "YENİ ÖĞRETMEN"), id);
        ok::ders_satiri_ekle(db, *id, "PAZARTESİ", 1, "9-A");
        ok::ders_satiri_ekle(db, *id, "PAZARTESİ", 1, "9-A");   // iki kez okunan ders iki satır
        // tek_deger reads through the same connection, so it sees the uncommitted rows.
        EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM ogretmen_program")->tam(), 2);
        EXPECT_EQ(ok::dersi_olan_ogretmen_sayisi(db), 1);
    }
    // Nothing was committed, so the three teachers and five program rows from SetUp are back.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmenler"), 3);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program"), 5);

    // Müdür: yoksa eklenir, başka müdür kalmaz.
    vt::Baglanti db;
    db.islem_baslat();
    // MEHMET DEMİR does not exist yet, so he is added, and B loses the principal title given
    // above.
    ok::okul_muduru_yap(db, "MEHMET DEMİR");
    db.onayla();
    EXPECT_EQ(metin("SELECT group_concat(adi_soyadi) FROM ogretmenler WHERE unvan = 'Okul Müdürü'"), "MEHMET DEMİR");
}

}  // namespace

// Öğretmen ve sınıf adları görünmez denetim ve yön karakterlerinden arınır:
// yeni ad temiz yazılır, temiz yazılışı kayıtlı olan ad aynı öğretmendir.
TEST_F(OgretmenKayitlari, AdlarDenetimVeYonKarakterlerindenArinir) {
    using namespace std::string_literals;
    // The s suffix keeps the trailing NUL; the override mark, tab and NUL clean down to EFE SU.
    EXPECT_EQ(ok::ogretmen_ekle("\xE2\x80\xAE" "EFE\tSU\0"s), ok::EklemeSonucu::Eklendi);
    EXPECT_EQ(ok::ogretmen_ekle("EFE SU"), ok::EklemeSonucu::ZatenVar);
    // An isolate mark inside an existing name still matches that teacher.
    EXPECT_EQ(ok::ogretmen_ekle("ZEKİ\xE2\x81\xA6 ARSLAN"), ok::EklemeSonucu::ZatenVar);
    // The holder's name is cleaned before matching, so AYŞE KAYA gets the assistant title.
    ok::unvani_ata(ok::MUDUR_YARDIMCISI, "AYŞE KAYA\xE2\x80\xAC");
    // The class name is cleaned before it is stored, so the row reads 12-D.
    ok::dersi_ata({a, "PAZARTESİ", 1, "12-D\xC2\x85"}, {}, ok::CakismaKarari::DigerlerindenSil);
    // A conflict query with a marked class name still finds A's 12-D lesson.
    EXPECT_EQ(ok::cakisan_ogretmenler({b, "PAZARTESİ", 1, "\xE2\x80\xAD" "12-D"}).size(), 1u);
    {
        vt::Baglanti db;
        db.islem_baslat();
        // The cleaned name matches B and returns B's id without adding a row.
        EXPECT_EQ(ok::ogretmen_kimligi(db, "\xE2\x81\xA7ÇAĞLA BULUT"), b);
        ok::ders_satiri_ekle(db, b, "CUMA", 2, "9-A\0"s);
        // The BEL control is removed before matching; AYŞE KAYA becomes principal, and no one else
        // keeps the title.
        ok::okul_muduru_yap(db, "AYŞE\x07 KAYA"s);
        db.onayla();
    }
    // Four teachers in id order, all with clean names; EFE SU is the only new row.
    EXPECT_EQ(metin("SELECT group_concat(adi_soyadi || ':' || unvan, ', ') FROM (SELECT * FROM ogretmenler ORDER BY id)"),
              "ZEKİ ARSLAN:Öğretmen, ÇAĞLA BULUT:Öğretmen, AYŞE KAYA:Okul Müdürü, EFE SU:Öğretmen");
    // Exactly two rows match: 12-D on Monday and the cleaned 9-A on Friday.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM ogretmen_program WHERE sinif_adi IN ('12-D', '9-A') AND gun IN ('PAZARTESİ', 'CUMA')"), 2);
}
