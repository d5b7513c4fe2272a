/*
 * Exercises the update checker end to end: surum_parcala and surum_daha_yeni are checked against
 * tables, and guncelleme_var_mi runs against a local HTTPS server whose answer for each path is
 * set just before the call. The fixture installs the server's certificate as the trust list,
 * writes the API key and store link into the install settings, shortens the timeout and seeds four
 * pending-update settings with known values, so each test can tell whether a check left them alone
 * or emptied them. Every call made through sor captures standard output and fails the test if the
 * API key appears in it. TearDown undoes the timeout override and the stop flag that the shutdown
 * test sets, and the store-opener test swaps in a fake desktop opener and clears it again at its
 * end.
 */
#include "cevapsiz_sunucu.h"
#include "core/baslangic.h"
#include "platform/masaustu/masaustu.h"
#include "servisler/surum_denetcisi/surum_denetcisi.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"
#include "yerel_https.h"

#include <QSslConfiguration>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Türkçe harfler, noktalama ve boşluk içeren bir API anahtarı: form
// kodlamasını ve hiçbir satırda görünmemesini sınar.
const std::string API_ANAHTARI = "Tk9&x=İşçğ+Ü/ö?#%a b;Zq7!çıĞ$@8XyZw0";
// Every "no update" result must carry this link (see yok_sonucu), and the store opener tries it
// before the web page.
const std::string MAGAZA = "ms-windows-store://pdp/?ProductId=9NTEST";
// The four pending-update keys; bekleyen_yaz, bekleyen_dokunulmadi and bekleyen_bos all work on
// exactly this set.
const char* BEKLEYEN[] = {"bekleyen_guncelleme_surum", "bekleyen_guncelleme_link", "bekleyen_guncelleme_notlar",
                          "bekleyen_guncelleme_zorunlu"};

// Function-local static: one server process serves every test in the program, started on first use
// and killed at exit, so its request log keeps growing across tests and readers use the last entry
// or compare counts.
test::YerelHttpsSunucusu& sunucu() {
    static test::YerelHttpsSunucusu s;
    return s;
}

struct SurumDenetcisi : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        // An ASSERT in SetUp stops the test before its body runs; hata() carries the openssl or
        // python3 error text.
        ASSERT_TRUE(sunucu().hazir()) << sunucu().hata();
        // Süreç çapındaki güven listesi yalnız test sertifikasıdır.
        ASSERT_TRUE(guven_listesi_uygula(sunucu().sertifika()));
        test::veritabani_kur();
        kurulum::yaz(kurulum::GUNCELLEME_API_ANAHTARI, API_ANAHTARI);
        kurulum::yaz(kurulum::MAGAZA_UYGULAMA_LINKI, MAGAZA);
        // Yerel sunucu yüklü bir makinede de yetişsin: ürünün 10 s'lik zaman
        // aşımı yerine bekleme sınırı. Zaman aşımını sınayan testler kendi
        // kısa süresini verir ve sunucuyu hiç cevap vermeyecek kadar bekletir.
        surum_denetcisi::zaman_asimi_ayarla(test::BEKLEME_SINIRI_MS);
        // Known non-empty values make "untouched" and "cleared" distinguishable after each check.
        bekleyen_yaz();
    }
    void TearDown() override {
        // Both overrides are process-wide: without resetting them a later test would inherit the
        // short timeout, and after the shutdown test every check would return at once without a
        // request.
        surum_denetcisi::zaman_asimi_ayarla(0);
        surum_denetcisi::durdurmayi_kaldir();
    }

    static void bekleyen_yaz() {
        ayar_kaydet("bekleyen_guncelleme_surum", std::string("1.5"));
        ayar_kaydet("bekleyen_guncelleme_link", std::string("eski-link"));
        ayar_kaydet("bekleyen_guncelleme_notlar", std::string("eski notlar"));
        ayar_kaydet("bekleyen_guncelleme_zorunlu", std::string("True"));
    }
    // The "?" default means a missing key fails both checks, so bekleyen_bos requires the keys to
    // still exist with empty values rather than be deleted.
    static bool bekleyen_dokunulmadi() {
        return ayar_getir("bekleyen_guncelleme_surum", "?") == "1.5" &&
               ayar_getir("bekleyen_guncelleme_link", "?") == "eski-link" &&
               ayar_getir("bekleyen_guncelleme_notlar", "?") == "eski notlar" &&
               ayar_getir("bekleyen_guncelleme_zorunlu", "?") == "True";
    }
    static bool bekleyen_bos() {
        for (const char* a : BEKLEYEN)
            if (ayar_getir(a, "?") != "") return false;
        return true;
    }

    // Yolu ayarlar, cevabı kurar, denetler; konsol çıktısını da döner.
    GuncellemeSonucu sor(const std::string& yol, int durum, const std::string& govde, std::string* konsol = nullptr,
                         double gecikme = 0) {
        // The server reads the response file on each request, so writing it before pointing the
        // address is enough; a path with no response answers 404 with "{}".
        sunucu().cevap_ayarla(yol, durum, govde, gecikme);
        kurulum::yaz(kurulum::GUNCELLEME_ADRESI, sunucu().adres(yol));
        // Capture covers only this call, so console lines from earlier checks cannot end up in
        // konsol.
        testing::internal::CaptureStdout();
        GuncellemeSonucu s = guncelleme_var_mi("1.0.2.0");
        const std::string cikti = testing::internal::GetCapturedStdout();
        if (konsol) *konsol = cikti;
        // EXPECT rather than ASSERT, so the result still reaches the caller's own checks.
        EXPECT_EQ(cikti.find(API_ANAHTARI), std::string::npos) << "API anahtarı konsola yazıldı";
        return s;
    }
};

