// Kullanıcı girdisi dışındaki olayları işleyen yardımcı (kit::girdisiz_olaylari_isle):
// X11'de (xcb) yardımcı çalışırken gelen pencere yöneticisi kapatma isteği
// (WM_DELETE_WINDOW) Qt'ce girdi sayılıp bir kenara ayrılır; yardımcı
// döndükten sonra olay döngüsü onu işlemelidir (ikinci bir kapatma isteği ya
// da başka bir X olayı beklenmeden). Davranış yalnız xcb'de vardır: test
// kendi Xvfb ekranını açar (pencere yöneticisi gerekmez: istek pencereye
// doğrudan gönderilir) ve kendini o ekranda bir alt süreçte yeniden
// çalıştırır. Xvfb kurulu değilse test atlanır.
#include "arayuz/pencere_kiti/girdisiz_olaylar.h"

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* ALT_SUREC_ORTAMI = "TOVALIN_XCB_ALT_SUREC";
constexpr int SINIR_MS = 20000;

// Kendi Xvfb'si: ekran numarasını Xvfb seçer (-displayfd), başka testlerin ya
// da oturumların ekranıyla çakışmaz. Nesne yok olunca Xvfb kapanır.
class XvfbEkrani {
public:
    explicit XvfbEkrani(const QString& program) {
        int boru[2];
        if (::pipe(boru) != 0) return;
        ::fcntl(boru[0], F_SETFD, FD_CLOEXEC);
        const std::string prg = program.toStdString(), fd = std::to_string(boru[1]);
        std::vector<std::string> argumanlar = {prg, "-displayfd", fd, "-screen", "0", "640x480x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : argumanlar) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t eylemler;
        posix_spawn_file_actions_init(&eylemler);
        posix_spawn_file_actions_addopen(&eylemler, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&eylemler, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&eylemler, 2, "/dev/null", O_WRONLY, 0);
        const int hata = posix_spawn(&pid_, prg.c_str(), &eylemler, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&eylemler);
        ::close(boru[1]);
        if (hata != 0) {
            pid_ = -1;
            ::close(boru[0]);
            return;
        }
        // Xvfb hazır olunca ekran numarasını ve bir satır sonu yazar.
        std::string okunan;
        QElapsedTimer sure;
        sure.start();
        while (okunan.find('\n') == std::string::npos && sure.elapsed() < SINIR_MS) {
            pollfd p{boru[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char tampon[32];
            const ssize_t n = ::read(boru[0], tampon, sizeof tampon);
            if (n <= 0) break;
            okunan.append(tampon, static_cast<std::size_t>(n));
        }
        ::close(boru[0]);
        if (const auto son = okunan.find('\n'); son != std::string::npos && son > 0) {
            ekran_ = okunan.substr(0, son);
            ekran_.insert(ekran_.begin(), ':');
        }
    }
    ~XvfbEkrani() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int durum = 0;
        while (::waitpid(pid_, &durum, 0) < 0 && errno == EINTR) {
        }
    }
    XvfbEkrani(const XvfbEkrani&) = delete;
    XvfbEkrani& operator=(const XvfbEkrani&) = delete;
    const std::string& ekran() const { return ekran_; }

private:
    pid_t pid_ = -1;
    std::string ekran_;
};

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

xcb_atom_t atom(xcb_connection_t* c, const char* ad) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(ad)), ad), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

void istemci_iletisi_gonder(xcb_connection_t* c, xcb_window_t pencere, xcb_atom_t tur, xcb_atom_t veri) {
    xcb_client_message_event_t ileti;
    std::memset(&ileti, 0, sizeof ileti);
    ileti.response_type = XCB_CLIENT_MESSAGE;
    ileti.format = 32;
    ileti.window = pencere;
    ileti.type = tur;
    ileti.data.data32[0] = veri;
    ileti.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, pencere, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ileti));
}

// Alt süreç: xcb ekranında bir pencere açar, ona WM_DELETE_WINDOW ve bir
// işaret iletisi gönderir, işaret görülene dek yardımcıyı çalıştırır, sonra
// sıradan olay döngüsünde kapatmanın işlenmesini bekler.
void alt_surecte_dene() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr) << "xcb platformu bekleniyordu: " << QGuiApplication::platformName().toStdString();
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t wm_protocols = atom(c, "WM_PROTOCOLS"), wm_delete = atom(c, "WM_DELETE_WINDOW"),
                     isaret = atom(c, "TOVALIN_TEST_ISARETI");
    ASSERT_NE(wm_protocols, static_cast<xcb_atom_t>(XCB_ATOM_NONE));

    KapanisSayan pencere;
    pencere.resize(200, 120);
    pencere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pencere));
    QCoreApplication::processEvents();

    IsaretGozcusu gozcu(isaret);
    qApp->installNativeEventFilter(&gozcu);
    const auto kimlik = static_cast<xcb_window_t>(pencere.winId());
    istemci_iletisi_gonder(c, kimlik, wm_protocols, wm_delete);
    istemci_iletisi_gonder(c, kimlik, isaret, 0);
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
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb kurulu değil (xvfb paketi): X11 kapatma isteği denenemedi";
    XvfbEkrani ekran(xvfb);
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
    ASSERT_TRUE(alt.waitForStarted());
    const bool bitti = alt.waitForFinished(3 * SINIR_MS);
    if (!bitti) {
        alt.kill();
        alt.waitForFinished();
    }
    const std::string cikti = alt.readAll().toStdString();
    ASSERT_TRUE(bitti) << cikti;
    EXPECT_EQ(alt.exitStatus(), QProcess::NormalExit) << cikti;
    EXPECT_EQ(alt.exitCode(), 0) << cikti;
    EXPECT_NE(cikti.find("[  PASSED  ] 1 test"), std::string::npos) << cikti;
}
