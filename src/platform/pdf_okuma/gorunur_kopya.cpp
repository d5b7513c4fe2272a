// Temiz kopyanın görünen hali: katmanlar (isteğe bağlı içerik) ve form
// alanları, belgenin kendi ayarlarından kopyada sabitlenir.
//
// Katmanlar: belgenin varsayılan katman ayarında (/OCProperties /D; basım
// için /AS'deki /Print olayıyla birlikte: yazıcının bastığı) kapalı olan
// katmanın içeriği kopyada hiç yoktur: işaretli içerikte (/OC /ad BDC ...
// EMC) boyayan işleçler atılır (grafik durumu işleçleri kalır, katmanın
// dışındaki çizim aynı kalır), kapalı katmandaki formlar ve resimler
// çizilmez ve kaynaklardan çıkar, kapalı katmandaki notlar atılır. Açık
// katmanın içeriği katmansız, olağan içerik olur. Kopyada katman ayarı
// yoktur: hiçbir okuyucu gizli içeriği açamaz, her okuyucu aynı şeyi gösterir.
// Çizen her akış süzülür: sayfa içerikleri, formlar, not görünümleri, döşeme
// desenlerinin hücreleri, Type3 glifleri ve yumuşak maske grupları.
// Sayfalar, formlar ve not görünümleri kaynak sözlüklerini paylaşabilir
// (kelime işlemcinin bütün sayfaları tek /Resources nesnesini kullanır,
// kaynaklar /Pages'ten kalıtılır, form sayfanın sözlüğünü kullanır): her
// içerik kaynakların özgün haliyle süzülür, paylaşılan hiçbir sözlük bir
// kullananı için değiştirilmez, çizildiği yere göre farklı süzülen form
// (desen, Type3 yüzü, grafik durumu) kopyalanır; kaynaklardan yalnız atılan
// içeriğin kullandığı bilinen adlar çıkar (KatmanCozucu, KaynakTemizleyici).
//
// Form alanları: kopyada form yoktur (alanın değeri ve türü kopyaya geçmez),
// yalnız yazıcının bastığı alanın görünümü (/AP /N) sayfanın içeriğine
// basılı olarak kalır (alan notu kalmaz); basılmayan alan hiç yoktur. Görüntüleyicinin kendisi çizdiği
// alanlara (/NeedAppearances ya da görünümü olmayan alan) görünüm burada
// üretilir: metin ve seçim alanında değer, onay kutusu ve seçenek düğmesinde
// işaret; /MK'deki zemin ve kenar renkleriyle. Durumu (/AS) yazılmamış
// onay kutusu ve seçenek düğmesi görüntüleyicilerin çizdiği gibi seçilmemiş
// basılır (dugme_durumu). Parola alanının değeri
// yerine yıldızlar yazılır. Değer, programla gelen Arimo
// yüzüyle (kopyaya bir kez gömülür, Identity-H ve /ToUnicode ile) yazılır:
// Türkçe harfler dahil her karakter görüntüleyicinin çizdiği gibi çıkar.
#include "platform/pdf_okuma/cizim_okuyucu.h"

#include <qpdf/Pl_Discard.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_QPDFTokenizer.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/Constants.h>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QUtil.hh>

#include <QFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace pdf_okuma::ic {

namespace {

// İç içe formların en derin düzeyi.
constexpr int EN_DERIN_KATMAN = 32;
// Görünürlük ifadesinin en derin düzeyi: daha derini gizli sayılır.
constexpr int EN_DERIN_IFADE = 256;
// Görünümü üretilen alan değerinin en uzunu (bayt): sınav kâğıdının alanları
// bir iki satırdır.
constexpr std::size_t EN_UZUN_DEGER = 16 << 10;

struct KatmanDurumu {
    std::set<QPDFObjGen> kapali;   // basımda kapalı katmanlar (/OCG)

    bool katman_acik(QPDFObjectHandle ocg) const { return !ocg.isIndirect() || !kapali.count(ocg.getObjGen()); }

    // /VE görünürlük ifadesi: katman ya da [/And|/Or|/Not ifade...]. Sonuç
    // açık, kapalı ya da belirsizdir (bozuk, döngülü ya da EN_DERIN_IFADE'den
    // derin ifade); belirsiz ifade gizli sayılır: görünür olduğu gösterilemeyen
    // içerik basılmaz. Dolaylı alt ifadelerin sonucu bir kez hesaplanır.
    using Ifadeler = std::map<QPDFObjGen, std::optional<bool>>;
    std::optional<bool> ifade(QPDFObjectHandle ve, int derinlik, Ifadeler& sonuclar) const {
        if (derinlik > EN_DERIN_IFADE) return std::nullopt;
        if (ve.isDictionary()) return katman_acik(ve);
        if (!ve.isArray() || ve.getArrayNItems() < 2 || !ve.getArrayItem(0).isName()) return std::nullopt;
        if (!ve.isIndirect()) return ifade_hesapla(ve, derinlik, sonuclar);
        // Hesaplanmakta olan ifade (döngü) belirsizdir.
        const auto [yer, yeni] = sonuclar.emplace(ve.getObjGen(), std::nullopt);
        if (!yeni) return yer->second;
        const std::optional<bool> sonuc = ifade_hesapla(ve, derinlik, sonuclar);
        sonuclar[ve.getObjGen()] = sonuc;
        return sonuc;
    }
    std::optional<bool> ifade_hesapla(QPDFObjectHandle ve, int derinlik, Ifadeler& sonuclar) const {
        const std::string islec = ve.getArrayItem(0).getName();
        if (islec == "/Not") {
            if (ve.getArrayNItems() != 2) return std::nullopt;
            const std::optional<bool> d = ifade(ve.getArrayItem(1), derinlik + 1, sonuclar);
            return d ? std::optional<bool>(!*d) : std::nullopt;
        }
        const bool ve_mi = islec == "/And";
        if (!ve_mi && islec != "/Or") return std::nullopt;
        bool belirsiz = false;
        for (int i = 1; i < ve.getArrayNItems(); ++i) {
            const std::optional<bool> d = ifade(ve.getArrayItem(i), derinlik + 1, sonuclar);
            if (!d) belirsiz = true;
            else if (*d != ve_mi) return *d;
        }
        return belirsiz ? std::nullopt : std::optional<bool>(ve_mi);
    }

    // /OC girdisinin (katman ya da üyelik sözlüğü /OCMD) görünürlüğü.
    bool gorunur(QPDFObjectHandle oc) const {
        if (!oc.isDictionary()) return true;
        if (oc.getKey("/Type").isNameAndEquals("/OCG")) return katman_acik(oc);
        if (!oc.getKey("/Type").isNameAndEquals("/OCMD")) return true;
        if (QPDFObjectHandle ve = oc.getKey("/VE"); ve.isArray()) {
            Ifadeler sonuclar;
            return ifade(ve, 0, sonuclar).value_or(false);
        }
        std::vector<bool> durumlar;
        QPDFObjectHandle ocgs = oc.getKey("/OCGs");
        if (ocgs.isDictionary()) durumlar.push_back(katman_acik(ocgs));
        else if (ocgs.isArray())
            for (QPDFObjectHandle g : ocgs.aitems())
                if (g.isDictionary()) durumlar.push_back(katman_acik(g));
        if (durumlar.empty()) return true;
        const std::string kural = oc.getKey("/P").isName() ? oc.getKey("/P").getName() : "/AnyOn";
        std::size_t acik = 0;
        for (bool d : durumlar) acik += d;
        if (kural == "/AllOn") return acik == durumlar.size();
        if (kural == "/AnyOff") return acik < durumlar.size();
        if (kural == "/AllOff") return acik == 0;
        return acik > 0;
    }
};

// Belgenin varsayılan ayarı: /BaseState (/ON ya da /OFF), /ON ve /OFF
// dizileri; /AS'de /Print olayının /Print kategorisindeki katmanlar
// kendi /Usage /Print /PrintState'leriyle.
KatmanDurumu katman_durumu(QPDF& q) {
    KatmanDurumu d;
    QPDFObjectHandle ayar = q.getRoot().getKey("/OCProperties");
    if (!ayar.isDictionary()) return d;
    QPDFObjectHandle hepsi = ayar.getKey("/OCGs"), v = ayar.getKey("/D");
    if (!v.isDictionary()) v = QPDFObjectHandle::newDictionary();
    auto kimlikler = [](QPDFObjectHandle dizi, auto&& isle) {
        if (dizi.isArray())
            for (QPDFObjectHandle g : dizi.aitems())
                if (g.isIndirect() && g.isDictionary()) isle(g.getObjGen());
    };
    if (v.getKey("/BaseState").isNameAndEquals("/OFF")) {
        kimlikler(hepsi, [&d](QPDFObjGen k) { d.kapali.insert(k); });
        kimlikler(v.getKey("/ON"), [&d](QPDFObjGen k) { d.kapali.erase(k); });
    }
    kimlikler(v.getKey("/OFF"), [&d](QPDFObjGen k) { d.kapali.insert(k); });
    if (QPDFObjectHandle as = v.getKey("/AS"); as.isArray()) {
        for (QPDFObjectHandle olay : as.aitems()) {
            if (!olay.isDictionary() || !olay.getKey("/Event").isNameAndEquals("/Print")) continue;
            bool basim = false;
            if (QPDFObjectHandle kat = olay.getKey("/Category"); kat.isArray())
                for (QPDFObjectHandle k : kat.aitems()) basim = basim || k.isNameAndEquals("/Print");
            if (!basim) continue;
            QPDFObjectHandle gruplar = olay.getKey("/OCGs");
            if (!gruplar.isArray()) continue;
            for (QPDFObjectHandle g : gruplar.aitems()) {
                if (!g.isIndirect() || !g.isDictionary()) continue;
                QPDFObjectHandle kullanim = g.getKey("/Usage");
                QPDFObjectHandle basim_durumu = kullanim.isDictionary() && kullanim.getKey("/Print").isDictionary()
                                                    ? kullanim.getKey("/Print").getKey("/PrintState")
                                                    : QPDFObjectHandle::newNull();
                if (basim_durumu.isNameAndEquals("/OFF")) d.kapali.insert(g.getObjGen());
                else if (basim_durumu.isNameAndEquals("/ON")) d.kapali.erase(g.getObjGen());
            }
        }
    }
    return d;
}

bool katman_nesnesi(QPDFObjectHandle o) {
    return o.isDictionary() && (o.getKey("/Type").isNameAndEquals("/OCG") || o.getKey("/Type").isNameAndEquals("/OCMD"));
}

// ---- kaynak zincirleri ----

// Zincirlerin kimlikleri: aynı sözlük dizisi aynı sayıdır (0: boş zincir).
struct ZincirKimlikleri {
    std::map<std::pair<int, QPDFObjGen>, int> sayilar;   // (dış zincir, en içteki sözlük) -> zincir
    int ic(int dis, QPDFObjGen kaynaklar) {
        return sayilar.emplace(std::make_pair(dis, kaynaklar), int(sayilar.size()) + 1).first->second;
    }
};

// Bir içeriğin adlarını çözdüğü kaynak sözlükleri, içten dışa: formun
// kendi kaynakları, onu çizenin zinciri ... sayfanın kaynakları.
// Görüntüleyici (poppler) formun kendi kaynaklarında olmayan adı çizenin
// kaynaklarında arar; kaynaksız form ve not görünümü çizenin (sayfanın)
// kaynaklarını kullanır. Zincirdeki sözlükler ve alt sözlükleri (/XObject,
// /Properties, /Font, /ExtGState, /Pattern) dolaylıdır: paylaşılan sözlük
// nesne numarasından bilinir.
struct Zincir {
    std::vector<QPDFObjectHandle> sozlukler;
    int kimlik = 0;

