// Öğretmen el programı okuyucusu: ad kuralları, gün ve sınıf hücreleri, ders
// listeleri, zorluk; veritabanına yazım (tek işlem, öğretmen sayısı, rapor,
// konsol satırları) fikstür PDF'leriyle ve LibreOffice Writer'ın PDF'iyle.
#include "servisler/kadro_okuyucu/kadro_okuyucu.h"

#include "ortak/hazir_veritabani.h"
#include "ortak/test_yardimci.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "servisler/ders_plani_okuyucu/program_cercevesi.h"
#include "servisler/ders_plani_okuyucu/program_dokumu.h"
#include "servisler/ders_plani_okuyucu/program_fiksturu.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using kadro::KadroDersi;
using pdf_okuma::Hucre;
using Satirlar = std::vector<std::vector<std::string>>;

namespace kadro {
// GoogleTest finds this PrintTo through argument-dependent lookup in the kadro namespace. A
// failing comparison of KadroDersi vectors then prints each lesson as {day hour class} instead of
// raw object bytes.
void PrintTo(const KadroDersi& d, std::ostream* os) { *os << "{" << d.gun << " " << d.ders_saati << " " << d.sinif_adi << "}"; }
}  // namespace kadro

namespace {

// Wraps hand-built rows in a pdf_okuma::Tablo so the rule tests can call the reader's functions
// without producing a PDF. Only satirlar is set; every other field keeps its default value.
pdf_okuma::Tablo tablo(const std::vector<std::vector<Hucre>>& satirlar) {
    pdf_okuma::Tablo t;
    t.satirlar = satirlar;
    return t;
}

// Öğretmen programı sayfası: üstte metin satırları, altında alt alta çizgili
// tablolar. Sütun genişlikleri ve satır yükseklikleri içeriğe göre.
struct KadroSayfasi {
    // Plain text lines written at x = 40 with font size 10, starting at 50 and moving down 16 per
    // line.
    std::vector<std::string> satirlar;
    // Each entry is one ruled table. Rows may differ in length; the longest row sets the column
    // count, and cells missing from shorter rows stay blank.
    std::vector<Satirlar> tablolar;
};

// Writes a fixture PDF page by page: first the text lines, then each table below the previous one.
// Column widths and row heights are measured from the cell text, so neither the grid nor the text
// depends on fixed sizes. bitir is called once, after every page has been drawn.
void kadro_programi_yaz(const std::string& yol, const std::vector<KadroSayfasi>& sayfalar) {
    // The same size 7 is used to measure cell text and to write it, so each measured width matches
    // the drawn text.
    const double boyut = 7;
    fikstur::PdfYapici y(yol);
    for (size_t p = 0; p < sayfalar.size(); ++p) {
        // A page break is requested only before the second and later pages, so N pages give N-1
        // calls.
        if (p > 0) y.yeni_sayfa();
        // ust is the running vertical position on the current page; each text line advances it by
        // 16.
        double ust = 50;
        for (const std::string& s : sayfalar[p].satirlar) {
            y.yazi(40, ust, s, 10);
            ust += 16;
        }
        for (const Satirlar& t : sayfalar[p].tablolar) {
            // Leaves a 14-unit gap above every table, including the first one under the text
            // lines.
            ust += 14;
            size_t sutun = 0;
            // The column count comes from the widest row; for example, rows of 3 and 2 cells give
            // 3 columns.
            for (const auto& r : t) sutun = std::max(sutun, r.size());
            // Every column starts at a minimum width of 28, so an all-empty column still gets a
            // visible cell.
            std::vector<double> genislik(sutun, 28);
            for (const auto& r : t)
                for (size_t c = 0; c < r.size(); ++c)
                    for (const auto& l : program_fiksturu::satirlara_bol(r[c])) genislik[c] = std::max(genislik[c], y.genislik(l, boyut) + 10);
            fikstur::Izgara iz;
            // xler holds the column boundaries as running sums from 40. Widths {28, 40} give
            // boundaries {40, 68, 108}.
            iz.xler = {40};
            for (double g : genislik) iz.xler.push_back(iz.xler.back() + g);
            // yler holds the row boundaries, starting at the current position and growing by each
            // row's height.
            iz.yler = {ust};
            for (const auto& r : t) {
                // Row height is 6 + 9 per line of its tallest cell, with at least one line. An
                // empty row is therefore 15 high, and a row with a two-line cell is 24 high.
                size_t satir = 1;
                for (const auto& h : r) satir = std::max(satir, program_fiksturu::satirlara_bol(h).size());
                iz.yler.push_back(iz.yler.back() + 6 + 9 * static_cast<double>(satir));
            }
            // The grid lines are drawn before the cell text, and only once per table.
            y.izgara(iz, fikstur::CizimKipi::Cizgi);
            for (size_t r = 0; r < t.size(); ++r)
                for (size_t c = 0; c < t[r].size(); ++c) {
                    // Empty line pieces are skipped but still use up their slot, so the index l
                    // keeps the later lines at the right height.
                    const auto parcalar = program_fiksturu::satirlara_bol(t[r][c]);
                    for (size_t l = 0; l < parcalar.size(); ++l)
                        if (!parcalar[l].empty())
                            y.yazi(iz.xler[c] + 3, iz.yler[r] + 10 + 9 * static_cast<double>(l), parcalar[l], boyut);
                }
            // The next table starts below this table's bottom boundary, plus the 14 gap added at
            // the top of the loop.
            ust = iz.yler.back();
        }
    }
    // Finishes the file after all pages have been written.
    y.bitir();
}

// "Gün 1 2 ..." başlıklı, Pazartesi..Cuma satırlı haftalık tablo.
Satirlar haftalik(const std::vector<std::vector<std::string>>& gunler) {
    // Index g of gunler is the day adlar[g]. Days missing from gunler become rows with only the
    // day name, and entries past the fifth are ignored.
    static const char* adlar[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma"};
    size_t saat = 0;
    // The longest day sets the number of hour columns. {{"", "", "9/A MAT"}, {"10-b FİZ"}} gives 3
    // hours, so the header is Gün 1 2 3.
    for (const auto& g : gunler) saat = std::max(saat, g.size());
    Satirlar t = {{"Gün"}};
    for (size_t i = 1; i <= saat; ++i) t[0].push_back(std::to_string(i));
    for (size_t g = 0; g < 5; ++g) {
        std::vector<std::string> satir = {adlar[g]};
        if (g < gunler.size()) satir.insert(satir.end(), gunler[g].begin(), gunler[g].end());
        // Pads or trims every row to the day name plus one cell per hour. In the example above,
        // the Salı row becomes "10-b FİZ", "", "".
        satir.resize(saat + 1);
        t.push_back(satir);
    }
    return t;
}

// The exact text expected from ProgramOkunamadi when a file yields no teacher or lesson data.
const char* const OKUNAMADI =
    "Yüklediğiniz PDF dosyasından hiçbir öğretmen veya ders programı verisi okunamadı.\n\n"
    "Lütfen desteklenen bir öğretmen el programı PDF dosyası yüklediğinizden emin olun.";

}  // namespace

// ---- Kurallar ----

TEST(KadroKurallari, GunTespiti) {
    using V = std::vector<std::string>;
    // "Cumartesi" still expects CUMA, so a day can match inside a longer word. "Cuma / Pazartesi"
    // expects both days in weekday order, not in the order they appear in the text.
    const std::vector<std::pair<std::string, V>> durumlar = {
        {"Pazartesi", {"PAZARTESİ"}},
        {"PAZARTESİ", {"PAZARTESİ"}},
        {"PAZARTESI", {}},   // noktasız büyük I: "pazartesı"
        {"SALI", {"SALI"}},
        {"Çarşamba", {"ÇARŞAMBA"}},
        {"CARSAMBA", {"ÇARŞAMBA"}},
        {"Persembe", {"PERŞEMBE"}},
        {"Cumartesi", {"CUMA"}},
        {"Cuma / Pazartesi", {"PAZARTESİ", "CUMA"}},
        {"Saat", {}},
        {"", {}},
    };
    // The input text is streamed into each failure message so the failing case can be told apart.
    for (const auto& [metin, beklenen] : durumlar) EXPECT_EQ(kadro::gun_tespit_et(metin), beklenen) << metin;
}

TEST(KadroKurallari, Zorluk) {
    // The expected levels are 3 for Turkish literature, chemistry and Dil ve Anlatım; 2 for the
    // languages, religion and history; 1 for physical education and music. Upper-case and
    // mixed-case names are both covered.
    const std::vector<std::pair<std::string, int>> durumlar = {
        {"Türk Dili ve Edebiyatı", 3}, {"FRANSIZCA", 2}, {"Din Kültürü ve Ahlak Bilgisi", 2}, {"Beden Eğitimi", 1},
        {"KİMYA", 3},  {"Dil ve Anlatım", 3}, {"YABANCI DİL", 2}, {"İNGİLİZCE", 2}, {"TARİH", 2}, {"Müzik", 1},
    };
    for (const auto& [ad, zorluk] : durumlar) EXPECT_EQ(kadro::zorluk_derecesi_belirle(ad), zorluk) << ad;
}

TEST(KadroKurallari, OgretmenAdlari) {
    using V = std::vector<std::string>;
    // The table list defaults to empty, so cases based only on text can leave it out.
    const auto adlar = [](const std::string& metin, const std::vector<pdf_okuma::Tablo>& t = {}) {
        return kadro::sayfa_ogretmenleri(metin, t);
    };
    // 1. kural: alan adlarından önceki kısım, Türkçe büyük harfle; tekrarsız.
    EXPECT_EQ(adlar("Adı Soyadı : Ayşe Kaya Nöbet Günü: Salı"), V{"AYŞE KAYA"});
    // The label matches with extra spaces and with no space after the colon. Each name ends at the
    // next field label such as "Toplam Ücret" or "SINIF". "ismail can" and "İsmail Can" become the
    // same upper-case name, which is kept once, at its first position.
    EXPECT_EQ(adlar("ADI SOYADI: ismail can Toplam Ücret: 0\nadı  soyadı:Işıl Şen SINIF: 9-A\nAdı Soyadı : İsmail Can"),
              (V{"İSMAİL CAN", "IŞIL ŞEN"}));
    // 2. kural yalnız 1. kural ad bulamazsa; köşeli ayraç atılır.
    EXPECT_EQ(adlar("Sınıf Öğretmeni: Ali Veli [9-A]"), V{"ALİ VELİ"});
    // The rule-2 line comes first in the text, yet the rule-1 name is the only result.
    EXPECT_EQ(adlar("Sınıf Öğretmeni: Ali Veli [9-A]\nAdı Soyadı : Ayşe Kaya"), V{"AYŞE KAYA"});
    // 3. kural: satır sonundaki iki hücredeki büyük harfli yazılar; "ÖĞRETMEN" geçen eşleşme atılır.
    const auto imza = tablo({
        {"1", "AB", "AYŞE KAYA"},
        {"2", "Nöbetçi", "NÖBETÇİ ÖĞRETMEN"},
        {"3", Hucre(), "MEHMET DEMİR"},
        {"MUSTAFA CAN", "x"},   // iki hücreli satır
        {"4", "12", "ALİ"},     // 4 karakterden kısa
    });
    // Row 1 joins its last two cells into "AB AYŞE KAYA". Row 2 is dropped because of ÖĞRETMEN,
    // and row 3's empty middle cell leaves only MEHMET DEMİR. The two-cell row and the short "ALİ"
    // do not appear.
    EXPECT_EQ(adlar("PROGRAM", {imza}), (V{"AB AYŞE KAYA", "MEHMET DEMİR"}));
    // A rule-2 name in the text wins over names found in the signature table.
    EXPECT_EQ(adlar("Sınıf Öğretmeni: Ali Veli", {imza}), V{"ALİ VELİ"});
    // Program tablosunun son saatlerindeki ders hücreleri imza değildir.
    const auto program = tablo({{"Gün", "1", "2", "3"},
                                {"Pazartesi", "", "9/A MAT", "10-B FİZ"},
                                {"Salı", "ÖĞLE ARASI", "", "ÖĞLE ARASI"}});
    // Class-and-course cells at the end of day rows in a program table must not be taken as names.
    EXPECT_EQ(adlar("PROGRAM", {program}), V{});
    // Adding the program table in front does not stop the signature table from being read.
    EXPECT_EQ(adlar("PROGRAM", {program, imza}), (V{"AB AYŞE KAYA", "MEHMET DEMİR"}));
    // Empty text with no tables gives no names.
    EXPECT_EQ(adlar("", {}), V{});
}

TEST(KadroKurallari, ProgramTablosuVeDersler) {
    // Expected: the Pazartesi row keeps hours 3 and 5 and skips HZ-A. "Cumartesi" maps to CUMA.
    // The dotless "PAZARTESI" row and the row with an empty first cell give nothing. In SALI,
    // "119/A", "9-AB" and "Nöbet" are not read.
    const auto program = tablo({
        {"Gün", "1", "2", "3", "4", "5"},
        {"Pazartesi", "", "", "9/A MAT", "HZ-A", "10-b FİZ"},
        {"Cumartesi", "11/C"},
        {"PAZARTESI", "9/A"},
        {"Salı"},
        {"SALI", Hucre(), "12/D\nKİM", "119/A", "9-AB", "Nöbet"},
        {Hucre(), "9/A"},
    });
    // A table that has day rows is recognised as a program table.
    EXPECT_TRUE(kadro::program_tablosu_mu(program));
    // A single cell containing the prefix "sal" is enough for recognition.
    EXPECT_TRUE(kadro::program_tablosu_mu(tablo({{"SALON"}})));   // "sal" yeter
    // A course-and-hours table without day words is not a program table.
    EXPECT_FALSE(kadro::program_tablosu_mu(tablo({{"DERS ADI", "SAAT"}, {"Matematik", "4"}})));
    // Results follow the table's row order, and class names are normalised. "9/A" becomes 9-A,
    // "10-b" becomes 10-B, and "12/D\nKİM" in column 2 becomes hour 2, 12-D.
    EXPECT_EQ(kadro::program_dersleri(program), (std::vector<KadroDersi>{
                                                     {"PAZARTESİ", 3, "9-A"},
                                                     {"PAZARTESİ", 5, "10-B"},
                                                     {"CUMA", 1, "11-C"},
                                                     {"SALI", 2, "12-D"},
                                                 }));
}

TEST(KadroKurallari, DersListeleri) {
    using V = std::vector<std::string>;
    // Başlık üçüncü satırda; başlık satırı atlanır, "TOPLAM" okumayı bitirir.
    EXPECT_EQ(kadro::ders_listesi_oku(tablo({{"ÖĞRETMEN", "", ""},
                                              {"", "", ""},
                                              {"S.No", "Dersin\nAdı", "Saat"},
                                              {"1", "Matematik", "4"},
                                              {"2", "Seçmeli\nFizik", "2"},
                                              {"3", "", "1"},
                                              {"", "Toplam", "7"},
                                              {"4", "Kimya", "2"}})),
              (V{"MATEMATİK", "SEÇMELİ FİZİK"}));
    // Başlıksız: bilinen ders kelimelerinin en çok geçtiği sütun; eşitlikte ilki.
    EXPECT_EQ(kadro::ders_listesi_oku(tablo({{"1", "Matematik 9", "Fizik"},
                                              {"2", "Kimya", "Biyoloji"},
                                              {"3", "Proje", ""},
                                              {"4", "Gezi"}})),
              (V{"MATEMATİK 9", "KİMYA", "PROJE", "GEZİ"}));
    // A headerless table with no known course word gives an empty list.
    EXPECT_EQ(kadro::ders_listesi_oku(tablo({{"1", "Gezi"}, {"2", "Kulüp"}})), V{});
    // A table with no rows gives an empty list.
    EXPECT_EQ(kadro::ders_listesi_oku(tablo({})), V{});
    // Bilinen ders kelimesi yalnız başlıkta: ders listesi değil (tarih/imza
    // tablosu). Kelime başlığın altında da geçerse sütun yine seçilir.
    EXPECT_EQ(kadro::ders_listesi_oku(tablo({{"Tarih", "İmza"}, {"01.09.2025", ""}})), V{});
    // A lone header cell with nothing below it is not a course list.
    EXPECT_EQ(kadro::ders_listesi_oku(tablo({{"Tarih"}})), V{});
    // The header row is read too here: "Müzik" appears in the result together with the cell below
    // it. In this headerless mode no row is skipped.
    EXPECT_EQ(kadro::ders_listesi_oku(tablo({{"Tarih", "Müzik"}, {"01.09.2025", "Görsel Sanatlar"}})),
              (V{"MÜZİK", "GÖRSEL SANATLAR"}));
}

// ---- Veritabanı ile ----

namespace {

// Each test gets a temporary home directory and a freshly set-up database from SetUp.
struct KadroCozumle : ::testing::Test {
    test::GeciciEv ev;

