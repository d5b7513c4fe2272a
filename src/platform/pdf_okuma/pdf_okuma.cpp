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

SayfaSiniriAsildi sinir_hatasi(int sayfa, std::size_t sinir, const std::string& yol) {
    return SayfaSiniriAsildi("PDF dosyası okunmadı: " + dosya_adi(yol) + "\n\n" + std::to_string(sayfa + 1) +
                             ". sayfanın içeriği açıldığında sayfa başına izin verilen " + mb_yazisi(sinir) +
                             " sınırını aşıyor. Dosya bozuk ya da kasıtlı olarak şişirilmiş olabilir; olağan bir "
                             "sınıf listesi, ders programı ya da sınav kağıdı sayfası bu sınırın çok altında kalır.");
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
    std::string yol;
    std::size_t sayfa_siniri = SAYFA_ICERIK_SINIRI;
    std::unique_ptr<Poppler::Document> belge;
    std::unique_ptr<QPDF> qpdf;
    std::vector<QPDFPageObjectHelper> sayfalar;
    std::map<int, std::vector<Karakter>> karakterler;   // sayfa -> karakterler (bir kez çıkarılır)
    std::map<int, ic::IcerikSonucu> icerikler;          // sayfa -> içerik akışından çıkanlar

    const ic::IcerikSonucu& icerik(int sayfa) {
        auto b = icerikler.find(sayfa);
        if (b != icerikler.end()) return b->second;
        try {
            return icerikler.emplace(sayfa, ic::sayfa_icerigi(sayfalar[static_cast<size_t>(sayfa)], sayfa_siniri))
                .first->second;
        } catch (const ic::IcerikSiniriAsildi&) {
            throw sinir_hatasi(sayfa, sayfa_siniri, yol);
        } catch (const std::exception&) {
            throw PdfOkumaHatasi("PDF dosyasının " + std::to_string(sayfa + 1) + ". sayfasının içeriği okunamadı: " +
                                 dosya_adi(yol));
        }
    }

    void sayfa_denetle(int sayfa) const {
        if (sayfa < 0 || sayfa >= belge->numPages())
            throw PdfOkumaHatasi("PDF dosyasında " + std::to_string(sayfa + 1) + ". sayfa yok: " + dosya_adi(yol));
    }
};

PdfBelgesi::PdfBelgesi(const std::string& dosya_yolu, std::size_t sayfa_siniri) : ic_(std::make_unique<Ic>()) {
    ic_->yol = dosya_yolu;
    ic_->sayfa_siniri = sayfa_siniri;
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
    } catch (const SayfaSiniriAsildi&) {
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
    return tablolari_cikar(kenarlar, sayfa_karakterleri(sayfa));
}

void icerik_sinirini_denetle(const std::string& dosya_yolu, std::size_t sayfa_siniri) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dosya_yolu, ec)) throw PdfOkumaHatasi("PDF dosyası bulunamadı: " + dosya_yolu);
    std::vector<QPDFPageObjectHelper> sayfalar;
    const std::unique_ptr<QPDF> q = qpdf_ac(dosya_yolu, sayfalar);
    for (size_t i = 0; i < sayfalar.size(); ++i) {
        try {
            ic::sayfa_icerigi(sayfalar[i], sayfa_siniri);
        } catch (const ic::IcerikSiniriAsildi&) {
            throw sinir_hatasi(static_cast<int>(i), sayfa_siniri, dosya_yolu);
        } catch (const std::exception&) {
            // bozuk akış: sınır sorusu değil
        }
    }
}

}  // namespace pdf_okuma
