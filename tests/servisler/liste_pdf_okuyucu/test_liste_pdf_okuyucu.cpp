#include "platform/okuma_sureci/okuma_kancasi.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "platform/pdf_okuma/pdf_okuma.h"
#include "servisler/liste_pdf_okuyucu/liste_fikstur.h"
#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using namespace sinif_listesi;
using liste_test::OgrenciDurumu;

namespace {

struct ListeVt : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        kayit_merkezi_yukle();
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
    std::string yol(const std::string& ad) const { return (ev.yol() / ad).string(); }
};

}  // namespace

TEST(SinifListesiKurallari, BasliklarHerDesenle) {
    struct Durum {
        const char* metin;
        const char* siki;    // tam yükleme PDF okuyucusu (DESEN_YENI_SIKI)
        const char* yeni;    // diğer okuyucular (DESEN_YENI)
    };
    // "" tanınmayan, "ANA" ana sınıfı.
    const Durum durumlar[] = {
        {"9. SINIF / A ŞUBESİ SINIF LİSTESİ", "9-A", "9-A"},
        // Sıkı desene uymayan ama sınıfı adlandıran başlık da o sınıfı açar.
        {"9.SINIF / A ŞUBESİ SINIF LİSTESİ", "9-A", "9-A"},
        {"09. SINIF / A ŞUBESİ SINIF LİSTESİ", "09-A", "09-A"},
        {"10.  SINIF-B ŞUBESİ SINIF LİSTESİ", "10-B", "10-B"},
        {"11. sınıf / ç şubesi sınıf listesi", "11-Ç", "11-Ç"},
        {"HAZIRLIK SINIFI / A ŞUBESİ SINIF LİSTESİ", "HZ-A", "HZ-A"},
        {"HAZIRLIK SINIFI / A SINIF LİSTESİ", "HZ-A", "HZ-A"},
        {"AL - 10 SINIF / B SINIF LİSTESİ", "10-B", "10-B"},
        {"MTAL-12. SINIF / Ş SINIF LİSTESİ", "12-Ş", "12-Ş"},
        {"ANA SINIFI / A ŞUBESİ SINIF LİSTESİ", "ANA", "ANA"},
        {"ANASINIFI A ŞUBESİ SINIF LİSTESİ", "ANA", "ANA"},
        {"SINIF LİSTESİ (devam)", "", ""},
    };
    for (const auto& d : durumlar) {
        const std::string u = tr_upper(d.metin);
        EXPECT_TRUE(baslik_mi(u)) << d.metin;
        for (auto [desen, beklenen] : {std::pair{NumaraliDesen::YeniSiki, d.siki}, {NumaraliDesen::Yeni, d.yeni}}) {
            const BaslikSonucu s = baslik_coz(u, desen);
            const std::string bulunan = s.tur == BaslikSonucu::AnaSinifi ? "ANA"
                                        : s.tur == BaslikSonucu::Sinif   ? s.sinif_adi
                                                                         : "";
            EXPECT_EQ(bulunan, beklenen) << d.metin;
        }
    }
    // 1. geçiş: eğik çizgili biçim yalnız PDF'te, "ŞUBESİ"li biçim ikisinde de.
    EXPECT_EQ(hazirlik_sinifi(tr_upper("HAZIRLIK SINIFI / A SINIF LİSTESİ"), IlkGecisDeseni::HzEgik), "HZ-A");
    EXPECT_EQ(hazirlik_sinifi(tr_upper("HAZIRLIK SINIFI / A SINIF LİSTESİ"), IlkGecisDeseni::HzSube), std::nullopt);
    EXPECT_EQ(hazirlik_sinifi(tr_upper("HAZIRLIK SINIFI / B ŞUBESİ SINIF LİSTESİ"), IlkGecisDeseni::HzEgik), "HZ-B");
    EXPECT_EQ(hazirlik_sinifi(tr_upper("HAZIRLIK SINIFI B ŞUBESİ SINIF LİSTESİ"), IlkGecisDeseni::HzSube), "HZ-B");
    EXPECT_FALSE(baslik_mi(tr_upper("Sınıf Öğretmeni: Ayşe Kaya")));
}

