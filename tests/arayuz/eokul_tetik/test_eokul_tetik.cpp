/*
 * Tests the student-list import end to end. Each test builds a real main window over a temporary
 * home and stubs the file dialog with a chosen answer. It then starts the import, either by
 * clicking the dashboard's "ogrenci" card button or by calling eokul_tetik::buton_eokul_tetikle
 * directly. The import finishes asynchronously and ends in one captured message box, so checks
 * after a trigger poll with test::bekle_ki. Results are read from the box title and text, the
 * card's status label and caption, and dumps of the stored lists taken before and after failing
 * runs.
 */
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/eokul_tetik/eokul_tetik.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "servisler/liste_pdf_okuyucu/liste_fikstur.h"
#include "test_yardimci.h"
#include "ui/ana_pano/ana_pano_ekrani.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct EokulTetik : ::testing::Test {
    // Temporary home directory; yol() builds every generated fixture path inside it.
    test::GeciciEv ev;
    std::unique_ptr<TovalinArayuz> pencere;
    // Answers any file dialog opened during the test with the value last given to yanit_ayarla; an
    // empty answer acts as a cancelled dialog, as the first test relies on.
    kit::test::DosyaSeciciYakalayici secici;

    void SetUp() override {
        // The registry is loaded before the window is constructed, and whatever the window prints
        // to stdout while being built is captured and thrown away.
        kayit_merkezi_yukle();
        testing::internal::CaptureStdout();
        pencere = std::make_unique<TovalinArayuz>();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        // Releases the window before the fixture's members, including the temporary home, are
        // destroyed.
        pencere.reset();
    }
    // qobject_cast yields null when the window's dashboard is not an AnaPanoEkrani, which is why
    // the first test asserts pano() before using it.
    AnaPanoEkrani* pano() const { return qobject_cast<AnaPanoEkrani*>(pencere->ana_pano_ekrani.data()); }
    QString kart_durumu(const char* k) const { return pano()->kartlar.at(k).lbl_durum->text(); }
    std::string yol(const char* ad) const { return (ev.yol() / ad).string(); }
    // xls fixtures are read from the source tree, not from the temporary home, so tests use them
    // as fixed inputs.
    std::string xls_fikstur(const char* ad) const {
        return (test::kaynak_agaci() / "tests/servisler/liste_tablo_okuyucu" / ad).string();
    }
};

}  // namespace

TEST_F(EokulTetik, OgrenciYukleButonuPdfYukleyipPanoyuTazeler) {
    ASSERT_TRUE(kanca_bul("eokul_tetikle"));
    ASSERT_TRUE(pano());
    // Three classes of five students each, so 3 × 5 = 15 students are expected after import.
    fikstur::sinif_listesi_yaz(yol("liste.PDF"), 3, 5);
    // Re-analyses the empty database so the card shows its first-load caption before clicking.
    pano()->durumu_analiz_et();
    auto& kart = pano()->kartlar.at("ogrenci");
    ASSERT_EQ(kart.btn->text(), "Öğrenci Yükle");
    // Unsaved text in the institution field; the successful import below is expected to clear it.
    pano()->entry_kurum->setText("kaydedilmemiş");

    kit::test::MesajYakalayici kutular;
    // Cancelling the dialog must end the import silently: no box appears and no student is stored.
    secici.yanit_ayarla({});   // vazgeçildi
    kart.btn->click();
    EXPECT_EQ(kutular.sayi(), 0);
    EXPECT_EQ(liste_test::say("ogrenciler"), 0);

    secici.yanit_ayarla(QString::fromStdString(yol("liste.PDF")));   // büyük harfli uzantı da PDF okuyucusuna gider
    // İş bitince düğme bir çift tıklama aralığı kapalı kalır (kuyruktaki tıklamalar yok sayılır).
    ASSERT_TRUE(test::bekle_ki([&] { return kart.btn->isEnabled(); }));
    kart.btn->click();
    // The success box arrives only after the asynchronous import finishes, so the box count is
    // polled.
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == 1; }));
    EXPECT_EQ(kutular.son().baslik, "Başarılı");
    EXPECT_EQ(kutular.son().mesaj, "Veriler Aktarıldı!\n\nSınıf Sayısı: 3\nÖğrenci: 15\n");
    // With data present, the status label reports 3 classes and 15 students and the button
    // switches to its update caption.
    EXPECT_EQ(kart_durumu("ogrenci"), "Sistemde şu an 3 sınıfa ait 15 öğrenci kayıtlı.");
    EXPECT_EQ(pano()->kartlar.at("ogrenci").btn->text(), "Öğrencileri\nGüncelle");
    EXPECT_EQ(pano()->entry_kurum->text(), "");
}

