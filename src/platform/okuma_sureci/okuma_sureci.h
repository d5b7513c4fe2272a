// Dışarıdan gelen PDF'ler ayrı bir okuyucu sürecinde okunur.
//
// Sınıf listeleri, ders ve öğretmen programları ve sınav kâğıdı şablonları
// programın kendi sürecinde açılmaz: program yanındaki okuyucu programını
// (tovalin_okuyucu) bir argüman listesiyle başlatır; okuyucu dosyayı okuma
// sınırlarıyla (pdf_okuma::OkumaSinirlari, bütün sayfalar kütüphaneye
// verilmeden önce) denetler, okur ve sonucu bir boru üzerinden geri yazar.
// PDF kütüphanesinin dışarıdan gelen bir dosyada çökmesi, belleği tüketmesi
// ya da hiç bitmeyen bir döngüye girmesi böylece yalnız okuyucuyu düşürür:
//   * okuyucunun veri belleği sınırlıdır (OKUYUCU_BELLEK_SINIRI; aşan
//     ayırma başarısız olur), işlemci süresi paylarıyla (aşağıda) biter,
//     işlemci harcamadan takılırsa OKUYUCU_SURE_SINIRI_MS'de öldürülür,
//     dosya yazamaz, çekirdek dökümü bırakmaz, program ölürse o da ölür;
//   * ölen, öldürülen ya da bozuk ileti yazan okuyucu OkuyucuDurdu olur
//     (Türkçe metniyle); program ve veritabanı etkilenmez.
// Okuma çağrıları okuyucu bitene kadar çağıranın iş parçacığını bekletir:
// arayüz iş parçacığında değil, bir işçide çağrılır.
//
// Okuyucu başlatılmadan önce program dosyayı açar, açtığını yoklar (okuyucu
// yolu değil bu açık dosyayı okur) ve şunları hemen,
// nedenini söyleyen bir Türkçe iletiyle reddeder (okuyucu hiç başlamaz):
// bulunamayan dosya, dosya olmayan yol (klasör, boru, aygıt), okuma izni
// olmayan dosya, DOSYA_BOYUT_SINIRI'ndan büyük dosya (OkumaSiniriAsildi) ve
// ilk 1024 baytında "%PDF-" imzası olmayan (PDF olmayan ya da boş) dosya.
//
// Her okuma dosyanın tek bir anki halini okur: okuyucu dosyayı başta bir kez
// bütünüyle belleğe alır, denetim, temiz kopya, metin ve çizim bu baytlardan
// gelir. Okuyucu okurken değişen (üzerine yazılan, kısaltılan, yerinde
// yeniden kaydedilen) dosya sonuç vermez: okuyucu dosyanın kimliğine okumadan
// önce ve sonra, işinin sonunda da kimliğine ve baytlarına yeniden bakar;
// değişmişse Türkçe bir YazilanDosya verir (ic::degisti_metni). Sonuç ya
// dosyanın eski ya da yeni halinin tamamıdır ya da hiçbir şey değiştirmeyen
// bir ret (okuyucu bittikten sonra değişen dosyanın sonucu eski halidir).
//
// Kapanışta hepsini_durdur() çalışan bütün okuyucuları öldürür: bekleyen
// okumalar hemen OkumaDurduruldu ile döner (içe aktarma veritabanına bir şey
// yazmadan biter), sonraki okumalar hiç başlamaz.
#pragma once

#include "platform/dosya_goruntusu/dosya_goruntusu.h"
#include "platform/pdf_okuma/pdf_okuma.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okuma_sureci {

// Okuyucu dosyayı bitiremedi: öldü, süre ya da bellek sınırında durduruldu
// ya da iletisi bozuk. what(): dosya adıyla Türkçe metin.
class OkuyucuDurdu : public pdf_okuma::OkumaSiniriAsildi {
public:
    using pdf_okuma::OkumaSiniriAsildi::OkumaSiniriAsildi;
};

