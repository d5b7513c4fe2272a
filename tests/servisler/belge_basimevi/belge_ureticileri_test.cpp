// Kayıtlı dağıtımın belgeleri: sınıf listeleri + salon planları ve yoklama
// çizelgeleri. Küçük kayıtlardan PDF üretilir, pdftotext/poppler ile okunur.
#include "servisler/yerlesim_kayitlari/json_model_kopru.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/belge_basimevi/belge_ureticileri.h"

#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "platform/pdf_duzen/pdf_inceleme.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/file.h>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds small placement records as JSON, runs the two document producers against them, and reads
// the resulting PDFs back through pdftotext and a page parser to check page order, orientation,
// text, truncation and layout. The BelgeUreticileri fixture prepares the registry, database and
// school settings, and installs an opener that records paths instead of launching a viewer;
// TearDown restores the previous opener. Notifications are gathered with bildirimleri_topla, which
// also closes them, so each check sees only what the last call showed. Write failures are
// simulated through a write hook or real file locks, and the old file must stay intact.
struct Bildirim {
    std::string baslik, mesaj;
};

// Gösterilen (ve henüz kapanmamış) bildirimleri toplar ve kapatır.
std::vector<Bildirim> bildirimleri_topla() {
    std::vector<Bildirim> v;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Hidden notifications have already been collected or have closed, so only visible ones
        // count.
        if (w->objectName() != "akilliBildirim" || !w->isVisible()) continue;
        auto* alt = w->findChild<QLabel*>("bildirimMesaj");
        v.push_back({w->windowTitle().toStdString(), alt ? alt->text().toStdString() : ""});
        // Hiding and scheduling deletion, then flushing DeferredDelete below, removes each
        // notification at once, so a later call never counts it again.
        w->hide();
        w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return v;
}

// Every student gets id 1 and gender "E". An empty class name leaves the sinif key out entirely,
// which the producers treat as a student without a class.
KayitJson ogr(const std::string& sinif, const std::string& no, const std::string& ad, const std::string& ders) {
    KayitJson o = KayitJson::object();
    o["id"] = 1;
    if (!sinif.empty()) o["sinif"] = sinif;
    o["no"] = no;
    o["ad"] = ad;
    o["ders"] = ders;
    o["cinsiyet"] = "E";
    return o;
}

// Leaving o as the default null gives an empty seat.
KayitJson koltuk(int x, int y, KayitJson o = nullptr) { return KayitJson{{"x", x}, {"y", y}, {"ogr", std::move(o)}}; }

// pdftotext çıktısının sayfaları.
std::vector<std::string> sayfalar(const std::string& yol) {
    std::vector<std::string> s;
    std::stringstream ss(inceleme::pdftotext(yol));
    std::string parca;
    while (std::getline(ss, parca, '\f')) s.push_back(parca);
    // The text after the last form feed is only blank space, so it is dropped; the vector size
    // then equals the page count.
    if (!s.empty() && s.back().find_first_not_of(" \n") == std::string::npos) s.pop_back();
    return s;
}

QByteArray oku(const std::string& yol) {
    QFile f(QString::fromStdString(yol));
    // If the file cannot be opened, readAll returns an empty array, so comparisons simply fail
    // instead of crashing.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class BelgeUreticileri : public ::testing::Test {
protected:
    void SetUp() override {
        kayit_merkezi_yukle();
        veritabanini_hazirla();
        ayar_kaydet("okul_adi", "Şişli Anadolu Lisesi");
        ayar_kaydet("egitim_yili_yil", "2025-2026");
        // The recording opener collects paths in acilanlar_, so tests can check whether and what a
        // viewer would have opened.
        eski_acici_ = pdf_acici_kur([this](const std::string& yol) { acilanlar_.push_back(yol); });
        // Clears any notification left over from an earlier test.
        bildirimleri_topla();
    }
    void TearDown() override {
        pdf_acici_kur(eski_acici_);
        bildirimleri_topla();
    }
    // Every produced file is expected inside the general archive folder returned by ARSIV_GENEL.
    std::string arsiv(const std::string& ad) const { return (fs::path(ARSIV_GENEL()) / ad).string(); }
    void mudur_ekle(const std::string& ad) {
        vt::Baglanti b;
        b.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES (?, ?)", {ad, "Okul Müdürü"});
    }

    test::GeciciEv ev_;
    PdfAcici eski_acici_;
    std::vector<std::string> acilanlar_;
};

// A record name with " - " between date and lesson. The file names below are this name with spaces
// turned into underscores, followed by each document's suffix.
const std::string KAYIT = "12.01.2026 - 3. Ders";
const std::string PLAN_DOSYASI = "12.01.2026_-_3._Ders_Sinav_Yeri_ve_Oturma_Plani.pdf";
const std::string YOKLAMA_DOSYASI = "12.01.2026_-_3._Ders_Yoklama_Cizelgeleri.pdf";

// Salonlar 10-A, 9-B, Kütüphane, 9-A sırasıyla seçilmiş; şablon salon ve
// öğrencisiz bir salon da kayıtta.
KayitJson ornek_kayit() {
    KayitJson k = KayitJson::object();
    // This 10-A room seats a 9-A student, so the 9-A class list has to gather students from
    // several rooms.
    k["10-A"] = {{"A1", koltuk(0, 1, ogr("10-A", "30", "Çağla Öztürk", "Fizik"))},
                 {"B1", koltuk(1, 1, ogr("9-A", "7", "Ilgın Işık", "Matematik"))},
                 {"_gozetmen", "Ümit Güneş"}};
    k["9-B"] = {{"A1", koltuk(0, 1, ogr("9-B", "12", "Şule Ağca", "Matematik"))},
                {"B3", koltuk(1, 3)},
                {"_gozetmen", std::string(51, '.')}};
    k["Kütüphane"] = {{"C2", koltuk(2, 2, ogr("HZ-A", "5", "İsmail Ünlü", "İngilizce"))},
                      {"D2", koltuk(3, 2, ogr("", "6", "Sınıfsız Öğrenci", "Türk Dili ve Edebiyatı"))}};
    // The numbers "0123", "45" and "12a" test numeric ordering: 45 comes before 123, and the
    // non-numeric "12a" comes last.
    k["9-A"] = {{"A1", koltuk(0, 1, ogr("9-A", "0123", "Gökay Çelik", "Matematik"))},
                {"A2", koltuk(0, 2, ogr("9-A", "45", "Ayşe Yılmaz", "Matematik"))},
                {"A3", koltuk(0, 3, ogr("9-A", "12a", "Harfli Numara", "Matematik"))}};
    // "Salon-1" is treated as a template room and left out entirely, student included.
    k["Salon-1"] = {{"A1", koltuk(0, 1, ogr("9-A", "99", "Şablon Salonda", "Matematik"))}};
    k["Boş Salon"] = {{"A1", koltuk(0, 1)}, {"_gozetmen", "Kimse"}};
    return k;
}

