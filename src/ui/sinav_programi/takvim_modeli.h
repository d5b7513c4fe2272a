// Sınav takvimi ekranının pencere içermeyen modeli.
//
// Durum: ders sepeti, sınava giren dersler ve okulun sınıfları, gösterilen
// oturum listesi, geri alma geçmişi, gösterilen kayıtlı takvimin adı ve
// düzenlenmek üzere seçili satır. Kurallar: bir sınıf bir oturumda iki
// sınava giremez; bir oturumun öğrenci yükü okulun koltuk kapasitesini
// aşamaz; kaydetmeden önceki denge denetimi; sürükle-bırakla grup taşıma ve
// oturum takası; satır taşıma, aynı tarih ve saatteki satırların
// birleştirilmesi ve sıralama; sepete ekleme; üretim ön denetimleri; kayıt
// adının yeni mi, güncelleme mi, ad değişikliği mi, üzerine yazma mı olduğu.
//
// Ekran, sürükle-bırak motoru ve sepet servisi durumu yalnız bu sınıfın
// işlemleriyle değiştirir. Model veritabanına gitmez ve pencere açmaz: okulun
// kapasitesi ve sınıf mevcutları ile müfredat durumları, yalnız gerektiği
// anda çağrılan işlevlerle verilir (ekran onları takvim deposundan okur).
// Böyle bir işlev hata fırlatırsa hata çağırana geçer ve model o işlemde
// hiçbir şeyi değiştirmemiş olur. İletiler ekranındır: model ne olduğunu
// sonuç kayıtlarıyla söyler.
//
// Satırlar listedeki konumlarıyla (0'dan) anılır.
#pragma once

#include "modeller/takvim_kayitlari.h"
#include "ui/sinav_programi/takvim_undo_manager.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cizelge_satirlari {
struct ProgramDetaySatiri;
}

// (okulun koltuk kapasitesi, sınıf adı -> sınava giren öğrenci sayısı)
using KapasiteBilgisi = std::pair<int, std::map<std::string, int>>;
// Kapasiteyi o anda okuyan işlev; hatası çağırana geçer.
using KapasiteKaynagi = std::function<KapasiteBilgisi()>;
// (seçili sınıflar, ders kimliği) -> sınıf başına "ORTAK", "ORTAK_DEGIL" ya da "YOK".
using MufredatKaynagi =
    std::function<std::vector<std::pair<std::string, std::string>>(const std::vector<std::string>&, long long)>;

// Takvim ekranlarının ortak kuralları. Kendi ad alanlarındadırlar: başka
// kitaplıklardaki aynı adlı işlevlerle (ör. takvim çıktısının metin dönen
// `sinif_seviyesi`'si) karışmasınlar.
namespace takvim {

// Sınıfın seviyesi: ilk "-" öncesi rakamlardan oluşuyorsa o sayı, değilse 999.
int sinif_seviyesi(const std::string& sinif_adi);
// Takvim ekranlarının sınıf sırası (boşluklar kırpılmaz).
SinifSiraAnahtari sinif_sort_key(const std::string& sinif_adi);
// Sepet kaleminin sırası: (ilk sınıfın seviyesi ya da 999, dersin Türkçe anahtarı).
std::pair<int, std::string> sepet_sort_key(const SepetKalemi& kalem);
// Sınıf adlarını sinif_sort_key ile (eşitler yerinde kalarak) sıralar.
void siniflari_sirala(std::vector<std::string>& siniflar);

// "GG.AA.YYYY" gerçek bir takvim günüyse o gün.
std::optional<std::chrono::year_month_day> tarih_oku(const std::string& tarih);
// "GG.AA.YYYY" (" - " sonrası yok sayılır) -> "Pazartesi" ... "Pazar";
// tarih okunamazsa "Pazartesi". Son 128 girdi saklanır.
std::string gun_bul(const std::string& tarih_str);
// "2. Ders" -> 2; rakamla başlamayan saat ("Yeni Saat") 99.
int saat_no(const std::string& saat);

// Bir grubun öğrenci yükü: grubun taşıdığı öğrenci sayısı (motorun grupları),
// yoksa sınıflarının mevcutları toplamı (depodan kurulan gruplar; haritada
// olmayan sınıf 0).
int grup_yuku(const SinavGrubu& g, const std::map<std::string, int>& mevcutlar);
int liste_yuku(const std::vector<SinavGrubu>& gruplar, const std::map<std::string, int>& mevcutlar);

}  // namespace takvim

