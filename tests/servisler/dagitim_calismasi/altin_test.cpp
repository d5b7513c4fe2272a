// Dağıtım zincirinin baytları: sabit okulda tohumlu bir dağıtım çalışır,
// saklanan JSON metni, bir koltuk takası ve gözetmen değişikliğinden sonraki
// metin ve üç PDF (sınıf listeleri + salon planları, yoklama çizelgeleri,
// yoklamalı sınav kâğıtları) altin/ klasöründeki dosyalarla bayt bayt
// karşılaştırılır. PDF'lerde yalnız üretim anına bağlı alanlar (oluşturma
// tarihleri, belge kimlikleri) aynı uzunlukta örtülür; başka her bayt aynı
// olmalıdır. Qt'nin PDF yazıcısı yazı yüzlerini bir karma tablosunun
// sırasıyla yazar: test, karma tohumunu sabitleyerek bu sırayı da sabitler.
//
// Dosyalar kasıtlı bir biçim değişikliğinden sonra
// TOVALIN_ALTIN_YENILE=1 ile yeniden yazılır.
#include "altin_okul.h"
#include "altin_zincir.h"

#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHashSeed>
#include <QRegularExpression>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path altin_klasoru() { return test::kaynak_agaci() / "tests/servisler/dagitim_calismasi/altin"; }

bool yenile() {
    const char* d = std::getenv("TOVALIN_ALTIN_YENILE");
    return d && std::string(d) == "1";
}

// Üretim anına bağlı alanları aynı uzunlukta 'X' ile örter: böylece xref
// göstergeleri de değişmez ve kalan her bayt karşılaştırılabilir.
QByteArray ortu(QByteArray pdf) {
    static const std::vector<QRegularExpression> desenler = {
        QRegularExpression(QStringLiteral(R"(D:\d{14}[^)>\]]*)")),
        QRegularExpression(QStringLiteral(R"(<xmp:(?:CreateDate|ModifyDate|MetadataDate)>[^<]*)")),
        QRegularExpression(QStringLiteral(R"(uuid:[0-9a-fA-F-]{36})")),
        QRegularExpression(QStringLiteral(R"(/ID\s*\[\s*<[0-9a-fA-F]*>\s*<[0-9a-fA-F]*>\s*\])")),
    };
    // Latin-1 görünümünde eşleştirilir: her bayt bir karakterdir.
    QString metin = QString::fromLatin1(pdf);
    for (const auto& d : desenler) {
        auto it = d.globalMatch(metin);
        while (it.hasNext()) {
            const auto m = it.next();
            metin.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char('X')));
        }
    }
    return metin.toLatin1();
}

void karsilastir(const std::string& ad, const QByteArray& uretilen) {
    const fs::path yol = altin_klasoru() / ad;
    if (yenile()) {
        fs::create_directories(altin_klasoru());
        test::dosya_yaz(yol, uretilen.toStdString());
        return;
    }
    ASSERT_TRUE(fs::exists(yol)) << yol;
    const QByteArray beklenen = QByteArray::fromStdString(test::dosya_oku(yol));
    ASSERT_EQ(uretilen.size(), beklenen.size()) << ad;
    qsizetype i = 0;
    while (i < uretilen.size() && uretilen[i] == beklenen[i]) ++i;
    EXPECT_EQ(i, uretilen.size()) << ad << ": ilk farklı bayt " << i << ", çevresi: "
                                  << uretilen.mid(std::max<qsizetype>(0, i - 40), 80).toStdString();
}

}  // namespace

TEST(DagitimZinciriAltin, KayitMetniVeBelgelerBaytBaytAyni) {
    test::GeciciEv ev;
    QHashSeed::setDeterministicGlobalSeed();
    struct TohumGeri {
        ~TohumGeri() { QHashSeed::resetRandomGlobalSeed(); }
    } tohum_geri;
    altin_okul::kur();

    const altin_zincir::Sonuc s = altin_zincir::calistir(ev.yol());

    karsilastir("dagitim.json", QByteArray::fromStdString(s.saklanan));
    karsilastir("yeniden_yazilan.json", QByteArray::fromStdString(s.yeniden_yazilan));
    karsilastir("istatistik.txt", QByteArray::fromStdString(s.istatistik));
    for (const auto& [ad, yol] : s.pdfler) karsilastir(ad, ortu(QByteArray::fromStdString(test::dosya_oku(yol))));
    EXPECT_EQ(s.pdfler.size(), 3u);
}

// Örtme yalnız üretim anına bağlı alanlara dokunur: aynı zincirin iki
// çalışması örtüldükten sonra aynıdır, örtülmemiş hâlleri ise değişebilir.
TEST(DagitimZinciriAltin, OrtmeYalnizTarihVeKimlikAlanlarinda) {
    const QByteArray ornek =
        "/CreationDate (D:20250114103000+03'00')\n/ID [<0a1b><2c3d>]\n<xmp:CreateDate>2025-01-14T10:30:00</xmp:CreateDate>"
        "\nuuid:123e4567-e89b-12d3-a456-426614174000\n(Ayşe) Tj";
    const QByteArray o = ortu(ornek);
    EXPECT_EQ(o.size(), ornek.size());
    EXPECT_TRUE(o.contains("(Ayşe) Tj"));
    EXPECT_FALSE(o.contains("2025"));
    EXPECT_FALSE(o.contains("0a1b"));
    EXPECT_FALSE(o.contains("e89b"));
}
