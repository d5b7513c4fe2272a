// PDF okuma katmanı: sayfanın akan metni ve çizgili tabloları.
//
// İçe aktarıcılar (sınıf listesi, ders programı, öğretmen programı) PDF'i bu
// katmandan okur. Kurallar sabittir; içe aktarıcıların metin kuralları bu
// çıktının biçimine dayanır.
//
// Kullanım:
//
//     pdf_okuma::PdfBelgesi pdf(dosya_yolu);          // açılamazsa PdfOkumaHatasi
//     for (int i = 0; i < pdf.sayfa_sayisi(); ++i) {
//         std::optional<std::string> metin = pdf.sayfa_metni(i);   // yoksa nullopt
//         for (const pdf_okuma::Tablo& t : pdf.sayfa_tablolari(i)) {
//             for (const auto& satir : t.satirlar)
//                 for (const pdf_okuma::Hucre& h : satir)
//                     if (h) { /* *h: hücre metni, "\n" içerebilir */ }
//                     else   { /* birleştirilmiş alanın örttüğü yer: hücre yok */ }
//         }
//     }
//
// Belge nesnesi yıkılınca dosya kapanır. Bir belge nesnesi tek iş parçacığında
// kullanılmalıdır (farklı iş parçacıkları kendi PdfBelgesi'ni açabilir).
//
// Koordinatlar: punto (1/72 inç), sayfanın görünen (kırpma kutusu ve /Rotate
// uygulanmış) sol üst köşesinden; y aşağı doğru artar.
//
// Akan metin kuralı (satirlara_diz):
//   * Karakterler tek tek ele alınır (kütüphanenin kendi kelime/sıra düzeni
//     kullanılmaz).
//   * Üst kenarları 3 pt içinde kalan karakterler aynı satırdır (zincirleme:
//     üstlere göre sıralanınca bir öncekinden en çok 3 pt aşağıdaki karakter
//     aynı satıra katılır). Satırlar yukarıdan aşağı, karakterler soldan sağa.
//   * Kelime, bir boşluk karakterinde ya da sonraki karakter öncekinin sağ
//     kenarından 3 pt'den daha sağda başladığında biter. Arada boşluk olmadan
//     3 pt'den yakın basılmış iki yazı tek kelime olur ("MATEMATİKAHMET").
//     Not: poppler boşluk karakterlerini karakter listesine koymaz; basılan
//     boşlukların yeri sayfanın içerik akışından (yazı tipinin ToUnicode /
//     kodlama ve genişlik bilgisiyle) bulunur ve " " karakterleri olarak
//     eklenir. Bir yazı tipinin boşluğu çözülemezse (Type3, Identity dışı CID
//     kodlaması, ToUnicode'suz CID yazı tipi, /Widths'siz basit yazı tipi) o
//     sayfada poppler'in kelime sınırları da boşluk sayılır.
//   * Bağlı harf glifleri (U+FB00-U+FB06: ﬀ ﬁ ﬂ ﬃ ﬄ ﬅ ﬆ) harflerine açılır
//     ("Coğraﬁ" -> "Coğrafi"); tablo hücrelerinde de.
//   * Kelimeler tek boşlukla, satırlar "\n" ile birleşir. Aynı taban
//     çizgisindeki bir tablo satırının hücreleri böylece tek metin satırı olur.
//
// Çizgili tablo kuralı (sayfa_tablolari):
//   * Kenarlar sayfanın vektör çiziminden gelir (grafik durumu yığını, cm,
//     Form XObject'ler, sayfa döndürme ve kırpma kutusu hesaba katılır): boyanan
//     (çizilen ya da doldurulan) her yolun yatay ve dikey düz parçaları; her
//     dikdörtgenin dört kenarı, dolu olanlar dahil. Yalnızca kırpma için kurulan
//     (boyanmayan) yollar kenar vermez.
//   * Birbirine 3 pt'den yakın paralel kenarlar ortalamalarına çekilir; aynı
//     doğrudaki parçalar arada en çok 3 pt boşluk varsa birleşir; sonra 3
//     pt'den kısa kenarlar atılır.
//   * Kesişimler 3 pt toleransla bulunur. Hücre, köşeleri aynı kenarlarla
//     birbirine bağlı kesişimlerden oluşan en küçük dikdörtgendir. Köşe
//     paylaşan hücreler bir tablodur; tek hücreli tablolar (başlık kutusu)
//     atılır; tablolar üst, sonra sol kenara göre sıralanır.
//   * Satırlar: üst kenarı aynı olan hücreler, yukarıdan aşağı. Her satırda
//     tablonun farklı hücre sol kenarı sayısı kadar yer vardır; birleştirilmiş
//     bir hücrenin örttüğü yer nullopt'tur (boş metin "" bundan farklıdır).
//   * Hücre metni: merkezi hücrenin içinde kalan karakterler, akan metin
//     kuralıyla dizilir; kaydırılmış hücrenin satırları "\n" ile gelir, çizginin
//     ötesine taşan yazı merkezinin düştüğü hücreye aittir.
//
// Okuma sınırları (OkumaSinirlari; aşan dosya okunmaz, OkumaSiniriAsildi):
//   * Açılan bayt: sayfanın içerik akışları, çizdiği her Form XObject her
//     çizişinde yeniden (metin çıkarıcı da onu her çizişte baştan işler),
//     notların görünüm akışları ve sayfanın kaynaklarındaki bütün akışlar
//     (yazı tipi dosyaları, ToUnicode ve kodlama tabloları, Type3 glifleri,
//     desenler, renk profilleri...; her biri kullanıldığı her sayfada bir
//     kez) birlikte sayılır: bir sayfada en çok `sayfa_icerigi`, bütün
//     sayfalarda toplam en çok `dosya_icerigi`. Resimlerin açılmış boyu
//     ayrı sınırlarla sayılır: resim nesnelerininki önizleme çiziminde
//     (`resimler`; metin okunurken açılmazlar), satır içi resimlerinki
//     bildirdikleri boyla her kipte (metin çıkarıcı da o kadar baytı tek
//     tek geçer).
//   * İş: basılan metin baytları ve yol çizim işlemleri, sayfa başına ve
//     dosyada toplam; kaynak ağacında gezilen nesneler. Kütüphanenin işi
//     (iş birimi, sayfa başına ve dosyada toplam): içerik akışlarındaki her
//     sözcük (işlenen ya da işleç), her form her çizilişinde (boş olsa da),
//     her Type3 glifi (önizlemede en pahalı glif akışının işiyle), önizlemede
//     döşeme desenlerinin hücreleri (boyanan alan / hücre alanı kez hücrenin
//     işi; yolu bilinmeyen boyamada sayfanın alanı).
//   * Tablolar: çıkan her tablonun yerleri (satır x sütun), sayfa başına ve
//     dosyada toplam; ızgara kurulmadan önce sayılır.
//   * Sınırlar kütüphaneye hiçbir sayfa verilmeden, bütün sayfalar için
//     önceden denetlenir (butun_sayfalari_denetle): akışlar sayılarak açılır,
//     hiçbiri bütünüyle belleğe alınmaz, aşan akışın açılması yarıda kesilir.
//     Birkaç MB'lık bir dosyanın gigabaytlarca içeriğe açılması ya da aynı
//     akışı yüzlerce sayfada yeniden kullanması böylece ne zaman ne bellek
//     harcar. Dışarıdan gelen dosyalar ayrıca ayrı bir okuyucu sürecinde,
//     bellek ve süre sınırıyla okunur (okuma_sureci).
//
// Dosyayı önce yalnız qpdf açar. PDF kütüphanesi (poppler) dosyanın kendi
// yapısını hiç görmez: bütün sayfalar denetlendikten sonra qpdf denetlenen
// nesnelerden bellekte temiz bir PDF yazar (denetlenen_pdf) ve poppler onu
// okur. Temiz PDF'te yalnız sayfalar (kalıtılan öznitelikleri kendilerinde,
// tek düzeyli sayfa ağacında) ve onların gösterdiği nesneler vardır; akışlar
// açılmadan olduğu gibi kopyalanır, uzunlukları doğrudan yazılır, çapraz
// başvuru tablosu yeniden kurulur, şifre kaldırılır. Kopya belgenin
// gösterdiği ve bastığı haldir: basımda kapalı katmanların içeriği ve notları
// kopyada yoktur, açık katmanlar olağan içerik olur (kopyada katman yoktur);
// görüntüleyicinin kendisi çizdiği form alanlarına görünüm üretilir
// (ic::gorunur_kopya). Bozuk çapraz başvuru
// tablosu, iki kez tanımlanmış nesneler ya da uzunluğu başka bir nesnede
// duran akışlar böylece yalnız qpdf'in (onarıp bir kez çözdüğü) sorunudur;
// poppler'in kendi ayrıştırıcısı yalnız qpdf'in yazdığını okur.
//
// Sayfa sayısı, qpdf sayfa nesnelerini kurmadan önce sayfa ağacından
// yoklanır: SAYFA_SAYISI_SINIRI'nı aşan dosya (bildirdiği sayıyla ya da
// ortak alt ağaçlarla gösterdiği sayfalarla) OkumaSiniriAsildi ile hemen
// reddedilir.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Poppler {
class Document;
}
class QPDFObjectHandle;
class QPDFObjGen;
class QPDFPageObjectHelper;

