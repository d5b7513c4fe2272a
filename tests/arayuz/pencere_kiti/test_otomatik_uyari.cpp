/*
 * Tests the non-modal, self-closing notifications made by otomatik_uyari_goster, each shaped by a
 * UyariVaryanti from kit::uyari_varyantlari. uyari_gorunumu maps a title to a colour and symbol
 * for a variant, and takvim_uyari_yuksekligi gives the height that depends on the text. The tests
 * then check duration, size and layout, deletion when the timer runs out and when the parent is
 * deleted, and that every program notification text fits. Notifications created with a 60000 ms
 * duration are deleted by hand, so no timer closes them during a check.
 */
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "ortak/bildirim_metinleri.h"
#include "ortak/test_yardimci.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

using namespace kit;
namespace v = kit::uyari_varyantlari;

TEST(OtomatikUyari, BasliktanRenkVeSembol) {
    // The table encodes the matching rules: an info word outranks a success word, matching is case
    // sensitive, some words are recognised only on some variants, and on DERS_YONETIM a title with
    // no recognised word falls back to red with the warning symbol.
    const QString yesil = "#2b9348", kirmizi = "#ae3a3a", amber = "#d48c00";
    const struct {
        const UyariVaryanti* varyant;
        const char* baslik;
        QString renk;
        const char* sembol;
    } tablo[] = {
        {&v::DERS_YONETIM, "Hata", kirmizi, "⚠️"},
        {&v::DERS_YONETIM, "Başarılı", yesil, "✅"},
        {&v::DERS_YONETIM, "Bilgi", "#1f538d", "ℹ️"},
        {&v::ANA_PANO, "Bilgi", "#3498db", "ℹ️"},
        {&v::RAPOR, "Uyarı", amber, "⚠️"},
        {&v::DAGITIM, "Oturum Yüklendi", "#1f538d", "ℹ️"},
        {&v::DERS_YONETIM, "Başarılı Bilgi", "#1f538d", "ℹ️"},  // bilgi üstün gelir
        {&v::DAGITIM, "Oturum Uyarı", amber, "⚠️"},
        {&v::OGRENCI_YONETIM, "Uyarı", kirmizi, "⚠️"},           // öğrenci ekranında ikinci kural yok
        {&v::OGRENCI_YONETIM, "Bilgi", kirmizi, "⚠️"},
        {&v::OGRENCI_YONETIM, "Başarılı", yesil, "✅"},
        {&v::SISTEM_AYARLARI, "Sistem Güncel", "#1f538d", "ℹ️"},
        {&v::SISTEM_AYARLARI, "Bağlantı Hatası", kirmizi, "⚠️"},
        {&v::DERS_YONETIM, "Sistem Güncel", kirmizi, "⚠️"},      // "Güncel" yalnız destek ekranında
        {&v::DERS_YONETIM, "BAŞARILI", kirmizi, "⚠️"},            // büyük/küçük harf duyarlı
        {&v::SINAV_PROGRAMI, "Geri Alındı", "#1f538d", "ℹ️"},
        {&v::SINAV_PROGRAMI, "Uyarı: Geri Alındı", amber, "⚠️"},
        {&v::SINAV_PROGRAMI, "Kaydetme Başarılı", yesil, "✅"},
        {&v::SINAV_PROGRAMI, "Hata", kirmizi, "⚠️"},
    };
    for (const auto& t : tablo) {
        SCOPED_TRACE(t.baslik);
        const UyariGorunumu g = uyari_gorunumu(QString::fromUtf8(t.baslik), *t.varyant);
        EXPECT_EQ(g.renk, t.renk);
        EXPECT_EQ(g.sembol, QString::fromUtf8(t.sembol));
    }
}

TEST(OtomatikUyari, TakvimBildirimininYuksekligi) {
    // From the six-line and fourteen-line cases, each extra newline adds 16 px (200 to 328 across
    // eight more newlines); short texts stay at 160, and 45 copies of a Turkish letter count as 45
    // characters.
    EXPECT_EQ(takvim_uyari_yuksekligi("a\nb\nc\nd\ne\nf"), 200);           // beş satır sonu
    EXPECT_EQ(takvim_uyari_yuksekligi(QString(100, 'x')), 160);            // L = 2
    EXPECT_EQ(takvim_uyari_yuksekligi(QString("x\n").repeated(13) + "x"), 328);  // on dört satır
    EXPECT_EQ(takvim_uyari_yuksekligi(""), 160);
    EXPECT_EQ(takvim_uyari_yuksekligi(QString(45, QChar(0x015F))), 160);   // Türkçe harf tek karakter
}

