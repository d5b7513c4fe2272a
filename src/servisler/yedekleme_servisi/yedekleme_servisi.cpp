#include "servisler/yedekleme_servisi/yedekleme_servisi.h"

#include "platform/dosya_goruntusu/dosya_goruntusu.h"

#include "servisler/cizelge_kayitlari/sinav_sepeti.h"
#include "servisler/guvenlik/fernet.h"
#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veri_klasoru.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <optional>
#include <regex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::atomic<yedekleme::SaatKaynagi> saat_kaynagi{nullptr};

yedekleme::ArizaKancasi& kanca_ref() {
    static yedekleme::ArizaKancasi k;
    return k;
}

yedekleme::BosYerKancasi& bos_yer_kancasi_ref() {
    static yedekleme::BosYerKancasi k;
    return k;
}

yedekleme::AyniDiskKancasi& ayni_disk_kancasi_ref() {
    static yedekleme::AyniDiskKancasi k;
    return k;
}

constexpr std::size_t PARCA = std::size_t{1} << 20;

const char* const YABANCI_METNI =
    "Seçilen dosya bu programın bir veritabanı yedeği değil: başka bir programın SQLite dosyası (bu programın "
    "hiç kullanmadığı tablolar ya da sütunlar içeriyor).\nYalnızca bu programın veritabanı yedekleri geri "
    "yüklenebilir; Yedekler klasöründen bu programın bir yedeğini seçin. Hiçbir değişiklik yapılmadı.";
const char* const RED_METNI =
    "Seçilen dosya bu programın bir veritabanı yedeği değil.\n"
    "Yalnızca bu programın veritabanı yedekleri (düz SQLite dosyası ya da bu kurulumun şifrelediği dosya) geri "
    "yüklenebilir. Hiçbir değişiklik yapılmadı.";
const char* const BOZUK_METNI =
    "Seçilen yedek dosyası bozuk ya da eksik (yarıda kesilmiş): içindeki veritabanı okunamıyor ya da bütünlük "
    "denetiminden geçmiyor.\nBu yedek geri yüklenemez; başka bir yedek seçin. Hiçbir değişiklik yapılmadı.";
const char* const KESIK_METNI =
    "Seçilen yedek dosyası eksik (yarıda kesilmiş): başlığının bildirdiği sayfaların sonu dosyada yok. Dosya henüz "
    "tamamen yazılmamış olabilir: bir kopyalama ya da indirme sürüyorsa bitmesini bekleyip dosyayı yeniden seçin; "
    "bittiyse bu yedek geri yüklenemez, başka bir yedek seçin. Hiçbir değişiklik yapılmadı.";

// SQLite başlığının bildirdiği boy (sayfa sayısı × sayfa boyu) dosyadan
// büyük: dosyanın sonu eksik (yarım kopya). Başlıktaki sayfa sayısı yalnız
// değişiklik sayacı "geçerli olduğu sürüm"e eşitse geçerlidir.
bool sqlite_sonu_eksik(std::string_view v) {
    if (v.size() < 100) return true;
    auto be = [&](std::size_t i, int n) {
        std::uint64_t d = 0;
        for (int k = 0; k < n; ++k) d = (d << 8) | static_cast<unsigned char>(v[i + k]);
        return d;
    };
    std::uint64_t sayfa_boyu = be(16, 2);
    if (sayfa_boyu == 1) sayfa_boyu = 65536;
    // Geçersiz sayfa boyu: bozuk başlık, eksik dosya değil.
    if (sayfa_boyu < 512 || (sayfa_boyu & (sayfa_boyu - 1)) != 0) return false;
    const std::uint64_t sayfa = be(28, 4);
    if (sayfa == 0 || be(24, 4) != be(92, 4)) return false;
    return sayfa * sayfa_boyu > v.size();
}

std::string zaman_damgasi_bicimle(std::time_t t) {
    std::tm yerel{};
    localtime_r(&t, &yerel);
    char tampon[32];
    std::strftime(tampon, sizeof tampon, "%Y%m%d_%H%M%S", &yerel);
    return tampon;
}

std::string zaman_damgasi() {
    if (auto k = saat_kaynagi.load()) return k();
    return zaman_damgasi_bicimle(std::time(nullptr));
}

// Programın verdiği yedek adının zamanı: önek + "YYYYAAGG_SSDDss" + ".db" ise
// "YYYYAAGG_SSDDss", başka bir ad (elle ya da dosya yöneticisiyle konmuş
// kopya: "yedek_… (1).db", "yedek_notlar.db") için boş.
std::string ad_damgasi(const std::string& ad, const std::string& onek) {
    static const std::regex damga(R"(^\d{8}_\d{6}\.db$)");
    if (ad.size() != onek.size() + 18 || ad.compare(0, onek.size(), onek) != 0) return {};
    const std::string kalan = ad.substr(onek.size());
    if (!std::regex_match(kalan, damga)) return {};
    return kalan.substr(0, 15);
}

// Yedek sırası, en yeni önce: addaki zaman; ama şimdiden (`simdi`) ileri bir
// zaman (saat bir ara ileri kurulmuşken alınmış yedek) bugüne kadarki bütün
// zamanlardan eski sayılır, çünkü o dosya bugünden önce yazılmıştır.
bool daha_yeni(const std::string& a, const std::string& b, const std::string& simdi) {
    const bool a_ileri = a > simdi, b_ileri = b > simdi;
    if (a_ileri != b_ileri) return b_ileri;
    return a > b;
}

