/*
 * Reads PDF files in a separate reader program and turns its output into results. calistir checks
 * the file and starts the reader with the checked file on descriptor 3 and with time, memory and
 * output limits. It collects the reader's standard output into a growing mmap buffer while
 * watching a shared stop pipe, then kills and reaps the process. metin_iletisi, sablon_iletisi or
 * onizleme_iletisi validates the whole message before anything is returned. OkunanPdf keeps the
 * raw message and per-page offsets and decodes a page's text or tables only when asked. Test
 * setters under ayar_kilidi override the program, limits, share multiplier and hook for later
 * runs.
 */
#include "platform/okuma_sureci/okuma_sureci.h"

#include "platform/kaynak_yolu/kaynak_yolu.h"
#include "platform/okuma_sureci/ileti.h"

#include "okuyucu_derleme_yolu.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace okuma_sureci {

namespace {

namespace fs = std::filesystem;
namespace il = okuma_iletisi;

constexpr std::size_t MB = std::size_t{1} << 20;
// Okuyucunun standart çıktısının üst sınırı, kipe göre. Önizleme: resimler
// (ONIZLEME_BAYT_SINIRI) ve kayıtları.
constexpr std::size_t ONIZLEME_CIKTI_SINIRI = ONIZLEME_BAYT_SINIRI + 64 * MB;
// Metin ve tablolar: okuma sınırları içindeki bir dosyanın iletisi. Basılan
// metnin her baytı en çok bir karakterdir (UTF-8'de en çok 4 bayt, ardından
// bir ayraç); bu metin sayfa metinlerinde ve bir kez de tablo hücrelerinde
// gelir. Tablonun her yeri en çok 64 bayttır (iki bayrak, metin uzunluğu,
// kutu, satır ve tablo başlığından payı). Sayfa kayıtları sayfa başına 23
// bayt; 16 MB 700.000 sayfaya yeter (okuyucu sayfa başına ~19 KB bellek
// tutar: 448 MB'ı ~23.000 sayfalık bir dosyaya yeter). Toplam ~157 MB;
// 2.000 sayfalık liste metin olarak 2,3 MB, tablolarıyla ~16 MB yazar.
constexpr std::size_t METIN_CIKTI_SINIRI =
    2 * 5 * pdf_okuma::DOSYA_METIN_SINIRI + 64 * pdf_okuma::DOSYA_TABLO_SINIRI + 16 * MB;
// Şablon denetimi: sayfa sayısı ve denetlenen temiz kopya (dosya en çok
// DOSYA_BOYUT_SINIRI; kopyası akışları olduğu gibi taşır, nesne akışlarının
// açılan nesneleri ve yeni çapraz başvuru tablosu için pay).
constexpr std::size_t SABLON_CIKTI_SINIRI = DOSYA_BOYUT_SINIRI + 64 * MB;

// Any other mode, that is "metin" and "metin_tablo", gets the text limit.
std::size_t cikti_siniri(const std::string& kip) {
    if (kip == "onizleme") return ONIZLEME_CIKTI_SINIRI;
    if (kip == "sablon") return SABLON_CIKTI_SINIRI;
    return METIN_CIKTI_SINIRI;
}
// Hata akışından saklanan (konsola yazılan) kısım.
constexpr std::size_t HATA_AKISI_SINIRI = std::size_t{64} << 10;

// Guards the ozel_* overrides below. Zero or empty means "use the default". calistir copies them
// under the lock once per run, so a change affects only later runs.
std::mutex ayar_kilidi;
std::string ozel_program;
int ozel_sure_ms = 0;
std::size_t ozel_bellek = 0;
double ozel_pay_carpani = 0;
std::string ozel_kanca_asamasi, ozel_kanca_yolu;

// Set by hepsini_durdur and checked at the start of each run. Runs already waiting are woken
// through the pipe instead.
std::atomic<bool> durduruldu{false};
// Counts live Surec objects, including a run whose spawn failed, until its destructor ends.
std::atomic<int> calisan{0};

// Durdurma borusu: hepsini_durdur bir bayt yazar ve kimse okumaz; bekleyen
// ve sonra bekleyecek her okuma onu okunabilir görür.
int durdurma_borusu[2] = {-1, -1};
// The pipe is created lazily, once. If that fails both ends stay -1: poll ignores the -1 entry,
// and stopping then works only through the durduruldu check at the start of a run.
std::once_flag boru_bayragi;

int durdurma_okuma_ucu() {
    std::call_once(boru_bayragi, [] {
        // Non-blocking so that hepsini_durdur's write and durdurmayi_kaldir's draining never
        // block; close-on-exec keeps it out of the reader.
        if (::pipe2(durdurma_borusu, O_CLOEXEC | O_NONBLOCK) != 0) durdurma_borusu[0] = durdurma_borusu[1] = -1;
    });
    return durdurma_borusu[0];
}

// Messages show only the last path component.
std::string dosya_adi(const std::string& yol) { return fs::path(yol).filename().string(); }

std::string durdurma_metni(const std::string& yol) {
    return "PDF dosyasının okunması program kapanırken durduruldu: " + dosya_adi(yol);
}

// Okuyucu programı: testlerin verdiği; programın yanındaki; kaynak
// klasöründeki; derlemenin yazdığı yer.
std::string okuyucu_yolu() {
    {
        // A test override is returned without any check that it exists or can be run.
        std::lock_guard<std::mutex> k(ayar_kilidi);
        if (!ozel_program.empty()) return ozel_program;
    }
    std::vector<fs::path> adaylar;
    std::error_code ec;
    // /proc/self/exe gives the real location of the running binary. Without it that candidate is
    // skipped.
    const fs::path kendisi = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) adaylar.push_back(kendisi.parent_path() / "tovalin_okuyucu");
    adaylar.push_back(fs::path(kaynak_koku().toStdString()) / "tovalin_okuyucu");
    adaylar.emplace_back(TOVALIN_OKUYUCU_DERLEME_YOLU);
    // The first candidate that is a regular file and executable wins; the error text names only
    // the first candidate.
    for (const fs::path& a : adaylar)
        if (fs::is_regular_file(a, ec) && ::access(a.c_str(), X_OK) == 0) return a.string();
    throw pdf_okuma::PdfOkumaHatasi(
        "PDF okuyucusu (tovalin_okuyucu) bulunamadı; program eksik kurulmuş olabilir. Programı yeniden kurun.\nAranan: " +
        adaylar.front().string());
}

