#include "ui/sinav_programi/surukle_birak.h"

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/tema.h"
#include "ui/sinav_programi/sinav_programi_ekrani.h"
#include "ui/sinav_programi/takvim_sepet_servisi.h"
#include "ui/sinav_programi/takvim_tuvali.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

std::string birlestir(const std::vector<std::string>& l) {
    std::string s;
    for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i];
    return s;
}

QWidget* etiket_penceresi(QWidget* ust, const QString& renk, const QString& metin) {
    auto* w = new QWidget(ust ? ust->window() : nullptr,
                          Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setObjectName(QStringLiteral("floating_widget"));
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

void SurukleBirakMotoru::on_slot_drag_start(const QPoint& ekran, int idx) {
    app->slot_drag_data = idx;
    app->slot_drag_start_x = ekran.x();
    app->slot_drag_start_y = ekran.y();
    app->floating_widget = nullptr;
}

void SurukleBirakMotoru::on_drag_start(const QPoint& ekran, int r_idx, const SinavGrubu& ev_obj) {
    app->drag_data = GrupSuruklemesi{r_idx, ev_obj};
    app->drag_start_x = ekran.x();
    app->drag_start_y = ekran.y();
    app->floating_widget = nullptr;
    app->auto_scrolling = false;
    app->scroll_dir = 0;
}

void SurukleBirakMotoru::on_slot_drag_motion(const QPoint& ekran) { hareket(ekran, true); }
void SurukleBirakMotoru::on_drag_motion(const QPoint& ekran) { hareket(ekran, false); }

void SurukleBirakMotoru::hareket(const QPoint& ekran, bool oturum) {
    if (oturum ? !app->slot_drag_data : !app->drag_data) return;
    try {
        if (!app->floating_widget) {
            const int sx = oturum ? app->slot_drag_start_x : app->drag_start_x;
            const int sy = oturum ? app->slot_drag_start_y : app->drag_start_y;
            if (std::abs(ekran.x() - sx) <= 5 && std::abs(ekran.y() - sy) <= 5) return;
            if (oturum) {
                const int i = *app->slot_drag_data;
                if (i < 0 || i >= static_cast<int>(app->current_schedule.size())) return;
                const auto& o = app->current_schedule[i];
                app->floating_widget = etiket_penceresi(
                    app, QStringLiteral("#1f538d"),
                    QString::fromStdString("Tüm Oturumu Taşı\n" + o.tarih + " - " + o.saat));
            } else {
                auto siniflar = app->drag_data->event.siniflar;
                siniflari_sirala(siniflar);
                app->floating_widget = etiket_penceresi(
                    app, QStringLiteral("#d48c00"),
                    QString::fromStdString(birlestir(siniflar) + "\n" + app->drag_data->event.ders.ad));
            }
            app->floating_widget->show();
        }
        app->floating_widget->move(ekran + QPoint(2, 2));
        // Kenar bandında kendiliğinden kaydırma.
        TakvimTuvali* mc = app->main_canvas;
        const int ust = mc->mapToGlobal(QPoint(0, 0)).y();
        const int yuk = mc->height();
        int yon = 0;
        double derinlik = 0;
        if (ekran.y() < ust + 80) {
            yon = -1;
            derinlik = ust + 80 - ekran.y();
        } else if (ekran.y() > ust + yuk - 80) {
            yon = 1;
            derinlik = ekran.y() - (ust + yuk - 80);
        }
        app->scroll_dir = yon;
        if (yon != 0) {
            const double oran = std::min(1.0, derinlik / 80.0);
            app->scroll_speed = static_cast<int>(30 - 25 * oran);
            app->scroll_step = static_cast<int>(1 + 4 * oran);
            if (!app->auto_scrolling) {
                app->auto_scrolling = true;
                do_auto_scroll();
            }
        } else {
            app->auto_scrolling = false;
        }
    } catch (...) {
    }
}

void SurukleBirakMotoru::do_auto_scroll() {
    if (!app->drag_data && !app->slot_drag_data) {
        app->auto_scrolling = false;
        return;
    }
    if (app->scroll_dir == 0 || !app->auto_scrolling) {
        app->auto_scrolling = false;
        return;
    }
    app->dikey_kaydir(app->scroll_dir * app->scroll_step);
    if (app->auto_scrolling) {
        QPointer<SinavProgramiEkrani> p(app);
        QTimer::singleShot(app->scroll_speed, app, [this, p] {
            if (p) do_auto_scroll();
        });
    }
}

void SurukleBirakMotoru::etiketi_kaldir() {
    app->auto_scrolling = false;
    app->scroll_dir = 0;
    if (app->floating_widget) app->floating_widget->deleteLater();
    app->floating_widget = nullptr;
}

void SurukleBirakMotoru::on_slot_drag_release(const QPoint& ekran) {
    etiketi_kaldir();
    const auto veri = app->slot_drag_data;
    app->slot_drag_data.reset();
    if (!veri) return;
    if (std::abs(ekran.x() - app->slot_drag_start_x) <= 5 && std::abs(ekran.y() - app->slot_drag_start_y) <= 5) {
        app->satir_duzenle(*veri);
        return;
    }
    const auto r = app->winfo_containing(ekran.x(), ekran.y());
    if (!r) return;
    const int hedef = *r - 1;
    const int n = static_cast<int>(app->current_schedule.size());
    if (hedef < 0 || hedef >= n || *veri < 0 || *veri >= n || hedef == *veri) return;
    std::swap(app->current_schedule[*veri].events, app->current_schedule[hedef].events);
    app->hizli_boyut_guncelle(true);
    goster_mini_uyari(QStringLiteral("Başarılı"), QStringLiteral("Oturumlar yer değiştirdi."), 1000);
}

void SurukleBirakMotoru::on_drag_release(const QPoint& ekran) {
    etiketi_kaldir();
    const auto veri = app->drag_data;
    app->drag_data.reset();
    if (!veri) return;
    if (std::abs(ekran.x() - app->drag_start_x) <= 5 && std::abs(ekran.y() - app->drag_start_y) <= 5) {
        app->satir_duzenle(veri->source_row - 1);
        return;
    }
    const auto r = app->winfo_containing(ekran.x(), ekran.y());
    if (!r || *r > static_cast<int>(app->current_schedule.size()) || *r < 1) return;
    if (*r != veri->source_row) islem_tasi_veya_degistir(veri->source_row - 1, *r - 1, veri->event);
}

bool SurukleBirakMotoru::islem_tasi_veya_degistir(int source_idx, int target_idx, const SinavGrubu& source_ev) {
    auto& liste = app->current_schedule;
    const int n = static_cast<int>(liste.size());
    if (source_idx < 0 || source_idx >= n || target_idx < 0 || target_idx >= n) return false;
    const auto& S = liste[source_idx].events;
    const auto& T = liste[target_idx].events;
    const std::set<std::string> K(source_ev.siniflar.begin(), source_ev.siniflar.end());
    std::vector<SinavGrubu> C, yeni_hedef, yeni_kaynak;
    for (const auto& g : T) {
        const bool ortak = std::any_of(g.siniflar.begin(), g.siniflar.end(), [&](const std::string& s) { return K.count(s); });
        (ortak ? C : yeni_hedef).push_back(g);
    }
    for (const auto& g : S)
        if (!(g == source_ev)) yeni_kaynak.push_back(g);
    yeni_kaynak.insert(yeni_kaynak.end(), C.begin(), C.end());
    yeni_hedef.push_back(source_ev);

    auto ikinci = [](const std::vector<SinavGrubu>& l) -> std::optional<std::string> {
        std::set<std::string> gorulen;
        for (const auto& g : l)
            for (const auto& s : g.siniflar)
                if (!gorulen.insert(s).second) return s;
        return std::nullopt;
    };
    if (auto s = ikinci(yeni_kaynak)) {
        app->goster_otomatik_kapanan_uyari(
            QStringLiteral("Çakışma Hatası"),
            QString::fromStdString("Bu yer değiştirme işlemi " + *s +
                                   " sınıfı için kendi saatinde birden fazla sınav yaratıyor!\n\nİşlem iptal edildi."),
            4000);
        return false;
    }
    if (auto s = ikinci(yeni_hedef)) {
        app->goster_otomatik_kapanan_uyari(
            QStringLiteral("Çakışma Hatası"),
            QString::fromStdString("Bu yer değiştirme işlemi " + *s +
                                   " sınıfı için hedef saatte birden fazla sınav yaratıyor!\n\nİşlem iptal edildi."),
            4000);
        return false;
    }
    const auto [kapasite, mevcutlar] = app->okul_kapasite_ve_mevcutlari_getir();
    auto yuk = [&](const std::vector<SinavGrubu>& l) {
        int t = 0;
        for (const auto& g : l) t += SinavProgramiEkrani::grup_yuku(g, mevcutlar);
        return t;
    };
    const int yk = yuk(yeni_kaynak), yh = yuk(yeni_hedef);
    if (yk > kapasite || yh > kapasite) {
        app->goster_otomatik_kapanan_uyari(
            QStringLiteral("Kapasite Aşımı"),
            QStringLiteral("Bu yer değiştirme işlemi hedef veya mevcut oturumun kapasitesini aşıyor (%1 / %2)!\n\n"
                           "Sınıfları bölerek yerleşimi dengeleyin. İşlem iptal edildi.")
                .arg(std::max(yk, yh))
                .arg(kapasite),
            5000);
        return false;
    }
    liste[source_idx].events = std::move(yeni_kaynak);
    liste[target_idx].events = std::move(yeni_hedef);
    app->hizli_boyut_guncelle(true);
    goster_mini_uyari(QStringLiteral("Başarılı"), QStringLiteral("Sınav yerleşimi başarıyla değiştirildi."), 1000);
    return true;
}

void SurukleBirakMotoru::goster_mini_uyari(const QString& baslik, const QString& mesaj, int sure) {
    auto* w = new AkilliToplevel(app->window(), Qt::Tool | Qt::WindowStaysOnTopHint);
    w->setObjectName(QStringLiteral("mini_uyari"));
    w->setWindowTitle(baslik);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setGeometry(20, 20, 280, 110);
    auto* v = new QVBoxLayout(w);
    const bool basari = baslik.contains(QStringLiteral("Başarılı"));
    auto* b = new QLabel((basari ? QStringLiteral("✅ ") : QStringLiteral("⚠️ ")) + baslik, w);
    b->setFont(kit::yazi_tipi(17, true));
    b->setStyleSheet(QStringLiteral("color:%1;").arg(basari ? "#2b9348" : "#d48c00"));
    b->setAlignment(Qt::AlignCenter);
    v->addSpacing(15);
    v->addWidget(b);
    auto* m = new QLabel(mesaj, w);
    m->setFont(kit::yazi_tipi(15));
    m->setWordWrap(true);
    m->setMaximumWidth(260);
    m->setAlignment(Qt::AlignCenter);
    v->addWidget(m);
    w->show();
    QPointer<QWidget> p(w);
    QTimer::singleShot(sure, w, [p] {
        if (p) p->close();
    });
}
