/*
 * Serves a one-file FUSE filesystem by speaking the raw /dev/fuse protocol. kur forks a child that
 * enters a private mount namespace and mounts the filesystem. The child sends the /dev/fuse
 * descriptor back over a socketpair, then opens the file and blocks on the bitir pipe. A service
 * thread in this process polls that descriptor and the uyandir_ pipe, and yanitla answers each
 * request from fixed attributes and the ICERIK bytes. After dondur, requests from this process
 * tree are recorded and the connection is closed instead of answered. kilit_ guards fuse_ and
 * takilanlar_, which several threads touch.
 */
#include "donan_dosya_sistemi.h"

#include <linux/fuse.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

// The file's node id in LOOKUP replies and in the inode invalidation; the root uses FUSE_ROOT_ID.
constexpr std::uint64_t DOSYA_DUGUMU = 2;
// The bytes every READ returns; the file's reported size is also their length, 6.
constexpr std::string_view ICERIK = "deneme";

// Çocuğun kurulum adımları (hata bildiriminde).
enum Adim : int { TAMAM = 0, AD_ALANI = 1, AYGIT = 4, BAGLAMA = 5, ACMA = 7 };

// Turns a step number from the child's report into the text used in kurulamadi_; unknown numbers
// give "?".
const char* adim_adi(int a) {
    switch (a) {
        case AD_ALANI: return "özel bağlama ad alanı";
        case AYGIT: return "/dev/fuse açılışı";
        case BAGLAMA: return "FUSE bağlaması (mount)";
        case ACMA: return "dosyanın açılışı";
    }
    return "?";
}

