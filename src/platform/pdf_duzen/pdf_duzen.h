// PDF düzen katmanı: QPdfWriter + QPainter üstünde akan yerleşim.
//
// Qt sayfa yazar ama yerleştirme yapmaz; bütün PDF üreticileri (sınıf
// listeleri, salon planları, yoklama çizelgeleri, sınav takvimi, sınav
// kâğıtları, boş salon şablonları) bu katmanı kullanır.
//
// ---------------------------------------------------------------------------
// Temel kavramlar
// ---------------------------------------------------------------------------
// * Birim puntodur (1 pt = 1/72 inç). Çerçeve ve sayfa konumları PDF
//   alışkanlığıyla sol-alt köşeden verilir (x sağa, y yukarı).
// * Belge (`Belge`) bir ya da daha çok sayfa şablonu (`SayfaSablonu`) taşır:
//   her şablonun kendi sayfa boyutu (A4 dikey / yatay aynı dosyada) ve bir ya
//   da daha çok çerçevesi (`Cerceve`) vardır. İlk eklenen şablon ilk sayfayı
//   düzenler. Hiç şablon eklenmezse kenar boşluklarından tek çerçeveli bir
//   şablon kurulur.
// * İçerik bir akış öğeleri (`Akis`) listesidir; sırayla çerçevelere dökülür:
//     Paragraf        satır kaydırmalı metin, satır içi biçim işaretleriyle
//     Bosluk          dikey (ve yatay) boşluk
//     SayfaSonu       yeni sayfa (boş sayfa hiç üretilmez: sayfada henüz bir
//                     şey yoksa ya da belge bitiyorsa etkisizdir)
//     SonrakiSablon   bir sonraki sayfanın şablonunu seçer (boş bir sayfada
//                     verilirse o sayfa doğrudan bu şablonla başlar)
//     CerceveSonu     sıradaki çerçeveye (yoksa sayfaya) geçer
//     BirArada        grup sayfanın kalanına sığmıyorsa bütün olarak yeni
//                     sayfaya geçer; boş sayfaya da sığmıyorsa bölünür
//     Tablo           sabit/doğal sütun ve satır ölçüleri, iç boşluklar,
//                     hizalamalar, sırayla uygulanan stil komutları, hücre
//                     birleştirme, zemin, ızgara/kutu/çizgi, iç içe tablo,
//                     tekrarlanan başlık satırları, sayfalar arası bölünme
//     SigdirilmisCerceve  içeriği verilen kutuya sığana dek bütün olarak,
//                     eşit oranda küçültür (asla büyütmez)
// * Çerçevelerin iç dolgusu varsayılan olarak 6 pt'dir; çerçeveden taşan bir
//   öğe (boş bir çerçeveye de sığmayan, bölünemeyen) taşarak yerleşir, akış
//   durmaz.
// * Belge önce tamamen bellekte düzenlenip çizilir, sonra aynı klasörde geçici
//   bir dosyaya yazılıp hedefin üstüne taşınır (rename). Yazma başarısızsa eski
//   dosya olduğu gibi kalır ve `PdfYazmaHatasi` fırlar; nedeni `tur()` söyler:
//   dosya başka bir programda açık (kilitli), yazma izni yok, diskte yer yok ya
//   da başka bir sistem hatası. `what()` kullanıcıya gösterilecek Türkçe
//   metindir (dosya yazılmadı, neden, ne yapılmalı).
//   Düzen hataları (`PdfDuzenHatasi`: bilinmeyen font, bozuk tablo tanımı)
//   dosyaya dokunmadan fırlar.
//
// ---------------------------------------------------------------------------
// Fontlar ve ölçüm
// ---------------------------------------------------------------------------
// * PDF metni yalnız kayıtlı dosyalardan ve programla gelen yüzlerden
//   çizilir; sistemin yazı yüzü veritabanına (fontconfig) hiç gidilmez ve
//   eksik bir glif için başka bir yazı yüzüne düşülmez: yüzde olmayan bir
//   karakter o yüzün yerine koyma işaretiyle (U+FFFD) çizilir, denetim
//   karakterleri (U+0000..001F, U+007F..009F, görünmez biçim karakterleri)
//   hiç çizilmez. Aynı veri her makinede aynı PDF'i verir.
// * `ttf_kaydet(ad, dosya)` bir TrueType dosyasını `ad` ile kaydeder (aynı ad
//   yeniden kaydedilirse yenisi geçerlidir). Dosya belleğe kendine özgü bir
//   aile adıyla alınır; sistemde aynı adlı bir yazı yüzü olsa da çizim bu
//   dosyayla yapılır. `aile_kaydet(ad, normal, kalin, italik, kalin_italik)`
//   <b>/<i> işaretlerinin hangi yüze gideceğini söyler. `takma_ad_kaydet(ad,
//   yuz)` var olan bir yüzü başka bir adla da kullanılır kılar.
//   Kayıtlar süreç boyunca yaşar, iş parçacıkları arasında güvenlidir.
// * Yerleşik "Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
//   "Helvetica-BoldOblique" adları kayıt gerekmeden vardır: kitaplığa gömülü
//   Arimo yüzleriyle (Regular, Bold, Italic, BoldItalic; Helvetica/Arial
//   ölçülü) çizilir. Bu adları kullanan üreticiler Türkçe harfleri yine de
//   harf çevirisinden geçirir.
// * `metin_genisligi(metin, font, boyut)` metnin punto cinsinden genişliği:
//   fontun kendi tasarım ölçülerinden (hmtx ilerlemeleri / unitsPerEm x boyut),
//   ekran DPI'sından bağımsız; çizim de aynı ilerlemelerle yapılır, yani
//   ölçülen genişlik sayfadaki genişliğin kendisidir. Kerning uygulanmaz.
// * Fontlar PDF'e alt küme olarak ve Unicode eşlemesiyle gömülür; pdftotext
//   Türkçe harfleri aynen geri verir.
// * Yazı çizmek ve font kaydetmek için süreçte bir QGuiApplication olmalıdır.
//   Belge herhangi bir iş parçacığında üretilebilir (ham fontlar iş parçacığı
//   başına önbelleklenir); akış öğeleri ise iş parçacıkları arasında paylaşılmaz.
//
// ---------------------------------------------------------------------------
// Paragraf işaretleri
// ---------------------------------------------------------------------------
//   <b>..</b>, <strong>..</strong>   kalın yüz (ailenin kalın üyesi)
//   <i>..</i>                        italik üye (ailede tanımlandığı gibi)
//   <br/>                            satır sonu
//   <font name="F" size="7.5" color="#333333">..</font>  (her öznitelik isteğe bağlı)
//   &amp; &lt; &gt; &quot; &apos; &nbsp; &#NN; &#xHH;
// Veriden gelen metin işaretlere `kacis()` ile konur ("A & B <C>" aynen
// basılır). Tanınmayan bir "<..." ya da "&..." dizisi düz metin sayılır.
// Boşluklar (boşluk, sekme, satır sonu) kelime ayırıcıdır; &nbsp; ayırmaz.
// Tek başına satırdan geniş bir kelime bölünmez, satırından taşar.
//
// ---------------------------------------------------------------------------
// Tablolar
// ---------------------------------------------------------------------------
// Hücre içeriği: boş, düz metin (std::string; yalnız "\n" ile satır, kaydırma
// yok; font, boyut, renk, satır aralığı stil komutlarından) ya da akış
// öğeleri (Paragraf, iç içe Tablo ...; sütun genişliği eksi iç boşluk içinde
// düzenlenir, hücrenin yatay hizasına göre konur).
// Konum (sütun, satır) sıfırdan sayılır; negatif değer sondan sayar (-1 son
// sütun/satır). Komutlar verildikleri sırayla uygulanır, sonraki kazanır.
//   arka_plan, metin_rengi, font (ad[, boyut[, satır aralığı]]), font_boyutu,
//   satir_araligi, hizala (SOL/ORTA/SAG), dikey_hizala (UST/ORTA/ALT),
//   sol_dolgu, sag_dolgu, ust_dolgu, alt_dolgu,
//   birlestir (span), izgara (kutu + iç ızgara), kutu, ic_izgara,
//   cizgi_ust, cizgi_alt, cizgi_sol, cizgi_sag.
// Varsayılanlar: Helvetica 10 pt, satır aralığı boyutun 1,2 katı, sola ve
// alta yaslı, yatay iç boşluk 6, dikey 3, çizgi yok.
// Zeminler hücre hücre (sonuncusu) boyanır; birleştirilmiş alanın içinde de.
// Çizgiler içerikten sonra, komut sırasıyla çizilir; birleştirilmiş alanın
// içinden geçen çizgiler çizilmez.
// Sütun genişliği verilmezse (ya da < 0) içerikten hesaplanır. Satır
// yüksekliği verilmezse (ya da < 0) içerikten hesaplanır; verilen yükseklik
// içeriğe bakmaksızın kullanılır.
// Tablo çerçeveye göre varsayılan olarak ortalanır (çerçeveden genişse de
// ortalanır, iki yana eşit taşar). Sayfaya sığmayan tablo satır sınırlarından
// bölünür (dikey birleştirmelerin içinden bölünmez); `basliklari_tekrarla(n)`
// ilk n satırı her parçanın başında yineler. Stil komutları her parçaya
// satırların özgün numaralarıyla uygulanır (dış kutu her parçayı çevreler).
//
// ---------------------------------------------------------------------------
// Örnek
// ---------------------------------------------------------------------------
//   pdf::ttf_kaydet("ArimoTR", ".../Arimo-Regular.ttf");
//   pdf::ParagrafStili h1{.font = "ArimoTR", .boyut = 10, .satir_araligi = 15,
//                         .hizalama = pdf::Hizalama::ORTA};
//   pdf::Belge belge(yol, pdf::A4);
//   belge.sablon_ekle({"Portrait", pdf::A4, {{"PortraitFrame", 25, 25, pdf::A4.genislik - 50, pdf::A4.yukseklik - 50}}});
//   belge.sablon_ekle({"Landscape", pdf::yatay(pdf::A4), {{"LandscapeFrame", 25, 25, ...}}});
//   auto t = pdf::tablo({{"Sn", "No"}, {"1", "123"}}, {30, 50});
//   t->komut(pdf::Komut::izgara({0, 0}, {-1, -1}, 0.5, pdf::renk("black")))
//     .komut(pdf::Komut::arka_plan({0, 0}, {-1, 0}, pdf::renk("#EAEAEA")))
//     .basliklari_tekrarla(1);
//   belge.olustur({pdf::paragraf("<b>" + pdf::kacis(okul) + "</b>", h1), pdf::bosluk(4), t,
//                  pdf::sonraki_sablon("Landscape"), pdf::sayfa_sonu(), ...});
#pragma once

