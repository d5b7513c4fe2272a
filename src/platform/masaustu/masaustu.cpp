#include "platform/masaustu/masaustu.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <mutex>

namespace masaustu {

namespace {
std::mutex kilit;
Acici ozel_acici;

bool gercek_ac(const QString& adres) {
    const QUrl url = QUrl::fromUserInput(adres);
    if (QDesktopServices::openUrl(url)) return true;
    // Masaüstü oturumu yoksa xdg-open; argüman listesiyle, kabuk yok.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}
}  // namespace

void acici_ayarla(Acici acici) {
    std::lock_guard<std::mutex> k(kilit);
    ozel_acici = std::move(acici);
}

bool adres_ac(const QString& adres) {
    Acici a;
    {
        std::lock_guard<std::mutex> k(kilit);
        a = ozel_acici;
    }
    try {
        return a ? a(adres) : gercek_ac(adres);
    } catch (...) {
        return false;
    }
}

bool dosya_ac(const QString& yol) { return adres_ac(QUrl::fromLocalFile(yol).toString()); }

}  // namespace masaustu
