// Sınav takvimi ekranı: sepet ve saklanan metni, işçide üretim, hata raporu,
// kaydetme ve yeniden yükleme, satır düzenleme ve geri alma, sürükle-bırak.
#include "ui/sinav_programi/sinav_programi_ekrani.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "ortak/bildirim_metinleri.h"
#include "servisler/cizelge_kayitlari/sinav_sepeti.h"
#include "ortak/test_yardimci.h"
#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"
#include "servisler/oturum_planlayici/oturum_planlayici.h"
#include "servisler/oturum_planlayici/rastgele.h"
#include "ui/sinav_programi/pdf_secim_penceresi.h"
#include "ui/sinav_programi/surukle_birak.h"
#include "ui/sinav_programi/takvim_cizici.h"
#include "ui/sinav_programi/takvim_sepet_servisi.h"
#include "ui/sinav_programi/takvim_tuvali.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QImage>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QPushButton>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <map>
#include <string>
#include <vector>

namespace {

using E = SinavProgramiEkrani;

// Seviye 9-12 ve HZ'den birkaç sınıf, üç sınav dersi ve bir sınav dışı ders,
// şablon dışı bir salon (60 koltuk) ve sınıf başına 10 öğrenci.
struct Ortam {
    // Builds six classes, three exam lessons, one non-exam lesson and ten students per class (60
    // in all). It also adds one hall of 30 two-seat desks (60 seats), so school capacity exactly
    // matches the student count until a test adds students or removes desks.
    test::GeciciEv ev;
    // Lesson ids are kept for baskets that must refer to real rows.
    long long mat = 0, fiz = 0, tde = 0, muz = 0;

    Ortam() {
        kayit_merkezi_yukle();
        veritabanini_hazirla();
        vt::Baglanti db;
        db.islem_baslat();
        // ekle runs one statement and returns the id of the row it inserted.
        auto ekle = [&](const char* sql, std::vector<vt::Deger> d) {
            db.calistir(sql, d);
            return static_cast<long long>(db.son_eklenen_id());
        };
        std::vector<std::pair<std::string, long long>> siniflar;
        for (const char* s : {"10-A", "9-B", "9-A", "11-A", "12-A", "HZ-A"})
            siniflar.push_back({s, ekle("INSERT INTO siniflar (sinif_adi) VALUES (?)", {s})});
        // MÜZİK has ortak_sinav 0 and is the one lesson kept out of the exam lesson list.
        mat = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"MATEMATİK", 3, 1});
        fiz = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"FİZİK", 2, 1});
        tde = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"TÜRK DİLİ VE EDEBİYATI", 2, 1});
        muz = ekle("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"MÜZİK", 1, 0});
        // Every class takes MATEMATİK and TÜRK DİLİ VE EDEBİYATI as exam lessons. FİZİK goes to
        // every class but HZ-A and is marked non-exam for 9-A.
        for (auto& [ad, id] : siniflar) {
            db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)", {id, mat, 1});
            db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)", {id, tde, 1});
            // 9-A fiziği ortak sınav dışı tutar, HZ-A'da fizik yok.
            if (ad != "HZ-A")
                db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)",
                            {id, fiz, ad == "9-A" ? 0 : 1});
            for (int i = 0; i < 10; ++i)
                db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id, ozel_durum) VALUES (?, ?, ?, ?)",
                            {ad + std::to_string(i), "ÖĞRENCİ " + std::to_string(i), id, "Normal"});
        }
        // The hall named "9-A" is not the template, so its 30 x 1 grid of CIFTLI desks counts
        // toward capacity: 30 x 2 = 60.
        const long long salon = ekle("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, ?, ?)", {"9-A", 30, 1});
        for (int r = 0; r < 30; ++r)
            db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)",
                        {salon, r, 0, "CIFTLI"});
        db.onayla();
    }
};

// Checks a box exactly when its text is in adlar, so boxes that are not named get cleared.
void isaretle(E& e, std::initializer_list<const char*> adlar) {
    for (QCheckBox* cb : e.sinif_cbs) {
        const std::string t = cb->text().toStdString();
        cb->setChecked(std::find_if(adlar.begin(), adlar.end(), [&](const char* a) { return t == a; }) != adlar.end());
    }
}

// Lesson id 1, difficulty 2 and the exam flag are the same whatever the name, so tests compare
// groups by lesson name and class list.
SinavGrubu grup(std::vector<std::string> siniflar, const std::string& ders, int n = 0) {
    SinavGrubu g;
    g.siniflar = std::move(siniflar);
    g.ders = DersKaydi{1, ders, 2, 1};
    g.zorluk = 2;
    g.ogrenci_sayisi = n;
    return g;
}

// Sıralı, birleşmiş küçük bir takvim.
std::vector<TakvimOturumu> ornek_takvim() {
    // In sorted order: two groups at 15.01 2. Ders, one at 15.01 6. Ders, and an empty session on
    // 16.01.
    return {
        {"15.01.2024", "Pazartesi", "2. Ders", {grup({"9-A", "9-B"}, "MATEMATİK", 20), grup({"10-A"}, "FİZİK", 10)}},
        {"15.01.2024", "Pazartesi", "6. Ders", {grup({"9-A"}, "TÜRK DİLİ VE EDEBİYATI", 10)}},
        {"16.01.2024", "Salı", "2. Ders", {}},
    };
}

TEST(TakvimYardimcilari, GunAdiVeSatirKirma) {
    // The weekday comes from the leading date, so a trailing " - 2. Ders" is ignored. An
    // impossible date such as 31.02 still yields a name.
    EXPECT_EQ(E::_cached_gun_bul("15.01.2024"), "Pazartesi");
    EXPECT_EQ(E::_cached_gun_bul("19.01.2024 - 2. Ders"), "Cuma");
    EXPECT_EQ(E::_cached_gun_bul("31.02.2024"), "Pazartesi");
    EXPECT_EQ(E::_cached_gun_bul("21.01.2024"), "Pazar");
    struct Durum {
        std::string metin;
        int sinir;
        std::vector<std::string> beklenen;
    };
    // Wrapping keeps explicit line breaks and drops empty lines. It joins words while a line stays
    // within the limit: "TÜRK DİLİ" is 9 characters, and adding " VE" would make 12 > 10. A word
    // longer than the limit is never split.
    for (const auto& d : std::vector<Durum>{
             {"MATEMATİK\n&\nFİZİK", 20, {"MATEMATİK", "&", "FİZİK"}},
             {"TÜRK DİLİ VE EDEBİYATI", 10, {"TÜRK DİLİ", "VE", "EDEBİYATI"}},
             {"ÇOKUZUNKELİME ab", 4, {"ÇOKUZUNKELİME", "ab"}},
             {"a\n\nb", 5, {"a", "b"}},
         })
        EXPECT_EQ(wrap_text_manually(d.metin, d.sinir), d.beklenen) << d.metin;
    // Sığdırma: en büyük boyut 9, sığmayan uzun kelimede en küçük boyut ve sarılmamış metin.
    EXPECT_EQ(hucre_metnini_sigdir("MATEMATİK", 115, 80, 1.0).first, 9);
    // The fit returns a font size and a text. Sixty letters without spaces never fit the 115 x 80
    // cell, so the smallest size, 3, comes back with the text unwrapped.
    EXPECT_EQ(hucre_metnini_sigdir(QString(60, 'X'), 115, 80, 1.0), std::make_pair(3, QString(60, 'X')));
    // An unknown palette name falls back to a palette instead of returning none.
    EXPECT_EQ(palet_renkleri("başka bir palet").front(), "#b4c9dd");
}

