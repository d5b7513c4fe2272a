// Sayfanın içerik akışından (qpdf ayrıştırıcısı) düz kenarları ve basılan
// boşluk karakterlerinin yerlerini toplar.
//
// Her akış (sayfa içeriği, çizilen form, not görünümü, ToUnicode tablosu,
// sayfanın kaynaklarındaki yazı tipi dosyaları ve öteki akışlar) sayfanın ve
// dosyanın ortak bütçesine sayılarak açılır: bütçe biterse açma yarıda
// kesilir. Kütüphanenin işi de sayılır: her sözcük, her form çizimi, Type3
// glifleri ve (önizlemede) döşeme desenlerinin hücreleri. Birkaç KB'lık
// sıkıştırılmış bir akış gigabaytlarca boşluğa açılabilir; tamamı hiçbir
// zaman belleğe alınmaz. Açılan içerik tek kez
// kopyalanır (açılırken bir metne); ayrıştırıcı o metni kopyalamadan okur.
// Ayrıştırıcının kendi belleği de sınırlıdır (grafik durumu yığını, dizi
// derinliği ve uzunluğu, bekleyen işlenenler).
#include "platform/pdf_okuma/cizim_okuyucu.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

namespace pdf_okuma::ic {

namespace {

constexpr double EKSEN_TOLERANSI = 0.01;   // yatay/dikey sayılmak için
// İç içe formların derinliği. Kütüphane formları ~100 düzeye kadar çizer:
// bundan derindeki bir formun işi sayılamaz, sayfa iş sınırını aşmış sayılır.
constexpr int EN_DERIN_FORM = 32;
// Kütüphanenin bir işleç için tuttuğu en çok işlenen; fazlası hata kaydıdır.
constexpr std::size_t KUTUPHANE_ISLENEN_SINIRI = 33;
// Ayrıştırıcının belleği: bozuk ya da kasıtlı bir akış ("q q q ...", "[[[[",
// işleçsiz milyonlarca sayı) bunların ötesinde yer tutmaz. Gerçek içerikte
// grafik durumu birkaç, diziler iki düzey derinliktedir; bir işleç en çok 6
// işlenen alır.
constexpr std::size_t EN_DERIN_YIGIN = 256;
constexpr std::size_t EN_DERIN_DIZI = 32;
constexpr std::size_t EN_UZUN_DIZI = 1 << 16;
constexpr std::size_t EN_COK_ISLENEN = 64;

// PDF matrisi [a b c d e f]: (x, y) -> (a x + c y + e, b x + d y + f).
struct Matris {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    std::pair<double, double> uygula(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
};

// Önce m, sonra n.
Matris ardarda(const Matris& m, const Matris& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,
            m.c * n.a + m.d * n.c, m.c * n.b + m.d * n.d,
            m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

// ---- sınırlı açma ----

// `kullanilan`dan sonra `sinir`a kalan (kullanılan sınırı aşmışsa sıfır).
std::size_t kalan(std::size_t kullanilan, std::size_t sinir) { return sinir - std::min(kullanilan, sinir); }

// a x b, taşmadan: sonuç en çok 2^62 (bütün sınırlar bunun çok altındadır).
std::size_t carp(std::size_t a, std::size_t b) {
    constexpr std::size_t TAVAN = std::size_t{1} << 62;
    if (a != 0 && b > TAVAN / a) return TAVAN;
    return std::min(a * b, TAVAN);
}

// Bir çizimin (Type3 glifi, desen hücresi) bir kez çizilişinin işi ve resim baytları.
struct CizimIsi {
    std::size_t is = 0, resim = 0;
};

// Bir sayfanın sayaçları; her sayaç dosyanınkine de eklenir. Aşılan ilk
// sınırda IcerikSiniriAsildi.
struct Butce {
    explicit Butce(DosyaButcesi& d) : dosya(d) {}
    DosyaButcesi& dosya;
    std::size_t bayt = 0, metin = 0, cizim = 0, resim = 0, is = 0;
    std::set<QPDFObjGen> sayilan_kaynaklar;   // bu sayfada sayılmış kaynak akışları
    // Bu sayfada bir kez ölçülen çizimler (Type3 glifleri, desen hücreleri)
    // ve şu an ölçülenler (kendini kullanan çizim sonsuz ölçülmesin).
    std::map<QPDFObjGen, CizimIsi> olculen;
    std::set<QPDFObjGen> olculuyor;
    double sayfa_eni = 612, sayfa_boyu = 792;   // görünen sayfa (punto)

    // Sayfa ve dosya sayacına `n` ekler; sınırı aşan eklemede hiçbirini
    // değiştirmeden atar.
    static void ekle(std::size_t& sayfa, std::size_t sayfa_siniri, Sinir sayfa_turu, std::size_t& dosya_sayaci,
                     std::size_t dosya_siniri, Sinir dosya_turu, std::size_t n) {
        if (n > kalan(sayfa, sayfa_siniri)) throw IcerikSiniriAsildi(sayfa_turu);
        if (n > kalan(dosya_sayaci, dosya_siniri)) throw IcerikSiniriAsildi(dosya_turu);
        sayfa += n;
        dosya_sayaci += n;
    }
    void bayt_ekle(std::size_t n) {
        ekle(bayt, dosya.sinirlar.sayfa_icerigi, Sinir::SayfaIcerigi, dosya.bayt, dosya.sinirlar.dosya_icerigi,
             Sinir::DosyaIcerigi, n);
    }
    void metin_ekle(std::size_t n) {
        ekle(metin, dosya.sinirlar.sayfa_metni, Sinir::SayfaMetni, dosya.metin, dosya.sinirlar.dosya_metni,
             Sinir::DosyaMetni, n);
    }
    void cizim_ekle(std::size_t n = 1) {
        ekle(cizim, dosya.sinirlar.sayfa_cizimi, Sinir::SayfaCizimi, dosya.cizim, dosya.sinirlar.dosya_cizimi,
             Sinir::DosyaCizimi, n);
    }
    void resim_ekle(std::size_t n) {
        ekle(resim, dosya.sinirlar.sayfa_resmi, Sinir::SayfaResmi, dosya.resim, dosya.sinirlar.dosya_resmi,
             Sinir::DosyaResmi, n);
    }
    void adim_ekle() {
        if (++dosya.adim > dosya.sinirlar.adim) throw IcerikSiniriAsildi(Sinir::Kaynaklar);
    }
    void is_ekle(std::size_t n) {
        ekle(is, dosya.sinirlar.sayfa_isi, Sinir::SayfaIsi, dosya.is, dosya.sinirlar.dosya_isi, Sinir::DosyaIsi, n);
    }
    // Bir çizimin `adet` kez çizilişi.
    void cizim_isi_ekle(const CizimIsi& c, std::size_t adet) {
        is_ekle(carp(adet, std::max<std::size_t>(c.is, 1)));
        if (c.resim) resim_ekle(carp(adet, c.resim));
    }
    // Bu sayfada ve dosyada daha kaç bayt açılabilir; ikisinden hangisi dar.
    std::size_t kalan_bayt() const {
        return std::min(kalan(bayt, dosya.sinirlar.sayfa_icerigi), kalan(dosya.bayt, dosya.sinirlar.dosya_icerigi));
    }
    Sinir dar_bayt_siniri() const {
        return kalan(bayt, dosya.sinirlar.sayfa_icerigi) <= kalan(dosya.bayt, dosya.sinirlar.dosya_icerigi)
                   ? Sinir::SayfaIcerigi
                   : Sinir::DosyaIcerigi;
    }
};

// Açılan baytları bütçeden düşer ve (varsa) hedefe ekler. Bütçe aşılınca
// istisna atar: qpdf açmayı orada bırakır (istisnayı kendisi yakalar ve
// başarısız döner), bu yüzden aşım ayrıca saklanır. `sayac` verilmişse
// baytlar bütçeye değil ona sayılır (en çok `sayac_siniri`; ölçme ya da
// bu sayfada zaten sayılmış bir akışın yeniden okunması).
class SinirliBoru : public Pipeline {
public:
    SinirliBoru(Butce& butce, std::string* hedef, std::size_t* sayac = nullptr, std::size_t sayac_siniri = 0)
        : Pipeline("sinirli acma", nullptr), butce_(butce), hedef_(hedef), sayac_(sayac), sayac_siniri_(sayac_siniri) {}
    void write(unsigned char const* veri, size_t uzunluk) override {
        if (asim_) throw IcerikSiniriAsildi(*asim_);
        try {
            if (sayac_) {
                // Ölçülen akış kalan baytı aştı: sayfanınki ya da dosyanınki.
                if (uzunluk > kalan(*sayac_, sayac_siniri_)) throw IcerikSiniriAsildi(butce_.dar_bayt_siniri());
                *sayac_ += uzunluk;
            } else {
                butce_.bayt_ekle(uzunluk);
            }
        } catch (const IcerikSiniriAsildi& e) {
            asim_ = e.sinir;
            throw;
        }
        if (hedef_) hedef_->append(reinterpret_cast<const char*>(veri), uzunluk);
    }
    void finish() override {}
    const std::optional<Sinir>& asim() const { return asim_; }
    // Aynı sayaçlara sayan, baytlarını `hedef`e yazan boru (süzgeç
    // zincirinin ara katmanları).
    SinirliBoru ara(std::string* hedef) const { return SinirliBoru(butce_, hedef, sayac_, sayac_siniri_); }

private:
    Butce& butce_;
    std::string* hedef_;
    std::size_t* sayac_;
    std::size_t sayac_siniri_;
    std::optional<Sinir> asim_;
};

// Akışın süzgeç sayısı; EN_COK_SUZGEC'ten çoksa IcerikSiniriAsildi
// (Sinir::Suzgec).
std::size_t suzgec_sayisi(QPDFObjectHandle sozluk) {
    QPDFObjectHandle f = sozluk.getKey("/Filter");
    const std::size_t n = f.isArray() ? static_cast<std::size_t>(f.getArrayNItems()) : f.isNull() ? 0 : 1;
    if (n > EN_COK_SUZGEC) throw IcerikSiniriAsildi(Sinir::Suzgec);
    return n;
}

// Dosyada olmayan bir nesneyi gösteren başvuru (yarım yazılmış ya da
// bozuk dosya): kütüphane onu boş nesne sayar, gösterdiği çizilmez.
bool eksik(QPDFObjectHandle o) { return o.isIndirect() && o.isNull(); }

struct AkisSonucu {
    bool suzuldu = false;    // süzgeçler çözüldü (qpdf'in filtering_attempted'ı)
    bool basarili = false;   // veri eksiksiz okundu
};

// Akışın `duzey`de açılmış verisini boruya akıtır (qpdf'in pipeStreamData'sı
// gibi). Süzgeç zinciri en çok EN_COK_SUZGEC uzunluktadır; iki ya da daha
// çok süzgeçli zincir katman katman açılır ve her ara katmanın çıktısı da
// boruyla aynı sayaçlara sayılır. Sınır aşılırsa IcerikSiniriAsildi.
AkisSonucu ak(QPDFObjectHandle akis, SinirliBoru& boru, qpdf_stream_decode_level_e duzey) {
    QPDFObjectHandle sozluk = akis.getDict();
    const std::size_t n = suzgec_sayisi(sozluk);
    AkisSonucu s;
    if (n >= 2 && duzey != qpdf_dl_none) {
        // Boru verilmezse qpdf yalnız bütün zinciri çözüp çözemeyeceğini söyler.
        akis.pipeStreamData(nullptr, &s.suzuldu, 0, duzey, true, false);
    }
    if (!s.suzuldu) {
        // Tek süzgeç, süzgeçsiz ya da çözülemeyen zincir: qpdf kendisi.
        s.basarili = akis.pipeStreamData(&boru, &s.suzuldu, 0, duzey, true, false);
        if (boru.asim()) throw IcerikSiniriAsildi(*boru.asim());
        return s;
    }
    std::string veri;
    {
        Pl_String ham("ham akis", nullptr, veri);
        if (!akis.pipeStreamData(&ham, nullptr, 0, qpdf_dl_none, true, false)) return s;
    }
    QPDFObjectHandle suzgecler = sozluk.getKey("/Filter"), parametreler = sozluk.getKey("/DecodeParms");
    for (std::size_t i = 0; i < n; ++i) {
        const bool son = i + 1 == n;
        QPDFObjectHandle katman = QPDFObjectHandle::newStream(akis.getOwningQPDF(), veri);
        QPDFObjectHandle ks = katman.getDict();
        ks.replaceKey("/Filter", suzgecler.getArrayItem(static_cast<int>(i)));
        QPDFObjectHandle p = parametreler.isArray() ? parametreler.getArrayItem(static_cast<int>(i)) : parametreler;
        if (p.isDictionary()) ks.replaceKey("/DecodeParms", p);
        std::string sonraki;
        SinirliBoru ara = boru.ara(&sonraki);
        SinirliBoru& hedef = son ? boru : ara;
        bool cozuldu = false, tamam = false;
        try {
            tamam = katman.pipeStreamData(&hedef, &cozuldu, 0, duzey, true, false);
        } catch (const IcerikSiniriAsildi&) {
            throw;
        } catch (const std::exception&) {
            tamam = false;   // bellekteki akışın bozuk verisinde qpdf istisna atar
        }
        if (hedef.asim()) throw IcerikSiniriAsildi(*hedef.asim());
        if (!tamam || !cozuldu) return s;
        veri = std::move(sonraki);
    }
    s.basarili = true;
    return s;
}

// Akışın açılmış verisini boruya akıtır. Çözülemeyen süzgeç (qpdf'in
// getStreamData'sı gibi) ve eksiksiz okunamayan veri (qpdf'in başarısız
// dediği: dosyanın dışına taşan, çözülürken bozulan) hatadır: okunamayan
// içerik boş içerik sayılmaz. Sınır aşılırsa IcerikSiniriAsildi.
void boruya_ak(QPDFObjectHandle akis, SinirliBoru& boru, qpdf_stream_decode_level_e duzey) {
    const AkisSonucu s = ak(akis, boru, duzey);
    if (!s.suzuldu) throw std::runtime_error("PDF akışının süzgeci çözülemedi");
    if (!s.basarili) throw std::runtime_error("PDF akışı okunamadı");
}

// Akışın açılmış verisini, bütçeye sayarak `hedef`in sonuna ekler.
void akis_ekle(QPDFObjectHandle akis, Butce& butce, qpdf_stream_decode_level_e duzey, std::string& hedef) {
    SinirliBoru boru(butce, &hedef);
    boruya_ak(akis, boru, duzey);
}

std::string akis_oku(QPDFObjectHandle akis, Butce& butce) {
    std::string veri;
    akis_ekle(akis, butce, qpdf_dl_generalized, veri);
    return veri;
}

std::size_t akis_boyu(QPDFObjectHandle akis, Butce& butce);

// Bu sayfanın kaynakları sayılırken zaten sayılmış bir akış (ToUnicode)
// yeniden sayılmadan, ölçülen boyu kadar okunur; sayılmamışsa sayılarak.
std::string kaynak_akisi_oku(QPDFObjectHandle akis, Butce& butce) {
    if (!akis.isIndirect() || !butce.sayilan_kaynaklar.count(akis.getObjGen())) return akis_oku(akis, butce);
    std::string veri;
    std::size_t okunan = 0;
    SinirliBoru boru(butce, &veri, &okunan, akis_boyu(akis, butce));
    boruya_ak(akis, boru, qpdf_dl_generalized);
    return veri;
}

// Bir kaynak akışının açılmış boyu: dosyada ilk kez görüldüğünde açılarak
// ölçülür (en çok kalan bayt kadar; aşarsa IcerikSiniriAsildi), sonra
// önbellekten. Çözülemeyen süzgeçte ham boy. Bozuk veri, okunabildiği kadar.
std::size_t akis_boyu(QPDFObjectHandle akis, Butce& butce) {
    const QPDFObjGen kimlik = akis.getObjGen();
    auto b = butce.dosya.akis_boylari.find(kimlik);
    if (b != butce.dosya.akis_boylari.end()) return b->second;
    std::size_t boy = 0;
    for (qpdf_stream_decode_level_e duzey : {qpdf_dl_generalized, qpdf_dl_none}) {
        boy = 0;
        SinirliBoru boru(butce, nullptr, &boy, butce.kalan_bayt());
        AkisSonucu s;
        try {
            s = ak(akis, boru, duzey);
        } catch (const IcerikSiniriAsildi&) {
            throw;
        } catch (const std::exception&) {
            // bozuk veri: okunabildiği kadar sayılır
            s.suzuldu = true;
        }
        if (boru.asim()) throw IcerikSiniriAsildi(*boru.asim());
        if (s.suzuldu) break;
    }
    butce.dosya.akis_boylari.emplace(kimlik, boy);
    return boy;
}

// Renk uzayının bileşen sayısı (satır içi resimlerin kısaltmaları da:
// /G, /RGB, /CMYK, /I). Bilinmeyen uzay 3 sayılır.
long long renk_bileseni(QPDFObjectHandle renk) {
    if (renk.isNameAndEquals("/DeviceGray") || renk.isNameAndEquals("/CalGray") || renk.isNameAndEquals("/G") ||
        renk.isNameAndEquals("/Indexed") || renk.isNameAndEquals("/I"))
        return 1;
    if (renk.isNameAndEquals("/DeviceCMYK") || renk.isNameAndEquals("/CMYK")) return 4;
    if (renk.isArray() && renk.getArrayNItems() > 0) {
        QPDFObjectHandle tur = renk.getArrayItem(0);
        if (tur.isNameAndEquals("/Indexed") || tur.isNameAndEquals("/I")) return 1;
        if (tur.isNameAndEquals("/DeviceN") && renk.getArrayNItems() > 1 && renk.getArrayItem(1).isArray())
            return std::max(1, renk.getArrayItem(1).getArrayNItems());
        if (tur.isNameAndEquals("/ICCBased") && renk.getArrayNItems() > 1 && renk.getArrayItem(1).isStream()) {
            QPDFObjectHandle n = renk.getArrayItem(1).getDict().getKey("/N");
            if (n.isInteger() && n.getIntValue() >= 1 && n.getIntValue() <= 32) return n.getIntValue();
        }
    }
    return 3;
}

// Resmin açılmış boyu (bayt): en x boy x bileşen x bit derinliği / 8. Boyu
// yazılmamış ya da anlamsız resim sıfır sayılır (kütüphane onu çizmez).
std::size_t resim_boyu(long long en, long long boy, long long bilesen, long long bit) {
    if (en <= 0 || boy <= 0) return 0;
    if (bit <= 0 || bit > 16) bit = 8;
    const std::size_t bitler =
        carp(carp(carp(static_cast<std::size_t>(en), static_cast<std::size_t>(boy)), static_cast<std::size_t>(bilesen)),
             static_cast<std::size_t>(bit));
    return bitler / 8 + (bitler % 8 != 0);
}

std::size_t resim_boyu(QPDFObjectHandle sozluk) {
    auto sayi = [&](const char* ad, long long varsayilan) {
        QPDFObjectHandle o = sozluk.getKey(ad);
        return o.isInteger() ? o.getIntValue() : varsayilan;
    };
    if (sozluk.getKey("/ImageMask").isBool() && sozluk.getKey("/ImageMask").getBoolValue())
        return resim_boyu(sayi("/Width", 0), sayi("/Height", 0), 1, 1);
    return resim_boyu(sayi("/Width", 0), sayi("/Height", 0), renk_bileseni(sozluk.getKey("/ColorSpace")),
                      sayi("/BitsPerComponent", 8));
}

// PostScript (Type 4) işlevinin { } bloklarının en derin iç içeliği.
std::size_t islev_derinligi(const std::string& kod) {
    std::size_t derinlik = 0, en_derin = 0;
    for (char c : kod) {
        if (c == '{') en_derin = std::max(en_derin, ++derinlik);
        else if (c == '}' && derinlik > 0) --derinlik;
    }
    return en_derin;
}

// Sayfanın kaynak ağacındaki (yazı tipleri, formların ve desenlerin
// kaynakları, renk uzayları, grafik durumları...) akışları sayfanın
// bütçesine sayar; her akış bu sayfada bir kez. Formların ve not
// görünümlerinin içerikleri burada sayılmaz (her çizişte ayrıca sayılırlar),
// kaynakları sayılır. Resimler yalnız önizleme çiziminde, açılmış boylarıyla.
// Sayfa ağacına (sayfalar, üst düğümler) çıkılmaz. Kütüphanenin özyinelemeyle
// çözdüğü derinlikler (başvuru zinciri, Type 4 işlevlerinin blokları)
// kütüphaneden önce burada sınırlanır (Sinir::Derinlik).
void kaynaklari_say(const std::vector<QPDFObjectHandle>& kokler, Butce& butce) {
    std::set<QPDFObjGen> gorulen;
    std::vector<std::pair<QPDFObjectHandle, std::size_t>> yigin;   // nesne ve kökten derinliği
    for (auto k = kokler.rbegin(); k != kokler.rend(); ++k) yigin.emplace_back(*k, 0);
    while (!yigin.empty()) {
        QPDFObjectHandle o = yigin.back().first;
        const std::size_t derinlik = yigin.back().second;
        yigin.pop_back();
        if (!o.isInitialized()) continue;
        if (o.isIndirect() && !gorulen.insert(o.getObjGen()).second) continue;
        butce.adim_ekle();
        if (derinlik > EN_DERIN_KAYNAK) throw IcerikSiniriAsildi(Sinir::Derinlik);
        QPDFObjectHandle sozluk;
        if (o.isStream()) {
            sozluk = o.getDict();
            suzgec_sayisi(sozluk);   // resimler de: kütüphane onları da her çizişte açar
            QPDFObjectHandle alt_tur = sozluk.getKey("/Subtype");
            if (alt_tur.isNameAndEquals("/Image")) {
                if (!butce.dosya.sinirlar.resimler) continue;
                butce.resim_ekle(resim_boyu(sozluk));
            } else if (!alt_tur.isNameAndEquals("/Form") && butce.sayilan_kaynaklar.insert(o.getObjGen()).second) {
                butce.bayt_ekle(akis_boyu(o, butce));
                QPDFObjectHandle islev_turu = sozluk.getKey("/FunctionType");
                if (islev_turu.isInteger() && islev_turu.getIntValue() == 4 &&
                    islev_derinligi(kaynak_akisi_oku(o, butce)) > EN_DERIN_ISLEV)
                    throw IcerikSiniriAsildi(Sinir::Derinlik);
            }
        } else if (o.isDictionary()) {
            sozluk = o;
        } else if (o.isArray()) {
            for (int i = o.getArrayNItems() - 1; i >= 0; --i) yigin.emplace_back(o.getArrayItem(i), derinlik + 1);
            continue;
        } else {
            continue;
        }
        QPDFObjectHandle tur = sozluk.getKey("/Type");
        if (tur.isNameAndEquals("/Page") || tur.isNameAndEquals("/Pages")) continue;
        for (const std::string& anahtar : sozluk.getKeys()) {
            // Üst düğümler ve kütüphanenin okumadığı bilgi akışları (XMP
            // üst verisi, uygulama verisi) dolaşılmaz.
            if (KAYNAKTA_DOLASILMAYAN.count(anahtar)) continue;
            QPDFObjectHandle deger = sozluk.getKey(anahtar);
            if (deger.isStream() || deger.isDictionary() || deger.isArray()) yigin.emplace_back(deger, derinlik + 1);
        }
    }
}

bool matris_oku(QPDFObjectHandle dizi, Matris& m) {
    if (!dizi.isArray() || dizi.getArrayNItems() != 6) return false;
    double v[6];
    for (int i = 0; i < 6; ++i) {
        QPDFObjectHandle o = dizi.getArrayItem(i);
        if (!o.isNumber()) return false;
        v[i] = o.getNumericValue();
    }
    m = {v[0], v[1], v[2], v[3], v[4], v[5]};
    return true;
}

// ---- yazı tipleri: yalnızca boşluk karakterini bulmak için gereken kadarı ----

struct YaziTipi {
    bool gecerli = false;        // kodlar, genişlikler ve boşluk kodları çözülebildi
    bool cift_bayt = false;      // Type0 + Identity-H: her kod 2 bayt
    bool type3 = false;          // glifleri içerik akışı (CharProcs)
    CizimIsi glif;               // Type3: en pahalı glifin bir çizilişi (önizlemede ölçülür)
    std::map<unsigned, double> genislik;                            // kod -> 1/1000 birim
    std::vector<std::tuple<unsigned, unsigned, double>> araliklar;  // CID aralığı genişlikleri
    double varsayilan = 0;
    std::set<unsigned> bosluk_kodlari;

    double genislik_bul(unsigned kod) const {
        auto b = genislik.find(kod);
        if (b != genislik.end()) return b->second;
        for (const auto& [alt, ust, g] : araliklar)
            if (kod >= alt && kod <= ust) return g;
        return varsayilan;
    }
};

bool bosluk_unicode(unsigned u) { return u == 0x20 || u == 0xA0 || u == 0x09; }

unsigned onaltilik(const std::string& s) {
    unsigned v = 0;
    for (char c : s) {
        v <<= 4;
        if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
    }
    return v;
}

// ToUnicode CMap'inden boşluğa eşlenen kodlar.
void tounicode_bosluklari(QPDFObjectHandle akis, Butce& butce, std::set<unsigned>& kodlar) {
    const std::string s = kaynak_akisi_oku(akis, butce);
    std::vector<std::string> ogeler;   // "<hex", "[", "]", kelimeler
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '<') {
            const size_t son = s.find('>', i + 1);
            if (son == std::string::npos) break;
            std::string h;
            for (size_t j = i + 1; j < son; ++j)
                if (std::isxdigit(static_cast<unsigned char>(s[j]))) h += s[j];
            ogeler.push_back("<" + h);
            i = son + 1;
        } else if (c == '[' || c == ']') {
            ogeler.emplace_back(1, c);
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            size_t j = i;
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && s[j] != '<' && s[j] != '[' &&
                   s[j] != ']')
                ++j;
            ogeler.push_back(s.substr(i, j - i));
            i = j;
        }
    }
    auto hex = [](const std::string& o) { return o.size() >= 1 && o[0] == '<'; };
    auto tek_birim = [](const std::string& o, unsigned& u) {   // tek UTF-16 birimi mi?
        const std::string h = o.substr(1);
        if (h.size() != 4) return false;
        u = onaltilik(h);
        return true;
    };
    for (size_t i = 0; i < ogeler.size(); ++i) {
        if (ogeler[i] == "beginbfchar") {
            for (++i; i + 1 < ogeler.size() && ogeler[i] != "endbfchar"; i += 2) {
                unsigned u;
                if (hex(ogeler[i]) && hex(ogeler[i + 1]) && tek_birim(ogeler[i + 1], u) && bosluk_unicode(u))
                    kodlar.insert(onaltilik(ogeler[i].substr(1)));
            }
        } else if (ogeler[i] == "beginbfrange") {
            for (++i; i + 2 < ogeler.size() && ogeler[i] != "endbfrange";) {
                if (!hex(ogeler[i]) || !hex(ogeler[i + 1])) { ++i; continue; }
                const unsigned alt = onaltilik(ogeler[i].substr(1)), ust = onaltilik(ogeler[i + 1].substr(1));
                if (ogeler[i + 2] == "[") {
                    size_t j = i + 3;
                    for (unsigned kod = alt; j < ogeler.size() && ogeler[j] != "]"; ++j, ++kod) {
                        unsigned u;
                        if (tek_birim(ogeler[j], u) && bosluk_unicode(u)) kodlar.insert(kod);
                    }
                    i = j + 1;
                } else {
                    unsigned d;
                    if (tek_birim(ogeler[i + 2], d))
                        for (unsigned t : {0x20u, 0xA0u, 0x09u})
                            if (t >= d && t - d <= ust - alt) kodlar.insert(alt + (t - d));
                    i += 3;
                }
            }
        }
    }
}

YaziTipi yazi_tipi_coz(QPDFObjectHandle f, Butce& butce) {
    YaziTipi y;
    if (!f.isDictionary()) return y;
    QPDFObjectHandle alt_tur = f.getKey("/Subtype");
    QPDFObjectHandle tu = f.getKey("/ToUnicode");
    if (alt_tur.isNameAndEquals("/Type0")) {
        if (!f.getKey("/Encoding").isNameAndEquals("/Identity-H")) return y;
        y.cift_bayt = true;
        QPDFObjectHandle alt = f.getKey("/DescendantFonts");
        if (alt.isArray() && alt.getArrayNItems() > 0) alt = alt.getArrayItem(0);
        if (!alt.isDictionary()) return y;
        y.varsayilan = alt.getKey("/DW").isNumber() ? alt.getKey("/DW").getNumericValue() : 1000.0;
        QPDFObjectHandle w = alt.getKey("/W");
        if (w.isArray()) {
            const int n = w.getArrayNItems();
            for (int i = 0; i < n;) {
                QPDFObjectHandle a = w.getArrayItem(i);
                if (!a.isInteger()) break;
                const unsigned ilk = static_cast<unsigned>(a.getIntValue());
                if (i + 1 < n && w.getArrayItem(i + 1).isArray()) {
                    QPDFObjectHandle dizi = w.getArrayItem(i + 1);
                    for (int k = 0; k < dizi.getArrayNItems(); ++k)
                        if (dizi.getArrayItem(k).isNumber())
                            y.genislik[ilk + static_cast<unsigned>(k)] = dizi.getArrayItem(k).getNumericValue();
                    i += 2;
                } else if (i + 2 < n && w.getArrayItem(i + 1).isInteger() && w.getArrayItem(i + 2).isNumber()) {
                    y.araliklar.emplace_back(ilk, static_cast<unsigned>(w.getArrayItem(i + 1).getIntValue()),
                                             w.getArrayItem(i + 2).getNumericValue());
                    i += 3;
                } else {
                    break;
                }
            }
        }
        if (!tu.isStream()) return y;   // boşluğun hangi kod olduğu bilinemez
        tounicode_bosluklari(tu, butce, y.bosluk_kodlari);
        y.gecerli = true;
        return y;
    }
    if (alt_tur.isNameAndEquals("/Type3")) {
        y.type3 = true;
        return y;
    }
    // Basit yazı tipi: tek baytlık kodlar, /Widths zorunlu.
    QPDFObjectHandle ilk = f.getKey("/FirstChar"), w = f.getKey("/Widths");
    if (!ilk.isInteger() || !w.isArray()) return y;
    // Kodlar işaretsiz sayılır: bozuk dosyadaki dev /FirstChar taşma yapmaz.
    const unsigned ilk_kod = static_cast<unsigned>(ilk.getIntValue());
    for (int k = 0; k < w.getArrayNItems(); ++k)
        if (w.getArrayItem(k).isNumber())
            y.genislik[ilk_kod + static_cast<unsigned>(k)] = w.getArrayItem(k).getNumericValue();
    QPDFObjectHandle tanim = f.getKey("/FontDescriptor");
    if (tanim.isDictionary() && tanim.getKey("/MissingWidth").isNumber())
        y.varsayilan = tanim.getKey("/MissingWidth").getNumericValue();
    if (tu.isStream()) {
        tounicode_bosluklari(tu, butce, y.bosluk_kodlari);
    } else {
        y.bosluk_kodlari.insert(32);
        QPDFObjectHandle kodlama = f.getKey("/Encoding");
        QPDFObjectHandle farklar = kodlama.isDictionary() ? kodlama.getKey("/Differences") : QPDFObjectHandle();
        if (farklar.isArray()) {
            unsigned kod = 0;
            for (int k = 0; k < farklar.getArrayNItems(); ++k) {
                QPDFObjectHandle o = farklar.getArrayItem(k);
                if (o.isInteger()) {
                    kod = static_cast<unsigned>(o.getIntValue());
                } else if (o.isName()) {
                    const std::string ad = o.getName();
                    if (ad == "/space" || ad == "/nbspace" || ad == "/nonbreakingspace" || ad == "/uni00A0")
                        y.bosluk_kodlari.insert(kod);
                    else
                        y.bosluk_kodlari.erase(kod);
                    ++kod;
                }
            }
        }
    }
    y.gecerli = true;
    return y;
}

struct Parca {
    double x1, y1, x2, y2;
};

struct AltYol {
    std::vector<Parca> parcalar;
    double bas_x = 0, bas_y = 0, cari_x = 0, cari_y = 0;
    bool kapali = false;
};

// Döşeme deseni (PatternType 1): bir hücresinin alanı ve çizimi.
struct Desen {
    QPDFObjectHandle akis;
    double adim_alani = 0;   // |XStep x YStep| x desen matrisinin ölçeği (desenin üst uzayında)
    Matris matris;
};

struct GrafikDurumu {
    Matris ctm;
    double tc = 0, tw = 0, th = 1, tl = 0, ts = 0, tfs = 0;   // metin durumu
    const YaziTipi* yazi = nullptr;
    bool yazi_var = false;   // Tf görüldü
    bool yazi_eksik = false;   // Tf'nin yazı tipi (ya da kaynakları) dosyada olmayan bir nesne
    double kalinlik = 1;     // çizgi kalınlığı (kullanıcı uzayında)
    // Dolgu ve çizgi rengi döşeme deseniyse deseni (önizleme).
    const Desen* dolgu_deseni = nullptr;
    const Desen* cizgi_deseni = nullptr;
};

// Bir sayfa boyunca ortak olan çıktı, bütçe ve önbellekler.
struct Toplayici {
    explicit Toplayici(Butce& b) : butce(b) {}
    IcerikSonucu sonuc;
    Butce& butce;
    std::set<QPDFObjGen> ziyaret;                 // açık formlar (kendini çağırmaya karşı)
    std::map<QPDFObjGen, YaziTipi> yazi_tipleri;  // dolaylı yazı tipleri
    // Dolaysız yazı tipleri: kaynak sözlüğünün sahibi (sayfa ya da form) ve
    // adıyla, bir kez (her çizişte yeniden çözülmez, birikmez).
    std::map<std::pair<QPDFObjGen, std::string>, YaziTipi> dogrudan;
    std::map<QPDFObjGen, Desen> desenler;         // döşeme desenleri (akışlar dolaylıdır)
};

// İçerik akışındaki bir işlenen: yalnızca kenar ve boşluk için gerekenler.
struct Islenen {
    enum Tur { Sayi, Metin, Ad, Dizi, Dogru, Diger } tur = Diger;   // Dogru: true
    double sayi = 0;
    std::string metin;           // Metin: çözülmüş bayt dizisi; Ad: "/Ad"
    std::vector<Islenen> dizi;
};

bool sayi_oku(const std::string& s, double& v) {
    const char* bas = s.data();
    const char* son = s.data() + s.size();
    if (bas != son && *bas == '+') ++bas;
    const auto r = std::from_chars(bas, son, v);   // yerel ayardan bağımsız
    return r.ec == std::errc() && std::isfinite(v);
}

// İşlecin kodu: baytları tek bir sayıda (PDF işleçleri en çok üç bayttır;
// daha uzun bir sözcük hiçbir işleç değildir: 0).
constexpr unsigned islec(std::string_view s) {
    if (s.empty() || s.size() > 3) return 0;
    unsigned kod = 0;
    for (std::size_t i = 0; i < s.size(); ++i) kod |= static_cast<unsigned>(static_cast<unsigned char>(s[i])) << (8 * i);
    return kod;
}

class AkisOkuyucu {
public:
    // `sahip`: kaynak sözlüğünü taşıyan sayfa ya da form.
    AkisOkuyucu(const GrafikDurumu& gd, QPDFObjectHandle kaynaklar, QPDFObjGen sahip, Toplayici& t, int derinlik)
        : gd_(gd), taban_(gd.ctm), kaynaklar_(kaynaklar), sahip_(sahip), t_(t), derinlik_(derinlik) {}

