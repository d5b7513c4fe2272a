// Ders ve müfredat deposu: okumalar, müfredat kuralları ve içe aktarma yazımları
// (pencere yok; gerçek SQLite dosyası).
#include "hazir_veritabani.h"
#include "ortak/test_yardimci.h"
#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dk = ders_kayitlari;

namespace {

using test::sayi;

// Runs a single statement on its own connection. Tests use it to reshape data or schema between
// calls to the code under test.
void calistir(const std::string& sql) {
    vt::Baglanti db;
    db.calistir(sql);
}

// Classes are inserted with 10-B first, so ids run 10-B < 9-A < HZ-A, which lets the tests tell id
// order from level order. The courses are FİZİK (3, open), MÜZİK (1, closed) and ARAŞTIRMA with
// NULL difficulty and flag. Curriculum rows: 9-A/FİZİK closed, 10-B/FİZİK open, 9-A/MÜZİK closed.
struct DersKayitlari : ::testing::Test {
    test::GeciciEv ev;
    long long s9a = 0, s10b = 0;
    long long fizik = 0, muzik = 0, bos = 0;

    void SetUp() override {
        test::veritabani_kur();
        vt::Baglanti db;
        // The whole setup is written in one transaction and committed by `onayla`.
        db.islem_baslat();
        auto ekle = [&](const char* sql, std::vector<vt::Deger> d) {
            db.calistir(sql, d);
            return static_cast<long long>(db.son_eklenen_id());
        };
        s10b = ekle("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"10-B"});
        s9a = ekle("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"9-A"});
        ekle("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"HZ-A"});
        fizik = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"FİZİK", 3, 1});
        muzik = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"MÜZİK", 1, 0});
        // Boş zorluk ve bayrak: okuyan 2 ve 1 sayar.
        bos = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, NULL, NULL)", {"ARAŞTIRMA"});
        for (auto [sinif, ders, bayrak] : std::vector<std::tuple<long long, long long, int>>{
                 {s9a, fizik, 0}, {s10b, fizik, 1}, {s9a, muzik, 0}})
            db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)",
                        {sinif, ders, bayrak});
        db.onayla();
    }

    // Reads the stored flag of one class-course row.
    long long satir_bayragi(long long sinif, long long ders) {
        return sayi("SELECT ortak_sinav FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {sinif, ders});
    }
};

// Extracts course names in their returned order, for list comparisons.
std::vector<std::string> adlar(const std::vector<dk::Ders>& l) {
    std::vector<std::string> r;
    for (const auto& d : l) r.push_back(d.ders_adi);
    return r;
}

// Müfredat bayrağı yalnız 1 (ya da 1.0) ise ortak; eski dosyada satırı olan her ders ortak.
TEST_F(DersKayitlari, MufredatDurumuVeSinavaDahilYerelDersler) {
    using D = dk::MufredatDurumu;
    // MÜZİK's only row now holds the real value 1.0. That row reads as Ortak, so both FİZİK (open
    // on 10-B) and MÜZİK count as included.
    calistir("UPDATE sinif_dersleri SET ortak_sinav = 1.0 WHERE ders_id = " + std::to_string(muzik));
    {
        vt::Baglanti db;
        EXPECT_EQ(dk::mufredat_durumu(db, s10b, fizik), D::Ortak);
        EXPECT_EQ(dk::mufredat_durumu(db, s9a, fizik), D::OrtakDegil);
        EXPECT_EQ(dk::mufredat_durumu(db, s9a, muzik), D::Ortak);
        // Yok is returned when the class has no row for the course at all.
        EXPECT_EQ(dk::mufredat_durumu(db, s10b, muzik), D::Yok);
        // The result's order is not part of the contract, so it is sorted before comparing.
        auto dahil = dk::sinava_dahil_yerel_dersler(db);
        std::sort(dahil.begin(), dahil.end());
        EXPECT_EQ(dahil, (std::vector<long long>{fizik, muzik}));
    }
    // Every row becomes the text 'evet', and MÜZİK's row then becomes NULL. Both read as
    // OrtakDegil, so neither text nor NULL counts as an open flag.
    calistir("UPDATE sinif_dersleri SET ortak_sinav = 'evet'");   // metin bayrak açık değildir
    calistir("UPDATE sinif_dersleri SET ortak_sinav = NULL WHERE ders_id = " + std::to_string(muzik));
    {
        vt::Baglanti db;
        EXPECT_EQ(dk::mufredat_durumu(db, s10b, fizik), D::OrtakDegil);
        EXPECT_EQ(dk::mufredat_durumu(db, s9a, muzik), D::OrtakDegil);
    }

    calistir("DROP TABLE sinif_dersleri");
    // This old schema has no flag column. Any existing row reads as Ortak and a missing row reads
    // as Yok, yet with no flag column the included list comes back empty.
    calistir("CREATE TABLE sinif_dersleri (sinif_id INTEGER, ders_id INTEGER, PRIMARY KEY (sinif_id, ders_id))");
    calistir("INSERT INTO sinif_dersleri VALUES (" + std::to_string(s9a) + ", " + std::to_string(fizik) + ")");
    vt::Baglanti db;
    EXPECT_EQ(dk::mufredat_durumu(db, s9a, fizik), D::Ortak);
    EXPECT_EQ(dk::mufredat_durumu(db, s10b, fizik), D::Yok);
    EXPECT_TRUE(dk::sinava_dahil_yerel_dersler(db).empty());
    calistir("DROP TABLE sinif_dersleri");
    // With the table gone, the error propagates rather than being read as Yok.
    EXPECT_THROW(dk::mufredat_durumu(db, s9a, fizik), vt::VeritabaniHatasi);   // tablo yok: boş sanılmaz
}