TEST_F(EokulTetik, XlsYuklemesiKurumBilgisiyleVeHatalar) {
    // The saved institution info is echoed at the end of the success text and copied into the
    // dashboard field; the empty school name leaves "Okul Adı: " with nothing after it.
    ayar_kaydet("kurum_bilgisi", std::string("ANKARA"));
    ayar_kaydet("okul_adi", std::string(""));
    kit::test::MesajYakalayici kutular;
    // This fixture yields 4 classes and 6 students and holds a kindergarten class whose students
    // are reported as not loaded.
    secici.yanit_ayarla(QString::fromStdString(xls_fikstur("tam_liste.xls")));
    eokul_tetik::buton_eokul_tetikle(pencere->baglam());
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == 1; }));
    EXPECT_EQ(kutular.son().mesaj,
              "Veriler Aktarıldı!\n\nSınıf Sayısı: 4\nÖğrenci: 6\n Ana Sınıfı tespit edildi, öğrencileri sisteme "
              "yüklenmedi.\n\nKurum: ANKARA\nOkul Adı: ");
    EXPECT_EQ(pano()->entry_kurum->text(), "ANKARA");

    // Snapshot of the stored lists; both rejected files below must leave it byte-for-byte the
    // same.
    const std::string once = liste_test::dokum();
    // Neither file is a readable old-format workbook; both the .xlsx-named file and the
    // extensionless one are expected to fail with the xls reader's format error.
    test::dosya_yaz(ev.yol() / "liste.xlsx", "PK\x03\x04");
    test::dosya_yaz(ev.yol() / "liste", "uzantısız");
    for (const char* ad : {"liste.xlsx", "liste"}) {
        secici.yanit_ayarla(QString::fromStdString(yol(ad)));
        // Each round waits for exactly one new box beyond the count it started with.
        const int once_kutu = kutular.sayi();
        testing::internal::CaptureStdout();
        eokul_tetik::buton_eokul_tetikle(pencere->baglam());
        ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == once_kutu + 1; }));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(kutular.son().baslik, "Hata");
        EXPECT_TRUE(kutular.son().mesaj.startsWith("Dosya hatası:\nBu dosya eski Excel çalışma kitabı (.xls) biçiminde "
                                                   "değil: "))
            << kutular.son().mesaj.toStdString();
    }
    EXPECT_EQ(liste_test::dokum(), once);
}

TEST_F(EokulTetik, PanonunGuncellemeButonuOkuyuculariKullanir) {
    // Six stored students in 9-A (1001–1005 and 1007) make the card offer an update instead of a
    // first load.
    liste_test::kayitlari_yaz({{"1001", "AYŞE YILMAZ", "9-A"}, {"1002", "MEHMET KAYA", "9-A"},
                               {"1003", "ZEYNEP DEMİR", "9-A"}, {"1004", "İSMAİL ÇELİK", "9-A"},
                               {"1005", "ÇAĞLA ŞAHİN", "9-A"}, {"1007", "GİDEN ÖĞRENCİ", "9-A"}});
    fikstur::sinif_listesi_yaz(yol("bir.pdf"), 1, 6);   // 9. SINIF / A: 1001..1006
    fikstur::sinif_listesi_yaz(yol("iki.pdf"), 2, 2);   // 9-A ve 10-B
    pano()->durumu_analiz_et();
    auto& kart = pano()->kartlar.at("ogrenci");
    ASSERT_EQ(kart.btn->text(), "Öğrencileri\nGüncelle");

    kit::test::MesajYakalayici kutular;
    // iki.pdf contains 10-B, which the database lacks, so the update is refused with a
    // class-mismatch error naming 10-B as missing.
    secici.yanit_ayarla(QString::fromStdString(yol("iki.pdf")));
    kart.btn->click();
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == 1; }));
    EXPECT_EQ(kutular.son().baslik, "Hata");
    EXPECT_TRUE(kutular.son().mesaj.startsWith("Güncelleme sırasında hata oluştu:\n\nSINIF UYUŞMAZLIĞI!"));
    EXPECT_TRUE(kutular.son().mesaj.contains("Eksik Sınıflar:\n10-B\n"));

    // bir.pdf holds 9-A with 1001–1006; against stored 1001–1005 and 1007, 1006 is added and 1007
    // removed, leaving 6 students in 1 class.
    secici.yanit_ayarla(QString::fromStdString(yol("bir.pdf")));
    // The button stays disabled briefly after each job, so the test waits for it before clicking
    // again.
    ASSERT_TRUE(test::bekle_ki([&] { return kart.btn->isEnabled(); }));
    kart.btn->click();
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == 2; }));
    EXPECT_EQ(kutular.son().baslik, "Güncelleme Raporu");
    EXPECT_TRUE(kutular.son().mesaj.contains("(Eklenen): 1 Öğrenci\n• Sınıfı Değişen: 0 Öğrenci\n• Okuldan "
                                             "Ayrılan (Silinen): 1 Öğrenci"))
        << kutular.son().mesaj.toStdString();
    EXPECT_EQ(kart_durumu("ogrenci"), "Sistemde şu an 1 sınıfa ait 6 öğrenci kayıtlı.");
}

