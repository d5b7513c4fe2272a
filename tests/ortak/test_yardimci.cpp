/*
 * Test helpers that change process-wide state (HOME, PATH, LC_NUMERIC, the file size limit)
 * through objects whose destructors put back the saved value, plus byte-exact file reading and
 * writing and event-loop waits. gecici_kok picks the temporary root once, and GeciciEv creates its
 * folders under it. VirgulluYerelAyar uses an installed comma-decimal locale when one exists;
 * otherwise it uses a tr_TR compiled once per process by localedef into a folder held in a
 * function-local static. bekle_ki pumps the Qt event loop until a condition holds or a deadline
 * passes, and zamanlayicilar_calissin waits on a watchdog timer through it. SahteXdgOpen talks to
 * tests only through marker files in its folder.
 */
#include "test_yardimci.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

// tr_TR.UTF-8'i süreç başına bir kez geçici bir klasöre derler (süreç
// bitince silinir); klasör ya da boş.
struct DerlenmisYerelAyar {
    // Empty if localedef or the tr_TR source is missing, mkdtemp fails, or the result has no
    // LC_NUMERIC; otherwise the folder holding tr_TR.UTF-8.
    std::string klasor;
    DerlenmisYerelAyar() {
        const char* localedef = "/usr/bin/localedef";
        if (::access(localedef, X_OK) != 0 || !std::filesystem::exists("/usr/share/i18n/locales/tr_TR")) return;
        std::string sablon = (std::filesystem::temp_directory_path() / "tovalin_yerel_XXXXXX").string();
        if (!mkdtemp(sablon.data())) return;
        // Set before compiling so that sil removes the temporary folder even when compilation
        // fails.
        klasor = sablon;
        const std::string hedef = sablon + "/tr_TR.UTF-8";
        std::string a0 = "localedef", a1 = "-i", a2 = "tr_TR", a3 = "-f", a4 = "UTF-8", a5 = hedef;
        char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
        pid_t pid = 0;
        int durum = 0;
        // localedef's exit status is not consulted: whether LC_NUMERIC was written decides
        // success, even if spawning failed.
        if (posix_spawn(&pid, localedef, nullptr, nullptr, argv, environ) == 0) ::waitpid(pid, &durum, 0);
        // localedef uyarıyla da (çıkış kodu 1) kullanılabilir bir yerel ayar yazar.
        if (!std::filesystem::exists(hedef + "/LC_NUMERIC")) sil();
    }
    ~DerlenmisYerelAyar() { sil(); }
    void sil() {
        std::error_code ec;
        if (!klasor.empty()) std::filesystem::remove_all(klasor, ec);
        klasor.clear();
    }
};

// Compiled at most once per process, on first use; the static's destructor removes the folder at
// exit.
const std::string& derlenmis_yerel_ayar_klasoru() {
    static DerlenmisYerelAyar d;
    return d.klasor;
}

// Kendisi ve üstündeki her klasör başkalarına (sahibi ve grubu olmayan bir
// kullanıcıya) geçilebilir mi (x izni)?
bool herkes_inebilir(const std::filesystem::path& klasor) {
    std::error_code ec;
    // canonical resolves symlinks so every real ancestor is checked; a missing path gives false.
    std::filesystem::path p = std::filesystem::canonical(klasor, ec);
    if (ec) return false;
    for (;;) {
        struct stat st {};
        // Walks toward the root and stops false at the first folder lacking the others-execute
        // bit, such as a 0700 home above TMPDIR.
        if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
        if (p == p.root_path()) return true;
        p = p.parent_path();
    }
}

}  // namespace

std::filesystem::path gecici_kok() {
    static const std::filesystem::path kok = [] {
        const std::filesystem::path tmpdir = std::filesystem::temp_directory_path();
        // Non-root always keeps TMPDIR; root keeps it if others can traverse it, and also when
        // /tmp is not traversable either.
        if (::geteuid() != 0 || herkes_inebilir(tmpdir) || !herkes_inebilir("/tmp")) return tmpdir;
        return std::filesystem::path("/tmp");
    }();
    return kok;
}

