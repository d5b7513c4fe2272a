// Öğrenci yönetimi ekranı: sınıf sınıf öğrenci listesi, tek tek öğrenci
// ekleme ve silme, öğrenciye özel oturma durumu ve bireysel sınav dersi.
//
// Ekranın yaptığı her değişiklik `ogrenciler` tablosuna hemen, her işlem
// kendi bağlantısıyla yazılır. Hiçbir hata bir olay işleyicisinden dışarı
// kaçmaz: konsola bir satır yazılır ve ekran çalışmaya devam eder. Menüde
// görünen yeni değer yazılamazsa "Hata" bildirimi çıkar ve menü kayıtlı
// değere döner.
#pragma once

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
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// Listede gösterilen cinsiyet harfi: "Erkek"/"E" -> "E", "Kız"/"K" -> "K",
// başka her değer olduğu gibi.
QString cinsiyet_harfi(const QString& cinsiyet);

class OgrenciYonetimEkrani : public QWidget {
    Q_OBJECT
public:
    // Özel durum menüsünün seçenekleri (ogrenci_durumu::HEPSI, aynı sırayla).
    static const QStringList DURUMLAR;

    struct SinifKaydi {
        long long id = 0;
        QString ad;
    };

    // Listede bir öğrencinin satırı.
    struct OgrenciSatiri {
        long long id = 0;
        QString okul_no;
        QString adi_soyadi;
        QString cinsiyet;
        QString ozel_durum;   // kayıtlı değer (menü hata sonrası buna döner)
        QString sinav_dersi;  // kayıtlı değer
        QFrame* kart = nullptr;
        QLabel* etiket = nullptr;
        QComboBox* durum_menusu = nullptr;
        QComboBox* ders_menusu = nullptr;
        QPushButton* sil_butonu = nullptr;
    };

    explicit OgrenciYonetimEkrani(QWidget* master = nullptr);
    ~OgrenciYonetimEkrani() override;

    // Öğrenci ekranı bildirimi: her zaman 3000 ms; "Başarılı" yeşil, diğer
    // her başlık kırmızı.
    void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj);

    // Sınıf seçimi (ekleme ve silmeden sonra yenileme için de kullanılır).
    void sinif_sec(long long sinif_id, const QString& sinif_adi, QPushButton* buton);
    void ogrenci_ekle();
    void ogrenci_sil(long long ogrenci_id, const QString& okul_no, const QString& adi_soyadi);

    // ---- testler ve ekran görüntüleri için erişim
    const QStringList& ders_listesi() const { return ders_listesi_; }
    const std::vector<SinifKaydi>& siniflar() const { return siniflar_; }
    const std::vector<QPushButton*>& sinif_butonlari() const { return sinif_butonlari_; }
    std::optional<long long> aktif_sinif_id() const { return aktif_sinif_id_; }
    QString aktif_sinif_adi() const { return aktif_sinif_adi_; }
    QPushButton* aktif_sinif_btn() const { return aktif_sinif_btn_; }
    QLabel* baslik_etiketi() const { return baslik_; }
    QWidget* ekleme_satiri() const { return ekleme_satiri_; }
    QLineEdit* no_girisi() const { return no_girisi_; }
    QLineEdit* ad_girisi() const { return ad_girisi_; }
    QComboBox* cinsiyet_menusu() const { return cinsiyet_menusu_; }
    QPushButton* ekle_butonu() const { return ekle_butonu_; }
    QWidget* karsilama() const { return karsilama_; }
    QScrollArea* ogrenci_listesi() const { return liste_alani_; }
    const std::vector<std::unique_ptr<OgrenciSatiri>>& satirlar() const { return satirlar_; }

    static QString karsilama_metni();

private:
    void arayuzu_kur();
    void ders_listesini_oku();
    // Okuma hatası: konsola yazar ve "Hata" bildirimini gerekçesiyle gösterir.
    void okuma_hatasi(const char* islem, const QString& baslik, const std::exception& e);
    void sinif_listesini_doldur();
    void satirlari_temizle();
    void satir_ekle(int sira, OgrenciSatiri kayit);
    void sinif_butonunu_boya(QPushButton* b, bool secili);
    void ad_rengini_ayarla(OgrenciSatiri& s);
    void ders_degisti(OgrenciSatiri* s, const QString& yeni);
    void durum_degisti(OgrenciSatiri* s, const QString& yeni);

    QStringList ders_listesi_;
    std::vector<SinifKaydi> siniflar_;
    std::vector<QPushButton*> sinif_butonlari_;
    std::optional<long long> aktif_sinif_id_;
    QString aktif_sinif_adi_;
    QPushButton* aktif_sinif_btn_ = nullptr;

    QFrame* sol_panel_ = nullptr;
    QVBoxLayout* sinif_duzeni_ = nullptr;
    QWidget* sag_panel_ = nullptr;
    QLabel* baslik_ = nullptr;
    QWidget* ekleme_satiri_ = nullptr;
    QLineEdit* no_girisi_ = nullptr;
    QLineEdit* ad_girisi_ = nullptr;
    QComboBox* cinsiyet_menusu_ = nullptr;
    QPushButton* ekle_butonu_ = nullptr;
    QWidget* karsilama_ = nullptr;
    QScrollArea* liste_alani_ = nullptr;
    QVBoxLayout* liste_duzeni_ = nullptr;
    std::vector<std::unique_ptr<OgrenciSatiri>> satirlar_;
};
