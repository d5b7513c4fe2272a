/*
 * Helpers that bind widgets to the colour theme and size combo boxes. Each binding hands a restyle
 * callback to renkler::gorunum_degisince, so colours are worked out for the current appearance
 * instead of being fixed. MenuGenisligi is a QObject owned by its combo box. It recomputes a
 * minimum or fixed width from text metrics whenever the items, current index, font, style or model
 * change.
 */
#include "arayuz/pencere_kiti/bagla.h"

#include "arayuz/pencere_kiti/tema.h"

#include <QAbstractItemView>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QFrame>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace kit {

void arka_plan_bagla(QWidget* w, const renkler::RenkCifti& cift, int kose, const QString& ek) {
    // The object-name selector keeps the background on this widget and off its children; an
    // unnamed widget gets a unique name built from its address.
    if (w->objectName().isEmpty()) w->setObjectName(QStringLiteral("w%1").arg(reinterpret_cast<quintptr>(w)));
    w->setAttribute(Qt::WA_StyledBackground, true);
    // Extra CSS gets a trailing space so it sits cleanly before the closing brace; an empty string
    // adds nothing.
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
        // setStyleSheet replaces any earlier sheet on the widget, so a later binder or style sheet
        // on the same widget overrides this one.
        w->setStyleSheet(saydam_zemin ? QStringLiteral("color: %1; background: transparent;").arg(renkler::ad(cift))
                                      : QStringLiteral("color: %1;").arg(renkler::ad(cift)));
    });
}

