// Açılış ve kapanış arızaları:
//  - program (kutuları kaydeden test derlemesi) bir alt süreçte, bozuk, kilitli,
//    yazılamayan, dolu diskte ya da ikinci kopya olarak açılır: kutuyu
//    gösterir (TOVALIN_TEST_KUTU_KAYDI dosyasına yazılır), 1 ile biter, çökmez,
//    dosyaya dokunmaz, güven listesini siler, kilidi bırakır;
//  - kapanış adımları sürerken başka bir süreçten gelen yazma kaybolmaz;
//  - kapanışta şifreleme başarısız olursa kullanıcıya nedeni söylenir.
#include "alt_surec_programi.h"
#include "baska_yazar.h"
#include "cevapsiz_sunucu.h"
#include "core/baslangic.h"
#include "hazir_veritabani.h"
#include "servisler/guvenlik/alt_surec.h"
#include "servisler/guvenlik/fernet.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/program_kilidi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "x11_iletisi.h"
#include "yarim_kalan_yazma.h"
#include "xvfb_ekrani.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Veritabanına birkaç sayfa dolusu kayıt.
void ogrenci_ekle(int sayi) {
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    for (int i = 0; i < sayi; ++i)
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, 'Kız', 1)",
                    {std::to_string(1000 + i), "ÖĞRENCİ ÇAĞLA ŞEN " + std::to_string(i)});
    db.onayla();
}

void sifrele(const std::string& anahtar) {
    test::dosya_yaz(DB_NAME(), fernet::sifrele(anahtar, test::dosya_oku(DB_NAME())));
}

bool yedek_var() {
    std::error_code ec;
    return fs::exists(YEDEK_KLASORU(), ec) && !fs::is_empty(YEDEK_KLASORU(), ec);
}

struct AcilisDurumu {
    const char* ad;
    std::function<void()> hazirla;                 // veritabanını ve klasörü kurar
    const char* baslik;
    const char* metinde;
    bool izinsiz = false;                          // alt süreç izinsiz kullanıcı olarak
    long dosya_boyu_siniri = 0;                    // > 0: alt süreçte RLIMIT_FSIZE
    bool baskasi_kilitli_tutar = false;            // test süreci özel SQLite kilidi tutar
    bool ikinci_kopya = false;                     // test süreci tek kopya kilidini tutar
    bool bayat_silinir = true;                     // çökmüş bir çalışmanın geçici dosyası silinir
    bool yeniden_sifrelenir = false;               // açılışta çözülen dosya yeniden şifrelenir (aynı içerik)
    std::function<void()> denetle = {};            // duruma özgü ek denetim (program bittikten sonra)
};

// Başka bir programın SQLite dosyası: bir tablo ve bir satırı.
void yabanci_veritabani(const char* tablo) {
    kayit_merkezi_yukle();
    vt::Baglanti db(DB_NAME());
    db.calistir(std::string("CREATE TABLE ") + tablo + " (no INTEGER, ad TEXT)");
    db.calistir(std::string("INSERT INTO ") + tablo + " VALUES (1, 'tatil.jpg')");
}

// Başka bir programın tablosu ve kaydı (WAL ve günlük durumları için).
constexpr const char* MUHASEBE = "CREATE TABLE muhasebe (fis_no INTEGER, tutar REAL); INSERT INTO muhasebe VALUES (1, 250.0)";

// Veritabanının yanındaki dosyalar (-wal, -shm, -journal): adı ve baytları.
std::map<std::string, std::string> yan_dosyalar() {
    std::map<std::string, std::string> d;
    for (const char* ek : {"-wal", "-shm", "-journal"})
        if (fs::exists(DB_NAME() + ek)) d[ek] = test::dosya_oku(DB_NAME() + ek);
    return d;
}

}  // namespace

