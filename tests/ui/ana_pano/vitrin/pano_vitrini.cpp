// Ekran görüntüleri için: tanımlamalar ekranını ya da bir bilgi penceresini
// verilen temada açar. Kullanım: pano_vitrini <acik|koyu> <pano|gizlilik|iletisim|lisans>
#include "arayuz/pencere_kiti/tema.h"
#include "ui/ana_pano/ana_pano_ekrani.h"
#include "ui/bilgi_pencereleri/bilgi_pencereleri.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QApplication>
#include <QVBoxLayout>

// Reads the theme from argv[1], where anything other than "acik" gives the dark theme, and the
// view from argv[2], defaulting to "pano".
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString tema = argc > 1 ? argv[1] : "koyu";
    const QString ne = argc > 2 ? argv[2] : "pano";
    // The registry is loaded and the database prepared before the theme is applied and the screen
    // is built.
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    kit::temayi_uygula(tema == "acik" ? kit::Gorunum::Acik : kit::Gorunum::Koyu);
    QWidget pencere;
    pencere.setWindowTitle("Zelvo Tovalin Sınav Dağıtım Sistemi");
    auto* d = new QVBoxLayout(&pencere);
    d->setContentsMargins(20, 20, 20, 20);
    auto* pano = new AnaPanoEkrani(&pencere);
    d->addWidget(pano);
    pencere.setGeometry(0, 0, 1360, 900);
    pencere.show();
    // At most one popup opens on top of the panel; any other view name shows the panel alone.
    if (ne == "gizlilik") gizlilik_popup_ac(pano);
    if (ne == "iletisim") iletisim_popup_ac(pano);
    if (ne == "lisans") lisans_sozlesmesi_popup_ac(pano);
    return app.exec();
}