    // `kaynaklar` en içte olmak üzere bu zincir.
    Zincir ic(QPDFObjectHandle kaynaklar, ZincirKimlikleri& kimlikler) const {
        Zincir z;
        z.sozlukler.reserve(sozlukler.size() + 1);
        z.sozlukler.push_back(kaynaklar);
        z.sozlukler.insert(z.sozlukler.end(), sozlukler.begin(), sozlukler.end());
        z.kimlik = kimlikler.ic(kimlik, kaynaklar.getObjGen());
        return z;
    }
};

constexpr const char* ALT_SOZLUKLER[] = {"/XObject", "/Properties", "/Font", "/ExtGState", "/Pattern"};
constexpr std::size_t YOK = std::size_t(-1);

// Sözlükteki doğrudan sözlük dolaylı bir kopyasıyla değiştirilir (anlamı
// aynıdır; doğrudan nesnenin tek sahibi vardır): değiştirilecek her kaynak
// sözlüğünün kimliği olur.
QPDFObjectHandle dolayli(QPDF& q, QPDFObjectHandle sahip, const std::string& anahtar) {
    QPDFObjectHandle v = sahip.getKey(anahtar);
    if (v.isDictionary() && !v.isIndirect()) {
        v = q.makeIndirectObject(v);
        sahip.replaceKey(anahtar, v);
    }
    return v;
}

// Sahibin kaynak sözlüğü (alt sözlükleriyle dolaylı yapılmış); yoksa null.
QPDFObjectHandle kaynak_hazirla(QPDF& q, QPDFObjectHandle sahip, const std::string& anahtar = "/Resources") {
    QPDFObjectHandle k = dolayli(q, sahip, anahtar);
    if (!k.isDictionary()) return QPDFObjectHandle::newNull();
    for (const char* a : ALT_SOZLUKLER) dolayli(q, k, a);
    return k;
}

// Sayfanın kaynakları: kendisinde ya da kalıttığı düğümde (orada hazırlanır).
QPDFObjectHandle sayfa_kaynaklari(QPDF& q, QPDFObjectHandle sayfa) {
    std::set<QPDFObjGen> gorulen;
    for (QPDFObjectHandle d = sayfa; d.isDictionary(); d = d.getKey("/Parent")) {
        if (d.hasKey("/Resources")) return kaynak_hazirla(q, d);
        if (!d.isIndirect() || !gorulen.insert(d.getObjGen()).second) break;
    }
    return QPDFObjectHandle::newNull();
}

Zincir sayfa_zinciri(QPDF& q, QPDFObjectHandle sayfa, ZincirKimlikleri& kimlikler) {
    QPDFObjectHandle k = sayfa_kaynaklari(q, sayfa);
    return k.isDictionary() ? Zincir{}.ic(k, kimlikler) : Zincir{};
}

// Zincirde bir ad: ilk bulunduğu alt sözlükteki değeri.
struct Bulunan {
    std::string ad;
    QPDFObjectHandle deger = QPDFObjectHandle::newNull();
    QPDFObjectHandle alt;    // adın bulunduğu alt sözlük
    std::size_t sira = YOK;  // o alt sözlüğün zincirdeki yeri
};

Bulunan bul(const Zincir& z, const char* tur, const std::string& ad) {
    for (std::size_t i = 0; i < z.sozlukler.size(); ++i) {
        QPDFObjectHandle sozluk = z.sozlukler[i];
        QPDFObjectHandle alt = sozluk.getKey(tur);
        if (alt.isDictionary() && alt.hasKey(ad)) return {ad, alt.getKey(ad), alt, i};
    }
    return {ad};
}

std::string acik_veri(QPDFObjectHandle akis) {
    auto tampon = akis.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(tampon->getBuffer()), tampon->getSize());
}

