// Takvim PDF'i uçtan uca: seviye seçimi ve başlık, dosya adı ve sayfa yönü,
// yazı boyutları, sayfa grupları, birleşen hücreler, kısaltmalar ve imza
// bloğu, renkli / düz, hata iletileri. Denetçiler: pdfinfo, pdffonts,
// pdftotext ve poppler (metin kutuları, piksel renkleri).
#include "servisler/cizelge_cikti/cizelge_cikti.h"

#include "ortak/test_yardimci.h"
#include "servisler/cizelge_cikti/cizelge_duzeni.h"
#include "platform/pdf_duzen/pdf_inceleme.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sys/file.h>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

const std::string PROGRAM = "I. Dönem 1. Yazılı Sınav Takvimi";

SinavGrubu grup(std::vector<std::string> s, std::string ders) {
    SinavGrubu g;
    g.siniflar = std::move(s);
    g.ders.ad = std::move(ders);
    return g;
}

TakvimOturumu oturum(std::string tarih, std::string saat, std::vector<SinavGrubu> olaylar) {
    return TakvimOturumu{std::move(tarih), "Pazartesi", std::move(saat), std::move(olaylar)};
}

// Boşlukları teke indirir (pdftotext satır kırıklarından bağımsız arama).
std::string duz(const std::string& s) { return std::regex_replace(s, std::regex("\\s+"), " "); }

std::string metin(const std::string& yol) { return duz(inceleme::pdftotext(yol)); }

QByteArray oku(const std::string& yol) {
    QFile f(QString::fromStdString(yol));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

bool iceriyor(const std::string& a, const std::string& b) { return a.find(b) != std::string::npos; }

TarihSaati gun(int y, unsigned m, unsigned d) {
    return [=] { return year_month_day{year{y}, month{m}, day{d}}; };
}

class CizelgeCikti : public ::testing::Test {
protected:
    void SetUp() override {
        kayit_merkezi_yukle();
        veritabanini_hazirla();
        ayar_kaydet("okul_adi", "Zelvo Tovalin Anadolu Lisesi");
        ayar_kaydet("egitim_yili_yil", "2025-2026");
    }
    void ogretmen(const std::string& ad, const std::string& unvan) {
        vt::Baglanti b;
        b.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES (?, ?)", {ad, unvan});
    }
    std::vector<std::string> pdfler() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(ARSIV_GENEL())) v.push_back(e.path().filename().string());
        return v;
    }
    test::GeciciEv ev;
};

const std::vector<std::string> OKUL = {"9-A", "9-B", "10-A", "10-B", "11-A", "12-A"};

std::vector<TakvimOturumu> kucuk_takvim() {
    return {
        oturum("12.01.2026", "2. Ders", {grup({"9-A", "9-B"}, "Matematik"), grup({"10-A", "10-B"}, "Kimya")}),
        oturum("12.01.2026", "5. Ders", {grup({"9-B", "10-A"}, "Fizik"), grup({"11-A", "12-A"}, "Tarih")}),
        oturum("13.01.2026", "3. Ders", {}),
    };
}

}  // namespace

