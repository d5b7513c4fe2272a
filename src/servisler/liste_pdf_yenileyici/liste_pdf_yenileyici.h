// Öğrencilerin okul numarasına göre güncellenmesi (PDF sınıf listesi).
// Özel oturma durumu ve bireysel sınav dersi korunur; iki güvenlik denetimi
// (sınıf uyuşmazlığı, %20 kilidi) bütün güncellemeyi geri çevirir.
#pragma once

#include "servisler/liste_pdf_okuyucu/sinif_listesi.h"

#include <string>

// Rapor metnini döner. Ret: sinif_listesi::ListeReddi (Türkçe kullanıcı
// metni); okuma ve veritabanı hataları olduğu gibi geçer. Ret ya da hata
// durumunda veritabanı çağrıdan önceki gibidir.
std::string eokul_pdf_ogrenci_guncelle(const std::string& dosya_yolu);

namespace sinif_listesi {
enum class DosyaTuru { Pdf, Excel };
// Okunmuş listeyi kayıtlı öğrencilerle birleştirir (iki güncelleyicinin ortak adımı).
std::string ogrenci_guncelle(const ListeKaynagi& liste, DosyaTuru tur);
}  // namespace sinif_listesi
