/*
 * Exercises the backup service against a real database in a temporary home: rotation of the yedek_
 * and kurtarma_yedegi_ series, the security backup taken before restore and reset, validation of a
 * chosen backup, file permissions, cleanup of crash leftovers, and behaviour when other programs
 * hold, write or lock the files. Backup names come from a fake clock, sahte_saat, whose last two
 * digits are the global saat, so each test sets saat before a backup to fix the name and thereby
 * the order rotation sees. Failures are injected through yedekleme::ariza_kancasi_ayarla, which is
 * asked before write and fsync steps and returns an errno to simulate. Permission, size-limit and
 * crash cases run in child processes through test::alt_surecte and are judged by exit code, and
 * TearDown clears the clock and the hook.
 */
#include "baska_yazar.h"
#include "servisler/guvenlik/alt_surec.h"
#include "servisler/guvenlik/fernet.h"
#include "servisler/yedekleme_servisi/yedekleme_servisi.h"
#include "hazir_veritabani.h"
#include "ortak/donan_dosya_sistemi.h"
#include "ortak/goruntu_kancasi.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veri_klasoru.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "yarim_kalan_yazma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Read by sahte_saat on every backup; equal values give equal names, so a second backup with the
// same saat replaces the first.
int saat = 0;
std::string sahte_saat() {
    char t[32];
    // %02d pads to two digits: saat 7 gives a name ending in 080007 and saat 40 one ending in
    // 080040, all after the same fixed prefix, so names sort in saat order for values below 100.
    std::snprintf(t, sizeof t, "20260105_0800%02d", saat);
    return t;
}

struct Yedekleme : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        saat = 0;
        // Installed before the database is prepared, so every name this test produces follows
        // saat.
        yedekleme::saat_kaynagi_ayarla(&sahte_saat);
        kayit_merkezi_yukle();
        // veritabanini_hazirla prints; capturing and dropping the text keeps test output quiet.
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        // TearDown runs even after a failed ASSERT, so neither the clock nor a hook leaks into the
        // next test.
        yedekleme::saat_kaynagi_ayarla(nullptr);
        yedekleme::ariza_kancasi_ayarla(nullptr);
    }

    // Birkaç kopyalama parçası (1 MiB) sürecek büyüklükte veri (bir ayarın
    // değeri: okulun verisi sayılmaz, şema bu programınkidir).
    void buyut(size_t bayt = 3u << 20) {
        // INSERT OR REPLACE on the same key means repeated calls resize the blob instead of adding
        // to it; the default 3u << 20 is 3 MiB, three copy chunks of 1 MiB.
        vt::Baglanti db;
        db.calistir("INSERT OR REPLACE INTO dagitim_ayarlari VALUES ('ek_veri', randomblob(?))",
                    {static_cast<long long>(bayt)});
    }
    // Yedek klasörünün bütün dosyaları ve içerikleri (gizliler dahil).
    std::map<std::string, std::string> yedek_klasoru() {
        std::map<std::string, std::string> m;
        // Keyed by file name with full contents, so equality before and after proves no file was
        // added, removed or changed.
        for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) m[g.path().filename().string()] = test::dosya_oku(g.path());
        return m;
    }
    // Ana klasördeki gizli geçici dosyalar.
    std::vector<std::string> ana_klasor_gecicileri() {
        std::vector<std::string> v;
        // Names containing "gecici" or "geri_yukleme" are the temporary and restore leftovers that
        // may appear next to the database.
        for (auto& g : fs::directory_iterator(ANA_KLASOR()))
            if (g.path().filename().string().find("gecici") != std::string::npos ||
                g.path().filename().string().find("geri_yukleme") != std::string::npos)
                v.push_back(g.path().filename().string());
        return v;
    }

    std::vector<std::string> dosyalar(const std::string& onek) {
        std::vector<std::string> v;
        // A missing folder gives an empty list instead of a directory_iterator exception.
        if (!fs::exists(YEDEK_KLASORU())) return v;
        for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) {
            std::string ad = g.path().filename().string();
            // rfind at 0 is a prefix test, so "yedek_" never matches "kurtarma_yedegi_" names;
            // sorting then puts fake-clock names in creation order.
            if (ad.rfind(onek, 0) == 0) v.push_back(ad);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    void veritabanini_hazirla_sessiz() {
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
    long long sinif_sayisi() {
        vt::Baglanti db;
        return db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam();
    }
};

}  // namespace

// Two series: the five security backups rotate apart from the seven automatic ones, of which only
// saat 12 to 16 survive.
TEST_F(Yedekleme, DonmeHerTurdeEnYeniBesiniTutar) {
    for (saat = 0; saat < 5; ++saat) ASSERT_TRUE(guvenlik_yedegi_al().first);
    for (saat = 10; saat < 17; ++saat) otomatik_yedek_al();
    EXPECT_EQ(dosyalar("yedek_"), (std::vector<std::string>{"yedek_20260105_080012.db", "yedek_20260105_080013.db",
                                                            "yedek_20260105_080014.db", "yedek_20260105_080015.db",
                                                            "yedek_20260105_080016.db"}));
    EXPECT_EQ(dosyalar("kurtarma_yedegi_").size(), 5u);
    // Aynı saniyedeki iki yedek tek dosya bırakır.
    saat = 16;
    // The same saat gives the same name, so the file is replaced and the count stays at five.
    otomatik_yedek_al();
    EXPECT_EQ(dosyalar("yedek_").size(), 5u);
}

TEST_F(Yedekleme, VerisizOkulunYedegiVeriTasiyanYedegiDondurmedenCikarmaz) {
    // Beş iyi yedek; sonra veritabanı boşaltılır (ya da silinip yeniden
    // kurulur) ve her kapanış verisiz okulun yedeğini alır.
    auto veri_ekle = [] {
        // Adds a class named after saat, so the next backup carries data.
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"9-" + std::to_string(saat)});
    };
    for (const std::string onek : {"yedek_", "kurtarma_yedegi_"}) {
        SCOPED_TRACE(onek);
        auto yedek_al = [&] {
            // Both series must obey the same rule; an ASSERT inside the lambda only returns from
            // the lambda.
            if (onek == "yedek_") otomatik_yedek_al();
            else ASSERT_TRUE(guvenlik_yedegi_al().first);
        };
        auto ad = [&](int s) {
            char t[64];
            std::snprintf(t, sizeof t, "%s20260105_0800%02d.db", onek.c_str(), s);
            return std::string(t);
        };
        fs::remove_all(YEDEK_KLASORU());
        for (saat = 0; saat < 5; ++saat) {
            veri_ekle();
            yedek_al();
        }
        // Boşaltılmış veritabanı: tablolar var, ayarlar ve şablon salon kalır.
        {
            vt::Baglanti db;
            // Only classes are deleted: settings and tables remain, so the following backups are
            // of a school without data.
            db.calistir("DELETE FROM siniflar");
        }
        ayar_kaydet("okul_adi", std::string("ATATÜRK LİSESİ"));
        for (saat = 10; saat < 17; ++saat) yedek_al();
        // Traced: good backups 0 to 4 are not pushed out, while the seven data-less ones rotate
        // among themselves down to the newest five, 12 to 16, giving ten files.
        std::vector<std::string> beklenen = {ad(0), ad(1), ad(2), ad(3), ad(4), ad(12), ad(13), ad(14), ad(15), ad(16)};
        EXPECT_EQ(dosyalar(onek), beklenen) << "iyi yedekler kalır, verisizlerin en yeni beşi kalır";

        // Silinmiş veritabanı (0 baytlık dosya): boş dosyanın yedeği yazılmaz.
        test::dosya_yaz(DB_NAME(), "");
        saat = 20;
        yedek_al();
        EXPECT_EQ(dosyalar(onek), beklenen);

        // Veri geri gelince veri taşıyan yedekler yine en yeni beşle döner.
        veritabanini_hazirla_sessiz();
        for (saat = 30; saat < 35; ++saat) {
            veri_ekle();
            yedek_al();
        }
        // Five fresh data-carrying backups push out both the old good ones and all data-less ones,
        // leaving only 30 to 34.
        EXPECT_EQ(dosyalar(onek), (std::vector<std::string>{ad(30), ad(31), ad(32), ad(33), ad(34)}));
    }
}

TEST_F(Yedekleme, EnYeniDoluYedekVeriTasiyanSaglamYedektir) {
    // An empty optional both when no backup exists and, below, when the only one holds no data.
    EXPECT_FALSE(en_yeni_dolu_yedek()) << "yedek yokken";
    otomatik_yedek_al();   // verisiz okul
    EXPECT_FALSE(en_yeni_dolu_yedek()) << "verisiz yedek önerilmez";
    {
        vt::Baglanti db;
        // A hall row counts as data, so the saat 1 security backup is the first full one.
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES ('KONFERANS', 7, 3)");
    }
    saat = 1;
    ASSERT_TRUE(guvenlik_yedegi_al().first);
    saat = 2;
    otomatik_yedek_al();
    // Dolu yedeğin yarıda kesilmişi; ondan da yeni iki dosya: şifreli bir
    // kopya (SQLite değil) ve başka programın SQLite dosyası. Hiçbiri önerilmez.
    const fs::path y2 = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080002.db";
    const std::string icerik = test::dosya_oku(y2);
    // Half of the saat 2 backup: the header still reads as SQLite but its pages are missing.
    test::dosya_yaz(y2, icerik.substr(0, icerik.size() / 2));
    // An encrypted copy is not a plain SQLite file and must not be suggested, even though it
    // decrypts with this install's key.
    test::dosya_yaz(fs::path(YEDEK_KLASORU()) / "yedek_20260105_080003.db",
                    fernet::sifrele(kurulum::veritabani_anahtari(), icerik));
    {
        // A SQLite file holding only an unrelated table, newer than all the others.
        vt::Baglanti db((fs::path(YEDEK_KLASORU()) / "yedek_20260105_080004.db").string());
        db.calistir("CREATE TABLE fotograflar (ad TEXT)");
        db.calistir("INSERT INTO fotograflar VALUES ('tatil.jpg')");
    }
    auto dolu = en_yeni_dolu_yedek();
    ASSERT_TRUE(dolu);
    // Skipping 04, 03 and 02 and the data-less 00 leaves the saat 1 security backup as the newest
    // full one.
    EXPECT_EQ(fs::path(dolu->yol).filename(), "kurtarma_yedegi_20260105_080001.db");
    // zaman is the name's timestamp rewritten as day.month.year hour:minute:second.
    EXPECT_EQ(dolu->zaman, "05.01.2026 08:00:01");
}

TEST_F(Yedekleme, DonmeDegisiklikZamaninaDegilOlusturmaSirasinaBakar) {
    for (saat = 0; saat < 5; ++saat) otomatik_yedek_al();
    // En eski yedeğin değişiklik zamanı "yeni" görünsün: yine de ilk o gitmeli.
    const fs::path en_eski = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    // The oldest file's mtime is pushed a day ahead; if rotation went by mtime a newer file would
    // be deleted instead.
    fs::last_write_time(en_eski, fs::file_time_type::clock::now() + std::chrono::hours(24));
    saat = 30;
    otomatik_yedek_al();
    // Six files after the saat 30 backup, and the saat 0 name is the one that goes.
    EXPECT_FALSE(fs::exists(en_eski));
    EXPECT_EQ(dosyalar("yedek_").size(), 5u);
}

TEST_F(Yedekleme, VeritabaniYokkenYedekYazilmazGuvenlikYedegiYineBasarili) {
    // Without a database file the automatic backup still creates the folder but writes nothing.
    fs::remove(DB_NAME());
    otomatik_yedek_al();
    EXPECT_TRUE(fs::is_directory(YEDEK_KLASORU()));
    EXPECT_TRUE(dosyalar("yedek_").empty());
    // The security backup reports success with the path it would have used, which does not exist:
    // there was nothing to save.
    auto [tamam, yol] = guvenlik_yedegi_al();
    EXPECT_TRUE(tamam);
    EXPECT_NE(yol.find("kurtarma_yedegi_20260105_080000.db"), std::string::npos);
    EXPECT_FALSE(fs::exists(yol));
}

