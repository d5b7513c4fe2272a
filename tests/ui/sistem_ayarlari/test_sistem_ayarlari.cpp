/*
 * Tests the system settings screen end to end with GoogleTest and Qt. It covers how stored
 * pending-update keys set the update button, when an automatic check starts, manual checks behind
 * a connection test, manual backups and the backup list, restore ending the program, theme saving,
 * and errors when settings cannot be read. The fixture injects a fixed clock, a counting update
 * checker and an exit hook, then builds each screen under a shown parent widget. Buttons are
 * clicked and results are read from toast, message-box and file-picker captures and from the
 * settings store. TearDown clears every hook and waits for background jobs and their main-thread
 * callbacks.
 */
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "core/baslangic.h"
#include "platform/masaustu/masaustu.h"
#include "servisler/surum_denetcisi/surum_denetcisi.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "arayuz/renkler/renkler.h"
#include "ui/sistem_ayarlari/sistem_ayarlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"
#include "yerel_https.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// Fixed time returned by the injected clock. Tests that expect a check compare the stored
// last-check value with its text form "1800000000.5", and the ten-hour threshold cases are offsets
// from it.
constexpr double SIMDI = 1800000000.5;

struct SistemAyarlari : ::testing::Test {
    // Its yol() is used as a location outside the backup folder in the symbolic link test.
    test::GeciciEv ev;
    // Atomic because the injected checker can run inside a background job while the test thread
    // reads the count.
    std::atomic<int> denetim_sayisi{0};
    // Reply from the injected checker. By the tests' use, its fields are: update available,
    // version, mandatory flag, store link and notes. The default reports no update, so a manual
    // check ends in "Sistem Güncel".
    GuncellemeSonucu cevap{false, "1.0.2.0", false, "ms-windows-store://pdp/?ProductId=9NTEST", ""};
    // Exit codes are recorded here instead of ending the test process, so restore tests can assert
    // on them.
    std::vector<int> bitis_kodlari;
    // Passed to every screen. Only its exit hook is replaced.
    EkranBaglami baglam;
    // Parent of every screen built by kur(). Child windows and dialogs are looked up under it with
    // findChild.
    QWidget ust;

    // The hooks and a recent last-check time are set before any screen exists, because the screen
    // decides on an automatic check while it is being constructed.
    void SetUp() override {
        test::veritabani_kur();
        sistem_ayarlari::saat_ayarla([] { return SIMDI; });
        sistem_ayarlari::denetci_ayarla([this](const std::string& mevcut) {
            EXPECT_EQ(mevcut, "1.0.2.0");
            ++denetim_sayisi;
            return cevap;
        });
        // Son denetim yakın zamanda: kurulunca otomatik denetim başlamaz.
        ayar_kaydet("son_guncelleme_kontrolu", std::to_string(SIMDI - 10));
        // Records the requested code instead of ending the program.
        baglam.programi_bitir = [this](int kod) { bitis_kodlari.push_back(kod); };
        // Shown so that the screen's child widgets can report themselves as visible.
        ust.resize(1100, 760);
        ust.show();
    }
    // Hooks are cleared first, so that jobs still draining cannot reach this fixture's lambdas
    // through the injected checker after the fixture is gone.
    void TearDown() override {
        sistem_ayarlari::saat_ayarla({});
        sistem_ayarlari::denetci_ayarla({});
        // Zero port and timeout undo the connection-test override that some tests set.
        sistem_ayarlari::baglanti_testi_ayarla(0, 0);
        surum_denetcisi::zaman_asimi_ayarla(0);
        masaustu::acici_ayarla({});
        // Arka plan işleri ve ana iş parçacığına bıraktıkları dönüşler bitsin
        // (sonraki teste taşmasın).
        EXPECT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
        EXPECT_TRUE(test::zamanlayicilar_calissin(0));
    }

    // The caller owns the returned screen and deletes it. Construction alone may start the
    // automatic check.
    SistemAyarlariEkrani* kur() {
        auto* e = new SistemAyarlariEkrani(&ust, &baglam);
        e->show();
        return e;
    }
    // Writes all four pending-update keys. Only the version varies, and the mandatory flag is
    // stored as the text "False".
    static void bekleyen_yaz(const std::string& surum) {
        ayar_kaydet("bekleyen_guncelleme_surum", surum);
        ayar_kaydet("bekleyen_guncelleme_link", std::string("link-1"));
        ayar_kaydet("bekleyen_guncelleme_notlar", std::string("Notlar 1"));
        ayar_kaydet("bekleyen_guncelleme_zorunlu", std::string("False"));
    }
    // Reads back in the order version, link, notes, mandatory. The "?" default tells a missing key
    // apart from an empty one.
    static std::vector<std::string> bekleyen() {
        return {ayar_getir("bekleyen_guncelleme_surum", "?"), ayar_getir("bekleyen_guncelleme_link", "?"),
                ayar_getir("bekleyen_guncelleme_notlar", "?"), ayar_getir("bekleyen_guncelleme_zorunlu", "?")};
    }
    // Collects the text of each row label named "satir_metni" inside the backup frame, in child
    // order.
    static QStringList satirlar(SistemAyarlariEkrani* e) {
        QStringList s;
        for (QLabel* l : e->yedekler_frame->findChildren<QLabel*>("satir_metni")) s << l->text();
        return s;
    }
};

