// PDF düzen katmanı testleri. Denetçiler bağımsızdır: poppler-utils araçları
// ve poppler-qt6 (metin kutuları, piksel renkleri).
#include "platform/pdf_duzen/pdf_duzen.h"
#include "platform/pdf_duzen/pdf_inceleme.h"
#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <new>

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace pdf;
using inceleme::Pdf;

namespace {

const QColor SIYAH(0, 0, 0);

void fontlari_kaydet() {
    static bool yapildi = false;
    if (yapildi) return;
    const auto a = test::derleme_koku() / "assets";
    ttf_kaydet("ArimoTR", (a / "Arimo-Regular.ttf").string());
    ttf_kaydet("ArimoTR-Bold", (a / "Arimo-Bold.ttf").string());
    aile_kaydet("ArimoTR", "ArimoTR", "ArimoTR-Bold", "ArimoTR", "ArimoTR-Bold");
    yapildi = true;
}

ParagrafStili stil(double boyut = 10, Hizalama h = Hizalama::SOL, std::string font = "ArimoTR") {
    ParagrafStili s;
    s.font = std::move(font);
    s.boyut = boyut;
    s.hizalama = h;
    return s;
}

// Dikey A4, 25 pt kenarlı tek çerçeve (iç dolgu 6): iç alan x 31, genişlik 533.28.
Belge dikey_belge(const std::string& yol = "") {
    Belge b(yol);
    b.sablon_ekle({"Portrait", A4, {{"PortraitFrame", 25, 25, A4.genislik - 50, A4.yukseklik - 50}}});
    b.sablon_ekle({"Landscape", yatay(A4), {{"LandscapeFrame", 25, 25, yatay(A4).genislik - 50, yatay(A4).yukseklik - 50}}});
    return b;
}

bool renk_yakin(const QColor& a, const QColor& b, int tolerans = 12) {
    return std::abs(a.red() - b.red()) <= tolerans && std::abs(a.green() - b.green()) <= tolerans &&
           std::abs(a.blue() - b.blue()) <= tolerans;
}

class PdfDuzen : public ::testing::Test {
protected:
    void SetUp() override { fontlari_kaydet(); }
    test::GeciciEv ev;
};

}  // namespace

