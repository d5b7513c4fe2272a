// Bir işi başlatan düğmenin "iş sürüyor" kilidi. İş sürerken düğme devre
// dışıdır ve tıklamalar yok sayılır: çift tıklama ya da sabırsız bir ikinci
// tıklama ikinci bir iş başlatmaz. İş bittiğinde (sonucu ya da hatası
// işlendiğinde) düğme eski haline döner.
//
//   auto kilit = kit::is_kilidi_al(btn_baslat);
//   if (!kilit) return;                              // iş zaten sürüyor
//   ... doğrulamalar (erken dönüşte kilit kendiliğinden bırakılır) ...
//   arka_plan::arka_planda_calistir(is, this,
//       [kilit](Sonuc s) { kilit->birak(); ... },
//       [kilit](const std::string& hata) { kilit->birak(); ... });
//
// Kilit, sonucu işleyen çağrıda birak() ile bırakılır; unutulursa (ya da iş
// hiç başlamadan erken dönülürse) tutamacın son kopyası yok olunca bırakılır,
// nerede yok olursa olsun (işçi iş parçacığında da) arayüz iş parçacığında; düğme o
// arada yok olduysa hiçbir şey yapılmaz. Bırakılınca yeni bir iş hemen
// başlayabilir (is_suruyor false); düğme ise bir çift tıklama aralığı daha
// kapalı kalır: eşzamanlı (arayüz iş parçacığında süren) bir işin sırasında
// gelen tıklamalar iş bitince teslim edilir ve böylece yok sayılır.
#pragma once

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>

namespace kit {

class IsKilidi {
public:
    explicit IsKilidi(QWidget* dugme);
    ~IsKilidi();
    IsKilidi(const IsKilidi&) = delete;
    IsKilidi& operator=(const IsKilidi&) = delete;
    // Kilidi hemen bırakır (ikinci çağrı bir şey yapmaz). Arayüz iş parçacığından.
    void birak();
    bool birakildi() const { return birakildi_; }

private:
    QPointer<QWidget> dugme_;
    std::atomic<bool> birakildi_{false};
};
using IsKilidiTutamaci = std::shared_ptr<IsKilidi>;

// `dugme`nin işi sürmüyorsa kilidi alır (düğme devre dışı kalır) ve tutamacı
// döner; iş zaten sürüyorsa boş tutamaç döner. Arayüz iş parçacığından çağrılır.
IsKilidiTutamaci is_kilidi_al(QWidget* dugme);

// `dugme`nin işi sürüyor mu (kilidi alınmış ve henüz bırakılmamış).
bool is_suruyor(const QWidget* dugme);

// En son alınan ve henüz bırakılmamış kilit (yoksa boş). Düğmenin işini
// başka bir modül (ör. ana pencerenin içe aktarma tetiği) arka planda
// sürdürürse tutamacın bir kopyasını alır ve sonucu işlerken bırakır; düğme
// o zamana kadar kapalı kalır. Arayüz iş parçacığından çağrılır.
IsKilidiTutamaci suren_is_kilidi();

}  // namespace kit
