// Dağıtım ekranı: sepet kuralları, kayıtlı takvimden oturum yükleme, salon
// işaretleri, kapasite denetimi, arka planda tam bir dağıtım ve saklanan
// kaydın geri okunması, üzerine yazma sorusu ve sonuç raporu.
#include "ui/dagitim/dagitim_ekrani.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using E = DagitimEkrani;
using kit::test::MesajYakalayici;
using kit::test::UyariYakalayici;

// Runs an INSERT and returns the rowid it created, so later fixture rows can reference earlier
// ones by id.
long long ekle(vt::Baglanti& db, const char* sql, std::vector<vt::Deger> d) {
    db.calistir(sql, d);
    return db.son_eklenen_id();
}

// Küçük bir okul: dört sınıf, dokuz öğrenci (biri "Katılmayacak"), beş salon
// (şablon salon dahil), dört ders, bir öğretmen dersi ve iki kayıtlı takvim.
struct Ortam {
    // Sole member, so it is constructed before the constructor body and destroyed only after the
    // destructor body has waited for background work.
    test::GeciciEv ev;

    // Registry and schema setup come first. Every insert then goes through one transaction, which
    // onayla commits at the end.
    Ortam() {
        kayit_merkezi_yukle();
        veritabanini_hazirla();   // şablon salon "Salon-1" burada kurulur
        vt::Baglanti db;
        db.islem_baslat();
        std::map<std::string, long long> sinif;
        for (const char* s : {"10-A", "9-B", "HZ-A", "9-A"})
            sinif[s] = ekle(db, "INSERT INTO siniflar (sinif_adi) VALUES (?)", {s});
        std::map<std::string, long long> ders;
        // MATEMATİK and FİZİK have difficulty 3 and are common exams. MÜZİK has difficulty 1 and
        // is not a common exam, which keeps it out of the course menu.
        ders["MATEMATİK"] = ekle(db, "INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)",
                                 {"MATEMATİK", 3, 1});
        ders["FİZİK"] = ekle(db, "INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"FİZİK", 3, 1});
        ders["MÜZİK"] = ekle(db, "INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"MÜZİK", 1, 0});
        // Genelde kapalı, 9-B kendi müfredatında açmış; zorluğu boş.
        ders["KİMYA"] = ekle(db, "INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, NULL, ?)", {"KİMYA", 0});
        // The third field is the per-class common-exam flag. 10-A has MATEMATİK with flag 0, and
        // the basket test counts that as "not in its curriculum".
        for (auto [s, d, b] : std::vector<std::tuple<const char*, const char*, int>>{
                 {"9-A", "MATEMATİK", 1}, {"9-B", "MATEMATİK", 1}, {"10-A", "MATEMATİK", 0},
                 {"10-A", "FİZİK", 1}, {"9-B", "KİMYA", 1}})
            db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)",
                        {sinif[s], ders[d], b});

        struct O {
            const char* no;
            const char* ad;
            const char* cins;
            const char* sinif;
            const char* durum;
            const char* sinav;
        };
        // Active students per class: 9-A has 3 (103 is Katılmayacak), 9-B has 3, 10-A has 2 and
        // HZ-A has 1, giving 9 in total. Student 104 takes FİZİK individually, and 201 has an
        // empty exam value.
        for (const O& o : std::vector<O>{
                 {"101", "ALİ YILMAZ", "Erkek", "9-A", "Normal", "Sınıf Sınavı"},
                 {"102", "AYŞE KAYA", "Kız", "9-A", "Normal", "Sınıf Sınavı"},
                 {"103", "MEHMET DEMİR", "Erkek", "9-A", "Katılmayacak", "Sınıf Sınavı"},
                 {"104", "ZEYNEP ÇELİK", "Kız", "9-A", "Normal", "FİZİK"},
                 {"201", "EMRE ÖZTÜRK", "Erkek", "9-B", "Normal", ""},
                 {"202", "ELİF YILDIZ", "Kız", "9-B", "En Ön Sıra", "Sınıf Sınavı"},
                 {"203", "CAN ARSLAN", "Erkek", "9-B", "Normal", "Sınıf Sınavı"},
                 {"301", "OĞUZ KILIÇ", "Erkek", "10-A", "Normal", "Sınıf Sınavı"},
                 {"302", "İREM DOĞAN", "Kız", "10-A", "Normal", "Sınıf Sınavı"},
                 {"401", "ECE AKSOY", "Kız", "HZ-A", "Normal", "Sınıf Sınavı"}})
            db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id, ozel_durum, sinav_dersi) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        {o.no, o.ad, o.cins, sinif[o.sinif], o.durum, o.sinav});

        // Salonlar ve koltuk sayıları: 9-A 3, 9-B 4, 10-A 1, KÜTÜPHANE 6.
        auto salon = [&](const char* ad, std::vector<std::tuple<int, int, const char*>> siralar) {
            // Every hall is a 3x3 grid, and only the listed cells get a state. The stated
            // capacities follow from CIFTLI counting 2 seats, TEKLI and SAG_TEKLI 1 each, and BOS
            // 0. For example, 9-A has 2 + 1 = 3 seats and KÜTÜPHANE has 3 × 2 = 6.
            const long long id =
                ekle(db, "INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 3, 3)", {ad});
            for (auto [sa, su, du] : siralar)
                db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)",
                            {id, sa, su, du});
        };
        // Halls are inserted in this order, yet the screen lists them in class order with
        // KÜTÜPHANE last.
        salon("KÜTÜPHANE", {{0, 0, "CIFTLI"}, {0, 2, "CIFTLI"}, {1, 0, "CIFTLI"}});
        salon("10-A", {{0, 0, "SAG_TEKLI"}, {0, 1, "BOS"}});
        salon("9-B", {{0, 0, "CIFTLI"}, {1, 0, "CIFTLI"}});
        salon("9-A", {{0, 0, "CIFTLI"}, {0, 2, "TEKLI"}});

        // 14.01.2025 bir salıdır: 3. derste 9/A'da dersi olan öğretmen gözetmen olur.
        const long long ogr = ekle(db, "INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {"VELİ ÖĞRETMEN"});
        // The class is written as "9/A" with a slash. The full-distribution test expects this
        // teacher as the invigilator of hall 9-A for the matching weekday and period.
        db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)",
                    {ogr, "Salı", 3, "9/A"});

        // Single-session calendar. The program menu lists it after the second calendar.
        const long long eski = ekle(db, "INSERT INTO sinav_programlari (program_adi, olusturma_tarihi) VALUES (?, ?)",
                                    {"Eski Takvim", "01.09.2024"});
        db.calistir("INSERT INTO sinav_programi_detay (program_id, tarih, saat, siniflar, ders_adi, zorluk) "
                    "VALUES (?, '02.09.2024', '1. Ders', '9-A', 'MATEMATİK', 3)",
                    {eski});
        const long long guz = ekle(db, "INSERT INTO sinav_programlari (program_adi, olusturma_tarihi) VALUES (?, ?)",
                                   {"Güz Takvimi", "01.01.2025"});
        // These rows exercise session parsing: a class list with stray spaces and an empty entry,
        // a course missing from dersler, a "10. Ders" period that must sort after "3. Ders"
        // numerically, and an impossible date that sorts first.
        for (auto [t, sa, sn, d, z] : std::vector<std::tuple<const char*, const char*, const char*, const char*, int>>{
                 {"15.01.2025", "2. Ders", "9-A", "FİZİK", 3},
                 {"14.01.2025", "3. Ders", " 9-B ,9-A,, ", "MATEMATİK", 3},
                 {"14.01.2025", "3. Ders", "10-A", "ESKİ DERS", 1},
                 {"14.01.2025", "10. Ders", "HZ-A", "FİZİK", 3},
                 {"14.01.2025", "1. Ders", "HZ-A", "FİZİK", 3},
                 {"31.02.2025", "1. Ders", "HZ-A", "FİZİK", 3}})
            db.calistir("INSERT INTO sinav_programi_detay (program_id, tarih, saat, siniflar, ders_adi, zorluk) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        {guz, t, sa, sn, d, z});
        db.onayla();
    }
    // Lets distributions started by a test finish before the temporary home member is destroyed.
    ~Ortam() { arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS); }
};

