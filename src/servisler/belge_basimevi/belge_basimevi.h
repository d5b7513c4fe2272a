// Sınav belgeleri PDF modülünün ortak temeli: PDF fontları ve Türkçe harf
// çevirisi, kaynak yolu kuralı, okul başlığı değerleri ve başlık bloğu,
// müdür adı ve sınav başlığı, tarih + gün adı, sınıf sırası, üreticinin
// sonucu (BelgeSonucu) ve bitmiş PDF'in sistemin görüntüleyicisiyle açılması.
// Modül pencere çizmez: sonucu çağıran gösterir (arayuz/belge_gosterimi).
//
// Bir üretici şu sırayla çalışır:
//   auto f = get_pdf_fonts();                         // stillerden önce
//   auto b = baslik_degerlerini_hesapla(kayit_adi);   // ilk sayfadan önce bir kez
//   ... sayfalar: header_table(b, f, 545) ile başlar ...
//   belge.olustur(...);                               // pdf::PdfYazmaHatasi
//   return BelgeSonucu{"Başarılı", "...", 5000, yol};  // çağıran bildirir ve açar
#pragma once

#include "platform/masaustu/masaustu.h"
#include "platform/pdf_duzen/pdf_duzen.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"   // sinif_mantikli_sirala buradan gelir

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Fontlar
// ---------------------------------------------------------------------------

// get_pdf_fonts sonucu. `tr_temizle` aynı çağrının `font_name`ine bağlıdır.
struct PdfFontlari {
    std::string font_name;
    std::string font_bold;
    std::function<std::string(std::string_view)> tr_temizle;
};

// Font seçiminin çevresi (testler değiştirebilsin diye ayrı).
struct FontOrtami {
    std::string sistem_adi;                                            // "Windows", "Darwin", "Linux", ...
    std::function<std::string(const std::string&)> kaynak_yol;         // kaynak yolu kuralı
    std::map<std::string, std::pair<std::string, std::string>> sistem_fontlari;   // sistem -> (normal, kalın)

    // Çalışan sistemin adı, gerçek kaynak yolu ve bilinen sistem font yolları.
    static FontOrtami varsayilan();
};

// Aday sırası: kaynak klasöründe iki Arimo dosyası ("ArimoTR"), yoksa
// sistemin Arial'ı / Liberation Sans'ı varsa "ArialTR", o da olmazsa yerleşik
// "Helvetica". Her çağrı fontları yeniden kaydeder; hiçbir hata dışarı çıkmaz.
// Hangi ad dönerse dönsün PDF'e yalnız programla gelen yüzler girer:
// "ArialTR" adları sistem dosyalarıyla değil, PDF katmanının yerleşik Arimo
// yüzleriyle (Arial ölçülü) çizilir; sistem dosyalarının yalnız varlığına
// bakılır. Böylece aynı veri her makinede aynı PDF'i verir.
PdfFontlari get_pdf_fonts();
PdfFontlari get_pdf_fonts(const FontOrtami& ortam);

// "ArialTR" / "ArialTR-Bold" adlarını programın yerleşik Arimo yüzlerine
// bağlar; `sistem_dosyalari`ndan biri yoksa PdfDuzenHatasi (kayıt değişmez).
// `aile`: "ArialTR" ailesi de kurulur (italik düz, kalın italik kalın yüz).
void arial_yerine_kaydet(const std::pair<std::string, std::string>& sistem_dosyalari, bool aile);

// `font_name` tam olarak "Helvetica" ise 12 Türkçe harfi ASCII karşılığına
// çevirir (İ→I, ı→i, Ş→S, ş→s, Ğ→G, ğ→g, Ç→C, ç→c, Ö→O, ö→o, Ü→U, ü→u);
// değilse metni değiştirmez.
std::string tr_temizle(std::string_view metin, std::string_view font_name);
std::string tr_temizle(long long sayi, std::string_view font_name);

// Çalışan işletim sisteminin adı: "Windows", "Darwin", "Linux" ya da başka.
std::string isletim_sistemi_adi();

// Kaynak yolu kuralı (pencere kitinin kaynak_yolunu_bul kuralı): paketli
// programda programın kaynak klasörü, değilse mutlak çalışma klasörü +
// `goreceli_yol`.
std::string kaynak_yol(const std::string& goreceli_yol);

// ---------------------------------------------------------------------------
// Okul başlığı
// ---------------------------------------------------------------------------

// Bugünün yerel tarihi; testler kendi saatini verir.
using TarihSaati = std::function<std::chrono::year_month_day()>;
std::chrono::year_month_day yerel_bugun();

// Ağustos ve sonrası "Y-(Y+1)", öncesi "(Y-1)-Y".
std::string egitim_yili_tahmini(const TarihSaati& saat = yerel_bugun);

