// Takvim ızgarasının çizim yüzeyi: dolgulu dikdörtgenler ve ortalanmış çok
// satırlı yazılar listesi, kaydırma bölgesi ve bir gömülü widget (satır ekleme
// butonu). Yalnız görünen öğeler boyanır; böylece uzun bir dönem takvimi de
// hızlı çizilir. Koordinatlar tuval koordinatlarıdır (kaydırılmış konum).
#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <vector>

class TakvimTuvali : public QWidget {
    Q_OBJECT
public:
    struct Oge {
        QRect kutu;                 // tuval koordinatlarında
        QColor dolgu;
        QColor cizgi;
        QString metin;              // kutunun ortasına, ortalanmış
        QColor yazi_rengi;
        int font_boyutu = 12;       // nokta
        int sarma = 0;              // > 0: metin bu genişlikte sarılır (px)
        QPoint metin_merkezi{-1, -1};  // verilmezse kutunun ortası
    };

    explicit TakvimTuvali(QWidget* ust = nullptr);

    void temizle();
    void ekle(Oge oge);
    const std::vector<Oge>& ogeler() const { return ogeler_; }

    void bolge_ayarla(const QSize& boyut);
    QSize bolge() const { return bolge_; }

    QPoint kayma() const { return kayma_; }
    void kayma_ayarla(const QPoint& k);   // bölgeye göre sınırlanır

    // Yerel nokta -> tuval noktası.
    QPoint tuval_noktasi(const QPoint& yerel) const { return yerel + kayma_; }

    void arka_plan_ayarla(const QColor& renk);

    // Tuval koordinatlarında (x, y) köşesine yerleşen gömülü widget.
    void pencere_yerlestir(QWidget* w, const QPoint& konum, const QSize& boyut);

signals:
    void kaydi();

protected:
    void paintEvent(QPaintEvent* olay) override;

private:
    void gomuluyu_tasi();

    std::vector<Oge> ogeler_;
    QSize bolge_{0, 0};
    QPoint kayma_{0, 0};
    QColor arka_plan_;
    QPointer<QWidget> gomulu_;
    QPoint gomulu_konum_;
};