// Each helper opens its own short-lived connection, so its writes are visible to the screen
// immediately.
void calistir(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
    vt::Baglanti db;
    db.calistir(sql, d);
}

long long sayi(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
    vt::Baglanti db;
    // The result of tek_deger is dereferenced without a check, so the query must return a row.
    return db.tek_deger(sql, d)->tam();
}

std::string metin(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
    vt::Baglanti db;
    return db.tek_deger(sql, d)->metin();
}

using test::bekle_ki;

// Returns each box's text in widget order, optionally keeping only the checked boxes.
QStringList kutu_adlari(const std::vector<QCheckBox*>& kutular, bool yalniz_isaretli = false) {
    QStringList l;
    for (QCheckBox* k : kutular)
        if (!yalniz_isaretli || k->isChecked()) l << k->text();
    return l;
}

QStringList menu_degerleri(QComboBox* m) {
    QStringList l;
    for (int i = 0; i < m->count(); ++i) l << m->itemText(i);
    return l;
}

// Sets every class box to checked exactly when its text is listed, so earlier ticks are cleared.
void isaretle(E& e, const QStringList& siniflar) {
    for (QCheckBox* k : e.sinif_kutulari()) k->setChecked(siniflar.contains(k->text()));
}

// Menu items carry a difficulty suffix, for example "FİZİK (Z3)", so the match is by the prefix
// "name (Z". When several items match, the last one wins. "FİZİK" would also match "FİZİK
// (ZENGİNLEŞTİRİLMİŞ) (Z2)", which is why the test that adds that course sets the text directly.
void ders_sec(E& e, const QString& ad) {
    for (int i = 0; i < e.ders_menusu()->count(); ++i)
        if (e.ders_menusu()->itemText(i).startsWith(ad + QStringLiteral(" (Z"))) e.ders_menusu()->setCurrentIndex(i);
}

// Ticks the classes, picks the course and clicks add, as a user would.
void sepete(E& e, const QStringList& siniflar, const QString& ders) {
    isaretle(e, siniflar);
    ders_sec(e, ders);
    e.sepete_ekle_butonu()->click();
}

void tarih_sec(E& e, const QString& gun, const QString& ay, const QString& yil, const QString& saat) {
    e.gun_menusu()->setCurrentText(gun);
    e.ay_menusu()->setCurrentText(ay);
    e.yil_menusu()->setCurrentText(yil);
    e.saat_menusu()->setCurrentText(saat);
}

// Copies the basket into Qt types, so one EXPECT_EQ can compare the classes and course name of
// every item.
std::vector<std::pair<QStringList, QString>> sepet_ozeti(const E& e) {
    std::vector<std::pair<QStringList, QString>> l;
    for (const auto& k : e.sepet()) {
        QStringList s;
        for (const auto& sn : k.siniflar) s << QString::fromStdString(sn);
        l.push_back({s, QString::fromStdString(k.ders.ad)});
    }
    return l;
}

// Only labels visible relative to the basket area are collected, so hidden labels are left out.
QStringList sepet_etiketleri(const E& e) {
    QStringList l;
    for (QLabel* lb : e.sepet_alani()->findChildren<QLabel*>())
        if (lb->isVisibleTo(e.sepet_alani())) l << lb->text();
    return l;
}

// Each test gets a freshly built Ortam, so one test's database changes never reach another.
class DagitimEkraniTest : public ::testing::Test {
protected:
    Ortam ortam;
};

// ------------------------------------------------------------------ kurulum

TEST_F(DagitimEkraniTest, KurulumSiniflarSalonlarDerslerVeTakvimler) {
    E e;
    // The class boxes are ordered HZ-A, 9-A, 9-B, 10-A, which is neither insertion order nor plain
    // text order.
    EXPECT_EQ(kutu_adlari(e.sinif_kutulari()), (QStringList{"HZ-A", "9-A", "9-B", "10-A"}));
    // Şablon salon hiç görünmez; salonlar sınıf sırasında.
    EXPECT_EQ(kutu_adlari(e.salon_kutulari()), (QStringList{"9-A", "9-B", "10-A", "KÜTÜPHANE"}));

    QStringList beklenen;
    // Every trial exam is offered with the fixed suffix Z2.
    for (const QString& d : E::DENEME_SINAVLARI) beklenen << d + " (Z2)";
    // Müzik kapalı; kimya yalnız 9-B müfredatında açık olduğu için sunulur (zorluğu boş: 2).
    beklenen << "FİZİK (Z3)" << "KİMYA (Z2)" << "MATEMATİK (Z3)";
    EXPECT_EQ(menu_degerleri(e.ders_menusu()), beklenen);
    // There are 9 records: the 5 trial exams followed by the 4 dersler rows in alphabetical order.
    // That puts FİZİK at 5, KİMYA at 6, MATEMATİK at 7 and MÜZİK at 8.
    ASSERT_EQ(e.ders_data().size(), 9u);
    // Trial exams have id -1, difficulty 2 and common flag 1.
    EXPECT_EQ(e.ders_data()[0], (DersKaydi{-1, "TYT DENEME SINAVI", 2, 1}));
    EXPECT_EQ(e.ders_data()[8].ad, "MÜZİK");   // menüde yok ama bilinir
    // KİMYA is stored with NULL difficulty and flag 0, yet the record shows difficulty 2.
    EXPECT_EQ(e.ders_data()[6], (DersKaydi{e.ders_data()[6].id, "KİMYA", 2, 0}));

    EXPECT_EQ(menu_degerleri(e.program_menusu()), (QStringList{"Güz Takvimi", "Eski Takvim"}));
    // Oturumlar tarihe, sonra saatin sayısına göre; okunamayan tarih en önde.
    EXPECT_EQ(menu_degerleri(e.oturum_menusu()),
              (QStringList{"31.02.2025 - 1. Ders", "14.01.2025 - 1. Ders", "14.01.2025 - 3. Ders",
                           "14.01.2025 - 10. Ders", "15.01.2025 - 2. Ders"}));
    e.program_menusu()->setCurrentText("Eski Takvim");
    // setCurrentText does not emit activated, so the signal is emitted by hand to make the screen
    // reload the session list.
    emit e.program_menusu()->activated(1);
    EXPECT_EQ(menu_degerleri(e.oturum_menusu()), QStringList{"02.09.2024 - 1. Ders"});

    EXPECT_EQ(e.saat_menusu()->currentText(), "1. Ders");
    // There are eight period choices, and the first is the default.
    EXPECT_EQ(e.saat_menusu()->count(), 8);
    const QDate bugun = QDate::currentDate();
    // The default save name is built from the date menus, which start at today, plus the chosen
    // period.
    EXPECT_EQ(e.kayit_adi(), bugun.toString("dd.MM.yyyy") + " - 1. Ders");

    // Ekran kayıt defterinden "dagitim" anahtarıyla kurulur.
    auto uretici = ekran_bul("dagitim");
    ASSERT_TRUE(uretici);
    EkranBaglami b;
    QWidget kap;
    // The factory returns a raw pointer. unique_ptr owns it, and because w is declared after kap,
    // the widget is deleted first.
    std::unique_ptr<QWidget> w(uretici(&kap, b));
    EXPECT_NE(qobject_cast<DagitimEkrani*>(w.get()), nullptr);
}

