// PdfBelgesi: poppler-qt6 (karakter kutuları) + qpdf (çizim).
#include "platform/pdf_okuma/pdf_okuma.h"

#include "platform/pdf_okuma/cizim_okuyucu.h"

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QString>

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace pdf_okuma {

namespace {

void poppler_sustur() {
    static std::once_flag bayrak;
    std::call_once(bayrak, [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    });
}

std::string dosya_adi(const std::string& yol) {
    return std::filesystem::path(yol).filename().string();
}

// Sınırı MB olarak (tam değilse bir ondalıkla) yazar.
std::string mb_yazisi(std::size_t bayt) {
    const std::size_t onda = (bayt * 10 + (std::size_t{1} << 19)) >> 20;
    return std::to_string(onda / 10) + (onda % 10 ? "," + std::to_string(onda % 10) : std::string()) + " MB";
}

// Sayıyı binlik noktalarıyla yazar (200.000).
std::string sayi_yazisi(std::size_t n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ".");
    return s;
}

const char* const SINIR_SONU =
    " Dosya bozuk ya da kasıtlı olarak şişirilmiş olabilir; olağan bir sınıf listesi, ders programı ya da sınav "
    "kağıdı bu sınırın çok altında kalır.";

// Aşılan sınırın kullanıcı metni; sayfa sınırında SayfaSiniriAsildi, ötekilerde OkumaSiniriAsildi.
[[noreturn]] void sinir_hatasi_at(Sinir sinir, int sayfa, const OkumaSinirlari& s, const std::string& yol) {
    const std::string bas = "PDF dosyası okunmadı: " + dosya_adi(yol) + "\n\n";
    const std::string sayfa_no = std::to_string(sayfa + 1) + ". sayfa";
    switch (sinir) {
        case Sinir::SayfaIcerigi:
            throw SayfaSiniriAsildi(bas + sayfa_no + "nın içeriği açıldığında sayfa başına izin verilen " +
                                    mb_yazisi(s.sayfa_icerigi) +
                                    " sınırını aşıyor. Dosya bozuk ya da kasıtlı olarak şişirilmiş olabilir; olağan "
                                    "bir sınıf listesi, ders programı ya da sınav kağıdı sayfası bu sınırın çok altında "
                                    "kalır.");
        case Sinir::DosyaIcerigi:
            throw OkumaSiniriAsildi(bas + "Dosyanın içeriği (yazı tipleri ve öteki kaynaklarıyla, " + sayfa_no +
                                    "ya kadar) açıldığında bütün dosya için izin verilen " + mb_yazisi(s.dosya_icerigi) +
                                    " sınırını aşıyor." + SINIR_SONU);
        case Sinir::SayfaMetni:
            throw OkumaSiniriAsildi(bas + sayfa_no + "da basılan metin sayfa başına izin verilen " +
                                    mb_yazisi(s.sayfa_metni) + " sınırını aşıyor." + SINIR_SONU);
        case Sinir::DosyaMetni:
            throw OkumaSiniriAsildi(bas + "Dosyada basılan metin (" + sayfa_no + "ya kadar) bütün dosya için izin "
                                    "verilen " + mb_yazisi(s.dosya_metni) + " sınırını aşıyor." + SINIR_SONU);
        case Sinir::SayfaCizimi:
            throw OkumaSiniriAsildi(bas + sayfa_no + "daki çizim (çizgi ve tablo) miktarı sayfa başına izin verilen "
                                    "sınırı (" + sayi_yazisi(s.sayfa_cizimi) + " çizim işlemi) aşıyor." + SINIR_SONU);
        case Sinir::DosyaCizimi:
            throw OkumaSiniriAsildi(bas + "Dosyadaki çizim işlemleri (" + sayfa_no + "ya kadar) bütün dosya için "
                                    "izin verilen " + sayi_yazisi(s.dosya_cizimi) + " sınırını aşıyor." + SINIR_SONU);
        case Sinir::SayfaResmi:
            throw OkumaSiniriAsildi(bas + sayfa_no + "daki resimler açıldığında sayfa başına izin verilen " +
                                    mb_yazisi(s.sayfa_resmi) + " sınırını aşıyor." + SINIR_SONU);
        case Sinir::DosyaResmi:
            throw OkumaSiniriAsildi(bas + "Dosyadaki resimler (" + sayfa_no + "ya kadar) açıldığında bütün dosya "
                                    "için izin verilen " + mb_yazisi(s.dosya_resmi) + " sınırını aşıyor." + SINIR_SONU);
        case Sinir::SayfaIsi:
            throw OkumaSiniriAsildi(bas + sayfa_no + "nın çizimi (içerik akışlarındaki sayı, ad ve işlemler, "
                                    "formların, glif ve desenlerin her çizilişi) sayfa başına izin verilen sınırı (" +
                                    sayi_yazisi(s.sayfa_isi) + " iş birimi) aşıyor." + SINIR_SONU);
        case Sinir::DosyaIsi:
            throw OkumaSiniriAsildi(bas + "Dosyanın çizimi (" + sayfa_no +
                                    "ya kadar, içerik akışlarındaki sayı, ad ve işlemler, formların, glif ve desenlerin "
                                    "her çizilişi) bütün dosya için izin verilen " +
                                    sayi_yazisi(s.dosya_isi) + " iş birimi sınırını aşıyor." + SINIR_SONU);
        case Sinir::SayfaTablosu:
            throw OkumaSiniriAsildi(bas + sayfa_no + "daki tablolar sayfa başına izin verilen sınırı (" +
                                    sayi_yazisi(s.sayfa_tablosu) + " tablo hücresi yeri, satır x sütun) aşıyor." +
                                    SINIR_SONU);
        case Sinir::DosyaTablosu:
            throw OkumaSiniriAsildi(bas + "Dosyadaki tablolar (" + sayfa_no +
                                    "ya kadar) bütün dosya için izin verilen " + sayi_yazisi(s.dosya_tablosu) +
                                    " tablo hücresi yeri (satır x sütun) sınırını aşıyor." + SINIR_SONU);
        case Sinir::Kaynaklar:
            break;
    }
    throw OkumaSiniriAsildi(bas + "Dosyanın yazı tipi, form ve desen ağacı (" + sayfa_no + "ya kadar) izin verilen " +
                            sayi_yazisi(s.adim) + " nesne sınırını aşıyor." + SINIR_SONU);
}

// qpdf ile açar (uyarılar susturulur); açılamazsa PdfOkumaHatasi.
std::unique_ptr<QPDF> qpdf_ac(const std::string& yol, std::vector<QPDFPageObjectHelper>& sayfalar) {
    try {
        auto q = std::make_unique<QPDF>();
        q->setSuppressWarnings(true);
        q->processFile(yol.c_str());
        sayfalar = QPDFPageDocumentHelper(*q).getAllPages();
        return q;
    } catch (const std::exception&) {
        throw PdfOkumaHatasi("Dosya bir PDF olarak açılamadı (bozuk ya da PDF değil): " + dosya_adi(yol));
    }
}

}  // namespace

