// PdfBelgesi: qpdf (açma, denetim, çizim, temiz kopya) + poppler-qt6
// (karakter kutuları, temiz kopyadan).
#include "platform/pdf_okuma/pdf_okuma.h"

#include "platform/pdf_okuma/cizim_okuyucu.h"

#include <poppler-qt6.h>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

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
        case Sinir::Derinlik:
            throw OkumaSiniriAsildi(bas + sayfa_no + "nın kaynaklarında iç içe yapılar (işlev blokları ya da "
                                    "birbirine başvuran nesneler) izin verilen derinliği (" +
                                    sayi_yazisi(EN_DERIN_KAYNAK) + " düzey, işlevlerde " +
                                    sayi_yazisi(EN_DERIN_ISLEV) + ") aşıyor." + SINIR_SONU);
        case Sinir::Suzgec:
            throw OkumaSiniriAsildi(bas + sayfa_no + "nın kullandığı bir akış " + sayi_yazisi(EN_COK_SUZGEC) +
                                    "'ten çok süzgeçten (sıkıştırma katmanından) geçiyor; gerçek dosyalar bir ya da "
                                    "iki süzgeç kullanır." + SINIR_SONU);
        case Sinir::Kaynaklar:
            break;
    }
    throw OkumaSiniriAsildi(bas + "Dosyanın yazı tipi, form ve desen ağacı (" + sayfa_no + "ya kadar) izin verilen " +
                            sayi_yazisi(s.adim) + " nesne sınırını aşıyor." + SINIR_SONU);
}

}  // namespace

std::string acilamadi_metni(const std::string& dosya_adi) {
    return "Dosya bir PDF olarak açılamadı (bozuk ya da PDF değil): " + dosya_adi;
}

std::string bozuk_pdf_metni(const std::string& dosya_adi) {
    return "PDF dosyası okunmadı: " + dosya_adi +
           "\n\nDosya bozuk: PDF'in yapısı (çapraz başvuru tablosu) okunamıyor. Dosyayı onu hazırlayan programdan "
           "yeniden indirin ya da yeniden dışa aktarın, sonra dosyayı yeniden seçin. Hiçbir şey değişmedi.";
}

namespace {

PdfOkumaHatasi acilamadi(const std::string& yol) {
    return PdfOkumaHatasi(acilamadi_metni(dosya_adi(yol)));
}

// PDF imzalı ama qpdf'in (onarmayı da deneyerek) açamadığı dosya bozuktur.
PdfOkumaHatasi bozuk(const std::string& yol) {
    return PdfOkumaHatasi(bozuk_pdf_metni(dosya_adi(yol)));
}

[[noreturn]] void sayfa_sayisi_hatasi(const std::string& yol, const std::string& kac_sayfa) {
    throw OkumaSiniriAsildi("PDF dosyası okunmadı: " + dosya_adi(yol) + "\n\nDosyada " + kac_sayfa +
                            " sayfa var; bir dosyada en çok " + sayi_yazisi(SAYFA_SAYISI_SINIRI) +
                            " sayfa okunur. Olağan bir sınıf listesi, ders programı ya da sınav kağıdı bu "
                            "sınırın çok altında kalır (2.000 sayfalık bir sınıf listesi 70.000 öğrencidir).");
}

// Gerçek dosyalarda sayfa ağacı birkaç düzeydir; bundan derini bozuktur (qpdf
// ağacı özyinelemeyle dolaşır).
constexpr std::size_t EN_DERIN_SAYFA_AGACI = 256;

// Sayfa ağacını qpdf sayfa nesnelerini kurmadan (getAllPages) önce yoklar:
// bildirilen /Count sınırı aşıyorsa ağaca hiç girmeden, bildirilen sayı
// yalansa yapraklar sayılırken sınırı aşınca OkumaSiniriAsildi. Yapraklar
// qpdf'in saydığı gibi sayılır: /Kids'i olan düğüm ara düğüm, öteki her şey
// sayfadır (aynı sayfanın tekrarı qpdf'te ayrı bir kopya olur). İki kez
// görülen ara düğüm (döngü ya da ortak alt ağaç; qpdf'e göre de döngü),
// aşırı derinlik ya da sayfasız ara düğüm yığını bozuk dosyadır.
void sayfa_agacini_yokla(QPDF& q, const std::string& yol) {
    QPDFObjectHandle kok = q.getRoot().getKey("/Pages");
    QPDFObjectHandle bildirilen = kok.isDictionary() ? kok.getKey("/Count") : QPDFObjectHandle::newNull();
    if (bildirilen.isInteger() && bildirilen.getIntValue() > SAYFA_SAYISI_SINIRI)
        sayfa_sayisi_hatasi(yol, sayi_yazisi(static_cast<std::size_t>(bildirilen.getIntValue())));
    struct Duzey {
        QPDFObjectHandle cocuklar;
        int sira, sayi;
    };
    std::vector<Duzey> yigin;
    std::set<QPDFObjGen> ara_dugumler;
    std::size_t yaprak = 0, dugum = 0;
    auto gir = [&](QPDFObjectHandle d) {
        if (++dugum > std::size_t{4} * SAYFA_SAYISI_SINIRI) throw acilamadi(yol);
        if (!d.isDictionary() || !d.hasKey("/Kids")) {
            if (++yaprak > static_cast<std::size_t>(SAYFA_SAYISI_SINIRI))
                sayfa_sayisi_hatasi(yol, sayi_yazisi(SAYFA_SAYISI_SINIRI) + "'den fazla");
            return;
        }
        const QPDFObjGen kimlik = d.getObjGen();
        if (yigin.size() >= EN_DERIN_SAYFA_AGACI || (kimlik.isIndirect() && !ara_dugumler.insert(kimlik).second))
            throw acilamadi(yol);
        QPDFObjectHandle cocuklar = d.getKey("/Kids");
        yigin.push_back({cocuklar, 0, cocuklar.isArray() ? cocuklar.getArrayNItems() : 0});
    };
    gir(kok);
    while (!yigin.empty()) {
        Duzey& ust = yigin.back();
        if (ust.sira == ust.sayi) {
            yigin.pop_back();
            continue;
        }
        gir(ust.cocuklar.getArrayItem(ust.sira++));
    }
}

// Dosyanın bütün baytları (bir kez, baştan sona). Dosya değilse
// "bulunamadı", okunamazsa açılamadı.
std::string dosyayi_oku(const std::string& yol) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(yol, ec)) throw PdfOkumaHatasi("PDF dosyası bulunamadı: " + yol);
    const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw acilamadi(yol);
    std::string baytlar;
    char tampon[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            throw acilamadi(yol);
        }
        if (n == 0) break;
        baytlar.append(tampon, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return baytlar;
}

