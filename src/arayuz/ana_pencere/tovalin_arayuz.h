// Programın tek ana penceresi: solda sabit gezinme çubuğu, sağda aynı anda
// tek bir ekranı taşıyan içerik alanı. Her gezinme butonu o anki ekranı yok
// eder ve seçilen ekranı yeniden kurar; ekranlar ziyaretler arasında durum
// tutmaz.
#pragma once

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "modeller/sinif_modelleri.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

class TovalinArayuz : public QWidget {
    Q_OBJECT
public:
    // Gezinme renkleri.
    static constexpr const char* standart_renk = "#1f538d";
    static constexpr const char* standart_hover = "#143d66";
    static constexpr const char* aktif_renk = "#2b9348";
    static constexpr const char* aktif_hover = "#217a3a";

    // Veritabanını hazırlar, temayı uygular, gezinme çubuğunu ve içerik
    // alanını kurar, tanımlamalar ekranını gösterir; pencere gizli döner.
    TovalinArayuz();
    // Açılışın kurucusu: pencerenin ve tanımlamalar ekranının veritabanından
    // bağımsız kısmı kurulduktan sonra `veritabanini_bekle` çağrılır (açılış
    // veritabanının kilidinin açılmasını bekler; arızayı fırlatır), sonra
    // yukarıdaki gibi devam edilir.
    explicit TovalinArayuz(const std::function<void()>& veritabanini_bekle);
    ~TovalinArayuz() override;

    // Pencerenin ve ilk ekranın veritabanından bağımsız parçalarını önceden
    // hazırlar (yazı tipleri, gezinme simgeleri, logo, pencere simgesi):
    // açılış bunu veritabanının kilidi açılırken çağırır, kurucu hazır
    // parçaları kullanır. QApplication kurulduktan sonra, ana iş
    // parçacığında çağrılır; hiç fırlatmaz.
    static void onceden_hazirla();

    void show_sistem_ayarlari();
    void aktif_buton_ayarla(const std::string& aktif_isim);
    void icerigi_temizle();
    void show_ana_pano();
    void show_kisisel_sinav();
    void show_salon_tasarim();
    void show_ogrenci_yonetim();
    void show_ogretmen_yonetim();
    void show_ders_yonetimi();
    void show_sinav_programi();
    void show_dagitim_ekrani();
    void show_rapor_ekrani();
    void salon_verisini_yukle();
    // Pencereyi büyütülmüş olarak gösterir.
    void deiconify();

    // Anahtarla ekran değiştir ("ana_pano", "ogrenci", ... "ayarlar").
    void ekrana_git(const std::string& anahtar);

    QFrame* sol_panel = nullptr;
    QFrame* ana_icerik = nullptr;
    QPointer<QWidget> ana_pano_ekrani;
    QPointer<QWidget> mevcut_ekran;
    std::string mevcut_anahtar;
    std::optional<SalonPlan> mevcut_salon;
    std::map<std::string, QPushButton*> nav_butonlar;
    QPushButton* btn_ayarlar = nullptr;
    QPushButton* btn_rehber = nullptr;
    QPushButton* btn_kapat = nullptr;

    EkranBaglami& baglam() { return baglam_; }
    // Her yeni ekran kurulduğunda (testler ve pencerenin kendi adımları için).
    int kurulan_ekran_sayisi() const { return kurulan_ekran_sayisi_; }

signals:
    void ekran_degisti(const QString& anahtar);

private:
    void gezinme_cubugunu_kur();
    QPushButton* nav_butonu(const QString& metin, int yukseklik = 0);
    void ekrani_kur(const std::string& anahtar);
    // Gezinme düğmesinin yazısı ("Salon Yönetimi", "Sistem & Destek").
    QString ekran_adi(const std::string& anahtar) const;
    void icerik_boslugu_ayarla(int bosluk);

    QHBoxLayout* dis_duzen_ = nullptr;
    QVBoxLayout* icerik_kabi_duzeni_ = nullptr;
    QVBoxLayout* icerik_duzeni_ = nullptr;
    EkranBaglami baglam_;
    int kurulan_ekran_sayisi_ = 0;
};

