// Sınav belgeleri ekranı: kayıt listesi, bir kaydın gösterimi (planlar,
// sınıf listeleri, yoklama listeleri), koltuk takası ve kaydın yeniden
// yazılışı (Python json ile karşılaştırmalı), kayıt silme, gözetmen
// düzenleyicisi ve arşiv klasörü listesi.
#include "ui/raporlar/arsiv_listesi.h"
#include "ui/raporlar/gozetmen_guncelle.h"
#include "ui/raporlar/rapor_ekrani.h"

#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"
#include "ortak/uzun_hata_penceresi.h"
#include "platform/masaustu/masaustu.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using kit::test::MesajYakalayici;
using kit::test::UyariYakalayici;

// Record names used both as the `kayit_adi` of the saved records and as the `dagitim_adi` of the
// template rows. The second one is saved last, and the list tests expect it to be the record
// selected when the screen loads.
const char* const AD1 = "14.01.2025 - 3. Ders";
const char* const AD2 = "15.01.2025 - 1. Ders";

// Builds one student value with every key a saved record carries; `cinsiyet` is JSON null, and
// `id` is the only numeric field.
KayitJson ogr(long long id, const char* no, const char* ad, const char* sinif, const char* ders) {
    KayitJson o;
    o["id"] = id;
    o["no"] = no;
    o["ad"] = ad;
    o["cinsiyet"] = nullptr;
    o["sinif"] = sinif;
    o["ozel_durum"] = "Normal";
    o["ders"] = ders;
    return o;
}

// Builds a seat with grid position `x`/`y` and an `ogr` value. With the default argument `ogr`
// stays a default-constructed value, which later checks read back with `is_null()` as an empty
// seat.
KayitJson koltuk(int x, int y, KayitJson o = KayitJson()) {
    KayitJson k;
    k["x"] = x;
    k["y"] = y;
    k["ogr"] = std::move(o);
    return k;
}

// Eski kayıt: dört salon. 9-A'da gözetmen var; Salon-10'da `_gozetmen`
// anahtarı yok; şablon salon ve öğrencisiz 10-B gösterilmez.
// Ekranın gösterdiği kaydın JSON hali (modelin saklanan metninden).
KayitJson json_hali(const RaporEkrani& e) { return e.kayit() ? json_oku(e.kayit()->metin()) : KayitJson(); }

// Tek bir öğrenci değerinin modeldeki okunuşu.
KayitliOgrenci ogr_modeli(const KayitJson& o) {
    // Wraps the student in a one-room record ("S", seat A1) so that the value is read by the same
    // parser as a stored record.
    KayitJson k = KayitJson::object();
    k["S"]["A1"] = KayitJson{{"x", 0}, {"y", 1}, {"ogr", o}};
    // Goes through `json_yaz` text and `DagitimKaydi::metinden`, then dereferences the parsed
    // record, the room and the first seat's student without checks. Callers must pass a value that
    // parses into an occupied seat.
    return *DagitimKaydi::metinden(json_yaz(k))->salon("S")->koltuklar.front().ogr;
}

// Rooms are inserted in the order Salon-10, 9-A, Salon-1, 10-B, yet the listing test expects 9-A
// before Salon-10. Shown order therefore does not follow key order. The expected capacities (9-A:
// 4 with five seats, Salon-10: 1 with two) count occupied seats, not all seats.
KayitJson kayit1() {
    KayitJson k;
    KayitJson s10;
    s10["A1"] = koltuk(0, 0, ogr(5, "7", "ŞEYMA ÇELİK", "10-A", "FİZİK"));
    // Empty seat in a room that has no `_gozetmen` key; the editor and listing treat the missing
    // key as "no invigilator".
    s10["B1"] = koltuk(1, 0);
    k["Salon-10"] = s10;
    KayitJson a9;
    a9["A1"] = koltuk(0, 0, ogr(1, "12", "ALİ YILMAZ", "9-A", "MATEMATİK"));
    a9["B1"] = koltuk(1, 0, ogr(2, "3", "AYŞEGÜL KARADENİZLİOĞLU", "9-B", "MATEMATİK"));
    a9["A2"] = koltuk(0, 1);
    // A non-numeric school number; the class list is expected to put it after the numeric "12".
    a9["B2"] = koltuk(1, 1, ogr(3, "x1", "İPEK ÖZ", "9-A", "MATEMATİK"));
    // A name with embedded double quotes, so the byte-for-byte comparisons also cover escaping
    // inside JSON strings.
    a9["C1"] = koltuk(2, 0, ogr(4, "8", "ÜMİT \"Kartal\"", "10-A", "FİZİK"));
    a9["_gozetmen"] = "AHMET KAYA";
    k["9-A"] = a9;
    KayitJson sab;
    // Its only student is class 9-A, but the class list for 9-A is expected to hold just "12" and
    // "x1". Nothing in this room is shown or counted.
    sab["A1"] = koltuk(0, 0, ogr(6, "99", "ŞABLON ÖĞR", "9-A", "MATEMATİK"));
    k["Salon-1"] = sab;
    KayitJson b10;
    // Only an empty seat plus the placeholder invigilator: the room has no students and is
    // expected to be left out of every view and of the editor's room map.
    b10["A1"] = koltuk(0, 0);
    b10["_gozetmen"] = GOZETMEN_YER_TUTUCU;
    k["10-B"] = b10;
    return k;
}

// Yeni kayıt: tek salon.
KayitJson kayit2() {
    // Newest record: one room with one student and the placeholder invigilator; the "show two
    // records in a row" check expects only its 11-A class to remain.
    KayitJson k;
    KayitJson s;
    s["A1"] = koltuk(0, 0, ogr(7, "21", "CAN ER", "11-A", "TARİH"));
    s["_gozetmen"] = GOZETMEN_YER_TUTUCU;
    k["11-A"] = s;
    return k;
}

// Returns the stored record text for an id, or an empty string when the row is gone, so
// comparisons after a deletion compare against "".
std::string db_metni(long long id) {
    vt::Baglanti db;
    auto d = db.tek_deger("SELECT dagitim_verisi FROM gecmis_dagitimlar WHERE id = ?", {id});
    return d ? d->metin() : std::string();
}

// Looks a record up by name; -1 means no row. The fixture uses it right after saving because the
// save call does not hand back the id.
long long kayit_id(const char* ad) {
    vt::Baglanti db;
    auto d = db.tek_deger("SELECT id FROM gecmis_dagitimlar WHERE kayit_adi = ?", {ad});
    return d ? d->tam() : -1;
}

// Dereferences the result without a check, so it is only used for queries that always return one
// row, such as `COUNT(*)`.
long long sayi(const char* sql, std::vector<vt::Deger> d = {}) {
    vt::Baglanti db;
    return db.tek_deger(sql, d)->tam();
}

// Python'un json modülü metni okuyup kendi varsayılanlarıyla (", ", ": ",
// ensure_ascii=False) yeniden yazar; sonuç saklanan metnin aynısı olmalı.
std::string python_yeniden_yaz(const std::string& metin, const fs::path& klasor) {
    // The text is written to a file and its path passed as `sys.argv[1]` rather than being placed
    // inside the `-c` program.
    const fs::path girdi = klasor / "kayit.json";
    test::dosya_yaz(girdi, metin);
    const std::string komut = "python3 -c \"import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8')); "
                              "sys.stdout.buffer.write(json.dumps(d, ensure_ascii=False).encode('utf-8'))\" '" +
                              girdi.string() + "'";
    std::string cikti;
    // When `python3` cannot be started or prints nothing, `cikti` stays empty and the equality
    // check against the stored text fails rather than passing.
    if (FILE* p = popen(komut.c_str(), "r")) {
        char tampon[4096];
        size_t n;
        while ((n = fread(tampon, 1, sizeof tampon, p)) > 0) cikti.append(tampon, n);
        pclose(p);
    }
    return cikti;
}

// Key of the `seat_frames` / `seat_labels` maps: (room name, seat code), both converted from
// UTF-8.
std::pair<QString, QString> K(const char* salon, const char* kod) { return {QString::fromUtf8(salon), QString::fromUtf8(kod)}; }

template <class T>
std::vector<T*> gorunenler(QWidget* kok, const QString& ad) {
    std::vector<T*> v;
    for (T* w : kok->findChildren<T*>(ad))
        if (!w->isHidden()) v.push_back(w);
    return v;
}

// Önceki çizimden kalanlar (gizlenip silinmeyi bekleyen kartlar, tablolar)
// gitti mi. Gizli bir kartın etiketleri ve hücreleri kendileri gizli
// değildir; kart silinene kadar aramalarda görünürler.
bool eskiler_gitti(RaporEkrani& e) {
    // Any widget with one of these names that is itself hidden belongs to an earlier render still
    // waiting to be deleted. The function returns true only when no such widget exists.
    for (const char* ad : {"salon_karti", "sinif_basligi", "sinif_tablosu", "yoklama_basligi", "yoklama_tablosu",
                           "yoklama_ozeti", "son_bosluk", "sistem_hatasi"})
        for (QWidget* w : e.findChildren<QWidget*>(QString::fromLatin1(ad)))
            if (w->isHidden()) return false;
    return true;
}

// Gösterilen kaydın dilim dilim çizimi bitti mi: eskiler gitmiş, planlar,
// sınıf listeleri ve yoklama listeleri sekmelerinin her biri son boşluğunu
// almış olmalı.
bool cizim_bitti(RaporEkrani& e) {
    // Each of the three tabs ends with one `son_bosluk` spacer, so exactly three visible spacers,
    // together with a loaded record and no leftovers, mark a finished render.
    return e.current_report_data && eskiler_gitti(e) && gorunenler<QWidget>(&e, "son_bosluk").size() == 3u;
}

// `ASSERT_TRUE` inside a void helper ends only the helper on timeout; the calling test records the
// failure and keeps running.
void cizimi_bekle(RaporEkrani& e) { ASSERT_TRUE(test::bekle_ki([&] { return cizim_bitti(e); })); }