// Belgenin kökü, taramanın bulduğu sürümün kökü (SonSurum::kok) olur. qpdf
// çapraz başvuru tablosunu okuyamayıp dosyayı yeniden kurduğunda
// (startxref'i kaymış, satır sonları değişmiş dosya) nesnelerin son
// tanımlarını, ama ilk bulduğu (eski bir sürümün) sonluğunu alır; son kayıt
// kataloğa yeni bir numara verdiyse eski sürüm okunurdu. Görüntüleyiciler
// yeni sürümü gösterir. Sayfaları olan bir katalog değilse kök değişmez.
void kokunu_duzelt(QPDF& q, const SonSurum& surum) {
    if (surum.kok <= 0) return;
    try {
        QPDFObjectHandle kok = q.getObjectByID(surum.kok, surum.kok_kusagi);
        QPDFObjectHandle trailer = q.getTrailer();
        QPDFObjectHandle simdiki = trailer.getKey("/Root");
        if (simdiki.isIndirect() && simdiki.getObjGen() == kok.getObjGen()) return;
        if (kok.isDictionary() && kok.getKey("/Pages").isDictionary()) trailer.replaceKey("/Root", kok);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Okunamayan nesne: qpdf'in bulduğu kök kalır.
    }
}

// qpdf ile dosyanın baytlarından açar (uyarılar susturulur; baytlar
// kopyalanmaz, qpdf yaşadıkça geçerli kalmalıdır) ve sayfa sayısını yoklar;
// açılamazsa PdfOkumaHatasi (parolalı dosyada parolayı söyler), çok sayfalı
// dosyada OkumaSiniriAsildi. `yol` yalnız iletilerde adı içindir.
std::unique_ptr<QPDF> qpdf_ac(const std::string& yol, std::string_view baytlar,
                              std::vector<QPDFPageObjectHelper>& sayfalar) {
    try {
        auto q = std::make_unique<QPDF>();
        q->setSuppressWarnings(true);
        // qpdf açıklamayı kopyalar; baytlar olduğu gibi okunur.
        // Yarıda kalmış son kayıt okunmaz: son tam sürüm okunur.
        // Tam sürümü olmayan (nesneleri yarım) dosya qpdf'e hiç verilmez:
        // qpdf onu bulduğu nesnelerden yeniden kurar.
        // Son sürümü bozuk olan (görüntüleyicilerin de açamadığı) dosya bozuk
        // olarak reddedilir; önceki sürümü okunmaz.
        const SonSurum surum = son_tam_surum(baytlar);
        if (surum.sonu_yarim && surum.boy == 0) throw acilamadi(yol);
        baytlar = baytlar.substr(0, surum.boy);
        if (surum.sonu_yazilir) {
            // Sürümün startxref'i yok ya da yanlış: qpdf'e sonu sürümün son
            // çapraz başvuru bölümünü gösteren bir kopya verilir. Yoksa qpdf
            // dosyayı yeniden kurar ve akış verisindeki (ekli bir PDF'in)
            // aynı numaralı nesnelerini dosyanın nesneleri sayar.
            std::string kopya(baytlar);
            kopya += "\nstartxref\n" + std::to_string(surum.capraz) + "\n%%EOF\n";
            q->processInputSource(std::make_shared<BufferInputSource>(dosya_adi(yol), kopya));
        } else {
            q->processMemoryFile(dosya_adi(yol).c_str(), baytlar.data(), baytlar.size());
        }
        kokunu_duzelt(*q, surum);
        sayfa_agacini_yokla(*q, yol);
        sayfalar = QPDFPageDocumentHelper(*q).getAllPages();
        return q;
    } catch (const PdfOkumaHatasi&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        if (const auto* q = dynamic_cast<const QPDFExc*>(&e); q && q->getErrorCode() == qpdf_e_password)
            throw PdfOkumaHatasi("PDF dosyası parola ile korunduğu için okunamadı: " + dosya_adi(yol));
        throw pdf_imzali(baytlar) ? bozuk(yol) : acilamadi(yol);
    }
}