TEST_F(Yedekleme, GeriYuklemeGecersizDosyayiReddeder) {
    const std::string once = test::dosya_oku(DB_NAME());
    // A missing path is rejected with this exact text, before any security backup.
    EXPECT_EQ(yedekten_geri_yukle("/yok/boyle/bir/dosya.db"),
              (SonucCifti{false, "Seçilen yedek dosyası bulunamadı."}));
    EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty());

    const fs::path yabanci = ev.yol() / "tatil_fotografi.db";
    test::dosya_yaz(yabanci, "bu bir veritabanı değil");
    const fs::path baska_anahtar = ev.yol() / "baska_kurulum.db";
    // Encrypted with a freshly made key, so decrypting with this install's key fails and the file
    // reads as foreign.
    test::dosya_yaz(baska_anahtar, fernet::sifrele(kurulum::yeni_fernet_anahtari(), once));
    for (const auto& yol : {yabanci, baska_anahtar}) {
        auto [tamam, mesaj] = yedekten_geri_yukle(yol.string());
        EXPECT_FALSE(tamam) << yol;
        EXPECT_NE(mesaj.find("veritabanı yedeği değil"), std::string::npos) << mesaj;
    }
    EXPECT_EQ(test::dosya_oku(DB_NAME()), once);
    // The rejected file itself is left unchanged too.
    EXPECT_EQ(test::dosya_oku(yabanci), "bu bir veritabanı değil");
    EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty()) << "reddedilen geri yükleme yedek de almaz";
}

// Okuma izni olmayan yedek ve girme izni olmayan klasördeki yedek: ikisi
// de vardır; "izniniz yok" denir (bulunamadı değil), veritabanına ve
// yedeklere dokunulmaz. Root olarak çalışan takımda geri yükleme izinsiz
// kullanıcıya (nobody) geçen bir çocukta yapılır.
TEST_F(Yedekleme, OkumaIzniOlmayanYedekIzinYokDiyeReddedilir) {
    const std::string once = test::dosya_oku(DB_NAME());
    const fs::path kapali = ev.yol() / "kapali";
    fs::create_directories(kapali);
    const fs::path okunamayan = ev.yol() / "yedek.db", klasorde = kapali / "yedek.db";
    fs::copy_file(DB_NAME(), okunamayan);
    fs::copy_file(DB_NAME(), klasorde);
    test::izinsiz_kullaniciya_devret(ev.yol());
    // With every mode bit removed the file cannot be read and the folder cannot be entered, so the
    // copy inside exists but cannot be opened.
    fs::permissions(okunamayan, fs::perms::none);
    fs::permissions(kapali, fs::perms::none);
    const std::string beklenen = dosya_goruntusu::izin_yok_metni("Yedek geri yüklenmedi: yedek.db");
    test::AltSurecSecenekleri izinsiz;
    izinsiz.izinsiz = true;
    for (const fs::path& yol : {okunamayan, klasorde}) {
        SCOPED_TRACE(yol);
        // The child returns 0 only for the exact expected message and prints anything else to
        // stderr; alt_surecte yields its exit code.
        EXPECT_EQ(test::alt_surecte(izinsiz, [&] {
                      const SonucCifti sonuc = yedekten_geri_yukle(yol.string());
                      if (sonuc == SonucCifti{false, beklenen}) return 0;
                      std::cerr << sonuc.second << std::endl;
                      return 1;
                  }),
                  0);
    }
    // Restoring the folder's mode lets later cleanup enter and remove it.
    fs::permissions(kapali, fs::perms::owner_all);
    EXPECT_EQ(test::dosya_oku(DB_NAME()), once);
    EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty());
}

// sftp-server gibi kendini dökülemez kılan bir programın yerinde yazmakta
// olduğu yedek, programın kendi kullanıcısı olarak da yüklenmez (o
// kullanıcı böyle bir sürecin tanıtıcılarını /proc'ta okuyamaz; dosyanın
// yazmak için açık olduğunu çekirdek söyler): ret programın adını bilmez,
// veritabanına ve yedeklere dokunulmaz. Root olarak çalışan takımda yazan
// da geri yükleme de izinsiz kullanıcıya (nobody) geçer.
TEST_F(Yedekleme, KullaniciOlarakGorunmeyenProgramYazarkenYedekYuklenmez) {
    const std::string once = test::dosya_oku(DB_NAME());
    const fs::path secilen = ev.yol() / "secilen.db";
    fs::copy_file(DB_NAME(), secilen);
    test::izinsiz_kullaniciya_devret(ev.yol());
    // The holder opens the file for writing under the name sftp-server; its setup drops to the
    // unprivileged user when running as root, then makes itself non-dumpable, returning errno on
    // any failure.
    goruntu_testi::AcikTutanSurec yazan(secilen.string(), O_WRONLY, "sftp-server", [] {
        if (test::root_mu() && (::setgroups(0, nullptr) != 0 || ::setgid(test::YETKISIZ_KULLANICI) != 0 ||
                                ::setuid(test::YETKISIZ_KULLANICI) != 0))
            return errno;
        return ::prctl(PR_SET_DUMPABLE, 0) == 0 ? 0 : errno;
    });
    // Built with an empty program name, matching a refusal that cannot say who is writing.
    const std::string beklenen =
        dosya_goruntusu::yaziliyor_metni("Yedek geri yüklenmedi: secilen.db", {""}, false);
    test::AltSurecSecenekleri izinsiz;
    izinsiz.izinsiz = true;
    EXPECT_EQ(test::alt_surecte(izinsiz, [&] {
                  const SonucCifti sonuc = yedekten_geri_yukle(secilen.string());
                  if (sonuc == SonucCifti{false, beklenen}) return 0;
                  std::cerr << sonuc.second << std::endl;
                  return 1;
              }),
              0);
    // Released before the checks so the file is no longer held.
    yazan.kapat();
    EXPECT_EQ(test::dosya_oku(DB_NAME()), once);
    EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty());
}

TEST_F(Yedekleme, EnEskiGuvenlikYedeginiGeriYuklemekCalisir) {
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    }
    // Five security backups, saat 0 to 4, each holding 9-A only.
    for (saat = 0; saat < 5; ++saat) guvenlik_yedegi_al();   // beşi de 9-A'lı
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-B')");
    }
    ASSERT_EQ(sinif_sayisi(), 2);
    // En eski güvenlik yedeği: geri yüklemeden önce alınan yeni güvenlik
    // yedeği onu döndürme sırasında siler; seçilen içerik yine de yüklenmeli.
    const fs::path en_eski = fs::path(YEDEK_KLASORU()) / "kurtarma_yedegi_20260105_080000.db";
    // Restore at saat 40 writes a sixth security backup and rotation deletes the saat 0 one that
    // was chosen, so the chosen content must already be read by then.
    saat = 40;
    auto [tamam, mesaj] = yedekten_geri_yukle(en_eski.string());
    EXPECT_TRUE(tamam) << mesaj;
    EXPECT_EQ(mesaj, "Veritabanı yedeği başarıyla yüklendi.");
    // One class means the restored file is the chosen one, not the security backup that also holds
    // 9-B.
    EXPECT_EQ(sinif_sayisi(), 1);
    EXPECT_FALSE(fs::exists(en_eski));
    EXPECT_EQ(dosyalar("kurtarma_yedegi_").size(), 5u);
    // No restore leftover is left next to the database.
    EXPECT_FALSE(fs::exists(DB_NAME() + ".geri_yukleme"));
}

TEST_F(Yedekleme, BuKurulumunSifreliDosyasiCozulerekYuklenir) {
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('10-C')");
    }
    const std::string duz = test::dosya_oku(DB_NAME());
    const fs::path sifreli = ev.yol() / "eski.db";
    // Encrypted with this installation's key, so restore can decrypt it.
    test::dosya_yaz(sifreli, fernet::sifrele(kurulum::veritabani_anahtari(), duz));
    {
        vt::Baglanti db;
        db.calistir("DELETE FROM siniflar");
    }
    auto [tamam, mesaj] = yedekten_geri_yukle(sifreli.string());
    EXPECT_TRUE(tamam) << mesaj;
    // The restored database is byte for byte the plaintext.
    EXPECT_EQ(test::dosya_oku(DB_NAME()), duz);
    EXPECT_EQ(sinif_sayisi(), 1);
}

TEST_F(Yedekleme, SifirlamaAyarlariKorurDigerleriniBosaltir) {
    long long eski_id;
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
        // Kept to show later that the id counter is not reset.
        eski_id = db.son_eklenen_id();
        // Students and history rows give more tables content that reset must remove.
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES ('1', 'ALİ', 1)");
        db.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES ('a', 'a', '{}')");
    }
    // Okulun kendi ayarları kalır; geçen dönemin sınav sepeti "[]" olur.
    const std::vector<std::pair<std::string, std::string>> kalanlar = {
        {"tema_tercihi", "Açık Tema"},   {"okul_adi", "ATATÜRK LİSESİ"},   {"kurum_bilgisi", "ANKARA"},
        {"ilce_bilgisi", "ÇANKAYA"},     {"egitim_yili_yil", "2025-2026"}, {"egitim_yili_donem", "II. Dönem"},
        {"pdf_renkli_cikti", "on"},      {"takvim_renk_paleti", "🌙 Gece"}};
    for (const auto& [k, d] : kalanlar) ayar_kaydet(k, d);
    // A non-empty basket that reset must replace with "[]".
    ayar_kaydet("sinav_sepeti", R"([{"siniflar": ["9-A"], "ders": {"id": 3, "ad": "F\u0130Z\u0130K", "zorluk": 3, "ortak_sinav": 1}}])");
    // A file in a nested folder, so emptying the archive must recurse.
    fs::create_directories(fs::path(ARSIV_GENEL()) / "alt");
    test::dosya_yaz(fs::path(ARSIV_GENEL()) / "alt" / "x.pdf", "x");
    test::dosya_yaz(fs::path(ARSIV_KAGITLAR()) / "y.pdf", "y");

    auto [tamam, mesaj] = sistemi_sifirla();
    EXPECT_TRUE(tamam) << mesaj;
    // Exactly one security backup, taken before anything is emptied.
    EXPECT_EQ(dosyalar("kurtarma_yedegi_").size(), 1u);
    for (const auto& [k, d] : kalanlar) EXPECT_EQ(ayar_getir(k), d) << k;
    EXPECT_EQ(ayar_getir("sinav_sepeti", "yok"), "[]");
    vt::Baglanti db;
    for (const char* t : {"siniflar", "ogrenciler", "salonlar", "salon_siralar", "gecmis_dagitimlar"})
        EXPECT_EQ(db.tek_deger(std::string("SELECT COUNT(*) FROM ") + t)->tam(), 0) << t;
    EXPECT_TRUE(fs::is_empty(ARSIV_GENEL()));
    EXPECT_TRUE(fs::is_empty(ARSIV_KAGITLAR()));
    db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    // A larger new id shows the autoincrement counter survived the reset.
    EXPECT_GT(db.son_eklenen_id(), eski_id);
}

TEST_F(Yedekleme, SifirlamaBosaltamadigiTabloyuSoyler) {
    {
        vt::Baglanti db;
        // A table name with a space and an embedded double quote, written with SQL quote doubling;
        // reset must quote it correctly to empty it.
        db.calistir("CREATE TABLE \"tuhaf \"\"ad\" (x)");
        db.calistir("INSERT INTO \"tuhaf \"\"ad\" VALUES (1)");
        // Silmeyi engelleyen bir tetikleyici: tablo boşaltılamaz.
        db.calistir("CREATE TABLE kilitli (x)");
        db.calistir("INSERT INTO kilitli VALUES (1)");
        // RAISE(ABORT) makes every DELETE on this table fail.
        db.calistir("CREATE TRIGGER kilitli_sil BEFORE DELETE ON kilitli BEGIN SELECT RAISE(ABORT, 'silinemez'); END");
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    }
    auto [tamam, mesaj] = sistemi_sifirla();
    // Reset reports failure and names the blocked table.
    EXPECT_FALSE(tamam);
    EXPECT_NE(mesaj.find("kilitli"), std::string::npos) << mesaj;
    vt::Baglanti db;
    // The other tables are still emptied: one blocked table does not stop the rest.
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM \"tuhaf \"\"ad\"")->tam(), 0);
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam(), 0);
}