TEST(SinavProgramiEkrani, SepetEklemeSilmeVeSaklananMetin) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar;
    E e;
    // Sınıflar veritabanı sırasıyla; sınav dışı ders listede yok.
    EXPECT_EQ(e.takvim().siniflar(), (std::vector<std::string>{"HZ-A", "9-A", "9-B", "10-A", "11-A", "12-A"}));
    // MÜZİK is absent, leaving three lessons. Entry 0 is the whole curriculum, followed by each
    // lesson as "name (Zdifficulty)".
    ASSERT_EQ(e.takvim().dersler().size(), 3u);
    EXPECT_EQ(e.cb_ders->itemText(0), E::TUM_MUFREDAT);
    EXPECT_EQ(e.cb_ders->itemText(1), "FİZİK (Z2)");

    // 9-A fiziği ortak sınavda almıyor: atlanır ve adı bildirilir.
    isaretle(e, {"9-A", "9-B", "10-A"});
    // 9-A is skipped because its FİZİK is not an exam lesson. Each remaining class becomes its own
    // group, and success clears every box.
    e.cb_ders->setCurrentText("FİZİK (Z2)");
    e.sepete_ekle();
    ASSERT_EQ(e.takvim().sepet().size(), 2u);
    EXPECT_EQ(e.takvim().sepet()[0].siniflar, (std::vector<std::string>{"9-B"}));
    EXPECT_EQ(e.takvim().sepet()[1].siniflar, (std::vector<std::string>{"10-A"}));
    EXPECT_EQ(uyarilar.son().baslik, "Başarılı");
    EXPECT_EQ(uyarilar.son().mesaj,
              "'FİZİK' dersi 2 sınıf için (2 grup halinde) sepete eklendi.\n\nŞu sınıfların müfredatında yok:\n9-A");
    for (QCheckBox* cb : e.sinif_cbs) EXPECT_FALSE(cb->isChecked());

    // Aynı ders aynı sınıfa ikinci kez: reddedilir, sepet değişmez, kutular işaretli kalır.
    isaretle(e, {"10-A", "9-B"});
    // A lesson already in the basket for those classes is refused, and the boxes stay checked for
    // another try.
    e.sepete_ekle();
    EXPECT_EQ(uyarilar.son().baslik, "Mükerrer Kayıt");
    EXPECT_NE(uyarilar.son().mesaj.indexOf("9-B, 10-A"), -1);
    EXPECT_EQ(e.takvim().sepet().size(), 2u);

    // Tüm müfredat: zaten sepette olanlar sessizce atlanır.
    isaretle(e, {"HZ-A", "9-A"});
    // Index 0 adds every exam lesson of each class. MATEMATİK and TÜRK DİLİ for both 9-A and HZ-A
    // make four items (9-A's FİZİK is non-exam and HZ-A has none), so 2 + 4 = 6.
    e.cb_ders->setCurrentIndex(0);
    e.sepete_ekle();
    // MATEMATİK ve TDE için 9 ve HZ (999) seviyeleri: dört kalem daha.
    ASSERT_EQ(e.takvim().sepet().size(), 6u);
    // Çizim sırası: seviye, sonra dersin Türkçe sırası; HZ en sonda.
    std::vector<std::string> sira;
    // Items are ordered by level first (9, then 10, with HZ treated as 999), then by lesson in
    // Turkish order, so 9-B/FİZİK precedes 9-A/MATEMATİK.
    for (const auto& k : e.takvim().sepet()) sira.push_back(k.siniflar.front() + "/" + k.ders.ad);
    EXPECT_EQ(sira, (std::vector<std::string>{"9-B/FİZİK", "9-A/MATEMATİK", "9-A/TÜRK DİLİ VE EDEBİYATI", "10-A/FİZİK",
                                              "HZ-A/MATEMATİK", "HZ-A/TÜRK DİLİ VE EDEBİYATI"}));

    // Saklanan metin yalnız ASCII, \u kaçışlı ve çizim sırasında; JSON olarak geri okunur.
    const std::string saklanan = ayar_getir("sinav_sepeti", "");
    for (unsigned char ch : saklanan) ASSERT_LT(ch, 0x80);
    EXPECT_NE(saklanan.find("\"F\\u0130Z\\u0130K\""), std::string::npos);
    EXPECT_EQ(saklanan.rfind("[{\"siniflar\": [\"9-B\"], \"ders\": {\"id\": ", 0), 0u) << saklanan;
    EXPECT_EQ(sinav_sepeti::oku(saklanan), e.takvim().sepet());
    // Python'un json.dumps çıktısıyla aynı biçim (küçük harfli \u kaçışı, ", " ve ": ").
    EXPECT_NE(saklanan.find("{\"siniflar\": [\"9-A\"], \"ders\": {\"id\": " + std::to_string(o.tde) +
                            ", \"ad\": \"T\\u00dcRK D\\u0130L\\u0130 VE EDEB\\u0130YATI\", \"zorluk\": 2, \"ortak_sinav\": 1}}"),
              std::string::npos)
        << saklanan;

    // Yeni ekran sepeti ayardan aynen okur.
    {
        // A second screen reads the stored basket on construction and shows the same items.
        E ikinci;
        EXPECT_EQ(ikinci.takvim().sepet(), e.takvim().sepet());
    }
    // Silme; sonuncusu da gidince "[]".
    e.sepetten_sil(99);
    // An index past the end is ignored; index 0 is the 9-B FİZİK item.
    EXPECT_EQ(e.takvim().sepet().size(), 6u);
    e.sepetten_sil(0);
    EXPECT_EQ(uyarilar.son().mesaj, "'FİZİK' dersi 9-B sepetinden silindi.");
    // Clearing asks first. The queued "yes" lets it empty the basket, which is then stored as
    // "[]".
    mesajlar.yanitla({true});
    e.sepeti_temizle();
    EXPECT_TRUE(e.takvim().sepet().empty());
    EXPECT_EQ(ayar_getir("sinav_sepeti", ""), "[]");

    // Okunamayan saklı sepet: boş sepet, metin yerinde kalır.
    ayar_kaydet("sinav_sepeti", std::string("{bozuk"));
    // An unparsable stored basket loads as empty, and loading does not overwrite the stored text.
    E ucuncu;
    EXPECT_TRUE(ucuncu.takvim().sepet().empty());
    EXPECT_EQ(ayar_getir("sinav_sepeti", ""), "{bozuk");
}

TEST(SinavProgramiEkrani, UretimIscideIzgarayiDoldurur) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar;
    kit::test::IlerlemeYakalayici ilerleme;
    std::vector<SepetKalemi> gorulen;
    // The planner hook records the basket it receives and runs the real planner with generator
    // seed 7, so the outcome repeats. planlayici_kancasi_kur returns the previous hook, which is
    // restored at the end.
    auto eski = E::planlayici_kancasi_kur([&](const std::vector<SepetKalemi>& s, int k, const std::map<std::string, int>& m,
                                              std::chrono::year_month_day b, bool g2, int ayni, bool zorla) {
        gorulen = s;
        oturum_planlayici::TohumluUretec u(7);
        return oturum_planlayici_calistir(s, k, m, b, g2, ayni, zorla, u);
    });
    E e;
    e.show();
    isaretle(e, {"9-A", "9-B", "10-A", "11-A", "12-A"});
    e.cb_ders->setCurrentIndex(0);
    e.sepete_ekle();
    const auto sepet_once = e.takvim().sepet();
    // The start date, 15.01.2024, is set through the three date menus.
    e.cb_gun->setCurrentText("15");
    e.cb_ay->setCurrentText("01");
    e.cb_yil->setCurrentText("2024");
    e.programi_olustur();
    // Generation opens one progress dialog and runs on a worker. bekle_ki waits until the result
    // has replaced the session list, by which time the dialog is closed.
    ASSERT_EQ(ilerleme.sayi(), 1);
    ASSERT_TRUE(test::bekle_ki([&] { return !e.takvim().oturumlar().empty(); }));
    EXPECT_EQ(ilerleme.acik_sayi(), 0);
    // The engine received the basket unchanged, and the basket survives generation.
    EXPECT_EQ(gorulen, sepet_once);
    EXPECT_EQ(e.takvim().sepet(), sepet_once);
    ASSERT_GE(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, "Başarılı");
    // Oturumlar haftanın saat etiketlerini taşır, tarih ve saat sırasındadır.
    for (const auto& s : e.takvim().oturumlar()) {
        // Only the configured hour labels appear, and each session's weekday agrees with its date.
        EXPECT_TRUE(s.saat == "2. Ders" || s.saat == "6. Ders" || s.saat == "3. Ders" || s.saat == "7. Ders") << s.saat;
        EXPECT_EQ(s.gun, E::_cached_gun_bul(s.tarih));
        EXPECT_FALSE(s.events.empty());
    }
    EXPECT_EQ(e.takvim().oturumlar().front().tarih, "15.01.2024");
    // A freshly generated calendar has no saved program name.
    EXPECT_FALSE(e.takvim().aktif_program_adi());
    ASSERT_TRUE(e._last_dims);
    // At default zoom, each class cell is 115 wide and each row is 80 high.
    EXPECT_EQ(e._last_dims->c, 115);
    EXPECT_EQ(e._last_dims->r, 80);
    // Her sınıf sütunu her satırda bir hücre; dolu hücre kendi dersinin adını taşır.
    EXPECT_EQ(e.main_canvas->ogeler().size(), e.takvim().oturumlar().size() * e.takvim().siniflar().size());
    // The canvas holds one item per class per session, empty cells included.
    EXPECT_TRUE(e.main_canvas->isVisible());
    EXPECT_TRUE(e.edit_frame->isVisible());
    E::planlayici_kancasi_kur(eski);
}

TEST(SinavProgramiEkrani, UretimHatasiGosterilirOncekiTakvimKalir) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar;
    std::string atilacak;
    // The hook throws whatever atilacak holds at the moment it runs, so one hook serves both kinds
    // of error.
    auto eski = E::planlayici_kancasi_kur([&](auto&&...) -> std::vector<SinavGunu> { throw std::runtime_error(atilacak); });
    E e;
    e.takvim().sepeti_ayarla({{{"9-A"}, DersKaydi{1, "MATEMATİK", 3, 1}}});
    // A named calendar is loaded first, so the test can show that a failed run leaves it in place.
    e.takvim().yeni_takvim(ornek_takvim(), "I. Dönem 1. Yazılı Sınav Takvimi");
    const auto once = e.takvim().oturumlar();

    // A message starting with this heading comes back as a warning dialog, with its own title and
    // the full text.
    atilacak = "Takvime sığmayan gruplar:\n❌ 9-A MATEMATİK";
    e.programi_olustur();
    ASSERT_TRUE(test::bekle_ki([&] { return mesajlar.sayi() == 1; }));
    EXPECT_EQ(mesajlar.son().baslik, "Takvime Sığmayan Gruplar Var");
    EXPECT_EQ(mesajlar.son().tip, "warning");
    EXPECT_EQ(mesajlar.son().mesaj.toStdString(), atilacak);

    // Any other error becomes a "Yerleşim Hatası" notice shown for 6000 ms, and the previous
    // sessions and name remain.
    atilacak = "motor yüklenemedi";
    uyarilar.temizle();
    e.programi_olustur();
    ASSERT_TRUE(test::bekle_ki([&] { return uyarilar.sayi() == 1; }));
    EXPECT_EQ(uyarilar.son().baslik, "Yerleşim Hatası");
    EXPECT_EQ(uyarilar.son().sure, 6000);
    EXPECT_EQ(e.takvim().oturumlar(), once);
    EXPECT_EQ(e.takvim().aktif_program_adi(), "I. Dönem 1. Yazılı Sınav Takvimi");

    // Girdi denetimleri: boş sepet, geçersiz başlangıç tarihi (sessiz).
    e.takvim().sepeti_bosalt();
    // An empty basket is rejected before the engine runs.
    e.programi_olustur();
    EXPECT_EQ(uyarilar.son().mesaj, "Lütfen sepete en az bir sınıf/ders ataması ekleyin!");
    E::planlayici_kancasi_kur(eski);
}

