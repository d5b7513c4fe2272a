// Hücre sığdırma ve kısaltma: kısaltma kuralları, adın bütün / küçültülmüş /
// kısaltılmış basılma sırası, seviye sayısına göre taban boyutlar, seçmeli
// kısa biçimi ve kısaltmalar listesi.
#include "servisler/cizelge_cikti/hucre_sigdirma.h"

#include "ortak/test_yardimci.h"
#include "platform/pdf_duzen/pdf_duzen.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <optional>
#include <random>
#include <regex>

using cizelge::HucreSigdirici;
using cizelge::KisaltmaListesi;

namespace {

// Metnin 1 pt'deki genişliği (genişlik boyutla doğru orantılı).
double g1(const std::string& metin, const std::string& font) { return pdf::metin_genisligi(metin, font, 1.0); }

// Tek sütunlu (tarih sütunu 0 + bir sınıf) bir sığdırıcı; sütunun iç
// genişliği (max_w) verilir.
HucreSigdirici sigdirici(double max_w, int seviye_sayisi, double font_size) {
    const PdfFontlari f = get_pdf_fonts();
    HucreSigdirici s;
    s.col_widths = {70, max_w + 8};
    s.font_size = font_size;
    s.font_name = f.font_name;
    s.seviye_sayisi = seviye_sayisi;
    s.tr_temizle = f.tr_temizle;
    return s;
}

// Hücre paragrafının stili: düz yüz, verilen boyut, satır aralığı boyut + 2.
pdf::ParagrafStili hucre_stili(const std::string& font, double boyut) {
    pdf::ParagrafStili st;
    st.font = font;
    st.boyut = boyut;
    st.satir_araligi = boyut + 2;
    return st;
}

std::string font_isareti(const std::string& font, const char* boyut, const std::string& metin) {
    return "<font name=\"" + font + "\" size=\"" + boyut + "\">" + metin + "</font>";
}

}  // namespace

TEST(Kisaltma, KurulanKisaltmaVeKarsilastirma) {
    struct Durum {
        const char* ad;
        const char* kisa;
    };
    for (const Durum& d : std::initializer_list<Durum>{
             {"Proje Hazırlama", "PH"},
             {"Kur'an-ı Kerim Okuma", "KO"},   // noktalama taşıyan kelime katkı vermez
             {"Astronomi", "Astr."},
             {"Çağdaş  ılık  2 dünya", "ÇI2D"},   // sıradan büyük harf: ı -> I
             {"Öğ", "Öğ."},
             {"  Yaşam Becerileri  ", "YB"},
             // Hiçbir kelime baş harf vermez: boş kısaltma yerine adın kendisi.
             {"Seç. Fizik-1", "Seç. Fizik-1"},
             {"Ar-Ge (Proje)", "Ar-Ge (Proje)"},
         })
        EXPECT_EQ(cizelge::kisaltma_kur(d.ad), d.kisa) << d.ad;

    EXPECT_TRUE(cizelge::guvenli_kiyasla("Din Kültürü ve Ahlak Bilgisi", "DİN KÜLTÜRÜ VE AHLAK BİLGİSİ"));
    EXPECT_TRUE(cizelge::guvenli_kiyasla("Din Kültürü ve Ahlak Bilgisi", "DINKULTURUVEAHLAKBILGISI"));
    EXPECT_TRUE(cizelge::guvenli_kiyasla("ığdır", "IGDIR"));
    EXPECT_FALSE(cizelge::guvenli_kiyasla("Fizik", "Fizik 2"));

    KisaltmaListesi l;
    cizelge::kisaltma_kaydet(l, "REH", "Rehberlik ve Yönlendirme");
    cizelge::kisaltma_kaydet(l, "S.", "Seçmeli");
    cizelge::kisaltma_kaydet(l, "REH", "Rehberlik");
    EXPECT_EQ(l, (KisaltmaListesi{{"REH", "Rehberlik"}, {"S.", "Seçmeli"}}));
}