// Örnek belge: 1. sayfa dikey, 2. sayfa yatay; Arimo gömülü; Türkçe ve
// kaçışlı metin pdftotext ile aynen geri gelir; sonda boş sayfa yok.
TEST_F(PdfDuzen, OrnekBelgeDikeyVeYatay) {
    const std::string yol = (ev.yol() / "ornek.pdf").string();
    Belge belge = dikey_belge(yol);

    ParagrafStili h1 = stil(10, Hizalama::ORTA, "ArimoTR-Bold");
    h1.satir_araligi = 15;
    auto baslik = tablo({{paragraf("<b>ZELVO TOVALİN ANADOLU LİSESİ</b><br/><b>2025-2026 EĞİTİM ÖĞRETİM YILI 1. YAZILI</b>", h1)}}, {545});
    baslik->komut(Komut::arka_plan({0, 0}, {-1, -1}, renk("#EAEAEA")))
        .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH))
        .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, DikeyHizalama::ORTA))
        .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, 8))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, 8));

    std::vector<std::vector<Hucre>> satirlar{{"Sn", "No", "Adı Soyadı", "Sınav Dersi"}};
    for (int i = 1; i <= 12; ++i)
        satirlar.push_back({std::to_string(i), std::to_string(100 + i), "Öğrenci Şükrü Çağlar " + std::to_string(i), "Türk Dili ve Edebiyatı"});
    auto liste = tablo(satirlar, {30, 50, 200, 265});
    liste->komut(Komut::arka_plan({0, 0}, {-1, 0}, renk("#EAEAEA")))
        .komut(Komut::hizala({0, 0}, {-1, -1}, Hizalama::ORTA))
        .komut(Komut::hizala({2, 1}, {2, -1}, Hizalama::SOL))
        .komut(Komut::font({0, 0}, {-1, 0}, "ArimoTR-Bold"))
        .komut(Komut::font({0, 1}, {-1, -1}, "ArimoTR"))
        .komut(Komut::font_boyutu({0, 0}, {-1, -1}, 7.5))
        .komut(Komut::ic_izgara({0, 0}, {-1, -1}, 0.5, SIYAH))
        .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH));
    for (int r = 1; r <= 12; ++r) liste->komut(Komut::arka_plan({0, r}, {-1, r}, r % 2 ? renk("#F9F9F9") : renk("white")));

    ParagrafStili masa = stil(9, Hizalama::ORTA, "ArimoTR-Bold");
    masa.arka_plan = renk("#CCCCCC");
    masa.kenar_dolgusu = 6;
    auto masa_tbl = tablo({{paragraf("ÖĞRETMEN MASASI / YAZI TAHTASI", masa)}}, {395});
    ParagrafStili koltuk = stil(7, Hizalama::ORTA);
    koltuk.satir_araligi = 8;
    std::vector<std::vector<Hucre>> izgara{{"A", "B", "", "C", "D", "", "E", "F"}};
    for (int r = 1; r <= 7; ++r) {
        std::vector<Hucre> s;
        for (int c = 0; c < 8; ++c) {
            if (c == 2 || c == 5) s.push_back("");
            else s.push_back(paragraf("<b>[ " + std::string(1, char('A' + c - (c > 2) - (c > 5))) + std::to_string(r) +
                                          " ]</b><br/>9-A | 1" + std::to_string(r) + "<br/>Ayşe Yılmaz<br/><font size=6>Matematik</font>",
                                      koltuk));
        }
        izgara.push_back(s);
    }
    auto plan = tablo(izgara, {120, 120, 30, 120, 120, 30, 120, 120}, {25, 55, 55, 55, 55, 55, 55, 55});
    plan->komut(Komut::hizala({0, 0}, {-1, -1}, Hizalama::ORTA)).komut(Komut::dikey_hizala({0, 0}, {-1, -1}, DikeyHizalama::ORTA));
    for (int c : {0, 1, 3, 4, 6, 7}) {
        plan->komut(Komut::arka_plan({c, 0}, {c, 0}, renk("#EAEAEA"))).komut(Komut::kutu({c, 0}, {c, 0}, 1, SIYAH));
        for (int r = 1; r <= 7; ++r) plan->komut(Komut::kutu({c, r}, {c, r}, 1, SIYAH));
    }

    belge.olustur({baslik, bosluk(4), paragraf("<b>9-A</b> Sınıfı Sınav Yeri Çizelgesi", stil(11, Hizalama::ORTA)),
                   paragraf("İĞÜŞÖÇ ığüşöç", stil(12)), paragraf(kacis("A & B <C>"), stil(12)), bosluk(2), liste,
                   sonraki_sablon("Landscape"), sayfa_sonu(), baslik, paragraf("9-A Sınav Salonu Oturma Planı", stil(11, Hizalama::ORTA)),
                   masa_tbl, bosluk(10), plan, sayfa_sonu()});
    ASSERT_TRUE(fs::exists(yol));
    EXPECT_EQ(belge.sayfa_sayisi(), 2);

    // pdfinfo çıktısında boşluk dizileri teke indirilir.
    std::string bilgi;
    for (char c : inceleme::arac("pdfinfo", {"-f", "1", "-l", "2", QString::fromStdString(yol)}))
        if (!(c == ' ' && !bilgi.empty() && bilgi.back() == ' ')) bilgi += c;
    EXPECT_NE(bilgi.find("Pages: 2\n"), std::string::npos) << bilgi;
    EXPECT_NE(bilgi.find("Page 1 size: 595 x 842 pts"), std::string::npos) << bilgi;
    EXPECT_NE(bilgi.find("Page 2 size: 842 x 595 pts"), std::string::npos) << bilgi;

    // pdffonts: Arimo ve Arimo Bold gömülü, Unicode eşlemeli.
    const std::string fontlar = inceleme::arac("pdffonts", {QString::fromStdString(yol)});
    std::istringstream ss(fontlar);
    std::string satir;
    int arimo = 0;
    while (std::getline(ss, satir)) {
        if (satir.rfind("Arimo", 0) != 0) continue;
        std::istringstream ts(satir);
        std::vector<std::string> t;
        for (std::string x; ts >> x;) t.push_back(x);
        ASSERT_GE(t.size(), 6u);
        EXPECT_EQ(t[t.size() - 5], "yes") << satir;   // emb
        EXPECT_EQ(t[t.size() - 3], "yes") << satir;   // uni
        ++arimo;
    }
    EXPECT_EQ(arimo, 2) << fontlar;

    const std::string metin = inceleme::pdftotext(yol);
    EXPECT_NE(metin.find("İĞÜŞÖÇ ığüşöç"), std::string::npos) << metin;
    EXPECT_NE(metin.find("A & B <C>"), std::string::npos);
    EXPECT_NE(metin.find("ZELVO TOVALİN ANADOLU LİSESİ"), std::string::npos);
    EXPECT_NE(metin.find("Öğrenci Şükrü Çağlar 12"), std::string::npos);
    EXPECT_NE(metin.find("ÖĞRETMEN MASASI / YAZI TAHTASI"), std::string::npos);

    // Gözle bakmak için derleme klasörüne bir kopya.
    std::error_code ec;
    fs::copy_file(yol, test::derleme_koku() / "tests" / "pdf_duzen_ornek.pdf", fs::copy_options::overwrite_existing, ec);
}

// Ölçüm fontun tasarım ölçülerinden: Arimo (Arial ölçülü) "A" 1366/2048 em,
// boşluk 569/2048 em; çizilen kelimenin poppler kutusu ölçülen genişlikte.
TEST_F(PdfDuzen, MetinGenisligiFontOlculerinden) {
    EXPECT_NEAR(metin_genisligi("AAAA", "ArimoTR", 10), 4 * 1366.0 / 2048 * 10, 1e-9);
    EXPECT_NEAR(metin_genisligi("A A", "ArimoTR", 7.35), (2 * 1366.0 + 569) / 2048 * 7.35, 1e-9);
    EXPECT_NEAR(metin_genisligi("", "ArimoTR", 10), 0, 1e-12);
    // Kalın yüz kendi ölçüleriyle (hmtx, Python ile ayrıca okundu): r 682/797, ğ 1139/1251.
    EXPECT_NEAR(metin_genisligi("rğ", "ArimoTR", 10), (682.0 + 1139) / 2048 * 10, 1e-9);
    EXPECT_NEAR(metin_genisligi("rğ", "ArimoTR-Bold", 10), (797.0 + 1251) / 2048 * 10, 1e-9);
    EXPECT_THROW(metin_genisligi("x", "YokBoyleFont", 10), PdfDuzenHatasi);
    EXPECT_TRUE(font_var_mi("Helvetica"));
    EXPECT_FALSE(font_var_mi("YokBoyleFont"));

    // Sağa ve ortaya yaslı metin: konum ölçülen genişlikten hesaplanır.
    Belge b = dikey_belge();
    const std::string kelime = "Öğrencİşğü";
    auto t = tablo({{kelime}, {kelime}}, {300});
    t->komut(Komut::font({0, 0}, {-1, -1}, "ArimoTR", 14))
        .komut(Komut::hizala({0, 0}, {0, 0}, Hizalama::SAG))
        .komut(Komut::hizala({0, 1}, {0, 1}, Hizalama::ORTA))
        .komut(Komut::sag_dolgu({0, 0}, {-1, -1}, 10))
        .hizala(Hizalama::SOL);
    Pdf pdf(b.pdf_uret({t}));
    ASSERT_TRUE(pdf.gecerli());
    const double w = metin_genisligi(kelime, "ArimoTR", 14);
    const auto kutular = pdf.kutular(0);
    ASSERT_EQ(kutular.size(), 2u);
    const double sol = 25 + 6;
    EXPECT_NEAR(kutular[0].yer.right(), sol + 300 - 10, 0.15);
    EXPECT_NEAR(kutular[0].yer.width(), w, 0.15);
    EXPECT_NEAR(kutular[1].yer.center().x(), sol + 6 + (300 - 6 - 10) / 2.0, 0.15);
}

