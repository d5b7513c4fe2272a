// Birleşik belge: şablon sayfalarını, bellekteki çizelgeleri ve öğrenci
// kâğıtlarını (ilk sayfanın üstüne basılmış bilgi kutularıyla) tek PDF'te
// toplar. Sayfa birleştirme ve üst baskı qpdf ile yapılır. Şablonlar dosyadan
// değil, okuyucu sürecinin denetleyip yeniden yazdığı baytlardan okunur.
//
// Şablon paylaşımı: şablonun sayfaları belgeye bir kez (değişmemiş kopya
// bloğu olarak) kopyalanır. Her sayfanın içerik akışı ve kaynakları bir kez
// bir form XObject'e bağlanır; öğrenci kâğıdının her sayfası yalnız bu formu
// çizen küçük bir sayfa nesnesidir (şablon sayfasının kutuları, dönüşü ve
// notlarıyla). İlk sayfada formun ardından öğrencinin üst baskısı çizilir:
//   q /TvSablon Do Q  <üst baskının yerleşimi>
// Bu, şablon sayfasının içeriğini "q ... Q" içine alıp üst baskıyı ardından
// çizmekle aynı görüntüyü verir; dosya ise kâğıt başına yalnız birkaç KB büyür.
#include "servisler/kagit_matbaasi/ic.h"

#include <qpdf/Pl_Function.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <list>
#include <map>
#include <stdexcept>
#include <utility>

namespace kagit {

struct Birlestirici::Ic {
    QPDF cikti;
    // Kopyalanan sayfaların akışları yazılırken kaynaktan okunur; bu yüzden
    // kaynaklar ve okudukları baytlar belge yazılana kadar yaşar.
    std::list<std::shared_ptr<Sablon>> sablonlar;
    // Kâğıtların şablon sayfası içeriği: bütün sayfalarda aynı akış.
    QPDFObjectHandle form_cizimi;
    int sayfa = 0;
};

struct Birlestirici::Sablon {
    std::string ad;
    QByteArray pdf;              // q bu baytları kopyalamadan okur
    std::shared_ptr<QPDF> q;
    double g = 0, h = 0;         // ilk sayfanın ölçüsü
    std::vector<QPDFObjectHandle> kopyalar;    // belgedeki değişmemiş kopyanın sayfaları
    // Kâğıt sayfaları için (ilk kâğıtta bir kez kurulur): sayfa başına form
    // XObject, onu /TvSablon adıyla veren kaynaklar, sayfa sözlüğünün
    // paylaşılan (dolaylı) grup girdisi.
    std::vector<QPDFObjectHandle> formlar, kaynaklar, gruplar;
};

namespace {

const char* const SAYFA_KUTULARI[] = {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"};
const std::string FORM_ADI = "/TvSablon";
const std::string UST_BASKI_ADI = "/TvUst";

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

// Şablonun baytlarını (QByteArray paylaşılır, kopyalanmaz) ayrıştırır.
std::shared_ptr<QPDF> sablon_oku(const QByteArray& pdf, const std::string& ad) {
    auto q = std::make_shared<QPDF>();
    q->setSuppressWarnings(true);
    q->processMemoryFile(ad.c_str(), pdf.constData(), size_t(pdf.size()));
    QPDFPageDocumentHelper(*q).pushInheritedAttributesToPage();
    return q;
}

// Dolaylı değilse dolaylı yapar: kâğıt sayfaları onu kopyalamadan paylaşır.
QPDFObjectHandle dolayli(QPDF& c, QPDFObjectHandle o) { return o.isIndirect() ? o : c.makeIndirectObject(o); }

// Sayfanın içeriği, kaynakları ve grubuyla bir form XObject. Tek içerik
// akışı açılmadan (süzgeçleriyle) paylaşılır; birden çok akış qpdf'in
// sayfa formu gibi art arda eklenir. Formun sınırı sayfanın media box'ıdır:
// görüntüleyici zaten ondan dışarısını çizmez.
QPDFObjectHandle sayfa_formu(QPDF& c, QPDFObjectHandle sayfa) {
    QPDFObjectHandle icerik = sayfa.getKey("/Contents");
    if (icerik.isArray() && icerik.getArrayNItems() == 1) icerik = icerik.getArrayItem(0);
    QPDFObjectHandle form;
    QPDFObjectHandle sozluk = QPDFObjectHandle::newDictionary();
    if (icerik.isStream()) {
        form = icerik.copyStream();
        QPDFObjectHandle eski = icerik.getDict();
        for (const char* anahtar : {"/Filter", "/DecodeParms"})
            if (eski.hasKey(anahtar)) sozluk.replaceKey(anahtar, eski.getKey(anahtar));
    } else if (icerik.isArray()) {
        form = QPDFPageObjectHelper(sayfa).getFormXObjectForPage(false);
    } else {
        form = QPDFObjectHandle::newStream(&c, "");
    }
    sozluk.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    sozluk.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    sozluk.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFPageObjectHelper(sayfa).getMediaBox().getArrayAsRectangle()));
    if (QPDFObjectHandle k = sayfa.getKey("/Resources"); k.isDictionary()) sozluk.replaceKey("/Resources", dolayli(c, k));
    if (QPDFObjectHandle grup = sayfa.getKey("/Group"); grup.isDictionary()) sozluk.replaceKey("/Group", dolayli(c, grup));
    if (icerik.isStream()) {
        // Akışın uzunluğu yazıcıca yeniden yazılır.
        form.replaceDict(sozluk);
    } else {
        QPDFObjectHandle d = form.getDict();
        for (const std::string& anahtar : d.getKeys()) d.removeKey(anahtar);
        for (const std::string& anahtar : sozluk.getKeys()) d.replaceKey(anahtar, sozluk.getKey(anahtar));
    }
    return form;
}

}  // namespace

