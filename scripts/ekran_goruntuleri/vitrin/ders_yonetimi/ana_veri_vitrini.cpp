// Ders ve öğretmen ekranlarını gerçekçi bir okul verisiyle (40 sınıf, 60 ders,
// 50 öğretmen) gösteren küçük program; ekran görüntüsü betiği
// (scripts/ekran_goruntuleri/ders_ogretmen_ekranlari.sh) bunu Xvfb altında
// çalıştırır. Veritabanı $HOME altında kurulur: betik geçici bir HOME verir.
//
//   ana_veri_vitrini <acik|koyu> <sahne>
//   sahneler: ders_karsilama, ders_genel, ders_oneri, ders_sinif, ders_uyari,
//             ogretmen_karsilama, ogretmen_matris, ogretmen_duzenle, ogretmen_cakisma
#include "arayuz/pencere_kiti/pencere_kiti.h"
#include "ui/ders_yonetimi/ders_yonetimi.h"
#include "ui/ogretmen_yonetimi/ogretmen_yonetimi.h"
#include "veritabani/ders_katalogu/ders_katalogu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The 25 first names here and the 22 surnames below match the `i % 25` and `(i * 7) % 22` indices
// in `veriyi_kur`, so changing a list's length means changing its modulus too. Because 7 and 22
// share no factor, teachers 0 to 21 use every surname once. The last surname goes to teacher 3,
// since 3 * 7 = 21, which is also the teacher who gets a title.
const char* const ADLAR[] = {"AHMET", "AYŞE", "MEHMET", "FATMA", "MUSTAFA", "EMİNE", "HÜSEYİN", "HATİCE",
                             "İBRAHİM", "ZEYNEP", "ÖMER", "ŞEYMA", "ÇAĞRI", "GÜLSÜM", "YUSUF", "ELİF",
                             "OSMAN", "MERVE", "HAKAN", "SEDA", "BURAK", "DERYA", "SERKAN", "ÖZLEM", "KEMAL"};
const char* const SOYADLAR[] = {"YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "ÖZTÜRK", "AYDIN",
                                "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KARA", "KOÇ",
                                "KURT", "ÖZKAN", "ŞİMŞEK", "POLAT", "KORKMAZ", "ABDULKADİROĞLU"};
// These five weekday strings are stored in `ogretmen_program.gun`. The conflict scene in `main`
// filters on the same five literals, so the two must stay identical.
const char* const GUNLER[] = {"PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA"};

// Builds the demo school only when the `siniflar` table is empty, so a second run with the same
// HOME keeps the first run's data. Every insert happens between `islem_baslat` and `onayla`. An
// exception from any query goes up to `main`, which prints it and exits with 1.
void veriyi_kur() {
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    vt::Baglanti db;
    // If even one class exists, the function returns without touching courses or teachers, so
    // partially seeded data is never topped up.
    if (db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam() > 0) return;
    db.islem_baslat();
    std::vector<long long> siniflar;
    std::vector<std::string> sinif_adlari;
    // There are 4 levels and 10 branches, giving 40 classes named "9-A" to "12-J". `sinif_adlari`
    // is filled in step with `siniflar`, so index s gives both the id and the name of the same
    // class.
    const char* subeler[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (int seviye : {9, 10, 11, 12})
        for (const char* sube : subeler) {
            const std::string ad = std::to_string(seviye) + "-" + sube;
            db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
            siniflar.push_back(db.son_eklenen_id());
            sinif_adlari.push_back(ad);
        }
    std::vector<long long> dersler;
    // Takes at most the first 60 catalogue entries, or fewer if `MEB_DERSLERI` is shorter. Course
    // names are stored upper-cased by `tr_upper`.
    for (size_t i = 0; i < 60 && i < MEB_DERSLERI.size(); ++i) {
        const auto& [ad, bilgi] = MEB_DERSLERI[i];
        db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)",
                    {tr_upper(ad), bilgi.zorluk, bilgi.ortak_sinav});
        dersler.push_back(db.son_eklenen_id());
    }
    // Her sınıf ortak derslerin çoğunu ve birkaç seçmeliyi alır.
    for (size_t s = 0; s < siniflar.size(); ++s) {
        for (size_t d = 0; d < dersler.size(); ++d) {
            // Each of the first 24 courses is skipped when `(d + s) % 3 == 0`. For any fixed s
            // that happens for exactly 8 of the 24, so every class takes 16 common courses. For
            // example, class 0 skips d = 0, 3, ..., 21.
            const bool ortak = d < 24 && (d + s) % 3 != 0;
            // Electives come from index 24 onward. For class 0, `7d % 11 == 0` selects d = 33, 44
            // and 55, and only if the catalogue supplied that many courses.
            const bool secmeli = d >= 24 && (d * 7 + s * 3) % 11 == 0;
            if (!ortak && !secmeli) continue;
            // Reads back the course's own `ortak_sinav` flag for each class/course pair, so the
            // link row starts from the course's setting.
            const auto bayrak = db.tek_deger("SELECT ortak_sinav FROM dersler WHERE id = ?", {dersler[d]});
            // Bazı sınıflar bazı dersleri kendi kapatmış.
            const long long b = (d + s) % 13 == 0 ? 0 : bayrak->tam();
            db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)",
                        {siniflar[s], dersler[d], b});
        }
    }
    // 50 öğretmen, her biri haftada 15-25 saat.
    unsigned tohum = 12345;
    auto rastgele = [&](unsigned n) {
        tohum = tohum * 1103515245u + 12345u;
        return (tohum >> 16) % n;
    };
    for (int i = 0; i < 50; ++i) {
        // Teachers i and i + 25 share a first name but never a surname, because `(i + 25) * 7`
        // differs from `i * 7` by 175, and 175 % 22 = 21.
        const std::string ad = std::string(ADLAR[i % 25]) + " " + SOYADLAR[(i * 7) % 22];
        db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {ad});
        const long long id = db.son_eklenen_id();
        if (i == 3) db.calistir("UPDATE ogretmenler SET unvan = ? WHERE id = ?", {"Okul Müdürü", id});
        if (i == 8 || i == 17) db.calistir("UPDATE ogretmenler SET unvan = ? WHERE id = ?", {"Müdür Yardımcısı", id});
        // Each teacher makes 15 to 25 placement attempts, since `rastgele(11)` returns 0 to 10.
        const unsigned saat_sayisi = 15 + rastgele(11);
        for (unsigned k = 0; k < saat_sayisi; ++k) {
            const char* gun = GUNLER[rastgele(5)];
            // Periods run from 1 to 8. Each slot is given one of the 40 class names at random
            // below.
            const int saat = 1 + static_cast<int>(rastgele(8));
            const auto var = db.tek_deger(
                "SELECT COUNT(*) FROM ogretmen_program WHERE ogretmen_id = ? AND gun = ? AND ders_saati = ?",
                {id, gun, saat});
            // A day/period already taken by this teacher is skipped, not retried, so a teacher can
            // end up with fewer hours than `saat_sayisi`.
            if (var->tam() > 0) continue;
            db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)",
                        {id, gun, saat, sinif_adlari[rastgele(40)]});
        }
    }
    db.onayla();
}

