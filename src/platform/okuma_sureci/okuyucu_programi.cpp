// tovalin_okuyucu: dışarıdan gelen bir PDF'i okuyan ayrı süreç (bkz.
// okuma_sureci.h). Program onu argüman listesiyle başlatır:
//
//   tovalin_okuyucu <kip> <dosya> <bellek sınırı, bayt> <süre sınırı, s> <ebeveyn pid>
//
// Kipler: "metin" (her sayfanın akan metni), "metin_tablo" (metin ve
// çizgili tablolar), "sablon" (sınav kâğıdı şablonunun denetimi; denetlenen
// temiz kopya programa geri yazılır), "onizleme" (her sayfa 72 dpi'da,
// süre paylarıyla çizilir). Her kipte dosyayı pdf_okuma::PdfBelgesi açar:
// önce bütün sayfalar okuma sınırlarıyla denetlenir, PDF kütüphanesi
// (poppler) yalnız qpdf'in denetlenen nesnelerden yazdığı temiz kopyayı
// okur. Sonuç standart çıktıya ileti biçiminde (ileti.h) yazılır.
// Okuyucu kendi sınırlarını kendisi kurar: veri belleği, işlemci süresi,
// dosya yazma yok, çekirdek dökümü yok; ebeveyni ölürse o da ölür.
#include "platform/okuma_sureci/ileti.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "platform/pdf_okuma/pdf_okuma.h"

#include <poppler-qt6.h>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QString>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace il = okuma_iletisi;

// Çıktı: tamamlanan kayıtlar, tampon büyüdükçe standart çıktıya yazılır
// (önizleme resimleri bellekte birikmez). Yarıda kalan kayıt (hata o kayıt
// yazılırken geldi) atılır; ardından yalnız hata kaydı gelir.
class Cikti {
public:
    il::Yazici& y() { return y_; }
    // Son kayıt tamamlandı.
    void kayit_bitti() { tamam_ = y_.tampon().size(); }
    // Yarım kaydı atar.
    void yarimi_at() { y_.tampon().resize(tamam_); }
    void bosalt(bool hepsi = false) {
        std::string& t = y_.tampon();
        if (!hepsi && tamam_ < (std::size_t{4} << 20)) return;
        const std::size_t boy = hepsi ? t.size() : tamam_;
        yaz(t.data(), boy);
        t.erase(0, boy);
        tamam_ -= std::min(tamam_, boy);
    }
    // Büyük bir bayt dizisinin kaydı (etiket, uzunluk, baytlar): baytlar
    // tampona kopyalanmadan doğrudan yazılır. Önceki kayıtlar tamamlanmış olmalı.
    void buyuk_kayit(std::uint8_t etiket, std::string_view baytlar) {
        y_.u8(etiket);
        y_.u64(baytlar.size());
        kayit_bitti();
        bosalt(true);
        yaz(baytlar.data(), baytlar.size());
    }

private:
    static void yaz(const char* veri, std::size_t boy) {
        std::size_t yazilan = 0;
        while (yazilan < boy) {
            const ssize_t n = ::write(1, veri + yazilan, boy - yazilan);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) std::_Exit(74);   // program boruyu kapattı
            yazilan += static_cast<std::size_t>(n);
        }
    }
    il::Yazici y_;
    std::size_t tamam_ = 0;
};

std::string dosya_adi(const std::string& yol) { return std::filesystem::path(yol).filename().string(); }

void sinir_koy(int kaynak, rlim_t deger) {
    rlimit r{deger, deger};
    ::setrlimit(kaynak, &r);
}

void sinirlari_kur(std::size_t bellek, long sure_sn, pid_t ebeveyn) {
    // Program ölürse okuyucu da ölür (yarım kalan okuma ortada kalmaz).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != ebeveyn) std::_Exit(70);
    sinir_koy(RLIMIT_CORE, 0);
    sinir_koy(RLIMIT_FSIZE, 0);   // okuyucu hiçbir dosyaya yazmaz
    sinir_koy(RLIMIT_CPU, static_cast<rlim_t>(sure_sn + 5));
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer'ın gölge belleği bu sınırla kurulamaz: sanitizer
    // derlemesinde okuyucunun belleği sınırsızdır.
    sinir_koy(RLIMIT_DATA, static_cast<rlim_t>(bellek));
#else
    (void)bellek;
#endif
}

