/*
 * Builds the progress window from two nested vertical layouts: an outer one holding either a
 * stylesheet-drawn QFrame panel or a plain container, and an inner one that places the bold text,
 * the optional detail label and the optional bar between two stretches. Each coloured widget
 * registers its stylesheet through renkler::gorunum_degisince, so colours come from the current
 * appearance rather than being fixed at construction. The setters touch only the widgets the
 * settings created, and the factory function shows and paints the window before passing it to the
 * test hook and the caller.
 */
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"

#include "arayuz/pencere_kiti/kanca_deposu.h"
#include "arayuz/pencere_kiti/tema.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace kit {

// The Panel frame removes the system title bar, so the rounded QFrame stylesheet draws the whole
// look; Duz keeps the system decorations.
IlerlemePenceresi::IlerlemePenceresi(QWidget* ekran, const IlerlemeAyarlari& a)
    : AkilliToplevel(ekran, Qt::Dialog | Qt::WindowStaysOnTopHint |
                                (a.cerceve == IlerlemeCercevesi::Panel ? Qt::FramelessWindowHint : Qt::WindowFlags{})),
      ayarlar_(a) {
    setWindowTitle(a.baslik);
    esc_ile_kapansin(false);  // iptal yoktur
    if (a.modal) setWindowModality(Qt::ApplicationModal);

    resize(a.boyut);
    // Without a given position the window is centred on the primary screen using the requested
    // size and integer halves: on a 1920x1080 screen at 0,0 with the default 400x150, the window
    // moves to 760,465.
    if (a.konum) {
        move(*a.konum);
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect e = s->geometry();
        move(e.x() + e.width() / 2 - a.boyut.width() / 2, e.y() + e.height() / 2 - a.boyut.height() / 2);
    }

    const bool panelli = a.cerceve == IlerlemeCercevesi::Panel;
    auto* dis = new QVBoxLayout(this);
    QWidget* kap = this;
    if (panelli) {
        dis->setContentsMargins(15, 15, 15, 15);
        panel_ = new QFrame(this);
        panel_->setObjectName(QStringLiteral("ilerlemePaneli"));
        dis->addWidget(panel_);
        // The panel's colours are re-read from RENK_POPUP_ARKAPLAN and RENK_POPUP_CERCEVE through
        // gorunum_degisince, with the panel itself as the first argument.
        renkler::gorunum_degisince(panel_, [p = panel_] {
            p->setStyleSheet(
                QStringLiteral("#ilerlemePaneli { background-color: %1; border: 2px solid %2; border-radius: 10px; }")
                    .arg(renkler::ad(renkler::RENK_POPUP_ARKAPLAN), renkler::ad(renkler::RENK_POPUP_CERCEVE)));
        });
        kap = panel_;
    } else {
        dis->setContentsMargins(0, 0, 0, 0);
        auto* ara = new QWidget(this);
        dis->addWidget(ara);
        kap = ara;
    }
    auto* ic = new QVBoxLayout(kap);
    ic->setContentsMargins(20, 15, 20, 15);
    ic->setSpacing(8);
    // This stretch and the one added at the end keep the labels and bar vertically centred at any
    // window height.
    ic->addStretch(1);

    // A size of 0 or less falls back by frame: 14 in the panel, 11 in the plain window.
    const int boyut = a.yazi_boyutu > 0 ? a.yazi_boyutu : (panelli ? 14 : 11);
    metin_ = new QLabel(a.metin, kap);
    metin_->setFont(yazi_tipi(boyut, true));
    metin_->setAlignment(Qt::AlignCenter);
    metin_->setWordWrap(true);
    // A non-empty yazi_rengi pins the colour, and the panel otherwise uses a fixed hex colour; the
    // plain window leaves sabit empty, so the lambda uses RENK_METIN_ANA for the current
    // appearance.
    const QString sabit = !a.yazi_rengi.isEmpty() ? a.yazi_rengi : (panelli ? QStringLiteral("#d48c00") : QString());
    renkler::gorunum_degisince(metin_, [m = metin_, sabit] {
        m->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                             .arg(sabit.isEmpty() ? renkler::ad(renkler::RENK_METIN_ANA) : sabit));
    });
    ic->addWidget(metin_);

    if (a.iki_metin) {
        detay_ = new QLabel(a.detay_metni, kap);
        detay_->setFont(yazi_tipi(12));
        detay_->setAlignment(Qt::AlignCenter);
        detay_->setWordWrap(true);
        renkler::gorunum_degisince(detay_, [d = detay_] {
            d->setStyleSheet(
                QStringLiteral("background: transparent; color: %1;").arg(renkler::ad(renkler::RENK_METIN_SONUK)));
        });
        ic->addWidget(detay_);
    }

    if (a.cubuk != IlerlemeCubugu::Yok) {
        cubuk_ = new QProgressBar(kap);
        cubuk_->setTextVisible(false);
        cubuk_->setFixedHeight(8);
        if (a.cubuk == IlerlemeCubugu::Belirsiz) {
            // Qt treats a 0..0 range as a busy indicator, so no value is ever set for this mode.
            cubuk_->setRange(0, 0);  // belirsiz: hemen akmaya başlar
        } else {
            // The 0..1000 range lets ilerleme_ayarla map a 0..1 ratio in steps of 0.001.
            cubuk_->setRange(0, 1000);
            cubuk_->setValue(0);
        }
        // Only the groove follows the appearance; the chunk uses the raw RENK_BASARI.renk string.
        renkler::gorunum_degisince(cubuk_, [c = cubuk_] {
            c->setStyleSheet(QStringLiteral("QProgressBar { background-color: %1; border: none; border-radius: 4px; }"
                                            "QProgressBar::chunk { background-color: %2; border-radius: 4px; }")
                                 .arg(renkler::ad(renkler::RENK_PASIF_BG), QString::fromLatin1(renkler::RENK_BASARI.renk)));
        });
        ic->addWidget(cubuk_);
    }
    ic->addStretch(1);
}

void IlerlemePenceresi::ilerleme_ayarla(double oran) {
    // NaN and infinities are ignored and the previous ratio is kept; finite values are clamped, so
    // 1.7 stores 1.0 and 0.4567 sets the bar to lround(456.7) = 457.
    if (!std::isfinite(oran)) return;
    oran_ = std::clamp(oran, 0.0, 1.0);
    if (cubuk_ && ayarlar_.cubuk == IlerlemeCubugu::Belirli) cubuk_->setValue(static_cast<int>(std::lround(oran_ * 1000)));
}

// metin_ is always created by the constructor, so no null check is needed here.
void IlerlemePenceresi::metni_ayarla(const QString& metin) { metin_->setText(metin); }

void IlerlemePenceresi::detayi_ayarla(const QString& metin) {
    // detay_ exists only when iki_metin was set; otherwise the call does nothing.
    if (detay_) detay_->setText(metin);
}

IlerlemePenceresi* ilerleme_penceresi(QWidget* ekran, const IlerlemeAyarlari& ayarlar) {
    // Without a QApplication no widget can be built, so callers get nullptr and must check it.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    auto* p = new IlerlemePenceresi(ekran, ayarlar);
    p->show();
    p->raise();
    // repaint() paints synchronously instead of waiting for the event loop.
    p->repaint();  // işçi başlamadan önce çizilmiş olsun
    // If the test hook deletes the window, the QPointer makes the return value nullptr instead of
    // a dangling pointer.
    QPointer<IlerlemePenceresi> pp(p);
    if (const auto kanca = test::ic::ilerleme()) kanca(*p);
    return pp.data();
}

}  // namespace kit
