// .xls okuyucu: python3-xlwt ile üretilmiş dosyalar (fikstur_uret.py).
#include "platform/xls_okuma/xls_okuma.h"

#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <filesystem>

using xls_okuma::HucreDegeri;
using xls_okuma::XlsOkumaHatasi;

namespace fs = std::filesystem;

namespace {

fs::path fikstur(const std::string& ad) { return test::kaynak_agaci() / "tests/platform/xls_okuma" / ad; }

const HucreDegeri BOS{};
HucreDegeri s(double d) { return d; }
HucreDegeri m(const char* t) { return std::string(t); }

TEST(XlsOkuma, IlkSayfaDegerTurleriyle) {
    const auto sayfa = xls_okuma::ilk_sayfayi_oku(fikstur("ogrenci_listesi.xls").string());
    ASSERT_EQ(sayfa.satir_sayisi(), 6);
    const std::vector<std::vector<HucreDegeri>> beklenen = {
        {m("9. SINIF / A ŞUBESİ SINIF LİSTESİ"), BOS, BOS, BOS, BOS, BOS},
        {m("S.No"), m("Okul No"), m("Adı"), m("Soyadı"), m("Cinsiyet"), m("Doğum Tarihi")},
        // 2009-03-04: 1899-12-30'dan beri 39876. gün
        {s(1), s(1234), m("Ayşe"), m("Yılmaz"), m("Kız"), s(39876)},
        // metin olarak yazılmış sayı metin kalır; yazılmamış hücre boş
        {s(2), m("0456"), m("Mehmet"), m("Öz"), m("Erkek"), BOS},
        // 2009-12-31 18:00 -> 40178.75
        {s(3), s(123456789), m("İsmail Işık"), BOS, m("Erkek"), s(40178.75)},
        {s(4), s(2.5), m("Zeynep"), m("Kaya"), m("Kız"), s(-7)},
    };
    EXPECT_EQ(sayfa.satirlar, beklenen);
}

TEST(XlsOkuma, Tarih1904Sistemi) {
    const auto sayfa = xls_okuma::ilk_sayfayi_oku(fikstur("tarih_1904.xls").string());
    ASSERT_EQ(sayfa.satir_sayisi(), 1);
    EXPECT_EQ(sayfa.satirlar[0], std::vector<HucreDegeri>{s(38414)});   // 1904-01-01'den beri
}

TEST(XlsOkuma, XlsOlmayanDosyaHicbirSeyOkumadanReddedilir) {
    test::GeciciEv ev;
    const fs::path k = ev.yol();
    test::dosya_yaz(k / "liste.xlsx", "PK\x03\x04 bir zip");
    test::dosya_yaz(k / "liste.csv", "S.No;Okul No;Adı\n1;123;Ayşe\n");
    test::dosya_yaz(k / "LISTE.XLSX", "");                    // uzantı büyük harfle; içerik bakılmadan
    test::dosya_yaz(k / "gizli_xlsx.xls", "PK\x03\x04 adı .xls ama içi zip");
    test::dosya_yaz(k / "metin.xls", "Ad\tSoyad\n");
    // Var olmayan .xlsx de uzantısından reddedilir: dosyaya hiç dokunulmaz.
    for (const char* ad : {"liste.xlsx", "liste.csv", "LISTE.XLSX", "gizli_xlsx.xls", "metin.xls", "yok.xlsx"}) {
        try {
            xls_okuma::ilk_sayfayi_oku((k / ad).string());
            ADD_FAILURE() << ad << " okunmamalıydı";
        } catch (const XlsOkumaHatasi& h) {
            EXPECT_NE(std::string(h.what()).find("eski Excel çalışma kitabı (.xls) biçiminde değil"), std::string::npos)
                << ad << ": " << h.what();
        }
    }
    EXPECT_THROW(xls_okuma::ilk_sayfayi_oku((k / "yok.xls").string()), XlsOkumaHatasi);
    // Başı OLE2 imzası, gerisi çöp.
    test::dosya_yaz(k / "bozuk.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x'));
    EXPECT_THROW(xls_okuma::ilk_sayfayi_oku((k / "bozuk.xls").string()), XlsOkumaHatasi);
}

}  // namespace
