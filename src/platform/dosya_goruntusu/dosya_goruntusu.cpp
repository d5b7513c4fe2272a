#include "platform/dosya_goruntusu/dosya_goruntusu.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dosya_goruntusu {

namespace {

constexpr std::size_t PARCA = std::size_t{64} << 10;

std::mutex kanca_kilidi;
// Kanca kurulu mu: kurulu değilken kanca() hiçbir şey yapmaz (kira
// tutulurken de çağrılır: kiliti beklemez).
std::atomic<bool> kanca_kurulu{false};
test::Kanca& kanca_ref() {
    static test::Kanca k;
    return k;
}

void kanca(std::string_view asama) {
    if (!kanca_kurulu.load(std::memory_order_acquire)) return;
    test::Kanca k;
    {
        std::lock_guard<std::mutex> kilit(kanca_kilidi);
        k = kanca_ref();
    }
    if (k) k(asama);
}

struct Tanitici {
    int fd;
    ~Tanitici() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

GoruntuHatasi::GoruntuHatasi(Tur t, int kod)
    : std::runtime_error(t == Tur::Degisti    ? "dosya okunurken değişti"
                         : t == Tur::Buyuk    ? "dosya okunacak en büyük boydan büyük"
                         : t == Tur::DosyaDegil ? "dosya değil"
                         : t == Tur::Yaziliyor  ? "dosya başka bir süreçte yazmak için açık"
                                                : std::strerror(kod)),
      tur_(t),
      kod_(kod) {}

GoruntuHatasi::GoruntuHatasi(std::vector<std::string> yazanlar, std::shared_ptr<const Goruntu> okunan)
    : GoruntuHatasi(Tur::Yaziliyor, 0) {
    yazanlar_ = std::move(yazanlar);
    okunan_ = std::move(okunan);
}

bool ayni_kimlik(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

namespace {

// /proc/<pid>/fdinfo/<fd>: açık dosyanın çekirdekteki kaydı (struct file).
// Okunması dosyanın dosya sistemine uğramaz (stat, open ya da statx
// /proc/<pid>/fd/<fd> üzerinden o dosya sistemine sorar: yanıt vermeyen bir
// ağ paylaşımında bekler). Eski çekirdeklerde "ino:" (5.14'ten önce) ya da
// "mnt_id:" (3.15'ten önce) satırı yoktur.
struct FdBilgisi {
    unsigned long bayraklar = 0;
    long bag = -1;                   // mnt_id: bağlama numarası (bütün ad alanlarında tek)
    unsigned long long dugum = 0;    // ino
    bool dugum_var = false;
    bool yazar() const {
        const unsigned long kip = bayraklar & O_ACCMODE;
        return kip == O_WRONLY || kip == O_RDWR;
    }
};

// "ad:\t<sayı>" satırının sayısı (taban 8 ya da 10); satır yoksa false.
bool alan(const char* b, const char* ad, int taban, unsigned long long& deger) {
    const std::size_t n = std::strlen(ad);
    for (const char* p = b; p && *p; p = std::strchr(p, '\n'), p = p ? p + 1 : nullptr) {
        if (std::strncmp(p, ad, n) != 0) continue;
        char* son = nullptr;
        deger = std::strtoull(p + n, &son, taban);
        return son != p + n;
    }
    return false;
}

bool fdinfo_oku(int dizin, const char* ad, FdBilgisi& f) {
    const int h = ::openat(dizin, ad, O_RDONLY | O_CLOEXEC);
    if (h < 0) return false;
    // Alanlar kaydın başındadır; ardından gelen türe özel satırlar (inotify,
    // eventfd...) gerekmez.
    char b[256];
    ssize_t n;
    while ((n = ::read(h, b, sizeof b - 1)) < 0 && errno == EINTR) {
    }
    ::close(h);
    if (n <= 0) return false;
    b[n] = '\0';
    unsigned long long v = 0;
    if (!alan(b, "flags:", 8, v)) return false;
    f.bayraklar = static_cast<unsigned long>(v);
    f.bag = alan(b, "mnt_id:", 10, v) ? static_cast<long>(v) : -1;
    f.dugum_var = alan(b, "ino:", 10, f.dugum);
    return true;
}

constexpr std::string_view SILINMIS = " (deleted)";
bool silinmis(std::string_view yol) {
    return yol.size() > SILINMIS.size() && yol.substr(yol.size() - SILINMIS.size()) == SILINMIS;
}

// Bağın hedefinin (d_path) son bileşeni; silinmiş dosyanın " (deleted)" eki atılır.
std::string_view son_bilesen(std::string_view yol) {
    if (silinmis(yol)) yol.remove_suffix(SILINMIS.size());
    const std::size_t bolu = yol.rfind('/');
    return bolu == std::string_view::npos ? yol : yol.substr(bolu + 1);
}

// mountinfo'daki bir yolun kaçışları (boşluk \040, satır sonu \012...) çözülür.
std::string kacissiz(std::string_view s) {
    std::string c;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
            s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            c += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            c += s[i];
        }
    }
    return c;
}

// /proc/<pid>/mountinfo'nun bir satırı: "<no> <üst> <büyük:küçük> <kök>
// <nokta> ...". mountinfo'nun okunması dosya sistemlerine uğramaz.
struct Baglama {
    long no = -1;         // bağlama numarası (bütün ad alanlarında tek)
    std::string aygit;    // dosya sisteminin (üst bloğun) aygıtı, "büyük:küçük"
    std::string kok;      // dosya sisteminde bağlanan yer (kaçışsız)
    std::string nokta;    // bağlama noktası (kaçışsız)
};

std::vector<Baglama> mountinfo_oku(const char* yol) {
    std::vector<Baglama> baglamalar;
    std::FILE* f = std::fopen(yol, "re");
    if (!f) return baglamalar;
    char* satir = nullptr;
    std::size_t boy = 0;
    ssize_t n;
    while ((n = ::getline(&satir, &boy, f)) > 0) {
        std::string_view alanlar[5];
        std::string_view kalan(satir, static_cast<std::size_t>(n));
        bool tam = true;
        for (auto& a : alanlar) {
            while (!kalan.empty() && kalan.front() == ' ') kalan.remove_prefix(1);
            const std::size_t bosluk = kalan.find_first_of(" \n");
            if (kalan.empty() || bosluk == std::string_view::npos) {
                tam = false;
                break;
            }
            a = kalan.substr(0, bosluk);
            kalan.remove_prefix(bosluk);
        }
        char* son = nullptr;
        const long no = tam ? std::strtol(satir, &son, 10) : -1;
        if (!tam || son == satir) continue;
        baglamalar.push_back({no, std::string(alanlar[2]), kacissiz(alanlar[3]), kacissiz(alanlar[4])});
    }
    std::free(satir);
    std::fclose(f);
    return baglamalar;
}

// Bağlama numarasından dosya sisteminin aygıtına; bağlama listede yoksa
// nullptr. Btrfs'in alt birimlerinde stat'ın aygıtı bu numaradan farklıdır:
// yalnız mountinfo'nunkiler karşılaştırılır.
const std::string* aygit_bul(const std::vector<Baglama>& baglamalar, long no) {
    for (const Baglama& b : baglamalar)
        if (b.no == no) return &b.aygit;
    return nullptr;
}

// Dosyanın kendisi başka bir yere bağlanmışsa (tek dosyanın bind bağlaması)
// o bağlamadan açılan dosyanın yolu bağlama noktasının adıyla biter. Aynı
// dosyanın bütün bağlamalarının kökü dosyanın kendisidir (kökün son bileşeni
// dosyanın asıl adı): bir adından ötekine kökü ya da noktası ortak
// bağlamalar üzerinden geçilir (bizim yolumuz bir bağlamanın noktası,
// yazanınki bir başkasınınki olabilir). `adlar`a, bir bağlama ad alanının
// `baglamalar`ından kökünün ya da noktasının son bileşeni `adlar`dan biri
// olanların ötekisi, artmaz olana dek eklenir: dosyanın o ad alanındaki
// öteki adları olabilir (`aygit` boş değilse yalnız o dosya
// sistemindekiler). Fazlası yalnız taramayı uzatır.
std::vector<std::string> baglanan_adlar(const std::vector<Baglama>& baglamalar, std::vector<std::string> adlar,
                                        const std::string& aygit) {
    std::vector<std::pair<std::string_view, std::string_view>> ciftler;   // kökün ve noktanın son bileşenleri
    for (const Baglama& g : baglamalar) {
        if ((!aygit.empty() && g.aygit != aygit) || g.kok == "/") continue;
        const std::string_view k = son_bilesen(g.kok), b = son_bilesen(g.nokta);
        if (!k.empty() && !b.empty() && k != b) ciftler.emplace_back(k, b);
    }
    auto var = [&](std::string_view ad) { return std::find(adlar.begin(), adlar.end(), ad) != adlar.end(); };
    for (bool artti = true; artti;) {
        artti = false;
        for (const auto& [k, b] : ciftler) {
            const bool kv = var(k), bv = var(b);
            if (kv == bv) continue;
            adlar.emplace_back(kv ? b : k);
            artti = true;
        }
    }
    return adlar;
}

// /proc/<pid>/comm: programın adı (çekirdeğin belleğinden; cmdline,
// environ ya da maps okunmaz: onlar sürecin bellek kilidini bekler).
// Gösterilebilir yapılır: denetim karakterleri ve bozuk UTF-8 "?" olur.
std::string program_adi(pid_t pid) {
    char yol[64];
    std::snprintf(yol, sizeof yol, "/proc/%ld/comm", static_cast<long>(pid));
    const int h = ::open(yol, O_RDONLY | O_CLOEXEC);
    if (h < 0) return {};
    char b[64];
    const ssize_t n = ::read(h, b, sizeof b);
    ::close(h);
    if (n <= 0) return {};
    std::string_view ham(b, static_cast<std::size_t>(n));
    while (!ham.empty() && (ham.back() == '\n' || ham.back() == ' ')) ham.remove_suffix(1);
    std::string ad;
    for (std::size_t i = 0; i < ham.size();) {
        const auto c = static_cast<unsigned char>(ham[i]);
        std::size_t uzunluk = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool gecerli = uzunluk > 0 && i + uzunluk <= ham.size();
        for (std::size_t k = 1; gecerli && k < uzunluk; ++k)
            gecerli = (static_cast<unsigned char>(ham[i + k]) & 0xC0) == 0x80;
        if (!gecerli) {
            // Kesilmiş son karakter (ad 15 baytta kesilir) atılır.
            if (uzunluk > 0 && i + uzunluk > ham.size()) break;
            ad += '?';
            ++i;
            continue;
        }
        if (uzunluk == 1 && (c < 0x20 || c == 0x7F))
            ad += '?';
        else
            ad.append(ham.substr(i, uzunluk));
        i += uzunluk;
    }
    // LibreOffice'in süreci "soffice.bin" adını taşır.
    if (ad == "soffice.bin") return "LibreOffice";
    return ad;
}

// Çekirdeğin yanıtı: dosyayı yazmak için açık tutan bir süreç (herhangi bir
// kullanıcının, herhangi bir ad alanında; biz de olabiliriz) var mı.
enum class KiraYaniti { Yazan, Yok, Bilinmiyor };

// Kiranın reddi (EAGAIN) yalnız yerel dosya sistemlerinde ve FUSE'ta
// (sshfs, ntfs-3g) "bu makinede yazan var" demektir: ağ dosya sistemleri
// sunucudan önbellek izni (CIFS'te oplock, NFS'te delegasyon) alamayınca da
// EAGAIN verir; onlara hiç sorulmaz. FUSE'ta kira çekirdekte kalır, dosya
// sistemine (donmuş olabilecek bir paylaşıma) uğramaz; başka bir makinede
// yazanı (sshfs'in sunucusundaki) ise bilmez. Dosya sisteminin türü
// mountinfo'dan okunur: fstatfs FUSE'ta dosya sistemine sorardı. Bağlama
// bizim ad alanımızda yoksa sorulmaz.
bool kira_sorulur(int fd) {
    char yol[64];
    std::snprintf(yol, sizeof yol, "/proc/self/fdinfo/%d", fd);
    FdBilgisi f;
    if (!fdinfo_oku(AT_FDCWD, yol, f) || f.bag < 0) return false;
    std::FILE* m = std::fopen("/proc/self/mountinfo", "re");
    if (!m) return false;
    std::string tur;
    char* satir = nullptr;
    std::size_t boy = 0;
    ssize_t n;
    // "<no> <üst> <büyük:küçük> <kök> <nokta> <seçenekler> [ek alanlar] - <tür> <kaynak> ..."
    while ((n = ::getline(&satir, &boy, m)) > 0) {
        char* son = nullptr;
        if (std::strtol(satir, &son, 10) != f.bag || son == satir || *son != ' ') continue;
        const std::string_view s(satir, static_cast<std::size_t>(n));
        const std::size_t ayrac = s.find(" - ");
        if (ayrac != std::string_view::npos) {
            const std::string_view kalan = s.substr(ayrac + 3);
            tur = kalan.substr(0, kalan.find_first_of(" \n"));
        }
        break;
    }
    std::free(satir);
    std::fclose(m);
    if (tur == "fuse" || tur == "fuseblk" || tur.starts_with("fuse.")) return true;
    static constexpr std::string_view yereller[] = {
        "ext2", "ext3", "ext4", "btrfs", "xfs", "f2fs", "reiserfs", "tmpfs", "ramfs",
        "overlay",   // birleşik dosyanın yazanları
        "vfat", "msdos", "exfat", "ntfs3",   // USB bellekler
    };
    return std::find(std::begin(yereller), std::end(yereller), tur) != std::end(yereller);
}

// Okuma kirası (F_SETLEASE, F_RDLCK) dosya yazmak için açıkken verilmez
// (EAGAIN): çekirdek dosyanın yazanlarını sayar, /proc'ta görünmeyenleri de
// (kendini dökülemez kılan sftp-server, ssh-agent, korumalı uygulamalar;
// başka birincil gruptaki ya da başka kullanıcının süreçleri). Kirayı
// yalnız dosyanın sahibi (ya da CAP_LEASE) alabilir; kirası olmayan dosya
// sistemlerinde, ağ dosya sistemlerinde (kira_sorulur) ya da kiralar
// kapalıyken yanıt Bilinmiyor'dur.
// Kira alınır alınmaz bırakılır; arada (kanca dışında) hiçbir şey
// yapılmaz. O arada dosyayı yazmak için açan bir süreç kira bırakılana dek
// bekler (O_NONBLOCK ile açan "yeniden deneyin", EAGAIN alır) ve
// çekirdek bize bir sinyal yollar: öntanımlısı (SIGIO) süreci bitirirdi.
// Sinyal, öntanımlısı yok sayılmak olan SIGURG yapılır; programda SIGURG'ün
// bir işleyicisi varsa kira hiç denenmez.
KiraYaniti kiraya_sor(int fd) {
    if (!kira_sorulur(fd)) return KiraYaniti::Bilinmiyor;
    struct sigaction sa {};
    if (::sigaction(SIGURG, nullptr, &sa) != 0 || (sa.sa_flags & SA_SIGINFO) ||
        (sa.sa_handler != SIG_DFL && sa.sa_handler != SIG_IGN))
        return KiraYaniti::Bilinmiyor;
    const int eski_sinyal = ::fcntl(fd, F_GETSIG);
    if (eski_sinyal < 0 || ::fcntl(fd, F_SETSIG, SIGURG) != 0) return KiraYaniti::Bilinmiyor;
    KiraYaniti yanit = KiraYaniti::Bilinmiyor;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        kanca("kira");
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        yanit = KiraYaniti::Yok;
    } else if (errno == EAGAIN) {
        yanit = KiraYaniti::Yazan;
    }
    ::fcntl(fd, F_SETSIG, eski_sinyal);
    return yanit;
}

// Bu süreç dosyayı (aynı düğümü) kendisi yazmak için açık tutuyor mu: o
// zaman kiranın "yazan var" yanıtı bir şey söylemez. Tanıtıcılar kendi
// fdinfo'muzdan seçilir; yalnız yazmak için açık ve düğüm numarası aynı
// olanlara önbellekten (AT_STATX_DONT_SYNC) bakılır. Bakılamazsa evet.
bool kendimiz_yaziyoruz(const struct stat& biz) {
    const int dizin = ::open("/proc/self/fdinfo", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dizin < 0) return true;
    DIR* d = ::fdopendir(dizin);
    if (!d) {
        ::close(dizin);
        return true;
    }
    bool yaziyoruz = false;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        FdBilgisi f;
        if (!fdinfo_oku(dizin, e->d_name, f) || !f.yazar() || (f.dugum_var && f.dugum != biz.st_ino)) continue;
        struct statx sx {};
        const int n = static_cast<int>(std::strtol(e->d_name, nullptr, 10));
        if (::statx(n, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &sx) != 0 ||
            (::makedev(sx.stx_dev_major, sx.stx_dev_minor) == biz.st_dev && sx.stx_ino == biz.st_ino)) {
            yaziyoruz = true;
            break;
        }
    }
    ::closedir(d);
    return yaziyoruz;
}

