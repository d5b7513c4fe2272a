/*
 * Checks two process-wide steps. The first test prepares a plain database and calls
 * guvenli_kapanis twice. It expects exactly one backup holding the plain bytes, a database file
 * encrypted once with Fernet under the installation key, and that key never printed. The second
 * test installs HTTPS preparation without building the combined trust list. It expects the list to
 * be built once on the first update check against an unreachable local port, then reused by a
 * second check and by a direct call; it skips when the system has no root certificates.
 */
#include "core/baslangic.h"
#include "platform/windows_uyum/windows_uyum.h"
#include "servisler/guvenlik/fernet.h"
#include "servisler/surum_denetcisi/surum_denetcisi.h"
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
    // Plain bytes read before shutdown; both the backup and the decrypted file are compared
    // against them.
    const std::string duz = test::dosya_oku(DB_NAME());

    EXPECT_FALSE(kapanis_yapildi());
    testing::internal::CaptureStdout();
    guvenli_kapanis();
    // Read between the two calls, so the second call must leave this token untouched.
    const std::string token = test::dosya_oku(DB_NAME());
    guvenli_kapanis();
    const std::string cikti = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(kapanis_yapildi());

    // Every file in the backup folder must equal the plain database, and there must be exactly one
    // such file.
    int yedek = 0;
    for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) {
        ++yedek;
        EXPECT_EQ(test::dosya_oku(g.path()), duz) << "yedek düz SQLite dosyasıdır";
    }
    EXPECT_EQ(yedek, 1);
    EXPECT_EQ(test::dosya_oku(DB_NAME()), token) << "ikinci çağrı yeniden şifrelemez";
    EXPECT_EQ(fernet::coz(kurulum::veritabani_anahtari(), token), duz);
    // The key must not appear in anything either call printed.
    EXPECT_EQ(cikti.find(kurulum::veritabani_anahtari()), std::string::npos);
}

TEST(Sertifika, BirlesikListeIlkHttpsIstegindeBirKezKurulur) {
    // Açılış yalnız hazırlığı kurar; liste ilk HTTPS isteği (güncelleme
    // denetimi) yapılırken bir kez kurulur. Adres bağlanılamayan bir yerel
    // porttur: istek hemen başarısız olur, denetim "güncelleme yok" der.
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    // Bu süreçte kapanış adımları daha önce çalışmış olabilir (denetimleri durdurur).
    surum_denetcisi::durdurmayi_kaldir();
    kurulum::yaz(kurulum::GUNCELLEME_ADRESI, "https://127.0.0.1:1/surum");
    windows_uyum::https_hazirligi_kur(fatih_sertifikasi_uygula);
    EXPECT_TRUE(birlesik_guven_listesi_yolu().isEmpty()) << "istekten önce liste kurulmamalı";

    testing::internal::CaptureStdout();
    const GuncellemeSonucu sonuc = guncelleme_var_mi("1.0.2.0");
    const std::string cikti = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(sonuc.var_mi);
    EXPECT_TRUE(windows_uyum::https_hazirligi_yapildi());
    // Merging can fail on a machine with no root certificates. In that case no list file may exist
    // and the rest of the test is skipped.
    if (cikti.find("Sertifika birleştirme hatası") != std::string::npos) {
        EXPECT_TRUE(birlesik_guven_listesi_yolu().isEmpty() || !QFile::exists(birlesik_guven_listesi_yolu()));
        GTEST_SKIP() << "sistemde kök sertifika yok: " << cikti;
    }
    const QString yol = birlesik_guven_listesi_yolu();
    ASSERT_TRUE(yol.endsWith(".pem"));
    EXPECT_TRUE(QFile::exists(yol));
    EXPECT_NE(cikti.find("Sertifika listesi hazırlandı"), std::string::npos) << cikti;

    // İkinci istek ve doğrudan çağrı yeni bir liste kurmaz.
    testing::internal::CaptureStdout();
    (void)guncelleme_var_mi("1.0.2.0");
    fatih_sertifikasi_uygula();
    const std::string ikinci = testing::internal::GetCapturedStdout();
    EXPECT_EQ(birlesik_guven_listesi_yolu(), yol);
    EXPECT_EQ(ikinci.find("Sertifika listesi hazırlandı"), std::string::npos) << ikinci;
    // A path to a missing file is refused.
    EXPECT_FALSE(guven_listesi_uygula(QStringLiteral("/yok/dosya.pem")));
}
