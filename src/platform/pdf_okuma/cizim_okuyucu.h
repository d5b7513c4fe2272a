// İç ayrıntı: bir sayfanın içerik akışından ham kenarlar ve boşluk glifleri.
#pragma once

#include "platform/pdf_okuma/pdf_okuma.h"

#include <cstddef>
#include <stdexcept>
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

// Sayfanın açılan içeriği `sinir` baytı aştı (ayrıntı pdf_okuma.h'de).
class IcerikSiniriAsildi : public std::runtime_error {
public:
    IcerikSiniriAsildi() : std::runtime_error("sayfa içeriği sınırı aşıldı") {}
};

// Sayfanın içerik akışlarını (çizdiği formlar, not görünümleri ve boşluk için
// okunan ToUnicode tabloları dahil) açılan en çok `sinir` bayt ile okur; aşan
// sayfada açmayı yarıda keser ve IcerikSiniriAsildi atar. Bozuk akışta qpdf'in
// ya da kendi hatasını (std::exception) atar.
IcerikSonucu sayfa_icerigi(QPDFPageObjectHelper& sayfa, std::size_t sinir);

}  // namespace pdf_okuma::ic
