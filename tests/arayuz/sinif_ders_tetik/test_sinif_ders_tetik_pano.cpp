// Uçtan uca: ana pencere ve gerçek tanımlamalar ekranı. "PDF Yükle" butonu
// kancayı çalıştırır; içe aktarmadan sonra ekranın kartları yeni sayıları gösterir.
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "arayuz/sinif_ders_tetik/sinif_ders_tetik.h"
#include "ortak/test_yardimci.h"
#include "servisler/ders_plani_okuyucu/program_fiksturu.h"
#include "ui/ana_pano/ana_pano_ekrani.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(SinifDersTetikPano, PdfYukleButonuVeKartlarinYenilenmesi) {
    test::GeciciEv ev;
    // Console output from database setup and window construction is captured and discarded until
    // the window exists.
    kayit_merkezi_yukle();
    testing::internal::CaptureStdout();
    veritabanini_hazirla();
    {
        // The block closes this connection before the window opens the database.
        vt::Baglanti db;
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES ('9-A')");
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES ('1', 'Ayşe Kaya', 1)");
    }
    const std::string yol = (ev.yol() / "p.pdf").string();
    // A one-page e-Okul program for 9/A is written into the temporary home.
    program_fiksturu::eokul_programi_yaz(yol, {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ")});
    // While this object lives, the file picker answers with this path, so the button click needs
    // no user.
    kit::test::DosyaSeciciYakalayici secici(QString::fromStdString(yol));

    auto pencere = std::make_unique<TovalinArayuz>();
    testing::internal::GetCapturedStdout();
    auto* pano = pencere->findChild<AnaPanoEkrani*>();
    ASSERT_NE(pano, nullptr);
    // Re-evaluates the state so the cards, and the ders card's button, are current before they are
    // read.
    pano->durumu_analiz_et();
    QPushButton* buton = pano->kartlar[QStringLiteral("ders")].btn;
    ASSERT_NE(buton, nullptr);
    EXPECT_EQ(buton->text(), "PDF Yükle");

    // Records each message box; sayi counts them and son returns the latest.
    kit::test::MesajYakalayici mesaj;
    testing::internal::CaptureStdout();
    buton->click();
    // Waits for the result box, then for background jobs, then runs pending events so the screen's
    // refresh after the box takes effect.
    test::bekle_ki([&] { return mesaj.sayi() > 0; });
    ASSERT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
    QApplication::processEvents();
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(mesaj.sayi(), 1);
    EXPECT_EQ(mesaj.son().baslik, "Başarılı");
    EXPECT_TRUE(mesaj.son().mesaj.startsWith("✅ e-Okul Ders Programı Başarıyla Çözümlendi!\n\n"));
    // Ekran kutu kapandıktan sonra yenilendi: müfredat var, beş öğretmen (müdür dahil).
    EXPECT_EQ(buton->text(), "Sınıf Ders\nProg. Güncelle");
    EXPECT_TRUE(pano->kartlar[QStringLiteral("ogretmen")].lbl_durum->text().contains("5 adet öğretmen"))
        << pano->kartlar[QStringLiteral("ogretmen")].lbl_durum->text().toStdString();
}