// Sepette kaydı kalmamış dersler ve sınıflar (geçen dönemin sepeti, silinmiş
// bir ders ya da sınıf) motora gitmez: sepetten çıkarılır, adları bildirilir
// ve takvim oluşturulmaz. Bütün dersler silindiyse sepet boşalır.
TEST(SinavProgramiEkrani, KaydiKalmayanDersVeSinifSepettenCikar) {
    // mesaj_dersler and mesaj_siniflar are the comma-joined names the warning must list;
    // kalan_kalem is the basket size after pruning.
    struct Durum {
        const char* ad;
        std::vector<std::string> silinecek_dersler, silinecek_siniflar;
        std::string mesaj_dersler, mesaj_siniflar;   // sepetin çizilmiş sırasıyla; boş: satır yok
        size_t kalan_kalem;
    };
    // In "sınıf silindi", the {12-A} item drops entirely and 9-B leaves two items. That leaves
    // {9-A} MATEMATİK, {10-A} FİZİK and {9-A} TÜRK: three items.
    const std::vector<Durum> durumlar = {
        {"ders silindi", {"FİZİK"}, {}, "FİZİK", "", 3},
        {"sınıf silindi", {}, {"9-B", "12-A"}, "", "9-B, 12-A", 3},
        {"bütün dersler (yeni dönem)", {"MATEMATİK", "FİZİK", "TÜRK DİLİ VE EDEBİYATI", "MÜZİK"}, {"9-A"},
         "FİZİK, MATEMATİK, TÜRK DİLİ VE EDEBİYATI", "", 0},
    };
    for (const Durum& d : durumlar) {
        Ortam o;
        // The basket is stored before the screen exists, so the screen loads all four items.
        // Deletions made beforehand are only detected when generation starts.
        const std::vector<SepetKalemi> sepet = {
            {{"9-A", "9-B"}, DersKaydi{o.mat, "MATEMATİK", 3, 1}},
            {{"12-A"}, DersKaydi{o.mat, "MATEMATİK", 3, 1}},
            {{"9-B", "10-A"}, DersKaydi{o.fiz, "FİZİK", 2, 1}},
            {{"9-A"}, DersKaydi{o.tde, "TÜRK DİLİ VE EDEBİYATI", 2, 1}},
        };
        ayar_kaydet("sinav_sepeti", sinav_sepeti::metin(sepet));
        {
            vt::Baglanti db;
            for (const auto& a : d.silinecek_dersler) db.calistir("DELETE FROM dersler WHERE ders_adi = ?", {a});
            for (const auto& a : d.silinecek_siniflar) db.calistir("DELETE FROM siniflar WHERE sinif_adi = ?", {a});
        }
        int motor = 0;
        // motor counts engine calls; the hook itself returns no sessions.
        auto eski = E::planlayici_kancasi_kur([&](auto&&...) -> std::vector<SinavGunu> {
            ++motor;
            return {};
        });
        kit::test::UyariYakalayici uyarilar;
        kit::test::IlerlemeYakalayici ilerleme;
        E e;
        ASSERT_EQ(e.takvim().sepet().size(), sepet.size()) << d.ad;
        e.cb_gun->setCurrentText("15");
        e.cb_ay->setCurrentText("01");
        e.cb_yil->setCurrentText("2024");
        e.programi_olustur();
        // No progress dialog means the engine never started on the stale basket.
        EXPECT_EQ(ilerleme.sayi(), 0) << d.ad;
        ASSERT_EQ(uyarilar.sayi(), 1) << d.ad;
        EXPECT_EQ(uyarilar.son().baslik, "Uyarı");
        std::string beklenen = "Sepetteki bazı dersler ya da sınıflar artık sistemde kayıtlı değil; sepetten çıkarıldılar:\n";
        if (!d.mesaj_dersler.empty()) beklenen += "\nDersler: " + d.mesaj_dersler;
        if (!d.mesaj_siniflar.empty()) beklenen += "\nSınıflar: " + d.mesaj_siniflar;
        beklenen += "\n\nTakvim oluşturulmadı. Lütfen sepeti kontrol edip yeniden deneyin.";
        EXPECT_EQ(uyarilar.son().mesaj.toStdString(), beklenen) << d.ad;
        EXPECT_EQ(e.takvim().sepet().size(), d.kalan_kalem) << d.ad;
        // The pruned basket is also written back to the stored setting.
        EXPECT_EQ(sinav_sepeti::oku(ayar_getir("sinav_sepeti", "")), e.takvim().sepet()) << d.ad;
        for (const auto& k : e.takvim().sepet())
            for (const auto& s : k.siniflar)
                EXPECT_EQ(std::count(d.silinecek_siniflar.begin(), d.silinecek_siniflar.end(), s), 0) << d.ad;

        // İkinci deneme: ayıklanmış sepetle motor çalışır (boşaldıysa boş sepet uyarısı).
        uyarilar.temizle();
        e.programi_olustur();
        // The second attempt runs the engine on the pruned basket, or stops at the empty-basket
        // check when nothing is left.
        if (d.kalan_kalem == 0) {
            ASSERT_EQ(uyarilar.sayi(), 1);
            EXPECT_EQ(uyarilar.son().mesaj, "Lütfen sepete en az bir sınıf/ders ataması ekleyin!");
        } else {
            EXPECT_TRUE(test::bekle_ki([&] { return motor == 1 && ilerleme.acik_sayi() == 0; })) << d.ad;
        }
        E::planlayici_kancasi_kur(eski);
    }
}

// Menü metni "ad (Zn)": ders adı son " (Z" öncesidir; adında " (Z" geçen
// ders kendi adıyla eklenir (baştaki "FİZİK" değil).
TEST(SinavProgramiEkrani, AdindaZGecenDersKendiAdiylaEklenir) {
    Ortam o;
    {
        vt::Baglanti db;
        db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)", {"FİZİK (ZENGİNLEŞTİRİLMİŞ)", 3, 1});
        const long long id = db.son_eklenen_id();
        // The new lesson is attached to 10-A as an exam lesson through a select on the class name.
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) "
                    "SELECT id, ?, 1 FROM siniflar WHERE sinif_adi = '10-A'", {id});
    }
    kit::test::UyariYakalayici uyarilar;
    E e;
    isaretle(e, {"10-A"});
    e.cb_ders->setCurrentText("FİZİK (ZENGİNLEŞTİRİLMİŞ) (Z3)");
    ASSERT_EQ(e.cb_ders->currentText(), "FİZİK (ZENGİNLEŞTİRİLMİŞ) (Z3)");
    e.sepete_ekle();
    ASSERT_EQ(e.takvim().sepet().size(), 1u);
    // The name is cut at the last " (Z", so "FİZİK (ZENGİNLEŞTİRİLMİŞ) (Z3)" yields the full
    // lesson name rather than "FİZİK".
    EXPECT_EQ(e.takvim().sepet()[0].ders.ad, "FİZİK (ZENGİNLEŞTİRİLMİŞ)");
    EXPECT_EQ(uyarilar.son().mesaj, "'FİZİK (ZENGİNLEŞTİRİLMİŞ)' dersi 1 sınıf için (1 grup halinde) sepete eklendi.");
}