// Bir ya da iki seviyede ad asla küçültülmez: sığmayan ad hücre boyutunda
// kısaltılır, kısaltma sığmasa bile.
TEST(Kisaltma, IkiSeviyedeKucultmeYok) {
    auto s = sigdirici(40, 2, 8.0);
    EXPECT_EQ(s.kisalt_ders("-", 1, 2), "-");
    EXPECT_EQ(s.kisalt_ders("Kimya", 1, 2), "Kimya");
    // İki kelime iki satıra sığar.
    EXPECT_EQ(s.kisalt_ders("Türk Dili", 1, 2), "Türk Dili");
    // Bölünmez boşlukta yazıcı satır kırmaz: ad tek kelime gibi ölçülür, sığmaz, kısaltılır.
    ASSERT_GT(pdf::metin_genisligi("Çağdaş\u00A0Felsefe", s.font_name, 8.0), 40 + 6);
    EXPECT_EQ(s.kisalt_ders("Çağdaş Felsefe", 1, 2), "Çağdaş Felsefe");
    EXPECT_EQ(s.kisalt_ders("Çağdaş\u00A0Felsefe", 1, 2), "ÇF");
    s.kullanilan_kisaltmalar.clear();
    // Katalog kısaltması (tr_upper araması), kurulan kısaltma, katalog yürüyüşü.
    EXPECT_EQ(s.kisalt_ders("Din Kültürü ve Ahlak Bilgisi", 1, 2), "DİN");
    EXPECT_EQ(s.kisalt_ders("Proje Hazırlama Atölyesi", 1, 2), "PHA");
    EXPECT_EQ(s.kisalt_ders("DIN KULTURU VE AHLAK BILGISI", 1, 2), "DİN");
    EXPECT_EQ(s.kullanilan_kisaltmalar,
              (KisaltmaListesi{{"DİN", "DIN KULTURU VE AHLAK BILGISI"}, {"PHA", "Proje Hazırlama Atölyesi"}}));

    // Hiçbir boyutta sığmayan kısaltma da hücre boyutunda, işaretsiz basılır.
    auto dar = sigdirici(10, 1, 8.0);
    EXPECT_EQ(dar.kisalt_ders("Matematik", 1, 2), "MAT");
    EXPECT_EQ(dar.kisalt_ders("Matematik<br/>Kimya", 1, 2), "MAT<br/>KİM");
}

// Dört seviye, hücre 6 pt: ad 6..4 pt, kısaltma 6..3 pt denenir.
TEST(Kisaltma, DortSeviyedeTabanlar) {
    const std::string font = get_pdf_fonts().font_name;
    const double w = g1("Astronomi", font);
    // 5,0'da sığar, 5,5'te sığmaz.
    auto s = sigdirici(w * 5.2, 4, 6.0);
    EXPECT_EQ(s.kisalt_ders("Astronomi", 1, 2), font_isareti(font, "5.0", "Astronomi"));
    EXPECT_TRUE(s.kullanilan_kisaltmalar.empty());
    // 4,0'da da sığmaz (taban 3,8 ama 0,5 adımla son deneme 4,0): kısaltma.
    auto k = sigdirici(w * 3.9, 4, 6.0);
    const double wk = g1("Astr.", font);
    ASSERT_LT(wk * 6.0, w * 3.9);
    EXPECT_EQ(k.kisalt_ders("Astronomi", 1, 2), "Astr.");
    EXPECT_EQ(k.kullanilan_kisaltmalar, (KisaltmaListesi{{"Astr.", "Astronomi"}}));
    // Kısaltma 3,0'da bile sığmıyor: 3,0 ile basılır.
    auto c = sigdirici(1, 4, 6.0);
    EXPECT_EQ(c.kisalt_ders("Astronomi", 1, 2), font_isareti(font, "3.0", "Astr."));
    // Kısaltma 3,5'te sığar.
    auto d = sigdirici(wk * 3.6, 4, 6.0);
    EXPECT_EQ(d.kisalt_ders("Astronomi", 1, 2), font_isareti(font, "3.5", "Astr."));
}