TEST_F(DagitimEkraniTest, BosVeritabanindaBaslangicDegerleri) {
    // Removes all courses and calendars, leaving only placeholders and built-in entries.
    calistir("DELETE FROM dersler");
    calistir("DELETE FROM sinav_programlari");
    E e;
    EXPECT_EQ(menu_degerleri(e.program_menusu()), QStringList{E::PROGRAM_YOK});
    EXPECT_EQ(menu_degerleri(e.oturum_menusu()), QStringList{E::ONCE_PROGRAM});
    // Deneme sınavları her zaman vardır.
    EXPECT_EQ(e.ders_menusu()->count(), 5);

    // Okunamayan veritabanı: menüler başlangıç değerlerinde kalır, ekran kurulur.
    calistir("ALTER TABLE siniflar RENAME TO siniflar_yedek");
    // With siniflar renamed and the calendars dropped, construction must still succeed without
    // throwing.
    calistir("DROP TABLE sinav_programlari");
    E bozuk;
    // The course menu stays at its loading placeholder and no class boxes are built.
    EXPECT_EQ(menu_degerleri(bozuk.ders_menusu()), QStringList{E::YUKLENIYOR});
    EXPECT_EQ(menu_degerleri(bozuk.program_menusu()), QStringList{E::PROGRAM_YOK});
    EXPECT_TRUE(bozuk.sinif_kutulari().empty());
}

TEST_F(DagitimEkraniTest, DersMenusuTekerlekleAdimlar) {
    E e;
    QComboBox* m = e.ders_menusu();
    // Synthesizes a vertical wheel event at (5,5). A delta of +120 is one notch up, which selects
    // the previous item, and -120 selects the next. The index stops at both ends instead of
    // wrapping.
    auto tekerlek = [&](int delta) {
        QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(m, &ev);
        return m->currentIndex();
    };
    const int son = m->count() - 1;
    EXPECT_EQ(tekerlek(120), 0);    // başta kalır
    EXPECT_EQ(tekerlek(-120), 1);
    EXPECT_EQ(tekerlek(-120), 2);
    EXPECT_EQ(tekerlek(120), 1);
    m->setCurrentIndex(son);
    EXPECT_EQ(tekerlek(-120), son);  // sonda kalır
    // A disabled combo box must ignore the wheel event.
    m->setEnabled(false);
    EXPECT_EQ(tekerlek(120), son);   // kapalı menü değişmez
}

TEST_F(DagitimEkraniTest, CinsiyetAnahtarlariBirbiriniKapatir) {
    E e;
    // Separation by gender is off at start.
    EXPECT_FALSE(kriter_acik_mi(e.kriterler().kriter_ayri));
    e.ayri_anahtari()->click();
    EXPECT_TRUE(e.kriterler().ayri_acik());
    // Turning one switch on turns the other off, so at most one is active.
    e.karisik_anahtari()->click();
    EXPECT_FALSE(e.ayri_anahtari()->isChecked());
    EXPECT_TRUE(e.kriterler().karisik_acik());
    EXPECT_FALSE(e.kriterler().ayri_acik());
    e.karisik_anahtari()->click();   // kapatmak diğerini açmaz
    EXPECT_FALSE(e.ayri_anahtari()->isChecked());
    EXPECT_FALSE(e.karisik_anahtari()->isChecked());
}

// ------------------------------------------------------------------- sepet

