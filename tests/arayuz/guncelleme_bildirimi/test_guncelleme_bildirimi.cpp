/*
 * Tests the update notification flow with a fake version checker and a fake URL opener. The
 * checker counts its calls, records when it first ran relative to window construction, and either
 * returns cevap or throws. The checks are started through the window's own startup hook
 * (AcilisDenetimi only) or by calling guncelleme_kontrolunu_baslat directly. Message boxes are
 * answered automatically with a fixed yes or no, and the tests check box titles and texts, the
 * links opened, and whether the window closed. Flags are reset in SetUp, and the fakes are cleared
 * in TearDown after background jobs and pending timers have been drained.
 */
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/guncelleme_bildirimi/guncelleme_bildirimi.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "platform/masaustu/masaustu.h"
#include "hazir_veritabani.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace gb = guncelleme_bildirimi;

namespace {

const char* LINK = "ms-windows-store://pdp/?ProductId=9NTEST";

// Expected texts for the optional and mandatory cases; neither contains the version number.
const QString ISTEGE_BAGLI_METIN =
    "Tovalin Sistemi'nin yeni bir sürümü yayınlandı!\n\nGüncelleme Notları:\nDağıtım ekranı hızlandı\n\n"
    "Windows arka planda sistemi otomatik güncelleyecektir. Beklemeden hemen şimdi Microsoft Store üzerinden "
    "güncellemek ister misiniz?";
const QString ZORUNLU_METIN =
    "Tovalin Sistemi'nin yeni bir sürümü yayınlandı!\n\nGüncelleme Notları:\nGüvenlik düzeltmesi\n\n"
    "Bu kritik bir güncellemedir ve programı kullanmaya devam edebilmek için yüklenmesi ZORUNLUDUR.\n\n"
    "Güncellemeyi almak için Microsoft Store'u açmak ister misiniz?";

struct GuncellemeBildirimi : ::testing::Test {
    test::GeciciEv ev;
    // Atomic because the checker is called from check threads, not the GUI thread.
    std::atomic<int> denetim{0};
    QElapsedTimer kurulus;                 // ana pencerenin kurulduğu andan beri
    // Stays -1 until the first check; only that first call stores its time.
    std::atomic<qint64> denetim_ani{-1};   // ilk denetimin kuruluştan sonraki ms'si
    // Default answer: a newer optional version with a single note line.
    GuncellemeSonucu cevap{true, "1.1.0", false, LINK, "Dağıtım ekranı hızlandı"};
    bool hata_firlat = false;
    std::vector<QString> acilan;
    std::unique_ptr<TovalinArayuz> p;

    void SetUp() override {
        test::veritabani_kur();
        gb::bayraklari_sifirla();
        gb::denetci_ayarla([this](const std::string& mevcut) {
            EXPECT_EQ(mevcut, "1.0.2.0");
            qint64 yok = -1;
            // Only the first call can swap -1 for the elapsed time; later calls fail the exchange
            // and leave it unchanged.
            denetim_ani.compare_exchange_strong(yok, kurulus.elapsed());
            ++denetim;
            if (hata_firlat) throw std::runtime_error("yüklenemedi");
            return cevap;
        });
        // Records each link instead of opening it and reports success.
        masaustu::acici_ayarla([this](const QString& a) {
            acilan.push_back(a);
            return true;
        });
        testing::internal::CaptureStdout();
        // The timer starts just before construction, so denetim_ani measures the delay from window
        // creation.
        kurulus.start();
        p = std::make_unique<TovalinArayuz>();
        testing::internal::GetCapturedStdout();
        // Ana pencerenin 3000 ms sonraki açılış denetimi yalnız onu sınayan
        // testte çalışır; ötekilerde (yüklü bir makinede test uzun sürerse)
        // araya girip denetim sayısını ve kutuları değiştirmesin.
        if (!acilis_denetimi()) p->baglam().guncelleme_kontrolu = [] {};
    }
    // Overridden by AcilisDenetimi to keep the window's own startup check.
    virtual bool acilis_denetimi() const { return false; }
    void TearDown() override {
        // The fakes are cleared first, so nothing created while the window is torn down calls into
        // this fixture.
        gb::denetci_ayarla({});
        masaustu::acici_ayarla({});
        p.reset();
        // Denetim iş parçacıkları ve bıraktıkları dönüşler sonraki teste taşmasın.
        EXPECT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
        EXPECT_TRUE(test::zamanlayicilar_calissin(0));
    }
    EkranBaglami& b() { return p->baglam(); }
};

struct AcilisDenetimi : GuncellemeBildirimi {
    bool acilis_denetimi() const override { return true; }
};

}  // namespace

