// Birleşik belge: şablon sayfalarını, bellekteki çizelgeleri ve öğrenci
// kâğıtlarını (ilk sayfanın üstüne basılmış bilgi kutularıyla) tek PDF'te
// toplar. Sayfa birleştirme ve üst baskı qpdf ile yapılır. Şablonlar dosyadan
// değil, okuyucu sürecinin denetleyip yeniden yazdığı baytlardan okunur.
#include "servisler/kagit_matbaasi/ic.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <list>
#include <stdexcept>
#include <utility>

namespace kagit {

struct Birlestirici::Ic {
    QPDF cikti;
    // Kopyalanan sayfaların akışları yazılırken kaynaktan okunur; bu yüzden
    // kaynaklar ve okudukları baytlar belge yazılana kadar yaşar. Her kâğıt
    // şablonun değişmemiş (okuyucuda denetlenmiş) baytlarından yeniden
    // ayrıştırılır.
    std::list<std::pair<QByteArray, std::shared_ptr<QPDF>>> kaynaklar;
    int sayfa = 0;
};

struct Birlestirici::Sablon {
    std::string ad;
    QByteArray pdf;
    std::shared_ptr<QPDF> q;
};

namespace {

std::shared_ptr<QPDF> bellek_oku(const QByteArray& pdf) {
    auto q = std::make_shared<QPDF>();
    q->setSuppressWarnings(true);
    q->processMemoryFile("bellek", pdf.constData(), size_t(pdf.size()));
    // Akış verisi kopyalanırken hemen alınır: bellekteki bayt dizisi yaşamak zorunda değil.
    q->setImmediateCopyFrom(true);
    QPDFPageDocumentHelper(*q).pushInheritedAttributesToPage();
    return q;
}

void olcu(QPDFObjectHandle sayfa, double& g, double& h) {
    const auto kutu = QPDFPageObjectHelper(sayfa).getMediaBox().getArrayAsRectangle();
    g = kutu.urx - kutu.llx;
    h = kutu.ury - kutu.lly;
}

// Şablonun baytlarını (QByteArray paylaşılır, kopyalanmaz) yeniden ayrıştırır.
std::shared_ptr<QPDF> sablon_oku(const QByteArray& pdf, const std::string& ad) {
    auto q = std::make_shared<QPDF>();
    q->setSuppressWarnings(true);
    q->processMemoryFile(ad.c_str(), pdf.constData(), size_t(pdf.size()));
    QPDFPageDocumentHelper(*q).pushInheritedAttributesToPage();
    return q;
}

}  // namespace

Birlestirici::Birlestirici() : ic_(std::make_unique<Ic>()) { ic_->cikti.emptyPDF(); }
Birlestirici::~Birlestirici() = default;

int Birlestirici::sayfa_sayisi() const { return ic_->sayfa; }

int Birlestirici::sablon_kopyasi_ekle(const QByteArray& pdf, const std::string& ad, double& ilk_g, double& ilk_h) {
    auto q = sablon_oku(pdf, ad);
    const auto& sayfalar = q->getAllPages();
    if (sayfalar.empty()) throw std::runtime_error("PDF dosyasında sayfa yok: " + ad);
    olcu(sayfalar.front(), ilk_g, ilk_h);
    QPDFPageDocumentHelper hedef(ic_->cikti);
    for (const auto& s : sayfalar) hedef.addPage(QPDFPageObjectHelper(s), false);
    ic_->sayfa += int(sayfalar.size());
    ic_->kaynaklar.emplace_back(pdf, q);
    return int(sayfalar.size());
}

int Birlestirici::bellek_ekle(const QByteArray& pdf) {
    auto q = bellek_oku(pdf);
    const auto& sayfalar = q->getAllPages();
    QPDFPageDocumentHelper hedef(ic_->cikti);
    for (const auto& s : sayfalar) hedef.addPage(QPDFPageObjectHelper(s), false);
    ic_->sayfa += int(sayfalar.size());
    return int(sayfalar.size());
}

void Birlestirici::bos_sayfa(double g, double h) {
    QPDF& c = ic_->cikti;
    QPDFObjectHandle sayfa = QPDFObjectHandle::newDictionary();
    sayfa.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    sayfa.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, g, h)));
    sayfa.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    sayfa.replaceKey("/Contents", QPDFObjectHandle::newStream(&c, ""));
    QPDFPageDocumentHelper(c).addPage(QPDFPageObjectHelper(c.makeIndirectObject(sayfa)), false);
    ++ic_->sayfa;
}

