/*
 * Lets the user reassign the invigilators of one saved distribution by drag and drop, then writes
 * the result back through the shared AcikDagitim. The constructor runs load_data, build_ui and
 * render_lists in that order. load_data fills room_assignments and unassigned_teachers, build_ui
 * creates the two list layouts, and render_lists rebuilds every card from those two containers.
 * Draggable widgets carry surukle_* properties and drop targets carry birak_* properties.
 * eventFilter turns mouse events into kit::Surukleme calls, and birak applies the move to the
 * containers before redrawing. kaydet closes the window only when saving succeeds.
 */
#include "ui/raporlar/gozetmen_guncelle.h"

#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/ogretmen_kayitlari/ogretmen_kayitlari.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>
#include <set>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Takes items from the front until the layout is empty. Widgets are hidden at once but destroyed
// through deleteLater. This matters because render_lists runs from birak inside eventFilter, and
// the label whose mouse release is being handled is one of the widgets removed here.
void duzeni_bosalt(QVBoxLayout* duzen) {
    while (QLayoutItem* oge = duzen->takeAt(0)) {
        if (QWidget* w = oge->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete oge;
    }
}

// Builds a frameless, transparent scroll area and hands back its inner layout and widget through
// the reference parameters. Resizable content makes the inner widget follow the panel width. Top
// alignment keeps a short list packed at the top instead of spread over the height.
QScrollArea* liste_alani(QWidget* ust, QVBoxLayout*& ic, QWidget*& ic_w) {
    auto* alan = new QScrollArea(ust);
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    alan->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    ic_w = new QWidget;
    ic_w->setObjectName(QStringLiteral("liste_ic"));
    ic_w->setStyleSheet(QStringLiteral("QWidget#liste_ic { background: transparent; }"));
    ic = new QVBoxLayout(ic_w);
    ic->setContentsMargins(6, 6, 6, 6);
    ic->setSpacing(8);
    ic->setAlignment(Qt::AlignTop);
    alan->setWidget(ic_w);
    alan->viewport()->setAutoFillBackground(false);
    return alan;
}

// Marks a widget as a drop target for kit::birakma_hedefi. A null salon sets no birak_salon
// property, so an UNASSIGNED target reads back an empty room name in on_drag_release.
void hedef_yap(QWidget* w, const QString& tur, const QString& salon = QString()) {
    w->setProperty("birak_tur", tur);
    if (!salon.isNull()) w->setProperty("birak_salon", salon);
}

}  // namespace

// The drag helper gets yuzen_etiket_kur as the factory for the floating name label shown while
// dragging.
GozetmenGuncelleEkrani::GozetmenGuncelleEkrani(QWidget* master, std::shared_ptr<AcikDagitim> dagitim)
    : AkilliToplevel(master, Qt::Window | Qt::WindowStaysOnTopHint),
      surukleme({2, {10, 10}, std::nullopt}, [this](const SurukleVerisi& v) { return yuzen_etiket_kur(v); }),
      dagitim_(std::move(dagitim)) {
    setObjectName(QStringLiteral("GozetmenGuncelleEkrani"));
    // Closing deletes the window, so the close() at the end of a successful kaydet also releases
    // this window's reference to the AcikDagitim.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Gözetmenleri Güncelle - ") + (dagitim_ ? dagitim_->ad() : QString()));
    resize(900, 650);
    move(150, 50);
    // Order matters: build_ui creates the layouts that render_lists fills, and render_lists draws
    // from what load_data collected.
    load_data();
    build_ui();
    render_lists();
}

void GozetmenGuncelleEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::GOZETMEN_GUNCELLE, baslik, mesaj, sure);
}

bool GozetmenGuncelleEkrani::gozetmen_adi_mi(const std::string& deger) {
    const std::string k = kirp(deger);
    // rfind with position 0 only tests the prefix. "  ..." trims to "..." and gives false, " A B "
    // trims to "A B" and gives true, and an all-blank value gives false.
    return !k.empty() && k.rfind("...", 0) != 0;
}

