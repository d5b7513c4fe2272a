// Sınıf ders programı tetiği: öğrenci denetimi, dosya seçimi, modal ilerleme
// penceresi, okuyucu seçimi ve sonuç kutuları (pencere kitinin test kancalarıyla).
#include "arayuz/sinif_ders_tetik/sinif_ders_tetik.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/hazir_veritabani.h"
#include "ortak/test_yardimci.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "servisler/ders_plani_okuyucu/program_dokumu.h"
#include "servisler/ders_plani_okuyucu/program_fiksturu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QApplication>
#include <QProgressBar>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Tanımlamalar ekranının yerine: yalnız sunduğu arayüzün çağrılarını sayar.
class SahtePano : public QWidget, public TanimlamaPanosu {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Counts kartlari_yenile calls; the tests expect exactly one per trigger, whether it succeeds
    // or fails.
    int yenileme = 0;
    // Counts kimlik_alanlarini_yenile calls; a schedule import must leave this at zero.
    int kimlik_yenileme = 0;
    void kartlari_yenile() override { ++yenileme; }
    void kimlik_alanlarini_yenile() override { ++kimlik_yenileme; }
};

namespace {

// Polls the condition through test::bekle_ki, which lets asynchronous work and the event loop
// progress until the condition holds or the wait ends.
bool bekle(const std::function<bool()>& kosul) { return test::bekle_ki(kosul); }

// Fixture giving each test a temporary home directory, a shown 900x600 main window, a fake board
// as its child, and a captured file picker whose answer each test sets.
struct SinifDersTetik : ::testing::Test {
    test::GeciciEv ev;
    QWidget ana;
    SahtePano* pano = nullptr;
    EkranBaglami baglam;
    kit::test::DosyaSeciciYakalayici secici;

    void SetUp() override {
        // Registrations are loaded first so kanca_bul can find "sinif_ders_tetikle"; database
        // preparation output is captured and discarded to keep test logs quiet.
        kayit_merkezi_yukle();
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
        ana.resize(900, 600);
        pano = new SahtePano(&ana);
        // The window is shown before any trigger so the dialogs and progress window have a visible
        // parent; one test checks that parent directly.
        ana.show();
        baglam.ana_pencere = &ana;
        baglam.tanimlama_panosu = pano;
    }
    void TearDown() override {
        // Waits for background jobs so no worker is still touching the database or temporary files
        // after the test ends.
        arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS);
    }
    // Builds a path inside the temporary home for the given file name.
    std::string yol(const std::string& ad) const { return (ev.yol() / ad).string(); }

    // Adds one student per class name in a single transaction, with school numbers counting up
    // from 101; INSERT OR IGNORE lets a repeated class name reuse its existing id.
    static void ogrenciler_ekle(const std::vector<std::string>& siniflar) {
        vt::Baglanti db;
        db.islem_baslat();
        int no = 100;
        for (const auto& s : siniflar) {
            db.calistir("INSERT OR IGNORE INTO siniflar (sinif_adi) VALUES (?)", {s});
            const auto id = db.tek_deger("SELECT id FROM siniflar WHERE sinif_adi = ?", {s})->tam();
            db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES (?, ?, ?)",
                        {std::to_string(++no), "Öğrenci", id});
        }
        db.onayla();
    }
    static long long say(const std::string& tablo) {
        vt::Baglanti db;
        return db.tek_deger("SELECT COUNT(*) FROM " + vt::tanimlayici(tablo))->tam();
    }

    // Kancayı çalıştırır ve sonuç kutusunu bekler. Kutu açıldığında ilerleme
    // penceresinin kapanmış olduğunu da kaydeder.
    void calistir_ve_bekle(kit::test::MesajYakalayici& mesaj, kit::test::IlerlemeYakalayici& ilerleme,
                           int* kutu_acilirken_acik_pencere = nullptr) {
        // The pointer is captured by value because the observer may run after this call's
        // arguments go out of scope; it records how many progress windows are still open at the
        // moment the result box appears.
        mesaj.gozlemci = [&, kutu_acilirken_acik_pencere](OzelMesajKutusu&) {
            if (kutu_acilirken_acik_pencere) *kutu_acilirken_acik_pencere = ilerleme.acik_sayi();
        };
        // The trigger is looked up by its registered name; a missing registration fails the test
        // here instead of crashing on an empty call.
        auto kanca = kanca_bul("sinif_ders_tetikle");
        ASSERT_TRUE(kanca) << "kanca kayıtlı olmalı";
        kanca(baglam);
        // First waits for the result box, then for background jobs, then drains pending events so
        // deferred closes and refreshes are applied before the caller checks them.
        ASSERT_TRUE(bekle([&] { return mesaj.sayi() > 0; }));
        ASSERT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
        QApplication::processEvents();
    }
};

}  // namespace

