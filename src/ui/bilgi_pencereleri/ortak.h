// Bilgi pencerelerinin ortak iskeleti.
#pragma once

#include "arayuz/pencere_kiti/akilli_toplevel.h"

#include <QFrame>
#include <QLabel>

namespace bilgi {

// Çerçevesiz, en üstte, modal, saydam arka planlı pencere ve içinde 10 px
// içeride köşe yarıçapı 15, RENK_POPUP_ARKAPLAN dolgulu, 2 px RENK_POPUP_CERCEVE
// kenarlıklı panel.
struct CercevesizPencere {
    AkilliToplevel* pencere;
    QFrame* panel;
};
CercevesizPencere cercevesiz_pencere_kur(QWidget* parent, const QString& baslik, int genislik, int yukseklik);

// Etiketin rengini bir renk çiftine bağlar.
void yazi_rengi(QLabel* etiket, const renkler::RenkCifti& cift);

}  // namespace bilgi
