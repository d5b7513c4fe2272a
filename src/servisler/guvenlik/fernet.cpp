/*
 * Produces and reads Fernet-format tokens: one version byte, an 8-byte big-endian timestamp, a
 * 16-byte IV, AES-128-CBC ciphertext with PKCS #7 padding, and an HMAC-SHA256 tag over everything
 * before it, all in URL-safe Base64. Sifreleyici streams plaintext through AES, and every output
 * byte goes both to the HMAC and to the Base64 encoder, whose text reaches the caller's Yazici.
 * Cozucu runs the reverse chain, Base64 decoder to header collector to a 32-byte hold-back for the
 * tag; plaintext reaches the writer as it is decrypted, while the tag and padding are checked only
 * in bitir. paralel_coz splits the token text into chunks that worker threads decode and decrypt
 * in a shared ring buffer, while the calling thread feeds the HMAC in chunk order, and Esgudum's
 * per-chunk state bits keep the two in step.
 */
#include "servisler/guvenlik/fernet.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace fernet {

namespace {

constexpr std::uint8_t SURUM = 0x80;
// 25 bytes in all, so the ciphertext begins at token byte 25.
constexpr size_t BASLIK = 1 + 8 + 16;   // sürüm + zaman + IV
// The IV follows the version byte and the 8 timestamp bytes.
constexpr size_t IV_KONUMU = 9;
constexpr size_t ETIKET = 32;           // HMAC-SHA256
constexpr size_t BLOK = 16;             // AES blok boyu
// Encryption input is cut into slices of at most 1 MiB so the int length handed to EVP stays in
// range and the ara buffer stays bounded.
constexpr size_t PARCA = size_t{1} << 20;   // akışta bir seferde işlenen bayt

// The 64 URL-safe characters; a character's index is its 6-bit value, so grup_kodla can index this
// array directly.
constexpr char ALFABE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr signed char GECERSIZ = -1;
constexpr signed char BOSLUK = -2;

// Maps every byte value to its 6-bit value, to GECERSIZ, or to BOSLUK for ASCII whitespace; it is
// built at compile time. '=' maps to GECERSIZ, so every decoder must check for padding before
// treating a negative value as an error.
struct CozumTablosu {
    signed char t[256];
    constexpr CozumTablosu() : t{} {
        for (auto& x : t) x = GECERSIZ;
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(ALFABE[i])] = static_cast<signed char>(i);
        for (unsigned char b : {' ', '\t', '\r', '\n', '\v', '\f'}) t[b] = BOSLUK;
    }
};
constexpr CozumTablosu TABLO;

const char* const BICIM_HATASI = "Belirteç biçimi geçersiz: Fernet belirteci değil ya da eksik.";
const char* const ETIKET_HATASI = "Belirteç doğrulanamadı: imza tutmuyor (anahtar yanlış ya da dosya bozuk).";
const char* const DOLGU_HATASI = "Belirteç çözülemedi: dolgu bozuk.";
const char* const ANAHTAR_HATASI = "Fernet anahtarı geçersiz: URL-güvenli Base64 ile yazılmış 32 bayt olmalı.";

// The first 16 key bytes are the HMAC key and the last 16 the AES key; copying is deleted and the
// destructor wipes both halves, so the key material exists only in this one object.
struct Anahtar {
    unsigned char imza[16];
    unsigned char sifre[16];
    Anahtar() = default;
    Anahtar(const Anahtar&) = delete;
    ~Anahtar() { OPENSSL_cleanse(this, sizeof *this); }
};

// --- Base64, akış hâlinde ---------------------------------------------------

inline void grup_kodla(const unsigned char* p, char* o) {
    // Packs three bytes into 24 bits and emits four 6-bit indices, most significant first; for
    // example, bytes 00 00 01 give v = 1 and the text "AAAB".
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    o[0] = ALFABE[v >> 18];
    o[1] = ALFABE[(v >> 12) & 63];
    o[2] = ALFABE[(v >> 6) & 63];
    o[3] = ALFABE[v & 63];
}

class B64Kodlayici {
public:
    explicit B64Kodlayici(Yazici& yazici) : yazici_(yazici) {}

    // Up to two bytes carry over between calls in kalan_; a pending group is completed first, then
    // whole triples are encoded and the remainder is stored. Calls with 4 bytes and then 2 bytes
    // emit 4 characters each time: the second call fills kalan_ from 1 to 3 bytes and then has no
    // bytes left.
    void ekle(const unsigned char* p, size_t n) {
        tampon_.clear();
        if (kalan_n_) {
            while (kalan_n_ < 3 && n) {
                kalan_[kalan_n_++] = *p++;
                --n;
            }
            // Still fewer than three bytes; nothing is emitted, and the group waits for the next
            // call or for bitir.
            if (kalan_n_ < 3) return;
            tampon_.resize(4);
            grup_kodla(kalan_, tampon_.data());
            kalan_n_ = 0;
        }
        const size_t tam = n / 3 * 3;
        const size_t eski = tampon_.size();
        tampon_.resize(eski + tam / 3 * 4);
        char* o = tampon_.data() + eski;
        for (size_t i = 0; i < tam; i += 3, o += 4) grup_kodla(p + i, o);
        for (size_t i = tam; i < n; ++i) kalan_[kalan_n_++] = p[i];
        // The writer is called only with non-empty text, so calls that end up only in kalan_
        // produce no output.
        if (!tampon_.empty()) yazici_(tampon_);
    }

