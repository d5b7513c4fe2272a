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
// Üst baskı ilk sayfanın görünen halini (kırpma kutusu, dönüşüyle) kaplar.
// Denetlenmiş baytları aynı olan şablonlar (bir dosya birkaç ders anahtarında)
// tek dosya sayılır: her anahtarın kopya bloğu ayrıdır ama sayfaları ilk
// bloğun içeriğini, yazı yüzlerini ve resimlerini paylaşır.
//
// Notlar her sayfada ayrı nesnelerdir (bir not yalnız bir sayfada durur);
// görünümleri ve uzun değerleri paylaşılır. İç bağlantılar kopyanın ya da
// kâğıdın kendi sayfalarına, açılır notlar ve yanıtlar aynı sayfadaki
// kopyalarına bağlanır.
#include "servisler/kagit_matbaasi/ic.h"

#include "platform/pdf_okuma/pdf_okuma.h"

#include <qpdf/Pl_Count.hh>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/Pl_Function.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <stdexcept>
#include <utility>

namespace kagit {

// Bir şablon dosyası (denetlenmiş baytları aynı olan anahtarlar paylaşır):
// ayrıştırılmış hali, belgedeki ilk kopya bloğu ve kâğıtların formları.
struct SablonDosyasi {
    QByteArray pdf;              // q bu baytları kopyalamadan okur
    std::shared_ptr<QPDF> q;
    double g = 0, h = 0;         // ilk sayfanın (media box) ölçüsü
    pdf_okuma::GorunenSayfa gorunen;   // ilk sayfanın önizlemede görünen hali
    std::vector<QPDFObjectHandle> kopyalar;    // belgedeki ilk değişmemiş kopyanın sayfaları
    // Kâğıt sayfaları için (ilk kâğıtta bir kez kurulur): sayfa başına form
    // XObject, onu /TvSablon adıyla veren kaynaklar, sayfa sözlüğünün
    // paylaşılan (dolaylı) grup girdisi.
    std::vector<QPDFObjectHandle> formlar, kaynaklar, gruplar;
};

struct Birlestirici::Ic {
    QPDF cikti;
    // Kopyalanan sayfaların akışları yazılırken kaynaktan okunur; bu yüzden
    // kaynaklar ve okudukları baytlar belge yazılana kadar yaşar.
    std::vector<std::shared_ptr<SablonDosyasi>> dosyalar;
    std::list<std::shared_ptr<Sablon>> sablonlar;
    // Kâğıtların şablon sayfası içeriği: bütün sayfalarda aynı akış.
    QPDFObjectHandle form_cizimi;
    int sayfa = 0;
};

struct Birlestirici::Sablon {
    std::string ad;
    std::shared_ptr<SablonDosyasi> dosya;
    std::vector<QPDFObjectHandle> kopyalar;    // bu anahtarın değişmemiş kopyasının sayfaları
};

namespace {

const char* const SAYFA_KUTULARI[] = {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"};
const std::string FORM_ADI = "/TvSablon";
const std::string UST_BASKI_ADI = "/TvUst";
// Notun kâğıtlara paylaşılarak (dolaylı nesne olarak bir kez) yazılan
// değerleri: yazılışı bundan uzun metin, dizi ve sözlükler.
constexpr std::size_t PAYLASILAN_DEGER = 64;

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

// Sayfanın içeriği ve kaynaklarıyla bir form XObject. Saydamlık grubu
// forma konmaz, yalnız kâğıdın sayfasında durur: grubu olan form ayrı bir
// yüzeye çizilip sayfaya bindirilir ve ince çizgilerin kenarları şablonun
// sayfasından farklı (gri) çıkar; grupsuz form sayfanın kendi grubuna,
// şablonun sayfası gibi çizilir. Tek içerik
// akışı açılmadan (süzgeçleriyle) paylaşılır; birden çok akış qpdf'in
// sayfa formu gibi art arda eklenir. Formun sınırı sayfanın media box'ını
// her yönde kendi boyu kadar aşar: sayfayı görüntüleyici kendisi kırpar;
// sınır tam sayfanın kenarında olsaydı kenardaki yarım piksel (ör. 595,2
// puntoluk taranmış sayfanın son sütunu) kırpmayla soluk çizilirdi.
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
    const QPDFObjectHandle::Rectangle m = QPDFPageObjectHelper(sayfa).getMediaBox().getArrayAsRectangle();
    const double en = std::abs(m.urx - m.llx), boy = std::abs(m.ury - m.lly);
    sozluk.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                   std::min(m.llx, m.urx) - en, std::min(m.lly, m.ury) - boy, std::max(m.llx, m.urx) + en,
                                   std::max(m.lly, m.ury) + boy)));
    if (QPDFObjectHandle k = sayfa.getKey("/Resources"); k.isDictionary()) sozluk.replaceKey("/Resources", dolayli(c, k));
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

