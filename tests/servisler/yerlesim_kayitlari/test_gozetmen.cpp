/*
 * These tests cover how supervisors are assigned to exam halls. A class name is normalized, the
 * weekday and lesson hour are read from a record name, and gozetmenleri_yerlestir looks up the
 * teacher program rows in the database for that day and hour. It writes the teacher's name onto
 * each hall whose name normalizes to the lesson's class, and a placeholder where no teacher is
 * found. The Gozetmen fixture adds teacher and program rows to the prepared database. ata runs the
 * assignment on a copy of the layout and returns the supervisor of each hall in order.
 */
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "yk_test_ortak.h"

#include <gtest/gtest.h>

namespace {

using yk_test::HazirVeritabani;

struct Gozetmen : HazirVeritabani {
    // The value returned by ekle is used as the teacher id in later program rows.
    long long ogretmen(const std::string& ad) {
        return ekle("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {ad});
    }
    // Day and class are taken as database values so a test can store null in them.
    void ders(long long ogretmen_id, const vt::Deger& gun, int saat, const vt::Deger& sinif) {
        ekle("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)",
             {ogretmen_id, gun, saat, sinif});
    }
    // Each hall gets a single empty seat A1 and no supervisor. Assignment only looks at the hall
    // names.
    static Yerlesim salonlar(std::initializer_list<const char*> adlar) {
        Yerlesim y;
        for (const char* ad : adlar) y.push_back({ad, {{"A1", {0, 1, std::nullopt}}}, std::nullopt});
        return y;
    }
    // Kayıt adından gün ve saat alınarak atanan gözetmenler, salon sırasında.
    static std::vector<std::optional<std::string>> ata(Yerlesim y, const std::string& kayit_adi) {
        // The layout is taken by value, so the caller's halls are left untouched.
        YerlesimKayitlari::gozetmenleri_yerlestir(y, kayit_adindan_gun(kayit_adi), kayit_adindan_saat(kayit_adi));
        std::vector<std::optional<std::string>> sonuc;
        for (const auto& s : y) sonuc.push_back(s.gozetmen);
        return sonuc;
    }
};

// Halls that end up without a teacher are expected to hold this placeholder.
const std::optional<std::string> YOK = GOZETMEN_YER_TUTUCU;

}  // namespace

// Letters are uppercased with Turkish rules (ı to I, i to İ), and "/" becomes "-". Leading zeros
// are dropped after whitespace is removed, so "0 9-A" gives "9-A", while "090-A" keeps its inner
// zero. Removing a space does not add a dash, so "9 A" gives "9A".
TEST(NormSinif, KarsilastirmaBicimi) {
    const std::vector<std::pair<std::string, std::string>> tablo = {
        {"9 / a", "9-A"}, {"09-A", "9-A"}, {"9/A", "9-A"},   {"9-a", "9-A"},  {"9 - A", "9-A"},
        {"hz-b", "HZ-B"}, {"10-A", "10-A"}, {"9 A", "9A"},   {"09A", "9A"},   {"090-A", "90-A"},
        {"ıi-ç", "Iİ-Ç"}, {"", ""},         {"12-fen", "12-FEN"}, {"0 9-A", "9-A"},
        // Boşluk sayılan her karakter (sekme, satır sonu, bölünmez ve ince
        // boşluklar) atılır; boşluk olmayan görünmez karakterler kalır.
        {"9\u00A0-\tA", "9-A"}, {"9\n-\r\nA", "9-A"}, {"\u3000hz\u2003-\u202Fb\u2009", "HZ-B"},
        {"0\u00A09-A", "9-A"}, {"9\u200B-A", "9\u200B-A"},
    };
    for (const auto& [girdi, beklenen] : tablo) EXPECT_EQ(YerlesimKayitlari::norm_sinif(girdi), beklenen) << girdi;
}

// The weekday comes from a day.month.year date at the start of the name; one-digit day and month
// are accepted. A name without a valid date gives "PAZARTESİ": a two-digit year, a day the month
// does not have, plain text or an empty name. The hour is the text after " - ", or the whole name
// when there is none.
TEST(KayitAdi, GunVeSaat) {
    const std::vector<std::pair<std::string, std::string>> tablo = {
        {"13.01.2025 - 3. Ders", "PAZARTESİ"}, {"14.01.2025 - 3. Ders", "SALI"},
        {"15.01.2025 - 1. Ders", "ÇARŞAMBA"},  {"16.01.2025 - 1. Ders", "PERŞEMBE"},
        {"17.01.2025 - 1. Ders", "CUMA"},      {"18.01.2025 - 1. Ders", "CUMARTESİ"},
        {"19.01.2025 - 1. Ders", "PAZAR"},     {"1.2.2025", "CUMARTESİ"},
        {"29.02.2024 - 2. Ders", "PERŞEMBE"},  {"29.02.2025 - 2. Ders", "PAZARTESİ"},
        {"31.04.2025 - 1. Ders", "PAZARTESİ"}, {"Yeni Saat", "PAZARTESİ"},
        {"14.01.25 - 1. Ders", "PAZARTESİ"},   {"", "PAZARTESİ"},
    };
    for (const auto& [ad, gun] : tablo) EXPECT_EQ(kayit_adindan_gun(ad), gun) << ad;
    EXPECT_EQ(kayit_adindan_saat("14.01.2025 - 3. Ders"), "3. Ders");
    EXPECT_EQ(kayit_adindan_saat("Yeni Saat"), "Yeni Saat");
}

TEST_F(Gozetmen, SinifAdininYazilisBicimleriSalonaUlasir) {
    const long long x = ogretmen("Ayşe Yılmaz");
    // Program rows are cleared on every pass, so only the current spelling is in the database.
    // Each spelling reaches the "9-A" and "9-a" halls, but not "9 A", which normalizes to "9A".
    for (const char* sinif : {"9-A", "9/A", "09-A", "9 / a", "9-a", "9 - A", "09/a"}) {
        { vt::Baglanti db; db.calistir("DELETE FROM ogretmen_program"); }
        ders(x, "Pazartesi", 3, sinif);
        EXPECT_EQ(ata(salonlar({"9-A", "9 A", "10-A", "9-a"}), "13.01.2025 - 3. Ders"),
                  (std::vector<std::optional<std::string>>{"Ayşe Yılmaz", YOK, YOK, "Ayşe Yılmaz"}))
            << sinif;
    }
}

// e-Okul'dan gelen sınıf adı bölünmez boşluk ya da sekme taşısa da salon bulunur.
TEST_F(Gozetmen, BosluklariFarkliSinifAdiSalonaUlasir) {
    const long long x = ogretmen("Ayşe Yılmaz");
    ders(x, "Pazartesi", 3, "9\u00A0-\tA");
    // Whitespace is removed on both sides, so the stored class reaches "9-A" and "9 - A" alike.
    EXPECT_EQ(ata(salonlar({"9-A", "9 - A", "10-A"}), "13.01.2025 - 3. Ders"),
              (std::vector<std::optional<std::string>>{"Ayşe Yılmaz", "Ayşe Yılmaz", YOK}));
}

TEST_F(Gozetmen, SinavGunuVeDersSaatiOgretmeniSecer) {
    // Stored days use mixed case, but the day still matches. The teacher of "10-B" never reaches
    // the "9-A" hall.
    ders(ogretmen("Pazartesi Üçüncü"), "Pazartesi", 3, "9-A");
    ders(ogretmen("Salı Üçüncü"), "SALI", 3, "9-A");
    ders(ogretmen("Pazartesi Dördüncü"), "pazartesi", 4, "9-A");
    ders(ogretmen("Başka Sınıf"), "Pazartesi", 3, "10-B");
    // A different weekday, or a lesson hour with no program row, leaves the placeholder.
    const std::vector<std::pair<std::string, std::optional<std::string>>> tablo = {
        {"13.01.2025 - 3. Ders", "Pazartesi Üçüncü"}, {"14.01.2025 - 3. Ders", "Salı Üçüncü"},
        {"13.01.2025 - 4. Ders", "Pazartesi Dördüncü"}, {"20.01.2025 - 4. Ders", "Pazartesi Dördüncü"},
        {"18.01.2025 - 3. Ders", YOK}, {"13.01.2025 - 5. Ders", YOK}, {"15.01.2025 - 3. Ders", YOK},
    };
    for (const auto& [kayit_adi, beklenen] : tablo)
        EXPECT_EQ(ata(salonlar({"9-A"}), kayit_adi), (std::vector<std::optional<std::string>>{beklenen}))
            << kayit_adi;
    // Boşluklu gün ve saat metinleri de okunur.
    Yerlesim y = salonlar({"9-A"});
    YerlesimKayitlari::gozetmenleri_yerlestir(y, "  salı ", " 3 . Ders");
    EXPECT_EQ(y[0].gozetmen, "Salı Üçüncü");
}

// Two teachers share the same day, hour and class, and the one stored last wins. A deleted
// teacher, a teacher with an empty name, and rows with a null day or an empty class all lead to
// the placeholder.
TEST_F(Gozetmen, SablonSalonAtlanirBulunamayanaYerTutucu) {
    const long long a = ogretmen("İlk Kayıt");
    const long long b = ogretmen("Son Kayıt");
    const long long silinen = ogretmen("Ayrılan Öğretmen");
    const long long adsiz = ogretmen("");
    ders(a, "Cuma", 2, "9-A");
    ders(b, "Cuma", 2, "9-A");          // aynı gün ve saat: son saklanan geçerli
    ders(silinen, "Cuma", 2, "9-B");
    ders(adsiz, "Cuma", 2, "9-C");      // adı boş öğretmen
    ders(a, vt::Deger(), 2, "9-D");     // günü boş satır yok sayılır
    ders(a, "Cuma", 2, "");             // sınıfı boş satır yok sayılır
    { vt::Baglanti db; db.calistir("DELETE FROM ogretmenler WHERE id = ?", {silinen}); }

    Yerlesim y = salonlar({"Salon-1", "9-A", "9-B", "9-C", "9-D", "Spor Salonu"});
    y[1].gozetmen = "Eski Değer";   // var olan değerin üzerine yazılır
    y[0].gozetmen = std::nullopt;
    // "Salon-1" is left as it was (no supervisor). "Spor Salonu" gets the placeholder. The old
    // value on 9-A is overwritten.
    EXPECT_EQ(ata(y, "17.01.2025 - 2. Ders"),
              (std::vector<std::optional<std::string>>{std::nullopt, "Son Kayıt", YOK, YOK, YOK, YOK}));
}

TEST_F(Gozetmen, HataOlursaHerSalonaYerTutucu) {
    ders(ogretmen("Ayşe Yılmaz"), "Pazartesi", 3, "9-A");
    Yerlesim y = salonlar({"9-A", "salon 1"});
    y[0].gozetmen = "Eski Değer";

    testing::internal::CaptureStdout();
    // "Yeni Saat" holds no hour number, so the error is reported on standard output. Every hall,
    // including one that already had a name, gets the placeholder.
    YerlesimKayitlari::gozetmenleri_yerlestir(y, "PAZARTESİ", "Yeni Saat");
    const std::string konsol = testing::internal::GetCapturedStdout();
    EXPECT_EQ(konsol.rfind("Gözetmen Atama Hatası: ", 0), 0u) << konsol;
    EXPECT_EQ(y[0].gozetmen, YOK);
    EXPECT_EQ(y[1].gozetmen, YOK);

    // Veritabanı hatası da yer tutucuya düşer ve fırlatılmaz.
    { vt::Baglanti db; db.calistir("DROP TABLE ogretmen_program"); }
    Yerlesim z = salonlar({"9-A"});
    testing::internal::CaptureStdout();
    // A missing program table is also caught, reported and turned into placeholders rather than
    // thrown.
    EXPECT_NO_THROW(YerlesimKayitlari::gozetmenleri_yerlestir(z, "PAZARTESİ", "3. Ders"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Gözetmen Atama Hatası:"), std::string::npos);
    EXPECT_EQ(z[0].gozetmen, YOK);
}

TEST_F(Gozetmen, AtananKayitSaklanipGeriOkunur) {
    // The class is stored as "9/A", which normalizes to the hall name "9-A".
    ders(ogretmen("Gülşen Ünal"), "Salı", 1, "9/A");
    Yerlesim y = salonlar({"9-A", "Salon-1"});
    y[0].koltuklar[0].second.ogr = SinavOgrencisi{1, "7", "Çiğdem Işık", "Kız", "9-A", "Normal", "Fizik"};
    const std::string kayit_adi = "14.01.2025 - 1. Ders";
    YerlesimKayitlari::gozetmenleri_yerlestir(y, kayit_adindan_gun(kayit_adi), kayit_adindan_saat(kayit_adi));
    YerlesimKayitlari::dagitimi_kaydet(kayit_adi, kayit_adi, yerlesim_metni(y));

    vt::Baglanti db;
    const std::string saklanan = db.tek_deger("SELECT dagitim_verisi FROM gecmis_dagitimlar")->metin();
    // Halls and seats keep layout order, and the student fields keep a fixed order. The
    // "_gozetmen" key comes after the seats and only when a supervisor is set, which is why
    // "Salon-1" has none.
    EXPECT_EQ(saklanan,
              R"({"9-A": {"A1": {"x": 0, "y": 1, "ogr": {"id": 1, "no": "7", "ad": "Çiğdem Işık", "cinsiyet": "Kız", )"
              R"("sinif": "9-A", "ozel_durum": "Normal", "ders": "Fizik"}}, "_gozetmen": "Gülşen Ünal"}, )"
              R"("Salon-1": {"A1": {"x": 0, "y": 1, "ogr": null}}})");
}