    // One leftover byte gives two characters plus "==", and two leftover bytes give three
    // characters plus "="; the zero fill in g supplies the unused low bits.
    void bitir() {
        if (kalan_n_ == 0) return;
        unsigned char g[3] = {kalan_[0], kalan_n_ > 1 ? kalan_[1] : static_cast<unsigned char>(0), 0};
        char o[4];
        grup_kodla(g, o);
        if (kalan_n_ == 1) o[2] = '=';
        o[3] = '=';
        kalan_n_ = 0;
        yazici_(std::string_view(o, 4));
    }

private:
    Yazici& yazici_;
    unsigned char kalan_[3] = {};
    size_t kalan_n_ = 0;
    std::string tampon_;
};

class B64Cozucu {
public:
    using HamYazici = std::function<void(const unsigned char*, size_t)>;
    explicit B64Cozucu(HamYazici cikti) : cikti_(std::move(cikti)) {}

    void ekle(std::string_view metin) {
        const auto* p = reinterpret_cast<const unsigned char*>(metin.data());
        const size_t n = metin.size();
        // Room for three bytes per whole quartet in this call, plus one more quartet completed
        // from characters carried over from earlier calls.
        tampon_.resize(n / 4 * 3 + 3);
        unsigned char* o = tampon_.data();
        size_t i = 0;
        while (i < n) {
            // The fast path runs only on a quartet boundary with no padding seen; it stops at the
            // first quartet holding whitespace, '=' or an invalid byte, all of which read as
            // negative, and the slow path below then takes one character at a time.
            if (bek_n_ == 0 && dolgu_ == 0) {
                // Hızlı yol: boşluksuz tam dörtlüler.
                for (; i + 4 <= n; i += 4) {
                    const int a = TABLO.t[p[i]], b = TABLO.t[p[i + 1]], c = TABLO.t[p[i + 2]], d = TABLO.t[p[i + 3]];
                    if ((a | b | c | d) < 0) break;
                    const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) |
                                            (std::uint32_t(c) << 6) | std::uint32_t(d);
                    *o++ = static_cast<unsigned char>(v >> 16);
                    *o++ = static_cast<unsigned char>(v >> 8);
                    *o++ = static_cast<unsigned char>(v);
                }
                if (i >= n) break;
            }
            const unsigned char ch = p[i++];
            const int v = TABLO.t[ch];
            if (v == BOSLUK) continue;
            // '=' is allowed only as the third or fourth character of a quartet, at most twice,
            // and counts as zero bits; because dolgu_ is never reset, any later data character and
            // any later '=' throws.
            if (ch == '=') {
                if (bek_n_ < 2 || dolgu_ >= 2) throw FernetHatasi("Base64 dolgusu geçersiz.");
                ++dolgu_;
                bek_[bek_n_++] = 0;
            } else if (v < 0) {
                throw FernetHatasi("Base64 metninde geçersiz karakter var.");
            } else if (dolgu_) {
                throw FernetHatasi("Base64 dolgusundan sonra veri var.");
            } else {
                bek_[bek_n_++] = v;
            }
            if (bek_n_ == 4) {
                const std::uint32_t w = (std::uint32_t(bek_[0]) << 18) | (std::uint32_t(bek_[1]) << 12) |
                                        (std::uint32_t(bek_[2]) << 6) | std::uint32_t(bek_[3]);
                *o++ = static_cast<unsigned char>(w >> 16);
                // One '=' yields two bytes from the quartet and two '=' yield one byte.
                if (dolgu_ < 2) *o++ = static_cast<unsigned char>(w >> 8);
                if (dolgu_ < 1) *o++ = static_cast<unsigned char>(w);
                bek_n_ = 0;
            }
        }
        if (o != tampon_.data()) cikti_(tampon_.data(), static_cast<size_t>(o - tampon_.data()));
    }

    void bitir() const {
        // Leftover characters mean the text did not end on a quartet, so unpadded input is
        // rejected.
        if (bek_n_ != 0) throw FernetHatasi("Base64 metninin uzunluğu geçersiz.");
    }

private:
    HamYazici cikti_;
    int bek_[4] = {};
    size_t bek_n_ = 0;
    size_t dolgu_ = 0;
    std::vector<unsigned char> tampon_;
};

// --- Anahtar, HMAC, AES --------------------------------------------------------