// Okuyucuyu bitiren sinyal, Türkçe sözcüklerle.
std::string sinyal_adi(int s) {
    switch (s) {
        case SIGSEGV: return "bellek erişim hatası";
        case SIGBUS: return "veri yolu hatası";
        case SIGABRT: return "kendini durdurdu";
        case SIGKILL: return "öldürüldü";
        case SIGXCPU: return "işlemci süresi sınırı";
        case SIGXFSZ: return "dosya yazma sınırı: okuyucu bir dosyaya yazmaya çalıştı";
        case SIGFPE: return "aritmetik hata";
        case SIGILL: return "geçersiz komut";
        case SIGSYS: return "geçersiz sistem çağrısı";
        case SIGTRAP: return "hata ayıklama tuzağı";
        case SIGPIPE: return "yazdığı boru kapandı";
        case SIGTERM: return "sonlandırıldı";
        case SIGINT: return "kesildi";
        case SIGHUP: return "bağlantısı koptu";
        case SIGQUIT: return "çıkış isteğiyle durdu";
        case SIGALRM: return "zamanlayıcı sinyaliyle durdu";
        default: return "bilinmeyen bir sinyalle durdu (" + std::to_string(s) + ")";
    }
}

std::string durma_metni(const std::string& yol, const std::string& neden) {
    return "PDF dosyası okunamadı: " + dosya_adi(yol) + "\n\nPDF okuyucusu dosyayı okurken beklenmedik biçimde durdu (" +
           neden +
           "). Dosya bozuk ya da kasıtlı olarak hazırlanmış olabilir. Program ve kayıtlarınız bundan etkilenmedi; "
           "hiçbir şey değişmedi.";
}

// Okuyucunun yanıtını alırken ya da çözerken programın belleği yetmedi.
[[noreturn]] void bellek_yetmedi(const std::string& yol) {
    // Also used for bad_alloc while decoding, so every failure of the program's own memory gives
    // this text.
    throw pdf_okuma::OkumaSiniriAsildi(
        "PDF dosyası okunmadı: " + dosya_adi(yol) +
        "\n\nDosyadan okunanlar için programın belleği yetmedi. Dosya çok büyük, bozuk ya da kasıtlı olarak "
        "hazırlanmış olabilir; başka programları kapatıp yeniden deneyebilirsiniz. Hiçbir şey değişmedi.");
}

// Okuyucu başlatılamadı (boru ya da süreç kurulamadı): nedeni Türkçe.
pdf_okuma::PdfOkumaHatasi baslatilamadi(const std::string& yol, int hata) {
    // Sorts errno values into resource exhaustion, descriptor limits and a missing or unrunnable
    // reader; any other code is shown as its number.
    std::string neden;
    if (hata == ENOMEM || hata == EAGAIN)
        neden = "Bilgisayarın belleği ya da süreç sayısı yetmedi; başka programları kapatıp yeniden deneyin.";
    else if (hata == EMFILE || hata == ENFILE)
        neden = "Açık dosya sayısı sınırına ulaşıldı; programı yeniden başlatıp yeniden deneyin.";
    else if (hata == ENOENT || hata == EACCES || hata == ENOEXEC)
        neden = "Okuyucu programı (tovalin_okuyucu) programın yanında bulunamadı ya da çalıştırılamadı; programı "
                "yeniden kurun.";
    else
        neden = "Sistem hata kodu " + std::to_string(hata) + ".";
    return pdf_okuma::PdfOkumaHatasi("PDF dosyası okunamadı: " + dosya_adi(yol) +
                                     "\n\nPDF okuyucusu başlatılamadı. " + neden + " Hiçbir şey değişmedi.");
}

// Okuyucu bir bellek ayırması başarısız olunca durdu mu (kütüphanelerin ve
// C++ çalışma ortamının hata akışına yazdıkları).
bool bellek_yetmeyip_durdu(const std::string& hata_akisi) {
    // A plain substring search, consulted only when the reader was ended by a signal.
    for (const char* iz : {"Out of memory", "out of memory", "std::bad_alloc", "Cannot allocate memory"})
        if (hata_akisi.find(iz) != std::string::npos) return true;
    return false;
}

// Çalışan okuyucu: bittiğinde (ya da hata yolunda) öldürülür, beklenir,
// boruları kapanır.
class Surec {
public:
    // Constructed before the pipes exist, so the destructor also cleans up after a failed start.
    Surec() { ++calisan; }
    ~Surec() {
        // The reader is made leader of its own process group at spawn. Killing -pid_ therefore
        // also reaches any processes it started, and waitpid then reaps it so no zombie is left.
        if (pid_ > 0) {
            ::kill(-pid_, SIGKILL);
            ::kill(pid_, SIGKILL);
            int durum = 0;
            while (::waitpid(pid_, &durum, 0) < 0 && errno == EINTR) {
            }
        }
        // Only the read ends are held here; the write ends are closed right after the spawn.
        for (int fd : {cikis_, hata_})
            if (fd >= 0) ::close(fd);
        --calisan;
    }
    Surec(const Surec&) = delete;
    Surec& operator=(const Surec&) = delete;

    // Stays -1 until a spawn succeeds, so a destructor that runs earlier kills nothing.
    pid_t pid_ = -1;
    int cikis_ = -1, hata_ = -1;

    // Süreç bitti; çıkış durumu alındı (artık öldürülmez).
    void bitti() { pid_ = -1; }
};

// Boyu tam MB olarak, binlik noktalarıyla (2.048 MB).
std::string mb_yazisi(std::uintmax_t bayt) { return pdf_okuma::sayi_yazisi(bayt >> 20) + " MB"; }

