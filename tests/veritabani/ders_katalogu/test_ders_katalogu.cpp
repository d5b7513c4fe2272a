/*
 * Tests the built-in course catalog `MEB_DERSLERI` and its lookup helpers. The checks cover the
 * table's order and sample rows, the ranges and uniqueness of its fields, the sorted upper-case
 * name list, difficulty and common-exam lookups with their fallbacks to caller defaults, and
 * abbreviations with an optional length limit. Each case table is looped under SCOPED_TRACE, so a
 * failure names the course.
 */
#include "veritabani/ders_katalogu/ders_katalogu.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(DersKatalogu, SeksenBesDersEklemeSirasiyla) {
    // The catalog is an ordered list of (name, DersBilgisi) pairs with 85 entries, indexed below
    // as `sira - 1`.
    ASSERT_EQ(MEB_DERSLERI.size(), 85u);

    struct Satir {
        size_t sira;   // 1'den başlar
        const char* ad;
        // The brace order is short name, difficulty, common-exam flag. For example, {"MAT", 3, 1}
        // is Matematik with difficulty 3 and a common exam.
        DersBilgisi bilgi;
    };
    const Satir ornekler[] = {
        {1, "Beden Eğitimi ve Spor", {"BED", 1, 0}},
        {12, "Matematik", {"MAT", 3, 1}},
        {16, "Hedef Temelli Destek Eğitimi", {"S.HTDE", 1, 0}},
        {24, "Yabancı Dil", {"İNG", 2, 1}},
        {25, "Seçmeli Ahlak ve Yurttaşlık Eğitimi", {"S.AYE", 1, 1}},
        {47, "Seçmeli Kur'an-ı Kerim", {"S.KUR", 2, 1}},
        {51, "Seçmeli Matematik Tarihi ve Uygulamaları", {"MAT-U", 1, 1}},
        {59, "Seçmeli Sanat Tarihi", {"S.SNT-TAR", 1, 1}},
        {72, "Seçmeli Yönetim Bilimi", {"S.YÖN", 2, 1}},
        {73, "Akaid", {"AKA", 2, 1}},
        {85, "Tefsir", {"TEF", 3, 1}},
    };
    for (const auto& o : ornekler) {
        SCOPED_TRACE(o.ad);
        EXPECT_EQ(MEB_DERSLERI[o.sira - 1].first, o.ad);
        EXPECT_EQ(MEB_DERSLERI[o.sira - 1].second, o.bilgi);
    }

    // Her satırın alanları geçerli aralıkta; anahtarlar tekil.
    std::set<std::string> adlar;
    int yazilisiz = 0;
    // Every row must have a difficulty from 1 to 3, a flag of 0 or 1, and a non-empty short name.
    // Exactly 13 rows have no common exam.
    for (const auto& [ad, b] : MEB_DERSLERI) {
        adlar.insert(ad);
        EXPECT_GE(b.zorluk, 1);
        EXPECT_LE(b.zorluk, 3);
        EXPECT_TRUE(b.ortak_sinav == 0 || b.ortak_sinav == 1);
        EXPECT_FALSE(b.kisa_ad.empty());
        yazilisiz += b.ortak_sinav == 0;
    }
    // A set of 85 names means the 85 rows contain no duplicate name.
    EXPECT_EQ(adlar.size(), 85u);
    EXPECT_EQ(yazilisiz, 13);
}

TEST(DersKatalogu, TumIsimlerKodNoktasiSirasiyla) {
    // The names come back upper-cased with Turkish letters, as in "AKAİD". They are sorted by
    // plain byte comparison of UTF-8, which follows code point order. So names starting with "İ"
    // (U+0130) fall after every ASCII letter, and "İKİNCİ YABANCI DİL" comes after "YABANCI DİL".
    const auto isimler = get_tum_ders_isimleri();
    ASSERT_EQ(isimler.size(), 85u);
    EXPECT_EQ(std::set<std::string>(isimler.begin(), isimler.end()).size(), 85u);
    const std::vector<std::string> bas = {"AKAİD", "ARAPÇA", "BEDEN EĞİTİMİ VE SPOR",
                                          "BİLİŞİM TEKNOLOJİLERİ VE YAZILIM", "BİYOLOJİ"};
    const std::vector<std::string> son = {"TÜRKÇE", "YABANCI DİL", "İKİNCİ YABANCI DİL",
                                          "İSLAM KÜLTÜR VE MEDENİYETİ"};
    EXPECT_EQ(std::vector<std::string>(isimler.begin(), isimler.begin() + 5), bas);
    EXPECT_EQ(std::vector<std::string>(isimler.end() - 4, isimler.end()), son);
    // std::string compares bytes as unsigned char, which is the same order as the list itself.
    EXPECT_TRUE(std::is_sorted(isimler.begin(), isimler.end()));
}