// Up-to-date look: the text, the "dolgu" and "glif" properties, and an enabled button must all
// match.
bool mavi_mi(SistemAyarlariEkrani* e) {
    return e->btn_guncelleme->text() == " En Güncel Sürümü Kullanıyorsunuz" &&
           e->btn_guncelleme->property("dolgu").toString() == "#1f538d" &&
           e->btn_guncelleme->property("glif").toInt() == 0xE73E && e->btn_guncelleme->isEnabled();
}
// Pending-update look. The button stays enabled so it can be clicked again.
bool amber_mi(SistemAyarlariEkrani* e) {
    return e->btn_guncelleme->text() == " Yeni Güncelleme Mevcut" &&
           e->btn_guncelleme->property("dolgu").toString() == "#d48c00" &&
           e->btn_guncelleme->property("glif").toInt() == 0xE896 && e->btn_guncelleme->isEnabled();
}

}  // namespace

// An empty value, or "none" in any letter case with surrounding spaces, counts as no pending
// update. Any other text, such as " 2.0 ", counts as pending. A new screen is built per row
// because the state is read at construction.
TEST_F(SistemAyarlari, BekleyenGuncellemeButonunDurumunuBelirler) {
    const std::vector<std::pair<std::string, bool>> tablo = {
        {"", false}, {"none", false}, {"  NoNe ", false}, {"None", false}, {"1.9", true}, {" 2.0 ", true}};
    for (const auto& [surum, bekliyor] : tablo) {
        bekleyen_yaz(surum);
        auto* e = kur();
        EXPECT_EQ(amber_mi(e), bekliyor) << surum;
        EXPECT_EQ(mavi_mi(e), !bekliyor) << surum;
        EXPECT_EQ(e->guncelleme_durumu(), bekliyor ? "bekleyen" : "guncel");
        delete e;
    }
}

// An automatic check starts only when the last check is strictly more than 36000 seconds old, or
// when the value is zero, empty or not a number. For example, SIMDI - 36000 does not start one and
// SIMDI - 36001 does.
TEST_F(SistemAyarlari, OtomatikDenetimYalnizSonDenetimOnSaattenEskiyse) {
    const std::vector<std::pair<std::string, bool>> tablo = {
        {std::to_string(SIMDI - 35999), false}, {std::to_string(SIMDI - 36000), false},
        {std::to_string(SIMDI - 36001), true},  {"0", true},
        {"sayı değil", true},                     {"", true}};
    for (const auto& [son, baslar] : tablo) {
        ayar_kaydet("son_guncelleme_kontrolu", son);
        // Clearing the pending version leaves the timestamp as the only deciding input.
        bekleyen_yaz("");
        denetim_sayisi = 0;
        auto* e = kur();
        EXPECT_EQ(e->otomatik_denetim_basladi(), baslar) << son;
        // Denetim başladıysa iş sayacındadır; bitmesi beklenir.
        EXPECT_EQ(arka_plan::calisan_is_sayisi() > 0 || denetim_sayisi.load() > 0, baslar) << son;
        // Waits so the checker call and the timestamp write have finished before counting.
        ASSERT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS)) << son;
        // A started check stores the injected clock value as the new last-check time.
        if (baslar) EXPECT_EQ(ayar_getir("son_guncelleme_kontrolu"), "1800000000.5");
        EXPECT_EQ(denetim_sayisi.load(), baslar ? 1 : 0) << son;
        delete e;
    }
    // Bekleyen güncelleme varken eski son denetim de otomatik denetim başlatmaz.
    ayar_kaydet("son_guncelleme_kontrolu", std::string("0"));
    bekleyen_yaz("1.9");
    denetim_sayisi = 0;
    auto* e = kur();
    EXPECT_FALSE(e->otomatik_denetim_basladi());
    EXPECT_EQ(arka_plan::calisan_is_sayisi(), 0);
    EXPECT_EQ(denetim_sayisi.load(), 0);
    delete e;
}

