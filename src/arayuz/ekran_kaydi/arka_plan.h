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

// Çalışan işlerin sayacı (kapanış bekler).
void is_basladi();
void is_bitti();
int calisan_is_sayisi();
// Çalışan işler bitene ya da süre dolana kadar bekler; hepsi bittiyse true.
bool isleri_bekle(int en_fazla_ms);

// `f` ana iş parçacığında, `hedef` yaşıyorsa çalışır (sıfır gecikmeli olay).
template <class F>
void ana_iplikte(QObject* hedef, F&& f) {
    QPointer<QObject> koruma(hedef);
    QObject* baglam = QCoreApplication::instance();
    if (!baglam) return;
    QMetaObject::invokeMethod(
        baglam,
        [koruma, hedef_var = hedef != nullptr, f = std::forward<F>(f)]() mutable {
            if (hedef_var && koruma.isNull()) return;
            f();
        },
        Qt::QueuedConnection);
}

// `is` işçi iş parçacığında çalışır; sonucu `hedef` yaşıyorsa `basari` ile,
// bir hata fırlattıysa hata metniyle `hata` ile ana iş parçacığına döner.
template <class Is, class Basari, class Hata>
void arka_planda_calistir(Is is, QObject* hedef, Basari basari, Hata hata) {
    is_basladi();
    QPointer<QObject> koruma(hedef);
    std::thread([is = std::move(is), hedef, basari = std::move(basari), hata = std::move(hata)]() mutable {
        try {
            auto sonuc = is();
            ana_iplikte(hedef, [basari = std::move(basari), sonuc = std::move(sonuc)]() mutable { basari(std::move(sonuc)); });
        } catch (const std::exception& e) {
            std::string metin = e.what();
            ana_iplikte(hedef, [hata = std::move(hata), metin]() mutable { hata(metin); });
        } catch (...) {
            ana_iplikte(hedef, [hata = std::move(hata)]() mutable { hata("Bilinmeyen hata"); });
        }
        is_bitti();
    }).detach();
}

}  // namespace arka_plan
