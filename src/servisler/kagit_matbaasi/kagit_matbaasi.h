// Kişisel sınav kâğıtları: kayıtlı bir dağıtımdan tek bir birleşik PDF.
//
// Dosyanın sırası: her hazır ders şablonunun değişmemiş bir kopyası, sonra
// salon salon o salonun yoklama çizelgesi ve salondaki her öğrencinin kişisel
// kâğıdı (öğretmenin soru PDF'inin ilk sayfasına öğrenci ve sınav bilgisi
// basılmış hali). Her blok tek numaralı sayfada başlar: sayfa sayısı tek olan
// bloğun ardına bir boş sayfa eklenir.
//
// `sinav_kagitlarini_bas` modülün dışarıya açtığı tek iştir; ekranın işçi
// iş parçacığında çalışır, hiç fırlatmaz ve sonucu yalnız üç geri çağrıyla
// bildirir (hepsi o iş parçacığında, eşzamanlı çağrılır; arayüz işi olay
// döngüsüne gönderilmelidir):
//   on_progress(ust, alt, oran)  her dolu koltuk için, kâğıdından önce
//   on_success(mesaj, yol)       dosya yazıldıktan sonra bir kez
//   on_error(mesaj)              iş başarısız olursa bir kez
// Hazırlığı geçen bir iş tam olarak bir on_success ya da on_error ile biter
// (on_success'in kendisi fırlatırsa ardından on_error gelir).
//
// Dosya ARSIV_KAGITLAR içinde "Sinav_Kagitlari_" + temizlenmiş kayıt adı +
// ".pdf" olur; belge bellekte kurulur ve en sonda bir kez (geçici dosya +
// yeniden adlandırma ile) yazılır, böylece yarıda kalan iş eski dosyayı bozmaz.
// Her şablonun içeriği, yazı yüzleri ve resimleri dosyada bir kez bulunur
// (değişmemiş kopyası); öğrenci kâğıtları onu çizer ve yalnız kendi üst
// baskılarını ekler: dosya ve bellek öğrenci x şablonla büyümez. Bellek
// yetmezliği dahil her hata on_error'a Türkçe iletiyle ulaşır; iş hiçbir
// hatayı dışarı bırakmaz.
#pragma once

#include "servisler/belge_basimevi/belge_basimevi.h"
#include "servisler/belge_basimevi/belge_ureticileri.h"
#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kagit {

using IlerlemeBildirimi = std::function<void(const std::string& ust_metin, const std::string& alt_metin, double oran)>;
using BasariBildirimi = std::function<void(const std::string& mesaj, const std::string& dosya_yolu)>;
using HataBildirimi = std::function<void(const std::string& mesaj)>;

inline const std::string DOSYA_ACIK_MESAJI =
    "Lütfen arka planda açık olan PDF dosyasını kapatın!\n\nDosya başka bir programda açık olduğu için üzerine yazılamıyor.";
inline const std::string SABLON_YOK_MESAJI =
    "Hiçbir ders için sınav kağıdı şablonu yüklenmemiş!\nLütfen en az bir dersin şablonunu ayarlayın.";
inline const std::string GOREVLI_YOK = "BOŞ (Görevli Yok)";

