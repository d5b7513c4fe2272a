// Denetim: alt katmanın izinli başlıkları aynı derleme görünümüyle derlenir.
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QtCore/QString>
#include <QtGui/QImage>

int sonda() { return QImage(2, 2, QImage::Format_ARGB32).width() + static_cast<int>(sablon_salon_mu("Salon-1")); }