// İki seviye: dikey sayfa, başlıkta seviye eki, dosya adı kuralı, gömülü font.
TEST_F(CizelgeCikti, IkiSeviyeDikeyBaslikVeDosyaAdi) {
    const std::string yol = cizelge_cikti_uretici(kucuk_takvim(), OKUL, PROGRAM, {"10", "9"});
    EXPECT_EQ(yol, (fs::path(ARSIV_GENEL()) / "I._Dönem_1._Yazılı_Sınav_Takvimi_9_10.pdf").string());
    ASSERT_TRUE(fs::exists(yol));

    const std::string bilgi = inceleme::arac("pdfinfo", {QString::fromStdString(yol)});
    EXPECT_TRUE(iceriyor(bilgi, "Pages:           1")) << bilgi;
    EXPECT_TRUE(iceriyor(bilgi, "595 x 842 pts (A4)")) << bilgi;
    const std::string fontlar = inceleme::arac("pdffonts", {QString::fromStdString(yol)});
    EXPECT_TRUE(iceriyor(fontlar, "Arimo-Bold ") && iceriyor(fontlar, "Arimo ")) << fontlar;
    EXPECT_FALSE(std::regex_search(fontlar, std::regex("Identity-H +no"))) << fontlar;   // hepsi gömülü

    const std::string m = metin(yol);
    EXPECT_TRUE(iceriyor(m, "ZELVO TOVALİN ANADOLU LİSESİ")) << m;
    EXPECT_TRUE(iceriyor(m, "2025-2026 EĞİTİM ÖĞRETİM YILI I. Dönem 1. Yazılı Sınav Takvimi (9, 10. SINIFLAR)")) << m;
    EXPECT_TRUE(iceriyor(duz(inceleme::pdftotext(yol, true)), "Tarih / Saat 9-A 9-B 10-A 10-B")) << m;
    EXPECT_FALSE(iceriyor(m, "11-A")) << m;
    EXPECT_TRUE(iceriyor(m, "12.01.2026 2. Ders")) << m;
    EXPECT_FALSE(iceriyor(m, "Pazartesi")) << m;
    EXPECT_TRUE(iceriyor(m, "13.01.2026 3. Ders - - - -")) << m;   // sınavsız oturum da satırdır
    // Kısaltma yok: lejant yok; imza bloğu unvanlarla.
    EXPECT_FALSE(iceriyor(m, "Kısaltmalar")) << m;
    EXPECT_TRUE(iceriyor(m, "Müdür Yardımcısı Okul Müdürü")) << m;

    // 9-A/9-B aynı ders: tek hücre; 9-B ile 10-A aynı ders ama ayrı seviye: iki hücre.
    inceleme::Pdf pdf(oku(yol));
    EXPECT_EQ(pdf.kac_kez(0, "Matematik"), 1);
    EXPECT_EQ(pdf.kac_kez(0, "Kimya"), 1);
    EXPECT_EQ(pdf.kac_kez(0, "Fizik"), 2);
    // Birleşik Matematik hücresi 9-A ile 9-B başlıklarının arasında; tek sütunluk Fizik 9-B'nin tam altında.
    const QRectF a = pdf.kutu(0, "9-A"), b = pdf.kutu(0, "9-B"), mat = pdf.kutu(0, "Matematik");
    EXPECT_GT(mat.center().x(), a.center().x() + 5);
    EXPECT_LT(mat.center().x(), b.center().x() - 5);
    EXPECT_NEAR(pdf.kutu(0, "Fizik").center().x(), b.center().x(), 1.0);

    // Aynı ad yeniden: üzerine yazılır.
    EXPECT_EQ(cizelge_cikti_uretici({}, OKUL, PROGRAM, {"9", "10"}), yol);
    EXPECT_EQ(pdfler().size(), 1u);
}

// Üç seviye ve sayısal olmayan seviye: sıralı ek, yatay sayfa; bütün okul: ek yok.
TEST_F(CizelgeCikti, SeviyeSirasiYonVeButunOkul) {
    const std::vector<std::string> okul = {"HZ-A", "9-A", "10-A", "11-A"};
    const std::string yol = cizelge_cikti_uretici(kucuk_takvim(), okul, PROGRAM, {"10", "9", "HZ"});
    EXPECT_EQ(fs::path(yol).filename().string(), "I._Dönem_1._Yazılı_Sınav_Takvimi_9_10_HZ.pdf");
    const std::string bilgi = inceleme::arac("pdfinfo", {QString::fromStdString(yol)});
    EXPECT_TRUE(iceriyor(bilgi, "842 x 595 pts (A4)")) << bilgi;
    std::string m = metin(yol);
    EXPECT_TRUE(iceriyor(m, "Sınav Takvimi (9, 10, HZ. SINIFLAR)")) << m;
    // Sütunlar: sayısal seviyeler önce, HZ sonda.
    EXPECT_TRUE(iceriyor(m, "Tarih / Saat 9-A 10-A HZ-A")) << m;

    const std::string hepsi = cizelge_cikti_uretici(kucuk_takvim(), okul, "II. Dönem 2. Yazılı Sınav Takvimi",
                                                    {"HZ", "9", "10", "11"});
    m = metin(hepsi);
    EXPECT_TRUE(iceriyor(m, "EĞİTİM ÖĞRETİM YILI II. Dönem 2. Yazılı Sınav Takvimi Tarih")) << m;
    EXPECT_FALSE(iceriyor(m, "SINIFLAR")) << m;
    // Program adındaki "_" başlıkta boşluk olur.
    m = metin(cizelge_cikti_uretici({}, okul, "Deneme_Takvimi", {"9"}));
    EXPECT_TRUE(iceriyor(m, "YILI Deneme Takvimi (9. SINIFLAR)")) << m;
}

