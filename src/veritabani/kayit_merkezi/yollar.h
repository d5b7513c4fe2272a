// Çalışma dosyalarının yerleri. Yollar her çağrıda kullanıcının ev
// klasöründen kurulur (testler HOME'u geçici bir klasöre çevirir).
#pragma once

#include <string>

std::string BELGELER_YOLU();   // <ev>/Documents
std::string ANA_KLASOR();      // <ev>/Documents/Zelvo Tovalin Sistemi
std::string ARSIV_GENEL();     // .../Arsiv
std::string ARSIV_KAGITLAR();  // .../Arsiv_Sinav_Kagitlari
std::string DB_NAME();         // .../tovalin_veritabani.sqlite3
std::string YEDEK_KLASORU();   // .../Yedekler

// Veri yöneticisinin yüklenme adımı: iki arşiv klasörünü (ve eksik üst
// klasörleri) oluşturur; ANA_KLASOR ve altı yalnız sahibine açıktır (0700).
// Oluşturulamazsa ariza::DosyaHatasi (bir std::system_error) fırlatır.
void kayit_merkezi_yukle();
