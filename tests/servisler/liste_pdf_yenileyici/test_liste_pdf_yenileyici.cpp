/*
 * Tests the by-number update of students from a class-list PDF against a prepared database. Each
 * case writes list lines into a new PDF under a temporary home, runs eokul_pdf_ogrenci_guncelle,
 * and checks the returned report and the class, hall and student tables. SetUp reloads the
 * registry and prepares the database, discarding its console output. The ret helper expects
 * ListeReddi and confirms the full database dump did not change. Cases cover a first load, the 20%
 * safety lock, class moves, class mismatch, kindergarten and unrecognized headings, unreadable or
 * oversized files, and incrementally saved PDFs.
 */
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/pdf_okuma.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "servisler/liste_pdf_okuyucu/liste_fikstur.h"
#include "servisler/liste_pdf_yenileyici/liste_pdf_yenileyici.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sinif_listesi;
using liste_test::Kayit;
using liste_test::OgrenciDurumu;

namespace {

// Every test starts from a freshly prepared database, and all generated PDFs live in this
// fixture's temporary home.
struct Guncelleme : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        kayit_merkezi_yukle();
        // Output printed while the database is prepared is captured and then dropped on the next
        // line, so it does not clutter the test log.
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
    std::string pdf(const std::vector<std::vector<std::string>>& sayfalar) {
        // The counter gives liste1.pdf, liste2.pdf, and so on, so several files written in one
        // test never overwrite each other.
        const std::string yol = (ev.yol() / ("liste" + std::to_string(++sayac) + ".pdf")).string();
        liste_test::liste_pdf_yaz(yol, sayfalar);
        return yol;
    }
    // Reddedilen güncelleme: metni döner, veritabanının değişmediğini denetler.
    std::string ret(const std::string& yol) {
        // The dump is taken before the call, so even a partial write by a rejected update shows up
        // as a difference below.
        const std::string once = liste_test::dokum();
        std::string metin;
        try {
            eokul_pdf_ogrenci_guncelle(yol);
            // This is reached only when the update returns normally. Any exception other than
            // ListeReddi propagates and fails the test by itself.
            ADD_FAILURE() << "ret bekleniyordu";
        } catch (const ListeReddi& e) {
            metin = e.what();
        }
        EXPECT_EQ(liste_test::dokum(), once);
        return metin;
    }
    // The counter is shared by all pdf calls within one test and starts again at 0 for each test.
    int sayac = 0;
};

// 9-A: 101..110 ("ÖĞRENCİ 1".."ÖĞRENCİ 10").
std::vector<Kayit> on_ogrenci() {
    std::vector<Kayit> k;
    // The stored names are already upper-case, for example "ÖĞRENCİ 3" for number 103.
    for (int i = 1; i <= 10; ++i) k.push_back({std::to_string(100 + i), "ÖĞRENCİ " + std::to_string(i), "9-A"});
    return k;
}
std::vector<std::string> satirlar(int ilk, int son) {
    std::vector<std::string> v{"9. SINIF / A ŞUBESİ SINIF LİSTESİ"};
    // For example, satirlar(1, 2) gives the heading, "1 101 Öğrenci 1 Erkek" and "2 102 Öğrenci 2
    // Erkek". The update upper-cases these names, so they match on_ogrenci's stored names and
    // count as unchanged.
    for (int i = ilk; i <= son; ++i) v.push_back(std::to_string(i) + " " + std::to_string(100 + i) + " Öğrenci " + std::to_string(i) + " Erkek");
    return v;
}

}  // namespace

