// Yalnızca testler ve benchmark için: geometrisi bilinen PDF'ler üretir.
//
// PdfYapici QPdfWriter + QPainter ile her yazıyı verilen konuma (punto,
// sayfanın sol üstünden; y yazının taban çizgisi) basar ve ızgaraları
// istenen çizim biçiminde çizer. QGuiApplication gerektirir.
// qpdf ile sonradan yapılan dönüşümler: içeriği Form XObject'e taşıma,
// sayfayı döndürme ve kırpma kutusu verme.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace fikstur {

enum class CizimKipi {
    Cizgi,            // kalemle çizilmiş çizgiler (m l S)
    Dikdortgen,       // her hücre çizilmiş bir dikdörtgen (re S)
    DoluDikdortgen,   // her hücre dolu bir arka plan dikdörtgeni, çizgi yok
    DoluCizgi,        // çizgiler ince dolu dikdörtgenler olarak
    KalemPoligonu,    // Qt'nin varsayılan kalemi: çizgiler dolu çokgen dış hatları (m l l ... h f)
};

// satir/sutun: sol üst hücre; kapsadığı satır ve sütun sayısı.
struct Birlesim {
    int satir, sutun, satir_sayisi, sutun_sayisi;
};

struct Izgara {
    std::vector<double> xler;   // sütun sınırları, soldan sağa
    std::vector<double> yler;   // satır sınırları, yukarıdan aşağı
    std::vector<Birlesim> birlesimler;
};

class PdfYapici {
public:
    // donme (0, 90, 180, 270): içerik, sayfaya sonradan verilecek /Rotate
    // açısının tersine döndürülerek basılır (90 ve 270'te kâğıt yatay A4);
    // sayfa sayfayi_dondur ile o açıya döndürülünce dik A4 görünür. Çizim
    // koordinatları her durumda dik A4'ün koordinatlarıdır.
    explicit PdfYapici(const std::string& yol, int donme = 0);
    ~PdfYapici();

