// Ana pencerenin sınıf ders programı içe aktarma tetiği (tanımlamalar
// ekranının "PDF Yükle" butonu). Ana pencereye "sinif_ders_tetikle"
// kancası olarak takılır.
//
// Akış: öğrenci yoksa uyarı; PDF seçimi; modal ilerleme penceresi; işçi
// iş parçacığında önce e-Okul okuyucusu; o dosyayı kendi düzeninde bulamazsa
// (ya da bir hatayla biterse) lejantlı okuyucu. e-Okul okuyucusu dosyayı
// tanıyıp reddederse (sınıf uyuşmazlığı) ya da dosya bir okuma sınırını
// aşıyorsa (pdf_okuma::OkumaSiniriAsildi: bütçe, okuyucunun süresi ya da
// belleği) onun gerekçesi gösterilir, ikinci okuyucu çalışmaz; program
// kapanırken (okuma durduruldu) de çalışmaz. Sonuç ana iş parçacığında bilgi ya da hata kutusuyla
// gösterilir; ardından tanımlamalar ekranı (hatada da) yenilenir.
#pragma once

#include <QString>

#include <functional>
#include <string>

struct EkranBaglami;
class QWidget;

namespace sinif_ders_tetik {

// İşçi iş parçacığının kararı: rapor metni ya da hata (std::exception).
std::string programi_cozumle(const std::string& dosya_yolu);

// buton_sinif_ders_tetikle: ana iş parçacığından çağrılır; işçi başlayınca döner.
void buton_sinif_ders_tetikle(EkranBaglami& baglam);

}  // namespace sinif_ders_tetik
