// Lejantlı ders programı okuyucusu: sınıf satırları, günler, müdür, lejant,
// program hücreleri ve veritabanına yazım (önbellekler, sınav bayrağı, rapor).
#include "servisler/serbest_plan_okuyucu/serbest_plan_okuyucu.h"

#include "ortak/test_yardimci.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "servisler/ders_plani_okuyucu/program_dokumu.h"
#include "servisler/ders_plani_okuyucu/program_fiksturu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <gtest/gtest.h>

using pdf_okuma::Hucre;
using serbest_plan::LejantGirdisi;
using serbest_plan::ProgramDersi;
using Satirlar = std::vector<std::vector<Hucre>>;

namespace serbest_plan {
void PrintTo(const ProgramDersi& d, std::ostream* os) {
    *os << "{" << d.gun << " " << d.ders_saati << " " << d.girdi.ders_adi << " | " << d.girdi.ogretmen << "}";
}
void PrintTo(const LejantGirdisi& g, std::ostream* os) { *os << "{" << g.ders_adi << " | " << g.ogretmen << "}"; }
}  // namespace serbest_plan

namespace {

pdf_okuma::Tablo tablo(const Satirlar& satirlar) {
    pdf_okuma::Tablo t;
    t.satirlar = satirlar;
    return t;
}

}  // namespace

TEST(LejantSayfaKurallari, SinifSatirlari) {
    using serbest_plan::sayfa_sinifi;
    EXPECT_EQ(sayfa_sinifi("SINIF : HAZIRLIK / b"), "HZ-B");
    EXPECT_EQ(sayfa_sinifi("Sınıf: 10-a"), "10-A");
    EXPECT_EQ(sayfa_sinifi("sınıf : 9 / A"), "9-A");
    EXPECT_EQ(sayfa_sinifi("Sınıf : 11 / C\nSınıf : Hz - d"), "HZ-D");
    EXPECT_EQ(sayfa_sinifi("9. Sınıf / A"), std::nullopt);   // e-Okul yazılışı yalnız ilk geçişte

    std::set<std::string> s;
    serbest_plan::pdf_siniflari("Sınıf : 11 / C\nSınıf : HAZ d\n9.\nSınıf / a", s);
    EXPECT_EQ(s, (std::set<std::string>{"11-C", "HZ-D", "9-A"}));
}

TEST(LejantSayfaKurallari, Gunler) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> durumlar = {
        {"CUMARTESİ", "CUMARTESİ"}, {"C.TESİ", "CUMARTESİ"}, {"PAZARTESİ", "PAZARTESİ"}, {"P.TESI", "PAZARTESİ"},
        {"PAZAR", "PAZAR"},         {"CARSAMBA", "ÇARŞAMBA"}, {"PERSEMBE", "PERŞEMBE"},   {"CUMA", "CUMA"},
        {"SALI", "SALI"},           {"GÜN", std::nullopt},   {"SAAT", std::nullopt},
    };
    for (const auto& [baslik, gun] : durumlar) EXPECT_EQ(serbest_plan::gun_adi(baslik), gun) << baslik;
}

TEST(LejantSayfaKurallari, Mudur) {
    using V = std::vector<std::string>;
    using serbest_plan::mudur_adi;
    EXPECT_EQ(mudur_adi(V{"Bilgilerinize rica ederim. Mehmet Demir Okul Müdürü"}), "MEHMET DEMİR");
    EXPECT_EQ(mudur_adi(V{"Gereğini rica ederim.", "Mehmet Demir", "Okul Müdürü"}), "MEHMET DEMİR");
    EXPECT_EQ(mudur_adi(V{"rica ederim. Ali Can", "x", "rica ederim.", "Okul Müdürü Veli Şen."}), "VELİ ŞEN.");
    EXPECT_EQ(mudur_adi(V{"Mehmet Demir", "Okul Müdürü"}), std::nullopt);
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
    EXPECT_EQ(serbest_plan::ogretmen_adlari("AHMET YILMAZ, AYŞE KAYA"),
              (std::vector<std::string>{"AHMET YILMAZ", "AYŞE KAYA"}));
    EXPECT_EQ(serbest_plan::ogretmen_adlari("ALİ - AY"), (std::vector<std::string>{"ALİ"}));
    EXPECT_EQ(serbest_plan::ogretmen_adlari("CAN\nVELİ ŞEN,,"), (std::vector<std::string>{"CAN", "VELİ ŞEN"}));
}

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
    const auto mat = LejantGirdisi{"MATEMATİK", "AHMET YILMAZ"};
    const auto fiz = LejantGirdisi{"FİZİK", ""};
    EXPECT_EQ(serbest_plan::sayfa_dersleri({program, lejant}),
              (std::vector<ProgramDersi>{{"PAZARTESİ", 1, mat},
                                         {"PAZARTESİ", 2, fiz},
                                         {"PAZARTESİ", 4, {"MATEMATİK UYGULAMALARI", "AYŞE KAYA"}},
                                         {"PAZARTESİ", 5, mat},
                                         {"PAZARTESİ", 8, fiz}}));
    // Tek tablo, ya da lejant yok: ders yok.
    EXPECT_TRUE(serbest_plan::sayfa_dersleri({program}).empty());
    EXPECT_TRUE(serbest_plan::sayfa_dersleri({program, program}).empty());
    // Başlığı ikinci satırda "PAZARTESİ" olan tablo da programdır; sonraki lejant öncekinin yerini alır.
    const auto program2 = tablo({{"HAFTALIK"}, {"PAZARTESİ", "FİZ"}});
    const auto lejant2 = tablo({{"DERS", "KISA AD", "DERSİN ADI", "x", "ÖĞRETMEN"}, {"1", "FİZ", "Fizik", "", "Ali Kaya"}});
    EXPECT_EQ(serbest_plan::sayfa_dersleri({lejant, program2, lejant2}),
              (std::vector<ProgramDersi>{{"PAZARTESİ", 1, {"FİZİK", "ALİ KAYA"}}}));
}