// Dosya okunurken değişti, sonu yarım (henüz yazılıyor olabilir) ya da
// başka bir program onu yazmak için açık tutuyor: what() nedenini ve ne
// yapılacağını söyler (ic::degisti_metni, ic::yarim_metni,
// ic::yaziliyor_metni). Okuyucunun yanıtında kendi hata türüyle gelir
// (metinle ayırt edilmez). Başka bir okuyucuyla yeniden denenmez.
class YazilanDosya : public pdf_okuma::PdfOkumaHatasi {
public:
    using pdf_okuma::PdfOkumaHatasi::PdfOkumaHatasi;
};

// Program kapanıyor: okuma durduruldu (hepsini_durdur).
class OkumaDurduruldu : public pdf_okuma::PdfOkumaHatasi {
public:
    using pdf_okuma::PdfOkumaHatasi::PdfOkumaHatasi;
};

// Okuyucu sürecinin veri belleği (yığın ve eşlemeler). Okuyucunun süresi
// işlemci süresiyle sınırlıdır (aşağıdaki paylar; okuyucunun kendi bekçisi
// tutar, çekirdeğin işlemci süresi sınırı da payların üstünde durdurur).
// OKUYUCU_SURE_SINIRI_MS yalnız takılıp işlemci harcamayan okuyucu içindir:
// en yavaş derlemede, çok yüklü bir makinede en büyük dosyanın
// gerektirdiğinin çok üstündedir.
inline constexpr std::size_t OKUYUCU_BELLEK_SINIRI = std::size_t{448} << 20;
inline constexpr int OKUYUCU_SURE_SINIRI_MS = 900000;

// Okuyucunun işlemci süresi payları (ms). Dosyanın toplam payı
// DOSYA_TABAN_PAYI_MS, her sayfa için DOSYA_SAYFA_BASI_PAYI_MS ve dosyanın
// her MB'ı için DOSYA_MB_BASI_PAYI_MS'dir, en çok DOSYA_EN_COK_PAYI_MS
// (dosyanın okunması, açılış, qpdf'in bozuk çapraz başvuru tablosunu onarması, sayfaların
// denetimi, temiz kopya ve bütün sayfaların okunması bu payın içindedir;
// önizlemede çizimin payı, ONIZLEME_CIZIM_PAYI_MS, buna eklenir); her sayfanın denetimi ve metin kiplerinde okunması ayrıca
// OKUMA_SAYFA_PAYI_MS'le sınırlıdır. Payını aşan okuma, aşamayı ve sayfayı
// söyleyen Türkçe bir OkumaSiniriAsildi ile reddedilir (önizlemede sayfa
// yarım kalır, aşağıda). Payların sınırladığı, PDF'in ne tuttuğu değil,
// harcanan süredir: bir tek çizim işleminin ya da kütüphanenin
// ayrıştırıcısının içinde de geçerlidir. Sanitizer derlemesinde
// (iyileştirmesiz) paylar ISLEMCI_PAYI_CARPANI katıdır.
inline constexpr double OKUMA_SAYFA_PAYI_MS = 4000;
inline constexpr double DOSYA_TABAN_PAYI_MS = 10000;
inline constexpr double DOSYA_SAYFA_BASI_PAYI_MS = 25;
// Büyük dosyanın baytları birkaç kez baştan sona geçilir (okuyucunun belleğine
// okunur, temiz kopyaya yazılır, şablonda kopya yeniden açılıp yazılır): 128
// MB'lık taranmış bir şablon, yeni bellek sayfalarının pahalı olduğu bir
// sanal makinede bunlara birkaç saniye harcar.
inline constexpr double DOSYA_MB_BASI_PAYI_MS = 25;
// Dosyanın payı sayfa sayısı ne olursa olsun bundan büyük olmaz (önizlemede
// çizimin payı dahil): bir dosyanın okunması, programın yanıtı işlemesiyle
// birlikte 20 saniyelik işlemci süresini geçmez. Kütüphanenin sayfa başına işi
// asıl sayılarla (okuma sınırları, süzgeç zincirleri) kaynağında sınırlıdır;
// ama sınırların içinde kalan çok sayfalı bir dosya (her sayfası bin tek
// harfli satır) sayfa sayısıyla orantılı süre ister, onu bu pay keser. Bir
// okulun bütün listesi (250 sayfa, 8.750 öğrenci) ~2,3 saniyede, 500 sayfalık
// liste en çok ~4 saniyede okunur: üç kat yavaş bir makinede de payına sığar.
// Payı sayfalar denetlenirken ya da okunurken dolan dosya, okunamayacak kadar
// büyük ya da karmaşık olarak (kaç sayfasının okunduğuyla) reddedilir.
inline constexpr double DOSYA_EN_COK_PAYI_MS = 18000;
// Önizlemede kütüphane tek bir çizim işleminin (gölgelendirme, resim
// çözümü...) içinde kalıp sayfanın payına bakmazsa, paydan bu kadar sonra
// sayfa çizilmiş kısmıyla (ya da boş) yarım olarak gelir ve önizleme biter.
inline constexpr double CIZIM_KESME_PAYI_MS = 1000;
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double ISLEMCI_PAYI_CARPANI = 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr double ISLEMCI_PAYI_CARPANI = 8;
#else
inline constexpr double ISLEMCI_PAYI_CARPANI = 1;
#endif
#else
inline constexpr double ISLEMCI_PAYI_CARPANI = 1;
#endif