// Yazı boyutları: üç seviyede ders/tarih/başlık 8/8/9, dört seviyede 6/6/7.
TEST_F(CizelgeCikti, YaziBoyutlariSeviyeSayisinaGore) {
    const std::vector<std::string> okul = {"9-A", "10-A", "11-A", "12-A"};
    const std::vector<TakvimOturumu> t = {oturum("12.01.2026", "2. Ders", {grup({"9-A"}, "Kimya")})};
    inceleme::Pdf uc(oku(cizelge_cikti_uretici(t, okul, PROGRAM, {"9", "10", "11"})));
    inceleme::Pdf dort(oku(cizelge_cikti_uretici(t, okul, PROGRAM, {"9", "10", "11", "12"})));
    auto oran = [&](const std::string& kelime) {
        return dort.kutu(0, kelime).height() / uc.kutu(0, kelime).height();
    };
    EXPECT_NEAR(oran("Kimya"), 6.0 / 8.0, 0.02);
    EXPECT_NEAR(oran("12.01.2026"), 6.0 / 8.0, 0.02);
    EXPECT_NEAR(oran("9-A"), 7.0 / 9.0, 0.02);
    // Lejant 7,5 pt, imza 10 pt: dört seviyede de aynı.
    EXPECT_NEAR(oran("Okul"), 1.0, 0.01);
}

// Seviye grupları sayfalara: 12 + 9 sınıf iki sayfa; uzun takvim sayfa
// aşınca başlık satırı yinelenir.
TEST_F(CizelgeCikti, SayfaGruplariVeYinelenenBaslik) {
    std::vector<std::string> okul;
    for (int i = 0; i < 12; ++i) okul.push_back("9-" + std::string(1, char('A' + i)));
    for (int i = 0; i < 9; ++i) okul.push_back("10-" + std::string(1, char('A' + i)));
    std::vector<TakvimOturumu> t;
    for (int g = 1; g <= 30; ++g)
        t.push_back(oturum(QString::asprintf("%02d.03.2026", g).toStdString(), "1. Ders",
                           {grup({"9-A", "10-A"}, "Biyoloji")}));
    const std::string yol = cizelge_cikti_uretici(t, okul, PROGRAM, {"9", "10"});
    inceleme::Pdf pdf(oku(yol));
    ASSERT_GE(pdf.sayfa_sayisi(), 3);
    // İlk grup (9) sayfa 0'dan; 10'luk grup yeni sayfada ve kendi başlık kutusuyla.
    int ikinci = -1;
    for (int s = 0; s < pdf.sayfa_sayisi(); ++s) {
        EXPECT_EQ(pdf.kac_kez(s, "Tarih"), 1) << s;   // her sayfada başlık satırı
        if (ikinci < 0 && pdf.kac_kez(s, "10-A") == 1) ikinci = s;
        if (ikinci < 0) {
            EXPECT_EQ(pdf.kac_kez(s, "9-L"), 1) << s;
        }
    }
    ASSERT_GT(ikinci, 0);
    EXPECT_EQ(pdf.kac_kez(ikinci, "ZELVO"), 1);
    EXPECT_EQ(pdf.kac_kez(ikinci, "9-A"), 0);
    EXPECT_EQ(pdf.kac_kez(0, "ZELVO"), 1);
    EXPECT_EQ(pdf.kac_kez(1, "ZELVO"), ikinci == 1 ? 1 : 0);   // tablonun devam sayfasında başlık kutusu yok
}

