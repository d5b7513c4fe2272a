// PDF temeli testleri: font seçimi ve harf çevirisi, eğitim yılı kuralı,
// tarih + gün, sınıf sırası, başlık değerleri ve PDF'teki başlık bloğu,
// veritabanı okuyucuları, bildirim, değiştirilebilir açıcı.
#include "servisler/belge_basimevi/belge_basimevi.h"

#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "platform/pdf_duzen/pdf_inceleme.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/bildirim_metinleri.h"
#include "ortak/test_yardimci.h"
#include "ortak/uzun_hata_penceresi.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// Checks the PDF groundwork by calling its free functions directly, feeding each one controlled
// inputs instead of real system state. A fake clock comes from gun, a fake font environment from
// ortam, a recording or throwing opener is installed through pdf_acici_kur, and a message catcher
// stands in for real dialogs. Database-backed header values run in the BelgeVeritabani fixture,
// which prepares the registry and database before each test. Results are checked in two ways: by
// comparing returned strings, and by rendering a real PDF and reading back its text, page sizes
// and pixel colours.
fs::path varlik(const char* ad) { return test::derleme_koku() / "assets" / ad; }

// Verilen klasörü kaynak kökü sayan, sistem fontlarını `sistem` ile eşleyen ortam.
FontOrtami ortam(const fs::path& kok, std::string sistem, std::map<std::string, std::pair<std::string, std::string>> fontlar = {}) {
    // Starting from the defaults keeps every field this helper does not touch at its normal value,
    // so each case differs only in root, system name and system font table.
    FontOrtami o = FontOrtami::varsayilan();
    o.sistem_adi = std::move(sistem);
    // kok is captured by value, so the resolver stays valid after the caller's path goes away; a
    // relative asset name such as "assets/Arimo-Bold.ttf" resolves under that root.
    o.kaynak_yol = [kok](const std::string& g) { return (kok / g).string(); };
    // Only the listed system keys are overwritten; any other entries from the defaults stay as
    // they were.
    for (auto& [k, v] : fontlar) o.sistem_fontlari[k] = v;
    return o;
}

// Returns a clock that always reports the given day, so year-dependent code can be tested without
// the real date.
TarihSaati gun(int y, unsigned m, unsigned d) {
    return [=] { return year_month_day{year{y}, month{m}, day{d}}; };
}

}  // namespace