// Yerleşim oturdu mu: her widget'ın ortasındaki ekran noktası o widget'ı
// (ya da bir çocuğunu) gösteriyor. İşaretçiyle sürükleme testleri bu
// noktalara bırakır.
bool ortasi_kendinde(std::initializer_list<QWidget*> ws) {
    // A null widget, a point covered by another top-level window, or a widget not yet laid out all
    // make this false. That is why the drag tests wait on it before computing drop points.
    for (QWidget* w : ws) {
        if (!w) return false;
        QWidget* alt = QApplication::widgetAt(w->mapToGlobal(w->rect().center()));
        if (!alt || (alt != w && !w->isAncestorOf(alt))) return false;
    }
    return true;
}

// Reads column `c` of every row and assumes each cell has an item; a missing item would be
// dereferenced.
QStringList sutun(QTableWidget* t, int c) {
    QStringList s;
    for (int r = 0; r < t->rowCount(); ++r) s << t->item(r, c)->text();
    return s;
}

// Per-test environment: a temporary home (its path also hosts the Python input file), an
// initialised database, four teachers and three exam template rows. `id1` and `id2` stay 0 when no
// records are saved.
struct Ortam {
    test::GeciciEv ev;
    long long id1 = 0, id2 = 0;

    explicit Ortam(bool kayitli = true) {
        kayit_merkezi_yukle();
        veritabanini_hazirla();
        vt::Baglanti db;
        // The teacher and template inserts share one transaction, committed before any record is
        // saved.
        db.islem_baslat();
        for (const char* t : {"ZEHRA ÇINAR", "AHMET KAYA", "ÇAĞLAR EREN", "BURAK ŞEN"})
            db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {t});
        // Two template rows for the first record and one for the second, so deleting the first
        // record must remove every matching template: the test expects counts 0 and 1.
        for (const char* ad : {AD1, AD1, AD2})
            db.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu) VALUES (?, ?, ?)",
                        {ad, "MATEMATİK", "/tmp/soru.pdf"});
        db.onayla();
        if (kayitli) {
            // Records are saved through the same service the application uses, with the text
            // produced by `json_yaz`. The byte comparisons later use that text as their baseline.
            YerlesimKayitlari::dagitimi_kaydet(AD1, AD1, json_yaz(kayit1()));
            YerlesimKayitlari::dagitimi_kaydet(AD2, AD2, json_yaz(kayit2()));
            id1 = kayit_id(AD1);
            id2 = kayit_id(AD2);
        }
    }
};

// Ekranı kurar, listeyi ve en yeni kaydın bütün çizimini bekler.
std::unique_ptr<RaporEkrani> ekran_kur(QWidget* ana_pencere = nullptr) {
    // Sized and shown because the drag tests hit-test real screen positions with `widgetAt`.
    auto e = std::make_unique<RaporEkrani>(ana_pencere);
    e->resize(1250, 760);
    e->show();
    // The database count decides what to wait for. With no records there is nothing to render, so
    // only the loading timer has to fire.
    const long long kayitlar = sayi("SELECT COUNT(*) FROM gecmis_dagitimlar");
    RaporEkrani* p = e.get();
    if (kayitlar == 0) {
        // Boş liste: yükleme zamanlayıcısının çalışması yeter.
        EXPECT_TRUE(test::zamanlayicilar_calissin(50));
    } else {
        // Waits for one button per record and a selection. Then it waits either for the full
        // render or, when the selected record could not be read and `current_report_data` is null,
        // only for the old widgets to be gone.
        EXPECT_TRUE(test::bekle_ki([&] {
            return static_cast<long long>(p->kayit_butonlar.size()) == kayitlar && p->secili_dagitim_id &&
                   (p->current_report_data ? cizim_bitti(*p) : eskiler_gitti(*p));
        }));
    }
    return e;
}

// Kaydı gösterir; okunabildiyse çizimin, okunamadıysa eski çizimin
// silinmesinin bitmesini bekler.
void kayit_goster(RaporEkrani& e, long long id, const char* ad) {
    // Whether the record was readable is known as soon as `raporlari_goster` returns. Only the
    // drawing is spread over later event-loop turns, hence the two different waits.
    e.raporlari_goster(id, QString::fromUtf8(ad));
    if (e.current_report_data)
        cizimi_bekle(e);
    else
        ASSERT_TRUE(test::bekle_ki([&] { return eskiler_gitti(e); }));
}

// ---------------------------------------------------------------------------

TEST(RaporEkrani, SaflarKoltukMetniOzetVeKaydirma) {
    // The 23-character name becomes its first 13 characters plus "..", 15 in total. The seat text
    // lines are: bracketed code, "class | number", name, subject.
    const KayitliOgrenci uzun = ogr_modeli(ogr(2, "3", "AYŞEGÜL KARADENİZLİOĞLU", "9-B", "MATEMATİK"));
    EXPECT_EQ(RaporEkrani::koltuk_metni("B1", &uzun),
              QStringLiteral("【 B1 】\n9-B | 3\nAYŞEGÜL KARAD..\nMATEMATİK"));
    // An empty seat has a blank second line, the empty marker, and an empty last line after the
    // final newline.
    EXPECT_EQ(RaporEkrani::koltuk_metni("A2", nullptr), QStringLiteral("【 A2 】\n\n[ BOŞ ]\n"));
    // 15 karakter kesilmez; `ad` yoksa adi_soyadi, `no` yoksa okul_no.
    KayitJson eski{{"adi_soyadi", "ABCDEFGHIJKLMNO"}, {"okul_no", "44"}, {"sinif", "9-A"}, {"ders", "D"}};
    const KayitliOgrenci eski_m = ogr_modeli(eski);
    EXPECT_EQ(RaporEkrani::koltuk_metni("C3", &eski_m), QStringLiteral("【 C3 】\n9-A | 44\nABCDEFGHIJKLMNO\nD"));

    // Groups by the grade number taken from the class and by subject. " 9 -C" still counts as
    // grade 9, and "HZ-A" has no number and falls under "Diğer", listed last. Grades come in
    // numeric order (9 before 10), subjects alphabetically within a grade; the two 9 MAT entries
    // become "(2 adet)".
    EXPECT_EQ(RaporEkrani::yoklama_ozeti({{"10-A", "FİZİK"}, {"9-A", "MAT"}, {"HZ-A", "İNG"}, {"9-B", "MAT"}, {" 9 -C", "BİY"}}),
              (QStringList{"• 9 BİY (1 adet)", "• 9 MAT (2 adet)", "• 10 FİZİK (1 adet)", "• Diğer İNG (1 adet)"}));

    // One case: pointer y, expected direction (-1 up, 0 none, 1 down), timer delay and step.
    struct D {
        int y, yon, gecikme, adim;
    };
    // Alan: üst kenar 100, yükseklik 400 -> bantlar 100..180 ve 420..500.
    for (const D& d : std::vector<D>{{300, 0, 50, 6}, {100, -1, 5, 15}, {140, -1, 17, 9}, {179, -1, 29, 3},
                                     {40, -1, 5, 15}, {500, 1, 5, 15}, {421, 1, 29, 3}, {420, 0, 50, 6}}) {
        const auto k = RaporEkrani::kaydirma_karari(100, 400, d.y);
        EXPECT_EQ(k.yon, d.yon) << d.y;
        EXPECT_EQ(k.gecikme, d.gecikme) << d.y;
        EXPECT_EQ(k.adim, d.adim) << d.y;
    }
}

