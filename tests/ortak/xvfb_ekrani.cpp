/*
 * Starts a private Xvfb with -displayfd, so Xvfb picks a free display number and writes it to a
 * pipe. The constructor reads that first line, for at most BEKLEME_SINIRI_MS, and stores it as
 * ":N"; the destructor terminates and reaps the child. A failed pipe, spawn or read leaves ekran_
 * empty.
 */
#include "xvfb_ekrani.h"

#include "test_yardimci.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

XvfbEkrani::XvfbEkrani(const QString& program) {
    int boru[2];
    if (::pipe(boru) != 0) return;
    ::fcntl(boru[0], F_SETFD, FD_CLOEXEC);
    const std::string prg = program.toStdString(), fd = std::to_string(boru[1]);
    std::vector<std::string> argumanlar = {prg, "-displayfd", fd, "-screen", "0", "640x480x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : argumanlar) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t eylemler;
    posix_spawn_file_actions_init(&eylemler);
    // Xvfb's standard streams go to /dev/null so its output never mixes into test output.
    posix_spawn_file_actions_addopen(&eylemler, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&eylemler, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&eylemler, 2, "/dev/null", O_WRONLY, 0);
    const int hata = posix_spawn(&pid_, prg.c_str(), &eylemler, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&eylemler);
    ::close(boru[1]);
    if (hata != 0) {
        pid_ = -1;
        ::close(boru[0]);
        return;
    }
    // Xvfb hazır olunca ekran numarasını ve bir satır sonu yazar.
    std::string okunan;
    QElapsedTimer sure;
    sure.start();
    while (okunan.find('\n') == std::string::npos && sure.elapsed() < BEKLEME_SINIRI_MS) {
        pollfd p{boru[0], POLLIN, 0};
        // 200 ms poll slices let the deadline be rechecked while nothing arrives; timeouts and
        // interrupted polls just retry.
        if (::poll(&p, 1, 200) <= 0) continue;
        char tampon[32];
        const ssize_t n = ::read(boru[0], tampon, sizeof tampon);
        if (n <= 0) break;
        okunan.append(tampon, static_cast<std::size_t>(n));
    }
    ::close(boru[0]);
    // "5\n" gives ":5"; an empty first line or no newline leaves ekran_ empty, though the
    // destructor still stops the started server.
    if (const auto son = okunan.find('\n'); son != std::string::npos && son > 0) {
        ekran_ = okunan.substr(0, son);
        ekran_.insert(ekran_.begin(), ':');
    }
}

XvfbEkrani::~XvfbEkrani() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int durum = 0;
    // waitpid is retried only on EINTR so the terminated child is reaped and not left as a zombie.
    while (::waitpid(pid_, &durum, 0) < 0 && errno == EINTR) {
    }
}

QString xvfb_programi() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

}  // namespace test