// Yeşil menülerin ("Kayıtlı Takvimler", "Dönem", "Yazılı") açılır listesi iki
// temada da okunur: çizilen listede yazı ile zemin arasındaki karşıtlık en az
// 4.5:1 (açık temada beyaz yazı açık zemine düşmez).
TEST(SinavProgramiEkrani, YesilMenulerinListesiIkiTemadaOkunur) {
    Ortam o;
    // Saving one program gives the load menu at least one item.
    CizelgeKayitlari::programi_kaydet("I. Dönem 1. Yazılı Sınav Takvimi", "01.01.2024 10:00", ornek_takvim());
    // The current theme is remembered and restored after both passes.
    const renkler::Gorunum onceki = renkler::gorunum();
    for (const auto g : {renkler::Gorunum::Acik, renkler::Gorunum::Koyu}) {
        kit::temayi_uygula(g);
        E e;
        e.resize(1400, 900);
        e.show();
        e.kayitli_programlari_getir();
        for (QComboBox* m : {e.cb_load_program, e.cb_donem, e.cb_yazili}) {
            ASSERT_GT(m->count(), 0);
            // The popup is opened, its first row is grabbed from the view's viewport, and the
            // popup is closed again before the pixels are analysed.
            m->showPopup();
            QAbstractItemView* v = m->view();
            ASSERT_TRUE(test::bekle_ki([&] { return v->isVisible(); }));
            const QImage r = v->viewport()->grab(v->visualRect(v->model()->index(0, 0))).toImage();
            m->hidePopup();
            ASSERT_FALSE(r.isNull());
            // Zemin: satırın en sık rengi; yazı: zeminden en uzak piksel.
            std::map<QRgb, int> sayim;
            // The most frequent pixel colour is taken as the background, and the best contrast of
            // any pixel against it as the text contrast. en_iyi starts at 1, the contrast of a
            // colour with itself.
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x) ++sayim[r.pixel(x, y)];
            const QColor zemin(std::max_element(sayim.begin(), sayim.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
            double en_iyi = 1;
            for (const auto& [p, _] : sayim) en_iyi = std::max(en_iyi, renkler::karsitlik(QColor(p), zemin));
            EXPECT_GE(en_iyi, renkler::EN_AZ_KARSITLIK)
                << (g == renkler::Gorunum::Acik ? "açık " : "koyu ") << m->itemText(0).toStdString() << " zemin "
                << zemin.name().toStdString();
        }
    }
    kit::temayi_uygula(onceki);
}

// Sürükle-bırak motorunun küçük bildirimi (280 x 110) metninin tamamını gösterir.
TEST(SinavProgramiEkrani, MiniBildirimMetniTamamenGorunur) {
    Ortam o;
    E e;
    e.show();
    // Each program notice text, plus the two drag-and-drop texts, is shown in turn; 60000 ms keeps
    // the notice open while it is measured.
    QStringList metinler = ::test::program_bildirimleri();
    metinler << QStringLiteral("Sınav yerleşimi başarıyla değiştirildi.") << QStringLiteral("Oturumlar yer değiştirdi.");
    for (const QString& metin : metinler) {
        e.surukle_motoru->goster_mini_uyari(QStringLiteral("Başarılı"), metin, 60000);
        QWidget* w = e.window()->findChild<QWidget*>(QStringLiteral("mini_uyari"));
        ASSERT_NE(w, nullptr);
        EXPECT_GE(w->height(), 110);
        ::test::tamami_gorunur(w, w->findChild<QLabel*>(QStringLiteral("mini_uyari_mesaj")), w->findChild<QLabel*>(), metin);
        // The notice is deleted so that the next iteration's findChild finds the new one.
        delete w;
    }
}

// "AKILLI TAKVİM OLUŞTUR"a çift tıklama tek üretim başlatır; üretim bitince
// (başarıda da hatada da) düğme yeniden kullanılır.
TEST(SinavProgramiEkrani, CiftTiklamaTekUretimBaslatir) {
    Ortam o;
    // The counters are atomic because the hook runs on the worker thread while the test thread
    // reads and writes them.
    std::atomic<int> motor{0};
    std::atomic<bool> birak{false}, hata{false};
    auto eski = E::planlayici_kancasi_kur([&](auto&&...) -> std::vector<SinavGunu> {
        ++motor;
        while (!birak) std::this_thread::yield();
        // The hook spins until birak is set, which keeps the generation running while the extra
        // clicks arrive. hata then decides whether it throws.
        if (hata) throw std::runtime_error("motor yüklenemedi");
        return {};
    });
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar;
    kit::test::IlerlemeYakalayici ilerleme;
    E e;
    e.resize(1400, 900);
    e.show();
    e.takvim().sepeti_ayarla({{{"9-A"}, DersKaydi{o.mat, "MATEMATİK", 3, 1}}});
    e.cb_gun->setCurrentText("15");
    e.cb_ay->setCurrentText("01");
    e.cb_yil->setCurrentText("2024");
    for (const bool h : {false, true}) {
        const int once = motor;
        birak = false;
        hata = h;
        // Çift tıklama (art arda iki tıklama) ve üretim sürerken bir tıklama daha.
        QTest::mouseClick(e.btn_olustur, Qt::LeftButton);
        // Two quick clicks and one programmatic click during a running generation start only one
        // run, since the button is disabled at once.
        QTest::mouseClick(e.btn_olustur, Qt::LeftButton);
        e.btn_olustur->click();
        // The progress capture counts across rounds, so 2 in the failure round means one dialog
        // per round.
        EXPECT_EQ(ilerleme.sayi(), h ? 2 : 1) << h;
        EXPECT_FALSE(e.btn_olustur->isEnabled());
        birak = true;
        ASSERT_TRUE(test::bekle_ki([&] { return ilerleme.acik_sayi() == 0 && e.btn_olustur->isEnabled(); })) << h;
        // After the release the engine has run exactly once more, and the button is enabled again
        // after both success and failure.
        EXPECT_EQ(motor, once + 1) << h;
    }
    EXPECT_EQ(uyarilar.son().baslik, "Yerleşim Hatası");
    E::planlayici_kancasi_kur(eski);
}

TEST(SinavProgramiEkrani, KaydetVeYenidenYukleSirayiKorur) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar(true);
    E e;
    // Aynı tarih ve saatin iki satırı tek oturum olur; "Yeni Saat" satırı kaydı engeller.
    auto t = ornek_takvim();
    // A fourth row with the first row's date and hour merges into it. That gives three sessions,
    // with 11-A as the third group of the first.
    t.push_back({"15.01.2024", "Pazartesi", "2. Ders", {grup({"11-A"}, "MATEMATİK", 10)}});
    e.takvim().oturumlari_ayarla(t);
    e.tabloyu_yenile();
    ASSERT_EQ(e.takvim().oturumlar().size(), 3u);
    ASSERT_EQ(e.takvim().oturumlar()[0].events.size(), 3u);
    EXPECT_EQ(e.takvim().oturumlar()[0].events[2].siniflar, (std::vector<std::string>{"11-A"}));

    // The added "Yeni Saat" row has no hour, so saving is refused and nothing is stored. Row 3 is
    // then removed.
    e.yeni_slot_ekle();
    e.programi_kaydet();
    EXPECT_EQ(uyarilar.son().baslik, "Saat Seçilmeyen Oturumlar Var");
    EXPECT_TRUE(CizelgeKayitlari::kayitli_program_adlarini_getir().empty());
    e.slot_sil(3);

    // Dengesiz oturumlar sorulur (ikinci satırda tek grup); "Evet" ile kaydedilir.
    e.cb_donem->setCurrentText("II. Dönem");
    // The program name comes from the term and exam menus: "II. Dönem" and "3. Yazılı" give "II.
    // Dönem 3. Yazılı Sınav Takvimi".
    e.cb_yazili->setCurrentText("3. Yazılı");
    e.programi_kaydet();
    ASSERT_GE(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.kayitlar().front().baslik, "Dağılım Dengesi Uyarısı");
    // The 6. Ders session holds one lesson, below the minimum of 3, and is listed with its student
    // count.
    EXPECT_NE(mesajlar.kayitlar().front().mesaj.indexOf("• 15.01.2024 - 6. Ders -> Sadece 1 farklı ders var (En az 3 olmalı)\n   TÜRK DİLİ VE EDEBİYATI (10 Öğr.)"), -1);
    const std::string ad = "II. Dönem 3. Yazılı Sınav Takvimi";
    EXPECT_EQ(e.takvim().aktif_program_adi(), ad);
    EXPECT_EQ(CizelgeKayitlari::kayitli_program_adlarini_getir(), std::vector<std::string>{ad});

    // Yeni ekranda yükleme: oturumlar ve gruplar aynı sırada; ders kaydı güncel listeden.
    // Grupsuz oturumun saklanacak satırı yoktur; yüklemede gelmez.
    auto beklenen = e.takvim().oturumlar();
    // The empty 16.01 session stores no rows, so it is absent after reload.
    std::erase_if(beklenen, [](const TakvimOturumu& s) { return s.events.empty(); });
    E y;
    // Setting a different term first shows that loading restores the term and exam menus from the
    // stored name.
    y.cb_donem->setCurrentText("I. Dönem");
    y.kayitli_program_secildi(QString::fromStdString(ad));
    EXPECT_EQ(uyarilar.son().mesaj, QString::fromStdString("'" + ad + "' takvimi başarıyla yüklendi."));
    ASSERT_EQ(y.takvim().oturumlar().size(), beklenen.size());
    for (size_t i = 0; i < beklenen.size(); ++i) {
        EXPECT_EQ(y.takvim().oturumlar()[i].tarih, beklenen[i].tarih);
        EXPECT_EQ(y.takvim().oturumlar()[i].saat, beklenen[i].saat);
        EXPECT_EQ(y.takvim().oturumlar()[i].gun, beklenen[i].gun);
        ASSERT_EQ(y.takvim().oturumlar()[i].events.size(), beklenen[i].events.size());
        for (size_t j = 0; j < beklenen[i].events.size(); ++j) {
            EXPECT_EQ(y.takvim().oturumlar()[i].events[j].siniflar, beklenen[i].events[j].siniflar);
            EXPECT_EQ(y.takvim().oturumlar()[i].events[j].ders.ad, beklenen[i].events[j].ders.ad);
        }
    }
    // The lesson id comes from the current lesson table.
    EXPECT_EQ(y.takvim().oturumlar()[0].events[0].ders.id, o.mat);
    EXPECT_EQ(y.cb_donem->currentText(), "II. Dönem");
    EXPECT_EQ(y.cb_yazili->currentText(), "3. Yazılı");
    EXPECT_EQ(y.takvim().aktif_program_adi(), ad);

    // Değişmeden yeniden kaydetmek yalnız "Güncelle" sorusunu sorar; "Hayır" bir şey değiştirmez.
    mesajlar.temizle();
    // The first question is answered yes and "Güncelle" no, so the stored program is left as it
    // was.
    mesajlar.yanitla({true, false});
    y.programi_kaydet();
    ASSERT_EQ(mesajlar.sayi(), 2);
    EXPECT_EQ(mesajlar.kayitlar()[1].baslik, "Güncelle");
    EXPECT_EQ(mesajlar.kayitlar()[1].mesaj, QString::fromStdString("'" + ad + "' takvimini güncellemek istiyor musunuz?"));

    // İsim değişikliği: eski ad gider, yenisi listenin başında.
    mesajlar.temizle();
    // Changing the exam gives a new name. After both confirmations the old name is removed and
    // only the new one is listed.
    mesajlar.yanitla({true, true});
    y.cb_yazili->setCurrentText("4. Yazılı");
    y.programi_kaydet();
    EXPECT_EQ(mesajlar.son().baslik, "İsim Değişikliği");
    EXPECT_EQ(CizelgeKayitlari::kayitli_program_adlarini_getir(),
              std::vector<std::string>{"II. Dönem 4. Yazılı Sınav Takvimi"});

    // Silinmiş dersle kayıt: ad ve saklanan zorluk, id 9999.
    {
        // With FİZİK deleted, the loaded record keeps the stored name but gets id 9999 and no exam
        // flag.
        vt::Baglanti db;
        db.calistir("DELETE FROM dersler WHERE id = ?", {o.fiz});
    }
    E z;
    z.kayitli_program_secildi("II. Dönem 4. Yazılı Sınav Takvimi");
    ASSERT_FALSE(z.takvim().oturumlar().empty());
    ASSERT_GE(z.takvim().oturumlar()[0].events.size(), 2u);
    const auto& fizik = z.takvim().oturumlar()[0].events[1].ders;
    EXPECT_EQ(fizik.ad, "FİZİK");
    EXPECT_EQ(fizik.id, 9999);
    EXPECT_FALSE(fizik.ortak_sinav);

    // Silme: onaydan sonra ızgara boş, ad listede yok.
    mesajlar.yanitla({true});
    // After confirmation the program is removed, the sessions are cleared and the canvas is
    // hidden.
    z.kayitli_program_sil();
    EXPECT_TRUE(z.takvim().oturumlar().empty());
    EXPECT_TRUE(CizelgeKayitlari::kayitli_program_adlarini_getir().empty());
    EXPECT_FALSE(z.main_canvas->isVisible());
}

// Sınıf metni boş (ya da NULL, ya da yalnız ayraç) bir sınav satırı sessizce
// düşürülmez: yükleme "Hata" bildirir, gösterilen takvim ve adı yerinde kalır.
TEST(SinavProgramiEkrani, SinifListesiBosSatirYuklenmez) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    const std::string saglam = "I. Dönem 1. Yazılı Sınav Takvimi", bozuk = "I. Dönem 2. Yazılı Sınav Takvimi";
    CizelgeKayitlari::programi_kaydet(saglam, "01.01.2024 10:00", ornek_takvim(), std::nullopt);
    CizelgeKayitlari::programi_kaydet(bozuk, "01.01.2024 11:00", ornek_takvim(), std::nullopt);
    // Empty text, NULL and separators alone must all count as an empty class list.
    for (const std::optional<std::string>& sinif_metni : {std::optional<std::string>(""), std::optional<std::string>(),
                                                          std::optional<std::string>(" , ,")}) {
        {
            vt::Baglanti db;
            // Only the FİZİK row of the second program is damaged; the first still loads normally.
            db.calistir("UPDATE sinav_programi_detay SET siniflar = ? WHERE ders_adi = 'FİZİK' AND program_id = "
                        "(SELECT id FROM sinav_programlari WHERE program_adi = ?)",
                        {sinif_metni ? vt::Deger(*sinif_metni) : vt::Deger(), bozuk});
        }
        E e;
        e.kayitli_program_secildi(QString::fromStdString(saglam));
        ASSERT_EQ(uyarilar.son().baslik, "Başarılı");
        const auto once = e.takvim().oturumlar();
        const QString yazili = e.cb_yazili->currentText();
        uyarilar.temizle();

        // The load menu is set to the bad name first, so the test can show that it reverts to the
        // good name on failure.
        e.cb_load_program->setCurrentText(QString::fromStdString(bozuk));
        e.kayitli_program_secildi(QString::fromStdString(bozuk));
        ASSERT_EQ(uyarilar.sayi(), 1) << sinif_metni.value_or("NULL");
        EXPECT_EQ(uyarilar.son().baslik, "Hata");
        // The error names the date, hour and lesson of the damaged row.
        EXPECT_EQ(uyarilar.son().mesaj,
                  "Takvim yüklenirken hata oluştu:\n15.01.2024 - 2. Ders oturumundaki 'FİZİK' sınavının sınıf listesi boş.");
        EXPECT_EQ(e.takvim().oturumlar(), once);
        EXPECT_EQ(e.takvim().aktif_program_adi(), saglam);
        EXPECT_EQ(e.cb_load_program->currentText(), QString::fromStdString(saglam));
        EXPECT_EQ(e.cb_yazili->currentText(), yazili);
    }
}

