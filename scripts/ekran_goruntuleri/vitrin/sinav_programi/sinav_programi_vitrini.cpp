// Sınav takvimi ekranını örnek okul verisiyle (9-12. sınıflar, şube başına 25
// öğrenci, sekiz ortak ders, yeterli salon) gösteren küçük program; ekran
// görüntüsü betiği (scripts/ekran_goruntuleri/sinav_programi.sh) bunu Xvfb
// altında çalıştırır. Veritabanı $HOME altında kurulur: betik geçici bir HOME verir.
//
//   sinav_programi_vitrini <acik|koyu> <sahne>
//   sahneler: sepet, takvim, tam_ekran, duzenle, pdf
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/pencere_kiti.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "servisler/oturum_planlayici/oturum_planlayici.h"
#include "servisler/oturum_planlayici/rastgele.h"
#include "ui/sinav_programi/pdf_secim_penceresi.h"
#include "ui/sinav_programi/sinav_programi_ekrani.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Seeds data only when no class exists. It creates eight common-exam courses, plus one course that
// has no common exam and is left out of `ders_id`, so it is never linked to a class.
void veriyi_kur() {
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    vt::Baglanti db;
    if (db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam() > 0) return;
    db.islem_baslat();
    const char* dersler[][2] = {{"MATEMATİK", "3"}, {"FİZİK", "3"},  {"KİMYA", "3"},   {"BİYOLOJİ", "2"},
                                {"TÜRK DİLİ VE EDEBİYATI", "2"}, {"TARİH", "2"}, {"COĞRAFYA", "2"}, {"İNGİLİZCE", "1"}};
    std::vector<long long> ders_id;
    for (auto& d : dersler) {
        // Difficulty is kept as text in the table above and converted with `std::stoi`.
        db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, 1)", {d[0], std::stoi(d[1])});
        ders_id.push_back(db.son_eklenen_id());
    }
    db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES ('BEDEN EĞİTİMİ', 1, 0)");
    // Student numbers start at 100 and increase for every student. Twelve classes of 25 give the
    // unique numbers 100 to 399.
    int no = 100;
    for (int seviye : {9, 10, 11, 12})
        for (const char* sube : {"A", "B", "C"}) {
            const std::string ad = std::to_string(seviye) + "-" + sube;
            db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
            const long long sid = db.son_eklenen_id();
            for (size_t i = 0; i < ders_id.size(); ++i) {
                // 12. sınıflar coğrafyayı, 9. sınıflar kimyayı ortak sınavda almaz.
                const bool yok = (seviye == 12 && i == 6) || (seviye == 9 && i == 2);
                if (!yok)
                    db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, 1)", {sid, ders_id[i]});
            }
            for (int k = 0; k < 25; ++k)
                db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id, ozel_durum) VALUES (?, ?, ?, 'Normal')",
                            {std::to_string(no++), "ÖĞRENCİ " + std::to_string(k), sid});
        }
    // Creates twelve halls, named Salon-2 to Salon-13 because of `s + 1`. Each has 5 x 3 = 15
    // desks, all marked 'CIFTLI'.
    for (int s = 1; s <= 12; ++s) {
        const std::string ad = "Salon-" + std::to_string(s + 1);
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 5, 3)", {ad});
        const long long id = db.son_eklenen_id();
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, 'CIFTLI')", {id, r, c});
    }
    db.onayla();
}

}  // namespace