    // Bir form akışını (sayfanın çizdiği form ya da bir notun görünümü)
    // sayfanın bütçesiyle açar ve işler; işlenirken açık formlar arasındadır
    // (kendini çağırmaya karşı).
    static void form_oku(QPDFObjectHandle akis, const GrafikDurumu& gd, QPDFObjectHandle kaynaklar,
                         QPDFObjGen kaynak_sahibi, Toplayici& t, int derinlik) {
        const QPDFObjGen kimlik = akis.getObjGen();
        const std::string veri = akis_oku(akis, t.butce);
        t.ziyaret.insert(kimlik);
        AkisOkuyucu(gd, kaynaklar, kaynak_sahibi, t, derinlik).oku(veri);
        t.ziyaret.erase(kimlik);
    }

    // Bir çizimin (Type3 glifi, desen hücresi) bir çizilişinin işi: akışı
    // sonucu kullanılmayan bir toplayıcıyla bir kez okunur (harcadığı iş ve
    // resim baytları sayfanın bütçesine de sayılır). Akış sayfanın
    // kaynaklarındandır: baytları yeniden sayılmaz. Sayfada bir kez ölçülür;
    // ölçülürken kendini kullanan çizim orada sıfır sayılır.
    static CizimIsi olc(QPDFObjectHandle akis, const GrafikDurumu& gd, QPDFObjectHandle kaynaklar, Butce& butce,
                        int derinlik) {
        const QPDFObjGen kimlik = akis.getObjGen();
        auto b = butce.olculen.find(kimlik);
        if (b != butce.olculen.end()) return b->second;
        if (!butce.olculuyor.insert(kimlik).second) return {};
        const std::size_t is = butce.is, resim = butce.resim;
        {
            const std::string veri = kaynak_akisi_oku(akis, butce);
            Toplayici bos(butce);
            AkisOkuyucu(gd, kaynaklar, kimlik, bos, derinlik).oku(veri);
        }
        butce.olculuyor.erase(kimlik);
        return butce.olculen.emplace(kimlik, CizimIsi{butce.is - is, butce.resim - resim}).first->second;
    }