// Yedek okulun verisini taşıyor mu (kayit_merkezi'nin okul_verisi_var
// tanımı: sınıf, öğrenci, öğretmen, ders, şablon dışı salon, takvim, dağıtım
// ...; ayarlar ve şablon salon veri sayılmaz). Okunamayan dosya temkinle
// veri taşıyor sayılır; başka bir programın dosyası ve boş veritabanı taşımaz.
// Yedek kopyalandığı gibi, yanındaki yan dosyalar olmadan yargılanır (onlara
// hiç bakılmaz, boyları ne olursa olsun).
bool veri_tasiyor_sayilir(const fs::path& yol) {
    try {
        vt::Baglanti db(yol.string(), vt::Baglanti::Kip::YalnizDosya);
        const SemaKimligi k = sema_kimligi(db);
        if (k == SemaKimligi::Bos || k == SemaKimligi::Yabanci) return false;
        return okul_verisi_var(db);
    } catch (const std::exception&) {
        return true;
    }
}

// Önekin programca adlandırılmış yedekleri, en yeniden en eskiye: (addaki
// zaman, yol). Yalnız o adı taşıyan düz dosyalar sayılır; girdinin kendisine
// bakılır (lstat), bağ izlenmez: yedek adlı bir sembolik bağ (kendini
// gösteren bağ ya da canlı veritabanına giden bağ) yedek değildir. Canlı
// veritabanının sert bağı da (aynı dosya) sayılmaz: açmak kapanışta
// veritabanının kendi kilidini beklerdi. Bakılamayan girdi (izin, silinmiş)
// atlanır; klasör okunamazsa okunabilenle yetinilir. Başka adlı dosyalar
// listeye girmez.
std::vector<std::pair<std::string, fs::path>> yedekler(const fs::path& klasor, const std::string& onek,
                                                       const std::string& simdi) {
    std::vector<std::pair<std::string, fs::path>> dosyalar;
    struct stat canli {};
    const bool canli_var = ::stat(DB_NAME().c_str(), &canli) == 0;
    std::error_code ec;
    for (fs::directory_iterator it(klasor, ec), son; !ec && it != son; it.increment(ec)) {
        std::string damga = ad_damgasi(it->path().filename().string(), onek);
        if (damga.empty()) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (canli_var && st.st_dev == canli.st_dev && st.st_ino == canli.st_ino) continue;
        dosyalar.emplace_back(std::move(damga), it->path());
    }
    if (ec)
        std::cout << "Yedekler klasörü okunamadı: " << klasor.string() << " - " << ariza::errno_metni(ec.value())
                  << std::endl;
    std::sort(dosyalar.begin(), dosyalar.end(),
              [&](const auto& a, const auto& b) { return daha_yeni(a.first, b.first, simdi); });
    return dosyalar;
}

// Verilen önekin programca adlandırılmış yedeklerinden en yeni beşi kalır.
// Az önce yazılan `yeni` kopya, adındaki zaman ne olursa olsun, en yenidir
// ve silinmez. Verisiz bir okulun yedeği veri taşıyan bir yedeği döndürmeden
// çıkarmaz: veri taşıyan yedek ancak kendisinden yeni beş yedek de veri
// taşıyorsa silinir (boşaltılmış ya da silinmiş bir veritabanıyla yapılan
// açılış ve kapanışlar iyi yedekleri birer birer yok edemez). Klasörde
// böylece en çok beş en yeni yedek ve beş veri taşıyan yedek kalır.
// Yalnız yeni kopya tamamen yerine konduktan sonra çağrılır.
// `hatada_dur`: otomatik yedekte ilk silme hatası işlemi bitirir.
void dondur(const fs::path& klasor, const std::string& onek, bool hatada_dur, const fs::path& yeni) {
    auto dosyalar = yedekler(klasor, onek, ad_damgasi(yeni.filename().string(), onek));
    if (dosyalar.size() <= 5) return;
    const auto y = std::find_if(dosyalar.begin(), dosyalar.end(),
                                [&](const auto& d) { return d.second.filename() == yeni.filename(); });
    if (y != dosyalar.end()) std::rotate(dosyalar.begin(), y, y + 1);
    int daha_yeni_veri = 0;
    for (size_t i = 0; i < dosyalar.size(); ++i) {
        const bool veri = veri_tasiyor_sayilir(dosyalar[i].second);
        const bool sil = i >= 5 && (!veri || daha_yeni_veri >= 5);
        if (veri) ++daha_yeni_veri;
        if (!sil) continue;
        if (hatada_dur) {
            fs::remove(dosyalar[i].second);
        } else {
            std::error_code ec;
            fs::remove(dosyalar[i].second, ec);
        }
    }
}

// Kancanın taklit ettiği ya da sistemin verdiği hata.
int kanca_hatasi(const char* adim, std::size_t yazilan) {
    if (auto& k = kanca_ref()) return k(adim, yazilan);
    return 0;
}

// Hedefin yanında gizli bir geçici dosya (0600). Yazmalar ve fsync
// denetlenir; `yerine_koy` ancak beklenen bayt sayısı tam yazıldıysa hedefin
// yerine taşır. Taşınmadan yıkılırsa geçici dosya silinir; içine bir şey
// yazılmışsa (yarım bir kopya vardı) ve silindiyse `yarim_silindi`
// (verildiyse) doğru olur. Dosya hiç oluşturulamadıysa (ör. boş dosya girdisi
// kalmamış diskte) ya da ilk yazma başarısızsa yanlış kalır.
class GeciciKopya {
public:
    explicit GeciciKopya(const fs::path& hedef, bool* yarim_silindi = nullptr)
        : hedef_(hedef), yol_(gecici_dosya_sablonu(hedef.string())), yarim_silindi_(yarim_silindi) {
        fd_ = ::mkstemp(yol_.data());
        if (fd_ < 0) throw ariza::DosyaHatasi("Geçici dosya oluşturulamadı", errno);
        ::fchmod(fd_, S_IRUSR | S_IWUSR);
    }
    ~GeciciKopya() {
        if (fd_ >= 0) ::close(fd_);
        if (!tasindi_ && ::unlink(yol_.c_str()) == 0 && yazilan_ > 0 && yarim_silindi_) *yarim_silindi_ = true;
    }
    GeciciKopya(const GeciciKopya&) = delete;
    GeciciKopya& operator=(const GeciciKopya&) = delete;

