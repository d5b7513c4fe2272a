// Windows'a özgü arayüzlerin yerini tutan küçük katman.
//
// - Sertifika depoları "ROOT" ve "CA": Windows'ta okul ağının kurduğu kök
//   sertifikalar buradan gelir. Linux'ta böyle depo yoktur; sistemin güven
//   listesi zaten istemcinin kendi listesidir, bu yüzden liste boştur.
// - Sürecin uygulama kimliği (AppUserModelID): Linux'ta karşılığı yoktur.
#pragma once

#include <string>
#include <vector>

namespace windows_uyum {

struct DepoSertifikasi {
    std::string der;        // sertifikanın baytları
    bool x509_asn = true;   // kodlaması X.509 ASN.1 mi
};

// Verilen depodaki sertifikalar, deponun kendi sırasıyla. Linux'ta boş.
std::vector<DepoSertifikasi> sertifika_deposu(const std::string& depo_adi);

// Windows'ta sürecin açık uygulama kimliğini ayarlar; başka sistemde
// hiçbir şey yapmaz ve false döner.
bool uygulama_kimligi_ayarla(const std::string& kimlik);

}  // namespace windows_uyum