std::size_t konum(const std::string& metin, const std::string& ne) { return metin.find(ne); }

// Gözle bakmak için üretilen PDF'in bir kopyası derleme klasörüne.
void ornek_sakla(const std::string& yol, const std::string& ad) {
    const fs::path hedef = test::derleme_koku() / "tests" / "belge_ornekleri";
    fs::create_directories(hedef);
    // Overwriting lets reruns replace the saved sample instead of failing on an existing file.
    fs::copy_file(yol, hedef / ad, fs::copy_options::overwrite_existing);
}

}  // namespace

// Sayfa sırası ve yönü, sınıf/salon adlarının birlikte sıralanması, şablon
// salonun ve boş salonun atlanması, Türkçe metin, numara sırası, dosya adı,
// başarı bildirimi ve görüntüleyici.
TEST_F(BelgeUreticileri, PlanListeSayfalarVeIcerik) {
    mudur_ekle("Hatice Şahin");
    pdf_plan_liste_hazirla(ornek_kayit(), KAYIT);
    const std::string yol = arsiv(PLAN_DOSYASI);
    ASSERT_TRUE(fs::exists(yol));
    ornek_sakla(yol, "plan_liste.pdf");
    // On success the opener is called exactly once, with the archive path.
    EXPECT_EQ(acilanlar_, std::vector<std::string>{yol});
    const auto b = bildirimleri_topla();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].baslik, "Başarılı");
    EXPECT_EQ(b[0].mesaj, "Sınıf Listeleri ve Salon Planları PDF olarak Arşiv klasörüne kaydedildi.\n\nDosya: " + yol);

    // Adlar: 9-A (sınıf + salon), 9-B (sınıf + salon), 10-A (sınıf + salon),
    // HZ-A (sınıf), Diğer (sınıf), Kütüphane (salon).
    const std::vector<std::pair<std::string, bool>> beklenen = {
        {"9-A Sınıfı Sınav Yeri Çizelgesi", false}, {"9-A Sınav Salonu Oturma Planı", true},
        {"9-B Sınıfı Sınav Yeri Çizelgesi", false}, {"9-B Sınav Salonu Oturma Planı", true},
        {"10-A Sınıfı Sınav Yeri Çizelgesi", false}, {"10-A Sınav Salonu Oturma Planı", true},
        {"Diğer Sınıfı Sınav Yeri Çizelgesi", false}, {"HZ-A Sınıfı Sınav Yeri Çizelgesi", false},
        {"Kütüphane Sınav Salonu Oturma Planı", true}};
    const auto s = sayfalar(yol);
    inceleme::Pdf pdf(oku(yol));
    ASSERT_EQ(pdf.sayfa_sayisi(), int(beklenen.size()));
    ASSERT_EQ(s.size(), beklenen.size());
    for (std::size_t i = 0; i < beklenen.size(); ++i) {
        EXPECT_NE(konum(s[i], beklenen[i].first), std::string::npos) << i << ": " << s[i];
        const QSizeF boyut = pdf.boyut(int(i));
        // Only room plans are landscape; class lists are portrait.
        EXPECT_EQ(boyut.width() > boyut.height(), beklenen[i].second) << i;
        EXPECT_NE(konum(s[i], "ŞİŞLİ ANADOLU LİSESİ"), std::string::npos) << i;
        EXPECT_NE(konum(s[i], "2025-2026 EĞİTİM ÖĞRETİM YILI 1. YAZILI"), std::string::npos) << i;
        EXPECT_NE(konum(s[i], "SINAV TARİHİ: 12.01.2026 Pazartesi"), std::string::npos) << i;
        EXPECT_NE(konum(s[i], "SINAV SAATİ: 3. Ders"), std::string::npos) << i;
    }
    for (const auto& sayfa : s) {
        EXPECT_EQ(konum(sayfa, "Şablon Salonda"), std::string::npos);
        EXPECT_EQ(konum(sayfa, "Boş Salon"), std::string::npos);
        EXPECT_EQ(konum(sayfa, "Ümit Güneş"), std::string::npos);   // gözetmen basılmaz
        EXPECT_EQ(konum(sayfa, "Salon-1"), std::string::npos);
    }

    // 9-A listesi: numaralar 7, 45, 0123, sonra harfli numara; 10-A salonundaki 9-A öğrencisi de burada.
    const std::string& l9a = s[0];
    const auto p7 = konum(l9a, "Ilgın Işık"), p45 = konum(l9a, "Ayşe Yılmaz"), p123 = konum(l9a, "Gökay Çelik"),
               pharf = konum(l9a, "Harfli Numara");
    ASSERT_TRUE(p7 != std::string::npos && p45 != std::string::npos && p123 != std::string::npos && pharf != std::string::npos);
    EXPECT_TRUE(p7 < p45 && p45 < p123 && p123 < pharf) << l9a;
    // A registered principal's name is printed together with the title on the class list.
    for (const char* t : {"Adı Soyadı", "Sınav Dersi", "Sıra", "Salon", "0123", "12a", "Hatice Şahin", "Okul Müdürü"})
        EXPECT_NE(konum(l9a, t), std::string::npos) << t;

    // Salon planı: masa bandı, dolu koltuk metni, boş koltuk, harfler.
    const std::string& p9b = s[3];
    EXPECT_NE(konum(p9b, "ÖĞRETMEN MASASI / YAZI TAHTASI"), std::string::npos);
    EXPECT_NE(konum(p9b, "[ A1 ]"), std::string::npos);
    EXPECT_NE(konum(p9b, "9-B | 12"), std::string::npos);
    EXPECT_NE(konum(p9b, "Şule Ağca"), std::string::npos);
    EXPECT_NE(konum(p9b, "[ B3 ]"), std::string::npos);
    EXPECT_NE(konum(p9b, "BOŞ"), std::string::npos);
    // Sınıfı olmayan öğrenci: koltukta çizgiden önce bir şey yok; listesi "Diğer".
    EXPECT_NE(konum(s[8], "[ D2 ]\n|"), std::string::npos) << s[8];
    EXPECT_NE(konum(s[6], "Sınıfsız Öğrenci"), std::string::npos);
    EXPECT_NE(konum(s[6], "Kütüphane"), std::string::npos);
}

