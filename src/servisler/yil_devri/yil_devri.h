// Yeni dönem hazırlığı: kullanıcı "YENİ" yazıp onaylayınca ayarlar dışındaki
// bütün veriler ve arşiv klasörleri boşaltılır (önce güvenlik yedeği
// alınır). Modül pencere çizmez: sonucu döner; onay penceresi, kutular ve
// programın kapanışı ui/yil_devri_penceresi'ndedir.
#pragma once

#include <string>

namespace yil_devri {

// Onay kelimesi: kırpma ve harf dönüşümü yapılmadan karşılaştırılır.
inline constexpr const char* ONAY_KELIMESI = "YENİ";

enum class Durum {
    OnayHatali,   // onay metni tam olarak ONAY_KELIMESI değil; hiçbir şey değişmedi
    Tamam,        // sistem temizlendi; program yeniden açılmalı
    Hata,         // sıfırlama yapılamadı; `mesaj` nedenini söyler
};

struct Sonuc {
    Durum durum = Durum::OnayHatali;
    std::string mesaj;   // Hata için kullanıcıya gösterilecek metin
};

// Onay metni doğruysa sistemi sıfırlar (sistemi_sifirla) ve sonucu döner.
Sonuc yeni_doneme_hazirla(const std::string& onay_metni);

}  // namespace yil_devri
