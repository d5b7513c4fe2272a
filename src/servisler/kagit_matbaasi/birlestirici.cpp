// Birleşik belge: şablon sayfalarını, bellekteki çizelgeleri ve öğrenci
// kâğıtlarını (ilk sayfanın üstüne basılmış bilgi kutularıyla) tek PDF'te
// toplar. Sayfa birleştirme ve üst baskı qpdf ile yapılır.
#include "servisler/kagit_matbaasi/ic.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>
#include <QString>

#include <list>
#include <map>
#include <stdexcept>

namespace kagit {

struct Birlestirici::Ic {
    QPDF cikti;
    // Kopyalanan sayfaların akışları yazılırken kaynaktan okunur; bu yüzden
    // kaynaklar belge yazılana kadar yaşar. Şablon dosyası bir kez belleğe
    // okunur; her kâğıt o değişmemiş baytlardan yeniden ayrıştırılır.
    std::map<std::string, QByteArray> dosyalar;
    std::list<std::shared_ptr<QPDF>> kaynaklar;
    std::shared_ptr<QPDF> dosya_oku(const std::string& yol);
    int sayfa = 0;
};

struct Birlestirici::Sablon {
    std::string yol;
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

}  // namespace

std::shared_ptr<QPDF> Birlestirici::Ic::dosya_oku(const std::string& yol) {
    auto it = dosyalar.find(yol);
    if (it == dosyalar.end()) {
        QFile f(QString::fromStdString(yol));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("PDF dosyası okunamadı: " + yol + " (" + f.errorString().toStdString() + ")");
        it = dosyalar.emplace(yol, f.readAll()).first;
    }
    auto q = std::make_shared<QPDF>();
    q->setSuppressWarnings(true);
    q->processMemoryFile(yol.c_str(), it->second.constData(), size_t(it->second.size()));
    QPDFPageDocumentHelper(*q).pushInheritedAttributesToPage();
    return q;
}

Birlestirici::Birlestirici() : ic_(std::make_unique<Ic>()) { ic_->cikti.emptyPDF(); }
Birlestirici::~Birlestirici() = default;

int Birlestirici::sayfa_sayisi() const { return ic_->sayfa; }

int Birlestirici::dosya_ekle(const std::string& yol, double& ilk_g, double& ilk_h) {
    auto q = ic_->dosya_oku(yol);
    const auto& sayfalar = q->getAllPages();
    if (sayfalar.empty()) throw std::runtime_error("PDF dosyasında sayfa yok: " + yol);
    olcu(sayfalar.front(), ilk_g, ilk_h);
    QPDFPageDocumentHelper hedef(ic_->cikti);
    for (const auto& s : sayfalar) hedef.addPage(QPDFPageObjectHelper(s), false);
    ic_->sayfa += int(sayfalar.size());
    ic_->kaynaklar.push_back(q);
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

std::shared_ptr<Birlestirici::Sablon> Birlestirici::sablon_ac(const std::string& yol, double& g, double& h) {
    // Her kâğıt şablonun yeni açılmış, değişmemiş bir kopyasından başlar.
    auto q = ic_->dosya_oku(yol);
    const auto& sayfalar = q->getAllPages();
    if (sayfalar.empty()) throw std::runtime_error("PDF dosyasında sayfa yok: " + yol);
    olcu(sayfalar.front(), g, h);
    auto s = std::make_shared<Sablon>();
    s->yol = yol;
    s->q = q;
    return s;
}

int Birlestirici::kagit_ekle(const std::shared_ptr<Sablon>& sablon, const QByteArray* ust_baski) {
    QPDF& c = ic_->cikti;
    auto q = sablon->q;
    const auto& sayfalar = q->getAllPages();
    if (sayfalar.empty()) throw std::runtime_error("PDF dosyasında sayfa yok: " + sablon->yol);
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
    ic_->kaynaklar.push_back(q);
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
