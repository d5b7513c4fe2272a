// Öğrencinin özel durumu: öğrenci kaydının `ozel_durum` sütunu ve dağıtım
// kaydındaki öğrencinin `ozel_durum` alanı. Kullanıcının seçebildiği dört
// durumun tek tanımı; kayıt modülü, dağıtım motoru ve öğrenci ekranı
// sözcükleri buradan alır.
//
// Kayıtta bunların dışında bir metin de bulunabilir (eski sürümlerden ya da
// içe aktarmadan): motor onu "Normal" gibi işler, öğrenci ekranı olduğu gibi
// gösterir.
#pragma once

#include <array>
#include <string_view>

namespace ogrenci_durumu {

inline constexpr std::string_view NORMAL = "Normal";
inline constexpr std::string_view EN_ON_SIRA = "En Ön Sıra";
inline constexpr std::string_view SINIFINDA_KALSIN = "Sınıfında Kalsın";
inline constexpr std::string_view KATILMAYACAK = "Katılmayacak";

// Seçim menüsündeki sırayla bütün durumlar.
inline constexpr std::array<std::string_view, 4> HEPSI{NORMAL, EN_ON_SIRA, SINIFINDA_KALSIN, KATILMAYACAK};

// Bu durumdaki öğrenci sınava girer mi ("Katılmayacak" dışında her metin).
bool sinava_girer(std::string_view durum);

}  // namespace ogrenci_durumu
