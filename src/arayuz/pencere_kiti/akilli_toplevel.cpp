/*
 * Implements the themed secondary window. Construction ties a repaint to appearance changes and
 * schedules a one-shot theme step TEMA_GECIKMESI_MS later. That step records the current
 * appearance, colours the title bar and sets the icon. Painting fills the background unless turned
 * off. kavisli_kenar clips the window to a rounded mask, and the mask is rebuilt on every resize
 * because it is made from the current rect. Escape can be blocked.
 */
#include "arayuz/pencere_kiti/akilli_toplevel.h"

#include "arayuz/pencere_kiti/kaynak_yolu.h"

#include <QCoreApplication>

#include <algorithm>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QPointer>
#include <QTimer>

AkilliToplevel::AkilliToplevel(QWidget* master, Qt::WindowFlags bayraklar)
    : QDialog(master, bayraklar | Qt::Window) {
    // Arka plan RENK_ANA_ARKAPLAN: paintEvent boyar, görünüm değişince yeniden.
    renkler::gorunum_degisince(this, [this] { update(); }, false);
    // The timer's context is this window, so Qt drops the call if the window dies first; the
    // QPointer test adds a second guard.
    QPointer<AkilliToplevel> ben(this);
    QTimer::singleShot(TEMA_GECIKMESI_MS, this, [ben] {
        if (ben) ben->temayi_uygula();
    });
}

AkilliToplevel::~AkilliToplevel() = default;

void AkilliToplevel::temayi_uygula() {
    try {
        const auto g = renkler::gorunum();
        // Stored before colouring, so baslik_cubugu_renkleri reports this appearance even if
        // colouring throws.
        baslik_gorunumu_ = g;
        kit::baslik_cubugunu_renklendir(this, g);
    } catch (...) {
    }
    try {
        const QString ikon = kaynak_yolunu_bul(QStringLiteral("assets/tovalin_logo.ico"));
        if (QFileInfo::exists(ikon)) {
            QIcon i(ikon);
            // A file that exists but fails to load gives a null icon, and the current icon is
            // kept.
            if (!i.isNull()) setWindowIcon(i);
        }
    } catch (...) {
    }
}

std::optional<renkler::Gorunum> AkilliToplevel::baslik_cubugu_gorunumu() const { return baslik_gorunumu_; }

std::optional<kit::BaslikCubuguRenkleri> AkilliToplevel::baslik_cubugu_renkleri() const {
    if (!baslik_gorunumu_) return std::nullopt;
    return kit::baslik_cubugu_renkleri(*baslik_gorunumu_);
}

void AkilliToplevel::esc_ile_kapansin(bool evet) { esc_kapatir_ = evet; }

void AkilliToplevel::arka_plan_boyansin(bool evet) {
    arka_plan_ = evet;
    update();
}

void AkilliToplevel::kavisli_kenar(int yaricap) {
    // A negative radius is clamped to 0, which removes the mask.
    kavis_ = std::max(0, yaricap);
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        // Ekransız çalışmada (testler) pencere şekli desteklenmez.
    } else if (kavis_ == 0) {
        clearMask();
    } else {
        QPainterPath yol;
        yol.addRoundedRect(QRectF(rect()), kavis_, kavis_);
        // The mask is the polygon of a rounded rect. For a 400x300 window with radius 12, the four
        // corners are cut to 12-pixel arcs.
        setMask(QRegion(yol.toFillPolygon().toPolygon()));
    }
    update();
}

void AkilliToplevel::resizeEvent(QResizeEvent* olay) {
    QDialog::resizeEvent(olay);
    // Only a radius above zero is rebuilt for the new size; with 0 there is no mask to keep.
    if (kavis_ > 0) kavisli_kenar(kavis_);
}

void AkilliToplevel::paintEvent(QPaintEvent* olay) {
    if (arka_plan_) {
        QPainter p(this);
        // Kırpılmış pencerede kenarın altında kalan pikseller panelin
        // çerçeve rengini alır; böylece kavisin kenarı temiz görünür.
        p.fillRect(rect(), renkler::renk(kavis_ > 0 ? renkler::RENK_POPUP_CERCEVE : renkler::RENK_ANA_ARKAPLAN));
    }
    QDialog::paintEvent(olay);
}

void AkilliToplevel::keyPressEvent(QKeyEvent* olay) {
    // Escape is swallowed only when closing is turned off; other keys, and Escape when allowed, go
    // to QDialog, which rejects the dialog on Escape.
    if (!esc_kapatir_ && olay->key() == Qt::Key_Escape) {
        olay->accept();
        return;
    }
    QDialog::keyPressEvent(olay);
}
