/*
 * Runs the two drag gestures on the exam calendar grid: a session drag that swaps the groups of
 * two rows, and a course-group drag that moves one group to another row. Each start call hands the
 * pointer position and payload to a kit::Surukleme core, motion calls move the floating label and
 * edge-scroll, and release tells a click (the row opens for editing) from a drop (the row is found
 * through winfo_containing). The calendar model applies the rules. The engine turns its results
 * into warnings, a forced redraw and a short success popup.
 */
#include "ui/sinav_programi/surukle_birak.h"

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/surukleme.h"
#include "arayuz/pencere_kiti/tema.h"
#include "ui/sinav_programi/takvim_modeli.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Puts ", " only between items, so an empty list gives an empty string and {"9A","9B"} gives "9A,
// 9B".
std::string birlestir(const std::vector<std::string>& l) {
    std::string s;
    for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i];
    return s;
}

// The label is parented to `sahip` and is sized with adjustSize before it is returned, so its
// first placement already fits the text.
QWidget* etiket_penceresi(QWidget* sahip, const QString& renk, const QString& metin) {
    QFrame* w = kit::yuzen_pencere(sahip, QStringLiteral("floating_widget"));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto* f = new QFrame(w);
    f->setStyleSheet(QStringLiteral("QFrame{background:%1;border-radius:5px;}").arg(renk));
    auto* fv = new QVBoxLayout(f);
    fv->setContentsMargins(10, 5, 10, 5);
    auto* l = new QLabel(metin, f);
    l->setFont(kit::yazi_tipi(15, true));
    l->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    fv->addWidget(l);
    v->addWidget(f);
    w->adjustSize();
    return w;
}

}  // namespace

// The tuples give the 5 px start threshold and the {2, 2} label offset described in the header.
// Labels are built lazily through the callbacks, only once a drag passes the threshold.
SurukleBirakMotoru::SurukleBirakMotoru(SurukleBirakArayuzu* arayuz)
    : app(arayuz),
      grup_({5, {2, 2}, KENAR_KAYDIRMASI}, [this](const GrupSuruklemesi& g) { return grup_etiketi(g); }),
      oturum_({5, {2, 2}, KENAR_KAYDIRMASI}, [this](int satir) { return oturum_etiketi(satir); }) {
    // Kenar bandındaki kaydırma hücre alanını ve tarih sütununu birlikte kaydırır.
    for (kit::SuruklemeCekirdegi* s : {static_cast<kit::SuruklemeCekirdegi*>(&grup_), static_cast<kit::SuruklemeCekirdegi*>(&oturum_)})
        s->kaydirma_bagla([this] { return app->hucre_alani(); }, [this](int birim) { app->dikey_kaydir(birim); });
}

// Sorts a copy of the group's classes so the label text does not depend on their order in the
// grid. The first line lists the classes and the second gives the course name.
QWidget* SurukleBirakMotoru::grup_etiketi(const GrupSuruklemesi& g) {
    auto siniflar = g.event.siniflar;
    takvim::siniflari_sirala(siniflar);
    return etiket_penceresi(app->etiket_sahibi(), QStringLiteral("#d48c00"),
                            QString::fromStdString(birlestir(siniflar) + "\n" + g.event.ders.ad));
}

// An index outside the session list returns nullptr, so no label is shown for that drag.
QWidget* SurukleBirakMotoru::oturum_etiketi(int satir) {
    const auto& liste = app->takvim().oturumlar();
    if (satir < 0 || satir >= static_cast<int>(liste.size())) return nullptr;
    const auto& o = liste[satir];
    return etiket_penceresi(app->etiket_sahibi(), QStringLiteral("#1f538d"),
                            QString::fromStdString("Tüm Oturumu Taşı\n" + o.tarih + " - " + o.saat));
}

void SurukleBirakMotoru::on_slot_drag_start(const QPoint& ekran, int idx) { oturum_.basla(ekran, idx); }

void SurukleBirakMotoru::on_drag_start(const QPoint& ekran, int r_idx, const SinavGrubu& ev_obj) {
    grup_.basla(ekran, GrupSuruklemesi{r_idx, ev_obj});
}

// Cancels only a drag whose label is open. A drag that never showed a label is left alone.
void SurukleBirakMotoru::kalan_etiketi_kaldir() {
    if (grup_.kart()) grup_.iptal();
    if (oturum_.kart()) oturum_.iptal();
}

// Etiketin kurulması ya da kenar kaydırması başarısız olursa sürükleme etiketsiz sürer.
void SurukleBirakMotoru::on_slot_drag_motion(const QPoint& ekran) {
    try {
        oturum_.hareket(ekran);
    } catch (...) {
        // Bilerek yok sayılır: kenar kaydırması yalnız görünüşü etkiler, sürükleme sürer.
    }
}

// Same as the session motion: an exception is swallowed, so the drag continues without a label or
// edge scroll.
void SurukleBirakMotoru::on_drag_motion(const QPoint& ekran) {
    try {
        grup_.hareket(ekran);
    } catch (...) {
    }
}

