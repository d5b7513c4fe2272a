/*
 * Checks the Turkish text helpers against fixed tables: uppercasing with the dotted and dotless i
 * rules, trimming, a sort key that turns case and Turkish letters into plain ASCII, code point
 * comparison, class-name ordering keys and name cleaning. Each table row goes through the function
 * under test and must match the expected bytes exactly. The sorting tests use std::stable_sort, so
 * inputs with equal keys must keep their input order. The cleaning test also feeds each expected
 * output back in, so cleaning must leave already clean text unchanged.
 */
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>

TEST(TurkceMetin, BuyukHarf) {
    // The rows cover dotted i to İ, dotless ı to I, and ß growing into two letters, so output can
    // be longer than input. They also cover the empty string and caseless digits and hyphens,
    // which pass through unchanged.
    const std::pair<const char*, const char*> tablo[] = {
        {"istanbul", "İSTANBUL"}, {"ılık", "ILIK"}, {"Straße", "STRASSE"}, {"", ""},
        {"çöğüşı", "ÇÖĞÜŞI"},    {"Işık", "IŞIK"}, {"9-a", "9-A"},       {"âşık", "ÂŞIK"},
    };
    // Streaming the input makes a failing row name itself.
    for (auto [girdi, beklenen] : tablo) EXPECT_EQ(tr_upper(girdi), beklenen) << girdi;
    // tr_upper also takes an integer and yields its decimal text, so 12LL gives "12".
    EXPECT_EQ(tr_upper(12LL), "12");
}

// Yalnız ASCII'den oluşan metin Qt'ye dönüştürülmeden büyütülür ve kırpılır:
// sonuç Unicode kuralınınkiyle (QString) aynıdır; her ASCII karakteri tek
// başına, boşluklar ve sekmeler arasında ve bir harfin yanında.
TEST(TurkceMetin, AsciiMetinUnicodeKuraliylaAyni) {
    auto unicode_buyuk = [](const std::string& s) {
        QString q = QString::fromStdString(s);
        q.replace(QChar(u'i'), QChar(0x0130)).replace(QChar(0x0131), QChar(u'I'));
        return q.toUpper().toStdString();
    };
    // The reference trim is QString::trimmed, which strips whitespace from both ends.
    auto unicode_kirp = [](const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); };
    // Every one of the 128 codes is tried, including NUL and the control codes. Each is tried
    // alone, wrapped in space, tab, vertical tab, CR and LF with an i beside it, after a letter,
    // and before a 0x1F byte.
    for (int c = 0; c < 128; ++c) {
        // The std::string(1, char) form keeps a NUL byte as a real one-character string.
        const std::string k(1, static_cast<char>(c));
        for (const std::string& s : {k, " \t" + k + "i\v\r\n ", "a" + k, k + "\x1f"}) {
            // Streaming c makes a failure report the byte value.
            EXPECT_EQ(tr_upper(s), unicode_buyuk(s)) << c;
            EXPECT_EQ(kirp(s), unicode_kirp(s)) << c;
        }
    }
}

TEST(TurkceMetin, SiralamaAnahtari) {
    const std::pair<const char*, const char*> tablo[] = {
        {"", ""},           {"çiçek", "CZIZCZEK"}, {"Işık", "ISZIK"},   {"İzmir", "IZZMIZR"},
        {"izmir", "IZZMIZR"}, {"ağaç", "AGZACZ"},    {"ahmet", "AHMET"},  {"Öcal", "OZCAL"},
        {"Oztürk", "OZTUZRK"},
    };
    for (auto [girdi, beklenen] : tablo) EXPECT_EQ(turkce_siralama(girdi), beklenen) << girdi;
    // Integer 0 gives an empty key, while 7 gives "7".
    EXPECT_EQ(turkce_siralama(0LL), "");
    EXPECT_EQ(turkce_siralama(7LL), "7");
}

