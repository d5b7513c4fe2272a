// Dosyayı yazmak için açık tutan başka süreçlerin taraması: hangi açık
// dosyaların sayıldığı ve yazanın gösterilen adı.
#include "platform/dosya_goruntusu/dosya_goruntusu.h"

#include "ortak/goruntu_kancasi.h"
#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Tanitici {
    int fd;
    ~Tanitici() { ::close(fd); }
};

std::vector<std::string> adlar(const std::vector<dosya_goruntusu::Yazan>& yazanlar) {
    std::vector<std::string> v;
    for (const auto& y : yazanlar) v.push_back(y.ad);
    return v;
}

// Kendi bağlama ad alanında dosyanın klasörünü başka bir yere bağlayıp
// (bind) dosyayı oradan yazmak için açık tutan süreç: kapsayıcıdaki ya da
// korumalı (flatpak) bir uygulama gibi. Bağlaması bu sürecin ad alanında
// yoktur. Kurulamazsa (ad alanı açılamıyor) kurulamadi doludur.
class BaskaAdAlanindaTutan {
public:
    BaskaAdAlanindaTutan(const fs::path& klasor, const fs::path& baglama, const std::string& ad) {
        fs::create_directories(baglama);
        const std::string kaynak = klasor.string(), hedef = baglama.string(), dosya = (baglama / ad).string();
        const std::string uid_esi = std::to_string(::getuid()) + " " + std::to_string(::getuid()) + " 1\n";
        const std::string gid_esi = std::to_string(::getgid()) + " " + std::to_string(::getgid()) + " 1\n";
        const bool kok = ::geteuid() == 0;
        int hazir[2], bitir[2];
        if (::pipe(hazir) != 0 || ::pipe(bitir) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(hazir[0]);
            ::close(bitir[1]);
            auto yaz = [](const char* yol, const std::string& m) {
                const int f = ::open(yol, O_WRONLY);
                const bool tamam = f >= 0 && ::write(f, m.data(), m.size()) == static_cast<ssize_t>(m.size());
                if (f >= 0) ::close(f);
                return tamam;
            };
            int hata = 0;
            if (::unshare(kok ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
                (!kok && (!yaz("/proc/self/setgroups", "deny") || !yaz("/proc/self/uid_map", uid_esi) ||
                          !yaz("/proc/self/gid_map", gid_esi))) ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(kaynak.c_str(), hedef.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                ::open(dosya.c_str(), O_RDWR) < 0)
                hata = errno ? errno : EINVAL;
            ::prctl(PR_SET_NAME, "kapsayici");
            if (::write(hazir[1], &hata, sizeof hata) != sizeof hata) ::_exit(2);
            char c;
            while (::read(bitir[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(hazir[1]);
        ::close(bitir[0]);
        bitir_ = bitir[1];
        int hata = -1;
        if (::read(hazir[0], &hata, sizeof hata) != sizeof hata || hata != 0)
            kurulamadi = std::string("bağlama ad alanı kurulamadı: ") + (hata > 0 ? std::strerror(hata) : "?");
        ::close(hazir[0]);
    }
    ~BaskaAdAlanindaTutan() {
        ::close(bitir_);
        int durum = 0;
        ::waitpid(pid_, &durum, 0);
    }
    std::string kurulamadi;

private:
    pid_t pid_ = -1;
    int bitir_ = -1;
};

}  // namespace

// Yalnız aynı dosyayı (aynı düğümü: başka adından da) yazmak için açık
// tutanlar sayılır; okumak için açık tutan ya da başka bir dosyaya yazan
// sayılmaz. Başka bir bağlama ad alanında, dosyanın klasörünü başka bir
// yere bağlayıp oradan açan süreç de bulunur (bağlaması bizim ad alanımızda
// yoktur: dosya sistemi onun ad alanından tanınır).
TEST(YazanTaramasi, AyniDosyayiYazanlarBulunur) {
    test::GeciciEv ev;
    const fs::path klasor = ev.yol() / "belgeler";
    fs::create_directories(klasor);
    const std::string dosya = (klasor / "liste.pdf").string(), baska = (klasor / "baska.pdf").string(),
                      ikinci_ad = (klasor / "ikinci_ad.pdf").string();
    test::dosya_yaz(dosya, "%PDF-1.4 liste");
    test::dosya_yaz(baska, "%PDF-1.4 baska");
    fs::create_hard_link(dosya, ikinci_ad);
    const Tanitici biz{::open(dosya.c_str(), O_RDONLY | O_CLOEXEC)};
    ASSERT_GE(biz.fd, 0);
    EXPECT_TRUE(dosya_goruntusu::baska_yazanlar(biz.fd).empty());
    const struct {
        const char* ad;
        std::string yol;
        int kip;
        bool sayilir;
    } durumlar[] = {
        {"okumak için açık", dosya, O_RDONLY, false},
        {"başka dosyaya yazan", baska, O_RDWR, false},
        {"yazmak için açık", dosya, O_WRONLY, true},
        {"okuyup yazmak için açık", dosya, O_RDWR, true},
        {"öteki adından yazmak için açık", ikinci_ad, O_WRONLY | O_APPEND, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        goruntu_testi::AcikTutanSurec tutan(d.yol, d.kip);
        EXPECT_EQ(adlar(dosya_goruntusu::baska_yazanlar(biz.fd)),
                  d.sayilir ? std::vector<std::string>{"yazan_program"} : std::vector<std::string>{});
    }
    BaskaAdAlanindaTutan kapsayici(klasor, ev.yol() / "kapsayicinin_gordugu", "liste.pdf");
    if (!kapsayici.kurulamadi.empty()) {
        std::cerr << "Başka ad alanındaki yazan denenmedi: " << kapsayici.kurulamadi << std::endl;
        return;
    }
    EXPECT_EQ(adlar(dosya_goruntusu::baska_yazanlar(biz.fd)), std::vector<std::string>{"kapsayici"});
}

// Yazanın adı (/proc/<pid>/comm) gösterilebilir yapılır: denetim
// karakterleri "?" olur, 15 baytta kesilmiş son UTF-8 karakteri atılır.
// LibreOffice'in süreci ("soffice.bin") LibreOffice diye anılır.
TEST(YazanTaramasi, YazaninAdiGosterilebilir) {
    test::GeciciEv ev;
    const std::string dosya = (ev.yol() / "liste.xls").string();
    test::dosya_yaz(dosya, "xls");
    const Tanitici biz{::open(dosya.c_str(), O_RDONLY | O_CLOEXEC)};
    ASSERT_GE(biz.fd, 0);
    const std::pair<const char*, const char*> durumlar[] = {
        {"soffice.bin", "LibreOffice"},
        {"sqlite3", "sqlite3"},
        {"a\tb\x1b[31m", "a?b?[31m"},
        {"çççççççç", "ççççççç"},   // 16 bayt: 15'te kesilir
        {"ad\xff", "ad?"},
    };
    for (const auto& [comm, ad] : durumlar) {
        SCOPED_TRACE(comm);
        goruntu_testi::AcikTutanSurec tutan(dosya, O_RDWR, comm);
        EXPECT_EQ(adlar(dosya_goruntusu::baska_yazanlar(biz.fd)), std::vector<std::string>{ad});
    }
}

// Reddin metni: programların adları, dosyanın yarım olup olmadığı.
TEST(YazanTaramasi, RetMetni) {
    const std::string bas = "PDF dosyası okunmadı: liste.pdf";
    EXPECT_EQ(dosya_goruntusu::yaziliyor_metni(bas, {"LibreOffice"}, false),
              bas + "\n\nDosya başka bir programda yazmak için açık: LibreOffice. Dosyayı o programda kapatın, sonra "
                    "dosyayı yeniden seçin. Hiçbir şey değişmedi.");
    EXPECT_EQ(dosya_goruntusu::yaziliyor_metni(bas, {"rsync", "cp", "rsync", ""}, false),
              bas + "\n\nDosya başka programlarda yazmak için açık: rsync ve cp. Dosyayı o programlarda kapatın, "
                    "sonra dosyayı yeniden seçin. Hiçbir şey değişmedi.");
    EXPECT_EQ(dosya_goruntusu::yaziliyor_metni(bas, {""}, false),
              bas + "\n\nDosya başka bir programda yazmak için açık. Dosyayı o programda kapatın, sonra dosyayı "
                    "yeniden seçin. Hiçbir şey değişmedi.");
    EXPECT_EQ(dosya_goruntusu::yaziliyor_metni(bas, {"a", "b", "c"}, true),
              bas + "\n\nDosya tamamen yazılmamış görünüyor: sonu eksik ve başka programlar (a, b ve c) dosyayı hâlâ "
                    "yazmak için açık tutuyor. Bir kopyalama, eşitleme ya da kaydetme henüz bitmemiş olabilir. "
                    "Bitmesini bekleyin ya da dosyayı o programlarda kapatın; sonra dosyayı yeniden seçin. Hiçbir "
                    "şey değişmedi.");
}