struct PdfBelgesi::Ic {
    explicit Ic(const OkumaSinirlari& s) : butce(s) {}
    std::string yol;
    ic::DosyaButcesi butce;
    std::unique_ptr<Poppler::Document> belge;
    std::unique_ptr<QPDF> qpdf;
    std::vector<QPDFPageObjectHelper> sayfalar;
    std::map<int, std::vector<Karakter>> karakterler;   // sayfa -> karakterler (bir kez çıkarılır)
    std::map<int, ic::IcerikSonucu> icerikler;          // sayfa -> içerik akışından çıkanlar

    const ic::IcerikSonucu& icerik(int sayfa) {
        auto b = icerikler.find(sayfa);
        if (b != icerikler.end()) return b->second;
        // Aşılan sınır kalıcıdır: sonraki sayfalar da okunmaz.
        if (asim) sinir_hatasi_at(asim->first, asim->second, butce.sinirlar, yol);
        try {
            return icerikler.emplace(sayfa, ic::sayfa_icerigi(sayfalar[static_cast<size_t>(sayfa)], butce))
                .first->second;
        } catch (const ic::IcerikSiniriAsildi& e) {
            asim.emplace(e.sinir, sayfa);
            sinir_hatasi_at(e.sinir, sayfa, butce.sinirlar, yol);
        } catch (const std::exception&) {
            throw PdfOkumaHatasi("PDF dosyasının " + std::to_string(sayfa + 1) + ". sayfasının içeriği okunamadı: " +
                                 dosya_adi(yol));
        }
    }

