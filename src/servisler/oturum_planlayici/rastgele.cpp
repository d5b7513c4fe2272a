/*
 * Implements the seeded generator: each 64-bit draw comes from the xoshiro core, and aralik turns
 * draws into an unbiased integer in an inclusive range by rejection.
 */
#include "servisler/oturum_planlayici/rastgele.h"

#include <limits>

namespace oturum_planlayici {

TohumluUretec::TohumluUretec(std::uint64_t tohum) : cekirdek_(tohum) {}

TohumluUretec TohumluUretec::rastgele_tohumla() { return TohumluUretec(rastgele::Xoshiro256::cihaz_tohumu()); }

std::uint64_t TohumluUretec::sonraki64() { return cekirdek_.sonraki(); }

int TohumluUretec::aralik(int alt, int ust) {
    if (ust < alt) throw std::invalid_argument("aralik: üst sınır alt sınırdan küçük");
    // The width is computed in 64 bits, so the full int range [INT_MIN, INT_MAX] gives 2^32
    // without overflow.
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
