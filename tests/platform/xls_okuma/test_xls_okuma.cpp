// .xls okuyucu: python3-xlwt ve LibreOffice ile üretilmiş dosyalar
// (fikstur_uret.py, libreoffice/uret.py), bağımsız okuyucu python3-xlrd ile
// hücre hücre karşılaştırma ve kurcalanmış dosyalar.
#include "platform/xls_okuma/xls_okuma.h"

#include "ortak/test_yardimci.h"
#include "platform/dosya_goruntusu/dosya_goruntusu.h"
#include "servisler/guvenlik/alt_surec.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

using xls_okuma::HucreDegeri;
using xls_okuma::XlsOkumaHatasi;

namespace fs = std::filesystem;

namespace {

fs::path fikstur(const std::string& ad) { return test::kaynak_agaci() / "tests/platform/xls_okuma" / ad; }

const HucreDegeri BOS{};
HucreDegeri s(double d) { return d; }
HucreDegeri m(const char* t) { return std::string(t); }

std::string hata_metni(const fs::path& yol) {
    try {
        xls_okuma::ilk_sayfayi_oku(yol.string());
    } catch (const XlsOkumaHatasi& h) {
        return h.what();
    }
    return "(hata yok)";
}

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

// LibreOffice'in yazdığı kitapta bağımsız okuyucudan da önce bilinen değerler:
// boş metin hücresi, formülün saklanan sonucu, tarih biçimindeki tarih-saat,
// birleştirilmiş başlık ve sondaki biçimli boş satırlar boyutu büyütmez.
TEST(XlsOkuma, LibreOfficeKitabindaBilinenDegerler) {
    const auto sayfa = xls_okuma::ilk_sayfayi_oku(fikstur("libreoffice/karma_tablo.xls").string());
    ASSERT_EQ(sayfa.satir_sayisi(), 8);   // biçimli boş satırlar ve ikinci sayfa yok
    for (const auto& satir : sayfa.satirlar) ASSERT_EQ(satir.size(), 6u);   // A1:G1 birleşik olsa da
    EXPECT_EQ(sayfa.satirlar[0][0], m("9. SINIF / A ŞUBESİ SINIF LİSTESİ"));
    EXPECT_EQ(sayfa.satirlar[3][3], m(""));                       // boş metin, boş hücre değil
    ASSERT_TRUE(std::holds_alternative<double>(sayfa.satirlar[3][5]));
    EXPECT_NEAR(std::get<double>(sayfa.satirlar[3][5]), 40179.0 + 10.25 / 24.0, 1e-9);   // 2010-01-01 10:15
    EXPECT_EQ(sayfa.satirlar[4][3], s(202));                      // =A4+200
    EXPECT_EQ(sayfa.satirlar[4][5], s(0.4375));                   // 10:30
    EXPECT_EQ(sayfa.satirlar[6][0], s(1));                        // DOĞRU
    EXPECT_EQ(sayfa.satirlar[6][1], s(0));                        // YANLIŞ
    EXPECT_EQ(sayfa.satirlar[6][3], BOS);                         // =1/0: hata sonucu boş
    EXPECT_EQ(sayfa.satirlar[7][4], BOS);
}

// --- Bağımsız okuyucu (python3-xlrd) ile karşılaştırma ------------------------
//
// "İlk sayfanın satırları" xlrd'nin biçim bilgisi yüklenmeden verdiğidir:
// sayfa sayısı nrows x ncols; değer taşıyan en alttaki/en sağdaki hücreye kadar,
// kısa satırlar boş hücreyle tamamlanır. Biçimli boş hücreler, birleştirilmiş
// alanlar ve boyut kaydı hesaba girmez. Hücreler: metin -> metin; sayı, tarih,
// mantıksal -> aynı double (bit bit); boş -> boş; hata (xlrd'de hata kodu) -> boş.

struct XlrdSayfasi {
    long long satir = 0, sutun = 0;
    std::vector<std::vector<HucreDegeri>> satirlar;
};

int python_calistir(const std::vector<std::string>& argumanlar) {
    std::vector<std::string> kopya = argumanlar;
    std::vector<char*> argv;
    for (auto& a : kopya) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv("/usr/bin/python3", argv.data());
        _exit(127);
    }
    int durum = 0;
    waitpid(pid, &durum, 0);
    return WIFEXITED(durum) ? WEXITSTATUS(durum) : -1;
}

