// Lejantlı ders programı okuyucusu: sınıf satırları, günler, müdür, lejant,
// program hücreleri ve veritabanına yazım (önbellekler, sınav bayrağı, rapor).
#include "servisler/serbest_plan_okuyucu/serbest_plan_okuyucu.h"

#include "ortak/test_yardimci.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "servisler/ders_plani_okuyucu/program_dokumu.h"
#include "servisler/ders_plani_okuyucu/program_fiksturu.h"
#include "servisler/ders_plani_okuyucu/program_kaydi.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using pdf_okuma::Hucre;
using serbest_plan::LejantGirdisi;
using serbest_plan::ProgramDersi;
using Satirlar = std::vector<std::vector<Hucre>>;

namespace serbest_plan {
// gtest finds PrintTo by argument-dependent lookup in the type's own namespace, so this overload
// must sit in serbest_plan; it lets a failed EXPECT_EQ on lessons show day, hour, lesson name and
// teacher instead of raw bytes.
void PrintTo(const ProgramDersi& d, std::ostream* os) {
    *os << "{" << d.gun << " " << d.ders_saati << " " << d.girdi.ders_adi << " | " << d.girdi.ogretmen << "}";
}
// Same printing hook for legend entries: the lesson name and teacher text are separated by " | ".
void PrintTo(const LejantGirdisi& g, std::ostream* os) { *os << "{" << g.ders_adi << " | " << g.ogretmen << "}"; }
}  // namespace serbest_plan

namespace {

// Builds a table from rows alone and leaves every other field of pdf_okuma::Tablo at its default,
// so the reader functions under test see only cell contents.
pdf_okuma::Tablo tablo(const Satirlar& satirlar) {
    pdf_okuma::Tablo t;
    t.satirlar = satirlar;
    return t;
}

}  // namespace

// The expectations show a class line normalised to "LEVEL-BRANCH" with the branch upper-cased and
// "HAZIRLIK"/"Hz" shortened to "HZ"; either "/" or "-" may separate the parts, and when a text
// holds several class lines the last one wins ("HZ-D", not "11-C").
TEST(LejantSayfaKurallari, SinifSatirlari) {
    using serbest_plan::sayfa_sinifi;
    EXPECT_EQ(sayfa_sinifi("SINIF : HAZIRLIK / b"), "HZ-B");
    EXPECT_EQ(sayfa_sinifi("Sınıf: 10-a"), "10-A");
    EXPECT_EQ(sayfa_sinifi("sınıf : 9 / A"), "9-A");
    EXPECT_EQ(sayfa_sinifi("Sınıf : 11 / C\nSınıf : Hz - d"), "HZ-D");
    EXPECT_EQ(sayfa_sinifi("9. Sınıf / A"), std::nullopt);   // e-Okul yazılışı yalnız ilk geçişte

    std::set<std::string> s;
    // Unlike sayfa_sinifi, pdf_siniflari collects every class of the text into the set: "HAZ d"
    // also counts as HZ-D, and "9." on one line followed by "Sınıf / a" on the next still yields
    // 9-A.
    serbest_plan::pdf_siniflari("Sınıf : 11 / C\nSınıf : HAZ d\n9.\nSınıf / a", s);
    EXPECT_EQ(s, (std::set<std::string>{"11-C", "HZ-D", "9-A"}));
}

// PAZARTESİ and PAZAR are both listed so that a reader matching by prefix would fail;
// abbreviations ("C.TESİ", "P.TESI") and dotless spellings map to the canonical Turkish upper-case
// day, while header words such as "GÜN" and "SAAT" are not days.
TEST(LejantSayfaKurallari, Gunler) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> durumlar = {
        {"CUMARTESİ", "CUMARTESİ"}, {"C.TESİ", "CUMARTESİ"}, {"PAZARTESİ", "PAZARTESİ"}, {"P.TESI", "PAZARTESİ"},
        {"PAZAR", "PAZAR"},         {"CARSAMBA", "ÇARŞAMBA"}, {"PERSEMBE", "PERŞEMBE"},   {"CUMA", "CUMA"},
        {"SALI", "SALI"},           {"GÜN", std::nullopt},   {"SAAT", std::nullopt},
    };
    for (const auto& [baslik, gun] : durumlar) EXPECT_EQ(serbest_plan::gun_adi(baslik), gun) << baslik;
}

