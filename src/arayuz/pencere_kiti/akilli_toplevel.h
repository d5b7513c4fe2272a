// Temalı üst düzey pencere: programın her ikincil penceresi budur.
//
// Kurulunca arka planı RENK_ANA_ARKAPLAN olur (görünüm değişince izler);
// 250 ms sonra bir kez temayi_uygula() çalışır: o anki görünüme göre başlık
// çubuğu renkleri (Linux'ta yalnız hesaplanır) ve assets/tovalin_logo.ico
// varsa pencere simgesi. Bu adımdaki her hata yok sayılır.
//
// QDialog tabanlıdır: üst pencere (master) verilirse ona bağlı (transient)
// üst düzey penceredir ve onunla birlikte yok olur; exec()/setModal kullanılabilir.
#pragma once

#include "arayuz/pencere_kiti/baslik_cubugu.h"
#include "arayuz/renkler/renkler.h"

#include <QDialog>

#include <optional>

class AkilliToplevel : public QDialog {
    Q_OBJECT
public:
    static constexpr int TEMA_GECIKMESI_MS = 250;

    explicit AkilliToplevel(QWidget* master = nullptr, Qt::WindowFlags bayraklar = {});
    ~AkilliToplevel() override;

    // Kurulumdan 250 ms sonra kendiliğinden bir kez çalışır; elle çağrılabilir.
    void temayi_uygula();

    // Başlık çubuğu renklerinin hangi görünüme göre alındığı (henüz
    // uygulanmadıysa boş). Sonradan görünüm değişse de değişmez.
    std::optional<renkler::Gorunum> baslik_cubugu_gorunumu() const;
    std::optional<kit::BaslikCubuguRenkleri> baslik_cubugu_renkleri() const;

    // Esc tuşu pencereyi kapatsın mı (varsayılan: evet, QDialog gibi).
    void esc_ile_kapansin(bool evet);

    // Arka planın boyanıp boyanmayacağı: saydam çerçevesiz pencereler
    // (panelli mesaj kutusu) kendi panellerini çizer.
    void arka_plan_boyansin(bool evet);

    // Çerçevesiz, kavisli panelli pencereler için: pencereyi `yaricap`
    // köşeli yuvarlak bir şekle kırpar; yalnız panel görünür (Windows'taki
    // "#000001" anahtar rengi saydamlığının karşılığı; bileştirici gerektirmez).
    // 0 kırpmayı kaldırır.
    void kavisli_kenar(int yaricap);
    int kavis() const { return kavis_; }

protected:
    void paintEvent(QPaintEvent* olay) override;
    void keyPressEvent(QKeyEvent* olay) override;
    void resizeEvent(QResizeEvent* olay) override;

private:
    std::optional<renkler::Gorunum> baslik_gorunumu_;
    bool esc_kapatir_ = true;
    bool arka_plan_ = true;
    int kavis_ = 0;
};
