// Dışarıdan gelen PDF'leri okuyan içe aktarmaların programdaki maliyeti.
// Okuyucu sürecinin sınırları bir dosyanın metnini 8 MB (tek harfli
// satırlarla 8 milyon satır), tablolarını 1 milyon yerle sınırlar. Okuyucunun
// yerine, bu sınırlara kadar varan bir yanıt veren küçük bir betik geçer:
// böylece yalnız programın kendi işi ölçülür. Her okuyucu (tam yükleme,
// numaraya göre güncelleme, iki ders programı düzeni, öğretmen programı)
// dosyayı reddeder, veritabanında hiçbir şey değişmez; programın belleği
// satır ve yer sayısıyla büyümez ve işlemci süresi kısa kalır. Ölçü işlemci
// süresi ve belleğin tepesidir (duvar saati değil).
#include "hazir_veritabani.h"
#include "kaynak_olcumu.h"
#include "platform/okuma_sureci/ileti.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "servisler/ders_plani_okuyucu/ders_plani_okuyucu.h"
#include "servisler/kadro_okuyucu/kadro_okuyucu.h"
#include "servisler/liste_pdf_okuyucu/liste_fikstur.h"
#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"
#include "servisler/liste_pdf_yenileyici/liste_pdf_yenileyici.h"
#include "servisler/serbest_plan_okuyucu/serbest_plan_okuyucu.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

namespace fs = std::filesystem;
namespace il = okuma_iletisi;

namespace {

struct PdfOkuyuculari : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override { test::veritabani_kur(); }
    void TearDown() override { okuma_sureci::test::program_ayarla(""); }
    std::string yol(const std::string& ad) const { return (ev.yol() / ad).string(); }

    // Okuyucunun yerine geçen betik: kipine göre ("metin", "metin_tablo")
    // hazır yanıtı yazar. Yanıtın her sayfası `metin`i ve (tablolar
    // istenince) `yer` yerli tek satırlık bir tabloyu taşır (yerlerin hepsi
    // birleştirilmiş alanın örttüğü, metinsiz ve kutusuz yer).
    void sahte_okuyucu(int sayfa, const std::function<std::string(int)>& metin, std::uint32_t yer = 0) {
        for (const bool tablolar : {false, true}) {
            il::Yazici y;
            y.ham(il::IMZA.data(), il::IMZA.size());
            y.u32(il::SURUM);
            y.u8(il::ACILIS);
            y.u32(static_cast<std::uint32_t>(sayfa));
            for (int s = 0; s < sayfa; ++s) {
                y.u8(il::METIN);
                y.u32(static_cast<std::uint32_t>(s));
                y.u8(1);
                y.metin(metin(s));
                if (!tablolar) continue;
                y.u8(il::TABLOLAR);
                y.u32(static_cast<std::uint32_t>(s));
                y.u32(yer ? 1 : 0);
                if (!yer) continue;
                for (double v : {0.0, 0.0, 100.0, 100.0}) y.f64(v);
                y.u32(1);
                y.u32(yer);
                for (std::uint32_t h = 0; h < yer; ++h) {
                    y.u8(0);
                    y.u8(0);
                }
            }
            y.u8(il::SON);
            test::dosya_yaz(yol(tablolar ? "metin_tablo.ileti" : "metin.ileti"), y.tampon());
        }
        const std::string betik = yol("sahte_okuyucu.sh");
        test::dosya_yaz(betik, "#!/bin/sh\nexec cat \"" + ev.yol().string() + "/$1.ileti\"\n");
        fs::permissions(betik, fs::perms::owner_all);
        okuma_sureci::test::program_ayarla(betik);
    }
};

struct Okuyucu {
    const char* ad;
    std::function<void(const std::string&)> oku;
    const char* beklenen;   // ret metninde
};