namespace pdf_okuma {

// Dosya bulunamadı, PDF değil, bozuk, parolalı ya da bir sayfa okunamadı.
// what(): kullanıcıya gösterilebilecek Türkçe metin.
class PdfOkumaHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Dosya bir okuma sınırını aştı (sayfanın ya da dosyanın açılan içeriği,
// basılan metin ya da çizim miktarı, okuyucu sürecinin süresi ya da belleği):
// dosya okunmaz. what(): sınırı ve dosya adını söyleyen Türkçe metin.
class OkumaSiniriAsildi : public PdfOkumaHatasi {
public:
    using PdfOkumaHatasi::PdfOkumaHatasi;
};

// Bir sayfanın açılan içeriği sayfa sınırını aştı.
class SayfaSiniriAsildi : public OkumaSiniriAsildi {
public:
    using OkumaSiniriAsildi::OkumaSiniriAsildi;
};

// Bir sayfanın açılan içeriğinin üst sınırı (bayt).
//
// Üretebildiğimiz en yoğun gerçek sayfaların açılmış içerikleri (testlerin
// PDF üreticisi Qt'nin PDF yazıcısıdır ve LibreOffice'ten birkaç kat ayrıntılı
// yazar):
//   sınıf listesi, sayfada 35 öğrenci                         27 KB
//   sınıf listesi, tek sayfada 1.000 öğrenci                 735 KB
//   e-Okul ders programı, 16 saat x 5 gün, üç satırlı hücreler 186 KB
//   lejantlı ders programı, 12 saat, 43 satırlık lejant       112 KB
//   soru kâğıdı gibi yoğun metin, 120 satır x 150 harf, 6 pt  394 KB
//   vektör çizim, 20.000 çizgi parçası                        430 KB
//   LibreOffice öğretmen programı / ders programı sayfası   4,9 / 2,9 KB
// Sınır en büyüğünün 20 katından fazladır.
inline constexpr std::size_t SAYFA_ICERIK_SINIRI = std::size_t{16} << 20;
// Bütün sayfaların açılan içeriğinin toplamı (bayt). 2.000 sayfalık, 70.000
// öğrencilik sınıf listesi 75 MB açar (sayfa başına içerik 27 KB, yazı
// tipleri 10 KB). Sınıra kadar okunan bir dosya (sekiz sayfa, her biri 16
// MB boşluk) birkaç saniyede okunur.
inline constexpr std::size_t DOSYA_ICERIK_SINIRI = std::size_t{128} << 20;
// Basılan metin (içerik akışlarındaki metin dizilerinin baytları) ve yol
// çizim işlemleri (m, l, c, v, y, re, h). 1.000 öğrencilik liste sayfası 44
// KB metin ve 2.014 çizim işlemi, 20.000 çizgi parçalı çizim sayfası 40.000
// çizim işlemi; 2.000 sayfalık liste toplam 3,5 MB metin ve 168.000 çizim
// işlemi.
inline constexpr std::size_t SAYFA_METIN_SINIRI = std::size_t{1} << 20;
inline constexpr std::size_t DOSYA_METIN_SINIRI = std::size_t{8} << 20;
inline constexpr std::size_t SAYFA_CIZIM_SINIRI = 200'000;
inline constexpr std::size_t DOSYA_CIZIM_SINIRI = 2'000'000;
// Önizleme çiziminde resimlerin açılmış boyu (en, boy, renk bileşeni ve bit
// derinliğinden): 600 dpi renkli taranmış bir A4 sayfası 105 MB'tır.
inline constexpr std::size_t SAYFA_RESIM_SINIRI = std::size_t{128} << 20;
inline constexpr std::size_t DOSYA_RESIM_SINIRI = std::size_t{512} << 20;
// Sayfaların kaynak ağaçlarında (yazı tipleri, formlar, desenler...) gezilen
// nesnelerin toplamı (2.000 sayfalık liste: 168.000).
inline constexpr std::size_t DOSYA_ADIM_SINIRI = 4'000'000;
// Kütüphanenin işi (iş birimi). Bir birim içerik akışındaki bir sözcüktür
// (sayı, ad, metin dizisi, işleç...; PDF kütüphanesi ölçümde sözcük başına
// 0,05-0,15 mikrosaniye harcar). Bir formun her çizilişi FORM_CIZIM_ISI
// birimdir (boş bir formu çizmek 9,5 mikrosaniye, ~70 sözcük; önizlemede
// Type3 glifleri de birer formdur); işleçsiz biriken işlenenlerden
// kütüphanenin tuttuğu 33'ünü aşanlar FAZLA_ISLENEN_ISI birimdir (kütüphane
// her birine bir hata kaydı yazar: 0,4 mikrosaniye). Gerçek sayfalar (birim):
//   sınıf listesi, sayfada 35 öğrenci                          7.800
//   sınıf listesi, tek sayfada 1.000 öğrenci                 206.000
//   e-Okul ders programı, 16 saat x 5 gün, üç satırlı hücreler 21.000
//   lejantlı ders programı, 12 saat, 43 satırlık lejant       16.000
//   soru kâğıdı gibi yoğun metin, 120 satır x 150 harf, 6 pt  93.000
//   vektör çizim, 20.000 çizgi parçası                       140.000
//   LibreOffice öğretmen programı / ders programı sayfası  1.400 / 700
//   2.000 sayfalık liste, toplam                          15.900.000
// Sayfa sınırı en yoğun sayfanın 19 katı; dosya sınırı 2.000 sayfalık
// listenin 1,75 katı: sınıra kadar işleyen bir dosya kütüphanede olağan
// sözcüklerle ~4 saniye, en pahalı sözcüklerle (türü yanlış işlenenli
// işleçler; kütüphane her birine bir hata kaydı yazar, 0,7 mikrosaniye)
// 20 saniyeden az sürer.
inline constexpr std::size_t SAYFA_IS_SINIRI = 4'000'000;
inline constexpr std::size_t DOSYA_IS_SINIRI = 28'000'000;
inline constexpr std::size_t FORM_CIZIM_ISI = 64;
inline constexpr std::size_t FAZLA_ISLENEN_ISI = 8;
// Tabloların yerleri (her tablonun satır x sütun sayısı): 1.000 öğrencilik
// liste sayfası 4.004, lejantlı ders programı 285, e-Okul ders programı 119,
// LibreOffice öğretmen programı sayfası 57; 2.000 sayfalık liste toplam
// 288.000. Sayfa sınırı en büyüğünün 25, dosya sınırı listenin 3,5 katı.
// Programın okuduğu her yer ~80 bayt bellek tutar.
inline constexpr std::size_t SAYFA_TABLO_SINIRI = 100'000;
inline constexpr std::size_t DOSYA_TABLO_SINIRI = 1'000'000;

// Hangi okuma sınırı.
enum class Sinir { SayfaIcerigi, DosyaIcerigi, SayfaMetni, DosyaMetni, SayfaCizimi, DosyaCizimi, SayfaResmi,
                   DosyaResmi, Kaynaklar, SayfaIsi, DosyaIsi, SayfaTablosu, DosyaTablosu, Derinlik, Suzgec };

// Bir akışın süzgeç zinciri (/Filter dizisi). Gerçek dosyalar bir ya da iki
// süzgeç kullanır (/FlateDecode; /ASCII85Decode ile /FlateDecode ya da
// /DCTDecode). Kütüphane her katmanı, akış her okunduğunda baştan çözer:
// binlerce katmanlı bir zincir her sayfada saniyeler tutar. Daha uzun
// zincirli akış kütüphaneye verilmeden reddedilir (Sinir::Suzgec). İki ve
// daha çok katmanlı zincirde her katmanın çıktısı açılan içeriğe sayılır
// (sonraki katmanın okumadan bıraktığı kısmı da: onu da açmak gerekir).
inline constexpr std::size_t EN_COK_SUZGEC = 4;

// Sayfanın kaynak ağacında (yazı tipleri, renk uzayları, işlevler, desenler,
// grafik durumları...) bir nesneden en derine giden başvuru zinciri ve
// PostScript (Type 4) işlevlerinin iç içe { } blokları. PDF kütüphanesi
// bunları özyinelemeyle çözer: çok derin bir zincir onu yığın taşmasıyla
// düşürür. Gerçek dosyalarda ikisi de birkaç düzeydir; sınırı aşan dosya
// kütüphaneye verilmeden reddedilir (Sinir::Derinlik).
inline constexpr std::size_t EN_DERIN_KAYNAK = 256;
inline constexpr std::size_t EN_DERIN_ISLEV = 100;

struct OkumaSinirlari {
    std::size_t sayfa_icerigi = SAYFA_ICERIK_SINIRI;
    std::size_t dosya_icerigi = DOSYA_ICERIK_SINIRI;
    std::size_t sayfa_metni = SAYFA_METIN_SINIRI;
    std::size_t dosya_metni = DOSYA_METIN_SINIRI;
    std::size_t sayfa_cizimi = SAYFA_CIZIM_SINIRI;
    std::size_t dosya_cizimi = DOSYA_CIZIM_SINIRI;
    std::size_t sayfa_resmi = SAYFA_RESIM_SINIRI;
    std::size_t dosya_resmi = DOSYA_RESIM_SINIRI;
    std::size_t adim = DOSYA_ADIM_SINIRI;
    std::size_t sayfa_isi = SAYFA_IS_SINIRI;
    std::size_t dosya_isi = DOSYA_IS_SINIRI;
    std::size_t sayfa_tablosu = SAYFA_TABLO_SINIRI;
    std::size_t dosya_tablosu = DOSYA_TABLO_SINIRI;
    // Önizleme çizimi: resim verisi de açılır ve sayılır; Type3 gliflerinin
    // ve döşeme desenlerinin çizimleri de işe sayılır.
    bool resimler = false;
};

// Tek bir glif. Kutu punto cinsinden, görünen sayfanın sol üstünden.
struct Karakter {
    std::string metin;   // UTF-8; boşluk karakteri kelimeyi bitirir ve metne girmez
    double x0 = 0, ust = 0, x1 = 0, alt = 0;
    // Kaynaktaki kelime bilgisi: aynı kelimenin karakterleri aynı numarayı
    // taşır (-1: bilinmiyor). Bir kelimenin son karakteriyle başka bir
    // kelimenin ilk karakteri arasında boşluk vardır.
    int kelime = -1;
    bool kelime_basi = false;
    bool kelime_sonu = false;
};

struct Kutu {
    double x0 = 0, ust = 0, x1 = 0, alt = 0;
    bool operator==(const Kutu&) const = default;
};

// Bir tablo hücresi: metin ya da (birleştirilmiş alanın örttüğü yer) yok.
using Hucre = std::optional<std::string>;

struct Tablo {
    Kutu kutu;                                          // tablonun dış sınırı
    std::vector<std::vector<Hucre>> satirlar;           // okuma sırasında
    std::vector<std::vector<std::optional<Kutu>>> hucre_kutulari;   // satirlar ile aynı biçimde
};

// Çizimden çıkan düz kenar. yatay: y = konum, bas..son x aralığı;
// dikey: x = konum, bas..son y aralığı (bas <= son).
struct Kenar {
    bool yatay = true;
    double konum = 0, bas = 0, son = 0;
};

// Sayıyı binlik noktalarıyla yazar (200.000): okuma sınırlarının iletileri.
inline std::string sayi_yazisi(std::size_t n) {
    const std::string s = std::to_string(n);
    std::string y;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && (s.size() - i) % 3 == 0) y += '.';
        y += s[i];
    }
    return y;
}