// Checks the initial selection, then switching to the older record: which rooms are shown, the
// seat map, class lists, attendance lists, and dropping of stale renders.
TEST(RaporEkrani, ListeEnYeniKaydiGosterirPlanlarVeListeler) {
    Ortam o;
    auto e = ekran_kur();
    ASSERT_EQ(e->kayit_butonlar.size(), 2u);
    // En yeni kayıt seçili ve yeşil.
    ASSERT_TRUE(e->secili_dagitim_id);
    EXPECT_EQ(*e->secili_dagitim_id, o.id2);
    EXPECT_EQ(e->lbl_baslik->text(), QStringLiteral("Rapor: ") + AD2);
    EXPECT_TRUE(e->kayit_butonlar[o.id2]->property("secili").toBool());
    EXPECT_FALSE(e->kayit_butonlar[o.id1]->property("secili").toBool());
    // Tab 1 is expected to be current after loading.
    EXPECT_EQ(e->sekmeler->currentIndex(), 1);

    kayit_goster(*e, o.id1, AD1);
    EXPECT_EQ(e->current_report_name, QString::fromUtf8(AD1));
    // Gösterilen salonlar sınıf sırasında; şablon salon ve öğrencisiz salon yok.
    QStringList basliklar;
    for (QLabel* l : gorunenler<QLabel>(e.get(), "salon_basligi")) basliklar << l->text();
    // Salon-10 has no `_gozetmen` key and is shown with the "no invigilator" text. Capacities are
    // occupied-seat counts: 4 of 5 seats in 9-A, 1 of 2 in Salon-10.
    EXPECT_EQ(basliklar, (QStringList{"SALON: 9-A | KAPASİTE: 4 | GÖZETMEN: AHMET KAYA",
                                      "SALON: Salon-10 | KAPASİTE: 1 | GÖZETMEN: BOŞ (Görevli Yok)"}));
    // Koltuk haritası yalnız kayıttaki koltuk kodlarını tutar.
    EXPECT_EQ(e->seat_frames.size(), 7u);
    EXPECT_TRUE(e->seat_frames.count(K("9-A", "A2")));
    // C2 is a grid position inside 9-A with no seat in the record; such cells get no map entry
    // (the drag test finds them as `bos_hucre` frames).
    EXPECT_FALSE(e->seat_frames.count(K("9-A", "C2")));
    // The seat frame has a fixed 145x85 size, the same size as the floating drag card.
    EXPECT_EQ(e->seat_frames[K("9-A", "B1")]->size(), QSize(145, 85));
    // Labels show `gorunen_metin` of the seat text, not the raw `koltuk_metni` string.
    EXPECT_EQ(e->seat_labels[K("9-A", "A2")]->text(), RaporEkrani::gorunen_metin(QStringLiteral("【 A2 】\n\n[ BOŞ ]\n")));
    // Only occupied seats are marked draggable; A2 is empty.
    EXPECT_TRUE(e->seat_frames[K("9-A", "A1")]->property("suruklenebilir").toBool());
    EXPECT_FALSE(e->seat_frames[K("9-A", "A2")]->property("suruklenebilir").toBool());

    // Sınıf listeleri: sınıf sırasında, öğrenciler numara sırasında (sayı olmayan en sonda).
    auto siniflar = gorunenler<QTableWidget>(e.get(), "sinif_tablosu");
    // Classes 9-A, 9-B and 10-A come from the shown rooms. Their order follows the grade number,
    // whereas plain string order would put "10-A" first.
    ASSERT_EQ(siniflar.size(), 3u);
    EXPECT_EQ(siniflar[0]->property("sinif").toString(), "9-A");
    EXPECT_EQ(siniflar[1]->property("sinif").toString(), "9-B");
    EXPECT_EQ(siniflar[2]->property("sinif").toString(), "10-A");
    EXPECT_EQ(sutun(siniflar[0], 1), (QStringList{"12", "x1"}));
    // Within 10-A, number "7" (sitting in Salon-10) comes before "8" (in 9-A): sorting is by
    // school number, and column 4 just reports each student's room.
    EXPECT_EQ(sutun(siniflar[2], 1), (QStringList{"7", "8"}));
    EXPECT_EQ(sutun(siniflar[2], 4), (QStringList{"Salon-10", "9-A"}));
    EXPECT_EQ(siniflar[0]->horizontalHeaderItem(2)->text(), "Adı Soyadı");
    EXPECT_EQ(siniflar[0]->columnWidth(2), 250);

    // Yoklama: koltuklar harf, sonra sıra numarasıyla; özet satırları.
    auto yoklama = gorunenler<QTableWidget>(e.get(), "yoklama_tablosu");
    ASSERT_EQ(yoklama.size(), 2u);
    // Seats sort by letter, then by row number. Empty A2 is left out, so four rows for 9-A's four
    // students.
    EXPECT_EQ(sutun(yoklama[0], 1), (QStringList{"A1", "B1", "B2", "C1"}));
    const QStringList adlar = sutun(yoklama[0], 4);
    ASSERT_EQ(adlar.size(), 4);
    EXPECT_EQ(adlar[3], QStringLiteral("ÜMİT \"Kartal\""));
    QStringList yb, ozet;
    for (QLabel* l : gorunenler<QLabel>(e.get(), "yoklama_basligi")) yb << l->text();
    for (QLabel* l : gorunenler<QLabel>(e.get(), "yoklama_ozeti")) ozet << l->text();
    EXPECT_EQ(yb, (QStringList{"Salon: 9-A | Gözetmen: AHMET KAYA", "Salon: Salon-10 | Gözetmen: BOŞ (Görevli Yok)"}));
    // 9-A gives three grade-9 MATEMATİK students (two in 9-A, one in 9-B) and one grade-10 FİZİK;
    // Salon-10 gives one more 10 FİZİK line of its own.
    EXPECT_EQ(ozet, (QStringList{"• 9 MATEMATİK (3 adet)", "• 10 FİZİK (1 adet)", "• 10 FİZİK (1 adet)"}));

    // Arka arkaya iki seçim: önceki kaydın bekleyen çizimleri düşer.
    e->raporlari_goster(o.id1, AD1);
    e->raporlari_goster(o.id2, AD2);
    cizimi_bekle(*e);
    auto son = gorunenler<QTableWidget>(e.get(), "sinif_tablosu");
    ASSERT_EQ(son.size(), 1u);
    EXPECT_EQ(son[0]->property("sinif").toString(), "11-A");
    EXPECT_EQ(gorunenler<QTableWidget>(e.get(), "yoklama_tablosu").size(), 1u);
    EXPECT_EQ(gorunenler<QLabel>(e.get(), "salon_basligi").size(), 1u);
}

TEST(RaporEkrani, IkiKezKodlanmisVeBozukKayit) {
    Ortam o;
    {
        vt::Baglanti db;
        // `KayitJson(text).dump()` stores the record as a JSON string containing JSON; the screen
        // is still expected to read it and show one room. The other record gets text that is not
        // JSON at all.
        db.calistir("UPDATE gecmis_dagitimlar SET dagitim_verisi = ? WHERE id = ?",
                    {KayitJson(json_yaz(kayit2())).dump(), o.id2});
        db.calistir("UPDATE gecmis_dagitimlar SET dagitim_verisi = ? WHERE id = ?", {"{bozuk", o.id1});
    }
    auto e = ekran_kur();
    ASSERT_TRUE(e->current_report_data);
    EXPECT_EQ(gorunenler<QLabel>(e.get(), "salon_basligi").size(), 1u);

    kayit_goster(*e, o.id1, AD1);
    // An unreadable record leaves no data and no name, but the title still shows the selected
    // record's name, and no room header is drawn.
    EXPECT_FALSE(e->current_report_data);
    EXPECT_TRUE(e->current_report_name.isEmpty());
    EXPECT_EQ(e->lbl_baslik->text(), QStringLiteral("Rapor: ") + AD1);
    EXPECT_TRUE(gorunenler<QLabel>(e.get(), "salon_basligi").empty());
    // Seçili kayıt yokmuş gibi: gözetmen butonu uyarır.
    UyariYakalayici u;
    // With no loaded record the invigilator button behaves as if nothing were selected and only
    // warns.
    e->btn_gozetmen->click();
    ASSERT_EQ(u.sayi(), 1);
    EXPECT_EQ(u.son().baslik, "Uyarı");
    EXPECT_EQ(u.son().mesaj, "Lütfen önce sol taraftan bir dağıtım raporu seçin.");
}

TEST(RaporEkrani, BosVeritabaniVePdfButonlari) {
    Ortam o(false);
    std::vector<std::pair<bool, std::string>> plan, yoklama;
    // The generator hooks are static and shared by every screen, so the previous ones are saved
    // here and put back after the screen's scope ends.
    const auto eski_plan = RaporEkrani::plan_uretici_ref(), eski_yoklama = RaporEkrani::yoklama_uretici_ref();
    // Each fake records whether it received a non-empty record and the name it was given, then
    // returns an empty result.
    RaporEkrani::plan_uretici_ref() = [&](const DagitimKaydi& k, const std::string& ad) {
        plan.emplace_back(!k.bos_mu(), ad);
        return BelgeSonucu{};
    };
    RaporEkrani::yoklama_uretici_ref() = [&](const DagitimKaydi& k, const std::string& ad) {
        yoklama.emplace_back(!k.bos_mu(), ad);
        return BelgeSonucu{};
    };
    {
        auto e = ekran_kur();
        EXPECT_TRUE(e->kayit_butonlar.empty());
        EXPECT_FALSE(e->secili_dagitim_id);
        EXPECT_EQ(e->lbl_baslik->text(), RaporEkrani::BASLIK_BOS);
        // The catcher answers "no" until `yanitla` is called. Only the attendance button asks for
        // confirmation: two attendance clicks give `m.sayi() == 2`, and the plan click asks
        // nothing.
        MesajYakalayici m(false);
        e->btn_pdf_plan->click();
        e->btn_pdf_yoklama->click();   // Hayır: üretici çağrılmaz
        // After this, the next confirmation is answered "yes", so the second attendance click
        // reaches its generator.
        m.yanitla({true});
        e->btn_pdf_yoklama->click();
        // Üretim işçi iş parçacığındadır: düğmeler iş bitince geri gelir.
        ASSERT_TRUE(test::bekle_ki([&] { return e->btn_pdf_plan->isEnabled() && e->btn_pdf_yoklama->isEnabled(); }));
        ASSERT_EQ(m.sayi(), 2);
        EXPECT_EQ(m.son().baslik, "Bilgi ve Onay");
        EXPECT_EQ(m.son().mesaj,
                  "Kişisel Sınav Kağıdı basımı yapacaksanız, Sınav Salonu Yoklama Çizelgeleri o işlem sırasında her "
                  "salonun ilk sayfası olarak hazırlanacaktır.\n\n Yine de Sınav Salonu Yoklama Çizelgesini bağımsız "
                  "olarak oluşturmak istiyor musunuz?");
        // With an empty database each generator gets an empty record and an empty name, exactly
        // once.
        EXPECT_EQ(plan, (std::vector<std::pair<bool, std::string>>{{false, ""}}));
        EXPECT_EQ(yoklama, (std::vector<std::pair<bool, std::string>>{{false, ""}}));

        // Üreticiden kaçan hata ekranı düşürmez.
        RaporEkrani::plan_uretici_ref() = [](const DagitimKaydi&, const std::string&) -> BelgeSonucu {
            throw std::runtime_error("disk dolu");
        };
        UyariYakalayici u;
        e->btn_pdf_plan->click();
        ASSERT_TRUE(test::bekle_ki([&] { return u.sayi() > 0; }));
        ASSERT_EQ(u.sayi(), 1);
        EXPECT_TRUE(test::bekle_ki([&] { return e->btn_pdf_plan->isEnabled(); }));   // hatadan sonra da düğme geri gelir
        EXPECT_EQ(u.son().baslik, "Hata");
        EXPECT_TRUE(u.son().mesaj.contains("disk dolu"));
    }
    RaporEkrani::plan_uretici_ref() = eski_plan;
    RaporEkrani::yoklama_uretici_ref() = eski_yoklama;
}

TEST(RaporEkrani, GercekUreticiArsiveYazar) {
    Ortam o;
    std::vector<std::string> acilan;
    // Replaces the opener so the test sees the path instead of launching a viewer; the returned
    // previous opener is restored at the end.
    const PdfAcici eski = pdf_acici_kur([&](const std::string& yol) { acilan.push_back(yol); });
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    e->btn_pdf_plan->click();
    // The archive file name is the record name with spaces turned into underscores, followed by a
    // fixed suffix.
    const fs::path pdf = fs::path(ARSIV_GENEL()) / "14.01.2025_-_3._Ders_Sinav_Yeri_ve_Oturma_Plani.pdf";
    // Belge işçi iş parçacığında üretilir; bitince açılır ve düğme geri gelir.
    ASSERT_TRUE(test::bekle_ki([&] { return !acilan.empty() && e->btn_pdf_plan->isEnabled(); }));
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_EQ(acilan, std::vector<std::string>{pdf.string()});
    pdf_acici_kur(eski);
}