// Açık dosyanın aygıtı, düğümü ve bağ sayısı, önbellekten: dosya sistemine
// uğramaz (donmuş bir FUSE paylaşımında beklemez). Dosya az önce açıldı:
// öznitelikleri tazedir.
bool dosya_bilgisi(int fd, struct stat& st) {
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO | STATX_NLINK, &sx) != 0) return false;
    st = {};
    st.st_dev = ::makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_ino = sx.stx_ino;
    st.st_nlink = sx.stx_nlink;
    return true;
}

std::vector<std::string> procta_yazanlar(int fd) {
    std::vector<std::string> yazanlar;
    struct stat biz {};
    if (!dosya_bilgisi(fd, biz)) return yazanlar;
    char yol[64];
    std::snprintf(yol, sizeof yol, "/proc/self/fdinfo/%d", fd);
    FdBilgisi kendi;
    if (!fdinfo_oku(AT_FDCWD, yol, kendi)) return yazanlar;
    // Dosyanın yolu (readlink: d_path, dosya sistemine uğramaz).
    std::snprintf(yol, sizeof yol, "/proc/self/fd/%d", fd);
    char b[4096];
    const ssize_t n = ::readlink(yol, b, sizeof b);
    if (n <= 0) return yazanlar;
    const std::string kendi_yolu(b, static_cast<std::size_t>(n));
    // Açık dosyalar önce bağlarının hedefiyle elenir (fdinfo'yu açmak bir
    // bağı okumanın üç katı sürer): dosya olmayanlar (soket, boru, anonim
    // düğüm) ve dosyanın tek adı varsa son bileşeni başka olanlar. Aynı
    // dosyanın yolu başka bir bağlamadan (bind, başka ad alanı) geçse de son
    // bileşeni aynıdır; yalnız dosyanın kendisi bir yere bağlanmışsa yol
    // bağlama noktasının adıyla biter: sürecin bağlama ad alanındaki böyle
    // bağlamaların adları da sayılır (ad alanı başına bir kez okunur). Öteki
    // adları (sert bağ) olan dosyada bu eleme yapılmaz; silinmiş bir addan
    // açılmış dosya (" (deleted)") da elenmez, bellekteki dosya (memfd:
    // "/memfd:<ad> (deleted)"; hiçbir klasöre bağlanamaz, Wayland
    // istemcileri, tarayıcılar binlercesini tutar) dışında.
    const std::string_view kendi_adi = son_bilesen(kendi_yolu);
    const bool ada_gore = biz.st_nlink <= 1 && n < static_cast<ssize_t>(sizeof b) && !kendi_adi.empty();
    struct AdAlani {
        std::vector<Baglama> baglamalar;    // mountinfo'su (ilk gerektiğinde bir kez okunur)
        bool baglamalar_okundu = false;
        std::vector<std::string> adlar;     // dosyanın o ad alanındaki adları
        bool okundu = false;                // adlar mountinfo'dan okundu
        int bakilan = 0;                    // adlar okunmadan fdinfo'suna bakılan açık dosyalar
    };
    // İlki bizim ad alanımız: dosyanın orada okunduğu yoldan ulaşılan adları
    // (okunan yol bir bağlamanın noktasıysa dosyanın asıl adı da); başka ad
    // alanlarında bu adlardan aranır.
    std::vector<AdAlani> ad_alanlari(1);
    // /proc/<pid>/ns/mnt bağının hedefinden ad_alanlari'ndaki sıraya.
    std::unordered_map<std::string, int> siralar;
    // Ad alanının bağlamaları; `pid` o ad alanındaki bir süreç (0: biz).
    auto baglamalari = [&](AdAlani& a, long pid) -> const std::vector<Baglama>& {
        if (!a.baglamalar_okundu) {
            a.baglamalar = mountinfo_oku(pid > 0 ? ("/proc/" + std::to_string(pid) + "/mountinfo").c_str()
                                                 : "/proc/self/mountinfo");
            a.baglamalar_okundu = true;
        }
        return a.baglamalar;
    };
    {
        char ns[128];
        const ssize_t k = ::readlink("/proc/self/ns/mnt", ns, sizeof ns);
        if (k > 0 && k < static_cast<ssize_t>(sizeof ns))
            siralar.emplace(std::string(ns, static_cast<std::size_t>(k)), 0);
    }
    // Bizim dosya sistemimizin aygıtı; bilinmiyorsa boş.
    const std::string* kendi_aygiti =
        kendi.bag >= 0 ? aygit_bul(baglamalari(ad_alanlari.front(), 0), kendi.bag) : nullptr;
    const std::string aygit = kendi_aygiti ? *kendi_aygiti : std::string();
    if (ada_gore)
        ad_alanlari.front().adlar =
            baglanan_adlar(baglamalari(ad_alanlari.front(), 0), {std::string(kendi_adi)}, aygit);
    ad_alanlari.front().okundu = true;
    // Sürecin ad alanı (ad_alanlari'nda sırası); bilinemezse -1 (eleme yapılmaz).
    auto ad_alani = [&](long pid) -> int {
        char ns_yolu[64], ns[128];
        std::snprintf(ns_yolu, sizeof ns_yolu, "/proc/%ld/ns/mnt", pid);
        const ssize_t k = ::readlink(ns_yolu, ns, sizeof ns);
        if (k <= 0 || k >= static_cast<ssize_t>(sizeof ns)) return -1;
        const auto [yer, yeni] = siralar.try_emplace(std::string(ns, static_cast<std::size_t>(k)),
                                                     static_cast<int>(ad_alanlari.size()));
        if (yeni) ad_alanlari.emplace_back();
        return yer->second;
    };
    // Açık dosya, adıyla, sürecin ad alanında dosyanın adlarından biri
    // olamaz mı (elenir). Başka bir ad alanının mountinfo'su (her satırı
    // çekirdekte yeniden yazılır) yüzlerce bağlamalı bir makinede onlarca
    // fdinfo'dan pahalıdır; kapsayıcılarda, korumalı hizmetlerde ad alanı
    // başına birkaç süreç olur: ad alanının ilk AD_ALANI_ESIGI açık
    // dosyasına fdinfo'dan bakılır (elenmez), fazlası olunca adları okunur.
    constexpr int AD_ALANI_ESIGI = 64;
    auto ada_gore_elenir = [&](int sira, long pid, std::string_view ad) {
        if (sira < 0) return false;
        AdAlani& a = ad_alanlari[static_cast<std::size_t>(sira)];
        if (!a.okundu) {
            if (++a.bakilan <= AD_ALANI_ESIGI) return false;
            a.adlar = baglanan_adlar(baglamalari(a, pid), ad_alanlari.front().adlar, aygit);
            a.okundu = true;
        }
        return std::find(a.adlar.begin(), a.adlar.end(), ad) == a.adlar.end();
    };
    // Başka bir bağlama, bizim dosyamızın dosya sistemi mi (aynı üst blok).
    // Bağlama numaraları bütün ad alanlarında tektir: numara okunmuş ad
    // alanlarının bağlamalarında, bulunmazsa sürecin ad alanınınkilerde
    // (kapsayıcı, korumalı uygulama) aranır. `sira` sürecin ad alanı (-2:
    // henüz aranmadı).
    auto ayni_dosya_sistemi = [&](long bag, int& sira, long pid) {
        if (bag == kendi.bag) return true;
        if (aygit.empty()) return false;
        for (const AdAlani& a : ad_alanlari)
            if (const std::string* g = aygit_bul(a.baglamalar, bag)) return *g == aygit;
        if (sira == -2) sira = ad_alani(pid);
        if (sira < 0) return false;
        const std::string* g = aygit_bul(baglamalari(ad_alanlari[static_cast<std::size_t>(sira)], pid), bag);
        return g && *g == aygit;
    };

    // Bir tanıtıcı tablosu (`kok`: "/proc/<pid>" ya da bir iş parçacığınınki,
    // "/proc/<pid>/task/<tid>") dosyamızı yazmak için açık tutuyor mu; `bos`:
    // tablo okundu ve hiç tanıtıcı yok; `kapali`: tablonun klasörüne girme
    // izni yok.
    auto tablo_tutuyor = [&](const char* kok, long pid, bool& bos, bool& kapali) {
        bos = false;
        kapali = false;
        std::snprintf(yol, sizeof yol, "%s/fd", kok);
        const int fd_dizini = ::open(yol, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_dizini < 0) {
            kapali = errno == EACCES || errno == EPERM;
            return false;
        }
        DIR* fdler = ::fdopendir(fd_dizini);
        if (!fdler) {
            ::close(fd_dizini);
            return false;
        }
        bos = true;
        int bilgi_dizini = -1;
        bool tutuyor = false;
        int sira = -2;   // sürecin ad alanı (-2: henüz aranmadı)
        while (const dirent* f = ::readdir(fdler)) {
            if (f->d_name[0] == '.') continue;
            bos = false;
            const ssize_t m = ::readlinkat(fd_dizini, f->d_name, b, sizeof b);
            if (m <= 0 || b[0] != '/') continue;
            const std::string_view hedef(b, static_cast<std::size_t>(m));
            if (ada_gore && m < static_cast<ssize_t>(sizeof b) && (!silinmis(hedef) || hedef.starts_with("/memfd:")) &&
                son_bilesen(hedef) != kendi_adi) {
                if (sira == -2) sira = ad_alani(pid);
                if (ada_gore_elenir(sira, pid, son_bilesen(hedef))) continue;
            }
            // mnt_id'siz (çok eski) çekirdekte dosya sistemi yalnız yolla ayırt edilir.
            if (kendi.bag < 0 && hedef != kendi_yolu) continue;
            if (bilgi_dizini < 0) {
                std::snprintf(yol, sizeof yol, "%s/fdinfo", kok);
                bilgi_dizini = ::open(yol, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (bilgi_dizini < 0) break;
            }
            FdBilgisi bilgi;
            if (!fdinfo_oku(bilgi_dizini, f->d_name, bilgi) || !bilgi.yazar()) continue;
            if (kendi.bag < 0) {
                tutuyor = true;
                break;
            }
            if (kendi.dugum_var && bilgi.dugum_var && bilgi.dugum != kendi.dugum) continue;
            if (!ayni_dosya_sistemi(bilgi.bag, sira, pid)) continue;
            // Aday bizim dosya sistemimizde: aynı dosya mı, ona yine o dosya
            // sisteminde (önbellekten) bakılır. Aynı üst blokta aynı düğüm
            // numarası başka bir dosyanın olabilir (btrfs alt birimleri);
            // ino'suz eski çekirdekte düğüm de buradan gelir.
            struct statx sx {};
            if (::statx(fd_dizini, f->d_name, AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_INO, &sx) == 0) {
                tutuyor = ::makedev(sx.stx_dev_major, sx.stx_dev_minor) == biz.st_dev && sx.stx_ino == biz.st_ino;
            } else if (errno == ENOSYS) {
                struct stat st {};
                tutuyor = ::fstatat(fd_dizini, f->d_name, &st, 0) == 0 && st.st_dev == biz.st_dev &&
                          st.st_ino == biz.st_ino;
            }
            if (tutuyor) break;
        }
        if (bilgi_dizini >= 0) ::close(bilgi_dizini);
        ::closedir(fdler);
        return tutuyor;
    };

    DIR* proc = ::opendir("/proc");
    if (!proc) return yazanlar;
    const pid_t ben = ::getpid();
    while (const dirent* e = ::readdir(proc)) {
        char* son = nullptr;
        const long pid = std::strtol(e->d_name, &son, 10);
        if (pid <= 0 || *son != '\0' || pid == ben) continue;
        char kok[64];
        std::snprintf(kok, sizeof kok, "/proc/%ld", pid);
        bool bos = false, kapali = false;
        bool tutuyor = tablo_tutuyor(kok, pid, bos, kapali);
        // Sürecin ilk iş parçacığı çıkmış, ötekiler sürüyorsa (main'i
        // pthread_exit'le biten program) /proc/<pid>/fd boştur; root
        // olmayan bir kullanıcı kendi böyle sürecinin klasörüne de giremez
        // (çekirdek onu, belleği kalmayan ilk iş parçacığı için, root'a
        // verir). Tanıtıcılar iş parçacıklarının klasörlerinde görünür (bir
        // tabloyu paylaşırlar: ilk okunabilen tabloya bakılır). Çekirdeğin iş
        // parçacıklarının da tablosu boştur; onların tek iş parçacığı
        // kendileridir. Klasörün bağ sayısı iş parçacığı sayısından iki
        // fazladır. Başka bir kullanıcının ya da kendini dökülemez kılmış
        // bir sürecin iş parçacıklarının klasörlerine de girilemez: ilkinde
        // bırakılır.
        std::snprintf(yol, sizeof yol, "/proc/%ld/task", pid);
        struct stat is_klasoru {};
        DIR* isler = !tutuyor && (bos || kapali) && ::stat(yol, &is_klasoru) == 0 && is_klasoru.st_nlink > 3
                         ? ::opendir(yol)
                         : nullptr;
        while (const dirent* i = isler ? ::readdir(isler) : nullptr) {
            if (i->d_name[0] == '.' || std::strtol(i->d_name, nullptr, 10) == pid) continue;
            std::snprintf(kok, sizeof kok, "/proc/%ld/task/%.20s", pid, i->d_name);
            tutuyor = tablo_tutuyor(kok, pid, bos, kapali);
            if (tutuyor || !bos) break;
        }
        if (isler) ::closedir(isler);
        if (tutuyor) yazanlar.push_back(program_adi(static_cast<pid_t>(pid)));
    }
    ::closedir(proc);
    return yazanlar;
}

}  // namespace

