// e-Okul ders programı okuyucusu: sayfa kuralları, hücre kuralı, öğrenilen
// durum ve çerçeve (sınıf denetimi, tek işlem, rapor) üretilmiş PDF'lerle.
#include "servisler/ders_plani_okuyucu/ders_plani_okuyucu.h"

#include "ortak/test_yardimci.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "servisler/ders_plani_okuyucu/program_dokumu.h"
#include "servisler/ders_plani_okuyucu/program_fiksturu.h"
#include "servisler/ders_plani_okuyucu/program_kaydi.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

namespace fs = std::filesystem;
using ders_plani::EokulOkuyucu;
using ders_plani::HucreDersi;
using program_fiksturu::EokulSayfasi;
using ders_programi::tu;

namespace {

// Yazılanları sırayla kaydeder.
struct KayitYazici : ders_programi::DersYazici {
    // Events in call order: "D <course>" for each course and "O <teacher> <day> <hour>" for each
    // teacher entry.
    std::vector<std::string> olaylar;
    void ders_yaz(const std::string& d) override { olaylar.push_back("D " + d); }
    void ogretmen_yaz(const std::string& o, const std::string& gun, long long saat) override {
        olaylar.push_back("O " + o + " " + gun + " " + std::to_string(saat));
    }
};

pdf_okuma::Tablo tablo(const std::vector<std::vector<pdf_okuma::Hucre>>& satirlar) {
    pdf_okuma::Tablo t;
    t.satirlar = satirlar;
    return t;
}

}  // namespace

namespace ders_plani {
// Lets gtest print std::optional<HucreDersi> in failure messages. It lives in ders_plani, which
// argument-dependent lookup searches because HucreDersi is the optional's template argument.
void PrintTo(const std::optional<HucreDersi>& h, std::ostream* os) {
    if (h)
        *os << "{" << h->ders << " | " << h->ogretmen << "}";
    else
        *os << "(ders yok)";
}
}  // namespace ders_plani

// The cases cover lowercase input, HZ for a preparatory class, leading school-type prefixes that
// are ignored, and a class found on a later line of the text. The "Sınıf : 9 / A" form and empty
// text give no class.
TEST(EokulSayfaKurallari, SinifAdi) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> durumlar = {
        {"9. sınıf / a", "9-A"},
        {"Hazırlık Sınıfı - C Şubesi", "HZ-C"},
        {"10. SINIF - D ŞUBESİ", "10-D"},
        {"MTAL-12. SINIF/E", "12-E"},
        {"AİHL - 11. SINIF / D", "11-D"},
        {"T.C.\n9. SINIF / B ŞUBESİ HAFTALIK DERS PROGRAMI", "9-B"},
        {"HAFTALIK DERS PROGRAMI\nSınıf : 9 / A", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [metin, beklenen] : durumlar) EXPECT_EQ(ders_plani::sinif_adi(metin), beklenen) << metin;
}

TEST(EokulSayfaKurallari, MudurAdi) {
    using V = std::vector<std::string>;
    // The name is taken from the line just before "Okul Müdürü" and uppercased by Turkish rules.
    EXPECT_EQ(ders_plani::mudur_adi(V{"Program", "Ayşe Demir", "Okul Müdürü"}), "AYŞE DEMİR");
    // No preceding line and a one-word preceding line both give no name.
    EXPECT_EQ(ders_plani::mudur_adi(V{"Okul Müdürü", "Ayşe Demir"}), std::nullopt);
    EXPECT_EQ(ders_plani::mudur_adi(V{"Ali", "Okul Müdürü"}), std::nullopt);
    // Of the two candidate pairs here, the expected name is VELİ ŞEN, the one before the line with
    // a trailing "V.".
    EXPECT_EQ(ders_plani::mudur_adi(V{"Ali Can", "okul müdürü", "Veli Şen", "OKUL MÜDÜRÜ V."}), "VELİ ŞEN");
}

