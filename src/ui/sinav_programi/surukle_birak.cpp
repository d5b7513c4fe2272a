#include "ui/sinav_programi/surukle_birak.h"

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "ui/sinav_programi/takvim_modeli.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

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

SurukleBirakMotoru::~SurukleBirakMotoru() {
    if (floating_widget) delete floating_widget.data();
}

void SurukleBirakMotoru::on_slot_drag_start(const QPoint& ekran, int idx) {
    slot_drag_data = idx;
    slot_drag_start_x = ekran.x();
    slot_drag_start_y = ekran.y();
    floating_widget = nullptr;
}

void SurukleBirakMotoru::on_drag_start(const QPoint& ekran, int r_idx, const SinavGrubu& ev_obj) {
    drag_data = GrupSuruklemesi{r_idx, ev_obj};
    drag_start_x = ekran.x();
    drag_start_y = ekran.y();
    floating_widget = nullptr;
    auto_scrolling = false;
    scroll_dir = 0;
}

void SurukleBirakMotoru::kalan_etiketi_kaldir(bool oturum) {
    if (!floating_widget) return;
    floating_widget->deleteLater();
    floating_widget = nullptr;
    if (oturum) slot_drag_data.reset();
    else drag_data.reset();
}

void SurukleBirakMotoru::on_slot_drag_motion(const QPoint& ekran) { hareket(ekran, true); }
void SurukleBirakMotoru::on_drag_motion(const QPoint& ekran) { hareket(ekran, false); }

void SurukleBirakMotoru::hareket(const QPoint& ekran, bool oturum) {
    if (oturum ? !slot_drag_data : !drag_data) return;
    try {
        if (!floating_widget) {
            const int sx = oturum ? slot_drag_start_x : drag_start_x;
            const int sy = oturum ? slot_drag_start_y : drag_start_y;
            if (std::abs(ekran.x() - sx) <= 5 && std::abs(ekran.y() - sy) <= 5) return;
            if (oturum) {
                const auto& liste = app->takvim().oturumlar();
                const int i = *slot_drag_data;
                if (i < 0 || i >= static_cast<int>(liste.size())) return;
                const auto& o = liste[i];
                floating_widget = etiket_penceresi(
                    app->etiket_sahibi(), QStringLiteral("#1f538d"),
                    QString::fromStdString("Tüm Oturumu Taşı\n" + o.tarih + " - " + o.saat));
            } else {
                auto siniflar = drag_data->event.siniflar;
                takvim::siniflari_sirala(siniflar);
                floating_widget = etiket_penceresi(
                    app->etiket_sahibi(), QStringLiteral("#d48c00"),
                    QString::fromStdString(birlestir(siniflar) + "\n" + drag_data->event.ders.ad));
            }
            floating_widget->show();
        }
        floating_widget->move(ekran + QPoint(2, 2));
        // Kenar bandında kendiliğinden kaydırma.
        const QRect alan = app->hucre_alani();
        const int ust = alan.top();
        const int yuk = alan.height();
        int yon = 0;
        double derinlik = 0;
        if (ekran.y() < ust + 80) {
            yon = -1;
            derinlik = ust + 80 - ekran.y();
        } else if (ekran.y() > ust + yuk - 80) {
            yon = 1;
            derinlik = ekran.y() - (ust + yuk - 80);
        }
        scroll_dir = yon;
        if (yon != 0) {
            const double oran = std::min(1.0, derinlik / 80.0);
            scroll_speed = static_cast<int>(30 - 25 * oran);
            scroll_step = static_cast<int>(1 + 4 * oran);
            if (!auto_scrolling) {
                auto_scrolling = true;
                do_auto_scroll();
            }
        } else {
            auto_scrolling = false;
        }
    } catch (...) {
    }
}

void SurukleBirakMotoru::do_auto_scroll() {
    if (!drag_data && !slot_drag_data) {
        auto_scrolling = false;
        return;
    }
    if (scroll_dir == 0 || !auto_scrolling) {
        auto_scrolling = false;
        return;
    }
    app->dikey_kaydir(scroll_dir * scroll_step);
    if (auto_scrolling) {
        // Zamanlayıcı ekrana bağlıdır: ekran (ve onunla motor) yıkılınca çalışmaz.
        QTimer::singleShot(scroll_speed, app->etiket_sahibi(), [this] { do_auto_scroll(); });
    }
}

void SurukleBirakMotoru::etiketi_kaldir() {
    auto_scrolling = false;
    scroll_dir = 0;
    if (floating_widget) floating_widget->deleteLater();
    floating_widget = nullptr;
}

void SurukleBirakMotoru::on_slot_drag_release(const QPoint& ekran) {
    etiketi_kaldir();
    const auto veri = slot_drag_data;
    slot_drag_data.reset();
    if (!veri) return;
    if (std::abs(ekran.x() - slot_drag_start_x) <= 5 && std::abs(ekran.y() - slot_drag_start_y) <= 5) {
        app->satir_duzenle(*veri);
        return;
    }
    const auto r = app->winfo_containing(ekran.x(), ekran.y());
    if (!r) return;
    std::string cakisan;
    if (!app->takvim().oturumlari_takasla(*veri, *r - 1, &cakisan)) {
        if (!cakisan.empty())
            app->goster_otomatik_kapanan_uyari(
                QStringLiteral("Çakışma Hatası"),
                QString::fromStdString("Bu yer değiştirme işlemi " + cakisan +
                                       " sınıfı için hedef saatte birden fazla sınav yaratıyor!\n\nİşlem iptal edildi."),
                4000);
        return;
    }
    app->hizli_boyut_guncelle(true);
    goster_mini_uyari(QStringLiteral("Başarılı"), QStringLiteral("Oturumlar yer değiştirdi."), 1000);
}

void SurukleBirakMotoru::on_drag_release(const QPoint& ekran) {
    etiketi_kaldir();
    const auto veri = drag_data;
    drag_data.reset();
    if (!veri) return;
    if (std::abs(ekran.x() - drag_start_x) <= 5 && std::abs(ekran.y() - drag_start_y) <= 5) {
        app->satir_duzenle(veri->source_row - 1);
        return;
    }
    const auto r = app->winfo_containing(ekran.x(), ekran.y());
    if (!r || *r > static_cast<int>(app->takvim().oturumlar().size()) || *r < 1) return;
    if (*r != veri->source_row) islem_tasi_veya_degistir(veri->source_row - 1, *r - 1, veri->event);
}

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
    renkler::gorunum_degisince(b, [b, basari] {
        const QColor okunur = renkler::okunur_renk(QColor(basari ? "#2b9348" : "#d48c00"),
                                                   renkler::renk(renkler::RENK_ANA_ARKAPLAN));
        b->setStyleSheet(QStringLiteral("color:%1;").arg(okunur.name()));
    });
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
    QPointer<QWidget> p(w);
    QTimer::singleShot(sure, w, [p] {
        if (p) p->close();
    });
}
