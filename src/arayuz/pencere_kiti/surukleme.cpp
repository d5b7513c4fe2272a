/*
 * Implements the drag core without data: the press point, the floating card once the pointer
 * leaves a small square around it, and timer-driven edge scrolling whose direction, delay and step
 * come from kaydirma_karari. hareket_et opens and moves the card and hands each position to
 * kenar_denetle. That function starts or stops a single-shot timer, and do_auto_scroll re-arms the
 * timer after each step.
 */
#include "arayuz/pencere_kiti/surukleme.h"

#include <QApplication>
#include <QFrame>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace kit {

// Example with bant 80, ust 100 and yukseklik 400: y = 120 is 60 px deep in the top band, so r =
// 0.75, the delay is int(30 - 18.75) = 11 ms and the step is int(3 + 9) = 12, upward. At y = 50, r
// is clamped to 1, giving 5 ms and 15. Outside both bands yon stays 0 and the step is ilk_adim.
KaydirmaKarari kaydirma_karari(const KenarKaydirmasi& ayar, int ust, int yukseklik, int y) {
    KaydirmaKarari k;
    k.adim = ayar.ilk_adim;
    int derinlik = 0;
    if (y < ust + ayar.bant) {
        k.yon = -1;
        derinlik = ust + ayar.bant - y;
    } else if (y > ust + yukseklik - ayar.bant) {
        k.yon = 1;
        derinlik = y - (ust + yukseklik - ayar.bant);
    }
    if (k.yon != 0) {
        const double r = std::min(1.0, static_cast<double>(derinlik) / ayar.bant);
        k.gecikme = static_cast<int>(30 - 25 * r);
        k.adim = static_cast<int>(ayar.en_az_adim + ayar.adim_artisi * r);
    }
    return k;
}

QFrame* yuzen_pencere(QWidget* sahip, const QString& nesne_adi) {
    auto* w = new QFrame(sahip, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setObjectName(nesne_adi);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    return w;
}

QWidget* birakma_hedefi(QPoint ekran, const char* ozellik) {
    for (QWidget* w = QApplication::widgetAt(ekran); w; w = w->parentWidget())
        if (w->property(ozellik).isValid()) return w;
    return nullptr;
}

// The timer is single-shot. Each do_auto_scroll re-arms it with the current delay, so a new speed
// takes effect from the next step.
SuruklemeCekirdegi::SuruklemeCekirdegi(Ayar ayar) : ayar_(std::move(ayar)) {
    if (ayar_.kenar) scroll_step_ = ayar_.kenar->ilk_adim;
    zamanlayici_.setSingleShot(true);
    zamanlayici_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&zamanlayici_, &QTimer::timeout, &zamanlayici_, [this] { do_auto_scroll(); });
}

SuruklemeCekirdegi::~SuruklemeCekirdegi() {
    if (kart_) delete kart_.data();
}

void SuruklemeCekirdegi::kaydirma_bagla(std::function<QRect()> alan, std::function<void(int)> kaydir) {
    alan_ = std::move(alan);
    kaydir_ = std::move(kaydir);
}

bool SuruklemeCekirdegi::tiklama_mi(QPoint ekran) const {
    return std::abs(ekran.x() - basis_.x()) <= ayar_.esik && std::abs(ekran.y() - basis_.y()) <= ayar_.esik;
}

void SuruklemeCekirdegi::basis_ayarla(QPoint ekran) { basis_ = ekran; }

// The card is built only once the pointer leaves the esik square. When kart_kur returns nullptr,
// the next move tries again.
void SuruklemeCekirdegi::hareket_et(QPoint ekran, const std::function<QWidget*()>& kart_kur) {
    if (!suruyor()) return;
    if (!kart_) {
        if (tiklama_mi(ekran)) return;
        QWidget* k = kart_kur();
        if (!k) return;
        kart_ = k;
        kart_->move(ekran + ayar_.kart_kaymasi);
        kart_->show();
    }
    kart_->move(ekran + ayar_.kart_kaymasi);
    kenar_denetle(ekran);
}

// Only the first entry into a band runs a step at once. Later moves just update the direction,
// delay and step that the running timer uses.
void SuruklemeCekirdegi::kenar_denetle(QPoint ekran) {
    if (!ayar_.kenar || !alan_ || !kaydir_) return;
    try {
        const QRect alan = alan_();
        const KaydirmaKarari k = kaydirma_karari(*ayar_.kenar, alan.top(), alan.height(), ekran.y());
        scroll_dir_ = k.yon;
        if (k.yon == 0) {
            kaydirmayi_durdur();
            return;
        }
        scroll_speed_ = k.gecikme;
        scroll_step_ = k.adim;
        if (!auto_scrolling_) {
            auto_scrolling_ = true;
            do_auto_scroll();
        }
    } catch (...) {
        // Kenar kaydırmasının hataları yok sayılır: sürükleme kaydırmasız sürer.
    }
}

void SuruklemeCekirdegi::do_auto_scroll() {
    if (!suruyor() || scroll_dir_ == 0 || !auto_scrolling_ || !kaydir_) {
        kaydirmayi_durdur();
        return;
    }
    try {
        kaydir_(scroll_dir_ * scroll_step_);
    } catch (...) {
        // Kaydırılamayan adım yok sayılır; döngü sürer.
    }
    if (auto_scrolling_) zamanlayici_.start(scroll_speed_);
}

void SuruklemeCekirdegi::kaydirmayi_durdur() {
    auto_scrolling_ = false;
    zamanlayici_.stop();
}

// The card is hidden at once but deleted later. kart_ is cleared so the destructor will not delete
// it a second time.
void SuruklemeCekirdegi::kapat() {
    kaydirmayi_durdur();
    scroll_dir_ = 0;
    if (kart_) {
        kart_->hide();
        kart_->deleteLater();
        kart_ = nullptr;
    }
}

}  // namespace kit