std::string onaltilidan(const std::string& h) {
    std::string s;
    for (size_t i = 0; i + 1 < h.size(); i += 2) s += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return s;
}

XlrdSayfasi xlrd_ile_oku(const fs::path& xls, const fs::path& cikti) {
    const int kod = python_calistir(
        {"/usr/bin/python3", fikstur("xlrd_dokum.py").string(), xls.string(), cikti.string()});
    if (kod != 0) throw std::runtime_error("xlrd okuyamadı (çıkış " + std::to_string(kod) + "): " + xls.string());
    std::ifstream f(cikti);
    XlrdSayfasi x;
    f >> x.satir >> x.sutun;
    x.satirlar.assign(static_cast<size_t>(x.satir), std::vector<HucreDegeri>(static_cast<size_t>(x.sutun)));
    std::string satir;
    std::getline(f, satir);
    while (std::getline(f, satir)) {
        std::istringstream ss(satir);
        size_t r = 0, c = 0;
        std::string tur, deger;
        ss >> r >> c >> tur >> deger;
        HucreDegeri& h = x.satirlar.at(r).at(c);
        if (tur == "M") h = onaltilidan(deger);
        else if (tur == "S") h = std::strtod(deger.c_str(), nullptr);   // float.hex(): tam değer
        else h = std::monostate{};                                     // B ve H
    }
    return x;
}

std::string goster(const HucreDegeri& h) {
    if (const double* d = std::get_if<double>(&h)) {
        char b[64];
        std::snprintf(b, sizeof b, "sayı %.17g", *d);
        return b;
    }
    if (const std::string* t = std::get_if<std::string>(&h)) return "metin \"" + t->substr(0, 40) + "\"";
    return "boş";
}

bool ayni(const HucreDegeri& a, const HucreDegeri& b) {
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    if (x && y) return std::memcmp(x, y, sizeof(double)) == 0;   // -0.0 ile 0.0 da ayrılır
    return a == b;
}

TEST(XlsOkuma, BagimsizOkuyucuIleHucreHucreAyni) {
    test::GeciciEv ev;
    const fs::path liste = test::kaynak_agaci() / "tests/servisler/liste_tablo_okuyucu";
    const std::vector<fs::path> kitaplar = {
        // python3-xlwt
        fikstur("ogrenci_listesi.xls"), fikstur("tarih_1904.xls"), fikstur("xlwt_karma.xls"),
        fikstur("kucuk_akis.xls"),   // aynı kayıtlar, bileşik dosyanın küçük akış kabında
        // elle eklenmiş formül sonuçları (STRING ve CONTINUE kayıtlı metin, mantıksal,
        // hata, boş metin, sayı) ve LABEL kayıtları
        fikstur("formul_sonuclari.xls"),
        liste / "tam_liste.xls", liste / "guncel_liste.xls",
        // LibreOffice Calc ("MS Excel 97")
        fikstur("libreoffice/karma_tablo.xls"), fikstur("libreoffice/uzun_liste.xls"),
        fikstur("libreoffice/sinif_listesi.xls"),
    };
    for (const fs::path& kitap : kitaplar) {
        SCOPED_TRACE(kitap.filename().string());
        const XlrdSayfasi beklenen = xlrd_ile_oku(kitap, ev.yol() / "xlrd.txt");
        const auto sayfa = xls_okuma::ilk_sayfayi_oku(kitap.string());
        ASSERT_EQ(sayfa.satir_sayisi(), beklenen.satir);
        int farkli = 0;
        for (size_t r = 0; r < sayfa.satirlar.size(); ++r) {
            ASSERT_EQ(static_cast<long long>(sayfa.satirlar[r].size()), beklenen.sutun) << "satır " << r;
            for (size_t c = 0; c < sayfa.satirlar[r].size(); ++c)
                if (!ayni(sayfa.satirlar[r][c], beklenen.satirlar[r][c]) && ++farkli <= 10)
                    ADD_FAILURE() << "(" << r << ", " << c << "): " << goster(sayfa.satirlar[r][c]) << ", xlrd "
                                  << goster(beklenen.satirlar[r][c]);
        }
        EXPECT_EQ(farkli, 0);
    }
}