// Paragraf işaretleri, kaçış, kaydırma.
TEST_F(PdfDuzen, ParagrafIsaretleriVeKaydirma) {
    EXPECT_EQ(kacis("A & B <C>"), "A &amp; B &lt;C&gt;");
    struct Durum {
        std::string isaretli, duz;
        int satir;
    };
    const std::vector<Durum> durumlar = {
        {"<b>ŞİŞLİ</b><br/><b>ığdır</b>", "ŞİŞLİ\nığdır", 2},
        {kacis("A & B <C>"), "A & B <C>", 1},
        {"a&nbsp;b &amp; &#351;&#x131;", "a\xC2\xA0" "b & şı", 1},
        {"<font name=\"ArimoTR-Bold\" size=\"6.5\">Fizik</font> Kimya", "Fizik Kimya", 1},
        {"[ B3 ]<br/><br/>BOŞ", "[ B3 ]\n\nBOŞ", 3},
        {"tanınmayan <x> & etiket", "tanınmayan <x> & etiket", 1},
        {"  çok   boşluk\n satır ", "çok boşluk satır", 1},
    };
    for (const auto& d : durumlar) {
        Paragraf p(d.isaretli, stil());
        p.sar(1000, 1000);
        EXPECT_EQ(p.duz_metin(), d.duz) << d.isaretli;
        EXPECT_EQ(p.satir_sayisi(), d.satir) << d.isaretli;
    }
    // Boyut ve font işareti genişliğe yansır.
    Paragraf kucuk("<font size=5>Matematik</font>", stil(10));
    kucuk.sar(1000, 1000);
    EXPECT_NEAR(kucuk.en_genis_satir(), metin_genisligi("Matematik", "ArimoTR", 5), 1e-9);
    Paragraf kalin("<b>Matematik</b>", stil(10));
    kalin.sar(1000, 1000);
    EXPECT_NEAR(kalin.en_genis_satir(), metin_genisligi("Matematik", "ArimoTR-Bold", 10), 1e-9);

    // Açgözlü kaydırma: satıra sığan en çok kelime.
    const double bir = metin_genisligi("kelime", "ArimoTR", 10), bosluk_w = metin_genisligi(" ", "ArimoTR", 10);
    Paragraf uzun("kelime kelime kelime kelime kelime", stil(10));
    Boyut b = uzun.sar(3 * bir + 2 * bosluk_w + 0.01, 1000);
    EXPECT_EQ(uzun.satir_sayisi(), 2);
    EXPECT_NEAR(b.yukseklik, 2 * 12.0, 1e-9);   // satır aralığı 1,2 x boyut
    uzun.sar(3 * bir + 2 * bosluk_w - 0.01, 1000);
    EXPECT_EQ(uzun.satir_sayisi(), 3);
    // Kutudan geniş tek kelime bölünmez.
    Paragraf tek("Kütüphanecilik", stil(10));
    tek.sar(20, 1000);
    EXPECT_EQ(tek.satir_sayisi(), 1);
    EXPECT_GT(tek.en_genis_satir(), 20);
    // Zemin ve kenar dolgusu yüksekliğe katılır.
    ParagrafStili z = stil(9);
    z.satir_araligi = 11;
    z.kenar_dolgusu = 6;
    z.arka_plan = renk("#CCCCCC");
    EXPECT_NEAR(Paragraf("MASA", z).sar(300, 100).yukseklik, 11 + 12, 1e-9);
}