// Üç seviye, hücre 8 pt: ad ve kısaltma 8..6,5 pt; hiçbirinde sığmayan kısaltma 6,5.
TEST(Kisaltma, UcSeviyedeTaban) {
    const std::string font = get_pdf_fonts().font_name;
    const double w = g1("Astronomi", font);
    EXPECT_EQ(sigdirici(w * 6.6, 3, 8.0).kisalt_ders("Astronomi", 1, 2), font_isareti(font, "6.5", "Astronomi"));
    EXPECT_EQ(sigdirici(w * 6.4, 3, 8.0).kisalt_ders("Astronomi", 1, 2), "Astr.");
    EXPECT_EQ(sigdirici(1, 3, 8.0).kisalt_ders("Astronomi", 1, 2), font_isareti(font, "6.5", "Astr."));
}

// Seçmeli: önce "S. " kısa biçimi (aynen, sonra küçültülmüş), en son katalog kısaltması.
TEST(Kisaltma, SecmeliKisaBicim) {
    const std::string font = get_pdf_fonts().font_name;
    const double wsec = g1("SEÇMELİ", font), wfiz = g1("FİZİK", font);
    ASSERT_GT(wsec, wfiz);
    // "SEÇMELİ" sığmaz, "S." ve "FİZİK" sığar.
    auto s = sigdirici((wsec + wfiz) / 2 * 8.0, 1, 8.0);
    EXPECT_EQ(s.kisalt_ders("SEÇMELİ FİZİK", 1, 2), "S. FİZİK");
    EXPECT_EQ(s.kullanilan_kisaltmalar, (KisaltmaListesi{{"S.", "Seçmeli"}}));
    // "Seç." öneki: kök "Fizik".
    auto t = sigdirici((g1("Fizik", font) + g1("Seç.Fizik", font)) / 2 * 8.0, 1, 8.0);
    EXPECT_EQ(t.kisalt_ders("Seç.Fizik", 1, 2), "S. Fizik");
    EXPECT_EQ(t.kullanilan_kisaltmalar, (KisaltmaListesi{{"S.", "Seçmeli"}}));
    // "Seçmeli Fizik" burada seçmeli sayılmaz (SEÇMELI) ama katalog kısaltmasını bulur.
    auto k = sigdirici(10, 1, 8.0);
    EXPECT_EQ(k.kisalt_ders("Seçmeli Fizik", 1, 2), "S.FİZ");
    EXPECT_EQ(k.kullanilan_kisaltmalar, (KisaltmaListesi{{"S.FİZ", "Seçmeli Fizik"}}));

    // Dört seviye: kısa biçim küçültülerek denenir.
    const double wkisa = g1("FİZİK", font);
    auto d = sigdirici(wkisa * 5.2, 4, 6.0);
    EXPECT_EQ(d.kisalt_ders("SEÇMELİ FİZİK", 1, 2), font_isareti(font, "5.0", "S. FİZİK"));

    // Kısa biçim sığmazsa: seçmeli katalog yürüyüşü ("Seç." ile yazılmış ad).
    auto e = sigdirici(10, 1, 8.0);
    EXPECT_EQ(e.kisalt_ders("Seç. Astronomi ve Uzay Bilimleri", 1, 2), "S.ASTR");
    EXPECT_EQ(e.kisalt_ders("SEÇMELİ BİLGİ KURAMI", 1, 2), "S.BİL");
    EXPECT_EQ(e.kullanilan_kisaltmalar, (KisaltmaListesi{{"S.ASTR", "Seç. Astronomi ve Uzay Bilimleri"},
                                                         {"S.BİL", "SEÇMELİ BİLGİ KURAMI"}}));
}

