// Dışarıdan gelen bir dosyanın içe aktarılması (sınıf listesi, ders
// programı): okuma ve yazma bir işçi iş parçacığında yürür, pencere bu sırada
// canlıdır.
//
//   kit::ice_aktarmayi_baslat<Rapor>(ana, kit::ice_aktarma_penceresi("Okunuyor..."),
//       [=] { return oku_ve_yaz(dosya); },            // işçi: widget'lara dokunmaz
//       [=](Rapor r) { bilgi_goster(...); },         // olay döngüsünde
//       [=](const QString& hata) { hata_goster(...); });
//
// İş sürerken bir ilerleme penceresi açıktır ve işi başlatan düğmenin kilidi
// (kit::suren_is_kilidi) tutulur. Sonuç ya da hata olay döngüsüne döner:
// önce pencere kapanır ve kilit bırakılır, sonra `basari` ya da `hata`
// (fırlatılan hatanın metniyle; bellek yetmediyse Türkçe bir açıklamayla)
// çağrılır. Program kapanırken (pencere
// kapandı ya da kapanış sinyali) dosyayı okuyan okuyucu süreci durdurulur:
// iş veritabanına bir şey yazmadan biter, kapanış adımları onu bekler; bu
// adımlar o zaman çalışmaz.
#pragma once

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/is_kilidi.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace kit {

// İçe aktarmaların ilerleme penceresi: "Lütfen Bekleyin" başlıklı, sistem
// çerçeveli, belirsiz çubuklu, modal.
IlerlemeAyarlari ice_aktarma_penceresi(const QString& metin);

// İçe aktarma sırasında bellek yetmedi: kullanıcıya gösterilen metin.
std::string ice_aktarma_bellek_metni();

template <class Sonuc>
void ice_aktarmayi_baslat(QWidget* ana, const IlerlemeAyarlari& ayarlar, std::function<Sonuc()> is,
                          std::function<void(Sonuc)> basari, std::function<void(const QString&)> hata) {
    QPointer<IlerlemePenceresi> pencere(ilerleme_penceresi(ana, ayarlar));
    const IsKilidiTutamaci kilit = suren_is_kilidi();
    // Pencere hemen yok edilir: ardından gelen kutunun iç döngüsünde
    // ertelenmiş silme beklemez.
    auto bitir = [pencere, kilit] {
        if (kilit) kilit->birak();
        if (pencere) delete pencere.data();
    };
    arka_plan::arka_planda_calistir(
        [is = std::move(is)]() -> Sonuc {
            try {
                return is();
            } catch (const std::bad_alloc&) {
                // İş veritabanına ancak sonunda yazar: yarıda kalan yazma geri alınmıştır.
                throw std::runtime_error(ice_aktarma_bellek_metni());
            }
        },
        ana,
        [bitir, basari = std::move(basari)](Sonuc s) mutable {
            bitir();
            if (basari) basari(std::move(s));
        },
        [bitir, hata = std::move(hata)](const std::string& h) mutable {
            bitir();
            if (hata) hata(QString::fromStdString(h));
        });
}

}  // namespace kit