// Temiz kopyada sayfada kalan anahtarlar: denetimin dolaştıkları (kaynaklar,
// grup, içerik, notlar) ve çizimin kutuları;
// ötekiler (uygulama verisi, küçük resimler, denetimin hiç görmediği her
// şey) atılır.
const std::set<std::string> SAYFADA_KALAN = {"/Type",     "/Parent",   "/Resources", "/MediaBox", "/CropBox",
                                             "/Rotate",   "/Contents", "/Annots",    "/Group",    "/UserUnit"};
// Kâğıtların sayfalarına da geçen ek kutular: dört sayılık dizi oldukları sürece kalır.
const std::set<std::string> EK_KUTULAR = {"/BleedBox", "/TrimBox", "/ArtBox"};
bool dikdortgen_mi(QPDFObjectHandle o) {
    if (!o.isArray() || o.getArrayNItems() != 4) return false;
    for (QPDFObjectHandle e : o.aitems())
        if (!e.isNumber()) return false;
    return true;
}

// İç bağlantının hedefi (/Dest ya da /A GoTo eyleminin /D'si; adlı hedef
// belgenin /Dests sözlüğünden ya da ad ağacından çözülür) `sayfalar`dan
// birini gösteren açık bir hedefse yeni, doğrudan bir dizi: [sayfa /Tür
// sayılar...]. Çözülemeyen, bozuk ya da belge dışını gösteren hedef: boş
// tutamaç (not kalır, hedefi kalmaz).
QPDFObjectHandle ic_hedef(QPDF& q, QPDFObjectHandle not_, const std::set<QPDFObjGen>& sayfalar) {
    QPDFObjectHandle h = not_.getKey("/Dest");
    if (h.isNull()) {
        QPDFObjectHandle a = not_.getKey("/A");
        if (a.isDictionary() && a.getKey("/S").isNameAndEquals("/GoTo")) h = a.getKey("/D");
    }
    try {
        if (h.isName() || h.isString()) {
            const std::string ad = h.isName() ? h.getName().substr(1) : h.getStringValue();
            QPDFObjectHandle katalog = q.getRoot();
            QPDFObjectHandle bulunan = katalog.getKey("/Dests").isDictionary()
                                           ? katalog.getKey("/Dests").getKey("/" + ad)
                                           : QPDFObjectHandle::newNull();
            QPDFObjectHandle agac = katalog.getKey("/Names").isDictionary()
                                        ? katalog.getKey("/Names").getKey("/Dests")
                                        : QPDFObjectHandle::newNull();
            if (bulunan.isNull() && agac.isDictionary()) QPDFNameTreeObjectHelper(agac, q).findObject(ad, bulunan);
            h = bulunan;
        }
        if (h.isDictionary()) h = h.getKey("/D");
    } catch (const std::exception&) {
        return {};
    }
    // Açık hedef: sayfa, tür ve türün sayıları (null: değişmez).
    static const std::map<std::string, int> TURLER = {{"/XYZ", 3}, {"/Fit", 0},  {"/FitH", 1},  {"/FitV", 1},
                                                     {"/FitR", 4}, {"/FitB", 0}, {"/FitBH", 1}, {"/FitBV", 1}};
    if (!h.isArray() || h.getArrayNItems() < 2) return {};
    QPDFObjectHandle sayfa = h.getArrayItem(0), tur = h.getArrayItem(1);
    if (!sayfa.isIndirect() || !sayfalar.count(sayfa.getObjGen()) || !tur.isName()) return {};
    const auto t = TURLER.find(tur.getName());
    const int sayi = h.getArrayNItems() - 2;
    if (t == TURLER.end() || sayi > t->second || (tur.getName() == "/FitR" && sayi != 4)) return {};
    QPDFObjectHandle d = QPDFObjectHandle::newArray();
    d.appendItem(sayfa);
    d.appendItem(QPDFObjectHandle::newName(tur.getName()));
    for (int i = 2; i < h.getArrayNItems(); ++i) {
        QPDFObjectHandle e = h.getArrayItem(i);
        if (e.isInteger()) d.appendItem(QPDFObjectHandle::newInteger(e.getIntValue()));
        else if (e.isReal()) d.appendItem(QPDFObjectHandle::newReal(e.getRealValue()));
        else if (e.isNull()) d.appendItem(QPDFObjectHandle::newNull());
        else return {};
    }
    return d;
}

