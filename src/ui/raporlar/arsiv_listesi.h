// Arşiv klasörü listesi: "Arşiv" (ARSIV_GENEL) ve "Sınav Kağıtları"
// (ARSIV_KAGITLAR) klasörlerindeki düz dosyaları bir sekmede listeler, çift
// tıklanan dosyayı ilişkili programıyla açar ve "Sil" ile (soru sorduktan sonra)
// siler. Kişisel sınav ekranı iki arşiv sekmesini bununla doldurur.
//
// Güvenlik: yalnız iki arşiv klasörünün doğrudan içindeki düz dosyalar
// silinir (klasördeki bir bağlantıda yalnız bağlantı); başka bir yol (alt
// klasör, "..") hiçbir şey silmeden "Hata" bildirimiyle reddedilir. Dosyalar
// masaustu::dosya_ac ile açılır (testler açıcıyı değiştirir).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class ArsivListesi : public QObject {
    Q_OBJECT
public:
    static constexpr int BILDIRIM_SURESI = 3500;

    // `ekran`: bildirimlerin gösterildiği ekran (listenin sahibi).
    explicit ArsivListesi(QWidget* ekran);

    // Sekmeyi klasörün düz dosyalarıyla doldurur (klasör yoksa kurulur). Hata
    // fırlatmaz: okunamayan klasör boş klasör satırını gösterir.
    void klasor_icerigi_doldur(QWidget* sekme, const QString& klasor);
    // Dosyayı ilişkili programıyla açar; beklemez. Dosya yoksa, açıcı
    // başlatılamazsa ya da kısa sürede hatayla biterse "Hata" bildirimi
    // (açıcının hatasında nedeni ve dosyanın yeri).
    void dosya_ac(const QString& yol);
    // Açıcının hatasında bildirimin metni.
    static QString acilamadi_metni(const QString& neden, const QString& yol);
    // Soru sorar, dosyayı siler ve sekmeyi yeniden doldurur.
    void dosya_sil(const QString& yol, QWidget* sekme, const QString& klasor);

    // Silinebilir mi: yol iki arşiv klasöründen birinin doğrudan içinde bir
    // düz dosya mı (kanonik yollarla karşılaştırılır).
    static bool arsiv_dosyasi_mi(const QString& yol);

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void bildir(const QString& baslik, const QString& mesaj);

    QPointer<QWidget> ekran_;
};