// Seçili satırın yeni tarih ve saate taşınmasının denetimi (sırasıyla).
struct SatirTasimaDenetimi {
    enum class Durum {
        Secimsiz,        // seçili satır yok ya da listede değil: bir şey olmaz
        SaatSecilmedi,   // saat "Yeni Saat"
        TarihHatali,     // tarih gerçek bir gün değil
        Degismedi,       // satırın kendi tarih ve saati
        Cakisma,         // hedef oturumda taşınan sınıflardan biri zaten var ya da satırda iki kez geçiyor
        KapasiteAsimi,   // hedef yük + satırın yükü > kapasite
        Birlestirme,     // hedefte başka gruplar var; kullanıcı onaylarsa taşınır
        Uygun,           // hedef boş: taşınır
    };
    Durum durum = Durum::Secimsiz;
    std::set<std::string> cakisanlar;   // Cakisma: sıralı sınıf adları
    int toplam = 0;                     // hedef yük + satırın yükü
    int kapasite = 0;
};

// Sürükle-bırakla bir grubun başka satıra taşınması.
struct GrupTasimaSonucu {
    enum class Durum {
        GecersizSatir,     // satırlardan biri listede değil
        KaynakCakismasi,   // yeni kaynak listede bir sınıfın iki sınavı olurdu
        HedefCakismasi,    // yeni hedef listede bir sınıfın iki sınavı olurdu
        KapasiteAsimi,     // yeni listelerden birinin yükü kapasiteyi aşardı
        Tasindi,
    };
    Durum durum = Durum::GecersizSatir;
    std::string sinif;   // çakışmada ikinci kez görülen ilk sınıf
    int yuk = 0;         // kapasite aşımında büyük tarafın yükü
    int kapasite = 0;
};

// Kaydetmeden önceki denge denetiminin bir bulgusu.
struct DengesizOturum {
    std::string tarih;
    std::string saat;
    int grup_sayisi = 0;
    bool az_grup = false;   // true: 3'ten az grup; false: en büyük grup kalanın 1,5 katından büyük
    std::vector<std::pair<std::string, int>> gruplar;   // (ders adı, öğrenci sayısı), oturum sırasıyla
};

// Kaydetmenin ne yapacağı ve hangi saklı takvimin yerine geçeceği.
struct KayitKarari {
    enum class Durum {
        Yeni,           // yeni ad ve gösterilen saklı takvim yok: sormadan yeni kayıt
        UzerineYaz,     // bu adda başka bir takvim var
        IsimDegistir,   // gösterilen takvim yeni adla saklanır
        Guncelle,       // gösterilen takvim aynı adla yeniden saklanır
    };
    Durum durum = Durum::Yeni;
    std::optional<long long> hedef;   // yerine geçilecek takvimin kimliği
};

// Üretim başlamadan önceki denetimler (sırasıyla).
struct UretimOnDenetimi {
    enum class Durum { SepetBos, KapasiteSifir, KapasiteYetersiz, Uygun };
    Durum durum = Durum::SepetBos;
    long long toplam_ogrenci = 0;   // okulun bütün sınıflarının mevcutları toplamı
    KapasiteBilgisi kapasite;       // motora verilecek değerler
};

// Sepete ekleme sonucu.
struct SepetEklemeSonucu {
    enum class Durum {
        SinifSecilmedi,
        DersYok,          // adı verilen ders sınav dersleri arasında yok: bir şey olmaz
        MufredattaYok,    // seçili sınıfların hiçbiri dersi ortak sınavda almıyor
        Mukerrer,         // kabul edilen sınıflardan bazıları o dersle zaten sepette
        YeniDersYok,      // tüm müfredat: eklenecek yeni kalem çıkmadı
        Eklendi,
    };
    Durum durum = Durum::SinifSecilmedi;
    int kabul = 0;                      // tek ders: kabul edilen sınıf sayısı
    int eklenen = 0;                    // eklenen kalem sayısı
    std::vector<std::string> siniflar;  // Mukerrer: çakışanlar (sıralı); Eklendi: atlananlar (işaret sırasıyla)
};

// Sepetten çıkarılan, artık kayıtlı olmayan dersler ve sınıflar.
struct SepetAyiklamasi {
    std::vector<std::string> dersler;   // kalemi çıkarılan dersler, sepet sırasıyla, tekrarsız
    std::vector<std::string> siniflar;  // çıkarılan sınıflar, sinif_sort_key sırasıyla, tekrarsız
    bool bos() const { return dersler.empty() && siniflar.empty(); }
};