TEST(BelgeBasimevi, FontSecimiVeGeriDusus) {
    test::GeciciEv ev;
    // Four roots: iki has both faces, tek only the regular face, bos none, and bozuk a valid
    // regular face with an unusable bold file.
    const fs::path iki = ev.yol() / "iki", tek = ev.yol() / "tek", bos = ev.yol() / "bos", bozuk = ev.yol() / "bozuk";
    for (const auto& k : {iki, tek, bos, bozuk}) fs::create_directories(k / "assets");
    fs::copy_file(varlik("Arimo-Regular.ttf"), iki / "assets" / "Arimo-Regular.ttf");
    fs::copy_file(varlik("Arimo-Bold.ttf"), iki / "assets" / "Arimo-Bold.ttf");
    fs::copy_file(varlik("Arimo-Regular.ttf"), tek / "assets" / "Arimo-Regular.ttf");
    fs::copy_file(varlik("Arimo-Regular.ttf"), bozuk / "assets" / "Arimo-Regular.ttf");
    // The bold file holds plain text instead of font data, so registering it fails even though the
    // file exists.
    test::dosya_yaz(bozuk / "assets" / "Arimo-Bold.ttf", "font degil");
    // "Linux" için var olan iki "sistem fontu": yalnız varlıklarına bakılır,
    // içerikleri hiç okunmaz (PDF'e sistem dosyası girmez).
    fs::create_directories(ev.yol() / "sistem");
    test::dosya_yaz(ev.yol() / "sistem" / "LiberationSans-Regular.ttf", "okunmaz");
    test::dosya_yaz(ev.yol() / "sistem" / "LiberationSans-Bold.ttf", "okunmaz");
    // Paths to files that really exist, so a "Linux" entry built from them passes an existence
    // check.
    const std::pair<std::string, std::string> var_olan{(ev.yol() / "sistem" / "LiberationSans-Regular.ttf").string(),
                                                       (ev.yol() / "sistem" / "LiberationSans-Bold.ttf").string()};
    // Paths that never exist, so the system-font step fails and the choice falls through to the
    // built-in fonts.
    const std::pair<std::string, std::string> olmayan{"/yok/LiberationSans-Regular.ttf", "/yok/LiberationSans-Bold.ttf"};

    struct Durum {
        const char* ad;
        FontOrtami o;
        std::string normal, kalin;
    };
    // Each row gives the expected regular and bold names. Both Arimo faces yield ArimoTR whatever
    // the system; a lone regular face needs usable system files to yield ArialTR; otherwise the
    // result is Helvetica.
    const std::vector<Durum> durumlar = {
        {"iki Arimo, Linux", ortam(iki, "Linux", {{"Linux", olmayan}}), "ArimoTR", "ArimoTR-Bold"},
        {"iki Arimo, Windows", ortam(iki, "Windows"), "ArimoTR", "ArimoTR-Bold"},
        {"iki Arimo, bilinmeyen sistem", ortam(iki, "Plan9"), "ArimoTR", "ArimoTR-Bold"},
        {"yalnız normal Arimo, Linux fontları var", ortam(tek, "Linux", {{"Linux", var_olan}}), "ArialTR", "ArialTR-Bold"},
        {"yalnız normal Arimo, Linux fontları yok", ortam(tek, "Linux", {{"Linux", olmayan}}), "Helvetica", "Helvetica-Bold"},
        {"Arimo yok, Windows Arial yok", ortam(bos, "Windows"), "Helvetica", "Helvetica-Bold"},
        {"Arimo yok, bilinmeyen sistem", ortam(bos, "Plan9", {{"Linux", var_olan}}), "Helvetica", "Helvetica-Bold"},
        // Arimo kaydı başarısızsa sistem fontları denenmez.
        {"bozuk Arimo", ortam(bozuk, "Linux", {{"Linux", var_olan}}), "Helvetica", "Helvetica-Bold"},
    };
    for (const auto& d : durumlar) {
        const PdfFontlari f = get_pdf_fonts(d.o);
        EXPECT_EQ(f.font_name, d.normal) << d.ad;
        EXPECT_EQ(f.font_bold, d.kalin) << d.ad;
        // Whatever name is chosen must already be registered with the layout engine, or later
        // measuring and drawing would fail.
        EXPECT_TRUE(pdf::font_var_mi(f.font_name) && pdf::font_var_mi(f.font_bold)) << d.ad;
        // Transliteration is expected only in the Helvetica fallback, because the other families
        // carry Turkish glyphs.
        const bool cevirir = d.normal == "Helvetica";
        EXPECT_EQ(f.tr_temizle("ŞİŞLİ ÇOK GÜZEL ığdır"), cevirir ? "SISLI COK GUZEL igdir" : "ŞİŞLİ ÇOK GÜZEL ığdır") << d.ad;
        EXPECT_EQ(f.tr_temizle("Öğrenci Adı"), cevirir ? "Ogrenci Adi" : "Öğrenci Adı") << d.ad;
        // Hangi ad dönerse dönsün çizim programla gelen Arimo yüzleriyle.
        EXPECT_NEAR(pdf::metin_genisligi("AAAA Şğ", f.font_name, 10), pdf::metin_genisligi("AAAA Şğ", "Helvetica", 10), 1e-9) << d.ad;
        EXPECT_NEAR(pdf::metin_genisligi("AAAA Şğ", f.font_bold, 10), pdf::metin_genisligi("AAAA Şğ", "Helvetica-Bold", 10), 1e-9)
            << d.ad;
    }
    // Gerçek ortam: Arimo dosyaları derleme klasörünün assets/ klasöründe.
    const PdfFontlari gercek = get_pdf_fonts();
    EXPECT_EQ(gercek.font_name, "ArimoTR");
    // Aile: <b> ArimoTR-Bold'a, <i> düz yüze gider.
    pdf::Paragraf kalin("<b>Ş</b>", {.font = "ArimoTR"});
    // Wrapping must run before en_genis_satir, which reports the widest line of the laid-out text.
    kalin.sar(100, 100);
    EXPECT_NEAR(kalin.en_genis_satir(), pdf::metin_genisligi("Ş", "ArimoTR-Bold", 10), 1e-9);
    pdf::Paragraf italik("<i>Ş</i>", {.font = "ArimoTR"});
    italik.sar(100, 100);
    EXPECT_NEAR(italik.en_genis_satir(), pdf::metin_genisligi("Ş", "ArimoTR", 10), 1e-9);
}

