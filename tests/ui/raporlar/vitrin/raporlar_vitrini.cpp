// Sınav belgeleri ekranını iki kayıtlı dağıtımla gösterir (ekran görüntüleri
// için; gerçek veriye dokunmaz: HOME'u betik geçici bir klasöre çevirir).
//
//   raporlar_vitrini <acik|koyu> <planlar|listeler|yoklama|gozetmen|arsiv>
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/tema.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "ui/raporlar/arsiv_listesi.h"
#include "ui/raporlar/rapor_ekrani.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::vector<const char*> ADLAR{
    "ALİ YILMAZ",     "AYŞE KAYA",     "MEHMET DEMİR",  "ZEYNEP ÇELİK",  "MUSTAFA ŞAHİN", "ELİF YILDIZ",
    "EMRE ÖZTÜRK",    "İREM AYDIN",    "BURAK ÖZDEMİR", "SELİN ARSLAN",  "KAAN DOĞAN",    "BÜŞRA KILIÇ",
    "ONUR ASLAN",     "MERVE ÇETİN",   "YUSUF KARA",    "GİZEM KOÇ",     "HAKAN KURT",    "DİLARA ÖZKAN",
    "SERKAN ŞİMŞEK",  "TUĞBA POLAT",   "OĞUZ ERDOĞAN",  "ŞEYMA GÜNEŞ",   "UMUT AKSOY",    "EBRU KAPLAN",
    "CAN TEKİN",      "NAZLI ÇAKIR",   "BERK AVCI",     "ECE YAVUZ",     "TOLGA ÜNAL",    "DUYGU KARADENİZLİOĞLU"};

// Bir salon: 5 sıra x 3 çift kişilik sıra; koltuklar sıra sıra, soldan sağa.
KayitJson salon(int& sayac, const std::vector<std::pair<const char*, const char*>>& siniflar, int ogrenci,
                const std::string& gozetmen) {
    // Builds one hall as a map from seat codes such as "A1" to seat objects, plus an optional
    // "_gozetmen" entry; sayac is shared between calls so student ids and numbers keep rising
    // across halls and across both distributions.
    KayitJson s;
    int n = 0;
    // Row 5 stops after column D, so each hall has 28 seats, of which D2 is always left empty,
    // leaving room for at most 27 students.
    for (int r = 1; r <= 5; ++r) {
        for (int c = 0; c < 6; ++c) {
            if (r == 5 && c >= 4) continue;   // arka köşede sıra yok
            // Column letter plus row number, e.g. c=2, r=3 gives "C3", stored as x=2, y=2 because
            // y is zero-based.
            const std::string kod = std::string(1, static_cast<char>('A' + c)) + std::to_string(r);
            KayitJson k;
            k["x"] = c;
            k["y"] = r - 1;
            // Seats fill in row order until ogrenci students are placed; the class and subject
            // cycle by n, so with two pairs even positions get the first pair and odd positions
            // get the second.
            if (n < ogrenci && !(r == 2 && c == 3)) {
                const auto& [sinif, ders] = siniflar[static_cast<size_t>(n) % siniflar.size()];
                KayitJson o;
                // The first distribution uses 20 + 18 = 38 students, so the second one starts at
                // id 39 and number "139".
                o["id"] = sayac + 1;
                o["no"] = std::to_string(101 + sayac);
                // Names repeat after 30 students, because 90 are created in total.
                o["ad"] = ADLAR[static_cast<size_t>(sayac) % ADLAR.size()];
                // Odd counter values get "Kız" and even values get "Erkek".
                o["cinsiyet"] = sayac % 2 ? "Kız" : "Erkek";
                o["sinif"] = sinif;
                o["ozel_durum"] = "Normal";
                o["ders"] = ders;
                k["ogr"] = o;
                ++sayac;
                ++n;
            } else {
                // A null student marks an empty seat, including D2 and every seat after the quota
                // is reached.
                k["ogr"] = nullptr;
            }
            s[kod] = k;
        }
    }
    // With an empty name the hall has no "_gozetmen" key at all.
    if (!gozetmen.empty()) s["_gozetmen"] = gozetmen;
    return s;
}

