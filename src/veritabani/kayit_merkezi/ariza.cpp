/*
 * Sorts file and database failures into ariza::Tur values and turns them into Turkish messages for
 * the user. SQLite codes are masked to their low byte, so an extended code such as
 * SQLITE_IOERR_WRITE lands in the same case as its primary code. For open and I/O errors, the
 * errno stored in the exception takes priority. hata_turu picks a branch by the exception's
 * dynamic type. depolama_arizasi keeps only SQLite errors that come from the environment, and the
 * text functions build on both. errno_metni supplies the short reason used by DosyaHatasi and by
 * the disk-full message.
 */
#include "veritabani/kayit_merkezi/ariza.h"

#include "veritabani/kayit_merkezi/vt_hatasi.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace vt {

// The mask keeps the primary code, so extended busy or locked variants also count as busy here.
bool VeritabaniHatasi::mesgul_mu() const {
    return (kod_ & 0xff) == SQLITE_BUSY || (kod_ & 0xff) == SQLITE_LOCKED;
}

}  // namespace vt

namespace ariza {

// Quota and file-size limits are grouped with a full disk, and a read-only filesystem with missing
// permission. Any other number, including 0, becomes GirisCikis.
Tur errno_turu(int hata_no) {
    switch (hata_no) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Tur::DiskDolu;
        case EACCES:
        case EPERM:
        case EROFS: return Tur::IzinYok;
        case EBUSY:
        case ETXTBSY: return Tur::Kullanimda;
        default: return Tur::GirisCikis;
    }
}

Tur vt_turu(const vt::VeritabaniHatasi& e) {
    switch (e.kod() & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Tur::Kullanimda;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return Tur::Bozuk;
        case SQLITE_FULL: return Tur::DiskDolu;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return Tur::IzinYok;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
            // When SQLite recorded an OS errno, that errno decides the type: a CANTOPEN caused by
            // ENOSPC reports DiskDolu. Without an errno, CANTOPEN is treated as a permission
            // problem and IOERR as a general I/O error.
            if (e.sistem_hata_no() != 0) return errno_turu(e.sistem_hata_no());
            return (e.kod() & 0xff) == SQLITE_CANTOPEN ? Tur::IzinYok : Tur::GirisCikis;
        default: return Tur::GirisCikis;
    }
}

Tur hata_turu(const std::exception& e) {
    // KenaraAlmaAdlariDolu derives from DosyaHatasi, which is a std::system_error. It must be
    // tested before the system_error branch, or its EEXIST code would classify it as GirisCikis.
    if (auto v = dynamic_cast<const vt::VeritabaniHatasi*>(&e)) return vt_turu(*v);
    if (dynamic_cast<const KenaraAlmaAdlariDolu*>(&e)) return Tur::AdlarDolu;
    if (auto s = dynamic_cast<const std::system_error*>(&e)) {
        // Only the generic and system categories carry errno values. Codes from any other category
        // fall through to GirisCikis. std::filesystem::filesystem_error derives from system_error
        // and is handled here.
        if (s->code().category() == std::generic_category() || s->code().category() == std::system_category())
            return errno_turu(s->code().value());
    }
    return Tur::GirisCikis;
}

