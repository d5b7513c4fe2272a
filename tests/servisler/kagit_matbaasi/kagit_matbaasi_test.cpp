// Sınav kâğıtları: küçük bir kayıttan ve üretilen soru PDF'lerinden birleşik
// dosya; sayfa düzeni, kutu metinleri (pdftotext/pdfinfo/poppler), hata yolları
// ve geri çağrı sırası.
#include "servisler/yerlesim_kayitlari/json_model_kopru.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/kagit_matbaasi/kagit_matbaasi.h"

#include "ortak/test_yardimci.h"
#include "servisler/kagit_matbaasi/gorunum_sablonlari.h"
#include "servisler/kagit_matbaasi/soru_kagidi.h"
#include "servisler/kagit_matbaasi/taranmis_sablon.h"
#include "platform/pdf_duzen/pdf_inceleme.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "platform/pdf_okuma/notlu_pdf.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <poppler-qt6.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <set>
#include <sys/file.h>
#include <unistd.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace kagit;

namespace {

KayitJson ogr(const std::string& sinif, const std::string& no, const std::string& ad, const std::string& ders) {
    return KayitJson{{"id", 1}, {"no", no}, {"ad", ad}, {"cinsiyet", "Kız"}, {"sinif", sinif}, {"ozel_durum", "Normal"}, {"ders", ders}};
}
KayitJson koltuk(int x, int y, KayitJson o = nullptr) { return KayitJson{{"x", x}, {"y", y}, {"ogr", std::move(o)}}; }

// Olaylar: "P|ust|alt|oran", "S|mesaj|yol", "E|mesaj".
struct Kayitci {
    std::vector<std::string> olaylar;
    std::vector<double> oranlar;
    std::string son_hata, son_basari, yol;
    bool basari_firlat = false;
    bool ilerlemede_bellek_yetmesin = false;   // üretimin ortasında std::bad_alloc
    IlerlemeBildirimi ilerleme() {
        return [this](const std::string& u, const std::string& a, double o) {
            olaylar.push_back("P|" + u + "|" + a);
            oranlar.push_back(o);
            if (ilerlemede_bellek_yetmesin) throw std::bad_alloc();
        };
    }
    BasariBildirimi basari() {
        return [this](const std::string& m, const std::string& y) {
            olaylar.push_back("S");
            son_basari = m;
            yol = y;
            if (basari_firlat) throw std::runtime_error("görüntüleyici kapandı");
        };
    }
    HataBildirimi hata() {
        return [this](const std::string& m) {
            olaylar.push_back("E");
            son_hata = m;
        };
    }
    int say(char c) const {
        int n = 0;
        for (const auto& o : olaylar) n += o[0] == c;
        return n;
    }
};

std::string pdfinfo_sayfa(const std::string& yol) {
    const std::string s = inceleme::arac("pdfinfo", {QString::fromStdString(yol)});
    const auto i = s.find("Pages:");
    if (i == std::string::npos) return "";
    std::stringstream ss(s.substr(i + 6));
    std::string n;
    ss >> n;
    return n;
}

// Tek sayfa metni (1'den sayılır).
std::string sayfa_metni(const std::string& yol, int sayfa) {
    return inceleme::arac("pdftotext", {"-f", QString::number(sayfa), "-l", QString::number(sayfa), QString::fromStdString(yol), "-"});
}

QByteArray oku(const std::string& yol) {
    QFile f(QString::fromStdString(yol));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

KayitJson ornek_kayit();

class KagitMatbaasi : public ::testing::Test {
protected:
    void SetUp() override {
        kayit_merkezi_yukle();
        veritabanini_hazirla();
        ayar_kaydet("okul_adi", "Şişli Anadolu Lisesi");
        ayar_kaydet("egitim_yili_yil", "2025-2026");
    }
    void TearDown() override { dosya_yoklayici_kur(nullptr); }

    // `sayfa` sayfalık bir soru kâğıdı (A4, her sayfada "SORU n").
    std::string soru_pdf(const std::string& ad, int sayfa) { return test::soru_kagidi_yaz(ev_.yol(), ad, sayfa); }
    void sablon_ekle(const std::string& kayit, const std::string& ders, const std::string& yol,
                     const std::string& ogr_kutu = R"({"x0": 0.05, "y0": 0.03, "x1": 0.45, "y1": 0.12})",
                     const std::string& sinav_kutu = R"({"x0": 0.55, "y0": 0.03, "x1": 0.95, "y1": 0.12})") {
        vt::Baglanti b;
        b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                   {kayit, ders, yol, ogr_kutu, sinav_kutu});
    }
    void calistir(const KayitJson& kayit, const std::string& ad, const std::vector<std::string>& dersler, bool gozetmen = true) {
        sinav_kagitlarini_bas(kayit, ad, dersler, gozetmen, k_.ilerleme(), k_.basari(), k_.hata());
    }
    // `sablon` "9 MATEMATİK"in şablonu olarak kendi kaydında ("12.01.2026 - `ad`") basılır
    // (geri çağrılar baştan): kâğıtların yolu.
    std::string kendi_kaydinda_bas(const std::string& ad, const std::string& sablon, const std::string& ogr_kutu,
                                   const std::string& sinav_kutu) {
        const std::string kayit = "12.01.2026 - " + ad;
        sablon_ekle(kayit, "9 MATEMATİK", sablon, ogr_kutu, sinav_kutu);
        k_ = Kayitci{};
        calistir(ornek_kayit(), kayit, {"9 MATEMATİK"});
        return kagit_dosya_yolu(kayit);
    }

    test::GeciciEv ev_;
    Kayitci k_;
};

const std::string KAYIT = "12.01.2026 - 3. Ders";

// İki salon (10-A kayıtta önce), bir boş salon, "_" ile başlayan bir üst anahtar.
KayitJson ornek_kayit() {
    KayitJson k = KayitJson::object();
    k["10-A"] = {{"A1", koltuk(0, 1, ogr("10-A", "30", "Çağla Öztürk", "MATEMATİK"))},
                 {"B1", koltuk(1, 1, ogr("10-A", "31", "Ilgın Işık", "FİZİK"))},
                 {"_gozetmen", "AYŞE NUR KAYA"}};
    k["_bilgi"] = {{"A1", koltuk(0, 1, ogr("9-A", "1", "Gizli", "MATEMATİK"))}};
    k["Konferans"] = {{"A1", koltuk(0, 1)}, {"B1", koltuk(1, 1, KayitJson::object())}, {"_gozetmen", "Ali Veli"}};
    k["9-A"] = {{"B1", koltuk(1, 1, ogr("9-A", "103", "Şule Ağca", "MATEMATİK"))},
                {"A2", koltuk(0, 2, ogr("9-A", "102", "Ümit Güneş", "MATEMATİK"))},
                {"A1", koltuk(0, 1, ogr("9-A", "101", "Derya Çınar", "MATEMATİK"))}};
    return k;
}

}  // namespace

TEST_F(KagitMatbaasi, BirlesikDosyaSayfaDuzeniKutuMetinleriVeGeriCagrilar) {
    sablon_ekle(KAYIT, "9 MATEMATİK", soru_pdf("mat9.pdf", 1));
    sablon_ekle(KAYIT, "10 MATEMATİK", soru_pdf("mat10.pdf", 1));
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK", "10 FİZİK", "10 MATEMATİK"});

    const std::string yol = (fs::path(ARSIV_KAGITLAR()) / "Sinav_Kagitlari_12_01_2026_3_Ders.pdf").string();
    ASSERT_EQ(k_.son_hata, "");
    EXPECT_EQ(k_.yol, yol);
    EXPECT_EQ(k_.son_basari, "'" + KAYIT + "' oturumu için 9 MATEMATİK, 10 MATEMATİK kağıtları başarıyla hazırlandı!\n\nDosya: " + yol);

    // İlerleme her dolu koltuk için (şablonsuz FİZİK dahil), sonra tek başarı.
    const std::vector<std::string> beklenen{
        "P|Salon: 9-A|İşleniyor: Derya Çınar (1/5)", "P|Salon: 9-A|İşleniyor: Ümit Güneş (2/5)",
        "P|Salon: 9-A|İşleniyor: Şule Ağca (3/5)",   "P|Salon: 10-A|İşleniyor: Çağla Öztürk (4/5)",
        "P|Salon: 10-A|İşleniyor: Ilgın Işık (5/5)", "S"};
    EXPECT_EQ(k_.olaylar, beklenen);
    ASSERT_EQ(k_.oranlar.size(), 5u);
    EXPECT_DOUBLE_EQ(k_.oranlar.front(), 0.2);
    EXPECT_DOUBLE_EQ(k_.oranlar.back(), 1.0);

    // 2 şablon kopyası x 2 + (9-A: çizelge 2 + 3 kâğıt x 2) + (10-A: çizelge 2 + 1 kâğıt x 2) = 16.
    EXPECT_EQ(pdfinfo_sayfa(yol), "16");
    EXPECT_NE(sayfa_metni(yol, 1).find("SORU 1"), std::string::npos);
    EXPECT_EQ(sayfa_metni(yol, 1).find("Sınıfı"), std::string::npos);   // kopya baskısız
    EXPECT_EQ(sayfa_metni(yol, 2).find_first_not_of(" \n\f"), std::string::npos);   // boş dolgu sayfası

    const std::string cizelge = sayfa_metni(yol, 5);
    EXPECT_NE(cizelge.find("9-A Sınav Salonu Yoklama Çizelgesi"), std::string::npos);
    EXPECT_NE(cizelge.find("ŞİŞLİ ANADOLU LİSESİ"), std::string::npos);
    EXPECT_NE(cizelge.find("SINAV TARİHİ: 12.01.2026 Pazartesi"), std::string::npos);
    EXPECT_NE(cizelge.find("SINAV SAATİ: 3. Ders"), std::string::npos);
    EXPECT_NE(cizelge.find("BOŞ (Görevli Yok)"), std::string::npos);   // 9-A'nın gözetmeni yok
    EXPECT_NE(cizelge.find("................................"), std::string::npos);   // müdür yok
    {
        // Koltuk sırası A1, A2, B1: satırlar sayfada yukarıdan aşağı.
        const inceleme::Pdf pdf(oku(yol));
        const QRectF a1 = pdf.ifade(4, "Derya Çınar"), a2 = pdf.ifade(4, "Ümit Güneş"), b1 = pdf.ifade(4, "Şule Ağca");
        ASSERT_FALSE(a1.isNull() || a2.isNull() || b1.isNull()) << cizelge;
        EXPECT_GT(a2.top(), a1.bottom());
        EXPECT_GT(b1.top(), a2.bottom());
    }

    // 9-A'nın ilk kâğıdı (A1) sayfa 7: öğrenci kutusu ve sınav kutusu; gözetmen satırı yok.
    const std::string kagit = sayfa_metni(yol, 7);
    EXPECT_NE(kagit.find("SORU 1"), std::string::npos);
    EXPECT_NE(kagit.find("Derya Çınar"), std::string::npos);
    EXPECT_NE(kagit.find("Sınıfı: 9-A"), std::string::npos);
    EXPECT_NE(kagit.find("No: 101"), std::string::npos);
    EXPECT_NE(kagit.find("S. Tarihi: 12.01.2026"), std::string::npos);
    EXPECT_EQ(kagit.find("Pazartesi"), std::string::npos);
    EXPECT_NE(kagit.find("S. Salonu: 9-A _ A1"), std::string::npos);
    EXPECT_EQ(kagit.find("Göz."), std::string::npos);
    EXPECT_EQ(sayfa_metni(yol, 8).find_first_not_of(" \n\f"), std::string::npos);

    // 10-A: çizelge sayfa 13, Çağla'nın kâğıdı sayfa 15 (gözetmen kısaltmasıyla); FİZİK kâğıdı yok.
    EXPECT_NE(sayfa_metni(yol, 13).find("10-A Sınav Salonu Yoklama Çizelgesi"), std::string::npos);
    EXPECT_NE(sayfa_metni(yol, 13).find("Ilgın Işık"), std::string::npos);
    const std::string kagit10 = sayfa_metni(yol, 15);
    EXPECT_NE(kagit10.find("Çağla Öztürk"), std::string::npos);
    EXPECT_NE(kagit10.find("S. Salonu: 10-A _ A1"), std::string::npos);
    EXPECT_NE(kagit10.find("Göz. A. N. KAYA"), std::string::npos);
    for (int sayfa = 1; sayfa <= 16; ++sayfa) EXPECT_EQ(sayfa_metni(yol, sayfa).find("Sınıfı: 10-A\nNo: 31"), std::string::npos);

    // İnceleme için kopya (TOVALIN_TEST_CIKTI bir klasörse).
    if (const char* c = std::getenv("TOVALIN_TEST_CIKTI")) fs::copy_file(yol, fs::path(c) / "kagitlar.pdf", fs::copy_options::overwrite_existing);

    // Kutular kesirlerin gösterdiği yerde: öğrenci adı sol-üst kutuda, tarih sağ-üst kutuda.
    inceleme::Pdf p(oku(yol));
    ASSERT_EQ(p.sayfa_sayisi(), 16);
    const QSizeF boy = p.boyut(6);
    const QRectF ad = p.kutu(6, "Derya");
    EXPECT_GE(ad.left(), 0.05 * boy.width());
    EXPECT_LE(ad.right(), 0.45 * boy.width());
    EXPECT_GE(ad.top(), 0.03 * boy.height());
    EXPECT_LE(ad.bottom(), 0.12 * boy.height());
    const QRectF tarih = p.kutu(6, "12.01.2026");
    EXPECT_GE(tarih.left(), 0.55 * boy.width());
    EXPECT_LE(tarih.right(), 0.95 * boy.width() + 0.5);
}