TEST(OtomatikUyari, VaryantlarinSureVeBoyutlari) {
    const struct {
        const UyariVaryanti* v;
        int sure, genislik, sarma;
    } tablo[] = {
        {&v::DERS_YONETIM, 3000, 400, 340},     {&v::OGRENCI_YONETIM, 3000, 400, 340},
        {&v::OGRETMEN_YONETIM, 3000, 400, 340}, {&v::SALON_TASARIM, 3000, 400, 340},
        {&v::RAPOR, 3000, 400, 340},            {&v::GOZETMEN_GUNCELLE, 3500, 400, 340},
        {&v::DAGITIM, 3500, 400, 340},          {&v::KISISEL_SINAV, 3500, 400, 340},
        {&v::SISTEM_AYARLARI, 3500, 400, 340},  {&v::ANA_PANO, 3000, 400, 340},
        {&v::SINAV_PROGRAMI, 3500, 420, 360},
    };
    // One parent is reused; each notification is deleted before the next, so none are left over.
    QWidget ekran;
    for (const auto& t : tablo) {
        QPointer<OtomatikUyari> u = otomatik_uyari_goster(&ekran, *t.v, "Başarılı", "Kayıt tamam.");
        ASSERT_TRUE(u);
        EXPECT_EQ(u->sure(), t.sure);
        EXPECT_EQ(u->width(), t.genislik);
        // For this short text, variants that size to the text come out at 160 px and the
        // fixed-height ones at 180 px.
        EXPECT_EQ(u->height(), t.v->yukseklik_metne_gore ? 160 : 180);
        EXPECT_LE(u->mesaj_etiketi()->width(), t.sarma);
        delete u.data();
    }
    // Öğrenci ekranı süre almaz: her zaman 3000.
    QPointer<OtomatikUyari> u = otomatik_uyari_goster(&ekran, v::OGRENCI_YONETIM, "Hata", "x", 9000);
    // OGRENCI_YONETIM ignores the 9000 ms passed in.
    EXPECT_EQ(u->sure(), 3000);
    delete u.data();
}