TEST_F(DagitimEkraniTest, SepeteEklemeKurallari) {
    UyariYakalayici uyari;
    E e;

    // With no class ticked the screen warns for 3500 ms.
    e.sepete_ekle_butonu()->click();   // hiç sınıf yok
    EXPECT_EQ(uyari.son().baslik, "Uyarı");
    EXPECT_EQ(uyari.son().mesaj, "Lütfen önce yukarıdaki listeden en az bir sınıf seçin.");
    EXPECT_EQ(uyari.son().sure, 3500);

    // Müfredat dersi: alan sınıflar kabul, diğerleri başarı bildiriminde adlanır.
    sepete(e, {"HZ-A", "9-A", "9-B", "10-A"}, "MATEMATİK");
    EXPECT_EQ(uyari.son().baslik, "Başarılı");
    EXPECT_EQ(uyari.son().mesaj, "'MATEMATİK' dersi 2 sınıf için sepete eklendi.\n\n"
                                 "Şu sınıfların müfredatında yok:\nHZ-A, 10-A");
    EXPECT_EQ(uyari.son().sure, 6000);
    // A successful add clears every tick, including "Tüm Sınıflar".
    EXPECT_TRUE(kutu_adlari(e.sinif_kutulari(), true).isEmpty());
    EXPECT_FALSE(e.tum_siniflar_kutusu()->isChecked());

    // Hiçbiri almıyor: iptal.
    sepete(e, {"HZ-A"}, "FİZİK");
    EXPECT_EQ(uyari.son().mesaj, "'FİZİK' dersi seçilen sınıfların hiçbirinin müfredatında yok!\n\nİşlem iptal edildi.");
    EXPECT_EQ(uyari.son().sure, 5000);

    // Çakışma: dersi alan 9-A zaten sepette; dersi almayan HZ-A çakışma sayılmaz.
    sepete(e, {"HZ-A", "9-B", "9-A", "10-A"}, "TYT DENEME SINAVI");
    EXPECT_EQ(uyari.son().mesaj, "Şu sınıflar bu dağıtım oturumunda zaten sepette ekli:\n\n9-A, 9-B\n\n"
                                 "Lütfen çakışan sınıfların işaretini kaldırıp tekrar deneyin.");
    // After the refusal the basket is unchanged, so 10-A can still be added.
    sepete(e, {"HZ-A", "10-A"}, "FİZİK");   // 10-A fizik alır, HZ-A almaz
    EXPECT_EQ(uyari.son().baslik, "Başarılı");
    // Deneme sınavı müfredata bakmadan kabul eder.
    sepete(e, {"HZ-A"}, "AYT SÖZEL DENEME SINAVI");
    EXPECT_EQ(uyari.son().mesaj, "'AYT SÖZEL DENEME SINAVI' dersi 1 sınıf için sepete eklendi.");

    // Hiçbir sınıf iki kalemde değil; sepet (seviye, şube, ders) sırasında;
    // HZ-A (seviyesi sayı değil) en sonda; salonlar sepet sınıflarına göre işaretli.
    using K = std::pair<QStringList, QString>;
    // Items are sorted by numeric level, then section, then course, so level 9 comes before 10.
    // HZ-A has a non-numeric level and goes last.
    EXPECT_EQ(sepet_ozeti(e), (std::vector<K>{{{"9-A", "9-B"}, "MATEMATİK"}, {{"10-A"}, "FİZİK"},
                                             {{"HZ-A"}, "AYT SÖZEL DENEME SINAVI"}}));
    // Each item label reads "classes\n➜ course".
    EXPECT_EQ(sepet_etiketleri(e), (QStringList{"9-A, 9-B\n➜ MATEMATİK", "10-A\n➜ FİZİK", "HZ-A\n➜ AYT SÖZEL DENEME SINAVI"}));
    // Halls are ticked when their names match basket classes. HZ-A has no hall, and KÜTÜPHANE
    // stays unticked.
    EXPECT_EQ(kutu_adlari(e.salon_kutulari(), true), (QStringList{"9-A", "9-B", "10-A"}));

    // Kullanıcı salonu değiştirebilir; sepet değişince işaretler yeniden kurulur.
    ASSERT_EQ(e.salon_kutulari().size(), 4u);
    // KÜTÜPHANE is ticked by hand. The expectation after the deletion below shows that the ticks
    // are rebuilt from the basket, which drops it.
    e.salon_kutulari()[3]->setChecked(true);
    // An out-of-range index is ignored.
    e.sepetten_sil(7);   // geçersiz sıra: bir şey olmaz
    EXPECT_EQ(e.sepet().size(), 3u);
    auto sil_butonlari = [&] {
        QList<QPushButton*> sil;
        for (QPushButton* b : e.sepet_alani()->findChildren<QPushButton*>())
            if (b->isVisibleTo(e.sepet_alani())) sil << b;
        return sil;
    };
    // bekle_ki polls until three visible delete buttons exist, one per item in basket order.
    ASSERT_TRUE(bekle_ki([&] { return sil_butonlari().size() == 3; }));
    sil_butonlari()[0]->click();   // 9-A, 9-B kalemi
    EXPECT_EQ(e.sepet().size(), 2u);
    EXPECT_TRUE(bekle_ki([&] { return sil_butonlari().size() == 2; }));
    EXPECT_EQ(kutu_adlari(e.salon_kutulari(), true), QStringList{"10-A"});

    // "Tüm Sınıflar" hepsini işaretler ve kaldırır.
    e.tum_siniflar_kutusu()->click();
    EXPECT_EQ(kutu_adlari(e.sinif_kutulari(), true).size(), 4);
    e.tum_siniflar_kutusu()->click();
    EXPECT_TRUE(kutu_adlari(e.sinif_kutulari(), true).isEmpty());

    // Temizleme sorusu: "Hayır" bir şey değiştirmez, "Evet" boşaltır.
    MesajYakalayici mesaj;
    // Queued answers: the first confirmation gets No, the second gets Yes.
    mesaj.yanitla({false, true});
    QPushButton* temizle = nullptr;
    for (QPushButton* b : e.findChildren<QPushButton*>())
        if (b->text() == "Sepeti Temizle") temizle = b;
    ASSERT_NE(temizle, nullptr);
    temizle->click();
    EXPECT_EQ(mesaj.son().baslik, "Onay");
    EXPECT_EQ(mesaj.son().mesaj, "Sepetteki tüm sınav eşleşmelerini temizlemek istiyor musunuz?");
    // After No the basket still holds both items.
    EXPECT_EQ(e.sepet().size(), 2u);
    temizle->click();
    EXPECT_TRUE(e.sepet().empty());
    // Clearing the basket also unticks every hall.
    EXPECT_TRUE(kutu_adlari(e.salon_kutulari(), true).isEmpty());
}

TEST_F(DagitimEkraniTest, AdindaZorlukEkiGibiParantezOlanDersKendisiyleEklenir) {
    // "FİZİK (ZENGİNLEŞTİRİLMİŞ)" yalnız 9-A'da; "FİZİK" yalnız 10-A'da.
    const long long zf = sayi("SELECT id FROM dersler WHERE ders_adi = 'FİZİK'");
    calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES ('FİZİK (ZENGİNLEŞTİRİLMİŞ)', 2, 1)");
    calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) SELECT s.id, d.id, 1 FROM siniflar s, "
             "dersler d WHERE s.sinif_adi = '9-A' AND d.ders_adi = 'FİZİK (ZENGİNLEŞTİRİLMİŞ)'");
    UyariYakalayici uyari;
    E e;
    isaretle(e, {"9-A", "10-A"});
    // The course name itself contains " (Z", so only the trailing difficulty suffix may be
    // stripped when the name is resolved.
    e.ders_menusu()->setCurrentText("FİZİK (ZENGİNLEŞTİRİLMİŞ) (Z2)");
    ASSERT_EQ(e.ders_menusu()->currentText(), "FİZİK (ZENGİNLEŞTİRİLMİŞ) (Z2)");
    e.sepete_ekle_butonu()->click();
    EXPECT_EQ(uyari.son().mesaj, "'FİZİK (ZENGİNLEŞTİRİLMİŞ)' dersi 1 sınıf için sepete eklendi.\n\n"
                                 "Şu sınıfların müfredatında yok:\n10-A");
    ASSERT_EQ(e.sepet().size(), 1u);
    EXPECT_EQ(e.sepet()[0].siniflar, std::vector<std::string>{"9-A"});
    EXPECT_EQ(e.sepet()[0].ders.ad, "FİZİK (ZENGİNLEŞTİRİLMİŞ)");
    // The item must carry the new course's id, not plain FİZİK's.
    EXPECT_NE(e.sepet()[0].ders.id, zf);
}