// Bağlantı hiçbir şey çizmiyor mu: görünümü yok ve kenarlığı (/BS /W, yoksa
// /Border'ın üçüncü sayısı; varsayılanı 1) sıfır ya da rengi boş dizi.
bool gorunmez_baglanti(const ic::NotVerisi& veri) {
    auto al = [&veri](const char* anahtar) {
        const auto b = veri.find(anahtar);
        return b == veri.end() ? QPDFObjectHandle::newNull() : b->second;
    };
    if (veri.count("/AP")) return false;
    double kalinlik = 1;
    QPDFObjectHandle bs = al("/BS"), kenar = al("/Border"), renk = al("/C");
    if (bs.isDictionary() && bs.getKey("/W").isNumber())
        kalinlik = bs.getKey("/W").getNumericValue();
    else if (kenar.isArray() && kenar.getArrayNItems() >= 3 && kenar.getArrayItem(2).isNumber())
        kalinlik = kenar.getArrayItem(2).getNumericValue();
    return kalinlik <= 0 || (renk.isArray() && renk.getArrayNItems() == 0);
}

// Sayfanın notları: kütüphanenin kurduğu her not (ic::not_verisi) çizimini
// ve işini belirleyen düz verisiyle, görünümünün (/AP) yalnız olağan (/N)
// haliyle kalır. Birbirini gösteren notlar (/Popup, /Parent, /IRT) yalnız
// aynı sayfada kalan bir notu gösterebilir; iç bağlantının hedefi belgenin
// bir sayfasını gösteren açık hedef olur (ic_hedef). Eylemi de hedefi de
// kalmayan bağlantı (JavaScript, bozuk hedef...) hiçbir şey çizmiyorsa
// atılır, çiziyorsa bulunduğu sayfayı gösterir: her bağlantının geçerli bir
// eylemi olur (poppler'in pdfinfo -url'i eylemsiz bağlantıda çöker). Sayfa,
// alan, üst düğüm ve öteki her şey kopyaya geçmez. Görünümler `yigin`a
// eklenir.
void notlari_suz(QPDF& q, QPDFObjectHandle sayfa, const std::set<QPDFObjGen>& sayfalar,
                 std::vector<QPDFObjectHandle>& yigin) {
    QPDFObjectHandle notlar = sayfa.getKey("/Annots");
    if (!notlar.isArray()) return;
    std::vector<std::pair<QPDFObjectHandle, ic::NotVerisi>> kalanlar;
    std::map<QPDFObjGen, QPDFObjectHandle> kalan_notlar;   // not -> kendisi
    for (QPDFObjectHandle n : notlar.aitems()) {
        std::optional<ic::NotVerisi> v = ic::not_verisi(n);
        if (!v) continue;
        ic::NotVerisi& veri = *v;
        if (QPDFObjectHandle h = ic_hedef(q, n, sayfalar); h.isInitialized()) veri.emplace("/Dest", h);
        if (QPDFObjectHandle ap = n.getKey("/AP"); ap.isDictionary() && ap.hasKey("/N")) {
            QPDFObjectHandle olagan = QPDFObjectHandle::newDictionary();
            olagan.replaceKey("/N", ap.getKey("/N"));
            veri.emplace("/AP", olagan);
        }
        const auto tur = veri.find("/Subtype");
        const bool baglanti = tur != veri.end() && tur->second.isNameAndEquals("/Link");
        if (baglanti && !veri.count("/A") && !veri.count("/Dest")) {
            if (gorunmez_baglanti(veri)) continue;
            QPDFObjectHandle kendi = QPDFObjectHandle::newArray();
            kendi.appendItem(sayfa);
            kendi.appendItem(QPDFObjectHandle::newName("/XYZ"));
            for (int i = 0; i < 3; ++i) kendi.appendItem(QPDFObjectHandle::newNull());
            veri.emplace("/Dest", kendi);
        }
        if (n.isIndirect()) kalan_notlar.emplace(n.getObjGen(), n);
        kalanlar.emplace_back(n, std::move(veri));
    }
    QPDFObjectHandle yeni = QPDFObjectHandle::newArray();
    for (auto& [n, veri] : kalanlar) {
        QPDFObjectHandle suzulen = QPDFObjectHandle::newDictionary();
        for (const auto& [anahtar, deger] : veri) suzulen.replaceKey(anahtar, deger);
        not_baglarini_kur(n, suzulen, kalan_notlar);
        if (veri.count("/AP")) yigin.push_back(veri.at("/AP").getKey("/N"));
        for (const std::string& anahtar : n.getKeys()) n.removeKey(anahtar);
        for (const auto& [anahtar, deger] : suzulen.ditems()) n.replaceKey(anahtar, deger);
        yeni.appendItem(n);
    }
    sayfa.replaceKey("/Annots", yeni);
}