TEST(TurkceMetin, AdlarTurkceSirayaGirerVeSiralamaKararli) {
    std::vector<std::string> adlar = {"Demir", "Çelik", "Cevdet", "İlker", "Ilgaz", "Işık", "Ümit",
                                      "Uğur",  "Ömer",  "Oya",    "Şahin", "Selin", "Zeynep"};
    // Names are compared by sort key alone.
    std::stable_sort(adlar.begin(), adlar.end(),
                     [](const auto& a, const auto& b) { return turkce_siralama(a) < turkce_siralama(b); });
    EXPECT_EQ(adlar, (std::vector<std::string>{"Cevdet", "Çelik", "Demir", "Ilgaz", "Işık", "İlker", "Oya", "Ömer",
                                               "Selin", "Şahin", "Uğur", "Ümit", "Zeynep"}));

    // ahmet, Ahmet and AHMET share the key AHMET, so stable_sort must keep them in input order.
    // Öcal (OZCAL) still precedes Oztürk (OZTUZRK): the Z added after Ö meets the real z, and then
    // C < T decides.
    std::vector<std::string> esit = {"ahmet", "Ahmet", "AHMET", "Öcal", "Oztürk"};
    std::stable_sort(esit.begin(), esit.end(),
                     [](const auto& a, const auto& b) { return turkce_siralama(a) < turkce_siralama(b); });
    EXPECT_EQ(esit, (std::vector<std::string>{"ahmet", "Ahmet", "AHMET", "Öcal", "Oztürk"}));
}

TEST(TurkceMetin, KodNoktasiSirasiUtf16DegilBayt) {
    // U+FF21 (tam genişlikli A) UTF-16'da bir vekil çiftten (U+1F600) önce gelir,
    // kod noktası sırasında sonra gelir.
    EXPECT_TRUE(kod_noktasi_kucuk("\xEF\xBC\xA1", "\xF0\x9F\x98\x80"));
    // Z is U+005A and Ç is U+00C7, so by code point Z comes first even though Turkish order puts Ç
    // before D.
    EXPECT_TRUE(kod_noktasi_kucuk("Z", "Ç"));
}

TEST(TurkceMetin, SinifSirasi) {
    std::vector<std::string> adlar = {"Kütüphane", "10-B", "HZ-A", "9-Ç", "9-C", "12-A", " 9 - B", "9-A", "Çalışma"};
    std::stable_sort(adlar.begin(), adlar.end(),
                     [](const auto& a, const auto& b) { return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b); });
    // Levels sort by number (9, 10, 12), not as text, and C comes before Ç within a level. The
    // spaced " 9 - B" is read as level 9 section B. Names with no level come after every numbered
    // name.
    EXPECT_EQ(adlar, (std::vector<std::string>{"9-A", " 9 - B", "9-C", "9-Ç", "10-B", "12-A", "Çalışma", "HZ-A",
                                               "Kütüphane"}));
    // Only the part between the first and second hyphen is the section, so "11-A-X" gives level
    // 11, section A.
    EXPECT_EQ(sinif_mantikli_sirala("11-A-X"), (SinifSiraAnahtari{11, "A"}));
    // An empty part before the hyphen is not a number, so the key falls back to level 999 with the
    // whole name.
    EXPECT_EQ(sinif_mantikli_sirala("-A"), (SinifSiraAnahtari{999, "-A"}));
    // With false as the second argument, the spaced name is not parsed and gets level 999 with its
    // text unchanged.
    EXPECT_EQ(sinif_mantikli_sirala(" 9 - B", false), (SinifSiraAnahtari{999, " 9 - B"}));
}