// Sayfada çizilen resimlerin nesne numaraları (pdfimages -list).
std::vector<std::string> sayfa_resimleri(const std::string& yol, int sayfa) {
    const std::string liste = inceleme::arac(
        "pdfimages", {"-list", "-f", QString::number(sayfa), "-l", QString::number(sayfa), QString::fromStdString(yol)});
    std::vector<std::string> nesneler;
    std::stringstream ss(liste);
    std::string satir;
    while (std::getline(ss, satir)) {
        std::stringstream s(satir);
        std::vector<std::string> alan;
        for (std::string a; s >> a;) alan.push_back(a);
        // page num type width height color comp bpc enc interp object ID ...
        if (alan.size() >= 12 && alan[0] == std::to_string(sayfa)) nesneler.push_back(alan[10] + " " + alan[11]);
    }
    return nesneler;
}

// Şablonun taramaları, yazı yüzleri ve içeriği dosyaya bir kez yazılır;
// her kâğıt onlara başvurur ve yalnız kendi iki kutusunu ekler. Dosya
// şablondan kâğıt başına yalnız birkaç KB büyür; kâğıtların her sayfası
// şablon kopyasının aynı resmini çizer ve ilk sayfası yalnız kendi
// öğrencisinin adını taşır. Sayfa dizisi değişmez.
TEST_F(KagitMatbaasi, SablonBirKezYazilirKagitlarOnaBasvurur) {
    const std::string sablon = test::taranmis_sablon_yaz(ev_.yol(), "tarama.pdf", 4, std::size_t{200} << 10);
    const auto sablon_boyu = fs::file_size(sablon);
    ASSERT_GT(sablon_boyu, std::uintmax_t{500} << 10);
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon);
    const int N = 24;
    KayitJson k = KayitJson::object();
    k["9-A"] = KayitJson::object();
    std::vector<std::string> adlar;
    for (int i = 0; i < N; ++i) {
        adlar.push_back("Öğrenci " + std::to_string(i + 1) + " Çınar");
        k["9-A"][std::string(1, char('A' + i / 12)) + std::to_string(i % 12 + 1)] =
            koltuk(i / 12, i % 12 + 1, ogr("9-A", std::to_string(100 + i), adlar.back(), "MATEMATİK"));
    }
    calistir(k, KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    // Kopya 4 + çizelge 2 + 24 kâğıt x 4.
    ASSERT_EQ(pdfinfo_sayfa(yol), std::to_string(4 + 2 + 4 * N));
    const auto boy = fs::file_size(yol);
    EXPECT_LT(boy, sablon_boyu + std::uintmax_t(N) * (std::uintmax_t{12} << 10) + (std::uintmax_t{64} << 10))
        << "dosya " << boy << " bayt, şablon " << sablon_boyu;

    std::vector<std::vector<std::string>> kopya_resimleri;
    for (int s = 1; s <= 4; ++s) {
        kopya_resimleri.push_back(sayfa_resimleri(yol, s));
        ASSERT_EQ(kopya_resimleri.back().size(), 1u) << s;
        EXPECT_NE(sayfa_metni(yol, s).find("TARAMA " + std::to_string(s)), std::string::npos);
    }
    for (int j : {0, 1, 11, 12, N - 1}) {
        SCOPED_TRACE(adlar[j]);
        const int ilk = 4 + 2 + 4 * j + 1;
        const std::string metin = sayfa_metni(yol, ilk);
        EXPECT_NE(metin.find(adlar[j]), std::string::npos) << metin;
        EXPECT_NE(metin.find("TARAMA 1"), std::string::npos);
        EXPECT_NE(metin.find("No: " + std::to_string(100 + j)), std::string::npos);
        for (int d = 0; d < N; ++d)
            if (d != j) EXPECT_EQ(metin.find(adlar[d] + "\n"), std::string::npos);
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(sayfa_resimleri(yol, ilk + s), kopya_resimleri[std::size_t(s)]) << "sayfa " << ilk + s;
            if (s > 0) {
                const std::string diger = sayfa_metni(yol, ilk + s);
                EXPECT_NE(diger.find("TARAMA " + std::to_string(s + 1)), std::string::npos);
                EXPECT_EQ(diger.find("Sınıfı"), std::string::npos);
            }
        }
    }
}

// Sayfasının çizilmeyen bir anahtarı (/Junk) binlerce nesne gösteren
// şablon: o nesneler kâğıtlara kopyalanmaz; dosya kâğıt başına yine yalnız
// birkaç KB büyür ve kâğıtlar soruyu ve kendi öğrencisini taşır.
TEST_F(KagitMatbaasi, SablonunCizilmeyenNesneleriKagitlaraKopyalanmaz) {
    const std::string sablon = test::cop_nesneli_sablon_yaz(ev_.yol(), "cop.pdf", 20000);
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon);
    const int N = 30;
    KayitJson k = KayitJson::object();
    k["9-A"] = KayitJson::object();
    for (int i = 0; i < N; ++i)
        k["9-A"]["A" + std::to_string(i + 1)] = koltuk(0, i + 1, ogr("9-A", std::to_string(100 + i), "Ad " + std::to_string(i + 1), "MATEMATİK"));
    calistir(k, KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    ASSERT_EQ(pdfinfo_sayfa(yol), std::to_string(2 + 2 + 2 * N));
    // Kopya bloğu şablonu (nesneleriyle en çok bir kez) taşır; her kâğıt
    // yalnız birkaç nesne ekler.
    QPDF q;
    q.setSuppressWarnings(true);
    q.processFile(yol.c_str());
    EXPECT_LT(q.getObjectCount(), std::size_t{20000} + std::size_t(N) * 100 + 1000);
    for (int j : {0, N - 1}) {
        const std::string metin = sayfa_metni(yol, 4 + 2 * j + 1);
        EXPECT_NE(metin.find("SORU 1"), std::string::npos) << metin;
        EXPECT_NE(metin.find("Ad " + std::to_string(j + 1) + "\n"), std::string::npos) << metin;
    }
}

// Görünüşü sayfa sözlüğünden de gelen bir şablon: ilk sayfa döndürülmüş
// (90), kırpılmış (CropBox), saydamlık grubu ve basılır bir notu var, içeriği
// iki akışa bölünmüş (bir sözcük akışların sınırında); üçüncü sayfa 180
// döndürülmüş. Kutusuz şablonun kâğıtları şablonun değişmemiş kopyasıyla
// piksel piksel aynı çizilir (aynı boyut, aynı dönüş, not dahil).
TEST_F(KagitMatbaasi, KagitSayfalariSablonKopyasiylaAyniCizilir) {
    const std::string yol_sablon = (ev_.yol() / "ozel.pdf").string();
    {
        QPDF q;
        q.emptyPDF();
        QPDFObjectHandle font = q.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
        auto akis = [&q](const std::string& icerik) { return QPDFObjectHandle::newStream(&q, icerik); };
        QPDFObjectHandle gorunus = akis("1 0 0 rg 0 0 80 40 re f");
        gorunus.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        gorunus.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        gorunus.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 80 40]"));
        std::vector<QPDFObjectHandle> sayfalar;
        for (int i = 0; i < 3; ++i) {
            QPDFObjectHandle s = q.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
            QPDFObjectHandle k = QPDFObjectHandle::parse("<< /Font << >> >>");
            k.getKey("/Font").replaceKey("/F1", font);
            s.replaceKey("/Resources", k);
            sayfalar.push_back(s);
        }
        QPDFObjectHandle& ilk = sayfalar[0];
        ilk.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 612 792]"));
        ilk.replaceKey("/CropBox", QPDFObjectHandle::parse("[20 20 600 780]"));
        ilk.replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
        ilk.replaceKey("/Group", q.makeIndirectObject(QPDFObjectHandle::parse("<< /S /Transparency /CS /DeviceRGB >>")));
        QPDFObjectHandle icerik = QPDFObjectHandle::newArray();
        icerik.appendItem(akis("q 0.2 0.4 0.8 rg 50 50 200 300 re f Q BT /F1 20 Tf 60 700 Td (SORU "));
        icerik.appendItem(akis("1) Tj ET 0 0 1 RG 5 w 100 100 m 500 600 l S"));
        ilk.replaceKey("/Contents", icerik);
        QPDFObjectHandle not_ = q.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Square /Rect [300 300 380 340] /F 4 >>"));
        QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
        ap.replaceKey("/N", gorunus);
        not_.replaceKey("/AP", ap);
        not_.replaceKey("/P", ilk);
        ilk.replaceKey("/Annots", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{not_}));
        sayfalar[1].replaceKey("/Contents", akis("BT /F1 30 Tf 100 400 Td (SORU 2) Tj ET"));
        sayfalar[2].replaceKey("/Rotate", QPDFObjectHandle::newInteger(180));
        sayfalar[2].replaceKey("/Contents", akis("q 1 0 0 1 10 10 cm BT /F1 30 Tf 100 400 Td (SORU 3) Tj ET"));
        for (auto& s : sayfalar) QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(s), false);
        QPDFWriter w(q, yol_sablon.c_str());
        w.write();
    }
    sablon_ekle(KAYIT, "9 MATEMATİK", yol_sablon, "", "");
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    // Kopya 4 + 9-A: çizelge 2 + 3 kâğıt x 4 + 10-A: çizelge 2.
    ASSERT_EQ(pdfinfo_sayfa(yol), "20");
    const std::unique_ptr<Poppler::Document> belge = Poppler::Document::loadFromData(oku(yol));
    ASSERT_TRUE(belge);
    for (int kagit : {0, 2}) {
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE("kâğıt " + std::to_string(kagit + 1) + ", sayfa " + std::to_string(s + 1));
            const QImage kopya = belge->page(s)->renderToImage(72, 72);
            const QImage kagit_sayfasi = belge->page(4 + 2 + 4 * kagit + s)->renderToImage(72, 72);
            ASSERT_FALSE(kopya.isNull());
            EXPECT_EQ(kopya.size(), kagit_sayfasi.size());
            EXPECT_TRUE(kopya == kagit_sayfasi);
        }
    }
    // Not ve bölünmüş içerik gerçekten çizilir (kopyada da kâğıtta da).
    EXPECT_NE(sayfa_metni(yol, 7).find("SORU 1"), std::string::npos);
    const QImage ilk = belge->page(6)->renderToImage(72, 72);
    int kirmizi = 0;
    for (int y = 0; y < ilk.height(); ++y)
        for (int x = 0; x < ilk.width(); ++x) kirmizi += ilk.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(kirmizi, 1000);
}

// pdftoppm'in çizdiği sayfa (50 dpi; `ad` çizimin geçici dosya adı).
QImage pdftoppm_sayfasi(const std::string& yol, int sayfa, const fs::path& klasor, const std::string& ad) {
    const QString onek = QString::fromStdString((klasor / ad).string());
    inceleme::arac("pdftoppm", {"-r", "50", "-png", "-singlefile", "-f", QString::number(sayfa), "-l", QString::number(sayfa),
                                QString::fromStdString(yol), onek});
    return QImage(onek + ".png");
}