// Birden çok sütunlu hücre, iki ad, aynı kısaltmaya düşen iki ad, kaçış.
TEST(Kisaltma, BirlesikHucreVeLejant) {
    const PdfFontlari f = get_pdf_fonts();
    HucreSigdirici s;
    s.font_name = f.font_name;
    s.tr_temizle = f.tr_temizle;
    s.font_size = 8.0;
    s.seviye_sayisi = 2;
    // Sütun 1 ve 2 birlikte: max_w = 30 + 30 - 8 = 52.
    s.col_widths = {70, 30, 30, 200};
    const double w = pdf::metin_genisligi("Bilişim", f.font_name, 8.0);
    ASSERT_GT(w, 22);
    ASSERT_LT(w, 52);
    EXPECT_EQ(s.kisalt_ders("Bilişim", 1, 2), "Bili.");   // tek sütunda sığmaz (kurulan kısaltma)
    EXPECT_EQ(s.kisalt_ders("Bilişim", 1, 3), "Bilişim");
    s.kullanilan_kisaltmalar.clear();

    s.col_widths = {70, 30};
    EXPECT_EQ(s.kisalt_ders("Rehberlik ve Yönlendirme<br/>Rehberlik", 1, 2), "REH<br/>REH");
    EXPECT_EQ(s.kullanilan_kisaltmalar, (KisaltmaListesi{{"REH", "Rehberlik"}}));

    s.col_widths = {70, 300};
    EXPECT_EQ(s.kisalt_ders("Ar&Ge <Proje>", 1, 2), "Ar&amp;Ge &lt;Proje&gt;");
}

// Helvetica'ya düşülürse basılan metin harf çevirisinden geçer; lejantın tam adı çevrilmez.
TEST(Kisaltma, HelveticaHarfCevirisi) {
    HucreSigdirici s;
    s.font_name = "Helvetica";
    s.tr_temizle = [](std::string_view m) { return tr_temizle(m, "Helvetica"); };
    s.col_widths = {70, 300};
    EXPECT_EQ(s.kisalt_ders("Türk Dili ve Edebiyatı", 1, 2), "Turk Dili ve Edebiyati");
    s.col_widths = {70, 20};
    EXPECT_EQ(s.kisalt_ders("Türk Dili ve Edebiyatı", 1, 2), "TDE");
    EXPECT_EQ(s.kisalt_ders("Biyoloji", 1, 2), "BIY");
    EXPECT_EQ(s.kullanilan_kisaltmalar, (KisaltmaListesi{{"TDE", "Türk Dili ve Edebiyatı"}, {"BİY", "Biyoloji"}}));
}

