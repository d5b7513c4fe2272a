#include "servisler/guvenlik/guvenlik.h"

#include "servisler/guvenlik/fernet.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"
#include "veritabani/kayit_merkezi/veri_klasoru.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace guvenlik {

namespace {

constexpr std::string_view SQLITE_BASLIGI = "SQLite format 3";   // sondaki sıfır baytı olmadan
constexpr size_t OKUMA_PARCASI = size_t{1} << 20;
// Bu boydan büyük şifreli dosyalar birden çok iş parçacığıyla çözülür.
constexpr size_t PARALEL_ESIK = size_t{1} << 20;

// Paralel çözmenin işçi sayısı (HMAC'i ayrıca çağıran iş parçacığı
// hesaplar); tek çekirdekte 0: dosya tek iş parçacığında, akış hâlinde çözülür.
// En çok 4: açılışta ana iş parçacığı da aynı anda çalışır; 8 çekirdekte 7
// işçi, 3 işçiden yavaş çözdü (sayfa hataları ve çekirdek paylaşımı).
unsigned paralel_isci_sayisi() {
    const unsigned cekirdek = std::thread::hardware_concurrency();
    return cekirdek < 2 ? 0 : std::min(cekirdek, 5u) - 1;
}

YazmaKancasi& kanca_ref() {
    static YazmaKancasi k;
    return k;
}

ariza::DosyaHatasi sistem_hatasi(const std::string& ne, int hata_no) { return ariza::DosyaHatasi(ne, hata_no); }

class Tanitici {
public:
    explicit Tanitici(int fd = -1) : fd_(fd) {}
    ~Tanitici() {
        if (fd_ >= 0) ::close(fd_);
    }
    Tanitici(const Tanitici&) = delete;
    Tanitici& operator=(const Tanitici&) = delete;
    int fd() const { return fd_; }
    // Kapatır ve kapatmanın hatasını bildirir (bazı dosya sistemlerinde
    // yazma hatası ancak burada görünür).
    int kapat() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

// Parça parça okunan kaynak dosya: ya kendi tanıtıcısıyla ya da (kilit
// verilmişse) SQLite kilidinin tanıtıcısından.
class Kaynak {
public:
    explicit Kaynak(const std::string& yol) : f_(::open(yol.c_str(), O_RDONLY | O_CLOEXEC)), tampon_(OKUMA_PARCASI, '\0') {
        if (f_.fd() < 0) throw sistem_hatasi("Dosya açılamadı", errno);
        struct stat st {};
        if (::fstat(f_.fd(), &st) != 0) throw sistem_hatasi("Dosya bilgisi okunamadı", errno);
        if (!S_ISREG(st.st_mode)) throw std::runtime_error("Veritabanı yolu sıradan bir dosya değil.");
        boyut_ = static_cast<size_t>(st.st_size);
    }
    explicit Kaynak(const vt::KilitliDosya& kilit) : kilit_(&kilit), kalan_(kilit.boyut()), tampon_(OKUMA_PARCASI, '\0') {}

    // Sonraki parça; dosyanın sonunda boş. Parça, tampon dolana ya da dosya
    // bitene kadar okunur.
    std::string_view oku() {
        if (kilit_) {
            const size_t n = static_cast<size_t>(std::min<std::int64_t>(kalan_, static_cast<std::int64_t>(tampon_.size())));
            if (n) kilit_->oku(konum_, tampon_.data(), n);
            konum_ += static_cast<std::int64_t>(n);
            kalan_ -= static_cast<std::int64_t>(n);
            return std::string_view(tampon_.data(), n);
        }
        size_t n = 0;
        while (n < tampon_.size()) {
            const ssize_t r = ::read(f_.fd(), tampon_.data() + n, tampon_.size() - n);
            if (r < 0) {
                if (errno == EINTR) continue;
                throw sistem_hatasi("Dosya okunamadı", errno);
            }
            if (r == 0) break;
            n += static_cast<size_t>(r);
        }
        return std::string_view(tampon_.data(), n);
    }

    // Açılıştaki boyu (yalnız kendi tanıtıcısıyla açılan kaynakta).
    size_t boyut() const { return boyut_; }

