// Öğrenci ve salon ekranlarını örnek bir veritabanıyla gösteren küçük
// program; scripts/ekran_goruntuleri/ogrenci_salon_ekranlari.sh bunu Xvfb
// altında çalıştırır. HOME geçici bir klasör olmalıdır (veritabanı orada
// kurulur).
//
//   ogrenci_salon_vitrini <acik|koyu> <ogrenci_bos|ogrenci_sinif|ogrenci_uyari|salon_bos|salon_secili|salon_sinif|salon_resimsiz>
#include "arayuz/pencere_kiti/pencere_kiti.h"
#include "ui/ogrenci_yonetim/ogrenci_yonetim.h"
#include "ui/salon_tasarim/salon_tasarim.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Seeds the sample database: five classes, seven lessons, 42 students, nine halls, and saved
// layouts for three of the entries returned by siniflari_getir.
void ornek_veri() {
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    vt::Baglanti db;
    // If any class row exists, the function returns at once. A second run in the same HOME adds no
    // duplicate rows, and the layout step at the end is skipped as well.
    if (db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam() > 0) return;
    // All inserts share one transaction, which is committed before the layout step reads the data
    // back through siniflari_getir.
    db.islem_baslat();
    const std::vector<const char*> siniflar{"9-A", "9-B", "10-A", "11-C", "HZ-A"};
    const std::vector<const char*> adlar{
        "ALİ YILMAZ",     "AYŞE KAYA",     "MEHMET DEMİR",  "ZEYNEP ÇELİK",  "MUSTAFA ŞAHİN", "ELİF YILDIZ",
        "EMRE ÖZTÜRK",    "BÜŞRA AYDIN",   "HÜSEYİN ARSLAN", "İREM DOĞAN",    "OĞUZ KILIÇ",    "ŞEYMA ASLAN",
        "ÇAĞLAR ÇETİN",   "GÜL KARA",      "İSMAİL KOÇ",    "SELİN KURT",    "YUSUF ÖZDEMİR", "DİLARA ŞİMŞEK",
        "BERK POLAT",     "MERVE ERDOĞAN", "KEREM ÜNAL",    "NİSA GÜNEŞ",    "ARDA TEKİN",    "ECE AKSOY",
        "BURAK ÇAKIR",    "SUDE YAVUZ",    "KAAN ERTÜRK",   "EYLÜL BULUT",   "ONUR TUNÇ",     "DERYA ÖZKAN",
        "UMUT SARI",      "HİLAL KOÇAK",   "TOLGA IŞIK",    "PINAR UZUN",    "SERKAN GÜLER",  "MELİS ACAR",
        "ÖMER BAŞ",       "BEYZA DURMUŞ",  "CEM EROL",      "ASLI TAŞ",      "FURKAN ÇİFTÇİ", "NAZLI BOZ",
    };
    // Holds the new class ids in the same order as siniflar, so index 0 is 9-A and indices 1 to 4
    // are 9-B, 10-A, 11-C and HZ-A.
    std::vector<long long> sinif_id;
    for (const char* s : siniflar) {
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {s});
        sinif_id.push_back(db.son_eklenen_id());
    }
    for (const char* d : {"Matematik", "Türk Dili ve Edebiyatı", "Fizik", "Kimya", "Biyoloji", "Tarih", "İngilizce"})
        db.calistir("INSERT INTO dersler (ders_adi) VALUES (?)", {d});
    int no = 101;
    for (size_t i = 0; i < adlar.size(); ++i) {
        // The first 18 names go to 9-A and the rest rotate through indices 1 to 4 by i % 4. For
        // example, i = 18 gives 11-C, i = 19 gives HZ-A and i = 20 gives 9-B. Even indices get
        // "Erkek" and odd indices get "Kız".
        const long long sinif = sinif_id[i < 18 ? 0 : 1 + (i % 4)];
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)",
                    {std::to_string(no), adlar[i], (i % 2 == 0) ? "Erkek" : "Kız", sinif});
        const long long id = db.son_eklenen_id();
        // Indices 3, 6, 9 and 12 are all below 18, so every student with a special status or an
        // exam lesson lands in 9-A.
        if (i == 3) db.calistir("UPDATE ogrenciler SET ozel_durum = 'Katılmayacak' WHERE id = ?", {id});
        if (i == 6) db.calistir("UPDATE ogrenciler SET ozel_durum = 'En Ön Sıra' WHERE id = ?", {id});
        if (i == 9) db.calistir("UPDATE ogrenciler SET sinav_dersi = 'Matematik' WHERE id = ?", {id});
        if (i == 12) db.calistir("UPDATE ogrenciler SET ozel_durum = 'Sınıfında Kalsın' WHERE id = ?", {id});
        // School numbers grow by 7 after every third student and by 3 otherwise, so the numbers
        // run 101, 108, 111, 114, 121 and are not consecutive.
        no += (i % 3 == 0) ? 7 : 3;
    }
    for (const char* s : {"9-A", "9-B", "10-A", "11-C", "HZ-A", "KÜTÜPHANE", "SPOR SALONU", "LAB 1", "KONFERANS SALONU"})
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {s});
    db.onayla();

    // Birkaç salonun kayıtlı düzeni.
    for (const auto& salon : siniflari_getir()) {
        // Only the entries named 9-B, KÜTÜPHANE and 10-A get a stored layout; every other entry
        // keeps its default.
        if (salon.ad != "9-B" && salon.ad != "KÜTÜPHANE" && salon.ad != "10-A") continue;
        SalonPlan p(salon.id, salon.ad);
        // Two seats are marked with different states, and the resulting grid is written with
        // salon_planini_kaydet.
        p.sirayi_guncelle(0, 1, DURUM_TEKLI);
        p.sirayi_guncelle(6, 0, DURUM_CIFTLI);
        salon_planini_kaydet(salon.id, p.grid);
    }
}

