/*
 * Screen for building, editing and saving exam calendars. The left panel collects the start date,
 * exams per day, lesson hours, checked classes and a course, and adds class/course pairs to a
 * basket kept in `model_` and drawn by `TakvimSepetServisi`. "AKILLI TAKVİM OLUŞTUR" checks the
 * basket against the database and capacity, then runs the planner (the hook or
 * `oturum_planlayici_calistir`) in the background. The result is shown on four `TakvimTuvali`
 * canvases that share scroll offsets, where cells can be dragged via `SurukleBirakMotoru` and rows
 * moved in the edit bar. Calendars are saved, loaded and deleted through `CizelgeKayitlari`, and
 * every button handler runs inside `koru`, so exceptions end up in the console and an error box.
 */
#include "ui/sinav_programi/sinav_programi_ekrani.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/pencere_kiti.h"
#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"
#include "servisler/oturum_planlayici/oturum_planlayici.h"
#include "ui/sinav_programi/takvim_sepet_servisi.h"
#include "ui/sinav_programi/takvim_tuvali.h"
#include "ui/sinav_programi/pdf_secim_penceresi.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using renkler::ad;

QString q(const std::string& s) { return QString::fromStdString(s); }

// 16 x 16 işaret kutusu: 12 px iç alan ve 2 px çerçeve.
#define KUTU_STILI                                                                                        \
    "QCheckBox::indicator{width:12px;height:12px;border:2px solid #1f538d;border-radius:3px;}"          \
    "QCheckBox::indicator:checked{background:#1f538d;}"

// A function-local static, so the hook exists on first use. While it is empty, `programi_olustur`
// falls back to `oturum_planlayici_calistir`.
SinavProgramiEkrani::Planlayici& planlayici_kancasi() {
    static SinavProgramiEkrani::Planlayici k;
    return k;
}

void konsola(const char* islem, const std::exception& e) { std::fprintf(stderr, "%s: %s\n", islem, e.what()); }

// İşleyicinin dışarı kaçan hatası: konsola yazılır ve nedeniyle "Hata"
// kutusunda gösterilir (işlem sessizce yarım kalmaz).
void isleyici_hatasi(const char* islem, const QString& neden) {
    // The reason is written to stderr first, then shown under the fixed "İşlem tamamlanamadı"
    // prefix.
    std::fprintf(stderr, "%s: %s\n", islem, neden.toStdString().c_str());
    hata_goster(QStringLiteral("Hata"), QStringLiteral("İşlem tamamlanamadı:\n") + neden);
}

// İşleyicilerin ortak koruması: hiçbir hata olay döngüsüne kaçmaz.
template <class F>
void koru(const char* islem, F&& f) {
    // `std::exception` reports its `what()`. Anything else thrown is reported as "beklenmeyen
    // hata", so no exception from a slot reaches Qt's event loop.
    try {
        f();
    } catch (const std::exception& e) {
        isleyici_hatasi(islem, QString::fromUtf8(e.what()));
    } catch (...) {
        isleyici_hatasi(islem, QStringLiteral("beklenmeyen hata"));
    }
}

// `genislik` > 0: sabit genişlikli menü; genişlik bir alt sınırdır, en uzun
// seçenek sığmazsa menü ona göre genişler.
QComboBox* menu(QWidget* ust, const QStringList& degerler, int genislik, int yukseklik, const QString& stil = {}) {
    // Items are added before sizing, so the width rule below can measure the longest option. The
    // theme hook runs only for menus that get their own style sheet.
    auto* cb = new QComboBox(ust);
    cb->addItems(degerler);
    if (!stil.isEmpty()) {
        cb->setStyleSheet(stil);
        kit::acilir_listeyi_temaya_bagla(cb);   // menünün beyaz yazısı listeye geçmez
    }
    cb->setFixedHeight(yukseklik);
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With `genislik` 0 (as for `cb_ders`) no text-based width rule is applied.
    if (genislik > 0) kit::menu_metnine_gore_genislik(cb, genislik);
    return cb;
}

// İki parçalı çubuk düzeni: yer varsa iki parça yan yana (soldaki kalan
// genişliği alır, sağdaki önerilen genişliğinde); pencere dar olup sığmazsa
// sağdaki parça alt satıra geçer. Böylece çubuktaki hiçbir yazı kesilmez ve
// çubuk pencereyi ekrandan taşırmaz.
class IkiParcaliSatir : public QLayout {
public:
    // Expects exactly two items, left then right. With fewer than two, sizes are just the margins
    // and nothing is placed; items after the second are kept but never positioned.
    explicit IkiParcaliSatir(QWidget* ust) : QLayout(ust) {}
    ~IkiParcaliSatir() override {
        while (QLayoutItem* o = takeAt(0)) delete o;
    }
    void addItem(QLayoutItem* o) override { ogeler_.append(o); }
    int count() const override { return int(ogeler_.size()); }
    QLayoutItem* itemAt(int i) const override { return ogeler_.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < ogeler_.size() ? ogeler_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // Computes the needed height without moving anything, so the parent can grow taller when the
    // right part drops to a second row.
    int heightForWidth(int w) const override { return yerlestir(QRect(0, 0, w, 0), false); }
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        if (ogeler_.size() < 2) return QSize(m.left() + m.right(), m.top() + m.bottom());
        // The preferred size is the side-by-side arrangement: both preferred widths plus spacing,
        // with the taller of the two heights.
        return QSize(ogeler_[0]->sizeHint().width() + spacing() + ogeler_[1]->sizeHint().width() + m.left() + m.right(),
                     std::max(ogeler_[0]->sizeHint().height(), ogeler_[1]->sizeHint().height()) + m.top() + m.bottom());
    }
    QSize minimumSize() const override {
        const QMargins m = contentsMargins();
        if (ogeler_.size() < 2) return QSize(m.left() + m.right(), m.top() + m.bottom());
        // The minimum width is the stacked arrangement, the wider of the left minimum and the
        // right preferred width. That lets the bar shrink below its side-by-side width.
        return QSize(std::max(ogeler_[0]->minimumSize().width(), ogeler_[1]->sizeHint().width()) + m.left() + m.right(),
                     std::max(ogeler_[0]->minimumSize().height(), ogeler_[1]->sizeHint().height()) + m.top() + m.bottom());
    }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        yerlestir(r, true);
    }

private:
    // Yerleştirir (uygula) ya da yalnız gereken yüksekliği hesaplar.
    int yerlestir(const QRect& r, bool uygula) const {
        if (ogeler_.size() < 2) return 0;
        const QRect ic = r.marginsRemoved(contentsMargins());
        const QMargins m = contentsMargins();
        QLayoutItem* sol = ogeler_[0];
        QLayoutItem* sag = ogeler_[1];
        const QSize sag_boyut = sag->sizeHint();
        const int sol_yukseklik = sol->sizeHint().height();
        // The fit test uses the left part's minimum width. Example: inner width 500, left minimum
        // 200, spacing 6, right 250: 456 ≤ 500, so the parts sit side by side and the left one
        // gets 500 - 6 - 250 = 244 px.
        if (sol->minimumSize().width() + spacing() + sag_boyut.width() <= ic.width()) {
            const int h = std::max(sol_yukseklik, sag_boyut.height());
            if (uygula) {
                const int sol_g = ic.width() - spacing() - sag_boyut.width();
                sol->setGeometry(QRect(ic.left(), ic.top(), sol_g, h));
                sag->setGeometry(QRect(ic.left() + sol_g + spacing(), ic.top(), sag_boyut.width(), h));
            }
            return h + m.top() + m.bottom();
        }
        // Not enough room: the left part takes the full first row, and the right part goes below
        // it, right-aligned, at its preferred size.
        if (uygula) {
            sol->setGeometry(QRect(ic.left(), ic.top(), ic.width(), sol_yukseklik));
            // `QRect::right()` is left + width - 1, so the +1 makes the right part end exactly at
            // the inner edge.
            sag->setGeometry(QRect(ic.right() + 1 - sag_boyut.width(), ic.top() + sol_yukseklik + spacing(),
                                   sag_boyut.width(), sag_boyut.height()));
        }
        return sol_yukseklik + spacing() + sag_boyut.height() + m.top() + m.bottom();
    }

    QList<QLayoutItem*> ogeler_;
};

// `arg(bg, ok)` fills %1 and %2, the next `arg` fills %3 with the pixel size, and the last one
// fills %4 with the font family.
QString menu_stili(const QString& bg, const QString& ok, int px) {
    return QStringLiteral("QComboBox{background:%1;color:white;border:none;border-radius:6px;padding-left:8px;"
                          "font-family:%4;font-size:%3px;font-weight:bold;}"
                          "QComboBox::drop-down{background:%2;width:22px;border-top-right-radius:6px;"
                          "border-bottom-right-radius:6px;}")
        .arg(bg, ok)
        .arg(px)
        .arg(kit::yazi_ailesi_css());
}

QLabel* etiket(QWidget* ust, const QString& metin, int px, bool kalin) {
    auto* l = new QLabel(metin, ust);
    l->setFont(kit::yazi_tipi(px, kalin));
    renkler::gorunum_degisince(l, [l] { l->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(ad(renkler::RENK_METIN_ANA))); });
    return l;
}

QPushButton* buton(QWidget* ust, const QString& metin, const QString& dolgu, const QString& hover, int px, bool kalin,
                   int w, int h) {
    auto* b = new QPushButton(metin, ust);
    b->setStyleSheet(kit::buton_stili(dolgu, hover, QStringLiteral("white"), 6, px, kalin) +
                     QStringLiteral("QPushButton{padding:0px 6px;}"));
    // Tk butonları yazıları sığmazsa genişler: genişlik bir alt sınırdır.
    if (w > 0) b->setMinimumWidth(std::max(w, b->sizeHint().width()));
    if (h > 0) b->setFixedHeight(h);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Sınıf kutularının ve "Tümünü Seç"in ortak görünümü: 16 x 16 kutu, Arial 11.
void sinif_kutusu_gorunumu(QCheckBox* cb) {
    cb->setFont(kit::yazi_tipi(15));
    // Text colour comes from `RENK_METIN_ANA` each time the callback runs; the 16 px indicator
    // comes from `KUTU_STILI`.
    renkler::gorunum_degisince(cb, [cb] {
        cb->setStyleSheet(QStringLiteral("QCheckBox{color:%1;background:transparent;}" KUTU_STILI)
                              .arg(ad(renkler::RENK_METIN_ANA)));
    });
}

QFrame* kart_cercevesi(QWidget* ust, const char* ad_) {
    auto* f = new QFrame(ust);
    // The selector uses the object name, so the border and background apply to the frame only and
    // not to its child widgets.
    f->setObjectName(QString::fromLatin1(ad_));
    renkler::gorunum_degisince(f, [f] {
        f->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;border-radius:6px;}")
                             .arg(f->objectName(), ad(renkler::RENK_KART), ad(renkler::RENK_CIZGI)));
    });
    return f;
}

QStringList sayilar(int bas, int son, int hane) {
    QStringList l;
    // Zero-padded to `hane` digits: `sayilar(1, 12, 2)` gives "01" … "12", and `sayilar(2024,
    // 2034, 4)` gives the year list.
    for (int i = bas; i <= son; ++i) l << QStringLiteral("%1").arg(i, hane, 10, QLatin1Char('0'));
    return l;
}

// Seçeneklerde olmayan metin de gösterilir ("Kayıtlı Takvimler", "Yeni Saat",
// bilinmeyen palet): seçim boşaltılır ve metin yer tutucu olarak görünür.
void ayarla(QComboBox* cb, const QString& metin) {
    const int i = cb->findText(metin);
    // If the text is an option, the placeholder is cleared and that item selected. Otherwise the
    // index becomes -1 and the text is shown as the placeholder.
    cb->setPlaceholderText(i >= 0 ? QString() : metin);
    cb->setCurrentIndex(i);
}

// Menünün gösterdiği metin (yer tutucu dahil).
QString menu_metni(QComboBox* cb) { return cb->currentIndex() < 0 ? cb->placeholderText() : cb->currentText(); }

std::string birlestir(const std::vector<std::string>& l) {
    std::string s;
    // {"9-A", "9-B"} becomes "9-A, 9-B"; an empty list gives an empty string.
    for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i];
    return s;
}

}  // namespace

// ================================================================ kurulum

SinavProgramiEkrani::Planlayici SinavProgramiEkrani::planlayici_kancasi_kur(Planlayici kanca) {
    // The previous hook is moved out and returned, so a caller can restore it later.
    auto eski = std::move(planlayici_kancasi());
    planlayici_kancasi() = std::move(kanca);
    return eski;
}

