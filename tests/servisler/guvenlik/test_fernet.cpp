/*
 * Tests the fernet module from several sides: a fixed known token, URL-safe base64 round trips and
 * rejections, and chunked Sifreleyici/Cozucu streaming that must match one-shot sifrele/coz. It
 * also checks two-way compatibility with Python's cryptography package through python_esi.h.
 * Finally, paralel_coz must agree with the streaming decoder on good tokens, must decline unusual
 * text, and must report the same error on damaged tokens. The helpers paralel and akis_hatasi
 * reduce both paths to comparable results: a plaintext or nullopt, and the exception message or an
 * empty string.
 */
#include "servisler/guvenlik/fernet.h"
#include "python_esi.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"

#include <gtest/gtest.h>

#include <cstring>

#include <optional>
#include <random>

namespace {

// Deterministic for a given seed, so a failing case reproduces; each byte is the low 8 bits of one
// mt19937 output.
std::string rastgele_bayt(size_t n, unsigned tohum) {
    std::mt19937 g(tohum);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(g() & 0xff);
    return s;
}

// A fixed IV and timestamp make sifrele deterministic, so its output can be compared character for
// character with a known token; coz must then return the plaintext.
TEST(Fernet, YayinlanmisTestVektoru) {
    const std::string anahtar = "cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpwF4e4=";
    const std::array<std::uint8_t, 16> iv = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::uint64_t zaman = 499162800;   // 1985-10-26T01:20:00-07:00
    const std::string belirtec =
        "gAAAAAAdwJ6wAAECAwQFBgcICQoLDA0ODy021cpGVWKZ_eEwCGM4BLLF_5CV9dOPmrhuVUPgJobwOz7JcbmrR64jVmpU4IwqDA==";
    EXPECT_EQ(fernet::sifrele(anahtar, "hello", iv, zaman), belirtec);
    EXPECT_EQ(fernet::coz(anahtar, belirtec), "hello");
}

TEST(Fernet, Base64UrlGuvenliKodlamaVeCozum) {
    const std::pair<std::string, std::string> ornekler[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "-_-_"},                  // URL-güvenli alfabe: "+" ve "/" yok
    };
    // Each pair is checked in both directions, so the encoder's padding and the decoder's
    // acceptance of that padding are tested together.
    for (const auto& [ham, metin] : ornekler) {
        EXPECT_EQ(fernet::base64_url_kodla(ham), metin);
        EXPECT_EQ(fernet::base64_url_coz(metin), ham);
    }
    EXPECT_EQ(fernet::base64_url_coz("Zm9v\nYmFy\r\n"), "foobar");   // boşluklar atlanır
    // Each input must throw FernetHatasi. The cases are a length not a multiple of 4, the
    // standard-alphabet '+' and '/', data after '=', three padding characters, padding only, a
    // character outside the alphabet, and a second group after a padded one.
    for (const char* bozuk : {"Zm9", "Zm9v+mFy", "Zm9v/mFy", "Zg=a", "Z===", "====", "Zm9vYmF!", "Zg==Zg=="}) {
        SCOPED_TRACE(bozuk);
        EXPECT_THROW(fernet::base64_url_coz(bozuk), fernet::FernetHatasi);
    }
    const std::string veri = rastgele_bayt(1000, 7);
    EXPECT_EQ(fernet::base64_url_coz(fernet::base64_url_kodla(veri)), veri);
}