// Tablo: sonraki komut kazanır, negatif numaralar, birleştirme, sabit satır
// yüksekliği, iç içe tablo, genişten ortalama.
TEST_F(PdfDuzen, TabloStilleriBirlestirmeVeIcIce) {
    Belge b = dikey_belge();
    auto t = tablo({{"Baş1", "Baş2", "Baş3"}, {"a1", "b1", "c1"}, {"BİRLEŞİK", "", "c2"}, {"a3", "b3", "c3"}}, {100, 100, 100},
                   {20, 20, 30, 20});
    t->komut(Komut::arka_plan({0, 0}, {-1, -1}, renk("#FF0000")))
        .komut(Komut::arka_plan({0, -1}, {-1, -1}, renk("#0000FF")))        // son satır
        .komut(Komut::arka_plan({-1, 0}, {-1, 0}, renk("#00FF00")))         // sağ üst hücre
        .komut(Komut::birlestir({0, 2}, {1, 2}))
        .komut(Komut::hizala({0, 2}, {0, 2}, Hizalama::ORTA))
        .komut(Komut::izgara({0, 0}, {-1, -1}, 1, SIYAH));
    EXPECT_EQ(t->satir_yukseklikleri(), (std::vector<double>{20, 20, 30, 20}));

    // İç içe tablo: dış hücre iç tablonun yüksekliği artı dolgular kadar.
    auto ic = tablo({{"iç1"}, {"iç2"}}, {80});
    ic->komut(Komut::kutu({0, 0}, {-1, -1}, 0.5, SIYAH));
    const double ic_h = ic->sar(0, 0).yukseklik;
    auto dis = tablo({{"sol", std::vector<AkisPtr>{ic}}}, {100, 120});
    dis->komut(Komut::hizala({1, 0}, {1, 0}, Hizalama::SAG));
    EXPECT_NEAR(dis->satir_yukseklikleri()[0], ic_h + 6, 1e-9);

    // 700 pt genişliğinde tablo dikey çerçevede ortalanır.
    auto genis = tablo({{"genişsol", "x"}}, {350, 350});
    genis->komut(Komut::sol_dolgu({0, 0}, {-1, -1}, 0));

    Pdf pdf(b.pdf_uret({t, bosluk(10), dis, bosluk(10), genis}));
    ASSERT_TRUE(pdf.gecerli());
    ASSERT_EQ(pdf.sayfa_sayisi(), 1);
    const double IC_G = 533.2755905511812;      // çerçevenin iç genişliği
    const double x0 = 31 + (IC_G - 300) / 2;    // ortalanmış tablonun sol kenarı
    ASSERT_FALSE(pdf.kutu(0, "Baş1").isNull());
    // Zeminler: genel kırmızı, sağ üst yeşil (sonra gelen kazanır), son satır mavi.
    const double r0 = pdf.kutu(0, "Baş1").center().y(), r3 = pdf.kutu(0, "a3").center().y();
    EXPECT_TRUE(renk_yakin(pdf.renk(0, x0 + 90, r0), QColor(255, 0, 0)));
    EXPECT_TRUE(renk_yakin(pdf.renk(0, x0 + 290, r0), QColor(0, 255, 0)));
    EXPECT_TRUE(renk_yakin(pdf.renk(0, x0 + 290, r3), QColor(0, 0, 255)));
    // Birleşik hücre: metin iki sütunun ortasında; aradaki dikey çizgi yok,
    // birleşik olmayan satırda var.
    const QRectF bir = pdf.kutu(0, "BİRLEŞİK");
    EXPECT_NEAR(bir.center().x(), x0 + 100, 0.3);
    const double r2_ust = pdf.kutu(0, "c2").top() - 5;
    EXPECT_TRUE(renk_yakin(pdf.renk(0, x0 + 100, r2_ust), QColor(255, 0, 0)));
    EXPECT_TRUE(renk_yakin(pdf.renk(0, x0 + 100, r0 - 6), SIYAH, 60));
    // İç içe tablo sağa yaslı: iç metin dış tablonun sağ kenarına yakın.
    // Dış tablo (220 pt) ortalanır; iç tablo hücresinin sağına yaslıdır:
    // iç metin iç tablonun sol kenarından 6 pt içeride başlar.
    const double dis_x = 31 + (IC_G - 220) / 2;
    EXPECT_NEAR(pdf.kutu(0, "sol").left(), dis_x + 6, 0.3);
    EXPECT_NEAR(pdf.kutu(0, "iç1").left(), dis_x + 100 + 120 - 6 - 80 + 6, 0.3);
    // Geniş tablo (700 pt) iki yana eşit taşar.
    EXPECT_NEAR(pdf.kutu(0, "x").left(), 31 + (IC_G - 700) / 2 + 350, 0.3);   // sol dolgu 0
}

// 120 satırlık tablo sayfalara bölünür; istenirse başlık her sayfada yinelenir.
TEST_F(PdfDuzen, UzunTabloSayfalaraBolunur) {
    for (const bool tekrar : {true, false}) {
        std::vector<std::vector<Hucre>> veri{{"BAŞLIK", "Değer"}};
        for (int i = 1; i <= 120; ++i) veri.push_back({"satır" + std::to_string(i), std::to_string(i * 7)});
        auto t = tablo(veri, {200, 100});
        t->komut(Komut::izgara({0, 0}, {-1, -1}, 0.5, SIYAH)).komut(Komut::font({0, 0}, {-1, -1}, "ArimoTR", 10));
        if (tekrar) t->basliklari_tekrarla(1);
        Belge b = dikey_belge();
        Pdf pdf(b.pdf_uret({paragraf("Önce bir paragraf", stil()), t}));
        ASSERT_TRUE(pdf.gecerli());
        // Satır 18 pt (12 + 3 + 3), iç alan 779,9 pt: üç sayfa.
        ASSERT_EQ(pdf.sayfa_sayisi(), 3);
        int toplam = 0, onceki = 0;
        for (int s = 0; s < pdf.sayfa_sayisi(); ++s) {
            EXPECT_EQ(pdf.kac_kez(s, "BAŞLIK"), (s == 0 || tekrar) ? 1 : 0) << "sayfa " << s;
            for (const auto& k : pdf.kutular(s))
                if (k.metin.rfind("satır", 0) == 0) {
                    const int no = std::stoi(k.metin.substr(6));
                    EXPECT_EQ(no, onceki + 1);   // sıra korunur, satır kaybolmaz
                    onceki = no;
                    ++toplam;
                }
        }
        EXPECT_EQ(toplam, 120);
        // Başlık yinelendiyse ikinci sayfanın başlığı çerçevenin tepesinde.
        if (tekrar) EXPECT_NEAR(pdf.kutu(1, "BAŞLIK").top(), 842 - A4.yukseklik + 25 + 6 + 3 + 1, 2.0);
    }
}