TEST_F(DersKayitlari, OkumalarSiraBosDegerVeEskiSema) {
    // The default order follows insertion: FİZİK, MÜZİK, ARAŞTIRMA.
    const auto dersler = dk::dersleri_getir();
    EXPECT_EQ(adlar(dersler), (std::vector<std::string>{"FİZİK", "MÜZİK", "ARAŞTIRMA"}));
    EXPECT_EQ(dersler[1], (dk::Ders{muzik, "MÜZİK", 1, 0}));
    EXPECT_EQ(dersler[2], (dk::Ders{bos, "ARAŞTIRMA", std::nullopt, std::nullopt}));
    // NULL columns stay `nullopt` in Ders, and the accessors supply 2 and 1.
    EXPECT_EQ(dersler[2].zorluk_ya_da_varsayilan(), 2);
    EXPECT_EQ(dersler[2].bayrak_ya_da_varsayilan(), 1);
    // Düz metin sırası: "A" < "F" < "M".
    EXPECT_EQ(adlar(dk::dersleri_getir(dk::Sira::Ad)), (std::vector<std::string>{"ARAŞTIRMA", "FİZİK", "MÜZİK"}));
    EXPECT_EQ(dk::ders_getir(muzik)->ders_adi, "MÜZİK");
    // An unknown id yields an empty optional.
    EXPECT_FALSE(dk::ders_getir(9999));
    EXPECT_EQ(dk::sinif_dersi_getir(s9a, fizik), (dk::SinifDersi{s9a, fizik, 0}));
    EXPECT_FALSE(dk::sinif_dersi_getir(s10b, muzik));

    // Müfredat: silinmiş dersin sınıf satırı görünmez.
    calistir("DELETE FROM dersler WHERE ders_adi = 'MÜZİK'");
    // Deleting MÜZİK from `dersler` leaves its class row in place, but the curriculum read skips
    // rows whose course is missing. Only FİZİK is left for 9-A.
    const auto m = dk::sinif_mufredati_getir(s9a);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].ders.ders_adi, "FİZİK");
    EXPECT_EQ(m[0].satir, (dk::SinifDersi{s9a, fizik, 0}));

    // Sınıf okumaları: seviye sırası (HZ önde) ve kimlik sırası.
    std::vector<std::string> siniflar;
    for (const auto& sinif : ogrenci_kayitlari::siniflar()) siniflar.push_back(sinif.sinif_adi);
    // Level order puts HZ ahead of 9 and 9 ahead of 10. Id order follows the fixture's insertion
    // order instead.
    EXPECT_EQ(siniflar, (std::vector<std::string>{"HZ-A", "9-A", "10-B"}));
    EXPECT_EQ(ogrenci_kayitlari::sinif_adlari_kimlik_sirasiyla(), (std::vector<std::string>{"10-B", "9-A", "HZ-A"}));

    // `ortak_sinav` sütunu olmayan eski dosya: her ders sınava dahil okunur.
    calistir("DROP TABLE dersler");
    // Older file without the `ortak_sinav` column. Reads fill in flag 1 for every course, both in
    // the list and by id.
    calistir("CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, "
             "zorluk INTEGER DEFAULT 2)");
    calistir("INSERT INTO dersler (ders_adi, zorluk) VALUES ('KİMYA', 3)");
    ASSERT_EQ(dk::dersleri_getir().size(), 1u);
    EXPECT_EQ(dk::dersleri_getir().front().ortak_sinav, 1);
    EXPECT_EQ(dk::ders_getir(1)->ortak_sinav, 1);
    // Başka hatalar geri düşülmeden geçer.
    calistir("DROP TABLE dersler");
    // Only the missing-column case falls back to the default; a missing table throws.
    EXPECT_THROW(dk::dersleri_getir(), vt::VeritabaniHatasi);
}

