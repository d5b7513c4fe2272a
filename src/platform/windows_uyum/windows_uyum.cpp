#include "platform/windows_uyum/windows_uyum.h"

#include <mutex>

namespace windows_uyum {

namespace {

std::mutex hazirlik_kilidi;
std::function<void()> hazirlik_islevi;
bool hazirlik_yapildi = false;

}  // namespace

std::vector<DepoSertifikasi> sertifika_deposu(const std::string&) { return {}; }

void https_hazirligi_kur(std::function<void()> hazirlik) {
    std::lock_guard<std::mutex> k(hazirlik_kilidi);
    hazirlik_islevi = std::move(hazirlik);
}

void https_hazirligini_yap() {
    // Kilit hazırlık boyunca tutulur: aynı anda gelen istekler listenin
    // hazır olmasını bekler, hiçbiri eski listeyle bağlanmaz.
    std::lock_guard<std::mutex> k(hazirlik_kilidi);
    if (hazirlik_yapildi || !hazirlik_islevi) return;
    hazirlik_yapildi = true;
    try {
        hazirlik_islevi();
    } catch (...) {
        // Hazırlık kendi hatasını yazar; istek eski güven listesiyle sürer.
    }
}

bool https_hazirligi_yapildi() {
    std::lock_guard<std::mutex> k(hazirlik_kilidi);
    return hazirlik_yapildi;
}

bool uygulama_kimligi_ayarla(const std::string&) { return false; }

}  // namespace windows_uyum