// İç bağlantının hedefi (`hedef`: [sayfa /Tür sayılar...]) `sayfa`yı göstersin.
QPDFObjectHandle hedefi_bagla(QPDFObjectHandle hedef, QPDFObjectHandle sayfa) {
    QPDFObjectHandle d = QPDFObjectHandle::newArray();
    d.appendItem(sayfa);
    for (int i = 1; i < hedef.getArrayNItems(); ++i) d.appendItem(hedef.getArrayItem(i));
    return d;
}

// Kopyalanan notun iç bağlantı hedefi: `kaynak` notun hedefinin sayfası
// `sayfalar`da ise `kopya`nın hedefi onun karşılığını gösterir, değilse
// kopyanın hedefi kalkar (sayfanın dışını gösteren bağ kalmaz).
void hedefi_esle(QPDFObjectHandle kaynak, QPDFObjectHandle kopya, const std::map<QPDFObjGen, QPDFObjectHandle>& sayfalar) {
    QPDFObjectHandle h = kaynak.getKey("/Dest"), k = kopya.getKey("/Dest");
    if (!h.isArray() || h.getArrayNItems() < 2 || !k.isArray() || k.getArrayNItems() < 2) return;
    QPDFObjectHandle s = h.getArrayItem(0);
    const auto b = s.isIndirect() ? sayfalar.find(s.getObjGen()) : sayfalar.end();
    if (b != sayfalar.end()) kopya.replaceKey("/Dest", hedefi_bagla(k, b->second));
    else kopya.removeKey("/Dest");
}

// `kaynak` sayfalarının notlarını `hedef` sayfalarına kopyalar (sayfa sayfa):
// bir not yalnız bir sayfada durabilir, her sayfa kendi not nesnelerini
// alır; görünümleri ve paylaşılan değerleri ortaktır. Birbirini gösteren
// notlar (/Popup, /Parent, /IRT) kopyaları birbirini gösterecek biçimde,
// iç bağlantıların hedefleri kaynak sayfalardan birini gösteriyorsa
// hedefteki karşılığına bağlanır; sayfanın dışını gösteren bağ kalmaz.
void notlari_kopyala(QPDF& c, std::vector<QPDFObjectHandle> kaynak, std::vector<QPDFObjectHandle> hedef) {
    std::map<QPDFObjGen, QPDFObjectHandle> sayfalar;
    for (std::size_t i = 0; i < kaynak.size(); ++i) sayfalar[kaynak[i].getObjGen()] = hedef[i];
    for (std::size_t i = 0; i < kaynak.size(); ++i) {
        QPDFObjectHandle notlar = kaynak[i].getKey("/Annots");
        if (!notlar.isArray()) continue;
        QPDFObjectHandle yeni = QPDFObjectHandle::newArray();
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> ciftler;   // (not, kopyası)
        std::map<QPDFObjGen, QPDFObjectHandle> eslesme;
        for (QPDFObjectHandle not_ : notlar.aitems()) {
            if (!not_.isDictionary()) continue;
            QPDFObjectHandle kopya = c.makeIndirectObject(not_.unsafeShallowCopy());
            if (not_.isIndirect()) eslesme[not_.getObjGen()] = kopya;
            ciftler.emplace_back(not_, kopya);
            yeni.appendItem(kopya);
        }
        for (auto& [not_, kopya] : ciftler) {
            if (kopya.hasKey("/P")) kopya.replaceKey("/P", hedef[i]);
            pdf_okuma::not_baglarini_kur(not_, kopya, eslesme);
            hedefi_esle(not_, kopya, sayfalar);
        }
        hedef[i].replaceKey("/Annots", yeni);
    }
}

}  // namespace