TEST_F(DersKayitlari, DersEklemeZorlukAraligi) {
    struct Durum {
        const char* ad;
        std::optional<long long> zorluk;
        bool dahil;
        long long beklenen_zorluk, beklenen_bayrak;
    };
    // 1-3 dışı ya da verilmemiş zorluk: 2 ve 1 (seçilen bayrak yok sayılır).
    for (const Durum& d : {Durum{"A", 3, false, 3, 0}, Durum{"B", 1, true, 1, 1}, Durum{"C", std::nullopt, false, 2, 1},
                           Durum{"D", 0, false, 2, 1}, Durum{"E", 4, false, 2, 1}}) {
        // Expected results: A gives 3|0, B gives 1|1, and C, D and E give 2|1 with their chosen
        // flag ignored. Five additions plus three fixture courses make the 8 counted below,
        // because the duplicate FİZİK is not added.
        EXPECT_EQ(dk::ders_ekle(d.ad, d.zorluk, d.dahil), dk::EklemeSonucu::Eklendi) << d.ad;
        EXPECT_EQ(sayi("SELECT zorluk FROM dersler WHERE ders_adi = ?", {d.ad}), d.beklenen_zorluk) << d.ad;
        EXPECT_EQ(sayi("SELECT ortak_sinav FROM dersler WHERE ders_adi = ?", {d.ad}), d.beklenen_bayrak) << d.ad;
    }
    EXPECT_EQ(dk::ders_ekle("FİZİK", 1, false), dk::EklemeSonucu::ZatenVar);
    // ZatenVar leaves the existing course's difficulty at 3.
    EXPECT_EQ(sayi("SELECT zorluk FROM dersler WHERE id = ?", {fizik}), 3);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler"), 8);

    // Values outside 1..3 are rejected, and the same value as stored reports Degismedi. A NULL
    // difficulty counts as 2, so setting 2 writes nothing and the column stays NULL.
    EXPECT_EQ(dk::zorluk_degistir(fizik, 4), dk::Degisim::Reddedildi);
    EXPECT_EQ(dk::zorluk_degistir(fizik, 0), dk::Degisim::Reddedildi);
    EXPECT_EQ(dk::zorluk_degistir(fizik, 3), dk::Degisim::Degismedi);
    EXPECT_EQ(dk::zorluk_degistir(bos, 2), dk::Degisim::Degismedi);   // boş zorluk 2 sayılır
    EXPECT_TRUE(test::metin("SELECT typeof(zorluk) FROM dersler WHERE id = ?", {bos}) == "null");
    EXPECT_EQ(dk::zorluk_degistir(fizik, 1), dk::Degisim::Yazildi);
    EXPECT_EQ(sayi("SELECT zorluk FROM dersler WHERE id = ?", {fizik}), 1);
}

