// PDF okuyucusunun libFuzzer hedefi: her girdi bir PDF dosyasının içeriğidir.
// Okuyucu dosya yolu aldığı için girdi her çalışmada aynı geçici dosyaya
// yazılır (program da dosyayı böyle açar). Okuyucu ya okur ya PdfOkumaHatasi
// atar; başka her şey (çökme, bellek hatası, tanımsız davranış, başka bir
// istisna, biçimi tutarsız tablo) bulgudur.
//
// Okuma sınırları: tek boyutlu girdiler küçük sınırlarla okunur, böylece her
// sınırın yolu (içerik, her çizişte formlar, not görünümleri, ToUnicode, yazı
// tipleri ve öteki kaynaklar, resimler, metin, çizim) sık sık aşılır; çift
// boyutlular olağan sınırlarla. Şablon denetimi (icerik_sinirini_denetle) ve
// belgenin bütün sayfaları denetimi aynı kararı vermelidir: denetimin
// geçirdiği bir sayfa okurken sınırı aşamaz.
//
// poppler ve qpdf araçlanmaz: kapsama bilgisi yalnız kendi kodumuzdan
// (içerik akışı okuyucusu, satır ve tablo kuralları) gelir.
#include "platform/pdf_okuma/pdf_okuma.h"

#include "tablo_denetimi.h"

#include <poppler-qt6.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int EN_COK_SAYFA = 8;   // bir girdide okunan sayfa sayısı
constexpr std::size_t KUCUK_SINIR = std::size_t{64} << 10;

const std::string& gecici_yol() {
    static const std::string yol =
        (std::filesystem::temp_directory_path() / ("tovalin_pdf_fuzz_" + std::to_string(getpid()) + ".pdf")).string();
    return yol;
}

void yaz(const uint8_t* veri, size_t boyut) {
    FILE* f = std::fopen(gecici_yol().c_str(), "wb");
    if (!f) __builtin_trap();
    if (boyut && std::fwrite(veri, 1, boyut, f) != boyut) __builtin_trap();
    std::fclose(f);
}

bool sonlu(const pdf_okuma::Kutu& k) {
    return std::isfinite(k.x0) && std::isfinite(k.x1) && std::isfinite(k.ust) && std::isfinite(k.alt);
}

}  // namespace

// poppler-qt, son belge kapanınca genel ayarlarını (karakter tabloları) siler
// ve sonraki belgede baştan kurar; bu her çalışmanın süresinin çoğudur. Süreç
// boyunca açık kalan küçük bir belge bunu önler (okuyucunun davranışı değişmez).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const char BOS_PDF[] =
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n";
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());   // okuyucu da susturur
    static std::unique_ptr<Poppler::Document> acik = Poppler::Document::loadFromData(QByteArray(BOS_PDF));
    if (!acik) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boyut) {
    yaz(veri, boyut);
    // Tek boyutlu girdilerde her sınır küçüktür (sayfa ve dosya içeriği,
    // basılan metin, çizim, kaynak ağacı; resimler de sayılır): her sınırın
    // yolu sık sık aşılır. Çift boyutlular olağan sınırlarla.
    pdf_okuma::OkumaSinirlari sinirlar;
    if (boyut % 2) {
        sinirlar.sayfa_icerigi = KUCUK_SINIR;
        sinirlar.dosya_icerigi = 4 * KUCUK_SINIR;
        sinirlar.sayfa_metni = 16 << 10;
        sinirlar.dosya_metni = 48 << 10;
        sinirlar.sayfa_cizimi = 2000;
        sinirlar.dosya_cizimi = 6000;
        sinirlar.sayfa_resmi = 1 << 20;
        sinirlar.dosya_resmi = 3 << 20;
        sinirlar.adim = 20000;
        sinirlar.resimler = true;
    }
    try {
        pdf_okuma::PdfBelgesi pdf(gecici_yol(), sinirlar);
        // Denetim bütün sayfaları dolaşır: yalnız az sayfalı girdilerde.
        // Kütüphanesiz denetim (şablonlar) ile belgenin kendi denetimi aynı
        // kararı verir; denetimin geçirdiği bir sayfa okunurken içerik
        // sınırını aşamaz (yalnız tablo kuralının kendi iş sınırı kalır).
        bool denetim_asti = pdf.sayfa_sayisi() > EN_COK_SAYFA;
        if (!denetim_asti) {
            bool sablon_asti = false;
            try {
                pdf_okuma::icerik_sinirini_denetle(gecici_yol(), sinirlar);
            } catch (const pdf_okuma::OkumaSiniriAsildi& h) {
                if (!*h.what()) __builtin_trap();
                sablon_asti = true;
            } catch (const pdf_okuma::PdfOkumaHatasi&) {
                __builtin_trap();   // belge açıldı; denetim de açabilmeliydi
            }
            try {
                pdf.butun_sayfalari_denetle();
            } catch (const pdf_okuma::OkumaSiniriAsildi&) {
                denetim_asti = true;
            }
            if (denetim_asti != sablon_asti) __builtin_trap();
        }
        const int n = pdf.sayfa_sayisi();
        if (n <= 0) __builtin_trap();
        for (int s = 0; s < std::min(n, EN_COK_SAYFA); ++s) {
            try {
                for (const pdf_okuma::Karakter& k : pdf.sayfa_karakterleri(s))
                    if (!sonlu({k.x0, k.ust, k.x1, k.alt})) __builtin_trap();
                const std::optional<std::string> metin = pdf.sayfa_metni(s);
                if (metin.has_value() == pdf.sayfa_karakterleri(s).empty()) __builtin_trap();
                for (const pdf_okuma::Kenar& k : pdf.sayfa_kenarlari(s))
                    if (k.bas > k.son) __builtin_trap();
            } catch (const pdf_okuma::OkumaSiniriAsildi&) {
                if (!denetim_asti) __builtin_trap();   // denetim bu sayfayı geçirmişti
                continue;
            } catch (const pdf_okuma::PdfOkumaHatasi&) {
                continue;   // bu sayfanın çizimi okunamadı; sonraki sayfalar yine okunur
            }
            try {
                for (const pdf_okuma::Tablo& t : pdf.sayfa_tablolari(s)) fuzz_ortak::tabloyu_denetle(t);
            } catch (const pdf_okuma::PdfOkumaHatasi&) {
                // tablo kuralının iş sınırı ya da okunamayan çizim
            }
            pdf.sayfayi_birak(s);
        }
    } catch (const pdf_okuma::PdfOkumaHatasi&) {
    }
    std::remove(gecici_yol().c_str());   // belge kapandı; geride dosya kalmaz
    return 0;
}
