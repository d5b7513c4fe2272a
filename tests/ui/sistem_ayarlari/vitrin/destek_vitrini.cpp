// Sistem ve destek ekranını ve ana pencerenin güncelleme bildirimini örnek
// verilerle gösterir (ekran görüntüleri için; ağa çıkmaz).
//
//   destek_vitrini <acik|koyu> <ekran|ekran_bos|bildirim|bildirim_zorunlu|yeni_donem>
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/guncelleme_bildirimi/guncelleme_bildirimi.h"
#include "arayuz/pencere_kiti/tema.h"
#include "ui/sistem_ayarlari/sistem_ayarlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A missing theme argument falls back to "koyu" and a missing state falls back to "ekran". Any
    // first argument other than "acik" stores the dark theme choice (see the next setting).
    const std::string mod = argc > 1 ? argv[1] : "koyu";
    const std::string durum = argc > 2 ? argv[2] : "ekran";

    kayit_merkezi_yukle();
    veritabanini_hazirla();
    ayar_kaydet("tema_tercihi", std::string(mod == "acik" ? "Açık Tema" : "Koyu Tema"));
    // Stores the current time as a last-update-check value in seconds, computed as milliseconds
    // since the epoch divided by 1000.0.
    ayar_kaydet("son_guncelleme_kontrolu",
                std::to_string(static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0));
    // All four pending-update keys are cleared first. After that, only the "ekran" state below
    // refills them, so the other states start with no stored pending update.
    for (const char* a : {"bekleyen_guncelleme_surum", "bekleyen_guncelleme_link", "bekleyen_guncelleme_notlar",
                          "bekleyen_guncelleme_zorunlu"})
        ayar_kaydet(a, std::string());

    // `yok` reports no available update and carries the store link that `yeni` reuses. `yeni` is
    // marked mandatory only in the "bildirim_zorunlu" state.
    const GuncellemeSonucu yok{false, "1.0.2.0", false, "ms-windows-store://pdp/?ProductId=9NZELVOTOVALIN", ""};
    GuncellemeSonucu yeni{true, "1.1.0.0", durum == "bildirim_zorunlu", yok.link,
                          "• Sınav kağıdı basımı hızlandı\n• Salon planlarında yeni yerleşim seçenekleri"};
    // Both checkers are replaced with lambdas that ignore their argument and return the fixed
    // `yok` result.
    sistem_ayarlari::denetci_ayarla([yok](const std::string&) { return yok; });
    guncelleme_bildirimi::denetci_ayarla([yok](const std::string&) { return yok; });

    namespace fs = std::filesystem;
    // Sample backup files go into the backup folder for every state except "ekran_bos". Three are
    // regular backups and two are recovery backups, each holding the same short text.
    if (durum != "ekran_bos") {
        fs::create_directories(YEDEK_KLASORU());
        for (const char* ad : {"yedek_20250312_153012.db", "yedek_20250313_080455.db", "yedek_20250314_081502.db",
                               "kurtarma_yedegi_20250301_120000.db", "kurtarma_yedegi_20250310_093000.db"}) {
            std::ofstream(fs::path(YEDEK_KLASORU()) / ad) << "yedek";
        }
    }
    if (durum == "ekran") {
        ayar_kaydet("bekleyen_guncelleme_surum", std::string("1.1.0.0"));
        ayar_kaydet("bekleyen_guncelleme_link", yok.link);
        ayar_kaydet("bekleyen_guncelleme_notlar", std::string("Yeni sürüm"));
        ayar_kaydet("bekleyen_guncelleme_zorunlu", std::string("False"));
    }

    TovalinArayuz p;
    p.show_sistem_ayarlari();
    p.deiconify();

    // The notification checker is switched to `yeni` after the window has been built. The check
    // then starts 400 ms after the event loop begins running.
    if (durum == "bildirim" || durum == "bildirim_zorunlu") {
        guncelleme_bildirimi::denetci_ayarla([yeni](const std::string&) { return yeni; });
        // `p` lives until `app.exec()` returns, so the reference capture stays valid. Using `&p`
        // as the timer context ties the callback to the window object.
        QTimer::singleShot(400, &p, [&p] { guncelleme_bildirimi::guncelleme_kontrolunu_baslat(p.baglam()); });
    } else if (durum == "yeni_donem") {
        QTimer::singleShot(400, &p, [&p] {
            // If no SistemAyarlariEkrani child is found, the timer does nothing. Otherwise it
            // presses the new-term button as a user would.
            if (auto* e = p.findChild<SistemAyarlariEkrani*>()) e->btn_yeni_donem->click();
        });
    }
    return app.exec();
}
