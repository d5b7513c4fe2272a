// Boş salon oturma planı şablonları: şablon salon dışındaki her salon için
// elle doldurulacak bir form (7 sıra x A-F), ikişer yan yana, sayfada dört
// çift. Dosya her seferinde Arşiv klasöründeki
// "Bos_Salon_Planlari_Sablonu.pdf" olur (eskisinin yerine geçer).
//
// Üretici pencere çizmez: sonucu döner, gösterimi çağıranın işidir
// (ui/bos_sablon). Salon yoksa dosya yazılmaz. Belge yazılamazsa (dosya
// başka programda açık, yazma izni yok, disk dolu ...) pdf::PdfYazmaHatasi
// kullanıcıya gösterilecek Türkçe metniyle çağırana ulaşır; eski dosya
// olduğu gibi kalır.
#pragma once

#include <string>

struct FormTaslagiSonucu {
    bool salon_yok = false;    // şablonu çizilecek salon yok; dosya yazılmadı
    std::string dosya_yolu;    // yazılan dosya (salon_yok değilse)
};

FormTaslagiSonucu form_taslagi_olustur();

// Şablon dosyasının tam yolu.
std::string form_taslagi_dosya_yolu();
