// Eski Excel (.xls) sınıf listesinden tam yükleme (ilk sayfa).
#pragma once

#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"

#include <string>
#include <vector>

// .xls olmayan (.xlsx, .csv dahil) ya da okunamayan dosya veritabanına
// dokunulmadan xls_okuma::XlsOkumaHatasi ile geri çevrilir.
CozumlemeSonucu eokul_excel_cozumle(const std::string& dosya_yolu);

namespace sinif_listesi {
// Sayı hücresinin metin biçimi: geri okununca aynı değeri veren en kısa
// onluk yazılış; tam sayılar ".0" ile (1234 -> "1234.0", 2.5 -> "2.5").
std::string sayi_metni(double deger);
// Çalışma kitabının ilk sayfasının satırları, okuma birimi olarak.
std::vector<Birim> tablo_birimleri(const std::string& dosya_yolu);
}  // namespace sinif_listesi
