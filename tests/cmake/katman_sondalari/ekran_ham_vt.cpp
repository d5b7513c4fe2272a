// Ekran ham veritabanı katmanıyla doğrudan yazmaya kalkar: derlenmemeli.
#include "veritabani/kayit_merkezi/veritabani.h"

void sonda() {
    vt::Baglanti db;
    db.calistir("UPDATE dersler SET ders_adi = ? WHERE id = ?", {"X", 1});
    db.onayla();
}