// Rastgele adlar, sütun genişlikleri ve seviye sayıları: kısaltılmış her ad
// PDF yazıcısının kendi satır kaydırmasıyla hücrenin iç genişliğine (sütunlar
// - 3 + 3 dolgu) en çok iki satırda sığar; küçültme ancak izin verilen
// boyutlarda (0,5 adımla, tabanın altına inmeden) olur; hiçbir ad boş
// basılmaz; basılan her kısaltma lejantta tam adıyla yer alır.
TEST(Kisaltma, RastgeleAdlarYaziciyaSigar) {
    const PdfFontlari f = get_pdf_fonts();
    const std::vector<std::string> kelimeler = {
        "Matematik", "Türk",   "Dili",      "ve",      "Edebiyatı", "Çağdaş", "Işık",  "İleri",     "Öğrenme",
        "Şiir",      "Ğ",      "Ar-Ge",     "(Proje)", "Kur'an-ı",  "T.C.",   "2",     "Fizik-1",   "Bilgi&İletişim",
        "Ölçme",     "Değerlendirme", "Uygulamaları", "Atölyesi", "ıı", "A/B", "Astronomi", "Felsefe"};
    const std::vector<std::string> ayraclar = {" ", " ", " ", "  ", "\t", "\u00A0"};
    const std::vector<std::string> onekler = {"", "", "", "SEÇMELİ ", "Seç. ", "SEC.", "Seçmeli "};
    std::mt19937 rng(20260115);
    auto sec = [&](const auto& v) { return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)]; };

    const std::regex isaret("<font name=\"[^\"]+\" size=\"([0-9.]+)\">(.*)</font>"), bosluklar("[ \t]+");
    auto tek_bosluk = [&](const std::string& m) { return std::regex_replace(m, bosluklar, " "); };

    for (int deneme = 0; deneme < 3000; ++deneme) {
        const int seviye = std::uniform_int_distribution<int>(1, 5)(rng);
        const double font_size = seviye > 3 ? 6.0 : 8.0;
        const double sutun = std::uniform_real_distribution<double>(14, 160)(rng);
        auto s = sigdirici(sutun - 8, seviye, font_size);
        std::string ad = sec(onekler);
        const int n = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int i = 0; i < n; ++i) ad += (i ? sec(ayraclar) : "") + sec(kelimeler);
        const std::string cikti = s.kisalt_ders(ad, 1, 2);
        SCOPED_TRACE("ad='" + ad + "' sütun=" + std::to_string(sutun) + " seviye=" + std::to_string(seviye) +
                     " çıktı='" + cikti + "'");

        // Küçültme: yalnız üç ve daha çok seviyede, izin verilen boyutlarda.
        double boyut = font_size;
        std::smatch m;
        const bool isaretli = std::regex_match(cikti, m, isaret);
        if (isaretli) {
            const std::string b = m[1].str();
            std::from_chars(b.data(), b.data() + b.size(), boyut);
            EXPECT_GE(seviye, 3);
            EXPECT_LT(boyut, font_size);
            EXPECT_DOUBLE_EQ(std::fmod(font_size - boyut, 0.5), 0.0);
            EXPECT_GE(boyut, seviye == 3 ? std::max(font_size - 1.5, 6.0) : 3.0);
        }
        const std::string basilan = isaretli ? m[2].str() : cikti;
        EXPECT_FALSE(basilan.empty());

        // Basılan metin ya adın kendisi, ya "S. " kısa biçimi, ya da lejantta tam adıyla duran kısaltma.
        pdf::Paragraf p(basilan, hucre_stili(f.font_name, boyut));
        const std::string duz = p.duz_metin();
        bool lejantta = false, secmeli_lejantta = false;
        for (const auto& [k, t] : s.kullanilan_kisaltmalar) {
            lejantta |= tek_bosluk(f.tr_temizle(k)) == duz && t == kirp(ad);
            secmeli_lejantta |= k == "S." && t == "Seçmeli";
        }
        const bool kisa_bicim = !lejantta && duz.starts_with("S. ");
        EXPECT_TRUE(duz == tek_bosluk(f.tr_temizle(kirp(ad))) || kisa_bicim || lejantta);
        if (kisa_bicim) {
            EXPECT_TRUE(secmeli_lejantta);
        }

        // Yazıcı adı iki satıra kaydırır ve hiçbir satır hücreden taşmaz; taşmaya
        // yalnız taban boyutunda bile sığmayan kısaltma (kurulamadıysa adın kendisi) izinlidir.
        p.sar(sutun - 6, 1e6);
        const bool kisaltilamaz = cizelge::kisaltma_kur(kirp(ad)) == kirp(ad);
        const bool tabanda_kisaltma =
            (lejantta || kisaltilamaz) && boyut == (seviye >= 4 ? 3.0 : seviye == 3 ? 6.5 : font_size);
        if (!tabanda_kisaltma) {
            EXPECT_LE(p.satir_sayisi(), 2);
            EXPECT_LE(p.en_genis_satir(), sutun - 6 + 1e-6);
        }
    }
}

// Ondalık ayırıcısı virgül olan yerel ayarda (okulun tr_TR sistemi) da font
// işaretindeki boyut noktalıdır ve yazıcı onu aynı boyutta okur. Böyle bir
// yerel ayar kurulamazsa denenemez.
TEST(Kisaltma, BoyutYerelAyardanBagimsiz) {
    std::optional<test::VirgulluYerelAyar> virgul(std::in_place);
    const std::string virgullu = virgul->ad();
    if (virgullu.empty()) GTEST_SKIP() << "virgüllü yerel ayar kurulamadı";

    const std::string font = get_pdf_fonts().font_name;
    const double w = g1("Astronomi", font);
    const std::string cikti = sigdirici(w * 6.6, 3, 8.0).kisalt_ders("Astronomi", 1, 2);
    pdf::Paragraf p(cikti, hucre_stili(font, 8.0));
    p.sar(1000, 1000);
    const double genislik = p.en_genis_satir();
    virgul.reset();
    EXPECT_EQ(cikti, font_isareti(font, "6.5", "Astronomi")) << virgullu;
    EXPECT_NEAR(genislik, w * 6.5, 1e-6) << virgullu;
}