// Dar sütunlar (üç seviye, 20 sınıf, hepsi tek sütunluk hücre): kısaltmalar,
// seçmeli kısa biçimi, lejant; imza adları sayfanın iki yanında.
TEST_F(CizelgeCikti, KisaltmaLejantVeImza) {
    ogretmen("Ayşe Yılmaz", "Müdür Yardımcısı");
    ogretmen("Mehmet Demir", "Okul Müdürü");
    std::vector<std::string> okul;
    for (const char* sv : {"9", "10", "11"})
        for (char c : std::string("ABCDEFG")) okul.push_back(std::string(sv) + "-" + c);
    okul.pop_back();   // 20 sınıf: tek sayfa grubu
    const std::vector<std::string> dersler = {"Din Kültürü ve Ahlak Bilgisi", "Proje Hazırlama Çalışmaları Dersi",
                                              "SEÇMELİ FİZİK", "Kimya", "Rehberlik ve Yönlendirme",
                                              "Dünya Kültürleri"};
    std::vector<SinavGrubu> olaylar;
    for (std::size_t i = 0; i < okul.size(); ++i) olaylar.push_back(grup({okul[i]}, dersler[i % dersler.size()]));
    const std::string yol = cizelge_cikti_uretici({oturum("12.01.2026", "2. Ders", olaylar)}, okul, PROGRAM,
                                                  {"9", "10", "11"});
    const std::string m = metin(yol);
    EXPECT_TRUE(iceriyor(m, "Kısaltmalar: DİN: Din Kültürü ve Ahlak Bilgisi | PHÇD: Proje Hazırlama Çalışmaları "
                            "Dersi | S.: Seçmeli | REH: Rehberlik ve Yönlendirme Ayşe"))
        << m;
    inceleme::Pdf pdf(oku(yol));
    EXPECT_EQ(pdf.kac_kez(0, "DİN"), 4);         // dört hücre (lejantta "DİN:")
    EXPECT_EQ(pdf.kac_kez(0, "Kimya"), 3);       // sığan ad aynen
    EXPECT_EQ(pdf.kac_kez(0, "FİZİK"), 3);       // "S. FİZİK"
    EXPECT_EQ(pdf.kac_kez(0, "Kültürleri"), 3);   // 8 pt'de sığmaz, küçültülerek bütün basılır
    EXPECT_LT(pdf.kutu(0, "Kültürleri").height(), pdf.kutu(0, "Kimya").height() * 0.9);
    EXPECT_GT(pdf.kutu(0, "Kültürleri").height(), pdf.kutu(0, "Kimya").height() * 6.5 / 8 - 0.3);
    // İmza tablosu 250 / 302 / 250: adlar sayfanın iki yanında, unvanın üstünde.
    const double w = pdf.boyut(0).width();
    const QRectF ayse = pdf.kutu(0, "Ayşe"), mehmet = pdf.kutu(0, "Mehmet");
    EXPECT_LT(ayse.center().x(), w / 3);
    EXPECT_GT(mehmet.center().x(), 2 * w / 3);
    EXPECT_LT(ayse.bottom(), pdf.kutu(0, "Yardımcısı").top());
    EXPECT_NEAR(ayse.top(), mehmet.top(), 0.5);
    EXPECT_GT(ayse.top(), pdf.kutu(0, "Kısaltmalar:").bottom() + 30);
}

// Müdür yardımcısı yok: sol hücrede yalnız unvan. Öğretmen tablosu okunamıyor: belge yine çıkar.
TEST_F(CizelgeCikti, ImzaAdlariEksikVeyaOkunamaz) {
    ogretmen("Mehmet Demir", "Okul Müdürü");
    std::string m = metin(cizelge_cikti_uretici(kucuk_takvim(), OKUL, PROGRAM, {"9"}));
    EXPECT_TRUE(iceriyor(m, "Müdür Yardımcısı Mehmet Demir Okul Müdürü")) << m;

    {
        vt::Baglanti b;
        b.calistir("DROP TABLE ogretmenler");
    }
    m = metin(cizelge_cikti_uretici(kucuk_takvim(), OKUL, PROGRAM, {"9"}));
    EXPECT_TRUE(iceriyor(m, "Müdür Yardımcısı Okul Müdürü")) << m;
    EXPECT_FALSE(iceriyor(m, "Mehmet")) << m;
}

