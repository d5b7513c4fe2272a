#include "test_yardimci.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace test {

GeciciEv::GeciciEv() {
    const char* h = std::getenv("HOME");
    eski_home_ = h ? h : "";
    std::string sablon = (std::filesystem::temp_directory_path() / "tovalin_ev_XXXXXX").string();
    if (!mkdtemp(sablon.data())) throw std::runtime_error("gecici klasor acilamadi");
    yol_ = sablon;
    setenv("HOME", yol_.c_str(), 1);
}

GeciciEv::~GeciciEv() {
    setenv("HOME", eski_home_.c_str(), 1);
    std::error_code ec;
    std::filesystem::permissions(yol_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(yol_, ec);
}

std::string dosya_oku(const std::filesystem::path& yol) {
    std::ifstream f(yol, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void dosya_yaz(const std::filesystem::path& yol, const std::string& icerik) {
    std::ofstream f(yol, std::ios::binary | std::ios::trunc);
    f << icerik;
}

std::filesystem::path derleme_koku() {
    const char* k = std::getenv("TOVALIN_KAYNAK_KOKU");
    return k ? std::filesystem::path(k) : std::filesystem::current_path();
}

std::filesystem::path kaynak_agaci() {
    const char* k = std::getenv("TOVALIN_KAYNAK_AGACI");
    return k ? std::filesystem::path(k) : std::filesystem::current_path();
}

bool bekle_ki(const std::function<bool()>& kosul, int en_fazla_ms) {
    QDeadlineTimer son(en_fazla_ms);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (kosul()) return true;
        if (son.hasExpired()) return false;
        // İşçi iş parçacıklarına ve zamanlayıcılara yer aç.
        QThread::msleep(2);
    }
}

bool zamanlayicilar_calissin(int ms) {
    // Qt'nin kaba zamanlayıcıları aralığın %5'i kadar geç çalışabilir; gözcü
    // hassastır ve bu payın ötesinde kurulur.
    const int gozcu_ms = ms + ms / 10 + 20;
    bool calisti = false;
    QTimer gozcu;
    gozcu.setSingleShot(true);
    gozcu.setTimerType(Qt::PreciseTimer);
    QObject::connect(&gozcu, &QTimer::timeout, [&calisti] { calisti = true; });
    gozcu.start(gozcu_ms);
    return bekle_ki([&calisti] { return calisti; }, BEKLEME_SINIRI_MS + gozcu_ms);
}

}  // namespace test