std::vector<std::string> baska_yazanlar(int fd) {
    std::vector<std::string> yazanlar = procta_yazanlar(fd);
    if (!yazanlar.empty() || kiraya_sor(fd) != KiraYaniti::Yazan) return yazanlar;
    // Çekirdek bir yazan görüyor, /proc'ta görünmüyor (ya da biziz).
    struct stat biz {};
    if (dosya_bilgisi(fd, biz) && !kendimiz_yaziyoruz(biz)) yazanlar.emplace_back();
    return yazanlar;
}

std::string yaziliyor_metni(const std::string& bas, const std::vector<std::string>& yazanlar, bool sonu_yarim) {
    std::vector<std::string> bilinen;
    for (const std::string& ad : yazanlar)
        if (!ad.empty() && std::find(bilinen.begin(), bilinen.end(), ad) == bilinen.end()) bilinen.push_back(ad);
    std::string liste;
    for (std::size_t i = 0; i < bilinen.size(); ++i)
        liste += (i == 0 ? "" : i + 1 == bilinen.size() ? " ve " : ", ") + bilinen[i];
    const bool cok = bilinen.size() > 1;
    if (sonu_yarim)
        return bas + "\n\nDosya tamamen yazılmamış görünüyor: sonu eksik ve " +
               (bilinen.empty() ? std::string("başka bir program")
                                : (cok ? "başka programlar (" : "başka bir program (") + liste + ")") +
               " dosyayı hâlâ yazmak için açık tutuyor. Bir kopyalama, eşitleme ya da kaydetme henüz bitmemiş "
               "olabilir. Bitmesini bekleyin ya da dosyayı " +
               (cok ? "o programlarda" : "o programda") + " kapatın; sonra dosyayı yeniden seçin. Hiçbir şey değişmedi.";
    return bas + "\n\nDosya " + (cok ? "başka programlarda" : "başka bir programda") + " yazmak için açık" +
           (bilinen.empty() ? "" : ": " + liste) + ". Dosyayı " + (cok ? "o programlarda" : "o programda") +
           " kapatın, sonra dosyayı yeniden seçin. Hiçbir şey değişmedi.";
}