// Boş ve basılacak bir şey olmayan kayıtlar, ilk sayfa yatay, dosyanın yerine
// yazılması, dosya açıkken bildirim, kesmeler ve okul_no/adi_soyadi.
TEST_F(BelgeUreticileri, PlanListeBildirimYollariVeKesmeler) {
    const std::string yol = arsiv(PLAN_DOSYASI);
    const std::string LUTFEN = "Lütfen önce sol taraftan geçmiş bir sınav dağıtımı seçin.";
    struct Durum {
        const char* ad;
        KayitJson kayit;
        std::string mesaj;
    };
    // A null or empty record gives the "choose a distribution first" prompt. Records with only
    // template rooms, spelled either way, or only seats without students (null, empty object or
    // empty string) give the "nothing to print" warning. No case writes a file or opens a viewer.
    std::vector<Durum> durumlar = {
        {"kayıt yok", nullptr, LUTFEN},
        {"boş kayıt", KayitJson::object(), LUTFEN},
        {"yalnız şablon salon", {{"Salon-1", {{"A1", koltuk(0, 1, ogr("9-A", "1", "A", "B"))}}}}, "Yazdırılacak veri bulunamadı."},
        {"SALON - 1 de şablon", {{"SALON - 1", {{"A1", koltuk(0, 1, ogr("9-A", "1", "A", "B"))}}}}, "Yazdırılacak veri bulunamadı."},
        {"öğrencisiz salonlar",
         {{"9-A", {{"A1", koltuk(0, 1)}, {"A2", koltuk(0, 2, KayitJson::object())}, {"A3", koltuk(0, 3, "")}, {"_gozetmen", "X"}}}},
         "Yazdırılacak veri bulunamadı."},
    };
    for (auto& d : durumlar) {
        pdf_plan_liste_hazirla(d.kayit, KAYIT);
        const auto b = bildirimleri_topla();
        ASSERT_EQ(b.size(), 1u) << d.ad;
        EXPECT_EQ(b[0].baslik, "Uyarı") << d.ad;
        EXPECT_EQ(b[0].mesaj, d.mesaj) << d.ad;
        EXPECT_FALSE(fs::exists(yol)) << d.ad;
    }
    EXPECT_TRUE(acilanlar_.empty());

    // Yalnız 10-A öğrencileri 9-B salonunda: önce 9-B planı (yatay), sonra 10-A listesi (dikey).
    // Salon-10 şablon salon sayılmaz. Eski dosyanın yerine yazılır.
    test::dosya_yaz(yol, "ESKI");
    // Plan seats keep names of up to 24 characters; a 25-character name becomes its first 22
    // characters plus "..".
    const std::string ad24 = "Abcdefghij Klmnoprstu Vy", ad25 = "Abcdefghij Klmnoprstu Vyz";
    // Course lengths probe the seat cut at 30 characters and the list cut at 40, each cut leaving
    // two fewer characters plus "..".
    const std::string ders30(30, 'd'), ders31 = std::string(31, 'e'), ders40(40, 'f'), ders41 = std::string(41, 'g');
    KayitJson k = KayitJson::object();
    // A student stored with the older okul_no and adi_soyadi keys must still print its number and
    // name.
    KayitJson eski = KayitJson::object();
    eski["sinif"] = "10-A";
    eski["okul_no"] = "77";
    eski["adi_soyadi"] = "Eski Biçim Öğrenci";
    eski["ders"] = ders40;
    k["9-B"] = {{"A1", koltuk(0, 1, ogr("10-A", "1", ad24, ders30))},
                {"B1", koltuk(1, 1, ogr("10-A", "2", ad25, ders31))},
                {"C1", koltuk(2, 1, eski)},
                {"D1", koltuk(3, 1, ogr("10-A", "4", "Uzun Dersli", ders41))}};
    k["Salon-10"] = {{"A1", koltuk(0, 1, ogr("10-B", "9", "On Salonda", "Kimya"))}};
    pdf_plan_liste_hazirla(k, "12.01.2026");   // " - " yok: saat boş
    const std::string yol2 = arsiv("12.01.2026_Sinav_Yeri_ve_Oturma_Plani.pdf");
    ASSERT_TRUE(fs::exists(yol2));
    ornek_sakla(yol2, "plan_liste_yatay_ilk.pdf");
    auto b = bildirimleri_topla();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].baslik, "Başarılı");
    inceleme::Pdf pdf(oku(yol2));
    const auto s = sayfalar(yol2);
    // Sıra: 9-B (salon), 10-A, 10-B (sınıflar), Salon-10 (numarasız ad en sonda).
    ASSERT_EQ(pdf.sayfa_sayisi(), 4);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_NE(konum(s[0], "9-B Sınav Salonu Oturma Planı"), std::string::npos);
    EXPECT_GT(pdf.boyut(0).width(), pdf.boyut(0).height());
    EXPECT_NE(konum(s[1], "10-A Sınıfı Sınav Yeri Çizelgesi"), std::string::npos);
    EXPECT_LT(pdf.boyut(1).width(), pdf.boyut(1).height());
    EXPECT_NE(konum(s[2], "10-B Sınıfı Sınav Yeri Çizelgesi"), std::string::npos);
    EXPECT_NE(konum(s[3], "Salon-10 Sınav Salonu Oturma Planı"), std::string::npos);
    EXPECT_GT(pdf.boyut(3).width(), pdf.boyut(3).height());
    EXPECT_NE(konum(s[1], "SINAV TARİHİ: 12.01.2026 Pazartesi"), std::string::npos);
    EXPECT_NE(konum(s[1], "Okul Müdürü"), std::string::npos);
    // Koltuk: ad 24 karakter bütün, 25 karakter 22 + ".."; ders 30 bütün, 31 -> 28 + "..".
    EXPECT_NE(konum(s[0], ad24), std::string::npos);
    EXPECT_NE(konum(s[0], ad25.substr(0, 22) + ".."), std::string::npos);
    EXPECT_EQ(konum(s[0], ad25), std::string::npos);
    EXPECT_NE(konum(s[0], ders30), std::string::npos);
    EXPECT_NE(konum(s[0], std::string(28, 'e') + ".."), std::string::npos);
    EXPECT_EQ(konum(s[0], std::string(29, 'e')), std::string::npos);
    EXPECT_NE(konum(s[0], "10-A | 77"), std::string::npos);
    EXPECT_NE(konum(s[0], "Eski Biçim Öğrenci"), std::string::npos);
    // Liste: ders 40 bütün, 41 -> 38 + ".."; ad kesilmez.
    EXPECT_NE(konum(s[1], ders40), std::string::npos);
    EXPECT_NE(konum(s[1], std::string(38, 'g') + ".."), std::string::npos);
    EXPECT_EQ(konum(s[1], std::string(39, 'g')), std::string::npos);
    EXPECT_NE(konum(s[1], ad25), std::string::npos);
    EXPECT_EQ(oku(yol).left(4), "ESKI");   // başka kaydın dosyasına dokunulmadı

    // Aynı kaydın ikinci baskısı dosyanın yerine geçer.
    test::dosya_yaz(yol2, "ESKI");
    pdf_plan_liste_hazirla(k, "12.01.2026");
    EXPECT_EQ(oku(yol2).left(5), "%PDF-");
    bildirimleri_topla();

    // Dosya başka programda açık (kilitli): bildirim, eski dosya kalır, açılmaz.
    acilanlar_.clear();
    {
        const QByteArray once = oku(yol2);
        const int fd = ::open(yol2.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        pdf_plan_liste_hazirla(k, "12.01.2026");
        ::close(fd);
        // The file bytes must be unchanged after the failed attempt.
        EXPECT_EQ(oku(yol2), once);
    }
    b = bildirimleri_topla();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].baslik, "Hata: PDF Dosyası Açık!");
    EXPECT_EQ(b[0].mesaj,
              "'12.01.2026_Sinav_Yeri_ve_Oturma_Plani.pdf' isimli dosya şu anda başka bir programda (Tarayıcı, Adobe "
              "Reader vb.) açık olduğu için üzerine yazılamıyor.\n\nLütfen açık olan PDF dosyasını kapatıp tekrar deneyin.");
    EXPECT_TRUE(acilanlar_.empty());
    EXPECT_EQ(oku(yol2).left(5), "%PDF-");
}

