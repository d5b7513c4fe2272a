#pragma once

// Programın sürümü: pencere başlığında görünür, güncelleme denetiminde
// duyurulan sürümle karşılaştırılır.
inline constexpr const char* MEVCUT_SURUM = "1.0.2.0";
