// Sınıf ve öğrenci kayıtları: okuma sıraları, boş sütunlar, yazmaların
// sonucu ve açık işlemde yazmaların geri alınması.
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ok = ogrenci_kayitlari;

namespace {

// Each test gets a temporary home, a freshly set-up database and five classes inserted in an order
// unlike their sorted order. Only the ids of 10-B and 9-A are kept for the tests.
struct OgrenciKayitlari : ::testing::Test {
    test::GeciciEv ev;
    long long s9a = 0, s10b = 0;

    void SetUp() override {
        test::veritabani_kur();
        // No transaction is started here, so each insert is kept as soon as it runs.
        vt::Baglanti db;
        auto sinif = [&](const char* ad) {
            db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
            // The id is read on the same connection right after the insert.
            return static_cast<long long>(db.son_eklenen_id());
        };
        s10b = sinif("10-B");
        s9a = sinif("9-A");
        // MEZUN, HZ-A and 12A-B have no plain numeric level; they test the sort order.
        sinif("MEZUN");
        sinif("HZ-A");
        sinif("12A-B");
    }

    // Inserts a student with raw SQL, bypassing the module's write functions, so tests can store
    // NULLs or odd values. A nullptr passed as vt::Deger is stored as NULL, which later reads back
    // as std::nullopt.
    static long long ogrenci(const char* no, const char* ad, vt::Deger cins, vt::Deger sinif, vt::Deger durum,
                             vt::Deger ders) {
        vt::Baglanti db;
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id, ozel_durum, sinav_dersi) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {no, ad, cins, sinif, durum, ders});
        return db.son_eklenen_id();
    }
};

// Reduces a class list to its names for compact comparisons.
std::vector<std::string> adlar(const std::vector<ok::Sinif>& l) {
    std::vector<std::string> a;
    for (const auto& s : l) a.push_back(s.sinif_adi);
    return a;
}

}  // namespace

TEST_F(OgrenciKayitlari, SinifSirasiVeAdlaArama) {
    // "-" öncesi sayı değilse ya da "-" yoksa seviye 0; "12A" baştaki rakamlarıyla 12.
    EXPECT_EQ(adlar(ok::siniflar()), (std::vector<std::string>{"HZ-A", "MEZUN", "9-A", "10-B", "12A-B"}));
    EXPECT_EQ(ok::sinif_id_bul("9-A"), s9a);
    EXPECT_EQ(ok::sinif_id_bul("9-a"), std::nullopt) << "ad birebir eşleşir";
    // A name carrying SQL quote tricks is matched as literal text and finds nothing.
    EXPECT_EQ(ok::sinif_id_bul("9-A' OR '1'='1"), std::nullopt);
}

TEST_F(OgrenciKayitlari, SinifOgrencileriSayilarVeBosSutunlar) {
    const long long a = ogrenci("100", "ZEYNEP", "Kız", s9a, "Normal", "Sınıf Sınavı");
    const long long b = ogrenci("9", "ALİ", nullptr, s9a, nullptr, nullptr);
    ogrenci("10", "AYŞE", "K", s9a, "Katılmayacak", "Fizik");
    ogrenci("11", "CAN", "E", s10b, "Normal", nullptr);

    // Students come back ordered by school number as a number (9, 10, 100), not as text, where 100
    // would precede 9.
    const auto l = ok::sinif_ogrencileri(s9a);
    ASSERT_EQ(l.size(), 3u);
    // NULL gender, special status and exam subject come back as std::nullopt, not as empty
    // strings.
    EXPECT_EQ(l[0], (ok::Ogrenci{b, "9", "ALİ", std::nullopt, s9a, std::nullopt, std::nullopt}));
    EXPECT_EQ(l[1].okul_no, "10");
    EXPECT_EQ(l[2], (ok::Ogrenci{a, "100", "ZEYNEP", "Kız", s9a, "Normal", "Sınıf Sınavı"}));
    // An unknown class id gives an empty list, not an error.
    EXPECT_TRUE(ok::sinif_ogrencileri(9999).empty());

    EXPECT_EQ(ok::sinif_mevcudu(s9a), 3) << "her özel durum sayılır";
    EXPECT_EQ(ok::katilan_mevcut(s9a), 2) << "boş özel durum katılır, Katılmayacak katılmaz";
    EXPECT_EQ(ok::ogrenci_sayisi(), 4);
}

