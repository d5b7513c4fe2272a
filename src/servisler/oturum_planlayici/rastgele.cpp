#include "servisler/oturum_planlayici/rastgele.h"

#include <limits>
#include <random>

namespace oturum_planlayici {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
std::uint64_t dondur(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

TohumluUretec::TohumluUretec(std::uint64_t tohum) {
    std::uint64_t x = tohum;
    for (auto& s : s_) s = splitmix64(x);
}

TohumluUretec TohumluUretec::rastgele_tohumla() {
    std::random_device rd;
    const std::uint64_t tohum = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    return TohumluUretec(tohum);
}

std::uint64_t TohumluUretec::sonraki64() {
    const std::uint64_t sonuc = dondur(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = dondur(s_[3], 45);
    return sonuc;
}

int TohumluUretec::aralik(int alt, int ust) {
    if (ust < alt) throw std::invalid_argument("aralik: üst sınır alt sınırdan küçük");
    const std::uint64_t genislik = static_cast<std::uint64_t>(static_cast<std::int64_t>(ust) - alt) + 1;
    // Reddetme: 2^64'ün genişliğin katı olan kısmından çek, kalanı at.
    const std::uint64_t esik = (std::numeric_limits<std::uint64_t>::max() - genislik + 1) % genislik;
    std::uint64_t x;
    do {
        x = sonraki64();
    } while (x < esik);
    return static_cast<int>(static_cast<std::int64_t>(alt) + static_cast<std::int64_t>(x % genislik));
}

}  // namespace oturum_planlayici