TEST_F(DersKayitlari, DersBayragiSinifSatirlarinaTekIslemdeIner) {
    // FİZİK's flag is already 1, so nothing is written and 9-A's own closed row survives.
    EXPECT_EQ(dk::ders_bayragini_degistir(fizik, true), dk::Degisim::Degismedi);
    EXPECT_EQ(satir_bayragi(s9a, fizik), 0);   // değişmedi: sınıfın kendi kapattığı satır kalır

    // Closing the course writes its flag and every one of its class rows to 0. Reopening then sets
    // every FİZİK row to 1, including 9-A's earlier closed row, while MÜZİK's row is untouched.
    EXPECT_EQ(dk::ders_bayragini_degistir(fizik, false), dk::Degisim::Yazildi);
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM dersler WHERE id = ?", {fizik}), 0);
    EXPECT_EQ(satir_bayragi(s10b, fizik), 0);
    EXPECT_EQ(dk::ders_bayragini_degistir(fizik, true), dk::Degisim::Yazildi);
    EXPECT_EQ(satir_bayragi(s9a, fizik), 1);   // açılınca hepsi açılır
    EXPECT_EQ(satir_bayragi(s10b, fizik), 1);
    // A nonexistent course counts as open, so asking to open it is Degismedi.
    EXPECT_EQ(satir_bayragi(s9a, muzik), 0);   // başka dersin satırı

    // Olmayan ders açık sayılır.
    EXPECT_EQ(dk::ders_bayragini_degistir(9999, true), dk::Degisim::Degismedi);

    // Sınıf satırlarının yazılması bozulursa dersin kendi bayrağı da yazılmaz.
    calistir("CREATE TRIGGER bozuk BEFORE UPDATE ON sinif_dersleri BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    EXPECT_THROW(dk::ders_bayragini_degistir(fizik, false), vt::VeritabaniHatasi);
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM dersler WHERE id = ?", {fizik}), 1);
}

TEST_F(DersKayitlari, SinifSatiriGenelKapaliDersteAcilamaz) {
    // A class row cannot be opened while its course flag is 0, as with MÜZİK. Closing an already
    // closed row reports Degismedi.
    EXPECT_EQ(dk::sinif_bayragini_degistir(s9a, muzik, true), dk::Degisim::Reddedildi);
    EXPECT_EQ(satir_bayragi(s9a, muzik), 0);
    EXPECT_EQ(dk::sinif_bayragini_degistir(s9a, muzik, false), dk::Degisim::Degismedi);

    // Opening 9-A/FİZİK writes only that row; 10-B was already 1. Closing 10-B afterwards changes
    // neither 9-A nor the course flag.
    EXPECT_EQ(dk::sinif_bayragini_degistir(s9a, fizik, true), dk::Degisim::Yazildi);
    EXPECT_EQ(satir_bayragi(s9a, fizik), 1);
    EXPECT_EQ(satir_bayragi(s10b, fizik), 1);
    EXPECT_EQ(dk::sinif_bayragini_degistir(s10b, fizik, false), dk::Degisim::Yazildi);
    EXPECT_EQ(satir_bayragi(s10b, fizik), 0);
    EXPECT_EQ(satir_bayragi(s9a, fizik), 1);
    EXPECT_EQ(sayi("SELECT ortak_sinav FROM dersler WHERE id = ?", {fizik}), 1);

    // İçe aktarılmış açık satır kapalı derste kapatılabilir; olmayan satır açık sayılır.
    vt::Baglanti().calistir("UPDATE sinif_dersleri SET ortak_sinav = 1 WHERE ders_id = ?", {muzik});
    // After the update, MÜZİK's row on 9-A is open even though the course is closed, and closing
    // it is allowed. 10-B has no row for ARAŞTIRMA; that missing row counts as open, so opening it
    // is Degismedi.
    EXPECT_EQ(dk::sinif_bayragini_degistir(s9a, muzik, false), dk::Degisim::Yazildi);
    EXPECT_EQ(dk::sinif_bayragini_degistir(s10b, bos, true), dk::Degisim::Degismedi);
}

TEST_F(DersKayitlari, SinifaEkleKaldirVeSilme) {
    // Sınıf satırı dersin kendi bayrağını alır; boş bayrak 1.
    EXPECT_EQ(dk::sinifa_ders_ekle(s10b, muzik), dk::EklemeSonucu::Eklendi);
    // A new row copies the course flag: MÜZİK gives 0, and ARAŞTIRMA's NULL gives 1. The count of
    // 3 is the fixture's FİZİK row plus the two new rows, since the duplicate is not added.
    EXPECT_EQ(satir_bayragi(s10b, muzik), 0);
    EXPECT_EQ(dk::sinifa_ders_ekle(s10b, bos), dk::EklemeSonucu::Eklendi);
    EXPECT_EQ(satir_bayragi(s10b, bos), 1);
    EXPECT_EQ(dk::sinifa_ders_ekle(s10b, muzik), dk::EklemeSonucu::ZatenVar);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE sinif_id = ?", {s10b}), 3);

    dk::siniftan_ders_kaldir(s10b, muzik);
    EXPECT_FALSE(dk::sinif_dersi_getir(s10b, muzik));

    // Ders silinince sınıf satırları kalır.
    dk::ders_sil(fizik);
    // Deleting a course leaves its class rows. FİZİK's 2 rows remain. After deleting all courses,
    // 4 rows are left: 3 from the fixture, plus 2 added, minus the removed 10-B/MÜZİK.
    EXPECT_FALSE(dk::ders_getir(fizik));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE ders_id = ?", {fizik}), 2);
    dk::tum_dersleri_sil();
    EXPECT_TRUE(dk::dersleri_getir().empty());
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri"), 4);
}

// İçe aktarma yazımları çağıranın işleminde çalışır ve onaylamaz.
TEST_F(DersKayitlari, IceAktarmaYazimlariCagiraninIsleminde) {
    {
        // No commit happens in this block, so the delete and inserts are gone once the connection
        // closes. The fixture counts of 3 and 3 come back.
        vt::Baglanti db;
        db.islem_baslat();
        dk::dersleri_ve_mufredatlari_sil(db);
        // Looking up an existing name returns its id with `yeni` false and ignores the new
        // difficulty and flag. This is why KİMYA later reads 3|0.
        const auto yeni = dk::ders_bul_ya_da_ekle(db, "KİMYA", 3, 0);
        EXPECT_TRUE(yeni.yeni);
        EXPECT_EQ(dk::ders_bul_ya_da_ekle(db, "KİMYA", 1, 1).id, yeni.id);
        EXPECT_FALSE(dk::ders_bul_ya_da_ekle(db, "KİMYA", 1, 1).yeni);
        dk::sinifa_bagla(db, s9a, yeni.id, 0);
        // Linking the same pair again does not change the row; it keeps flag 0.
        dk::sinifa_bagla(db, s9a, yeni.id, 1);   // var olan bağa dokunulmaz
        EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM dersler")->tam(), 1);
        // Onaylanmadan kapanır: hiçbir şey kalmaz.
    }
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM dersler"), 3);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri"), 3);

    vt::Baglanti db;
    db.islem_baslat();
    const auto k = dk::ders_bul_ya_da_ekle(db, "KİMYA", 3, 0);
    dk::sinifa_bagla(db, s9a, k.id, 0);
    dk::sinifa_bagla(db, s9a, k.id, 1);
    // A `nullopt` flag leaves the column to its default, which reads as 1 for both the course and
    // the class row.
    const auto v = dk::ders_bul_ya_da_ekle(db, "VARSAYILAN", 1, std::nullopt);   // bayrak sütunun varsayılanı
    dk::sinifa_bagla(db, s10b, v.id, std::nullopt);
    db.onayla();
    EXPECT_EQ(test::metin("SELECT zorluk || '|' || ortak_sinav FROM dersler WHERE ders_adi = 'KİMYA'"), "3|0");
    EXPECT_EQ(satir_bayragi(s9a, k.id), 0);
    EXPECT_EQ(test::metin("SELECT zorluk || '|' || ortak_sinav FROM dersler WHERE id = ?", {v.id}), "1|1");
    EXPECT_EQ(satir_bayragi(s10b, v.id), 1);
}