// Baytların yeri önceden sıfırlanmaz: yeni bellek sayfalarına ilk yazma
// pahalıdır, dosya onlara bir kez okunur.
Goruntu al(int fd, std::uintmax_t sinir, void (*ilk_parcadan_sonra)()) {
    Goruntu g;
    if (::fstat(fd, &g.kimlik) != 0) throw GoruntuHatasi(GoruntuHatasi::Tur::Okunamadi, errno);
    if (!S_ISREG(g.kimlik.st_mode)) throw GoruntuHatasi(GoruntuHatasi::Tur::DosyaDegil, 0);
    if (g.kimlik.st_size < 0 || static_cast<std::uintmax_t>(g.kimlik.st_size) > sinir)
        throw GoruntuHatasi(GoruntuHatasi::Tur::Buyuk, 0);
    // Yazan varsa da baytlar okunur: reddin metni dosyanın yarım olup
    // olmadığını onlara bakarak söyler.
    std::vector<std::string> yazanlar = baska_yazanlar(fd);
    const std::size_t boy = static_cast<std::size_t>(g.kimlik.st_size);
    // Bir bayt fazlası: dosya okunurken büyüdüyse o da okunur.
    const std::size_t yer = boy + 1;
    g.veri.reset(new char[yer]);
    std::size_t okunan = 0;
    while (okunan < yer) {
        const ssize_t n = ::pread(fd, g.veri.get() + okunan, std::min(PARCA, yer - okunan), static_cast<off_t>(okunan));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw GoruntuHatasi(GoruntuHatasi::Tur::Okunamadi, errno);
        if (n == 0) break;
        if (okunan == 0 && static_cast<std::size_t>(n) < boy && ilk_parcadan_sonra) ilk_parcadan_sonra();
        okunan += static_cast<std::size_t>(n);
    }
    struct stat sonra {};
    const bool degisti = okunan != boy || ::fstat(fd, &sonra) != 0 || !ayni_kimlik(g.kimlik, sonra);
    if (yazanlar.empty()) yazanlar = baska_yazanlar(fd);
    if (!yazanlar.empty()) {
        g.boy = std::min(okunan, boy);
        throw GoruntuHatasi(std::move(yazanlar), std::make_shared<const Goruntu>(std::move(g)));
    }
    if (degisti) throw GoruntuHatasi(GoruntuHatasi::Tur::Degisti, 0);
    g.boy = boy;
    return g;
}