void yeniden_yaz(QPDFObjectHandle akis, const std::string& veri) {
    std::string sikisik;
    Pl_String son("sikisik", nullptr, sikisik);
    Pl_Flate flate("flate", &son, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(veri.data()), veri.size());
    flate.finish();
    akis.replaceStreamData(sikisik, QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
}

// İçeriğin kaynak adı kullanımları: Do (/XObject), Tf (/Font), gs
// (/ExtGState), cs ve CS (/ColorSpace), scn ve SCN'nin deseni (/Pattern), sh
// (/Shading), BDC ve DP'nin özellik adı (/Properties), satır içi resmin
// adlı renk uzayı (/ColorSpace). Aygıt renk uzayları ve /Pattern kaynak değildir.
class AdToplayici : public QPDFObjectHandle::TokenFilter {
public:
    std::vector<std::pair<const char*, std::string>> adlar;
    bool bozuk = false;   // çözülemeyen sözcük

    void handleToken(QPDFTokenizer::Token const& t) override {
        using T = QPDFTokenizer;
        switch (t.getType()) {
        case T::tt_bad:
            bozuk = true;
            islenen_.clear();
            return;
        case T::tt_space:
        case T::tt_comment:
            return;
        case T::tt_word:
            break;
        default:
            islenen_.push_back(t);
            return;
        }
        static const std::set<std::string> AYGIT = {"/DeviceGray", "/DeviceRGB", "/DeviceCMYK", "/Pattern",
                                                    "/G",          "/RGB",       "/CMYK"};
        const std::string& w = t.getValue();
        auto ad = [&](std::size_t i) { return i < islenen_.size() && islenen_[i].getType() == T::tt_name; };
        if (w == "Do" && islenen_.size() == 1 && ad(0)) adlar.emplace_back("/XObject", islenen_[0].getValue());
        else if (w == "Tf" && islenen_.size() == 2 && ad(0)) adlar.emplace_back("/Font", islenen_[0].getValue());
        else if (w == "gs" && islenen_.size() == 1 && ad(0)) adlar.emplace_back("/ExtGState", islenen_[0].getValue());
        else if (w == "sh" && islenen_.size() == 1 && ad(0)) adlar.emplace_back("/Shading", islenen_[0].getValue());
        else if ((w == "cs" || w == "CS") && islenen_.size() == 1 && ad(0) && !AYGIT.count(islenen_[0].getValue()))
            adlar.emplace_back("/ColorSpace", islenen_[0].getValue());
        else if ((w == "BDC" || w == "DP") && islenen_.size() == 2 && ad(1)) adlar.emplace_back("/Properties", islenen_[1].getValue());
        else if ((w == "scn" || w == "SCN") && !islenen_.empty() && ad(islenen_.size() - 1))
            adlar.emplace_back("/Pattern", islenen_.back().getValue());
        else if (w == "ID")
            for (std::size_t i = 0; i + 1 < islenen_.size(); ++i)
                if (ad(i) && (islenen_[i].getValue() == "/CS" || islenen_[i].getValue() == "/ColorSpace") && ad(i + 1) &&
                    !AYGIT.count(islenen_[i + 1].getValue()))
                    adlar.emplace_back("/ColorSpace", islenen_[i + 1].getValue());
        islenen_.clear();
    }

private:
    std::vector<QPDFTokenizer::Token> islenen_;
};

// Bir kaynağın çizdiği akışlar ve kaynaklarının sahibi: form ve döşeme
// deseni kendisidir; Type3 yüzünün glifleri yüzün kaynaklarını kullanır;
// grafik durumunun yumuşak maskesinin grubu (/SMask /G) ve /Font'uyla
// seçilen Type3 yüzünün glifleri; gölgeleme deseninin grafik durumu.
// Kaynaksız akış adlarını onu çizen içeriğin zincirinde çözer.
struct Cizilen {
    QPDFObjectHandle akis;
    QPDFObjectHandle sahip;   // /Resources'ı aranan sözlük
};

bool type3_mu(QPDFObjectHandle yazi) {
    return yazi.isDictionary() && yazi.getKey("/Subtype").isNameAndEquals("/Type3");
}

void type3_glifleri(QPDFObjectHandle yazi, std::vector<Cizilen>& c) {
    if (!type3_mu(yazi)) return;
    if (QPDFObjectHandle glifler = yazi.getKey("/CharProcs"); glifler.isDictionary())
        for (const std::string& g : glifler.getKeys())
            if (QPDFObjectHandle a = glifler.getKey(g); a.isStream()) c.push_back({a, yazi});
}

// Grafik durumu sözlüğünün yumuşak maske grubu; yoksa null.
QPDFObjectHandle maske_grubu(QPDFObjectHandle gs) {
    QPDFObjectHandle m = gs.isDictionary() ? gs.getKey("/SMask") : QPDFObjectHandle::newNull();
    QPDFObjectHandle g = m.isDictionary() ? m.getKey("/G") : QPDFObjectHandle::newNull();
    return g.isStream() ? g : QPDFObjectHandle::newNull();
}

// Grafik durumu sözlüğünün /Font'u ([yüz boy]); yoksa null.
QPDFObjectHandle gs_yazisi(QPDFObjectHandle gs) {
    QPDFObjectHandle f = gs.isDictionary() ? gs.getKey("/Font") : QPDFObjectHandle::newNull();
    return f.isArray() && f.getArrayNItems() == 2 && f.getArrayItem(0).isDictionary() ? f.getArrayItem(0)
                                                                                       : QPDFObjectHandle::newNull();
}

std::vector<Cizilen> cizdikleri(const std::string& tur, QPDFObjectHandle deger) {
    std::vector<Cizilen> c;
    auto gs = [&c](QPDFObjectHandle g) {
        if (QPDFObjectHandle grup = maske_grubu(g); grup.isStream()) c.push_back({grup, grup.getDict()});
        type3_glifleri(gs_yazisi(g), c);
    };
    if (tur == "/XObject") {
        if (deger.isStream() && deger.getDict().getKey("/Subtype").isNameAndEquals("/Form")) c.push_back({deger, deger.getDict()});
    } else if (tur == "/Pattern") {
        if (deger.isStream()) c.push_back({deger, deger.getDict()});
        else if (deger.isDictionary()) gs(deger.getKey("/ExtGState"));
    } else if (tur == "/Font") {
        type3_glifleri(deger, c);
    } else if (tur == "/ExtGState") {
        gs(deger);
    }
    return c;
}

// İçerik akışının süzgeci: kapalı katmandaki boyayan işleçleri atar
// (yol boyama "n" olur: yol kurulur ama boyanmaz), kapalı katmandaki
// formları ve resimleri çizmez; katman işaretleri (/OC BDC) ve kapalı
// katmandaki işaretler özelliksiz işaretli içerik (BMC) olur, kapalı
// katmandaki DP ve MP atılır. Sözcükler baytlarıyla olduğu gibi geçer;
// çizen bir kaynağın (görünen form, döşeme deseni, Type3 yüzü, yumuşak
// maskeli ya da Type3 yüzlü grafik durumu) yerine başka bir ad (o kaynağın bu
// zincirdeki hali) kullanılabilir. Atılan işleçlerin kullandığı adlar bildirilir.
class KatmanSuzgeci : public QPDFObjectHandle::TokenFilter {
public:
    // Çizen kaynağın kullanımı (tür, bulunan): yerine kullanılacak ad ("" ise aynı ad).
    using Cizim = std::function<std::string(const char*, const Bulunan&)>;
    // Atılan içeriğin kullandığı ad (tür, ad, bulunan).
    using Atilan = std::function<void(const char*, const std::string&, const Bulunan&)>;

    // `kendi`: zincirin başındaki kaç sözlük içeriğin kendi kaynaklarıdır (0 ya da 1).
    KatmanSuzgeci(const KatmanDurumu& d, const Zincir& z, std::size_t kendi, Cizim cizim, Atilan atilan)
        : d_(d), z_(z), kendi_(kendi), cizim_(std::move(cizim)), atilan_(std::move(atilan)) {}

    // Bir ad içeriğin kendi kaynaklarında çözülmedi: süzülen hali çizenin kaynaklarına bağlı.
    bool baglama_bagli() const { return bagli_; }

    void handleToken(QPDFTokenizer::Token const& t) override {
        using T = QPDFTokenizer;
        if (resim_) {
            bekleyen_.push_back(t);
            if (t.getType() == T::tt_inline_image) {
                resim_ = false;
                if (gizli_ == 0) bosalt();
                bekleyen_.clear();
            }
            return;
        }
        if (t.getType() != T::tt_word) {
            bekleyen_.push_back(t);
            return;
        }
        isle(t);
    }

    void handleEOF() override { bosalt(); }

private:
    const KatmanDurumu& d_;
    const Zincir& z_;
    std::size_t kendi_;
    Cizim cizim_;
    Atilan atilan_;
    bool bagli_ = false;
    std::vector<QPDFTokenizer::Token> bekleyen_;   // son işleçten beri gelen sözcükler
    std::vector<bool> isaretler_;                  // açık işaretli içerik: kapalı katman mı
    int gizli_ = 0;                                 // açık kapalı-katman işaretleri
    bool resim_ = false;                            // BI ... EI
    bool islec_yazildi_ = false;                    // kaynak_kullan işleci yazdı

    void bosalt() {
        for (const auto& t : bekleyen_) writeToken(t);
        bekleyen_.clear();
    }
    // Bekleyen işlenenler (boşluklar hariç).
    std::vector<QPDFTokenizer::Token> islenenler() const {
        std::vector<QPDFTokenizer::Token> s;
        for (const auto& t : bekleyen_)
            if (t.getType() != QPDFTokenizer::tt_space && t.getType() != QPDFTokenizer::tt_comment) s.push_back(t);
        return s;
    }
    Bulunan kaynak(const char* tur, const std::string& ad) {
        Bulunan b = bul(z_, tur, ad);
        if (b.sira == YOK || b.sira >= kendi_) bagli_ = true;
        return b;
    }
    // İşlenenleri atar, yerine `yeni` yazılır.
    void degistir(const std::string& yeni) {
        bekleyen_.clear();
        if (!yeni.empty()) write(yeni);
    }
    // Atılan işlecin `sira`ıncı işleneni ad ise bildirilir.
    void atildi(const char* tur, std::size_t sira) {
        const auto s = islenenler();
        if (sira < s.size() && s[sira].getType() == QPDFTokenizer::tt_name)
            atilan_(tur, s[sira].getValue(), bul(z_, tur, s[sira].getValue()));
    }
    // Çizen kaynağın adı (`sira`ıncı işlenen): bu zincirdeki hali başka bir adla
    // kullanılacaksa o yazılır, işleç ardından.
    void kaynak_kullan(const char* tur, std::size_t sira, QPDFTokenizer::Token const& islec) {
        const auto s = islenenler();
        if (sira >= s.size() || s[sira].getType() != QPDFTokenizer::tt_name) return;
        // Çizdiği akış olmayan kaynak (olağan yazı yüzü, renk) her zincirde aynı kalır.
        const Bulunan b = bul(z_, tur, s[sira].getValue());
        if (cizdikleri(tur, b.deger).empty()) return;
        if (b.sira >= kendi_) bagli_ = true;
        const std::string yeni = cizim_(tur, b);
        if (yeni.empty()) return;
        std::size_t i = 0;
        for (const auto& t : bekleyen_) {
            const bool islenen = t.getType() != QPDFTokenizer::tt_space && t.getType() != QPDFTokenizer::tt_comment;
            if (islenen && i++ == sira) write(yeni);
            else writeToken(t);
        }
        bekleyen_.clear();
        writeToken(islec);
        islec_yazildi_ = true;
    }

    void isle(QPDFTokenizer::Token const& t) {
        const std::string& islec = t.getValue();
        if (islec == "BI") {
            bekleyen_.push_back(t);
            resim_ = true;
            if (gizli_ == 0) bosalt();
            else bekleyen_.clear();
            return;
        }
        if (islec == "ID") {
            // Satır içi resmin verisi sonraki sözcüktür (Pl_QPDFTokenizer onu tek parça verir).
            bekleyen_.push_back(t);
            return;
        }
        if (islec == "BDC") {
            const auto s = islenenler();
            if (s.size() == 2 && s[0].getType() == QPDFTokenizer::tt_name && s[0].getValue() == "/OC") {
                bool gorunur = true;
                if (s[1].getType() == QPDFTokenizer::tt_name) {
                    gorunur = d_.gorunur(kaynak("/Properties", s[1].getValue()).deger);
                    atildi("/Properties", 1);
                }
                isaretler_.push_back(!gorunur);
                gizli_ += !gorunur;
                degistir("/TvKatman BMC");
                return;
            }
            isaretler_.push_back(false);
            // Kapalı katmandaki işaretin özellikleri (/ActualText, /Alt, /E)
            // gizli metni taşıyabilir: özelliksiz işaret olur.
            if (gizli_ > 0) {
                atildi("/Properties", 1);
                return degistir("/TvKatman BMC");
            }
        } else if (gizli_ > 0 && (islec == "DP" || islec == "MP")) {
            if (islec == "DP") atildi("/Properties", 1);
            return degistir("");
        } else if (islec == "BMC") {
            isaretler_.push_back(false);
        } else if (islec == "EMC" && !isaretler_.empty()) {
            gizli_ -= isaretler_.back();
            isaretler_.pop_back();
        } else if (islec == "Do") {
            if (gizli_ > 0) {
                atildi("/XObject", 0);
                return degistir("");
            }
            const auto s = islenenler();
            if (s.size() == 1 && s[0].getType() == QPDFTokenizer::tt_name) {
                Bulunan b = kaynak("/XObject", s[0].getValue());
                if (b.deger.isStream()) {
                    QPDFObjectHandle sozluk = b.deger.getDict();
                    if (!d_.gorunur(sozluk.getKey("/OC"))) {
                        atildi("/XObject", 0);
                        return degistir("");
                    }
                    if (sozluk.getKey("/Subtype").isNameAndEquals("/Form"))
                        if (const std::string yeni = cizim_("/XObject", b); !yeni.empty()) return degistir(" " + yeni + " Do");
                }
            }
        } else if (islec == "Tf" || islec == "gs" || islec == "scn" || islec == "SCN") {
            // Grafik durumu işleçleri kapalı katmanda da kalır.
            const auto s = islenenler();
            const char* tur = islec == "Tf" ? "/Font" : islec == "gs" ? "/ExtGState" : "/Pattern";
            const std::size_t sira = islec == "Tf" || islec == "gs" ? 0 : s.empty() ? 0 : s.size() - 1;
            if ((islec == "Tf" && s.size() == 2) || (islec == "gs" && s.size() == 1) || islec == "scn" || islec == "SCN") {
                islec_yazildi_ = false;
                kaynak_kullan(tur, sira, t);
                if (islec_yazildi_) return;
            }
        } else if (gizli_ > 0) {
            static const std::set<std::string> YOL_BOYAMA = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*"};
            if (YOL_BOYAMA.count(islec)) return degistir(" n");
            if (islec == "sh" || islec == "Tj" || islec == "TJ") {
                if (islec == "sh") atildi("/Shading", 0);
                return degistir("");
            }
            if (islec == "'") return degistir(" T*");
            if (islec == "\"") {
                const auto s = islenenler();
                if (s.size() == 3) return degistir(" " + s[0].getRawValue() + " Tw " + s[1].getRawValue() + " Tc T*");
                return degistir(" T*");
            }
        }
        bosalt();
        writeToken(t);
    }
};

// Katmanların çözümü: bütün içerikler (sayfalar, formlar, not görünümleri,
// desenler, Type3 glifleri, maske grupları) kaynakların ÖZGÜN haliyle süzülür; formlar ancak hepsi süzüldükten sonra
// yazılır (formlari_yaz), kaynaklar en son temizlenir (kaynaklari_temizle).
// Paylaşılan hiçbir sözlük bir kullananı için değiştirilmez.
//
// Adlarının hepsi kendi kaynaklarında çözülen form her yerde aynı süzülür:
// bir kez süzülür, yerinde yazılır. Çizenin kaynaklarına dayanan form her
// zincirde ayrı süzülür; ilk hali yerinde yazılır, ondan farklı çıkan her
// hali formun bir kopyası olur ve çizen içerik kopyayı yeni bir adla çizer.
// Yeni ad, çizilen adın bulunduğu sözlüğe eklenir: başka hiçbir içeriğin bir
// adını değiştirmez. Notun farklı çıkan görünümü notun kopyasına konur.
// Desen form gibi süzülür; Type3 yüzünün ve grafik durumunun (maske grubu,
// /Font'undaki Type3 yüzü) akışları formlar gibi süzülür, farklı çıkan
// akışları olan hali kaynağın kopyasıdır ve yeni adla seçilir. Atılan
// içeriğin (ve yalnız onun çizdiklerinin) adları `atilanlar`da toplanır.
struct KatmanCozucu {
    KatmanCozucu(QPDF& q, const KatmanDurumu& d) : q(q), d(d) {}
    QPDF& q;
    const KatmanDurumu& d;
    ZincirKimlikleri kimlikler;

    struct Form {
        QPDFObjectHandle akis;
        bool bagimsiz = false;                  // her zincirde aynı süzülür
        std::optional<std::string> ilk;         // formun kendisinin (yerinde yazılacak) hali
        bool degisti = false;                   // ilk hali özgün verisinden farklı
        std::vector<std::pair<std::string, QPDFObjectHandle>> kopyalar;   // farklı haller
    };
    using Anahtar = std::pair<QPDFObjGen, int>;   // form, çizenin zinciri
    std::map<QPDFObjGen, Form> formlar;
    std::map<Anahtar, QPDFObjectHandle> zincirde;   // zincire bağlı formun o zincirde çizilen hali
    std::set<QPDFObjGen> acik;                      // süzülmekte olan (çizilmekte olan) formlar
    std::set<int> taranan;                          // formları süzülen zincirler
    std::set<QPDFObjGen> kopyalar;                  // formların kopyaları (süzülmüş)
    std::map<std::pair<QPDFObjGen, QPDFObjGen>, std::string> yeni_adlar;   // (alt sözlük, kopya) -> ad
    int ad_sayaci = 0;
    // Type3 yüzünün ya da grafik durumunun (dolaylı yapılmış) bir zincirdeki hali.
    std::map<Anahtar, std::pair<QPDFObjectHandle, bool>> bilesik;
    // Farklı süzülen akışlarıyla kopyaları: (özgün, [akışların halleri]) -> kopya.
    std::map<std::pair<QPDFObjGen, std::vector<QPDFObjGen>>, QPDFObjectHandle> bilesik_kopyalar;
    // Atılan içeriğin kullandığı adlar: alt sözlük -> adlar (kaynaklari_temizle için).
    std::map<QPDFObjGen, std::set<std::string>> atilanlar;
    std::set<Anahtar> atilan_taranan;

    struct Cizim {
        QPDFObjectHandle akis;   // çizilen: form ya da kopyası
        bool bagli;              // zincire bağlı
    };

    // `cizilmeden`: içerik hiçbir yerde çizilmiyor; çizdiği formlar burada süzülmez.
    std::string suz(const std::string& veri, const Zincir& z, std::size_t kendi, int derinlik, bool& bagli,
                    bool cizilmeden = false) {
        std::string cikti;
        Pl_String son("katmansiz", nullptr, cikti);
        auto cizim = [&](const char* tur, const Bulunan& b) {
            if (cizilmeden) return std::string();
            const std::string tur_s = tur;
            QPDFObjectHandle deger = b.deger;
            Cizim c{deger, false};
            if (tur_s == "/XObject" || (tur_s == "/Pattern" && deger.isStream())) c = form_coz(deger, z, derinlik + 1);
            else if (tur_s == "/Font" || tur_s == "/ExtGState") {
                c = bilesik_coz(tur_s, b, z, derinlik + 1);
                deger = QPDFObjectHandle(b.alt).getKey(b.ad);   // dolaylı yapılmış olabilir
            }
            bagli = bagli || c.bagli;
            return c.akis.getObjGen() == deger.getObjGen() ? std::string() : yeni_ad(b.alt, c.akis);
        };
        auto atilan = [&](const char* tur, const std::string& ad, const Bulunan& b) {
            if (b.sira == YOK || !b.alt.isIndirect()) return;
            atilanlar[b.alt.getObjGen()].insert(ad);
            atilan_tara(tur, b.deger, z, derinlik + 1);
        };
        KatmanSuzgeci s(d, z, kendi, cizim, atilan);
        Pl_QPDFTokenizer boru("katmanlar", &s, &son);
        boru.write(reinterpret_cast<const unsigned char*>(veri.data()), veri.size());
        boru.finish();
        bagli = bagli || s.baglama_bagli();
        return cikti;
    }

    std::string yeni_ad(QPDFObjectHandle alt, QPDFObjectHandle kopya) {
        auto [yer, yeni] = yeni_adlar.emplace(std::make_pair(alt.getObjGen(), kopya.getObjGen()), std::string());
        if (!yeni) return yer->second;
        std::string ad;
        do ad = "/TvKatman" + std::to_string(ad_sayaci++);
        while (alt.hasKey(ad));
        alt.replaceKey(ad, kopya);
        return yer->second = ad;
    }

    // Kaynakların görünen formları (çizilsin çizilmesin) süzülür. Çizilmeyen
    // form (başka bir yerde süzülmediyse) bir kez, bu zincirde, çizdikleri
    // süzülmeden süzülür: kopyada kalırsa da çizilmez. Çizilen form, denetim
    // gibi, çizilmekte olduğu yerde yeniden çizilmez. Böylece süzme işi,
    // denetimin saydığı ve sınırladığı çizimlerle (her formun her çizilişi)
    // ve dosyanın formlarıyla sınırlıdır.
    // Desenler, Type3 yüzlerinin glifleri ve grafik durumlarının maske
    // grupları da (kapalı katman hiçbir akışta kalmaz).
    void formlari_coz(QPDFObjectHandle kaynaklar, const Zincir& z, int derinlik) {
        if (!taranan.insert(z.kimlik).second) return;
        for (const char* tur : {"/XObject", "/Pattern", "/Font", "/ExtGState"}) {
            QPDFObjectHandle x = kaynaklar.getKey(tur);
            if (!x.isDictionary()) continue;
            for (const std::string& ad : x.getKeys()) {
                QPDFObjectHandle f = x.getKey(ad);
                if (std::string(tur) == "/XObject" && f.isStream() && !d.gorunur(f.getDict().getKey("/OC"))) continue;
                for (const Cizilen& c : cizdikleri(tur, f)) {
                    // Form, desen ve maske grubunun kaynaklarını form_coz ekler; glifler yüzünkileri kullanır.
                    QPDFObjectHandle kendi = type3_mu(c.sahip) ? kaynak_hazirla(q, c.sahip) : QPDFObjectHandle::newNull();
                    form_coz(c.akis, kendi.isDictionary() ? z.ic(kendi, kimlikler) : z, derinlik + 1, true);
                }
            }
        }
    }

    // Type3 yüzü (/Font) ya da grafik durumu (/ExtGState) bu zincirde: glifleri
    // ve maske grubu form gibi süzülür; farklı çıkan akışları olan hali
    // kaynağın bir kopyasıdır.
    Cizim bilesik_coz(const std::string& tur, const Bulunan& b, const Zincir& ust, int derinlik) {
        if (derinlik > EN_DERIN_KATMAN || !b.alt.isIndirect()) return {b.deger, false};
        // Doğrudan yazılmış kaynak dolaylı olur (anlamı aynı): kimliği olur.
        QPDFObjectHandle deger = dolayli(q, b.alt, b.ad);
        if (!deger.isIndirect()) return {b.deger, false};
        const Anahtar a{deger.getObjGen(), ust.kimlik};
        if (auto v = bilesik.find(a); v != bilesik.end()) return {v->second.first, v->second.second};
        bilesik.emplace(a, std::make_pair(deger, true));   // kendini çizen kaynak
        bool bagli = false;
        std::vector<QPDFObjGen> haller;
        bool farkli = false;
        auto akis_coz = [&](QPDFObjectHandle akis, const Zincir& z) {
            const Cizim c = form_coz(akis, z, derinlik);
            bagli = bagli || c.bagli;
            haller.push_back(c.akis.getObjGen());
            farkli = farkli || c.akis.getObjGen() != akis.getObjGen();
            return c.akis;
        };
        auto yazi_coz = [&](QPDFObjectHandle yazi) {
            // Glifler yüzün kaynaklarında, yoksa yüzü seçen içeriğin zincirinde çözülür.
            QPDFObjectHandle kendi = kaynak_hazirla(q, yazi);
            const Zincir z = kendi.isDictionary() ? ust.ic(kendi, kimlikler) : ust;
            std::vector<std::pair<std::string, QPDFObjectHandle>> glifler;
            if (QPDFObjectHandle g = yazi.getKey("/CharProcs"); g.isDictionary())
                for (const std::string& ad : g.getKeys())
                    if (QPDFObjectHandle a = g.getKey(ad); a.isStream()) glifler.emplace_back(ad, akis_coz(a, z));
            return glifler;
        };
        std::vector<std::pair<std::string, QPDFObjectHandle>> glifler;
        QPDFObjectHandle grup;
        if (tur == "/Font") {
            glifler = yazi_coz(deger);
        } else {
            if (QPDFObjectHandle g = maske_grubu(deger); g.isStream()) grup = akis_coz(g, ust);
            if (type3_mu(gs_yazisi(deger))) glifler = yazi_coz(gs_yazisi(deger));
        }
        QPDFObjectHandle cizilen = deger;
        if (farkli) {
            const auto anahtar = std::make_pair(deger.getObjGen(), haller);
            if (auto k = bilesik_kopyalar.find(anahtar); k != bilesik_kopyalar.end()) {
                cizilen = k->second;
            } else {
                auto yazi_kopyasi = [&](QPDFObjectHandle yazi) {
                    QPDFObjectHandle y = yazi.shallowCopy();
                    QPDFObjectHandle g = yazi.getKey("/CharProcs").shallowCopy();
                    for (const auto& [ad, a] : glifler) g.replaceKey(ad, a);
                    y.replaceKey("/CharProcs", g);
                    return q.makeIndirectObject(y);
                };
                if (tur == "/Font") {
                    cizilen = yazi_kopyasi(deger);
                } else {
                    cizilen = q.makeIndirectObject(deger.shallowCopy());
                    if (grup.isStream()) {
                        QPDFObjectHandle m = deger.getKey("/SMask").shallowCopy();
                        m.replaceKey("/G", grup);
                        cizilen.replaceKey("/SMask", m);
                    }
                    if (!glifler.empty())
                        cizilen.replaceKey("/Font", QPDFObjectHandle::newArray(
                                                        {yazi_kopyasi(gs_yazisi(deger)), deger.getKey("/Font").getArrayItem(1)}));
                }
                bilesik_kopyalar.emplace(anahtar, cizilen);
            }
        }
        bilesik[a] = std::make_pair(cizilen, bagli);
        return {cizilen, bagli};
    }

    // Atılan içeriğin çizdiği akışların adları da atılan içeriğindir (yalnız
    // kapalı katmanda çizilen formun kullandığı resim kopyada kalmaz).
    void atilan_tara(const std::string& tur, QPDFObjectHandle deger, const Zincir& ust, int derinlik) {
        for (const Cizilen& c : cizdikleri(tur, deger)) atilan_akis(c, ust, derinlik);
    }
    void atilan_akis(const Cizilen& c, const Zincir& ust, int derinlik) {
        if (derinlik > EN_DERIN_KATMAN || !c.akis.isIndirect() || !atilan_taranan.emplace(c.akis.getObjGen(), ust.kimlik).second)
            return;
        QPDFObjectHandle kendi = kaynak_hazirla(q, c.sahip);
        const Zincir z = kendi.isDictionary() ? ust.ic(kendi, kimlikler) : ust;
        AdToplayici t;
        try {
            const std::string v = acik_veri(c.akis);
            Pl_Discard at;
            Pl_QPDFTokenizer boru("atilan", &t, &at);
            boru.write(reinterpret_cast<const unsigned char*>(v.data()), v.size());
            boru.finish();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return;
        }
        for (const auto& [t_tur, ad] : t.adlar) {
            const Bulunan b = bul(z, t_tur, ad);
            if (b.sira == YOK || !b.alt.isIndirect()) continue;
            atilanlar[b.alt.getObjGen()].insert(ad);
            atilan_tara(t_tur, b.deger, z, derinlik + 1);
        }
    }

    // Formun `ust` zincirindeki içerikten çizildiğinde çizilecek hali.
    Cizim form_coz(QPDFObjectHandle f, const Zincir& ust, int derinlik, bool cizilmeden = false) {
        if (!f.isStream() || !f.isIndirect() || derinlik > EN_DERIN_KATMAN) return {f, false};
        const QPDFObjGen k = f.getObjGen();
        if (kopyalar.count(k)) return {f, false};
        if (auto b = formlar.find(k); b != formlar.end() && (b->second.bagimsiz || (cizilmeden && b->second.ilk)))
            return {f, false};
        if (acik.count(k)) return {f, true};   // kendini (bir üst formunu) çizen form
        const Anahtar a{k, ust.kimlik};
        if (auto b = zincirde.find(a); !cizilmeden && b != zincirde.end()) return {b->second, true};
        acik.insert(k);
        QPDFObjectHandle kendi = kaynak_hazirla(q, f.getDict());
        const Zincir z = kendi.isDictionary() ? ust.ic(kendi, kimlikler) : ust;
        const std::string veri = acik_veri(f);
        bool bagli = false;
        std::string yeni = suz(veri, z, kendi.isDictionary() ? 1 : 0, derinlik, bagli, cizilmeden);
        if (kendi.isDictionary()) formlari_coz(kendi, z, derinlik);
        acik.erase(k);
        Form& fd = formlar[k];
        fd.akis = f;
        if (!fd.ilk) {
            // Çizilmeden süzülen formun çizdikleri süzülmedi: zincirden bağımsızlığı bilinmez.
            fd.bagimsiz = !bagli && !cizilmeden;
            fd.degisti = yeni != veri;
            fd.ilk = std::move(yeni);
            if (bagli && !cizilmeden) zincirde.emplace(a, f);
            return {f, bagli};
        }
        if (*fd.ilk == yeni && !bagli) {
            fd.bagimsiz = true;
            return {f, false};
        }
        QPDFObjectHandle cizilen = f;
        if (*fd.ilk != yeni) {
            auto b = std::find_if(fd.kopyalar.begin(), fd.kopyalar.end(), [&](const auto& p) { return p.first == yeni; });
            if (b != fd.kopyalar.end()) {
                cizilen = b->second;
            } else {
                cizilen = f.copyStream();
                cizilen.getDict().removeKey("/OC");
                yeniden_yaz(cizilen, yeni);
                kopyalar.insert(cizilen.getObjGen());
                fd.kopyalar.emplace_back(std::move(yeni), cizilen);
            }
        }
        zincirde.emplace(a, cizilen);
        return {cizilen, true};
    }

    void sayfa_coz(QPDFPageObjectHelper& sayfa) {
        QPDFObjectHandle s = sayfa.getObjectHandle();
        const Zincir z = sayfa_zinciri(q, s, kimlikler);
        std::string icerik;
        {
            Pl_String boru("icerik", nullptr, icerik);
            sayfa.pipeContents(&boru);
        }
        bool bagli = false;
        const std::string yeni = suz(icerik, z, 1, 0, bagli);
        if (!z.sozlukler.empty()) formlari_coz(z.sozlukler.front(), z, 0);
        if (yeni != icerik) {
            QPDFObjectHandle akis = QPDFObjectHandle::newStream(&q);
            yeniden_yaz(akis, yeni);
            s.replaceKey("/Contents", akis);
        }
        // Notlar: kapalı katmandakiler atılır; kalanların görünümleri de çözülür.
        QPDFObjectHandle notlar = s.getKey("/Annots");
        if (!notlar.isArray()) return;
        QPDFObjectHandle kalan = QPDFObjectHandle::newArray();
        for (QPDFObjectHandle n : notlar.aitems()) {
            if (n.isDictionary() && !d.gorunur(n.getKey("/OC"))) {
                // Atılan notun görünümlerinin adları da atılan içeriğindir.
                QPDFObjectHandle ap = n.getKey("/AP");
                QPDFObjectHandle normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
                if (normal.isStream()) atilan_akis({normal, normal.getDict()}, z, 1);
                else if (normal.isDictionary())
                    for (const std::string& durum : normal.getKeys())
                        if (QPDFObjectHandle g = normal.getKey(durum); g.isStream()) atilan_akis({g, g.getDict()}, z, 1);
                continue;
            }
            kalan.appendItem(n.isDictionary() ? not_coz(n, z) : n);
        }
        s.replaceKey("/Annots", kalan);
    }

    // Notun olağan görünümleri sayfanın zincirinde süzülür. Görünümün bu
    // sayfada farklı çıkan hali notun kopyasına konur (not ve görünüm
    // sözlükleri başka sayfalarda da kullanılabilir).
    QPDFObjectHandle not_coz(QPDFObjectHandle n, const Zincir& z) {
        QPDFObjectHandle ap = n.getKey("/AP");
        QPDFObjectHandle normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
        std::vector<std::pair<std::string, QPDFObjectHandle>> farkli;   // durum ("" tek görünüm) -> çizilen
        auto coz = [&](const std::string& durum, QPDFObjectHandle g) {
            if (!g.isStream()) return;
            const Cizim c = form_coz(g, z, 1);
            if (c.akis.getObjGen() != g.getObjGen()) farkli.emplace_back(durum, c.akis);
        };
        if (normal.isStream()) coz("", normal);
        else if (normal.isDictionary())
            for (const std::string& durum : normal.getKeys()) coz(durum, normal.getKey(durum));
        if (farkli.empty()) return n;
        QPDFObjectHandle yeni_normal = normal.isStream() ? farkli.front().second : normal.shallowCopy();
        if (!normal.isStream())
            for (const auto& [durum, g] : farkli) yeni_normal.replaceKey(durum, g);
        QPDFObjectHandle yeni_ap = ap.shallowCopy();
        yeni_ap.replaceKey("/N", yeni_normal);
        QPDFObjectHandle kopya = q.makeIndirectObject(n.shallowCopy());
        kopya.replaceKey("/AP", yeni_ap);
        return kopya;
    }

    // Bütün içerikler süzüldükten sonra: formların ilk halleri yerinde yazılır.
    void formlari_yaz() {
        for (auto& [k, f] : formlar)
            if (f.degisti) yeniden_yaz(f.akis, *f.ilk);
    }
};

// ---- form alanları ----

// /MK'deki renk dizisi (gri, RGB ya da CMYK) için renk işleci; yoksa "".
std::string renk(QPDFObjectHandle dizi, bool dolgu) {
    if (!dizi.isArray()) return "";
    std::string s;
    const int n = dizi.getArrayNItems();
    for (int i = 0; i < n; ++i) {
        if (!dizi.getArrayItem(i).isNumber()) return "";
        char b[32];
        std::snprintf(b, sizeof b, "%.4g ", dizi.getArrayItem(i).getNumericValue());
        s += b;
    }
    if (n == 1) return s + (dolgu ? "g" : "G");
    if (n == 3) return s + (dolgu ? "rg" : "RG");
    if (n == 4) return s + (dolgu ? "k" : "K");
    return "";
}

std::string sayi(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
}

// Görünümün zemini ve kenarı (/MK /BG, /BC; kenar kalınlığı /BS /W, varsayılan 1).
std::string zemin_ve_kenar(QPDFObjectHandle not_, double en, double boy) {
    QPDFObjectHandle mk = not_.getKey("/MK");
    if (!mk.isDictionary()) return "";
    std::string s;
    if (const std::string bg = renk(mk.getKey("/BG"), true); !bg.empty())
        s += "q " + bg + " 0 0 " + sayi(en) + " " + sayi(boy) + " re f Q\n";
    if (const std::string bc = renk(mk.getKey("/BC"), false); !bc.empty()) {
        double w = 1;
        if (QPDFObjectHandle bs = not_.getKey("/BS"); bs.isDictionary() && bs.getKey("/W").isNumber())
            w = bs.getKey("/W").getNumericValue();
        if (w > 0)
            s += "q " + bc + " " + sayi(w) + " w " + sayi(w / 2) + " " + sayi(w / 2) + " " + sayi(en - w) + " " +
                 sayi(boy - w) + " re S Q\n";
    }
    return s;
}

// /DA'daki renk işleci (g, rg ya da k ile biten kısım); yoksa siyah.
std::string yazi_rengi(const std::string& da) {
    for (const char* islec : {" rg", " g", " k"}) {
        const auto son = da.rfind(islec);
        if (son == std::string::npos) continue;
        const int adet = std::string(islec) == " rg" ? 3 : std::string(islec) == " k" ? 4 : 1;
        std::size_t bas = son;
        for (int i = 0; i < adet && bas > 0; ++i) {
            bas = da.find_last_not_of(' ', bas - 1);
            if (bas == std::string::npos) return "0 g";
            bas = da.find_last_of(' ', bas);
            if (bas == std::string::npos) { bas = 0; break; }
        }
        return da.substr(bas, son + std::string(islec).size() - bas);
    }
    return "0 g";
}

QPDFObjectHandle form_akisi(QPDF& q, const std::string& icerik, double en, double boy, QPDFObjectHandle kaynaklar) {
    QPDFObjectHandle a = QPDFObjectHandle::newStream(&q, icerik);
    QPDFObjectHandle d = a.getDict();
    d.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    d.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    d.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, en, boy)));
    if (kaynaklar.isDictionary()) d.replaceKey("/Resources", kaynaklar);
    return a;
}

