// Programın ürettiği her PDF türü (sınıf listeleri ve salon planları, yoklama
// çizelgeleri, boş salon şablonları, sınav takvimi renkli ve renksiz, sınav
// kâğıtları) yalnız programla gelen yazı yüzlerini gömer: pdffonts yalnız
// Arimo yüzlerini listeler; sistemde kurulu yazı yüzleri (Nimbus Sans,
// Liberation, Noto ...) hiçbir PDF'e girmez. Verinin içinde yüzde olmayan bir
// karakter (漢, 😀) de başka bir yazı yüzü getirmez.
// Üretilen dosyaların kopyaları derleme klasörüne (tests/tum_pdfler/) konur:
// aynı verinin her makinede aynı sayfaları verdiği elle de karşılaştırılabilir.
#include "servisler/yerlesim_kayitlari/json_model_kopru.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "servisler/belge_basimevi/belge_ureticileri.h"
#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "servisler/cizelge_cikti/cizelge_cikti.h"
#include "servisler/form_taslagi/form_taslagi.h"
#include "ui/bos_sablon/bos_sablon.h"
#include "servisler/kagit_matbaasi/kagit_matbaasi.h"

#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/test_yardimci.h"
#include "platform/pdf_duzen/pdf_inceleme.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// Face names that pdffonts may report; any other name fails the test.
const std::set<std::string> PROGRAMLA_GELEN = {"Arimo", "Arimo-Bold", "Arimo-Italic", "Arimo-BoldItalic"};

// Student JSON with fixed id, gender and special status; only class, number, name and course vary.
KayitJson ogr(const std::string& sinif, const std::string& no, const std::string& ad, const std::string& ders) {
    return KayitJson{{"id", 1}, {"no", no}, {"ad", ad}, {"cinsiyet", "Kız"}, {"sinif", sinif}, {"ozel_durum", "Normal"}, {"ders", ders}};
}
// The default null student makes an empty seat.
KayitJson koltuk(int x, int y, KayitJson o = nullptr) { return KayitJson{{"x", x}, {"y", y}, {"ogr", std::move(o)}}; }

SinavGrubu grup(std::vector<std::string> s, std::string ders) {
    SinavGrubu g;
    g.siniflar = std::move(s);
    g.ders.ad = std::move(ders);
    return g;
}