// Biçimi bozuk kayıt bildirimle değil hatayla çağırana ulaşır; dosya yazılmaz.
TEST_F(BelgeUreticileri, BozukKayitHataVerir) {
    const KayitJson bozuk_salon = {{"9-A", "salon değil"}};
    const KayitJson bozuk_ogrenci = {{"9-A", {{"A1", {{"x", 0}, {"y", 1}, {"ogr", "metin"}}}}}};
    // A room that is not an object, or a student that is a string, throws from the plan producer
    // instead of producing a notification.
    EXPECT_THROW(pdf_plan_liste_hazirla(bozuk_salon, KAYIT), std::runtime_error);
    EXPECT_THROW(pdf_plan_liste_hazirla(bozuk_ogrenci, KAYIT), std::runtime_error);
    EXPECT_THROW(pdf_yoklama_hazirla(bozuk_ogrenci, KAYIT), std::runtime_error);
    // Yoklama salon değeri nesne olmayanı atlar: basılacak bir şey kalmaz.
    pdf_yoklama_hazirla(bozuk_salon, KAYIT);
    const auto b = bildirimleri_topla();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].mesaj, "Yazdırılacak veri bulunamadı.");
    EXPECT_FALSE(fs::exists(arsiv(PLAN_DOSYASI)));
    EXPECT_FALSE(fs::exists(arsiv(YOKLAMA_DOSYASI)));
}

// Dosya adı: boşluklar "_"; klasör ayırıcıları da "_" (dosya Arşiv'de kalır).
TEST(BelgeDosyaAdi, BosluklarVeAyiricilar) {
    EXPECT_EQ(belge_dosya_adi("15.01.2025 - 3. Ders", "_Sinav_Yeri_ve_Oturma_Plani.pdf"),
              "15.01.2025_-_3._Ders_Sinav_Yeri_ve_Oturma_Plani.pdf");
    // Every slash becomes an underscore while the dots stay, so "../../x - 1/2" becomes a single
    // file name inside the archive folder.
    EXPECT_EQ(belge_dosya_adi("../../x - 1/2", "_Yoklama_Cizelgeleri.pdf"), ".._.._x_-_1_2_Yoklama_Cizelgeleri.pdf");
    EXPECT_EQ(belge_dosya_adi("Özel Ç", ".pdf"), "Özel_Ç.pdf");
}