TEST_F(DagitimEkraniTest, KayitliTakvimOturumuSepeteYuklenir) {
    UyariYakalayici uyari;
    E e;
    // This manually added item is expected to disappear, because loading a session replaces the
    // basket.
    sepete(e, {"HZ-A"}, "TYT DENEME SINAVI");   // elle doldurulmuş sepet yerine geçilecek
    // Picks the third-period session, whose class list is stored as " 9-B ,9-A,, " and which also
    // has an item for a course missing from dersler.
    e.oturum_menusu()->setCurrentText("14.01.2025 - 3. Ders");
    QPushButton* yukle = nullptr;
    for (QPushButton* b : e.findChildren<QPushButton*>())
        if (b->text() == "Oturumu Sepete Yükle") yukle = b;
    ASSERT_NE(yukle, nullptr);
    yukle->click();

    // Saklandığı gibi (sınıflar kırpılmış, boşlar atılmış, sıraları korunmuş);
    // dersi artık olmayan kalem sepete alınmaz ve bildirimde adıyla söylenir.
    EXPECT_EQ(uyari.son().baslik, "Uyarı");
    EXPECT_EQ(uyari.son().mesaj, "Oturumdaki sınavlar sepete yüklendi ve dağıtıma hazırlandı.\n\n"
                                 "Şu sınavlar artık kayıtlı olmayan bir derse ya da sınıfa ait olduğu için sepete "
                                 "alınmadı:\n\n• 10-A ➜ ESKİ DERS (ders artık kayıtlı değil)");
    ASSERT_EQ(e.sepet().size(), 1u);
    // The classes are trimmed, empty entries dropped, and the stored order 9-B, 9-A is kept.
    EXPECT_EQ(e.sepet()[0].siniflar, (std::vector<std::string>{"9-B", "9-A"}));
    EXPECT_EQ(e.sepet()[0].ders.ad, "MATEMATİK");
    EXPECT_NE(e.sepet()[0].ders.id, 9999);
    // The save name is taken from the loaded session.
    EXPECT_EQ(e.kayit_adi(), "14.01.2025 - 3. Ders");
    // The boxes for the loaded classes are ticked, while "Tüm Sınıflar" stays unticked.
    EXPECT_EQ(kutu_adlari(e.sinif_kutulari(), true), (QStringList{"9-A", "9-B"}));
    EXPECT_FALSE(e.tum_siniflar_kutusu()->isChecked());
    EXPECT_EQ(kutu_adlari(e.salon_kutulari(), true), (QStringList{"9-A", "9-B"}));

    // Kilitli sepet: sınıflar, ders menüsü ve ekleme kapalı; "Sil" kilidi açmaz.
    ASSERT_FALSE(e.sinif_kutulari().empty());
    // A loaded basket locks class choice, course choice and adding.
    for (QWidget* w : std::vector<QWidget*>{e.sinif_kutulari()[0], e.tum_siniflar_kutusu(), e.ders_menusu(),
                                            e.sepete_ekle_butonu()})
        EXPECT_FALSE(w->isEnabled());
    // Removing the only item leaves the lock in place.
    e.sepetten_sil(0);
    EXPECT_FALSE(e.sepete_ekle_butonu()->isEnabled());
    // Constructed with true, so the clear confirmation is answered Yes and sepeti_temizle unlocks
    // the screen.
    MesajYakalayici mesaj(true);
    e.sepeti_temizle();
    EXPECT_TRUE(e.sepete_ekle_butonu()->isEnabled());
    EXPECT_TRUE(e.ders_menusu()->isEnabled());
    EXPECT_TRUE(e.sinif_kutulari()[0]->isEnabled());
    EXPECT_TRUE(kutu_adlari(e.sinif_kutulari(), true).isEmpty());

    // Tek sınıflı oturum tüm sınıfları kapsamaz; okunamayan tarih menüleri değiştirmez.
    e.oturum_menusu()->setCurrentText("14.01.2025 - 10. Ders");
    e.oturumdan_yukle();
    EXPECT_EQ(e.kayit_adi(), "14.01.2025 - 10. Ders");   // listede olmayan saat de gösterilir

    // Okunamayan veritabanı: "Hata" bildirimi, ekran ayakta.
    calistir("ALTER TABLE sinav_programi_detay RENAME TO detay_yedek");
    // The count is taken first so the test can require exactly one new warning.
    const int once = uyari.sayi();
    // The detail table was renamed, so loading fails and reports Hata while the screen stays
    // usable.
    yukle->click();
    ASSERT_EQ(uyari.sayi(), once + 1);
    EXPECT_EQ(uyari.son().baslik, "Hata");
    EXPECT_TRUE(uyari.son().mesaj.startsWith("Oturum yüklenirken hata oluştu:\n"));
}

// ----------------------------------------------------------------- dağıtım