    void yeni_sayfa();
    // Metni tek parça basar (içindeki boşluklar gerçek boşluk karakteridir).
    void yazi(double x, double taban, const std::string& metin, double boyut = 10);
    double genislik(const std::string& metin, double boyut = 10) const;
    void izgara(const Izgara& iz, CizimKipi kip);
    void cizgi(double x0, double y0, double x1, double y1, double kalinlik = 0.6);
    void cerceve(double x0, double y0, double x1, double y1);   // tek hücrelik kutu
    void bitir();

private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

// e-Okul benzeri sınıf listesi: her sayfada okul adı, sınıf başlığı, S.No /
// Okul No / Adı Soyadı / Cinsiyet tablosu ve sayfa altı. Dönen: her sayfanın
// beklenen akan metni (verilerden kurulur, geometriden değil).
std::vector<std::string> sinif_listesi_yaz(const std::string& yol, int sayfa_sayisi, int sayfadaki_ogrenci);

// Her sayfanın içeriğini /Matrix'li bir Form XObject'e taşır; görünüm aynı kalır.
void form_xobjecte_tasi(const std::string& giris, const std::string& cikis);
// Sayfaya /Rotate ve (boş değilse) /CropBox verir.
void sayfayi_dondur(const std::string& giris, const std::string& cikis, int derece,
                    const std::vector<double>& kirpma_kutusu = {});

// Şifreler (AES-256). Kullanıcı parolası boşsa her okuyucu açabilir.
void sifrele(const std::string& giris, const std::string& cikis, const std::string& kullanici_parolasi,
             const std::string& sahip_parolasi);
// Tek sayfa, satırlar alt alta (UTF-8). Her kod noktası tek baytlık bir koda
// basılır ve yazı tipinin ToUnicode tablosu onu geri verir: metin çıkarıcı
// görünmeyen karakterleri de (NUL, sekme, yön değiştiren karakterler) aynen
// okur. QPdfWriter bunları basmaz.
void kodlu_satirlar_yaz(const std::string& yol, const std::vector<std::string>& satirlar);
// Artımlı kayıt. `eski` ve `yeni` aynı sayıda sayfa (her sayfa alt alta
// satırlar). `eski_surum`: eski sayfaların belgesi (sonu "%%EOF\n"; akışları
// sıkıştırılmamış); `tam`: onun sonuna her sayfa nesnesini yeni sayfanın
// içeriği ve kaynaklarıyla yeniden tanımlayan bir artımlı kayıt eklenmiş hali
// (nesneler, çapraz başvuru tablosu, /Prev'li sonluk, startxref, %%EOF).
// `nesne_sonlari`: kaydın her nesnesinin `tam`da bittiği yer; `tablo_basi`:
// kaydın çapraz başvuru bölümünün başladığı yer. `tam`ın bir öneki yarıda
// kalmış bir kaydır. CaprazBasvuru::Akis: eski sürüm çapraz başvuru ve nesne
// akışlarıyla yazılır, kaydın çapraz başvurusu da bir /Type /XRef akışıdır
// (sonluğu yoktur).
struct ArtimliKayit {
    std::string eski_surum, tam;
    std::vector<std::size_t> nesne_sonlari;
    std::size_t tablo_basi = 0;
};
enum class CaprazBasvuru { Tablo, Akis };
// Katalog::YeniNumarali (yalnız tablolu kayıtta): kayıt eski nesnelere
// dokunmaz; yeni sayfaları, sayfa ağacını ve kataloğu yeni numaralarla yazar,
// sonluğun /Root'u yeni kataloğu gösterir (bütün belgeyi yeni nesnelerle
// kaydeden araçlar gibi). Eski sonluğun kökü eski sayfaları gösterir.
enum class Katalog { Ayni, YeniNumarali };
ArtimliKayit artimli_kayit_yaz(const std::string& gecici_yol, const std::vector<std::vector<std::string>>& eski,
                               const std::vector<std::vector<std::string>>& yeni,
                               CaprazBasvuru tur = CaprazBasvuru::Tablo, Katalog katalog = Katalog::Ayni);
// Aynı kayıt, ayrı yazılmış iki dosyadan (aynı sayıda sayfa): eski dosyanın
// sayfaları yeni dosyanınkilerin içeriği ve kaynaklarıyla yeniden tanımlanır.
ArtimliKayit artimli_kayit(const std::string& eski_pdf, const std::string& yeni_pdf,
                           CaprazBasvuru tur = CaprazBasvuru::Tablo, Katalog katalog = Katalog::Ayni);
// startxref'in gösterdiği konum `fark` bayt kaydırılmış hali.
std::string startxref_kaydir(const std::string& pdf, long long fark);
// Tamamlanmış bir kaydın hatalı üreticilerin ve aktarımların yazdığı halleri:
// startxref'i -3, +2, +7 bayt kaymış; yalnız son %%EOF'u eksik; önünde 23
// bayt; satır sonları CRLF'ye çevrilmiş. Tablolu kayıtta poppler, qpdf ve
// Ghostscript hepsinde yeni sürümü okur.
struct KayitHali {
    std::string ad, baytlar;
};
std::vector<KayitHali> hatali_kayitlar(const std::string& tam);
// Tam bir dosyanın sonuna aktarımların eklediği, hiçbir sürümün olmayan
// baytlar (1 KB'tan uzun: qpdf startxref'i son 1024 baytta arar): 4 KB
// sıfır (yer ayıran indirme yöneticisi, disk kümesine dolgu), 2 KB boşluk,
// %%EOF'tan sonra bir HTML hata sayfası. Çapraz başvuru akışlı dosyada da
// poppler, Ghostscript ve mutool sondaki sürümü okur.
std::vector<KayitHali> sonu_dolgulu_kayitlar(const std::string& tam);
// Çapraz başvuru akışlı tam dosyaya hiçbir nesne bildirmeyen bir artımlı
// kayıt (/W [0 0 0]'lı tek akış), PDFBox'ın nesne akışlı dosyaya not eklerken
// yazdığı gibi: poppler, Ghostscript ve mutool bir önceki sürümü okur, qpdf
// dosyayı açamaz.
std::string bos_akisli_kayit(const std::string& tam);
// Görüntüleyicilerin hepsinin yeni sürümü okuduğu haller: tablolu kaydın
// hatali_kayitlar'ı ve sonu_dolgulu_kayitlar'ı, çapraz başvuru akışlı
// kaydın sonu_dolgulu_kayitlar'ı ve bos_akisli_kayit'ı (adı "(akış)" ile biter).
std::vector<KayitHali> okunan_haller(const std::string& tablolu_tam, const std::string& akisli_tam);
// Hiçbir görüntüleyicinin açamadığı haller: çapraz başvuru akışlı kaydın
// startxref'i -3, +2, +7 bayt kaymış (adı "(akış)" ile biter).
std::vector<KayitHali> bozuk_haller(const std::string& akisli_tam);
// Bir PDF'e başka bir PDF'in (`ek`) sıkıştırılmadan gömülü dosya olarak
// eklenmiş hali. EkKaydi::Yeniden: bütün dosya yeniden yazılır (qpdf
// --add-attachment gibi; /Length doğrudan). Artımlı: `pdf`in sonuna eki ve
// kataloğun yeni halini ekleyen bir kayıt (pdfattach gibi; "Dolayli"da
// /Length, akıştan sonra tanımlanan bir nesnededir). `ek_basi`: ekin
// verisinin `tam`daki başı; `tablo_basi`: son çapraz başvuru tablosunun başı.
enum class EkKaydi { Yeniden, ArtimliDogrudan, ArtimliDolayli };
struct EkliPdf {
    std::string tam;
    std::size_t ek_basi = 0, tablo_basi = 0;
};
EkliPdf ek_ekle(const std::string& pdf, const std::string& ek, EkKaydi kayit);
// Her sayfaya kendini çağıran bir Form XObject ekler (bozuk dosya: sonsuz döngü).
void kendini_cagiran_form_ekle(const std::string& giris, const std::string& cikis);

}  // namespace fikstur
