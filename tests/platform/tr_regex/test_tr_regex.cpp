// Türkçe harf duyarsız düzenli ifade katmanı.
#include "platform/tr_regex/tr_regex.h"

#include <gtest/gtest.h>

using tr_regex::Desen;
using tr_regex::Kip;

namespace {

TEST(TrRegex, IsikBirDesenleHerYazilisi) {
    for (const char* desen : {"ışık", "IŞIK", "İşık", "işik"}) {
        const Desen d(desen);
        for (const char* metin : {"ışık", "IŞIK", "İşık", "Işık", "işİk"}) {
            const auto e = d.ara(std::string("Bu ") + metin + " yanar");
            ASSERT_TRUE(e) << desen << " / " << metin;
            EXPECT_EQ(e->grup(), metin) << "eşleşen metin özgün harfleriyle dönmeli";
            EXPECT_EQ(e->bas, 3u);
        }
    }
    EXPECT_FALSE(Desen("ışık").ara("ISIK")) << "ş ile s ayrı harftir";
    // Harf duyarlı kipte katlama yok.
    EXPECT_FALSE(Desen("ışık", Kip::HarfDuyarli).ara("IŞIK"));
    EXPECT_TRUE(Desen("ışık", Kip::HarfDuyarli).ara("ışık"));
}

TEST(TrRegex, IceAktaricilarinDesenleri) {
    // Sınıf satırı: grup metinleri özgün yazılışıyla, Unicode \d ve \s.
    const Desen sinif(R"(Sınıf\s*:\s*(\d+)[^\w]*([A-ZĞÜŞİÖÇa-zğüşiöç]+))");
    for (const char* metin : {"SINIF : 10-a", "sınıf: 10 / a", "Sinif:10 a"}) {
        const auto e = sinif.ara(metin);
        ASSERT_TRUE(e) << metin;
        EXPECT_EQ(e->grup(1), "10");
        EXPECT_EQ(e->grup(2), "a");
    }
    const Desen hz(R"(Sınıf\s*:\s*(?:HAZIRLIK|HAZ|HZ)[^\w]*([A-ZĞÜŞİÖÇa-zğüşiöç]+))");
    EXPECT_EQ(hz.ara("SINIF : HAZIRLIK / b")->grup(1), "b");
    EXPECT_EQ(hz.ara("Sınıf: hazırlık-İ")->grup(1), "İ");

    // Değiştirme ve tek bölme (seçmeli hücre).
    const std::string temiz = Desen(R"(\bSEÇMELİ DERS\b)").degistir("Seçmeli Ders AHMET YILMAZ - seçmeli matematik", "");
    EXPECT_EQ(temiz, " AHMET YILMAZ - seçmeli matematik");
    EXPECT_EQ(Desen("[-–—]").bol("AHMET – Seçmeli - Fizik", 1),
              (std::vector<std::string>{"AHMET ", " Seçmeli - Fizik"}));
    EXPECT_EQ(Desen("[,\n-]").bol("ALİ - AY,VELİ\nŞEN"),
              (std::vector<std::string>{"ALİ ", " AY", "VELİ", "ŞEN"}));
    EXPECT_EQ(Desen("(SEÇMELİ\\s*)+").degistir("seçmeli  SEÇMELİ Fizik", "SEÇMELİ "), "SEÇMELİ Fizik");
    EXPECT_EQ(Desen(R"((\d+)-(\w))").degistir("9-a ve 10-B", R"(\2/\1 \g<1>)"), "a/9 9 ve B/10 10");

    // Başta eşleşme ve bütün eşleşmeler (büyük harf duyarlı öğretmen adı deseni).
    EXPECT_TRUE(Desen(R"(^\d+\.?$)").bastan("3."));
    EXPECT_FALSE(Desen(R"(\d+)").bastan("MAT 3"));
    EXPECT_EQ(Desen(R"(\d+)").bastan("12. ders")->grup(), "12");
    const auto adlar = Desen("([A-ZĞÜŞİÖÇ]+[\\sA-ZĞÜŞİÖÇ]+)", Kip::HarfDuyarli).hepsi("9/A mat AYŞE KAYA, ali ÖZ");
    ASSERT_EQ(adlar.size(), 3u);
    EXPECT_EQ(adlar[0].grup(1), "A ");
    EXPECT_EQ(adlar[1].grup(1), "AYŞE KAYA");
    EXPECT_EQ(adlar[2].grup(1), "ÖZ");
    // \b Türkçe harfleri kelime harfi sayar.
    EXPECT_FALSE(Desen(R"(\bDERS\b)").ara("DERSİ"));
}

TEST(TrRegex, KonumlarGruplarVeHatalar) {
    const auto e = Desen("(ş)(x)?(ı)").ara("aĞşı");   // çok baytlı harflerden sonra bayt konumu
    ASSERT_TRUE(e);
    EXPECT_EQ(e->bas, 3u);   // "a" 1 + "Ğ" 2 bayt
    EXPECT_EQ(e->son, 7u);
    ASSERT_EQ(e->gruplar.size(), 4u);
    EXPECT_EQ(e->gruplar[2], std::nullopt);
    EXPECT_EQ(e->grup(2), "");
    // Grup adı ve \p{..} katlanmaz; desen geçerli kalır.
    EXPECT_EQ(Desen(R"((?<Isim>K)ırmızı)").ara("KIRMIZI")->grup(1), "K");
    EXPECT_EQ(Desen(R"(\p{L}+)").ara("  KIRMIZI ")->grup(), "KIRMIZI");
    EXPECT_THROW(Desen("(açık"), tr_regex::DesenHatasi);
}

}  // namespace