// Takas: her yeniden yazış kaydın tamamını aynı metin biçiminde yazar.
TEST(RaporEkrani, KoltukTakasiKaydiBaytiBaytinaYazar) {
    Ortam o;
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    // The expected record is `kayit1()` with the same swaps applied. Every rewrite therefore has
    // to keep all rooms, including hidden ones, in their original key order.
    KayitJson beklenen = kayit1();

    // Boş koltuğa taşıma (aynı salon), dolu koltukla takas (başka salon).
    e->ogrenci_takas("9-A", "A1", "9-A", "A2");
    std::swap(beklenen["9-A"]["A1"]["ogr"], beklenen["9-A"]["A2"]["ogr"]);
    e->ogrenci_takas("9-A", "C1", "Salon-10", "A1");
    std::swap(beklenen["9-A"]["C1"]["ogr"], beklenen["Salon-10"]["A1"]["ogr"]);
    cizimi_bekle(*e);

    const std::string metin = db_metni(o.id1);
    // Three views must agree: the stored text matches `json_yaz` byte for byte, the screen's model
    // parses to the expected value, and so does the stored text.
    EXPECT_EQ(metin, json_yaz(beklenen));
    EXPECT_EQ(json_hali(*e), beklenen);
    EXPECT_EQ(json_oku(metin), beklenen);
    // Non-ASCII text is stored as raw UTF-8 with a ": " separator, which the Python rewrite below
    // relies on.
    EXPECT_NE(metin.find("\"ad\": \"ŞEYMA ÇELİK\""), std::string::npos);
    EXPECT_EQ(python_yeniden_yaz(metin, o.ev.yol()), metin);

    // Hücreler yeniden çizildi; listeler yeni yerleri gösterir.
    EXPECT_EQ(e->seat_labels[K("9-A", "A1")]->text(), RaporEkrani::gorunen_metin(QStringLiteral("【 A1 】\n\n[ BOŞ ]\n")));
    EXPECT_FALSE(e->seat_frames[K("9-A", "A1")]->property("suruklenebilir").toBool());
    EXPECT_TRUE(e->seat_frames[K("9-A", "A2")]->property("suruklenebilir").toBool());
    EXPECT_TRUE(e->seat_labels[K("Salon-10", "A1")]->text().contains("ÜMİT"));
    auto yoklama = gorunenler<QTableWidget>(e.get(), "yoklama_tablosu");
    ASSERT_EQ(yoklama.size(), 2u);
    // A2 replaces A1 in 9-A's attendance list; C1 now holds the former Salon-10 student, so the
    // count stays four.
    EXPECT_EQ(sutun(yoklama[0], 1), (QStringList{"A2", "B1", "B2", "C1"}));

    // Kaynak ya da hedef koltuk değilse (boş hücre, `_gozetmen`) hiçbir şey yazılmaz.
    e->ogrenci_takas("9-A", "A2", "9-A", "F7");
    e->ogrenci_takas("9-A", "A2", "9-A", "_gozetmen");
    EXPECT_EQ(db_metni(o.id1), metin);
}

TEST(RaporEkrani, SuruklemeBirakmaIsaretciyle) {
    Ortam o;
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    const std::string once = db_metni(o.id1);
    QLabel* kaynak = e->seat_labels[K("9-A", "B1")];
    QFrame* hedef = e->seat_frames[K("9-A", "A2")];
    // Bırakılan noktalar ekranda görünen hücrelerin üstünde olmalı.
    QWidget* bos = nullptr;
    ASSERT_TRUE(test::bekle_ki([&] {
        if (!ortasi_kendinde({hedef})) return false;
        for (QFrame* f : e->findChildren<QFrame*>("bos_hucre"))
            if (ortasi_kendinde({f})) bos = f;
        return bos != nullptr;
    }));
    // Pointer positions are global screen coordinates, the same form the drag handlers receive.
    const QPoint k = kaynak->mapToGlobal(kaynak->rect().center());
    const QPoint h = hedef->mapToGlobal(hedef->rect().center());

    // Bas-bırak (2 px'ten az): değişiklik yok, kart açılmaz.
    e->on_drag_start("9-A", "B1", k);
    // A (2,1) move stays under the drag threshold, so no floating card appears and the release
    // changes nothing.
    e->on_drag_motion(k + QPoint(2, 1));
    EXPECT_FALSE(e->floating_widget());
    e->on_drag_release(k + QPoint(2, 1));
    EXPECT_EQ(db_metni(o.id1), once);

    // Boş hücreye (koltuk yok) bırakma: değişiklik yok.
    e->on_drag_start("9-A", "B1", k);
    // A 30-px move starts the card. Its position is the pointer plus (5,5): k+(30,0)+(5,5) =
    // k+(35,5).
    e->on_drag_motion(k + QPoint(30, 0));
    ASSERT_TRUE(e->floating_widget());
    EXPECT_EQ(e->floating_widget()->size(), QSize(145, 85));
    EXPECT_EQ(e->floating_widget()->pos(), k + QPoint(35, 5));
    // Releasing over an empty grid cell removes the card without any swap.
    e->on_drag_release(bos->mapToGlobal(bos->rect().center()));
    EXPECT_FALSE(e->floating_widget());
    EXPECT_EQ(db_metni(o.id1), once);

    // Boş koltuğa bırakma: taşınır.
    e->on_drag_start("9-A", "B1", k);
    // Moving onto the empty seat A2 and releasing moves B1's student (number "3") there and leaves
    // B1 null; the drag state is cleared afterwards.
    e->on_drag_motion(h);
    e->on_drag_release(h);
    cizimi_bekle(*e);
    const KayitJson sonra = json_oku(db_metni(o.id1));
    EXPECT_TRUE(sonra["9-A"]["B1"]["ogr"].is_null());
    EXPECT_EQ(sonra["9-A"]["A2"]["ogr"]["no"], "3");
    EXPECT_FALSE(e->drag_data());
}

// Kart varken işaretçi planlar alanının alt bandında durdukça alan aşağı kayar
// (kenarda 15 birim x 3 px); bırakınca durur.
TEST(RaporEkrani, SuruklerkenPlanlarKenardaKayar) {
    Ortam o;
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    const std::string once = db_metni(o.id1);
    QScrollBar* sb = e->alan_planlar->verticalScrollBar();
    // The plans area must be able to scroll at least 200 px, so several 45-px steps fit before the
    // maximum is reached.
    ASSERT_TRUE(test::bekle_ki([&] { return sb->maximum() >= 200; }));
    sb->setValue(0);
    QLabel* kaynak = e->seat_labels[K("9-A", "B1")];
    const QPoint k = kaynak->mapToGlobal(kaynak->rect().center());
    const QRect alan(e->alan_planlar->mapToGlobal(QPoint(0, 0)), e->alan_planlar->size());

    e->on_drag_start("9-A", "B1", k);
    // Moving creates the card but does not scroll yet: the pointer is still inside the seat area,
    // away from the bands.
    e->on_drag_motion(k + QPoint(30, 0));
    ASSERT_TRUE(e->floating_widget());
    EXPECT_FALSE(e->surukleme.auto_scrolling());
    // One pixel below the area counts as the bottom edge, the fastest case. The first 45-px step
    // is applied during the motion call itself, and the timer keeps going.
    e->on_drag_motion(QPoint(alan.center().x(), alan.bottom() + 1));
    EXPECT_TRUE(e->surukleme.auto_scrolling());
    EXPECT_EQ(sb->value(), 45);
    // Either four steps have been taken or the bar has hit its maximum, whichever comes first.
    EXPECT_TRUE(test::bekle_ki([&] { return sb->value() >= 4 * 45 || sb->value() == sb->maximum(); }));

    // Koltuk olmayan yere bırakma: kaydırma durur, kayıt değişmez.
    e->on_drag_release(e->mapToGlobal(QPoint(-50, -50)));
    EXPECT_FALSE(e->surukleme.auto_scrolling());
    EXPECT_FALSE(e->floating_widget());
    const int son = sb->value();
    // Letting timers run afterwards must not move the bar, which shows that the scroll timer
    // really stopped.
    ASSERT_TRUE(test::zamanlayicilar_calissin(100));
    EXPECT_EQ(sb->value(), son);
    EXPECT_EQ(db_metni(o.id1), once);
}

