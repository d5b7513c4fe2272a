// Sistem ve destek ekranı: güncelleme denetimi ve bekleyen güncelleme butonu,
// gizlilik / lisans bağlantıları, açık-koyu tema, yeni dönem hazırlığı,
// iletişim, elle yedek alma, yedekten geri yükleme ve yedek klasörünün listesi.
#pragma once

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "servisler/surum_denetcisi/surum_denetcisi.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class QPushButton;
class QVBoxLayout;

namespace sistem_ayarlari {

// Dış bağımlılıklar; testler değiştirir (boş işlev gerçeğine döner).
using SaatKaynagi = std::function<double()>;                       // 1970'ten beri saniye (UTC)
using GuncellemeDenetcisi = std::function<GuncellemeSonucu(const std::string& mevcut_surum)>;
void saat_ayarla(SaatKaynagi saat);
void denetci_ayarla(GuncellemeDenetcisi denetci);
// Bağlantı testinin portu (varsayılan 443) ve zaman aşımı (varsayılan 3000 ms).
void baglanti_testi_ayarla(int port, int zaman_asimi_ms);

// Bağlantı testi: host:port'a TCP bağlantısı açılıp kapatılabiliyor mu.
bool baglanti_var_mi(const QString& host, int port, int zaman_asimi_ms);

// `bekleyen_guncelleme_surum` kırpılmış haliyle boş ya da "none" değilse.
bool bekleyen_guncelleme_var(const std::string& surum);

// Otomatik denetim eşiği (saniye).
inline constexpr double DENETIM_ARALIGI_SN = 36000.0;

}  // namespace sistem_ayarlari

class SistemAyarlariEkrani : public QFrame {
    Q_OBJECT
public:
    explicit SistemAyarlariEkrani(QWidget* parent, EkranBaglami* baglam = nullptr);

    void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = -1);
    void build_ui(QWidget* icerik_frame);
    void tema_degistir(const QString& secim);
    void manuel_yedek_tetikle();
    void geri_yukle_tetikle();
    void sifirlama_tetikle();
    void klasor_icerigi_doldur(QWidget* sekme_frame, const QString& klasor_adi);
    void internet_kontrolu_yap(std::function<void()> devam_fonksiyonu, const QString& buton_eski_metin,
                               const QString& buton_eski_renk, char16_t eski_ikon_kodu = 0xE73E);
    void manuel_guncelleme_tetikle();
    void hazir_guncelleme_tetikle(const QString& yeni_surum, bool zorunlu_mu, const QString& link,
                                  const QString& notlar);
    // Denetçiye sorar, zamanı kaydeder, cevabı sıfır gecikmeyle
    // guncelleme_butonu_ayarla'ya sıralar. Herhangi bir iş parçacığında çalışır
    // (ekrana dokunmaz); ekran o arada yok olsa da ayarlar yine kaydedilir.
    static void guncelleme_durumunu_kontrol_et(QPointer<SistemAyarlariEkrani> ekran, bool manuel);
    void guncelleme_butonu_ayarla(bool var_mi, const QString& yeni_surum, bool zorunlu_mu, const QString& link,
                                  const QString& notlar, bool manuel);
    void guncelleme_mesaji_goster(const QString& yeni_surum, bool zorunlu_mu, const QString& link,
                                  const QString& notlar);

    // Güncelleme butonunun durumu: "guncel", "test" ya da "bekleyen".
    QString guncelleme_durumu() const { return guncelleme_durumu_; }
    bool otomatik_denetim_basladi() const { return otomatik_denetim_basladi_; }

    QPushButton* btn_guncelleme = nullptr;
    QWidget* tema_secici = nullptr;
    QPushButton* tema_koyu = nullptr;
    QPushButton* tema_acik = nullptr;
    QFrame* yedekler_frame = nullptr;
    QPushButton* btn_gizlilik = nullptr;
    QPushButton* btn_lisans = nullptr;
    QPushButton* btn_yeni_donem = nullptr;
    QPushButton* btn_iletisim = nullptr;
    QPushButton* btn_manuel_yedek = nullptr;
    QPushButton* btn_geri_yukle = nullptr;

private:
    // Ayarların yazılması ekrandan bağımsızdır (ekran kapanmış olabilir).
    static void cevabi_kaydet(bool var_mi, const QString& yeni_surum, bool zorunlu_mu, const QString& link,
                              const QString& notlar);
    static void bekleyenleri_temizle();
    void buton_ayarla(char16_t glif, const QString& metin, const QString& dolgu, const QString& hover, bool etkin);
    void buton_eylemi_ayarla(std::function<void()> eylem);
    void tema_secimini_goster(const QString& secim);
    void programi_bitir(int kod);

    EkranBaglami* baglam_ = nullptr;
    std::function<void()> buton_eylemi_;
    QString guncelleme_durumu_;
    bool otomatik_denetim_basladi_ = false;
};
