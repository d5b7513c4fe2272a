/*
 * Tests the guvenlik layer on a real SQLite file inside a temporary home: veritabanini_sifrele,
 * veritabanini_coz with and without a check callback, the exact console lines, the Sonuc kind, and
 * the message box chosen by cozme_hatasi_kutusu. Failures are injected in-process through
 * yazma_kancasi_ayarla, or for real in a child process via alt_surecte under a file-size limit or
 * as an unprivileged user. After every failure the tests require the original file to be
 * byte-identical and the folder to hold only that file. TearDown clears the hook so a test's hook
 * cannot reach the next.
 */
#include "servisler/guvenlik/fernet.h"
#include "servisler/guvenlik/guvenlik.h"
#include "alt_surec.h"
#include "python_esi.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"
#include "veritabani/kayit_merkezi/veri_klasoru.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class GuvenlikTesti : public ::testing::Test {
protected:
    void SetUp() override {
        // The db folder must exist before any connection or temp file is made. The key read from
        // installation settings must be 44 characters, the base64 length of 32 bytes.
        fs::create_directories(ev.yol() / "db");
        yol = (ev.yol() / "db" / "tovalin_veritabani.sqlite3").string();
        anahtar = kurulum::veritabani_anahtari();
        ASSERT_EQ(anahtar.size(), 44u);
    }
    void TearDown() override { guvenlik::yazma_kancasi_ayarla(nullptr); }

    // Çözmeyi çalıştırır, konsol satırını ve sonucu döner.
    std::pair<std::string, guvenlik::Sonuc> coz() {
        // Capture starts before the call so the single console line printed by veritabanini_coz is
        // returned alongside its result.
        testing::internal::CaptureStdout();
        guvenlik::Sonuc s = veritabanini_coz(yol);
        return {testing::internal::GetCapturedStdout(), s};
    }

    // Gerçek bir SQLite dosyası: birkaç tablo, Türkçe metin ve rastgele BLOB.
    std::string gercek_veritabani(size_t blob_boyu = 20000) {
        {
            // The connection lives only in this block, so it is closed before dosya_oku reads the
            // file back.
            vt::Baglanti db(yol);
            db.calistir("CREATE TABLE siniflar (id INTEGER PRIMARY KEY, sinif_adi TEXT UNIQUE)");
            db.calistir("CREATE TABLE ekler (id INTEGER PRIMARY KEY, veri BLOB)");
            db.islem_baslat();
            for (const char* ad : {"9-A", "10-B", "HZ-Ç", "11-Ş"}) db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
            std::mt19937 g(42);
            std::string blob(blob_boyu, '\0');
            for (auto& c : blob) c = static_cast<char>(g() & 0xff);
            // The row is created as a zeroblob of the requested size and then overwritten with the
            // random bytes, giving one row whose BLOB length is blob_boyu.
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
        // The database file itself is listed too, so a size of 1 means no temp or side file was
        // left behind.
        std::vector<std::string> adlar;
        for (const auto& e : fs::directory_iterator(fs::path(yol).parent_path())) adlar.push_back(e.path().filename().string());
        return adlar;
    }

    // Doğrulanamayan belirteç: "Güvenlik İhlali" kutusu (açılış onu gösterip 1 ile biter).
    void ihlal_yoluna_gitti(const std::pair<std::string, guvenlik::Sonuc>& c) {
        // Checks the undecryptable-token path: the line starts with the unlock error prefix, and
        // neither it nor the result leaks the key. The kind must be Dogrulanamadi, degisti must be
        // false, and the box must be the fixed security-violation text.
        const auto& [cikti, sonuc] = c;
        EXPECT_TRUE(cikti.starts_with("Kilit açma hatası: ")) << cikti;
        EXPECT_EQ(cikti.find(anahtar), std::string::npos);
        EXPECT_EQ(sonuc.tur, ariza::Tur::Dogrulanamadi) << sonuc.ayrinti;
        EXPECT_FALSE(sonuc.degisti);
        const auto kutu = guvenlik::cozme_hatasi_kutusu(sonuc);
        EXPECT_EQ(kutu.baslik, "Güvenlik İhlali");
        EXPECT_EQ(kutu.metin,
                  "Veritabanı dosyası şifreli veya bozulmuş!\nYetkisiz erişim denemesi algılandı veya anahtar yanlış.");
    }

    // Dosya yazılamadı (disk dolu): ihlal değil, gerçek neden.
    void disk_dolu_dedi(const std::pair<std::string, guvenlik::Sonuc>& c) {
        // The disk-full path must use the startup-failure title, must mention missing disk space,
        // and must not contain the word used for unauthorized access.
        const auto& [cikti, sonuc] = c;
        EXPECT_TRUE(cikti.starts_with("Kilit açma hatası: ")) << cikti;
        EXPECT_EQ(sonuc.tur, ariza::Tur::DiskDolu) << sonuc.ayrinti;
        const auto kutu = guvenlik::cozme_hatasi_kutusu(sonuc);
        EXPECT_EQ(kutu.baslik, "Program Başlatılamadı");
        EXPECT_NE(kutu.metin.find("diskte yeterli boş yer yok"), std::string::npos) << kutu.metin;
        EXPECT_EQ(kutu.metin.find("Yetkisiz"), std::string::npos) << kutu.metin;
    }

    test::GeciciEv ev;
    std::string yol;
    std::string anahtar;
};