// Renkli: seviyenin rengi bütün okulun sırasından; "-" hücreleri zebra gölgesinde.
TEST_F(CizelgeCikti, RenkliVeDuz) {
    const std::vector<std::string> okul = {"9-A", "10-A", "10-B", "11-A"};
    const std::vector<TakvimOturumu> t = {
        oturum("12.01.2026", "2. Ders", {grup({"10-A"}, "Kimya")}),
        oturum("12.01.2026", "3. Ders", {grup({"10-B"}, "Fizik")}),
    };
    // Hücre zemini: kelimenin 3 pt solu; "-" hücresi: ilk "-" kutusunun 3 pt solu.
    auto zeminler = [&](bool renkli) {
        inceleme::Pdf pdf(oku(cizelge_cikti_uretici(t, okul, PROGRAM, {"10"}, renkli)));
        const QRectF kimya = pdf.kutu(0, "Kimya"), fizik = pdf.kutu(0, "Fizik"), tire = pdf.kutu(0, "-");
        return std::vector<QColor>{pdf.renk(0, kimya.left() - 3, kimya.center().y()),
                                   pdf.renk(0, fizik.left() - 3, fizik.center().y()),
                                   pdf.renk(0, tire.left() - 3, tire.center().y())};
    };
    EXPECT_EQ(zeminler(false), (std::vector<QColor>{QColor("#F9F9F9"), QColor("white"), QColor("#F9F9F9")}));
    // Ayar yok: Klasik Pastel; 10 ikinci seviye.
    EXPECT_EQ(zeminler(true), (std::vector<QColor>{QColor("#f2dec9"), QColor("#f2dec9"), QColor("#F9F9F9")}));
    ayar_kaydet("takvim_renk_paleti", "🌸 Bahar Esintisi");
    EXPECT_EQ(zeminler(true)[0], QColor("#ffd6a5"));
    ayar_kaydet("takvim_renk_paleti", "Eski Bir Palet");
    EXPECT_EQ(zeminler(true)[0], QColor("#f2dec9"));
}

// Seçilen seviyede sınıf yok: kullanıcı iletisi, dosyaya dokunulmaz.
TEST_F(CizelgeCikti, SeviyedeSinifYok) {
    for (const std::vector<std::string>& sv : {std::vector<std::string>{"13"}, std::vector<std::string>{}}) {
        try {
            cizelge_cikti_uretici(kucuk_takvim(), OKUL, PROGRAM, sv);
            ADD_FAILURE();
        } catch (const CizelgeCiktiHatasi& h) {
            EXPECT_STREQ(h.what(), "Seçilen seviyelere ait hiç sınıf bulunamadı!");
        }
    }
    EXPECT_TRUE(pdfler().empty());
    // Seviye kırpılarak karşılaştırılır.
    EXPECT_NO_THROW(cizelge_cikti_uretici({}, {" 9 -A"}, PROGRAM, {"9"}));
}

// Eğitim yılı ayarı boş: tarihten tahmin; okul adı yok: varsayılan.
TEST_F(CizelgeCikti, EgitimYiliTahminiVeOkulAdiVarsayilani) {
    ayar_kaydet("egitim_yili_yil", "");
    {
        vt::Baglanti b;
        b.calistir("DELETE FROM dagitim_ayarlari WHERE ayar_adi = ?", {"okul_adi"});
    }
    std::string m = metin(cizelge_cikti_uretici({}, OKUL, PROGRAM, {"9"}, false, gun(2025, 9, 15)));
    EXPECT_TRUE(iceriyor(m, "OKUL ADI BELİRTİLMEDİ 2025-2026 EĞİTİM ÖĞRETİM YILI")) << m;
    m = metin(cizelge_cikti_uretici({}, OKUL, PROGRAM, {"9"}, false, gun(2025, 3, 15)));
    EXPECT_TRUE(iceriyor(m, "2024-2025 EĞİTİM ÖĞRETİM YILI")) << m;
}