// All three containers are cleared first, so a failed teacher load leaves the window with no rooms
// and no teachers after the warning. Rooms that are hidden or not shown never enter
// room_assignments, so they are neither drawn nor sent by kaydet.
void GozetmenGuncelleEkrani::load_data() {
    room_assignments.clear();
    all_teachers.clear();
    unassigned_teachers.clear();
    try {
        for (const std::string& ad : ogretmen_kayitlari::ogretmen_adlari()) all_teachers << q(ad);
    } catch (const std::exception& e) {
        std::cout << "Öğretmenler yüklenemedi: " << e.what() << std::endl;
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Öğretmenler yüklenemedi: ") + QString::fromUtf8(e.what()), 5000);
        return;
    }
    std::set<QString> atananlar;
    if (dagitim_) {
        for (const KayitliSalon& salon : dagitim_->kayit().salonlar()) {
            if (salon.gizli_mi() || !salon.gosterilir_mi()) continue;
            const std::string g = kirp(salon.gozetmen.value_or(""));
            // A real name is stored for the room and the teacher is marked as assigned. Any other
            // stored value still creates the room entry, but empty, so the room is drawn with
            // BOS_METIN and later saved as nullopt.
            if (gozetmen_adi_mi(g)) {
                room_assignments[q(salon.ad)] = q(g);
                atananlar.insert(q(g));
            } else {
                room_assignments[q(salon.ad)] = QString();
            }
        }
    }
    // Unassigned teachers are all teachers minus those already sitting as invigilators. An
    // invigilator name missing from all_teachers stays only in its room until it is dragged out.
    for (const QString& t : all_teachers)
        if (!atananlar.count(t)) unassigned_teachers << t;
}

// Builds the title row with the save button and two equal panels. The rooms panel's inner widget
// is not kept, because only room cards are targets there. The teachers panel's inner widget
// becomes an UNASSIGNED target, so a drop on empty space below the strips still counts.
void GozetmenGuncelleEkrani::build_ui() {
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(20, 15, 20, 20);
    ana->setSpacing(12);

    auto* ust = new QHBoxLayout;
    auto* baslik = new QLabel(QStringLiteral("Gözetmen Atamaları (Sürükle - Bırak)"), this);
    baslik->setFont(kit::yazi_tipi(16, true));
    baslik->setStyleSheet(QStringLiteral("color: #d48c00;"));
    btn_kaydet = new QPushButton(QStringLiteral("Değişiklikleri Kaydet"), this);
    btn_kaydet->setFont(kit::yazi_tipi(12, true));
    btn_kaydet->setCursor(Qt::PointingHandCursor);
    btn_kaydet->setStyleSheet(kit::buton_stili(QStringLiteral("#2b9348"), QStringLiteral("#217a3a")) +
                              QStringLiteral("QPushButton { padding: 6px 14px; }"));
    connect(btn_kaydet, &QPushButton::clicked, this, [this] { kaydet(); });
    ust->addWidget(baslik);
    ust->addStretch(1);
    ust->addWidget(btn_kaydet);
    ana->addLayout(ust);

    auto* paneller = new QHBoxLayout;
    paneller->setSpacing(20);
    const QString panel_stili =
        QStringLiteral("QFrame#panel { background-color: %1; border-radius: 10px; }").arg(renkler::ad(renkler::RENK_SOL_PANEL));
    auto panel_kur = [&](const QString& baslik_metni, QVBoxLayout*& ic, QWidget*& ic_w) {
        auto* p = new QFrame(this);
        p->setObjectName(QStringLiteral("panel"));
        p->setStyleSheet(panel_stili);
        auto* d = new QVBoxLayout(p);
        d->setContentsMargins(8, 10, 8, 8);
        auto* l = new QLabel(baslik_metni, p);
        l->setFont(kit::yazi_tipi(14, true));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(renkler::ad(renkler::RENK_METIN_ANA)));
        d->addWidget(l);
        d->addWidget(liste_alani(p, ic, ic_w), 1);
        paneller->addWidget(p, 1);
    };
    QWidget* salon_ic = nullptr;
    panel_kur(QStringLiteral("SINAV SALONLARI"), salon_listesi, salon_ic);
    panel_kur(QStringLiteral("ATANMAYAN ÖĞRETMENLER"), ogretmen_listesi, ogretmen_alani_ic);
    hedef_yap(ogretmen_alani_ic, QStringLiteral("UNASSIGNED"));
    ana->addLayout(paneller, 1);
}