// An automatic check that finds an update writes all four pending keys and turns the button amber
// without asking anything. The mandatory true is stored as "True".
TEST_F(SistemAyarlari, OtomatikDenetimYeniSurumuKaydederButonuAmberYapar) {
    ayar_kaydet("son_guncelleme_kontrolu", std::string("0"));
    cevap = {true, "2.0", true, "ms-windows-store://pdp/?ProductId=9NTEST", "Yeni sınav türleri"};
    kit::test::MesajYakalayici kutular;
    auto* e = kur();
    // Polls until the background reply has been applied on the main thread.
    ASSERT_TRUE(test::bekle_ki([&] { return e->guncelleme_durumu() == "bekleyen"; }));
    EXPECT_TRUE(amber_mi(e));
    EXPECT_EQ(bekleyen(), (std::vector<std::string>{"2.0", "ms-windows-store://pdp/?ProductId=9NTEST",
                                                    "Yeni sınav türleri", "True"}));
    EXPECT_EQ(kutular.sayi(), 0) << "otomatik denetim soru sormaz";
    delete e;
}

// The screen is deleted while the checker is still blocked. The reply must still reach the
// settings store after the screen is gone.
TEST_F(SistemAyarlari, EkrandanAyrilinincaDaCevapKaydedilir) {
    ayar_kaydet("son_guncelleme_kontrolu", std::string("0"));
    bekleyen_yaz("");
    std::mutex m;
    // Locked before the screen exists, so the checker started during construction blocks inside
    // its lock_guard.
    m.lock();
    sistem_ayarlari::denetci_ayarla([&](const std::string&) {
        std::lock_guard<std::mutex> k(m);
        return GuncellemeSonucu{true, "3.1", false, "L", "N"};
    });
    auto* e = kur();
    EXPECT_TRUE(e->otomatik_denetim_basladi());
    delete e;
    // Unlocking only after the delete guarantees that the reply arrives with no screen left.
    m.unlock();
    ASSERT_TRUE(test::bekle_ki([&] { return ayar_getir("bekleyen_guncelleme_surum") == "3.1"; }));
    EXPECT_EQ(bekleyen(), (std::vector<std::string>{"3.1", "L", "N", "False"}));
}

