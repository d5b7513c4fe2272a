/*
 * Stores the model's basket through `sinav_sepeti` and rebuilds its visible list inside a scroll
 * area; the basket's contents and rules stay in the model. Loading reads the stored text and falls
 * back to an empty basket when that text cannot be parsed. Drawing always sorts the basket first,
 * so the position captured by each "Sil" button matches the model's position at draw time.
 * sepeti_ciz runs sort, save, then draw in that order, so a save failure throws before the old
 * list is cleared.
 */
#include "ui/sinav_programi/takvim_sepet_servisi.h"

#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/renkler/renkler.h"
#include "ui/sinav_programi/takvim_modeli.h"
#include "servisler/cizelge_kayitlari/sinav_sepeti.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Puts the separator only between items: an empty list gives "", {"9-A"} gives "9-A", and {"9-A",
// "9-B"} gives "9-A, 9-B".
std::string birlestir(const std::vector<std::string>& l, const char* ayrac = ", ") {
    std::string s;
    for (size_t i = 0; i < l.size(); ++i) s += (i ? ayrac : "") + l[i];
    return s;
}

}  // namespace

void TakvimSepetServisi::sepeti_kaydet(const TakvimModeli& model) {
    sinav_sepeti::sakla(model.sepet());
}

bool TakvimSepetServisi::sepeti_yukle(TakvimModeli& model) {
    // Read outside the try block: if reading the setting itself throws, the exception reaches the
    // caller with the model untouched. Only a failure to parse the text is caught below.
    const std::string metin = sinav_sepeti::saklanan_metin();
    try {
        model.sepeti_ayarla(sinav_sepeti::oku(metin));
        return true;
    } catch (const std::exception& e) {
        // Okunamayan sepet: boş sepet, saklı metin bir sonraki değişikliğe kadar kalır.
        model.sepeti_bosalt();
        std::fprintf(stderr, "Sepet okunamadı: %s\n", e.what());
        return false;
    }
}

void TakvimSepetServisi::sepeti_ciz(TakvimModeli& model, QScrollArea* liste, QObject* baglam,
                                    std::function<void(int)> sil_islevi) {
    // Sorting before saving gives the stored basket and the drawn list the same order.
    model.sepeti_sirala();
    sepeti_kaydet(model);
    sepet_listesini_ciz(model, liste, baglam, std::move(sil_islevi));
}

void TakvimSepetServisi::sepet_listesini_ciz(TakvimModeli& model, QScrollArea* liste, QObject* baglam,
                                             std::function<void(int)> sil_islevi) {
    // If there is no scroll area, no inner widget, or the inner layout is not a QVBoxLayout, duzen
    // stays null. Nothing is then cleared or drawn, but the model is still sorted below.
    QWidget* ic = liste ? liste->widget() : nullptr;
    QVBoxLayout* duzen = ic ? qobject_cast<QVBoxLayout*>(ic->layout()) : nullptr;
    if (duzen) {
        // takeAt also returns spacer items, so this loop removes the trailing stretch from the
        // previous draw too. deleteLater defers widget destruction to the event loop, so a button
        // whose click signal is being handled is not destroyed under it.
        while (QLayoutItem* it = duzen->takeAt(0)) {
            if (QWidget* w = it->widget()) w->deleteLater();
            delete it;
        }
    }
    // Sorted again here so the positions captured below match sepet_ order even when this is
    // called directly rather than through sepeti_ciz.
    model.sepeti_sirala();
    if (!duzen) return;
    for (int i = 0; i < static_cast<int>(model.sepet().size()); ++i) {
        const auto& k = model.sepet()[i];
        auto* satir = new QFrame(ic);
        satir->setObjectName(QStringLiteral("sepet_satiri"));
        renkler::gorunum_degisince(satir, [satir] {
            satir->setStyleSheet(QStringLiteral("QFrame#sepet_satiri{background:%1;border:1px solid %2;border-radius:6px;}")
                                     .arg(renkler::ad(renkler::RENK_ANA_ARKAPLAN), renkler::ad(renkler::RENK_CIZGI)));
        });
        auto* h = new QHBoxLayout(satir);
        h->setContentsMargins(5, 4, 5, 4);
        auto* lbl = new QLabel(q(birlestir(k.siniflar) + "\n➜ " + k.ders.ad), satir);
        lbl->setFont(kit::yazi_tipi(15, true));
        lbl->setWordWrap(true);
        lbl->setMaximumWidth(180);
        renkler::gorunum_degisince(lbl, [lbl] {
            lbl->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(renkler::ad(renkler::RENK_METIN_ANA)));
        });
        auto* sil = new QPushButton(QStringLiteral("Sil"), satir);
        sil->setFixedSize(30, 22);
        sil->setStyleSheet(kit::buton_stili(QStringLiteral("#ae3a3a"), QStringLiteral("#8c2e2e"), QStringLiteral("white"), 4, 13, false) +
                           QStringLiteral("QPushButton{padding:0px;}"));
        // i is copied when the list is drawn and names the sorted position at that moment. If the
        // basket changes without a redraw, the same button can refer to a different item.
        // Exceptions from the callback are caught here so they do not leave the Qt slot; they are
        // logged and shown to the user.
        QObject::connect(sil, &QPushButton::clicked, baglam, [sil_islevi, i] {
            try {
                sil_islevi(i);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "Sepetten silinemedi: %s\n", e.what());
                hata_goster(QStringLiteral("Hata"), QStringLiteral("Sepetten silinemedi:\n") + QString::fromUtf8(e.what()));
            }
        });
        h->addWidget(lbl, 1);
        h->addWidget(sil, 0, Qt::AlignRight | Qt::AlignVCenter);
        duzen->addWidget(satir);
    }
    // The final stretch keeps the rows packed at the top of the scroll area.
    duzen->addStretch(1);
}