// Returns the first child of type T under `kok` whose `text()` equals `metin` exactly, or
// `nullptr` when none matches. T must provide `text()`.
template <class T>
T* bul(QWidget* kok, const QString& metin) {
    for (T* w : kok->findChildren<T*>())
        if (w->text() == metin) return w;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // Makes stdout line-buffered so each timing line reaches the calling script as soon as it is
    // printed, even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    // `QApplication` is built before the argument check. Fewer than two arguments exits with code
    // 2, and data errors exit with code 1.
    if (argc < 3) {
        std::fprintf(stderr, "kullanim: %s <acik|koyu> <sahne>\n", argv[0]);
        return 2;
    }
    const QString mod = QString::fromUtf8(argv[1]);
    const QString sahne = QString::fromUtf8(argv[2]);
    try {
        veriyi_kur();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veri kurulamadi: %s\n", e.what());
        return 1;
    }
    // Any mode string other than "acik" gives the dark theme.
    kit::temayi_uygula(mod == QStringLiteral("acik") ? renkler::Gorunum::Acik : renkler::Gorunum::Koyu);

    // Ana pencerenin içerik alanını andıran yüzey: solda gezinme çubuğu yeri.
    QWidget pencere;
    pencere.setWindowTitle(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi"));
    pencere.setAutoFillBackground(true);
    pencere.setGeometry(QGuiApplication::primaryScreen()->geometry());
    auto* duzen = new QHBoxLayout(&pencere);
    duzen->setContentsMargins(0, 0, 0, 0);
    // The left frame is a fixed-width empty placeholder. Its background is set from a callback
    // registered with `gorunum_degisince`, so its colour follows the theme.
    auto* gezinme = new QFrame(&pencere);
    gezinme->setFixedWidth(200);
    renkler::gorunum_degisince(gezinme, [gezinme] {
        gezinme->setStyleSheet(QStringLiteral("background:%1;").arg(renkler::ad(renkler::RENK_IC_ZEMIN)));
    });
    duzen->addWidget(gezinme);
    auto* icerik = new QWidget(&pencere);
    auto* icerik_duzeni = new QHBoxLayout(icerik);
    icerik_duzeni->setContentsMargins(20, 20, 20, 20);
    // A stretch of 1 gives the content area all the width the 200-pixel side frame leaves.
    duzen->addWidget(icerik, 1);

    QElapsedTimer sure;
    sure.start();
    // Only a scene name starting with "ders" builds the course screen. Every other name, including
    // unknown ones, builds the teacher screen.
    const bool ders = sahne.startsWith(QStringLiteral("ders"));
    QWidget* ekran = ders ? static_cast<QWidget*>(new DersYonetimEkrani(icerik))
                          : static_cast<QWidget*>(new OgretmenYonetimEkrani(icerik));
    icerik_duzeni->addWidget(ekran);
    // The printed time covers only the screen's constructor, not showing or the scene steps.
    std::printf("%s ekrani %lld ms'de kuruldu\n", ders ? "ders" : "ogretmen", static_cast<long long>(sure.elapsed()));
    pencere.show();
    pencere.activateWindow();

    // Scene steps run once, 300 ms after the window is shown. The lambda captures `ekran` and
    // `sahne` by value, and its work is timed separately.
    QTimer::singleShot(300, &pencere, [=] {
        QElapsedTimer t;
        t.start();
        // `ders_karsilama` matches none of the inner branches, so the course screen stays as
        // built.
        if (auto* d = qobject_cast<DersYonetimEkrani*>(ekran)) {
            if (sahne == QStringLiteral("ders_genel") || sahne == QStringLiteral("ders_oneri")) {
                d->tum_dersler_butonu()->click();
                std::printf("genel gorunum %lld ms\n", static_cast<long long>(t.elapsed()));
                if (sahne == QStringLiteral("ders_oneri")) {
                    d->ders_girisi()->setFocus();
                    // Real key events are sent to the course input so the screen's own typing and
                    // arrow-key handling runs: "ma" followed by two Down presses.
                    QTest::keyClicks(d->ders_girisi(), QStringLiteral("ma"));
                    QTest::keyClick(d->ders_girisi(), Qt::Key_Down);
                    QTest::keyClick(d->ders_girisi(), Qt::Key_Down);
                }
            } else if (sahne == QStringLiteral("ders_sinif") || sahne == QStringLiteral("ders_uyari")) {
                // The spaces around "10-C" make the match require that name standing on its own
                // inside the button text. Every matching button is clicked.
                for (QPushButton* b : d->sinif_butonlari())
                    if (b->text().contains(QStringLiteral(" 10-C "))) b->click();
                std::printf("sinif gorunumu %lld ms\n", static_cast<long long>(t.elapsed()));
                if (sahne == QStringLiteral("ders_uyari")) {
                    // Only the first curriculum row whose menu shows `DAHIL_DEGIL` is switched.
                    // `setCurrentText` does not emit `textActivated`, so the signal is emitted by
                    // hand to run the screen's handler.
                    for (const auto& s : d->mufredat_satirlari())
                        if (s->sinav_menusu->currentText() == DersYonetimEkrani::DAHIL_DEGIL) {
                            s->sinav_menusu->setCurrentText(DersYonetimEkrani::DAHIL);
                            emit s->sinav_menusu->textActivated(DersYonetimEkrani::DAHIL);
                            break;
                        }
                }
            }
        } else if (auto* o = qobject_cast<OgretmenYonetimEkrani*>(ekran)) {
            // The teacher welcome scene stops before any teacher is selected.
            if (sahne == QStringLiteral("ogretmen_karsilama")) return;
            const auto& butonlar = o->ogretmen_butonlari();
            // Clicks the sixth teacher button, index 5, only when more than five exist. Each entry
            // is a pair whose `second` is the button.
            if (butonlar.size() > 5) butonlar[5].second->click();
            std::printf("ogretmen secimi %lld ms\n", static_cast<long long>(t.elapsed()));
            if (sahne == QStringLiteral("ogretmen_duzenle")) {
                // Clicks the Wednesday, period 4 cell of the selected teacher's grid. If that
                // opens an edit selector, its fourth entry (index 3) is chosen.
                QTest::mouseClick(o->hucre(QStringLiteral("ÇARŞAMBA"), QStringLiteral("4")), Qt::LeftButton);
                if (o->duzenle_secimi()) o->duzenle_secimi()->setCurrentIndex(3);
            } else if (sahne == QStringLiteral("ogretmen_cakisma")) {
                // Başka bir öğretmenin dersini bu öğretmene vermeye çalış.
                vt::Baglanti db;
                // Picks the lowest-id weekday slot that belongs to a different teacher than the
                // selected one. Passing its day, period and class to `ders_kaydet` asks the screen
                // to double-book that class. The query dereferences `secili_ogretmen_id()`, so a
                // teacher must already be selected.
                const auto r = db.sorgula(
                    "SELECT gun, ders_saati, sinif_adi FROM ogretmen_program WHERE ogretmen_id != ? "
                    "AND gun IN ('PAZARTESİ', 'SALI', 'ÇARŞAMBA', 'PERŞEMBE', 'CUMA') ORDER BY id LIMIT 1",
                    {*o->secili_ogretmen_id()});
                if (!r.empty())
                    o->ders_kaydet(QString::fromStdString(r[0][0].metin()), QString::fromStdString(r[0][1].metin()),
                                   QString::fromStdString(r[0][2].metin()));
            }
        }
    });
    return app.exec();
}
