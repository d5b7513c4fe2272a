// Kişisel sınav kâğıdı ekranı: kayıtlı bir dağıtımın her ders anahtarı
// (seviye + ders) için öğretmenin boş soru PDF'i yüklenir, ilk sayfasında
// öğrenci bilgisi ve sınav bilgisi kutuları işaretlenip şablon olarak
// saklanır; "Tüm Sınav Kağıtlarını PDF Olarak Hazırla" kâğıt işini işçi iş
// parçacığında başlatır. Sol altta iki arşiv klasörü listelenir.
//
// Hiçbir hata bir olay işleyicisinden dışarı kaçmaz: kullanıcı "Hata" kutusu
// ya da bildirimiyle nedenini görür ve ekran çalışmaya devam eder.
// Sınav kâğıdı işi sürerken çalıştırma düğmesi tıklamaları yok sayar.
// Soru PDF'inin önizlemesi okuyucu sürecinde, işçi iş parçacığında çizilir:
// pencere bu arada çalışır; seçim değişirse eski sonuç gösterilmez.
#pragma once

#include "servisler/kagit_matbaasi/kagit_matbaasi.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ArsivListesi;
class QCheckBox;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsTextItem;
class QGraphicsView;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
namespace kit {
class IlerlemePenceresi;
}

class KisiselSinavEkrani : public QWidget {
    Q_OBJECT
public:
    static constexpr int KENAR = 15;          // kutunun sayfa kenarına en az uzaklığı (px)
    static constexpr int SAYFA_X = 10;        // ilk sayfanın tuvaldeki sol-üst köşesi
    static constexpr int SAYFA_Y = 10;

    explicit KisiselSinavEkrani(QWidget* master = nullptr, QWidget* ust = nullptr);
    ~KisiselSinavEkrani() override;

    Q_INVOKABLE void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3500);

    // ---- işlemler
    void dagitimlari_yukle();
    void dagitim_sec(const QString& ad, QPushButton* buton = nullptr);
    void ders_sec(const QString& anahtar, QPushButton* buton = nullptr);
    void pdf_sec();
    void pdf_ekrana_bas();
    void mod_sec(const QString& mod);
    void guncelle_sinav_etiketi();
    void on_press(QPointF tuval);   // tuval koordinatları (kaydırma dahil)
    void on_drag(QPointF tuval);
    void on_release();
    void sablon_kaydet();
    void sablon_sil();
    void pdf_birlestir_baslat_ui();

    // ---- saf kurallar
    // Dağıtımın ders anahtarları: her dolu koltuğun "seviye ders"i bir kez,
    // (seviye sayısı ya da 999, dersin Türkçe sıralaması) sırasında.
    static std::vector<std::string> ders_anahtarlari(const DagitimKaydi& kayit);
    // Ders butonunun metni ve küçük yazı kullanılıp kullanılmadığı.
    static QString ders_buton_metni(const QString& anahtar, bool hazir, bool* kucuk = nullptr);

    // ---- testler için
    const std::optional<kagit::SablonKutusu>& ogr_kutusu() const { return kutu_ogr_coords_; }
    const std::optional<kagit::SablonKutusu>& sinav_kutusu() const { return kutu_sinav_coords_; }
    QRectF kutu_yeri(const QString& tur) const;   // tuvaldeki dikdörtgen; yoksa boş
    const std::vector<std::string>& dersler_listesi() const { return dersler_listesi_; }
    int ilk_sayfa_genisligi() const { return first_page_width_; }
    int ilk_sayfa_yuksekligi() const { return first_page_height_; }
    QString baslik_metni() const;
    // Önizleme okuyucuda çiziliyor (sonucu henüz gelmedi).
    bool onizleme_suruyor() const { return onizleme_suruyor_; }
    QString mod() const { return draw_mode_; }
    QPushButton* ders_butonu(const QString& anahtar) const;
    QPushButton* dagitim_butonu(const QString& ad) const;
    QPushButton* yukle_butonu() const { return btn_yukle_; }
    QPushButton* kaydet_butonu() const { return btn_kaydet_; }
    QPushButton* sil_butonu() const { return btn_sil_; }
    QPushButton* ogr_butonu() const { return btn_ogr_; }
    QPushButton* sinav_butonu() const { return btn_sinav_; }
    QPushButton* calistir_butonu() const { return btn_calistir_; }
    QCheckBox* gozetmen_kutusu() const { return chk_gozetmen_; }
    QGraphicsView* tuval() const { return tuval_; }
    QTabWidget* arsiv_sekmeleri() const { return sekmeler_; }

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void arayuzu_kur();
    void tuvali_temizle();
    // `toplam`: PDF'in sayfa sayısı (önizleme sınırında daha az sayfa çizilmiş olabilir);
    // `yarim`: çizimi süre payında kesilen sayfalar (0'dan).
    void onizlemeyi_ciz(std::vector<QImage> sayfalar, int toplam, const std::vector<int>& yarim);
    void onizleme_butonlari(bool yukle, bool alanlar, bool kaydet, bool sil);
    void kutu_ciz(const QString& tur, const QRectF& yer);
    void kutuyu_tasi(const QString& tur, QPointF sol_ust);
    QRectF sinirla(QRectF r) const;
    bool sablon_var_mi(const std::string& anahtar) const;
    double olcek() const;

    QWidget* master_ = nullptr;

    std::shared_ptr<const DagitimKaydi> dagitim_verisi_;
    std::optional<QString> secili_dagitim_adi_;
    std::optional<QString> secili_ders_;
    std::vector<std::string> dersler_listesi_;
    std::optional<QString> pdf_yolu_;
    std::vector<QImage> sayfa_resimleri_;
    // Tuval her temizlendiğinde artar: daha eski bir çizimin sonucu bırakılır.
    std::uint64_t onizleme_nesli_ = 0;
    bool onizleme_suruyor_ = false;
    int first_page_width_ = 0;
    int first_page_height_ = 0;
    QString draw_mode_;
    QGraphicsRectItem* rect_ogr_ = nullptr;
    QGraphicsRectItem* rect_sinav_ = nullptr;
    QGraphicsTextItem* etiket_ogr_ = nullptr;
    QGraphicsTextItem* etiket_sinav_ = nullptr;
    std::optional<kagit::SablonKutusu> kutu_ogr_coords_;
    std::optional<kagit::SablonKutusu> kutu_sinav_coords_;
    QString surukle_;
    QPointF surukle_farki_;

    std::map<QString, QPushButton*> dagitim_butonlari_;
    std::map<QString, std::pair<QPushButton*, bool>> ders_butonlari_;

    QVBoxLayout* dagitim_listesi_ = nullptr;
    QVBoxLayout* ders_listesi_ = nullptr;
    QLabel* baslik_ = nullptr;
    QPushButton* btn_yukle_ = nullptr;
    QPushButton* btn_kaydet_ = nullptr;
    QPushButton* btn_sil_ = nullptr;
    QPushButton* btn_ogr_ = nullptr;
    QPushButton* btn_sinav_ = nullptr;
    QPushButton* btn_calistir_ = nullptr;
    QCheckBox* chk_gozetmen_ = nullptr;
    QGraphicsView* tuval_ = nullptr;
    QGraphicsScene* sahne_ = nullptr;
    QTabWidget* sekmeler_ = nullptr;
    QWidget* sekme_arsiv_ = nullptr;
    QWidget* sekme_kagitlar_ = nullptr;
    ArsivListesi* arsiv_ = nullptr;
};