    // Bir içerik akışını (çözülmüş baytlar) baştan sona işler. Baytlar
    // kopyalanmaz: ayrıştırıcı `icerik`i yerinde okur.
    void oku(const std::string& icerik) {
        Buffer sarici(reinterpret_cast<unsigned char*>(const_cast<char*>(icerik.data())), icerik.size());
        auto kaynak = std::make_shared<BufferInputSource>("icerik", &sarici, false);
        QPDFTokenizer tok;
        tok.allowEOF();
        std::vector<std::vector<Islenen>> diziler;   // açık [ ... ] yığını
        std::size_t atlanan_dizi = 0;                // EN_DERIN_DIZI'nin altındaki açık diziler
        int sozluk = 0;                              // açık << ... >> derinliği
        auto ekle = [&](Islenen i) {
            if (sozluk > 0 || atlanan_dizi > 0) return;
            if (!diziler.empty()) {
                if (diziler.back().size() < EN_UZUN_DIZI) diziler.back().push_back(std::move(i));
            } else {
                // Kütüphane bir işlecin ancak 33 işlenenini tutar; fazlasının
                // her biri için hata kaydı yazar (sözcükten pahalı).
                if (++bekleyen_ > KUTUPHANE_ISLENEN_SINIRI) t_.butce.is_ekle(FAZLA_ISLENEN_ISI - 1);
                if (satir_ici_) satir_ici_oge(i);
                // Bir işleç en çok son altı işlenenine bakar: işleçsiz uzun
                // bir sayı dizisi birikmez.
                if (islenenler_.size() >= EN_COK_ISLENEN)
                    islenenler_.erase(islenenler_.begin(), islenenler_.begin() + EN_COK_ISLENEN / 2);
                islenenler_.push_back(std::move(i));
            }
        };
        const size_t boy = icerik.size();
        for (;;) {
            // Boşluklar ve açıklamalar burada, doğrudan metinde atlanır
            // (ayrıştırıcı da atlardı ama bayt bayt, yavaşça): yalnız
            // boşluklardan oluşan megabaytlarca içerik hızla geçilir.
            {
                size_t k = static_cast<size_t>(kaynak->tell());
                const size_t bas = k;
                while (k < boy) {
                    const char c = icerik[k];
                    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0') {
                        ++k;
                    } else if (c == '%') {
                        while (k < boy && icerik[k] != '\n' && icerik[k] != '\r') ++k;
                    } else {
                        break;
                    }
                }
                if (k != bas) kaynak->seek(static_cast<qpdf_offset_t>(k), SEEK_SET);
            }
            const QPDFTokenizer::Token t = tok.readToken(kaynak, "icerik", true);
            if (t.getType() == QPDFTokenizer::tt_eof) return;
            // Her sözcük (işlenen ya da işleç) kütüphanenin bir iş birimi.
            t_.butce.is_ekle(1);
            switch (t.getType()) {
                case QPDFTokenizer::tt_integer:
                case QPDFTokenizer::tt_real: {
                    Islenen i;
                    if (sayi_oku(t.getValue(), i.sayi)) i.tur = Islenen::Sayi;
                    ekle(std::move(i));
                    break;
                }
                case QPDFTokenizer::tt_name:
                case QPDFTokenizer::tt_string: {
                    // Metin dizileri basılan metnin sınırına sayılır (metin
                    // çıkarıcı her birini glif glif işler).
                    if (t.getType() == QPDFTokenizer::tt_string) t_.butce.metin_ekle(t.getValue().size());
                    Islenen i;
                    i.tur = t.getType() == QPDFTokenizer::tt_name ? Islenen::Ad : Islenen::Metin;
                    i.metin = t.getValue();
                    ekle(std::move(i));
                    break;
                }
                case QPDFTokenizer::tt_array_open:
                    if (sozluk == 0) {
                        if (diziler.size() < EN_DERIN_DIZI && atlanan_dizi == 0)
                            diziler.emplace_back();
                        else
                            ++atlanan_dizi;
                    }
                    break;
                case QPDFTokenizer::tt_array_close:
                    if (sozluk == 0 && atlanan_dizi > 0) {
                        --atlanan_dizi;
                    } else if (sozluk == 0 && !diziler.empty()) {
                        Islenen i;
                        i.tur = Islenen::Dizi;
                        i.dizi = std::move(diziler.back());
                        diziler.pop_back();
                        ekle(std::move(i));
                    }
                    break;
                case QPDFTokenizer::tt_bool: {
                    Islenen i;
                    if (t.getValue() == "true") i.tur = Islenen::Dogru;
                    ekle(std::move(i));
                    break;
                }
                case QPDFTokenizer::tt_dict_open: ++sozluk; break;
                case QPDFTokenizer::tt_dict_close:
                    if (sozluk > 0 && --sozluk == 0) ekle(Islenen{});
                    break;
                case QPDFTokenizer::tt_word:
                    if (sozluk > 0 || !diziler.empty()) break;   // bozuk akış: yoksay
                    bekleyen_ = 0;
                    if (islec(t.getValue()) == islec("BI")) {   // satır içi resmin sözlüğü başlar
                        satir_ici_ = true;
                        resim_ = {};
                    } else if (islec(t.getValue()) == islec("ID")) {   // satır içi resim verisini atla
                        satir_ici_resmi_say();
                        char c = ' ';
                        kaynak->read(&c, 1);
                        tok.expectInlineImage(kaynak);
                        tok.readToken(kaynak, "icerik", true);
                    } else {
                        isle(t.getValue());
                    }
                    islenenler_.clear();
                    break;
                default: ekle(Islenen{}); break;
            }
        }
    }

private:
    // Satır içi resmin (BI ... ID) sözlüğünden boyu belirleyenler; aynı
    // anahtar birden çok kez yazılmışsa en büyüğü.
    struct SatirIciResim {
        std::string anahtar;   // değeri beklenen anahtar
        long long en = 0, boy = 0, bilesen = 0, bit = 0;
        bool maske = false;
    };