// Sayfanın denetimin dolaştığı kaynak ağacından (kaynaklar, grup, not
// görünümleri) dolaşılmayan anahtarları atar ve notlarını süzer: kopya yalnız
// denetlenenleri taşır.
void dolasilmayanlari_at(QPDF& q, QPDFObjectHandle sayfa, const std::set<QPDFObjGen>& sayfalar) {
    std::set<QPDFObjGen> gorulen;
    std::vector<QPDFObjectHandle> yigin = {sayfa.getKey("/Resources"), sayfa.getKey("/Group")};
    notlari_suz(q, sayfa, sayfalar, yigin);
    while (!yigin.empty()) {
        QPDFObjectHandle o = yigin.back();
        yigin.pop_back();
        if (o.isIndirect() && !gorulen.insert(o.getObjGen()).second) continue;
        QPDFObjectHandle sozluk;
        if (o.isStream()) {
            sozluk = o.getDict();
        } else if (o.isDictionary()) {
            sozluk = o;
        } else if (o.isArray()) {
            for (QPDFObjectHandle e : o.aitems()) yigin.push_back(e);
            continue;
        } else {
            continue;
        }
        QPDFObjectHandle tur = sozluk.getKey("/Type");
        if (tur.isNameAndEquals("/Page") || tur.isNameAndEquals("/Pages")) continue;
        for (const std::string& anahtar : sozluk.getKeys()) {
            if (ic::KAYNAKTA_DOLASILMAYAN.count(anahtar)) {
                sozluk.removeKey(anahtar);
                continue;
            }
            QPDFObjectHandle deger = sozluk.getKey(anahtar);
            if (deger.isStream() || deger.isDictionary() || deger.isArray()) yigin.push_back(deger);
        }
    }
}