// Fare olayları hücre etiketinin süzgecinden geçer (basılan widget olayları alır).
TEST(RaporEkrani, FareOlaylariylaTakas) {
    Ortam o;
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    QLabel* kaynak = e->seat_labels[K("9-A", "C1")];
    QLabel* hedef = e->seat_labels[K("9-A", "B2")];
    ASSERT_TRUE(test::bekle_ki([&] { return ortasi_kendinde({kaynak, hedef}); }));
    // Press and release positions are in the source label's coordinates. The release point is the
    // target's centre mapped into the source.
    const QPoint bas = kaynak->rect().center();
    const QPoint son = kaynak->mapFromGlobal(hedef->mapToGlobal(hedef->rect().center()));
    QTest::mousePress(kaynak, Qt::LeftButton, {}, bas);
    ASSERT_TRUE(e->drag_data());
    // The move goes straight to the source label because the pressed widget receives mouse moves;
    // the label's event filter turns it into drag motion.
    QMouseEvent hareket(QEvent::MouseMove, QPointF(son), QPointF(kaynak->mapToGlobal(son)), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(kaynak, &hareket);
    EXPECT_TRUE(e->floating_widget());
    QTest::mouseRelease(kaynak, Qt::LeftButton, {}, son);
    cizimi_bekle(*e);
    const KayitJson sonra = json_oku(db_metni(o.id1));
    // Number "8" from C1 and "x1" from B2 have traded seats.
    EXPECT_EQ(sonra["9-A"]["B2"]["ogr"]["no"], "8");
    EXPECT_EQ(sonra["9-A"]["C1"]["ogr"]["no"], "x1");
    // Boş koltuk sürüklenmez.
    QTest::mousePress(e->seat_labels[K("9-A", "A2")], Qt::LeftButton);
    EXPECT_FALSE(e->drag_data());
}

TEST(RaporEkrani, YazilamayanTakasGeriAlinir) {
    Ortam o;
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    const KayitJson once = json_hali(*e);
    {
        vt::Baglanti db;
        // Deleting the row makes the next write fail.
        db.calistir("DELETE FROM gecmis_dagitimlar WHERE id = ?", {o.id1});
    }
    UyariYakalayici u;
    // A failed write gives one "Hata" warning and puts the screen's model and the seat labels back
    // to their state before the swap.
    e->ogrenci_takas("9-A", "A1", "9-A", "A2");
    ASSERT_EQ(u.sayi(), 1);
    EXPECT_EQ(u.son().baslik, "Hata");
    EXPECT_EQ(json_hali(*e), once);
    EXPECT_TRUE(e->seat_labels[K("9-A", "A1")]->text().contains("ALİ YILMAZ"));
}

TEST(RaporEkrani, KayitSilmeSablonlarlaBirlikte) {
    Ortam o;
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);

    // First deletion attempt is answered "no": the row count stays 2 and no warning appears.
    MesajYakalayici m(false);
    UyariYakalayici u;
    e->gecmis_sil(o.id1);   // Hayır
    EXPECT_EQ(m.son().baslik, "Onay");
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar"), 2);
    EXPECT_EQ(u.sayi(), 0);

    m.yanitla({true});
    // Deleting the selected record also removes both of its template rows, leaves the other
    // record's template, clears the loaded data and resets the title.
    e->gecmis_sil(o.id1);   // seçili kayıt
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar WHERE id = ?", {o.id1}), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM kisisel_sinav_sablonlari WHERE dagitim_adi = ?", {AD1}), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM kisisel_sinav_sablonlari WHERE dagitim_adi = ?", {AD2}), 1);
    EXPECT_FALSE(e->current_report_data);
    EXPECT_EQ(e->lbl_baslik->text(), RaporEkrani::BASLIK_BOS);
    ASSERT_EQ(u.sayi(), 1);
    EXPECT_EQ(u.son().baslik, "Başarılı");
    EXPECT_EQ(u.son().mesaj, "Dağıtım kaydı ve varsa ona bağlı sınav şablonları başarıyla silindi.");
    // Liste yeniden yüklendi; biraz sonra en yeni kayıt gösterilir.
    EXPECT_EQ(e->kayit_butonlar.size(), 1u);
    ASSERT_TRUE(test::bekle_ki([&] { return e->secili_dagitim_id.has_value(); }));
    EXPECT_EQ(*e->secili_dagitim_id, o.id2);
    cizimi_bekle(*e);

    m.yanitla({true});
    // Deleting everything uses a separate, stronger confirmation and empties both tables.
    e->gecmis_tumunu_sil();
    EXPECT_EQ(m.son().baslik, "Kritik Onay");
    EXPECT_TRUE(m.son().mesaj.endsWith("emin misiniz?\n\nBu işlem geri alınamaz!"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar"), 0);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM kisisel_sinav_sablonlari"), 0);
    EXPECT_FALSE(e->secili_dagitim_id);
    // Boş liste hiçbir kaydı göstermeye kalkmaz.
    ASSERT_TRUE(test::zamanlayicilar_calissin(300));
    EXPECT_FALSE(e->secili_dagitim_id);
    EXPECT_TRUE(e->kayit_butonlar.empty());
    EXPECT_TRUE(gorunenler<QLabel>(e.get(), "salon_basligi").empty());
    EXPECT_EQ(u.son().mesaj, "Tüm geçmiş dağıtım kayıtları ve onlara bağlı sınav şablonları başarıyla silindi.");
}

// ---------------------------------------------------------------------------

// Düzenleyiciyi açar ve penceresi ekranda olana kadar bekler.
GozetmenGuncelleEkrani* duzenleyici_ac(RaporEkrani& e) {
    // The editor opens as a separate top-level window. If several visible ones exist, the last in
    // `topLevelWidgets()` order is taken; null if none opened.
    e.btn_gozetmen->click();
    GozetmenGuncelleEkrani* p = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<GozetmenGuncelleEkrani*>(w); g && g->isVisible()) p = g;
    if (p) {
        // Waits until the window is exposed, so later hit tests and pointer drags land on it.
        EXPECT_TRUE(test::bekle_ki([&] { return p->windowHandle() && p->windowHandle()->isExposed(); }));
    }
    return p;
}

// Pencere kapanıp silinene kadar bekler.
bool kapanmasini_bekle(const QPointer<GozetmenGuncelleEkrani>& p) {
    // The guard becomes null only when the window object is deleted, so a pass means closing also
    // destroyed it.
    return test::bekle_ki([&] { return p.isNull(); });
}

TEST(GozetmenGuncelle, YuklemeTasimaVeKaydetme) {
    Ortam o;
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    auto* p = duzenleyici_ac(*e);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Gözetmenleri Güncelle - ") + AD1);
    // Only shown rooms appear in the map: Salon-1 and 10-B do not. Salon-10, with no `_gozetmen`
    // key, maps to "".
    EXPECT_EQ(p->size(), QSize(900, 650));
    EXPECT_EQ(p->room_assignments, (std::map<QString, QString>{{"9-A", "AHMET KAYA"}, {"Salon-10", ""}}));
    // Unassigned teachers keep table insertion order, minus anyone already assigned to a room.
    EXPECT_EQ(p->unassigned_teachers, (QStringList{"ZEHRA ÇINAR", "ÇAĞLAR EREN", "BURAK ŞEN"}));
    // Boştakiler Türkçe sırada çizilir.
    QStringList seritler;
    for (QLabel* l : gorunenler<QLabel>(p, "ogretmen_adi")) seritler << l->text();
    // Drawn strips use Turkish alphabetical order, so Ç sorts between B and Z rather than after Z.
    EXPECT_EQ(seritler, (QStringList{"BURAK ŞEN", "ÇAĞLAR EREN", "ZEHRA ÇINAR"}));
    QStringList etiketler;
    for (QLabel* l : gorunenler<QLabel>(p, "gozetmen_etiketi")) etiketler << l->text();
    EXPECT_EQ(etiketler, (QStringList{"AHMET KAYA", GozetmenGuncelleEkrani::BOS_METIN}));

    // Aynı salona bırakma: değişiklik yok. Salonlar arası: değiş tokuş.
    p->on_drag_start({}, "ROOM", "AHMET KAYA", "9-A");
    p->birak("ROOM", "9-A");
    EXPECT_EQ(p->room_assignments["9-A"], "AHMET KAYA");
    p->on_drag_start({}, "ROOM", "AHMET KAYA", "9-A");
    p->birak("ROOM", "Salon-10");
    EXPECT_EQ(p->room_assignments, (std::map<QString, QString>{{"9-A", ""}, {"Salon-10", "AHMET KAYA"}}));
    // Boştan dolu salona: eski gözetmen boştakilere eklenir.
    p->on_drag_start({}, "UNASSIGNED", "ZEHRA ÇINAR", "");
    p->birak("ROOM", "Salon-10");
    EXPECT_EQ(p->room_assignments["Salon-10"], "ZEHRA ÇINAR");
    EXPECT_EQ(p->unassigned_teachers, (QStringList{"ÇAĞLAR EREN", "BURAK ŞEN", "AHMET KAYA"}));
    // Boştakini boştakilere ya da liste dışına bırakma: değişiklik yok.
    p->on_drag_start({}, "UNASSIGNED", "BURAK ŞEN", "");
    // Pool to pool, or a drop on no target, leaves the pool at three entries.
    p->birak("UNASSIGNED", "");
    p->on_drag_start({}, "UNASSIGNED", "BURAK ŞEN", "");
    p->birak("", "");
    EXPECT_EQ(p->unassigned_teachers.size(), 3);
    // Salondan boştakilere: salon boşalır.
    p->on_drag_start({}, "ROOM", "ZEHRA ÇINAR", "Salon-10");
    p->birak("UNASSIGNED", "");
    EXPECT_EQ(p->room_assignments["Salon-10"], "");
    p->on_drag_start({}, "UNASSIGNED", "ÇAĞLAR EREN", "");
    p->birak("ROOM", "9-A");

    // Kapatmadan önce veritabanı değişmedi.
    const std::string once = db_metni(o.id1);
    EXPECT_EQ(once, json_yaz(kayit1()));

    // Kept to check that saving updates this same shared object instead of replacing it.
    std::shared_ptr<AcikDagitim> ortak = e->current_report_data;
    UyariYakalayici u;
    QPointer<GozetmenGuncelleEkrani> pk(p);
    p->btn_kaydet->click();
    EXPECT_TRUE(kapanmasini_bekle(pk));   // pencere kapandı
    cizimi_bekle(*e);
    KayitJson beklenen = kayit1();
    beklenen["9-A"]["_gozetmen"] = "ÇAĞLAR EREN";
    // An empty room is saved as the placeholder. Salon-10 had no key, so it is appended after the
    // room's seats, matching the expected `json_yaz` text.
    beklenen["Salon-10"]["_gozetmen"] = GOZETMEN_YER_TUTUCU;   // anahtarı yoktu: sona eklenir
    const std::string metin = db_metni(o.id1);
    EXPECT_EQ(metin, json_yaz(beklenen));
    EXPECT_EQ(python_yeniden_yaz(metin, o.ev.yol()), metin);
    EXPECT_EQ(std::string(GOZETMEN_YER_TUTUCU).size(), 51u);
    // Açık kayıt (ekranla düzenleyicinin ortak nesnesi) yeni gözetmenleri
    // taşıyor; şablon salon ve 10-B'ye dokunulmadı.
    EXPECT_EQ(ortak, e->current_report_data);
    EXPECT_EQ(json_oku(ortak->kayit().metin())["Salon-10"]["_gozetmen"], GOZETMEN_YER_TUTUCU);
    EXPECT_FALSE(json_oku(ortak->kayit().metin())["Salon-1"].contains("_gozetmen"));
    ASSERT_GE(u.sayi(), 1);
    EXPECT_EQ(u.son().baslik, "Başarılı");
    EXPECT_EQ(u.son().mesaj, "Gözetmen atamaları güncellendi ve kaydedildi.");
    // The success warning is attached to the screen, not to the editor window that has already
    // closed.
    EXPECT_EQ(u.son().ekran, e.get());
    // Ekran kaydı yeniden gösterdi.
    QStringList basliklar;
    for (QLabel* l : gorunenler<QLabel>(e.get(), "salon_basligi")) basliklar << l->text();
    ASSERT_FALSE(basliklar.isEmpty());
    // After saving, the screen re-renders the record and the 9-A header shows the newly assigned
    // teacher.
    EXPECT_EQ(basliklar.front(), "SALON: 9-A | KAPASİTE: 4 | GÖZETMEN: ÇAĞLAR EREN");
}

