#include "servisler/guvenlik/fernet.h"
#include "servisler/guvenlik/guvenlik.h"
#include "python_esi.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class GuvenlikTesti : public ::testing::Test {
protected:
    void SetUp() override {
        guvenlik::hata_kutusu_ayarla([this](const std::string& b, const std::string& m) { kutular.push_back({b, m}); });
        guvenlik::surec_bitirici_ayarla([this](int kod) { cikis_kodlari.push_back(kod); });
        fs::create_directories(ev.yol() / "db");
        yol = (ev.yol() / "db" / "tovalin_veritabani.sqlite3").string();
        anahtar = kurulum::veritabani_anahtari();
        ASSERT_EQ(anahtar.size(), 44u);
    }
    void TearDown() override {
        guvenlik::hata_kutusu_ayarla(nullptr);
        guvenlik::surec_bitirici_ayarla(nullptr);
        guvenlik::yazma_kancasi_ayarla(nullptr);
    }

    // Gerçek bir SQLite dosyası: birkaç tablo, Türkçe metin ve rastgele BLOB.
    std::string gercek_veritabani(size_t blob_boyu = 20000) {
        {
            vt::Baglanti db(yol);
            db.calistir("CREATE TABLE siniflar (id INTEGER PRIMARY KEY, sinif_adi TEXT UNIQUE)");
            db.calistir("CREATE TABLE ekler (id INTEGER PRIMARY KEY, veri BLOB)");
            db.islem_baslat();
            for (const char* ad : {"9-A", "10-B", "HZ-Ç", "11-Ş"}) db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
            std::mt19937 g(42);
            std::string blob(blob_boyu, '\0');
            for (auto& c : blob) c = static_cast<char>(g() & 0xff);
            auto st = db.hazirla("INSERT INTO ekler (veri) VALUES (zeroblob(?))");
            st.bagla(1, static_cast<long long>(blob_boyu));
            st.adim();
            db.calistir("UPDATE ekler SET veri = CAST(? AS BLOB)", {blob});
            db.onayla();
        }
        return test::dosya_oku(yol);
    }

    // Klasörde asıl dosyadan başka bir şey (geçici dosya artığı) kalmadı mı?
    std::vector<std::string> klasordekiler() const {
        std::vector<std::string> adlar;
        for (const auto& e : fs::directory_iterator(fs::path(yol).parent_path())) adlar.push_back(e.path().filename().string());
        return adlar;
    }

    void ihlal_yoluna_gitti(const std::string& cikti) {
        EXPECT_TRUE(cikti.starts_with("Kilit açma hatası: ")) << cikti;
        EXPECT_EQ(cikti.find(anahtar), std::string::npos);
        ASSERT_EQ(kutular.size(), 1u);
        EXPECT_EQ(kutular[0].first, "Güvenlik İhlali");
        EXPECT_EQ(kutular[0].second,
                  "Veritabanı dosyası şifreli veya bozulmuş!\nYetkisiz erişim denemesi algılandı veya anahtar yanlış.");
        EXPECT_EQ(cikis_kodlari, std::vector<int>{1});
    }

    test::GeciciEv ev;
    std::string yol;
    std::string anahtar;
    std::vector<std::pair<std::string, std::string>> kutular;
    std::vector<int> cikis_kodlari;
};