TEST_F(DagitimEkraniTest, BaslatmaDenetimleriVeKapasite) {
    UyariYakalayici uyari;
    kit::test::IlerlemeYakalayici ilerleme;
    E e;
    // With an empty basket the screen warns for 4000 ms before any other check.
    e.baslat_butonu()->click();
    EXPECT_EQ(uyari.son().mesaj, "Sepette hiç sınav tanımlaması yok! Lütfen sınıfları ve dersleri sepete ekleyin.");
    EXPECT_EQ(uyari.son().sure, 4000);

    sepete(e, {"HZ-A"}, "TYT DENEME SINAVI");
    // HZ-A has no hall of the same name, so no hall is auto-ticked.
    e.baslat_butonu()->click();   // HZ-A adlı salon yok: işaretli salon yok
    EXPECT_EQ(uyari.son().mesaj, "Lütfen yerleşim yapılacak en az bir sınav salonu seçin!");

    // Sepet sınıfının aktif öğrencisi yok.
    calistir("UPDATE ogrenciler SET ozel_durum = 'Katılmayacak' WHERE okul_no = '401'");
    // KÜTÜPHANE is ticked so the hall check passes and the active-student check is reached. HZ-A's
    // only student is now Katılmayacak.
    ASSERT_EQ(e.salon_kutulari().size(), 4u);
    e.salon_kutulari()[3]->setChecked(true);
    e.baslat_butonu()->click();
    EXPECT_EQ(uyari.son().mesaj, "Seçilen sınıflara ait aktif öğrenci bulunamadı!");
    // Restores the student so HZ-A counts again below.
    calistir("UPDATE ogrenciler SET ozel_durum = 'Normal' WHERE okul_no = '401'");

    // 9-A (3) + 9-B (3) + 10-A (2) = 8 öğrenci; salonları 3 + 4 + 1 = 8 koltuk ("BOS" sayılmaz).
    MesajYakalayici mesaj(true);
    // Clears the basket, with the confirmation auto-answered Yes, which also resets the hall
    // ticks.
    e.sepeti_temizle();
    sepete(e, {"9-A", "9-B"}, "MATEMATİK");
    sepete(e, {"10-A"}, "FİZİK");
    // Worked example: 3 + 3 + 2 + 1 = 9 students against the auto-ticked halls 9-A, 9-B and 10-A
    // with 3 + 4 + 1 = 8 seats. Start is refused and no progress window opens.
    sepete(e, {"HZ-A"}, "TYT DENEME SINAVI");   // 9. öğrenci, salonu yok
    tarih_sec(e, "14", "01", "2025", "3. Ders");
    e.baslat_butonu()->click();
    EXPECT_EQ(uyari.son().baslik, "Kapasite Yetersiz");
    EXPECT_EQ(uyari.son().mesaj, "Sınava girecek toplam 9 öğrenci var ancak seçili salonların toplam kapasitesi 8.\n\n"
                                 "Lütfen daha fazla salon seçin.");
    EXPECT_EQ(uyari.son().sure, 6000);
    EXPECT_EQ(ilerleme.sayi(), 0);

    // Eşit sayı yeter: HZ-A çıkınca 8 öğrenci 8 koltuğa oturur.
    e.sepetten_sil(2);
    e.baslat_butonu()->click();
    EXPECT_EQ(ilerleme.sayi(), 1);
    // The distribution runs in the background, so the test polls for the report window.
    ASSERT_TRUE(bekle_ki([&] { return e.rapor_penceresi() != nullptr; }));
    EXPECT_EQ(ilerleme.acik_sayi(), 0);
    // One run stores exactly one history row.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar"), 1);
    ASSERT_TRUE(bekle_ki([&] { return e.baslat_butonu()->isEnabled(); }));   // iş bitti: düğme geri gelir

    // İşaretli ama bu arada silinmiş salon kapasiteye de girmez (önce üzerine yazma sorulur).
    calistir("DELETE FROM salonlar WHERE salon_adi = '10-A'");
    // The save name is unchanged, so the overwrite question comes first and is auto-answered Yes.
    // The deleted 10-A hall is still ticked but adds no seats: 8 - 1 = 7, so the start is refused
    // without a new progress window.
    e.baslat_butonu()->click();
    EXPECT_EQ(mesaj.son().baslik, "Kayıt Üzerine Yaz");
    EXPECT_EQ(uyari.son().mesaj, "Sınava girecek toplam 8 öğrenci var ancak seçili salonların toplam kapasitesi 7.\n\n"
                                 "Lütfen daha fazla salon seçin.");
    EXPECT_EQ(ilerleme.sayi(), 1);

    // Veritabanı okunamazsa: "Veritabanı hatası".
    calistir("ALTER TABLE ogrenciler RENAME TO ogrenciler_yedek");
    // With ogrenciler renamed, the read fails and is reported as "Veritabanı hatası" for 5000 ms.
    e.baslat_butonu()->click();
    EXPECT_EQ(uyari.son().baslik, "Hata");
    EXPECT_TRUE(uyari.son().mesaj.startsWith("Veritabanı hatası:\n"));
    EXPECT_EQ(uyari.son().sure, 5000);
}

TEST_F(DagitimEkraniTest, TamDagitimKaydedilirVeGeriOkunur) {
    UyariYakalayici uyari;
    kit::test::IlerlemeYakalayici ilerleme;
    E e;
    sepete(e, {"9-A", "9-B"}, "MATEMATİK");
    sepete(e, {"10-A"}, "FİZİK");
    ASSERT_EQ(e.salon_kutulari().size(), 4u);
    // Adding KÜTÜPHANE gives 3 + 4 + 1 + 6 = 14 seats, the capacity shown in the report.
    e.salon_kutulari()[3]->setChecked(true);   // KÜTÜPHANE da
    tarih_sec(e, "14", "01", "2025", "3. Ders");
    // Gender separation is turned on for this run.
    e.ayri_anahtari()->click();
    e.baslat_butonu()->click();

    // The progress window opens synchronously on the click, before the background work ends.
    ASSERT_EQ(ilerleme.sayi(), 1);
    kit::IlerlemePenceresi* p = ilerleme.pencereler()[0];
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "Dağıtım Yapılıyor...");
    EXPECT_EQ(p->size(), QSize(380, 180));
    EXPECT_EQ(p->metin_etiketi()->text(), "Tovalin Algoritması Çalışıyor\nLütfen Bekleyin...");
    // Dağıtım sürerken düğme tıklamaları yok sayar; iş bitince geri gelir.
    EXPECT_FALSE(e.baslat_butonu()->isEnabled());

    // Polls until the background run has produced the report window.
    ASSERT_TRUE(bekle_ki([&] { return e.rapor_penceresi() != nullptr; }));
    // Düğme bir çift tıklama aralığı sonra geri gelir.
    EXPECT_TRUE(bekle_ki([&] { return e.baslat_butonu()->isEnabled(); }));
    EXPECT_EQ(ilerleme.acik_sayi(), 0);
    AkilliToplevel* r = e.rapor_penceresi();
    EXPECT_EQ(r->windowTitle(), "Dağıtım Sonuç Raporu");
    EXPECT_EQ(r->size(), QSize(550, 450));
    // The report lists 8 students, because 103 is Katılmayacak and HZ-A is not in the basket.
    const QString rapor = e.rapor_kutusu()->toPlainText();
    EXPECT_TRUE(rapor.startsWith("Algoritma başarıyla tamamlandı!\n\n📊 DAĞITIM İSTATİSTİKLERİ:\n"
                                 "• Sınava Giren Öğrenci: 8\n• Seçili Salon Kapasitesi: 14\n"))
        << rapor.toStdString();
    EXPECT_TRUE(rapor.endsWith("\n\nSonuçları Raporlar ekranından görüntüleyebilirsiniz."));

    // Saklanan kayıt: adı ve tarihi kayıt adı; JSON'u kayıt servisi okur.
    ASSERT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar WHERE kayit_adi = ? AND tarih = ?",
                   {"14.01.2025 - 3. Ders", "14.01.2025 - 3. Ders"}),
              1);
    const std::string json = metin("SELECT dagitim_verisi FROM gecmis_dagitimlar");
    EXPECT_NE(json.find("ZEYNEP ÇELİK"), std::string::npos);   // ASCII dışı kaçışsız
    // The stored JSON is parsed with the service reader. Each top-level key is a hall, and its
    // value holds seat entries plus the invigilator key.
    const auto kayit = dagitim_kaydini_oku(json);
    ASSERT_TRUE(kayit.has_value());
    std::vector<std::string> salonlar;
    std::map<std::string, std::string> ders_of;
    std::map<std::string, std::string> gozetmen;
    // Collects the hall order and, for each occupied seat, the course keyed by student number.
    // koltuk_mu filters out the invigilator entry and any other non-seat entries.
    for (const auto& [salon, icerik] : kayit->items()) {
        salonlar.push_back(salon);
        gozetmen[salon] = icerik.value(GOZETMEN_ANAHTARI, std::string("?"));
        for (const auto& [kod, koltuk] : icerik.items())
            if (koltuk_mu(koltuk) && koltuk_dolu_mu(koltuk))
                ders_of[ogrenci_no(koltuk["ogr"])] = koltuk["ogr"]["ders"].get<std::string>();
    }
    // The halls appear in class order with KÜTÜPHANE last, including every ticked hall.
    EXPECT_EQ(salonlar, (std::vector<std::string>{"9-A", "9-B", "10-A", "KÜTÜPHANE"}));
    // Katılmayacak öğrenci yok; bireysel ders sınıfın dersinin yerine geçer;
    // "Sınıf Sınavı" ve boş değer sınıfın sepetteki dersi demektir.
    EXPECT_EQ(ders_of, (std::map<std::string, std::string>{{"101", "MATEMATİK"},
                                                           {"102", "MATEMATİK"},
                                                           {"104", "FİZİK"},
                                                           {"201", "MATEMATİK"},
                                                           {"202", "MATEMATİK"},
                                                           {"203", "MATEMATİK"},
                                                           {"301", "FİZİK"},
                                                           {"302", "FİZİK"}}));
    // The teacher scheduled in "9/A" at that weekday and period becomes invigilator of hall 9-A.
    // Nobody matches 9-B, so it gets the placeholder.
    EXPECT_EQ(gozetmen["9-A"], "VELİ ÖĞRETMEN");
    EXPECT_EQ(gozetmen["9-B"], GOZETMEN_YER_TUTUCU);

    // "Tamam" raporu kapatır.
    QPushButton* tamam = nullptr;
    for (QPushButton* b : r->findChildren<QPushButton*>())
        if (b->text() == "Tamam") tamam = b;
    ASSERT_NE(tamam, nullptr);
    // Tamam closes the report, and rapor_penceresi returns null once it is gone.
    tamam->click();
    EXPECT_TRUE(bekle_ki([&] { return e.rapor_penceresi() == nullptr; }));
}

