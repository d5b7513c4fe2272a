/*
 * Picks the title, title-text and border colours for the light or dark appearance and packs each
 * into a Windows COLORREF. On Windows only, it hands the three attributes to the desktop window
 * manager for the widget's top-level window. On other systems the packing still runs, but nothing
 * is applied.
 */
#include "arayuz/pencere_kiti/baslik_cubugu.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <dwmapi.h>
#include <windows.h>
#endif

namespace kit {

BaslikCubuguRenkleri baslik_cubugu_renkleri(renkler::Gorunum g) {
    if (g == renkler::Gorunum::Acik)
        return {QColor(0xF5, 0xF6, 0xFA), QColor(0x1F, 0x29, 0x37), QColor(0xCC, 0xCC, 0xCC)};
    return {QColor(0x2B, 0x2B, 0x2B), QColor(0xFF, 0xFF, 0xFF), QColor(0xCC, 0xCC, 0xCC)};
}

// Red goes in the lowest byte and blue in bits 16–23, and alpha is dropped; e.g. red 0x12, green
// 0x34, blue 0x56 gives 0x00563412.
quint32 colorref(const QColor& c) {
    return (static_cast<quint32>(c.blue()) << 16) | (static_cast<quint32>(c.green()) << 8) |
           static_cast<quint32>(c.red());
}

std::vector<PencereOzniteligi> baslik_cubugu_oznitelikleri(renkler::Gorunum g) {
    const auto r = baslik_cubugu_renkleri(g);
    return {{OZNITELIK_BASLIK, colorref(r.baslik)},
            {OZNITELIK_BASLIK_METNI, colorref(r.baslik_metni)},
            {OZNITELIK_KENARLIK, colorref(r.kenarlik)}};
}

bool baslik_cubugunu_renklendir(QWidget* pencere, renkler::Gorunum g) {
    if (!pencere) return false;
#ifdef Q_OS_WIN
    // Takes the handle of the widget's top-level window, so any child widget of the window can be
    // passed.
    HWND hwnd = reinterpret_cast<HWND>(pencere->window()->winId());
    if (!hwnd) return false;
    // A failed attribute does not stop the loop; the remaining ones are still tried, and the
    // result is true only if all three calls succeed.
    bool hepsi = true;
    for (const auto& o : baslik_cubugu_oznitelikleri(g)) {
        DWORD deger = o.deger;
        if (FAILED(DwmSetWindowAttribute(hwnd, static_cast<DWORD>(o.oznitelik), &deger, sizeof(deger))))
            hepsi = false;
    }
    return hepsi;
#else
    (void)g;
    return false;  // Linux: pencere yöneticisinin kendi renkleri kalır
#endif
}

}  // namespace kit
