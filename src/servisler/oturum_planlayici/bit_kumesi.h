// Yoğun kimlikli (0, 1, 2, ...) küçük kümeler: sınıflar ve konu kökleri.
// Dört kelimeye (256 öğe) kadar yerinde tutulur, fazlası yığında.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace oturum_planlayici {

// Bits live in n_ 64-bit words: inline in ic_ up to YERINDE words, on the heap in dis_ beyond
// that. An id must be below 64 * n_. birlestir, kesisir and operator== walk only this set's n_
// words, so both sets need the same word count.
class BitKumesi {
public:
    static constexpr std::uint32_t YERINDE = 4;

    BitKumesi() = default;
    // Heap words are zeroed by the value-initialising new; inline words start zeroed through
    // ic_{}.
    explicit BitKumesi(std::uint32_t kelime) : n_(kelime) {
        if (n_ > YERINDE) dis_.reset(new std::uint64_t[n_]());
    }
    BitKumesi(const BitKumesi& o) : n_(o.n_), ic_(o.ic_) {
        if (n_ > YERINDE) {
            dis_.reset(new std::uint64_t[n_]);
            std::memcpy(dis_.get(), o.dis_.get(), n_ * sizeof(std::uint64_t));
        }
    }
    BitKumesi(BitKumesi&&) noexcept = default;
    // A heap buffer of equal size is reused rather than reallocated; copying from an inline-sized
    // set drops any heap buffer.
    BitKumesi& operator=(const BitKumesi& o) {
        if (this == &o) return *this;
        if (o.n_ > YERINDE) {
            if (n_ != o.n_) dis_.reset(new std::uint64_t[o.n_]);
            std::memcpy(dis_.get(), o.dis_.get(), o.n_ * sizeof(std::uint64_t));
        } else {
            dis_.reset();
            ic_ = o.ic_;
        }
        n_ = o.n_;
        return *this;
    }
    BitKumesi& operator=(BitKumesi&&) noexcept = default;

    // id >> 6 selects the word and id & 63 the bit, so id 70 sets bit 6 of word 1.
    void ekle(std::uint32_t id) { veri()[id >> 6] |= (std::uint64_t{1} << (id & 63)); }
    bool icerir(std::uint32_t id) const { return (veri()[id >> 6] >> (id & 63)) & 1u; }
    void temizle() { std::fill_n(veri(), n_, std::uint64_t{0}); }
    void birlestir(const BitKumesi& o) {
        std::uint64_t* a = veri();
        const std::uint64_t* b = o.veri();
        for (std::uint32_t i = 0; i < n_; ++i) a[i] |= b[i];
    }
    bool kesisir(const BitKumesi& o) const {
        const std::uint64_t* a = veri();
        const std::uint64_t* b = o.veri();
        for (std::uint32_t i = 0; i < n_; ++i)
            if (a[i] & b[i]) return true;
        return false;
    }
    bool bos_mu() const {
        const std::uint64_t* a = veri();
        for (std::uint32_t i = 0; i < n_; ++i)
            if (a[i]) return false;
        return true;
    }
    bool operator==(const BitKumesi& o) const {
        return n_ == o.n_ && std::equal(veri(), veri() + n_, o.veri());
    }

private:
    // The word count alone decides where the bits live, so n_ must match whichever storage holds
    // the data.
    std::uint64_t* veri() { return n_ > YERINDE ? dis_.get() : ic_.data(); }
    const std::uint64_t* veri() const { return n_ > YERINDE ? dis_.get() : ic_.data(); }

    std::uint32_t n_ = 0;
    std::array<std::uint64_t, YERINDE> ic_{};
    std::unique_ptr<std::uint64_t[]> dis_;
};

}  // namespace oturum_planlayici
