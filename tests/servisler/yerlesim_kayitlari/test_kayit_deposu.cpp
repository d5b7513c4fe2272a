/*
 * These tests cover the store of past distributions, kept as rows of the gecmis_dagitimlar table.
 * They check saving, rejection of a duplicate name, replacing a record in one step with rollback
 * on failure, listing and reading, updating, and deleting with or without the personal exam
 * templates tied to a record's name. They also take engine layouts through supervisor assignment,
 * saving and JSON reading to check that nothing changes. The fixture supplies one record name and
 * two JSON texts; kayitlar reads the raw rows in id order, and id_of finds a record's id by name.
 */
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "yk_test_ortak.h"

#include "servisler/yerlesim_cekirdegi/yerlesim_cekirdegi.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

using yk_test::HazirVeritabani;

struct KayitDeposu : HazirVeritabani {
    const std::string AD = "14.01.2025 - 3. Ders";
    // The two texts differ in hall name and supervisor, so a test can tell which one is stored.
    const std::string ESKI = R"({"9-A": {"A1": {"x": 0, "y": 1, "ogr": null}, "_gozetmen": "Eski"}})";
    const std::string YENI = R"({"9-B": {"A1": {"x": 0, "y": 1, "ogr": null}, "_gozetmen": "Yeni"}})";

    // (id, kayit_adi, tarih, dagitim_verisi), id sırasında.
    static std::vector<vt::Satir> kayitlar() {
        vt::Baglanti db;
        return db.sorgula("SELECT id, kayit_adi, tarih, dagitim_verisi FROM gecmis_dagitimlar ORDER BY id");
    }
    long long id_of(const std::string& ad) {
        // The id comes from the eski_id that dagitim_icin_verileri_getir reports for a name. -1
        // means no record has that name.
        return YerlesimKayitlari::dagitim_icin_verileri_getir(ad, {}).eski_id.value_or(-1);
    }
};

}  // namespace

TEST_F(KayitDeposu, KaydetVeSil) {
    YerlesimKayitlari::dagitimi_kaydet(AD, AD, ESKI);
    YerlesimKayitlari::dagitimi_kaydet("15.01.2025 - 1. Ders", "15.01.2025 - 1. Ders", YENI);
    auto k = kayitlar();
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0][1].metin(), AD);
    // Both name arguments are stored, as kayit_adi and tarih.
    EXPECT_EQ(k[0][2].metin(), AD);
    EXPECT_EQ(k[0][3].metin(), ESKI);

    // Aynı ad ikinci kez eklenemez; hiçbir şey değişmez.
    EXPECT_THROW(YerlesimKayitlari::dagitimi_kaydet(AD, AD, YENI), vt::VeritabaniHatasi);
    EXPECT_EQ(kayitlar(), k);

    // Silme yalnız o satırı götürür; kayda bağlı sınav şablonları kalır.
    HazirVeritabani::ekle("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi) VALUES (?, ?)",
                          {AD, "Matematik"});
    // Deleting by id removes only the record row. The template stored under its name survives.
    YerlesimKayitlari::eski_kaydi_sil(id_of(AD));
    k = kayitlar();
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0][1].metin(), "15.01.2025 - 1. Ders");
    vt::Baglanti db;
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM kisisel_sinav_sablonlari")->tam(), 1);
}

TEST_F(KayitDeposu, UzerineKaydetmeTekAdimdaYerDegistirir) {
    YerlesimKayitlari::dagitimi_kaydet(AD, AD, ESKI);
    YerlesimKayitlari::dagitimi_kaydet("15.01.2025 - 1. Ders", "15.01.2025 - 1. Ders", ESKI);
    HazirVeritabani::ekle("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi) VALUES (?, ?)",
                          {AD, "Matematik"});
    const long long eski_id = id_of(AD);

    // Replacing deletes the old row and inserts a new one with a higher id, so the record moves to
    // the end of the list. Templates stored under the name are kept.
    const long long yeni_id = YerlesimKayitlari::dagitimi_uzerine_kaydet(AD, AD, YENI);
    const auto k = kayitlar();
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k.back()[0].tam(), yeni_id) << "yeni kayıt en yeni olarak listelenir";
    EXPECT_GT(yeni_id, eski_id);
    EXPECT_EQ(k.back()[1].metin(), AD);
    EXPECT_EQ(k.back()[3].metin(), YENI);
    EXPECT_EQ(id_of(AD), yeni_id);
    vt::Baglanti db;
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM kisisel_sinav_sablonlari WHERE dagitim_adi = ?", {AD})->tam(), 1);

    // Aynı adlı kayıt yokken düz ekleme gibidir.
    YerlesimKayitlari::dagitimi_uzerine_kaydet("16.01.2025 - 2. Ders", "16.01.2025 - 2. Ders", YENI);
    EXPECT_EQ(kayitlar().size(), 3u);
}

