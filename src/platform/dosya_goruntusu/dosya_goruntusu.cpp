#include "platform/dosya_goruntusu/dosya_goruntusu.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace dosya_goruntusu {

namespace {

constexpr std::size_t PARCA = std::size_t{64} << 10;

std::mutex kanca_kilidi;
test::Kanca& kanca_ref() {
    static test::Kanca k;
    return k;
}

void kanca(std::string_view asama) {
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

bool ayni_kimlik(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

namespace {

// /proc/<pid>/fdinfo/<fd> dosyasının "flags:" satırı (sekizlik) yazma kipi mi.
bool yazma_kipinde(int fdinfo_dizini, const char* ad) {
    const int f = ::openat(fdinfo_dizini, ad, O_RDONLY | O_CLOEXEC);
    if (f < 0) return false;
    char b[512];
    const ssize_t n = ::read(f, b, sizeof b - 1);
    ::close(f);
    if (n <= 0) return false;
    b[n] = '\0';
    const char* p = std::strstr(b, "flags:");
    if (!p) return false;
    p += 6;
    while (*p == ' ' || *p == '\t') ++p;
    unsigned long bayraklar = 0;
    for (; *p >= '0' && *p <= '7'; ++p) bayraklar = bayraklar * 8 + static_cast<unsigned long>(*p - '0');
    const unsigned long kip = bayraklar & O_ACCMODE;
    return kip == O_WRONLY || kip == O_RDWR;
}

}  // namespace

bool baska_yazan_var(const struct stat& kimlik) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    const pid_t ben = ::getpid();
    bool var = false;
    char yol[64];
    while (!var) {
        const dirent* e = ::readdir(proc);
        if (!e) break;
        char* son = nullptr;
        const long pid = std::strtol(e->d_name, &son, 10);
        if (pid <= 0 || *son != '\0' || pid == ben) continue;
        std::snprintf(yol, sizeof yol, "/proc/%ld/fd", pid);
        const int fd_dizini = ::open(yol, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_dizini < 0) continue;
        DIR* fdler = ::fdopendir(fd_dizini);
        if (!fdler) {
            ::close(fd_dizini);
            continue;
        }
        while (const dirent* f = ::readdir(fdler)) {
            if (f->d_name[0] == '.') continue;
            struct stat st {};
            if (::fstatat(fd_dizini, f->d_name, &st, 0) != 0) continue;
            if (st.st_dev != kimlik.st_dev || st.st_ino != kimlik.st_ino) continue;
            std::snprintf(yol, sizeof yol, "/proc/%ld/fdinfo", pid);
            const int bilgi = ::open(yol, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (bilgi < 0) continue;
            var = yazma_kipinde(bilgi, f->d_name);
            ::close(bilgi);
            if (var) break;
        }
        ::closedir(fdler);
    }
    ::closedir(proc);
    return var;
}

// Baytların yeri önceden sıfırlanmaz: yeni bellek sayfalarına ilk yazma
// pahalıdır, dosya onlara bir kez okunur.
Goruntu al(int fd, std::uintmax_t sinir, void (*ilk_parcadan_sonra)()) {
    Goruntu g;
    if (::fstat(fd, &g.kimlik) != 0) throw GoruntuHatasi(GoruntuHatasi::Tur::Okunamadi, errno);
    if (!S_ISREG(g.kimlik.st_mode)) throw GoruntuHatasi(GoruntuHatasi::Tur::DosyaDegil, 0);
    if (g.kimlik.st_size < 0 || static_cast<std::uintmax_t>(g.kimlik.st_size) > sinir)
        throw GoruntuHatasi(GoruntuHatasi::Tur::Buyuk, 0);
    if (baska_yazan_var(g.kimlik)) throw GoruntuHatasi(GoruntuHatasi::Tur::Yaziliyor, 0);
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
    if (okunan != boy || ::fstat(fd, &sonra) != 0 || !ayni_kimlik(g.kimlik, sonra))
        throw GoruntuHatasi(GoruntuHatasi::Tur::Degisti, 0);
    if (baska_yazan_var(g.kimlik)) throw GoruntuHatasi(GoruntuHatasi::Tur::Yaziliyor, 0);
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
    kanca_ref() = std::move(k);
}
}  // namespace test

}  // namespace dosya_goruntusu
