#include "veritabani/kayit_merkezi/veritabani.h"

#include "veritabani/kayit_merkezi/ariza.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <sqlite3.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

namespace {

// Ortam arızalarının (kilit, dolu disk, izin, bozuk dosya, disk hatası)
// iletisi Türkçedir ve gerçek nedeni söyler; SQLite'ın İngilizce iletisi
// yalnız kural ihlali ve SQL hatası gibi program içi hatalarda kalır.
[[noreturn]] void hata_firlat(sqlite3* db, int kod) {
    int genis = db ? sqlite3_extended_errcode(db) : kod;
    // Bağlantının dosyasının yerine başka bir dosya konmuş (geri yükleme,
    // kapanış) ve eski dosya kullanılmaz kılınmış: hata o dosyanın
    // bozukluğu değil, yer değiştirmedir.
    if (int tasindi = 0; db && ((genis & 0xff) == SQLITE_NOTADB || (genis & 0xff) == SQLITE_CORRUPT) &&
                         sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &tasindi) == SQLITE_OK && tasindi)
        genis = SQLITE_READONLY_DBMOVED;
    const int sistem = db ? sqlite3_system_errno(db) : 0;
    std::string mesaj = ariza::vt_hata_metni(genis, sistem);
    if (mesaj.empty()) mesaj = db ? sqlite3_errmsg(db) : sqlite3_errstr(kod);
    throw VeritabaniHatasi(mesaj, genis, sistem);
}