// With no students the trigger must stop at a warning before asking for a file, so neither the
// picker nor a progress window appears.
TEST_F(SinifDersTetik, OgrenciYoksaUyariVeDosyaSorulmaz) {
    kit::test::MesajYakalayici mesaj;
    kit::test::IlerlemeYakalayici ilerleme;
    // This path is synchronous, so the box is counted right after the call with no waiting.
    kanca_bul("sinif_ders_tetikle")(baglam);
    ASSERT_EQ(mesaj.sayi(), 1);
    EXPECT_EQ(mesaj.son().baslik, "Eksik Veri");
    EXPECT_EQ(mesaj.son().tip, "warning");
    EXPECT_EQ(mesaj.son().mesaj,
              "SİSTEMDE KAYITLI ÖĞRENCİ BULUNAMADI!\n\nDers programını (PDF) yüklemeden önce lütfen '1. ADIM' olan "
              "e-Okul Sınıf Listesi (Öğrenci) dosyasını sisteme yükleyiniz.");
    EXPECT_EQ(secici.sayi(), 0);
    EXPECT_EQ(ilerleme.sayi(), 0);
}

// No answer is set on the picker, which counts as a cancel: the dialog is shown once, with its
// parent, title and filter checked, and nothing else happens.
TEST_F(SinifDersTetik, VazgecilenSecimHicbirSeyYapmaz) {
    ogrenciler_ekle({"9-A"});
    kit::test::MesajYakalayici mesaj;
    kit::test::IlerlemeYakalayici ilerleme;
    kanca_bul("sinif_ders_tetikle")(baglam);
    ASSERT_EQ(secici.sayi(), 1);
    EXPECT_EQ(secici.son().ust, &ana);
    EXPECT_EQ(secici.son().baslik, "Sınıf Ders Programı Seçin (PDF)");
    EXPECT_EQ(secici.son().filtre, "PDF (*.pdf)");
    EXPECT_EQ(mesaj.sayi(), 0);
    EXPECT_EQ(ilerleme.sayi(), 0);
}