    // `konum`dan en çok n bayt; dosyanın sonunda daha az. Sıradaki parça
    // okumasının yerini değiştirmez; aynı anda birden çok iş parçacığından
    // çağrılabilir.
    size_t oku(size_t konum, char* hedef, size_t n) const {
        size_t okunan = 0;
        while (okunan < n) {
            const ssize_t r = ::pread(f_.fd(), hedef + okunan, n - okunan, static_cast<off_t>(konum + okunan));
            if (r < 0) {
                if (errno == EINTR) continue;
                throw sistem_hatasi("Dosya okunamadı", errno);
            }
            if (r == 0) break;
            okunan += static_cast<size_t>(r);
        }
        return okunan;
    }

private:
    Tanitici f_;
    size_t boyut_ = 0;
    const vt::KilitliDosya* kilit_ = nullptr;
    std::int64_t konum_ = 0;
    std::int64_t kalan_ = 0;
    std::string tampon_;
};

// Asıl dosyayla aynı klasörde geçici dosya. `tamamla` diske indirir ve asıl
// dosyanın yerine taşır; tamamlanmadan yıkılırsa geçici dosya silinir ve
// asıl dosyaya hiç dokunulmamış olur.
class GeciciDosya {
public:
    explicit GeciciDosya(const std::string& hedef) : hedef_(hedef) {
        klasor_ = fs::path(hedef).parent_path();
        if (klasor_.empty()) klasor_ = ".";
        yol_ = gecici_dosya_sablonu(hedef);
        f_ = std::make_unique<Tanitici>(::mkstemp(yol_.data()));
        if (f_->fd() < 0) throw sistem_hatasi("Geçici dosya oluşturulamadı", errno);
        struct stat st {};
        if (::stat(hedef.c_str(), &st) == 0) ::fchmod(f_->fd(), st.st_mode & 07777);
    }
    ~GeciciDosya() {
        if (!tamam_) {
            f_.reset();
            ::unlink(yol_.c_str());
        }
    }
    GeciciDosya(const GeciciDosya&) = delete;
    GeciciDosya& operator=(const GeciciDosya&) = delete;

    // Sıradaki parça: yazılanların sonuna.
    void yaz(std::string_view parca) { yaz(yazilan_, parca); }

    // Parçayı dosyadaki yerine yazar; aynı anda birden çok iş parçacığından
    // çağrılabilir (kanca sırayla, o ana kadar yazılan toplamla çağrılır).
    void yaz(size_t konum, std::string_view parca) {
        while (!parca.empty()) {
            const ssize_t w = ::pwrite(f_->fd(), parca.data(), parca.size(), static_cast<off_t>(konum));
            if (w < 0) {
                if (errno == EINTR) continue;
                throw sistem_hatasi("Geçici dosyaya yazılamadı", errno);
            }
            parca.remove_prefix(static_cast<size_t>(w));
            konum += static_cast<size_t>(w);
            std::lock_guard k(konumlu_kilit_);
            yazilan_ += static_cast<size_t>(w);
            en_uzak_ = std::max(en_uzak_, konum);
            if (kanca_ref()) kanca_ref()(yazilan_);
            // Her birkaç MB'ta, o ana kadar yazılan bölgenin diske inişi başlatılır.
            if (yazilan_ - indirme_basi_ >= INDIRME_PARCASI) {
                (void)::sync_file_range(f_->fd(), 0, static_cast<off_t>(en_uzak_), SYNC_FILE_RANGE_WRITE);
                indirme_basi_ = yazilan_;
            }
        }
    }

    // Dosyayı `n` bayta keser (son bloğun dolgusu gibi fazlalık için).
    void kes(size_t n) {
        if (::ftruncate(f_->fd(), static_cast<off_t>(n)) != 0) throw sistem_hatasi("Geçici dosyaya yazılamadı", errno);
    }

    // Yazılanları atar; dosya baştan, sırayla yazılmaya hazırdır.
    void bosalt() {
        kes(0);
        yazilan_ = 0;
        indirme_basi_ = 0;
        en_uzak_ = 0;
    }

    const std::string& yol() const { return yol_; }

    // İçeriği diske indirir (tamamla bunu yapılmadıysa kendisi yapar).
    void diske_indir() {
        if (::fsync(f_->fd()) != 0) throw sistem_hatasi("Geçici dosya diske yazılamadı", errno);
        indirildi_ = true;
    }