    const std::string& yol() const { return yol_; }

    void yaz(const char* p, std::size_t n) {
        while (n) {
            const std::size_t parca = std::min(n, PARCA);
            if (int h = kanca_hatasi("yaz", yazilan_)) throw ariza::DosyaHatasi("Dosya yazılamadı", h);
            const ssize_t w = ::write(fd_, p, parca);
            if (w < 0) {
                if (errno == EINTR) continue;
                throw ariza::DosyaHatasi("Dosya yazılamadı", errno);
            }
            if (w == 0) throw ariza::DosyaHatasi("Dosya yazılamadı", EIO);
            p += w;
            n -= static_cast<std::size_t>(w);
            yazilan_ += static_cast<std::size_t>(w);
        }
    }

    // Diske indirir, boyu denetler, kapatır.
    void bitir(std::int64_t beklenen_boy) {
        if (int h = kanca_hatasi("fsync", yazilan_)) throw ariza::DosyaHatasi("Dosya diske yazılamadı", h);
        if (::fsync(fd_) != 0) throw ariza::DosyaHatasi("Dosya diske yazılamadı", errno);
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw ariza::DosyaHatasi("Dosya denetlenemedi", errno);
        if (static_cast<std::int64_t>(yazilan_) != beklenen_boy || st.st_size != beklenen_boy)
            throw std::runtime_error("Kopya eksik kaldı: " + std::to_string(st.st_size) + " / " +
                                     std::to_string(beklenen_boy) + " bayt yazılabildi.");
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw ariza::DosyaHatasi("Dosya kapatılamadı", errno);
    }

    // Değişiklik zamanını verir, hedefin yerine taşır, klasörü diske indirir.
    void yerine_koy(const std::optional<struct timespec>& degisiklik) {
        if (degisiklik) {
            const struct timespec z[2] = {{0, UTIME_OMIT}, *degisiklik};
            ::utimensat(AT_FDCWD, yol_.c_str(), z, 0);
        }
        if (::rename(yol_.c_str(), hedef_.c_str()) != 0) throw ariza::DosyaHatasi("Dosya yerine taşınamadı", errno);
        tasindi_ = true;
        const fs::path klasor = hedef_.has_parent_path() ? hedef_.parent_path() : fs::path(".");
        const int k = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (k >= 0) {
            ::fsync(k);
            ::close(k);
        }
    }

private:
    fs::path hedef_;
    std::string yol_;
    int fd_ = -1;
    std::size_t yazilan_ = 0;
    bool tasindi_ = false;
    bool* yarim_silindi_ = nullptr;
};

