// PDF testlerinin bağımsız denetçileri: poppler-utils araçları (pdfinfo,
// pdffonts, pdftotext) ve poppler-qt6 ile metin kutuları ve piksel renkleri.
#pragma once

#include "ortak/test_yardimci.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <poppler-qt6.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace inceleme {

// Bir aracı argüman listesiyle çalıştırır; standart çıktıyı döndürür.
inline std::string arac(const QString& program, const QStringList& argumanlar) {
    QProcess p;
    p.start(program, argumanlar);
    p.waitForFinished(test::BEKLEME_SINIRI_MS);
    return p.readAllStandardOutput().toStdString();
}

inline std::string pdftotext(const std::string& yol, bool duzen = false) {
    QStringList a;
    if (duzen) a << "-layout";
    a << QString::fromStdString(yol) << "-";
    return arac("pdftotext", a);
}

// pdffonts'un listelediği yazı yüzleri: ad (alt küme öneki "ABCDEF+" atılmış),
// gömülü mü, Unicode eşlemesi var mı.
struct YaziYuzu {
    std::string ad;
    bool gomulu = false;
    bool unicode = false;
};
inline std::vector<YaziYuzu> yazi_yuzleri(const std::string& yol) {
    std::vector<YaziYuzu> v;
    const std::string cikti = arac("pdffonts", {QString::fromStdString(yol)});
    std::size_t bas = 0;
    for (int satir_no = 0; bas < cikti.size(); ++satir_no) {
        std::size_t son = cikti.find('\n', bas);
        if (son == std::string::npos) son = cikti.size();
        const std::string satir = cikti.substr(bas, son - bas);
        bas = son + 1;
        if (satir_no < 2) continue;   // başlık satırları
        std::vector<std::string> t;
        std::string k;
        for (char c : satir + " ") {
            if (c == ' ') {
                if (!k.empty()) t.push_back(k);
                k.clear();
            } else {
                k += c;
            }
        }
        if (t.size() < 7) continue;
        std::string ad = t[0];
        if (ad.size() > 7 && ad[6] == '+') ad = ad.substr(7);
        v.push_back({ad, t[t.size() - 5] == "yes", t[t.size() - 3] == "yes"});
    }
    return v;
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
    // Boşlukla ayrılmış kelimeleri art arda (aynı satırda) taşıyan ilk yerin
    // kapsayan dikdörtgeni; yoksa boş dikdörtgen. Sıra gerektiren denetimler
    // çıkarılan metnin sırasına değil, sayfadaki konuma bakar.
    QRectF ifade(int sayfa, const std::string& metin, int atla = 0) const {
        std::vector<std::string> aranan;
        std::string k;
        for (char c : metin + " ") {
            if (c == ' ') {
                if (!k.empty()) aranan.push_back(k);
                k.clear();
            } else {
                k += c;
            }
        }
        const auto kutular_ = kutular(sayfa);
        for (std::size_t i = 0; !aranan.empty() && i + aranan.size() <= kutular_.size(); ++i) {
            QRectF r;
            bool tamam = true;
            for (std::size_t j = 0; j < aranan.size() && tamam; ++j) {
                const Kutu& b = kutular_[i + j];
                tamam = b.metin == aranan[j] && (j == 0 || std::abs(b.yer.center().y() - r.center().y()) < b.yer.height() / 2);
                r = j == 0 ? b.yer : r.united(b.yer);
            }
            if (tamam && atla-- == 0) return r;
        }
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
