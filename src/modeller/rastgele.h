// İki motorun (takvim ve oturma dağıtımı) ortak bit üreteci: xoshiro256**,
// 64 bitlik tohumu splitmix64 ile dört sözcüğe açar. Yalnız ham 64 bitlik
// sayıları üretir; sınırlı çekiliş ve karıştırma her motorun kendi
// rastgele.h dosyasındadır. Düz C++: pencere kitaplığına bağımlılığı yoktur.
#pragma once

#include <cstdint>
#include <random>

namespace rastgele {

inline std::uint64_t splitmix64(std::uint64_t& durum) {
    std::uint64_t z = (durum += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

class Xoshiro256 {
public:
    explicit Xoshiro256(std::uint64_t tohum) {
        for (auto& s : s_) s = splitmix64(tohum);
    }

    std::uint64_t sonraki() {
        const std::uint64_t sonuc = sola_dondur(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = sola_dondur(s_[3], 45);
        return sonuc;
    }

    // std::random_device'tan 64 bitlik bir tohum.
    static std::uint64_t cihaz_tohumu() {
        std::random_device cihaz;
        const std::uint64_t ust = static_cast<std::uint64_t>(cihaz()) << 32;
        return ust ^ cihaz();
    }

private:
    static std::uint64_t sola_dondur(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t s_[4];
};

}  // namespace rastgele