// fork'tan sonra çocukta (çok iş parçacıklı süreçten): yalnız sistem çağrıları.
void sayi_ekle(char*& p, unsigned long v) {
    // Digits come out least significant first into b and are copied back reversed: 305 fills b
    // with '5','0','3' and appends "305". The do-while writes "0" for zero, and 24 bytes hold the
    // 20 digits of any 64-bit value.
    char b[24];
    int n = 0;
    do {
        b[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n) *p++ = b[--n];
}

bool dosyaya_yaz(const char* yol, const char* metin) {
    const int fd = ::open(yol, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Success means one write call sent the whole string.
    const bool tamam = ::write(fd, metin, std::strlen(metin)) == static_cast<ssize_t>(std::strlen(metin));
    ::close(fd);
    return tamam;
}

// Sends {step, errno} as one 8-byte message. A valid fd travels as SCM_RIGHTS ancillary data, so
// the receiver gets its own descriptor for the same open file. Sends interrupted by EINTR are
// retried and other failures are ignored; MSG_NOSIGNAL avoids SIGPIPE if the parent has already
// closed its end.
void bildir(int soket, int adim, int hata, int fd = -1) {
    int v[2] = {adim, hata};
    iovec iov{v, sizeof v};
    msghdr m{};
    m.msg_iov = &iov;
    m.msg_iovlen = 1;
    alignas(cmsghdr) char kontrol[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        m.msg_control = kontrol;
        m.msg_controllen = sizeof kontrol;
        cmsghdr* c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    while (::sendmsg(soket, &m, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void cocuk(int soket, int bitir, const char* nokta, const char* dosya, const OzelBaglamaAdAlani& ad_alani,
                        uid_t uid, gid_t gid, int kip, bool okuma_ver) {
    // dur reads errno when it is called, so it must run right after the call that failed.
    auto dur = [&](int adim) {
        bildir(soket, adim, errno);
        ::_exit(1);
    };
    if (const int hata = ad_alani.gec()) {
        errno = hata;
        dur(AD_ALANI);
    }
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) dur(AYGIT);
    // Builds the mount data, for example fd=5,rootmode=40000,user_id=1000,group_id=1000, with
    // ,allow_other added only when okuma_ver is set and the process runs as root.
    char secenek[128] = "fd=";
    char* p = secenek + 3;
    sayi_ekle(p, static_cast<unsigned long>(fuse));
    for (const char* s = ",rootmode=40000,user_id="; *s;) *p++ = *s++;
    sayi_ekle(p, uid);
    for (const char* s = ",group_id="; *s;) *p++ = *s++;
    sayi_ekle(p, gid);
    if (okuma_ver && ::geteuid() == 0)
        for (const char* s = ",allow_other"; *s;) *p++ = *s++;
    *p = '\0';
    // The mount happens after gec, so it lands in the private namespace.
    if (::mount("tovalin_donan", nokta, "fuse", MS_NOSUID | MS_NODEV, secenek) != 0) dur(BAGLAMA);
    // The descriptor must reach the parent before the open below. Opening a file on this mount
    // sends requests that only the parent's service thread answers.
    bildir(soket, TAMAM, 0, fuse);
    ::close(fuse);
    const int h = ::open(dosya, kip | O_CLOEXEC);
    // The read-only descriptor is opened only in the okuma_ver setup and only after the main open
    // succeeded; otherwise -1 is reported and no descriptor is attached.
    const int okuma = h >= 0 && okuma_ver ? ::open(dosya, O_RDONLY | O_CLOEXEC) : -1;
    const bool acildi = h >= 0 && (okuma >= 0 || !okuma_ver);
    bildir(soket, acildi ? TAMAM : ACMA, acildi ? 0 : errno, okuma);
    if (okuma >= 0) ::close(okuma);
    char c;
    // Keeps h open until the parent closes bitir_ and read sees end of file.
    while (::read(bitir, &c, 1) > 0 || errno == EINTR) {
    }
    ::_exit(0);
}

// Çocuğun bildirimi (ve varsa tanıtıcısı: bu süreçte exec'te kapanır).
bool bildirim_al(int soket, int& adim, int& hata, int* fd) {
    // Returns false unless exactly the 8-byte pair arrived; for example, 0 bytes arrive when the
    // child exited without reporting. MSG_CMSG_CLOEXEC marks a received descriptor close-on-exec.
    // If no SCM_RIGHTS message came, *fd keeps its earlier value.
    int v[2] = {-1, 0};
    iovec iov{v, sizeof v};
    msghdr m{};
    m.msg_iov = &iov;
    m.msg_iovlen = 1;
    alignas(cmsghdr) char kontrol[CMSG_SPACE(sizeof(int))] = {};
    m.msg_control = kontrol;
    m.msg_controllen = sizeof kontrol;
    ssize_t n;
    while ((n = ::recvmsg(soket, &m, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (n != static_cast<ssize_t>(sizeof v)) return false;
    adim = v[0];
    hata = v[1];
    if (fd)
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) std::memcpy(fd, CMSG_DATA(c), sizeof *fd);
    return true;
}

// `pid` (iş parçacığı numarası da olabilir) bu süreç ya da bir alt süreci mi.
bool bizden(pid_t pid) {
    // Walks up the parent chain through /proc/<pid>/status and compares each Tgid with our pid. A
    // thread id resolves to its process on the first step, and a grandchild matches on the third
    // step. The walk stops at pid 1, after 32 levels, or when a status file yields no Tgid or
    // PPid.
    const pid_t ben = ::getpid();
    for (int derinlik = 0; pid > 1 && derinlik < 32; ++derinlik) {
        std::ifstream f("/proc/" + std::to_string(pid) + "/status");
        long tgid = -1, ppid = -1;
        for (std::string satir; std::getline(f, satir);) {
            if (satir.rfind("Tgid:", 0) == 0) tgid = std::stol(satir.substr(5));
            if (satir.rfind("PPid:", 0) == 0) ppid = std::stol(satir.substr(5));
        }
        if (tgid == ben) return true;
        if (tgid < 0 || ppid < 0) return false;
        pid = static_cast<pid_t>(ppid);
    }
    return false;
}

// Names the requests expected on this mount for the takilanlar_ record; any other request becomes
// "istek <number>".
std::string istek_adi(std::uint32_t islem) {
    switch (islem) {
        case FUSE_LOOKUP: return "LOOKUP";
        case FUSE_GETATTR: return "GETATTR";
        case FUSE_OPEN: return "OPEN";
        case FUSE_READ: return "READ";
        case FUSE_FLUSH: return "FLUSH";
    }
    return "istek " + std::to_string(islem);
}

// The root is a 0755 directory owned by the current uid. Any other node is a 0644 regular file of
// ICERIK's size, owned by sahip and carrying the local file's inode number.
fuse_attr oznitelik(std::uint64_t dugum, std::uint64_t dosya_dugumu, uid_t sahip) {
    fuse_attr a{};
    a.ino = dugum == FUSE_ROOT_ID ? dugum : dosya_dugumu;
    a.nlink = 1;
    a.uid = dugum == FUSE_ROOT_ID ? ::getuid() : sahip;
    a.gid = ::getgid();
    a.blksize = 4096;
    if (dugum == FUSE_ROOT_ID) {
        a.mode = S_IFDIR | 0755;
        a.nlink = 2;
    } else {
        a.mode = S_IFREG | 0644;
        a.size = ICERIK.size();
        a.blocks = 1;
    }
    return a;
}

}  // namespace

// Each map line maps the current id to itself for one id, for example "1000 1000 1". The lines are
// built before fork so that gec only writes ready-made strings.
OzelBaglamaAdAlani::OzelBaglamaAdAlani()
    : kok_(::geteuid() == 0),
      uid_esi_(std::to_string(::getuid()) + " " + std::to_string(::getuid()) + " 1\n"),
      gid_esi_(std::to_string(::getgid()) + " " + std::to_string(::getgid()) + " 1\n") {}

int OzelBaglamaAdAlani::gec() const {
    // As root, a new mount namespace is enough. Otherwise the same call also creates a user
    // namespace, which gives the right to mount.
    if (::unshare(kok_ ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) return errno;
    // setgroups must be denied before an unprivileged process may write gid_map. EPERM stands in
    // when errno is 0, so a failure never returns 0.
    if (!kok_ && (!dosyaya_yaz("/proc/self/setgroups", "deny") || !dosyaya_yaz("/proc/self/uid_map", uid_esi_.c_str()) ||
                  !dosyaya_yaz("/proc/self/gid_map", gid_esi_.c_str())))
        return errno ? errno : EPERM;
    // Bağlamalar yalnız bu ad alanında kalır (paylaşılan köke yayılmaz).
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
    return 0;
}

// Default setup: the current uid owns the file, the child opens it O_RDWR, and no read descriptor
// is handed over.
DonanDosyaSistemi::DonanDosyaSistemi(const std::filesystem::path& yerel_dosya) {
    kur(yerel_dosya, ::getuid(), O_RDWR, false);
    if (!kurulamadi_.empty()) std::fprintf(stderr, "Donan dosya sistemi kurulamadı: %s\n", kurulamadi_.c_str());
}

DonanDosyaSistemi::DonanDosyaSistemi(const std::filesystem::path& yerel_dosya, uid_t sahip, int kip) {
    kur(yerel_dosya, sahip, kip, true);
    if (!kurulamadi_.empty()) std::fprintf(stderr, "Donan dosya sistemi kurulamadı: %s\n", kurulamadi_.c_str());
}

// The order matters. The first report and the start of the service thread must come before the
// second report, because the child's open waits on requests only that thread answers.
void DonanDosyaSistemi::kur(const std::filesystem::path& yerel_dosya, uid_t sahip, int kip, bool okuma_ver) {
    sahip_ = sahip;
    okuma_ver_ = okuma_ver;
    struct stat st {};
    // If stat fails, dugum_ keeps its default of 2.
    if (::stat(yerel_dosya.c_str(), &st) == 0) dugum_ = static_cast<std::uint64_t>(st.st_ino);
    ad_ = yerel_dosya.filename().string();
    // The mount point is a donan_paylasim folder next to the local file, and the file appears in
    // it under the same name.
    const std::filesystem::path nokta = yerel_dosya.parent_path() / "donan_paylasim";
    std::filesystem::create_directories(nokta);
    const std::string nokta_yolu = nokta.string(), dosya_yolu = (nokta / ad_).string();
    const OzelBaglamaAdAlani ad_alani;
    int soket[2], bitir[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, soket) != 0 || ::pipe2(bitir, O_CLOEXEC) != 0 ||
        ::pipe2(uyandir_, O_CLOEXEC) != 0) {
        kurulamadi_ = std::string("soket kurulamadı: ") + std::strerror(errno);
        return;
    }
    cocuk_ = ::fork();
    if (cocuk_ == 0) {
        ::close(soket[0]);
        ::close(bitir[1]);
        cocuk(soket[1], bitir[0], nokta_yolu.c_str(), dosya_yolu.c_str(), ad_alani, ::getuid(), ::getgid(), kip,
              okuma_ver);
    }
    ::close(soket[1]);
    ::close(bitir[0]);
    bitir_ = bitir[1];
    int adim = -1, hata = 0;
    auto neden = [&](int a, int h) {
        return std::string("FUSE dosya sistemi kurulamadı: ") + adim_adi(a) + " başarısız (" + std::strerror(h) + ")";
    };
    // On failure is_ is never started, so the destructor only closes descriptors and reaps the
    // child. When nothing arrived, adim stays -1 and the "ended without reporting" text is chosen.
    if (cocuk_ < 0 || !bildirim_al(soket[0], adim, hata, &fuse_) || adim != TAMAM || fuse_ < 0) {
        kurulamadi_ = cocuk_ < 0 ? "fork başarısız" : adim > 0 ? neden(adim, hata) : "çocuk süreç bildirmeden bitti";
        ::close(soket[0]);
        return;
    }
    // Okuma beklemez: istek yoksa hizmet yeniden poll'a döner.
    ::fcntl(fuse_, F_SETFL, ::fcntl(fuse_, F_GETFL) | O_NONBLOCK);
    is_ = std::thread([this] { hizmet(); });
    // The second report says whether the child opened the file, and in the owned setup it carries
    // okuma_. If it fails, the running thread is stopped later by the destructor.
    if (!bildirim_al(soket[0], adim, hata, &okuma_) || adim != TAMAM)
        kurulamadi_ = adim > 0 ? neden(adim, hata) : "çocuk süreç bildirmeden bitti";
    ::close(soket[0]);
}

// Wakes hizmet through uyandir_ and joins it before kes closes fuse_. Closing bitir_ then lets the
// child release the file and exit, and waitpid reaps it when a child was forked.
DonanDosyaSistemi::~DonanDosyaSistemi() {
    // Hizmet iş parçacığı önce durur: beklediği tanıtıcı onun beklemesi
    // sürdükçe kapanmış sayılmaz.
    if (is_.joinable()) {
        const char c = 0;
        (void)!::write(uyandir_[1], &c, 1);
        is_.join();
    }
    kes();
    if (okuma_ >= 0) ::close(okuma_);
    for (int fd : uyandir_)
        if (fd >= 0) ::close(fd);
    if (bitir_ >= 0) ::close(bitir_);
    if (cocuk_ > 0) {
        int durum = 0;
        while (::waitpid(cocuk_, &durum, 0) < 0 && errno == EINTR) {
        }
    }
}

// Bağlantıyı keser: son tanıtıcı kapanınca çekirdek bağlantıyı sonlandırır,
// bekleyen ve sonraki istekler hemen hata alır.
void DonanDosyaSistemi::kes() {
    // Taking the lock keeps the close from racing with hizmet reading fuse_ and with a reply
    // written by yanitla.
    std::lock_guard<std::mutex> k(kilit_);
    if (fuse_ >= 0) ::close(fuse_);
    fuse_ = -1;
}

// donuk_ is set before the lock is taken, so requests handled from then on are treated as stalls.
// The notification is unsolicited: unique stays 0 and the notify code goes in the error field.
// Nothing is sent once the connection is cut.
void DonanDosyaSistemi::dondur() {
    donuk_ = true;
    std::lock_guard<std::mutex> k(kilit_);
    if (fuse_ < 0) return;
    fuse_out_header h{};
    fuse_notify_inval_inode_out b{};
    h.len = sizeof h + sizeof b;
    h.error = FUSE_NOTIFY_INVAL_INODE;
    b.ino = DOSYA_DUGUMU;
    b.off = -1;   // yalnız öznitelikler
    iovec v[2] = {{&h, sizeof h}, {&b, sizeof b}};
    (void)!::writev(fuse_, v, 2);
}

std::vector<std::string> DonanDosyaSistemi::takilanlar() const {
    std::lock_guard<std::mutex> k(kilit_);
    return takilanlar_;
}

// Reads fuse_ under the lock each round, so a kes from yanitla or the destructor ends the loop.
// The 128 KiB buffer (1<<17) takes one request per read. The loop returns when the wake pipe
// fires, or on a poll or read error outside the listed retry cases.
void DonanDosyaSistemi::hizmet() {
    std::vector<char> tampon(std::size_t{1} << 17);
    for (;;) {
        int fd;
        {
            std::lock_guard<std::mutex> k(kilit_);
            fd = fuse_;
        }
        if (fd < 0) return;
        pollfd p[2] = {{fd, POLLIN, 0}, {uyandir_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents) return;
        const ssize_t n = ::read(fd, tampon.data(), tampon.size());
        if (n < 0) {
            // EAGAIN is expected because fuse_ was made non-blocking.
            if (errno == EINTR || errno == ENOENT || errno == EAGAIN) continue;
            return;   // ENODEV: bağlama kalktı
        }
        // Messages shorter than a request header are dropped.
        if (static_cast<std::size_t>(n) >= sizeof(fuse_in_header)) yanitla(tampon.data(), static_cast<std::size_t>(n));
    }
}

void DonanDosyaSistemi::yanitla(const char* istek, std::size_t boy) {
    fuse_in_header g;
    std::memcpy(&g, istek, sizeof g);
    const char* govde = istek + sizeof g;
    const std::size_t govde_boy = boy - sizeof g;
    // Yanıt beklemeyen istekler.
    if (g.opcode == FUSE_FORGET || g.opcode == FUSE_BATCH_FORGET || g.opcode == FUSE_INTERRUPT) return;
    // While frozen, a request from this process tree is logged and then answered by closing the
    // connection, so the caller gets an error instead of a wait.
    if (donuk_ && bizden(static_cast<pid_t>(g.pid))) {
        {
            std::lock_guard<std::mutex> k(kilit_);
            takilanlar_.push_back(istek_adi(g.opcode) + ", süreç " + std::to_string(g.pid));
        }
        kes();
        return;
    }
    int hata = 0;
    std::string yanit;
    auto ekle = [&](const auto& v) { yanit.append(reinterpret_cast<const char*>(&v), sizeof v); };
    switch (g.opcode) {
        // Replies with the kernel's minor version, capped at the compiled one. Only the received
        // body length is copied, so a shorter init_in leaves the remaining fields zero.
        case FUSE_INIT: {
            fuse_init_in i{};
            std::memcpy(&i, govde, std::min(govde_boy, sizeof i));
            fuse_init_out o{};
            o.major = FUSE_KERNEL_VERSION;
            o.minor = std::min<std::uint32_t>(i.minor, FUSE_KERNEL_MINOR_VERSION);
            o.max_readahead = i.max_readahead;
            o.max_background = 16;
            o.congestion_threshold = 12;
            o.max_write = 4096;
            o.time_gran = 1;
            ekle(o);
            break;
        }
        case FUSE_LOOKUP: {
            // Only the name ad_ directly under the root resolves; anything else gets ENOENT.
            if (g.nodeid != FUSE_ROOT_ID || std::string_view(govde, strnlen(govde, govde_boy)) != ad_) {
                hata = -ENOENT;
                break;
            }
            fuse_entry_out e{};
            e.nodeid = DOSYA_DUGUMU;
            e.generation = 1;
            e.entry_valid = 3600;   // ad önbellekte kalır; öznitelikler hiç kalmaz
            e.attr = oznitelik(DOSYA_DUGUMU, dugum_, sahip_);
            ekle(e);
            break;
        }
        case FUSE_GETATTR:
        case FUSE_SETATTR: {
            fuse_attr_out a{};
            a.attr = oznitelik(g.nodeid, dugum_, sahip_);
            ekle(a);
            break;
        }
        case FUSE_OPEN:
        case FUSE_OPENDIR: {
            fuse_open_out o{};
            o.fh = 1;
            ekle(o);
            break;
        }
        case FUSE_READ: {
            fuse_read_in r{};
            std::memcpy(&r, govde, std::min(govde_boy, sizeof r));
            // substr clamps to the content. Offset 2 with size 100 returns "neme", and offsets of
            // 6 or more return an empty body, which means end of file.
            if (r.offset < ICERIK.size()) yanit = ICERIK.substr(r.offset, r.size);
            break;
        }
        case FUSE_FLUSH:
            // Sahipli kurulumda kapanışlar FLUSH göndermez (çekirdek ENOSYS'i
            // bir kez alınca bir daha sormaz: kurulumda çocuk okuma
            // tanıtıcısını kapatırken alır). Okuma tanıtıcısının bir alt
            // süreçteki kopyası, donduktan sonra süreç biterken kapanır: bu
            // bir takılma değildir.
            if (okuma_ver_) hata = -ENOSYS;
            break;
        case FUSE_RELEASE:
        case FUSE_RELEASEDIR:
        case FUSE_FSYNC:
        case FUSE_ACCESS:
        case FUSE_DESTROY: break;
        // Any other opcode gets ENOSYS.
        default: hata = -ENOSYS;
    }
    fuse_out_header c{};
    c.unique = g.unique;
    c.error = hata;
    // Error replies carry only the header, and writev then sends one iovec.
    if (hata) yanit.clear();
    c.len = static_cast<std::uint32_t>(sizeof c + yanit.size());
    iovec v[2] = {{&c, sizeof c}, {yanit.data(), yanit.size()}};
    // The write happens under the lock, so it never goes to a descriptor that kes has just closed.
    std::lock_guard<std::mutex> k(kilit_);
    if (fuse_ >= 0) (void)!::writev(fuse_, v, yanit.empty() ? 1 : 2);
}

}  // namespace test