TEST(Fernet, AkisHerParcalamadaTekParcaylaAyni) {
    const std::string anahtar = kurulum::yeni_fernet_anahtari();
    const fernet::IV iv = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    // Sizes 31, 32 and 33 straddle a 32-byte boundary, 0 gives an empty plaintext, and 3u << 20 (3
    // MiB) exercises a large input.
    for (size_t boy : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{3u << 20}}) {
        SCOPED_TRACE(boy);
        const std::string veri = rastgele_bayt(boy, static_cast<unsigned>(boy));
        const std::string tek = fernet::sifrele(anahtar, veri, iv, 1700000000);
        // belirtec_uzunlugu must predict the token length from the plaintext length alone, with no
        // encryption.
        EXPECT_EQ(tek.size(), fernet::belirtec_uzunlugu(boy));
        for (size_t adim : {size_t{1}, size_t{5}, size_t{4099}}) {
            // For the 3 MiB input only step 4099 runs, because steps 1 and 5 would mean millions
            // of calls.
            if (boy > 4096 && adim < 4099) continue;
            std::string parcali;
            // The constructor takes the same IV and time as the one-shot call, so the streamed
            // token must be byte-identical. The sink may be called many times, and each piece is
            // appended.
            fernet::Sifreleyici s(anahtar, iv, 1700000000, [&](std::string_view p) { parcali.append(p); });
            for (size_t i = 0; i < veri.size(); i += adim) s.ekle(std::string_view(veri).substr(i, adim));
            s.bitir();
            EXPECT_TRUE(parcali == tek);

            // Çözücüye satır sonlarıyla bölünmüş metin de parça parça verilebilir.
            std::string satirli;
            // Splitting the token into 76-character lines means newlines land at arbitrary offsets
            // inside each fed chunk, so the decoder must skip them across chunk boundaries.
            for (size_t i = 0; i < tek.size(); i += 76) satirli += tek.substr(i, 76) + "\n";
            std::string cozulen;
            fernet::Cozucu c(anahtar, [&](std::string_view p) { cozulen.append(p); });
            for (size_t i = 0; i < satirli.size(); i += adim) c.ekle(std::string_view(satirli).substr(i, adim));
            c.bitir();
            EXPECT_TRUE(cozulen == veri);
        }
    }
}

TEST(Fernet, PythonCryptographyIleIkiYondeUyumlu) {
    const std::string anahtar = kurulum::yeni_fernet_anahtari();
    // Plaintexts are empty, just below, at and just above the 16-byte block size, 100000 random
    // bytes, and multi-byte UTF-8 text.
    std::vector<std::string> duzler = {"", "a", std::string(15, 'x'), std::string(16, 'y'), rastgele_bayt(17, 1),
                                       rastgele_bayt(100000, 2), "Türkçe: ğüşıöç İĞÜŞÖÇ"};
    std::vector<std::string> bizim;
    for (const auto& d : duzler) bizim.push_back(fernet::sifrele(anahtar, d));

    // No files are passed. Python's tokens use their own random IV and time, so they cannot equal
    // ours, and only the decryption results are compared.
    const auto py = test::python_fernet(anahtar, bizim, {}, duzler);
    ASSERT_EQ(py.cozulen.size(), duzler.size());
    ASSERT_EQ(py.uretilen.size(), duzler.size());
    for (size_t i = 0; i < duzler.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(py.cozulen[i], duzler[i]);                       // bizim belirtecimizi Python çözer
        EXPECT_EQ(fernet::coz(anahtar, py.uretilen[i]), duzler[i]);   // Python'unkini biz çözeriz
    }
}

// Paralel çözme, bellekteki metinle: küçük parçalar ve birkaç işçi, parça ve
// blok sınırlarının her iki yanındaki boylar.
struct ParalelSonuc {
    std::optional<std::string> duz;   // nullopt: metin hızlı yola uymadı
    std::string hata;                 // fırlatılan FernetHatasi
};
// The output buffer has the token's length, which always exceeds the plaintext length, so the
// write callback's bound check only throws on a bad offset. That runtime_error is not FernetHatasi
// and escapes to fail the test. A returned length trims the buffer; nullopt leaves duz empty to
// mean the fast path declined.
ParalelSonuc paralel(const std::string& anahtar, const std::string& belirtec, size_t parca, unsigned isci) {
    std::string cikti(belirtec.size(), '\0');
    fernet::ParalelAyar ayar;
    ayar.isci = isci;
    ayar.parca_karakteri = parca;
    ParalelSonuc s;
    try {
        const auto uzunluk = fernet::paralel_coz(
            anahtar, belirtec.size(),
            [&](size_t konum, char* hedef, size_t n) {
                // Clamping konum first keeps the subtraction from underflowing past the end. For
                // example, with a 100-character token, konum 90 and n 64, k = min(64, 10) = 10;
                // any konum of 100 or more gives 0.
                const size_t k = std::min(n, belirtec.size() - std::min(konum, belirtec.size()));
                std::memcpy(hedef, belirtec.data() + konum, k);
                return k;
            },
            [&](size_t konum, std::string_view p) {
                if (konum + p.size() > cikti.size()) throw std::runtime_error("taşma");
                std::memcpy(cikti.data() + konum, p.data(), p.size());
            },
            ayar);
        if (uzunluk) s.duz = cikti.substr(0, *uzunluk);
    } catch (const fernet::FernetHatasi& e) {
        s.hata = e.what();
    }
    return s;
}