// Closes the notification widgets that the generators leave visible on screen.
void bildirimleri_kapat() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->objectName() == "akilliBildirim" || w->objectName() == "formTaslagiBildirimi")) {
            w->hide();
            w->deleteLater();
        }
    // deleteLater only posts a deferred delete; sending posted DeferredDelete events destroys the
    // widgets now, before the test returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(TumPdfler, YalnizProgramlaGelenYaziYuzleri) {
    // ev is created before the registry and database setup calls.
    test::GeciciEv ev;
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    ayar_kaydet("okul_adi", "Şişli Anadolu Lisesi");
    ayar_kaydet("egitim_yili_yil", "2025-2026");
    {
        vt::Baglanti b;
        // Three halls, each 7 rows by 3 columns.
        for (const char* salon : {"9-A", "10-A", "Kütüphane"})
            b.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {std::string(salon)});
        // A principal row supplies the signature block.
        b.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES (?, ?)", {"Gülşen Öztürk", "Okul Müdürü"});
    }
    std::vector<std::string> acilan;
    const PdfAcici eski_acici = pdf_acici_kur([&](const std::string& y) { acilan.push_back(y); });
    // Catches every message shown to the user; none is allowed.
    kit::test::MesajYakalayici mesajlar;

    // Dağıtım kaydı: Türkçe harfler, yüzde olmayan karakterler (CJK, emoji).
    const std::string KAYIT = "12.01.2026 - 3. Ders";
    KayitJson k = KayitJson::object();
    // Record keyed by hall, then by seat code; the names mix Turkish letters with CJK and emoji to
    // check that no fallback font is pulled in.
    k["9-A"] = {{"A1", koltuk(0, 1, ogr("9-A", "101", "Derya Çınar", "MATEMATİK"))},
                {"A2", koltuk(0, 2, ogr("9-A", "102", "Lì Wěi 李伟 😀", "MATEMATİK"))},
                {"B1", koltuk(1, 1, ogr("10-A", "201", "Ümit Güneş", "FİZİK"))},
                {"_gozetmen", "AYŞE NUR KAYA"}};
    k["Kütüphane"] = {{"A1", koltuk(0, 1, ogr("10-A", "202", "Şule Ağca", "FİZİK"))}};

    std::vector<std::pair<std::string, std::string>> pdfler;   // (tür, yol)
    pdf_plan_liste_hazirla(k, KAYIT);
    // The test builds the expected path itself from ARSIV_GENEL and belge_dosya_adi, since
    // pdf_plan_liste_hazirla returns none.
    pdfler.push_back({"sinif_listeleri_ve_salon_planlari", (fs::path(ARSIV_GENEL()) / belge_dosya_adi(KAYIT, "_Sinav_Yeri_ve_Oturma_Plani.pdf")).string()});
    pdf_yoklama_hazirla(k, KAYIT);
    pdfler.push_back({"yoklama_cizelgeleri", (fs::path(ARSIV_GENEL()) / belge_dosya_adi(KAYIT, "_Yoklama_Cizelgeleri.pdf")).string()});
    form_taslagi_hazirla();
    pdfler.push_back({"bos_salon_sablonlari", form_taslagi_dosya_yolu()});

    const std::vector<std::string> siniflar = {"9-A", "9-B", "10-A", "HZ-A"};
    const std::vector<TakvimOturumu> takvim = {
        {"12.01.2026", "Pazartesi", "2. Ders", {grup({"9-A", "9-B"}, "Matematik"), grup({"10-A"}, "Türk Dili ve Edebiyatı")}},
        {"13.01.2026", "Salı", "3. Ders", {grup({"HZ-A"}, "İngilizce 😀 漢")}}};
    // A fixed date keeps the derived school year the same on every run.
    const TarihSaati saat = [] { return year_month_day{year{2025}, month{10}, day{1}}; };
    const std::string renksiz = cizelge_cikti_uretici(takvim, siniflar, "I. Dönem 1. Yazılı Sınav Takvimi", {"9", "10", "HZ"}, false, saat);
    // The colour run below uses the same title and levels, so it would write to the same file;
    // renaming keeps both PDFs.
    fs::rename(renksiz, fs::path(renksiz).replace_extension(".renksiz.pdf"));
    pdfler.push_back({"sinav_takvimi_renksiz", fs::path(renksiz).replace_extension(".renksiz.pdf").string()});
    pdfler.push_back({"sinav_takvimi_renkli",
                      cizelge_cikti_uretici(takvim, siniflar, "I. Dönem 1. Yazılı Sınav Takvimi", {"9", "10", "HZ"}, true, saat)});

    // Sınav kâğıtları: öğretmenin soru PDF'i de programın yazıcısıyla yapılmış
    // (gerçekte öğretmenin dosyasının yazı yüzleri olduğu gibi kopyalanır).
    const std::string soru = (ev.yol() / "soru.pdf").string();
    pdf::ParagrafStili s;
    // The question sheet is written with the program's own PDF writer, so its fonts also pass the
    // face check.
    pdf::Belge(soru).olustur({pdf::paragraf("SORU 1: Aşağıdakilerden hangisi doğrudur?", s)});
    {
        vt::Baglanti b;
        // One template per course for this record, with the student and exam boxes as page
        // fractions.
        for (const char* ders : {"9 MATEMATİK", "10 FİZİK"})
            b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                       {KAYIT, std::string(ders), soru, kagit::kutu_yaz({0.05, 0.03, 0.45, 0.12}), kagit::kutu_yaz({0.55, 0.03, 0.95, 0.12})});
    }
    std::string kagit_hatasi, kagit_yolu;
    // Success reports the output path through the first callback, and a failure reports its
    // message through the second.
    kagit::sinav_kagitlarini_bas(
        k, KAYIT, {"9 MATEMATİK", "10 FİZİK"}, true, nullptr, [&](const std::string&, const std::string& y) { kagit_yolu = y; },
        [&](const std::string& m) { kagit_hatasi = m; });
    ASSERT_EQ(kagit_hatasi, "");
    pdfler.push_back({"sinav_kagitlari", kagit_yolu});

    pdf_acici_kur(eski_acici);
    bildirimleri_kapat();
    EXPECT_EQ(mesajlar.sayi(), 0) << mesajlar.son().mesaj.toStdString();
    EXPECT_EQ(acilan.size(), 3u);   // takvimi ve kâğıtları kendi ekranları açar

    const fs::path kopyalar = test::derleme_koku() / "tests" / "tum_pdfler";
    fs::create_directories(kopyalar);
    for (const auto& [tur, yol] : pdfler) {
        ASSERT_TRUE(fs::exists(yol)) << tur << " " << yol;
        // Every face must be one of the four, be embedded and have a Unicode mapping.
        const auto yuzler = inceleme::yazi_yuzleri(yol);
        EXPECT_FALSE(yuzler.empty()) << tur;
        for (const auto& y : yuzler) {
            EXPECT_TRUE(PROGRAMLA_GELEN.count(y.ad)) << tur << ": programla gelmeyen yazı yüzü " << y.ad;
            EXPECT_TRUE(y.gomulu) << tur << " " << y.ad;
            EXPECT_TRUE(y.unicode) << tur << " " << y.ad;
        }
        // Copies overwrite earlier runs, so tests/tum_pdfler always holds the latest PDFs.
        fs::copy_file(yol, kopyalar / (tur + ".pdf"), fs::copy_options::overwrite_existing);
    }
}