// Anahtar metninin kendisi hiçbir hata metnine girmez.
void anahtari_coz(std::string_view metin, Anahtar& a) {
    while (!metin.empty() && TABLO.t[static_cast<unsigned char>(metin.front())] == BOSLUK) metin.remove_prefix(1);
    while (!metin.empty() && TABLO.t[static_cast<unsigned char>(metin.back())] == BOSLUK) metin.remove_suffix(1);
    // Whitespace-only or empty keys get their own message, separate from malformed keys.
    if (metin.empty()) throw AnahtarHatasi("Fernet anahtarı tanımlı değil (kurulum ayarlarında boş).");
    std::string ham;
    try {
        // Decoding errors are replaced by the generic key message, so no detail about the key text
        // reaches the error.
        ham = base64_url_coz(metin);
    } catch (const FernetHatasi&) {
        throw AnahtarHatasi(ANAHTAR_HATASI);
    }
    const bool uygun = ham.size() == 32;
    if (uygun) {
        std::memcpy(a.imza, ham.data(), 16);
        std::memcpy(a.sifre, ham.data() + 16, 16);
    }
    // The decoded copy is wiped on both paths, before the possible throw.
    OPENSSL_cleanse(ham.data(), ham.size());
    if (!uygun) throw AnahtarHatasi(ANAHTAR_HATASI);
}

// Wraps an OpenSSL EVP_MAC context set up for HMAC with SHA-256 and a 16-byte key; the constructor
// frees the context and throws when fetching or initialising fails.
class Hmac {
public:
    explicit Hmac(const unsigned char* anahtar) {
        EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        if (mac) {
            ctx_ = EVP_MAC_CTX_new(mac);
            EVP_MAC_free(mac);
        }
        char ozet[] = "SHA256";
        OSSL_PARAM p[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, ozet, 0), OSSL_PARAM_construct_end()};
        if (!ctx_ || EVP_MAC_init(ctx_, anahtar, 16, p) != 1) {
            EVP_MAC_CTX_free(ctx_);
            throw FernetHatasi("HMAC-SHA256 kurulamadı.");
        }
    }
    ~Hmac() { EVP_MAC_CTX_free(ctx_); }
    Hmac(const Hmac&) = delete;
    Hmac& operator=(const Hmac&) = delete;

    // Zero-length input is skipped, so callers may pass empty pieces freely.
    void ekle(const unsigned char* p, size_t n) {
        if (n && EVP_MAC_update(ctx_, p, n) != 1) throw FernetHatasi("HMAC-SHA256 hesaplanamadı.");
    }
    void bitir(unsigned char* cikti) {
        size_t uzunluk = 0;
        // Any output length other than 32 bytes counts as a failure.
        if (EVP_MAC_final(ctx_, cikti, &uzunluk, ETIKET) != 1 || uzunluk != ETIKET)
            throw FernetHatasi("HMAC-SHA256 hesaplanamadı.");
    }

private:
    EVP_MAC_CTX* ctx_ = nullptr;
};

struct CtxSil {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxSil>;

std::uint64_t simdiki_zaman() {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
    // Clock times before the epoch are clamped to 0 rather than wrapping to a huge unsigned value.
    return static_cast<std::uint64_t>(s < 0 ? 0 : s);
}

IV rastgele_iv() {
    IV iv{};
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) throw FernetHatasi("Rastgele IV üretilemedi.");
    return iv;
}

}  // namespace

// --- Sifreleyici ------------------------------------------------------------

struct Sifreleyici::Ic {
    Anahtar a;
    Yazici yazici;
    // Declared after yazici because it holds a reference to that member, which the constructor
    // assigns later; the encoder sees the assigned writer.
    B64Kodlayici b64{yazici};
    std::unique_ptr<Hmac> hmac;
    CipherCtx ctx{EVP_CIPHER_CTX_new()};
    std::vector<unsigned char> ara;
    bool bitti = false;

    // Each byte written to the token except the tag passes through here, so the HMAC covers the
    // header and ciphertext in exactly the order they are emitted.
    void ham(const unsigned char* p, size_t n) {
        hmac->ekle(p, n);
        b64.ekle(p, n);
    }
};

// Uses a fresh random IV and the current time; the other constructor fixes both, so its output is
// repeatable.
Sifreleyici::Sifreleyici(std::string_view anahtar, Yazici yazici)
    : Sifreleyici(anahtar, rastgele_iv(), simdiki_zaman(), std::move(yazici)) {}

Sifreleyici::Sifreleyici(std::string_view anahtar, const IV& iv, std::uint64_t zaman, Yazici yazici)
    : ic_(std::make_unique<Ic>()) {
    ic_->yazici = std::move(yazici);
    anahtari_coz(anahtar, ic_->a);
    ic_->hmac = std::make_unique<Hmac>(ic_->a.imza);
    if (!ic_->ctx || EVP_EncryptInit_ex(ic_->ctx.get(), EVP_aes_128_cbc(), nullptr, ic_->a.sifre, iv.data()) != 1)
        throw FernetHatasi("AES-128-CBC şifreleyici kurulamadı.");
    unsigned char baslik[BASLIK];
    baslik[0] = SURUM;
    // Big-endian: for zaman = 1, bytes 1 to 7 are zero and baslik[8] is 1.
    for (int i = 0; i < 8; ++i) baslik[1 + i] = static_cast<unsigned char>(zaman >> (56 - 8 * i));
    std::memcpy(baslik + IV_KONUMU, iv.data(), iv.size());
    // The header is emitted right away, so the writer receives the first 36 characters before any
    // plaintext arrives.
    ic_->ham(baslik, BASLIK);
}

Sifreleyici::~Sifreleyici() = default;

