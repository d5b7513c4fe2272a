/*
 * Runs a loopback TCP listener on a port the kernel picks, and accepts connections without ever
 * reading from or writing to them. If any socket step fails, port_ stays 0 and hazir() reports
 * false. Accepted descriptors pile up in baglantilar_ until baglantilari_kapat or the destructor
 * closes them.
 */
#include "cevapsiz_sunucu.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

CevapsizSunucu::CevapsizSunucu() {
    dinleyen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (dinleyen_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel choose a free port, and getsockname then reads the chosen port back
    // into `a`.
    a.sin_port = 0;
    socklen_t boy = sizeof a;
    if (::bind(dinleyen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(dinleyen_, 16) != 0 ||
        ::getsockname(dinleyen_, reinterpret_cast<sockaddr*>(&a), &boy) != 0)
        return;
    port_ = ntohs(a.sin_port);
}

CevapsizSunucu::~CevapsizSunucu() {
    baglantilari_kapat();
    if (dinleyen_ >= 0) ::close(dinleyen_);
}

std::string CevapsizSunucu::adres(const std::string& yol) const {
    return "https://127.0.0.1:" + std::to_string(port_) + yol;
}

bool CevapsizSunucu::baglanti_bekle(int en_fazla_ms) {
    if (dinleyen_ < 0) return false;
    pollfd p{dinleyen_, POLLIN, 0};
    // Both a timeout (0) and a poll error return false without accepting anything.
    if (::poll(&p, 1, en_fazla_ms) <= 0) return false;
    const int b = ::accept4(dinleyen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (b < 0) return false;
    baglantilar_.push_back(b);
    return true;
}

bool CevapsizSunucu::bekleyen_baglanti_var() const {
    if (dinleyen_ < 0) return false;
    pollfd p{dinleyen_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

void CevapsizSunucu::baglantilari_kapat() {
    // Closing the accepted sockets ends those connections, while the listener stays open for new
    // ones.
    for (int b : baglantilar_) ::close(b);
    baglantilar_.clear();
}

}  // namespace test