TEST_F(GuvenlikTesti, GercekVeritabaniGidipGelirPythonDaCozer) {
    const std::string duz = gercek_veritabani();
    ASSERT_TRUE(duz.starts_with("SQLite format 3"));
    ::chmod(yol.c_str(), 0640);

    testing::internal::CaptureStdout();
    // The fixed line below is printed once on success; a later test shows a repeat call prints
    // nothing.
    veritabanini_sifrele(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Veritabanı kilitlendi ve güvenlik altına alındı.\n");

    const std::string sifreli = test::dosya_oku(yol);
    EXPECT_TRUE(sifreli.starts_with("gAAAAA"));
    // Only base64url characters may appear, so nothing is written before or after the token.
    EXPECT_EQ(sifreli.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_="),
              std::string::npos);   // yalnız belirteç metni, öncesinde ve sonrasında hiçbir şey
    // The file was set to 0640 before encryption and must come out with exactly owner read/write
    // and group read, so the rewrite keeps the mode.
    EXPECT_EQ(fs::status(yol).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(klasordekiler().size(), 1u);

    // Bağımsız eş şifreli dosyayı çözer.
    const auto py = test::python_fernet(anahtar, {}, {yol}, {duz});
    ASSERT_EQ(py.cozulen.size(), 1u);
    EXPECT_TRUE(py.cozulen[0] == duz);

    auto [cikti, sonuc] = coz();
    EXPECT_EQ(cikti, "Veritabanı kilidi açıldı ve sisteme bağlandı.\n");
    EXPECT_TRUE(sonuc.basarili());
    EXPECT_TRUE(sonuc.degisti);
    // Decryption must restore the exact bytes, not just an equivalent database; the connection
    // then proves it opens.
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
    {
        vt::Baglanti db(yol);
        EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam(), 4);
    }

    // Python'un ürettiği belirteç (eski kurulumların dosyası gibi) burada çözülür.
    test::dosya_yaz(yol, py.uretilen[0]);
    EXPECT_TRUE(coz().second.basarili());
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
}

TEST_F(GuvenlikTesti, IkinciKezSifrelemeVeDuzDosyayiCozmeDegistirmez) {
    const std::string duz = gercek_veritabani();

    {
        // A plain file is left alone: no console line, success, degisti false.
        auto [cikti, sonuc] = coz();   // düz dosya: dokunulmaz
        EXPECT_EQ(cikti, "");
        EXPECT_TRUE(sonuc.basarili());
        EXPECT_FALSE(sonuc.degisti);
    }
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";

    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    // Only the first call prints, so the captured text holds one line.
    veritabanini_sifrele(yol);   // zaten şifreli: dokunulmaz
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Veritabanı kilitlendi ve güvenlik altına alındı.\n");
    const std::string sifreli = test::dosya_oku(yol);

    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(test::dosya_oku(yol) == sifreli) << "dosya içeriği değişti";

    // The first call decrypts and reports a change; the second finds a plain file and does not.
    EXPECT_TRUE(coz().second.degisti);
    EXPECT_FALSE(coz().second.degisti);
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
}

// Çözülen içerik, asıl dosyanın yerine geçmeden önce geçici dosyada
// denetlenir: denetim reddederse ya da fırlatırsa şifreli dosya aynen kalır,
// geçici dosya silinir; kabul ederse dosya çözülür. Düz dosyada denetim çağrılmaz.
TEST_F(GuvenlikTesti, DenetimCozulenIcerigiYerineGecmedenGorur) {
    const std::string duz = gercek_veritabani();
    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    const std::string sifreli = test::dosya_oku(yol);
    const fs::path klasor = fs::path(yol).parent_path();
    auto klasordeki_dosyalar = [&] {
        int n = 0;
        for ([[maybe_unused]] auto& g : fs::directory_iterator(klasor)) ++n;
        return n;
    };
    struct Durum {
        const char* ad;
        int karar;   // 0 reddeder, 1 kabul eder, 2 fırlatır
    };
    // The order matters: reject and throw leave the file encrypted, so the last case, accept,
    // still has an encrypted file to decrypt.
    for (const Durum d : {Durum{"reddeder", 0}, Durum{"fırlatır", 2}, Durum{"kabul eder", 1}}) {
        SCOPED_TRACE(d.ad);
        int cagri = 0;
        // The check gets a temp path in the same folder that already holds the full plaintext,
        // while the real file is still the original token.
        const guvenlik::Sonuc s = veritabanini_coz(yol, [&](const std::string& gecici) {
            ++cagri;
            EXPECT_NE(gecici, yol);
            EXPECT_EQ(fs::path(gecici).parent_path(), klasor);
            EXPECT_TRUE(test::dosya_oku(gecici) == duz) << "denetim çözülen içeriği görmeli";
            EXPECT_TRUE(test::dosya_oku(yol) == sifreli) << "denetim sırasında asıl dosya şifreli kalmalı";
            if (d.karar == 2) throw std::runtime_error("denetim yapılamadı");
            return d.karar == 1;
        });
        EXPECT_EQ(cagri, 1);
        // After every outcome only the database remains, so the temp file is removed on reject, on
        // throw and after acceptance.
        EXPECT_EQ(klasordeki_dosyalar(), 1) << "geçici dosya kaldı";
        if (d.karar == 1) {
            EXPECT_TRUE(s.basarili());
            EXPECT_TRUE(s.degisti);
            EXPECT_TRUE(test::dosya_oku(yol) == duz);
        } else {
            EXPECT_FALSE(s.basarili());
            EXPECT_FALSE(s.degisti);
            if (d.karar == 0) EXPECT_EQ(s.tur, ariza::Tur::Bozuk);
            // Reject and throw both concern a valid token, so neither may be reported as a
            // verification failure; only reject is pinned to Bozuk.
            EXPECT_NE(s.tur, ariza::Tur::Dogrulanamadi) << "sağlam belirteç ihlal sayılmamalı";
            EXPECT_TRUE(test::dosya_oku(yol) == sifreli) << "şifreli dosya değişti";
        }
    }
    int cagri = 0;
    // The comma expression counts the call and returns false. On a plain file the result is still
    // success because the callback is never reached.
    EXPECT_TRUE(veritabanini_coz(yol, [&](const std::string&) { return ++cagri, false; }).basarili());
    EXPECT_EQ(cagri, 0) << "düz dosyada denetim çağrılmamalı";
    // Ends the capture started above and discards the text.
    testing::internal::GetCapturedStdout();
}

TEST_F(GuvenlikTesti, BosDosyaGidipGelirDosyaYoksaHicbirSeyOlmaz) {
    testing::internal::CaptureStdout();
    // With no file, both calls succeed silently and create nothing.
    EXPECT_TRUE(veritabanini_sifrele(yol).basarili());
    EXPECT_TRUE(veritabanini_coz(yol).basarili());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(yol));
    EXPECT_TRUE(klasordekiler().empty());

    test::dosya_yaz(yol, "");
    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Veritabanı kilitlendi ve güvenlik altına alındı.\n");
    const std::string belirtec = test::dosya_oku(yol);
    EXPECT_EQ(fernet::coz(anahtar, belirtec), "");
    // An empty plaintext still takes one padding block: 1 + 8 + 16 + 16 + 32 = 73 bytes, and 73
    // bytes in base64 is 25 groups of 4, which is 100 characters.
    EXPECT_EQ(belirtec.size(), 100u);   // boş içerik: tek dolgu bloğu

    EXPECT_EQ(coz().first, "Veritabanı kilidi açıldı ve sisteme bağlandı.\n");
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
    // The last case changes the "3" of the SQLite header to "2", so the file is neither a valid
    // database nor a token.
    const Durum durumlar[] = {
        {"başka anahtarla şifrelenmiş", fernet::sifrele(kurulum::yeni_fernet_anahtari(), duz)},
        {"kesik belirteç", bizim.substr(0, bizim.size() / 2)},
        {"sonu kesik belirteç", bizim.substr(0, bizim.size() - 4)},
        {"yabancı metin dosyası", "Okul gezisi listesi\n1. Ayşe\n2. Mehmet\n"},
        {"bozuk başlıklı SQLite", "SQLite format 2" + duz.substr(15)},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::dosya_yaz(yol, d.icerik);
        ihlal_yoluna_gitti(coz());
        EXPECT_TRUE(test::dosya_oku(yol) == d.icerik) << "dosya içeriği değişti";
        EXPECT_EQ(klasordekiler().size(), 1u);

        // Kapanışta böyle bir dosya ikinci kez şifrelenmez.
        testing::internal::CaptureStdout();
        // At shutdown a file that is neither a database nor a valid token is not encrypted again,
        // so a second layer cannot hide it.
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

        test::dosya_yaz(yol, duz);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Standard error is captured too, to require that nothing is printed there.
        const guvenlik::Sonuc sifreleme = veritabanini_sifrele(yol);
        const std::string satir = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(satir.starts_with("Şifreleme hatası: ")) << satir;
        // A bad key must be reported as AnahtarGecersiz, not as a disk fault, and the plain file
        // stays as it was.
        EXPECT_EQ(sifreleme.tur, ariza::Tur::AnahtarGecersiz) << "neden anahtardır, disk değil";
        EXPECT_EQ(satir.find(bozuk), std::string::npos);
        EXPECT_EQ(klasordekiler().size(), 1u);
        EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";

        test::dosya_yaz(yol, belirtec);
        // With the bad key the valid token cannot be verified, so decryption takes the violation
        // path without echoing the key.
        const auto c = coz();
        ihlal_yoluna_gitti(c);
        EXPECT_EQ(c.first.find(bozuk), std::string::npos);
        EXPECT_TRUE(test::dosya_oku(yol) == belirtec) << "dosya içeriği değişti";
    }
}