// ---- veritabanı ile ----

namespace {

struct DigerCozumle : ::testing::Test {
    test::GeciciEv ev;

    void SetUp() override {
        kayit_merkezi_yukle();
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
    std::string yol(const std::string& ad) const { return (ev.yol() / ad).string(); }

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
    EXPECT_EQ(satirlar("SELECT ders_adi, zorluk, ortak_sinav FROM dersler"),
              (std::vector<std::string>{"BEDEN EĞİTİMİ VE SPOR|1|0", "FİZİK|3|1", "MATEMATİK|3|1"}));
    // Bu okuyucu bağa dersin sınav bayrağını yazar.
    EXPECT_EQ(satirlar("SELECT s.sinif_adi, d.ders_adi, sd.ortak_sinav FROM sinif_dersleri sd "
                       "JOIN siniflar s ON s.id = sd.sinif_id JOIN dersler d ON d.id = sd.ders_id"),
              (std::vector<std::string>{"9-A|BEDEN EĞİTİMİ VE SPOR|0", "9-A|FİZİK|1", "9-A|MATEMATİK|1",
                                        "9-B|BEDEN EĞİTİMİ VE SPOR|0", "9-B|FİZİK|1", "9-B|MATEMATİK|1"}));
    EXPECT_EQ(satirlar("SELECT adi_soyadi, unvan FROM ogretmenler"),
              (std::vector<std::string>{"AHMET YILMAZ|Öğretmen", "ALİ|Öğretmen", "AYŞE KAYA|Öğretmen",
                                        "MEHMET DEMİR|Okul Müdürü"}));
    EXPECT_EQ(satirlar("SELECT o.adi_soyadi, p.gun, p.ders_saati FROM ogretmen_program p "
                       "JOIN ogretmenler o ON o.id = p.ogretmen_id WHERE p.sinif_adi = '9-A'"),
              (std::vector<std::string>{"AHMET YILMAZ|PAZARTESİ|1", "AHMET YILMAZ|SALI|2", "ALİ|PAZARTESİ|2",
                                        "ALİ|SALI|1", "AYŞE KAYA|PAZARTESİ|1", "AYŞE KAYA|SALI|2"}));
    EXPECT_EQ(satirlar("SELECT COUNT(*) FROM ogretmen_program"), (std::vector<std::string>{"12"}));
}

TEST_F(DigerCozumle, UyusmazlikMetniVeDegismeyenVeri) {
    ogrenciler_ekle({"9-A", "9-B"});
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO dersler (ders_adi) VALUES ('ESKİ DERS')");
        db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES ('ESKİ ÖĞRETMEN')");
    }
    program_fiksturu::lejantli_program_yaz(yol("l.pdf"), {program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A")});
    try {
        diger_ders_programi_cozumle(yol("l.pdf"));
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
        vt::Baglanti db;
        db.calistir("DROP TABLE dersler");
        db.calistir("CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, "
                    "zorluk INTEGER DEFAULT 2)");
        db.calistir("DROP TABLE sinif_dersleri");
        db.calistir("CREATE TABLE sinif_dersleri (sinif_id INTEGER, ders_id INTEGER, UNIQUE(sinif_id, ders_id))");
    }
    program_fiksturu::lejantli_program_yaz(yol("l.pdf"), {program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A")});
    diger_ders_programi_cozumle(yol("l.pdf"));
    EXPECT_EQ(satirlar("SELECT ders_adi, zorluk FROM dersler"),
              (std::vector<std::string>{"BEDEN EĞİTİMİ VE SPOR|1", "FİZİK|3", "MATEMATİK|3"}));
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
        db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (1, 'SALI', 2, '9-A')");
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (1, 1, 0)");
    }
    const auto once = program_dokumu::hepsi();

    auto s = program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A");
    s.lejant.clear();   // lejantsız: sınıf var, ders yok; müdür satırları duruyor
    program_fiksturu::lejantli_program_yaz(yol("tek_tablo.pdf"), {s});
    fikstur::sinif_listesi_yaz(yol("sinif_listesi.pdf"), 1, 12);
    {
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
            ADD_FAILURE() << "okunamadı bekleniyordu";
        } catch (const ders_programi::ProgramOkunamadi& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Seçilen PDF dosyasından ders programı okunamadı: dosyada tanınan bir sınıf, ders ve öğretmen "
                      "bulunamadı. Hiçbir kayıt değiştirilmedi.");
        }
        EXPECT_EQ(program_dokumu::hepsi(), once);
    }
}