// --- Geri çevrilen dosyalar -----------------------------------------------------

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
}

// Okuma izni olmayan dosya ve girme izni olmayan klasördeki dosya: ikisi de
// vardır; "izniniz yok" denir (açılamadı ya da bulunamadı değil). Root
// izinleri aştığından root olarak çalışan takımda okuma izinsiz kullanıcıya
// (nobody) geçen bir çocukta yapılır.
TEST(XlsOkuma, OkumaIzniOlmayanDosyaIzinYokDiyeReddedilir) {
    test::GeciciEv ev;
    const fs::path kapali = ev.yol() / "kapali";
    fs::create_directories(kapali);
    const fs::path okunamayan = ev.yol() / "liste.xls", klasorde = kapali / "liste.xls";
    fs::copy_file(fikstur("ogrenci_listesi.xls"), okunamayan);
    fs::copy_file(fikstur("ogrenci_listesi.xls"), klasorde);
    test::izinsiz_kullaniciya_devret(ev.yol());
    fs::permissions(okunamayan, fs::perms::none);
    fs::permissions(kapali, fs::perms::none);
    const std::string beklenen = dosya_goruntusu::izin_yok_metni("Excel dosyası okunmadı: liste.xls");
    test::AltSurecSecenekleri izinsiz;
    izinsiz.izinsiz = true;
    for (const fs::path& yol : {okunamayan, klasorde}) {
        SCOPED_TRACE(yol);
        EXPECT_EQ(test::alt_surecte(izinsiz, [&] {
                      const std::string metin = hata_metni(yol);
                      if (metin == beklenen) return 0;
                      std::cerr << metin << std::endl;
                      return 1;
                  }),
                  0);
    }
    fs::permissions(kapali, fs::perms::owner_all);
}

// ogrenci_listesi.xls'in baytlarında bir yeri değiştirip yeni dosya yazar.
fs::path degistir(const fs::path& klasor, const char* ad, const std::function<void(std::string&)>& degisiklik) {
    std::string d = test::dosya_oku(fikstur("ogrenci_listesi.xls"));
    degisiklik(d);
    test::dosya_yaz(klasor / ad, d);
    return klasor / ad;
}

// "Workbook" akışının dizin girdisindeki adı değiştirir (UTF-16, 0 ile biten).
void akis_adi(std::string& d, const std::u16string& yeni) {
    const std::string eski("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    const size_t i = d.find(eski);
    ASSERT_NE(i, std::string::npos);
    std::string ad(64, '\0');
    for (size_t k = 0; k < yeni.size(); ++k) {
        ad[2 * k] = static_cast<char>(yeni[k] & 0xFF);
        ad[2 * k + 1] = static_cast<char>(yeni[k] >> 8);
    }
    d.replace(i, 64, ad);
    const uint16_t uzunluk = static_cast<uint16_t>(2 * (yeni.size() + 1));
    d[i + 64] = static_cast<char>(uzunluk & 0xFF);
    d[i + 65] = static_cast<char>(uzunluk >> 8);
}

// Çalışma kitabı akışındaki (xlwt onu 512. bayttan bitişik yazar) 'tur' kayıtlarının konumları.
std::vector<size_t> kayit_konumlari(const std::string& d, uint16_t tur) {
    std::vector<size_t> konumlar;
    for (size_t p = 512; p + 4 <= d.size();) {
        const auto b = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(d[i])); };
        const size_t t = b(p) | (b(p + 1) << 8), n = b(p + 2) | (b(p + 3) << 8);
        if (t == 0 && n == 0) break;
        if (t == tur) konumlar.push_back(p);
        p += 4 + n;
    }
    return konumlar;
}
size_t kayit_konumu(const std::string& d, uint16_t tur) { return kayit_konumlari(d, tur).at(0); }

