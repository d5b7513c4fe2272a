#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "platform/masaustu/masaustu.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "ui/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

int kurulum_sayaci = 0;

struct AnaPencere : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        test::veritabani_kur();
        for (const char* a : {"ana_pano", "ogrenci", "ders", "ogretmen", "salon", "ayarlar"}) {
            ekran_kaydet(a, [a](QWidget* master, EkranBaglami&) {
                ++kurulum_sayaci;
                auto* w = new QLabel(QString::fromUtf8(a), master);
                w->setProperty("sira", kurulum_sayaci);
                return w;
            });
        }
    }
    std::unique_ptr<TovalinArayuz> pencere() {
        testing::internal::CaptureStdout();
        auto p = std::make_unique<TovalinArayuz>();
        testing::internal::GetCapturedStdout();
        return p;
    }
};

bool aktif_mi(QPushButton* b) { return b->styleSheet().contains(TovalinArayuz::aktif_renk); }

}  // namespace

TEST_F(AnaPencere, AcilistaTanimlamalarAktifDigerleriStandart) {
    auto p = pencere();
    EXPECT_EQ(p->windowTitle(), "Zelvo Tovalin Sınav Dağıtım Sistemi v1.0.2.0");
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->sol_panel->width(), 240);
    ASSERT_TRUE(p->ana_pano_ekrani);
    EXPECT_EQ(p->mevcut_anahtar, "ana_pano");
    EXPECT_EQ(p->nav_butonlar.size(), 9u);
    for (auto& [anahtar, b] : p->nav_butonlar) EXPECT_EQ(aktif_mi(b), anahtar == "ana_pano") << anahtar;
    EXPECT_TRUE(p->btn_ayarlar->styleSheet().contains("#2c3e50"));
}

TEST_F(AnaPencere, HerButonTazeEkranKurarVeKendiniIsaretler) {
    auto p = pencere();
    const std::map<std::string, QString> metinler = {
        {"ogrenci", "Öğrenci Yönetimi"}, {"ders", "Ders Yönetimi"},       {"ogretmen", "Öğretmen Yönetimi"},
        {"salon", "Salon Yönetimi"},     {"sinav_prog", "Sınav Takvimi"}, {"dagitim", "Sınav Dağıtımı"},
        {"raporlar", "Sınav Belgeleri"}, {"kisisel", "Sınav Kağıdı Basımı"}, {"ana_pano", "Tanımlamalar"}};
    for (auto& [anahtar, metin] : metinler) {
        QPushButton* b = p->nav_butonlar.at(anahtar);
        EXPECT_EQ(b->text(), metin);
        const int once = p->kurulan_ekran_sayisi();
        b->click();
        EXPECT_EQ(p->kurulan_ekran_sayisi(), once + 1);
        EXPECT_EQ(p->mevcut_anahtar, anahtar);
        for (auto& [a2, b2] : p->nav_butonlar) EXPECT_EQ(aktif_mi(b2), a2 == anahtar);
    }
    // Aynı ekran iki kez: ikisi ayrı nesnelerdir, eskisi yok edilir.
    p->nav_butonlar.at("ogrenci")->click();
    QPointer<QWidget> ilk = p->mevcut_ekran;
    const int ilk_sira = ilk->property("sira").toInt();
    p->nav_butonlar.at("ogrenci")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ilk.isNull());
    EXPECT_GT(p->mevcut_ekran->property("sira").toInt(), ilk_sira);
    // Ekranı henüz olmayan buton boş içerik gösterir.
    p->nav_butonlar.at("dagitim")->click();
    ASSERT_TRUE(p->mevcut_ekran);
    EXPECT_TRUE(p->mevcut_ekran->children().isEmpty());
}

TEST_F(AnaPencere, SistemDestekKendiRenginiAlirNavigasyonStandartKalir) {
    auto p = pencere();
    EXPECT_EQ(p->btn_ayarlar->text(), "  Sistem && Destek");
    p->btn_ayarlar->click();
    EXPECT_EQ(p->mevcut_anahtar, "ayarlar");
    EXPECT_TRUE(p->btn_ayarlar->styleSheet().contains("background-color: #1a252f") ||
                p->btn_ayarlar->styleSheet().startsWith(kit::buton_stili("#1a252f", "#1a252f", "white", 6).left(40)));
    for (auto& [a, b] : p->nav_butonlar) EXPECT_FALSE(aktif_mi(b)) << a;
    p->nav_butonlar.at("ders")->click();
    EXPECT_TRUE(p->btn_ayarlar->styleSheet().contains("#2c3e50"));
}

TEST_F(AnaPencere, TemaAyariIzlenir) {
    ayar_kaydet("tema_tercihi", "Açık Tema");
    auto p = pencere();
    EXPECT_EQ(renkler::gorunum(), renkler::Gorunum::Acik);
    p.reset();
    ayar_kaydet("tema_tercihi", "Koyu Tema");
    p = pencere();
    EXPECT_EQ(renkler::gorunum(), renkler::Gorunum::Koyu);
    p.reset();
    ayar_kaydet("tema_tercihi", "bilinmeyen");
    p = pencere();
    EXPECT_EQ(renkler::gorunum(), renkler::Gorunum::Koyu);
}

TEST_F(AnaPencere, SablonSalonYoksaKaydedilmemisVarsayilanPlan) {
    {
        vt::Baglanti db;
        db.calistir("DELETE FROM salonlar");
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES ('9-A', 7, 3)");
    }
    auto p = pencere();
    EXPECT_FALSE(p->mevcut_salon.has_value());
    p->nav_butonlar.at("salon")->click();
    ASSERT_TRUE(p->mevcut_salon.has_value());
    EXPECT_EQ(*p->mevcut_salon->db_id, 1);
    EXPECT_EQ(p->mevcut_salon->ad, "Salon-1");
    EXPECT_EQ(p->mevcut_salon->toplam_kapasite(), 36);
    vt::Baglanti db;
    EXPECT_EQ(db.tek_deger("SELECT COUNT(*) FROM salonlar")->tam(), 1);
}

TEST_F(AnaPencere, SablonSalonunKayitliSiralariYuklenir) {
    {
        vt::Baglanti db;
        db.calistir("UPDATE salon_siralar SET durum='TEKLI' WHERE satir=0");
    }
    auto p = pencere();
    p->show_salon_tasarim();
    ASSERT_TRUE(p->mevcut_salon.has_value());
    EXPECT_EQ(p->mevcut_salon->toplam_kapasite(), 33);
}

TEST_F(AnaPencere, RehberAcilamazsaKullaniciyaSoylenir) {
    auto p = pencere();
    kit::test::MesajYakalayici kutular;
    QStringList acilan;
    masaustu::acici_ayarla([&](const QString& a) {
        acilan << a;
        return true;
    });
    p->btn_rehber->click();
    EXPECT_EQ(acilan.size(), 1);
    EXPECT_EQ(kutular.sayi(), 0);
    masaustu::acici_ayarla([](const QString&) { return false; });
    p->btn_rehber->click();
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, "Hata");
    masaustu::acici_ayarla(nullptr);
}
