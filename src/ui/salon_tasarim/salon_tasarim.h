// Salon tasarım ekranı: sınav salonlarının listesi, salon ekleme ve silme,
// seçili salonun 7 x 3 sıralık oturma planının düzenlenmesi.
//
// Izgara yalnız "SALON PLANINI KAYDET" ile (tek işlemde) yazılır; salon ekleme
// ve silme hemen yazılır. Hiçbir hata bir olay işleyicisinden dışarı kaçmaz:
// konsola bir satır yazılır ve ekran çalışmaya devam eder.
#pragma once

#include "modeller/sinif_modelleri.h"

#include <QMap>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QGridLayout;

// "Boş Şablonları Yazdır (PDF)" butonunun çağırdığı boş şablon üreticisi.
// Üretici (ui/bos_sablon) yüklenirken kendini bağlar ve kendi geri bildirimini
// kendisi verir; kanca boşken buton bir şey yapmaz. Kurulan kanca bir
// öncekini döner.
using BosSablonKancasi = std::function<void()>;
BosSablonKancasi bos_sablon_kancasi_kur(BosSablonKancasi kanca);
const BosSablonKancasi& bos_sablon_kancasi();

class SalonTasarimEkrani : public QWidget {
    Q_OBJECT
public:
    struct SiraHucresi {
        QFrame* cerceve = nullptr;
        QPushButton* sol = nullptr;
        QPushButton* sag = nullptr;
    };

    struct SalonButonu {
        long long id = 0;
        QString ad;
        QPushButton* buton = nullptr;
    };

    // `salon_objesi`: ana pencerenin şablon salondan yüklediği plan; ızgara
    // boyutu ondan alınır ve seçili salonun çalışma kopyası olarak kullanılır.
    SalonTasarimEkrani(QWidget* master, SalonPlan& salon_objesi);
    // Plan verilmezse ekran 7 x 3 varsayılan bir planı kendisi tutar.
    explicit SalonTasarimEkrani(QWidget* master = nullptr);
    ~SalonTasarimEkrani() override;

    // Salon ekranı bildirimi (varsayılan 3000 ms).
    void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3000);

    void salon_listesini_doldur();
    void salon_sec(long long salon_id, const QString& salon_adi, QPushButton* buton);
    // Bir sıranın sol (sol == true) ya da sağ koltuğunu değiştirir.
    void koltuk_tikla(int satir, int sutun, bool sol);
    void kaydet();
    void salon_ekle();
    void salonu_sil();
    void bos_sablonlari_yazdir();

    // Koltuk tıklamasının sıra durumuna etkisi: tıklanan koltuk dolu/boş
    // arasında değişir, diğer koltuk olduğu gibi kalır.
    static std::string sonraki_durum(const std::string& durum, bool sol);
    // Salon listesinin sıralama anahtarı: "HZ-" önce, sonra sayılı sınıf
    // salonları seviye ve şubeye göre, sonra diğerleri Türkçe sırayla.
    static std::pair<long long, std::string> salon_sira_anahtari(const std::string& ad);
    static QString karsilama_metni();

    // ---- testler ve ekran görüntüleri için erişim
    SalonPlan& mevcut_salon() { return *plan_; }
    const std::vector<SalonButonu>& salon_butonlari() const { return salon_butonlari_; }
    QPushButton* aktif_sinif_btn() const { return aktif_sinif_btn_; }
    int aktif_sinif_mevcudu() const { return aktif_sinif_mevcudu_; }
    const QMap<std::pair<int, int>, SiraHucresi>& grid_hafiza() const { return grid_hafiza_; }
    bool koltuk_resmi_var() const { return !koltuk_resmi_.isNull(); }
    QLineEdit* yeni_salon_girisi() const { return yeni_salon_girisi_; }
    QPushButton* ekle_butonu() const { return ekle_butonu_; }
    QPushButton* sablon_butonu() const { return sablon_butonu_; }
    QLabel* baslik_etiketi() const { return baslik_; }
    QLabel* kapasite_etiketi() const { return kapasite_; }
    QLabel* tahta_etiketi() const { return tahta_; }
    QPushButton* kaydet_butonu() const { return kaydet_butonu_; }
    QPushButton* sil_butonu() const { return sil_butonu_; }
    QWidget* karsilama() const { return karsilama_; }

private:
    void arayuzu_kur();
    void koltuk_resmini_yukle();
    void izgarayi_temizle();
    void izgarayi_kur();
    void sirayi_ciz(int satir, int sutun);
    void kapasiteyi_guncelle();
    // Butonu salonun planı kayıtlı mı diye boyar; sıralar okunamazsa hatanın metni, yoksa boş.
    QString liste_butonunu_boya(QPushButton* b, long long salon_id);
    // Okuma hatası: konsola yazar ve "Hata" bildirimini gerekçesiyle gösterir.
    void okuma_hatasi(const char* islem, const QString& baslik, const std::exception& e);
    // Konsola yazar ve nedeniyle "Hata" bildirimini gösterir.
    void islem_hatasi(const char* islem, const QString& baslik, const QString& neden);
    void butonu_boya(QPushButton* b, const QString& zemin, bool saydam);

    SalonPlan* plan_ = nullptr;
    std::unique_ptr<SalonPlan> kendi_plani_;
    QPixmap koltuk_resmi_;
    int aktif_sinif_mevcudu_ = 0;
    QPushButton* aktif_sinif_btn_ = nullptr;
    std::vector<SalonButonu> salon_butonlari_;
    QMap<std::pair<int, int>, SiraHucresi> grid_hafiza_;

    QFrame* sol_panel_ = nullptr;
    QLineEdit* yeni_salon_girisi_ = nullptr;
    QPushButton* ekle_butonu_ = nullptr;
    QPushButton* sablon_butonu_ = nullptr;
    QVBoxLayout* salon_duzeni_ = nullptr;
    QWidget* sag_panel_ = nullptr;
    QLabel* baslik_ = nullptr;
    QLabel* kapasite_ = nullptr;
    QLabel* tahta_ = nullptr;
    QWidget* izgara_alani_ = nullptr;
    QGridLayout* izgara_ = nullptr;
    QWidget* buton_satiri_ = nullptr;
    QPushButton* kaydet_butonu_ = nullptr;
    QPushButton* sil_butonu_ = nullptr;
    QWidget* karsilama_ = nullptr;
};