// Both tables use the old schema with no flag columns. The import writes still succeed, storing
// only name, difficulty and the link.
TEST_F(DersKayitlari, IceAktarmaEskiSemayaBayraksizYazar) {
    calistir("DROP TABLE dersler");
    calistir("DROP TABLE sinif_dersleri");
    calistir("CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, "
             "zorluk INTEGER DEFAULT 2)");
    calistir("CREATE TABLE sinif_dersleri (sinif_id INTEGER, ders_id INTEGER, UNIQUE(sinif_id, ders_id))");
    vt::Baglanti db;
    db.islem_baslat();
    const auto d = dk::ders_bul_ya_da_ekle(db, "FİZİK", 3, 0);
    dk::sinifa_bagla(db, s9a, d.id, 0);
    db.onayla();
    EXPECT_EQ(test::metin("SELECT ders_adi || '|' || zorluk FROM dersler"), "FİZİK|3");
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {s9a, d.id}), 1);
}

}  // namespace

// Ders adları görünmez denetim ve yön karakterlerinden arınır: ekranın ve içe
// aktarmanın yazdığı ad, temiz yazılışı kayıtlı olan dersle aynıdır.
TEST_F(DersKayitlari, AdlarDenetimVeYonKarakterlerindenArinir) {
    using namespace std::string_literals;
    // Each name carries an invisible control or direction character at its start or end. After
    // stripping, the MÜZİK and FİZİK variants match the existing courses, while the other two
    // become new courses under their clean names.
    EXPECT_EQ(dk::ders_ekle("MÜZİK\0"s, 1, false), dk::EklemeSonucu::ZatenVar);
    EXPECT_EQ(dk::ders_ekle("\xE2\x80\xAE" "ASTRONOMİ\t", 2, true), dk::EklemeSonucu::Eklendi);
    vt::Baglanti db;
    db.islem_baslat();
    EXPECT_EQ(dk::ders_bul_ya_da_ekle(db, "FİZİK\xE2\x81\xA9", 3, 1).id, fizik);
    const dk::DersKimligi yeni = dk::ders_bul_ya_da_ekle(db, "\x1F" "FELSEFE", 2, std::nullopt);
    EXPECT_TRUE(yeni.yeni);
    db.onayla();
    // The new courses follow the fixture courses in insertion order, stored without the stripped
    // characters.
    EXPECT_EQ(adlar(dk::dersleri_getir()), (std::vector<std::string>{"FİZİK", "MÜZİK", "ARAŞTIRMA", "ASTRONOMİ", "FELSEFE"}));
}
