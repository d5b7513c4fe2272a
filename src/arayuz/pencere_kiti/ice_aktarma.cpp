/*
 * Builds the fixed progress-window settings and the out-of-memory message used by
 * ice_aktarmayi_baslat, which rethrows the worker's std::bad_alloc as a runtime_error carrying
 * this text.
 */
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

std::string ice_aktarma_bellek_metni() {
    return "Dosya okunurken bilgisayarın belleği yetmedi. Dosya çok büyük ya da bozuk olabilir; başka programları "
           "kapatıp yeniden deneyebilirsiniz. Veritabanında hiçbir değişiklik yapılmadı.";
}

}  // namespace kit
