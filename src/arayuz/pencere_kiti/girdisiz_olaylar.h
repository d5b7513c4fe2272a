// Bekleyen çizim ve yerleşim işini kullanıcı girdisi olmadan işlemek için.
//
// QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents) arayüz
// iş parçacığında doğrudan çağrılmaz: X11'de (xcb) bu arada gelen kullanıcı
// girdisi (tıklama, tuş ve pencere yöneticisinin kapatma isteği
// WM_DELETE_WINDOW) bir kenara ayrılır ve olay döngüsü o girdiyi, pencere
// sistemi yeni bir olay gönderene dek işlemez: kapatma kutusuna basan
// kullanıcı hiçbir şey olmadığını görür, ikinci basışta pencere kapanır.
// Bu işlev aynı işi yapar, sonra olay döngüsünü uyandırır: ayrılan girdi
// döngünün bir sonraki turunda sırasıyla işlenir.
#pragma once

namespace kit {

void girdisiz_olaylari_isle();

}  // namespace kit
