// Dosyayı yazmak için açık tutan başka süreçlerin taraması: hangi açık
// dosyaların sayıldığı ve yazanın gösterilen adı.
#include "platform/dosya_goruntusu/dosya_goruntusu.h"

#include "ortak/donan_dosya_sistemi.h"
#include "ortak/goruntu_kancasi.h"
#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Tanitici {
    int fd;
    ~Tanitici() { ::close(fd); }
};

// Kendi bağlama ad alanına geçip orada `bagla`yı (0 ya da errno) çalıştıran,
// sonra `yol`u okuyup yazmak için açık tutan `ad`lı süreç. Kurulamazsa
// nedeni `denenmeyen`le standart hata akışına yazılır, nullptr döner.
std::unique_ptr<goruntu_testi::AcikTutanSurec> ad_alaninda_tutan(const test::OzelBaglamaAdAlani& ad_alani,
                                                                 const std::string& yol, const char* ad,
                                                                 const std::function<int()>& bagla,
                                                                 const char* denenmeyen) {
    try {
        return std::make_unique<goruntu_testi::AcikTutanSurec>(yol, O_RDWR, ad, [&] {
            if (const int hata = ad_alani.gec()) return hata;
            return bagla();
        });
    } catch (const std::runtime_error& e) {
        std::cerr << denenmeyen << " denenmedi: " << e.what() << std::endl;
        return nullptr;
    }
}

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
        EXPECT_EQ(dosya_goruntusu::baska_yazanlar(biz.fd),
                  d.sayilir ? std::vector<std::string>{"yazan_program"} : std::vector<std::string>{});
    }
    // Kendi bağlama ad alanında dosyanın klasörünü başka bir yere bağlayıp
    // (bind) dosyayı oradan yazmak için açık tutan süreç: kapsayıcıdaki ya da
    // korumalı (flatpak) bir uygulama gibi.
    const test::OzelBaglamaAdAlani ad_alani;
    const fs::path baglama = ev.yol() / "kapsayicinin_gordugu";
    fs::create_directories(baglama);
    const std::string kaynak = klasor.string(), hedef = baglama.string();
    const auto kapsayici = ad_alaninda_tutan(ad_alani, (baglama / "liste.pdf").string(), "kapsayici", [&] {
        return ::mount(kaynak.c_str(), hedef.c_str(), nullptr, MS_BIND, nullptr) == 0 ? 0 : errno;
    }, "Başka ad alanındaki yazan");
    if (!kapsayici) return;
    EXPECT_EQ(dosya_goruntusu::baska_yazanlar(biz.fd), std::vector<std::string>{"kapsayici"});
}

// Tek adlı dosyayı yolu başka bir adla biten bir açık dosyadan yazanlar:
// sonradan silinen bir adından açmış olan (geçici adla yazıp asıl adı
// bağlayan, sonra geçici adı silen bir yazar) ve dosyanın kendisini başka
// bir adla bağlayıp (tek dosyanın bind bağlaması, kendi ad alanında) o
// addan yazan.
TEST(YazanTaramasi, BaskaAdliYoldanYazanlarBulunur) {
    test::GeciciEv ev;
    const std::string dosya = (ev.yol() / "liste.pdf").string(), gecici = (ev.yol() / ".liste.pdf.gecici").string();
    test::dosya_yaz(gecici, "%PDF-1.4 liste");
    {
        goruntu_testi::AcikTutanSurec yazan(gecici, O_WRONLY);
        fs::create_hard_link(gecici, dosya);
        fs::remove(gecici);
        const Tanitici biz{::open(dosya.c_str(), O_RDONLY | O_CLOEXEC)};
        ASSERT_GE(biz.fd, 0);
        EXPECT_EQ(dosya_goruntusu::baska_yazanlar(biz.fd), std::vector<std::string>{"yazan_program"});
    }
    const Tanitici biz{::open(dosya.c_str(), O_RDONLY | O_CLOEXEC)};
    ASSERT_GE(biz.fd, 0);
    ASSERT_EQ(fs::hard_link_count(dosya), 1u);
    const test::OzelBaglamaAdAlani ad_alani;
    const std::string nokta = (ev.yol() / "baglanan_ad.pdf").string();
    test::dosya_yaz(nokta, "");
    // Yazan dosyadan önce başka adlı dosyalar da açar (ad alanının adları
    // okunmadan önce ilk açık dosyalarına fdinfo'dan bakılır; çoğu olunca
    // ad alanının mountinfo'sundan adlarla elenir): iki yoldan da bulunur.
    for (const int oteki_dosyalar : {0, 200}) {
        SCOPED_TRACE(oteki_dosyalar);
        const auto baglayan = ad_alaninda_tutan(ad_alani, nokta, "dosya_baglayan", [&] {
            for (int i = 0; i < oteki_dosyalar; ++i)
                if (::open("/dev/null", O_WRONLY) < 0) return errno;
            return ::mount(dosya.c_str(), nokta.c_str(), nullptr, MS_BIND, nullptr) == 0 ? 0 : errno;
        }, "Dosyayı başka adla bağlayan yazan");
        if (!baglayan) return;
        EXPECT_EQ(dosya_goruntusu::baska_yazanlar(biz.fd), std::vector<std::string>{"dosya_baglayan"});
    }
}