TEST(GozetmenGuncelle, NoktaliBosVeTablodaOlmayanGozetmen) {
    Ortam o;
    KayitJson k = kayit1();
    // An invigilator missing from the teachers table is kept as it is, and a whitespace-only value
    // counts as empty.
    k["9-A"]["_gozetmen"] = "ESKİ ÖĞRETMEN";           // artık tabloda yok
    k["Salon-10"]["_gozetmen"] = "   ";                // boş sayılır
    KayitJson ek;
    ek["A1"] = koltuk(0, 0, ogr(9, "1", "X", "12-A", "D"));
    ek["_gozetmen"] = "AHMET KAYA";
    k["12-A"] = ek;
    KayitJson ek2 = ek;
    // Two extra rooms share one teacher, who is then absent from the pool. The top-level `_meta`
    // key contains a seat, yet the expected map has no `_meta` entry.
    k["12-B"] = ek2;                                   // aynı öğretmen iki salonda
    k["_meta"] = KayitJson{{"A1", koltuk(0, 0, ogr(10, "2", "Y", "9-A", "D"))}};
    {
        vt::Baglanti db;
        db.calistir("UPDATE gecmis_dagitimlar SET dagitim_verisi = ? WHERE id = ?", {json_yaz(k), o.id1});
    }
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    auto* p = duzenleyici_ac(*e);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->room_assignments, (std::map<QString, QString>{
                                       {"9-A", "ESKİ ÖĞRETMEN"}, {"Salon-10", ""}, {"12-A", "AHMET KAYA"}, {"12-B", "AHMET KAYA"}}));
    EXPECT_FALSE(p->unassigned_teachers.contains("AHMET KAYA"));
    p->on_drag_start({}, "ROOM", "ESKİ ÖĞRETMEN", "9-A");
    // Returning the unknown teacher adds it to the pool even though it is not in the table.
    p->birak("UNASSIGNED", "");
    EXPECT_TRUE(p->unassigned_teachers.contains("ESKİ ÖĞRETMEN"));
    p->on_drag_start({}, "ROOM", "AHMET KAYA", "12-B");
    // Moving the shared teacher from 12-B into empty 9-A leaves 12-B empty.
    p->birak("ROOM", "9-A");
    EXPECT_EQ(p->room_assignments["9-A"], "AHMET KAYA");
    EXPECT_EQ(p->room_assignments["12-B"], "");
    QPointer<GozetmenGuncelleEkrani> pk(p);
    // Closing without saving writes nothing and leaves the screen's model as it was.
    p->close();
    EXPECT_TRUE(kapanmasini_bekle(pk));
    // Kaydetmeden kapatma: hiçbir şey yazılmaz.
    EXPECT_EQ(db_metni(o.id1), json_yaz(k));
    EXPECT_EQ(json_hali(*e)["9-A"]["_gozetmen"], "ESKİ ÖĞRETMEN");
}

TEST(GozetmenGuncelle, IsaretciyleSurukleme) {
    Ortam o;
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    auto* p = duzenleyici_ac(*e);
    ASSERT_TRUE(p);
    QLabel* serit = nullptr;
    for (QLabel* l : gorunenler<QLabel>(p, "ogretmen_adi"))
        if (l->text() == "BURAK ŞEN") serit = l;
    ASSERT_TRUE(serit);
    const auto etiketler = gorunenler<QLabel>(p, "gozetmen_etiketi");
    ASSERT_EQ(etiketler.size(), 2u);
    // The second visible invigilator label belongs to Salon-10, which is empty at this point.
    QLabel* hedef = etiketler[1];   // Salon-10, boş
    EXPECT_EQ(p->room_assignments["Salon-10"], "");
    ASSERT_TRUE(test::bekle_ki([&] { return ortasi_kendinde({hedef}); }));
    const QPoint k = serit->mapToGlobal(serit->rect().center());
    const QPoint h = hedef->mapToGlobal(hedef->rect().center());
    p->on_drag_start(k, "UNASSIGNED", "BURAK ŞEN", "");
    p->on_drag_motion(h);
    ASSERT_TRUE(p->floating_widget());
    // The editor's card sits at pointer plus (10,10), an offset different from the seat card's.
    EXPECT_EQ(p->floating_widget()->pos(), h + QPoint(10, 10));
    // Releasing over a room label assigns the teacher and removes it from the pool.
    p->on_drag_release(h);
    EXPECT_EQ(p->room_assignments["Salon-10"], "BURAK ŞEN");
    EXPECT_FALSE(p->unassigned_teachers.contains("BURAK ŞEN"));
    p->close();
}

// Gözetmenler kaydedilirken kayıt artık yok: başka bir bağlantı sildi,
// kullanıcı belgeler ekranından sildi ya da aynı adla yeniden dağıtım yapıldı
// (yeni kayıt yeni id alır). Kaydetme "Hata" bildirir, pencere açık kalır,
// açık kaydın modeli eski halindedir; silinen kayıt geri gelmez, yeni kayıt
// değişmez.
TEST(GozetmenGuncelle, KaydedilemezsePencereAcikKalirHaritaGeriDoner) {
    struct Durum {
        const char* ad;
        // Each case removes the record behind the open editor in a different way before saving.
        void (*gotur)(RaporEkrani& e, const Ortam& o);
    };
    const Durum durumlar[] = {
        {"baska baglanti sildi",
         [](RaporEkrani&, const Ortam& o) {
             vt::Baglanti db;
             db.calistir("DELETE FROM gecmis_dagitimlar WHERE id = ?", {o.id1});
         }},
        {"ekrandan silindi",
         [](RaporEkrani& e, const Ortam& o) {
             MesajYakalayici m(true);
             e.gecmis_sil(o.id1);
         }},
        {"ayni adla yeniden dagitildi",
         [](RaporEkrani&, const Ortam&) { YerlesimKayitlari::dagitimi_uzerine_kaydet(AD1, AD1, json_yaz(kayit2())); }},
    };
    // A snapshot of every row (id, name, text) in id order, used to show that a failed save
    // changes no row.
    auto satirlar = [] {
        vt::Baglanti db;
        std::vector<std::string> v;
        for (const auto& r : db.sorgula("SELECT id, kayit_adi, dagitim_verisi FROM gecmis_dagitimlar ORDER BY id"))
            v.push_back(std::to_string(r[0].tam()) + "|" + r[1].metin() + "|" + r[2].metin());
        return v;
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Ortam o;
        auto e = ekran_kur();
        kayit_goster(*e, o.id1, AD1);
        auto* p = duzenleyici_ac(*e);
        ASSERT_TRUE(p);
        const std::shared_ptr<AcikDagitim> acik = e->current_report_data;
        const KayitJson once = json_hali(*e);
        // A pending assignment is made before the record disappears, so the save has something to
        // write.
        p->on_drag_start({}, "UNASSIGNED", "BURAK ŞEN", "");
        p->birak("ROOM", "Salon-10");
        d.gotur(*e, o);
        const auto kalanlar = satirlar();
        UyariYakalayici u;
        QPointer<GozetmenGuncelleEkrani> pk(p);
        p->kaydet();
        // Bekleyen olaylar (bir kapanış olsaydı silinme dahil) işlenir; pencere kalır.
        ASSERT_TRUE(test::zamanlayicilar_calissin(0));
        ASSERT_TRUE(pk);
        EXPECT_TRUE(pk->isVisible());
        ASSERT_EQ(u.sayi(), 1);
        EXPECT_EQ(u.son().baslik, "Hata");
        EXPECT_EQ(u.son().mesaj, "Veriler güncellenirken hata oluştu:\nDağıtım kaydı veritabanında bulunamadı.");
        // The error notice stays up for 5000, and the shared model still equals its state before
        // the pending change.
        EXPECT_EQ(u.son().sure, 5000);
        EXPECT_EQ(json_oku(acik->kayit().metin()), once);
        EXPECT_EQ(satirlar(), kalanlar);
        EXPECT_EQ(sayi("SELECT COUNT(*) FROM gecmis_dagitimlar WHERE id = ?", {o.id1}), 0);
        pk->close();
        EXPECT_TRUE(kapanmasini_bekle(pk));
    }
}

// Düzenleyici açıkken ekran aynı kaydı yeniden okuyup takas yaptıysa kaydetme takası silmez.
TEST(GozetmenGuncelle, AcikkenYapilanTakasKorunur) {
    Ortam o;
    auto e = ekran_kur();
    kayit_goster(*e, o.id1, AD1);
    auto* p = duzenleyici_ac(*e);
    ASSERT_TRUE(p);
    // Showing the same record again creates a new seat map on the screen while the editor is still
    // open.
    kayit_goster(*e, o.id1, AD1);   // yeni harita nesnesi
    e->ogrenci_takas("9-A", "A1", "9-A", "A2");
    p->on_drag_start({}, "UNASSIGNED", "BURAK ŞEN", "");
    p->birak("ROOM", "Salon-10");
    QPointer<GozetmenGuncelleEkrani> pk(p);
    // Saving must merge only the invigilator change into the record, so the swap made after the
    // editor opened survives: A1 null, A2 holding number "12".
    p->kaydet();
    EXPECT_TRUE(kapanmasini_bekle(pk));
    const KayitJson sonra = json_oku(db_metni(o.id1));
    EXPECT_TRUE(sonra["9-A"]["A1"]["ogr"].is_null());
    EXPECT_EQ(sonra["9-A"]["A2"]["ogr"]["no"], "12");
    EXPECT_EQ(sonra["Salon-10"]["_gozetmen"], "BURAK ŞEN");
}