TEST(OtomatikUyari, GorunumYerlesimVeMetin) {
    QWidget ekran;
    kit::test::UyariYakalayici y;
    QPointer<OtomatikUyari> u = otomatik_uyari_goster(&ekran, v::SINAV_PROGRAMI, "Başarılı",
                                                      "Satır 1\nSatır 2\nSatır 3\nSatır 4\nSatır 5\nSatır 6", 5000);
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->isVisible());
    // The position is 20 px from the primary screen's top-left, not the parent's; the six-line
    // text gives 200 px, the same value takvim_uyari_yuksekligi gives for six lines.
    const QPoint kose = QGuiApplication::primaryScreen()->geometry().topLeft();
    EXPECT_EQ(u->geometry(), QRect(kose + QPoint(20, 20), QSize(420, 200)));
    EXPECT_EQ(u->windowTitle(), "Başarılı");
    EXPECT_EQ(u->baslik_etiketi()->text(), "✅ Başarılı");
    ::test::baslik_okunur(u->baslik_etiketi(), "#2b9348", renkler::renk(renkler::RENK_POPUP_ARKAPLAN));
    EXPECT_EQ(u->baslik_etiketi()->font().pixelSize(), 14);
    EXPECT_TRUE(u->baslik_etiketi()->font().bold());
    EXPECT_EQ(u->mesaj_etiketi()->text(), "Satır 1\nSatır 2\nSatır 3\nSatır 4\nSatır 5\nSatır 6");
    EXPECT_EQ(u->mesaj_etiketi()->font().pixelSize(), 12);
    EXPECT_TRUE(u->mesaj_etiketi()->alignment() & Qt::AlignHCenter);
    // Panel pencerenin kenarından 15 px içeride.
    EXPECT_EQ(u->panel()->geometry(), QRect(15, 15, 420 - 30, 200 - 30));
    // Modal değil, çerçevesiz, en üstte; ekranın çocuğu.
    EXPECT_EQ(u->windowModality(), Qt::NonModal);
    EXPECT_TRUE(u->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(u->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(u->parentWidget(), &ekran);
    // The UyariYakalayici records the shown notification together with its duration and symbol.
    ASSERT_EQ(y.sayi(), 1);
    EXPECT_EQ(y.son().sure, 5000);
    EXPECT_EQ(y.son().sembol, "✅");
}

TEST(OtomatikUyari, SuresiDolunaKendiKapanirUstUsteBinenlerAyriAyri) {
    QWidget ekran;
    // Both are placed at the same spot, so each must close on its own timer without taking the
    // other with it.
    QPointer<OtomatikUyari> kisa = otomatik_uyari_goster(&ekran, v::DERS_YONETIM, "Hata", "bir", 60);
    QPointer<OtomatikUyari> uzun = otomatik_uyari_goster(&ekran, v::DERS_YONETIM, "Bilgi", "iki", 1500);
    ASSERT_TRUE(kisa && uzun);
    EXPECT_EQ(kisa->pos(), uzun->pos());  // aynı yerde üst üste
    // Kısa olan giderken uzun olan yerinde durur (makine ne kadar yavaş olursa olsun).
    std::optional<bool> uzun_duruyordu;
    // The destroyed handler records uzun's state at the moment kisa is deleted, not after bekle_ki
    // returns.
    QObject::connect(kisa.data(), &QObject::destroyed, [&] { uzun_duruyordu = !uzun.isNull(); });
    EXPECT_TRUE(::test::bekle_ki([&] { return kisa.isNull(); }));
    EXPECT_EQ(uzun_duruyordu, true);
    EXPECT_TRUE(::test::bekle_ki([&] { return uzun.isNull(); }));
}

TEST(OtomatikUyari, EkranYokOlunucaBildirimDeGiderCokmez) {
    auto ekran = std::make_unique<QWidget>();
    QPointer<OtomatikUyari> u = otomatik_uyari_goster(ekran.get(), v::DAGITIM, "Başarılı", "x", 50);
    QPointer<OtomatikUyari> u2 = otomatik_uyari_goster(ekran.get(), v::DAGITIM, "Hata", "y");
    ASSERT_TRUE(u && u2);
    // Deleting the parent deletes both children, including the one whose 50 ms timer is still
    // pending.
    ekran.reset();
    EXPECT_TRUE(u.isNull());
    EXPECT_TRUE(u2.isNull());
    // Bildirimin zamanlayıcısının zamanı geçer; hiçbir şey olmaz.
    EXPECT_TRUE(::test::zamanlayicilar_calissin(50));
}


// Programın gösterebileceği her bildirim metni, her bildirim türünün kendi
// boyutunda yerleştirildiğinde tamamen görünür: sığmayan metin bildirimi
// uzatır, uzun sözcük (dosya yolu) sarılır; hiçbir söz kesilmez.
TEST(OtomatikUyari, HerBildirimMetniTamamenGorunur) {
    QWidget ekran;
    const UyariVaryanti* varyantlar[] = {&v::DERS_YONETIM, &v::OGRENCI_YONETIM, &v::OGRETMEN_YONETIM, &v::SALON_TASARIM,
                                         &v::RAPOR,        &v::GOZETMEN_GUNCELLE, &v::DAGITIM,        &v::KISISEL_SINAV,
                                         &v::SISTEM_AYARLARI, &v::ANA_PANO,     &v::SINAV_PROGRAMI};
    for (const UyariVaryanti* var : varyantlar)
        for (const QString& metin : ::test::program_bildirimleri()) {
            // Each of the eleven variants is paired with every program notification text;
            // tamami_gorunur checks that the title and message are fully shown and the panel stays
            // inside the window.
            QPointer<OtomatikUyari> u = otomatik_uyari_goster(&ekran, *var, "Kapasite Yetersiz", metin, 60000);
            ASSERT_TRUE(u);
            ::test::tamami_gorunur(u, u->mesaj_etiketi(), u->baslik_etiketi(), metin);
            EXPECT_TRUE(QRect(QPoint(0, 0), u->size()).contains(u->panel()->geometry()));
            // The height never drops below the variant's base: the text-derived height for
            // variants sized by text, otherwise the fixed yukseklik.
            EXPECT_GE(u->height(), var->yukseklik_metne_gore ? takvim_uyari_yuksekligi(metin) : var->yukseklik);
            delete u.data();
        }
    // Başlığın durum rengi iki temada da panelin zemininde okunur (tonu aynı).
    const renkler::Gorunum onceki = renkler::gorunum();
    for (const auto g : {renkler::Gorunum::Acik, renkler::Gorunum::Koyu})
        for (const char* baslik : {"Başarılı", "Hata", "Uyarı", "Bilgi"})
            for (const UyariVaryanti* var : {&v::DERS_YONETIM, &v::ANA_PANO, &v::SINAV_PROGRAMI}) {
                renkler::gorunum_ayarla(g);
                QPointer<OtomatikUyari> u = otomatik_uyari_goster(&ekran, *var, baslik, "x", 60000);
                // The colour the notification chose is read back and checked for contrast against
                // the popup background of the current appearance.
                const QByteArray renk = u->gorunum().renk.toLatin1();
                ::test::baslik_okunur(u->baslik_etiketi(), renk.constData(), renkler::renk(renkler::RENK_POPUP_ARKAPLAN));
                delete u.data();
            }
    renkler::gorunum_ayarla(onceki);
    // Kısa metin verilen boyutta kalır.
    QPointer<OtomatikUyari> u = otomatik_uyari_goster(&ekran, v::DERS_YONETIM, "Başarılı", "Kayıt tamam.");
    // 400×180 is the DERS_YONETIM size from the duration table, so a short text leaves it
    // unchanged.
    EXPECT_EQ(u->size(), QSize(400, 180));
    delete u.data();
}