TEST_F(KayitDeposu, YeniKayitSaklanamazsaEskisiKalir) {
    YerlesimKayitlari::dagitimi_kaydet(AD, AD, ESKI);
    const auto once = kayitlar();
    {
        // Silmeden sonra eklemede depolama hatası.
        vt::Baglanti db;
        // The trigger makes every insert fail after the replace has already deleted the old row.
        // The old row must come back, which shows the delete and insert run as one transaction.
        db.calistir("CREATE TRIGGER ekleme_hatasi BEFORE INSERT ON gecmis_dagitimlar "
                    "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    }
    try {
        YerlesimKayitlari::dagitimi_uzerine_kaydet(AD, AD, YENI);
        FAIL() << "hata bekleniyordu";
    } catch (const vt::VeritabaniHatasi& e) {
        EXPECT_NE(std::string(e.what()).find("disk dolu"), std::string::npos) << e.what();
    }
    EXPECT_EQ(kayitlar(), once);

    // Bağlantı kilitli kalmamıştır: hata giderilince yer değiştirme olur.
    { vt::Baglanti db; db.calistir("DROP TRIGGER ekleme_hatasi"); }
    // This succeeding after the failure shows no transaction was left open.
    YerlesimKayitlari::dagitimi_uzerine_kaydet(AD, AD, YENI);
    ASSERT_EQ(kayitlar().size(), 1u);
    EXPECT_EQ(kayitlar()[0][3].metin(), YENI);
}

TEST_F(KayitDeposu, MetinlerSqlMetnineKarismaz) {
    const std::string ad = "01.01.2025 - 1. Ders'); DROP TABLE gecmis_dagitimlar; --";
    // The name and data are stored exactly as given, quotes and SQL text included, which shows
    // they are bound as parameters.
    YerlesimKayitlari::dagitimi_uzerine_kaydet(ad, ad, "{\"a'b\": \"\\\"\"}");
    const auto k = kayitlar();
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0][1].metin(), ad);
    EXPECT_EQ(k[0][3].metin(), "{\"a'b\": \"\\\"\"}");
    EXPECT_EQ(id_of(ad), k[0][0].tam());
}

TEST_F(KayitDeposu, ListeVeriOkumaVeGuncelleme) {
    YerlesimKayitlari::dagitimi_kaydet(AD, AD, ESKI);
    YerlesimKayitlari::dagitimi_kaydet("15.01.2025 - 1. Ders", "15.01.2025 - 1. Ders", YENI);
    // A row is inserted with only a name, leaving the data column null.
    const long long bos_id = HazirVeritabani::ekle("INSERT INTO gecmis_dagitimlar (kayit_adi) VALUES (?)", {"Boş"});
    const long long id = id_of(AD);

    // The list holds id and name pairs, highest id first.
    const auto liste = YerlesimKayitlari::kayit_listesi();
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste.front(), (KayitBasligi{bos_id, "Boş"})) << "en yenisi önce";
    EXPECT_EQ(liste.back(), (KayitBasligi{id, AD}));

    EXPECT_EQ(YerlesimKayitlari::dagitim_verisi_getir(id), ESKI);
    EXPECT_EQ(YerlesimKayitlari::dagitim_verisi_adla_getir("15.01.2025 - 1. Ders"), YENI);
    // A null data column reads as an empty text, and an unknown id or name as no value.
    EXPECT_EQ(YerlesimKayitlari::dagitim_verisi_getir(bos_id), "") << "boş sütun boş metin";
    EXPECT_EQ(YerlesimKayitlari::dagitim_verisi_getir(9999), std::nullopt);
    EXPECT_EQ(YerlesimKayitlari::dagitim_verisi_adla_getir("Yok"), std::nullopt);

    YerlesimKayitlari::dagitim_verisini_guncelle(id, YENI);
    EXPECT_EQ(YerlesimKayitlari::dagitim_verisi_getir(id), YENI);
    const auto once = kayitlar();
    try {
        // Updating an id that does not exist throws this runtime_error and changes no row.
        YerlesimKayitlari::dagitim_verisini_guncelle(9999, ESKI);
        FAIL() << "hata bekleniyordu";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Dağıtım kaydı veritabanında bulunamadı.");
    }
    EXPECT_EQ(kayitlar(), once);
}