TEST(DersKatalogu, ZorlukVeOrtakSinavTablosu) {
    struct Durum {
        const char* ad;
        int varsayilan_zorluk;
        int zorluk;
        // Expected result when the caller passes no default.
        int ortak_sinav;   // varsayılan 1 ile
    };
    // The three spellings of Matematik show that table lookup ignores case, including the Turkish
    // "İ". The trailing-space case shows that whitespace is not trimmed before lookup.
    const Durum durumlar[] = {
        {"matematik", 2, 3, 1},
        {"MATEMATİK", 2, 3, 1},
        {"Matematik", 2, 3, 1},
        {"Matematik ", 2, 3, 1},                    // tabloda yok: anahtar kelimeyle zor
        {"İleri Matematik", 2, 3, 1},
        {"Beden Eğitimi", 2, 1, 0},                 // tabloda yok: kolay ve yazılısız
        {"Fizik Projesi", 2, 3, 0},                 // zor liste kolaydan önce
        {"Seçmeli Matematik Tarihi ve Uygulamaları", 2, 1, 1},   // tablo anahtar kelimeden önce
        {"Seçmeli Robotik Kodlama", 2, 1, 0},
        {"Halk Oyunları Kulübü", 2, 2, 0},
        {"Gazetecilik", 5, 5, 1},                   // hiçbir şey tutmuyor: çağıranın varsayılanı
        {"Gazetecilik", 2, 2, 1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The caller's default comes back only when neither the table nor any keyword matches.
        // That is why "Gazetecilik" yields 5 or 2, matching the value passed.
        EXPECT_EQ(get_ders_zorlugu(d.ad, d.varsayilan_zorluk), d.zorluk);
        EXPECT_EQ(get_ders_ortak_sinav_mi(d.ad), d.ortak_sinav);
    }
    // With no arguments given, the difficulty default is 2. The common-exam fallback is returned
    // as given rather than limited to 0 or 1, so passing 7 yields 7.
    EXPECT_EQ(get_ders_zorlugu("Gazetecilik"), 2);
    EXPECT_EQ(get_ders_ortak_sinav_mi("Gazetecilik", 0), 0);
    EXPECT_EQ(get_ders_ortak_sinav_mi("Gazetecilik", 7), 7);
}

TEST(DersKatalogu, KisaltmaTablosu) {
    struct Durum {
        const char* ad;
        // `nullopt` means no length limit.
        std::optional<int> sinir;
        const char* beklenen;
    };
    // A limit of 0, or one at or above the abbreviation length, returns the full abbreviation
    // ("S.KUR"), while 4 cuts it to "S.KU". For unknown names, a "Seçmeli " prefix becomes "S. "
    // only in title or upper case, and the limit then applies to the result: "S. Ga" for 5. Other
    // unknown names come back unchanged, whatever the limit.
    const Durum durumlar[] = {
        {"Matematik", std::nullopt, "MAT"},
        {"matematik", std::nullopt, "MAT"},
        {"Matematik ", std::nullopt, "Matematik "},
        {"Yabancı Dil", std::nullopt, "İNG"},
        {"Rehberlik", std::nullopt, "REH"},
        {"Rehberlik ve Yönlendirme", std::nullopt, "REH"},
        {"Seçmeli Matematik Tarihi ve Uygulamaları", std::nullopt, "MAT-U"},
        {"Seçmeli Kur'an-ı Kerim", 4, "S.KU"},
        {"Seçmeli Kur'an-ı Kerim", 0, "S.KUR"},
        {"Seçmeli Kur'an-ı Kerim", std::nullopt, "S.KUR"},
        {"Seçmeli Kur'an-ı Kerim", 10, "S.KUR"},
        {"Seçmeli Yönetim Bilimi", 4, "S.YÖ"},          // karakter sayılır, bayt değil
        {"Seçmeli Gazetecilik", std::nullopt, "S. Gazetecilik"},
        {"SEÇMELİ GAZETECİLİK", std::nullopt, "S. GAZETECİLİK"},
        {"seçmeli Gazetecilik", std::nullopt, "seçmeli Gazetecilik"},
        {"Seçmeli Gazetecilik", 5, "S. Ga"},
        {"Gazetecilik ve Medya Çalışmaları", 3, "Gazetecilik ve Medya Çalışmaları"},   // sınır uygulanmaz
        {"", std::nullopt, ""},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The limit counts characters, not bytes. "S.YÖ" is 4 characters but 5 bytes in UTF-8.
        EXPECT_EQ(get_ders_kisaltmasi(d.ad, d.sinir), d.beklenen);
    }
}

}  // namespace
