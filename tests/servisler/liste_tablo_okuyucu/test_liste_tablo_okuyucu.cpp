/*
 * Tests reading e-Okul class lists from legacy .xls workbooks: the pure cell rules
 * (number-to-text, row text and cleaned cells, student row recognition) and the full load through
 * eokul_excel_cozumle into the database. The database fixtures load the registry, then prepare the
 * database in a temporary home, and compare the resulting classes, rooms and students through the
 * liste_test helpers. Rejection cases compare a full dump taken before and after, so a failed read
 * must leave the school untouched. Hooks from the file-snapshot layer change the file at a named
 * stage ("okurken", "okundu") or hold it open from another process.
 */
#include "ortak/donan_dosya_sistemi.h"
#include "ortak/goruntu_kancasi.h"
#include "platform/xls_okuma/xls_okuma.h"
#include "servisler/liste_pdf_okuyucu/liste_fikstur.h"
#include "servisler/liste_tablo_okuyucu/liste_tablo_okuyucu.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace sinif_listesi;
using liste_test::OgrenciDurumu;

namespace {

// Fixture paths are resolved from the source tree, not the working directory, so the tests run
// from any build directory.
std::string fikstur(const char* ad) {
    return (test::kaynak_agaci() / "tests/servisler/liste_tablo_okuyucu" / ad).string();
}

// The stdout produced while preparing the database is captured and thrown away; the registry has
// to be loaded before the database is prepared.
struct TabloVt : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        kayit_merkezi_yukle();
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
};

}  // namespace

// Whole values always print with one decimal (1234 gives "1234.0", 0 gives "0.0", -7 gives
// "-7.0"), while fractional values keep their shortest form (10.05 stays "10.05").
TEST(TabloKurallari, SayiHucresininMetni) {
    const std::pair<double, const char*> durumlar[] = {
        {1234, "1234.0"}, {2.5, "2.5"}, {0, "0.0"}, {-7, "-7.0"}, {10.05, "10.05"}, {0.1, "0.1"}, {39876.75, "39876.75"},
    };
    for (auto [d, m] : durumlar) EXPECT_EQ(sayi_metni(d), m) << d;
}

TEST(TabloKurallari, SatirMetniVeTemizHucreler) {
    // 1.0 | 123.0 | "Ayşe" | "Yılmaz" | "Kız" | boş | 0 | "10.05"
    const Birim b = tablo_birimi({"1.0", "123.0", "Ayşe", "Yılmaz", "Kız", "", "0.0", "10.05"},
                                 {true, true, true, true, true, false, false, true});
    // Only cells whose flag is true join the row text, so the empty cell and the "0.0" cell are
    // left out.
    EXPECT_EQ(b.metin, "1.0 123.0 Ayşe Yılmaz Kız 10.05");
    // The upper-case form follows Turkish rules, so "Kız" becomes "KIZ" with a dotless capital I.
    EXPECT_EQ(b.upper, "1.0 123.0 AYŞE YILMAZ KIZ 10.05");
    // The cleaned cells ignore the flags: "0.0" is kept as "0", only the empty cell is dropped, a
    // trailing ".0" is removed and "10.05" is expected as "105".
    EXPECT_EQ(b.hucreler, (std::vector<std::string>{"1", "123", "Ayşe", "Yılmaz", "Kız", "0", "105"}));

    struct Durum {
        std::vector<std::string> hucreler;
        bool ogrenci;
        ListeOgrencisi beklenen;
    };
    // The number must be all digits and keeps its leading zero ("0123"), and the name cells are
    // joined and upper-cased the Turkish way (ismail gives İSMAİL, ışık gives IŞIK). Cells after
    // the gender ("Yatılı") are ignored, a missing gender gives Erkek for "Ayşe Yılmaz" but Kız
    // for "Ayşe" "Kızılay", and header rows, rows without a name and non-digit numbers are
    // rejected.
    const std::vector<Durum> durumlar = {
        {{"1", "123", "Ayşe", "Yılmaz", "Kız"}, true, {"123", "AYŞE YILMAZ", "Kız"}},
        {{"1", "123", "Ayşe Yılmaz"}, true, {"123", "AYŞE YILMAZ", "Erkek"}},
        {{"1", "0123", "ismail", "ışık", "Erkek", "Yatılı"}, true, {"0123", "İSMAİL IŞIK", "Erkek"}},
        {{"2", "124", "Mehmet", "Kızıltaş", "Erkek"}, true, {"124", "MEHMET KIZILTAŞ", "Erkek"}},
        {{"3", "125", "Ayşe", "Kızılay"}, true, {"125", "AYŞE KIZILAY", "Kız"}},
        {{"S.No", "Okul No", "Adı", "Soyadı"}, false, {}},
        {{"1", "123"}, false, {}},
        {{"1", "12a", "Ali"}, false, {}},
    };
    for (const auto& d : durumlar) {
        Birim r;
        r.tablo_satiri = true;
        r.hucreler = d.hucreler;
        auto o = tablo_ogrenci_satiri(r);
        // Every case has at least two cells, so hucreler[1] is always valid in the failure
        // message.
        ASSERT_EQ(o.has_value(), d.ogrenci) << d.hucreler[1];
        if (o) EXPECT_EQ(*o, d.beklenen);
    }
}

