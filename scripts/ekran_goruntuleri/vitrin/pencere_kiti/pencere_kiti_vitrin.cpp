// Pencere kitinin parçalarını tek tek gösteren küçük program; ekran
// görüntüsü betiği (scripts/ekran_goruntuleri) bunu Xvfb altında çalıştırır.
//
//   pencere_kiti_vitrin <acik|koyu> <info|error|warning|askyesno|bilinmeyen|sol|uyari|uyarilar|ilerleme|ilerleme_duz|ilerleme_iki|ikonlar>
#include "arayuz/pencere_kiti/pencere_kiti.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // With fewer than two arguments the program prints usage and exits with 2. Any mode other than
    // "acik" gives the dark theme.
    if (argc < 3) {
        std::fprintf(stderr, "kullanim: %s <acik|koyu> <parca>\n", argv[0]);
        return 2;
    }
    const QString mod = QString::fromUtf8(argv[1]);
    const QString parca = QString::fromUtf8(argv[2]);
    kit::temayi_uygula(mod == QStringLiteral("acik") ? renkler::Gorunum::Acik : renkler::Gorunum::Koyu);

    // Arkada ana pencereyi andıran, ekranı kaplayan bir yüzey.
    QWidget ekran;
    ekran.setWindowTitle(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi"));
    ekran.setAutoFillBackground(true);
    ekran.setGeometry(QGuiApplication::primaryScreen()->geometry());
    auto* duzen = new QVBoxLayout(&ekran);
    auto* yazi = new QLabel(QStringLiteral("Pencere kiti: %1 / %2").arg(parca, mod), &ekran);
    yazi->setFont(kit::yazi_tipi(20, true));
    duzen->addWidget(yazi, 0, Qt::AlignBottom | Qt::AlignRight);
    ekran.show();

    // Lays out every icon mapping in a grid, ten per column group. Each mapping takes three cells:
    // the icon in the main text colour, a smaller green copy, and its code point with its meaning.
    // For example, i = 23 goes in row 3, columns 6 to 8.
    if (parca == QStringLiteral("ikonlar")) {
        auto* pano = new AkilliToplevel(&ekran);
        pano->setWindowTitle(QStringLiteral("Simgeler"));
        auto* g = new QGridLayout(pano);
        int i = 0;
        for (const auto& e : kit::ikon_eslemeleri()) {
            const QString kod = QString(QChar(e.segoe));
            auto* resim = new QLabel(pano);
            kit::resmi_bagla(resim, ikon_uret(kod, 24, 30, renkler::RENK_METIN_ANA));
            auto* renkli = new QLabel(pano);
            kit::resmi_bagla(renkli, ikon_uret(kod, 18, 24, "#2fa572"));
            // The code point is printed in upper-case hex after "U+".
            auto* ad = new QLabel(QStringLiteral("U+%1  %2").arg(QString::number(int(e.segoe), 16).toUpper(), QString::fromUtf8(e.anlam)), pano);
            ad->setFont(kit::yazi_tipi(12));
            g->addWidget(resim, i % 10, (i / 10) * 3);
            g->addWidget(renkli, i % 10, (i / 10) * 3 + 1);
            g->addWidget(ad, i % 10, (i / 10) * 3 + 2);
            ++i;
        }
        pano->move(60, 60);
        pano->show();
        return app.exec();
    }
    if (parca == QStringLiteral("uyari") || parca == QStringLiteral("uyarilar")) {
        const struct {
            const kit::UyariVaryanti* v;
            const char* baslik;
            const char* mesaj;
        } liste[] = {
            {&kit::uyari_varyantlari::DAGITIM, "Başarılı", "Dağıtım başarıyla kaydedildi.\n24 öğrenci 2 salona yerleştirildi."},
            {&kit::uyari_varyantlari::DERS_YONETIM, "Hata", "Ders adı boş bırakılamaz."},
            {&kit::uyari_varyantlari::ANA_PANO, "Bilgi", "Okul bilgileri güncellendi."},
            {&kit::uyari_varyantlari::RAPOR, "Uyarı", "Seçili dağıtım bulunamadı."},
            {&kit::uyari_varyantlari::SINAV_PROGRAMI, "Geri Alındı",
             "Son işlem geri alındı.\n9. sınıflar\n10. sınıflar\n11. sınıflar\n12. sınıflar\nHazırlık sınıfları"},
        };
        // "uyari" shows only the first entry and "uyarilar" shows all five.
        const int adet = parca == QStringLiteral("uyari") ? 1 : 5;
        for (int i = 0; i < adet; ++i) {
            auto* u = kit::otomatik_uyari_goster(&ekran, *liste[i].v, QString::fromUtf8(liste[i].baslik),
                                                 QString::fromUtf8(liste[i].mesaj), 600000);
            // With several alerts, each non-null one is placed on a three-column grid 440 by 360
            // pixels apart. For example, i = 4 goes to (460, 380).
            if (u && adet > 1) u->move(20 + (i % 3) * 440, 20 + (i / 3) * 360);
        }
        return app.exec();
    }
    // Plain "ilerleme" keeps the default settings. "ilerleme_duz" uses a flat, modal frame.
    // "ilerleme_iki" adds a detail line and a determinate bar in a 420x170 window. Any other name
    // starting with "ilerleme" also gets the defaults.
    if (parca.startsWith(QStringLiteral("ilerleme"))) {
        kit::IlerlemeAyarlari a;
        a.baslik = QStringLiteral("İşlem Sürüyor");
        a.metin = QStringLiteral("Öğrenciler salonlara yerleştiriliyor...");
        if (parca == QStringLiteral("ilerleme_duz")) {
            a.cerceve = kit::IlerlemeCercevesi::Duz;
            a.modal = true;
            a.metin = QStringLiteral("Ders programı okunuyor, lütfen bekleyin...");
        } else if (parca == QStringLiteral("ilerleme_iki")) {
            a.iki_metin = true;
            a.cubuk = kit::IlerlemeCubugu::Belirli;
            a.metin = QStringLiteral("Sınav kağıtları hazırlanıyor...");
            a.detay_metni = QStringLiteral("Salon-3 (42 / 120)");
            a.boyut = QSize(420, 170);
        }
        auto* p = kit::ilerleme_penceresi(&ekran, a);
        // Only a determinate bar is given a value, set at 0.35. Nothing is set if no window came
        // back.
        if (p && a.cubuk == kit::IlerlemeCubugu::Belirli) p->ilerleme_ayarla(0.35);
        return app.exec();
    }
    // Mesaj kutuları
    QString tip = parca;
    QString baslik = QStringLiteral("Bilgi");
    QString mesaj = QStringLiteral("İşlem tamamlandı.\nKayıtlar güncellendi.");
    QString justify = QStringLiteral("center");
    if (parca == QStringLiteral("error")) {
        baslik = QStringLiteral("Hata");
        mesaj = QStringLiteral("❌ Veritabanına yazılamadı.\n\nDosya başka bir program tarafından kullanılıyor olabilir.");
    } else if (parca == QStringLiteral("warning")) {
        baslik = QStringLiteral("Uyarı");
        mesaj = QStringLiteral("Seçili salonların kapasitesi yetersiz.\nLütfen salon ekleyin.");
    } else if (parca == QStringLiteral("askyesno")) {
        baslik = QStringLiteral("Onay");
        mesaj = QStringLiteral("Bu dağıtım zaten kayıtlı.\nÜzerine yazılsın mı?");
    } else if (parca == QStringLiteral("bilinmeyen")) {
        // "soru?" is passed as a type name that matches none of the others.
        tip = QStringLiteral("soru?");
        baslik = QStringLiteral("Bilinmeyen Tip");
        mesaj = QStringLiteral("Bilinmeyen tip bilgi kutusu gibi görünür.");
    } else if (parca == QStringLiteral("sol")) {
        tip = QStringLiteral("info");
        baslik = QStringLiteral("Dağıtım Raporu");
        mesaj = QStringLiteral("Giren öğrenci: 118\nKapasite: 120\nKural ihlali: 0\nDeneme: 37");
        justify = QStringLiteral("left");
    }
    // The zero-delay timer opens the box once the event loop is running. Capturing by reference
    // works because `app.exec()` blocks until `quit`. The answer is flushed before quitting so the
    // script can read it after the process exits.
    QTimer::singleShot(0, [&] {
        const bool yanit = ozel_mesaj_kutusu(baslik, mesaj, tip, justify);
        std::printf("yanit=%s\n", yanit ? "true" : "false");
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