TEST(SinavProgramiEkrani, SatirDuzenlemeVeGeriAlma) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar(true);
    E e;
    // Undo with an empty history only reports that there is nothing to undo.
    e.geri_al();
    EXPECT_EQ(uyarilar.son().mesaj, "Geri alınacak bir işlem bulunmuyor.");
    e.takvim().oturumlari_ayarla(ornek_takvim());
    e.tabloyu_yenile();
    const auto once = e.takvim().oturumlar();

    // İkinci satırı (6. Ders) birinci satırın saatine taşı: 9-A çakışır.
    e.satir_duzenle(1);
    // Moving row 1 (6. Ders, 9-A TÜRK) to 2. Ders would meet 9-A's MATEMATİK in row 0. The move is
    // refused and no history entry is recorded.
    EXPECT_EQ(e.lbl_secili_ders->text(), "15.01.2024 (Pazartesi) - 6. Ders");
    e.cb_edit_saat->setCurrentText("2. Ders");
    e.secili_satiri_guncelle();
    EXPECT_EQ(uyarilar.son().baslik, "Çakışma Hatası");
    EXPECT_EQ(e.takvim().oturumlar(), once);
    EXPECT_TRUE(e.takvim().gecmis().empty());

    // Geçersiz tarih reddedilir.
    e.cb_edit_gun->setCurrentText("31");
    // 31.02 is rejected as a malformed date.
    e.cb_edit_ay->setCurrentText("02");
    e.secili_satiri_guncelle();
    EXPECT_EQ(uyarilar.son().mesaj, "Tarih formatı hatalı!");

    // Boş güne taşı: sıralama yeni yerine koyar.
    e.cb_edit_gun->setCurrentText("17");
    // 17.01 3. Ders is a free slot. Sorting puts it after 16.01 at index 2, the weekday is
    // recomputed and the selection is released.
    e.cb_edit_ay->setCurrentText("01");
    e.cb_edit_saat->setCurrentText("3. Ders");
    e.secili_satiri_guncelle();
    ASSERT_EQ(e.takvim().oturumlar().size(), 3u);
    EXPECT_EQ(e.takvim().oturumlar()[2].tarih, "17.01.2024");
    EXPECT_EQ(e.takvim().oturumlar()[2].gun, "Çarşamba");
    EXPECT_EQ(e.takvim().oturumlar()[2].saat, "3. Ders");
    EXPECT_FALSE(e.takvim().secili_satir());
    EXPECT_EQ(e.takvim().gecmis().size(), 1u);

    // Dolu bir oturumla birleştirme sorulur; "Evet" ile iki satır tek satır olur.
    e.satir_duzenle(1);   // 16.01 boş satır
    // After the move, row 1 is the empty 16.01 session. Moving it onto 17.01 3. Ders asks to
    // merge, and capacity reads 10/60 because the empty row adds no students.
    e.cb_edit_gun->setCurrentText("17");
    e.cb_edit_saat->setCurrentText("3. Ders");
    mesajlar.temizle();
    e.secili_satiri_guncelle();
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, "Oturum Birleştirme");
    EXPECT_NE(mesajlar.son().mesaj.indexOf("Kapasite uygun (10/60)"), -1);
    EXPECT_EQ(e.takvim().oturumlar().size(), 2u);

    // İki geri alma ilk duruma döner.
    e.geri_al();
    // Each undo restores one snapshot; two bring back the original state and empty the history.
    EXPECT_EQ(uyarilar.son().baslik, "Geri Alındı");
    e.geri_al();
    EXPECT_EQ(e.takvim().oturumlar(), once);
    EXPECT_TRUE(e.takvim().gecmis().empty());

    // Geri alma seçimi bırakır: etiket eski satırı göstermez, "Güncelle" hiçbir satırı taşımaz.
    e.satir_duzenle(2);
    // Undo releases the selection, so a later update moves no row.
    e.yeni_slot_ekle();
    e.geri_al();
    EXPECT_FALSE(e.takvim().secili_satir());
    EXPECT_EQ(e.lbl_secili_ders->text(), "Lütfen tablodan bir satıra tıklayın");
    e.cb_edit_gun->setCurrentText("18");
    e.cb_edit_saat->setCurrentText("4. Ders");
    e.secili_satiri_guncelle();
    EXPECT_EQ(e.takvim().oturumlar(), once);
    // Üstteki satır silinince seçim kendi satırıyla kayar.
    e.yeni_slot_ekle();
    // Deleting the row above the selection shifts the selection from 3 to 2, and the label follows
    // it.
    e.satir_duzenle(3);   // 16.01 "Yeni Saat"
    e.slot_sil(2);        // üstündeki boş 16.01 2. Ders satırı
    EXPECT_EQ(e.takvim().secili_satir(), 2);
    EXPECT_EQ(e.lbl_secili_ders->text(), "16.01.2024 (Salı) - Yeni Saat");
    e.takvim().oturumlari_ayarla(once);
    e.takvim().gecmisi_temizle();

    // Aynı durumun iki kopyası tek kayıt; 50 sınırı en eskiyi atar.
    e.gecmisi_kaydet();
    // A snapshot equal to the latest one is not added again.
    e.gecmisi_kaydet();
    EXPECT_EQ(e.takvim().gecmis().size(), 1u);
    // One snapshot plus 60 changes makes 61. The 50-entry limit drops the 11 oldest (the first and
    // i = 0..9), so the oldest kept entry has gun "10".
    for (int i = 0; i < 60; ++i) {
        auto t = e.takvim().oturumlar();
        t[0].gun = std::to_string(i);
        e.takvim().oturumlari_ayarla(t);
        e.gecmisi_kaydet();
    }
    EXPECT_EQ(e.takvim().gecmis().size(), 50u);
    // İlk kopya + 60 değişiklik: en eski 11 kopya düşer.
    EXPECT_EQ(e.takvim().gecmis().front()[0].gun, "10");
}

// Tarih menülerinin aralığı dışındaki (2024'ten önceki) bir satır: menüler
// satırın tarihini gösterir; yalnız saati değiştirmek çalışır.
TEST(SinavProgramiEkrani, MenuAraligiDisindakiTarihinSaatiDegisir) {
    // 2023 lies before the range of the date menus.
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar(true);
    E e;
    e.takvim().oturumlari_ayarla({{"05.01.2023", "Perşembe", "2. Ders", {grup({"9-A"}, "MATEMATİK", 10)}},
                                  {"06.01.2023", "Cuma", "2. Ders", {grup({"9-B"}, "FİZİK", 10)}}});
    e.tabloyu_yenile();

    // Değişiklik yok: seçim bırakılır, hata yok.
    e.satir_duzenle(0);
    // Updating a row with no change releases the selection and shows no notice.
    e.secili_satiri_guncelle();
    EXPECT_EQ(uyarilar.sayi(), 0);
    EXPECT_FALSE(e.takvim().secili_satir());

    e.satir_duzenle(0);
    // Only the hour changed, so the row keeps its 2023 date and weekday, even though the menus
    // cannot show that year.
    e.cb_edit_saat->setCurrentText("4. Ders");
    e.secili_satiri_guncelle();
    EXPECT_EQ(uyarilar.sayi(), 0) << (uyarilar.sayi() ? uyarilar.son().mesaj.toStdString() : "");
    ASSERT_EQ(e.takvim().oturumlar().size(), 2u);
    EXPECT_EQ(e.takvim().oturumlar()[0].tarih, "05.01.2023");
    EXPECT_EQ(e.takvim().oturumlar()[0].gun, "Perşembe");
    EXPECT_EQ(e.takvim().oturumlar()[0].saat, "4. Ders");
    EXPECT_FALSE(e.takvim().secili_satir());

    // Yıl menüden seçilince menünün değeri geçer; öteki oturumla birleşir.
    e.satir_duzenle(1);
    // Moving 06.01.2023 to day 05 at 4. Ders lands on row 0's slot and asks to merge, leaving one
    // session with two groups.
    e.cb_edit_gun->setCurrentText("05");
    e.cb_edit_saat->setCurrentText("4. Ders");
    e.secili_satiri_guncelle();
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, "Oturum Birleştirme");
    ASSERT_EQ(e.takvim().oturumlar().size(), 1u);
    EXPECT_EQ(e.takvim().oturumlar()[0].events.size(), 2u);
    e.satir_duzenle(0);
    // Choosing a year from the menu replaces the year of the date: 05.01.2025, a Sunday.
    e.cb_edit_yil->setCurrentText("2025");
    e.secili_satiri_guncelle();
    EXPECT_EQ(e.takvim().oturumlar()[0].tarih, "05.01.2025");
    EXPECT_EQ(e.takvim().oturumlar()[0].gun, "Pazar");
}