TEST_F(AcilisDenetimi, KancaAcilistanSonraDenetlerVeIstegeBagliBildirimGosterir) {
    ASSERT_TRUE(kanca_bul("guncelleme_kontrolu"));
    kit::test::MesajYakalayici kutular(false);   // "Hayır"
    p->show();
    // Ana pencere kancayı 3000 ms sonra çağırır (kaba zamanlayıcı: en çok %5 erken).
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() > 0; }));
    EXPECT_EQ(denetim.load(), 1);
    // The 3000 ms delay minus the 5% early tolerance gives the 2850 ms lower bound.
    EXPECT_GE(denetim_ani.load(), 2850);
    EXPECT_EQ(kutular.son().baslik, "Yeni Güncelleme Mevcut");
    EXPECT_EQ(kutular.son().cozulen_tip, "askyesno");
    EXPECT_EQ(kutular.son().mesaj, ISTEGE_BAGLI_METIN);
    EXPECT_FALSE(kutular.son().mesaj.contains("1.1.0")) << "sürüm numarası metinde yok";
    // "Hayır": program sürer; bu çalışmada ikinci denetim ve bildirim yok.
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(acilan.empty());
    ASSERT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
    // After a notification has been shown, a second start and a direct popup trigger must both do
    // nothing: no job, one check, one box.
    gb::guncelleme_kontrolunu_baslat(b());
    gb::_guvenli_pop_up_tetikle(b(), "1.1.0", false, LINK, "x");
    EXPECT_EQ(arka_plan::calisan_is_sayisi(), 0);
    ASSERT_TRUE(test::zamanlayicilar_calissin(0));
    EXPECT_EQ(denetim.load(), 1);
    EXPECT_EQ(kutular.sayi(), 1);
    EXPECT_TRUE(gb::bildirim_gosterildi());
}

TEST_F(GuncellemeBildirimi, KutuVeIlerlemePenceresiAcikkenBekler) {
    kit::test::MesajYakalayici kutular(false);
    p->show();
    // Ana pencereye ait açık bir mesaj kutusu (üstsüz): bekler.
    auto* kutu = new OzelMesajKutusu("Bilgi", "Açık kutu");
    kutu->show();
    gb::guncelleme_kontrolunu_baslat(b());
    // Bir yoklama geçer: denetim yine başlamaz.
    ASSERT_TRUE(test::zamanlayicilar_calissin(gb::BEKLEME_MS));
    EXPECT_FALSE(gb::denetim_basladi());
    EXPECT_EQ(denetim.load(), 0);
    // İçe aktarmanın ilerleme penceresi (üstü ana pencere): yine bekler.
    auto* ilerleme = kit::ilerleme_penceresi(p.get(), {.baslik = "Lütfen Bekleyin", .metin = "Ders Programı Çözümleniyor...",
                                                       .cerceve = kit::IlerlemeCercevesi::Duz, .modal = true,
                                                       .boyut = QSize(380, 150)});
    // The box closes while the progress window is still open, so the progress window alone must
    // keep the check waiting.
    kutu->kapat(true);
    ASSERT_TRUE(test::zamanlayicilar_calissin(gb::BEKLEME_MS));
    EXPECT_FALSE(gb::denetim_basladi());
    // Deleting the progress window removes the last blocker.
    delete ilerleme;
    // İkisi de kapandı: bir sonraki yoklamada başlar, bildirim bir kez gösterilir.
    ASSERT_TRUE(test::bekle_ki([&] { return kutular.sayi() > 0; }));
    EXPECT_TRUE(gb::denetim_basladi());
    EXPECT_EQ(denetim.load(), 1);
    EXPECT_EQ(kutular.son().mesaj, ISTEGE_BAGLI_METIN);
}