// Shape of every "no update" result, whatever the cause (same version, server error, timeout,
// missing address, stop): the current version, not mandatory, the store link and no notes.
void yok_sonucu(const GuncellemeSonucu& s) {
    EXPECT_FALSE(s.var_mi);
    EXPECT_EQ(s.surum, "1.0.2.0");
    EXPECT_FALSE(s.zorunlu);
    EXPECT_EQ(s.link, MAGAZA);
    EXPECT_EQ(s.notlar, "");
}

}  // namespace

// Per the table, each dot- or comma-separated segment keeps only its digits ("1.2b3" gives 1 and
// 23, "R1" gives 1, a non-Latin digit counts by its value), empty segments are dropped ("1..2",
// "."), and a single segment without digits, such as "abc" or the empty string, gives 0.
TEST(SurumParcala, KuralTablosu) {
    const std::vector<std::pair<std::string, std::vector<long long>>> tablo = {
        {"1.0.2.0", {1, 0, 2, 0}}, {"1.0.10", {1, 0, 10}}, {"R1.1", {1, 1}},    {"1,1", {1, 1}},
        {"1.2b3", {1, 23}},        {"1..2", {1, 2}},       {".", {}},           {"abc", {0}},
        {"", {0}},                 {"  2.5  ", {2, 5}},    {"v٣.1", {3, 1}},    {"1.0-beta", {1, 0}},
    };
    for (const auto& [metin, beklenen] : tablo) EXPECT_EQ(surum_parcala(metin), beklenen) << metin;
}

TEST(SurumParcala, KarsilastirmaSayisalVeSifirlaTamamlanir) {
    const struct {
        const char* sunucu;
        bool yeni;
    } tablo[] = {{"1.0.2", false}, {"1.0.10", true}, {"R1.1", true},  {"1,1", true}, {"1.0.2.0", false},
                 {"1.0.1.9", false}, {"1.0.2.0.1", true}, {"abc", false}, {"1.0", false}, {"2", true}};
    for (const auto& t : tablo) EXPECT_EQ(surum_daha_yeni(t.sunucu, "1.0.2.0"), t.yeni) << t.sunucu;
}