TEST(SinavProgramiEkrani, SurukleBirakVeriDuzeyinde) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar;
    E e;
    e.resize(1200, 800);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e, test::BEKLEME_SINIRI_MS));
    e.takvim().oturumlari_ayarla(ornek_takvim());
    e.tabloyu_yenile();
    // Yenilemenin gecikmeli yeniden çizimleri bitsin.
    ASSERT_TRUE(test::zamanlayicilar_calissin(100));
    // The delayed redraws after tabloyu_yenile have run by now, so the drawn layout matches the
    // data.
    ASSERT_EQ(e.takvim().oturumlar().size(), 3u);
    ASSERT_EQ(e.takvim().oturumlar()[0].events.size(), 2u);
    SurukleBirakMotoru& m = *e.surukle_motoru;

    // 10-A FİZİK boş satıra taşınır; kaynak kendi diğer grubunu tutar.
    const SinavGrubu fizik = e.takvim().oturumlar()[0].events[1];
    // Moving 10-A FİZİK from row 0 to the empty row 2 leaves row 0 with its other group.
    EXPECT_TRUE(m.islem_tasi_veya_degistir(0, 2, fizik));
    EXPECT_EQ(e.takvim().oturumlar()[0].events.size(), 1u);
    ASSERT_EQ(e.takvim().oturumlar()[2].events.size(), 1u);
    EXPECT_EQ(e.takvim().oturumlar()[2].events[0], fizik);

    // 9-A TDE, 9-A/9-B MATEMATİK satırına: MATEMATİK geri takas edilir.
    ASSERT_EQ(e.takvim().oturumlar()[1].events.size(), 1u);
    const SinavGrubu tde = e.takvim().oturumlar()[1].events[0];
    // Dropping 9-A TÜRK on row 0, where 9-A has MATEMATİK, swaps the two: MATEMATİK returns to row
    // 1.
    EXPECT_TRUE(m.islem_tasi_veya_degistir(1, 0, tde));
    EXPECT_EQ(e.takvim().oturumlar()[0].events, std::vector<SinavGrubu>{tde});
    EXPECT_EQ(e.takvim().oturumlar()[1].events[0].ders.ad, "MATEMATİK");

    // Kaynakta 9-B'nin bir grubu daha varken 9-A'yı 9-A/9-B grubunun satırına taşımak reddedilir.
    const auto once = e.takvim().oturumlar();
    // Row 0 gets an extra 9-B group. Moving TÜRK to row 1 would bring the 9-A/9-B MATEMATİK back
    // to a row that already has 9-B, so the move is refused and the data stays as it was.
    auto ekli = once;
    ekli[0].events.push_back(grup({"9-B"}, "FİZİK", 10));
    e.takvim().oturumlari_ayarla(ekli);
    EXPECT_FALSE(m.islem_tasi_veya_degistir(0, 1, tde));
    EXPECT_EQ(uyarilar.son().baslik, "Çakışma Hatası");
    EXPECT_NE(uyarilar.son().mesaj.indexOf("9-B sınıfı için kendi saatinde"), -1);
    EXPECT_EQ(e.takvim().oturumlar(), ekli);

    // Kapasite aşımı: büyük tarafın yükü bildirilir.
    auto kalabalik = once;
    // Row 2 then holds 10 + 55 = 65 students. Adding TÜRK's 10 gives 75 against 60 seats, and the
    // notice reports that side's load.
    kalabalik[2].events.push_back(grup({"11-A", "12-A"}, "MATEMATİK", 55));
    e.takvim().oturumlari_ayarla(kalabalik);
    EXPECT_FALSE(m.islem_tasi_veya_degistir(0, 2, tde));
    EXPECT_EQ(uyarilar.son().baslik, "Kapasite Aşımı");
    EXPECT_NE(uyarilar.son().mesaj.indexOf("(75 / 60)"), -1);

    // Oturum sürüklemesi: birinci satırın tarih hücresinden üçüncü satıra bırakılır.
    e.takvim().oturumlari_ayarla(once);
    // hizli_boyut_guncelle refreshes the measured row height. The drag points are computed from it
    // on the left canvas: the middle of row 0 and of row 2, at x 60.
    e.hizli_boyut_guncelle(true);
    ASSERT_TRUE(e._last_dims);
    const int r = e._last_dims->r;
    const QPoint bas = e.left_canvas->mapToGlobal(QPoint(60, r / 2));
    const QPoint bit = e.left_canvas->mapToGlobal(QPoint(60, 2 * r + r / 2));
    e.gecmisi_kaydet();
    // Dragging row 0's date cell to row 2 swaps the two rows' groups, while each row keeps its own
    // date.
    m.on_slot_drag_start(bas, 0);
    m.on_slot_drag_motion(bit);
    EXPECT_TRUE(e.surukle_motoru->floating_widget());
    m.on_slot_drag_release(bit);
    EXPECT_FALSE(e.surukle_motoru->slot_drag_data());
    ASSERT_EQ(e.takvim().oturumlar().size(), 3u);
    ASSERT_EQ(once.size(), 3u);
    ASSERT_FALSE(once[0].events.empty());
    EXPECT_EQ(e.takvim().oturumlar()[0].tarih, once[0].tarih);
    EXPECT_EQ(e.takvim().oturumlar()[0].events, once[2].events);
    EXPECT_EQ(e.takvim().oturumlar()[2].events, once[0].events);

    // 5 pikselden kısa hareket tıklamadır: satır seçilir.
    m.on_drag_start(bit, 3, once[0].events[0]);
    // A release within 5 pixels of the press counts as a click and selects the row under the
    // point, row 2.
    m.on_drag_release(bit + QPoint(3, 3));
    EXPECT_EQ(e.takvim().secili_satir(), 2);
    EXPECT_FALSE(e.surukle_motoru->floating_widget());

    // Birleşen "Yeni Saat" satırında 9-A iki kez: grupları saatli satıra takaslanamaz.
    auto cift = once;
    // Row 2 becomes a "Yeni Saat" row with two 9-A groups. Swapping it into the hourly row 0 would
    // give 9-A two exams at once, so the swap is refused.
    cift[2] = {"16.01.2024", "Salı", "Yeni Saat", {grup({"9-A"}, "KİMYA", 5), grup({"9-A"}, "FELSEFE", 5)}};
    e.takvim().oturumlari_ayarla(cift);
    e.hizli_boyut_guncelle(true);
    m.on_slot_drag_start(bit, 2);
    m.on_slot_drag_motion(bas);
    m.on_slot_drag_release(bas);
    EXPECT_EQ(uyarilar.son().baslik, "Çakışma Hatası");
    EXPECT_EQ(uyarilar.son().mesaj, "Bu yer değiştirme işlemi 9-A sınıfı için hedef saatte birden fazla sınav yaratıyor!\n\nİşlem iptal edildi.");
    EXPECT_EQ(e.takvim().oturumlar(), cift);
}

// Okunamayan veri boş liste gibi görünmez: sınıf ve ders listesi, kayıtlı
// takvimler, sepet ve okulun kapasitesi okunamazsa nedeniyle "Hata" gösterilir.
TEST(SinavProgramiEkrani, OkunamayanVeriHataOlarakGosterilir) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::IlerlemeYakalayici ilerleme;
    // Collects only the "Hata" messages, in the order they arrived.
    auto hata_iletileri = [&] {
        std::vector<std::string> l;
        for (const auto& k : uyarilar.kayitlar())
            if (k.baslik == "Hata") l.push_back(k.mesaj.toStdString());
        return l;
    };
    auto calistir = [](const char* sql) {
        vt::Baglanti db;
        db.calistir(sql);
    };
    // Sınıf tablosu ve saklı takvim başlıkları okunamıyor.
    calistir("ALTER TABLE siniflar RENAME TO siniflar_yedek");
    // Both tables are broken before construction. The screen reports each failure in the order it
    // reads them and leaves the class list empty.
    calistir("ALTER TABLE sinav_programlari RENAME TO programlar_yedek");
    {
        E e;
        EXPECT_EQ(hata_iletileri(), (std::vector<std::string>{
                                        "Sınıf ve ders listesi okunamadı:\nno such table: siniflar",
                                        "Kayıtlı takvimler listelenemedi:\nno such table: sinav_programlari"}));
        EXPECT_TRUE(e.takvim().siniflar().empty());
        EXPECT_TRUE(e.sinif_cbs.empty());
        // An empty lesson menu must not claim that there are no lessons.
        EXPECT_NE(e.cb_ders->currentText(), E::ONCE_DERS_EKLE);   // "ders yok" denmez
    }
    calistir("ALTER TABLE siniflar_yedek RENAME TO siniflar");
    calistir("ALTER TABLE programlar_yedek RENAME TO sinav_programlari");

    // Sepet ayarı okunamıyor (öteki ayarlar okunuyor): boş sepet "sepet boş" sanılmaz.
    ayar_kaydet("sinav_sepeti", std::string("[]"));
    calistir("ALTER TABLE dagitim_ayarlari RENAME TO ayarlar_yedek");
    // A view replaces the settings table. Reading the basket setting evaluates abs of the smallest
    // 64-bit integer, which makes SQLite raise an integer overflow error; other settings still
    // read normally.
    calistir("CREATE VIEW dagitim_ayarlari AS SELECT ayar_adi, CASE WHEN ayar_adi = 'sinav_sepeti' "
             "THEN abs(-9223372036854775807 - 1) ELSE deger END AS deger FROM ayarlar_yedek");
    uyarilar.temizle();
    {
        E e;
        EXPECT_EQ(hata_iletileri(), std::vector<std::string>{"Sınav sepeti okunamadı:\ninteger overflow"});
        EXPECT_TRUE(e.takvim().sepet().empty());
    }
    calistir("DROP VIEW dagitim_ayarlari");
    calistir("ALTER TABLE ayarlar_yedek RENAME TO dagitim_ayarlari");

    // Okunamayan kapasite 0 sayılmaz: üretim, satır taşıma ve kayıt durur, neden gösterilir.
    uyarilar.temizle();
    E e;
    ASSERT_TRUE(hata_iletileri().empty());
    e.takvim().sepeti_ayarla({{{"9-A"}, DersKaydi{o.mat, "MATEMATİK", 3, 1}}});
    e.takvim().oturumlari_ayarla(ornek_takvim());
    e.tabloyu_yenile();
    // The seat table is renamed after construction, so capacity reads fail only when generate,
    // update and save need them.
    calistir("ALTER TABLE salon_siralar RENAME TO siralar_yedek");
    const std::string neden = "Okul kapasitesi ve sınıf mevcutları okunamadı:\nno such table: salon_siralar";
    e.btn_olustur->click();
    EXPECT_EQ(hata_iletileri(), std::vector<std::string>{neden});
    EXPECT_EQ(ilerleme.sayi(), 0);
    e.satir_duzenle(1);
    e.cb_edit_gun->setCurrentText("17");
    // The row update stops for the same reason, leaving the data and the selection of row 1
    // unchanged.
    e.btn_guncelle->click();
    EXPECT_EQ(hata_iletileri().size(), 2u);
    EXPECT_EQ(e.takvim().oturumlar(), ornek_takvim());
    EXPECT_EQ(e.takvim().secili_satir(), 1);
    e.btn_kaydet_ust->click();
    // Saving stops too and nothing is stored. That makes three notices in total, none of them
    // treating capacity as zero.
    EXPECT_EQ(hata_iletileri(), (std::vector<std::string>{neden, neden, neden}));
    EXPECT_TRUE(CizelgeKayitlari::kayitli_program_adlarini_getir().empty());
    // Başka bildirim yok ("Okul kapasitesi 0 görünüyor", "Kapasite Aşımı" gibi).
    EXPECT_EQ(uyarilar.sayi(), 3);
}