TEST_F(GuncellemeBildirimi, GizliVeyaSimgeDurumundakiPencereBekler) {
    // A hidden window is not a quiet moment.
    EXPECT_FALSE(gb::sessiz_an_mi(p.get())) << "gizli";
    p->show();
    EXPECT_TRUE(gb::sessiz_an_mi(p.get()));
    p->showMinimized();
    // Checked only when the platform actually minimized the window.
    if (p->isMinimized()) EXPECT_FALSE(gb::sessiz_an_mi(p.get())) << "simge durumunda";
    p->showNormal();
    // Bir ekranın altında kurulan bildirim sayılmaz.
    auto* uyari = kit::otomatik_uyari_goster(p->ana_icerik, kit::uyari_varyantlari::ANA_PANO, "Bilgi", "x", 5000);
    ASSERT_TRUE(uyari);
    EXPECT_TRUE(gb::sessiz_an_mi(p.get()));
    // Ana pencereye bağlı pencere sayılır.
    AkilliToplevel bagli(p.get());
    bagli.show();
    EXPECT_FALSE(gb::sessiz_an_mi(p.get()));
}

TEST_F(GuncellemeBildirimi, ZorunluGuncellemeReddedilinceProgramBiter) {
    cevap = {true, "2.0", true, LINK, "Güvenlik düzeltmesi"};
    kit::test::MesajYakalayici kutular(false);   // "Hayır"
    p->show();
    // Starting inside exec lets the declined mandatory update end the event loop itself.
    QTimer::singleShot(0, p.get(), [this] { gb::guncelleme_kontrolunu_baslat(b()); });
    QTimer::singleShot(test::BEKLEME_SINIRI_MS, [] { QCoreApplication::exit(99); });   // güvenlik ağı
    // A result of 0 rather than 99 means the program ended on its own before the safety timer
    // fired.
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_EQ(kutular.sayi(), 1);
    EXPECT_EQ(kutular.son().baslik, "Zorunlu Güncelleme");
    EXPECT_EQ(kutular.son().mesaj, ZORUNLU_METIN);
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(acilan.empty());
}

TEST_F(GuncellemeBildirimi, KabulEdilenGuncellemeMagazayiAcipProgramiBitirir) {
    for (bool zorunlu : {false, true}) {
        // Flags are reset each round so the earlier shown notification does not suppress the next
        // one.
        gb::bayraklari_sifirla();
        acilan.clear();
        cevap = {true, "2.0", zorunlu, LINK, "Güvenlik düzeltmesi"};
        kit::test::MesajYakalayici kutular(true);   // "Evet"
        p->show();
        QTimer::singleShot(0, p.get(), [this] { gb::guncelleme_kontrolunu_baslat(b()); });
        QTimer::singleShot(test::BEKLEME_SINIRI_MS, [] { QCoreApplication::exit(99); });
        EXPECT_EQ(QApplication::exec(), 0) << zorunlu;
        ASSERT_EQ(kutular.sayi(), 1);
        EXPECT_EQ(kutular.son().baslik, zorunlu ? "Zorunlu Güncelleme" : "Yeni Güncelleme Mevcut");
        // Accepting opens the link exactly once in both the optional and the mandatory case.
        EXPECT_EQ(acilan, std::vector<QString>{LINK});
        EXPECT_FALSE(p->isVisible());
    }
}

TEST_F(GuncellemeBildirimi, YeniSurumYoksaYaDaHataOlursaSessiz) {
    kit::test::MesajYakalayici kutular;
    p->show();
    // No newer version: one check runs and no box appears.
    cevap = {false, "1.0.2.0", false, LINK, ""};
    gb::guncelleme_kontrolunu_baslat(b());
    ASSERT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
    ASSERT_TRUE(test::zamanlayicilar_calissin(0));
    EXPECT_EQ(denetim.load(), 1);
    EXPECT_EQ(kutular.sayi(), 0);

    // Resetting flags lets the second start run a fresh check, which throws.
    gb::bayraklari_sifirla();
    hata_firlat = true;
    testing::internal::CaptureStdout();
    gb::guncelleme_kontrolunu_baslat(b());
    ASSERT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
    ASSERT_TRUE(test::zamanlayicilar_calissin(0));
    EXPECT_EQ(denetim.load(), 2);
    // The thrown error is swallowed without printing anything or closing the window.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(kutular.sayi(), 0);
    EXPECT_TRUE(p->isVisible());
}