TEST(BelgeOlculeri, KucultmeTablolari) {
    struct S {
        int n;
        double fs, pad;
        int sp;
    };
    // Shrinking starts above 36 students. Each additional student takes 0.15 off the font size,
    // 0.2 off the padding and 2 off the spacing. For 46 students that gives 7.5 - 1.5 = 6.0, 2.0 -
    // 2.0 = 0 and 45 - 20 = 25; size floors at 5.0 and spacing at 10.
    for (const S& d : std::vector<S>{{36, 7.5, 2.0, 45}, {37, 7.35, 1.8, 43}, {46, 6.0, 0.0, 25}, {53, 5.0, 0.0, 11}, {60, 5.0, 0.0, 10}}) {
        const auto o = sinif_listesi_olculeri(d.n);
        EXPECT_NEAR(o.fs_tbl, d.fs, 1e-9) << d.n;
        EXPECT_NEAR(o.pad_tbl, d.pad, 1e-9) << d.n;
        EXPECT_EQ(o.sp_imza_sinif, d.sp) << d.n;
    }
    struct Y {
        int n;
        double fs, pad, fso, pado;
        int ara, imza;
    };
    // Roll sheets shrink above 40 students by 0.15 per student, and the summary font is always 0.5
    // larger. For 43 students the size is 7.5 - 0.45 = 7.05; signature spacing drops from 25 to
    // 20, gap spacing floors at 1, and signature spacing floors at 5.
    for (const Y& d : std::vector<Y>{{40, 7.5, 1.0, 8.0, 1.0, 4, 25},
                                     {41, 7.35, 0.85, 7.85, 0.85, 3, 23},
                                     {43, 7.05, 0.55, 7.55, 0.55, 1, 20},
                                     {46, 6.6, 0.1, 7.1, 0.1, 1, 16},
                                     {50, 6.0, 0.0, 6.5, 0.0, 1, 10},
                                     {53, 5.55, 0.0, 6.05, 0.0, 1, 5},
                                     {57, 5.0, 0.0, 5.5, 0.0, 1, 5}}) {
        const auto o = yoklama_olculeri(d.n);
        EXPECT_NEAR(o.fs_main, d.fs, 1e-9) << d.n;
        EXPECT_NEAR(o.pad_main, d.pad, 1e-9) << d.n;
        EXPECT_NEAR(o.fs_ozet, d.fso, 1e-9) << d.n;
        EXPECT_NEAR(o.pad_ozet, d.pado, 1e-9) << d.n;
        EXPECT_EQ(o.sp_ara, d.ara) << d.n;
        EXPECT_EQ(o.sp_imza, d.imza) << d.n;
    }
}

