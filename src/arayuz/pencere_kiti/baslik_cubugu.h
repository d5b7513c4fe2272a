// Başlık çubuğu renkleri: Windows pencere yöneticisinden istenen başlık,
// başlık yazısı ve kenarlık renkleri. Renkler her sistemde hesaplanır;
// uygulama adımı Linux'ta hiçbir şey yapmaz.
#pragma once

#include "arayuz/renkler/renkler.h"

#include <QColor>
#include <QtGlobal>

#include <vector>

class QWidget;

namespace kit {

// Pencere yöneticisi öznitelik numaraları.
inline constexpr int OZNITELIK_KENARLIK = 34;
inline constexpr int OZNITELIK_BASLIK = 35;
inline constexpr int OZNITELIK_BASLIK_METNI = 36;

struct BaslikCubuguRenkleri {
    QColor baslik;        // 35
    QColor baslik_metni;  // 36
    QColor kenarlik;      // 34
};

struct PencereOzniteligi {
    int oznitelik;
    quint32 deger;  // COLORREF: 0x00BBGGRR
};

// Görünüme göre tablo satırı (açık: #F5F6FA/#1F2937/#CCCCCC, koyu:
// #2B2B2B/#FFFFFF/#CCCCCC).
BaslikCubuguRenkleri baslik_cubugu_renkleri(renkler::Gorunum g);

// QColor -> COLORREF (0x00BBGGRR).
quint32 colorref(const QColor& c);

// Sırasıyla 35, 36, 34 öznitelikleri ve 4 baytlık değerleri.
std::vector<PencereOzniteligi> baslik_cubugu_oznitelikleri(renkler::Gorunum g);

// Öznitelikleri pencerenin çerçevesine uygular. Windows dışında (ya da yerel
// tutamak yoksa) hiçbir şey yapmaz ve false döner; hata asla yükselmez.
bool baslik_cubugunu_renklendir(QWidget* pencere, renkler::Gorunum g);

}  // namespace kit
