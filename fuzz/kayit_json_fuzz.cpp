// Dağıtım kaydı JSON okuyucusunun ve yazıcısının libFuzzer hedefi. Girdi
// veritabanındaki `dagitim_verisi` metnidir (geri yüklenen bir yedekten
// gelebilir). Okunan kayıt, programın okuyucularının yaptığı gibi gezilir
// (salon -> koltuk -> öğrencinin adı ve numarası) ve yeniden yazılır.
// Çökme, bellek hatası, tanımsız davranış, JsonHatasi dışında bir istisna
// ya da okunamayan/kararsız yazılış bulgudur: yazılan metin yeniden
// okunabilmeli ve aynı metni vermeli; ASCII kaçışlı yazılış aynı değeri taşımalı.
// Aynı metin dağıtım kaydının modeline de okunur: salonlar ve koltuklar
// gezilir, girdinin son baytlarının seçtiği iki koltuk takas edilir ve bir
// salona gözetmen atanır; modelin yazdığı metin yeniden okununca aynı modeli
// ve aynı metni vermeli.
#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"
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

// Modelin metni kararlı mı: yazılan metin yeniden okunur, aynı salonları
// ve aynı metni verir.
void model_kararli_mi(const DagitimKaydi& kayit) {
    const std::string metin = kayit.metin();
    const std::optional<DagitimKaydi> yeniden = DagitimKaydi::metinden(metin);
    if (!yeniden) __builtin_trap();
    if (yeniden->salonlar() != kayit.salonlar()) __builtin_trap();
    if (yeniden->metin() != metin) __builtin_trap();
}

void modeli_dene(std::string_view metin) {
    std::optional<DagitimKaydi> kayit = DagitimKaydi::metinden(metin);
    if (!kayit) return;
    std::vector<std::pair<std::string, std::string>> yerler;
    for (const KayitliSalon& salon : kayit->salonlar()) {
        (void)salon.oturan_sayisi();
        (void)salon.gosterilir_mi();
        for (const KayitliKoltuk& k : salon.koltuklar) {
            if (kayit->koltuk(salon.ad, k.kod) == nullptr) __builtin_trap();
            if (k.ogr) (void)k.ogr->sinif_adi();
            yerler.emplace_back(salon.ad, k.kod);
        }
    }
    model_kararli_mi(*kayit);
    if (yerler.empty() || metin.size() < 2) return;
    const auto& a = yerler[static_cast<unsigned char>(metin[metin.size() - 1]) % yerler.size()];
    const auto& b = yerler[static_cast<unsigned char>(metin[metin.size() - 2]) % yerler.size()];
    const KayitliKoltuk once_a = *kayit->koltuk(a.first, a.second);
    const KayitliKoltuk once_b = *kayit->koltuk(b.first, b.second);
    if (kayit->koltuk_takas(a.first, a.second, b.first, b.second)) {
        // Takas yalnız öğrencileri değiştirir.
        if (kayit->koltuk(a.first, a.second)->ogr != once_b.ogr) __builtin_trap();
        if (kayit->koltuk(b.first, b.second)->ogr != once_a.ogr) __builtin_trap();
    }
    const std::string salon = a.first;
    if (kayit->gozetmen_ata(salon, std::string("AYŞE YILMAZ"))) {
        if (kayit->salon(salon)->gozetmen != std::optional<std::string>("AYŞE YILMAZ")) __builtin_trap();
    }
    (void)kayit->gozetmen_ata(salon, std::nullopt);
    model_kararli_mi(*kayit);
}

}  // namespace

// Şablon salon kuralı (kayit_merkezi'nde): veritabanı katmanını bu hedefe
// derlememek için aynı kural burada.
bool sablon_salon_mu(std::string_view salon_adi) {
    std::string sade;
    for (char ch : salon_adi)
        if (ch != ' ' && ch != '-') sade += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return sade == "salon1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boyut) {
    const std::string_view metin(reinterpret_cast<const char*>(veri), boyut);
    try {
        kararli_mi(json_oku(metin));
    } catch (const JsonHatasi&) {
    }
    modeli_dene(metin);
    const std::optional<KayitJson> kayit = dagitim_kaydini_oku(metin);
    if (!kayit) return 0;
    if (!kayit->is_object()) __builtin_trap();
    gez(*kayit);
    kararli_mi(*kayit);
    return 0;
}