// Fields are trimmed, the extra key is ignored and the link comes from the settings rather than
// the reply; a found update is only returned, never stored in the pending settings.
TEST_F(SurumDenetcisi, YeniSurumSonucuAyarlaraDokunmaz) {
    std::string konsol;
    const auto s = sor("/yeni", 200, R"({"surum": " 1.0.10 ", "zorunlu": false, "notlar": "  Hızlı dağıtım  ", "fazla": 1})",
                       &konsol);
    EXPECT_TRUE(s.var_mi);
    EXPECT_EQ(s.surum, "1.0.10");
    EXPECT_FALSE(s.zorunlu);
    EXPECT_EQ(s.link, MAGAZA);
    EXPECT_EQ(s.notlar, "Hızlı dağıtım");
    EXPECT_EQ(konsol, "");
    EXPECT_TRUE(bekleyen_dokunulmadi());

    // İstek: tarayıcı kimliği, "t" sonra "api_key"; anahtar form kodlamasıyla doğru gider.
    const auto istekler = sunucu().istekler();
    ASSERT_FALSE(istekler.empty());
    const auto& son = istekler.back();
    EXPECT_EQ(son.yol, "/yeni");
    // A fixed browser-style User-Agent is expected verbatim.
    EXPECT_EQ(son.kullanici, "Mozilla/5.0 (Windows NT 10.0; Win64; x64)");
    // rfind at position 0 is a prefix test: the query must start with the timestamp.
    EXPECT_EQ(son.sorgu.rfind("t=", 0), 0u) << son.sorgu;
    EXPECT_LT(son.sorgu.find("t="), son.sorgu.find("&api_key="));
    QUrlQuery q(QString::fromStdString(son.sorgu));
    // Full decoding must give back the exact key, which only holds if &, =, +, #, %, space and the
    // non-ASCII letters were all encoded.
    EXPECT_EQ(q.queryItemValue("api_key", QUrl::FullyDecoded).toStdString(), API_ANAHTARI);
    bool ok = false;
    const double t = q.queryItemValue("t").toDouble(&ok);
    EXPECT_TRUE(ok);
    // The timestamp is a number of seconds; the lower bound only rules out zero or a small
    // counter.
    EXPECT_GT(t, 1.6e9);
    // A raw "Ü" in the query would mean non-ASCII bytes were sent without percent encoding.
    EXPECT_EQ(son.sorgu.find("Ü"), std::string::npos) << "anahtar yüzde kodlanmalı";
}

// An equal version counts as no update even when marked mandatory, and the pending settings are
// emptied.
TEST_F(SurumDenetcisi, AyniSurumBekleyenGuncellemeyiTemizler) {
    std::string konsol;
    yok_sonucu(sor("/ayni", 200, R"({"surum": "1.0.2", "zorunlu": true, "notlar": "x"})", &konsol));
    EXPECT_EQ(konsol, "");
    EXPECT_TRUE(bekleyen_bos());

    // Eski sürüm ve sürümü olmayan cevap da "yeni sürüm yok"tur ve temizler.
    bekleyen_yaz();
    yok_sonucu(sor("/eski", 200, R"({"surum": "0.9"})"));
    EXPECT_TRUE(bekleyen_bos());
    bekleyen_yaz();
    yok_sonucu(sor("/surumsuz", 200, R"({"zorunlu": true, "notlar": "?"})"));
    EXPECT_TRUE(bekleyen_bos());
    bekleyen_yaz();
    yok_sonucu(sor("/null_surum", 200, R"({"surum": null})"));
    EXPECT_TRUE(bekleyen_bos());
}

// A comma separator is normalised to a dot in the returned version, and a null notes value becomes
// empty.
TEST_F(SurumDenetcisi, ZorunluGuncellemeVeZorunluDegerininOkunusu) {
    const auto s = sor("/zorunlu", 200, R"({"surum": "2,0", "zorunlu": true, "notlar": null})");
    EXPECT_TRUE(s.var_mi);
    EXPECT_EQ(s.surum, "2.0");
    EXPECT_TRUE(s.zorunlu);
    EXPECT_EQ(s.notlar, "");
    EXPECT_TRUE(bekleyen_dokunulmadi());

    // Only JSON true, the number 1 and the strings "true", "1" and "True" make the update
    // mandatory; 2, null, containers and other words do not, and none of them affects var_mi.
    const std::vector<std::pair<std::string, bool>> tablo = {
        {"true", true},     {"1", true},       {"\"true\"", true},  {"\"1\"", true},  {"\"True\"", true},
        {"false", false},   {"0", false},      {"\"false\"", false}, {"\"0\"", false}, {"\"evet\"", false},
        {"2", false},       {"null", false},   {"[]", false},        {"{}", false}};
    for (const auto& [deger, beklenen] : tablo) {
        // The body has no notes key at all, so notes must come back empty.
        const auto z = sor("/zorunlu_tablo", 200, R"({"surum": "3.0", "zorunlu": )" + deger + "}");
        EXPECT_TRUE(z.var_mi) << deger;
        EXPECT_EQ(z.zorunlu, beklenen) << deger;
        EXPECT_EQ(z.notlar, "") << "notlar yoksa boş";
    }
}

