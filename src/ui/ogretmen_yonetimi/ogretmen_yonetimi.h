// Öğretmen ekranı: öğretmenler, unvanları ve her öğretmenin haftalık ders
// matrisi (5 gün x 8 ders saati; hangi saatte hangi sınıfa girdiği).
//
// Ekran sorgu çalıştırmaz: okumalar, yazmalar ve kurallar (tek okul müdürü,
// ders saati yazılmadan önce çakışma denetimi, öğretmenin bir saatte tek
// dersi) ogretmen_kayitlari'ndadır; her değişiklik hemen, kendi bağlantısında
// ve tek bir işlemde (transaction) yazılır. Hiçbir hata bir olay
// işleyicisinden dışarı kaçmaz: konsola bir satır yazılır, kullanıcıya "Hata"
// gösterilir (okunamayan liste boş görünmez) ve ekran kayıtlı değerleri
// göstermeye devam eder.
#pragma once

#include "arayuz/pencere_kiti/akilli_toplevel.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QLineEdit;
class QVBoxLayout;

class OgretmenYonetimEkrani : public QWidget {
    Q_OBJECT
public:
    static inline const QStringList gunler{QStringLiteral("PAZARTESİ"), QStringLiteral("SALI"),
                                           QStringLiteral("ÇARŞAMBA"), QStringLiteral("PERŞEMBE"),
                                           QStringLiteral("CUMA")};
    static inline const QStringList gun_basliklari{QStringLiteral("Pazartesi"), QStringLiteral("Salı"),
                                                   QStringLiteral("Çarşamba"), QStringLiteral("Perşembe"),
                                                   QStringLiteral("Cuma")};
    static inline const QStringList ders_saatleri{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                                  QStringLiteral("7"), QStringLiteral("8")};
    static inline const QStringList unvanlar{QStringLiteral("Öğretmen"), QStringLiteral("Okul Müdürü"),
                                             QStringLiteral("Müdür Yardımcısı")};
    static inline const QString OKUL_MUDURU = QStringLiteral("Okul Müdürü");
    static inline const QString VARSAYILAN_UNVAN = QStringLiteral("Öğretmen");
    static inline const QString SIL_SECENEGI = QStringLiteral("-- Dersi Sil (Boşalt) --");

    using HucreAnahtari = std::pair<QString, QString>;   // (gün, saat)

    struct Hucre {
        QFrame* cerceve = nullptr;
        QLabel* etiket = nullptr;
        bool dolu = false;
    };

    explicit OgretmenYonetimEkrani(QWidget* master = nullptr);
    ~OgretmenYonetimEkrani() override;

    void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3000);

    void ogretmen_listesini_doldur();
    void ogretmen_sec(long long ogretmen_id, const QString& adi_soyadi);
    void ders_duzenle_ac(const QString& gun, const QString& saat);
    void ders_kaydet(const QString& gun, const QString& saat, const QString& secilen);
    void unvan_degisti(const QString& unvan);
    void ogretmen_ekle();
    void ogretmeni_sil();
    void tumunu_sil();

    // Sınıf seçiminin sırası: "-" ile bölünür; en az iki parça ve yalnız
    // rakamlardan oluşan ilk parça -> (sayı, ikinci parça), yoksa (999, ad).
    static QStringList sinif_secimi_sirala(const QStringList& sinif_adlari);
    // Listede görünen ad: 22 karakterden uzunsa ilk 20 karakter + "...".
    static QString buton_metni(const QString& adi_soyadi);
    // Başlık satırı: "DERS PROGRAMI - " + Türkçe büyük harfli ad (26'dan uzunsa 24 + "...").
    static QString baslik_metni(const QString& adi_soyadi);
    static QString karsilama_metni();

    // ---- testler ve ekran görüntüleri için erişim
    std::optional<long long> secili_ogretmen_id() const { return secili_ogretmen_id_; }
    QString secili_ogretmen_adi() const { return secili_ogretmen_adi_; }
    const std::map<HucreAnahtari, Hucre>& matrix_labels() const { return matrix_labels_; }
    QString hucre_metni(const QString& gun, const QString& saat) const;
    QFrame* hucre(const QString& gun, const QString& saat) const;
    const std::vector<std::pair<long long, QPushButton*>>& ogretmen_butonlari() const { return ogretmen_butonlari_; }
    QLabel* bos_liste_etiketi() const { return bos_liste_; }
    QLineEdit* ad_girisi() const { return ad_girisi_; }
    QPushButton* ekle_butonu() const { return ekle_butonu_; }
    QPushButton* tumunu_sil_butonu() const { return tumunu_sil_butonu_; }
    QWidget* karsilama() const { return karsilama_; }
    QWidget* ust_satir() const { return ust_satir_; }
    QWidget* matris() const { return matris_; }
    QLabel* baslik_etiketi() const { return baslik_; }
    QComboBox* unvan_menusu() const { return unvan_menusu_; }
    QPushButton* sil_butonu() const { return sil_butonu_; }
    AkilliToplevel* dialog_duzenle() const { return dialog_duzenle_; }
    QLabel* duzenle_etiketi() const { return duzenle_etiketi_; }
    QComboBox* duzenle_secimi() const { return duzenle_secimi_; }
    QPushButton* duzenle_kaydet() const { return duzenle_kaydet_; }
    QString aktif_duzenle_gun() const { return aktif_duzenle_gun_; }
    QString aktif_duzenle_saat() const { return aktif_duzenle_saat_; }

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void arayuzu_kur();
    void matrisi_kur();
    void matrisi_yenile();
    void hucreyi_boya(Hucre& h);
    void butonu_boya(QPushButton* b, bool secili);
    void ekrani_sifirla();
    QStringList sinif_secimi_oku();
    void konsola_yaz(const char* islem, const QString& hata) const;

    std::optional<long long> secili_ogretmen_id_;
    QString secili_ogretmen_adi_;
    QString kayitli_unvan_ = VARSAYILAN_UNVAN;
    std::map<HucreAnahtari, Hucre> matrix_labels_;
    std::vector<std::pair<long long, QPushButton*>> ogretmen_butonlari_;

    QFrame* sol_panel_ = nullptr;
    QLineEdit* ad_girisi_ = nullptr;
    QPushButton* ekle_butonu_ = nullptr;
    QVBoxLayout* liste_duzeni_ = nullptr;
    QLabel* bos_liste_ = nullptr;
    QPushButton* tumunu_sil_butonu_ = nullptr;
    QWidget* karsilama_ = nullptr;
    QWidget* ust_satir_ = nullptr;
    QWidget* matris_ = nullptr;
    QLabel* baslik_ = nullptr;
    QComboBox* unvan_menusu_ = nullptr;
    QPushButton* sil_butonu_ = nullptr;

    // Ders saati düzenleyicisi: aynı anda tek pencere.
    QPointer<AkilliToplevel> dialog_duzenle_;
    QPointer<QLabel> duzenle_etiketi_;
    QPointer<QComboBox> duzenle_secimi_;
    QPointer<QPushButton> duzenle_kaydet_;
    QString aktif_duzenle_gun_;
    QString aktif_duzenle_saat_;
};