TEST_F(Yedekleme, YedekBaytBaytAyniYalnizSahibineAcikDegisiklikZamaniKorunur) {
    ::chmod(DB_NAME().c_str(), 0640);
    // The database is at 0640, yet the copy must come out 0600.
    otomatik_yedek_al();
    const fs::path y = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    ASSERT_TRUE(fs::exists(y));
    EXPECT_EQ(test::dosya_oku(y), test::dosya_oku(DB_NAME()));
    EXPECT_EQ(fs::status(y).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // The copy keeps the source's modification time.
    EXPECT_EQ(fs::last_write_time(y), fs::last_write_time(DB_NAME()));
}

TEST_F(Yedekleme, KlasorlerVeDosyalarYalnizSahibineAcikEskileriDaraltilir) {
    // Masking with perms::all drops type bits so only the nine permission bits are compared.
    auto izin = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    const auto klasor = fs::perms::owner_all;
    const auto dosya = fs::perms::owner_read | fs::perms::owner_write;
    // Yeni kurulum: klasörler 0700, veritabanı ve yedekler 0600.
    for (const std::string& k : {ANA_KLASOR(), ARSIV_GENEL(), ARSIV_KAGITLAR()}) EXPECT_EQ(izin(k), klasor) << k;
    EXPECT_EQ(izin(DB_NAME()), dosya);
    otomatik_yedek_al();
    EXPECT_EQ(izin(YEDEK_KLASORU()), klasor);
    const fs::path yedek = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    EXPECT_EQ(izin(yedek), dosya);
    saat = 1;
    // Restore must also leave the database at 0600.
    ASSERT_TRUE(yedekten_geri_yukle(yedek.string()).first);
    EXPECT_EQ(izin(DB_NAME()), dosya) << "geri yüklenen veritabanı da yalnız sahibine açık";

    // Eski bir kurulumun geniş izinleri açılışta daraltılır; izin eklenmez.
    for (const std::string& k : {ANA_KLASOR(), ARSIV_GENEL(), YEDEK_KLASORU()}) ::chmod(k.c_str(), 0755);
    ::chmod(DB_NAME().c_str(), 0644);
    ::chmod(yedek.c_str(), 0444);
    const fs::path pdf = fs::path(ARSIV_GENEL()) / "liste.pdf";
    test::dosya_yaz(pdf, "%PDF");
    ::chmod(pdf.c_str(), 0644);
    testing::internal::CaptureStdout();
    // Silent narrowing: the 0755 folders become 0700, the 0644 database 0600, and the 0444 backup
    // 0400 because bits are only removed, never added.
    veri_klasoru_izinlerini_daralt();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (const std::string& k : {ANA_KLASOR(), ARSIV_GENEL(), YEDEK_KLASORU()}) EXPECT_EQ(izin(k), klasor) << k;
    EXPECT_EQ(izin(DB_NAME()), dosya);
    EXPECT_EQ(izin(yedek), fs::perms::owner_read);
    // Documents inside the archive keep 0644; only the folders above them are closed.
    EXPECT_EQ(izin(pdf), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
        << "belgelere dokunulmaz (klasörleri zaten kapalı)";
}

TEST_F(Yedekleme, DoluDiskteYarimYedekTutulmazIyiYedeklerDurur) {
    // 3 MiB of data so a copy takes several chunks and mid-copy failures are reachable.
    buyut();
    for (saat = 0; saat < 5; ++saat) otomatik_yedek_al();
    const auto iyiler = yedek_klasoru();
    ASSERT_EQ(iyiler.size(), 5u);
    const std::string vt_once = test::dosya_oku(DB_NAME());

    struct Durum {
        const char* ad;
        const char* adim;
        size_t sonra;   // bu kadar bayt yazıldıktan sonra
        // The errno the hook returns once the case's step and byte count are reached.
        int hata;
        const char* neden;
    };
    // Each case fails a step once enough bytes are written: 2u << 20 is 2 MiB, inside the 3 MiB
    // copy, and 1u << 20 is 1 MiB.
    const Durum durumlar[] = {
        {"ilk yazmada disk dolu", "yaz", 0, ENOSPC, "diskte yeterli boş yer yok"},
        {"yarıda disk dolu", "yaz", 2u << 20, ENOSPC, "diskte yeterli boş yer yok"},
        {"fsync başarısız", "fsync", 0, EIO, "disk okuma/yazma hatası"},
        {"kota doldu", "yaz", 1u << 20, EDQUOT, "disk kotası doldu"},
    };
    // One saat for all cases, so every attempt targets the same names.
    saat = 30;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The hook is asked with the step name and bytes written so far; a non-zero answer makes
        // that step fail with that errno.
        yedekleme::ariza_kancasi_ayarla([&d](const char* adim, size_t yazilan) {
            return std::string(adim) == d.adim && yazilan >= d.sonra ? d.hata : 0;
        });
        testing::internal::CaptureStdout();
        // The manual backup returns the reason while the automatic one only prints it, so one
        // capture checks both paths.
        auto [tamam, mesaj] = manuel_yedek_al();
        otomatik_yedek_al();
        const std::string cikti = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(tamam);
        EXPECT_NE(mesaj.find(d.neden), std::string::npos) << mesaj;
        EXPECT_NE(cikti.find("Otomatik yedekleme sırasında bir hata oluştu: "), std::string::npos) << cikti;
        // Partial copies are removed, and a failed attempt rotates out none of the five good
        // backups.
        EXPECT_EQ(yedek_klasoru(), iyiler) << "yarım kopya kalmaz, iyi yedekler silinmez";

        // Dolu diskte geri yükleme ve sıfırlama (güvenlik yedeği alınamaz) hiçbir şeye dokunmaz.
        const fs::path aday = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080004.db";
        // Restore and reset both need a security backup first, which fails under the same hook, so
        // both stop before touching the database.
        EXPECT_FALSE(yedekten_geri_yukle(aday.string()).first);
        auto [s_tamam, s_mesaj] = sistemi_sifirla();
        EXPECT_FALSE(s_tamam);
        EXPECT_EQ(s_mesaj.rfind("Güvenlik yedeği alınamadığı için işlem durduruldu:\n", 0), 0u) << s_mesaj;
        EXPECT_EQ(yedek_klasoru(), iyiler);
        // EXPECT_EQ would print both whole files on a mismatch; comparing inside EXPECT_TRUE
        // prints only the note.
        EXPECT_TRUE(test::dosya_oku(DB_NAME()) == vt_once) << "veritabanı değişti";
        EXPECT_TRUE(ana_klasor_gecicileri().empty());
    }
    // With the hook cleared a manual backup works again and rotation still keeps five.
    yedekleme::ariza_kancasi_ayarla(nullptr);
    EXPECT_TRUE(manuel_yedek_al().first);
    EXPECT_EQ(dosyalar("yedek_").size(), 5u);
}

TEST_F(Yedekleme, DosyaBoyuSinirindaYedekBasarisizSayilir) {
    // Gerçek yazma hatası (EFBIG), alt süreçte: 1 MiB dosya boyu sınırı, 3 MiB veritabanı.
    buyut();
    for (saat = 0; saat < 5; ++saat) otomatik_yedek_al();
    const auto iyiler = yedek_klasoru();
    saat = 40;
    test::AltSurecSecenekleri sinirli;
    // A 1 << 20 byte limit for the child, so writing the 3 MiB copy fails with EFBIG.
    sinirli.dosya_boyu_siniri = 1 << 20;
    const int kod = test::alt_surecte(sinirli, [] {
        auto [tamam, mesaj] = manuel_yedek_al();
        // Exit 0 only when the backup failed with the size-limit wording.
        return !tamam && mesaj.find("dosya boyu sınırı aşıldı") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(kod, 0);
    // Seen from the parent, the failed child left no file behind.
    EXPECT_EQ(yedek_klasoru(), iyiler);
}

TEST_F(Yedekleme, GeriYuklemeYalnizSaglamVeritabaniniKabulEder) {
    // 1 MiB of extra data so the file has many pages and its middle lies well past the header.
    buyut(1u << 20);
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    }
    otomatik_yedek_al();
    const std::string saglam = test::dosya_oku(fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db");
    const std::string anahtar = kurulum::veritabani_anahtari();
    auto bozuk_sayfa = [&] {
        std::string b = saglam;
        // b.size() / 2 / 4096 * 4096 rounds the middle down to a 4096-byte boundary: for a file of
        // 1,200,000 bytes that is 598,016, and the next 4096 bytes get an XOR pattern.
        for (size_t i = 0; i < 4096; ++i) b[b.size() / 2 / 4096 * 4096 + i] = static_cast<char>(0xA5 ^ i);
        return b;
    };
    auto bozuk_baslik = [&] {
        std::string b = saglam;
        // Bytes 16 to 23 of the SQLite header, starting with the page size field, are overwritten
        // with 0xff.
        b.replace(16, 8, "\xff\xff\xff\xff\xff\xff\xff\xff");
        return b;
    };
    auto yabanci = [&](const char* sema) {
        const fs::path y = ev.yol() / "yabanci.sqlite";
        fs::remove(y);
        {
            vt::Baglanti db(y.string());
            // The file is removed first so each schema starts in a new file, and each script must
            // succeed.
            EXPECT_TRUE(db.dene(sema)) << sema;
        }
        return test::dosya_oku(y);
    };
    const std::string yabanci_sqlite = yabanci("CREATE TABLE fotograflar (ad TEXT, veri BLOB)");
    // Creating and dropping a table leaves a valid SQLite file with no tables.
    const std::string bos_sqlite = yabanci("CREATE TABLE gecici (x); DROP TABLE gecici");
    // Same table name as this program uses, with different columns.
    const std::string benzer_sqlite = yabanci("CREATE TABLE siniflar (no INTEGER, ad TEXT)");
    const std::string sifreli = fernet::sifrele(anahtar, saglam);
    const std::string bozuk_metni = "bozuk ya da eksik (yarıda kesilmiş)";
    const std::string yabanci_metni = "bu programın bir veritabanı yedeği değil";
    // Sonu eksik yedek: henüz yazılıyor olabilir ya da yarıda kalmış olabilir.
    const std::string kesik_metni =
        "Seçilen yedek dosyası eksik (yarıda kesilmiş): başlığının bildirdiği sayfaların sonu dosyada yok. Dosya "
        "henüz tamamen yazılmamış olabilir: bir kopyalama ya da indirme sürüyorsa bitmesini bekleyip dosyayı yeniden "
        "seçin; bittiyse bu yedek geri yüklenemez, başka bir yedek seçin. Hiçbir değişiklik yapılmadı.";
    struct Aday {
        const char* ad;
        std::string icerik;
        // A reference into one of the three texts, compared by address below.
        const std::string& metin;   // reddin nedeni
    };
    // A truncated encrypted token cannot be decrypted, so it counts as damaged rather than
    // incomplete, while the empty file and the encrypted empty content count as foreign.
    const Aday adaylar[] = {
        // Bu programın yedeği, ama bozuk ya da kesik: "bozuk" denir, "bizim değil" denmez.
        {"dolu diskte yarım kalmış yedek", saglam.substr(0, saglam.size() / 2), kesik_metni},
        {"son sayfaları eksik yedek", saglam.substr(0, saglam.size() - 4096), kesik_metni},
        {"gövdesi bozuk yedek", bozuk_sayfa(), bozuk_metni},
        {"başlığı bozuk yedek", bozuk_baslik(), bozuk_metni},
        {"yarım yedeğin şifrelisi", fernet::sifrele(anahtar, saglam.substr(0, saglam.size() / 2)), kesik_metni},
        {"yalnız SQLite başlığı", saglam.substr(0, 100), kesik_metni},
        {"yarıda kesilmiş şifreli yedek", sifreli.substr(0, sifreli.size() / 2 + 1), bozuk_metni},
        // Başka her şey.
        {"boş dosya", "", yabanci_metni},
        {"boş içeriğin şifrelisi", fernet::sifrele(anahtar, ""), yabanci_metni},
        {"başka programın SQLite dosyası", yabanci_sqlite, yabanci_metni},
        {"başka programın SQLite dosyasının şifrelisi", fernet::sifrele(anahtar, yabanci_sqlite), yabanci_metni},
        {"tablosuz SQLite dosyası", bos_sqlite, yabanci_metni},
        {"aynı adlı başka sütunlu tablo", benzer_sqlite, yabanci_metni},
    };
    {
        vt::Baglanti db;
        // 9-B is added after the backup, so a wrongly accepted restore would change the live
        // database visibly.
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-B')");
    }
    const std::string once = test::dosya_oku(DB_NAME());
    saat = 10;
    for (const auto& a : adaylar) {
        SCOPED_TRACE(a.ad);
        const fs::path yol = ev.yol() / "aday.db";
        test::dosya_yaz(yol, a.icerik);
        auto [tamam, mesaj] = yedekten_geri_yukle(yol.string());
        EXPECT_FALSE(tamam);
        EXPECT_NE(mesaj.find(a.metin), std::string::npos) << mesaj;
        // Only rows pointing at kesik_metni itself must match the whole message.
        if (&a.metin == &kesik_metni) EXPECT_EQ(mesaj, kesik_metni);
        // Each message names one category only: a foreign file never says damaged and a damaged
        // one never says foreign.
        EXPECT_EQ(mesaj.find(a.metin == yabanci_metni ? bozuk_metni : yabanci_metni), std::string::npos) << mesaj;
        EXPECT_NE(mesaj.find("Hiçbir değişiklik yapılmadı"), std::string::npos) << mesaj;
        EXPECT_TRUE(test::dosya_oku(DB_NAME()) == once) << "veritabanı değişti";
        // Rejection happens before the security backup, so no kurtarma_yedegi_ file appears.
        EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty()) << "reddedilen geri yükleme yedek almaz";
        EXPECT_TRUE(ana_klasor_gecicileri().empty());
    }
    // Sağlam yedeğin kendisi ve şifrelisi kabul edilir.
    for (const std::string& icerik : {saglam, fernet::sifrele(anahtar, saglam)}) {
        const fs::path yol = ev.yol() / "aday.db";
        test::dosya_yaz(yol, icerik);
        auto [tamam, mesaj] = yedekten_geri_yukle(yol.string());
        EXPECT_TRUE(tamam) << mesaj;
        // Both forms restore the exact plaintext of the good backup, with one class.
        EXPECT_TRUE(test::dosya_oku(DB_NAME()) == saglam);
        EXPECT_EQ(sinif_sayisi(), 1);
        // A new saat per restore gives each security backup its own name.
        ++saat;
    }
}

TEST_F(Yedekleme, GeriYuklemeDoluDiskteDurur) {
    otomatik_yedek_al();
    const fs::path aday = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-C')");
    }
    const std::string once = test::dosya_oku(DB_NAME());
    saat = 5;
    // Every write step fails.
    yedekleme::ariza_kancasi_ayarla([](const char*, size_t) { return ENOSPC; });
    auto [tamam, mesaj] = yedekten_geri_yukle(aday.string());
    yedekleme::ariza_kancasi_ayarla(nullptr);
    EXPECT_FALSE(tamam);
    // Restore fails with this prefix before any security backup or temporary file is left.
    EXPECT_EQ(mesaj.rfind("Yedek geri yüklenirken bir hata oluştu:\n", 0), 0u) << mesaj;
    EXPECT_NE(mesaj.find("diskte yeterli boş yer yok"), std::string::npos) << mesaj;
    EXPECT_TRUE(test::dosya_oku(DB_NAME()) == once);
    EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty());
    EXPECT_TRUE(ana_klasor_gecicileri().empty());

    // Veritabanını başka bir program kilitli tutuyorsa da durur.
    vt::Baglanti baskasi(DB_NAME());
    // An exclusive transaction from another connection, which restore must detect and stop at.
    baskasi.calistir("BEGIN EXCLUSIVE");
    auto [k_tamam, k_mesaj] = yedekten_geri_yukle(aday.string());
    EXPECT_FALSE(k_tamam);
    EXPECT_NE(k_mesaj.find("başka bir program tarafından kullanılıyor"), std::string::npos) << k_mesaj;
    // Rolling back releases the lock for the checks that follow.
    baskasi.geri_al();
    EXPECT_TRUE(test::dosya_oku(DB_NAME()) == once);
    EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty());
    EXPECT_TRUE(ana_klasor_gecicileri().empty());
}

