// SQLite C arayüzünün üstünde küçük bir RAII katmanı.
//
// Kurallar: her işlem kendi bağlantısını açar ve kapatır; meşgul bekleme 5 s;
// yabancı anahtar denetimi hiç açılmaz; değerler her zaman bağlanır (SQL
// metnine asla değer yazılmaz); yazan bir işlem tek işlemde (transaction)
// çalışır ve sonunda bir kez onaylar. Onaylanmadan yıkılan bağlantı geri alır.
#pragma once

// Ham katman yalnız ona doğrudan bağlanan hedeflere açıktır (kayit_merkezi,
// *_kayitlari, veriyi kendisi yazan servisler); ekranlar ve pencere kiti
// veriye kayıt modüllerinin işlevleriyle ulaşır.
#ifndef TOVALIN_HAM_VERITABANI
#error "Katman kurali: ham veritabani katmani (vt::Baglanti) yalniz vt_baglanti hedefine dogrudan baglanan kitapliklara aciktir; ekran veriye kayit modulleri (kayit_merkezi, *_kayitlari) uzerinden ulasir."
#endif

#include "veritabani/kayit_merkezi/vt_hatasi.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_file;

namespace vt {

// Ondalık sayının metni: geri okununca aynı sayıyı veren en kısa onluk yazılış;
// tam değerler ".0" ile biter ("3.0", "0.25", "1e+20").
std::string ondalik_metni(double v);

// Bir SQL değeri: NULL, tamsayı, ondalık ya da metin.
class Deger {
public:
    using Icerik = std::variant<std::monostate, std::int64_t, double, std::string>;