TEST(SinifListesiKurallari, PdfOgrenciSatirlari) {
    struct Durum {
        const char* satir;
        bool ogrenci;
        const char* no;
        const char* ad;
        const char* cinsiyet;
    };
    const Durum durumlar[] = {
        {"12. 123 Ayşe Yılmaz Kız Yatılı", true, "123", "AYŞE YILMAZ", "Kız"},
        {"3 0123 ismail ışık Erkek", true, "0123", "İSMAİL IŞIK", "Erkek"},
        {"123 Ali Veli", true, "123", "ALİ VELİ", "Erkek"},
        {"3 123 Ali Veli", true, "123", "ALİ VELİ", "Erkek"},
        // Soyadında "kız" geçen erkek öğrenci, cinsiyet sütunundan okunur.
        {"123 Mehmet Kızıltaş Erkek", true, "123", "MEHMET KIZILTAŞ", "Erkek"},
        {"4 124 Selin Kaya kız", true, "124", "SELİN KAYA", "Kız"},
        // Cinsiyet sütunu yoksa satırda "KIZ" geçip geçmediğine bakılır.
        {"5 125 Ayşe Kızılay", true, "125", "AYŞE KIZILAY", "Kız"},
        {"6 126 Ali Veli Gündüzlü Burslu", true, "126", "ALİ VELİ", "Erkek"},
        {"3 123 Erkek", true, "123", "", "Erkek"},   // ad boş: öğrenci değil
        {"1 2", true, "2", "", "Erkek"},
        {"Sayfa 1 / 2", false, "", "", ""},
        {"S.No Okul No Adı Soyadı", false, "", "", ""},
        {"123", false, "", "", ""},
        {"12a 123 Ali", false, "", "", ""},
    };
    for (const auto& d : durumlar) {
        auto o = pdf_ogrenci_satiri(pdf_birimi(d.satir));
        ASSERT_EQ(o.has_value(), d.ogrenci) << d.satir;
        if (!o) continue;
        EXPECT_EQ(*o, (ListeOgrencisi{d.no, d.ad, d.cinsiyet})) << d.satir;
    }
}

// Yalnız ASCII'den oluşan satır kısa yoldan okunur (Qt'ye dönüştürülmeden,
// öğrenci olamayacağı hemen görülürse hiç bölünmeden); sonucu, aynı satırın
// başına ad_temizle'nin attığı sıfır genişlikli bir boşluk (U+200B) konup
// bütün kurallardan geçirilmesiyle aynıdır. Rakam, nokta, boşluk, sekme,
// denetim karakterleri ve cinsiyet sözcüklerinin harflerinden rastgele satırlar.
TEST(SinifListesiKurallari, AsciiSatirinKisaYoluButunKurallarlaAyni) {
    const std::string abece = "0123456789. . \t\x01\x7f\x1fKkIiZzEeRrAa";
    std::uint64_t durum = 12345;
    auto rastgele = [&](std::uint64_t n) {
        durum = durum * 6364136223846793005ULL + 1442695040888963407ULL;
        return (durum >> 33) % n;
    };
    auto yazi = [](const std::optional<ListeOgrencisi>& o) {
        return o ? o->okul_no + "|" + o->adi_soyadi + "|" + o->cinsiyet : std::string("yok");
    };
    int ogrenci = 0;
    for (int i = 0; i < 200'000; ++i) {
        std::string satir;
        const auto boy = rastgele(14);
        for (std::uint64_t k = 0; k < boy; ++k) satir += abece[rastgele(abece.size())];
        const auto kisa = pdf_ogrenci_satiri(pdf_birimi(satir));
        ASSERT_EQ(yazi(kisa), yazi(pdf_ogrenci_satiri(pdf_birimi("\u200b" + satir)))) << satir;
        ogrenci += kisa.has_value();
    }
    EXPECT_GT(ogrenci, 1000);   // satırların bir kısmı öğrenci satırıdır
}

TEST(SinifListesiKurallari, IkiGecisVeSinifDurumu) {
    std::vector<Birim> b;
    for (const char* s : {"12 999 Önce Gelen Kız", "HAZIRLIK SINIFI / A SINIF LİSTESİ", "1 100 Hz Öğrenci",
                          "9. SINIF / A ŞUBESİ SINIF LİSTESİ", "1 101 Ali Veli", "SINIF LİSTESİ", "2 102 Can Er",
                          "ANA SINIFI / A ŞUBESİ SINIF LİSTESİ", "1 103 Minik Kuş", "SINIF LİSTESİ", "2 104 Ufak",
                          "10. SINIF / B ŞUBESİ SINIF LİSTESİ", "1 105 Elif Su Kız"})
        b.push_back(pdf_birimi(s));
    const ListeOkumasi l = oku(b, {IlkGecisDeseni::HzEgik, NumaraliDesen::YeniSiki});
    EXPECT_EQ(l.hz_siniflari, std::vector<std::string>{"HZ-A"});
    std::vector<std::string> ozet;
    for (const auto& o : l.olaylar)
        ozet.push_back(o.tur == Olay::AnaSinifi ? "ANA" : o.tur == Olay::Sinif ? o.sinif_adi : o.ogrenci.okul_no);
    EXPECT_EQ(ozet, (std::vector<std::string>{"HZ-A", "100", "9-A", "101", "102", "ANA", "10-B", "105"}));
}