SinavProgramiEkrani::SinavProgramiEkrani(QWidget* master, EkranBaglami* baglam) : QWidget(master), baglam_(baglam) {
    setObjectName(QStringLiteral("SinavProgramiEkrani"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The eight lesson labels ("1. Ders" … "8. Ders") must exist before `build_ui` fills the hour
    // menus with them.
    for (int i = 1; i <= 8; ++i) ders_saatleri << QStringLiteral("%1. Ders").arg(i);
    surukle_motoru = std::make_unique<SurukleBirakMotoru>(this);
    // Tables are updated before any read. After the UI is built, classes and courses load first,
    // then the basket, the saved-calendar names and finally the grid.
    veritabanini_guncelle();
    build_ui();
    verileri_yukle();
    sepeti_yukle();
    kayitli_programlari_getir();
    tabloyu_yenile();
}

SinavProgramiEkrani::~SinavProgramiEkrani() {
    // The waiting window and the tooltip are separate top-level windows, not children of this
    // widget. They are deleted here if the pointers still hold them.
    if (bekleme_) delete bekleme_.data();
    if (tooltip_) delete tooltip_.data();
}

void SinavProgramiEkrani::veritabanini_guncelle() { CizelgeKayitlari::tablolari_guncelle(); }

QWidget* SinavProgramiEkrani::ana_pencere() const {
    // The context's main window is preferred. Without one, the widget's own top-level window is
    // used.
    if (baglam_ && baglam_->ana_pencere) return baglam_->ana_pencere;
    return window();
}

void SinavProgramiEkrani::build_ui() {
    auto* ana = new QGridLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setHorizontalSpacing(0);
    ana->setColumnStretch(0, 0);
    // Column 0 holds the left panel with a 250 px minimum. Column 1, the preview, takes all extra
    // width.
    ana->setColumnMinimumWidth(0, 250);
    ana->setColumnStretch(1, 1);
    ana->setRowStretch(0, 1);

    // ---------------------------------------------------------- sol panel
    sol_panel = new QFrame(this);
    sol_panel->setObjectName(QStringLiteral("sol_panel"));
    // En az 250 px (sütunun en az genişliği); satırlar sığmazsa panel
    // genişler. Başlık, yer varsa tek satırdır; dar pencerede iki satıra geçer.
    sol_panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    renkler::gorunum_degisince(sol_panel, [this] {
        sol_panel->setStyleSheet(QStringLiteral("QFrame#sol_panel{background:%1;border-radius:10px;}").arg(ad(renkler::RENK_SOL_PANEL)));
    });
    ana->addWidget(sol_panel, 0, 0);
    // `layout()` is `ana`: the 10 px gap here replaces the 0 set above, and `toggle_fullscreen`
    // switches it between 0 and 10.
    static_cast<QGridLayout*>(layout())->setHorizontalSpacing(10);
    auto* sol = new QVBoxLayout(sol_panel);
    sol->setContentsMargins(5, 5, 5, 5);
    sol->setSpacing(3);

    {
        auto* baslik = etiket(sol_panel, QStringLiteral("SINAV TAKVİMİ OLUŞTURUCU"), 19, true);
        baslik->setWordWrap(true);
        sol->addWidget(baslik);
    }
    // Today's date preselects both the start-date menus and the row-edit menus.
    const QDate bugun = QDate::currentDate();
    // Each call adds a row widget with a bold label of at least 50 px and returns the row's layout
    // for the caller to fill.
    auto satir = [&](const QString& yazi) {
        auto* w = new QWidget(sol_panel);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(3);
        auto* l = etiket(w, yazi, 15, true);
        kit::en_az_genislik(l, 50);
        h->addWidget(l);
        sol->addWidget(w);
        return h;
    };
    {
        auto* h = satir(QStringLiteral("B. Tarih:"));
        h->addStretch(1);
        cb_gun = menu(sol_panel, sayilar(1, 31, 2), 55, 24);
        cb_ay = menu(sol_panel, sayilar(1, 12, 2), 55, 24);
        // Years are 2024–2034. A current year outside that range appears through `ayarla` as
        // placeholder text instead of a selection.
        cb_yil = menu(sol_panel, sayilar(2024, 2034, 4), 70, 24);
        ayarla(cb_gun, QStringLiteral("%1").arg(bugun.day(), 2, 10, QLatin1Char('0')));
        ayarla(cb_ay, QStringLiteral("%1").arg(bugun.month(), 2, 10, QLatin1Char('0')));
        ayarla(cb_yil, QString::number(bugun.year()));
        h->addWidget(cb_gun);
        h->addWidget(cb_ay);
        h->addWidget(cb_yil);
    }
    {
        auto* h = satir(QStringLiteral("Günde:"));
        cb_sure = menu(sol_panel, {QStringLiteral("1 Sınav"), QStringLiteral("2 Sınav")}, 80, 24);
        // "2 Sınav" is the default. `sure_degisti` is not called here, so the second hour menus
        // and "Zorla" start visible.
        cb_sure->setCurrentIndex(1);
        // `textActivated` fires only on a user choice, so setting items from code never triggers
        // `sure_degisti`.
        connect(cb_sure, &QComboBox::textActivated, this, [this](const QString& s) { koru("sure_degisti", [&] { sure_degisti(s); }); });
        h->addWidget(cb_sure);
        h->addSpacing(15);
        chk_zorla = new QCheckBox(QStringLiteral("Zorla"), sol_panel);
        chk_zorla->setFont(kit::yazi_tipi(15, true));
        chk_zorla->setStyleSheet(QStringLiteral("QCheckBox{color:#d48c00;}" KUTU_STILI));
        kit::en_az_genislik(chk_zorla, 50);
        h->addWidget(chk_zorla);
        h->addStretch(1);
    }
    {
        auto* h = satir(QStringLiteral("1. Hafta:"));
        cb_saat1_1 = menu(sol_panel, ders_saatleri, 80, 24);
        cb_saat1_2 = menu(sol_panel, ders_saatleri, 80, 24);
        cb_saat1_1->setCurrentText(QStringLiteral("2. Ders"));
        cb_saat1_2->setCurrentText(QStringLiteral("6. Ders"));
        h->addWidget(cb_saat1_1);
        h->addWidget(cb_saat1_2);
        h->addStretch(1);
    }
    {
        auto* h = satir(QStringLiteral("2. Hafta:"));
        cb_saat2_1 = menu(sol_panel, ders_saatleri, 80, 24);
        cb_saat2_2 = menu(sol_panel, ders_saatleri, 80, 24);
        cb_saat2_1->setCurrentText(QStringLiteral("3. Ders"));
        cb_saat2_2->setCurrentText(QStringLiteral("7. Ders"));
        h->addWidget(cb_saat2_1);
        h->addWidget(cb_saat2_2);
        h->addStretch(1);
    }
    const QString anahtar_stili =
        QStringLiteral("QCheckBox::indicator{width:35px;height:18px;border-radius:9px;background:#5a5a5a;}"
                       "QCheckBox::indicator:checked{background:#1f538d;}");
    sw_ortak_sinav = new QCheckBox(QStringLiteral("Tüm Sınıflar Aynı Ders"), sol_panel);
    sw_bagimsiz_sinav = new QCheckBox(QStringLiteral("Tüm Sınıflar Farklı Ders"), sol_panel);
    for (QCheckBox* sw : {sw_ortak_sinav, sw_bagimsiz_sinav}) {
        sw->setFont(kit::yazi_tipi(15, true));
        renkler::gorunum_degisince(sw, [sw, anahtar_stili] {
            sw->setStyleSheet(anahtar_stili + QStringLiteral("QCheckBox{color:%1;}").arg(ad(renkler::RENK_METIN_ANA)));
        });
        sol->addWidget(sw);
    }
    // The "different course" switch starts on. The two switches are kept opposite by the handlers
    // on `clicked`, which fires only on user clicks.
    sw_bagimsiz_sinav->setChecked(true);
    connect(sw_ortak_sinav, &QCheckBox::clicked, this, [this] { koru("on_sw_ortak", [&] { on_sw_ortak(); }); });
    connect(sw_bagimsiz_sinav, &QCheckBox::clicked, this, [this] { koru("on_sw_bagimsiz", [&] { on_sw_bagimsiz(); }); });
    auto cizgi = [&](QWidget* ust, QVBoxLayout* d) {
        auto* c = new QFrame(ust);
        c->setFixedHeight(1);
        renkler::gorunum_degisince(c, [c] { c->setStyleSheet(QStringLiteral("background:%1;").arg(ad(renkler::RENK_CIZGI))); });
        d->addWidget(c);
    };
    cizgi(sol_panel, sol);

    // Orta bölüm
    auto* hdr = new QWidget(sol_panel);
    auto* hh = new QHBoxLayout(hdr);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->addWidget(etiket(hdr, QStringLiteral("1. Sınıfları Seçin"), 15, true));
    hh->addStretch(1);
    chk_tum_siniflar = new QCheckBox(QStringLiteral("Tümünü Seç"), hdr);
    sinif_kutusu_gorunumu(chk_tum_siniflar);
    // `toggled` also fires when the box is set from code. `sinif_kutularini_temizle` therefore
    // blocks signals before unchecking it.
    connect(chk_tum_siniflar, &QCheckBox::toggled, this, [this] { koru("tum_siniflari_sec", [&] { tum_siniflari_sec_tetikle(); }); });
    hh->addWidget(chk_tum_siniflar);
    sol->addWidget(hdr);

    scroll_siniflar = new QScrollArea(sol_panel);
    scroll_siniflar->setFixedHeight(85);
    scroll_siniflar->setWidgetResizable(true);
    scroll_siniflar->setFrameShape(QFrame::NoFrame);
    auto* sinif_ic = new QWidget;
    sinif_ic->setObjectName(QStringLiteral("sinif_ic"));
    siniflar_duzen_ = new QGridLayout(sinif_ic);
    siniflar_duzen_->setContentsMargins(5, 2, 5, 2);
    siniflar_duzen_->setHorizontalSpacing(5);
    siniflar_duzen_->setVerticalSpacing(2);
    // Kutular üstten dizilir; kalan yükseklik satırlara dağılmaz.
    siniflar_duzen_->setAlignment(Qt::AlignTop);
    siniflar_duzen_->setColumnStretch(0, 1);
    siniflar_duzen_->setColumnStretch(1, 1);
    scroll_siniflar->setWidget(sinif_ic);
    renkler::gorunum_degisince(scroll_siniflar, [this, sinif_ic] {
        sinif_ic->setStyleSheet(QStringLiteral("QWidget#sinif_ic{background:%1;border-radius:5px;}").arg(ad(renkler::RENK_KART)));
    });
    sol->addWidget(scroll_siniflar);

    sol->addWidget(etiket(sol_panel, QStringLiteral("2. Dersi Seçin ve Sepete Ekleyin"), 15, true));
    // The placeholder item stays until `verileri_yukle` fills the menu. The event filter takes
    // over wheel handling for this menu.
    cb_ders = menu(sol_panel, {QStringLiteral("Yükleniyor...")}, 0, 24);
    cb_ders->setMinimumWidth(50);
    cb_ders->installEventFilter(this);
    sol->addWidget(cb_ders);
    {
        auto* w = new QWidget(sol_panel);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        btn_sepete_ekle = buton(w, QStringLiteral("Sepete Ekle ↓"), QStringLiteral("#1f538d"), QStringLiteral("#143d66"), 15, false, 0, 28);
        btn_sepeti_temizle = buton(w, QStringLiteral("Sepeti Temizle"), QStringLiteral("#ae3a3a"), QStringLiteral("#8c2e2e"), 15, false, 0, 28);
        kit::en_az_genislik(btn_sepete_ekle, 100);
        kit::en_az_genislik(btn_sepeti_temizle, 100);
        connect(btn_sepete_ekle, &QPushButton::clicked, this, [this] { koru("sepete_ekle", [&] { sepete_ekle(); }); });
        connect(btn_sepeti_temizle, &QPushButton::clicked, this, [this] { koru("sepeti_temizle", [&] { sepeti_temizle(); }); });
        h->addWidget(btn_sepete_ekle, 1);
        h->addWidget(btn_sepeti_temizle, 1);
        sol->addWidget(w);
    }
    cizgi(sol_panel, sol);
    sepet_scroll = new QScrollArea(sol_panel);
    sepet_scroll->setWidgetResizable(true);
    sepet_scroll->setFrameShape(QFrame::NoFrame);
    auto* sepet_ic = new QWidget;
    sepet_ic->setObjectName(QStringLiteral("sepet_ic"));
    sepet_duzen_ = new QVBoxLayout(sepet_ic);
    sepet_duzen_->setContentsMargins(2, 2, 2, 2);
    sepet_duzen_->setSpacing(4);
    sepet_scroll->setWidget(sepet_ic);
    renkler::gorunum_degisince(sepet_scroll, [sepet_ic] {
        sepet_ic->setStyleSheet(QStringLiteral("QWidget#sepet_ic{background:%1;border-radius:5px;}").arg(ad(renkler::RENK_KART)));
    });
    // Stretch 1 gives the basket list all vertical space left over in the panel.
    sol->addWidget(sepet_scroll, 1);

    btn_olustur = buton(sol_panel, QStringLiteral("AKILLI TAKVİM OLUŞTUR"), QStringLiteral("#d48c00"), QStringLiteral("#a86f00"), 16, true, 0, 35);
    connect(btn_olustur, &QPushButton::clicked, this, [this] { koru("programi_olustur", [&] { programi_olustur(); }); });
    sol->addWidget(btn_olustur);

    // ---------------------------------------------------------- sağ panel
    sag_panel = new QFrame(this);
    sag_panel->setObjectName(QStringLiteral("sag_panel"));
    sag_panel->setStyleSheet(QStringLiteral("QFrame#sag_panel{background:transparent;}"));
    ana->addWidget(sag_panel, 0, 1);
    sag_duzen_ = new QVBoxLayout(sag_panel);
    sag_duzen_->setContentsMargins(0, 0, 0, 0);
    sag_duzen_->setSpacing(0);

    header_container = new QWidget(sag_panel);
    auto* hc = new QHBoxLayout(header_container);
    hc->setContentsMargins(15, 5, 15, 5);
    lbl_baslik = etiket(header_container, QStringLiteral("Ortak Sınav Uygulama Takvimi Önizlemesi"), 21, true);
    // Dar pencerede başlık kesilmez, iki satıra geçer.
    lbl_baslik->setWordWrap(true);
    hc->addWidget(lbl_baslik, 1);
    fs_btn_frame = new QWidget(header_container);
    auto* fb = new QHBoxLayout(fs_btn_frame);
    fb->setContentsMargins(0, 0, 0, 0);
    fb->setSpacing(4);
    btn_zoom_out = buton(fs_btn_frame, QStringLiteral("➖"), QStringLiteral("#5a5a5a"), QStringLiteral("#444444"), 19, true, 30, 26);
    btn_zoom_in = buton(fs_btn_frame, QStringLiteral("➕"), QStringLiteral("#5a5a5a"), QStringLiteral("#444444"), 19, true, 30, 26);
    _create_tooltip(btn_zoom_in, QStringLiteral("Büyüt"));
    _create_tooltip(btn_zoom_out, QStringLiteral("Küçült"));
    // Zoom buttons are shown only in full-screen mode.
    btn_zoom_in->hide();
    btn_zoom_out->hide();
    connect(btn_zoom_in, &QPushButton::clicked, this, [this] { koru("zoom_in", [&] { zoom_in(); }); });
    connect(btn_zoom_out, &QPushButton::clicked, this, [this] { koru("zoom_out", [&] { zoom_out(); }); });
    cb_palet = menu(fs_btn_frame, {}, 125, 26, menu_stili(QStringLiteral("#737373"), QStringLiteral("#5a5a5a"), 15));
    for (const auto& [isim, _] : PALETLER) cb_palet->addItem(isim);
    // The saved palette name, or `VARSAYILAN_PALET` if none is stored, is selected. A name not in
    // `PALETLER` is shown as a placeholder.
    ayarla(cb_palet, q(ayar_getir("takvim_renk_paleti", VARSAYILAN_PALET.toStdString())));
    connect(cb_palet, &QComboBox::textActivated, this, [this](const QString& s) {
        koru("palet", [&] {
            // The choice is stored before redrawing. If storing throws, `koru` reports it and the
            // grid keeps the old palette.
            ayar_kaydet("takvim_renk_paleti", s.toStdString());
            hizli_boyut_guncelle(true);
        });
    });
    btn_geri_al = buton(fs_btn_frame, QStringLiteral("↩ Geri Al"), QStringLiteral("#5a5a5a"), QStringLiteral("#444444"), 15, true, 70, 26);
    connect(btn_geri_al, &QPushButton::clicked, this, [this] { koru("geri_al", [&] { geri_al(); }); });
    btn_tam_ekran = buton(fs_btn_frame, QStringLiteral("🗖 Tam Ekran"), QStringLiteral("#1f538d"), QStringLiteral("#143d66"), 15, true, 80, 26);
    kit::en_az_genislik(btn_tam_ekran, 80);
    btn_tam_ekran->setMaximumWidth(110);
    connect(btn_tam_ekran, &QPushButton::clicked, this, [this] { koru("toggle_fullscreen", [&] { toggle_fullscreen(); }); });
    for (QWidget* w : std::initializer_list<QWidget*>{btn_zoom_out, btn_zoom_in, cb_palet, btn_geri_al, btn_tam_ekran}) fb->addWidget(w);
    hc->addWidget(fs_btn_frame);

    fs_tools_container = new QWidget(sag_panel);
    fs_duzen_ = new QGridLayout(fs_tools_container);
    fs_duzen_->setContentsMargins(15, 5, 15, 5);
    fs_duzen_->setColumnStretch(0, 1);
    fs_duzen_->setColumnStretch(1, 1);
    fs_tools_container->hide();
    // Hidden and width-ignored until `sag_duzeni_kur` moves the two bars into it in full-screen
    // mode.
    fs_tools_container->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Kayıt çubuğu
    load_frame = kart_cercevesi(sag_panel, "load_frame");
    {
        // Created with `load_frame` as its parent, so it becomes that frame's layout. `secim` is
        // the left part and `butonlar` the right part that can drop below.
        auto* satir = new IkiParcaliSatir(load_frame);
        satir->setContentsMargins(5, 5, 5, 5);
        satir->setSpacing(6);
        auto* secim = new QWidget(load_frame);
        auto* h = new QHBoxLayout(secim);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto* butonlar = new QWidget(load_frame);
        auto* hb = new QHBoxLayout(butonlar);
        hb->setContentsMargins(0, 0, 0, 0);
        hb->setSpacing(6);
        satir->addWidget(secim);
        satir->addWidget(butonlar);
        const QString yesil = menu_stili(QStringLiteral("#42b07b"), QStringLiteral("#2fa572"), 16);
        cb_load_program = menu(load_frame, {}, 0, 30, yesil);
        // Seçili takvimin adı kesilmez: menü en az 80 px, adı sığmazsa daha geniş.
        kit::menu_metnine_gore_genislik(cb_load_program, 80, kit::MenuOlcusu::GosterilenMetin, false);
        cb_donem = menu(load_frame, {QStringLiteral("I. Dönem"), QStringLiteral("II. Dönem")}, 110, 30, yesil);
        cb_yazili = menu(load_frame, {QStringLiteral("1. Yazılı"), QStringLiteral("2. Yazılı"), QStringLiteral("3. Yazılı"),
                                      QStringLiteral("4. Yazılı"), QStringLiteral("5. Yazılı")},
                         100, 30, yesil);
        // The term menu starts from the `egitim_yili_donem` setting. The exam-number menu starts
        // at its first item.
        ayarla(cb_donem, q(ayar_getir("egitim_yili_donem", "I. Dönem")));
        connect(cb_load_program, &QComboBox::textActivated, this,
                [this](const QString& s) { koru("kayitli_program_secildi", [&] { kayitli_program_secildi(s); }); });
        btn_kaydet_ust = buton(load_frame, QStringLiteral("Kaydet/Güncelle"), QStringLiteral("#2fa572"), QStringLiteral("#217a54"), 16, true, 120, 30);
        kit::en_az_genislik(btn_kaydet_ust, 120);
        btn_kaydet_ust->setMaximumWidth(150);
        btn_sil_ust = buton(load_frame, QStringLiteral("Sil"), QStringLiteral("#ae3a3a"), QStringLiteral("#8c2e2e"), 16, true, 60, 30);
        btn_pdf_ust = buton(load_frame, QStringLiteral("PDF Hazırla"), QStringLiteral("#d48c00"), QStringLiteral("#b07500"), 16, true, 100, 30);
        kit::en_az_genislik(btn_pdf_ust, 60);
        btn_pdf_ust->setMaximumWidth(120);
        connect(btn_kaydet_ust, &QPushButton::clicked, this, [this] { koru("programi_kaydet", [&] { programi_kaydet(); }); });
        connect(btn_sil_ust, &QPushButton::clicked, this, [this] { koru("kayitli_program_sil", [&] { kayitli_program_sil(); }); });
        connect(btn_pdf_ust, &QPushButton::clicked, this, [this] { koru("pdf_hazirla", [&] { pdf_hazirla(); }); });
        h->addSpacing(4);
        h->addWidget(cb_load_program, 1);
        h->addWidget(cb_donem);
        h->addWidget(cb_yazili);
        hb->addWidget(btn_kaydet_ust);
        hb->addWidget(btn_sil_ust);
        hb->addWidget(btn_pdf_ust);
    }
    // Düzenleme çubuğu
    edit_frame = kart_cercevesi(sag_panel, "edit_frame");
    {
        auto* h = new QHBoxLayout(edit_frame);
        h->setContentsMargins(5, 5, 5, 5);
        lbl_edit_baslik = new QLabel(QStringLiteral("Seçili Oturumu Düzenle:"), edit_frame);
        lbl_edit_baslik->setFont(kit::yazi_tipi(15, true));
        lbl_edit_baslik->setStyleSheet(QStringLiteral("color:#2fa572;background:transparent;border:none;"));
        lbl_secili_ders = etiket(edit_frame, QStringLiteral("Lütfen tablodan bir satıra tıklayın"), 15, false);
        lbl_secili_ders->setMinimumWidth(40);
        lbl_secili_ders->setWordWrap(true);  // dar satırda alta geçer, kesilmez
        cb_edit_gun = menu(edit_frame, sayilar(1, 31, 2), 50, 24);
        cb_edit_ay = menu(edit_frame, sayilar(1, 12, 2), 50, 24);
        cb_edit_yil = menu(edit_frame, sayilar(2024, 2034, 4), 65, 24);
        ayarla(cb_edit_gun, QStringLiteral("%1").arg(bugun.day(), 2, 10, QLatin1Char('0')));
        ayarla(cb_edit_ay, QStringLiteral("%1").arg(bugun.month(), 2, 10, QLatin1Char('0')));
        ayarla(cb_edit_yil, QString::number(bugun.year()));
        cb_edit_saat = menu(edit_frame, ders_saatleri, 75, 24);
        btn_guncelle = buton(edit_frame, QStringLiteral("Güncelle"), QStringLiteral("#1f538d"), QStringLiteral("#143d66"), 15, true, 90, 26);
        connect(btn_guncelle, &QPushButton::clicked, this, [this] { koru("secili_satiri_guncelle", [&] { secili_satiri_guncelle(); }); });
        h->addWidget(lbl_edit_baslik);
        h->addWidget(lbl_secili_ders, 1);
        for (QWidget* w : std::initializer_list<QWidget*>{cb_edit_gun, cb_edit_ay, cb_edit_yil, cb_edit_saat, btn_guncelle}) h->addWidget(w);
    }
    // Kept hidden until the calendar has rows; `sag_duzeni_kur` decides its visibility after that.
    edit_frame->hide();

    // Izgara
    table_container = new QWidget(sag_panel);
    table_container->installEventFilter(this);
    // Horizontal size is ignored so a wide grid never forces the window wider; the scroll bars
    // cover the overflow.
    table_container->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    auto* tg = new QGridLayout(table_container);
    tg->setContentsMargins(15, 5, 15, 5);
    tg->setSpacing(0);
    tg->setRowStretch(1, 1);
    tg->setColumnStretch(1, 1);
    // A fixed corner cell, a header that scrolls only sideways, a left column that scrolls only
    // vertically, and the main cells that scroll both ways.
    top_left_canvas = new TakvimTuvali(table_container);
    header_canvas = new TakvimTuvali(table_container);
    left_canvas = new TakvimTuvali(table_container);
    main_canvas = new TakvimTuvali(table_container);
    top_left_canvas->setObjectName(QStringLiteral("top_left_canvas"));
    header_canvas->setObjectName(QStringLiteral("header_canvas"));
    left_canvas->setObjectName(QStringLiteral("left_canvas"));
    main_canvas->setObjectName(QStringLiteral("main_canvas"));
    // The corner size matches the left column's 95 px width and the header's 45 px height, so the
    // four canvases line up.
    top_left_canvas->setFixedSize(95, 45);
    header_canvas->setFixedHeight(45);
    left_canvas->setFixedWidth(95);
    for (TakvimTuvali* tv : {top_left_canvas, header_canvas, left_canvas, main_canvas}) tv->arka_plan_ayarla(renkler::renk(renkler::RENK_ANA_ARKAPLAN));
    tg->addWidget(top_left_canvas, 0, 0);
    tg->addWidget(header_canvas, 0, 1);
    tg->addWidget(left_canvas, 1, 0);
    tg->addWidget(main_canvas, 1, 1);
    v_scroll = new QScrollBar(Qt::Vertical, table_container);
    h_scroll = new QScrollBar(Qt::Horizontal, table_container);
    tg->addWidget(v_scroll, 1, 2);
    tg->addWidget(h_scroll, 2, 1);
    // The vertical bar moves the main canvas's y, keeping its x, and the left column's y.
    connect(v_scroll, &QScrollBar::valueChanged, this, [this](int v) {
        main_canvas->kayma_ayarla(QPoint(main_canvas->kayma().x(), v));
        left_canvas->kayma_ayarla(QPoint(0, v));
    });
    connect(h_scroll, &QScrollBar::valueChanged, this, [this](int v) {
        main_canvas->kayma_ayarla(QPoint(v, main_canvas->kayma().y()));
        header_canvas->kayma_ayarla(QPoint(v, 0));
    });
    // When the main canvas scrolls itself, the bars follow with signals blocked. Otherwise their
    // `valueChanged` handlers would set the offsets a second time.
    connect(main_canvas, &TakvimTuvali::kaydi, this, [this] {
        QSignalBlocker b1(v_scroll), b2(h_scroll);
        v_scroll->setValue(main_canvas->kayma().y());
        h_scroll->setValue(main_canvas->kayma().x());
        left_canvas->kayma_ayarla(QPoint(0, main_canvas->kayma().y()));
        header_canvas->kayma_ayarla(QPoint(main_canvas->kayma().x(), 0));
    });
    // Mouse press, move, release and wheel on these two canvases go through `eventFilter`.
    for (TakvimTuvali* tv : {left_canvas, main_canvas}) tv->installEventFilter(this);

    // The right panel's order from top to bottom is: header, full-screen tools, save bar, edit
    // bar, grid. The grid takes the extra height.
    sag_duzen_->addWidget(header_container);
    sag_duzen_->addWidget(fs_tools_container);
    sag_duzen_->addWidget(load_frame);
    sag_duzen_->addWidget(edit_frame);
    sag_duzen_->addWidget(table_container, 1);
    load_frame->setContentsMargins(0, 0, 0, 0);
}

// Sağ paneli kayıt ve düzenleme çubuklarının yerleriyle yeniden dizer.
void SinavProgramiEkrani::sag_duzeni_kur() {
    // Both bars are removed from both layouts first, so each ends up in exactly one layout
    // whichever mode is active.
    const bool bos = model_.oturumlar().empty();
    for (QWidget* w : {static_cast<QWidget*>(load_frame), static_cast<QWidget*>(edit_frame)}) {
        sag_duzen_->removeWidget(w);
        fs_duzen_->removeWidget(w);
    }
    auto sarmala = [](QWidget* w, int sol, int sag) {
        // Kenar boşlukları çerçevenin kendi düzeninde değil, yerleşimde verilir.
        w->setProperty("kenar", QPoint(sol, sag));
    };
    // In full screen the edit bar goes in the left column and the save bar in the right column of
    // the tools grid, beside each other above the grid.
    if (is_fullscreen) {
        fs_tools_container->show();
        fs_duzen_->addWidget(edit_frame, 0, 0);
        fs_duzen_->addWidget(load_frame, 0, 1);
        edit_frame->setVisible(!bos);
    } else {
        fs_tools_container->hide();
        // In normal mode the bars go back into the panel right after the tools container, save bar
        // first. The edit bar is visible only when there are rows.
        const int i = sag_duzen_->indexOf(fs_tools_container);
        sag_duzen_->insertWidget(i + 1, load_frame);
        sag_duzen_->insertWidget(i + 2, edit_frame);
        edit_frame->setVisible(!bos);
        // The tools grid made the bars children of its container, so they are given back to
        // `sag_panel` and their positions recomputed from the current indexes.
        load_frame->setParent(sag_panel);
        edit_frame->setParent(sag_panel);
        sag_duzen_->insertWidget(sag_duzen_->indexOf(fs_tools_container) + 1, load_frame);
        sag_duzen_->insertWidget(sag_duzen_->indexOf(load_frame) + 1, edit_frame);
        load_frame->show();
        edit_frame->setVisible(!bos);
    }
    (void)sarmala;
    // Normal mode has 15 px side margins on the panel and none on the header. Full screen has none
    // on the panel and 5 px on the header.
    sag_duzen_->setContentsMargins(is_fullscreen ? 0 : 15, 0, is_fullscreen ? 0 : 15, 0);
    auto* hc = static_cast<QHBoxLayout*>(header_container->layout());
    hc->setContentsMargins(is_fullscreen ? 5 : 0, 5, is_fullscreen ? 5 : 0, 5);
    static_cast<QGridLayout*>(table_container->layout())->setContentsMargins(0, 5, 0, 5);
    fs_duzen_->setContentsMargins(0, 5, 0, 5);
}

void SinavProgramiEkrani::verileri_yukle() {
    // Old class checkboxes are deleted later, since they may still be handling an event; their
    // layout items are deleted at once.
    while (QLayoutItem* it = siniflar_duzen_->takeAt(0)) {
        if (it->widget()) it->widget()->deleteLater();
        delete it;
    }
    sinif_cbs.clear();
    // The model is emptied before the read, so a failed read leaves empty lists rather than the
    // old classes.
    model_.ana_verileri_ayarla({}, {});
    try {
        auto [dersler, siniflar] = CizelgeKayitlari::temel_verileri_getir();
        std::vector<DersKaydi> ders_listesi;
        for (const auto& d : dersler)
            ders_listesi.push_back(DersKaydi{d.id, d.ders_adi, static_cast<int>(d.zorluk_ya_da_varsayilan()),
                                               static_cast<int>(d.bayrak_ya_da_varsayilan())});
        std::vector<std::string> sinif_adlari;
        for (const auto& sinif : siniflar) sinif_adlari.push_back(sinif.sinif_adi);
        model_.ana_verileri_ayarla(std::move(ders_listesi), std::move(sinif_adlari));
        for (size_t i = 0; i < model_.siniflar().size(); ++i) {
            const auto& ad_ = model_.siniflar()[i];
            auto* cb = new QCheckBox(q(ad_), scroll_siniflar->widget());
            sinif_kutusu_gorunumu(cb);
            // Two checkboxes per row, in the model's class order: class i goes to row i / 2,
            // column i % 2.
            siniflar_duzen_->addWidget(cb, static_cast<int>(i / 2), static_cast<int>(i % 2), Qt::AlignLeft);
            sinif_cbs.push_back(cb);
        }
        QStringList degerler{TUM_MUFREDAT};
        // After the "whole curriculum" entry, each course is listed as "name (Z<difficulty>)", for
        // example "MATEMATİK (Z3)". `sepete_ekle` later strips that suffix.
        for (const auto& d : model_.dersler()) degerler << q(d.ad) + QStringLiteral(" (Z%1)").arg(d.zorluk);
        cb_ders->clear();
        if (!model_.dersler().empty()) {
            cb_ders->addItems(degerler);
            cb_ders->setCurrentIndex(0);
        } else {
            // With no courses, the menu holds only `ONCE_DERS_EKLE`, which `sepete_ekle` ignores.
            cb_ders->addItem(ONCE_DERS_EKLE);
        }
    } catch (const std::exception& e) {
        // Boş liste "okulda sınıf yok" sanılmasın: neden gösterilir.
        konsola("Sınıf ve ders listesi okunamadı", e);
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Sınıf ve ders listesi okunamadı:\n") + q(e.what()), 5000);
    }
}

void SinavProgramiEkrani::sure_degisti(const QString& secim) {
    // The first hours always go back to "2. Ders" and "3. Ders". With two exams a day the second
    // hours become "6. Ders" and "7. Ders".
    const bool iki = secim == QStringLiteral("2 Sınav");
    cb_saat1_1->setCurrentText(QStringLiteral("2. Ders"));
    cb_saat2_1->setCurrentText(QStringLiteral("3. Ders"));
    if (iki) {
        cb_saat1_2->setCurrentText(QStringLiteral("6. Ders"));
        cb_saat2_2->setCurrentText(QStringLiteral("7. Ders"));
    } else {
        // With one exam a day, "Zorla" is unchecked as well as hidden, so the planner never
        // receives it set.
        chk_zorla->setChecked(false);
    }
    cb_saat1_2->setVisible(iki);
    cb_saat2_2->setVisible(iki);
    chk_zorla->setVisible(iki);
}

// Each switch sets the other to its own negation, so one is always on after a click. Clicking the
// active "same course" switch off turns "different course" on.
void SinavProgramiEkrani::on_sw_ortak() { sw_bagimsiz_sinav->setChecked(!sw_ortak_sinav->isChecked()); }
void SinavProgramiEkrani::on_sw_bagimsiz() { sw_ortak_sinav->setChecked(!sw_bagimsiz_sinav->isChecked()); }

void SinavProgramiEkrani::tum_siniflari_sec_tetikle() {
    const bool on = chk_tum_siniflar->isChecked();
    for (QCheckBox* cb : sinif_cbs) cb->setChecked(on);
}

std::optional<int> SinavProgramiEkrani::winfo_containing(int rootX, int rootY) {
    const QPoint p(rootX, rootY);
    for (TakvimTuvali* tv : {main_canvas, left_canvas}) {
        if (!tv->isVisible()) continue;
        const QPoint yerel = tv->mapFromGlobal(p);
        if (!tv->rect().contains(yerel)) continue;
        // Row height comes from the last drawing, or 55 px if nothing has been drawn yet. A zero
        // or negative height gives no row.
        const int r = _last_dims ? _last_dims->r : 55;
        if (r <= 0) return std::nullopt;
        const int y = tv->tuval_noktasi(yerel).y();
        // Rows are counted from 1. Example: with a 55 px row height, canvas y 120 gives floor(120
        // / 55) + 1 = 3. A point outside both visible canvases gives nothing.
        return static_cast<int>(std::floor(static_cast<double>(y) / r)) + 1;
    }
    return std::nullopt;
}

std::pair<int, std::map<std::string, int>> SinavProgramiEkrani::okul_kapasite_ve_mevcutlari_getir() {
    try {
        return CizelgeKayitlari::okul_kapasite_ve_mevcutlarini_oku();
    } catch (const std::exception& e) {
        // Okunamayan kapasite 0 sayılmaz: işlem durur, neden gösterilir.
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Okul kapasitesi ve sınıf mevcutları okunamadı:\n") + q(e.what()), 5000);
        // After the warning the exception is rethrown, so callers stop instead of working with a
        // capacity of 0.
        throw;
    }
}

QRect SinavProgramiEkrani::hucre_alani() const {
    return QRect(main_canvas->mapToGlobal(QPoint(0, 0)), main_canvas->size());
}

std::vector<std::string> SinavProgramiEkrani::isaretli_siniflar() const {
    std::vector<std::string> secili;
    for (QCheckBox* cb : sinif_cbs)
        if (cb->isChecked()) secili.push_back(cb->text().toStdString());
    return secili;
}

void SinavProgramiEkrani::sinif_kutularini_temizle() {
    for (QCheckBox* cb : sinif_cbs) cb->setChecked(false);
    if (chk_tum_siniflar) {
        QSignalBlocker b(chk_tum_siniflar);
        chk_tum_siniflar->setChecked(false);
    }
}

MufredatKaynagi SinavProgramiEkrani::mufredat_kaynagi() {
    // Each call of the returned function queries the database for the given classes and course.
    return [](const std::vector<std::string>& siniflar, long long ders_id) {
        return CizelgeKayitlari::dersin_mufredat_durumlarini_getir(siniflar, ders_id);
    };
}

void SinavProgramiEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::SINAV_PROGRAMI, baslik, mesaj, sure);
}