TEST_F(GuvenlikTesti, YarimKalanYazmaAsilDosyayiBozmazDiskDoluIhlalSayilmaz) {
    // Birkaç yazma parçası sürecek kadar büyük bir veritabanı; yazma 2 MiB'de
    // "diskte yer kalmadı" (ENOSPC) hatası alır.
    const std::string duz = gercek_veritabani(9u << 20);
    auto disk_dolu = [](std::size_t yazilan) {
        // The hook throws ENOSPC once the size it is given reaches 2u << 20 (2097152), so writing
        // begins and then fails partway.
        if (yazilan >= (2u << 20)) throw std::system_error(ENOSPC, std::generic_category(), "Geçici dosyaya yazılamadı");
    };
    guvenlik::yazma_kancasi_ayarla(disk_dolu);

    testing::internal::CaptureStdout();
    const guvenlik::Sonuc sifreleme = veritabanini_sifrele(yol);
    EXPECT_TRUE(testing::internal::GetCapturedStdout().starts_with("Şifreleme hatası: Geçici dosyaya yazılamadı"));
    EXPECT_EQ(sifreleme.tur, ariza::Tur::DiskDolu);
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
    EXPECT_EQ(klasordekiler().size(), 1u);
    {
        vt::Baglanti db(yol);
        // The database still opens and its BLOB is still 9 << 20 bytes long, so the half-written
        // temp file never replaced it.
        EXPECT_EQ(db.tek_deger("SELECT length(veri) FROM ekler")->tam(), 9 << 20);
    }

    // With the hook cleared, a real encryption produces the token that the disk-full decryption
    // below must leave untouched.
    guvenlik::yazma_kancasi_ayarla(nullptr);
    testing::internal::CaptureStdout();
    veritabanini_sifrele(yol);
    testing::internal::GetCapturedStdout();
    const std::string sifreli = test::dosya_oku(yol);

    // Dolu diskte çözme: belirteç sağlam, "Güvenlik İhlali" değil "disk dolu".
    guvenlik::yazma_kancasi_ayarla(disk_dolu);
    disk_dolu_dedi(coz());
    EXPECT_TRUE(test::dosya_oku(yol) == sifreli) << "dosya içeriği değişti";
    EXPECT_EQ(klasordekiler().size(), 1u);

    // Kancasız başka bir yazma hatası da ihlal sayılmaz.
    guvenlik::yazma_kancasi_ayarla([](std::size_t) { throw std::system_error(EIO, std::generic_category(), "G/Ç"); });
    {
        const auto [cikti, sonuc] = coz();
        EXPECT_EQ(sonuc.tur, ariza::Tur::GirisCikis);
        EXPECT_EQ(guvenlik::cozme_hatasi_kutusu(sonuc).metin.find("Yetkisiz"), std::string::npos);
    }

    // Dosya sağlam kaldı: kanca kalkınca açılır.
    guvenlik::yazma_kancasi_ayarla(nullptr);
    EXPECT_TRUE(coz().second.basarili());
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
}