    void SetUp() override { test::veritabani_kur(); }
    // Builds a path for a file name inside the temporary directory.
    std::string yol(const std::string& ad) const { return (ev.yol() / ad).string(); }

    // Sınıf ders programı aktarmasından kalmış kayıtlar (müdür unvanı dahil).
    static void eski_kayitlar_yaz() {
        // Assumes the freshly set-up tables are empty, so the ids start at 1. The sinif_dersleri
        // row points to class 1 and course 1, and the program row points to teacher 2.
        vt::Baglanti db;
        // All six inserts are written in one transaction, committed by onayla below.
        db.islem_baslat();
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
        db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES ('MATEMATİK', 2, 1)");
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (1, 1, 1)");
        db.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES ('ESKİ MÜDÜR', 'Okul Müdürü')");
        db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES ('ESKİ ÖĞRETMEN')");
        db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (2, 'SALI', 3, '9-A')");
        db.onayla();
    }

    // Returns every program row as "NAME|DAY|HOUR|CLASS" in insertion (id) order. This lets tests
    // compare the exact rows and their order.
    static std::vector<std::string> dersleri() {
        vt::Baglanti db;
        std::vector<std::string> s;
        for (const auto& r : db.sorgula("SELECT o.adi_soyadi, p.gun, p.ders_saati, p.sinif_adi FROM ogretmen_program p "
                                        "JOIN ogretmenler o ON o.id = p.ogretmen_id ORDER BY p.id"))
            s.push_back(r[0].metin() + "|" + r[1].metin() + "|" + r[2].metin() + "|" + r[3].metin());
        return s;
    }
};

}  // namespace

// Dört sayfa: iki tablolu tek adlı sayfa, adsız sayfa, dosyanın son tablosu
// tek başına bir öğretmenin. Ders listesi yok. Dersler ve müfredatlar dokunulmaz.
TEST_F(KadroCozumle, SayfalarOgretmenlerVeKonsol) {
    eski_kayitlar_yaz();
    // Snapshots of the course, class-course and class tables, compared after the read to show that
    // they are left untouched.
    const auto dersler_once = program_dokumu::tablo("dersler");
    const auto bag_once = program_dokumu::tablo("sinif_dersleri");
    const auto sinif_once = program_dokumu::tablo("siniflar");
    // Page 1 has three lessons. Page 2 has a name line and a Sınıf Öğretmeni line, and its two
    // tables are both credited to the rule-1 name. Page 3 has no name. On page 4, HZ-A is skipped.
    kadro_programi_yaz(
        yol("k.pdf"),
        {
            {{"ÖĞRETMEN EL PROGRAMI", "Adı Soyadı : Ayşe Kaya Nöbet Günü: Salı"},
             {haftalik({{"", "", "9/A MAT"}, {"10-b FİZ"}, {}, {}, {"", "", "", "11/C"}})}},
            {{"Adı Soyadı: Mehmet Can", "Sınıf Öğretmeni: Veli Şen [9-A]"},
             {haftalik({{"9/A"}, {}, {}, {}, {}}), haftalik({{}, {}, {}, {"", "12/D"}, {}})}},
            {{"ÖĞRETMEN EL PROGRAMI"}, {haftalik({{"9/A"}, {"9/A"}, {}, {}, {}})}},
            {{"Adı Soyadı : Zeynep Ak"}, {haftalik({{}, {}, {"HZ-A", "9/A"}, {}, {}})}},
        });
    // Standard output is captured so the per-page console lines can be checked.
    testing::internal::CaptureStdout();
    const auto [sayi, mesaj] = ogretmen_pdf_cozumle(yol("k.pdf"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n--- ÖĞRETMEN PROGRAMI OKUMA İŞLEMİ BAŞLADI ---\n"
              "Sayfa 1 - Tespit Edilen Öğretmenler: ['AYŞE KAYA']\n"
              "Sayfa 2 - Tespit Edilen Öğretmenler: ['MEHMET CAN']\n"
              "Sayfa 3 - Tespit Edilen Öğretmenler: []\n"
              "Sayfa 4 - Tespit Edilen Öğretmenler: ['ZEYNEP AK']\n");
    // Three teachers have lessons; the nameless page adds none.
    EXPECT_EQ(sayi, 3);
    // The 6 hours are 3 from Ayşe Kaya, 2 from Mehmet Can and 1 from Zeynep Ak.
    EXPECT_EQ(mesaj, "6 saat öğretmen dersi işlendi.\n\nVerilen PDF dosyasında ayrı bir ders adı listesi bulunamadı.");
    EXPECT_EQ(dersleri(), (std::vector<std::string>{
                              "AYŞE KAYA|PAZARTESİ|3|9-A",
                              "AYŞE KAYA|SALI|1|10-B",
                              "AYŞE KAYA|CUMA|4|11-C",
                              "MEHMET CAN|PAZARTESİ|1|9-A",
                              "MEHMET CAN|PERŞEMBE|2|12-D",
                              "ZEYNEP AK|ÇARŞAMBA|2|9-A",
                          }));
    // Only the three teachers just read remain, each with the title "Öğretmen". The earlier
    // principal and teacher records are gone.
    EXPECT_EQ(test::metin("SELECT group_concat(adi_soyadi || ':' || unvan, ', ') FROM (SELECT * FROM ogretmenler ORDER BY id)"),
              "AYŞE KAYA:Öğretmen, MEHMET CAN:Öğretmen, ZEYNEP AK:Öğretmen");
    EXPECT_EQ(program_dokumu::tablo("dersler"), dersler_once);
    EXPECT_EQ(program_dokumu::tablo("sinif_dersleri"), bag_once);
    EXPECT_EQ(program_dokumu::tablo("siniflar"), sinif_once);
}

// Ders listesi: 17 yeni ders (rapor ilk 15'ini sayar), var olan ders
// değişmez; ikinci okumada hepsi kayıtlı.
TEST_F(KadroCozumle, DersListesiVeRapor) {
    eski_kayitlar_yaz();
    // The header sits in the first row, so it is skipped and the rows below it are read as
    // courses.
    Satirlar liste = {{"S.No", "DERS ADI", "Saat"}};
    const std::vector<std::string> yeni = {
        "Türk Dili ve Edebiyatı", "Fransızca", "Din Kültürü ve Ahlak Bilgisi", "Beden Eğitimi", "Fizik", "Kimya",
        "Biyoloji", "Tarih", "Coğrafya", "Felsefe", "İngilizce", "Almanca", "Müzik", "Görsel Sanatlar", "Rehberlik",
        "Proje Hazırlama", "Bilişim Teknolojileri"};
    // Seventeen new courses, numbered from 1.
    for (size_t i = 0; i < yeni.size(); ++i) liste.push_back({std::to_string(i + 1), yeni[i], "2"});
    // "Matematik" already exists and "Fizik" repeats. Per the expected report, "AB" and "123" are
    // not counted. "Seçmeli\nKimya" is read as one name, SEÇMELİ KİMYA.
    for (const char* d : {"Matematik", "Fizik", "AB", "123", "Seçmeli\nKimya"}) liste.push_back({"", d, "1"});
    liste.push_back({"", "TOPLAM", "40"});
    // This row comes after TOPLAM, which ends the reading, so Astronomi is not read.
    liste.push_back({"", "Astronomi", "1"});
    // A single page: a Monday with two 9/A hours, then the course list as a second table.
    kadro_programi_yaz(yol("k.pdf"), {{{"Adı Soyadı : Ayşe Kaya"}, {haftalik({{"9/A", "9/A"}}), liste}}});

    testing::internal::CaptureStdout();
    auto [sayi, mesaj] = ogretmen_pdf_cozumle(yol("k.pdf"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(sayi, 1);
    // 19 distinct courses are the 17 new ones plus MATEMATİK and SEÇMELİ KİMYA; 18 of them are
    // new. The report names the first 15 and gives the remaining 3 as "(+3 daha)".
    EXPECT_EQ(mesaj,
              "2 saat öğretmen dersi işlendi.\n\nPDF İçinden Okunan Toplam Farklı Ders: 19\n\n"
              "✓ Veritabanına Eklenen 18 Yeni Ders:\n"
              "TÜRK DİLİ VE EDEBİYATI, FRANSIZCA, DİN KÜLTÜRÜ VE AHLAK BİLGİSİ, BEDEN EĞİTİMİ, FİZİK, KİMYA, BİYOLOJİ, "
              "TARİH, COĞRAFYA, FELSEFE, İNGİLİZCE, ALMANCA, MÜZİK, GÖRSEL SANATLAR, REHBERLİK... (+3 daha)");
    const auto zorluk = [](const std::string& ad) {
        return test::metin("SELECT zorluk || '|' || ortak_sinav FROM dersler WHERE ders_adi = ?", {ad});
    };
    // New courses get their difficulty from the name rules and have ortak_sinav set to 1.
    EXPECT_EQ(zorluk("TÜRK DİLİ VE EDEBİYATI"), "3|1");
    EXPECT_EQ(zorluk("FRANSIZCA"), "2|1");
    EXPECT_EQ(zorluk("DİN KÜLTÜRÜ VE AHLAK BİLGİSİ"), "2|1");
    EXPECT_EQ(zorluk("BEDEN EĞİTİMİ"), "1|1");
    // "SEÇMELİ KİMYA" gets 3, the same as KİMYA.
    EXPECT_EQ(zorluk("SEÇMELİ KİMYA"), "3|1");
    EXPECT_EQ(zorluk("MATEMATİK"), "2|1") << "var olan ders değişmez";
    // 1 earlier course plus 18 new ones.
    EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM dersler"), 19);

    testing::internal::CaptureStdout();
    // Reading the same file again: every course is now known, so the report changes. The program
    // rows are replaced rather than doubled.
    std::tie(sayi, mesaj) = ogretmen_pdf_cozumle(yol("k.pdf"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mesaj,
              "2 saat öğretmen dersi işlendi.\n\nPDF İçinden Okunan Toplam Farklı Ders: 19\n\n"
              "(Okunan derslerin tümü sistemde zaten kayıtlı olduğu için listeye yeni ders eklenmedi.)");
    EXPECT_EQ(dersleri(), (std::vector<std::string>{"AYŞE KAYA|PAZARTESİ|1|9-A", "AYŞE KAYA|PAZARTESİ|2|9-A"}));
}

// Öğretmen dersi vermeyen dosyalar: hiçbir şey onaylanmaz (ders listesinden
// eklenecek dersler de); öğretmenler, unvanlar, dersler ve program yerinde.
TEST_F(KadroCozumle, HicbirSeyOkunamazsaVeritabaniDegismez) {
    eski_kayitlar_yaz();
    // Snapshot of the whole database; it must match after every rejected file.
    const auto once = program_dokumu::hepsi();
    // A class list produced by the fixture, not a teacher program.
    fikstur::sinif_listesi_yaz(yol("sinif_listesi.pdf"), 2, 10);
    // A class timetable in the e-Okul layout, not a teacher program.
    program_fiksturu::eokul_programi_yaz(yol("sinif_programi.pdf"),
                                         {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ")});
    // A name and a course list but no weekly table. The course Astronomi must not be committed
    // either.
    kadro_programi_yaz(yol("yalniz_liste.pdf"),
                       {{{"Adı Soyadı : Ayşe Kaya"}, {{{"DERS ADI", "Saat"}, {"Astronomi", "2"}}}}});
    // A weekly table without any teacher name.
    kadro_programi_yaz(yol("adsiz.pdf"), {{{"ÖĞRETMEN EL PROGRAMI"}, {haftalik({{"9/A", "9/A"}})}}});
    // A name whose only cells are Nöbet and HZ-A, so it has no lessons.
    kadro_programi_yaz(yol("derssiz.pdf"), {{{"Adı Soyadı : Ayşe Kaya"}, {haftalik({{"Nöbet", "HZ-A"}})}}});
    {
        // A plain letter that mentions a weekday but has no tables.
        fikstur::PdfYapici y(yol("mektup.pdf"));
        y.yazi(60, 80, "Sayın Öğretmenimiz,", 11);
        y.yazi(60, 100, "Pazartesi günü saat 15.00'te zümre toplantısı yapılacaktır.", 11);
        y.bitir();
    }
    for (const char* ad :
         {"sinif_listesi.pdf", "sinif_programi.pdf", "yalniz_liste.pdf", "adsiz.pdf", "derssiz.pdf", "mektup.pdf"}) {
        SCOPED_TRACE(ad);
        testing::internal::CaptureStdout();
        try {
            ogretmen_pdf_cozumle(yol(ad));
            // Reaching this line means no exception was thrown.
            ADD_FAILURE() << "okunamadı bekleniyordu";
        } catch (const ders_programi::ProgramOkunamadi& e) {
            // Every one of these files must fail with the same message, OKUNAMADI.
            EXPECT_EQ(std::string(e.what()), OKUNAMADI);
        }
        testing::internal::GetCapturedStdout();
        // The database is compared after each file, so every rejection is checked on its own.
        EXPECT_EQ(program_dokumu::hepsi(), once);
    }
}

// Programın altındaki tarih/imza tablosu ve harfsiz adlar ders olarak yazılmaz;
// aynı sayfadaki gerçek ders listesi okunur.
TEST_F(KadroCozumle, TarihImzaTablosuVeHarfsizAdlarDersDegildir) {
    eski_kayitlar_yaz();
    // The date/signature table must be ignored. In the course list, the date, the time and the
    // dashes have no letters and are rejected, so only Astronomi is read.
    kadro_programi_yaz(yol("k.pdf"),
                       {{{"Adı Soyadı : Ayşe Kaya"},
                         {haftalik({{"9/A"}}),
                          {{"Tarih", "İmza"}, {"01.09.2025", ""}},
                          {{"DERS ADI", "Saat"}, {"01.09.2025", "1"}, {"12:30", "1"}, {"---", "1"}, {"Astronomi", "1"}}}}});
    testing::internal::CaptureStdout();
    const auto [sayi, mesaj] = ogretmen_pdf_cozumle(yol("k.pdf"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(sayi, 1);
    EXPECT_EQ(mesaj,
              "1 saat öğretmen dersi işlendi.\n\nPDF İçinden Okunan Toplam Farklı Ders: 1\n\n"
              "✓ Veritabanına Eklenen 1 Yeni Ders:\nASTRONOMİ");
    // The earlier MATEMATİK stays first, and ASTRONOMİ is the only course added.
    EXPECT_EQ(test::metin("SELECT group_concat(ders_adi, ', ') FROM (SELECT * FROM dersler ORDER BY id)"),
              "MATEMATİK, ASTRONOMİ");
}

// Okunamayan dosya ve yazarken veritabanı hatası: hata geçer, hiçbir şey değişmez.
TEST_F(KadroCozumle, HatadaGeriAlinir) {
    eski_kayitlar_yaz();
    {
        vt::Baglanti db;
        // The trigger aborts any program row for class 12-D. Ali Veli's lesson on the second page
        // fails after Ayşe Kaya's row has already been inserted. The expected unchanged database
        // shows that those rows and Astronomi are rolled back too.
        db.calistir("CREATE TRIGGER ariza BEFORE INSERT ON ogretmen_program WHEN NEW.sinif_adi = '12-D' "
                    "BEGIN SELECT RAISE(ABORT, 'disk arizasi'); END");
    }
    const auto once = program_dokumu::hepsi();
    kadro_programi_yaz(yol("k.pdf"), {{{"Adı Soyadı : Ayşe Kaya"}, {haftalik({{"9/A"}})}},
                                      {{"Adı Soyadı : Ali Veli"}, {haftalik({{"12/D"}}), {{"DERS ADI"}, {"Astronomi"}}}}});
    // A file with text that is not a PDF.
    test::dosya_yaz(ev.yol() / "bozuk.pdf", "PDF degil");
    testing::internal::CaptureStdout();
    EXPECT_THROW(ogretmen_pdf_cozumle(yol("k.pdf")), vt::VeritabaniHatasi);
    EXPECT_THROW(ogretmen_pdf_cozumle(yol("bozuk.pdf")), pdf_okuma::PdfOkumaHatasi);
    // A missing file raises the same PDF reading error as a broken one.
    EXPECT_THROW(ogretmen_pdf_cozumle(yol("yok.pdf")), pdf_okuma::PdfOkumaHatasi);
    testing::internal::GetCapturedStdout();
    // None of the three failures may leave any change.
    EXPECT_EQ(program_dokumu::hepsi(), once);
}

// 1 GiB'a açılan 1 MB'lık PDF: sınırda reddedilir, veritabanına dokunulmaz.
TEST_F(KadroCozumle, SisenPdfReddedilirVeritabaniDegismez) {
    eski_kayitlar_yaz();
    const auto once = program_dokumu::hepsi();
    // The fixture's content stream expands to 1 << 30 bytes, that is 1 GiB.
    fikstur::siskin_pdf_yaz(yol("bomba.pdf"), fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    testing::internal::CaptureStdout();
    try {
        ogretmen_pdf_cozumle(yol("bomba.pdf"));
        ADD_FAILURE() << "reddedilmeliydi";
    } catch (const pdf_okuma::SayfaSiniriAsildi& e) {
        // Only part of the message is checked: it must state that the limit is exceeded.
        EXPECT_NE(std::string(e.what()).find("sınırını aşıyor"), std::string::npos) << e.what();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(program_dokumu::hepsi(), once);
}

// İkinci üretici (LibreOffice Writer, ikinci_uretici/uret.sh): kenarlıklı
// tablolar, dolu başlık hücreleri, iki satırlı hücreler, sayfa sonu.
TEST_F(KadroCozumle, IkinciUreticininPdfi) {
    eski_kayitlar_yaz();
    // A fixture PDF stored in the source tree, not generated by this test.
    const auto pdf = test::kaynak_agaci() / "tests/servisler/kadro_okuyucu/ikinci_uretici/ogretmen_programi.pdf";
    testing::internal::CaptureStdout();
    const auto [sayi, mesaj] = ogretmen_pdf_cozumle(pdf.string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n--- ÖĞRETMEN PROGRAMI OKUMA İŞLEMİ BAŞLADI ---\n"
              "Sayfa 1 - Tespit Edilen Öğretmenler: ['FATMA ÇELİK']\n"
              "Sayfa 2 - Tespit Edilen Öğretmenler: ['İSMAİL ÖZTÜRK']\n");
    EXPECT_EQ(sayi, 2);
    // 11 hours read; 4 distinct courses, 3 of them new because MATEMATİK already exists.
    EXPECT_EQ(mesaj,
              "11 saat öğretmen dersi işlendi.\n\nPDF İçinden Okunan Toplam Farklı Ders: 4\n\n"
              "✓ Veritabanına Eklenen 3 Yeni Ders:\nSEÇMELİ MATEMATİK, MATEMATİK UYGULAMALARI, FİZİK");
    EXPECT_EQ(dersleri(), (std::vector<std::string>{
                              "FATMA ÇELİK|PAZARTESİ|1|9-A",
                              "FATMA ÇELİK|PAZARTESİ|2|9-A",
                              "FATMA ÇELİK|PAZARTESİ|4|10-B",
                              "FATMA ÇELİK|SALI|3|11-C",
                              "FATMA ÇELİK|PERŞEMBE|1|10-B",
                              "FATMA ÇELİK|CUMA|5|9-A",
                              "FATMA ÇELİK|CUMA|6|9-A",
                              "İSMAİL ÖZTÜRK|PAZARTESİ|3|12-D",
                              "İSMAİL ÖZTÜRK|SALI|1|10-B",
                              "İSMAİL ÖZTÜRK|PERŞEMBE|3|12-D",
                              "İSMAİL ÖZTÜRK|PERŞEMBE|4|12-D",
                          }));
    // The existing MATEMATİK keeps difficulty 2; each new course gets the difficulty its name
    // gives.
    EXPECT_EQ(test::metin("SELECT group_concat(ders_adi || ':' || zorluk, ', ') FROM (SELECT * FROM dersler ORDER BY id)"),
              "MATEMATİK:2, SEÇMELİ MATEMATİK:3, MATEMATİK UYGULAMALARI:3, FİZİK:3");
}

// Rastgele öğretmen programları: sayfada bir ya da iki öğretmen (ad satırı ya
// da "Sınıf Öğretmeni" satırı) ya da hiç öğretmen, gün yazılışları, Türkçe harfli şubeler, boş,
// nöbet ve iki satırlı hücreler, ders listeleri. Basılan her ders saati,
// öğretmeni, günü ve saatiyle tam olarak yazılır; rapor sayıları tutar.
TEST_F(KadroCozumle, RastgeleProgramlarGeriOkunur) {
    // Each weekday has two entries in a row, one for each spelling. Even index g and g + 1 share
    // the same canonical day, which lets the loop below pick one spelling per day.
    static const std::pair<const char*, const char*> GUNLER[] = {
        {"Pazartesi", "PAZARTESİ"}, {"PAZARTESİ", "PAZARTESİ"}, {"Salı", "SALI"},         {"SALI", "SALI"},
        {"Çarşamba", "ÇARŞAMBA"},   {"Carsamba", "ÇARŞAMBA"},   {"PERŞEMBE", "PERŞEMBE"}, {"Persembe", "PERŞEMBE"},
        {"Cuma", "CUMA"},           {"CUMA", "CUMA"}};
    // Eight distinct names with Turkish letters. They are shuffled once per seed and used without
    // repeats.
    static const char* const ADLAR[] = {"Ayşe Işık", "İsmail Çelik", "ÇAĞLA ÖZTÜRK", "Şükrü Doğan", "Özgür İnce",
                                        "Ümit Ağaoğlu", "Gül Şahin", "Mehmet Ali Yıldız"};
    // Includes lower-case and Turkish letters. The expected class always uses the upper-case form
    // made by tu.
    static const char* const SUBE[] = {"A", "b", "C", "ç", "D", "Ğ", "İ", "ö", "Ş", "Ü"};
    // The empty entry produces a cell with only the class.
    static const char* const DERS[] = {"MAT", "FİZ", "Kimya", "TDE", "BED", ""};
    // The two-line entry checks that a line break inside a course name becomes a space.
    static const char* const LISTE[] = {"Matematik", "Fizik", "Kimya", "Türk Dili ve\nEdebiyatı", "Tarih", "Coğrafya",
                                        "İngilizce", "Beden Eğitimi", "Görsel Sanatlar", "Felsefe"};

    // Twelve fixed mt19937 seeds make every run repeat the same twelve programs.
    for (unsigned tohum = 1; tohum <= 12; ++tohum) {
        SCOPED_TRACE("tohum " + std::to_string(tohum));
        std::mt19937 r(tohum);
        // sayi draws from an inclusive range; zar(yuzde) is true with a yuzde percent chance.
        auto sayi = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(r); };
        auto zar = [&](int yuzde) { return sayi(0, 99) < yuzde; };
        {
            vt::Baglanti db;
            // Each seed starts with empty course, teacher and program tables. Every course read is
            // therefore new, and the final course count must equal eklenen.
            for (const char* t : {"dersler", "ogretmenler", "ogretmen_program"}) db.calistir(std::string("DELETE FROM ") + t);
        }

        std::vector<KadroSayfasi> sayfalar;
        std::vector<std::string> beklenen, eklenen, konsol;
        std::set<std::string> dersli_ogretmenler, okunan_dersler;
        std::vector<std::string> adlar(std::begin(ADLAR), std::end(ADLAR));
        std::shuffle(adlar.begin(), adlar.end(), r);
        size_t siradaki_ad = 0;
        const int sayfa_sayisi = sayi(1, 4);
        for (int s = 0; s < sayfa_sayisi; ++s) {
            KadroSayfasi sayfa;
            std::vector<std::string> ogretmenler;
            // Adsız sayfa: program tablosundaki ders hücreleri ad sayılmaz, ders yazılmaz.
            const int n = siradaki_ad + 2 <= adlar.size() && !zar(20) ? sayi(1, 2) : 0;
            // The Sınıf Öğretmeni form is used only on single-teacher pages, 30% of the time.
            const bool ogretmeni_satiri = n == 1 && zar(30);
            sayfa.satirlar.push_back("ÖĞRETMEN EL PROGRAMI");
            for (int k = 0; k < n; ++k) {
                const std::string& ad = adlar[siradaki_ad++];
                ogretmenler.push_back(ders_programi::tu(ad));
                // Three spellings of the name line: the rule-2 form, the label followed by another
                // field, or the label alone.
                sayfa.satirlar.push_back(ogretmeni_satiri ? "Sınıf Öğretmeni: " + ad + " [9-A]"
                                         : zar(50)        ? "Adı Soyadı : " + ad + " Nöbet Günü: Salı"
                                                          : "Adı Soyadı: " + ad);
            }
            // The expected console line lists the page's names as 'A', 'B', or empty brackets for
            // a nameless page.
            konsol.push_back("Sayfa " + std::to_string(s + 1) + " - Tespit Edilen Öğretmenler: [" +
                             (ogretmenler.empty() ? "" : "'" + ders_programi::birlestir(ogretmenler, "', '") + "'") + "]");
            // One weekly table per teacher; a nameless page still gets one table.
            const int tablo_sayisi = std::max(n, 1);
            for (int t = 0; t < tablo_sayisi; ++t) {
                const int saat = sayi(1, 8);
                Satirlar tablo = {{"Gün"}};
                for (int h = 1; h <= saat; ++h) tablo[0].push_back(std::to_string(h));
                // The step of 2 visits each of the five weekdays once.
                for (size_t g = 0; g < std::size(GUNLER); g += 2) {
                    const auto& [yazilis, gun] = GUNLER[g + sayi(0, 1)];
                    std::vector<std::string> satir = {yazilis};
                    for (int h = 1; h <= saat; ++h) {
                        // Values 0 to 3 (40%) are not lessons: 0 is Nöbet and 1 to 3 are empty
                        // cells.
                        const int tur = sayi(0, 9);
                        if (tur < 4) {
                            satir.push_back(tur == 0 ? "Nöbet" : "");
                            continue;
                        }
                        const std::string seviye = std::to_string(sayi(9, 12));
                        const std::string sube = SUBE[sayi(0, std::size(SUBE) - 1)];
                        const std::string ders = DERS[sayi(0, std::size(DERS) - 1)];
                        // The class is written with "/" or "-"; either way, seviye-SUBE is
                        // expected.
                        const std::string sinif = seviye + (zar(50) ? "/" : "-") + sube;
                        // Three cell forms: class only, class and course on one line, or on two
                        // lines.
                        satir.push_back(ders.empty() ? sinif : zar(50) ? sinif + " " + ders : sinif + "\n" + ders);
                        if (!ogretmenler.empty()) {
                            // Table t belongs to the page's t-th teacher; min keeps the index
                            // inside the list.
                            const std::string& o = ogretmenler[std::min<size_t>(t, ogretmenler.size() - 1)];
                            beklenen.push_back(o + "|" + gun + "|" + std::to_string(h) + "|" + seviye + "-" +
                                               ders_programi::tu(sube));
                            dersli_ogretmenler.insert(o);
                        }
                    }
                    tablo.push_back(std::move(satir));
                }
                sayfa.tablolar.push_back(std::move(tablo));
            }
            // Course lists appear only on pages with a teacher, 40% of the time, and end with
            // TOPLAM.
            if (n > 0 && zar(40)) {
                Satirlar liste = {{"S.No", "DERS ADI", "Haftalık Saat"}};
                for (const char* d : LISTE) {
                    if (zar(50)) continue;
                    // The row number is the current list size, so with the header row counted the
                    // first course gets 1.
                    liste.push_back({std::to_string(liste.size()), d, "2"});
                    {
                        // eklenen keeps courses in the order they are first seen, which is the
                        // order the report must list them. With ten LISTE names, the list never
                        // reaches the 15-name cutoff.
                        std::string ad = ders_programi::tu(ders_programi::hepsini_degistir(d, "\n", " "));
                        if (okunan_dersler.insert(ad).second) eklenen.push_back(ad);
                    }
                }
                liste.push_back({"", "TOPLAM", "40"});
                sayfa.tablolar.push_back(std::move(liste));
            }
            sayfalar.push_back(std::move(sayfa));
        }
        kadro_programi_yaz(yol("k.pdf"), sayfalar);
        // A seed whose program has no lessons is written but not read.
        if (beklenen.empty()) continue;   // okunacak ders yok

        testing::internal::CaptureStdout();
        std::pair<long long, std::string> sonuc;
        std::string hata;
        try {
            // Any exception is caught so that its message and the captured console output show in
            // the failure.
            sonuc = ogretmen_pdf_cozumle(yol("k.pdf"));
        } catch (const std::exception& e) {
            hata = e.what();
        }
        const std::string cikti = testing::internal::GetCapturedStdout();
        // ASSERT returns from the whole test, so the remaining seeds are not run after a failure.
        ASSERT_EQ(hata, "") << cikti;
        EXPECT_EQ(cikti,
                  "\n--- ÖĞRETMEN PROGRAMI OKUMA İŞLEMİ BAŞLADI ---\n" + ders_programi::birlestir(konsol, "\n") + "\n");
        // The count is distinct teachers who have at least one lesson, not the names printed.
        EXPECT_EQ(sonuc.first, static_cast<long long>(dersli_ogretmenler.size()));
        std::string rapor = std::to_string(beklenen.size()) + " saat öğretmen dersi işlendi.\n\n";
        if (okunan_dersler.empty()) {
            rapor += "Verilen PDF dosyasında ayrı bir ders adı listesi bulunamadı.";
        } else {
            rapor += "PDF İçinden Okunan Toplam Farklı Ders: " + std::to_string(okunan_dersler.size()) +
                     "\n\n✓ Veritabanına Eklenen " + std::to_string(eklenen.size()) + " Yeni Ders:\n" +
                     ders_programi::birlestir(eklenen, ", ");
        }
        EXPECT_EQ(sonuc.second, rapor);
        std::vector<std::string> okunan = dersleri();
        std::sort(okunan.begin(), okunan.end());
        std::sort(beklenen.begin(), beklenen.end());
        // Both sides are sorted, so only the set of rows is checked, not the insertion order.
        EXPECT_EQ(okunan, beklenen);
        EXPECT_EQ(test::sayi("SELECT COUNT(*) FROM dersler"), static_cast<long long>(eklenen.size()));
    }
}

// Artımlı kayıtla güncellenmiş öğretmen programı; kayıt tamamlanmış ama
// hatalı yazılmış (startxref'i kaymış, yalnız %%EOF'u eksik, önünde baytlar,
// satır sonları CRLF; sonunda dolgu, çapraz başvuru akışlı da):
// görüntüleyicilerin okuduğu yeni program işlenir.
// Startxref'i kaymış çapraz başvuru akışlı kayıt bozuk olarak reddedilir;
// veritabanı değişmez.
TEST_F(KadroCozumle, HataliYazilmisArtimliKayitGoruntuleyicilerinOkudugu) {
    eski_kayitlar_yaz();
    // The old version has one lesson per teacher. The new version moves and adds lessons, as the
    // eski and yeni lists below show.
    kadro_programi_yaz(yol("eski.pdf"), {{{"Adı Soyadı : Ayşe Kaya"}, {haftalik({{"9/A"}})}},
                                         {{"Adı Soyadı : Ali Veli"}, {haftalik({{}, {"10/B"}})}}});
    kadro_programi_yaz(yol("yeni.pdf"), {{{"Adı Soyadı : Ayşe Kaya"}, {haftalik({{"", "11/C"}, {}, {"9/A"}})}},
                                         {{"Adı Soyadı : Ali Veli"}, {haftalik({{}, {"10/B"}, {}, {}, {"12/D"}})}}});
    const std::vector<std::string> eski = {"AYŞE KAYA|PAZARTESİ|1|9-A", "ALİ VELİ|SALI|1|10-B"};
    const std::vector<std::string> yeni = {"AYŞE KAYA|PAZARTESİ|2|11-C", "AYŞE KAYA|ÇARŞAMBA|1|9-A",
                                           "ALİ VELİ|SALI|1|10-B", "ALİ VELİ|CUMA|1|12-D"};
    // eski_surum holds only the old revision, and tam holds the file with the update appended.
    const fikstur::ArtimliKayit k = fikstur::artimli_kayit(yol("eski.pdf"), yol("yeni.pdf"));
    // Writes the bytes as k.pdf, reads it, and returns the resulting program rows. A read error is
    // recorded as a failure, but the rows are still returned.
    auto isle = [&](const std::string& baytlar) {
        test::dosya_yaz(ev.yol() / "k.pdf", baytlar);
        testing::internal::CaptureStdout();
        try {
            ogretmen_pdf_cozumle(yol("k.pdf"));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        testing::internal::GetCapturedStdout();
        return dersleri();
    };
    // Reading the old revision first gives a known starting state. When the next read gives yeni,
    // those rows must have come from the update.
    ASSERT_EQ(isle(k.eski_surum), eski);
    ASSERT_EQ(isle(k.tam), yeni);
    const fikstur::ArtimliKayit a = fikstur::artimli_kayit(yol("eski.pdf"), yol("yeni.pdf"), fikstur::CaprazBasvuru::Akis);
    // Each broken-but-readable variant is checked after an old-revision read, so a yeni result
    // cannot be left over from the previous case.
    for (const fikstur::KayitHali& h : fikstur::okunan_haller(k.tam, a.tam)) {
        SCOPED_TRACE(h.ad);
        ASSERT_EQ(isle(k.eski_surum), eski);
        EXPECT_EQ(isle(h.baytlar), yeni);
    }
    // The cross-reference stream form must read the same way as the table form, both complete and
    // old.
    ASSERT_EQ(isle(a.tam), yeni);
    ASSERT_EQ(isle(a.eski_surum), eski);
    const auto once = program_dokumu::hepsi();
    // Broken variants of the stream form must be rejected with the standard broken-PDF message,
    // with the database as it was before.
    for (const fikstur::KayitHali& h : fikstur::bozuk_haller(a.tam)) {
        SCOPED_TRACE(h.ad);
        test::dosya_yaz(ev.yol() / "k.pdf", h.baytlar);
        testing::internal::CaptureStdout();
        try {
            ogretmen_pdf_cozumle(yol("k.pdf"));
            ADD_FAILURE() << "bozuk dosya okunmamalıydı";
        } catch (const pdf_okuma::PdfOkumaHatasi& e) {
            EXPECT_EQ(std::string(e.what()), pdf_okuma::bozuk_pdf_metni("k.pdf"));
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(program_dokumu::hepsi(), once);
    }
}