// The click test runs before birak(). A null payload means no session drag was running. The
// payload is a 0-based row, while winfo_containing returns a 1-based row, so dropping on row 3
// targets index 2.
void SurukleBirakMotoru::on_slot_drag_release(const QPoint& ekran) {
    const bool tiklama = oturum_.tiklama_mi(ekran);
    const auto veri = oturum_.birak();
    if (!veri) return;
    if (tiklama) {
        app->satir_duzenle(*veri);
        return;
    }
    const auto r = app->winfo_containing(ekran.x(), ekran.y());
    if (!r) return;
    std::string cakisan;
    // A failed swap warns only when the model names a conflicting class. Any other failure ends
    // silently with no redraw.
    if (!app->takvim().oturumlari_takasla(*veri, *r - 1, &cakisan)) {
        if (!cakisan.empty())
            app->goster_otomatik_kapanan_uyari(
                QStringLiteral("Çakışma Hatası"),
                QString::fromStdString("Bu yer değiştirme işlemi " + cakisan +
                                       " sınıfı için hedef saatte birden fazla sınav yaratıyor!\n\nİşlem iptal edildi."),
                4000);
        return;
    }
    // Forces a redraw without merging or sorting, so the swapped rows stay in place.
    app->hizli_boyut_guncelle(true);
    goster_mini_uyari(QStringLiteral("Başarılı"), QStringLiteral("Oturumlar yer değiştirdi."), 1000);
}

// source_row is 1-based, so a click edits row source_row - 1. A drop outside 1..session count is
// ignored; with 4 sessions, a drop resolving to 5 does nothing. A drop onto the group's own row
// also does nothing.
void SurukleBirakMotoru::on_drag_release(const QPoint& ekran) {
    const bool tiklama = grup_.tiklama_mi(ekran);
    const auto veri = grup_.birak();
    if (!veri) return;
    if (tiklama) {
        app->satir_duzenle(veri->source_row - 1);
        return;
    }
    const auto r = app->winfo_containing(ekran.x(), ekran.y());
    if (!r || *r > static_cast<int>(app->takvim().oturumlar().size()) || *r < 1) return;
    if (*r != veri->source_row) islem_tasi_veya_degistir(veri->source_row - 1, *r - 1, veri->event);
}

// Capacity and class sizes are passed as a callback instead of being read first. If they cannot be
// read, that error passes out of this call. Only Tasindi reaches the redraw and returns true.
// Every other outcome returns false and leaves the grid unchanged.
bool SurukleBirakMotoru::islem_tasi_veya_degistir(int source_idx, int target_idx, const SinavGrubu& source_ev) {
    using D = GrupTasimaSonucu::Durum;
    const auto s = app->takvim().grubu_tasi(source_idx, target_idx, source_ev,
                                            [this] { return app->okul_kapasite_ve_mevcutlari_getir(); });
    switch (s.durum) {
        case D::GecersizSatir:
            return false;
        case D::KaynakCakismasi:
        case D::HedefCakismasi:
            app->goster_otomatik_kapanan_uyari(
                QStringLiteral("Çakışma Hatası"),
                QString::fromStdString("Bu yer değiştirme işlemi " + s.sinif +
                                       (s.durum == D::KaynakCakismasi ? " sınıfı için kendi saatinde" : " sınıfı için hedef saatte") +
                                       " birden fazla sınav yaratıyor!\n\nİşlem iptal edildi."),
                4000);
            return false;
        // Shows the load the model computed against the school capacity, for example "130 / 120".
        case D::KapasiteAsimi:
            app->goster_otomatik_kapanan_uyari(
                QStringLiteral("Kapasite Aşımı"),
                QStringLiteral("Bu yer değiştirme işlemi hedef veya mevcut oturumun kapasitesini aşıyor (%1 / %2)!\n\n"
                               "Sınıfları bölerek yerleşimi dengeleyin. İşlem iptal edildi.")
                    .arg(s.yuk)
                    .arg(s.kapasite),
                5000);
            return false;
        case D::Tasindi:
            break;
    }
    app->hizli_boyut_guncelle(true);
    goster_mini_uyari(QStringLiteral("Başarılı"), QStringLiteral("Sınav yerleşimi başarıyla değiştirildi."), 1000);
    return true;
}

// A tool window at (20, 20), 280 px wide, with its height from kit::bildirim_yuksekligi using 110
// as the base. A title containing "Başarılı" gets a green check; any other title gets an amber
// warning sign.
void SurukleBirakMotoru::goster_mini_uyari(const QString& baslik, const QString& mesaj, int sure) {
    auto* w = new AkilliToplevel(app->etiket_sahibi()->window(), Qt::Tool | Qt::WindowStaysOnTopHint);
    w->setObjectName(QStringLiteral("mini_uyari"));
    w->setWindowTitle(baslik);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setGeometry(20, 20, 280, 110);
    auto* v = new QVBoxLayout(w);
    const bool basari = baslik.contains(QStringLiteral("Başarılı"));
    auto* b = new QLabel((basari ? QStringLiteral("✅ ") : QStringLiteral("⚠️ ")) + baslik, w);
    b->setFont(kit::yazi_tipi(17, true));
    kit::durum_rengi_bagla(b, basari ? QStringLiteral("#2b9348") : QStringLiteral("#d48c00"), renkler::RENK_ANA_ARKAPLAN);
    b->setAlignment(Qt::AlignCenter);
    v->addSpacing(15);
    v->addWidget(b);
    auto* m = new kit::SarmaliEtiket(mesaj, w);
    m->setObjectName(QStringLiteral("mini_uyari_mesaj"));
    m->setFont(kit::yazi_tipi(15));
    m->setWordWrap(true);
    m->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m->sigdir(260);   // metnin tamamı; pencere gerekirse uzar
    v->addWidget(m, 0, Qt::AlignHCenter);
    w->setGeometry(20, 20, 280, kit::bildirim_yuksekligi(w, 110));
    w->show();
    // WA_DeleteOnClose can delete the popup before the timer fires, so the guarded pointer keeps
    // close() from reaching a deleted window.
    QPointer<QWidget> p(w);
    QTimer::singleShot(sure, w, [p] {
        if (p) p->close();
    });
}
