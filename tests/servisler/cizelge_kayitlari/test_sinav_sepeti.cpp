// Takvim sepetinin saklanan metni: Python'un json.dumps çıktısıyla (ASCII,
// küçük harfli \u kaçışları, ", " ve ": ") bayt bayt aynı; okuma kuralları
// ve okunamayan metinler; ayara yazılan metin.
#include "servisler/cizelge_kayitlari/sinav_sepeti.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <gtest/gtest.h>

namespace {

// Beklenen metinler /usr/bin/python3 -c 'import json; print(json.dumps(...))' ile üretildi.
TEST(SinavSepeti, MetinPythonJsonDumpsIleAyniVeGeriOkunur) {
    // One case: a label for failure messages, the basket, and the exact text it must serialise to.
    struct Durum {
        const char* ad;
        std::vector<SepetKalemi> sepet;
        std::string beklenen;
    };
    // In the second case the first lesson's ortak_sinav is nullopt and its text has no
    // "ortak_sinav" key, while the values 0 and 1 are written out.
    const std::vector<Durum> durumlar = {
        {"boş", {}, "[]"},
        {"tuhaf adlar",
         {{{"9-Ğ", "HZ-\"A\\", "11-\t\n", "😀-1", ""}, DersKaydi{-5, "Din Kültürü ıİşŞ😀\x7f", 3, std::nullopt}},
          {{}, DersKaydi{9999999999LL, "", 1, 0}},
          {{"9-A", "10-B"}, DersKaydi{12, "FİZİK (ZENGİNLEŞTİRİLMİŞ)", 2, 1}}},
         R"~([{"siniflar": ["9-\u011e", "HZ-\"A\\", "11-\t\n", "\ud83d\ude00-1", ""], "ders": {"id": -5, )~"
         R"~("ad": "Din K\u00fclt\u00fcr\u00fc \u0131\u0130\u015f\u015e\ud83d\ude00\u007f", "zorluk": 3}}, )~"
         R"~({"siniflar": [], "ders": {"id": 9999999999, "ad": "", "zorluk": 1, "ortak_sinav": 0}}, )~"
         R"~({"siniflar": ["9-A", "10-B"], "ders": {"id": 12, "ad": "F\u0130Z\u0130K (ZENG\u0130NLE\u015eT\u0130R\u0130LM\u0130\u015e)", )~"
         R"~("zorluk": 2, "ortak_sinav": 1}}])~"},
    };
    // Each case is checked both ways: the text must match byte for byte, and reading it back must
    // return the same basket, so nothing is lost in the round trip.
    for (const Durum& d : durumlar) {
        const std::string metin = sinav_sepeti::metin(d.sepet);
        EXPECT_EQ(metin, d.beklenen) << d.ad;
        EXPECT_EQ(sinav_sepeti::oku(metin), d.sepet) << d.ad;
    }
    // Geçersiz UTF-8 baytı U+FFFD olur.
    EXPECT_EQ(sinav_sepeti::metin({{{"9-\xff"}, DersKaydi{1, "A", 2, 1}}}),
              R"~([{"siniflar": ["9-\ufffd"], "ders": {"id": 1, "ad": "A", "zorluk": 2, "ortak_sinav": 1}}])~");
}

TEST(SinavSepeti, OkumaKurallariVeOkunamayanMetinler) {
    // Eksik id 0, eksik ya da null zorluk 2, null ortak_sinav boş; fazladan üye yok sayılır.
    EXPECT_EQ(sinav_sepeti::oku(R"~([{"siniflar": ["9-A"], "ders": {"ad": "MATEMATİK", "zorluk": null, "ortak_sinav": null, "x": 1}},)~"
                                R"~( {"siniflar": [], "ders": {"id": 4, "ad": "FİZİK"}}])~"),
              (std::vector<SepetKalemi>{{{"9-A"}, DersKaydi{0, "MATEMATİK", 2, std::nullopt}},
                                        {{}, DersKaydi{4, "FİZİK", 2, std::nullopt}}}));
    // Each input must throw: empty text, a non-array, a JSON string, a missing "siniflar", missing
    // "ad", a non-string class, or a non-integer difficulty.
    for (const char* bozuk : {"", "{", "{}", "\"[]\"", R"~([{"ders": {"ad": "A"}}])~", R"~([{"siniflar": [], "ders": {}}])~",
                              R"~([{"siniflar": [1], "ders": {"ad": "A"}}])~", R"~([{"siniflar": [], "ders": {"ad": "A", "zorluk": "Z"}}])~"})
        EXPECT_ANY_THROW(sinav_sepeti::oku(bozuk)) << bozuk;
}

TEST(SinavSepeti, AyaraYazilanMetin) {
    // The temporary home must exist before veritabani_kur, so the database is created inside it.
    test::GeciciEv ev;
    test::veritabani_kur();
    EXPECT_EQ(sinav_sepeti::saklanan_metin(), "[]");   // ayar yok
    const std::vector<SepetKalemi> sepet = {{{"9-A", "9-B"}, DersKaydi{3, "TÜRK DİLİ VE EDEBİYATI", 2, 1}}};
    // sakla stores the serialised text under the "sinav_sepeti" setting, which ayar_getir reads
    // back.
    sinav_sepeti::sakla(sepet);
    EXPECT_EQ(ayar_getir("sinav_sepeti", ""),
              R"~([{"siniflar": ["9-A", "9-B"], "ders": {"id": 3, "ad": "T\u00dcRK D\u0130L\u0130 VE EDEB\u0130YATI", )~"
              R"~("zorluk": 2, "ortak_sinav": 1}}])~");
    // saklanan_metin returns the stored setting text, which reads back to the same basket.
    EXPECT_EQ(sinav_sepeti::oku(sinav_sepeti::saklanan_metin()), sepet);
}

}  // namespace