// LibreOffice'in aynı kaynaktan yazdığı .xls sınıf listesi (boş metin hücreleriyle)
// ve PDF ikizi panodan aynı sınıfları, öğrencileri ve cinsiyetleri yükler.
TEST_F(EokulTetik, LibreOfficeXlsListesiPdfIkiziIleAyniYuklenir) {
    // The same class list in xls and PDF form must produce identical results.
    const auto lo = test::kaynak_agaci() / "tests/platform/xls_okuma/libreoffice";
    kit::test::MesajYakalayici kutular;
    // Imports one file and returns its success text together with dumps of classes, salonlar and
    // students, so two runs can be compared as one tuple.
    auto yukle = [&](const char* ad) {
        secici.yanit_ayarla(QString::fromStdString((lo / ad).string()));
        const int once_kutu = kutular.sayi();
        eokul_tetik::buton_eokul_tetikle(pencere->baglam());
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros cannot be used in a
        // lambda that returns a value.
        EXPECT_TRUE(test::bekle_ki([&] { return kutular.sayi() == once_kutu + 1; }));
        EXPECT_EQ(kutular.son().baslik, "Başarılı") << ad << ": " << kutular.son().mesaj.toStdString();
        return std::tuple{kutular.son().mesaj, liste_test::siniflar(), liste_test::salonlar(), liste_test::ogrenciler()};
    };
    const auto xls = yukle("sinif_listesi.xls");
    const auto pdf = yukle("sinif_listesi.pdf");
    EXPECT_EQ(std::get<0>(xls), "Veriler Aktarıldı!\n\nSınıf Sayısı: 2\nÖğrenci: 8\n");
    EXPECT_EQ(std::get<1>(xls), (std::vector<std::string>{"10-B", "9-A"}));
    EXPECT_EQ(std::get<3>(xls).size(), 8u);
    EXPECT_EQ(std::get<3>(xls).at("1003").adi_soyadi, "ALİ CAN DEMİR");
    EXPECT_EQ(std::get<3>(xls).at("2003").cinsiyet, "Kız");
    // The PDF is loaded after the xls over the same database, so equality means both imports
    // produce the same stored state and message.
    EXPECT_EQ(xls, pdf);
}

TEST_F(EokulTetik, VeritabaniYazilamazsaNedeniVeritabaniDosyaSuclanmaz) {
    // Dolu disk (dosya boyu sınırı): içe aktarma veritabanına yazamaz. Kutu
    // nedeni Türkçe söyler, seçilen dosyayı suçlamaz; veritabanı değişmez.
    fikstur::sinif_listesi_yaz(yol("liste.pdf"), 12, 40);
    const std::string once = liste_test::dokum();
    // The file-size limit is set to the database's current size, so the import cannot grow the
    // file.
    const auto vt_boyu = std::filesystem::file_size(DB_NAME());
    kit::test::MesajYakalayici kutular;
    secici.yanit_ayarla(QString::fromStdString(yol("liste.pdf")));
    {
        // The limit lives only inside this block, so it is lifted before the assertions and
        // TearDown run.
        test::DosyaBoyuSiniri dolu_disk(vt_boyu);
        testing::internal::CaptureStdout();
        eokul_tetik::buton_eokul_tetikle(pencere->baglam());
        // The wait result is kept so stdout capture is ended before a failing ASSERT returns from
        // the test.
        const bool bitti = test::bekle_ki([&] { return kutular.sayi() == 1; });
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(bitti);
    }
    EXPECT_EQ(kutular.son().baslik, "Hata");
    const QString m = kutular.son().mesaj;
    // The message states in Turkish that saving failed, clears the selected file, and contains
    // neither the file-error wording nor raw database text.
    EXPECT_TRUE(m.startsWith("Okunan bilgiler veritabanına kaydedilemedi:\nVeritabanına yazılamadı: ")) << m.toStdString();
    EXPECT_TRUE(m.contains("Seçilen dosyada bir sorun yok; veritabanında hiçbir değişiklik yapılmadı.")) << m.toStdString();
    EXPECT_FALSE(m.contains("Dosya hatası")) << m.toStdString();
    EXPECT_FALSE(m.contains("disk is full") || m.contains("database")) << m.toStdString();
    EXPECT_EQ(liste_test::dokum(), once);
}