// A fresh reader is built for each case, because the reader learns names and courses as it reads
// (see OgrenilenDurum) and state from one case would leak into the next.
TEST(EokulHucreKurali, TekHucreler) {
    struct Durum {
        const char* hucre;
        std::optional<HucreDersi> beklenen;
    };
    // Cases include: the first line as course and the rest as teachers; a "TEACHER - Seçmeli X"
    // line giving course SEÇMELİ X and the teacher before " -"; a course glued to a teacher name;
    // a leading fragment such as EDEBİYATI dropped; and a lone ATATÜRKÇÜLÜK or whitespace giving
    // no course.
    const std::vector<Durum> durumlar = {
        {"MATEMATİK\nAHMET YILMAZ", HucreDersi{"MATEMATİK", "AHMET YILMAZ"}},
        {"FİZİK/KİMYA\nALİ KAYA, VELİ ŞEN", HucreDersi{"FİZİK/KİMYA", "ALİ KAYA, VELİ ŞEN"}},
        {"SEÇMELİ DERS\nAHMET YILMAZ - Seçmeli Matematik", HucreDersi{"SEÇMELİ MATEMATİK", "AHMET YILMAZ"}},
        {"Seçmeli Fizik", HucreDersi{"SEÇMELİ FİZİK", ""}},
        {"SECMELI Seçmeli Kimya", HucreDersi{"SEÇMELİ KİMYA", ""}},
        {"MATEMATİKAHMET YILMAZ", HucreDersi{"MATEMATİK", "AHMET YILMAZ"}},
        {"FİZİK/KİMYAVELİ ŞEN", HucreDersi{"FİZİK/KİMYA", "VELİ ŞEN"}},
        {"T.C. İNKILÂP TARİHİ\nVE ATATÜRKÇÜLÜK\nALİ VELİ",
         HucreDersi{"T.C. İNKILÂP TARİHİ VE ATATÜRKÇÜLÜK", "ALİ VELİ"}},
        {"EDEBİYATI\nKİMYA\nVELİ ŞEN", HucreDersi{"KİMYA", "VELİ ŞEN"}},
        // Alt satıra kaymış ders adı tamamlanır; tamamlayan satır öğretmen adına girmez.
        {"DİN KÜLTÜRÜ VE AHLÂK\nBİLGİSİ\nOSMAN KILIÇ", HucreDersi{"DİN KÜLTÜRÜ VE AHLÂK BİLGİSİ", "OSMAN KILIÇ"}},
        {"T.C. İNKILÂP\nTARİHİ VE\nATATÜRKÇÜLÜK\nALİ VELİ", HucreDersi{"T.C. İNKILÂP TARİHİ VE ATATÜRKÇÜLÜK", "ALİ VELİ"}},
        {"DİN KÜLTÜRÜ VE AHLÂK\nBİLGİSİ", HucreDersi{"DİN KÜLTÜRÜ VE AHLÂK BİLGİSİ", ""}},
        {"REHBERLİK VE\nYÖNLENDİRME\nAYŞE KAYA, ALİ VELİ", HucreDersi{"REHBERLİK VE YÖNLENDİRME", "AYŞE KAYA, ALİ VELİ"}},
        // Tamamlanmayan ad: öğretmen metni olduğu gibi kalır.
        {"DİN KÜLTÜRÜ VE AHLÂK\nBİLGİ ÇAĞ", HucreDersi{"DİN KÜLTÜRÜ VE AHLÂK BİLGİSİ", "BİLGİ ÇAĞ"}},
        // Öğretmensiz hücrede bilinen ders adı, kendisinden kısa bir bilinen
        // dersle başlasa da bölünmez (yapışık öğretmen yok).
        {"REHBERLİK VE YÖNLENDİRME", HucreDersi{"REHBERLİK VE YÖNLENDİRME", ""}},
        {"Seçmeli Matematik Tarihi ve Uygulamaları", HucreDersi{"SEÇMELİ MATEMATİK TARİHİ VE UYGULAMALARI", ""}},
        {"FİZİK/REHBERLİK VE YÖNLENDİRME", HucreDersi{"FİZİK/REHBERLİK VE YÖNLENDİRME", ""}},
        {"REHBERLİK VE YÖNLENDİRMEAYŞE KAYA", HucreDersi{"REHBERLİK VE YÖNLENDİRME", "AYŞE KAYA"}},
        // Tek kelimelik ders adı yalnızca seçmeli bir dersin içinde geçse de
        // taşan kuyruk değildir; altındaki öğretmen ders olmaz.
        {"PSİKOLOJİ\nAYŞE KAYA", HucreDersi{"PSİKOLOJİ", "AYŞE KAYA"}},
        {"Mantık\nALİ VELİ, CAN ÖZ", HucreDersi{"MANTIK", "ALİ VELİ, CAN ÖZ"}},
        {"ATATÜRKÇÜLÜK", std::nullopt},
        {"  \n ", std::nullopt},
    };
    for (const Durum& d : durumlar) {
        EokulOkuyucu o;
        EXPECT_EQ(o.hucre_oku(d.hucre), d.beklenen) << d.hucre;
    }
}

// Hafıza okuma sırasıyla büyür: öğretmen adı, soyadı ve yeni dersler.
TEST(EokulHucreKurali, OgrenilenDurum) {
    {
        EokulOkuyucu o;
        EXPECT_EQ(o.ogretmen_adi("AYŞE NUR KAYA"), "AYŞE NUR KAYA");
        // Once the three-word name is known, its two-word start expands to it; the one-word "AYŞE"
        // does not.
        EXPECT_EQ(o.ogretmen_adi("AYŞE NUR"), "AYŞE NUR KAYA");
        EXPECT_EQ(o.ogretmen_adi("AYŞE"), "AYŞE");
        // The leading KAYA line is not kept as course or teacher, and KAYA alone gives no course.
        EXPECT_EQ(o.hucre_oku("KAYA\nFİZİK\nALİ VELİ"), (HucreDersi{"FİZİK", "ALİ VELİ"}));
        EXPECT_EQ(o.hucre_oku("KAYA"), std::nullopt);
    }
    {
        EokulOkuyucu o;   // ters sıra: iki kelimelik ad olduğu gibi
        EXPECT_EQ(o.ogretmen_adi("AYŞE NUR"), "AYŞE NUR");
        EXPECT_EQ(o.ogretmen_adi("AYŞE NUR KAYA"), "AYŞE NUR KAYA");
        EXPECT_EQ(o.ogretmen_adi("AYŞE NUR KAYAOĞLU"), "AYŞE NUR KAYAOĞLU");
        // With two three-word names starting "AYŞE NUR" learned, the two-word name is expected to
        // expand to the later one, KAYAOĞLU.
        EXPECT_EQ(o.ogretmen_adi("AYŞE NUR"), "AYŞE NUR KAYAOĞLU");
    }
    {
        EokulOkuyucu o;
        ASSERT_FALSE(o.bilinen_dersler.count("ALMANCA"));
        // A cell with a teacher below it teaches the reader the new course ALMANCA, after which
        // the glued form "ALMANCAALİ VELİ" splits too.
        EXPECT_EQ(o.hucre_oku("ALMANCA\nALİ VELİ"), (HucreDersi{"ALMANCA", "ALİ VELİ"}));
        EXPECT_TRUE(o.bilinen_dersler.count("ALMANCA"));
        EXPECT_EQ(o.hucre_oku("ALMANCAALİ VELİ"), (HucreDersi{"ALMANCA", "ALİ VELİ"}));
        // An elective is not learned, either with or without its "SEÇMELİ" prefix.
        o.hucre_oku("Seçmeli Gastronomi");
        EXPECT_FALSE(o.bilinen_dersler.count("SEÇMELİ GASTRONOMİ"));
        EXPECT_FALSE(o.bilinen_dersler.count("GASTRONOMİ"));
    }
}

