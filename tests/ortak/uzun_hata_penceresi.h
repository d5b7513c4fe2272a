// Masaüstü açıcısının hata penceresini (masaustu::hata_penceresi_ayarla)
// test boyunca bekleme sınırı kadar uzatır: sahte açıcının hemen gelen
// hatası makine ne kadar yüklü olursa olsun pencereye girer. Nesne yok
// olunca (test erken dönse de) pencere olağan süresine döner.
#pragma once

#include "ortak/test_yardimci.h"
#include "platform/masaustu/masaustu.h"

namespace test {

class UzunHataPenceresi {
public:
    UzunHataPenceresi() { masaustu::hata_penceresi_ayarla(BEKLEME_SINIRI_MS); }
    ~UzunHataPenceresi() { masaustu::hata_penceresi_ayarla(0); }
    UzunHataPenceresi(const UzunHataPenceresi&) = delete;
    UzunHataPenceresi& operator=(const UzunHataPenceresi&) = delete;
};

}  // namespace test