TEST_F(SurumDenetcisi, HataCevabiKonsolaYazarAyarlaraDokunmaz) {
    std::string konsol;
    // The "hata" key wins over a newer surum: the message is printed and, unlike a same-version
    // reply, the pending settings are kept.
    yok_sonucu(sor("/hata", 200, R"({"hata": "Geçersiz anahtar", "surum": "9.9"})", &konsol));
    EXPECT_EQ(konsol, "Güncelleme API Hatası: Geçersiz anahtar\n");
    EXPECT_TRUE(bekleyen_dokunulmadi());
    // Değeri ne olursa olsun "hata" anahtarı cevabı hata yapar.
    yok_sonucu(sor("/hata_bos", 200, R"({"hata": false, "surum": "9.9"})", &konsol));
    // A non-string value is printed in its text form, here "False".
    EXPECT_EQ(konsol, "Güncelleme API Hatası: False\n");
    EXPECT_TRUE(bekleyen_dokunulmadi());
}

TEST_F(SurumDenetcisi, DurumKoduVeBozukCevapYeniSurumDegildir) {
    // Any status other than 200, even another 2xx code, is a silent no-update that keeps the
    // pending settings.
    for (int durum : {404, 500, 201}) {
        std::string konsol;
        yok_sonucu(sor("/durum" + std::to_string(durum), durum, R"({"surum": "9.9"})", &konsol));
        EXPECT_EQ(konsol, "") << durum;
        EXPECT_TRUE(bekleyen_dokunulmadi()) << durum;
    }
    // Bodies that are not a JSON object (broken text, array, bare string, empty) are reported with
    // the same "could not connect" prefix as network failures.
    for (const std::string govde : {"{bozuk", "[1, 2]", "\"9.9\"", ""}) {
        std::string konsol;
        yok_sonucu(sor("/bozuk", 200, govde, &konsol));
        EXPECT_EQ(konsol.rfind("Güncelleme sunucusuna bağlanılamadı: ", 0), 0u) << govde << " -> " << konsol;
        EXPECT_TRUE(bekleyen_dokunulmadi()) << govde;
    }
}

// Çok derin iç içe değerli bir cevap (bozuk ya da kötü niyetli bir sunucudan)
// bozuk cevap sayılır: okunsaydı notlar metne çevrilirken yığın taşardı.
TEST_F(SurumDenetcisi, CokDerinCevapBozukSayilir) {
    // ic_ice(n) is n opening brackets followed by n closing ones, nesting depth n: ic_ice(2) is
    // "[[]]".
    auto ic_ice = [](size_t n) { return std::string(n, '[') + std::string(n, ']'); };
    std::string konsol;
    yok_sonucu(sor("/derin", 200, R"({"surum": "9.9", "notlar": )" + ic_ice(1'000'000) + "}", &konsol));
    EXPECT_EQ(konsol.rfind("Güncelleme sunucusuna bağlanılamadı: ", 0), 0u) << konsol.substr(0, 200);
    EXPECT_TRUE(bekleyen_dokunulmadi());

    // Moderate nesting is accepted, and a non-string notes value comes back as its compact JSON
    // text.
    const auto s = sor("/ic_ice", 200, R"({"surum": "9.9", "notlar": )" + ic_ice(100) + "}");
    EXPECT_TRUE(s.var_mi);
    EXPECT_EQ(s.notlar, ic_ice(100));
}

TEST_F(SurumDenetcisi, ZamanAsimiVeKapaliPortAnahtariYazdirmaz) {
    // Sunucu bir saat sonra cevap verir: makine ne kadar yüklü olursa olsun
    // önce zaman aşımı gelir.
    surum_denetcisi::zaman_asimi_ayarla(1500);
    std::string konsol;
    // A 1500 ms timeout against a 3600 s delay; the failure line must name the address but not its
    // query, which carries the key.
    yok_sonucu(sor("/yavas", 200, R"({"surum": "9.9"})", &konsol, 3600.0));
    EXPECT_EQ(konsol.rfind("Güncelleme sunucusuna bağlanılamadı: ", 0), 0u) << konsol;
    EXPECT_NE(konsol.find(sunucu().adres("/yavas")), std::string::npos) << konsol;
    EXPECT_EQ(konsol.find("api_key"), std::string::npos) << konsol;
    EXPECT_TRUE(bekleyen_dokunulmadi());

    // Kapalı port: bağlantı reddi; satırda sorgusuz adres var, anahtar yok.
    kurulum::yaz(kurulum::GUNCELLEME_ADRESI, "https://127.0.0.1:1/kapali");
    testing::internal::CaptureStdout();
    yok_sonucu(guncelleme_var_mi("1.0.2.0"));
    konsol = testing::internal::GetCapturedStdout();
    EXPECT_EQ(konsol.rfind("Güncelleme sunucusuna bağlanılamadı: ", 0), 0u) << konsol;
    EXPECT_NE(konsol.find("https://127.0.0.1:1/kapali"), std::string::npos) << konsol;
    EXPECT_EQ(konsol.find("api_key"), std::string::npos) << konsol;
    EXPECT_EQ(konsol.find(API_ANAHTARI), std::string::npos);
    EXPECT_TRUE(bekleyen_dokunulmadi());
}