TEST(TurkceMetin, AdTemizligi) {
    using namespace std::string_literals;
    // Rows written with the s suffix keep their embedded NUL bytes, which a plain char pointer
    // would cut short. NUL, the other C0 controls and DEL are dropped, not turned into spaces.
    const std::pair<std::string, std::string> tablo[] = {
        {"AYŞE YILMAZ", "AYŞE YILMAZ"},
        {"", ""},
        {"AYŞE\0YILMAZ"s, "AYŞEYILMAZ"},
        {"AYŞE YILMAZ\0"s, "AYŞE YILMAZ"},
        {"\x01\x1F" "ALİ\x7F", "ALİ"},
        // Satır ve sekme karakterleri boşluk olur; art arda gelenler tek boşluk,
        // başta, sonda ve bir boşluğun yanında hiçbir şey.
        {"AYŞE\tYILMAZ", "AYŞE YILMAZ"},
        {"AYŞE\r\nYILMAZ", "AYŞE YILMAZ"},
        {"AYŞE\n\v\fYILMAZ", "AYŞE YILMAZ"},
        {"\tAYŞE\n", "AYŞE"},
        {"AYŞE \n YILMAZ", "AYŞE  YILMAZ"},
        {"AYŞE\xC2\x85YILMAZ", "AYŞE YILMAZ"},   // U+0085 (satır sonu)
        {"AYŞE\xC2\x80\xC2\x9FYILMAZ", "AYŞEYILMAZ"},   // C1 denetim karakterleri
        // Yön değiştiren karakterler: "İLA EVLEV" sağdan sola gösterilmesin.
        {"\xE2\x80\xAE" "VELVE ALİ", "VELVE ALİ"},
        {"ALİ \xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD" "VELİ", "ALİ VELİ"},
        {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8" "9-A\xE2\x81\xA9", "9-A"},
        // Sıfır genişlikli ve yön işaretleri: U+200B-U+200F, U+FEFF, U+061C.
        {"ZERO\xE2\x80\x8BWIDTH\xEF\xBB\xBF" "BOM", "ZEROWIDTHBOM"},
        {"\xEF\xBB\xBF" "ALİ VELİ", "ALİ VELİ"},
        {"A\xE2\x80\x8C" "B\xE2\x80\x8D" "C\xE2\x80\x8E" "D\xE2\x80\x8F" "E", "ABCDE"},
        {"\xD8\x9C" "9-A\xD8\x9C", "9-A"},
        {"ALİ\xE2\x80\x8B \xE2\x80\x8B" "VELİ", "ALİ VELİ"},
        {"ALİ\t\xE2\x80\x8B\nVELİ", "ALİ VELİ"},
        // Komşu, atılmayan karakterler olduğu gibi: U+200A, U+2010, U+FEFE,
        // U+061B, U+061D, U+2028, U+2065, U+206A, U+202F, U+00A0, Türkçe harfler.
        {"A\xE2\x80\x8A" "B\xE2\x80\x90" "C\xEF\xBB\xBE" "D\xD8\x9B" "E\xD8\x9D",
         "A\xE2\x80\x8A" "B\xE2\x80\x90" "C\xEF\xBB\xBE" "D\xD8\x9B" "E\xD8\x9D"},
        {"A\xE2\x80\xA8" "B\xE2\x80\xA9", "A\xE2\x80\xA8" "B\xE2\x80\xA9"},
        {"A\xE2\x81\xA5" "B\xE2\x81\xAA" "C\xE2\x80\xAF" "D\xC2\xA0" "E", "A\xE2\x81\xA5" "B\xE2\x81\xAA" "C\xE2\x80\xAF" "D\xC2\xA0" "E"},
        {"ÇĞİÖŞÜ çğıöşü â", "ÇĞİÖŞÜ çğıöşü â"},
        // Kesik UTF-8 dizisi bozulmadan geçer (yalnız tam eşleşen diziler atılır).
        {"A\xE2\x80", "A\xE2\x80"},
        {"A\xC2", "A\xC2"},
        {"A\xEF\xBB", "A\xEF\xBB"},
        {"A\xD8", "A\xD8"},
    };
    // Each row is checked twice: once against its expected output, and once that the expected
    // output maps to itself.
    for (const auto& [girdi, beklenen] : tablo) {
        EXPECT_EQ(ad_temizle(girdi), beklenen) << girdi;
        EXPECT_EQ(ad_temizle(beklenen), beklenen) << "iki kez temizlemek değiştirmez: " << beklenen;
    }
}