void tablo_yaz(il::Yazici& y, const std::vector<pdf_okuma::Tablo>& tablolar) {
    auto kutu = [&](const pdf_okuma::Kutu& k) {
        y.f64(k.x0);
        y.f64(k.ust);
        y.f64(k.x1);
        y.f64(k.alt);
    };
    y.u32(static_cast<std::uint32_t>(tablolar.size()));
    for (const pdf_okuma::Tablo& t : tablolar) {
        kutu(t.kutu);
        y.u32(static_cast<std::uint32_t>(t.satirlar.size()));
        for (size_t r = 0; r < t.satirlar.size(); ++r) {
            const auto& satir = t.satirlar[r];
            y.u32(static_cast<std::uint32_t>(satir.size()));
            for (size_t h = 0; h < satir.size(); ++h) {
                y.u8(satir[h] ? 1 : 0);
                if (satir[h]) y.metin(*satir[h]);
                const std::optional<pdf_okuma::Kutu> k =
                    r < t.hucre_kutulari.size() && h < t.hucre_kutulari[r].size() ? t.hucre_kutulari[r][h] : std::nullopt;
                y.u8(k ? 1 : 0);
                if (k) kutu(*k);
            }
        }
    }
}

std::uint8_t hata_turu(const pdf_okuma::PdfOkumaHatasi& e) {
    if (dynamic_cast<const pdf_okuma::SayfaSiniriAsildi*>(&e)) return il::SAYFA_SINIRI;
    if (dynamic_cast<const pdf_okuma::OkumaSiniriAsildi*>(&e)) return il::SINIR_ASILDI;
    return il::OKUMA_HATASI;
}

// Metin (ve tablolar): sayfa sayfa; her sayfanın malzemesi işi bitince bırakılır.
void metin_oku(const std::string& yol, bool tablolar, Cikti& c) {
    pdf_okuma::PdfBelgesi pdf(yol);
    pdf.butun_sayfalari_denetle();
    il::Yazici& y = c.y();
    y.u8(il::ACILIS);
    y.u32(static_cast<std::uint32_t>(pdf.sayfa_sayisi()));
    c.kayit_bitti();
    for (int i = 0; i < pdf.sayfa_sayisi(); ++i) {
        const std::optional<std::string> metin = pdf.sayfa_metni(i);
        y.u8(il::METIN);
        y.u32(static_cast<std::uint32_t>(i));
        y.u8(metin ? 1 : 0);
        if (metin) y.metin(*metin);
        c.kayit_bitti();
        if (tablolar) {
            try {
                const std::vector<pdf_okuma::Tablo> t = pdf.sayfa_tablolari(i);
                y.u8(il::TABLOLAR);
                y.u32(static_cast<std::uint32_t>(i));
                tablo_yaz(y, t);
            } catch (const pdf_okuma::PdfOkumaHatasi& e) {
                c.yarimi_at();
                y.u8(il::TABLO_HATASI);
                y.u32(static_cast<std::uint32_t>(i));
                y.u8(hata_turu(e));
                y.metin(e.what());
            }
            c.kayit_bitti();
        }
        pdf.sayfayi_birak(i);
        c.bosalt();
    }
}