bool degismedi(int fd, const Goruntu& g, char* tampon, std::size_t tampon_boy) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !ayni_kimlik(g.kimlik, st)) return false;
    std::size_t okunan = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, tampon, tampon_boy, static_cast<off_t>(okunan));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return okunan == g.boy;
        const std::size_t m = static_cast<std::size_t>(n);
        if (okunan + m > g.boy || std::memcmp(tampon, g.veri.get() + okunan, m) != 0) return false;
        okunan += m;
    }
}

Goruntu yoldan_al(const char* yol, std::uintmax_t sinir) {
    Tanitici t{::open(yol, O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (t.fd < 0) throw GoruntuHatasi(GoruntuHatasi::Tur::Okunamadi, errno);
    Goruntu g = al(t.fd, sinir, [] { kanca("okurken"); });
    kanca("okundu");
    std::vector<char> tampon(PARCA);
    if (!degismedi(t.fd, g, tampon.data(), tampon.size())) throw GoruntuHatasi(GoruntuHatasi::Tur::Degisti, 0);
    return g;
}

namespace test {
void kanca_ayarla(Kanca k) {
    std::lock_guard<std::mutex> kilit(kanca_kilidi);
    kanca_kurulu.store(static_cast<bool>(k), std::memory_order_release);
    kanca_ref() = std::move(k);
}
}  // namespace test

}  // namespace dosya_goruntusu