TEST(EokulDersKurali, SatirlarGunlerVeTeslim) {
    using H = pdf_okuma::Hucre;
    EokulOkuyucu o;
    KayitYazici y;
    // Walk-through of the rows. The header has no hour and gives nothing. In the second row, the
    // hour 2 comes from "2 09:20", FİZİK/KİMYA becomes two courses that each repeat both teachers
    // (the "AY" fragment gives no teacher), and TARİH gets only a course event. The 5-cell row and
    // the row without an hour give nothing. In the 8-cell row, COĞRAFYA is recorded for CUMA hour
    // 13. The single-row table gives nothing.
    o.tablolari_oku(
        {
            tablo({{"Saat", "Zaman", "PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA"},
                   {"1", "08:30", "MATEMATİK\nAHMET YILMAZ", "", "", "", ""},
                   {"", "2 09:20", H(), "FİZİK/KİMYA\nALİ KAYA, VELİ ŞEN, AY", "", "", "TARİH"},
                   {"1", "", "", "", "FİZİK\nALİ KAYA"},                       // 5 hücre
                   {"öğle", "arası", "KİMYA", "", "", "", ""},                 // saat yok
                   {"13", "x", "y", "", "", "", "", "COĞRAFYA\nAYŞE NUR KAYA"}}),
            tablo({{"1", "", "", "", "", "MÜZİK\nAYŞE NUR"}}),   // tek satırlı tablo
        },
        y);
    EXPECT_EQ(y.olaylar, (std::vector<std::string>{
                             "D MATEMATİK", "O AHMET YILMAZ PAZARTESİ 1",
                             "D FİZİK", "O ALİ KAYA SALI 2", "O VELİ ŞEN SALI 2",
                             "D KİMYA", "O ALİ KAYA SALI 2", "O VELİ ŞEN SALI 2",
                             "D TARİH",
                             "D COĞRAFYA", "O AYŞE NUR KAYA CUMA 13",
                         }));
}

// ---- Çerçeve: veritabanı ile ----

namespace {

// Each test gets its own temporary home. SetUp loads the registry and then prepares the database
// with stdout captured and thrown away, so setup output stays out of the test log.
struct EokulCozumle : ::testing::Test {
    test::GeciciEv ev;

    void SetUp() override {
        kayit_merkezi_yukle();
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }

    std::string yol(const std::string& ad) const { return (ev.yol() / ad).string(); }

    // Adds one student per class name, with school numbers from 101 upward, inside one
    // transaction. INSERT OR IGNORE reuses an existing class row when a name repeats.
    static void ogrenciler_ekle(const std::vector<std::string>& siniflar) {
        vt::Baglanti db;
        db.islem_baslat();
        int no = 100;
        for (const auto& s : siniflar) {
            db.calistir("INSERT OR IGNORE INTO siniflar (sinif_adi) VALUES (?)", {s});
            const auto id = db.tek_deger("SELECT id FROM siniflar WHERE sinif_adi = ?", {s})->tam();
            db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES (?, ?, ?)",
                        {std::to_string(++no), "Öğrenci " + std::to_string(no), id});
        }
        db.onayla();
    }

    // Bir tablonun bütün satırları "a|b|c" biçiminde, sıralı.
    static std::vector<std::string> satirlar(const std::string& sql) {
        // Cells are joined with "|" and the rows sorted, so the database's row order never
        // matters.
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
    // Snapshot of the four tables the import writes. Each row is tagged with its table, so equal
    // snapshots before and after prove nothing changed.
    static std::vector<std::string> dort_tablo() {
        std::vector<std::string> hepsi;
        for (const char* sql : {"SELECT 'sd', sinif_id, ders_id, ortak_sinav FROM sinif_dersleri",
                                "SELECT 'op', ogretmen_id, gun, ders_saati, sinif_adi FROM ogretmen_program",
                                "SELECT 'd', id, ders_adi, zorluk, ortak_sinav FROM dersler",
                                "SELECT 'o', id, adi_soyadi, unvan FROM ogretmenler"})
            for (auto& r : satirlar(sql)) hepsi.push_back(r);
        return hepsi;
    }
    // Old rows, including a principal title and links that use id 1, let tests see whether an
    // import replaced them or left them in place.
    static void eski_program_yaz() {
        vt::Baglanti db;
        db.islem_baslat();
        db.calistir("INSERT INTO dersler (ders_adi) VALUES ('ESKİ DERS')");
        db.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES ('ESKİ ÖĞRETMEN', 'Okul Müdürü')");
        db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (1, 'SALI', 3, '9-A')");
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id) VALUES (1, 1)");
        db.onayla();
    }
};

// 2 classes of the sample page. 5 courses, with FİZİK/KİMYA split into two: FİZİK, KİMYA,
// MATEMATİK, MÜZİK and SEÇMELİ MATEMATİK. 4 teachers, not counting principal AYŞE DEMİR: AHMET
// YILMAZ, ALİ KAYA, VELİ ŞEN and AYŞE NUR KAYA.
const char* const TAM_RAPOR =
    "✅ İşlem Başarıyla Tamamlandı!\n\n"
    "Eski programlar temizlendi ve 2 sınıfın programı sisteme işlendi.\n"
    "• İşlenen Ders: 5\n"
    "• İşlenen Öğretmen: 4\n"
    "• Tespit Edilen Okul Müdürü: AYŞE DEMİR\n";

}  // namespace