TEST_F(TabloVt, TamYuklemeXlsIlkSayfadan) {
    // The pre-existing record 9 in 12-Z is absent from the expected student map, so a full load
    // replaces earlier students rather than merging with them.
    liste_test::kayitlari_yaz({{"9", "ESKİ", "12-Z"}});
    const CozumlemeSonucu s = eokul_excel_cozumle(fikstur("tam_liste.xls"));
    // Four classes and six students are expected from the first sheet; the preschool class is
    // reported in ek_mesaj and none of its students are counted.
    EXPECT_EQ(s.yeni_sinif, 4);
    EXPECT_EQ(s.yeni_ogrenci, 6);
    EXPECT_EQ(s.ek_mesaj, " Ana Sınıfı tespit edildi, öğrencileri sisteme yüklenmedi.");
    // İkinci sayfadaki sınıf okunmaz; eğik çizgili hazırlık başlığı kendi
    // sınıfını açar, öğrencisi bir önceki sınıfa (10-C) karışmaz.
    EXPECT_EQ(liste_test::siniflar(), (std::vector<std::string>{"10-C", "9-B", "HZ-A", "HZ-B"}));
    EXPECT_EQ(liste_test::salonlar(), (std::map<std::string, std::string>{
                                          {"10-C", "7x3"}, {"9-B", "7x3"}, {"HZ-A", "7x3"}, {"HZ-B", "7x3"}}));
    const std::map<std::string, OgrenciDurumu> beklenen = {
        {"501", {"ELA ER", "Kız", "HZ-A", "Normal", "Sınıf Sınavı"}},
        {"601", {"MEHMET KIZILTAŞ", "Erkek", "9-B", "Normal", "Sınıf Sınavı"}},
        {"0602", {"AYŞE YILMAZ", "Erkek", "9-B", "Normal", "Sınıf Sınavı"}},
        {"801", {"ZEYNEP ÖZ", "Kız", "10-C", "Normal", "Sınıf Sınavı"}},
        {"802", {"IŞIK ÇELİK", "Erkek", "10-C", "Normal", "Sınıf Sınavı"}},
        {"803", {"ALİ VELİ", "Erkek", "HZ-B", "Normal", "Sınıf Sınavı"}},
    };
    // "0602" stays a distinct key with its leading zero, and each student expects Normal seating
    // and Sınıf Sınavı.
    EXPECT_EQ(liste_test::ogrenciler(), beklenen);
}