// A local listener on a free port stands in for the connection test server. A reachable port leads
// to a manual check, and a closed port ends in a connection error without calling the checker.
TEST_F(SistemAyarlari, BaglantiTestiYerelDinleyiciyleGecerKapaliPortaHataVerir) {
    QTcpServer dinleyici;
    ASSERT_TRUE(dinleyici.listen(QHostAddress::LocalHost, 0));
    kurulum::yaz(kurulum::BAGLANTI_TEST_SUNUCUSU, "127.0.0.1");
    sistem_ayarlari::baglanti_testi_ayarla(dinleyici.serverPort(), test::BEKLEME_SINIRI_MS);
    // All four keys are filled, then only the version is emptied. The button starts blue while
    // three stale keys remain, and the manual check must clear them.
    bekleyen_yaz("1.9");   // el ile denetim bunu temizlemeli
    ayar_kaydet("bekleyen_guncelleme_surum", std::string(""));
    kit::test::UyariYakalayici uyarilar;
    auto* e = kur();
    ASSERT_TRUE(mavi_mi(e));

    // Bağlantı var: test -> el ile denetim -> "Sistem Güncel".
    e->btn_guncelleme->click();
    EXPECT_EQ(e->btn_guncelleme->text(), " Bağlantı Kontrol Ediliyor...");
    EXPECT_EQ(e->btn_guncelleme->property("glif").toInt(), 0xE895);
    EXPECT_FALSE(e->btn_guncelleme->isEnabled());
    EXPECT_EQ(e->guncelleme_durumu(), "test");
    ASSERT_TRUE(test::bekle_ki([&] { return uyarilar.sayi() > 0; }));
    EXPECT_EQ(uyarilar.son().baslik, "Sistem Güncel");
    EXPECT_EQ(uyarilar.son().mesaj, "Yeni güncelleme bilgisi alınmadı. Sisteminiz en güncel sürümde çalışmaktadır.");
    EXPECT_EQ(uyarilar.son().sure, 3500);
    EXPECT_EQ(uyarilar.son().renk, "#1f538d");
    EXPECT_EQ(denetim_sayisi.load(), 1);
    EXPECT_TRUE(mavi_mi(e));
    // All four keys are emptied, not only the version.
    EXPECT_EQ(bekleyen(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(ayar_getir("son_guncelleme_kontrolu"), "1800000000.5");

    // Kapalı port: buton eski haline döner, "Bağlantı Hatası" 4000 ms, denetim yok.
    const quint16 port = dinleyici.serverPort();
    dinleyici.close();
    sistem_ayarlari::baglanti_testi_ayarla(port, test::BEKLEME_SINIRI_MS);
    uyarilar.temizle();
    e->btn_guncelleme->click();
    ASSERT_TRUE(test::bekle_ki([&] { return uyarilar.sayi() > 0; }));
    EXPECT_EQ(uyarilar.son().baslik, "Bağlantı Hatası");
    EXPECT_EQ(uyarilar.son().mesaj,
              "İşleme devam edebilmek için internet bağlantısına ihtiyacınız var. Lütfen ağınızı kontrol edip tekrar "
              "deneyin.");
    EXPECT_EQ(uyarilar.son().sure, 4000);
    EXPECT_EQ(uyarilar.son().renk, "#ae3a3a");
    EXPECT_TRUE(mavi_mi(e));
    EXPECT_EQ(e->guncelleme_durumu(), "guncel");
    // The count stays at 1, so a failed connection test never reaches the checker.
    EXPECT_EQ(denetim_sayisi.load(), 1);
    delete e;
}

// The first "Hayır" keeps the update pending. A later click on the amber button runs only the
// connection test, then asks again from the stored keys; accepting opens the store link and clears
// the keys.
TEST_F(SistemAyarlari, ElIleDenetimYeniSurumuSorarMagazaAcilincaBekleyenTemizlenir) {
    QTcpServer dinleyici;
    ASSERT_TRUE(dinleyici.listen(QHostAddress::LocalHost, 0));
    kurulum::yaz(kurulum::BAGLANTI_TEST_SUNUCUSU, "127.0.0.1");
    sistem_ayarlari::baglanti_testi_ayarla(dinleyici.serverPort(), test::BEKLEME_SINIRI_MS);
    kurulum::yaz(kurulum::MAGAZA_UYGULAMA_LINKI, "ms-windows-store://pdp/?ProductId=9NTEST");
    std::vector<QString> acilan;
    // Records each opened address and reports success, so nothing external is launched.
    masaustu::acici_ayarla([&](const QString& a) {
        acilan.push_back(a);
        return true;
    });
    cevap = {true, "2.0", false, "ms-windows-store://pdp/?ProductId=9NTEST", "Salon planı iyileştirmeleri"};
    kit::test::MesajYakalayici kutular;
    // Only the first box gets a queued answer.
    kutular.yanitla({false});   // ilk soruya "Hayır"
    auto* e = kur();
    e->btn_guncelleme->click();
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() > 0; }));
    EXPECT_EQ(kutular.son().baslik, "Yeni Güncelleme Mevcut");
    EXPECT_EQ(kutular.son().cozulen_tip, "askyesno");
    EXPECT_EQ(kutular.son().mesaj,
              "Zelvo Tovalin Sistemi'nin yeni bir sürümü (v2.0) mevcut!\n\nGüncelleme Notları:\nSalon planı "
              "iyileştirmeleri\n\nWindows arka planda otomatik güncelleyecektir. Beklemeden hemen güncellemeyi almak "
              "için Microsoft Store'u açmak ister misiniz?");
    // "Hayır": güncelleme bekler, buton amber.
    EXPECT_TRUE(amber_mi(e));
    EXPECT_EQ(bekleyen()[0], "2.0");
    EXPECT_TRUE(acilan.empty());

    // Amber buton: bağlantı testi, sonra aynı soru; "Evet" mağazayı açar ve temizler.
    kutular.temizle();
    e->btn_guncelleme->click();
    EXPECT_EQ(e->btn_guncelleme->text(), " Bağlantı Kontrol Ediliyor...");
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() > 0; }));
    EXPECT_EQ(kutular.son().baslik, "Yeni Güncelleme Mevcut");
    EXPECT_EQ(acilan, std::vector<QString>{"ms-windows-store://pdp/?ProductId=9NTEST"});
    EXPECT_EQ(bekleyen(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_TRUE(amber_mi(e)) << "buton ekran yeniden kurulana kadar durumunu korur";
    // Still 1: the second question comes from the stored pending keys, not from another checker
    // call.
    EXPECT_EQ(denetim_sayisi.load(), 1);
    delete e;
}

// Uses the real checker against a local HTTPS endpoint whose certificate is added to the trust
// list.
TEST_F(SistemAyarlari, ElIleDenetimYerelHttpsUcNoktasiyla) {
    test::YerelHttpsSunucusu sunucu;
    ASSERT_TRUE(sunucu.hazir()) << sunucu.hata();
    ASSERT_TRUE(guven_listesi_uygula(sunucu.sertifika()));
    // The JSON text "true" is stored as "True", and " Notlar " is stored trimmed as "Notlar".
    sunucu.cevap_ayarla("/surum", 200, R"({"surum": "1.1", "zorunlu": "true", "notlar": " Notlar "})");
    kurulum::yaz(kurulum::GUNCELLEME_ADRESI, sunucu.adres("/surum"));
    // The API key contains non-ASCII letters.
    kurulum::yaz(kurulum::GUNCELLEME_API_ANAHTARI, "anahtar-ÇĞ");
    kurulum::yaz(kurulum::MAGAZA_UYGULAMA_LINKI, "ms-windows-store://pdp/?ProductId=9NTEST");
    sistem_ayarlari::denetci_ayarla({});   // gerçek denetçi
    // The longer timeout keeps the real request within limits on a busy machine.
    surum_denetcisi::zaman_asimi_ayarla(test::BEKLEME_SINIRI_MS);   // yüklü makinede de yetişsin
    QTcpServer dinleyici;
    ASSERT_TRUE(dinleyici.listen(QHostAddress::LocalHost, 0));
    kurulum::yaz(kurulum::BAGLANTI_TEST_SUNUCUSU, "127.0.0.1");
    sistem_ayarlari::baglanti_testi_ayarla(dinleyici.serverPort(), test::BEKLEME_SINIRI_MS);
    // Constructed with false. The pending keys remain afterwards, as checked below.
    kit::test::MesajYakalayici kutular(false);
    auto* e = kur();
    e->btn_guncelleme->click();
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() > 0; }));
    EXPECT_EQ(kutular.son().baslik, "Yeni Güncelleme Mevcut");
    EXPECT_TRUE(amber_mi(e));
    EXPECT_EQ(bekleyen(), (std::vector<std::string>{"1.1", "ms-windows-store://pdp/?ProductId=9NTEST", "Notlar", "True"}));
    EXPECT_EQ(ayar_getir("son_guncelleme_kontrolu"), "1800000000.5");
    delete e;
}

