/*
 * Tests updating existing students by school number from an .xls list through
 * eokul_ogrenci_guncelle: the success report, names that differ only by invisible characters, the
 * class-mismatch and safety-lock rejections, non-.xls inputs and files that change while being
 * read. Seeding uses liste_test::kayitlari_yaz or a full load, and results are checked through the
 * student map and the report text. The ret helper runs an update that must fail and checks that
 * the database dump is unchanged.
 */
#include "ortak/goruntu_kancasi.h"
#include "platform/xls_okuma/xls_okuma.h"
#include "servisler/liste_pdf_okuyucu/liste_fikstur.h"
#include "servisler/liste_pdf_okuyucu/sinif_listesi.h"
#include "servisler/liste_tablo_okuyucu/liste_tablo_okuyucu.h"
#include "servisler/liste_tablo_yenileyici/liste_tablo_yenileyici.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

using liste_test::OgrenciDurumu;

namespace {

std::string fikstur(const char* ad) {
    return (test::kaynak_agaci() / "tests/servisler/liste_tablo_okuyucu" / ad).string();
}

struct TabloGuncelleme : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        kayit_merkezi_yukle();
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
    // The helper records a non-fatal failure when no exception comes, so the test goes on and the
    // dump check still runs; an empty string is returned in that case.
    std::string ret(const std::string& yol) {
        const std::string once = liste_test::dokum();
        std::string metin;
        try {
            eokul_ogrenci_guncelle(yol);
            ADD_FAILURE() << "ret bekleniyordu";
        } catch (const std::runtime_error& e) {
            metin = e.what();
        }
        EXPECT_EQ(liste_test::dokum(), once);
        return metin;
    }
};

}  // namespace

TEST_F(TabloGuncelleme, XlsIleGuncellemeRaporu) {
    liste_test::kayitlari_yaz({{"101", "ALİ YILMAZ", "9-A"}, {"102", "AYŞE KAYA", "9-A"}, {"104", "GİDEN ÖĞRENCİ", "9-A"},
                               {"201", "DENİZ AK", "10-A"}, {"202", "ECE SU", "9-A"}});
    {
        vt::Baglanti db;
        // The special seating status is set directly in the database so the test can show that it
        // survives a class change.
        db.calistir("UPDATE ogrenciler SET ozel_durum = 'Ön Sıra' WHERE okul_no = '202'");
    }
    EXPECT_EQ(eokul_ogrenci_guncelle(fikstur("guncel_liste.xls")),
              "✅ Öğrenci Listeleri Başarıyla Güncellendi!\n\n• Okula Nakil Gelen (Eklenen): 1 Öğrenci\n• Sınıfı "
              "Değişen: 1 Öğrenci\n• Okuldan Ayrılan (Silinen): 1 Öğrenci\n\nNot: Tüm öğrencilerin özel oturma "
              "durumları ve bireysel sınav atamaları aynen korunmuştur.");
    const auto o = liste_test::ogrenciler();
    // 104 is removed and 103 added, so five students remain, which matches one added, one moved
    // and one removed in the report.
    ASSERT_EQ(o.size(), 5u);
    EXPECT_EQ(o.at("101"), (OgrenciDurumu{"ALİ YILMAZ", "Erkek", "9-A", "Normal", "Sınıf Sınavı"}));   // ilk geçiş
    EXPECT_EQ(o.at("103"), (OgrenciDurumu{"CAN DEMİR", "Erkek", "9-A", "Normal", "Sınıf Sınavı"}));
    // 202 moves from 9-A to 10-A and keeps Ön Sıra, while its gender is taken from the file as
    // Kız.
    EXPECT_EQ(o.at("202"), (OgrenciDurumu{"ECE SU", "Kız", "10-A", "Ön Sıra", "Sınıf Sınavı"}));
}

// Kayıtlı temiz adlar, aynı adların görünmez karakterli yazılışıyla (sıfır
// genişlikli ve yön işaretleri dahil) aynı öğrencidir: değişmiş sayılmaz,
// güvenlik kilidi işlemez, adlar temiz kalır.
TEST_F(TabloGuncelleme, GorunmezKarakterliAdlarDegismisSayilmaz) {
    liste_test::kayitlari_yaz({{"101", "ALİ VELİ", "9-A"}, {"102", "İLA EVLEV", "9-A"}, {"103", "CAN EMRE ER", "9-A"},
                               {"104", "EFE SU", "9-A"}, {"105", "DENİZ", "9-A"}, {"106", "ZEROWIDTHBOM AY", "9-A"},
                               {"107", "NUR", "9-A"}});
    const auto once = liste_test::ogrenciler();
    // guncelleme_raporu(0, 0, 0) expects a report with nothing added, moved or removed, and the
    // loop after it checks that every stored name stays as it was.
    EXPECT_EQ(eokul_ogrenci_guncelle(fikstur("kontrol_karakterli.xls")), liste_test::guncelleme_raporu(0, 0, 0));
    auto sonra = liste_test::ogrenciler();
    for (auto& [no, o] : sonra) EXPECT_EQ(o.adi_soyadi, once.at(no).adi_soyadi) << no;
}

