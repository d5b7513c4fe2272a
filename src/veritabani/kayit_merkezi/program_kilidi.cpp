/*
 * Keeps a single-instance lock as a non-blocking flock on a file next to the database, and writes
 * the holder's state and process number into that file. al opens or creates the file and keeps
 * retrying while the current holder reports it is shutting down; on success it writes the running
 * state. kapaniyor rewrites the state, and the destructor empties the file and releases the lock.
 */
#include "veritabani/kayit_merkezi/program_kilidi.h"

#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tek_kopya {

namespace {

// İki durum da aynı uzunlukta: durum değişirken dosya hiç boş görünmez.
constexpr std::string_view CALISIYOR = "calisiyor";
constexpr std::string_view KAPANIYOR = "kapaniyor";
constexpr auto YOKLAMA_ARALIGI = std::chrono::milliseconds(50);

std::string icerik(int fd) {
    char tampon[64];
    const ssize_t n = ::pread(fd, tampon, sizeof tampon, 0);
    return n > 0 ? std::string(tampon, static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::string kilit_dosyasi() { return DB_NAME() + ".kilit"; }

std::unique_ptr<ProgramKilidi> ProgramKilidi::al(std::chrono::milliseconds kapanis_beklemesi,
                                                 const std::function<void()>& bekleniyor) {
    const std::string yol = kilit_dosyasi();
    int fd = ::open(yol.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const int ilk_hata = errno;
    // Yazılamayan (ama var olan) bir kilit dosyası da kilitlenebilir.
    if (fd < 0 && (ilk_hata == EACCES || ilk_hata == EROFS)) fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ariza::DosyaHatasi("Kilit dosyası açılamadı (" + yol + ")", ilk_hata);

    const auto son = std::chrono::steady_clock::now() + kapanis_beklemesi;
    bool bekledi = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::unique_ptr<ProgramKilidi> k(new ProgramKilidi(fd));
            // If truncation fails, as on a read-only descriptor, the old content stays.
            if (::ftruncate(fd, 0) == 0) k->durum_yaz(CALISIYOR.data());
            return k;
        }
        const int hata = errno;
        if (hata == EINTR) continue;
        if (hata != EWOULDBLOCK) {
            ::close(fd);
            throw ariza::DosyaHatasi("Kilit dosyası kilitlenemedi (" + yol + ")", hata);
        }
        // Tutan kopya çalışıyorsa hemen vazgeç; kapanıyorsa bırakmasını bekle.
        if (!icerik(fd).starts_with(KAPANIYOR) || std::chrono::steady_clock::now() >= son) {
            ::close(fd);
            return nullptr;
        }
        if (!bekledi) {
            bekledi = true;
            if (bekleniyor) bekleniyor();
        }
        std::this_thread::sleep_for(YOKLAMA_ARALIGI);
    }
}

ProgramKilidi::ProgramKilidi(int fd) : fd_(fd) {}

ProgramKilidi::~ProgramKilidi() {
    if (::ftruncate(fd_, 0) != 0) {
        // salt okunur kilit dosyası: içerik kalır, kilit yine bırakılır
    }
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

void ProgramKilidi::kapaniyor() { durum_yaz(KAPANIYOR.data()); }

void ProgramKilidi::durum_yaz(const char* durum) {
    const std::string metin = std::string(durum) + "\n" + std::to_string(::getpid()) + "\n";
    // This writes at offset 0 without truncating. Both state words are 9 characters and the pid
    // does not change, so "calisiyor\n4321\n" becomes "kapaniyor\n4321\n" in place.
    if (::pwrite(fd_, metin.data(), metin.size(), 0) < 0) {
        // yazılamayan kilit dosyası: durum bilinmez, kilit yine geçerli
    }
}

}  // namespace tek_kopya