// Ad hücrelerindeki NUL, sekme, satır sonu, yön değiştiren karakterler ve
// sıfır genişlikli / yön işaretleri (U+200B-U+200F, U+FEFF, U+061C) adla
// birlikte saklanmaz; yalnız bunlardan oluşan hücre ada boşluk katmaz.
TEST_F(TabloVt, AdlardakiGorunmezKarakterlerSaklanmaz) {
    const CozumlemeSonucu s = eokul_excel_cozumle(fikstur("kontrol_karakterli.xls"));
    // All seven rows load; what is checked is only that the stored names come out without the
    // invisible characters.
    EXPECT_EQ(s.yeni_ogrenci, 7);
    const std::map<std::string, OgrenciDurumu> beklenen = {
        {"101", {"ALİ VELİ", "Erkek", "9-A", "Normal", "Sınıf Sınavı"}},
        {"102", {"İLA EVLEV", "Kız", "9-A", "Normal", "Sınıf Sınavı"}},
        {"103", {"CAN EMRE ER", "Erkek", "9-A", "Normal", "Sınıf Sınavı"}},
        {"104", {"EFE SU", "Erkek", "9-A", "Normal", "Sınıf Sınavı"}},
        {"105", {"DENİZ", "Kız", "9-A", "Normal", "Sınıf Sınavı"}},
        {"106", {"ZEROWIDTHBOM AY", "Erkek", "9-A", "Normal", "Sınıf Sınavı"}},
        {"107", {"NUR", "Kız", "9-A", "Normal", "Sınıf Sınavı"}},
    };
    EXPECT_EQ(liste_test::ogrenciler(), beklenen);
}

TEST_F(TabloVt, XlsOlmayanDosyaAcikMesajlaGeriCevrilir) {
    liste_test::kayitlari_yaz({{"1", "ALİ VELİ", "9-A"}});
    const std::string once = liste_test::dokum();
    test::dosya_yaz(ev.yol() / "liste.xlsx", "PK\x03\x04 sahte");
    test::dosya_yaz(ev.yol() / "liste.csv", "1;123;Ali;Veli;Erkek\n");
    // FAIL() is fatal and returns from the test, so a file that loads without throwing stops the
    // loop at that file.
    for (const char* ad : {"liste.xlsx", "liste.csv"}) {
        try {
            eokul_excel_cozumle((ev.yol() / ad).string());
            FAIL() << ad;
        } catch (const xls_okuma::XlsOkumaHatasi& e) {
            EXPECT_NE(std::string(e.what()).find(".xlsx ve .csv dosyaları desteklenmez"), std::string::npos) << e.what();
        }
    }
    // A missing path throws the same error type, and the dump comparison shows that none of the
    // three attempts wrote anything.
    EXPECT_THROW(eokul_excel_cozumle((ev.yol() / "yok.xls").string()), xls_okuma::XlsOkumaHatasi);
    EXPECT_EQ(liste_test::dokum(), once);
}