// A successful manual backup shows a 3500 ms toast, writes exactly one "yedek_" file and rebuilds
// the list with it.
TEST_F(SistemAyarlari, ManuelYedekDosyaEklerListeyiYeniler) {
    kit::test::UyariYakalayici uyarilar;
    auto* e = kur();
    // Boş klasör satırı: tam yol ve " klasörü şu an boş.".
    EXPECT_EQ(satirlar(e), QStringList{"  " + QString::fromStdString(YEDEK_KLASORU()) + " klasörü şu an boş."});
    e->btn_manuel_yedek->click();
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, "Başarılı");
    EXPECT_EQ(uyarilar.son().mesaj, "Sistemin güncel yedeği 'Yedekler' klasörüne başarıyla kaydedildi.");
    EXPECT_EQ(uyarilar.son().sure, 3500);
    // Runs pending deferred deletions, so labels from the previous list that were removed with
    // deleteLater no longer appear among the frame's children.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList s = satirlar(e);
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(s[0].startsWith("  yedek_") && s[0].endsWith(".db")) << s[0].toStdString();
    int dosya = 0;
    // rfind with start position 0 is a prefix test, so only names that begin with "yedek_" are
    // counted.
    for (const auto& g : fs::directory_iterator(YEDEK_KLASORU())) dosya += g.path().filename().string().rfind("yedek_", 0) == 0;
    EXPECT_EQ(dosya, 1);
    delete e;
}

// A file placed at the backup folder's path makes the backup fail. The toast must carry the reason
// after the fixed prefix.
TEST_F(SistemAyarlari, ManuelYedekBasarisizsaHataGosterir) {
    test::dosya_yaz(YEDEK_KLASORU(), "klasör yerine dosya");
    kit::test::UyariYakalayici uyarilar;
    auto* e = kur();
    // Captures stdout only to keep the failure output out of the test log.
    testing::internal::CaptureStdout();
    e->btn_manuel_yedek->click();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, "Hata");
    EXPECT_EQ(uyarilar.son().renk, "#ae3a3a");
    EXPECT_TRUE(uyarilar.son().mesaj.startsWith("Yedek alınamadı:\n")) << uyarilar.son().mesaj.toStdString();
    EXPECT_GT(uyarilar.son().mesaj.size(), QString("Yedek alınamadı:\n").size()) << "sebep yazılmalı";
    delete e;
}