// Map order is QString order. The stable sort by sinif_mantikli_sirala keys keeps that order among
// rooms with equal keys.
std::vector<QString> GozetmenGuncelleEkrani::sirali_salonlar() const {
    std::vector<QString> s;
    for (const auto& [ad, g] : room_assignments) s.push_back(ad);
    std::stable_sort(s.begin(), s.end(), [](const QString& a, const QString& b) {
        return sinif_mantikli_sirala(a.toStdString()) < sinif_mantikli_sirala(b.toStdString());
    });
    return s;
}

// Stores the drag payload in widget properties and installs this window as the event filter;
// eventFilter passes on every widget without surukle_tur.
void GozetmenGuncelleEkrani::surukleme_bagla(QWidget* w, const QString& tur, const QString& ogretmen,
                                             const QString& salon) {
    w->setProperty("surukle_tur", tur);
    w->setProperty("surukle_ogretmen", ogretmen);
    w->setProperty("surukle_salon", salon);
    w->setCursor(Qt::PointingHandCursor);
    w->installEventFilter(this);
}

// Recreates both lists from room_assignments and unassigned_teachers on every call. A room's card,
// title and invigilator label all carry the ROOM target with the room name, so a drop anywhere on
// the card lands on that room.
void GozetmenGuncelleEkrani::render_lists() {
    duzeni_bosalt(salon_listesi);
    duzeni_bosalt(ogretmen_listesi);
    const bool acik = renkler::gorunum() == renkler::Gorunum::Acik;

    for (const QString& salon : sirali_salonlar()) {
        const QString gozetmen = room_assignments[salon];
        auto* kart = new QFrame;
        kart->setObjectName(QStringLiteral("salon_karti"));
        kart->setStyleSheet(QStringLiteral("QFrame#salon_karti { background-color: %1; border: 1px solid %2; border-radius: 8px; }")
                                .arg(renkler::ad(renkler::RENK_KART), renkler::ad(renkler::RENK_CIZGI)));
        hedef_yap(kart, QStringLiteral("ROOM"), salon);
        auto* d = new QVBoxLayout(kart);
        d->setContentsMargins(8, 8, 8, 8);
        d->setSpacing(6);
        auto* baslik = new QLabel(QStringLiteral("SALON: ") + salon);
        baslik->setFont(kit::yazi_tipi(13, true));
        baslik->setStyleSheet(QStringLiteral("color: #2fa572; background: transparent; border: none;"));
        hedef_yap(baslik, QStringLiteral("ROOM"), salon);
        d->addWidget(baslik);
        auto* etiket = new QLabel;
        etiket->setObjectName(QStringLiteral("gozetmen_etiketi"));
        etiket->setFont(kit::yazi_tipi(11, true));
        etiket->setAlignment(Qt::AlignCenter);
        hedef_yap(etiket, QStringLiteral("ROOM"), salon);
        // Only a filled room's label is a drag source. An empty room stays a drop target but shows
        // an arrow cursor.
        if (!gozetmen.isEmpty()) {
            etiket->setText(gozetmen);
            etiket->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #1f538d; padding: 8px 0px; border: none; }"));
            surukleme_bagla(etiket, QStringLiteral("ROOM"), gozetmen, salon);
        } else {
            etiket->setText(BOS_METIN);
            etiket->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; padding: 8px 0px; border: none; }")
                                      .arg(renkler::ad(renkler::RENK_METIN_SONUK), renkler::ad(renkler::RENK_ANA_ARKAPLAN)));
            etiket->setCursor(Qt::ArrowCursor);
        }
        d->addWidget(etiket);
        salon_listesi->addWidget(kart);
    }

    // Sorting a copy leaves unassigned_teachers in insertion order, where birak appends returned
    // teachers at the end. The screen still shows them in turkce_siralama order.
    QStringList bostakiler = unassigned_teachers;
    std::stable_sort(bostakiler.begin(), bostakiler.end(), [](const QString& a, const QString& b) {
        return turkce_siralama(a.toStdString()) < turkce_siralama(b.toStdString());
    });
    for (const QString& t : bostakiler) {
        auto* serit = new QFrame;
        serit->setObjectName(QStringLiteral("ogretmen_seridi"));
        serit->setStyleSheet(QStringLiteral("QFrame#ogretmen_seridi { background-color: %1; border-radius: 6px; }")
                                 .arg(acik ? QStringLiteral("#3b82f6") : QStringLiteral("#2d3a4f")));
        auto* d = new QVBoxLayout(serit);
        d->setContentsMargins(0, 8, 0, 8);
        auto* l = new QLabel(t);
        l->setObjectName(QStringLiteral("ogretmen_adi"));
        l->setFont(kit::yazi_tipi(11, true));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        d->addWidget(l);
        // Strip and name label both get the target and drag properties, because a press may land
        // on either.
        for (QWidget* w : {static_cast<QWidget*>(serit), static_cast<QWidget*>(l)}) {
            hedef_yap(w, QStringLiteral("UNASSIGNED"));
            surukleme_bagla(w, QStringLiteral("UNASSIGNED"), t, QString());
        }
        ogretmen_listesi->addWidget(serit);
    }
}