// Hedef dosya başka programda açık (kilitli): kullanıcı iletisi, eski dosya
// yerinde. Yazma izni yok, disk dolu ve klasör yok "dosya açık" sayılmaz:
// her biri dosyanın kaydedilmediğini ve nedenini söyleyen kendi metniyle geçer.
TEST_F(CizelgeCikti, YazmaHatalariNedenleriyle) {
    const std::string yol = cizelge_cikti_uretici({}, OKUL, PROGRAM, {"9"});
    const QByteArray eski = oku(yol);
    std::string ileti;
    {
        const int fd = ::open(yol.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        try {
            cizelge_cikti_uretici(kucuk_takvim(), OKUL, PROGRAM, {"9"});
        } catch (const CizelgeCiktiHatasi& h) {
            ileti = h.what();
        }
        ::close(fd);
    }
    EXPECT_EQ(ileti,
              "PDF Dosyası Açık!\n\n'I._Dönem_1._Yazılı_Sınav_Takvimi_9.pdf' isimli dosya şu anda başka bir programda "
              "açık olduğu için üzerine yazılamıyor.\n\nLütfen açık olan dosyayı kapatıp tekrar deneyin.");
    EXPECT_EQ(oku(yol), eski);
    EXPECT_EQ(pdfler().size(), 1u);

    const std::vector<std::tuple<pdf::YazmaAdimi, int, pdf::YazmaHatasiTuru, std::string>> durumlar = {
        {pdf::YazmaAdimi::GECICI_DOSYA, EACCES, pdf::YazmaHatasiTuru::ERISIM_REDDI, "yazma izni yok"},
        {pdf::YazmaAdimi::YAZMA, EDQUOT, pdf::YazmaHatasiTuru::DISK_DOLU, "diskte yeterli boş yer yok"}};
    for (const auto& [adim, kod, tur, neden] : durumlar) {
        pdf::yazma_kancasi_kur([adim = adim, kod = kod](pdf::YazmaAdimi a, const std::string&) { return a == adim ? kod : 0; });
        try {
            cizelge_cikti_uretici(kucuk_takvim(), OKUL, PROGRAM, {"9"});
            ADD_FAILURE();
        } catch (const CizelgeCiktiHatasi& h) {
            ADD_FAILURE() << h.what();
        } catch (const pdf::PdfYazmaHatasi& h) {
            EXPECT_EQ(h.tur(), tur);
            const std::string m = h.what();
            EXPECT_EQ(m.rfind("'I._Dönem_1._Yazılı_Sınav_Takvimi_9.pdf' isimli dosya kaydedilemedi: ", 0), 0u) << m;
            EXPECT_NE(m.find(neden), std::string::npos) << m;
        }
        pdf::yazma_kancasi_kur(nullptr);
        EXPECT_EQ(oku(yol), eski);
        EXPECT_EQ(pdfler().size(), 1u);
    }

    // Arşiv klasörü yok: başka bir yazma hatası, olduğu gibi geçer.
    fs::remove_all(ARSIV_GENEL());
    try {
        cizelge_cikti_uretici({}, OKUL, PROGRAM, {"9"});
        ADD_FAILURE();
    } catch (const CizelgeCiktiHatasi&) {
        ADD_FAILURE();
    } catch (const pdf::PdfYazmaHatasi& h) {
        EXPECT_EQ(h.tur(), pdf::YazmaHatasiTuru::DIGER);
        EXPECT_NE(std::string(h.what()).find("klasör bulunamadı"), std::string::npos) << h.what();
    }
}

// Rastgele okullar ve takvimler (seviyeler, 20'yi aşan seviye, sayfa aşan
// oturum sayısı, seviyeler arası ortak sınavlar, renkli / düz): her sınav her
// sayfa grubunda bitişik aynı seviye sınıflarının her koşusu için tam bir kez,
// kendi oturumunun satırında ve kendi sınıflarının sütununda basılır; sınavsız
// sınıflar "-" alır; Türkçe harfler olduğu gibi kalır. Ders adları dört harflik
// tek kelimedir: sığmazsa "ad." kısaltmasına düşer, yine tanınır.
TEST_F(CizelgeCikti, RastgeleTakvimlerdeHerSinavYerinde) {
    std::mt19937 rng(7341);
    auto zar = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const std::vector<std::string> harfler = {"ç", "ğ", "ı", "ö", "ş", "ü", "a", "e", "k", "m", "r", "t"};
    const std::vector<std::string> buyukler = {"Ç", "Ğ", "İ", "Ö", "Ş", "Ü", "I", "B", "D"};
    const std::vector<std::string> tum_seviyeler = {"9", "10", "11", "12", "HZ"};
    const std::regex tarih_parcasi("[0-9.]+");

    for (int deneme = 0; deneme < 8; ++deneme) {
        // Okul: her seviyede 1-8 sınıf, bazen bir seviyede 20'den çok.
        std::vector<std::string> okul;
        const int buyuk_seviye = zar(0, 2) == 0 ? zar(0, 4) : -1;
        for (int sv = 0; sv < 5; ++sv) {
            const int adet = sv == buyuk_seviye ? zar(21, 26) : zar(0, 8);
            for (int i = 0; i < adet; ++i) okul.push_back(tum_seviyeler[sv] + "-" + char('A' + i));
        }
        std::shuffle(okul.begin(), okul.end(), rng);
        std::vector<std::string> secilen;
        for (const auto& sv : tum_seviyeler)
            if (zar(0, 1)) secilen.push_back(sv);
        std::vector<std::string> basilan;
        for (const auto& s : okul)
            if (std::find(secilen.begin(), secilen.end(), s.substr(0, s.find('-'))) != secilen.end())
                basilan.push_back(s);
        if (basilan.empty()) continue;

        // Takvim: her oturumda sınıflar en çok bir sınava girer; her sınavın adı tek.
        std::set<std::string> adlar;
        std::map<std::string, std::pair<int, std::set<std::string>>> sinavlar;   // ad -> (oturum, sınıflar)
        std::vector<TakvimOturumu> takvim;
        const int oturum_sayisi = zar(0, 45);
        for (int o = 0; o < oturum_sayisi; ++o) {
            std::vector<std::string> bos = okul;
            std::shuffle(bos.begin(), bos.end(), rng);
            std::vector<SinavGrubu> olaylar;
            while (!bos.empty() && zar(0, 3)) {
                std::string ad;
                do {
                    ad = buyukler[std::size_t(zar(0, 8))];
                    for (int i = 0; i < 3; ++i) ad += harfler[std::size_t(zar(0, 11))];
                } while (!adlar.insert(ad).second);
                const int n = std::min<int>(int(bos.size()), zar(0, 3) ? zar(1, 3) : zar(4, 12));
                std::vector<std::string> s(bos.end() - n, bos.end());
                bos.resize(bos.size() - std::size_t(n));
                std::sort(s.begin(), s.end());   // sınıf sırası hücre birleşimini etkilemez
                sinavlar[ad] = {o, {s.begin(), s.end()}};
                olaylar.push_back(grup(s, ad));
            }
            char tarih[32];
            std::snprintf(tarih, sizeof tarih, "%02d.%02d.2026", o % 28 + 1, o / 28 + 1);
            takvim.push_back(oturum(tarih, std::to_string(o % 8 + 1) + ". Ders", olaylar));
        }

        const std::string yol = cizelge_cikti_uretici(takvim, okul, PROGRAM, secilen, zar(0, 1));
        inceleme::Pdf pdf(oku(yol));
        ASSERT_TRUE(pdf.gecerli());

        // Her sayfa: başlık satırındaki sınıflar (x), oturum satırları (tarih
        // kutusunun y'si), ders hücreleri.
        std::map<int, int> oturum_gorunme;
        std::map<std::string, int> sinav_gorunme;
        std::map<std::string, int> sinif_sayfa_sayisi;
        for (int sf = 0; sf < pdf.sayfa_sayisi(); ++sf) {
            SCOPED_TRACE("deneme " + std::to_string(deneme) + " sayfa " + std::to_string(sf));
            const auto kutular = pdf.kutular(sf);
            const QRectF tarih_kutusu = pdf.kutu(sf, "Tarih");
            if (tarih_kutusu.isEmpty()) continue;   // yalnız lejant / imza sayfası
            std::vector<std::pair<double, std::string>> sutunlar;
            std::map<double, int> satirlar;   // satır ortası y -> oturum
            for (const auto& k : kutular) {
                if (std::abs(k.yer.center().y() - tarih_kutusu.center().y()) < 1 &&
                    std::find(basilan.begin(), basilan.end(), k.metin) != basilan.end()) {
                    sutunlar.push_back({k.yer.center().x(), k.metin});
                    ++sinif_sayfa_sayisi[k.metin];
                }
                int gun = 0, ay = 0;
                if (std::sscanf(k.metin.c_str(), "%2d.%2d.2026", &gun, &ay) == 2 && k.yer.left() < tarih_kutusu.right()) {
                    const int o = (ay - 1) * 28 + gun - 1;
                    satirlar[k.yer.bottom()] = o;
                    ++oturum_gorunme[o];
                }
            }
            ASSERT_FALSE(sutunlar.empty());
            std::sort(sutunlar.begin(), sutunlar.end());
            auto satir_bul = [&](double y) {
                int en_yakin = -1;
                double fark = 1e9;
                for (const auto& [sy, o] : satirlar)
                    if (std::abs(sy - y) < fark) fark = std::abs(sy - y), en_yakin = o;
                return fark < 6 ? en_yakin : -1;
            };
            // Beklenen: bu sayfadaki sütun sırasıyla her oturumun koşuları.
            std::map<int, std::vector<std::tuple<std::string, double, double>>> beklenen;   // oturum -> (metin, x1, x2)
            for (const auto& [y, o] : satirlar) {
                std::size_t i = 0;
                while (i < sutunlar.size()) {
                    std::string ad = "-";
                    for (const auto& [a, sv] : sinavlar)
                        if (sv.first == o && sv.second.count(sutunlar[i].second)) ad = a;
                    const std::string seviye = sutunlar[i].second.substr(0, sutunlar[i].second.find('-'));
                    std::size_t j = i;
                    while (ad != "-" && j + 1 < sutunlar.size() && sinavlar[ad].second.count(sutunlar[j + 1].second) &&
                           sutunlar[j + 1].second.substr(0, sutunlar[j + 1].second.find('-')) == seviye)
                        ++j;
                    beklenen[o].push_back({ad, sutunlar[i].first, sutunlar[j].first});
                    i = j + 1;
                }
            }
            // Basılan: tarih sütununun sağındaki her kelime bir hücredir.
            std::map<int, std::vector<std::tuple<std::string, double, double>>> bulunan;
            for (const auto& k : kutular) {
                // Tarih hücresi (tarih, "N. Ders") ve başlık satırı dışarıda.
                if (k.yer.top() <= tarih_kutusu.bottom() || k.metin == "Ders" ||
                    std::regex_match(k.metin, tarih_parcasi))
                    continue;
                const int o = satir_bul(k.yer.center().y());
                if (o < 0) continue;   // lejant, imza
                std::string m = k.metin;
                if (m != "-" && m.ends_with(".")) m.pop_back();
                bulunan[o].push_back({m, k.yer.center().x(), k.yer.center().x()});
                if (m != "-") ++sinav_gorunme[m];
            }
            for (auto& [o, hucreler] : beklenen) {
                SCOPED_TRACE("oturum " + std::to_string(o));
                auto& b = bulunan[o];
                std::sort(b.begin(), b.end(), [](const auto& x, const auto& y) { return std::get<1>(x) < std::get<1>(y); });
                ASSERT_EQ(b.size(), hucreler.size());
                for (std::size_t i = 0; i < b.size(); ++i) {
                    const auto& [ad, x1, x2] = hucreler[i];
                    EXPECT_EQ(std::get<0>(b[i]), ad) << i;
                    const double x = std::get<1>(b[i]);
                    if (x1 == x2) EXPECT_NEAR(x, x1, 2.0) << ad;
                    else EXPECT_TRUE(x > x1 && x < x2) << ad;
                }
            }
        }
        // Her oturum her sayfa grubunda bir kez; her sınıf en az bir sayfada; her sınav basıldı.
        const auto gruplar = cizelge::sayfa_gruplari(basilan);
        for (int o = 0; o < oturum_sayisi; ++o) EXPECT_EQ(oturum_gorunme[o], int(gruplar.size())) << deneme << " " << o;
        for (const auto& s : basilan) EXPECT_GE(sinif_sayfa_sayisi[s], 1) << s;
        for (const auto& [ad, sv] : sinavlar) {
            bool var = false;
            for (const auto& s : sv.second) var |= std::find(basilan.begin(), basilan.end(), s) != basilan.end();
            EXPECT_EQ(sinav_gorunme[ad] > 0, var) << ad;
        }
    }
}