// Only the exact name "Helvetica" triggers the twelve-letter mapping. Non-string input such as 12
// is turned into text first, and letters outside the mapping, such as â or ß, pass through
// unchanged.
TEST(BelgeBasimevi, HarfCevirisi) {
    EXPECT_EQ(tr_temizle("ŞİŞLİ ığdır", "Helvetica"), "SISLI igdir");
    EXPECT_EQ(tr_temizle("İıŞşĞğÇçÖöÜü", "Helvetica"), "IiSsGgCcOoUu");
    EXPECT_EQ(tr_temizle(12, "Helvetica"), "12");
    EXPECT_EQ(tr_temizle("âÂ ß", "Helvetica"), "âÂ ß");                 // on iki harf dışında değişiklik yok
    EXPECT_EQ(tr_temizle("ŞİŞLİ", "Helvetica-Bold"), "ŞİŞLİ");          // yalnız tam "Helvetica"
    EXPECT_EQ(tr_temizle("ŞİŞLİ", "ArimoTR"), "ŞİŞLİ");
}

// Months 8 to 12 of year Y give "Y-(Y+1)", and months 1 to 7 give "(Y-1)-Y". The pair of cases for
// month 7 day 31 and month 8 day 1 pins the boundary.
TEST(BelgeBasimevi, EgitimYiliTahminiSaatEnjekte) {
    struct Durum {
        TarihSaati saat;
        const char* beklenen;
    };
    for (const auto& d : std::vector<Durum>{{gun(2025, 9, 15), "2025-2026"},
                                            {gun(2025, 3, 15), "2024-2025"},
                                            {gun(2026, 8, 1), "2026-2027"},
                                            {gun(2026, 7, 31), "2025-2026"},
                                            {gun(2026, 12, 31), "2026-2027"},
                                            {gun(2027, 1, 1), "2026-2027"}})
        EXPECT_EQ(egitim_yili_tahmini(d.saat), d.beklenen);
}

// A weekday is added only when the text parses as day.month.year and names a real calendar day.
// Impossible days, dash-separated dates, free text and the empty string come back unchanged, and a
// leading space is kept.
TEST(BelgeBasimevi, TarihGunEkle) {
    const std::vector<std::pair<std::string, std::string>> durumlar = {
        {"12.01.2026", "12.01.2026 Pazartesi"},
        {" 12.01.2026", " 12.01.2026 Pazartesi"},      // baştaki boşluk kalır
        {"1.2.2026", "1.2.2026 Pazar"},
        {"29.02.2024", "29.02.2024 Perşembe"},
        {"15.01.2025", "15.01.2025 Çarşamba"},
        {"31.02.2025", "31.02.2025"},                  // böyle bir gün yok
        {"2025-01-12", "2025-01-12"},
        {"Yeni Saat", "Yeni Saat"},
        {"", ""},
    };
    for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(tarih_gun_ekle(girdi), beklenen) << girdi;
    // tarih_ve_saat splits on " - ". The first piece gets its weekday and the last piece becomes
    // the time, so a middle piece such as "Öğle" is dropped. Without a separator the time is
    // empty.
    EXPECT_EQ(tarih_ve_saat("12.01.2026 - 3. Ders"), std::make_pair(std::string("12.01.2026 Pazartesi"), std::string("3. Ders")));
    EXPECT_EQ(tarih_ve_saat("12.01.2026"), std::make_pair(std::string("12.01.2026 Pazartesi"), std::string("")));
    EXPECT_EQ(tarih_ve_saat("Deneme Sınavı"), std::make_pair(std::string("Deneme Sınavı"), std::string("")));
    EXPECT_EQ(tarih_ve_saat("12.01.2026 - Öğle - 5. Ders"), std::make_pair(std::string("12.01.2026 Pazartesi"), std::string("5. Ders")));
}