void SinavProgramiEkrani::_create_tooltip(QWidget* widget, const QString& text) {
    // Gösterim eventFilter'da: girişte açılır, çıkışta yok edilir.
    widget->setProperty("takvim_ipucu", text);
    widget->installEventFilter(this);
}

void SinavProgramiEkrani::pdf_hazirla() {
    const auto& aktif_program_adi = model_.aktif_program_adi();
    // A PDF needs rows on screen and a saved calendar name. The name is passed as the program name
    // and becomes the PDF's title.
    if (model_.oturumlar().empty()) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                      QStringLiteral("PDF oluşturmak için ekranda listelenmiş bir sınav takvimi olmalıdır!"), 4000);
        return;
    }
    if (!aktif_program_adi || aktif_program_adi->empty()) {
        uyari_goster(QStringLiteral("Kayıt Gerekli"),
                     QStringLiteral("PDF çıktısı alabilmek için öncelikle hazırladığınız sınav takvimini kaydetmeniz gerekmektedir.\n\n"
                                    "Lütfen 'Kaydet/Güncelle' işlemini kullanarak takviminizi kaydedin. Belirlenen bu kayıt adı, "
                                    "aynı zamanda oluşturulacak PDF belgenizin ana başlığında yer alacaktır."));
        return;
    }
    try {
        pdf_secim_penceresi_ac(this, model_.oturumlar(), model_.siniflar(), *aktif_program_adi);
    } catch (const std::exception& e) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("PDF ekranı açılırken bir hata oluştu:\n") + q(e.what()), 5000);
    }
}

