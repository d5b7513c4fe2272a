// Boş salon şablonları: salon listesi, şablon salonun atlanması, sıra,
// sayfalama (sekiz salon bir sayfa), harf çevirisi, dosyanın yerine yazılması,
// yazılamayan dosya, uyarı kutusu, başarı bildirimi ve salon ekranının butonu.
#include "servisler/form_taslagi/form_taslagi.h"

#include "arayuz/pencere_kiti/test_kancalari.h"
#include "platform/pdf_duzen/pdf_duzen.h"
#include "platform/pdf_duzen/pdf_inceleme.h"
#include "ortak/test_yardimci.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "ui/bos_sablon/bos_sablon.h"
#include "ui/salon_tasarim/salon_tasarim.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QByteArray oku(const std::string& yol) {
    QFile f(QString::fromStdString(yol));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

std::vector<std::string> sayfalar(const std::string& yol) {
    std::vector<std::string> s;
    std::stringstream ss(inceleme::pdftotext(yol));
    std::string parca;
    while (std::getline(ss, parca, '\f')) s.push_back(parca);
    if (!s.empty() && s.back().find_first_not_of(" \n") == std::string::npos) s.pop_back();
    return s;
}

// Açık başarı bildirimleri: (başlık, mesaj, boyut); toplanan pencereler kapanır.
struct Bildirim {
    QString baslik, ust, mesaj;
    QSize boyut;
};
std::vector<Bildirim> bildirimleri_topla() {
    std::vector<Bildirim> v;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != "formTaslagiBildirimi" || !w->isVisible()) continue;
        auto* ust = w->findChild<QLabel*>("bildirimBaslik");
        auto* alt = w->findChild<QLabel*>("bildirimMesaj");
        v.push_back({w->windowTitle(), ust ? ust->text() : "", alt ? alt->text() : "", w->size()});
        w->hide();
        w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return v;
}

// Salon ekranını gösterir ve "Boş Şablonları Yazdır (PDF)" butonunu döner.
QPushButton* sablon_butonu(SalonTasarimEkrani& ekran) {
    ekran.resize(1200, 800);
    ekran.show();
    for (auto* b : ekran.findChildren<QPushButton*>())
        if (b->text() == "Boş Şablonları Yazdır (PDF)") return b;
    return nullptr;
}

class FormTaslagi : public ::testing::Test {
protected:
    void SetUp() override {
        kayit_merkezi_yukle();
        veritabanini_hazirla();   // boş tabloda şablon salon "Salon-1" kurulur
        eski_acici_ = pdf_acici_kur([this](const std::string& yol) { acilanlar_.push_back(yol); });
    }
    void TearDown() override {
        pdf_acici_kur(eski_acici_);
        bildirimleri_topla();
    }
    void salon_ekle(const std::vector<std::string>& adlar) {
        vt::Baglanti b;
        for (const auto& ad : adlar)
            b.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {ad});
    }

    test::GeciciEv ev_;
    PdfAcici eski_acici_;
    std::vector<std::string> acilanlar_;
};

}  // namespace

TEST_F(FormTaslagi, SalonYoksaUyari) {
    salon_ekle({"salon 1", "SALON1", "Salon - 1"});   // hepsi şablon salon sayılır
    kit::test::MesajYakalayici mesajlar;
    form_taslagi_hazirla();
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, "Uyarı");
    EXPECT_EQ(mesajlar.son().mesaj, "Sistemde şablonu oluşturulacak salon bulunamadı.");
    EXPECT_EQ(mesajlar.son().tip, "warning");
    EXPECT_FALSE(fs::exists(form_taslagi_dosya_yolu()));
    EXPECT_TRUE(acilanlar_.empty());
    EXPECT_TRUE(bildirimleri_topla().empty());
}