// sqlite3_open_v2 başarısız: SQLite'ın yine de kurduğu tanıtıcı kapatılır;
// ileti hata_firlat'takiyle aynı kuralla, ortam arızası değilse "Veritabanı
// açılamadı: " ön ekiyle kurulur. Baglanti ve KilitliDosya ortak kullanır.
[[noreturn]] void acma_hatasi_firlat(sqlite3*& db, int kod) {
    const int sistem = db ? sqlite3_system_errno(db) : 0;
    std::string mesaj = ariza::vt_hata_metni(kod, sistem);
    if (mesaj.empty()) mesaj = std::string("Veritabanı açılamadı: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(kod));
    if (db) sqlite3_close(db);
    db = nullptr;
    throw VeritabaniHatasi(mesaj, kod, sistem);
}

// Sıradan bir dosya yolu mu (":memory:" ve "file:" adresleri değil)?
bool dosya_yolu_mu(const std::string& yol) {
    return !yol.empty() && yol[0] != ':' && yol.rfind("file:", 0) != 0;
}

// Yolda (bağ izlenerek) düz bir dosya var mı.
bool duz_dosya_var(const std::string& yol) {
    struct stat st {};
    return ::stat(yol.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Eksik veritabanı dosyasını SQLite'tan önce 0600 izniyle boş oluşturur
// (SQLite kendisi 0644 ile oluştururdu; günlük dosyaları veritabanının
// iznini alır). Boş dosya SQLite için boş bir veritabanıdır.
void dosyayi_0600_olustur(const std::string& yol) {
    if (!dosya_yolu_mu(yol)) return;
    const int fd = ::open(yol.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) ::close(fd);
}

sqlite3_vfs* sistem_vfs() { return sqlite3_vfs_find(nullptr); }

// Diskteki bir dosyayı sistemin VFS'iyle açan tanıtıcı. SQLite'ın kendi
// açma ve kapatma yolundan geçer: aynı süreçte aynı dosyayı tutan başka
// bağlantıların POSIX kilitleri, bu tanıtıcı kapanırken düşmez.
class SistemDosyasi {
public:
    // Açılamazsa (dosya yok, izin yok) fırlatır.
    SistemDosyasi(const std::string& yol, int tur)
        : f_((static_cast<size_t>(sistem_vfs()->szOsFile) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)) {
        int cikan = 0;
        const int rc = sistem_vfs()->xOpen(sistem_vfs(), yol.c_str(), dosya(), SQLITE_OPEN_READONLY | tur, &cikan);
        if (rc == SQLITE_OK) return;
        const int hata = errno;
        std::string mesaj = ariza::vt_hata_metni(rc, hata);
        if (mesaj.empty()) mesaj = "Veritabanı açılamadı: " + std::string(sqlite3_errstr(rc));
        throw VeritabaniHatasi(mesaj, rc, hata);
    }
    ~SistemDosyasi() {
        if (kilitli_) dosya()->pMethods->xUnlock(dosya(), SQLITE_LOCK_NONE);
        dosya()->pMethods->xClose(dosya());
    }
    SistemDosyasi(const SistemDosyasi&) = delete;
    SistemDosyasi& operator=(const SistemDosyasi&) = delete;

    // Paylaşılan kilit (başka bağlantılar okuyabilir, hiçbiri dosyaya ya da
    // günlüğüne yazıp geri alamaz); tutuluyorsa 5 s denenir.
    void paylasilan_kilit() {
        for (int deneme = 0;; ++deneme) {
            const int rc = dosya()->pMethods->xLock(dosya(), SQLITE_LOCK_SHARED);
            if (rc == SQLITE_OK) {
                kilitli_ = true;
                return;
            }
            if ((rc & 0xff) != SQLITE_BUSY || deneme >= 500) hata_firlat(nullptr, rc);
            sistem_vfs()->xSleep(sistem_vfs(), 10000);
        }
    }

    // Dosyanın boyu.
    sqlite3_int64 boyu() {
        sqlite3_int64 boy = 0;
        const int rc = dosya()->pMethods->xFileSize(dosya(), &boy);
        if (rc != SQLITE_OK) throw VeritabaniHatasi("Veritabanı dosyası okunamadı.", rc, errno);
        return boy;
    }

    // `konum`dan `n` bayt; dosyanın sonundan ötesi sıfırla doldurulur
    // (SQLITE_IOERR_SHORT_READ). SQLite'ın kodunu döner.
    int oku(void* hedef, int n, sqlite3_int64 konum) { return dosya()->pMethods->xRead(dosya(), hedef, n, konum); }

    // Dosyanın başından en çok `en_cok` bayt (dosya hiçbir zaman bütünüyle okunmaz).
    std::string oku(sqlite3_int64 en_cok) {
        sqlite3_int64 boy = 0;
        int rc = dosya()->pMethods->xFileSize(dosya(), &boy);
        std::string s;
        if (rc == SQLITE_OK) {
            boy = std::min(boy, en_cok);
            s.resize(static_cast<size_t>(boy));
            for (sqlite3_int64 konum = 0; rc == SQLITE_OK && konum < boy;) {
                const int n = static_cast<int>(std::min<sqlite3_int64>(boy - konum, 1 << 20));
                rc = dosya()->pMethods->xRead(dosya(), s.data() + konum, n, konum);
                konum += n;
            }
        }
        if (rc != SQLITE_OK) throw VeritabaniHatasi("Veritabanı dosyası okunamadı.", rc, errno);
        return s;
    }

private:
    sqlite3_file* dosya() { return reinterpret_cast<sqlite3_file*>(f_.data()); }
    std::vector<std::max_align_t> f_;
    bool kilitli_ = false;
};

// --- Salt okunur açılışın bellekteki katmanı ---
//
// SQLite salt okunur bir bağlantıyla da bazı durumlarda dosyanın yanına
// yazar ya da hiç okuyamaz: WAL kipindeki bir dosyanın -shm dosyası yoksa onu
// oluşturur (WAL dosyası yoksa boş bir -wal de), sıcak bir günlüğü (yarıda
// kalmış işlem) geri alamadığı için okumayı reddeder. Bu durumlarda dosya ve
// yanındaki -wal ya da -journal bir katmanın altından okunur: okumalar
// diskteki dosyadan, gerektiği kadar ve gerektiği anda yapılır; SQLite'ın
// yazdığı her şey (geri alınan sayfalar, WAL dizini) katmana gider: diskteki
// dosyalara hiçbir şey yazılmaz. Dosyalar hiçbir zaman bütünüyle belleğe
// okunmaz. Katman bir bağlantı için en çok BELLEK_SINIRI kadar bellekte
// tutulur; ötesi veritabanının klasöründeki adsız geçici dosyaya (taşma
// dosyası: O_TMPFILE ya da açılır açılmaz silinen dosya, 0600, bağlantıyla
// kapanır) KAPSAM'lık parçalar halinde yazılır. Böylece her boyda günlüğün
// geri alınması sınırlı bellekle yapılır; taşma dosyası yazılamazsa (disk
// dolu) ya da katman TASMA_SINIRI'nı aşarsa denetim Türkçe nedeniyle
// reddedilir.

constexpr sqlite3_int64 BLOK = 4096;
// Bir bağlantının katmanının bellekte tutulan en büyük kısmı.
constexpr std::size_t BELLEK_SINIRI = std::size_t{32} << 20;
// Taşma dosyasının birimi ve bir bağlantının en çok parça sayısı (dizini
// bellekte parça başına birkaç on bayt: 64 GB için ~70 MB).
constexpr sqlite3_int64 KAPSAM = 65536;
constexpr std::size_t TASMA_SINIRI = std::size_t{1} << 20;

// Bir bağlantının katmanlarının ortak bütçesi ve taşma dosyası.
struct KatmanButcesi {
    std::size_t kullanilan = 0;   // bellekteki bloklar (bayt)
    bool asildi = false;          // TASMA_SINIRI aşıldı
    bool tasma_hatasi = false;    // taşma dosyası açılamadı ya da yazılamadı
    bool bellek_yetmedi = false;
    std::string klasor;           // taşma dosyasının klasörü (veritabanınınki)
    int fd = -1;
    std::uint32_t yer_sayisi = 0;          // taşma dosyasındaki parça yerleri
    std::vector<std::uint32_t> bos_yerler;  // serbest kalmış yerler
    std::string tampon;                     // bir parçalık, yeniden kullanılır
    KatmanButcesi() = default;
    KatmanButcesi(const KatmanButcesi&) = delete;
    KatmanButcesi& operator=(const KatmanButcesi&) = delete;
    ~KatmanButcesi() {
        if (fd >= 0) ::close(fd);
    }
};

// Taşma dosyası: klasörde adsız (O_TMPFILE; desteklenmezse oluşturulup
// hemen silinen) 0600 dosya.
bool tasma_dosyasi_ac(KatmanButcesi& b) {
    if (b.fd >= 0) return true;
    if (b.tasma_hatasi) return false;
#ifdef O_TMPFILE
    b.fd = ::open(b.klasor.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (b.fd < 0) {
        std::string sablon = b.klasor + "/.tovalin-katman-XXXXXX";
        b.fd = ::mkostemp(sablon.data(), O_CLOEXEC);
        if (b.fd >= 0) {
            ::unlink(sablon.c_str());
            ::fchmod(b.fd, 0600);
        }
    }
    if (b.fd < 0) b.tasma_hatasi = true;
    return b.fd >= 0;
}

bool tasmaya_yaz(KatmanButcesi& b, const char* c, sqlite3_int64 n, sqlite3_int64 konum) {
    while (n > 0) {
        const ssize_t y = ::pwrite(b.fd, c, static_cast<size_t>(n), static_cast<off_t>(konum));
        if (y < 0 && errno == EINTR) continue;
        if (y <= 0) {
            b.tasma_hatasi = true;
            return false;
        }
        c += y;
        n -= y;
        konum += y;
    }
    return true;
}

bool tasmadan_oku(KatmanButcesi& b, char* h, sqlite3_int64 n, sqlite3_int64 konum) {
    while (n > 0) {
        const ssize_t y = ::pread(b.fd, h, static_cast<size_t>(n), static_cast<off_t>(konum));
        if (y < 0 && errno == EINTR) continue;
        if (y < 0) return false;
        if (y == 0) {   // hep bütün parça yazılır; yine de sonrası sıfır
            std::memset(h, 0, static_cast<size_t>(n));
            return true;
        }
        h += y;
        n -= y;
        konum += y;
    }
    return true;
}

// Bir dosya: diskteki taban (varsa) ve üstündeki yazılmış bloklar (bellekte)
// ya da parçalar (taşma dosyasında). Bir blok ya bellektedir ya bir
// parçanın içinde ya da hiçbirinde (tabandan okunur).
struct KatmanIcerigi {
    std::shared_ptr<SistemDosyasi> taban;   // yoksa dosya yalnız bellekte
    sqlite3_int64 boy = 0;                  // dosyanın (SQLite'ın gördüğü) boyu
    sqlite3_int64 taban_siniri = 0;         // tabanın bu konumdan sonrası kesilmiş (sıfır) sayılır
    std::map<sqlite3_int64, std::string> bloklar;   // blok numarası -> BLOK bayt
    std::map<sqlite3_int64, std::uint32_t> parcalar;   // parça numarası -> taşma dosyasındaki yeri
    std::shared_ptr<KatmanButcesi> butce;
    ~KatmanIcerigi() {
        if (!butce) return;
        butce->kullanilan -= bloklar.size() * static_cast<std::size_t>(BLOK);
        try {
            for (const auto& [no, yer] : parcalar) butce->bos_yerler.push_back(yer);
        } catch (...) {
        }
    }
};

// Bellekteki dosyalar, ada göre. Her bağlantı kendi ad önekini kullanır.
struct BellekDeposu {
    std::mutex kilit;
    std::map<std::string, std::shared_ptr<KatmanIcerigi>> dosyalar;
    std::map<std::string, std::shared_ptr<KatmanButcesi>> butceler;   // ad önekine göre
};

BellekDeposu& bellek_deposu() {
    static BellekDeposu d;
    return d;
}

// "/tovalin_bellek/<n>/vt-wal" -> "/tovalin_bellek/<n>/"
std::string ad_oneki(const std::string& ad) {
    const auto i = ad.rfind('/');
    return i == std::string::npos ? std::string() : ad.substr(0, i + 1);
}

// SQLite'ın ayırdığı dosya yapısı (boyu szOsFile): içine yerleştirilir,
// xClose'da yıkılır.
struct BellekDosyasi {
    sqlite3_file taban;
    std::shared_ptr<KatmanIcerigi> icerik;
};

KatmanIcerigi& icerik(sqlite3_file* f) { return *reinterpret_cast<BellekDosyasi*>(f)->icerik; }

int bellek_kapat(sqlite3_file* f) {
    reinterpret_cast<BellekDosyasi*>(f)->~BellekDosyasi();
    return SQLITE_OK;
}

// Tabanın [konum, konum + n) aralığı (katmanın blokları değil): tabanın
// kesildiği yerden ve sonundan ötesi sıfır.
int tabandan_oku(KatmanIcerigi& k, char* hedef, sqlite3_int64 n, sqlite3_int64 konum) {
    sqlite3_int64 var = 0;
    if (k.taban && konum < k.taban_siniri) var = std::min(n, k.taban_siniri - konum);
    if (var > 0) {
        const int rc = k.taban->oku(hedef, static_cast<int>(var), konum);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    }
    if (var < n) std::memset(hedef + var, 0, static_cast<size_t>(n - var));
    return SQLITE_OK;
}

int bellek_oku(sqlite3_file* f, void* tampon, int n, sqlite3_int64 konum) {
    KatmanIcerigi& k = icerik(f);
    char* h = static_cast<char*>(tampon);
    const sqlite3_int64 son = konum + n;
    const sqlite3_int64 var_son = std::max(konum, std::min(son, k.boy));
    for (sqlite3_int64 p = konum; p < var_son;) {
        const sqlite3_int64 blok = p / BLOK, parca_no = p / KAPSAM;
        auto it = k.bloklar.lower_bound(blok);
        auto pt = k.parcalar.lower_bound(parca_no);
        sqlite3_int64 parca;
        if (it != k.bloklar.end() && it->first == blok) {
            parca = std::min(BLOK - p % BLOK, var_son - p);
            std::memcpy(h + (p - konum), it->second.data() + p % BLOK, static_cast<size_t>(parca));
        } else if (pt != k.parcalar.end() && pt->first == parca_no) {
            parca = std::min(KAPSAM - p % KAPSAM, var_son - p);
            if (!tasmadan_oku(*k.butce, h + (p - konum), parca, sqlite3_int64{pt->second} * KAPSAM + p % KAPSAM))
                return SQLITE_IOERR_READ;
        } else {
            // Sonraki bloğa ya da parçaya kadar tabandan tek okuma.
            sqlite3_int64 sinir = var_son;
            if (it != k.bloklar.end()) sinir = std::min(sinir, it->first * BLOK);
            if (pt != k.parcalar.end()) sinir = std::min(sinir, pt->first * KAPSAM);
            parca = sinir - p;
            if (const int rc = tabandan_oku(k, h + (p - konum), parca, p); rc != SQLITE_OK) return rc;
        }
        p += parca;
    }
    if (var_son == son) return SQLITE_OK;
    std::memset(h + (var_son - konum), 0, static_cast<size_t>(son - var_son));
    return SQLITE_IOERR_SHORT_READ;
}

// Yeni bir parça: tabandan (dosyanın boyuna kadar) ve içine düşen bellekteki
// bloklardan doldurulur, taşma dosyasına yazılır; o bloklar bellekten çıkar.
int parca_olustur(KatmanIcerigi& k, sqlite3_int64 parca_no) {
    KatmanButcesi& b = *k.butce;
    if (k.parcalar.size() >= TASMA_SINIRI || b.yer_sayisi - b.bos_yerler.size() >= TASMA_SINIRI) {
        b.asildi = true;
        return SQLITE_FULL;
    }
    if (!tasma_dosyasi_ac(b)) return SQLITE_IOERR_WRITE;
    std::string& t = b.tampon;
    t.assign(static_cast<size_t>(KAPSAM), '\0');
    const sqlite3_int64 bas = parca_no * KAPSAM;
    if (const sqlite3_int64 dolu = std::min(KAPSAM, k.boy - bas); dolu > 0)
        if (const int rc = tabandan_oku(k, t.data(), dolu, bas); rc != SQLITE_OK) return rc;
    const auto ilk = k.bloklar.lower_bound(bas / BLOK), son = k.bloklar.lower_bound((bas + KAPSAM) / BLOK);
    for (auto it = ilk; it != son; ++it)
        std::memcpy(t.data() + (it->first * BLOK - bas), it->second.data(), static_cast<size_t>(BLOK));
    std::uint32_t yer;
    if (!b.bos_yerler.empty()) {
        yer = b.bos_yerler.back();
        b.bos_yerler.pop_back();
    } else {
        yer = b.yer_sayisi++;
    }
    if (!tasmaya_yaz(b, t.data(), KAPSAM, sqlite3_int64{yer} * KAPSAM)) {
        b.bos_yerler.push_back(yer);
        return SQLITE_FULL;
    }
    k.parcalar.emplace(parca_no, yer);
    b.kullanilan -= static_cast<std::size_t>(std::distance(ilk, son)) * static_cast<std::size_t>(BLOK);
    k.bloklar.erase(ilk, son);
    return SQLITE_OK;
}

int katmana_yaz(KatmanIcerigi& k, const char* c, sqlite3_int64 n, sqlite3_int64 konum) {
    const sqlite3_int64 son = konum + n;
    for (sqlite3_int64 p = konum; p < son;) {
        const sqlite3_int64 blok = p / BLOK, ic = p % BLOK, parca_no = p / KAPSAM;
        if (auto it = k.bloklar.find(blok); it != k.bloklar.end()) {
            const sqlite3_int64 parca = std::min(BLOK - ic, son - p);
            std::memcpy(it->second.data() + ic, c + (p - konum), static_cast<size_t>(parca));
            p += parca;
            continue;
        }
        if (auto pt = k.parcalar.find(parca_no); pt != k.parcalar.end()) {
            const sqlite3_int64 parca = std::min(KAPSAM - p % KAPSAM, son - p);
            if (!tasmaya_yaz(*k.butce, c + (p - konum), parca, sqlite3_int64{pt->second} * KAPSAM + p % KAPSAM))
                return SQLITE_FULL;
            p += parca;
            continue;
        }
        if (k.butce && k.butce->kullanilan + static_cast<std::size_t>(BLOK) > BELLEK_SINIRI) {
            if (const int rc = parca_olustur(k, parca_no); rc != SQLITE_OK) return rc;
            continue;
        }
        std::string b(static_cast<size_t>(BLOK), '\0');
        const sqlite3_int64 bas = blok * BLOK;
        if (const sqlite3_int64 dolu = std::min(BLOK, k.boy - bas); dolu > 0)
            if (const int rc = tabandan_oku(k, b.data(), dolu, bas); rc != SQLITE_OK) return rc;
        k.bloklar.emplace(blok, std::move(b));
        if (k.butce) k.butce->kullanilan += static_cast<std::size_t>(BLOK);
    }
    k.boy = std::max(k.boy, son);
    return SQLITE_OK;
}

// SQLite'ın C kodundan istisna geçmez: bellek yetmezse SQLite'a bildirilir.
int bellek_yaz(sqlite3_file* f, const void* tampon, int n, sqlite3_int64 konum) {
    KatmanIcerigi& k = icerik(f);
    try {
        return katmana_yaz(k, static_cast<const char*>(tampon), n, konum);
    } catch (const std::bad_alloc&) {
        if (k.butce) k.butce->bellek_yetmedi = true;
        return SQLITE_IOERR_NOMEM;
    }
}

int bellek_kes(sqlite3_file* f, sqlite3_int64 boy) {
    KatmanIcerigi& k = icerik(f);
    if (boy >= k.boy) {
        k.boy = boy;
        return SQLITE_OK;
    }
    k.boy = boy;
    k.taban_siniri = std::min(k.taban_siniri, boy);
    for (auto it = k.bloklar.lower_bound((boy + BLOK - 1) / BLOK); it != k.bloklar.end();) {
        if (k.butce) k.butce->kullanilan -= static_cast<std::size_t>(BLOK);
        it = k.bloklar.erase(it);
    }
    if (boy % BLOK)
        if (auto it = k.bloklar.find(boy / BLOK); it != k.bloklar.end())
            std::memset(it->second.data() + boy % BLOK, 0, static_cast<size_t>(BLOK - boy % BLOK));
    try {
        for (auto it = k.parcalar.lower_bound((boy + KAPSAM - 1) / KAPSAM); it != k.parcalar.end();) {
            k.butce->bos_yerler.push_back(it->second);
            it = k.parcalar.erase(it);
        }
        if (boy % KAPSAM)
            if (auto it = k.parcalar.find(boy / KAPSAM); it != k.parcalar.end()) {
                std::string& sifir = k.butce->tampon;
                sifir.assign(static_cast<size_t>(KAPSAM), '\0');
                if (!tasmaya_yaz(*k.butce, sifir.data(), KAPSAM - boy % KAPSAM,
                                 sqlite3_int64{it->second} * KAPSAM + boy % KAPSAM))
                    return SQLITE_IOERR_TRUNCATE;
            }
    } catch (const std::bad_alloc&) {
        if (k.butce) k.butce->bellek_yetmedi = true;
        return SQLITE_IOERR_NOMEM;
    }
    return SQLITE_OK;
}

int bellek_esitle(sqlite3_file*, int) { return SQLITE_OK; }

int bellek_boyu(sqlite3_file* f, sqlite3_int64* boy) {
    *boy = icerik(f).boy;
    return SQLITE_OK;
}

// Katmanı yalnız kendi bağlantısı görür: kilitler göstermeliktir (diskteki
// asıl dosyanın paylaşılan kilidi bağlantı boyunca tutulur).
int bellek_kilit(sqlite3_file*, int) { return SQLITE_OK; }
int bellek_ayrilmis_kilit(sqlite3_file*, int* var) {
    *var = 0;
    return SQLITE_OK;
}
int bellek_denetim(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int bellek_kesim_boyu(sqlite3_file*) { return 4096; }
int bellek_aygit(sqlite3_file*) { return 0; }

// Sürüm 1: paylaşılan bellek yok. WAL dizini bu yüzden özel kilit kipinde
// bağlantının kendi belleğinde tutulur (açarken locking_mode=EXCLUSIVE).
const sqlite3_io_methods BELLEK_YONTEMLERI = {
    1,           bellek_kapat,      bellek_oku,     bellek_yaz,           bellek_kes,     bellek_esitle,
    bellek_boyu, bellek_kilit,      bellek_kilit,   bellek_ayrilmis_kilit, bellek_denetim, bellek_kesim_boyu,
    bellek_aygit, nullptr,          nullptr,        nullptr,              nullptr,        nullptr,
    nullptr,
};

int bellek_ac(sqlite3_vfs*, const char* ad, sqlite3_file* f, int bayraklar, int* cikan) try {
    std::shared_ptr<KatmanIcerigi> s;
    if (!ad || (bayraklar & SQLITE_OPEN_DELETEONCLOSE)) {
        s = std::make_shared<KatmanIcerigi>();
    } else {
        BellekDeposu& d = bellek_deposu();
        std::lock_guard<std::mutex> k(d.kilit);
        auto& yer = d.dosyalar[ad];
        if (!yer) {
            if (!(bayraklar & SQLITE_OPEN_CREATE)) {
                d.dosyalar.erase(ad);
                return SQLITE_CANTOPEN;
            }
            yer = std::make_shared<KatmanIcerigi>();
            if (auto b = d.butceler.find(ad_oneki(ad)); b != d.butceler.end()) yer->butce = b->second;
        }
        s = yer;
    }
    new (f) BellekDosyasi{{&BELLEK_YONTEMLERI}, std::move(s)};
    if (cikan) *cikan = bayraklar;
    return SQLITE_OK;
} catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
}

int bellek_sil(sqlite3_vfs*, const char* ad, int) {
    BellekDeposu& d = bellek_deposu();
    std::lock_guard<std::mutex> k(d.kilit);
    d.dosyalar.erase(ad);
    return SQLITE_OK;
}

// unix VFS'i gibi: boş dosya yok sayılır.
int bellek_var_mi(sqlite3_vfs*, const char* ad, int, int* sonuc) {
    BellekDeposu& d = bellek_deposu();
    std::lock_guard<std::mutex> k(d.kilit);
    const auto it = d.dosyalar.find(ad);
    *sonuc = it != d.dosyalar.end() && it->second->boy > 0;
    return SQLITE_OK;
}

int bellek_tam_ad(sqlite3_vfs*, const char* ad, int n, char* cikis) {
    const size_t boy = std::strlen(ad);
    if (boy + 1 > static_cast<size_t>(n)) return SQLITE_CANTOPEN;
    std::memcpy(cikis, ad, boy + 1);
    return SQLITE_OK;
}

// Zaman, uyku ve rastgelelik sistemin VFS'inden.
int bellek_rastgele(sqlite3_vfs*, int n, char* c) { return sistem_vfs()->xRandomness(sistem_vfs(), n, c); }
int bellek_uyu(sqlite3_vfs*, int us) { return sistem_vfs()->xSleep(sistem_vfs(), us); }
int bellek_zaman(sqlite3_vfs*, double* t) { return sistem_vfs()->xCurrentTime(sistem_vfs(), t); }
int bellek_son_hata(sqlite3_vfs*, int, char*) { return 0; }

const char* const BELLEK_VFS_ADI = "tovalin_bellek";

void bellek_vfs_kaydet() {
    static const bool kayitli = [] {
        static sqlite3_vfs vfs{};
        vfs.iVersion = 1;
        vfs.szOsFile = sizeof(BellekDosyasi);
        vfs.mxPathname = 512;
        vfs.zName = BELLEK_VFS_ADI;
        vfs.xOpen = bellek_ac;
        vfs.xDelete = bellek_sil;
        vfs.xAccess = bellek_var_mi;
        vfs.xFullPathname = bellek_tam_ad;
        vfs.xRandomness = bellek_rastgele;
        vfs.xSleep = bellek_uyu;
        vfs.xCurrentTime = bellek_zaman;
        vfs.xGetLastError = bellek_son_hata;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    if (!kayitli) throw VeritabaniHatasi("Veritabanı açılamadı: bellek kopyası kurulamadı.", SQLITE_ERROR);
}

// WAL kipindeki dosya mı (başlığın yazma ya da okuma sürümü 2)? Okunamayan
// ya da SQLite olmayan dosya için false.
bool wal_basligi(const std::string& yol) {
    try {
        const std::string s = SistemDosyasi(yol, SQLITE_OPEN_MAIN_DB).oku(20);
        return s.size() >= 20 && s.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0 &&
               (s[18] == 2 || s[19] == 2);
    } catch (const VeritabaniHatasi&) {
        return false;
    }
}

// Dosya yolu SQLite adresi olarak ("file:" + yüzde kodlaması).
std::string dosya_adresi(const std::string& yol) {
    static const char* const ONALTILI = "0123456789ABCDEF";
    std::string a = "file://";
    for (const unsigned char c : std::filesystem::absolute(yol).string()) {
        const bool duz = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         std::string_view("/._-~").find(static_cast<char>(c)) != std::string_view::npos;
        if (duz) {
            a += static_cast<char>(c);
        } else {
            a += '%';
            a += ONALTILI[c >> 4];
            a += ONALTILI[c & 15];
        }
    }
    return a;
}

}  // namespace

std::string ondalik_metni(double v) {
    char tampon[64];
    auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
    std::string s(tampon, r.ptr);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::int64_t Deger::tam() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
    if (auto p = std::get_if<double>(&v_)) return static_cast<std::int64_t>(*p);
    if (auto p = std::get_if<std::string>(&v_)) {
        std::int64_t x = 0;
        std::from_chars(p->data(), p->data() + p->size(), x);
        return x;
    }
    return 0;
}

double Deger::ondalik() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<std::string>(&v_)) {
        double x = 0;
        std::from_chars(p->data(), p->data() + p->size(), x);
        return x;
    }
    return 0.0;
}

std::string Deger::metin() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v_)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v_)) return ondalik_metni(*p);
    return {};
}