// The principal's name is expected between "rica ederim." and "Okul Müdürü", either on one line or
// spread over several elements, upper-cased with Turkish rules (Mehmet Demir -> MEHMET DEMİR).
TEST(LejantSayfaKurallari, Mudur) {
    using V = std::vector<std::string>;
    using serbest_plan::mudur_adi;
    EXPECT_EQ(mudur_adi(V{"Bilgilerinize rica ederim. Mehmet Demir Okul Müdürü"}), "MEHMET DEMİR");
    EXPECT_EQ(mudur_adi(V{"Gereğini rica ederim.", "Mehmet Demir", "Okul Müdürü"}), "MEHMET DEMİR");
    // With two "rica ederim." lines the search starts after the last one; a name written after
    // "Okul Müdürü" on the same line is also accepted, and its trailing period is kept.
    EXPECT_EQ(mudur_adi(V{"rica ederim. Ali Can", "x", "rica ederim.", "Okul Müdürü Veli Şen."}), "VELİ ŞEN.");
    // Without the "rica ederim." anchor there is no principal, even though a name and the title
    // are present.
    EXPECT_EQ(mudur_adi(V{"Mehmet Demir", "Okul Müdürü"}), std::nullopt);
    // The anchor alone is not enough: without the "Okul Müdürü" title the result is empty.
    EXPECT_EQ(mudur_adi(V{"rica ederim.", "Can"}), std::nullopt);
}

TEST(LejantTablosu, SutunlarVeOgretmenTemizligi) {
    // Başlıksız: 1, 2 ve 5; beş ya da daha az hücreli satırlar atlanır.
    EXPECT_EQ(serbest_plan::lejant_oku(tablo({{"1", "MAT", "Matematik", "9-A", "x"},
                                              {"2", "FİZ", "Fizik", "9-A", "x", "Ali Kaya"}})),
              (serbest_plan::Lejant{{"FİZ", {"FİZİK", "ALİ KAYA"}}}));
    // Başlıklı: 1, 2, 4. Branş tekrarı ve ders adının aynısı öğretmen sayılmaz;
    // tekrar eden kısa ad yerini korur, son satırın girdisini alır.
    EXPECT_EQ(serbest_plan::lejant_oku(tablo({{"S.NO", "KISA AD", "DERSİN ADI", "ŞUBE", "ÖĞRETMEN"},
                                              {"1", "MAT", "Matematik", "9-A", "MATEMATİK MATEMATİK"},
                                              {"2", "KİM", "Kimya", "9-A", "Kimya"},
                                              {"3", "TAR", "Tarih", "9-A", "TARİH TARİH"},
                                              {"4", "EDB", "Edebiyat", "9-A", "ALİ ALİ"},
                                              {"5", "MAT", "Matematik", "9-A", "Ahmet Yılmaz, Ayşe Kaya"},
                                              {"6", "", "Boş", "9-A", "X"},
                                              {"7", "Ders", "Başlık", "9-A", "X"},
                                              {"8", "BİY", "Biyoloji", Hucre()}})),
              (serbest_plan::Lejant{{"KISA AD", {"DERSİN ADI", "ÖĞRETMEN"}},
                                    {"MAT", {"MATEMATİK", "AHMET YILMAZ, AYŞE KAYA"}},
                                    {"KİM", {"KİMYA", ""}},
                                    {"TAR", {"TARİH", ""}},
                                    {"EDB", {"EDEBİYAT", "ALİ ALİ"}}}));
    // Dar sütunda alt satıra kaymış ders adı tek satır okunur; öğretmen
    // sütunu o adı tekrarlıyorsa öğretmen yoktur.
    EXPECT_EQ(serbest_plan::lejant_oku(tablo({{"S.NO", "KISA AD", "DERSİN ADI", "ŞUBE", "ÖĞRETMEN"},
                                              {"1", "BED", "Beden Eğitimi\nve Spor ", "9-A", "Beden Eğitimi ve Spor"},
                                              {"2", "TDE", "Türk Dili ve\nEdebiyatı", "9-A", "Ali Kaya\nVeli Şen"}})),
              (serbest_plan::Lejant{{"KISA AD", {"DERSİN ADI", "ÖĞRETMEN"}},
                                    {"BED", {"BEDEN EĞİTİMİ VE SPOR", ""}},
                                    {"TDE", {"TÜRK DİLİ VE EDEBİYATI", "ALİ KAYA\nVELİ ŞEN"}}}));
    // Several teachers in one legend cell are separated by commas; each name keeps its inner
    // spaces.
    EXPECT_EQ(serbest_plan::ogretmen_adlari("AHMET YILMAZ, AYŞE KAYA"),
              (std::vector<std::string>{"AHMET YILMAZ", "AYŞE KAYA"}));
    // The expectation keeps only "ALİ" from "ALİ - AY": the piece after the dash is not returned
    // as a second teacher.
    EXPECT_EQ(serbest_plan::ogretmen_adlari("ALİ - AY"), (std::vector<std::string>{"ALİ"}));
    // Newlines separate names just as commas do, and the empty pieces left by ",," are dropped
    // rather than returned as blank names.
    EXPECT_EQ(serbest_plan::ogretmen_adlari("CAN\nVELİ ŞEN,,"), (std::vector<std::string>{"CAN", "VELİ ŞEN"}));
}