Birlestirici::Birlestirici() : ic_(std::make_unique<Ic>()) { ic_->cikti.emptyPDF(); }
Birlestirici::~Birlestirici() = default;

int Birlestirici::sayfa_sayisi() const { return ic_->sayfa; }

int Birlestirici::sablon_sayfa_sayisi(const Sablon& sablon) { return int(sablon.kopyalar.size()); }

void Birlestirici::sablon_olcusu(const Sablon& sablon, double& g, double& h) {
    g = sablon.dosya->g;
    h = sablon.dosya->h;
}

void Birlestirici::gorunen_olcu(const Sablon& sablon, double& en, double& boy) {
    en = sablon.dosya->gorunen.en();
    boy = sablon.dosya->gorunen.boy();
}

std::shared_ptr<Birlestirici::Sablon> Birlestirici::sablon_kopyasi_ekle(const QByteArray& pdf, const std::string& ad) {
    QPDF& c = ic_->cikti;
    QPDFPageDocumentHelper hedef(c);
    auto s = std::make_shared<Sablon>();
    s->ad = ad;
    for (const auto& d : ic_->dosyalar)
        if (d->pdf == pdf) s->dosya = d;
    if (s->dosya) {
        // Aynı dosya: kopya bloğu ilk kopyanın sayfalarını (içerik, kaynaklar,
        // yazı yüzleri, resimler) paylaşır, notları kendinindir.
        for (QPDFObjectHandle ilk : s->dosya->kopyalar) {
            for (const char* anahtar : {"/Resources", "/Group"})
                if (QPDFObjectHandle d = ilk.getKey(anahtar); d.isDictionary()) ilk.replaceKey(anahtar, dolayli(c, d));
            QPDFObjectHandle sayfa = c.makeIndirectObject(ilk.unsafeShallowCopy());
            sayfa.removeKey("/Parent");
            sayfa.removeKey("/Annots");
            s->kopyalar.push_back(sayfa);
        }
        notlari_kopyala(c, s->dosya->kopyalar, s->kopyalar);
        for (QPDFObjectHandle sayfa : s->kopyalar) hedef.addPage(QPDFPageObjectHelper(sayfa), false);
    } else {
        auto k = std::make_shared<SablonDosyasi>();
        k->pdf = pdf;
        k->q = sablon_oku(k->pdf, ad);
        const auto& sayfalar = k->q->getAllPages();
        if (sayfalar.empty()) throw std::runtime_error("PDF dosyasında sayfa yok: " + ad);
        olcu(sayfalar.front(), k->g, k->h);
        QPDFPageObjectHelper ilk(sayfalar.front());
        k->gorunen = pdf_okuma::gorunen_sayfa(ilk);
        for (const auto& sayfa : sayfalar) {
            hedef.addPage(QPDFPageObjectHelper(sayfa), false);
            k->kopyalar.push_back(c.getAllPages().back());
        }
        std::map<QPDFObjGen, QPDFObjectHandle> karsiliklar;   // kaynak sayfa -> kopyası
        for (std::size_t i = 0; i < sayfalar.size(); ++i) karsiliklar[sayfalar[i].getObjGen()] = k->kopyalar[i];
        for (std::size_t i = 0; i < sayfalar.size(); ++i) {
            QPDFObjectHandle kopya = k->kopyalar[i];
            // qpdf başka bir sayfayı gösteren hedefi (o sayfa henüz
            // kopyalanmadıysa) boş bırakır: kaynaktaki hedefe göre bağlanır.
            QPDFObjectHandle eski = QPDFObjectHandle(sayfalar[i]).getKey("/Annots"), yeni = kopya.getKey("/Annots");
            if (!eski.isArray() || !yeni.isArray() || eski.getArrayNItems() != yeni.getArrayNItems()) continue;
            for (int j = 0; j < eski.getArrayNItems(); ++j) {
                QPDFObjectHandle not_ = yeni.getArrayItem(j);
                if (!not_.isDictionary()) continue;
                hedefi_esle(eski.getArrayItem(j), not_, karsiliklar);
                // Uzun değerler (serbest metin, işaretleme dörtgenleri...) kâğıtlarda paylaşılır.
                for (const std::string& anahtar : not_.getKeys()) {
                    if (anahtar == "/Dest" || anahtar == "/Rect") continue;
                    QPDFObjectHandle d = not_.getKey(anahtar);
                    if (d.isIndirect()) continue;
                    const std::size_t boy = d.isString() ? d.getStringValue().size()
                                                         : (d.isArray() || d.isDictionary()) ? d.unparse().size() : 0;
                    if (boy > PAYLASILAN_DEGER) not_.replaceKey(anahtar, c.makeIndirectObject(d));
                }
            }
        }
        s->kopyalar = k->kopyalar;
        s->dosya = k;
        ic_->dosyalar.push_back(k);
    }
    ic_->sayfa += int(s->kopyalar.size());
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
    // İçeriksiz sayfa boştur: içerik akışı gerekmez (boş akışlar: yaz()).
    QPDFPageDocumentHelper(c).addPage(QPDFPageObjectHelper(c.makeIndirectObject(sayfa)), false);
    ++ic_->sayfa;
}