    GrafikDurumu gd_;
    Matris taban_;   // akışın varsayılan uzayı (desenler bu uzaya göre döşenir)
    std::vector<GrafikDurumu> yigin_;
    std::size_t atlanan_q_ = 0;   // EN_DERIN_YIGIN'in altındaki "q"lar
    QPDFObjectHandle kaynaklar_;
    QPDFObjGen sahip_;
    Toplayici& t_;
    int derinlik_;
    std::vector<Islenen> islenenler_;
    std::size_t bekleyen_ = 0;   // son işleçten beri gelen işlenenler
    bool satir_ici_ = false;     // BI ile ID arası
    SatirIciResim resim_;
    std::vector<AltYol> yol_;
    // Yolun aygıt uzayındaki kutusu (kontrol noktaları dahil).
    bool kutu_var_ = false;
    double kx0_ = 0, ky0_ = 0, kx1_ = 0, ky1_ = 0;
    Matris tm_, tlm_;   // metin matrisi ve satır matrisi

    bool sayilar(size_t adet, double* v) {
        if (islenenler_.size() < adet) return false;
        const size_t bas = islenenler_.size() - adet;
        for (size_t i = 0; i < adet; ++i) {
            if (islenenler_[bas + i].tur != Islenen::Sayi) return false;
            v[i] = islenenler_[bas + i].sayi;
        }
        return true;
    }

