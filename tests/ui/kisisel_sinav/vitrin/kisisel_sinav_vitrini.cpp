// Kişisel sınav kâğıdı ekranını örnek bir dağıtımla gösterir (ekran
// görüntüleri için; gerçek veriye dokunmaz: HOME'u betik geçici bir klasöre çevirir).
//
//   kisisel_sinav_vitrini <acik|koyu> <secim|sablon|soru>
//     secim   dağıtım seçili, ders butonları (biri hazır)
//     sablon  hazır dersin soru PDF'i iki kutuyla
//     soru    sınav kâğıdı işi başlatıldı: eksik şablon sorusu (betik "Evet"e tıklar,
//             ardından "Başarılı" kutusu görünür)
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "platform/pdf_duzen/pdf_duzen.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "ui/kisisel_sinav/kisisel_sinav_ekrani.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <string>

namespace {

// The history row, the template row and the selection made in the timer all use this distribution
// name, so the screen can only pair the template with the distribution if all three match.
const std::string KAYIT = "14.01.2026 - 3. Ders";

// Every student built here gets id 1, gender "Kız" and status "Normal"; only class, number, name
// and course vary.
KayitJson ogr(const std::string& sinif, const std::string& no, const std::string& ad, const std::string& ders) {
    return KayitJson{{"id", 1}, {"no", no}, {"ad", ad}, {"cinsiyet", "Kız"}, {"sinif", sinif}, {"ozel_durum", "Normal"}, {"ders", ders}};
}

// The registry is loaded and the database prepared before any setting or row is written, because
// every write below goes through them.
void veriyi_kur() {
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    ayar_kaydet("okul_adi", "Atatürk Anadolu Lisesi");
    const char* adlar[] = {"Ayşe Yılmaz", "Mehmet Demir", "Zeynep Kaya", "Emre Şahin", "Elif Çelik", "Burak Öztürk"};
    KayitJson k = KayitJson::object();
    for (const char* salon : {"9-A", "10-B"}) {
        KayitJson s = KayitJson::object();
        for (int i = 0; i < 6; ++i) {
            // Seat codes run A1 to F1, and x is the seat index i. For example, i=3 gives "D1" at
            // x=3, y=1.
            const std::string kod = std::string(1, char('A' + i)) + "1";
            const bool dokuz = std::string(salon) == "9-A";
            // Odd seats hold a student from the other class, so i=1 in "9-A" shows class "10-B".
            // Seats i=2 and i=5 get FİZİK and the rest MATEMATİK, which gives each room a mixed
            // group.
            s[kod] = {{"x", i}, {"y", 1},
                      {"ogr", ogr(i % 2 ? (dokuz ? "10-B" : "9-A") : salon, std::to_string(100 + i), adlar[i],
                                  i % 3 == 2 ? "FİZİK" : "MATEMATİK")}};
        }
        s["_gozetmen"] = "AYŞE NUR KAYA";
        k[salon] = s;
    }
    vt::Baglanti b;
    // A second distribution with empty data is stored so that the list holds more than the one
    // under test.
    b.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)", {"13.01.2026 - 1. Ders", "", "{}"});
    b.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)", {KAYIT, "", json_yaz(k)});

    // The question PDF goes into the home directory, which the script points at a temporary
    // folder.
    const std::string soru = QDir::home().filePath("matematik_9.pdf").toStdString();
    pdf::ParagrafStili s;
    s.boyut = 12;
    std::vector<pdf::AkisPtr> a{pdf::bosluk(90)};
    for (int i = 1; i <= 6; ++i) {
        a.push_back(pdf::paragraf("<b>Soru " + std::to_string(i) + ".</b> x² + " + std::to_string(i) +
                                      "x + 1 = 0 denkleminin köklerini bulunuz. (10 puan)",
                                  s));
        a.push_back(pdf::bosluk(80));
    }
    pdf::Belge(soru).olustur(a);
    // The two boxes are given as page fractions: the student box sits at top left (0.05 to 0.42)
    // and the exam box at top right (0.58 to 0.95).
    b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
               {KAYIT, "9 MATEMATİK", soru, R"({"x0": 0.05, "y0": 0.03, "x1": 0.42, "y1": 0.1})",
                R"({"x0": 0.58, "y0": 0.03, "x1": 0.95, "y1": 0.1})"});
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // With no arguments the dark theme and the "sablon" state are used.
    const std::string mod = argc > 1 ? argv[1] : "koyu";
    const std::string durum = argc > 2 ? argv[2] : "sablon";
    veriyi_kur();
    // The theme preference is saved before the window is built, so the window picks it up.
    ayar_kaydet("tema_tercihi", std::string(mod == "acik" ? "Açık Tema" : "Koyu Tema"));

    TovalinArayuz p;
    p.show_kisisel_sinav();
    p.deiconify();
    // The lambda captures p by reference. This holds because app.exec() keeps main's frame alive
    // for as long as the timer can fire.
    QTimer::singleShot(900, &p, [&p, durum] {
        auto* e = p.findChild<KisiselSinavEkrani*>();
        if (!e) return;
        e->dagitim_sec(QString::fromStdString(KAYIT));
        // "secim" stops once the distribution is chosen, and "sablon" stops after the course is
        // chosen. Only "soru" goes on to start the job.
        if (durum == "secim") return;
        e->ders_sec(QStringLiteral("9 MATEMATİK"));
        if (durum == "soru") e->calistir_butonu()->click();
    });
    return app.exec();
}
