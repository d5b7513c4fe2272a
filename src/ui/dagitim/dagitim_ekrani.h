// Dağıtım ekranı: bir sınav oturumunun tarih ve ders saati seçilir, oturum
// sepeti elle ya da kayıtlı bir sınav takviminin oturumundan doldurulur,
// salonlar işaretlenir ve oturma dağıtımı arka planda yapılıp saklanır.
//
// Ekran hiçbir sorgu çalıştırmaz: listeler YerlesimKayitlari'ndan, dağıtımın
// çalışması (sepetten motorun girdisine, kapasite, motor, gözetmenler,
// saklama) dagitim_calismasi servisinden gelir; ekran onun yanıtını gösterir.
// Hiçbir hata bir olay işleyicisinden dışarı kaçmaz: kullanıcı nedenini bir
// bildirimde görür. Dağıtım sürerken "DAĞITIMI BAŞLAT" tıklamaları yok sayar.
// Sepet artık kayıtlı olmayan ders ya da sınıfların kalemlerini almaz
// (takvimden yüklerken bırakır, başlatırken reddeder) ve onları adlarıyla söyler.
//
// Aynı adlı kayıtlı bir dağıtımın üzerine yazma onaylandığında eski kayıt
// hemen silinmez: yeni dağıtım sonunda dagitimi_uzerine_kaydet ile eskisinin
// yerine tek işlemde konur. Böylece yarıda kalan (öğrenci yok, kapasite
// yetersiz, motor ya da kayıt hatası) bir çalışma eski kaydı yerinde bırakır.
#pragma once

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "modeller/takvim_kayitlari.h"
#include "servisler/yerlesim_cekirdegi/yerlesim_modelleri.h"
#include "servisler/dagitim_calismasi/dagitim_calismasi.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kit {
class IlerlemePenceresi;
}

class DagitimEkrani : public QWidget {
    Q_OBJECT
public:
    static inline const QStringList DENEME_SINAVLARI = [] {
        QStringList l;
        for (const auto& d : dagitim_calismasi::deneme_sinavlari()) l << QString::fromStdString(d);
        return l;
    }();
    static inline const QString PROGRAM_YOK = QStringLiteral("Kayıtlı Program Yok");
    static inline const QString ONCE_PROGRAM = QStringLiteral("Önce Program Seçin");
    static inline const QString OTURUM_YOK = QStringLiteral("Oturum Bulunamadı");
    static inline const QString YUKLENIYOR = QStringLiteral("Yükleniyor...");
    static inline const QString DERS_YOK = QStringLiteral("Önce Ders Ekleyin");

    explicit DagitimEkrani(QWidget* master = nullptr);
    ~DagitimEkrani() override;

    Q_INVOKABLE void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3500);

    // ---- işlemler
    void programlari_yukle();
    void program_secildi(const QString& ad);
    void oturumdan_yukle();
    void verileri_yukle();
    void otomatik_salon_sec();
    void tum_siniflari_sec();
    void sepete_ekle();
    void sepeti_temizle();
    void sepetten_sil(int index);
    void sepeti_ciz();
    void kriter_ayri_tetiklendi();
    void kriter_karisik_tetiklendi();
    void ders_scroll(int delta);
    void dagitimi_baslat();

    // ---- saf kurallar (ekrandan bağımsız)
    // Kayıt adının gün adı ("PAZARTESİ" .. "PAZAR"); okunamayan tarih "PAZARTESİ".
    static QString gun_bul(const QString& metin);
    // Sepet sırası: (seviye, şube, ders) anahtarlarına göre kararlı sıralama.
    static void sepeti_sirala(std::vector<SepetKalemi>& sepet);
    // Oturum sırası: tarih (gün.ay.yıl; okunamayan en önde), sonra saat numarası.
    static void oturumlari_sirala(std::vector<OturumSatiri>& oturumlar);
    // Sonuç raporunun metni.
    static QString rapor_metni(const DagitimIstatistigi& ist);

    // ---- testler ve ekran görüntüleri için erişim
    QString kayit_adi() const;
    DagitimKriterleri kriterler() const;
    const std::vector<SepetKalemi>& sepet() const { return sepet_; }
    const std::vector<DersKaydi>& ders_data() const { return ders_data_; }
    const std::vector<ProgramSatiri>& program_listesi() const { return program_listesi_; }
    QComboBox* program_menusu() const { return program_menusu_; }
    QComboBox* oturum_menusu() const { return oturum_menusu_; }
    QComboBox* gun_menusu() const { return gun_menusu_; }
    QComboBox* ay_menusu() const { return ay_menusu_; }
    QComboBox* yil_menusu() const { return yil_menusu_; }
    QComboBox* saat_menusu() const { return saat_menusu_; }
    QComboBox* ders_menusu() const { return ders_menusu_; }
    QCheckBox* ayri_anahtari() const { return ayri_anahtari_; }
    QCheckBox* karisik_anahtari() const { return karisik_anahtari_; }
    QCheckBox* tum_siniflar_kutusu() const { return tum_siniflar_; }
    const std::vector<QCheckBox*>& sinif_kutulari() const { return sinif_kutulari_; }
    const std::vector<QCheckBox*>& salon_kutulari() const { return salon_kutulari_; }
    QPushButton* sepete_ekle_butonu() const { return sepete_ekle_butonu_; }
    QPushButton* baslat_butonu() const { return baslat_butonu_; }
    QWidget* sepet_alani() const { return sepet_icerik_; }
    // Son açılan sonuç raporu (kapandıysa boş) ve metin kutusu.
    AkilliToplevel* rapor_penceresi() const { return rapor_.data(); }
    QPlainTextEdit* rapor_kutusu() const { return rapor_kutusu_.data(); }

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void arayuzu_kur();
    QStringList isaretli_siniflar() const;
    QStringList isaretli_salonlar() const;
    void sinif_kutularini_ac(bool acik);
    void on_dagitim_success(QPointer<kit::IlerlemePenceresi> pencere, const DagitimIstatistigi& ist);
    void on_dagitim_error(QPointer<kit::IlerlemePenceresi> pencere, const QString& hata);

    std::vector<SepetKalemi> sepet_;
    std::vector<DersKaydi> ders_data_;
    std::vector<ProgramSatiri> program_listesi_;

    QComboBox* program_menusu_ = nullptr;
    QComboBox* oturum_menusu_ = nullptr;
    QComboBox* gun_menusu_ = nullptr;
    QComboBox* ay_menusu_ = nullptr;
    QComboBox* yil_menusu_ = nullptr;
    QComboBox* saat_menusu_ = nullptr;
    QComboBox* ders_menusu_ = nullptr;
    QCheckBox* ayri_anahtari_ = nullptr;
    QCheckBox* karisik_anahtari_ = nullptr;
    QCheckBox* tum_siniflar_ = nullptr;
    std::vector<QCheckBox*> sinif_kutulari_;
    std::vector<QCheckBox*> salon_kutulari_;
    QWidget* sinif_icerik_ = nullptr;
    QGridLayout* sinif_duzeni_ = nullptr;
    QWidget* salon_icerik_ = nullptr;
    QVBoxLayout* salon_duzeni_ = nullptr;
    QWidget* sepet_icerik_ = nullptr;
    QVBoxLayout* sepet_duzeni_ = nullptr;
    QPushButton* sepete_ekle_butonu_ = nullptr;
    QPushButton* baslat_butonu_ = nullptr;
    QPointer<AkilliToplevel> rapor_;
    QPointer<QPlainTextEdit> rapor_kutusu_;
};