TEST(BelgeBasimevi, SinifMantikliSirala) {
    std::vector<std::string> adlar = {"HZ-A", "12-A-2", "9-B", "1000-A", "-A", "11 - C", "10-A", "9", "9-A", "Kütüphane"};
    // stable_sort is driven only by the computed key, so names with equal keys keep their input
    // order.
    std::stable_sort(adlar.begin(), adlar.end(),
                     [](const std::string& a, const std::string& b) { return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b); });
    // Names that do not start with a number, and a bare "9", get level 999. They come after real
    // grades but before "1000-A", whose parsed level 1000 is larger.
    EXPECT_EQ(adlar, (std::vector<std::string>{"9-A", "9-B", "10-A", "11 - C", "12-A-2", "-A", "9", "HZ-A", "Kütüphane", "1000-A"}));
    // The key for "12-A-2" holds only the level and the collation of "A", so the trailing "-2" has
    // no effect on ordering.
    EXPECT_EQ(sinif_mantikli_sirala("12-A-2"), (SinifSiraAnahtari{12, turkce_siralama("A")}));
    EXPECT_EQ(sinif_mantikli_sirala("9").seviye, 999);
}

// Members are built before SetUp runs, so ev already exists when the registry is loaded and the
// database is prepared.
class BelgeVeritabani : public ::testing::Test {
protected:
    void SetUp() override {
        kayit_merkezi_yukle();
        veritabanini_hazirla();
    }
    test::GeciciEv ev;
};

TEST_F(BelgeVeritabani, MudurVeTakvimAdi) {
    // An empty database yields empty strings rather than an error.
    EXPECT_EQ(get_okul_muduru(), "");
    EXPECT_EQ(get_takvim_adi(), "");
    vt::Baglanti b;
    b.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES (?, ?), (?, ?), (?, ?)",
               {"Ali Veli", "Öğretmen", "Ayşe Kaya", "Okul Müdürü", "Zeki Işık", "Okul Müdürü"});
    EXPECT_EQ(get_okul_muduru(), "Ayşe Kaya");   // sorgunun verdiği ilk satır
    b.calistir("DELETE FROM ogretmenler WHERE unvan = ?", {"Okul Müdürü"});
    // A principal row with a blank name still gives "", so the lookup does not skip to another
    // row.
    b.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES (?, ?)", {"", "Okul Müdürü"});
    EXPECT_EQ(get_okul_muduru(), "");
    b.calistir("INSERT INTO sinav_programlari (program_adi) VALUES (?), (?)",
               {"I. Dönem 1. Yazılı Sınav Takvimi", "I. Dönem 2. Yazılı Sınav Takvimi"});
    // With several programs, the one inserted last supplies the calendar name.
    EXPECT_EQ(get_takvim_adi(), "I. Dönem 2. Yazılı Sınav Takvimi");
    // Tablo yoksa da "" (hata dışarı çıkmaz).
    b.calistir("DROP TABLE ogretmenler");
    b.calistir("DROP TABLE sinav_programlari");
    EXPECT_EQ(get_okul_muduru(), "");
    EXPECT_EQ(get_takvim_adi(), "");
}