TEST_F(EokulCozumle, IkiSinifTamOkuma) {
    ogrenciler_ekle({"9-A", "9-B"});
    eski_program_yaz();
    program_fiksturu::eokul_programi_yaz(yol("p.pdf"), {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ"),
                                                        program_fiksturu::ornek_eokul_sayfasi("9. SINIF / B ŞUBESİ")});
    EXPECT_EQ(eokul_ders_programi_cozumle(yol("p.pdf")), TAM_RAPOR);

    // Dersler: katalog zorluğu ve sınav bayrağı; bağ dersin bayrağını taşır
    // (sınava girmeyen MÜZİK'in bağı da 0).
    EXPECT_EQ(satirlar("SELECT ders_adi, zorluk, ortak_sinav FROM dersler"),
              (std::vector<std::string>{"FİZİK|3|1", "KİMYA|3|1", "MATEMATİK|3|1", "MÜZİK|1|0", "SEÇMELİ MATEMATİK|3|1"}));
    EXPECT_EQ(satirlar("SELECT s.sinif_adi, d.ders_adi, sd.ortak_sinav FROM sinif_dersleri sd "
                       "JOIN siniflar s ON s.id = sd.sinif_id JOIN dersler d ON d.id = sd.ders_id WHERE s.sinif_adi = '9-A'"),
              (std::vector<std::string>{"9-A|FİZİK|1", "9-A|KİMYA|1", "9-A|MATEMATİK|1", "9-A|MÜZİK|0",
                                        "9-A|SEÇMELİ MATEMATİK|1"}));
    // No link may carry a different exam flag from its course.
    EXPECT_EQ(satirlar("SELECT COUNT(*) FROM sinif_dersleri sd JOIN dersler d ON d.id = sd.ders_id "
                       "WHERE sd.ortak_sinav <> d.ortak_sinav"),
              (std::vector<std::string>{"0"}));
    // 5 courses times 2 classes gives 10 links.
    EXPECT_EQ(satirlar("SELECT COUNT(*) FROM sinif_dersleri"), (std::vector<std::string>{"10"}));
    // ESKİ ÖĞRETMEN is gone, so old rows were cleared before writing.
    EXPECT_EQ(satirlar("SELECT adi_soyadi, unvan FROM ogretmenler"),
              (std::vector<std::string>{"AHMET YILMAZ|Öğretmen", "ALİ KAYA|Öğretmen", "AYŞE DEMİR|Okul Müdürü",
                                        "AYŞE NUR KAYA|Öğretmen", "VELİ ŞEN|Öğretmen"}));
    // Per class: hour 1 gives MATEMATİK with AHMET YILMAZ (1 row), FİZİK/KİMYA with two teachers
    // (2 courses × 2 = 4 rows, hence the duplicates) and MÜZİK (1 row). Hour 2 gives the elective
    // and MATEMATİK (2 rows). That is 8 rows per class, and 16 for both.
    EXPECT_EQ(satirlar("SELECT o.adi_soyadi, p.gun, p.ders_saati, p.sinif_adi FROM ogretmen_program p "
                       "JOIN ogretmenler o ON o.id = p.ogretmen_id WHERE p.sinif_adi = '9-B'"),
              (std::vector<std::string>{"AHMET YILMAZ|PAZARTESİ|1|9-B", "AHMET YILMAZ|PERŞEMBE|2|9-B",
                                        "AHMET YILMAZ|SALI|2|9-B", "ALİ KAYA|SALI|1|9-B", "ALİ KAYA|SALI|1|9-B",
                                        "AYŞE NUR KAYA|CUMA|1|9-B", "VELİ ŞEN|SALI|1|9-B", "VELİ ŞEN|SALI|1|9-B"}));
    EXPECT_EQ(satirlar("SELECT COUNT(*) FROM ogretmen_program"), (std::vector<std::string>{"16"}));
    // Öğrenciler ve sınıflar dokunulmadan kalır.
    EXPECT_EQ(satirlar("SELECT sinif_adi FROM siniflar"), (std::vector<std::string>{"9-A", "9-B"}));
    EXPECT_EQ(satirlar("SELECT COUNT(*) FROM ogrenciler"), (std::vector<std::string>{"2"}));
}

// The database has 9-A and 9-B while the PDF has 9-A and 9-C. The error lists the classes found on
// only one side, 9-B and 9-C. Neither the four tables nor the class list change, so 9-C is not
// added.
TEST_F(EokulCozumle, SinifUyusmazligiHicbirSeyDegistirmez) {
    ogrenciler_ekle({"9-A", "9-B"});
    eski_program_yaz();
    const auto once = dort_tablo();
    program_fiksturu::eokul_programi_yaz(yol("p.pdf"), {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ"),
                                                        program_fiksturu::ornek_eokul_sayfasi("9. SINIF / C ŞUBESİ")});
    try {
        eokul_ders_programi_cozumle(yol("p.pdf"));
        FAIL() << "uyuşmazlık bekleniyordu";
    } catch (const ders_programi::DersProgramiHatasi& e) {
        EXPECT_EQ(std::string(e.what()),
                  "SINIF UYUŞMAZLIĞI!\n\nSistemde kayıtlı olan öğrenci sınıfları ile yüklemeye çalıştığınız e-Okul "
                  "ders programındaki sınıflar birebir eşleşmemektedir. Sistem kararlılığı için tüm sınıfların "
                  "eksiksiz örtüşmesi gerekmektedir.\n\nEşleşmeyen / Fazla / Eksik Sınıflar:\n9-B, 9-C\n\nLütfen "
                  "e-Okul'dan aldığınız öğrenci listeleri ile ders programındaki sınıf şubelerinin tam olarak aynı "
                  "olduğundan emin olup tekrar deneyin.");
    }
    EXPECT_EQ(dort_tablo(), once);
    EXPECT_EQ(satirlar("SELECT sinif_adi FROM siniflar"), (std::vector<std::string>{"9-A", "9-B"}));
}

// Öğrencisiz kurulum: denetim yok, eksik sınıf oluşturulur. Aynı sınıf iki
// sayfada: bir kez sayılır, dersleri iki kez yazılır. Son müdür kazanır.
TEST_F(EokulCozumle, OgrencisizIkiSayfaliSinifVeSonMudur) {
    // 9-A is printed on pages one and three with different principals. It counts once, its
    // MATEMATİK row is written twice, and the later principal CAN ÖZ is kept. ALİ VELİ is not
    // added. The teacherless TARİH still counts as a course, giving 2 courses and 1 teacher.
    EokulSayfasi a = {"9. SINIF / A ŞUBESİ", {{"1", "08:30", "MATEMATİK\nAHMET YILMAZ", "", "", "", ""}}, {"Ali Veli", "Okul Müdürü"}};
    EokulSayfasi a2 = a;
    a2.alt_satirlar = {"Can Öz", "Okul Müdürü"};
    EokulSayfasi c = {"9. SINIF / C ŞUBESİ", {{"1", "08:30", "", "TARİH", "", "", ""}}, {}};
    program_fiksturu::eokul_programi_yaz(yol("p.pdf"), {a, c, a2});
    EXPECT_EQ(eokul_ders_programi_cozumle(yol("p.pdf")),
              "✅ İşlem Başarıyla Tamamlandı!\n\n"
              "Eski programlar temizlendi ve 2 sınıfın programı sisteme işlendi.\n"
              "• İşlenen Ders: 2\n• İşlenen Öğretmen: 1\n• Tespit Edilen Okul Müdürü: CAN ÖZ\n");
    EXPECT_EQ(satirlar("SELECT sinif_adi FROM siniflar"), (std::vector<std::string>{"9-A", "9-C"}));
    EXPECT_EQ(satirlar("SELECT adi_soyadi, unvan FROM ogretmenler"),
              (std::vector<std::string>{"AHMET YILMAZ|Öğretmen", "CAN ÖZ|Okul Müdürü"}));
    EXPECT_EQ(satirlar("SELECT ogretmen_id, gun, ders_saati, sinif_adi FROM ogretmen_program"),
              (std::vector<std::string>{"1|PAZARTESİ|1|9-A", "1|PAZARTESİ|1|9-A"}));
}

