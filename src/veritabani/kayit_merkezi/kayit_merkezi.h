// Veritabanı yöneticisi: şema ve göçler, ayarlar deposu, salon sorguları.
#pragma once

#include "modeller/sinif_modelleri.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

// Ham katman (veritabani.h) yalnız ona bağlanan kitaplıklara açıktır; burada
// yalnız adı geçer.
namespace vt {
class Baglanti;
class VeritabaniHatasi;
}  // namespace vt

// Eksik tabloları oluşturur, sütun eklemelerini uygular, salon tablosu
// boşsa şablon salonu "Salon-1" kurar ve konsola bir satır yazar.
// Hata olursa vt::VeritabaniHatasi fırlatır.
void veritabanini_hazirla();

// Bir SQLite dosyasının bu programın veritabanı olup olmadığı: açılış,
// geri yükleme, boş veritabanı için yedek önerisi ve yedeklerin döndürmesi
// bu tek denetimi kullanır; dosyaya hiçbir şey yazmaz. Bağlantı salt okunur
// açılmış olmalıdır (vt::Baglanti::Kip::SaltOkunur): şema SQLite'ın gördüğü
// hâliyle (WAL uygulanmış, yarıda kalmış işlem geri alınmış) yargılanır,
// dosyaya ve yanındakilere dokunulmaz.
//
// Dosyadaki her tablo bu programın şemasının bir tablosu olmalı ve bütün
// sütunları (hesaplanan ve gizli sütunlar dahil) o tablonun bu programın
// dosyalarında bulunmuş sütunlarıdır: tablo kurulurken gelen sütunların
// hepsi, sonradan eklenen sütunlardan (SutunEklemesi) istenen kadarı (eski
// sürümün dosyasında onlar yoktur). Bugünkü şema kurulumun kendi CREATE
// ifadelerinden okunur. Bu programın hiç kurmadığı bir tablo, sanal tablo,
// görünüm ya da tetikleyici, tablolarımızdan birinde başka bir sütun,
// hesaplanan bir sütun ya da eksik bir kuruluş sütunu dosyayı yabancı yapar.
// Elle kurulmuş dizinlerden yalnız tablolarımızın sütunlarına kurulmuş düz
// dizinler (eski sürümlerin dosyalarında bulunur) kabul edilir; ifadeye,
// koşula, tekliğe ya da başka bir sıralamaya dayanan dizin yabancıdır.
// SQLite'ın kendi tabloları (sqlite_*) ve kısıtların kendiliğinden
// dizinleri yargıya girmez.
enum class SemaKimligi {
    Bos,       // hiç tablo yok: yeni (henüz hazırlanmamış) dosya
    Yarim,     // ilk hazırlık yarıda kalmış: siniflar var, ogrenciler ya da salonlar henüz yok
    Program,   // siniflar, ogrenciler ve salonlar var; bütün tablolar bu programın
    Yabanci,   // başka bir programın veritabanı
};
// Şema okunamazsa (bozuk dosya) vt::VeritabaniHatasi fırlatır. Yabancıysa
// `neden` (verildiyse) ilk tanınmayan şeyi söyler ("tanınmayan tablo:
// muhasebe" gibi; konsol satırı içindir).
SemaKimligi sema_kimligi(vt::Baglanti& db, std::string* neden = nullptr);

// Okulun verisi var mı: sınıf, öğrenci, öğretmen ya da ders programı satırı,
// ders ya da müfredat satırı, şablon salon dışında bir salon, kayıtlı sınav
// takvimi, sınav kağıdı şablonu ya da dağıtım kaydı. Ayarlar (okul adı, tema,
// dönem) ve şablon salonla sıraları veri sayılmaz: ilk açılıştaki okul da,
// yeni dönem için sıfırlanmış okul da verisizdir. Bulunmayan tablo boş
// sayılır. Dosya okunamazsa vt::VeritabaniHatasi fırlatır.
bool okul_verisi_var(vt::Baglanti& db);

// Eski sürümlerin dosyalarına sonradan gelen sütunlar. Kurulum her birini
// kendi tablosunu kurduktan hemen sonra dener; o sütunlara dayanan ekranlar
// ve takvim kayıtları açılırken aşağıdaki işlevle yeniden dener.
enum class SutunEklemesi {
    OgretmenUnvani,         // ogretmenler.unvan TEXT DEFAULT 'Öğretmen'
    DersSinavBayragi,       // dersler.ortak_sinav INTEGER DEFAULT 1
    MufredatSinavBayragi,   // sinif_dersleri.ortak_sinav INTEGER DEFAULT 1
    ProgramDetaySiniflari,  // sinav_programi_detay.siniflar TEXT
};

// Verilen sütun eklemelerini sırayla, kendi bağlantısında dener. Her
// eklemenin hatası (sütun zaten var, tablo yok, kilit) yok sayılır ve bir
// sonrakine geçilir; bağlantı açılamazsa da sessizce döner. Eski satırlar
// eklenen sütunun varsayılanını okur.
void sutun_eklemelerini_uygula(std::initializer_list<SutunEklemesi> eklemeler) noexcept;

// Takvim kayıtları kendi başına açılırken: `sinav_programi_detay` tablosunu
// (yoksa) kurar, eski tabloya `siniflar` sütununu ekler. Hiçbir hatayı
// bildirmez (açılışta kurulum aynı adımları zaten yapar).
void takvim_detay_tablosunu_hazirla() noexcept;

// Ayarlar (`dagitim_ayarlari`). Değer her zaman metin olarak saklanır.
std::string ayar_getir(const std::string& ayar_adi, const std::string& varsayilan = "");
void ayar_kaydet(const std::string& ayar_adi, const std::string& deger);
void ayar_kaydet(const std::string& ayar_adi, const char* deger);
void ayar_kaydet(const std::string& ayar_adi, bool deger);        // "True" / "False"
void ayar_kaydet(const std::string& ayar_adi, long long deger);
void ayar_kaydet(const std::string& ayar_adi, int deger);
void ayar_kaydet(const std::string& ayar_adi, double deger);

struct SalonListeKaydi {
    long long id = 0;
    std::string ad;
    bool operator==(const SalonListeKaydi&) const = default;
};

struct SiraSatiri {
    int satir = 0;
    int sutun = 0;
    std::string durum;
    bool operator==(const SiraSatiri&) const = default;
};

// Bütün salonlar, ada göre (kod noktası sırası), şablon salon dahil.
std::vector<SalonListeKaydi> siniflari_getir();
// Bir salonun kayıtlı sıraları; yoksa boş liste.
std::vector<SiraSatiri> sinif_salon_getir(long long salon_id);
// Izgarayı tek işlemde yazar (var olan satırın yerine geçer).
void salon_planini_kaydet(long long salon_id, const std::vector<std::vector<SiraKoltuk>>& grid_matrisi);

// Şablon salon: adı küçük harfe çevrilip boşlukları ve "-" leri atılınca "salon1".
bool sablon_salon_mu(std::string_view salon_adi);