struct BaslikDegerleri {
    std::string okul_adi;          // ayar; yalnız satır yoksa "OKUL ADI BELİRTİLMEDİ"
    std::string egitim_yili_yil;   // ayar; boşsa egitim_yili_tahmini
    std::string takvim_adi;        // get_takvim_adi; boşsa "1. YAZILI SINAVI"
    std::string takvim_ust;        // tr_upper(takvim_adi) - " SINAV TAKVİMİ", " SINAVI", " TAKVİMİ"
    std::string tarih_kisa;        // kayıt adının ilk " - " öncesi, gün adıyla
    std::string saat_kismi;        // kayıt adının son " - " sonrası; yoksa ""
};

// Ayarlar ve sınav başlığı veritabanından okunur; ayar okuma hatası dışarı çıkar.
BaslikDegerleri baslik_degerlerini_hesapla(const std::string& kayit_adi, const TarihSaati& saat = yerel_bugun);
std::string takvim_ust_hesapla(const std::string& takvim_adi);
// Kayıt adından (tarih_kisa, saat_kismi).
std::pair<std::string, std::string> tarih_ve_saat(const std::string& kayit_adi);

// Başlığın paragraf metni: "<b>" satır1 "</b><br/><b>" satır2 "</b>"; veriler
// işaretlere kaçışlanarak konur.
std::string header_text(const BaslikDegerleri& b, const PdfFontlari& f);
// "H1": kalın font, 10 pt, satır aralığı 15, ortalı.
pdf::ParagrafStili h1_stili(const PdfFontlari& f);
// Başlık bloğu: tek hücreli tablo (dikeyde 545, yatayda 790 pt) ve ardından
// 4 pt boşluk. Zemin "#EAEAEA", 1 pt siyah dış çizgi, dikeyde ortalı, üst ve
// alt iç boşluk 8.
std::vector<pdf::AkisPtr> header_table(const BaslikDegerleri& b, const PdfFontlari& f, double genislik);

// ---------------------------------------------------------------------------
// Veritabanı okuyucuları, tarih
// ---------------------------------------------------------------------------

// Unvanı "Okul Müdürü" olan ilk öğretmenin adı; yoksa, boşsa ya da hata olursa "".
std::string get_okul_muduru();
// En son kaydedilen sınav takviminin adı; yoksa ya da hata olursa "".
std::string get_takvim_adi();
// "12.01.2026" -> "12.01.2026 Pazartesi"; tarih değilse metin aynen.
std::string tarih_gun_ekle(const std::string& tarih_str);

// ---------------------------------------------------------------------------
// Üreticinin sonucu ve görüntüleyici
// ---------------------------------------------------------------------------

// Bir belge üreticisinin kullanıcıya söyleyeceği tek şey: kendiliğinden
// kapanan bildirimin başlığı, metni ve süresi; dosya yazıldıysa yolu.
// Çağıran önce bildirimi (başlık boşsa hiçbir şey) gösterir, sonra (yol
// doluysa) dosyayı açar.
struct BelgeSonucu {
    QString baslik;
    QString mesaj;
    int sure = 4000;        // ms
    std::string pdf_yolu;   // yazılan dosya; boşsa açılacak bir şey yok

    bool yazildi() const { return !pdf_yolu.empty(); }
};

// PDF açıcı: yolu sistemin görüntüleyicisine verir; başaramazsa fırlatır.
using PdfAcici = std::function<void(const std::string& dosya_yolu)>;
// Açıcıyı değiştirir (testler); öncekini döndürür. Boş işlev varsayılana döner.
PdfAcici pdf_acici_kur(PdfAcici acici);
// Varsayılan açıcı: Windows'ta explorer, macOS'ta open, diğerlerinde xdg-open;
// program argüman listesiyle başlatılır ve beklenmez (görüntüleyici açık
// kaldıkça pencere donmaz). Başlatılamazsa fırlatır; başladıktan sonra kısa
// sürede hatayla biterse (açacak program yok, dosya yok) `gec_hata` arayüz
// iş parçacığında nedeniyle çağrılır.
void varsayilan_pdf_acici(const std::string& dosya_yolu, masaustu::Basarisizlik gec_hata = {});
// Kurulu açıcıyı (yoksa varsayılanı) çağırır; başaramazsa fırlatır. Hatayı
// kullanıcıya gösteren ac_pdf_dosyasi (arayuz/belge_gosterimi) bunu çağırır.
void pdf_dosyasini_ac(const std::string& dosya_yolu, masaustu::Basarisizlik gec_hata = {});
// Görüntüleyici başlatılamadığında bütün üreticilerin gösterdiği tek ileti:
// dosya kaydedildi, yeri, otomatik açılamadı.
QString pdf_acilamadi_basligi();
QString pdf_acilamadi_mesaji(const std::string& dosya_yolu);