    Deger() = default;
    Deger(std::nullptr_t) {}
    Deger(std::nullopt_t) {}
    Deger(int v) : v_(static_cast<std::int64_t>(v)) {}
    Deger(long v) : v_(static_cast<std::int64_t>(v)) {}
    Deger(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Deger(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
    Deger(double v) : v_(v) {}
    Deger(const char* v) : v_(std::string(v)) {}
    Deger(std::string v) : v_(std::move(v)) {}
    Deger(std::string_view v) : v_(std::string(v)) {}
    template <class T>
    Deger(const std::optional<T>& o) {
        if (o) *this = Deger(*o);
    }

    bool bos_mu() const { return std::holds_alternative<std::monostate>(v_); }
    bool tam_mi() const { return std::holds_alternative<std::int64_t>(v_); }
    bool ondalik_mi() const { return std::holds_alternative<double>(v_); }
    bool metin_mi() const { return std::holds_alternative<std::string>(v_); }

    // Dönüşümler: NULL için 0 / 0.0 / "".
    std::int64_t tam() const;
    double ondalik() const;
    std::string metin() const;   // tamsayı ve ondalık için onluk yazılış
    const Icerik& icerik() const { return v_; }

    bool operator==(const Deger&) const = default;

private:
    Icerik v_;
};

using Satir = std::vector<Deger>;

class Sorgu {
public:
    Sorgu(sqlite3* db, sqlite3_stmt* st) : db_(db), st_(st) {}
    Sorgu(Sorgu&& o) noexcept : db_(o.db_), st_(o.st_) { o.st_ = nullptr; }
    Sorgu& operator=(Sorgu&&) = delete;
    Sorgu(const Sorgu&) = delete;
    ~Sorgu();

    void bagla(int sira, const Deger& d);   // sıra 1'den başlar
    void hepsini_bagla(const std::vector<Deger>& degerler);
    bool adim();        // satır geldiyse true, bittiyse false, hata fırlatır
    void sifirla();     // yeniden çalıştırmak için (bağlı değerler kalır)
    int sutun_sayisi() const;
    Deger sutun(int i) const;
    Satir satir() const;

private:
    sqlite3* db_;
    sqlite3_stmt* st_;
};

class Baglanti {
public:
    enum class Kip {
        OkumaYazma,   // dosya yoksa oluşturulur
        SaltOkunur,   // dosya oluşturulmaz, yazılmaz (açılış denetimi)
        YalnizDosya,  // dosya kopyalandığı gibi, tek başına: yanındaki -journal, -wal ve -shm hiç
                      // okunmaz, uygulanmaz; hiçbir şey yazılmaz (yedeklerin ve adayların denetimi)
    };
    // Dosyayı açar (okuma-yazma kipinde, yoksa boş olarak, yalnız sahibinin
    // okuyup yazabileceği 0600 izniyle oluşturur), meşgul beklemeyi 5 s yapar.
    //
    // Salt okunur kip diske hiçbir şey yazmaz: ne dosyaya ne yanındaki
    // -wal, -shm ya da -journal dosyalarına (oluşturmaz, değiştirmez,
    // silmez); kapanışta WAL ana dosyaya aktarılmaz. Okunan, SQLite'ın
    // gördüğü hâlidir: WAL'daki değişiklikler uygulanmış, sıcak günlükteki
    // (yarıda kalmış) işlem geri alınmış. SQLite'ın bunu yazmadan
    // yapamadığı durumlarda (WAL kipinde -shm ya da -wal eksik, sıcak
    // günlük) dosya ve günlüğü bir katmanın altından açılır: okumalar
    // diskten, gerektiği kadar yapılır (dosyalar belleğe bütünüyle okunmaz,
    // bellek yan dosyaların boyuyla büyümez); SQLite'ın yazdıkları bellekteki
    // katmana gider. Asıl dosyanın paylaşılan kilidi bağlantı boyunca
    // tutulur. Katman bir sınırı aşacaksa (çok büyük bir sıcak günlük)
    // kurucu Türkçe nedeniyle fırlatır. Dosya açılamaz ya da şeması
    // okunamazsa kurucu fırlatır.
    //
    // Yalnız dosya kipi dosyayı kopyalandığı gibi yargılar: yanındaki yan
    // dosyalar yokmuş gibi (immutable); kilit almaz, hiçbir şey yazmaz.
    explicit Baglanti(const std::string& yol, Kip kip = Kip::OkumaYazma);
    // Programın veritabanı dosyası (DB_NAME()). Tanımı kayit_merkezi'ndedir
    // (yolları o bilir): bu kurucuyu kullanan kayit_merkezi'ne bağlanır.
    Baglanti();
    ~Baglanti();
    Baglanti(const Baglanti&) = delete;
    Baglanti& operator=(const Baglanti&) = delete;

    Sorgu hazirla(const std::string& sql);
    // Tek bir ifadeyi bağlı değerlerle sonuna kadar çalıştırır.
    void calistir(const std::string& sql, const std::vector<Deger>& degerler = {});
    // Bütün satırları döndürür.
    std::vector<Satir> sorgula(const std::string& sql, const std::vector<Deger>& degerler = {});
    // İlk satırın ilk sütunu; satır yoksa boş.
    std::optional<Deger> tek_deger(const std::string& sql, const std::vector<Deger>& degerler = {});
    // Tek tamsayı sonuçlu sorgu (COUNT gibi); satır yoksa 0.
    long long tam_sayi(const std::string& sql, const std::vector<Deger>& degerler = {});
    // Hatası yok sayılan şema adımı (zaten var olan sütunun eklenmesi gibi).
    bool dene(const std::string& sql) noexcept;

    void islem_baslat();   // BEGIN IMMEDIATE: yazma kilidini baştan alır
    void onayla();         // COMMIT
    void geri_al() noexcept;
    bool islemde_mi() const;

    std::int64_t son_eklenen_id() const;
    int degisen_satir_sayisi() const;
    sqlite3* ham() { return db_; }

private:
    friend class KilitliDosya;
    // KilitliDosya'nın açtığı bağlantıyı devralır (kapatmak ona düşer).
    struct Devral {};
    Baglanti(Devral, sqlite3* db) : db_(db) {}

    void salt_okunur_ac(const std::string& yol);
    void bellekte_ac(const std::string& yol);

    sqlite3* db_ = nullptr;
    std::string bellek_adi_;   // bellekteki kopyadan açıldıysa dosyalarının adı
};

// Veritabanının yanındaki yan dosyalardan (`-journal`, `-wal`, `-shm`) var
// olup da (bağ izlenerek) düz dosya olmayanlar: adlandırılmış boru, aygıt,
// klasör. SQLite böyle bir dosyayı açarken takılabilir (boru, karşısında
// yazan olmadıkça açılışta bekler).
std::vector<std::string> duz_olmayan_yan_dosyalar(const std::string& yol);

// Veritabanı dosyasını bir SQLite kilidi altında tutar ve ham baytlarını
// SQLite'ın kendi dosya tanıtıcısından okur.
//
// Kilit tutulurken dosya kopyalanabilir ve tutarlıdır: `Okuma` kipinde
// başka bir bağlantı yazamaz (okuyabilir), `Ozel` kipinde ne okuyabilir ne
// yazabilir. Dosya ayrıca açılıp kapatılmaz: aynı süreçte aynı dosyanın
// başka bir tanıtıcısını kapatmak sürecin bütün POSIX kilitlerini bırakırdı.
// Açarken sıcak bir günlük (yarıda kalmış işlem) varsa SQLite onu önce geri
// alır. Kilit yıkıcıda bırakılır.
//
// Kilit her zaman geri dönüş günlüğü kipinde (rollback) alınır: WAL
// kipinde SQLite'ın kilidi bağlantıları dışarıda tutmaz ve asıl dosya
// WAL'daki değişiklikleri taşımaz. WAL kipindeki dosya önce geri dönüş
// kipine döndürülür (WAL asıl dosyaya tam aktarılır, -wal ve -shm silinir);
// SQLite bunu yalnız dosyayı başka hiçbir bağlantı açık tutmuyorken yapar.
// Başka bir bağlantı (başka bir program ya da bu süreçte başka bir
// bağlantı) dosyayı WAL kipinde açık tutuyorsa, işlemde olsun olmasın,
// `bekleme_ms` boyunca denenir, sonra SQLITE_BUSY'li VeritabaniHatasi
// fırlatılır (kilit alınmamış, dosya değişmemiş olur). Kilit alındığında
// dosyayı WAL kipinde açık tutan bağlantı yoktur ve yanında değişiklik
// taşıyabilecek bir -wal kalmamıştır.
//
// SQLite dosyası olmayan (boş da olmayan) bir dosyaya hiç bağlanılmaz
// (yanındaki bir WAL ona aktarılırdı): SQLITE_NOTADB. Yanında düz dosya
// olmayan bir yan dosya varsa (duz_olmayan_yan_dosyalar) dosya açılmaz:
// SQLITE_IOERR.
//
// Özel kilit tutulurken dosyanın yerine yeni bir dosya taşınabilir (kapanışta
// şifreleme, geri yükleme). Eski dosyayı açık tutan bağlantılar kilit
// bırakıldıktan sonra yazmaya kalkarsa yazılanlar görünmeyen bir dosyaya
// gitmemeli. SQLite bunu yalnız günlük dosyası açarken (DELETE, TRUNCATE,
// PERSIST kipleri) görür (SQLITE_READONLY_DBMOVED); günlüğü bellekte tutan
// ya da hiç tutmayan bağlantı (journal_mode=MEMORY, OFF) görmez ve sessizce
// eski dosyaya yazar. Bu yüzden yerine geçen dosya kalıcı olunca, kilit
// bırakılmadan eski dosya kullanılmaz kılınır (eski_dosyayi_kullanilmaz_kil):
// onu açık tutan her bağlantının sonraki ifadesi, günlük kipi ne olursa
// olsun, hata alır.
class KilitliDosya {
public:
    enum class Kip { Okuma, Ozel };

    // Dosya yoksa, veritabanı değilse ya da kilit `bekleme_ms` içinde
    // alınamazsa VeritabaniHatasi fırlatır (kilit alınmamış olur).
    KilitliDosya(const std::string& yol, Kip kip, int bekleme_ms = 5000);
    ~KilitliDosya();
    KilitliDosya(const KilitliDosya&) = delete;
    KilitliDosya& operator=(const KilitliDosya&) = delete;

    const std::string& yol() const { return yol_; }
    std::int64_t boyut() const;
    // `konum`dan başlayarak tam `n` bayt okur; kısa okuma da hatadır.
    void oku(std::int64_t konum, char* tampon, std::size_t n) const;

    // Kilidin kendi bağlantısı. Özel kipte kilidin işlemi (BEGIN EXCLUSIVE)
    // içindedir: yazdıkları kilit altında yazılır; onayla() işlemi bitirir ve
    // kilidi bırakır (sonra boyut() ve oku() kilitsiz okur). Onaylanmayan
    // değişiklikler yıkıcıda geri alınır.
    Baglanti& baglanti() { return *baglanti_; }

    // Özel kipte, dosyanın yerine yeni bir dosya taşındıktan sonra, kilit
    // bırakılmadan çağrılır: eski dosyanın başlığı kilidin tanıtıcısından
    // bozulur; eski dosyayı açık tutan başka bir bağlantının (başka bir
    // program) sonraki ifadesi "veritabanı değil" hatası alır, yazdığı
    // hiçbir şey kaybolan bir dosyaya "başarılı" diye gitmez. Yalnız şunlar
    // kanıtlıysa yapılır, yoksa hiçbir şeye dokunulmaz: yolda artık başka
    // bir düz ve boş olmayan dosya var; yerine geçişi taşıyan klasör diske
    // indirildi (bir çökme eski dosyayı geri getiremez); eski dosyaya hiçbir
    // addan ulaşılamıyor (başka bir sert bağı yok). Yapıldıysa true; yoksa
    // false ve `neden` (verildiyse) Türkçe nedeni taşır. Fırlatmaz.
    bool eski_dosyayi_kullanilmaz_kil(std::string* neden = nullptr) noexcept;

    // Kilitlenen dosyanın başka bir adı (sert bağı) var mı: dosyanın bağ
    // sayısı (st_nlink) kilidin açık tanıtıcısından okunur, 1'den büyükse
    // true. Öyle bir dosyanın yerine yenisi konmamalı: başka bir program o
    // addan eski dosyaya, günlük kipi ne olursa olsun, yazmayı sürdürür
    // (SQLite yer değiştirmeyi yalnız kendi açtığı yola bakarak görür) ve
    // eski dosya kullanılmaz kılınamaz. Kapanış ve geri yükleme kilidi
    // alınca, hiçbir şey yazmadan önce bakar. Bağ sayısına bakılamazsa
    // false (eski_dosyayi_kullanilmaz_kil yine bakar).
    bool baska_adi_var() const;

private:
    std::string yol_;
    sqlite3* db_ = nullptr;
    sqlite3_file* dosya_ = nullptr;
    std::unique_ptr<Baglanti> baglanti_;
    bool ozel_ = false;
    // Kilitlenen dosyanın düğümü (kilit alınırken yolun gösterdiği dosya).
    bool dugum_biliniyor_ = false;
    std::uint64_t aygit_ = 0, dugum_ = 0;
};

// SQL tanımlayıcısını çift tırnakla güvenle yazar ("ad" -> "\"ad\"").
std::string tanimlayici(std::string_view ad);

}  // namespace vt
