// Yüzen kartlı sürükle-bırak: belgeler ekranının koltukları, gözetmen
// düzenleyicisinin öğretmenleri ve takvim ızgarasının oturum ve ders grubu
// sürüklemeleri bunu kullanır.
//
// Bir sürükleme basışla başlar (sürüklenen şeyin verisi ve işaretçinin ekran
// konumu tutulur; kart yok). İşaretçi basış yerinden iki eksenden birinde
// eşikten fazla uzaklaşınca yüzen kart açılır; kart var oldukça her hareket
// onun sol üst köşesini işaretçinin `kart_kaymasi` ötesine taşır. Kenar
// kaydırması ayarlıysa kart varken işaretçi alanın üst ya da alt kenarının
// içindeki banda girince alan kendiliğinden kayar: bantta derine inildikçe
// daha sık ve daha büyük adımlarla; kaydırma zamanlayıcıyla sürdüğü için
// işaretçi bantta durdukça da devam eder, bant dışına bir hareket, bırakma ya
// da sürüklemenin bitmesi onu durdurur. Kaydırmadaki hatalar yok sayılır
// (sürükleme kaydırmasız sürer). Bırakmada kart kapanır, kaydırma durur ve
// sürüklenen veri çağırana döner; hedefi ekran birakma_hedefi ile bulur.
//
//   kit::Surukleme<Koltuk> surukleme{{2, {5, 5}, KENAR}, [this](const Koltuk& k) { return kart_kur(k); }};
//   surukleme.kaydirma_bagla([this] { return alan_dikdortgeni(); }, [this](int birim) { kaydir(birim); });
//   surukleme.basla(ekran, koltuk);   surukleme.hareket(ekran);   auto k = surukleme.birak();
//
// Kart kuran işlev kartı gizli kurar (kit::yuzen_pencere ile) ya da kart
// kurulamıyorsa nullptr döner (o hareketten kart açılmaz, kaydırma olmaz);
// attığı hata çağırana ulaşır.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

class QFrame;
class QWidget;

namespace kit {

// Kenar kaydırmasının ayarı. Bantta işaretçinin derinliği d ise r = min(1, d / bant);
// adımlar arası gecikme int(30 - 25 r) ms, adım int(en_az_adim + adim_artisi r) birim.
struct KenarKaydirmasi {
    int bant = 80;          // px; alanın üst ve alt kenarının içinde
    int ilk_adim = 6;       // kaydırma hiç başlamamışken adım
    int en_az_adim = 3;     // bandın iç kenarında
    int adim_artisi = 12;   // alanın kenarında (ve ötesinde) adım en_az_adim + adim_artisi
};

inline constexpr int KAYDIRMA_ILK_GECIKMESI = 50;   // ms; kaydırma hiç başlamamışken

struct KaydirmaKarari {
    int yon = 0;                             // -1 yukarı, 1 aşağı, 0 kaydırma yok
    int gecikme = KAYDIRMA_ILK_GECIKMESI;    // ms
    int adim = 0;                            // birim
};

// İşaretçinin ekran y'sine göre karar; alan ekranda `ust`ten başlar, `yukseklik`
// boyundadır. Yön 0 iken gecikme ve adım ayarın başlangıç değerleridir.
KaydirmaKarari kaydirma_karari(const KenarKaydirmasi& ayar, int ust, int yukseklik, int isaretci_y);

// Yüzen kartın penceresi: çerçevesiz, en üstte, odak almayan ve fare
// olaylarını altındakine bırakan gizli bir QFrame. `sahip` yok olunca o da gider.
QFrame* yuzen_pencere(QWidget* sahip, const QString& nesne_adi);

// Ekran noktasının altındaki widget'tan başlayıp üstlerine doğru `ozellik`
// özelliğini taşıyan ilk widget; yoksa nullptr.
QWidget* birakma_hedefi(QPoint ekran, const char* ozellik);

// Sürüklemenin verisiz çekirdeği; Surukleme<Veri> veriyi ekler.
class SuruklemeCekirdegi {
public:
    struct Ayar {
        int esik = 2;                              // px; kart bu kadardan fazla uzaklaşınca açılır
        QPoint kart_kaymasi{5, 5};                 // kartın sol üst köşesi işaretçiye göre
        std::optional<KenarKaydirmasi> kenar;      // yoksa kenar kaydırması yok
    };