// Bütün tabloların metin dökümü.
std::string vt_dokumu() {
    vt::Baglanti db;
    std::string d;
    for (const auto& t : db.sorgula("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const std::string ad = t[0].metin();
        d.append(1, '[').append(ad).append("]\n");
        for (const auto& s : db.sorgula("SELECT * FROM \"" + ad + "\" ORDER BY 1")) {
            for (const auto& h : s) d += (h.bos_mu() ? std::string("NULL") : h.metin()) + "|";
            d += "\n";
        }
    }
    return d;
}

// Her okuyucu dosyayı reddeder, veritabanında hiçbir şey değişmez; programın
// belleği 48 MB'tan az büyür (yanıt ve bir sayfa: 16-26 MB), işlemci süresi
// programın sınırının (program ve okuyucu birlikte 20 s; sanitizer
// derlemesinde okuyucunun payları gibi kat kat) altında kalır (bu makinede en
// çok ~2 s, sanitizer derlemesinde satırların sekizde biriyle ~5,5 s). Satır
// başına kayıt tutan okuyucu 800 MB'ı ve onlarca saniyeyi aşıyordu.
void hepsi_reddeder(const std::string& pdf, const std::vector<Okuyucu>& okuyucular, const std::string& once,
                    const std::string& durum) {
    for (const Okuyucu& o : okuyucular) {
        SCOPED_TRACE(std::string(o.ad) + ", " + durum);
        std::string hata;
        testing::internal::CaptureStdout();
        const test::KaynakOlcumu k = test::kaynak_olc([&] {
            try {
                o.oku(pdf);
            } catch (const std::exception& e) {
                hata = e.what();
            }
        });
        testing::internal::GetCapturedStdout();
        std::cout << o.ad << ", " << durum << ": " << k.surec_sn << " s, bellek +" << (k.bellek_buyumesi >> 20)
                  << " MB\n";
        EXPECT_NE(hata.find(o.beklenen), std::string::npos) << hata;
        EXPECT_LT(k.bellek_buyumesi, std::size_t{48} << 20)
            << (k.tepe_sifirlanmadi ? "bellek tepesi sıfırlanamadı: ölçüm bir üst sınır" : "");
        EXPECT_LT(k.surec_sn, 20 * okuma_sureci::ISLEMCI_PAYI_CARPANI);
        EXPECT_TRUE(liste_test::ayni_dokum(once, vt_dokumu()));
    }
}

const Okuyucu TAM_YUKLEME{"tam yükleme", [](const std::string& p) { eokul_pdf_cozumle(p); },
                          "sınıf listesi başlığı bulunamadı"};
const Okuyucu GUNCELLEME{"güncelleme", [](const std::string& p) { eokul_pdf_ogrenci_guncelle(p); },
                         "GÜVENLİK KİLİDİ"};
const Okuyucu EOKUL_PROGRAMI{"e-Okul ders programı", [](const std::string& p) { eokul_ders_programi_cozumle(p); },
                             "e-Okul ders programı okunamadı"};
const Okuyucu LEJANTLI_PROGRAM{"lejantlı ders programı",
                               [](const std::string& p) { diger_ders_programi_cozumle(p); },
                               "ders programı okunamadı"};
const Okuyucu OGRETMEN_PROGRAMI{"öğretmen programı", [](const std::string& p) { ogretmen_pdf_cozumle(p); },
                                "hiçbir öğretmen veya ders programı"};

}  // namespace

// 8 milyon tek harfli satır: 8.000 sayfada 1.000'er ve 8 sayfada 1.000.000'ar
// (16 MB'lık yanıt; önceden satır başına ~100 bayt tutuluyordu: 800 MB'ı
// aşkın). İyileştirmesiz sanitizer derlemesinde programın satır başına işi
// onlarca kat yavaştır: orada satırların sekizde biri okunur (bellek sınırı
// aynı; satır başına kayıt tutan bir okuyucu onu yine de aşar).
TEST_F(PdfOkuyuculari, MilyonlarcaTekHarfliSatirBellegiVeSureyiSisirmez) {
    const int bolen = okuma_sureci::ISLEMCI_PAYI_CARPANI > 1 ? 8 : 1;
    const std::string pdf = yol("tek_harfli_satirlar.pdf");
    test::dosya_yaz(pdf, "%PDF-1.4\n");   // program yalnız imzasını yoklar; okuyucu sahtedir
    liste_test::kayitlari_yaz({{"101", "ALİ VELİ", "9-A"}, {"102", "AYŞE KAYA", "9-A"}, {"201", "CAN ER", "10-B"}});
    const std::string once = vt_dokumu();
    for (const auto& [sayfa, satir] : {std::pair{8000 / bolen, 1000}, {8, 1'000'000 / bolen}}) {
        std::string metin;
        for (int i = 0; i < satir; ++i) metin += "a\n";
        sahte_okuyucu(sayfa, [&](int) { return metin; });
        hepsi_reddeder(pdf, {TAM_YUKLEME, GUNCELLEME, EOKUL_PROGRAMI, LEJANTLI_PROGRAM, OGRETMEN_PROGRAMI}, once,
                       std::to_string(sayfa) + " sayfa");
    }
}

// Okuma sınırlarının izin verdiği kadar tablo yeri (10 sayfada 100.000'er,
// 1 milyon yer; 2 MB'lık yanıt): programda her yer ~80 bayt tutar, bütün
// sayfalarınki bir arada tutulmaz. Sayfalar kayıtlı sınıfları adlandırır
// (ders programları tablolarını okur); hiçbirinde ders yoktur.
TEST_F(PdfOkuyuculari, TabloYerleriBellegiSisirmez) {
    const std::string pdf = yol("tablolu.pdf");
    test::dosya_yaz(pdf, "%PDF-1.4\n");
    liste_test::kayitlari_yaz({{"101", "ALİ VELİ", "9-A"}, {"201", "CAN ER", "10-B"}});
    const std::string once = vt_dokumu();
    sahte_okuyucu(
        10, [](int s) { return s % 2 ? "10. SINIF - B ŞUBESİ\nSınıf : 10 / B" : "9. SINIF - A ŞUBESİ\nSınıf : 9 / A"; },
        static_cast<std::uint32_t>(pdf_okuma::SAYFA_TABLO_SINIRI));
    hepsi_reddeder(pdf, {EOKUL_PROGRAMI, LEJANTLI_PROGRAM, OGRETMEN_PROGRAMI}, once, "tablolar");
}