// Tek adlı dosya iki yere bağlanmış (tek dosyanın bind bağlaması: iki
// kapsayıcıya verilen aynı liste gibi); dosya bağlamalardan birinden okunur.
// Onu öteki bağlamadan ya da asıl adından yazmak için açık tutan süreç
// bulunur: bağlamaların ikisinin de kökü dosyanın kendisidir. Okuyan ve
// yazan kendi bağlama ad alanlarındadır (bir çocuk süreç ve onun çocuğu).
TEST(YazanTaramasi, BaglamasindanOkunanDosyayiOtekiBaglamasindanYazanBulunur) {
    test::GeciciEv ev;
    const std::string dosya = (ev.yol() / "liste.xls").string(), okunan = (ev.yol() / "okunan.xls").string(),
                      oteki = (ev.yol() / "oteki.xls").string();
    test::dosya_yaz(dosya, "xls");
    test::dosya_yaz(okunan, "");
    test::dosya_yaz(oteki, "");
    const test::OzelBaglamaAdAlani ad_alani;
    for (const std::string& yazilan : {oteki, dosya}) {
        SCOPED_TRACE(yazilan);
        int boru[2];
        ASSERT_EQ(::pipe(boru), 0);
        const pid_t cocuk = ::fork();
        ASSERT_GE(cocuk, 0);
        if (cocuk == 0) {
            // Yanıt: yazanların adları (satır satır) ya da "!" ve kurulamamanın nedeni.
            ::close(boru[0]);
            std::string yanit;
            if (const int hata = ad_alani.gec())
                yanit = std::string("!") + std::strerror(hata);
            else if (::mount(dosya.c_str(), okunan.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                     ::mount(dosya.c_str(), oteki.c_str(), nullptr, MS_BIND, nullptr) != 0)
                yanit = std::string("!") + std::strerror(errno);
            else {
                try {
                    goruntu_testi::AcikTutanSurec yazan(yazilan, O_RDWR);
                    const Tanitici biz{::open(okunan.c_str(), O_RDONLY | O_CLOEXEC)};
                    for (const std::string& ad : dosya_goruntusu::baska_yazanlar(biz.fd)) yanit += ad + "\n";
                } catch (const std::exception& e) {
                    yanit = std::string("!") + e.what();
                }
            }
            const bool yazildi = ::write(boru[1], yanit.data(), yanit.size()) == static_cast<ssize_t>(yanit.size());
            ::_exit(yazildi ? 0 : 1);
        }
        ::close(boru[1]);
        std::string yanit;
        char b[256];
        for (ssize_t n; (n = ::read(boru[0], b, sizeof b)) != 0;)
            if (n > 0) yanit.append(b, static_cast<std::size_t>(n));
            else if (errno != EINTR) break;
        ::close(boru[0]);
        int durum = 0;
        ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
        ASSERT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0);
        if (yanit.starts_with("!")) {
            std::cerr << "Bağlamasından okunan dosya denenmedi: " << yanit.substr(1) << std::endl;
            return;
        }
        EXPECT_EQ(yanit, std::string(goruntu_testi::YAZAN_ADI) + "\n");
    }
}

// İlk iş parçacığı (main) pthread_exit'le çıkmış, öteki iş parçacığı dosyayı
// yazmak için açık tutan süreç: /proc/<pid>/fd boştur, tanıtıcılar iş
// parçacığının klasöründe görünür. Süreç yazan olarak bulunur.
TEST(YazanTaramasi, IlkIsParcacigiCikmisSurecteYazanBulunur) {
    test::GeciciEv ev;
    const std::string dosya = (ev.yol() / "liste.pdf").string();
    test::dosya_yaz(dosya, "%PDF-1.4 liste");
    int hazir[2], bitir[2];
    ASSERT_EQ(::pipe(hazir), 0);
    ASSERT_EQ(::pipe(bitir), 0);
    const pid_t cocuk = ::fork();
    ASSERT_GE(cocuk, 0);
    if (cocuk == 0) {
        ::close(hazir[0]);
        ::close(bitir[1]);
        ::prctl(PR_SET_NAME, goruntu_testi::YAZAN_ADI);
        static int bitir_ucu = bitir[0];
        pthread_t is;
        if (::open(dosya.c_str(), O_RDWR | O_CLOEXEC) < 0 ||
            ::pthread_create(&is, nullptr, [](void*) -> void* {
                char c;
                while (::read(bitir_ucu, &c, 1) > 0) {
                }
                ::_exit(0);
            }, nullptr) != 0)
            ::_exit(1);
        if (::write(hazir[1], "h", 1) != 1) ::_exit(1);
        // Yalnız bu iş parçacığı çıkar (pthread_exit'in yığın çözmesi testin gövdesinde yakalanırdı).
        ::syscall(SYS_exit, 0);
    }
    ::close(hazir[1]);
    ::close(bitir[0]);
    char c;
    const bool hazirlandi = ::read(hazir[0], &c, 1) == 1;
    ::close(hazir[0]);
    const std::string fd_klasoru = "/proc/" + std::to_string(cocuk) + "/fd";
    if (hazirlandi) {
        // İlk iş parçacığı çıkınca tanıtıcı tablosu onun klasöründen kalkar.
        EXPECT_TRUE(test::bekle_ki([&] { return fs::is_empty(fd_klasoru); }));
        const Tanitici biz{::open(dosya.c_str(), O_RDONLY | O_CLOEXEC)};
        EXPECT_EQ(dosya_goruntusu::baska_yazanlar(biz.fd), std::vector<std::string>{goruntu_testi::YAZAN_ADI});
    }
    ::close(bitir[1]);
    int durum = 0;
    ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
    EXPECT_TRUE(hazirlandi && WIFEXITED(durum) && WEXITSTATUS(durum) == 0);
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
        EXPECT_EQ(dosya_goruntusu::baska_yazanlar(biz.fd), std::vector<std::string>{ad});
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