// ================================================================ geri alma

void SinavProgramiEkrani::gecmisi_kaydet() { model_.gecmisi_kaydet(); }

void SinavProgramiEkrani::geri_al() {
    // When the model has no earlier state to return to, nothing is redrawn.
    if (!model_.geri_al()) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Bilgi"), QStringLiteral("Geri alınacak bir işlem bulunmuyor."), 2000);
        return;
    }
    tabloyu_yenile();
    goster_otomatik_kapanan_uyari(QStringLiteral("Geri Alındı"), QStringLiteral("Son yapılan değişiklik geri alındı."), 1500);
}

void SinavProgramiEkrani::gecmisi_temizle() { model_.gecmisi_temizle(); }

// ================================================================ sepet

void SinavProgramiEkrani::sepeti_kaydet() { TakvimSepetServisi::sepeti_kaydet(model_); }

void SinavProgramiEkrani::sepeti_ciz() {
    // The delete callback gets the basket index of the clicked item.
    TakvimSepetServisi::sepeti_ciz(model_, sepet_scroll, this, [this](int i) { sepetten_sil(i); });
}

void SinavProgramiEkrani::sepeti_yukle() {
    try {
        // Okunamayan metin boş sepettir; saklı metin ilk değişikliğe kadar kalır.
        if (!TakvimSepetServisi::sepeti_yukle(model_)) return;
    } catch (const std::exception& e) {
        // Okunamayan ayar: boş sepet "sepet boş" sanılmasın.
        konsola("Sepet okunamadı", e);
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Sınav sepeti okunamadı:\n") + q(e.what()), 5000);
        return;
    }
    // The current basket is passed as "previous", so a failure restores the same basket.
    sepet_degisikligini_sakla(model_.sepet());
}