// Okunan en büyük dosya. 2.000 sayfalık, 70.000 öğrencilik sınıf listesi 5
// MB, ders programları birkaç yüz KB'tır; taranmış çok sayfalı bir soru
// kâğıdı onlarca MB olabilir (600 dpi renkli A4 taraması sayfa başına 1-3 MB
// JPEG). Temiz kopyası okuyucunun belleğine ve (şablonda) iletisine sığar.
inline constexpr std::uintmax_t DOSYA_BOYUT_SINIRI = std::uintmax_t{128} << 20;

// Program denetlediği dosyayı okuyucuya bu numaralı açık tanıtıcıyla verir;
// okuyucu yalnız onu okur.
inline constexpr int OKUNAN_TANITICI = 3;

namespace ic {
// Okuyucunun iletisinin tutulduğu bellek: büyüdükçe sayfaları taşınarak
// (kopyalanmadan, mremap) genişleyen bir eşleme. İleti büyürken eski ve yeni
// bir kopyası bir arada durmaz; bellek, iletinin boyu kadardır.
class IletiTamponu {
public:
    IletiTamponu() = default;
    explicit IletiTamponu(std::size_t sinir) : sinir_(sinir) {}
    ~IletiTamponu();
    IletiTamponu(IletiTamponu&& o) noexcept;
    IletiTamponu& operator=(IletiTamponu&& o) noexcept;
    IletiTamponu(const IletiTamponu&) = delete;
    IletiTamponu& operator=(const IletiTamponu&) = delete;
    // `n` bayt ekler; `sinir`ı aşacaksa hiçbir şey eklemez, false döner. Yer
    // ayrılamazsa std::bad_alloc.
    bool ekle(const char* veri, std::size_t n);
    // Ayrılan yeri yazılan kadarına indirir.
    void daralt();
    std::string_view veri() const { return {bas_, boy_}; }

private:
    char* bas_ = nullptr;
    std::size_t boy_ = 0, kapasite_ = 0, sinir_ = 0;
};
}  // namespace ic

enum class Okuma { Metin, MetinVeTablolar };

class OkunanPdf;
struct Onizleme;

