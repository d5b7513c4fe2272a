// Boş salon oturma planı şablonları: şablon salon dışındaki her salon için
// elle doldurulacak bir form (7 sıra x A-F), ikişer yan yana, sayfada dört
// çift. Dosya her seferinde Arşiv klasöründeki
// "Bos_Salon_Planlari_Sablonu.pdf" olur (eskisinin yerine geçer).
//
// Salon yoksa uyarı kutusu gösterir, dosya yazmaz. Belge yazılamazsa (dosya
// başka programda açık, yazma izni yok, disk dolu ...) pdf::PdfYazmaHatasi
// kullanıcıya gösterilecek Türkçe metniyle çağırana ulaşır; eski dosya olduğu
// gibi kalır. Görüntüleyici başlatılamazsa ac_pdf_dosyasi'nın ortak iletisi.
#pragma once

#include <string>
#include <string_view>

void form_taslagi_hazirla_servis();

// Şablon dosyasının tam yolu.
std::string form_taslagi_dosya_yolu();
