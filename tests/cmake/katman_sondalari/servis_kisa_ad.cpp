// Modül önekisiz pencere başlığı: Widgets'a bağlanmayan hedefte klasörü yoktur.
#include <QMessageBox>

void sonda() { QMessageBox::warning(nullptr, "Hata", "Servis pencere gosterdi"); }