void Sifreleyici::ekle(std::string_view duz) {
    const auto* p = reinterpret_cast<const unsigned char*>(duz.data());
    size_t kalan = duz.size();
    while (kalan > 0) {
        const size_t n = std::min(kalan, PARCA);
        // n + BLOK bytes hold the most EVP_EncryptUpdate can return for n input bytes, since it
        // may also flush a buffered partial block.
        ic_->ara.resize(n + BLOK);
        int cikan = 0;
        if (EVP_EncryptUpdate(ic_->ctx.get(), ic_->ara.data(), &cikan, p, static_cast<int>(n)) != 1)
            throw FernetHatasi("AES-128-CBC şifreleme başarısız.");
        ic_->ham(ic_->ara.data(), static_cast<size_t>(cikan));
        p += n;
        kalan -= n;
    }
}

// A second call does nothing. EVP padding is on by default, so the final block carries 1 to 16
// PKCS #7 pad bytes; the tag goes to Base64 only, not to the HMAC, and the closing '=' padding
// comes last.
void Sifreleyici::bitir() {
    if (ic_->bitti) return;
    unsigned char son[BLOK];
    int cikan = 0;
    if (EVP_EncryptFinal_ex(ic_->ctx.get(), son, &cikan) != 1) throw FernetHatasi("AES-128-CBC şifreleme başarısız.");
    ic_->ham(son, static_cast<size_t>(cikan));
    unsigned char etiket[ETIKET];
    ic_->hmac->bitir(etiket);
    ic_->b64.ekle(etiket, ETIKET);
    ic_->b64.bitir();
    ic_->bitti = true;
}

// --- Cozucu -----------------------------------------------------------------

struct Cozucu::Ic {
    Anahtar a;
    Yazici yazici;
    std::unique_ptr<Hmac> hmac;
    CipherCtx ctx{EVP_CIPHER_CTX_new()};
    // The decoded bytes go straight into ham, so Base64 errors and format errors both surface from
    // the ekle call that caused them.
    B64Cozucu b64{[this](const unsigned char* p, size_t n) { ham(p, n); }};
    unsigned char baslik[BASLIK] = {};
    size_t baslik_n = 0;
    bool basladi = false;
    // Sondaki 32 bayt etikettir; akışın sonu bilinene kadar geri tutulur.
    unsigned char bekleyen[2 * ETIKET] = {};
    size_t bekleyen_n = 0;
    size_t sifreli_toplam = 0;
    std::string duz;

    // The HMAC is updated before decryption, and plaintext goes to the writer at once;
    // sifreli_toplam counts ciphertext bytes for the length checks in bitir.
    void sifreli(const unsigned char* p, size_t n) {
        if (!n) return;
        hmac->ekle(p, n);
        duz.resize(n + BLOK);
        int cikan = 0;
        if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(duz.data()), &cikan, p, static_cast<int>(n)) != 1)
            throw FernetHatasi("Belirteç çözülemedi.");
        sifreli_toplam += n;
        if (cikan > 0) yazici(std::string_view(duz.data(), static_cast<size_t>(cikan)));
    }

    void ham(const unsigned char* p, size_t n) {
        while (baslik_n < BASLIK && n) {
            baslik[baslik_n++] = *p++;
            --n;
        }
        // Once all 25 header bytes are in, the version is checked, the header is fed to the HMAC
        // and AES starts with the IV taken from the header; basladi keeps this from running again.
        if (baslik_n == BASLIK && !basladi) {
            if (baslik[0] != SURUM) throw FernetHatasi(BICIM_HATASI);
            hmac->ekle(baslik, BASLIK);
            if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, a.sifre, baslik + IV_KONUMU) != 1)
                throw FernetHatasi("AES-128-CBC çözücü kurulamadı.");
            basladi = true;
        }
        if (!n) return;
        // When at least 32 new bytes arrive, the held bytes and all but the last 32 new bytes are
        // decrypted, and the last 32 become the new hold-back.
        if (n >= ETIKET) {
            sifreli(bekleyen, bekleyen_n);
            sifreli(p, n - ETIKET);
            std::memcpy(bekleyen, p + n - ETIKET, ETIKET);
            bekleyen_n = ETIKET;
        } else {
            std::memcpy(bekleyen + bekleyen_n, p, n);
            bekleyen_n += n;
            // If fewer arrive, they are appended and only the oldest excess is decrypted. For
            // example, 32 held plus 10 new makes 42, so 10 bytes are decrypted and 32 are kept.
            if (bekleyen_n > ETIKET) {
                const size_t fazla = bekleyen_n - ETIKET;
                sifreli(bekleyen, fazla);
                std::memmove(bekleyen, bekleyen + fazla, ETIKET);
                bekleyen_n = ETIKET;
            }
        }
    }
};

Cozucu::Cozucu(std::string_view anahtar, Yazici yazici) : ic_(std::make_unique<Ic>()) {
    ic_->yazici = std::move(yazici);
    anahtari_coz(anahtar, ic_->a);
    ic_->hmac = std::make_unique<Hmac>(ic_->a.imza);
}

Cozucu::~Cozucu() = default;