// Düzenleyici açıkken kayda başka bir yoldan yeniden gelinir (ekran başka
// kayda geçip döner ya da ekran kapanıp yeniden kurulur), sonra takas yapılır
// ve düzenleyici kaydeder: her görünüm aynı açık kaydı gördüğünden saklanan
// kayıtta hem takas hem gözetmen vardır ve ekran takaslı kaydı gösterir.
TEST(GozetmenGuncelle, KaydaYenidenGelinceTakasKaybolmaz) {
    struct Durum {
        const char* ad;
        // Each case reaches the record again while the editor stays open, either by switching
        // records or by replacing the screen.
        void (*yeniden_gel)(std::unique_ptr<RaporEkrani>& e, QWidget& ana, const Ortam& o);
    };
    const Durum durumlar[] = {
        {"baska kayda gecip donme",
         [](std::unique_ptr<RaporEkrani>& e, QWidget&, const Ortam& o) {
             kayit_goster(*e, o.id2, AD2);
             kayit_goster(*e, o.id1, AD1);
         }},
        {"ekran yeniden kuruldu",
         [](std::unique_ptr<RaporEkrani>& e, QWidget& ana, const Ortam& o) {
             // The editor is owned by `ana`, so destroying the screen leaves it alive, as the
             // guard check below requires.
             e.reset();
             e = ekran_kur(&ana);   // en yeni kayıt (AD2) gösterilir
             kayit_goster(*e, o.id1, AD1);
         }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Ortam o;
        // Declared before the screen, so it outlives both the screen and the editor it owns.
        QWidget ana;   // düzenleyicinin sahibi
        auto e = ekran_kur(&ana);
        kayit_goster(*e, o.id1, AD1);
        auto* p = duzenleyici_ac(*e);
        ASSERT_TRUE(p);
        QPointer<GozetmenGuncelleEkrani> pk(p);
        d.yeniden_gel(e, ana, o);
        ASSERT_TRUE(pk);

        e->ogrenci_takas("9-A", "A1", "9-A", "A2");
        // The swap is already stored before the editor saves.
        ASSERT_TRUE(json_oku(db_metni(o.id1))["9-A"]["A1"]["ogr"].is_null());
        pk->on_drag_start({}, "UNASSIGNED", "BURAK ŞEN", "");
        pk->birak("ROOM", "Salon-10");
        UyariYakalayici u;
        pk->btn_kaydet->click();
        EXPECT_TRUE(kapanmasini_bekle(pk));
        cizimi_bekle(*e);

        KayitJson beklenen = kayit1();
        std::swap(beklenen["9-A"]["A1"]["ogr"], beklenen["9-A"]["A2"]["ogr"]);
        beklenen["Salon-10"]["_gozetmen"] = "BURAK ŞEN";
        // The stored record has both the swap and the new invigilator, and the other record's text
        // is untouched.
        EXPECT_EQ(db_metni(o.id1), json_yaz(beklenen));
        EXPECT_EQ(db_metni(o.id2), json_yaz(kayit2()));
        ASSERT_EQ(u.sayi(), 1);
        EXPECT_EQ(u.son().baslik, "Başarılı");
        // Ekran kaydı takasla ve yeni gözetmenle gösterir.
        ASSERT_TRUE(e->secili_dagitim_id);
        EXPECT_EQ(*e->secili_dagitim_id, o.id1);
        // The screen, including a rebuilt one, shows the record with both changes.
        EXPECT_EQ(json_hali(*e), beklenen);
        EXPECT_EQ(e->seat_labels[K("9-A", "A1")]->text(), RaporEkrani::gorunen_metin(QStringLiteral("【 A1 】\n\n[ BOŞ ]\n")));
        EXPECT_TRUE(e->seat_labels[K("9-A", "A2")]->text().contains("ALİ YILMAZ"));
        QStringList basliklar;
        for (QLabel* l : gorunenler<QLabel>(e.get(), "salon_basligi")) basliklar << l->text();
        EXPECT_TRUE(basliklar.contains("SALON: Salon-10 | KAPASİTE: 1 | GÖZETMEN: BURAK ŞEN")) << basliklar.join("; ").toStdString();
    }
}

TEST(GozetmenGuncelle, EkranKapandiktanSonraKaydetme) {
    Ortam o;
    QWidget ana;   // düzenleyicinin sahibi ana penceredir, ekran değil
    auto e = ekran_kur(&ana);
    kayit_goster(*e, o.id1, AD1);
    auto* p = duzenleyici_ac(*e);
    ASSERT_TRUE(p);
    QPointer<GozetmenGuncelleEkrani> pk(p);
    // The screen is destroyed while the editor stays open, owned by `ana`; saving must still write
    // the record.
    e.reset();   // kullanıcı başka ekrana geçti
    ASSERT_TRUE(pk);
    pk->on_drag_start({}, "UNASSIGNED", "BURAK ŞEN", "");
    pk->birak("ROOM", "Salon-10");
    pk->kaydet();
    EXPECT_TRUE(kapanmasini_bekle(pk));
    EXPECT_EQ(json_oku(db_metni(o.id1))["Salon-10"]["_gozetmen"], "BURAK ŞEN");
}

// ---------------------------------------------------------------------------

struct ArsivOrtami {
    // `liste` is declared after `ekran`, so it is destroyed first and never deleted through its
    // parent. `sekme` is the container that gets filled.
    test::GeciciEv ev;
    QWidget ekran;
    QWidget sekme;
    ArsivListesi liste{&ekran};
    std::vector<QString> acilan;
    ArsivOrtami() {
        kayit_merkezi_yukle();
        // The fake opener records each address and reports success; the destructor resets it to
        // `nullptr`.
        masaustu::acici_ayarla([this](const QString& a) {
            acilan.push_back(a);
            return true;
        });
    }
    ~ArsivOrtami() { masaustu::acici_ayarla(nullptr); }
    // Names are shown with two leading spaces, which the expected lists keep.
    QStringList adlar() {
        QStringList s;
        for (QLabel* l : gorunenler<QLabel>(&sekme, "dosya_adi")) s << l->text();
        return s;
    }
};

TEST(ArsivListesi, ListelemeSiraSimgeVeBosKlasor) {
    ArsivOrtami o;
    const QString genel = QString::fromStdString(ARSIV_GENEL());
    // Removing the folder checks that filling recreates a missing folder and shows the
    // empty-folder text with its path.
    fs::remove_all(ARSIV_KAGITLAR());
    o.liste.klasor_icerigi_doldur(&o.sekme, QString::fromStdString(ARSIV_KAGITLAR()));
    EXPECT_TRUE(fs::is_directory(ARSIV_KAGITLAR()));   // eksik klasör kuruldu
    auto bos = gorunenler<QLabel>(&o.sekme, "bos_metni");
    ASSERT_EQ(bos.size(), 1u);
    EXPECT_EQ(bos[0]->text(), "  " + QString::fromStdString(ARSIV_KAGITLAR()) + " klasörü şu an boş.");

    // Files are written in the order a, c, b plus a subfolder. The expected listing holds only the
    // three files, in the order c, b, a.
    for (const char* ad : {"a_plan.pdf", "c_liste.XLS", "b_not.txt"})
        test::dosya_yaz(fs::path(ARSIV_GENEL()) / ad, "x");
    fs::create_directories(fs::path(ARSIV_GENEL()) / "z_alt_klasor");
    o.liste.klasor_icerigi_doldur(&o.sekme, genel);
    EXPECT_EQ(o.adlar(), (QStringList{"  c_liste.XLS", "  b_not.txt", "  a_plan.pdf"}));
    std::vector<int> glifler;
    for (QLabel* l : gorunenler<QLabel>(&o.sekme, "dosya_simgesi")) glifler.push_back(l->property("glif").toInt());
    // One glyph per file; each of the three extensions gets its own code.
    EXPECT_EQ(glifler, (std::vector<int>{0xE710, 0xE7C3, 0xEA90}));
}

TEST(ArsivListesi, AcmaVeSilme) {
    ArsivOrtami o;
    const QString genel = QString::fromStdString(ARSIV_GENEL());
    const fs::path a = fs::path(ARSIV_GENEL()) / "a.pdf";
    const fs::path b = fs::path(ARSIV_GENEL()) / "b.pdf";
    test::dosya_yaz(a, "x");
    test::dosya_yaz(b, "x");
    o.liste.klasor_icerigi_doldur(&o.sekme, genel);
    ASSERT_EQ(o.adlar().size(), 2);

    // Çift tıklama açıcıya dosyanın adresini verir.
    const auto ad_etiketleri = gorunenler<QLabel>(&o.sekme, "dosya_adi");
    ASSERT_EQ(ad_etiketleri.size(), 2u);
    // Listing is b then a, so index 1 is a.pdf.
    QLabel* ad = ad_etiketleri[1];
    QTest::mouseDClick(ad, Qt::LeftButton);
    ASSERT_EQ(o.acilan.size(), 1u);
    EXPECT_EQ(o.acilan[0], QUrl::fromLocalFile(QString::fromStdString(a.string())).toString());

    UyariYakalayici u;
    // Dışarıdan silinmiş dosya açılamaz.
    fs::remove(a);
    // A file missing on disk is reported as "Hata" with duration 3500, and the opener is not
    // called.
    o.liste.dosya_ac(QString::fromStdString(a.string()));
    ASSERT_EQ(u.sayi(), 1);
    EXPECT_EQ(u.son().baslik, "Hata");
    EXPECT_TRUE(u.son().mesaj.startsWith("Dosya açılamadı:\n"));
    EXPECT_EQ(u.son().sure, 3500);
    EXPECT_EQ(o.acilan.size(), 1u);

    // Hayır: dosya kalır. Evet: silinir, liste yenilenir.
    MesajYakalayici m(false);
    ASSERT_EQ(gorunenler<QPushButton>(&o.sekme, "dosya_sil").size(), 2u);
    // Index 0 is b.pdf. The first click is answered "no" and the file remains; the second deletes
    // it.
    gorunenler<QPushButton>(&o.sekme, "dosya_sil")[0]->click();
    EXPECT_EQ(m.son().baslik, "Onay");
    EXPECT_EQ(m.son().mesaj, "'b.pdf' dosyasını kalıcı olarak silmek istediğinize emin misiniz?");
    EXPECT_TRUE(fs::exists(b));
    m.yanitla({true});
    ASSERT_EQ(gorunenler<QPushButton>(&o.sekme, "dosya_sil").size(), 2u);
    gorunenler<QPushButton>(&o.sekme, "dosya_sil")[0]->click();
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(u.son().baslik, "Başarılı");
    EXPECT_EQ(u.son().mesaj, "Dosya başarıyla silindi.");
    // a.pdf was already removed from disk, so the refreshed list shows the empty-folder text.
    EXPECT_EQ(gorunenler<QLabel>(&o.sekme, "bos_metni").size(), 1u);
}

// Sistemin açıcısıyla (xdg-open) açma beklemez. Açıcı yoksa hemen, açıcı
// başlayıp hatayla biterse sonradan (olay döngüsünde) "Hata" bildirimi nedeni
// ve dosyanın yeriyle çıkar; açıp biten ya da açık kalan görüntüleyici
// başarıdır. Liste o arada kapandıysa ortak hata kutusu gösterilir. PATH
// testin kendi klasörüdür: makinede xdg-open olup olmamasına bakılmaz. Hatanın
// bildirildiği pencere bekleme sınırı kadardır (yüklü makinede de içindedir).
TEST(ArsivListesi, SistemAcicisininHatasiBildirilir) {
    using Tur = test::SahteXdgOpen::Tur;
    ArsivOrtami o;
    // Clearing the opener makes `dosya_ac` use the system opener, which here is the fake
    // `xdg-open` on the test's PATH.
    masaustu::acici_ayarla(nullptr);
    const test::UzunHataPenceresi uzun_hata_penceresi;
    const fs::path pdf = fs::path(ARSIV_GENEL()) / "14.01.2025_-_3._Ders_Sinav_Yeri_ve_Oturma_Plani.pdf";
    test::dosya_yaz(pdf, "x");
    const QString yol = QString::fromStdString(pdf.string());
    const QString yer = QStringLiteral("\n\nDosyanın yeri:\n") + yol + QStringLiteral("\n\nDosyayı bu konumdan kendiniz açabilirsiniz.");
    struct Durum {
        Tur tur;
        // When set, the list is deleted right after `dosya_ac`, before the opener's result
        // arrives.
        bool liste_kapanir;   // açıcının sonucu gelmeden liste (ekran) kapanır
        QString beklenen;     // boş: bildirim yok
    };
    const std::vector<Durum> durumlar = {
        {Tur::Acar, false, {}},
        {Tur::AcikKalir, false, {}},
        {Tur::HataylaBiter, false, QStringLiteral("Dosya açılamadı:\nxdg-open dosyayı açamadı (çıkış kodu 3).") + yer},
        {Tur::Yok, false, QStringLiteral("Dosya açılamadı:\nDosyayı açacak bir program başlatılamadı.") + yer},
        {Tur::HataylaBiter, true, QStringLiteral("Dosya açılamadı:\nxdg-open dosyayı açamadı (çıkış kodu 3).") + yer},
    };
    for (const Durum& d : durumlar) {
        const int ad = static_cast<int>(d.tur);
        // Each case gets fresh catchers, a fresh fake opener and a fresh list parented to a local
        // screen.
        SCOPED_TRACE(std::to_string(ad) + (d.liste_kapanir ? " liste kapanır" : ""));
        UyariYakalayici u;
        MesajYakalayici kutular;
        test::SahteXdgOpen xdg(o.ev.yol() / "xdg", d.tur);
        QWidget ekran;
        auto* liste = new ArsivListesi(&ekran);
        // Standard output is captured so the fake opener's output does not reach the test log; it
        // is discarded later.
        testing::internal::CaptureStdout();
        liste->dosya_ac(yol);
        // Sampled right after `dosya_ac` returns: only a missing opener is reported at once, while
        // an opener that fails is reported later.
        const bool hemen_bildirildi = u.sayi() > 0;
        if (d.liste_kapanir) delete liste;
        switch (d.tur) {
            case Tur::Acar:
                // The fake writes its argument count and arguments, so a successful open shows
                // exactly one argument: the file path.
                EXPECT_TRUE(test::bekle_ki([&] { return test::dosya_oku(xdg.argumanlar()) == "1\n" + pdf.string() + "\n"; }));
                break;
            case Tur::AcikKalir:
                EXPECT_TRUE(test::bekle_ki([&] { return xdg.basladi(); }));
                // The call returned while the viewer was still running.
                EXPECT_FALSE(xdg.bitti());   // çağrı görüntüleyiciyi beklemeden döndü
                break;
            case Tur::HataylaBiter:
                EXPECT_FALSE(hemen_bildirildi);   // açıcı beklenmedi
                EXPECT_TRUE(test::bekle_ki([&] { return u.sayi() + kutular.sayi() > 0; }));
                break;
            case Tur::Yok:
                EXPECT_TRUE(hemen_bildirildi);
                break;
        }
        // Gelecek bir bildirim kalmasın: açıcının sonucunu bekleyen iş bitsin.
        xdg.durdur();
        if (d.tur == Tur::AcikKalir) {
            EXPECT_TRUE(test::bekle_ki([&] { return xdg.bitti(); }));
        }
        testing::internal::GetCapturedStdout();
        if (d.beklenen.isEmpty()) {
            EXPECT_EQ(u.sayi(), 0);
            EXPECT_EQ(kutular.sayi(), 0);
        } else if (d.liste_kapanir) {
            EXPECT_EQ(u.sayi(), 0);
            ASSERT_EQ(kutular.sayi(), 1);
            EXPECT_EQ(kutular.son().baslik, "Hata");
            EXPECT_EQ(kutular.son().mesaj, d.beklenen);
        } else {
            EXPECT_EQ(kutular.sayi(), 0);
            ASSERT_EQ(u.sayi(), 1);
            EXPECT_EQ(u.son().baslik, "Hata");
            EXPECT_EQ(u.son().mesaj, d.beklenen);
            // Warnings from the list use `ArsivListesi::BILDIRIM_SURESI` as their duration.
            EXPECT_EQ(u.son().sure, ArsivListesi::BILDIRIM_SURESI);
        }
    }
}

TEST(ArsivListesi, ArsivDisindakiDosyaSilinmez) {
    ArsivOrtami o;
    const fs::path disari = fs::path(ANA_KLASOR()) / "onemli.txt";
    test::dosya_yaz(disari, "x");
    const fs::path alt = fs::path(ARSIV_GENEL()) / "alt" / "ic.pdf";
    fs::create_directories(alt.parent_path());
    test::dosya_yaz(alt, "x");
    const fs::path bag = fs::path(ARSIV_GENEL()) / "bag.pdf";
    fs::create_symlink(disari, bag);
    MesajYakalayici m(true);
    UyariYakalayici u;
    // A path outside the archive, a path leaving it through "..", and a file in a subfolder are
    // each refused with one "Dosya silinemedi" error and left on disk.
    for (const fs::path& y : {disari, fs::path(ARSIV_GENEL()) / ".." / "onemli.txt", alt}) {
        u.temizle();
        o.liste.dosya_sil(QString::fromStdString(y.string()), &o.sekme, QString::fromStdString(ARSIV_GENEL()));
        ASSERT_EQ(u.sayi(), 1) << y;
        EXPECT_EQ(u.son().baslik, "Hata") << y;
        EXPECT_TRUE(u.son().mesaj.startsWith("Dosya silinemedi:\n")) << y;
    }
    EXPECT_TRUE(fs::exists(disari));
    EXPECT_TRUE(fs::exists(alt));
    // Klasördeki bağlantı silinir; gösterdiği dosya yerinde kalır.
    o.liste.dosya_sil(QString::fromStdString(bag.string()), &o.sekme, QString::fromStdString(ARSIV_GENEL()));
    EXPECT_EQ(u.son().baslik, "Başarılı");
    EXPECT_FALSE(fs::is_symlink(bag));
    EXPECT_TRUE(fs::exists(disari));
}

}  // namespace

// Okunamayan kayıt listesi "kayıt yok" gibi görünmez: "Hata" bildirimi gerekçesiyle çıkar.
TEST(RaporEkrani, OkunamayanKayitListesindeHataBildirimi) {
    Ortam o;
    { vt::Baglanti db; db.calistir("ALTER TABLE gecmis_dagitimlar RENAME TO dagitim_yedek"); }
    UyariYakalayici u;
    RaporEkrani e;
    // The list is read from a timer after construction, so the warning is waited for. The failure
    // must come as one "Hata" warning carrying the reason, not as an empty list.
    ASSERT_TRUE(test::bekle_ki([&] { return u.sayi() > 0; }));   // liste yükleme zamanlayıcısında okunur
    EXPECT_TRUE(e.kayit_butonlar.empty());
    ASSERT_EQ(u.sayi(), 1);
    EXPECT_EQ(u.son().baslik, "Hata");
    EXPECT_TRUE(u.son().mesaj.startsWith("Geçmiş dağıtımlar yüklenemedi:\n")) << u.son().mesaj.toStdString();
    EXPECT_TRUE(u.son().mesaj.contains("no such table")) << u.son().mesaj.toStdString();
}
