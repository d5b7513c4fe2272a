// Boş salon oturma planı şablonları: şablon salon dışındaki her salon için
// elle doldurulacak bir form (7 sıra x A-F), ikişer yan yana, sayfada dört
// çift. Dosya her seferinde Arşiv klasöründeki
// "Bos_Salon_Planlari_Sablonu.pdf" olur (eskisinin yerine geçer).
//
// Salon yoksa uyarı kutusu gösterir, dosya yazmaz. Belge yazılamazsa (dosya
// başka programda açık ...) hata çağırana ulaşır; eski dosya olduğu gibi kalır.
#pragma once

#include <string>
#include <string_view>

void form_taslagi_hazirla_servis();

// Şablon dosyasının tam yolu.
std::string form_taslagi_dosya_yolu();
