// Dağıtım motorunun rastgelelik kaynağı. Motor tek bir soyut bit kaynağına
// dayanır; eşit olasılıklı seçim ve karıştırma burada, kendi kodumuzla yapılır
// (standart kitaplığın dağılımları derleyiciye göre farklı sonuç verir).
// Program kaynağı std::random_device ile tohumlar; testler ve ölçümler sabit
// bir tohum verir.
#pragma once

#include "modeller/rastgele.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class RastgeleKaynak {
public:
    virtual ~RastgeleKaynak() = default;
    // 64 bitlik eşit dağılmış bir sayı.
    virtual std::uint64_t sonraki() = 0;
};

// xoshiro256** üreteci (modeller/rastgele.h); 64 bitlik tohum splitmix64 ile dört sözcüğe açılır.
class TohumluRastgele final : public RastgeleKaynak {
public:
    explicit TohumluRastgele(std::uint64_t tohum);
    std::uint64_t sonraki() override;

    // std::random_device'tan tohumlanmış bir kaynak.
    static std::unique_ptr<TohumluRastgele> cihazdan_tohumla();

private:
    rastgele::Xoshiro256 cekirdek_;
};

// [0, n) aralığından eşit olasılıklı bir tam sayı (n > 0). Sapmasız çarpma
// yöntemi: reddedilen değerler yeniden çekilir.
inline std::size_t esit_sec(RastgeleKaynak& kaynak, std::size_t n) {
    const std::uint64_t sinir = static_cast<std::uint64_t>(n);
    std::uint64_t x = kaynak.sonraki();
    unsigned __int128 m = static_cast<unsigned __int128>(x) * sinir;
    std::uint64_t alt = static_cast<std::uint64_t>(m);
    if (alt < sinir) {
        const std::uint64_t esik = (0 - sinir) % sinir;
        while (alt < esik) {
            x = kaynak.sonraki();
            m = static_cast<unsigned __int128>(x) * sinir;
            alt = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::size_t>(m >> 64);
}

// Fisher-Yates: listeyi yerinde, her sıralama eşit olasılıkla karıştırır.
template <class T>
void karistir(RastgeleKaynak& kaynak, std::vector<T>& liste) {
    for (std::size_t i = liste.size(); i > 1; --i) {
        const std::size_t j = esit_sec(kaynak, i);
        using std::swap;
        swap(liste[i - 1], liste[j]);
    }
}