TEST_F(TabloGuncelleme, RetMetinleriExcelDosyasindanSoz) {
    liste_test::kayitlari_yaz({{"101", "ALİ YILMAZ", "9-A"}, {"301", "BAŞKA", "11-A"}});
    // The database has 9-A and 11-A but the file has 10-A, so both unmatched classes are listed as
    // "10-A, 11-A".
    EXPECT_EQ(ret(fikstur("guncel_liste.xls")),
              "SINIF UYUŞMAZLIĞI!\n\nSistemde kayıtlı olan öğrenci sınıfları ile yüklemeye çalıştığınız Excel "
              "dosyasındaki sınıflar birebir eşleşmemektedir.\n\nEşleşmeyen / Fazla / Eksik Sınıflar:\n10-A, "
              "11-A\n\nEğer yeni eğitim-öğretim yılına geçtiyseniz lütfen önce 'Sistem & Destek' sayfasından 'Yeni "
              "Döneme Hazırla' işlemini yapınız.");

    {
        vt::Baglanti db;
        // The students are deleted first, so the second case does not hit the class mismatch
        // before the lock.
        db.calistir("DELETE FROM ogrenciler");
    }
    liste_test::kayitlari_yaz({{"101", "ALİ YILMAZ", "9-A"}, {"105", "X", "9-A"}, {"106", "Y", "10-A"}});
    // Two of the three stored students would be changed or removed, which is more than 20%, so the
    // safety lock rejects the update.
    EXPECT_EQ(ret(fikstur("guncel_liste.xls")),
              "GÜNCELLEME İPTAL EDİLDİ (GÜVENLİK KİLİDİ)!\n\nSistemdeki kayıtlı öğrencilerin %20'sinden fazlası "
              "(Tespit edilen: 2 öğrenci) değiştirilmeye veya silinmeye çalışılıyor.\n\n\n\nEğer yeni "
              "eğitim-öğretim yılına geçtiyseniz, lütfen önce 'Sistem & Destek' sayfasından 'Yeni Döneme Hazırla' "
              "işlemini yapıp ardından listeyi tekrar yükleyiniz.");
}

TEST_F(TabloGuncelleme, XlsxVeCsvOkuyucudaGeriCevrilir) {
    liste_test::kayitlari_yaz({{"101", "ALİ YILMAZ", "9-A"}});
    test::dosya_yaz(ev.yol() / "liste.xlsx", "PK\x03\x04 sahte");
    test::dosya_yaz(ev.yol() / "liste.csv", "1;101;Ali;Yılmaz;Erkek\n");
    for (const char* ad : {"liste.xlsx", "liste.csv"}) {
        const std::string m = ret((ev.yol() / ad).string());
        // rfind with a start position of 0 can only match at the beginning, so this checks that
        // the message starts with the prefix.
        EXPECT_EQ(m.rfind("Bu dosya eski Excel çalışma kitabı (.xls) biçiminde değil: ", 0), 0u) << m;
    }
}

// Numaraya göre güncellemede okunurken yerinde değişen .xls: ret, okul
// olduğu gibi kalır; değişmeyen dosya tek bir sürümün güncellemesidir.
TEST_F(TabloGuncelleme, OkunurkenDegisenXlsOkuluDegistirmez) {
    using goruntu_testi::Degisim;
    const std::string eski = test::dosya_oku(fikstur("buyuk_eski.xls"));
    const std::string nakil = test::dosya_oku(fikstur("buyuk_nakil.xls"));
    ASSERT_EQ(eski.size(), nakil.size());
    const std::string dosya = (ev.yol() / "liste.xls").string();
    test::dosya_yaz(dosya, eski);
    // The old list is loaded with the full importer so that the update has 1200 students to
    // compare against.
    eokul_excel_cozumle(dosya);
    const auto eski_liste = liste_test::ogrenciler();
    ASSERT_EQ(eski_liste.size(), 1200u);
    for (const auto& [asama, degisim] : {std::pair{"okurken", Degisim::UzerineYaz},
                                         std::pair{"okurken", Degisim::AyniBoyAyniZaman},
                                         std::pair{"okundu", Degisim::AyniBoyAyniZaman}}) {
        SCOPED_TRACE(std::string(asama) + " / " + goruntu_testi::ad(degisim));
        test::dosya_yaz(dosya, eski);
        // A new hook is made on every pass and destroyed when that pass ends.
        goruntu_testi::AsamadaDegistir kanca(asama, dosya, nakil, degisim);
        EXPECT_EQ(ret(dosya), "Excel dosyası okunmadı: liste.xls\n\nDosya okunurken değişti: başka bir program (bir "
                              "kopyalama, eşitleme ya da kaydetme) dosyayı aynı anda yazıyordu. Yazma bittikten "
                              "sonra dosyayı yeniden seçin. Hiçbir şey değişmedi.");
        EXPECT_TRUE(kanca.vardi());
    }
    // None of the three rejected updates changed any student.
    EXPECT_EQ(liste_test::ogrenciler(), eski_liste);
    // Değişmeden okunan yeni sürüm: her sınıfın son beş öğrencisi nakildir.
    test::dosya_yaz(dosya, nakil);
    // The unchanged transfer file gives the counts 40, 0 and 40; at five transfers per class that
    // means eight classes.
    EXPECT_EQ(eokul_ogrenci_guncelle(dosya), liste_test::guncelleme_raporu(40, 0, 40));
    // 30145 is one of the newly added numbers and must now be stored exactly once.
    EXPECT_EQ(liste_test::ogrenciler().count("30145"), 1u);
}
