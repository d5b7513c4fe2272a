/*
 * Runs the one-time update check hooked into the main window. The check polls every BEKLEME_MS
 * until sessiz_an_mi finds the window visible with no other owned top-level window open. It then
 * calls the checker on a detached thread counted in arka_plan. A found update is posted back to
 * the UI thread and shown at most once per process, and accepting it, or rejecting a mandatory
 * one, ends the program. The two flags are used only on the UI thread, while the replaceable
 * checker has its own mutex because the worker reads it.
 */
#include "arayuz/guncelleme_bildirimi/guncelleme_bildirimi.h"

#include "arayuz/ana_pencere/surum.h"
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "platform/masaustu/masaustu.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <iostream>
#include <mutex>
#include <thread>

namespace guncelleme_bildirimi {

namespace {

// Süreç boyunca bir kez: yalnız ana iş parçacığında okunur ve yazılır.
bool _global_update_started = false;
// Set before the box opens, so a second result arriving while it is still open is dropped.
bool _global_update_popup_shown = false;

std::mutex denetci_kilidi;
Denetci& denetci_ref() {
    static Denetci d;
    return d;
}

// Copies the checker under the lock and calls it outside, so a slow check never blocks
// denetci_ayarla; an empty checker falls back to guncelleme_var_mi.
GuncellemeSonucu denetle() {
    Denetci d;
    {
        std::lock_guard<std::mutex> k(denetci_kilidi);
        d = denetci_ref();
    }
    return d ? d(MEVCUT_SURUM) : guncelleme_var_mi(MEVCUT_SURUM);
}

}  // namespace

void denetci_ayarla(Denetci denetci) {
    std::lock_guard<std::mutex> k(denetci_kilidi);
    denetci_ref() = std::move(denetci);
}
void bayraklari_sifirla() {
    _global_update_started = false;
    _global_update_popup_shown = false;
}
bool denetim_basladi() { return _global_update_started; }
bool bildirim_gosterildi() { return _global_update_popup_shown; }

bool sessiz_an_mi(QWidget* ana_pencere) {
    if (!ana_pencere || !ana_pencere->isVisible() || ana_pencere->isMinimized()) return false;
    // Any visible top-level window other than popups, tooltips and the desktop that has no parent
    // or whose parent is the main window makes the moment not quiet; windows with other parents
    // are skipped.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == ana_pencere || !w->isVisible()) continue;
        const Qt::WindowType tur = w->windowType();
        if (tur == Qt::Popup || tur == Qt::ToolTip || tur == Qt::Desktop) continue;
        QWidget* ust = w->parentWidget();
        // Ekranların altında kurulan pencereler (bildirimler vb.) sayılmaz.
        if (ust == nullptr || ust == ana_pencere) return false;
    }
    return true;
}

void guncelleme_kontrolunu_baslat(EkranBaglami& baglam) {
    QWidget* ana = baglam.ana_pencere;
    if (!ana) return;
    if (!sessiz_an_mi(ana)) {
        // Re-arms itself with a timer whose context is the main window, so the retry is dropped if
        // the window is destroyed. If a message box stays open for 2.5 s, the retries run at 1 s
        // and 2 s, and the check starts at 3 s.
        EkranBaglami* b = &baglam;   // bağlam ana pencerenin üyesidir: onunla yaşar
        QTimer::singleShot(BEKLEME_MS, ana, [b] { guncelleme_kontrolunu_baslat(*b); });
        return;
    }
    // Tested after the quiet check, so each pending retry chain keeps polling, but only the first
    // chain to get here starts a worker.
    if (_global_update_started) return;
    _global_update_started = true;

    EkranBaglami* b = &baglam;
    QPointer<QWidget> koruma(ana);   // ana iş parçacığında alınır
    // Counted before the thread starts, so isleri_bekle at shutdown includes this check.
    arka_plan::is_basladi();
    std::thread([koruma, b] {
        try {
            const GuncellemeSonucu s = denetle();
            if (s.var_mi) {
                // A null target means the posted step always runs; the step tests the main window
                // itself through koruma.
                arka_plan::ana_iplikte(nullptr, [koruma, b, s] {
                    if (!koruma) return;
                    _guvenli_pop_up_tetikle(*b, QString::fromStdString(s.surum), s.zorunlu,
                                            QString::fromStdString(s.link), QString::fromStdString(s.notlar));
                });
            }
        } catch (...) {
            // Sessiz: bu çalışmada başka denetim yapılmaz.
        }
        // Runs after both success and a swallowed exception, balancing is_basladi.
        arka_plan::is_bitti();
    }).detach();
}

void _guvenli_pop_up_tetikle(EkranBaglami& baglam, const QString& yeni_surum, bool zorunlu_mu, const QString& link,
                             const QString& notlar) {
    if (_global_update_popup_shown) return;
    _global_update_popup_shown = true;
    try {
        guncelleme_bildirimi_goster(baglam, yeni_surum, zorunlu_mu, link, notlar);
    } catch (const std::exception& e) {
        std::cout << "Güncelleme bildirimi gösterilemedi: " << e.what() << std::endl;
    }
}

QString bildirim_basligi(bool zorunlu_mu) {
    return zorunlu_mu ? QStringLiteral("Zorunlu Güncelleme") : QStringLiteral("Yeni Güncelleme Mevcut");
}

QString bildirim_metni(bool zorunlu_mu, const QString& notlar) {
    QString m = QStringLiteral("Tovalin Sistemi'nin yeni bir sürümü yayınlandı!\n\n");
    m += QStringLiteral("Güncelleme Notları:\n") + notlar + QStringLiteral("\n\n");
    if (zorunlu_mu) {
        m += QStringLiteral("Bu kritik bir güncellemedir ve programı kullanmaya devam edebilmek için yüklenmesi "
                            "ZORUNLUDUR.\n\nGüncellemeyi almak için Microsoft Store'u açmak ister misiniz?");
    } else {
        m += QStringLiteral("Windows arka planda sistemi otomatik güncelleyecektir. Beklemeden hemen şimdi "
                            "Microsoft Store üzerinden güncellemek ister misiniz?");
    }
    return m;
}

void guncelleme_bildirimi_goster(EkranBaglami& baglam, const QString&, bool zorunlu_mu, const QString& link,
                                 const QString& notlar) {
    QPointer<QWidget> ana(baglam.ana_pencere);
    // The question box runs a nested event loop, so the main window can close meanwhile; the guard
    // below stops any further use of it.
    const bool evet = evet_hayir_sor(bildirim_basligi(zorunlu_mu), bildirim_metni(zorunlu_mu, notlar));
    if (!ana) return;
    if (evet) {
        otomatik_guncellemeyi_baslat(baglam, link);
    } else if (zorunlu_mu) {
        // Zorunlu güncelleme reddedildi: program olağan kapanışıyla biter.
        if (baglam.programi_bitir) baglam.programi_bitir(0);
        else ana->close();
    }
}

void otomatik_guncellemeyi_baslat(EkranBaglami& baglam, const QString& link) {
    masaustu::adres_ac(link);   // açılıp açılamadığına bakılmaz
    // programi_bitir, when set, runs the usual exit steps; otherwise only the main window is
    // closed.
    if (baglam.programi_bitir) baglam.programi_bitir(0);
    else if (baglam.ana_pencere) baglam.ana_pencere->close();
}

}  // namespace guncelleme_bildirimi

// Registers the hook at library load through static initialisation.
static const bool kayit = kanca_kaydet("guncelleme_kontrolu", [](EkranBaglami& b) {
    guncelleme_bildirimi::guncelleme_kontrolunu_baslat(b);
});
