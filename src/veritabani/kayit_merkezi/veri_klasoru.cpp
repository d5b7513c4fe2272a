/*
 * Keeps the data folder private and tidy, and inspects or moves aside the SQLite side files
 * (-journal, -wal, -shm) next to a database. Folder creation and permission narrowing use raw
 * POSIX calls, so each step inside ANA_KLASOR gets 0700 and symbolic links are never chmod-ed.
 * Stale temp-file cleanup deletes only regular files whose names match patterns built from the
 * program's own file names. Side files are judged from their first bytes through yan_dosya_basi.
 * kenara_al renames them aside as a group and puts back any already moved if one rename fails.
 */
#include "veritabani/kayit_merkezi/veri_klasoru.h"

#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/yollar.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// `alt`, `ust`ün kendisi ya da altında mı (sözcüksel karşılaştırma)?
bool altinda_mi(const fs::path& alt, const fs::path& ust) {
    // The comparison goes element by element after normalising, so "/a/bc" is not under "/a/b",
    // while "/a/b/c" and "/a/b" itself are.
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
    // chmod follows links, so a link is left alone rather than narrowing whatever it points to.
    if (S_ISLNK(st.st_mode)) return;
    // Keeps the owner and special bits and clears group and other: 0644 -> 0600, 0755 -> 0700.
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
        // mkdir is called once per level instead of create_directories, so each new level under
        // ANA_KLASOR gets owner-only mode, still subject to umask. An existing entry is accepted
        // only if it is a directory.
        if (::mkdir(p.c_str(), S_IRWXU) == 0) return;
        const int hata = errno;
        std::error_code ec;
        if (hata == EEXIST && fs::is_directory(p, ec)) return;
        throw ariza::DosyaHatasi("Klasör oluşturulamadı (" + p.string() + ")", hata);
    };
    basamak(yol);
    // Example: ana "/d/X" and hedef "/d/X/a/b" give "a/b", so mkdir runs on "/d/X/a" and then
    // "/d/X/a/b". A hedef equal to ana gives ".", which is skipped.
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
        // Only backup files the program names this way are narrowed; other files in the backup
        // folder keep their mode.
        static const std::regex yedek(R"(^(yedek_|kurtarma_yedegi_).*\.db$)");
        // An error while opening or advancing the iterator ends the loop silently; the outer catch
        // only covers thrown exceptions.
        for (fs::directory_iterator it(YEDEK_KLASORU(), ec), son; !ec && it != son; it.increment(ec)) {
            if (std::regex_match(ad(it->path()), yedek)) daralt(it->path());
        }
    } catch (const std::exception& e) {
        std::cout << "İzinler daraltılamadı: " << e.what() << std::endl;
    }
}

// Example: "/v/okul.db" -> "/v/.okul.db.gecici.XXXXXX"; a bare "okul.db" gets "./" in front.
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
        // Escapes regex metacharacters so the database name matches literally: "okul.db" becomes
        // "okul\.db".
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
                // symlink_status does not follow links, so a link or directory with a matching
                // name is never removed.
                if (it->symlink_status(d).type() != fs::file_type::regular) continue;
                // remove returns false without an error when the entry has already vanished; that
                // case is neither counted nor logged.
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

// ---- SQLite yan dosyaları

namespace {

// Düz bir dosyanın ilk `n` baytı ve boyu; yoksa boş. Bağ ya da başka türden
// girdi için `duz` yanlış. Okunamayan düz dosya için `okunamadi` doğru.
struct YanDosyaBasi {
    bool var = false;
    bool duz = false;
    bool okunamadi = false;
    std::string bas;
    std::uint64_t boy = 0;
};

YanDosyaBasi yan_dosya_basi(const std::string& yol, size_t n) {
    YanDosyaBasi d;
    struct stat st {};
    if (::lstat(yol.c_str(), &st) != 0) return d;
    d.var = true;
    if (!S_ISREG(st.st_mode)) return d;
    d.duz = true;
    // O_NOFOLLOW, O_NONBLOCK and the fstat re-check stop a path that changed after lstat from
    // being followed as a link or from blocking the open as a FIFO.
    const int fd = ::open(yol.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        d.okunamadi = true;
        return d;
    }
    d.boy = static_cast<std::uint64_t>(st.st_size);
    d.bas.resize(n);
    size_t okunan = 0;
    // pread may return fewer bytes than asked, so this loops. EINTR retries and 0 means end of
    // file, so a file shorter than n leaves bas shorter.
    while (okunan < n) {
        const ssize_t r = ::pread(fd, d.bas.data() + okunan, n - okunan, static_cast<off_t>(okunan));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            d.okunamadi = true;
            break;
        }
        if (r == 0) break;
        okunan += static_cast<size_t>(r);
    }
    ::close(fd);
    d.bas.resize(okunan);
    return d;
}