TEST_F(ListeVt, TamYuklemeTabloluPdftenEskiKayitlariSiler) {
    liste_test::kayitlari_yaz({{"77", "ESKİ ÖĞRENCİ", "12-Z"}});
    ASSERT_EQ(liste_test::salonlar().count("Salon-1"), 1u);   // şablon salon, sıralarıyla
    ASSERT_GT(liste_test::say("salon_siralar"), 0);
    const std::string pdf = yol("liste.pdf");
    fikstur::sinif_listesi_yaz(pdf, 3, 5);   // 9. SINIF / A, 10. SINIF / B, 11. SINIF / C

    const CozumlemeSonucu s = eokul_pdf_cozumle(pdf);
    EXPECT_EQ(s.yeni_sinif, 3);
    EXPECT_EQ(s.yeni_ogrenci, 15);
    EXPECT_EQ(s.ek_mesaj, "");
    EXPECT_EQ(liste_test::siniflar(), (std::vector<std::string>{"10-B", "11-C", "9-A"}));
    EXPECT_EQ(liste_test::salonlar(),
              (std::map<std::string, std::string>{{"10-B", "7x3"}, {"11-C", "7x3"}, {"9-A", "7x3"}}));
    EXPECT_EQ(liste_test::say("salon_siralar"), 0);
    const auto o = liste_test::ogrenciler();
    ASSERT_EQ(o.size(), 15u);
    EXPECT_EQ(o.at("1001"), (OgrenciDurumu{"AYŞE YILMAZ", "Kız", "9-A", "Normal", "Sınıf Sınavı"}));
    EXPECT_EQ(o.at("1002"), (OgrenciDurumu{"MEHMET KAYA", "Erkek", "9-A", "Normal", "Sınıf Sınavı"}));
    EXPECT_EQ(o.at("1015").sinif, "11-C");
    EXPECT_EQ(o.count("77"), 0u);
}

TEST_F(ListeVt, TamYuklemeOzelDurumlar) {
    const std::string pdf = yol("ozel.pdf");
    liste_test::liste_pdf_yaz(pdf, {
        {"ZELVO TOVALİN ANADOLU LİSESİ", "HAZIRLIK SINIFI / A SINIF LİSTESİ", "1 90 Hz Öğrenci Kız",
         "9. SINIF / A ŞUBESİ SINIF LİSTESİ", "S.No Okul No Adı Soyadı Cinsiyet", "1 101 Ali Veli Erkek",
         "2 102 Ayşe Kaya Kız"},
        // Tekrarlanan başlık sınıf adı taşımıyor: öğrenciler 9-A'da kalır.
        {"SINIF LİSTESİ", "3 103 Can Demir Erkek", "9.SINIF / B ŞUBESİ SINIF LİSTESİ", "4 104 Ece Su Kız"},
        {"ANA SINIFI / A ŞUBESİ SINIF LİSTESİ", "1 201 Minik Kuş Kız", "10. SINIF / A ŞUBESİ SINIF LİSTESİ",
         "1 101 Ali Veli Erkek Taşındı", "11. SINIF / A ŞUBESİ SINIF LİSTESİ", "Sayfa 3 / 3"},
    });
    const CozumlemeSonucu s = eokul_pdf_cozumle(pdf);
    // Eğik çizgili hazırlık başlığı ve boşluksuz "9.SINIF" başlığı kendi
    // sınıflarını açar; öğrencileri bir önceki sınıfa karışmaz. 11-A
    // öğrencisiz de sayılır.
    EXPECT_EQ(s.yeni_sinif, 5);
    // 101 iki kez geçer: sonraki satır geçerlidir, öğrenci bir kez sayılır.
    EXPECT_EQ(s.yeni_ogrenci, 5);
    EXPECT_EQ(s.ek_mesaj, " Ana Sınıfı tespit edildi, öğrencileri sisteme yüklenmedi.");
    EXPECT_EQ(liste_test::siniflar(), (std::vector<std::string>{"10-A", "11-A", "9-A", "9-B", "HZ-A"}));
    EXPECT_EQ(liste_test::salonlar().size(), 5u);
    const auto o = liste_test::ogrenciler();
    ASSERT_EQ(o.size(), 5u);
    EXPECT_EQ(o.at("90"), (OgrenciDurumu{"HZ ÖĞRENCİ", "Kız", "HZ-A", "Normal", "Sınıf Sınavı"}));
    EXPECT_EQ(o.at("101").sinif, "10-A");
    EXPECT_EQ(o.at("103").sinif, "9-A");
    EXPECT_EQ(o.at("104").sinif, "9-B");
    EXPECT_EQ(o.count("201"), 0u);
}