    AltYol& cari_alt_yol() {
        if (yol_.empty()) yol_.emplace_back();
        return yol_.back();
    }

    // Yolun kutusuna aygıt uzayında bir nokta katar.
    void kutuya_kat(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        if (!kutu_var_) {
            kx0_ = kx1_ = x;
            ky0_ = ky1_ = y;
            kutu_var_ = true;
            return;
        }
        kx0_ = std::min(kx0_, x);
        kx1_ = std::max(kx1_, x);
        ky0_ = std::min(ky0_, y);
        ky1_ = std::max(ky1_, y);
    }
    void kontrol_noktasi(double x, double y) {
        auto [dx, dy] = gd_.ctm.uygula(x, y);
        kutuya_kat(dx, dy);
    }

    void tasi(double x, double y) {
        auto [dx, dy] = gd_.ctm.uygula(x, y);
        kutuya_kat(dx, dy);
        AltYol a;
        a.bas_x = a.cari_x = dx;
        a.bas_y = a.cari_y = dy;
        yol_.push_back(a);
    }

    void cizgi(double x, double y) {
        auto [dx, dy] = gd_.ctm.uygula(x, y);
        kutuya_kat(dx, dy);
        AltYol& a = cari_alt_yol();
        a.parcalar.push_back({a.cari_x, a.cari_y, dx, dy});
        a.cari_x = dx;
        a.cari_y = dy;
    }

    void egri_sonu(double x, double y) {   // eğriler kenar vermez, yalnızca noktayı taşır
        auto [dx, dy] = gd_.ctm.uygula(x, y);
        kutuya_kat(dx, dy);
        AltYol& a = cari_alt_yol();
        a.cari_x = dx;
        a.cari_y = dy;
    }

    void kapat() {
        if (yol_.empty()) return;
        AltYol& a = yol_.back();
        if (!a.kapali) a.parcalar.push_back({a.cari_x, a.cari_y, a.bas_x, a.bas_y});
        a.kapali = true;
        a.cari_x = a.bas_x;
        a.cari_y = a.bas_y;
    }

    void yolu_bitir() {
        yol_.clear();
        kutu_var_ = false;
    }

    // Yol boyanır: kenarları sonuca; dolgu ya da çizgi rengi döşeme
    // deseniyse hücreleri bütçeye.
    void boya(bool doldur, bool ciz) {
        if (doldur && gd_.dolgu_deseni) desen_boya(*gd_.dolgu_deseni, yol_alani(0));
        if (ciz && gd_.cizgi_deseni) {
            const Matris& m = gd_.ctm;
            const double kalinlik = std::fabs(gd_.kalinlik) * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
            desen_boya(*gd_.cizgi_deseni, yol_alani(std::max(kalinlik, 1.0) / 2));
        }
        for (AltYol& a : yol_) {
            if (doldur && !a.kapali) a.parcalar.push_back({a.cari_x, a.cari_y, a.bas_x, a.bas_y});
            for (const Parca& p : a.parcalar) kenar_ekle(p);
        }
        yolu_bitir();
    }

    // ---- döşeme desenleri (önizleme) ----