// An empty result means coz succeeded, so callers use "" as "no error" and ASSERT_NE(..., "") to
// require a failure.
std::string akis_hatasi(const std::string& anahtar, const std::string& belirtec) {
    try {
        fernet::coz(anahtar, belirtec);
    } catch (const fernet::FernetHatasi& e) {
        return e.what();
    }
    return "";
}

TEST(Fernet, ParalelCozmePythonBelirteclerindeAkisIleAyni) {
    const std::string anahtar = kurulum::yeni_fernet_anahtari();
    std::vector<std::string> duzler;
    for (size_t boy : {0, 1, 15, 16, 17, 22, 23, 24, 47, 48, 49, 70, 71, 72, 95, 96, 97, 143, 1000, 100003})
        duzler.push_back(rastgele_bayt(boy, static_cast<unsigned>(boy) + 11));
    const auto py = test::python_fernet(anahtar, {}, {}, duzler);
    ASSERT_EQ(py.uretilen.size(), duzler.size());
    for (size_t i = 0; i < duzler.size(); ++i) {
        // The pairs are chunk size and worker count. 64 with one worker runs the split logic on a
        // single thread, while a chunk of 1 << 17 characters covers most of these tokens in one
        // piece.
        for (const auto& [parca, isci] : {std::pair<size_t, unsigned>{64, 1}, {64, 3}, {128, 2}, {1024, 7}, {1u << 17, 4}}) {
            SCOPED_TRACE(testing::Message() << duzler[i].size() << " bayt, parça " << parca << ", işçi " << isci);
            const auto s = paralel(anahtar, py.uretilen[i], parca, isci);
            EXPECT_EQ(s.hata, "");
            ASSERT_TRUE(s.duz.has_value());
            EXPECT_TRUE(*s.duz == duzler[i]);
        }
    }

    // Satır sonlu, boşluklu ya da eksik metin hızlı yola uymaz (akış yolu çözer ya da reddeder).
    const std::string t = py.uretilen.back();
    std::string satirli;
    for (size_t i = 0; i < t.size(); i += 76) satirli += t.substr(i, 76) + "\n";
    // The cases are: the token split into lines, a leading space in place of the first character,
    // the last 4 characters cut, extra '=' appended, character 200 replaced by '=', and the first
    // six characters replaced. Each must make paralel_coz return nullopt without throwing.
    for (const std::string& uymayan : {satirli, " " + t.substr(1), t.substr(0, t.size() - 4), t + "====",
                                       t.substr(0, 200) + "=" + t.substr(201), "hAAAAA" + t.substr(6)}) {
        const auto s = paralel(anahtar, uymayan, 64, 3);
        EXPECT_EQ(s.hata, "");
        EXPECT_FALSE(s.duz.has_value());
    }
    // The line-split text is declined only by the fast path; coz still decodes it.
    EXPECT_TRUE(fernet::coz(anahtar, satirli) == duzler.back());
}