// 1 MiB'tan büyük şifreli dosya birden çok iş parçacığıyla çözülür: Python'un
// belirteçleri sınırın iki yanında ve birkaç MB'ta bayt bayt aynı çözülür;
// satır sonlu belirteç de çözülür.
TEST_F(GuvenlikTesti, BuyukDosyaParalelCozulurPythonIleAyni) {
    // duz_boyu inverts the token length: text / 4 * 3 decoded bytes, minus 25 for version, time
    // and IV, 32 for the HMAC and up to 16 for padding. For 1048576 characters that is 786432 - 73
    // = 786359. Plaintexts 64 bytes either side therefore give tokens just below and just above 1
    // MiB, as the EXPECT_LT/GT lines confirm.
    const size_t sinir = 1u << 20;   // belirteç metninin boyu
    auto duz_boyu = [](size_t metin) { return metin / 4 * 3 - 25 - 32 - 16; };
    std::vector<std::string> duzler;
    std::mt19937 g(5);
    for (size_t boy : {duz_boyu(sinir) - 64, duz_boyu(sinir) + 64, size_t{(3u << 20) + 7}}) {
        std::string d(boy, '\0');
        for (auto& c : d) c = static_cast<char>(g() & 0xff);
        duzler.push_back(std::move(d));
    }
    const auto py = test::python_fernet(anahtar, {}, {}, duzler);
    ASSERT_EQ(py.uretilen.size(), duzler.size());
    EXPECT_LT(py.uretilen[0].size(), sinir);
    EXPECT_GT(py.uretilen[1].size(), sinir);

    std::string satirli;
    for (size_t i = 0; i < py.uretilen[2].size(); i += 76) satirli += py.uretilen[2].substr(i, 76) + "\n";
    struct Durum {
        std::string belirtec, duz;
        bool paralel;
    };
    // With fewer than two hardware threads the parallel path is not expected, so those cases
    // expect the main thread to write.
    const bool cok_cekirdek = std::thread::hardware_concurrency() >= 2;
    const Durum durumlar[] = {{py.uretilen[0], duzler[0], false},
                              {py.uretilen[1], duzler[1], cok_cekirdek},
                              {py.uretilen[2], duzler[2], cok_cekirdek},
                              {satirli, duzler[2], false}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.belirtec.size());
        test::dosya_yaz(yol, d.belirtec);
        std::mutex m;
        std::set<std::thread::id> yazanlar;
        // The hook records the id of every thread that writes plaintext; the mutex guards the set
        // against concurrent workers.
        guvenlik::yazma_kancasi_ayarla([&](std::size_t) {
            std::lock_guard k(m);
            yazanlar.insert(std::this_thread::get_id());
        });
        const auto [cikti, sonuc] = coz();
        guvenlik::yazma_kancasi_ayarla(nullptr);
        EXPECT_EQ(cikti, "Veritabanı kilidi açıldı ve sisteme bağlandı.\n");
        EXPECT_TRUE(sonuc.basarili()) << sonuc.ayrinti;
        EXPECT_TRUE(test::dosya_oku(yol) == d.duz) << "çözülen içerik farklı";
        EXPECT_EQ(klasordekiler().size(), 1u);
        // Paralel yolda düz içerik işçi iş parçacıklarınca yazılır.
        EXPECT_EQ(!yazanlar.contains(std::this_thread::get_id()), d.paralel);
    }
}