VirgulluYerelAyar::VirgulluYerelAyar() {
    // Copied into a string because a later setlocale call may overwrite the buffer this pointer
    // refers to.
    eski_ = std::setlocale(LC_NUMERIC, nullptr);
    // The first name setlocale accepts wins and is recorded in ad_; the compiled fallback is only
    // tried when none is installed.
    for (const char* ad : {"tr_TR.UTF-8", "tr_TR.utf8", "de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, ad)) {
            ad_ = ad;
            return;
        }
    const std::string& klasor = derlenmis_yerel_ayar_klasoru();
    if (klasor.empty()) return;
    // LOCPATH points the locale lookup at the compiled folder just for this call and is removed
    // right after.
    setenv("LOCPATH", klasor.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "tr_TR.UTF-8")) ad_ = "tr_TR.UTF-8";
    unsetenv("LOCPATH");
}

VirgulluYerelAyar::~VirgulluYerelAyar() { std::setlocale(LC_NUMERIC, eski_.c_str()); }

GeciciEv::GeciciEv() {
    const char* h = std::getenv("HOME");
    // An unset HOME is saved as empty and restored later as an empty HOME, not as unset.
    eski_home_ = h ? h : "";
    std::string sablon = (gecici_kok() / "tovalin_ev_XXXXXX").string();
    // Throws before HOME is changed, so a failed construction leaves the environment as it was.
    if (!mkdtemp(sablon.data())) throw std::runtime_error("gecici klasor acilamadi");
    yol_ = sablon;
    setenv("HOME", yol_.c_str(), 1);
}

GeciciEv::~GeciciEv() {
    setenv("HOME", eski_home_.c_str(), 1);
    std::error_code ec;
    // Owner permissions are added back first so remove_all can enter folders a test made
    // unreadable; errors are ignored.
    std::filesystem::permissions(yol_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(yol_, ec);
}

DosyaBoyuSiniri::DosyaBoyuSiniri(std::uintmax_t bayt) {
    // SIGXFSZ is ignored so that exceeding the limit fails the write with EFBIG instead of killing
    // the test process.
    eski_sinyal_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit r {};
    ::getrlimit(RLIMIT_FSIZE, &r);
    eski_ = r.rlim_cur;
    // Only the soft limit changes; a bayt above the hard limit makes setrlimit fail and the
    // constructor throw.
    r.rlim_cur = static_cast<rlim_t>(bayt);
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) throw std::runtime_error("dosya boyu sınırı kurulamadı");
}

DosyaBoyuSiniri::~DosyaBoyuSiniri() {
    struct rlimit r {};
    ::getrlimit(RLIMIT_FSIZE, &r);
    // The limits are read again so the hard limit is kept and only the saved soft limit is put
    // back.
    r.rlim_cur = static_cast<rlim_t>(eski_);
    ::setrlimit(RLIMIT_FSIZE, &r);
    std::signal(SIGXFSZ, eski_sinyal_);
}

std::string dosya_oku(const std::filesystem::path& yol) {
    std::ifstream f(yol, std::ios::binary);
    std::ostringstream ss;
    // Whole file as raw bytes; an unopenable file yields an empty string.
    ss << f.rdbuf();
    return ss.str();
}

void dosya_yaz(const std::filesystem::path& yol, const std::string& icerik) {
    // Existing content is truncated; open or write failures are not reported.
    std::ofstream f(yol, std::ios::binary | std::ios::trunc);
    f << icerik;
}

std::filesystem::path derleme_koku() {
    // Without the variable the current directory is used; kaynak_agaci follows the same rule with
    // its own variable.
    const char* k = std::getenv("TOVALIN_KAYNAK_KOKU");
    return k ? std::filesystem::path(k) : std::filesystem::current_path();
}

std::filesystem::path kaynak_agaci() {
    const char* k = std::getenv("TOVALIN_KAYNAK_AGACI");
    return k ? std::filesystem::path(k) : std::filesystem::current_path();
}