TEST_F(Yedekleme, GeriYuklemedenOnceAcikKalanBaglantininYazmasiKaybolmazHataAlir) {
    otomatik_yedek_al();
    const fs::path aday = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    // Geri yüklemeden önce açılmış, eski dosyayı tutan bir bağlantı.
    vt::Baglanti eski(DB_NAME());
    ASSERT_EQ(eski.tek_deger("SELECT COUNT(*) FROM siniflar")->tam(), 0);
    saat = 3;
    auto [tamam, mesaj] = yedekten_geri_yukle(aday.string());
    ASSERT_TRUE(tamam) << mesaj;
    try {
        // Writing through the stale connection must raise, not land silently in the moved-away
        // file.
        eski.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('kayıp')");
        FAIL() << "eski dosyaya yazma sessizce başarılı oldu";
    } catch (const vt::VeritabaniHatasi& e) {
        // Masking the low byte reduces an extended SQLite result code to its primary code.
        EXPECT_EQ(e.kod() & 0xff, 8) << e.what();   // SQLITE_READONLY: dosya taşındı
    }
    EXPECT_EQ(sinif_sayisi(), 0);
}

TEST_F(Yedekleme, CokenKopyaninGeciciDosyasiAcilistaSilinirYabancilarKalir) {
    buyut();
    // Yedek alırken çöken bir süreç (SIGKILL) gizli geçici kopyasını bırakır.
    const int kod = test::alt_surecte({}, [] {
        yedekleme::ariza_kancasi_ayarla([](const char*, size_t yazilan) {
            if (yazilan >= (1u << 20)) ::raise(SIGKILL);
            return 0;
        });
        otomatik_yedek_al();
        return 0;
    });
    // alt_surecte reports death by signal as 128 plus the signal number.
    ASSERT_EQ(kod, 128 + SIGKILL);
    std::vector<std::string> artik;
    for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) artik.push_back(g.path().filename().string());
    ASSERT_EQ(artik.size(), 1u);
    // The leftover is the hidden temporary of the saat 0 automatic backup, with a suffix after
    // ".gecici.".
    EXPECT_TRUE(artik[0].starts_with(".yedek_20260105_080000.db.gecici.")) << artik[0];

    const fs::path ana = ANA_KLASOR();
    const fs::path yedek = YEDEK_KLASORU();
    // Leftovers the cleaner owns: hidden temporaries named after the database or a timestamped
    // backup, plus the older forms without the hidden prefix.
    const std::vector<fs::path> bizimkiler = {
        ana / ".tovalin_veritabani.sqlite3.gecici.Ab12Cd",      // şifreleme/çözme/geri yükleme artığı
        ana / "tovalin_veritabani.sqlite3.geri_yukleme",        // eski sürümün artığı
        yedek / ".kurtarma_yedegi_20260105_080001.db.gecici.zZ9yY8",
        yedek / "yedek_20260105_080002.db.gecici",              // eski sürümün artığı
    };
    // Lookalikes that must stay: SQLite's journal, another program's name, a different suffix
    // ("kisa"), a temporary inside the archive folder, a temporary of a hand-named backup and a
    // finished backup.
    const std::vector<fs::path> yabancilar = {
        ana / "tovalin_veritabani.sqlite3-journal",             // SQLite'ın günlüğü asla silinmez
        ana / ".baska_program.gecici.Ab12Cd",
        ana / "notlar.gecici.txt",
        ana / ".tovalin_veritabani.sqlite3.gecici.kisa",
        fs::path(ARSIV_GENEL()) / ".tovalin_veritabani.sqlite3.gecici.Ab12Cd",
        yedek / ".yedek_elle.db.gecici.abcdef",
        yedek / "yedek_20260105_080003.db",
    };
    for (const auto& p : bizimkiler) test::dosya_yaz(p, "artık");
    for (const auto& p : yabancilar) test::dosya_yaz(p, "kalır");
    // A directory with a matching name must not be removed.
    fs::create_directory(yedek / ".yedek_20260105_080009.db.gecici.Klasor");
    const auto vt_once = test::dosya_oku(DB_NAME());

    testing::internal::CaptureStdout();
    // Five: the crash leftover plus the four planted ones; the directory and the lookalikes are
    // not counted.
    EXPECT_EQ(bayat_gecicileri_temizle(), 5);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(yedek / artik[0]));
    for (const auto& p : bizimkiler) EXPECT_FALSE(fs::exists(p)) << p;
    for (const auto& p : yabancilar) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_directory(yedek / ".yedek_20260105_080009.db.gecici.Klasor"));
    EXPECT_TRUE(test::dosya_oku(DB_NAME()) == vt_once);
}

TEST_F(Yedekleme, KopyaHatasiManuelYedekteBildirilir) {
    // Yedek klasörünün yerinde bir dosya: klasör kurulamaz, kopya yazılamaz.
    test::dosya_yaz(YEDEK_KLASORU(), "engel");
    // A plain file where the backup folder should be makes folder creation and the copy fail.
    testing::internal::CaptureStdout();
    auto [tamam, mesaj] = manuel_yedek_al();
    const std::string cikti = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(tamam);
    EXPECT_FALSE(mesaj.empty());
    // A manual backup also prints the automatic-backup error line.
    EXPECT_NE(cikti.find("Otomatik yedekleme sırasında bir hata oluştu: "), std::string::npos);
    // Güvenlik yedeği alınamazsa geri yükleme hiçbir şeye dokunmaz.
    const std::string once = test::dosya_oku(DB_NAME());
    const fs::path aday = ev.yol() / "aday.db";
    fs::copy_file(DB_NAME(), aday);
    auto [g_tamam, g_mesaj] = yedekten_geri_yukle(aday.string());
    EXPECT_FALSE(g_tamam);
    // Restore stops with this prefix because its security backup fails the same way.
    EXPECT_EQ(g_mesaj.rfind("Güvenlik yedeği alınamadığı için işlem durduruldu:\n", 0), 0u) << g_mesaj;
    EXPECT_EQ(test::dosya_oku(DB_NAME()), once);
}

namespace {

void sinif_ekle(const std::string& ad) {
    vt::Baglanti db;
    db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
}

long long dosyadaki_sinif_sayisi(const fs::path& yol) {
    // Opens the given file read-only instead of the live database.
    vt::Baglanti db(yol.string(), vt::Baglanti::Kip::SaltOkunur);
    return db.tam_sayi("SELECT COUNT(*) FROM siniflar");
}

std::string yedek_adi(const char* onek, int s) {
    char t[64];
    // yedek_adi("yedek_", 3) gives the fixed prefix followed by 080003.db, the same name
    // sahte_saat produces for saat 3.
    std::snprintf(t, sizeof t, "%s20260105_0800%02d.db", onek, s);
    return t;
}

}  // namespace

TEST_F(Yedekleme, SaatIleriKuruluykenAlinanYedeklerYeniYedegiSilmez) {
    // Saat bir ara ileri kurulmuşken alınmış beş dolu yedek (2099).
    fs::create_directories(YEDEK_KLASORU());
    // Five future-named backups, each with one more class, whose names sort after every new one.
    for (int i = 1; i <= 5; ++i) {
        sinif_ekle("ESKİ-" + std::to_string(i));
        // Copied outside the service, so their names point far ahead of the fake clock.
        fs::copy_file(DB_NAME(), fs::path(YEDEK_KLASORU()) / ("yedek_2099123" + std::to_string(i) + "_000000.db"));
    }
    // Saat düzeldi: her yeni yedek yerinde kalır ve son veriyi taşır.
    for (saat = 0; saat < 5; ++saat) {
        SCOPED_TRACE(saat);
        sinif_ekle("YENİ-" + std::to_string(saat));
        auto [tamam, yol] = manuel_yedek_al();
        ASSERT_TRUE(tamam) << yol;
        ASSERT_TRUE(fs::exists(yol)) << "başarılı denen yedek yerinde yok";
        EXPECT_EQ(fs::path(yol).filename(), yedek_adi("yedek_", saat));
        // The new file carries the current data, not an older copy.
        EXPECT_EQ(dosyadaki_sinif_sayisi(yol), sinif_sayisi());
        // Six files each round and one goes: a future-named one, never the new one.
        EXPECT_EQ(dosyalar("yedek_").size(), 5u);
    }
    // İleri zamanlı yedekler bugünden önce yazılmıştır: sırayla döndüler.
    std::vector<std::string> beklenen;
    for (int s = 0; s < 5; ++s) beklenen.push_back(yedek_adi("yedek_", s));
    // After five rounds all five future-named files are gone.
    EXPECT_EQ(dosyalar("yedek_"), beklenen);
    auto dolu = en_yeni_dolu_yedek();
    ASSERT_TRUE(dolu);
    // The newest full backup is the last new one, not a future-named file.
    EXPECT_EQ(fs::path(dolu->yol).filename(), yedek_adi("yedek_", 4));
}