// Saklanamayan sepet değişikliği geri alınır: ekrandaki sepet saklı olandır.
TEST(SinavProgramiEkrani, SaklanamayanSepetDegismez) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar(true);
    E e;
    isaretle(e, {"9-B"});
    e.cb_ders->setCurrentText("FİZİK (Z2)");
    e.sepete_ekle();
    ASSERT_EQ(e.takvim().sepet().size(), 1u);
    const auto once = e.takvim().sepet();
    const std::string saklanan = ayar_getir("sinav_sepeti", "");
    // Deferred deletes are flushed first, so rows removed by a rebuild are not counted.
    auto satir_sayisi = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // silinen satırlar gitsin
        return e.sepet_scroll->widget()->findChildren<QFrame*>("sepet_satiri").size();
    };
    ASSERT_EQ(satir_sayisi(), 1);
    uyarilar.temizle();
    {
        vt::Baglanti db;
        // The trigger aborts every insert into the settings table with 'disk dolu', so every
        // basket save fails.
        db.calistir("CREATE TRIGGER yazma_yok BEFORE INSERT ON dagitim_ayarlari BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    }
    isaretle(e, {"9-A", "10-A"});
    e.cb_ders->setCurrentIndex(0);
    e.sepete_ekle();
    EXPECT_EQ(uyarilar.son().baslik, "Hata");
    EXPECT_EQ(uyarilar.son().mesaj, "Sepet kaydedilemedi:\ndisk dolu");
    // The failed add leaves the basket and its drawn rows exactly as stored.
    EXPECT_EQ(e.takvim().sepet(), once);
    EXPECT_EQ(satir_sayisi(), 1);
    // Index 1 is 9-A in the class order, and its box stays checked after the failed add.
    EXPECT_TRUE(e.sinif_cbs[1]->isChecked());   // kutular işaretli kalır
    // Delete and clear fail the same way, so the stored text is unchanged and all three notices
    // are "Hata".
    e.sepetten_sil(0);
    e.sepeti_temizle();
    EXPECT_EQ(e.takvim().sepet(), once);
    EXPECT_EQ(satir_sayisi(), 1);
    EXPECT_EQ(ayar_getir("sinav_sepeti", ""), saklanan);
    ASSERT_EQ(uyarilar.sayi(), 3);
    for (const auto& k : uyarilar.kayitlar()) EXPECT_EQ(k.baslik, "Hata") << k.mesaj.toStdString();
}

// Tuvale gerçek fare olayları: bas, sürükle, bırak.
void fare(QWidget* w, QEvent::Type tur, const QPoint& p, Qt::MouseButtons tuslar) {
    // The button that changes is always the left one; tuslar gives the buttons held after the
    // event, which is NoButton on release.
    QMouseEvent o(tur, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, tuslar, Qt::NoModifier);
    QApplication::sendEvent(w, &o);
}

TEST(SinavProgramiEkrani, TuvalOlaylariylaSurukleBirak) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    E e;
    e.resize(1200, 800);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e, test::BEKLEME_SINIRI_MS));
    auto t = ornek_takvim();
    // "Yeni Saat" satırı kendi gününün numaralı saatlerinden sonra gelir.
    t.insert(t.begin(), TakvimOturumu{"15.01.2024", "Pazartesi", "Yeni Saat", {}});
    // The "Yeni Saat" row inserted at the front is sorted after 15.01's numbered hours, to index
    // 2.
    e.takvim().oturumlari_ayarla(t);
    e.tabloyu_yenile();
    ASSERT_TRUE(test::zamanlayicilar_calissin(100));
    ASSERT_EQ(e.takvim().oturumlar().size(), 4u);
    ASSERT_EQ(e.takvim().oturumlar()[2].saat, "Yeni Saat");
    ASSERT_TRUE(e._last_dims);
    const int c = e._last_dims->c, r = e._last_dims->r;
    const auto once = e.takvim().oturumlar();
    // 10-A sütunu (tum_siniflar'da 3. sıra) ilk satırda FİZİK taşır; boş "Yeni Saat" satırına sürüklenir.
    const QPoint bas(3 * c + c / 2, r / 2), bit(3 * c + c / 2, 2 * r + r / 2);
    // Column 3 is 10-A in the class order, and its first-row cell holds FİZİK. The press snapshots
    // the history, and the release over row 2 moves the group there.
    fare(e.main_canvas, QEvent::MouseButtonPress, bas, Qt::LeftButton);
    ASSERT_TRUE(e.surukle_motoru->drag_data());
    EXPECT_EQ(e.surukle_motoru->drag_data()->event.ders.ad, "FİZİK");
    EXPECT_EQ(e.takvim().gecmis().size(), 1u);
    fare(e.main_canvas, QEvent::MouseMove, bit, Qt::LeftButton);
    EXPECT_TRUE(e.surukle_motoru->floating_widget());
    fare(e.main_canvas, QEvent::MouseButtonRelease, bit, Qt::NoButton);
    EXPECT_FALSE(e.surukle_motoru->drag_data());
    EXPECT_FALSE(e.surukle_motoru->floating_widget());
    ASSERT_EQ(e.takvim().oturumlar()[2].events.size(), 1u);
    EXPECT_EQ(e.takvim().oturumlar()[2].events[0].ders.ad, "FİZİK");
    EXPECT_EQ(e.takvim().oturumlar()[0].events.size(), 1u);
    // Sürükleme öncesi kopya geri alınır.
    e.geri_al();
    // Undo brings back the snapshot taken at the press.
    EXPECT_EQ(e.takvim().oturumlar(), once);

    // Boş satırın silme işaretine basmak satırı siler; işaret kenarına basmak silmez.
    fare(e.left_canvas, QEvent::MouseButtonPress, QPoint(5, 3 * r + 20), Qt::LeftButton);
    // x 5 lies at the edge of row 3's delete mark, so press and release select the row without
    // deleting it. x 20 hits the mark and deletes the empty 16.01 row.
    fare(e.left_canvas, QEvent::MouseButtonRelease, QPoint(5, 3 * r + 20), Qt::NoButton);
    EXPECT_EQ(e.takvim().oturumlar().size(), 4u);
    EXPECT_EQ(e.takvim().secili_satir(), 3);   // tıklama satırı seçer
    fare(e.left_canvas, QEvent::MouseButtonPress, QPoint(20, 3 * r + 20), Qt::LeftButton);
    ASSERT_EQ(e.takvim().oturumlar().size(), 3u);
    EXPECT_EQ(e.takvim().oturumlar()[2].saat, "Yeni Saat");
}

TEST(SinavProgramiEkrani, GirdilerVeUretimOnDenetimleri) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    E e;
    e.show();
    // Günde 1 sınav: ikinci saatler ve "Zorla" gizlenir, "Zorla" temizlenir; 2'ye dönüş saatleri sıfırlar.
    e.chk_zorla->setChecked(true);
    // Switching to one exam a day unchecks "Zorla", hides the second hour and resets the first
    // hour to 2. Ders. Switching back resets the second day's second hour to 7. Ders.
    e.cb_saat1_1->setCurrentText("4. Ders");
    e.sure_degisti("1 Sınav");
    EXPECT_FALSE(e.chk_zorla->isChecked());
    EXPECT_FALSE(e.cb_saat1_2->isVisible());
    EXPECT_EQ(e.cb_saat1_1->currentText(), "2. Ders");
    e.cb_saat2_2->setCurrentText("8. Ders");
    e.sure_degisti("2 Sınav");
    EXPECT_TRUE(e.cb_saat1_2->isVisible());
    EXPECT_EQ(e.cb_saat2_2->currentText(), "7. Ders");
    // Anahtarlar: her zaman tam biri açık.
    e.sw_ortak_sinav->click();
    // Exactly one of the two switches is on; clicking the active one again turns the other on.
    EXPECT_TRUE(e.sw_ortak_sinav->isChecked());
    EXPECT_FALSE(e.sw_bagimsiz_sinav->isChecked());
    e.sw_ortak_sinav->click();
    EXPECT_TRUE(e.sw_bagimsiz_sinav->isChecked());
    // Ders menüsünde tekerlek uçlarda durur.
    auto tekerlek = [&](int delta) {
        // The wheel does not wrap at the ends: 120 up at index 0 stays put, and six steps down
        // stop at the last entry.
        QWheelEvent w(QPointF(5, 5), QPointF(e.cb_ders->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(e.cb_ders, &w);
    };
    e.cb_ders->setCurrentIndex(0);
    tekerlek(120);
    EXPECT_EQ(e.cb_ders->currentIndex(), 0);
    for (int i = 0; i < 6; ++i) tekerlek(-120);
    EXPECT_EQ(e.cb_ders->currentIndex(), e.cb_ders->count() - 1);

    // Üretim ön denetimleri: okulun bütün öğrencileri (sepette olmayanlar da) koltuklardan fazla.
    {
        // Capacity is checked against every student, not only those in the basket: one extra
        // student makes 61 against 60 seats.
        vt::Baglanti db;
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id, ozel_durum) "
                    "SELECT 'x1', 'EK', id, 'Normal' FROM siniflar WHERE sinif_adi = '12-A'");
    }
    e.takvim().sepeti_ayarla({{{"9-A"}, DersKaydi{o.mat, "MATEMATİK", 3, 1}}});
    e.programi_olustur();
    EXPECT_EQ(uyarilar.son().baslik, "Kapasite Yetersiz");
    EXPECT_EQ(uyarilar.son().mesaj.left(48), "Kayıtlı öğrenci sayısı (61), toplam salon kapasi");
    {
        vt::Baglanti db;
        // With no desk rows left, capacity is 0, and a separate message asks for the hall layouts
        // to be prepared.
        db.calistir("DELETE FROM salon_siralar");
    }
    e.programi_olustur();
    EXPECT_EQ(uyarilar.son().mesaj, "Okul kapasitesi 0 görünüyor. Lütfen Salon Yönetimi'nden salonların oturma planlarını hazırlayın.");
}