// Okunurken yerinde değişen .xls (kısaltılmadan üzerine yazılan, değişme
// zamanı geri alınan, kısaltılıp yeniden yazılan): liste iki dosyanın
// karışımı olmaz, "Dosya okunurken değişti" reddi gelir ve okul olduğu gibi
// kalır. Değişmeyen dosya eski listenin, okumadan önce değişen dosya yeni
// listenin tamamıdır.
TEST_F(TabloVt, OkunurkenDegisenXlsKarisikListeVermez) {
    using goruntu_testi::Degisim;
    const std::string eski = test::dosya_oku(fikstur("buyuk_eski.xls"));
    const std::string yeni = test::dosya_oku(fikstur("buyuk_yeni.xls"));
    // Equal sizes let a same-size overwrite swap one list for the other without the length giving
    // it away.
    ASSERT_EQ(eski.size(), yeni.size());
    ASSERT_GT(eski.size(), std::size_t{128} << 10);   // birden çok 64 KB'lık parça
    const std::string dosya = (ev.yol() / "liste.xls").string();
    // The new file is loaded first only to record its student list, and the old file is loaded
    // second, so the database holds eski_liste when the loop starts.
    test::dosya_yaz(dosya, yeni);
    eokul_excel_cozumle(dosya);
    const auto yeni_liste = liste_test::ogrenciler();
    test::dosya_yaz(dosya, eski);
    const CozumlemeSonucu ilk = eokul_excel_cozumle(dosya);
    EXPECT_EQ(ilk.yeni_ogrenci, 1200);
    const auto eski_liste = liste_test::ogrenciler();
    ASSERT_EQ(eski_liste.size(), 1200u);
    ASSERT_EQ(yeni_liste.size(), 1200u);
    // The two lists must differ, otherwise a mixed or wrong read could not be told apart from a
    // correct one.
    ASSERT_NE(eski_liste, yeni_liste);

    const struct {
        const char* asama;
        Degisim degisim;
    } durumlar[] = {
        {"okurken", Degisim::UzerineYaz},
        {"okurken", Degisim::AyniBoyAyniZaman},
        {"okurken", Degisim::KisaltipYaz},
        {"okundu", Degisim::AyniBoyAyniZaman},
        {"okundu", Degisim::UzerineYaz},
        {"okurken", Degisim::Yok},
    };
    // Each case restores the old bytes and takes a fresh dump, so an earlier case cannot leave the
    // file or the school in a changed state.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.asama) + " / " + goruntu_testi::ad(d.degisim));
        test::dosya_yaz(dosya, eski);
        const std::string once = liste_test::dokum();
        std::string hata;
        {
            // The hook lives only in this block, so its destructor runs before the results are
            // checked.
            goruntu_testi::AsamadaDegistir kanca(d.asama, dosya, yeni, d.degisim);
            try {
                eokul_excel_cozumle(dosya);
            } catch (const std::exception& e) {
                hata = e.what();
            }
            // vardi() guards against a false pass where the read finished before the stage the
            // hook waits for.
            EXPECT_TRUE(kanca.vardi()) << "okuma aşamaya varmadı";
        }
        // Degisim::Yok is the control case: the hook fires but changes nothing, so the read must
        // succeed and give exactly the old list.
        if (d.degisim == Degisim::Yok) {
            EXPECT_EQ(hata, "");
            EXPECT_EQ(liste_test::ogrenciler(), eski_liste);
            continue;
        }
        // Every real change, whether during or after the read, must produce this exact rejection
        // text, with the file name taken from the path.
        EXPECT_EQ(hata, "Excel dosyası okunmadı: liste.xls\n\nDosya okunurken değişti: başka bir program (bir "
                        "kopyalama, eşitleme ya da kaydetme) dosyayı aynı anda yazıyordu. Yazma bittikten sonra "
                        "dosyayı yeniden seçin. Hiçbir şey değişmedi.");
        EXPECT_EQ(liste_test::dokum(), once) << "okul değişti";
    }
    // Okuma başlamadan değişen dosya: yeni listenin tamamı.
    test::dosya_yaz(dosya, yeni);
    eokul_excel_cozumle(dosya);
    EXPECT_EQ(liste_test::ogrenciler(), yeni_liste);
}

