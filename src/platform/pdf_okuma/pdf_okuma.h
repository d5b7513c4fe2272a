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
// Sayfa içeriği sınırı:
//   * Bir sayfanın açılan (sıkıştırması çözülen) içeriği en çok
//     SAYFA_ICERIK_SINIRI bayttır: sayfanın içerik akışları, sayfanın çizdiği
//     her Form XObject her çizişinde yeniden (metin çıkarıcı da onu her
//     çizişte baştan işler), notların görünüm akışları ve boşlukları bulmak
//     için okunan ToUnicode tabloları birlikte sayılır.
//   * Sınır sayfa kütüphaneye verilmeden, içerik açılırken denetlenir: aşan
//     sayfada açma yarıda kesilir ve SayfaSiniriAsildi atılır. Birkaç MB'lık
//     bir dosyanın gigabaytlarca içeriğe açılması böylece ne zaman ne bellek
//     harcar; dosyayı okuyan içe aktarma veritabanına dokunmadan durur.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pdf_okuma {

// Dosya bulunamadı, PDF değil, bozuk, parolalı ya da bir sayfa okunamadı.
// what(): kullanıcıya gösterilebilecek Türkçe metin.
class PdfOkumaHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bir sayfanın açılan içeriği sınırı aştı: dosya okunmaz. what(): sayfa
// numarası, sınır ve dosya adıyla kullanıcıya gösterilebilecek Türkçe metin.
class SayfaSiniriAsildi : public PdfOkumaHatasi {
public:
    using PdfOkumaHatasi::PdfOkumaHatasi;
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
// Sınır en büyüğünün 20 katından fazladır. Sınıra kadar açılan içerik
// bellekte tutulur: reddedilen bir dosya da en çok bu kadar bellek harcar
// (1 GiB'a açılan 1 MB'lık dosya: ~40 MB, 0,3 s).
inline constexpr std::size_t SAYFA_ICERIK_SINIRI = std::size_t{16} << 20;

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

// Açık bir PDF dosyası. Kurucu dosyayı açar (poppler ile metin, qpdf ile
// çizim); açılamazsa PdfOkumaHatasi atar. Her sayfanın içeriği ilk
// kullanıldığında `sayfa_siniri` ile denetlenir (aşan sayfanın her işlevi
// SayfaSiniriAsildi atar).
class PdfBelgesi {
public:
    explicit PdfBelgesi(const std::string& dosya_yolu, std::size_t sayfa_siniri = SAYFA_ICERIK_SINIRI);
    ~PdfBelgesi();
    PdfBelgesi(const PdfBelgesi&) = delete;
    PdfBelgesi& operator=(const PdfBelgesi&) = delete;

    int sayfa_sayisi() const;

    // Sayfanın akan metni; sayfada hiç karakter yoksa nullopt.
    std::optional<std::string> sayfa_metni(int sayfa) const;

    // Sayfanın çizgili tabloları (tablo kuralı yukarıda). Çizimi olmayan
    // sayfa boş liste verir. Sayfanın çizimi okunamazsa PdfOkumaHatasi.
    std::vector<Tablo> sayfa_tablolari(int sayfa) const;

    // Ham malzeme (tanı ve testler için).
    const std::vector<Karakter>& sayfa_karakterleri(int sayfa) const;
    std::vector<Kenar> sayfa_kenarlari(int sayfa) const;

private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

// Dosyanın her sayfasının içeriğini sınırla yoklar (yalnızca qpdf ile; metin
// ve tablo çıkarılmaz): kendi okuyucusuyla açılacak dışarıdan gelen PDF'ler
// (sınav kâğıdı şablonu) için. Aşan ilk sayfada SayfaSiniriAsildi; qpdf'in
// açamadığı dosyada PdfOkumaHatasi. Bozuk bir içerik akışı burada hata
// değildir (dosyayı açan kendi okuyucusu karar verir).
void icerik_sinirini_denetle(const std::string& dosya_yolu, std::size_t sayfa_siniri = SAYFA_ICERIK_SINIRI);

// Akan metin kuralı: karakterleri satır ve kelimelere dizer. Karakter yoksa "".
std::string satirlara_diz(const std::vector<Karakter>& karakterler);

// Tablo kuralı: ham kenarlardan (birleştirilmemiş) ve sayfanın karakterlerinden
// tabloları çıkarır.
std::vector<Tablo> tablolari_cikar(const std::vector<Kenar>& kenarlar,
                                   const std::vector<Karakter>& karakterler);

}  // namespace pdf_okuma