// The registry is loaded and the database prepared before anything is inserted, and the six
// teachers go in within a single transaction.
void veriyi_kur() {
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    {
        vt::Baglanti db;
        db.islem_baslat();
        for (const char* t : {"AHMET KAYA", "FATMA ŞEN", "HÜSEYİN ÇOBAN", "GÜLSÜM ÖZER", "İSMAİL ACAR", "NERGİS TAŞ"})
            db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {t});
        db.onayla();
    }
    int sayac = 0;
    KayitJson eski;
    eski["9-A"] = salon(sayac, {{"9-A", "MATEMATİK"}, {"10-A", "FİZİK"}}, 20, "AHMET KAYA");
    eski["9-B"] = salon(sayac, {{"9-B", "MATEMATİK"}, {"10-B", "FİZİK"}}, 18, GOZETMEN_YER_TUTUCU);
    // The same text is passed as both the first and the second argument.
    YerlesimKayitlari::dagitimi_kaydet("12.01.2026 - 2. Ders", "12.01.2026 - 2. Ders", json_yaz(eski));
    KayitJson yeni;
    yeni["10-A"] = salon(sayac, {{"10-A", "TARİH"}, {"9-A", "BİYOLOJİ"}, {"11-A", "TARİH"}}, 24, "FATMA ŞEN");
    yeni["Salon-10"] = salon(sayac, {{"9-B", "BİYOLOJİ"}, {"11-B", "KİMYA"}}, 12, GOZETMEN_YER_TUTUCU);
    yeni["11-B"] = salon(sayac, {{"11-B", "KİMYA"}, {"10-B", "TARİH"}}, 16, "HÜSEYİN ÇOBAN");
    YerlesimKayitlari::dagitimi_kaydet("13.01.2026 - 4. Ders", "13.01.2026 - 4. Ders", json_yaz(yeni));

    namespace fs = std::filesystem;
    // Writes one-byte files named after generated reports, alongside a spreadsheet and a text
    // file, so the archive list has mixed entries to show.
    for (const char* ad : {"13.01.2026_-_4._Ders_Sinav_Yeri_ve_Oturma_Plani.pdf", "13.01.2026_-_4._Ders_Yoklama_Cizelgeleri.pdf",
                           "12.01.2026_-_2._Ders_Sinav_Yeri_ve_Oturma_Plani.pdf", "Ogrenci_Listesi.XLSX", "notlar.txt"})
        std::ofstream(fs::path(ARSIV_GENEL()) / ad) << "x";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Any mode other than "acik" ends up dark, both in the saved preference and in the applied
    // theme.
    const std::string mod = argc > 1 ? argv[1] : "koyu";
    const std::string durum = argc > 2 ? argv[2] : "planlar";

    veriyi_kur();
    ayar_kaydet("tema_tercihi", std::string(mod == "acik" ? "Açık Tema" : "Koyu Tema"));

    // The archive view applies the theme itself and shows only the archive list, without creating
    // the main interface.
    if (durum == "arsiv") {
        kit::temayi_uygula(mod == "acik" ? renkler::Gorunum::Acik : renkler::Gorunum::Koyu);
        AkilliToplevel w;
        w.setWindowTitle(QStringLiteral("Arşiv"));
        w.resize(900, 500);
        w.move(100, 100);
        auto* d = new QVBoxLayout(&w);
        auto* sekmeler = new QTabWidget(&w);
        auto* arsiv = new QWidget;
        auto* kagitlar = new QWidget;
        sekmeler->addTab(arsiv, QStringLiteral("Arşiv"));
        sekmeler->addTab(kagitlar, QStringLiteral("Sınav Kağıtları"));
        d->addWidget(sekmeler);
        ArsivListesi liste(&w);
        // The same list object fills both tabs, each from its own folder.
        liste.klasor_icerigi_doldur(arsiv, QString::fromStdString(ARSIV_GENEL()));
        liste.klasor_icerigi_doldur(kagitlar, QString::fromStdString(ARSIV_KAGITLAR()));
        w.show();
        return app.exec();
    }

    TovalinArayuz p;
    p.show_rapor_ekrani();
    p.deiconify();
    // After 900 ms the report screen is looked up among the window's children. "planlar" and any
    // unknown state leave it unchanged, index 0 and index 2 pick tabs, and "gozetmen" presses the
    // button. Capturing p by reference works because p stays alive until exec returns.
    QTimer::singleShot(900, &p, [&p, durum] {
        auto* e = p.findChild<RaporEkrani*>();
        if (!e) return;
        if (durum == "listeler") e->sekmeler->setCurrentIndex(0);
        if (durum == "yoklama") e->sekmeler->setCurrentIndex(2);
        if (durum == "gozetmen") e->btn_gozetmen->click();
    });
    return app.exec();
}