#include <QByteArray>
#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QPainter;

namespace pdf {

// --------------------------------------------------------------------------
// Hatalar
// --------------------------------------------------------------------------

// Düzen ya da tanım hatası (bilinmeyen font, bozuk komut ...). Dosyaya dokunulmaz.
class PdfDuzenHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Yazma hatasının nedeni.
enum class YazmaHatasiTuru {
    DOSYA_KULLANIMDA,   // hedef dosya başka bir programda açık (kilitli / meşgul)
    ERISIM_REDDI,       // klasöre ya da dosyaya yazma izni yok (salt okunur)
    DISK_DOLU,          // diskte yer yok (ya da dosya boyu sınırı)
    DIGER               // klasör yok, giriş/çıkış hatası ...
};

// Sistem hata kodunun (errno) türü.
YazmaHatasiTuru yazma_hatasi_turu(int sistem_kodu);

// Kullanıcıya gösterilecek metin: dosya kaydedilmedi, neden, ne yapılmalı.
// `yol` dosyanın tam yolu; metin dosyanın adını (ve gerekirse klasörünü) söyler.
std::string yazma_hatasi_metni(YazmaHatasiTuru tur, const std::string& yol, int sistem_kodu);

// Dosya yazılamadı. Hedefte önceden bir dosya varsa olduğu gibi kalmıştır.
// what(): yazma_hatasi_metni.
class PdfYazmaHatasi : public std::runtime_error {
public:
    PdfYazmaHatasi(std::string yol, YazmaHatasiTuru tur, int sistem_kodu)
        : std::runtime_error(yazma_hatasi_metni(tur, yol, sistem_kodu)), yol_(std::move(yol)), tur_(tur), kod_(sistem_kodu) {}
    YazmaHatasiTuru tur() const { return tur_; }
    // Hedef dosya başka bir programda açık: üreticiler kendi "dosya açık"
    // iletisini verir.
    bool dosya_kullanimda() const { return tur_ == YazmaHatasiTuru::DOSYA_KULLANIMDA; }
    // Yazma izni yok (klasör ya da dosya yazmaya kapalı).
    bool erisim_reddedildi() const { return tur_ == YazmaHatasiTuru::ERISIM_REDDI; }
    bool disk_dolu() const { return tur_ == YazmaHatasiTuru::DISK_DOLU; }
    const std::string& yol() const { return yol_; }
    int sistem_kodu() const { return kod_; }

private:
    std::string yol_;
    YazmaHatasiTuru tur_;
    int kod_;
};

// --------------------------------------------------------------------------
// Ölçüler, renkler
// --------------------------------------------------------------------------

struct Boyut {
    double genislik = 0;
    double yukseklik = 0;
};

inline constexpr Boyut A4{595.2755905511812, 841.8897637795277};   // 210 x 297 mm
inline constexpr Boyut yatay(Boyut b) { return b.genislik > b.yukseklik ? b : Boyut{b.yukseklik, b.genislik}; }
inline constexpr Boyut dikey(Boyut b) { return b.genislik < b.yukseklik ? b : Boyut{b.yukseklik, b.genislik}; }
inline constexpr double mm(double deger) { return deger * 72.0 / 25.4; }

// "#EAEAEA", "#333", "black", "white", "grey" (orta gri) gibi adlar/kodlar.
// Tanınmayan metin PdfDuzenHatasi fırlatır.
QColor renk(std::string_view ad);

enum class Hizalama { SOL, ORTA, SAG };
enum class DikeyHizalama { UST, ORTA, ALT };

// --------------------------------------------------------------------------
// Fontlar
// --------------------------------------------------------------------------

// TrueType dosyasını `ad` ile kaydeder. Dosya yoksa ya da okunamazsa
// PdfDuzenHatasi fırlatır (önceki kayıt değişmez).
void ttf_kaydet(const std::string& ad, const std::string& dosya_yolu);
// Aile: <b>/<i> işaretlerinde hangi kayıtlı yüzün kullanılacağı. Ailenin adı
// normal yüzün adıdır; üyelerden biri bilinmiyorsa PdfDuzenHatasi.
void aile_kaydet(const std::string& ad, const std::string& normal, const std::string& kalin,
                 const std::string& italik, const std::string& kalin_italik);
// `yuz` (kayıtlı ya da yerleşik) `ad` ile de kullanılır; yüz bilinmiyorsa
// PdfDuzenHatasi.
void takma_ad_kaydet(const std::string& ad, const std::string& yuz);
// Kayıtlı ya da yerleşik mi.
bool font_var_mi(const std::string& ad);
// Metnin (UTF-8) `font` ile `boyut` puntoda genişliği, punto.
double metin_genisligi(std::string_view metin, const std::string& font, double boyut);
// Yazı yüzünün çıkıntıları (boyut 1 için): yukarı (pozitif), aşağı (pozitif).
std::pair<double, double> font_cikintilari(const std::string& font);

// Paragraf işaretlerine veri koymak için: & < > kaçışlanır.
std::string kacis(std::string_view metin);

// --------------------------------------------------------------------------
// Akış öğeleri
// --------------------------------------------------------------------------

class Cizici;   // iç çizim bağlamı

class Akis {
public:
    virtual ~Akis() = default;
    // Verilen alana yerleşir; kapladığı boyutu döndürür (alandan büyük olabilir).
    virtual Boyut sar(double genislik, double yukseklik) = 0;
    // Son `sar` sonucuna göre çizer; (x, y) sol-üst köşe, y aşağı doğru artar.
    virtual void ciz(Cizici& c, double x, double y) = 0;
    // Alana sığmıyorsa ikiye (ya da daha çoğa) böler; bölünemiyorsa boş liste.
    virtual std::vector<std::shared_ptr<Akis>> bol(double genislik, double yukseklik) { return {}; }
    virtual double bosluk_once() const { return 0; }
    virtual double bosluk_sonra() const { return 0; }
    // Çerçevede yatay konum (yalnız çerçeveden dar öğeler için anlamlı).
    Hizalama yatay_hiza = Hizalama::ORTA;
};
using AkisPtr = std::shared_ptr<Akis>;

struct ParagrafStili {
    std::string ad;                          // bilgi amaçlı ("TitleStyle" ...)
    std::string font = "Helvetica";
    double boyut = 10;
    double satir_araligi = 0;                // 0: boyutun 1,2 katı
    Hizalama hizalama = Hizalama::SOL;
    QColor metin_rengi = QColor(0, 0, 0);
    QColor arka_plan;                        // geçersiz (varsayılan) = yok
    double kenar_dolgusu = 0;                // zeminin metnin çevresine taşması
    double bosluk_once = 0;
    double bosluk_sonra = 0;
    double sol_girinti = 0;
    double sag_girinti = 0;
};

class Paragraf : public Akis {
public:
    Paragraf(std::string isaretli_metin, ParagrafStili stil);
    ~Paragraf() override;
    Boyut sar(double genislik, double yukseklik) override;
    void ciz(Cizici& c, double x, double y) override;
    std::vector<AkisPtr> bol(double genislik, double yukseklik) override;
    double bosluk_once() const override { return stil_.bosluk_once; }
    double bosluk_sonra() const override { return stil_.bosluk_sonra; }
    const ParagrafStili& stil() const { return stil_; }
    // Son `sar` sonrasında satır sayısı ve en geniş satırın genişliği.
    int satir_sayisi() const;
    double en_genis_satir() const;
    // Kaydırmasız doğal genişlik (<br/> satırlarının en genişi).
    double dogal_genislik();
    // İşaretlerden arındırılmış düz metin (satırlar "\n" ile).
    std::string duz_metin();

