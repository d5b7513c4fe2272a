#include "servisler/yedekleme_servisi/yedekleme_servisi.h"

#include "servisler/guvenlik/fernet.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::atomic<yedekleme::SaatKaynagi> saat_kaynagi{nullptr};

std::string zaman_damgasi_bicimle(std::time_t t) {
    std::tm yerel{};
    localtime_r(&t, &yerel);
    char tampon[32];
    std::strftime(tampon, sizeof tampon, "%Y%m%d_%H%M%S", &yerel);
    return tampon;
}

std::string zaman_damgasi() {
    if (auto k = saat_kaynagi.load()) return k();
    return zaman_damgasi_bicimle(std::time(nullptr));
}

// Dosyanın oluşturulma sırası: adındaki damga; damgası olmayan (elle konmuş)
// dosyalar için dosya sisteminin doğum zamanı, o da yoksa değişiklik zamanı.
std::string olusturma_anahtari(const fs::path& yol, const std::string& onek) {
    static const std::regex damga(R"(^(\d{8}_\d{6})\.db$)");
    const std::string ad = yol.filename().string();
    std::smatch m;
    const std::string kalan = ad.substr(onek.size());
    if (std::regex_match(kalan, m, damga)) return m[1].str();
    struct statx sx {};
    if (::statx(AT_FDCWD, yol.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        return zaman_damgasi_bicimle(static_cast<std::time_t>(sx.stx_btime.tv_sec));
    struct stat st {};
    if (::stat(yol.c_str(), &st) == 0) return zaman_damgasi_bicimle(st.st_mtime);
    return {};
}

// Verilen önek ile başlayıp ".db" ile biten dosyalardan en yeni beşi kalır.
// `hatada_dur`: otomatik yedekte ilk silme hatası işlemi bitirir.
void dondur(const fs::path& klasor, const std::string& onek, bool hatada_dur) {
    std::vector<std::pair<std::string, fs::path>> dosyalar;
    for (const auto& g : fs::directory_iterator(klasor)) {
        const std::string ad = g.path().filename().string();
        if (ad.size() >= onek.size() + 3 && ad.rfind(onek, 0) == 0 && ad.compare(ad.size() - 3, 3, ".db") == 0 &&
            g.is_regular_file())
            dosyalar.emplace_back(olusturma_anahtari(g.path(), onek), g.path());
    }
    std::sort(dosyalar.begin(), dosyalar.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second.filename().string() > b.second.filename().string();
    });
    for (size_t i = 5; i < dosyalar.size(); ++i) {
        if (hatada_dur) {
            fs::remove(dosyalar[i].second);
        } else {
            std::error_code ec;
            fs::remove(dosyalar[i].second, ec);
        }
    }
}

// Dosyanın baytlarını, değişiklik zamanını ve izinlerini hedefe kopyalar:
// önce aynı klasörde geçici bir dosyaya, diske yazar, sonra yeniden adlandırır.
void dosya_kopyala_guvenli(const fs::path& kaynak, const fs::path& hedef) {
    const fs::path gecici = hedef.parent_path() / (hedef.filename().string() + ".gecici");
    {
        std::ifstream g(kaynak, std::ios::binary);
        if (!g) throw fs::filesystem_error("dosya okunamadı", kaynak, std::make_error_code(std::errc::io_error));
        std::ofstream c(gecici, std::ios::binary | std::ios::trunc);
        if (!c) throw fs::filesystem_error("dosya yazılamadı", gecici, std::make_error_code(std::errc::io_error));
        c << g.rdbuf();
        c.flush();
        if (!c) {
            c.close();
            std::error_code ec;
            fs::remove(gecici, ec);
            throw fs::filesystem_error("dosya yazılamadı", gecici, std::make_error_code(std::errc::io_error));
        }
    }
    int fd = ::open(gecici.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    try {
        fs::permissions(gecici, fs::status(kaynak).permissions());
        fs::last_write_time(gecici, fs::last_write_time(kaynak));
        fs::rename(gecici, hedef);
    } catch (...) {
        std::error_code ec;
        fs::remove(gecici, ec);
        throw;
    }
}

// İçeriği aynı klasörde geçici dosyaya yazar, diske indirir, sonra asıl
// dosyanın yerine taşır: yarıda kalan yazma veritabanını bozmaz.
void icerigi_atomik_yaz(const fs::path& hedef, const std::string& icerik) {
    const fs::path gecici = hedef.parent_path() / (hedef.filename().string() + ".geri_yukleme");
    int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw fs::filesystem_error("geçici dosya açılamadı", gecici, std::error_code(errno, std::generic_category()));
    size_t yazilan = 0;
    while (yazilan < icerik.size()) {
        ssize_t n = ::write(fd, icerik.data() + yazilan, icerik.size() - yazilan);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int hata = errno;
            ::close(fd);
            ::unlink(gecici.c_str());
            throw fs::filesystem_error("dosya yazılamadı", gecici, std::error_code(hata, std::generic_category()));
        }
        yazilan += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int hata = errno;
        ::unlink(gecici.c_str());
        throw fs::filesystem_error("dosya diske yazılamadı", gecici, std::error_code(hata, std::generic_category()));
    }
    std::error_code ec;
    if (fs::exists(hedef, ec)) fs::permissions(gecici, fs::status(hedef).permissions(), ec);
    fs::rename(gecici, hedef);
}

fs::path yedek_yaz(const std::string& onek, bool hatada_dur) {
    const fs::path klasor = YEDEK_KLASORU();
    fs::create_directories(klasor);
    const fs::path hedef = klasor / (onek + zaman_damgasi() + ".db");
    if (fs::exists(DB_NAME())) {
        dosya_kopyala_guvenli(DB_NAME(), hedef);
        dondur(klasor, onek, hatada_dur);
    }
    return hedef;
}

bool sqlite_dosyasi_mi(const std::string& bas) {
    static const std::string BASLIK("SQLite format 3\0", 16);
    return bas.size() >= 16 && bas.compare(0, 16, BASLIK) == 0;
}

std::string dosyayi_oku(const fs::path& yol) {
    std::ifstream f(yol, std::ios::binary);
    if (!f) throw fs::filesystem_error("dosya okunamadı", yol, std::make_error_code(std::errc::io_error));
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

namespace yedekleme {
void saat_kaynagi_ayarla(SaatKaynagi kaynak) { saat_kaynagi.store(kaynak); }
}  // namespace yedekleme

void otomatik_yedek_al() {
    try {
        yedek_yaz("yedek_", true);
    } catch (const std::exception& e) {
        std::cout << "Otomatik yedekleme sırasında bir hata oluştu: " << e.what() << std::endl;
    }
}

SonucCifti manuel_yedek_al() {
    try {
        if (!fs::exists(DB_NAME())) return {false, "Yedeklenecek veritabanı dosyası bulunamadı."};
        const fs::path yol = yedek_yaz("yedek_", true);
        return {true, yol.string()};
    } catch (const std::exception& e) {
        std::cout << "Otomatik yedekleme sırasında bir hata oluştu: " << e.what() << std::endl;
        return {false, e.what()};
    }
}

SonucCifti guvenlik_yedegi_al() {
    try {
        return {true, yedek_yaz("kurtarma_yedegi_", false).string()};
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
}

SonucCifti yedekten_geri_yukle(const std::string& yedek_dosya_yolu) {
    if (yedek_dosya_yolu.empty() || !fs::is_regular_file(yedek_dosya_yolu))
        return {false, "Seçilen yedek dosyası bulunamadı."};

    // Seçilen dosya önce okunur ve doğrulanır; güvenlik yedeğinin döndürmesi
    // seçilen dosyayı silse bile içeriği elimizdedir.
    std::string icerik;
    try {
        icerik = dosyayi_oku(yedek_dosya_yolu);
    } catch (const std::exception& e) {
        return {false, std::string("Yedek geri yüklenirken bir hata oluştu:\n") + e.what()};
    }
    if (!sqlite_dosyasi_mi(icerik)) {
        std::optional<std::string> cozulmus;
        try {
            cozulmus = fernet::coz(kurulum::veritabani_anahtari(), icerik);
        } catch (const std::exception&) {
        }
        if (!cozulmus || (!cozulmus->empty() && !sqlite_dosyasi_mi(*cozulmus)))
            return {false,
                    "Seçilen dosya bu programın bir veritabanı yedeği değil.\n"
                    "Yalnızca SQLite veritabanı dosyaları ya da bu kurulumun şifrelediği yedekler geri "
                    "yüklenebilir. Hiçbir değişiklik yapılmadı."};
        icerik = std::move(*cozulmus);
    }

    auto [tamam, mesaj] = guvenlik_yedegi_al();
    if (!tamam) return {false, "Güvenlik yedeği alınamadığı için işlem durduruldu:\n" + mesaj};

    try {
        icerigi_atomik_yaz(DB_NAME(), icerik);
        std::error_code ec;
        fs::last_write_time(DB_NAME(), fs::last_write_time(yedek_dosya_yolu, ec), ec);
    } catch (const std::exception& e) {
        return {false, std::string("Yedek geri yüklenirken bir hata oluştu:\n") + e.what()};
    }
    return {true, "Veritabanı yedeği başarıyla yüklendi."};
}

SonucCifti sistemi_sifirla() {
    auto [tamam, mesaj] = guvenlik_yedegi_al();
    if (!tamam) return {false, "Güvenlik yedeği alınamadığı için işlem durduruldu:\n" + mesaj};

    std::vector<std::string> silinemeyen;
    try {
        vt::Baglanti db;
        std::vector<std::string> tablolar;
        for (auto& r : db.sorgula("SELECT name FROM sqlite_master WHERE type='table'"))
            tablolar.push_back(r[0].metin());
        db.islem_baslat();
        for (const auto& t : tablolar) {
            const std::string kucuk = sade_lower(t);
            if (kucuk.find("ayar") != std::string::npos || kucuk.find("sqlite") != std::string::npos) continue;
            try {
                db.calistir("DELETE FROM " + vt::tanimlayici(t));
            } catch (const std::exception& e) {
                silinemeyen.push_back(t);
            }
        }
        db.onayla();

        for (const auto& k : {ARSIV_GENEL(), ARSIV_KAGITLAR()}) {
            const fs::path klasor = fs::absolute(k);
            if (!fs::exists(klasor)) continue;
            for (const auto& g : fs::directory_iterator(klasor)) {
                std::error_code ec;
                if (g.is_directory(ec)) fs::remove_all(g.path(), ec);
                else fs::remove(g.path(), ec);
                if (ec) std::cout << "Silinemedi: " << g.path().string() << " - Hata: " << ec.message() << std::endl;
            }
        }
    } catch (const std::exception& e) {
        return {false, std::string("Hazırlık işlemi sırasında bir hata oluştu:\n") + e.what()};
    }
    if (!silinemeyen.empty()) {
        std::string liste;
        for (const auto& t : silinemeyen) liste += (liste.empty() ? "" : ", ") + t;
        return {false, "Hazırlık işlemi sırasında bir hata oluştu:\nŞu tablolar boşaltılamadı: " + liste};
    }
    return {true, "Sistem yeni döneme hazırlandı: veriler temizlendi, ayarlar korundu."};
}