// Birlikte tutulan grup sayfanın kalanına sığmıyorsa bütünüyle yeni sayfaya
// geçer; grup olmadan ilk parça ilk sayfada kalır.
TEST_F(PdfDuzen, BirAradaGrupBirlikteTasinir) {
    const double ic_h = A4.yukseklik - 50 - 12;
    for (const bool grup : {true, false}) {
        std::vector<AkisPtr> icerik{paragraf("ÖZET", stil()), bosluk(100), paragraf("İMZA", stil())};
        Belge b = dikey_belge();
        std::vector<AkisPtr> akis{bosluk(ic_h - 60)};
        if (grup) akis.push_back(bir_arada(icerik));
        else akis.insert(akis.end(), icerik.begin(), icerik.end());
        Pdf pdf(b.pdf_uret(akis));
        ASSERT_EQ(pdf.sayfa_sayisi(), 2);
        EXPECT_EQ(pdf.kac_kez(0, "ÖZET"), grup ? 0 : 1);
        EXPECT_EQ(pdf.kac_kez(1, "ÖZET"), grup ? 1 : 0);
        EXPECT_EQ(pdf.kac_kez(1, "İMZA"), 1);
    }
}

// Sayfa sonu ve şablon geçişi: boş sayfa üretilmez; geçiş sonraki sayfada
// etkili olur; boş bir sayfada verilen geçiş o sayfayı o şablonla başlatır.
TEST_F(PdfDuzen, SayfaSonuVeSablonGecisi) {
    Belge b = dikey_belge();
    Pdf pdf(b.pdf_uret({sonraki_sablon("Landscape"), sayfa_sonu(), paragraf("bir", stil()), sonraki_sablon("Portrait"),
                        paragraf("iki", stil()), sayfa_sonu(), sayfa_sonu(), paragraf("üç", stil()), sonraki_sablon("Landscape"),
                        sayfa_sonu(), sayfa_sonu()}));
    ASSERT_EQ(pdf.sayfa_sayisi(), 2);
    EXPECT_GT(pdf.boyut(0).width(), pdf.boyut(0).height());   // ilk sayfa yatay
    EXPECT_LT(pdf.boyut(1).width(), pdf.boyut(1).height());
    EXPECT_EQ(pdf.kac_kez(0, "iki"), 1);
    EXPECT_EQ(pdf.kac_kez(1, "üç"), 1);
    EXPECT_THROW(b.pdf_uret({sonraki_sablon("YokBoyle")}), PdfDuzenHatasi);
}

// Uzun paragraf sayfalar arasında satır satır bölünür.
TEST_F(PdfDuzen, UzunParagrafBolunur) {
    std::string metin;
    for (int i = 0; i < 900; ++i) metin += "kelime" + std::to_string(i) + " ";
    Belge b = dikey_belge();
    Pdf pdf(b.pdf_uret({paragraf(metin, stil(12))}));
    ASSERT_GE(pdf.sayfa_sayisi(), 2);
    EXPECT_EQ(pdf.kac_kez(0, "kelime0"), 1);
    EXPECT_EQ(pdf.kac_kez(pdf.sayfa_sayisi() - 1, "kelime899"), 1);
}

// Sığdırılmış çerçeve uzun metni kutunun içinde tutar; kısa metni büyütmez.
TEST_F(PdfDuzen, SigdirilmisCerceveKutudaKalir) {
    std::string uzun;
    for (int i = 0; i < 60; ++i) uzun += "Öğrenci ";
    const double G = 150, H = 40;
    auto kucult = sigdir(G, H, {paragraf(uzun, stil(9))});
    const Boyut bt = kucult->sar(500, 500);
    EXPECT_LT(kucult->olcek(), 1.0);
    EXPECT_LE(bt.yukseklik, H + 1e-6);
    auto kisa = sigdir(G, H, {paragraf("Kısa", stil(9))});
    kisa->sar(500, 500);
    EXPECT_EQ(kisa->olcek(), 1.0);
    // Bölünmez satır (&nbsp;) genişliğe göre küçülür.
    auto satir = sigdir(G, H, {paragraf("S.&nbsp;Salonu:&nbsp;Kütüphane&nbsp;_&nbsp;A1&nbsp;çok&nbsp;uzun&nbsp;bir&nbsp;satır", stil(9))},
                        Hizalama::SAG);
    satir->sar(500, 500);
    EXPECT_LT(satir->olcek(), 1.0);

    // Tuval üstünde: bütün kelimeler kutunun içinde.
    Tuval tv(A4.genislik, A4.yukseklik);
    const double x = 100, y = 600;   // sol-alt
    tv.cerceve(x, y, G + 4, H + 4, {kucult});
    tv.cerceve(x, 400, G + 4, H + 4, {satir});
    Pdf pdf(tv.pdf());
    ASSERT_TRUE(pdf.gecerli());
    const double sayfa_h = pdf.boyut(0).height();
    int ogrenci = 0;
    for (const auto& k : pdf.kutular(0)) {
        if (k.metin != "Öğrenci") continue;
        ++ogrenci;
        EXPECT_GE(k.yer.left(), x + 2 - 0.5);
        EXPECT_LE(k.yer.right(), x + 2 + G + 0.5);
        EXPECT_GE(k.yer.top(), sayfa_h - (y + H + 4) + 2 - 1.0);
        EXPECT_LE(k.yer.bottom(), sayfa_h - y - 2 + 1.0);
    }
    EXPECT_EQ(ogrenci, 60);
    EXPECT_NE(inceleme::pdftotext("/dev/null").size(), 1u);   // araç çalışıyor
}

