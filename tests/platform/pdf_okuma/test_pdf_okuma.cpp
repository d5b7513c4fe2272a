// PDF okuma katmanı: akan metin, çizgili tablolar, hatalı dosyalar.
#include "platform/pdf_okuma/pdf_okuma.h"

#include "ortak/test_yardimci.h"
#include "platform/pdf_okuma/notlu_pdf.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/siskin_pdf.h"

#include <gtest/gtest.h>
#include <poppler-qt6.h>
#include <QColor>
#include <QImage>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

using pdf_okuma::Hucre;
using pdf_okuma::Karakter;
using pdf_okuma::PdfBelgesi;
using pdf_okuma::PdfOkumaHatasi;
using pdf_okuma::SayfaSiniriAsildi;
using pdf_okuma::Tablo;
using Satirlar = std::vector<std::vector<Hucre>>;

namespace fs = std::filesystem;

namespace {

// Marks a cell that a merge covers, so it has no text of its own. Expected tables use it next to
// "", which is a real cell left empty, so the tests can tell the two apart.
constexpr std::nullopt_t YOK = std::nullopt;

// Builds a failure message for a table: one line per row, each present cell written as [text] and
// each absent cell as <yok>. An empty cell shows as "[]" and stays distinct from a merged one. For
// example, the row {"1", nullopt} gives "[1]<yok>\n".
std::string tablo_yazisi(const Satirlar& s) {
    std::string m;
    for (const auto& satir : s) {
        for (const Hucre& h : satir) m += h ? "[" + *h + "]" : "<yok>";
        m += "\n";
    }
    return m;
}

// ---- akan metin kuralı, elle kurulmuş karakterlerle ----

Karakter kr(const std::string& m, double x0, double ust, double genislik = 5, double yukseklik = 10) {
    // Builds a character box directly: x1 = x0 + genislik and alt = ust + yukseklik. With the
    // defaults of 5 by 10, kr("B", 8, 0) spans 8..13, which leaves exactly a 3 pt gap after an "A"
    // at 0..5.
    Karakter k;
    k.metin = m;
    k.x0 = x0;
    k.x1 = x0 + genislik;
    k.ust = ust;
    k.alt = ust + yukseklik;
    return k;
}

// Fixes the thresholds of satirlara_diz one case at a time. A horizontal gap of exactly 3 pt joins
// two characters and 3.01 (8.01 - 5) splits them. Tops up to 3 pt apart share a line. Lines chain:
// C sits 5 pt below A but only 2.5 below B, and it still joins. Runs of space characters collapse
// to one space, and a leading space is dropped. Output is sorted left to right and top to bottom.
TEST(SatirKurali, KelimeVeSatirSinirlari) {
    struct Durum {
        const char* ad;
        std::vector<Karakter> karakterler;
        std::string beklenen;
    };
    const std::vector<Durum> durumlar = {
        {"bos", {}, ""},
        {"3 pt aralik bitisik", {kr("A", 0, 0), kr("B", 8, 0)}, "AB"},
        {"3 pt'den fazla ayri", {kr("A", 0, 0), kr("B", 8.01, 0)}, "A B"},
        {"bosluk karakteri ayirir", {kr("A", 0, 0), kr(" ", 5, 0, 1), kr("B", 6, 0)}, "A B"},
        {"cok bosluk tek bosluk", {kr("A", 0, 0), kr(" ", 5, 0, 2), kr(" ", 7, 0, 2), kr("B", 20, 0)}, "A B"},
        {"soldan saga dizilir", {kr("C", 10, 0), kr("A", 0, 0), kr("B", 5, 0)}, "ABC"},
        {"ustler 3 pt icinde ayni satir", {kr("A", 0, 0), kr("B", 5, 3)}, "AB"},
        {"zincirleme", {kr("A", 0, 0), kr("B", 5, 2.5), kr("C", 10, 5)}, "ABC"},
        {"3 pt'den uzak yeni satir", {kr("B", 0, 3.01), kr("A", 0, 0)}, "A\nB"},
        {"satirlar yukaridan asagi", {kr("Z", 0, 40), kr("Y", 0, 20), kr("X", 50, 0)}, "X\nY\nZ"},
        {"satir basindaki bosluk", {kr(" ", 0, 0, 3), kr("A", 3, 0)}, "A"},
        // Bağlı harf glifleri (U+FB00-U+FB06) harflerine açılır.
        {"bagli harfler",
         {kr("C", 0, 0), kr("o", 5, 0), kr("ğ", 10, 0), kr("r", 15, 0), kr("a", 20, 0), kr("ﬁ", 25, 0),
          kr("ﬀ", 40, 0), kr("ﬂ", 55, 0), kr("ﬃ", 70, 0), kr("ﬄ", 85, 0), kr("ﬅ", 100, 0), kr("ﬆ", 115, 0),
          kr("﬇", 130, 0)},
         "Coğrafi ff fl ffi ffl st st ﬇"},
    };
    // Each case is tagged with its name, so a failure shows which threshold broke.
    for (const Durum& d : durumlar) EXPECT_EQ(pdf_okuma::satirlara_diz(d.karakterler), d.beklenen) << d.ad;
}

// The boxes touch (0-5, 5-10, 10-15), so geometry alone would give "ABC". The word index 0, 0, 1
// and the word start and end flags put a break only between B and C.
TEST(SatirKurali, KaynakKelimeSiniriBoslukSayilir) {
    // Boşlukları çözülemeyen yazı tiplerinde poppler'in kelime sınırı boşluktur.
    std::vector<Karakter> k{kr("A", 0, 0), kr("B", 5, 0), kr("C", 10, 0)};
    // A and B belong to the same source word and C to the next one.
    k[0].kelime = k[1].kelime = 0;
    k[2].kelime = 1;
    // Only the word start and end flags are set here; every other field keeps its default.
    k[0].kelime_basi = k[2].kelime_basi = true;
    k[1].kelime_sonu = k[2].kelime_sonu = true;
    EXPECT_EQ(pdf_okuma::satirlara_diz(k), "AB C");
}

// ---- üretilmiş belgeler ----

class PdfOkumaTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files. SetUp creates the folder and TearDown removes it with everything in it.
    fs::path klasor = fs::temp_directory_path() / ("pdf_okuma_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(klasor); }
    void TearDown() override { fs::remove_all(klasor); }
    // Every fixture file goes under the per-process folder, so TearDown cleans it up.
    std::string yol(const std::string& ad) const { return (klasor / ad).string(); }
};

// sinif_listesi_yaz returns the expected text of each page. Judging from the assertions here and
// below, its last argument is the number of data rows: 5 gives a table of 6 rows with the header.
TEST_F(PdfOkumaTest, SinifListesiMetniAynen) {
    const std::vector<std::string> beklenen = fikstur::sinif_listesi_yaz(yol("liste.pdf"), 2, 5);
    PdfBelgesi pdf(yol("liste.pdf"));
    ASSERT_EQ(pdf.sayfa_sayisi(), 2);
    for (int s = 0; s < 2; ++s) {
        const auto metin = pdf.sayfa_metni(s);
        ASSERT_TRUE(metin);
        EXPECT_EQ(*metin, beklenen[static_cast<size_t>(s)]);
    }
    // Bağımsız karşılaştırma: pdftotext'in kelimeleri aynı sırayla.
    if (std::system("command -v pdftotext > /dev/null 2>&1") == 0) {
        const std::string cikti = yol("liste.txt");
        // Both paths are wrapped in single quotes for the shell. They lie in the temporary folder,
        // whose name holds only the process id.
        ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + yol("liste.pdf") + "' '" + cikti + "'").c_str()), 0);
        auto kelimeler = [](const std::string& m) {
            std::vector<std::string> k;
            std::istringstream in(m);
            for (std::string w; in >> w;) k.push_back(w);
            return k;
        };
        EXPECT_EQ(kelimeler(test::dosya_oku(cikti)), kelimeler(beklenen[0] + "\n" + beklenen[1]));
    }
    // Only the second page's table is checked: its header row, its first data row, and 6 rows in
    // all.
    const auto tablolar = pdf.sayfa_tablolari(1);
    ASSERT_EQ(tablolar.size(), 1u);
    const Satirlar& s = tablolar[0].satirlar;
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0], (std::vector<Hucre>{"S.No", "Okul No", "Adı Soyadı", "Cinsiyet"}));
    EXPECT_EQ(s[1], (std::vector<Hucre>{"1", "1006", "ÖMER ÖZTÜRK", "Erkek"}));
}

// e-Okul benzeri ders programı: kaydırılmış hücre, bitişik ders ve öğretmen,
// çizginin ötesine taşan yazı, yatay ve dikey birleştirilmiş hücreler, tek
// hücrelik başlık kutusu.
void ders_programi_ciz(fikstur::PdfYapici& y, fikstur::CizimKipi kip) {
    // There are 8 x lines and 7 y lines, so the grid has 7 columns and 6 rows. Compared with
    // PROGRAM_TABLOSU, each merge reads as {row, column, row count, column count}. {3, 2, 1, 5}
    // joins the lunch row's five day cells into one, and {4, 6, 2, 1} joins Friday's last two
    // hours.
    fikstur::Izgara iz;
    iz.xler = {25, 50, 100, 195, 290, 385, 480, 575};
    iz.yler = {100, 115, 145, 175, 190, 220, 250};
    iz.birlesimler = {{3, 2, 1, 5}, {4, 6, 2, 1}};
    // A box around the heading is a single cell. The test asserts that it must not be reported as
    // a table.
    y.cerceve(20, 45, 300, 68);
    y.yazi(25, 60, "9. SINIF / A ŞUBESİ HAFTALIK DERS PROGRAMI", 11);
    y.izgara(iz, kip);
    const double b = 7;
    const char* basliklar[] = {"Saat", "Zaman", "PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA"};
    // Headers sit 3 pt inside each column line, at top 111, which falls in the first row
    // (100-115).
    for (int c = 0; c < 7; ++c) y.yazi(iz.xler[static_cast<size_t>(c)] + 3, 111, basliklar[c], b);
    // 1. saat
    y.yazi(28, 125, "1", b);
    y.yazi(53, 125, "08:30", b);
    y.yazi(103, 125, "MATEMATİK", b);
    y.yazi(103, 135, "AHMET YILMAZ", b);
    y.yazi(198, 125, "FİZİK", b);
    // The teacher's name starts 0.5 pt after the lesson's width with no space between them. Both
    // the flowing text and the cell therefore read "FİZİKALİ KAYA".
    y.yazi(198 + y.genislik("FİZİK", b) + 0.5, 125, "ALİ KAYA", b);   // boşluksuz, 0.5 pt yakın
    y.yazi(293, 125, "SAĞLIK BİLGİSİ VE", b);
    // The text starts so that "TRAFİK KÜL" ends 0.3 pt before the column line at 385, and the rest
    // spills into the next column. The cell keeps "TRAFİK KÜL" and the neighbouring cell gets
    // "TÜRÜ VELİ ŞEN". The flowing text still reads the whole word.
    y.yazi(385 - y.genislik("TRAFİK KÜL", b) - 0.3, 135, "TRAFİK KÜLTÜRÜ", b);   // "TÜRÜ" çizgiyi aşar
    y.yazi(388, 125, "KİMYA", b);
    y.yazi(418, 135, "VELİ ŞEN", b);
    // 2. saat
    y.yazi(28, 155, "2", b);
    y.yazi(53, 155, "09:20", b);
    y.yazi(198, 155, "TARİH", b);
    y.yazi(388, 155, "İNGİLİZCE", b);
    y.yazi(388, 165, "IŞIL ÖZ", b);
    y.yazi(483, 155, "BİYOLOJİ", b);
    // öğle arası: gün sütunları tek hücre
    y.yazi(53, 185, "12:10", b);
    // Placed inside the horizontally merged lunch cell (rows 175-190, from column 2 onward), so it
    // fills the single merged cell.
    y.yazi(300, 185, "ÖĞLE ARASI", b);
    // 3. ve 4. saat: cuma iki saat tek hücre
    y.yazi(28, 200, "3", b);
    y.yazi(53, 200, "13:00", b);
    y.yazi(103, 200, "MÜZİK", b);
    y.yazi(483, 200, "BEDEN EĞİTİMİ", b);
    y.yazi(483, 210, "VE SPOR", b);
    y.yazi(28, 230, "4", b);
    y.yazi(53, 230, "13:50", b);
    y.yazi(198, 230, "GÖRSEL SANATLAR", b);
    // The signature lines lie below the grid (y 300 and 315). They appear only as the last two
    // lines of the text, never in a table.
    y.yazi(400, 300, "Ayşe Demir", 10);
    y.yazi(405, 315, "Okul Müdürü", 10);
}

