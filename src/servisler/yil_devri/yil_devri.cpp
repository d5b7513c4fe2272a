/*
 * Checks the confirmation text against ONAY_KELIMESI, then runs sistemi_sifirla and turns its
 * success flag and message into a Sonuc.
 */
#include "servisler/yil_devri/yil_devri.h"

#include "servisler/yedekleme_servisi/yedekleme_servisi.h"

namespace yil_devri {

Sonuc yeni_doneme_hazirla(const std::string& onay_metni) {
    if (onay_metni != ONAY_KELIMESI) return {Durum::OnayHatali, {}};
    const auto [basarili, mesaj] = sistemi_sifirla();
    if (basarili) return {Durum::Tamam, {}};
    return {Durum::Hata, mesaj};
}

}  // namespace yil_devri