    struct Ic;

private:
    Paragraf(std::shared_ptr<Ic> ic, ParagrafStili stil, std::size_t ilk, std::size_t son);
    std::shared_ptr<Ic> ic_;
    ParagrafStili stil_;
    struct Sarim;
    std::unique_ptr<Sarim> sarim_;
    std::size_t ilk_ = 0;               // öğe aralığı (bölünmüş paragraflar için)
    std::size_t son_ = std::string::npos;
};

class Bosluk : public Akis {
public:
    Bosluk(double genislik, double yukseklik) : g_(genislik), y_(yukseklik) {}
    Boyut sar(double, double) override { return {g_, y_}; }
    void ciz(Cizici&, double, double) override {}

private:
    double g_, y_;
};

// Özel akış işaretleri (düzenleyici tanır; çizilmezler).
class SayfaSonu : public Akis {
public:
    Boyut sar(double, double) override { return {0, 0}; }
    void ciz(Cizici&, double, double) override {}
};
class CerceveSonu : public Akis {
public:
    Boyut sar(double, double) override { return {0, 0}; }
    void ciz(Cizici&, double, double) override {}
};
class SonrakiSablon : public Akis {
public:
    explicit SonrakiSablon(std::string kimlik) : kimlik_(std::move(kimlik)) {}
    Boyut sar(double, double) override { return {0, 0}; }
    void ciz(Cizici&, double, double) override {}
    const std::string& kimlik() const { return kimlik_; }

private:
    std::string kimlik_;
};

class BirArada : public Akis {
public:
    explicit BirArada(std::vector<AkisPtr> icerik) : icerik_(std::move(icerik)) {}
    Boyut sar(double genislik, double yukseklik) override;
    void ciz(Cizici& c, double x, double y) override;
    const std::vector<AkisPtr>& icerik() const { return icerik_; }

private:
    std::vector<AkisPtr> icerik_;
    std::vector<Boyut> boyutlar_;
    double genislik_ = 0;
};

// İçeriği en çok `genislik` x `yukseklik` kutusuna sığdırır: önce tam
// boyutta dener, sığmazsa bütün içeriği eşit oranda küçültür (içerik, küçülme
// oranıyla büyüyen sanal genişlikte yeniden kaydırılır). Asla büyütmez.
// İçerik kutunun üstünden başlar; yatayda `hizalama`ya göre durur.
class SigdirilmisCerceve : public Akis {
public:
    SigdirilmisCerceve(double genislik, double yukseklik, std::vector<AkisPtr> icerik,
                       Hizalama hizalama = Hizalama::SOL);
    Boyut sar(double genislik, double yukseklik) override;
    void ciz(Cizici& c, double x, double y) override;
    // Son `sar` sonrasındaki küçültme oranı (1 = küçültme yok).
    double olcek() const { return olcek_; }

private:
    Boyut icerigi_sar(double genislik);
    double g_, y_;
    std::vector<AkisPtr> icerik_;
    Hizalama hizalama_;
    double olcek_ = 1;
    double ic_genislik_ = 0;   // içeriğin sarıldığı sanal genişlik
    Boyut kapsam_{};           // küçültülmemiş içerik boyutu
    std::vector<Boyut> boyutlar_;
};

// --------------------------------------------------------------------------
// Tablo
// --------------------------------------------------------------------------

struct Konum {
    int sutun = 0;
    int satir = 0;
};

struct Hucre {
    std::variant<std::monostate, std::string, std::vector<AkisPtr>> icerik;
    Hucre() = default;
    Hucre(const char* metin) : icerik(std::string(metin)) {}
    Hucre(std::string metin) : icerik(std::move(metin)) {}
    Hucre(std::string_view metin) : icerik(std::string(metin)) {}
    Hucre(AkisPtr akis) : icerik(std::vector<AkisPtr>{std::move(akis)}) {}
    template <class T>
    Hucre(std::shared_ptr<T> akis) : icerik(std::vector<AkisPtr>{AkisPtr(std::move(akis))}) {}
    Hucre(std::vector<AkisPtr> akislar) : icerik(std::move(akislar)) {}
};

struct Komut {
    enum class Tur {
        ARKA_PLAN, METIN_RENGI, FONT, FONT_BOYUTU, SATIR_ARALIGI, HIZALA, DIKEY_HIZALA,
        SOL_DOLGU, SAG_DOLGU, UST_DOLGU, ALT_DOLGU, BIRLESTIR,
        IZGARA, KUTU, IC_IZGARA, CIZGI_UST, CIZGI_ALT, CIZGI_SOL, CIZGI_SAG
    };
    Tur tur = Tur::ARKA_PLAN;
    Konum bas;
    Konum son;
    QColor renk;
    double deger = 0;          // boyut, dolgu, çizgi kalınlığı, satır aralığı
    std::string font_adi;
    std::optional<double> boyut;
    std::optional<double> aralik;
    Hizalama hiza = Hizalama::SOL;
    DikeyHizalama dikey = DikeyHizalama::ALT;

