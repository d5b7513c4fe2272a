// İlerleme penceresi ve arka plan işi kalıbı.
//
// Ekran, işçi iş parçacığını başlatmadan önce pencereyi açar; işçi pencereye
// asla dokunmaz; sonucu/hatası/ilerlemesi olay döngüsüne sıfır gecikmeli
// çağrı olarak döner; sonuç ve hata çağrıları önce pencereyi yok eder, sonra
// bildirir. İptal butonu yoktur.
//
//   auto* p = kit::ilerleme_penceresi(this, {.baslik = "İşleniyor",
//                                            .metin = "Dağıtım yapılıyor...",
//                                            .cerceve = kit::IlerlemeCercevesi::Panel});
//   QPointer<kit::IlerlemePenceresi> pp(p);
//   kit::arka_planda_calistir<Sonuc>(this, [=] { return hesapla(); },
//       [this, pp](Sonuc s) { if (pp) pp->deleteLater(); goster(s); },
//       [this, pp](const QString& hata) { if (pp) pp->deleteLater(); ozel_mesaj_kutusu("Hata", hata, "error"); });
#pragma once

#include "arayuz/ekran_kaydi/arka_plan.h"

#include "arayuz/pencere_kiti/akilli_toplevel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QLabel;
class QProgressBar;
class QFrame;

namespace kit {

enum class IlerlemeCercevesi { Duz, Panel };          // sistem başlıklı / çerçevesiz panelli
enum class IlerlemeCubugu { Belirsiz, Belirli, Yok };

struct IlerlemeAyarlari {
    QString baslik;                         // pencere başlığı
    QString metin;                          // kalın metin
    QString detay_metni;                    // ikinci metin (yalnız iki_metin ise gösterilir)
    bool iki_metin = false;                 // durum + detay (sınav kağıdı işi)
    IlerlemeCercevesi cerceve = IlerlemeCercevesi::Panel;
    IlerlemeCubugu cubuk = IlerlemeCubugu::Belirsiz;
    bool modal = false;                     // açıkken uygulamanın bütün girdisini alır
    QSize boyut{400, 150};
    std::optional<QPoint> konum;            // yoksa ekranın ortası
    int yazi_boyutu = 0;                    // 0: panelde 14, düz pencerede 11
    QString yazi_rengi;                     // boş: panelde "#d48c00", düzde RENK_METIN_ANA
};

class IlerlemePenceresi : public AkilliToplevel {
    Q_OBJECT
public:
    IlerlemePenceresi(QWidget* ekran, const IlerlemeAyarlari& ayarlar);

    const IlerlemeAyarlari& ayarlar() const { return ayarlar_; }
    // Belirli çubukta 0..1 arası oran; diğerlerinde etkisiz.
    void ilerleme_ayarla(double oran);
    double ilerleme() const { return oran_; }
    void metni_ayarla(const QString& metin);
    void detayi_ayarla(const QString& metin);

    QFrame* panel() const { return panel_; }           // düz pencerede nullptr
    QLabel* metin_etiketi() const { return metin_; }
    QLabel* detay_etiketi() const { return detay_; }   // iki_metin değilse nullptr
    QProgressBar* cubuk() const { return cubuk_; }     // Yok ise nullptr

private:
    IlerlemeAyarlari ayarlar_;
    double oran_ = 0.0;
    QFrame* panel_ = nullptr;
    QLabel* metin_ = nullptr;
    QLabel* detay_ = nullptr;
    QProgressBar* cubuk_ = nullptr;
};

// Pencereyi `ekran`ın çocuğu olarak kurar, gösterir ve hemen çizer.
IlerlemePenceresi* ilerleme_penceresi(QWidget* ekran, const IlerlemeAyarlari& ayarlar);

// `islev`i olay döngüsünde (UI iş parçacığında) sıfır gecikmeyle çalıştırır;
// işçi iş parçacığından güvenle çağrılabilir. `baglam` göstericisi UI
// iş parçacığında (işçi başlamadan) alınmış olmalıdır; `baglam` çağrı
// sırasına gelene kadar yok olduysa çağrı düşer.
// Adımın hatası (ör. bellek yetmezliği) olay döngüsüne çıkmaz
// (arka_plan::olay_adimi_hatasi).
inline void ui_da_calistir(const QPointer<QObject>& baglam, std::function<void()> islev) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [baglam, islev = std::move(islev)] {
            try {
                if (baglam && islev) islev();
            } catch (...) {
                arka_plan::olay_adimi_hatasi("arayüz adımı");
            }
        },
        Qt::QueuedConnection);
}

// `is`i ayrık (daemon) bir iş parçacığında çalıştırır; sonucu `basarili`ya,
// fırlatılan hatanın metnini (UTF-8 what()) `hatali`ya olay döngüsünde iletir.
// UI iş parçacığından çağrılır. Ekranların ortak arka plan düzeneğinin
// (arayuz/ekran_kaydi/arka_plan.h) ince bir sarmalayıcısıdır: iş kapanışta
// beklenen işler arasında sayılır, `baglam` yok olduysa sonuç düşer.
template <class Sonuc>
void arka_planda_calistir(QObject* baglam, std::function<Sonuc()> is, std::function<void(Sonuc)> basarili,
                          std::function<void(const QString&)> hatali) {
    arka_plan::arka_planda_calistir(
        std::move(is), baglam,
        [basarili = std::move(basarili)](Sonuc s) mutable {
            if (basarili) basarili(std::move(s));
        },
        [hatali = std::move(hatali)](const std::string& hata) mutable {
            if (hatali) hatali(QString::fromStdString(hata));
        });
}

}  // namespace kit