    // Aygıt uzayındaki bir kutunun görünen sayfayla kesişiminin alanı.
    double alan(double x0, double y0, double x1, double y1) const {
        const double g = std::min(x1, t_.butce.sayfa_eni) - std::max(x0, 0.0);
        const double y = std::min(y1, t_.butce.sayfa_boyu) - std::max(y0, 0.0);
        return g > 0 && y > 0 ? g * y : 0;
    }
    double sayfa_alani() const { return alan(0, 0, t_.butce.sayfa_eni, t_.butce.sayfa_boyu); }
    // Boyanan yolun alanı (çizgide kalınlığın yarısı kadar genişletilmiş).
    double yol_alani(double pay) const {
        return kutu_var_ ? alan(kx0_ - pay, ky0_ - pay, kx1_ + pay, ky1_ + pay) : 0;
    }
    // Birim karenin (resim maskesi) alanı.
    double birim_kare_alani() const {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool ilk = true;
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
            auto [x, y] = gd_.ctm.uygula(u, v);
            x0 = ilk ? x : std::min(x0, x);
            x1 = ilk ? x : std::max(x1, x);
            y0 = ilk ? y : std::min(y0, y);
            y1 = ilk ? y : std::max(y1, y);
            ilk = false;
        }
        return std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) ? alan(x0, y0, x1, y1)
                                                                                                  : sayfa_alani();
    }

    // scn / SCN: son işlenen bir döşeme deseninin adıysa o desen (yalnız
    // önizlemede; metin çıkarıcı desenleri çizmez).
    const Desen* desen_bul() {
        if (!t_.butce.dosya.sinirlar.resimler || islenenler_.empty() || islenenler_.back().tur != Islenen::Ad ||
            !kaynaklar_.isDictionary())
            return nullptr;
        QPDFObjectHandle desenler = kaynaklar_.getKey("/Pattern");
        if (!desenler.isDictionary()) return nullptr;
        QPDFObjectHandle d = desenler.getKey(islenenler_.back().metin);
        if (!d.isStream() || !d.isIndirect()) return nullptr;
        auto b = t_.desenler.find(d.getObjGen());
        if (b != t_.desenler.end()) return &b->second;
        QPDFObjectHandle s = d.getDict();
        if (!s.getKey("/PatternType").isInteger() || s.getKey("/PatternType").getIntValue() != 1) return nullptr;
        Desen desen;
        desen.akis = d;
        matris_oku(s.getKey("/Matrix"), desen.matris);
        auto sayi = [&](const char* ad) { return s.getKey(ad).isNumber() ? s.getKey(ad).getNumericValue() : 0.0; };
        const Matris& m = desen.matris;
        desen.adim_alani = std::fabs(sayi("/XStep") * sayi("/YStep") * (m.a * m.d - m.b * m.c));
        return &t_.desenler.emplace(d.getObjGen(), std::move(desen)).first->second;
    }

    // Döşeme deseniyle aygıt uzayında `boyanan` punto² boyanır: hücre sayısı
    // (boyanan alan / hücrenin aygıt uzayındaki alanı, en az 1) kez hücrenin
    // çizimi. Hücresi sıfır ya da ölçülemeyecek kadar küçük desen sınırsız
    // sayılır.
    void desen_boya(const Desen& d, double boyanan) {
        const double hucre = d.adim_alani * std::fabs(taban_.a * taban_.d - taban_.b * taban_.c);
        double adet = hucre > 0 ? std::ceil(boyanan / hucre) : HUGE_VAL;
        if (!(adet >= 1)) adet = std::isnan(adet) ? HUGE_VAL : 1;
        constexpr double TAVAN = static_cast<double>(std::size_t{1} << 62);
        if (derinlik_ + 1 >= EN_DERIN_FORM) throw IcerikSiniriAsildi(Sinir::SayfaIsi);
        QPDFObjectHandle akis = d.akis;
        QPDFObjectHandle k = akis.getDict().getKey("/Resources");
        if (!k.isDictionary()) k = kaynaklar_;
        GrafikDurumu hucre_durumu;
        hucre_durumu.ctm = ardarda(d.matris, taban_);
        const CizimIsi is = olc(akis, hucre_durumu, k, t_.butce, derinlik_ + 1);
        t_.butce.cizim_isi_ekle(is, adet >= TAVAN ? static_cast<std::size_t>(TAVAN) : static_cast<std::size_t>(adet));
    }

    void kenar_ekle(const Parca& p) {
        if (!std::isfinite(p.x1) || !std::isfinite(p.y1) || !std::isfinite(p.x2) || !std::isfinite(p.y2)) return;
        const double dx = std::fabs(p.x2 - p.x1), dy = std::fabs(p.y2 - p.y1);
        if (dy < EKSEN_TOLERANSI && dx >= EKSEN_TOLERANSI) {
            t_.sonuc.kenarlar.push_back({true, (p.y1 + p.y2) / 2, std::min(p.x1, p.x2), std::max(p.x1, p.x2)});
        } else if (dx < EKSEN_TOLERANSI && dy >= EKSEN_TOLERANSI) {
            t_.sonuc.kenarlar.push_back({false, (p.x1 + p.x2) / 2, std::min(p.y1, p.y2), std::max(p.y1, p.y2)});
        }
    }

    void form_ciz() {
        if (islenenler_.empty() || islenenler_.back().tur != Islenen::Ad) return;
        // Çizilen nesne (ya da onu taşıyan kaynaklar) dosyada yoksa sayfa okunamaz.
        if (eksik(kaynaklar_)) throw std::runtime_error("çizilen nesne dosyada yok");
        if (!kaynaklar_.isDictionary()) return;
        QPDFObjectHandle xler = kaynaklar_.getKey("/XObject");
        if (eksik(xler)) throw std::runtime_error("çizilen nesne dosyada yok");
        if (!xler.isDictionary()) return;
        QPDFObjectHandle x = xler.getKey(islenenler_.back().metin);
        if (eksik(x)) throw std::runtime_error("çizilen nesne dosyada yok");
        if (!x.isStream()) return;
        QPDFObjectHandle sozluk = x.getDict();
        if (sozluk.getKey("/Subtype").isNameAndEquals("/Image")) {
            // Desenle boyanan resim maskesi.
            QPDFObjectHandle maske = sozluk.getKey("/ImageMask");
            if (gd_.dolgu_deseni && maske.isBool() && maske.getBoolValue())
                desen_boya(*gd_.dolgu_deseni, birim_kare_alani());
            return;
        }
        if (!sozluk.getKey("/Subtype").isNameAndEquals("/Form")) return;
        // Her çiziliş, boş bir form da, kütüphanenin bir form kurma işidir.
        t_.butce.is_ekle(FORM_CIZIM_ISI);
        const QPDFObjGen kimlik = x.getObjGen();
        if (t_.ziyaret.count(kimlik)) return;   // kendini çağıran form
        // Kütüphane bundan derindeki formları da çizer: işleri sayılamaz.
        if (derinlik_ >= EN_DERIN_FORM) throw IcerikSiniriAsildi(Sinir::SayfaIsi);
        GrafikDurumu form_durumu = gd_;
        Matris m;
        if (matris_oku(sozluk.getKey("/Matrix"), m)) form_durumu.ctm = ardarda(m, gd_.ctm);
        QPDFObjectHandle form_kaynaklari = sozluk.getKey("/Resources");
        if (!form_kaynaklari.isDictionary()) form_kaynaklari = kaynaklar_;
        // Her çizişte yeniden açılır ve bütçeye sayılır: metin çıkarıcı da
        // formu her çizişte baştan işler.
        form_oku(x, form_durumu, form_kaynaklari,
                 sozluk.getKey("/Resources").isDictionary() ? kimlik : sahip_, t_, derinlik_ + 1);
    }

    // ---- satır içi resimler ----

    // BI ile ID arasındaki sözlüğün bir öğesi (anahtar ya da değeri).
    void satir_ici_oge(const Islenen& i) {
        SatirIciResim& r = resim_;
        if (r.anahtar.empty()) {
            if (i.tur == Islenen::Ad) r.anahtar = i.metin;
            return;
        }
        const std::string a = std::move(r.anahtar);
        r.anahtar.clear();
        if (i.tur == Islenen::Sayi) {
            const long long n = i.sayi > 0 ? static_cast<long long>(std::min(i.sayi, 1e15)) : 0;
            if (a == "/W" || a == "/Width") r.en = std::max(r.en, n);
            else if (a == "/H" || a == "/Height") r.boy = std::max(r.boy, n);
            else if (a == "/BPC" || a == "/BitsPerComponent") r.bit = std::max(r.bit, n);
        } else if (a == "/IM" || a == "/ImageMask") {
            r.maske = r.maske || i.tur == Islenen::Dogru;
        } else if (a == "/CS" || a == "/ColorSpace") {
            r.bilesen = std::max(r.bilesen, satir_ici_bileseni(i));
        }
    }

    // Satır içi resmin renk uzayı: kısaltma, kaynaklardaki bir ad ya da dizi.
    long long satir_ici_bileseni(const Islenen& renk) {
        if (renk.tur == Islenen::Ad) {
            QPDFObjectHandle uzaylar =
                kaynaklar_.isDictionary() ? kaynaklar_.getKey("/ColorSpace") : QPDFObjectHandle();
            if (uzaylar.isDictionary() && uzaylar.hasKey(renk.metin)) return renk_bileseni(uzaylar.getKey(renk.metin));
            return renk_bileseni(QPDFObjectHandle::newName(renk.metin));
        }
        if (renk.tur == Islenen::Dizi && !renk.dizi.empty() && renk.dizi[0].tur == Islenen::Ad) {
            const std::string& tur = renk.dizi[0].metin;
            if (tur == "/I" || tur == "/Indexed") return 1;
            if (tur == "/DeviceN" && renk.dizi.size() > 1 && renk.dizi[1].tur == Islenen::Dizi)
                return std::max<long long>(1, static_cast<long long>(renk.dizi[1].dizi.size()));
        }
        return 3;
    }

    // Satır içi resim, bildirdiği açılmış boyuyla her kipte sayılır: metin
    // çıkarıcı da o kadar baytı tek tek geçer (verisi daha kısa olsa bile).
    void satir_ici_resmi_say() {
        satir_ici_ = false;
        const SatirIciResim& r = resim_;
        t_.butce.resim_ekle(r.maske ? resim_boyu(r.en, r.boy, 1, 1)
                                    : resim_boyu(r.en, r.boy, r.bilesen ? r.bilesen : 3, r.bit ? r.bit : 8));
        if (r.maske && gd_.dolgu_deseni) desen_boya(*gd_.dolgu_deseni, birim_kare_alani());
    }

    // ---- metin ----

    void yazi_tipi_sec() {
        double boyut;
        if (islenenler_.size() < 2 || islenenler_[islenenler_.size() - 2].tur != Islenen::Ad || !sayilar(1, &boyut))
            return;
        gd_.tfs = boyut;
        gd_.yazi = nullptr;
        gd_.yazi_var = true;
        gd_.yazi_eksik = eksik(kaynaklar_);
        if (!kaynaklar_.isDictionary()) return;
        QPDFObjectHandle fontlar = kaynaklar_.getKey("/Font");
        gd_.yazi_eksik = eksik(fontlar);
        if (!fontlar.isDictionary()) return;
        QPDFObjectHandle f = fontlar.getKey(islenenler_[islenenler_.size() - 2].metin);
        gd_.yazi_eksik = eksik(f);
        if (!f.isDictionary()) return;
        if (f.isIndirect()) {
            auto b = t_.yazi_tipleri.find(f.getObjGen());
            if (b == t_.yazi_tipleri.end()) b = t_.yazi_tipleri.emplace(f.getObjGen(), yazi_tipi_kur(f)).first;
            gd_.yazi = &b->second;
        } else {
            const auto anahtar = std::make_pair(sahip_, islenenler_[islenenler_.size() - 2].metin);
            auto b = t_.dogrudan.find(anahtar);
            if (b == t_.dogrudan.end()) b = t_.dogrudan.emplace(anahtar, yazi_tipi_kur(f)).first;
            gd_.yazi = &b->second;
        }
    }

    YaziTipi yazi_tipi_kur(QPDFObjectHandle f) {
        YaziTipi y = yazi_tipi_coz(f, t_.butce);
        if (y.type3 && t_.butce.dosya.sinirlar.resimler) y.glif = type3_glif_isi(f);
        return y;
    }

    // Önizlemede bir Type3 glifinin çizilişi: bir form kurma işi ve en
    // pahalı glif akışının (CharProcs) işi ve resimleri.
    CizimIsi type3_glif_isi(QPDFObjectHandle f) {
        CizimIsi en_buyuk;
        QPDFObjectHandle glifler = f.getKey("/CharProcs");
        if (glifler.isDictionary()) {
            if (derinlik_ + 1 >= EN_DERIN_FORM) throw IcerikSiniriAsildi(Sinir::SayfaIsi);
            QPDFObjectHandle k = f.getKey("/Resources");
            if (!k.isDictionary()) k = kaynaklar_;
            for (const std::string& ad : glifler.getKeys()) {
                QPDFObjectHandle g = glifler.getKey(ad);
                if (!g.isStream()) continue;
                const CizimIsi c = olc(g, gd_, k, t_.butce, derinlik_ + 1);
                en_buyuk.is = std::max(en_buyuk.is, c.is);
                en_buyuk.resim = std::max(en_buyuk.resim, c.resim);
            }
        }
        en_buyuk.is += FORM_CIZIM_ISI;
        return en_buyuk;
    }

    void satir_tasi(double tx, double ty) {
        tlm_ = ardarda({1, 0, 0, 1, tx, ty}, tlm_);
        tm_ = tlm_;
    }

    void metin_bas(const std::string& baytlar) {
        // Yazı tipi dosyada yok: kütüphane bu yazıyı hiç basmaz (sayfanın
        // metni eksik kalırdı).
        if (gd_.yazi_eksik && !baytlar.empty()) throw std::runtime_error("yazının yazı tipi dosyada yok");
        const YaziTipi* y = gd_.yazi;
        // Type3 glifi bir çizimdir: metin çıkarıcıda bir birim, önizlemede
        // glif akışı (kodu tek bayt).
        if (y && y->type3) t_.butce.cizim_isi_ekle(y->glif, baytlar.size());
        if (!y || !y->gecerli) {
            if (!baytlar.empty()) t_.sonuc.bosluklar_tam = false;
            return;
        }
        const size_t adim = y->cift_bayt ? 2 : 1;
        for (size_t i = 0; i + adim <= baytlar.size(); i += adim) {
            unsigned kod = static_cast<unsigned char>(baytlar[i]);
            if (adim == 2) kod = (kod << 8) | static_cast<unsigned char>(baytlar[i + 1]);
            const double w0 = y->genislik_bul(kod) / 1000.0;
            if (y->bosluk_kodlari.count(kod)) bosluk_ekle(w0);
            const double tw = (adim == 1 && kod == 32) ? gd_.tw : 0.0;
            const double tx = (w0 * gd_.tfs + gd_.tc + tw) * gd_.th;
            tm_ = ardarda({1, 0, 0, 1, tx, 0}, tm_);
        }
    }

    void bosluk_ekle(double w0) {
        const Matris m = ardarda(tm_, gd_.ctm);
        const double genis = w0 * gd_.tfs * gd_.th;
        const double noktalar[4][2] = {{0, gd_.ts - 0.2 * gd_.tfs},
                                       {genis, gd_.ts - 0.2 * gd_.tfs},
                                       {0, gd_.ts + 0.75 * gd_.tfs},
                                       {genis, gd_.ts + 0.75 * gd_.tfs}};
        Karakter k;
        k.metin = " ";
        bool ilk = true;
        for (const auto& n : noktalar) {
            auto [x, y] = m.uygula(n[0], n[1]);
            if (ilk) {
                k.x0 = k.x1 = x;
                k.ust = k.alt = y;
                ilk = false;
            }
            k.x0 = std::min(k.x0, x);
            k.x1 = std::max(k.x1, x);
            k.ust = std::min(k.ust, y);
            k.alt = std::max(k.alt, y);
        }
        if (std::isfinite(k.x0) && std::isfinite(k.x1) && std::isfinite(k.ust) && std::isfinite(k.alt))
            t_.sonuc.bosluklar.push_back(std::move(k));
    }

    // İşleçler, ayrıştırıcıdan gelen her işleçte karşılaştırma zinciri
    // olmadan: kodu (islec) ile.
    void isle(const std::string& op) {
        double v[6];
        const unsigned kod = islec(op);
        switch (kod) {
            case islec("q"):
                if (yigin_.size() < EN_DERIN_YIGIN && atlanan_q_ == 0)
                    yigin_.push_back(gd_);
                else
                    ++atlanan_q_;
                break;
            case islec("Q"):
                if (atlanan_q_ > 0) {
                    --atlanan_q_;
                } else if (!yigin_.empty()) {
                    gd_ = yigin_.back();
                    yigin_.pop_back();
                }
                break;
            case islec("cm"):
                if (sayilar(6, v)) gd_.ctm = ardarda({v[0], v[1], v[2], v[3], v[4], v[5]}, gd_.ctm);
                break;
            // Yol çizim işlemleri çizim sınırına sayılır.
            case islec("m"):
            case islec("l"):
            case islec("c"):
            case islec("v"):
            case islec("y"):
            case islec("h"):
            case islec("re"):
                t_.butce.cizim_ekle();
                yol_islemi(kod, v);
                break;
            case islec("S"): boya(false, true); break;
            case islec("s"):
                kapat();
                boya(false, true);
                break;
            case islec("f"):
            case islec("F"):
            case islec("f*"): boya(true, false); break;
            case islec("B"):
            case islec("B*"): boya(true, true); break;
            case islec("b"):
            case islec("b*"):
                kapat();
                boya(true, true);
                break;
            case islec("n"): yolu_bitir(); break;
            case islec("Do"): form_ciz(); break;
            // Çizgi kalınlığı ve renkler: dolgu ya da çizgi rengi döşeme deseni mi.
            case islec("w"):
                if (sayilar(1, v)) gd_.kalinlik = v[0];
                break;
            case islec("scn"): gd_.dolgu_deseni = desen_bul(); break;
            case islec("SCN"): gd_.cizgi_deseni = desen_bul(); break;
            case islec("cs"):
            case islec("sc"):
            case islec("g"):
            case islec("rg"):
            case islec("k"): gd_.dolgu_deseni = nullptr; break;
            case islec("CS"):
            case islec("SC"):
            case islec("G"):
            case islec("RG"):
            case islec("K"): gd_.cizgi_deseni = nullptr; break;
            default: metin_islemi(kod, v); break;
        }
    }

    void yol_islemi(unsigned kod, double* v) {
        switch (kod) {
            case islec("m"):
                if (sayilar(2, v)) tasi(v[0], v[1]);
                break;
            case islec("l"):
                if (sayilar(2, v)) cizgi(v[0], v[1]);
                break;
            case islec("c"):
                if (sayilar(6, v)) {
                    kontrol_noktasi(v[0], v[1]);
                    kontrol_noktasi(v[2], v[3]);
                    egri_sonu(v[4], v[5]);
                }
                break;
            case islec("v"):
            case islec("y"):
                if (sayilar(4, v)) {
                    kontrol_noktasi(v[0], v[1]);
                    egri_sonu(v[2], v[3]);
                }
                break;
            case islec("h"): kapat(); break;
            case islec("re"):
                if (sayilar(4, v)) {
                    tasi(v[0], v[1]);
                    cizgi(v[0] + v[2], v[1]);
                    cizgi(v[0] + v[2], v[1] + v[3]);
                    cizgi(v[0], v[1] + v[3]);
                    kapat();
                }
                break;
            default: break;
        }
    }

    void metin_islemi(unsigned kod, double* v) {
        switch (kod) {
            case islec("BT"): tm_ = tlm_ = Matris{}; break;
            case islec("Tf"): yazi_tipi_sec(); break;
            case islec("Tc"):
                if (sayilar(1, v)) gd_.tc = v[0];
                break;
            case islec("Tw"):
                if (sayilar(1, v)) gd_.tw = v[0];
                break;
            case islec("Tz"):
                if (sayilar(1, v)) gd_.th = v[0] / 100.0;
                break;
            case islec("TL"):
                if (sayilar(1, v)) gd_.tl = v[0];
                break;
            case islec("Ts"):
                if (sayilar(1, v)) gd_.ts = v[0];
                break;
            case islec("Td"):
                if (sayilar(2, v)) satir_tasi(v[0], v[1]);
                break;
            case islec("TD"):
                if (sayilar(2, v)) {
                    gd_.tl = -v[1];
                    satir_tasi(v[0], v[1]);
                }
                break;
            case islec("Tm"):
                if (sayilar(6, v)) tm_ = tlm_ = {v[0], v[1], v[2], v[3], v[4], v[5]};
                break;
            case islec("T*"): satir_tasi(0, -gd_.tl); break;
            case islec("Tj"):
            case islec("'"):
            case islec("\""):
                // Desenle boyanan yazının alanı bilinmez: sayfanın tamamı.
                if (gd_.dolgu_deseni) desen_boya(*gd_.dolgu_deseni, sayfa_alani());
                if (kod == islec("\"") && sayilar(3, v)) {
                    gd_.tw = v[0];
                    gd_.tc = v[1];
                }
                if (kod != islec("Tj")) satir_tasi(0, -gd_.tl);
                if (!islenenler_.empty() && islenenler_.back().tur == Islenen::Metin)
                    metin_bas(islenenler_.back().metin);
                break;
            case islec("TJ"):
                if (gd_.dolgu_deseni) desen_boya(*gd_.dolgu_deseni, sayfa_alani());
                if (islenenler_.empty() || islenenler_.back().tur != Islenen::Dizi) break;
                for (const Islenen& o : islenenler_.back().dizi) {
                    if (o.tur == Islenen::Metin) {
                        metin_bas(o.metin);
                    } else if (o.tur == Islenen::Sayi) {
                        const double tx = -o.sayi / 1000.0 * gd_.tfs * gd_.th;
                        tm_ = ardarda({1, 0, 0, 1, tx, 0}, tm_);
                    }
                }
                break;
            default: break;
        }
    }
};