namespace ic {
// Okunurken ya da okunduktan sonra değişen dosyanın reddi (okuyucu da
// program da aynı metni verir).
inline std::string degisti_metni(const std::string& dosya_adi) {
    return dosya_goruntusu::degisti_metni("PDF dosyası okunmadı: " + dosya_adi);
}
// Başka bir programın (`yazanlar`) yazmak için açık tuttuğu dosyanın reddi;
// `sonu_yarim`: baytları yazmanın bitmediğini gösteriyor.
inline std::string yaziliyor_metni(const std::string& dosya_adi, const std::vector<std::string>& yazanlar,
                                   bool sonu_yarim) {
    return dosya_goruntusu::yaziliyor_metni("PDF dosyası okunmadı: " + dosya_adi, yazanlar, sonu_yarim);
}
// Sonu yarım (son kaydı bitmemiş, henüz yazılıyor olabilecek) dosya
// okunamadığında verilen ret.
inline std::string yarim_metni(const std::string& dosya_adi) {
    return dosya_goruntusu::sonu_eksik_metni("PDF dosyası okunmadı: " + dosya_adi);
}
// Okuyucunun iletisinin çözümü (bulanık testi için ayrı). Biçime uymayan
// ileti OkuyucuDurdu; iletideki hata kaydı kendi hatası; programın belleği
// yetmezse OkumaSiniriAsildi (Türkçe metniyle). Metin iletisi bütünüyle
// denetlenir ve OkunanPdf'te saklanır: sayfaların metinleri ve tabloları
// istendikçe ondan çıkarılır (bellek iletinin boyuyla orantılı kalır).
OkunanPdf metin_iletisi(IletiTamponu veri, const std::string& dosya_yolu);
OkunanPdf metin_iletisi(const std::string& veri, const std::string& dosya_yolu);   // kopyalanır
// Şablonun sayfa sayısı; `pdf` verilirse denetlenen temiz kopyanın baytları da.
int sablon_iletisi(std::string_view veri, const std::string& dosya_yolu, QByteArray* pdf = nullptr);
Onizleme onizleme_iletisi(std::string_view veri, const std::string& dosya_yolu);
}  // namespace ic

// Okuyucunun okuduğu PDF: her sayfanın akan metni ve (istendiyse) çizgili
// tabloları, pdf_okuma::PdfBelgesi'nin kurallarıyla. Bir sayfanın tabloları
// okunamadıysa o hata yalnız o sayfanın tabloları istenince atılır. Bir
// sayfanın tabloları en çok pdf_okuma::SAYFA_TABLO_SINIRI, bütün dosyanınki
// DOSYA_TABLO_SINIRI yer tutar.
class OkunanPdf {
public:
    int sayfa_sayisi() const { return static_cast<int>(sayfalar_.size()); }
    // Sayfanın akan metni; sayfada hiç karakter yoksa nullopt.
    std::optional<std::string> sayfa_metni(int sayfa) const;
    // Sayfanın tabloları; okunurken hata olduysa o hata (PdfOkumaHatasi ya da
    // OkumaSiniriAsildi). Tablolar istenmeden okunduysa PdfOkumaHatasi.
    std::vector<pdf_okuma::Tablo> sayfa_tablolari(int sayfa) const;

private:
    friend OkunanPdf ic::metin_iletisi(ic::IletiTamponu, const std::string&);
    // Sayfanın kayıtlarının iletideki yerleri (0: kayıt yok).
    struct Sayfa {
        std::uint32_t metin = 0;      // METIN kaydının "var" baytı
        std::uint32_t tablolar = 0;   // TABLOLAR kaydının tablo sayısı ya da TABLO_HATASI'nın hata türü
        bool tablo_hatasi = false;
    };
    const Sayfa& sayfa(int i) const;
    std::string dosya_adi_;
    ic::IletiTamponu ileti_;
    std::vector<Sayfa> sayfalar_;
};

// Dosyanın bütün sayfalarını okur. Okunamazsa PdfOkumaHatasi, bir sınırı
// aşarsa OkumaSiniriAsildi (sayfa içeriği sınırında SayfaSiniriAsildi),
// okuyucu durursa OkuyucuDurdu, kapanışta OkumaDurduruldu.
OkunanPdf pdf_oku(const std::string& dosya_yolu, Okuma okuma);

