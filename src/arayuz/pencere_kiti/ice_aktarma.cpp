#include "arayuz/pencere_kiti/ice_aktarma.h"

namespace kit {

IlerlemeAyarlari ice_aktarma_penceresi(const QString& metin) {
    IlerlemeAyarlari a;
    a.baslik = QStringLiteral("Lütfen Bekleyin");
    a.metin = metin;
    a.cerceve = IlerlemeCercevesi::Duz;
    a.cubuk = IlerlemeCubugu::Belirsiz;
    a.modal = true;
    a.boyut = QSize(380, 150);
    a.yazi_boyutu = 11;
    return a;
}

}  // namespace kit