TEST_F(OgrenciKayitlari, EkranYazmalari) {
    // The apostrophe in the name must be stored unchanged.
    ASSERT_EQ(ok::ogrenci_ekle("7", "DENİZ O'NEIL", "Kız", s9a), ok::EklemeSonucu::Eklendi);
    const auto l = ok::sinif_ogrencileri(s9a);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].adi_soyadi, "DENİZ O'NEIL");
    EXPECT_EQ(l[0].ozel_durum, "Normal") << "sütun varsayılanı";
    EXPECT_EQ(l[0].sinav_dersi, "Sınıf Sınavı");

    // Aynı numara başka sınıfta da kayıtlı sayılır; hiçbir şey yazılmaz.
    EXPECT_EQ(ok::ogrenci_ekle("7", "BAŞKA", "Erkek", s10b), ok::EklemeSonucu::NumaraKayitli);
    EXPECT_EQ(ok::ogrenci_sayisi(), 1);

    ok::ozel_durumu_yaz(l[0].id, "En Ön Sıra");
    ok::sinav_dersini_yaz(l[0].id, "Fizik");
    // Each setter changes only its own column; reading both columns in one concatenated value
    // shows this.
    EXPECT_EQ(test::metin("SELECT ozel_durum || '|' || sinav_dersi FROM ogrenciler"), "En Ön Sıra|Fizik");
    ok::ogrenci_sil(l[0].id);
    EXPECT_EQ(ok::ogrenci_sayisi(), 0);

    // Benzersizlik dışındaki hata fırlatılır (numara kayıtlı sanılmaz).
    { vt::Baglanti db; db.calistir("CREATE TRIGGER dolu BEFORE INSERT ON ogrenciler BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"); }
    // The trigger aborts every insert, so student 8 is never written.
    EXPECT_THROW(ok::ogrenci_ekle("8", "X", "Erkek", s9a), vt::VeritabaniHatasi);
}

TEST_F(OgrenciKayitlari, AcikIslemdeYazmalarOnaysizGeriAlinir) {
    // Two committed students exist before the transaction, so the rollback can be checked against
    // them.
    const long long a = ogrenci("1", "ESKİ AD", "Erkek", s9a, "En Ön Sıra", "Fizik");
    ogrenci("2", "GİDEN", "Kız", s9a, "Normal", nullptr);
    {
        vt::Baglanti db;
        // Every write below goes through this connection and its open transaction, which is never
        // committed.
        db.islem_baslat();
        // The update by school number changes name, gender and class, and keeps special status and
        // exam subject (checked below).
        ok::ogrenci_numarayla_guncelle(db, "1", "YENİ AD", "Kız", s10b);
        ok::ogrenci_numarayla_sil(db, "2");
        const auto yeni = ok::sinif_yoksa_ekle(db, "11-C");
        ASSERT_TRUE(yeni);
        EXPECT_EQ(ok::sinif_yoksa_ekle(db, "11-C"), yeni) << "var olan sınıf yeniden eklenmez";
        ok::ogrenci_ekle(db, "3", "YENİ", "Erkek", *yeni);
        // Within the transaction, a duplicate number through the overload taking db throws. The
        // overload without a connection returns NumaraKayitli instead.
        EXPECT_THROW(ok::ogrenci_ekle(db, "3", "İKİNCİ", "Erkek", *yeni), vt::VeritabaniHatasi);

        // Reads through the same connection see the uncommitted writes: student 2 is gone and 3 is
        // new, leaving two rows.
        const auto hepsi = ok::tum_ogrenciler(db);
        ASSERT_EQ(hepsi.size(), 2u);
        EXPECT_EQ(hepsi[0], (ok::Ogrenci{a, "1", "YENİ AD", "Kız", s10b, "En Ön Sıra", "Fizik"}))
            << "özel durum ve sınav dersi korunur";
        // Only classes that have students are listed. 9-A drops out after the update and delete.
        // The list is sorted here because its order is not under test.
        auto siniflar = ok::ogrencili_sinif_adlari(db);
        std::sort(siniflar.begin(), siniflar.end());
        EXPECT_EQ(siniflar, (std::vector<std::string>{"10-B", "11-C"}));

        // Clears the students inside the same transaction, so the loader starts from an empty
        // table.
        ok::hepsini_sil(db);
        ok::OgrenciYukleyici yukleyici(db);
        // 9-A already exists, so this returns its existing id.
        const auto s = ok::sinif_yoksa_ekle(db, "9-A");
        yukleyici.yaz("5", "BİR", "Kız", *s);
        yukleyici.yaz("5", "İKİ", "Erkek", *s);   // aynı numara: satırın yerine geçer
        EXPECT_EQ(ok::tum_ogrenciler(db).size(), 1u);
        EXPECT_EQ(ok::tum_ogrenciler(db)[0].adi_soyadi, "İKİ");
        // onay yok: bağlantı kapanınca hepsi geri alınır
    }
    // The connection was destroyed without onayla, so the two original students, the old name and
    // the absence of 11-C show that every write was undone.
    EXPECT_EQ(ok::ogrenci_sayisi(), 2);
    EXPECT_EQ(ok::sinif_id_bul("11-C"), std::nullopt);
    EXPECT_EQ(test::metin("SELECT adi_soyadi FROM ogrenciler WHERE okul_no = '1'"), "ESKİ AD");
}