    void tamamla() {
        if (!indirildi_) diske_indir();
        if (f_->kapat() != 0) throw sistem_hatasi("Geçici dosya kapatılamadı", errno);
        if (::rename(yol_.c_str(), hedef_.c_str()) != 0)
            throw sistem_hatasi("Geçici dosya asıl dosyanın yerine taşınamadı", errno);
        tamam_ = true;
        // Taşımanın kendisi de kalıcı olsun; başarısızlığı içeriği bozmaz.
        Tanitici k(::open(klasor_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (k.fd() >= 0) ::fsync(k.fd());
    }

private:
    std::string hedef_;
    fs::path klasor_;
    std::string yol_;
    std::unique_ptr<Tanitici> f_;
    static constexpr size_t INDIRME_PARCASI = size_t{4} << 20;
    size_t yazilan_ = 0;
    size_t indirme_basi_ = 0;
    size_t en_uzak_ = 0;
    std::mutex konumlu_kilit_;
    bool indirildi_ = false;
    bool tamam_ = false;
};

bool dosya_var(const std::string& yol) {
    std::error_code ec;
    return fs::exists(yol, ec);
}

// Yakalanan hatanın sonucu: belirteç hataları doğrulama arızasıdır (çözmede),
// dosya hataları errno'suna göre ayrılır.
Sonuc arizali(ariza::Tur tur, std::string ayrinti) {
    Sonuc s;
    s.tur = tur;
    s.ayrinti = std::move(ayrinti);
    return s;
}

// `anahtar_hatasi`: kurulumun anahtarı kullanılamıyorsa (boş ya da bir
// Fernet anahtarı değil) verilecek tür.
template <class Is>
Sonuc yakala(Is&& is, ariza::Tur belirtec_hatasi, ariza::Tur anahtar_hatasi) {
    try {
        return is();
    } catch (const fernet::AnahtarHatasi& e) {
        return arizali(anahtar_hatasi, e.what());
    } catch (const fernet::FernetHatasi& e) {
        return arizali(belirtec_hatasi, e.what());
    } catch (const std::exception& e) {
        return arizali(ariza::hata_turu(e), e.what());
    } catch (...) {
        return arizali(ariza::Tur::GirisCikis, "bilinmeyen hata");
    }
}

// Düz bir dosyanın ilk `n` baytı ve boyu; bağ, başka türden girdi ya da
// okunamayan dosya için boş. Bağ izlenmez.
struct DosyaBasi {
    std::string bas;
    std::uint64_t boy = 0;
};
std::optional<DosyaBasi> duz_dosya_basi(const std::string& yol, size_t n) {
    struct stat st {};
    if (::lstat(yol.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    Tanitici f(::open(yol.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (f.fd() < 0 || ::fstat(f.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    DosyaBasi d;
    d.boy = static_cast<std::uint64_t>(st.st_size);
    d.bas.resize(n);
    size_t okunan = 0;
    while (okunan < n) {
        const ssize_t r = ::pread(f.fd(), d.bas.data() + okunan, n - okunan, static_cast<off_t>(okunan));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return std::nullopt;
        if (r == 0) break;
        okunan += static_cast<size_t>(r);
    }
    d.bas.resize(okunan);
    return d;
}

}  // namespace

void yazma_kancasi_ayarla(YazmaKancasi kanca) { kanca_ref() = std::move(kanca); }

std::string yan_dosyalari_tasiyin_metni() {
    const std::string ad = fs::path(DB_NAME()).filename().string();
    return "Veri klasöründe veritabanının yanındaki SQLite yan dosyaları (" + ad + "-journal, " + ad + "-wal, " + ad +
           "-shm) ve onların \".uygulanmadi-\" ile adlandırılmış eski kopyaları o kadar çok ki yenileri kenara "
           "alınamıyor. Bu dosyaları veri klasöründen başka bir klasöre taşıyıp programı yeniden başlatın.\nKlasör: " +
           ANA_KLASOR();
}

KutuMetni cozme_hatasi_kutusu(const Sonuc& sonuc) {
    using ariza::Tur;
    if (sonuc.tur == Tur::Dogrulanamadi) return {IHLAL_BASLIGI, IHLAL_METNI};
    const std::string korundu = "Veritabanı dosyası olduğu gibi korundu; hiçbir kayıt silinmedi ya da değiştirilmedi.";
    std::string metin = "Veritabanının kilidi açılamadı: " + ariza::neden(sonuc.tur) + ".\n\n" + korundu + "\n\n";
    switch (sonuc.tur) {
        case Tur::DiskDolu: metin += "Diskte yer açıp programı yeniden başlatın."; break;
        case Tur::IzinYok:
            metin += "Veri klasörünün izinlerini düzeltip programı yeniden başlatın.\nKlasör: " + ANA_KLASOR();
            break;
        case Tur::AdlarDolu: metin += yan_dosyalari_tasiyin_metni(); break;
        default: metin += "Programı yeniden başlatın.\nAyrıntı: " + sonuc.ayrinti; break;
    }
    return {"Program Başlatılamadı", metin};
}

}  // namespace guvenlik

guvenlik::Sonuc veritabanini_sifrele(const std::string& db_yolu, vt::KilitliDosya* kilit) {
    using namespace guvenlik;
    Sonuc sonuc = yakala(
        [&]() -> Sonuc {
            if (!dosya_var(db_yolu)) return {};
            std::unique_ptr<Kaynak> kaynak = kilit ? std::make_unique<Kaynak>(*kilit) : std::make_unique<Kaynak>(db_yolu);
            std::string_view parca = kaynak->oku();
            if (!parca.empty() && !parca.starts_with(SQLITE_BASLIGI)) return {};   // zaten şifreli ya da bu programın değil
            GeciciDosya gecici(db_yolu);
            fernet::Sifreleyici sifreleyici(kurulum::veritabani_anahtari(), [&](std::string_view p) { gecici.yaz(p); });
            while (!parca.empty()) {
                sifreleyici.ekle(parca);
                parca = kaynak->oku();
            }
            sifreleyici.bitir();
            gecici.tamamla();
            // Eski (düz) dosyayı açık tutan başka bir bağlantının sonraki
            // yazması kaybolan bir dosyaya gitmesin, hata alsın.
            if (std::string neden; kilit && !kilit->eski_dosyayi_kullanilmaz_kil(&neden))
                std::cout << "Şifrelenen veritabanının eski dosyası kullanılmaz kılınamadı: " << neden << std::endl;
            Sonuc s;
            s.degisti = true;
            return s;
        },
        ariza::Tur::GirisCikis, ariza::Tur::AnahtarGecersiz);
    if (sonuc.basarili()) {
        if (sonuc.degisti) std::cout << "Veritabanı kilitlendi ve güvenlik altına alındı." << std::endl;
    } else {
        std::cout << "Şifreleme hatası: " << sonuc.ayrinti << std::endl;
    }
    return sonuc;
}

void sifreli_veritabaninin_yan_dosyalarini_sil(const std::string& db_yolu, bool wal_dosyalari_da) {
    using namespace guvenlik;
    try {
        const std::optional<DosyaBasi> asil = duz_dosya_basi(db_yolu, 6);
        if (!asil || !asil->bas.starts_with("gAAAAA")) return;
        auto sil = [](const std::string& yol, const char* ne) {
            if (::unlink(yol.c_str()) == 0)
                std::cout << "Şifreli veritabanının yanında kalan " << ne << " silindi: " << yol << std::endl;
            else if (errno != ENOENT)
                std::cout << "Şifreli veritabanının yanında kalan " << ne << " silinemedi: " << yol << " - "
                          << ariza::errno_metni(errno) << std::endl;
        };
        auto birak = [](const std::string& yol, const char* ne) {
            std::cout << "Şifreli veritabanının yanındaki " << ne << " bırakıldı (asıl dosyada olmayan bir değişiklik "
                      << "taşıyabilir): " << yol << std::endl;
        };
        auto duz = [](const std::string& yol) {
            struct stat st {};
            return ::lstat(yol.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        };
        const std::string gunluk = db_yolu + "-journal", wal = db_yolu + "-wal", shm = db_yolu + "-shm";
        if (duz(gunluk)) {
            if (gunluk_sicak_degil(gunluk)) sil(gunluk, "günlük dosyası");
            else birak(gunluk, "sıcak günlük dosyası");
        }
        if (!wal_dosyalari_da) return;
        if (duz(wal)) {
            if (wal_cercevesiz(wal)) sil(wal, "WAL dosyası");
            else birak(wal, "WAL dosyası");
        }
        struct stat st {};
        if (::lstat(wal.c_str(), &st) != 0 && errno == ENOENT && duz_dosya_basi(shm, 0)) sil(shm, "WAL dizini (-shm)");
    } catch (const std::exception& e) {
        std::cout << "Veritabanının yan dosyalarına bakılamadı: " << e.what() << std::endl;
    }
}

guvenlik::Sonuc veritabanini_coz(const std::string& db_yolu, const std::function<bool(const std::string&)>& denetim) {
    using namespace guvenlik;
    Sonuc sonuc = yakala(
        [&]() -> Sonuc {
            if (!dosya_var(db_yolu)) return {};
            Kaynak kaynak(db_yolu);
            std::string_view parca = kaynak.oku();
            if (parca.empty() || parca.starts_with(SQLITE_BASLIGI)) return {};
            GeciciDosya gecici(db_yolu);
            const std::string anahtar = kurulum::veritabani_anahtari();
            // Büyük dosya birden çok iş parçacığıyla çözülür; boşluk ya da
            // satır sonu içeren (ya da başka biçimde uymayan) belirteç baştan,
            // akış hâlinde çözülür: hata varsa metni aynıdır.
            bool cozuldu = false;
            if (const unsigned isci = paralel_isci_sayisi(); isci > 0 && kaynak.boyut() >= PARALEL_ESIK) {
                fernet::ParalelAyar ayar;
                ayar.isci = isci;
                const std::optional<size_t> uzunluk = fernet::paralel_coz(
                    anahtar, kaynak.boyut(), [&](size_t konum, char* hedef, size_t n) { return kaynak.oku(konum, hedef, n); },
                    [&](size_t konum, std::string_view p) { gecici.yaz(konum, p); }, ayar);   // etiket burada doğrulanır
                if (uzunluk) {
                    gecici.kes(*uzunluk);
                    cozuldu = true;
                } else {
                    gecici.bosalt();
                }
            }
            if (!cozuldu) {
                fernet::Cozucu cozucu(anahtar, [&](std::string_view p) { gecici.yaz(p); });
                while (!parca.empty()) {
                    cozucu.ekle(parca);
                    parca = kaynak.oku();
                }
                cozucu.bitir();      // etiket burada doğrulanır; ancak ondan sonra taşınır
            }
            if (denetim) {
                // Denetim, geçici dosya diske inerken yapılır; sağlam değilse
                // asıl dosyaya dokunulmaz.
                auto indirme = std::async(std::launch::async, [&gecici] { gecici.diske_indir(); });
                bool saglam = false;
                try {
                    saglam = denetim(gecici.yol());
                } catch (...) {
                    indirme.wait();
                    throw;
                }
                indirme.get();
                if (!saglam) return arizali(ariza::Tur::Bozuk, "çözülen veritabanı denetimden geçmedi");
            }
            // Veritabanı ancak temiz kapandıktan sonra şifrelenir: şifreli
            // dosyanın yanındaki -journal, -wal ya da -shm onun olamaz (başka
            // bir programın ya da başka bir dosyanın). SQLite çözülen dosyayı
            // açarken onları uygulamasın: silinmez, kenara alınır.
            yan_dosyalari_kenara_al(db_yolu, "Şifreli veritabanının yanında bulunan yan dosya");
            gecici.tamamla();
            Sonuc s;
            s.degisti = true;
            return s;
        },
        // Çözmede kullanılamayan anahtar da "anahtar yanlış" ihlalidir.
        ariza::Tur::Dogrulanamadi, ariza::Tur::Dogrulanamadi);
    if (sonuc.basarili()) {
        if (sonuc.degisti) std::cout << "Veritabanı kilidi açıldı ve sisteme bağlandı." << std::endl;
    } else {
        std::cout << "Kilit açma hatası: " << sonuc.ayrinti << std::endl;
    }
    return sonuc;
}
