// Servis bir kutu göstermeye kalkar: alt katmanda derlenmemeli.
#include <QtWidgets/QMessageBox>

void sonda() { QMessageBox::information(nullptr, "Hata", "Servis pencere gosterdi"); }
