// Kullanıcı girdisi dışındaki olayları işleyen yardımcı (kit::girdisiz_olaylari_isle):
// X11'de (xcb) yardımcı çalışırken gelen pencere yöneticisi kapatma isteği
// (WM_DELETE_WINDOW) Qt'ce girdi sayılıp bir kenara ayrılır; yardımcı
// döndükten sonra olay döngüsü onu işlemelidir (ikinci bir kapatma isteği ya
// da başka bir X olayı beklenmeden). Davranış yalnız xcb'de vardır: test
// kendi Xvfb ekranını açar (pencere yöneticisi gerekmez: istek pencereye
// doğrudan gönderilir) ve kendini o ekranda bir alt süreçte yeniden
// çalıştırır. Xvfb kurulu değilse test atlanır.
#include "arayuz/pencere_kiti/girdisiz_olaylar.h"
#include "x11_iletisi.h"
#include "xvfb_ekrani.h"
#include "test_yardimci.h"

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr const char* ALT_SUREC_ORTAMI = "TOVALIN_XCB_ALT_SUREC";
// Yalnız takılmaya karşı emniyet: beklemeler olayın kendisinde biter.
constexpr int SINIR_MS = test::BEKLEME_SINIRI_MS;

class KapanisSayan : public QWidget {
public:
    int kapanis = 0;
    std::function<void()> kapaninca;

protected:
    void closeEvent(QCloseEvent* olay) override {
        ++kapanis;
        olay->accept();
        if (kapaninca) kapaninca();
    }
};

// Pencereye gelen işaret iletisini (WM_DELETE_WINDOW'dan hemen sonra
// gönderilen, girdi sayılmayan bir istemci iletisi) görür: görüldüyse ondan
// önce gelen kapatma isteği de Qt'nin eline geçmiştir.
class IsaretGozcusu : public QAbstractNativeEventFilter {
public:
    explicit IsaretGozcusu(xcb_atom_t isaret) : isaret_(isaret) {}
    bool goruldu = false;
    bool nativeEventFilter(const QByteArray& tur, void* ileti, qintptr*) override {
        if (tur != "xcb_generic_event_t") return false;
        auto* olay = static_cast<xcb_generic_event_t*>(ileti);
        if ((olay->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        if (reinterpret_cast<xcb_client_message_event_t*>(olay)->type != isaret_) return false;
        goruldu = true;
        return true;
    }

private:
    xcb_atom_t isaret_;
};

// Alt süreç: xcb ekranında bir pencere açar, ona WM_DELETE_WINDOW ve bir
// işaret iletisi gönderir, işaret görülene dek yardımcıyı çalıştırır, sonra
// sıradan olay döngüsünde kapatmanın işlenmesini bekler.
void alt_surecte_dene() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr) << "xcb platformu bekleniyordu: " << QGuiApplication::platformName().toStdString();
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t isaret = test::x11_atomu(c, "TOVALIN_TEST_ISARETI");
    ASSERT_NE(isaret, static_cast<xcb_atom_t>(XCB_ATOM_NONE));

    KapanisSayan pencere;
    pencere.resize(200, 120);
    pencere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pencere, SINIR_MS));
    QCoreApplication::processEvents();

    IsaretGozcusu gozcu(isaret);
    qApp->installNativeEventFilter(&gozcu);
    const auto kimlik = static_cast<xcb_window_t>(pencere.winId());
    test::kapatma_istegi_gonder(c, kimlik);
    test::istemci_iletisi_gonder(c, kimlik, isaret, 0);
    xcb_flush(c);

    // Bekleyen çizim işi (ekranların kullandığı yol): kapatma isteği bu
    // arada gelir ve ertelenir.
    QElapsedTimer sure;
    sure.start();
    while (!gozcu.goruldu && sure.elapsed() < SINIR_MS) kit::girdisiz_olaylari_isle();
    qApp->removeNativeEventFilter(&gozcu);
    ASSERT_TRUE(gozcu.goruldu) << "işaret iletisi gelmedi";
    EXPECT_EQ(pencere.kapanis, 0) << "kapatma isteği girdi gibi ertelenmeliydi";

    // Sıradan olay döngüsü: ertelenen kapatma, başka bir X olayı gelmeden işlenir.
    QEventLoop dongu;
    QTimer sinir;
    sinir.setSingleShot(true);
    QObject::connect(&sinir, &QTimer::timeout, &dongu, &QEventLoop::quit);
    pencere.kapaninca = [&dongu] { dongu.quit(); };
    sinir.start(SINIR_MS);
    if (pencere.kapanis == 0) dongu.exec();
    EXPECT_EQ(pencere.kapanis, 1) << "pencere yöneticisinin kapatma isteği kayboldu";
    EXPECT_FALSE(pencere.isVisible());
}

}  // namespace

TEST(GirdisizOlaylar, XcbKapatmaIstegiKaybolmaz) {
    if (std::getenv(ALT_SUREC_ORTAMI)) {
        alt_surecte_dene();
        return;
    }
    const QString xvfb = test::xvfb_programi();
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb kurulu değil (xvfb paketi): X11 kapatma isteği denenemedi";
    test::XvfbEkrani ekran(xvfb);
    ASSERT_FALSE(ekran.ekran().empty()) << "Xvfb başlatılamadı";

    QProcess alt;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ortam.insert(QStringLiteral("DISPLAY"), QString::fromStdString(ekran.ekran()));
    ortam.insert(QString::fromLatin1(ALT_SUREC_ORTAMI), QStringLiteral("1"));
    ortam.remove(QStringLiteral("WAYLAND_DISPLAY"));
    alt.setProcessEnvironment(ortam);
    alt.setProcessChannelMode(QProcess::MergedChannels);
    alt.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=GirdisizOlaylar.XcbKapatmaIstegiKaybolmaz")});
    ASSERT_TRUE(alt.waitForStarted(SINIR_MS));
    const bool bitti = alt.waitForFinished(2 * SINIR_MS);
    if (!bitti) {
        alt.kill();
        alt.waitForFinished(SINIR_MS);
    }
    const std::string cikti = alt.readAll().toStdString();
    ASSERT_TRUE(bitti) << cikti;
    EXPECT_EQ(alt.exitStatus(), QProcess::NormalExit) << cikti;
    EXPECT_EQ(alt.exitCode(), 0) << cikti;
    EXPECT_NE(cikti.find("[  PASSED  ] 1 test"), std::string::npos) << cikti;
}