TEST_F(ListeVt, TaninmayanDosyaVeOkumaHatasiVeritabaninaDokunmaz) {
    liste_test::kayitlari_yaz({{"1", "ALİ VELİ", "9-A"}});
    const std::string once = liste_test::dokum();

    const std::string yabanci = yol("yabanci.pdf");
    liste_test::liste_pdf_yaz(yabanci, {{"Fatura", "1 123 Kalem 5"}, {}});
    try {
        eokul_pdf_cozumle(yabanci);
        FAIL() << "ret bekleniyordu";
    } catch (const ListeReddi& e) {
        EXPECT_NE(std::string(e.what()).find("tanınan bir sınıf listesi başlığı bulunamadı"), std::string::npos);
    }
    EXPECT_THROW(eokul_pdf_cozumle(yol("yok.pdf")), pdf_okuma::PdfOkumaHatasi);
    test::dosya_yaz(ev.yol() / "bozuk.pdf", "bu bir PDF değil");
    EXPECT_THROW(eokul_pdf_cozumle(yol("bozuk.pdf")), pdf_okuma::PdfOkumaHatasi);
    EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
}

// PDF satırındaki görünmez karakterler (denetim ve yön değiştiren karakterler) adla
// birlikte saklanmaz; tek başına duran biri ada boşluk katmaz.
TEST_F(ListeVt, AdlardakiGorunmezKarakterlerSaklanmaz) {
    const std::string pdf = yol("liste.pdf");
    fikstur::kodlu_satirlar_yaz(pdf, {
                                         "9. SINIF / A ŞUBESİ SINIF LİSTESİ",
                                         "1 101 Ali\x1B Veli Erkek",
                                         "2 102 \u202Eİla Evlev Kız",
                                         "3 103 \u2066Efe Su\u2069 Erkek",
                                         "4 104 Can \u202E Er Erkek",
                                     });
    // Metin çıkarıcı karakterleri aynen verir (yoksa test bir şey kanıtlamaz).
    const std::string metin = pdf_okuma::PdfBelgesi(pdf).sayfa_metni(0).value_or("");
    ASSERT_NE(metin.find("\u202E"), std::string::npos) << metin;
    ASSERT_NE(metin.find('\x1B'), std::string::npos) << metin;

    EXPECT_EQ(eokul_pdf_cozumle(pdf).yeni_ogrenci, 4);
    const auto o = liste_test::ogrenciler();
    std::map<std::string, std::string> adlar;
    for (const auto& [no, d] : o) adlar[no] = d.adi_soyadi;
    EXPECT_EQ(adlar, (std::map<std::string, std::string>{
                         {"101", "ALİ VELİ"}, {"102", "İLA EVLEV"}, {"103", "EFE SU"}, {"104", "CAN ER"}}));
}