// Searches every descendant button of kok for an exact text match and returns the first one found,
// or nullptr when none matches.
QPushButton* buton_bul(QWidget* kok, const QString& metin) {
    for (QPushButton* b : kok->findChildren<QPushButton*>())
        if (b->text() == metin) return b;
    return nullptr;
}

}  // namespace

// Takes a theme argument and a state argument. It exits with 2 when arguments are missing and with
// 1 when the sample data cannot be set up.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "kullanim: %s <acik|koyu> <durum>\n", argv[0]);
        return 2;
    }
    const QString mod = QString::fromUtf8(argv[1]);
    const QString durum = QString::fromUtf8(argv[2]);
    // Any first argument other than "acik" selects the dark theme.
    kit::temayi_uygula(mod == QStringLiteral("acik") ? renkler::Gorunum::Acik : renkler::Gorunum::Koyu);
    try {
        ornek_veri();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ornek veri kurulamadi: %s\n", e.what());
        return 1;
    }

    // Ana pencereyi andıran çerçeve: solda boş bir gezinme şeridi, sağda içerik.
    QWidget pencere;
    pencere.setWindowTitle(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi"));
    pencere.setAutoFillBackground(true);
    pencere.resize(1280, 800);
    auto* duzen = new QHBoxLayout(&pencere);
    duzen->setContentsMargins(0, 0, 0, 0);
    auto* serit = new QLabel(QStringLiteral("  Gezinme"), &pencere);
    serit->setFixedWidth(180);
    serit->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The callback rebuilds the strip's stylesheet from the current palette, so the strip follows
    // later theme changes.
    renkler::gorunum_degisince(serit, [serit] {
        serit->setStyleSheet(QStringLiteral("background:%1; color:%2; padding-top:20px;")
                                 .arg(renkler::ad(renkler::RENK_IC_ZEMIN), renkler::ad(renkler::RENK_METIN_SONUK)));
    });
    duzen->addWidget(serit);
    auto* icerik = new QWidget(&pencere);
    auto* icerik_duzeni = new QVBoxLayout(icerik);
    icerik_duzeni->setContentsMargins(20, 20, 20, 20);
    // Stretch factor 1 lets the content area take all the width left beside the fixed 180-pixel
    // strip.
    duzen->addWidget(icerik, 1);

    // Declared before the branches so it stays alive until app.exec returns while the hall screen
    // is shown.
    SalonPlan plan(1, "Salon-1", 7, 3);
    if (durum.startsWith(QStringLiteral("ogrenci"))) {
        auto* e = new OgrenciYonetimEkrani(icerik);
        icerik_duzeni->addWidget(e);
        if (durum != QStringLiteral("ogrenci_bos")) {
            // Clicking the 9-A folder button loads that class. If the button is missing, the
            // screen stays in its empty state.
            if (QPushButton* b = buton_bul(e, QStringLiteral("📂 9-A Sınıfı"))) b->click();
        }
        if (durum == QStringLiteral("ogrenci_uyari")) {
            e->no_girisi()->setText(QStringLiteral("12a"));
            e->ad_girisi()->setText(QStringLiteral("deneme"));
            // The number field gets the non-numeric "12a", and ogrenci_ekle is called 300 ms later
            // from the running event loop, after the window has been shown.
            QTimer::singleShot(300, e, [e] { e->ogrenci_ekle(); });
        }
    } else {
        // Set before the hall screen is constructed, so anything the screen loads from this root
        // is absent.
        if (durum == QStringLiteral("salon_resimsiz")) qputenv("TOVALIN_KAYNAK_KOKU", "/nonexistent");
        auto* e = new SalonTasarimEkrani(icerik, plan);
        icerik_duzeni->addWidget(e);
        if (durum == QStringLiteral("salon_secili") || durum == QStringLiteral("salon_resimsiz")) {
            for (const auto& sb : e->salon_butonlari())
                if (sb.ad == QStringLiteral("KÜTÜPHANE")) sb.buton->click();
            e->koltuk_tikla(2, 0, true);
            e->koltuk_tikla(3, 2, false);
            e->koltuk_tikla(4, 1, true);
            e->koltuk_tikla(4, 1, false);
        } else if (durum == QStringLiteral("salon_sinif")) {
            for (const auto& sb : e->salon_butonlari())
                if (sb.ad == QStringLiteral("9-A")) sb.buton->click();
        }
    }
    // Replaces the earlier 1280x800 size with the full geometry of the primary screen.
    pencere.setGeometry(QGuiApplication::primaryScreen()->geometry());
    pencere.show();
    return app.exec();
}