// Bozulmuş büyük belirteç paralel yolda da akış yolunun hatasını verir;
// dosya aynen kalır, geçici dosya kalmaz.
TEST_F(GuvenlikTesti, BuyukBozukBelirtecAkisYoluylaAyniHatayiVerir) {
    std::mt19937 g(9);
    std::string duz(3u << 20, '\0');
    for (auto& c : duz) c = static_cast<char>(g() & 0xff);
    const std::string belirtec = fernet::sifrele(anahtar, duz);
    const size_t n = belirtec.size();
    auto degistir = [&](size_t i) {
        std::string b = belirtec;
        b[i] = b[i] == 'A' ? 'B' : 'A';
        return b;
    };
    // Flips are at the first character, in the first block, past the middle, in the last block and
    // in the HMAC, with a 3 MiB plaintext so the token is well above the parallel threshold.
    std::vector<std::string> bozuklar = {degistir(0), degistir(40), degistir(n / 2 + 1000), degistir(n - 50),
                                         degistir(n - 10)};
    // These are two 2 MiB tokens with a valid HMAC and bad padding, so the error is found only at
    // the final block.
    for (auto& b : test::python_bozuk_dolgulu(anahtar, {{2u << 20, 0}, {2u << 20, 9}})) bozuklar.push_back(b);
    for (const auto& b : bozuklar) {
        std::string beklenen;
        try {
            fernet::coz(anahtar, b);
        } catch (const fernet::FernetHatasi& e) {
            beklenen = e.what();
        }
        ASSERT_NE(beklenen, "");
        test::dosya_yaz(yol, b);
        const auto c = coz();
        ihlal_yoluna_gitti(c);
        // Sonuc::ayrinti must carry the same text that coz throws, whichever path decrypted the
        // file.
        EXPECT_EQ(c.second.ayrinti, beklenen);
        EXPECT_TRUE(test::dosya_oku(yol) == b) << "dosya içeriği değişti";
        EXPECT_EQ(klasordekiler().size(), 1u);
    }
}

