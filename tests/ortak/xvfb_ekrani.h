// Testlerin kendi X ekranı (Xvfb): X11'e (xcb) özgü davranışları, makinede
// bir X oturumu ya da pencere yöneticisi olmadan sınamak için.
#pragma once

#include <QString>

#include <string>

#include <sys/types.h>

namespace test {

// Kendi Xvfb'si: ekran numarasını Xvfb seçer (-displayfd), başka testlerin ya
// da oturumların ekranıyla çakışmaz. Nesne yok olunca Xvfb kapanır. Xvfb
// başlatılamadıysa ekran() boştur.
class XvfbEkrani {
public:
    explicit XvfbEkrani(const QString& program);
    ~XvfbEkrani();
    XvfbEkrani(const XvfbEkrani&) = delete;
    XvfbEkrani& operator=(const XvfbEkrani&) = delete;
    // ":N" biçiminde ekran adı (DISPLAY).
    const std::string& ekran() const { return ekran_; }

private:
    pid_t pid_ = -1;
    std::string ekran_;
};

// Xvfb programı (PATH'te aranır); kurulu değilse boş.
QString xvfb_programi();

}  // namespace test
