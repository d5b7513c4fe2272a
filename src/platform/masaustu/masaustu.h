// Masaüstü açıcıları. Windows'taki "ilişkili programla aç" ve varsayılan
// tarayıcı çağrılarının yerine geçer: Windows dışında xdg-open, bir argüman
// listesiyle, kabuk olmadan (Windows'ta QDesktopServices).
//
// Açıcı hiçbir zaman beklenmez: masaüstü ortamı olmayan bir sistemde xdg-open
// görüntüleyiciyi ön planda çalıştırır ve görüntüleyici kapanana kadar
// bitmez. Program başlatılır ve hemen dönülür; bitişini bir işçi iş parçacığı
// bekler. Bilinebilen bir başarısızlık (program başlatılamadı, kısa sürede
// hatayla bitti) çağıranın `basarisiz` işleviyle bildirilir; açık kalan
// görüntüleyici başarıdır.
//
// Testler açıcıyı değiştirip açılmak istenen adresi gözler.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace masaustu {

// Açıcı: adres (URL metni) alır, açabildiyse true döner.
using Acici = std::function<bool(const QString& adres)>;

// Bütün açma istekleri buradan geçer; boş verilirse gerçek açıcıya döner.
void acici_ayarla(Acici acici);

// Başarısızlığın nedeni (konsol ve kutular için kısa metin). Program hiç
// başlatılamadıysa çağrının içinde, sonradan anlaşıldıysa arayüz iş
// parçacığında (olay döngüsünde) çağrılır; hiçbir zaman işçi iş parçacığında.
using Basarisizlik = std::function<void(const QString& neden)>;

// Web ya da mailto: bağlantısı, mağaza bağlantısı vb. Açıcı başlatılamadıysa
// false döner (`basarisiz` o an çağrılmıştır); başladıysa true.
bool adres_ac(const QString& adres, Basarisizlik basarisiz = {});
// Yerel dosya (PDF, klasör): ilişkili programla.
bool dosya_ac(const QString& yol, Basarisizlik basarisiz = {});

// `program`ı `argumanlar`la beklemeden başlatır (PATH'te aranır; kabuk yok;
// standart girdi /dev/null, 2'den büyük tanıtıcılar kapalı, kendi
// oturumunda, böylece program kapanınca açık kalır). Başlatılamazsa
// `basarisiz` hemen çağrılır ve false döner. Başladıysa true döner; program
// HATA_PENCERESI_MS içinde sıfırdan farklı bir kodla ya da bir sinyalle
// biterse `basarisiz` arayüz iş parçacığında çağrılır. Daha sonraki bitiş
// (görüntüleyicinin kendisi kapandı) bildirilmez.
bool program_baslat(const QString& program, const QStringList& argumanlar, Basarisizlik basarisiz);

// Bir açıcının hatasının "bilinebilir" sayıldığı süre (ms): xdg-open bir
// işleyici bulamazsa ya da dosya yoksa hemen biter; daha sonraki bitiş
// görüntüleyicinin kendisinin kapanmasıdır.
inline constexpr int HATA_PENCERESI_MS = 10000;

}  // namespace masaustu
