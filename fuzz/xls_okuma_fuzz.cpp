// .xls okuyucusunun libFuzzer hedefi: her girdi bir dosya içeriğidir. Okuyucu
// ya bir sayfa döndürür ya XlsOkumaHatasi atar; başka her şey (çökme, bellek
// hatası, tanımsız davranış, başka bir istisna, sınırları aşan sayfa) bulgudur.
#include "platform/xls_okuma/xls_okuma.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boyut) {
    try {
        const xls_okuma::XlsSayfasi sayfa =
            xls_okuma::ilk_sayfayi_coz(std::string_view(reinterpret_cast<const char*>(veri), boyut), "fuzz.xls");
        if (sayfa.satirlar.size() > static_cast<size_t>(xls_okuma::SATIR_SINIRI)) __builtin_trap();
        const size_t genislik = sayfa.satirlar.empty() ? 0 : sayfa.satirlar[0].size();
        if (genislik > static_cast<size_t>(xls_okuma::SUTUN_SINIRI)) __builtin_trap();
        for (const auto& satir : sayfa.satirlar)
            if (satir.size() != genislik) __builtin_trap();   // her satır aynı genişlikte
    } catch (const xls_okuma::XlsOkumaHatasi&) {
    }
    return 0;
}