void durum_rengi_bagla(QWidget* w, const QString& durum_rengi, const renkler::RenkCifti& zemin) {
    renkler::gorunum_degisince(w, [w, renk = QColor(durum_rengi), zemin] {
        // okunur_renk adjusts the fixed status colour against the current background, so it stays
        // readable in every appearance.
        const QColor okunur = renkler::okunur_renk(renk, renkler::renk(zemin));
        w->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(okunur.name()));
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

int en_az_genislik(QWidget* w, int genislik) {
    w->ensurePolished();
    // Never goes below sizeHint: a request of 80 with a hint of 120 sets and returns 120.
    const int g = std::max(genislik, w->sizeHint().width());
    w->setMinimumWidth(g);
    return g;
}

namespace {

// Menünün metin alanı dışında kalan genişlik (dolgu, kenarlık, açma oku).
int menu_kenar_payi(QComboBox* menu) {
    QStyleOptionComboBox o;
    o.initFrom(menu);
    o.editable = menu->isEditable();
    o.frame = menu->hasFrame();
    o.iconSize = menu->iconSize();
    // Lays out a fixed 1000-pixel test rect; subtracting the edit field leaves the padding, frame
    // and arrow width whatever the real size is. An edit field of 970 gives 1000 - 970 + 2 = 32.
    constexpr int OLCU = 1000;
    o.rect = QRect(0, 0, OLCU, std::max(menu->height(), menu->minimumHeight()));
    const QRect alan = menu->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, menu);
    return OLCU - alan.width() + 2;  // metin alanın iki yanından 1 px içeride çizilir
}

class MenuGenisligi : public QObject {
public:
    MenuGenisligi(QComboBox* menu, int genislik, MenuOlcusu olcu, bool sabit)
        : QObject(menu), menu_(menu), genislik_(genislik), olcu_(olcu), sabit_(sabit) {
        menu->installEventFilter(this);
        QObject::connect(menu, &QComboBox::currentIndexChanged, this, [this] { ayarla(); });
        model_bagla();
        ayarla();
    }

    void ayarla() {
        // Rebinds when setModel has replaced the model, so changes in the new model also trigger
        // resizing.
        if (menu_->model() != model_) model_bagla();
        menu_->ensurePolished();
        const QFontMetrics fm(menu_->font());
        int metin = 0;
        auto olc = [&](int i) {
            int g = fm.horizontalAdvance(menu_->itemText(i));
            if (!menu_->itemIcon(i).isNull()) g += menu_->iconSize().width() + 4;
            metin = std::max(metin, g);
        };
        // EnUzunOge measures every item; otherwise only the current item counts, or the
        // placeholder when nothing is selected.
        if (olcu_ == MenuOlcusu::EnUzunOge)
            for (int i = 0; i < menu_->count(); ++i) olc(i);
        if (menu_->currentIndex() >= 0) olc(menu_->currentIndex());
        else metin = std::max(metin, fm.horizontalAdvance(menu_->placeholderText()));
        // With genislik 120, a 90 px text and a 32 px margin, g is max(120, 122) = 122.
        const int g = std::max(genislik_, metin + menu_kenar_payi(menu_));
        // The setters are called only when the value differs, so repeated triggers cause no
        // needless relayout.
        if (sabit_) {
            if (menu_->minimumWidth() != g || menu_->maximumWidth() != g) menu_->setFixedWidth(g);
        } else if (menu_->minimumWidth() != g) {
            menu_->setMinimumWidth(g);
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == menu_ && (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
                           e->type() == QEvent::Polish))
            ayarla();
        // Returns false, so the combo box still handles every event itself.
        return false;
    }

private:
    void model_bagla() {
        // Drops the old model's connections first, so an old model does not keep triggering
        // resizes.
        if (model_) QObject::disconnect(model_, nullptr, this, nullptr);
        model_ = menu_->model();
        if (!model_) return;
        auto yenile = [this] { ayarla(); };
        QObject::connect(model_, &QAbstractItemModel::rowsInserted, this, yenile);
        QObject::connect(model_, &QAbstractItemModel::rowsRemoved, this, yenile);
        QObject::connect(model_, &QAbstractItemModel::modelReset, this, yenile);
        QObject::connect(model_, &QAbstractItemModel::dataChanged, this, yenile);
    }

    QComboBox* menu_;
    // QPointer, so a deleted model reads as null and is not disconnected after it is gone.
    QPointer<QAbstractItemModel> model_;
    int genislik_;
    MenuOlcusu olcu_;
    bool sabit_;
};

}  // namespace

void menu_metnine_gore_genislik(QComboBox* menu, int genislik, MenuOlcusu olcu, bool sabit) {
    // Ownership passes to the combo box through the QObject parent, so no pointer is kept here.
    new MenuGenisligi(menu, genislik, olcu, sabit);
}

void acilir_listeyi_temaya_bagla(QComboBox* menu) {
    if (!menu) return;
    // Menünün kendi çizicisi satırları menünün (beyaz) yazı rengiyle çizer;
    // standart çizici listenin kendi stil sayfasını izler.
    menu->setItemDelegate(new QStyledItemDelegate(menu));
    // The popup view gets its own style sheet, rebuilt on each appearance change.
    QAbstractItemView* liste = menu->view();
    renkler::gorunum_degisince(liste, [liste] {
        liste->setStyleSheet(
            QStringLiteral("QAbstractItemView { background-color: %1; color: %2; border: 1px solid %3; outline: 0; "
                           "selection-background-color: %4; selection-color: white; }"
                           "QAbstractItemView::item { color: %2; background-color: %1; }"
                           "QAbstractItemView::item:selected, QAbstractItemView::item:hover { color: white; "
                           "background-color: %4; }")
                .arg(renkler::ad(renkler::RENK_POPUP_ARKAPLAN), renkler::ad(renkler::RENK_METIN_ANA),
                     renkler::ad(renkler::RENK_POPUP_CERCEVE), QString::fromLatin1(renkler::RENK_BILGI.renk)));
    });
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
    // Plain text, so any markup characters in the message show literally.
    etiket_->setTextFormat(Qt::PlainText);
    yazi_rengi_bagla(etiket_, renkler::RENK_METIN_SONUK, true);
}

void KarsilamaAlani::resizeEvent(QResizeEvent* olay) {
    QWidget::resizeEvent(olay);
    // adjustSize runs first so the label fits its text; it is then placed at 8% of the width and
    // 15% of the height, so 500x400 puts it at (40, 60).
    etiket_->adjustSize();
    etiket_->move(static_cast<int>(width() * 0.08), static_cast<int>(height() * 0.15));
}

}  // namespace kit