void Cozucu::ekle(std::string_view belirtec_parcasi) {
    try {
        ic_->b64.ekle(belirtec_parcasi);
    } catch (const FernetHatasi& e) {
        const std::string mesaj = e.what();
        // Errors from the Base64 layer are prefixed with the format message; errors from HMAC, AES
        // or the header pass through unchanged.
        if (mesaj.starts_with("Base64")) throw FernetHatasi("Belirteç biçimi geçersiz: " + mesaj);
        throw;
    }
}

void Cozucu::bitir() {
    try {
        ic_->b64.bitir();
    } catch (const FernetHatasi& e) {
        throw FernetHatasi(std::string("Belirteç biçimi geçersiz: ") + e.what());
    }
    // The header must have been seen, a full tag must be held, and the ciphertext must be
    // non-empty and a whole number of 16-byte blocks.
    if (!ic_->basladi || ic_->bekleyen_n != ETIKET || ic_->sifreli_toplam == 0 || ic_->sifreli_toplam % BLOK != 0)
        throw FernetHatasi(BICIM_HATASI);
    unsigned char etiket[ETIKET];
    ic_->hmac->bitir(etiket);
    // CRYPTO_memcmp compares in constant time; the padding is checked only after the tag matches,
    // so a wrong key is reported as a signature error rather than a padding error.
    if (CRYPTO_memcmp(etiket, ic_->bekleyen, ETIKET) != 0) throw FernetHatasi(ETIKET_HATASI);
    unsigned char son[BLOK];
    int cikan = 0;
    if (EVP_DecryptFinal_ex(ic_->ctx.get(), son, &cikan) != 1) throw FernetHatasi(DOLGU_HATASI);
    if (cikan > 0) ic_->yazici(std::string_view(reinterpret_cast<const char*>(son), static_cast<size_t>(cikan)));
}

// --- Çok iş parçacıklı çözme ---------------------------------------------------

namespace {

// Önceden kaydırılmış çözüm tabloları: dörtlünün k. karakteri 18 - 6k bit
// kaydırılmış değerini verir; geçersiz karakter 24. bitin üstünü işaretler.
struct KaydirmaliTablo {
    // Adding entries from the four tables gives a whole quartet's 24 bits in one step; an invalid
    // byte contributes bit 31, which no valid value reaches.
    std::uint32_t t[4][256];
    constexpr KaydirmaliTablo() : t{} {
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 256; ++c) {
                const int v = TABLO.t[c];
                t[k][c] = v < 0 ? 0x80000000u : static_cast<std::uint32_t>(v) << (18 - 6 * k);
            }
    }
};
constexpr KaydirmaliTablo KTABLO;

// Dolgusuz tam dörtlüleri (n dördün katı) çözer; alfabe dışında bir
// karakter (boşluk, "=" dahil) varsa false döner.
bool dortluleri_coz(const unsigned char* p, size_t n, unsigned char* o) {
    // The OR over all quartets is checked once at the end, so output bytes are written even for
    // invalid input and must be ignored when false comes back.
    std::uint32_t kotu = 0;
    for (size_t i = 0; i < n; i += 4, o += 3) {
        const std::uint32_t v =
            KTABLO.t[0][p[i]] | KTABLO.t[1][p[i + 1]] | KTABLO.t[2][p[i + 2]] | KTABLO.t[3][p[i + 3]];
        kotu |= v;
        o[0] = static_cast<unsigned char>(v >> 16);
        o[1] = static_cast<unsigned char>(v >> 8);
        o[2] = static_cast<unsigned char>(v);
    }
    return (kotu & 0xff000000u) == 0;
}

// Keeps reading until n bytes arrive or the reader returns 0; callers compare the count with n to
// detect short input.
size_t tam_oku(const KonumluOkuyucu& okuyucu, size_t konum, unsigned char* hedef, size_t n) {
    size_t okunan = 0;
    while (okunan < n) {
        const size_t r = okuyucu(konum + okunan, reinterpret_cast<char*>(hedef) + okunan, n - okunan);
        if (r == 0) break;
        okunan += r;
    }
    return okunan;
}

// İşçilerin ve HMAC'i hesaplayan çağıranın ortak durumu. Her parçanın
// durumu bit bit işaretlenir: çözüldü (Base64), HMAC'e girdi, şifreli bölümü
// çözüldü (AES). Parçanın halkadaki yeri, üçü de bitince H parça sonrasına
// geçer. Bekleyen, yalnız beklediği parçanın durumunda uyur (kilit yok).
class Esgudum {
public:
    // BITTI is all three work bits together; IPTAL is OR-ed into every chunk so that waiters wake
    // up.
    static constexpr int COZULDU = 1, IMZALANDI = 2, AES_BITTI = 4, BITTI = 7, IPTAL = 8;

    Esgudum(size_t parca_sayisi, size_t halka)
        : durum_(std::make_unique<std::atomic<int>[]>(parca_sayisi)), parca_sayisi_(parca_sayisi), halka_(halka) {}

    bool iptal() const { return iptal_.load(std::memory_order_acquire); }

