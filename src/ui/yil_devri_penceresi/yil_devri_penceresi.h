// Yeni dönem hazırlığı penceresi: onay kelimesi kutusu, sonucun kutusu ve
// programın kapanışı. Sıfırlamanın kendisi servisler/yil_devri'dedir.
#pragma once

#include "servisler/yil_devri/yil_devri.h"

#include <functional>

class QWidget;
class AkilliToplevel;

// Programı verilen çıkış koduyla bitiren işlem (ana pencerenin kapanış yolu).
using ProgramiBitir = std::function<void(int kod)>;

// Çerçevesiz, en üstte, bütün girdiyi alan pencereyi `parent_window`ın üst
// düzey penceresinin üstünde açar ve hemen döner. Gerisini pencere kendisi
// yapar: yanlış kelimede "Hatalı Giriş" kutusu (pencere açık kalır);
// başarıda bilgi kutusundan sonra `programi_bitir(0)`; boşsa ana pencere
// kapatılıp olay döngüsü 0 koduyla biter; hatada "Hata" kutusu ve pencere
// kapanır. Dönen gösterici yalnız gözlem içindir (pencere kapanınca yok olur).
AkilliToplevel* yil_devri_hazirligi_baslat(QWidget* parent_window, ProgramiBitir programi_bitir = {});
