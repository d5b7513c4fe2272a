// Tanımlamalar ekranı: okulun kimliği, eğitim yılı ve dönem, sekiz adım kartı
// ve müdür / müdür yardımcısı seçimi.
#pragma once

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "ui/ana_pano/egitim_yili.h"

#include <QComboBox>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;
class QHBoxLayout;

namespace ana_pano {

// Fare tekerleği listede adım adım gezinir (başa / sona dayanınca durur) ve
// değer değiştiyse `degisti` sinyalini yayar.
class TekerlekliMenu : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
signals:
    void tekerlekle_secildi(const QString& deger);

protected:
    void wheelEvent(QWheelEvent* olay) override;
};

// Öğrenci güncelleme okuyucusu: dosya yolunu alır, rapor metnini döner; hata
// fırlatabilir. Varsayılanlar öğrenci listesi güncelleyicileridir (PDF ve
// .xls); testler kendi okuyucularını koyar, boş verilen varsayılana döner.
using OgrenciGuncelleyici = std::function<std::string(const std::string& dosya_yolu)>;
void ogrenci_guncelleyici_ayarla(OgrenciGuncelleyici pdf, OgrenciGuncelleyici tablo);

}  // namespace ana_pano

class AnaPanoEkrani : public QFrame, public TanimlamaPanosu {
    Q_OBJECT
public:
    struct Kart {
        QFrame* frame = nullptr;
        QLabel* lbl_baslik = nullptr;
        QLabel* lbl_durum = nullptr;
        QString baslik_metni;
        QPushButton* btn = nullptr;
        QString eylem;   // butonun çalıştırdığı işlemin adı
        QString renk;    // son durum rengi
    };

    explicit AnaPanoEkrani(QWidget* master, EkranBaglami* baglam = nullptr);

    void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3000);
    void ayarlari_kaydet(const QString& secim = QString());
    Q_INVOKABLE void verileri_yenile();
    // Veritabanı hazır olmadan kurulan ekranın kayıtlı değerleri: kimlik
    // alanları, eğitim yılı ve dönem.
    Q_INVOKABLE void kayitli_degerleri_yukle();
    void kart_olustur(int row, int col, const QString& baslik, const QString& key, const QString& hedef_fonk,
                      const QString& btn_text);
    void sayfaya_git(const QString& fonksiyon_adi);
    Q_INVOKABLE void durumu_analiz_et();
    void arayuzu_guncelle(int ogr_s, int sinif_s, int ders_s, int mufredat_s, int ogrt_s, int salon_s, int kap_s,
                          int prog_s, int dagitim_s, int kisisel_s);
    void kart_ayarla(const QString& key, bool is_ok, const QString& durum_metni, bool is_info = false);
    void unvan_ata(const QString& secim, const QString& unvan);
    void buton_ogrenci_guncelle_tetikle();

    // İçe aktarma tetiklerine sunulan arayüz.
    void kartlari_yenile() override { durumu_analiz_et(); }
    void kimlik_alanlarini_yenile() override;

    QLineEdit* entry_kurum = nullptr;
    QLineEdit* entry_ilce = nullptr;
    QLineEdit* entry_okul = nullptr;
    ana_pano::TekerlekliMenu* cb_yil = nullptr;
    ana_pano::TekerlekliMenu* cb_donem = nullptr;
    ana_pano::TekerlekliMenu* cb_mudur = nullptr;
    ana_pano::TekerlekliMenu* cb_md_yrd = nullptr;
    std::map<QString, Kart> kartlar;
    QWidget* unvan_satiri = nullptr;

private:
    void kimlik_girdisi_bitti();
    // Eğitim yılı menüsünün listesi ve seçili yıl ile dönem (kayıtlı ayardan,
    // yoksa bugünün tahmininden).
    void egitim_yilini_yukle();
    void unvan_satirini_guncelle();

    EkranBaglami* baglam_;
    QGridLayout* kart_izgarasi_ = nullptr;
};