// Görünen sayfa: kırpma kutusunun sol üstü başlangıç, y aşağı, /Rotate saat
// yönünde (pdf_okuma::gorunen_sayfa). `en` ve `boy`: görünen sayfanın boyu.
Matris gorunum_matrisi(QPDFPageObjectHelper& sayfa, double& en, double& boy) {
    const GorunenSayfa s = gorunen_sayfa(sayfa);
    en = s.en();
    boy = s.boy();
    const double g = s.x2 - s.x1, y = s.y2 - s.y1;
    const Matris cevir{1, 0, 0, -1, -s.x1, s.y2};
    Matris dondur;
    switch (s.donme) {
        case 90: dondur = {0, 1, -1, 0, y, 0}; break;
        case 180: dondur = {-1, 0, 0, -1, g, y}; break;
        case 270: dondur = {0, -1, 1, 0, 0, g}; break;
        default: break;
    }
    return ardarda(cevir, dondur);
}

// Notların görünümleri (/AP /N: tek akış ya da durum -> akış sözlüğü) metin
// çıkarıcının ve önizlemenin sayfayla birlikte çizdiği formlardır.
std::vector<QPDFObjectHandle> not_gorunumleri(QPDFPageObjectHelper& sayfa) {
    std::vector<QPDFObjectHandle> sonuc;
    QPDFObjectHandle notlar = sayfa.getObjectHandle().getKey("/Annots");
    if (!notlar.isArray()) return sonuc;
    const int n = notlar.getArrayNItems();
    for (int i = 0; i < n; ++i) {
        QPDFObjectHandle not_ = notlar.getArrayItem(i);
        if (!not_.isDictionary()) continue;
        QPDFObjectHandle ap = not_.getKey("/AP");
        if (!ap.isDictionary()) continue;
        QPDFObjectHandle normal = ap.getKey("/N");
        if (normal.isStream()) {
            sonuc.push_back(normal);
        } else if (normal.isDictionary()) {
            for (const std::string& durum : normal.getKeys())
                if (normal.getKey(durum).isStream()) sonuc.push_back(normal.getKey(durum));
        }
    }
    return sonuc;
}

// Not görünümleri sonuca katılmaz, bütçeye sayılır (içlerinde çizilen
// formlarla birlikte).
void not_gorunumlerini_say(const std::vector<QPDFObjectHandle>& gorunumler, Butce& butce) {
    Toplayici bos(butce);
    for (QPDFObjectHandle akis : gorunumler) {
        butce.is_ekle(FORM_CIZIM_ISI);
        AkisOkuyucu::form_oku(akis, GrafikDurumu{}, akis.getDict().getKey("/Resources"), akis.getObjGen(), bos, 1);
        bos.sonuc = {};   // sonuç kullanılmaz; birikmesin
    }
}

// ---- notların verisi ----

// Notta düz veri olarak kalan anahtarlar (not_verisi). /A ve /FS ayrıca süzülür.
const std::set<std::string> NOTUN_VERISI = {
    "/Type", "/Subtype", "/Rect", "/Contents", "/NM", "/M", "/F", "/AS", "/Border", "/C", "/CA", "/ca", "/BM",
    "/Lang", "/T", "/RC", "/CreationDate", "/Subj", "/RT", "/IT", "/Open", "/Name", "/State", "/StateModel", "/H",
    "/QuadPoints", "/BS", "/DA", "/Q", "/DS", "/CL", "/BE", "/RD", "/LE", "/L", "/IC", "/LL", "/LLE", "/Cap",
    "/LLO", "/CP", "/CO", "/Vertices", "/Path", "/InkList", "/Sy", "/MK", "/OverlayText", "/Repeat", "/FixedPrint",
    "/Rotate"};
