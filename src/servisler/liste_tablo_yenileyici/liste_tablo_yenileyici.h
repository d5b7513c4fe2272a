// Öğrencilerin okul numarasına göre güncellenmesi (eski Excel .xls sınıf listesi, ilk sayfa).
#pragma once

#include <string>

// Rapor metnini döner; ret ve hatalar eokul_pdf_ogrenci_guncelle gibidir.
// .xlsx ve .csv dosyaları okuyucu tarafından açık bir Türkçe hatayla,
// veritabanına dokunulmadan geri çevrilir.
std::string eokul_ogrenci_guncelle(const std::string& dosya_yolu);
