// Kişisel sınav kâğıdı şablonları: ekle-ya-da-değiştir, silme kapsamı, boş sütunlar.
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/sablon_kayitlari/sablon_kayitlari.h"

#include <gtest/gtest.h>

namespace sk = sablon_kayitlari;

namespace {
// Gives each test a temporary home and a freshly set-up database. Templates are looked up by
// distribution name and lesson name together.
struct SablonKayitlari : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override { test::veritabani_kur(); }
};
}  // namespace

TEST_F(SablonKayitlari, KaydetmeAyniSatiriGunceller) {
    const std::string D = "14.01.2025 - 3. Ders";
    // For an absent template, the existence check is false and the lookup returns nullopt.
    EXPECT_FALSE(sk::sablon_var_mi(D, "MATEMATİK"));
    EXPECT_EQ(sk::sablon_getir(D, "MATEMATİK"), std::nullopt);

    // The apostrophe in the path must be stored unchanged.
    sk::sablon_kaydet(D, "MATEMATİK", "/a/mat'1.pdf", "1,2,3,4", "5,6,7,8");
    const auto ilk = sk::sablon_getir(D, "MATEMATİK");
    ASSERT_TRUE(ilk);
    // The id is taken from the result, since only the other fields are known in advance.
    EXPECT_EQ(*ilk, (sk::Sablon{ilk->id, D, "MATEMATİK", "/a/mat'1.pdf", "1,2,3,4", "5,6,7,8"}));

    // Saving the same pair again updates the row in place: there is still one row with the same
    // id.
    sk::sablon_kaydet(D, "MATEMATİK", "/b/mat2.pdf", "9,9,9,9", "0,0,0,0");
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM kisisel_sinav_sablonlari"), 1);
    EXPECT_EQ(*sk::sablon_getir(D, "MATEMATİK"), (sk::Sablon{ilk->id, D, "MATEMATİK", "/b/mat2.pdf", "9,9,9,9", "0,0,0,0"}));
    EXPECT_FALSE(sk::sablon_var_mi("Başka Dağıtım", "MATEMATİK"));
    EXPECT_FALSE(sk::sablon_var_mi(D, "matematik")) << "ders adı birebir eşleşir";
}

TEST_F(SablonKayitlari, SilmelerinKapsami) {
    sk::sablon_kaydet("A", "FİZİK", "f", "", "");
    sk::sablon_kaydet("A", "KİMYA", "k", "", "");
    sk::sablon_kaydet("B", "FİZİK", "f", "", "");
    // Deleting one pair leaves the same lesson in other distributions and the other lessons of
    // that distribution.
    sk::sablon_sil("A", "FİZİK");
    EXPECT_FALSE(sk::sablon_var_mi("A", "FİZİK"));
    EXPECT_TRUE(sk::sablon_var_mi("A", "KİMYA"));
    EXPECT_TRUE(sk::sablon_var_mi("B", "FİZİK"));
    {
        vt::Baglanti db;
        db.islem_baslat();
        // The distribution-wide and full deletes run in the open transaction, and reads through db
        // see them.
        sk::dagitimin_sablonlarini_sil(db, "A");
        EXPECT_FALSE(sk::sablon_getir(db, "A", "KİMYA"));
        EXPECT_TRUE(sk::sablon_getir(db, "B", "FİZİK"));
        sk::tum_sablonlari_sil(db);
        // onay yok: geri alınır
    }
    // Not committed, so the two templates from before the block are back.
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM kisisel_sinav_sablonlari"), 2);
}

TEST_F(SablonKayitlari, BosSutunlarBosMetinOlur) {
    {
        vt::Baglanti db;
        // Only the key columns are given, leaving the other columns NULL.
        db.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi) VALUES ('A', 'TARİH')");
    }
    const auto s = sk::sablon_getir("A", "TARİH");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pdf_yolu, "");
    EXPECT_EQ(s->ogr_kutu, "");
    EXPECT_EQ(s->sinav_kutu, "");
}

TEST_F(SablonKayitlari, YazilamayanSablonHicbirSeyDegistirmez) {
    sk::sablon_kaydet("A", "FİZİK", "eski", "1", "2");
    {
        vt::Baglanti db;
        db.calistir("CREATE TRIGGER dolu BEFORE UPDATE ON kisisel_sinav_sablonlari BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    }
    // The update trigger makes the replacing save fail; it throws, and the old path stays.
    EXPECT_THROW(sk::sablon_kaydet("A", "FİZİK", "yeni", "3", "4"), vt::VeritabaniHatasi);
    EXPECT_EQ(sk::sablon_getir("A", "FİZİK")->pdf_yolu, "eski");
}