TEST_F(SinifDersTetik, EokulProgramiIlerlemePenceresiVeBasariKutusu) {
    ogrenciler_ekle({"9-A"});
    program_fiksturu::eokul_programi_yaz(yol("p.pdf"), {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ")});
    secici.yanit_ayarla(QString::fromStdString(yol("p.pdf")));
    kit::test::MesajYakalayici mesaj;
    kit::test::IlerlemeYakalayici ilerleme;
    // -1 marks "observer never ran"; a successful run must overwrite it with 0 open windows.
    int acik = -1;
    calistir_ve_bekle(mesaj, ilerleme, &acik);

    ASSERT_EQ(ilerleme.sayi(), 1);
    EXPECT_EQ(acik, 0) << "ilerleme penceresi kutudan önce kapanmalı";
    ASSERT_EQ(mesaj.sayi(), 1);
    EXPECT_EQ(mesaj.son().baslik, "Başarılı");
    EXPECT_EQ(mesaj.son().tip, "info");
    EXPECT_EQ(mesaj.son().justify, "left");
    EXPECT_EQ(mesaj.son().mesaj,
              "✅ e-Okul Ders Programı Başarıyla Çözümlendi!\n\n"
              "Eski programlar temizlendi ve 1 sınıfın programı sisteme işlendi.\n"
              "• İşlenen Ders: 5\n• İşlenen Öğretmen: 4\n• Tespit Edilen Okul Müdürü: AYŞE DEMİR\n");
    // A successful import refreshes the cards once but leaves the identity fields alone.
    EXPECT_EQ(pano->yenileme, 1);
    EXPECT_EQ(pano->kimlik_yenileme, 0) << "ders programi kimlik alanlarina dokunmaz";
}

// İlerleme penceresinin kendisi: işçi çalışırken gözlenir.
TEST_F(SinifDersTetik, IlerlemePenceresininGorunumu) {
    ogrenciler_ekle({"9-A"});
    program_fiksturu::eokul_programi_yaz(yol("p.pdf"), {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ")});
    secici.yanit_ayarla(QString::fromStdString(yol("p.pdf")));
    bool goruldu = false;
    // ilerleme_kancasi_kur returns the previous hook, which is put back once the box is seen, so
    // later tests are not affected by this observer.
    auto eski = kit::test::ilerleme_kancasi_kur([&](kit::IlerlemePenceresi& p) {
        goruldu = true;
        EXPECT_EQ(p.windowTitle(), "Lütfen Bekleyin");
        EXPECT_EQ(p.size(), QSize(380, 150));
        EXPECT_EQ(p.windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(p.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(p.parentWidget(), &ana);
        EXPECT_EQ(p.metin_etiketi()->text(),
                  "Ders Programı Çözümleniyor...\nBu işlem müfredat, öğretmen ve dersleri senkronize eder.");
        EXPECT_TRUE(p.metin_etiketi()->font().bold());
        ASSERT_NE(p.cubuk(), nullptr);
        // A QProgressBar maximum of 0 gives a busy indicator with no percentage.
        EXPECT_EQ(p.cubuk()->maximum(), 0) << "belirsiz çubuk";
        EXPECT_TRUE(p.cubuk()->styleSheet().contains("#2b9348"));
    });
    kit::test::MesajYakalayici mesaj;
    kanca_bul("sinif_ders_tetikle")(baglam);
    ASSERT_TRUE(bekle([&] { return mesaj.sayi() > 0; }));
    kit::test::ilerleme_kancasi_kur(eski);
    EXPECT_TRUE(goruldu);
}

// A legend-style file is not an e-Okul schedule, so the trigger falls through to the second
// reader, and the success text names the other format.
TEST_F(SinifDersTetik, LejantliProgramIkinciOkuyucuya) {
    ogrenciler_ekle({"9-A"});
    program_fiksturu::lejantli_program_yaz(yol("l.pdf"), {program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A")});
    secici.yanit_ayarla(QString::fromStdString(yol("l.pdf")));
    kit::test::MesajYakalayici mesaj;
    kit::test::IlerlemeYakalayici ilerleme;
    calistir_ve_bekle(mesaj, ilerleme);
    ASSERT_EQ(mesaj.sayi(), 1);
    EXPECT_EQ(mesaj.son().baslik, "Başarılı");
    EXPECT_EQ(mesaj.son().mesaj,
              "✅ Diğer Ders Programı Başarıyla Çözümlendi!\n\n"
              "Eski programlar temizlendi ve 1 sınıfın programı sisteme işlendi.\n"
              "• İşlenen Ders: 3\n• İşlenen Öğretmen: 3\n• Tespit Edilen Okul Müdürü: MEHMET DEMİR\n");
    EXPECT_EQ(pano->yenileme, 1);
}

// Önceki bir içe aktarmanın kayıtları (müdür unvanı dahil).
static void eski_program_yaz() {
    // The hard-coded ids assume these are the first rows in their tables and that ogrenciler_ekle
    // has already created class id 1; teacher id 2 is the untitled teacher.
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES ('ESKİ DERS', 3, 1)");
    db.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES ('ESKİ MÜDÜR', 'Okul Müdürü')");
    db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES ('ESKİ ÖĞRETMEN')");
    db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (2, 'SALI', 3, '9-A')");
    db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (1, 1, 1)");
    db.onayla();
}

// e-Okul okuyucusu dosyayı tanıyıp reddettiğinde (kayıtlı 9-B programda yok,
// programdaki 9-C kayıtlı değil) onun gerekçesi gösterilir; ikinci okuyucu
// çalışmaz, hiçbir kayıt değişmez, kartlar yine yenilenir.
TEST_F(SinifDersTetik, EokulReddiGosterilirVeHicbirSeyDegismez) {
    // 9-B is registered but absent from the PDF, and 9-C appears in the PDF without being
    // registered, so the mismatch list holds both.
    ogrenciler_ekle({"9-A", "9-B"});
    eski_program_yaz();
    // A snapshot of all schedule data; comparing it afterwards proves a rejected import changed
    // nothing.
    const auto once = program_dokumu::hepsi();
    program_fiksturu::eokul_programi_yaz(yol("p.pdf"), {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ"),
                                                        program_fiksturu::ornek_eokul_sayfasi("9. SINIF / C ŞUBESİ")});
    secici.yanit_ayarla(QString::fromStdString(yol("p.pdf")));
    kit::test::MesajYakalayici mesaj;
    kit::test::IlerlemeYakalayici ilerleme;
    calistir_ve_bekle(mesaj, ilerleme);
    ASSERT_EQ(mesaj.sayi(), 1);
    EXPECT_EQ(mesaj.son().baslik, "Hata");
    EXPECT_EQ(mesaj.son().tip, "error");
    EXPECT_EQ(mesaj.son().mesaj,
              "PDF çözümleme hatası:\nSINIF UYUŞMAZLIĞI!\n\nSistemde kayıtlı olan öğrenci sınıfları ile yüklemeye "
              "çalıştığınız e-Okul ders programındaki sınıflar birebir eşleşmemektedir. Sistem kararlılığı için tüm "
              "sınıfların eksiksiz örtüşmesi gerekmektedir.\n\nEşleşmeyen / Fazla / Eksik Sınıflar:\n9-B, 9-C\n\n"
              "Lütfen e-Okul'dan aldığınız öğrenci listeleri ile ders programındaki sınıf şubelerinin tam olarak aynı "
              "olduğundan emin olup tekrar deneyin.");
    // The e-Okul reader recognised the file and rejected it, so the second reader does not run and
    // nothing is written.
    EXPECT_EQ(program_dokumu::hepsi(), once);
    EXPECT_EQ(pano->yenileme, 1);
}

// Ders programı olmayan dosyalar: kullanıcıya iki biçime de uymadığı söylenir,
// dersler, öğretmenler (unvanlarıyla), öğretmen dersleri, müfredatlar ve
// sınıflar olduğu gibi kalır; okunamayan dosyanın hatası gösterilir. Her
// hatadan sonra kartlar yenilenir.
TEST_F(SinifDersTetik, HicbirBicimeUymayanDosyalarHicbirSeyDegistirmez) {
    ogrenciler_ekle({"9-A"});
    eski_program_yaz();
    const auto once = program_dokumu::hepsi();
    // A page titled "DUYURU" with no schedule content.
    program_fiksturu::eokul_programi_yaz(yol("bos.pdf"), {{"DUYURU", {}, {}}});
    // A genuine PDF of another kind, a class list for 9-A, to confirm that a real PDF of the wrong
    // kind is not taken for a schedule.
    fikstur::sinif_listesi_yaz(yol("sinif_listesi.pdf"), 1, 15);   // 9-A'nın öğrenci listesi
    {
        // A letter that mentions a class and a principal's name and title, so those words alone
        // must not be taken for a schedule.
        fikstur::PdfYapici y(yol("mektup.pdf"));
        y.yazi(60, 80, "Sayın Veli,", 11);
        y.yazi(60, 100, "9. sınıf öğrencilerimizin veli toplantısı Salı günü yapılacaktır.", 11);
        y.yazi(400, 160, "Ayşe Demir", 11);
        y.yazi(400, 175, "Okul Müdürü", 11);
        y.bitir();
    }
    // Not a PDF at all; only the message prefix is checked because the rest comes from the
    // reader's own error text.
    test::dosya_yaz(ev.yol() / "metin.pdf", "PDF degil");
    const QString eslesmedi = "PDF çözümleme hatası:\nPDF dosyası ne e-Okul formatıyla ne de Diğer Ders Programı "
                              "formatıyla eşleşmedi.";
    struct Durum {
        std::string dosya;
        QString beklenen;
        bool tam;   // metnin tamamı mı, başı mı
    };
    const std::vector<Durum> durumlar = {
        {"bos.pdf", eslesmedi, true},
        {"sinif_listesi.pdf", eslesmedi, true},
        {"mektup.pdf", eslesmedi, true},
        {"metin.pdf", "PDF çözümleme hatası:\n", false},
    };
    // The board persists across iterations, so the expected refresh count grows by one per failing
    // file.
    int yenileme = 0;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.dosya);
        secici.yanit_ayarla(QString::fromStdString(yol(d.dosya)));
        kit::test::MesajYakalayici mesaj;
        kit::test::IlerlemeYakalayici ilerleme;
        testing::internal::CaptureStdout();
        calistir_ve_bekle(mesaj, ilerleme);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(mesaj.sayi(), 1);
        EXPECT_EQ(mesaj.son().baslik, "Hata");
        if (d.tam)
            EXPECT_EQ(mesaj.son().mesaj, d.beklenen);
        else
            EXPECT_TRUE(mesaj.son().mesaj.startsWith(d.beklenen)) << mesaj.son().mesaj.toStdString();
        // Guards against an empty reason after the prefix, even for the prefix-only case.
        EXPECT_GT(mesaj.son().mesaj.size(), QString("PDF çözümleme hatası:\n").size());
        // Every progress window must be closed by the time the error box is shown.
        EXPECT_EQ(ilerleme.acik_sayi(), 0);
        EXPECT_EQ(program_dokumu::hepsi(), once);
        EXPECT_EQ(pano->yenileme, ++yenileme) << "hatadan sonra kartlar yenilenmeli";
    }
}

// Bir sayfası açılınca içerik sınırını aşan dosya (1 GiB'a açılan akış):
// e-Okul okuyucusunun reddi hemen gösterilir, ikinci okuyucuya verilmez
// (dosya bir kez daha açılmaz); hiçbir şey değişmez, kartlar yenilenir.
TEST_F(SinifDersTetik, SayfaSiniriniAsanDosyaIlkRedleGosterilir) {
    ogrenciler_ekle({"9-A"});
    eski_program_yaz();
    const auto once = program_dokumu::hepsi();
    // The content stream expands to 1 << 30 bytes (1 GiB), far past the 16 MB per-page limit named
    // in the expected message.
    fikstur::siskin_pdf_yaz(yol("bomba.pdf"), fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    secici.yanit_ayarla(QString::fromStdString(yol("bomba.pdf")));
    kit::test::MesajYakalayici mesaj;
    kit::test::IlerlemeYakalayici ilerleme;
    testing::internal::CaptureStdout();
    calistir_ve_bekle(mesaj, ilerleme);
    const std::string konsol = testing::internal::GetCapturedStdout();
    ASSERT_EQ(mesaj.sayi(), 1);
    EXPECT_EQ(mesaj.son().baslik, "Hata");
    EXPECT_EQ(mesaj.son().tip, "error");
    const QString m = mesaj.son().mesaj;
    EXPECT_TRUE(m.startsWith("PDF çözümleme hatası:\nPDF dosyası okunmadı: bomba.pdf\n\n1. sayfanın içeriği açıldığında "
                             "sayfa başına izin verilen 16 MB sınırını aşıyor."))
        << m.toStdString();
    EXPECT_FALSE(m.contains("eşleşmedi")) << m.toStdString();
    // The absence of the console line proves the second reader was never started, so the file was
    // not opened again.
    EXPECT_EQ(konsol.find("diğer biçim deneniyor"), std::string::npos) << "ikinci okuyucu denendi:\n" << konsol;
    EXPECT_EQ(ilerleme.acik_sayi(), 0);
    EXPECT_EQ(program_dokumu::hepsi(), once);
    EXPECT_EQ(pano->yenileme, 1);
}

// Lejantlı dosya eski programın üstüne yine aktarılır (e-Okul okuyucusu onu
// tanımaz, hiçbir şeyi silmez; ikinci okuyucu yazar ve onaylar).
TEST_F(SinifDersTetik, LejantliProgramEskiProgramiDegistirir) {
    ogrenciler_ekle({"9-A"});
    eski_program_yaz();
    program_fiksturu::lejantli_program_yaz(yol("l.pdf"), {program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A")});
    secici.yanit_ayarla(QString::fromStdString(yol("l.pdf")));
    kit::test::MesajYakalayici mesaj;
    kit::test::IlerlemeYakalayici ilerleme;
    calistir_ve_bekle(mesaj, ilerleme);
    ASSERT_EQ(mesaj.sayi(), 1);
    EXPECT_EQ(mesaj.son().baslik, "Başarılı");
    EXPECT_TRUE(mesaj.son().mesaj.startsWith("✅ Diğer Ders Programı Başarıyla Çözümlendi!\n\n"));
    // Three courses remain, meaning the old course was removed rather than kept alongside the new
    // ones.
    EXPECT_EQ(program_dokumu::tablo("dersler").size(), 3u);
    // Teachers sorted by name with their titles: the old teachers are gone, and only MEHMET DEMİR
    // carries the principal title.
    EXPECT_EQ(test::metin("SELECT group_concat(adi_soyadi || ':' || unvan, ',') FROM "
                          "(SELECT adi_soyadi, unvan FROM ogretmenler ORDER BY adi_soyadi)"),
              "AHMET YILMAZ:Öğretmen,ALİ:Öğretmen,AYŞE KAYA:Öğretmen,MEHMET DEMİR:Okul Müdürü");
    // Six timetable slots for 9-A come from the legend file; the old slot belonged to the removed
    // teacher.
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM ogretmen_program WHERE sinif_adi = '9-A'"), 6);
    EXPECT_EQ(pano->yenileme, 1);
}

// e-Okul okuyucusu okurken dosya değişir (bu kez lejantlı bir programa):
// kullanıcı "Dosya okunurken değişti" nedenini görür; ikinci okuyucu
// dosyanın yeni halini okumaz, hiçbir şey değişmez. Sonu eksik (henüz
// yazılan) dosyada da neden ve ne yapılacağı gösterilir.
TEST_F(SinifDersTetik, OkunurkenDegisenYaDaYarimDosyaNedeniyleGosterilir) {
    ogrenciler_ekle({"9-A"});
    eski_program_yaz();
    const auto once = program_dokumu::hepsi();
    program_fiksturu::eokul_programi_yaz(yol("eokul.pdf"), {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ")});
    program_fiksturu::lejantli_program_yaz(yol("l.pdf"), {program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A")});
    // Keeps the e-Okul bytes so the same path can later be rewritten with half of them.
    const std::string eokul = test::dosya_oku(yol("eokul.pdf"));
    const std::string dosya = yol("p.pdf");
    secici.yanit_ayarla(QString::fromStdString(dosya));

    // 1. Okunurken değişen dosya: okuyucu denetimden sonra FIFO'da bekler,
    // test dosyayı (aynı düğüm) lejantlı programla değiştirir.
    test::dosya_yaz(dosya, eokul);
    const std::string fifo = yol("kanca");
    // Read-only for the owner; the hook makes the reader open this FIFO for reading after its
    // check and block until a writer opens it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    okuma_sureci::test::kanca_ayarla("denetlendi", fifo);
    {
        kit::test::MesajYakalayici mesaj;
        kit::test::IlerlemeYakalayici ilerleme;
        auto kanca = kanca_bul("sinif_ders_tetikle");
        ASSERT_TRUE(kanca);
        testing::internal::CaptureStdout();
        kanca(baglam);
        int fd = -1;
        // A nonblocking write-side open of a FIFO fails until a reader has it open, so success
        // means the reader is paused; an early result box ends the wait in case the reader never
        // paused.
        EXPECT_TRUE(bekle([&] {
            fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return fd >= 0 || mesaj.sayi() > 0;
        }));
        // While the reader is paused, the file's contents are swapped for the legend schedule.
        test::dosya_yaz(dosya, test::dosya_oku(yol("l.pdf")));
        // Sonraki okuyucular beklemez.
        okuma_sureci::test::kanca_ayarla("", "");
        // Opening and closing the write end releases the reader, which then finds the file changed
        // since its check.
        if (fd >= 0) ::close(fd);
        ASSERT_TRUE(bekle([&] { return mesaj.sayi() > 0; }));
        ASSERT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
        const std::string konsol = testing::internal::GetCapturedStdout();
        ASSERT_EQ(mesaj.sayi(), 1);
        EXPECT_EQ(mesaj.son().baslik, "Hata");
        // The shown reason is the reader's own changed-file text with only the file name, not the
        // full path.
        EXPECT_EQ(mesaj.son().mesaj.toStdString(),
                  "PDF çözümleme hatası:\n" + okuma_sureci::ic::degisti_metni("p.pdf"));
        EXPECT_EQ(konsol.find("diğer biçim deneniyor"), std::string::npos) << konsol;
        EXPECT_EQ(program_dokumu::hepsi(), once);
    }

    // 2. Henüz yazılan dosya: yarısı.
    test::dosya_yaz(dosya, eokul.substr(0, eokul.size() / 2));
    {
        kit::test::MesajYakalayici mesaj;
        kit::test::IlerlemeYakalayici ilerleme;
        testing::internal::CaptureStdout();
        calistir_ve_bekle(mesaj, ilerleme);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(mesaj.sayi(), 1);
        EXPECT_EQ(mesaj.son().mesaj.toStdString(), "PDF çözümleme hatası:\n" + okuma_sureci::ic::yarim_metni("p.pdf"));
        EXPECT_EQ(program_dokumu::hepsi(), once);
    }
}

#include "test_sinif_ders_tetik.moc"
#include "veritabani/kayit_merkezi/veritabani.h"

// Dolu disk (dosya boyu sınırı): programın dersleri yazılamaz. Kutu nedeni
// Türkçe söyler, PDF'i suçlamaz (ikinci okuyucu denenip "eşleşmedi" de
// denmez); hiçbir şey değişmez, kartlar yenilenir.
TEST_F(SinifDersTetik, VeritabaniYazilamazsaNedeniVeritabaniPdfSuclanmaz) {
    ogrenciler_ekle({"9-A"});
    eski_program_yaz();
    const auto once = program_dokumu::hepsi();
    program_fiksturu::eokul_programi_yaz(yol("p.pdf"), {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ")});
    secici.yanit_ayarla(QString::fromStdString(yol("p.pdf")));
    kit::test::MesajYakalayici mesaj;
    kit::test::IlerlemeYakalayici ilerleme;
    {
        // The size limit applies only inside this block, so the checks below run without it.
        test::DosyaBoyuSiniri dolu_disk(8192);
        testing::internal::CaptureStdout();
        calistir_ve_bekle(mesaj, ilerleme);
        testing::internal::GetCapturedStdout();
    }
    ASSERT_EQ(mesaj.sayi(), 1);
    EXPECT_EQ(mesaj.son().baslik, "Hata");
    const QString m = mesaj.son().mesaj;
    // A write failure is reported as a database problem with its own heading instead of the PDF
    // parsing prefix.
    EXPECT_TRUE(m.startsWith("Okunan bilgiler veritabanına kaydedilemedi:\nVeritabanına yazılamadı: ")) << m.toStdString();
    EXPECT_TRUE(m.contains("Seçilen dosyada bir sorun yok")) << m.toStdString();
    // Neither the PDF nor a format mismatch may be blamed, and the raw "disk I/O" error text must
    // not reach the user.
    EXPECT_FALSE(m.contains("PDF çözümleme hatası") || m.contains("eşleşmedi") || m.contains("disk I/O")) << m.toStdString();
    // The failed write leaves the earlier data exactly as it was.
    EXPECT_EQ(program_dokumu::hepsi(), once);
    EXPECT_EQ(pano->yenileme, 1);
}
