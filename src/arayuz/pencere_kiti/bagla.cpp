#include "arayuz/pencere_kiti/bagla.h"

#include "arayuz/pencere_kiti/tema.h"

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kit {

void arka_plan_bagla(QWidget* w, const renkler::RenkCifti& cift, int kose, const QString& ek) {
    if (w->objectName().isEmpty()) w->setObjectName(QStringLiteral("w%1").arg(reinterpret_cast<quintptr>(w)));
    w->setAttribute(Qt::WA_StyledBackground, true);
    const QString ek_parca = ek.isEmpty() ? QString() : ek + QLatin1Char(' ');
    renkler::gorunum_degisince(w, [w, cift, kose, ek_parca] {
        w->setStyleSheet(QStringLiteral("#%1 { background-color: %2; border-radius: %3px; %4}")
                             .arg(w->objectName(), renkler::ad(cift))
                             .arg(kose)
                             .arg(ek_parca));
    });
}

void yazi_rengi_bagla(QWidget* w, const renkler::RenkCifti& cift, bool saydam_zemin) {
    renkler::gorunum_degisince(w, [w, cift, saydam_zemin] {
        w->setStyleSheet(saydam_zemin ? QStringLiteral("color: %1; background: transparent;").arg(renkler::ad(cift))
                                      : QStringLiteral("color: %1;").arg(renkler::ad(cift)));
    });
}

SolPanel sol_panel_kur(QWidget* ust, int ust_bosluk) {
    auto* panel = new QFrame(ust);
    panel->setObjectName(QStringLiteral("solPanel"));
    panel->setMinimumWidth(250);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    renkler::gorunum_degisince(panel, [panel] {
        panel->setStyleSheet(QStringLiteral("QFrame#solPanel { background:%1; border-radius:10px; }")
                                 .arg(renkler::ad(renkler::RENK_SOL_PANEL)));
    });
    auto* duzen = new QVBoxLayout(panel);
    duzen->setContentsMargins(10, ust_bosluk, 10, 10);
    return {panel, duzen};
}

QLabel* panel_basligi(const QString& metin, QWidget* ust) {
    auto* l = new QLabel(metin, ust);
    l->setFont(yazi_tipi(14, true));
    l->setAlignment(Qt::AlignCenter);
    yazi_rengi_bagla(l, renkler::RENK_METIN_ANA, true);
    return l;
}

KarsilamaAlani::KarsilamaAlani(const QString& metin, QWidget* ust) : QWidget(ust) {
    etiket_ = new QLabel(metin, this);
    etiket_->setFont(yazi_tipi(14));
    etiket_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    etiket_->setTextFormat(Qt::PlainText);
    yazi_rengi_bagla(etiket_, renkler::RENK_METIN_SONUK, true);
}

void KarsilamaAlani::resizeEvent(QResizeEvent* olay) {
    QWidget::resizeEvent(olay);
    etiket_->adjustSize();
    etiket_->move(static_cast<int>(width() * 0.08), static_cast<int>(height() * 0.15));
}

}  // namespace kit