// The first page has two headings, HAZIRLIK SINIFI / A and 9.SINIF / A ŞUBESİ, and the second page
// adds 10-B. HZ-A gets no students, yet its class and hall are still created.
TEST_F(Guncelleme, BosTabloyaHepsiEklenirSiniflarVeSalonlarKurulur) {
    const std::string yol = pdf({{"HAZIRLIK SINIFI / A SINIF LİSTESİ", "9.SINIF / A ŞUBESİ SINIF LİSTESİ",
                                  "1 101 Ali Veli Erkek", "2 102 Ayşe Kaya Kız"},
                                 {"10. SINIF / B ŞUBESİ SINIF LİSTESİ", "1 201 Can Er Erkek"}});
    // The expected report is 3 added, 0 changed and 0 removed: Ali, Ayşe and Can are all new.
    EXPECT_EQ(eokul_pdf_ogrenci_guncelle(yol), liste_test::guncelleme_raporu(3, 0, 0));
    EXPECT_EQ(liste_test::siniflar(), (std::vector<std::string>{"10-B", "9-A", "HZ-A"}));
    const auto salon = liste_test::salonlar();
    // Each new class gets a hall named after it with 7 rows and 3 columns.
    EXPECT_EQ(salon.at("9-A"), "7x3");
    EXPECT_EQ(salon.at("HZ-A"), "7x3");
    EXPECT_EQ(salon.count("Salon-1"), 1u);   // güncelleme salon silmez
    const auto o = liste_test::ogrenciler();
    // A new student's name is stored upper-cased. The special status and exam subject start at
    // "Normal" and "Sınıf Sınavı".
    EXPECT_EQ(o.at("102"), (OgrenciDurumu{"AYŞE KAYA", "Kız", "9-A", "Normal", "Sınıf Sınavı"}));
    EXPECT_EQ(o.at("201").sinif, "10-B");
}

// The cases probe the lock's limit. The update is rejected when 5 × (students removed or renamed)
// exceeds the number of registered students, that is, when more than 20% change.
TEST_F(Guncelleme, GuvenlikKilidiSiniri) {
    struct Durum {
        int kayitli;       // 9-A'da kayıtlı öğrenci sayısı
        int dosyada;       // dosyada 1..dosyada
        int ad_degisen;    // dosyada adı değişen (ilk öğrenci)
        bool kabul;
        // tespit is the count expected in the rejection text. It equals the number of departures
        // or renamed students.
        int tespit;
    };
    // Worked cases: with 10 registered and 8 listed, 2 × 5 = 10 is not more than 10, so it is
    // accepted. With 7 listed, 15 > 10, so it is rejected. With 4 registered and one renamed, 5 >
    // 4, so it is rejected. With 5 registered and one renamed, 5 is not more than 5, so it is
    // accepted.
    const Durum durumlar[] = {
        {10, 8, 0, true, 0},    // iki ayrılan: kabul
        {10, 7, 0, false, 3},   // üç ayrılan: ret
        {4, 4, 1, false, 1},    // 1 > 0.8
        {5, 5, 1, true, 0},     // 1 = 1.0
    };
    for (const auto& d : durumlar) {
        // The trace packs the case into one number, for example 10, 8, 0 gives 1080 and 4, 4, 1
        // gives 441.
        SCOPED_TRACE(d.kayitli * 100 + d.dosyada * 10 + d.ad_degisen);
        {
            vt::Baglanti db;
            // Each case registers its own students, so the previous case's rows are deleted first.
            // The braces end this connection before the helpers run.
            db.calistir("DELETE FROM ogrenciler");
        }
        auto k = on_ogrenci();
        // Truncating keeps numbers 101 up to 100 + kayitli.
        k.resize(d.kayitli);
        liste_test::kayitlari_yaz(k);
        auto s = satirlar(1, d.dosyada);
        // Index 1 is the first student row, because index 0 is the class heading.
        if (d.ad_degisen) s[1] = "1 101 Yeni Ad Erkek";
        const std::string yol = pdf({s});
        if (d.kabul) {
            // Departures are reported as removed, for example 10 − 8 = 2.
            EXPECT_EQ(eokul_pdf_ogrenci_guncelle(yol), liste_test::guncelleme_raporu(0, 0, d.kayitli - d.dosyada));
            EXPECT_EQ(liste_test::say("ogrenciler"), d.dosyada);
            if (d.ad_degisen) {
                // The renamed student keeps number 101 and takes the new name, upper-cased.
                EXPECT_EQ(liste_test::ogrenciler().at("101").adi_soyadi, "YENİ AD");
            }
        } else {
            EXPECT_EQ(ret(yol),
                      "GÜNCELLEME İPTAL EDİLDİ (GÜVENLİK KİLİDİ)!\n\nSistemdeki kayıtlı öğrencilerin %20'sinden "
                      "fazlası (Tespit edilen: " +
                          std::to_string(d.tespit) +
                          " öğrenci) değiştirilmeye veya silinmeye çalışılıyor.\n\n\n\nEğer yeni eğitim-öğretim "
                          "yılına geçtiyseniz veya tüm okul öğrencilerini sıfırdan yüklemek istiyorsanız, lütfen "
                          "önce 'Sistem & Destek' sayfasından 'Yeni Döneme Hazırla' işlemini yapıp ardından bu PDF "
                          "dosyasını tekrar yükleyiniz.");
        }
    }
}