// Callers copy the basket, change the model, then call this. An exception from `sepeti_ciz` counts
// as a failed save: the model goes back to `onceki`, only the list is redrawn, and false tells the
// caller to skip its success message.
bool SinavProgramiEkrani::sepet_degisikligini_sakla(std::vector<SepetKalemi> onceki) {
    try {
        sepeti_ciz();
        return true;
    } catch (const std::exception& e) {
        // Saklanamayan değişiklik geri alınır: ekrandaki sepet saklı olandır.
        konsola("Sepet kaydedilemedi", e);
        model_.sepeti_ayarla(std::move(onceki));
        TakvimSepetServisi::sepet_listesini_ciz(model_, sepet_scroll, this, [this](int i) { sepetten_sil(i); });
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Sepet kaydedilemedi:\n") + q(e.what()), 5000);
        return false;
    }
}

void SinavProgramiEkrani::sepeti_temizle() {
    if (!evet_hayir_sor(QStringLiteral("Onay"), QStringLiteral("Sepetteki tüm sınav eşleşmelerini temizlemek istiyor musunuz?")))
        return;
    // The copy is taken before emptying so a failed save can restore it.
    auto onceki = model_.sepet();
    model_.sepeti_bosalt();
    if (!sepet_degisikligini_sakla(std::move(onceki))) return;
    goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), QStringLiteral("Sepet başarıyla temizlendi."), 2000);
}

void SinavProgramiEkrani::sepetten_sil(int idx) {
    auto onceki = model_.sepet();
    // `sepetten_cikar` returns the removed item. An index with no item returns nothing, and the
    // method stops without saving.
    const auto k = model_.sepetten_cikar(idx);
    if (!k) return;
    if (!sepet_degisikligini_sakla(std::move(onceki))) return;
    goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                  q("'" + k->ders.ad + "' dersi " + birlestir(k->siniflar) + " sepetinden silindi."), 3000);
}

void SinavProgramiEkrani::sepete_ekle() {
    using D = SepetEklemeSonucu::Durum;
    const auto secili = isaretli_siniflar();
    if (secili.empty()) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), QStringLiteral("Lütfen en az bir sınıf seçin."));
        return;
    }
    const QString secim = cb_ders->currentText();
    // The placeholder shown when there are no courses adds nothing.
    if (secim == ONCE_DERS_EKLE) return;
    auto onceki = model_.sepet();

    if (secim == TUM_MUFREDAT) {
        // Every course in the checked classes' curricula is added, grouped by level. `s.eklenen`
        // is the number of groups.
        const auto s = model_.tum_mufredati_ekle(secili, mufredat_kaynagi());
        if (s.durum != D::Eklendi) {
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Uyarı"),
                QStringLiteral("Seçilen sınıfların müfredatından eklenebilecek yeni bir ders bulunamadı.\n(Müfredatta yok, ortak sınav dışı veya zaten sepette)"),
                5000);
            return;
        }
        if (!sepet_degisikligini_sakla(std::move(onceki))) return;
        // Checkboxes are cleared only after a successful save, so a failed save keeps the
        // selection for another try.
        sinif_kutularini_temizle();
        goster_otomatik_kapanan_uyari(
            QStringLiteral("Başarılı"),
            QStringLiteral("Seçilen sınıfların müfredatında yer alan dersler, seviyelerine göre %1 farklı grup olarak sepete başarıyla eklendi.")
                .arg(s.eklenen),
            5000);
        return;
    }

    // Ders adı menü metninin son " (Z" öncesidir: adında " (Z" geçen ders
    // ("FİZİK (ZENGİNLEŞTİRİLMİŞ)") kendi adıyla eklenir.
    const int p = secim.lastIndexOf(QStringLiteral(" (Z"));
    const std::string ad = (p >= 0 ? secim.left(p) : secim).toStdString();
    const auto s = model_.dersi_ekle(secili, ad, mufredat_kaynagi());
    switch (s.durum) {
        // These results show no message; the first two come from states the checks above already
        // rule out.
        case D::SinifSecilmedi:
        case D::DersYok:
        case D::YeniDersYok:
            return;
        case D::MufredattaYok:
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Uyarı"),
                q("'" + ad + "' dersi seçilen sınıfların hiçbirinin müfredatında bulunmuyor veya ortak sınava dahil edilmemiş!\n\nİşlem iptal edildi."),
                5000);
            return;
        case D::Mukerrer:
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Mükerrer Kayıt"),
                q("Seçilen '" + ad + "' dersi, şu sınıfların sepetinde zaten ekli:\n\n" + birlestir(s.siniflar) +
                  "\n\nLütfen çakışan sınıfların işaretini kaldırıp tekrar deneyin."),
                6000);
            return;
        case D::Eklendi:
            break;
    }
    if (!sepet_degisikligini_sakla(std::move(onceki))) return;
    sinif_kutularini_temizle();
    std::string mesaj = "'" + ad + "' dersi " + std::to_string(s.kabul) + " sınıf için (" + std::to_string(s.eklenen) +
                        " grup halinde) sepete eklendi.";
    // `s.kabul` is the count of accepted classes and `s.eklenen` the number of groups. For a
    // successful add, `s.siniflar` holds the checked classes whose curriculum lacks the course.
    if (!s.siniflar.empty()) mesaj += "\n\nŞu sınıfların müfredatında yok:\n" + birlestir(s.siniflar);
    goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), q(mesaj), 6000);
}

// ================================================================ tarih yardımcıları

std::optional<std::chrono::year_month_day> SinavProgramiEkrani::tarih_oku(const std::string& tarih) {
    // Date parsing, weekday lookup and group load are handed to the `takvim` functions unchanged.
    return takvim::tarih_oku(tarih);
}

std::string SinavProgramiEkrani::_cached_gun_bul(const std::string& tarih_str) { return takvim::gun_bul(tarih_str); }

int SinavProgramiEkrani::grup_yuku(const SinavGrubu& g, const std::map<std::string, int>& mevcutlar) {
    return takvim::grup_yuku(g, mevcutlar);
}

// ================================================================ üretim

bool SinavProgramiEkrani::sepeti_kayitlarla_esitle() {
    // An empty basket passes. Read errors from the database propagate to the caller.
    if (model_.sepet().empty()) return true;
    auto [dersler, siniflar] = CizelgeKayitlari::temel_verileri_getir();
    std::vector<std::string> ders_adlari, sinif_adlari;
    for (const auto& d : dersler) ders_adlari.push_back(d.ders_adi);
    for (const auto& s : siniflar) sinif_adlari.push_back(s.sinif_adi);
    auto onceki = model_.sepet();
    // Removes basket items whose course or class is no longer in the database. When nothing was
    // removed, generation may go on.
    const SepetAyiklamasi a = model_.sepeti_ayikla(ders_adlari, sinif_adlari);
    if (a.bos()) return true;
    // If items were removed, the cut basket is saved and the user is warned. False stops
    // generation so the user sees the changed basket first.
    if (!sepet_degisikligini_sakla(std::move(onceki))) return false;
    std::string mesaj = "Sepetteki bazı dersler ya da sınıflar artık sistemde kayıtlı değil; sepetten çıkarıldılar:\n";
    if (!a.dersler.empty()) mesaj += "\nDersler: " + birlestir(a.dersler);
    if (!a.siniflar.empty()) mesaj += "\nSınıflar: " + birlestir(a.siniflar);
    mesaj += "\n\nTakvim oluşturulmadı. Lütfen sepeti kontrol edip yeniden deneyin.";
    goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), q(mesaj), 8000);
    return false;
}

void SinavProgramiEkrani::programi_olustur() {
    using D = UretimOnDenetimi::Durum;
    // Çalışan bir üretim varken (çift tıklama) ikinci bir üretim başlamaz;
    // düğme sonuç ya da hata işlenince yeniden açılır.
    auto kilit = kit::is_kilidi_al(btn_olustur);
    // A click while a run is still going gets no lock and returns. The lock is copied into both
    // result callbacks, which release it.
    if (!kilit) return;
    if (!sepeti_kayitlarla_esitle()) return;
    // The capacity check receives a function that reads capacity and class sizes on demand. A read
    // failure rethrows and stops generation.
    const auto denetim = model_.uretim_on_denetimi([this] { return okul_kapasite_ve_mevcutlari_getir(); });
    const int kapasite = denetim.kapasite.first;
    const std::map<std::string, int> mevcutlar = denetim.kapasite.second;
    switch (denetim.durum) {
        case D::SepetBos:
            goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), QStringLiteral("Lütfen sepete en az bir sınıf/ders ataması ekleyin!"));
            return;
        case D::KapasiteSifir:
            goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                          QStringLiteral("Okul kapasitesi 0 görünüyor. Lütfen Salon Yönetimi'nden salonların oturma planlarını hazırlayın."));
            return;
        case D::KapasiteYetersiz:
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Kapasite Yetersiz"),
                QStringLiteral("Kayıtlı öğrenci sayısı (%1), toplam salon kapasitesini (%2) aşmaktadır!\n\n"
                               "Lütfen Salon Yönetimi ekranından yeni salon ekleyin veya mevcut salon planlarını güncelleyin.")
                    .arg(denetim.toplam_ogrenci)
                    .arg(kapasite),
                6000);
            return;
        case D::Uygun:
            break;
    }
    // The start date is read as "dd.MM.yyyy", for example "05.03.2025". A date that does not
    // parse, such as 31.02, returns without a message.
    const auto baslangic = tarih_oku((cb_gun->currentText() + "." + cb_ay->currentText() + "." + cb_yil->currentText()).toStdString());
    if (!baslangic) return;
    const bool is_gunde_2 = cb_sure->currentText() == QStringLiteral("2 Sınav");
    const int ayni_seviye_mi = sw_ortak_sinav->isChecked() ? 1 : 0;
    const bool is_zorla = chk_zorla->isChecked();
    // The hour labels are copied now, so menu changes during the run do not affect how the result
    // is turned into rows.
    const QString s1_1 = cb_saat1_1->currentText(), s1_2 = cb_saat1_2->currentText(), s2_1 = cb_saat2_1->currentText(),
                  s2_2 = cb_saat2_2->currentText();
    // The background job gets its own copy of the basket and never reads `model_`.
    std::vector<SepetKalemi> sepet_kopya = model_.sepet();

    kit::IlerlemeAyarlari ay;
    ay.baslik = QStringLiteral("Takvim Oluşturuluyor...");
    ay.metin = QStringLiteral("Ortak Sınav Takvimi Hazırlanıyor\nLütfen Bekleyin...");
    ay.cerceve = kit::IlerlemeCercevesi::Panel;
    ay.cubuk = kit::IlerlemeCubugu::Belirsiz;
    ay.modal = true;
    ay.boyut = QSize(380, 150);
    ay.konum = QPoint(20, 20);
    ay.yazi_boyutu = 14;
    ay.yazi_rengi = QStringLiteral("#d48c00");
    auto* pencere = kit::ilerleme_penceresi(this, ay);
    if (pencere->cubuk()) pencere->cubuk()->setStyleSheet(QStringLiteral("QProgressBar::chunk{background:#2b9348;}"));
    // If the progress window is destroyed before the result arrives, `pp` becomes null and the
    // handlers skip deleting it.
    QPointer<QWidget> pp(pencere);

    // A copy of the hook is taken, so replacing the hook during a run does not affect this run.
    Planlayici motor = planlayici_kancasi();
    if (!motor) {
        motor = [](const std::vector<SepetKalemi>& s, int k, const std::map<std::string, int>& m,
                   std::chrono::year_month_day b, bool g2, int ayni, bool zorla) {
            return oturum_planlayici_calistir(s, k, m, b, g2, ayni, zorla);
        };
    }
    // The job runs off the UI thread. One of the two callbacks then runs on this widget, and each
    // releases the lock before handing the result to `koru`.
    arka_plan::arka_planda_calistir(
        [motor, sepet_kopya = std::move(sepet_kopya), kapasite, mevcutlar, b = *baslangic, is_gunde_2, ayni_seviye_mi,
         is_zorla]() { return motor(sepet_kopya, kapasite, mevcutlar, b, is_gunde_2, ayni_seviye_mi, is_zorla); },
        this,
        [this, pp, s1_1, s1_2, s2_1, s2_2, kilit](std::vector<SinavGunu> gunler) {
            kilit->birak();
            koru("on_program_success", [&] { on_program_success(pp, std::move(gunler), s1_1, s1_2, s2_1, s2_2); });
        },
        [this, pp, kilit](const std::string& hata) {
            kilit->birak();
            koru("on_program_error", [&] { on_program_error(pp, q(hata)); });
        });
}