Sorgu::~Sorgu() {
    if (st_) sqlite3_finalize(st_);
}

void Sorgu::bagla(int sira, const Deger& d) {
    int rc = SQLITE_OK;
    const auto& ic = d.icerik();
    if (std::holds_alternative<std::monostate>(ic)) rc = sqlite3_bind_null(st_, sira);
    else if (auto p = std::get_if<std::int64_t>(&ic)) rc = sqlite3_bind_int64(st_, sira, *p);
    else if (auto p = std::get_if<double>(&ic)) rc = sqlite3_bind_double(st_, sira, *p);
    else if (auto p = std::get_if<std::string>(&ic))
        rc = sqlite3_bind_text(st_, sira, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) hata_firlat(db_, rc);
}

void Sorgu::hepsini_bagla(const std::vector<Deger>& degerler) {
    for (size_t i = 0; i < degerler.size(); ++i) bagla(static_cast<int>(i + 1), degerler[i]);
}

bool Sorgu::adim() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    hata_firlat(db_, rc);
}

void Sorgu::sifirla() { sqlite3_reset(st_); }

int Sorgu::sutun_sayisi() const { return sqlite3_column_count(st_); }

Deger Sorgu::sutun(int i) const {
    switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER: return Deger(static_cast<long long>(sqlite3_column_int64(st_, i)));
        case SQLITE_FLOAT: return Deger(sqlite3_column_double(st_, i));
        case SQLITE_NULL: return Deger();
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
            int n = sqlite3_column_bytes(st_, i);
            return Deger(std::string(p ? p : "", static_cast<size_t>(n)));
        }
    }
}

