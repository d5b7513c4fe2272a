// Takvim ekranının ders sepetinin saklanışı: `sinav_sepeti` ayarında bir JSON
// dizisi, her kalem {"siniflar": [...], "ders": {"id", "ad", "zorluk" ve varsa
// "ortak_sinav"}}. Metin tek satırdır: üyeler arasında ", ", anahtar ile değer
// arasında ": "; ASCII dışı her karakter küçük harfli \uXXXX kaçışıyla (BMP
// dışındakiler iki kaçışla) yazılır, geçersiz UTF-8 baytları U+FFFD olur.
// Saklanmış sepetler bu biçimdedir: yazıcı onu bayt bayt korur.
#pragma once

#include "modeller/takvim_kayitlari.h"

#include <string>
#include <string_view>
#include <vector>

namespace sinav_sepeti {

inline constexpr const char* AYAR_ADI = "sinav_sepeti";

// Sepetin saklanan metni.
std::string metin(const std::vector<SepetKalemi>& sepet);

// Saklanan metnin okunuşu. Eksik `id` 0, eksik ya da null `zorluk` 2, eksik
// ya da null `ortak_sinav` boş değer olur. Okunamazsa (JSON değil, dizi
// değil, kalemin `siniflar`ı ya da dersin `ad`ı yok, türler uymuyor)
// std::exception.
std::vector<SepetKalemi> oku(std::string_view metin);

// Sepeti ayara yazar; yazılamazsa hata çağırana geçer.
void sakla(const std::vector<SepetKalemi>& sepet);

// Ayardaki metin; ayar yoksa "[]". Okunamazsa hata çağırana geçer.
std::string saklanan_metin();

}  // namespace sinav_sepeti