// Rows are in descending byte order of the name, so uppercase "NOT.PDF" sorts last. Lowercase
// ".db" names share one glyph, lowercase ".pdf" gets another, and every other name, including the
// uppercase ".DB" and ".PDF", gets a third.
TEST_F(SistemAyarlari, YedekListesiSiralamaVeSimgeler) {
    fs::create_directories(YEDEK_KLASORU());
    const fs::path k = YEDEK_KLASORU();
    for (const char* ad : {"kurtarma_yedegi_20250101_000000.db", "yedek_20250301_101010.db",
                           "yedek_20250302_101010.db", "rapor.pdf", "NOT.PDF", "liste.DB", "a.txt"})
        test::dosya_yaz(k / ad, "x");
    // The subdirectory must not appear as a row.
    fs::create_directories(k / "alt_klasor");
    auto* e = kur();
    EXPECT_EQ(satirlar(e), (QStringList{"  yedek_20250302_101010.db", "  yedek_20250301_101010.db", "  rapor.pdf",
                                        "  liste.DB", "  kurtarma_yedegi_20250101_000000.db", "  a.txt", "  NOT.PDF"}));
    std::vector<int> glifler;
    for (QLabel* l : e->yedekler_frame->findChildren<QLabel*>("satir_ikonu")) glifler.push_back(l->property("glif").toInt());
    EXPECT_EQ(glifler, (std::vector<int>{0xE105, 0xE105, 0xEA90, 0xE7C3, 0xE105, 0xE7C3, 0xE7C3}));
    delete e;
}

TEST_F(SistemAyarlari, YedekListesiBosVeritabaniDosyasiniGostermez) {
    // Boşaltılmış veritabanının eski sürümlerde kalan 0 baytlık kopyaları
    // geri yüklenemez: listede yer almaz. Yalnız onlar varsa klasör boş görünür.
    const fs::path k = YEDEK_KLASORU();
    fs::create_directories(k);
    test::dosya_yaz(k / "kurtarma_yedegi_20250101_000000.db", "");
    test::dosya_yaz(k / "yedek_20250102_000000.db", "");
    auto* e = kur();
    EXPECT_EQ(satirlar(e), QStringList{"  " + QString::fromStdString(YEDEK_KLASORU()) + " klasörü şu an boş."});
    delete e;
    test::dosya_yaz(k / "yedek_20250103_000000.db", "x");
    test::dosya_yaz(k / "notlar.txt", "");
    e = kur();
    // A zero-byte ".txt" is still listed. Only the empty ".db" files are hidden.
    EXPECT_EQ(satirlar(e), (QStringList{"  yedek_20250103_000000.db", "  notlar.txt"}));
    delete e;
}

TEST_F(SistemAyarlari, YedekListesiSembolikBaglariGostermez) {
    // Yedek adlı sembolik bağlar yedek değildir: canlı veritabanına, Yedekler
    // dışındaki bir dosyaya giden ve kendini gösteren bağ listelenmez.
    const fs::path k = YEDEK_KLASORU();
    fs::create_directories(k);
    test::dosya_yaz(k / "yedek_20250101_000000.db", "x");
    test::dosya_yaz(ev.yol() / "disarida.db", "x");
    // A link to the live database file.
    fs::create_symlink(DB_NAME(), k / "yedek_20250102_000000.db");
    fs::create_symlink(ev.yol() / "disarida.db", k / "kurtarma_yedegi_20250103_000000.db");
    // A link whose target is its own name.
    fs::create_symlink("yedek_20250104_000000.db", k / "yedek_20250104_000000.db");
    auto* e = kur();
    EXPECT_EQ(satirlar(e), QStringList{"  yedek_20250101_000000.db"});
    delete e;
}