    static Komut arka_plan(Konum b, Konum s, QColor r);
    static Komut metin_rengi(Konum b, Konum s, QColor r);
    static Komut font(Konum b, Konum s, std::string ad, std::optional<double> boyut = {},
                       std::optional<double> satir_araligi = {});
    static Komut font_boyutu(Konum b, Konum s, double boyut);
    static Komut satir_araligi(Konum b, Konum s, double aralik);
    static Komut hizala(Konum b, Konum s, Hizalama h);
    static Komut dikey_hizala(Konum b, Konum s, DikeyHizalama h);
    static Komut sol_dolgu(Konum b, Konum s, double pt);
    static Komut sag_dolgu(Konum b, Konum s, double pt);
    static Komut ust_dolgu(Konum b, Konum s, double pt);
    static Komut alt_dolgu(Konum b, Konum s, double pt);
    static Komut birlestir(Konum b, Konum s);
    static Komut izgara(Konum b, Konum s, double kalinlik, QColor r);
    static Komut kutu(Konum b, Konum s, double kalinlik, QColor r);
    static Komut ic_izgara(Konum b, Konum s, double kalinlik, QColor r);
    static Komut cizgi_ust(Konum b, Konum s, double kalinlik, QColor r);
    static Komut cizgi_alt(Konum b, Konum s, double kalinlik, QColor r);
    static Komut cizgi_sol(Konum b, Konum s, double kalinlik, QColor r);
    static Komut cizgi_sag(Konum b, Konum s, double kalinlik, QColor r);
};

class Tablo : public Akis {
public:
    // `sutunlar` / `satirlar`: boş ya da eleman < 0 ise içerikten hesaplanır.
    Tablo(std::vector<std::vector<Hucre>> veri, std::vector<double> sutunlar = {},
          std::vector<double> satirlar = {});
    ~Tablo() override;
    Tablo& komut(Komut k);
    Tablo& komutlar(const std::vector<Komut>& k);
    Tablo& basliklari_tekrarla(int satir_sayisi);
    Tablo& hizala(Hizalama h) {
        yatay_hiza = h;
        return *this;
    }