// Ders programı olmayan ya da ders ve öğretmen vermeyen dosya: hiçbir şey
// silinmez ve onaylanmaz (öğrenci listesinin sınıfı kayıtlı sınıfla aynı olsa da).
TEST_F(EokulCozumle, OkunamayanDosyaHicbirSeyDegistirmez) {
    // Five files must each be refused with ProgramOkunamadi while the full table dump stays equal.
    // They are the legend layout, a student list, a letter with a principal, an e-Okul page
    // without teachers, and a grid without a class title.
    ogrenciler_ekle({"9-A"});
    eski_program_yaz();
    const auto once = program_dokumu::hepsi();

    auto lejantli = program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A");
    program_fiksturu::lejantli_program_yaz(yol("lejantli.pdf"), {lejantli});
    fikstur::sinif_listesi_yaz(yol("sinif_listesi.pdf"), 1, 12);   // "9. SINIF / A ŞUBESİ SINIF LİSTESİ"
    {
        fikstur::PdfYapici y(yol("mektup.pdf"));
        y.yazi(60, 80, "Sayın Veli,", 11);
        y.yazi(60, 100, "Okulumuzda 9. sınıflar için veli toplantısı yapılacaktır.", 11);
        y.yazi(400, 160, "Ayşe Demir", 11);
        y.yazi(400, 175, "Okul Müdürü", 11);
        y.bitir();
    }
    // Sınıfı ve müdürü olan ama ders hücresinde öğretmeni olmayan e-Okul sayfası.
    program_fiksturu::eokul_programi_yaz(
        yol("ogretmensiz.pdf"),
        {{"9. SINIF / A ŞUBESİ", {{"1", "08:30", "TARİH", "", "", "", ""}}, {"Ayşe Demir", "Okul Müdürü"}}});
    // Izgarası ve müdürü olan ama sınıfı olmayan sayfa.
    program_fiksturu::eokul_programi_yaz(
        yol("sinifsiz.pdf"),
        {{"PROGRAM", {{"1", "08:30", "MATEMATİK\nAHMET YILMAZ", "", "", "", ""}}, {"Ayşe Demir", "Okul Müdürü"}}});

    for (const char* ad : {"lejantli.pdf", "sinif_listesi.pdf", "mektup.pdf", "ogretmensiz.pdf", "sinifsiz.pdf"}) {
        SCOPED_TRACE(ad);
        try {
            eokul_ders_programi_cozumle(yol(ad));
            ADD_FAILURE() << "okunamadı bekleniyordu";
        } catch (const ders_programi::ProgramOkunamadi& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Seçilen PDF dosyasından e-Okul ders programı okunamadı: dosyada tanınan bir sınıf, ders ve "
                      "öğretmen bulunamadı. Hiçbir kayıt değiştirilmedi.");
        }
        EXPECT_EQ(program_dokumu::hepsi(), once);
    }
}

// 1 GiB'a açılan 1 MB'lık PDF: ilk geçişte, silmeden önce reddedilir.
TEST_F(EokulCozumle, SisenPdfReddedilirHicbirSeyDegismez) {
    ogrenciler_ekle({"9-A"});
    eski_program_yaz();
    const auto once = program_dokumu::hepsi();
    fikstur::siskin_pdf_yaz(yol("bomba.pdf"), fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    // The error is thrown before any old row is touched, as the unchanged dump shows.
    EXPECT_THROW(eokul_ders_programi_cozumle(yol("bomba.pdf")), pdf_okuma::SayfaSiniriAsildi);
    EXPECT_EQ(program_dokumu::hepsi(), once);
}

// Sınıf başlığı olan sayfalarda her satırı başka bir x'te bölünmüş tablolar
// (1.000 satır, 1.001 sütun): okuyucu tablo yerlerini sınırlar, okuma
// reddedilir ve hiçbir kayıt değişmez.
TEST_F(EokulCozumle, MerdivenTablolarReddedilirHicbirSeyDegismez) {
    ogrenciler_ekle({"9-A"});
    eski_program_yaz();
    const auto once = program_dokumu::hepsi();
    fikstur::siskin_pdf_yaz(yol("merdiven.pdf"), fikstur::Siskinlik::MerdivenTablo, 1000, 2);
    try {
        eokul_ders_programi_cozumle(yol("merdiven.pdf"));
        ADD_FAILURE() << "okuma sınırıyla reddedilmeliydi";
    } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
        // Only the part of the message naming table cell positions is checked.
        EXPECT_NE(std::string(e.what()).find("tablo hücresi yeri"), std::string::npos) << e.what();
    }
    EXPECT_EQ(program_dokumu::hepsi(), once);
}

// İkinci üretici (LibreOffice) PDF'i: 4 sütunlu ızgara, ders satırı yok; sınıf
// tanınır ama ders okunamaz, sınıf da yazılmaz.
TEST_F(EokulCozumle, IkinciUreticiDersVermeyinceOnaylanmaz) {
    const auto pdf = test::kaynak_agaci() / "tests/platform/pdf_okuma/ikinci_uretici/ders_programi.pdf";
    EXPECT_THROW(eokul_ders_programi_cozumle(pdf.string()), ders_programi::ProgramOkunamadi);
    // No rows were ever written in this test, so an empty dump shows the recognised class was not
    // written either.
    EXPECT_TRUE(program_dokumu::hepsi().empty());
}