// Non-mouse events and widgets without drag properties go to the base filter. A left press starts
// a drag and is consumed, while other buttons pass through. Moves and left releases are consumed
// only while the helper holds drag data. An exception cancels the drag and shows a warning rather
// than leaving the event handler.
bool GozetmenGuncelleEkrani::eventFilter(QObject* nesne, QEvent* olay) {
    const auto tur = olay->type();
    if (tur != QEvent::MouseButtonPress && tur != QEvent::MouseMove && tur != QEvent::MouseButtonRelease)
        return AkilliToplevel::eventFilter(nesne, olay);
    auto* w = qobject_cast<QWidget*>(nesne);
    if (!w || !w->property("surukle_tur").isValid()) return AkilliToplevel::eventFilter(nesne, olay);
    auto* fare = static_cast<QMouseEvent*>(olay);
    const QPoint g = fare->globalPosition().toPoint();
    try {
        if (tur == QEvent::MouseButtonPress) {
            if (fare->button() != Qt::LeftButton) return false;
            on_drag_start(g, w->property("surukle_tur").toString(), w->property("surukle_ogretmen").toString(),
                          w->property("surukle_salon").toString());
            return true;
        }
        if (tur == QEvent::MouseMove) {
            if (!surukleme.veri()) return false;
            on_drag_motion(g);
            return true;
        }
        if (fare->button() != Qt::LeftButton || !surukleme.veri()) return false;
        on_drag_release(g);
        return true;
    } catch (const std::exception& e) {
        std::cout << "Gözetmen sürükleme hatası: " << e.what() << std::endl;
        surukleme.iptal();
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Gözetmen sürükleme hatası:\n") + QString::fromUtf8(e.what()), 5000);
        return true;
    }
}

void GozetmenGuncelleEkrani::on_drag_start(QPoint global, const QString& src_type, const QString& teacher,
                                           const QString& src_salon) {
    surukleme.basla(global, SurukleVerisi{src_type, teacher, src_salon});
}