// Açık bir dosya tanıtıcısı (yıkılınca kapanır).
class Tanitici {
public:
    explicit Tanitici(int fd = -1) : fd_(fd) {}
    ~Tanitici() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The moved-from object keeps -1, so only one object closes the descriptor; returning a local
    // from dosyayi_yokla relies on this move.
    Tanitici(Tanitici&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Tanitici(const Tanitici&) = delete;
    Tanitici& operator=(const Tanitici&) = delete;
    Tanitici& operator=(Tanitici&&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Okuyucu başlamadan: dosya var mı, dosya mı, okunabilir mi, boyu sınırın
// altında mı, ilk 1024 baytında PDF imzası var mı (okuyucular imzayı bu
// kadar içeride de kabul eder). Açma boruda ya da aygıtta beklemez. Dönen,
// denetlenen açık dosyadır: okuyucu yolu değil onu okur (denetimden sonra
// yolun yerine konan başka bir dosya okunmaz).
Tanitici dosyayi_yokla(const std::string& yol) {
    // Builds the permission text once; it is used for both EACCES and EPERM.
    const std::string ad = dosya_adi(yol);
    const std::string izin_yok = "PDF dosyası okunamadı: " + ad +
                                 "\n\nBu dosyayı okuma izniniz yok. Dosyanın izinlerini denetleyin ya da dosyayı "
                                 "okuyabildiğiniz bir klasöre kopyalayıp yeniden seçin.";
    auto sistem_hatasi = [&](int hata) -> pdf_okuma::PdfOkumaHatasi {
        if (hata == ENOENT || hata == ENOTDIR) return pdf_okuma::PdfOkumaHatasi("PDF dosyası bulunamadı: " + yol);
        if (hata == EACCES || hata == EPERM) return pdf_okuma::PdfOkumaHatasi(izin_yok);
        return pdf_okuma::PdfOkumaHatasi("PDF dosyası açılamadı: " + ad + " (sistem hata kodu " +
                                         std::to_string(hata) + ")");
    };
    // Türü ve boyu açılan dosyanın kendisinde denetlenir; yolun önceden
    // yoklanması yalnız özel dosyaların (aygıt, boru) hiç açılmaması içindir.
    auto turu_ve_boyu = [&](const struct stat& st) {
        // Run twice: on the path before opening, then on the descriptor after opening.
        if (S_ISDIR(st.st_mode))
            throw pdf_okuma::PdfOkumaHatasi("PDF dosyası okunamadı: " + ad +
                                            "\n\nSeçilen yol bir klasör; lütfen bir PDF dosyası seçin.");
        if (!S_ISREG(st.st_mode))
            throw pdf_okuma::PdfOkumaHatasi("PDF dosyası okunamadı: " + ad +
                                            "\n\nSeçilen yol bir dosya değil (boru, aygıt ya da başka bir özel "
                                            "dosya); lütfen bir PDF dosyası seçin.");
        if (static_cast<std::uintmax_t>(st.st_size) > DOSYA_BOYUT_SINIRI)
            throw pdf_okuma::OkumaSiniriAsildi(
                "PDF dosyası okunmadı: " + ad + "\n\nDosya " + mb_yazisi(static_cast<std::uintmax_t>(st.st_size)) +
                "; okunan en büyük dosya " + mb_yazisi(DOSYA_BOYUT_SINIRI) +
                ". Olağan bir sınıf listesi ya da ders programı birkaç MB, taranmış bir sınav kağıdı en çok "
                "onlarca MB olur; bu kadar büyük bir dosya büyük olasılıkla yanlış seçilmiştir.");
    };
    struct stat st {};
    // stat follows links. A directory, pipe or device found here is rejected before open, so open
    // never touches it.
    if (::stat(yol.c_str(), &st) != 0) throw sistem_hatasi(errno);
    turu_ve_boyu(st);
    // O_NONBLOCK keeps open from waiting if a FIFO replaced the file after stat; O_NOCTTY keeps a
    // terminal device from becoming the controlling terminal.
    Tanitici fd(::open(yol.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.fd() < 0) throw sistem_hatasi(errno);
    // Checks the object actually opened, which covers a path replaced between stat and open.
    if (::fstat(fd.fd(), &st) != 0) throw sistem_hatasi(errno);
    turu_ve_boyu(st);
    char bas[1024];
    std::size_t okunan = 0;
    int hata = 0;
    // pread from offset 0 leaves the file position alone. The loop ends at end of file or on an
    // error and retries EINTR; a 500-byte file ends with okunan 500 when pread returns 0.
    while (okunan < sizeof bas) {
        const ssize_t n = ::pread(fd.fd(), bas + okunan, sizeof bas - okunan, static_cast<off_t>(okunan));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) hata = errno;
        if (n <= 0) break;
        okunan += static_cast<std::size_t>(n);
    }
    if (hata != 0) throw sistem_hatasi(hata);
    // A file of 0 bytes is reported as empty and not as missing its signature.
    if (okunan == 0)
        throw pdf_okuma::PdfOkumaHatasi("Dosya bir PDF değil: " + ad + "\n\nDosya boş (0 bayt).");
    if (!pdf_okuma::pdf_imzali(std::string_view(bas, okunan)))
        throw pdf_okuma::PdfOkumaHatasi(
            "Dosya bir PDF değil: " + ad +
            "\n\nDosyanın başında PDF imzası (%PDF-) yok; dosya başka türde (örneğin Excel, Word, metin ya da "
            "resim) olabilir. Lütfen bir PDF dosyası seçin.");
    // Okuyucuya 3 numarayla verilir: kendisi 3 ise kopyası (aynı numaraya
    // aktarmada kapanışta-kapat bayrağı kalkmaz).
    if (fd.fd() <= OKUNAN_TANITICI) {
        // A descriptor from 0 to 2 would be overwritten in the child by the standard-stream
        // actions before being moved to 3. It is copied to 4 or above, with close-on-exec, and the
        // original is closed when fd goes out of scope.
        Tanitici kopya(::fcntl(fd.fd(), F_DUPFD_CLOEXEC, OKUNAN_TANITICI + 1));
        if (kopya.fd() < 0) throw sistem_hatasi(errno);
        return kopya;
    }
    return fd;
}

ic::IletiTamponu calistir(const std::string& kip, const std::string& yol) {
    // Checked before the file is opened, so nothing is started once shutdown has begun.
    if (durduruldu) throw OkumaDurduruldu(durdurma_metni(yol));
    // The file is checked before the reader is located, so file problems are reported even when
    // the reader is missing.
    const Tanitici dosya = dosyayi_yokla(yol);
    const std::string program = okuyucu_yolu();
    int sure_ms = OKUYUCU_SURE_SINIRI_MS;
    std::size_t bellek = OKUYUCU_BELLEK_SINIRI;
    double pay_carpani = 1;
    std::string kanca_asamasi, kanca_yolu;
    {
        std::lock_guard<std::mutex> k(ayar_kilidi);
        // Overrides of zero or less keep the defaults.
        if (ozel_sure_ms > 0) sure_ms = ozel_sure_ms;
        if (ozel_bellek > 0) bellek = ozel_bellek;
        if (ozel_pay_carpani > 0) pay_carpani = ozel_pay_carpani;
        kanca_asamasi = ozel_kanca_asamasi;
        kanca_yolu = ozel_kanca_yolu;
    }
    // May be -1 if the pipe could not be created; poll then ignores that entry.
    const int durdurma = durdurma_okuma_ucu();

    // Declared before the pipes, so any throw below closes the read ends stored in it.
    Surec s;
    int cikis[2], hata[2];
    if (::pipe2(cikis, O_CLOEXEC) != 0) throw baslatilamadi(yol, errno);
    s.cikis_ = cikis[0];
    // If the second pipe fails, the write end of the first is closed here; its read end is already
    // owned by s.
    if (::pipe2(hata, O_CLOEXEC) != 0) {
        const int hata_kodu = errno;
        ::close(cikis[1]);
        throw baslatilamadi(yol, hata_kodu);
    }
    s.hata_ = hata[0];

    // Argüman listesi (kabuk yok): kip, dosya, bellek sınırı, süre sınırı (s),
    // ebeveyn ve (yalnız testlerde) işlemci paylarının çarpanı (binde), aşama kancası.
    std::vector<std::string> argumanlar = {program, kip, yol, std::to_string(bellek),
                                           std::to_string((sure_ms + 999) / 1000), std::to_string(::getpid())};
    // The multiplier is sent in thousandths, so 0.5 becomes "500". It is also sent whenever a hook
    // is set, which keeps the hook arguments at fixed positions. The time limit goes in seconds,
    // rounded up: 1500 ms becomes "2".
    if (pay_carpani != 1 || !kanca_yolu.empty()) argumanlar.push_back(std::to_string(std::lround(pay_carpani * 1000)));
    if (!kanca_yolu.empty()) {
        argumanlar.push_back(kanca_asamasi);
        argumanlar.push_back(kanca_yolu);
    }
    std::vector<char*> argv;
    for (auto& a : argumanlar) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t eylemler;
    posix_spawnattr_t nitelikler;
    posix_spawn_file_actions_init(&eylemler);
    posix_spawnattr_init(&nitelikler);
    // The child gets /dev/null as input and the two pipes as output and error.
    posix_spawn_file_actions_addopen(&eylemler, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&eylemler, cikis[1], 1);
    posix_spawn_file_actions_adddup2(&eylemler, hata[1], 2);
    // Denetlenen dosya 3 numarada; öteki açık tanıtıcılar (veritabanı,
    // program kilidi...) okuyucuya geçmez.
    posix_spawn_file_actions_adddup2(&eylemler, dosya.fd(), OKUNAN_TANITICI);
    // Closes 4 and above in the child, including both read ends of the pipes.
    posix_spawn_file_actions_addclosefrom_np(&eylemler, OKUNAN_TANITICI + 1);
    sigset_t bos, varsayilan;
    sigemptyset(&bos);
    sigemptyset(&varsayilan);
    // These signals go back to their default action and no signal is blocked in the child,
    // whatever this process ignores or masks.
    for (int sn : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT}) sigaddset(&varsayilan, sn);
    posix_spawnattr_setsigmask(&nitelikler, &bos);
    posix_spawnattr_setsigdefault(&nitelikler, &varsayilan);
    // Group 0 makes the child leader of a new group whose id is its own pid, which is what
    // ~Surec's kill(-pid_) relies on.
    posix_spawnattr_setpgroup(&nitelikler, 0);
    posix_spawnattr_setflags(&nitelikler, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const std::size_t cikti_siniri_ = cikti_siniri(kip);
    pid_t pid = -1;
    // posix_spawn does no PATH search; the program path is used exactly as found.
    const int spawn_hatasi = ::posix_spawn(&pid, program.c_str(), &eylemler, &nitelikler, argv.data(), environ);
    posix_spawn_file_actions_destroy(&eylemler);
    posix_spawnattr_destroy(&nitelikler);
    ::close(cikis[1]);
    ::close(hata[1]);
    // The write ends were closed before this check on both paths. Reads can only reach end of file
    // once no copy of a write end is open in this process.
    if (spawn_hatasi != 0)
        throw baslatilamadi(yol, spawn_hatasi);
    // From here the destructor kills and reaps the reader on any throw.
    s.pid_ = pid;

    // One deadline covers both reading the output and waiting for the exit.
    const auto son_an = std::chrono::steady_clock::now() + std::chrono::milliseconds(sure_ms);
    ic::IletiTamponu cikti(cikti_siniri_);
    std::string hata_akisi;
    bool zaman_asimi = false;
    // Remaining time, clamped to 0..INT_MAX for poll.
    auto kalan_ms = [&] {
        const auto kalan =
            std::chrono::duration_cast<std::chrono::milliseconds>(son_an - std::chrono::steady_clock::now()).count();
        return kalan <= 0 ? 0 : static_cast<int>(std::min<long long>(kalan, INT_MAX));
    };
    char tampon[1 << 16];
    // Runs until both streams have reached end of file.
    while (s.cikis_ >= 0 || s.hata_ >= 0) {
        // A stream that is already closed has -1, which poll skips.
        pollfd fd[3] = {{s.cikis_, POLLIN, 0}, {s.hata_, POLLIN, 0}, {durdurma, POLLIN, 0}};
        const int bekleme = kalan_ms();
        // Once the deadline passes the loop stops instead of polling with a zero timeout.
        if (bekleme == 0) {
            zaman_asimi = true;
            break;
        }
        const int n = ::poll(fd, 3, bekleme);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw pdf_okuma::PdfOkumaHatasi("PDF okuyucusu beklenemedi: " + std::string(std::strerror(errno)));
        }
        // A stop wins over any data in the same wakeup; the throw unwinds s, which kills the
        // reader.
        if (durdurma >= 0 && (fd[2].revents & POLLIN)) throw OkumaDurduruldu(durdurma_metni(yol));
        for (int i = 0; i < 2; ++i) {
            // Hang-up and error are handled too, so a closed pipe is read, returns 0 and gets
            // closed.
            if (!(fd[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            int& kendi = i == 0 ? s.cikis_ : s.hata_;
            const ssize_t okunan = ::read(kendi, tampon, sizeof tampon);
            // On EINTR this stream is skipped for now and read again after the next poll.
            if (okunan < 0 && errno == EINTR) continue;
            if (okunan <= 0) {
                ::close(kendi);
                kendi = -1;
                continue;
            }
            if (i == 0) {
                bool sigdi = false;
                try {
                    sigdi = cikti.ekle(tampon, static_cast<size_t>(okunan));
                } catch (const std::bad_alloc&) {
                    bellek_yetmedi(yol);
                }
                // ekle returns false once the kind's output limit would be passed, and the reader
                // is then treated as failed.
                if (!sigdi) throw OkuyucuDurdu(durma_metni(yol, "okuyucunun çıktısı sınırı aştı"));
            } else if (hata_akisi.size() < HATA_AKISI_SINIRI) {
                hata_akisi.append(tampon, std::min(static_cast<size_t>(okunan), HATA_AKISI_SINIRI - hata_akisi.size()));
            }
        }
    }
    // Borular kapandı: okuyucunun bitmesi beklenir (kendisi hemen çıkar).
    int durum = 0;
    bool bitti = false;
    // Checks for exit without blocking every 20 ms or less while watching the stop pipe, until the
    // same deadline. A reader that closed its output but lingers is caught here.
    while (!zaman_asimi) {
        const pid_t r = ::waitpid(pid, &durum, WNOHANG);
        if (r == pid) {
            bitti = true;
            break;
        }
        // Any other waitpid error ends the wait with bitti false, which is reported as
        // "beklenemedi".
        if (r < 0 && errno != EINTR) break;
        pollfd fd{durdurma, POLLIN, 0};
        const int bekleme = kalan_ms();
        if (bekleme == 0) {
            zaman_asimi = true;
            break;
        }
        if (::poll(&fd, 1, std::min(bekleme, 20)) > 0 && (fd.revents & POLLIN))
            throw OkumaDurduruldu(durdurma_metni(yol));
    }
    // Marks the pid as reaped so the destructor does not signal a pid that may have been reused.
    if (bitti) s.bitti();
    // Whatever the reader wrote to its error stream goes to the console before any verdict.
    if (!hata_akisi.empty()) std::cout << "PDF okuyucusu (" << dosya_adi(yol) << "): " << hata_akisi << std::endl;
#if defined(__SANITIZE_ADDRESS__)
    // Sanitizer derlemesinde okuyucunun bulgusu gizlenmez: test süreci de durur.
    for (const char* iz : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"})
        if (hata_akisi.find(iz) != std::string::npos) {
            std::cerr << "Okuyucu sürecinde sanitizer bulgusu:\n" << hata_akisi << std::endl;
            std::abort();
        }
#endif
    // The text states the limit in whole seconds: 1500 ms is shown as 1.
    if (zaman_asimi)
        throw OkuyucuDurdu("PDF dosyası okunmadı: " + dosya_adi(yol) + "\n\nDosyanın okunması " +
                           std::to_string(sure_ms / 1000) +
                           " saniyede bitmedi ve durduruldu. Dosya bozuk ya da kasıtlı olarak hazırlanmış olabilir; "
                           "olağan bir sınıf listesi, ders programı ya da sınav kağıdı birkaç saniyede okunur. Hiçbir "
                           "şey değişmedi.");
    if (!bitti) throw OkuyucuDurdu(durma_metni(yol, "beklenemedi"));
    // A signal is reported as the memory limit when the error stream shows a failed allocation,
    // and by the signal's name otherwise.
    if (WIFSIGNALED(durum))
        throw OkuyucuDurdu(durma_metni(yol, bellek_yetmeyip_durdu(hata_akisi) ? "okuyucunun bellek sınırı aşıldı"
                                                                               : sinyal_adi(WTERMSIG(durum))));
    if (!WIFEXITED(durum) || WEXITSTATUS(durum) != 0)
        throw OkuyucuDurdu(durma_metni(yol, "çıkış kodu " + std::to_string(WEXITSTATUS(durum))));
    // Returns the unused whole pages of the buffer before it is handed on.
    cikti.daralt();
    return cikti;
}

// Error kinds not listed below become the generic reading error.
[[noreturn]] void hata_at(std::uint8_t tur, const std::string& metin) {
    switch (tur) {
        // Okunurken değişen, sonu yarım ya da başka bir programda yazmak için
        // açık dosya: içe aktaranlar bunu başka bir hatayla karıştırmaz
        // (ikinci bir okuyucu denenmez, neden gösterilir).
        case il::YAZILAN_DOSYA: throw YazilanDosya(metin);
        case il::SAYFA_SINIRI: throw pdf_okuma::SayfaSiniriAsildi(metin);
        case il::SINIR_ASILDI: throw pdf_okuma::OkumaSiniriAsildi(metin);
        default: throw pdf_okuma::PdfOkumaHatasi(metin);
    }
}

// İletinin başı: imza ve sürüm.
void basi_oku(il::Okuyucu& o) {
    // The four signature bytes are compared one at a time, then the version must match exactly.
    for (char c : il::IMZA)
        if (static_cast<char>(o.u8()) != c) throw il::IletiBozuk("imza yok");
    if (o.u32() != il::SURUM) throw il::IletiBozuk("sürüm uymuyor");
}

// Öğelerin iletideki en kısa yazılışları (bayt): sayfanın METIN kaydı
// (etiket, sayfa, var baytı); tablo (kutu ve satır sayısı); satır (hücre
// sayısı); hücre (metin ve kutu bayrakları).
constexpr std::size_t EN_KISA_SAYFA = 6, EN_KISA_TABLO = 36, EN_KISA_SATIR = 4, EN_KISA_HUCRE = 2;

// Öğe sayısı: ardından gelen veri her öğenin en kısa yazılışını
// taşıyabilmeli; yoksa ileti bozuktur (sayı için bir şey ayrılmadan).
std::uint32_t sayi_oku(il::Okuyucu& o, std::size_t en_kisa = 1) {
    // The division avoids overflow in n * en_kisa. Example: 1000 tables need at least 36000 bytes
    // left; with 35999 left, 35999/36 = 999 < 1000 and the message is rejected.
    const std::uint32_t n = o.u32();
    if (n > o.kalan() / en_kisa) throw il::IletiBozuk("öğe sayısı veriden büyük");
    return n;
}

// Field order x0, ust, x1, alt must match the writer's.
pdf_okuma::Kutu kutu_oku(il::Okuyucu& o) {
    pdf_okuma::Kutu k;
    k.x0 = o.f64();
    k.ust = o.f64();
    k.x1 = o.f64();
    k.alt = o.f64();
    return k;
}

// Bir sayfanın TABLOLAR kaydının gövdesi. `hedef` boşsa yalnız denetlenir
// (hiçbir şey ayrılmaz); her sayı kalan veriyle, yerlerin toplamı `yer`de
// sınırlarla denetlenir. Ayırmalar denetlenmiş sayılar kadardır.
void tablolari_oku(il::Okuyucu& o, std::vector<pdf_okuma::Tablo>* hedef, std::size_t& yer,
                   std::size_t& dosya_yeri) {
    // The same code serves the validation pass at load (hedef null, nothing allocated) and the
    // decoding pass on request, so both accept exactly the same input.
    const std::uint32_t tablo_sayisi = sayi_oku(o, EN_KISA_TABLO);
    if (hedef) hedef->reserve(tablo_sayisi);
    for (std::uint32_t t = 0; t < tablo_sayisi; ++t) {
        pdf_okuma::Tablo tablo;
        tablo.kutu = kutu_oku(o);
        const std::uint32_t satir_sayisi = sayi_oku(o, EN_KISA_SATIR);
        if (hedef) {
            tablo.satirlar.reserve(satir_sayisi);
            tablo.hucre_kutulari.reserve(satir_sayisi);
        }
        for (std::uint32_t r = 0; r < satir_sayisi; ++r) {
            const std::uint32_t hucre_sayisi = sayi_oku(o, EN_KISA_HUCRE);
            // yer counts cells on this page and dosya_yeri counts them over the whole file; each
            // has its own limit.
            yer += hucre_sayisi;
            dosya_yeri += hucre_sayisi;
            if (yer > pdf_okuma::SAYFA_TABLO_SINIRI || dosya_yeri > pdf_okuma::DOSYA_TABLO_SINIRI)
                throw il::IletiBozuk("tablo yerleri sınırı aşıyor");
            std::vector<pdf_okuma::Hucre> satir;
            std::vector<std::optional<pdf_okuma::Kutu>> kutular;
            if (hedef) {
                satir.reserve(hucre_sayisi);
                kutular.reserve(hucre_sayisi);
            }
            for (std::uint32_t h = 0; h < hucre_sayisi; ++h) {
                // A nonzero flag byte means a text follows; otherwise an empty cell is stored.
                if (o.u8()) {
                    const std::string_view metin = o.metin_gorunumu();
                    if (hedef) satir.emplace_back(std::string(metin));
                } else if (hedef) {
                    satir.emplace_back();
                }
                // A second flag byte says whether a cell box follows.
                if (o.u8()) {
                    const pdf_okuma::Kutu k = kutu_oku(o);
                    if (hedef) kutular.emplace_back(k);
                } else if (hedef) {
                    kutular.emplace_back();
                }
            }
            if (hedef) {
                tablo.satirlar.push_back(std::move(satir));
                tablo.hucre_kutulari.push_back(std::move(kutular));
            }
        }
        if (hedef) hedef->push_back(std::move(tablo));
    }
}

// İletinin bir parçasını çözer: bozuk ileti OkuyucuDurdu; programın belleği
// yetmezse Türkçe metinli OkumaSiniriAsildi.
template <class F>
auto kaydi_coz(const std::string& yol, F f) {
    try {
        // PDF errors thrown by hata_at pass through untouched; only a malformed message and failed
        // allocations are translated.
        return f();
    } catch (const il::IletiBozuk& e) {
        throw OkuyucuDurdu(durma_metni(yol, std::string("okuyucunun iletisi bozuk: ") + e.what()));
    } catch (const std::bad_alloc&) {
        // bellek_yetmedi never returns, so no value is needed on this path.
        bellek_yetmedi(yol);
    }
}

// Okuyucunun iletisini okur: her kayıt `kayit` işlevine; HATA kaydı hatasını
// atar; SON iletinin sonudur. Bozukluk ve bellek yetmezliği kaydi_coz gibi.
template <class F>
void iletiyi_oku(std::string_view veri, const std::string& yol, F kayit) {
    kaydi_coz(yol, [&] {
        il::Okuyucu o(veri);
        basi_oku(o);
        for (;;) {
            const std::uint8_t etiket = o.u8();
            // SON must be the very last byte; anything after it makes the message malformed.
            if (etiket == il::SON) {
                if (!o.bitti()) throw il::IletiBozuk("sondan sonra veri");
                return;
            }
            if (etiket == il::HATA) {
                const std::uint8_t tur = o.u8();
                // A HATA record ends reading with the reader's own error kind and text.
                hata_at(tur, o.metin());
            }
            // The callback must consume its whole record, or the next tag byte would be read from
            // the middle of it.
            kayit(etiket, o);
        }
    });
}

}  // namespace

// ---------------------------------------------------------------- OkunanPdf

const OkunanPdf::Sayfa& OkunanPdf::sayfa(int i) const {
    // Out-of-range pages, including negative ones, are reported with 1-based numbering.
    if (i < 0 || i >= sayfa_sayisi())
        throw pdf_okuma::PdfOkumaHatasi("PDF dosyasında " + std::to_string(i + 1) + ". sayfa yok: " + dosya_adi_);
    return sayfalar_[static_cast<size_t>(i)];
}

std::optional<std::string> OkunanPdf::sayfa_metni(int i) const {
    const Sayfa& s = sayfa(i);
    return kaydi_coz(dosya_adi_, [&]() -> std::optional<std::string> {
        // The stored offset points at the presence byte right after the page number, so reading
        // starts there.
        il::Okuyucu o(ileti_.veri().substr(s.metin));
        if (!o.u8()) return std::nullopt;
        return o.metin();
    });
}

std::vector<pdf_okuma::Tablo> OkunanPdf::sayfa_tablolari(int i) const {
    const Sayfa& s = sayfa(i);
    // An offset of 0 means no table record; a real offset is never 0 because the signature and
    // version come first.
    if (!s.tablolar)
        throw pdf_okuma::PdfOkumaHatasi("PDF dosyasının " + std::to_string(i + 1) + ". sayfasının tabloları okunmadı: " +
                                        dosya_adi_);
    il::Okuyucu o(ileti_.veri().substr(s.tablolar));
    return kaydi_coz(dosya_adi_, [&] {
        // A table error recorded for this page is thrown only when its tables are asked for, not
        // at load time.
        if (s.tablo_hatasi) {
            const std::uint8_t tur = o.u8();
            hata_at(tur, o.metin());
        }
        std::vector<pdf_okuma::Tablo> tablolar;
        std::size_t yer = 0, dosya_yeri = 0;
        tablolari_oku(o, &tablolar, yer, dosya_yeri);
        return tablolar;
    });
}

OkunanPdf pdf_oku(const std::string& dosya_yolu, Okuma okuma) {
    // The mode string is passed to the reader as an argument and also selects the output limit.
    return ic::metin_iletisi(calistir(okuma == Okuma::Metin ? "metin" : "metin_tablo", dosya_yolu), dosya_yolu);
}

DenetlenenSablon sablonu_denetle(const std::string& dosya_yolu) {
    DenetlenenSablon s;
    const ic::IletiTamponu ileti = calistir("sablon", dosya_yolu);
    // The clean copy is written through the pointer into s.pdf and the page count is returned.
    s.sayfa_sayisi = ic::sablon_iletisi(ileti.veri(), dosya_yolu, &s.pdf);
    return s;
}

Onizleme onizleme_ciz(const std::string& dosya_yolu) {
    const ic::IletiTamponu ileti = calistir("onizleme", dosya_yolu);
    return ic::onizleme_iletisi(ileti.veri(), dosya_yolu);
}

// ---------------------------------------------------------------- IletiTamponu

namespace {
// Rounds up to whole pages: with 4096-byte pages, 5000 becomes 8192 and 0 stays 0.
std::size_t sayfaya_yuvarla(std::size_t n) {
    const auto sayfa = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (n + sayfa - 1) / sayfa * sayfa;
}
}  // namespace

ic::IletiTamponu::~IletiTamponu() {
    // The whole mapped capacity is unmapped, not just the bytes used.
    if (bas_) ::munmap(bas_, kapasite_);
}

// The source is left null, so its destructor unmaps nothing.
ic::IletiTamponu::IletiTamponu(IletiTamponu&& o) noexcept
    : bas_(std::exchange(o.bas_, nullptr)),
      boy_(std::exchange(o.boy_, 0)),
      kapasite_(std::exchange(o.kapasite_, 0)),
      sinir_(std::exchange(o.sinir_, 0)) {}

ic::IletiTamponu& ic::IletiTamponu::operator=(IletiTamponu&& o) noexcept {
    if (this != &o) {
        // The mapping this object already holds is released before it takes over the other's.
        if (bas_) ::munmap(bas_, kapasite_);
        bas_ = std::exchange(o.bas_, nullptr);
        boy_ = std::exchange(o.boy_, 0);
        kapasite_ = std::exchange(o.kapasite_, 0);
        sinir_ = std::exchange(o.sinir_, 0);
    }
    return *this;
}

bool ic::IletiTamponu::ekle(const char* veri, std::size_t n) {
    // This check keeps boy_ at or below sinir_, so the subtraction never wraps; an oversized piece
    // is refused and nothing of it is copied.
    if (n > sinir_ - boy_) return false;
    if (n == 0) return true;
    if (n > kapasite_ - boy_) {
        // İki katına (en az 1 MB'a, en çok sınıra kadar) büyür.
        const std::size_t yeni = sayfaya_yuvarla(
            std::max(boy_ + n, std::min(sinir_, std::max(2 * kapasite_, std::size_t{1} << 20))));
        // mremap may move the mapping while keeping its contents, so bas_ is reassigned below and
        // no older pointer into the buffer may be kept.
        void* p = bas_ ? ::mremap(bas_, kapasite_, yeni, MREMAP_MAYMOVE)
                       : ::mmap(nullptr, yeni, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A mapping failure is reported as bad_alloc, so callers' bad_alloc handlers produce the
        // memory message.
        if (p == MAP_FAILED) throw std::bad_alloc();
        bas_ = static_cast<char*>(p);
        kapasite_ = yeni;
    }
    std::memcpy(bas_ + boy_, veri, n);
    boy_ += n;
    return true;
}

// Unmaps the pages past the rounded size; 1.5 MB used in a 2 MB capacity frees the last 0.5 MB.
void ic::IletiTamponu::daralt() {
    const std::size_t gereken = sayfaya_yuvarla(boy_);
    if (!bas_ || gereken >= kapasite_) return;
    if (gereken == 0) {
        ::munmap(bas_, kapasite_);
        bas_ = nullptr;
    } else {
        ::munmap(bas_ + gereken, kapasite_ - gereken);
    }
    kapasite_ = gereken;
}


// Metin iletisi: açılış, sonra her sayfa için sırayla METIN ve (tablolar
// istendiyse) TABLOLAR ya da TABLO_HATASI. İleti burada bütünüyle denetlenir
// (tabloları da, hiçbir şey ayrılmadan); saklanan yalnız ileti ve her
// sayfanın kayıtlarının yeridir.
OkunanPdf ic::metin_iletisi(IletiTamponu veri, const std::string& dosya_yolu) {
    OkunanPdf pdf;
    pdf.dosya_adi_ = dosya_adi(dosya_yolu);
    // Offsets are kept as 32-bit values, so a longer message is refused.
    if (veri.veri().size() > UINT32_MAX) throw OkuyucuDurdu(durma_metni(dosya_yolu, "okuyucunun iletisi çok uzun"));
    // Pages store offsets rather than views, so they stay valid when pdf and its buffer are moved
    // on return.
    pdf.ileti_ = std::move(veri);
    const std::string_view ileti = pdf.ileti_.veri();
    bool acildi = false;
    std::uint32_t sayfa_sayisi = 0;
    std::size_t dosya_yeri = 0;
    iletiyi_oku(ileti, dosya_yolu, [&](std::uint8_t etiket, il::Okuyucu& o) {
        auto yer = [&] { return static_cast<std::uint32_t>(ileti.size() - o.kalan()); };
        if (etiket == il::ACILIS) {
            if (acildi) throw il::IletiBozuk("iki açılış");
            // Sayfalar kayıtları geldikçe eklenir: süre dolunca okuyucu
            // okumadığı sayfaların kayıtları yerine reddini yazar (6.000
            // sayfalık dosyanın ilk birkaç sayfasından sonra da). Yer, en çok
            // kalan verinin taşıyabileceği kadar ayrılır.
            sayfa_sayisi = o.u32();
            // A claimed count is not trusted for reserving: 4,000,000,000 pages with 600 bytes
            // left reserves only 100.
            pdf.sayfalar_.reserve(std::min<std::size_t>(sayfa_sayisi, o.kalan() / EN_KISA_SAYFA));
            acildi = true;
            return;
        }
        if (!acildi) throw il::IletiBozuk("açılıştan önce kayıt");
        const std::uint32_t no = o.u32();
        if (etiket == il::METIN) {
            // Text records must arrive for pages 0, 1, 2... in order and below the announced
            // count.
            if (no != pdf.sayfalar_.size() || no >= sayfa_sayisi) throw il::IletiBozuk("sayfa numarası");
            pdf.sayfalar_.emplace_back().metin = yer();
            // The text is skipped, but its length is still checked against the data left.
            if (o.u8()) o.metin_gorunumu();
            return;
        }
        if (etiket != il::TABLOLAR && etiket != il::TABLO_HATASI) throw il::IletiBozuk("bilinmeyen kayıt");
        // Tablolar sayfanın metninden hemen sonra, bir kez.
        if (no + std::size_t{1} != pdf.sayfalar_.size() || pdf.sayfalar_[no].tablolar)
            throw il::IletiBozuk("sayfa numarası");
        // The table record may only follow the text record of its own page, and only once.
        OkunanPdf::Sayfa& s = pdf.sayfalar_[no];
        s.tablolar = yer();
        s.tablo_hatasi = etiket == il::TABLO_HATASI;
        if (s.tablo_hatasi) {
            o.u8();
            o.metin_gorunumu();
        } else {
            // A fresh per-page counter is used while dosya_yeri keeps adding up over the file.
            std::size_t sayfa_yeri = 0;
            tablolari_oku(o, nullptr, sayfa_yeri, dosya_yeri);
        }
    });
    if (!acildi) throw OkuyucuDurdu(durma_metni(dosya_yolu, "okuyucunun iletisi bozuk: açılış yok"));
    // Fewer text records than announced pages means the message was cut short.
    if (pdf.sayfalar_.size() != sayfa_sayisi)
        throw OkuyucuDurdu(durma_metni(dosya_yolu, "okuyucunun iletisi bozuk: sayfa eksik"));
    return pdf;
}

OkunanPdf ic::metin_iletisi(const std::string& veri, const std::string& dosya_yolu) {
    // The limit equals the string's size, so the single ekle always fits.
    IletiTamponu t(veri.size());
    try {
        t.ekle(veri.data(), veri.size());
    } catch (const std::bad_alloc&) {
        bellek_yetmedi(dosya_yolu);
    }
    return metin_iletisi(std::move(t), dosya_yolu);
}

int ic::sablon_iletisi(std::string_view veri, const std::string& dosya_yolu, QByteArray* pdf) {
    std::optional<std::uint32_t> sayfa;
    std::optional<std::string_view> temiz;
    iletiyi_oku(veri, dosya_yolu, [&](std::uint8_t etiket, il::Okuyucu& o) {
        // Accepts exactly one ACILIS followed by exactly one SABLON_PDF; any other order or repeat
        // is malformed.
        if (etiket == il::ACILIS && !sayfa) {
            sayfa = o.u32();
        } else if (etiket == il::SABLON_PDF && sayfa && !temiz) {
            temiz = o.metin_gorunumu();
        } else {
            throw il::IletiBozuk("bilinmeyen kayıt");
        }
    });
    // The page count must fit in an int.
    if (!sayfa || *sayfa > static_cast<std::uint32_t>(INT_MAX))
        throw OkuyucuDurdu(durma_metni(dosya_yolu, "okuyucunun iletisi bozuk: açılış yok"));
    if (!temiz) throw OkuyucuDurdu(durma_metni(dosya_yolu, "okuyucunun iletisi bozuk: şablonun kopyası yok"));
    // Copied because the view points into the caller's buffer, which may be released after return.
    if (pdf) *pdf = QByteArray(temiz->data(), static_cast<qsizetype>(temiz->size()));
    return static_cast<int>(*sayfa);
}

Onizleme ic::onizleme_iletisi(std::string_view veri, const std::string& dosya_yolu) {
    Onizleme sonuc;
    bool acildi = false;
    std::size_t toplam = 0;
    iletiyi_oku(veri, dosya_yolu, [&](std::uint8_t etiket, il::Okuyucu& o) {
        if (etiket == il::ACILIS) {
            if (acildi) throw il::IletiBozuk("iki açılış");
            const std::uint32_t n = o.u32();
            // The page count must fit the int in toplam_sayfa.
            if (n > static_cast<std::uint32_t>(INT_MAX)) throw il::IletiBozuk("sayfa sayısı");
            sonuc.toplam_sayfa = static_cast<int>(n);
            acildi = true;
            return;
        }
        if (etiket == il::YARIM && acildi) {
            const std::uint32_t sayfa = o.u32();
            // YARIM may name only the page of the last image, and only once for that page.
            if (sonuc.sayfalar.empty() || sayfa != sonuc.sayfalar.size() - 1 ||
                (!sonuc.yarim_sayfalar.empty() && static_cast<std::uint32_t>(sonuc.yarim_sayfalar.back()) == sayfa))
                throw il::IletiBozuk("yarım sayfa numarası");
            sonuc.yarim_sayfalar.push_back(static_cast<int>(sayfa));
            return;
        }
        if (etiket != il::RESIM || !acildi) throw il::IletiBozuk("bilinmeyen kayıt");
        const std::uint32_t sayfa = o.u32();
        const std::uint32_t en = o.u32(), boy = o.u32(), satir = o.u32();
        const std::string_view pikseller = o.metin_gorunumu();
        // Images must arrive for pages 0, 1, 2... in order and below the announced count.
        if (sayfa != sonuc.sayfalar.size() || sayfa >= static_cast<std::uint32_t>(sonuc.toplam_sayfa))
            throw il::IletiBozuk("sayfa numarası");
        // Each row must hold en four-byte pixels and the data must split into exactly boy rows.
        // Example: en 100, satir 400, boy 50 needs exactly 20000 bytes.
        if (en == 0 || boy == 0 || en > 1'000'000 || satir / 4 < en || pikseller.size() / satir != boy ||
            pikseller.size() % satir != 0 || pikseller.size() > ONIZLEME_SAYFA_BAYT_SINIRI)
            throw il::IletiBozuk("resim boyu");
        toplam += pikseller.size();
        // toplam caps all images of the preview together, on top of the per-page cap above.
        if (toplam > ONIZLEME_BAYT_SINIRI) throw il::IletiBozuk("resimler sınırı aşıyor");
        // QImage has its own row stride, so rows are copied one at a time and the padding between
        // en*4 and satir is dropped.
        QImage resim(static_cast<int>(en), static_cast<int>(boy), QImage::Format_ARGB32);
        // A null image means QImage could not allocate the pixels.
        if (resim.isNull()) throw il::IletiBozuk("resim kurulamadı");
        for (std::uint32_t y = 0; y < boy; ++y)
            std::memcpy(resim.scanLine(static_cast<int>(y)), pikseller.data() + static_cast<std::size_t>(y) * satir,
                        static_cast<std::size_t>(en) * 4);
        sonuc.sayfalar.push_back(std::move(resim));
    });
    if (!acildi) throw OkuyucuDurdu(durma_metni(dosya_yolu, "okuyucunun iletisi bozuk: açılış yok"));
    return sonuc;
}

// The flag stops later runs; the byte wakes every poll that is waiting now. The byte is never
// read, so each later poll also sees the pipe readable until durdurmayi_kaldir.
void hepsini_durdur() {
    durduruldu = true;
    const int okuma = durdurma_okuma_ucu();
    if (okuma >= 0 && durdurma_borusu[1] >= 0) {
        const char bayt = 1;
        // The pipe is non-blocking, so a pipe that is already full fails at once instead of
        // blocking.
        [[maybe_unused]] const ssize_t n = ::write(durdurma_borusu[1], &bayt, 1);
    }
}

namespace test {

void program_ayarla(const std::string& yol) {
    std::lock_guard<std::mutex> k(ayar_kilidi);
    // The override is read at the next calistir; an empty path restores the normal search.
    ozel_program = yol;
}

void sinirlari_ayarla(int sure_ms, std::size_t bellek) {
    std::lock_guard<std::mutex> k(ayar_kilidi);
    // Zero or less for either value restores its default.
    ozel_sure_ms = sure_ms;
    ozel_bellek = bellek;
}

void paylari_ayarla(double carpan) {
    std::lock_guard<std::mutex> k(ayar_kilidi);
    ozel_pay_carpani = carpan;
}

// The stage and FIFO path are passed to the reader only while the path is non-empty.
void kanca_ayarla(const std::string& asama, const std::string& fifo_yolu) {
    std::lock_guard<std::mutex> k(ayar_kilidi);
    ozel_kanca_asamasi = asama;
    ozel_kanca_yolu = fifo_yolu;
}

void durdurmayi_kaldir() {
    const int okuma = durdurma_okuma_ucu();
    char tampon[64];
    // Non-blocking reads drain every byte until the pipe is empty, and only then is the flag
    // cleared.
    if (okuma >= 0)
        while (::read(okuma, tampon, sizeof tampon) > 0) {
        }
    durduruldu = false;
}

// The count of runs from Surec construction to destruction, including runs still killing or
// reaping.
int calisan_okuyucu_sayisi() { return calisan.load(); }

}  // namespace test

}  // namespace okuma_sureci
