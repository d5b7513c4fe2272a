// Windows'a özgü arayüzlerin yerini tutan küçük katman.
//
// - Sertifika depoları "ROOT" ve "CA": Windows'ta okul ağının kurduğu kök
//   sertifikalar buradan gelir. Linux'ta böyle depo yoktur; sistemin güven
//   listesi zaten istemcinin kendi listesidir, bu yüzden liste boştur.
// - HTTPS hazırlığı: depoların istemcinin güven listesine katılması pahalıdır
//   (sistemin bütün sertifikaları okunur) ve ancak ilk HTTPS isteği onu
//   gerektirir. Açılış hazırlığı burada kurar; HTTPS isteği yapan her yol
//   isteğinden önce https_hazirligini_yap() çağırır.
// - Sürecin uygulama kimliği (AppUserModelID): Linux'ta karşılığı yoktur.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace windows_uyum {

struct DepoSertifikasi {
    std::string der;        // sertifikanın baytları
    bool x509_asn = true;   // kodlaması X.509 ASN.1 mi
};

// Verilen depodaki sertifikalar, deponun kendi sırasıyla. Linux'ta boş.
std::vector<DepoSertifikasi> sertifika_deposu(const std::string& depo_adi);

// HTTPS isteklerinden önce süreçte bir kez yapılacak hazırlığı kurar (boş
// işlev kaldırır). Hazırlık daha önce yapıldıysa yenisi yapılmaz.
void https_hazirligi_kur(std::function<void()> hazirlik);
// Kurulan hazırlığı ilk çağrıda, çağıranın iş parçacığında çalıştırır; o
// sürerken çağıranlar bitmesini bekler, sonraki çağrılar hemen döner.
// Hazırlık kurulmamışsa hiçbir şey yapmaz. Hiç fırlatmaz.
void https_hazirligini_yap();
// Hazırlık bu süreçte yapıldı mı?
bool https_hazirligi_yapildi();

// Windows'ta sürecin açık uygulama kimliğini ayarlar; başka sistemde
// hiçbir şey yapmaz ve false döner.
bool uygulama_kimligi_ayarla(const std::string& kimlik);

}  // namespace windows_uyum
