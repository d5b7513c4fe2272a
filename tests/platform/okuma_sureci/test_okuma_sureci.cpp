// Ayrı okuyucu süreci: okuduğu, süreç içindeki okumayla aynıdır; okuyucunun
// çökmesi, takılması, bozuk iletisi ve kapanışta durdurulması programa yalnız
// Türkçe bir hata olarak döner.
#include "platform/okuma_sureci/okuma_sureci.h"

#include "ortak/donan_dosya_sistemi.h"
#include "ortak/goruntu_kancasi.h"
#include "ortak/kaynak_olcumu.h"
#include "ortak/test_yardimci.h"
#include "platform/okuma_sureci/okuma_kancasi.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/siskin_pdf.h"

#include "platform/okuma_sureci/ileti.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <functional>
#include <string_view>
#include <iostream>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Bu test programındaki her "new" buradan geçer (malloc ve free ile): bir
// test, belli bir boydan büyük ayırmaları std::bad_alloc ile başarısız
// kılabilir (bellek yetmezliğinin benzeri; 0: sınır yok).
static std::atomic<std::size_t> buyuk_ayirma_siniri{0};

void* operator new(std::size_t n) {
    const std::size_t sinir = buyuk_ayirma_siniri.load(std::memory_order_relaxed);
    if (sinir && n > sinir) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace fs = std::filesystem;
namespace il = okuma_iletisi;
using okuma_sureci::Okuma;
using okuma_sureci::OkumaDurduruldu;
using okuma_sureci::OkuyucuDurdu;

namespace {

class OkumaSureciTest : public ::testing::Test {
protected:
    void TearDown() override {
        okuma_sureci::test::program_ayarla("");
        okuma_sureci::test::sinirlari_ayarla(0, 0);
        okuma_sureci::test::paylari_ayarla(0);
        okuma_sureci::test::durdurmayi_kaldir();
    }
    std::string yol(const std::string& ad) const { return (ev_.yol() / ad).string(); }
    // Okuyucunun yerine geçen küçük bir betik.
    std::string sahte_okuyucu(const std::string& govde) {
        const std::string p = yol("sahte_okuyucu.sh");
        test::dosya_yaz(p, "#!/bin/sh\n" + govde + "\n");
        fs::permissions(p, fs::perms::owner_all);
        okuma_sureci::test::program_ayarla(p);
        return p;
    }
    test::GeciciEv ev_;
};

template <class F>
std::string hata_metni(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<hata yok>";
}

std::string tablolar_yazisi(const std::vector<pdf_okuma::Tablo>& tablolar) {
    std::string m;
    for (const pdf_okuma::Tablo& t : tablolar) {
        m += std::to_string(t.kutu.x0) + "/" + std::to_string(t.kutu.ust) + " tablo\n";
        for (size_t r = 0; r < t.satirlar.size(); ++r) {
            for (size_t h = 0; h < t.satirlar[r].size(); ++h) {
                if (t.satirlar[r][h]) {
                    m += '[';
                    m += *t.satirlar[r][h];
                    m += ']';
                } else {
                    m += "<yok>";
                }
                const auto& k = t.hucre_kutulari[r][h];
                if (k) m += std::to_string(k->x0) + "/" + std::to_string(k->alt) + ";";
            }
            m += "\n";
        }
    }
    return m;
}

// Okuyucunun iletisi: imza, sürüm ve `kayitlar`.
std::string ileti_yaz(const std::function<void(il::Yazici&)>& kayitlar) {
    il::Yazici y;
    y.ham(il::IMZA.data(), il::IMZA.size());
    y.u32(il::SURUM);
    kayitlar(y);
    return y.tampon();
}

void metin_kaydi(il::Yazici& y, std::uint32_t sayfa, const std::optional<std::string>& metin) {
    y.u8(il::METIN);
    y.u32(sayfa);
    y.u8(metin ? 1 : 0);
    if (metin) y.metin(*metin);
}

// Tek tablolu TABLOLAR kaydı: `satir` satır, her birinde `hucre` yer;
// hücrelerin hepsi birleştirilmiş alanın örttüğü (metinsiz, kutusuz) yer.
void tablo_kaydi(il::Yazici& y, std::uint32_t sayfa, std::uint32_t satir, std::uint32_t hucre) {
    y.u8(il::TABLOLAR);
    y.u32(sayfa);
    y.u32(1);
    for (double v : {0.0, 0.0, 100.0, 100.0}) y.f64(v);
    y.u32(satir);
    for (std::uint32_t r = 0; r < satir; ++r) {
        y.u32(hucre);
        for (std::uint32_t h = 0; h < hucre; ++h) {
            y.u8(0);
            y.u8(0);
        }
    }
}

}  // namespace

// Okuyucunun verdiği metin ve tablolar süreç içindeki okumayla aynıdır.
TEST_F(OkumaSureciTest, OkunanlarSurecIcindekiOkumaylaAynidir) {
    const std::string dosya = yol("liste.pdf");
    fikstur::sinif_listesi_yaz(dosya, 3, 30);
    const pdf_okuma::PdfBelgesi yerel(dosya);
    const okuma_sureci::OkunanPdf ayri = okuma_sureci::pdf_oku(dosya, Okuma::MetinVeTablolar);
    ASSERT_EQ(ayri.sayfa_sayisi(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ayri.sayfa_metni(i), yerel.sayfa_metni(i)) << i;
        EXPECT_EQ(tablolar_yazisi(ayri.sayfa_tablolari(i)), tablolar_yazisi(yerel.sayfa_tablolari(i))) << i;
        EXPECT_FALSE(ayri.sayfa_tablolari(i).empty());
    }
    // Yalnız metin istendiyse tablolar sorulamaz.
    const okuma_sureci::OkunanPdf metin = okuma_sureci::pdf_oku(dosya, Okuma::Metin);
    EXPECT_EQ(metin.sayfa_metni(2), yerel.sayfa_metni(2));
    EXPECT_THROW(metin.sayfa_tablolari(0), pdf_okuma::PdfOkumaHatasi);
    EXPECT_THROW(metin.sayfa_metni(3), pdf_okuma::PdfOkumaHatasi);
    EXPECT_EQ(okuma_sureci::sablonu_denetle(dosya).sayfa_sayisi, 3);
    const okuma_sureci::Onizleme o = okuma_sureci::onizleme_ciz(dosya);
    EXPECT_EQ(o.toplam_sayfa, 3);
    ASSERT_EQ(o.sayfalar.size(), 3u);
    EXPECT_EQ(o.sayfalar[0].width(), 595);   // A4, 72 dpi
    EXPECT_EQ(okuma_sureci::test::calisan_okuyucu_sayisi(), 0);
}

// Okuyucunun reddi, hata sınıfı ve metniyle gelir.
TEST_F(OkumaSureciTest, OkuyucununRetleriSinifiylaGelir) {
    EXPECT_NE(hata_metni([&] { okuma_sureci::pdf_oku(yol("yok.pdf"), Okuma::Metin); }).find("PDF dosyası bulunamadı"),
              std::string::npos);
    test::dosya_yaz(yol("duz.pdf"), "PDF değil");
    EXPECT_THROW(okuma_sureci::pdf_oku(yol("duz.pdf"), Okuma::Metin), pdf_okuma::PdfOkumaHatasi);
    EXPECT_THROW(okuma_sureci::sablonu_denetle(yol("duz.pdf")), pdf_okuma::PdfOkumaHatasi);
    fikstur::siskin_pdf_yaz(yol("bomba.pdf"), fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    for (auto oku : std::vector<std::function<void()>>{
             [&] { okuma_sureci::pdf_oku(yol("bomba.pdf"), Okuma::MetinVeTablolar); },
             [&] { okuma_sureci::sablonu_denetle(yol("bomba.pdf")); },
             [&] { okuma_sureci::onizleme_ciz(yol("bomba.pdf")); }}) {
        try {
            oku();
            ADD_FAILURE() << "bomba okunmamalıydı";
        } catch (const pdf_okuma::SayfaSiniriAsildi& e) {
            EXPECT_NE(std::string(e.what()).find("bomba.pdf"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("16 MB sınırını aşıyor"), std::string::npos) << e.what();
        }
    }
}

// Çöken, takılan, bozuk ileti yazan ya da hiçbir şey yazmadan biten okuyucu
// programı düşürmez: dosya adıyla Türkçe bir OkuyucuDurdu olur.
TEST_F(OkumaSureciTest, CokenTakilanVeBozukIletiliOkuyucu) {
    const std::string dosya = yol("liste.pdf");
    fikstur::sinif_listesi_yaz(dosya, 1, 5);
    struct Durum {
        const char* ad;
        const char* betik;
        const char* beklenen;
    } const durumlar[] = {
        {"çöker", "kill -SEGV $$", "bellek erişim hatası"},
        {"kendini durdurur", "kill -ABRT $$", "kendini durdurdu"},
        {"takılır", "exec sleep 600", "1 saniyede bitmedi ve durduruldu"},
        {"bozuk ileti", "printf 'TVOK\\001\\000\\000\\000A\\377\\377\\377\\377S'", "okuyucunun iletisi bozuk"},
        {"yarım ileti", "printf 'TVOK\\001\\000\\000\\000A\\002\\000'", "okuyucunun iletisi bozuk"},
        {"boş çıktı", "exit 0", "okuyucunun iletisi bozuk"},
        {"hata kodu", "echo kirik >&2; exit 3", "çıkış kodu 3"},
        {"dosyaya yazmaya çalışır", "kill -XFSZ $$", "(dosya yazma sınırı: okuyucu bir dosyaya yazmaya çalıştı)"},
        {"bilinmeyen sinyal", "kill -USR1 $$", "(bilinmeyen bir sinyalle durdu (10))"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Yalnız takılan okuyucu süre sınırına varır: ötekilerin sonucu makinenin yüküne bağlı olmasın.
        const bool takilir = std::string_view(d.betik).starts_with("exec sleep");
        okuma_sureci::test::sinirlari_ayarla(takilir ? 1000 : 0, 0);
        sahte_okuyucu(d.betik);
        try {
            okuma_sureci::pdf_oku(dosya, Okuma::Metin);
            ADD_FAILURE() << "okuma başarılı sayılmamalıydı";
        } catch (const OkuyucuDurdu& e) {
            EXPECT_NE(std::string(e.what()).find(d.beklenen), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("liste.pdf"), std::string::npos) << e.what();
        }
        EXPECT_EQ(okuma_sureci::test::calisan_okuyucu_sayisi(), 0);
    }
}

// Başlatılamayan okuyucu (programı yok) nedenini Türkçe söyler.
TEST_F(OkumaSureciTest, BaslatilamayanOkuyucuTurkceSoyler) {
    const std::string dosya = yol("liste.pdf");
    fikstur::sinif_listesi_yaz(dosya, 1, 5);
    okuma_sureci::test::program_ayarla(yol("olmayan_okuyucu"));
    const std::string m = hata_metni([&] { okuma_sureci::pdf_oku(dosya, Okuma::Metin); });
    EXPECT_NE(m.find("PDF okuyucusu başlatılamadı"), std::string::npos) << m;
    EXPECT_NE(m.find("liste.pdf"), std::string::npos) << m;
    EXPECT_EQ(m.find("No such file"), std::string::npos) << m;
    EXPECT_EQ(okuma_sureci::test::calisan_okuyucu_sayisi(), 0);
}

// Kapanış: bekleyen okuma hemen OkumaDurduruldu ile döner (okuyucu
// öldürülür), sonraki okumalar hiç başlamaz.
TEST_F(OkumaSureciTest, KapanistaBekleyenVeSonrakiOkumalarDurur) {
    const std::string dosya = yol("liste.pdf");
    fikstur::sinif_listesi_yaz(dosya, 1, 5);
    sahte_okuyucu("exec sleep 600");
    std::atomic<int> sonuc{0};   // 1: durduruldu, 2: başka
    std::thread is([&] {
        try {
            okuma_sureci::pdf_oku(dosya, Okuma::Metin);
            sonuc = 2;
        } catch (const OkumaDurduruldu&) {
            sonuc = 1;
        } catch (...) {
            sonuc = 2;
        }
    });
    ASSERT_TRUE(test::bekle_ki([] { return okuma_sureci::test::calisan_okuyucu_sayisi() == 1; }));
    okuma_sureci::hepsini_durdur();
    ASSERT_TRUE(test::bekle_ki([&] { return sonuc != 0; }));
    is.join();
    EXPECT_EQ(sonuc, 1);
    EXPECT_EQ(okuma_sureci::test::calisan_okuyucu_sayisi(), 0);
    okuma_sureci::test::program_ayarla("");
    EXPECT_NE(hata_metni([&] { okuma_sureci::pdf_oku(dosya, Okuma::Metin); }).find("program kapanırken durduruldu"),
              std::string::npos);
    okuma_sureci::test::durdurmayi_kaldir();
    EXPECT_EQ(okuma_sureci::pdf_oku(dosya, Okuma::Metin).sayfa_sayisi(), 1);
}

// Programın açık tanıtıcıları (veritabanı, tek kopya kilidi) okuyucuya geçmez.
TEST_F(OkumaSureciTest, AcikTaniticilarOkuyucuyaGecmez) {
    fikstur::sinif_listesi_yaz(yol("liste.pdf"), 1, 5);   // okuyucu yalnız var olan PDF için başlar
    const int fd = ::open(yol("kilit").c_str(), O_CREAT | O_RDWR, 0600);   // O_CLOEXEC olmadan
    ASSERT_GE(fd, 3);
    const std::string isaret = yol("gordu");
    sahte_okuyucu("[ -e /proc/$$/fd/" + std::to_string(fd) + " ] && : > '" + isaret + "'; exit 0");
    EXPECT_THROW(okuma_sureci::pdf_oku(yol("liste.pdf"), Okuma::Metin), OkuyucuDurdu);
    ::close(fd);
    EXPECT_FALSE(fs::exists(isaret));
}

// Okuyucunun belleği sınırlıdır: sınırı aşan okuma programı değil okuyucuyu
// durdurur. (AddressSanitizer derlemesinde okuyucunun belleği sınırlanamaz.)
TEST_F(OkumaSureciTest, BellekSiniriniAsanOkuyucuDurur) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer altında okuyucunun bellek sınırı kurulmaz";
#endif
    // Kocaman bir sayfa: önizleme resmi 16 MB'a yakın (okuyucu onu daha
    // düşük çözünürlükte çizer); 24 MB veri belleği ona yetmez.
    const std::string kucuk = yol("kucuk.pdf"), dosya = yol("genis.pdf");
    fikstur::siskin_pdf_yaz(kucuk, fikstur::Siskinlik::IcerikAkisi, 1024);
    {
        QPDF q;
        q.processFile(kucuk.c_str());
        for (QPDFPageObjectHelper& s : QPDFPageDocumentHelper(q).getAllPages())
            s.getObjectHandle().replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 14400 14400]"));
        QPDFWriter w(q, dosya.c_str());
        w.write();
    }
    okuma_sureci::test::sinirlari_ayarla(0, std::size_t{24} << 20);
    // Sonuç bellek sınırının kendisidir (okuyucunun bellek iletisi ya da
    // bellek yetmeyince ölmesi); başlayamayan okuyucu ya da bozuk ileti değil.
    try {
        okuma_sureci::onizleme_ciz(dosya);
        ADD_FAILURE() << "24 MB'lık okuyucu bu sayfayı çizememeliydi";
    } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("bellek sınırı"), std::string::npos) << m;
        EXPECT_EQ(m.find("başlatılamadı"), std::string::npos) << m;
        EXPECT_EQ(m.find("iletisi bozuk"), std::string::npos) << m;
    }
    EXPECT_EQ(okuma_sureci::test::calisan_okuyucu_sayisi(), 0);
    okuma_sureci::test::sinirlari_ayarla(0, 0);
    const okuma_sureci::Onizleme o = okuma_sureci::onizleme_ciz(dosya);
    ASSERT_EQ(o.sayfalar.size(), 1u);
    EXPECT_LE(static_cast<std::size_t>(o.sayfalar[0].sizeInBytes()), okuma_sureci::ONIZLEME_SAYFA_BAYT_SINIRI);
    EXPECT_GT(o.sayfalar[0].width(), 1000);
}

