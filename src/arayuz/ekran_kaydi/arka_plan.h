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
// bellekte (std::bad_alloc, metni İngilizce) ve başlatılamayan iş
// parçacığında (std::system_error: EAGAIN/ENOMEM) Türkçe bir açıklama.
std::string hata_metni(const std::exception& e);
// Bellek yetmezliğinin Türkçe metni (hata_metni'nin verdiği).
const std::string& bellek_yetmedi_metni();
// Hata bellek yetmezliği mi (std::bad_alloc ya da EAGAIN/ENOMEM ile
// başlatılamayan iş parçacığı, süreç).
bool bellek_yetmezligi_mi(const std::exception& e);

// Çalışan işlerin sayacı (kapanış bekler).
void is_basladi();
void is_bitti();
int calisan_is_sayisi();
// Çalışan işler bitene ya da süre dolana kadar bekler; hepsi bittiyse true.
bool isleri_bekle(int en_fazla_ms);

// `f` ana iş parçacığında, `koruma` hâlâ yaşıyorsa çalışır (sıfır gecikmeli
// olay). `koruma` boş bir gösterici olarak verildiyse (hedefsiz iş) her
// zaman çalışır. QPointer işçi başlamadan, UI iş parçacığında alınmalıdır.
// Olay döngüsünde çalışan adımdan hiçbir hata dışarı çıkmaz: Qt istisnasız
// derlendiğinden olay döngüsünden geçen bir hata programı durdurur. Adımın
// hatası (ör. bellek yetmezliği) konsola yazılır, program çalışmayı sürdürür.
void olay_adimi_hatasi(const char* nerede) noexcept;
template <class F>
void ana_iplikte_korumali(QPointer<QObject> koruma, bool hedef_var, F&& f) {
    QObject* baglam = QCoreApplication::instance();
    if (!baglam) return;
    QMetaObject::invokeMethod(
        baglam,
        [koruma, hedef_var, f = std::forward<F>(f)]() mutable {
            if (hedef_var && koruma.isNull()) return;
            try {
                f();
            } catch (...) {
                olay_adimi_hatasi("arka plan işinin sonucu");
            }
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
// İş parçacığı başlatılamazsa (bellek ya da süreç sınırı) hata çağırana
// fırlar ve iş sayılmaz. İşin hatası, sonucun iletilmesi de dahil, iş
// parçacığından dışarı çıkmaz (çıkarsa program durur): iletilemeyen sonuç
// yerine hata, hata metni kurulamazsa bellek yetmezliğinin hazır metni
// iletilir.
template <class Is, class Basari, class Hata>
void arka_planda_calistir(Is is, QObject* hedef, Basari basari, Hata hata) {
    QPointer<QObject> koruma(hedef);
    const bool hedef_var = hedef != nullptr;
    auto govde = [is = std::move(is), koruma, hedef_var, basari = std::move(basari), hata = std::move(hata)]() mutable {
        const std::string* metin = nullptr;
        std::string kurulan;
        try {
            auto sonuc = is();
            ana_iplikte_korumali(koruma, hedef_var,
                                 [basari = std::move(basari), sonuc = std::move(sonuc)]() mutable { basari(std::move(sonuc)); });
            is_bitti();
            return;
        } catch (const std::exception& e) {
            try {
                kurulan = hata_metni(e);
                metin = &kurulan;
            } catch (...) {
                metin = &bellek_yetmedi_metni();
            }
        } catch (...) {
            static const std::string beklenmeyen = "Beklenmeyen bir hata oluştu.";
            metin = &beklenmeyen;
        }
        try {
            ana_iplikte_korumali(koruma, hedef_var, [hata = std::move(hata), metin = *metin]() mutable { hata(metin); });
        } catch (...) {
            olay_adimi_hatasi("arka plan işinin hatası iletilemedi");
        }
        is_bitti();
    };
    is_basladi();
    try {
        std::thread(std::move(govde)).detach();
    } catch (...) {
        is_bitti();
        throw;
    }
}

}  // namespace arka_plan