TEST_F(BelgeVeritabani, BaslikDegerleri) {
    const auto agustos = gun(2026, 8, 20);
    // The injected clock is in month 8, so the expected school year starts in that same year. The
    // school name and calendar title fall back to fixed placeholder text when nothing is stored.
    BaslikDegerleri d = baslik_degerlerini_hesapla("12.01.2026 - 3. Ders", agustos);
    EXPECT_EQ(d.okul_adi, "OKUL ADI BELİRTİLMEDİ");
    EXPECT_EQ(d.egitim_yili_yil, "2026-2027");
    EXPECT_EQ(d.takvim_adi, "1. YAZILI SINAVI");
    EXPECT_EQ(d.takvim_ust, "1. YAZILI");
    EXPECT_EQ(d.tarih_kisa, "12.01.2026 Pazartesi");
    EXPECT_EQ(d.saat_kismi, "3. Ders");

    // A hand-built Helvetica font set makes header_text run its transliterating branch, which also
    // upper-cases the data, as the expected "BELIRTILMEDI" shows.
    const PdfFontlari helv{"Helvetica", "Helvetica-Bold", [](std::string_view m) { return tr_temizle(m, "Helvetica"); }};
    EXPECT_EQ(header_text(d, helv), "<b>OKUL ADI BELIRTILMEDI</b><br/><b>2026-2027 EGITIM OGRETIM YILI 1. YAZILI</b>");

    // An explicitly stored empty school name is respected, unlike the unset case above, which got
    // a placeholder.
    ayar_kaydet("okul_adi", "");
    ayar_kaydet("egitim_yili_yil", "2024-2025");
    vt::Baglanti b;
    b.calistir("INSERT INTO sinav_programlari (program_adi) VALUES (?)", {"I. Dönem 1. Yazılı Sınav Takvimi"});
    d = baslik_degerlerini_hesapla("Deneme", agustos);
    EXPECT_EQ(d.okul_adi, "");   // saklı boş metin boş kalır
    EXPECT_EQ(d.egitim_yili_yil, "2024-2025");
    // takvim_ust upper-cases the program name with Turkish rules and drops the trailing "Sınav
    // Takvimi" words; "Bahar Dönemi Takvimi" loses only "Takvimi".
    EXPECT_EQ(d.takvim_ust, "I. DÖNEM 1. YAZILI");
    EXPECT_EQ(d.tarih_kisa, "Deneme");
    EXPECT_EQ(d.saat_kismi, "");
    EXPECT_EQ(takvim_ust_hesapla("Bahar Dönemi Takvimi"), "BAHAR DÖNEMİ");
}

// Başlık bloğu PDF'te: iki satır aynen (kaçışlı veri dahil), dikey ve yatay
// sayfada ortada, blok genişliği 545 / 790.
TEST_F(BelgeVeritabani, BaslikBlokuPdfte) {
    // The ampersand and angle brackets check that the value is escaped before it reaches the
    // paragraph markup, and is not read as tags.
    ayar_kaydet("okul_adi", "Zelvo & Tovalin <Anadolu> Lisesi");
    ayar_kaydet("egitim_yili_yil", "2025-2026");
    const PdfFontlari f = get_pdf_fonts();
    ASSERT_EQ(f.font_name, "ArimoTR");
    const BaslikDegerleri d = baslik_degerlerini_hesapla("15.01.2025 - 3. Ders");
    // No output path is given; the bytes come back from pdf_uret and are written to disk
    // separately below.
    pdf::Belge belge("");
    // The portrait frame sits 25 pt in from every page edge; the landscape template below uses the
    // same margins on the rotated A4 size.
    belge.sablon_ekle({"Portrait", pdf::A4, {{"PortraitFrame", 25, 25, pdf::A4.genislik - 50, pdf::A4.yukseklik - 50}}});
    const pdf::Boyut L = pdf::yatay(pdf::A4);
    belge.sablon_ekle({"Landscape", L, {{"LandscapeFrame", 25, 25, L.genislik - 50, L.yukseklik - 50}}});
    std::vector<pdf::AkisPtr> akis = header_table(d, f, 545);
    // Switching the template and then breaking the page puts the second header, 790 wide, on a
    // landscape page.
    akis.push_back(pdf::sonraki_sablon("Landscape"));
    akis.push_back(pdf::sayfa_sonu());
    for (auto& a : header_table(d, f, 790)) akis.push_back(a);
    const QByteArray veri = belge.pdf_uret(akis);
    const fs::path yol = ev.yol() / "baslik.pdf";
    pdf::dosyaya_guvenle_yaz(yol.string(), veri);

    const std::string metin = inceleme::pdftotext(yol.string());
    EXPECT_NE(metin.find("ZELVO & TOVALİN <ANADOLU> LİSESİ"), std::string::npos) << metin;
    EXPECT_NE(metin.find("2025-2026 EĞİTİM ÖĞRETİM YILI 1. YAZILI"), std::string::npos) << metin;
    // The PDF is parsed from memory for page geometry and pixel colour, while pdftotext needs the
    // file written above.
    inceleme::Pdf pdf(veri);
    ASSERT_EQ(pdf.sayfa_sayisi(), 2);
    for (int s = 0; s < 2; ++s) {
        const double genislik = pdf.boyut(s).width();
        // The box of a word known to be in the second header line gives a vertical position inside
        // the grey block for colour sampling.
        const QRectF k = pdf.kutu(s, "EĞİTİM");
        ASSERT_FALSE(k.isNull());
        // Bloğun içi gri, dışı beyaz: sol kenarın 2 pt içi ve dışı.
        const double blok = s == 0 ? 545 : 790;
        // The block's left edge is the frame origin 25 plus 6 pt of padding, plus half of the
        // width the block leaves unused inside the frame after 12 pt of padding is taken off.
        const double sol = 25 + 6 + ((s == 0 ? pdf::A4.genislik : L.genislik) - 50 - 12 - blok) / 2;
        EXPECT_EQ(pdf.renk(s, sol + 3, k.center().y()), QColor("#EAEAEA")) << s;
        EXPECT_EQ(pdf.renk(s, sol - 3, k.center().y()), QColor("white")) << s;
        (void)genislik;
    }
}