// Yoklama: salon sırası, koltuk sırası, gözetmen yer tutucusu, özet satırları
// ve toplam, kesmeler, eski alan adları, müdürsüz imza, bildirim yolları.
TEST_F(BelgeUreticileri, YoklamaCizelgeleri) {
    // Boş kayıt: ne dosya ne bildirim.
    pdf_yoklama_hazirla(nullptr, KAYIT);
    pdf_yoklama_hazirla(KayitJson::object(), KAYIT);
    EXPECT_TRUE(bildirimleri_topla().empty());
    EXPECT_FALSE(fs::exists(arsiv(YOKLAMA_DOSYASI)));
    // Yalnız şablon salon ve öğrencisiz salon: uyarı, dosya yok.
    pdf_yoklama_hazirla({{"Salon 1", {{"A1", koltuk(0, 1, ogr("9-A", "1", "A", "B"))}}}, {"9-C", {{"A1", koltuk(0, 1)}}}}, KAYIT);
    auto b = bildirimleri_topla();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].baslik, "Uyarı");
    EXPECT_EQ(b[0].mesaj, "Yazdırılacak veri bulunamadı.");
    EXPECT_FALSE(fs::exists(arsiv(YOKLAMA_DOSYASI)));

    // The roll sheet keeps names of 25 characters and cuts 26 to 23 plus "..". Courses keep 33
    // characters and cut 34 to 30 plus "..".
    const std::string ad25 = "Abcdefghij Klmnoprstu Vyz", ad26 = "Abcdefghij Klmnoprstu Vyzq";
    const std::string ders33(33, 'm'), ders34(34, 'n');
    KayitJson eski = KayitJson::object();
    eski["sinif"] = "9-B";
    eski["okul_no"] = "88";
    eski["adi_soyadi"] = "Eski Biçim Öğrenci";
    eski["ders"] = "Matematik";
    KayitJson k = KayitJson::object();
    k["10-A"] = {{"A1", koltuk(0, 1, ogr("10-A", "1", "On A Bir", "Matematik"))}, {"_gozetmen", "Ümit Güneş"}};
    // Seat keys are deliberately out of order, and A1 sits at x=1. The expected order A1, A2, A10,
    // B2 can therefore come only from the seat label, with letters first and then numbers compared
    // as numbers, and not from coordinates.
    k["9-B"] = {{"B2", koltuk(1, 2, ogr("9-A", "4", "Dördüncü Öğrenci", "Matematik"))},
                {"A10", koltuk(0, 10, ogr("9-B", "3", "Üçüncü Öğrenci", "Matematik"))},
                {"A2", koltuk(0, 2, eski)},
                {"A1", koltuk(1, 1, ogr("HZ-A", "1", "Hazırlık Öğrencisi", "İngilizce"))},
                {"C1", koltuk(2, 1, ogr("10-B", "5", ad25, ders33))},
                {"C2", koltuk(2, 2, ogr("10-B", "6", ad26, ders34))},
                {"C3", koltuk(2, 3, ogr("9-A", "7", "Aynı Ders Dokuz", ders33))},
                {"D1", koltuk(3, 1)},
                {"_gozetmen", std::string(51, '.')}};
    k["Kütüphane"] = {{"A1", koltuk(0, 1, ogr("11-A", "9", "Kitap Kurdu", "Tarih"))}};
    k["9-A"] = {{"A1", koltuk(0, 1, ogr("9-A", "2", "Dokuz A", "Fizik"))}};
    pdf_yoklama_hazirla(k, KAYIT);
    const std::string yol = arsiv(YOKLAMA_DOSYASI);
    ASSERT_TRUE(fs::exists(yol));
    ornek_sakla(yol, "yoklama.pdf");
    EXPECT_EQ(acilanlar_, std::vector<std::string>{yol});
    b = bildirimleri_topla();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].baslik, "Başarılı");
    EXPECT_EQ(b[0].mesaj, "Sınav Salonu Yoklama Listeleri PDF olarak Arşiv klasörüne kaydedildi.\n\nDosya: " + yol);

    inceleme::Pdf pdf(oku(yol));
    const auto s = sayfalar(yol);
    ASSERT_EQ(pdf.sayfa_sayisi(), 4);
    ASSERT_EQ(s.size(), 4u);
    // The rooms are printed in grade-aware name order (9-A, 9-B, 10-A, Kütüphane), not in
    // insertion order.
    const std::vector<std::string> basliklar = {"9-A", "9-B", "10-A", "Kütüphane"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(konum(s[i], basliklar[i] + " Sınav Salonu Yoklama Çizelgesi"), std::string::npos) << i << s[i];
        EXPECT_LT(pdf.boyut(i).width(), pdf.boyut(i).height());
        for (const char* t : {"SINAV TARİHİ: 12.01.2026 Pazartesi", "SINAV SAATİ: 3. Ders", "ŞİŞLİ ANADOLU LİSESİ", "Öğrenci Adı Soyadı",
                              "İMZA", "AÇIKLAMA", "(Girmedi/Kopya vb.)", "Sınava Katılan", "Sınava Katılmayan", "TOPLAM", "Gözetmen"})
            EXPECT_NE(konum(s[i], t), std::string::npos) << i << " " << t;
    }
    // Gözetmen: adı, 51 nokta, anahtar yoksa yer tutucu.
    EXPECT_NE(konum(s[2], "Ümit Güneş"), std::string::npos);
    EXPECT_NE(konum(s[1], std::string(51, '.')), std::string::npos);
    // Rooms with no _gozetmen key print a placeholder; a present value, even a row of dots, is
    // printed as it is.
    EXPECT_NE(konum(s[0], "BOŞ (Görevli Yok)"), std::string::npos);
    EXPECT_NE(konum(s[3], "BOŞ (Görevli Yok)"), std::string::npos);
    // Müdür kayıtlı değil: yalnız unvan.
    EXPECT_NE(konum(s[0], "Okul Müdürü"), std::string::npos);

    // 9-B: koltuk sırası A1, A2, A10, B2, C1, C2, C3 (sütun sütun, önden
    // arkaya): satırlar sayfada yukarıdan aşağı bu sırada.
    const std::string& y = s[1];
    std::vector<QRectF> p;
    for (const std::string& ad : {std::string("Hazırlık Öğrencisi"), std::string("Eski Biçim Öğrenci"), std::string("Üçüncü Öğrenci"),
                                  std::string("Dördüncü Öğrenci"), ad25, ad26.substr(0, 23) + "..", std::string("Aynı Ders Dokuz")})
        p.push_back(pdf.ifade(1, ad));
    for (std::size_t i = 0; i < p.size(); ++i) ASSERT_FALSE(p[i].isNull()) << i << y;
    // Each name must start below the previous one, proving the rows follow seat order down the
    // page.
    for (std::size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i].top(), p[i - 1].bottom()) << i;
    EXPECT_EQ(konum(y, ad26), std::string::npos);
    EXPECT_NE(konum(y, "88"), std::string::npos);
    // Ders: 33 bütün, 34 -> 30 + "..".
    EXPECT_NE(konum(y, ders33), std::string::npos);
    EXPECT_NE(konum(y, std::string(30, 'n') + ".."), std::string::npos);
    EXPECT_EQ(konum(y, std::string(31, 'n')), std::string::npos);

    // Özet (düzenli metin): 9 Matematik 3 (9-A ve 9-B birlikte), 9 mmm.. 1, 10 mmm.. 1, 10 nnn.. 1, Diğer İngilizce 1; TOPLAM 7.
    const std::string duzen = inceleme::pdftotext(yol, true);
    // The text after the first form feed is the 9-B page, the one with the mixed summary.
    const std::string sayfa2 = duzen.substr(duzen.find('\f') + 1);
    // Layout mode pads columns with runs of spaces, so each line's words are rejoined with single
    // spaces before searching.
    auto satir_var = [&](const std::string& ifade) {
        std::stringstream ss(sayfa2.substr(0, sayfa2.find('\f')));
        std::string satir;
        while (std::getline(ss, satir)) {
            std::stringstream kelimeler(satir);
            std::string w, birlesik;
            while (kelimeler >> w) birlesik += (birlesik.empty() ? "" : " ") + w;
            if (birlesik.find(ifade) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(satir_var("9 Matematik 3")) << sayfa2;
    EXPECT_TRUE(satir_var("Diğer İngilizce 1"));
    EXPECT_TRUE(satir_var("TOPLAM 7"));
    std::string sade;   // boşluk dizileri tek boşluk
    for (char c : sayfa2.substr(0, sayfa2.find('\f')))
        if (c != ' ' || (!sade.empty() && sade.back() != ' ')) sade += c;
    // Summary rows group by grade number and course. Three Matematik students from 9-A and 9-B
    // give "9 Matematik 3", and the class-less hazırlık student falls under "Diğer". Rows run 9,
    // then 10, then Diğer.
    const auto o9 = sade.find("9 Matematik 3"), o10 = sade.find("10 " + ders33 + " 1"),
               odiger = sade.find("Diğer İngilizce 1");
    EXPECT_TRUE(o9 != std::string::npos && o10 != std::string::npos && odiger != std::string::npos);
    EXPECT_NE(sade.find("9 " + ders33 + " 1"), std::string::npos);
    EXPECT_NE(sade.find("10 " + std::string(30, 'n') + ".. 1"), std::string::npos);
    EXPECT_LT(o9, o10);
    EXPECT_LT(o10, odiger);

    // Kayıt adında " - " yok: saat boş; dosya adı adın kendisinden.
    pdf_yoklama_hazirla({{"9-A", {{"A1", koltuk(0, 1, ogr("9-A", "2", "Dokuz A", "Fizik"))}}}}, "Deneme Kaydı");
    const std::string yol2 = arsiv("Deneme_Kaydı_Yoklama_Cizelgeleri.pdf");
    ASSERT_TRUE(fs::exists(yol2));
    const auto s2 = sayfalar(yol2);
    ASSERT_EQ(s2.size(), 1u);
    EXPECT_NE(konum(s2[0], "SINAV TARİHİ: Deneme Kaydı"), std::string::npos);
    EXPECT_EQ(konum(s2[0], "SINAV SAATİ: 3"), std::string::npos);
    bildirimleri_topla();

    // Dosya açıkken (başka programın kilidi): bildirim, eski dosya kalır, görüntüleyici çağrılmaz.
    const QByteArray once = oku(yol);
    acilanlar_.clear();
    {
        const int fd = ::open(yol.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        // A zeroed flock struct with a read type locks the whole file from the start. F_OFD_SETLK
        // ties the lock to this open descriptor, and the producer must detect it just as it
        // detected the flock case above.
        struct flock kilit {};
        kilit.l_type = F_RDLCK;
        kilit.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &kilit), 0);
        pdf_yoklama_hazirla(k, KAYIT);
        ::close(fd);
    }
    b = bildirimleri_topla();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].baslik, "Hata: PDF Dosyası Açık!");
    // Only the quoted file-name prefix is compared; the rest of the text matches the plan
    // producer's message.
    EXPECT_EQ(b[0].mesaj.substr(0, YOKLAMA_DOSYASI.size() + 2), "'" + YOKLAMA_DOSYASI + "'");
    EXPECT_TRUE(acilanlar_.empty());
    EXPECT_EQ(oku(yol), once);
}