Satir Sorgu::satir() const {
    Satir s;
    int n = sutun_sayisi();
    s.reserve(n);
    for (int i = 0; i < n; ++i) s.push_back(sutun(i));
    return s;
}

namespace {

// Şemayı okur (salt okunur açılışın sınaması): SQLite'ın kodu.
int semayi_oku(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db);
}

}  // namespace

Baglanti::Baglanti(const std::string& yol, Kip kip) {
    if (kip == Kip::SaltOkunur && dosya_yolu_mu(yol)) {
        salt_okunur_ac(yol);
        return;
    }
    if (kip == Kip::YalnizDosya) {
        // immutable: SQLite dosyayı değişmez sayar; kilit almaz, yanındaki
        // -journal, -wal ve -shm dosyalarına hiç bakmaz (WAL kipindeki dosya
        // da yalnız kendi sayfalarıyla okunur).
        const int rc = sqlite3_open_v2((dosya_adresi(yol) + "?mode=ro&immutable=1").c_str(), &db_,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc != SQLITE_OK) acma_hatasi_firlat(db_, rc);
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_extended_result_codes(db_, 1);
        if (const int oku = semayi_oku(db_); oku != SQLITE_OK) acma_hatasi_firlat(db_, oku);
        dene("PRAGMA query_only=1");
        return;
    }
    const bool salt_okunur = kip == Kip::SaltOkunur;
    if (!salt_okunur) dosyayi_0600_olustur(yol);
    const int bayraklar =
        (salt_okunur ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(yol.c_str(), &db_, bayraklar, nullptr);
    if (rc != SQLITE_OK) acma_hatasi_firlat(db_, rc);
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
}

namespace {

void bellek_dosyalarini_sil(const std::string& onek) {
    BellekDeposu& d = bellek_deposu();
    std::lock_guard<std::mutex> k(d.kilit);
    for (auto it = d.dosyalar.lower_bound(onek); it != d.dosyalar.end() && it->first.starts_with(onek);)
        it = d.dosyalar.erase(it);
    d.butceler.erase(ad_oneki(onek));
}

}  // namespace

// Salt okunur açılış dosyaya da yanındakilere de yazmaz: denetim noktası,
// günlük, -shm yok (WAL dosyası olduğu gibi okunur, kapanışta ana dosyaya
// aktarılmaz). SQLite'ın kendisi yazmadan okuyamadığı dosyalar (WAL kipinde
// -shm ya da -wal eksik; sıcak günlük) bellekteki kopyadan okunur.
//
// Düz dosya olmayan bir yan dosya (adlandırılmış boru, aygıt, klasör) SQLite'a
// hiç verilmez (boru, karşısında yazan olmadıkça açılışta beklerdi): dosya
// katmanın altından, o yan dosya yokmuş gibi okunur.
void Baglanti::salt_okunur_ac(const std::string& yol) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool wal = duz_dosya_var(yol + "-wal"), shm = duz_dosya_var(yol + "-shm");
    if (fs::exists(yol, ec) &&
        (((wal || wal_basligi(yol)) && !(wal && shm)) || !duz_olmayan_yan_dosyalar(yol).empty())) {
        bellekte_ac(yol);
        return;
    }
    // readonly_shm: var olan -shm de yalnız okunur (ilk bağlanan onu
    // kesip yeniden kurmaz); onu tutan bir yazar yoksa SQLite WAL'ı kendisi okur.
    const int rc = sqlite3_open_v2((dosya_adresi(yol) + "?mode=ro&readonly_shm=1").c_str(), &db_,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) acma_hatasi_firlat(db_, rc);
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const int oku = semayi_oku(db_);
    if (oku == SQLITE_OK) {
        dene("PRAGMA query_only=1");
        return;
    }
    // Sıcak günlük (geri alınması yazmak demek) ya da açılamayan -shm.
    if ((oku & 0xff) == SQLITE_READONLY || (oku & 0xff) == SQLITE_CANTOPEN) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        bellekte_ac(yol);
        return;
    }
    acma_hatasi_firlat(db_, oku);
}

