// Dağıtım ekranını örnek bir okulla gösteren küçük program (test değildir);
// scripts/ekran_goruntuleri/dagitim.sh bunu Xvfb altında çalıştırır. HOME
// geçici bir klasör olmalıdır (veritabanı orada kurulur).
//
//   dagitim_vitrini <acik|koyu> <bos|sepet|rapor>
#include "arayuz/pencere_kiti/pencere_kiti.h"
#include "ui/dagitim/dagitim_ekrani.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Loads the registry and prepares the schema. It returns at once if any class row already exists,
// so a second run with the same HOME adds nothing. Otherwise every insert below runs in one
// transaction. If any statement throws, the commit at the end is never reached and main exits with
// 1.
void ornek_veri() {
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    vt::Baglanti db;
    if (db.tek_deger("SELECT COUNT(*) FROM siniflar")->tam() > 0) return;
    db.islem_baslat();
    // Maps names to the row ids the database generates, so the link tables below use real ids
    // rather than assumed ones.
    std::map<std::string, long long> sinif, ders;
    for (const char* s : {"9-A", "9-B", "10-A", "10-B", "11-A", "12-A", "HZ-A"}) {
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {s});
        sinif[s] = db.son_eklenen_id();
    }
    for (auto [d, z] : std::vector<std::pair<const char*, int>>{
             {"MATEMATİK", 3}, {"FİZİK", 3}, {"TÜRK DİLİ VE EDEBİYATI", 2}, {"TARİH", 2}, {"İNGİLİZCE", 1}}) {
        db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, 1)", {d, z});
        ders[d] = db.son_eklenen_id();
    }
    // Links every class to every lesson with the exam flag on: 7 classes × 5 lessons = 35 rows,
    // including HZ-A, 11-A and 12-A.
    for (const auto& [s, sid] : sinif)
        for (const auto& [d, did] : ders)
            db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, 1)", {sid, did});

    const std::vector<const char*> adlar{"ALİ", "AYŞE", "MEHMET", "ZEYNEP", "MUSTAFA", "ELİF", "EMRE", "BÜŞRA",
                                         "HÜSEYİN", "İREM", "OĞUZ", "ŞEYMA", "ÇAĞLAR", "GÜL", "İSMAİL", "SELİN"};
    const std::vector<const char*> soyadlar{"YILMAZ", "KAYA", "DEMİR", "ÇELİK", "ŞAHİN", "YILDIZ", "ÖZTÜRK"};
    // Only four classes get students: 4 × 12 = 48 rows, with numbers 100 to 147. The first name is
    // adlar[i % 16] and the surname is soyadlar[(i*3) % 7]. For example, i = 5 gives ELİF and
    // soyadlar[1] = KAYA, marked Kız because i is odd.
    int no = 100, i = 0;
    for (const char* s : {"9-A", "9-B", "10-A", "10-B"})
        for (int k = 0; k < 12; ++k, ++i) {
            const std::string ad = std::string(adlar[i % adlar.size()]) + " " + soyadlar[(i * 3) % soyadlar.size()];
            db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)",
                        {std::to_string(no++), ad, (i % 2) ? "Kız" : "Erkek", sinif[s]});
        }
    // Adds eight rooms, each a 4 × 3 grid, with one CIFTLI seat row per cell: 12 per room, 96 in
    // all.
    for (const char* s : {"9-A", "9-B", "10-A", "10-B", "11-A", "12-A", "KÜTÜPHANE", "KONFERANS SALONU"}) {
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 4, 3)", {s});
        const long long id = db.son_eklenen_id();
        for (int sa = 0; sa < 4; ++sa)
            for (int su = 0; su < 3; ++su)
                db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, 'CIFTLI')",
                            {id, sa, su});
    }
    db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES ('VELİ ÖĞRETMEN')");
    // son_eklenen_id here still refers to the teacher inserted just above, so this statement must
    // directly follow that insert.
    db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, 'Salı', 3, '9-A')",
                {db.son_eklenen_id()});
    db.calistir("INSERT INTO sinav_programlari (program_adi, olusturma_tarihi) VALUES ('2025 Güz 1. Yazılılar', '06.01.2025')");
    const long long prog = db.son_eklenen_id();
    // Two of these rows share the same date and lesson hour for different classes; main later
    // selects that slot as the session.
    for (auto [t, sa, sn, d] : std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
             {"13.01.2025", "2. Ders", "9-A, 9-B", "TÜRK DİLİ VE EDEBİYATI"},
             {"14.01.2025", "3. Ders", "9-A, 9-B", "MATEMATİK"},
             {"14.01.2025", "3. Ders", "10-A, 10-B", "FİZİK"},
             {"15.01.2025", "4. Ders", "11-A, 12-A", "TARİH"}})
        db.calistir("INSERT INTO sinav_programi_detay (program_id, tarih, saat, siniflar, ders_adi, zorluk) "
                    "VALUES (?, ?, ?, ?, ?, 2)",
                    {prog, t, sa, sn, d});
    db.onayla();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Checked after QApplication is built, so Qt's own command-line options have already been
    // taken out of argc/argv.
    if (argc < 3) {
        std::fprintf(stderr, "kullanim: %s <acik|koyu> <bos|sepet|rapor>\n", argv[0]);
        return 2;
    }
    const QString mod = QString::fromUtf8(argv[1]);
    const QString durum = QString::fromUtf8(argv[2]);
    // Any first argument other than "acik" selects the dark appearance.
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
    // Needed so the window paints its palette background behind the strip and content.
    pencere.setAutoFillBackground(true);
    auto* duzen = new QHBoxLayout(&pencere);
    duzen->setContentsMargins(0, 0, 0, 0);
    auto* serit = new QLabel(QStringLiteral("  Gezinme"), &pencere);
    serit->setFixedWidth(180);
    serit->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Registers a callback that restyles the strip from the current palette entries when the
    // appearance changes.
    renkler::gorunum_degisince(serit, [serit] {
        serit->setStyleSheet(QStringLiteral("background:%1; color:%2; padding-top:20px;")
                                 .arg(renkler::ad(renkler::RENK_IC_ZEMIN), renkler::ad(renkler::RENK_METIN_SONUK)));
    });
    duzen->addWidget(serit);
    auto* icerik = new QWidget(&pencere);
    auto* icerik_duzeni = new QVBoxLayout(icerik);
    icerik_duzeni->setContentsMargins(20, 20, 20, 20);
    // Stretch 1 gives the content all width left over beside the fixed 180 px strip.
    duzen->addWidget(icerik, 1);

    auto* e = new DagitimEkrani(icerik);
    icerik_duzeni->addWidget(e);
    // For every state other than "bos", this selects the session whose label matches the sample
    // schedule. It loads that session, ticks the KÜTÜPHANE room and turns on the mixed switch. The
    // combo text must match the session label exactly, or nothing is selected.
    if (durum != QStringLiteral("bos")) {
        e->oturum_menusu()->setCurrentText(QStringLiteral("14.01.2025 - 3. Ders"));
        e->oturumdan_yukle();
        for (QCheckBox* k : e->salon_kutulari())
            if (k->text() == QStringLiteral("KÜTÜPHANE")) k->setChecked(true);
        e->karisik_anahtari()->setChecked(true);
    }
    // "rapor" starts the distribution after 3.8 s. Passing e as the timer context drops the call
    // if the screen is destroyed first.
    if (durum == QStringLiteral("rapor")) QTimer::singleShot(3800, e, [e] { e->dagitimi_baslat(); });
    // Covers the whole primary screen.
    pencere.setGeometry(QGuiApplication::primaryScreen()->geometry());
    pencere.show();
    return app.exec();
}
