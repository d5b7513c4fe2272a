#include "servisler/guvenlik/fernet.h"
#include "servisler/yedekleme_servisi/yedekleme_servisi.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

int saat = 0;
std::string sahte_saat() {
    char t[32];
    std::snprintf(t, sizeof t, "20260105_0800%02d", saat);
    return t;
}

struct Yedekleme : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        saat = 0;
        yedekleme::saat_kaynagi_ayarla(&sahte_saat);
        kayit_merkezi_yukle();
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { yedekleme::saat_kaynagi_ayarla(nullptr); }

    std::vector<std::string> dosyalar(const std::string& onek) {
        std::vector<std::string> v;
        if (!fs::exists(YEDEK_KLASORU())) return v;
        for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) {
            std::string ad = g.path().filename().string();
            if (ad.rfind(onek, 0) == 0) v.push_back(ad);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    long long sinif_sayisi() {
        vt::Baglanti db;
        return db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam();
    }
};

}  // namespace

TEST_F(Yedekleme, DonmeHerTurdeEnYeniBesiniTutar) {
    for (saat = 0; saat < 5; ++saat) ASSERT_TRUE(guvenlik_yedegi_al().first);
    for (saat = 10; saat < 17; ++saat) otomatik_yedek_al();
    EXPECT_EQ(dosyalar("yedek_"), (std::vector<std::string>{"yedek_20260105_080012.db", "yedek_20260105_080013.db",
                                                            "yedek_20260105_080014.db", "yedek_20260105_080015.db",
                                                            "yedek_20260105_080016.db"}));
    EXPECT_EQ(dosyalar("kurtarma_yedegi_").size(), 5u);
    // Aynı saniyedeki iki yedek tek dosya bırakır.
    saat = 16;
    otomatik_yedek_al();
    EXPECT_EQ(dosyalar("yedek_").size(), 5u);
}

TEST_F(Yedekleme, DonmeDegisiklikZamaninaDegilOlusturmaSirasinaBakar) {
    for (saat = 0; saat < 5; ++saat) otomatik_yedek_al();
    // En eski yedeğin değişiklik zamanı "yeni" görünsün: yine de ilk o gitmeli.
    const fs::path en_eski = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    fs::last_write_time(en_eski, fs::file_time_type::clock::now() + std::chrono::hours(24));
    saat = 30;
    otomatik_yedek_al();
    EXPECT_FALSE(fs::exists(en_eski));
    EXPECT_EQ(dosyalar("yedek_").size(), 5u);
}

TEST_F(Yedekleme, VeritabaniYokkenYedekYazilmazGuvenlikYedegiYineBasarili) {
    fs::remove(DB_NAME());
    otomatik_yedek_al();
    EXPECT_TRUE(fs::is_directory(YEDEK_KLASORU()));
    EXPECT_TRUE(dosyalar("yedek_").empty());
    auto [tamam, yol] = guvenlik_yedegi_al();
    EXPECT_TRUE(tamam);
    EXPECT_NE(yol.find("kurtarma_yedegi_20260105_080000.db"), std::string::npos);
    EXPECT_FALSE(fs::exists(yol));
}

TEST_F(Yedekleme, GeriYuklemeGecersizDosyayiReddeder) {
    const std::string once = test::dosya_oku(DB_NAME());
    EXPECT_EQ(yedekten_geri_yukle("/yok/boyle/bir/dosya.db"),
              (SonucCifti{false, "Seçilen yedek dosyası bulunamadı."}));
    EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty());

    const fs::path yabanci = ev.yol() / "tatil_fotografi.db";
    test::dosya_yaz(yabanci, "bu bir veritabanı değil");
    const fs::path baska_anahtar = ev.yol() / "baska_kurulum.db";
    test::dosya_yaz(baska_anahtar, fernet::sifrele(kurulum::yeni_fernet_anahtari(), once));
    for (const auto& yol : {yabanci, baska_anahtar}) {
        auto [tamam, mesaj] = yedekten_geri_yukle(yol.string());
        EXPECT_FALSE(tamam) << yol;
        EXPECT_NE(mesaj.find("veritabanı yedeği değil"), std::string::npos) << mesaj;
    }
    EXPECT_EQ(test::dosya_oku(DB_NAME()), once);
    EXPECT_EQ(test::dosya_oku(yabanci), "bu bir veritabanı değil");
    EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty()) << "reddedilen geri yükleme yedek de almaz";
}

TEST_F(Yedekleme, EnEskiGuvenlikYedeginiGeriYuklemekCalisir) {
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    }
    for (saat = 0; saat < 5; ++saat) guvenlik_yedegi_al();   // beşi de 9-A'lı
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-B')");
    }
    ASSERT_EQ(sinif_sayisi(), 2);
    // En eski güvenlik yedeği: geri yüklemeden önce alınan yeni güvenlik
    // yedeği onu döndürme sırasında siler; seçilen içerik yine de yüklenmeli.
    const fs::path en_eski = fs::path(YEDEK_KLASORU()) / "kurtarma_yedegi_20260105_080000.db";
    saat = 40;
    auto [tamam, mesaj] = yedekten_geri_yukle(en_eski.string());
    EXPECT_TRUE(tamam) << mesaj;
    EXPECT_EQ(mesaj, "Veritabanı yedeği başarıyla yüklendi.");
    EXPECT_EQ(sinif_sayisi(), 1);
    EXPECT_FALSE(fs::exists(en_eski));
    EXPECT_EQ(dosyalar("kurtarma_yedegi_").size(), 5u);
    EXPECT_FALSE(fs::exists(DB_NAME() + ".geri_yukleme"));
}

