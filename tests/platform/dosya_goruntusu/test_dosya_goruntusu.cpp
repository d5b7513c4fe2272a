// Dosyayı yazmak için açık tutan başka süreçlerin taraması: hangi açık
// dosyaların sayıldığı ve yazanın gösterilen adı.
#include "platform/dosya_goruntusu/dosya_goruntusu.h"

#include "ortak/donan_dosya_sistemi.h"
#include "ortak/goruntu_kancasi.h"
#include "ortak/test_yardimci.h"
#include "servisler/guvenlik/alt_surec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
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

// Sürecin ilk iş parçacığı çıktı mı (öteki iş parçacıkları sürerken o
// zombidir: /proc/<pid>/stat'ın durum alanı "Z").
bool ilk_is_parcacigi_cikti(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string satir;
    std::getline(f, satir);
    const std::size_t son = satir.rfind(')');
    return son != std::string::npos && son + 2 < satir.size() && satir[son + 2] == 'Z';
}

// Bir süreçte yazanları tarar: root ise izinsiz kullanıcıya (nobody, yalnız
// kendi grubuyla) geçerek, değilse olduğu gibi. `kendimiz_de_yazariz`:
// tarayan dosyayı kendisi de yazmak için açık tutar. `tanitici` verilirse
// dosya açılmaz, o taranır; tarayan önce `ad_alani_sureci`nin bağlama ad
// alanına geçer (tanıtıcının bağlaması orada görünür). Yanıt yazanların
// adları ya da kurulamadıysa nedeniyle std::runtime_error.
std::vector<std::string> izinsiz_tara(const std::string& dosya, bool kendimiz_de_yazariz, int tanitici = -1,
                                      pid_t ad_alani_sureci = -1) {
    int boru[2];
    if (::pipe(boru) != 0) throw std::runtime_error("pipe");
    const pid_t cocuk = ::fork();
    if (cocuk < 0) throw std::runtime_error("fork");
    if (cocuk == 0) {
        // Yanıt: adlar (her biri satır sonuyla) ya da "!" ve neden.
        // Gerekmeyen tanıtıcılar kapanır: donan dosya sisteminin aygıtının
        // kopyası (/dev/fuse) bu süreçte kalsaydı bağlantı kesilemez, bu
        // süreç dosya sistemine bir istekte takılırsa hiç bitmezdi.
        ::close(boru[0]);
        for (int f = 3; f < 4096; ++f)
            if (f != boru[1] && f != tanitici) ::close(f);
        std::string yanit;
        const int ad_alani =
            ad_alani_sureci > 0 ? ::open(("/proc/" + std::to_string(ad_alani_sureci) + "/ns/mnt").c_str(),
                                         O_RDONLY | O_CLOEXEC)
                                : -1;
        if (ad_alani_sureci > 0 && (ad_alani < 0 || ::setns(ad_alani, CLONE_NEWNS) != 0)) {
            yanit = std::string("!bağlama ad alanına geçilemedi: ") + std::strerror(errno);
        } else if (test::root_mu() && (::setgroups(0, nullptr) != 0 || ::setgid(test::YETKISIZ_KULLANICI) != 0 ||
                                       ::setuid(test::YETKISIZ_KULLANICI) != 0)) {
            yanit = std::string("!izinsiz kullanıcıya geçilemedi: ") + std::strerror(errno);
        } else {
            const int biz = tanitici >= 0 ? tanitici : ::open(dosya.c_str(), O_RDONLY | O_CLOEXEC);
            const int yazan = kendimiz_de_yazariz ? ::open(dosya.c_str(), O_RDWR | O_CLOEXEC) : 0;
            if (biz < 0 || yazan < 0)
                yanit = std::string("!dosya açılamadı: ") + std::strerror(errno);
            else
                for (const std::string& ad : dosya_goruntusu::baska_yazanlar(biz)) yanit += ad + "\n";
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
    while (::waitpid(cocuk, &durum, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(durum) || WEXITSTATUS(durum) != 0) throw std::runtime_error("tarayan süreç başarısız");
    if (yanit.starts_with("!")) throw std::runtime_error(yanit.substr(1));
    std::vector<std::string> adlar;
    for (std::size_t bas = 0, son; (son = yanit.find('\n', bas)) != std::string::npos; bas = son + 1)
        adlar.push_back(yanit.substr(bas, son - bas));
    return adlar;
}

// Dosyayı açık tutan süreç, bir masaüstündeki gibi: `uid`/`gid`e geçer
// (root ise; -1: geçmez), dökülebilirliğini ayarlar (dökülemez süreç:
// sftp-server, ssh-agent; root'tan başka kullanıcıya geçen süreç de
// dökülemez olur), dosyayı `kip`le açar; `ilk_is_cikar`sa dosyayı bir iş
// parçacığında tutar ve ilk iş parçacığı çıkar. Kurucu hazır olunca döner.
class Tutan {
public:
    Tutan(const std::string& dosya, int kip, uid_t uid, gid_t gid, bool dokulebilir, bool ilk_is_cikar) {
        int hazir[2], bitir[2];
        if (::pipe(hazir) != 0 || ::pipe(bitir) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(hazir[0]);
            ::close(bitir[1]);
            ::prctl(PR_SET_NAME, goruntu_testi::YAZAN_ADI);
            static int bitir_ucu = bitir[0];
            int hata = 0;
            if (uid != static_cast<uid_t>(-1) &&
                (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                hata = errno;
            if (hata == 0 && ::prctl(PR_SET_DUMPABLE, dokulebilir ? 1 : 0) != 0) hata = errno;
            if (hata == 0 && ::open(dosya.c_str(), kip | O_CLOEXEC) < 0) hata = errno;
            pthread_t is;
            if (hata == 0 && ilk_is_cikar &&
                (hata = ::pthread_create(&is, nullptr, [](void*) -> void* {
                     char c;
                     while (::read(bitir_ucu, &c, 1) > 0) {
                     }
                     ::_exit(0);
                 }, nullptr)) != 0) {
            }
            if (::write(hazir[1], &hata, sizeof hata) != sizeof hata || hata != 0) ::_exit(1);
            // Yalnız bu iş parçacığı çıkar (pthread_exit'in yığın çözmesi testin gövdesinde yakalanırdı).
            if (ilk_is_cikar) ::syscall(SYS_exit, 0);
            char c;
            while (::read(bitir[0], &c, 1) > 0) {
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
            throw std::runtime_error(std::string("tutan hazırlanamadı: ") + (hata > 0 ? std::strerror(hata) : "?"));
        }
        if (ilk_is_cikar && !test::bekle_ki([&] { return ilk_is_parcacigi_cikti(pid_); }))
            throw std::runtime_error("ilk iş parçacığı çıkmadı");
    }
    ~Tutan() { kapat(); }
    Tutan(const Tutan&) = delete;
    Tutan& operator=(const Tutan&) = delete;

private:
    void kapat() {
        if (pid_ <= 0) return;
        ::close(bitir_);
        int durum = 0;
        while (::waitpid(pid_, &durum, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int bitir_ = -1;
};

// Dosyaya okuma kirası alınabiliyor ve tarama ona soruyor mu (yerel bir
// dosya sistemi; kirası olmayan ya da ağ dosya sistemi değil). Kira hemen
// bırakılır.
bool kira_alinabilir(const std::string& dosya) {
    const Tanitici t{::open(dosya.c_str(), O_RDONLY | O_CLOEXEC)};
    struct statfs s {};
    const unsigned long yereller[] = {EXT4_SUPER_MAGIC, BTRFS_SUPER_MAGIC, XFS_SUPER_MAGIC, TMPFS_MAGIC,
                                      OVERLAYFS_SUPER_MAGIC};
    if (t.fd < 0 || ::fstatfs(t.fd, &s) != 0 ||
        std::find(std::begin(yereller), std::end(yereller), static_cast<unsigned long>(s.f_type)) ==
            std::end(yereller) ||
        ::fcntl(t.fd, F_SETSIG, SIGURG) != 0 || ::fcntl(t.fd, F_SETLEASE, F_RDLCK) != 0)
        return false;
    ::fcntl(t.fd, F_SETLEASE, F_UNLCK);
    return true;
}

}  // namespace

// Programın kendi kullanıcısı (root değil) olarak: /proc'ta tanıtıcıları
// okunamayan yazanlar da bulunur. Root olarak çalışan takımda tarama
// izinsiz kullanıcıya (nobody) geçen bir çocukta yapılır, dosya onundur;
// yazanlar da (başka kullanıcınınki dışında) o kullanıcıya geçer. Öyle
// root'un çalıştırması da bir kullanıcınınkini gösterir. Tanıtıcıları
// okunabilen yazanın adı söylenir; okunamayanınki bilinmez (boş ad): yine
// de yazan sayılır. Okumak için açık tutan ve dosyayı yalnız tarayanın
// kendisinin yazmak için açık tutması sayılmaz.
TEST(YazanTaramasi, KullaniciOlarakGorunmeyenYazanlarBulunur) {
    test::GeciciEv ev;
    const std::string dosya = (ev.yol() / "liste.xls").string();
    test::dosya_yaz(dosya, "xls");
    test::izinsiz_kullaniciya_devret(ev.yol());
    const bool root = test::root_mu();
    const uid_t uid = root ? test::YETKISIZ_KULLANICI : static_cast<uid_t>(-1);
    const gid_t gid = root ? test::YETKISIZ_KULLANICI : static_cast<gid_t>(-1);
    const bool kira = kira_alinabilir(dosya);
    const std::vector<std::string> yok, adli{goruntu_testi::YAZAN_ADI}, adsiz{""};
    const struct {
        const char* ad;
        int kip;          // -1: tutan yok
        bool dokulebilir;
        bool ilk_is_cikar;
        gid_t tutanin_grubu;
        bool baska_kullanici;   // tutan root kalır
        bool kendimiz_de_yazariz;
        const std::vector<std::string>& beklenen;
    } durumlar[] = {
        {"yazmak için açık", O_RDWR, true, false, gid, false, false, adli},
        {"okumak için açık", O_RDONLY, true, false, gid, false, false, yok},
        {"yalnız tarayan yazmak için açık tutuyor", -1, true, false, gid, false, true, yok},
        {"ilk iş parçacığı çıkmış", O_WRONLY, true, true, gid, false, false, adli},
        {"kendini dökülemez kılmış (sftp-server, ssh-agent)", O_WRONLY, false, false, gid, false, false, adsiz},
        {"başka birincil grupta (sg, newgrp)", O_RDWR, true, false, 1, false, false, adsiz},
        {"başka kullanıcının programı", O_RDWR, true, false, gid, true, false, adsiz},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        if ((d.tutanin_grubu != gid || d.baska_kullanici) && !root) {
            std::cerr << d.ad << ": root olmadan kurulamaz, denenmedi" << std::endl;
            continue;
        }
        if (&d.beklenen == &adsiz && !kira) {
            std::cerr << d.ad << ": dosya sisteminde okuma kirası alınamıyor, denenmedi" << std::endl;
            continue;
        }
        std::unique_ptr<Tutan> tutan;
        if (d.kip >= 0)
            tutan = std::make_unique<Tutan>(dosya, d.kip, d.baska_kullanici ? static_cast<uid_t>(-1) : uid,
                                            d.tutanin_grubu, d.dokulebilir, d.ilk_is_cikar);
        EXPECT_EQ(izinsiz_tara(dosya, d.kendimiz_de_yazariz), d.beklenen);
    }
}

// Kullanıcının kendi dosyası bir FUSE dosya sisteminde (sshfs, ntfs-3g ile
// bağlanmış USB bellek): /proc'ta tanıtıcıları okunamayan bir yazan
// (burada root'un süreci) da kirayla bulunur; okumak için açık tutan
// sayılmaz. Kira çekirdekte kalır: dosya sistemi donmuşken de tarama ona
// hiç uğramaz. Tarama izinsiz kullanıcının (dosya onundur) süreçindedir;
// yanıt veren dosya sistemi yalnız root olarak kurulabilir.
TEST(YazanTaramasi, FuseDosyasiniGorunmeyenYazanBulunur) {
    if (!test::root_mu()) {
        std::cerr << "FUSE dosyasını başka kullanıcıya verip tarama root olmadan kurulamaz, denenmedi" << std::endl;
        return;
    }
    test::GeciciEv ev;
    const std::string dosya = (ev.yol() / "liste.xls").string();
    test::dosya_yaz(dosya, "xls");
    const struct {
        const char* ad;
        int kip;
        std::vector<std::string> beklenen;
    } durumlar[] = {
        {"yazmak için açık", O_RDWR, {""}},
        {"okumak için açık", O_RDONLY, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::DonanDosyaSistemi paylasim(dosya, test::YETKISIZ_KULLANICI, d.kip);
        if (!paylasim.kurulamadi().empty()) {
            std::cerr << "FUSE dosyası denenmedi: " << paylasim.kurulamadi() << std::endl;
            return;
        }
        EXPECT_EQ(izinsiz_tara(dosya, false, paylasim.okuma_tanitici(), paylasim.cocuk_sureci()), d.beklenen);
        paylasim.dondur();
        EXPECT_EQ(izinsiz_tara(dosya, false, paylasim.okuma_tanitici(), paylasim.cocuk_sureci()), d.beklenen);
        EXPECT_EQ(paylasim.takilanlar(), std::vector<std::string>{});
    }
}

// Okuma kirası tutulurken dosyayı yazmak için açan bir süreç kira
// bırakılana dek bekler, sonra açar; çekirdeğin kirayı bozma sinyali
// programı bitirmez. Açan süreç, kira tutulurken (kancadan) başlatılır ve
// çekirdek kiranın bozulmakta olduğunu (/proc/locks: BREAKING) gösterene
// dek beklenir.
TEST(YazanTaramasi, KiraTutulurkenAcanYazanBeklerProgramSurer) {
    test::GeciciEv ev;
    const std::string dosya = (ev.yol() / "liste.xls").string();
    test::dosya_yaz(dosya, "xls");
    struct stat st {};
    ASSERT_EQ(::stat(dosya.c_str(), &st), 0);
    // /proc/locks'ta "büyük:küçük:düğüm " diye geçer.
    std::string dugum = std::to_string(st.st_ino);
    dugum.insert(0, 1, ':');
    dugum += ' ';
    auto bozuluyor = [&] {
        std::ifstream f("/proc/locks");
        for (std::string satir; std::getline(f, satir);)
            if (satir.find(dugum) != std::string::npos && satir.find("BREAKING") != std::string::npos) return true;
        return false;
    };
    pid_t acan = -1;
    int sonuc[2] = {-1, -1};
    ASSERT_EQ(::pipe(sonuc), 0);
    bool bozuldu = false;
    dosya_goruntusu::test::kanca_ayarla([&](std::string_view asama) {
        if (asama != "kira" || acan >= 0) return;
        acan = ::fork();
        if (acan == 0) {
            const int fd = ::open(dosya.c_str(), O_WRONLY | O_CLOEXEC);
            const int hata = fd < 0 ? errno : 0;
            ::_exit(::write(sonuc[1], &hata, sizeof hata) == sizeof hata ? 0 : 1);
        }
        bozuldu = acan > 0 && test::bekle_ki(bozuluyor);
    });
    std::vector<std::string> yazanlar;
    {
        const Tanitici biz{::open(dosya.c_str(), O_RDONLY | O_CLOEXEC)};
        yazanlar = dosya_goruntusu::baska_yazanlar(biz.fd);
    }
    dosya_goruntusu::test::kanca_ayarla(nullptr);
    ::close(sonuc[1]);
    if (acan < 0) {
        ::close(sonuc[0]);
        std::cerr << "Kira alınamadı (dosya sisteminde kira yok ya da dosya sistemi yerel değil), denenmedi" << std::endl;
        return;
    }
    int hata = -1;
    EXPECT_EQ(::read(sonuc[0], &hata, sizeof hata), static_cast<ssize_t>(sizeof hata));
    ::close(sonuc[0]);
    int durum = 0;
    ASSERT_EQ(::waitpid(acan, &durum, 0), acan);
    EXPECT_TRUE(bozuldu);
    EXPECT_EQ(hata, 0);
    EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0);
    // Kira alındığında yazan yoktu.
    EXPECT_TRUE(yazanlar.empty());
}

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
    if (hazirlandi) {
        // İlk iş parçacığı çıkınca tanıtıcı tablosu onun klasöründen kalkar.
        EXPECT_TRUE(test::bekle_ki([&] { return ilk_is_parcacigi_cikti(cocuk); }));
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

// Reddin metni: programların adları, dosyanın yarım olup olmadığı. Okuma
// izni olmayan dosyanınki de.
TEST(YazanTaramasi, RetMetni) {
    const std::string bas = "PDF dosyası okunmadı: liste.pdf";
    EXPECT_EQ(dosya_goruntusu::izin_yok_metni(bas),
              bas + "\n\nBu dosyayı okuma izniniz yok. Dosyanın izinlerini denetleyin ya da dosyayı okuyabildiğiniz "
                    "bir klasöre kopyalayıp yeniden seçin. Hiçbir şey değişmedi.");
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