void SinavProgramiEkrani::on_program_success(QWidget* progress_win, std::vector<SinavGunu> gecerli_gunler,
                                             const QString& s1_1, const QString& s1_2, const QString& s2_1,
                                             const QString& s2_2) {
    // The planned days become rows using the four hour labels. A null name marks the calendar as
    // unsaved, so PDF and row edits treat it as new until it is saved.
    model_.yeni_takvim(TakvimModeli::gunlerden_oturumlar(gecerli_gunler, s1_1.toStdString(), s1_2.toStdString(),
                                                        s2_1.toStdString(), s2_2.toStdString()),
                       std::nullopt);
    // Dropping the old sizes forces a fresh layout. The second redraw after 100 ms runs once the
    // window has applied the new sizes.
    _last_dims.reset();
    tabloyu_yenile();
    QPointer<SinavProgramiEkrani> self(this);
    QTimer::singleShot(100, this, [self] {
        if (!self) return;
        self->_last_dims.reset();
        self->hizli_boyut_guncelle(true);
    });
    ayarla(cb_load_program, KAYITLI_TAKVIMLER);
    // Pending events are processed first so the grid paints, then the progress window is deleted
    // before the success box opens.
    kit::girdisiz_olaylari_isle();
    if (progress_win) delete progress_win;
    bilgi_goster(QStringLiteral("Başarılı"),
                 QStringLiteral("Yeni sınav takvimi başarıyla oluşturuldu!\n\n💡 İPUCU:\n• Tablodaki ders bloklarını fareyle SÜRÜKLE-BIRAK yaparak boş satırlara taşıyabilir veya başka sınavlarla havada takas edebilirsiniz.\n• Takvimin en solundaki 'Tarih/Saat' hücresini sürükleyerek iki oturumu komple yer değiştirebilirsiniz.\n• Yaptığınız hatalı bir sürükleme işlemini, sağ üstteki '↩ Geri Al' butonuyla kolayca geri alabilirsiniz.\n• Tabloda bir satıra tıklayarak 'Seçili Oturumu Düzenle' bölümünden 'Tarih' ve 'Saat' değişikliği yapabilirsiniz.\n\nLütfen son kontrollerinizi yapıp 'Kaydet/Güncelle' butonuna basmayı unutmayın. Burada belirleyeceğiniz kayıt adı, çıktı alacağınız PDF raporlarının başlığında da kullanılacaktır!"));
}

void SinavProgramiEkrani::on_program_error(QWidget* progress_win, const QString& hata_mesaji) {
    if (progress_win) delete progress_win;
    // Messages containing "❌" list groups that did not fit and stay open until closed. Other
    // errors close on their own after 6 s.
    if (hata_mesaji.contains(QStringLiteral("❌")))
        uyari_goster(QStringLiteral("Takvime Sığmayan Gruplar Var"), hata_mesaji);
    else
        goster_otomatik_kapanan_uyari(QStringLiteral("Yerleşim Hatası"), hata_mesaji, 6000);
}

// ================================================================ kayıtlı takvimler

void SinavProgramiEkrani::kayitli_programlari_getir() {
    try {
        const auto adlar = CizelgeKayitlari::kayitli_program_adlarini_getir();
        cb_load_program->clear();
        for (const auto& a : adlar) cb_load_program->addItem(q(a));
        // After refilling, no saved calendar is selected; the menu shows `KAYITLI_TAKVIMLER` as a
        // placeholder.
        ayarla(cb_load_program, KAYITLI_TAKVIMLER);
    } catch (const std::exception& e) {
        // Liste eski ya da boş kalır: "kayıtlı takvim yok" sanılmasın.
        konsola("Kayıtlı takvimler listelenemedi", e);
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Kayıtlı takvimler listelenemedi:\n") + q(e.what()), 5000);
    }
}

void SinavProgramiEkrani::kayitli_program_secildi(const QString& secim) {
    // Placeholder texts and blank choices load nothing.
    if (secim == KAYITLI_TAKVIMLER || secim == QStringLiteral("Kayıtlı Takvim Yok") ||
        secim == QStringLiteral("Bir ortak sınav uygulama takvimi seçin") || secim.trimmed().isEmpty())
        return;
    try {
        const auto satirlar = CizelgeKayitlari::kayitli_program_detaylarini_getir(secim.toStdString());
        // No rows for that name leaves the current calendar unchanged.
        if (!satirlar) return;
        // The loaded name becomes the active name, so a later save offers an update of this
        // calendar.
        model_.yeni_takvim(model_.kayitli_satirlardan(*satirlar), secim.toStdString());
        _last_dims.reset();
        tabloyu_yenile();
        QPointer<SinavProgramiEkrani> self(this);
        QTimer::singleShot(100, this, [self] {
            if (!self) return;
            self->_last_dims.reset();
            self->hizli_boyut_guncelle(true);
        });
        ayarla(cb_load_program, secim);
        // "II. Dönem" is checked first because its text also contains "I. Dönem". "II. Dönem 2.
        // Yazılı Sınav Takvimi" sets term II and exam 2.
        if (secim.contains(QStringLiteral("II. Dönem")))
            cb_donem->setCurrentText(QStringLiteral("II. Dönem"));
        else if (secim.contains(QStringLiteral("I. Dönem")))
            cb_donem->setCurrentText(QStringLiteral("I. Dönem"));
        for (int i = 1; i <= 5; ++i) {
            const QString y = QStringLiteral("%1. Yazılı").arg(i);
            if (secim.contains(y)) {
                cb_yazili->setCurrentText(y);
                break;
            }
        }
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), QStringLiteral("'%1' takvimi başarıyla yüklendi.").arg(secim));
    } catch (const std::exception& e) {
        // Gösterilen takvim ve adı yerinde kalır; liste de onu gösterir.
        ayarla(cb_load_program, model_.aktif_program_adi() ? q(*model_.aktif_program_adi()) : KAYITLI_TAKVIMLER);
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Takvim yüklenirken hata oluştu:\n") + q(e.what()));
    }
}

void SinavProgramiEkrani::kayitli_program_sil() {
    // The name is the menu's shown text. With the placeholder shown, nothing is deleted.
    const QString ad_ = menu_metni(cb_load_program);
    if (ad_ == KAYITLI_TAKVIMLER || ad_.trimmed().isEmpty()) return;
    if (!evet_hayir_sor(QStringLiteral("Onay"), QStringLiteral("'%1' takvimini silmek istediğinize emin misiniz?").arg(ad_))) return;
    try {
        CizelgeKayitlari::kayitli_program_sil(ad_.toStdString());
        // After deleting, the calendar on screen is emptied and the saved-name list is read again.
        model_.takvimi_bosalt();
        kayitli_programlari_getir();
        tabloyu_yenile();
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), QStringLiteral("Sınav takvimi silindi."));
    } catch (const std::exception& e) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Silinirken hata oluştu:\n") + q(e.what()));
    }
}

void SinavProgramiEkrani::programi_kaydet() {
    if (model_.oturumlar().empty()) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), QStringLiteral("Kaydedilecek bir takvim yok!"));
        return;
    }
    QStringList saatsiz;
    // A row whose hour is still "Yeni Saat" blocks saving. Each such row is listed as "• date
    // (day)".
    for (const auto& [tarih, gun] : model_.saati_secilmemis_oturumlar()) saatsiz << q("• " + tarih + " (" + gun + ")");
    if (!saatsiz.isEmpty()) {
        goster_otomatik_kapanan_uyari(
            QStringLiteral("Saat Seçilmeyen Oturumlar Var"),
            QStringLiteral("Kayıt İşlemi İptal Edildi!\n\nAşağıdaki oturumların sınav saati seçilmemiş (Yeni Saat olarak kalmış). "
                           "Lütfen tablodan bu satırlara tıklayıp geçerli bir saat seçerek güncelleyin:\n\n") +
                saatsiz.join('\n'),
            7000);
        return;
    }
    // The name always comes from the two menus, for example "I. Dönem 1. Yazılı Sınav Takvimi".
    // `kayitli_program_secildi` reads the term and exam number back from it.
    const std::string isim = (cb_donem->currentText() + " " + cb_yazili->currentText() + " Sınav Takvimi").toStdString();

    // This read is outside the try below, so a failure reaches `koru` and stops the save.
    const auto [kapasite, mevcutlar] = okul_kapasite_ve_mevcutlari_getir();
    (void)kapasite;
    QStringList girdiler;
    for (const auto& b : model_.dengesiz_oturumlar(mevcutlar)) {
        const QString neden = b.az_grup ? QStringLiteral("Sadece %1 farklı ders var (En az 3 olmalı)").arg(b.grup_sayisi)
                                        : QStringLiteral("Öğrenci sayıları orantısız dağılmış");
        QStringList gruplar;
        for (const auto& [ders, sayi] : b.gruplar) gruplar << q(ders) + QStringLiteral(" (%1 Öğr.)").arg(sayi);
        girdiler << q("• " + b.tarih + " - " + b.saat + " -> ") + neden + QStringLiteral("\n   ") + gruplar.join(QStringLiteral(", "));
    }
    if (!girdiler.isEmpty()) {
        QString metin = QStringLiteral(
            "Takvimde öğrencilerin salonlara homojen dağıtılmasını zorlaştıracak oturumlar tespit edildi.\n\n"
            "İdeal bir dağılım için (yan yana oturan öğrencilerin farklı sınavlarda olabilmesi adına) öğrenci sayıları dengeli "
            "olan en az 4 farklı sınav grubunun bulunması tavsiye edilir.\n(Örn: Bir dersten 100 öğrenci sınava giriyorsa, o "
            "oturumdaki diğer derslerin toplamı da 100 civarı olmalıdır.)\n\nDengesiz Oturumlar:\n");
        // Only the first five unbalanced rows are listed. With seven, five are shown followed by
        // "... ve 2 oturum daha."
        metin += QStringList(girdiler.mid(0, 5)).join('\n');
        if (girdiler.size() > 5) metin += QStringLiteral("\n... ve %1 oturum daha.").arg(girdiler.size() - 5);
        metin += QStringLiteral("\n\nYine de takvimi mevcut haliyle kaydetmek istiyor musunuz?");
        if (!evet_hayir_sor(QStringLiteral("Dağılım Dengesi Uyarısı"), metin)) return;
    }
    const std::string zaman = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString();
    try {
        using D = KayitKarari::Durum;
        const auto& aktif_program_adi = model_.aktif_program_adi();
        std::optional<long long> eski_id;
        // The old id is looked up only when the shown calendar already has a saved name.
        if (aktif_program_adi) eski_id = CizelgeKayitlari::program_mevcut_mu(*aktif_program_adi);
        // The model chooses new, update, rename or overwrite from the current name, the new name
        // and their ids. Each choice except new asks for confirmation first.
        const auto karar = model_.kayit_karari(isim, eski_id, CizelgeKayitlari::program_mevcut_mu(isim));
        switch (karar.durum) {
            case D::UzerineYaz:
                if (!evet_hayir_sor(QStringLiteral("Güncelle"),
                                    q("'" + isim + "' adında başka bir takvim zaten mevcut.\n\nÜzerine yazmak istiyor musunuz?")))
                    return;
                break;
            case D::IsimDegistir:
                if (!evet_hayir_sor(QStringLiteral("İsim Değişikliği"),
                                    q("'" + *aktif_program_adi + "' takviminin adını '" + isim +
                                      "' olarak değiştirmek ve kaydetmek istiyor musunuz?")))
                    return;
                break;
            case D::Guncelle:
                if (!evet_hayir_sor(QStringLiteral("Güncelle"), q("'" + isim + "' takvimini güncellemek istiyor musunuz?"))) return;
                break;
            case D::Yeni:
                break;
        }
        // `karar.hedef` comes from the model's decision. The timestamp uses the "dd.MM.yyyy HH:mm"
        // format.
        CizelgeKayitlari::programi_kaydet(isim, zaman, model_.oturumlar(), karar.hedef);
        // The new name becomes the active name, and the menu then selects it.
        model_.kaydedildi(isim);
        kayitli_programlari_getir();
        ayarla(cb_load_program, q(isim));
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                      q("'" + isim + "' başarıyla kaydedildi/güncellendi!\nArtık Dağıtım sihirbazında kullanılabilir."));
    } catch (const std::exception& e) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Veritabanı hatası:\n") + q(e.what()));
    }
}

// ================================================================ ızgara

double SinavProgramiEkrani::dikey_kesir() const {
    // Vertical position as a share of the full drawn height. Example: offset 300 in a 1200 px
    // region gives 0.25. A zero height gives 0.
    const int h = main_canvas->bolge().height();
    return h > 0 ? static_cast<double>(main_canvas->kayma().y()) / h : 0.0;
}