// Factory for the drag helper: a semi-transparent floating frame holding the dragged teacher's
// name, sized to fit by adjustSize.
QWidget* GozetmenGuncelleEkrani::yuzen_etiket_kur(const SurukleVerisi& veri) {
    QFrame* f = kit::yuzen_pencere(this, QStringLiteral("yuzen_ogretmen"));
    f->setWindowOpacity(0.8);
    f->setStyleSheet(QStringLiteral("QFrame#yuzen_ogretmen { background-color: #d48c00; border: 2px solid white; }"));
    auto* d = new QVBoxLayout(f);
    d->setContentsMargins(15, 8, 15, 8);
    auto* l = new QLabel(veri.teacher, f);
    l->setFont(kit::yazi_tipi(11, true));
    l->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
    d->addWidget(l);
    f->adjustSize();
    return f;
}

void GozetmenGuncelleEkrani::on_drag_motion(QPoint global) { surukleme.hareket(global); }

// The target is the widget under the pointer that carries birak_tur. With none, empty strings
// reach birak, which then only ends the drag and redraws.
void GozetmenGuncelleEkrani::on_drag_release(QPoint global) {
    const QWidget* hedef = kit::birakma_hedefi(global, "birak_tur");
    birak(hedef ? hedef->property("birak_tur").toString() : QString(),
          hedef ? hedef->property("birak_salon").toString() : QString());
}

// surukleme.birak ends the drag and returns its payload, if any. Unassigned to room: teacher A
// dropped on room R holding B gives R = A and appends B to the unassigned list. Room to room: A
// dropped from R1 on R2 holding B gives R2 = A and R1 = B, or R1 empty if R2 was empty. Room to
// unassigned: the source room is emptied and the teacher appended. A drop on the source room
// changes nothing, as does unassigned on unassigned. Lists are redrawn in every case.
void GozetmenGuncelleEkrani::birak(const QString& hedef_tur, const QString& hedef_salon) {
    if (const std::optional<SurukleVerisi> suruklenen = surukleme.birak()) {
        const SurukleVerisi& s = *suruklenen;
        if (hedef_tur == QStringLiteral("ROOM") && !hedef_salon.isEmpty() && room_assignments.count(hedef_salon)) {
            const QString eski = room_assignments[hedef_salon];
            if (s.src_type == QStringLiteral("UNASSIGNED")) {
                unassigned_teachers.removeOne(s.teacher);
                room_assignments[hedef_salon] = s.teacher;
                if (!eski.isEmpty()) unassigned_teachers << eski;
            } else if (s.src_type == QStringLiteral("ROOM") && s.src_salon != hedef_salon &&
                       room_assignments.count(s.src_salon)) {
                room_assignments[hedef_salon] = s.teacher;
                room_assignments[s.src_salon] = eski;
            }
        } else if (hedef_tur == QStringLiteral("UNASSIGNED") && s.src_type == QStringLiteral("ROOM") &&
                   room_assignments.count(s.src_salon)) {
            room_assignments[s.src_salon] = QString();
            unassigned_teachers << s.teacher;
        }
    }
    render_lists();
}

// Every room in the map is sent, an empty one as nullopt. Without a distribution, or when
// gozetmenleri_kaydet throws, a warning is shown and the window stays open with its edits.
void GozetmenGuncelleEkrani::kaydet() {
    try {
        if (!dagitim_) throw std::runtime_error("Dağıtım kaydı yok.");
        GozetmenAtamalari atamalar;
        for (const auto& [salon, gozetmen] : room_assignments)
            atamalar[salon.toStdString()] = gozetmen.isEmpty() ? std::nullopt : std::optional<std::string>(gozetmen.toStdString());
        dagitim_->gozetmenleri_kaydet(atamalar);
    } catch (const std::exception& e) {
        std::cout << "Gözetmenler kaydedilemedi: " << e.what() << std::endl;
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Veriler güncellenirken hata oluştu:\n") + QString::fromUtf8(e.what()),
                                      5000);
        return;
    }
    close();
}
