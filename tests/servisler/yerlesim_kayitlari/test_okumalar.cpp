/*
 * Tests the read side of YerlesimKayitlari against a prepared database. It covers class ordering,
 * the lists given to the interface, the curriculum check, and fallbacks for an older schema
 * without flag columns. It also covers saved exam programs and their sessions turned into a
 * basket, the inputs gathered for a distribution, and database errors reaching the caller. The
 * Okumalar fixture extends HazirVeritabani with one insert helper per table. Each helper returns
 * the id given by ekle, so later inserts can reference earlier rows.
 */
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "yk_test_ortak.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using yk_test::HazirVeritabani;

struct Okumalar : HazirVeritabani {
    long long sinif(const std::string& ad) { return ekle("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad}); }
    // zorluk and ortak are vt::Deger so a test can store SQL NULL by passing a default-constructed
    // vt::Deger().
    long long ders(const std::string& ad, const vt::Deger& zorluk, const vt::Deger& ortak) {
        return ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {ad, zorluk, ortak});
    }
    void mufredat(long long sinif_id, long long ders_id, const vt::Deger& ortak) {
        ekle("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)", {sinif_id, ders_id, ortak});
    }
    long long salon(const std::string& ad) {
        // Halls are created with a fixed 7 × 3 grid; seat rows are added separately with sira().
        return ekle("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {ad});
    }
    void sira(long long salon_id, int satir, int sutun, const std::string& durum) {
        ekle("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)",
             {salon_id, satir, sutun, durum});
    }
    long long ogrenci(const std::string& no, const std::string& ad, const vt::Deger& cinsiyet, long long sinif_id,
                      const vt::Deger& ozel_durum, const vt::Deger& sinav_dersi) {
        return ekle("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id, ozel_durum, sinav_dersi) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {no, ad, cinsiyet, sinif_id, ozel_durum, sinav_dersi});
    }
    long long program(const std::string& ad) {
        return ekle("INSERT INTO sinav_programlari (program_adi) VALUES (?)", {ad});
    }
    void detay(long long prog, const std::string& tarih, const std::string& saat, const std::string& siniflar,
               const std::string& ders_adi, const vt::Deger& zorluk) {
        ekle("INSERT INTO sinav_programi_detay (program_id, tarih, saat, siniflar, ders_adi, zorluk) "
             "VALUES (?, ?, ?, ?, ?, ?)",
             {prog, tarih, saat, siniflar, ders_adi, zorluk});
    }
};

// Projects each element through alan into a string, so tests can compare only the names of a
// result.
template <class T, class F>
std::vector<std::string> adlar(const std::vector<T>& v, F alan) {
    std::vector<std::string> s;
    for (const auto& x : v) s.push_back(alan(x));
    return s;
}

}  // namespace

TEST(SinifSirasi, OrnekSira) {
    std::vector<std::string> siniflar = {"9-B", "10-A", "9-A", "HZ-A", "11 - C", "12-A-2", "1000-A", "-A", "9"};
    // stable_sort keeps input order among equal keys, which matters for names whose keys tie.
    std::stable_sort(siniflar.begin(), siniflar.end(),
                     [](const auto& a, const auto& b) { return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b); });
    // The expected order is the one sinif_mantikli_sirala gives, and it differs from the
    // get_arayuz_temel_verileri order below, where names without leading digits come first.
    EXPECT_EQ(siniflar, (std::vector<std::string>{"9-A", "9-B", "10-A", "11 - C", "12-A-2", "-A", "9", "HZ-A", "1000-A"}));
    // The key ignores a trailing section after the second part, so "12-A-2" ties with "12-A".
    EXPECT_EQ(sinif_mantikli_sirala("12-A-2"), sinif_mantikli_sirala("12-A"));
}

TEST_F(Okumalar, SiniflarSalonlarVeDersler) {
    for (const char* ad : {"10-A", "9-B", "HZ-A", "9-A", "Mezun", "12A-B", "9-Ç", "9-C", " 9-D", "+9-E"}) sinif(ad);
    // These ids follow the insertion order of the loop above (9-B second, 9-A fourth), so the test
    // relies on ids counting from 1 in the prepared database.
    const long long s9a = 4, s9b = 2;
    salon("9-A");
    salon("Kütüphane");
    const long long mat = ders("Matematik", 3, 1);
    const long long beden = ders("Beden Eğitimi", vt::Deger(), 0);
    const long long rehber = ders("Rehberlik", 2, 0);
    mufredat(s9a, mat, 1);
    mufredat(s9b, mat, 0);
    mufredat(s9a, rehber, 1);
    mufredat(s9b, beden, vt::Deger());

    // Classes come sorted by leading numeric level and then by name in code-point order. Names
    // with no digits before the first "-" count as level 0, "12A-B" counts as level 12, and "9-C"
    // precedes "9-Ç".
    const auto v = YerlesimKayitlari::get_arayuz_temel_verileri();
    EXPECT_EQ(adlar(v.siniflar, [](const ogrenci_kayitlari::Sinif& s) { return s.sinif_adi; }),
              (std::vector<std::string>{" 9-D", "+9-E", "HZ-A", "Mezun", "9-A", "9-B", "9-C", "9-Ç", "10-A", "12A-B"}))
        << "rakamla başlamayan seviye 0 sayılır";
    EXPECT_EQ(v.siniflar[4], (ogrenci_kayitlari::Sinif{s9a, "9-A"}));
    EXPECT_EQ(adlar(v.salonlar, [](const SalonListeKaydi& s) { return s.ad; }),
              (std::vector<std::string>{"Salon-1", "9-A", "Kütüphane"}))
        << "şablon salon da gelir";
    // Courses come in insertion order, and a NULL zorluk reads as nullopt.
    EXPECT_EQ(v.dersler, (std::vector<ders_kayitlari::Ders>{{mat, "Matematik", 3, 1},
                                                  {beden, "Beden Eğitimi", std::nullopt, 0},
                                                  {rehber, "Rehberlik", 2, 0}}));
    // yerel_dahil_dersler holds courses that have a curriculum row with the flag set to 1. Here
    // that is Matematik and Rehberlik through 9-A; Beden Eğitimi, whose flag is NULL, is left out.
    // The list is sorted first so that only its contents are checked.
    auto yerel = v.yerel_dahil_dersler;
    std::sort(yerel.begin(), yerel.end());
    EXPECT_EQ(yerel, (std::vector<long long>{mat, rehber}));

    // Müfredat denetimi.
    struct Durum { const char* sinif; long long ders; bool beklenen; };
    // check_sinif_mufredati is true only when the exactly named class has a row for the course
    // with the flag equal to 1.
    for (const auto& d : std::vector<Durum>{{"9-A", mat, true},
                                            {"9-B", mat, false},      // bayrak 0
                                            {"10-A", mat, false},     // satır yok
                                            {"Yok Böyle", mat, false},
                                            {"9-a", mat, false},      // ad birebir eşleşir
                                            {"9-B", beden, false},    // bayrak boş
                                            {"9-A", rehber, true}})
        EXPECT_EQ(YerlesimKayitlari::check_sinif_mufredati(d.sinif, d.ders), d.beklenen) << d.sinif << " " << d.ders;
}

TEST_F(Okumalar, BayraksizEskiSemadaGeriDonusler) {
    {
        // The scoped connection recreates both tables without the ortak_sinav columns and ends
        // before the fixture helpers open their own connections.
        vt::Baglanti db;
        db.calistir("DROP TABLE dersler");
        db.calistir("DROP TABLE sinif_dersleri");
        db.calistir("CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, "
                    "zorluk INTEGER DEFAULT 2)");
        db.calistir("CREATE TABLE sinif_dersleri (sinif_id INTEGER, ders_id INTEGER, UNIQUE(sinif_id, ders_id))");
    }
    const long long s = sinif("9-A");
    const long long mat = ekle("INSERT INTO dersler (ders_adi, zorluk) VALUES (?, ?)", {"Matematik", 1});
    const long long fiz = ekle("INSERT INTO dersler (ders_adi) VALUES (?)", {"Fizik"});
    ekle("INSERT INTO sinif_dersleri (sinif_id, ders_id) VALUES (?, ?)", {s, mat});

    const auto v = YerlesimKayitlari::get_arayuz_temel_verileri();
    // Without the column, each course reads with flag 1. Fizik gets zorluk 2 from the column
    // default.
    EXPECT_EQ(v.dersler, (std::vector<ders_kayitlari::Ders>{{mat, "Matematik", 1, 1}, {fiz, "Fizik", 2, 1}}));
    EXPECT_TRUE(v.yerel_dahil_dersler.empty());
    // Without a flag column, an existing curriculum row counts as included and a missing one does
    // not.
    EXPECT_TRUE(YerlesimKayitlari::check_sinif_mufredati("9-A", mat));
    EXPECT_FALSE(YerlesimKayitlari::check_sinif_mufredati("9-A", fiz));
}

TEST_F(Okumalar, KayitliTakvimOturumlariSepeteGelir) {
    EXPECT_TRUE(YerlesimKayitlari::get_program_listesi().empty());
    const long long guz1 = program("Güz Dönemi 1");
    const long long guz2 = program("Güz Dönemi 2");
    detay(guz1, "14.01.2025", "2. Ders", "9-A, 9-B", "Matematik", 3);
    detay(guz1, "13.01.2025", "1. Ders", "10-A", "Fizik", vt::Deger());
    detay(guz1, "14.01.2025", "2. Ders", " HZ-A, ,HZ-B ,", "Türkçe", vt::Deger());
    detay(guz1, "13.01.2025", "1. Ders", "11-A", "Kimya", 1);

    // Programs are listed newest first, so the one added second comes before the first.
    EXPECT_EQ(YerlesimKayitlari::get_program_listesi(),
              (std::vector<ProgramSatiri>{{guz2, "Güz Dönemi 2"}, {guz1, "Güz Dönemi 1"}}));
    // Sessions are the distinct date and time pairs of a program, in order of first appearance.
    EXPECT_EQ(YerlesimKayitlari::get_oturumlar(guz1),
              (std::vector<OturumSatiri>{{"14.01.2025", "2. Ders"}, {"13.01.2025", "1. Ders"}}));
    EXPECT_TRUE(YerlesimKayitlari::get_oturumlar(guz2).empty());
    EXPECT_TRUE(YerlesimKayitlari::get_oturum_detay(guz2, "14.01.2025", "2. Ders").empty());
    // Dates match as exact text, so a trailing space finds nothing.
    EXPECT_TRUE(YerlesimKayitlari::get_oturum_detay(guz1, "14.01.2025 ", "2. Ders").empty());

    const auto kalemler = YerlesimKayitlari::get_oturum_detay(guz1, "14.01.2025", "2. Ders");
    // Detail rows come in insertion order with a NULL zorluk as nullopt, and the class text is
    // returned unchanged.
    EXPECT_EQ(kalemler, (std::vector<OturumKalemi>{{"9-A, 9-B", "Matematik", 3},
                                                   {" HZ-A, ,HZ-B ,", "Türkçe", std::nullopt}}));

    // Sepet: bilinen ders kendi kaydıyla, silinmiş ders 9999 ile.
    const DersKaydi matematik{12, "Matematik", 3, 1};
    // oturum_sepeti splits the class text on commas, trims each part and drops empty ones, so "
    // HZ-A, ,HZ-B ," becomes {"HZ-A", "HZ-B"}. A course found by name in the given list uses that
    // record.
    const auto sepet = oturum_sepeti(kalemler, {DersKaydi{-1, "TYT DENEME SINAVI", 2, 1}, matematik});
    ASSERT_EQ(sepet.size(), 2u);
    EXPECT_EQ(sepet[0], (SepetKalemi{{"9-A", "9-B"}, matematik}));
    // A course missing from the list gets id 9999 and an empty fourth field. Its zorluk comes from
    // the detail row, or 2 when that is NULL.
    EXPECT_EQ(sepet[1], (SepetKalemi{{"HZ-A", "HZ-B"}, DersKaydi{9999, "Türkçe", 2, std::nullopt}}));
    const auto kimya = oturum_sepeti(YerlesimKayitlari::get_oturum_detay(guz1, "13.01.2025", "1. Ders"), {});
    ASSERT_EQ(kimya.size(), 2u);
    // Kimya's stored zorluk 1 is kept; it is the second item because the Fizik row was inserted
    // first for that session.
    EXPECT_EQ(kimya[1], (SepetKalemi{{"11-A"}, DersKaydi{9999, "Kimya", 1, std::nullopt}}));
}

TEST_F(Okumalar, DagitimGirdileri) {
    const long long s9a = sinif("9-A");
    const long long s10a = sinif("10-A");
    const long long s9b = sinif("9-B");
    const long long silinen = sinif("11-Z");
    const long long o1 = ogrenci("501", "Zeynep Çelik", vt::Deger(), s10a, "En Ön Sıra", vt::Deger());
    const long long o2 = ogrenci("12", "Ahmet Şen", "Erkek", s9a, "Normal", "Sınıf Sınavı");
    ogrenci("13", "Katılmayan Öğrenci", "Kız", s9a, "Katılmayacak", "Sınıf Sınavı");
    ogrenci("14", "Durumu Boş", "Kız", s9b, vt::Deger(), "Sınıf Sınavı");
    ogrenci("15", "Sınıfı Silinen", "Kız", silinen, "Normal", "Sınıf Sınavı");
    const long long o6 = ogrenci("16", "Boş Metin Durum", "Kız", s9b, "", "Fizik");
    { vt::Baglanti db; db.calistir("DELETE FROM siniflar WHERE id = ?", {silinen}); }

    const long long h9a = salon("9-A");
    salon("Kütüphane");
    sira(h9a, 1, 0, "CIFTLI");
    sira(h9a, 0, 2, "TEKLI");
    sira(h9a, 0, 0, "CIFTLI");
    sira(h9a, 6, 1, "BOS");
    // Saving under the same name creates the past-distribution row whose id must come back as
    // eski_id.
    YerlesimKayitlari::dagitimi_kaydet("14.01.2025 - 3. Ders", "14.01.2025 - 3. Ders", "{}");

    const auto g = YerlesimKayitlari::dagitim_icin_verileri_getir("14.01.2025 - 3. Ders",
                                                                  {"Kütüphane", "Silinmiş Salon", "9-A"});
    vt::Baglanti db;
    EXPECT_EQ(g.eski_id, db.tek_deger("SELECT id FROM gecmis_dagitimlar")->tam());
    // Only students with an existing class and a non-NULL special status other than exactly
    // "Katılmayacak" are returned, ordered by id. An empty-string status is kept, and a NULL
    // gender or subject stays nullopt.
    EXPECT_EQ(g.ham_ogrenciler,
              (std::vector<ogrenci_kayitlari::SinifliOgrenci>{
                  {o1, "501", "Zeynep Çelik", std::nullopt, "10-A", "En Ön Sıra", std::nullopt},
                  {o2, "12", "Ahmet Şen", "Erkek", "9-A", "Normal", "Sınıf Sınavı"},
                  {o6, "16", "Boş Metin Durum", "Kız", "9-B", "", "Fizik"},
              }));
    // Halls come in the requested order with unknown names dropped, and seat rows are sorted by
    // row and column whatever their insert order. A hall without rows gives an empty list.
    EXPECT_EQ(g.salonlar, (std::vector<SalonKaydi>{
                              {"Kütüphane", {}},
                              {"9-A", {{0, 0, "CIFTLI"}, {0, 2, "TEKLI"}, {1, 0, "CIFTLI"}, {6, 1, "BOS"}}},
                          }));

    // No saved record with that name means no eski_id, and hall names match exactly, so "9-a" is
    // not "9-A".
    const auto yok = YerlesimKayitlari::dagitim_icin_verileri_getir("15.01.2025 - 3. Ders", {"Yok", "9-a"});
    EXPECT_FALSE(yok.eski_id);
    EXPECT_TRUE(yok.salonlar.empty());
}

TEST_F(Okumalar, VeritabaniHatasiCagiranaUlasir) {
    { vt::Baglanti db; db.calistir("DROP TABLE sinav_programi_detay"); }
    // With a table dropped, the read throws vt::VeritabaniHatasi instead of returning an empty
    // result.
    EXPECT_THROW(YerlesimKayitlari::get_oturumlar(1), vt::VeritabaniHatasi);
    { vt::Baglanti db; db.calistir("DROP TABLE salon_siralar"); }
    // The hall must exist so that the query goes on to the dropped salon_siralar table.
    salon("9-A");
    EXPECT_THROW(YerlesimKayitlari::dagitim_icin_verileri_getir("x", {"9-A"}), vt::VeritabaniHatasi);
}