TEST(XlsOkuma, KurcalanmisVeDesteklenmeyenDosyalarAcikMesajlaReddedilir) {
    test::GeciciEv ev;
    const fs::path k = ev.yol();
    const std::string bozuk = "Excel (.xls) dosyası açılamadı; dosya bozuk ya da desteklenmeyen bir sürümde olabilir: ";
    auto yarim = [](const std::string& ad) {
        return "Excel dosyası okunmadı: " + ad +
               "\n\nDosya tamamen yazılmamış görünüyor: sonu eksik. Bir kopyalama, indirme ya da kaydetme henüz "
               "bitmemiş olabilir. Bitmesini bekleyip dosyayı yeniden seçin. Hiçbir şey değişmedi.";
    };
    struct Durum {
        fs::path yol;
        std::string mesaj;
    };
    const std::vector<Durum> durumlar = {
        // 5,6 KB'lık dosya 131.098 x 20 hücre bildirir: ayırmadan geri çevrilir.
        {fikstur("buyuk_boyut.xls"),
         "Excel (.xls) dosyası bir sınıf listesi için fazla büyük (ilk sayfa 131.098 satır × 20 sütun); en çok "
         "30.000 satır, 256 sütun ve 1.000.000 hücre okunur: buyuk_boyut.xls"},
        // Paylaşılan metin tablosundaki metin kaydının sonundan taşar.
        {fikstur("tasan_metin.xls"), bozuk + "tasan_metin.xls"},
        // Dizin girdisinin adı 64 baytlık alanından taşar.
        {fikstur("tasan_ad.xls"), bozuk + "tasan_ad.xls"},
        // Sonu eksik dosya (yarım kopya): bozuk denmez, yazmanın bitmesi beklenir.
        {degistir(k, "kisa.xls", [](std::string& d) { d.resize(600); }), yarim("kisa.xls")},
        {degistir(k, "yarim.xls", [](std::string& d) { d.resize(d.size() / 2 / 512 * 512); }), yarim("yarim.xls")},
        {degistir(k, "son_sektor.xls", [](std::string& d) { d.resize(d.size() - 512); }), yarim("son_sektor.xls")},
        {degistir(k, "parola.xls",
                  [](std::string& d) {   // BOF'tan sonraki ilk kayıt FILEPASS olur
                      const size_t bof = kayit_konumu(d, 0x0809);
                      const size_t sonraki = bof + 4 + static_cast<unsigned char>(d[bof + 2]);
                      d[sonraki] = 0x2F;
                      d[sonraki + 1] = 0x00;
                  }),
         "Excel (.xls) dosyası parola ile korunduğu için okunamadı: parola.xls"},
        {degistir(k, "sifreli_xlsx.xls", [](std::string& d) { akis_adi(d, u"EncryptedPackage"); }),
         "Excel (.xls) dosyası parola ile korunduğu için okunamadı: sifreli_xlsx.xls"},
        {degistir(k, "excel95.xls", [](std::string& d) { d[kayit_konumu(d, 0x0809) + 5] = 0x05; }),
         "Excel (.xls) dosyası desteklenmeyen eski bir Excel sürümünde (Excel 95 ya da öncesi) kaydedilmiş: "
         "excel95.xls\nDosyayı Excel 97-2003 Çalışma Kitabı (.xls) olarak yeniden kaydedin."},
        {degistir(k, "book.xls", [](std::string& d) { akis_adi(d, u"Book"); }),
         "Excel (.xls) dosyası desteklenmeyen eski bir Excel sürümünde (Excel 95 ya da öncesi) kaydedilmiş: "
         "book.xls\nDosyayı Excel 97-2003 Çalışma Kitabı (.xls) olarak yeniden kaydedin."},
        {degistir(k, "word.xls", [](std::string& d) { akis_adi(d, u"WordDocument"); }),
         "Bu dosya eski Excel çalışma kitabı (.xls) biçiminde değil: word.xls\nYalnızca .xls dosyaları okunabilir; "
         ".xlsx ve .csv dosyaları desteklenmez. Listeyi e-Okul'dan Excel (.xls) olarak yeniden alın."},
        {degistir(k, "sayfasiz.xls",
                  [](std::string& d) {   // iki sayfa da grafik sayfası olur
                      for (size_t p : kayit_konumlari(d, 0x0085)) d[p + 4 + 5] = 0x02;
                  }),
         "Excel (.xls) dosyasında okunacak sayfa bulunamadı: sayfasiz.xls"},
    };
    for (const Durum& d : durumlar) EXPECT_EQ(hata_metni(d.yol), d.mesaj);
}

}  // namespace