// Ders adı hücrede alt satıra kaymış; müfredat bağları dersin sınav bayrağıyla.
TEST_F(EokulCozumle, KaymisDersAdiVeBaglarinSinavBayragi) {
    ogrenciler_ekle({"9-A"});
    program_fiksturu::eokul_programi_yaz(
        yol("p.pdf"), {{"9. SINIF / A ŞUBESİ",
                        {{"1", "08:30", "DİN KÜLTÜRÜ VE AHLÂK\nBİLGİSİ\nOSMAN KILIÇ", "BEDEN EĞİTİMİ VE SPOR\nAYŞE KAYA",
                          "MÜZİK\nALİ VELİ", "", ""}},
                        {}}});
    eokul_ders_programi_cozumle(yol("p.pdf"));
    EXPECT_EQ(satirlar("SELECT adi_soyadi FROM ogretmenler"),
              (std::vector<std::string>{"ALİ VELİ", "AYŞE KAYA", "OSMAN KILIÇ"}));
    EXPECT_EQ(satirlar("SELECT d.ders_adi, d.ortak_sinav, sd.ortak_sinav FROM sinif_dersleri sd "
                       "JOIN dersler d ON d.id = sd.ders_id"),
              (std::vector<std::string>{"BEDEN EĞİTİMİ VE SPOR|0|0", "DİN KÜLTÜRÜ VE AHLÂK BİLGİSİ|1|1",
                                        "MÜZİK|0|0"}));
}