// Bir dosyada okunan en çok sayfa. 2.000 sayfalık, 70.000 öğrencilik sınıf
// listesinin beş katı; bir milyon sayfalık bir dosyanın sayfa nesneleri tek
// başına gigabaytlarca bellek ister.
inline constexpr int SAYFA_SAYISI_SINIRI = 10'000;

// Açık bir PDF dosyası. Kurucu dosyayı qpdf ile açar ve sayfa sayısını
// yoklar; açılamazsa PdfOkumaHatasi (parolalı dosyada parolayı söyleyen),
// SAYFA_SAYISI_SINIRI'nı aşarsa OkumaSiniriAsildi atar. Her sayfa ilk
// kullanıldığında sınırlarla denetlenir; sayaçlar bütün dosya boyunca
// ortaktır. poppler'e (metin) dosyanın denetlenen temiz kopyası ilk metin
// isteğinde verilir: bu istek önce bütün sayfaları denetler. Aşılan sınır
// kalıcıdır: o sayfanın ve sonraki her sayfanın işlevleri OkumaSiniriAsildi
// (sayfa içeriği sınırında SayfaSiniriAsildi) atar.
//
// Belge dosyanın tek bir anki baytlarından okunur: denetim, temiz kopya,
// metin ve tablolar hep aynı baytlardan gelir. Yolu alan kurucular dosyayı
// açılışta bir kez bütünüyle belleğe okur; dosya sonra değişse de (üzerine
// yazılsa, kısaltılsa) belge açıldığı andaki dosyadır.
class PdfBelgesi {
public:
    explicit PdfBelgesi(const std::string& dosya_yolu, std::size_t sayfa_siniri = SAYFA_ICERIK_SINIRI);
    PdfBelgesi(const std::string& dosya_yolu, const OkumaSinirlari& sinirlar);
    // Dosyanın önceden okunmuş `baytlar`ından okur (kopyalanmaz; belge
    // yaşadıkça geçerli kalmalıdır). `dosya_yolu` yalnız iletilerde adı içindir.
    PdfBelgesi(std::string_view baytlar, const std::string& dosya_yolu, const OkumaSinirlari& sinirlar);
    ~PdfBelgesi();
    PdfBelgesi(const PdfBelgesi&) = delete;
    PdfBelgesi& operator=(const PdfBelgesi&) = delete;