// Denetlenen nesnelerden temiz PDF (pdf_okuma.h'nin baş yorumu): sayfalar
// kalıtılan özniteliklerini (kaynaklar, kutular, döndürme) kendileri taşır
// ve tek bir sayfa düğümünün çocuklarıdır; katalogda yalnız o düğüm vardır,
// trailer'da yalnız katalog. Belgenin geri kalanı (ana hatlar, formlar, ad
// ağaçları, yapı ağacı, belge bilgisi) ve sayfaların denetimin dolaşmadığı
// anahtarları yazılmaz. Akışlar açılmadan ve sıkıştırılmadan olduğu gibi,
// nesne akışları açık nesneler olarak yazılır; aynı dosyadan hep aynı
// baytlar çıkar. Sözlük olmayan sayfa (kütüphanenin çözemediği nesne)
// okunamaz: PdfOkumaHatasi.
std::string temiz_yaz(QPDF& q, std::vector<QPDFPageObjectHelper>& sayfalar, std::size_t tahmini_boy,
                      const std::string& yol) {
    static const char* const KALITILAN[] = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};
    for (std::size_t i = 0; i < sayfalar.size(); ++i) {
        QPDFObjectHandle sayfa = sayfalar[i].getObjectHandle();
        if (!sayfa.isDictionary())
            throw PdfOkumaHatasi("PDF dosyasının " + std::to_string(i + 1) + ". sayfası okunamadı: " +
                                 dosya_adi(yol));
    }
    // Kopya, belgenin gösterdiği ve bastığı haldir: alan görünümleri ve katmanlar sabitlenir.
    ic::gorunur_kopya(q, sayfalar);
    std::set<QPDFObjGen> sayfa_kimlikleri;
    for (QPDFPageObjectHelper& s : sayfalar) sayfa_kimlikleri.insert(s.getObjectHandle().getObjGen());
    QPDFObjectHandle dugum = q.makeIndirectObject(QPDFObjectHandle::newDictionary());
    QPDFObjectHandle cocuklar = QPDFObjectHandle::newArray();
    for (QPDFPageObjectHelper& s : sayfalar) {
        QPDFObjectHandle sayfa = s.getObjectHandle();
        for (const char* anahtar : KALITILAN)
            if (!sayfa.hasKey(anahtar))
                if (QPDFObjectHandle deger = s.getAttribute(anahtar, false); !deger.isNull())
                    sayfa.replaceKey(anahtar, deger);
        for (const std::string& anahtar : sayfa.getKeys())
            if (!SAYFADA_KALAN.count(anahtar) && !(EK_KUTULAR.count(anahtar) && dikdortgen_mi(sayfa.getKey(anahtar))))
                sayfa.removeKey(anahtar);
        dolasilmayanlari_at(q, sayfa, sayfa_kimlikleri);
        cocuklar.appendItem(sayfa);
    }
    for (QPDFPageObjectHelper& s : sayfalar) s.getObjectHandle().replaceKey("/Parent", dugum);
    dugum.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    dugum.replaceKey("/Kids", cocuklar);
    dugum.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(sayfalar.size())));
    QPDFObjectHandle katalog = QPDFObjectHandle::newDictionary();
    katalog.replaceKey("/Type", QPDFObjectHandle::newName("/Catalog"));
    katalog.replaceKey("/Pages", dugum);
    // Yazıcı /Size'ı (değerini kendisi yazar) ve /Encrypt'i (şifresiz
    // yazarken atar) trailer'da bulmalıdır.
    QPDFObjectHandle trailer = q.getTrailer();
    for (const std::string& anahtar : trailer.getKeys())
        if (anahtar != "/Encrypt") trailer.removeKey(anahtar);
    trailer.replaceKey("/Size", QPDFObjectHandle::newInteger(0));
    trailer.replaceKey("/Root", q.makeIndirectObject(katalog));

    std::string cikti;
    cikti.reserve(tahmini_boy + (std::size_t{64} << 10));
    Pl_String boru("temiz PDF", nullptr, cikti);
    QPDFWriter w(q);
    w.setOutputPipeline(&boru);
    w.setDecodeLevel(qpdf_dl_none);
    w.setCompressStreams(false);
    w.setObjectStreamMode(qpdf_o_disable);
    w.setPreserveEncryption(false);
    // Belge kimliği (/ID) saatten değil içerikten: aynı dosyanın temiz kopyası
    // her denetimde bayt bayt aynıdır (kâğıtlar aynı dosyayı bir kez yazar).
    w.setDeterministicID(true);
    w.write();
    return cikti;
}

}  // namespace

struct PdfBelgesi::Ic {
    explicit Ic(const OkumaSinirlari& s) : butce(s) {}
    std::string yol;
    // Dosyanın okunan baytları (yoldan açılan belgede kendisinin); qpdf
    // bütün okumalarını bunlardan yapar.
    std::string sahip;
    std::string_view baytlar;
    int sayfa_adedi = 0;
    ic::DosyaButcesi butce;
    std::unique_ptr<QPDF> qpdf;
    std::vector<QPDFPageObjectHelper> sayfalar;
    // Temiz kopya ve onu kopyalamadan okuyan poppler belgesi (sırayla
    // yıkılır: önce belge, sonra okuduğu aygıt ve baytlar).
    std::optional<std::string> temiz;
    QByteArray temiz_gorunum;
    QBuffer temiz_aygit;
    std::unique_ptr<Poppler::Document> belge;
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
        if (sayfa < 0 || static_cast<std::size_t>(sayfa) >= sayfalar.size())
            throw PdfOkumaHatasi("PDF dosyasında " + std::to_string(sayfa + 1) + ". sayfa yok: " + dosya_adi(yol));
    }

    // Belgeyi `baytlar`dan açar; sayfası olmayan belge okunamaz.
    void ac() {
        qpdf = qpdf_ac(yol, baytlar, sayfalar);
        sayfa_adedi = static_cast<int>(sayfalar.size());
        if (sayfalar.empty())
            throw PdfOkumaHatasi("PDF dosyasında okunabilir sayfa yok (dosya bozuk olabilir): " + dosya_adi(yol));
    }

    void butun_sayfalari_denetle(const std::function<void(int)>& sayfa_basi = {}) {
        // Okunamayan sayfa, sınırlar bütün sayfalarda denetlendikten sonra
        // bildirilir (sınırı aşan dosya her zaman sınırıyla reddedilir).
        std::optional<PdfOkumaHatasi> okunamayan;
        for (int i = 0; i < static_cast<int>(sayfalar.size()); ++i) {
            if (sayfa_basi && !icerikler.count(i)) sayfa_basi(i);
            try {
                (void)icerik(i);
            } catch (const OkumaSiniriAsildi&) {
                throw;
            } catch (const PdfOkumaHatasi& e) {
                if (!okunamayan) okunamayan.emplace(e);
            }
        }
        if (okunamayan) throw *okunamayan;
    }

    const std::string& temiz_kopya() {
        if (temiz) return *temiz;
        butun_sayfalari_denetle();
        try {
            temiz = temiz_yaz(*qpdf, sayfalar, baytlar.size(), yol);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const PdfOkumaHatasi&) {
            throw;
        } catch (const std::exception&) {
            throw acilamadi(yol);
        }
        return *temiz;
    }

    Poppler::Document& poppler() {
        if (belge) return *belge;
        const std::string& t = temiz_kopya();
        poppler_sustur();
        // loadFromData baytları kopyalar; aygıt üzerinden okunan temiz kopya kopyalanmaz.
        if (!temiz_aygit.isOpen()) {
            temiz_gorunum = QByteArray::fromRawData(t.data(), static_cast<qsizetype>(t.size()));
            temiz_aygit.setBuffer(&temiz_gorunum);
            if (!temiz_aygit.open(QIODevice::ReadOnly)) throw acilamadi(yol);
        }
        std::unique_ptr<Poppler::Document> b = Poppler::Document::load(&temiz_aygit);
        if (!b || b->isLocked()) throw acilamadi(yol);
        if (b->numPages() != static_cast<int>(sayfalar.size()))
            throw PdfOkumaHatasi("PDF dosyasının sayfa yapısı bozuk: " + dosya_adi(yol));
        belge = std::move(b);
        return *belge;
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
    ic_->sahip = dosyayi_oku(dosya_yolu);
    ic_->baytlar = ic_->sahip;
    ic_->ac();
}