// The backup holds the row "12-Z", which is then deleted from the live database. Finding it again
// proves the restore happened.
TEST_F(SistemAyarlari, GeriYuklemeSecilenDosyaylaProgramiBitirir) {
    // Seçilecek yedek: içinde bir sınıf olan geçerli bir veritabanı.
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {"12-Z"});
        db.onayla();
    }
    fs::create_directories(YEDEK_KLASORU());
    const fs::path secilen = fs::path(YEDEK_KLASORU()) / "yedek_20250101_120000.db";
    fs::copy_file(DB_NAME(), secilen);
    {
        vt::Baglanti db;
        db.calistir("DELETE FROM siniflar");
        db.onayla();
    }
    kit::test::DosyaSeciciYakalayici secici;
    kit::test::MesajYakalayici kutular;
    kit::test::UyariYakalayici uyarilar;
    auto* e = kur();

    // Dosya seçilmedi: hiçbir şey olmaz.
    e->btn_geri_yukle->click();
    ASSERT_EQ(secici.sayi(), 1);
    EXPECT_EQ(secici.son().baslik, "Geri Yüklenecek Yedeği Seçin");
    EXPECT_EQ(secici.son().klasor, QString::fromStdString(YEDEK_KLASORU()));
    EXPECT_EQ(secici.son().filtre, "Veritabanı Yedekleri (*.db)");
    EXPECT_EQ(kutular.sayi(), 0);

    // "Hayır": değişiklik yok.
    secici.yanit_ayarla(QString::fromStdString(secilen.string()));
    kutular.yanitla({false});
    e->btn_geri_yukle->click();
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, "Kritik Uyarı");
    EXPECT_EQ(kutular.son().mesaj, "Seçtiğiniz yedek dosyası mevcut sistemin üzerine yazılacaktır.\n\nEmin misiniz?");
    EXPECT_TRUE(bitis_kodlari.empty());

    // Olmayan dosya: "Hata" bildirimi, program sürer.
    kutular.temizle();
    // A path that does not exist ends in an error toast and the program keeps running.
    secici.yanit_ayarla(QString::fromStdString((fs::path(YEDEK_KLASORU()) / "yok.db").string()));
    e->btn_geri_yukle->click();
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, "Hata");
    EXPECT_EQ(uyarilar.son().mesaj, "Seçilen yedek dosyası bulunamadı.");
    EXPECT_TRUE(bitis_kodlari.empty());

    // "Evet": yükler, bilgi kutusundan sonra program 0 koduyla biter.
    kutular.temizle();
    secici.yanit_ayarla(QString::fromStdString(secilen.string()));
    // The observer records, at the moment the success box appears, whether an exit had already
    // been requested. false is expected, so the exit must come after the box.
    bool kutuda_bitmisti = true;
    kutular.gozlemci = [&](OzelMesajKutusu& k) {
        if (k.windowTitle() == "Yedek Yüklendi") kutuda_bitmisti = !bitis_kodlari.empty();
    };
    e->btn_geri_yukle->click();
    // Two boxes in this round: the confirmation and the success notice.
    ASSERT_EQ(kutular.sayi(), 2);
    EXPECT_EQ(kutular.son().baslik, "Yedek Yüklendi");
    EXPECT_EQ(kutular.son().mesaj,
              "Veritabanı yedeği başarıyla yüklendi.\n\nDeğişikliklerin uygulanması için program şimdi "
              "kapatılacaktır. Lütfen programı yeniden açın.");
    EXPECT_FALSE(kutuda_bitmisti);
    EXPECT_EQ(bitis_kodlari, std::vector<int>{0});
    vt::Baglanti db;
    // The restored file replaced the live database, so the deleted row is back.
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM siniflar WHERE sinif_adi = ?", {"12-Z"})->tam(), 1);
    delete e;
}

// The real main window runs its own event loop. The click is queued with a zero singleShot so it
// fires inside exec(), and the restore must end that loop with code 0 and hide the window.
TEST_F(SistemAyarlari, AnaPenceredeGeriYuklemeOlayDongusunuSifirlaBitirir) {
    // Ana pencere "ayarlar" anahtarıyla bu ekranı kurar; geri yükleme programı
    // ana pencerenin kapanış yolundan 0 koduyla bitirir.
    fs::create_directories(YEDEK_KLASORU());
    const fs::path secilen = fs::path(YEDEK_KLASORU()) / "yedek_20250101_120000.db";
    fs::copy_file(DB_NAME(), secilen);
    // The picker capture is built with the backup path as its reply.
    kit::test::DosyaSeciciYakalayici secici(QString::fromStdString(secilen.string()));
    kit::test::MesajYakalayici kutular;
    // Captures stdout only to keep the main window's start-up output out of the test log.
    testing::internal::CaptureStdout();
    TovalinArayuz p;
    testing::internal::GetCapturedStdout();
    p.show();
    p.show_sistem_ayarlari();
    auto* e = p.findChild<SistemAyarlariEkrani*>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(p.btn_ayarlar->property("aktif").toBool());
    QTimer::singleShot(0, e->btn_geri_yukle, &QPushButton::click);
    const int kod = QApplication::exec();
    EXPECT_EQ(kod, 0);
    EXPECT_FALSE(p.isVisible());
    ASSERT_EQ(kutular.sayi(), 2);
    EXPECT_EQ(kutular.son().baslik, "Yedek Yüklendi");
}

// Each radio click saves the matching text and switches the appearance at once.
TEST_F(SistemAyarlari, TemaSecimiKaydedilirVeHemenUygulanir) {
    ayar_kaydet("tema_tercihi", std::string("Koyu Tema"));
    auto* e = kur();
    EXPECT_TRUE(e->tema_koyu->isChecked());
    e->tema_acik->click();
    EXPECT_EQ(ayar_getir("tema_tercihi"), "Açık Tema");
    EXPECT_EQ(renkler::gorunum(), renkler::Gorunum::Acik);
    EXPECT_TRUE(e->tema_acik->isChecked());
    e->tema_koyu->click();
    EXPECT_EQ(ayar_getir("tema_tercihi"), "Koyu Tema");
    EXPECT_EQ(renkler::gorunum(), renkler::Gorunum::Koyu);
    delete e;
    // Kayıtlı başka bir değer koyu gösterilir.
    ayar_kaydet("tema_tercihi", std::string("Mavi"));
    e = kur();
    EXPECT_TRUE(e->tema_koyu->isChecked());
    delete e;
}