// Onay kutusu ya da seçenek düğmesi: zemin, kenar ve (açık durumda) işaret,
// /DA'nın rengiyle çizilmiş bir onay işareti (yazı tipi gerekmez).
QPDFObjectHandle dugme_gorunumu(QPDF& q, QPDFObjectHandle not_, bool acik, double en, double boy, bool radyo) {
    std::string s = zemin_ve_kenar(not_, en, boy);
    if (acik) {
        QPDFObjectHandle da = not_.getKey("/DA");
        const std::string renk_islec = yazi_rengi(da.isString() ? da.getUTF8Value() : "");
        const double k = std::min(en, boy);
        const double x0 = (en - k) / 2, y0 = (boy - k) / 2;
        auto nokta = [&](double fx, double fy) { return sayi(x0 + fx * k) + " " + sayi(y0 + fy * k); };
        if (radyo) {
            // Dolu daire (dört Bézier eğrisiyle).
            const double r = k * 0.25, cx = en / 2, cy = boy / 2, c = r * 0.5523;
            s += "q " + renk_islec + " " + sayi(cx + r) + " " + sayi(cy) + " m " + sayi(cx + r) + " " + sayi(cy + c) + " " +
                 sayi(cx + c) + " " + sayi(cy + r) + " " + sayi(cx) + " " + sayi(cy + r) + " c " + sayi(cx - c) + " " +
                 sayi(cy + r) + " " + sayi(cx - r) + " " + sayi(cy + c) + " " + sayi(cx - r) + " " + sayi(cy) + " c " +
                 sayi(cx - r) + " " + sayi(cy - c) + " " + sayi(cx - c) + " " + sayi(cy - r) + " " + sayi(cx) + " " +
                 sayi(cy - r) + " c " + sayi(cx + c) + " " + sayi(cy - r) + " " + sayi(cx + r) + " " + sayi(cy - c) + " " +
                 sayi(cx + r) + " " + sayi(cy) + " c f Q\n";
        } else {
            const std::string cizgi = renk_islec.empty() ? "" : renk_islec;
            std::string kalem = cizgi;
            // Dolgu rengini çizgi rengine de ver (g -> G, rg -> RG, k -> K).
            if (const auto b = kalem.rfind(' '); b != std::string::npos)
                for (std::size_t i = b + 1; i < kalem.size(); ++i) kalem[i] = char(std::toupper(kalem[i]));
            s += "q " + cizgi + " " + kalem + " " + sayi(k * 0.1) + " w 1 J 1 j " + nokta(0.22, 0.52) + " m " +
                 nokta(0.42, 0.28) + " l " + nokta(0.80, 0.76) + " l S Q\n";
        }
    }
    return form_akisi(q, s, en, boy, QPDFObjectHandle::newNull());
}