// Four students move between 9-A and 10-A. The lock still accepts, because each listed name
// matches its stored name once upper-cased, so no identity changed.
TEST_F(Guncelleme, SinifDegisimiOzelDurumuKorurVeKilideSayilmaz) {
    liste_test::kayitlari_yaz({{"101", "ALİ VELİ", "9-A"}, {"102", "AYŞE KAYA", "9-A"}, {"201", "CAN ER", "10-A"},
                               {"202", "ECE SU", "10-A"}});
    {
        vt::Baglanti db;
        // These non-default values on 101 must survive its move to 10-A.
        db.calistir("UPDATE ogrenciler SET ozel_durum = 'Ön Sıra', sinav_dersi = 'MATEMATİK' WHERE okul_no = '101'");
        // Student 202 has no class. Placing them in 10-A counts as a class change.
        db.calistir("UPDATE ogrenciler SET sinif_id = NULL WHERE okul_no = '202'");
    }
    // 101 ve 102 10-A'ya, 201 9-A'ya geçer; 202'nin sınıfı yoktu; 101 ikinci kez
    // geçiyor (yok sayılır); 301 yeni.
    const std::string yol =
        pdf({{"9. SINIF / A ŞUBESİ SINIF LİSTESİ", "1 201 Can Er Erkek", "2 301 Yeni Gelen Kız",
              "10. SINIF / A ŞUBESİ SINIF LİSTESİ", "1 101 Ali Veli Erkek", "2 102 Ayşe Kaya Kız", "3 202 Ece Su Kız",
              "4 101 Başka Biri Erkek"}});
    // The report is 1 added (301) and 4 changed: 101 and 102 to 10-A, 201 to 9-A, and 202 from no
    // class to 10-A.
    EXPECT_EQ(eokul_pdf_ogrenci_guncelle(yol), liste_test::guncelleme_raporu(1, 4, 0));
    const auto o = liste_test::ogrenciler();
    // The second row for 101 ("Başka Biri") is ignored. The first row's name and the stored
    // special status and exam subject remain.
    EXPECT_EQ(o.at("101"), (OgrenciDurumu{"ALİ VELİ", "Erkek", "10-A", "Ön Sıra", "MATEMATİK"}));
    EXPECT_EQ(o.at("102").sinif, "10-A");
    EXPECT_EQ(o.at("201").sinif, "9-A");
    EXPECT_EQ(o.at("202").sinif, "10-A");
    EXPECT_EQ(o.at("301"), (OgrenciDurumu{"YENİ GELEN", "Kız", "9-A", "Normal", "Sınıf Sınavı"}));
}

// The stored classes are {9-A, 10-A}. The file yields {HZ-A, 9-A, 11-B}.
TEST_F(Guncelleme, SinifUyusmazligiHerIkiYonde) {
    liste_test::kayitlari_yaz({{"101", "ALİ VELİ", "9-A"}, {"201", "CAN ER", "10-A"}});
    // Eksik sınıf (10-A dosyada yok) ve fazla sınıflar (11-B ve eğik çizgili
    // başlığın HZ-A'sı yalnız dosyada).
    const std::string yol = pdf({{"HAZIRLIK SINIFI / A SINIF LİSTESİ", "9. SINIF / A ŞUBESİ SINIF LİSTESİ",
                                  "1 101 Ali Veli Erkek", "11. SINIF / B ŞUBESİ SINIF LİSTESİ", "1 201 Can Er Erkek"}});
    // The message lists both sides of the difference together: 10-A is missing from the file,
    // while 11-B and HZ-A are only in the file.
    EXPECT_EQ(ret(yol),
              "SINIF UYUŞMAZLIĞI!\n\nSistemde kayıtlı olan öğrenci sınıfları ile yüklemeye çalıştığınız PDF "
              "dosyasındaki sınıflar birebir eşleşmemektedir.\n\nEşleşmeyen / Fazla / Eksik Sınıflar:\n10-A, "
              "11-B, HZ-A\n\nEğer yeni eğitim-öğretim yılına geçtiyseniz lütfen önce 'Sistem & Destek' sayfasından 'Yeni "
              "Döneme Hazırla' işlemini yapınız.");
    // A rejected update leaves no class created from the file's headings.
    EXPECT_EQ(liste_test::siniflar(), (std::vector<std::string>{"10-A", "9-A"}));   // HZ-A, 11-B kalmadı
    // İkisi birden reddederse sınıf reddi gelir.
    const std::string ikisi = pdf({{"9. SINIF / A ŞUBESİ SINIF LİSTESİ", "1 901 Yabancı Erkek"}});
    // rfind with position 0 returns 0 only when the message starts with the given prefix.
    EXPECT_EQ(ret(ikisi).rfind("SINIF UYUŞMAZLIĞI!", 0), 0u);
}