    // Bütün sayfaları, kütüphaneye hiçbirini vermeden, sınırlarla denetler
    // (içerik akışları ve kaynaklar açılıp sayılır, sonuçları saklanır):
    // aşılan ilk sınırda OkumaSiniriAsildi. Okunamayan sayfa (içerik akışı,
    // çizdiği bir form ya da not görünümü çözülemiyor; içeriği, bastığı
    // yazının yazı tipi ya da çizdiği nesne dosyada yok) boş sayfa sayılmaz:
    // bütün sayfalar sınırlarla denetlendikten sonra ilk okunamayan sayfa
    // için PdfOkumaHatasi. Henüz denetlenmemiş her sayfanın denetiminden
    // önce `sayfa_basi` (verildiyse) sayfanın numarasıyla çağrılır.
    void butun_sayfalari_denetle(const std::function<void(int)>& sayfa_basi = {}) const;

    // Bütün sayfaları denetler (butun_sayfalari_denetle) ve qpdf'in
    // denetlenen nesnelerden yazdığı temiz PDF'i verir (yukarıda). Bir kez
    // yazılır; belge yaşadıkça geçerlidir. Yazılamazsa PdfOkumaHatasi.
    const std::string& denetlenen_pdf() const;

    // Temiz kopyayı yazar (denetlenen_pdf) ve belgenin geri kalanını (qpdf'in
    // açtığı dosya, sayfaların malzemesi) bırakır: dosyanın baytları bundan
    // sonra gerekmez. Belge artık yalnız denetlenen_pdf ve sayfa_sayisi için
    // kullanılır (bellekte dosyanın iki kopyası birden kalmaz).
    const std::string& temiz_kopyayla_kal();

