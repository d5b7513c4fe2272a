// .xls okuyucusu: bileşik dosya (OLE2 / Compound File Binary) kabı içindeki
// "Workbook" akışından BIFF8 kayıtlarını okur.
//
// Dosyadaki hiçbir sayıya (sektör numarası, uzunluk, sayaç, boyut) güvenilmez:
// her okuma sınır denetiminden geçer, zincirler döngüye karşı işaretlenir,
// hiçbir yer dosyanın bildirdiği bir sayıya göre önceden ayrılmaz. Bellek,
// dosyanın kendi boyutu ve başlıktaki sınırlarla (SATIR_SINIRI, SUTUN_SINIRI,
// HUCRE_SINIRI, METIN_SINIRI) sınırlıdır.
#include "platform/xls_okuma/xls_okuma.h"

#include "platform/dosya_goruntusu/dosya_goruntusu.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace xls_okuma {

namespace {

// Every compound file must begin with these eight bytes; they are compared before any header field
// is read.
constexpr unsigned char OLE2_IMZASI[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// --- Hata türleri -----------------------------------------------------------

enum class Sorun { XlsDegil, Bozuk, Sifreli, EskiSurum, SayfaYok, Buyuk };

// İç hata; dışarıya dosya adıyla birlikte XlsOkumaHatasi olarak çıkar.
struct Ret {
    Sorun sorun;
    long long satir = -1, sutun = -1;   // Buyuk: bildirilen/bulunan boyut (biliniyorsa)
};

// Shorthand for the most common failure; because it is declared noreturn, it can end a path that
// would otherwise need to return a value.
[[noreturn]] void bozuk() { throw Ret{Sorun::Bozuk}; }

// 131098 -> "131.098" (negatif sayı gelmez).
std::string binlik(long long n) {
    // A dot goes before each group of three digits counted from the right: for 1234, i = 1 leaves
    // 3 digits, which gives "1.234".
    const std::string rakamlar = std::to_string(n);
    std::string s;
    for (size_t i = 0; i < rakamlar.size(); ++i) {
        if (i > 0 && (rakamlar.size() - i) % 3 == 0) s += '.';
        s += rakamlar[i];
    }
    return s;
}

// Used both for content that is not a compound file and for files rejected by their extension.
[[noreturn]] void eski_bicim_degil(const std::string& ad) {
    throw XlsOkumaHatasi("Bu dosya eski Excel çalışma kitabı (.xls) biçiminde değil: " + ad +
                         "\nYalnızca .xls dosyaları okunabilir; .xlsx ve .csv dosyaları desteklenmez. "
                         "Listeyi e-Okul'dan Excel (.xls) olarak yeniden alın.");
}

// Maps every internal Ret to a message that names the file; a Bozuk result leaves the switch and
// gets the generic message below.
[[noreturn]] void hataya_cevir(const Ret& r, const std::string& ad) {
    switch (r.sorun) {
        case Sorun::XlsDegil: eski_bicim_degil(ad);
        case Sorun::Sifreli: throw XlsOkumaHatasi("Excel (.xls) dosyası parola ile korunduğu için okunamadı: " + ad);
        case Sorun::EskiSurum:
            throw XlsOkumaHatasi("Excel (.xls) dosyası desteklenmeyen eski bir Excel sürümünde (Excel 95 ya da "
                                 "öncesi) kaydedilmiş: " + ad +
                                 "\nDosyayı Excel 97-2003 Çalışma Kitabı (.xls) olarak yeniden kaydedin.");
        case Sorun::SayfaYok: throw XlsOkumaHatasi("Excel (.xls) dosyasında okunacak sayfa bulunamadı: " + ad);
        case Sorun::Buyuk: {
            std::string boyut;
            // The size appears only when both numbers are known, which is the case only for a Ret
            // raised by boyut_denetle; other Buyuk results carry -1 and leave it out.
            if (r.satir >= 0 && r.sutun >= 0) boyut = " (ilk sayfa " + binlik(r.satir) + " satır × " + binlik(r.sutun) + " sütun)";
            throw XlsOkumaHatasi("Excel (.xls) dosyası bir sınıf listesi için fazla büyük" + boyut + "; en çok " +
                                 binlik(SATIR_SINIRI) + " satır, " + binlik(SUTUN_SINIRI) + " sütun ve " +
                                 binlik(HUCRE_SINIRI) + " hücre okunur: " + ad);
        }
        case Sorun::Bozuk: break;
    }
    // Bozuk ends here.
    throw XlsOkumaHatasi("Excel (.xls) dosyası açılamadı; dosya bozuk ya da desteklenmeyen bir sürümde olabilir: " + ad);
}

// --- Bayt okuma -----------------------------------------------------------

uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Little-endian readers that do no bounds checks; each caller must first make sure that enough
// bytes remain.
uint32_t u32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t u64(const unsigned char* p) { return static_cast<uint64_t>(u32(p)) | (static_cast<uint64_t>(u32(p + 4)) << 32); }
// Copies the eight little-endian bytes as a bit pattern into a double through memcpy, instead of
// casting the pointer.
double f64(const unsigned char* p) {
    const uint64_t b = u64(p);
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// Sınırlı bir bayt dilimi.
struct Dilim {
    // n bytes starting at p; the slice owns nothing, so the string or buffer it points into must
    // outlive it.
    const unsigned char* p = nullptr;
    size_t n = 0;
};

// UTF-16 kod birimlerinden UTF-8; yarım kalan vekil çiftleri U+FFFD olur.
class Utf8Yazici {
public:
    // Appends to the caller's string; bitir must be called after the last unit, or a trailing high
    // surrogate is dropped.
    explicit Utf8Yazici(std::string& hedef) : s_(hedef) {}
    // A high surrogate is held until the next unit arrives. A following low surrogate combines
    // with it into one code point: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    // Any other unit first emits U+FFFD for the held half and is then handled on its own.
    void birim(uint16_t u) {
        if (bekleyen_) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                nokta(0x10000 + ((static_cast<uint32_t>(bekleyen_) - 0xD800) << 10) + (u - 0xDC00u));
                bekleyen_ = 0;
                return;
            }
            nokta(0xFFFD);
            bekleyen_ = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF) bekleyen_ = u;
        else if (u >= 0xDC00 && u <= 0xDFFF) nokta(0xFFFD);
        else nokta(u);
    }
    // Turns a high surrogate that is still pending at the end of the text into U+FFFD.
    void bitir() {
        if (bekleyen_) nokta(0xFFFD);
        bekleyen_ = 0;
    }

private:
    // Encodes by code-point range into one to four UTF-8 bytes; U+FFFD, like any value below
    // 0x10000, takes three bytes.
    void nokta(uint32_t c) {
        if (c < 0x80) {
            s_ += static_cast<char>(c);
        } else if (c < 0x800) {
            s_ += static_cast<char>(0xC0 | (c >> 6));
            s_ += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s_ += static_cast<char>(0xE0 | (c >> 12));
            s_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s_ += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s_ += static_cast<char>(0xF0 | (c >> 18));
            s_ += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s_ += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    std::string& s_;
    // Zero means that no high surrogate is pending; zero is never a surrogate, so it can serve as
    // the empty state.
    uint16_t bekleyen_ = 0;
};

// --- Bileşik dosya (OLE2 / CFB) ----------------------------------------------

constexpr uint32_t ZINCIR_SONU = 0xFFFFFFFE;
// Markers stored in FAT and directory fields for end of chain and free sector; neither is ever a
// usable sector number.
constexpr uint32_t BOS_SEKTOR = 0xFFFFFFFF;

struct DizinGirdisi {
    // Only the first 32 UTF-16 units of the name field are read, ending at the first zero.
    std::u16string ad;
    uint8_t tur = 0;   // 1 depo, 2 akış, 5 kök
    // Indices into dizin_ for the left sibling, the right sibling and the first child; BOS_SEKTOR
    // means none.
    uint32_t sol = BOS_SEKTOR, sag = BOS_SEKTOR, cocuk = BOS_SEKTOR;
    // The first sector in the FAT, or in the mini FAT when the stream is smaller than kesim_.
    uint32_t baslangic = 0;
    uint64_t boyut = 0;
};

class BilesikDosya {
public:
    // Checks the header, then builds the FAT, the directory and the mini FAT in that order: the
    // directory chain is read through the FAT, and the root entry must exist before its mini
    // stream is used.
    explicit BilesikDosya(std::string_view veri)
        : v_(reinterpret_cast<const unsigned char*>(veri.data())), n_(veri.size()) {
        // A missing signature means the file is not a compound file at all, so it is reported as
        // XlsDegil rather than Bozuk.
        if (n_ < 8 || std::memcmp(v_, OLE2_IMZASI, 8) != 0) throw Ret{Sorun::XlsDegil};
        if (n_ < 512) bozuk();
        const uint16_t surum = u16(v_ + 0x1A);
        if (u16(v_ + 0x1C) != 0xFFFE) bozuk();
        const uint16_t kaydirma = u16(v_ + 0x1E);
        // Only 512-byte and 4096-byte sectors are accepted; the shift then sets ss_.
        if (kaydirma != 9 && kaydirma != 12) bozuk();
        if (u16(v_ + 0x20) != 6) bozuk();
        // Any version other than 4 is treated as version 3, whose stream sizes use only the low 32
        // bits.
        surum3_ = surum != 4;
        ss_ = size_t{1} << kaydirma;
        if (n_ <= ss_) bozuk();
        // Counts the sectors after the header, rounding a partial last sector up; 1536 bytes with
        // 512-byte sectors give (1024 + 511) / 512 = 2.
        sektor_sayisi_ = (n_ - ss_ + ss_ - 1) / ss_;
        // Streams smaller than this cutoff are stored in the mini stream rather than in regular
        // sectors.
        kesim_ = u32(v_ + 0x38);

        fat_kur();
        dizin_kur();
        if (dizin_.empty() || dizin_[0].tur != 5) bozuk();
        // Küçük akışların kabı: kök girdinin akışı ve küçük FAT.
        const uint32_t mfat_bas = u32(v_ + 0x3C);
        if (mfat_bas != ZINCIR_SONU && mfat_bas != BOS_SEKTOR) {
            const std::vector<uint32_t> z = zincir(mfat_bas, fat_, sektor_sayisi_);
            // zincir rejects repeated sectors, so the chain and this reservation stay bounded by
            // the file's sector count.
            mini_fat_.reserve(z.size() * (ss_ / 4));
            for (uint32_t s : z) {
                const Dilim d = sektor(s);
                for (size_t i = 0; i + 4 <= d.n; i += 4) mini_fat_.push_back(u32(d.p + i));
            }
        }
    }

    // Kök depodaki adı verilen akış (büyük/küçük harf ayrımsız); yoksa false.
    bool akis_var(std::u16string_view ad) const { return bul(ad) != nullptr; }

    // A small stream is cut out of the root entry's mini stream, which is itself read as a regular
    // stream; a larger stream is read straight from FAT sectors.
    std::string akis(std::u16string_view ad) const {
        const DizinGirdisi* g = bul(ad);
        if (!g) bozuk();
        const uint64_t boyut = akis_boyutu(*g);
        if (boyut < kesim_) {
            // The whole mini stream is read again on every call for a small stream.
            const std::string mini = duz_akis(dizin_[0].baslangic, akis_boyutu(dizin_[0]));
            return mini_akis(mini, g->baslangic, static_cast<size_t>(boyut));
        }
        return duz_akis(g->baslangic, boyut);
    }

private:
    Dilim sektor(uint32_t s) const {
        if (s >= sektor_sayisi_) bozuk();
        // Sector s starts one sector past the header, at (s + 1) * ss_; a short last sector has
        // its n clamped to the end of the file.
        const size_t bas = (static_cast<size_t>(s) + 1) * ss_;
        return {v_ + bas, std::min(ss_, n_ - bas)};
    }

    // Caps every declared size at the file length, so each reserve based on that size stays
    // bounded by the file.
    uint64_t akis_boyutu(const DizinGirdisi& g) const {
        // 3. sürümde üst 32 bit tanımsızdır.
        const uint64_t b = surum3_ ? (g.boyut & 0xFFFFFFFFu) : g.boyut;
        if (b > n_) bozuk();   // dosyadan büyük akış olamaz
        return b;
    }

    void fat_kur() {
        const uint32_t fat_sayisi = u32(v_ + 0x2C);
        // A file cannot have more FAT sectors than it has sectors.
        if (fat_sayisi > sektor_sayisi_) bozuk();
        std::vector<uint32_t> fat_sektorleri;
        // Collects FAT sector numbers; it skips free and end markers and ignores anything beyond
        // the declared count, so extra DIFAT entries do no harm.
        auto ekle = [&](uint32_t s) {
            if (s == BOS_SEKTOR || s == ZINCIR_SONU || fat_sektorleri.size() >= fat_sayisi) return;
            if (s >= sektor_sayisi_) bozuk();
            fat_sektorleri.push_back(s);
        };
        // The header itself holds up to 109 FAT sector numbers.
        for (int i = 0; i < 109; ++i) ekle(u32(v_ + 0x4C + 4 * i));
        // Başlığa sığmayan FAT sektörleri DIFAT zincirinde.
        uint32_t difat = u32(v_ + 0x44);
        std::vector<bool> gorulen(sektor_sayisi_, false);
        while (difat != ZINCIR_SONU && difat != BOS_SEKTOR && fat_sektorleri.size() < fat_sayisi) {
            // gorulen stops a DIFAT chain that loops back on itself.
            if (difat >= sektor_sayisi_ || gorulen[difat]) bozuk();
            gorulen[difat] = true;
            const Dilim d = sektor(difat);
            if (d.n < ss_) bozuk();
            // The last four bytes of a DIFAT sector hold the number of the next DIFAT sector
            // rather than an entry, hence i + 4 < ss_.
            for (size_t i = 0; i + 4 < ss_; i += 4) ekle(u32(d.p + i));
            difat = u32(d.p + ss_ - 4);
        }
        // The FAT is the concatenation of the listed sectors' 32-bit entries; entry k gives the
        // sector that follows sector k.
        fat_.reserve(fat_sektorleri.size() * (ss_ / 4));
        for (uint32_t s : fat_sektorleri) {
            const Dilim d = sektor(s);
            for (size_t i = 0; i + 4 <= d.n; i += 4) fat_.push_back(u32(d.p + i));
        }
    }

    // Bir zincirin sektörleri ('gereken' kadarı). Döngü ya da tablonun veya
    // ust_sinir'in dışındaki numara bozukluktur.
    std::vector<uint32_t> zincir(uint32_t bas, const std::vector<uint32_t>& tablo, size_t ust_sinir,
                                 size_t gereken = SIZE_MAX) const {
        std::vector<uint32_t> z;
        // gorulen has the size of the smaller of the table and the limit, so a sector number must
        // be valid in both to be followed.
        std::vector<bool> gorulen(std::min(tablo.size(), ust_sinir), false);
        uint32_t s = bas;
        // Stops at the end of the chain or once gereken sectors are collected; BOS_SEKTOR or any
        // other value outside the range counts as corruption.
        while (s != ZINCIR_SONU && z.size() < gereken) {
            if (s >= gorulen.size() || gorulen[s]) bozuk();
            gorulen[s] = true;
            z.push_back(s);
            // The table entry of each sector names the next sector in the chain.
            s = tablo[s];
        }
        return z;
    }

    void dizin_kur() {
        // The directory chain starts at the sector named in the header.
        for (uint32_t s : zincir(u32(v_ + 0x30), fat_, sektor_sayisi_)) {
            const Dilim d = sektor(s);
            // Directory entries are 128 bytes each, so a 512-byte sector holds 4 of them and a
            // 4096-byte sector holds 32.
            for (size_t i = 0; i + 128 <= d.n; i += 128) {
                const unsigned char* e = d.p + i;
                DizinGirdisi g;
                g.tur = e[66];
                // Ad alanı 64 bayttır (32 UTF-16 birimi, sondaki 0 dahil);
                // daha uzun ad bildiren kullanılan girdi bozukluktur.
                const size_t ad_baytlari = u16(e + 64);
                if (g.tur != 0 && (ad_baytlari > 64 || ad_baytlari % 2 != 0)) bozuk();
                const size_t ad_uzunlugu = std::min<size_t>(ad_baytlari, 64) / 2;
                for (size_t k = 0; k < ad_uzunlugu; ++k) {
                    const char16_t c = static_cast<char16_t>(u16(e + 2 * k));
                    // The name ends at the first zero unit, even when the declared length is
                    // longer.
                    if (c == 0) break;
                    g.ad += c;
                }
                g.sol = u32(e + 68);
                g.sag = u32(e + 72);
                g.cocuk = u32(e + 76);
                g.baslangic = u32(e + 116);
                g.boyut = u64(e + 120);
                dizin_.push_back(std::move(g));
            }
        }
    }

    // Ignores case only for ASCII a to z; every other character must match exactly.
    static bool ayni_ad(std::u16string_view a, std::u16string_view b) {
        if (a.size() != b.size()) return false;
        auto buyuk = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
        for (size_t i = 0; i < a.size(); ++i)
            if (buyuk(a[i]) != buyuk(b[i])) return false;
        return true;
    }

    // Kök deponun çocukları kırmızı-siyah ağaçtadır; ağaç sırası önemsiz,
    // hepsi gezilir (her girdi en çok bir kez).
    const DizinGirdisi* bul(std::u16string_view ad) const {
        // gorulen keeps a cyclic tree from looping, and each entry is visited at most once.
        std::vector<bool> gorulen(dizin_.size(), false);
        // The walk starts at the root's child and follows only sibling links, never cocuk, so it
        // finds only direct children of the root; only stream entries (type 2) can match.
        std::vector<uint32_t> yigin{dizin_[0].cocuk};
        while (!yigin.empty()) {
            const uint32_t i = yigin.back();
            yigin.pop_back();
            // Indices outside the directory are skipped, and these include the BOS_SEKTOR
            // no-sibling marker.
            if (i >= dizin_.size() || gorulen[i]) continue;
            gorulen[i] = true;
            const DizinGirdisi& g = dizin_[i];
            if (g.tur == 2 && ayni_ad(g.ad, ad)) return &g;
            yigin.push_back(g.sol);
            yigin.push_back(g.sag);
        }
        return nullptr;
    }

    std::string duz_akis(uint32_t bas, uint64_t boyut) const {
        // The sector count is rounded up; 1000 bytes with 512-byte sectors need 2 sectors.
        const size_t gereken = static_cast<size_t>((boyut + ss_ - 1) / ss_);
        const std::vector<uint32_t> z = zincir(bas, fat_, sektor_sayisi_, gereken);
        if (z.size() < gereken) bozuk();
        std::string s;
        s.reserve(static_cast<size_t>(boyut));
        for (uint32_t k : z) {
            const Dilim d = sektor(k);
            // Each sector gives a full ss_ bytes except the last, which gives only what is left of
            // boyut; for 1000 bytes that is 512 and then 488.
            const size_t al = std::min<size_t>(ss_, static_cast<size_t>(boyut) - s.size());
            if (d.n < al) bozuk();
            s.append(reinterpret_cast<const char*>(d.p), al);
        }
        return s;
    }

    std::string mini_akis(const std::string& mini, uint32_t bas, size_t boyut) const {
        // Mini sectors are 64 bytes, and mini sector k sits at k * 64 inside the mini stream.
        constexpr size_t MS = 64;
        const size_t gereken = (boyut + MS - 1) / MS;
        const std::vector<uint32_t> z = zincir(bas, mini_fat_, mini.size() / MS + 1, gereken);
        if (z.size() < gereken) bozuk();
        std::string s;
        s.reserve(boyut);
        for (uint32_t k : z) {
            const size_t konum = static_cast<size_t>(k) * MS;
            const size_t al = std::min(MS, boyut - s.size());
            // A mini sector that would reach past the end of the mini stream is treated as
            // corruption.
            if (konum + al > mini.size()) bozuk();
            s.append(mini, konum, al);
        }
        return s;
    }

    // Only a pointer to the caller's bytes is kept, so those bytes must outlive the object.
    const unsigned char* v_;
    size_t n_;
    bool surum3_ = true;
    size_t ss_ = 512;
    size_t sektor_sayisi_ = 0;
    uint64_t kesim_ = 4096;
    std::vector<uint32_t> fat_, mini_fat_;
    std::vector<DizinGirdisi> dizin_;
};

// --- BIFF8 kayıtları ---------------------------------------------------------

enum : uint16_t {
    K_FORMULA = 0x0006,
    K_EOF = 0x000A,
    K_FILEPASS = 0x002F,
    K_CONTINUE = 0x003C,
    K_BOUNDSHEET = 0x0085,
    K_MULRK = 0x00BD,
    K_SST = 0x00FC,
    K_LABELSST = 0x00FD,
    K_RSTRING = 0x00D6,
    K_DIMENSIONS = 0x0200,
    K_NUMBER = 0x0203,
    K_LABEL = 0x0204,
    K_BOOLERR = 0x0205,
    K_STRING = 0x0207,
    K_ARRAY = 0x0221,
    K_TABLE = 0x0236,
    K_RK = 0x027E,
    K_SHRFMLA = 0x04BC,
    K_BOF = 0x0809,
};

// A record's type and its payload; the slice points into the stream string.
struct Kayit {
    uint16_t tur = 0;
    Dilim veri;
};

class KayitOkuyucu {
public:
    // Reads records one after another from konum; the stream string must outlive the reader and
    // every Kayit it returns.
    KayitOkuyucu(const std::string& akis, size_t konum)
        : p_(reinterpret_cast<const unsigned char*>(akis.data())), n_(akis.size()), konum_(konum) {}

    // Akışın sonunda false; yarım kayıt bozukluktur.
    bool sonraki(Kayit& k) {
        // A record is a 2-byte type, a 2-byte length and that many payload bytes; a length of 10
        // moves konum_ forward by 14.
        if (konum_ >= n_) return false;
        if (n_ - konum_ < 4) bozuk();
        k.tur = u16(p_ + konum_);
        const size_t uzunluk = u16(p_ + konum_ + 2);
        // Written as a subtraction so that the comparison cannot overflow.
        if (n_ - konum_ - 4 < uzunluk) bozuk();
        k.veri = {p_ + konum_ + 4, uzunluk};
        konum_ += 4 + uzunluk;
        return true;
    }
    // Sonraki kayıt 'tur' ise okur.
    bool sonraki_buysa(uint16_t tur, Kayit& k) {
        // Looks at the next type without consuming it; the min keeps the subtraction from wrapping
        // if konum_ has passed n_.
        if (n_ - std::min(n_, konum_) < 4 || u16(p_ + konum_) != tur) return false;
        return sonraki(k);
    }
    Kayit zorunlu() {
        Kayit k;
        if (!sonraki(k)) bozuk();   // EOF kaydından önce biten akış
        return k;
    }

private:
    const unsigned char* p_;
    size_t n_;
    size_t konum_;
};

// CONTINUE kayıtlarıyla bölünmüş bir verinin okuma imleci. Metinlerin
// karakterleri bir parçadan ötekine geçtiğinde yeni parça bir seçenek baytıyla
// başlar (yalnız sıkıştırılmamış/sıkıştırılmış bilgisi).
class ParcaImleci {
public:
    // konum is the starting offset inside the first piece; the vector must not be empty, because
    // p_[i_] is indexed with no check.
    explicit ParcaImleci(std::vector<Dilim> parcalar, size_t konum = 0) : p_(std::move(parcalar)), konum_(konum) {}

    size_t kalan_burada() const { return p_[i_].n - konum_; }
    bool parca_sonunda() const { return konum_ >= p_[i_].n; }
    bool sonraki_parca() {
        if (i_ + 1 >= p_.size()) return false;
        ++i_;
        konum_ = 0;
        return true;
    }
    // Bulunulan parçadan bayt okur (parça sınırını aşamaz).
    const unsigned char* al(size_t n) {
        // A fixed-size field may not cross a piece boundary; one that would is treated as
        // corruption.
        if (kalan_burada() < n) bozuk();
        const unsigned char* r = p_[i_].p + konum_;
        konum_ += n;
        return r;
    }
    // Parça sınırları boyunca n bayt atlar (biçim ve fonetik bilgisi).
    void atla(size_t n) {
        // Unlike al, skipping moves into later pieces as needed and reads no option bytes.
        while (n > 0) {
            if (parca_sonunda() && !sonraki_parca()) bozuk();
            const size_t k = std::min(n, kalan_burada());
            konum_ += k;
            n -= k;
        }
    }

    // Karakter sayısı ve seçenekleri okunmuş bir metnin karakterleri.
    void karakterler(size_t sayi, bool genis, std::string& hedef, size_t& metin_toplami) {
        // Reads as many characters as fit in the current piece, then moves to the next piece,
        // whose option byte may switch between 1-byte and 2-byte characters; 5 two-byte characters
        // with 6 bytes left take 3 here and 2 from the next piece.
        Utf8Yazici y(hedef);
        size_t alinan = 0;
        while (true) {
            const size_t bayt = genis ? 2 : 1;
            const size_t burada = std::min(sayi - alinan, kalan_burada() / bayt);
            const unsigned char* c = al(burada * bayt);
            for (size_t k = 0; k < burada; ++k) {
                if (genis) y.birim(u16(c + 2 * k));
                else y.birim(c[k]);
            }
            alinan += burada;
            // Checked after each piece, so the running total of all decoded text stays within
            // METIN_SINIRI; written as a subtraction to avoid overflow.
            if (hedef.size() > METIN_SINIRI - metin_toplami) throw Ret{Sorun::Buyuk};
            if (alinan == sayi) break;
            if (!sonraki_parca()) bozuk();   // metin kaydın sonundan taşıyor
            genis = (*al(1) & 0x01) != 0;
        }
        y.bitir();
        metin_toplami += hedef.size();
    }

private:
    std::vector<Dilim> p_;
    size_t i_ = 0;
    size_t konum_ = 0;
};

// BIFF8 "unicode string" (LABEL, RSTRING, BOUNDSHEET adı): uzunluk, seçenekler,
// karakterler; tek kayıt içinde.
std::string kayit_metni(Dilim d, size_t konum, size_t& metin_toplami) {
    // A string needs at least its 2-byte count at konum.
    if (d.n < konum + 2) bozuk();
    const size_t sayi = u16(d.p + konum);
    std::string s;
    // An empty string has no option byte, so nothing more is read.
    if (sayi == 0) return s;
    // The cursor has a single piece, so the text may not run past the end of the record. Only the
    // rich-text and extended count fields are skipped. The data those fields describe comes after
    // the characters and is not read.
    ParcaImleci im({d}, konum + 2);
    const uint8_t secenek = *im.al(1);
    if (secenek & 0x08) im.al(2);
    if (secenek & 0x04) im.al(4);
    im.karakterler(sayi, secenek & 0x01, s, metin_toplami);
    return s;
}

// Paylaşılan metin tablosu (SST ve ardından gelen CONTINUE kayıtları).
std::vector<std::string> paylasilan_metinler(std::vector<Dilim> parcalar, size_t& metin_toplami) {
    // The SST starts with a total count and then, at offset 4, the count of unique strings; the
    // strings themselves start at offset 8.
    if (parcalar[0].n < 8) bozuk();
    const uint32_t benzersiz = u32(parcalar[0].p + 4);
    std::vector<std::string> metinler;
    ParcaImleci im(std::move(parcalar), 8);
    for (uint32_t i = 0; i < benzersiz; ++i) {
        // A string may start at the beginning of a new CONTINUE piece; running out of pieces
        // before benzersiz strings is corruption.
        if (im.parca_sonunda() && !im.sonraki_parca()) bozuk();   // bildirilenden az metin
        const size_t sayi = u16(im.al(2));
        const uint8_t secenek = *im.al(1);
        size_t bicim = 0, fonetik = 0;
        if (secenek & 0x08) bicim = u16(im.al(2));
        if (secenek & 0x04) fonetik = u32(im.al(4));
        std::string s;
        im.karakterler(sayi, secenek & 0x01, s, metin_toplami);
        // Formatting runs take 4 bytes each, and the phonetic block is sized in bytes; both are
        // skipped across piece boundaries so the next string starts in the right place.
        im.atla(4 * bicim);
        im.atla(fonetik);
        metinler.push_back(std::move(s));
    }
    return metinler;
}

// RK sayısı: 30 bitlik tamsayı ya da double'ın üst 30 biti, belki /100.
double rk_degeri(uint32_t rk) {
    // If bit 1 is set, the upper 30 bits are a signed integer recovered with an arithmetic shift.
    // Otherwise they become the top bits of a double whose other bits are zero. Bit 0 divides the
    // result by 100: the integer 1234 stored with both bits set gives 12.34.
    double d;
    if (rk & 0x02) {
        d = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        const uint64_t b = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &b, sizeof d);
    }
    return (rk & 0x01) ? d / 100.0 : d;
}

// Cells are gathered in this form first because the grid size is known only after the whole sheet
// has been read.
struct Hucre {
    uint16_t satir, sutun;
    HucreDegeri deger;
};

// metinler holds the shared strings in SST order; ilk_sayfa stays -1 until a worksheet entry is
// seen.
struct CalismaKitabi {
    std::vector<std::string> metinler;
    long long ilk_sayfa = -1;   // ilk çalışma sayfasının BOF konumu
};

// Reads the workbook globals from offset 0 up to their EOF and collects the shared strings and the
// stream offset of the first worksheet.
CalismaKitabi genel_bolum(const std::string& akis, size_t& metin_toplami) {
    KayitOkuyucu ok(akis, 0);
    Kayit k;
    if (!ok.sonraki(k)) bozuk();
    // These BOF types belong to the older formats named in the comment and are reported as
    // EskiSurum.
    if (k.tur == 0x0009 || k.tur == 0x0209 || k.tur == 0x0409) throw Ret{Sorun::EskiSurum};   // BIFF2-4
    if (k.tur != K_BOF || k.veri.n < 4) bozuk();
    // Any version field other than this one is treated as the BIFF5/7 generation.
    if (u16(k.veri.p) != 0x0600) throw Ret{Sorun::EskiSurum};   // BIFF5/7
    if (u16(k.veri.p + 2) != 0x0005) bozuk();                   // çalışma kitabı genel bölümü değil

    CalismaKitabi kitap;
    bool sst_okundu = false;
    while (true) {
        k = ok.zorunlu();
        if (k.tur == K_EOF) break;
        switch (k.tur) {
            case K_FILEPASS: throw Ret{Sorun::Sifreli};
            case K_BOUNDSHEET:
                if (k.veri.n < 6) bozuk();
                // Tür 0: çalışma sayfası (1 makro, 2 grafik, 6 VB modülü sayılmaz).
                if (k.veri.p[5] == 0 && kitap.ilk_sayfa < 0) kitap.ilk_sayfa = u32(k.veri.p);
                break;
            case K_SST: {
                // A second SST is corruption rather than a replacement for the first.
                if (sst_okundu) bozuk();
                sst_okundu = true;
                std::vector<Dilim> parcalar{k.veri};
                Kayit d;
                while (ok.sonraki_buysa(K_CONTINUE, d)) parcalar.push_back(d.veri);
                kitap.metinler = paylasilan_metinler(std::move(parcalar), metin_toplami);
                break;
            }
            default: break;
        }
    }
    return kitap;
}

// Fails when either dimension, or their product, goes over its limit; the product is computed only
// when neither single check has already failed.
void boyut_denetle(long long satir, long long sutun) {
    if (satir > SATIR_SINIRI || sutun > SUTUN_SINIRI || satir * sutun > HUCRE_SINIRI) throw Ret{Sorun::Buyuk, satir, sutun};
}

// Formül sonucu metinse ardından (belki SHRFMLA/ARRAY/TABLE kaydından sonra)
// gelen STRING kaydı ve CONTINUE kayıtları.
std::string formul_metni(KayitOkuyucu& ok, size_t& metin_toplami) {
    // The STRING record may come right after the formula or after one shared, array or table
    // formula record.
    Kayit k = ok.zorunlu();
    if (k.tur == K_SHRFMLA || k.tur == K_ARRAY || k.tur == K_TABLE) k = ok.zorunlu();
    if (k.tur != K_STRING || k.veri.n < 2) bozuk();
    const size_t sayi = u16(k.veri.p);
    std::string s;
    if (sayi == 0) return s;
    std::vector<Dilim> parcalar{k.veri};
    Kayit d;
    while (ok.sonraki_buysa(K_CONTINUE, d)) parcalar.push_back(d.veri);
    ParcaImleci im(std::move(parcalar), 2);
    // Here the option byte directly follows the count, and no run or phonetic fields are read.
    const bool genis = (*im.al(1) & 0x01) != 0;
    im.karakterler(sayi, genis, s, metin_toplami);
    return s;
}

// Jumps to the first worksheet's BOF, collects cells until its EOF, and then builds a dense grid
// sized by the largest row and column seen.
XlsSayfasi ilk_sayfa(const std::string& akis, const CalismaKitabi& kitap, size_t& metin_toplami) {
    if (kitap.ilk_sayfa < 0) throw Ret{Sorun::SayfaYok};
    KayitOkuyucu ok(akis, static_cast<size_t>(kitap.ilk_sayfa));
    Kayit k;
    if (!ok.sonraki(k) || k.tur != K_BOF) bozuk();

    std::vector<Hucre> hucreler;
    long long satir_sayisi = 0, sutun_sayisi = 0;
    // Limits are enforced while cells are collected, so no grid is allocated before its size is
    // known; a cell at row 4, column 2 makes the grid at least 5 × 3.
    auto koy = [&](uint16_t satir, uint16_t sutun, HucreDegeri d) {
        if (hucreler.size() >= static_cast<size_t>(HUCRE_SINIRI)) throw Ret{Sorun::Buyuk};
        satir_sayisi = std::max<long long>(satir_sayisi, satir + 1LL);
        sutun_sayisi = std::max<long long>(sutun_sayisi, sutun + 1LL);
        if (satir_sayisi > SATIR_SINIRI || sutun_sayisi > SUTUN_SINIRI) throw Ret{Sorun::Buyuk};
        hucreler.push_back({satir, sutun, std::move(d)});
    };
    auto gerek = [](const Kayit& r, size_t n) {
        if (r.veri.n < n) bozuk();
    };

    while (true) {
        k = ok.zorunlu();
        const unsigned char* p = k.veri.p;
        if (k.tur == K_EOF) break;
        switch (k.tur) {
            case K_DIMENSIONS:
                // Sayfanın bildirdiği boyut: satır ve sütun sayısı (son + 1).
                if (k.veri.n >= 14) boyut_denetle(u32(p + 4), u16(p + 10));
                break;
            case K_NUMBER: gerek(k, 14); koy(u16(p), u16(p + 2), f64(p + 6)); break;
            case K_RK: gerek(k, 10); koy(u16(p), u16(p + 2), rk_degeri(u32(p + 6))); break;
            case K_MULRK: {
                gerek(k, 6);
                // MULRK holds the row and the first column, then 6-byte entries, then the last
                // column in its final two bytes.
                const uint16_t satir = u16(p), ilk = u16(p + 2), son = u16(p + k.veri.n - 2);
                if (son < ilk) break;
                // The record must hold the 4-byte header, one 6-byte entry per column and the
                // 2-byte trailer; columns 2 to 4 need 4 + 18 + 2 = 24 bytes.
                if (4 + 6 * (static_cast<size_t>(son - ilk) + 1) + 2 > k.veri.n) bozuk();
                // Each entry has a 2-byte format index followed by the 4-byte RK value.
                for (size_t c = ilk, konum = 4; c <= son; ++c, konum += 6)
                    koy(satir, static_cast<uint16_t>(c), rk_degeri(u32(p + konum + 2)));
                break;
            }
            case K_LABELSST: {
                gerek(k, 10);
                const uint32_t sira = u32(p + 6);
                if (sira >= kitap.metinler.size()) bozuk();
                const std::string& m = kitap.metinler[sira];
                // A shared string counts against the text budget every time a cell uses it, so
                // many cells pointing at one long string still reach the limit.
                if (m.size() > METIN_SINIRI - metin_toplami) throw Ret{Sorun::Buyuk};
                metin_toplami += m.size();
                koy(u16(p), u16(p + 2), m);
                break;
            }
            case K_LABEL:
            case K_RSTRING:
                gerek(k, 8);
                // The text starts at offset 6, after the row, the column and the format index.
                koy(u16(p), u16(p + 2), kayit_metni(k.veri, 6, metin_toplami));
                break;
            case K_BOOLERR:
                gerek(k, 8);
                // A nonzero byte 7 marks an error code, which is stored as an empty value;
                // otherwise byte 6 is the boolean, stored as a number.
                if (p[7]) koy(u16(p), u16(p + 2), std::monostate{});   // hata değeri
                else koy(u16(p), u16(p + 2), static_cast<double>(p[6]));
                break;
            case K_FORMULA: {
                gerek(k, 16);
                const uint16_t satir = u16(p), sutun = u16(p + 2);
                const unsigned char* sonuc = p + 6;
                // The 8-byte result is a number unless its last two bytes are both 0xFF. In that
                // case byte 0 gives the type: 0 for a string in a following STRING record, 1 for a
                // boolean, 2 for an error and 3 for an empty string.
                if (sonuc[6] != 0xFF || sonuc[7] != 0xFF) {
                    koy(satir, sutun, f64(sonuc));
                } else if (sonuc[0] == 0) {
                    koy(satir, sutun, formul_metni(ok, metin_toplami));
                } else if (sonuc[0] == 1) {
                    koy(satir, sutun, static_cast<double>(sonuc[2]));
                } else if (sonuc[0] == 2) {
                    koy(satir, sutun, std::monostate{});   // hata sonucu
                } else if (sonuc[0] == 3) {
                    koy(satir, sutun, std::string());   // boş metin sonucu
                } else {
                    bozuk();
                }
                break;
            }
            case K_BOF: {
                // Sayfaya gömülü grafik: kendi EOF'una kadar atlanır.
                Kayit ic;
                // Records up to the next EOF are skipped without being read.
                do ic = ok.zorunlu();
                while (ic.tur != K_EOF);
                break;
            }
            default: break;
        }
    }

    // A final check against the actual size catches a product over HUCRE_SINIRI that the per-cell
    // checks in koy do not test.
    boyut_denetle(satir_sayisi, sutun_sayisi);
    XlsSayfasi sayfa;
    sayfa.satirlar.assign(static_cast<size_t>(satir_sayisi),
                          std::vector<HucreDegeri>(static_cast<size_t>(sutun_sayisi)));
    // A later record for the same cell overwrites an earlier one.
    for (Hucre& h : hucreler) sayfa.satirlar[h.satir][h.sutun] = std::move(h.deger);   // sonraki kayıt geçerli
    return sayfa;
}

// The order matters: the size cap comes first, then the container, then the stream names, so each
// failure maps to the most specific Sorun.
XlsSayfasi coz(std::string_view icerik) {
    if (icerik.size() > DOSYA_SINIRI) throw Ret{Sorun::Buyuk};
    const BilesikDosya dosya(icerik);
    if (!dosya.akis_var(u"Workbook")) {
        // A Book stream without a Workbook stream is reported as EskiSurum.
        if (dosya.akis_var(u"Book")) throw Ret{Sorun::EskiSurum};
        // Parola korumalı .xlsx de bileşik dosyadır.
        if (dosya.akis_var(u"EncryptedPackage")) throw Ret{Sorun::Sifreli};
        throw Ret{Sorun::XlsDegil};
    }
    const std::string akis = dosya.akis(u"Workbook");
    // One text budget covers both the globals and the sheet.
    size_t metin_toplami = 0;
    const CalismaKitabi kitap = genel_bolum(akis, metin_toplami);
    return ilk_sayfa(akis, kitap, metin_toplami);
}

// Returns the extension with its dot, lowercased one byte at a time, so only ASCII letters change.
std::string kucuk_uzanti(const std::string& yol) {
    std::string u = std::filesystem::path(yol).extension().string();
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return u;
}

// Bileşik dosyanın bildirdiği sektörler dosyanın sonundan öteye geçiyor
// (başlığın FAT, DIFAT, dizin ya da küçük FAT sektörü, ya da FAT'te
// kullanılan bir sektör dosyada yok): dosyanın sonu eksik, yarım bir kopya.
bool sonu_eksik(std::string_view veri) {
    // Reads only the header and the header's FAT sectors, and never throws; it answers whether
    // declared sectors point past the end of the file.
    const auto* v = reinterpret_cast<const unsigned char*>(veri.data());
    const size_t n = veri.size();
    if (n < 8 || std::memcmp(v, OLE2_IMZASI, 8) != 0) return false;
    // The signature is present, so a file too short for its header counts as truncated.
    if (n < 512) return true;
    const uint16_t kaydirma = u16(v + 0x1E);
    if (kaydirma != 9 && kaydirma != 12) return false;
    const size_t ss = size_t{1} << kaydirma;
    if (n <= ss) return true;
    const size_t sektorler = (n - ss + ss - 1) / ss;
    // Numbers at or above the threshold are treated as markers and never count as being outside
    // the file.
    auto disarida = [&](uint32_t s) { return s < 0xFFFFFFFA && s >= sektorler; };
    // These are the header's starts for the directory, the mini FAT and the DIFAT.
    if (disarida(u32(v + 0x30)) || disarida(u32(v + 0x3C)) || disarida(u32(v + 0x44))) return true;
    const uint32_t fat_sayisi = u32(v + 0x2C);
    for (uint32_t i = 0; i < 109 && i < fat_sayisi; ++i) {
        const uint32_t s = u32(v + 0x4C + 4 * i);
        if (disarida(s)) return true;
        if (s >= sektorler) continue;
        // Bu FAT sektörünün gösterdiği sektörlerden dosyanın dışında kalıp
        // kullanılan (boş olmayan) var mı.
        const size_t bas = (static_cast<size_t>(s) + 1) * ss;
        for (size_t k = 0; k + 4 <= ss && bas + k + 4 <= n; k += 4) {
            // The entry at byte k of the i-th FAT sector describes sector i * (ss / 4) + k / 4;
            // with 512-byte sectors, the first entry of the third FAT sector is sector 256.
            const size_t sektor = static_cast<size_t>(i) * (ss / 4) + k / 4;
            // A used entry for a sector past the end of the file means bytes are missing.
            if (sektor >= sektorler && u32(v + bas + k) != BOS_SEKTOR) return true;
        }
    }
    return false;
}

}  // namespace

// Only a Bozuk result is checked again for truncation; every other kind keeps its own message.
XlsSayfasi ilk_sayfayi_coz(std::string_view icerik, const std::string& dosya_adi) {
    try {
        return coz(icerik);
    } catch (const Ret& r) {
        // Sonu eksik dosya (kopyalanması ya da kaydedilmesi henüz bitmemiş)
        // bozuk sayılmaz: ne yapılacağı söylenir.
        if (r.sorun == Sorun::Bozuk && sonu_eksik(icerik))
            throw XlsOkumaHatasi(dosya_goruntusu::sonu_eksik_metni("Excel dosyası okunmadı: " + dosya_adi));
        hataya_cevir(r, dosya_adi);
    }
}

XlsSayfasi ilk_sayfayi_oku(const std::string& dosya_yolu) {
    using dosya_goruntusu::GoruntuHatasi;
    // Messages use the file name alone, except for the not-found and cannot-open messages, which
    // use the full path.
    const std::string ad = std::filesystem::path(dosya_yolu).filename().string();
    const std::string uzanti = kucuk_uzanti(dosya_yolu);
    // These other formats are rejected by their extension before the file is touched.
    if (uzanti == ".xlsx" || uzanti == ".xlsm" || uzanti == ".csv" || uzanti == ".ods") eski_bicim_degil(ad);
    // Girme izni olmayan bir klasördeki dosya vardır: izin yok denir.
    const auto izin_yok = [](int hata) { return hata == EACCES || hata == EPERM; };
    struct stat st {};
    // A stat failure with a permission error is reported as such; any other stat failure falls
    // through to the regular-file check.
    if (::stat(dosya_yolu.c_str(), &st) != 0 && izin_yok(errno))
        throw XlsOkumaHatasi(dosya_goruntusu::izin_yok_metni("Excel dosyası okunmadı: " + ad));
    std::error_code ec;
    // Missing paths, directories and other non-regular files all end here.
    if (!std::filesystem::is_regular_file(dosya_yolu, ec))
        throw XlsOkumaHatasi("Excel dosyası bulunamadı: " + dosya_yolu);
    // Dosya tek bir açık tanıtıcıdan bir kez, bütünüyle belleğe okunur ve
    // okunduktan sonra kimliği ve baytları yeniden karşılaştırılır: okunurken
    // yerinde değişen dosyadan iki sürümün karışımı bir liste çıkmaz.
    dosya_goruntusu::Goruntu g;
    try {
        // The file is read in full up to DOSYA_SINIRI, and every read failure arrives as a
        // GoruntuHatasi kind handled below.
        g = dosya_goruntusu::yoldan_al(dosya_yolu.c_str(), DOSYA_SINIRI);
    } catch (const GoruntuHatasi& e) {
        switch (e.tur()) {
            case GoruntuHatasi::Tur::DosyaDegil: throw XlsOkumaHatasi("Excel dosyası bulunamadı: " + dosya_yolu);
            case GoruntuHatasi::Tur::Okunamadi:
                if (izin_yok(e.hata_kodu()))
                    throw XlsOkumaHatasi(dosya_goruntusu::izin_yok_metni("Excel dosyası okunmadı: " + ad));
                throw XlsOkumaHatasi("Excel dosyası açılamadı: " + dosya_yolu);
            case GoruntuHatasi::Tur::Degisti:
                throw XlsOkumaHatasi(dosya_goruntusu::degisti_metni("Excel dosyası okunmadı: " + ad));
            case GoruntuHatasi::Tur::Yaziliyor:
                // Dosyanın yarım olduğu yalnız bileşik dosyanın bildirdiği
                // sektörler dosyanın sonundan öteye geçiyorsa söylenir.
                throw XlsOkumaHatasi(dosya_goruntusu::yaziliyor_metni("Excel dosyası okunmadı: " + ad, e.yazanlar(),
                                                                      sonu_eksik(e.okunan())));
            case GoruntuHatasi::Tur::Buyuk: {
                // Büyük dosya önce .xls mi diye yoklanır: başka biçimdeki bir
                // dosyaya o söylenir.
                std::ifstream f(dosya_yolu, std::ios::binary);
                unsigned char imza[8] = {};
                f.read(reinterpret_cast<char*>(imza), 8);
                // A large file without the signature gets the wrong-format message; one that has
                // it gets the size message without dimensions.
                if (f.gcount() != 8 || std::memcmp(imza, OLE2_IMZASI, 8) != 0) eski_bicim_degil(ad);
                hataya_cevir(Ret{Sorun::Buyuk}, ad);
            }
        }
        // Any other kind is rethrown unchanged.
        throw;
    }
    const std::string_view icerik = g.baytlar();
    if (icerik.size() < 8 || std::memcmp(icerik.data(), OLE2_IMZASI, 8) != 0) eski_bicim_degil(ad);
    return ilk_sayfayi_coz(icerik, ad);
}

}  // namespace xls_okuma
