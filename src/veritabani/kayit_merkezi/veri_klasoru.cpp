#include "veritabani/kayit_merkezi/veri_klasoru.h"

#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <regex>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// `alt`, `ust`ün kendisi ya da altında mı (sözcüksel karşılaştırma)?
bool altinda_mi(const fs::path& alt, const fs::path& ust) {
    const fs::path a = alt.lexically_normal();
    const fs::path u = ust.lexically_normal();
    auto ai = a.begin();
    for (auto ui = u.begin(); ui != u.end(); ++ui, ++ai) {
        if (ui->empty()) continue;   // sondaki "/"
        if (ai == a.end() || *ai != *ui) return false;
    }
    return true;
}

// Grup ve diğerlerinin izinlerini kaldırır; sembolik bağları izlemez.
void daralt(const fs::path& yol) {
    struct stat st {};
    if (::lstat(yol.c_str(), &st) != 0) return;
    if (S_ISLNK(st.st_mode)) return;
    const mode_t yeni = st.st_mode & 07700;
    if ((st.st_mode & 07777) == yeni) return;
    if (::chmod(yol.c_str(), yeni) != 0)
        std::cout << "İzinler daraltılamadı: " << yol.string() << " - " << std::error_code(errno, std::generic_category()).message()
                  << std::endl;
}

std::string ad(const fs::path& p) { return p.filename().string(); }

}  // namespace

void veri_klasoru_olustur(const std::string& klasor) {
    const fs::path hedef = fs::path(klasor).lexically_normal();
    const fs::path ana = fs::path(ANA_KLASOR()).lexically_normal();
    auto ust_klasorler = [](const fs::path& p) {
        std::error_code ec;
        fs::create_directories(p, ec);
        if (ec) throw ariza::DosyaHatasi("Klasör oluşturulamadı (" + p.string() + ")", ec.value());
    };
    if (!altinda_mi(hedef, ana)) {
        ust_klasorler(hedef);
        return;
    }
    if (ana.has_parent_path()) ust_klasorler(ana.parent_path());
    // ANA_KLASOR'dan hedefe kadar her eksik basamak 0700 ile.
    fs::path yol = ana;
    auto basamak = [](const fs::path& p) {
        if (::mkdir(p.c_str(), S_IRWXU) == 0) return;
        const int hata = errno;
        std::error_code ec;
        if (hata == EEXIST && fs::is_directory(p, ec)) return;
        throw ariza::DosyaHatasi("Klasör oluşturulamadı (" + p.string() + ")", hata);
    };
    basamak(yol);
    const fs::path kalan = hedef.lexically_relative(ana);
    for (const auto& parca : kalan) {
        if (parca.empty() || parca == ".") continue;
        yol /= parca;
        basamak(yol);
    }
}

void veri_klasoru_izinlerini_daralt() {
    try {
        const fs::path ana = ANA_KLASOR();
        for (const std::string& k : {ANA_KLASOR(), ARSIV_GENEL(), ARSIV_KAGITLAR(), YEDEK_KLASORU()}) daralt(k);
        for (const char* ek : {"", "-journal", "-wal", "-shm", ".kilit"}) daralt(DB_NAME() + ek);
        std::error_code ec;
        static const std::regex yedek(R"(^(yedek_|kurtarma_yedegi_).*\.db$)");
        for (fs::directory_iterator it(YEDEK_KLASORU(), ec), son; !ec && it != son; it.increment(ec)) {
            if (std::regex_match(ad(it->path()), yedek)) daralt(it->path());
        }
    } catch (const std::exception& e) {
        std::cout << "İzinler daraltılamadı: " << e.what() << std::endl;
    }
}

std::string gecici_dosya_sablonu(const std::string& hedef) {
    const fs::path h(hedef);
    fs::path klasor = h.parent_path();
    if (klasor.empty()) klasor = ".";
    std::string gecici_ad(1, '.');
    gecici_ad.append(ad(h)).append(".gecici.XXXXXX");
    return (klasor / gecici_ad).string();
}

int bayat_gecicileri_temizle() {
    int silinen = 0;
    try {
        const std::string vt_adi = ad(DB_NAME());
        std::string kacisli;
        for (char c : vt_adi) {
            if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) kacisli += '\\';
            kacisli += c;
        }
        // Bugünkü adlar: ".<hedef>.gecici.XXXXXX". Eski sürümlerin artıkları:
        // "<yedek>.db.gecici" (yedekler) ve "<veritabanı>.geri_yukleme".
        const std::regex ana_kalibi("^(\\." + kacisli + "\\.gecici\\.[A-Za-z0-9]{6}|" + kacisli + "\\.geri_yukleme)$");
        const std::regex yedek_kalibi(
            R"(^(\.(yedek_|kurtarma_yedegi_)\d{8}_\d{6}\.db\.gecici\.[A-Za-z0-9]{6}|(yedek_|kurtarma_yedegi_)\d{8}_\d{6}\.db\.gecici)$)");
        const std::pair<std::string, const std::regex*> klasorler[] = {{ANA_KLASOR(), &ana_kalibi},
                                                                       {YEDEK_KLASORU(), &yedek_kalibi}};
        for (const auto& [klasor, kalip] : klasorler) {
            std::error_code ec;
            for (fs::directory_iterator it(klasor, ec), son; !ec && it != son; it.increment(ec)) {
                if (!std::regex_match(ad(it->path()), *kalip)) continue;
                std::error_code d;
                if (it->symlink_status(d).type() != fs::file_type::regular) continue;
                if (fs::remove(it->path(), d)) {
                    ++silinen;
                    std::cout << "Yarıda kalmış geçici dosya silindi: " << it->path().string() << std::endl;
                } else if (d) {
                    std::cout << "Geçici dosya silinemedi: " << it->path().string() << " - " << d.message() << std::endl;
                }
            }
        }
    } catch (const std::exception& e) {
        std::cout << "Geçici dosyalar temizlenemedi: " << e.what() << std::endl;
    }
    return silinen;
}