// Sol paneldeki ölçüler: "Zorla" en az 50 px, sınıf kutuları yan yana 5, alt alta
// 2 px aralıklı, "Tümünü Seç" sınıf kutularıyla aynı görünümde.
TEST(SinavProgramiEkrani, SolPanelOlculeri) {
    Ortam o;
    E e;
    e.resize(1200, 800);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e, test::BEKLEME_SINIRI_MS));
    // 50 px alt sınırdır; yazı sığmazsa kutu genişler ("Zorl" görünmez).
    EXPECT_GE(e.chk_zorla->minimumWidth(), 50);
    // 50 px is a floor; the box may grow to its size hint.
    EXPECT_GE(e.chk_zorla->width(), std::max(50, e.chk_zorla->sizeHint().width()));
    auto* izgara = qobject_cast<QGridLayout*>(e.scroll_siniflar->widget()->layout());
    ASSERT_TRUE(izgara);
    EXPECT_EQ(izgara->horizontalSpacing(), 5);
    EXPECT_EQ(izgara->verticalSpacing(), 2);
    ASSERT_GE(e.sinif_cbs.size(), 3u);
    izgara->activate();   // bekleyen yerleşim hemen uygulanır
    // The check relies on the boxes lying two per row, so box 2 sits directly under box 0 and the
    // gap between them equals the 2 px vertical spacing.
    EXPECT_EQ(e.sinif_cbs[2]->y() - (e.sinif_cbs[0]->y() + e.sinif_cbs[0]->height()), 2);
    EXPECT_EQ(e.chk_tum_siniflar->styleSheet(), e.sinif_cbs[0]->styleSheet());
    EXPECT_EQ(e.chk_tum_siniflar->font(), e.sinif_cbs[0]->font());
}

// Renkli çıktı tercihi yazılamazsa bu sessiz kalmaz: "Hata" kutusu nedenini söyler.
TEST(SinavProgramiEkrani, RenkliTercihYazilamazsaHataKutusu) {
    Ortam o;
    kit::test::MesajYakalayici mesajlar;
    E e;
    e.takvim().oturumlari_ayarla(ornek_takvim());
    SecimliPdfPopup p(&e, e.takvim().oturumlar(), e.takvim().siniflar(), "X");
    {
        vt::Baglanti db;
        // The trigger rejects only the colour setting. The failure surfaces in a "Hata" dialog
        // with the trigger's message, and the setting keeps its default.
        db.calistir("CREATE TRIGGER renkli_kilidi BEFORE INSERT ON dagitim_ayarlari "
                    "WHEN NEW.ayar_adi = 'pdf_renkli_cikti' BEGIN SELECT RAISE(ABORT, 'yazılamadı'); END");
    }
    // stderr output from the failure is captured and discarded.
    testing::internal::CaptureStderr();
    p.chk_renkli->setChecked(!p.chk_renkli->isChecked());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, "Hata");
    EXPECT_EQ(mesajlar.son().mesaj, "Renkli çıktı tercihi kaydedilemedi:\nyazılamadı");
    EXPECT_EQ(ayar_getir("pdf_renkli_cikti", "off"), "off");
}

TEST(SinavProgramiEkrani, PdfGirisiVeSeviyeListesi) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    kit::test::MesajYakalayici mesajlar;
    E e;
    // With no sessions, a notice shows for 4000 ms; with an unsaved calendar, the screen asks for
    // it to be saved first.
    e.pdf_hazirla();
    EXPECT_EQ(uyarilar.son().sure, 4000);
    e.takvim().oturumlari_ayarla(ornek_takvim());
    e.pdf_hazirla();
    EXPECT_EQ(mesajlar.son().baslik, "Kayıt Gerekli");
    // Levels are the class prefixes, each listed once, numbers ascending and HZ last.
    EXPECT_EQ(SecimliPdfPopup::seviye_listesi_kur({"9-A", "9-B", "10-A", "11-C", "HZ-A", "12-A"}),
              (QStringList{"9", "10", "11", "12", "HZ"}));
    SecimliPdfPopup p(&e, e.takvim().oturumlar(), e.takvim().siniflar(), "X");
    // Ticking colour stores "on" at once, and creating a PDF with no level chosen is refused.
    p.chk_renkli->setChecked(true);
    EXPECT_EQ(ayar_getir("pdf_renkli_cikti", "off"), "on");
    p.pdf_olustur();
    EXPECT_EQ(mesajlar.son().baslik, "Seçim Yapılmadı");
    p.tumunu_sec();
    EXPECT_EQ(p.secilen_seviyeler(), (QStringList{"9", "10", "11", "12", "HZ"}));

    // Takvim PDF'i yazılır ve açıcıya verilir; görüntüleyici başlatılamazsa hata
    // kutusu değil, bütün üreticilerin ortak iletisi (dosya kaydedildi, yeri).
    std::vector<std::string> acilan;
    // The opener hook receives the written path instead of a viewer being launched.
    auto eski = pdf_acici_kur([&](const std::string& yol) { acilan.push_back(yol); });
    mesajlar.temizle();
    p.pdf_olustur();
    EXPECT_EQ(mesajlar.sayi(), 0) << (mesajlar.sayi() ? mesajlar.son().mesaj.toStdString() : "");
    ASSERT_EQ(acilan.size(), 1u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(acilan[0])));
    // "PDF Oluştur"a çift tıklama (art arda iki tıklama) tek baskı yapar.
    p.show();
    ASSERT_TRUE(test::bekle_ki([&] { return p.btn_olustur->isEnabled(); }));
    QTest::mouseClick(p.btn_olustur, Qt::LeftButton);
    QTest::mouseClick(p.btn_olustur, Qt::LeftButton);
    // Two quick clicks print only once more, giving two paths in total.
    EXPECT_EQ(acilan.size(), 2u);
    ASSERT_TRUE(test::bekle_ki([&] { return p.btn_olustur->isEnabled(); }));
    // A throwing opener yields the common "saved, here is where" message built from the path, not
    // an error box.
    pdf_acici_kur([](const std::string&) { throw std::runtime_error("görüntüleyici yok"); });
    mesajlar.temizle();
    p.pdf_olustur();
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, pdf_acilamadi_basligi());
    EXPECT_EQ(mesajlar.son().mesaj, pdf_acilamadi_mesaji(acilan[0]));
    pdf_acici_kur(eski);
}

// PDF seçenekleri penceresi: sol üstteki logo başlığın simgesinin ya da
// yazısının üstüne binmez (iki temada; logo kaynak klasöründen gelir).
TEST(SinavProgramiEkrani, PdfPenceresindeLogoBaslikSimgesineBinmez) {
    Ortam o;
    const renkler::Gorunum onceki = renkler::gorunum();
    for (const bool koyu : {false, true}) {
        renkler::gorunum_ayarla(koyu ? renkler::Gorunum::Koyu : renkler::Gorunum::Acik);
        E e;
        // No sessions are needed; four classes fill the level list.
        SecimliPdfPopup p(&e, {}, {"9-A", "10-A", "11-A", "HZ-A"}, "X");
        p.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p, test::BEKLEME_SINIRI_MS));
        auto* logo = p.main_frame->findChild<QLabel*>("logo");
        auto* simge = p.main_frame->findChild<QLabel*>("baslik_simgesi");
        ASSERT_NE(logo, nullptr) << "assets/tovalin_logo.png bulunamadı";
        ASSERT_NE(simge, nullptr);
        const QRect logo_yeri = logo->geometry();
        // The icon's rectangle is mapped into main_frame coordinates before it is compared with
        // the logo. Every visible, non-empty label must also stay clear of the logo.
        const QRect simge_yeri(simge->mapTo(p.main_frame, QPoint(0, 0)), simge->size());
        EXPECT_FALSE(logo_yeri.intersects(simge_yeri)) << koyu;
        for (auto* l : p.main_frame->findChildren<QLabel*>()) {
            if (l == logo || !l->isVisible() || l->text().isEmpty()) continue;
            EXPECT_FALSE(logo_yeri.intersects(QRect(l->mapTo(p.main_frame, QPoint(0, 0)), l->size()))) << l->text().toStdString();
        }
    }
    renkler::gorunum_ayarla(onceki);
}

TEST(SinavProgramiEkrani, TamEkranVeYakinlastirma) {
    Ortam o;
    kit::test::UyariYakalayici uyarilar;
    QWidget gezinme;
    // bosluk starts at 20 and records each margin the screen asks for.
    int bosluk = 20;
    EkranBaglami b;
    b.sol_panel = &gezinme;
    b.icerik_boslugu_ayarla = [&](int v) { bosluk = v; };
    gezinme.show();
    E e(nullptr, &b);
    e.resize(1300, 800);
    e.show();
    e.takvim().oturumlari_ayarla(ornek_takvim());
    e.tabloyu_yenile();
    // Fullscreen hides the navigation panel, sets the margin to 0 and shortens the labels.
    e.toggle_fullscreen();
    ASSERT_TRUE(test::bekle_ki([&] { return e.is_fullscreen; }));
    EXPECT_FALSE(gezinme.isVisible());
    EXPECT_EQ(bosluk, 0);
    EXPECT_EQ(e.lbl_edit_baslik->text(), "Sçl. Otrm. Dznl.:");
    EXPECT_EQ(e.btn_tam_ekran->text(), "🗗 Daralt");
    // 1.0'dan beş küçültme 0.40'ta durur; altıncısı bir şey yapmaz.
    for (int i = 0; i < 6; ++i) e.zoom_out();
    // Zoom steps by 0.12: 1.0 - 5 x 0.12 = 0.40 is the floor, and one zoom_in gives 0.52.
    EXPECT_NEAR(e.zoom_factor, 0.40, 1e-9);
    e.zoom_in();
    EXPECT_NEAR(e.zoom_factor, 0.52, 1e-9);
    // Tam ekrana geçişin 100 ve 250 ms sonraki yeniden çizimleri bitsin.
    ASSERT_TRUE(test::zamanlayicilar_calissin(250));
    // Leaving fullscreen restores the panel and the margin and resets zoom to 1.0, so the measured
    // sizes return to t 120 and c 115.
    e.toggle_fullscreen();
    ASSERT_TRUE(test::bekle_ki([&] { return !e.is_fullscreen; }));
    ASSERT_TRUE(test::zamanlayicilar_calissin(250));
    EXPECT_TRUE(gezinme.isVisible());
    EXPECT_EQ(bosluk, 20);
    EXPECT_EQ(e.zoom_factor, 1.0);
    ASSERT_TRUE(e._last_dims);
    EXPECT_EQ(e._last_dims->t, 120);
    EXPECT_EQ(e._last_dims->c, 115);
}

}  // namespace