    void isaretle(size_t i, int bit) {
        durum_[i].fetch_or(bit, std::memory_order_release);
        durum_[i].notify_all();
    }
    // i. parçanın `bitler`i işaretlenene dek bekler; iş iptal edildiyse false.
    bool bekle(size_t i, int bitler) {
        int v = durum_[i].load(std::memory_order_acquire);
        // The loop re-reads after each atomic wait, which covers spurious wakeups and bits set in
        // the meantime.
        while ((v & bitler) != bitler && !(v & IPTAL)) {
            durum_[i].wait(v, std::memory_order_acquire);
            v = durum_[i].load(std::memory_order_acquire);
        }
        return !(v & IPTAL) && !iptal();
    }
    // i. parçanın halkadaki yeri boşalana dek bekler; iptalde false.
    bool yer_bekle(size_t i) { return i < halka_ ? !iptal() : bekle(i - halka_, BITTI); }

    void iptal_et() { bitir([] {}); }
    void uygunsuz() { bitir([&] { uygunsuz_ = true; }); }
    void hata(std::exception_ptr e) {
        bitir([&] {
            // Only the first exception is kept; later errors still cancel the run but are dropped.
            if (!hata_) hata_ = std::move(e);
        });
    }
    // İşçiler bittikten sonra: ilk hata iletilir; yoksa metin uygun muydu?
    bool sonuc() const {
        if (hata_) std::rethrow_exception(hata_);
        return !uygunsuz_;
    }

private:
    // f records the reason under the mutex, then iptal_ is set and every chunk is marked IPTAL, so
    // no thread stays blocked in bekle.
    template <class F>
    void bitir(F&& f) {
        {
            std::lock_guard k(m_);
            f();
        }
        iptal_.store(true, std::memory_order_release);
        for (size_t i = 0; i < parca_sayisi_; ++i) isaretle(i, IPTAL);
    }

    std::unique_ptr<std::atomic<int>[]> durum_;
    size_t parca_sayisi_;
    size_t halka_;
    std::atomic<bool> iptal_{false};
    std::mutex m_;
    bool uygunsuz_ = false;
    std::exception_ptr hata_;
};

// İşçi iş parçacıkları; erken yıkılırsa (bir hata yüzünden) işi iptal edip bekler.
class Isciler {
public:
    explicit Isciler(Esgudum& e) : e_(e) {}
    // If threads are still running, which happens only when bekle was skipped because of an
    // exception, the run is cancelled first so the joins can finish.
    ~Isciler() {
        if (!is_.empty()) e_.iptal_et();
        bekle();
    }
    Isciler(const Isciler&) = delete;
    Isciler& operator=(const Isciler&) = delete;

    template <class F>
    void baslat(F&& f) {
        is_.emplace_back(std::forward<F>(f));
    }
    void bekle() {
        for (auto& t : is_) t.join();
        is_.clear();
    }

private:
    Esgudum& e_;
    std::vector<std::thread> is_;
};

}  // namespace

