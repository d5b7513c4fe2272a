// Arıza testleri için alt süreçler: izinsiz (yazılamayan klasör) ve dosya
// boyu sınırlı (dolu disk) çalışma.
//
// Root izin bitlerini aşar; testler root olarak çalışıyorsa iş, klasörleri
// "nobody" kullanıcısına devredilmiş bir alt süreçte o kullanıcıya geçerek
// yapılır. Böylece "izin yok" arızası root ile de root olmadan da gerçektir.
#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <system_error>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

inline constexpr uid_t YETKISIZ_KULLANICI = 65534;   // nobody

inline bool root_mu() { return ::geteuid() == 0; }

// Root ise `kok` ve altındaki her şeyi izinsiz kullanıcıya devreder (alt
// süreç o kullanıcıya geçince kendi dosyalarına erişebilsin).
inline void izinsiz_kullaniciya_devret(const std::filesystem::path& kok) {
    if (!root_mu()) return;
    std::error_code ec;
    ::lchown(kok.c_str(), YETKISIZ_KULLANICI, YETKISIZ_KULLANICI);
    for (auto it = std::filesystem::recursive_directory_iterator(kok, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec))
        ::lchown(it->path().c_str(), YETKISIZ_KULLANICI, YETKISIZ_KULLANICI);
}

struct AltSurecSecenekleri {
    bool izinsiz = false;        // root ise izinsiz kullanıcıya geç
    long dosya_boyu_siniri = 0;  // > 0: RLIMIT_FSIZE (SIGXFSZ yok sayılır, yazma EFBIG alır)
};

// `is` bir alt süreçte çalışır; dönüş değeri çıkış kodudur. Süreç bir
// sinyalle biterse 128 + sinyal döner.
inline int alt_surecte(const AltSurecSecenekleri& s, const std::function<int()>& is) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (s.izinsiz && root_mu()) {
            if (::setgid(YETKISIZ_KULLANICI) != 0 || ::setuid(YETKISIZ_KULLANICI) != 0) ::_exit(97);
        }
        if (s.dosya_boyu_siniri > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit r {};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = static_cast<rlim_t>(s.dosya_boyu_siniri);
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(98);
        }
        int kod = 99;
        try {
            kod = is();
        } catch (...) {
        }
        ::_exit(kod);
    }
    int durum = 0;
    while (::waitpid(pid, &durum, 0) < 0) {
    }
    if (WIFEXITED(durum)) return WEXITSTATUS(durum);
    if (WIFSIGNALED(durum)) return 128 + WTERMSIG(durum);
    return -1;
}

}  // namespace test