// The text comes row by row in order of top position. Words at the same top join across columns:
// "AHMET YILMAZ", "TRAFİK KÜLTÜRÜ" and "VELİ ŞEN" all sit at 135 and form one line.
const char* const PROGRAM_METNI =
    "9. SINIF / A ŞUBESİ HAFTALIK DERS PROGRAMI\n"
    "Saat Zaman PAZARTESİ SALI ÇARŞAMBA PERŞEMBE CUMA\n"
    "1 08:30 MATEMATİK FİZİKALİ KAYA SAĞLIK BİLGİSİ VE KİMYA\n"
    "AHMET YILMAZ TRAFİK KÜLTÜRÜ VELİ ŞEN\n"
    "2 09:20 TARİH İNGİLİZCE BİYOLOJİ\n"
    "IŞIL ÖZ\n"
    "12:10 ÖĞLE ARASI\n"
    "3 13:00 MÜZİK BEDEN EĞİTİMİ\n"
    "VE SPOR\n"
    "4 13:50 GÖRSEL SANATLAR\n"
    "Ayşe Demir\n"
    "Okul Müdürü";

// The header row plus five rows. YOK marks cells covered by the two merges, and "" marks cells
// that exist but hold no text. The spilled "TÜRÜ" belongs to the Thursday cell, not to Wednesday.
const Satirlar PROGRAM_TABLOSU = {
    {"Saat", "Zaman", "PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA"},
    {"1", "08:30", "MATEMATİK\nAHMET YILMAZ", "FİZİKALİ KAYA", "SAĞLIK BİLGİSİ VE\nTRAFİK KÜL", "KİMYA\nTÜRÜ VELİ ŞEN", ""},
    {"2", "09:20", "", "TARİH", "", "İNGİLİZCE\nIŞIL ÖZ", "BİYOLOJİ"},
    {"", "12:10", "ÖĞLE ARASI", YOK, YOK, YOK, YOK},
    {"3", "13:00", "MÜZİK", "", "", "", "BEDEN EĞİTİMİ\nVE SPOR"},
    {"4", "13:50", "", "GÖRSEL SANATLAR", "", "", YOK},
};

// The builder lives in its own scope, so bitir() and its destructor have finished the file before
// PdfBelgesi opens it.
TEST_F(PdfOkumaTest, DersProgramiMetniVeTablosu) {
    {
        fikstur::PdfYapici y(yol("program.pdf"));
        ders_programi_ciz(y, fikstur::CizimKipi::Cizgi);
        y.bitir();
    }
    PdfBelgesi pdf(yol("program.pdf"));
    ASSERT_EQ(pdf.sayfa_metni(0).value_or("<yok>"), PROGRAM_METNI);
    const auto tablolar = pdf.sayfa_tablolari(0);
    // The heading box must be ignored, leaving exactly one table.
    ASSERT_EQ(tablolar.size(), 1u) << "tek hücrelik başlık kutusu tablo sayılmamalı";
    EXPECT_EQ(tablolar[0].satirlar, PROGRAM_TABLOSU) << tablo_yazisi(tablolar[0].satirlar);
    // The table's box must match the outer grid lines: x from 25 to 575 and top from 100 to 250.
    EXPECT_NEAR(tablolar[0].kutu.x0, 25, 0.01);
    EXPECT_NEAR(tablolar[0].kutu.ust, 100, 0.01);
    EXPECT_NEAR(tablolar[0].kutu.x1, 575, 0.01);
    EXPECT_NEAR(tablolar[0].kutu.alt, 250, 0.01);
    // Birleştirilmiş hücre (absent) ile boş hücre ("") ayrı.
    EXPECT_EQ(tablolar[0].satirlar[3][3], std::nullopt);
    EXPECT_EQ(tablolar[0].satirlar[4][3], Hucre(""));
}

// Aynı ızgara: çizgiler, dikdörtgenler, dolu arka planlar, dolu ince
// dikdörtgen çizgiler, Form XObject içinde, döndürülmüş sayfada ve döndürülmüş
// + kırpılmış sayfada aynı satırları ve hücreleri verir.
TEST_F(PdfOkumaTest, CizimBicimindenBagimsizAyniIzgara) {
    // Each case names a drawing mode, the rotation given to the builder, and an optional
    // transformation applied to the built file.
    struct Durum {
        std::string ad;
        fikstur::CizimKipi kip;
        int donme;
        enum { Yok, Form, Dondur, DondurKirp } donusum;
    };
    using K = fikstur::CizimKipi;
    const std::vector<Durum> durumlar = {
        {"cizgi", K::Cizgi, 0, Durum::Yok},
        {"dikdortgen", K::Dikdortgen, 0, Durum::Yok},
        {"dolu_dikdortgen", K::DoluDikdortgen, 0, Durum::Yok},
        {"dolu_cizgi", K::DoluCizgi, 0, Durum::Yok},
        {"kalem_poligonu", K::KalemPoligonu, 0, Durum::Yok},
        {"form_xobject", K::Cizgi, 0, Durum::Form},
        {"form_xobject_dikdortgen", K::Dikdortgen, 0, Durum::Form},
        {"donuk_sayfa_90", K::Cizgi, 90, Durum::Dondur},
        {"donuk_sayfa_180", K::Dikdortgen, 180, Durum::Dondur},
        {"donuk_sayfa_270", K::DoluCizgi, 270, Durum::Dondur},
        {"donuk_kirpik_sayfa", K::DoluDikdortgen, 90, Durum::DondurKirp},
    };
    // The cell boxes of the first case (plain lines, no transformation) become the reference.
    // Every later case must match them within 0.5 pt.
    std::optional<std::vector<std::vector<std::optional<pdf_okuma::Kutu>>>> referans_kutular;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The raw file is built first and the transformation writes the file that is then read.
        const std::string ham = yol(d.ad + "_ham.pdf"), son = yol(d.ad + ".pdf");
        {
            fikstur::PdfYapici y(ham, d.donme);
            ders_programi_ciz(y, d.kip);
            y.bitir();
        }
        switch (d.donusum) {
            case Durum::Yok: fs::copy_file(ham, son); break;
            case Durum::Form: fikstur::form_xobjecte_tasi(ham, son); break;
            case Durum::Dondur: fikstur::sayfayi_dondur(ham, son, d.donme); break;
            // Rotated 90 degrees and cropped. The crop's offset of 30 is the reason kx is -30
            // below.
            case Durum::DondurKirp: fikstur::sayfayi_dondur(ham, son, 90, {0, 30, 842, 580}); break;
        }
        PdfBelgesi pdf(son);
        EXPECT_EQ(pdf.sayfa_metni(0).value_or("<yok>"), PROGRAM_METNI);
        const auto tablolar = pdf.sayfa_tablolari(0);
        ASSERT_EQ(tablolar.size(), 1u);
        EXPECT_EQ(tablolar[0].satirlar, PROGRAM_TABLOSU) << tablo_yazisi(tablolar[0].satirlar);
        const auto& kutular = tablolar[0].hucre_kutulari;
        // The first case only records the reference, since there is nothing to compare it with
        // yet.
        if (!referans_kutular) {
            referans_kutular = kutular;
            continue;
        }
        // Kırpılmış sayfa görünen köşeyi kaydırır: kutular kayma kadar farklı.
        const double kx = d.donusum == Durum::DondurKirp ? -30 : 0;
        // The merge layout must match as well: the same table size, and the same cells present or
        // absent.
        ASSERT_EQ(kutular.size(), referans_kutular->size());
        for (size_t r = 0; r < kutular.size(); ++r)
            for (size_t c = 0; c < kutular[r].size(); ++c) {
                ASSERT_EQ(kutular[r][c].has_value(), (*referans_kutular)[r][c].has_value());
                // Absent (merged) cells have no box to compare.
                if (!kutular[r][c]) continue;
                EXPECT_NEAR(kutular[r][c]->x0, (*referans_kutular)[r][c]->x0 + kx, 0.5);
                EXPECT_NEAR(kutular[r][c]->ust, (*referans_kutular)[r][c]->ust, 0.5);
                EXPECT_NEAR(kutular[r][c]->x1, (*referans_kutular)[r][c]->x1 + kx, 0.5);
                EXPECT_NEAR(kutular[r][c]->alt, (*referans_kutular)[r][c]->alt, 0.5);
            }
    }
}

