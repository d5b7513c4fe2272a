/*
 * Makes a frameless window draggable through an event filter on a handle widget. A left press
 * stores the cursor's offset from the window's frame corner. Moves with the left button held put
 * the corner at the cursor minus that offset. Any release ends the drag.
 */
#include "ui/bilgi_pencereleri/surukleme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class Surukleyici : public QObject {
public:
    Surukleyici(QWidget* tutamac, QWidget* pencere, bool yalniz)
        : QObject(tutamac), tutamac_(tutamac), pencere_(pencere), yalniz_(yalniz) {}

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        if (olay->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(olay);
            // With yalniz_ set, a press on any child widget of the handle starts no drag.
            const bool cocukta = yalniz_ && tutamac_->childAt(m->position().toPoint()) != nullptr;
            if (m->button() == Qt::LeftButton && !cocukta) {
                fark_ = m->globalPosition().toPoint() - pencere_->frameGeometry().topLeft();   // basla_surukle
                basili_ = true;
            }
        } else if (olay->type() == QEvent::MouseMove && basili_) {
            auto* m = static_cast<QMouseEvent*>(olay);
            if (m->buttons() & Qt::LeftButton) pencere_->move(m->globalPosition().toPoint() - fark_);   // surukle
        } else if (olay->type() == QEvent::MouseButtonRelease) {
            basili_ = false;
        }
        // Events are always passed on, so the handle still receives its own clicks.
        return QObject::eventFilter(nesne, olay);
    }

private:
    QWidget* tutamac_;
    QWidget* pencere_;
    bool yalniz_;
    QPoint fark_;
    bool basili_ = false;
};

}  // namespace

void suruklenebilir_yap(QWidget* tutamac, QWidget* pencere, bool yalniz_kendi_yuzeyi) {
    // The filter's QObject parent is the handle, so it is destroyed with the handle.
    tutamac->installEventFilter(new Surukleyici(tutamac, pencere, yalniz_kendi_yuzeyi));
}