// ---- alan değerinin yazı yüzü: programla gelen Arimo ----

// TrueType dosyasından görünüm için gerekenler: karakter -> glif (cmap
// biçim 4), glif genişlikleri (hmtx), em birimi ve yüz ölçüleri.
struct Arimo {
    std::string veri;                 // dosyanın baytları
    std::string sikisik;              // Flate ile sıkıştırılmışı (gömülen)
    double em = 2048;
    std::vector<unsigned> genislik;   // glif -> ilerleme (em biriminde)
    std::map<unsigned, unsigned> glif; // karakter -> glif
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0, yukselme = 0, inme = 0;

    unsigned ilerleme(unsigned g) const {
        if (genislik.empty()) return 0;
        return g < genislik.size() ? genislik[g] : genislik.back();
    }
    // 1000 birimlik ölçekte genişlik.
    double bin(unsigned g) const { return ilerleme(g) * 1000.0 / em; }
};

unsigned ok16(const std::string& v, std::size_t i) {
    if (i + 2 > v.size()) throw std::runtime_error("yazi yuzu kisa");
    return (unsigned(static_cast<unsigned char>(v[i])) << 8) | static_cast<unsigned char>(v[i + 1]);
}
unsigned ok32(const std::string& v, std::size_t i) { return (ok16(v, i) << 16) | ok16(v, i + 2); }
int isaretli16(const std::string& v, std::size_t i) {
    const unsigned u = ok16(v, i);
    return u >= 0x8000 ? int(u) - 0x10000 : int(u);
}

std::optional<Arimo> arimo_oku() {
    QFile f(QStringLiteral(":/pdf_duzen/Arimo-Regular.ttf"));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray b = f.readAll();
    Arimo a;
    a.veri.assign(b.constData(), std::size_t(b.size()));
    const std::string& v = a.veri;
    std::map<std::string, std::size_t> tablolar;
    const unsigned adet = ok16(v, 4);
    for (unsigned i = 0; i < adet; ++i) tablolar[v.substr(12 + 16 * i, 4)] = ok32(v, 12 + 16 * i + 8);
    for (const char* t : {"head", "hhea", "hmtx", "cmap"})
        if (!tablolar.count(t)) return std::nullopt;
    const std::size_t head = tablolar["head"], hhea = tablolar["hhea"], hmtx = tablolar["hmtx"], cmap = tablolar["cmap"];
    a.em = ok16(v, head + 18);
    if (a.em <= 0) return std::nullopt;
    a.xmin = isaretli16(v, head + 36);
    a.ymin = isaretli16(v, head + 38);
    a.xmax = isaretli16(v, head + 40);
    a.ymax = isaretli16(v, head + 42);
    a.yukselme = isaretli16(v, hhea + 4);
    a.inme = isaretli16(v, hhea + 6);
    const unsigned olcu_sayisi = ok16(v, hhea + 34);
    for (unsigned i = 0; i < olcu_sayisi; ++i) a.genislik.push_back(ok16(v, hmtx + 4 * i));
    // Windows Unicode (3, 1) alt tablosu, biçim 4.
    std::size_t alt = 0;
    for (unsigned i = 0, n = ok16(v, cmap + 2); i < n; ++i)
        if (ok16(v, cmap + 4 + 8 * i) == 3 && ok16(v, cmap + 6 + 8 * i) == 1) alt = cmap + ok32(v, cmap + 8 + 8 * i);
    if (alt == 0 || ok16(v, alt) != 4) return std::nullopt;
    const unsigned seg2 = ok16(v, alt + 6);
    const std::size_t sonlar = alt + 14, baslar = sonlar + seg2 + 2, farklar = baslar + seg2, kaymalar = farklar + seg2;
    for (unsigned s = 0; s < seg2; s += 2) {
        const unsigned son = ok16(v, sonlar + s), bas = ok16(v, baslar + s), fark = ok16(v, farklar + s),
                       kayma = ok16(v, kaymalar + s);
        if (bas > son || son == 0xFFFF) continue;
        for (unsigned c = bas; c <= son; ++c) {
            unsigned g;
            if (kayma == 0) {
                g = (c + fark) & 0xFFFF;
            } else {
                g = ok16(v, kaymalar + s + kayma + 2 * (c - bas));
                if (g != 0) g = (g + fark) & 0xFFFF;
            }
            if (g != 0) a.glif[c] = g;
        }
    }
    {
        Pl_String son("arimo", nullptr, a.sikisik);
        Pl_Flate flate("flate", &son, Pl_Flate::a_deflate);
        flate.write(reinterpret_cast<const unsigned char*>(v.data()), v.size());
        flate.finish();
    }
    return a;
}

// Programla gelen yüz (bir kez okunur); yoksa (kitaplık yüzsüz) nullptr.
const Arimo* arimo() {
    static const std::optional<Arimo> a = [] {
        try {
            return arimo_oku();
        } catch (const std::runtime_error&) {
            return std::optional<Arimo>();
        }
    }();
    return a ? &*a : nullptr;
}

// Kopyaya gömülen yazı yüzü: ilk değerli alanda kurulur, bütün alanların
// görünümleri aynı nesneyi gösterir; kullanılan gliflerin genişlikleri ve
// metin karşılıkları (/W, /ToUnicode) alanlar bitince yazılır.
struct GomuluYazi {
    QPDF& q;
    const Arimo& a;
    QPDFObjectHandle yazi;                    // /Type0
    std::map<unsigned, unsigned> kullanilan;  // glif -> karakter

    QPDFObjectHandle kaynaklar() {
        if (yazi.isNull()) {
            QPDFObjectHandle dosya = QPDFObjectHandle::newStream(&q, a.sikisik);
            dosya.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
            dosya.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(a.veri.size())));
            auto bin = [this](int v) { return QPDFObjectHandle::newInteger(std::lround(v * 1000.0 / a.em)); };
            QPDFObjectHandle tanim = QPDFObjectHandle::newDictionary();
            tanim.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
            tanim.replaceKey("/FontName", QPDFObjectHandle::newName("/Arimo"));
            tanim.replaceKey("/Flags", QPDFObjectHandle::newInteger(32));
            QPDFObjectHandle kutu = QPDFObjectHandle::newArray();
            for (int v : {a.xmin, a.ymin, a.xmax, a.ymax}) kutu.appendItem(bin(v));
            tanim.replaceKey("/FontBBox", kutu);
            tanim.replaceKey("/ItalicAngle", QPDFObjectHandle::newInteger(0));
            tanim.replaceKey("/Ascent", bin(a.yukselme));
            tanim.replaceKey("/Descent", bin(a.inme));
            tanim.replaceKey("/CapHeight", bin(a.ymax));
            tanim.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
            tanim.replaceKey("/FontFile2", dosya);
            QPDFObjectHandle cid = QPDFObjectHandle::parse(
                "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Arimo /CIDToGIDMap /Identity "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>");
            cid.replaceKey("/FontDescriptor", q.makeIndirectObject(tanim));
            cid.replaceKey("/DW", QPDFObjectHandle::newInteger(std::lround(a.bin(0))));
            yazi = q.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Type /Font /Subtype /Type0 /BaseFont /Arimo /Encoding /Identity-H >>"));
            yazi.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({q.makeIndirectObject(cid)}));
        }
        QPDFObjectHandle yazilar = QPDFObjectHandle::newDictionary();
        yazilar.replaceKey("/TvArimo", yazi);
        QPDFObjectHandle k = QPDFObjectHandle::newDictionary();
        k.replaceKey("/Font", yazilar);
        return k;
    }

    // Metnin glifleri (UTF-8'den; yüzde olmayan karakter .notdef).
    std::vector<unsigned> glifler(const std::string& metin) {
        std::vector<unsigned> g;
        for (char32_t c : QString::fromStdString(metin).toUcs4()) {
            auto b = a.glif.find(unsigned(c));
            const unsigned gl = b == a.glif.end() ? 0 : b->second;
            g.push_back(gl);
            if (gl != 0) kullanilan.emplace(gl, unsigned(c));
        }
        return g;
    }
    // 1000 birimlik ölçekte toplam genişlik.
    double en(const std::vector<unsigned>& g) const {
        double t = 0;
        for (unsigned x : g) t += a.bin(x);
        return t;
    }

    void bitir() {
        if (yazi.isNull()) return;
        QPDFObjectHandle w = QPDFObjectHandle::newArray();
        for (const auto& [g, c] : kullanilan) {
            w.appendItem(QPDFObjectHandle::newInteger(g));
            w.appendItem(QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(std::lround(a.bin(g)))}));
        }
        yazi.getKey("/DescendantFonts").getArrayItem(0).replaceKey("/W", w);
        std::string cmap =
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::pair<unsigned, unsigned>> liste(kullanilan.begin(), kullanilan.end());
        for (std::size_t i = 0; i < liste.size(); i += 100) {
            const std::size_t n = std::min<std::size_t>(100, liste.size() - i);
            cmap += std::to_string(n) + " beginbfchar\n";
            for (std::size_t j = i; j < i + n; ++j) {
                char b[16];
                std::snprintf(b, sizeof b, "<%04X> <", liste[j].first);
                cmap += b;
                std::string u = QUtil::utf8_to_utf16(QUtil::toUTF8(liste[j].second)).substr(2);   // BOM'suz
                cmap += QUtil::hex_encode(u) + ">\n";
            }
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        yazi.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&q, cmap));
    }
};

// /DA'daki yazı boyu (Tf'nin işleneni); yoksa 0 (alana sığdırılır).
double yazi_boyu(const std::string& da) {
    std::vector<std::string> s;
    std::size_t i = 0;
    while (i < da.size()) {
        while (i < da.size() && std::isspace(static_cast<unsigned char>(da[i]))) ++i;
        std::size_t j = i;
        while (j < da.size() && !std::isspace(static_cast<unsigned char>(da[j]))) ++j;
        if (j > i) s.push_back(da.substr(i, j - i));
        i = j;
    }
    double boy = 0;
    for (std::size_t k = 1; k < s.size(); ++k)
        if (s[k] == "Tf") {
            char* son = nullptr;
            const double v = std::strtod(s[k - 1].c_str(), &son);
            if (son && *son == '\0' && std::isfinite(v) && v >= 0 && v < 1000) boy = v;
        }
    return boy;
}

std::string onaltilik(const std::vector<unsigned>& g) {
    std::string s = "<";
    char b[8];
    for (unsigned x : g) {
        std::snprintf(b, sizeof b, "%04X", x & 0xFFFF);
        s += b;
    }
    return s + ">";
}

