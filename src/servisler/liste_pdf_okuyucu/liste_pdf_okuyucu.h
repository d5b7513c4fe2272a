// Sınıf listesinden tam yükleme: bütün sınıflar, salonlar ve öğrenciler
// silinir, listedekiler yeniden yazılır (tek işlem, sonda bir kez onay).
#pragma once

#include "servisler/liste_pdf_okuyucu/sinif_listesi.h"

#include <string>

struct CozumlemeSonucu {
    int yeni_sinif = 0;     // 2. geçişte tanınan farklı sınıf sayısı
    int yeni_ogrenci = 0;   // yazılan öğrenci sayısı
    std::string ek_mesaj;   // ana sınıfı notu ya da boş
};

// e-Okul sınıf listesi PDF'i. Dosya okunamazsa pdf_okuma::PdfOkumaHatasi,
// hiçbir sınıf tanınmazsa sinif_listesi::ListeReddi (veritabanına
// dokunulmaz); veritabanı hatası olduğu gibi geçer ve hiçbir şey kalmaz.
CozumlemeSonucu eokul_pdf_cozumle(const std::string& dosya_yolu);

namespace sinif_listesi {
// Okunmuş listeyi veritabanına tam yükleme olarak yazar (iki okuyucunun ortak adımı).
CozumlemeSonucu tam_yukle(const ListeKaynagi& liste);
}  // namespace sinif_listesi