TEST_F(OgrenciKayitlari, SinavaGirecekOgrenciler) {
    const long long a = ogrenci("501", "ZEYNEP", nullptr, s10b, "En Ön Sıra", nullptr);
    ogrenci("502", "KATILMAZ", "Kız", s10b, "Katılmayacak", nullptr);
    ogrenci("503", "DURUMSUZ", "Kız", s10b, nullptr, nullptr);
    ogrenci("504", "SINIFSIZ", "Kız", 9999, "Normal", nullptr);
    const long long b = ogrenci("12", "AHMET", "Erkek", s9a, "", "Fizik");
    vt::Baglanti db;
    // A student with NULL status and one whose class id does not exist are left out. The
    // empty-string status of AHMET is kept, and each row carries its class name rather than its
    // id.
    EXPECT_EQ(ok::sinava_girecek_ogrenciler(db),
              (std::vector<ok::SinifliOgrenci>{{a, "501", "ZEYNEP", std::nullopt, "10-B", "En Ön Sıra", std::nullopt},
                                               {b, "12", "AHMET", "Erkek", "9-A", "", "Fizik"}}));
}

TEST_F(OgrenciKayitlari, TabloYoksaHataCagiranaUlasir) {
    { vt::Baglanti db; db.calistir("ALTER TABLE ogrenciler RENAME TO ogrenciler_yedek"); }
    // With the students table renamed away, both reads and writes throw instead of returning empty
    // results or a status code.
    EXPECT_THROW(ok::sinif_ogrencileri(s9a), vt::VeritabaniHatasi);
    EXPECT_THROW(ok::ogrenci_sayisi(), vt::VeritabaniHatasi);
    EXPECT_THROW(ok::ogrenci_ekle("1", "A", "Kız", s9a), vt::VeritabaniHatasi);
}

// Her yazma adı görünmez denetim ve yön karakterlerinden arındırır (ekran ve
// içe aktarma aynı yoldan geçer); sınıf adı temiz yazılışıyla eşleşir.
TEST_F(OgrenciKayitlari, AdlarDenetimVeYonKarakterlerindenArinir) {
    using namespace std::string_literals;
    const std::string sag_sola = "\xE2\x80\xAE";   // U+202E
    EXPECT_EQ(ok::ogrenci_ekle("1", sag_sola + "VELVE ALİ", "Erkek", s9a), ok::EklemeSonucu::Eklendi);
    {
        vt::Baglanti db;
        db.islem_baslat();
        // The name with a trailing invisible mark cleans to 9-A and returns the existing id; no
        // class is added.
        EXPECT_EQ(ok::sinif_yoksa_ekle(db, "9-A\xE2\x81\xA9"), s9a);
        // The s suffix keeps the trailing NUL. After the tab and NUL are cleaned, 11-C is created
        // under its clean name.
        const auto s11c = ok::sinif_yoksa_ekle(db, "\t11-C\0"s);
        EXPECT_EQ(s11c, ok::sinif_id_bul(db, "11-C"));
        ok::OgrenciYukleyici yukleyici(db);
        // Loader writes are cleaned as well: dropping the NUL leaves AYŞE YILMAZ.
        yukleyici.yaz("2", "AYŞE\0 YILMAZ"s, "Kız", s9a);
        ok::ogrenci_ekle(db, "3", "CAN\r\nER", "Erkek", s10b);
        ok::ogrenci_ekle(db, "4", "ESKİ AD", "Erkek", s10b);
        // The update also cleans: the direction mark and the ESC control are removed.
        ok::ogrenci_numarayla_guncelle(db, "4", "YENİ\xE2\x80\xAA AD\x1B", "Erkek", s9a);
        // Committed, so the checks below read the cleaned rows from a new connection.
        db.onayla();
    }
    // The CAST orders rows by school number as a number.
    EXPECT_EQ(test::metin("SELECT group_concat(okul_no || ':' || adi_soyadi, ', ') FROM "
                          "(SELECT * FROM ogrenciler ORDER BY CAST(okul_no AS INTEGER))"),
              "1:VELVE ALİ, 2:AYŞE YILMAZ, 3:CAN ER, 4:YENİ AD");
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM siniflar WHERE sinif_adi = '11-C'"), 1);
    // Five classes from SetUp plus 11-C; the dirty 9-A spelling added no row.
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM siniflar"), 6);
}