// Big-endian read of bytes i..i+3, so callers need at least i+4 bytes. Example: bytes 00 00 10 00
// -> 4096.
std::uint32_t buyuk_sonlu_32(const std::string& s, size_t i) {
    std::uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(s[i + k]);
    return v;
}

// Atomic, so setting it and reading it from different threads is well defined; null selects the
// real clock.
std::atomic<yan_dosyalar::DamgaKaynagi> damga_kaynagi{nullptr};

std::string yerel_zaman_damgasi() {
    if (auto k = damga_kaynagi.load()) return k();
    const std::time_t t = std::time(nullptr);
    std::tm yerel{};
    localtime_r(&t, &yerel);
    char tampon[32];
    std::strftime(tampon, sizeof tampon, "%Y%m%d_%H%M%S", &yerel);
    return tampon;
}

// `eski`yi `yeni` adına taşır; `yeni` varsa üzerine yazmaz (false döner, errno EEXIST).
bool ustune_yazmadan_tasi(const std::string& eski, const std::string& yeni) {
    if (::renameat2(AT_FDCWD, eski.c_str(), AT_FDCWD, yeni.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL or ENOSYS means the NOREPLACE flag is unsupported. Any other failure, EEXIST
    // included, is returned as is.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // RENAME_NOREPLACE'i bilmeyen dosya sistemi.
    struct stat st {};
    // The fallback refuses if anything, even a dangling link, already exists under the new name,
    // and only then renames.
    if (::lstat(yeni.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(eski.c_str(), yeni.c_str()) == 0;
}

}  // namespace

bool duz_sqlite_dosyasi(const std::string& yol) {
    const YanDosyaBasi d = yan_dosya_basi(yol, 16);
    // The 16 bytes include the trailing NUL, so a shorter or unreadable file does not match.
    return d.duz && !d.okunamadi && d.bas == std::string_view("SQLite format 3\0", 16);
}

bool gunluk_sicak_degil(const std::string& gunluk_yolu) {
    const YanDosyaBasi d = yan_dosya_basi(gunluk_yolu, 1);
    if (!d.var || !d.duz) return true;
    // An unreadable regular journal counts as possibly hot.
    if (d.okunamadi) return false;
    return d.bas.empty() || d.bas[0] == '\0';
}

bool wal_cercevesiz(const std::string& wal_yolu) {
    constexpr std::uint32_t WAL_SIHRI = 0x377f0682;
    const YanDosyaBasi d = yan_dosya_basi(wal_yolu, 32);
    if (!d.var || !d.duz) return true;
    if (d.okunamadi) return false;
    if (d.bas.size() < 32) return true;
    const std::uint32_t sayfa = buyuk_sonlu_32(d.bas, 8);
    // Masking the low bit accepts both magic values, which differ only in that bit.
    if ((buyuk_sonlu_32(d.bas, 0) & 0xFFFFFFFEu) != WAL_SIHRI) return true;
    // The page size must be a power of two from 512 to 65536; anything else counts as an invalid
    // header.
    if (sayfa < 512 || sayfa > 65536 || (sayfa & (sayfa - 1)) != 0) return true;
    // The minimum is the 32-byte WAL header plus one 24-byte frame header plus one page. With
    // 4096-byte pages, a WAL shorter than 4152 bytes holds no frame.
    return d.boy < 32u + 24u + sayfa;
}

bool uygulanabilir_yan_dosya_var(const std::string& db_yolu, std::string* hangisi) {
    auto bildir = [&](const char* ek) {
        if (hangisi) *hangisi = ek;
        return true;
    };
    // The journal is checked first, so when both apply hangisi reports "-journal".
    if (!gunluk_sicak_degil(db_yolu + "-journal")) return bildir("-journal");
    if (!wal_cercevesiz(db_yolu + "-wal")) return bildir("-wal");
    return false;
}

bool wal_i_asil_dosyaya_aktar(const std::string& db_yolu, std::string* neden) {
    if (!duz_sqlite_dosyasi(db_yolu)) return true;
    // Başlığı WAL demeyen ve yanında çerçeve taşıyabilecek -wal olmayan
    // dosya zaten geri dönüş kipindedir.
    const YanDosyaBasi bas = yan_dosya_basi(db_yolu, 20);
    // Header bytes 18 and 19 are the write and read format versions; a 2 in either means WAL mode.
    const bool wal_basligi = bas.bas.size() >= 20 && (bas.bas[18] == 2 || bas.bas[19] == 2);
    if (!wal_basligi && wal_cercevesiz(db_yolu + "-wal")) return true;
    try {
        // Kilit kurulurken dosya geri dönüş kipine döndürülür; beklenmez.
        vt::KilitliDosya kilit(db_yolu, vt::KilitliDosya::Kip::Okuma, 0);
    } catch (const std::exception& e) {
        if (neden) *neden = e.what();
        return false;
    }
    return true;
}

namespace {

enum class Secim { Hepsi, HepsiBoslariSil, DuzOlmayanlar };

std::vector<std::string> kenara_al(const std::string& db_yolu, const std::string& neden, Secim secim) {
    const bool bos_olanlari_sil = secim == Secim::HepsiBoslariSil;
    const std::vector<std::string> duz_olmayanlar =
        secim == Secim::DuzOlmayanlar ? vt::duz_olmayan_yan_dosyalar(db_yolu) : std::vector<std::string>{};
    std::vector<std::pair<std::string, std::string>> tasinan;   // (eski, yeni)
    // One timestamp serves all three files, so side files moved together carry the same suffix.
    const std::string damga = yerel_zaman_damgasi();
    for (const char* ek : {"-journal", "-wal", "-shm"}) {
        const std::string eski = db_yolu + ek;
        if (secim == Secim::DuzOlmayanlar &&
            std::find(duz_olmayanlar.begin(), duz_olmayanlar.end(), eski) == duz_olmayanlar.end())
            continue;
        struct stat st {};
        if (::lstat(eski.c_str(), &st) != 0) continue;
        // Only under HepsiBoslariSil: an empty regular -journal or -wal, or any regular -shm, is
        // unlinked instead of moved. If unlink fails, the file is moved like the rest.
        if (bos_olanlari_sil && S_ISREG(st.st_mode) && (st.st_size == 0 || std::string_view(ek) == "-shm")) {
            if (::unlink(eski.c_str()) == 0) {
                std::cout << neden << ": " << eski << " hiçbir veri taşımıyordu, silindi." << std::endl;
                continue;
            }
        }
        const std::string taban = eski + ".uygulanmadi-" + damga;
        std::string yeni = taban;
        bool tamam = false;
        int hata = 0;
        // The first try uses the bare name, then "-2", "-3" and so on; with sira stopping below
        // 1000, the last name tried is "-998". Only EEXIST moves on to the next name.
        for (int sira = 2; sira < 1000; ++sira) {
            if (ustune_yazmadan_tasi(eski, yeni)) {
                tamam = true;
                break;
            }
            hata = errno;
            if (hata != EEXIST) break;
            yeni = taban + "-" + std::to_string(sira);
        }
        if (!tamam) {
            // Taşınanlar geri konur: yan dosyalar olduğu gibi kalır.
            for (auto it = tasinan.rbegin(); it != tasinan.rend(); ++it) ::rename(it->second.c_str(), it->first.c_str());
            // Every candidate name was taken, so a dedicated error carries the side file and its
            // absolute folder.
            if (hata == EEXIST) {
                std::error_code ec;
                const fs::path klasor = fs::absolute(eski, ec).parent_path();
                throw ariza::KenaraAlmaAdlariDolu(eski, klasor.string());
            }
            throw ariza::DosyaHatasi("Veritabanının yanındaki " + std::string(ek) + " dosyası kenara alınamadı (" + eski + ")",
                                     hata ? hata : EIO);
        }
        tasinan.emplace_back(eski, yeni);
    }
    // Moves are logged only after every move has succeeded, so a rolled-back call prints nothing
    // about moves.
    std::vector<std::string> yeniler;
    for (const auto& [eski, yeni] : tasinan) {
        std::cout << neden << ": " << eski << " uygulanmadı, kenara alındı: " << yeni << std::endl;
        yeniler.push_back(yeni);
    }
    return yeniler;
}

}  // namespace

std::vector<std::string> yan_dosyalari_kenara_al(const std::string& db_yolu, const std::string& neden,
                                                 bool bos_olanlari_sil) {
    return kenara_al(db_yolu, neden, bos_olanlari_sil ? Secim::HepsiBoslariSil : Secim::Hepsi);
}

namespace yan_dosyalar {
void damga_kaynagi_ayarla(DamgaKaynagi kaynak) { damga_kaynagi.store(kaynak); }
}  // namespace yan_dosyalar

// Moves only the entries that vt::duz_olmayan_yan_dosyalar reports; regular side files stay in
// place.
std::vector<std::string> duz_olmayan_yan_dosyalari_kenara_al(const std::string& db_yolu) {
    return kenara_al(db_yolu, "Veritabanının yanında düz dosya olmayan yan dosya (SQLite onu açarken takılırdı)",
                     Secim::DuzOlmayanlar);
}
