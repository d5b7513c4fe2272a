/*
 * A scrollable canvas that paints a list of boxes, each with an optional fill, border and centered
 * text, shifted by the current scroll offset. bolge_ayarla sets the content size and re-clamps the
 * offset. kayma_ayarla keeps the offset within [0, content size − widget size], moves the single
 * embedded widget so it follows the content, repaints, and emits kaydi only when the offset
 * actually changes.
 */
#include "ui/sinav_programi/takvim_tuvali.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

TakvimTuvali::TakvimTuvali(QWidget* ust) : QWidget(ust) {
    // paintEvent fills the whole exposed rectangle itself, so Qt can skip erasing the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TakvimTuvali::temizle() { ogeler_.clear(); }

void TakvimTuvali::ekle(Oge oge) { ogeler_.push_back(std::move(oge)); }

void TakvimTuvali::bolge_ayarla(const QSize& boyut) {
    bolge_ = boyut;
    kayma_ayarla(kayma_);
}

void TakvimTuvali::kayma_ayarla(const QPoint& k) {
    // Example: content 1000 px wide in a 400 px widget allows x in 0..600. If the content is
    // narrower than the widget, the maximum is 0.
    const int mx = std::max(0, bolge_.width() - width());
    const int my = std::max(0, bolge_.height() - height());
    const QPoint yeni(std::clamp(k.x(), 0, mx), std::clamp(k.y(), 0, my));
    if (yeni == kayma_) return;
    kayma_ = yeni;
    gomuluyu_tasi();
    update();
    emit kaydi();
}

void TakvimTuvali::arka_plan_ayarla(const QColor& renk) {
    arka_plan_ = renk;
    update();
}

void TakvimTuvali::pencere_yerlestir(QWidget* w, const QPoint& konum, const QSize& boyut) {
    gomulu_ = w;
    gomulu_konum_ = konum;
    if (!w) return;
    if (w->parentWidget() != this) w->setParent(this);
    w->resize(boyut);
    gomuluyu_tasi();
    w->show();
}

void TakvimTuvali::gomuluyu_tasi() {
    if (gomulu_) gomulu_->move(gomulu_konum_ - kayma_);
}

void TakvimTuvali::paintEvent(QPaintEvent* olay) {
    QPainter p(this);
    p.fillRect(olay->rect(), arka_plan_.isValid() ? arka_plan_ : palette().window().color());
    // The exposed rectangle is moved into canvas coordinates. Items outside it, with a 2 px margin
    // to allow for border pens, are skipped.
    const QRect gorunen = olay->rect().translated(kayma_);
    p.translate(-kayma_);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    for (const Oge& o : ogeler_) {
        if (!o.kutu.intersects(gorunen.adjusted(-2, -2, 2, 2))) continue;
        if (o.dolgu.isValid()) p.fillRect(o.kutu, o.dolgu);
        if (o.cizgi.isValid()) {
            p.setPen(o.cizgi);
            p.setBrush(Qt::NoBrush);
            p.drawRect(o.kutu);
        }
        if (o.metin.isEmpty()) continue;
        // Tk yazı boyutları noktadır: 96 dpi'de nokta x 4/3 piksel.
        f.setPixelSize(std::max(1, (o.font_boyutu * 4 + 1) / 3));
        p.setFont(f);
        p.setPen(o.yazi_rengi);
        const QPoint m = o.metin_merkezi.x() >= 0 ? o.metin_merkezi : o.kutu.center();
        // Without a wrap width, the text gets an area four times the box size, centered on its
        // point, so long text is not clipped to the box. Boxes smaller than 10 px count as 10.
        const int w = o.sarma > 0 ? o.sarma : std::max(o.kutu.width(), 10) * 4;
        const int h = std::max(o.kutu.height(), 10) * 4;
        const QRect alan(m.x() - w / 2, m.y() - h / 2, w, h);
        p.drawText(alan, Qt::AlignCenter | (o.sarma > 0 ? Qt::TextWordWrap : 0), o.metin);
    }
}
