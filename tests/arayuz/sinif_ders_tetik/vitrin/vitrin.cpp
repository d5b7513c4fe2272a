// Ekran görüntüsü için: öğrencili bir veritabanı ve çok sayfalı bir e-Okul
// programıyla tetiği gerçek pencerelerde çalıştırır (HOME çağıranın verdiği
// geçici klasör olmalıdır). Kullanım: sinif_ders_tetik_vitrini [sayfa_sayisi]
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "arayuz/sinif_ders_tetik/sinif_ders_tetik.h"
#include "servisler/ders_plani_okuyucu/program_fiksturu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Page count comes from the first argument, default 150; atoi gives 0 for non-numeric text, so
    // no pages are written.
    const int sayfa = argc > 1 ? std::atoi(argv[1]) : 150;
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    {
        vt::Baglanti db;
        // Both inserts are committed together; the student's sinif_id 1 refers to the class
        // inserted just before.
        db.islem_baslat();
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES ('1', 'Ayşe Kaya', 1)");
        db.onayla();
    }
    const std::string yol = std::string(std::getenv("HOME")) + "/program.pdf";
    // Every page is a copy of the same 9/A sample page.
    std::vector<program_fiksturu::EokulSayfasi> sayfalar(static_cast<size_t>(sayfa),
                                                         program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ"));
    program_fiksturu::eokul_programi_yaz(yol, sayfalar);

    kit::temayi_uygula(kit::Gorunum::Acik);
    // A bare 1000×650 window with a single label hosts the trigger; the context carries only this
    // window.
    QWidget ana;
    ana.setWindowTitle(QStringLiteral("Zelvo Tovalin"));
    ana.resize(1000, 650);
    auto* d = new QVBoxLayout(&ana);
    d->addWidget(new QLabel(QStringLiteral("Tanımlamalar"), &ana));
    ana.move(0, 0);
    ana.show();
    EkranBaglami b;
    b.ana_pencere = &ana;
    // The picker answer must live until app.exec returns, since the hook opens the file dialog
    // after the loop starts.
    kit::test::DosyaSeciciYakalayici secici(QString::fromStdString(yol));
    // Runs 500 ms into the event loop, after the window is shown; kanca_bul fetches the hook by
    // name and calls it with the context.
    QTimer::singleShot(500, &ana, [&b] { kanca_bul("sinif_ders_tetikle")(b); });
    return app.exec();
}