// İletideki her sayı ardından gelen veriyle (öğenin en kısa yazılışıyla) ve
// tablo yerleri okuma sınırlarıyla denetlenir: taşıyamayacağı kadar öğe
// bildiren ileti, o öğeler için bir şey ayrılmadan bozuk sayılır. Sayfalar
// sırayla ve eksiksiz gelir.
TEST(OkuyucuIletisi, SayilarVeriyleVeSinirlarlaDenetlenir) {
    const std::uint32_t sayfa_yeri = static_cast<std::uint32_t>(pdf_okuma::SAYFA_TABLO_SINIRI);
    const std::uint32_t dosya_sayfasi = static_cast<std::uint32_t>(pdf_okuma::DOSYA_TABLO_SINIRI / sayfa_yeri) + 1;
    struct Durum {
        const char* ad;
        std::string ileti;
        const char* beklenen;
    } const durumlar[] = {
        {"sayfa sayısı kayıtlarından büyük",
         ileti_yaz([](il::Yazici& y) {
             y.u8(il::ACILIS);
             y.u32(100'000);
             metin_kaydi(y, 0, std::string(300'000, 'a'));
             y.u8(il::SON);
         }),
         "sayfa eksik"},
        {"sayfa eksik",
         ileti_yaz([](il::Yazici& y) {
             y.u8(il::ACILIS);
             y.u32(3);
             metin_kaydi(y, 0, "bir");
             metin_kaydi(y, 1, std::nullopt);
             y.u8(il::SON);
         }),
         "sayfa eksik"},
        {"sayfalar sırasız",
         ileti_yaz([](il::Yazici& y) {
             y.u8(il::ACILIS);
             y.u32(2);
             metin_kaydi(y, 1, "iki");
             metin_kaydi(y, 0, "bir");
             y.u8(il::SON);
         }),
         "sayfa numarası"},
        {"hücre sayısı veriden büyük",
         ileti_yaz([](il::Yazici& y) {
             y.u8(il::ACILIS);
             y.u32(1);
             metin_kaydi(y, 0, "bir");
             tablo_kaydi(y, 0, 1, 10);
             y.tampon().resize(y.tampon().size() - 20);   // hücreler 2 bayt: son 10'u yok
             y.tampon()[y.tampon().size() - 4] = static_cast<char>(1000 & 0xFF);
             y.tampon()[y.tampon().size() - 3] = static_cast<char>(1000 >> 8);
             for (int i = 0; i < 1500; ++i) y.u8(0);
             y.u8(il::SON);
         }),
         "öğe sayısı veriden büyük"},
        {"bir sayfanın tablo yerleri",
         ileti_yaz([&](il::Yazici& y) {
             y.u8(il::ACILIS);
             y.u32(1);
             metin_kaydi(y, 0, "bir");
             tablo_kaydi(y, 0, 1, sayfa_yeri + 1);
             y.u8(il::SON);
         }),
         "tablo yerleri sınırı aşıyor"},
        {"dosyanın tablo yerleri",
         ileti_yaz([&](il::Yazici& y) {
             y.u8(il::ACILIS);
             y.u32(dosya_sayfasi);
             for (std::uint32_t i = 0; i < dosya_sayfasi; ++i) {
                 metin_kaydi(y, i, "sayfa");
                 tablo_kaydi(y, i, 1, sayfa_yeri);
             }
             y.u8(il::SON);
         }),
         "tablo yerleri sınırı aşıyor"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        try {
            const okuma_sureci::OkunanPdf pdf = okuma_sureci::ic::metin_iletisi(d.ileti, "/tmp/liste.pdf");
            ADD_FAILURE() << "ileti okunmamalıydı; sayfa sayısı " << pdf.sayfa_sayisi();
        } catch (const OkuyucuDurdu& e) {
            EXPECT_NE(std::string(e.what()).find("okuyucunun iletisi bozuk"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(d.beklenen), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("liste.pdf"), std::string::npos) << e.what();
        }
    }
    // Sınırdaki ileti okunur: metinler, tablolar ve bir sayfanın tablo hatası.
    const okuma_sureci::OkunanPdf pdf = okuma_sureci::ic::metin_iletisi(ileti_yaz([&](il::Yazici& y) {
        y.u8(il::ACILIS);
        y.u32(2);
        metin_kaydi(y, 0, "bir");
        tablo_kaydi(y, 0, 2, sayfa_yeri / 2);
        metin_kaydi(y, 1, std::nullopt);
        y.u8(il::TABLO_HATASI);
        y.u32(1);
        y.u8(il::SINIR_ASILDI);
        y.metin("tablolar sınırı aşıyor");
        y.u8(il::SON);
    }), "/tmp/liste.pdf");
    ASSERT_EQ(pdf.sayfa_sayisi(), 2);
    EXPECT_EQ(pdf.sayfa_metni(0), std::optional<std::string>("bir"));
    EXPECT_EQ(pdf.sayfa_metni(1), std::nullopt);
    const std::vector<pdf_okuma::Tablo> tablolar = pdf.sayfa_tablolari(0);
    ASSERT_EQ(tablolar.size(), 1u);
    ASSERT_EQ(tablolar[0].satirlar.size(), 2u);
    EXPECT_EQ(tablolar[0].satirlar[1].size(), sayfa_yeri / 2);
    EXPECT_EQ(tablolar[0].satirlar[1][0], std::nullopt);
    EXPECT_THROW(pdf.sayfa_tablolari(1), pdf_okuma::OkumaSiniriAsildi);
}

// Süre dolunca okuyucu okuduğu sayfaların kayıtlarından sonra reddini yazar:
// 6.000 sayfalık dosyanın yalnız ilk sayfası okunmuşken (yüklü bir makinede)
// gelen ret de okuyucunun reddidir, bozuk ileti değil.
TEST(OkuyucuIletisi, IlkSayfalardanSonraGelenRetReddinKendisidir) {
    const std::string ret = "PDF dosyası okunmadı: liste.pdf\n\nDosya, bir dosyanın okunmasına izin verilen işlemci süresi";
    for (const std::uint32_t okunan : {0u, 1u, 3u}) {
        SCOPED_TRACE(okunan);
        const std::string ileti = ileti_yaz([&](il::Yazici& y) {
            y.u8(il::ACILIS);
            y.u32(6000);
            for (std::uint32_t i = 0; i < okunan; ++i) metin_kaydi(y, i, "a\nb");
            y.u8(il::HATA);
            y.u8(il::SINIR_ASILDI);
            y.metin(ret);
            y.u8(il::SON);
        });
        try {
            okuma_sureci::ic::metin_iletisi(ileti, "/tmp/liste.pdf");
            ADD_FAILURE() << "ret atılmadı";
        } catch (const OkuyucuDurdu& e) {
            ADD_FAILURE() << e.what();
        } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
            EXPECT_EQ(std::string(e.what()), ret);
        }
    }
}

// Okunurken değişen, yarım ya da başka bir programda yazmak için açık
// dosyanın reddi türüyle ayırt edilir, metniyle değil (metin programın adını
// taşır): aynı metin başka bir türle gelirse olağan bir okuma hatasıdır.
TEST(OkuyucuIletisi, YazilanDosyaReddiTuruyleAyirtEdilir) {
    auto hata = [](std::uint8_t tur, const std::string& metin) {
        return ileti_yaz([&](il::Yazici& y) {
            y.u8(il::HATA);
            y.u8(tur);
            y.metin(metin);
        });
    };
    const std::string acik = okuma_sureci::ic::yaziliyor_metni("liste.pdf", {"LibreOffice"}, false);
    for (const std::string& metin : {acik, okuma_sureci::ic::degisti_metni("liste.pdf"),
                                     okuma_sureci::ic::yarim_metni("liste.pdf"), std::string("başka bir metin")}) {
        SCOPED_TRACE(metin);
        EXPECT_THROW(okuma_sureci::ic::metin_iletisi(hata(il::YAZILAN_DOSYA, metin), "liste.pdf"),
                     okuma_sureci::YazilanDosya);
        try {
            okuma_sureci::ic::metin_iletisi(hata(il::OKUMA_HATASI, metin), "liste.pdf");
            ADD_FAILURE() << "hata atılmadı";
        } catch (const okuma_sureci::YazilanDosya&) {
            ADD_FAILURE() << "metinden YazilanDosya sayıldı";
        } catch (const pdf_okuma::PdfOkumaHatasi& e) {
            EXPECT_EQ(std::string(e.what()), metin);
        }
    }
}

// Programın iletiyi okurken tuttuğu bellek iletinin boyuyla orantılıdır,
// küçük bir katla: metinsiz 200.000 sayfa ve birleştirilmiş 90.000 hücre
// (her biri iletide birkaç bayt) bellekte yapılara açılmaz.
TEST(OkuyucuIletisi, BellekIletiyleOrantili) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer'ın ayırıcısı malloc sayaçlarını tutmaz";
#endif
    const std::string ileti = ileti_yaz([](il::Yazici& y) {
        constexpr std::uint32_t SAYFA = 200'000;
        y.u8(il::ACILIS);
        y.u32(SAYFA);
        metin_kaydi(y, 0, std::nullopt);
        tablo_kaydi(y, 0, 1, 90'000);
        for (std::uint32_t i = 1; i < SAYFA; ++i) metin_kaydi(y, i, std::nullopt);
        y.u8(il::SON);
    });
    auto ayrilan = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const std::size_t once = ayrilan();
    const okuma_sureci::OkunanPdf pdf = okuma_sureci::ic::metin_iletisi(ileti, "/tmp/liste.pdf");
    const std::size_t sonra = ayrilan();
    ASSERT_EQ(pdf.sayfa_sayisi(), 200'000);
    EXPECT_LE(sonra - std::min(sonra, once), 4 * ileti.size()) << "ileti " << ileti.size() << " bayt";
    EXPECT_EQ(pdf.sayfa_tablolari(0).at(0).satirlar.at(0).size(), 90'000u);
}

// İletiyi okurken programın belleği yetmezse kullanıcı İngilizce
// "std::bad_alloc" değil, Türkçe bir okuma sınırı iletisi görür: 4 milyon
// metinsiz sayfalık (24 MB) ileti, 16 MB'tan büyük ayırmalar başarısızken.
TEST(OkuyucuIletisi, BellekYetmezseTurkceSoylenir) {
    std::string ileti = ileti_yaz([](il::Yazici& y) {
        constexpr std::uint32_t SAYFA = 4'000'000;
        y.tampon().reserve(std::size_t{SAYFA} * 6 + 64);
        y.u8(il::ACILIS);
        y.u32(SAYFA);
        for (std::uint32_t i = 0; i < SAYFA; ++i) metin_kaydi(y, i, std::nullopt);
        y.u8(il::SON);
    });
    std::string sonuc;
    buyuk_ayirma_siniri = std::size_t{16} << 20;
    try {
        okuma_sureci::ic::metin_iletisi(std::move(ileti), "/tmp/liste.pdf");
        sonuc = "okundu";
    } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
        sonuc = std::string("sınır: ") + e.what();
    } catch (const std::exception& e) {
        sonuc = std::string("başka: ") + e.what();
    }
    buyuk_ayirma_siniri = 0;
    EXPECT_EQ(sonuc.rfind("sınır: ", 0), 0u) << sonuc;
    EXPECT_NE(sonuc.find("liste.pdf"), std::string::npos) << sonuc;
    EXPECT_NE(sonuc.find("belleği yetmedi"), std::string::npos) << sonuc;
    EXPECT_EQ(sonuc.find("bad_alloc"), std::string::npos) << sonuc;
}

// Okuyucunun yanıtı kipine göre sınırlıdır: şablon denetiminin yanıtı
// (sayfa sayısı ve en çok dosya sınırı kadar bir temiz kopya, payıyla)
// 200 MB'a varmaz; sınırı aşan okuyucu durdurulur.
TEST_F(OkumaSureciTest, YanitSiniriKipeGore) {
    const std::string dosya = yol("liste.pdf");
    fikstur::sinif_listesi_yaz(dosya, 1, 5);
    sahte_okuyucu("head -c 210000000 /dev/zero; exit 0");
    try {
        okuma_sureci::sablonu_denetle(dosya);
        ADD_FAILURE() << "200 MB'lık şablon yanıtı kabul edilmemeliydi";
    } catch (const OkuyucuDurdu& e) {
        EXPECT_NE(std::string(e.what()).find("okuyucunun çıktısı sınırı aştı"), std::string::npos) << e.what();
    }
    EXPECT_EQ(okuma_sureci::test::calisan_okuyucu_sayisi(), 0);
}

// Tabloların yerleri okuyucuda sınırlanır: her satırı başka bir x'te bölünmüş
// 400 satırlık tablo (160.400 yer) okunmaz; sayfanın metni okunur.
TEST_F(OkumaSureciTest, TabloYerleriOkuyucudaSinirlanir) {
    const std::string dosya = yol("merdiven.pdf");
    fikstur::siskin_pdf_yaz(dosya, fikstur::Siskinlik::MerdivenTablo, 400);
    const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(dosya, Okuma::MetinVeTablolar);
    ASSERT_EQ(pdf.sayfa_sayisi(), 1);
    EXPECT_NE(pdf.sayfa_metni(0).value_or("").find("SISKIN SAYFA"), std::string::npos);
    try {
        pdf.sayfa_tablolari(0);
        ADD_FAILURE() << "tablo okunmamalıydı";
    } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
        EXPECT_NE(std::string(e.what()).find("1. sayfadaki tablolar sayfa başına izin verilen sınırı (100.000 tablo"),
                  std::string::npos)
            << e.what();
    }
    // Küçük merdiven okunur: 40 satır, 41 sütun.
    fikstur::siskin_pdf_yaz(dosya, fikstur::Siskinlik::MerdivenTablo, 40);
    const std::vector<pdf_okuma::Tablo> t = okuma_sureci::pdf_oku(dosya, Okuma::MetinVeTablolar).sayfa_tablolari(0);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].satirlar.size(), 40u);
    EXPECT_EQ(t[0].satirlar[0].size(), 41u);
}

// Önizlemede kütüphanenin işini şişiren küçük dosyalar bütçeyle, PDF
// kütüphanesine hiçbir sayfa verilmeden reddedilir: 10.000 dolgulu Type3
// glifi 500.000 kez, 20000x20000 bildiren 1.000 satır içi resim, 0,05 pt
// adımlı döşeme deseni. Metin okunurken kütüphane glifleri ve desenleri
// çizmez: o dosyalar metin olarak okunur; satır içi resmi metin çıkarıcı da
// bayt bayt geçer.
TEST_F(OkumaSureciTest, KotuNiyetliOnizlemelerButceyleReddedilir) {
    using fikstur::Siskinlik;
    struct Durum {
        const char* ad;
        Siskinlik tur;
        std::size_t boyut;
        const char* beklenen;
        bool metin_okunur;
    } const durumlar[] = {
        {"Type3 glifi", Siskinlik::Type3Glif, 500'000, "iş birimi", true},
        {"satır içi resimler", Siskinlik::SatirIciResim, 1000, "resimler açıldığında sayfa başına", false},
        {"döşeme deseni", Siskinlik::DosemeDeseni, 50, "iş birimi", true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::string dosya = yol("onizleme.pdf");
        fikstur::siskin_pdf_yaz(dosya, d.tur, d.boyut);
        try {
            okuma_sureci::onizleme_ciz(dosya);
            ADD_FAILURE() << "önizleme reddedilmeliydi";
        } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
            EXPECT_NE(std::string(e.what()).find("PDF dosyası okunmadı: onizleme.pdf"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(d.beklenen), std::string::npos) << e.what();
        }
        if (d.metin_okunur)
            EXPECT_NE(okuma_sureci::pdf_oku(dosya, Okuma::Metin).sayfa_metni(0).value_or("").find("SISKIN"),
                      std::string::npos);
        else
            EXPECT_THROW(okuma_sureci::pdf_oku(dosya, Okuma::Metin), pdf_okuma::OkumaSiniriAsildi);
    }
    // Olağan adımlı (10 pt) desen önizlenir.
    fikstur::siskin_pdf_yaz(yol("desen.pdf"), Siskinlik::DosemeDeseni, 10'000);
    EXPECT_EQ(okuma_sureci::onizleme_ciz(yol("desen.pdf")).sayfalar.size(), 1u);
}

namespace {

// `f`'in attığı hata (yoksa nullopt); sınıfı ve metniyle.
struct Hata {
    bool sinir = false;    // OkumaSiniriAsildi
    bool durdu = false;    // OkuyucuDurdu
    std::string metin;
};
template <class F>
std::optional<Hata> hatasi(F f) {
    try {
        f();
    } catch (const OkuyucuDurdu& e) {
        return Hata{true, true, e.what()};
    } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
        return Hata{true, false, e.what()};
    } catch (const pdf_okuma::PdfOkumaHatasi& e) {
        return Hata{false, false, e.what()};
    }
    return std::nullopt;
}

}  // namespace

// Program dosyayı okuyucuyu başlatmadan yoklar: PDF olmayan, boş, dosya
// olmayan ya da çok büyük (seyrek, diske yazılmamış 2 ve 20 GiB) dosya hemen,
// nedenini söyleyen iletiyle reddedilir ("bozuk" demeden); okuyucu hiç
// başlamaz. İmza ilk 1024 baytın içindeyse dosya okunur.
TEST_F(OkumaSureciTest, DosyaOkuyucuBaslamadanYoklanir) {
    const std::string liste = yol("liste.pdf");
    fikstur::sinif_listesi_yaz(liste, 1, 3);
    const std::string pdf = test::dosya_oku(liste);
    test::dosya_yaz(yol("metin.pdf"), "Ad;Soyad\nAyşe;Yılmaz\n");
    test::dosya_yaz(yol("bos.pdf"), "");
    test::dosya_yaz(yol("onu_900.pdf"), std::string(900, 'x') + pdf);
    test::dosya_yaz(yol("onu_1100.pdf"), std::string(1100, 'x') + pdf);
    fs::create_directory(yol("klasor.pdf"));
    ASSERT_EQ(::mkfifo(yol("boru.pdf").c_str(), 0600), 0);
    for (const auto& [ad, boy] : {std::pair<const char*, off_t>{"iki.pdf", off_t{2} << 30}, {"yirmi.pdf", off_t{20} << 30}}) {
        test::dosya_yaz(yol(ad), "%PDF-1.4\n");
        const int fd = ::open(yol(ad).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, boy), 0) << ad;   // seyrek: diske yazılmaz
        ::close(fd);
    }
    struct Durum {
        const char* ad;
        bool sinir;
        const char* beklenen;
    } const durumlar[] = {
        {"yok.pdf", false, "PDF dosyası bulunamadı"},
        {"metin.pdf", false, "Dosya bir PDF değil: metin.pdf\n\nDosyanın başında PDF imzası (%PDF-) yok"},
        {"bos.pdf", false, "Dosya bir PDF değil: bos.pdf\n\nDosya boş (0 bayt)."},
        {"onu_1100.pdf", false, "Dosya bir PDF değil: onu_1100.pdf"},
        {"klasor.pdf", false, "Seçilen yol bir klasör"},
        {"boru.pdf", false, "Seçilen yol bir dosya değil"},
        {"iki.pdf", true, "PDF dosyası okunmadı: iki.pdf\n\nDosya 2.048 MB; okunan en büyük dosya 128 MB."},
        {"yirmi.pdf", true, "Dosya 20.480 MB"},
    };
    const std::string isaret = yol("basladi");
    sahte_okuyucu(": > '" + isaret + "'; exit 0");   // başlarsa işaret bırakır
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        for (auto oku : std::vector<std::function<void()>>{
                 [&] { okuma_sureci::pdf_oku(yol(d.ad), Okuma::Metin); },
                 [&] { okuma_sureci::sablonu_denetle(yol(d.ad)); },
                 [&] { okuma_sureci::onizleme_ciz(yol(d.ad)); }}) {
            const std::optional<Hata> h = hatasi(oku);
            ASSERT_TRUE(h.has_value());
            EXPECT_FALSE(h->durdu) << h->metin;
            EXPECT_EQ(h->sinir, d.sinir) << h->metin;
            EXPECT_NE(h->metin.find(d.beklenen), std::string::npos) << h->metin;
            EXPECT_EQ(h->metin.find("bozuk"), std::string::npos) << h->metin;
        }
        EXPECT_FALSE(fs::exists(isaret)) << "okuyucu başlamamalıydı";
    }
    okuma_sureci::test::program_ayarla("");
    const okuma_sureci::OkunanPdf okunan = okuma_sureci::pdf_oku(yol("onu_900.pdf"), Okuma::Metin);
    ASSERT_EQ(okunan.sayfa_sayisi(), 1);
    EXPECT_EQ(okunan.sayfa_metni(0), pdf_okuma::PdfBelgesi(liste).sayfa_metni(0));
}

// Okuma izni olmayan dosya bunu söyler. İzinler kök kullanıcıyı da
// bağlasın diye okuma, dosya izinlerini aşma yetkilerini (CAP_DAC_*) yalnız
// kendi iş parçacığında bırakmış bir iş parçacığında yapılır.
TEST_F(OkumaSureciTest, OkumaIzniOlmayanDosyaBunuSoyler) {
    const std::string dosya = yol("gizli.pdf");
    fikstur::sinif_listesi_yaz(dosya, 1, 3);
    fs::permissions(dosya, fs::perms::none);
    std::optional<Hata> h;
    bool yetki_birakildi = false;
    std::thread is([&] {
        __user_cap_header_struct baslik{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct veri[2] = {};
        if (::syscall(SYS_capget, &baslik, veri) != 0) return;
        veri[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (::syscall(SYS_capset, &baslik, veri) != 0) return;
        yetki_birakildi = true;
        h = hatasi([&] { okuma_sureci::pdf_oku(dosya, Okuma::Metin); });
    });
    is.join();
    ASSERT_TRUE(yetki_birakildi);
    ASSERT_TRUE(h.has_value());
    EXPECT_FALSE(h->sinir) << h->metin;
    EXPECT_EQ(h->metin, "PDF dosyası okunamadı: gizli.pdf\n\nBu dosyayı okuma izniniz yok. Dosyanın izinlerini "
                        "denetleyin ya da dosyayı okuyabildiğiniz bir klasöre kopyalayıp yeniden seçin.");
}

// Poppler'in kendi ayrıştırıcısını sonsuz döngüye sokan 16 KB'lık dosya
// (iki kez tanımlanmış nesnelere başvuran akış uzunlukları, bozuk çapraz
// başvuru tablosu): okuyucu dosyanın qpdf'le yazılmış temiz kopyasını
// okuttuğundan her kipte hemen okunur ya da reddedilir. Döngüye giren
// okuyucuyu dosyanın payı en erken taban payında (10 s) durdururdu: üst
// sınır onun yarısı (burada ~0,3 s harcanır).
TEST_F(OkumaSureciTest, KutuphaneyiDonduranDosyaHemenBiter) {
    const std::string dosya = (test::kaynak_agaci() / "tests/platform/pdf_okuma/pdf_okuma_zaman_asimi.pdf").string();
    ASSERT_TRUE(fs::is_regular_file(dosya)) << dosya;
    for (auto oku : std::vector<std::function<void()>>{
             [&] { okuma_sureci::pdf_oku(dosya, Okuma::MetinVeTablolar); },
             [&] { okuma_sureci::onizleme_ciz(dosya); },
             [&] { okuma_sureci::sablonu_denetle(dosya); }}) {
        std::optional<Hata> h;
        const test::KaynakOlcumu olcum = test::kaynak_olc([&] { h = hatasi(oku); });
        std::cout << "zaman_asimi.pdf: okuyucu " << olcum.alt_surec_sn << " s, program " << olcum.surec_sn << " s\n";
        EXPECT_TRUE(!h || !h->durdu) << h->metin;
        EXPECT_LT(olcum.alt_surec_sn + olcum.surec_sn,
                  okuma_sureci::DOSYA_TABAN_PAYI_MS / 2000 * okuma_sureci::ISLEMCI_PAYI_CARPANI);
    }
}

// Geçerli, bir milyon sayfalık (10 MB) dosya: sayfa sınırıyla, bozuk
// denmeden ve hemen reddedilir; sayfa ağacının bildirdiği sayı yalan söylese
// de (sayfalar sınıra kadar sayılır). İşlemci süresi programın sınırının
// (program ve okuyucu birlikte 20 s) altında kalır (burada ~2 s; sayfa
// sınırı olmasaydı açılış taban payında dururdu, ret metni başka olurdu).
TEST_F(OkumaSureciTest, MilyonSayfalikDosyaSayfaSiniriylaReddedilir) {
    const std::vector<std::function<void(const std::string&)>> kipler = {
        [](const std::string& y) { okuma_sureci::pdf_oku(y, Okuma::Metin); },
        [](const std::string& y) { okuma_sureci::sablonu_denetle(y); },
        [](const std::string& y) { okuma_sureci::onizleme_ciz(y); }};
    struct Durum {
        const char* ad;
        long long bildirilen;
        std::size_t kip_sayisi;   // bildirilen sayı her kipte, yalancı sayı metin okumasında
        const char* beklenen;
    } const durumlar[] = {
        {"dogru_sayili.pdf", -1, 3, "Dosyada 1.000.000 sayfa var; bir dosyada en çok 10.000 sayfa okunur."},
        {"yalanci.pdf", 1, 1, "Dosyada 10.000'den fazla sayfa var; bir dosyada en çok 10.000 sayfa okunur."},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        fikstur::cok_sayfali_pdf_yaz(yol(d.ad), 1'000'000, d.bildirilen);
        for (std::size_t k = 0; k < d.kip_sayisi; ++k) {
            std::optional<Hata> h;
            const test::KaynakOlcumu olcum = test::kaynak_olc([&] { h = hatasi([&] { kipler[k](yol(d.ad)); }); });
            std::cout << d.ad << " (" << k << ". kip): okuyucu " << olcum.alt_surec_sn << " s, program " << olcum.surec_sn << " s\n";
            EXPECT_LT(olcum.alt_surec_sn + olcum.surec_sn, 20 * okuma_sureci::ISLEMCI_PAYI_CARPANI);
            if (!h) { ADD_FAILURE() << "reddedilmeliydi"; continue; }
            EXPECT_TRUE(h->sinir && !h->durdu) << h->metin;
            EXPECT_NE(h->metin.find(std::string("PDF dosyası okunmadı: ") + d.ad), std::string::npos) << h->metin;
            EXPECT_NE(h->metin.find(d.beklenen), std::string::npos) << h->metin;
            EXPECT_EQ(h->metin.find("bozuk"), std::string::npos) << h->metin;
        }
    }
}

// Sayfa ağacı 100.000 düzey iç içe olan dosya (okuyucuyu özyinelemeli
// dolaşmada yığın taşmasıyla düşürüyordu): okuyucu düşmeden, bozuk dosya
// olarak reddedilir.
TEST_F(OkumaSureciTest, DerinSayfaAgaciOkuyucuyuDusurmez) {
    fikstur::derin_sayfa_agacli_pdf_yaz(yol("derin.pdf"), 100'000);
    const std::optional<Hata> h = hatasi([&] { okuma_sureci::pdf_oku(yol("derin.pdf"), Okuma::Metin); });
    ASSERT_TRUE(h.has_value());
    EXPECT_FALSE(h->sinir) << h->metin;
    EXPECT_EQ(h->metin, "Dosya bir PDF olarak açılamadı (bozuk ya da PDF değil): derin.pdf");
}

// Parolalı dosya her kipte parolalı olduğunu söyler (şablon denetimi ve
// önizleme dahil).
TEST_F(OkumaSureciTest, ParolaliDosyaHerKipteParolayiSoyler) {
    fikstur::sinif_listesi_yaz(yol("liste.pdf"), 1, 3);
    fikstur::sifrele(yol("liste.pdf"), yol("parolali.pdf"), "gizli", "sahip");
    for (auto oku : std::vector<std::function<void()>>{
             [&] { okuma_sureci::pdf_oku(yol("parolali.pdf"), Okuma::Metin); },
             [&] { okuma_sureci::sablonu_denetle(yol("parolali.pdf")); },
             [&] { okuma_sureci::onizleme_ciz(yol("parolali.pdf")); }}) {
        const std::optional<Hata> h = hatasi(oku);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->metin, "PDF dosyası parola ile korunduğu için okunamadı: parolali.pdf");
    }
}

// Çizimi yavaş sayfalar (binlerce büyük dolgu): her sayfa süre payında
// kesilir ve çizilen kısmıyla yarım olarak gelir, araya giren olağan sayfa
// tam çizilir; önizlemenin payı dolunca kalan sayfa çizilmez. Çizim 10
// saniyede kesilir (açılış ve denetimle burada ~11,5 s): program ve okuyucu
// birlikte programın sınırının (20 s) altında kalır; kesilmeyen çizim
// sayfa başına dakikalar sürer.
TEST_F(OkumaSureciTest, YavasCizilenSayfalarPayindaKesilir) {
    fikstur::yavas_sayfali_pdf_yaz(yol("yavas.pdf"), {true, false, true, true, true, true, false});
    okuma_sureci::Onizleme o;
    const test::KaynakOlcumu olcum = test::kaynak_olc([&] { o = okuma_sureci::onizleme_ciz(yol("yavas.pdf")); });
    std::cout << "yavas.pdf önizleme: okuyucu " << olcum.alt_surec_sn << " s, program " << olcum.surec_sn << " s\n";
    EXPECT_LT(olcum.alt_surec_sn + olcum.surec_sn, 20 * okuma_sureci::ISLEMCI_PAYI_CARPANI);
    EXPECT_EQ(o.toplam_sayfa, 7);
    ASSERT_EQ(o.sayfalar.size(), 6u);
    EXPECT_EQ(o.yarim_sayfalar, (std::vector<int>{0, 2, 3, 4, 5}));
    // Kesilen sayfada çizilen dolgular kalır (sayfa boş değil).
    EXPECT_NE(o.sayfalar[0].pixel(300, 400), QColor(Qt::white).rgba());
    EXPECT_EQ(o.sayfalar[1].width(), 595);
}

// Küçük dosyada kütüphanenin tek bir çizim işleminde (gölgelendirme ağı,
// JBIG2 çözümü) dakikalarca çalıştığı sayfalar: sayım değil, okuyucunun
// işlemci saati sınırlar. Metin okuması sayfayı söyleyen Türkçe bir retle,
// önizleme sayfayı yarım olarak vererek payında biter (kütüphane işlemin
// içinden hiç dönmese de).
TEST_F(OkumaSureciTest, AgirSayfalarIslemciPayindaBiter) {
    okuma_sureci::test::paylari_ayarla(0.25);
    using fikstur::AgirSayfa;
    enum class Kip { Metin, Tablolar, Onizleme };
    struct Durum {
        const char* ad;
        AgirSayfa tur;
        int adet, cizim;
        Kip kip;
    } const durumlar[] = {
        {"ucgen_listesi.pdf", AgirSayfa::GouraudUcgenleri, 100'000, 3, Kip::Metin},
        {"ucgen_programi.pdf", AgirSayfa::GouraudUcgenleri, 200'000, 1, Kip::Tablolar},
        {"ucgen_sablonu.pdf", AgirSayfa::GouraudUcgenleri, 10'000, 1, Kip::Onizleme},
        {"coons_sablonu.pdf", AgirSayfa::CoonsYamalari, 20'000, 1, Kip::Onizleme},
        {"jbig2_sablonu.pdf", AgirSayfa::Jbig2Bolgesi, 30'000, 1, Kip::Onizleme},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        fikstur::agir_sayfali_pdf_yaz(yol(d.ad), d.tur, d.adet, d.cizim);
        ASSERT_LT(fs::file_size(yol(d.ad)), 64u << 10);
        std::optional<Hata> h;
        okuma_sureci::Onizleme o;
        const test::KaynakOlcumu olcum = test::kaynak_olc([&] {
            h = hatasi([&] {
                if (d.kip == Kip::Onizleme)
                    o = okuma_sureci::onizleme_ciz(yol(d.ad));
                else
                    okuma_sureci::pdf_oku(yol(d.ad), d.kip == Kip::Metin ? Okuma::Metin : Okuma::MetinVeTablolar);
            });
        });
        std::cout << d.ad << ": okuyucu " << olcum.alt_surec_sn << " s, program " << olcum.surec_sn << " s\n";
        // Paylar: sayfa 1 s, dosya 2,5 s, önizleme sayfası 0,5 s (sanitizer derlemesinde kat kat; burada
        // ~1,2 s harcanır). Payında durmayan okuyucu dakikalar harcardı: üst sınır programın sınırı.
        EXPECT_LT(olcum.alt_surec_sn + olcum.surec_sn, 20 * okuma_sureci::ISLEMCI_PAYI_CARPANI);
        if (d.kip == Kip::Onizleme) {
            if (h) { ADD_FAILURE() << h->metin; continue; }
            EXPECT_EQ(o.toplam_sayfa, 1);
            if (o.sayfalar.size() != 1u) { ADD_FAILURE() << o.sayfalar.size() << " sayfa"; continue; }
            EXPECT_EQ(o.yarim_sayfalar, std::vector<int>{0});
            EXPECT_EQ(o.sayfalar[0].width(), 595);
        } else {
            if (!h) { ADD_FAILURE() << "reddedilmeliydi"; continue; }
            EXPECT_TRUE(h->sinir && !h->durdu) << h->metin;
            EXPECT_NE(h->metin.find(std::string("PDF dosyası okunmadı: ") + d.ad), std::string::npos) << h->metin;
            EXPECT_NE(h->metin.find("1. sayfanın okunması sayfa başına izin verilen işlemci süresini"),
                      std::string::npos)
                << h->metin;
        }
    }
}

// Çapraz başvuru tablosu kullanılamayan dosyayı qpdf baştan sona tarayarak
// onarır (bellekteki baytlardan; 8 MB yarım saniye kadar): onarım da
// dosyanın payındadır. Küçük bozuk dosya yine onarılıp okunur.
TEST_F(OkumaSureciTest, CaprazBasvurusuBozukDosyaPayindaReddedilir) {
    fikstur::capraz_basvurusuz_pdf_yaz(yol("kucuk.pdf"), 4096);
    EXPECT_EQ(okuma_sureci::pdf_oku(yol("kucuk.pdf"), Okuma::Metin).sayfa_sayisi(), 1);
    // Onarımı qpdf'in kendisi yapar (sanitizer derlemesinde de hızı aynı): payı her derlemede aynı, 0,1 saniye.
    okuma_sureci::test::paylari_ayarla(0.01 / okuma_sureci::ISLEMCI_PAYI_CARPANI);
    fikstur::capraz_basvurusuz_pdf_yaz(yol("onarilan.pdf"), std::size_t{8} << 20);
    std::optional<Hata> h;
    const test::KaynakOlcumu olcum = test::kaynak_olc([&] { h = hatasi([&] { okuma_sureci::pdf_oku(yol("onarilan.pdf"), Okuma::Metin); }); });
    std::cout << "onarilan.pdf (8 MB): okuyucu " << olcum.alt_surec_sn << " s, program " << olcum.surec_sn << " s\n";
    ASSERT_TRUE(h.has_value());
    EXPECT_TRUE(h->sinir && !h->durdu) << h->metin;
    EXPECT_NE(h->metin.find("Dosyanın açılması ve yapısının çözülmesi bütün dosya için izin verilen işlemci süresini"),
              std::string::npos)
        << h->metin;
    EXPECT_LT(olcum.alt_surec_sn + olcum.surec_sn, 5 * okuma_sureci::ISLEMCI_PAYI_CARPANI);
}

// Kütüphanenin özyinelemeyle çözdüğü derinlikler: 200.000 düzey iç içe
// PostScript işlevi (kütüphaneyi yığın taşmasıyla düşürüyordu) kütüphaneye
// verilmeden reddedilir; 100.000 düzey iç içe dizili sayfa (qpdf onu boş
// nesne yapar) şablon denetiminde de okunamaz sayılır.
TEST_F(OkumaSureciTest, DerinYapilarReddedilir) {
    fikstur::agir_sayfali_pdf_yaz(yol("islev.pdf"), fikstur::AgirSayfa::IcIceIslev, 200'000);
    for (auto oku : std::vector<std::function<void()>>{
             [&] { okuma_sureci::pdf_oku(yol("islev.pdf"), Okuma::Metin); },
             [&] { okuma_sureci::onizleme_ciz(yol("islev.pdf")); },
             [&] { okuma_sureci::sablonu_denetle(yol("islev.pdf")); }}) {
        const std::optional<Hata> h = hatasi(oku);
        ASSERT_TRUE(h.has_value());
        EXPECT_TRUE(h->sinir && !h->durdu) << h->metin;
        EXPECT_NE(h->metin.find("1. sayfanın kaynaklarında iç içe yapılar"), std::string::npos) << h->metin;
    }
    // Olağan derinlikteki işlev okunur.
    fikstur::agir_sayfali_pdf_yaz(yol("sig.pdf"), fikstur::AgirSayfa::IcIceIslev, 3);
    EXPECT_EQ(okuma_sureci::onizleme_ciz(yol("sig.pdf")).yarim_sayfalar, std::vector<int>{});

    fikstur::agir_sayfali_pdf_yaz(yol("dizi.pdf"), fikstur::AgirSayfa::IcIceDizi, 100'000);
    for (auto oku : std::vector<std::function<void()>>{
             [&] { okuma_sureci::sablonu_denetle(yol("dizi.pdf")); },
             [&] { okuma_sureci::pdf_oku(yol("dizi.pdf"), Okuma::Metin); },
             [&] { okuma_sureci::onizleme_ciz(yol("dizi.pdf")); }}) {
        const std::optional<Hata> h = hatasi(oku);
        ASSERT_TRUE(h.has_value());
        EXPECT_FALSE(h->durdu) << h->metin;
        EXPECT_NE(h->metin.find("dizi.pdf"), std::string::npos) << h->metin;
    }
    const std::optional<Hata> h = hatasi([&] { okuma_sureci::sablonu_denetle(yol("dizi.pdf")); });
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->metin, "PDF dosyasının 1. sayfası okunamadı: dizi.pdf");
}

// Okuyucu, programın denetlediği açık dosyayı okur: denetimle okuyucunun
// başlaması arasında yolun yerine konan başka bir dosya okunmaz.
TEST_F(OkumaSureciTest, DenetlenenDosyaOkunur) {
    const std::vector<std::string> beklenen = fikstur::sinif_listesi_yaz(yol("liste.pdf"), 1, 3);
    fikstur::sinif_listesi_yaz(yol("baska.pdf"), 2, 5);
    sahte_okuyucu("mv '" + yol("baska.pdf") + "' \"$2\"\nexec '" + (test::derleme_koku() / "tovalin_okuyucu").string() +
                  "' \"$@\"");
    const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(yol("liste.pdf"), Okuma::Metin);
    ASSERT_EQ(pdf.sayfa_sayisi(), 1);
    EXPECT_EQ(pdf.sayfa_metni(0), beklenen[0]);
    EXPECT_FALSE(fs::exists(yol("baska.pdf")));   // yol artık öteki dosyayı gösteriyor
}

// Okunan dosya okuma sürerken yerinde değişirse (aynı dosya: kısaltılıp yeni
// sürüm yazılır, yeni sürüm kısaltılmadan üzerine yazılır, 5 bayta
// kısaltılır, yarım yazılmış dosyanın yazılması okurken biter; boyu ve
// değişme zamanı aynı kalacak biçimde üzerine yazılır) sonuç iki
// sürümden karışık olmaz: okuma, hiçbir şey değiştirmeyen Türkçe bir retle
// biter. Okuyucunun her aşamasında (dosyayı okurken, sayfaları denetledikten
// sonra, sonucu yazmadan önce); her kipte. Değişim
// olayla gelir: okuyucu aşamaya varınca testin FIFO'sunu açar, test dosyayı
// değiştirip FIFO'yu kapatır. Değişmeyen dosya aynı kancayla okunur;
// okuyucu başlamadan önce değişen dosyanın yeni hali bütünüyle okunur; süresi
// dolan önizlemede de (sonucu bekçi yazar) değişen dosya reddedilir.
TEST_F(OkumaSureciTest, OkurkenDegisenDosyaReddedilir) {
    const std::vector<std::string> eski = fikstur::sinif_listesi_yaz(yol("eski.pdf"), 80, 35);
    fikstur::sinif_listesi_yaz(yol("yeni.pdf"), 80, 36);
    fikstur::sinif_listesi_yaz(yol("kucuk_eski.pdf"), 2, 5);
    fikstur::sinif_listesi_yaz(yol("kucuk_yeni.pdf"), 3, 5);
    const std::string yeni = test::dosya_oku(yol("yeni.pdf"));
    // Okuyucu dosyayı 64 KB'lık parçalarla okur: yarım yazılmış dosya da birden çok parçadır.
    ASSERT_GT(yeni.size() / 2, std::size_t{96} << 10);
    enum class Degisim { Yok, KisaltipYaz, UzerineYaz, BesBayt, YazmayiBitir, AyniBoyAyniZaman };
    enum class Kip { Metin, Tablolar, Sablon, Onizleme };
    struct Durum {
        const char* asama;
        Kip kip;
        Degisim degisim;
        bool buyuk;   // 80 sayfalık liste (yoksa 2 sayfalık)
    } const durumlar[] = {
        {"okurken", Kip::Metin, Degisim::KisaltipYaz, true},
        {"okurken", Kip::Metin, Degisim::UzerineYaz, true},
        {"okurken", Kip::Sablon, Degisim::YazmayiBitir, true},
        {"denetlendi", Kip::Metin, Degisim::BesBayt, false},
        {"denetlendi", Kip::Sablon, Degisim::KisaltipYaz, false},
        {"denetlendi", Kip::Tablolar, Degisim::UzerineYaz, false},
        {"bitti", Kip::Onizleme, Degisim::UzerineYaz, false},
        {"bitti", Kip::Metin, Degisim::KisaltipYaz, false},
        {"denetlendi", Kip::Metin, Degisim::AyniBoyAyniZaman, false},
        {"denetlendi", Kip::Metin, Degisim::Yok, true},
    };
    const std::string dosya = yol("liste.pdf");
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.asama) + "/" + std::to_string(static_cast<int>(d.kip)) + "/" +
                     std::to_string(static_cast<int>(d.degisim)));
        const std::string once = test::dosya_oku(yol(d.buyuk ? "eski.pdf" : "kucuk_eski.pdf"));
        const std::string sonra = d.buyuk ? yeni : test::dosya_oku(yol("kucuk_yeni.pdf"));
        test::dosya_yaz(dosya, d.degisim == Degisim::YazmayiBitir ? sonra.substr(0, sonra.size() / 2) : once);
        std::optional<Hata> h;
        std::optional<std::string> ilk_sayfa;
        const bool vardi = okuma_testi::asamada_degistir(yol("kanca"), d.asama, [&] {
            h = hatasi([&] {
                switch (d.kip) {
                    case Kip::Metin: ilk_sayfa = okuma_sureci::pdf_oku(dosya, Okuma::Metin).sayfa_metni(0); break;
                    case Kip::Tablolar: okuma_sureci::pdf_oku(dosya, Okuma::MetinVeTablolar); break;
                    case Kip::Sablon: okuma_sureci::sablonu_denetle(dosya); break;
                    case Kip::Onizleme: okuma_sureci::onizleme_ciz(dosya); break;
                }
            });
        }, [&] {
            // Aynı dosya (düğüm) değişir.
            struct stat st {};
            EXPECT_EQ(::stat(dosya.c_str(), &st), 0);
            if (d.degisim == Degisim::KisaltipYaz) return test::dosya_yaz(dosya, sonra);
            const int yaz = ::open(dosya.c_str(), O_WRONLY);
            EXPECT_GE(yaz, 0);
            switch (d.degisim) {
                case Degisim::Yok:
                case Degisim::KisaltipYaz: break;
                case Degisim::UzerineYaz:
                    EXPECT_EQ(::pwrite(yaz, sonra.data(), sonra.size(), 0), ssize_t(sonra.size()));
                    break;
                case Degisim::BesBayt: EXPECT_EQ(::ftruncate(yaz, 5), 0); break;
                case Degisim::AyniBoyAyniZaman: {
                    EXPECT_EQ(::pwrite(yaz, sonra.data(), once.size(), 0), ssize_t(once.size()));
                    const timespec zamanlar[2] = {st.st_atim, st.st_mtim};
                    EXPECT_EQ(::futimens(yaz, zamanlar), 0);
                    break;
                }
                case Degisim::YazmayiBitir: {
                    const std::size_t yarim = sonra.size() / 2;
                    EXPECT_EQ(::pwrite(yaz, sonra.data() + yarim, sonra.size() - yarim, off_t(yarim)),
                              ssize_t(sonra.size() - yarim));
                    break;
                }
            }
            ::close(yaz);
        });
        EXPECT_TRUE(vardi) << "okuyucu aşamaya varmadı";
        if (d.degisim == Degisim::Yok) {
            EXPECT_FALSE(h.has_value()) << h->metin;
            EXPECT_EQ(ilk_sayfa, eski[0]);
            continue;
        }
        if (!h) { ADD_FAILURE() << "değişen dosya okunmamalıydı"; continue; }
        EXPECT_FALSE(h->sinir || h->durdu) << h->metin;
        EXPECT_EQ(h->metin, okuma_sureci::ic::degisti_metni("liste.pdf"));
    }
    // Okuyucu başlamadan önce (program dosyayı denetledikten sonra) yerinde
    // değişen dosya: okuyucu yeni sürümü bütünüyle okur.
    test::dosya_yaz(dosya, test::dosya_oku(yol("kucuk_eski.pdf")));
    sahte_okuyucu("cat '" + yol("kucuk_yeni.pdf") + "' > \"$2\"\nexec '" +
                  (test::derleme_koku() / "tovalin_okuyucu").string() + "' \"$@\"");
    const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(dosya, Okuma::Metin);
    ASSERT_EQ(pdf.sayfa_sayisi(), 3);
    EXPECT_EQ(pdf.sayfa_metni(2), pdf_okuma::PdfBelgesi(yol("kucuk_yeni.pdf")).sayfa_metni(2));
    EXPECT_EQ(okuma_sureci::test::calisan_okuyucu_sayisi(), 0);
    // Kütüphane tek bir çizim işleminde kalırken payı dolan önizleme (sayfayı
    // bekçi yazar): dosya değiştiyse yarım sayfa yerine ret.
    okuma_sureci::test::program_ayarla("");
    okuma_sureci::test::paylari_ayarla(0.25);
    fikstur::agir_sayfali_pdf_yaz(dosya, fikstur::AgirSayfa::GouraudUcgenleri, 10'000);
    std::optional<Hata> h;
    EXPECT_TRUE(okuma_testi::asamada_degistir(
        yol("kanca"), "denetlendi", [&] { h = hatasi([&] { okuma_sureci::onizleme_ciz(dosya); }); },
        [&] { test::dosya_yaz(dosya, test::dosya_oku(yol("kucuk_yeni.pdf"))); }));
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->metin, okuma_sureci::ic::degisti_metni("liste.pdf"));
}

// Bin sayfanın paylaştığı, 2.000 katman /FlateDecode içindeki içerik akışı
// (kütüphane onu her sayfada baştan açar: sayfa başına bir saniyeye yakın):
// her kipte (sınıf listesi, ders programı, şablon, önizleme) kütüphaneye
// verilmeden reddedilir; program ve okuyucu birlikte 20 saniyenin çok
// altında işlemci süresi harcar.
TEST_F(OkumaSureciTest, DerinSuzgecZinciriHerKipteHemenReddedilir) {
    fikstur::siskin_pdf_yaz(yol("derin.pdf"), fikstur::Siskinlik::DerinSuzgec, 2000, 1000);
    ASSERT_LT(fs::file_size(yol("derin.pdf")), 256u << 10);
    const std::string dosya = yol("derin.pdf");
    for (auto oku : std::vector<std::function<void()>>{
             [&] { okuma_sureci::pdf_oku(dosya, Okuma::Metin); },
             [&] { okuma_sureci::pdf_oku(dosya, Okuma::MetinVeTablolar); },
             [&] { okuma_sureci::sablonu_denetle(dosya); },
             [&] { okuma_sureci::onizleme_ciz(dosya); }}) {
        std::optional<Hata> h;
        const test::KaynakOlcumu olcum = test::kaynak_olc([&] { h = hatasi(oku); });
        std::cout << "derin.pdf: okuyucu " << olcum.alt_surec_sn << " s, program " << olcum.surec_sn << " s\n";
        if (!h) { ADD_FAILURE() << "reddedilmeliydi"; continue; }
        EXPECT_TRUE(h->sinir && !h->durdu) << h->metin;
        EXPECT_NE(h->metin.find("1. sayfanın kullandığı bir akış 4'ten çok süzgeçten"), std::string::npos) << h->metin;
        EXPECT_LT(olcum.alt_surec_sn + olcum.surec_sn, 20 * okuma_sureci::ISLEMCI_PAYI_CARPANI);
    }
}

// Okuma sınırlarının içinde kalan, ama sayfa sayısıyla orantılı süre isteyen
// dosya (6.000 sayfa, her sayfası bin tek harfli satır; bütünü okunsa
// dakikalar sürer): sayfa başına payı ne kadar büyürse büyüsün dosyanın payı
// bir üst sınırda durur; okuma orada Türkçe bir retle biter. Ret, dosyanın
// okunamayacak kadar büyük olduğunu, kaç sayfasının okunduğunu ve ne
// yapılacağını söyler; geçerli bir dosyaya bozuk ya da kasıtlı hazırlanmış
// demez. Önizleme sayfaların bir kısmını çizip durur ya da aynı retle biter.
// (Yavaş bir derlemede dosya daha açılırken, taban payında da reddedilebilir.)
// Paylar her derlemede aynı, beşte bir ölçekte: üst sınır 3,6 saniye
// (sayfalarına göre payı 32 saniye olurdu). Okuyucunun süresi üst sınırdan
// ancak süreçlerin açılıp kapanması ve programın yanıtı işlemesi kadar
// fazladır (burada ~0,3 s); üst sınırı olmayan pay 32 saniyeyi bulurdu: ölçü
// üst sınır artı 10 saniye.
TEST_F(OkumaSureciTest, DosyaninPayiSayfaSayisiylaSinirsizBuyumez) {
    const double olcek = 0.2;
    okuma_sureci::test::paylari_ayarla(olcek / okuma_sureci::ISLEMCI_PAYI_CARPANI);
    const double ust_sinir_sn = okuma_sureci::DOSYA_EN_COK_PAYI_MS / 1000 * olcek;
    const double sabit_pay_sn = 10;
    const std::string dosya = yol("tek_harfli.pdf");
    fikstur::siskin_pdf_yaz(dosya, fikstur::Siskinlik::TekHarfliSatirlar, 1000, 6000);
    ASSERT_LT(fs::file_size(dosya), 4u << 20);
    auto sinirda_reddedildi = [](const std::optional<Hata>& h) {
        ASSERT_TRUE(h.has_value());
        EXPECT_TRUE(h->sinir && !h->durdu) << h->metin;
        if (h->metin.find("Dosyanın açılması ve yapısının çözülmesi bütün dosya için izin verilen işlemci süresini") !=
            std::string::npos)
            return;   // yavaş derlemede açılışta
        const std::string bas =
            "PDF dosyası okunmadı: tek_harfli.pdf\n\nDosya, bir dosyanın okunmasına izin verilen işlemci süresi (3,6 "
            "saniye) içinde okunamayacak kadar büyük ya da karmaşık: süre dolduğunda dosyanın 6.000 sayfasından ";
        EXPECT_EQ(h->metin.rfind(bas, 0), 0u) << h->metin;
        EXPECT_TRUE(h->metin.find(" sayfa okunmuştu. ") != std::string::npos ||
                    h->metin.find(" sayfa denetlenmiş, hiçbiri okunmamıştı. ") != std::string::npos)
            << h->metin;
        EXPECT_NE(h->metin.find("Dosyayı daha küçük dosyalara bölüp"), std::string::npos) << h->metin;
        EXPECT_NE(h->metin.find("Hiçbir şey değişmedi."), std::string::npos) << h->metin;
        for (const char* yanlis : {"bozuk", "kasıtlı"}) EXPECT_EQ(h->metin.find(yanlis), std::string::npos) << h->metin;
    };
    for (const Okuma kip : {Okuma::Metin, Okuma::MetinVeTablolar}) {
        std::optional<Hata> h;
        const test::KaynakOlcumu olcum = test::kaynak_olc([&] { h = hatasi([&] { okuma_sureci::pdf_oku(dosya, kip); }); });
        std::cout << "tek_harfli.pdf: okuyucu " << olcum.alt_surec_sn << " s, program " << olcum.surec_sn << " s\n";
        sinirda_reddedildi(h);
        EXPECT_LT(olcum.alt_surec_sn + olcum.surec_sn, ust_sinir_sn + sabit_pay_sn);
    }
    okuma_sureci::Onizleme o;
    std::optional<Hata> h;
    const test::KaynakOlcumu olcum = test::kaynak_olc([&] { h = hatasi([&] { o = okuma_sureci::onizleme_ciz(dosya); }); });
    std::cout << "tek_harfli.pdf önizleme: okuyucu " << olcum.alt_surec_sn << " s, program " << olcum.surec_sn
              << " s, " << (h ? "reddedildi" : std::to_string(o.sayfalar.size()) + " sayfa çizildi") << "\n";
    if (h) {
        sinirda_reddedildi(h);
    } else {
        EXPECT_EQ(o.toplam_sayfa, 6000);
        EXPECT_LT(o.sayfalar.size(), 6000u);
    }
    EXPECT_LT(olcum.alt_surec_sn, ust_sinir_sn + sabit_pay_sn);
}

// Kullanıcının yeni kurduğu, önbelleği henüz yazılmamış bir yazı tipi
// varken (fontconfig önbelleğini yazmak ister; okuyucu dosya yazamaz) gömülü
// olmayan Helvetica'lı tek sayfalık şablon önizlenir: yazma başarısız olur,
// okuyucu düşmez ve hiçbir dosyaya bir şey yazmaz.
TEST_F(OkumaSureciTest, YeniKurulanYaziTipiOnizlemeyiBozmaz) {
    // Yazı tipi ve önbellek klasörleri geçici HOME'un içinde (çalıştıranın ortamından bağımsız).
    struct Ortam {
        const char* ad;
        std::optional<std::string> eski;
    } ortam[] = {{"XDG_DATA_HOME", {}}, {"XDG_CACHE_HOME", {}}, {"XDG_CONFIG_HOME", {}}};
    for (Ortam& o : ortam)
        if (const char* d = std::getenv(o.ad)) o.eski = d;
    ::setenv("XDG_DATA_HOME", yol(".local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", yol(".cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", yol(".config").c_str(), 1);
    fs::create_directories(yol(".local/share/fonts"));
    fs::copy_file(test::derleme_koku() / "assets/Arimo-Regular.ttf", yol(".local/share/fonts/Arimo-Regular.ttf"));
    {
        QPDF q;
        q.emptyPDF();
        QPDFObjectHandle sayfa = QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 595 842] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
            "/BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >> >>");
        sayfa.replaceKey("/Contents",
                         QPDFObjectHandle::newStream(&q, "BT /F1 72 Tf 50 600 Td (SINAV KAGIDI) Tj ET\n"));
        QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(q.makeIndirectObject(sayfa)), false);
        const std::string cikis = yol("sablon.pdf");
        QPDFWriter w(q, cikis.c_str());
        w.write();
    }
    std::optional<Hata> h;
    okuma_sureci::Onizleme o;
    h = hatasi([&] { o = okuma_sureci::onizleme_ciz(yol("sablon.pdf")); });
    for (Ortam& e : ortam) {
        if (e.eski) ::setenv(e.ad, e.eski->c_str(), 1);
        else ::unsetenv(e.ad);
    }
    ASSERT_FALSE(h.has_value()) << h->metin;
    ASSERT_EQ(o.sayfalar.size(), 1u);
    EXPECT_TRUE(o.yarim_sayfalar.empty());
    // Yazı basıldı: sayfanın yazı satırında koyu pikseller var.
    int koyu = 0;
    for (int x = 0; x < o.sayfalar[0].width(); ++x)
        for (int y = 200; y < 250; ++y) koyu += qGray(o.sayfalar[0].pixel(x, y)) < 128;
    EXPECT_GT(koyu, 500);
    // Okuyucu hiçbir dosyaya bir şey yazmadı.
    for (const fs::directory_entry& g : fs::recursive_directory_iterator(ev_.yol())) {
        if (g.is_regular_file() && g.path().extension() != ".pdf" && g.path().extension() != ".ttf") {
            EXPECT_EQ(g.file_size(), 0u) << g.path();
        }
    }
}

namespace {

// Artımlı kaydı yarıda kalan dosyaların sayfaları: eski ve yeni sürüm.
std::vector<std::vector<std::string>> surum_sayfalari(int ilk_no, const char* ad) {
    std::vector<std::vector<std::string>> sayfalar;
    for (int s = 0; s < 20; ++s) {
        std::vector<std::string> satirlar = {std::string("9. SINIF / ") + char('A' + s) + " ŞUBESİ SINIF LİSTESİ"};
        for (int i = 0; i < 6; ++i)
            satirlar.push_back(std::to_string(i + 1) + " " + std::to_string(ilk_no + 10 * s + i) + " " + ad + " ÖĞRENCİ");
        sayfalar.push_back(satirlar);
    }
    return sayfalar;
}

}  // namespace

// Son artımlı kaydı yarıda kalmış dosya (kaydın nesnelerinin bir kısmı
// yazılmış, yeni çapraz başvuru tablosu ve sonu yok): hiçbir kipte iki
// sürümün karışımı okunmaz, son tam sürüm (eski) okunur. Şablon denetiminin
// temiz kopyası da eski sürümdür. Tamamlanmış kayıt (sonunda boşluk ya da
// sıfır baytlar olsa da) yeni sürümdür.
TEST_F(OkumaSureciTest, ArtimliKaydiYarimKalanDosyaSonTamSurumuylaOkunur) {
    const fikstur::ArtimliKayit k =
        fikstur::artimli_kayit_yaz(yol("iki_surum.pdf"), surum_sayfalari(1000, "ESKİ"), surum_sayfalari(5000, "YENİ"));
    const std::string dosya = yol("liste.pdf");
    // Her sayfanın metni (okunamazsa hatanın metni).
    auto metinler = [&](const std::string& baytlar) {
        test::dosya_yaz(dosya, baytlar);
        std::vector<std::string> v;
        try {
            const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(dosya, Okuma::MetinVeTablolar);
            for (int i = 0; i < pdf.sayfa_sayisi(); ++i) v.push_back(pdf.sayfa_metni(i).value_or("<yok>"));
        } catch (const std::exception& e) {
            v = {e.what()};
        }
        return v;
    };
    auto sablon_metinleri = [&](const std::string& baytlar) {
        test::dosya_yaz(dosya, baytlar);
        std::vector<std::string> v;
        try {
            const okuma_sureci::DenetlenenSablon s = okuma_sureci::sablonu_denetle(dosya);
            const std::string kopya(s.pdf.constData(), static_cast<std::size_t>(s.pdf.size()));
            pdf_okuma::PdfBelgesi pdf(kopya, "kopya.pdf", pdf_okuma::OkumaSinirlari{});
            for (int i = 0; i < pdf.sayfa_sayisi(); ++i) v.push_back(pdf.sayfa_metni(i).value_or("<yok>"));
        } catch (const std::exception& e) {
            v = {e.what()};
        }
        return v;
    };
    const std::vector<std::string> eski = metinler(k.eski_surum), yeni = metinler(k.tam);
    ASSERT_EQ(eski.size(), 20u);
    ASSERT_EQ(yeni.size(), 20u);
    ASSERT_NE(eski[0], yeni[0]);
    EXPECT_NE(eski[0].find("1000 ESKİ ÖĞRENCİ"), std::string::npos) << eski[0];
    EXPECT_NE(yeni[19].find("5195 YENİ ÖĞRENCİ"), std::string::npos) << yeni[19];
    EXPECT_EQ(sablon_metinleri(k.tam), yeni);
    // Kaydın kesildiği yerler: ilk nesneden, yarısından, son nesneden, tablonun
    // ortasından ve tablodan sonra (sonluğu yok).
    const std::size_t kesimler[] = {k.nesne_sonlari[0], k.nesne_sonlari[10], k.nesne_sonlari[19], k.tablo_basi + 12,
                                    k.tam.find("trailer", k.tablo_basi)};
    for (std::size_t kesim : kesimler) {
        SCOPED_TRACE("kesim " + std::to_string(kesim - k.eski_surum.size()));
        const std::string yarim = k.tam.substr(0, kesim);
        EXPECT_EQ(metinler(yarim), eski);
        EXPECT_EQ(sablon_metinleri(yarim), eski);
    }
    // Sonluğu yazılmış kayıt yarım değildir (yalnız startxref'i ya da %%EOF'u
    // eksik): görüntüleyiciler gibi yeni sürüm okunur.
    for (const std::string& son : {std::string("startxref"), std::string("%%EOF")}) {
        SCOPED_TRACE(son);
        const std::string eksik = k.tam.substr(0, k.tam.rfind(son));
        EXPECT_EQ(metinler(eksik), yeni);
        EXPECT_EQ(sablon_metinleri(eksik), yeni);
    }
    // Çapraz başvuru akışıyla yazılan kayıt startxref'ini yazmadan kalmışsa
    // (akışı tamamlanmış olsa da) yarımdır: sonluğu olmayan dosyayı qpdf
    // yeniden kuramaz, öteki görüntüleyiciler de eski sürümü gösterir.
    const fikstur::ArtimliKayit a = fikstur::artimli_kayit_yaz(
        yol("iki_surum.pdf"), surum_sayfalari(1000, "ESKİ"), surum_sayfalari(5000, "YENİ"), fikstur::CaprazBasvuru::Akis);
    ASSERT_EQ(metinler(a.eski_surum), eski);
    ASSERT_EQ(metinler(a.tam), yeni);
    for (std::size_t kesim : {a.nesne_sonlari[10], a.tablo_basi + 40, a.tam.rfind("startxref")}) {
        SCOPED_TRACE("akış kesim " + std::to_string(kesim - a.eski_surum.size()));
        EXPECT_EQ(metinler(a.tam.substr(0, kesim)), eski);
    }
    // Yarım kaydın verisinde bir sonun metni ("startxref 1 %%EOF": bir
    // içerik akışında, bir notun metninde) kaydın sonu sayılmaz; metin eski
    // sürümün tablosunu gösterse de yarım kaydın nesneleri okunmaz.
    const std::size_t eski_tablo =
        std::stoull(k.eski_surum.substr(k.eski_surum.rfind("startxref") + 9));
    const std::string sahte_sonlar[] = {
        "9990 0 obj\n<< /Length 32 >>\nstream\nBT (startxref 1\n%%EOF) Tj ET\nendstream\nendobj\n",
        "9991 0 obj\n<< /Type /Annot /Subtype /Text /Contents (PDF sonu: startxref 1 %%EOF) >>\nendobj\n",
        "9992 0 obj\n<< /Type /Annot /Contents (startxref " + std::to_string(eski_tablo) + " %%EOF) >>\nendobj\n",
    };
    for (const std::string& sahte : sahte_sonlar)
        for (const std::string& devam : {std::string(), k.tam.substr(k.nesne_sonlari[10], 20)}) {
            SCOPED_TRACE(sahte + devam);
            const std::string yarim = k.tam.substr(0, k.nesne_sonlari[9]) + sahte + devam;
            EXPECT_EQ(metinler(yarim), eski);
            EXPECT_EQ(sablon_metinleri(yarim), eski);
        }
    // Tam kaydın sonundaki boşluklar ve sıfırlar kaydı yarım yapmaz.
    EXPECT_EQ(metinler(k.tam + "\r\n  " + std::string(64, '\0')), yeni);
}

// Eki (gömülü dosyası) üç sayfalık başka bir PDF olan iki sayfalık dosya,
// çapraz başvuru tablosundan önce ya da ekin kendi son kaydının içinde
// kesilmiş: ekin verisi dosyanın yapısı sayılmaz, okunan ve şablon
// denetiminin verdiği hiçbir zaman ekin sayfaları değildir. Eki artımlı bir
// kayıtla eklenmiş dosyada (ekin /Length'i doğrudan ya da dolaylı) son tam
// sürüm (ekten önceki dosya) okunur; bütünüyle yeniden yazılmış dosyanın tam
// sürümü yoktur: "sonu eksik" ile reddedilir.
TEST_F(OkumaSureciTest, EkiOlanYarimDosyadaEkOkunmaz) {
    const std::string dosya = yol("ekli.pdf");
    auto metinler = [&](const std::string& baytlar, bool sablon) {
        test::dosya_yaz(dosya, baytlar);
        std::vector<std::string> v;
        try {
            if (sablon) {
                const okuma_sureci::DenetlenenSablon s = okuma_sureci::sablonu_denetle(dosya);
                const std::string kopya(s.pdf.constData(), static_cast<std::size_t>(s.pdf.size()));
                pdf_okuma::PdfBelgesi pdf(kopya, "kopya.pdf", pdf_okuma::OkumaSinirlari{});
                for (int i = 0; i < pdf.sayfa_sayisi(); ++i) v.push_back(pdf.sayfa_metni(i).value_or("<yok>"));
            } else {
                const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(dosya, Okuma::Metin);
                for (int i = 0; i < pdf.sayfa_sayisi(); ++i) v.push_back(pdf.sayfa_metni(i).value_or("<yok>"));
            }
        } catch (const std::exception& e) {
            v = {e.what()};
        }
        return v;
    };
    const std::string asil = fikstur::artimli_kayit_yaz(yol("gecici.pdf"), {{"SORU 1: ASIL"}, {"SORU 2: ASIL"}},
                                                        {{"SORU 1: YENİ"}, {"SORU 2: YENİ"}})
                                 .eski_surum;
    const fikstur::ArtimliKayit ek = fikstur::artimli_kayit_yaz(
        yol("gecici.pdf"), {{"EK 1: ESKİ"}, {"EK 2: ESKİ"}, {"EK 3: ESKİ"}}, {{"EK 1: YENİ"}, {"EK 2: YENİ"}, {"EK 3: YENİ"}});
    const std::vector<std::string> asil_metni = {"SORU 1: ASIL", "SORU 2: ASIL"};
    ASSERT_EQ(metinler(asil, false), asil_metni);
    ASSERT_EQ(metinler(ek.tam, false).size(), 3u);
    const std::vector<std::string> yarim = {okuma_sureci::ic::yarim_metni("ekli.pdf")};
    for (fikstur::EkKaydi kayit :
         {fikstur::EkKaydi::Yeniden, fikstur::EkKaydi::ArtimliDogrudan, fikstur::EkKaydi::ArtimliDolayli}) {
        const fikstur::EkliPdf e = fikstur::ek_ekle(asil, ek.tam, kayit);
        SCOPED_TRACE(static_cast<int>(kayit));
        for (bool sablon : {false, true}) {
            SCOPED_TRACE(sablon ? "şablon" : "metin");
            EXPECT_EQ(metinler(e.tam, sablon), asil_metni);
            for (std::size_t kesim : {e.tablo_basi, e.ek_basi + ek.nesne_sonlari[1], e.ek_basi + ek.tablo_basi + 12}) {
                SCOPED_TRACE("kesim " + std::to_string(kesim));
                EXPECT_EQ(metinler(e.tam.substr(0, kesim), sablon),
                          kayit == fikstur::EkKaydi::Yeniden ? yarim : asil_metni);
            }
        }
    }
}

// Bozuk ama tam dosya (tek sürüm; içerik akışının uzunluğu dolaylı,
// "endstream"i yanlış yazılmış: akış sözcük taramasında dosyanın sonuna dek
// sürer): sonu gerçek bir son olduğundan yarım sayılmaz, qpdf'in onardığı
// haliyle okunur.
TEST_F(OkumaSureciTest, AkisiBozukTamDosyaYarimSayilmaz) {
    const std::string icerik = "BT /F1 12 Tf 50 700 Td (MERHABA) Tj ET";
    const std::vector<std::string> nesneler = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 6 0 R >> >> >>",
        "<< /Length 5 0 R >>\nstream\n" + icerik + "\nendstreax",
        std::to_string(icerik.size()),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    const std::string dosya = yol("bozuk_akis.pdf");
    fikstur::ham_pdf_yaz(dosya, nesneler);
    const okuma_sureci::OkunanPdf okunan = okuma_sureci::pdf_oku(dosya, Okuma::Metin);
    ASSERT_EQ(okunan.sayfa_sayisi(), 1);
    EXPECT_EQ(okunan.sayfa_metni(0), std::optional<std::string>("MERHABA"));
}

// Başka bir programın yazmak için açık tuttuğu PDF okunmaz; ret o programı
// adıyla söyler ve kendi türüyle (YazilanDosya) gelir. Dosyanın yarım
// olduğunu yalnız baytları gösteriyorsa söyler (yarıda kalmış bir kayıt:
// yerinde yazan bir kopyalama); tam dosya yalnız orada açıktır (LibreOffice
// açtığı her belgeyi O_RDWR tutar): orada kapatılıp yeniden seçilir. Program
// kapatınca dosya okunur.
TEST_F(OkumaSureciTest, BaskaProgramYazarkenPdfOkunmaz) {
    const fikstur::ArtimliKayit k =
        fikstur::artimli_kayit_yaz(yol("iki_surum.pdf"), surum_sayfalari(1000, "ESKİ"), surum_sayfalari(5000, "YENİ"));
    const std::string dosya = yol("liste.pdf");
    const std::vector<goruntu_testi::TutulanDosya> durumlar = {
        {"LibreOffice'te açık tam dosya", k.tam, O_RDWR, "soffice.bin", "LibreOffice", false},
        {"yazmak için açık tam dosya", k.tam, O_WRONLY, goruntu_testi::YAZAN_ADI, "yazan_program", false},
        {"yarıda kalmış kayıt", k.tam.substr(0, k.nesne_sonlari[10]), O_WRONLY, goruntu_testi::YAZAN_ADI,
         "yazan_program", true},
    };
    for (const auto& d : durumlar)
        for (auto oku : std::vector<std::function<void()>>{
                 [&] { okuma_sureci::pdf_oku(dosya, Okuma::Metin); },
                 [&] { okuma_sureci::sablonu_denetle(dosya); },
             }) {
            SCOPED_TRACE(d.ad);
            test::dosya_yaz(dosya, d.baytlar);
            goruntu_testi::AcikTutanSurec yazan(dosya, d.kip, d.program);
            try {
                oku();
                ADD_FAILURE() << "yazmak için açık dosya okunmamalıydı";
            } catch (const okuma_sureci::YazilanDosya& e) {
                EXPECT_EQ(std::string(e.what()), d.metin("PDF dosyası okunmadı: liste.pdf"));
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            yazan.kapat();
            EXPECT_NO_THROW(oku());
        }
    // İki program: ikisi de adıyla.
    test::dosya_yaz(dosya, k.tam);
    goruntu_testi::AcikTutanSurec birinci(dosya, O_RDWR, "soffice.bin"), ikinci(dosya, O_WRONLY, "rsync");
    const std::string metin = hata_metni([&] { okuma_sureci::pdf_oku(dosya, Okuma::Metin); });
    EXPECT_NE(metin.find("Dosya başka programlarda yazmak için açık: "), std::string::npos) << metin;
    EXPECT_NE(metin.find("LibreOffice"), std::string::npos) << metin;
    EXPECT_NE(metin.find("rsync"), std::string::npos) << metin;
    EXPECT_NE(metin.find(" ve "), std::string::npos) << metin;
    EXPECT_NE(metin.find("Dosyayı o programlarda kapatın"), std::string::npos) << metin;
}

// Yanıt vermeyen bir ağ paylaşımında (donan bir FUSE dosya sistemi) bir
// dosyayı açık tutan başka bir süreç, yerel bir dosyanın okunmasını
// bekletmez: okuyucunun taraması o dosya sistemine hiç uğramaz (uğrasaydı
// hiç yanıt alamazdı). Paylaşımdaki dosya yazmak için açık; adı ve düğüm
// numarası okunan dosyanınkiyle aynı: dosyalar ad ya da düğümden değil dosya
// sisteminden (bağlamadan) ayırt edilir.
TEST_F(OkumaSureciTest, DonanPaylasimdaAcikDosyaOkumayiBekletmez) {
    const std::string dosya = yol("liste.pdf");
    const std::vector<std::string> sayfalar = fikstur::sinif_listesi_yaz(dosya, 1, 3);
    test::DonanDosyaSistemi paylasim(dosya);
    if (!paylasim.kurulamadi().empty()) GTEST_SKIP() << paylasim.kurulamadi();
    paylasim.dondur();
    EXPECT_EQ(okuma_sureci::pdf_oku(dosya, Okuma::MetinVeTablolar).sayfa_metni(0), sayfalar[0]);
    EXPECT_EQ(okuma_sureci::sablonu_denetle(dosya).sayfa_sayisi, 1);
    EXPECT_EQ(paylasim.takilanlar(), std::vector<std::string>{}) << "okuma donan dosya sistemine uğradı";
}

// Henüz yazılan (sonu eksik) dosya okunamadığında neden ve ne yapılacağı
// söylenir; okunurken değişen dosyanın reddi gibi ayrı bir hata türüyle gelir.
TEST_F(OkumaSureciTest, SonuEksikDosyaYazilmasininBitmesiniSoyler) {
    const fikstur::ArtimliKayit k =
        fikstur::artimli_kayit_yaz(yol("iki_surum.pdf"), surum_sayfalari(1000, "ESKİ"), surum_sayfalari(5000, "YENİ"));
    const std::string dosya = yol("liste.pdf");
    test::dosya_yaz(dosya, k.eski_surum.substr(0, k.eski_surum.size() * 2 / 3));
    for (auto oku : std::vector<std::function<void()>>{
             [&] { okuma_sureci::pdf_oku(dosya, Okuma::Metin); },
             [&] { okuma_sureci::sablonu_denetle(dosya); },
         }) {
        try {
            oku();
            ADD_FAILURE() << "yarım dosya okunmamalıydı";
        } catch (const okuma_sureci::YazilanDosya& e) {
            EXPECT_EQ(std::string(e.what()), okuma_sureci::ic::yarim_metni("liste.pdf"));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_EQ(okuma_sureci::ic::yarim_metni("liste.pdf"),
              "PDF dosyası okunmadı: liste.pdf\n\nDosya tamamen yazılmamış görünüyor: sonu eksik. Bir kopyalama, "
              "indirme ya da kaydetme henüz bitmemiş olabilir. Bitmesini bekleyip dosyayı yeniden seçin. Hiçbir şey "
              "değişmedi.");
}