TEST_F(KayitDeposu, SablonlariylaSilme) {
    YerlesimKayitlari::dagitimi_kaydet(AD, AD, ESKI);
    YerlesimKayitlari::dagitimi_kaydet("15.01.2025 - 1. Ders", "15.01.2025 - 1. Ders", YENI);
    for (const char* d : {"Matematik", "Fizik"})
        HazirVeritabani::ekle("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi) VALUES (?, ?)", {AD, d});
    HazirVeritabani::ekle("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi) VALUES (?, ?)",
                          {"15.01.2025 - 1. Ders", "Fizik"});
    auto sablon_sayisi = [] {
        vt::Baglanti db;
        return db.tek_deger("SELECT COUNT(*) FROM kisisel_sinav_sablonlari")->tam();
    };

    // Şablon silinemezse kayıt da silinmez (tek işlem).
    { vt::Baglanti db; db.calistir("CREATE TRIGGER silinmez BEFORE DELETE ON kisisel_sinav_sablonlari BEGIN SELECT RAISE(ABORT, 'kilitli'); END"); }
    EXPECT_THROW(YerlesimKayitlari::kaydi_sablonlariyla_sil(id_of(AD)), vt::VeritabaniHatasi);
    EXPECT_EQ(kayitlar().size(), 2u);
    { vt::Baglanti db; db.calistir("DROP TRIGGER silinmez"); }

    YerlesimKayitlari::kaydi_sablonlariyla_sil(id_of(AD));
    ASSERT_EQ(kayitlar().size(), 1u);
    EXPECT_EQ(sablon_sayisi(), 1) << "başka dağıtımın şablonu kalır";

    // Deleting everything empties both tables.
    YerlesimKayitlari::tum_kayitlari_sablonlariyla_sil();
    EXPECT_TRUE(kayitlar().empty());
    EXPECT_EQ(sablon_sayisi(), 0);
}