TEST_F(Yedekleme, BuKurulumunSifreliDosyasiCozulerekYuklenir) {
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('10-C')");
    }
    const std::string duz = test::dosya_oku(DB_NAME());
    const fs::path sifreli = ev.yol() / "eski.db";
    test::dosya_yaz(sifreli, fernet::sifrele(kurulum::veritabani_anahtari(), duz));
    {
        vt::Baglanti db;
        db.calistir("DELETE FROM siniflar");
    }
    auto [tamam, mesaj] = yedekten_geri_yukle(sifreli.string());
    EXPECT_TRUE(tamam) << mesaj;
    EXPECT_EQ(test::dosya_oku(DB_NAME()), duz);
    EXPECT_EQ(sinif_sayisi(), 1);
}

TEST_F(Yedekleme, SifirlamaAyarlariKorurDigerleriniBosaltir) {
    long long eski_id;
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
        eski_id = db.son_eklenen_id();
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES ('1', 'ALİ', 1)");
        db.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES ('a', 'a', '{}')");
    }
    ayar_kaydet("tema_tercihi", "Açık Tema");
    ayar_kaydet("okul_adi", "ATATÜRK LİSESİ");
    fs::create_directories(fs::path(ARSIV_GENEL()) / "alt");
    test::dosya_yaz(fs::path(ARSIV_GENEL()) / "alt" / "x.pdf", "x");
    test::dosya_yaz(fs::path(ARSIV_KAGITLAR()) / "y.pdf", "y");

    auto [tamam, mesaj] = sistemi_sifirla();
    EXPECT_TRUE(tamam) << mesaj;
    EXPECT_EQ(dosyalar("kurtarma_yedegi_").size(), 1u);
    EXPECT_EQ(ayar_getir("tema_tercihi"), "Açık Tema");
    EXPECT_EQ(ayar_getir("okul_adi"), "ATATÜRK LİSESİ");
    vt::Baglanti db;
    for (const char* t : {"siniflar", "ogrenciler", "salonlar", "salon_siralar", "gecmis_dagitimlar"})
        EXPECT_EQ(db.tek_deger(std::string("SELECT COUNT(*) FROM ") + t)->tam(), 0) << t;
    EXPECT_TRUE(fs::is_empty(ARSIV_GENEL()));
    EXPECT_TRUE(fs::is_empty(ARSIV_KAGITLAR()));
    db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    EXPECT_GT(db.son_eklenen_id(), eski_id);
}

TEST_F(Yedekleme, SifirlamaBosaltamadigiTabloyuSoyler) {
    {
        vt::Baglanti db;
        db.calistir("CREATE TABLE \"tuhaf \"\"ad\" (x)");
        db.calistir("INSERT INTO \"tuhaf \"\"ad\" VALUES (1)");
        // Silmeyi engelleyen bir tetikleyici: tablo boşaltılamaz.
        db.calistir("CREATE TABLE kilitli (x)");
        db.calistir("INSERT INTO kilitli VALUES (1)");
        db.calistir("CREATE TRIGGER kilitli_sil BEFORE DELETE ON kilitli BEGIN SELECT RAISE(ABORT, 'silinemez'); END");
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    }
    auto [tamam, mesaj] = sistemi_sifirla();
    EXPECT_FALSE(tamam);
    EXPECT_NE(mesaj.find("kilitli"), std::string::npos) << mesaj;
    vt::Baglanti db;
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM \"tuhaf \"\"ad\"")->tam(), 0);
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam(), 0);
}

TEST_F(Yedekleme, YedekIzinleriVeDegisiklikZamaniKorunur) {
    ::chmod(DB_NAME().c_str(), 0640);
    otomatik_yedek_al();
    const fs::path y = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    ASSERT_TRUE(fs::exists(y));
    EXPECT_EQ(test::dosya_oku(y), test::dosya_oku(DB_NAME()));
    EXPECT_EQ(fs::status(y).permissions(), fs::status(DB_NAME()).permissions());
    EXPECT_EQ(fs::last_write_time(y), fs::last_write_time(DB_NAME()));
}

TEST_F(Yedekleme, KopyaHatasiManuelYedekteBildirilir) {
    // Yedek klasörünün yerinde bir dosya: klasör kurulamaz, kopya yazılamaz.
    test::dosya_yaz(YEDEK_KLASORU(), "engel");
    testing::internal::CaptureStdout();
    auto [tamam, mesaj] = manuel_yedek_al();
    const std::string cikti = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(tamam);
    EXPECT_FALSE(mesaj.empty());
    EXPECT_NE(cikti.find("Otomatik yedekleme sırasında bir hata oluştu: "), std::string::npos);
    // Güvenlik yedeği alınamazsa geri yükleme hiçbir şeye dokunmaz.
    const std::string once = test::dosya_oku(DB_NAME());
    const fs::path aday = ev.yol() / "aday.db";
    fs::copy_file(DB_NAME(), aday);
    auto [g_tamam, g_mesaj] = yedekten_geri_yukle(aday.string());
    EXPECT_FALSE(g_tamam);
    EXPECT_EQ(g_mesaj.rfind("Güvenlik yedeği alınamadığı için işlem durduruldu:\n", 0), 0u) << g_mesaj;
    EXPECT_EQ(test::dosya_oku(DB_NAME()), once);
}
