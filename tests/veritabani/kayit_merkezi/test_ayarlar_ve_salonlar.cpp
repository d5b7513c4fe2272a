/*
 * Exercises the settings store and the exam-hall registry against a database prepared before each
 * test. The fixture's SetUp builds the database, so every test starts with one template hall:
 * Salon-1 shows up in lists without being inserted, and siniflari_getir returns one entry at
 * first. Settings come back as text whatever type was stored. Hall names are listed in code-point
 * order. Saving a hall plan replaces its seat rows instead of adding to them. A save blocked by
 * another connection's open transaction fails as busy after a wait, writing no grid rows.
 */
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
// Members are constructed before SetUp runs, so ev already exists when veritabani_kur prepares the
// database, and it lives until the test ends.
struct HazirVeritabani : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        test::veritabani_kur();
    }
};
}  // namespace

TEST_F(HazirVeritabani, AyarlarMetinOlarakSaklanir) {
    // A missing key yields the default argument, and the default is the empty string when none is
    // given.
    EXPECT_EQ(ayar_getir("yok_boyle_bir_ayar"), "");
    EXPECT_EQ(ayar_getir("yok_boyle_bir_ayar", "varsayılan"), "varsayılan");
    ayar_kaydet("bos_ayar", "");
    // A stored empty value counts as present, so the default is not substituted for it.
    EXPECT_EQ(ayar_getir("bos_ayar", "varsayılan"), "");
    ayar_kaydet("tema_tercihi", "Dark");
    ayar_kaydet("tema_tercihi", "Light");
    EXPECT_EQ(ayar_getir("tema_tercihi"), "Light");
    // Non-string values are stored as text: booleans become True or False with a capital first
    // letter, and numbers keep their short form, so 1.5 is not padded with zeros.
    ayar_kaydet("dogru", true);
    ayar_kaydet("yanlis", false);
    ayar_kaydet("sayi", 42);
    ayar_kaydet("ondalik", 1.5);
    EXPECT_EQ(ayar_getir("dogru"), "True");
    EXPECT_EQ(ayar_getir("yanlis"), "False");
    EXPECT_EQ(ayar_getir("sayi"), "42");
    EXPECT_EQ(ayar_getir("ondalik"), "1.5");
    // Key lookup is case-sensitive, so a key differing only in its first letter falls back to the
    // default.
    EXPECT_EQ(ayar_getir("Tema_tercihi", "x"), "x") << "anahtar birebir eşleşir";
    vt::Baglanti db;
    // Saving tema_tercihi twice left exactly one row, so ayar_kaydet updates an existing key
    // rather than appending a row.
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM dagitim_ayarlari WHERE ayar_adi='tema_tercihi'")->tam(), 1);
    // Tırnak içeren anahtar ve değer SQL metnine karışmaz.
    ayar_kaydet("a'; DROP TABLE salonlar; --", "x'y");
    EXPECT_EQ(ayar_getir("a'; DROP TABLE salonlar; --"), "x'y");
    // The hall list still holds its single template hall, showing the DROP TABLE text in the key
    // was stored as data and never executed.
    EXPECT_EQ(siniflari_getir().size(), 1u);
}

TEST_F(HazirVeritabani, SalonListesiKodNoktasiSirasinda) {
    {
        vt::Baglanti db;
        // The names make byte order differ from natural or case-insensitive order: Salon-10 sorts
        // before Salon-2, lowercase salon-3 sorts after the capitalised names, and Ç, a multi-byte
        // UTF-8 letter, sorts after every ASCII name.
        for (const char* ad : {"Salon-2", "Salon-10", "Çalışma", "salon-3", "Kütüphane"})
            db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {ad});
    }
    std::vector<std::string> adlar;
    for (auto& s : siniflari_getir()) adlar.push_back(s.ad);
    // The setup's Salon-1 falls between Kütüphane and Salon-10 because the comparison is plain
    // code-point order.
    EXPECT_EQ(adlar, (std::vector<std::string>{"Kütüphane", "Salon-1", "Salon-10", "Salon-2", "salon-3", "Çalışma"}));
}

