// Bir işi başlatan düğmenin "iş sürüyor" kilidi. İş sürerken düğme devre
// dışıdır ve tıklamalar yok sayılır: çift tıklama ya da sabırsız bir ikinci
// tıklama ikinci bir iş başlatmaz. İş bittiğinde (sonucu ya da hatası
// işlendiğinde) düğme eski haline döner.
//
//   auto kilit = kit::is_kilidi_al(btn_baslat);
//   if (!kilit) return;                              // iş zaten sürüyor
//   ... doğrulamalar (erken dönüşte kilit kendiliğinden bırakılır) ...
//   arka_plan::arka_planda_calistir(is, this,
//       [kilit](Sonuc s) { ... },                      // son kopya yok olunca
//       [kilit](const std::string& hata) { ... });     // düğme yeniden açılır
//
// Kilit paylaşılan bir tutamaçtır: son kopyası nerede yok olursa olsun
// (işçi iş parçacığında da) kilit arayüz iş parçacığında bırakılır; düğme o
// arada yok olduysa hiçbir şey yapılmaz. Bırakılınca yeni bir iş hemen
// başlayabilir (is_suruyor false); düğme ise bir çift tıklama aralığı daha
// kapalı kalır: eşzamanlı (arayüz iş parçacığında süren) bir işin sırasında
// gelen tıklamalar iş bitince teslim edilir ve böylece yok sayılır.
#pragma once

#include <memory>

class QWidget;

namespace kit {

class IsKilidi;
using IsKilidiTutamaci = std::shared_ptr<IsKilidi>;

// `dugme`nin işi sürmüyorsa kilidi alır (düğme devre dışı kalır) ve tutamacı
// döner; iş zaten sürüyorsa boş tutamaç döner. Arayüz iş parçacığından çağrılır.
IsKilidiTutamaci is_kilidi_al(QWidget* dugme);

// `dugme`nin işi sürüyor mu (kilidi alınmış ve henüz bırakılmamış).
bool is_suruyor(const QWidget* dugme);

}  // namespace kit