    std::optional<std::pair<Sinir, int>> asim;   // aşılan sınır ve sayfası

    void sayfa_denetle(int sayfa) const {
        if (sayfa < 0 || sayfa >= belge->numPages())
            throw PdfOkumaHatasi("PDF dosyasında " + std::to_string(sayfa + 1) + ". sayfa yok: " + dosya_adi(yol));
    }
};

namespace {
OkumaSinirlari sayfa_sinirli(std::size_t sayfa_siniri) {
    OkumaSinirlari s;
    s.sayfa_icerigi = sayfa_siniri;
    return s;
}
}  // namespace

PdfBelgesi::PdfBelgesi(const std::string& dosya_yolu, std::size_t sayfa_siniri)
    : PdfBelgesi(dosya_yolu, sayfa_sinirli(sayfa_siniri)) {}

PdfBelgesi::PdfBelgesi(const std::string& dosya_yolu, const OkumaSinirlari& sinirlar)
    : ic_(std::make_unique<Ic>(sinirlar)) {
    ic_->yol = dosya_yolu;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dosya_yolu, ec))
        throw PdfOkumaHatasi("PDF dosyası bulunamadı: " + dosya_yolu);
    poppler_sustur();
    ic_->belge = Poppler::Document::load(QString::fromStdString(dosya_yolu));
    if (!ic_->belge)
        throw PdfOkumaHatasi("Dosya bir PDF olarak açılamadı (bozuk ya da PDF değil): " + dosya_adi(dosya_yolu));
    if (ic_->belge->isLocked())
        throw PdfOkumaHatasi("PDF dosyası parola ile korunduğu için okunamadı: " + dosya_adi(dosya_yolu));
    if (ic_->belge->numPages() <= 0)
        throw PdfOkumaHatasi("PDF dosyasında okunabilir sayfa yok (dosya bozuk olabilir): " + dosya_adi(dosya_yolu));
    ic_->qpdf = qpdf_ac(dosya_yolu, ic_->sayfalar);
    if (static_cast<int>(ic_->sayfalar.size()) != ic_->belge->numPages())
        throw PdfOkumaHatasi("PDF dosyasının sayfa yapısı bozuk: " + dosya_adi(dosya_yolu));
}

PdfBelgesi::~PdfBelgesi() = default;

void PdfBelgesi::butun_sayfalari_denetle() const {
    for (int i = 0; i < sayfa_sayisi(); ++i) {
        try {
            (void)ic_->icerik(i);
        } catch (const OkumaSiniriAsildi&) {
            throw;
        } catch (const PdfOkumaHatasi&) {
            // bozuk akış: sınır sorusu değil; sayfa okunurken kendi hatasını verir
        }
    }
}

int PdfBelgesi::sayfa_sayisi() const { return ic_->belge->numPages(); }