TEST_F(Yedekleme, DondurmeYalnizKendiAdlariniSayarBaskaDosyalaraDokunmaz) {
    sinif_ekle("9-A");
    const fs::path k = YEDEK_KLASORU();
    fs::create_directories(k);
    std::vector<std::string> tarihli;
    for (int g = 1; g <= 12; ++g) {
        char t[64];
        // Twelve files whose names match the pattern exactly and sort before the new name.
        std::snprintf(t, sizeof t, "yedek_202512%02d_000000.db", g);
        tarihli.push_back(t);
        fs::copy_file(DB_NAME(), k / t);
    }
    // Programın yazmadığı dosyalar: dosya yöneticisinin kopyası ve elle adlandırılmışlar.
    const std::vector<std::string> baskalari = {"yedek_20260601_000000 (1).db", "yedek_.db", "yedek_notlar.db"};
    for (const auto& a : baskalari) fs::copy_file(DB_NAME(), k / a);
    fs::copy_file(DB_NAME(), k / "kurtarma_yedegi_20251201_000000 - Kopya.db");

    otomatik_yedek_al();
    std::vector<std::string> beklenen = baskalari;
    // Traced: 12 dated plus the new one make 13 pattern names, and keeping five leaves the newest
    // four dated ones plus the new; the three odd names stay.
    beklenen.insert(beklenen.end(), tarihli.end() - 4, tarihli.end());
    beklenen.push_back(yedek_adi("yedek_", 0));
    std::sort(beklenen.begin(), beklenen.end());
    EXPECT_EQ(dosyalar("yedek_"), beklenen) << "en yeni dört tarihli yedek ve yenisi kalır; başkaları sayılmaz";

    // Six security backups rotate down to five; the hand copy with its suffix is the sixth file.
    for (saat = 1; saat < 7; ++saat) ASSERT_TRUE(guvenlik_yedegi_al().first);
    EXPECT_EQ(dosyalar("kurtarma_yedegi_").size(), 6u) << "beş kurtarma yedeği ve elle konmuş kopya";
    EXPECT_TRUE(fs::exists(k / "kurtarma_yedegi_20251201_000000 - Kopya.db"));
}

TEST_F(Yedekleme, BosVeritabanininYedegiYazilmaz) {
    sinif_ekle("9-A");
    otomatik_yedek_al();
    const fs::path iyi = fs::path(YEDEK_KLASORU()) / yedek_adi("yedek_", 0);
    ASSERT_TRUE(fs::exists(iyi));

    // Veritabanı dosyası boşaltıldı (0 bayt).
    test::dosya_yaz(DB_NAME(), "");
    // The database is emptied to zero bytes after a good backup exists.
    saat = 1;
    testing::internal::CaptureStdout();
    otomatik_yedek_al();
    auto [m_tamam, m_mesaj] = manuel_yedek_al();
    auto [g_tamam, g_yol] = guvenlik_yedegi_al();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(m_tamam);
    // Only the manual backup reports the empty file; the automatic one skips silently and the
    // security one reports success with a path it never wrote.
    EXPECT_NE(m_mesaj.find("boş (0 bayt)"), std::string::npos) << m_mesaj;
    EXPECT_TRUE(g_tamam) << g_yol;
    EXPECT_FALSE(fs::exists(g_yol));

    // Boş veritabanının yerine iyi yedek yüklenir; boş dosyanın kurtarma yedeği yazılmaz.
    saat = 2;
    // Restoring over the empty file writes no security backup of it.
    auto [tamam, mesaj] = yedekten_geri_yukle(iyi.string());
    EXPECT_TRUE(tamam) << mesaj;
    EXPECT_EQ(sinif_sayisi(), 1);
    std::vector<std::string> klasor;
    for (const auto& [ad, icerik] : yedek_klasoru()) klasor.push_back(ad);
    // The folder holds only the good backup afterwards.
    EXPECT_EQ(klasor, std::vector<std::string>{iyi.filename().string()});
}

TEST_F(Yedekleme, BaskaProgramindosyasiGeriYuklenmezVeOnerilmez) {
    sinif_ekle("9-A");
    otomatik_yedek_al();   // dolu yedek: 08:00:00
    const std::string once = test::dosya_oku(DB_NAME());
    const fs::path yeni_ad = fs::path(YEDEK_KLASORU()) / yedek_adi("yedek_", 9);
    saat = 10;
    // Two foreign schemas built by scripts, each tried plain and encrypted with this install's
    // key.
    for (const char* betik : {test::YABANCI_BUTCELI, test::YABANCI_BENZER}) {
        SCOPED_TRACE(betik);
        const fs::path yol = ev.yol() / "yabanci.db";
        fs::remove(yol);
        test::betik_calistir(yol.string(), betik);
        const std::string icerik = test::dosya_oku(yol);
        for (const std::string& aday : {icerik, fernet::sifrele(kurulum::veritabani_anahtari(), icerik)}) {
            const fs::path secilen = ev.yol() / "aday.db";
            test::dosya_yaz(secilen, aday);
            auto [tamam, mesaj] = yedekten_geri_yukle(secilen.string());
            EXPECT_FALSE(tamam);
            EXPECT_NE(mesaj.find("bu programın bir veritabanı yedeği değil: başka bir programın SQLite dosyası"),
                      std::string::npos)
                << mesaj;
            EXPECT_NE(mesaj.find("Hiçbir değişiklik yapılmadı."), std::string::npos) << mesaj;
            EXPECT_TRUE(test::dosya_oku(DB_NAME()) == once) << "veritabanı değişti";
            // The chosen file is never rewritten, not even after decryption.
            EXPECT_TRUE(test::dosya_oku(secilen) == aday) << "seçilen dosya değişti";
            EXPECT_TRUE(dosyalar("kurtarma_yedegi_").empty());
        }
        // Yedekler klasöründe en yeni "yedek" olarak dursa da önerilmez.
        fs::copy_file(yol, yeni_ad);
        auto dolu = en_yeni_dolu_yedek();
        ASSERT_TRUE(dolu);
        EXPECT_EQ(fs::path(dolu->yol).filename(), yedek_adi("yedek_", 0));
        fs::remove(yeni_ad);
    }

    // Eski bir sürümün dosyası (sonradan eklenen sütunlar yok) bu programındır:
    // önerilir ve geri yüklenir.
    const fs::path eski = ev.yol() / "eski.db";
    // A schema from an older version lacks later columns but still counts as this program's.
    test::betik_calistir(eski.string(), test::ESKI_SURUM_SEMASI);
    fs::copy_file(eski, yeni_ad);
    auto dolu = en_yeni_dolu_yedek();
    ASSERT_TRUE(dolu);
    EXPECT_EQ(fs::path(dolu->yol), yeni_ad);
    auto [tamam, mesaj] = yedekten_geri_yukle(yeni_ad.string());
    EXPECT_TRUE(tamam) << mesaj;
    // veritabanini_hazirla brings the restored schema up to date, which adds the ortak_sinav
    // column to dersler.
    veritabanini_hazirla_sessiz();
    EXPECT_EQ(test::metin("SELECT adi_soyadi FROM ogrenciler"), "ESKİ SÜRÜM ÖĞRENCİSİ");
    EXPECT_EQ(test::metin("SELECT unvan FROM ogretmenler"), "<yok>");
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM pragma_table_info('dersler') WHERE name = 'ortak_sinav'"), 1);
}

TEST_F(Yedekleme, YedekAdliBaglarYedekSayilmazDokunulmazDondurmeVeOneriSurer) {
    // Yedekler'de iyi yedeklerden yeni adlı, ama yedek olmayan bir girdi. Döndürme
    // onu saymaz ve ona dokunmaz, yedek başarıyla alınır (en eski iyi yedek
    // gider); en yeni dolu yedek önerisi iyi yedektir.
    const fs::path k = YEDEK_KLASORU();
    const fs::path canli = DB_NAME();
    const fs::path disaridaki = ev.yol() / "disaridaki.db";
    struct Durum {
        const char* ad;
        std::function<void(const fs::path&)> kur;
    };
    const Durum durumlar[] = {
        {"kendini gösteren bağ", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
        {"canlı veritabanına giden bağ", [&](const fs::path& p) { fs::create_symlink(canli, p); }},
        {"canlı veritabanının sert bağı", [&](const fs::path& p) { fs::create_hard_link(canli, p); }},
        {"Yedekler dışındaki dolu bir kopyaya giden bağ", [&](const fs::path& p) { fs::create_symlink(disaridaki, p); }},
        {"hiçbir yere gitmeyen bağ", [&](const fs::path& p) { fs::create_symlink(k / "yok.db", p); }},
    };
    sinif_ekle("9-A");
    fs::copy_file(DB_NAME(), disaridaki);
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        fs::remove_all(k);
        for (saat = 0; saat < 5; ++saat) otomatik_yedek_al();
        const fs::path tuhaf = k / yedek_adi("yedek_", 40);
        d.kur(tuhaf);
        const fs::file_status once = fs::symlink_status(tuhaf);
        const fs::path hedef = fs::is_symlink(once) ? fs::read_symlink(tuhaf) : fs::path();

        saat = 45;
        const auto dolu = en_yeni_dolu_yedek();
        ASSERT_TRUE(dolu) << "iyi yedek önerilmedi";
        EXPECT_EQ(fs::path(dolu->yol).filename(), yedek_adi("yedek_", 4));

        saat = 50;
        testing::internal::CaptureStdout();
        const auto [tamam, yol] = manuel_yedek_al();
        const std::string cikti = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(tamam) << yol << "\n" << cikti;
        EXPECT_EQ(dosyalar("yedek_"),
                  (std::vector<std::string>{yedek_adi("yedek_", 1), yedek_adi("yedek_", 2), yedek_adi("yedek_", 3),
                                            yedek_adi("yedek_", 4), yedek_adi("yedek_", 40), yedek_adi("yedek_", 50)}))
            << "yalnız en eski iyi yedek gitmeli; bağa dokunulmamalı";
        const fs::file_status sonra = fs::symlink_status(tuhaf);
        EXPECT_EQ(sonra.type(), once.type());
        if (fs::is_symlink(sonra)) {
            EXPECT_EQ(fs::read_symlink(tuhaf), hedef);
        } else {
            EXPECT_TRUE(fs::equivalent(tuhaf, canli));
        }
    }
    EXPECT_EQ(dosyadaki_sinif_sayisi(disaridaki), 1);
}

namespace {

// Süreç `is`i yaparken en yüksek bellek kullanımı (RSS) ne kadar büyüdü (MB).
// Ayrı bir alt süreçte ölçülür; sonuç çıkış kodudur (255'e kırpılır).
void calistir_sessiz(const char* sql) {
    // Opens a connection to the live database for one statement and closes it at scope end.
    vt::Baglanti db;
    db.calistir(sql);
}

int bellek_buyumesi_mb(const std::function<void()>& is) {
    // Measured in a child, so this process's earlier allocations do not affect the peak.
    return test::alt_surecte({}, [&] {
        struct rusage once {}, sonra {};
        ::getrusage(RUSAGE_SELF, &once);
        is();
        ::getrusage(RUSAGE_SELF, &sonra);
        // ru_maxrss is in kilobytes on Linux, divided by 1024 for MB and capped at 255 because an
        // exit code holds one byte; callers use 253 and 254 for their own failures.
        return static_cast<int>(std::min<long>(255, (sonra.ru_maxrss - once.ru_maxrss) / 1024));
    });
}

}  // namespace