// Sınav kâğıdı şablonu: sınırlar, sonra kâğıtlar basılırken yapılanlar
// denetlenen temiz kopyada denenir (qpdf ile bellekten açma, sayfaları yeni
// bir belgeye kopyalama ve akışları açmadan yazma). Program kâğıtları bu
// kopyanın baytlarından basar: dosya denetimden sonra değişse de basılan,
// denetlenendir.
void sablon_denetle(const std::string& yol, Cikti& c) {
    pdf_okuma::PdfBelgesi pdf(yol, pdf_okuma::OkumaSinirlari{});
    const std::string& temiz = pdf.denetlenen_pdf();
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile(dosya_adi(yol).c_str(), temiz.data(), temiz.size());
        QPDFPageDocumentHelper(q).pushInheritedAttributesToPage();
        QPDF kopya;
        kopya.emptyPDF();
        QPDFPageDocumentHelper hedef(kopya);
        for (const QPDFPageObjectHelper& s : QPDFPageDocumentHelper(q).getAllPages())
            hedef.addPage(QPDFPageObjectHelper(s), false);
        Pl_Discard at;
        QPDFWriter w(kopya);
        w.setOutputPipeline(&at);
        w.setDecodeLevel(qpdf_dl_none);
        w.write();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw pdf_okuma::PdfOkumaHatasi("Dosya bir PDF olarak açılamadı (bozuk ya da PDF değil): " + dosya_adi(yol));
    }
    c.y().u8(il::ACILIS);
    c.y().u32(static_cast<std::uint32_t>(pdf.sayfa_sayisi()));
    c.kayit_bitti();
    c.buyuk_kayit(il::SABLON_PDF, temiz);
}

// Sürecin kullandığı işlemci süresi (ms). Önizlemede çizim bununla
// paylaştırılır (okuma_sureci.h): poppler çizerken her birkaç işlemde
// cizimi_kes'e sorar; payını aşan sayfanın çizimi kesilir, çizilmiş kısmı kalır.
double islemci_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct CizimPayi {
    double son_an = 0;   // işlemci süresi (ms)
    bool kesildi = false;
    QImage cizilen;      // poppler'in son ara görüntüsü (kesilirse sayfanın çizilmiş kısmı)
};

CizimPayi& pay(const QVariant& v) { return *static_cast<CizimPayi*>(v.value<void*>()); }

bool cizimi_kes(const QVariant& v) {
    CizimPayi& p = pay(v);
    if (!p.kesildi && islemci_ms() >= p.son_an) p.kesildi = true;
    return p.kesildi;
}
bool ara_goruntu_iste(const QVariant&) { return true; }
void ara_goruntu(const QImage& resim, const QVariant& v) { pay(v).cizilen = resim.copy(); }