TEST_F(GuvenlikTesti, DosyaBoyuSiniriVeYazilamayanKlasorGercekNedeniSoyler) {
    // Gerçek işletim sistemi hataları, alt süreçte: dosya boyu sınırı (EFBIG,
    // dolu disk gibi) ve yazılamayan klasör (EACCES). Her durumda dosya
    // aynı kalır ve sonuç "Güvenlik İhlali" değildir.
    const std::string duz = gercek_veritabani(3u << 20);
    const std::string belirtec = fernet::sifrele(anahtar, duz);
    const fs::path klasor = fs::path(yol).parent_path();
    auto tur_kodu = [](const guvenlik::Sonuc& s) { return static_cast<int>(s.tur); };
    // The child reports its Sonuc kind as its exit code, so kinds are compared as integers.
    const int DISK_DOLU = static_cast<int>(ariza::Tur::DiskDolu);
    const int IZIN_YOK = static_cast<int>(ariza::Tur::IzinYok);

    // Şifreleme ve çözme, 1 MiB dosya boyu sınırıyla.
    test::AltSurecSecenekleri sinirli;
    // A 1 MiB limit against a roughly 3 MiB database makes the temp-file write fail with EFBIG in
    // both directions.
    sinirli.dosya_boyu_siniri = 1 << 20;
    EXPECT_EQ(test::alt_surecte(sinirli, [&] { return tur_kodu(veritabanini_sifrele(yol)); }), DISK_DOLU);
    EXPECT_TRUE(test::dosya_oku(yol) == duz) << "dosya içeriği değişti";
    test::dosya_yaz(yol, belirtec);
    EXPECT_EQ(test::alt_surecte(sinirli, [&] { return tur_kodu(veritabanini_coz(yol)); }), DISK_DOLU);
    EXPECT_TRUE(test::dosya_oku(yol) == belirtec) << "dosya içeriği değişti";
    EXPECT_EQ(klasordekiler().size(), 1u);

    // Yazılamayan klasör (geçici dosya kurulamaz).
    (void)kurulum::veritabani_anahtari();
    // Under root the home is handed to the unprivileged user, so after the child switches users it
    // owns the files. Setting mode 0500 then removes write permission from the folder for everyone
    // but root.
    test::izinsiz_kullaniciya_devret(ev.yol());
    ::chmod(klasor.c_str(), 0500);
    test::AltSurecSecenekleri izinsiz;
    izinsiz.izinsiz = true;
    EXPECT_EQ(test::alt_surecte(izinsiz, [&] { return tur_kodu(veritabanini_coz(yol)); }), IZIN_YOK);
    ::chmod(klasor.c_str(), 0700);
    EXPECT_TRUE(test::dosya_oku(yol) == belirtec) << "dosya içeriği değişti";
    EXPECT_EQ(klasordekiler().size(), 1u);
    // The permission box is checked with a hand-built result, because the child's Sonuc cannot
    // come back across fork.
    guvenlik::Sonuc izin;
    izin.tur = ariza::Tur::IzinYok;
    const auto kutu = guvenlik::cozme_hatasi_kutusu(izin);
    EXPECT_NE(kutu.metin.find("izin"), std::string::npos) << kutu.metin;
    EXPECT_EQ(kutu.metin.find("Yetkisiz"), std::string::npos) << kutu.metin;
}

