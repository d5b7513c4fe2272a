// Okuyucunun bir aşamasında okunan dosyayı değiştiren testlerin ortak adımı
// (okuma_sureci::test::kanca_ayarla): değişim zamanla değil olayla gelir.
#pragma once

#include "ortak/test_yardimci.h"
#include "platform/okuma_sureci/okuma_sureci.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace okuma_testi {

// `oku`yu (istisna atmamalı) bir iş parçacığında başlatır; okuyucu `asama`ya
// varıp `fifo`yu açınca `degistir`i çağırır, sonra okuyucuyu sürdürür ve
// okumanın bitmesini bekler. Okuyucu aşamaya vardıysa true.
inline bool asamada_degistir(const std::string& fifo, const std::string& asama, const std::function<void()>& oku,
                             const std::function<void()>& degistir) {
    ::unlink(fifo.c_str());
    if (::mkfifo(fifo.c_str(), 0600) != 0) return false;
    okuma_sureci::test::kanca_ayarla(asama, fifo);
    std::atomic<bool> bitti{false};
    std::thread is([&] {
        oku();
        bitti = true;
    });
    int fd = -1;
    test::bekle_ki([&] {
        fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0 || bitti;
    });
    if (fd >= 0) {
        degistir();
        ::close(fd);
    }
    is.join();
    okuma_sureci::test::kanca_ayarla("", "");
    return fd >= 0;
}

}  // namespace okuma_testi