TEST(Fernet, ParalelCozmeBozulmusBelirteciAkisIleAyniHatayla) {
    const std::string anahtar = kurulum::yeni_fernet_anahtari();
    const std::string belirtec = fernet::sifrele(anahtar, rastgele_bayt(5000, 3));
    const size_t n = belirtec.size();
    // Flips one character between 'A' and 'B' (anything else becomes 'A'), so the text always
    // changes and stays in the base64 alphabet. Index 20 is byte 15, inside the IV (bytes 9 to
    // 24). Index 40 is byte 30, in the first cipher block. n - 10 falls in the 32-byte HMAC.
    auto degistir = [&](size_t i) {
        std::string b = belirtec;
        b[i] = b[i] == 'A' ? 'B' : 'A';
        return b;
    };
    struct Durum {
        const char* ad;
        std::string anahtar, belirtec;
    };
    const Durum durumlar[] = {
        {"IV'de", anahtar, degistir(20)},
        {"ilk blokta", anahtar, degistir(40)},
        {"iç parçanın ortasında", anahtar, degistir(n / 2)},
        {"son blokta", anahtar, degistir(n - 50)},
        {"etikette", anahtar, degistir(n - 10)},
        {"başka anahtar", kurulum::yeni_fernet_anahtari(), belirtec},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Requires the stream path to fail first; otherwise comparing two empty messages would
        // prove nothing.
        ASSERT_NE(akis_hatasi(d.anahtar, d.belirtec), "");
        const auto s = paralel(d.anahtar, d.belirtec, 128, 3);
        EXPECT_EQ(s.hata, akis_hatasi(d.anahtar, d.belirtec));
        EXPECT_NE(s.hata.find("doğrulanamadı"), std::string::npos) << s.hata;
    }

    // Etiketi geçerli, dolgusu bozuk belirteçler (Python'la elle kurulur).
    const auto bozuklar = test::python_bozuk_dolgulu(anahtar, {{0, 0}, {32, 17}, {4800, 4}, {4800, 200}});
    for (const auto& b : bozuklar) {
        const std::string beklenen = akis_hatasi(anahtar, b);
        EXPECT_EQ(beklenen, "Belirteç çözülemedi: dolgu bozuk.");
        // One worker and four workers must give the same message, whichever chunk holds the last
        // block.
        for (const unsigned isci : {1u, 4u}) EXPECT_EQ(paralel(anahtar, b, 64, isci).hata, beklenen);
    }
}

TEST(Fernet, GecersizBelirtecVeAnahtarReddedilirAnahtarMetneGirmez) {
    const std::string anahtar = kurulum::yeni_fernet_anahtari();
    const std::string baska = kurulum::yeni_fernet_anahtari();
    const std::string belirtec = fernet::sifrele(anahtar, "SQLite format 3 içerik");

    std::string bir_karakter_degismis = belirtec;
    bir_karakter_degismis[40] = bir_karakter_degismis[40] == 'A' ? 'B' : 'A';
    // Decoding, changing only byte 0 and re-encoding keeps everything else intact, so the
    // rejection can only come from the version check.
    std::string surum_degismis = fernet::base64_url_coz(belirtec);
    surum_degismis[0] = '\x81';

    struct Durum {
        const char* ad;
        std::string anahtar, belirtec;
    };
    // Key cases cover wrong length (40 characters, 24 bytes, empty) and a non-base64 first
    // character, each with an otherwise valid token.
    const Durum durumlar[] = {
        {"başka anahtar", baska, belirtec},
        {"kesik belirteç", anahtar, belirtec.substr(0, belirtec.size() - 8)},
        {"dörtte kesik belirteç", anahtar, belirtec.substr(0, 60)},
        {"bir karakter değişmiş", anahtar, bir_karakter_degismis},
        {"sürüm baytı yanlış", anahtar, fernet::base64_url_kodla(surum_degismis)},
        {"yabancı metin", anahtar, "Bu bir veritabanı değil.\n"},
        {"boş belirteç", anahtar, ""},
        {"kısa anahtar", anahtar.substr(0, 40), belirtec},
        {"Base64 olmayan anahtar", "!" + anahtar.substr(1), belirtec},
        {"24 baytlık anahtar", fernet::base64_url_kodla(std::string(24, 'k')), belirtec},
        {"boş anahtar", "", belirtec},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        try {
            fernet::coz(d.anahtar, d.belirtec);
            ADD_FAILURE() << "hata bekleniyordu";
        } catch (const fernet::FernetHatasi& e) {
            const std::string mesaj = e.what();
            EXPECT_FALSE(mesaj.empty());
            // No message may contain the real key or the other key. For supplied keys longer than
            // 8 characters it also may not contain the key or its 20-character slice from index 4,
            // which catches partial echoes; short keys are skipped because an empty key is found
            // in every string.
            EXPECT_EQ(mesaj.find(anahtar), std::string::npos);
            EXPECT_EQ(mesaj.find(baska), std::string::npos);
            if (d.anahtar.size() > 8) {
                EXPECT_EQ(mesaj.find(d.anahtar), std::string::npos);
                EXPECT_EQ(mesaj.find(d.anahtar.substr(4, 20)), std::string::npos);
            }
        }
    }
    // Encryption with a malformed key also throws rather than producing a token.
    EXPECT_THROW(fernet::sifrele("kısa", "x"), fernet::FernetHatasi);
}

}  // namespace