TEST_F(SurumDenetcisi, GuvenilmeyenSertifikaBaglantiHatasidir) {
    // Güven listesinde test sertifikası yokken doğrulama başarısız olur.
    QSslConfiguration eski = QSslConfiguration::defaultConfiguration();
    // Copying keeps every other default setting; only the CA list is emptied.
    QSslConfiguration c = eski;
    c.setCaCertificates({});
    QSslConfiguration::setDefaultConfiguration(c);
    std::string konsol;
    const auto s = sor("/yeni", 200, R"({"surum": "9.9"})", &konsol);
    // Restored straight after sor and before any check, and sor itself only uses EXPECT, so later
    // tests see the trust list again.
    QSslConfiguration::setDefaultConfiguration(eski);
    EXPECT_FALSE(s.var_mi);
    EXPECT_EQ(konsol.rfind("Güncelleme sunucusuna bağlanılamadı: ", 0), 0u) << konsol;
}

// An empty address means no request at all (the server log length is unchanged) and no console
// output.
TEST_F(SurumDenetcisi, AdresYoksaIstekYapilmaz) {
    kurulum::yaz(kurulum::GUNCELLEME_ADRESI, "");
    const size_t once = sunucu().istekler().size();
    testing::internal::CaptureStdout();
    yok_sonucu(guncelleme_var_mi("1.0.2.0"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sunucu().istekler().size(), once);
    EXPECT_TRUE(bekleyen_dokunulmadi());
}

TEST_F(SurumDenetcisi, MagazaAciciUygulamaOlmazsaWebSayfasi) {
    kurulum::yaz(kurulum::MAGAZA_WEB_LINKI, "https://apps.example/detail/9NTEST");
    std::vector<QString> acilan;
    bool uygulama_acilir = true;
    // The fake opener records each URL in order; the app link succeeds only while uygulama_acilir
    // is true, and everything else succeeds.
    masaustu::acici_ayarla([&](const QString& a) {
        acilan.push_back(a);
        return a.startsWith("ms-windows-store:") ? uygulama_acilir : true;
    });
    microsoft_store_ac();
    // When the app link opens, the web page is not tried.
    EXPECT_EQ(acilan, std::vector<QString>{QString::fromStdString(MAGAZA)});
    acilan.clear();
    uygulama_acilir = false;
    microsoft_store_ac();
    EXPECT_EQ(acilan, (std::vector<QString>{QString::fromStdString(MAGAZA), "https://apps.example/detail/9NTEST"}));

    // Tarayıcı da açamazsa hata çağırana gider; konsola bir şey yazılmaz.
    const std::vector<QString> ikisi{QString::fromStdString(MAGAZA), "https://apps.example/detail/9NTEST"};
    masaustu::acici_ayarla([&](const QString& a) {
        acilan.push_back(a);
        return false;
    });
    acilan.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The error comes only after both the app link and the web page were tried, in that order, and
    // its text names the web page.
    try {
        microsoft_store_ac();
        ADD_FAILURE() << "hata bildirilmedi";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Mağaza sayfası tarayıcıda açılamadı: https://apps.example/detail/9NTEST");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(acilan, ikisi);

    // Web sayfası tanımlı değilse de açılamadığı bildirilir.
    kurulum::yaz(kurulum::MAGAZA_WEB_LINKI, "");
    // An opener that always fails, with no web page configured, must still throw.
    masaustu::acici_ayarla([](const QString&) { return false; });
    EXPECT_THROW(microsoft_store_ac(), std::runtime_error);
    // An empty function clears the fake opener so it does not outlive this test.
    masaustu::acici_ayarla({});
}

TEST_F(SurumDenetcisi, IsciIplikteDeCalisir) {
    // Açılış denetimi ve destek ekranının otomatik denetimi Qt dışı bir
    // iş parçacığında çağırır: yerel olay döngüsü orada da çalışmalı.
    sunucu().cevap_ayarla("/iplik", 200, R"({"surum": "1.0.3", "notlar": "iplik"})");
    kurulum::yaz(kurulum::GUNCELLEME_ADRESI, sunucu().adres("/iplik"));
    GuncellemeSonucu s;
    // The result is written on the worker thread and read after join, which orders the two
    // accesses.
    std::thread([&s] { s = guncelleme_var_mi("1.0.2.0"); }).join();
    EXPECT_TRUE(s.var_mi);
    EXPECT_EQ(s.surum, "1.0.3");
    EXPECT_EQ(s.notlar, "iplik");
    // İki denetim üst üste binebilir (açılış ve destek ekranı).
    sunucu().cevap_ayarla("/iplik2", 200, R"({"surum": "1.0.2"})", 0.5);
    kurulum::yaz(kurulum::GUNCELLEME_ADRESI, sunucu().adres("/iplik2"));
    GuncellemeSonucu a, b;
    std::thread ta([&a] { a = guncelleme_var_mi("1.0.2.0"); });
    std::thread tb([&b] { b = guncelleme_var_mi("1.0.2.0"); });
    ta.join();
    tb.join();
    yok_sonucu(a);
    yok_sonucu(b);
    EXPECT_TRUE(bekleyen_bos());
}

TEST_F(SurumDenetcisi, KapanistaDurdurulanDenetimCevapsizSunucuyuBeklemez) {
    // Açılış denetimi işçi iş parçacığında, bağlantıyı kabul edip hiç cevap
    // vermeyen bir sunucuyu bekliyor. Program kapanırken durdurulur: denetim
    // zaman aşımını (burada bir gün) beklemeden "güncelleme yok" der,
    // ayarlara dokunmaz; sonraki denetim hiç istek yapmadan aynı cevabı verir.
    // Durdurma işlemeseydi denetim testin emniyet sınırında hâlâ sürerdi.
    test::CevapsizSunucu cevapsiz;
    ASSERT_TRUE(cevapsiz.hazir());
    // A one-day timeout, so only durdur can end the check within the waits below.
    surum_denetcisi::zaman_asimi_ayarla(24 * 3600 * 1000);
    kurulum::yaz(kurulum::GUNCELLEME_ADRESI, cevapsiz.adres("/surum"));

    std::mutex m;
    std::condition_variable cv;
    bool bitti = false;
    GuncellemeSonucu sonuc;
    // The capture spans the worker thread because it shares the process's standard output.
    testing::internal::CaptureStdout();
    std::thread isci([&] {
        GuncellemeSonucu s = guncelleme_var_mi("1.0.2.0");
        std::lock_guard<std::mutex> k(m);
        sonuc = s;
        bitti = true;
        cv.notify_all();
    });
    // İstek sunucuya ulaştı: denetim cevabı bekliyor.
    const bool baglandi = cevapsiz.baglanti_bekle(test::BEKLEME_SINIRI_MS * 2);
    surum_denetcisi::durdur();
    bool zamaninda = false;
    {
        std::unique_lock<std::mutex> k(m);
        // The predicate covers both a spurious wake-up and a notify that came before the wait
        // began.
        zamaninda = cv.wait_for(k, std::chrono::milliseconds(test::BEKLEME_SINIRI_MS), [&] { return bitti; });
    }
    // Durdurma işlemediyse işçi bağlantı kapanınca biter (test asılı kalmaz).
    if (!zamaninda) cevapsiz.baglantilari_kapat();
    // Always joined: destroying a joinable std::thread would terminate the program.
    isci.join();
    const std::string konsol = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(baglandi) << "denetim sunucuya bağlanmadı";
    EXPECT_TRUE(zamaninda) << "durdurulan denetim cevapsız sunucuyu bekledi";
    yok_sonucu(sonuc);
    EXPECT_TRUE(bekleyen_dokunulmadi());
    EXPECT_EQ(konsol.find(API_ANAHTARI), std::string::npos);

    // Sonraki denetim istek yapmaz: sunucuya yeni bağlantı gelmez.
    testing::internal::CaptureStdout();
    // The stop stays in effect until TearDown calls durdurmayi_kaldir, so this check returns at
    // once.
    yok_sonucu(guncelleme_var_mi("1.0.2.0"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(cevapsiz.bekleyen_baglanti_var()) << "durdurulduktan sonra istek yapıldı";
    EXPECT_TRUE(bekleyen_dokunulmadi());
}