// Notlu bir şablonun (fikstur::notlu_pdf_yaz: kenarlıksız URI bağlantısı,
// görünümsüz serbest metin ve işaretleme, kırmızı anahtar simgeli not,
// açılır not, iç bağlantılar, JavaScript bağlantısı, form alanı, dosya eki)
// değişmemiş kopyası ve her kâğıdı, şablonun sayfaları tek başına nasıl
// çiziliyorsa öyle çizilir (pdftoppm, piksel piksel); URI bağlantıları
// pdfinfo -url'de her kâğıtta listelenir (pdfinfo çökmeden), iç bağlantılar
// kâğıdın kendi sayfalarına gider, JavaScript ve gömülü dosya kâğıtlara geçmez.
TEST_F(KagitMatbaasi, NotluSablonunKagitlariSablonGibiCizilirBaglantilariCalisir) {
    const std::string sablon = (ev_.yol() / "notlu.pdf").string();
    fikstur::notlu_pdf_yaz(sablon);
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon, "", "");
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    // Kopya 2 + 9-A: çizelge 2 + 3 kâğıt x 2 + 10-A: çizelge 2; kâğıtların ilk sayfaları 5, 7, 9.
    ASSERT_EQ(pdfinfo_sayfa(yol), "12");
    const std::vector<int> ilk_sayfalar = {1, 5, 7, 9};

    const QImage sablon_sayfasi[2] = {pdftoppm_sayfasi(sablon, 1, ev_.yol(), "sablon1"),
                                      pdftoppm_sayfasi(sablon, 2, ev_.yol(), "sablon2")};
    ASSERT_FALSE(sablon_sayfasi[0].isNull());
    for (int ilk : ilk_sayfalar)
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE("sayfa " + std::to_string(ilk + s));
            const QImage cizilen = pdftoppm_sayfasi(yol, ilk + s, ev_.yol(), "kagit" + std::to_string(ilk + s));
            EXPECT_EQ(cizilen.size(), sablon_sayfasi[s].size());
            EXPECT_TRUE(cizilen == sablon_sayfasi[s]);
            if (s == 0) EXPECT_NE(sayfa_metni(yol, ilk).find("SERBEST NOT"), std::string::npos);
        }

    // pdfinfo -url: kopyanın ve her kâğıdın ilk sayfasında URI bağlantısı; süreç olağan biter.
    QProcess p;
    p.start("pdfinfo", {"-url", QString::fromStdString(yol)});
    ASSERT_TRUE(p.waitForFinished(test::BEKLEME_SINIRI_MS));
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    ASSERT_EQ(p.exitCode(), 0);
    std::multiset<std::pair<int, std::string>> baglantilar;
    std::stringstream ss(p.readAllStandardOutput().toStdString());
    for (std::string satir; std::getline(ss, satir);) {
        std::stringstream s(satir);
        int sayfa = 0;
        std::string tur, url;
        if (s >> sayfa >> tur >> url) baglantilar.emplace(sayfa, url);
    }
    std::multiset<std::pair<int, std::string>> beklenen;
    for (int ilk : ilk_sayfalar) beklenen.emplace(ilk, "https://ornek.edu.tr/soru");
    EXPECT_EQ(baglantilar, beklenen);

    // İç bağlantılar kâğıdın (kopyanın) kendi sayfalarına gider.
    const std::unique_ptr<Poppler::Document> belge = Poppler::Document::loadFromData(oku(yol));
    ASSERT_TRUE(belge);
    for (int ilk : ilk_sayfalar)
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE("sayfa " + std::to_string(ilk + s));
            std::vector<int> hedefler;
            for (const auto& b : belge->page(ilk + s - 1)->links())
                if (b->linkType() == Poppler::Link::Goto)
                    hedefler.push_back(static_cast<const Poppler::LinkGoto&>(*b).destination().pageNumber());
            // İkinci sayfada adlı hedefli bağlantı ve hedefi bozuk, kenarlıklı bağlantı (kendi sayfasında kalır).
            const std::vector<int> beklenen_hedefler = s == 0 ? std::vector<int>{ilk + 1} : std::vector<int>{ilk, ilk + 1};
            EXPECT_EQ(hedefler, beklenen_hedefler);
        }
    const QByteArray veri = oku(yol);
    for (const char* gitmeli : {"JavaScript", "GIZLI EK VERISI", "calc.exe"}) EXPECT_FALSE(veri.contains(gitmeli)) << gitmeli;
}

// Döndürülmüş (/Rotate 90, 180, 270) ya da kırpılmış (/CropBox) ilk sayfada
// kutular, önizlemenin gösterdiği sayfanın (kırpma kutusu, dönüşüyle)
// kesirleridir: öğrencinin ve sınavın yazıları görünen sayfada çizilen
// kutuların içinde, dik ve eksiksiz durur.
TEST_F(KagitMatbaasi, DonukVeKirpilmisSablondaKutularCizildigiYereBasilir) {
    struct Durum {
        int donme;
        std::string sinif, ad, soyad, no;
    };
    const std::vector<Durum> durumlar = {{90, "9-A", "FATMA", "DOĞAN", "1093"},
                                         {180, "10-A", "ALİ", "YILMAZ", "1094"},
                                         {270, "11-A", "EMRE", "ŞAHİN", "1095"},
                                         {0, "12-A", "ZEYNEP", "KOÇ", "1096"}};
    const SablonKutusu ogr_kutu{0.06, 0.05, 0.50, 0.22}, sinav_kutu{0.52, 0.05, 0.95, 0.22};
    KayitJson k = KayitJson::object();
    for (std::size_t i = 0; i < durumlar.size(); ++i) {
        const Durum& d = durumlar[i];
        const std::string sablon = test::donuk_sablon_yaz(ev_.yol(), "donuk" + std::to_string(d.donme) + ".pdf", d.donme);
        sablon_ekle(KAYIT, sinav_anahtari(d.sinif, "MATEMATİK"), sablon, kutu_yaz(ogr_kutu), kutu_yaz(sinav_kutu));
        k["9-A"]["A" + std::to_string(i + 1)] = koltuk(0, int(i) + 1, ogr(d.sinif, d.no, d.ad + " " + d.soyad, "MATEMATİK"));
    }
    calistir(k, KAYIT, {"9 MATEMATİK", "10 MATEMATİK", "11 MATEMATİK", "12 MATEMATİK"}, false);
    ASSERT_EQ(k_.son_hata, "");
    const inceleme::Pdf p(oku(kagit_dosya_yolu(KAYIT)));
    for (const Durum& d : durumlar) {
        SCOPED_TRACE("/Rotate " + std::to_string(d.donme));
        int sayfa = -1;
        for (int i = 0; i < p.sayfa_sayisi() && sayfa < 0; ++i)
            if (p.kac_kez(i, d.soyad) == 1 && p.kac_kez(i, "SORU") == 1) sayfa = i;
        ASSERT_GE(sayfa, 0);
        // Görünen sayfa: kırpma kutusu (530 x 680), dönüşüyle.
        const QSizeF boy = p.boyut(sayfa);
        const bool yan = d.donme == 90 || d.donme == 270;
        EXPECT_NEAR(boy.width(), yan ? 680 : 530, 0.01);
        EXPECT_NEAR(boy.height(), yan ? 530 : 680, 0.01);
        auto icinde = [&](const SablonKutusu& b, const std::string& kelime) {
            const QRectF r = p.kutu(sayfa, kelime);
            SCOPED_TRACE(kelime);
            ASSERT_FALSE(r.isNull());
            EXPECT_GT(r.width(), r.height());   // dik okunur
            EXPECT_GE(r.left(), b.x0 * boy.width());
            EXPECT_LE(r.right(), b.x1 * boy.width());
            EXPECT_GE(r.top(), b.y0 * boy.height());
            EXPECT_LE(r.bottom(), b.y1 * boy.height());
        };
        for (const std::string& kelime : {d.ad, d.soyad, std::string("Sınıfı:"), d.sinif, d.no}) icinde(ogr_kutu, kelime);
        for (const std::string& kelime : {std::string("Tarihi:"), std::string("12.01.2026"), std::string("Salonu:")})
            icinde(sinav_kutu, kelime);
        // Satırlar yukarıdan aşağı: ad, sınıf, numara.
        EXPECT_LT(p.kutu(sayfa, d.soyad).bottom(), p.kutu(sayfa, "Sınıfı:").top());
        EXPECT_LT(p.kutu(sayfa, "Sınıfı:").bottom(), p.kutu(sayfa, d.no).top());
    }
}

// Birkaç ders anahtarının şablonu aynı dosya (ya da bayt bayt aynı bir
// kopyası): her anahtarın kopya bloğu durur (aynı sayfalar, aynı sırada),
// ama dosyanın taramaları ve içeriği birleşik dosyaya bir kez yazılır; bütün
// bloklar ve kâğıtlar aynı resimleri çizer.
TEST_F(KagitMatbaasi, AyniDosyaBirdenCokAnahtardaBirKezYazilir) {
    const std::string sablon = test::taranmis_sablon_yaz(ev_.yol(), "tarama.pdf", 4, std::size_t{200} << 10);
    const std::string kopya = (ev_.yol() / "tarama_kopyasi.pdf").string();
    fs::copy_file(sablon, kopya);
    const auto sablon_boyu = fs::file_size(sablon);
    const std::vector<std::string> dersler = {"9 MATEMATİK", "10 MATEMATİK", "11 MATEMATİK", "12 MATEMATİK"};
    KayitJson k = KayitJson::object();
    for (std::size_t i = 0; i < dersler.size(); ++i) {
        sablon_ekle(KAYIT, dersler[i], i == 3 ? kopya : sablon);
        for (int j = 0; j < 2; ++j) {
            const std::string sinif = std::to_string(9 + i) + "-A";
            k["9-A"]["A" + std::to_string(2 * i + j + 1)] =
                koltuk(0, int(2 * i + j) + 1, ogr(sinif, std::to_string(100 + 2 * i + j), "Öğrenci " + std::to_string(2 * i + j), "MATEMATİK"));
        }
    }
    calistir(k, KAYIT, dersler);
    ASSERT_EQ(k_.son_hata, "");
    EXPECT_NE(k_.son_basari.find("9 MATEMATİK, 10 MATEMATİK, 11 MATEMATİK, 12 MATEMATİK kağıtları"), std::string::npos);
    const std::string yol = kagit_dosya_yolu(KAYIT);
    // 4 kopya bloğu x 4 + çizelge 2 + 8 kâğıt x 4.
    ASSERT_EQ(pdfinfo_sayfa(yol), "50");
    EXPECT_LT(fs::file_size(yol), sablon_boyu + (std::uintmax_t{256} << 10)) << "şablon " << sablon_boyu;
    std::set<std::string> resimler;
    for (int s = 1; s <= 50; ++s)
        for (const std::string& r : sayfa_resimleri(yol, s)) resimler.insert(r);
    EXPECT_EQ(resimler.size(), 4u);
    for (int s = 1; s <= 16; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NE(sayfa_metni(yol, s).find("TARAMA " + std::to_string((s - 1) % 4 + 1)), std::string::npos);
        EXPECT_EQ(sayfa_resimleri(yol, s), sayfa_resimleri(yol, (s - 1) % 4 + 1));
    }
}

TEST_F(KagitMatbaasi, UcSayfalikSablonVeGozetmensizKutuVeTekKutuluSablon) {
    // Şablon 3 sayfa: kopya 4 sayfa, çizelge 5. sayfada; kâğıt 4 sayfa (3 + boş).
    sablon_ekle(KAYIT, "9 MATEMATİK", soru_pdf("mat9.pdf", 3), R"({"x0": 0.1, "y0": 0.1, "x1": 0.5, "y1": 0.2})", "");
    KayitJson k = KayitJson::object();
    k["9-A"] = {{"A1", koltuk(0, 1, ogr("9-A", "101", "Derya Çınar", "MATEMATİK"))}, {"_gozetmen", "AYŞE NUR KAYA"}};
    calistir(k, KAYIT, {"9 MATEMATİK"}, false);
    const std::string yol = kagit_dosya_yolu(KAYIT);
    ASSERT_EQ(k_.son_hata, "");
    EXPECT_EQ(pdfinfo_sayfa(yol), "10");   // 4 + 2 + 4
    EXPECT_NE(sayfa_metni(yol, 3).find("SORU 3"), std::string::npos);
    EXPECT_NE(sayfa_metni(yol, 5).find("Yoklama"), std::string::npos);
    const std::string kagit = sayfa_metni(yol, 7);
    EXPECT_NE(kagit.find("Derya Çınar"), std::string::npos);
    EXPECT_EQ(kagit.find("S. Tarihi"), std::string::npos);   // sınav kutusu boş: yalnız öğrenci baskısı
    EXPECT_NE(sayfa_metni(yol, 8).find("SORU 2"), std::string::npos);
    EXPECT_EQ(sayfa_metni(yol, 8).find("Derya"), std::string::npos);
}