// Sınav kâğıdı şablonu: dosya sınırlarla denetlenir, qpdf denetlenen
// nesnelerden temiz bir kopya yazar (pdf_okuma.h) ve kâğıtlar basılırken
// yapılanlar (qpdf ile açma, sayfaları yeni bir belgeye kopyalayıp yazma)
// okuyucuda o kopyada bir kez denenir. Kâğıtlar yalnız bu kopyanın
// baytlarından basılır: program dışarıdan gelen şablon dosyasını kendisi
// hiç ayrıştırmaz, dosya denetimden sonra değişse de basılan denetlenendir.
// Hatalar pdf_oku gibi.
struct DenetlenenSablon {
    int sayfa_sayisi = 0;
    QByteArray pdf;   // denetlenen temiz kopya
};
DenetlenenSablon sablonu_denetle(const std::string& dosya_yolu);

// Önizleme: her sayfa 72 dpi'da çizilir (resimler de sınırlarla sayılır).
// Çok büyük sayfa daha düşük çözünürlükte, toplam ONIZLEME_BAYT_SINIRI'ni
// aşan sayfalar hiç çizilmez (toplam_sayfa hepsini sayar). Çizim işlemci
// süresiyle sınırlıdır: payını (ONIZLEME_SAYFA_PAYI_MS, önizlemenin kalanı
// daha azsa o) aşan sayfanın çizimi kesilir, çizilen kısmı (henüz hiçbir
// şey çizilmemişse boş sayfa) gelir ve sayfa yarim_sayfalar'da olur; ONIZLEME_CIZIM_PAYI_MS dolunca kalan sayfalar
// çizilmez. Kütüphane tek bir işlemin içinde kalırsa sayfa paydan
// CIZIM_KESME_PAYI_MS sonra çizilmiş kısmıyla (ya da boş) yarım gelir ve
// sonraki sayfalar çizilmez. Hatalar pdf_oku gibi; açılamayan ya da çizilemeyen sayfa
// PdfOkumaHatasi.
struct Onizleme {
    std::vector<QImage> sayfalar;
    int toplam_sayfa = 0;
    std::vector<int> yarim_sayfalar;   // çizimi kesilen sayfalar (0'dan, artan)
};
inline constexpr std::size_t ONIZLEME_SAYFA_BAYT_SINIRI = std::size_t{16} << 20;
inline constexpr std::size_t ONIZLEME_BAYT_SINIRI = std::size_t{128} << 20;
// İşlemci süresi payları (ms). Olağan bir sayfa 72 dpi'da saniyenin onda
// birinden kısa sürede çizilir (sınıf listesi sayfası 70 ms).
inline constexpr double ONIZLEME_SAYFA_PAYI_MS = 2000;
inline constexpr double ONIZLEME_CIZIM_PAYI_MS = 10000;
Onizleme onizleme_ciz(const std::string& dosya_yolu);

// Kapanış: çalışan okuyucular öldürülür, bekleyen ve sonraki okumalar
// OkumaDurduruldu ile döner. Her iş parçacığından çağrılabilir.
void hepsini_durdur();

namespace test {
// Okuyucu programının yolu (boş: olağan arama) ve sınırları (0: olağan).
void program_ayarla(const std::string& yol);
void sinirlari_ayarla(int sure_ms, std::size_t bellek);
// Okuyucunun bütün işlemci süresi paylarını `carpan` (0, 1] ile küçültür
// (0: olağan): ağır dosyaların testleri kısa sürer.
void paylari_ayarla(double carpan);
// Okuyucu `asama`ya gelince (dosyayı okurken ilk parçadan sonra "okurken",
// sayfaları denetledikten sonra "denetlendi", sonucu yazmadan önce
// "bitti") `fifo_yolu`ndaki FIFO'yu okumak için açar ve yazan ucu
// kapanana kadar bekler: test o arada dosyayı değiştirir. Boş yol: kanca yok.
void kanca_ayarla(const std::string& asama, const std::string& fifo_yolu);
// hepsini_durdur'un etkisini kaldırır.
void durdurmayi_kaldir();
// Şu an çalışan okuyucu süreçlerinin sayısı.
int calisan_okuyucu_sayisi();
}  // namespace test

}  // namespace okuma_sureci