TEST_F(DagitimEkraniTest, UzerineYazmaSorusuVeBasarisizCalismadaEskiKayitKalir) {
    // Pre-existing row with the same save name and a marker JSON, used to see whether it survives.
    calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)",
             {"14.01.2025 - 3. Ders", "14.01.2025 - 3. Ders", "{\"ESKİ\": {}}"});
    auto eski_duruyor = [] {
        return sayi("SELECT COUNT(*) FROM gecmis_dagitimlar WHERE dagitim_verisi = ?", {"{\"ESKİ\": {}}"}) == 1;
    };
    UyariYakalayici uyari;
    kit::test::IlerlemeYakalayici ilerleme;
    MesajYakalayici mesaj;
    E e;
    sepete(e, {"9-A", "9-B"}, "MATEMATİK");
    tarih_sec(e, "14", "01", "2025", "3. Ders");

    // "Hayır": hiçbir şey değişmez, iş başlamaz.
    mesaj.yanitla({false});
    // Answering No stops before the capacity check, and no background job starts.
    e.baslat_butonu()->click();
    EXPECT_EQ(mesaj.son().baslik, "Kayıt Üzerine Yaz");
    EXPECT_EQ(mesaj.son().mesaj, "'14.01.2025 - 3. Ders' adında bir oturum zaten kayıtlı.\n\n"
                                 "Eski dağıtımın üzerine yazarak güncellenmesini onaylıyor musunuz?");
    EXPECT_EQ(ilerleme.sayi(), 0);
    EXPECT_TRUE(eski_duruyor());

    // "Evet", sonra kapasite yetersiz: eski kayıt silinmemiştir.
    ASSERT_GE(e.salon_kutulari().size(), 2u);
    // Worked example: hall 9-A alone has 3 seats against 9-A's 3 plus 9-B's 3, which is 6
    // students.
    e.salon_kutulari()[1]->setChecked(false);   // yalnız 9-A: 3 koltuk, 6 öğrenci
    // The overwrite confirmation comes before the capacity check, so a Yes followed by a failed
    // check must not remove the old row.
    mesaj.yanitla({true});
    e.baslat_butonu()->click();
    EXPECT_EQ(uyari.son().baslik, "Kapasite Yetersiz");
    EXPECT_TRUE(eski_duruyor());

    // "Evet", dağıtım yapılır ama saklanamaz: hata bildirimi, eski kayıt yerinde.
    e.salon_kutulari()[1]->setChecked(true);
    // The trigger aborts every insert into gecmis_dagitimlar, so the run succeeds but saving
    // fails.
    calistir("CREATE TRIGGER yazma_yok BEFORE INSERT ON gecmis_dagitimlar BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    mesaj.yanitla({true});
    e.baslat_butonu()->click();
    // Waits until the single progress window has opened and closed again.
    ASSERT_TRUE(bekle_ki([&] { return ilerleme.sayi() == 1 && ilerleme.acik_sayi() == 0; }));
    EXPECT_EQ(uyari.son().baslik, "Hata");
    // 37 is the length of the prefix "Algoritma çalışırken bir hata oluştu:", counted in QChar
    // units.
    EXPECT_EQ(uyari.son().mesaj.left(37), "Algoritma çalışırken bir hata oluştu:");
    EXPECT_TRUE(uyari.son().mesaj.contains("disk dolu"));
    EXPECT_EQ(uyari.son().sure, 6000);
    EXPECT_EQ(e.rapor_penceresi(), nullptr);
    EXPECT_TRUE(eski_duruyor());
    // A failed save leaves exactly the one old row.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar"), 1);
    ASSERT_TRUE(bekle_ki([&] { return e.baslat_butonu()->isEnabled(); }));   // hatadan sonra da düğme geri gelir

    // "Evet" ve başarı: tek kayıt, yeni içerikle.
    calistir("DROP TRIGGER yazma_yok");
    mesaj.yanitla({true});
    e.baslat_butonu()->click();
    ASSERT_TRUE(bekle_ki([&] { return e.rapor_penceresi() != nullptr; }));
    // A successful save replaces the old row: the marker is gone and exactly one row keeps that
    // name.
    EXPECT_FALSE(eski_duruyor());
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar WHERE kayit_adi = ?", {"14.01.2025 - 3. Ders"}), 1);
    const auto kayit = dagitim_kaydini_oku(metin("SELECT dagitim_verisi FROM gecmis_dagitimlar"));
    ASSERT_TRUE(kayit.has_value());
    EXPECT_TRUE(kayit->contains("9-A"));
}