// Student 150 is registered in 9-A, but the file places them under a kindergarten heading. Rows
// after that heading are not read, so 150 counts as departed.
TEST_F(Guncelleme, AnaSinifiVeTaninmayanBasliklar) {
    auto k = on_ogrenci();
    k.push_back({"150", "MİNİK KUŞ", "9-A"});
    liste_test::kayitlari_yaz(k);
    auto s = satirlar(1, 10);
    for (const char* e : {"ANA SINIFI / A ŞUBESİ SINIF LİSTESİ", "1 150 Minik Kuş Kız"}) s.push_back(e);
    // One departure out of 11 gives 5 > 11, which is false, so the update is accepted. The final
    // true flag adds the kindergarten note to the report.
    EXPECT_EQ(eokul_pdf_ogrenci_guncelle(pdf({s})), liste_test::guncelleme_raporu(0, 0, 1, true));
    EXPECT_EQ(liste_test::ogrenciler().count("150"), 0u);

    // Hiçbir başlık tanınmıyor: kimse okunmaz, herkes ayrılmış sayılır.
    EXPECT_NE(ret(pdf({{"SINIF LİSTESİ", "1 101 Öğrenci 1 Erkek"}})).find("Tespit edilen: 10 öğrenci"),
              std::string::npos);
}

// The stored name "Ali Veli" is not upper-case, while the file's name is stored upper-cased as
// "ALİ VELİ". The identities differ, so 1 of 4 changes, and 5 > 4 triggers the lock.
TEST_F(Guncelleme, AdiBuyukKucukHarfleFarkliKayitDegismisSayilir) {
    liste_test::kayitlari_yaz({{"101", "Ali Veli", "9-A"}, {"102", "AYŞE KAYA", "9-A"}, {"103", "CAN ER", "9-A"},
                               {"104", "ECE SU", "9-A"}});
    const std::string yol =
        pdf({{"9. SINIF / A ŞUBESİ SINIF LİSTESİ", "1 101 Ali Veli Erkek", "2 102 Ayşe Kaya Kız", "3 103 Can Er Erkek",
              "4 104 Ece Su Kız"}});
    EXPECT_NE(ret(yol).find("Tespit edilen: 1 öğrenci"), std::string::npos);
}

TEST_F(Guncelleme, OkunamayanDosyaVeritabaninaDokunmaz) {
    liste_test::kayitlari_yaz({{"101", "ALİ VELİ", "9-A"}});
    const std::string once = liste_test::dokum();
    // A path that does not exist fails with a read error before any database work.
    EXPECT_THROW(eokul_pdf_ogrenci_guncelle((ev.yol() / "yok.pdf").string()), pdf_okuma::PdfOkumaHatasi);
    EXPECT_EQ(liste_test::dokum(), once);
}

// 1 GiB'a açılan 1 MB'lık PDF: sayfa sınırında reddedilir, hiçbir öğrenci değişmez.
TEST_F(Guncelleme, SisenPdfReddedilirVeritabaninaDokunmaz) {
    liste_test::kayitlari_yaz({{"101", "ALİ VELİ", "9-A"}});
    const std::string once = liste_test::dokum();
    const std::string bomba = (ev.yol() / "bomba.pdf").string();
    // The target size is 1 << 30 bytes, which is 1 GiB.
    fikstur::siskin_pdf_yaz(bomba, fikstur::Siskinlik::IcerikAkisi, std::size_t{1} << 30);
    // Reading stops at the page limit with SayfaSiniriAsildi, so the update never reaches the
    // database.
    EXPECT_THROW(eokul_pdf_ogrenci_guncelle(bomba), pdf_okuma::SayfaSiniriAsildi);
    EXPECT_EQ(liste_test::dokum(), once);
}