namespace {

// Hedefin yanında kalan geçici dosya var mı (yalnız hedef ve izinli dosyalar).
std::size_t dosya_sayisi(const fs::path& klasor) {
    return std::size_t(std::distance(fs::directory_iterator(klasor), fs::directory_iterator()));
}

// Yazma hatasının türü; yazma başarılıysa boş.
std::optional<YazmaHatasiTuru> yazmayi_dene(const std::string& yol, std::string* metin = nullptr) {
    try {
        dosyaya_guvenle_yaz(yol, QByteArray(20000, 'x'));
        return std::nullopt;
    } catch (const PdfYazmaHatasi& h) {
        EXPECT_EQ(h.yol(), yol);
        if (metin) *metin = h.what();
        return h.tur();
    }
}

// Yetkisiz bir kullanıcı (nobody) olarak ayrı süreçte yazmayı dener: root
// izinleri aştığı için izin hatası ancak böyle gerçekten kurulur. Çıkış kodu
// 10 + tür; başarı 0.
int yetkisiz_surecte_yaz(const std::string& yol) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        try {
            dosyaya_guvenle_yaz(yol, QByteArray(100, 'x'));
            ::_exit(0);
        } catch (const PdfYazmaHatasi& h) {
            ::_exit(10 + int(h.tur()));
        } catch (...) {
            ::_exit(1);
        }
    }
    int durum = 0;
    ::waitpid(pid, &durum, 0);
    return WIFEXITED(durum) ? WEXITSTATUS(durum) : -1;
}

}  // namespace

// Yazma hatalarının nedeni ayırt edilir ve kullanıcıya kendi metniyle
// söylenir; her durumda eski dosya olduğu gibi kalır, geçici dosya kalmaz.
TEST_F(PdfDuzen, YazmaHatalariNedenleriyleAyrilir) {
    const fs::path klasor = ev.yol() / "arsiv";
    fs::create_directories(klasor);
    const fs::path hedef = klasor / "liste.pdf";
    test::dosya_yaz(hedef, "ESKI");
    std::string metin;

    // 1. Dosya başka bir programda açık: flock ya da fcntl kilidi altında.
    for (int kilit_turu = 0; kilit_turu < 2; ++kilit_turu) {
        const int fd = ::open(hedef.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        if (kilit_turu == 0) {
            ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        } else {
            struct flock k {};
            k.l_type = F_WRLCK;
            k.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &k), 0);
        }
        EXPECT_EQ(yazmayi_dene(hedef.string(), &metin), YazmaHatasiTuru::DOSYA_KULLANIMDA) << kilit_turu;
        ::close(fd);
        EXPECT_EQ(metin,
                  "'liste.pdf' isimli dosya şu anda başka bir programda açık olduğu için üzerine yazılamıyor.\n\n"
                  "Lütfen açık olan dosyayı kapatıp tekrar deneyin.");
        EXPECT_EQ(test::dosya_oku(hedef), "ESKI");
        EXPECT_EQ(dosya_sayisi(klasor), 1u);
    }

    // 2. Klasöre yazma izni yok. root izinleri aştığı için yazma yetkisiz bir
    // kullanıcının sürecinde denenir.
    ::chmod(klasor.c_str(), 0500);
    if (::geteuid() == 0) {
        EXPECT_EQ(yetkisiz_surecte_yaz(hedef.string()), 10 + int(YazmaHatasiTuru::ERISIM_REDDI));
    } else {
        EXPECT_EQ(yazmayi_dene(hedef.string(), &metin), YazmaHatasiTuru::ERISIM_REDDI);
        EXPECT_EQ(metin, "'liste.pdf' isimli dosya kaydedilemedi: '" + klasor.string() +
                             "' klasörüne ya da dosyanın kendisine yazma izni yok.\n\n"
                             "Lütfen klasörün ve dosyanın yazma iznini denetleyip tekrar deneyin.");
    }
    ::chmod(klasor.c_str(), 0755);
    EXPECT_EQ(test::dosya_oku(hedef), "ESKI");
    EXPECT_EQ(dosya_sayisi(klasor), 1u);
    EXPECT_EQ(yazma_hatasi_turu(EACCES), YazmaHatasiTuru::ERISIM_REDDI);
    EXPECT_EQ(yazma_hatasi_turu(EROFS), YazmaHatasiTuru::ERISIM_REDDI);

    // 3. Disk dolu: dosya boyu sınırı yazmayı yarıda keser (root da aşamaz).
    {
        struct rlimit eski {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &eski), 0);
        auto eski_sinyal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit yeni = eski;
        yeni.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &yeni), 0);
        const auto tur = yazmayi_dene(hedef.string(), &metin);
        ::setrlimit(RLIMIT_FSIZE, &eski);
        std::signal(SIGXFSZ, eski_sinyal);
        EXPECT_EQ(tur, YazmaHatasiTuru::DISK_DOLU);
    }
    EXPECT_EQ(metin, "'liste.pdf' isimli dosya kaydedilemedi: diskte yeterli boş yer yok.\n\n"
                     "Lütfen diskte yer açıp tekrar deneyin.");
    EXPECT_EQ(yazma_hatasi_turu(ENOSPC), YazmaHatasiTuru::DISK_DOLU);
    EXPECT_EQ(test::dosya_oku(hedef), "ESKI");
    EXPECT_EQ(dosya_sayisi(klasor), 1u);

    // 4. Başka bir hata: klasör yok.
    EXPECT_EQ(yazmayi_dene((ev.yol() / "yok" / "x.pdf").string(), &metin), YazmaHatasiTuru::DIGER);
    EXPECT_EQ(metin, "'x.pdf' isimli dosya kaydedilemedi: klasör bulunamadı.\n\nLütfen '" + (ev.yol() / "yok").string() +
                         "' klasörünün var olduğunu ve erişilebilir olduğunu denetleyip tekrar deneyin.");

    // 5. Test kancası her adıma hata sokabilir; kaldırılınca yazma başarılı.
    const std::vector<std::pair<YazmaAdimi, int>> adimlar = {
        {YazmaAdimi::GECICI_DOSYA, EACCES}, {YazmaAdimi::YAZMA, ENOSPC}, {YazmaAdimi::DEGISTIRME, EBUSY}};
    for (const auto& [adim, kod] : adimlar) {
        yazma_kancasi_kur([adim = adim, kod = kod](YazmaAdimi a, const std::string&) { return a == adim ? kod : 0; });
        EXPECT_EQ(yazmayi_dene(hedef.string()), yazma_hatasi_turu(kod));
        EXPECT_EQ(test::dosya_oku(hedef), "ESKI");
        EXPECT_EQ(dosya_sayisi(klasor), 1u);
    }
    yazma_kancasi_kur(nullptr);
    Belge b = dikey_belge(hedef.string());
    b.olustur({paragraf("yeni", stil())});
    EXPECT_EQ(test::dosya_oku(hedef).substr(0, 5), "%PDF-");
}