// Yazma izni yok ve disk dolu "dosya açık" sayılmaz: iki üretici de dosyanın
// kaydedilmediğini, nedenini ve ne yapılacağını kendi metniyle söyleyen
// hatayı belgeler ekranına iletir (bildirim yok), eski dosya olduğu gibi kalır.
TEST_F(BelgeUreticileri, YazmaIzniYokVeDiskDoluKendiMetniyle) {
    const KayitJson k = {{"9-A", {{"A1", koltuk(0, 1, ogr("9-A", "1", "Ali Veli", "Fizik"))}}}};
    using Uretici = void (*)(const KayitJson&, const std::string&);
    const std::vector<std::pair<Uretici, std::string>> ureticiler = {{&pdf_plan_liste_hazirla, PLAN_DOSYASI},
                                                                     {&pdf_yoklama_hazirla, YOKLAMA_DOSYASI}};
    const std::vector<std::tuple<pdf::YazmaAdimi, int, std::string>> durumlar = {
        {pdf::YazmaAdimi::GECICI_DOSYA, EACCES, "klasörüne ya da dosyanın kendisine yazma izni yok"},
        {pdf::YazmaAdimi::DEGISTIRME, EROFS, "klasörüne ya da dosyanın kendisine yazma izni yok"},
        {pdf::YazmaAdimi::YAZMA, ENOSPC, "diskte yeterli boş yer yok"}};
    for (const auto& [uret, dosya] : ureticiler) {
        const std::string yol = arsiv(dosya);
        test::dosya_yaz(yol, "ESKI");
        for (const auto& [adim, kod, neden] : durumlar) {
            // The hook makes only the chosen step fail with the given error number. The
            // init-captures copy the current step and code into the lambda.
            pdf::yazma_kancasi_kur([adim = adim, kod = kod](pdf::YazmaAdimi a, const std::string&) { return a == adim ? kod : 0; });
            std::string metin;
            try {
                uret(k, KAYIT);
            } catch (const pdf::PdfYazmaHatasi& h) {
                metin = h.what();
            }
            // The hook is removed before the checks, so later steps and tests write normally.
            pdf::yazma_kancasi_kur(nullptr);
            // Permission and disk-space failures carry their own reason in the thrown text and
            // never the "open in another program" wording used for locked files.
            EXPECT_EQ(metin.rfind("'" + dosya + "' isimli dosya kaydedilemedi: ", 0), 0u) << metin;
            EXPECT_NE(metin.find(neden), std::string::npos) << metin;
            EXPECT_EQ(metin.find("başka bir programda"), std::string::npos) << metin;
            EXPECT_TRUE(bildirimleri_topla().empty()) << dosya;
            EXPECT_EQ(oku(yol), "ESKI");
        }
    }
    EXPECT_TRUE(acilanlar_.empty());
}

// Görüntüleyici başlatılamazsa iki üretici de ortak iletiyi gösterir: dosya
// kaydedildi, yeri, otomatik açılamadı; başarı bildirimi yine görünür.
TEST_F(BelgeUreticileri, GoruntuleyiciYoksaOrtakIleti) {
    const KayitJson k = {{"9-A", {{"A1", koltuk(0, 1, ogr("9-A", "1", "Ali Veli", "Fizik"))}}}};
    // Both producers save their file, then fail to launch the viewer: each reports through the
    // shared message, while its success notification still appears.
    pdf_acici_kur([](const std::string&) { throw std::runtime_error("xdg-open başlatılamadı"); });
    kit::test::MesajYakalayici mesajlar;
    testing::internal::CaptureStdout();
    pdf_plan_liste_hazirla(k, KAYIT);
    pdf_yoklama_hazirla(k, KAYIT);
    // The console lines the failed opener prints are only swallowed here; their text is checked in
    // the other test file.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(mesajlar.sayi(), 2);
    for (int i = 0; i < 2; ++i) {
        const std::string yol = arsiv(i == 0 ? PLAN_DOSYASI : YOKLAMA_DOSYASI);
        EXPECT_EQ(mesajlar.kayitlar()[i].baslik, pdf_acilamadi_basligi());
        EXPECT_EQ(mesajlar.kayitlar()[i].mesaj, pdf_acilamadi_mesaji(yol));
        EXPECT_EQ(oku(yol).left(5), "%PDF-");
    }
    const auto b = bildirimleri_topla();
    ASSERT_EQ(b.size(), 2u);
    for (const auto& x : b) EXPECT_EQ(x.baslik, "Başarılı");
}