TEST_F(GuvenlikTesti, GercekVeritabaniGidipGelirPythonDaCozer) {
    const std::string duz = gercek_veritabani();
    ASSERT_TRUE(duz.starts_with("SQLite format 3"));
    ::chmod(yol.c_str(), 0640);

    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Veritabanı kilitlendi ve güvenlik altına alındı.\n");

    const std::string sifreli = test::dosya_oku(yol);
    EXPECT_TRUE(sifreli.starts_with("gAAAAA"));
    EXPECT_EQ(sifreli.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_="),
              std::string::npos);   // yalnız belirteç metni, öncesinde ve sonrasında hiçbir şey
    EXPECT_EQ(fs::status(yol).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(klasordekiler().size(), 1u);

    // Bağımsız eş şifreli dosyayı çözer.
    const auto py = test::python_fernet(anahtar, {}, {yol}, {duz});
    ASSERT_EQ(py.cozulen.size(), 1u);
    EXPECT_TRUE(py.cozulen[0] == duz);

    testing::internal::CaptureStdout();
    veritabanini_coz(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Veritabanı kilidi açıldı ve sisteme bağlandı.\n");
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
    EXPECT_TRUE(kutular.empty());
    {
        vt::Baglanti db(yol);
        EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam(), 4);
    }

    // Python'un ürettiği belirteç (eski kurulumların dosyası gibi) burada çözülür.
    test::dosya_yaz(yol, py.uretilen[0]);
    testing::internal::CaptureStdout();
    veritabanini_coz(yol);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
    EXPECT_TRUE(kutular.empty());
}

TEST_F(GuvenlikTesti, IkinciKezSifrelemeVeDuzDosyayiCozmeDegistirmez) {
    const std::string duz = gercek_veritabani();

    testing::internal::CaptureStdout();
    veritabanini_coz(yol);   // düz dosya: dokunulmaz
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";

    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    veritabanini_sifrele(yol);   // zaten şifreli: dokunulmaz
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Veritabanı kilitlendi ve güvenlik altına alındı.\n");
    const std::string sifreli = test::dosya_oku(yol);

    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(test::dosya_oku(yol) == sifreli) << "dosya içeriği değişti";

    testing::internal::CaptureStdout();
    veritabanini_coz(yol);
    veritabanini_coz(yol);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
    EXPECT_TRUE(kutular.empty());
}

TEST_F(GuvenlikTesti, BosDosyaGidipGelirDosyaYoksaHicbirSeyOlmaz) {
    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    veritabanini_coz(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(yol));
    EXPECT_TRUE(klasordekiler().empty());
    EXPECT_TRUE(kutular.empty());
    EXPECT_TRUE(cikis_kodlari.empty());

    test::dosya_yaz(yol, "");
    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Veritabanı kilitlendi ve güvenlik altına alındı.\n");
    const std::string belirtec = test::dosya_oku(yol);
    EXPECT_EQ(fernet::coz(anahtar, belirtec), "");
    EXPECT_EQ(belirtec.size(), 100u);   // boş içerik: tek dolgu bloğu

    testing::internal::CaptureStdout();
    veritabanini_coz(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Veritabanı kilidi açıldı ve sisteme bağlandı.\n");
    EXPECT_TRUE(fs::exists(yol));
    EXPECT_EQ(fs::file_size(yol), 0u);
}

TEST_F(GuvenlikTesti, CozulemeyenDosyaDegismezVeIhlalYolunaGider) {
    const std::string duz = gercek_veritabani(3000);
    const std::string bizim = fernet::sifrele(anahtar, duz);
    struct Durum {
        const char* ad;
        std::string icerik;
    };
    const Durum durumlar[] = {
        {"başka anahtarla şifrelenmiş", fernet::sifrele(kurulum::yeni_fernet_anahtari(), duz)},
        {"kesik belirteç", bizim.substr(0, bizim.size() / 2)},
        {"sonu kesik belirteç", bizim.substr(0, bizim.size() - 4)},
        {"yabancı metin dosyası", "Okul gezisi listesi\n1. Ayşe\n2. Mehmet\n"},
        {"bozuk başlıklı SQLite", "SQLite format 2" + duz.substr(15)},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kutular.clear();
        cikis_kodlari.clear();
        test::dosya_yaz(yol, d.icerik);
        testing::internal::CaptureStdout();
        veritabanini_coz(yol);
        ihlal_yoluna_gitti(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(test::dosya_oku(yol) == d.icerik) << "dosya içeriği değişti";
        EXPECT_EQ(klasordekiler().size(), 1u);

        // Kapanışta böyle bir dosya ikinci kez şifrelenmez.
        testing::internal::CaptureStdout();
        veritabanini_sifrele(yol);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(test::dosya_oku(yol) == d.icerik) << "dosya içeriği değişti";
    }
}

TEST_F(GuvenlikTesti, BozukAnahtarSifrelemedeSatirYazarCozmedeIhlaleGider) {
    const std::string duz = gercek_veritabani(3000);
    const std::string belirtec = fernet::sifrele(anahtar, duz);
    // (Boş anahtarın yerine kurulum ayarları yeni bir anahtar yazar; o durum
    // "başka anahtar" ile aynıdır.)
    for (const std::string& bozuk : {std::string("kısa-anahtar"), anahtar.substr(0, 43),
                                     fernet::base64_url_kodla(std::string(31, 'z'))}) {
        SCOPED_TRACE(bozuk);
        kurulum::yaz(kurulum::VERITABANI_ANAHTARI, bozuk);
        kutular.clear();
        cikis_kodlari.clear();

        test::dosya_yaz(yol, duz);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        veritabanini_sifrele(yol);
        const std::string satir = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(satir.starts_with("Şifreleme hatası: ")) << satir;
        EXPECT_EQ(satir.find(bozuk), std::string::npos);
        EXPECT_EQ(klasordekiler().size(), 1u);
        EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
        EXPECT_TRUE(kutular.empty());

        test::dosya_yaz(yol, belirtec);
        testing::internal::CaptureStdout();
        veritabanini_coz(yol);
        const std::string cikti = testing::internal::GetCapturedStdout();
        ihlal_yoluna_gitti(cikti);
        EXPECT_EQ(cikti.find(bozuk), std::string::npos);
        EXPECT_TRUE(test::dosya_oku(yol) == belirtec) << "dosya içeriği değişti";
    }
}

TEST_F(GuvenlikTesti, YarimKalanYazmaAsilDosyayiBozmaz) {
    // Birkaç yazma parçası sürecek kadar büyük bir veritabanı.
    const std::string duz = gercek_veritabani(9u << 20);
    guvenlik::yazma_kancasi_ayarla([](std::size_t yazilan) {
        if (yazilan >= (2u << 20)) throw std::runtime_error("Disk dolu (deneme)");
    });

    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Şifreleme hatası: Disk dolu (deneme)\n");
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
    EXPECT_EQ(klasordekiler().size(), 1u);
    {
        vt::Baglanti db(yol);
        EXPECT_EQ(db.tek_deger("SELECT length(veri) FROM ekler")->tam(), 9 << 20);
    }

    guvenlik::yazma_kancasi_ayarla(nullptr);
    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    testing::internal::GetCapturedStdout();
    const std::string sifreli = test::dosya_oku(yol);

    guvenlik::yazma_kancasi_ayarla([](std::size_t yazilan) {
        if (yazilan >= (2u << 20)) throw std::runtime_error("Disk dolu (deneme)");
    });
    testing::internal::CaptureStdout();
    veritabanini_coz(yol);
    ihlal_yoluna_gitti(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(test::dosya_oku(yol) == sifreli) << "dosya içeriği değişti";
    EXPECT_EQ(klasordekiler().size(), 1u);

    // Dosya sağlam kaldı: kanca kalkınca açılır.
    guvenlik::yazma_kancasi_ayarla(nullptr);
    testing::internal::CaptureStdout();
    veritabanini_coz(yol);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
}

TEST_F(GuvenlikTesti, IsletimSistemiYazmaHatasiAsilDosyayiBozmaz) {
    // Dosya boyu sınırı: write() yarıda EFBIG ile başarısız olur (root da aşamaz).
    const std::string duz = gercek_veritabani(3u << 20);
    struct rlimit eski {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &eski), 0);
    auto eski_sinyal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit yeni = eski;
    yeni.rlim_cur = 1u << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &yeni), 0);

    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    const std::string satir = testing::internal::GetCapturedStdout();

    ::setrlimit(RLIMIT_FSIZE, &eski);
    std::signal(SIGXFSZ, eski_sinyal);

    EXPECT_TRUE(satir.starts_with("Şifreleme hatası: Geçici dosyaya yazılamadı")) << satir;
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
    EXPECT_EQ(klasordekiler().size(), 1u);
}

using GuvenlikOlumTesti = GuvenlikTesti;

TEST_F(GuvenlikOlumTesti, VarsayilanIsleyiciKutuyuGosterir1IleBiter) {
    GTEST_FLAG_SET(death_test_style, "fast");
    test::dosya_yaz(yol, "bozuk içerik");
    guvenlik::hata_kutusu_ayarla(nullptr);
    guvenlik::surec_bitirici_ayarla(nullptr);
    EXPECT_EXIT(veritabanini_coz(yol), ::testing::ExitedWithCode(1), "Yetkisiz eri");
    EXPECT_EQ(test::dosya_oku(yol), "bozuk içerik");
}

}  // namespace