// Metnin satırları: satır sonlarında ve (çok satırlı alanda) genişliğe
// sığmayan sözcükten önce bölünür; tek başına sığmayan sözcük harf harf.
std::vector<std::vector<unsigned>> satirlara_bol(GomuluYazi& y, const std::string& metin, bool cok_satir,
                                                 double en_cok /* 1000 birimde */) {
    std::vector<std::string> paragraflar(1);
    for (std::size_t i = 0; i < metin.size(); ++i) {
        const char c = metin[i];
        if (c != '\r' && c != '\n') {
            paragraflar.back() += c;
            continue;
        }
        if (c == '\r' && i + 1 < metin.size() && metin[i + 1] == '\n') ++i;
        if (cok_satir) paragraflar.emplace_back();
        else paragraflar.back() += ' ';
    }
    std::vector<std::vector<unsigned>> satirlar;
    if (!cok_satir) {
        satirlar.push_back(y.glifler(paragraflar.front()));
        return satirlar;
    }
    const auto bosluk_b = y.a.glif.find(' ');
    const unsigned bosluk = bosluk_b == y.a.glif.end() ? 0 : bosluk_b->second;
    for (const std::string& par : paragraflar) {
        const std::vector<unsigned> g = y.glifler(par);
        std::vector<unsigned> satir;
        double satir_eni = 0;
        auto harf_harf = [&](const std::vector<unsigned>& sozcuk) {
            for (unsigned x : sozcuk) {
                if (!satir.empty() && satir_eni + y.a.bin(x) > en_cok) {
                    satirlar.push_back(std::move(satir));
                    satir.clear();
                    satir_eni = 0;
                }
                satir.push_back(x);
                satir_eni += y.a.bin(x);
            }
        };
        std::size_t i = 0;
        while (i < g.size()) {
            std::size_t j = i;
            while (j < g.size() && g[j] != bosluk) ++j;
            const std::vector<unsigned> sozcuk(g.begin() + long(i), g.begin() + long(j));
            const double sozcuk_eni = y.en(sozcuk);
            const double ara = satir.empty() ? 0 : y.a.bin(bosluk);
            if (satir_eni + ara + sozcuk_eni <= en_cok) {
                if (!satir.empty()) satir.push_back(bosluk);
                satir.insert(satir.end(), sozcuk.begin(), sozcuk.end());
                satir_eni += ara + sozcuk_eni;
            } else {
                if (!satir.empty()) {
                    satirlar.push_back(std::move(satir));
                    satir.clear();
                    satir_eni = 0;
                }
                harf_harf(sozcuk);
            }
            i = j < g.size() ? j + 1 : j;
        }
        satirlar.push_back(std::move(satir));
    }
    return satirlar;
}

// Seçim alanında dışa aktarılan değerin ([dışa aktarılan gösterilen]
// çiftli /Opt) görüntüleyicinin gösterdiği adı; yoksa değerin kendisi.
std::string gorunen_secenek(QPDFFormFieldObjectHelper& alan, const std::string& deger) {
    QPDFObjectHandle opt = alan.getInheritableFieldValue("/Opt");
    if (!opt.isArray()) return deger;
    for (QPDFObjectHandle e : opt.aitems())
        if (e.isArray() && e.getArrayNItems() == 2 && e.getArrayItem(0).isString() && e.getArrayItem(1).isString() &&
            e.getArrayItem(0).getUTF8Value() == deger)
            return e.getArrayItem(1).getUTF8Value();
    return deger;
}

// Seçim alanının /V'deki seçili değerleri: bir dizgi ya da dizgilerin dizisi
// (pdftk ve iText tek seçeneği de dizi olarak yazar); dizgi olmayan öğeler
// atlanır.
std::vector<std::string> secili_degerler(QPDFFormFieldObjectHelper& alan) {
    std::vector<std::string> d;
    QPDFObjectHandle v = alan.getValue();
    if (v.isString()) {
        d.push_back(v.getUTF8Value());
    } else if (v.isArray()) {
        for (QPDFObjectHandle e : v.aitems())
            if (e.isString()) d.push_back(e.getUTF8Value());
    }
    return d;
}

// Alanın değeri metin olarak. Seçim alanının değeri seçeneklerin dizisi de
// olabilir: açılır liste görüntüleyiciler gibi dizinin ilk seçeneğini
// gösterir.
std::string alan_degeri(QPDFFormFieldObjectHelper& alan) {
    if (alan.isChoice() && alan.getValue().isArray()) {
        const std::vector<std::string> d = secili_degerler(alan);
        return d.empty() ? "" : d.front();
    }
    return alan.getValueAsString();
}

// Metin ve seçim alanının görünümü, görüntüleyicinin (poppler) yerleşimiyle:
// kenarın 2 punto içinde, /Q hizasıyla; tek satırda dikey ortada, çok
// satırlıda üstten; /DA boyu 0 ise alana sığan boy. Liste kutusunda
// seçenekler satır satır, seçili olan vurgulu.
QPDFObjectHandle metin_gorunumu(QPDF& q, GomuluYazi& y, QPDFObjectHandle not_, QPDFFormFieldObjectHelper& alan,
                                double en, double boy) {
    const std::string da = alan.getDefaultAppearance();
    const std::string renk_islec = yazi_rengi(da);
    double tf = yazi_boyu(da);
    const int hiza = alan.getQuadding();
    double kenar = 0;
    if (QPDFObjectHandle mk = not_.getKey("/MK"); mk.isDictionary() && !renk(mk.getKey("/BC"), false).empty()) {
        kenar = 1;
        if (QPDFObjectHandle bs = not_.getKey("/BS"); bs.isDictionary() && bs.getKey("/W").isNumber())
            kenar = std::max(0.0, bs.getKey("/W").getNumericValue());
    }
    const double en_cok = std::max(1.0, en - 2 * kenar - 4);
    auto x_konumu = [&](double w) {
        if (hiza == 1) return (en - w) / 2;
        if (hiza == 2) return en - kenar - 2 - w;
        return kenar + 2;
    };
    std::string s = zemin_ve_kenar(not_, en, boy) + "/Tx BMC\nq\n" + sayi(kenar) + " " + sayi(kenar) + " " +
                    sayi(std::max(0.0, en - 2 * kenar)) + " " + sayi(std::max(0.0, boy - 2 * kenar)) + " re W n\n";
    const bool liste = alan.isChoice() && !(alan.getFlags() & ff_ch_combo);
    const bool cok_satir = alan.isText() && (alan.getFlags() & ff_tx_multiline);
    std::string metin;
    auto satir_yaz = [&](const std::vector<unsigned>& g, double x, double taban) {
        metin += "1 0 0 1 " + sayi(x) + " " + sayi(taban) + " Tm\n" + onaltilik(g) + " Tj\n";
    };
    if (liste) {
        std::set<std::string> secili;
        for (const std::string& d : secili_degerler(alan)) secili.insert(gorunen_secenek(alan, d));
        const std::vector<std::string> secenekler = alan.getChoices();
        std::vector<std::vector<unsigned>> gler;
        double genis = 0;
        for (const std::string& sec : secenekler) {
            gler.push_back(y.glifler(sec));
            genis = std::max(genis, y.en(gler.back()));
        }
        if (tf <= 0) {
            tf = 12;
            if (genis > 0) tf = std::min(tf, en_cok * 1000 / genis);
        }
        QPDFObjectHandle ti = alan.getInheritableFieldValue("/TI");
        std::size_t ilk = ti.isInteger() && ti.getIntValue() > 0 ? std::size_t(ti.getIntValue()) : 0;
        double taban = boy - 3;
        for (std::size_t i = ilk; i < secenekler.size() && taban > 0; ++i) {
            taban -= 1.1 * tf;
            if (secili.count(secenekler[i]))
                s += "q 0.6 0.75 0.85 rg " + sayi(kenar) + " " + sayi(taban - 0.25 * tf) + " " +
                     sayi(std::max(0.0, en - 2 * kenar)) + " " + sayi(1.1 * tf) + " re f Q\n";
            satir_yaz(gler[i], x_konumu(y.en(gler[i]) * tf / 1000), taban);
        }
    } else {
        const std::string deger = alan.isChoice() ? gorunen_secenek(alan, alan_degeri(alan)) : alan_degeri(alan);
        std::vector<std::vector<unsigned>> satirlar;
        if (cok_satir) {
            if (tf <= 0) {
                // Bütün satırlar alana sığana dek küçülür (20 puntodan).
                for (tf = 20; tf > 1; --tf) {
                    satirlar = satirlara_bol(y, deger, true, en_cok * 1000 / tf);
                    if (boy - 3 - double(satirlar.size()) * tf >= 0.33 * tf) break;
                }
            }
            satirlar = satirlara_bol(y, deger, true, en_cok * 1000 / tf);
            double taban = boy - 3;
            for (const auto& g : satirlar) {
                taban -= tf;
                if (taban < -tf) break;
                satir_yaz(g, x_konumu(y.en(g) * tf / 1000), taban);
            }
        } else {
            satirlar = satirlara_bol(y, deger, false, 0);
            const double w = y.en(satirlar.front());
            if (tf <= 0) {
                tf = std::max(1.0, boy - 2 * kenar);
                if (w * tf / 1000 > en_cok) tf = en_cok * 1000 / w;
                tf = std::max(1.0, std::floor(tf));
            }
            satir_yaz(satirlar.front(), x_konumu(w * tf / 1000), 0.5 * boy - 0.4 * tf);
        }
    }
    s += "BT\n/TvArimo " + sayi(tf) + " Tf\n" + renk_islec + "\n" + metin + "ET\nQ\nEMC\n";
    return form_akisi(q, s, en, boy, y.kaynaklar());
}

// Onay kutusunun ya da seçenek düğmesinin basılan durumu: /AS. /AS yoksa
// durumu dosya açık bırakmıştır; görüntüleyiciler (poppler, Ghostscript'in
// basımı, /NeedAppearances olsun olmasın, /V alanda ya da düğmede) düğmeyi
// seçilmemiş çizer: /Off. Yalnız tek bir açık durum görünümü olan düğmede
// ayrışırlar (poppler o görünümü, Ghostscript seçilmemiş kutuyu çizer):
// alanın değeri o durumsa o durum basılır, değilse /Off.
std::string dugme_durumu(QPDFObjectHandle not_, QPDFFormFieldObjectHelper& alan, QPDFObjectHandle normal) {
    if (QPDFObjectHandle as = not_.getKey("/AS"); as.isName()) return as.getName();
    if (normal.isDictionary()) {
        const std::set<std::string> durumlar = normal.getKeys();
        if (durumlar.size() == 1 && *durumlar.begin() != "/Off" && alan.getValue().isNameAndEquals(*durumlar.begin()))
            return *durumlar.begin();
    }
    return "/Off";
}

// Bir alan notunun görünümü (gerekiyorsa). Görünüm sözlükleri başka
// notlarla paylaşılabilir: değişen sözlük notun kendi kopyasıdır.
// `formlu`: belgede form (/AcroForm) var; yoksa görüntüleyici metin ve
// seçim alanlarını kendi çizmez, düğmeleri durumlarıyla çizer.
void alani_ciz(QPDF& q, std::optional<GomuluYazi>& y, QPDFObjectHandle not_, bool formlu, bool hepsi) {
    QPDFAnnotationObjectHelper a(not_);
    QPDFFormFieldObjectHelper alan(not_);
    const std::string tur = alan.getFieldType();
    QPDFObjectHandle::Rectangle r = a.getRect();
    const double en = std::abs(r.urx - r.llx), boy = std::abs(r.ury - r.lly);
    if (en <= 0 || boy <= 0) return;
    QPDFObjectHandle ap = not_.getKey("/AP");
    QPDFObjectHandle normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
    QPDFObjectHandle yeni_ap = ap.isDictionary() ? ap.shallowCopy() : QPDFObjectHandle::newDictionary();
    if (tur == "/Tx" || tur == "/Ch") {
        if (!formlu || (!hepsi && normal.isStream())) return;
        // Sayfanın denetimi alanın değerini saymaz: çok uzun değerin görünümü üretilmez.
        if (alan_degeri(alan).size() > EN_UZUN_DEGER) return;
        // Programla gelen yüz okunamazsa görünüm olduğu gibi kalır.
        if (!y) {
            const Arimo* arimo_yuzu = arimo();
            if (!arimo_yuzu) return;
            y.emplace(GomuluYazi{q, *arimo_yuzu, QPDFObjectHandle::newNull(), {}});
        }
        yeni_ap.replaceKey("/N", metin_gorunumu(q, *y, not_, alan, en, boy));
        not_.replaceKey("/AP", yeni_ap);
    } else if (tur == "/Btn" && (alan.isCheckbox() || alan.isRadioButton())) {
        if (normal.isStream()) return;
        const std::string ad = dugme_durumu(not_, alan, normal);
        not_.replaceKey("/AS", QPDFObjectHandle::newName(ad));
        if (normal.isDictionary() && normal.getKey(ad).isStream()) return;
        QPDFObjectHandle durumlar = normal.isDictionary() ? normal.shallowCopy() : QPDFObjectHandle::newDictionary();
        durumlar.replaceKey(ad, dugme_gorunumu(q, not_, ad != "/Off", en, boy, alan.isRadioButton()));
        yeni_ap.replaceKey("/N", durumlar);
        not_.replaceKey("/AP", yeni_ap);
    }
}

void alanlari_ciz(QPDF& q, std::vector<QPDFPageObjectHelper>& sayfalar) {
    QPDFObjectHandle form = q.getRoot().getKey("/AcroForm");
    const bool formlu = form.isDictionary();
    const bool hepsi =
        formlu && form.getKey("/NeedAppearances").isBool() && form.getKey("/NeedAppearances").getBoolValue();
    std::optional<GomuluYazi> yazi;
    // Alanlar sayfaların notlarından bulunur (formun /Fields dizisinden
    // değil: Ghostscript'in pdfmark alanları orada yoktur, görüntüleyici
    // yine de çizer); alanın verisi notun kendisinden ve üst düğümlerinden.
    for (QPDFPageObjectHelper& sayfa : sayfalar) {
        QPDFObjectHandle notlar = sayfa.getObjectHandle().getKey("/Annots");
        if (!notlar.isArray()) continue;
        for (QPDFObjectHandle not_ : notlar.aitems()) {
            if (!not_.isDictionary() || !not_.getKey("/Subtype").isNameAndEquals("/Widget")) continue;
            try {
                alani_ciz(q, yazi, not_, formlu, hepsi);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // çözülemeyen alan: görünümü olduğu gibi kalır
            }
        }
    }
    if (yazi) yazi->bitir();
}