// Lejantlı program: gün satırları, kısa adlar, lejant tablosu, iki satıra
// bölünmüş gün adı ve denetimli aralıklar (2.5 pt bitişik, 3.6 pt ayrı).
TEST_F(PdfOkumaTest, LejantliProgramVeDenetimliAraliklar) {
    {
        // Two grids on one page: a lesson plan drawn with lines and a legend drawn with
        // rectangles, plus free text around them.
        fikstur::PdfYapici y(yol("lejant.pdf"));
        // The heading box is again a single cell and must not become a table.
        y.cerceve(25, 30, 570, 60);
        y.yazi(30, 50, "HAFTALIK DERS PROGRAMI", 12);
        y.yazi(30, 85, "Sınıf : 9 / A", 10);
        fikstur::Izgara plan;
        // 6 x lines by 5 y lines gives a 5-by-4 plan.
        plan.xler = {30, 110, 180, 250, 320, 390};
        plan.yler = {100, 116, 140, 164, 188};
        y.izgara(plan, fikstur::CizimKipi::Cizgi);
        const double b = 8;
        const char* saatler[] = {"GÜN", "1", "2", "3", "4"};
        for (int c = 0; c < 5; ++c) y.yazi(plan.xler[static_cast<size_t>(c)] + 3, 111, saatler[c], b);
        // "PAZAR" and "TESİ" are 10 pt apart inside one cell. The cell joins them with a newline,
        // and the flowing text puts them on two lines.
        y.yazi(33, 126, "PAZAR", b);
        y.yazi(33, 136, "TESİ", b);
        y.yazi(113, 126, "MAT", b);
        y.yazi(183, 126, "3. FİZ", b);
        y.yazi(323, 126, "MAT", b);
        y.yazi(33, 150, "SALI", b);
        y.yazi(113, 150, "FİZ", b);
        y.yazi(183, 150, "MATEMATİK 9-A", b);
        y.yazi(33, 174, "ÇARŞAMBA", b);
        y.yazi(113, 174, "3.", b);
        fikstur::Izgara lejant;
        // The legend uses the rectangle drawing mode, so both table sources are tested on one
        // page.
        lejant.xler = {30, 70, 130, 300, 350, 565};
        lejant.yler = {210, 226, 242, 258};
        y.izgara(lejant, fikstur::CizimKipi::Dikdortgen);
        const char* satirlar[3][5] = {{"S.NO", "KISA AD", "DERSİN ADI", "ŞUBE", "ÖĞRETMEN"},
                                      {"1", "MAT", "MATEMATİK", "9-A", "AHMET YILMAZ, AYŞE KAYA"},
                                      {"2", "FİZ", "FİZİK", "9-A", "ALİ - AY"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) y.yazi(lejant.xler[static_cast<size_t>(c)] + 3, 221 + 16 * r, satirlar[r][c], b);
        // Each word starts at the previous word's width plus a set gap. A 2.5 pt gap is under the
        // 3 pt threshold and joins ("Bilgilerinizerica"). A 3.6 pt gap is over it and puts a space
        // before "ederim.".
        double x = 30;
        y.yazi(x, 300, "Bilgilerinize", 10);
        x += y.genislik("Bilgilerinize", 10) + 2.5;
        y.yazi(x, 300, "rica", 10);
        x += y.genislik("rica", 10) + 3.6;
        y.yazi(x, 300, "ederim.", 10);
        // The same top of 300, so the signature continues the same text line after a space.
        y.yazi(330, 300, "Mehmet Demir Okul Müdürü", 10);
        y.bitir();
    }
    PdfBelgesi pdf(yol("lejant.pdf"));
    EXPECT_EQ(pdf.sayfa_metni(0).value_or("<yok>"),
              "HAFTALIK DERS PROGRAMI\n"
              "Sınıf : 9 / A\n"
              "GÜN 1 2 3 4\n"
              "PAZAR MAT 3. FİZ MAT\n"
              "TESİ\n"
              "SALI FİZ MATEMATİK 9-A\n"
              "ÇARŞAMBA 3.\n"
              "S.NO KISA AD DERSİN ADI ŞUBE ÖĞRETMEN\n"
              "1 MAT MATEMATİK 9-A AHMET YILMAZ, AYŞE KAYA\n"
              "2 FİZ FİZİK 9-A ALİ - AY\n"
              "Bilgilerinizerica ederim. Mehmet Demir Okul Müdürü");
    const auto tablolar = pdf.sayfa_tablolari(0);
    // The two grids give two tables, the plan first and the legend second.
    ASSERT_EQ(tablolar.size(), 2u);
    EXPECT_EQ(tablolar[0].satirlar, (Satirlar{{"GÜN", "1", "2", "3", "4"},
                                              {"PAZAR\nTESİ", "MAT", "3. FİZ", "", "MAT"},
                                              {"SALI", "FİZ", "MATEMATİK 9-A", "", ""},
                                              {"ÇARŞAMBA", "3.", "", "", ""}}))
        << tablo_yazisi(tablolar[0].satirlar);
    EXPECT_EQ(tablolar[1].satirlar, (Satirlar{{"S.NO", "KISA AD", "DERSİN ADI", "ŞUBE", "ÖĞRETMEN"},
                                              {"1", "MAT", "MATEMATİK", "9-A", "AHMET YILMAZ, AYŞE KAYA"},
                                              {"2", "FİZ", "FİZİK", "9-A", "ALİ - AY"}}))
        << tablo_yazisi(tablolar[1].satirlar);
}

// İkinci üretici: LibreOffice Calc'ın basıp depoda tutulan PDF'i
// (ikinci_uretici/uret.sh). Kenarlıklar, dolu başlık hücreleri, yatay ve
// dikey birleştirilmiş hücreler, Türkçe harfler; tek hücrelik başlık kutusu.
TEST(IkinciUretici, LibreOfficeTablosu) {
    // Reads a stored PDF from the source tree rather than one generated by the fixtures.
    PdfBelgesi pdf((test::kaynak_agaci() / "tests/platform/pdf_okuma/ikinci_uretici/ders_programi.pdf").string());
    ASSERT_EQ(pdf.sayfa_sayisi(), 1);
    // Sağa yaslı saat numarası sola yaslı derse 3 pt'den yakın: bitişik yazılır.
    EXPECT_EQ(pdf.sayfa_metni(0).value_or("<yok>"),
              "9. SINIF / B ŞUBESİ HAFTALIK DERS PROGRAMI\n"
              "Saat PAZARTESİ SALI ÇARŞAMBA\n"
              "1MATEMATİK FİZİK\n"
              "AHMET YILMAZ ÇAĞLA ÖZGÜR\n"
              "2ÖĞLE ARASI DİN KÜLTÜRÜ VE\n"
              "AHLAK BİLGİSİ\n"
              "3TÜRK DİLİ VE EDEBİYATI İNGİLİZCE ışık IŞIK İşık\n"
              "4 GÖRSEL SANATLAR");
    const auto tablolar = pdf.sayfa_tablolari(0);
    // As with the generated program, the single-cell heading box must be skipped.
    ASSERT_EQ(tablolar.size(), 1u) << "başlık kutusu tablo sayılmamalı";
    // YOK marks the cells covered by the merges in the stored file. "" is the one real empty cell.
    EXPECT_EQ(tablolar[0].satirlar, (Satirlar{{"Saat", "PAZARTESİ", "SALI", "ÇARŞAMBA"},
                                              {"1", "MATEMATİK\nAHMET YILMAZ", "FİZİK\nÇAĞLA ÖZGÜR", ""},
                                              {"2", "ÖĞLE ARASI", YOK, "DİN KÜLTÜRÜ VE\nAHLAK BİLGİSİ"},
                                              {"3", "TÜRK DİLİ VE EDEBİYATI", "İNGİLİZCE", "ışık IŞIK İşık"},
                                              {"4", YOK, "", "GÖRSEL SANATLAR"}}))
        << tablo_yazisi(tablolar[0].satirlar);
}

// LibreOffice'in yazdığı PDF: metin U+FB00-U+FB06 bağlı harflerini taşır
// (pdftotext onları olduğu gibi verir); akan metinde de tablo hücresinde de
// harflerine açılır, bir ders ya da öğrenci adı veritabanına "Coğraﬁ" diye girmez.
TEST(IkinciUretici, BagliHarflerHarflerineAcilir) {
    // The stored file's text holds ligature characters. Both the flowing text and the table cell
    // must come back with plain letters.
    PdfBelgesi pdf((test::kaynak_agaci() / "tests/platform/pdf_okuma/ikinci_uretici/bagli_harfler.pdf").string());
    EXPECT_EQ(pdf.sayfa_metni(0).value_or("<yok>"),
              "Coğrafi ve Fefleks Affiş Offline ff st st\nDers Öğretmen\nCoğrafi Ayşe Aflak");
    const auto tablolar = pdf.sayfa_tablolari(0);
    ASSERT_EQ(tablolar.size(), 1u);
    EXPECT_EQ(tablolar[0].satirlar, (Satirlar{{"Ders", "Öğretmen"}, {"Coğrafi", "Ayşe Aflak"}}))
        << tablo_yazisi(tablolar[0].satirlar);
}

// Three pages: one empty, one with only drawings, one with only text.
TEST_F(PdfOkumaTest, MetinsizVeTablosuzSayfalar) {
    {
        fikstur::PdfYapici y(yol("bos.pdf"));
        // 1. sayfa: hiçbir şey yok. 2. sayfa: yalnızca çizim (tek kutu, çizgiler,
        // eğri), tablo yok. 3. sayfa: yalnızca yazı.
        y.yeni_sayfa();
        // A single frame and loose lines give edges but no table.
        y.cerceve(50, 50, 300, 200);
        y.cizgi(50, 400, 500, 400);
        y.cizgi(100, 450, 100, 700);
        y.cizgi(60, 720, 300, 800);
        y.yeni_sayfa();
        y.yazi(50, 100, "Yalnızca yazı", 12);
        y.bitir();
    }
    PdfBelgesi pdf(yol("bos.pdf"));
    ASSERT_EQ(pdf.sayfa_sayisi(), 3);
    // A page with no text gives nullopt, not an empty string.
    EXPECT_EQ(pdf.sayfa_metni(0), std::nullopt);
    EXPECT_TRUE(pdf.sayfa_tablolari(0).empty());
    EXPECT_EQ(pdf.sayfa_metni(1), std::nullopt);
    // The drawing page does yield edges, so finding no table here is a real decision and not a
    // lack of input.
    EXPECT_FALSE(pdf.sayfa_kenarlari(1).empty());
    EXPECT_TRUE(pdf.sayfa_tablolari(1).empty());
    EXPECT_EQ(pdf.sayfa_metni(2), std::optional<std::string>("Yalnızca yazı"));
    EXPECT_TRUE(pdf.sayfa_tablolari(2).empty());
}

// Four kinds of unreadable input: a missing path, a plain text file, an empty file, and the first
// 400 bytes of a valid PDF. Each must throw PdfOkumaHatasi with a message containing the expected
// fragment.
TEST_F(PdfOkumaTest, BozukYaDaPdfOlmayanDosyaAcikHataVerir) {
    fikstur::sinif_listesi_yaz(yol("saglam.pdf"), 1, 3);
    const std::string saglam = test::dosya_oku(yol("saglam.pdf"));
    test::dosya_yaz(yol("metin.pdf"), "Ad;Soyad\nAyşe;Yılmaz\n");
    test::dosya_yaz(yol("bos_dosya.pdf"), "");
    // 400 bytes keep the header of a valid file but cut off the rest.
    test::dosya_yaz(yol("yarim.pdf"), saglam.substr(0, 400));
    struct Durum {
        std::string ad, beklenen_parca;
    };
    const std::vector<Durum> durumlar = {
        {"yok.pdf", "PDF dosyası bulunamadı"},
        {"metin.pdf", "PDF olarak açılamadı"},
        {"bos_dosya.pdf", "PDF olarak açılamadı"},
        {"yarim.pdf", "açılamadı"},
    };
    for (const Durum& d : durumlar) {
        try {
            PdfBelgesi pdf(yol(d.ad));
            // Reached only if the constructor did not throw, which counts as a failure.
            ADD_FAILURE() << d.ad << " açılmamalıydı";
        } catch (const PdfOkumaHatasi& h) {
            // The test checks a fragment of the message, not the whole message.
            EXPECT_NE(std::string(h.what()).find(d.beklenen_parca), std::string::npos) << d.ad << ": " << h.what();
        }
    }
    // On a one-page file, index 5 is out of range and must throw rather than return nullopt.
    EXPECT_THROW(PdfBelgesi(yol("saglam.pdf")).sayfa_metni(5), PdfOkumaHatasi);
}

// Bozuk yazı tipi sözlüğü: dev /FirstChar (kod hesabı taşmamalı; taşma tanımsız
// davranıştır) ve /Widths'te sayı olmayan öğe. Dosya okunur, harfler gelir
// (genişlikler hiçbir koda düşmediğinden boşluğun yeri bilinemez).
TEST_F(PdfOkumaTest, UcDegerliYaziTipiSozluguOkunur) {
    {
        // Builds the page in memory with qpdf so that the font dictionary can hold values no
        // normal producer writes.
        QPDF q;
        q.emptyPDF();
        QPDFObjectHandle sayfa = QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 595 842] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
            "/BaseFont /Helvetica /FirstChar 9223372036854775807 /LastChar 9223372036854775807 "
            "/Widths [667 (x) 667 722 722 278] >> >> >> >>");
        // The shown string "AB CD" holds a space, so removing spaces below still leaves four
        // letters to check.
        sayfa.replaceKey("/Contents", QPDFObjectHandle::newStream(&q, "BT /F1 12 Tf 50 780 Td (AB CD) Tj ET\n"));
        QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(q.makeIndirectObject(sayfa)), false);
        // QPDFWriter dosya adini kopyalamaz: ad yazma bitene dek yasamali.
        const std::string cikis = yol("uc_deger.pdf");
        QPDFWriter w(q, cikis.c_str());
        w.write();
    }
    PdfBelgesi pdf(yol("uc_deger.pdf"));
    std::string metin = pdf.sayfa_metni(0).value_or("<yok>");
    // The widths cannot place the space, so only the letters are compared.
    std::erase(metin, ' ');
    EXPECT_EQ(metin, "ABCD");
    EXPECT_TRUE(pdf.sayfa_tablolari(0).empty());
}

// Judging from the two calls, sifrele takes the input, the output, the user password and the owner
// password. An empty user password means the file opens without one.
TEST_F(PdfOkumaTest, SifreliVeDonguluDosyalar) {
    const auto beklenen = fikstur::sinif_listesi_yaz(yol("liste.pdf"), 1, 3);
    // Yalnızca sahip parolalı (açmak için parola gerekmeyen) dosya okunur.
    fikstur::sifrele(yol("liste.pdf"), yol("sahip.pdf"), "", "sahip");
    {
        PdfBelgesi pdf(yol("sahip.pdf"));
        EXPECT_EQ(pdf.sayfa_metni(0).value_or("<yok>"), beklenen[0]);
        ASSERT_EQ(pdf.sayfa_tablolari(0).size(), 1u);
        EXPECT_EQ(pdf.sayfa_tablolari(0)[0].satirlar.size(), 4u);
    }
    // With a user password set, opening must fail with a message that mentions "parola".
    fikstur::sifrele(yol("liste.pdf"), yol("kullanici.pdf"), "gizli", "sahip");
    try {
        PdfBelgesi pdf(yol("kullanici.pdf"));
        ADD_FAILURE() << "parolalı dosya açılmamalıydı";
    } catch (const PdfOkumaHatasi& h) {
        EXPECT_NE(std::string(h.what()).find("parola"), std::string::npos) << h.what();
    }
    // Kendini çağıran form sonsuz döngüye girmez; sayfanın geri kalanı okunur.
    fikstur::kendini_cagiran_form_ekle(yol("liste.pdf"), yol("dongu.pdf"));
    PdfBelgesi pdf(yol("dongu.pdf"));
    EXPECT_EQ(pdf.sayfa_metni(0).value_or("<yok>"), beklenen[0]);
    ASSERT_EQ(pdf.sayfa_tablolari(0).size(), 1u);
    EXPECT_EQ(pdf.sayfa_tablolari(0)[0].satirlar.size(), 4u);
}