    // poppler'in belgesi: denetlenen_pdf'ten, kopyalanmadan okunur (önizleme
    // çizimi için). Açılamazsa PdfOkumaHatasi.
    Poppler::Document& kutuphane_belgesi() const;

    int sayfa_sayisi() const;

    // Sayfanın akan metni; sayfada hiç karakter yoksa nullopt.
    std::optional<std::string> sayfa_metni(int sayfa) const;

    // Sayfanın çizgili tabloları (tablo kuralı yukarıda). Çizimi olmayan
    // sayfa boş liste verir. Sayfanın çizimi okunamazsa PdfOkumaHatasi.
    std::vector<Tablo> sayfa_tablolari(int sayfa) const;

    // Sayfanın saklanan malzemesini (karakterler, içerik) bırakır: bellek
    // sayfa sayfa okunan büyük dosyada birikmez. Sayfa yeniden istenirse
    // içeriği yeniden okunur ve sınırlara yeniden sayılır.
    void sayfayi_birak(int sayfa);

    // Ham malzeme (tanı ve testler için).
    const std::vector<Karakter>& sayfa_karakterleri(int sayfa) const;
    std::vector<Kenar> sayfa_kenarlari(int sayfa) const;

private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

// Dosyanın her sayfasını sınırlarla yoklar (yalnızca qpdf ile; metin ve
// tablo çıkarılmaz). Aşılan ilk sınırda (sayfa sayısı dahil)
// OkumaSiniriAsildi; qpdf'in açamadığı dosyada PdfOkumaHatasi. Okunamayan
// sayfa burada hata değildir (dosyayı açan kendi okuyucusu karar verir).
void icerik_sinirini_denetle(const std::string& dosya_yolu, std::size_t sayfa_siniri = SAYFA_ICERIK_SINIRI);
void icerik_sinirini_denetle(const std::string& dosya_yolu, const OkumaSinirlari& sinirlar);

// Dosyanın son tam sürümü. PDF'e yapılan her artımlı kayıt dosyanın sonuna
// nesnelerini, sonra çapraz başvuru bölümünü ve "startxref <konum>" sonunu
// (ardından çoğunlukla %%EOF) ekler. Kayıt yarıda kalmışsa qpdf tabloyu
// bulduğu nesnelerden yeniden kurar ve iki sürümü karıştırır; böyle dosyada
// `boy` son tam sürümün sonudur, qpdf yalnız o baytları görür.
// Dosyanın üst düzeyi (dizgilerin, yorumların ve akış verisinin dışı) bir
// kez, baştan sona sözcüklerine ayrılır; karar konumların tuttuğuna değil
// sözcüklere dayanır. Bir sürüm "startxref <sayı>" ile biter (%%EOF
// gerekmez; varsa sona katılır); bir dizginin ya da akışın içindeki böyle
// bir metin son değildir. Kararlar:
//   * `sonu_yarim`: son sondan (hiç yoksa dosyanın başından) sonra nesne
//     tanımı var ve son nesneden sonra sözlüğü kapanmış bir sonluk
//     ("trailer <<...>>") yok: dosya henüz yazılıyor olabilir. Nesneleri
//     olup tam sürümü olmayan dosyada `boy` 0'dır (okunmaz, qpdf'e
//     verilmez).
//   * Son sondan sonra nesnesi olmayan artık baytlar (boşluk, sıfırlar, bir
//     hata sayfası; bazı araçlar yazar) dosyayı yarım yapmaz ve okunmaz:
//     `boy` son sonun sonudur (qpdf startxref'i dosyanın son 1024 baytında
//     arar, bulamadığı çapraz başvuru akışlı dosyayı açamaz).
//   * Son kayıt hiçbir nesne bildirmeyen tek bir çapraz başvuru akışıysa
//     (/W [0 0 0]) `boy` bir önceki sürümün sonudur.
//   * Dosyanın sonuna dek kapanmayan bir dizgi ya da uzunluğu bilinmeyen
//     bir akış, ardından gerçek bir son geliyorsa (dosyanın son %%EOF'unun startxref'i ondan sonraki
//     bir çapraz başvuru bölümünü gösteriyorsa) dosyayı yarım yapmaz.
//   * Öteki her dosya bütünüyle qpdf'e verilir (`boy` dosyanın boyudur).
//   * `kok`, `kok_kusagi`: o sürümün son sonluğundaki (ya da çapraz başvuru
//     akışındaki) /Root'un gösterdiği nesne (yoksa 0). qpdf dosyayı yeniden
//     kurarsa (startxref'i kaymış, satır sonları değişmiş dosya) ilk
//     bulduğu, eski bir sonluğu alır; okuyucu kökü bununla düzeltir.
//   * `sonu_yazilir`, `capraz`: o sürümün kendi startxref'i yoksa (sonluktan
//     sonra kesilmiş, rakamlarının ortasında kesilmiş) ya da gerçek bir
//     çapraz başvuru bölümünü göstermiyorsa `capraz`, sürümün son çapraz
//     başvuru bölümünün yeridir (imzaya göre). Okuyucu qpdf'e sonuna
//     "startxref <capraz> %%EOF" eklenmiş bir kopya verir: qpdf bölümlerin
//     zincirini okur, dosyayı yeniden kurup akış verisindeki (gömülü bir
//     PDF'in) nesneleri dosyanın nesneleri saymaz.
// Uzunluğu bilinen akışın verisi (doğrudan ya da dosyada tanımlı dolaylı bir
// /Length) olduğu gibi atlanır; uzunluğu dosyanın sonunu aşan akış kesiktir,
// dosyanın sonuna dek sürer (aşağıdaki gibi). Uzunluğu bilinmeyen ya da aşan
// akışın verisi gömülü bir PDF'se (ek; imzası verinin ilk 1024 baytında) sonu
// onun üst düzeyi taranarak bulunur: gömülü dosyanın kendi sonları dosyanın
// sürümleri sayılmaz. Gömülü dosya bitmeden baytlar biterse dosya
// `sonu_yarim`dır; ancak dosyanın son %%EOF'u yukarıdaki gibi gerçek bir
// sonsa (gömülü dosyanın kendi sonu değilse) gömülü dosya bozuk bir ektir,
// akış ilk "endstream"de biter.
struct SonSurum {
    std::size_t boy = 0;
    bool sonu_yarim = false;
    int kok = 0, kok_kusagi = 0;
    bool sonu_yazilir = false;
    std::size_t capraz = 0;
};
SonSurum son_tam_surum(std::string_view baytlar);

// PDF imzasının ("%PDF-") baytların ilk 1024'ündeki yeri; yoksa npos.
inline std::size_t imza_yeri(std::string_view baytlar) { return baytlar.substr(0, 1024).find("%PDF-"); }
// Baytların ilk 1024'ünde PDF imzası var mı (program da yalnız böyle dosyayı
// okuyucuya verir).
inline bool pdf_imzali(std::string_view baytlar) { return imza_yeri(baytlar) != std::string_view::npos; }
// PDF olarak açılamayan (bozuk ya da PDF olmayan) dosyanın reddi.
std::string acilamadi_metni(const std::string& dosya_adi);
// PDF imzalı ama qpdf'in (onarmayı da deneyerek) açamadığı dosyanın reddi:
// dosya bozuktur, ne yapılacağı söylenir. Görüntüleyicilerin de açamadığı,
// son sürümü bozuk dosya da böyle reddedilir; önceki sürümü okunmaz.
std::string bozuk_pdf_metni(const std::string& dosya_adi);

// Akan metin kuralı: karakterleri satır ve kelimelere dizer. Karakter yoksa "".
std::string satirlara_diz(const std::vector<Karakter>& karakterler);

// Tablo kuralı: ham kenarlardan (birleştirilmemiş) ve sayfanın karakterlerinden
// tabloları çıkarır.
std::vector<Tablo> tablolari_cikar(const std::vector<Kenar>& kenarlar,
                                   const std::vector<Karakter>& karakterler);

// Sayfanın görünen hali, PDF kütüphanesinin (poppler) gösterdiği gibi:
// kırpma kutusu (yoksa ya da dört sayı değilse medya kutusu; medya kutusu da
// değilse 612 x 792), medya kutusundan geniş (yüksek) olduğu yönde medya
// kutusunun eni (boyu), sonra medya kutusunun içine kırpılmış; alanı kalmazsa
// medya kutusu. /Rotate (tam sayı) saat yönünde 90, 180 ya da 270'e
// indirgenir; öteki her değer 0'dır. Önizleme sayfayı böyle çizer ve
// kullanıcının kâğıda çizdiği kutular bu sayfanın kesirleridir.
struct GorunenSayfa {
    double x1 = 0, y1 = 0, x2 = 612, y2 = 792;   // sayfanın kendi koordinatlarında, x1 < x2, y1 < y2
    int donme = 0;                               // 0, 90, 180, 270
    // Görünen (döndürülmüş) sayfanın eni ve boyu.
    double en() const { return donme == 90 || donme == 270 ? y2 - y1 : x2 - x1; }
    double boy() const { return donme == 90 || donme == 270 ? x2 - x1 : y2 - y1; }
};
GorunenSayfa gorunen_sayfa(QPDFPageObjectHelper& sayfa);

// Birbirini gösteren notların bağları (/Popup, /Parent, /IRT): `kaynak`
// notun bağı `eslesme`deki bir notu gösteriyorsa `hedef` not onun
// karşılığını gösterir, göstermiyorsa `hedef`te o bağ olmaz. Temiz kopya
// (aynı sayfada kalan notlar) ve kâğıtlar (notların sayfa sayfa kopyaları)
// bağları böyle kurar.
void not_baglarini_kur(QPDFObjectHandle kaynak, QPDFObjectHandle hedef,
                       const std::map<QPDFObjGen, QPDFObjectHandle>& eslesme);

}  // namespace pdf_okuma
