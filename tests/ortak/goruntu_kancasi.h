// Program içinde okunan bir dosyayı (dosya_goruntusu::yoldan_al: .xls
// listeleri, geri yüklenen yedek) okumanın bir aşamasında yerinde
// değiştiren testlerin ortak adımı. Değişim zamanla değil, okumanın kendi
// kancasıyla gelir.
#pragma once

#include "platform/dosya_goruntusu/dosya_goruntusu.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace goruntu_testi {

enum class Degisim {
    Yok,
    UzerineYaz,         // aynı düğüme, kısaltmadan, baştan yazılır (aynı boy)
    AyniBoyAyniZaman,   // üzerine yazılır, değişme zamanı ns'sine kadar geri alınır
    KisaltipYaz,        // kısaltılıp yeniden yazılır (aynı düğüm)
};

inline const char* ad(Degisim d) {
    switch (d) {
        case Degisim::Yok: return "yok";
        case Degisim::UzerineYaz: return "üzerine yaz";
        case Degisim::AyniBoyAyniZaman: return "aynı boy, aynı zaman";
        case Degisim::KisaltipYaz: return "kısaltıp yaz";
    }
    return "?";
}

// `dosya`yı yerinde (aynı düğüm) `yeni` baytlara çevirir.
inline void degistir(const std::string& dosya, const std::string& yeni, Degisim d) {
    if (d == Degisim::Yok) return;
    struct stat st {};
    ASSERT_EQ(::stat(dosya.c_str(), &st), 0);
    const int fd = ::open(dosya.c_str(), O_WRONLY | (d == Degisim::KisaltipYaz ? O_TRUNC : 0));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, yeni.data(), yeni.size(), 0), static_cast<ssize_t>(yeni.size()));
    if (d == Degisim::AyniBoyAyniZaman) {
        EXPECT_EQ(static_cast<off_t>(yeni.size()), st.st_size);
        const timespec zamanlar[2] = {st.st_atim, st.st_mtim};
        EXPECT_EQ(::futimens(fd, zamanlar), 0);
    }
    ::close(fd);
}

// Yaşadığı sürece, okuma `asama`ya ("okurken", "okundu") ilk varışında
// `dosya`yı `yeni`ye çevirir.
class AsamadaDegistir {
public:
    AsamadaDegistir(std::string asama, std::string dosya, std::string yeni, Degisim d) {
        dosya_goruntusu::test::kanca_ayarla(
            [this, asama = std::move(asama), dosya = std::move(dosya), yeni = std::move(yeni), d](std::string_view a) {
                if (a != asama || vardi_) return;
                vardi_ = true;
                degistir(dosya, yeni, d);
            });
    }
    ~AsamadaDegistir() { dosya_goruntusu::test::kanca_ayarla(nullptr); }
    AsamadaDegistir(const AsamadaDegistir&) = delete;
    AsamadaDegistir& operator=(const AsamadaDegistir&) = delete;
    bool vardi() const { return vardi_; }

private:
    bool vardi_ = false;
};

// Yaşadığı sürece (ya da kapat'a dek) başka bir süreç `dosya`yı `kip`le
// (O_WRONLY, O_RDWR, O_RDONLY) açık tutar: yerinde yazmakta olan bir
// kopyalama ya da belgeyi açık tutan bir düzenleyici gibi. Sürecin adı
// (/proc/<pid>/comm) `ad`dır. `hazirla` (varsa) çocukta dosyayı açmadan önce
// çalışır (fork'tan sonra: yalnız sistem çağrıları) ve 0 ya da errno döner.
// Kurucu çocuk dosyayı açınca döner (boru: zaman yok); çocuk hazırlanamaz ya
// da dosyayı açamazsa nedeniyle std::runtime_error.
inline constexpr const char* YAZAN_ADI = "yazan_program";
class AcikTutanSurec {
public:
    AcikTutanSurec(const std::string& dosya, int kip, const char* ad = YAZAN_ADI,
                   const std::function<int()>& hazirla = {}) {
        int hazir[2], bitir[2];
        if (::pipe(hazir) != 0 || ::pipe(bitir) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(hazir[0]);
            ::close(bitir[1]);
            ::prctl(PR_SET_NAME, ad);
            int hata = hazirla ? hazirla() : 0;
            if (hata == 0 && ::open(dosya.c_str(), kip | O_CLOEXEC) < 0) hata = errno;
            if (::write(hazir[1], &hata, sizeof hata) != sizeof hata) ::_exit(2);
            char b;
            while (::read(bitir[0], &b, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(hazir[1]);
        ::close(bitir[0]);
        bitir_ = bitir[1];
        int hata = -1;
        const bool okundu = ::read(hazir[0], &hata, sizeof hata) == sizeof hata;
        ::close(hazir[0]);
        if (!okundu || hata != 0) {
            kapat();
            throw std::runtime_error(std::string("çocuk dosyayı açamadı: ") + (hata > 0 ? std::strerror(hata) : "?"));
        }
    }
    ~AcikTutanSurec() { kapat(); }
    AcikTutanSurec(const AcikTutanSurec&) = delete;
    AcikTutanSurec& operator=(const AcikTutanSurec&) = delete;
    // Çocuk dosyayı kapatıp çıkar; çıkışı beklenir.
    void kapat() {
        if (pid_ <= 0) return;
        ::close(bitir_);
        int durum = 0;
        ::waitpid(pid_, &durum, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int bitir_ = -1;
};

// Başka bir programın yazmak için açık tuttuğu dosyanın bir durumu: dosyanın
// baytları, programın açış kipi ve adı (comm), reddin göstermesi gereken ad
// ve dosyanın yarım sayılıp sayılmayacağı. Reddin metni
// dosya_goruntusu::yaziliyor_metni'nindir (metnin kendisi dosya_goruntusu
// testlerinde sınanır).
struct TutulanDosya {
    const char* ad;
    std::string baytlar;
    int kip;
    const char* program;
    std::string gosterilen;
    bool yarim;
    std::string metin(const std::string& bas) const {
        return dosya_goruntusu::yaziliyor_metni(bas, {gosterilen}, yarim);
    }
};

}  // namespace goruntu_testi