// Baytları parça parça veren üretici (sınav kâğıtları belgeyi bellekte
// ikinci bir kopya kurmadan yazar): parçalar sırasıyla dosyaya geçer; üretici
// yarıda fırlatırsa (ör. bellek yetmedi) hata olduğu gibi çıkar, geçici dosya
// silinir, eski dosya kalır.
TEST_F(PdfDuzen, UreticidenParcaParcaYazmaVeYaridaKalanUretici) {
    const fs::path klasor = ev.yol() / "arsiv";
    fs::create_directories(klasor);
    const fs::path hedef = klasor / "kagitlar.pdf";
    test::dosya_yaz(hedef, "ESKI");
    EXPECT_THROW(dosyaya_guvenle_yaz(hedef.string(),
                                     [](const BaytYazici& yaz) {
                                         yaz("%PDF-", 5);
                                         throw std::bad_alloc();
                                     }),
                 std::bad_alloc);
    EXPECT_EQ(test::dosya_oku(hedef), "ESKI");
    EXPECT_EQ(dosya_sayisi(klasor), 1u);

    std::string beklenen;
    dosyaya_guvenle_yaz(hedef.string(), [&](const BaytYazici& yaz) {
        for (int i = 0; i < 3000; ++i) {
            const std::string parca(std::size_t(1 + i % 977), char('a' + i % 26));
            beklenen += parca;
            yaz(parca.data(), parca.size());
        }
        const std::string buyuk(std::size_t{3} << 20, 'z');   // tampondan büyük tek parça
        beklenen += buyuk;
        yaz(buyuk.data(), buyuk.size());
    });
    EXPECT_TRUE(test::dosya_oku(hedef) == beklenen);
    EXPECT_EQ(dosya_sayisi(klasor), 1u);
}

// Belge bir iş parçacığında da üretilir (sınav kâğıdı işi arka planda çalışır).
TEST_F(PdfDuzen, IsParcacigindaUretim) {
    QByteArray veri;
    std::string hata;
    std::thread is([&] {
        try {
            ttf_kaydet("ArimoTR-Is", (test::derleme_koku() / "assets" / "Arimo-Regular.ttf").string());
            Belge b = dikey_belge();
            veri = b.pdf_uret({paragraf("Şükrü İş Parçacığı", stil(12, Hizalama::SOL, "ArimoTR-Is"))});
        } catch (const std::exception& e) {
            hata = e.what();
        }
    });
    is.join();
    ASSERT_EQ(hata, "");
    Pdf pdf(veri);
    ASSERT_TRUE(pdf.gecerli());
    EXPECT_EQ(pdf.kac_kez(0, "Parçacığı"), 1);
}

// pdffonts'un listelediği yüz adları (sıralı); her biri gömülü ve Unicode eşlemeli olmalı.
std::vector<std::string> gomulu_yuzler(const std::string& yol) {
    std::vector<std::string> adlar;
    for (const auto& y : inceleme::yazi_yuzleri(yol)) {
        EXPECT_TRUE(y.gomulu && y.unicode) << y.ad;
        adlar.push_back(y.ad);
    }
    std::sort(adlar.begin(), adlar.end());
    return adlar;
}