void Baglanti::bellekte_ac(const std::string& yol) {
    namespace fs = std::filesystem;
    bellek_vfs_kaydet();
    static std::atomic<unsigned long long> sayac{0};
    const std::string ad = "/tovalin_bellek/" + std::to_string(++sayac) + "/vt";
    const auto butce = std::make_shared<KatmanButcesi>();
    {
        std::error_code ec;
        fs::path klasor = fs::absolute(yol, ec).parent_path();
        butce->klasor = klasor.empty() ? std::string(".") : klasor.string();
    }
    std::vector<std::pair<std::string, std::shared_ptr<KatmanIcerigi>>> dosyalar;
    auto katman = [&](std::shared_ptr<SistemDosyasi> taban) {
        auto k = std::make_shared<KatmanIcerigi>();
        k->boy = k->taban_siniri = taban->boyu();
        k->taban = std::move(taban);
        k->butce = butce;
        return k;
    };
    {
        // Asıl dosyanın paylaşılan kilidi bağlantı boyunca tutulur: bu
        // sırada kimse ana dosyaya yazamaz, günlüğü geri alamaz.
        auto ana = std::make_shared<SistemDosyasi>(yol, SQLITE_OPEN_MAIN_DB);
        ana->paylasilan_kilit();
        dosyalar.emplace_back(ad, katman(std::move(ana)));
        for (const auto& [ek, tur] : {std::pair{"-wal", SQLITE_OPEN_WAL}, std::pair{"-journal", SQLITE_OPEN_MAIN_JOURNAL}})
            if (duz_dosya_var(yol + ek))
                dosyalar.emplace_back(ad + ek, katman(std::make_shared<SistemDosyasi>(yol + ek, tur)));
    }
    {
        BellekDeposu& d = bellek_deposu();
        std::lock_guard<std::mutex> k(d.kilit);
        for (auto& [a, icerik] : dosyalar) d.dosyalar[a] = std::move(icerik);
        d.butceler[ad_oneki(ad)] = butce;
    }
    dosyalar.clear();
    bellek_adi_ = ad;
    int rc = sqlite3_open_v2(ad.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, BELLEK_VFS_ADI);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_extended_result_codes(db_, 1);
        // Kapanışta WAL katmandaki asıl dosyaya aktarılmaz (boşuna bellek).
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = semayi_oku(db_);
        if (rc == SQLITE_OK) {
            dene("PRAGMA query_only=1");
            return;
        }
        rc = sqlite3_extended_errcode(db_);
    }
    const bool asildi = butce->asildi, tasma = butce->tasma_hatasi, bellek = butce->bellek_yetmedi;
    bellek_dosyalarini_sil(ad);
    bellek_adi_.clear();
    if (asildi || tasma || bellek) {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        const std::string bas = "Veritabanının yanındaki yarıda kalmış yazmanın dosyası (-journal ya da -wal) ";
        if (asildi)
            throw VeritabaniHatasi(bas + "denetlenemeyecek kadar büyük: geri alınacak ya da uygulanacak değişiklikler " +
                                       std::to_string((TASMA_SINIRI * KAPSAM) >> 30) +
                                       " GB'ı aşıyor. Dosyalara dokunulmadı.",
                                   SQLITE_TOOBIG);
        if (tasma)
            throw VeritabaniHatasi(bas + "denetlenemedi: geri alınacak değişiklikler için veritabanının klasörüne "
                                         "geçici dosya yazılamadı (disk dolu ya da klasör yazılamaz olabilir). "
                                         "Dosyalara dokunulmadı.",
                                   SQLITE_FULL);
        throw VeritabaniHatasi(bas + "denetlenemedi: bellek yetmedi. Dosyalara dokunulmadı.", SQLITE_NOMEM);
    }
    acma_hatasi_firlat(db_, rc);
}

