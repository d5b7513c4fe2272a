// pdf_duzen iç parçaları: yazı yüzü kayıtları, ölçüm tabloları, çizim bağlamı.
#pragma once

#include "platform/pdf_duzen/pdf_duzen.h"

#include <QFont>
#include <QPainter>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace pdf {

// Kayıtlı bir yazı yüzü. BMP karakterleri için glif numarası ve ilerleme
// (boyut 1 için, tasarım ölçüsü) kayıt anında hesaplanır. Yüzde olmayan bir
// karakter yüzün yerine koyma işaretiyle (U+FFFD) çizilir, denetim
// karakterleri hiç çizilmez (CIZILMEZ, genişlik 0).
struct Yuz {
    static constexpr quint32 CIZILMEZ = 0xFFFFFFFFu;
    // Aynı dosyanın yeniden kaydı tabloları paylaşır.
    struct Tablolar {
        std::string anahtar;           // ham font önbelleğinin anahtarı (içerik özeti)
        QFont qfont;                   // kayda özgü aile adıyla; QRawFont::fromFont ile ham fonta çevrilir
        double yukari = 0.9;           // ascent / em
        double asagi = 0.2;            // descent / em (pozitif)
        std::vector<quint32> glif;     // 0x10000 eleman
        std::vector<float> ilerleme;   // 0x10000 eleman, em cinsinden
        quint32 yerine_glif = 0;       // U+FFFD (yoksa "?") glifi
        float yerine_ilerleme = 0;
    };
    std::string ad;
    std::shared_ptr<const Tablolar> t;
    const std::vector<quint32>& glif() const { return t->glif; }
    double yukari() const { return t->yukari; }
    double asagi() const { return t->asagi; }

    mutable std::mutex ek_kilit;
    mutable std::unordered_map<char32_t, std::pair<quint32, float>> ek;   // BMP dışı

    std::pair<quint32, float> karakter(char32_t k) const;
    double genislik(const std::u32string& metin) const;
};

std::shared_ptr<const Yuz> yuz_bul(const std::string& ad);   // PdfDuzenHatasi
// Ailenin kalın/italik üyesi; yüz bir ailede değilse kendisi.
std::string aile_uyesi(const std::string& yuz, bool kalin, bool italik);

std::u32string utf8_coz(std::string_view s);
std::string utf8_yaz(std::u32string_view s);

// Çizim bağlamı: sayfa koordinatları punto, sol-üst köşe başlangıç.
class Cizici {
public:
    explicit Cizici(QPainter& p) : p_(p) {}
    QPainter& painter() { return p_; }
    // `baz` taban çizgisinin y'si.
    void metin(double x, double baz, const std::u32string& s, const Yuz& yuz, double boyut, const QColor& renk);
    void dikdortgen_doldur(double x, double y, double g, double h, const QColor& renk);
    void cizgi(double x1, double y1, double x2, double y2, double kalinlik, const QColor& renk);
    void kutu(double x, double y, double g, double h, double kalinlik, const QColor& renk);

private:
    QPainter& p_;
};

}  // namespace pdf
