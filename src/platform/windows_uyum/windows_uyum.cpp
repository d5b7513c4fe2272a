#include "platform/windows_uyum/windows_uyum.h"

namespace windows_uyum {

std::vector<DepoSertifikasi> sertifika_deposu(const std::string&) { return {}; }

bool uygulama_kimligi_ayarla(const std::string&) { return false; }

}  // namespace windows_uyum
