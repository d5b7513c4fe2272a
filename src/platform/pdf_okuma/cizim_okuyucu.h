// İç ayrıntı: bir sayfanın içerik akışından ham kenarlar ve boşluk glifleri.
#pragma once

#include "platform/pdf_okuma/pdf_okuma.h"

#include <vector>

class QPDFPageObjectHelper;

namespace pdf_okuma::ic {

struct IcerikSonucu {
    // Boyanan yolların yatay/dikey düz parçaları, görünen sayfa koordinatlarında.
    std::vector<Kenar> kenarlar;
    // Basılan boşluk karakterleri (metin " "), görünen sayfa koordinatlarında.
    // poppler boşlukları karakter listesine koymaz; kelime sınırları buradan gelir.
    std::vector<Karakter> bosluklar;
    // Sayfadaki her yazı tipinin boşluk kodu ve genişlikleri çözülebildiyse true.
    // false ise boşluklar eksik olabilir.
    bool bosluklar_tam = true;
};

// qpdf hatalarını olduğu gibi fırlatır.
IcerikSonucu sayfa_icerigi(QPDFPageObjectHelper& sayfa);

}  // namespace pdf_okuma::ic