TEST_F(EokulCozumle, OrtakSinavSutunuOlmayanEskiDepo) {
    {
        vt::Baglanti db;
        // Recreates dersler without the ortak_sinav column. The import must still fill names and
        // zorluk on this older schema.
        db.calistir("DROP TABLE dersler");
        db.calistir("CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, "
                    "zorluk INTEGER DEFAULT 2)");
    }
    program_fiksturu::eokul_programi_yaz(yol("p.pdf"), {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ")});
    eokul_ders_programi_cozumle(yol("p.pdf"));
    EXPECT_EQ(satirlar("SELECT ders_adi, zorluk FROM dersler"),
              (std::vector<std::string>{"FİZİK|3", "KİMYA|3", "MATEMATİK|3", "MÜZİK|1", "SEÇMELİ MATEMATİK|3"}));
}

// İkinci geçişte veritabanı hatası ve okunamayan dosya: önceki kayıtlar yerinde.
TEST_F(EokulCozumle, HatadaGeriAlinir) {
    ogrenciler_ekle({"9-A", "9-B"});
    eski_program_yaz();
    {
        vt::Baglanti db;
        // The trigger aborts any program row for 9-B, so the failure comes partway through the
        // write. Equal snapshots afterwards show that the rows already written were rolled back.
        db.calistir("CREATE TRIGGER ariza BEFORE INSERT ON ogretmen_program WHEN NEW.sinif_adi = '9-B' "
                    "BEGIN SELECT RAISE(ABORT, 'disk arizasi'); END");
    }
    const auto once = dort_tablo();
    program_fiksturu::eokul_programi_yaz(yol("p.pdf"), {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ"),
                                                        program_fiksturu::ornek_eokul_sayfasi("9. SINIF / B ŞUBESİ")});
    EXPECT_THROW(eokul_ders_programi_cozumle(yol("p.pdf")), vt::VeritabaniHatasi);
    EXPECT_EQ(dort_tablo(), once);

    test::dosya_yaz(ev.yol() / "bozuk.pdf", "PDF degil");
    // A file that is not a PDF and a path that does not exist both throw PdfOkumaHatasi and leave
    // the tables as they were.
    EXPECT_THROW(eokul_ders_programi_cozumle(yol("bozuk.pdf")), pdf_okuma::PdfOkumaHatasi);
    EXPECT_THROW(eokul_ders_programi_cozumle(yol("yok.pdf")), pdf_okuma::PdfOkumaHatasi);
    EXPECT_EQ(dort_tablo(), once);
}

// ---- Rastgele programlar: basılan program geri okunur ----

namespace {

// Rastgele bir e-Okul programı: sayfalar, hücreler ve onlardan beklenen kayıtlar.
struct RastgeleEokul {
    struct Hucre {
        // What is printed in the cell, next to the courses and teachers the reader is expected to
        // find in it.
        std::vector<std::string> satirlar;   // basılan satırlar
        std::vector<std::string> dersler;    // beklenen ders parçaları
        std::vector<std::string> ogretmenler;
    };
    struct Sayfa {
        std::string baslik, sinif;
        // Each entry is the hour cell's text and the five day cells.
        std::vector<std::pair<std::string, std::vector<Hucre>>> saatler;   // saat hücresi, beş gün
        std::vector<std::string> alt_satirlar;
    };
    std::vector<Sayfa> sayfalar;
    // Empty when no page has a principal. Later pages overwrite it, so the last page's principal
    // is expected.
    std::string mudur;   // beklenen (Türkçe büyük harf)
};

// Genişliği aşan adı kelime sınırından satırlara böler.
std::vector<std::string> sar(const fikstur::PdfYapici& y, const std::string& ad, double genislik, double boyut) {
    // Greedy wrap: a word is appended while the measured line still fits. A word wider than the
    // limit still gets its own line, and an empty name gives no lines.
    std::vector<std::string> satirlar;
    for (const std::string& k : ders_programi::kelimeler(ad)) {
        if (!satirlar.empty() && y.genislik(satirlar.back() + " " + k, boyut) <= genislik)
            satirlar.back() += " " + k;
        else
            satirlar.push_back(k);
    }
    return satirlar;
}

RastgeleEokul rastgele_eokul(std::mt19937& r, const fikstur::PdfYapici& y, double hucre_genisligi, double boyut) {
    // sec picks a uniform element of a list; zar(p) is true with p percent chance.
    auto sec = [&](const auto& liste) { return liste[std::uniform_int_distribution<size_t>(0, std::size(liste) - 1)(r)]; };
    auto zar = [&](int yuzde) { return std::uniform_int_distribution<int>(0, 99)(r) < yuzde; };
    // Bilinen dersler (bazıları hücreye sığmaz, alt satıra kayar), basıldığı gibi.
    static const char* const DERSLER[] = {
        "MATEMATİK", "Fizik", "KİMYA", "BİYOLOJİ", "Tarih", "COĞRAFYA", "TÜRK DİLİ VE EDEBİYATI",
        "REHBERLİK VE YÖNLENDİRME", "Beden Eğitimi ve Spor", "GÖRSEL SANATLAR", "MÜZİK", "FELSEFE",
        "SAĞLIK BİLGİSİ VE TRAFİK KÜLTÜRÜ", "DİN KÜLTÜRÜ VE AHLÂK BİLGİSİ", "BİLİŞİM TEKNOLOJİLERİ",
        "T.C. İNKILÂP TARİHİ VE ATATÜRKÇÜLÜK", "İKİNCİ YABANCI DİL", "YABANCI DİL", "PSİKOLOJİ", "Sosyoloji"};
    static const char* const KISA[] = {"FİZİK", "KİMYA", "TARİH", "MÜZİK", "FELSEFE", "BİYOLOJİ"};
    static const char* const SECMELI[] = {"Matematik", "Fizik", "Kimya", "Psikoloji", "Mantık", "Coğrafya",
                                          "Matematik Tarihi ve Uygulamaları"};
    // İki kelimelik adlar ile üç kelimelik adların ilk iki kelimesi hiç çakışmaz.
    static const char* const AD2[] = {"Ayşe", "İsmail", "Çağla", "ŞÜKRÜ", "Özgür", "Işıl", "ÜMİT", "Gül"};
    static const char* const AD3[] = {"MEHMET ALİ", "Ayşe Nur", "ELİF İREM", "Hasan Hüseyin"};
    static const char* const SOYAD[] = {"YILMAZ", "Öztürk", "ŞAHİN", "ÇELİK", "Yıldız", "AKGÜL", "İNCE", "DOĞAN"};
    static const char* const SUBE[] = {"A", "B", "C", "Ç", "D", "E", "Ğ", "İ", "Ö", "Ş", "Ü"};

    auto ogretmen = [&] {
        // A teacher name has a three-word form 25% of the time and a two-word form otherwise.
        return zar(25) ? std::string(sec(AD3)) + " " + sec(SOYAD) : std::string(sec(AD2)) + " " + sec(SOYAD);
    };

    RastgeleEokul p;
    std::set<std::string> siniflar;
    const int sayfa_sayisi = std::uniform_int_distribution<int>(1, 4)(r);
    for (int s = 0; s < sayfa_sayisi; ++s) {
        RastgeleEokul::Sayfa sayfa;
        // After the first page there is a 15% chance to repeat the first page's class. Otherwise
        // new classes are drawn until an unused one comes up, and with 55 possible classes and at
        // most 4 pages this always ends.
        if (!p.sayfalar.empty() && zar(15)) {
            sayfa.baslik = p.sayfalar.front().baslik;   // aynı sınıf ikinci sayfada
            sayfa.sinif = p.sayfalar.front().sinif;
        } else {
            do {
                const std::string sube = sec(SUBE);
                if (zar(15)) {
                    sayfa.baslik = "HAZIRLIK SINIFI / " + sube + " ŞUBESİ";
                    sayfa.sinif = "HZ-" + sube;
                } else {
                    const int seviye = std::uniform_int_distribution<int>(9, 12)(r);
                    sayfa.baslik = std::to_string(seviye) + ". SINIF / " + sube + " ŞUBESİ";
                    sayfa.sinif = std::to_string(seviye) + "-" + sube;
                }
            } while (siniflar.count(sayfa.sinif));
        }
        siniflar.insert(sayfa.sinif);
        int saat = 0;
        const int saat_sayisi = std::uniform_int_distribution<int>(1, 7)(r);
        for (int h = 0; h < saat_sayisi; ++h) {
            // Hours rise by 1 or 2, so gaps appear. Up to 7 rows give hours up to 14.
            saat += std::uniform_int_distribution<int>(1, 2)(r);
            std::vector<RastgeleEokul::Hucre> gunler(5);
            for (auto& hucre : gunler) {
                // 35% of the cells stay empty.
                if (zar(35)) continue;
                std::vector<std::string> ogretmenler;
                // Draws 0 to 2 teachers. A repeated name is dropped, so a cell may end up with
                // fewer.
                const int n = std::uniform_int_distribution<int>(0, 2)(r);
                for (int i = 0; i < n; ++i) {
                    std::string o = ogretmen();
                    if (std::find(ogretmenler.begin(), ogretmenler.end(), o) == ogretmenler.end()) ogretmenler.push_back(o);
                }
                const int tur = std::uniform_int_distribution<int>(0, 9)(r);
                // In 10% of cells an elective is printed as "SEÇMELİ DERS", an optional "TEACHER
                // -" line, then "Seçmeli X". The drawn teacher list is cleared, so only the
                // teacher before " -" is expected.
                if (tur == 0) {   // seçmeli: "ÖĞRETMEN - Seçmeli Ders"
                    const std::string d = std::string("Seçmeli ") + sec(SECMELI);
                    hucre.satirlar = {"SEÇMELİ DERS"};
                    if (zar(50)) {
                        const std::string o = ogretmen();
                        for (const std::string& l : sar(y, o + " -", hucre_genisligi, boyut)) hucre.satirlar.push_back(l);
                        hucre.ogretmenler = {tu(o)};
                    }
                    hucre.satirlar.push_back(d);
                    hucre.dersler = {tu(d)};
                    ogretmenler.clear();
                } else if (tur == 1) {   // birleşik ders
                    const std::string a = sec(KISA);
                    std::string b;
                    do b = sec(KISA); while (b == a);
                    hucre.satirlar = {a + "/" + b};
                    hucre.dersler = {a, b};
                } else {
                    const std::string d = sec(DERSLER);
                    hucre.satirlar = sar(y, d, hucre_genisligi, boyut);
                    hucre.dersler = {tu(d)};
                }
                // Teacher names are separated by commas, with none after the last, and each is
                // wrapped to the cell width. The uppercased forms are the expected ones.
                for (size_t i = 0; i < ogretmenler.size(); ++i) {
                    for (const std::string& l :
                         sar(y, ogretmenler[i] + (i + 1 < ogretmenler.size() ? "," : ""), hucre_genisligi, boyut))
                        hucre.satirlar.push_back(l);
                    hucre.ogretmenler.push_back(tu(ogretmenler[i]));
                }
            }
            // 30% of the hour labels get a trailing ".", such as "3.". The expectation below reads
            // the hour back with stoi, so it stays 3.
            sayfa.saatler.emplace_back(std::to_string(saat) + (zar(30) ? "." : ""), std::move(gunler));
        }
        // 40% of pages get a principal below the grid.
        if (zar(40)) {
            const std::string m = ogretmen();
            sayfa.alt_satirlar = {m, "Okul Müdürü"};
            p.mudur = tu(m);
        }
        p.sayfalar.push_back(std::move(sayfa));
    }
    return p;
}

void eokul_bas(const std::string& yol, fikstur::PdfYapici& y, const RastgeleEokul& p, const std::vector<double>& xler,
               double boyut) {
    (void)yol;
    for (size_t s = 0; s < p.sayfalar.size(); ++s) {
        if (s > 0) y.yeni_sayfa();
        const auto& sayfa = p.sayfalar[s];
        // Matches the title form the class-name rule reads, such as "10. SINIF / Ç ŞUBESİ HAFTALIK
        // DERS PROGRAMI".
        y.yazi(25, 60, sayfa.baslik + " HAFTALIK DERS PROGRAMI", 11);
        std::vector<std::vector<std::string>> satirlar = {
            {"Saat", "Zaman", "PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA"}};
        for (const auto& [saat, gunler] : sayfa.saatler) {
            std::vector<std::string> satir = {saat, "08:30"};
            for (const auto& h : gunler) satir.push_back(ders_programi::birlestir(h.satirlar, "\n"));
            satirlar.push_back(std::move(satir));
        }
        fikstur::Izgara iz;
        iz.xler = xler;
        iz.yler = {100};
        for (const auto& satir : satirlar) {
            size_t n = 1;
            for (const auto& h : satir) n = std::max(n, program_fiksturu::satirlara_bol(h).size());
            // Unlike tablo_ciz, row height follows the tallest cell: 6 + (boyut+2) per line, so a
            // 3-line cell at size 7 gives 33.
            iz.yler.push_back(iz.yler.back() + 6 + (boyut + 2) * static_cast<double>(n));
        }
        y.izgara(iz, fikstur::CizimKipi::Cizgi);
        for (size_t rr = 0; rr < satirlar.size(); ++rr)
            for (size_t c = 0; c < satirlar[rr].size(); ++c) {
                const auto parcalar = program_fiksturu::satirlara_bol(satirlar[rr][c]);
                for (size_t l = 0; l < parcalar.size(); ++l)
                    if (!parcalar[l].empty())
                        y.yazi(xler[c] + 3, iz.yler[rr] + boyut + 2 + static_cast<double>(l) * (boyut + 2), parcalar[l],
                               boyut);
            }
        for (size_t l = 0; l < sayfa.alt_satirlar.size(); ++l)
            y.yazi(400, iz.yler.back() + 40 + 15 * static_cast<double>(l), sayfa.alt_satirlar[l], 10);
    }
    y.bitir();
}

}  // namespace

// Rastgele sınıflar (Türkçe harfli şubeler, hazırlık, iki sayfaya basılan
// sınıf), alt satıra kayan ders adları, birleşik ve seçmeli dersler, birden
// çok öğretmen ve müdür: PDF'e basılan her ders, öğretmen ve ders saati
// veritabanına tam olarak (ne eksik ne fazla) yazılır.
TEST_F(EokulCozumle, RastgeleProgramlarGeriOkunur) {
    // The day cells are 102 wide. Wrapping uses 102 − 6 = 96, leaving room for the 3-point text
    // indent on each side.
    const std::vector<double> xler = {25, 45, 80, 182, 284, 386, 488, 590};
    const double boyut = 7;
    for (unsigned tohum = 1; tohum <= 12; ++tohum) {
        SCOPED_TRACE("tohum " + std::to_string(tohum));
        {
            vt::Baglanti db;
            // The fixture's database is shared by all twelve seeds, so every table is emptied
            // before each one.
            for (const char* t : {"ogrenciler", "siniflar", "dersler", "sinif_dersleri", "ogretmenler", "ogretmen_program"})
                db.calistir(std::string("DELETE FROM ") + t);
        }
        std::mt19937 r(tohum);
        const std::string pdf = yol("r" + std::to_string(tohum) + ".pdf");
        fikstur::PdfYapici y(pdf);
        // The builder exists before the program is drawn, so sar measures text widths with the
        // same builder that prints it.
        const RastgeleEokul p = rastgele_eokul(r, y, xler[3] - xler[2] - 6, boyut);
        eokul_bas(pdf, y, p, xler, boyut);

        std::set<std::string> siniflar, dersler, bag, ogretmenler;
        std::vector<std::string> program;
        static const char* const GUN[] = {"PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA"};
        for (const auto& s : p.sayfalar) {
            siniflar.insert(s.sinif);
            for (const auto& [saat, gunler] : s.saatler)
                for (size_t g = 0; g < 5; ++g)
                    for (const std::string& d : gunler[g].dersler) {
                        dersler.insert(d);
                        bag.insert(s.sinif + "|" + d);
                        for (const std::string& o : gunler[g].ogretmenler) {
                            ogretmenler.insert(o);
                            // There is one expected program row per course and teacher. A
                            // two-course cell with two teachers gives 4 rows, and duplicates are
                            // kept.
                            program.push_back(o + "|" + GUN[g] + "|" + std::to_string(std::stoi(saat)) + "|" + s.sinif);
                        }
                    }
        }
        // A seed with no course or no teacher is skipped, since the import refuses such a file
        // with ProgramOkunamadi.
        if (dersler.empty() || ogretmenler.empty()) continue;   // okunacak program yok
        // Students are added for exactly the printed classes, so the class check passes.
        ogrenciler_ekle({siniflar.begin(), siniflar.end()});

        std::string rapor;
        ASSERT_NO_THROW(rapor = eokul_ders_programi_cozumle(pdf));
        // satirlar returns sorted rows, which kaydi_denetle needs for its set comparisons.
        program_fiksturu::kaydi_denetle({siniflar, dersler, bag, ogretmenler, program, p.mudur},
                                        "✅ İşlem Başarıyla Tamamlandı!", rapor, satirlar);
        EXPECT_EQ(satirlar("SELECT sinif_adi FROM siniflar"), std::vector<std::string>(siniflar.begin(), siniflar.end()));
    }
}