TEST(BelgeBasimevi, AciciDegistirilebilir) {
    kit::test::MesajYakalayici mesajlar;
    std::vector<std::string> acilan;
    // pdf_acici_kur hands back the opener it replaces; the last line puts it back so later tests
    // do not inherit this recording lambda.
    PdfAcici eski = pdf_acici_kur([&](const std::string& y) { acilan.push_back(y); });
    EXPECT_TRUE(ac_pdf_dosyasi("/arsiv/9-A Liste.pdf"));
    EXPECT_EQ(acilan, std::vector<std::string>{"/arsiv/9-A Liste.pdf"});
    EXPECT_EQ(mesajlar.sayi(), 0);   // görüntüleyici açıldı: hiçbir ileti yok

    // Açıcı başarısız: konsol satırı ve ortak ileti (dosya kaydedildi, yeri, açılamadı).
    pdf_acici_kur([](const std::string&) { throw std::runtime_error("görüntüleyici yok"); });
    testing::internal::CaptureStdout();
    bool acildi = true;
    // An exception thrown by the opener must not leave ac_pdf_dosyasi. It becomes a false return,
    // one console line carrying the exception text, and one message dialog.
    EXPECT_NO_THROW(acildi = ac_pdf_dosyasi("/arsiv/x.pdf"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PDF otomatik olarak açılamadı: görüntüleyici yok\n");
    EXPECT_FALSE(acildi);
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, "PDF Açılamadı");
    EXPECT_EQ(mesajlar.son().mesaj,
              "PDF dosyası kaydedildi, ancak otomatik olarak açılamadı (PDF görüntüleyici başlatılamadı).\n\n"
              "Dosyanın yeri:\n/arsiv/x.pdf\n\nDosyayı bu konumdan kendiniz açabilirsiniz.");
    pdf_acici_kur(eski);
}

// Varsayılan açıcı: programı argüman listesiyle başlatır (kabuk yorumu yok)
// ve beklemez; xdg-open yoksa (hemen) ya da dosyayı açamazsa (sıfırdan farklı
// çıkış, sonradan olay döngüsünde) ortak ileti. Açık kalan görüntüleyici
// başarıdır ve pencereyi bekletmez. Makinede xdg-open kurulu olup olmamasına
// bakılmaz: PATH testin kendi klasörüdür. Hatanın bildirildiği pencere bekleme
// sınırı kadardır: sahte açıcının hemen gelen hatası yüklü makinede de içindedir.
TEST(BelgeBasimevi, VarsayilanAciciVeXdgOpenYoklugu) {
    using Tur = test::SahteXdgOpen::Tur;
    test::GeciciEv ev;
    const test::UzunHataPenceresi uzun_hata_penceresi;
    // The file name has spaces, a semicolon and a $(...) form. The final check that no "PWNED"
    // file exists holds only if the path reaches the program as a single argument and is never
    // parsed by a shell.
    const std::string tuhaf = (ev.yol() / "a b; touch PWNED $(id).pdf").string();
    // The four fake behaviours are: opening and exiting, staying open, exiting with an error, and
    // not being installed at all.
    for (const Tur tur : {Tur::Acar, Tur::AcikKalir, Tur::HataylaBiter, Tur::Yok}) {
        const int ad = static_cast<int>(tur);
        kit::test::MesajYakalayici mesajlar;
        test::SahteXdgOpen xdg(ev.yol() / "xdg", tur);
        testing::internal::CaptureStdout();
        const bool acildi = ac_pdf_dosyasi(tuhaf);
        // Reading state right after the call separates what happens synchronously from what the
        // event loop delivers later.
        const bool hemen_bitti = xdg.bitti();
        const int hemen_mesaj = mesajlar.sayi();
        if (tur == Tur::HataylaBiter) {
            // A failing exit is reported only once the event loop sees the process finish, so the
            // test waits for the message before reading console output.
            EXPECT_TRUE(test::bekle_ki([&] { return mesajlar.sayi() > 0; })) << ad;
        }
        const std::string konsol = testing::internal::GetCapturedStdout();
        // Only a missing program makes the call return false; a later non-zero exit still counts
        // as a successful start.
        EXPECT_EQ(acildi, tur != Tur::Yok) << ad;
        switch (tur) {
            case Tur::Acar:
                // The fake records its argument count and then each argument on a line, so "1"
                // followed by the whole path proves the odd name arrived unsplit.
                EXPECT_TRUE(test::bekle_ki([&] { return test::dosya_oku(xdg.argumanlar()) == "1\n" + tuhaf + "\n"; }));
                EXPECT_EQ(mesajlar.sayi(), 0);
                EXPECT_EQ(konsol, "");
                break;
            case Tur::AcikKalir:
                // Çağrı görüntüleyici açıkken döndü: pencere beklemez, ileti yok.
                EXPECT_FALSE(hemen_bitti);
                EXPECT_TRUE(test::bekle_ki([&] { return xdg.basladi(); }));
                EXPECT_FALSE(xdg.bitti());
                EXPECT_EQ(mesajlar.sayi(), 0);
                // The viewer that stays open is stopped by hand; its later exit must not produce a
                // message either.
                xdg.durdur();
                EXPECT_TRUE(test::bekle_ki([&] { return xdg.bitti(); }));
                EXPECT_EQ(mesajlar.sayi(), 0);
                EXPECT_EQ(konsol, "");
                break;
            case Tur::HataylaBiter:
            case Tur::Yok:
                // Yoksa hemen; hatayla biterse sonradan, olay döngüsünde.
                EXPECT_EQ(hemen_mesaj, tur == Tur::Yok ? 1 : 0);
                ASSERT_EQ(mesajlar.sayi(), 1) << ad;
                EXPECT_EQ(mesajlar.son().baslik, pdf_acilamadi_basligi());
                EXPECT_EQ(mesajlar.son().mesaj, pdf_acilamadi_mesaji(tuhaf));
                EXPECT_EQ(konsol.rfind("PDF otomatik olarak açılamadı: xdg-open", 0), 0u) << konsol;
                break;
        }
    }
    EXPECT_FALSE(fs::exists("PWNED"));
}

namespace {
// Looks a notification up by object name and window title among top-level widgets, returning
// nullptr when none is open.
QWidget* bildirim_bul(const QString& baslik) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "akilliBildirim" && w->windowTitle() == baslik) return w;
    return nullptr;
}
}  // namespace