// Önizleme: resimler de sayılarak denetlenir, her sayfa 72 dpi'da (çok büyük
// sayfa daha düşük çözünürlükte) çizilir. Sayfa süre payını aşarsa çizimi
// kesilir, çizilen kısmı YARIM kaydıyla gönderilir; resimler toplam sınıra
// ya da önizlemenin süre payı sona gelince kalan sayfalar çizilmez.
void onizleme_ciz(const std::string& yol, Cikti& c) {
    pdf_okuma::OkumaSinirlari sinirlar;
    sinirlar.resimler = true;
    pdf_okuma::PdfBelgesi pdf(yol, sinirlar);
    Poppler::Document& belge = pdf.kutuphane_belgesi();
    const int n = pdf.sayfa_sayisi();
    il::Yazici& y = c.y();
    y.u8(il::ACILIS);
    y.u32(static_cast<std::uint32_t>(n));
    c.kayit_bitti();
    std::size_t toplam = 0;
    const double bitis = islemci_ms() + okuma_sureci::ONIZLEME_CIZIM_PAYI_MS;
    for (int i = 0; i < n; ++i) {
        const double baslangic = islemci_ms();
        if (baslangic >= bitis) break;
        std::unique_ptr<Poppler::Page> sayfa(belge.page(i));
        if (!sayfa)
            throw pdf_okuma::PdfOkumaHatasi("PDF dosyasının " + std::to_string(i + 1) + ". sayfası okunamadı: " +
                                            dosya_adi(yol));
        const QSizeF boy = sayfa->pageSizeF();
        double dpi = 72.0;
        const double bayt = std::max(1.0, boy.width()) * std::max(1.0, boy.height()) * 4.0;
        const double sayfa_siniri = static_cast<double>(okuma_sureci::ONIZLEME_SAYFA_BAYT_SINIRI) * 0.9;
        if (!std::isfinite(bayt) || bayt > sayfa_siniri) dpi = 72.0 * std::sqrt(sayfa_siniri / (std::isfinite(bayt) ? bayt : 1e30));
        CizimPayi p;
        p.son_an = std::min(baslangic + okuma_sureci::ONIZLEME_SAYFA_PAYI_MS, bitis);
        QImage resim = sayfa->renderToImage(dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, ara_goruntu,
                                            ara_goruntu_iste, cizimi_kes, QVariant::fromValue(static_cast<void*>(&p)));
        // Kesilen çizimde poppler sonuç vermez: çizilmiş kısım son ara görüntüdedir.
        if (p.kesildi) resim = std::move(p.cizilen);
        if (resim.isNull() && p.kesildi) break;   // pay doldu, sayfadan hiçbir şey çizilmemişti
        if (resim.isNull())
            throw pdf_okuma::PdfOkumaHatasi("PDF dosyasının " + std::to_string(i + 1) + ". sayfası çizilemedi: " +
                                            dosya_adi(yol));
        if (resim.format() != QImage::Format_ARGB32) resim = resim.convertToFormat(QImage::Format_ARGB32);
        if (resim.isNull()) throw std::bad_alloc();   // dönüşüm için bellek yetmedi
        const std::size_t satir = static_cast<std::size_t>(resim.bytesPerLine());
        const std::size_t boyut = satir * static_cast<std::size_t>(resim.height());
        if (boyut > okuma_sureci::ONIZLEME_SAYFA_BAYT_SINIRI || toplam + boyut > okuma_sureci::ONIZLEME_BAYT_SINIRI) break;
        toplam += boyut;
        y.u8(il::RESIM);
        y.u32(static_cast<std::uint32_t>(i));
        y.u32(static_cast<std::uint32_t>(resim.width()));
        y.u32(static_cast<std::uint32_t>(resim.height()));
        y.u32(static_cast<std::uint32_t>(satir));
        y.u64(boyut);
        y.ham(resim.constBits(), boyut);
        c.kayit_bitti();
        if (p.kesildi) {
            y.u8(il::YARIM);
            y.u32(static_cast<std::uint32_t>(i));
            c.kayit_bitti();
        }
        c.bosalt();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 64;
    const std::string kip = argv[1], yol = argv[2];
    const std::size_t bellek = static_cast<std::size_t>(std::strtoull(argv[3], nullptr, 10));
    sinirlari_kur(bellek, std::strtol(argv[4], nullptr, 10), static_cast<pid_t>(std::strtol(argv[5], nullptr, 10)));
    Cikti c;
    il::Yazici& y = c.y();
    y.ham(il::IMZA.data(), il::IMZA.size());
    y.u32(il::SURUM);
    c.kayit_bitti();
    // Hata: yarım kayıt atılır, hata kaydı ve son yazılır.
    auto hata = [&](std::uint8_t tur, const std::string& metin) {
        c.yarimi_at();
        y.u8(il::HATA);
        y.u8(tur);
        y.metin(metin);
    };
    try {
        if (kip == "metin" || kip == "metin_tablo")
            metin_oku(yol, kip == "metin_tablo", c);
        else if (kip == "sablon")
            sablon_denetle(yol, c);
        else if (kip == "onizleme")
            onizleme_ciz(yol, c);
        else
            return 64;
    } catch (const pdf_okuma::PdfOkumaHatasi& e) {
        hata(hata_turu(e), e.what());
    } catch (const std::bad_alloc&) {
        hata(il::SINIR_ASILDI, "PDF dosyası okunmadı: " + dosya_adi(yol) +
                                   "\n\nDosya okunurken PDF okuyucusunun bellek sınırı (" +
                                   std::to_string(bellek >> 20) +
                                   " MB) aşıldı. Dosya bozuk ya da kasıtlı olarak hazırlanmış olabilir; olağan bir "
                                   "sınıf listesi, ders programı ya da sınav kağıdı bu sınırın çok altında kalır.");
    } catch (const std::exception& e) {
        hata(il::OKUMA_HATASI, "PDF dosyası okunamadı: " + dosya_adi(yol) + " (" + e.what() + ")");
    }
    y.u8(il::SON);
    c.bosalt(true);
    // Yıkıcılar ve çıkış işleyicileri çalışmaz: sonuç yazıldı, süreç biter.
    std::_Exit(0);
}
