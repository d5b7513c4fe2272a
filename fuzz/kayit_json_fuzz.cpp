// Dağıtım kaydı JSON okuyucusunun ve yazıcısının libFuzzer hedefi. Girdi
// veritabanındaki `dagitim_verisi` metnidir (geri yüklenen bir yedekten
// gelebilir). Okunan kayıt, programın okuyucularının yaptığı gibi gezilir
// (salon -> koltuk -> öğrencinin adı ve numarası) ve yeniden yazılır.
// Çökme, bellek hatası, tanımsız davranış, JsonHatasi dışında bir istisna
// ya da okunamayan/kararsız yazılış bulgudur: yazılan metin yeniden
// okunabilmeli ve aynı metni vermeli; ASCII kaçışlı yazılış aynı değeri taşımalı.
#include "servisler/yerlesim_kayitlari/kayit_json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void kararli_mi(const KayitJson& deger) {
    const std::string metin = json_yaz(deger);
    const std::string ascii = json_yaz(deger, true);
    for (unsigned char c : ascii)
        if (c >= 0x80) __builtin_trap();
    try {
        if (json_yaz(json_oku(metin)) != metin) __builtin_trap();
        if (json_yaz(json_oku(ascii)) != metin) __builtin_trap();
    } catch (const JsonHatasi&) {
        __builtin_trap();   // kendi yazdığımızı okuyamıyoruz
    }
}

void gez(const KayitJson& kayit) {
    for (const auto& [salon_adi, salon] : kayit.items()) {
        if (!salon.is_object()) continue;
        for (const auto& [kod, koltuk] : salon.items()) {
            if (kod == GOZETMEN_ANAHTARI) {
                if (!koltuk.is_string()) (void)json_yaz(koltuk);
                continue;
            }
            if (!koltuk_mu(koltuk) || !koltuk_dolu_mu(koltuk)) continue;
            const KayitJson& ogr = koltuk.at("ogr");
            (void)ogrenci_adi(ogr);
            (void)ogrenci_no(ogr);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boyut) {
    const std::string_view metin(reinterpret_cast<const char*>(veri), boyut);
    try {
        kararli_mi(json_oku(metin));
    } catch (const JsonHatasi&) {
    }
    const std::optional<KayitJson> kayit = dagitim_kaydini_oku(metin);
    if (!kayit) return 0;
    if (!kayit->is_object()) __builtin_trap();
    gez(*kayit);
    kararli_mi(*kayit);
    return 0;
}
