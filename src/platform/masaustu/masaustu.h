// Masaüstü açıcıları. Windows'taki "ilişkili programla aç" ve varsayılan
// tarayıcı çağrılarının yerine geçer: Windows dışında xdg-open, bir argüman
// listesiyle, kabuk olmadan (Windows'ta QDesktopServices).
//
// Açıcı hiçbir zaman beklenmez: masaüstü ortamı olmayan bir sistemde xdg-open
// görüntüleyiciyi ön planda çalıştırır ve görüntüleyici kapanana kadar
// bitmez. Program başlatılır ve hemen dönülür; bitişini bir işçi iş parçacığı
// bekler. Bilinebilen bir başarısızlık iki yoldan gelir: program hiç
// başlatılamadıysa çağrının sonucunda (`Baslatma`), başlayıp kısa sürede
// hatayla bittiyse sonradan çağıranın `gec_hata` işleviyle. Açık kalan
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

// Sonradan anlaşılan başarısızlığın nedeni (konsol ve kutular için kısa
// metin). Arayüz iş parçacığında (olay döngüsünde) çağrılır; hiçbir zaman
// işçi iş parçacığında ve hiçbir zaman açma çağrısının içinde.
using Basarisizlik = std::function<void(const QString& neden)>;

// Açma çağrısının hemen bilinen sonucu: başlatılamadıysa `neden` dolu.
struct Baslatma {
    bool basladi = false;
    QString neden;
    explicit operator bool() const { return basladi; }
};

// Web ya da mailto: bağlantısı, mağaza bağlantısı vb.
Baslatma adres_ac(const QString& adres, Basarisizlik gec_hata = {});
// Yerel dosya (PDF, klasör): ilişkili programla.
Baslatma dosya_ac(const QString& yol, Basarisizlik gec_hata = {});

// `program`ı `argumanlar`la beklemeden başlatır (PATH'te aranır; kabuk yok;
// standart girdi /dev/null, 2'den büyük tanıtıcılar kapalı, kendi
// oturumunda, böylece program kapanınca açık kalır). Başlatılamazsa sonuç
// nedeni taşır. Başladıysa ve program hata penceresi içinde
// (HATA_PENCERESI_MS; testlerde hata_penceresi_ayarla'nın verdiği) sıfırdan
// farklı bir kodla ya da bir sinyalle biterse `gec_hata` arayüz iş
// parçacığında çağrılır. Daha sonraki bitiş (görüntüleyicinin kendisi
// kapandı) bildirilmez.
Baslatma program_baslat(const QString& program, const QStringList& argumanlar, Basarisizlik gec_hata);

// Bir açıcının hatasının "bilinebilir" sayıldığı süre (ms): xdg-open bir
// işleyici bulamazsa ya da dosya yoksa hemen biter; daha sonraki bitiş
// görüntüleyicinin kendisinin kapanmasıdır.
inline constexpr int HATA_PENCERESI_MS = 10000;

// Testler için: pencereyi `ms` yapar (0 ya da eksi: HATA_PENCERESI_MS). Sahte
// açıcının hemen gelen hatası, makine ne kadar yüklü olursa olsun pencereye
// girsin diye testler onu bekleme sınırları kadar uzatır.
void hata_penceresi_ayarla(int ms);

}  // namespace masaustu
