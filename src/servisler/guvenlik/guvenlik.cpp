#include "servisler/guvenlik/guvenlik.h"

#include "servisler/guvenlik/fernet.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace guvenlik {

namespace {

constexpr std::string_view SQLITE_BASLIGI = "SQLite format 3";   // sondaki sıfır baytı olmadan
constexpr size_t OKUMA_PARCASI = size_t{1} << 20;

HataKutusu& kutu_ref() {
    static HataKutusu k;
    return k;
}
SurecBitirici& bitirici_ref() {
    static SurecBitirici b;
    return b;
}
YazmaKancasi& kanca_ref() {
    static YazmaKancasi k;
    return k;
}

void varsayilan_hata_kutusu(const std::string& baslik, const std::string& metin) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox::critical(nullptr, QString::fromStdString(baslik), QString::fromStdString(metin));
    } else {
        std::cerr << baslik << ": " << metin << std::endl;
    }
}

std::runtime_error sistem_hatasi(const std::string& ne, int hata_no) {
    return std::runtime_error(ne + ": " + std::strerror(hata_no));
}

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

// Parça parça okunan kaynak dosya.
class Kaynak {
public:
    explicit Kaynak(const std::string& yol) : f_(::open(yol.c_str(), O_RDONLY | O_CLOEXEC)), tampon_(OKUMA_PARCASI, '\0') {
        if (f_.fd() < 0) throw sistem_hatasi("Dosya açılamadı", errno);
        struct stat st {};
        if (::fstat(f_.fd(), &st) != 0) throw sistem_hatasi("Dosya bilgisi okunamadı", errno);
        if (!S_ISREG(st.st_mode)) throw std::runtime_error("Veritabanı yolu sıradan bir dosya değil.");
    }

    // Sonraki parça; dosyanın sonunda boş. Parça, tampon dolana ya da dosya
    // bitene kadar okunur.
    std::string_view oku() {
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

private:
    Tanitici f_;
    std::string tampon_;
};

// Asıl dosyayla aynı klasörde geçici dosya. `tamamla` diske indirir ve asıl
// dosyanın yerine taşır; tamamlanmadan yıkılırsa geçici dosya silinir ve
// asıl dosyaya hiç dokunulmamış olur.
class GeciciDosya {
public:
    explicit GeciciDosya(const std::string& hedef) : hedef_(hedef) {
        const fs::path h(hedef);
        klasor_ = h.parent_path();
        if (klasor_.empty()) klasor_ = ".";
        std::string ad = ".";
        ad.append(h.filename().string()).append(".gecici.XXXXXX");
        yol_ = (klasor_ / ad).string();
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

    void yaz(std::string_view parca) {
        while (!parca.empty()) {
            const ssize_t w = ::write(f_->fd(), parca.data(), parca.size());
            if (w < 0) {
                if (errno == EINTR) continue;
                throw sistem_hatasi("Geçici dosyaya yazılamadı", errno);
            }
            parca.remove_prefix(static_cast<size_t>(w));
            yazilan_ += static_cast<size_t>(w);
            if (kanca_ref()) kanca_ref()(yazilan_);
        }
    }

    void tamamla() {
        if (::fsync(f_->fd()) != 0) throw sistem_hatasi("Geçici dosya diske yazılamadı", errno);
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
    size_t yazilan_ = 0;
    bool tamam_ = false;
};

bool dosya_var(const std::string& yol) {
    std::error_code ec;
    return fs::exists(yol, ec);
}

}  // namespace

void hata_kutusu_ayarla(HataKutusu kutu) { kutu_ref() = std::move(kutu); }
void surec_bitirici_ayarla(SurecBitirici bitir) { bitirici_ref() = std::move(bitir); }
void yazma_kancasi_ayarla(YazmaKancasi kanca) { kanca_ref() = std::move(kanca); }

}  // namespace guvenlik

void veritabanini_sifrele(const std::string& db_yolu) {
    using namespace guvenlik;
    try {
        if (!dosya_var(db_yolu)) return;
        Kaynak kaynak(db_yolu);
        std::string_view parca = kaynak.oku();
        if (!parca.empty() && !parca.starts_with(SQLITE_BASLIGI)) return;   // zaten şifreli ya da bu programın değil
        GeciciDosya gecici(db_yolu);
        fernet::Sifreleyici sifreleyici(kurulum::veritabani_anahtari(), [&](std::string_view p) { gecici.yaz(p); });
        while (!parca.empty()) {
            sifreleyici.ekle(parca);
            parca = kaynak.oku();
        }
        sifreleyici.bitir();
        gecici.tamamla();
        std::cout << "Veritabanı kilitlendi ve güvenlik altına alındı." << std::endl;
    } catch (const std::exception& e) {
        std::cout << "Şifreleme hatası: " << e.what() << std::endl;
    } catch (...) {
        std::cout << "Şifreleme hatası: bilinmeyen hata" << std::endl;
    }
}

void veritabanini_coz(const std::string& db_yolu) {
    using namespace guvenlik;
    std::string hata;
    try {
        if (!dosya_var(db_yolu)) return;
        Kaynak kaynak(db_yolu);
        std::string_view parca = kaynak.oku();
        if (parca.empty() || parca.starts_with(SQLITE_BASLIGI)) return;
        GeciciDosya gecici(db_yolu);
        fernet::Cozucu cozucu(kurulum::veritabani_anahtari(), [&](std::string_view p) { gecici.yaz(p); });
        while (!parca.empty()) {
            cozucu.ekle(parca);
            parca = kaynak.oku();
        }
        cozucu.bitir();      // etiket burada doğrulanır; ancak ondan sonra taşınır
        gecici.tamamla();
        std::cout << "Veritabanı kilidi açıldı ve sisteme bağlandı." << std::endl;
        return;
    } catch (const std::exception& e) {
        hata = e.what();
    } catch (...) {
        hata = "bilinmeyen hata";
    }
    std::cout << "Kilit açma hatası: " << hata << std::endl;
    if (kutu_ref()) kutu_ref()(IHLAL_BASLIGI, IHLAL_METNI);
    else varsayilan_hata_kutusu(IHLAL_BASLIGI, IHLAL_METNI);
    if (bitirici_ref()) bitirici_ref()(1);
    else std::exit(1);
}