TEST_F(KagitMatbaasi, DosyaAdiTemizlemeKurali) {
    const std::vector<std::pair<std::string, std::string>> tablo{
        {"12.01.2025 - 3. Ders", "Sinav_Kagitlari_12_01_2025_3_Ders.pdf"},
        {"05.06.2025 - Öğle Şubesi", "Sinav_Kagitlari_05_06_2025_le_ubesi.pdf"},
        {"__a//b..\\c__", "Sinav_Kagitlari_a_b_c.pdf"},
        {"../../etc/passwd", "Sinav_Kagitlari_etc_passwd.pdf"},
        {"", "Sinav_Kagitlari_.pdf"},
    };
    for (const auto& [ad, dosya] : tablo) EXPECT_EQ(kagit_dosya_adi(ad), dosya) << ad;
    EXPECT_EQ(fs::path(kagit_dosya_yolu("../../x")).parent_path(), fs::path(ARSIV_KAGITLAR()));
}

TEST_F(KagitMatbaasi, KullanilabilirSablonYoksaYalnizHataVeKagitYok) {
    // Satırı olan ama dosyası silinmiş şablon hazır sayılmaz.
    sablon_ekle(KAYIT, "9 MATEMATİK", (ev_.yol() / "silinmis.pdf").string());
    sablon_ekle("Başka Kayıt", "10 MATEMATİK", soru_pdf("baska.pdf", 1));
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK", "10 MATEMATİK"});
    EXPECT_EQ(k_.olaylar, std::vector<std::string>{"E"});
    EXPECT_EQ(k_.son_hata, SABLON_YOK_MESAJI);
    EXPECT_EQ(k_.son_hata, "Hiçbir ders için sınav kağıdı şablonu yüklenmemiş!\nLütfen en az bir dersin şablonunu ayarlayın.");
    EXPECT_EQ(oku(kagit_dosya_yolu(KAYIT)).size(), 0);   // en çok yoklamanın boş dosyası
}

// Sayfa içeriği sınırı aşan soru PDF'i (1 GiB'a açılan 1 MB): kâğıt basılmaz,
// ileti dersi ve sınırı söyler; sınırın altındaki şablon olağan basılır.
TEST_F(KagitMatbaasi, SisenSablonReddedilirKagitBasilmaz) {
    const std::string bomba = (ev_.yol() / "bomba.pdf").string();
    fikstur::siskin_pdf_yaz(bomba, fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    sablon_ekle(KAYIT, "9 MATEMATİK", bomba);
    sablon_ekle(KAYIT, "10 MATEMATİK", soru_pdf("soru.pdf", 1));
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK", "10 MATEMATİK"});
    EXPECT_EQ(k_.olaylar, std::vector<std::string>{"E"});
    EXPECT_EQ(k_.son_hata.rfind("'9 MATEMATİK' dersinin sınav kağıdı şablonu kullanılamıyor.\n\nPDF dosyası okunmadı: bomba.pdf", 0), 0u)
        << k_.son_hata;
    EXPECT_NE(k_.son_hata.find("16 MB sınırını aşıyor"), std::string::npos) << k_.son_hata;
    EXPECT_EQ(oku(kagit_dosya_yolu(KAYIT)).size(), 0);   // en çok yoklamanın boş dosyası
}

// Kâğıtlar şablonun denetlenen kopyasından basılır: okuyucu şablonu
// denetledikten hemen sonra dosya başka bir PDF'le (1 GiB'a açılan bir
// içerikle) değiştirilse de birleşik dosyada denetlenen soru kâğıdı vardır;
// değişen dosya hiç okunmaz.
TEST_F(KagitMatbaasi, DenetimdenSonraDegisenSablonBasilmaz) {
    const std::string soru = soru_pdf("mat9.pdf", 1);
    const std::string bomba = (ev_.yol() / "bomba.pdf").string();
    fikstur::siskin_pdf_yaz(bomba, fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    // Asıl okuyucu (ebeveyni bu betik), ardından şablonun değiştirilmesi.
    const std::string betik = (ev_.yol() / "degistiren_okuyucu.sh").string();
    test::dosya_yaz(betik, "#!/bin/sh\n'" + (test::derleme_koku() / "tovalin_okuyucu").string() +
                               "' \"$1\" \"$2\" \"$3\" \"$4\" $$\nsonuc=$?\ncp '" + bomba + "' \"$2\"\nexit $sonuc\n");
    fs::permissions(betik, fs::perms::owner_all);
    okuma_sureci::test::program_ayarla(betik);
    struct Sifirla {
        ~Sifirla() { okuma_sureci::test::program_ayarla(""); }
    } sifirla;

    sablon_ekle(KAYIT, "9 MATEMATİK", soru);
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    ASSERT_EQ(test::dosya_oku(soru), test::dosya_oku(bomba));   // şablon denetimden sonra değişti
    const std::string yol = kagit_dosya_yolu(KAYIT);
    ASSERT_EQ(pdfinfo_sayfa(yol), "12");   // kopya 2 + 9-A: çizelge 2 + 3 kâğıt x 2 + 10-A: çizelge 2
    for (int sayfa : {1, 5, 7, 9}) {
        SCOPED_TRACE(sayfa);
        EXPECT_NE(sayfa_metni(yol, sayfa).find("SORU 1"), std::string::npos);
        EXPECT_EQ(sayfa_metni(yol, sayfa).find("SISKIN"), std::string::npos);
    }
}

// Artımlı kayıtla güncellenmiş soru kâğıdı; kayıt tamamlanmış ama hatalı
// yazılmış (startxref'i kaymış, yalnız %%EOF'u eksik, önünde baytlar, satır
// sonları CRLF; sonunda dolgu, çapraz başvuru akışlı da; kataloğa yeni numara
// veren kayıt da): şablon denetimi görüntüleyicilerin gösterdiği yeni soruyu
// verir, kâğıtlar ondan basılır.
// Startxref'i kaymış çapraz başvuru akışlı kayıt bozuk olarak reddedilir:
// kâğıt basılmaz, eski dosya yerinde kalır.
TEST_F(KagitMatbaasi, HataliYazilmisArtimliKayitliSablonGoruntuleyicilerinGosterdigi) {
    const std::string gecici = (ev_.yol() / "gecici.pdf").string();
    const fikstur::ArtimliKayit k = fikstur::artimli_kayit_yaz(gecici, {{"SORU 1: ESKİ SORU"}}, {{"SORU 1: YENİ SORU"}});
    const std::string sablon = (ev_.yol() / "sablon.pdf").string();
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon);
    const std::string yol = kagit_dosya_yolu(KAYIT);
    const fikstur::ArtimliKayit a =
        fikstur::artimli_kayit_yaz(gecici, {{"SORU 1: ESKİ SORU"}}, {{"SORU 1: YENİ SORU"}}, fikstur::CaprazBasvuru::Akis);
    std::vector<fikstur::KayitHali> haller = fikstur::okunan_haller(k.tam, a.tam);
    haller.insert(haller.begin(), {"tam", k.tam});
    const fikstur::ArtimliKayit y = fikstur::artimli_kayit_yaz(gecici, {{"SORU 1: ESKİ SORU"}}, {{"SORU 1: YENİ SORU"}},
                                                               fikstur::CaprazBasvuru::Tablo, fikstur::Katalog::YeniNumarali);
    haller.push_back({"yeni katalog", y.tam});
    for (fikstur::KayitHali& h : fikstur::hatali_kayitlar(y.tam)) haller.push_back({h.ad + " (yeni katalog)", h.baytlar});
    for (const fikstur::KayitHali& h : haller) {
        SCOPED_TRACE(h.ad);
        test::dosya_yaz(sablon, h.baytlar);
        k_ = Kayitci{};
        calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
        EXPECT_EQ(k_.son_hata, "");
        const std::string metin = inceleme::arac("pdftotext", {QString::fromStdString(yol), "-"});
        EXPECT_NE(metin.find("YENİ SORU"), std::string::npos) << metin;
        EXPECT_EQ(metin.find("ESKİ SORU"), std::string::npos) << metin;
    }
    const QByteArray once = oku(yol);
    for (const fikstur::KayitHali& h : fikstur::bozuk_haller(a.tam)) {
        SCOPED_TRACE(h.ad);
        test::dosya_yaz(sablon, h.baytlar);
        k_ = Kayitci{};
        calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
        EXPECT_EQ(k_.olaylar, std::vector<std::string>{"E"});
        EXPECT_NE(k_.son_hata.find(pdf_okuma::bozuk_pdf_metni("sablon.pdf")), std::string::npos) << k_.son_hata;
        EXPECT_EQ(oku(yol), once);
    }
}

TEST_F(KagitMatbaasi, DosyaBaskaProgramdaAciksaHicbirSeyYazilmaz) {
    sablon_ekle(KAYIT, "9 MATEMATİK", soru_pdf("mat9.pdf", 1));
    const std::string yol = kagit_dosya_yolu(KAYIT);
    std::vector<std::string> yoklanan;
    dosya_yoklayici_kur([&](const std::string& y) {
        yoklanan.push_back(y);
        return EBUSY;
    });
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    EXPECT_EQ(yoklanan, std::vector<std::string>{yol});
    EXPECT_EQ(k_.olaylar, std::vector<std::string>{"E"});
    EXPECT_EQ(k_.son_hata,
              "Lütfen arka planda açık olan PDF dosyasını kapatın!\n\nDosya başka bir programda açık olduğu için üzerine yazılamıyor.");
    EXPECT_FALSE(fs::exists(yol));

    // Önceki dosya başka bir programın kilidi altında: gerçek yoklayıcı bunu
    // görür, dosyaya dokunulmaz.
    dosya_yoklayici_kur(nullptr);
    test::dosya_yaz(yol, "ESKI");
    const int fd = ::open(yol.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    k_ = {};
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ::close(fd);
    EXPECT_EQ(k_.olaylar, std::vector<std::string>{"E"});
    EXPECT_EQ(k_.son_hata, DOSYA_ACIK_MESAJI);
    EXPECT_EQ(test::dosya_oku(yol), "ESKI");
}

// Yazma izni yok ve disk dolu "dosya açık" sayılmaz: yoklamada kendi
// metinleriyle bildirilir; son yazmada kritik iletinin içinde yine doğru
// neden yazar. Eski dosya her durumda olduğu gibi kalır.
TEST_F(KagitMatbaasi, YazmaIzniYokVeDiskDoluKendiMetniyle) {
    sablon_ekle(KAYIT, "9 MATEMATİK", soru_pdf("mat9.pdf", 1));
    const std::string yol = kagit_dosya_yolu(KAYIT);
    const std::string ad = fs::path(yol).filename().string();
    test::dosya_yaz(yol, "ESKI");
    const std::vector<std::pair<int, std::string>> yoklama = {
        {EACCES, "'" + ad + "' isimli dosya kaydedilemedi: '" + fs::path(yol).parent_path().string() +
                     "' klasörüne ya da dosyanın kendisine yazma izni yok.\n\n"
                     "Lütfen klasörün ve dosyanın yazma iznini denetleyip tekrar deneyin."},
        {ENOSPC, "'" + ad + "' isimli dosya kaydedilemedi: diskte yeterli boş yer yok.\n\nLütfen diskte yer açıp tekrar deneyin."}};
    for (const auto& [kod, metin] : yoklama) {
        dosya_yoklayici_kur([kod = kod](const std::string&) { return kod; });
        k_ = {};
        calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
        EXPECT_EQ(k_.olaylar, std::vector<std::string>{"E"});
        EXPECT_EQ(k_.son_hata, metin);
        EXPECT_EQ(test::dosya_oku(yol), "ESKI");
    }
    dosya_yoklayici_kur(nullptr);

    // Yoklama geçti, son yazmada disk doldu.
    pdf::yazma_kancasi_kur([](pdf::YazmaAdimi a, const std::string&) { return a == pdf::YazmaAdimi::YAZMA ? ENOSPC : 0; });
    k_ = {};
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    pdf::yazma_kancasi_kur(nullptr);
    ASSERT_FALSE(k_.olaylar.empty());
    EXPECT_EQ(k_.olaylar.back(), "E");
    EXPECT_EQ(k_.son_hata.rfind("PDF üretilirken kritik bir hata oluştu:\n'" + ad + "' isimli dosya kaydedilemedi: diskte yeterli boş yer yok.", 0),
              0u)
        << k_.son_hata;
    EXPECT_EQ(test::dosya_oku(yol), "ESKI");
}

TEST_F(KagitMatbaasi, KorumaliEvredeHataKritikMesajVeEskiDosyaKalir) {
    // Okunamayan şablon: kopyalama sırasında düşer, eski dosya kalır, ilerleme yok.
    const std::string bozuk = (ev_.yol() / "bozuk.pdf").string();
    test::dosya_yaz(bozuk, "bu bir PDF degil");
    sablon_ekle(KAYIT, "9 MATEMATİK", bozuk);
    const std::string yol = kagit_dosya_yolu(KAYIT);
    test::dosya_yaz(yol, "ESKI");
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    EXPECT_EQ(k_.olaylar, std::vector<std::string>{"E"});
    EXPECT_EQ(k_.son_hata.rfind("PDF üretilirken kritik bir hata oluştu:\n", 0), 0u) << k_.son_hata;
    EXPECT_NE(k_.son_hata.find("\n\nTeknik Detay:\n"), std::string::npos);
    EXPECT_EQ(test::dosya_oku(yol), "ESKI");

    // Bozuk kutu metni hazırlıkta: aynı kalıp, tek hata.
    {
        vt::Baglanti b;
        b.calistir("UPDATE kisisel_sinav_sablonlari SET pdf_yolu = ?, ogr_kutu = ?", {soru_pdf("iyi.pdf", 1), "{bozuk"});
    }
    k_ = {};
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    EXPECT_EQ(k_.olaylar, std::vector<std::string>{"E"});
    EXPECT_EQ(k_.son_hata.rfind("PDF üretilirken kritik bir hata oluştu:\n", 0), 0u);
}

// Üretimin ortasında bellek yetmezse kullanıcı İngilizce "std::bad_alloc"
// değil, Türkçe nedeni okur; eski dosya kalır.
TEST_F(KagitMatbaasi, BellekYetmezseTurkceSoylenirEskiDosyaKalir) {
    sablon_ekle(KAYIT, "9 MATEMATİK", soru_pdf("mat9.pdf", 1));
    const std::string yol = kagit_dosya_yolu(KAYIT);
    test::dosya_yaz(yol, "ESKI");
    k_.ilerlemede_bellek_yetmesin = true;
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.olaylar.back(), "E");
    EXPECT_EQ(k_.son_hata.rfind("PDF üretilirken kritik bir hata oluştu:\nİşlem için bilgisayarın belleği yetmedi.", 0),
              0u)
        << k_.son_hata;
    EXPECT_EQ(test::dosya_oku(yol), "ESKI");
}

// Bellek yetmezliği programı durdurmaz: iş, ekranın yaptığı gibi bir işçi
// iş parçacığında, adres alanı sınırlı bir alt süreçte (o anda eşlediği
// kadar + birkaç MB) çalışır. Sınır işin farklı yerlerinde (yazı yüzleri,
// çizelgenin PDF'i, kâğıtlar, son yazma) aşılsın diye birkaç sınır denenir.
// Her çalışma tek bir sonuçla (başarı ya da Türkçe hata) biter ve süreç
// olağan biçimde çıkar; en az birinde bellek yetmezliği Türkçe söylenir,
// en geniş sınırda kâğıtlar basılır.
TEST_F(KagitMatbaasi, BellekYetmezseIsTurkceHatayaBiterSurecYasar) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "adres alanı sınırı AddressSanitizer'ın gölge belleğiyle kullanılamaz";
#else
    const std::string sablon = test::taranmis_sablon_yaz(ev_.yol(), "tarama.pdf", 4, std::size_t{250} << 10);
    const QString program = QString::fromStdString((test::derleme_koku() / "tests" / "kagit_bellek_programi").string());
    int bellek_iletisi = 0, basari = 0;
    for (int kb : {12000, 16000, 20000, 24000, 28000, 32000, 40000, 48000, 56000, 64000, 80000, 512000}) {
        SCOPED_TRACE("ek bellek " + std::to_string(kb) + " KB");
        const fs::path ev = ev_.yol() / ("alt_" + std::to_string(kb));
        fs::create_directories(ev);
        QProcess p;
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert("HOME", QString::fromStdString(ev.string()));
        p.setProcessEnvironment(ortam);
        p.start(program, {QString::fromStdString(sablon), "40", QString::number(kb)});
        ASSERT_TRUE(p.waitForFinished(test::BEKLEME_SINIRI_MS));
        const std::string cikti = p.readAllStandardOutput().toStdString();
        const std::string hata_cikti = p.readAllStandardError().toStdString();
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << hata_cikti;
        ASSERT_EQ(p.exitCode(), 0) << hata_cikti;
        EXPECT_NE(cikti.find("BITTI\n"), std::string::npos);
        // Yarıda kalan çizimin ressamı cihazından önce biter.
        EXPECT_EQ(hata_cikti.find("Cannot destroy paint device"), std::string::npos) << hata_cikti;
        std::vector<std::string> sonuclar;
        std::stringstream ss(cikti);
        for (std::string satir; std::getline(ss, satir);)
            if (satir == "S" || satir.rfind("E\t", 0) == 0) sonuclar.push_back(satir);
        ASSERT_EQ(sonuclar.size(), 1u) << cikti;
        if (sonuclar[0] == "S") {
            ++basari;
            continue;
        }
        const std::string ileti = sonuclar[0].substr(2);
        const std::string kullaniciya = ileti.substr(0, ileti.find("\\n\\nTeknik Detay:"));
        EXPECT_TRUE(ileti.rfind("PDF üretilirken kritik bir hata oluştu:\\n", 0) == 0 ||
                    ileti.rfind("'9 MATEMATİK' dersinin sınav kağıdı şablonu kullanılamıyor.", 0) == 0)
            << ileti;
        for (const char* ingilizce : {"bad_alloc", "out of memory", "Cannot allocate", "Resource temporarily"})
            EXPECT_EQ(kullaniciya.find(ingilizce), std::string::npos) << ileti;
        bellek_iletisi += kullaniciya.find("İşlem için bilgisayarın belleği yetmedi.") != std::string::npos;
    }
    EXPECT_GT(bellek_iletisi, 0);
    EXPECT_GT(basari, 0);
#endif
}

