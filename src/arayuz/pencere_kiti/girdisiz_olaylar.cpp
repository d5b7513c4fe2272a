#include "arayuz/pencere_kiti/girdisiz_olaylar.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace kit {

void girdisiz_olaylari_isle() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Ayrılan girdiyi bekleyen pencere sistemi kaynağı ancak bir uyandırmayla
    // yeniden bakar (uyandırmasız, ertelenen kapatma isteği bir sonraki X
    // olayına dek bekler).
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

}  // namespace kit
