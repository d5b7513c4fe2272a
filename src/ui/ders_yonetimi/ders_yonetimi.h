// Ders ve müfredat ekranı: okulun ders listesi (zorluk ve ortak sınav
// bayrağıyla) ve her sınıfın aldığı dersler.
//
// Ekran sorgu çalıştırmaz: okumalar, yazmalar ve müfredat kuralları (dersin
// sınav bayrağının sınıf satırlarına inmesi, genelde kapalı dersin sınıfta
// açılamaması, zorluk aralığı) ders_kayitlari'ndadır; her değişiklik hemen,
// kendi bağlantısında ve tek bir işlemde (transaction) yazılır. Hiçbir hata
// bir olay işleyicisinden dışarı kaçmaz: konsola bir satır yazılır ve ekran
// çalışmaya devam eder. Bir liste okunamazsa boş görünmek yerine "Hata"
// bildirimi çıkar; menüde görünen yeni değer yazılamazsa "Hata" bildirimi
// çıkar ve menü kayıtlı değere döner.
#pragma once

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QVBoxLayout;

class DersYonetimEkrani : public QWidget {
    Q_OBJECT
public:
    static inline const QStringList ZORLUKLAR{QStringLiteral("1 (Kolay)"), QStringLiteral("2 (Orta)"),
                                              QStringLiteral("3 (Zor)")};
    static inline const QString DAHIL = QStringLiteral("Sınava Dahil");
    static inline const QString DAHIL_DEGIL = QStringLiteral("Sınava Dahil Değil");
    static inline const QString DERS_YOK = QStringLiteral("Sistemde ders yok");
    static constexpr int EN_FAZLA_ONERI = 8;
    static constexpr int ONERI_GIZLEME_MS = 200;
    static constexpr int KAPALI_DERS_UYARI_MS = 5000;

    enum class Gorunum { Karsilama, Genel, Sinif };

    struct SinifKaydi {
        long long id = 0;
        QString ad;
    };

    // Genel görünümde bir dersin satırı.
    struct DersSatiri {
        long long id = 0;
        QString ad;
        long long zorluk = 2;   // son bilinen kayıtlı değerler
        long long ortak = 1;
        QFrame* kart = nullptr;
        QComboBox* zorluk_menusu = nullptr;
        QComboBox* sinav_menusu = nullptr;
        QPushButton* sil_butonu = nullptr;
    };

    // Sınıf görünümünde sınıfın aldığı bir ders.
    struct MufredatSatiri {
        long long ders_id = 0;
        QString ad;
        long long ortak = 1;    // son bilinen kayıtlı değer
        QFrame* kart = nullptr;
        QComboBox* sinav_menusu = nullptr;
        QPushButton* kaldir_butonu = nullptr;
    };

    explicit DersYonetimEkrani(QWidget* master = nullptr);
    ~DersYonetimEkrani() override;