TEST_F(KagitMatbaasi, BasariCagrisiFirlatirsaArdindanHataGelir) {
    sablon_ekle(KAYIT, "9 MATEMATİK", soru_pdf("mat9.pdf", 1));
    k_.basari_firlat = true;
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_GE(k_.olaylar.size(), 2u);
    EXPECT_EQ(k_.olaylar[k_.olaylar.size() - 2], "S");
    EXPECT_EQ(k_.olaylar.back(), "E");
    EXPECT_NE(k_.son_hata.find("görüntüleyici kapandı"), std::string::npos);
    EXPECT_EQ(k_.say('P'), 5);
}

TEST_F(KagitMatbaasi, DolukoltuksuzKayitYalnizSablonKopyalari) {
    sablon_ekle("Ad Yok", "9 MATEMATİK", soru_pdf("mat9.pdf", 2));
    KayitJson k = KayitJson::object();
    k["9-A"] = {{"A1", koltuk(0, 1)}, {"_gozetmen", "X"}};
    calistir(k, "Ad Yok", {"9 MATEMATİK"});
    ASSERT_EQ(k_.olaylar, std::vector<std::string>{"S"});
    EXPECT_EQ(pdfinfo_sayfa(k_.yol), "2");
    EXPECT_EQ(fs::path(k_.yol).filename(), "Sinav_Kagitlari_Ad_Yok.pdf");
}