// Dosya ayrı okuyucu sürecinde okunurken pencere canlıdır: düğmeye basış
// hemen döner, ilerleme penceresi açıktır, olay döngüsü işler; sonuç okuyucu
// bitince gelir. PDF kütüphanesi dosyada çökerse program değil okuyucu düşer:
// dosyayı adıyla söyleyen bir hata kutusu, veritabanı olduğu gibi.
TEST_F(EokulTetik, OkunurkenPencereCanliKalirOkuyucuCokerseProgramDusmez) {
    // Two classes of four students, so 8 students are expected.
    fikstur::sinif_listesi_yaz(yol("liste.pdf"), 2, 4);
    // Okuyucu, test kanala bir satır yazana kadar bekler, sonra asıl okuyucu olur.
    const std::string kanal = yol("kanal");
    // A named pipe: the wrapper script's read blocks until the test writes a line, holding the
    // reader mid-run.
    ASSERT_EQ(::mkfifo(kanal.c_str(), 0600), 0);
    const std::string bekleyen = yol("bekleyen_okuyucu.sh");
    // The script waits for one line on the pipe and then execs the real reader binary with its
    // original arguments.
    test::dosya_yaz(bekleyen, "#!/bin/sh\nread satir < '" + kanal + "'\nexec '" +
                                  (test::derleme_koku() / "tovalin_okuyucu").string() + "' \"$@\"\n");
    // Owner execute permission is needed for the script to be launched as the reader program.
    std::filesystem::permissions(bekleyen, std::filesystem::perms::owner_all);
    okuma_sureci::test::program_ayarla(bekleyen);
    // The destructor resets the reader program setting on every return from the test, including
    // early returns from failed ASSERTs.
    struct Sifirla {
        ~Sifirla() { okuma_sureci::test::program_ayarla(""); }
    } sifirla;

    pano()->durumu_analiz_et();
    auto& kart = pano()->kartlar.at("ogrenci");
    kit::test::MesajYakalayici kutular;
    kit::test::IlerlemeYakalayici ilerlemeler;
    secici.yanit_ayarla(QString::fromStdString(yol("liste.pdf")));
    kart.btn->click();
    // Tıklama okumayı beklemeden döndü: sonuç yok, ilerleme penceresi açık,
    // düğme kilitli, okuyucu çalışıyor.
    EXPECT_EQ(kutular.sayi(), 0);
    EXPECT_EQ(ilerlemeler.acik_sayi(), 1);
    EXPECT_FALSE(kart.btn->isEnabled());
    // Confirms that exactly one reader process was started and is still blocked on the pipe.
    ASSERT_TRUE(test::bekle_ki([] { return okuma_sureci::test::calisan_okuyucu_sayisi() == 1; }));
    bool zamanlayici = false;
    // A zero-delay timer that fires shows the event loop keeps running while the reader is
    // blocked.
    QTimer::singleShot(0, [&] { zamanlayici = true; });
    ASSERT_TRUE(test::bekle_ki([&] { return zamanlayici; }));
    EXPECT_EQ(kutular.sayi(), 0);
    // Releases the script's read so it execs the real reader; 2 × 4 = 8 students are then
    // reported.
    test::dosya_yaz(kanal, "devam\n");
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() == 1; }));
    EXPECT_EQ(kutular.son().mesaj, "Veriler Aktarıldı!\n\nSınıf Sayısı: 2\nÖğrenci: 8\n");
    EXPECT_EQ(ilerlemeler.acik_sayi(), 0);

    // Çöken okuyucu.
    const std::string once = liste_test::dokum();
    const std::string coken = yol("coken_okuyucu.sh");
    // A reader that ends itself with a segmentation-fault signal, as a crash inside the PDF
    // library would.
    test::dosya_yaz(coken, "#!/bin/sh\nkill -SEGV $$\n");
    std::filesystem::permissions(coken, std::filesystem::perms::owner_all);
    okuma_sureci::test::program_ayarla(coken);
    testing::internal::CaptureStdout();
    eokul_tetik::buton_eokul_tetikle(pencere->baglam());
    // The wait result is kept so stdout capture is ended before the ASSERT can return.
    const bool bitti = test::bekle_ki([&] { return kutular.sayi() == 2; });
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bitti);
    EXPECT_EQ(kutular.son().baslik, "Hata");
    EXPECT_TRUE(kutular.son().mesaj.startsWith(
        "Dosya hatası:\nPDF dosyası okunamadı: liste.pdf\n\nPDF okuyucusu dosyayı okurken beklenmedik biçimde durdu"))
        << kutular.son().mesaj.toStdString();
    EXPECT_EQ(liste_test::dokum(), once);
}