TEST(BelgeBasimevi, BildirimRenkleriVeKapanma) {
    struct Durum {
        const char* baslik;
        const char* renk;
        const char* sembol;
    };
    // Titles are matched case-sensitively: "Uyarı" wins over the other keywords, "Bilgi" wins over
    // "Başarılı", and the lower-case "başarılı" gets the error colour and symbol.
    for (const auto& d : std::vector<Durum>{{"Başarılı", "#2b9348", "✅"},
                                            {"Hata: PDF Dosyası Açık!", "#ae3a3a", "❌"},
                                            {"Uyarı", "#d48c00", "⚠️"},
                                            {"Bilgi", "#1f538d", "ℹ️"},
                                            {"Oturum", "#1f538d", "ℹ️"},
                                            {"Başarılı Bilgi", "#1f538d", "ℹ️"},
                                            {"Uyarı Bilgi Başarılı", "#d48c00", "⚠️"},
                                            {"başarılı", "#ae3a3a", "❌"}}) {
        const BildirimGorunumu g = bildirim_gorunumu(QString::fromUtf8(d.baslik));
        EXPECT_EQ(g.renk, d.renk) << d.baslik;
        EXPECT_EQ(g.sembol, QString::fromUtf8(d.sembol)) << d.baslik;
    }

    const QString mesaj = "Sınıf Listeleri ve Salon Planları PDF olarak Arşiv klasörüne kaydedildi.\n\nDosya: /x/y.pdf";
    akilli_bildirim("Başarılı", mesaj, 300);
    akilli_bildirim("Uyarı", "Yazdırılacak veri bulunamadı.", 300);   // aynı yerde birden çok bildirim
    QWidget* w = bildirim_bul("Başarılı");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(bildirim_bul("Uyarı"), nullptr);
    EXPECT_TRUE(w->isVisible());
    // The notification has a fixed 380 by 200 size, stays on top, and is framed, non-modal and
    // parentless.
    EXPECT_EQ(w->size(), QSize(380, 200));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->parentWidget(), nullptr);
    auto* ust = w->findChild<QLabel*>("bildirimBaslik");
    auto* alt = w->findChild<QLabel*>("bildirimMesaj");
    ASSERT_TRUE(ust && alt);
    EXPECT_EQ(ust->text(), "✅ Başarılı");
    test::baslik_okunur(ust, "#2b9348", renkler::renk(renkler::RENK_ANA_ARKAPLAN));
    EXPECT_EQ(alt->text(), mesaj);
    EXPECT_TRUE(alt->wordWrap());
    // A screenshot is saved into the build folder so the look can be checked by eye.
    w->grab().save(QString::fromStdString((test::derleme_koku() / "tests" / "belge_bildirim.png").string()));

    // Bildirimler kendiliğinden kapanır; kapanana dek beklenir (sabit süre yok).
    EXPECT_TRUE(test::bekle_ki([&] {
        // Closed notifications are destroyed through deferred deletion, so pending DeferredDelete
        // events are flushed on each poll; otherwise the widgets would linger and the lookup would
        // keep finding them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return bildirim_bul("Başarılı") == nullptr && bildirim_bul("Uyarı") == nullptr;
    }));
}