// Yazıcının bastığı not: /Print bayrağı var, /Hidden yok (/NoView yalnız ekranı ilgilendirir).
bool basilir(QPDFObjectHandle not_) {
    QPDFObjectHandle f = not_.getKey("/F");
    const long long b = f.isInteger() ? f.getIntValue() : 0;
    return (b & an_print) && !(b & an_hidden);
}

// Yazıcının basmadığı alan notları kopyaya geçmez (görünümleri de üretilmez).
void basilmayan_alanlari_at(std::vector<QPDFPageObjectHelper>& sayfalar) {
    for (QPDFPageObjectHelper& sayfa : sayfalar) {
        QPDFObjectHandle s = sayfa.getObjectHandle();
        QPDFObjectHandle notlar = s.getKey("/Annots");
        if (!notlar.isArray()) continue;
        QPDFObjectHandle kalan = QPDFObjectHandle::newArray();
        for (QPDFObjectHandle n : notlar.aitems())
            if (!n.isDictionary() || !n.getKey("/Subtype").isNameAndEquals("/Widget") || basilir(n)) kalan.appendItem(n);
        s.replaceKey("/Annots", kalan);
    }
}

// Parola alanının değeri kopyaya geçmez: görüntüleyici gibi her karakteri
// yerine bir '*' yazılır (görünümü yoksa ya da yeniden üretilecekse onunla).
void parolalari_gizle(std::vector<QPDFPageObjectHelper>& sayfalar) {
    constexpr int PAROLA = 1 << 13;
    for (QPDFPageObjectHelper& sayfa : sayfalar) {
        QPDFObjectHandle notlar = sayfa.getObjectHandle().getKey("/Annots");
        if (!notlar.isArray()) continue;
        for (QPDFObjectHandle n : notlar.aitems()) {
            if (!n.isDictionary() || !n.getKey("/Subtype").isNameAndEquals("/Widget")) continue;
            QPDFFormFieldObjectHelper alan(n);
            if (alan.getFieldType() != "/Tx" || !(alan.getFlags() & PAROLA)) continue;
            const qsizetype uzunluk = QString::fromStdString(alan.getValueAsString()).toUcs4().size();
            n.replaceKey("/V", QPDFObjectHandle::newString(std::string(std::size_t(uzunluk), '*')));
        }
    }
}

// Alan notları sayfanın içeriğine basılır: olağan görünümü (/AP /N; onay
// kutusu ve seçenek düğmesinde /AS durumu) notun dikdörtgenine, görünümün
// /Matrix ve /BBox'ıyla yerleştirilen form olarak sayfanın sonuna çizilir,
// not atılır. /FT ve /T'si olmayan alan notunu Ghostscript (CUPS'ın PDF
// basımı) ve Acrobat çizmez: kopyada alan notu kalmaz. Öteki notlar not
// olarak kalır.
void alanlari_bas(QPDF& q, std::vector<QPDFPageObjectHelper>& sayfalar) {
    for (QPDFPageObjectHelper& sayfa : sayfalar) {
        QPDFObjectHandle s = sayfa.getObjectHandle();
        QPDFObjectHandle notlar = s.getKey("/Annots");
        if (!notlar.isArray()) continue;
        QPDFObjectHandle donme = sayfa.getAttribute("/Rotate", false);
        const int derece = donme.isInteger() ? int(donme.getIntValue() % 360) : 0;
        QPDFObjectHandle kalan = QPDFObjectHandle::newArray();
        QPDFObjectHandle xobjeler;
        std::string icerik;
        int sira = 0;
        for (QPDFObjectHandle n : notlar.aitems()) {
            if (!n.isDictionary() || !n.getKey("/Subtype").isNameAndEquals("/Widget")) {
                kalan.appendItem(n);
                continue;
            }
            // Çözülemeyen (bozuk dikdörtgenli, matrisli) alan basılmaz.
            try {
                QPDFAnnotationObjectHelper a(n);
                QPDFObjectHandle gorunum = a.getAppearanceStream("/N");
                if (!gorunum.isStream() || !gorunum.getDict().getKey("/BBox").isArray()) continue;
                if (!xobjeler.isInitialized()) {
                    QPDFObjectHandle kaynaklar = sayfa.getAttribute("/Resources", true);
                    if (!kaynaklar.isDictionary()) {
                        kaynaklar = QPDFObjectHandle::newDictionary();
                        s.replaceKey("/Resources", kaynaklar);
                    }
                    if (!kaynaklar.getKey("/XObject").isDictionary())
                        kaynaklar.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
                    xobjeler = kaynaklar.getKey("/XObject");
                }
                std::string ad = "/TvAlan" + std::to_string(sira++);
                while (xobjeler.hasKey(ad)) ad = "/TvAlan" + std::to_string(sira++);
                const std::string parca = a.getPageContentForAppearance(ad, derece, an_print, an_hidden);
                if (parca.empty()) continue;
                xobjeler.replaceKey(ad, gorunum);
                icerik += parca;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
            }
        }
        s.replaceKey("/Annots", kalan);
        if (!icerik.empty()) {
            sayfa.addPageContents(QPDFObjectHandle::newStream(&q, "q\n"), true);
            sayfa.addPageContents(QPDFObjectHandle::newStream(&q, "\nQ\n" + icerik), false);
        }
    }
}

// Sayfaların ve not görünümlerinin kaynaklarından (iç içe) ulaşılan akışlar:
// bir içerikte form olarak da çizilebilirler.
std::set<QPDFObjGen> kaynaklardaki_akislar(std::vector<QPDFPageObjectHelper>& sayfalar) {
    std::set<QPDFObjGen> akislar, gorulen;
    std::vector<QPDFObjectHandle> yigin;
    for (QPDFPageObjectHelper& sayfa : sayfalar) {
        yigin.push_back(sayfa.getAttribute("/Resources", false));
        QPDFObjectHandle notlar = sayfa.getObjectHandle().getKey("/Annots");
        if (!notlar.isArray()) continue;
        for (QPDFObjectHandle n : notlar.aitems()) {
            QPDFObjectHandle ap = n.isDictionary() ? n.getKey("/AP") : QPDFObjectHandle::newNull();
            QPDFObjectHandle normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
            if (normal.isStream()) yigin.push_back(normal.getDict().getKey("/Resources"));
            else if (normal.isDictionary())
                for (const std::string& durum : normal.getKeys())
                    if (QPDFObjectHandle g = normal.getKey(durum); g.isStream()) yigin.push_back(g.getDict().getKey("/Resources"));
        }
    }
    while (!yigin.empty()) {
        QPDFObjectHandle o = yigin.back();
        yigin.pop_back();
        if (o.isIndirect() && !gorulen.insert(o.getObjGen()).second) continue;
        if (o.isArray()) {
            for (QPDFObjectHandle e : o.aitems()) yigin.push_back(e);
            continue;
        }
        if (o.isStream()) akislar.insert(o.getObjGen());
        QPDFObjectHandle sozluk = o.isStream() ? o.getDict() : o;
        if (!sozluk.isDictionary() || sozluk.getKey("/Type").isNameAndEquals("/Page") ||
            sozluk.getKey("/Type").isNameAndEquals("/Pages"))
            continue;
        for (const std::string& anahtar : sozluk.getKeys())
            if (anahtar != "/Parent") yigin.push_back(sozluk.getKey(anahtar));
    }
    return akislar;
}

// Akışın (ve çizdiklerinin, iç içe) kendi kaynaklarında çözülmeyen adları
// (tür, ad). `zincir`: çizdiği yerde adların arandığı kaynak sözlükleri, içten dışa.
void eksik_adlar(const Cizilen& c, std::vector<QPDFObjectHandle> zincir, int derinlik, std::set<QPDFObjGen>& gorulen,
                 std::set<std::pair<std::string, std::string>>& eksik) {
    if (derinlik > EN_DERIN_KATMAN || !c.akis.isIndirect() || !gorulen.insert(c.akis.getObjGen()).second) return;
    if (QPDFObjectHandle k = QPDFObjectHandle(c.sahip).getKey("/Resources"); k.isDictionary()) zincir.insert(zincir.begin(), k);
    AdToplayici t;
    try {
        const std::string v = acik_veri(c.akis);
        Pl_Discard at;
        Pl_QPDFTokenizer boru("eksik", &t, &at);
        boru.write(reinterpret_cast<const unsigned char*>(v.data()), v.size());
        boru.finish();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return;
    }
    for (const auto& [tur, ad] : t.adlar) {
        QPDFObjectHandle deger;
        for (QPDFObjectHandle k : zincir)
            if (QPDFObjectHandle alt = k.getKey(tur); alt.isDictionary() && alt.hasKey(ad)) {
                deger = alt.getKey(ad);
                break;
            }
        if (!deger.isInitialized()) {
            eksik.emplace(tur, ad);
            continue;
        }
        for (const Cizilen& ic : cizdikleri(tur, deger)) eksik_adlar(ic, zincir, derinlik + 1, gorulen, eksik);
    }
}

// Görünümün kaynakları, sayfanın kaynaklarındaki eksik adlarıyla (kopya);
// eksik ad sayfada da yoksa null.
QPDFObjectHandle eksikleri_ekle(QPDFObjectHandle kendi, QPDFObjectHandle sayfa,
                                const std::set<std::pair<std::string, std::string>>& eksik) {
    QPDFObjectHandle yeni = QPDFObjectHandle::newNull();
    std::set<std::string> kopyalanan;
    for (const auto& [tur, ad] : eksik) {
        QPDFObjectHandle alt = sayfa.getKey(tur);
        if (!alt.isDictionary() || !alt.hasKey(ad)) continue;
        if (yeni.isNull()) yeni = kendi.shallowCopy();
        if (kopyalanan.insert(tur).second)
            yeni.replaceKey(tur, yeni.getKey(tur).isDictionary() ? yeni.getKey(tur).shallowCopy() : QPDFObjectHandle::newDictionary());
        yeni.getKey(tur).replaceKey(ad, alt.getKey(ad));
    }
    return yeni;
}

// Not görünümünün kendi kaynaklarında olmayan adlarını görüntüleyiciler
// notun sayfasının kaynaklarında arar (kaynaksız görünüm bütün adlarını);
// kâğıtta not başka bir sayfadadır. Kopyada böyle bir görünüm sayfanın
// kaynaklarını kendisi taşır: kaynaksız görünüm sayfanın kaynak sözlüğünü,
// kaynaklı görünüm kendi kaynaklarının eksik adları sayfanınkilerden
// eklenmiş bir kopyasını. Görünüm başka bir sayfanın notunda ya da bir
// içerikte form olarak da kullanılıyorsa (orada adları başka kaynaklarda
// çözülür) not görünümün (kendi kaynaklarıyla) kopyasını alır; not ve
// görünüm sözlükleri de değiştirilmeden önce kopyalanır.
void not_gorunumlerini_bagla(QPDF& q, std::vector<QPDFPageObjectHelper>& sayfalar) {
    std::map<std::pair<QPDFObjGen, QPDFObjGen>, QPDFObjectHandle> baglanan;   // (görünüm, kaynaklar) -> kaynaklı hali
    std::set<QPDFObjGen> kaynakli;                                            // kaynak verilen görünümler
    std::optional<std::set<QPDFObjGen>> formlar;                              // kaynaklardan ulaşılan akışlar
    std::map<QPDFObjGen, std::set<std::pair<std::string, std::string>>> eksikler;   // kaynaklı görünüm -> eksik adları
    for (QPDFPageObjectHelper& sayfa : sayfalar) {
        QPDFObjectHandle s = sayfa.getObjectHandle();
        QPDFObjectHandle notlar = s.getKey("/Annots");
        if (!notlar.isArray()) continue;
        QPDFObjectHandle kaynaklar;
        QPDFObjectHandle kalan = QPDFObjectHandle::newArray();
        bool degisti = false;
        for (QPDFObjectHandle n : notlar.aitems()) {
            QPDFObjectHandle ap = n.isDictionary() ? n.getKey("/AP") : QPDFObjectHandle::newNull();
            QPDFObjectHandle normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
            std::vector<std::pair<std::string, QPDFObjectHandle>> akislar;   // durum ("" tek görünüm) -> görünüm
            if (normal.isStream()) akislar.emplace_back("", normal);
            else if (normal.isDictionary())
                for (const std::string& durum : normal.getKeys())
                    if (QPDFObjectHandle g = normal.getKey(durum); g.isStream()) akislar.emplace_back(durum, g);
            std::vector<std::pair<std::string, QPDFObjectHandle>> kopyalar;
            for (auto& [durum, g] : akislar) {
                if (!g.isIndirect()) continue;
                // (Kaynağını burada bir önceki sayfadan alan görünüm de kaynaksızdır.)
                const bool kaynaksiz = !g.getDict().hasKey("/Resources") || kaynakli.count(g.getObjGen());
                if (!kaynaksiz && !g.getDict().getKey("/Resources").isDictionary()) continue;
                if (!kaynaksiz && !eksikler.count(g.getObjGen())) {
                    std::set<QPDFObjGen> gorulen;
                    eksik_adlar({g, g.getDict()}, {}, 0, gorulen, eksikler[g.getObjGen()]);
                }
                if (!kaynaksiz && eksikler[g.getObjGen()].empty()) continue;
                if (!kaynaklar.isInitialized()) kaynaklar = sayfa_kaynaklari(q, s);
                if (!kaynaklar.isDictionary() || !kaynaklar.isIndirect()) break;
                const auto anahtar = std::make_pair(g.getObjGen(), kaynaklar.getObjGen());
                if (auto b = baglanan.find(anahtar); b != baglanan.end()) {
                    if (b->second.getObjGen() != g.getObjGen()) kopyalar.emplace_back(durum, b->second);
                    continue;
                }
                QPDFObjectHandle yeni_kaynaklar = kaynaklar;
                if (!kaynaksiz) {
                    yeni_kaynaklar = eksikleri_ekle(g.getDict().getKey("/Resources"), kaynaklar, eksikler[g.getObjGen()]);
                    if (yeni_kaynaklar.isNull()) continue;
                }
                if (!formlar) formlar = kaynaklardaki_akislar(sayfalar);
                QPDFObjectHandle h = g;
                if (!kaynaksiz || kaynakli.count(g.getObjGen()) || formlar->count(g.getObjGen())) {
                    h = g.copyStream();
                    kopyalar.emplace_back(durum, h);
                }
                h.getDict().replaceKey("/Resources", yeni_kaynaklar);
                if (h.getObjGen() == g.getObjGen()) kaynakli.insert(g.getObjGen());
                baglanan.emplace(anahtar, h);
            }
            if (!kopyalar.empty()) {
                QPDFObjectHandle yeni_normal = normal.isStream() ? kopyalar.front().second : normal.shallowCopy();
                if (!normal.isStream())
                    for (const auto& [durum, h] : kopyalar) yeni_normal.replaceKey(durum, h);
                QPDFObjectHandle yeni_ap = ap.shallowCopy();
                yeni_ap.replaceKey("/N", yeni_normal);
                n = q.makeIndirectObject(n.shallowCopy());
                n.replaceKey("/AP", yeni_ap);
                degisti = true;
            }
            kalan.appendItem(n);
        }
        if (degisti) s.replaceKey("/Annots", kalan);
    }
}

