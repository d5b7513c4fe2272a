#include "arayuz/pencere_kiti/is_kilidi.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace kit {

namespace {
constexpr const char* SURUYOR = "kit_is_suruyor";
constexpr const char* ETKIN_IDI = "kit_is_etkin_idi";   // kilitten önceki etkinlik

std::weak_ptr<IsKilidi>& son_kilit() {
    static std::weak_ptr<IsKilidi> k;
    return k;
}

void kilitle(QWidget* dugme) {
    if (!dugme->property(ETKIN_IDI).isValid()) dugme->setProperty(ETKIN_IDI, dugme->isEnabled());
    dugme->setProperty(SURUYOR, true);
    dugme->setEnabled(false);
}

// İş bitti: yeni bir iş hemen başlayabilir. Düğme ise bir çift tıklama
// aralığı kadar kapalı kalır: eşzamanlı bir iş sürerken gelen tıklamalar
// olay kuyruğunda bekler ve iş bitince teslim edilir; kapalı düğme onları
// yok sayar.
void kilidi_ac(const QPointer<QWidget>& dugme) {
    if (!dugme) return;
    dugme->setProperty(SURUYOR, false);
    const int aralik = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                           ? QGuiApplication::styleHints()->mouseDoubleClickInterval()
                           : 0;
    QPointer<QWidget> d(dugme);
    QTimer::singleShot(aralik, dugme.data(), [d] {
        if (!d || d->property(SURUYOR).toBool()) return;   // o arada yeni bir iş başladı
        const QVariant etkin = d->property(ETKIN_IDI);
        d->setProperty(ETKIN_IDI, QVariant());
        d->setEnabled(!etkin.isValid() || etkin.toBool());
    });
}
}  // namespace

IsKilidi::IsKilidi(QWidget* dugme) : dugme_(dugme) { kilitle(dugme); }

void IsKilidi::birak() {
    if (birakildi_.exchange(true)) return;
    kilidi_ac(dugme_);
}

IsKilidi::~IsKilidi() {
    if (birakildi_.exchange(true)) return;
    QCoreApplication* uygulama = QCoreApplication::instance();
    if (!uygulama) return;
    if (QThread::currentThread() == uygulama->thread()) {
        kilidi_ac(dugme_);
        return;
    }
    // Son kopya işçi iş parçacığında bıraktı: düğme arayüz iş parçacığında açılır.
    QMetaObject::invokeMethod(uygulama, [d = dugme_] { kilidi_ac(d); }, Qt::QueuedConnection);
}

IsKilidiTutamaci is_kilidi_al(QWidget* dugme) {
    if (!dugme || is_suruyor(dugme)) return {};
    auto k = std::make_shared<IsKilidi>(dugme);
    son_kilit() = k;
    return k;
}

IsKilidiTutamaci suren_is_kilidi() {
    auto k = son_kilit().lock();
    if (k && k->birakildi()) return {};
    return k;
}

bool is_suruyor(const QWidget* dugme) { return dugme && dugme->property(SURUYOR).toBool(); }

}  // namespace kit