TEST_F(Yedekleme, YedekYalnizDosyasiylaYargilanirUygulanacakYanDosyasiOlanOnerilmezGeriYuklenmez) {
    // Yedek geri yüklemenin kopyalayacağı gibi, yalnız dosyasıyla yargılanır.
    // Yanında ona uygulanacak bir yan dosya varsa (verisi yalnız -wal'da
    // duran WAL kipli yedek; sıcak günlüklü yedek) geri yükleme onu Türkçe
    // nedeniyle reddeder, hiçbir şeye dokunmaz; öneri onu atlar ve sıradaki
    // sağlam yedeği önerir.
    calistir_sessiz("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    otomatik_yedek_al();
    const fs::path iyi = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    ASSERT_TRUE(fs::exists(iyi));
    saat = 10;   // yan dosyalı yedek (08:00:05) iyi yedekten yenidir, gelecekte değildir
    struct Durum {
        const char* ad;
        const char* ek;
        std::function<void(const std::string&)> birak;
    };
    const Durum durumlar[] = {
        {"WAL kipli yedek, verisi yalnız -wal'da", "-wal",
         [](const std::string& yol) {
             // Classes are removed from the main file so the backup's only data lives in its -wal.
             test::betik_calistir(yol, "DELETE FROM siniflar");
             test::wal_ile_birak(yol, "INSERT INTO siniflar (sinif_adi) VALUES ('10-A'), ('10-B')", false);
         }},
        {"yanında sıcak günlük olan yedek", "-journal",
         [](const std::string& yol) {
             // 2000 students so the hot journal holds many pages to roll back.
             test::betik_calistir(yol, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                       "INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) "
                                       "SELECT 1000 + i, 'ÖĞRENCİ ' || i, 1 FROM n");
             test::sicak_gunluk_birak(yol, "DELETE FROM ogrenciler; DELETE FROM siniflar");
         }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const fs::path yeni = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080005.db";
        fs::copy_file(iyi, yeni, fs::copy_options::overwrite_existing);
        d.birak(yeni.string());
        // A fatal failure inside the helper does not return from this function, so it is checked
        // here.
        if (::testing::Test::HasFatalFailure()) return;
        // The side file must exist, or the case would test an ordinary backup.
        ASSERT_TRUE(fs::exists(yeni.string() + d.ek));
        const std::map<std::string, std::string> klasor_once = yedek_klasoru();
        const std::string vt_once = test::dosya_oku(DB_NAME());

        testing::internal::CaptureStdout();
        const std::optional<DoluYedek> oneri = en_yeni_dolu_yedek();
        const std::string oneri_ciktisi = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(oneri);
        EXPECT_EQ(fs::path(oneri->yol).filename(), iyi.filename()) << "geri yüklenemeyecek yedek önerildi";
        // Atlanan daha yeni yedek ve nedeni konsolda söylenir.
        EXPECT_NE(oneri_ciktisi.find("Daha yeni bir yedek önerilmedi: yedek_20260105_080005.db"), std::string::npos)
            << oneri_ciktisi;
        // The console line also names the side file itself.
        EXPECT_NE(oneri_ciktisi.find("yedek_20260105_080005.db" + std::string(d.ek)), std::string::npos) << oneri_ciktisi;

        testing::internal::CaptureStdout();
        const auto [basarili, mesaj] = yedekten_geri_yukle(yeni.string());
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(basarili) << mesaj;
        // The refusal names the side file.
        EXPECT_NE(mesaj.find("yedek_20260105_080005.db" + std::string(d.ek)), std::string::npos) << mesaj;
        EXPECT_NE(mesaj.find("Hiçbir değişiklik yapılmadı."), std::string::npos) << mesaj;
        EXPECT_TRUE(test::dosya_oku(DB_NAME()) == vt_once) << "veritabanı değişti";
        EXPECT_TRUE(yedek_klasoru() == klasor_once) << "Yedekler klasörü değişti";
        // Removing the side files and the copy keeps the next case and the final restore clean.
        for (const char* ek : {"-wal", "-shm", "-journal"}) fs::remove(yeni.string() + ek);
        fs::remove(yeni);
    }
    // Önerilen yedek gerçekten geri yüklenir.
    testing::internal::CaptureStdout();
    const auto [basarili, mesaj] = yedekten_geri_yukle(iyi.string());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(basarili) << mesaj;
}

TEST_F(Yedekleme, DevYanDosyaliYedekDondurmeVeOneriBellegiBuyutmez) {
    // Yedekler'deki dolu yedeğin yanında 2 GiB'lık, baştan sona sıfır bir
    // -wal (seyrek dosya; SQLite onu boş sayar). Döndürme ve öneri yedeği
    // yalnız dosyasıyla yargılar: yan dosyayı okumaz, bellek büyümez; yedek
    // yine dolu sayılır ve önerilir.
    calistir_sessiz("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    otomatik_yedek_al();
    const fs::path iyi = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    const std::string wal = iyi.string() + "-wal";
    // Creating then resizing makes a sparse 2 GiB file of zeros without writing the data.
    test::dosya_yaz(wal, "");
    fs::resize_file(wal, std::uintmax_t{2} << 30);
    // Emptying classes makes the six backups below data-less, while the saat 0 backup stays the
    // only full one.
    calistir_sessiz("DELETE FROM siniflar");

    const int mb = bellek_buyumesi_mb([] {
        testing::internal::CaptureStdout();
        // saat is global, so the child's loop sets it too; six data-less backups force rotation to
        // judge the old full one.
        for (saat = 1; saat <= 6; ++saat) otomatik_yedek_al();   // verisiz altı yedek: döndürme dolu yedeği yargılar
        testing::internal::GetCapturedStdout();
        const std::optional<DoluYedek> oneri = en_yeni_dolu_yedek();
        // _exit skips destructors and hands 254 or 253 straight back as the exit code the parent
        // reads.
        if (!oneri || fs::path(oneri->yol).filename() != "yedek_20260105_080000.db") ::_exit(254);
        if (!fs::exists(oneri->yol)) ::_exit(253);
    });
    EXPECT_NE(mb, 254) << "dolu yedek önerilmedi";
    EXPECT_NE(mb, 253) << "döndürme dolu yedeği sildi";
    // Growth below 64 MB shows the side file was not read into memory.
    EXPECT_LT(mb, 64) << "bellek yan dosyanın boyuyla büyüdü";
    // The side file keeps its size: neither rotation nor suggestion touched it.
    EXPECT_EQ(fs::file_size(wal), std::uintmax_t{2} << 30);
}

TEST_F(Yedekleme, GeriYuklemeEskiVeritabanininWaliniUygulamazGuvenlikYedegiOnuTasir) {
    // Canlı veritabanı WAL kipinde, iki sınıfı yalnız -wal'ında. Bir yedek
    // geri yüklenince veritabanı tam olarak o yedektir: eski -wal geri
    // yüklenen dosyaya uygulanmaz. Eski okulun WAL'daki sınıfları
    // kaybolmaz: güvenlik yedeğindedir.
    calistir_sessiz("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    otomatik_yedek_al();
    const fs::path iyi = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    // Two classes exist only in the live database's -wal when the restore starts.
    test::wal_ile_birak(DB_NAME(), "INSERT INTO siniflar (sinif_adi) VALUES ('9-B'), ('9-C')", false);
    if (::testing::Test::HasFatalFailure()) return;
    saat = 1;
    testing::internal::CaptureStdout();
    const auto [basarili, mesaj] = yedekten_geri_yukle(iyi.string());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(basarili) << mesaj;
    // Comparing file bytes shows the old WAL was neither applied to nor left beside the restored
    // file.
    EXPECT_TRUE(test::dosya_oku(DB_NAME()) == test::dosya_oku(iyi)) << "yerindeki dosya seçilen yedek değil";
    for (const char* ek : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(DB_NAME() + ek)) << ek << " kaldı";
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM siniflar"), 1);
    const std::vector<std::string> kurtarma = dosyalar("kurtarma_yedegi_");
    ASSERT_EQ(kurtarma.size(), 1u);
    vt::Baglanti db((fs::path(YEDEK_KLASORU()) / kurtarma[0]).string(), vt::Baglanti::Kip::YalnizDosya);
    // Three classes in the security backup: 9-A from the main file plus the two from the WAL.
    EXPECT_EQ(db.tam_sayi("SELECT COUNT(*) FROM siniflar"), 3) << "güvenlik yedeğinde WAL'daki sınıflar yok";
}

namespace {

// Açık tutulan bir dosya tanıtıcısı. Bu süreçte aynı dosyanın bir
// tanıtıcısını kapatmak sürecin o dosyadaki bütün POSIX kilitlerini (başka
// bir bağlantının SQLite kilidini) bırakırdı: dosya, kilitler bırakılana kadar
// açık kalan bu tanıtıcıdan okunur.
class AcikDosya {
public:
    // O_CLOEXEC keeps child processes started by the tests from inheriting the descriptor.
    explicit AcikDosya(const std::string& yol) : fd_(::open(yol.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~AcikDosya() {
        if (fd_ >= 0) ::close(fd_);
    }
    AcikDosya(const AcikDosya&) = delete;
    AcikDosya& operator=(const AcikDosya&) = delete;
    std::string oku() const {
        std::string s;
        char t[65536];
        // pread at an offset equal to the bytes read so far, so the descriptor's own position
        // never matters; the loop stops at end of file or on error.
        for (ssize_t r; (r = ::pread(fd_, t, sizeof t, static_cast<off_t>(s.size()))) > 0;) s.append(t, static_cast<size_t>(r));
        return s;
    }

private:
    // -1 when open failed, in which case oku returns an empty string.
    int fd_;
};

}  // namespace

TEST_F(Yedekleme, WalKipindekiVeritabanininKopyalariSonDegisiklikleriTasirAcikTutulursaDokunulmaz) {
    // Veritabanı başka bir programın geçirdiği WAL kipinde; 200 öğrenci
    // yalnız -wal'ında. Geri yüklemenin ve sıfırlamanın güvenlik yedeği ile
    // elle alınan yedek onları taşır. Başka bir bağlantı (öğrenciler
    // eklenmeden önce başlamış) bir okuma işlemi tutuyorsa WAL asıl dosyaya
    // tam aktarılamaz: işlem başka bir programın veritabanını açık tuttuğunu
    // söyleyerek yapılmaz, hiçbir dosya değişmez.
    calistir_sessiz("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    otomatik_yedek_al();
    const fs::path eski = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    ASSERT_TRUE(fs::exists(eski));
    // 200 students numbered 7001 to 7200, all in class 1.
    constexpr const char* IKI_YUZ =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
        "INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) SELECT 7000 + i, 'WAL ÖĞRENCİSİ ' || i, "
        "'Kız', 1 FROM n";
    struct Islem {
        const char* ad;
        const char* onek;   // yazdığı kopyanın adı
        std::function<SonucCifti()> yap;
    };
    const Islem islemler[] = {
        {"geri yükleme", "kurtarma_yedegi_", [&] { return yedekten_geri_yukle(eski.string()); }},
        {"sıfırlama", "kurtarma_yedegi_", [] { return sistemi_sifirla(); }},
        {"elle yedek", "yedek_", [] { return manuel_yedek_al(); }},
    };
    for (const auto& islem : islemler) {
        // Without a reader the WAL content must reach each copy; with one, every operation must
        // refuse.
        for (bool okur_tutuyor : {false, true}) {
            SCOPED_TRACE(std::string(islem.ad) + (okur_tutuyor ? ", başka bir okur işlemde" : ", WAL'da kalan değişiklik"));
            // Only the saat 0 backup is kept between cases, so each case starts from one backup.
            for (const auto& g : fs::directory_iterator(YEDEK_KLASORU()))
                if (g.path() != eski) fs::remove(g.path());
            calistir_sessiz("DELETE FROM ogrenciler");
            // Snapshot before adding students, written back after each successful case.
            const std::string once = test::dosya_oku(DB_NAME());
            std::unique_ptr<vt::Baglanti> okur;
            if (okur_tutuyor) {
                okur = std::make_unique<vt::Baglanti>(DB_NAME());
                ASSERT_EQ(okur->tek_deger("PRAGMA journal_mode=WAL")->metin(), "wal");
                // journal_mode=WAL is persistent in the file; BEGIN plus the first read pins a
                // snapshot taken before any student exists.
                okur->calistir("BEGIN");
                ASSERT_EQ(okur->tam_sayi("SELECT COUNT(*) FROM ogrenciler"), 0);
                vt::Baglanti yazar(DB_NAME());
                // Disabling automatic checkpoints keeps all 200 rows in the -wal.
                yazar.calistir("PRAGMA wal_autocheckpoint=0");
                yazar.calistir(IKI_YUZ);
            } else {
                test::wal_ile_birak(DB_NAME(), IKI_YUZ, false);
                if (::testing::Test::HasFatalFailure()) return;
            }
            // Veritabanı ve -wal'ı, işlemden önce ve sonra (okur kapanana kadar açık tanıtıcılardan).
            std::optional<AcikDosya> vt_dosyasi, wal_dosyasi;
            if (okur_tutuyor) {
                // Opened while the reader still holds its locks and kept open, so reading never
                // opens and closes a descriptor on these files.
                vt_dosyasi.emplace(DB_NAME());
                wal_dosyasi.emplace(DB_NAME() + "-wal");
            }
            // Only valid when the descriptors were opened, that is, with a reader.
            auto baytlar = [&] { return vt_dosyasi->oku() + "|" + wal_dosyasi->oku(); };
            const std::string dosyalar_once = okur_tutuyor ? baytlar() : std::string();
            saat = 10;
            testing::internal::CaptureStdout();
            const auto [basarili, mesaj] = islem.yap();
            const std::string cikti = testing::internal::GetCapturedStdout();
            const std::vector<std::string> kopyalar = dosyalar(islem.onek);
            if (okur_tutuyor) {
                EXPECT_FALSE(basarili) << mesaj;
                EXPECT_NE(mesaj.find("başka bir program"), std::string::npos) << mesaj;
                // No copy under saat 10's name may appear.
                EXPECT_TRUE(std::find(kopyalar.begin(), kopyalar.end(), std::string(islem.onek) + "20260105_080010.db") ==
                            kopyalar.end())
                    << "kopya yazıldı";
                EXPECT_TRUE(baytlar() == dosyalar_once) << "veritabanı ya da -wal'ı değişti";
                // The reader is closed first so its locks are released, then the descriptors.
                okur.reset();
                vt_dosyasi.reset();
                wal_dosyasi.reset();
                // The students committed by the writer survive once the reader is gone.
                EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM ogrenciler"), 200) << "öğrenciler kayboldu";
                EXPECT_TRUE(test::sayi("SELECT COUNT(*) FROM siniflar") == 1);
                continue;
            }
            ASSERT_TRUE(basarili) << mesaj << "\n" << cikti;
            const fs::path kopya = fs::path(YEDEK_KLASORU()) / (std::string(islem.onek) + "20260105_080010.db");
            ASSERT_TRUE(fs::exists(kopya)) << cikti;
            // The copy alone, without side files, must hold the 200 students.
            vt::Baglanti k(kopya.string(), vt::Baglanti::Kip::YalnizDosya);
            EXPECT_EQ(k.tam_sayi("SELECT COUNT(*) FROM ogrenciler"), 200) << "kopyada WAL'daki öğrenciler yok";
            // Geri yükleme ve sıfırlamadan sonra okul yeniden kurulur.
            for (const char* ek : {"-wal", "-shm"}) fs::remove(DB_NAME() + ek);
            test::dosya_yaz(DB_NAME(), once);
        }
    }
}

// Geri yüklenirken yerinde, aynı boyda başka bir yedekle üzerine yazılan
// yedek: iki yedeğin karışımı yüklenmez ("Dosya okunurken değişti", hiçbir
// şey değişmez: güvenlik yedeği bile alınmaz). Değişmeyen yedek olduğu gibi
// yüklenir.
TEST_F(Yedekleme, GeriYuklenirkenDegisenYedekKarisikYuklenmez) {
    using goruntu_testi::Degisim;
    // İki yedek: aynı boy (birden çok 64 KB'lık parça), farklı içerik.
    auto yedek_yap = [&](const char* sinif, const fs::path& hedef) {
        // A fixed-size random blob followed by VACUUM gives files of equal size that differ in
        // their class name.
        vt::Baglanti db;
        db.calistir("DELETE FROM siniflar");
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {std::string(sinif)});
        db.calistir("INSERT OR REPLACE INTO dagitim_ayarlari VALUES ('ek_veri', randomblob(300000))");
        db.calistir("VACUUM");
        fs::copy_file(DB_NAME(), hedef, fs::copy_options::overwrite_existing);
    };
    const fs::path a = ev.yol() / "a.db", b = ev.yol() / "b.db", secilen = ev.yol() / "secilen.db";
    yedek_yap("9-A", a);
    yedek_yap("9-B", b);
    // The live database ends up with 9-C, different from both backups.
    yedek_yap("9-C", ev.yol() / "canli.db");
    const std::string yedek_a = test::dosya_oku(a), yedek_b = test::dosya_oku(b);
    ASSERT_EQ(yedek_a.size(), yedek_b.size());
    // Over 128 KiB, so reading takes more than one 64 KB chunk and a change can land mid-read.
    ASSERT_GT(yedek_a.size(), std::size_t{128} << 10);
    fs::create_directories(YEDEK_KLASORU());
    const struct {
        const char* asama;
        Degisim degisim;
    } durumlar[] = {
        {"okurken", Degisim::UzerineYaz},
        {"okurken", Degisim::AyniBoyAyniZaman},
        {"okundu", Degisim::AyniBoyAyniZaman},
        {"okundu", Degisim::KisaltipYaz},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.asama) + " / " + goruntu_testi::ad(d.degisim));
        test::dosya_yaz(secilen, yedek_a);
        const std::string canli = test::dosya_oku(DB_NAME());
        const auto yedekler_once = yedek_klasoru();
        // The hook rewrites the chosen file with yedek_b at the named stage in the given way, and
        // records whether that stage was reached.
        goruntu_testi::AsamadaDegistir kanca(d.asama, secilen.string(), yedek_b, d.degisim);
        const auto [tamam, mesaj] = yedekten_geri_yukle(secilen.string());
        // Proves the stage was reached, so the refusal is due to the change.
        EXPECT_TRUE(kanca.vardi());
        EXPECT_FALSE(tamam);
        EXPECT_EQ(mesaj, "Yedek geri yüklenmedi: secilen.db\n\nDosya okunurken değişti: başka bir program (bir "
                         "kopyalama, eşitleme ya da kaydetme) dosyayı aynı anda yazıyordu. Yazma bittikten sonra "
                         "dosyayı yeniden seçin. Hiçbir şey değişmedi.");
        EXPECT_TRUE(test::dosya_oku(DB_NAME()) == canli) << "veritabanı değişti";
        EXPECT_TRUE(yedek_klasoru() == yedekler_once) << "yedek klasörü değişti";
    }
    // Başka bir programın yazmak için açık tuttuğu yedek (yerinde yazan bir
    // kopyalama, yedeği açık tutan sqlite3 aracı) yüklenmez. Ret programı
    // adıyla söyler; yedeğin yarım olduğunu yalnız (düz ya da şifreli)
    // yedeğin SQLite başlığı dosyanın taşıdığından çok sayfa bildiriyorsa ya
    // da şifreli dosyanın belirteci yarıda kesilmişse (şifreli yedeğin
    // kopyalanması sürüyor) söyler.
    const std::string yarisi = yedek_a.substr(0, yedek_a.size() / 2);
    const std::string anahtar = kurulum::veritabani_anahtari();
    const std::string sifrelisi = fernet::sifrele(anahtar, yedek_a);
    // Each row gives the bytes, open mode, process name and expected message of a file held open
    // by another process.
    const std::vector<goruntu_testi::TutulanDosya> tutulanlar = {
        {"yazmak için açık", yedek_a, O_WRONLY, goruntu_testi::YAZAN_ADI, "yazan_program", false},
        {"sqlite3'te açık", yedek_a, O_RDWR, "sqlite3", "sqlite3", false},
        {"şifrelisi açık", sifrelisi, O_RDWR, goruntu_testi::YAZAN_ADI, "yazan_program", false},
        {"yarısı yazılmış", yarisi, O_WRONLY, goruntu_testi::YAZAN_ADI, "yazan_program", true},
        {"yarısının şifrelisi", fernet::sifrele(anahtar, yarisi), O_WRONLY, goruntu_testi::YAZAN_ADI, "yazan_program",
         true},
        {"şifrelisinin yarısı yazılmış", sifrelisi.substr(0, sifrelisi.size() / 2 + 1), O_WRONLY, "cp", "cp", true},
    };
    for (const auto& d : tutulanlar) {
        SCOPED_TRACE(d.ad);
        test::dosya_yaz(secilen, d.baytlar);
        const std::string canli = test::dosya_oku(DB_NAME());
        const auto yedekler_once = yedek_klasoru();
        // Held open for this iteration only.
        goruntu_testi::AcikTutanSurec yazan(secilen.string(), d.kip, d.program);
        const auto [tamam, mesaj] = yedekten_geri_yukle(secilen.string());
        EXPECT_FALSE(tamam);
        // The row builds the full expected text from the header line.
        EXPECT_EQ(mesaj, d.metin("Yedek geri yüklenmedi: secilen.db"));
        EXPECT_TRUE(test::dosya_oku(DB_NAME()) == canli) << "veritabanı değişti";
        EXPECT_TRUE(yedek_klasoru() == yedekler_once) << "yedek klasörü değişti";
    }
    // Değişmeyen yedek: yerindeki dosya tam olarak odur.
    test::dosya_yaz(secilen, yedek_a);
    {
        // The hook still fires but changes nothing, so restore must accept the file.
        goruntu_testi::AsamadaDegistir kanca("okurken", secilen.string(), yedek_b, Degisim::Yok);
        const auto [tamam, mesaj] = yedekten_geri_yukle(secilen.string());
        EXPECT_TRUE(tamam) << mesaj;
        EXPECT_TRUE(kanca.vardi());
    }
    EXPECT_TRUE(test::dosya_oku(DB_NAME()) == yedek_a) << "yerindeki dosya seçilen yedek değil";
}

// Yanıt vermeyen bir ağ paylaşımında (donan bir FUSE dosya sistemi) bir
// dosyayı (yazmak için, yerel yedekle aynı ad ve düğüm numarasıyla) açık tutan
// başka bir süreç, yerel bir yedeğin geri yüklenmesini bekletmez (geri
// yükleme pencerenin iş parçacığında çalışır: bekleseydi pencere donardı).
TEST_F(Yedekleme, DonanPaylasimdaAcikDosyaGeriYuklemeyiBekletmez) {
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-Y')");
    }
    const fs::path secilen = ev.yol() / "secilen.db";
    // Copied while 9-Y exists; the class is then deleted from the live database.
    fs::copy_file(DB_NAME(), secilen);
    const std::string yedek = test::dosya_oku(secilen);
    {
        vt::Baglanti db;
        db.calistir("DELETE FROM siniflar");
    }
    test::DonanDosyaSistemi paylasim(secilen);
    // Skipped where the frozen file system cannot be set up.
    if (!paylasim.kurulamadi().empty()) GTEST_SKIP() << paylasim.kurulamadi();
    // From here any access to the share would block.
    paylasim.dondur();
    const auto [tamam, mesaj] = yedekten_geri_yukle(secilen.string());
    EXPECT_TRUE(tamam) << mesaj;
    EXPECT_TRUE(test::dosya_oku(DB_NAME()) == yedek) << "yerindeki dosya seçilen yedek değil";
    // The share recorded no calls, so restore never touched the frozen mount.
    EXPECT_EQ(paylasim.takilanlar(), std::vector<std::string>{}) << "geri yükleme donan dosya sistemine uğradı";
}

namespace {

// Yedek klasöründe yazılmakta olan bir güvenlik yedeğinin gizli geçici dosyası var mı.
bool guvenlik_yedegi_yaziliyor() {
    for (const auto& g : fs::directory_iterator(YEDEK_KLASORU())) {
        const std::string ad = g.path().filename().string();
        // Hidden security-backup temporaries start with ".kurtarma_yedegi_" and contain
        // ".gecici.".
        if (ad.starts_with(".kurtarma_yedegi_") && ad.find(".gecici.") != std::string::npos) return true;
    }
    return false;
}

std::set<int> dosyadaki_numaralar(const fs::path& yol) {
    vt::Baglanti db(yol.string(), vt::Baglanti::Kip::YalnizDosya);
    // okul_numaralari collects the student numbers through the raw handle.
    return test::okul_numaralari(db.ham());
}

}  // namespace

TEST_F(Yedekleme, GeriYuklemeVeSifirlamaSurerkenHerGunlukKipindeYazaninOnayladigiKaybolmaz) {
    // Başka bir program veritabanını her günlük kipinde açık tutar ve birer
    // öğrenci ekler: işlemden önce, güvenlik yedeği yazılırken (yazar
    // işlemin kilidini bekler) ve işlemden sonra. Onaylanan her öğrenci
    // sonra ya okulda ya işlemin güvenlik yedeğindedir, ya da yazar hata
    // almıştır. Geri yüklemede yerine yenisi konan eski dosya kullanılmaz
    // kılınır (MEMORY ve OFF kipindeki yazar onu fark etmez, yazdıkları
    // kaybolurdu); sıfırlamada güvenlik yedeği ile silmeler tek kilit
    // altındadır (aradaki bir yazma ne yedekte olur ne okulda kalırdı). WAL
    // kipinde açık tutulan dosyada ikisi de yapılmaz, hiçbir şey değişmez.
    //
    // Dosyanın veri klasöründe ikinci bir adı (sert bağı) da olabilir; yazar
    // dosyayı ya asıl adından ya o addan açar. O addan yazan, günlük kipi ne
    // olursa olsun, yer değiştirmeyi görmez ve eski dosya kullanılmaz
    // kılınamaz: geri yükleme reddedilir (güvenlik yedeği yazılmaz, hiçbir
    // şey değişmez, ileti nedeni söyler). Sıfırlama dosyayı yerinde
    // boşalttığından sert bağdan etkilenmez.
    calistir_sessiz("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    // One class and one saat 0 backup, which the restore case chooses.
    otomatik_yedek_al();
    const fs::path eski = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    ASSERT_TRUE(fs::exists(eski));
    // Bytes of the one-class database, written back before every case.
    const std::string temel = test::dosya_oku(DB_NAME());
    struct Islem {
        const char* ad;
        bool yerine_gecer;   // veritabanı dosyasının yerine yenisi konur
        std::function<SonucCifti()> yap;
    };
    const Islem islemler[] = {
        {"geri yükleme", true, [&] { return yedekten_geri_yukle(eski.string()); }},
        {"sıfırlama", false, [] { return sistemi_sifirla(); }},
    };
    // A second name in the data folder, used only by the hard-link cases.
    const fs::path oteki = fs::path(ANA_KLASOR()) / "elle_bag.sqlite3";
    enum class Bag { Yok, AsilAddanYazar, OtekiAddanYazar };
    for (const auto& islem : islemler) {
        for (const Bag bag : {Bag::Yok, Bag::AsilAddanYazar, Bag::OtekiAddanYazar}) {
            for (const std::string kip : {"delete", "truncate", "persist", "memory", "off", "wal"}) {
                SCOPED_TRACE(std::string(islem.ad) + ", " + kip +
                             (bag == Bag::Yok               ? ""
                              : bag == Bag::AsilAddanYazar ? ", sert bağlı, yazar asıl addan"
                                                           : ", sert bağlı, yazar öteki addan"));
                // WAL kipinde açık tutulan dosya zaten kilitlenemez (bekleme uzun): sert bağla denenmez.
                if (bag != Bag::Yok && kip == "wal") continue;
                // Removes both names and all side files so each case starts fresh.
                for (const auto& ad : {DB_NAME(), oteki.string()})
                    for (const char* ek : {"", "-wal", "-shm", "-journal"}) fs::remove(ad + ek);
                test::dosya_yaz(DB_NAME(), temel);
                // The other name becomes a hard link to the same file.
                if (bag != Bag::Yok) fs::create_hard_link(DB_NAME(), oteki);
                for (const auto& g : fs::directory_iterator(YEDEK_KLASORU()))
                    if (g.path() != eski) fs::remove(g.path());
                // Taken after cleanup, to show that a refused restore changes nothing in the
                // folder.
                const auto klasor_once = yedek_klasoru();

                // The writer opens the chosen name in the requested journal mode; the ASSERT
                // confirms the mode took effect.
                test::BaskaYazar yazar(bag == Bag::OtekiAddanYazar ? oteki.string() : DB_NAME(), kip);
                ASSERT_EQ(yazar.kip(), kip);
                std::vector<int> onaylanan, hatali;
                int no = 60000;
                auto kaydet = [&](int n, const test::BaskaYazar::Sonuc& y) { (y.onaylandi ? onaylanan : hatali).push_back(n); };
                // Three confirmed students, 60000 to 60002, before the operation.
                for (int i = 0; i < 3; ++i, ++no) {
                    ASSERT_TRUE(yazar.yaz(no).onaylandi) << "yazar işlemden önce yazamadı";
                    onaylanan.push_back(no);
                }
                bool kanca = false, bekledi = false;
                // 60003 is reserved for the write started while the lock is held; the
                // post-increment leaves no to 60004 for the three later writes.
                const int kilitte = no++;
                yedekleme::ariza_kancasi_ayarla([&](const char* adim, size_t) {
                    // Fires once, at the first fsync while a security-backup temporary exists: the
                    // writer starts its insert, which must wait for the operation's lock, and
                    // bekledi records that it waited.
                    if (!kanca && std::string(adim) == "fsync" && guvenlik_yedegi_yaziliyor()) {
                        kanca = true;
                        bekledi = yazar.kilitte_yazmaya_basla(kilitte);
                    }
                    return 0;
                });
                saat = 10;
                testing::internal::CaptureStdout();
                const auto [basarili, mesaj] = islem.yap();
                const std::string cikti = testing::internal::GetCapturedStdout();
                yedekleme::ariza_kancasi_ayarla(nullptr);
                // The delayed write is collected only if it was started.
                if (kanca) kaydet(kilitte, yazar.sonucu_al());
                for (int i = 0; i < 3; ++i, ++no) kaydet(no, yazar.yaz(no));
                yazar.bitir();

                const fs::path kopya = fs::path(YEDEK_KLASORU()) / "kurtarma_yedegi_20260105_080010.db";
                std::set<int> kalan = dosyadaki_numaralar(DB_NAME());
                const std::set<int> yedekte = fs::exists(kopya) ? dosyadaki_numaralar(kopya) : std::set<int>{};
                std::vector<int> eksik;
                // Invariant for every case: a confirmed student is in the live database or in the
                // security backup.
                for (int n : onaylanan)
                    if (!kalan.count(n) && !yedekte.count(n)) eksik.push_back(n);
                EXPECT_TRUE(eksik.empty()) << eksik.size() << " / " << onaylanan.size()
                                           << " onaylanmış öğrenci ne okulda ne güvenlik yedeğinde (ilki "
                                           << (eksik.empty() ? 0 : eksik[0]) << ")\n" << mesaj << "\n" << cikti;
                // In WAL mode the lock cannot be taken: nothing is written, the hook never fires
                // and all six writes succeed.
                if (kip == "wal") {
                    EXPECT_FALSE(basarili) << mesaj;
                    EXPECT_NE(mesaj.find("başka bir program"), std::string::npos) << mesaj;
                    EXPECT_FALSE(fs::exists(kopya)) << "güvenlik yedeği yazıldı";
                    EXPECT_FALSE(kanca);
                    EXPECT_EQ(onaylanan.size(), 6u) << "yazar işlemden sonra yazamadı";
                    continue;
                }
                if (bag != Bag::Yok && islem.yerine_gecer) {
                    EXPECT_FALSE(basarili) << mesaj;
                    EXPECT_EQ(mesaj.rfind("Yedek geri yüklenirken bir hata oluştu:\nveritabanı dosyasının başka bir adı "
                                          "(sert bağı) var",
                                          0),
                              0u)
                        << mesaj;
                    EXPECT_NE(mesaj.find("hiçbir değişiklik yapılmadı."), std::string::npos) << mesaj;
                    EXPECT_FALSE(kanca) << "güvenlik yedeği yazıldı";
                    EXPECT_EQ(yedek_klasoru(), klasor_once) << "yedek klasörü değişti";
                    EXPECT_TRUE(ana_klasor_gecicileri().empty());
                    EXPECT_TRUE(fs::equivalent(DB_NAME(), oteki)) << "dosyanın yerine başka bir dosya kondu";
                    EXPECT_TRUE(hatali.empty()) << mesaj;
                    // 60003 is missing because the hook never fired; the six others went into the
                    // untouched file.
                    EXPECT_EQ(kalan, (std::set<int>{60000, 60001, 60002, 60004, 60005, 60006}));
                    continue;
                }
                ASSERT_TRUE(basarili) << mesaj << "\n" << cikti;
                // The writer must have waited for the lock while the security backup was written.
                EXPECT_TRUE(kanca && bekledi) << "yazar güvenlik yedeği yazılırken kilidi beklemedi";
                for (int n : {60000, 60001, 60002}) EXPECT_TRUE(yedekte.count(n)) << n << " güvenlik yedeğinde yok";
                if (islem.yerine_gecer) {
                    // Eski dosyayı tutan yazar, yerine yenisi konduktan sonra yazamaz.
                    EXPECT_EQ(onaylanan.size(), 3u) << "geri yüklemeden sonra eski dosyaya onaylanan yazma var";
                    EXPECT_TRUE(kalan.empty()) << "geri yüklenen okulda yazarın öğrencisi var";
                } else {
                    // Kilidi bekleyen yazma sıfırlamadan sonra yapılır ve okulda kalır.
                    EXPECT_TRUE(hatali.empty());
                    // The waiting insert lands after reset emptied the tables, followed by the
                    // three later ones.
                    EXPECT_EQ(kalan, (std::set<int>{kilitte, 60004, 60005, 60006}));
                }
            }
        }
    }
    // Removes the other name left from the last hard-link case.
    fs::remove(oteki);
}

TEST_F(Yedekleme, OkuyanProgramVarkenGeriYuklemeVeSifirlamaHicbirSeyYazmazDegisiklikYokDer) {
    // Başka bir bağlantı okuma işleminde (geri dönüş günlüğü kipinde): işlemin
    // özel kilidi alınamaz. Güvenlik yedeği de yazılmaz (yarım bir yedek
    // kalmaz), veritabanı değişmez ve ileti bunu söyler.
    calistir_sessiz("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    // The saat 0 backup that the restore case chooses.
    otomatik_yedek_al();
    const fs::path eski = fs::path(YEDEK_KLASORU()) / "yedek_20260105_080000.db";
    const std::pair<const char*, std::function<SonucCifti()>> islemler[] = {
        {"geri yükleme", [&] { return yedekten_geri_yukle(eski.string()); }},
        {"sıfırlama", [] { return sistemi_sifirla(); }},
    };
    for (const auto& [ad, yap] : islemler) {
        SCOPED_TRACE(ad);
        const std::string once = test::dosya_oku(DB_NAME());
        const auto klasor_once = yedek_klasoru();
        vt::Baglanti okur(DB_NAME());
        // BEGIN followed by a read takes a shared lock in rollback-journal mode, which blocks the
        // exclusive lock the operation needs.
        okur.calistir("BEGIN");
        ASSERT_EQ(okur.tam_sayi("SELECT COUNT(*) FROM siniflar"), 1);
        // saat 20 would give any security backup a name distinct from the saat 0 one.
        saat = 20;
        const auto [basarili, mesaj] = yap();
        EXPECT_FALSE(basarili) << mesaj;
        EXPECT_NE(mesaj.find("başka bir program"), std::string::npos) << mesaj;
        EXPECT_NE(mesaj.find("değişiklik yapılmadı."), std::string::npos) << mesaj;
        // Neden kilittir, güvenlik yedeği değil: ileti bunu ilk sözleriyle söyler.
        EXPECT_EQ(mesaj.find("Güvenlik yedeği alınamadığı"), std::string::npos) << mesaj;
        if (std::string(ad) == "sıfırlama") {
            EXPECT_EQ(mesaj.rfind("Veritabanı dosyası başka bir program tarafından kullanıldığı", 0), 0u) << mesaj;
        }
        EXPECT_EQ(yedek_klasoru(), klasor_once) << "güvenlik yedeği yazıldı";
        // COMMIT releases the shared lock before the bytes are compared.
        okur.calistir("COMMIT");
        EXPECT_TRUE(test::dosya_oku(DB_NAME()) == once) << "veritabanı değişti";
        // The archive folder still exists: reset stopped before emptying anything.
        EXPECT_TRUE(fs::exists(ARSIV_GENEL()));
    }
}
