// Salon kayıtları: ekleme ve silme, içe aktarmanın açık işlemdeki yazmaları.
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/salon_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

namespace sk = salon_kayitlari;

namespace {
// Each test gets its own temporary home and a database from test::veritabani_kur, which already
// holds the template salon "Salon-1". That is why one added salon makes the count 2.
struct SalonKayitlari : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override { test::veritabani_kur(); }
};

// Keeps names in list order, so comparisons also check the ordering the functions return.
std::vector<std::string> adlar(const std::vector<SalonListeKaydi>& l) {
    std::vector<std::string> a;
    for (const auto& s : l) a.push_back(s.ad);
    return a;
}
}  // namespace

TEST_F(SalonKayitlari, EklemeVeSilme) {
    const long long id = sk::salon_ekle("KÜTÜPHANE");
    // A new salon gets 7 rows and 3 columns by default; the concatenation gives "7x3".
    EXPECT_EQ(test::metin("SELECT satir_sayisi || 'x' || sutun_sayisi FROM salonlar WHERE id = ?", {id}), "7x3");
    EXPECT_THROW(sk::salon_ekle("KÜTÜPHANE"), vt::VeritabaniHatasi);
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM salonlar"), 2);

    // Silme yalnız salon satırını götürür; sıraları yerinde kalır.
    SalonPlan plan(id, "KÜTÜPHANE", 7, 3);
    salon_planini_kaydet(id, plan.grid);
    sk::salon_sil(id);
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM salonlar WHERE id = ?", {id}), 0);
    // The 7 × 3 = 21 seat rows saved by salon_planini_kaydet outlive the deleted salon.
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM salon_siralar WHERE salon_id = ?", {id}), 21);
}

TEST_F(SalonKayitlari, AcikIslemdeOkumaVeYazmalar) {
    const long long b = sk::salon_ekle("B");
    const long long a = sk::salon_ekle("A");
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, 1, 0, 'BOS')", {a});
        db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, 0, 2, 'TEKLI')", {a});
        db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, 0, 0, 'CIFTLI')", {a});
    }
    vt::Baglanti db;
    // The list is in id order, not name order: the template first, then B (added before A).
    EXPECT_EQ(adlar(sk::salonlar_id_sirasiyla(db)), (std::vector<std::string>{"Salon-1", "B", "A"}));
    EXPECT_EQ(sk::salon_id_bul(db, "A"), a);
    // The name lookup is case-sensitive, so "a" finds nothing.
    EXPECT_EQ(sk::salon_id_bul(db, "a"), std::nullopt);
    // Seats come back sorted by row, then column, whatever the insertion order was.
    EXPECT_EQ(sk::salon_siralari(db, a), (std::vector<SiraSatiri>{{0, 0, "CIFTLI"}, {0, 2, "TEKLI"}, {1, 0, "BOS"}}));
    EXPECT_TRUE(sk::salon_siralari(db, b).empty());

    // Writes inside the open transaction are visible to reads on the same connection; geri_al
    // restores 3 salons and A's 3 seats.
    db.islem_baslat();
    sk::salon_yoksa_ekle(db, "A");
    sk::salon_yoksa_ekle(db, "C");
    EXPECT_EQ(sk::salon_id_bul(db, "A"), a) << "var olan salona dokunulmaz";
    EXPECT_EQ(sk::salonlar_id_sirasiyla(db).size(), 4u);
    sk::hepsini_sil(db);
    EXPECT_TRUE(sk::salonlar_id_sirasiyla(db).empty());
    EXPECT_TRUE(sk::salon_siralari(db, a).empty());
    db.geri_al();
    EXPECT_EQ(sk::salonlar_id_sirasiyla(db).size(), 3u);
    EXPECT_EQ(sk::salon_siralari(db, a).size(), 3u);
}

// Salon adları görünmez denetim ve yön karakterlerinden arınır.
TEST_F(SalonKayitlari, AdlarDenetimVeYonKarakterlerindenArinir) {
    // The leading direction bytes are stripped, so the stored name is plain "KÜTÜPHANE", and the
    // next add with a trailing mark collides with it.
    sk::salon_ekle("\xE2\x80\xAE" "KÜTÜPHANE");
    EXPECT_THROW(sk::salon_ekle("KÜTÜPHANE\xE2\x81\xA9"), vt::VeritabaniHatasi);
    {
        vt::Baglanti db;
        db.islem_baslat();
        sk::salon_yoksa_ekle(db, "KÜTÜPHANE\t");
        // The tab is stripped so the first call matches the existing salon and adds nothing; the
        // explicit 4-byte string with a NUL is stored as "9-A".
        sk::salon_yoksa_ekle(db, std::string("9-A\0", 4));
        db.onayla();
    }
    // siniflari_getir lists by name, so the ids (template, KÜTÜPHANE, 9-A) don't decide the order.
    EXPECT_EQ(adlar(siniflari_getir()), (std::vector<std::string>{"9-A", "KÜTÜPHANE", "Salon-1"}));
}