void SinavProgramiEkrani::dikey_tasi(double kesir) {
    // The opposite of `dikey_kesir`: 0.25 of 1200 px sets y to 300. The left column follows the
    // main canvas's resulting y.
    const int y = static_cast<int>(kesir * main_canvas->bolge().height());
    main_canvas->kayma_ayarla(QPoint(main_canvas->kayma().x(), y));
    left_canvas->kayma_ayarla(QPoint(0, main_canvas->kayma().y()));
}

void SinavProgramiEkrani::dikey_kaydir(int birim) {
    // One unit is a tenth of the visible height, at least 1 px. Negative units scroll up.
    const int adim = std::max(1, main_canvas->height() / 10);
    main_canvas->kayma_ayarla(main_canvas->kayma() + QPoint(0, birim * adim));
    left_canvas->kayma_ayarla(QPoint(0, main_canvas->kayma().y()));
}

void SinavProgramiEkrani::hizli_boyut_guncelle(bool /*force*/) {
    const auto& oturumlar = model_.oturumlar();
    // The add-row frame is created once, the first time there are rows, and then reused by each
    // drawing.
    if (!oturumlar.empty() && !add_frame)
        add_frame = satir_ekle_cercevesi_kur(left_canvas, [this] { koru("yeni_slot_ekle", [&] { yeni_slot_ekle(); }); });
    const TakvimIzgarasi izgara{top_left_canvas, header_canvas, left_canvas, main_canvas, table_container};
    // Menüde olmayan palet adı (yer tutucu) bilinmeyen ad sayılır.
    const TakvimGorunumu gorunum{zoom_factor, is_fullscreen, cb_palet ? cb_palet->currentText() : QString()};
    // Sizes are stored only when drawing returns them. Click and hover mapping use the last stored
    // sizes.
    if (auto olculer = takvimi_ciz(oturumlar, model_.siniflar(), izgara, gorunum, add_frame)) _last_dims = *olculer;
    kaydirma_cubuklarini_guncelle();
}

void SinavProgramiEkrani::kaydirma_cubuklarini_guncelle() {
    // Kaydırma çubukları tuvalin bölgesini ve görünen boyunu izler.
    const QSize b = main_canvas->bolge();
    // Example: region 1200 px tall in a 400 px view gives a range of 0–800, a page step of 400 and
    // a single step of 40. A region smaller than the view gives range 0.
    v_scroll->setRange(0, std::max(0, b.height() - main_canvas->height()));
    v_scroll->setPageStep(std::max(1, main_canvas->height()));
    v_scroll->setSingleStep(std::max(1, main_canvas->height() / 10));
    h_scroll->setRange(0, std::max(0, b.width() - main_canvas->width()));
    h_scroll->setPageStep(std::max(1, main_canvas->width()));
    // The current offset is set again after the size change.
    main_canvas->kayma_ayarla(main_canvas->kayma());
}

void SinavProgramiEkrani::secim_etiketini_esitle() {
    // Seçim bırakıldıysa etiket artık bir satırı göstermez.
    if (model_.secili_satir() || !lbl_secili_ders) return;
    const QString metin = lbl_secili_ders->text();
    if (metin != QStringLiteral("Lütfen tablodan bir satıra tıklayın") &&
        metin != QStringLiteral("Lütfen aşağıdaki tablodan bir satıra tıklayın"))
        lbl_secili_ders->setText(QStringLiteral("Lütfen tablodan bir satıra tıklayın"));
}

void SinavProgramiEkrani::tabloyu_yenile() {
    secim_etiketini_esitle();
    // The scroll share is taken before the relayout, so the view can return to the same place
    // after redrawing.
    const double kesir = dikey_kesir();
    sag_duzeni_kur();
    const bool bos = model_.oturumlar().empty();
    for (QWidget* w : std::initializer_list<QWidget*>{top_left_canvas, header_canvas, left_canvas, main_canvas, v_scroll, h_scroll})
        w->setVisible(!bos);
    // An empty calendar hides the canvases, the scroll bars and the edit bar, and draws nothing.
    if (bos) {
        edit_frame->hide();
        return;
    }
    fs_btn_frame->show();
    lbl_edit_baslik->setText(is_fullscreen ? QStringLiteral("Sçl. Otrm. Dznl.:") : QStringLiteral("Seçili Oturumu Düzenle:"));

    // Aynı (tarih, saat) oturumlarını birleştir, tarihe ve saat numarasına göre sırala.
    model_.birlestir_ve_sirala();

    kit::girdisiz_olaylari_isle();
    hizli_boyut_guncelle(true);
    // Wheel forwarding is bound to the add-row frame only once, on the first drawing that has it.
    if (add_frame && !tekerlek_bagli_) {
        bind_mouse_scroll(add_frame);
        tekerlek_bagli_ = true;
    }
    QPointer<SinavProgramiEkrani> self(this);
    // The redraw after 50 ms picks up sizes settled by the layout. Position is restored after 100
    // ms, and only when the view was not at the top.
    QTimer::singleShot(50, this, [self] {
        if (self) self->hizli_boyut_guncelle(true);
    });
    if (kesir > 0)
        QTimer::singleShot(100, this, [self, kesir] {
            if (self) self->dikey_tasi(kesir);
        });
}

void SinavProgramiEkrani::zoom_in() {
    // Zooming in has no upper limit.
    zoom_factor += 0.12;
    hizli_boyut_guncelle(true);
}

void SinavProgramiEkrani::zoom_out() {
    if (zoom_factor > 0.4 + 1e-9) {
        // Rounded to two decimals so repeated steps do not drift: 1.0, 0.88, 0.76, 0.64, 0.52,
        // 0.40, and there it stops.
        zoom_factor = std::round((zoom_factor - 0.12) * 100.0) / 100.0;
        hizli_boyut_guncelle(true);
    }
}

void SinavProgramiEkrani::on_container_configure() {
    // Only in full-screen mode. Each resize restarts the 100 ms single-shot timer, so a burst of
    // resizes gives one redraw.
    if (!is_fullscreen) return;
    if (!_resize_timer) {
        _resize_timer = new QTimer(this);
        _resize_timer->setSingleShot(true);
        connect(_resize_timer, &QTimer::timeout, this, [this] { koru("boyut", [&] { hizli_boyut_guncelle(true); }); });
    }
    _resize_timer->start(100);
}

void SinavProgramiEkrani::bekleme_penceresi_kapat() {
    // Deleted later, since it may still be processing its own events.
    if (bekleme_) bekleme_->deleteLater();
    bekleme_ = nullptr;
}

