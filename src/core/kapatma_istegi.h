// Pencere yöneticisinin ana pencereye gönderdiği kapatma isteği (kullanıcı
// ana pencerenin kapatma kutusuna bastı).
//
// Qt, modal bir pencerenin (mesaj kutusu, içe aktarmanın ilerleme penceresi,
// "Lütfen Bekleyin") engellediği bir pencereye pencere yöneticisinden gelen
// kapatma isteğini düşürür: kullanıcı kapatma kutusuna basar, hiçbir şey
// olmaz. Bu gözcü, X11'de (xcb) ana pencereye gelen WM_DELETE_WINDOW
// iletisini, ana pencere modal bir pencerece engelliyken Qt'den önce alır ve
// verilen kapanış işlevini (olay döngüsünde, hemen ardından) çağırır. Ana
// pencere engelli değilken Qt'nin olağan yolu işler; modal pencerenin kendi
// kapatma kutusu da olağan anlamını korur. Başka platformlarda (offscreen,
// wayland) gözcü hiçbir şey yapmaz.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class AnaPencereKapatmaIstegi : public QObject, public QAbstractNativeEventFilter {
public:
    AnaPencereKapatmaIstegi(QWidget* ana_pencere, std::function<void()> kapanis);
    ~AnaPencereKapatmaIstegi() override;
    AnaPencereKapatmaIstegi(const AnaPencereKapatmaIstegi&) = delete;
    AnaPencereKapatmaIstegi& operator=(const AnaPencereKapatmaIstegi&) = delete;

    bool nativeEventFilter(const QByteArray& tur, void* ileti, qintptr* sonuc) override;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    QPointer<QWidget> ana_;
    std::function<void()> kapanis_;
    bool etkin_ = false;
    bool engelli_ = false;
    std::uint32_t wm_protocols_ = 0;
    std::uint32_t wm_delete_window_ = 0;
};
