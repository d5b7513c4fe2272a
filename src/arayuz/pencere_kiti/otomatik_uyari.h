// Kendiliğinden kapanan bildirim: ekranın sol üst köşesinde (20, 20),
// çerçevesiz, en üstte, buton ve girdi kabul etmeyen küçük pencere.
//
// Her ekranın kendi goster_otomatik_kapanan_uyari() yöntemi vardır; hepsi bu
// ortak işlevi kendi varyantıyla çağırır:
//
//   void DersYonetimEkrani::goster_otomatik_kapanan_uyari(const QString& baslik,
//                                                          const QString& mesaj, int sure) {
//       kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::DERS_YONETIM, baslik, mesaj, sure);
//   }
//
// Bildirim ekranın çocuğudur: ekran yok olunca bildirim de hemen gider.
#pragma once

#include "arayuz/pencere_kiti/akilli_toplevel.h"

#include <QLabel>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;

namespace kit {

struct UyariVaryanti {
    int varsayilan_sure = 3000;          // ms
    bool sure_sabit = false;             // true: verilen süre yok sayılır (öğrenci ekranı)
    bool bilgi_kurali = true;            // false: yalnız yeşil ✅ / kırmızı ⚠️
    QStringList ek_bilgi_kelimeleri;     // "Bilgi", "Oturum", "Uyarı"ya eklenenler
    QString bilgi_rengi = QStringLiteral("#1f538d");
    int genislik = 400;
    int yukseklik = 180;
    int sarma = 340;                     // mesajın sarıldığı genişlik (px)
    bool yukseklik_metne_gore = false;   // true: max(160, 120 + 16 x L)
};

namespace uyari_varyantlari {
extern const UyariVaryanti DERS_YONETIM;         // DersYonetimEkrani
extern const UyariVaryanti OGRENCI_YONETIM;      // OgrenciYonetimEkrani (her zaman 3000 ms)
extern const UyariVaryanti OGRETMEN_YONETIM;     // OgretmenYonetimEkrani
extern const UyariVaryanti SALON_TASARIM;        // SalonTasarimEkrani
extern const UyariVaryanti RAPOR;                // RaporEkrani
extern const UyariVaryanti GOZETMEN_GUNCELLE;    // GozetmenGuncelleEkrani
extern const UyariVaryanti DAGITIM;              // DagitimEkrani
extern const UyariVaryanti KISISEL_SINAV;        // KisiselSinavEkrani
extern const UyariVaryanti SISTEM_AYARLARI;      // SistemAyarlariEkrani ("Güncel")
extern const UyariVaryanti ANA_PANO;             // AnaPanoEkrani ("#3498db")
extern const UyariVaryanti SINAV_PROGRAMI;       // SinavProgramiEkrani (420 x H, 360, "Geri Alındı")
}  // namespace uyari_varyantlari

struct UyariGorunumu {
    QString renk;    // "#2b9348", "#ae3a3a", "#d48c00" ya da varyantın bilgi rengi
    QString sembol;  // "✅", "⚠️", "ℹ️"
};

// Başlıktan renk ve sembol (büyük/küçük harf duyarlı alt dizgi testleri).
UyariGorunumu uyari_gorunumu(const QString& baslik, const UyariVaryanti& varyant);

// Takvim ekranı bildiriminin yüksekliği: max(160, 120 + 16 x L); L = satır
// sonu sayısı + her satırın (uzunluk / 45) tam bölümü.
int takvim_uyari_yuksekligi(const QString& mesaj);

// Bildirim metninin etiketi: metin kelime sınırlarında, genişliğe sığmayan
// uzun bir sözcük (dosya yolu) de herhangi bir yerinde sarılır; metin hiçbir
// zaman yandan kesilmez. text() verilen metindir.
class SarmaliEtiket : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // `metin`in `genislik`e sarılmış ölçüsü (satır sonları korunur).
    static QSize metin_olcusu(const QFont& yazi, const QString& metin, int genislik);
    // Metni `genislik`e sarar ve etiketi metnin ölçüsüne sabitler.
    void sigdir(int genislik);

protected:
    void paintEvent(QPaintEvent* olay) override;
};

// Bildirim penceresinin yüksekliği: en az `yukseklik`; içerik (başlık ve
// sarılmış metin) sığmazsa içeriğin istediği kadar, ekranın kullanılabilir
// yüksekliğini (kenarlardan 20'şer px) aşmadan.
int bildirim_yuksekligi(QWidget* pencere, int yukseklik);

class OtomatikUyari : public AkilliToplevel {
    Q_OBJECT
public:
    OtomatikUyari(QWidget* ekran, const UyariVaryanti& varyant, const QString& baslik, const QString& mesaj,
                  int sure);

    const UyariVaryanti& varyant() const { return varyant_; }
    UyariGorunumu gorunum() const { return gorunum_; }
    int sure() const { return sure_; }
    QString baslik() const { return baslik_metni_; }
    QString mesaj() const { return mesaj_metni_; }
    QFrame* panel() const { return panel_; }
    QLabel* baslik_etiketi() const { return baslik_; }
    QLabel* mesaj_etiketi() const { return mesaj_; }

private:
    UyariVaryanti varyant_;
    UyariGorunumu gorunum_;
    int sure_;
    QString baslik_metni_;
    QString mesaj_metni_;
    QFrame* panel_ = nullptr;
    QLabel* baslik_ = nullptr;
    SarmaliEtiket* mesaj_ = nullptr;
};

// Bildirimi kurar, hemen çizer ve döner; `sure` < 0 ise varyantın varsayılanı
// (öğrenci ekranı varyantında her zaman 3000). `sure` ms sonra bildirim yok
// edilir. Dönen gösterici bildirim yok olunca geçersizdir (QPointer ile tutun).
OtomatikUyari* otomatik_uyari_goster(QWidget* ekran, const UyariVaryanti& varyant, const QString& baslik,
                                     const QString& mesaj, int sure = -1);

}  // namespace kit
