// Bir işin bu süreçte harcadığı kaynaklar: işlemci süresi (süreç ve iş
// sırasında biten alt süreçleri, getrusage) ve belleğin en çok ne kadar
// büyüdüğü. Duvar saatine bakılmaz: yüklü bir makinede de sonuç aynıdır.
#pragma once

#include <cstddef>
#include <functional>

namespace test {

struct KaynakOlcumu {
    double surec_sn = 0;      // bu sürecin işlemci süresi (kullanıcı + sistem), bütün iş parçacıkları
    double alt_surec_sn = 0;  // iş sırasında biten alt süreçlerin (ör. PDF okuyucusu) işlemci süresi
    // Belleğin işten önceki hâline göre en büyük artışı (bayt). Olağan
    // derlemede sürecin yerleşik belleğinin tepesi (VmHWM, işten önce
    // şimdiki yerleşik belleğe indirilir); sanitizer derlemesinde ayrılmış
    // baytların tepesi (AddressSanitizer'ın karantinası ve gölge belleği
    // yerleşik belleği işten bağımsız büyütür). Çekirdek tepeyi indirmeye
    // izin vermezse (/proc/self/clear_refs yazılamaz) ölçüm bir üst sınırdır:
    // işin sonundaki tepe eksi işten önceki yerleşik bellek (iş yeni bir
    // tepeye çıktıysa tam, çıkmadıysa önceki tepe kadar fazla); hiçbir zaman
    // gerçek artıştan az değildir. O zaman tepe_sifirlanmadi doğrudur ve
    // hata akışına bir kez not düşülür.
    std::size_t bellek_buyumesi = 0;
    bool tepe_sifirlanmadi = false;
};

KaynakOlcumu kaynak_olc(const std::function<void()>& is);

}  // namespace test