int Birlestirici::kagit_ekle(Sablon& s, const QByteArray* ust_baski) {
    QPDF& c = ic_->cikti;
    SablonDosyasi& k = *s.dosya;
    const std::size_t n = s.kopyalar.size();
    if (n == 0) throw std::runtime_error("PDF dosyasında sayfa yok: " + s.ad);
    if (!ic_->form_cizimi.isInitialized())
        ic_->form_cizimi = QPDFObjectHandle::newStream(&c, "q\n" + FORM_ADI + " Do\nQ\n");
    if (k.formlar.empty()) {
        for (QPDFObjectHandle kopya : k.kopyalar) {
            QPDFObjectHandle form = sayfa_formu(c, kopya);
            k.formlar.push_back(form);
            QPDFObjectHandle xobj = QPDFObjectHandle::newDictionary();
            xobj.replaceKey(FORM_ADI, form);
            QPDFObjectHandle kaynak = QPDFObjectHandle::newDictionary();
            kaynak.replaceKey("/XObject", xobj);
            k.kaynaklar.push_back(c.makeIndirectObject(kaynak));
            QPDFObjectHandle grup = kopya.getKey("/Group");
            k.gruplar.push_back(grup.isDictionary() ? dolayli(c, grup) : QPDFObjectHandle::newNull());
        }
    }

    std::vector<QPDFObjectHandle> sayfalar;
    for (std::size_t i = 0; i < n; ++i) {
        QPDFObjectHandle kopya = k.kopyalar[i];
        QPDFObjectHandle sayfa = c.makeIndirectObject(QPDFObjectHandle::newDictionary());
        sayfa.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        // Şablon sayfasının görünüşünü belirleyen girdileri: kutular, dönüş, ölçek, grup.
        for (const char* anahtar : SAYFA_KUTULARI)
            if (QPDFObjectHandle b = kopya.getKey(anahtar); b.isRectangle()) sayfa.replaceKey(anahtar, b);
        for (const char* anahtar : {"/Rotate", "/UserUnit"})
            if (QPDFObjectHandle b = kopya.getKey(anahtar); b.isNumber()) sayfa.replaceKey(anahtar, b);
        if (!k.gruplar[i].isNull()) sayfa.replaceKey("/Group", k.gruplar[i]);

        if (i == 0 && ust_baski) {
            auto ust = bellek_oku(*ust_baski);
            const auto& ust_sayfalar = ust->getAllPages();
            if (ust_sayfalar.empty()) throw std::runtime_error("Üst baskı sayfası üretilemedi.");
            QPDFObjectHandle form = c.copyForeignObject(QPDFPageObjectHelper(ust_sayfalar.front()).getFormXObjectForPage());
            QPDFObjectHandle xobj = QPDFObjectHandle::newDictionary();
            xobj.replaceKey(FORM_ADI, k.formlar[0]);
            xobj.replaceKey(UST_BASKI_ADI, form);
            QPDFObjectHandle kaynak = QPDFObjectHandle::newDictionary();
            kaynak.replaceKey("/XObject", xobj);
            sayfa.replaceKey("/Resources", kaynak);
            // Üst baskı sayfanın görünen halindedir (önizlemenin gösterdiği,
            // kullanıcının kutuları çizdiği sayfa): kırpma kutusunu doldurur
            // ve sayfanın dönüşünün tersiyle döner, böylece dik okunur.
            const pdf_okuma::GorunenSayfa& g = k.gorunen;
            switch (g.donme) {
                case 90: form.getDict().replaceKey("/Matrix", QPDFObjectHandle::newArray(QPDFMatrix(0, 1, -1, 0, 0, 0))); break;
                case 180: form.getDict().replaceKey("/Matrix", QPDFObjectHandle::newArray(QPDFMatrix(-1, 0, 0, -1, 0, 0))); break;
                case 270: form.getDict().replaceKey("/Matrix", QPDFObjectHandle::newArray(QPDFMatrix(0, -1, 1, 0, 0, 0))); break;
                default: break;
            }
            const std::string yerlestir = QPDFPageObjectHelper(sayfa).placeFormXObject(
                form, UST_BASKI_ADI, QPDFObjectHandle::Rectangle(g.x1, g.y1, g.x2, g.y2), false, true, true);
            // Şablonun çizim durumu üst baskıya sızmaz: form q/Q içinde çizilir.
            sayfa.replaceKey("/Contents", QPDFObjectHandle::newStream(&c, "q\n" + FORM_ADI + " Do\nQ\n" + yerlestir + "\n"));
        } else {
            sayfa.replaceKey("/Resources", k.kaynaklar[i]);
            sayfa.replaceKey("/Contents", ic_->form_cizimi);
        }
        sayfalar.push_back(sayfa);
    }
    // Notlar (görünüşleriyle) her kâğıdın kendi nesneleri olur; iç
    // bağlantılar kâğıdın kendi sayfalarına gider.
    notlari_kopyala(c, s.kopyalar, sayfalar);
    QPDFPageDocumentHelper hedef(c);
    for (QPDFObjectHandle sayfa : sayfalar) hedef.addPage(QPDFPageObjectHelper(sayfa), false);
    ic_->sayfa += int(n);
    return int(n);
}

void Birlestirici::yaz(const std::string& yol) {
    // Süzgeçsiz boş bir akışı (şablonun boş bir sayfası, bir düğmenin boş
    // "kapalı" görünümü) yazıcı sıkıştırır ve 0 baytlık bir /FlateDecode
    // akışı olur: Ghostscript (yazıcıya giden yol) onu bozuk veri sayar, o
    // sayfada çizim hatası bildirir. Boş akış bir satır sonu olur (içerik
    // olarak aynıdır).
    // Sözlükteki /Length'e güvenilmez (yazıcı onu yeniden yazar): süzgeçsiz
    // akışın baytları bir kez sayılır (kopyalanmaz).
    for (QPDFObjectHandle o : ic_->cikti.getAllObjects()) {
        if (!o.isStream()) continue;
        QPDFObjectHandle suzgec = o.getDict().getKey("/Filter");
        if (!suzgec.isNull() && !(suzgec.isArray() && suzgec.getArrayNItems() == 0)) continue;
        Pl_Discard at;
        Pl_Count sayac("bos_akis", &at);
        o.pipeStreamData(&sayac, 0, qpdf_dl_none);
        if (sayac.getCount() == 0) o.replaceStreamData("\n", QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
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