// SQLite WAL başlığı (sihirli sayı, sürüm, sayfa boyu ...) ve `cerceve` kadar
// tam çerçeve (24 baytlık çerçeve başlığı ve bir sayfa).
std::string wal_dosyasi(int cerceve) {
    // Builds a header of 32 bytes, with three big-endian 32-bit fields at offsets 0, 4 and 8 and
    // zeros after. Each frame is 24 bytes of 0x01 followed by 4096 'K'. wal_dosyasi(1) is
    // therefore 32 + 24 + 4096 = 4152 bytes.
    std::string w(32, '\0');
    auto yaz32 = [&w](size_t i, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) w[i + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xff);
    };
    yaz32(0, 0x377f0682);
    yaz32(4, 3007000);
    yaz32(8, 4096);
    for (int i = 0; i < cerceve; ++i) w += std::string(24, '\1') + std::string(4096, 'K');
    return w;
}

TEST_F(GuvenlikTesti, SifreliVeritabanininYanindaYalnizBirSeyTasimayanYanDosyalarSilinir) {
    // Kapanışta, şifrelemeden ve son bağlantı kapandıktan sonra. Asıl dosyada
    // olmayan bir şey taşıyabilecek yan dosya (sıcak günlük, çerçeveli WAL ve
    // onun dizini), düz veritabanının yan dosyaları ve bağlar kalır.
    const std::string duz = gercek_veritabani();
    const std::string sifreli = fernet::sifrele(anahtar, duz);
    // A journal whose first 28 bytes are zero, followed by text and filler.
    const std::string sifir_baslikli = std::string(28, '\0') + "ÖĞRENCİ ÇAĞLA ŞEN" + std::string(4000, 'x');
    const std::string sicak = std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + std::string(4100, 'y');
    const fs::path disarida = ev.yol() / "disarida";
    const std::string BAG = "<bağ>";
    struct Durum {
        const char* ad;
        std::string asil;
        std::map<std::string, std::string> yanlar;   // ek -> içerik (BAG: dışarıdaki bir dosyaya bağ)
        std::set<std::string> kalanlar;
    };
    // Each case gives the main file's content, the side files keyed by suffix, and the suffixes
    // that must survive. Side files of a plain or empty database, a hot journal, a WAL with a full
    // frame together with its index, and symlinks are kept; the rest are removed.
    const Durum durumlar[] = {
        {"düz veritabanı: günlük o an yazan bir bağlantınınki olabilir", duz,
         {{"-journal", sifir_baslikli}, {"-wal", wal_dosyasi(0)}, {"-shm", "dizin"}},
         {"-journal", "-wal", "-shm"}},
        {"boş veritabanı", "", {{"-journal", sifir_baslikli}}, {"-journal"}},
        {"şifreli: başlığı sıfır günlük, çerçevesiz WAL, dizini", sifreli,
         {{"-journal", sifir_baslikli}, {"-wal", wal_dosyasi(0)}, {"-shm", "dizin"}},
         {}},
        {"şifreli: boş günlük, başlığı bozuk WAL", sifreli,
         {{"-journal", ""}, {"-wal", std::string(5000, 'z')}},
         {}},
        {"şifreli: yarım çerçeveli WAL", sifreli, {{"-wal", wal_dosyasi(1).substr(0, 32 + 24 + 4000)}}, {}},
        {"şifreli: WAL'sız dizin", sifreli, {{"-shm", "dizin"}}, {}},
        {"şifreli: sıcak günlük", sifreli, {{"-journal", sicak}}, {"-journal"}},
        {"şifreli: çerçeveli WAL ve dizini", sifreli, {{"-wal", wal_dosyasi(1)}, {"-shm", "dizin"}},
         {"-wal", "-shm"}},
        {"şifreli: bağlar", sifreli, {{"-journal", BAG}, {"-shm", BAG}}, {"-journal", "-shm"}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Each case starts from an empty folder and no outside file, so nothing from the previous
        // case affects the result.
        for (const auto& e : fs::directory_iterator(fs::path(yol).parent_path())) fs::remove(e.path());
        fs::remove(disarida);
        test::dosya_yaz(yol, d.asil);
        for (const auto& [ek, icerik] : d.yanlar) {
            if (icerik == BAG) {
                test::dosya_yaz(disarida, sifir_baslikli);
                // The side file is a symlink to a file outside the folder; it must survive, and
                // its target must stay unchanged.
                fs::create_symlink(disarida, yol + ek);
            } else {
                test::dosya_yaz(yol + ek, icerik);
            }
        }
        testing::internal::CaptureStdout();
        sifreli_veritabaninin_yan_dosyalarini_sil(yol);
        const std::string cikti = testing::internal::GetCapturedStdout();
        for (const auto& [ek, icerik] : d.yanlar) {
            const bool kalmali = d.kalanlar.count(ek) > 0;
            std::error_code ec;
            // symlink_status checks the link itself, so a dangling or surviving link is seen as
            // present whatever its target.
            EXPECT_EQ(fs::exists(fs::symlink_status(yol + ek, ec)), kalmali) << ek << "\n" << cikti;
            if (kalmali && icerik != BAG) {
                EXPECT_TRUE(test::dosya_oku(yol + ek) == icerik) << ek;
            }
        }
        EXPECT_TRUE(test::dosya_oku(yol) == d.asil) << "asıl dosya değişti";
        if (fs::exists(disarida)) {
            EXPECT_TRUE(test::dosya_oku(disarida) == sifir_baslikli) << "bağın hedefi değişti";
        }
    }
}


}  // namespace