std::shared_ptr<Birlestirici::Sablon> Birlestirici::sablon_ac(const QByteArray& pdf, const std::string& ad, double& g,
                                                               double& h) {
    // Her kâğıt şablonun yeni açılmış, değişmemiş bir kopyasından başlar.
    auto q = sablon_oku(pdf, ad);
    const auto& sayfalar = q->getAllPages();
    if (sayfalar.empty()) throw std::runtime_error("PDF dosyasında sayfa yok: " + ad);
    olcu(sayfalar.front(), g, h);
    auto s = std::make_shared<Sablon>();
    s->ad = ad;
    s->pdf = pdf;
    s->q = q;
    return s;
}

int Birlestirici::kagit_ekle(const std::shared_ptr<Sablon>& sablon, const QByteArray* ust_baski) {
    QPDF& c = ic_->cikti;
    auto q = sablon->q;
    const auto& sayfalar = q->getAllPages();
    if (sayfalar.empty()) throw std::runtime_error("PDF dosyasında sayfa yok: " + sablon->ad);
    QPDFPageDocumentHelper hedef(c);
    hedef.addPage(QPDFPageObjectHelper(sayfalar.front()), false);
    ++ic_->sayfa;
    if (ust_baski) {
        QPDFObjectHandle sayfa = c.getAllPages().back();
        QPDFPageObjectHelper yardimci(sayfa);
        auto ust = bellek_oku(*ust_baski);
        const auto& ust_sayfalar = ust->getAllPages();
        if (ust_sayfalar.empty()) throw std::runtime_error("Üst baskı sayfası üretilemedi.");
        QPDFObjectHandle form = c.copyForeignObject(QPDFPageObjectHelper(ust_sayfalar.front()).getFormXObjectForPage());

        QPDFObjectHandle kaynaklar = yardimci.getAttribute("/Resources", true);
        if (!kaynaklar.isDictionary()) {
            kaynaklar = QPDFObjectHandle::newDictionary();
            sayfa.replaceKey("/Resources", kaynaklar);
        }
        QPDFObjectHandle xobj = kaynaklar.getKey("/XObject");
        if (!xobj.isDictionary()) {
            xobj = QPDFObjectHandle::newDictionary();
            kaynaklar.replaceKey("/XObject", xobj);
        }
        int ek = 0;
        const std::string ad = kaynaklar.getUniqueResourceName("/FxTovalin", ek);
        xobj.replaceKey(ad, form);
        const auto kutu = yardimci.getMediaBox().getArrayAsRectangle();
        const std::string yerlestir = yardimci.placeFormXObject(form, ad, kutu, true, true, true);
        // Şablonun çizim durumu üst baskıya sızmasın.
        sayfa.addPageContents(QPDFObjectHandle::newStream(&c, "q\n"), true);
        sayfa.addPageContents(QPDFObjectHandle::newStream(&c, "\nQ\n" + yerlestir + "\n"), false);
    }
    for (std::size_t i = 1; i < sayfalar.size(); ++i) hedef.addPage(QPDFPageObjectHelper(sayfalar[i]), false);
    ic_->sayfa += int(sayfalar.size()) - 1;
    ic_->kaynaklar.emplace_back(sablon->pdf, q);
    return int(sayfalar.size());
}

QByteArray Birlestirici::yaz() {
    QPDFWriter w(ic_->cikti);
    w.setOutputMemory();
    // Şablonların akışları olduğu gibi kopyalanır, hiçbiri açılmaz (dışarıdan
    // gelen bir akış bu süreçte hiçbir zaman büyümez).
    w.setDecodeLevel(qpdf_dl_none);
    w.write();
    std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(b->getBuffer()), qsizetype(b->getSize()));
}

}  // namespace kagit