const std::vector<Karakter>& PdfBelgesi::sayfa_karakterleri(int sayfa) const {
    ic_->sayfa_denetle(sayfa);
    auto bulunan = ic_->karakterler.find(sayfa);
    if (bulunan != ic_->karakterler.end()) return bulunan->second;

    // İçerik akışı poppler'den önce, sınırla okunur: sınırı aşan sayfa
    // poppler'e hiç verilmez. Başka bir içerik hatasında (bozuk akış) metin
    // yine poppler'in kelime sınırlarıyla verilir; aynı sayfanın tabloları
    // ise hata verir.
    const ic::IcerikSonucu* ic = nullptr;
    try {
        ic = &ic_->icerik(sayfa);
    } catch (const OkumaSiniriAsildi&) {
        throw;
    } catch (const PdfOkumaHatasi&) {
    }

    std::vector<Karakter> sonuc;
    std::unique_ptr<Poppler::Page> p(ic_->belge->page(sayfa));
    if (!p)
        throw PdfOkumaHatasi("PDF dosyasının " + std::to_string(sayfa + 1) + ". sayfası okunamadı: " +
                             dosya_adi(ic_->yol));
    int kelime_no = 0;
    for (const auto& kutu : p->textList()) {
        const QList<uint> kodlar = kutu->text().toUcs4();
        const QRectF butun = kutu->boundingBox();
        for (qsizetype j = 0; j < kodlar.size(); ++j) {
            QRectF r = kutu->charBoundingBox(static_cast<int>(j));
            if (r.isNull()) r = butun;
            if (!std::isfinite(r.left()) || !std::isfinite(r.right()) || !std::isfinite(r.top()) ||
                !std::isfinite(r.bottom()))
                continue;
            Karakter k;
            const char32_t kod = kodlar[j];
            k.metin = QString::fromUcs4(&kod, 1).toStdString();
            k.x0 = r.left();
            k.x1 = r.right();
            k.ust = r.top();
            k.alt = r.bottom();
            k.kelime = kelime_no;
            k.kelime_basi = j == 0;
            k.kelime_sonu = j + 1 == kodlar.size();
            sonuc.push_back(std::move(k));
        }
        ++kelime_no;
    }
    // Basılan boşluklar içerik akışından gelir. Bütün yazı tiplerinin boşlukları
    // çözülebildiyse kelime sınırı yalnızca bunlar ve 3 pt kuralıdır; yoksa
    // poppler'in kelime sınırları da boşluk sayılır.
    if (!sonuc.empty() && ic) {
        if (ic->bosluklar_tam)
            for (Karakter& k : sonuc) k.kelime = -1;
        sonuc.insert(sonuc.end(), ic->bosluklar.begin(), ic->bosluklar.end());
    }
    return ic_->karakterler.emplace(sayfa, std::move(sonuc)).first->second;
}

void PdfBelgesi::sayfayi_birak(int sayfa) {
    ic_->karakterler.erase(sayfa);
    ic_->icerikler.erase(sayfa);
}

std::optional<std::string> PdfBelgesi::sayfa_metni(int sayfa) const {
    const std::vector<Karakter>& k = sayfa_karakterleri(sayfa);
    if (k.empty()) return std::nullopt;
    return satirlara_diz(k);
}

std::vector<Kenar> PdfBelgesi::sayfa_kenarlari(int sayfa) const {
    ic_->sayfa_denetle(sayfa);
    return ic_->icerik(sayfa).kenarlar;
}

std::vector<Tablo> PdfBelgesi::sayfa_tablolari(int sayfa) const {
    const std::vector<Kenar> kenarlar = sayfa_kenarlari(sayfa);
    if (kenarlar.empty()) return {};
    ic::DosyaButcesi& b = ic_->butce;
    try {
        // Tabloların yerleri sayfa başına ve dosyada toplam sayılır.
        std::size_t yer = 0;
        std::vector<Tablo> tablolar =
            ic::tablolari_cikar(kenarlar, sayfa_karakterleri(sayfa), b.sinirlar.sayfa_tablosu,
                                b.sinirlar.dosya_tablosu - std::min(b.tablo, b.sinirlar.dosya_tablosu), yer);
        b.tablo += yer;
        return tablolar;
    } catch (const ic::IcerikSiniriAsildi& e) {
        sinir_hatasi_at(e.sinir, sayfa, b.sinirlar, ic_->yol);
    }
}

void icerik_sinirini_denetle(const std::string& dosya_yolu, std::size_t sayfa_siniri) {
    icerik_sinirini_denetle(dosya_yolu, sayfa_sinirli(sayfa_siniri));
}

void icerik_sinirini_denetle(const std::string& dosya_yolu, const OkumaSinirlari& sinirlar) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dosya_yolu, ec)) throw PdfOkumaHatasi("PDF dosyası bulunamadı: " + dosya_yolu);
    std::vector<QPDFPageObjectHelper> sayfalar;
    const std::unique_ptr<QPDF> q = qpdf_ac(dosya_yolu, sayfalar);
    ic::DosyaButcesi butce(sinirlar);
    for (size_t i = 0; i < sayfalar.size(); ++i) {
        try {
            ic::sayfa_icerigi(sayfalar[i], butce);
        } catch (const ic::IcerikSiniriAsildi& e) {
            sinir_hatasi_at(e.sinir, static_cast<int>(i), sinirlar, dosya_yolu);
        } catch (const std::exception&) {
            // bozuk akış: sınır sorusu değil
        }
    }
}

}  // namespace pdf_okuma
