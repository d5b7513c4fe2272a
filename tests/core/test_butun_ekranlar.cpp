// Bütün ekran kitaplıkları tek süreçte: her ekran gerçekçi bir veritabanında
// kurulabilmeli. Kitaplıklar arasında aynı adlı kayıtlar birbirinin şablon
// örneklerine karışırsa (takvim ekranı dağıtım ekranının sıralamasını
// kullanınca çöküyordu) bu test çöker.
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

TEST(ButunEkranlar, GercekciVeritabanindaHerEkranKurulur) {
    test::GeciciEv ev;
    test::veritabani_kur();
    {
        vt::Baglanti db;
        db.islem_baslat();
        const char* dersler[] = {"MATEMATİK", "FİZİK", "KİMYA", "BİYOLOJİ", "TARİH", "COĞRAFYA",
                                 "İNGİLİZCE", "FELSEFE", "TÜRK DİLİ VE EDEBİYATI", "DİN KÜLTÜRÜ VE AHLAK BİLGİSİ",
                                 "BEDEN EĞİTİMİ", "MÜZİK", "GÖRSEL SANATLAR", "ALMANCA", "SAĞLIK BİLGİSİ"};
        int no = 100;
        for (int seviye = 9; seviye <= 12; ++seviye)
            for (char sube : std::string("ABCD")) {
                const std::string ad = std::to_string(seviye) + "-" + sube;
                db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
                const long long sid = db.son_eklenen_id();
                for (int i = 0; i < 20; ++i)
                    db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)",
                                {std::to_string(++no), "ÖĞRENCİ " + std::to_string(no), i % 2 ? "Kız" : "Erkek", sid});
                db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {ad});
            }
        for (int i = 0; i < 15; ++i) {
            db.calistir("INSERT INTO dersler (ders_adi, zorluk) VALUES (?, ?)", {dersler[i], 1 + i % 3});
            db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id) SELECT id, ? FROM siniflar", {i + 1});
        }
        db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES ('AYŞE KARA')");
        db.onayla();
    }
    kit::test::MesajYakalayici kutular;
    kit::test::UyariYakalayici uyarilar;
    QWidget ana;
    std::optional<SalonPlan> salon = SalonPlan(1, "Salon-1");
    EkranBaglami baglam;
    baglam.ana_pencere = &ana;
    baglam.ana_icerik = &ana;
    baglam.sol_panel = &ana;
    baglam.mevcut_salon = &salon;
    const auto anahtarlar = kayitli_ekranlar();
    for (const char* a : {"ana_pano", "ogrenci", "ders", "ogretmen", "salon", "sinav_prog", "dagitim", "raporlar",
                          "kisisel", "ayarlar"}) {
        EXPECT_NE(std::find(anahtarlar.begin(), anahtarlar.end(), a), anahtarlar.end()) << a << " kayıtlı değil";
    }
    // İki tur: ikinci turda her ekran, öteki bütün ekranlar bir kez kurulduktan sonra kurulur.
    for (int tur = 0; tur < 2; ++tur) {
        for (const auto& a : anahtarlar) {
            auto uretici = ekran_bul(a);
            ASSERT_TRUE(uretici) << a;
            QWidget* ekran = uretici(&ana, baglam);
            ASSERT_NE(ekran, nullptr) << a;
            ekran->show();
            QApplication::processEvents();
            delete ekran;
        }
    }
}