bool bekle_ki(const std::function<bool()>& kosul, int en_fazla_ms) {
    QDeadlineTimer son(en_fazla_ms);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Runs pending deleteLater deletions, which processEvents alone may leave queued, so the
        // condition sees objects already gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (kosul()) return true;
        // Checked after the condition, so a condition met on the last round still returns true,
        // and a zero limit still checks once.
        if (son.hasExpired()) return false;
        // İşçi iş parçacıklarına ve zamanlayıcılara yer aç.
        QThread::msleep(2);
    }
}

bool zamanlayicilar_calissin(int ms) {
    // Qt'nin kaba zamanlayıcıları aralığın %5'i kadar geç çalışabilir; gözcü
    // hassastır ve bu payın ötesinde kurulur.
    const int gozcu_ms = ms + ms / 10 + 20;
    bool calisti = false;
    QTimer gozcu;
    gozcu.setSingleShot(true);
    gozcu.setTimerType(Qt::PreciseTimer);
    QObject::connect(&gozcu, &QTimer::timeout, [&calisti] { calisti = true; });
    gozcu.start(gozcu_ms);
    return bekle_ki([&calisti] { return calisti; }, BEKLEME_SINIRI_MS + gozcu_ms);
}

SahteXdgOpen::SahteXdgOpen(const std::filesystem::path& klasor, Tur tur) : klasor_(klasor) {
    namespace fs = std::filesystem;
    eski_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    const fs::path bin = klasor_ / "bin";
    // The folder is wiped first so markers left by an earlier run cannot make basladi or bitti
    // true early.
    fs::remove_all(klasor_);
    fs::create_directories(bin);
    const auto q = [](const fs::path& p) { return "'" + p.string() + "'"; };
    std::string betik = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > " + q(argumanlar()) + "\n";
    switch (tur) {
        case Tur::Acar:
            break;
        case Tur::AcikKalir:
            // Görüntüleyicinin ömrü (testin beklemesi değil): durdurulana,
            // klasörü silinene ya da test süreci bitene kadar; süreye bağlı
            // değildir (yüklü makinede test yavaşlasa da test bitmeden
            // kendiliğinden kapanmaz). Testin çıktısını tutmasın diye kendi
            // çıktısı kapalıdır (yoksa test bitince onu bekletirdi).
            betik += "exec >/dev/null 2>&1\n: > " + q(klasor_ / "basladi") + "\nwhile [ ! -e " +
                     q(klasor_ / "dur") + " ] && [ -d " + q(klasor_) + " ] && [ -d /proc/" +
                     std::to_string(::getpid()) + " ]; do sleep 0.1; done\n[ -d " + q(klasor_) +
                     " ] && : > " + q(klasor_ / "bitti") + "\n";
            break;
        case Tur::HataylaBiter:
            betik += "echo 'xdg-open: no method available' >&2\nexit 3\n";
            break;
        case Tur::Yok:
            break;
    }
    if (tur != Tur::Yok) {
        dosya_yaz(bin / "xdg-open", betik);
        // owner_all replaces the mode with rwx for the owner only, which makes the script
        // executable.
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    }
    // Sahte xdg-open önde; sistemin araçları (sleep) arkada bulunur.
    const std::string yeni = tur == Tur::Yok ? (klasor_ / "bos").string() : bin.string() + ":" + eski_path_;
    setenv("PATH", yeni.c_str(), 1);
}

SahteXdgOpen::~SahteXdgOpen() {
    setenv("PATH", eski_path_.c_str(), 1);
    // The dur marker ends the AcikKalir loop within about 0.1 s; the script then writes bitti only
    // if the folder still exists.
    durdur();
}

bool SahteXdgOpen::basladi() const { return std::filesystem::exists(klasor_ / "basladi"); }
bool SahteXdgOpen::bitti() const { return std::filesystem::exists(klasor_ / "bitti"); }
void SahteXdgOpen::durdur() {
    std::error_code ec;
    // Writes the marker only while the folder exists; the script also stops on its own once the
    // folder is gone.
    if (std::filesystem::exists(klasor_, ec)) dosya_yaz(klasor_ / "dur", "");
}

}  // namespace test
