/*
 * Encodes and decodes the fields of the reader message: fixed-width little-endian numbers and byte
 * strings prefixed with a 64-bit length. Yazici appends to its own buffer. Okuyucu takes bytes
 * from the front of a borrowed view and throws IletiBozuk as soon as fewer bytes remain than a
 * field needs.
 */
#include "platform/okuma_sureci/ileti.h"

#include <cstring>

namespace okuma_iletisi {

void Yazici::u32(std::uint32_t v) {
    // Lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Yazici::u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Yazici::f64(double v) {
    // memcpy copies the bit pattern as is; reading it back only works between builds that lay out
    // double the same way.
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    u64(b);
}

void Yazici::metin(std::string_view s) {
    u64(s.size());
    tampon_.append(s);
}

std::string_view Okuyucu::al(std::size_t n) {
    // Reads all n bytes or throws without consuming anything; the returned view points into the
    // caller's data.
    if (n > veri_.size()) throw IletiBozuk("okuyucu iletisi eksik");
    const std::string_view parca = veri_.substr(0, n);
    veri_.remove_prefix(n);
    return parca;
}

std::uint8_t Okuyucu::u8() { return static_cast<std::uint8_t>(al(1)[0]); }

std::uint32_t Okuyucu::u32() {
    const std::string_view b = al(4);
    std::uint32_t v = 0;
    // The cast to unsigned char keeps bytes of 0x80 and above from sign-extending into the higher
    // bits.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<unsigned char>(b[static_cast<size_t>(i)])} << (8 * i);
    return v;
}

std::uint64_t Okuyucu::u64() {
    const std::string_view b = al(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<unsigned char>(b[static_cast<size_t>(i)])} << (8 * i);
    return v;
}

double Okuyucu::f64() {
    const std::uint64_t b = u64();
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

std::string_view Okuyucu::metin_gorunumu() {
    const std::uint64_t n = u64();
    // The 64-bit length is checked before it is narrowed to size_t, so a huge length cannot wrap
    // into a small one.
    if (n > veri_.size()) throw IletiBozuk("okuyucu iletisi eksik");
    return al(static_cast<std::size_t>(n));
}

std::string Okuyucu::metin() { return std::string(metin_gorunumu()); }

}  // namespace okuma_iletisi
