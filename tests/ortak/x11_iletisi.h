// Bir X penceresine istemci iletisi gönderme (pencere yöneticisinin kapatma
// isteği WM_DELETE_WINDOW gibi). Pencere yöneticisi gerekmez: ileti pencereye
// doğrudan gönderilir. Yalnız başlık: kullanan test xcb'ye bağlanır
// (pkg-config xcb, libxcb1-dev).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace test {

inline xcb_atom_t x11_atomu(xcb_connection_t* c, const char* ad) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(ad)), ad), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Pencereye 32 bitlik bir istemci iletisi: tür `tur`, ilk veri `veri`.
inline void istemci_iletisi_gonder(xcb_connection_t* c, xcb_window_t pencere, xcb_atom_t tur, xcb_atom_t veri) {
    xcb_client_message_event_t ileti;
    std::memset(&ileti, 0, sizeof ileti);
    ileti.response_type = XCB_CLIENT_MESSAGE;
    ileti.format = 32;
    ileti.window = pencere;
    ileti.type = tur;
    ileti.data.data32[0] = veri;
    ileti.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, pencere, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ileti));
}

// Pencere yöneticisinin kapatma isteği: WM_PROTOCOLS / WM_DELETE_WINDOW.
inline void kapatma_istegi_gonder(xcb_connection_t* c, xcb_window_t pencere) {
    istemci_iletisi_gonder(c, pencere, x11_atomu(c, "WM_PROTOCOLS"), x11_atomu(c, "WM_DELETE_WINDOW"));
}

}  // namespace test