// Uses the real data folder from ANA_KLASOR and DB_NAME instead of the fixture's path, because the
// box must name that folder. yol is reassigned so coz and the checks use it.
TEST_F(GuvenlikTesti, KenaraAlmaAdlariDoluysaKutuYanDosyalariTasinacakKlasoruSoyler) {
    // Şifreli veritabanının yanındaki -wal kenara alınacak; o anın adı ve
    // "-2" ... "-999" ekli adların hepsi kullanılıyor. Çözme yapılmaz,
    // hiçbir dosya değişmez; kutu bir disk hatası değil, yan dosyaların veri
    // klasöründen taşınması gerektiğini klasörüyle söyler.
    fs::create_directories(ANA_KLASOR());
    yol = DB_NAME();
    const std::string sifreli = fernet::sifrele(anahtar, gercek_veritabani());
    test::dosya_yaz(yol, sifreli);
    const std::string wal = wal_dosyasi(1);
    test::dosya_yaz(yol + "-wal", wal);
    // A fixed stamp source makes the aside name predictable; it is reset to nullptr right after
    // coz.
    yan_dosyalar::damga_kaynagi_ayarla([] { return std::string("20260105_080000"); });
    const std::string taban = yol + "-wal.uygulanmadi-20260105_080000";
    test::dosya_yaz(taban, "eski");
    // With i running from 2 to 999, this adds 998 files, which together with the base name fill
    // every candidate name.
    for (int i = 2; i < 1000; ++i) test::dosya_yaz(taban + "-" + std::to_string(i), "eski");
    const auto [cikti, sonuc] = coz();
    yan_dosyalar::damga_kaynagi_ayarla(nullptr);
    // When no free name exists, decryption stops with AdlarDolu before touching anything. The box
    // must tell the user to move the side files out of the named folder, and it must not be
    // presented as a disk error.
    EXPECT_EQ(sonuc.tur, ariza::Tur::AdlarDolu) << sonuc.ayrinti;
    const auto kutu = guvenlik::cozme_hatasi_kutusu(sonuc);
    EXPECT_EQ(kutu.baslik, "Program Başlatılamadı");
    for (const std::string& m : {std::string("taşıyıp"), std::string(".uygulanmadi-"), "Klasör: " + ANA_KLASOR(),
                                 std::string("olduğu gibi korundu")})
        EXPECT_NE(kutu.metin.find(m), std::string::npos) << m << "\n" << kutu.metin;
    for (const char* m : {"disk okuma/yazma hatası", "Ayrıntı:"})
        EXPECT_EQ(kutu.metin.find(m), std::string::npos) << m << "\n" << kutu.metin;
    EXPECT_TRUE(test::dosya_oku(yol) == sifreli) << "şifreli dosya değişti";
    EXPECT_TRUE(test::dosya_oku(yol + "-wal") == wal) << "-wal değişti";
}