// TrueType font bulunamazsa yerleşik Helvetica: veriler ve etiketler harf
// çevirisinden geçer (sınıf listesinin sabit başlık sonu ise olduğu gibi kalır).
TEST_F(BelgeUreticileri, HelveticaIleHarfCevirisi) {
    const char* eski = std::getenv("TOVALIN_KAYNAK_KOKU");
    const std::string eski_kok = eski ? eski : "";
    // Pointing the source root at an empty temporary folder removes the bundled fonts, forcing the
    // fallback path.
    setenv("TOVALIN_KAYNAK_KOKU", ev_.yol().c_str(), 1);   // assets/ yok
    // If the system font exists, the fallback stops at it and Helvetica is never reached, so the
    // test is skipped after cleanup.
    const bool sistem_fontu = fs::exists("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    const KayitJson k = {{"9-B", {{"A1", koltuk(0, 1, ogr("9-B", "12", "Şule Ağca", "Türk Dili ve Edebiyatı"))}}}};
    pdf_plan_liste_hazirla(k, KAYIT);
    pdf_yoklama_hazirla(k, KAYIT);
    // The old environment value is restored, or the variable removed, before any assertion can end
    // the test early.
    if (eski) setenv("TOVALIN_KAYNAK_KOKU", eski_kok.c_str(), 1);
    else unsetenv("TOVALIN_KAYNAK_KOKU");
    bildirimleri_topla();
    if (sistem_fontu) GTEST_SKIP() << "Liberation Sans kurulu: Helvetica'ya düşülmez";
    const auto plan = sayfalar(arsiv(PLAN_DOSYASI)), yoklama = sayfalar(arsiv(YOKLAMA_DOSYASI));
    ASSERT_EQ(plan.size(), 2u);
    ASSERT_EQ(yoklama.size(), 1u);
    for (const char* t : {"SISLI ANADOLU LISESI", "EGITIM OGRETIM YILI", "Sule Agca", "Turk Dili ve Edebiyati", "Adi Soyadi", "Sinav Dersi"})
        EXPECT_NE(konum(plan[0], t), std::string::npos) << t << plan[0];
    for (const char* t : {"OGRETMEN MASASI / YAZI TAHTASI", "Sule Agca"}) EXPECT_NE(konum(plan[1], t), std::string::npos) << t;
    for (const char* t : {"9-B Sinav Salonu Yoklama Cizelgesi", "SINAV TARIHI: 12.01.2026 Pazartesi", "SINAV SAATI: 3. Ders",
                          "Ogrenci Adi Soyadi", "IMZA", "ACIKLAMA", "Sinava Katilan", "Sinava Katilmayan", "BOS (Gorevli Yok)",
                          "Gozetmen", "Okul Muduru", "Sule Agca", "Turk Dili ve Edebiyati"})
        EXPECT_NE(konum(yoklama[0], t), std::string::npos) << t << yoklama[0];
    // No Ş may remain anywhere on the roll sheet once transliteration is applied.
    EXPECT_EQ(konum(yoklama[0], "Ş"), std::string::npos);
}

// Kalabalık kayıtlar: 42 kişilik salonun yoklaması küçülerek tek sayfaya
// sığar (özet ve imzalar birlikte); 120 kişilik sınıf listesi sonraki dikey
// sayfada sürer ve başlık satırı yinelenmez.
TEST_F(BelgeUreticileri, KalabalikSalonVeUzunListe) {
    const char* HARF = "ABCDEF";
    KayitJson k = KayitJson::object();
    int no = 1;
    for (const char* salon : {"9-A", "9-B", "9-C"}) {
        KayitJson h = KayitJson::object();
        // Each room has 6 columns of 7 seats, 42 in all. Numbering keeps counting past 120 but
        // fills nothing, so 9-A holds 1 to 42, 9-B 43 to 84, and 9-C only 85 to 120, 36 students.
        for (int c = 0; c < 6; ++c)
            for (int r = 1; r <= 7; ++r, ++no)
                if (no <= 120)
                    h[std::string(1, HARF[c]) + std::to_string(r)] =
                        koltuk(c, r, ogr("10-A", std::to_string(no), "Öğrenci " + std::to_string(no), no % 2 ? "Fizik" : "Kimya"));
        h["_gozetmen"] = "Gözetmen " + std::string(salon);
        k[salon] = h;
    }
    pdf_yoklama_hazirla(k, KAYIT);
    ornek_sakla(arsiv(YOKLAMA_DOSYASI), "yoklama_kalabalik.pdf");
    const auto y = sayfalar(arsiv(YOKLAMA_DOSYASI));
    // Even a 42-student room fits its roll sheet, summary and signatures on a single page.
    ASSERT_EQ(y.size(), 3u);   // her salon tek sayfa
    for (const auto& s : y)
        for (const char* t : {"TOPLAM", "Sınava Katılmayan", "Gözetmen", "Okul Müdürü"}) EXPECT_NE(konum(s, t), std::string::npos) << t;
    EXPECT_NE(konum(y[0], "Öğrenci 42"), std::string::npos);

    pdf_plan_liste_hazirla(k, KAYIT);
    bildirimleri_topla();
    const std::string yol = arsiv(PLAN_DOSYASI);
    ornek_sakla(yol, "plan_liste_uzun.pdf");
    inceleme::Pdf pdf(oku(yol));
    const auto s = sayfalar(yol);
    // 9-A planı, 9-B planı, 9-C planı, 10-A listesi (birden çok sayfa).
    ASSERT_GE(s.size(), 5u);
    EXPECT_NE(konum(s[3], "10-A Sınıfı Sınav Yeri Çizelgesi"), std::string::npos);
    EXPECT_NE(konum(s[3], "Adı Soyadı"), std::string::npos);
    // Continuation pages repeat neither the title nor the column header, and the principal's
    // signature comes at the end of the list.
    for (std::size_t i = 4; i < s.size(); ++i) {
        EXPECT_LT(pdf.boyut(int(i)).width(), pdf.boyut(int(i)).height()) << i;
        EXPECT_EQ(konum(s[i], "Adı Soyadı"), std::string::npos) << i;
        EXPECT_EQ(konum(s[i], "Sınıfı Sınav Yeri Çizelgesi"), std::string::npos) << i;
    }
    EXPECT_NE(konum(s.back(), "Öğrenci 120"), std::string::npos);
    EXPECT_NE(konum(s.back(), "Okul Müdürü"), std::string::npos);
}
