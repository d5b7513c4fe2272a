// Denetim: ekranın kullandığı kayıt modülleri ve pencere kiti derlenir.
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <QMessageBox>

long long sonda() { return ders_kayitlari::ders_sayisi() + ogrenci_kayitlari::ogrenci_sayisi(); }