// Kâğıtlardaki her sıkıştırılmış akışın verisi vardır: şablonun süzgeçsiz
// boş bir içerik akışı (boş bir sayfa) ve kâğıtları çift sayfaya tamamlayan
// boş sayfalar 0 baytlık /FlateDecode akışı olmaz (Ghostscript, yazıcıya
// giden yol, onu bozuk veri sayıp sayfada çizim hatası bildirir).
TEST_F(KagitMatbaasi, BosSayfalarBozukAkisOlmadanYazilir) {
    const std::string sablon = (ev_.yol() / "bos_sayfali.pdf").string();
    const std::string icerik = "BT /F1 24 Tf 72 700 Td (SORU 1) Tj ET";
    fikstur::ham_pdf_yaz(sablon, {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 9 0 R >> >> >>",
        "<< /Length " + std::to_string(icerik.size()) + " >>\nstream\n" + icerik + "\nendstream",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 6 0 R /Resources << >> >>",
        "<< /Length 0 >>\nstream\n\nendstream",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 8 0 R /Resources << >> >>",
        "<< /Length 0 >>\nstream\n\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon);
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    QPDF q;
    q.processFile(yol.c_str());
    int sikistirilmis = 0;
    for (QPDFObjectHandle o : q.getAllObjects()) {
        if (!o.isStream() || !o.getDict().getKey("/Filter").isNameAndEquals("/FlateDecode")) continue;
        ++sikistirilmis;
        EXPECT_GT(o.getRawStreamData()->getSize(), 0u) << o.unparse();
        EXPECT_NO_THROW(o.getStreamData(qpdf_dl_generalized)) << o.unparse();
    }
    EXPECT_GT(sikistirilmis, 0);
    EXPECT_NE(sayfa_metni(yol, 1).find("SORU 1"), std::string::npos);
}

TEST_F(KagitMatbaasi, AyracsizKayitAdiDigerSeviyeVeAdKisaltmasi) {
    const std::string ad = "05.06.2025";
    sablon_ekle(ad, "HZ MATEMATİK", soru_pdf("hz.pdf", 2));
    KayitJson k = KayitJson::object();
    k["Kütüphane"] = {{"A1", koltuk(0, 1, ogr("HZ-A", "1", "ABCDEFGHIJKLMNOPQRSTUVWXY", "MATEMATİK"))},
                      {"A2", koltuk(0, 2, ogr("9-A", "2", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "FİZİK"))}};
    calistir(k, ad, {"HZ MATEMATİK", "9 FİZİK"});
    ASSERT_EQ(k_.son_hata, "");
    EXPECT_EQ(k_.say('P'), 2);
    const std::string yol = kagit_dosya_yolu(ad);
    EXPECT_EQ(pdfinfo_sayfa(yol), "6");   // kopya 2 + çizelge 2 + HZ kâğıdı 2 (FİZİK şablonsuz)
    const std::string cizelge = sayfa_metni(yol, 3);
    EXPECT_NE(cizelge.find("SINAV TARİHİ: 05.06.2025 Perşembe"), std::string::npos);
    EXPECT_NE(cizelge.find("SINAV SAATİ:"), std::string::npos);
    EXPECT_NE(cizelge.find("ABCDEFGHIJKLMNOPQRSTUVWXY"), std::string::npos);
    EXPECT_NE(cizelge.find("ABCDEFGHIJKLMNOPQRSTUVW.."), std::string::npos);
    EXPECT_EQ(cizelge.find("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    // Özet: numaralı seviye önce, HZ "Diğer" olarak sonra.
    inceleme::Pdf p(oku(yol));
    double fizik_y = -1, diger_y = -1;
    for (const auto& k : p.kutular(2)) {
        if (k.metin == "FİZİK") fizik_y = std::max(fizik_y, k.yer.top());   // en alttaki: özet satırı
        if (k.metin == "Diğer") diger_y = k.yer.top();
    }
    ASSERT_GT(diger_y, 0);
    EXPECT_LT(fizik_y, diger_y);
    EXPECT_NE(sayfa_metni(yol, 5).find("S. Tarihi: 05.06.2025"), std::string::npos);
    EXPECT_NE(sayfa_metni(yol, 5).find("S. Salonu: Kütüphane _ A1"), std::string::npos);
}

TEST(KagitKurallari, SiralarOlculerKisaltmalar) {
    std::vector<std::string> salonlar{"10-A", "9-B", "9-A", "Konferans"};
    std::stable_sort(salonlar.begin(), salonlar.end(), [](auto& a, auto& b) { return salon_sort_key(a) < salon_sort_key(b); });
    EXPECT_EQ(salonlar, (std::vector<std::string>{"9-A", "9-B", "10-A", "Konferans"}));
    std::vector<std::string> kodlar{"A2", "B1", "A10", "A1"};
    std::stable_sort(kodlar.begin(), kodlar.end(), [](auto& a, auto& b) { return sira_sort(a) < sira_sort(b); });
    EXPECT_EQ(kodlar, (std::vector<std::string>{"A1", "A2", "A10", "B1"}));

    EXPECT_EQ(sinav_anahtari("10-B", "FİZİK"), "10 FİZİK");
    EXPECT_EQ(sinav_anahtari("Hazırlık", "İNGİLİZCE"), "Hazırlık İNGİLİZCE");
    EXPECT_EQ(seviye_sayisi("HZ-A"), 999);
    EXPECT_EQ(seviye_sayisi(" 11 -B"), 11);

    struct Satir {
        int num_rows;
        double fs_main, pad_main, fs_ozet, pad_ozet;
        int sp_ara, sp_imza;
    };
    for (const Satir& s : std::vector<Satir>{{40, 7.5, 1.0, 8.0, 1.0, 4, 25},
                                             {41, 7.35, 0.85, 7.85, 0.85, 3, 23},
                                             {43, 7.05, 0.55, 7.55, 0.55, 1, 20},
                                             {47, 6.45, 0.0, 6.95, 0.0, 1, 14},
                                             {53, 5.55, 0.0, 6.05, 0.0, 1, 5},
                                             {57, 5.0, 0.0, 5.5, 0.0, 1, 5}}) {
        const KagitOlculeri o = kagit_olculeri(s.num_rows);
        EXPECT_NEAR(o.fs_main, s.fs_main, 1e-9) << s.num_rows;
        EXPECT_NEAR(o.pad_main, s.pad_main, 1e-9) << s.num_rows;
        EXPECT_NEAR(o.fs_ozet, s.fs_ozet, 1e-9) << s.num_rows;
        EXPECT_NEAR(o.pad_ozet, s.pad_ozet, 1e-9) << s.num_rows;
        EXPECT_EQ(o.sp_ara, s.sp_ara) << s.num_rows;
        EXPECT_EQ(o.sp_imza, s.sp_imza) << s.num_rows;
    }

    EXPECT_EQ(gozetmen_kisaltma("AYŞE NUR KAYA"), "A. N. KAYA");
    EXPECT_EQ(gozetmen_kisaltma("  ayşe   nur kaya "), "A. N. KAYA");
    EXPECT_EQ(gozetmen_kisaltma("ibrahim"), "IBRAHIM");   // olağan büyük harf: i -> I
    EXPECT_FALSE(gozetmen_satiri_var_mi(true, GOREVLI_YOK));
    EXPECT_FALSE(gozetmen_satiri_var_mi(true, ""));
    EXPECT_FALSE(gozetmen_satiri_var_mi(false, "AYŞE NUR KAYA"));
    EXPECT_TRUE(gozetmen_satiri_var_mi(true, std::string(51, '.')));

    PdfFontlari f;
    f.font_name = "ArimoTR";
    f.tr_temizle = [](std::string_view s) { return std::string(s); };
    EXPECT_EQ(sinav_kutusu_satirlari("05.06.2025", "Fen Lab", "C3", true, GOREVLI_YOK, f),
              (std::vector<std::string>{"S.&nbsp;Tarihi:&nbsp;05.06.2025", "S.&nbsp;Salonu:&nbsp;Fen&nbsp;Lab&nbsp;_&nbsp;C3"}));
    EXPECT_EQ(ogrenci_kutusu_metni("Ali & Veli", "9-A", "12", f), "Ali &amp; Veli<br/>Sınıfı: 9-A<br/>No: 12");

    const auto kutu = kutu_oku(kutu_yaz({0.1, 0.25, 0.5, 0.75}));
    ASSERT_TRUE(kutu);
    EXPECT_DOUBLE_EQ(kutu->y0, 0.25);
    EXPECT_EQ(kutu_yaz({0.1, 0.25, 0.5, 0.75}), R"({"x0": 0.1, "y0": 0.25, "x1": 0.5, "y1": 0.75})");
    EXPECT_FALSE(kutu_oku(""));
}

// Kutu metni (saklanan JSON) ondalık ayırıcısı virgül olan yerel ayarda da
// noktalıdır ve geri okunur (eskiden tr_TR'de "0,25.0" yazılıyordu).
TEST(KagitKurallari, KutuMetniYerelAyardanBagimsiz) {
    const test::VirgulluYerelAyar virgul;
    if (virgul.ad().empty()) GTEST_SKIP() << "virgüllü yerel ayar kurulamadı";
    char ornek[16];
    std::snprintf(ornek, sizeof ornek, "%.2f", 0.25);
    ASSERT_STREQ(ornek, "0,25") << virgul.ad();   // yerel ayar gerçekten virgüllü
    const std::string metin = kutu_yaz({0.1, 0.25, 1.0, 1e-7});
    EXPECT_EQ(metin, R"({"x0": 0.1, "y0": 0.25, "x1": 1.0, "y1": 1e-07})");
    const auto kutu = kutu_oku(metin);
    ASSERT_TRUE(kutu);
    EXPECT_DOUBLE_EQ(kutu->y0, 0.25);
    EXPECT_DOUBLE_EQ(kutu->y1, 1e-7);
}

// ---- Kâğıtlar şablonun gösterdiğini ve bastığını basar ----

namespace {

// Kutular sayfanın altında (şablonların alt şeridi boş): maskeleri ve kayıtları.
const SablonKutusu ALT_OGR{0.05, 0.88, 0.45, 0.97}, ALT_SINAV{0.55, 0.88, 0.95, 0.97};

// İki çizimin farklı piksel sayısı; `maskeler` (sayfanın kesirleri,
// sol-üstten) içindeki pikseller sayılmaz. Boyları farklıysa -1.
int fark_say(const QImage& a, const QImage& b, const std::vector<SablonKutusu>& maskeler = {}) {
    if (a.size() != b.size() || a.isNull()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool maskeli = false;
            for (const SablonKutusu& m : maskeler)
                maskeli = maskeli || (x >= m.x0 * a.width() - 1 && x <= m.x1 * a.width() + 1 &&
                                      y >= m.y0 * a.height() - 1 && y <= m.y1 * a.height() + 1);
            n += !maskeli && a.pixel(x, y) != b.pixel(x, y);
        }
    return n;
}

// PDF noktaları (400 x 500 sayfada [x0 y0 x1 y1], sol-alttan) sayfanın kesirlerine.
SablonKutusu alan_kesri(double x0, double y0, double x1, double y1) {
    return {x0 / 400, 1 - y1 / 500, x1 / 400, 1 - y0 / 500};
}

// Çizimde bir alanın içindeki, `uyan` koşulunu sağlayan piksellerin sayısı.
template <class F>
int piksel_say(const QImage& r, const SablonKutusu& alan, F uyan) {
    int n = 0;
    for (int y = int(alan.y0 * r.height()); y < int(alan.y1 * r.height()); ++y)
        for (int x = int(alan.x0 * r.width()); x < int(alan.x1 * r.width()); ++x) n += uyan(QColor(r.pixel(x, y)));
    return n;
}
bool kirmizi(const QColor& c) { return c.red() > 180 && c.green() < 110 && c.blue() < 110; }

// Dosyanın bütün akışlarının açılmış içeriği ve sözlükleri tek metinde.
std::string butun_icerik(const std::string& yol) {
    QPDF q;
    q.processFile(yol.c_str());
    std::string s;
    for (QPDFObjectHandle o : q.getAllObjects()) {
        if (o.isStream()) {
            s += o.getDict().unparse();
            s += o.getStreamData(qpdf_dl_all)->getSize() ? std::string(reinterpret_cast<const char*>(o.getStreamData(qpdf_dl_all)->getBuffer()),
                                                                      o.getStreamData(qpdf_dl_all)->getSize())
                                                         : std::string();
        } else {
            s += o.unparse();
        }
        s += "\n";
    }
    return s;
}

}  // namespace

// Ghostscript'in pdfmark katmanları: varsayılanı kapalı katmandaki cevap
// anahtarı (yazı, çizgi, satır içi resim, kare not; açık katmanın ve olağan
// bir formun içinde iç içe işaretlerle; iki katmanın ikisine bağlı form)
// hiçbir kâğıtta ve kopyada yoktur: pdftotext onu bulmaz, dosyanın hiçbir
// akışında ve sözlüğünde yoktur (açılabilecek katman kalmaz), önizleme onu
// göstermez. Her sayfa şablon gibi çizilir (kâğıtlarda iki kutu maskeli).
TEST_F(KagitMatbaasi, KapaliKatmanKagitlaraVeOnizlemeyeGecmez) {
    const std::string sablon = (ev_.yol() / "katmanli.pdf").string();
    test::katmanli_sablon_yaz(sablon);
    ASSERT_EQ(inceleme::arac("pdftotext", {QString::fromStdString(sablon), "-"}).find("CEVAP"), std::string::npos);
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon, kutu_yaz(ALT_OGR), kutu_yaz(ALT_SINAV));
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    ASSERT_EQ(pdfinfo_sayfa(yol), "12");
    const QImage sablon_cizimi = pdftoppm_sayfasi(sablon, 1, ev_.yol(), "sablon");
    ASSERT_FALSE(sablon_cizimi.isNull());
    EXPECT_EQ(piksel_say(sablon_cizimi, {0, 0, 1, 1}, kirmizi), 0);
    for (int sayfa : {1, 5, 7, 9}) {
        SCOPED_TRACE("sayfa " + std::to_string(sayfa));
        const std::string metin = sayfa_metni(yol, sayfa);
        for (const char* gizli : {"CEVAP", "1-B", "GIZLI", "FORM CEVABI", "FORM ICI"}) EXPECT_EQ(metin.find(gizli), std::string::npos) << gizli;
        for (const char* gorunen : {"SORU 1", "ACIK KATMAN", "FORM METNI", "SORU 2", "DERIN ACIK"}) EXPECT_NE(metin.find(gorunen), std::string::npos) << gorunen;
        const QImage cizim = pdftoppm_sayfasi(yol, sayfa, ev_.yol(), "kagit" + std::to_string(sayfa));
        EXPECT_EQ(fark_say(sablon_cizimi, cizim, sayfa == 1 ? std::vector<SablonKutusu>{} : std::vector<SablonKutusu>{ALT_OGR, ALT_SINAV}), 0);
    }
    const std::string icerik = butun_icerik(yol);
    for (const char* gizli : {"CEVAP", "GIZLI", "FORM CEVABI", "FORM ICI", "/OCProperties", "/OCG", "/OC "})
        EXPECT_EQ(icerik.find(gizli), std::string::npos) << gizli;

    const okuma_sureci::Onizleme o = okuma_sureci::onizleme_ciz(sablon);
    ASSERT_EQ(o.sayfalar.size(), 1u);
    EXPECT_EQ(piksel_say(o.sayfalar[0], {0, 0, 1, 1}, kirmizi), 0);
    // Açık katmandaki yeşil kare görünür.
    EXPECT_GT(piksel_say(o.sayfalar[0], alan_kesri(320, 230, 380, 290),
                         [](const QColor& c) { return c.green() > 120 && c.red() < 60 && c.blue() < 60; }),
              3000);
}

// Ekranda açık, basımda kapalı katman (/AS /Print, /PrintState /OFF): yazıcı
// basmaz, kâğıtlar da basmaz.
TEST_F(KagitMatbaasi, BasimdaKapaliKatmanBasilmaz) {
    const std::string sablon = (ev_.yol() / "ekranda.pdf").string();
    test::katmanli_sablon_yaz(sablon, true);
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon, kutu_yaz(ALT_OGR), kutu_yaz(ALT_SINAV));
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    for (int sayfa : {1, 5, 7, 9}) {
        const std::string metin = sayfa_metni(yol, sayfa);
        EXPECT_EQ(metin.find("EKRAN NOTU"), std::string::npos) << sayfa;
        EXPECT_NE(metin.find("ACIK KATMAN"), std::string::npos) << sayfa;
    }
    EXPECT_EQ(butun_icerik(yol).find("EKRAN NOTU"), std::string::npos);
}

// Doldurulmuş form alanları kâğıtlarda görüntüleyicinin çizdiği gibi durur:
// kelime işlemcinin /NeedAppearances'lı alanı, pdftk'nin doldurduğu açılır
// liste ve form üreticisinin görünümsüz alanları (değer, zemin ve kenar renkleri, onay işareti), form
// /Fields dizisi olmadan da (Ghostscript'in pdfmark alanları).
// Alanların dışında her sayfa şablon gibi çizilir; alan kâğıtta düz
// çizimdir (kâğıtta form ve alan notu yoktur: /FT'siz alan notunu
// Ghostscript ve Acrobat çizmez). Gizli alanın ve parola alanının değeri kâğıt dosyasında yoktur.
TEST_F(KagitMatbaasi, DoldurulmusAlanlarDegerleriyleBasilir) {
    static const std::string TURKCE_DEGER = "1. Dönem 2. Yazılı Sınavı — Şubat";
    static const std::string TURKCE_HARFLER = "ğĞıİşŞçÇöÖüÜ Yazılı";
    struct Durum {
        const char* ad;
        void (*yaz)(const std::string&);
        std::string deger;
        std::vector<SablonKutusu> alanlar;
    };
    const std::vector<Durum> durumlar = {
        {"kelime_islemci.pdf", [](const std::string& y) { test::kelime_islemci_formu_yaz(y); }, "MATEMATIK 1. YAZILI", {alan_kesri(150, 400, 350, 425)}},
        // pdftk'nin doldurduğu açılır liste: değeri tek seçenekli dizi.
        {"pdftk_secimi.pdf", [](const std::string& y) { test::doldurulmus_secim_yaz(y); }, "UCUNCU SECENEK", {alan_kesri(150, 400, 350, 425)}},
        {"form_uretici.pdf", [](const std::string& y) { test::form_uretici_alanlari_yaz(y); }, "YAZILI SINAV 2026",
         {alan_kesri(60, 380, 340, 420), alan_kesri(60, 300, 90, 330), alan_kesri(120, 300, 150, 330), alan_kesri(60, 150, 340, 180), alan_kesri(200, 300, 360, 330)}},
        {"pdfmark_alanlari.pdf", [](const std::string& y) { test::form_uretici_alanlari_yaz(y, false); }, "YAZILI SINAV 2026",
         {alan_kesri(60, 380, 340, 420), alan_kesri(60, 300, 90, 330), alan_kesri(120, 300, 150, 330), alan_kesri(60, 150, 340, 180), alan_kesri(200, 300, 360, 330)}},
        // Türkçe değerler (WinAnsi'de olmayan ğ Ğ ı İ ş Ş dahil), alana sığdırılan boyla da.
        {"turkce_kelime_islemci.pdf", [](const std::string& y) { test::kelime_islemci_formu_yaz(y, TURKCE_DEGER, 0); },
         TURKCE_DEGER, {alan_kesri(150, 400, 350, 425)}},
        {"turkce_form_uretici.pdf", [](const std::string& y) { test::form_uretici_alanlari_yaz(y, true, TURKCE_HARFLER); },
         TURKCE_HARFLER, {alan_kesri(60, 380, 340, 420), alan_kesri(60, 300, 90, 330), alan_kesri(120, 300, 150, 330), alan_kesri(60, 150, 340, 180), alan_kesri(200, 300, 360, 330)}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::string sablon = (ev_.yol() / d.ad).string();
        d.yaz(sablon);
        // Görüntüleyici WinAnsi dışındaki harfleri kendi çizdiği görünümde yazamaz: şablonda ASCII değer aranır.
        if (QString::fromStdString(d.deger).toLatin1().toStdString() == d.deger)
            ASSERT_NE(inceleme::arac("pdftotext", {QString::fromStdString(sablon), "-"}).find(d.deger), std::string::npos);
        const std::string yol = kendi_kaydinda_bas(d.ad, sablon, kutu_yaz(ALT_OGR), kutu_yaz(ALT_SINAV));
        ASSERT_EQ(k_.son_hata, "");
        // Değerin yazı yüzü kâğıda gömülüdür (programla gelen Arimo; şablonun kendi yüzleri şablondaki gibi).
        const std::string fontlar = inceleme::arac("pdffonts", {QString::fromStdString(yol)});
        int arimo = 0;
        for (const QString& satir : QString::fromStdString(fontlar).split('\n', Qt::SkipEmptyParts)) {
            if (!satir.startsWith("Arimo")) continue;
            ++arimo;
            const QStringList s = satir.split(' ', Qt::SkipEmptyParts);   // ad tür kodlama gömülü alt uni nesne kuşak
            ASSERT_GE(s.size(), 6) << satir.toStdString();
            EXPECT_EQ(s[s.size() - 5].toStdString(), "yes") << satir.toStdString();
        }
        EXPECT_GE(arimo, 1) << fontlar;
        const std::string icerik = butun_icerik(yol);
        for (const char* olmamali : {"/Widget", "GIZLI ALAN", "GIZLISIFRE"}) EXPECT_EQ(icerik.find(olmamali), std::string::npos) << olmamali;
        const QImage sablon_cizimi = pdftoppm_sayfasi(sablon, 1, ev_.yol(), "sablon");
        std::vector<SablonKutusu> maskeler = d.alanlar;
        maskeler.push_back(ALT_OGR);
        maskeler.push_back(ALT_SINAV);
        for (int sayfa : {1, 5, 7, 9}) {
            SCOPED_TRACE("sayfa " + std::to_string(sayfa));
            EXPECT_NE(sayfa_metni(yol, sayfa).find(d.deger), std::string::npos);
            const QImage cizim = pdftoppm_sayfasi(yol, sayfa, ev_.yol(), "kagit" + std::to_string(sayfa));
            EXPECT_EQ(fark_say(sablon_cizimi, cizim, maskeler), 0);
            if (d.alanlar.size() == 5) {
                // Parola alanında değer yerine her karakter için bir yıldız.
                EXPECT_NE(sayfa_metni(yol, sayfa).find("**********"), std::string::npos);
                // Açılır listede dışa aktarılan değer değil, seçeneğin gösterilen adı.
                EXPECT_NE(sayfa_metni(yol, sayfa).find("IKINCI SECENEK"), std::string::npos);
                const SablonKutusu& metin = d.alanlar[0];
                const int alan = int(metin.x1 * cizim.width() - metin.x0 * cizim.width()) *
                                 int(metin.y1 * cizim.height() - metin.y0 * cizim.height());
                // Açık sarı zemin alanın çoğunu, mavi kenar çevresini kaplar.
                EXPECT_GT(piksel_say(cizim, metin, [](const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() > 130 && c.blue() < 170; }),
                          alan / 2);
                EXPECT_GT(piksel_say(cizim, metin, [](const QColor& c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }), 100);
                // Onay işareti yalnız işaretli kutuda; zemin ikisinde de.
                auto ic = [](SablonKutusu k) {
                    const double px = 5.0 / 400, py = 5.0 / 500;
                    return SablonKutusu{k.x0 + px, k.y0 + py, k.x1 - px, k.y1 - py};
                };
                auto koyu_yesil = [](const QColor& c) { return c.green() > 60 && c.green() < 170 && c.red() < 60 && c.blue() < 60; };
                auto acik_yesil = [](const QColor& c) { return c.red() > 180 && c.red() < 225 && c.green() > 240 && c.blue() > 180 && c.blue() < 225; };
                EXPECT_GT(piksel_say(cizim, ic(d.alanlar[1]), koyu_yesil), 10);
                EXPECT_EQ(piksel_say(cizim, ic(d.alanlar[2]), koyu_yesil), 0);
                EXPECT_GT(piksel_say(cizim, ic(d.alanlar[2]), acik_yesil), 50);
            }
        }
    }
}

// cairo'nun yazdığı gibi saydamlık gruplu sayfa ve tek piksellik çizgiler:
// kâğıt sayfaları kopya bloğu gibi çizilir (gri kenarsız).
TEST_F(KagitMatbaasi, SaydamlikGrupluSayfaKagittaAyniCizilir) {
    const std::string sablon = (ev_.yol() / "cairo.pdf").string();
    {
        // cairo: y ekseni çevrilir, sayfa beyaza boyanır, çizgiler piksel ortasında.
        std::string icerik = "1 0 0 -1 0 500 cm\nq\n1 1 1 rg /a0 gs\n0 0 400 500 re f\n0 0 0 RG 1 w\n0 J\n0 j\n[] 0.0 d\n";
        for (int i = 0; i < 30; ++i)
            icerik += std::to_string(50 + i * 10) + ".5 100 m " + std::to_string(50 + i * 10) + ".5 400 l S\n";
        icerik += "0.2 0.3 0.9 rg /a1 gs\n100 150 200 80 re f\nQ\n";
        QPDF q;
        q.emptyPDF();
        QPDFObjectHandle s = q.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 400 500] /Resources << /ExtGState << /a0 << /CA 1 /ca 1 >> "
            "/a1 << /CA 0.5 /ca 0.5 >> >> >> "
            "/Group << /Type /Group /S /Transparency /I true /CS /DeviceRGB >> >>"));
        s.replaceKey("/Contents", QPDFObjectHandle::newStream(&q, icerik));
        QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(s), false);
        QPDFWriter w(q, sablon.c_str());
        w.write();
    }
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon, "", "");
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    const QImage kopya = pdftoppm_sayfasi(yol, 1, ev_.yol(), "kopya");
    EXPECT_EQ(fark_say(pdftoppm_sayfasi(sablon, 1, ev_.yol(), "sablon"), kopya), 0);
    for (int sayfa : {5, 7, 9}) EXPECT_EQ(fark_say(kopya, pdftoppm_sayfasi(yol, sayfa, ev_.yol(), "kagit")), 0) << sayfa;
}