std::string neden(Tur tur) {
    switch (tur) {
        case Tur::Yok: return {};
        case Tur::Bozuk: return "veritabanı dosyası bozuk ya da bir SQLite veritabanı değil";
        case Tur::Kullanimda: return "veritabanı dosyası başka bir program tarafından kullanılıyor";
        case Tur::DiskDolu: return "diskte yeterli boş yer yok";
        case Tur::IzinYok: return "veri klasörüne ya da dosyaya erişim (yazma) izni yok";
        case Tur::GirisCikis: return "disk okuma/yazma hatası";
        case Tur::Dogrulanamadi: return "şifreli dosya doğrulanamadı (anahtar yanlış ya da dosya değiştirilmiş)";
        case Tur::Yabanci: return "dosya bu programın veritabanı değil (başka bir programın SQLite dosyası)";
        case Tur::AnahtarGecersiz: return "kurulum ayarlarındaki veritabanı anahtarı geçersiz";
        case Tur::AdlarDolu:
            return "veritabanının yanındaki SQLite yan dosyaları kenara alınamadı (kenara alma adlarının hepsi "
                   "kullanılıyor)";
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

namespace {

// Ortamdan (diskten, izinden, kilitten, dosyanın kendisinden) gelen SQLite kodu mu?
bool ortam_kodu_mu(int kod) {
    // Constraint violations, SQL syntax errors and other logic-level codes return false.
    switch (kod & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return true;
        default: return false;
    }
}

}  // namespace

Tur depolama_arizasi(const std::exception& e) {
    // Only a VeritabaniHatasi with an environment code counts. A DosyaHatasi or any other
    // exception gives Yok, even if it is disk related.
    if (auto v = dynamic_cast<const vt::VeritabaniHatasi*>(&e); v && ortam_kodu_mu(v->kod())) return vt_turu(*v);
    return Tur::Yok;
}

std::string ice_aktarma_veritabani_metni(const std::exception& e) {
    // An empty result tells the caller to keep its own message.
    if (depolama_arizasi(e) == Tur::Yok) return {};
    return "Okunan bilgiler veritabanına kaydedilemedi:\n" + std::string(e.what()) +
           "\n\nSeçilen dosyada bir sorun yok; veritabanında hiçbir değişiklik yapılmadı.";
}

std::string vt_hata_metni(int kod, int sistem_hata_no) {
    if (!ortam_kodu_mu(kod)) return {};
    // Compared on the full extended code, which must happen before vt_turu. Otherwise this
    // READONLY variant would be reported as a plain permission problem.
    if (kod == SQLITE_READONLY_DBMOVED)
        return "Veritabanı dosyası bu işlem sürerken yerine başka bir dosya konarak değiştirildi (geri yükleme ya da "
               "kapanış); bu bağlantının yazması yapılmadı.";
    // A throwaway exception with an empty message exists only to reuse vt_turu's classification,
    // including the errno lookup.
    const Tur tur = vt_turu(vt::VeritabaniHatasi({}, kod, sistem_hata_no));
    switch (tur) {
        case Tur::Kullanimda:
            return std::string(KULLANIMDA_NEDENI) +
                   " işlem yapılamadı.\nVeritabanını açık tutan programı kapatıp yeniden deneyin.";
        case Tur::DiskDolu:
            // With an errno, the specific reason is used, for example "disk kotası doldu" for
            // EDQUOT. Without one, the generic full-disk reason is used.
            return "Veritabanına yazılamadı: " + (sistem_hata_no ? errno_metni(sistem_hata_no) : neden(tur)) +
                   ".\nDiskte yer açıp yeniden deneyin.";
        case Tur::IzinYok: return "Veritabanına erişilemedi: " + neden(tur) + ".";
        case Tur::Bozuk: return "Veritabanı dosyası okunamadı: dosya bir SQLite veritabanı değil ya da bozuk.";
        default:
            // Yazma hatasının altındaki errno'yu SQLite her zaman vermez.
            if (kod == SQLITE_IOERR_WRITE || kod == SQLITE_IOERR_FSYNC || kod == SQLITE_IOERR_TRUNCATE)
                return "Veritabanına yazılamadı: disk yazma hatası (disk dolmuş ya da arızalı olabilir).";
            return "Veritabanı dosyası okunurken ya da yazılırken bir disk hatası oluştu.";
    }
}

DosyaHatasi::DosyaHatasi(const std::string& ne, int hata_no)
    : std::system_error(hata_no, std::generic_category()), metin_(ne + ": " + errno_metni(hata_no)) {}

KenaraAlmaAdlariDolu::KenaraAlmaAdlariDolu(const std::string& yan_dosya, const std::string& klasor)
    : DosyaHatasi("Veritabanının yanındaki yan dosya kenara alınamadı (" + yan_dosya + ")", EEXIST),
      metin_("Veritabanının yanındaki yan dosya kenara alınamadı: " + yan_dosya +
             " için kenara alma adlarının (\".uygulanmadi-\" ile) hepsi kullanılıyor. Veritabanının yanındaki "
             "-journal, -wal, -shm dosyalarını ve \".uygulanmadi-\" adlı eski kopyalarını bu klasörden başka bir "
             "klasöre taşıyın: " + klasor),
      klasor_(klasor) {}

std::string errno_metni(int hata_no) {
    switch (hata_no) {
        case ENOSPC: return "diskte yeterli boş yer yok";
        case EDQUOT: return "disk kotası doldu";
        case EFBIG: return "dosya boyu sınırı aşıldı";
        case EACCES:
        case EPERM: return "erişim izni yok";
        case EROFS: return "disk salt okunur";
        case EIO: return "disk okuma/yazma hatası";
        case ENOENT: return "dosya ya da klasör bulunamadı";
        case EEXIST: return "aynı adlı bir dosya zaten var";
        case ENOTDIR: return "yoldaki bir klasörün yerinde aynı adlı bir dosya var";
        // Numbers not listed fall back to the C library text, which is not translated here.
        default: return std::strerror(hata_no);
    }
}

}  // namespace ariza