    Boyut sar(double genislik, double yukseklik) override;
    void ciz(Cizici& c, double x, double y) override;
    std::vector<AkisPtr> bol(double genislik, double yukseklik) override;

    int satir_sayisi() const;        // bu parçadaki satırlar (tekrarlanan başlık dahil)
    int sutun_sayisi() const;
    // Bu parçanın satırlarının özgün tablodaki numaraları.
    std::vector<int> ozgun_satirlar() const;
    // Hesaplanmış ölçüler (sar'dan sonra).
    std::vector<double> sutun_genislikleri();
    std::vector<double> satir_yukseklikleri();

    struct Veri;

private:
    Tablo(std::shared_ptr<Veri> v, std::vector<int> satirlar);
    void hazirla();
    std::shared_ptr<Veri> v_;
    std::vector<int> satirlar_;   // özgün satır numaraları
};

// --------------------------------------------------------------------------
// Kısa kurucular
// --------------------------------------------------------------------------

std::shared_ptr<Paragraf> paragraf(std::string isaretli_metin, const ParagrafStili& stil);
AkisPtr bosluk(double yukseklik, double genislik = 1);
AkisPtr sayfa_sonu();
AkisPtr cerceve_sonu();
AkisPtr sonraki_sablon(std::string kimlik);
AkisPtr bir_arada(std::vector<AkisPtr> icerik);
std::shared_ptr<SigdirilmisCerceve> sigdir(double genislik, double yukseklik, std::vector<AkisPtr> icerik,
                                           Hizalama hizalama = Hizalama::SOL);
std::shared_ptr<Tablo> tablo(std::vector<std::vector<Hucre>> veri, std::vector<double> sutunlar = {},
                             std::vector<double> satirlar = {});

// --------------------------------------------------------------------------
// Belge
// --------------------------------------------------------------------------

struct Cerceve {
    std::string kimlik;
    double x = 0, y = 0;                 // sol-alt köşe, punto
    double genislik = 0, yukseklik = 0;
    double sol_dolgu = 6, alt_dolgu = 6, sag_dolgu = 6, ust_dolgu = 6;
};

struct SayfaSablonu {
    std::string kimlik;
    Boyut sayfa = A4;
    std::vector<Cerceve> cerceveler;
};

struct KenarBosluklari {
    double sol = 72, sag = 72, ust = 72, alt = 72;
};

class Belge {
public:
    explicit Belge(std::string dosya_yolu, Boyut sayfa = A4, KenarBosluklari kenar = {});
    void sablon_ekle(SayfaSablonu sablon);
    void baslik(std::string pdf_basligi) { baslik_ = std::move(pdf_basligi); }

