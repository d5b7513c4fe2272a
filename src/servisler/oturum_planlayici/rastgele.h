// Takvim motorunun rastgelelik kaynağı: dışarıdan verilebilen üreteç, kendi
// sınırlı çekilişimiz ve karıştırmamız. Program üreteci std::random_device ile
// tohumlar; testler ve ölçümler tohum verir ya da çekilişleri tek tek yazar.
#pragma once

#include "modeller/rastgele.h"

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace oturum_planlayici {

// Motorun kullandığı tek çekiliş: [alt, ust] aralığından (iki uç dahil) düzgün tamsayı.
class RastgeleUretec {
public:
    virtual ~RastgeleUretec() = default;
    virtual int aralik(int alt, int ust) = 0;
};

// xoshiro256** çekirdeği (modeller/rastgele.h), splitmix64 ile tohumlanır. Sınırlı çekiliş reddetme
// yöntemiyle yapılır: her değer tam olarak aynı olasılıkla gelir ve sonuç
// standart kitaplığın dağılım gerçeklemesine bağlı değildir.
class TohumluUretec final : public RastgeleUretec {
public:
    explicit TohumluUretec(std::uint64_t tohum);
    static TohumluUretec rastgele_tohumla();   // std::random_device ile

    std::uint64_t sonraki64();
    int aralik(int alt, int ust) override;

private:
    rastgele::Xoshiro256 cekirdek_;
};

// Testler için: çekilişleri sırayla verilen listeden döndürür. Liste bitince
// her çekiliş `alt` döner. Her isteğin aralığı `istekler` içinde kalır.
// Aralık dışında bir değer sırası gelirse std::logic_error atılır.
class BetikliUretec final : public RastgeleUretec {
public:
    BetikliUretec() = default;
    explicit BetikliUretec(std::vector<int> degerler) : degerler_(degerler.begin(), degerler.end()) {}

    int aralik(int alt, int ust) override {
        istekler.emplace_back(alt, ust);
        if (degerler_.empty()) return alt;
        const int v = degerler_.front();
        degerler_.pop_front();
        if (v < alt || v > ust)
            throw std::logic_error("betikli çekiliş aralık dışında: " + std::to_string(v) + " ∉ [" +
                                   std::to_string(alt) + ", " + std::to_string(ust) + "]");
        return v;
    }
    std::size_t kalan() const { return degerler_.size(); }

    std::vector<std::pair<int, int>> istekler;

private:
    std::deque<int> degerler_;
};

// Fisher-Yates: i = n-1 .. 1 için j = aralik(0, i) ve i ile j yer değiştirir.
template <class T>
void karistir(std::vector<T>& liste, RastgeleUretec& uretec) {
    for (std::size_t i = liste.size(); i > 1; --i) {
        const std::size_t son = i - 1;
        const auto j = static_cast<std::size_t>(uretec.aralik(0, static_cast<int>(son)));
        if (j != son) std::swap(liste[son], liste[j]);
    }
}

}  // namespace oturum_planlayici