// Tamamlanmış ama hatalı yazılmış artımlı kayıt (startxref'i kaymış, yalnız
// %%EOF'u eksik, önünde baytlar, satır sonları CRLF; sonunda dolgu, çapraz
// başvuru akışlı da): numaraya göre
// güncelleme görüntüleyicilerin okuduğu yeni listeyle yapılır (okulda yeni
// listenin 60 öğrencisi var; 9001 eklenir, hiçbir ad eski listeye dönmez).
// Startxref'i kaymış çapraz başvuru akışlı kayıt bozuk olarak reddedilir;
// okul değişmez.
TEST_F(Guncelleme, HataliYazilmisArtimliKayitGoruntuleyicilerinOkudugu) {
    const std::string gecici = (ev.yol() / "gecici.pdf").string();
    // The two calls build the older and newer versions of the same list. artimli_kayit_yaz stores
    // the newer one as an incremental save over the older one.
    const auto eski_liste = liste_test::iki_surumlu_liste(false), yeni_liste = liste_test::iki_surumlu_liste(true);
    const fikstur::ArtimliKayit k = fikstur::artimli_kayit_yaz(gecici, eski_liste, yeni_liste);
    const std::string dosya = (ev.yol() / "liste.pdf").string();
    // Every variant is written to the same liste.pdf, so the error text below can name that file.
    auto guncelle = [&](const std::string& baytlar) {
        test::dosya_yaz(dosya, baytlar);
        return eokul_pdf_ogrenci_guncelle(dosya);
    };
    // Removing 9001 lets each variant add that student again and report exactly one addition.
    auto nakli_sil = [] {
        vt::Baglanti db;
        db.calistir("DELETE FROM ogrenciler WHERE okul_no = '9001'");
    };
    // The first load into the empty student table adds all 61 students of the newer list.
    ASSERT_EQ(guncelle(k.tam), liste_test::guncelleme_raporu(61, 0, 0));
    // This state is the reference that every readable variant below must reproduce exactly.
    const auto yeni = liste_test::ogrenciler();
    ASSERT_EQ(yeni.at("1000").adi_soyadi, "YENİ ÖĞRENCİ");
    ASSERT_EQ(yeni.at("1030").adi_soyadi, "ESKİ ÖĞRENCİ");
    // This is the same save written with a cross-reference stream instead of a table.
    const fikstur::ArtimliKayit a =
        fikstur::artimli_kayit_yaz(gecici, eski_liste, yeni_liste, fikstur::CaprazBasvuru::Akis);
    // okunan_haller derives readable byte variants from both saves. Each one must give the newer
    // list's state.
    for (const fikstur::KayitHali& h : fikstur::okunan_haller(k.tam, a.tam)) {
        SCOPED_TRACE(h.ad);
        nakli_sil();
        try {
            EXPECT_EQ(guncelle(h.baytlar), liste_test::guncelleme_raporu(1, 0, 0));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(liste_test::ogrenciler(), yeni);
    }
    nakli_sil();
    // The dump is taken after 9001 is removed, so every broken variant is compared against the
    // same state.
    const std::string once = liste_test::dokum();
    for (const fikstur::KayitHali& h : fikstur::bozuk_haller(a.tam)) {
        SCOPED_TRACE(h.ad);
        try {
            guncelle(h.baytlar);
            ADD_FAILURE() << "bozuk dosya okunmamalıydı";
        } catch (const pdf_okuma::PdfOkumaHatasi& e) {
            // The rejection text is the standard broken-PDF message for the file name alone.
            EXPECT_EQ(std::string(e.what()), pdf_okuma::bozuk_pdf_metni("liste.pdf"));
        }
        // The dumps are compared with ayni_dokum rather than with string equality.
        EXPECT_TRUE(liste_test::ayni_dokum(once, liste_test::dokum()));
    }
}
