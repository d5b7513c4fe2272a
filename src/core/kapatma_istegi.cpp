#include "core/kapatma_istegi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom_al(xcb_connection_t* c, xcb_intern_atom_cookie_t cerez) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cerez, nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

xcb_intern_atom_cookie_t atom_iste(xcb_connection_t* c, const char* ad) {
    return xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(ad)), ad);
}

}  // namespace

AnaPencereKapatmaIstegi::AnaPencereKapatmaIstegi(QWidget* ana_pencere, std::function<void()> kapanis)
    : ana_(ana_pencere), kapanis_(std::move(kapanis)) {
    if (!ana_pencere || !qGuiApp) return;
    // Ana pencerenin engellenmesi Qt'nin kendi bayrağından izlenir: modal bir
    // pencere açılınca ya da kapanınca (ve ana pencere gösterilirken) Qt
    // pencereye WindowBlocked / WindowUnblocked gönderir.
    ana_pencere->installEventFilter(this);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const auto protokoller = atom_iste(c, "WM_PROTOCOLS");
    const auto sil = atom_iste(c, "WM_DELETE_WINDOW");
    wm_protocols_ = atom_al(c, protokoller);
    wm_delete_window_ = atom_al(c, sil);
    if (wm_protocols_ == XCB_ATOM_NONE || wm_delete_window_ == XCB_ATOM_NONE) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    etkin_ = true;
}

AnaPencereKapatmaIstegi::~AnaPencereKapatmaIstegi() {
    if (etkin_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    if (ana_) ana_->removeEventFilter(this);
}

bool AnaPencereKapatmaIstegi::eventFilter(QObject* nesne, QEvent* olay) {
    if (nesne == ana_) {
        if (olay->type() == QEvent::WindowBlocked) engelli_ = true;
        else if (olay->type() == QEvent::WindowUnblocked) engelli_ = false;
    }
    return QObject::eventFilter(nesne, olay);
}

bool AnaPencereKapatmaIstegi::nativeEventFilter(const QByteArray& tur, void* ileti, qintptr*) {
    // Engelli değilken Qt isteği kendisi işler (pencere kapanır, kapanış başlar).
    if (!etkin_ || !engelli_ || !ana_ || tur != "xcb_generic_event_t") return false;
    auto* olay = static_cast<xcb_generic_event_t*>(ileti);
    if ((olay->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    auto* istek = reinterpret_cast<xcb_client_message_event_t*>(olay);
    if (istek->format != 32 || istek->type != wm_protocols_ || istek->data.data32[0] != wm_delete_window_) return false;
    if (!ana_->testAttribute(Qt::WA_WState_Created) || istek->window != static_cast<xcb_window_t>(ana_->internalWinId()))
        return false;
    // Qt bu isteği düşürürdü. Kapanış X olaylarının işlenmesinin ortasında
    // değil, olay döngüsünün (modal pencerenin iç döngüsü de olsa) bir
    // sonraki turunda başlar.
    QMetaObject::invokeMethod(this, [this] { if (kapanis_) kapanis_(); }, Qt::QueuedConnection);
    return true;
}