    // Düzenler, bellekte çizer, geçici dosya + yeniden adlandırma ile yazar.
    // PdfDuzenHatasi / PdfYazmaHatasi fırlatabilir.
    void olustur(const std::vector<AkisPtr>& akislar);
    // Düzenler ve çizer; baytları döndürür, dosyaya dokunmaz.
    QByteArray pdf_uret(const std::vector<AkisPtr>& akislar);
    // Son düzenlemenin sayfa sayısı.
    int sayfa_sayisi() const { return sayfa_sayisi_; }
    const std::string& dosya_yolu() const { return yol_; }

private:
    std::string yol_;
    Boyut sayfa_;
    KenarBosluklari kenar_;
    std::vector<SayfaSablonu> sablonlar_;
    std::string baslik_;
    int sayfa_sayisi_ = 0;
};

// Baytları `yol`a geçici dosya + rename ile yazar (PdfYazmaHatasi fırlatır).
// Var olan hedef başka bir programın kilidi altındaysa ya da yazmaya kapalıysa
// üstüne konmaz.
void dosyaya_guvenle_yaz(const std::string& yol, const QByteArray& baytlar);
// Aynısı, baytları bellekte bütün olarak tutmadan: `uret` dosyanın baytlarını
// parça parça verilen yazıcıya verir (tamponlanıp geçici dosyaya yazılır).
// Yazma hatası yazıcının içinden PdfYazmaHatasi olarak fırlar; `uret`in
// kendi hatası olduğu gibi geçer. Her hatada geçici dosya silinir, hedef
// değişmez.
using BaytYazici = std::function<void(const char* veri, std::size_t boy)>;
void dosyaya_guvenle_yaz(const std::string& yol, const std::function<void(const BaytYazici&)>& uret);

// Açık bir dosyanın üzerinde başka bir programın kilidi (flock ya da fcntl
// kaydı) var mı. Yazıcı ve "dosya açık mı" yoklamaları bunu kullanır.
bool baska_program_kilitlemis(int fd);

// Testler için: dosyaya_guvenle_yaz her adımdan önce kancayı çağırır; kanca
// sıfırdan farklı bir errno döndürürse o adım o hatayla başarısız sayılır.
// Öncekini döndürür; boş işlev kancayı kaldırır.
enum class YazmaAdimi { GECICI_DOSYA, YAZMA, DEGISTIRME };
using YazmaKancasi = std::function<int(YazmaAdimi adim, const std::string& yol)>;
YazmaKancasi yazma_kancasi_kur(YazmaKancasi kanca);

// Tek sayfalık serbest tuval: verilen yerlere çerçeve koyup içini doldurur
// (sınav kâğıdı üst baskısı gibi). Konumlar sol-alt köşeden.
class Tuval {
public:
    Tuval(double genislik, double yukseklik);
    void cerceve(double x, double y, double genislik, double yukseklik, std::vector<AkisPtr> icerik,
                 double dolgu = 2);
    QByteArray pdf() const;

private:
    struct Yer {
        double x, y, g, h, dolgu;
        std::vector<AkisPtr> icerik;
    };
    double g_, h_;
    std::vector<Yer> yerler_;
};

}  // namespace pdf