// Belge bildirimleri (380 x 200; boş şablonlarınki 380 x 180): programın
// gösterebileceği her metin tamamen görünür; uzun dosya yolu sarılır, sığmayan
// metin pencereyi uzatır ("kaydedildi." kesilmez).
TEST(BelgeBasimevi, BildirimMetniTamamenGorunur) {
    // Each window is opened with its own object name and a long 60000 argument so it stays open
    // while measured. The helper returns the last visible match, and each loop deletes its window
    // so only one is ever visible.
    const auto ac = [](const QString& baslik, const QString& metin, int yukseklik) {
        bildirim_penceresi_ac(baslik, metin, 60000, yukseklik, "yerlesimBildirimi");
        QWidget* w = nullptr;
        for (QWidget* a : QApplication::topLevelWidgets())
            if (a->objectName() == "yerlesimBildirimi" && a->isVisible()) w = a;
        return w;
    };
    // Both heights are checked: 200 for document notifications and 180 for the empty-template
    // variant.
    for (const int yukseklik : {200, 180})
        for (const QString& metin : test::program_bildirimleri()) {
            QWidget* w = ac("Başarılı", metin, yukseklik);
            ASSERT_NE(w, nullptr);
            EXPECT_GE(w->height(), yukseklik);
            EXPECT_EQ(w->width(), 380);
            test::tamami_gorunur(w, w->findChild<QLabel*>("bildirimMesaj"), w->findChild<QLabel*>("bildirimBaslik"), metin);
            delete w;
        }
    // Başlığın durum rengi iki temada da pencerenin zemininde okunur.
    const renkler::Gorunum onceki = renkler::gorunum();
    for (const auto g : {renkler::Gorunum::Acik, renkler::Gorunum::Koyu})
        for (const char* baslik : {"Başarılı", "Hata: PDF Dosyası Açık!", "Uyarı", "Bilgi"}) {
            renkler::gorunum_ayarla(g);
            QWidget* w = ac(QString::fromUtf8(baslik), "x", 200);
            ASSERT_NE(w, nullptr);
            const QByteArray renk = bildirim_gorunumu(QString::fromUtf8(baslik)).renk.toLatin1();
            test::baslik_okunur(w->findChild<QLabel*>("bildirimBaslik"), renk.constData(),
                                renkler::renk(renkler::RENK_ANA_ARKAPLAN));
            delete w;
        }
    renkler::gorunum_ayarla(onceki);
}