// Kenarı piksele denk gelmeyen, yan çevrilmiş taranmış sayfa (img2pdf'in
// 150 dpi A4'ü: 841,92 x 595,2 punto, /Rotate 270, sayfayı dolduran koyu
// tarama): kâğıtlarda sayfanın son sütunu da kopyadaki gibi çizilir.
TEST_F(KagitMatbaasi, KesirliKenarliTaranmisSayfaKagittaAyniCizilir) {
    const std::string sablon = (ev_.yol() / "img2pdf.pdf").string();
    {
        QPDF q;
        q.emptyPDF();
        QPDFObjectHandle s = q.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 841.92 595.2] /Rotate 270 >>"));
        std::string piksel;
        for (int i = 0; i < 64 * 48; ++i) piksel += char(i % 7 == 0 ? 240 : 60);
        QPDFObjectHandle resim = QPDFObjectHandle::newStream(&q, piksel);
        resim.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        resim.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        resim.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(64));
        resim.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(48));
        resim.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
        resim.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        QPDFObjectHandle k = QPDFObjectHandle::parse("<< /XObject << >> >>");
        k.getKey("/XObject").replaceKey("/Im0", resim);
        s.replaceKey("/Resources", k);
        s.replaceKey("/Contents", QPDFObjectHandle::newStream(&q, "q 841.92 0 0 595.2 0 0 cm /Im0 Do Q"));
        QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(s), false);
        QPDFWriter w(q, sablon.c_str());
        w.write();
    }
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon, "", "");
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    const QImage kopya = pdftoppm_sayfasi(yol, 1, ev_.yol(), "kopya");
    EXPECT_EQ(fark_say(pdftoppm_sayfasi(sablon, 1, ev_.yol(), "sablon"), kopya), 0);
    for (int sayfa : {5, 7, 9}) EXPECT_EQ(fark_say(kopya, pdftoppm_sayfasi(yol, sayfa, ev_.yol(), "kagit")), 0) << sayfa;
}

namespace {

// poppler'in dosyayı okurken bildirdiği hatalar (pdftotext'in hata çıktısı;
// örneğin çizilen ama kaynaklarda olmayan resim: "XObject 'ImB' is unknown").
std::string poppler_hatalari(const std::string& yol) {
    QProcess p;
    p.start("pdftotext", {QString::fromStdString(yol), "-"});
    p.waitForFinished(test::BEKLEME_SINIRI_MS);
    return p.readAllStandardError().toStdString();
}

}  // namespace