// Dosya belirtiminde kalan adlar (gömülü dosya /EF ve öteki her şey kalmaz).
const std::set<std::string> DOSYA_ADLARI = {"/Type", "/F", "/UF", "/DOS", "/Mac", "/Unix", "/Desc"};
const std::set<std::string> ISARETLEMELER = {"/Highlight", "/Underline", "/Squiggly", "/StrikeOut"};
// Not verisinin en derin iç içeliği (mürekkep noktaları iki, düğme görünüşü üç düzeydir).
constexpr int EN_DERIN_NOT_VERISI = 8;

// `o`nun doğrudan, düz veri kopyası (başvurular çözülür): sayı, ad, metin,
// mantık değeri, null ve bunların dizileri ve sözlükleri. Akış ya da çok
// derin yapı kopyalanmaz (boş tutamaç; dizide bir öğesi öyleyse bütün dizi);
// sözlükte kopyalanamayan girdi atlanır. Her nesne (varsa) bütçeye sayılır.
QPDFObjectHandle duz_kopya(QPDFObjectHandle o, Butce* butce, int derinlik = 0) {
    if (butce) butce->adim_ekle();
    if (derinlik > EN_DERIN_NOT_VERISI) return {};
    if (o.isInteger()) return QPDFObjectHandle::newInteger(o.getIntValue());
    if (o.isReal()) return QPDFObjectHandle::newReal(o.getRealValue());
    if (o.isName()) return QPDFObjectHandle::newName(o.getName());
    if (o.isString()) return QPDFObjectHandle::newString(o.getStringValue());
    if (o.isBool()) return QPDFObjectHandle::newBool(o.getBoolValue());
    if (o.isArray()) {
        QPDFObjectHandle d = QPDFObjectHandle::newArray();
        for (QPDFObjectHandle e : o.aitems()) {
            QPDFObjectHandle k = duz_kopya(e, butce, derinlik + 1);
            if (!k.isInitialized()) return {};
            d.appendItem(k);
        }
        return d;
    }
    if (o.isDictionary()) {
        QPDFObjectHandle d = QPDFObjectHandle::newDictionary();
        for (const auto& [anahtar, e] : o.ditems())
            if (QPDFObjectHandle k = duz_kopya(e, butce, derinlik + 1); k.isInitialized()) d.replaceKey(anahtar, k);
        return d;
    }
    if (o.isNull()) return QPDFObjectHandle::newNull();
    return {};
}

// Eylemden yalnız URI eylemi kalır: << /S /URI /URI (...) >>.
QPDFObjectHandle uri_eylemi(QPDFObjectHandle a, Butce* butce) {
    if (butce) butce->adim_ekle();
    if (!a.isDictionary() || !a.getKey("/S").isNameAndEquals("/URI")) return {};
    QPDFObjectHandle uri = duz_kopya(a.getKey("/URI"), butce);
    if (!uri.isInitialized() || !uri.isString()) return {};
    QPDFObjectHandle e = QPDFObjectHandle::newDictionary();
    e.replaceKey("/S", QPDFObjectHandle::newName("/URI"));
    e.replaceKey("/URI", uri);
    return e;
}

// Eklenen dosyanın belirtiminden yalnız adları.
QPDFObjectHandle dosya_belirtimi(QPDFObjectHandle fs, Butce* butce) {
    if (fs.isString()) return duz_kopya(fs, butce);
    if (butce) butce->adim_ekle();
    if (!fs.isDictionary()) return {};
    QPDFObjectHandle d = QPDFObjectHandle::newDictionary();
    for (const std::string& ad : DOSYA_ADLARI)
        if (QPDFObjectHandle k = duz_kopya(fs.getKey(ad), butce, 1); k.isInitialized() && !k.isNull()) d.replaceKey(ad, k);
    return d;
}

std::optional<NotVerisi> notun_verisi(QPDFObjectHandle not_, Butce* butce) {
    if (!not_.isDictionary()) return std::nullopt;
    QPDFObjectHandle alan = not_.getKey("/Rect");
    if (!alan.isArray() || alan.getArrayNItems() != 4) return std::nullopt;
    QPDFObjectHandle tur = not_.getKey("/Subtype");
    const std::string tur_adi = tur.isName() ? tur.getName() : "";
    if ((ISARETLEMELER.count(tur_adi) && !not_.getKey("/QuadPoints").isArray()) ||
        ((tur_adi == "/Polygon" || tur_adi == "/PolyLine") && !not_.getKey("/Vertices").isArray()) ||
        tur_adi == "/Sound")
        return std::nullopt;
    NotVerisi v;
    for (const auto& [anahtar, deger] : not_.ditems()) {
        QPDFObjectHandle k;
        if (anahtar == "/A") k = uri_eylemi(deger, butce);
        else if (anahtar == "/FS") k = dosya_belirtimi(deger, butce);
        else if (NOTUN_VERISI.count(anahtar)) k = duz_kopya(deger, butce);
        if (k.isInitialized()) v.emplace(anahtar, k);
    }
    if (tur_adi == "/FileAttachment" && !v.count("/FS")) return std::nullopt;
    return v;
}

// Kütüphanenin notun verisinden ürettiği çizimin işi (görünümü olsa da
// sayılır): not bir form gibi çizilir, görünüm dizgesinin (/DA) her baytı bir
// birimdir; serbest metin notunun metni basılan metindir; işaretleme dörtgenlerinin, çizgi, köşe ve mürekkep noktalarının
// her biri bir çizim işlemi ve üç sözcüktür; dalgalı altı çizgi her dörtgenin
// genişliği boyunca her 2 birimde bir parça çizer.
void not_isini_say(const NotVerisi& v, Butce& butce) {
    auto al = [&v](const char* anahtar) {
        const auto b = v.find(anahtar);
        return b == v.end() ? QPDFObjectHandle::newNull() : b->second;
    };
    butce.is_ekle(FORM_CIZIM_ISI);
    // Görünüm dizgesi (yazı tipi, boyu, rengi) her çizimde ayrıştırılır.
    if (QPDFObjectHandle da = al("/DA"); da.isString()) butce.is_ekle(da.getStringValue().size());
    QPDFObjectHandle tur = al("/Subtype");
    if (QPDFObjectHandle metin = al("/Contents"); tur.isNameAndEquals("/FreeText") && metin.isString()) {
        const std::size_t n = metin.getStringValue().size();
        butce.metin_ekle(n);
        butce.is_ekle(n);
    }
    std::size_t nokta = 0;
    auto dizi_say = [&nokta](QPDFObjectHandle d) {
        if (d.isArray()) nokta += static_cast<std::size_t>(d.getArrayNItems()) / 2;
    };
    for (const char* anahtar : {"/QuadPoints", "/Vertices", "/L", "/CL"}) dizi_say(al(anahtar));
    for (const char* anahtar : {"/InkList", "/Path"})
        if (QPDFObjectHandle d = al(anahtar); d.isArray())
            for (QPDFObjectHandle e : d.aitems()) dizi_say(e);
    if (QPDFObjectHandle d = al("/QuadPoints"); tur.isNameAndEquals("/Squiggly") && d.isArray()) {
        constexpr double TAVAN = 1e15;
        const int n = d.getArrayNItems();
        for (int i = 0; i + 8 <= n; i += 8) {
            double en_sol = 0, en_sag = 0;
            for (int j = 0; j < 8; j += 2) {
                QPDFObjectHandle x = d.getArrayItem(i + j);
                const double deger = x.isNumber() ? x.getNumericValue() : 0;
                en_sol = j == 0 ? deger : std::min(en_sol, deger);
                en_sag = j == 0 ? deger : std::max(en_sag, deger);
            }
            const double parca = (en_sag - en_sol) / 2 + 1;
            nokta += static_cast<std::size_t>(std::isfinite(parca) && parca < TAVAN ? parca : TAVAN);
        }
    }
    butce.cizim_ekle(nokta);
    butce.is_ekle(carp(nokta, 3));
}

}  // namespace

std::optional<NotVerisi> not_verisi(QPDFObjectHandle not_) { return notun_verisi(not_, nullptr); }

IcerikSonucu sayfa_icerigi(QPDFPageObjectHelper& sayfa, DosyaButcesi& dosya) {
    Butce butce(dosya);
    const QPDFObjectHandle kaynaklar = sayfa.getAttribute("/Resources", false);
    const std::vector<QPDFObjectHandle> gorunumler = not_gorunumleri(sayfa);
    // Önce kaynaklar (her akış bu sayfada bir kez): yazı tipi dosyaları,
    // ToUnicode tabloları ve öteki akışlar, içerik okunmadan sayılır.
    {
        std::vector<QPDFObjectHandle> kokler{kaynaklar, sayfa.getObjectHandle().getKey("/Group")};
        for (QPDFObjectHandle g : gorunumler) kokler.push_back(g.getDict().getKey("/Resources"));
        kaynaklari_say(kokler, butce);
    }
    // Sayfanın içeriği yoksa sayfa boştur; dosyada olmayan bir nesneyi
    // gösteriyorsa ya da akış olmayan bir şeyse sayfa okunamaz.
    {
        QPDFObjectHandle c = sayfa.getObjectHandle().getKey("/Contents");
        bool yerinde = c.isStream() || (c.isNull() && !c.isIndirect());
        if (c.isArray()) {
            yerinde = true;
            for (QPDFObjectHandle e : c.aitems()) yerinde = yerinde && e.isStream();
        }
        if (!yerinde) throw std::runtime_error("sayfanın içeriği dosyada yok");
    }
    // Sayfanın içerik akışları, aralarında satır sonuyla tek metin (qpdf'in
    // pipeContents'i gibi: önceki akış satır sonuyla bitmediyse "\n").
    std::string icerik;
    {
        SinirliBoru satir_sonu(butce, &icerik);
        bool ilk = true;
        for (QPDFObjectHandle akis : sayfa.getPageContents()) {
            if (!ilk && !icerik.empty() && icerik.back() != '\n')
                satir_sonu.write(reinterpret_cast<const unsigned char*>("\n"), 1);
            akis_ekle(akis, butce, qpdf_dl_specialized, icerik);
            ilk = false;
        }
    }
    Toplayici t(butce);
    GrafikDurumu gd;
    gd.ctm = gorunum_matrisi(sayfa, butce.sayfa_eni, butce.sayfa_boyu);
    AkisOkuyucu okuyucu(gd, kaynaklar, sayfa.getObjectHandle().getObjGen(), t, 0);
    okuyucu.oku(icerik);
    not_gorunumlerini_say(gorunumler, butce);
    // Notların kütüphaneye giden verisi ve kütüphanenin ondan ürettiği çizim.
    if (QPDFObjectHandle notlar = sayfa.getObjectHandle().getKey("/Annots"); notlar.isArray())
        for (QPDFObjectHandle n : notlar.aitems())
            if (const std::optional<NotVerisi> v = notun_verisi(n, &butce)) not_isini_say(*v, butce);
    return std::move(t.sonuc);
}

}  // namespace pdf_okuma::ic
