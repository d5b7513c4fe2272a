// Yeni dönem hazırlığı: kullanıcı "YENİ" yazıp onaylayınca ayarlar dışındaki
// bütün veriler ve arşiv klasörleri boşaltılır, ardından program kapanır ki
// yeniden açılsın.
#pragma once

#include <functional>

class QWidget;
class AkilliToplevel;

// Programı verilen çıkış koduyla bitiren işlem (ana pencerenin kapanış yolu).
using ProgramiBitir = std::function<void(int kod)>;

// Çerçevesiz, en üstte, bütün girdiyi alan pencereyi `parent_window`ın üst
// düzey penceresinin üstünde açar ve hemen döner. Gerisini pencere kendisi
// yapar: başarıda bilgi kutusundan sonra `programi_bitir(0)`; boşsa ana
// pencere kapatılıp olay döngüsü 0 koduyla biter. Dönen gösterici yalnız
// gözlem içindir (pencere kapanınca yok olur).
AkilliToplevel* yil_devri_hazirligi_baslat(QWidget* parent_window, ProgramiBitir programi_bitir = {});

namespace yil_devri {
// Onay kelimesi: kırpma ve harf dönüşümü yapılmadan karşılaştırılır.
inline constexpr const char* ONAY_KELIMESI = "YENİ";
}  // namespace yil_devri