    explicit SuruklemeCekirdegi(Ayar ayar);
    virtual ~SuruklemeCekirdegi();
    SuruklemeCekirdegi(const SuruklemeCekirdegi&) = delete;
    SuruklemeCekirdegi& operator=(const SuruklemeCekirdegi&) = delete;

    // Kenar kaydırmasının alanı (ekran dikdörtgeni; yalnız üst kenarı ve boyu
    // kullanılır) ve kaydırma işlevi (işaretli birim sayısı).
    void kaydirma_bagla(std::function<QRect()> alan, std::function<void(int birim)> kaydir);

    // İşaretçi basış yerinin eşik karesinde mi (bırakma bir tıklama mı).
    bool tiklama_mi(QPoint ekran) const;
    QPoint basis() const { return basis_; }
    QWidget* kart() const { return kart_.data(); }

    // Kenar kaydırmasının durumu.
    bool auto_scrolling() const { return auto_scrolling_; }
    int scroll_dir() const { return scroll_dir_; }
    int scroll_speed() const { return scroll_speed_; }
    int scroll_step() const { return scroll_step_; }
    // Bir kaydırma adımı; kaydırma sürüyorsa gecikmesi dolunca yenisi gelir.
    void do_auto_scroll();

protected:
    virtual bool suruyor() const = 0;
    void basis_ayarla(QPoint ekran);
    void hareket_et(QPoint ekran, const std::function<QWidget*()>& kart_kur);
    // Kaydırmayı durdurur ve kartı kapatır.
    void kapat();

private:
    void kenar_denetle(QPoint ekran);
    void kaydirmayi_durdur();

    Ayar ayar_;
    QPoint basis_;
    QPointer<QWidget> kart_;
    std::function<QRect()> alan_;
    std::function<void(int)> kaydir_;
    bool auto_scrolling_ = false;
    int scroll_dir_ = 0;
    int scroll_speed_ = KAYDIRMA_ILK_GECIKMESI;
    int scroll_step_ = 0;
    QTimer zamanlayici_;   // sürükleme nesnesiyle yok olur: bekleyen adım ona ulaşamaz
};

template <class Veri>
class Surukleme : public SuruklemeCekirdegi {
public:
    using KartKurucu = std::function<QWidget*(const Veri&)>;

    Surukleme(Ayar ayar, KartKurucu kurucu) : SuruklemeCekirdegi(std::move(ayar)), kurucu_(std::move(kurucu)) {}

    // Sürüklenen veri; sürükleme yoksa boş.
    const std::optional<Veri>& veri() const { return veri_; }

    // Basış: yeni sürükleme başlar; bırakılmamış bir öncekinin kartı kapanır.
    void basla(QPoint ekran, Veri veri) {
        kapat();
        veri_ = std::move(veri);
        basis_ayarla(ekran);
    }
    // Hareket: sürükleme yoksa hiçbir şey olmaz.
    void hareket(QPoint ekran) {
        if (veri_) hareket_et(ekran, [this] { return kurucu_(*veri_); });
    }
    // Bırakma: kart kapanır, kaydırma durur, sürükleme biter; sürüklenen veri döner.
    std::optional<Veri> birak() {
        kapat();
        return std::exchange(veri_, std::nullopt);
    }
    // Sürüklemeyi bırakmasız bitirir.
    void iptal() { (void)birak(); }

protected:
    bool suruyor() const override { return veri_.has_value(); }

private:
    KartKurucu kurucu_;
    std::optional<Veri> veri_;
};

}  // namespace kit