// Açılan içerik sayfa başına sınırlıdır: sayfanın içerik akışları, her
// çizişte formlar, not görünümleri ve ToUnicode tabloları birlikte sayılır.
// Sınırı aşan sayfanın metni de tabloları da okunmaz; şablon denetimi aynı
// kararı verir.
TEST_F(PdfOkumaTest, SayfaIcerigiSiniriniAsanSayfaOkunmaz) {
    using fikstur::Siskinlik;
    // 256 KiB, which is 262,144 bytes. The message shows it as "0,3 MB", rounded to one decimal.
    constexpr std::size_t SINIR = std::size_t{256} << 10;
    struct Durum {
        const char* ad;
        Siskinlik tur;
        std::size_t boyut;
        bool okunur;
    };
    // Pairs around the limit. Content of exactly SINIR passes and one byte more fails, so the
    // limit is inclusive. Four streams that are each under the limit fail once their sum is over
    // it. A 1 KB form drawn SINIR / 1 KB = 256 times fails, while drawn 64 times it passes.
    // Annotation appearances and ToUnicode tables count toward the same page budget.
    const std::vector<Durum> durumlar = {
        {"tam sınırda", Siskinlik::IcerikAkisi, SINIR, true},
        {"bir bayt fazla", Siskinlik::IcerikAkisi, SINIR + 1, false},
        {"dört akış, her biri sınırın altında", Siskinlik::BolunmusIcerik, SINIR + 4096, false},
        {"dört akış, toplamı sınırın altında", Siskinlik::BolunmusIcerik, SINIR - 4096, true},
        {"küçük form her çizişte sayılır", Siskinlik::TekrarlananForm, SINIR, false},
        {"az çizilen form", Siskinlik::TekrarlananForm, SINIR / 4, true},
        {"iç içe formlar", Siskinlik::IcIceForm, SINIR, false},
        {"az çizilen iç içe formlar", Siskinlik::IcIceForm, SINIR / 4, true},
        {"not görünümü", Siskinlik::NotGorunumu, SINIR + 1, false},
        {"küçük not görünümü", Siskinlik::NotGorunumu, SINIR / 2, true},
        {"ToUnicode tablosu", Siskinlik::ToUnicode, SINIR + 1, false},
        {"küçük ToUnicode tablosu", Siskinlik::ToUnicode, SINIR / 2, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::string dosya = yol("siskin.pdf");
        fikstur::siskin_pdf_yaz(dosya, d.tur, d.boyut);
        // The second argument sets the page content limit in bytes.
        PdfBelgesi pdf(dosya, SINIR);
        ASSERT_EQ(pdf.sayfa_sayisi(), 1);
        if (d.okunur) {
            // value_or("") makes a missing text fail the find, and the message prints what was
            // actually read.
            EXPECT_NE(pdf.sayfa_metni(0).value_or("").find("SISKIN"), std::string::npos) << pdf.sayfa_metni(0).value_or("<yok>");
            EXPECT_NO_THROW(pdf.sayfa_tablolari(0));
            // The separate check from a path must reach the same verdict as reading through the
            // document.
            EXPECT_NO_THROW(pdf_okuma::icerik_sinirini_denetle(dosya, SINIR));
            continue;
        }
        try {
            pdf.sayfa_metni(0);
            ADD_FAILURE() << "sınırı aşan sayfanın metni okunmamalıydı";
        } catch (const SayfaSiniriAsildi& h) {
            // The message must name the file, the 1-based page number and the limit formatted as
            // above.
            const std::string m = h.what();
            EXPECT_NE(m.find("siskin.pdf"), std::string::npos) << m;
            EXPECT_NE(m.find("1. sayfanın içeriği"), std::string::npos) << m;
            EXPECT_NE(m.find("0,3 MB sınırını aşıyor"), std::string::npos) << m;
        }
        // The characters, the tables and the path check must all refuse the page, not just the
        // text.
        EXPECT_THROW(pdf.sayfa_karakterleri(0), SayfaSiniriAsildi);
        EXPECT_THROW(pdf.sayfa_tablolari(0), SayfaSiniriAsildi);
        EXPECT_THROW(pdf_okuma::icerik_sinirini_denetle(dosya, SINIR), SayfaSiniriAsildi);
    }
}

// 1 MB'lık dosya, içerik akışı 1 GiB'a açılır: olağan sınırla ilk sayfada
// reddedilir (açma sınırda kesilir; süresi ve belleği ölçülmez, elle ölçülür).
TEST_F(PdfOkumaTest, GigabaytaAcilanBirMegabaytlikDosyaReddedilir) {
    // 1 GiB of spaces compresses to under 1200 KiB.
    const std::string dosya = yol("bomba.pdf");
    fikstur::siskin_pdf_yaz(dosya, fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    EXPECT_LT(fs::file_size(dosya), std::uintmax_t{1200} << 10);
    // No limits are given, so the default page limit applies; the message shows it as 16 MB.
    PdfBelgesi pdf(dosya);
    try {
        pdf.sayfa_metni(0);
        ADD_FAILURE() << "1 GiB'a açılan sayfa okunmamalıydı";
    } catch (const SayfaSiniriAsildi& h) {
        EXPECT_NE(std::string(h.what()).find("16 MB sınırını aşıyor"), std::string::npos) << h.what();
    }
    // The one-argument overload uses the same default limit.
    EXPECT_THROW(pdf_okuma::icerik_sinirini_denetle(dosya), SayfaSiniriAsildi);
}

// Bütün dosya tek bütçeyle okunur: yazı tipi dosyaları (her türü), ToUnicode
// ve içerik, kullanıldıkları her sayfada yeniden sayılır; basılan metin ve
// çizim miktarı da sayfa başına ve dosyada sınırlıdır. Sınırlar kütüphaneye
// hiçbir sayfa verilmeden önce bütün sayfalarda denetlenir.
TEST_F(PdfOkumaTest, DosyaButcesiYaziTipleriVeIsMiktari) {
    using fikstur::Siskinlik;
    using pdf_okuma::OkumaSiniriAsildi;
    using pdf_okuma::OkumaSinirlari;
    // Small limits so that files of a few hundred KB can exceed them.
    constexpr std::size_t KB = 1024;
    OkumaSinirlari s;
    s.sayfa_icerigi = 256 * KB;
    s.dosya_icerigi = 1024 * KB;
    s.sayfa_metni = 64 * KB;
    s.dosya_metni = 200 * KB;
    s.sayfa_cizimi = 20'000;
    s.dosya_cizimi = 50'000;
    struct Durum {
        const char* ad;
        Siskinlik tur;
        std::size_t boyut;
        int sayfa;
        const char* beklenen;   // nullptr: okunur; yoksa iletinin bir parçası
    };
    // A 300 KB font goes over the 256 KB page limit. A 200 KB font counted on each page gives 6 ×
    // 200 = 1200 KB, over the 1024 KB file limit, while 4 pages give 800 KB and pass. Text of 70
    // KB goes over the 64 KB page limit. 60 KB on each of 4 pages gives 240 KB, over the 200 KB
    // file limit, and the failure is reported at page 4.
    const std::vector<Durum> durumlar = {
        {"Type1 yazı tipi sayfa sınırında", Siskinlik::Type1YaziTipi, 300 * KB, 1, "sayfa başına izin verilen 0,3 MB"},
        {"TrueType yazı tipi", Siskinlik::TrueTypeYaziTipi, 300 * KB, 1, "sayfa başına izin verilen 0,3 MB"},
        {"CFF yazı tipi", Siskinlik::CffYaziTipi, 300 * KB, 1, "sayfa başına izin verilen 0,3 MB"},
        {"küçük yazı tipi", Siskinlik::Type1YaziTipi, 100 * KB, 1, nullptr},
        {"yazı tipi her sayfada yeniden sayılır", Siskinlik::Type1YaziTipi, 200 * KB, 6,
         "bütün dosya için izin verilen 1 MB"},
        {"az sayfada aynı yazı tipi", Siskinlik::Type1YaziTipi, 200 * KB, 4, nullptr},
        {"ToUnicode her sayfada", Siskinlik::ToUnicode, 200 * KB, 6, "bütün dosya için izin verilen 1 MB"},
        {"aynı içerik akışı her sayfada", Siskinlik::IcerikAkisi, 200 * KB, 6, "bütün dosya için izin verilen 1 MB"},
        {"uzun metin", Siskinlik::UzunMetin, 70 * KB, 1, "basılan metin sayfa başına izin verilen 0,1 MB"},
        {"metin dosyada", Siskinlik::UzunMetin, 60 * KB, 4, "basılan metin (4. sayfaya kadar)"},
        {"çizgiler", Siskinlik::CizgiAkisi, 200 * KB, 1, "(20.000 çizim işlemi)"},
        {"çizgiler dosyada", Siskinlik::CizgiAkisi, 150 * KB, 6, "izin verilen 50.000 sınırını"},
        {"az çizgi", Siskinlik::CizgiAkisi, 100 * KB, 2, nullptr},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::string dosya = yol("butce.pdf");
        fikstur::siskin_pdf_yaz(dosya, d.tur, d.boyut, d.sayfa);
        // The second argument is an OkumaSinirlari that sets every limit at once.
        PdfBelgesi pdf(dosya, s);
        ASSERT_EQ(pdf.sayfa_sayisi(), d.sayfa);
        if (!d.beklenen) {
            // Checks every page before any page is read. Afterwards each page must still give its
            // text.
            EXPECT_NO_THROW(pdf.butun_sayfalari_denetle());
            for (int i = 0; i < d.sayfa; ++i)
                EXPECT_NE(pdf.sayfa_metni(i).value_or("").find("SISKIN"), std::string::npos) << i;
            EXPECT_NO_THROW(pdf_okuma::icerik_sinirini_denetle(dosya, s));
            continue;
        }
        try {
            pdf.butun_sayfalari_denetle();
            ADD_FAILURE() << "sınırı aşan dosya denetimden geçmemeliydi";
        } catch (const OkumaSiniriAsildi& h) {
            // The message must hold both the limit it names and the file name.
            EXPECT_NE(std::string(h.what()).find(d.beklenen), std::string::npos) << h.what();
            EXPECT_NE(std::string(h.what()).find("butce.pdf"), std::string::npos) << h.what();
        }
        // Aşılan sınır kalıcıdır: hiçbir sayfa kütüphaneye verilmez.
        EXPECT_THROW(pdf.sayfa_metni(d.sayfa - 1), OkumaSiniriAsildi);
        EXPECT_THROW(pdf_okuma::icerik_sinirini_denetle(dosya, s), OkumaSiniriAsildi);
    }
}

// Olağan sınırlarla: 4 GiB'a açılan gömülü yazı tipi (4 MB'lık dosya; PDF
// kütüphanesini çökertiyordu) ve 16 MB'lık tek içerik akışını paylaşan 200
// sayfa, kütüphaneye hiçbir sayfa verilmeden reddedilir.
TEST_F(PdfOkumaTest, GigabaytlarcaYaziTipiVePaylasilanSayfalarKutuphaneyeVerilmez) {
    using fikstur::Siskinlik;
    // The first case is a single 4 GiB font on one page. The second is a 12 MB font on 20 pages,
    // 240 MB in all. The third is one content stream just under 16 MB shared by 200 pages, about
    // 3.2 GB in all. Each page in the last two cases is under the default 16 MB, but the total
    // goes over the default 128 MB file limit.
    struct Durum {
        Siskinlik tur;
        std::size_t boyut;
        int sayfa;
        const char* beklenen;
    } const durumlar[] = {
        {Siskinlik::Type1YaziTipi, std::size_t{4} << 30, 1, "1. sayfanın içeriği"},
        {Siskinlik::Type1YaziTipi, std::size_t{12} << 20, 20, "bütün dosya için izin verilen 128 MB"},
        {Siskinlik::IcerikAkisi, (std::size_t{16} << 20) - 4096, 200, "bütün dosya için izin verilen 128 MB"},
    };
    for (const Durum& d : durumlar) {
        const std::string dosya = yol("bomba.pdf");
        fikstur::siskin_pdf_yaz(dosya, d.tur, d.boyut, d.sayfa);
        // All three files stay under 6 MiB, so the limits are reached through expansion alone.
        EXPECT_LT(fs::file_size(dosya), std::uintmax_t{6} << 20);
        PdfBelgesi pdf(dosya);
        try {
            pdf.butun_sayfalari_denetle();
            ADD_FAILURE() << d.beklenen;
        } catch (const pdf_okuma::OkumaSiniriAsildi& h) {
            EXPECT_NE(std::string(h.what()).find(d.beklenen), std::string::npos) << h.what();
        }
    }
}

// Kütüphanenin işi sayfa başına ve dosyada sayılır: her sözcük (işleçsiz
// biriken işlenenler dahil), boş da olsa her form çizilişi, Type3 glifleri;
// önizlemede glifin akışı ve döşeme deseninin hücreleri. Satır içi resim
// bildirdiği boyla her kipte sayılır. Hepsi kütüphaneye sayfa verilmeden.
TEST_F(PdfOkumaTest, KutuphaneninIsiSayilir) {
    using fikstur::Siskinlik;
    using pdf_okuma::OkumaSiniriAsildi;
    // Only the work limits are set; every other limit keeps its default.
    pdf_okuma::OkumaSinirlari s;
    s.sayfa_isi = 100'000;
    s.dosya_isi = 300'000;
    struct Durum {
        const char* ad;
        Siskinlik tur;
        std::size_t boyut;
        int sayfa;
        bool onizleme;
        const char* beklenen;   // nullptr: okunur; yoksa iletinin bir parçası
    };
    // Draw counts, bare numbers, Type3 glyphs and tiling patterns all count as work. A Type3 glyph
    // of 10,000 fills, printed only 10 times, still goes over 100,000 units in preview, yet 50,000
    // prints pass when only text is read. The pattern step is boyut / 1000 pt, so 500 gives 0.5 pt
    // and 10,000 gives 10 pt. A 20000×20000 RGB image declares 1.2 billion bytes, over 128 MB
    // whatever the mode.
    const std::vector<Durum> durumlar = {
        {"boş form her çizilişinde", Siskinlik::IcIceBosForm, 10'000, 1, false, "sınırı (100.000 iş birimi)"},
        {"az çizilen boş form", Siskinlik::IcIceBosForm, 1'000, 1, false, nullptr},
        {"işleçsiz sayılar", Siskinlik::IslecsizSayilar, 20'000, 1, false, "sınırı (100.000 iş birimi)"},
        {"az işleçsiz sayı", Siskinlik::IslecsizSayilar, 5'000, 1, false, nullptr},
        {"işleçsiz sayılar dosyada", Siskinlik::IslecsizSayilar, 10'000, 4, false,
         "(4. sayfaya kadar, içerik akışlarındaki sayı, ad ve işlemler, formların, glif ve desenlerin her çizilişi) "
         "bütün dosya için izin verilen 300.000 iş birimi"},
        {"Type3 glifi metinde", Siskinlik::Type3Glif, 50'000, 1, false, nullptr},
        {"Type3 glifi önizlemede", Siskinlik::Type3Glif, 10, 1, true, "sınırı (100.000 iş birimi)"},
        {"0,5 pt adımlı desen önizlemede", Siskinlik::DosemeDeseni, 500, 1, true, "sınırı (100.000 iş birimi)"},
        {"0,5 pt adımlı desen metinde", Siskinlik::DosemeDeseni, 500, 1, false, nullptr},
        {"10 pt adımlı desen önizlemede", Siskinlik::DosemeDeseni, 10'000, 1, true, nullptr},
        {"20000x20000 satır içi resim", Siskinlik::SatirIciResim, 1, 1, false,
         "resimler açıldığında sayfa başına izin verilen 128 MB"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::string dosya = yol("is.pdf");
        fikstur::siskin_pdf_yaz(dosya, d.tur, d.boyut, d.sayfa);
        pdf_okuma::OkumaSinirlari sinirlar = s;
        // resimler picks the preview mode, in which glyph streams and pattern cells are counted as
        // well.
        sinirlar.resimler = d.onizleme;
        PdfBelgesi pdf(dosya, sinirlar);
        if (!d.beklenen) {
            EXPECT_NO_THROW(pdf.butun_sayfalari_denetle());
            EXPECT_NO_THROW(pdf_okuma::icerik_sinirini_denetle(dosya, sinirlar));
            EXPECT_NE(pdf.sayfa_metni(0).value_or("").find("SISKIN"), std::string::npos);
            continue;
        }
        try {
            pdf.butun_sayfalari_denetle();
            ADD_FAILURE() << "sınırı aşan dosya denetimden geçmemeliydi";
        } catch (const OkumaSiniriAsildi& h) {
            EXPECT_NE(std::string(h.what()).find(d.beklenen), std::string::npos) << h.what();
        }
        // The path check with the same limits must also refuse.
        EXPECT_THROW(pdf_okuma::icerik_sinirini_denetle(dosya, sinirlar), OkumaSiniriAsildi);
    }
}

// Kütüphane iç içe formları ~100 düzeye kadar çizer; denetim 32 düzeyden
// derinini dolaşmaz: onların işi sayılamadığından sayfa okunmaz. Sığ
// formların yazısı okunur.
TEST_F(PdfOkumaTest, SayilamayacakKadarDerinFormlarOkunmaz) {
    // Builds a chain of forms from the inside out. The innermost form (i == 0) prints the text
    // with its own font. Each next form draws the one before it under the name /X, and alt holds
    // the last one built. The page draws the outermost form, so derinlik sets how deep the text
    // lies.
    auto yaz = [&](const std::string& ad, int derinlik) {
        QPDF q;
        q.emptyPDF();
        QPDFObjectHandle yazi_tipi = q.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
        QPDFObjectHandle alt;
        for (int i = 0; i < derinlik; ++i) {
            const bool en_ic = i == 0;
            QPDFObjectHandle form = QPDFObjectHandle::newStream(
                &q, en_ic ? "BT /F1 12 Tf 50 700 Td (DERIN) Tj ET\n" : "/X Do\n");
            QPDFObjectHandle sozluk = form.getDict();
            sozluk.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
            sozluk.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
            sozluk.replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 595 842]"));
            QPDFObjectHandle kaynaklar = QPDFObjectHandle::newDictionary();
            if (en_ic) {
                QPDFObjectHandle fontlar = QPDFObjectHandle::newDictionary();
                fontlar.replaceKey("/F1", yazi_tipi);
                kaynaklar.replaceKey("/Font", fontlar);
            } else {
                QPDFObjectHandle x = QPDFObjectHandle::newDictionary();
                x.replaceKey("/X", alt);
                kaynaklar.replaceKey("/XObject", x);
            }
            sozluk.replaceKey("/Resources", kaynaklar);
            // Making the form indirect lets the next level refer to it.
            alt = q.makeIndirectObject(form);
        }
        QPDFObjectHandle sayfa = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>");
        QPDFObjectHandle x = QPDFObjectHandle::newDictionary();
        x.replaceKey("/X", alt);
        QPDFObjectHandle kaynaklar = QPDFObjectHandle::newDictionary();
        kaynaklar.replaceKey("/XObject", x);
        sayfa.replaceKey("/Resources", kaynaklar);
        sayfa.replaceKey("/Contents", q.makeIndirectObject(QPDFObjectHandle::newStream(&q, "/X Do\n")));
        QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(q.makeIndirectObject(sayfa)), false);
        const std::string cikis = yol(ad);
        QPDFWriter w(q, cikis.c_str());
        w.write();
    };
    // 20 levels are under the depth the check walks, so the text is read.
    yaz("sig.pdf", 20);
    EXPECT_EQ(PdfBelgesi(yol("sig.pdf")).sayfa_metni(0), std::optional<std::string>("DERIN"));
    // At 40 levels the check cannot count the work, so it refuses, and the message speaks of work
    // units.
    yaz("derin.pdf", 40);
    PdfBelgesi pdf(yol("derin.pdf"));
    try {
        pdf.butun_sayfalari_denetle();
        ADD_FAILURE() << "40 düzey iç içe form denetimden geçmemeliydi";
    } catch (const pdf_okuma::OkumaSiniriAsildi& h) {
        EXPECT_NE(std::string(h.what()).find("iş birimi"), std::string::npos) << h.what();
    }
    // The refusal sticks: the page's text is not read afterwards either.
    EXPECT_THROW(pdf.sayfa_metni(0), pdf_okuma::OkumaSiniriAsildi);
}

// Tabloların yerleri (satır x sütun) sayfa başına ve dosyada toplam sayılır,
// ızgara kurulmadan: her satırı başka bir x'te bölünmüş "merdiven" tablolar.
// Sınırı aşan sayfanın tabloları okunmaz, metni okunur.
TEST_F(PdfOkumaTest, TabloYerleriSayfaVeDosyaBasinaSinirli) {
    using fikstur::Siskinlik;
    // The cells of a staircase table are rows × (rows + 1). 200 rows give 200 × 201 = 40,200, over
    // 20,000 on one page. 120 rows give 14,520 per page: 3 pages make 43,560, under 45,000, and 4
    // pages make 58,080, over it.
    pdf_okuma::OkumaSinirlari s;
    s.sayfa_tablosu = 20'000;
    s.dosya_tablosu = 45'000;
    struct Durum {
        const char* ad;
        std::size_t satir;
        int sayfa;
        const char* beklenen;   // nullptr: okunur; yoksa son sayfanın iletisinin bir parçası
    } const durumlar[] = {
        {"sayfada", 200, 1, "1. sayfadaki tablolar sayfa başına izin verilen sınırı (20.000 tablo hücresi yeri"},
        {"dosyada", 120, 4, "Dosyadaki tablolar (4. sayfaya kadar) bütün dosya için izin verilen 45.000 tablo"},
        {"sınırın altında", 120, 3, nullptr},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::string dosya = yol("merdiven.pdf");
        fikstur::siskin_pdf_yaz(dosya, Siskinlik::MerdivenTablo, d.satir, d.sayfa);
        PdfBelgesi pdf(dosya, s);
        // The table limit does not fail the up-front check; only reading the tables does.
        EXPECT_NO_THROW(pdf.butun_sayfalari_denetle());
        // Every page before the last reads its table with the full number of rows and columns.
        for (int i = 0; i + 1 < d.sayfa; ++i) {
            const std::vector<Tablo> t = pdf.sayfa_tablolari(i);
            ASSERT_EQ(t.size(), 1u);
            EXPECT_EQ(t[0].satirlar.size(), d.satir);
            EXPECT_EQ(t[0].satirlar[0].size(), d.satir + 1);
        }
        const int son = d.sayfa - 1;
        // The last page's text is read even when its tables are refused.
        EXPECT_NE(pdf.sayfa_metni(son).value_or("").find("SISKIN SAYFA"), std::string::npos);
        if (!d.beklenen) {
            EXPECT_EQ(pdf.sayfa_tablolari(son).size(), 1u);
            continue;
        }
        try {
            pdf.sayfa_tablolari(son);
            ADD_FAILURE() << "sınırı aşan tablolar okunmamalıydı";
        } catch (const pdf_okuma::OkumaSiniriAsildi& h) {
            EXPECT_NE(std::string(h.what()).find(d.beklenen), std::string::npos) << h.what();
            EXPECT_NE(std::string(h.what()).find("merdiven.pdf"), std::string::npos) << h.what();
        }
    }
}

// Sayfa sayısı sınırı: sınıra kadar açılır; aşan dosya sayfa nesneleri
// kurulmadan, sayfa ağacının bildirdiği sayı yalan olsa da sayfa sınırıyla
// reddedilir (bozuk denmez); sayfasız yapı denetimi de aynı kararı verir.
TEST_F(PdfOkumaTest, SayfaSayisiSiniri) {
    // A file with exactly the limit of 10,000 pages opens. One more page fails. When the page tree
    // declares 10,000 but holds 10,001, the message says "more than 10,000" instead of an exact
    // count.
    struct Durum {
        int sayfa;
        long long bildirilen;
        const char* beklenen;   // nullptr: açılır
    } const durumlar[] = {
        {10'000, -1, nullptr},
        {10'001, -1, "Dosyada 10.001 sayfa var; bir dosyada en çok 10.000 sayfa okunur."},
        {10'001, 10'000, "Dosyada 10.000'den fazla sayfa var; bir dosyada en çok 10.000 sayfa okunur."},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.sayfa);
        const std::string dosya = yol("cok.pdf");
        fikstur::cok_sayfali_pdf_yaz(dosya, d.sayfa, d.bildirilen);
        if (!d.beklenen) {
            EXPECT_EQ(PdfBelgesi(dosya).sayfa_sayisi(), d.sayfa);
            EXPECT_NO_THROW(pdf_okuma::icerik_sinirini_denetle(dosya));
            continue;
        }
        // The constructor and the path check must both refuse, with the same message.
        for (auto ac : std::vector<std::function<void()>>{[&] { PdfBelgesi pdf(dosya); },
                                                          [&] { pdf_okuma::icerik_sinirini_denetle(dosya); }}) {
            try {
                ac();
                ADD_FAILURE() << "açılmamalıydı";
            } catch (const pdf_okuma::OkumaSiniriAsildi& h) {
                // rfind with position 0 tests that the message begins with this prefix.
                EXPECT_EQ(std::string(h.what()).rfind("PDF dosyası okunmadı: cok.pdf\n\n", 0), 0u) << h.what();
                EXPECT_NE(std::string(h.what()).find(d.beklenen), std::string::npos) << h.what();
                // A page count over the limit must not be reported as a corrupt file.
                EXPECT_EQ(std::string(h.what()).find("bozuk"), std::string::npos) << h.what();
            }
        }
    }
}

// Kütüphane dosyanın denetlenen temiz kopyasını okur: ara sayfa düğümünden
// kalıtılan kaynaklar, kutu ve döndürme sayfalara taşınır, metin ve yer
// aynıdır; kopyada ana hatlar ve belge bilgisi yoktur, akış uzunlukları
// doğrudan yazılır ve qpdf onu uyarısız açar.
TEST_F(PdfOkumaTest, KutuphaneTemizKopyayiOkur) {
    // Written by hand: the root page node carries MediaBox, Rotate 90 and the font resources, and
    // an intermediate node holds the two pages. The first page inherits everything; the second
    // sets Rotate 0. The stream length is an indirect object. Outlines and Info exist so their
    // absence in the clean copy can be tested. There is no cross-reference table.
    const std::string icerik = "BT /F1 12 Tf 50 500 Td (KALITIM) Tj ET";
    test::dosya_yaz(yol("ham.pdf"),
                    "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 7 0 R >> endobj\n"
                    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 2 /MediaBox [0 0 600 800] /Rotate 90 "
                    "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> endobj\n"
                    "3 0 obj << /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >> endobj\n"
                    "4 0 obj << /Type /Page /Parent 3 0 R /Contents 6 0 R >> endobj\n"
                    "5 0 obj << /Type /Page /Parent 3 0 R /Contents 6 0 R /Rotate 0 >> endobj\n"
                    "6 0 obj << /Length 8 0 R >> stream\n" + icerik + "\nendstream endobj\n"
                    "7 0 obj << /Type /Outlines /Count 0 >> endobj\n8 0 obj " + std::to_string(icerik.size()) +
                    " endobj\ntrailer << /Root 1 0 R /Info << /Title (ham) >> >>\n%%EOF\n");
    {
        // Çapraz başvuru tablosunu qpdf kurar; sayfa ağacı ve kalıtım olduğu gibi kalır.
        QPDF q;
        q.setSuppressWarnings(true);
        // Warnings are suppressed because the hand-written file has no cross-reference table for
        // qpdf to read.
        q.processFile(yol("ham.pdf").c_str());
        const std::string cikis = yol("kalitim.pdf");
        QPDFWriter w(q, cikis.c_str());
        w.write();
    }
    // Karakterler ve yerleri, poppler'in dosyanın kendisinde okuduklarıyla aynı.
    PdfBelgesi pdf(yol("kalitim.pdf"));
    ASSERT_EQ(pdf.sayfa_sayisi(), 2);
    // Poppler reads the file directly, and its character boxes are the expected values.
    const std::unique_ptr<Poppler::Document> dogrudan = Poppler::Document::load(QString::fromStdString(yol("kalitim.pdf")));
    ASSERT_TRUE(dogrudan);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::unique_ptr<Poppler::Page> sayfa(dogrudan->page(i));
        const auto kutular = sayfa->textList();
        ASSERT_EQ(kutular.size(), 1u);
        const std::vector<Karakter>& k = pdf.sayfa_karakterleri(i);
        // One box per letter of "KALITIM".
        ASSERT_EQ(k.size(), 7u);
        for (int j = 0; j < 7; ++j) {
            const QRectF r = kutular[0]->charBoundingBox(j);
            // Indexing the literal gives the j-th letter as a one-character string.
            EXPECT_EQ(k[static_cast<std::size_t>(j)].metin, std::string(1, "KALITIM"[j]));
            EXPECT_NEAR(k[static_cast<std::size_t>(j)].x0, r.left(), 0.01);
            EXPECT_NEAR(k[static_cast<std::size_t>(j)].ust, r.top(), 0.01);
        }
    }
    // The page that sets Rotate 0 reads as one plain line.
    EXPECT_EQ(pdf.sayfa_metni(1), std::optional<std::string>("KALITIM"));   // döndürülmemiş sayfa

    // denetlenen_pdf gives the bytes of the clean copy, which is reopened here with qpdf.
    const std::string& temiz = pdf.denetlenen_pdf();
    QPDF q;
    q.processMemoryFile("temiz", temiz.data(), temiz.size());
    // qpdf must open the copy with no warnings.
    EXPECT_FALSE(q.anyWarnings());
    // The outlines are gone from the catalog, leaving only /Pages and /Type.
    EXPECT_EQ(q.getRoot().getKeys(), (std::set<std::string>{"/Pages", "/Type"}));
    EXPECT_EQ(q.getTrailer().getKey("/Info").isNull(), true);
    for (QPDFPageObjectHelper& s : QPDFPageDocumentHelper(q).getAllPages()) {
        QPDFObjectHandle sayfa = s.getObjectHandle();
        // Inherited values are written on each page, and the length is stored directly in each
        // stream.
        EXPECT_TRUE(sayfa.getKey("/Resources").isDictionary());
        EXPECT_TRUE(sayfa.getKey("/MediaBox").isArray());
        EXPECT_FALSE(sayfa.getKey("/Contents").getDict().getKey("/Length").isIndirect());
    }
}

// Temiz kopya yalnız denetimin dolaştığını taşır: sayfada, notlarda ve
// kaynaklarda denetimin hiç görmediği anahtarlar (uygulama verisi, her
// türlü ek anahtar; altlarında binlerce nesne olsa da) kopyaya geçmez; sayfa
// aynı okunur.
TEST_F(PdfOkumaTest, TemizKopyaYalnizDenetlenenleriTasir) {
    // Adds an array of 20,000 indirect integers to the page, the annotation, PieceInfo, ArtBox and
    // each font. The file grows past 200 KiB, and none of it may reach the copy.
    const std::vector<std::string> beklenen = fikstur::sinif_listesi_yaz(yol("liste.pdf"), 1, 3);
    {
        QPDF q;
        q.processFile(yol("liste.pdf").c_str());
        QPDFObjectHandle cop = QPDFObjectHandle::newArray();
        for (int i = 0; i < 20'000; ++i) cop.appendItem(q.makeIndirectObject(QPDFObjectHandle::newInteger(i)));
        cop = q.makeIndirectObject(cop);
        QPDFObjectHandle not_ = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >>");
        not_.replaceKey("/Junk", cop);
        for (QPDFPageObjectHelper& s : QPDFPageDocumentHelper(q).getAllPages()) {
            QPDFObjectHandle sayfa = s.getObjectHandle();
            sayfa.replaceKey("/Junk", cop);
            sayfa.replaceKey("/PieceInfo", QPDFObjectHandle::parse("<< /Uygulama << /Private null >> >>"));
            sayfa.getKey("/PieceInfo").getKey("/Uygulama").replaceKey("/Private", cop);
            sayfa.replaceKey("/Annots", QPDFObjectHandle::newArray());
            sayfa.getKey("/Annots").appendItem(q.makeIndirectObject(not_));
            // Dört sayılık ek kutu kâğıtlara geçer; kutu adıyla taşınan çöp geçmez.
            sayfa.replaceKey("/TrimBox", QPDFObjectHandle::parse("[10 10 500 700]"));
            sayfa.replaceKey("/ArtBox", cop);
            for (const std::string& ad : s.getAttribute("/Resources", false).getKey("/Font").getKeys())
                s.getAttribute("/Resources", false).getKey("/Font").getKey(ad).replaceKey("/PieceInfo", cop);
        }
        const std::string cikis = yol("cop.pdf");
        QPDFWriter w(q, cikis.c_str());
        w.write();
    }
    // Makes sure the junk was really written before the copy is measured.
    ASSERT_GT(std::filesystem::file_size(yol("cop.pdf")), std::size_t{200} << 10);
    PdfBelgesi pdf(yol("cop.pdf"));
    EXPECT_EQ(pdf.sayfa_metni(0), beklenen[0]);
    const std::string& temiz = pdf.denetlenen_pdf();
    // The copy is at most 16 KiB larger than the file without junk, and it has fewer than 100
    // objects.
    EXPECT_LT(temiz.size(), std::filesystem::file_size(yol("liste.pdf")) + (std::size_t{16} << 10));
    QPDF q;
    q.processMemoryFile("temiz", temiz.data(), temiz.size());
    EXPECT_LT(q.getObjectCount(), 100u);
    for (QPDFPageObjectHelper& s : QPDFPageDocumentHelper(q).getAllPages()) {
        QPDFObjectHandle sayfa = s.getObjectHandle();
        EXPECT_FALSE(sayfa.hasKey("/Junk"));
        EXPECT_FALSE(sayfa.hasKey("/PieceInfo"));
        EXPECT_EQ(sayfa.getKey("/TrimBox").unparse(), "[ 10 10 500 700 ]");
        EXPECT_FALSE(sayfa.hasKey("/ArtBox"));
        ASSERT_EQ(sayfa.getKey("/Annots").getArrayNItems(), 1);
        // The annotation keeps only /Type, /Subtype and /Rect; the /Junk key is gone.
        EXPECT_EQ(sayfa.getKey("/Annots").getArrayItem(0).getKeys(),
                  (std::set<std::string>{"/Type", "/Subtype", "/Rect"}));
        for (const std::string& ad : sayfa.getKey("/Resources").getKey("/Font").getKeys())
            EXPECT_FALSE(sayfa.getKey("/Resources").getKey("/Font").getKey(ad).hasKey("/PieceInfo"));
    }
}

// Belge açıldığı andaki dosyadır: dosya açıldıktan sonra, sayfaları
// denetlenmeden önce ya da denetlendikten sonra (temiz kopya ve metinden
// önce) yerinde değiştirilse de (kısaltılıp yeni sürüm yazılır, yeni sürüm
// kısaltılmadan üzerine yazılır, 5 bayta kısaltılır; dosya hep aynı) metin,
// tablolar ve temiz kopya eski dosyanındır: hiçbiri iki sürümden karışık değildir.
TEST_F(PdfOkumaTest, BelgeAcildigiAndakiDosyadir) {
    // The old file has 3 pages of 30 data rows (31 table rows). The new one has 2 pages with a
    // different row count, so any mixing of the two would show.
    const std::vector<std::string> eski = fikstur::sinif_listesi_yaz(yol("eski.pdf"), 3, 30);
    fikstur::sinif_listesi_yaz(yol("yeni.pdf"), 2, 31);
    const std::string eski_baytlar = test::dosya_oku(yol("eski.pdf")), yeni_baytlar = test::dosya_oku(yol("yeni.pdf"));
    // KisaltipYaz truncates and then writes the new bytes. UzerineYaz writes over the old bytes
    // without truncating, so the old tail can remain. BesBayt cuts the file to 5 bytes.
    enum class Degisim { KisaltipYaz, UzerineYaz, BesBayt };
    for (const bool denetimden_sonra : {false, true}) {
        for (const Degisim d : {Degisim::KisaltipYaz, Degisim::UzerineYaz, Degisim::BesBayt}) {
            SCOPED_TRACE(std::to_string(denetimden_sonra) + "/" + std::to_string(static_cast<int>(d)));
            const std::string dosya = yol("liste.pdf");
            test::dosya_yaz(dosya, eski_baytlar);
            PdfBelgesi pdf(dosya);
            // In the second round the pages are checked before the change, and in the first round
            // after it.
            if (denetimden_sonra) pdf.butun_sayfalari_denetle();
            {
                // Aynı dosya (düğüm) değişir: yol başka bir dosyaya taşınmaz.
                const int fd = ::open(dosya.c_str(), O_WRONLY | (d == Degisim::KisaltipYaz ? O_TRUNC : 0));
                ASSERT_GE(fd, 0);
                if (d == Degisim::BesBayt) ASSERT_EQ(::ftruncate(fd, 5), 0);
                else ASSERT_EQ(::pwrite(fd, yeni_baytlar.data(), yeni_baytlar.size(), 0),
                               static_cast<ssize_t>(yeni_baytlar.size()));
                ::close(fd);
            }
            // The page count is still the old file's 3.
            ASSERT_EQ(pdf.sayfa_sayisi(), 3);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(pdf.sayfa_metni(i), eski[static_cast<std::size_t>(i)]) << i;
                ASSERT_EQ(pdf.sayfa_tablolari(i).size(), 1u) << i;
                EXPECT_EQ(pdf.sayfa_tablolari(i)[0].satirlar.size(), 31u) << i;
            }
            // Temiz kopya da eski dosyanın baytlarından: kendi başına okunur, aynı metni verir.
            test::dosya_yaz(yol("kopya.pdf"), pdf.denetlenen_pdf());
            PdfBelgesi kopya(yol("kopya.pdf"));
            ASSERT_EQ(kopya.sayfa_sayisi(), 3);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(kopya.sayfa_metni(i), eski[static_cast<std::size_t>(i)]) << i;
        }
    }
}

// Okunamayan sayfa (içerik akışının verisi yarıda bozuk; içeriği, yazı
// tipleri ya da çizdiği form dosyada yok: yarım yazılmış bir dosyada olduğu
// gibi) boş sayfa sayılmaz: denetim, o sayfanın ve öteki sayfaların metni,
// temiz kopya ve kütüphane belgesi (önizleme) sayfayı söyleyen bir hata
// verir (sınır hatası değil). Öteki sayfaları sağlam dosya okunur.
TEST_F(PdfOkumaTest, OkunamayanSayfaBosSayfaSayilmaz) {
    using fikstur::Bozukluk;
    // Three pages of 5 rows. The form version puts each page's content into a form so the
    // missing-form case has something to break.
    const std::vector<std::string> beklenen = fikstur::sinif_listesi_yaz(yol("liste.pdf"), 3, 5);
    fikstur::form_xobjecte_tasi(yol("liste.pdf"), yol("formlu.pdf"));
    struct Durum {
        const char* ad;
        const char* kaynak;
        Bozukluk bozukluk;
    } const durumlar[] = {
        {"sıkıştırma yarıda bozuk", "liste.pdf", Bozukluk::Sikistirma},
        {"içerik yok", "liste.pdf", Bozukluk::IcerikYok},
        {"yazı tipi yok", "liste.pdf", Bozukluk::YaziTipiYok},
        {"çizilen form yok", "formlu.pdf", Bozukluk::CizilenYok},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Breaks page index 1, which the message reports as the 1-based "2. sayfa".
        fikstur::sayfayi_boz(yol(d.kaynak), yol("bozuk.pdf"), 1, d.bozukluk);
        // Six ways to read, each on a new document so that one way's outcome cannot carry over to
        // another. Every one of them, including reads of the intact pages, must report the broken
        // page.
        for (const std::function<void(PdfBelgesi&)>& oku : std::vector<std::function<void(PdfBelgesi&)>>{
                 [](PdfBelgesi& p) { p.butun_sayfalari_denetle(); },
                 [](PdfBelgesi& p) { p.sayfa_metni(0); },
                 [](PdfBelgesi& p) { p.sayfa_metni(1); },
                 [](PdfBelgesi& p) { p.sayfa_tablolari(2); },
                 [](PdfBelgesi& p) { p.denetlenen_pdf(); },
                 [](PdfBelgesi& p) { p.kutuphane_belgesi(); }}) {
            PdfBelgesi pdf(yol("bozuk.pdf"));
            ASSERT_EQ(pdf.sayfa_sayisi(), 3);
            try {
                oku(pdf);
                ADD_FAILURE() << "okunamayan sayfa boş sayılmamalıydı";
            } catch (const pdf_okuma::OkumaSiniriAsildi& h) {
                ADD_FAILURE() << h.what();
            } catch (const PdfOkumaHatasi& h) {
                // The whole message is fixed: the page number and the file name, and nothing more.
                EXPECT_EQ(std::string(h.what()), "PDF dosyasının 2. sayfasının içeriği okunamadı: bozuk.pdf");
            }
        }
    }
    // Bozulmamış hali okunur (fikstür yalnız o sayfayı bozar).
    PdfBelgesi formlu(yol("formlu.pdf"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(formlu.sayfa_metni(i), beklenen[static_cast<std::size_t>(i)]) << i;
}

// Süzgeç zincirleri: EN_COK_SUZGEC katmana kadar olağan okunur (katman
// katman açılan içerik, kütüphanenin tek seferde açtığıyla aynı), daha
// uzun zincir kütüphaneye verilmeden reddedilir; iki katmanlı zincirde
// dış katmanın, iç katmanın okumadan bıraktığı çıktısı da sayfanın
// açılan içeriğine sayılır.
TEST_F(PdfOkumaTest, SuzgecZincirleriSinirli) {
    using fikstur::Siskinlik;
    // DerinSuzgec gives the number of layers. Four layers pass, five and 2,000 fail with a message
    // about more than 4 filters. ArtikliSuzgec gives the trailing zeros that the inner layer never
    // reads. They still count: 1 MB passes, while 20 MB goes over the default 16 MB page limit.
    constexpr std::size_t MB = std::size_t{1} << 20;
    struct Durum {
        const char* ad;
        Siskinlik tur;
        std::size_t boyut;
        const char* beklenen;   // nullptr: okunur
    } const durumlar[] = {
        {"dört katman", Siskinlik::DerinSuzgec, 4, nullptr},
        {"beş katman", Siskinlik::DerinSuzgec, 5,
         "1. sayfanın kullandığı bir akış 4'ten çok süzgeçten"},
        {"2.000 katman", Siskinlik::DerinSuzgec, 2000, "1. sayfanın kullandığı bir akış 4'ten çok süzgeçten"},
        {"dış katmanda 1 MB artık", Siskinlik::ArtikliSuzgec, MB, nullptr},
        {"dış katmanda 20 MB artık", Siskinlik::ArtikliSuzgec, 20 * MB, "sayfa başına izin verilen 16 MB"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Two pages share the streams, so both must read the same text.
        fikstur::siskin_pdf_yaz(yol("suzgec.pdf"), d.tur, d.boyut, 2);
        PdfBelgesi pdf(yol("suzgec.pdf"));
        if (!d.beklenen) {
            for (int i = 0; i < 2; ++i) EXPECT_EQ(pdf.sayfa_metni(i), std::optional<std::string>("SISKIN SAYFA"));
            continue;
        }
        try {
            pdf.butun_sayfalari_denetle();
            ADD_FAILURE() << "zincir reddedilmeliydi";
        } catch (const pdf_okuma::OkumaSiniriAsildi& h) {
            EXPECT_NE(std::string(h.what()).find(d.beklenen), std::string::npos) << h.what();
        }
        // The path check with default limits must also refuse.
        EXPECT_THROW(pdf_okuma::icerik_sinirini_denetle(yol("suzgec.pdf")), pdf_okuma::OkumaSiniriAsildi);
    }
}

// Notlar temiz kopyada kütüphanenin çizdiği gibi kalır (fikstur::notlu_pdf_yaz):
// görünümü olmayan notların çizimini ve işini belirleyen verisi (kenarlıksız
// bağlantı, URI eylemi, serbest metin ve biçimi, işaretleme dörtgenleri,
// simgenin adı ve rengi, açılır notu, iç bağlantının hedefi) durur; alan
// notu sayfanın içeriğine basılır; başka
// hiçbir eylem (JavaScript, dosya çalıştırma), alan ağacı, düğme simgesi,
// gömülü dosya, katman ya da sayfanın dışını gösteren bağ kalmaz. Her
// bağlantının geçerli bir eylemi ya da hedefi olur. Kütüphanenin kurmadığı
// not (dörtgensiz işaretleme) hiç kalmaz. İki sayfa kütüphanede dosyanın
// kendisiyle piksel piksel aynı çizilir.
TEST_F(PdfOkumaTest, TemizKopyadaNotlarCizildigiGibiKalir) {
    fikstur::notlu_pdf_yaz(yol("notlu.pdf"));
    PdfBelgesi pdf(yol("notlu.pdf"));
    const std::string& temiz = pdf.denetlenen_pdf();
    // None of these strings may appear anywhere in the copy's bytes, including inside streams.
    for (const char* gitmeli : {"GIZLI EK VERISI", "JavaScript", "calc.exe", "Katman", "deger", "<body>"})
        EXPECT_EQ(temiz.find(gitmeli), std::string::npos) << gitmeli;
    QPDF q;
    q.processMemoryFile("temiz", temiz.data(), temiz.size());
    std::vector<QPDFPageObjectHelper> sayfalar = QPDFPageDocumentHelper(q).getAllPages();
    ASSERT_EQ(sayfalar.size(), 2u);
    QPDFObjectHandle ilk = sayfalar[0].getObjectHandle(), ikinci = sayfalar[1].getObjectHandle();
    // Collects each page's annotations in order, so they can be compared one by one.
    auto notlar = [](QPDFObjectHandle sayfa) {
        std::vector<QPDFObjectHandle> v;
        for (QPDFObjectHandle n : sayfa.getKey("/Annots").aitems()) v.push_back(n);
        return v;
    };
    std::vector<QPDFObjectHandle> n1 = notlar(ilk), n2 = notlar(ikinci);
    // Dörtgensiz işaretleme yok; eylemi atılan kenarlıksız JavaScript bağlantısı
    // hiçbir şey çizmez ve yapmaz: o da yok.
    // Alan notu sayfanın içeriğine basılmıştır (görünümü form olarak çizilir): not olarak kalmaz.
    ASSERT_EQ(n1.size(), 8u);
    for (QPDFObjectHandle n : n1) EXPECT_FALSE(n.getKey("/Subtype").isNameAndEquals("/Widget"));
    ASSERT_EQ(n2.size(), 3u);
    using Anahtarlar = std::set<std::string>;
    // The exact key set of each annotation that remains, in order. Any extra key, for example an
    // action or an appearance dictionary, fails.
    std::vector<std::pair<QPDFObjectHandle, Anahtarlar>> beklenen = {
        {n1[0], {"/Type", "/Subtype", "/Rect", "/Border", "/A"}},
        {n1[1], {"/Type", "/Subtype", "/Rect", "/DA", "/DS", "/Contents"}},
        {n1[2], {"/Type", "/Subtype", "/Rect", "/C", "/QuadPoints", "/T"}},
        {n1[3], {"/Type", "/Subtype", "/Rect", "/Name", "/C", "/Contents", "/Popup"}},
        {n1[4], {"/Type", "/Subtype", "/Rect", "/Parent", "/Open"}},
        {n1[5], {"/Type", "/Subtype", "/Rect", "/Dest"}},
        {n1[6], {"/Type", "/Subtype", "/Rect", "/Name", "/Contents", "/FS"}},
        {n1[7], {"/Type", "/Subtype", "/Rect", "/Name"}},
        {n2[0], {"/Type", "/Subtype", "/Rect", "/Border", "/C", "/Dest"}},
        {n2[1], {"/Type", "/Subtype", "/Rect"}},
        {n2[2], {"/Type", "/Subtype", "/Rect", "/Dest"}},
    };
    for (std::size_t i = 0; i < beklenen.size(); ++i) EXPECT_EQ(beklenen[i].first.getKeys(), beklenen[i].second) << i;
    EXPECT_EQ(n1[0].getKey("/A").unparse(), "<< /S /URI /URI (https://ornek.edu.tr/soru) >>");
    EXPECT_EQ(n1[0].getKey("/Border").unparse(), "[ 0 0 0 ]");
    EXPECT_EQ(n1[1].getKey("/Contents").getUTF8Value(), "SERBEST NOT");
    // The popup and its parent still refer to each other as the same objects.
    EXPECT_EQ(n1[3].getKey("/Popup").getObjGen(), n1[4].getObjGen());
    EXPECT_EQ(n1[4].getKey("/Parent").getObjGen(), n1[3].getObjGen());
    // Targets now point at the page objects of the copy itself.
    EXPECT_EQ(n1[5].getKey("/Dest").unparse(), "[ " + ikinci.unparse() + " /Fit ]");
    EXPECT_EQ(n1[6].getKey("/FS").unparse(), "<< /F (ek.txt) /Type /Filespec /UF (ek.txt) >>");
    EXPECT_EQ(n2[0].getKey("/Dest").unparse(), "[ " + ilk.unparse() + " /XYZ null 450 null ]");
    // Bozuk hedefli, kenarlığı görünen bağlantı çizilir ve bulunduğu sayfada kalır.
    EXPECT_EQ(n2[2].getKey("/Dest").unparse(), "[ " + ikinci.unparse() + " /XYZ null null null ]");

    // Kütüphane temiz kopyayı dosyanın kendisiyle aynı çizer.
    const std::unique_ptr<Poppler::Document> dogrudan = Poppler::Document::load(QString::fromStdString(yol("notlu.pdf")));
    ASSERT_TRUE(dogrudan);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Both renders are at 72 dpi, and QImage equality demands that every pixel is the same.
        const QImage asil = dogrudan->page(i)->renderToImage(72, 72);
        const QImage kopya = pdf.kutuphane_belgesi().page(i)->renderToImage(72, 72);
        ASSERT_FALSE(asil.isNull());
        EXPECT_TRUE(asil == kopya);
    }
    // On the original first page, yellow means red and green above 200 with blue below 80, and red
    // means red above 200 with green and blue below 80.
    int sari = 0, kirmizi = 0;
    const QImage ilk_sayfa = dogrudan->page(0)->renderToImage(72, 72);
    for (int y = 0; y < ilk_sayfa.height(); ++y)
        for (int x = 0; x < ilk_sayfa.width(); ++x) {
            const QColor c = ilk_sayfa.pixelColor(x, y);
            sari += c.red() > 200 && c.green() > 200 && c.blue() < 80;
            kirmizi += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(sari, 500);     // işaretleme çizildi
    EXPECT_GT(kirmizi, 20);   // kırmızı anahtar simgesi çizildi
}

// Kütüphanenin görünümü olmayan notlar için ürettiği çizim de sınırlara
// sayılır: serbest metin notunun metni basılan metindir; işaretleme
// dörtgenlerinin, mürekkep ve köşe noktalarının her biri, dalgalı altı
// çizginin her 2 birimlik parçası bir çizim işlemidir.
TEST_F(PdfOkumaTest, NotlarinUretilenCizimiSinirlaraSayilir) {
    // Only the text and drawing limits per page are lowered.
    pdf_okuma::OkumaSinirlari s;
    s.sayfa_metni = 64 * 1024;
    s.sayfa_cizimi = 20'000;
    // Produces adet numbers, each 10 + (i × carpan) % 300, so all fall within 10..309 on the 300
    // pt page. With carpan 7 it starts 10, 17, 24.
    auto sayilar = [](int adet, int carpan) {
        std::string v;
        for (int i = 0; i < adet; ++i) v += std::to_string(10 + (i * carpan) % 300) + " ";
        return v;
    };
    struct Durum {
        const char* ad;
        std::string not_;
        const char* beklenen;   // nullptr: okunur
    };
    // FreeText contents of 70 KB go over the 64 KB page text limit, while 10 KB pass. A squiggle
    // 10,000,000 units wide makes 5,000,000 two-unit pieces, while 1,000 units make 500. 50,000
    // ink or vertex numbers are 25,000 points, over 20,000, while 2,000 numbers are 1,000 points.
    const std::vector<Durum> durumlar = {
        {"uzun serbest metin", "/Subtype /FreeText /DA (/Helv 1 Tf) /Contents (" + std::string(70 * 1024, 'A') + ")",
         "basılan metin sayfa başına"},
        {"serbest metin", "/Subtype /FreeText /DA (/Helv 1 Tf) /Contents (" + std::string(10 * 1024, 'A') + ")", nullptr},
        {"çok geniş dalgalı çizgi", "/Subtype /Squiggly /QuadPoints [0 20 10000000 20 0 10 10000000 10]", "(20.000 çizim işlemi)"},
        {"dalgalı çizgi", "/Subtype /Squiggly /QuadPoints [0 20 1000 20 0 10 1000 10]", nullptr},
        {"çok noktalı mürekkep", "/Subtype /Ink /InkList [[" + sayilar(50'000, 7) + "]]", "(20.000 çizim işlemi)"},
        {"çok köşeli çokgen", "/Subtype /Polygon /Vertices [" + sayilar(50'000, 3) + "]", "(20.000 çizim işlemi)"},
        {"çok dörtgenli işaretleme", "/Subtype /Highlight /QuadPoints [" + sayilar(50'000, 5) + "]", "(20.000 çizim işlemi)"},
        {"mürekkep", "/Subtype /Ink /InkList [[" + sayilar(2'000, 7) + "]]", nullptr},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::string icerik = "BT /F1 12 Tf 20 250 Td (NOTLU SAYFA) Tj ET";
        // A one-page file written by hand with one annotation that covers the whole page. Its
        // stream length is computed from the content, and it has no cross-reference table.
        test::dosya_yaz(yol("ham.pdf"),
                        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [5 0 R] "
                        "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> "
                        "/Contents 4 0 R >> endobj\n4 0 obj << /Length " + std::to_string(icerik.size()) + " >> stream\n" +
                            icerik + "\nendstream endobj\n5 0 obj << /Type /Annot /Rect [0 0 300 300] " + d.not_ +
                            " >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
        {
            // qpdf rebuilds the cross-reference table and rewrites the file, so the reader gets a
            // well-formed file.
            QPDF q;
            q.setSuppressWarnings(true);
            q.processFile(yol("ham.pdf").c_str());
            const std::string cikis = yol("not.pdf");   // yazıcı adı kopyalamaz
            QPDFWriter w(q, cikis.c_str());
            w.write();
        }
        // When nullptr is expected, only the page text is checked; otherwise the up-front check
        // must fail.
        PdfBelgesi pdf(yol("not.pdf"), s);
        if (!d.beklenen) {
            EXPECT_NE(pdf.sayfa_metni(0).value_or("").find("NOTLU SAYFA"), std::string::npos);
            continue;
        }
        try {
            pdf.butun_sayfalari_denetle();
            ADD_FAILURE() << "sınırı aşan not denetimden geçmemeliydi";
        } catch (const pdf_okuma::OkumaSiniriAsildi& h) {
            EXPECT_NE(std::string(h.what()).find(d.beklenen), std::string::npos) << h.what();
        }
    }
}

// Sıkıştırma fikstürünün kendisi: akış tam istenen boyuta açılır (fikstür
// yanlış olursa yukarıdaki testler hiçbir şey kanıtlamaz).
TEST(SiskinFikstur, BoslukAkisiIstenenBoyutaAcilir) {
    // 0 and 1 are edge cases. 5 MiB + 17 is an odd size above the fast path's 3 MB.
    for (std::size_t boyut : {std::size_t{0}, std::size_t{1}, std::size_t{1} << 20, (std::size_t{5} << 20) + 17}) {
        const std::string s = fikstur::bosluk_sikistir(boyut);
        // One byte is spare: if the stream expanded past boyut, uzunluk would show it.
        std::string acik(boyut + 1, 'x');   // bir bayt fazlası: fazla açılan veri görünsün
        uLongf uzunluk = static_cast<uLongf>(acik.size());
        // uncompress returns Z_OK only when the whole stream fit in the buffer and ended properly.
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(acik.data()), &uzunluk,
                             reinterpret_cast<const Bytef*>(s.data()), static_cast<uLong>(s.size())),
                  Z_OK)
            << boyut;
        EXPECT_EQ(uzunluk, boyut);
        // Every expanded byte must be a space.
        EXPECT_EQ(std::count(acik.begin(), acik.begin() + static_cast<std::ptrdiff_t>(uzunluk), ' '),
                  static_cast<std::ptrdiff_t>(boyut));
    }
}

// Baştaki düz metin (sayfanın yazısı) akışın başında aynen, boşluklar ondan
// sonra açılır; hızlı yol (3 MB ve üstü) da aynı veriyi verir.
TEST(SiskinFikstur, BastakiMetinleBoslukAkisi) {
    // The page's drawing of "SISKIN SAYFA" comes first, then the spaces.
    const std::string bas = "BT /F1 12 Tf 50 780 Td (SISKIN SAYFA) Tj ET\n";
    for (std::size_t boyut : {std::size_t{0}, std::size_t{1} << 20, (std::size_t{5} << 20) + 17}) {
        const std::string s = fikstur::bosluk_sikistir(boyut, bas);
        std::string acik(bas.size() + boyut + 1, 'x');
        uLongf uzunluk = static_cast<uLongf>(acik.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(acik.data()), &uzunluk,
                             reinterpret_cast<const Bytef*>(s.data()), static_cast<uLong>(s.size())),
                  Z_OK)
            << boyut;
        EXPECT_EQ(uzunluk, bas.size() + boyut);
        EXPECT_EQ(acik.substr(0, bas.size()), bas);
        // The spare 'x' is the first non-space byte, so the result is exactly bas.size() + boyut.
        // Without it, find would return npos.
        EXPECT_EQ(acik.find_first_not_of(' ', bas.size()), bas.size() + boyut);
    }
}

}  // namespace

namespace {

// Tek sürümlü küçük bir dosya ya da bir kayıt: nesneler, çapraz başvuru
// tablosu, /Root'u `kok` olan sonluk, startxref (tablonun gerçek yeri) ve %%EOF.
std::string surum_yaz(const std::string& once, const std::vector<std::string>& nesneler, int kok) {
    // When once is not empty, the objects are appended to it as an update. Each object gets
    // endobj. The table offset is measured before the table is written, so startxref points at the
    // real "xref". The table lists only the free head entry, and /Size is always 20.
    std::string s = once.empty() ? "%PDF-1.7\n" : once;
    for (const std::string& n : nesneler) s += n + "\nendobj\n";
    const std::size_t tablo = s.size();
    return s + "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 20 /Root " + std::to_string(kok) +
           " 0 R >>\nstartxref\n" + std::to_string(tablo) + "\n%%EOF\n";
}

}  // namespace

// Son tam sürümün taraması akış verisini dosyanın yapısı saymaz: gömülü bir
// PDF'in (ekin) kendi nesneleri, startxref'i ve %%EOF'u, uzunluğu dolaylı,
// eksik, yanlış ya da dosyanın sonunu aşan akışta da dosyanın sürümleri
// değildir. Gömülü dosya bitmeden kesilmiş dosya yarımdır (önceki tam
// sürümü okunur); sonunu aşan uzunluklu sıradan bir akış, ardından gerçek bir
// son geliyorsa bozuk ama tam bir dosyadır. Sürümün kökü son sonluğun
// /Root'udur.
TEST(SonTamSurum, AkisVerisiDosyaninYapisiSayilmaz) {
    // The base version: catalog 1 with an empty page tree.
    const std::string ilk = surum_yaz("", {"1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>",
                                           "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>"}, 1);
    // A full small PDF to embed. Its stream's data is the word "endstream" (9 bytes) followed by
    // the real endstream, and it has its own table, startxref and %%EOF.
    const std::string gomulu_pdf = surum_yaz("", {"1 0 obj\n<< /Type /Catalog >>", "5 0 obj\n<< /Length 9 >>\nstream\n"
                                                  "endstream\nendstream\n"}, 1);
    // Appends an update to ilk. Object 5 is the embedded file with the given /Length. Object 6
    // holds `sonra`, which can serve as an indirect length. Catalog 7 becomes the root.
    auto ekli = [&](const std::string& gomulu, const std::string& uzunluk, const std::string& sonra) {
        return surum_yaz(ilk, {"5 0 obj\n<< /Type /EmbeddedFile /Length " + uzunluk + " >>\nstream\n" + gomulu +
                                   "\nendstream", "6 0 obj\n" + sonra, "7 0 obj\n<< /Type /Catalog /Pages 2 0 R >>"},
                         7);
    };
    // The expected results: boy is the length of the last full version, yarim says whether bytes
    // after it are incomplete, and kok is the root object number.
    struct Hal {
        std::string ad, baytlar;
        std::size_t boy;
        bool yarim;
        int kok;
        std::size_t capraz = 0;   // qpdf'e yazılacak sonun gösterdiği bölüm (0: yazılmaz)
    };
    std::vector<Hal> haller;
    // Ek, başında BOM olan (imzası 4. baytta) bir PDF de olabilir.
    for (const std::string& on : {std::string(), std::string("\xEF\xBB\xBF")}) {
        const std::string gomulu = on + gomulu_pdf, boy = std::to_string(gomulu.size());
        // The length is given directly, through object 6 holding the correct size, through an
        // object that is never defined, as a wrong 3, or as a value far past the end of the file.
        for (const auto& [ad_, uzunluk, sonra] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"doğrudan", boy, "null"},
                 {"dolaylı", "6 0 R", boy},
                 {"dolaylının tanımı yok", "8 0 R", "null"},
                 {"yanlış", "3", "null"},
                 {"sonu aşan", "99999999", "null"}}) {
            const std::string ad = ad_ + (on.empty() ? "" : " (BOM'lu ek)");
            const std::string tam = ekli(gomulu, uzunluk, sonra);
            // The offset of the embedded PDF, used to cut at points inside it.
            const std::size_t ek = tam.find(gomulu);
            // The whole file is one full version whose root is 7.
            haller.push_back({ad + ", tam", tam, tam.size(), false, 7});
            // Cuts at the embedded "stream", just after the embedded "%%EOF\n" (6 bytes) and just
            // before the outer table. Each must fall back to ilk as a half-written file with root
            // 1. The middle cut shows that the embedded %%EOF is not taken as an end.
            for (std::size_t kesim : {ek + gomulu.find("stream"), ek + gomulu.find("%%EOF") + 6, tam.rfind("\nxref") + 1})
                haller.push_back({ad + ", kesik " + std::to_string(kesim - ek), tam.substr(0, kesim), ilk.size(), true, 1});
            // Sonluğu kapanmış, startxref'i eksik ya da rakamlarının ortasında
            // kesilmiş: qpdf'e son bölümü gösteren bir son yazılır (yoksa
            // yeniden kurar, ekin nesnelerini alır).
            const std::size_t tablo = tam.rfind("\nxref") + 1, sx = tam.rfind("startxref");
            for (std::size_t kesim : {sx, sx + 11})
                haller.push_back({ad + ", startxref'te kesik " + std::to_string(kesim - sx), tam.substr(0, kesim), kesim,
                                  false, 7, tablo});
        }
    }
    // Eki kendisi yarım bir PDF (başka bir dosyanın ilk baytları) olan, sonu
    // sağlam tam dosya: ekin üst düzeyi kapanmaz, ama dosyanın son %%EOF'u
    // gerçek bir sondur; akış ilk "endstream"de biter. Dosya sonluğundan önce
    // kesilmişse kesiktir.
    for (const std::string& uzunluk : {std::string("3"), std::string("8 0 R"), std::string("99999999")}) {
        // The embedded PDF up to and including its first "stream\n", so its data ends inside an
        // open stream.
        const std::string yarim_ek = gomulu_pdf.substr(0, gomulu_pdf.find("stream\n") + 7);
        const std::string tam = ekli(yarim_ek, uzunluk, "null");
        haller.push_back({"yarım ek, uzunluk " + uzunluk + ", tam", tam, tam.size(), false, 7});
        // Cut before the outer table: the file is half-written and ilk is the last full version.
        haller.push_back({"yarım ek, uzunluk " + uzunluk + ", kesik", tam.substr(0, tam.rfind("\nxref") + 1), ilk.size(),
                          true, 1});
    }
    // Sıradan verili, uzunluğu sonu aşan akış: ardından gerçek bir son varsa tam, yoksa kesik.
    const std::string bozuk = surum_yaz(ilk, {"5 0 obj\n<< /Length 99999999 >>\nstream\nBT ET\nendstream"}, 1);
    haller.push_back({"sıradan akış, sonu aşan uzunluk", bozuk, bozuk.size(), false, 1});
    haller.push_back({"sıradan akış, kesik", bozuk.substr(0, bozuk.find("BT ET") + 3), ilk.size(), true, 1});
    for (const Hal& h : haller) {
        SCOPED_TRACE(h.ad);
        // Every case goes through son_tam_surum and its fields are compared with the expected
        // values.
        const pdf_okuma::SonSurum s = pdf_okuma::son_tam_surum(h.baytlar);
        EXPECT_EQ(s.boy, h.boy);
        EXPECT_EQ(s.sonu_yarim, h.yarim);
        EXPECT_EQ(s.kok, h.kok);
        // sonu_yazilir must be set exactly when an end is to be written, and capraz is checked
        // only then.
        EXPECT_EQ(s.sonu_yazilir, h.capraz != 0);
        if (h.capraz != 0) EXPECT_EQ(s.capraz, h.capraz);
    }
}