Baglanti::~Baglanti() {
    if (!db_) return;
    if (islemde_mi()) geri_al();
    sqlite3_close_v2(db_);
    if (!bellek_adi_.empty()) bellek_dosyalarini_sil(bellek_adi_);
}

Sorgu Baglanti::hazirla(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) hata_firlat(db_, rc);
    return Sorgu(db_, st);
}

void Baglanti::calistir(const std::string& sql, const std::vector<Deger>& degerler) {
    Sorgu s = hazirla(sql);
    s.hepsini_bagla(degerler);
    while (s.adim()) {
    }
}

std::vector<Satir> Baglanti::sorgula(const std::string& sql, const std::vector<Deger>& degerler) {
    Sorgu s = hazirla(sql);
    s.hepsini_bagla(degerler);
    std::vector<Satir> sonuc;
    while (s.adim()) sonuc.push_back(s.satir());
    return sonuc;
}

std::optional<Deger> Baglanti::tek_deger(const std::string& sql, const std::vector<Deger>& degerler) {
    Sorgu s = hazirla(sql);
    s.hepsini_bagla(degerler);
    if (s.adim()) return s.sutun(0);
    return std::nullopt;
}

long long Baglanti::tam_sayi(const std::string& sql, const std::vector<Deger>& degerler) {
    const auto d = tek_deger(sql, degerler);
    return d ? d->tam() : 0;
}