void SinavProgramiEkrani::toggle_fullscreen() {
    // The left panel's visibility decides the direction: visible means entering full screen.
    const bool gir = sol_panel->isVisible();
    auto* w = new AkilliToplevel(ana_pencere(), Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setWindowTitle(QStringLiteral("Lütfen Bekleyin"));
    w->setGeometry(20, 20, 380, 150);
    w->setModal(true);
    auto* v = new QVBoxLayout(w);
    auto* l = new QLabel(gir ? QStringLiteral("Tam Ekran Hazırlanıyor...\nLütfen Bekleyin.")
                             : QStringLiteral("Arayüz Geri Yükleniyor...\nLütfen Bekleyin."),
                         w);
    l->setFont(kit::yazi_tipi(19, true));
    l->setStyleSheet(QStringLiteral("color:#d48c00;"));
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
    w->show();
    // Pending events are processed so the waiting window paints before the layout work starts.
    kit::girdisiz_olaylari_isle();
    bekleme_ = w;
    QPointer<SinavProgramiEkrani> self(this);
    // The switch runs after 50 ms, when the waiting window is on screen. If the screen has been
    // destroyed by then, nothing happens.
    QTimer::singleShot(50, this, [self, gir] {
        if (!self) return;
        auto* s = self.data();
        try {
            auto* ana = static_cast<QGridLayout*>(s->layout());
            if (gir) {
                s->sol_panel->hide();
                ana->setColumnMinimumWidth(0, 0);
                ana->setHorizontalSpacing(0);
                s->btn_tam_ekran->setText(QStringLiteral("🗗 Daralt"));
                s->btn_pdf_ust->setText(QStringLiteral("PDF"));
                // The value returned by `en_az_genislik` becomes the fixed width: at least 60 px
                // for "PDF" and 100 px for "PDF Hazırla".
                s->btn_pdf_ust->setFixedWidth(kit::en_az_genislik(s->btn_pdf_ust, 60));
                s->btn_zoom_in->show();
                s->btn_zoom_out->show();
                s->is_fullscreen = true;
                // The main window's own left panel and content gap are switched too, when the
                // context provides them.
                if (s->baglam_ && s->baglam_->sol_panel) s->baglam_->sol_panel->hide();
                if (s->baglam_ && s->baglam_->icerik_boslugu_ayarla) s->baglam_->icerik_boslugu_ayarla(0);
            } else {
                ana->setColumnMinimumWidth(0, 250);
                ana->setHorizontalSpacing(10);
                s->sol_panel->show();
                s->btn_tam_ekran->setText(QStringLiteral("🗖 Tam Ekran"));
                s->btn_pdf_ust->setText(QStringLiteral("PDF Hazırla"));
                s->btn_pdf_ust->setFixedWidth(kit::en_az_genislik(s->btn_pdf_ust, 100));
                s->btn_zoom_in->hide();
                s->btn_zoom_out->hide();
                s->is_fullscreen = false;
                // Leaving full screen always resets zoom to 1.0.
                s->zoom_factor = 1.0;
                if (s->baglam_ && s->baglam_->sol_panel) s->baglam_->sol_panel->show();
                if (s->baglam_ && s->baglam_->icerik_boslugu_ayarla) s->baglam_->icerik_boslugu_ayarla(20);
            }
            s->lbl_edit_baslik->setText(s->is_fullscreen ? QStringLiteral("Sçl. Otrm. Dznl.:") : QStringLiteral("Seçili Oturumu Düzenle:"));
            kit::girdisiz_olaylari_isle();
            s->_last_dims.reset();
            s->tabloyu_yenile();
            s->hizli_boyut_guncelle(true);
            // Redraws at 100 ms and 250 ms cover sizes that settle late. The waiting window closes
            // after the last redraw.
            QTimer::singleShot(100, s, [self] {
                if (!self) return;
                koru("tam ekran", [&] {
                    self->_last_dims.reset();
                    self->hizli_boyut_guncelle(true);
                });
            });
            QTimer::singleShot(250, s, [self] {
                if (!self) return;
                koru("tam ekran", [&] {
                    self->_last_dims.reset();
                    self->hizli_boyut_guncelle(true);
                });
                self->bekleme_penceresi_kapat();
            });
        } catch (const std::exception& e) {
            // On failure the waiting window is closed and the mode may be half switched.
            std::fprintf(stderr, "Tam ekran hatası: %s\n", e.what());
            s->bekleme_penceresi_kapat();
        }
    });
}

void SinavProgramiEkrani::bind_mouse_scroll(QWidget* widget) {
    if (!widget) return;
    widget->installEventFilter(this);
    // Only children present at this moment get the filter; widgets added later do not.
    for (QWidget* c : widget->findChildren<QWidget*>()) c->installEventFilter(this);
}

void SinavProgramiEkrani::_mouse_scroll(int delta) {
    // One wheel notch is 120. A delta of 120 gives -1 (up) and -240 gives 2 (down). Deltas under
    // 120, as from touchpads, truncate to 0 and are dropped.
    const int birim = static_cast<int>(-delta / 120.0);
    if (birim != 0) dikey_kaydir(birim);
}

void SinavProgramiEkrani::on_main_canvas_click(const QPoint& yerel, const QPoint& ekran) {
    surukle_motoru->kalan_etiketi_kaldir();
    if (!_last_dims) return;
    const auto& current_schedule = model_.oturumlar();
    const auto& tum_siniflar = model_.siniflar();
    const QPoint p = main_canvas->tuval_noktasi(yerel);
    // Cell from canvas coordinates. Example: column width 80, row height 55, point (170, 120)
    // gives column 2, row 2. Points outside the rows or class columns do nothing.
    const int sutun = static_cast<int>(std::floor(static_cast<double>(p.x()) / _last_dims->c));
    const int satir = static_cast<int>(std::floor(static_cast<double>(p.y()) / _last_dims->r));
    if (satir < 0 || satir >= static_cast<int>(current_schedule.size()) || sutun < 0 ||
        sutun >= static_cast<int>(tum_siniflar.size()))
        return;
    const std::string& sinif = tum_siniflar[sutun];
    // A click on a cell of a group containing that column's class saves history and starts
    // dragging a copy of the group. The drag engine gets the row counted from 1.
    for (const auto& ev : current_schedule[satir].events) {
        if (std::find(ev.siniflar.begin(), ev.siniflar.end(), sinif) != ev.siniflar.end()) {
            const SinavGrubu kopya = ev;
            gecmisi_kaydet();
            surukle_motoru->on_drag_start(ekran, satir + 1, kopya);
            return;
        }
    }
    // A click on an empty cell selects the row for the edit bar instead.
    satir_duzenle(satir);
}

void SinavProgramiEkrani::on_left_canvas_click(const QPoint& yerel, const QPoint& ekran) {
    surukle_motoru->kalan_etiketi_kaldir();
    if (!_last_dims) return;
    const auto& current_schedule = model_.oturumlar();
    const QPoint p = left_canvas->tuval_noktasi(yerel);
    const int satir = static_cast<int>(std::floor(static_cast<double>(p.y()) / _last_dims->r));
    if (satir < 0 || satir >= static_cast<int>(current_schedule.size())) return;
    const int ym = p.y() - satir * _last_dims->r;
    // On a row with no groups, the 30 × 30 area 5–35 px from the row's top-left corner deletes the
    // row.
    if (current_schedule[satir].events.empty() && p.x() > 5 && p.x() < 35 && ym > 5 && ym < 35) {
        slot_sil(satir);
        return;
    }
    // Every other click saves history first, so the row drag can be undone.
    gecmisi_kaydet();
    surukle_motoru->on_slot_drag_start(ekran, satir);
}

void SinavProgramiEkrani::on_canvas_motion(const QPoint& yerel, const QPoint& ekran) {
    // During a cell drag, movement goes to the drag engine and the cursor is left alone.
    if (surukle_motoru->drag_data()) {
        surukle_motoru->on_drag_motion(ekran);
        return;
    }
    if (!_last_dims) return;
    const auto& current_schedule = model_.oturumlar();
    const auto& tum_siniflar = model_.siniflar();
    const QPoint p = main_canvas->tuval_noktasi(yerel);
    const int sutun = static_cast<int>(std::floor(static_cast<double>(p.x()) / _last_dims->c));
    const int satir = static_cast<int>(std::floor(static_cast<double>(p.y()) / _last_dims->r));
    bool el = false;
    if (satir >= 0 && satir < static_cast<int>(current_schedule.size()) && sutun >= 0 &&
        sutun < static_cast<int>(tum_siniflar.size())) {
        for (const auto& ev : current_schedule[satir].events)
            if (std::find(ev.siniflar.begin(), ev.siniflar.end(), tum_siniflar[sutun]) != ev.siniflar.end()) el = true;
    }
    // A hand cursor marks cells that belong to a group, meaning they can be dragged.
    main_canvas->setCursor(el ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SinavProgramiEkrani::on_left_canvas_motion(const QPoint& yerel, const QPoint& ekran) {
    if (surukle_motoru->slot_drag_data()) {
        surukle_motoru->on_slot_drag_motion(ekran);
        return;
    }
    if (!_last_dims) return;
    const auto& current_schedule = model_.oturumlar();
    const int satir = static_cast<int>(std::floor(static_cast<double>(left_canvas->tuval_noktasi(yerel).y()) / _last_dims->r));
    // Any cursor position on an existing row gets a hand cursor, since any row can be dragged.
    left_canvas->setCursor(satir >= 0 && satir < static_cast<int>(current_schedule.size()) ? Qt::PointingHandCursor
                                                                                            : Qt::ArrowCursor);
}

bool SinavProgramiEkrani::eventFilter(QObject* nesne, QEvent* olay) {
    try {
        // Both entering and leaving delete the current tooltip; entering then creates a new one.
        // The event is not consumed.
        if ((olay->type() == QEvent::Enter || olay->type() == QEvent::Leave) && nesne->property("takvim_ipucu").isValid()) {
            if (tooltip_) delete tooltip_.data();
            auto* w = static_cast<QWidget*>(nesne);
            if (olay->type() == QEvent::Enter) {
                auto* l = new QLabel(nesne->property("takvim_ipucu").toString(), nullptr,
                                     Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
                l->setAttribute(Qt::WA_DeleteOnClose);
                l->setFont(kit::yazi_tipi(13));
                l->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border:1px solid %2;padding:2px 4px;}")
                                     .arg(ad(renkler::RENK_KART), ad(renkler::RENK_METIN_ANA)));
                l->adjustSize();
                // The tooltip appears 15 px right of the widget's top-left corner and 28 px above
                // it.
                l->move(w->mapToGlobal(QPoint(15, -28)));
                l->show();
                tooltip_ = l;
            }
            return false;
        }
        if (nesne == cb_ders && olay->type() == QEvent::Wheel) {
            auto* we = static_cast<QWheelEvent*>(olay);
            // The course menu never scrolls natively. With one item or less, or when disabled, the
            // wheel is swallowed without a change.
            if (!cb_ders->isEnabled() || cb_ders->count() <= 1) return true;
            int i = cb_ders->findText(cb_ders->currentText());
            if (i < 0) i = 0;
            // Wheel up selects the previous item and wheel down the next, clamped to the first and
            // last item.
            i = we->angleDelta().y() > 0 ? std::max(0, i - 1) : std::min(cb_ders->count() - 1, i + 1);
            cb_ders->setCurrentIndex(i);
            return true;
        }
        if (nesne == table_container && olay->type() == QEvent::Resize) {
            QPointer<SinavProgramiEkrani> self(this);
            // Deferred to the next event-loop pass, when the container's new size has reached the
            // canvases.
            QTimer::singleShot(0, this, [self] {
                if (self) self->kaydirma_cubuklarini_guncelle();
            });
            on_container_configure();
            return false;
        }
        if (olay->type() == QEvent::Wheel && nesne != cb_ders) {
            auto* w = qobject_cast<QWidget*>(nesne);
            // The wheel over either canvas or anything inside them, such as the add-row frame,
            // scrolls the grid.
            if (w && (w == main_canvas || w == left_canvas || left_canvas->isAncestorOf(w) || main_canvas->isAncestorOf(w))) {
                _mouse_scroll(static_cast<QWheelEvent*>(olay)->angleDelta().y());
                return true;
            }
        }
        if (nesne == main_canvas || nesne == left_canvas) {
            const bool ana = nesne == main_canvas;
            switch (olay->type()) {
                case QEvent::MouseButtonPress: {
                    auto* me = static_cast<QMouseEvent*>(olay);
                    // Only the left button starts clicks and drags; other buttons pass through.
                    if (me->button() != Qt::LeftButton) return false;
                    const QPoint y = me->position().toPoint(), e = me->globalPosition().toPoint();
                    ana ? on_main_canvas_click(y, e) : on_left_canvas_click(y, e);
                    return true;
                }
                case QEvent::MouseMove: {
                    auto* me = static_cast<QMouseEvent*>(olay);
                    const QPoint y = me->position().toPoint(), e = me->globalPosition().toPoint();
                    // With the left button held, movement goes straight to the drag engine.
                    // Without it, only hover feedback updates.
                    if (me->buttons() & Qt::LeftButton)
                        ana ? surukle_motoru->on_drag_motion(e) : surukle_motoru->on_slot_drag_motion(e);
                    else
                        ana ? on_canvas_motion(y, e) : on_left_canvas_motion(y, e);
                    return true;
                }
                case QEvent::MouseButtonRelease: {
                    auto* me = static_cast<QMouseEvent*>(olay);
                    if (me->button() != Qt::LeftButton) return false;
                    const QPoint e = me->globalPosition().toPoint();
                    ana ? surukle_motoru->on_drag_release(e) : surukle_motoru->on_slot_drag_release(e);
                    return true;
                }
                default:
                    break;
            }
        }
    } catch (const std::exception& e) {
        // The error is reported and the event consumed so the widget does not act on a
        // half-handled event.
        isleyici_hatasi("Olay işlenemedi", QString::fromUtf8(e.what()));
        return true;
    }
    return QWidget::eventFilter(nesne, olay);
}

// ================================================================ satır düzenleme

void SinavProgramiEkrani::yeni_slot_ekle() {
    model_.satir_ekle(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    // The first row is added to an empty calendar, so the full refresh is needed to show the grid.
    // Later rows only need a redraw.
    if (model_.oturumlar().size() == 1) {
        tabloyu_yenile();   // boş listeden ilk satır: ızgarayı göster
    } else {
        hizli_boyut_guncelle(true);
    }
    QPointer<SinavProgramiEkrani> self(this);
    // After 10 ms the view scrolls to the bottom of the grid.
    QTimer::singleShot(10, this, [self] {
        if (self) self->dikey_tasi(1.0);
    });
}

void SinavProgramiEkrani::slot_sil(int idx) {
    const double kesir = dikey_kesir();
    // An index the model rejects leaves everything unchanged.
    if (!model_.satir_sil(idx)) return;
    secim_etiketini_esitle();
    if (model_.oturumlar().empty()) {
        tabloyu_yenile();   // son satır da gitti: boş görünüm (satır yükleme/üretimle yeniden doldurulur)
        return;
    }
    hizli_boyut_guncelle(true);
    QPointer<SinavProgramiEkrani> self(this);
    QTimer::singleShot(10, this, [self, kesir] {
        if (self) self->dikey_tasi(kesir);
    });
}

void SinavProgramiEkrani::satir_duzenle(int idx) {
    if (idx < 0 || idx >= static_cast<int>(model_.oturumlar().size())) return;
    model_.satir_sec(idx);
    const auto& o = model_.oturumlar()[idx];
    lbl_secili_ders->setText(q(o.tarih + " (" + o.gun + ") - " + o.saat));
    // Dates in "dd.MM.yyyy" fill the three date menus. Any other form leaves them unchanged. A
    // "Yeni Saat" hour becomes the hour menu's placeholder.
    const QStringList p = q(o.tarih).split('.');
    if (p.size() == 3) {
        ayarla(cb_edit_gun, p[0]);
        ayarla(cb_edit_ay, p[1]);
        ayarla(cb_edit_yil, p[2]);
    }
    ayarla(cb_edit_saat, q(o.saat));
}

void SinavProgramiEkrani::secili_satiri_guncelle() {
    using D = SatirTasimaDenetimi::Durum;
    // Menülerin gösterdiği tarih: seçeneklerin dışındaki bir satır tarihi
    // (2024'ten önceki bir yıl gibi) menüde yer tutucu olarak durur.
    const std::string yeni_tarih =
        (menu_metni(cb_edit_gun) + "." + menu_metni(cb_edit_ay) + "." + menu_metni(cb_edit_yil)).toStdString();
    const std::string yeni_saat = menu_metni(cb_edit_saat).toStdString();
    // The model checks the move, reading capacity only when needed. A read failure rethrows and
    // ends the handler.
    const auto d = model_.satir_tasimayi_denetle(yeni_tarih, yeni_saat, [this] { return okul_kapasite_ve_mevcutlari_getir(); });
    switch (d.durum) {
        case D::Secimsiz:
            return;
        case D::SaatSecilmedi:
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Saat Seçilmedi"),
                q("İşlem İptal Edildi!\n\n" + yeni_tarih +
                  " tarihi için oluşturulan satırda sınav saati seçilmedi. Lütfen geçerli bir saat seçip tekrar güncelleyin."),
                5000);
            return;
        case D::TarihHatali:
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Tarih formatı hatalı!"));
            return;
        // Moving a row to its current date and hour just releases the selection.
        case D::Degismedi:
            model_.secimi_birak();
            lbl_secili_ders->setText(QStringLiteral("Lütfen aşağıdaki tablodan bir satıra tıklayın"));
            return;
        case D::Cakisma: {
            std::string l;
            for (const auto& sinif : d.cakisanlar) l += (l.empty() ? "" : ", ") + sinif;
            goster_otomatik_kapanan_uyari(QStringLiteral("Çakışma Hatası"),
                                          q("Seçtiğiniz tarih ve saatte şu sınıfların zaten başka bir sınavı var:\n\n" + l +
                                            "\n\nBir sınıf aynı saatte iki farklı sınava giremez!"),
                                          6000);
            return;
        }
        case D::KapasiteAsimi:
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Kapasite Aşımı"),
                QStringLiteral("İşlem İptal Edildi!\n\nSeçtiğiniz saatteki toplam öğrenci sayısı (%1), okulun %2 olan salon kapasitesini aşmaktadır.")
                    .arg(d.toplam)
                    .arg(d.kapasite),
                6000);
            return;
        // Moving into an occupied session that has room asks before the sessions are merged.
        case D::Birlestirme:
            if (!evet_hayir_sor(QStringLiteral("Oturum Birleştirme"),
                                q("Seçtiğiniz " + yeni_tarih + " - " + yeni_saat +
                                  " oturumunda başka sınıfların da sınavı bulunuyor.\n\nKapasite uygun (") +
                                    QStringLiteral("%1/%2").arg(d.toplam).arg(d.kapasite) +
                                    QStringLiteral("). Bu sınavları tek bir oturumda birleştirmeyi onaylıyor musunuz?")))
                return;
            break;
        case D::Uygun:
            break;
    }
    // Only Uygun and a confirmed merge reach the move.
    model_.secili_satiri_tasi(yeni_tarih, yeni_saat);
    tabloyu_yenile();
    lbl_secili_ders->setText(QStringLiteral("Lütfen tablodan bir satıra tıklayın"));
}

// Registered under "sinav_prog" when the program loads. Each factory call builds a new screen with
// the given parent and context.
static const bool kayit = ekran_kaydet("sinav_prog", [](QWidget* master, EkranBaglami& b) -> QWidget* {
    return new SinavProgramiEkrani(master, &b);
});
