// Salon tasarım ekranının "Boş Şablonları Yazdır (PDF)" butonunun işi: boş
// salon şablonlarını (servisler/form_taslagi) üretir ve sonucunu gösterir.
// Kitaplık programla birlikte yüklenince kendini butona bağlar
// (bos_sablon_kancasi_kur).
//
// Salon yoksa "Uyarı" kutusu; yazıldıysa dosya görüntüleyicide açılır
// (açılamazsa ac_pdf_dosyasi'nın ortak iletisi) ve ardından "Başarılı"
// bildirimi (380x180, 4 s sonra kapanır) gösterilir. Yazma hatası
// (pdf::PdfYazmaHatasi) çağırana ulaşır.
#pragma once

void form_taslagi_hazirla();