PdfBelgesi::PdfBelgesi(std::string_view baytlar, const std::string& dosya_yolu, const OkumaSinirlari& sinirlar)
    : ic_(std::make_unique<Ic>(sinirlar)) {
    ic_->yol = dosya_yolu;
    ic_->baytlar = baytlar;
    ic_->ac();
}

PdfBelgesi::~PdfBelgesi() = default;

void PdfBelgesi::butun_sayfalari_denetle(const std::function<void(int)>& sayfa_basi) const {
    ic_->butun_sayfalari_denetle(sayfa_basi);
}

const std::string& PdfBelgesi::denetlenen_pdf() const { return ic_->temiz_kopya(); }

const std::string& PdfBelgesi::temiz_kopyayla_kal() {
    const std::string& temiz = ic_->temiz_kopya();
    ic_->karakterler.clear();
    ic_->icerikler.clear();
    ic_->sayfalar.clear();
    ic_->qpdf.reset();
    ic_->sahip = std::string();
    ic_->baytlar = {};
    return temiz;
}

Poppler::Document& PdfBelgesi::kutuphane_belgesi() const { return ic_->poppler(); }

int PdfBelgesi::sayfa_sayisi() const { return ic_->sayfa_adedi; }

const std::vector<Karakter>& PdfBelgesi::sayfa_karakterleri(int sayfa) const {
    ic_->sayfa_denetle(sayfa);
    auto bulunan = ic_->karakterler.find(sayfa);
    if (bulunan != ic_->karakterler.end()) return bulunan->second;

    // poppler yalnız bütün sayfalar sınırlarla denetlendikten (ve hepsi
    // okunabildikten) sonra, temiz kopyadan okur: sınırı aşan ya da bir
    // sayfası okunamayan dosyanın hiçbir sayfası ona verilmez.
    Poppler::Document& belge = ic_->poppler();
    const ic::IcerikSonucu& icerik = ic_->icerik(sayfa);

    std::vector<Karakter> sonuc;
    std::unique_ptr<Poppler::Page> p(belge.page(sayfa));
    if (!p)
        throw PdfOkumaHatasi("PDF dosyasının " + std::to_string(sayfa + 1) + ". sayfası okunamadı: " +
                             dosya_adi(ic_->yol));
    int kelime_no = 0;
    const std::vector<std::unique_ptr<Poppler::TextBox>> kutular = p->textList();
    qsizetype toplam = 0;
    for (const auto& kutu : kutular) toplam += kutu->text().size();
    sonuc.reserve(static_cast<std::size_t>(toplam) + icerik.bosluklar.size());
    std::vector<std::size_t> baslar;   // kelimenin UTF-8'inde her karakterin başı ve sonda uzunluk
    for (const auto& kutu : kutular) {
        // Kelime bir kez UTF-8'e çevrilir; karakterler (kod noktaları) baş
        // baytlarından ayrılır.
        const std::string kelime = kutu->text().toStdString();
        baslar.clear();
        for (std::size_t b = 0; b < kelime.size(); ++b)
            if ((static_cast<unsigned char>(kelime[b]) & 0xC0) != 0x80) baslar.push_back(b);
        baslar.push_back(kelime.size());
        const std::size_t uzunluk = baslar.size() - 1;
        const QRectF butun = kutu->boundingBox();
        for (std::size_t j = 0; j < uzunluk; ++j) {
            QRectF r = kutu->charBoundingBox(static_cast<int>(j));
            if (r.isNull()) r = butun;
            if (!std::isfinite(r.left()) || !std::isfinite(r.right()) || !std::isfinite(r.top()) ||
                !std::isfinite(r.bottom()))
                continue;
            Karakter k;
            k.metin = kelime.substr(baslar[j], baslar[j + 1] - baslar[j]);
            k.x0 = r.left();
            k.x1 = r.right();
            k.ust = r.top();
            k.alt = r.bottom();
            k.kelime = kelime_no;
            k.kelime_basi = j == 0;
            k.kelime_sonu = j + 1 == uzunluk;
            sonuc.push_back(std::move(k));
        }
        ++kelime_no;
    }
    // Basılan boşluklar içerik akışından gelir. Bütün yazı tiplerinin boşlukları
    // çözülebildiyse kelime sınırı yalnızca bunlar ve 3 pt kuralıdır; yoksa
    // poppler'in kelime sınırları da boşluk sayılır.
    if (!sonuc.empty()) {
        if (icerik.bosluklar_tam)
            for (Karakter& k : sonuc) k.kelime = -1;
        sonuc.insert(sonuc.end(), icerik.bosluklar.begin(), icerik.bosluklar.end());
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
    const std::string baytlar = dosyayi_oku(dosya_yolu);
    std::vector<QPDFPageObjectHelper> sayfalar;
    const std::unique_ptr<QPDF> q = qpdf_ac(dosya_yolu, baytlar, sayfalar);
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

GorunenSayfa gorunen_sayfa(QPDFPageObjectHelper& sayfa) {
    auto kutu_oku = [](QPDFObjectHandle k, double& a, double& b, double& c, double& d) {
        if (!k.isArray() || k.getArrayNItems() != 4) return false;
        double v[4];
        for (int i = 0; i < 4; ++i) {
            if (!k.getArrayItem(i).isNumber()) return false;
            v[i] = k.getArrayItem(i).getNumericValue();
        }
        a = std::min(v[0], v[2]);
        b = std::min(v[1], v[3]);
        c = std::max(v[0], v[2]);
        d = std::max(v[1], v[3]);
        return true;
    };
    GorunenSayfa s;
    double mx1 = 0, my1 = 0, mx2 = 612, my2 = 792;
    kutu_oku(sayfa.getAttribute("/MediaBox", false), mx1, my1, mx2, my2);
    s.x1 = mx1; s.y1 = my1; s.x2 = mx2; s.y2 = my2;
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    if (kutu_oku(sayfa.getAttribute("/CropBox", false), cx1, cy1, cx2, cy2)) {
        // Kütüphanenin kuralı: medya kutusundan geniş yönde medya kutusu, sonra ona kırpma.
        if (cx2 - cx1 > mx2 - mx1) { cx1 = mx1; cx2 = mx2; }
        if (cy2 - cy1 > my2 - my1) { cy1 = my1; cy2 = my2; }
        cx1 = std::clamp(cx1, mx1, mx2); cx2 = std::clamp(cx2, mx1, mx2);
        cy1 = std::clamp(cy1, my1, my2); cy2 = std::clamp(cy2, my1, my2);
        if (cx2 > cx1 && cy2 > cy1) {
            s.x1 = cx1; s.y1 = cy1; s.x2 = cx2; s.y2 = cy2;
        }
    }
    QPDFObjectHandle r = sayfa.getAttribute("/Rotate", false);
    if (r.isInteger()) {
        const long long d = ((r.getIntValue() % 360) + 360) % 360;
        if (d == 90 || d == 180 || d == 270) s.donme = static_cast<int>(d);
    }
    return s;
}

void not_baglarini_kur(QPDFObjectHandle kaynak, QPDFObjectHandle hedef,
                       const std::map<QPDFObjGen, QPDFObjectHandle>& eslesme) {
    for (const char* anahtar : {"/Popup", "/Parent", "/IRT"}) {
        QPDFObjectHandle k = kaynak.getKey(anahtar);
        const auto b = k.isIndirect() ? eslesme.find(k.getObjGen()) : eslesme.end();
        if (b != eslesme.end()) hedef.replaceKey(anahtar, b->second);
        else hedef.removeKey(anahtar);
    }
}

}  // namespace pdf_okuma
