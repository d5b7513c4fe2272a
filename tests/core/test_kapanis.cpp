#include "core/baslangic.h"
#include "servisler/guvenlik/fernet.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(Kapanis, IkiKezCagrilsaDaBirYedekBirSifreleme) {
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    testing::internal::CaptureStdout();
    veritabanini_hazirla();
    testing::internal::GetCapturedStdout();
    const std::string duz = test::dosya_oku(DB_NAME());

    EXPECT_FALSE(kapanis_yapildi());
    testing::internal::CaptureStdout();
    guvenli_kapanis();
    const std::string token = test::dosya_oku(DB_NAME());
    guvenli_kapanis();
    const std::string cikti = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(kapanis_yapildi());

    int yedek = 0;
    for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) {
        ++yedek;
        EXPECT_EQ(test::dosya_oku(g.path()), duz) << "yedek düz SQLite dosyasıdır";
    }
    EXPECT_EQ(yedek, 1);
    EXPECT_EQ(test::dosya_oku(DB_NAME()), token) << "ikinci çağrı yeniden şifrelemez";
    EXPECT_EQ(fernet::coz(kurulum::veritabani_anahtari(), token), duz);
    EXPECT_EQ(cikti.find(kurulum::veritabani_anahtari()), std::string::npos);
}

TEST(Sertifika, BirlesikListeGeciciDosyadaVeGuvenListesiDegistirilebilir) {
    testing::internal::CaptureStdout();
    fatih_sertifikasi_uygula();
    const std::string cikti = testing::internal::GetCapturedStdout();
    if (cikti.find("Sertifika birleştirme hatası") != std::string::npos) {
        EXPECT_TRUE(birlesik_guven_listesi_yolu().isEmpty() || !QFile::exists(birlesik_guven_listesi_yolu()));
        GTEST_SKIP() << "sistemde kök sertifika yok: " << cikti;
    }
    const QString yol = birlesik_guven_listesi_yolu();
    ASSERT_TRUE(yol.endsWith(".pem"));
    EXPECT_TRUE(QFile::exists(yol));
    EXPECT_FALSE(guven_listesi_uygula(QStringLiteral("/yok/dosya.pem")));
}
