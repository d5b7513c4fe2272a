// Arka plan işleri: bir işçi iş parçacığında hesaplanan sonucun ana iş
// parçacığına güvenle dönmesi ve kapanışta işlerin (sınırlı süre) beklenmesi.
//
//   arka_planda_calistir([=] { return hesapla(); },          // işçi iş parçacığı
//                        ekran, [=](Sonuc s) { goster(s); });  // ana iş parçacığı
//
// Dönüş adımı yalnız `hedef` hâlâ yaşıyorsa çalışır: kullanıcı ekrandan
// ayrıldıysa sonuç sessizce bırakılır, program çökmez.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <string>
#include <thread>

namespace arka_plan {

// Kullanıcıya gösterilecek hata metni: hatanın kendi metni; ayrılamayan
// bellekte (std::bad_alloc, metni İngilizce) Türkçe bir açıklama.
std::string hata_metni(const std::exception& e);

// Çalışan işlerin sayacı (kapanış bekler).
void is_basladi();
void is_bitti();
int calisan_is_sayisi();
// Çalışan işler bitene ya da süre dolana kadar bekler; hepsi bittiyse true.
bool isleri_bekle(int en_fazla_ms);

// `f` ana iş parçacığında, `koruma` hâlâ yaşıyorsa çalışır (sıfır gecikmeli
// olay). `koruma` boş bir gösterici olarak verildiyse (hedefsiz iş) her
// zaman çalışır. QPointer işçi başlamadan, UI iş parçacığında alınmalıdır.
template <class F>
void ana_iplikte_korumali(QPointer<QObject> koruma, bool hedef_var, F&& f) {
    QObject* baglam = QCoreApplication::instance();
    if (!baglam) return;
    QMetaObject::invokeMethod(
        baglam,
        [koruma, hedef_var, f = std::forward<F>(f)]() mutable {
            if (hedef_var && koruma.isNull()) return;
            f();
        },
        Qt::QueuedConnection);
}

// UI iş parçacığından çağrılır: `hedef` yaşıyorsa `f` olay döngüsünde çalışır.
template <class F>
void ana_iplikte(QObject* hedef, F&& f) {
    ana_iplikte_korumali(QPointer<QObject>(hedef), hedef != nullptr, std::forward<F>(f));
}

// `is` işçi iş parçacığında çalışır; sonucu `hedef` yaşıyorsa `basari` ile,
// bir hata fırlattıysa hata metniyle `hata` ile ana iş parçacığına döner.
// UI iş parçacığından çağrılır.
template <class Is, class Basari, class Hata>
void arka_planda_calistir(Is is, QObject* hedef, Basari basari, Hata hata) {
    is_basladi();
    QPointer<QObject> koruma(hedef);
    const bool hedef_var = hedef != nullptr;
    std::thread([is = std::move(is), koruma, hedef_var, basari = std::move(basari), hata = std::move(hata)]() mutable {
        try {
            auto sonuc = is();
            ana_iplikte_korumali(koruma, hedef_var,
                                 [basari = std::move(basari), sonuc = std::move(sonuc)]() mutable { basari(std::move(sonuc)); });
        } catch (const std::exception& e) {
            std::string metin = hata_metni(e);
            ana_iplikte_korumali(koruma, hedef_var, [hata = std::move(hata), metin]() mutable { hata(metin); });
        } catch (...) {
            ana_iplikte_korumali(koruma, hedef_var,
                                 [hata = std::move(hata)]() mutable { hata("Beklenmeyen bir hata oluştu."); });
        }
        is_bitti();
    }).detach();
}

}  // namespace arka_plan