// Başka bir programın yazmak için açık tuttuğu .xls (yerinde yazan bir
// kopyalama: iki yazması arasındaki hali tutarlı ama yarı eski yarı yeni
// olabilir; listeyi açık tutan LibreOffice) okunmaz: okumadan önce ya da
// okunurken yazmak için açılan dosya reddedilir, okul değişmez. Ret programı
// adıyla söyler; dosyanın yarım olduğunu yalnız bileşik dosya sonundan
// öteye sektör bildiriyorsa söyler. Yalnız okumak için açık tutulan ya da
// yazan program kapattıktan sonraki dosya okunur.
TEST_F(TabloVt, BaskaProgramYazarkenXlsOkunmaz) {
    const std::string eski = test::dosya_oku(fikstur("buyuk_eski.xls"));
    const std::string dosya = (ev.yol() / "liste.xls").string();
    const std::string bas = "Excel dosyası okunmadı: liste.xls";
    // The last argument is false because a whole file that is only held open must not be reported
    // as half-written.
    const std::string yaziliyor = dosya_goruntusu::yaziliyor_metni(bas, {"yazan_program"}, false);
    // An empty string from the lambda means the load succeeded, and any exception text is returned
    // as the result.
    auto oku = [&] {
        try {
            eokul_excel_cozumle(dosya);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const std::string once = liste_test::dokum();
    const std::vector<goruntu_testi::TutulanDosya> durumlar = {
        {"yazmak için açık", eski, O_WRONLY, goruntu_testi::YAZAN_ADI, "yazan_program", false},
        {"okuyup yazmak için açık", eski, O_RDWR, goruntu_testi::YAZAN_ADI, "yazan_program", false},
        {"LibreOffice'te açık", eski, O_RDWR, "soffice.bin", "LibreOffice", false},
        {"yarısı yazılmış", eski.substr(0, eski.size() / 2 / 512 * 512), O_WRONLY, goruntu_testi::YAZAN_ADI,
         "yazan_program", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::dosya_yaz(dosya, d.baytlar);
        // The holder process opens the file with the given mode under the given process name, and
        // d.metin builds the expected rejection from the file name prefix.
        goruntu_testi::AcikTutanSurec yazan(dosya, d.kip, d.program);
        EXPECT_EQ(oku(), d.metin(bas));
        EXPECT_EQ(liste_test::dokum(), once) << "okul değişti";
    }
    test::dosya_yaz(dosya, eski);
    {
        // Okuma başladıktan sonra yazmak için açılan dosya da.
        std::unique_ptr<goruntu_testi::AcikTutanSurec> yazan;
        // The callback opens the writer only on the first "okurken" stage; later calls see yazan
        // already set and do nothing.
        dosya_goruntusu::test::kanca_ayarla([&](std::string_view a) {
            if (a == "okurken" && !yazan) yazan = std::make_unique<goruntu_testi::AcikTutanSurec>(dosya, O_WRONLY);
        });
        EXPECT_EQ(oku(), yaziliyor);
        // The hook is cleared before yazan goes out of scope, because the lambda holds yazan by
        // reference and later reads would otherwise call into a dead object.
        dosya_goruntusu::test::kanca_ayarla(nullptr);
        EXPECT_TRUE(yazan) << "okuma aşamaya varmadı";
        EXPECT_EQ(liste_test::dokum(), once) << "okul değişti";
    }
    {
        // A read-only holder does not block the load, so the result is empty.
        goruntu_testi::AcikTutanSurec okuyan(dosya, O_RDONLY);
        EXPECT_EQ(oku(), "");
    }
    goruntu_testi::AcikTutanSurec yazan(dosya, O_WRONLY);
    EXPECT_EQ(oku(), yaziliyor);
    yazan.kapat();
    // Once the writer has closed the file, the same file loads and the full 1200 students appear.
    EXPECT_EQ(oku(), "");
    EXPECT_EQ(liste_test::ogrenciler().size(), 1200u);
}

// Yanıt vermeyen bir ağ paylaşımında (donan bir FUSE dosya sistemi) bir
// dosyayı (yazmak için, yerel listeyle aynı ad ve düğüm numarasıyla) açık tutan
// başka bir süreç, yerel .xls listesinin yüklenmesini bekletmez: tarama o
// dosya sistemine hiç uğramaz.
TEST_F(TabloVt, DonanPaylasimdaAcikDosyaXlsYuklemesiniBekletmez) {
    const std::string dosya = (ev.yol() / "liste.xls").string();
    test::dosya_yaz(dosya, test::dosya_oku(fikstur("tam_liste.xls")));
    test::DonanDosyaSistemi paylasim(dosya);
    // The test is skipped rather than failed when the FUSE mount cannot be set up; kurulamadi()
    // gives the reason.
    if (!paylasim.kurulamadi().empty()) GTEST_SKIP() << paylasim.kurulamadi();
    paylasim.dondur();
    EXPECT_EQ(eokul_excel_cozumle(dosya).yeni_ogrenci, 6);
    // An empty takilanlar list shows that no call got stuck on the frozen file system, even though
    // a process there holds a file with the same name and inode.
    EXPECT_EQ(paylasim.takilanlar(), std::vector<std::string>{}) << "okuma donan dosya sistemine uğradı";
}