std::optional<struct timespec> degisiklik_zamani(const fs::path& yol) {
    struct stat st {};
    if (::stat(yol.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtim;
}

// Kilit altındaki veritabanını, kilidin tanıtıcısından okuyarak kopyalar.
// Kopya yarıda kalırsa geçici dosyası silinir (`yarim_silindi`: GeciciKopya).
void kilitten_kopyala(const vt::KilitliDosya& kilit, const fs::path& hedef, bool* yarim_silindi) {
    const std::int64_t boy = kilit.boyut();
    GeciciKopya gecici(hedef, yarim_silindi);
    std::string tampon(PARCA, '\0');
    for (std::int64_t konum = 0; konum < boy;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(boy - konum, static_cast<std::int64_t>(PARCA)));
        kilit.oku(konum, tampon.data(), n);
        gecici.yaz(tampon.data(), n);
        konum += static_cast<std::int64_t>(n);
    }
    gecici.bitir(boy);
    gecici.yerine_koy(degisiklik_zamani(kilit.yol()));
}

// Veritabanı olmayan bir dosyanın olduğu gibi kopyası (kilitlenecek bir
// veritabanı yok, SQLite bu dosyaya yazamaz).
void ham_kopyala(const fs::path& kaynak, const fs::path& hedef, bool* yarim_silindi) {
    const int fd = ::open(kaynak.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ariza::DosyaHatasi("Veritabanı dosyası okunamadı", errno);
    std::unique_ptr<int, void (*)(int*)> kapat(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw ariza::DosyaHatasi("Veritabanı dosyası okunamadı", errno);
    GeciciKopya gecici(hedef, yarim_silindi);
    std::string tampon(PARCA, '\0');
    std::int64_t toplam = 0;
    for (;;) {
        const ssize_t r = ::read(fd, tampon.data(), tampon.size());
        if (r < 0) {
            if (errno == EINTR) continue;
            throw ariza::DosyaHatasi("Veritabanı dosyası okunamadı", errno);
        }
        if (r == 0) break;
        gecici.yaz(tampon.data(), static_cast<std::size_t>(r));
        toplam += r;
    }
    if (toplam != st.st_size) throw std::runtime_error("Veritabanı dosyası okunurken boyu değişti.");
    gecici.bitir(toplam);
    gecici.yerine_koy(st.st_mtim);
}

// Kapanışta şifreli veritabanı yazılırken diskte ayrıca bırakılan pay
// (klasör girdileri, dosya sisteminin blok yuvarlaması).
constexpr std::uint64_t YER_PAYI = std::uint64_t{1} << 20;

// Klasörün diskinde kullanılabilir boş bayt; öğrenilemezse sınırsız sayılır
// (yedek denenir, dolu diskte yarım kopya zaten silinir).
std::uint64_t bos_yer(const fs::path& klasor) {
    if (auto& k = bos_yer_kancasi_ref()) return k(klasor.string());
    struct statvfs v {};
    if (::statvfs(klasor.c_str(), &v) != 0) return UINT64_MAX;
    return static_cast<std::uint64_t>(v.f_bavail) * static_cast<std::uint64_t>(v.f_frsize);
}

// İki klasör aynı diskte (dosya sisteminde) mi; öğrenilemezse boş.
std::optional<bool> ayni_diskte(const fs::path& a, const fs::path& b) {
    if (auto& k = ayni_disk_kancasi_ref()) return k(a.string(), b.string());
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return std::nullopt;
    return sa.st_dev == sb.st_dev;
}

fs::path vt_klasoru() { return fs::path(DB_NAME()).parent_path(); }

std::string mb(std::uint64_t bayt) {
    char t[32];
    std::snprintf(t, sizeof t, "%.1f MB", static_cast<double>(bayt) / (1024.0 * 1024.0));
    std::string m = t;
    std::replace(m.begin(), m.end(), '.', ',');
    return m;
}

// Boş yer yedeğe ve kapanışta şifrelenecek veritabanına birlikte yetmiyor:
// yedek hiç denenmedi (önce veritabanı şifrelenmeli).
class YedegeYerYok : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "yedek_" kopyası veritabanının şifrelenmesine gereken yeri almaz: yedek
// klasörü veritabanıyla aynı diskteyse kopya ile şifreli veritabanı (geçici
// dosyası asıl dosyanın yanında yazılır) birlikte sığmalıdır.
void yedege_yer_var_mi(const fs::path& klasor, std::uint64_t boy) {
    const bool ayni = ayni_diskte(klasor, vt_klasoru()).value_or(false);
    const std::uint64_t sifreli = ayni ? fernet::belirtec_uzunlugu(boy) : 0;
    const std::uint64_t gereken = boy + sifreli + YER_PAYI;
    const std::uint64_t bos = bos_yer(klasor);
    if (bos >= gereken) return;
    if (!ayni)
        throw YedegeYerYok("yedek klasörünün diskinde yeterli boş yer yok (gereken " + mb(gereken) + ", boş " + mb(bos) +
                           ")");
    throw YedegeYerYok("diskte hem yedeğe (" + mb(boy) + ") hem kapanışta şifrelenecek veritabanına (" + mb(sifreli) +
                       ") yetecek boş yer yok (boş " + mb(bos) + "); yer önce veritabanının şifrelenmesine bırakıldı");
}

struct YazilanYedek {
    fs::path hedef;
    bool yazildi = false;   // veritabanı yoksa ya da boşsa kopya yazılmaz
};

// Bir yedek yazar ve ancak yedek tam yerine konduysa döndürür.
// `kilit`: çağıranın tuttuğu kilit (yoksa burada okuma kilidi alınır).
// `ham_kopyaya_izin`: veritabanı olmayan dosya da olduğu gibi kopyalanır
// (kurtarma yedekleri); otomatik yedekte böyle bir dosya hata sayılır.
// Boş (0 baytlık) veritabanının kopyası yazılmaz.
// `yarim_silindi` (verildiyse): kopya yarıda kaldı ve geçici dosyası silindi.
YazilanYedek yedek_yaz(const std::string& onek, vt::KilitliDosya* kilit, bool ham_kopyaya_izin, bool hatada_dur,
                       bool* yarim_silindi = nullptr) {
    const fs::path klasor = YEDEK_KLASORU();
    veri_klasoru_olustur(klasor.string());
    YazilanYedek y{klasor / (onek + zaman_damgasi() + ".db")};
    std::error_code ec;
    if (!fs::exists(DB_NAME(), ec)) return y;
    const bool otomatik = onek == "yedek_";
    if (kilit) {
        if (kilit->boyut() == 0) return y;
        if (otomatik) yedege_yer_var_mi(klasor, static_cast<std::uint64_t>(kilit->boyut()));
        kilitten_kopyala(*kilit, y.hedef, yarim_silindi);
    } else {
        std::unique_ptr<vt::KilitliDosya> okuma;
        try {
            okuma = std::make_unique<vt::KilitliDosya>(DB_NAME(), vt::KilitliDosya::Kip::Okuma);
        } catch (const vt::VeritabaniHatasi& e) {
            if (!ham_kopyaya_izin || ariza::vt_turu(e) != ariza::Tur::Bozuk) throw;
        }
        const std::uint64_t boy = okuma ? static_cast<std::uint64_t>(okuma->boyut()) : fs::file_size(DB_NAME());
        if (boy == 0) return y;
        if (otomatik) yedege_yer_var_mi(klasor, boy);
        if (okuma) kilitten_kopyala(*okuma, y.hedef, yarim_silindi);
        else ham_kopyala(DB_NAME(), y.hedef, yarim_silindi);
    }
    dondur(klasor, onek, hatada_dur, y.hedef);
    if (!fs::is_regular_file(fs::symlink_status(y.hedef, ec)))
        throw std::runtime_error("Yedek dosyası yazıldıktan sonra yerinde bulunamadı: " + y.hedef.string());
    y.yazildi = true;
    return y;
}

KapanisYedegi otomatik_yedek_yaz(vt::KilitliDosya* kilit) {
    KapanisYedegi k;
    try {
        const YazilanYedek y = yedek_yaz("yedek_", kilit, false, true, &k.yarim_kopya_silindi);
        k.sonuc = {true, y.yazildi ? y.hedef.string() : std::string()};
    } catch (const std::exception& e) {
        std::cout << "Otomatik yedekleme sırasında bir hata oluştu: " << e.what() << std::endl;
        k.sonuc = {false, e.what()};
        k.yer_yok = dynamic_cast<const YedegeYerYok*>(&e) != nullptr;
        k.tur = k.yer_yok ? ariza::Tur::DiskDolu : ariza::hata_turu(e);
        const std::optional<bool> ayni = ayni_diskte(YEDEK_KLASORU(), vt_klasoru());
        k.ayri_disk = ayni && !*ayni;
    }
    return k;
}

SonucCifti kurtarma_yedegi_yaz(vt::KilitliDosya* kilit) {
    try {
        return {true, yedek_yaz("kurtarma_yedegi_", kilit, true, false).hedef.string()};
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
}

// Yedek adındaki zaman "YYYYAAGG_SSDDss", kullanıcıya "GG.AA.YYYY SS:DD:ss".
std::string zaman_yazilisi(const std::string& z) {
    return z.substr(6, 2) + "." + z.substr(4, 2) + "." + z.substr(0, 4) + " " + z.substr(9, 2) + ":" + z.substr(11, 2) +
           ":" + z.substr(13, 2);
}

bool sqlite_dosyasi_mi(std::string_view bas) {
    constexpr std::string_view BASLIK("SQLite format 3\0", 16);
    return bas.starts_with(BASLIK);
}

// Bir Fernet belirtecinin başı gibi başlıyor ama uzunluğu tam bir belirtece
// uymuyor: yarıda kesilmiş şifreli dosya.
bool kesik_belirtec_gibi(std::string_view icerik) {
    if (!icerik.starts_with("gAAAAA")) return false;
    std::string ham;
    try {
        ham = fernet::base64_url_coz(icerik);
    } catch (const std::exception&) {
        return icerik.find_first_not_of(
                   "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_=\r\n") == std::string_view::npos;
    }
    // Sürüm (1) + zaman (8) + IV (16) + en az bir blok (16) + etiket (32).
    return ham.size() < 73 || (ham.size() - 57) % 16 != 0;
}

// Bu kurulumun şifrelediği yedeğin çözülmüş SQLite baytları; çözülemez ya da
// çözüleni SQLite değilse boş.
std::optional<std::string> cozulmus_yedek(std::string_view icerik) {
    try {
        std::string c = fernet::coz(kurulum::veritabani_anahtari(), icerik);
        if (sqlite_dosyasi_mi(c)) return c;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Yedeğin (düz ya da bu kurulumun şifrelediği) SQLite başlığı dosyanın
// taşıdığından çok sayfa bildiriyor ya da şifreli dosyanın belirteci yarıda
// kesilmiş: yazılması (kopyalanması) bitmemiş.
bool yarim_yedek(std::string_view icerik) {
    if (sqlite_dosyasi_mi(icerik)) return sqlite_sonu_eksik(icerik);
    // Çözülüp SQLite olmayan belirteç tamdır: kesik_belirtec_gibi onu yarım saymaz.
    const std::optional<std::string> c = cozulmus_yedek(icerik);
    return c ? sqlite_sonu_eksik(*c) : kesik_belirtec_gibi(icerik);
}

// Okuma izni olmayan yedeğin reddi.
std::string izin_yok_metni(const fs::path& yol) {
    return dosya_goruntusu::izin_yok_metni("Yedek geri yüklenmedi: " + yol.filename().string());
}

// Seçilen yedeğin tek bir anki hali: dosya tek bir açık tanıtıcıdan bir
// kez, bütünüyle okunur ve okunduktan sonra kimliği ve baytları yeniden
// karşılaştırılır (dosya_goruntusu). Okunurken yerinde değişen yedek (aynı
// boyda başka bir yedeğin üzerine kopyalanması) iki yedeğin karışımını
// vermez, reddedilir (`degisti` metni; okuma izni olmayan yedeğinki de).
std::string dosyayi_oku(const fs::path& yol, std::string* degisti) {
    using dosya_goruntusu::GoruntuHatasi;
    try {
        const dosya_goruntusu::Goruntu g =
            dosya_goruntusu::yoldan_al(yol.c_str(), std::numeric_limits<std::uintmax_t>::max());
        return std::string(g.baytlar());
    } catch (const GoruntuHatasi& e) {
        if (e.tur() == GoruntuHatasi::Tur::Degisti) {
            *degisti = dosya_goruntusu::degisti_metni("Yedek geri yüklenmedi: " + yol.filename().string());
            return {};
        }
        if (e.tur() == GoruntuHatasi::Tur::Okunamadi && (e.hata_kodu() == EACCES || e.hata_kodu() == EPERM)) {
            *degisti = izin_yok_metni(yol);
            return {};
        }
        if (e.tur() == GoruntuHatasi::Tur::Yaziliyor) {
            *degisti = dosya_goruntusu::yaziliyor_metni("Yedek geri yüklenmedi: " + yol.filename().string(),
                                                        e.yazanlar(), yarim_yedek(e.okunan()));
            return {};
        }
        throw ariza::DosyaHatasi("Yedek dosyası okunamadı", e.hata_kodu() ? e.hata_kodu() : EIO);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Yedek dosyası okunamadı: dosya bu bilgisayarın belleğine sığmayacak kadar büyük "
                                 "(bellek yetmedi)");
    }
}

// Yedeğin yanında SQLite'ın ona uygulayacağı bir yan dosya var: yedek tek
// başına (kopyalandığı gibi) tam değil.
std::string yan_dosyali_yedek_metni(const std::string& yol, const std::string& ek) {
    return "Seçilen yedeğin yanında SQLite'ın yarıda kalmış bir yazmasının dosyası var (" +
           fs::path(yol).filename().string() + ek +
           "): yedeğin son değişiklikleri dosyanın kendisinde değil, o dosyada duruyor. Yedek tek başına geri "
           "yüklenseydi okulunuz eksik ya da bozuk çıkardı; bu yüzden geri yüklenmedi.\nBaşka bir yedek seçin. Hiçbir "
           "değişiklik yapılmadı.";
}

// Yedek kopyalandığı gibi geri yüklenebilir mi (yanında ona uygulanacak bir
// yan dosya yok)? Değilse yan dosyanın eki.
std::optional<std::string> uygulanacak_yan_dosya(const std::string& yol) {
    std::string ek;
    if (uygulanabilir_yan_dosya_var(yol, &ek)) return ek;
    return std::nullopt;
}

enum class AdayDurumu {
    Saglam,    // bu programın sağlam veritabanı
    Bozuk,     // SQLite dosyası ama şeması okunamıyor, bütünlük denetiminden geçmiyor ya da kesik
    Yabanci,   // başka bir programın veritabanı (bu programda olmayan tablolar ya da sütunlar)
    Tablosuz,  // hiç tablosu yok ya da ilk hazırlığı yarıda kalmış: yedek değil
};

// SQLite başlıklı bir dosyanın durumu. Sağlamlık: SQLite'ın bütünlük
// denetimi "ok" der ve dosya başlığın söylediği sayfaların hepsini taşır.
// Dosya kopyalandığı gibi, tek başına yargılanır: yanındaki -journal, -wal
// ve -shm uygulanmaz (geri yükleme de yalnız dosyayı kopyalar).
AdayDurumu aday_durumu(const std::string& yol) {
    try {
        vt::Baglanti db(yol, vt::Baglanti::Kip::YalnizDosya);
        switch (sema_kimligi(db)) {
            case SemaKimligi::Program: break;
            case SemaKimligi::Yabanci: return AdayDurumu::Yabanci;
            case SemaKimligi::Bos:
            case SemaKimligi::Yarim: return AdayDurumu::Tablosuz;
        }
        const auto satirlar = db.sorgula("PRAGMA integrity_check");
        if (satirlar.size() != 1 || satirlar[0].at(0).metin() != "ok") return AdayDurumu::Bozuk;
        const long long sayfa = db.tek_deger("PRAGMA page_count")->tam();
        const long long boy = db.tek_deger("PRAGMA page_size")->tam();
        struct stat st {};
        return ::stat(yol.c_str(), &st) == 0 && st.st_size >= sayfa * boy ? AdayDurumu::Saglam : AdayDurumu::Bozuk;
    } catch (const std::exception&) {
        return AdayDurumu::Bozuk;
    }
}

}  // namespace

namespace yedekleme {
void saat_kaynagi_ayarla(SaatKaynagi kaynak) { saat_kaynagi.store(kaynak); }
void ariza_kancasi_ayarla(ArizaKancasi kanca) { kanca_ref() = std::move(kanca); }
void bos_yer_kancasi_ayarla(BosYerKancasi kanca) { bos_yer_kancasi_ref() = std::move(kanca); }
void ayni_disk_kancasi_ayarla(AyniDiskKancasi kanca) { ayni_disk_kancasi_ref() = std::move(kanca); }
}  // namespace yedekleme

void otomatik_yedek_al() { otomatik_yedek_yaz(nullptr); }

KapanisYedegi kapanis_yedegi_al(vt::KilitliDosya& kilit) { return otomatik_yedek_yaz(&kilit); }

SonucCifti manuel_yedek_al() {
    std::error_code ec;
    if (!fs::exists(DB_NAME(), ec)) return {false, "Yedeklenecek veritabanı dosyası bulunamadı."};
    const KapanisYedegi k = otomatik_yedek_yaz(nullptr);
    // Yol yoksa kopya yazılmadı: dosya boş.
    if (k.sonuc.first && k.sonuc.second.empty())
        return {false, "Veritabanı dosyası boş (0 bayt): yedeklenecek bir kayıt yok, bu yüzden yedek alınmadı. "
                       "Klasördeki önceki yedekleriniz duruyor."};
    return k.sonuc;
}

SonucCifti guvenlik_yedegi_al() { return kurtarma_yedegi_yaz(nullptr); }

SonucCifti yedekten_geri_yukle(const std::string& yedek_dosya_yolu) {
    std::error_code ec;
    // Girme izni olmayan bir klasördeki yedek vardır: izin yok denir.
    if (struct stat st {}; !yedek_dosya_yolu.empty() && ::stat(yedek_dosya_yolu.c_str(), &st) != 0 &&
                           (errno == EACCES || errno == EPERM))
        return {false, izin_yok_metni(yedek_dosya_yolu)};
    if (yedek_dosya_yolu.empty() || !fs::is_regular_file(yedek_dosya_yolu, ec))
        return {false, "Seçilen yedek dosyası bulunamadı."};
    const std::string hata_basi = "Yedek geri yüklenirken bir hata oluştu:\n";
    const std::string degismedi = "\nVeritabanında hiçbir değişiklik yapılmadı.";

    // 1. Seçilen dosya okunur (şifreliyse çözülür) ve veritabanının yanında
    //    geçici bir dosyaya yazılır; güvenlik yedeğinin döndürmesi seçilen
    //    dosyayı silse bile içeriği elimizdedir.
    // Yedek yalnız dosyasıyla kopyalanır: yanında ona uygulanacak bir yan
    // dosya (WAL'da duran değişiklikler, yarıda kalmış bir işlemin günlüğü)
    // varsa kopya seçilen yedek olmazdı.
    if (const auto ek = uygulanacak_yan_dosya(yedek_dosya_yolu)) return {false, yan_dosyali_yedek_metni(yedek_dosya_yolu, *ek)};
    std::string icerik, degisti;
    try {
        icerik = dosyayi_oku(yedek_dosya_yolu, &degisti);
    } catch (const std::exception& e) {
        return {false, hata_basi + e.what() + degismedi};
    }
    if (!degisti.empty()) return {false, degisti};
    if (!sqlite_dosyasi_mi(icerik)) {
        std::optional<std::string> cozulmus = cozulmus_yedek(icerik);
        if (!cozulmus) return {false, kesik_belirtec_gibi(icerik) ? BOZUK_METNI : RED_METNI};
        icerik = std::move(*cozulmus);
    }
    if (sqlite_sonu_eksik(icerik)) return {false, KESIK_METNI};
    std::unique_ptr<GeciciKopya> aday;
    try {
        aday = std::make_unique<GeciciKopya>(fs::path(DB_NAME()));
        aday->yaz(icerik.data(), icerik.size());
        aday->bitir(static_cast<std::int64_t>(icerik.size()));
    } catch (const std::exception& e) {
        return {false, hata_basi + e.what() + degismedi};
    }
    icerik.clear();
    icerik.shrink_to_fit();

    // 2. Aday ancak bu programın sağlam bir veritabanıysa kabul edilir.
    switch (aday_durumu(aday->yol())) {
        case AdayDurumu::Saglam: break;
        case AdayDurumu::Bozuk: return {false, BOZUK_METNI};
        case AdayDurumu::Yabanci: return {false, YABANCI_METNI};
        case AdayDurumu::Tablosuz: return {false, RED_METNI};
    }

    // 3. Yerine koyma bitene kadar kimse mevcut veritabanına yazamaz. Kilit
    //    geri dönüş günlüğü kipinde alınır (vt::KilitliDosya): WAL kipindeki
    //    veritabanının WAL'daki değişiklikleri önce asıl dosyaya tam
    //    aktarılır, güvenlik yedeği asıl dosyayı kopyalar. Başka bir program
    //    veritabanını WAL kipinde açık tutuyorsa (aktarma tamamlanamaz) geri
    //    yükleme yapılmaz: güvenlik yedeği onun son değişikliklerini
    //    taşımazdı.
    std::unique_ptr<vt::KilitliDosya> kilit;
    if (fs::exists(DB_NAME(), ec)) {
        try {
            kilit = std::make_unique<vt::KilitliDosya>(DB_NAME(), vt::KilitliDosya::Kip::Ozel);
        } catch (const vt::VeritabaniHatasi& e) {
            // Veritabanı olmayan (bozuk) bir dosyanın yerine geçmek serbesttir.
            const ariza::Tur tur = ariza::vt_turu(e);
            if (tur == ariza::Tur::Kullanimda)
                return {false, hata_basi + ariza::neden(tur) + ".\nVeritabanını açık tutan programı kapatıp yeniden "
                                                              "deneyin." + degismedi};
            if (tur != ariza::Tur::Bozuk) return {false, hata_basi + ariza::neden(tur) + "." + degismedi};
        }
    }
    // Dosyanın başka bir adı (sert bağı) varsa yerine yedek konmaz: o addan
    // yazan bir program eski dosyaya yazmayı sürdürürdü, onayladıkları ne
    // geri yüklenen veritabanında ne güvenlik yedeğinde olurdu. Güvenlik
    // yedeği de yazılmaz.
    if (kilit && kilit->baska_adi_var())
        return {false, hata_basi +
                           "veritabanı dosyasının başka bir adı (sert bağı) var; başka bir program o addan dosyaya "
                           "yazmayı sürdürebilir, geri yüklemeden sonra yazdıkları kaybolurdu.\nDosyanın öteki adını "
                           "(sert bağı) kaldırıp yeniden deneyin." +
                           degismedi};

    // 4. Güvenlik yedeği.
    auto [tamam, mesaj] = kurtarma_yedegi_yaz(kilit.get());
    if (!tamam) return {false, "Güvenlik yedeği alınamadığı için işlem durduruldu:\n" + mesaj};

    // 5. Aday veritabanının yerine geçer. Eski veritabanının yan dosyaları
    //    (-journal, -wal, -shm; veritabanı silinmişken kalanlar da) geri
    //    yüklenen dosyaya uygulanmasın: silinmez, uygulanmadıklarını söyleyen
    //    bir adla kenara alınır (içlerinde eski veritabanının verisi olabilir).
    //    Yalnız hiçbir şey taşımadığı kanıtlı olanlar (boş dosya, WAL dizini
    //    -shm) silinir.
    try {
        yan_dosyalari_kenara_al(DB_NAME(), "Geri yüklemede eski veritabanının yan dosyası", true);
        aday->yerine_koy(degisiklik_zamani(yedek_dosya_yolu));
    } catch (const std::exception& e) {
        return {false, hata_basi + e.what() + degismedi};
    }
    // Eski dosyayı açık tutan başka bir bağlantı (başka bir program) kilit
    // bırakılınca yazmayı sürdürmesin: günlüğü bellekte tutan ya da hiç
    // tutmayan bağlantı (MEMORY, OFF) dosyanın taşındığını görmez, yazdıkları
    // kaybolurdu. Eski dosya, geri yüklenen dosya kalıcı olunca, kullanılmaz
    // kılınır; onun içeriği güvenlik yedeğindedir.
    if (std::string neden; kilit && !kilit->eski_dosyayi_kullanilmaz_kil(&neden))
        std::cout << "Geri yüklemede eski veritabanı dosyası kullanılmaz kılınamadı: " << neden << std::endl;
    // Eski dosyanın kilidi kapanırken (dosya taşındığı için) hiçbir şey
    // yazılmaz; yine de bir yan dosya belirdiyse o da kenara alınır.
    kilit.reset();
    try {
        yan_dosyalari_kenara_al(DB_NAME(), "Geri yüklemeden sonra eski veritabanının yan dosyası", true);
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }
    return {true, "Veritabanı yedeği başarıyla yüklendi."};
}

std::optional<DoluYedek> en_yeni_dolu_yedek() {
    std::vector<std::pair<std::string, fs::path>> hepsi;
    const std::string simdi = zaman_damgasi();
    try {
        const fs::path klasor = YEDEK_KLASORU();
        if (!fs::is_directory(klasor)) return std::nullopt;
        for (const char* onek : {"yedek_", "kurtarma_yedegi_"})
            for (auto& y : yedekler(klasor, onek, simdi)) hepsi.push_back(std::move(y));
    } catch (const std::exception& e) {
        std::cout << "Yedekler okunamadı: " << e.what() << std::endl;
        return std::nullopt;
    }
    std::stable_sort(hepsi.begin(), hepsi.end(),
                     [&](const auto& a, const auto& b) { return daha_yeni(a.first, b.first, simdi); });
    for (const auto& [anahtar, yol] : hepsi) {
        // Yedek geri yüklemenin kopyalayacağı gibi yargılanır: yalnız
        // dosyası. Yanında ona uygulanacak bir yan dosya varsa geri yükleme
        // onu reddeder; önerilmez (konsolda hangisi ve neden söylenir),
        // sıradaki yedeğe bakılır.
        if (const auto ek = uygulanacak_yan_dosya(yol.string())) {
            const std::string ad = yol.filename().string();
            std::cout << "Daha yeni bir yedek önerilmedi: " << ad << " (" << zaman_yazilisi(anahtar)
                      << ") - yanında SQLite'ın ona uygulayacağı bir yan dosya var (" << ad << *ek
                      << "): yedeğin son değişiklikleri dosyanın kendisinde değil, o dosyada; tek başına geri "
                         "yüklenirse okul eksik ya da bozuk çıkardı."
                      << std::endl;
            continue;
        }
        // Önce ucuz olan şema ve veri sorgusu (SQLite olmayan ya da şifreli
        // dosya burada okunamaz ve atlanır; başka bir programın dosyası
        // önerilmez), sonra bütün dosyanın bütünlük denetimi.
        try {
            vt::Baglanti db(yol.string(), vt::Baglanti::Kip::YalnizDosya);
            if (sema_kimligi(db) != SemaKimligi::Program || !okul_verisi_var(db)) continue;
        } catch (const std::exception&) {
            continue;
        }
        if (aday_durumu(yol.string()) != AdayDurumu::Saglam) continue;
        return DoluYedek{yol.string(), zaman_yazilisi(anahtar)};
    }
    return std::nullopt;
}

SonucCifti sistemi_sifirla() {
    const std::string durdu = "Güvenlik yedeği alınamadığı için işlem durduruldu:\n";
    const std::string degismedi = "\nHiçbir değişiklik yapılmadı.";
    // Güvenlik yedeğinden silmelerin onayına kadar veritabanı tek bir özel
    // kilit altında kalır (geri dönüş günlüğü kipinde, geri yüklemedeki
    // gibi): yedek alındıktan sonra başka bir programın onayladığı yazma ne
    // yedekte olmayıp silinebilir ne de araya girebilir; silmeler kilidin
    // kendi bağlantısında yapılır. Kilit alınamazsa (başka bir program
    // dosyayı okuyor, yazıyor ya da WAL kipinde açık tutuyor) hiçbir şey
    // yazılmaz ve değişmez.
    std::unique_ptr<vt::KilitliDosya> kilit;
    std::error_code ec;
    if (fs::exists(DB_NAME(), ec)) {
        try {
            kilit = std::make_unique<vt::KilitliDosya>(DB_NAME(), vt::KilitliDosya::Kip::Ozel);
        } catch (const vt::VeritabaniHatasi& e) {
            // Veritabanı olarak açılamayan dosyanın tabloları da boşaltılamaz.
            const ariza::Tur tur = ariza::vt_turu(e);
            if (tur == ariza::Tur::Bozuk)
                return {false, std::string("Hazırlık işlemi sırasında bir hata oluştu:\n") + e.what() + degismedi};
            // Neden güvenlik yedeği değil, kilittir.
            if (tur == ariza::Tur::Kullanimda)
                return {false, std::string(ariza::KULLANIMDA_NEDENI) +
                                   " işlem durduruldu.\nVeritabanını açık tutan programı kapatıp yeniden deneyin." +
                                   degismedi};
            return {false, std::string("Veritabanı kilitlenemediği için işlem durduruldu:\n") + e.what() + degismedi};
        }
    }
    auto [tamam, mesaj] = kurtarma_yedegi_yaz(kilit.get());
    if (!tamam) return {false, durdu + mesaj + degismedi};

    std::vector<std::string> silinemeyen;
    try {
        // Veritabanı dosyası yoksa (güvenlik yedeği de yazılmadı) boş olarak kurulur.
        std::unique_ptr<vt::Baglanti> yeni;
        if (!kilit) yeni = std::make_unique<vt::Baglanti>();
        vt::Baglanti& db = kilit ? kilit->baglanti() : *yeni;
        std::vector<std::string> tablolar;
        for (auto& r : db.sorgula("SELECT name FROM sqlite_master WHERE type='table'"))
            tablolar.push_back(r[0].metin());
        db.islem_baslat();
        for (const auto& t : tablolar) {
            const std::string kucuk = sade_lower(t);
            if (kucuk.find("ayar") != std::string::npos || kucuk.find("sqlite") != std::string::npos) continue;
            try {
                db.calistir("DELETE FROM " + vt::tanimlayici(t));
            } catch (const std::exception& e) {
                silinemeyen.push_back(t);
            }
        }
        // Ayarlar korunur; yalnız takvim ekranının sınav sepeti geçen dönemin
        // derslerini ve sınıflarını tuttuğu için boşaltılır.
        if (std::find(tablolar.begin(), tablolar.end(), "dagitim_ayarlari") != tablolar.end())
            db.calistir("UPDATE dagitim_ayarlari SET deger = ? WHERE ayar_adi = ?",
                        {sinav_sepeti::metin({}), sinav_sepeti::AYAR_ADI});
        db.onayla();
        kilit.reset();

        for (const auto& k : {ARSIV_GENEL(), ARSIV_KAGITLAR()}) {
            const fs::path klasor = fs::absolute(k);
            if (!fs::exists(klasor)) continue;
            for (const auto& g : fs::directory_iterator(klasor)) {
                std::error_code ec;
                if (g.is_directory(ec)) fs::remove_all(g.path(), ec);
                else fs::remove(g.path(), ec);
                if (ec) std::cout << "Silinemedi: " << g.path().string() << " - Hata: " << ec.message() << std::endl;
            }
        }
    } catch (const std::exception& e) {
        return {false, std::string("Hazırlık işlemi sırasında bir hata oluştu:\n") + e.what()};
    }
    if (!silinemeyen.empty()) {
        std::string liste;
        for (const auto& t : silinemeyen) liste += (liste.empty() ? "" : ", ") + t;
        return {false, "Hazırlık işlemi sırasında bir hata oluştu:\nŞu tablolar boşaltılamadı: " + liste};
    }
    return {true, "Sistem yeni döneme hazırlandı: veriler temizlendi, ayarlar korundu."};
}