    void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3000);

    // ---- görünümler
    void genel_ayarlari_goster();
    void sinif_mufredatini_goster(long long sinif_id, const QString& sinif_adi, QPushButton* buton);

    // ---- genel görünüm işlemleri
    void ders_yazildi();        // yazarken: Türkçe büyük harf, öneriler, zorluk önerisi
    void otomatik_zorluk_sec();
    void ders_ekle();
    void zorluk_degisti(DersSatiri* satir, const QString& secilen);
    void sinav_durumu_degisti(DersSatiri* satir, const QString& secilen);
    void ders_sil(long long ders_id, const QString& ad);
    void tum_dersleri_sil();

    // ---- sınıf görünümü işlemleri
    void sinifa_ders_ekle();
    void siniftan_ders_kaldir(long long ders_id, const QString& ad);
    void sinif_sinav_durumu_degisti(MufredatSatiri* satir, const QString& secilen);

    // Katalog: anahtarların Türkçe büyük harf biçimleri (ekleme sırasıyla)
    // içinden `arama`yı içerenler.
    static QStringList katalog_onerileri(const QString& arama);
    // Zorluk kutusunun ve sınav menüsünün önerisi; katalogda yoksa sınav
    // menüsüne dokunulmaz (boş döner).
    struct ZorlukOnerisi {
        QString zorluk;
        std::optional<QString> sinav;
    };
    static ZorlukOnerisi zorluk_onerisi(const QString& metin);
    static QString karsilama_metni();

    // ---- testler ve ekran görüntüleri için erişim
    Gorunum gorunum() const { return gorunum_; }
    std::optional<long long> aktif_sinif_id() const { return aktif_sinif_id_; }
    QString aktif_sinif_adi() const { return aktif_sinif_adi_; }
    QPushButton* aktif_btn() const { return aktif_btn_; }
    QPushButton* tum_dersler_butonu() const { return tum_dersler_btn_; }
    const std::vector<SinifKaydi>& siniflar() const { return siniflar_; }
    const std::vector<QPushButton*>& sinif_butonlari() const { return sinif_butonlari_; }
    QWidget* karsilama() const { return karsilama_; }
    QLabel* baslik_etiketi() const { return baslik_; }
    QLineEdit* ders_girisi() const { return ders_girisi_; }
    QComboBox* zorluk_kutusu() const { return zorluk_kutusu_; }
    QComboBox* sinav_kutusu() const { return sinav_kutusu_; }
    QPushButton* ekle_butonu() const { return ekle_butonu_; }
    QPushButton* tum_sil_butonu() const { return tum_sil_butonu_; }
    QListWidget* oneri_listesi() const { return oneri_listesi_; }
    QComboBox* ders_menusu() const { return ders_menusu_; }
    QPushButton* sinifa_ekle_butonu() const { return sinifa_ekle_butonu_; }
    const QHash<QString, long long>& mufredat_ders_map() const { return mufredat_ders_map_; }
    const std::vector<std::shared_ptr<DersSatiri>>& ders_satirlari() const { return ders_satirlari_; }
    const std::vector<std::shared_ptr<MufredatSatiri>>& mufredat_satirlari() const { return mufredat_satirlari_; }

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    bool giris_olayi(QEvent* olay);
    bool ders_menusu_olayi(QEvent* olay);

private:
    void arayuzu_kur();
    void sinif_listesini_doldur();
    void butonu_boya(QPushButton* b);
    void butonu_vurgula(QPushButton* b);
    void sag_paneli_temizle();
    void ders_listesini_yukle();
    void mufredati_yukle();
    void oneri_listesini_yerlestir();
    void oneri_sec(const QString& metin);
    void oneriyi_gizle();
    void konsola_yaz(const char* islem, const QString& hata) const;
    void okuma_hatasi(const char* islem, const QString& baslik, const std::exception& e);

    Gorunum gorunum_ = Gorunum::Karsilama;
    std::optional<long long> aktif_sinif_id_;
    QString aktif_sinif_adi_;
    QPointer<QPushButton> aktif_btn_;
    std::vector<SinifKaydi> siniflar_;
    std::vector<QPushButton*> sinif_butonlari_;
    QHash<QString, long long> mufredat_ders_map_;

    QFrame* sol_panel_ = nullptr;
    QPushButton* tum_dersler_btn_ = nullptr;
    QVBoxLayout* sol_liste_duzeni_ = nullptr;
    QWidget* sag_panel_ = nullptr;
    QVBoxLayout* sag_duzeni_ = nullptr;
    QWidget* karsilama_ = nullptr;
    QWidget* gorunum_kabi_ = nullptr;   // genel ya da sınıf görünümü (her geçişte yeniden kurulur)
    QLabel* baslik_ = nullptr;
    QLineEdit* ders_girisi_ = nullptr;
    QComboBox* zorluk_kutusu_ = nullptr;
    QComboBox* sinav_kutusu_ = nullptr;
    // Sınav menüsünün değeri katalogun bir öneriysi mi (elle seçilmedi)?
    bool sinav_katalogdan_ = false;
    QPushButton* ekle_butonu_ = nullptr;
    QPushButton* tum_sil_butonu_ = nullptr;
    QListWidget* oneri_listesi_ = nullptr;
    QComboBox* ders_menusu_ = nullptr;
    QPushButton* sinifa_ekle_butonu_ = nullptr;
    QVBoxLayout* liste_duzeni_ = nullptr;
    int oneri_satiri_ = 0;              // öneri listesinin gösterdiği satır sayısı
    // Satırlar, işleyicileri çalışırken liste yenilense de yaşasın diye
    // paylaşılan göstericilerle tutulur (bağlantılar da birer kopya taşır).
    std::vector<std::shared_ptr<DersSatiri>> ders_satirlari_;
    std::vector<std::shared_ptr<MufredatSatiri>> mufredat_satirlari_;
};