TEST_F(FormTaslagi, SiraSayfalamaVeMetin) {
    const std::string yol = form_taslagi_dosya_yolu();
    EXPECT_EQ(fs::path(yol), fs::path(ARSIV_GENEL()) / "Bos_Salon_Planlari_Sablonu.pdf");
    salon_ekle({"Salon-2", "10-B", "KONFERANS", "salon 1", "Salon-10", "9-A", "Kütüphane", "10-A", "Salon 12"});
    test::dosya_yaz(yol, "ESKI");

    // Sekiz salon: tek sayfa, dört çift.
    form_taslagi_hazirla();
    ASSERT_EQ(oku(yol).left(5), "%PDF-");
    EXPECT_EQ(acilanlar_, std::vector<std::string>{yol});
    auto b = bildirimleri_topla();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].baslik, "Başarılı");
    EXPECT_EQ(b[0].ust, "✅ Başarılı");
    EXPECT_EQ(b[0].boyut, QSize(380, 180));
    EXPECT_EQ(b[0].mesaj, QString::fromStdString("Tüm salonlar için boş oturma planı şablonları oluşturuldu.\n\nDosya, Arşiv klasörüne '" +
                                                 yol + "' adıyla kaydedildi."));
    EXPECT_EQ(inceleme::Pdf(oku(yol)).sayfa_sayisi(), 1);
    // Sıra: 9-A, 10-A, 10-B, sonra numarasızlar Türkçe sırayla (Salon-10, Salon-2'den önce).
    // Dokuzuncu salon ikinci sayfaya tek başına geçer.
    const std::vector<std::string> sira = {"9-A", "10-A", "10-B", "KONFERANS", "Kütüphane", "Salon 12", "Salon-10", "Salon-2"};
    salon_ekle({"Salon-3"});
    form_taslagi_hazirla();
    bildirimleri_topla();
    const auto s = sayfalar(yol);
    inceleme::Pdf pdf(oku(yol));
    // Gözle bakmak için bir kopya derleme klasörüne.
    const fs::path ornek = test::derleme_koku() / "tests" / "belge_ornekleri";
    fs::create_directories(ornek);
    fs::copy_file(yol, ornek / "bos_sablon.pdf", fs::copy_options::overwrite_existing);
    ASSERT_EQ(pdf.sayfa_sayisi(), 2);
    ASSERT_EQ(s.size(), 2u);
    const std::string NOT = "Sıra olmayan yerlere çarpı (X) atarak Sınav Salonu Oturma Planlarını hazırlayabilirsiniz.";
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(pdf.boyut(i).width(), pdf.boyut(i).height());
        // Her sayfa notla başlar: not sayfanın en üstündeki metin.
        const QRectF n = pdf.ifade(i, NOT);
        ASSERT_FALSE(n.isNull()) << s[i];
        for (const auto& k : pdf.kutular(i)) EXPECT_GE(k.yer.top(), n.top() - 0.5) << k.metin;
    }
    // Programla gelen Arimo yüzü: Türkçe harfler olduğu gibi basılır (harf
    // çevirisi yok), PDF'e yalnız o yüz gömülür.
    EXPECT_EQ(pdf.kac_kez(0, "ÖĞRETMEN"), 8);
    EXPECT_EQ(pdf.kac_kez(1, "ÖĞRETMEN"), 1);   // dokuzuncu salon tek başına
    EXPECT_FALSE(pdf.ifade(1, "ÖĞRETMEN MASASI / YAZI TAHTASI").isNull()) << s[1];
    for (const auto& sayfa : s) {
        EXPECT_EQ(sayfa.find("OGRETMEN"), std::string::npos) << sayfa;
        EXPECT_EQ(sayfa.find("Sira olmayan"), std::string::npos) << sayfa;
    }
    EXPECT_NE(s[0].find("Kütüphane SINAV SALONU OTURMA PLANI"), std::string::npos) << s[0];
    const auto yuzler = inceleme::yazi_yuzleri(yol);
    ASSERT_EQ(yuzler.size(), 1u);
    EXPECT_EQ(yuzler[0].ad, "Arimo-Bold");
    EXPECT_TRUE(yuzler[0].gomulu);
    EXPECT_TRUE(yuzler[0].unicode);
    // Dokuzuncu salon ikinci sayfada, notun altında, sol sütunda.
    const QRectF s3 = pdf.ifade(1, "Salon-3 SINAV SALONU OTURMA PLANI");
    ASSERT_FALSE(s3.isNull()) << s[1];
    EXPECT_GT(s3.top(), pdf.ifade(1, NOT).bottom());
    EXPECT_LT(s3.right(), pdf.boyut(1).width() / 2);
    // Sıra, sayfadaki konumlarla: bir çiftin iki salonu aynı yükseklikte,
    // sıradaki solda; çiftler yukarıdan aşağı.
    std::vector<QRectF> r;
    for (const auto& ad : sira) {
        r.push_back(pdf.ifade(0, ad + " SINAV SALONU OTURMA PLANI"));
        ASSERT_FALSE(r.back().isNull()) << ad;
    }
    for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_NEAR(r[2 * c].top(), r[2 * c + 1].top(), 1.0) << sira[2 * c];
        EXPECT_LT(r[2 * c].right(), r[2 * c + 1].left()) << sira[2 * c];
        if (c > 0) EXPECT_GT(r[2 * c].top(), r[2 * c - 1].bottom() + 100) << sira[2 * c];
    }
    // Sıralama, kutudaki konumlarla: 9-A solda, 10-A sağda aynı satırda; 10-B altta.
    const QRectF a9 = pdf.kutu(0, "9-A"), a10 = pdf.kutu(0, "10-A"), b10 = pdf.kutu(0, "10-B");
    EXPECT_NEAR(a9.top(), a10.top(), 1.0);
    EXPECT_LT(a9.left(), a10.left());
    EXPECT_GT(b10.top(), a9.top() + 100);
    // Şablon salon formu yok; ızgara: harfler A-F ve sıra numaraları 1-7, her salonda.
    for (const auto& sayfa : s) EXPECT_EQ(sayfa.find("Salon-1 "), std::string::npos);
    EXPECT_EQ(pdf.kac_kez(0, "F"), 8);
    EXPECT_EQ(pdf.kac_kez(0, "7"), 8);
}