class TakvimModeli {
public:
    static constexpr int GECMIS_SINIRI = TakvimUndoManager::SINIR;

    // ---------------------------------------------------------- ana veriler
    // Dersler: sınav dışı (`ortak_sinav` 0) olanlar atılır, kalanlar adın
    // Türkçe sırasıyla (eşitler yerinde) tutulur. Sınıflar verildiği sırada.
    void ana_verileri_ayarla(std::vector<DersKaydi> dersler, std::vector<std::string> siniflar);
    const std::vector<DersKaydi>& dersler() const { return dersler_; }
    const std::vector<std::string>& siniflar() const { return siniflar_; }

    // ---------------------------------------------------------- ders sepeti
    const std::vector<SepetKalemi>& sepet() const { return sepet_; }
    void sepeti_ayarla(std::vector<SepetKalemi> sepet) { sepet_ = std::move(sepet); }
    // sepet_sort_key sırası; eşit anahtarlı kalemler yerinde kalır.
    void sepeti_sirala();
    // Kalemi çıkarıp döner; liste dışı konum bir şey değiştirmez.
    std::optional<SepetKalemi> sepetten_cikar(int idx);
    void sepeti_bosalt() { sepet_.clear(); }
    // Bir ders: sınıflardan dersi ortak sınavda alanlar kabul edilir, kalanlar
    // atlanır; kabul edilenler o dersle zaten sepetteyse hiçbir şey eklenmez.
    // Kabul edilenler seviyelerine göre, artan seviye sırasıyla kalem olur.
    SepetEklemeSonucu dersi_ekle(const std::vector<std::string>& secili, const std::string& ders_adi,
                                 const MufredatKaynagi& mufredat);
    // Tüm müfredat: her sınav dersi için dersi ortak sınavda alan ve o dersle
    // sepette olmayan sınıflar, seviyelerine göre kalem olur.
    SepetEklemeSonucu tum_mufredati_ekle(const std::vector<std::string>& secili, const MufredatKaynagi& mufredat);
    // Dersi artık kayıtlı olmayan (adıyla aranır) kalemleri ve kaydı kalmamış
    // sınıfları sepetten çıkarır; sınıfı kalmayan kalem de çıkar. Geçen
    // dönemden ya da silinmiş bir dersten kalan kalem motora gitmesin diye.
    SepetAyiklamasi sepeti_ayikla(const std::vector<std::string>& kayitli_dersler,
                                  const std::vector<std::string>& kayitli_siniflar);

    // ---------------------------------------------------------- oturum listesi
    const std::vector<TakvimOturumu>& oturumlar() const { return oturumlar_; }
    // Listeyi olduğu gibi değiştirir (geçmişe, ada ve seçime dokunmaz).
    void oturumlari_ayarla(std::vector<TakvimOturumu> oturumlar) { oturumlar_ = std::move(oturumlar); }
    // Üretilen ya da yüklenen takvim: liste ve gösterilen ad değişir, geçmiş
    // boşalır, seçim bırakılır.
    void yeni_takvim(std::vector<TakvimOturumu> oturumlar, std::optional<std::string> ad);
    // Silinen takvim: liste boş, ad yok, geçmiş boş.
    void takvimi_bosalt();
    // Kaydedilen takvim: ad değişir, geçmiş boşalır.
    void kaydedildi(const std::string& ad);

    const std::optional<std::string>& aktif_program_adi() const { return aktif_program_adi_; }

    // Aynı (tarih, saat) oturumlarını ilk geçenin yerinde birleştirir (grupları
    // sırayla eklenir) ve listeyi tarihe, sonra saat numarasına göre sıralar;
    // okunamayan tarih en başa, "Yeni Saat" gününün numaralı saatlerinden sonraya.
    // Seçim kendi satırını (birleştiyse birleşik satırı) izler.
    void birlestir_ve_sirala();

    // Boş satır ekler (önce geri alma kopyası): son satırın tarihi ve günü,
    // liste boşsa `bugun` ("GG.AA.YYYY"); saat "Yeni Saat".
    void satir_ekle(const std::string& bugun);
    // Satırı siler (önce geri alma kopyası); liste dışı konum false. Seçim
    // kendi satırını izler; silinen satır seçiliyse seçim bırakılır.
    bool satir_sil(int idx);

