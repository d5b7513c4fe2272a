// Öğrenci listesi içe aktarma tetiği: ana pencerenin "eokul_tetikle" kancası
// (tanımlamalar ekranının "Öğrenci Yükle" butonu) bu kitaplık yüklenince
// kaydedilir. Tanımlamalar ekranını yalnız onun sunduğu TanimlamaPanosu
// arayüzüyle tazeler.
#pragma once

#include "arayuz/ekran_kaydi/ekran_kaydi.h"

#include <QString>
#include <functional>

class QWidget;

namespace eokul_tetik {

// Dosyayı seçer, okuyucuyu bir işçi iş parçacığında çalıştırır (pencere
// canlı kalır; ilerleme penceresi açık, düğme kilitli), sonucu gösterir ve
// tanımlamalar ekranını tazeler. Hiçbir hata dışarı çıkmaz; çağrı işçi
// başlayınca döner.
void buton_eokul_tetikle(EkranBaglami& baglam);

}  // namespace eokul_tetik
