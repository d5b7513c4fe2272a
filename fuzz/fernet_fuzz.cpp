// Şifreli veritabanı dosyasını okuyan Fernet çözücüsünün libFuzzer hedefi.
// Girdinin ilk baytı kipi seçer:
//   0: sabit anahtar, geri kalanı belirteç metni;
//   1: anahtar metni girdinin ilk satırı (her bayt olabilir), geri kalanı belirteç;
//   2: anahtar girdinin ilk 32 baytı, geri kalanı Base64'ten önceki ham belirteç
//      (sürüm, zaman, IV, şifreli metin); etiketi hedef hesaplar, böylece
//      imzası tutan ama dolgusu ya da uzunluğu bozuk belirteçler de
//      şifre çözmeye ve dolgu denetimine ulaşır;
//   3: anahtar ilk 32 bayt, geri kalanı düz içerik: şifrele -> çöz aynı içeriği vermeli.
// Her kipte belirteç bir de rastgele parçalara bölünerek akış çözücüsüne
// verilir: sonuç (içerik ya da hata) bölünmeden bağımsız olmalıdır. Büyük
// dosyaların çok iş parçacıklı çözücüsü de küçük parçalarla ve girdiden
// türetilen işçi sayısıyla çalıştırılır: metni kabul etmezse (akış yoluna
// bırakırsa) sorun yoktur; kabul ederse sonucu akış yolununkiyle aynı
// olmalı ve içeriğin dışına yazmamalıdır.
// FernetHatasi dışındaki her şey (çökme, bellek hatası, tanımsız davranış,
// başka bir istisna, tutarsız sonuç) bulgudur.
#include "servisler/guvenlik/fernet.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Sabit bir sınama anahtarı (URL-güvenli Base64, 32 bayt).
constexpr const char* SABIT_ANAHTAR = "ZmVybmV0LWZ1enotc2luYW1hLWFuYWh0YXJpLTMyYnk=";

// Hata metni bölünmeye göre değişebilir (akışta hangi bozukluk önce görülür);
// başarı ve çözülen içerik değişemez.
struct Sonuc {
    bool basarili = false;
    std::string icerik;   // başarılıysa düz içerik
    bool operator==(const Sonuc& o) const { return basarili == o.basarili && icerik == o.icerik; }
};

Sonuc butun_coz(std::string_view anahtar, std::string_view belirtec) {
    try {
        return {true, fernet::coz(anahtar, belirtec)};
    } catch (const fernet::FernetHatasi&) {
        return {false, {}};
    }
}

// Belirteci, girdiden türetilen uzunluklarda parçalar hâlinde verir.
Sonuc parcali_coz(std::string_view anahtar, std::string_view belirtec, std::string_view bolme) {
    std::string cikti;
    try {
        fernet::Cozucu c(anahtar, [&](std::string_view p) { cikti.append(p); });
        size_t i = 0, k = 0;
        while (i < belirtec.size()) {
            const size_t n = bolme.empty() ? 1 : static_cast<unsigned char>(bolme[k++ % bolme.size()]) % 7 + 1;
            c.ekle(belirtec.substr(i, n));
            i += n;
        }
        c.bitir();
        return {true, cikti};
    } catch (const fernet::FernetHatasi&) {
        return {false, {}};
    }
}

// Çok iş parçacıklı çözücü, bellekteki metinle; metni kabul etmezse boş.
std::optional<Sonuc> paralel(std::string_view anahtar, std::string_view belirtec, unsigned isci, size_t parca) {
    std::string cikti(belirtec.size() / 4 * 3, '\0');
    try {
        const auto n = fernet::paralel_coz(
            anahtar, belirtec.size(),
            [&](size_t konum, char* hedef, size_t k) {
                if (konum >= belirtec.size()) return size_t{0};
                const size_t m = std::min(k, belirtec.size() - konum);
                std::memcpy(hedef, belirtec.data() + konum, m);
                return m;
            },
            [&](size_t konum, std::string_view p) {
                if (konum > cikti.size() || p.size() > cikti.size() - konum) __builtin_trap();
                std::memcpy(cikti.data() + konum, p.data(), p.size());
            },
            fernet::ParalelAyar{isci, parca});
        if (!n) return std::nullopt;
        if (*n > cikti.size()) __builtin_trap();
        cikti.resize(*n);
        return Sonuc{true, cikti};
    } catch (const fernet::FernetHatasi&) {
        return Sonuc{false, {}};
    }
}

void karsilastir(std::string_view anahtar, std::string_view belirtec) {
    const Sonuc butun = butun_coz(anahtar, belirtec);
    if (!(parcali_coz(anahtar, belirtec, belirtec) == butun)) __builtin_trap();
    const unsigned isci = belirtec.empty() ? 1 : 1 + static_cast<unsigned char>(belirtec.back()) % 3;
    for (const size_t parca : {size_t{64}, size_t{192}})
        if (const auto p = paralel(anahtar, belirtec, isci, parca); p && !(*p == butun)) __builtin_trap();
}

std::string ham_anahtar_metni(std::string_view ham32) { return fernet::base64_url_kodla(ham32); }

// Ham belirteç gövdesine (sürüm..şifreli metin) geçerli etiketi ekleyip kodlar.
std::string imzala(std::string_view ham_anahtar, std::string_view govde) {
    unsigned char etiket[32];
    unsigned int uzunluk = 0;
    if (!HMAC(EVP_sha256(), ham_anahtar.data(), 16, reinterpret_cast<const unsigned char*>(govde.data()), govde.size(),
              etiket, &uzunluk) ||
        uzunluk != 32)
        __builtin_trap();
    return fernet::base64_url_kodla(std::string(govde) + std::string(reinterpret_cast<char*>(etiket), 32));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boyut) {
    if (boyut == 0) return 0;
    const std::string_view girdi(reinterpret_cast<const char*>(veri) + 1, boyut - 1);
    switch (veri[0] % 4) {
        case 0:
            karsilastir(SABIT_ANAHTAR, girdi);
            break;
        case 1: {
            const size_t satir = girdi.find('\n');
            if (satir == std::string_view::npos) return 0;
            karsilastir(girdi.substr(0, satir), girdi.substr(satir + 1));
            break;
        }
        case 2: {
            if (girdi.size() < 32) return 0;
            const std::string_view ham = girdi.substr(0, 32);
            const std::string belirtec = imzala(ham, girdi.substr(32));
            karsilastir(ham_anahtar_metni(ham), belirtec);
            break;
        }
        case 3: {
            if (girdi.size() < 32) return 0;
            const std::string anahtar = ham_anahtar_metni(girdi.substr(0, 32));
            const std::string_view duz = girdi.substr(32);
            fernet::IV iv{};
            for (size_t i = 0; i < iv.size() && i < duz.size(); ++i) iv[i] = static_cast<uint8_t>(duz[i]);
            const std::string belirtec = fernet::sifrele(anahtar, duz, iv, duz.size());
            if (belirtec.size() != fernet::belirtec_uzunlugu(duz.size())) __builtin_trap();
            const Sonuc s = butun_coz(anahtar, belirtec);
            if (!s.basarili || s.icerik != duz) __builtin_trap();
            karsilastir(anahtar, belirtec);
            break;
        }
    }
    return 0;
}