// Yazılamayan dosya: hata kullanıcıya gösterilecek kendi metniyle dışarı
// çıkar (dosya açık, yazma izni yok, disk dolu ayrı), eski dosya kalır, ne
// açılır ne bildirilir.
TEST_F(FormTaslagi, YazilamayanDosyaNedeniyleHataVerir) {
    salon_ekle({"9-A"});
    const std::string yol = form_taslagi_dosya_yolu();
    test::dosya_yaz(yol, "ESKI");
    auto dene = [&]() -> std::pair<std::optional<pdf::YazmaHatasiTuru>, std::string> {
        try {
            form_taslagi_hazirla();
        } catch (const pdf::PdfYazmaHatasi& h) {
            return {h.tur(), h.what()};
        }
        return {std::nullopt, ""};
    };
    // Başka programın kilidi altındaki dosya.
    {
        const int fd = ::open(yol.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        const auto [tur, metin] = dene();
        ::close(fd);
        EXPECT_EQ(tur, pdf::YazmaHatasiTuru::DOSYA_KULLANIMDA);
        EXPECT_EQ(metin, "'Bos_Salon_Planlari_Sablonu.pdf' isimli dosya şu anda başka bir programda açık olduğu için "
                         "üzerine yazılamıyor.\n\nLütfen açık olan dosyayı kapatıp tekrar deneyin.");
    }
    // Yazma izni yok / disk dolu (yazıcının kancasıyla; root izinleri aşar).
    const std::vector<std::tuple<pdf::YazmaAdimi, int, pdf::YazmaHatasiTuru, std::string>> durumlar = {
        {pdf::YazmaAdimi::GECICI_DOSYA, EACCES, pdf::YazmaHatasiTuru::ERISIM_REDDI, "yazma izni yok"},
        {pdf::YazmaAdimi::YAZMA, ENOSPC, pdf::YazmaHatasiTuru::DISK_DOLU, "diskte yeterli boş yer yok"}};
    for (const auto& [adim, kod, beklenen, ifade] : durumlar) {
        pdf::yazma_kancasi_kur([adim = adim, kod = kod](pdf::YazmaAdimi a, const std::string&) { return a == adim ? kod : 0; });
        const auto [tur, metin] = dene();
        pdf::yazma_kancasi_kur(nullptr);
        EXPECT_EQ(tur, beklenen);
        EXPECT_EQ(metin.rfind("'Bos_Salon_Planlari_Sablonu.pdf' isimli dosya kaydedilemedi: ", 0), 0u) << metin;
        EXPECT_NE(metin.find(ifade), std::string::npos) << metin;
    }
    EXPECT_EQ(oku(yol), "ESKI");
    EXPECT_TRUE(acilanlar_.empty());
    EXPECT_TRUE(bildirimleri_topla().empty());
}

// Görüntüleyici başlatılamazsa ortak ileti: dosya kaydedildi, yeri, otomatik
// açılamadı. Başarı bildirimi yine gösterilir.
TEST_F(FormTaslagi, GoruntuleyiciYoksaOrtakIleti) {
    salon_ekle({"9-A"});
    pdf_acici_kur([](const std::string&) { throw std::runtime_error("xdg-open başlatılamadı"); });
    kit::test::MesajYakalayici mesajlar;
    testing::internal::CaptureStdout();
    form_taslagi_hazirla();
    testing::internal::GetCapturedStdout();
    const std::string yol = form_taslagi_dosya_yolu();
    EXPECT_EQ(oku(yol).left(5), "%PDF-");
    ASSERT_EQ(mesajlar.sayi(), 1);
    EXPECT_EQ(mesajlar.son().baslik, pdf_acilamadi_basligi());
    EXPECT_EQ(mesajlar.son().mesaj, pdf_acilamadi_mesaji(yol));
    EXPECT_TRUE(mesajlar.son().mesaj.contains(QString::fromStdString(yol)));
    EXPECT_EQ(bildirimleri_topla().size(), 1u);
}

// Modül yüklenince salon ekranının butonu bu üreticiyi çağırır.
TEST_F(FormTaslagi, SalonEkraniButonu) {
    salon_ekle({"9-A", "9-B"});
    ASSERT_TRUE(bos_sablon_kancasi());
    SalonTasarimEkrani ekran;
    QPushButton* buton = sablon_butonu(ekran);
    ASSERT_NE(buton, nullptr);
    EXPECT_TRUE(buton->isEnabled());
    // Çift tıklama (art arda iki tıklama) tek PDF yazar ve tek kez açar.
    QTest::mouseClick(buton, Qt::LeftButton);
    QTest::mouseClick(buton, Qt::LeftButton);
    EXPECT_EQ(acilanlar_.size(), 1u);
    EXPECT_EQ(oku(form_taslagi_dosya_yolu()).left(5), "%PDF-");
    EXPECT_EQ(bildirimleri_topla().size(), 1u);
    ASSERT_TRUE(test::bekle_ki([&] { return buton->isEnabled(); }));
    const auto s = sayfalar(form_taslagi_dosya_yolu());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NE(s[0].find("9-B SINAV SALONU OTURMA PLANI"), std::string::npos);
}

// Açık kalan bir görüntüleyici (masaüstü yokken xdg-open onu ön planda
// çalıştırır) pencereyi bekletmez: tıklama görüntüleyici açıkken döner,
// bildirim görünür ve pencere tepki verir; ileti yoktur.
TEST_F(FormTaslagi, AcikKalanGoruntuleyiciPencereyiBekletmez) {
    salon_ekle({"9-A"});
    pdf_acici_kur({});   // gerçek açıcı, sahte xdg-open ile
    test::SahteXdgOpen xdg(ev_.yol() / "xdg", test::SahteXdgOpen::Tur::AcikKalir);
    kit::test::MesajYakalayici mesajlar;
    SalonTasarimEkrani ekran;
    QPushButton* buton = sablon_butonu(ekran);
    ASSERT_NE(buton, nullptr);
    QTest::mouseClick(buton, Qt::LeftButton);
    EXPECT_FALSE(xdg.bitti());
    ASSERT_TRUE(test::bekle_ki([&] { return xdg.basladi(); }));
    EXPECT_EQ(test::dosya_oku(xdg.argumanlar()), "1\n" + form_taslagi_dosya_yolu() + "\n");
    ekran.repaint();
    ASSERT_TRUE(test::bekle_ki([&] { return buton->isEnabled(); }));
    QTest::mouseClick(buton, Qt::LeftButton);   // pencere tepki verir: ikinci baskı da yazılır
    EXPECT_FALSE(xdg.bitti());
    EXPECT_EQ(bildirimleri_topla().size(), 2u);
    EXPECT_EQ(mesajlar.sayi(), 0);
    xdg.durdur();
    EXPECT_TRUE(test::bekle_ki([&] { return xdg.bitti(); }));
    EXPECT_EQ(mesajlar.sayi(), 0);
}