std::optional<std::size_t> paralel_coz(std::string_view anahtar, std::size_t metin_uzunlugu,
                                       const KonumluOkuyucu& okuyucu, const KonumluYazici& yazici,
                                       const ParalelAyar& ayar) {
    Anahtar a;
    anahtari_coz(anahtar, a);
    const size_t K = ayar.parca_karakteri;
    // K must be a multiple of 64 so that each chunk decodes to P = K/4*3 bytes, a multiple of 48
    // and so of 16.
    if (K == 0 || K % 64 != 0) throw std::invalid_argument("parça karakteri 64'ün katı olmalı");
    const size_t N = metin_uzunlugu;

    // Baştaki ve sondaki dörtlü: sürüm baytı, dolgu ve uzunluk tutarlı mı?
    constexpr size_t EN_KISA = (BASLIK + BLOK + ETIKET + 2) / 3 * 4;
    if (N % 4 != 0 || N < EN_KISA) return std::nullopt;
    unsigned char bas[4], son[4], bas_ham[3];
    if (tam_oku(okuyucu, 0, bas, 4) != 4 || tam_oku(okuyucu, N - 4, son, 4) != 4) return std::nullopt;
    if (!dortluleri_coz(bas, 4, bas_ham) || bas_ham[0] != SURUM) return std::nullopt;
    // The count of trailing '=' characters in the final quartet decides the padding: 0, 1 or 2.
    const size_t dolgu = son[3] != '=' ? 0 : son[2] == '=' ? 2 : 1;
    for (size_t j = 0; j < 4 - dolgu; ++j)
        if (TABLO.t[son[j]] < 0) return std::nullopt;
    // N ≥ 100 guarantees L ≥ 73, so the subtraction below cannot wrap. For N = 100 with two '=', L
    // = 73 and C = 16.
    const size_t L = N / 4 * 3 - dolgu;   // çözülmüş belirteç
    if ((L - BASLIK - ETIKET) % BLOK != 0) return std::nullopt;
    const size_t C = L - BASLIK - ETIKET;   // şifreli içerik
    const size_t imzali = BASLIK + C;       // HMAC'in kapsadığı; ardından etiket

    unsigned char etiket_metni[ETIKET] = {};
    // The padded final quartet is excluded from the chunks and decoded here; its 1 or 2 bytes are
    // the last bytes of the tag. For N = 100, govde = 96 decodes to 72 bytes, k = 72 - 41 = 31,
    // and one byte lands in etiket_metni[31].
    const size_t govde = dolgu ? N - 4 : N;   // parçalara bölünen, dolgusuz metin
    if (dolgu) {   // dolgulu son dörtlünün 1-2 baytı etiketin sonudur
        const std::uint32_t v = (std::uint32_t(TABLO.t[son[0]]) << 18) | (std::uint32_t(TABLO.t[son[1]]) << 12) |
                                (dolgu == 1 ? std::uint32_t(TABLO.t[son[2]]) << 6 : 0);
        const size_t k = govde / 4 * 3 - imzali;
        etiket_metni[k] = static_cast<unsigned char>(v >> 16);
        if (dolgu == 1) etiket_metni[k + 1] = static_cast<unsigned char>(v >> 8);
    }

    // i. parça: metnin [K*i, K*(i+1)) karakterleri, çözülmüş belirtecin
    // [P*i, P*(i+1)) baytları. Halkadaki yerine, önündeki 64 karakterin (48
    // bayt) çözümüyle birlikte yazılır: bölümün IV'si de kendi yerinde olur.
    const size_t P = K / 4 * 3;
    // M is govde / K rounded up.
    const size_t M = (govde + K - 1) / K;
    constexpr size_t ONEK = 48;
    // A worker count of zero is treated as one.
    const unsigned isci_sayisi = std::max(1u, ayar.isci);
    // Ring slots hold 48 prefix bytes plus P chunk bytes each, and are allocated uninitialised.
    const size_t H = 2 * size_t{isci_sayisi} + 2;   // halkadaki yer sayısı
    // i. parçanın işçisinin çözdüğü şifreli bölümün başı: parçanın baytları
    // içinde biten son tam bloğun sonu (bölümün IV'si en çok 31 bayt önce).
    auto bolum_basi = [&](size_t i) -> size_t {
        if (i == 0) return 0;
        if (i >= M) return C;
        return std::min(C, (P * i - BASLIK) / BLOK * BLOK);
    };

    auto halka = std::make_unique_for_overwrite<unsigned char[]>(H * (ONEK + P));
    // Points at byte P*i inside the slot; the 48 bytes in front of it belong to the same slot.
    auto yer = [&](size_t i) { return halka.get() + (i % H) * (ONEK + P) + ONEK; };   // P*i baytının yeri
    Esgudum e(M, H);
    std::atomic<size_t> sonraki{0};
    unsigned char son_blok[BLOK] = {};

    auto isci = [&] {
        try {
            auto metin = std::make_unique_for_overwrite<unsigned char[]>(K + 64);
            auto duz = std::make_unique_for_overwrite<unsigned char[]>(P + ONEK);
            CipherCtx ctx{EVP_CIPHER_CTX_new()};
            if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, a.sifre, nullptr) != 1)
                throw FernetHatasi("AES-128-CBC çözücü kurulamadı.");
            for (;;) {
                const size_t i = sonraki.fetch_add(1);
                if (i >= M || !e.yer_bekle(i)) return;
                // Every chunk after the first starts decoding 64 characters early, so the 48 bytes
                // before the chunk land in the slot prefix and supply any IV or block start that
                // falls before P*i.
                const size_t mbas = i == 0 ? 0 : K * i - 64;
                // Since govde is a multiple of 4 and K a multiple of 64, n is always a whole
                // number of quartets.
                const size_t n = std::min(K * (i + 1), govde) - mbas;
                unsigned char* y = yer(i);
                if (tam_oku(okuyucu, mbas, metin.get(), n) != n ||
                    !dortluleri_coz(metin.get(), n, i == 0 ? y : y - ONEK)) {
                    e.uygunsuz();
                    return;
                }
                // Etiketin bu parçaya düşen baytları.
                const size_t pbas = P * i, pson = P * i + (std::min(K * (i + 1), govde) - K * i) / 4 * 3;
                // Chunks that overlap the tag copy their share into etiket_metni; each chunk
                // writes different indices, and the array is read only after every worker has been
                // joined.
                for (size_t j = std::max(pbas, imzali); j < pson; ++j) etiket_metni[j - imzali] = y[j - pbas];
                e.isaretle(i, Esgudum::COZULDU);

                const size_t cb = bolum_basi(i), cs = bolum_basi(i + 1);
                // No block boundary falls inside this chunk's range, for example when it holds
                // only tag bytes, so there is nothing to decrypt.
                if (cs == cb) {
                    e.isaretle(i, Esgudum::AES_BITTI);
                    continue;
                }
                // IV: önceki şifreli blok; ilk bölümde belirtecin IV'si (BASLIK - BLOK == IV_KONUMU).
                const unsigned char* sifreli = y + BASLIK + cb - pbas;
                int cikan = 0;
                // Re-initialising with only an IV keeps the key; padding is turned off so the last
                // section returns its pad bytes too, and these are checked by hand at the end.
                if (EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, nullptr, sifreli - BLOK) != 1 ||
                    EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
                    EVP_DecryptUpdate(ctx.get(), duz.get(), &cikan, sifreli, static_cast<int>(cs - cb)) != 1 ||
                    cikan != static_cast<int>(cs - cb))
                    throw FernetHatasi("Belirteç çözülemedi.");
                // From here on the plaintext sits in duz, so the ring slot can be reused before
                // the write.
                e.isaretle(i, Esgudum::AES_BITTI);   // halkadaki yeri artık gerekmez
                // Only the section that reaches C keeps its last plaintext block, for the padding
                // check.
                if (cs == C) std::memcpy(son_blok, duz.get() + (cs - cb) - BLOK, BLOK);
                // Each section is written at its own ciphertext offset, in whatever order the
                // workers finish, and includes the pad bytes; the return value C - d gives the
                // caller the real length.
                yazici(cb, std::string_view(reinterpret_cast<const char*>(duz.get()), cs - cb));
            }
        } catch (...) {
            e.hata(std::current_exception());
        }
    };

    Hmac hmac(a.imza);
    {
        Isciler isciler(e);
        for (unsigned t = 0; t < isci_sayisi; ++t) isciler.baslat(isci);
        // HMAC bu iş parçacığında, parçalar çözüldükçe sırayla.
        try {
            // HMAC input must follow token order, so this loop waits for each chunk's decode in
            // turn and feeds only the bytes before imzali.
            for (size_t i = 0; i < M; ++i) {
                if (!e.bekle(i, Esgudum::COZULDU)) break;
                if (P * i < imzali) hmac.ekle(yer(i), std::min(P * (i + 1), imzali) - P * i);
                // IMZALANDI together with the worker's bits completes BITTI, which frees the slot
                // for chunk i + H.
                e.isaretle(i, Esgudum::IMZALANDI);
            }
        } catch (...) {
            e.hata(std::current_exception());
        }
        // Joining here empties the thread list, so the Isciler destructor does not cancel
        // anything.
        isciler.bekle();
    }
    // A stored exception is rethrown; a format mismatch found by a worker returns nullopt.
    if (!e.sonuc()) return std::nullopt;

    unsigned char etiket[ETIKET];
    hmac.bitir(etiket);
    // By this point yazici has already received every decrypted section, pad bytes included.
    if (CRYPTO_memcmp(etiket, etiket_metni, ETIKET) != 0) throw FernetHatasi(ETIKET_HATASI);
    // Dolgu (PKCS #7): son baytın değeri d, 1..16; son d baytın hepsi d.
    const unsigned d = son_blok[BLOK - 1];
    // For example, d = 16 requires the whole last block to be 16; d = 0 or d above 16 fails at
    // once.
    bool dolgu_saglam = d >= 1 && d <= BLOK;
    for (size_t j = BLOK - std::min<size_t>(d, BLOK); j < BLOK; ++j) dolgu_saglam = dolgu_saglam && son_blok[j] == d;
    if (!dolgu_saglam) throw FernetHatasi(DOLGU_HATASI);
    return C - d;
}