// Yerleşik "Helvetica" adları programa gömülü Arimo yüzleridir: sistemde
// Helvetica yerine geçen başka bir yazı yüzü (Nimbus Sans, Liberation Sans)
// kurulu olsa da PDF'e yalnız bunlar girer; tablonun düz hücreleri de.
// Aynı baytlı yüz (assets'teki Arimo ile gömülü Arimo) PDF'e bir kez girer.
TEST_F(PdfDuzen, YalnizProgramlaGelenYuzler) {
    const std::string yol = (ev.yol() / "yuzler.pdf").string();
    Belge b = dikey_belge(yol);
    b.olustur({paragraf("<b>SISLI</b> igdir <i>egik</i> <b><i>ikisi</i></b>", stil(12, Hizalama::SOL, "Helvetica")),
               paragraf("Şükrü Çağlar", stil(12, Hizalama::SOL, "ArimoTR")), tablo({{"duz", "hucre"}})});
    EXPECT_EQ(gomulu_yuzler(yol), (std::vector<std::string>{"Arimo", "Arimo-Bold", "Arimo-BoldItalic", "Arimo-Italic"}));
    Pdf pdf(QByteArray::fromStdString(test::dosya_oku(yol)));
    for (const char* k : {"SISLI", "igdir", "egik", "ikisi", "Şükrü", "hucre"}) EXPECT_EQ(pdf.kac_kez(0, k), 1) << k;
    // Ölçüler Arimo'nun (Helvetica/Arial ölçülü) kendi tasarım ölçüleri.
    EXPECT_NEAR(metin_genisligi("AAAA", "Helvetica", 10), 4 * 1366.0 / 2048 * 10, 1e-9);
    EXPECT_NEAR(metin_genisligi("AAAA", "Helvetica-Bold", 10), 4 * 1479.0 / 2048 * 10, 1e-9);
    // Takma ad aynı yüzü verir; bilinmeyen yüz takma ad alamaz.
    takma_ad_kaydet("TakmaHelvetica", "Helvetica-Bold");
    EXPECT_NEAR(metin_genisligi("Şş", "TakmaHelvetica", 9), metin_genisligi("Şş", "Helvetica-Bold", 9), 1e-12);
    EXPECT_THROW(takma_ad_kaydet("X", "YokBoyleYuz"), PdfDuzenHatasi);
}

// Yüzde olmayan karakter başka bir yazı yüzünden alınmaz (PDF'e sistem
// fontu girmez): yüzün yerine koyma işaretiyle (U+FFFD) çizilir; denetim
// karakterleri hiç çizilmez. Ölçüm çizimle aynıdır.
TEST_F(PdfDuzen, EksikGlifYerineKoymaIsaretiyle) {
    const std::string metin = "Ab漢😀✅\x01" "c";
    EXPECT_NEAR(metin_genisligi(metin, "ArimoTR", 10), metin_genisligi("Ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "c", "ArimoTR", 10),
                1e-9);
    EXPECT_GT(metin_genisligi("\xEF\xBF\xBD", "Helvetica", 10), 0);
    const std::string yol = (ev.yol() / "eksik.pdf").string();
    Belge b = dikey_belge(yol);
    b.olustur({paragraf(metin, stil(12)), paragraf(metin, stil(12, Hizalama::SOL, "Helvetica"))});
    EXPECT_EQ(gomulu_yuzler(yol), std::vector<std::string>{"Arimo"});
    const std::string cikan = inceleme::pdftotext(yol);
    EXPECT_NE(cikan.find("Ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "c"), std::string::npos) << cikan;
    EXPECT_EQ(cikan.find("\x01"), std::string::npos);
}

// Kayıtlı dosya, sistemde aynı aile adıyla kurulu yazı yüzüne yenilmez:
// Arimo'nun bütün ilerlemeleri 1000 birime çekilmiş bir kopyası (aile adı
// yine "Arimo") kendi ölçüleriyle ölçülür ve çizilir; asıl Arimo da değişmez.
TEST_F(PdfDuzen, KayitliDosyaAyniAdliSistemYuzuneYenilmez) {
    std::string veri = test::dosya_oku(test::derleme_koku() / "assets" / "Arimo-Regular.ttf");
    auto oku16 = [&](std::size_t i) { return (unsigned(std::uint8_t(veri[i])) << 8) | std::uint8_t(veri[i + 1]); };
    auto oku32 = [&](std::size_t i) { return (oku16(i) << 16) | oku16(i + 2); };
    std::size_t hhea = 0, hmtx = 0;
    for (unsigned i = 0, n = oku16(4); i < n; ++i) {
        const std::string etiket = veri.substr(12 + 16 * i, 4);
        if (etiket == "hhea") hhea = oku32(12 + 16 * i + 8);
        if (etiket == "hmtx") hmtx = oku32(12 + 16 * i + 8);
    }
    ASSERT_TRUE(hhea && hmtx);
    for (unsigned g = 0, n = oku16(hhea + 34); g < n; ++g) {
        veri[hmtx + 4 * g] = char(1000 >> 8);
        veri[hmtx + 4 * g + 1] = char(1000 & 0xFF);
    }
    const fs::path kopya = ev.yol() / "Arimo-Degisik.ttf";
    test::dosya_yaz(kopya, veri);
    ttf_kaydet("Degisik", kopya.string());

    EXPECT_NEAR(metin_genisligi("AAAA", "Degisik", 10), 4 * 1000.0 / 2048 * 10, 1e-9);
    EXPECT_NEAR(metin_genisligi("AAAA", "ArimoTR", 10), 4 * 1366.0 / 2048 * 10, 1e-9);
    EXPECT_NEAR(metin_genisligi("AAAA", "Helvetica", 10), 4 * 1366.0 / 2048 * 10, 1e-9);
    Belge b = dikey_belge();
    Pdf pdf(b.pdf_uret({paragraf("AAAA", stil(20, Hizalama::SOL, "Degisik")), paragraf("BBBB", stil(20))}));
    EXPECT_NEAR(pdf.kutu(0, "AAAA").width(), 4 * 1000.0 / 2048 * 20, 1.0);
    EXPECT_NEAR(pdf.kutu(0, "BBBB").width(), 4 * 1366.0 / 2048 * 20, 1.0);
}