// Motorun rastgele oturumlardaki dağıtımı gözetmen adımından geçip saklanır ve
// geri okunur: salonlar ve koltuklar aynı sırada, her öğrenci aynı koltukta ve
// bütün alanlarıyla (Türkçe harfler, tırnak, ters bölü, boş cinsiyet), gözetmen
// salonun son üyesi. Saklama adımında hiçbir öğrenci kaybolmaz.
TEST_F(KayitDeposu, MotorunDagitimiSaklanipAynenGeriOkunur) {
    // Teacher 7 has a lesson on Tuesday hour 3 with class "9/ç", which normalizes to the "9-Ç"
    // hall.
    HazirVeritabani::ekle("INSERT INTO ogretmenler (id, adi_soyadi) VALUES (7, 'Gülşen Çağlar')", {});
    HazirVeritabani::ekle("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) "
                          "VALUES (7, 'Salı', 3, '9/ç')", {});
    // A fixed seed makes the 30 random rounds repeatable. sec(n) gives a uniform value from 0 to
    // n-1.
    std::mt19937 r(31);
    auto sec = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(r); };
    const std::vector<std::string> siniflar{"9-Ç", "10-Ğ", "HZ-Ş", "11-İ"};
    const std::vector<std::string> adlar{"Çiğdem Işık", "Ömer \"Şahin\"", "Ayşe\\Gül", "İlkay Ünal", "Ğ\tğ"};
    const std::vector<std::optional<std::string>> cinsiyetler{"Kız", "Erkek", std::nullopt, ""};

    for (int tur = 0; tur < 30; ++tur) {
        SCOPED_TRACE("tur " + std::to_string(tur));
        std::vector<SalonKaydi> salonlar;
        for (const std::string ad : {"9-Ç", "Kütüphane", "Salon-1"}) {
            SalonKaydi s{ad, {}};
            // Six random rows per hall: row 0–4, column 0–2, and "CIFTLI" three times in four,
            // otherwise "SAG_TEKLI". Repeated positions are possible.
            for (int i = 0; i < 6; ++i) s.siralar.push_back({sec(5), sec(3), sec(4) ? "CIFTLI" : "SAG_TEKLI"});
            salonlar.push_back(s);
        }
        std::vector<SinavOgrencisi> ogrs;
        // The student count runs from 0 up to capacity plus 2, so some rounds have more students
        // than seats.
        for (int i = sec(toplam_koltuk_sayisi(salonlar) + 3); i > 0; --i)
            ogrs.push_back({i, "0" + std::to_string(i), adlar[sec(5)], cinsiyetler[sec(4)], siniflar[sec(4)],
                            sec(5) ? "Normal" : "Sınıfında Kalsın", sec(2) ? "Türk Dili" : "Coğrafya"});
        // Each round gets its own seed. Engine console output goes to a string stream so it does
        // not reach the test output.
        YerlesimCekirdegi motor(ogrs, salonlar, {}, std::make_unique<TohumluRastgele>(tur + 1));
        std::ostringstream konsol;
        motor.konsol = &konsol;
        auto y = motor.dagitimi_yap().first;
        YerlesimKayitlari::gozetmenleri_yerlestir(y, "SALI", "3. Ders");
        // Each round gets its own name, so dagitimi_kaydet never meets a duplicate.
        const std::string ad = "14.01.2025 - " + std::to_string(tur + 1) + ". Ders";
        YerlesimKayitlari::dagitimi_kaydet(ad, ad, yerlesim_metni(y));

        const auto metin = YerlesimKayitlari::dagitim_verisi_adla_getir(ad);
        ASSERT_TRUE(metin);
        const auto kayit = dagitim_kaydini_oku(*metin);
        ASSERT_TRUE(kayit);
        ASSERT_EQ(kayit->size(), y.size());
        auto salon_j = kayit->begin();
        for (const auto& salon : y) {
            ASSERT_EQ(salon_j.key(), salon.ad);
            const KayitJson& h = salon_j.value();
            // A hall object holds one member per seat, plus one more when a supervisor is set.
            ASSERT_EQ(h.size(), salon.koltuklar.size() + (salon.gozetmen ? 1 : 0));
            auto uye = h.begin();
            for (const auto& [kod, k] : salon.koltuklar) {
                ASSERT_EQ(uye.key(), kod);
                const KayitJson& kj = uye.value();
                EXPECT_EQ(kj.at("x"), k.x);
                EXPECT_EQ(kj.at("y"), k.y);
                // An "ogr" entry must be filled exactly when the layout seat holds a student.
                ASSERT_EQ(koltuk_dolu_mu(kj), k.ogr.has_value()) << kod;
                if (k.ogr) {
                    const KayitJson& o = kj.at("ogr");
                    const SinavOgrencisi geri{o.at("id").get<long long>(), ogrenci_no(o), ogrenci_adi(o),
                                              o.at("cinsiyet").is_null()
                                                  ? std::nullopt
                                                  : std::optional<std::string>(o.at("cinsiyet").get<std::string>()),
                                              o.at("sinif").get<std::string>(), o.at("ozel_durum").get<std::string>(),
                                              o.at("ders").get<std::string>()};
                    EXPECT_EQ(geri, *k.ogr) << kod;
                }
                ++uye;
            }
            if (salon.gozetmen) {
                EXPECT_EQ(uye.key(), GOZETMEN_ANAHTARI);
                EXPECT_EQ(uye.value(), *salon.gozetmen);
            }
            ++salon_j;
        }
        // The first hall matches the program row, "Kütüphane" gets the placeholder and "Salon-1"
        // is left without a supervisor.
        EXPECT_EQ(y[0].gozetmen, "Gülşen Çağlar");
        EXPECT_EQ(y[1].gozetmen, GOZETMEN_YER_TUTUCU);
        EXPECT_FALSE(y[2].gozetmen) << "şablon salon";
        // Stops at the first failing round so one fault does not repeat 30 times.
        if (::testing::Test::HasFailure()) return;
    }
}