bool Baglanti::dene(const std::string& sql) noexcept {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void Baglanti::islem_baslat() {
    if (islemde_mi()) return;
    calistir("BEGIN IMMEDIATE");
}

void Baglanti::onayla() {
    if (islemde_mi()) calistir("COMMIT");
}

void Baglanti::geri_al() noexcept {
    if (db_ && islemde_mi()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Baglanti::islemde_mi() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

std::int64_t Baglanti::son_eklenen_id() const { return sqlite3_last_insert_rowid(db_); }

int Baglanti::degisen_satir_sayisi() const { return sqlite3_changes(db_); }

namespace {

// Bir ifadeyi sonuna kadar çalıştırır; ilk satırın ilk sütunu `ilk`e yazılır.
// SQLite'ın kodunu döner (SQLITE_OK ya da hata).
int adim_adim(sqlite3* db, const char* sql, std::string* ilk = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (ilk && ilk->empty() && sqlite3_column_text(st, 0))
            *ilk = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
}

// WAL kipinde açık tutulan dosyanın kilitlenemediği hata.
[[noreturn]] void wal_baskasinda_firlat(const std::string& yol) {
    throw VeritabaniHatasi(
        "Veritabanı dosyasını başka bir program açık tutuyor (dosya WAL kipinde: " + yol +
            "). O programın bağlantısı açıkken onun değişiklikleri asıl dosyaya tam aktarılamaz ve dosya "
            "kilitlenemez.\nVeritabanını açık tutan programı kapatıp yeniden deneyin.",
        SQLITE_BUSY);
}

}  // namespace

std::vector<std::string> duz_olmayan_yan_dosyalar(const std::string& yol) {
    std::vector<std::string> v;
    if (!dosya_yolu_mu(yol)) return v;
    for (const char* ek : {"-journal", "-wal", "-shm"}) {
        struct stat st {};
        if (::stat((yol + ek).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) v.push_back(yol + ek);
    }
    return v;
}

KilitliDosya::KilitliDosya(const std::string& yol, Kip kip, int bekleme_ms) : yol_(yol), ozel_(kip == Kip::Ozel) {
    // Yanında düz dosya olmayan bir yan dosya: SQLite onu açarken takılırdı
    // (adlandırılmış boru, karşısında yazan olmadıkça bekler).
    if (const auto yanlar = duz_olmayan_yan_dosyalar(yol); !yanlar.empty())
        throw VeritabaniHatasi("Veritabanının yanındaki " + yanlar.front() +
                                   " düz bir dosya değil (adlandırılmış boru, aygıt ya da klasör); SQLite onu "
                                   "açamaz. Veritabanı kilitlenmedi; program bir sonraki açılışta onu kenara alır.",
                               SQLITE_IOERR);
    // SQLite dosyası olmayan (şifreli ya da bozuk) dosyaya hiç bağlanılmaz:
    // yanındaki bir WAL ona aktarılırdı. Boş dosya boş bir veritabanıdır.
    try {
        const std::string bas = SistemDosyasi(yol, SQLITE_OPEN_MAIN_DB).oku(16);
        if (!bas.empty() && bas != std::string_view("SQLite format 3\0", 16))
            throw VeritabaniHatasi(ariza::vt_hata_metni(SQLITE_NOTADB, 0), SQLITE_NOTADB);
    } catch (const VeritabaniHatasi& e) {
        if ((e.kod() & 0xff) == SQLITE_NOTADB) throw;
        // Açılamayan dosya: hatasını aşağıda SQLite söyler.
    }
    int rc = sqlite3_open_v2(yol.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) acma_hatasi_firlat(db_, rc);
    sqlite3_busy_timeout(db_, bekleme_ms);
    sqlite3_extended_result_codes(db_, 1);
    // Meşgul bekleme SQLite'ın WAL'dan çıkışında kullanılmaz: orada 10 ms
    // aralıkla, bekleme süresi boyunca yeniden denenir.
    const int deneme_siniri = std::max(1, bekleme_ms / 10);
    try {
        for (int deneme = 0;; ++deneme) {
            // BEGIN EXCLUSIVE özel kilidi hemen alır; düz BEGIN ise ilk
            // okumada paylaşılan kilidi alır. Şema okuması dosyanın
            // veritabanı olduğunu da sınar (değilse SQLITE_NOTADB).
            for (const char* sql : {kip == Kip::Ozel ? "BEGIN EXCLUSIVE" : "BEGIN", "SELECT count(*) FROM sqlite_master"})
                if ((rc = adim_adim(db_, sql)) != SQLITE_OK) hata_firlat(db_, rc);
            std::string kip_adi;
            if ((rc = adim_adim(db_, "PRAGMA journal_mode", &kip_adi)) != SQLITE_OK) hata_firlat(db_, rc);
            if (kip_adi != "wal") break;
            if (deneme >= deneme_siniri) wal_baskasinda_firlat(yol);
            // WAL kipi: kilit yalnız yazarları dışarıda tutar, bağlantıları
            // değil; asıl dosya WAL'daki değişiklikleri taşımaz. Dosya geri
            // dönüş günlüğü kipine döndürülür: SQLite bunu ancak dosyayı
            // açık tutan başka hiçbir bağlantı yokken yapar (WAL'ı asıl
            // dosyaya tam aktarır ve siler); başka bir bağlantı varsa
            // SQLITE_BUSY döner.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            for (;; ++deneme) {
                std::string yeni;
                rc = adim_adim(db_, "PRAGMA journal_mode=DELETE", &yeni);
                if (rc == SQLITE_OK && yeni == "delete") break;
                const bool mesgul = rc != SQLITE_OK && ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED);
                if (rc != SQLITE_OK && !mesgul) hata_firlat(db_, rc);
                if (deneme >= deneme_siniri) wal_baskasinda_firlat(yol);
                sqlite3_sleep(10);
            }
        }
        // Kilit geri dönüş günlüğü kipinde alındı: dosyayı kimse WAL
        // kipinde açık tutmuyor. Yanında değişiklik taşıyabilecek bir WAL
        // da kalmamalı (olsaydı SQLite dosyayı WAL kipinde açardı).
        struct stat st {};
        if (::stat((yol + "-wal").c_str(), &st) == 0 && st.st_size > 0) wal_baskasinda_firlat(yol);
        rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &dosya_);
        if (rc != SQLITE_OK || !dosya_ || !dosya_->pMethods) hata_firlat(db_, rc != SQLITE_OK ? rc : SQLITE_ERROR);
        // Kilitlenen dosyanın düğümü: yol hâlâ SQLite'ın açtığı dosyayı
        // gösteriyorsa (taşınmadıysa) onun aygıt ve düğüm numarası.
        struct stat dugum {};
        int tasindi = 1;
        if (::stat(yol.c_str(), &dugum) == 0 &&
            sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &tasindi) == SQLITE_OK && !tasindi) {
            dugum_biliniyor_ = true;
            aygit_ = static_cast<std::uint64_t>(dugum.st_dev);
            dugum_ = static_cast<std::uint64_t>(dugum.st_ino);
        }
        baglanti_.reset(new Baglanti(Baglanti::Devral{}, db_));
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

KilitliDosya::~KilitliDosya() {
    // Bağlantı onaylanmamış işlemi geri alır ve kapanır; kilit bırakılır.
    baglanti_.reset();
    db_ = nullptr;
}

namespace {

// Süreçte (aygıt, düğüm) dosyasına açık bir tanıtıcıdan bakılan bağ sayısı
// (dosyaya kaç addan ulaşılıyor); öyle bir tanıtıcı bulunamazsa boş.
// Tanıtıcılara yalnız fstat ile bakılır: hiçbiri açılıp kapatılmaz (aynı
// dosyanın bir tanıtıcısını kapatmak sürecin POSIX kilitlerini bırakırdı).
std::optional<std::uint64_t> acik_dosyanin_bag_sayisi(std::uint64_t aygit, std::uint64_t dugum) {
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return std::nullopt;
    std::optional<std::uint64_t> sayi;
    while (const dirent* g = ::readdir(d)) {
        int fd = -1;
        const std::string_view ad(g->d_name);
        if (std::from_chars(ad.data(), ad.data() + ad.size(), fd).ec != std::errc() || fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != aygit ||
            static_cast<std::uint64_t>(st.st_ino) != dugum || !S_ISREG(st.st_mode))
            continue;
        sayi = static_cast<std::uint64_t>(st.st_nlink);
        break;
    }
    ::closedir(d);
    return sayi;
}

}  // namespace

bool KilitliDosya::baska_adi_var() const {
    if (!db_ || !dugum_biliniyor_) return false;
    const auto bag = acik_dosyanin_bag_sayisi(aygit_, dugum_);
    return bag && *bag > 1;
}

bool KilitliDosya::eski_dosyayi_kullanilmaz_kil(std::string* neden) noexcept {
    auto olmadi = [&](const std::string& n) {
        if (neden) *neden = n;
        return false;
    };
    try {
        if (!ozel_ || !dosya_ || !dugum_biliniyor_ || sqlite3_get_autocommit(db_) != 0)
            return olmadi("veritabanının özel kilidi tutulmuyor");
        // Yolda artık başka bir düz ve boş olmayan dosya var mı.
        struct stat yeni {};
        if (::lstat(yol_.c_str(), &yeni) != 0 || !S_ISREG(yeni.st_mode) || yeni.st_size <= 0)
            return olmadi("veritabanının yerinde yeni bir dosya yok");
        if (static_cast<std::uint64_t>(yeni.st_dev) == aygit_ && static_cast<std::uint64_t>(yeni.st_ino) == dugum_)
            return olmadi("veritabanının yerine yeni bir dosya taşınmadı");
        // Yerine geçiş kalıcı mı: taşımayı taşıyan klasör diske indirilir (bir
        // çökmeden sonra yol eski dosyayı gösteremesin).
        const std::string klasor = std::filesystem::path(yol_).has_parent_path()
                                       ? std::filesystem::path(yol_).parent_path().string()
                                       : std::string(".");
        const int k = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (k < 0) return olmadi("veri klasörü açılamadı");
        const int indirme = ::fsync(k);
        ::close(k);
        if (indirme != 0) return olmadi("veri klasörü diske yazılamadı");
        // Eski dosyaya başka bir addan (sert bağ) ulaşılamamalı: o ad eski
        // veritabanını taşımayı sürdürür.
        const auto bag = acik_dosyanin_bag_sayisi(aygit_, dugum_);
        if (!bag) return olmadi("eski dosyanın bağ sayısına bakılamadı");
        if (*bag != 0) return olmadi("eski dosyanın başka bir adı (sert bağı) var");
        // Başlığın her baytı tersine çevrilir: "SQLite format 3" imzası
        // kalmaz, değişiklik sayacı da değişir (bağlantılar önbelleklerini
        // bırakıp dosyayı yeniden okur ve veritabanı olmadığını görür).
        char baslik[100] = {};
        const int okuma = dosya_->pMethods->xRead(dosya_, baslik, sizeof baslik, 0);
        if (okuma != SQLITE_OK && okuma != SQLITE_IOERR_SHORT_READ) return olmadi("eski dosyanın başlığı okunamadı");
        for (char& c : baslik) c = static_cast<char>(~static_cast<unsigned char>(c));
        if (dosya_->pMethods->xWrite(dosya_, baslik, sizeof baslik, 0) != SQLITE_OK)
            return olmadi("eski dosyanın başlığı yazılamadı");
        return true;
    } catch (...) {
        return olmadi("beklenmeyen hata");
    }
}

std::int64_t KilitliDosya::boyut() const {
    sqlite3_int64 n = 0;
    const int rc = dosya_->pMethods->xFileSize(dosya_, &n);
    if (rc != SQLITE_OK) throw VeritabaniHatasi("Veritabanı dosyasının boyu okunamadı.", rc, sqlite3_system_errno(db_));
    return n;
}

void KilitliDosya::oku(std::int64_t konum, char* tampon, std::size_t n) const {
    const int rc = dosya_->pMethods->xRead(dosya_, tampon, static_cast<int>(n), konum);
    if (rc != SQLITE_OK)
        throw VeritabaniHatasi("Veritabanı dosyası okunamadı.", rc, sqlite3_system_errno(db_));
}

std::string tanimlayici(std::string_view ad) {
    std::string s = "\"";
    for (char c : ad) {
        if (c == '"') s += '"';
        s += c;
    }
    s += '"';
    return s;
}

}  // namespace vt