// --- Bellek içi kısa yollar ------------------------------------------------

std::size_t belirtec_uzunlugu(std::size_t n) {
    // Padding always adds 1 to 16 bytes, so n is rounded up to n/16 + 1 blocks. n = 0 gives 73
    // bytes and 100 characters; n = 16 gives 89 bytes and 120 characters.
    const size_t ham = BASLIK + (n / BLOK + 1) * BLOK + ETIKET;
    return (ham + 2) / 3 * 4;
}

// The output carries '=' padding; reserve sizes it exactly.
std::string base64_url_kodla(std::string_view ham) {
    std::string cikti;
    cikti.reserve((ham.size() + 2) / 3 * 4);
    Yazici y = [&](std::string_view p) { cikti.append(p); };
    B64Kodlayici k(y);
    k.ekle(reinterpret_cast<const unsigned char*>(ham.data()), ham.size());
    k.bitir();
    return cikti;
}

// Whitespace anywhere is skipped, and the text must end on a whole quartet, with '=' padding where
// needed.
std::string base64_url_coz(std::string_view metin) {
    std::string cikti;
    cikti.reserve(metin.size() / 4 * 3);
    B64Cozucu c([&](const unsigned char* p, size_t n) { cikti.append(reinterpret_cast<const char*>(p), n); });
    c.ekle(metin);
    c.bitir();
    return cikti;
}

std::string sifrele(std::string_view anahtar, std::string_view veri) {
    return sifrele(anahtar, veri, rastgele_iv(), simdiki_zaman());
}

// With a fixed IV and time the token is fully determined by its inputs; reserve uses the exact
// length from belirtec_uzunlugu.
std::string sifrele(std::string_view anahtar, std::string_view veri, const IV& iv, std::uint64_t zaman) {
    std::string cikti;
    cikti.reserve(belirtec_uzunlugu(veri.size()));
    Sifreleyici s(anahtar, iv, zaman, [&](std::string_view p) { cikti.append(p); });
    s.ekle(veri);
    s.bitir();
    return cikti;
}

// On any exception the partly filled local string is discarded, so callers get either all the
// plaintext or none.
std::string coz(std::string_view anahtar, std::string_view belirtec) {
    std::string cikti;
    cikti.reserve(belirtec.size() / 4 * 3);
    Cozucu c(anahtar, [&](std::string_view p) { cikti.append(p); });
    c.ekle(belirtec);
    c.bitir();
    return cikti;
}

}  // namespace fernet