Birlestirici::Birlestirici() : ic_(std::make_unique<Ic>()) { ic_->cikti.emptyPDF(); }
Birlestirici::~Birlestirici() = default;

int Birlestirici::sayfa_sayisi() const { return ic_->sayfa; }

int Birlestirici::sablon_sayfa_sayisi(const Sablon& sablon) { return int(sablon.kopyalar.size()); }

void Birlestirici::sablon_olcusu(const Sablon& sablon, double& g, double& h) {
    g = sablon.g;
    h = sablon.h;
}

std::shared_ptr<Birlestirici::Sablon> Birlestirici::sablon_kopyasi_ekle(const QByteArray& pdf, const std::string& ad) {
    auto s = std::make_shared<Sablon>();
    s->ad = ad;
    s->pdf = pdf;
    s->q = sablon_oku(s->pdf, ad);
    const auto& sayfalar = s->q->getAllPages();
    if (sayfalar.empty()) throw std::runtime_error("PDF dosyasında sayfa yok: " + ad);
    olcu(sayfalar.front(), s->g, s->h);
    QPDFPageDocumentHelper hedef(ic_->cikti);
    for (const auto& sayfa : sayfalar) {
        hedef.addPage(QPDFPageObjectHelper(sayfa), false);
        s->kopyalar.push_back(ic_->cikti.getAllPages().back());
    }
    ic_->sayfa += int(sayfalar.size());
    ic_->sablonlar.push_back(s);
    return s;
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

int Birlestirici::kagit_ekle(Sablon& s, const QByteArray* ust_baski) {
    QPDF& c = ic_->cikti;
    const std::size_t n = s.kopyalar.size();
    if (n == 0) throw std::runtime_error("PDF dosyasında sayfa yok: " + s.ad);
    if (!ic_->form_cizimi.isInitialized())
        ic_->form_cizimi = QPDFObjectHandle::newStream(&c, "q\n" + FORM_ADI + " Do\nQ\n");
    if (s.formlar.empty()) {
        for (QPDFObjectHandle kopya : s.kopyalar) {
            QPDFObjectHandle form = sayfa_formu(c, kopya);
            s.formlar.push_back(form);
            QPDFObjectHandle xobj = QPDFObjectHandle::newDictionary();
            xobj.replaceKey(FORM_ADI, form);
            QPDFObjectHandle kaynak = QPDFObjectHandle::newDictionary();
            kaynak.replaceKey("/XObject", xobj);
            s.kaynaklar.push_back(c.makeIndirectObject(kaynak));
            QPDFObjectHandle grup = kopya.getKey("/Group");
            s.gruplar.push_back(grup.isDictionary() ? dolayli(c, grup) : QPDFObjectHandle::newNull());
        }
    }

    QPDFPageDocumentHelper hedef(c);
    for (std::size_t i = 0; i < n; ++i) {
        QPDFObjectHandle kopya = s.kopyalar[i];
        QPDFObjectHandle sayfa = c.makeIndirectObject(QPDFObjectHandle::newDictionary());
        sayfa.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        // Şablon sayfasının görünüşünü belirleyen girdileri: kutular, dönüş, ölçek, grup.
        for (const char* anahtar : SAYFA_KUTULARI)
            if (QPDFObjectHandle k = kopya.getKey(anahtar); k.isRectangle()) sayfa.replaceKey(anahtar, k);
        for (const char* anahtar : {"/Rotate", "/UserUnit"})
            if (QPDFObjectHandle k = kopya.getKey(anahtar); k.isNumber()) sayfa.replaceKey(anahtar, k);
        if (!s.gruplar[i].isNull()) sayfa.replaceKey("/Group", s.gruplar[i]);

        if (i == 0 && ust_baski) {
            auto ust = bellek_oku(*ust_baski);
            const auto& ust_sayfalar = ust->getAllPages();
            if (ust_sayfalar.empty()) throw std::runtime_error("Üst baskı sayfası üretilemedi.");
            QPDFObjectHandle form = c.copyForeignObject(QPDFPageObjectHelper(ust_sayfalar.front()).getFormXObjectForPage());
            QPDFObjectHandle xobj = QPDFObjectHandle::newDictionary();
            xobj.replaceKey(FORM_ADI, s.formlar[0]);
            xobj.replaceKey(UST_BASKI_ADI, form);
            QPDFObjectHandle kaynak = QPDFObjectHandle::newDictionary();
            kaynak.replaceKey("/XObject", xobj);
            sayfa.replaceKey("/Resources", kaynak);
            const auto kutu = QPDFPageObjectHelper(sayfa).getMediaBox().getArrayAsRectangle();
            const std::string yerlestir = QPDFPageObjectHelper(sayfa).placeFormXObject(form, UST_BASKI_ADI, kutu, true, true, true);
            // Şablonun çizim durumu üst baskıya sızmaz: form q/Q içinde çizilir.
            sayfa.replaceKey("/Contents", QPDFObjectHandle::newStream(&c, "q\n" + FORM_ADI + " Do\nQ\n" + yerlestir + "\n"));
        } else {
            sayfa.replaceKey("/Resources", s.kaynaklar[i]);
            sayfa.replaceKey("/Contents", ic_->form_cizimi);
        }

        // Notlar (görünüşleriyle) her kâğıdın kendi nesneleri olur: bir not
        // yalnız bir sayfada durabilir. Görünüş akışları paylaşılır.
        if (QPDFObjectHandle notlar = kopya.getKey("/Annots"); notlar.isArray()) {
            QPDFObjectHandle yeni = QPDFObjectHandle::newArray();
            std::map<QPDFObjGen, QPDFObjectHandle> eslesme;
            for (QPDFObjectHandle not_ : notlar.aitems()) {
                if (!not_.isDictionary()) continue;
                QPDFObjectHandle kopya_not = c.makeIndirectObject(not_.unsafeShallowCopy());
                if (kopya_not.hasKey("/P")) kopya_not.replaceKey("/P", sayfa);
                if (not_.isIndirect()) eslesme[not_.getObjGen()] = kopya_not;
                yeni.appendItem(kopya_not);
            }
            // Açılır not ile sahibi birbirini gösterir: kopyalar da birbirini göstersin.
            for (QPDFObjectHandle kopya_not : yeni.aitems())
                for (const char* anahtar : {"/Popup", "/Parent", "/IRT"})
                    if (QPDFObjectHandle k = kopya_not.getKey(anahtar); k.isIndirect())
                        if (auto b = eslesme.find(k.getObjGen()); b != eslesme.end()) kopya_not.replaceKey(anahtar, b->second);
            sayfa.replaceKey("/Annots", yeni);
        }
        hedef.addPage(QPDFPageObjectHelper(sayfa), false);
    }
    ic_->sayfa += int(n);
    return int(n);
}

void Birlestirici::yaz(const std::string& yol) {
    pdf::dosyaya_guvenle_yaz(yol, [this](const pdf::BaytYazici& yaz) {
        Pl_Function boru("kagitlar", nullptr, [&yaz](unsigned char const* veri, size_t boy) {
            yaz(reinterpret_cast<const char*>(veri), boy);
        });
        QPDFWriter w(ic_->cikti);
        w.setOutputPipeline(&boru);
        // Şablonların akışları olduğu gibi kopyalanır, hiçbiri açılmaz (dışarıdan
        // gelen bir akış bu süreçte hiçbir zaman büyümez).
        w.setDecodeLevel(qpdf_dl_none);
        w.write();
    });
}

}  // namespace kagit