// Şablon kutusu: ilk sayfanın genişlik/yükseklik kesirleri, sol-üst köşeden.
struct SablonKutusu {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// {"x0": .., "y0": .., "x1": .., "y1": ..} metni; boş metin -> yok.
// Okunamayan metin JsonHatasi/std::exception fırlatır.
std::optional<SablonKutusu> kutu_oku(const std::string& json_metni);
std::string kutu_yaz(const SablonKutusu& kutu);

// --- Ana iş ---
void sinav_kagitlarini_bas(const DagitimKaydi& dagitim_verisi, const std::string& secili_dagitim_adi,
                           const std::vector<std::string>& dersler_listesi, bool gozetmen_ekle_mi,
                           const IlerlemeBildirimi& on_progress, const BasariBildirimi& on_success,
                           const HataBildirimi& on_error);

// --- Kurallar (ekran ve testler de kullanır) ---

// Kayıt adındaki ASCII harf/rakam dışı her karakter "_" olur, "_" dizileri
// teke iner, baştaki ve sondaki "_" atılır.
std::string temiz_ad(const std::string& kayit_adi);
// "Sinav_Kagitlari_" + temiz_ad + ".pdf" (yalnız ad).
std::string kagit_dosya_adi(const std::string& kayit_adi);
// ARSIV_KAGITLAR içindeki tam yol.
std::string kagit_dosya_yolu(const std::string& kayit_adi);

// Öğrencinin sınav anahtarı: sınıf adının ilk "-" öncesi (yoksa bütün ad),
// bir boşluk ve ders: "9-A" + "MATEMATİK" -> "9 MATEMATİK".
std::string sinav_anahtari(const std::string& sinif, const std::string& ders);

// Salon sırası: "-" ile bölünmüş adın ilk parçası yalnız rakamsa (sayı,
// turkce_siralama(ikinci parça)), değilse (999, turkce_siralama(ad)).
std::pair<long long, std::string> salon_sort_key(const std::string& salon);
// Koltuk sırası: (ilk karakter, kalanın sayı değeri ya da 0).
std::pair<std::string, long long> sira_sort(const std::string& kod);
// Seviye sayısı: sınıf adının ilk "-" öncesi, boşluksuz, yalnız rakamsa sayı, değilse 999.
long long seviye_sayisi(const std::string& sinif);

// Yoklama çizelgesinin küçültmesi: belge üreticilerindeki çizelgeyle aynı.
using KagitOlculeri = YoklamaOlculeri;
inline KagitOlculeri kagit_olculeri(int num_rows) { return yoklama_olculeri(num_rows); }

// Gözetmen adının kısaltması: "AYŞE NUR KAYA" -> "A. N. KAYA"; tek kelime büyük harfle.
std::string gozetmen_kisaltma(const std::string& gozetmen_isim);
// Gözetmen satırı basılır mı.
bool gozetmen_satiri_var_mi(bool gozetmen_ekle_mi, const std::string& gozetmen_isim);

// Kutu metinleri (paragraf işaretleriyle; veriler kaçışlanmış).
std::string ogrenci_kutusu_metni(const std::string& ad, const std::string& sinif, const std::string& no,
                                 const PdfFontlari& f);
// Sınav kutusunun satırları ("&nbsp;" ile, kaydırmasız).
std::vector<std::string> sinav_kutusu_satirlari(const std::string& kayit_adi, const std::string& salon,
                                                const std::string& kod, bool gozetmen_ekle_mi,
                                                const std::string& gozetmen_isim, const PdfFontlari& f);

// Modülün font kurulumu: assets içindeki Arimo çifti "ArimoTR" ailesi olarak;
// yoksa sistemin Arial/Liberation çifti varsa "ArialTR" ve "ArialTR-Bold" ayrı
// ayrı (aile kurulmaz; çizim programın yerleşik Arimo yüzleriyle); o da
// olmazsa yerleşik Helvetica.
PdfFontlari kagit_fontlari(const FontOrtami& ortam = FontOrtami::varsayilan());

// Çıktı yolunun "yazılabilir mi, başka programda açık mı" yoklaması: yolu
// ekleme kipinde açıp kapatır (dosya yoksa boş dosya kurulur); başarıda 0,
// başka bir programın kilidi varsa EWOULDBLOCK, açılamazsa errno döner.
// Dosya kullanımdaysa DOSYA_ACIK_MESAJI; yazma izni yoksa ya da disk doluysa
// pdf::yazma_hatasi_metni ile on_error çağrılır.
// Testler değiştirebilir; boş işlev varsayılana döner. Öncekini döndürür.
using DosyaYoklayici = std::function<int(const std::string& yol)>;
DosyaYoklayici dosya_yoklayici_kur(DosyaYoklayici yoklayici);

}  // namespace kagit