TEST(ProgramAcilisi, ArizadaKutuGosterirBirIleBiterDosyayaDokunmaz) {
    auto bozuk_baslik = [] {
        test::veritabani_kur();
        ogrenci_ekle(50);
        std::string b = test::dosya_oku(DB_NAME());
        b.replace(16, 8, std::string(8, '\xff'));
        test::dosya_yaz(DB_NAME(), b);
    };
    auto bozuk_govde = [] {
        test::veritabani_kur();
        ogrenci_ekle(600);
        std::string b = test::dosya_oku(DB_NAME());
        const size_t sayfa = 4096, n = b.size() / sayfa;
        ASSERT_GT(n, 6u);
        for (size_t s : {n / 2, n - 1})
            for (size_t i = 0; i < sayfa; ++i) b[s * sayfa + i] = static_cast<char>((i * 37) & 0xff);
        test::dosya_yaz(DB_NAME(), b);
    };
    auto sifreli_bozuk_govde = [bozuk_govde] {
        bozuk_govde();
        sifrele(kurulum::veritabani_anahtari());
    };
    auto duz = [] {
        test::veritabani_kur();
        ogrenci_ekle(50);
    };
    auto sifreli = [] {
        test::veritabani_kur();
        ogrenci_ekle(50);
        sifrele(kurulum::veritabani_anahtari());
    };
    auto buyuk_sifreli = [] {
        test::veritabani_kur();
        {
            vt::Baglanti db;
            db.calistir("CREATE TABLE ekler (veri BLOB)");
            db.calistir("INSERT INTO ekler VALUES (randomblob(3000000))");
        }
        sifrele(kurulum::veritabani_anahtari());
    };
    auto yazilamayan_klasor = [sifreli](bool kilit_dosyasi_var) {
        return [sifreli, kilit_dosyasi_var] {
            sifreli();
            if (kilit_dosyasi_var) test::dosya_yaz(tek_kopya::kilit_dosyasi(), "");
            ::chmod(ANA_KLASOR().c_str(), 0500);
        };
    };
    // Başka bir programın, yanında -wal ya da -journal bırakan dosyası
    // (`birak` hazırlanmış veritabanımızdan başlar): kutu gösterilir, yanındaki
    // dosyalar da program bittikten sonra aynıdır.
    auto yarida_birakilmis = [](const char* ad, std::function<void()> birak) {
        auto yan_once = std::make_shared<std::map<std::string, std::string>>();
        return AcilisDurumu{.ad = ad,
                            .hazirla =
                                [yan_once, birak] {
                                    test::veritabani_kur();
                                    birak();
                                    *yan_once = yan_dosyalar();
                                },
                            .baslik = "Program Başlatılamadı",
                            .metinde = "bu programın veritabanı değil",
                            .denetle =
                                [yan_once] {
                                    EXPECT_FALSE(yan_once->empty());
                                    EXPECT_TRUE(yan_dosyalar() == *yan_once) << "-wal, -shm ya da -journal değişti";
                                }};
    };
    const AcilisDurumu durumlar[] = {
        {"başlığı bozuk", bozuk_baslik, "Program Başlatılamadı", "bozuk olduğu için açılamadı"},
        {"gövdesi bozuk", bozuk_govde, "Program Başlatılamadı", "bozuk olduğu için açılamadı"},
        // Çözülen içerik denetimden geçmedi: şifreli dosya yerinde, aynen kalır.
        {"şifreli, içi bozuk", sifreli_bozuk_govde, "Program Başlatılamadı", "bozuk olduğu için açılamadı"},
        {"başka program kilitli tutuyor", duz, "Program Başlatılamadı", "başka bir program tarafından kullanıldığı", false,
         0, true},
        // Kilidi tutan öteki kopya o dosyayı yazıyor olabilir: dokunulmaz.
        {"ikinci kopya", sifreli, "Program Zaten Açık", "zaten açık", false, 0, false, true, false},
        // Yazılamayan klasörden de silinemez.
        {"yazılamayan klasör (çözme)", yazilamayan_klasor(true), "Program Başlatılamadı",
         "Veritabanının kilidi açılamadı: veri klasörüne ya da dosyaya erişim (yazma) izni yok", true, 0, false, false,
         false},
        {"yazılamayan klasör (ilk açılış)", yazilamayan_klasor(false), "Program Başlatılamadı",
         "erişim (yazma) izni olmadığı için program başlatılamadı", true, 0, false, false, false},
        {"dolu disk (çözme)", buyuk_sifreli, "Program Başlatılamadı",
         "Veritabanının kilidi açılamadı: diskte yeterli boş yer yok", false, 1 << 20},
        {"başka anahtarla şifrelenmiş", [] {
             test::veritabani_kur();
             kurulum::hazirla();
             sifrele(kurulum::yeni_fernet_anahtari());
         },
         "Güvenlik İhlali", "Yetkisiz erişim denemesi algılandı veya anahtar yanlış."},
        // Başka bir programın veritabanı benimsenmez: tablolarımız eklenmez, kapanışta şifrelenmez.
        {"başka programın SQLite dosyası", [] { yabanci_veritabani("fotograflar"); }, "Program Başlatılamadı",
         "bu programın veritabanı değil"},
        // Bir test kullanıcısının denediği iki dosya: tabloları bizimkilere
        // benziyor, ama bu programda olmayan tablo ve sütunlar var. Hiçbir
        // tablo eklenmez, dosya bayt bayt aynı kalır.
        {"başka programın SQLite dosyası: siniflar(sinif_adi, butce) ve muhasebe", [] {
             kayit_merkezi_yukle();
             test::betik_calistir(DB_NAME(), test::YABANCI_BUTCELI);
         },
         "Program Başlatılamadı", "bu programın veritabanı değil (başka bir programın SQLite dosyası)"},
        {"başka programın SQLite dosyası: siniflar, ogrenciler, salonlar başka sütunlarla", [] {
             kayit_merkezi_yukle();
             test::betik_calistir(DB_NAME(), test::YABANCI_BENZER);
         },
         "Program Başlatılamadı", "bu programın veritabanı değil (başka bir programın SQLite dosyası)"},
        // Başka bir programın yarıda bıraktığı dosyalar: denetim onları
        // SQLite'ın gördüğü hâliyle yargılar ve hiçbirine yazmaz (WAL ana
        // dosyaya aktarılmaz, -shm oluşmaz, günlük geri alınmaz).
        yarida_birakilmis("başka programın WAL dosyası: tablosu yalnız -wal'da (-shm ile)",
                          [] { test::wal_ile_birak(DB_NAME(), MUHASEBE, true); }),
        yarida_birakilmis("başka programın WAL dosyası: tablosu yalnız -wal'da (-shm yok)",
                          [] { test::wal_ile_birak(DB_NAME(), MUHASEBE, false); }),
        yarida_birakilmis("başka programın dosyası, yarıda kalmış işlemiyle (sıcak günlük)", [] {
            test::betik_calistir(DB_NAME(), MUHASEBE);
            test::sicak_gunluk_birak(DB_NAME(), "DROP TABLE muhasebe");
        }),
        // Aynı adlı ama başka sütunlu tablo da bizim değildir.
        {"başka programın SQLite dosyası, şifreli", [] {
             yabanci_veritabani("siniflar");
             sifrele(kurulum::veritabani_anahtari());
         },
         "Program Başlatılamadı", "bu programın veritabanı değil"},
        // Veritabanı yolunda sembolik bağ: bağ olduğu gibi kalır, gösterdiği yere hiçbir şey yazılmaz.
        {.ad = "boşa çıkan sembolik bağ",
         .hazirla = [] {
             kayit_merkezi_yukle();
             fs::create_symlink(fs::path(BELGELER_YOLU()) / "baska_yer.sqlite3", DB_NAME());
         },
         .baslik = "Program Başlatılamadı",
         .metinde = "yerinde bir sembolik bağ",
         .bayat_silinir = false,
         .denetle = [] {
             EXPECT_TRUE(fs::is_symlink(DB_NAME()));
             EXPECT_EQ(fs::read_symlink(DB_NAME()), fs::path(BELGELER_YOLU()) / "baska_yer.sqlite3");
             EXPECT_FALSE(fs::exists(fs::path(BELGELER_YOLU()) / "baska_yer.sqlite3")) << "bağın gösterdiği yer yazıldı";
         }},
        {.ad = "dosyayı gösteren sembolik bağ",
         .hazirla = [] {
             test::veritabani_kur();
             ogrenci_ekle(10);
             sifrele(kurulum::veritabani_anahtari());
             const fs::path asil = fs::path(BELGELER_YOLU()) / "asil.sqlite3";
             fs::rename(DB_NAME(), asil);
             fs::create_symlink(asil, DB_NAME());
         },
         .baslik = "Program Başlatılamadı",
         .metinde = "yerinde bir sembolik bağ",
         .bayat_silinir = false,
         .denetle = [] {
             EXPECT_TRUE(fs::is_symlink(DB_NAME())) << "bağ bir dosyayla değiştirildi";
             EXPECT_EQ(fs::read_symlink(DB_NAME()), fs::path(BELGELER_YOLU()) / "asil.sqlite3");
         }},
        // Şifreli veritabanının kurulum anahtarı yok: yeni anahtar yazılmaz, ayar dosyası kurulmaz.
        {.ad = "kurulum ayarları silinmiş",
         .hazirla = [] {
             test::veritabani_kur();
             ogrenci_ekle(10);
             sifrele(kurulum::veritabani_anahtari());
             fs::remove(kurulum::dosya_yolu());
         },
         .baslik = "Program Başlatılamadı",
         .metinde = "onu açacak kurulum anahtarı bulunamadı",
         .bayat_silinir = false,
         .denetle = [] { EXPECT_FALSE(fs::exists(kurulum::dosya_yolu())) << "kurulum ayarları yeniden yazıldı"; }},
        {.ad = "kurulum ayarlarında anahtar boş",
         .hazirla = [] {
             test::veritabani_kur();
             ogrenci_ekle(10);
             sifrele(kurulum::veritabani_anahtari());
             test::dosya_yaz(kurulum::dosya_yolu(), "[guvenlik]\nveritabani_anahtari=\n");
         },
         .baslik = "Program Başlatılamadı",
         .metinde = "onu açacak kurulum anahtarı bulunamadı",
         .bayat_silinir = false,
         .denetle = [] {
             EXPECT_EQ(test::dosya_oku(kurulum::dosya_yolu()), "[guvenlik]\nveritabani_anahtari=\n")
                 << "kurulum ayarları değişti";
         }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        d.hazirla();
        if (::testing::Test::HasFatalFailure()) return;
        const std::string once = test::dosya_oku(DB_NAME());
        // Çökmüş bir çalışmanın yarım kalmış şifreleme kopyası.
        const fs::path bayat = fs::path(ANA_KLASOR()) / ".tovalin_veritabani.sqlite3.gecici.Xy12Zq";
        {
            const auto izin = fs::status(ANA_KLASOR()).permissions();
            fs::permissions(ANA_KLASOR(), fs::perms::owner_all, fs::perm_options::add);
            test::dosya_yaz(bayat, once.substr(0, once.size() / 2));
            fs::permissions(ANA_KLASOR(), izin);
        }

        std::unique_ptr<vt::Baglanti> baskasi;
        if (d.baskasi_kilitli_tutar) {
            baskasi = std::make_unique<vt::Baglanti>(DB_NAME());
            baskasi->calistir("BEGIN EXCLUSIVE");
        }
        auto kopya = d.ikinci_kopya ? tek_kopya::ProgramKilidi::al(0ms) : nullptr;
        test::ProgramAyari ayar;
        ayar.izinsiz = d.izinsiz;
        if (d.izinsiz || d.dosya_boyu_siniri) {
            const bool izinsiz = d.izinsiz;
            const long sinir = d.dosya_boyu_siniri;
            ayar.alt_surec_ayari = [izinsiz, sinir] {
                if (izinsiz && ::geteuid() == 0) {
                    if (::setgid(test::YETKISIZ_KULLANICI) != 0 || ::setuid(test::YETKISIZ_KULLANICI) != 0) ::_exit(97);
                }
                if (sinir > 0) {
                    std::signal(SIGXFSZ, SIG_IGN);
                    struct rlimit r {};
                    ::getrlimit(RLIMIT_FSIZE, &r);
                    r.rlim_cur = static_cast<rlim_t>(sinir);
                    ::setrlimit(RLIMIT_FSIZE, &r);
                }
            };
        }
        const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
        baskasi.reset();
        kopya.reset();
        ::chmod(ANA_KLASOR().c_str(), 0700);

        EXPECT_FALSE(c.coktu) << c.cikti.toStdString();
        EXPECT_EQ(c.kod, 1) << c.cikti.toStdString();
        EXPECT_EQ(c.cikti.indexOf("terminate called"), -1) << c.cikti.toStdString();
        ASSERT_EQ(c.kutular.size(), 1u) << c.cikti.toStdString();
        // Uygulamanın görünen adı ayarlanmaz: pencere yöneticisi başlıkların
        // sonuna hiçbir şey eklemez, her başlık olduğu gibi görünür.
        EXPECT_EQ(c.kutular[0]["gorunen_ad"].toString(), c.kutular[0]["uygulama_adi"].toString());
        EXPECT_EQ(c.kutular[0]["baslik"].toString().toStdString(), d.baslik);
        EXPECT_EQ(c.kutular[0]["tip"].toString(), QStringLiteral("error"));
        const std::string metin = c.kutular[0]["mesaj"].toString().toStdString();
        EXPECT_NE(metin.find(d.metinde), std::string::npos) << metin;
        if (std::string(d.baslik) != "Güvenlik İhlali") {
            EXPECT_EQ(metin.find("Yetkisiz"), std::string::npos) << metin;
        }

        if (d.yeniden_sifrelenir) {
            const std::string sonra = test::dosya_oku(DB_NAME());
            EXPECT_TRUE(sonra.starts_with("gAAAAA"));
            EXPECT_TRUE(fernet::coz(kurulum::veritabani_anahtari(), sonra) ==
                        fernet::coz(kurulum::veritabani_anahtari(), once))
                << "yeniden şifrelenen içerik aynı olmalı";
        } else {
            EXPECT_TRUE(test::dosya_oku(DB_NAME()) == once) << "veritabanı dosyası değişti";
        }
        EXPECT_FALSE(yedek_var()) << "açılamayan programın yedeği alınmaz";
        for (auto& g : fs::directory_iterator(ev.yol() / "tmp"))
            EXPECT_EQ(g.path().filename().string().find("tovalin_guven_"), std::string::npos) << "güven listesi kaldı";
        EXPECT_EQ(fs::exists(bayat), !d.bayat_silinir);
        EXPECT_TRUE(tek_kopya::ProgramKilidi::al(0ms)) << "tek kopya kilidi bırakılmadı";
        if (d.denetle) d.denetle();
    }
}

namespace {

// İkinci yazar: ayrı bir süreç. Eski dosyayı baştan açar (önbelleğe alır),
// "yaz" işaretini bekler, sonra bir sınıf ekleyip onaylamaya çalışır. Kilide
// takıldığında bunu bildirir; sonucu (SQLite kodu) geri yollar.
class IkinciYazar {
public:
    explicit IkinciYazar(const std::string& yol) {
        if (::pipe(ana_) != 0 || ::pipe(alt_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ana_[1]);
            ::close(alt_[0]);
            ::_exit(calis(yol));
        }
        ::close(ana_[0]);
        ::close(alt_[1]);
    }
    ~IkinciYazar() {
        ::close(ana_[1]);
        ::close(alt_[0]);
        if (pid_ > 0) {
            int durum = 0;
            ::waitpid(pid_, &durum, 0);
        }
    }

    // Alt süreçten bir işaret bekler ('H' hazır, 'B' kilide takıldı, 'R' bitti).
    char isaret(int ms = test::BEKLEME_SINIRI_MS) {
        pollfd p{alt_[0], POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return 0;
        char c = 0;
        if (::read(alt_[0], &c, 1) != 1) return 0;
        if (c == 'R' && ::read(alt_[0], &sonuc_, sizeof sonuc_) != sizeof sonuc_) return 0;
        return c;
    }
    void yaz_de() { gonder('G'); }
    // Kilide takılan alt sürece kapanış adımlarının bittiğini bildirir.
    void adimlar_bitti() { gonder('S'); }
    int sonuc() const { return sonuc_; }

private:
    void gonder(char c) {
        if (::write(ana_[1], &c, 1) != 1) throw std::runtime_error("write");
    }
    // Kilide ilk takılışta ana sürece 'B' yazar ve kapanış adımlarının bittiğini
    // ('S') bekler; sonra bir kez daha dener. Kilit hâlâ tutuluyorsa vazgeçer.
    struct Borular {
        int cikis;
        int giris;
    };
    static int mesgul(void* arg, int n) {
        const auto* b = static_cast<const Borular*>(arg);
        if (n > 0) return 0;
        const char c = 'B';
        if (::write(b->cikis, &c, 1) != 1) return 0;
        pollfd p{b->giris, POLLIN, 0};
        if (::poll(&p, 1, test::BEKLEME_SINIRI_MS) <= 0) return 0;
        char s = 0;
        return ::read(b->giris, &s, 1) == 1 && s == 'S' ? 1 : 0;
    }
    int calis(const std::string& yol) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(yol.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 3;
        sqlite3_exec(db, "SELECT COUNT(*) FROM siniflar", nullptr, nullptr, nullptr);
        const int cikis = alt_[1];
        Borular borular{cikis, ana_[0]};
        sqlite3_busy_handler(db, &IkinciYazar::mesgul, &borular);
        char c = 'H';
        if (::write(cikis, &c, 1) != 1 || ::read(ana_[0], &c, 1) != 1) return 4;
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "INSERT INTO siniflar (sinif_adi) VALUES ('IKINCI-YAZAR')", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        const char r = 'R';
        if (::write(cikis, &r, 1) != 1 || ::write(cikis, &rc, sizeof rc) != sizeof rc) return 5;
        return 0;
    }

    int ana_[2]{-1, -1};
    int alt_[2]{-1, -1};
    pid_t pid_ = -1;
    int sonuc_ = -1;
};

// Şifreli veritabanında ikinci yazarın sınıfı var mı?
bool sifreli_sonucta_var(const fs::path& gecici) {
    test::dosya_yaz(gecici, fernet::coz(kurulum::veritabani_anahtari(), test::dosya_oku(DB_NAME())));
    vt::Baglanti db(gecici.string());
    return db.tek_deger("SELECT COUNT(*) FROM siniflar WHERE sinif_adi = 'IKINCI-YAZAR'")->tam() == 1;
}

}  // namespace

TEST(Kapanis, AdimlarSurerkenBaskaSurecinYazmasiKaybolmaz) {
    // Yazma, yedek ile şifreleme arasında ya da şifreleme sürerken (düz içerik
    // okunmuş, yeni dosya henüz yerine taşınmamışken) gelir.
    for (bool sifreleme_sirasinda : {false, true}) {
        SCOPED_TRACE(sifreleme_sirasinda ? "şifreleme sürerken" : "yedek ile şifreleme arasında");
        test::GeciciEv ev;
        test::veritabani_kur();
        ogrenci_ekle(20);

        IkinciYazar yazar(DB_NAME());
        ASSERT_EQ(yazar.isaret(), 'H');
        char ilk = 0;
        bool tetiklendi = false;
        auto tetik = [&] {
            if (tetiklendi) return;
            tetiklendi = true;
            yazar.yaz_de();
            ilk = yazar.isaret();   // 'B': kilide takıldı; 'R': kilit yoktu, hemen yazdı
        };
        if (sifreleme_sirasinda) guvenlik::yazma_kancasi_ayarla([&](std::size_t) { tetik(); });
        else kapanis::ara_kancasi_ayarla(tetik);

        testing::internal::CaptureStdout();
        const kapanis::Sonuc s = kapanis::adimlari_calistir();
        testing::internal::GetCapturedStdout();
        guvenlik::yazma_kancasi_ayarla(nullptr);
        kapanis::ara_kancasi_ayarla(nullptr);
        ASSERT_TRUE(tetiklendi);
        EXPECT_TRUE(s.yapildi);
        EXPECT_TRUE(s.yedek.first) << s.yedek.second;
        EXPECT_TRUE(s.sifreleme.basarili()) << s.sifreleme.ayrinti;
        EXPECT_FALSE(kapanis::kutu_metni(s));
        EXPECT_EQ(ilk, 'B') << "ikinci yazar kapanış adımları sürerken kilide takılmalı";
        if (ilk == 'B') {
            yazar.adimlar_bitti();
            ASSERT_EQ(yazar.isaret(), 'R');
        }

        const bool var = sifreli_sonucta_var(ev.yol() / "cozulmus.db");
        if (yazar.sonuc() == SQLITE_OK) {
            EXPECT_TRUE(var) << "onaylanan yazma şifreli dosyada yok: kayboldu";
        } else {
            EXPECT_FALSE(var);
        }
        // Kilit bırakılmadan eski dosya kullanılmaz kılındı: yazma "veritabanı değil" hatasıyla reddedilir.
        EXPECT_EQ(yazar.sonuc(), SQLITE_NOTADB) << "kilit bırakılınca yerine yenisi konan eski dosyaya yazma reddedilmeli";
    }
}

TEST(Kapanis, SifrelenemeyenVeritabaniKullaniciyaNedeniyleSoylenir) {
    test::GeciciEv ev;
    test::veritabani_kur();
    ogrenci_ekle(20);
    const std::string duz = test::dosya_oku(DB_NAME());

    // Şifreleme dolu diske takılır (yedek alınır).
    guvenlik::yazma_kancasi_ayarla(
        [](std::size_t) { throw std::system_error(ENOSPC, std::generic_category(), "Geçici dosyaya yazılamadı"); });
    testing::internal::CaptureStdout();
    kapanis::Sonuc s = kapanis::adimlari_calistir();
    // Yedek de dolu diske takılır.
    yedekleme::ariza_kancasi_ayarla([](const char*, std::size_t) { return ENOSPC; });
    kapanis::Sonuc s2 = kapanis::adimlari_calistir();
    testing::internal::GetCapturedStdout();
    guvenlik::yazma_kancasi_ayarla(nullptr);
    yedekleme::ariza_kancasi_ayarla(nullptr);

    EXPECT_TRUE(test::dosya_oku(DB_NAME()) == duz) << "veritabanı düz ve aynı kalmalı";
    EXPECT_EQ(s.sifreleme.tur, ariza::Tur::DiskDolu);
    auto kutu = kapanis::kutu_metni(s);
    ASSERT_TRUE(kutu);
    EXPECT_EQ(kutu->baslik, "Veritabanı Kilitlenemedi");
    EXPECT_NE(kutu->metin.find("kilitlenemedi (şifrelenemedi): diskte yeterli boş yer yok"), std::string::npos)
        << kutu->metin;
    EXPECT_NE(kutu->metin.find("Verileriniz kaybolmadı"), std::string::npos);
    EXPECT_EQ(kutu->metin.find("yedeği de alınamadı"), std::string::npos);
    auto kutu2 = kapanis::kutu_metni(s2);
    ASSERT_TRUE(kutu2);
    EXPECT_NE(kutu2->metin.find("Çıkış yedeği de alınamadı: Dosya yazılamadı: diskte yeterli boş yer yok"),
              std::string::npos)
        << kutu2->metin;

    // Kurulum ayarlarındaki anahtar bozuk: neden anahtardır (disk değil) ve
    // "bir kez açıp kapatın" denmez; anahtarın yeri söylenir.
    {
        const std::string anahtar = kurulum::veritabani_anahtari();
        kurulum::yaz(kurulum::VERITABANI_ANAHTARI, "kisa-anahtar");
        testing::internal::CaptureStdout();
        const kapanis::Sonuc s4 = kapanis::adimlari_calistir();
        testing::internal::GetCapturedStdout();
        kurulum::yaz(kurulum::VERITABANI_ANAHTARI, anahtar);
        EXPECT_EQ(s4.sifreleme.tur, ariza::Tur::AnahtarGecersiz);
        auto kutu4 = kapanis::kutu_metni(s4);
        ASSERT_TRUE(kutu4);
        EXPECT_NE(kutu4->metin.find("kilitlenemedi (şifrelenemedi): kurulum ayarlarındaki veritabanı anahtarı geçersiz"),
                  std::string::npos)
            << kutu4->metin;
        EXPECT_NE(kutu4->metin.find("\"veritabani_anahtari\""), std::string::npos) << kutu4->metin;
        EXPECT_NE(kutu4->metin.find(kurulum::dosya_yolu()), std::string::npos) << kutu4->metin;
        for (const char* yanlis : {"disk okuma/yazma", "Programı bir kez açıp kapattığınızda"})
            EXPECT_EQ(kutu4->metin.find(yanlis), std::string::npos) << kutu4->metin;
        EXPECT_TRUE(test::dosya_oku(DB_NAME()) == duz);
    }

    // Başka bir program veritabanını kilitli tutuyor: ne yedek ne şifreleme.
    {
        vt::Baglanti baskasi(DB_NAME());
        baskasi.calistir("BEGIN EXCLUSIVE");
        testing::internal::CaptureStdout();
        const kapanis::Sonuc s3 = kapanis::adimlari_calistir();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(s3.kilit_arizasi, ariza::Tur::Kullanimda);
        auto kutu3 = kapanis::kutu_metni(s3);
        ASSERT_TRUE(kutu3);
        EXPECT_NE(kutu3->metin.find("başka bir program tarafından kullanılıyor"), std::string::npos) << kutu3->metin;
    }
    EXPECT_TRUE(test::dosya_oku(DB_NAME()) == duz);
}

namespace {

// Yedek klasöründeki dosyaların toplam boyu (gizli geçici dosyalar dahil).
std::uint64_t yedek_klasoru_boyu() {
    std::uint64_t toplam = 0;
    std::error_code ec;
    for (auto& g : fs::directory_iterator(YEDEK_KLASORU(), ec))
        if (g.is_regular_file()) toplam += g.file_size();
    return toplam;
}

// 20 öğrencili okul ve 3 MB'lık bir ayar değeri (okulun verisi sayılmaz):
// yedeğin kopyası birkaç 1 MiB'lik parça sürer. Düz içeriği döner.
std::string kopyasi_parca_parca_suren_okul_kur() {
    test::veritabani_kur();
    ogrenci_ekle(20);
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO dagitim_ayarlari VALUES ('ek_veri', randomblob(3000000))");
    }
    return test::dosya_oku(DB_NAME());
}

}  // namespace

TEST(Kapanis, DoluDiskteYedekSifrelemeninYeriniAlmaz) {
    // Sanal bir disk: boş yer kancası, yedeğin ve şifrelemenin yazma
    // kancaları aynı boş yeri paylaşır. Kapanışta yedek (düz kopya) ile
    // şifreli veritabanı (geçici dosyası asıl dosyanın yanında yazılır)
    // birlikte sığmıyorsa önce veritabanı şifrelenmeli.
    test::GeciciEv ev;
    const std::string duz = kopyasi_parca_parca_suren_okul_kur();
    const std::uint64_t n = duz.size();
    const std::uint64_t t = fernet::belirtec_uzunlugu(n);
    constexpr std::uint64_t MB = 1u << 20;

    struct Durum {
        const char* ad;
        std::uint64_t bos;            // kapanış başlarken boş yer
        bool kopyada_dolar;           // boş yer bildirilene yetmez: kopya sürerken disk dolar
        bool yedek_alinir;
        bool sifrelenir;
        const char* kutu_basligi;     // nullptr: kutu yok
        std::vector<std::string> metinde;
    };
    const Durum durumlar[] = {
        {"ikisine de yer var", n + t + 3 * MB, false, true, true, nullptr, {}},
        {"boş yer şifreli veritabanına yetiyor, ikisine birden yetmiyor", n + t - MB, false, false, true,
         "Yedek Alınamadı",
         {"Veritabanı kapanışta şifrelendi", "önce veritabanı şifrelendi, yedek atlandı", "Diskte yer açın",
          "Önceki yedekleriniz silinmedi", "Yedekler klasörü: " + YEDEK_KLASORU()}},
        {"şifreli veritabanına ancak yetiyor", t + 2 * MB, false, false, true, "Yedek Alınamadı",
         {"önce veritabanı şifrelendi, yedek atlandı", YEDEK_KLASORU()}},
        {"boş yer yedeğe yetiyor, şifreli veritabanına yetmiyor", n + (t - n) / 2, false, false, false,
         "Veritabanı Kilitlenemedi",
         {"diskte yeterli boş yer yok", "Çıkış yedeği de alınamadı", YEDEK_KLASORU()}},
        {"kopya sürerken disk doluyor", n + t + 3 * MB, true, false, true, "Yedek Alınamadı",
         {"Dosya yazılamadı: diskte yeterli boş yer yok", "Yarım kalan kopya silindi", "Diskte yer açın",
          "Yedekler klasörü: " + YEDEK_KLASORU()}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::dosya_yaz(DB_NAME(), duz);
        fs::remove_all(YEDEK_KLASORU());
        std::uint64_t yedege_giden = 0;
        yedekleme::bos_yer_kancasi_ayarla([&](const std::string&) { return d.bos; });
        yedekleme::ariza_kancasi_ayarla([&](const char* adim, std::size_t yazilan) {
            const std::uint64_t sinir = d.kopyada_dolar ? MB : d.bos;
            return std::string(adim) == "yaz" && yazilan + MB > sinir ? ENOSPC : 0;
        });
        kapanis::ara_kancasi_ayarla([&] { yedege_giden = yedek_klasoru_boyu(); });
        guvenlik::yazma_kancasi_ayarla([&](std::size_t yazilan) {
            if (yedege_giden + yazilan > d.bos)
                throw std::system_error(ENOSPC, std::generic_category(), "Geçici dosyaya yazılamadı");
        });
        testing::internal::CaptureStdout();
        const kapanis::Sonuc s = kapanis::adimlari_calistir();
        testing::internal::GetCapturedStdout();
        yedekleme::bos_yer_kancasi_ayarla(nullptr);
        yedekleme::ariza_kancasi_ayarla(nullptr);
        kapanis::ara_kancasi_ayarla(nullptr);
        guvenlik::yazma_kancasi_ayarla(nullptr);

        std::vector<std::string> yedekler;
        for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) yedekler.push_back(g.path().filename().string());
        EXPECT_EQ(yedekler.size(), d.yedek_alinir ? 1u : 0u) << "yarım kopya ya da fazladan dosya kaldı";
        EXPECT_EQ(s.yedek.first, d.yedek_alinir) << s.yedek.second;
        const std::string sonra = test::dosya_oku(DB_NAME());
        if (d.sifrelenir) {
            ASSERT_TRUE(sonra.starts_with("gAAAAA")) << "veritabanı şifrelenmedi: " << s.sifreleme.ayrinti;
            EXPECT_TRUE(fernet::coz(kurulum::veritabani_anahtari(), sonra) == duz);
        } else {
            EXPECT_TRUE(sonra == duz) << "veritabanı düz ve aynı kalmalı";
        }
        const auto kutu = kapanis::kutu_metni(s);
        if (!d.kutu_basligi) {
            EXPECT_FALSE(kutu) << kutu->metin;
            continue;
        }
        ASSERT_TRUE(kutu);
        EXPECT_EQ(kutu->baslik, d.kutu_basligi);
        for (const auto& m : d.metinde) EXPECT_NE(kutu->metin.find(m), std::string::npos) << m << "\n" << kutu->metin;
    }
}

TEST(Kapanis, YedekKlasorunaYazilamazsaKutuKlasoruSoyler) {
    test::GeciciEv ev;
    test::veritabani_kur();
    ogrenci_ekle(20);
    const std::string duz = test::dosya_oku(DB_NAME());
    // Yedekler klasörüne yazma izni yok (root da olsa aynı hata: kanca).
    yedekleme::ariza_kancasi_ayarla([](const char*, std::size_t) { return EACCES; });
    testing::internal::CaptureStdout();
    const kapanis::Sonuc s = kapanis::adimlari_calistir();
    const std::string cikti = testing::internal::GetCapturedStdout();
    yedekleme::ariza_kancasi_ayarla(nullptr);

    EXPECT_NE(cikti.find("Otomatik yedekleme sırasında bir hata oluştu: "), std::string::npos) << cikti;
    EXPECT_FALSE(s.yedek.first);
    EXPECT_EQ(s.yedek_arizasi, ariza::Tur::IzinYok);
    ASSERT_TRUE(test::dosya_oku(DB_NAME()).starts_with("gAAAAA")) << "yedek alınamasa da şifrelenmeli";
    const auto kutu = kapanis::kutu_metni(s);
    ASSERT_TRUE(kutu) << "kullanıcıya söylenmedi";
    EXPECT_EQ(kutu->baslik, "Yedek Alınamadı");
    for (const std::string& m : {std::string("Veritabanı kapanışta şifrelendi"), std::string("erişim izni yok"),
                                 std::string("Yedekler klasörüne yazma izni verin"), "Yedekler klasörü: " + YEDEK_KLASORU()})
        EXPECT_NE(kutu->metin.find(m), std::string::npos) << m << "\n" << kutu->metin;
}

namespace {

// Kapanış bitti mi: tek kopya kilidi bırakıldı, veritabanı bu kurulumun
// anahtarıyla şifreli ve tek yedek (düz) onun çözülmüş hali.
// Ev klasöründe 30 öğrencili okulun şifreli veritabanı; düz içeriğini döner.
std::string sifreli_okul_kur() {
    test::veritabani_kur();
    ogrenci_ekle(30);
    const std::string duz = test::dosya_oku(DB_NAME());
    sifrele(kurulum::veritabani_anahtari());
    return duz;
}

// WAL kipindeki düz dosyanın geri dönüş günlüğü kipine döndürülmüş hâli
// (açılış, dosyayı başka kimse açık tutmuyorsa onu böyle bırakır).
std::string geri_donus_kipinde(const std::string& duz, const fs::path& gecici) {
    test::dosya_yaz(gecici, duz);
    {
        vt::Baglanti db(gecici.string());
        EXPECT_EQ(db.tek_deger("PRAGMA journal_mode=DELETE")->metin(), "delete");
    }
    const std::string sonuc = test::dosya_oku(gecici);
    EXPECT_EQ(sonuc.substr(18, 2), std::string("\1\1", 2)) << "başlık geri dönüş kipini söylemiyor";
    return sonuc;
}

// Program açılınca "Öğrenci Yükle" ile bir PDF içe aktarılmaya başlanır;
// okuyucusu, PDF kütüphanesi dosyada sonsuz bir döngüye girmiş gibi, kendi
// kendine hiç bitmez (test süreci sürdükçe): kapanış onu beklerse program
// bitmez. Okuyucu süreç numarasını ev klasörüne yazar (takilan_okuyucu_suruyor()).
void takilan_ice_aktarma(const fs::path& ev, test::ProgramAyari& ayar) {
    const fs::path okuyucu = ev / "takilan_okuyucu.sh";
    test::dosya_yaz(okuyucu, "#!/bin/sh\necho $$ > '" + (ev / "okuyucu.pid").string() + "'\nwhile [ -d /proc/" +
                                 std::to_string(::getpid()) + " ]; do sleep 1; done\n");
    fs::permissions(okuyucu, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const fs::path liste = ev / "liste.pdf";
    test::dosya_yaz(liste, "%PDF-1.4\n");
    ayar.ortam.emplace_back("TOVALIN_TEST_ICE_AKTAR", QString::fromStdString(liste.string()));
    ayar.ortam.emplace_back("TOVALIN_TEST_OKUYUCU", QString::fromStdString(okuyucu.string()));
}

// Takılan okuyucu program bitince de çalışıyorsa (kapanış onu durdurmadıysa)
// true; test onu kendisi durdurur.
bool takilan_okuyucu_suruyor(const fs::path& ev) {
    const pid_t pid = static_cast<pid_t>(std::atoi(test::dosya_oku(ev / "okuyucu.pid").c_str()));
    if (pid <= 0) return false;
    // Süreç yok ya da ölmüş (toplanmamış artığı kalmış olabilir: programın yerine
    // onu toplayacak süreç her ortamda toplamaz).
    const auto bitti = [&] {
        const std::string durum = test::dosya_oku("/proc/" + std::to_string(pid) + "/stat");
        const auto kapanis = durum.rfind(')');
        return kapanis == std::string::npos || kapanis + 2 >= durum.size() || durum[kapanis + 2] == 'Z' ||
               durum[kapanis + 2] == 'X';
    };
    if (test::bekle_ki(bitti)) return false;
    ::kill(pid, SIGKILL);
    return true;
}

void kapanis_tamamlandi(const std::string& beklenen_duz) {
    EXPECT_TRUE(tek_kopya::ProgramKilidi::al(0ms)) << "tek kopya kilidi bırakılmadı";
    const std::string sonra = test::dosya_oku(DB_NAME());
    ASSERT_TRUE(sonra.starts_with("gAAAAA")) << "veritabanı şifrelenmedi";
    const std::string duz = fernet::coz(kurulum::veritabani_anahtari(), sonra);
    EXPECT_TRUE(duz == beklenen_duz) << "şifreli içerik açılıştaki veritabanı değil";
    std::vector<fs::path> yedekler;
    for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) yedekler.push_back(g.path());
    ASSERT_EQ(yedekler.size(), 1u) << "çıkış yedeği alınmadı";
    EXPECT_TRUE(yedekler[0].filename().string().starts_with("yedek_")) << yedekler[0];
    EXPECT_TRUE(test::dosya_oku(yedekler[0]) == duz) << "yedek veritabanının düz hali değil";
}

}  // namespace

TEST(ProgramKapanisi, AcikPencerelerVeSinyallerKapanisAdimlariniAtlatmaz) {
    // Ana pencere kapanınca (ya da oturum kapanırken gelen sinyalle) program,
    // hangi pencereler açık olursa olsun, kapanış adımlarını bir kez yapıp
    // biter: yedek, şifreleme, kilidin bırakılması.
    struct Durum {
        const char* ad;
        bool pencereler;   // bildirim, uyarı, modal ilerleme, gizlilik penceresi, cevapsız kutu
        bool kapat;        // "Programı Kapat"
        int sinyal;        // 0: yok
    };
    const Durum durumlar[] = {
        {"Programı Kapat, pencereler açıkken", true, true, 0},
        {"SIGTERM", false, false, SIGTERM},
        {"SIGTERM, pencereler açıkken", true, false, SIGTERM},
        {"SIGHUP", false, false, SIGHUP},
        {"SIGINT, pencereler açıkken", true, false, SIGINT},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        const std::string duz = sifreli_okul_kur();

        test::ProgramAyari ayar;
        if (d.pencereler) ayar.ortam.emplace_back("TOVALIN_TEST_PENCERELER", "1");
        if (d.kapat) ayar.ortam.emplace_back("TOVALIN_TEST_KAPAT", "1");
        bool hazir = false;
        ayar.calisirken = [&](pid_t pid, const fs::path& adimlar) {
            hazir = test::adimi_bekle(adimlar, d.pencereler ? "PencerelerAcik" : "DonguCalisiyor");
            if (hazir && d.sinyal) ::kill(pid, d.sinyal);
        };
        const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
        EXPECT_TRUE(hazir) << c.cikti.toStdString();
        EXPECT_FALSE(c.zaman_asimi) << "program kapanmadı\n" << c.cikti.toStdString();
        EXPECT_FALSE(c.coktu) << c.cikti.toStdString();
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
        EXPECT_EQ(std::count(c.adimlar.begin(), c.adimlar.end(), "KapanisBitti"), 1) << c.cikti.toStdString();
        kapanis_tamamlandi(duz);
    }
}

// İçe aktarma sürerken (dosyayı okuyan okuyucu takılmış) gelen kapanış
// isteği ya da sinyali okuyucuyu beklemez: okuyucu durdurulur, içe aktarma
// bir şey yazmadan biter, kapanış adımları yapılır. Okuyucu kendiliğinden hiç
// bitmediği için programın bitmesi beklemediğini gösterir (süreye bakılmaz).
TEST(ProgramKapanisi, IceAktarmaSurerkenKapanisOkuyucuyuDurdururHicbirSeyYazilmaz) {
    struct Durum {
        const char* ad;
        bool kapat;
        int sinyal;
    } const durumlar[] = {
        {"SIGTERM", false, SIGTERM},
        {"SIGHUP", false, SIGHUP},
        {"Programı Kapat", true, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        const std::string duz = sifreli_okul_kur();

        test::ProgramAyari ayar;
        takilan_ice_aktarma(ev.yol(), ayar);
        if (d.kapat) ayar.ortam.emplace_back("TOVALIN_TEST_KAPAT", "1");
        bool suruyordu = false;
        ayar.calisirken = [&](pid_t pid, const fs::path& adimlar) {
            suruyordu = test::adimi_bekle(adimlar, "IceAktarmaSuruyor");
            if (suruyordu && d.sinyal) ::kill(pid, d.sinyal);
        };
        const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
        EXPECT_TRUE(suruyordu) << c.cikti.toStdString();
        EXPECT_FALSE(c.zaman_asimi) << "program kapanmadı (takılan okuyucuyu bekledi)\n" << c.cikti.toStdString();
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        EXPECT_FALSE(takilan_okuyucu_suruyor(ev.yol())) << "okuyucu durdurulmadı\n" << c.cikti.toStdString();
        EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
        // Okulun 30 öğrencisi yerinde: veritabanı açılıştakiyle aynı, şifreli, bir yedek.
        kapanis_tamamlandi(duz);
    }
}

namespace {

// Adım kaydındaki "<ad> <kimlik>" satırı ("AnaPencere", "Kutu"): pencerenin X
// pencere numarası (yoksa 0).
std::uint32_t pencere_kimligi(const fs::path& adim_kaydi, const std::string& ad) {
    const std::string onek = ad + " ";
    std::uint32_t kimlik = 0;
    for (const QByteArray& satir : QByteArray::fromStdString(test::dosya_oku(adim_kaydi)).split('\n'))
        if (satir.startsWith(onek.c_str())) kimlik = satir.mid(static_cast<qsizetype>(onek.size())).toUInt();
    return kimlik;
}

}  // namespace

// Pencere yöneticisinin ana pencereye kapatma isteği (X11'de WM_DELETE_WINDOW:
// kullanıcı ana pencerenin kapatma kutusuna bastı), modal bir pencere açıkken
// de sayılır: içe aktarmanın ilerleme penceresi ya da cevapsız bir mesaj kutusu
// ana pencereyi engellerken program yine kapanış adımlarıyla biter (istek
// kaybolsaydı program hiç bitmezdi); içe aktarma bir şey yazmaz. Modal
// kutunun kendi kapatma isteği yalnız kutuyu kapatır. Davranış yalnız X11'dedir: program kendi Xvfb ekranında
// çalışır, istek ona pencere yöneticisi olmadan doğrudan gönderilir. Xvfb
// kurulu değilse test atlanır.
TEST(ProgramKapanisi, PencereYoneticisininKapatmaIstegiModalPencereAcikkenDeSayilir) {
    const QString xvfb = test::xvfb_programi();
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb kurulu değil (xvfb paketi): X11 kapatma isteği denenemedi";
    struct Durum {
        const char* ad;
        bool ice_aktar;     // takılan okuyucuyla içe aktarma: modal ilerleme penceresi
        bool pencereler;    // bildirim, uyarı, modal ilerleme, gizlilik penceresi, cevapsız kutu
        const char* adim;   // istek bu adım yazılınca gönderilir
        bool once_kutu;     // önce kutunun kendi kapatma isteği: yalnız kutu kapanır, program sürer
    } const durumlar[] = {
        {"modal pencere yok", false, false, "DonguCalisiyor", false},
        {"içe aktarma sürüyor (modal ilerleme penceresi)", true, false, "IceAktarmaSuruyor", false},
        {"cevapsız mesaj kutusu açık", false, true, "PencerelerAcik", false},
        {"önce kutu kapatılır, ilerleme penceresi açık kalır", false, true, "PencerelerAcik", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::XvfbEkrani ekran(xvfb);
        ASSERT_FALSE(ekran.ekran().empty()) << "Xvfb başlatılamadı";
        test::GeciciEv ev;
        const std::string duz = sifreli_okul_kur();

        test::ProgramAyari ayar;
        ayar.ortam.emplace_back("QT_QPA_PLATFORM", "xcb");
        ayar.ortam.emplace_back("DISPLAY", QString::fromStdString(ekran.ekran()));
        if (d.ice_aktar) takilan_ice_aktarma(ev.yol(), ayar);
        if (d.pencereler) ayar.ortam.emplace_back("TOVALIN_TEST_PENCERELER", "1");
        bool gonderildi = false;
        std::string gonderim_hatasi;
        ayar.calisirken = [&](pid_t, const fs::path& adimlar) {
            if (!test::adimi_bekle(adimlar, d.adim)) {
                gonderim_hatasi = std::string("\"") + d.adim + "\" adımı gelmedi";
                return;
            }
            xcb_connection_t* c = xcb_connect(ekran.ekran().c_str(), nullptr);
            auto kapat = [&](const char* pencere) {
                const std::uint32_t kimlik = pencere_kimligi(adimlar, pencere);
                if (kimlik == 0) {
                    gonderim_hatasi = std::string(pencere) + " penceresinin kimliği yazılmadı";
                    return false;
                }
                test::kapatma_istegi_gonder(c, kimlik);
                // Gidiş-dönüş: istek sunucuya ulaştı ve işlendi.
                std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
                return true;
            };
            if (xcb_connection_has_error(c) != 0) {
                gonderim_hatasi = "X ekranına bağlanılamadı: " + ekran.ekran();
            } else if (d.once_kutu && !(kapat("Kutu") && test::adimi_bekle(adimlar, "KutuKapandi"))) {
                if (gonderim_hatasi.empty()) gonderim_hatasi = "kutunun kapatma isteği kutuyu kapatmadı ya da programı bitirdi";
            } else if (kapat("AnaPencere")) {
                gonderildi = true;
            }
            xcb_disconnect(c);
        };
        const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
        ASSERT_TRUE(gonderildi) << gonderim_hatasi << "\n" << c.cikti.toStdString();
        EXPECT_FALSE(c.zaman_asimi) << "kapatma isteği kayboldu: program kapanmadı\n" << c.cikti.toStdString();
        EXPECT_FALSE(c.coktu) << c.cikti.toStdString();
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        if (d.ice_aktar)
            EXPECT_FALSE(takilan_okuyucu_suruyor(ev.yol())) << "okuyucu durdurulmadı\n" << c.cikti.toStdString();
        EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
        EXPECT_EQ(std::count(c.adimlar.begin(), c.adimlar.end(), "KapanisBitti"), 1) << c.cikti.toStdString();
        // Okulun 30 öğrencisi yerinde: veritabanı açılıştakiyle aynı, şifreli, bir yedek.
        kapanis_tamamlandi(duz);
    }
}

// Açılıştaki güncelleme denetimi, bağlantıyı kabul edip hiç cevap vermeyen
// bir sunucuyu beklerken gelen kapanış isteği onu beklemez: istek kesilir,
// kapanış adımları hemen yapılır. Denetimin zaman aşımı burada bir gündür:
// kapanış denetimi bekleseydi program bitmezdi (süreye bakılmaz).
TEST(ProgramKapanisi, GuncellemeDenetimiCevapsizSunucudaKapanisiBekletmez) {
    test::CevapsizSunucu cevapsiz;
    ASSERT_TRUE(cevapsiz.hazir());
    test::GeciciEv ev;
    test::veritabani_kur();
    ogrenci_ekle(30);
    const std::string duz = test::dosya_oku(DB_NAME());
    sifrele(kurulum::veritabani_anahtari());
    kurulum::yaz(kurulum::GUNCELLEME_ADRESI, cevapsiz.adres("/surum"));

    test::ProgramAyari ayar;
    ayar.ortam.emplace_back("TOVALIN_TEST_GUNCELLEME_ZAMAN_ASIMI_MS", QString::number(24 * 3600 * 1000));
    bool baglandi = false;
    ayar.calisirken = [&](pid_t pid, const fs::path&) {
        // Denetim (açılıştan 3 s sonra, işçi iş parçacığında) sunucuya bağlandı ve cevap bekliyor.
        baglandi = cevapsiz.baglanti_bekle(test::BEKLEME_SINIRI_MS);
        ::kill(pid, SIGTERM);
    };
    const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
    EXPECT_TRUE(baglandi) << "güncelleme denetimi sunucuya bağlanmadı\n" << c.cikti.toStdString();
    EXPECT_FALSE(c.zaman_asimi) << "program kapanmadı: kapanış güncelleme denetimini bekledi\n"
                                << c.cikti.toStdString();
    EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
    EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
    kapanis_tamamlandi(duz);
}

namespace {

int sahte_saat = 0;
std::string eski_saat() {
    char t[32];
    std::snprintf(t, sizeof t, "20200105_0800%02d", sahte_saat);
    return t;
}

std::vector<std::string> yedek_adlari() {
    std::vector<std::string> v;
    for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) v.push_back(g.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// Okulun bir sınıfı ('9-A') ve onu taşıyan tek yedek: yedek_20200105_080000.db.
void tek_dolu_yedekli_okul_kur() {
    test::veritabani_kur();
    (void)kurulum::veritabani_anahtari();
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
    }
    yedekleme::saat_kaynagi_ayarla(&eski_saat);
    sahte_saat = 0;
    otomatik_yedek_al();
    yedekleme::saat_kaynagi_ayarla(nullptr);
}

// Program açılır ve hemen kapanır (soru sorulmazsa).
test::Calisma acip_kapat(const fs::path& ev) {
    test::ProgramAyari ayar;
    ayar.ortam.emplace_back("TOVALIN_TEST_KAPAT", "1");
    return test::programi_alt_surecte_ac(ev, ayar);
}

long long sifreli_veritabanindaki_sinif_sayisi(const fs::path& gecici) {
    test::dosya_yaz(gecici, fernet::coz(kurulum::veritabani_anahtari(), test::dosya_oku(DB_NAME())));
    vt::Baglanti db(gecici.string());
    return db.tam_sayi("SELECT COUNT(*) FROM siniflar");
}

}  // namespace

TEST(ProgramAcilisi, BosaltilanVeritabaniIyiYedekleriSilmezEnYeniDoluYedekOnerilir) {
    // Okulun beş iyi yedeği var; veritabanı dosyası boşaltılıyor (0 bayt) ya
    // da siliniyor. Her açılış bunu söyler ve en yeni dolu yedeği önerir;
    // reddedilince boş okulla açılır, kapanışın verisiz yedekleri iyi
    // yedekleri döndürmeden çıkarmaz. Kabul edilince o yedek geri yüklenir.
    test::GeciciEv ev;
    test::veritabani_kur();
    (void)kurulum::veritabani_anahtari();
    yedekleme::saat_kaynagi_ayarla(&eski_saat);
    for (sahte_saat = 0; sahte_saat < 5; ++sahte_saat) {
        {
            vt::Baglanti db;
            db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"9-" + std::to_string(sahte_saat)});
        }
        otomatik_yedek_al();
    }
    yedekleme::saat_kaynagi_ayarla(nullptr);
    const std::vector<std::string> iyiler = yedek_adlari();
    ASSERT_EQ(iyiler.size(), 5u);

    auto calistir = [&](bool evet) {
        test::ProgramAyari ayar;
        ayar.ortam.emplace_back("TOVALIN_TEST_KAPAT", "1");
        if (!evet) ayar.ortam.emplace_back("TOVALIN_TEST_SORU_CEVABI", "hayir");
        return test::programi_alt_surecte_ac(ev.yol(), ayar);
    };
    for (int tur = 0; tur < 5; ++tur) {
        const bool silindi = tur % 2 == 1;
        SCOPED_TRACE(std::to_string(tur + 1) + (silindi ? ". açılış, silinmiş veritabanı" : ". açılış, boşaltılmış veritabanı"));
        if (silindi) fs::remove(DB_NAME());
        else test::dosya_yaz(DB_NAME(), "");
        const test::Calisma c = calistir(false);
        EXPECT_FALSE(c.zaman_asimi) << c.cikti.toStdString();
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        ASSERT_EQ(c.kutular.size(), 1u) << "kullanıcıya söylenmedi\n" << c.cikti.toStdString();
        EXPECT_EQ(c.kutular[0]["baslik"].toString(), silindi ? "Veritabanı Bulunamadı" : "Veritabanı Boş");
        EXPECT_EQ(c.kutular[0]["tip"].toString(), "askyesno");
        EXPECT_TRUE(c.kutular[0]["mesaj"].toString().contains("yedek_20200105_080004.db (05.01.2020 08:00:04)"))
            << c.kutular[0]["mesaj"].toString().toStdString();
        for (const auto& y : iyiler) EXPECT_TRUE(fs::exists(fs::path(YEDEK_KLASORU()) / y)) << y << " silindi";
        EXPECT_EQ(sifreli_veritabanindaki_sinif_sayisi(ev.yol() / "cozulmus.db"), 0) << "boş okulla açılmalıydı";
    }

    test::dosya_yaz(DB_NAME(), "");
    const test::Calisma c = calistir(true);
    EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
    ASSERT_EQ(c.kutular.size(), 1u) << c.cikti.toStdString();
    EXPECT_EQ(sifreli_veritabanindaki_sinif_sayisi(ev.yol() / "cozulmus.db"), 5) << "en yeni dolu yedek geri yüklenmedi";
    // Veri taşıyan yeni çıkış yedeği en eski iyi yedeği döndürebilir; dördü kalır.
    for (size_t i = 1; i < iyiler.size(); ++i)
        EXPECT_TRUE(fs::exists(fs::path(YEDEK_KLASORU()) / iyiler[i])) << iyiler[i] << " silindi";
}

TEST(ProgramAcilisi, YedekOnerisiAcikkenGelenSinyalHayirSayilmazOkulKurulmaz) {
    // Veritabanı silinmiş ya da boşaltılmış, okulun dolu bir yedeği var:
    // açılış onu önerir. Soru cevaplanmadan oturum kapanır (SIGTERM): sinyal
    // kullanıcının "Hayır"ı değildir. Program boş bir okul kurmadan,
    // şifrelemeden ve yedek almadan biter; sonraki açılış yedeği yeniden
    // önerir ve kabul edilince okul geri gelir.
    for (bool silindi : {true, false}) {
        SCOPED_TRACE(silindi ? "silinmiş veritabanı" : "boşaltılmış veritabanı");
        test::GeciciEv ev;
        tek_dolu_yedekli_okul_kur();
        if (silindi) fs::remove(DB_NAME());
        else test::dosya_yaz(DB_NAME(), "");
        const std::vector<std::string> yedekler = yedek_adlari();
        const std::string baslik = silindi ? "Veritabanı Bulunamadı" : "Veritabanı Boş";

        test::ProgramAyari ayar;
        ayar.ortam.emplace_back("TOVALIN_TEST_CEVAPSIZ_KUTU", QString::fromStdString(baslik));
        bool soru_acikti = false;
        ayar.calisirken = [&](pid_t pid, const fs::path& adimlar) {
            soru_acikti = test::adimi_bekle(adimlar, "CevapsizKutu");
            ::kill(pid, SIGTERM);
        };
        const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
        ASSERT_TRUE(soru_acikti) << c.cikti.toStdString();
        EXPECT_FALSE(c.zaman_asimi) << c.cikti.toStdString();
        EXPECT_FALSE(c.coktu) << c.cikti.toStdString();
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        ASSERT_EQ(c.kutular.size(), 1u) << c.cikti.toStdString();
        EXPECT_EQ(c.kutular[0]["baslik"].toString().toStdString(), baslik);
        EXPECT_TRUE(std::find(c.adimlar.begin(), c.adimlar.end(), "PencereKuruldu") == c.adimlar.end())
            << "ana pencere (ve okul) kuruldu\n" << c.cikti.toStdString();
        if (silindi) EXPECT_FALSE(fs::exists(DB_NAME())) << "boş okul kuruldu";
        else EXPECT_EQ(fs::file_size(DB_NAME()), 0u) << "boş okul kuruldu";
        EXPECT_EQ(yedek_adlari(), yedekler) << "yedek alındı ya da silindi";
        EXPECT_TRUE(tek_kopya::ProgramKilidi::al(0ms)) << "tek kopya kilidi bırakılmadı";

        // Sonraki açılış yedeği yeniden önerir; kabul edilince okul geri gelir.
        const test::Calisma c2 = acip_kapat(ev.yol());
        EXPECT_EQ(c2.kod, 0) << c2.cikti.toStdString();
        ASSERT_EQ(c2.kutular.size(), 1u) << "yedek yeniden önerilmedi\n" << c2.cikti.toStdString();
        EXPECT_EQ(c2.kutular[0]["baslik"].toString().toStdString(), baslik);
        EXPECT_EQ(sifreli_veritabanindaki_sinif_sayisi(ev.yol() / "cozulmus.db"), 1);
    }
}

TEST(ProgramAcilisi, BosVeritabaniIcinBaskaProgramindosyasiOnerilmez) {
    // Veritabanı boşaltıldı; Yedekler'de dolu bir yedek ve ondan yeni görünen,
    // başka bir programın SQLite dosyası var. Öneri dolu yedeğimizdir; kabul
    // edilince okul geri gelir ve sonraki açılışlar sorunsuzdur.
    test::GeciciEv ev;
    tek_dolu_yedekli_okul_kur();
    const fs::path yabanci = fs::path(YEDEK_KLASORU()) / "yedek_20200105_080009.db";
    test::betik_calistir(yabanci.string(), test::YABANCI_BENZER);
    const std::string yabanci_once = test::dosya_oku(yabanci);

    for (bool evet : {false, true}) {
        SCOPED_TRACE(evet ? "öneri kabul edildi" : "öneri reddedildi");
        test::ProgramAyari ayar;
        ayar.ortam.emplace_back("TOVALIN_TEST_KAPAT", "1");
        if (!evet) ayar.ortam.emplace_back("TOVALIN_TEST_SORU_CEVABI", "hayir");
        test::dosya_yaz(DB_NAME(), "");
        const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        ASSERT_EQ(c.kutular.size(), 1u) << c.cikti.toStdString();
        EXPECT_EQ(c.kutular[0]["baslik"].toString(), "Veritabanı Boş");
        const QString mesaj = c.kutular[0]["mesaj"].toString();
        EXPECT_TRUE(mesaj.contains("yedek_20200105_080000.db (05.01.2020 08:00:00)")) << mesaj.toStdString();
        EXPECT_FALSE(mesaj.contains("080009")) << mesaj.toStdString();
        EXPECT_TRUE(test::dosya_oku(yabanci) == yabanci_once) << "başka programın dosyası değişti";
        EXPECT_EQ(sifreli_veritabanindaki_sinif_sayisi(ev.yol() / "cozulmus.db"), evet ? 1 : 0);
    }
    // Geri yüklenen okul sonraki açılışta soru sormadan açılır.
    const test::Calisma c = acip_kapat(ev.yol());
    EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
    EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
    EXPECT_EQ(sifreli_veritabanindaki_sinif_sayisi(ev.yol() / "cozulmus.db"), 1);
}

TEST(ProgramAcilisi, YarimKalanYazmaliKendiDosyasiDenetimdenSonraOlaganAcilistaTamamlanir) {
    // Bizim dosyamız, başka bir bağlantının yarıda bıraktığı hâlde: denetim
    // ona yazmaz; olağan açılış WAL'daki kaydı alır, sıcak günlükteki
    // onaylanmamış işlemi geri alır. Program sorunsuz açılıp kapanır.
    struct Durum {
        const char* ad;
        std::function<void()> birak;
        long long sinif;   // kapanıştaki (şifreli) dosyada
    };
    const Durum durumlar[] = {
        {"ikinci sınıf yalnız -wal'da, -shm yok",
         [] { test::wal_ile_birak(DB_NAME(), "INSERT INTO siniflar (sinif_adi) VALUES ('9-B')", false); }, 2},
        {"sıcak günlükte yarım kalan sınıf ve yabancı tablo",
         [] {
             test::sicak_gunluk_birak(DB_NAME(), (std::string(MUHASEBE) + "; INSERT INTO siniflar (sinif_adi) VALUES "
                                                                           "('9-B')").c_str());
         },
         1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        test::veritabani_kur();
        (void)kurulum::veritabani_anahtari();
        test::betik_calistir(DB_NAME(), "INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
        d.birak();
        if (::testing::Test::HasFatalFailure()) return;
        const test::Calisma c = acip_kapat(ev.yol());
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
        // Günlük geri alındı; WAL'daki kayıt şifrelenen dosyaya aktarıldı.
        EXPECT_FALSE(fs::exists(DB_NAME() + "-journal"));
        EXPECT_EQ(yan_dosyalar().count("-wal") ? yan_dosyalar().at("-wal").size() : 0u, 0u);
        const fs::path cozulmus = ev.yol() / "cozulmus.db";
        EXPECT_EQ(sifreli_veritabanindaki_sinif_sayisi(cozulmus), d.sinif);
        vt::Baglanti db(cozulmus.string());
        EXPECT_EQ(db.tam_sayi("SELECT COUNT(*) FROM sqlite_master WHERE name = 'muhasebe'"), 0);
    }
}

TEST(ProgramKapanisi, YedekAlinamayincaKapanistaBirKezKlasoruyleSoylenir) {
    // Yedekler klasörünün yerinde bir dosya var: her kapanışın yedeği
    // alınamaz. Kullanıcı bunu kapanışta bir kutuda, klasörün yoluyla okur;
    // veritabanı yine şifrelenir.
    test::GeciciEv ev;
    test::veritabani_kur();
    ogrenci_ekle(10);
    const std::string duz = test::dosya_oku(DB_NAME());
    sifrele(kurulum::veritabani_anahtari());
    test::dosya_yaz(YEDEK_KLASORU(), "klasör değil");

    test::ProgramAyari ayar;
    ayar.ortam.emplace_back("TOVALIN_TEST_KAPAT", "1");
    const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
    EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
    ASSERT_EQ(c.kutular.size(), 1u) << c.cikti.toStdString();
    EXPECT_EQ(c.kutular[0]["baslik"].toString(), "Yedek Alınamadı");
    const std::string metin = c.kutular[0]["mesaj"].toString().toStdString();
    for (const std::string& m : {std::string("Veritabanı kapanışta şifrelendi"),
                                 "Klasör oluşturulamadı (" + YEDEK_KLASORU() + "): aynı adlı bir dosya zaten var",
                                 "Yedekler klasörü: " + YEDEK_KLASORU()})
        EXPECT_NE(metin.find(m), std::string::npos) << m << "\n" << metin;
    const std::string sonra = test::dosya_oku(DB_NAME());
    ASSERT_TRUE(sonra.starts_with("gAAAAA"));
    EXPECT_TRUE(fernet::coz(kurulum::veritabani_anahtari(), sonra) == duz);
    EXPECT_EQ(test::dosya_oku(YEDEK_KLASORU()), "klasör değil");
}

TEST(Kapanis, YedekAdliBaglarCikisYedeginiBozmazIyiYedekleriItmez) {
    // Yedekler'de beş iyi yedek ve onlardan yeni adlı, yedek olmayan üç girdi:
    // kendini gösteren bağ, canlı veritabanına giden bağ ve canlı veritabanının
    // sert bağı (açılsalar veritabanının kendi kilidini beklerlerdi). Sert
    // bağ yüzünden kapanış dosyayı şifrelemez, yedek almaz, Yedekler'e
    // dokunmaz. Elle yedek alınır: yalnız en eski iyi yedek gider, girdilere
    // dokunulmaz. Sert bağ kaldırılınca kapanış dosyayı şifreler (kutu yok).
    test::GeciciEv ev;
    test::veritabani_kur();
    ogrenci_ekle(20);
    (void)kurulum::veritabani_anahtari();
    yedekleme::saat_kaynagi_ayarla(&eski_saat);
    for (sahte_saat = 0; sahte_saat < 5; ++sahte_saat) otomatik_yedek_al();
    yedekleme::saat_kaynagi_ayarla(nullptr);
    const std::vector<std::string> iyiler = yedek_adlari();
    ASSERT_EQ(iyiler.size(), 5u);
    const fs::path k = YEDEK_KLASORU();
    fs::create_symlink("yedek_20200105_080010.db", k / "yedek_20200105_080010.db");
    fs::create_symlink(DB_NAME(), k / "yedek_20200105_080011.db");
    fs::create_hard_link(DB_NAME(), k / "yedek_20200105_080012.db");
    const std::string duz = test::dosya_oku(DB_NAME());
    const std::vector<std::string> girdilerle = yedek_adlari();

    testing::internal::CaptureStdout();
    const kapanis::Sonuc s = kapanis::adimlari_calistir();
    const std::string cikti = testing::internal::GetCapturedStdout();
    const auto kutu = kapanis::kutu_metni(s);
    ASSERT_TRUE(kutu) << cikti;
    EXPECT_NE(kutu->metin.find("sert bağı"), std::string::npos) << kutu->metin;
    EXPECT_TRUE(test::dosya_oku(DB_NAME()) == duz) << "sert bağlı dosya şifrelendi";
    EXPECT_EQ(yedek_adlari(), girdilerle) << "yedek alındı ya da silindi";

    testing::internal::CaptureStdout();
    const auto [tamam, mesaj] = manuel_yedek_al();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(tamam) << mesaj;
    const std::vector<std::string> sonra = yedek_adlari();
    ASSERT_EQ(sonra.size(), 8u) << ::testing::PrintToString(sonra);
    for (size_t i = 1; i < iyiler.size(); ++i) EXPECT_EQ(sonra[i - 1], iyiler[i]);
    EXPECT_TRUE(sonra.back().starts_with("yedek_2")) << "elle yedek yok";
    EXPECT_TRUE(test::dosya_oku(k / sonra.back()) == duz);
    EXPECT_EQ(fs::read_symlink(k / "yedek_20200105_080010.db"), "yedek_20200105_080010.db");
    EXPECT_EQ(fs::read_symlink(k / "yedek_20200105_080011.db"), DB_NAME());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(k / "yedek_20200105_080012.db")));
    EXPECT_TRUE(test::dosya_oku(k / "yedek_20200105_080012.db") == duz);

    fs::remove(k / "yedek_20200105_080012.db");
    testing::internal::CaptureStdout();
    const kapanis::Sonuc s2 = kapanis::adimlari_calistir();
    const std::string cikti2 = testing::internal::GetCapturedStdout();
    const auto kutu2 = kapanis::kutu_metni(s2);
    EXPECT_FALSE(kutu2) << kutu2->metin;
    EXPECT_TRUE(test::dosya_oku(DB_NAME()).starts_with("gAAAAA")) << cikti2;
}

TEST(ProgramAcilisi, YedekAdliBagBosVeritabaniOnerisiniVeCikisYedeginiEngellemez) {
    // Veritabanı boşaltıldı; Yedekler'de dolu bir yedek ve ondan yeni adlı,
    // kendini gösteren bir sembolik bağ var. Açılış dolu yedeği önerir, kabul
    // edilince okul geri gelir; çıkış yedeği alınır (kutu yok), bağ kalır.
    test::GeciciEv ev;
    tek_dolu_yedekli_okul_kur();
    const fs::path bag = fs::path(YEDEK_KLASORU()) / "yedek_20200105_080009.db";
    fs::create_symlink(bag.filename(), bag);
    test::dosya_yaz(DB_NAME(), "");

    const test::Calisma c = acip_kapat(ev.yol());
    EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
    ASSERT_EQ(c.kutular.size(), 1u) << c.cikti.toStdString();
    EXPECT_EQ(c.kutular[0]["baslik"].toString(), "Veritabanı Boş");
    EXPECT_TRUE(c.kutular[0]["mesaj"].toString().contains("yedek_20200105_080000.db (05.01.2020 08:00:00)"))
        << c.kutular[0]["mesaj"].toString().toStdString();
    EXPECT_EQ(sifreli_veritabanindaki_sinif_sayisi(ev.yol() / "cozulmus.db"), 1) << "dolu yedek geri yüklenmedi";
    const std::vector<std::string> adlar = yedek_adlari();
    ASSERT_EQ(adlar.size(), 3u) << ::testing::PrintToString(adlar);
    EXPECT_EQ(adlar[0], "yedek_20200105_080000.db");
    EXPECT_EQ(adlar[1], "yedek_20200105_080009.db");
    EXPECT_TRUE(adlar[2].starts_with("yedek_2")) << "çıkış yedeği yok";
    EXPECT_EQ(fs::read_symlink(bag), bag.filename());
}

TEST(ProgramKapanisi, SifreliVeritabanininYanindaYanDosyaKalmaz) {
    // Sonraki çalışma açılıp kapanınca işlemin değişiklikleri geri alınmış
    // olur ve şifreli veritabanının yanında yan dosya (-journal, -wal, -shm)
    // kalmaz. Bir içe aktarma yazarken süreç öldürülmüştür (kill -9):
    //  - veritabanına yazılmaya başlanmışken: sıcak günlük (açılışta geri alınır);
    //  - veritabanına henüz dokunulmamışken: başlığı sıfır günlük; SQLite onu
    //    sıcak saymaz, bir sonraki yazmaya dek silmez; içinde öğrencilerin
    //    adları düz metindir.
    // Ya da veritabanını başka bir araç WAL kipine geçirmiştir: kapanışın
    // kilidi kapanırken boş WAL ve dizini (-shm) kalırdı. Açılış, dosyayı
    // başka kimse açık tutmadığından, geri dönüş günlüğü kipine döndürür.
    enum class Tur { Sicak, SifirBaslikli, Wal };
    for (Tur tur : {Tur::Sicak, Tur::SifirBaslikli, Tur::Wal}) {
        SCOPED_TRACE(tur == Tur::Sicak ? "sıcak günlük" : tur == Tur::Wal ? "WAL kipi" : "başlığı sıfır günlük");
        test::GeciciEv ev;
        test::veritabani_kur();
        ogrenci_ekle(2000);
        (void)kurulum::veritabani_anahtari();
        if (tur == Tur::Wal) {
            vt::Baglanti db;
            ASSERT_EQ(db.tek_deger("PRAGMA journal_mode = WAL")->metin(), "wal");
        }
        const std::string duz = test::dosya_oku(DB_NAME());
        if (tur != Tur::Wal) {
            const bool sicak = tur == Tur::Sicak;
            const int kod = test::alt_surecte({}, [sicak] {
                vt::Baglanti db;
                // Küçük önbellek: değişen sayfalar işlem bitmeden veritabanına taşar.
                if (sicak) db.calistir("PRAGMA cache_size = 5");
                db.islem_baslat();
                db.calistir("UPDATE ogrenciler SET adi_soyadi = 'YARIM KALAN ' || id");
                ::raise(SIGKILL);
                return 0;
            });
            ASSERT_EQ(kod, 128 + SIGKILL);
            const std::string g = test::dosya_oku(DB_NAME() + "-journal");
            ASSERT_FALSE(g.empty());
            if (sicak) {
                ASSERT_NE(g[0], '\0') << "günlük sıcak olmalı";
                ASSERT_FALSE(test::dosya_oku(DB_NAME()) == duz) << "veritabanına yazılmış olmalı";
            } else {
                ASSERT_EQ(g[0], '\0') << "günlüğün başlığı sıfır olmalı";
                ASSERT_TRUE(test::dosya_oku(DB_NAME()) == duz);
                ASSERT_NE(g.find("ÖĞRENCİ ÇAĞLA ŞEN"), std::string::npos) << "günlükte öğrenci adları olmalı";
            }
        }

        const test::Calisma c = acip_kapat(ev.yol());
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
        kapanis_tamamlandi(tur == Tur::Wal ? geri_donus_kipinde(duz, ev.yol() / "kopya.db") : duz);
        for (const char* ek : {"-journal", "-wal", "-shm"}) {
            std::error_code ec;
            EXPECT_FALSE(fs::exists(fs::symlink_status(DB_NAME() + ek, ec))) << ek << " kaldı";
        }
    }
}

TEST(Kapanis, YedekKutusuYerAcilacakDiskiVeYarimKopyayiDogruSoyler) {
    // Yedek Yedekler klasörünün diskine yazılır. O disk veritabanınınkinden
    // ayrıysa kutu şifreli veritabanının yerinden söz etmez, yedeğin diskini
    // söyler. "Yarım kalan kopya silindi" ancak kopyanın bir kısmı yazılmışsa
    // söylenir.
    test::GeciciEv ev;
    const std::string duz = kopyasi_parca_parca_suren_okul_kur();
    constexpr std::uint64_t MB = 1u << 20;
    struct Durum {
        const char* ad;
        bool ayri_disk;
        std::uint64_t bos;          // Yedekler'in diskindeki boş yer
        long dolu_sinir;            // >= 0: bu kadar bayt yazıldıktan sonra yedeğin yazması dolu diske takılır
        std::vector<std::string> metinde;
        std::vector<std::string> metinde_yok;
    };
    const Durum durumlar[] = {
        {"ayrı disk, boş yer yedeğe yetmiyor", true, duz.size() / 2, -1,
         {"yedek klasörünün diskinde yeterli boş yer yok", "Yedekler klasörünün diskindeki boş yer yedeğe yetmiyordu",
          "Yedekler klasörünün bulunduğu diskte yer açın"},
         {"şifreli veritabanına", "Diskteki boş yer", "Yarım kalan kopya"}},
        {"ayrı disk, kopya sürerken disk doluyor", true, 1000 * MB, MB,
         {"diskte yeterli boş yer yok", "Yarım kalan kopya silindi.", "Yedekler klasörünün bulunduğu diskte yer açın"},
         {"şifreli veritabanına"}},
        {"aynı disk, kopyanın ilk yazması dolu diske takılıyor", false, 1000 * MB, 0,
         {"diskte yeterli boş yer yok", "Diskte yer açın"},
         {"Yarım kalan kopya", "Yedekler klasörünün bulunduğu"}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::dosya_yaz(DB_NAME(), duz);
        fs::remove_all(YEDEK_KLASORU());
        yedekleme::ayni_disk_kancasi_ayarla([&](const std::string&, const std::string&) { return !d.ayri_disk; });
        yedekleme::bos_yer_kancasi_ayarla([&](const std::string&) { return d.bos; });
        yedekleme::ariza_kancasi_ayarla([&](const char* adim, std::size_t yazilan) {
            return d.dolu_sinir >= 0 && std::string(adim) == "yaz" && yazilan >= static_cast<std::size_t>(d.dolu_sinir)
                       ? ENOSPC
                       : 0;
        });
        testing::internal::CaptureStdout();
        const kapanis::Sonuc s = kapanis::adimlari_calistir();
        testing::internal::GetCapturedStdout();
        yedekleme::ayni_disk_kancasi_ayarla(nullptr);
        yedekleme::bos_yer_kancasi_ayarla(nullptr);
        yedekleme::ariza_kancasi_ayarla(nullptr);

        EXPECT_FALSE(s.yedek.first);
        EXPECT_TRUE(fs::is_empty(YEDEK_KLASORU())) << "yarım kopya kaldı";
        const std::string sonra = test::dosya_oku(DB_NAME());
        ASSERT_TRUE(sonra.starts_with("gAAAAA")) << "veritabanı şifrelenmedi: " << s.sifreleme.ayrinti;
        const auto kutu = kapanis::kutu_metni(s);
        ASSERT_TRUE(kutu);
        EXPECT_EQ(kutu->baslik, "Yedek Alınamadı");
        for (const auto& m : d.metinde) EXPECT_NE(kutu->metin.find(m), std::string::npos) << m << "\n" << kutu->metin;
        for (const auto& m : d.metinde_yok) EXPECT_EQ(kutu->metin.find(m), std::string::npos) << m << "\n" << kutu->metin;
    }
}

namespace {

// Şifreli (ya da düz) veritabanının düz hâlindeki sayılar ve yabancı tablolar.
struct OkulSayimi {
    long long sinif = -1, ogrenci = -1, yabanci_tablo = -1;
    std::string butunluk;
};

OkulSayimi okul_sayimi(const fs::path& duz_yol) {
    OkulSayimi s;
    vt::Baglanti db(duz_yol.string(), vt::Baglanti::Kip::YalnizDosya);
    s.butunluk = db.tek_deger("PRAGMA integrity_check")->metin();
    s.sinif = db.tam_sayi("SELECT COUNT(*) FROM siniflar");
    s.ogrenci = db.tam_sayi("SELECT COUNT(*) FROM ogrenciler");
    s.yabanci_tablo = db.tam_sayi("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('fatura', 'muhasebe')");
    return s;
}

// Kapanıştan sonra şifreli veritabanının okulu.
OkulSayimi sifreli_okul_sayimi(const fs::path& gecici) {
    const std::string icerik = test::dosya_oku(DB_NAME());
    EXPECT_TRUE(icerik.starts_with("gAAAAA")) << "veritabanı şifrelenmedi";
    test::dosya_yaz(gecici, fernet::coz(kurulum::veritabani_anahtari(), icerik));
    return okul_sayimi(gecici);
}

// En yeni "yedek_" dosyası (çıkış yedeği).
fs::path en_yeni_cikis_yedegi() {
    fs::path en_yeni;
    for (auto& g : fs::directory_iterator(YEDEK_KLASORU()))
        if (g.path().filename().string().starts_with("yedek_2") && g.path().filename() > en_yeni.filename())
            en_yeni = g.path();
    return en_yeni;
}

// Veritabanının klasöründe "<veritabanı><ek>.uygulanmadi-" ile başlayan dosyalar.
std::vector<fs::path> kenara_alinanlar(const std::string& ek) {
    std::vector<fs::path> v;
    const std::string onek = fs::path(DB_NAME()).filename().string() + ek + ".uygulanmadi-";
    for (auto& g : fs::directory_iterator(ANA_KLASOR()))
        if (g.path().filename().string().starts_with(onek)) v.push_back(g.path());
    return v;
}

}  // namespace

TEST(ProgramAcilisi, SifreliVeritabanininYanindakiYanDosyalarUygulanmazKenaraAlinir) {
    // Veritabanı ancak temiz kapandıktan sonra şifrelenir: şifreli dosyanın
    // yanındaki -journal ya da -wal onun olamaz. Başka bir programın sıcak
    // günlüğü (fatura tablosunu yazarken öldürülmüş) ya da muhasebe tablosunu
    // ekleyen bir -wal okula uygulanmaz: açılış okulu olduğu gibi açar, yan
    // dosya silinmeden, adıyla söylenerek kenara alınır; çıkış yedeği ve
    // sonraki açılış sorunsuzdur.
    struct Durum {
        const char* ad;
        const char* ek;
        // Yan dosyayı `klasor`de kurar, baytlarını döner (okulun düz dosyası `okul`).
        std::function<std::string(const fs::path& klasor, const fs::path& okul)> kur;
    };
    const Durum durumlar[] = {
        {"başka programın sıcak günlüğü (fatura)", "-journal",
         [](const fs::path& klasor, const fs::path&) {
             const std::string yol = (klasor / "fatura.db").string();
             test::betik_calistir(yol, "CREATE TABLE fatura (no INTEGER, tutar REAL, aciklama TEXT);"
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                       "INSERT INTO fatura SELECT i, i * 2.5, 'kırtasiye gideri ' || i FROM n");
             test::sicak_gunluk_birak(yol, "DELETE FROM fatura; DROP TABLE fatura");
             return test::dosya_oku(yol + "-journal");
         }},
        {"muhasebe tablosunu ekleyen -wal", "-wal",
         [](const fs::path& klasor, const fs::path& okul) {
             const std::string yol = (klasor / "kopya.db").string();
             fs::copy_file(okul, yol);
             test::wal_ile_birak(yol, MUHASEBE, false);
             return test::dosya_oku(yol + "-wal");
         }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        test::veritabani_kur();
        ogrenci_ekle(300);
        const std::string duz = test::dosya_oku(DB_NAME());
        const fs::path baska = ev.yol() / "baska";
        fs::create_directories(baska);
        const std::string yan = d.kur(baska, DB_NAME());
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_FALSE(yan.empty());
        sifrele(kurulum::veritabani_anahtari());
        test::dosya_yaz(DB_NAME() + d.ek, yan);

        const test::Calisma c = acip_kapat(ev.yol());
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
        EXPECT_TRUE(c.cikti.contains("uygulanmadı, kenara alındı")) << c.cikti.toStdString();
        // Yan dosya silinmedi, değişmedi: uygulanmadığını söyleyen adla duruyor.
        const auto kenarda = kenara_alinanlar(d.ek);
        ASSERT_EQ(kenarda.size(), 1u) << c.cikti.toStdString();
        EXPECT_TRUE(test::dosya_oku(kenarda[0]) == yan) << "kenara alınan yan dosya değişti";
        // Okul olduğu gibi: sınıfı, öğrencileri; yabancı tablo yok. Çıkış yedeği de öyle.
        const OkulSayimi s = sifreli_okul_sayimi(ev.yol() / "cozulmus.db");
        EXPECT_EQ(s.butunluk, "ok");
        EXPECT_EQ(s.sinif, 1);
        EXPECT_EQ(s.ogrenci, 300);
        EXPECT_EQ(s.yabanci_tablo, 0);
        EXPECT_TRUE(fernet::coz(kurulum::veritabani_anahtari(), test::dosya_oku(DB_NAME())) == duz)
            << "şifreli içerik açılıştaki okul değil";
        const fs::path yedek = en_yeni_cikis_yedegi();
        ASSERT_FALSE(yedek.empty()) << "çıkış yedeği yok";
        const OkulSayimi y = okul_sayimi(yedek);
        EXPECT_EQ(y.butunluk, "ok");
        EXPECT_EQ(y.ogrenci, 300);
        EXPECT_EQ(y.yabanci_tablo, 0);
        // Sonraki açılış soru sormadan, sorunsuz açılır.
        const test::Calisma c2 = acip_kapat(ev.yol());
        EXPECT_EQ(c2.kod, 0) << c2.cikti.toStdString();
        EXPECT_TRUE(c2.kutular.empty()) << c2.cikti.toStdString();
        EXPECT_EQ(sifreli_okul_sayimi(ev.yol() / "cozulmus.db").ogrenci, 300);
    }
}

TEST(ProgramAcilisi, GeriYuklenenYedegeSilinenVeritabanininEskiWaliUygulanmaz) {
    // Veritabanı silinmiş, onaylanmış çerçeveli eski -wal'ı yolunun yanında
    // kalmış (500 öğrenci daha); Yedekler'de 1.500 öğrencili eski bir yedek
    // var. Açılış yedeği önerir, "Evet" denir: okul tam olarak o yedektir,
    // eski -wal uygulanmaz (silinmez, kenara alınır). Çıkış yedeği sağlam,
    // sonraki açılış sorunsuz.
    test::GeciciEv ev;
    test::veritabani_kur();
    (void)kurulum::veritabani_anahtari();
    ogrenci_ekle(1500);
    yedekleme::saat_kaynagi_ayarla(&eski_saat);
    sahte_saat = 0;
    otomatik_yedek_al();
    yedekleme::saat_kaynagi_ayarla(nullptr);
    test::wal_ile_birak(DB_NAME(),
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                        "INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) "
                        "SELECT 90000 + i, 'WAL ÖĞRENCİSİ ' || i, 'Erkek', 1 FROM n",
                        false);
    if (::testing::Test::HasFatalFailure()) return;
    fs::remove(DB_NAME());
    const std::string wal = test::dosya_oku(DB_NAME() + "-wal");
    ASSERT_GT(wal.size(), 32u + 24u + 4096u) << "-wal'da çerçeve olmalı";

    const test::Calisma c = acip_kapat(ev.yol());
    EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
    ASSERT_EQ(c.kutular.size(), 1u) << c.cikti.toStdString();
    EXPECT_EQ(c.kutular[0]["baslik"].toString(), "Veritabanı Bulunamadı");
    EXPECT_TRUE(c.cikti.contains("Veritabanı yedekten geri yüklendi")) << c.cikti.toStdString();
    const OkulSayimi s = sifreli_okul_sayimi(ev.yol() / "cozulmus.db");
    EXPECT_EQ(s.butunluk, "ok");
    EXPECT_EQ(s.ogrenci, 1500) << "geri yüklenen okul seçilen yedek değil";
    const auto kenarda = kenara_alinanlar("-wal");
    ASSERT_EQ(kenarda.size(), 1u) << c.cikti.toStdString();
    EXPECT_TRUE(test::dosya_oku(kenarda[0]) == wal);
    const fs::path yedek = en_yeni_cikis_yedegi();
    ASSERT_NE(yedek.filename(), "yedek_20200105_080000.db") << "çıkış yedeği yok";
    const OkulSayimi y = okul_sayimi(yedek);
    EXPECT_EQ(y.butunluk, "ok");
    EXPECT_EQ(y.ogrenci, 1500);

    const test::Calisma c2 = acip_kapat(ev.yol());
    EXPECT_EQ(c2.kod, 0) << c2.cikti.toStdString();
    EXPECT_TRUE(c2.kutular.empty()) << c2.cikti.toStdString();
    EXPECT_EQ(sifreli_okul_sayimi(ev.yol() / "cozulmus.db").ogrenci, 1500);
}

TEST(ProgramAcilisi, DuzVeritabanininYanindakiDevYanDosyaAcilisiDurdurmaz) {
    // Düz veritabanının yanında 40 GiB'lık, baştan sona sıfır bir -wal
    // (seyrek dosya; SQLite onu boş WAL sayar). Açılış denetimi onu belleğe
    // okumaz: program açılır, okul olduğu gibidir; "std::bad_alloc" yok.
    test::GeciciEv ev;
    test::veritabani_kur();
    (void)kurulum::veritabani_anahtari();
    ogrenci_ekle(100);
    test::dosya_yaz(DB_NAME() + "-wal", "");
    fs::resize_file(DB_NAME() + "-wal", std::uintmax_t{40} << 30);

    const test::Calisma c = acip_kapat(ev.yol());
    EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
    EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
    EXPECT_FALSE(c.cikti.contains("bad_alloc")) << c.cikti.toStdString();
    const OkulSayimi s = sifreli_okul_sayimi(ev.yol() / "cozulmus.db");
    EXPECT_EQ(s.butunluk, "ok");
    EXPECT_EQ(s.ogrenci, 100);
}

TEST(Kapanis, WaldakiDegisikliklerSifrelenenDosyadaOlurAcikTutulursaSifrelenmez) {
    // Şifreli dosyanın yanındaki yan dosyalar sonraki açılışta uygulanmaz:
    // kapanışta veritabanı WAL kipindeyse ve başka bir bağlantı WAL'da
    // onaylanmış bir değişiklik bırakıp kapanmışsa, o değişiklik şifrelenen
    // dosyaya girer. Başka bir bağlantı dosyayı WAL kipinde açık tutuyorsa
    // (işlemde olsun olmasın) veritabanı şifrelenmez (kutu nedenini söyler),
    // -wal silinmez: o bağlantının sonraki yazması da kaybolmaz.
    enum class Baska { Kapandi, AcikIslemsiz, Okuyor };
    for (Baska b : {Baska::Kapandi, Baska::AcikIslemsiz, Baska::Okuyor}) {
        SCOPED_TRACE(b == Baska::Kapandi       ? "başka bağlantı kapandı, WAL'da çerçeve kaldı"
                     : b == Baska::AcikIslemsiz ? "başka bağlantı açık, işlemde değil"
                                                : "başka bir okur işlemde");
        test::GeciciEv ev;
        test::veritabani_kur();
        ogrenci_ekle(50);
        (void)kurulum::veritabani_anahtari();
        std::unique_ptr<vt::Baglanti> baska;
        if (b == Baska::Kapandi) {
            test::wal_ile_birak(DB_NAME(), "INSERT INTO siniflar (sinif_adi) VALUES ('9-B')", false);
            if (::testing::Test::HasFatalFailure()) return;
        } else {
            baska = std::make_unique<vt::Baglanti>(DB_NAME());
            ASSERT_EQ(baska->tek_deger("PRAGMA journal_mode=WAL")->metin(), "wal");
            baska->calistir("PRAGMA wal_autocheckpoint=0");
            baska->calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-B')");
            if (b == Baska::Okuyor) {
                baska->calistir("BEGIN");
                ASSERT_EQ(baska->tam_sayi("SELECT COUNT(*) FROM siniflar"), 2);
            }
        }
        testing::internal::CaptureStdout();
        const kapanis::Sonuc s = kapanis::adimlari_calistir();
        const std::string cikti = testing::internal::GetCapturedStdout();
        if (b == Baska::Kapandi) {
            EXPECT_EQ(s.kilit_arizasi, ariza::Tur::Yok) << cikti;
            EXPECT_TRUE(s.sifreleme.basarili()) << cikti;
            const OkulSayimi o = sifreli_okul_sayimi(ev.yol() / "cozulmus.db");
            EXPECT_EQ(o.sinif, 2) << "WAL'daki sınıf şifrelenen dosyada yok";
            EXPECT_EQ(o.ogrenci, 50);
            continue;
        }
        EXPECT_EQ(s.kilit_arizasi, ariza::Tur::Kullanimda) << cikti;
        const auto kutu = kapanis::kutu_metni(s);
        ASSERT_TRUE(kutu);
        EXPECT_EQ(kutu->baslik, "Veritabanı Kilitlenemedi");
        EXPECT_TRUE(test::dosya_oku(DB_NAME()).starts_with(std::string("SQLite format 3\0", 16))) << "şifrelendi";
        EXPECT_TRUE(fs::exists(DB_NAME() + "-wal")) << "açık tutulan WAL silindi";
        if (b == Baska::Okuyor) baska->calistir("COMMIT");
        baska->calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-C')");
        baska.reset();
        vt::Baglanti db;
        EXPECT_EQ(db.tam_sayi("SELECT COUNT(*) FROM siniflar"), 3);
    }
}

namespace {

// Veritabanını açık tutan başka bir program: ayrı bir süreç, okula birer
// öğrenci ekler ve her birini ayrı onaylar. Onaylanan (SQLite'ın başarı
// döndüğü) öğrencilerin okul numaralarını sonunda geri yollar.
struct YazarAyari {
    const char* kip = "wal";          // bağlanınca PRAGMA journal_mode (günlük kipi)
    bool ozel_kilit = false;          // PRAGMA locking_mode=EXCLUSIVE
    bool mmap = false;                // PRAGMA mmap_size (bellek eşlemeli okuma)
    bool her_yazmada_baglan = false;  // her öğrenci için bağlanır, yazar, kapatır
    bool kapanista_bekler = false;    // ONCE öğrenci yazar; kapanış sürerken bağlantısı açık, işlemde
                                      // değil, yazmaz
};

class SurekliYazar {
public:
    // Çocuk süreç 'B' (başla) gelene kadar veritabanına dokunmaz.
    SurekliYazar(const std::string& yol, YazarAyari ayar) {
        if (::pipe(ana_) != 0 || ::pipe(alt_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ana_[1]);
            ::close(alt_[0]);
            ::_exit(calis(yol, ayar));
        }
        ::close(ana_[0]);
        ::close(alt_[1]);
    }
    ~SurekliYazar() {
        ::close(ana_[1]);
        ::close(alt_[0]);
        int durum = 0;
        if (pid_ > 0) ::waitpid(pid_, &durum, 0);
    }
    SurekliYazar(const SurekliYazar&) = delete;
    SurekliYazar& operator=(const SurekliYazar&) = delete;

    // Bağlanır ve yazmaya başlar; ilk ONCE öğrenci onaylanınca true.
    bool baslat() {
        gonder('B');
        return isaret() == 'H';
    }
    // Kapanış bitti: SONRA kez daha yazmayı dener, bağlantısını kapatır.
    struct Sonuc {
        std::vector<int> onaylanan;   // onaylanan okul numaraları
        int sonra_ilk = 0;            // kapanıştan sonra denenen ilk numara
    };
    Sonuc bitir() {
        gonder('X');
        Sonuc s;
        int n = 0;
        if (isaret() != 'R' || !oku(&s.sonra_ilk, sizeof(int)) || !oku(&n, sizeof n)) return s;
        s.onaylanan.resize(static_cast<size_t>(n));
        if (n > 0 && !oku(s.onaylanan.data(), sizeof(int) * static_cast<size_t>(n))) s.onaylanan.clear();
        return s;
    }

    static constexpr int ONCE = 20, SONRA = 20, ILK_NO = 50000;

private:
    char isaret() {
        char c = 0;
        return oku(&c, 1) ? c : 0;
    }
    bool oku(void* hedef, size_t n) {
        auto* p = static_cast<char*>(hedef);
        while (n > 0) {
            pollfd pf{alt_[0], POLLIN, 0};
            if (::poll(&pf, 1, test::BEKLEME_SINIRI_MS) <= 0) return false;
            const ssize_t r = ::read(alt_[0], p, n);
            if (r <= 0) return false;
            p += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    void gonder(char c) {
        if (::write(ana_[1], &c, 1) != 1) throw std::runtime_error("write");
    }

    static sqlite3* baglan(const std::string& yol, const YazarAyari& a) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(yol.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, 5000);
        if (a.ozel_kilit) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        if (a.mmap) sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
        sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + a.kip).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "SELECT COUNT(*) FROM ogrenciler", nullptr, nullptr, nullptr);
        return db;
    }

    int calis(const std::string& yol, const YazarAyari& a) {
        char c = 0;
        if (::read(ana_[0], &c, 1) != 1 || c != 'B') return 3;
        sqlite3* db = a.her_yazmada_baglan ? nullptr : baglan(yol, a);
        std::vector<int> onaylanan;
        int no = ILK_NO;
        auto yaz = [&] {
            sqlite3* b = a.her_yazmada_baglan ? baglan(yol, a) : db;
            const std::string sql = "INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES ('" +
                                    std::to_string(no) + "', 'YAZARIN ÖĞRENCİSİ', 'Erkek', 1)";
            if (b && sqlite3_exec(b, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) onaylanan.push_back(no);
            ++no;
            if (a.her_yazmada_baglan) sqlite3_close_v2(b);
        };
        auto isaret_ver = [&](char i) { return ::write(alt_[1], &i, 1) == 1; };
        if (a.kapanista_bekler) {
            while (static_cast<int>(onaylanan.size()) < ONCE && no < ILK_NO + 100 * ONCE) yaz();
            if (!isaret_ver(static_cast<int>(onaylanan.size()) < ONCE ? 'E' : 'H') || ::read(ana_[0], &c, 1) != 1)
                return 4;
        } else {
            // 'X' gelene kadar yazar; ONCE öğrenci onaylanınca 'H'.
            bool hazir = false;
            for (int deneme = 0;; ++deneme) {
                yaz();
                if (!hazir && static_cast<int>(onaylanan.size()) >= ONCE) hazir = isaret_ver('H');
                if (!hazir && deneme > 100 * ONCE) hazir = isaret_ver('E');   // yazamıyor: test düşer
                pollfd pf{ana_[0], POLLIN, 0};
                if (::poll(&pf, 1, 0) > 0 && ::read(ana_[0], &c, 1) == 1) break;
            }
        }
        const int sonra_ilk = no;
        for (int i = 0; i < SONRA; ++i) yaz();
        if (db) sqlite3_close_v2(db);
        const int n = static_cast<int>(onaylanan.size());
        if (!isaret_ver('R') || ::write(alt_[1], &sonra_ilk, sizeof(int)) != sizeof(int) ||
            ::write(alt_[1], &n, sizeof n) != sizeof n)
            return 5;
        const ssize_t boy = static_cast<ssize_t>(sizeof(int) * onaylanan.size());
        if (n > 0 && ::write(alt_[1], onaylanan.data(), static_cast<size_t>(boy)) != boy) return 6;
        return 0;
    }

    int ana_[2]{-1, -1};
    int alt_[2]{-1, -1};
    pid_t pid_ = -1;
};

// Okulun (şifreliyse çözülmüş hâlinin, düzse SQLite'ın gördüğü hâlinin)
// yazarın öğrencilerinden taşımadığı onaylanmış numaralar. Okul numarası
// metin sütunudur: bütün satırlar okunur, her numara yazarın yazdığı metinle
// aranır (metin karşılaştırmasında '100000' < '50000' olurdu).
std::vector<int> okulda_olmayanlar(const std::vector<int>& onaylanan, const fs::path& gecici) {
    const std::string icerik = test::dosya_oku(DB_NAME());
    std::unique_ptr<vt::Baglanti> db;
    if (icerik.starts_with("gAAAAA")) {
        test::dosya_yaz(gecici, fernet::coz(kurulum::veritabani_anahtari(), icerik));
        db = std::make_unique<vt::Baglanti>(gecici.string(), vt::Baglanti::Kip::YalnizDosya);
    } else {
        db = std::make_unique<vt::Baglanti>(DB_NAME());
    }
    std::set<std::string> okulda;
    for (const auto& r : db->sorgula("SELECT okul_no FROM ogrenciler")) okulda.insert(r[0].metin());
    std::vector<int> eksik;
    for (int no : onaylanan)
        if (!okulda.count(std::to_string(no))) eksik.push_back(no);
    return eksik;
}

}  // namespace

TEST(Kapanis, VeritabaniniAcikTutanProgramKapanistaVeSonrasindaYazsaDaHicbirSeyKaybolmaz) {
    // Başka bir program veritabanını açık tutarken kapanış adımları çalışır;
    // o program kapanış boyunca ve sonrasında birer öğrenci ekler. Onaylanan
    // her öğrenci sonradan okulda olmalı (ya da yazma hata almalı): kapanışın
    // kilidi WAL kipinde bağlantıları dışarıda tutmaz, WAL'ı silinen bir
    // programın yazmaları "başarılı" olur ve kaybolurdu. Dosyayı WAL kipinde
    // açık tutan bir program varsa kapanış veritabanını şifrelemez, kutu
    // nedenini söyler, -wal silinmez.
    struct Durum {
        const char* ad;
        YazarAyari ayar;
        bool kilitlenemez;   // kapanış "Veritabanı Kilitlenemedi" der (dosya düz kalır)
        bool kilitlenir;     // kapanış şifreler (sonraki yazmalar hata alır)
    };
    const Durum durumlar[] = {
        {"WAL, sürekli yazan", {}, true, false},
        {"WAL, bellek eşlemeli, kapanışta işlemsiz bekleyip sonra yazan", {.mmap = true, .kapanista_bekler = true}, true, false},
        {"WAL, özel kilit kipinde", {.ozel_kilit = true}, true, false},
        {"geri dönüş günlüğü kipinde, kapanışta bekleyip sonra yazan", {.kip = "delete", .kapanista_bekler = true}, false, true},
        {"WAL, her öğrenci için yeniden bağlanan", {.her_yazmada_baglan = true}, false, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        test::veritabani_kur();
        ogrenci_ekle(300);
        (void)kurulum::veritabani_anahtari();

        SurekliYazar yazar(DB_NAME(), d.ayar);
        ASSERT_TRUE(yazar.baslat()) << "yazar yazamadı";
        testing::internal::CaptureStdout();
        const kapanis::Sonuc s = kapanis::adimlari_calistir();
        const std::string cikti = testing::internal::GetCapturedStdout();
        const SurekliYazar::Sonuc y = yazar.bitir();
        const std::vector<int>& onaylanan = y.onaylanan;
        ASSERT_GE(onaylanan.size(), static_cast<size_t>(SurekliYazar::ONCE)) << cikti;

        const std::vector<int> eksik = okulda_olmayanlar(onaylanan, ev.yol() / "cozulmus.db");
        EXPECT_TRUE(eksik.empty()) << eksik.size() << " / " << onaylanan.size()
                                   << " onaylanmış öğrenci okulda yok (ilki " << (eksik.empty() ? 0 : eksik[0]) << ")\n"
                                   << cikti;
        const bool sifreli = test::dosya_oku(DB_NAME()).starts_with("gAAAAA");
        if (d.kilitlenemez) {
            EXPECT_EQ(s.kilit_arizasi, ariza::Tur::Kullanimda) << cikti;
            const auto kutu = kapanis::kutu_metni(s);
            EXPECT_EQ(kutu ? kutu->baslik : "<kutu yok>", "Veritabanı Kilitlenemedi");
            EXPECT_FALSE(sifreli) << "başka bir program WAL kipinde açık tutarken şifrelendi";
            EXPECT_GE(onaylanan.back(), y.sonra_ilk) << "kapanıştan sonra yazamadı";
        }
        if (d.kilitlenir) {
            EXPECT_EQ(s.kilit_arizasi, ariza::Tur::Yok) << cikti;
            EXPECT_TRUE(sifreli) << cikti;
        }
    }
}

TEST(Kapanis, HerGunlukKipindeAcikKalanYazarinOnayladigiKaybolmazYaHataAlir) {
    // Başka bir program veritabanını her günlük kipinde açık tutar ve birer
    // öğrenci ekler: kapanıştan önce, kapanışın kilidi tutulurken (yazar
    // kilidi bekler) ve kapanıştan sonra. Onaylanan her öğrenci okulda
    // (şifrelenen dosyada) olmalı ya da yazar hata almalı. Günlüğü bellekte
    // tutan ya da hiç tutmayan bağlantı (MEMORY, OFF) dosyanın yerine
    // yenisinin konduğunu görmez: eski dosya kullanılmaz kılınmasaydı
    // sonraki yazmaları "başarılı" olur ve kaybolurdu. WAL kipinde açık
    // tutulan dosya kilitlenemez, şifrelenmez; yazmalar düz dosyaya gider.
    //
    // Dosyanın veri klasöründe ikinci bir adı (sert bağı) da olabilir; yazar
    // dosyayı ya asıl adından ya o addan açar. O addan yazan, günlük kipi ne
    // olursa olsun, yer değiştirmeyi görmez ve eski dosya kullanılmaz
    // kılınamaz: kapanış dosyayı şifrelemez, düz ve bütün bırakır, yedek
    // almaz; kutu nedeni söyler. Yazarın her yazması düz dosyada kalır.
    enum class Bag { Yok, AsilAddanYazar, OtekiAddanYazar };
    for (const Bag bag : {Bag::Yok, Bag::AsilAddanYazar, Bag::OtekiAddanYazar}) {
        for (const std::string kip : {"delete", "truncate", "persist", "memory", "off", "wal"}) {
            SCOPED_TRACE(kip + (bag == Bag::Yok               ? ""
                                : bag == Bag::AsilAddanYazar ? ", sert bağlı, yazar asıl addan"
                                                             : ", sert bağlı, yazar öteki addan"));
            // WAL kipinde açık tutulan dosya zaten kilitlenemez (bekleme uzun): sert bağla denenmez.
            if (bag != Bag::Yok && kip == "wal") continue;
            test::GeciciEv ev;
            test::veritabani_kur();
            ogrenci_ekle(30);
            (void)kurulum::veritabani_anahtari();
            const fs::path oteki = fs::path(ANA_KLASOR()) / "elle_bag.sqlite3";
            if (bag != Bag::Yok) fs::create_hard_link(DB_NAME(), oteki);
            test::BaskaYazar yazar(bag == Bag::OtekiAddanYazar ? oteki.string() : DB_NAME(), kip);
            ASSERT_EQ(yazar.kip(), kip);
            std::vector<int> onaylanan, hatali;
            int no = 60000;
            auto kaydet = [&](int n, const test::BaskaYazar::Sonuc& y) { (y.onaylandi ? onaylanan : hatali).push_back(n); };
            for (int i = 0; i < 3; ++i, ++no) {
                ASSERT_TRUE(yazar.yaz(no).onaylandi) << "yazar kapanıştan önce yazamadı";
                onaylanan.push_back(no);
            }

            // Kilit tutulurken (yedekten sonra, şifrelemeden önce) yazmaya kalkar.
            bool kanca = false, bekledi = false;
            const int kilitte = no++;
            kapanis::ara_kancasi_ayarla([&] {
                kanca = true;
                bekledi = yazar.kilitte_yazmaya_basla(kilitte);
            });
            testing::internal::CaptureStdout();
            const kapanis::Sonuc s = kapanis::adimlari_calistir();
            const std::string cikti = testing::internal::GetCapturedStdout();
            kapanis::ara_kancasi_ayarla(nullptr);
            if (kanca) kaydet(kilitte, yazar.sonucu_al());
            const int sonra_ilk = no;
            for (int i = 0; i < 3; ++i, ++no) kaydet(no, yazar.yaz(no));
            yazar.bitir();

            const std::vector<int> eksik = okulda_olmayanlar(onaylanan, ev.yol() / "cozulmus.db");
            EXPECT_TRUE(eksik.empty()) << eksik.size() << " / " << onaylanan.size()
                                       << " onaylanmış öğrenci okulda yok (ilki " << (eksik.empty() ? 0 : eksik[0])
                                       << ")\n" << cikti;
            const bool sifreli = test::dosya_oku(DB_NAME()).starts_with("gAAAAA");
            if (kip == "wal") {
                EXPECT_EQ(s.kilit_arizasi, ariza::Tur::Kullanimda) << cikti;
                EXPECT_FALSE(sifreli);
                EXPECT_FALSE(kanca);
                EXPECT_EQ(onaylanan.back(), no - 1) << "kapanıştan sonra yazamadı";
                continue;
            }
            if (bag != Bag::Yok) {
                EXPECT_EQ(s.kilit_arizasi, ariza::Tur::Kullanimda) << cikti;
                EXPECT_FALSE(sifreli) << "sert bağlı dosya şifrelendi\n" << cikti;
                EXPECT_FALSE(kanca) << "sert bağlı dosyanın yedeği alındı";
                EXPECT_TRUE(hatali.empty()) << cikti;
                EXPECT_EQ(onaylanan.size(), 6u);
                EXPECT_TRUE(fs::equivalent(DB_NAME(), oteki)) << "dosyanın yerine başka bir dosya kondu";
                EXPECT_FALSE(fs::exists(YEDEK_KLASORU()) && !fs::is_empty(YEDEK_KLASORU())) << "yedek alındı";
                const auto kutu = kapanis::kutu_metni(s);
                ASSERT_TRUE(kutu) << cikti;
                EXPECT_EQ(kutu->baslik, "Veritabanı Kilitlenemedi");
                const std::string ilk = kutu->metin.substr(0, kutu->metin.find('\n'));
                EXPECT_NE(ilk.find("başka bir adı (sert bağı) var"), std::string::npos) << kutu->metin;
                EXPECT_NE(kutu->metin.find("öteki adını (sert bağı) kaldırdıktan sonra programı bir kez açıp kapatın"),
                          std::string::npos)
                    << kutu->metin;
                EXPECT_EQ(okul_sayimi(DB_NAME()).ogrenci, 36);
                continue;
            }
            EXPECT_EQ(s.kilit_arizasi, ariza::Tur::Yok) << cikti;
            EXPECT_TRUE(sifreli) << cikti;
            EXPECT_TRUE(kanca && bekledi) << "yazar kapanışın kilidini beklemedi";
            // Kilidi bekleyen ve kapanıştan sonra yazan, yerine yenisi konan eski dosyaya yazamaz.
            EXPECT_EQ(onaylanan.size(), 3u) << "kapanış sürerken ya da sonrasında onaylanan yazma var\n" << cikti;
            EXPECT_TRUE(std::count(hatali.begin(), hatali.end(), sonra_ilk)) << cikti;
            EXPECT_EQ(sifreli_okul_sayimi(ev.yol() / "cozulmus.db").ogrenci, 33);
        }
    }
}

TEST(Kapanis, YanindakiBoruYuzundenKilitlenemeyenDosyaninKutusuGercekNedeniSoyler) {
    // -wal adında adlandırılmış boru: kilit alınmaz, dosya düz kalır. Kutunun
    // ilk cümlesi disk hatası değil, o girdiyi söyler.
    test::GeciciEv ev;
    test::veritabani_kur();
    ogrenci_ekle(10);
    (void)kurulum::veritabani_anahtari();
    ASSERT_EQ(::mkfifo((DB_NAME() + "-wal").c_str(), 0600), 0);
    testing::internal::CaptureStdout();
    const kapanis::Sonuc s = kapanis::adimlari_calistir();
    const std::string cikti = testing::internal::GetCapturedStdout();
    const auto kutu = kapanis::kutu_metni(s);
    ASSERT_TRUE(kutu) << cikti;
    EXPECT_EQ(kutu->baslik, "Veritabanı Kilitlenemedi");
    const std::string ilk = kutu->metin.substr(0, kutu->metin.find('\n'));
    EXPECT_NE(ilk.find("tovalin_veritabani.sqlite3-wal düz bir dosya değil (adlandırılmış boru"), std::string::npos)
        << kutu->metin;
    EXPECT_EQ(kutu->metin.find("disk okuma/yazma hatası"), std::string::npos) << kutu->metin;
    EXPECT_NE(kutu->metin.find("kenara"), std::string::npos) << kutu->metin;
    EXPECT_TRUE(test::dosya_oku(DB_NAME()).starts_with(std::string("SQLite format 3\0", 16)));
    EXPECT_EQ(fs::symlink_status(DB_NAME() + "-wal").type(), fs::file_type::fifo);
}

TEST(ProgramKapanisi, SinyalleKapanirkenYazanProgramOnayladiginiKaybetmez) {
    // Program açıkken başka bir program düz veritabanına birer öğrenci
    // ekleyerek yazar (WAL kipine geçirip, ya da günlüğü bellekte tutarak ya
    // da hiç tutmadan); oturum kapanır (SIGTERM). O program kapanış boyunca
    // ve program bittikten sonra da yazmayı sürdürür. Bir sonraki açılıp
    // kapanıştan sonra onaylanan her öğrenci okuldadır. WAL kipinde açık
    // tutulan dosya kilitlenemez, düz kalır, yazmalar sürer; MEMORY ve OFF
    // kipindeki yazar, dosya şifrelendikten sonra eski dosyaya yazamaz.
    for (const char* kip : {"wal", "memory", "off"}) {
        SCOPED_TRACE(kip);
        test::GeciciEv ev;
        (void)sifreli_okul_kur();
        SurekliYazar yazar(DB_NAME(), {.kip = kip});
        bool yaziyordu = false;
        test::ProgramAyari ayar;
        ayar.calisirken = [&](pid_t pid, const fs::path& adimlar) {
            if (test::adimi_bekle(adimlar, "DonguCalisiyor")) yaziyordu = yazar.baslat();
            ::kill(pid, SIGTERM);
        };
        const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
        const SurekliYazar::Sonuc y = yazar.bitir();
        ASSERT_TRUE(yaziyordu) << c.cikti.toStdString();
        EXPECT_FALSE(c.zaman_asimi) << c.cikti.toStdString();
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        // Oturum kapanırken kutu gösterilmez, nedeni konsola yazılır.
        EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
        ASSERT_GE(y.onaylanan.size(), static_cast<size_t>(SurekliYazar::ONCE));
        // MEMORY ve OFF kipinde durmadan yazan program, yüklü bir makinede
        // kapanışın kilidini SQLite'ın bekleme süresi boyunca hiç bırakmayabilir:
        // kapanış o zaman WAL'deki gibi dosyayı düz bırakır (yazmalar sürer,
        // hiçbiri kaybolmaz). Kilit alındıysa eski dosyaya yazılamaz.
        const bool kilitlenemedi = c.cikti.contains("Veritabanı Kilitlenemedi");
        if (std::string(kip) == "wal") EXPECT_TRUE(kilitlenemedi) << c.cikti.toStdString();
        if (kilitlenemedi) {
            EXPECT_GE(y.onaylanan.back(), y.sonra_ilk) << "program bittikten sonra yazamadı";
        } else {
            EXPECT_LT(y.onaylanan.back(), y.sonra_ilk) << "şifrelenen dosyanın eski dosyasına yazabildi";
        }

        const test::Calisma c2 = acip_kapat(ev.yol());
        EXPECT_EQ(c2.kod, 0) << c2.cikti.toStdString();
        EXPECT_TRUE(c2.kutular.empty()) << c2.cikti.toStdString();
        const std::vector<int> eksik = okulda_olmayanlar(y.onaylanan, ev.yol() / "cozulmus.db");
        EXPECT_TRUE(eksik.empty()) << eksik.size() << " / " << y.onaylanan.size() << " onaylanmış öğrenci okulda yok\n"
                                   << c.cikti.toStdString();
        EXPECT_EQ(sifreli_okul_sayimi(ev.yol() / "cozulmus.db").ogrenci, 30 + static_cast<long long>(y.onaylanan.size()));
    }
}

TEST(ProgramKapanisi, KilitlenemediKutusuAcikkenGelenSinyalCevapBeklemez) {
    // Başka bir program veritabanını WAL kipinde, okuma işleminde açık
    // tutuyor: kapanış onu kilitleyemez, kutu açılır. Kutu cevap beklerken
    // oturum kapanır (SIGTERM): program kutunun cevabını beklemeden, kutu
    // kapatılmış gibi biter; dosya düz kalır, o programın yazmaları sürer.
    test::GeciciEv ev;
    test::veritabani_kur();
    ogrenci_ekle(30);
    (void)kurulum::veritabani_anahtari();
    auto baska = std::make_unique<vt::Baglanti>(DB_NAME());
    ASSERT_EQ(baska->tek_deger("PRAGMA journal_mode=WAL")->metin(), "wal");
    baska->calistir("INSERT INTO siniflar (sinif_adi) VALUES ('10-A')");
    baska->calistir("BEGIN");
    ASSERT_EQ(baska->tam_sayi("SELECT COUNT(*) FROM siniflar"), 2);

    test::ProgramAyari ayar;
    ayar.ortam.emplace_back("TOVALIN_TEST_KAPAT", "1");
    ayar.ortam.emplace_back("TOVALIN_TEST_CEVAPSIZ_KUTU", "Veritabanı Kilitlenemedi");
    bool kutu_acikti = false;
    ayar.calisirken = [&](pid_t pid, const fs::path& adimlar) {
        kutu_acikti = test::adimi_bekle(adimlar, "CevapsizKutu");
        ::kill(pid, SIGTERM);
    };
    const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
    EXPECT_TRUE(kutu_acikti) << c.cikti.toStdString();
    EXPECT_FALSE(c.zaman_asimi) << "program kutunun cevabını bekledi\n" << c.cikti.toStdString();
    EXPECT_FALSE(c.coktu) << c.cikti.toStdString();
    EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
    ASSERT_EQ(c.kutular.size(), 1u) << c.cikti.toStdString();
    EXPECT_EQ(c.kutular[0]["baslik"].toString(), "Veritabanı Kilitlenemedi");
    EXPECT_EQ(std::count(c.adimlar.begin(), c.adimlar.end(), "KapanisBitti"), 1) << c.cikti.toStdString();
    EXPECT_TRUE(tek_kopya::ProgramKilidi::al(0ms)) << "tek kopya kilidi bırakılmadı";

    baska->calistir("COMMIT");
    baska->calistir("INSERT INTO siniflar (sinif_adi) VALUES ('10-B')");
    baska.reset();
    EXPECT_TRUE(test::dosya_oku(DB_NAME()).starts_with(std::string("SQLite format 3\0", 16))) << "dosya şifrelendi";
    vt::Baglanti db;
    EXPECT_EQ(db.tam_sayi("SELECT COUNT(*) FROM siniflar"), 3);
    EXPECT_EQ(db.tam_sayi("SELECT COUNT(*) FROM ogrenciler"), 30);
}

TEST(ProgramAcilisi, YanDosyaAdindakiBoruAcilisiBeklemezKenaraAlinir) {
    // Düz veritabanının yanında -journal, -wal ve -shm adlarında
    // adlandırılmış borular: karşısında yazan olmadıkça açılışta beklerlerdi.
    // Açılış onlara takılmaz; boruları uygulanmadı adıyla kenara alır, okul
    // olduğu gibi açılır ve kapanır.
    test::GeciciEv ev;
    test::veritabani_kur();
    ogrenci_ekle(30);
    (void)kurulum::veritabani_anahtari();
    for (const char* ek : {"-journal", "-wal", "-shm"}) ASSERT_EQ(::mkfifo((DB_NAME() + ek).c_str(), 0600), 0) << ek;

    const test::Calisma c = acip_kapat(ev.yol());
    EXPECT_FALSE(c.zaman_asimi) << "açılış boruda bekledi\n" << c.cikti.toStdString();
    EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
    EXPECT_TRUE(c.kutular.empty()) << c.cikti.toStdString();
    for (const char* ek : {"-journal", "-wal", "-shm"}) {
        const auto kenarda = kenara_alinanlar(ek);
        ASSERT_EQ(kenarda.size(), 1u) << ek << "\n" << c.cikti.toStdString();
        EXPECT_EQ(fs::symlink_status(kenarda[0]).type(), fs::file_type::fifo) << kenarda[0];
    }
    const OkulSayimi s = sifreli_okul_sayimi(ev.yol() / "cozulmus.db");
    EXPECT_EQ(s.butunluk, "ok");
    EXPECT_EQ(s.ogrenci, 30);
}

TEST(ProgramAcilisi, VeritabaniYolundakiDosyaOlmayanGirdiAcilisiBeklemezDokunulmaz) {
    // Veritabanının yerinde adlandırılmış boru ya da klasör: açılış ona
    // takılmaz (boruya yazan yok), kutuyla 1 ile biter, girdi olduğu gibi kalır.
    struct Durum {
        const char* ad;
        std::function<void()> kur;
        fs::file_type tur;
    };
    const Durum durumlar[] = {
        {"adlandırılmış boru", [] { ASSERT_EQ(::mkfifo(DB_NAME().c_str(), 0600), 0); }, fs::file_type::fifo},
        {"klasör", [] { fs::create_directory(DB_NAME()); }, fs::file_type::directory},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::GeciciEv ev;
        kayit_merkezi_yukle();
        (void)kurulum::veritabani_anahtari();
        d.kur();
        const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), {});
        EXPECT_FALSE(c.zaman_asimi) << "açılış girdide bekledi\n" << c.cikti.toStdString();
        EXPECT_EQ(c.kod, 1) << c.cikti.toStdString();
        ASSERT_EQ(c.kutular.size(), 1u) << c.cikti.toStdString();
        EXPECT_EQ(c.kutular[0]["baslik"].toString().toStdString(), "Program Başlatılamadı");
        EXPECT_NE(c.kutular[0]["mesaj"].toString().indexOf("başka türde bir girdi"), -1)
            << c.kutular[0]["mesaj"].toString().toStdString();
        EXPECT_EQ(fs::symlink_status(DB_NAME()).type(), d.tur);
        EXPECT_FALSE(yedek_var());
    }
}

TEST(ProgramAcilisi, WalKipindekiDuzVeritabaniKimseTutmuyorsaAcilistaGeriDonusKipineDoner) {
    // Başka bir program düz veritabanını WAL kipine geçirmiş, bir sınıfı
    // yalnız -wal'ında bırakmış. Dosyayı kimse açık tutmuyorsa açılış onu
    // geri dönüş günlüğü kipine döndürür (sınıf asıl dosyaya geçer, -wal
    // kalmaz); o program dosyayı hâlâ açık tutuyorsa dosya WAL kipinde kalır,
    // program yine açılır. Sonraki açılıp kapanışta okul tamdır.
    for (bool acik_tutuluyor : {false, true}) {
        SCOPED_TRACE(acik_tutuluyor ? "başka program açık tutuyor" : "kimse açık tutmuyor");
        test::GeciciEv ev;
        test::veritabani_kur();
        ogrenci_ekle(30);
        (void)kurulum::veritabani_anahtari();
        test::wal_ile_birak(DB_NAME(), "INSERT INTO siniflar (sinif_adi) VALUES ('10-A')", false);
        if (::testing::Test::HasFatalFailure()) return;
        // Başlık, bağlantı kapanana kadar açık kalan bir tanıtıcıdan okunur
        // (bu süreçte bir tanıtıcıyı kapatmak bağlantının kilidini bırakırdı).
        const int fd = ::open(DB_NAME().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::unique_ptr<vt::Baglanti> baska;
        if (acik_tutuluyor) {
            baska = std::make_unique<vt::Baglanti>(DB_NAME());
            ASSERT_EQ(baska->tam_sayi("SELECT COUNT(*) FROM siniflar"), 2);
        }
        std::string baslik(20, '\0');
        bool wal_vardi = true;
        test::ProgramAyari ayar;
        ayar.calisirken = [&](pid_t pid, const fs::path& adimlar) {
            if (test::adimi_bekle(adimlar, "DonguCalisiyor")) {
                if (::pread(fd, baslik.data(), baslik.size(), 0) != 20) baslik.clear();
                wal_vardi = fs::exists(DB_NAME() + "-wal");
            }
            ::kill(pid, SIGTERM);
        };
        const test::Calisma c = test::programi_alt_surecte_ac(ev.yol(), ayar);
        baska.reset();
        ::close(fd);
        EXPECT_EQ(c.kod, 0) << c.cikti.toStdString();
        ASSERT_EQ(baslik.size(), 20u);
        if (acik_tutuluyor) {
            EXPECT_EQ(baslik.substr(18, 2), std::string("\2\2", 2)) << "dosya WAL kipinden çıkarılmamalıydı";
            EXPECT_TRUE(c.cikti.contains("kapanışta yeniden")) << c.cikti.toStdString();
        } else {
            EXPECT_EQ(baslik.substr(18, 2), std::string("\1\1", 2)) << "açılış dosyayı geri dönüş kipine döndürmedi";
            EXPECT_FALSE(wal_vardi) << "-wal kaldı";
        }
        const test::Calisma c2 = acip_kapat(ev.yol());
        EXPECT_EQ(c2.kod, 0) << c2.cikti.toStdString();
        EXPECT_EQ(sifreli_okul_sayimi(ev.yol() / "cozulmus.db").sinif, 2);
    }
}