// Traced expectations for the first program row: "PAZAR\nTESİ" is joined into PAZARTESİ; hour 2's
// "3. FİZ" takes its hour from the column, not from the "3." prefix; a bare "3.", "none" and an
// empty cell give nothing; "MATEMATİK 9-A" drops the class suffix and matches the legend key
// MATEMATİK; columns past hour 8 are not read although they hold FİZ.
TEST(LejantProgramTablosu, HucrelerVeTabloAyrimi) {
    const auto lejant = tablo({{"S.NO", "KISA AD", "DERSİN ADI", "ŞUBE", "ÖĞRETMEN"},
                               {"1", "MAT", "Matematik", "9-A", "Ahmet Yılmaz"},
                               {"2", "MATEMATİK", "Matematik Uygulamaları", "9-A", "Ayşe Kaya"},
                               {"3", "FİZ", "Fizik", "9-A", ""}});
    // "SAAT" ve "DERS" birlikte: program tablosu.
    const auto program = tablo({{"SAAT", "DERS 1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
                                {"PAZAR\nTESİ", "MAT", "3. FİZ", "3.", "MATEMATİK 9-A", "MATEMATİKSEL", "none", Hucre(),
                                 "FİZ", "FİZ", "FİZ", "FİZ"},
                                {"Cumartesi"},
                                {"", "MAT"},
                                {"ÖĞLE", "MAT"}});
    // Expected entry for the legend key MAT; the test also expects "MATEMATİKSEL" in hour 5 to
    // resolve to this entry.
    const auto mat = LejantGirdisi{"MATEMATİK", "AHMET YILMAZ"};
    // FİZ has an empty teacher cell in the legend, so its expected entry carries an empty teacher.
    const auto fiz = LejantGirdisi{"FİZİK", ""};
    // The rows "Cumartesi" (no cells), "" (no day) and "ÖĞLE" (not a day) contribute nothing, so
    // only five lessons are expected, all on PAZARTESİ.
    EXPECT_EQ(serbest_plan::sayfa_dersleri({program, lejant}),
              (std::vector<ProgramDersi>{{"PAZARTESİ", 1, mat},
                                         {"PAZARTESİ", 2, fiz},
                                         {"PAZARTESİ", 4, {"MATEMATİK UYGULAMALARI", "AYŞE KAYA"}},
                                         {"PAZARTESİ", 5, mat},
                                         {"PAZARTESİ", 8, fiz}}));
    // Tek tablo, ya da lejant yok: ders yok.
    EXPECT_TRUE(serbest_plan::sayfa_dersleri({program}).empty());
    // Two program tables and no legend: the short names cannot be resolved, so no lesson is
    // returned.
    EXPECT_TRUE(serbest_plan::sayfa_dersleri({program, program}).empty());
    // Başlığı ikinci satırda "PAZARTESİ" olan tablo da programdır; sonraki lejant öncekinin yerini alır.
    const auto program2 = tablo({{"HAFTALIK"}, {"PAZARTESİ", "FİZ"}});
    // Its header starts with "DERS" but lacks "SAAT", so this table is read as a legend, not as a
    // program.
    const auto lejant2 = tablo({{"DERS", "KISA AD", "DERSİN ADI", "x", "ÖĞRETMEN"}, {"1", "FİZ", "Fizik", "", "Ali Kaya"}});
    // Both legends define FİZ; the first has no teacher and the second has ALİ KAYA, so the
    // expected ALİ KAYA shows that the later legend replaced the earlier one.
    EXPECT_EQ(serbest_plan::sayfa_dersleri({lejant, program2, lejant2}),
              (std::vector<ProgramDersi>{{"PAZARTESİ", 1, {"FİZİK", "ALİ KAYA"}}}));
}

// ---- veritabanı ile ----

namespace {

// Each test gets its own temporary home, a loaded registry and a freshly prepared database; the
// helpers below seed students and read query results back in a comparable form.
struct DigerCozumle : ::testing::Test {
    test::GeciciEv ev;

    void SetUp() override {
        kayit_merkezi_yukle();
        // The database preparation prints to stdout; the output is captured and thrown away so
        // that it does not clutter the test log.
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
    std::string yol(const std::string& ad) const { return (ev.yol() / ad).string(); }

    // Adds one student per list entry, numbered from 101 upwards, inside a single transaction.
    // INSERT OR IGNORE lets a repeated class name reuse its existing id, while a student is still
    // added for each entry.
    static void ogrenciler_ekle(const std::vector<std::string>& siniflar) {
        vt::Baglanti db;
        db.islem_baslat();
        int no = 100;
        for (const auto& s : siniflar) {
            db.calistir("INSERT OR IGNORE INTO siniflar (sinif_adi) VALUES (?)", {s});
            // The SELECT always finds a row because the class was inserted or already existed just
            // above, so dereferencing the result is safe here.
            const auto id = db.tek_deger("SELECT id FROM siniflar WHERE sinif_adi = ?", {s})->tam();
            db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES (?, ?, ?)",
                        {std::to_string(++no), "Öğrenci", id});
        }
        db.onayla();
    }
    // Each result row is joined with "|" and the list is sorted, so comparisons do not depend on
    // the order in which the query returns rows.
    static std::vector<std::string> satirlar(const std::string& sql) {
        vt::Baglanti db;
        std::vector<std::string> s;
        for (const auto& r : db.sorgula(sql)) {
            std::string m;
            for (size_t i = 0; i < r.size(); ++i) {
                if (i) m += "|";
                m += r[i].metin();
            }
            s.push_back(m);
        }
        std::sort(s.begin(), s.end());
        return s;
    }
};

}  // namespace

// Two legend pages for exactly the two registered classes; the report counts 3 lessons and 3
// teachers and names the principal found in the footer lines.
TEST_F(DigerCozumle, LejantliSayfalarVeritabaninaYazilir) {
    ogrenciler_ekle({"9-A", "9-B"});
    program_fiksturu::lejantli_program_yaz(yol("l.pdf"), {program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A"),
                                                          program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / B")});
    EXPECT_EQ(diger_ders_programi_cozumle(yol("l.pdf")),
              "✅ Diğer Ders Programı Başarıyla Çözümlendi!\n\n"
              "Eski programlar temizlendi ve 2 sınıfın programı sisteme işlendi.\n"
              "• İşlenen Ders: 3\n"
              "• İşlenen Öğretmen: 3\n"
              "• Tespit Edilen Okul Müdürü: MEHMET DEMİR\n");
    // The expected rows show a difficulty and a shared-exam flag stored per lesson: 1 and 0 for
    // physical education, 3 and 1 for the other two.
    EXPECT_EQ(satirlar("SELECT ders_adi, zorluk, ortak_sinav FROM dersler"),
              (std::vector<std::string>{"BEDEN EĞİTİMİ VE SPOR|1|0", "FİZİK|3|1", "MATEMATİK|3|1"}));
    // Bu okuyucu bağa dersin sınav bayrağını yazar.
    EXPECT_EQ(satirlar("SELECT s.sinif_adi, d.ders_adi, sd.ortak_sinav FROM sinif_dersleri sd "
                       "JOIN siniflar s ON s.id = sd.sinif_id JOIN dersler d ON d.id = sd.ders_id"),
              (std::vector<std::string>{"9-A|BEDEN EĞİTİMİ VE SPOR|0", "9-A|FİZİK|1", "9-A|MATEMATİK|1",
                                        "9-B|BEDEN EĞİTİMİ VE SPOR|0", "9-B|FİZİK|1", "9-B|MATEMATİK|1"}));
    // The principal is stored among the teachers with the title "Okul Müdürü"; everyone else gets
    // "Öğretmen".
    EXPECT_EQ(satirlar("SELECT adi_soyadi, unvan FROM ogretmenler"),
              (std::vector<std::string>{"AHMET YILMAZ|Öğretmen", "ALİ|Öğretmen", "AYŞE KAYA|Öğretmen",
                                        "MEHMET DEMİR|Okul Müdürü"}));
    EXPECT_EQ(satirlar("SELECT o.adi_soyadi, p.gun, p.ders_saati FROM ogretmen_program p "
                       "JOIN ogretmenler o ON o.id = p.ogretmen_id WHERE p.sinif_adi = '9-A'"),
              (std::vector<std::string>{"AHMET YILMAZ|PAZARTESİ|1", "AHMET YILMAZ|SALI|2", "ALİ|PAZARTESİ|2",
                                        "ALİ|SALI|1", "AYŞE KAYA|PAZARTESİ|1", "AYŞE KAYA|SALI|2"}));
    // 12 is the six 9-A slots listed above plus the same six for 9-B.
    EXPECT_EQ(satirlar("SELECT COUNT(*) FROM ogretmen_program"), (std::vector<std::string>{"12"}));
}

// The database has 9-A and 9-B but the PDF names only 9-A, so the import must fail with 9-B listed
// as unmatched and leave the earlier lesson and teacher rows in place.
TEST_F(DigerCozumle, UyusmazlikMetniVeDegismeyenVeri) {
    ogrenciler_ekle({"9-A", "9-B"});
    {
        // The connection lives only inside this block, so it is closed before the reader opens its
        // own.
        vt::Baglanti db;
        db.calistir("INSERT INTO dersler (ders_adi) VALUES ('ESKİ DERS')");
        db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES ('ESKİ ÖĞRETMEN')");
    }
    program_fiksturu::lejantli_program_yaz(yol("l.pdf"), {program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A")});
    try {
        diger_ders_programi_cozumle(yol("l.pdf"));
        // FAIL() ends the test here if no exception was thrown, so the row checks below run only
        // after a rejection.
        FAIL() << "uyuşmazlık bekleniyordu";
    } catch (const ders_programi::DersProgramiHatasi& e) {
        EXPECT_EQ(std::string(e.what()),
                  "SINIF UYUŞMAZLIĞI!\n\nSistemde kayıtlı olan öğrenci sınıfları ile yüklemeye çalıştığınız ders "
                  "programındaki sınıflar birebir eşleşmemektedir. Sistem kararlılığı için tüm sınıfların eksiksiz "
                  "örtüşmesi gerekmektedir.\n\nEşleşmeyen / Fazla / Eksik Sınıflar:\n9-B\n\nLütfen e-Okul'dan "
                  "aldığınız öğrenci listeleri ile ders programındaki sınıf şubelerinin tam olarak aynı olduğundan "
                  "emin olup tekrar deneyin.");
    }
    EXPECT_EQ(satirlar("SELECT ders_adi FROM dersler"), (std::vector<std::string>{"ESKİ DERS"}));
    EXPECT_EQ(satirlar("SELECT adi_soyadi FROM ogretmenler"), (std::vector<std::string>{"ESKİ ÖĞRETMEN"}));
}

// Eski şema: dersler ve sinif_dersleri ortak_sinav sütunsuz; iki sütunlu yazıma düşülür.
TEST_F(DigerCozumle, OrtakSinavSutunsuzEskiDepo) {
    {
        // Recreates dersler without the ortak_sinav column to mimic an older database; the import
        // must still succeed on this schema.
        vt::Baglanti db;
        db.calistir("DROP TABLE dersler");
        db.calistir("CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, "
                    "zorluk INTEGER DEFAULT 2)");
        // sinif_dersleri is likewise rebuilt with only its two id columns and the pair kept
        // unique.
        db.calistir("DROP TABLE sinif_dersleri");
        db.calistir("CREATE TABLE sinif_dersleri (sinif_id INTEGER, ders_id INTEGER, UNIQUE(sinif_id, ders_id))");
    }
    program_fiksturu::lejantli_program_yaz(yol("l.pdf"), {program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A")});
    diger_ders_programi_cozumle(yol("l.pdf"));
    EXPECT_EQ(satirlar("SELECT ders_adi, zorluk FROM dersler"),
              (std::vector<std::string>{"BEDEN EĞİTİMİ VE SPOR|1", "FİZİK|3", "MATEMATİK|3"}));
    // One link per lesson of the single 9-A page: 3 rows, written without the missing column.
    EXPECT_EQ(satirlar("SELECT COUNT(*) FROM sinif_dersleri"), (std::vector<std::string>{"3"}));
}

// Ders ve öğretmen vermeyen dosyalar (tek tablolu lejantlı sayfa, sınıf
// listesi, mektup): eski program, sınıflar ve müdür unvanı olduğu gibi kalır.
TEST_F(DigerCozumle, OkunamayanDosyaHicbirSeyDegistirmez) {
    ogrenciler_ekle({"9-A"});
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO dersler (ders_adi, ortak_sinav) VALUES ('ESKİ DERS', 0)");
        db.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES ('ESKİ MÜDÜR', 'Okul Müdürü')");
        // ogretmen_id 1 relies on ESKİ MÜDÜR being the first teacher inserted into the freshly
        // prepared table.
        db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (1, 'SALI', 2, '9-A')");
        // Class id 1 and lesson id 1 likewise rely on 9-A and ESKİ DERS being the first rows of
        // their tables.
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (1, 1, 0)");
    }
    // Snapshot of every program-related table; each rejected file must leave it exactly equal.
    const auto once = program_dokumu::hepsi();

    auto s = program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A");
    s.lejant.clear();   // lejantsız: sınıf var, ders yok; müdür satırları duruyor
    program_fiksturu::lejantli_program_yaz(yol("tek_tablo.pdf"), {s});
    // A class list PDF: it has tables but no program and no legend.
    fikstur::sinif_listesi_yaz(yol("sinif_listesi.pdf"), 1, 12);
    {
        // A letter with a class line and principal lines but no tables, so a class and a principal
        // can be found while no lesson or teacher can.
        fikstur::PdfYapici y(yol("mektup.pdf"));
        y.yazi(60, 80, "Sınıf : 9 / A velilerine,", 11);
        y.yazi(60, 100, "Bilgilerinize rica ederim.", 11);
        y.yazi(60, 115, "Mehmet Demir Okul Müdürü", 11);
        y.bitir();
    }
    for (const char* ad : {"tek_tablo.pdf", "sinif_listesi.pdf", "mektup.pdf"}) {
        SCOPED_TRACE(ad);
        try {
            diger_ders_programi_cozumle(yol(ad));
            // ADD_FAILURE, unlike FAIL, lets the loop go on with the remaining files.
            ADD_FAILURE() << "okunamadı bekleniyordu";
        } catch (const ders_programi::ProgramOkunamadi& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Seçilen PDF dosyasından ders programı okunamadı: dosyada tanınan bir sınıf, ders ve öğretmen "
                      "bulunamadı. Hiçbir kayıt değiştirilmedi.");
        }
        // The database is compared after every file, not only at the end, so a change made by any
        // single file is caught.
        EXPECT_EQ(program_dokumu::hepsi(), once);
    }
}

// 1 GiB'a açılan 1 MB'lık PDF: ilk geçişte, silmeden önce reddedilir.
TEST_F(DigerCozumle, SisenPdfReddedilirHicbirSeyDegismez) {
    // Seeds a class and an old lesson so that any deletion before the size check would show up in
    // the snapshot.
    ogrenciler_ekle({"9-A"});
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO dersler (ders_adi, ortak_sinav) VALUES ('ESKİ DERS', 0)");
    }
    const auto once = program_dokumu::hepsi();
    // Writes a small PDF whose content stream inflates to 1 GiB (1 << 30 bytes); the reader must
    // throw SayfaSiniriAsildi while reading, before touching the database.
    fikstur::siskin_pdf_yaz(yol("bomba.pdf"), fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    EXPECT_THROW(diger_ders_programi_cozumle(yol("bomba.pdf")), pdf_okuma::SayfaSiniriAsildi);
    EXPECT_EQ(program_dokumu::hepsi(), once);
}

// ---- Rastgele programlar: basılan program geri okunur ----

namespace {

using Metinler = std::vector<std::vector<std::string>>;

// One random page: the printed class line with its expected normalised class, the program and
// legend cell texts, and any footer lines holding the principal.
struct RastgeleLejantSayfasi {
    std::string sinif_satiri, sinif;
    Metinler program, lejant;
    std::vector<std::string> alt_satirlar;
};

// Çizgili tablo basar (hücre satırları alt alta); alt kenarı döner.
double tablo_bas(fikstur::PdfYapici& y, const std::vector<double>& xler, double ust, const Metinler& t, double boyut) {
    // Each row is 6 plus (boyut + 2) per text line of its tallest cell, at least one line; with
    // boyut 7 a two-line cell gives a row height of 6 + 9 * 2 = 24.
    fikstur::Izgara iz;
    iz.xler = xler;
    iz.yler = {ust};
    for (const auto& satir : t) {
        size_t n = 1;
        for (const auto& h : satir) n = std::max(n, program_fiksturu::satirlara_bol(h).size());
        iz.yler.push_back(iz.yler.back() + 6 + (boyut + 2) * static_cast<double>(n));
    }
    y.izgara(iz, fikstur::CizimKipi::Cizgi);
    for (size_t r = 0; r < t.size(); ++r)
        for (size_t c = 0; c < t[r].size() && c + 1 < xler.size(); ++c) {
            const auto parcalar = program_fiksturu::satirlara_bol(t[r][c]);
            for (size_t l = 0; l < parcalar.size(); ++l)
                if (!parcalar[l].empty())
                    y.yazi(xler[c] + 3, iz.yler[r] + boyut + 2 + static_cast<double>(l) * (boyut + 2), parcalar[l], boyut);
        }
    // The last y value is the bottom edge of the table, used to place whatever comes below it.
    return iz.yler.back();
}

}  // namespace

// Rastgele sınıf satırları (hazırlık, Türkçe harfli şubeler), gün yazılışları
// (iki satıra bölünmüş gün adı dahil), saat numaralı ve sınıf adlı hücreler,
// lejantta iki satıra kaymış ders adları, bir ya da birkaç öğretmenli ve öğretmensiz lejant satırları, müdür: PDF'e
// basılan her ders, bağ, öğretmen ve ders saati tam olarak yazılır.
TEST_F(DigerCozumle, RastgeleProgramlarGeriOkunur) {
    struct Ders {
        const char* kisa;
        const char* ad;   // basıldığı gibi
    };
    // Twelve lessons: short legend key and the name as printed, mixing case and including names
    // long enough to wrap.
    static const Ders DERSLER[] = {
        {"MAT", "Matematik"}, {"FİZ", "Fizik"}, {"KİM", "KİMYA"}, {"TDE", "Türk Dili ve Edebiyatı"},
        {"BED", "Beden Eğitimi ve Spor"}, {"DİN", "Din Kültürü ve Ahlak Bilgisi"}, {"İNG", "İngilizce"},
        {"COĞ", "Coğrafya"}, {"SGBT", "Sağlık Bilgisi ve Trafik Kültürü"}, {"İNK", "T.C. İnkılap Tarihi ve Atatürkçülük"},
        {"S.MAT", "Seçmeli Matematik"}, {"REH", "Rehberlik ve Yönlendirme"}};
    // Printed day spellings paired with the canonical name the reader must produce; PAZARTESİ has
    // three spellings, one split over two lines.
    static const std::pair<const char*, const char*> GUNLER[] = {
        {"Pazartesi", "PAZARTESİ"}, {"PAZAR\nTESİ", "PAZARTESİ"}, {"P.TESİ", "PAZARTESİ"}, {"Salı", "SALI"},
        {"ÇARŞAMBA", "ÇARŞAMBA"},   {"Carsamba", "ÇARŞAMBA"},     {"Perşembe", "PERŞEMBE"}, {"CUMA", "CUMA"},
        {"Cumartesi", "CUMARTESİ"}, {"C.TESİ", "CUMARTESİ"}};
    // Teacher and principal names full of Turkish letters, so upper-casing must follow Turkish
    // rules (i -> İ, ı -> I).
    static const char* const ADLAR[] = {"Ayşe Işık", "İSMAİL ÇELİK", "Çağla Öztürk", "ŞÜKRÜ DOĞAN", "Özgür İnce",
                                        "Ümit Ağaoğlu", "GÜL ŞAHİN", "Mehmet Ali Yıldız"};
    // Branch letters in mixed case, some Turkish, so class names exercise the same upper-casing.
    static const char* const SUBE[] = {"A", "b", "C", "ç", "D", "Ğ", "i", "Ö", "ş", "Ü"};
    // Ten boundaries give nine program columns: the day column and up to eight hours.
    const std::vector<double> px = {30, 90, 150, 210, 270, 330, 390, 450, 510, 570};
    // Six boundaries give the five legend columns: number, short name, lesson name, branch and
    // teacher.
    const std::vector<double> lx = {30, 55, 100, 270, 310, 565};
    const double boyut = 7;

    // Twelve fixed seeds keep every run identical, and SCOPED_TRACE names the seed on a failure.
    for (unsigned tohum = 1; tohum <= 12; ++tohum) {
        SCOPED_TRACE("tohum " + std::to_string(tohum));
        std::mt19937 r(tohum);
        // Uniform integer in the closed range [a, b]; zar(p) is true with p percent probability.
        auto sayi = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(r); };
        auto zar = [&](int yuzde) { return sayi(0, 99) < yuzde; };
        {
            // All involved tables are emptied so each seed starts from nothing and earlier seeds
            // leave no rows behind.
            vt::Baglanti db;
            for (const char* t : {"ogrenciler", "siniflar", "dersler", "sinif_dersleri", "ogretmenler", "ogretmen_program"})
                db.calistir(std::string("DELETE FROM ") + t);
        }

        // Expected results, built while the page is generated: classes, lessons, "class|lesson"
        // links, teachers, and "teacher|day|hour|class" slots.
        std::set<std::string> siniflar, dersler, bag, ogretmenler;
        std::vector<std::string> program;
        std::string mudur;
        std::vector<RastgeleLejantSayfasi> sayfalar;
        const int sayfa_sayisi = sayi(1, 4);
        for (int s = 0; s < sayfa_sayisi; ++s) {
            RastgeleLejantSayfasi sayfa;
            // A new class is drawn until it differs from every earlier page's class, so each page
            // adds a distinct class.
            do {
                const std::string sube = SUBE[sayi(0, std::size(SUBE) - 1)];
                if (zar(20)) {
                    sayfa.sinif_satiri = std::string(zar(50) ? "Sınıf : HAZIRLIK / " : "SINIF: HZ-") + sube;
                    // The expected class is "HZ-" plus the branch upper-cased by
                    // ders_programi::tu, whichever of the two printed forms was chosen.
                    sayfa.sinif = "HZ-" + ders_programi::tu(sube);
                } else {
                    const std::string seviye = std::to_string(sayi(9, 12));
                    sayfa.sinif_satiri = (zar(50) ? "Sınıf : " + seviye + " / " : "sınıf: " + seviye + "-") + sube;
                    sayfa.sinif = seviye + "-" + ders_programi::tu(sube);
                }
            } while (siniflar.count(sayfa.sinif));
            siniflar.insert(sayfa.sinif);

            // Lejant: sayfanın dersleri, her biri 0..2 öğretmenli.
            std::vector<size_t> secilen;
            // Each lesson enters the page with 45% probability; if none did, one is picked so the
            // legend is never empty.
            for (size_t d = 0; d < std::size(DERSLER); ++d)
                if (zar(45)) secilen.push_back(d);
            if (secilen.empty()) secilen.push_back(sayi(0, std::size(DERSLER) - 1));
            std::map<std::string, std::vector<std::string>> ders_ogretmenleri;
            sayfa.lejant = {{"S.NO", "KISA AD", "DERSİN ADI", "ŞUBE", "ÖĞRETMEN"}};
            for (size_t i = 0; i < secilen.size(); ++i) {
                const Ders& d = DERSLER[secilen[i]];
                std::vector<std::string> adlar;
                // Up to two draws; a name drawn twice is kept once, so a lesson has zero, one or
                // two distinct teachers.
                const int n = sayi(0, 2);
                for (int k = 0; k < n; ++k) {
                    const std::string a = ADLAR[sayi(0, std::size(ADLAR) - 1)];
                    if (std::find(adlar.begin(), adlar.end(), a) == adlar.end()) adlar.push_back(a);
                }
                std::string ogretmen_metni = ders_programi::birlestir(adlar, zar(50) ? ", " : "\n");
                // For a lesson without teachers, half the time the teacher column repeats the
                // lesson name, which the reader must not take as a teacher.
                if (adlar.empty() && zar(50)) ogretmen_metni = d.ad;   // ders adını tekrarlayan sütun
                std::vector<std::string> buyuk;
                for (const auto& a : adlar) buyuk.push_back(ders_programi::tu(a));
                // Keyed by short name; the upper-cased teacher names are what the reader is
                // expected to store.
                ders_ogretmenleri[d.kisa] = buyuk;
                // Uzun ders adı hücrede alt satıra kayabilir: ad yine tek satırdır.
                std::string ad = d.ad;
                const auto kelime = ders_programi::kelimeler(ad);
                // Only names of more than two words wrap; k is between 1 and size - 1, so both
                // halves are non-empty.
                if (kelime.size() > 2 && zar(40)) {
                    const size_t k = sayi(1, kelime.size() - 1);
                    ad = ders_programi::birlestir(kelime, " ", 0, k) + "\n" + ders_programi::birlestir(kelime, " ", k);
                }
                sayfa.lejant.push_back({std::to_string(i + 1), d.kisa, ad, sayfa.sinif, ogretmen_metni});
            }

            // Program: günler satır, 1..8 saat sütun.
            const int saat_sayisi = sayi(1, 8);
            // Header row: "GÜN" followed by the hour numbers 1 to saat_sayisi.
            sayfa.program = {{"GÜN"}};
            for (int h = 1; h <= saat_sayisi; ++h) sayfa.program[0].push_back(std::to_string(h));
            std::vector<size_t> gunler;
            // Each day spelling is kept with 50% probability, so a page may have no day rows and
            // thus no lessons.
            for (size_t g = 0; g < std::size(GUNLER); ++g)
                if (zar(50)) gunler.push_back(g);
            for (size_t g : gunler) {
                std::vector<std::string> satir = {GUNLER[g].first};
                for (int h = 1; h <= saat_sayisi; ++h) {
                    // A 30% empty cell is a free hour and adds nothing to the expected sets.
                    if (zar(30)) {
                        satir.push_back("");
                        continue;
                    }
                    const Ders& d = DERSLER[secilen[sayi(0, secilen.size() - 1)]];
                    // Three cell forms the reader must accept: the bare short name, "h. " before
                    // it, or the page's class after it.
                    const int bicim = sayi(0, 2);
                    satir.push_back(bicim == 0 ? std::string(d.kisa)
                                    : bicim == 1 ? std::to_string(h) + ". " + d.kisa
                                                 : std::string(d.kisa) + " " + sayfa.sinif);
                    const std::string ad = ders_programi::tu(d.ad);
                    dersler.insert(ad);
                    bag.insert(sayfa.sinif + "|" + ad);
                    // Lessons without teachers still count in dersler and bag but add no program
                    // slot; each teacher of the lesson adds one slot.
                    for (const auto& o : ders_ogretmenleri[d.kisa]) {
                        ogretmenler.insert(o);
                        program.push_back(o + "|" + GUNLER[g].second + "|" + std::to_string(h) + "|" + sayfa.sinif);
                    }
                }
                sayfa.program.push_back(std::move(satir));
            }
            // A page prints the principal with 40% probability in one of two layouts; a later page
            // overwrites mudur, so the expected principal is that of the last page printing one.
            if (zar(40)) {
                const std::string m = ADLAR[sayi(0, std::size(ADLAR) - 1)];
                sayfa.alt_satirlar = zar(50) ? std::vector<std::string>{"Bilgilerinize rica ederim. " + m + " Okul Müdürü"}
                                             : std::vector<std::string>{"Gereğini rica ederim.", m, "Okul Müdürü"};
                mudur = ders_programi::tu(m);
            }
            sayfalar.push_back(std::move(sayfa));
        }
        const std::string pdf = yol("r" + std::to_string(tohum) + ".pdf");
        {
            fikstur::PdfYapici y(pdf);
            for (size_t s = 0; s < sayfalar.size(); ++s) {
                if (s > 0) y.yeni_sayfa();
                y.yazi(30, 50, "HAFTALIK DERS PROGRAMI", 12);
                y.yazi(30, 75, sayfalar[s].sinif_satiri, 10);
                double alt = tablo_bas(y, px, 90, sayfalar[s].program, boyut);
                alt = tablo_bas(y, lx, alt + 20, sayfalar[s].lejant, boyut);
                for (size_t l = 0; l < sayfalar[s].alt_satirlar.size(); ++l)
                    y.yazi(30, alt + 40 + 15 * static_cast<double>(l), sayfalar[s].alt_satirlar[l], 10);
            }
            y.bitir();
        }
        // Without any lesson or teacher there is nothing to read back, so the seed is skipped
        // before students are added or the PDF is parsed.
        if (dersler.empty() || ogretmenler.empty()) continue;   // okunacak program yok
        // Students are registered for exactly the printed classes, so the class match check
        // passes.
        ogrenciler_ekle({siniflar.begin(), siniflar.end()});

        std::string rapor;
        // ASSERT_NO_THROW stops the whole test on an exception, since the record checks would be
        // meaningless afterwards.
        ASSERT_NO_THROW(rapor = diger_ders_programi_cozumle(pdf));
        // Compares the report and the stored classes, lessons, links, teachers, slots and
        // principal against the sets built above, reading the database through satirlar.
        program_fiksturu::kaydi_denetle({siniflar, dersler, bag, ogretmenler, program, mudur},
                                        "✅ Diğer Ders Programı Başarıyla Çözümlendi!", rapor, satirlar);
    }
}