TEST_F(HazirVeritabani, SalonSiralariOkumaVeKaydetme) {
    // An unknown hall id gives an empty row list, not an error.
    EXPECT_TRUE(sinif_salon_getir(9999).empty());
    long long yeni_id;
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES ('9-A', 7, 3)");
        // The hall is 7 rows by 3 columns, so the row-9 entry inserted next lies outside its grid.
        yeni_id = db.son_eklenen_id();
        // Izgaranın dışında kalan eski bir satır
        db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, 9, 0, 'TEKLI')", {yeni_id});
    }
    SalonPlan plan(yeni_id, "9-A");
    plan.sirayi_guncelle(0, 0, "TEKLI");
    plan.sirayi_guncelle(1, 2, "SAG_TEKLI");
    salon_planini_kaydet(yeni_id, plan.grid);
    auto siralar = sinif_salon_getir(yeni_id);
    // 22 rows are the 21 cells of the 7 x 3 grid plus the row-9 entry, which the save leaves in
    // place.
    ASSERT_EQ(siralar.size(), 22u);
    int tekli = 0, sag = 0, dis = 0;
    for (auto& s : siralar) {
        if (s.satir == 9) ++dis;
        if (s.satir == 0 && s.sutun == 0) { EXPECT_EQ(s.durum, "TEKLI"); ++tekli; }
        if (s.satir == 1 && s.sutun == 2) { EXPECT_EQ(s.durum, "SAG_TEKLI"); ++sag; }
    }
    // Each edited cell and the out-of-grid row appear exactly once: 1 + 1 + 1 = 3.
    EXPECT_EQ(tekli + sag + dis, 3);
    // İkinci kayıt satırları çoğaltmaz, yerlerine geçer.
    plan.sirayi_guncelle(0, 0, "BOS");
    salon_planini_kaydet(yeni_id, plan.grid);
    siralar = sinif_salon_getir(yeni_id);
    EXPECT_EQ(siralar.size(), 22u);
}

TEST_F(HazirVeritabani, KilitliVeritabanindaIzgaraHicYazilmaz) {
    long long salon_id;
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES ('10-B', 7, 3)");
        salon_id = db.son_eklenen_id();
    }
    // kilitleyen opens a transaction and writes, holding the write lock until geri_al, so the save
    // below cannot get it.
    vt::Baglanti kilitleyen;
    kilitleyen.islem_baslat();
    kilitleyen.calistir("INSERT INTO dagitim_ayarlari VALUES ('kilit', '1')");
    SalonPlan plan(salon_id, "10-B");
    const auto bas = std::chrono::steady_clock::now();
    try {
        salon_planini_kaydet(salon_id, plan.grid);
        FAIL() << "kilit hatası bekleniyordu";
    } catch (const vt::VeritabaniHatasi& e) {
        EXPECT_TRUE(e.mesgul_mu()) << e.what();
    }
    // The busy error arrives only after at least 4.5 seconds, so salon_planini_kaydet waits for
    // the lock before giving up.
    EXPECT_GE(std::chrono::steady_clock::now() - bas, std::chrono::milliseconds(4500));
    // Rolling back releases the lock and drops the kilit row.
    kilitleyen.geri_al();
    // No seat rows exist for the hall, so the failed save wrote none of the grid.
    EXPECT_TRUE(sinif_salon_getir(salon_id).empty());
}

TEST(SablonSalon, AdBicimleri) {
    // Matching ignores letter case, surrounding spaces and whether a hyphen or space separates
    // Salon from the number.
    for (const char* ad : {"Salon-1", "salon1", "SALON 1", " Salon - 1 ", "SaLoN-1"}) EXPECT_TRUE(sablon_salon_mu(ad)) << ad;
    // Only the number 1 matches; an underscore separator, other names and the empty string are
    // rejected.
    for (const char* ad : {"Salon-10", "Salon-2", "9-A", "Salon_1", ""}) EXPECT_FALSE(sablon_salon_mu(ad)) << ad;
}