// A trigger aborts inserts of the theme row, so saving fails. The radio buttons, appearance and
// stored value must all return to the saved dark theme.
TEST_F(SistemAyarlari, TemaKaydedilemezseHataVeKayitliSecimGeriGelir) {
    ayar_kaydet("tema_tercihi", std::string("Koyu Tema"));
    {
        vt::Baglanti db;
        db.calistir("CREATE TRIGGER tema_kilidi BEFORE INSERT ON dagitim_ayarlari "
                    "WHEN NEW.ayar_adi = 'tema_tercihi' BEGIN SELECT RAISE(ABORT, 'yazılamadı'); END");
        db.onayla();
    }
    kit::test::UyariYakalayici uyarilar;
    auto* e = kur();
    // Captures stdout only to keep the failure output out of the test log.
    testing::internal::CaptureStdout();
    e->tema_acik->click();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(uyarilar.sayi(), 1);
    EXPECT_EQ(uyarilar.son().baslik, "Hata");
    EXPECT_TRUE(e->tema_koyu->isChecked());
    EXPECT_FALSE(e->tema_acik->isChecked());
    EXPECT_EQ(renkler::gorunum(), renkler::Gorunum::Koyu);
    EXPECT_EQ(ayar_getir("tema_tercihi"), "Koyu Tema");
    delete e;
}

// The new-term button opens a visible window named "sifirla_win" under the parent. Each
// information button must add at least one dialog.
TEST_F(SistemAyarlari, YeniDonemVeBilgiPencereleriButonlari) {
    auto* e = kur();
    EXPECT_EQ(e->btn_yeni_donem->text(), " Yeni Döneme Hazırla");
    EXPECT_EQ(e->btn_iletisim->text(), " İletişim Ekranını Aç");
    EXPECT_EQ(e->btn_gizlilik->text(), "📜 Gizlilik ve KVKK");
    EXPECT_EQ(e->btn_lisans->text(), "⚖️ Lisans Sözleşmesi");
    EXPECT_EQ(e->btn_manuel_yedek->text(), " Manuel Yedek Al");
    EXPECT_EQ(e->btn_geri_yukle->text(), " Yedekten Geri Yükle");

    e->btn_yeni_donem->click();
    auto* w = ust.findChild<AkilliToplevel*>("sifirla_win");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Yeni Dönem Hazırlığı");
    EXPECT_TRUE(w->isVisible());
    w->close();

    // Visible dialogs are closed and deferred deletions are run after each click, so the next
    // button's count starts from a clean baseline.
    for (QPushButton* b : {e->btn_gizlilik, e->btn_lisans, e->btn_iletisim}) {
        const auto once = ust.findChildren<QDialog*>().size();
        b->click();
        const auto yeni = ust.findChildren<QDialog*>();
        EXPECT_GT(yeni.size(), once) << b->text().toStdString();
        for (QDialog* d : yeni)
            if (d->isVisible()) d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete e;
}

// Ayarlar okunamazken kurulan ekran sessizce "güncel" ve koyu tema göstermez:
// okunamayan her bilgi için "Hata" bildirimi nedeniyle çıkar.
TEST_F(SistemAyarlari, AyarlarOkunamayincaKurulumHataBildirir) {
    {
        // Renaming the settings table makes every settings read fail with "no such table".
        vt::Baglanti db;
        db.calistir("ALTER TABLE dagitim_ayarlari RENAME TO yedek");
    }
    kit::test::UyariYakalayici uyarilar;
    testing::internal::CaptureStdout();
    auto* e = kur();
    // Waits for background jobs and queued timers so that every error toast has arrived before
    // they are inspected.
    EXPECT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
    EXPECT_TRUE(test::zamanlayicilar_calissin(0));
    testing::internal::GetCapturedStdout();
    QStringList mesajlar;
    for (const auto& u : uyarilar.kayitlar()) {
        EXPECT_EQ(u.baslik, "Hata") << u.mesaj.toStdString();
        mesajlar << u.mesaj;
    }
    const QString neden = QStringLiteral("no such table: dagitim_ayarlari");
    EXPECT_TRUE(mesajlar.contains("Bekleyen güncelleme bilgisi okunamadı:\n" + neden)) << mesajlar.join("|").toStdString();
    EXPECT_TRUE(mesajlar.contains("Tema tercihi okunamadı:\n" + neden)) << mesajlar.join("|").toStdString();
    // After the read errors, the screen falls back to the up-to-date look and the dark theme.
    EXPECT_TRUE(mavi_mi(e));
    EXPECT_TRUE(e->tema_koyu->isChecked());
    delete e;
    vt::Baglanti db;
    // Restores the table name so TearDown and later tests find the settings table again.
    db.calistir("ALTER TABLE yedek RENAME TO dagitim_ayarlari");
}