    // ---------------------------------------------------------- satır seçimi ve taşıma
    std::optional<int> secili_satir() const { return secili_satir_; }
    void satir_sec(int idx) { secili_satir_ = idx; }
    void secimi_birak() { secili_satir_.reset(); }
    // Kapasite yalnız değişiklik varsa sorulur.
    SatirTasimaDenetimi satir_tasimayi_denetle(const std::string& yeni_tarih, const std::string& yeni_saat,
                                               const KapasiteKaynagi& kapasite) const;
    // Seçim bir konumdur; listeyi değiştiren işlemler onu satırıyla birlikte
    // taşır ya da bırakır: "Güncelle" hep etikette gösterilen satıra uygulanır.
    // Denetimden sonra: geri alma kopyası alır, seçili satırın tarih, gün ve
    // saatini değiştirir ve seçimi bırakır. Birleştirme birlestir_ve_sirala ile olur.
    bool secili_satiri_tasi(const std::string& yeni_tarih, const std::string& yeni_saat);

    // ---------------------------------------------------------- sürükle-bırak
    // `grup` kaynak satırdan hedef satıra gider; hedefte grupla sınıf paylaşan
    // gruplar kaynağa geçer. Çakışma ya da kapasite aşımında hiçbir şey değişmez.
    GrupTasimaSonucu grubu_tasi(int kaynak, int hedef, const SinavGrubu& grup, const KapasiteKaynagi& kapasite);
    // İki satırın gruplarını takas eder (tarih ve saatler yerinde kalır);
    // liste dışı ya da aynı satır false. Oturumlar arasında çakışma ya da
    // kapasite denetimi yoktur; yalnız bir sınıfı kendi içinde iki kez taşıyan
    // liste saati seçilmiş satıra geçmez: false, `cakisan` o sınıf.
    bool oturumlari_takasla(int a, int b, std::string* cakisan = nullptr);

    // ---------------------------------------------------------- geri alma
    void gecmisi_kaydet() { gecmis_.gecmisi_kaydet(oturumlar_); }
    // En yeni kopya liste olur ve seçim bırakılır; geçmiş boşsa false.
    bool geri_al();
    void gecmisi_temizle() { gecmis_.gecmisi_temizle(); }
    const std::vector<std::vector<TakvimOturumu>>& gecmis() const { return gecmis_.adimlar(); }

    // ---------------------------------------------------------- kaydetme
    // Saati seçilmemiş ("Yeni Saat") oturumlar: (tarih, gün), liste sırasıyla.
    std::vector<std::pair<std::string, std::string>> saati_secilmemis_oturumlar() const;
    // Grubu olan ve öğrenci toplamı 0 olmayan her oturum: 3'ten az grup ya da
    // en büyük grup (ilk en büyük) kalanın 1,5 katından büyük ise bulgudur.
    std::vector<DengesizOturum> dengesiz_oturumlar(const std::map<std::string, int>& mevcutlar) const;
    // `eski_id` gösterilen takvimin, `ayni_id` `isim` adlı takvimin kimliği (yoksa boş).
    KayitKarari kayit_karari(const std::string& isim, std::optional<long long> eski_id,
                             std::optional<long long> ayni_id) const;

    // ---------------------------------------------------------- üretim ve yükleme
    // Boş sepet (kapasite sorulmaz), kapasite 0, okulun bütün öğrencileri
    // koltuklardan fazla, yoksa uygun.
    UretimOnDenetimi uretim_on_denetimi(const KapasiteKaynagi& kapasite) const;
    // Motorun günleri -> oturumlar: gün başına önce birinci, sonra ikinci
    // oturum (boş oturum satır vermez); saatler haftanın çiftinden.
    static std::vector<TakvimOturumu> gunlerden_oturumlar(const std::vector<SinavGunu>& gunler,
                                                          const std::string& s1_1, const std::string& s1_2,
                                                          const std::string& s2_1, const std::string& s2_2);
    // Saklı detay satırları -> oturumlar: (tarih, saat) ilk geçişinin sırasıyla
    // bir oturum; her satır bir grup. Ders, sınav derslerinden aynı adlı ilk
    // kayıt; yoksa {9999, ad, saklı zorluk (boşsa 2)}. Sınıf listesi boş bir
    // satır std::runtime_error fırlatır.
    std::vector<TakvimOturumu> kayitli_satirlardan(const std::vector<cizelge_satirlari::ProgramDetaySatiri>& satirlar) const;

private:
    std::vector<DersKaydi> dersler_;
    std::vector<std::string> siniflar_;
    std::vector<SepetKalemi> sepet_;
    std::vector<TakvimOturumu> oturumlar_;
    std::optional<std::string> aktif_program_adi_;
    std::optional<int> secili_satir_;
    TakvimUndoManager gecmis_;
};