// 1 GiB'a açılan 1 MB'lık PDF: sayfa sınırında reddedilir, hiçbir kayıt silinmez.
TEST_F(ListeVt, SisenPdfReddedilirVeritabaninaDokunmaz) {
    liste_test::kayitlari_yaz({{"1", "ALİ VELİ", "9-A"}});
    const std::string once = liste_test::dokum();
    fikstur::siskin_pdf_yaz(yol("bomba.pdf"), fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    EXPECT_THROW(eokul_pdf_cozumle(yol("bomba.pdf")), pdf_okuma::SayfaSiniriAsildi);
    EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
}

// Kötü niyetli sınıf listeleri (küçük dosyalar): gömülü yazı tipi 4 GiB ya da
// 1 GiB'a, ToUnicode tablosu 1 GiB'a açılıyor; 256 MB'lık yazı tipini beş
// sayfa, 16 MB'lık tek içerik akışını (boşluk, çizgi, uzun metin) 200 sayfa
// kullanıyor; açılan içeriği küçük ama kütüphanenin işi büyük olanlar: iç içe
// formlarla 21,6 milyon kez çizilen boş form, sekiz sayfada 8,3 milyonar
// işleçsiz sayı, 20000x20000 bildiren 1.000 satır içi resim, 1.000 sayfanın
// 2.000 katman süzgeçten geçen içeriği. Hepsi PDF
// kütüphanesine hiçbir sayfa verilmeden okuma sınırıyla reddedilir; hiçbir
// kayıt değişmez.
TEST_F(ListeVt, KotuNiyetliListelerOkumaSiniriylaReddedilir) {
    using fikstur::Siskinlik;
    constexpr std::size_t MB = std::size_t{1} << 20;
    liste_test::kayitlari_yaz({{"1", "ALİ VELİ", "9-A"}});
    const std::string once = liste_test::dokum();
    struct Durum {
        const char* ad;
        Siskinlik tur;
        std::size_t boyut;
        int sayfa;
    } const durumlar[] = {
        {"4 GiB Type1 yazı tipi", Siskinlik::Type1YaziTipi, std::size_t{4} << 30, 1},
        {"1 GiB TrueType yazı tipi", Siskinlik::TrueTypeYaziTipi, std::size_t{1} << 30, 1},
        {"1 GiB ToUnicode", Siskinlik::ToUnicode, std::size_t{1} << 30, 1},
        {"256 MB yazı tipi beş sayfada", Siskinlik::CffYaziTipi, 256 * MB, 5},
        {"16 MB boşluk 200 sayfada", Siskinlik::IcerikAkisi, 16 * MB - 4096, 200},
        {"16 MB çizgi 200 sayfada", Siskinlik::CizgiAkisi, 16 * MB - 4096, 200},
        {"16 MB metin 200 sayfada", Siskinlik::UzunMetin, 16 * MB - 4096, 200},
        {"21,6 milyon kez çizilen boş form", Siskinlik::IcIceBosForm, 21'600'000, 1},
        {"8 sayfada 8,3 milyon işleçsiz sayı", Siskinlik::IslecsizSayilar, 8'300'000, 8},
        {"1.000 satır içi resim", Siskinlik::SatirIciResim, 1000, 1},
        {"1.000 sayfanın paylaştığı 2.000 katmanlı süzgeç", Siskinlik::DerinSuzgec, 2000, 1000},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        fikstur::siskin_pdf_yaz(yol("bomba.pdf"), d.tur, d.boyut, d.sayfa);
        try {
            eokul_pdf_cozumle(yol("bomba.pdf"));
            ADD_FAILURE() << "dosya reddedilmeliydi";
        } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
            EXPECT_NE(std::string(e.what()).find("PDF dosyası okunmadı: bomba.pdf"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
    }
}

// Boyu ya da sayfa sayısı hiçbir listenin olamayacağı kadar büyük dosya
// (seyrek 2 GiB; 20.000 sayfa): okumadan, kendi sınırıyla reddedilir;
// hiçbir kayıt değişmez.
TEST_F(ListeVt, CokBuyukDosyaOkunmadanReddedilirVeritabaninaDokunmaz) {
    liste_test::kayitlari_yaz({{"1", "ALİ VELİ", "9-A"}});
    const std::string once = liste_test::dokum();
    test::dosya_yaz(ev.yol() / "buyuk.pdf", "%PDF-1.4\n");
    fs::resize_file(yol("buyuk.pdf"), std::uintmax_t{2} << 30);   // seyrek: diske yazılmaz
    fikstur::cok_sayfali_pdf_yaz(yol("cok.pdf"), 20'000);
    for (const auto& [ad, beklenen] : {std::pair<const char*, const char*>{"buyuk.pdf", "okunan en büyük dosya 128 MB"},
                                       {"cok.pdf", "bir dosyada en çok 10.000 sayfa okunur"}}) {
        SCOPED_TRACE(ad);
        try {
            eokul_pdf_cozumle(yol(ad));
            ADD_FAILURE() << "dosya reddedilmeliydi";
        } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
            EXPECT_NE(std::string(e.what()).find(beklenen), std::string::npos) << e.what();
        }
        EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
    }
}

TEST_F(ListeVt, VeritabaniHatasindaHepsiGeriAlinir) {
    liste_test::kayitlari_yaz({{"1", "ALİ VELİ", "9-A"}});
    {
        vt::Baglanti db;   // öğrenci tablosuna yazılamasın (sütun eksik)
        db.calistir("ALTER TABLE ogrenciler RENAME TO ogrenciler_eski");
        db.calistir("CREATE TABLE ogrenciler (okul_no TEXT UNIQUE NOT NULL)");
    }
    const std::string once = liste_test::dokum();
    const std::string pdf = yol("liste.pdf");
    fikstur::sinif_listesi_yaz(pdf, 1, 3);
    EXPECT_THROW(eokul_pdf_cozumle(pdf), vt::VeritabaniHatasi);
    EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
}

// Tam yükleme sürerken liste dosyası yerinde yeniden yazılırsa (her sayfada
// bir öğrenci fazlasıyla yeniden alınan liste; okuyucunun her aşamasında)
// okul ya eski ya da yeni listeyi eksiksiz tutar, yükleme retle biterse
// hiçbir kayıt değişmez. Bir sayfası okunamayan (yarım yazılmış gibi) liste
// eksik öğrencilerle yüklenmez: reddedilir, hiçbir kayıt silinmez.
TEST_F(ListeVt, TamYuklemeDegisenYaDaYarimListeyiYuklemez) {
    const std::string liste = yol("liste.pdf");
    fikstur::sinif_listesi_yaz(yol("eski.pdf"), 40, 35);
    fikstur::sinif_listesi_yaz(yol("yeni.pdf"), 40, 36);
    const std::string eski = test::dosya_oku(yol("eski.pdf")), yeni = test::dosya_oku(yol("yeni.pdf"));
    ASSERT_EQ(eokul_pdf_cozumle(yol("yeni.pdf")).yeni_ogrenci, 40 * 36);
    const auto yeni_ogrenciler = liste_test::ogrenciler();
    ASSERT_EQ(eokul_pdf_cozumle(yol("eski.pdf")).yeni_ogrenci, 40 * 35);
    const auto eski_ogrenciler = liste_test::ogrenciler();
    for (const char* asama : {"okurken", "denetlendi", "bitti"}) {
        SCOPED_TRACE(asama);
        const std::string once = liste_test::dokum();
        test::dosya_yaz(liste, eski);
        std::optional<std::string> hata;
        EXPECT_TRUE(okuma_testi::asamada_degistir(
            yol("kanca"), asama,
            [&] {
                try {
                    eokul_pdf_cozumle(liste);
                } catch (const std::exception& e) {
                    hata = e.what();
                }
            },
            [&] { test::dosya_yaz(liste, yeni); }));
        if (hata) {
            EXPECT_EQ(*hata, okuma_sureci::ic::degisti_metni("liste.pdf"));
            EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
        } else {
            const auto o = liste_test::ogrenciler();
            EXPECT_TRUE(o == eski_ogrenciler || o == yeni_ogrenciler) << o.size() << " öğrenci";
            eokul_pdf_cozumle(yol("eski.pdf"));
        }
    }
    const std::string once = liste_test::dokum();
    fikstur::sayfayi_boz(yol("yeni.pdf"), yol("yarim.pdf"), 20, fikstur::Bozukluk::IcerikYok);
    try {
        eokul_pdf_cozumle(yol("yarim.pdf"));
        ADD_FAILURE() << "bir sayfası okunamayan liste yüklenmemeliydi";
    } catch (const pdf_okuma::PdfOkumaHatasi& e) {
        EXPECT_EQ(std::string(e.what()), "PDF dosyasının 21. sayfasının içeriği okunamadı: yarim.pdf");
    }
    EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
}

// Son artımlı kaydı (her sayfayı yeni listeyle yeniden tanımlayan) yarıda
// kalmış liste: okul iki sürümün karışımını değil, son tam sürümün (eski
// listenin) tamamını tutar; tamamlanmış kayıt yeni listenin tamamıdır.
TEST_F(ListeVt, ArtimliKaydiYarimKalanListeKarismaz) {
    auto sayfalar = [](int ilk_no, const char* ad) {
        std::vector<std::vector<std::string>> v;
        for (int s = 0; s < 10; ++s) {
            std::vector<std::string> satirlar = {std::string("9. SINIF / ") + char('A' + s) + " ŞUBESİ SINIF LİSTESİ"};
            for (int i = 0; i < 8; ++i)
                satirlar.push_back(std::to_string(i + 1) + " " + std::to_string(ilk_no + 10 * s + i) + " " + ad +
                                   " ÖĞRENCİ " + (i % 2 ? "Kız" : "Erkek"));
            v.push_back(satirlar);
        }
        return v;
    };
    const fikstur::ArtimliKayit k = fikstur::artimli_kayit_yaz(yol("iki_surum.pdf"), sayfalar(1000, "ESKİ"),
                                                               sayfalar(5000, "YENİ"));
    const std::string dosya = yol("liste.pdf");
    auto yukle = [&](const std::string& baytlar) {
        test::dosya_yaz(dosya, baytlar);
        const CozumlemeSonucu s = eokul_pdf_cozumle(dosya);
        EXPECT_EQ(s.yeni_ogrenci, 80);
        return liste_test::ogrenciler();
    };
    const auto yeni = yukle(k.tam);
    const auto eski = yukle(k.eski_surum);
    ASSERT_EQ(eski.size(), 80u);
    ASSERT_EQ(yeni.size(), 80u);
    EXPECT_EQ(eski.count("1000"), 1u);
    EXPECT_EQ(yeni.count("5000"), 1u);
    for (std::size_t kesim : {k.nesne_sonlari[0], k.nesne_sonlari[4], k.nesne_sonlari[9], k.tablo_basi + 12}) {
        SCOPED_TRACE("kesim " + std::to_string(kesim - k.eski_surum.size()));
        ASSERT_EQ(yukle(k.tam), yeni);   // okul önce yeni listeyi tutar
        EXPECT_EQ(yukle(k.tam.substr(0, kesim)), eski);
    }
}

// Tamamlanmış ama hatalı yazılmış artımlı kayıt (startxref'i kaymış, yalnız
// %%EOF'u eksik, önünde baytlar, satır sonları CRLF; sonunda dolgu, çapraz
// başvuru akışlı da; kataloğa yeni numara veren kayıt da): görüntüleyicilerin
// okuduğu yeni liste (61 öğrenci) yüklenir, eskisi değil. Çapraz başvuru
// akışıyla yazılmış kaydın startxref'i kaymışsa hiçbir görüntüleyici dosyayı
// açamaz: dosya bozuk olarak reddedilir (eski sürümü okunmaz), okul değişmez.
TEST_F(ListeVt, HataliYazilmisArtimliKayitGoruntuleyicilerinOkudugu) {
    const auto eski_liste = liste_test::iki_surumlu_liste(false), yeni_liste = liste_test::iki_surumlu_liste(true);
    const fikstur::ArtimliKayit k = fikstur::artimli_kayit_yaz(yol("gecici.pdf"), eski_liste, yeni_liste);
    const std::string dosya = yol("liste.pdf");
    auto yukle = [&](const std::string& baytlar) {
        test::dosya_yaz(dosya, baytlar);
        eokul_pdf_cozumle(dosya);
        return liste_test::ogrenciler();
    };
    const auto eski = yukle(k.eski_surum);
    const auto yeni = yukle(k.tam);
    ASSERT_EQ(eski.size(), 60u);
    ASSERT_EQ(yeni.size(), 61u);
    EXPECT_EQ(yeni.at("1000").adi_soyadi, "YENİ ÖĞRENCİ");
    EXPECT_EQ(yeni.at("9001").sinif, "9-B");
    const fikstur::ArtimliKayit a =
        fikstur::artimli_kayit_yaz(yol("gecici.pdf"), eski_liste, yeni_liste, fikstur::CaprazBasvuru::Akis);
    // Kaydı kataloğa ve sayfalara yeni numaralar veren liste de: qpdf yeniden
    // kurduğu dosyada eski sonluğun kökünü alırdı.
    const fikstur::ArtimliKayit y = fikstur::artimli_kayit_yaz(yol("gecici.pdf"), eski_liste, yeni_liste,
                                                               fikstur::CaprazBasvuru::Tablo, fikstur::Katalog::YeniNumarali);
    std::vector<fikstur::KayitHali> haller = fikstur::okunan_haller(k.tam, a.tam);
    haller.push_back({"yeni katalog", y.tam});
    for (fikstur::KayitHali& h : fikstur::hatali_kayitlar(y.tam)) haller.push_back({h.ad + " (yeni katalog)", h.baytlar});
    for (const fikstur::KayitHali& h : haller) {
        SCOPED_TRACE(h.ad);
        ASSERT_EQ(yukle(k.eski_surum), eski);
        try {
            EXPECT_EQ(yukle(h.baytlar), yeni);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    ASSERT_EQ(yukle(a.tam), yeni);
    ASSERT_EQ(yukle(a.eski_surum), eski);
    const std::string once = liste_test::dokum();
    for (const fikstur::KayitHali& h : fikstur::bozuk_haller(a.tam)) {
        SCOPED_TRACE(h.ad);
        test::dosya_yaz(dosya, h.baytlar);
        try {
            eokul_pdf_cozumle(dosya);
            ADD_FAILURE() << "bozuk dosya yüklenmemeliydi";
        } catch (const pdf_okuma::PdfOkumaHatasi& e) {
            EXPECT_EQ(std::string(e.what()), pdf_okuma::bozuk_pdf_metni("liste.pdf"));
        }
        EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
    }
}

// Eki (gömülü dosyası) başka bir sınıf listesi (3 sınıf, 90 öğrenci) olan
// liste, kopyalaması ya da indirmesi yarıda kalmışken: çapraz başvuru
// tablosundan önce ya da ekin kendi son kaydının içinde kesilmiş. Ekin
// verisi (kendi nesneleri, startxref'i, %%EOF'u) listenin yapısı sayılmaz.
// Eki artımlı bir kayıtla eklenmiş listenin (pdfattach gibi; ekin /Length'i
// doğrudan ya da dolaylı) son tam sürümü, ekten önceki liste (2 sınıf, 60
// öğrenci) yüklenir; bütünüyle yeniden yazılmış listenin tam sürümü yoktur:
// "sonu eksik" ile reddedilir, okul değişmez. Ek hiçbir zaman yüklenmez;
// sonluğu yazılmış ama startxref'i eksik ya da yarım liste de listedir.
TEST_F(ListeVt, EkiOlanYarimListeEkiYuklemez) {
    auto uc_sinif = [](const char* ad) {
        std::vector<std::vector<std::string>> v;
        for (int s = 0; s < 3; ++s) {
            std::vector<std::string> satirlar = {std::string("10. SINIF / ") + "ABC"[s] + " ŞUBESİ SINIF LİSTESİ"};
            for (int i = 0; i < 30; ++i)
                satirlar.push_back(std::to_string(i + 1) + " " + std::to_string(2000 + 30 * s + i) + " " + ad +
                                   " EKTEKİ " + (i % 2 ? "Kız" : "Erkek"));
            v.push_back(satirlar);
        }
        return v;
    };
    const std::string liste = fikstur::artimli_kayit_yaz(yol("gecici.pdf"), liste_test::iki_surumlu_liste(false),
                                                         liste_test::iki_surumlu_liste(true))
                                  .eski_surum;
    const fikstur::ArtimliKayit ek = fikstur::artimli_kayit_yaz(yol("gecici.pdf"), uc_sinif("ESKİ"), uc_sinif("YENİ"));
    const std::string dosya = yol("liste.pdf");
    auto yukle = [&](const std::string& baytlar) {
        test::dosya_yaz(dosya, baytlar);
        eokul_pdf_cozumle(dosya);
        return liste_test::ogrenciler();
    };
    const auto eski = yukle(liste);
    ASSERT_EQ(eski.size(), 60u);
    ASSERT_EQ(yukle(ek.tam).size(), 90u);
    for (fikstur::EkKaydi kayit :
         {fikstur::EkKaydi::Yeniden, fikstur::EkKaydi::ArtimliDogrudan, fikstur::EkKaydi::ArtimliDolayli}) {
        const fikstur::EkliPdf e = fikstur::ek_ekle(liste, ek.tam, kayit);
        SCOPED_TRACE(static_cast<int>(kayit));
        ASSERT_EQ(yukle(e.tam), eski);
        for (std::size_t kesim : {e.tablo_basi, e.ek_basi + ek.nesne_sonlari[1], e.ek_basi + ek.tablo_basi + 12}) {
            SCOPED_TRACE("kesim " + std::to_string(kesim));
            ASSERT_EQ(yukle(liste), eski);
            const std::string once = liste_test::dokum();
            try {
                const auto okunan = yukle(e.tam.substr(0, kesim));
                EXPECT_NE(kayit, fikstur::EkKaydi::Yeniden) << okunan.size() << " öğrenci yüklendi";
                EXPECT_TRUE(okunan == eski) << okunan.size() << " öğrenci yüklendi";
            } catch (const std::exception& h) {
                EXPECT_EQ(kayit, fikstur::EkKaydi::Yeniden) << h.what();
                EXPECT_EQ(std::string(h.what()), okuma_sureci::ic::yarim_metni("liste.pdf"));
                EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
            }
        }
        // Sonluğu kapanmış, startxref'i eksik ya da rakamlarının ortasında
        // kesilmiş: ekin aynı numaralı nesneleri listenin nesneleri sayılmaz,
        // liste yüklenir.
        const std::size_t sx = e.tam.rfind("startxref");
        for (std::size_t kesim : {sx, sx + 12}) {
            SCOPED_TRACE("startxref'te kesim " + std::to_string(kesim - sx));
            try {
                const auto okunan = yukle(e.tam.substr(0, kesim));
                EXPECT_TRUE(okunan == eski) << okunan.size() << " öğrenci yüklendi";
            } catch (const std::exception& h) {
                ADD_FAILURE() << h.what();
            }
        }
    }
}