// The program exits with 2 on missing arguments and 1 on data errors. Any mode other than "acik"
// gives the dark theme.
int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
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
    kit::temayi_uygula(mod == QStringLiteral("acik") ? renkler::Gorunum::Acik : renkler::Gorunum::Koyu);
    // Sonuç kutusu ekran görüntüsünde beklemesin.
    auto yakalayici = std::make_unique<kit::test::MesajYakalayici>(true);

    QWidget pencere;
    pencere.setWindowTitle(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi"));
    pencere.setAutoFillBackground(true);
    pencere.setGeometry(QGuiApplication::primaryScreen()->geometry());
    auto* duzen = new QHBoxLayout(&pencere);
    duzen->setContentsMargins(0, 0, 0, 0);
    auto* gezinme = new QFrame(&pencere);
    gezinme->setFixedWidth(240);
    renkler::gorunum_degisince(gezinme, [gezinme] {
        gezinme->setStyleSheet(QStringLiteral("background:%1;").arg(renkler::ad(renkler::RENK_IC_ZEMIN)));
    });
    duzen->addWidget(gezinme);
    auto* icerik = new QWidget(&pencere);
    auto* icerik_duzeni = new QHBoxLayout(icerik);
    icerik_duzeni->setContentsMargins(20, 20, 20, 20);
    duzen->addWidget(icerik, 1);
    // The context tells the screen about its window, its side panel and its content area. Its
    // margin callback sets all four content margins to the same value.
    EkranBaglami baglam;
    baglam.ana_pencere = &pencere;
    baglam.sol_panel = gezinme;
    baglam.ana_icerik = icerik;
    baglam.icerik_boslugu_ayarla = [icerik_duzeni](int b) { icerik_duzeni->setContentsMargins(b, b, b, b); };

    // Every planner call gets a new `TohumluUretec` seeded with 2024, so the same basket and
    // options give the same plan on every run.
    SinavProgramiEkrani::planlayici_kancasi_kur([](const std::vector<SepetKalemi>& s, int k,
                                                   const std::map<std::string, int>& m, std::chrono::year_month_day b,
                                                   bool g2, int ayni, bool zorla) {
        oturum_planlayici::TohumluUretec u(2024);
        return oturum_planlayici_calistir(s, k, m, b, g2, ayni, zorla, u);
    });
    auto* ekran = new SinavProgramiEkrani(icerik, &baglam);
    icerik_duzeni->addWidget(ekran);
    pencere.show();

    // Sepet: bütün sınıfların bütün ortak dersleri.
    for (QCheckBox* cb : ekran->sinif_cbs) cb->setChecked(true);
    ekran->cb_ders->setCurrentIndex(0);
    ekran->sepete_ekle();
    // Ekran görüntüsünde bildirimler ızgarayı örtmesin.
    auto bildirimleri_kapat = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<kit::OtomatikUyari*>(w)) w->close();
    };
    bildirimleri_kapat();
    if (sahne == QStringLiteral("sepet")) return app.exec();
    // This scene replaces the calendar data directly instead of planning. It uses 40 classes and
    // 80 sessions, two per day, with even g in period 2 and odd g in period 6, advancing one day
    // every two sessions.
    if (sahne == QStringLiteral("donem")) {
        // Uzun bir dönem: 40 sınıf x 80 oturum, hücre başına bir ya da iki ders.
        std::vector<std::string> siniflar;
        for (int sev : {9, 10, 11, 12})
            for (const char* sb : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
                siniflar.push_back(std::to_string(sev) + "-" + sb);
        ekran->takvim().ana_verileri_ayarla(ekran->takvim().dersler(), siniflar);
        std::vector<TakvimOturumu> oturumlar;
        const char* adlar[] = {"MATEMATİK", "FİZİK", "TÜRK DİLİ VE EDEBİYATI", "TARİH", "İNGİLİZCE"};
        for (int g = 0; g < 80; ++g) {
            TakvimOturumu o{QDate(2026, 1, 5).addDays(g / 2).toString(QStringLiteral("dd.MM.yyyy")).toStdString(), "",
                            g % 2 ? "6. Ders" : "2. Ders", {}};
            o.gun = SinavProgramiEkrani::_cached_gun_bul(o.tarih);
            // Classes are paired, so the loop needs an even count. When `(i + g) % 7 == 0`, the
            // first class of the pair gets a second course too. For example, g = 0, i = 0 gives
            // MATEMATİK for 9-A and 9-B, plus FİZİK for 9-A alone.
            for (size_t i = 0; i < siniflar.size(); i += 2) {
                SinavGrubu gr;
                gr.siniflar = {siniflar[i], siniflar[i + 1]};
                gr.ders = DersKaydi{1, adlar[(i + g) % 5], 2, 1};
                o.events.push_back(gr);
                if ((i + g) % 7 == 0) {
                    gr.ders.ad = adlar[(i + g + 1) % 5];
                    gr.siniflar.pop_back();
                    o.events.push_back(gr);
                }
            }
            oturumlar.push_back(std::move(o));
        }
        ekran->takvim().oturumlari_ayarla(std::move(oturumlar));
        QElapsedTimer t;
        t.start();
        // Times one full table refresh, then ten calls to the fast redraw path.
        ekran->tabloyu_yenile();
        std::printf("tam yenileme (%zu oturum x %zu sinif) %lld ms\n", ekran->takvim().oturumlar().size(),
                    ekran->takvim().siniflar().size(), static_cast<long long>(t.elapsed()));
        t.restart();
        for (int i = 0; i < 10; ++i) ekran->hizli_boyut_guncelle(true);
        std::printf("10 yeniden cizim %lld ms\n", static_cast<long long>(t.elapsed()));
        return app.exec();
    }

    // Sets the start day, month and year in the combos, then asks for a plan. The result can
    // arrive after this returns, which is why it is polled below.
    ekran->cb_gun->setCurrentText(QStringLiteral("12"));
    ekran->cb_ay->setCurrentText(QStringLiteral("01"));
    ekran->cb_yil->setCurrentText(QStringLiteral("2026"));
    ekran->programi_olustur();
    QTimer* bekle = new QTimer(&pencere);
    // Checks every 100 ms until the calendar has sessions, then stops the timer so the scene steps
    // run only once. If planning yields no sessions, polling never ends.
    QObject::connect(bekle, &QTimer::timeout, &pencere, [=] {
        if (ekran->takvim().oturumlar().empty()) return;
        bekle->stop();
        QElapsedTimer t;
        t.start();
        ekran->hizli_boyut_guncelle(true);
        std::printf("izgara (%zu oturum x %zu sinif) %lld ms'de cizildi\n", ekran->takvim().oturumlar().size(),
                    ekran->takvim().siniflar().size(), static_cast<long long>(t.elapsed()));
        if (sahne == QStringLiteral("tam_ekran")) {
            ekran->toggle_fullscreen();
        } else if (sahne == QStringLiteral("duzenle")) {
            // Opens row 2 for editing and then adds a new slot.
            ekran->satir_duzenle(2);
            ekran->yeni_slot_ekle();
        } else if (sahne == QStringLiteral("pdf")) {
            // Sets the term, saves the programme and closes the resulting notifications. 600 ms
            // later it opens the PDF selection window for the active programme, whose name is
            // dereferenced and so must exist, and ticks its first and third level boxes.
            ekran->cb_donem->setCurrentText(QStringLiteral("II. Dönem"));
            ekran->programi_kaydet();
            bildirimleri_kapat();
            QTimer::singleShot(600, ekran, [ekran] {
                auto* p = pdf_secim_penceresi_ac(ekran, ekran->takvim().oturumlar(), ekran->takvim().siniflar(),
                                                 *ekran->takvim().aktif_program_adi());
                p->seviye_kutulari[0]->setChecked(true);
                p->seviye_kutulari[2]->setChecked(true);
            });
        }
    });
    bekle->start(100);
    return app.exec();
}
