#include "arayuz/pencere_kiti/is_kilidi.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QVariant>
#include <QWidget>

namespace kit {

namespace {
constexpr const char* OZELLIK = "kit_is_suruyor";

void birak(const QPointer<QWidget>& dugme, bool etkindi) {
    if (!dugme) return;
    dugme->setProperty(OZELLIK, false);
    dugme->setEnabled(etkindi);
}
}  // namespace

class IsKilidi {
public:
    explicit IsKilidi(QWidget* dugme) : dugme_(dugme), etkindi_(dugme->isEnabled()) {
        dugme->setProperty(OZELLIK, true);
        dugme->setEnabled(false);
    }
    ~IsKilidi() {
        QCoreApplication* uygulama = QCoreApplication::instance();
        if (!uygulama) return;
        if (QThread::currentThread() == uygulama->thread()) {
            birak(dugme_, etkindi_);
            return;
        }
        // Son kopya işçi iş parçacığında bıraktı: düğme arayüz iş parçacığında açılır.
        QMetaObject::invokeMethod(uygulama, [d = dugme_, e = etkindi_] { birak(d, e); }, Qt::QueuedConnection);
    }
    IsKilidi(const IsKilidi&) = delete;
    IsKilidi& operator=(const IsKilidi&) = delete;

private:
    QPointer<QWidget> dugme_;
    bool etkindi_;
};

IsKilidiTutamaci is_kilidi_al(QWidget* dugme) {
    if (!dugme || is_suruyor(dugme)) return {};
    return std::make_shared<IsKilidi>(dugme);
}

bool is_suruyor(const QWidget* dugme) { return dugme && dugme->property(OZELLIK).toBool(); }

}  // namespace kit
