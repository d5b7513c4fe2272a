// PDF testlerinin bağımsız denetçileri: poppler-utils araçları (pdfinfo,
// pdffonts, pdftotext) ve poppler-qt6 ile metin kutuları ve piksel renkleri.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <poppler-qt6.h>

#include <memory>
#include <string>
#include <vector>

namespace inceleme {

// Bir aracı argüman listesiyle çalıştırır; standart çıktıyı döndürür.
inline std::string arac(const QString& program, const QStringList& argumanlar) {
    QProcess p;
    p.start(program, argumanlar);
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

inline std::string pdftotext(const std::string& yol, bool duzen = false) {
    QStringList a;
    if (duzen) a << "-layout";
    a << QString::fromStdString(yol) << "-";
    return arac("pdftotext", a);
}

struct Kutu {
    std::string metin;
    QRectF yer;   // punto, sol-üst başlangıç
};

class Pdf {
public:
    explicit Pdf(const QByteArray& veri) : belge_(Poppler::Document::loadFromData(veri)) {}
    bool gecerli() const { return belge_ != nullptr; }
    int sayfa_sayisi() const { return belge_ ? belge_->numPages() : 0; }
    QSizeF boyut(int sayfa) const { return belge_->page(sayfa)->pageSizeF(); }

    std::vector<Kutu> kutular(int sayfa) const {
        std::vector<Kutu> k;
        auto s = belge_->page(sayfa);
        for (const auto& t : s->textList()) k.push_back({t->text().toStdString(), t->boundingBox()});
        return k;
    }
    // Sayfadaki metin (kelimeler boşlukla).
    std::string metin(int sayfa) const {
        std::string s;
        for (const auto& k : kutular(sayfa)) s += k.metin + " ";
        return s;
    }
    // İlk eşleşen kelimenin kutusu; yoksa boş dikdörtgen.
    QRectF kutu(int sayfa, const std::string& kelime) const {
        for (const auto& k : kutular(sayfa))
            if (k.metin == kelime) return k.yer;
        return {};
    }
    int kac_kez(int sayfa, const std::string& kelime) const {
        int n = 0;
        for (const auto& k : kutular(sayfa)) n += k.metin == kelime;
        return n;
    }
    // Sayfanın (x, y) puntosundaki renk (4 kat çözünürlükte).
    QColor renk(int sayfa, double x, double y) {
        if (goruntu_sayfa_ != sayfa) {
            goruntu_ = belge_->page(sayfa)->renderToImage(288, 288);
            goruntu_sayfa_ = sayfa;
        }
        return goruntu_.pixelColor(int(x * 4), int(y * 4));
    }

private:
    std::unique_ptr<Poppler::Document> belge_;
    QImage goruntu_;
    int goruntu_sayfa_ = -1;
};

}  // namespace inceleme