// Sayfaları kaynak sözlüğünü paylaşan şablonlar (kelime işlemcinin etiketli
// dışa aktarımı; /Pages'ten kalıtılan kaynaklar; basımda kapalı katman;
// kaynakları sayfaların sözlüğü olan form ve içindeki kaynaksız form;
// paylaşılan kaynaklarda kapalı katmandaki resim; kaynakları sayfanınki olan
// not görünümü) ve iki sayfada ayrı çözülen kaynaksız form ve not görünümü:
// kapalı katman hiçbir sayfada, hiçbir kâğıtta ve önizlemede yoktur, açık
// olan her şey durur ve her ad çözülür. Kopyanın ve kâğıtların iki sayfası
// da şablonun (basımdaki hali) gibi çizilir.
TEST_F(KagitMatbaasi, PaylasilanKaynaklardaKapaliKatmanHicbirSayfayaGecmez) {
    using Metinler = std::vector<const char*>;
    struct Durum {
        const char* ad;
        test::Paylasim tur;
        Metinler gorunen[2], gizli[2];   // sayfa sayfa ("SORU n" her sayfada görünür, "CEVAP" her sayfada gizli)
    };
    const std::vector<Durum> durumlar = {
        {"kaynak", test::Paylasim::Kaynak, {{}, {"NOT"}}, {}},
        {"kalitim", test::Paylasim::Kalitim, {}, {}},
        {"basim", test::Paylasim::Basim, {{}, {"NOT"}}, {}},
        {"form_sayfa", test::Paylasim::FormSayfa, {{"FORM METNI", "IC FORM"}, {"FORM METNI", "IC FORM"}}, {}},
        {"resim", test::Paylasim::Resim, {}, {}},
        {"kaynaksiz", test::Paylasim::Kaynaksiz, {{"KAYNAKSIZ FORM", "NOT METNI", "NOT IKI"}, {"KAYNAKSIZ FORM", "KATMAN METNI", "NOT METNI", "NOT KATMANI", "NOT IKI"}},
         {{"KATMAN METNI", "NOT KATMANI"}, {}}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::string sablon = (ev_.yol() / (std::string(d.ad) + ".pdf")).string();
        test::paylasilan_kaynakli_yaz(sablon, d.tur);
        // Basımda kapalı katmanı pdftoppm (ekran) gösterir: karşılaştırılan
        // çizim, katmanı kapalı yazılmış eşinin çizimidir.
        const std::string esi = (ev_.yol() / (std::string(d.ad) + "_esi.pdf")).string();
        test::paylasilan_kaynakli_yaz(esi, d.tur == test::Paylasim::Basim ? test::Paylasim::Kaynak : d.tur);
        const std::string yol = kendi_kaydinda_bas(d.ad, sablon, kutu_yaz(ALT_OGR), kutu_yaz(ALT_SINAV));
        ASSERT_EQ(k_.son_hata, "");
        // Kopya 2 + 9-A: çizelge 2 + 3 kâğıt x 2 + 10-A: çizelge 2.
        ASSERT_EQ(pdfinfo_sayfa(yol), "12");
        EXPECT_EQ(poppler_hatalari(yol), "");
        for (int s = 0; s < 2; ++s) {
            const QImage sablon_cizimi = pdftoppm_sayfasi(esi, s + 1, ev_.yol(), "sablon" + std::to_string(s));
            ASSERT_FALSE(sablon_cizimi.isNull());
            EXPECT_EQ(piksel_say(sablon_cizimi, {0, 0, 1, 1}, kirmizi), 0);
            for (int ilk : {1, 5, 7, 9}) {
                const int sayfa = ilk + s;
                SCOPED_TRACE("sayfa " + std::to_string(sayfa));
                const std::string metin = sayfa_metni(yol, sayfa);
                EXPECT_EQ(metin.find("CEVAP"), std::string::npos) << metin;
                EXPECT_NE(metin.find("SORU " + std::to_string(s + 1)), std::string::npos) << metin;
                for (const char* g : d.gorunen[s]) EXPECT_NE(metin.find(g), std::string::npos) << g;
                for (const char* g : d.gizli[s]) EXPECT_EQ(metin.find(g), std::string::npos) << g;
                const QImage cizim = pdftoppm_sayfasi(yol, sayfa, ev_.yol(), "kagit" + std::to_string(sayfa));
                EXPECT_EQ(fark_say(sablon_cizimi, cizim, ilk == 1 ? std::vector<SablonKutusu>{} : std::vector<SablonKutusu>{ALT_OGR, ALT_SINAV}), 0);
            }
        }
        const std::string icerik = butun_icerik(yol);
        for (const char* gizli : {"CEVAP", "/OCG", "/OC "}) EXPECT_EQ(icerik.find(gizli), std::string::npos) << gizli;
        if (d.tur == test::Paylasim::Resim) EXPECT_EQ(icerik.find("\xf0\x00\x00\xf0", 0, 4), std::string::npos);

        const okuma_sureci::Onizleme o = okuma_sureci::onizleme_ciz(sablon);
        ASSERT_EQ(o.sayfalar.size(), 2u);
        for (const QImage& sayfa : o.sayfalar) EXPECT_EQ(piksel_say(sayfa, {0, 0, 1, 1}, kirmizi), 0);
    }
}

// Katman işaretinin adını kendi kaynaklarında değil çizenin (sayfanın)
// kaynaklarında bulan formlar, iç içe ve iki ayrı kaynaklı yoldan çizilerek
// (en içteki form 2.048 zincirde):
// kapalı katman hiçbir yolda kâğıda geçmez, sayfalar şablon gibi çizilir.
TEST_F(KagitMatbaasi, CizeninKaynaklarinaDayananIcIceFormlarSablonGibiBasilir) {
    const std::string sablon = (ev_.yol() / "zincir.pdf").string();
    test::katman_zinciri_yaz(sablon, 11);
    const std::string yol = kendi_kaydinda_bas("zincir", sablon, "", "");
    ASSERT_EQ(k_.son_hata, "");
    EXPECT_EQ(poppler_hatalari(yol), "");
    const QImage sablon_cizimi = pdftoppm_sayfasi(sablon, 1, ev_.yol(), "sablon");
    ASSERT_EQ(piksel_say(sablon_cizimi, {0, 0, 1, 1}, kirmizi), 0);
    ASSERT_GT(piksel_say(sablon_cizimi, {0, 0, 1, 1}, [](const QColor& c) { return c.blue() > 200 && c.red() < 60; }), 50);
    for (int sayfa : {1, 5, 7, 9})
        EXPECT_EQ(fark_say(sablon_cizimi, pdftoppm_sayfasi(yol, sayfa, ev_.yol(), "kagit" + std::to_string(sayfa))), 0) << sayfa;
}

// Durumu (/AS) yazılmamış düğmeler hiçbir kâğıttan düşmez ve dosyanın
// seçmediği bir durumu göstermez: yazıcı (Ghostscript) ve görüntüleyici
// (poppler) onları seçilmemiş basar; kâğıt da dosyanın /Off görünümüyle
// basar (değeri /Yes olan onay kutusu da, /V /B grubunun iki düğmesi de).
// Yalnız tek durum görünümü olan düğmede görüntüleyiciler ayrışır (poppler
// o durumu, Ghostscript seçilmemiş kutuyu çizer): değer o durumsa o durum,
// değilse seçilmemiş kutu (/MK kenarı) basılır.
TEST_F(KagitMatbaasi, DurumuYazilmamisDugmelerDusmezSecilmemisBasilir) {
    const std::string sablon = (ev_.yol() / "dugmeler.pdf").string();
    test::durumsuz_dugmeler_yaz(sablon);
    sablon_ekle(KAYIT, "9 MATEMATİK", sablon, kutu_yaz(ALT_OGR), kutu_yaz(ALT_SINAV));
    calistir(ornek_kayit(), KAYIT, {"9 MATEMATİK"});
    ASSERT_EQ(k_.son_hata, "");
    const std::string yol = kagit_dosya_yolu(KAYIT);
    ASSERT_EQ(pdfinfo_sayfa(yol), "12");
    EXPECT_EQ(butun_icerik(yol).find("/Widget"), std::string::npos);
    auto yesil = [](const QColor& c) { return c.green() > 120 && c.red() < 60 && c.blue() < 60; };
    auto mavi = [](const QColor& c) { return c.blue() > 180 && c.red() < 80 && c.green() < 80; };
    const SablonKutusu katildi = alan_kesri(60, 300, 90, 330), a = alan_kesri(160, 300, 190, 330),
                       b = alan_kesri(220, 300, 250, 330), tek = alan_kesri(60, 200, 90, 230),
                       tek_kapali = alan_kesri(160, 200, 190, 230);
    for (int sayfa : {1, 5, 7, 9}) {
        SCOPED_TRACE("sayfa " + std::to_string(sayfa));
        const QImage cizim = pdftoppm_sayfasi(yol, sayfa, ev_.yol(), "kagit" + std::to_string(sayfa));
        ASSERT_FALSE(cizim.isNull());
        for (const SablonKutusu& k : {katildi, a, b}) {
            EXPECT_GT(piksel_say(cizim, k, kirmizi), 10);
            EXPECT_EQ(piksel_say(cizim, k, yesil), 0);
        }
        EXPECT_GT(piksel_say(cizim, tek, yesil), 100);
        EXPECT_EQ(piksel_say(cizim, tek_kapali, yesil), 0);
        EXPECT_GT(piksel_say(cizim, tek_kapali, mavi), 20);
    }
}

// Sayfanın içeriği dışındaki çizen akışlar (yumuşak maske grupları, Type3
// glifleri, döşeme desenleri, not görünümleri) kapalı katmanlı şablonda:
// kapalı katman onların içinde de kâğıda geçmez (dosyada da yoktur), yalnız
// onların kullandığı adlar (maske grubunun yazı yüzü ve resmi, glifin
// çizdiği form) düşmez; not görünümünün kendi kaynaklarında olmayan adı
// sayfanın kaynaklarından, form olarak da çizilen görünümün adları çizildiği
// sayfanın kaynaklarından çözülür. Katmanı çizen sayfanın kaynaklarından
// çözülen desen, Type3 yüzü ve maske grubu her sayfada o sayfanın katmanıyla
// basılır (biri kapalı, öteki açık). Yalnız atılan içeriğin (kapalı katmanda
// çizilen formun, kapalı katmandaki notun) çizdiği resim dosyada kalmaz. Her
// sayfa şablonun görüntüleyicideki hali gibi çizilir, her ad çözülür.
TEST_F(KagitMatbaasi, CizenAkislardaKatmanSuzulurKullanilanAdlarKalir) {
    struct Durum {
        const char* ad;
        test::CizenAkis tur;
        int sayfa_sayisi;
        bool ikincide_kirmizi = false;   // 2. sayfada katman açık: kırmızı parçalar görünür
    };
    const std::vector<Durum> durumlar = {
        {"maske_yazi", test::CizenAkis::MaskeYazi, 1}, {"maske_resim", test::CizenAkis::MaskeResim, 1},
        {"type3_gs", test::CizenAkis::Type3Gs, 1},     {"type3_tf", test::CizenAkis::Type3Tf, 1},
        {"desen", test::CizenAkis::Desen, 1},           {"not_yedek", test::CizenAkis::NotYedek, 1},
        {"gizli_cizimler", test::CizenAkis::GizliCizimler, 1}, {"ortak_gorunum", test::CizenAkis::OrtakGorunum, 2},
        {"zincire_bagli", test::CizenAkis::ZincireBagli, 2, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::string sablon = (ev_.yol() / (std::string(d.ad) + ".pdf")).string();
        test::cizen_akisli_yaz(sablon, d.tur);
        const std::string yol = kendi_kaydinda_bas(d.ad, sablon, kutu_yaz(ALT_OGR), kutu_yaz(ALT_SINAV));
        ASSERT_EQ(k_.son_hata, "");
        ASSERT_EQ(pdfinfo_sayfa(yol), "12");
        EXPECT_EQ(poppler_hatalari(yol), "");
        for (int s = 0; s < d.sayfa_sayisi; ++s) {
            const QImage sablon_cizimi = pdftoppm_sayfasi(sablon, s + 1, ev_.yol(), "sablon" + std::to_string(s));
            ASSERT_FALSE(sablon_cizimi.isNull());
            if (s == 1 && d.ikincide_kirmizi) ASSERT_GT(piksel_say(sablon_cizimi, {0, 0, 1, 1}, kirmizi), 1000);
            else ASSERT_EQ(piksel_say(sablon_cizimi, {0, 0, 1, 1}, kirmizi), 0);
            for (int ilk : {1, 5, 7, 9}) {
                const int sayfa = ilk + s;
                SCOPED_TRACE("sayfa " + std::to_string(sayfa));
                const QImage cizim = pdftoppm_sayfasi(yol, sayfa, ev_.yol(), "kagit" + std::to_string(sayfa));
                EXPECT_EQ(fark_say(sablon_cizimi, cizim, ilk == 1 ? std::vector<SablonKutusu>{} : std::vector<SablonKutusu>{ALT_OGR, ALT_SINAV}), 0);
            }
        }
        const std::string icerik = butun_icerik(yol);
        for (const char* gizli : {"CEVAP", "/OCG", "/OC "}) EXPECT_EQ(icerik.find(gizli), std::string::npos) << gizli;
    }
}