// Çift tıklama tek dağıtım başlatır; sepette bu arada silinmiş bir ders ya da
// sınıf varsa dağıtım başlamaz ve bildirim onları adlarıyla söyler.
TEST_F(DagitimEkraniTest, CiftTiklamaTekDagitimVeSilinmisDersReddedilir) {
    UyariYakalayici uyari;
    kit::test::IlerlemeYakalayici ilerleme;
    E e;
    // The screen is shown and exposed so QTest mouse events reach a real, visible button.
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e, test::BEKLEME_SINIRI_MS));
    sepete(e, {"9-A", "9-B"}, "MATEMATİK");
    sepete(e, {"10-A"}, "FİZİK");
    tarih_sec(e, "14", "01", "2025", "3. Ders");
    // A double click, a further click and a direct call all arrive after the first start. Only one
    // progress window and one row may result.
    QTest::mouseDClick(e.baslat_butonu(), Qt::LeftButton);
    QTest::mouseClick(e.baslat_butonu(), Qt::LeftButton);
    e.dagitimi_baslat();   // koddan gelen ikinci istek de yok sayılır
    ASSERT_TRUE(bekle_ki([&] { return e.rapor_penceresi() != nullptr && e.baslat_butonu()->isEnabled(); }));
    ASSERT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
    // Drains background jobs and pending timers before counting, so a delayed second start would
    // be counted.
    ASSERT_TRUE(test::zamanlayicilar_calissin(0));
    EXPECT_EQ(ilerleme.sayi(), 1);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar"), 1);

    // FİZİK is deleted after it is already in the basket. Start is refused before the overwrite
    // question, and no progress window opens.
    calistir("DELETE FROM dersler WHERE ders_adi = 'FİZİK'");
    MesajYakalayici mesaj(true);
    e.baslat_butonu()->click();
    EXPECT_EQ(uyari.son().baslik, "Uyarı");
    EXPECT_EQ(uyari.son().mesaj, "Sepette artık kayıtlı olmayan bir derse ya da sınıfa ait sınavlar var:\n\n"
                                 "• 10-A ➜ FİZİK (ders artık kayıtlı değil)\n\nLütfen bunları sepetten silip tekrar deneyin.");
    EXPECT_EQ(mesaj.sayi(), 0);   // üzerine yazma bile sorulmadı
    EXPECT_EQ(ilerleme.sayi(), 1);
    EXPECT_TRUE(e.baslat_butonu()->isEnabled());
}

TEST_F(DagitimEkraniTest, EkrandanAyrilinincaCalismaYineSaklanir) {
    kit::test::IlerlemeYakalayici ilerleme;
    // Allocated on the heap so it can be deleted while its background job is still running.
    auto* e = new E;
    sepete(*e, {"9-A", "9-B"}, "MATEMATİK");
    // The save name is built from the menu texts as they are, without checking that the date
    // exists.
    tarih_sec(*e, "31", "04", "2025", "2. Ders");   // var olmayan tarih de kabul edilir
    e->baslat_butonu()->click();
    // Deletes the screen immediately after starting the run.
    delete e;   // sonuç sessizce düşer; kayıt yine saklanır
    ASSERT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
    // İşçinin ana iş parçacığına bıraktığı dönüş de işlenir (ekran yok: düşer).
    ASSERT_TRUE(test::zamanlayicilar_calissin(0));
    // The row is stored under the name built before the screen was deleted.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar WHERE kayit_adi = ?", {"31.04.2025 - 2. Ders"}), 1);
    EXPECT_EQ(ilerleme.acik_sayi(), 0);
}

// ------------------------------------------------------------ saf kurallar

TEST(DagitimKurallari, RaporMetniVeGunAdi) {
    // Fields in order: 8 students, 14 seats, 2 students in violations, a detail text and 37
    // iterations. All of them appear in the expected text.
    DagitimIstatistigi ist{8, 14, 2, "\nSalon 9-A: 2 ihlal", 37};
    EXPECT_EQ(E::rapor_metni(ist),
              "Algoritma başarıyla tamamlandı!\n\n📊 DAĞITIM İSTATİSTİKLERİ:\n• Sınava Giren Öğrenci: 8\n"
              "• Seçili Salon Kapasitesi: 14\n• Optimizasyon İterasyonu: 37 tur\n\n"
              "🎯 KRİTER İHLAL RAPORU (Zorunlu İstisnalar):\n• Kural İhlaline Karışan Öğrenci: 2\n"
              "\nSalon 9-A: 2 ihlal\n\nSonuçları Raporlar ekranından görüntüleyebilirsiniz.");
    // Default statistics, with zero students, replace both sections with the "Veri okunamadı"
    // line.
    EXPECT_TRUE(E::rapor_metni(DagitimIstatistigi{}).contains(
        "Öğrenci: 0\n\n✅ Veri okunamadı ama dağıtım tamam.\n\nSonuçları"));

    // The weekday comes from the leading dd.MM.yyyy part. An impossible day-month or unparsable
    // text falls back to PAZARTESİ.
    for (auto [girdi, gun] : std::vector<std::pair<const char*, const char*>>{
             {"14.01.2025 - 3. Ders", "SALI"}, {"19.01.2025", "PAZAR"}, {"31.04.2025 - 1. Ders", "PAZARTESİ"},
             {"abc", "PAZARTESİ"}, {"16.01.2025 - 1. Ders", "PERŞEMBE"}})
        EXPECT_EQ(E::gun_bul(girdi), QString::fromUtf8(gun)) << girdi;
}

TEST(DagitimKurallari, OgrenciKayitlariSepettenKurulur) {
    // Builds a basket item whose course has id 1, difficulty 2 and common flag 1.
    auto k = [](std::vector<std::string> s, const char* d) { return SepetKalemi{std::move(s), DersKaydi{1, d, 2, 1}}; };
    const std::vector<SepetKalemi> sepet{k({"9-A"}, "MATEMATİK"), k({"9-B", "9-A"}, "FİZİK")};
    // Raw rows may have nullopt gender or exam value.
    const std::vector<ogrenci_kayitlari::SinifliOgrenci> ham{
        {1, "7", "A", "Erkek", "9-A", "Normal", "Sınıf Sınavı"},
        {2, "8", "B", std::nullopt, "9-B", "En Ön Sıra", std::nullopt},
        {3, "9", "C", "Kız", "10-A", "Normal", "KİMYA"},   // sepette olmayan sınıf: atlanır
        {4, "10", "D", "Kız", "9-A", "Normal", "KİMYA"},   // bireysel ders sepette olmasa da geçerli
    };
    // Worked example: student 1 (9-A, "Sınıf Sınavı") gets the first matching item's MATEMATİK,
    // although 9-A is also in the FİZİK item. Student 2 (9-B, nullopt) gets FİZİK, 3 (10-A) is
    // dropped and 4 keeps KİMYA, leaving 3 records.
    const auto o = dagitim_calismasi::ogrenci_kayitlari(ham, sepet);
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0], (SinavOgrencisi{1, "7", "A", "Erkek", "9-A", "Normal", "MATEMATİK"}));   // ilk kalemin dersi
    EXPECT_EQ(o[1], (SinavOgrencisi{2, "8", "B", std::nullopt, "9-B", "En Ön Sıra", "FİZİK"}));
    EXPECT_EQ(o[2].ders, "KİMYA");
}

}  // namespace