// Katmanlar çözülüp alanlar basıldıktan sonra kaynakların temizliği. Son
// haldeki her içeriğin (sayfalar, çizdikleri formlar iç içe, not
// görünümleri, Tf ya da grafik durumuyla seçilen Type3 yazı yüzlerinin
// glifleri, desenler, grafik durumlarının yumuşak maske grupları) adları,
// çözüldükleri alt sözlükte kullanılmış sayılır: paylaşılan alt sözlük
// bütün kullananlarının birleşimini tutar. Kopyada kalan ama çizilmeyen
// formlar da sözlüklerinin zincirinde taranır. Sonra her alt sözlük bir kez:
//   - kapalı katmandaki form ve resim atılır (atılamıyorsa yerine boş form
//     konur), açıktakinin /OC'si silinir;
//   - katman nesneleri (/OCG, /OCMD) /Properties'ten atılır (atılamıyorsa
//     yerine boş sözlük);
//   - bir ad ancak yalnız atılan içerikte (kapalı katmanda ya da yalnız
//     orada çizilen akışlarda; KatmanCozucu::atilanlar) kullanıldığı
//     biliniyorsa atılır: kalan hiçbir içerikte geçmez. Kullanımı bilinmeyen
//     (izlenmeyen bir yoldan çizilebilecek) ad kalır. Çözülemeyen (bozuk
//     sözcüklü, okunamayan ya da çok derin) içeriğin zincirindeki
//     sözlüklerden ad atılmaz.
struct KaynakTemizleyici {
    KaynakTemizleyici(QPDF& q, const KatmanDurumu& d, const std::map<QPDFObjGen, std::set<std::string>>& atilanlar)
        : q(q), d(d), atilanlar(atilanlar) {}
    QPDF& q;
    const KatmanDurumu& d;
    const std::map<QPDFObjGen, std::set<std::string>>& atilanlar;
    ZincirKimlikleri kimlikler;
    std::map<QPDFObjGen, std::set<std::string>> kullanilan;   // alt sözlük -> adlar
    std::set<QPDFObjGen> budanamaz;                            // ad atılmayan alt sözlükler
    std::map<QPDFObjGen, Zincir> sozlukler;                    // kaynak sözlüğü -> başında olduğu zincir
    std::set<QPDFObjGen> bagimsiz;                             // her zincirde aynı taranan akışlar
    std::set<std::pair<QPDFObjGen, int>> taranan;              // (akış, zincir)
    std::set<QPDFObjGen> taranan_akislar;                      // herhangi bir zincirde taranan
    std::set<QPDFObjGen> acik;                                 // taranmakta olan (çizilmekte olan) akışlar
    QPDFObjectHandle bos;

    void sozluk_gor(const Zincir& z) {
        if (!z.sozlukler.empty()) sozlukler.emplace(z.sozlukler.front().getObjGen(), z);
    }
    void budanamaz_yap(const Zincir& z) {
        for (QPDFObjectHandle k : z.sozlukler)
            for (const char* tur : ALT_SOZLUKLER)
                if (QPDFObjectHandle alt = k.getKey(tur); alt.isDictionary() && alt.isIndirect()) budanamaz.insert(alt.getObjGen());
    }
    // Alt sözlükteki ad atılabilir: yalnız atılan içerikte kullanıldı.
    bool atilabilir(QPDFObjectHandle alt, const std::string& ad) {
        const QPDFObjGen k = alt.getObjGen();
        if (budanamaz.count(k)) return false;
        if (auto a = atilanlar.find(k); a == atilanlar.end() || !a->second.count(ad)) return false;
        auto u = kullanilan.find(k);
        return u == kullanilan.end() || !u->second.count(ad);
    }

    // İçeriğin adları; dönen: adlarından biri kendi kaynaklarında değil.
    bool tara(const std::function<std::string()>& veri, const Zincir& z, std::size_t kendi, int derinlik) {
        AdToplayici t;
        try {
            const std::string v = veri();
            Pl_Discard at;
            Pl_QPDFTokenizer boru("adlar", &t, &at);
            boru.write(reinterpret_cast<const unsigned char*>(v.data()), v.size());
            boru.finish();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            t.bozuk = true;
        }
        bool bagli = false;
        if (t.bozuk || derinlik > EN_DERIN_KATMAN) {
            budanamaz_yap(z);
            bagli = true;
            if (derinlik > EN_DERIN_KATMAN) return bagli;
        }
        for (const auto& [tur, ad] : t.adlar) {
            Bulunan b = bul(z, tur, ad);
            if (b.sira == YOK || b.sira >= kendi) bagli = true;
            if (b.sira == YOK) continue;
            if (b.alt.isIndirect()) kullanilan[b.alt.getObjGen()].insert(ad);
            for (const Cizilen& c : cizdikleri(tur, b.deger)) bagli = akis_tara(c, z, derinlik + 1) || bagli;
        }
        return bagli;
    }

    // Çizilen akış (form, desen, maske grubu ya da glif). Çizilmekte olduğu
    // yerde yeniden çizilmez (görüntüleyici gibi).
    bool akis_tara(const Cizilen& c, const Zincir& ust, int derinlik) {
        QPDFObjectHandle f = c.akis;
        if (!f.isIndirect()) return true;
        const QPDFObjGen k = f.getObjGen();
        if (bagimsiz.count(k)) return false;
        if (acik.count(k) || !taranan.emplace(k, ust.kimlik).second) return true;
        taranan_akislar.insert(k);
        QPDFObjectHandle kaynaklar = kaynak_hazirla(q, c.sahip);
        const std::size_t kendi = kaynaklar.isDictionary() ? 1 : 0;
        Zincir z = ust;
        if (kendi) {
            z = ust.ic(kaynaklar, kimlikler);
            sozluk_gor(z);
        }
        acik.insert(k);
        const bool bagli = tara([&] { return acik_veri(f); }, z, kendi, derinlik);
        acik.erase(k);
        if (!bagli) bagimsiz.insert(k);
        return bagli;
    }

    void sayfa_tara(QPDFPageObjectHelper& sayfa) {
        const Zincir z = sayfa_zinciri(q, sayfa.getObjectHandle(), kimlikler);
        sozluk_gor(z);
        tara(
            [&] {
                std::string icerik;
                Pl_String boru("icerik", nullptr, icerik);
                sayfa.pipeContents(&boru);
                return icerik;
            },
            z, 1, 0);
        QPDFObjectHandle notlar = sayfa.getObjectHandle().getKey("/Annots");
        if (!notlar.isArray()) return;
        for (QPDFObjectHandle n : notlar.aitems()) {
            QPDFObjectHandle ap = n.isDictionary() ? n.getKey("/AP") : QPDFObjectHandle::newNull();
            QPDFObjectHandle normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
            if (normal.isStream()) akis_tara({normal, normal.getDict()}, z, 1);
            else if (normal.isDictionary())
                for (const std::string& durum : normal.getKeys())
                    if (QPDFObjectHandle g = normal.getKey(durum); g.isStream()) akis_tara({g, g.getDict()}, z, 1);
        }
    }

    // Kopyada kalan (atılamayan) ama çizilmeyen formlar da kalır: her biri
    // sözlüğünün zincirinde bir kez taranır (adları ve çizdikleri kalır).
    void kalanlari_tara() {
        for (bool yeni = true; yeni;) {
            yeni = false;
            std::vector<std::pair<QPDFObjectHandle, Zincir>> bakilacak;
            for (const auto& [k, z] : sozlukler)
                if (QPDFObjectHandle x = QPDFObjectHandle(z.sozlukler.front()).getKey("/XObject"); x.isDictionary() && x.isIndirect())
                    bakilacak.emplace_back(x, z);
            for (auto& [x, z] : bakilacak)
                for (const std::string& ad : x.getKeys()) {
                    QPDFObjectHandle f = x.getKey(ad);
                    if (!f.isStream() || !f.getDict().getKey("/Subtype").isNameAndEquals("/Form") || !f.isIndirect() ||
                        taranan_akislar.count(f.getObjGen()) || atilabilir(x, ad) || !d.gorunur(f.getDict().getKey("/OC")))
                        continue;
                    akis_tara({f, f.getDict()}, z, 1);
                    yeni = true;
                }
        }
    }

    QPDFObjectHandle bos_form() {
        if (!bos.isInitialized()) bos = form_akisi(q, "", 0, 0, QPDFObjectHandle::newNull());
        return bos;
    }

    void temizle() {
        std::set<QPDFObjGen> temizlenen;
        for (const auto& [k, z] : sozlukler) {
            for (const char* tur : ALT_SOZLUKLER) {
                QPDFObjectHandle bas = z.sozlukler.front();
                QPDFObjectHandle alt = bas.getKey(tur);
                if (!alt.isDictionary() || !alt.isIndirect() || !temizlenen.insert(alt.getObjGen()).second) continue;
                const std::string tur_s = tur;
                for (const std::string& ad : alt.getKeys()) {
                    QPDFObjectHandle v = alt.getKey(ad);
                    const bool at = atilabilir(alt, ad);
                    if (tur_s == "/XObject" && v.isStream() && v.getDict().hasKey("/OC")) {
                        if (!d.gorunur(v.getDict().getKey("/OC"))) {
                            if (at) alt.removeKey(ad);
                            else alt.replaceKey(ad, bos_form());
                            continue;
                        }
                        v.getDict().removeKey("/OC");
                    }
                    if (tur_s == "/Properties" && katman_nesnesi(v)) {
                        if (at) alt.removeKey(ad);
                        else alt.replaceKey(ad, QPDFObjectHandle::newDictionary());
                        continue;
                    }
                    if (at) alt.removeKey(ad);
                }
            }
        }
    }
};

void kaynaklari_temizle(QPDF& q, const KatmanDurumu& d, const std::map<QPDFObjGen, std::set<std::string>>& atilanlar,
                        std::vector<QPDFPageObjectHelper>& sayfalar) {
    KaynakTemizleyici t(q, d, atilanlar);
    for (QPDFPageObjectHelper& s : sayfalar) t.sayfa_tara(s);
    t.kalanlari_tara();
    t.temizle();
}

}  // namespace

void gorunur_kopya(QPDF& q, std::vector<QPDFPageObjectHelper>& sayfalar) {
    basilmayan_alanlari_at(sayfalar);
    parolalari_gizle(sayfalar);
    alanlari_ciz(q, sayfalar);
    const KatmanDurumu d = katman_durumu(q);
    const bool katmanli = q.getRoot().getKey("/OCProperties").isDictionary();
    std::map<QPDFObjGen, std::set<std::string>> atilanlar;
    if (katmanli) {
        KatmanCozucu c(q, d);
        for (QPDFPageObjectHelper& s : sayfalar) c.sayfa_coz(s);
        c.formlari_yaz();
        atilanlar = std::move(c.atilanlar);
    }
    alanlari_bas(q, sayfalar);
    not_gorunumlerini_bagla(q, sayfalar);
    if (katmanli) kaynaklari_temizle(q, d, atilanlar, sayfalar);
}

}  // namespace pdf_okuma::ic
