// PDF okuyucusunun satır ve tablo kurallarının libFuzzer hedefi: karakter ve
// kenar listeleri doğrudan girdiden kurulur (poppler ve qpdf'in hiç
// üretmeyeceği geometriler dahil). Değerler okuyucunun verdiği gibidir:
// sonlu sayılar, tek kod noktalı karakter metinleri, bas <= son kenarlar.
// Çökme, bellek hatası, tanımsız davranış, biçimi tutarsız tablo ya da
// kurala aykırı metin satırı bulgudur.
#include "platform/pdf_okuma/pdf_okuma.h"

#include "tablo_denetimi.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Kesişimler ancak değerler yakınsa oluşur: çoğu değer kaba bir ızgaradan,
// kimi rastgele (dev, küçük, eksi) sonlu bir sayıdır.
double koordinat(FuzzedDataProvider& g) {
    switch (g.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: {
            const double d = g.ConsumeFloatingPoint<double>();
            return std::isfinite(d) ? d : 0.0;
        }
        case 1: return g.ConsumeIntegralInRange<int>(-50, 50) * 0.01;   // tolerans sınırları
        default: return g.ConsumeIntegralInRange<int>(0, 255) * 2.5;
    }
}

std::string kod_noktasi(FuzzedDataProvider& g) {
    static const char* const HAZIR[] = {"A", "ç", "İ", " ", "\t", "\xC2\xA0", "\xE2\x80\x83", "\xC2\x85",
                                        "\xEF\xAC\x81", "\xEF\xAC\x86", "ﬀ", "\n", "ş", "1", "."};
    if (g.ConsumeBool()) return HAZIR[g.ConsumeIntegralInRange<size_t>(0, std::size(HAZIR) - 1)];
    char32_t c = g.ConsumeIntegralInRange<char32_t>(1, 0x10FFFF);
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Akan metin kuralının biçimi: satır başında/sonunda boşluk yok, kelimeler
// tek boşlukla ayrılır, satır sayısı karakter sayısını aşmaz.
void metni_denetle(const std::string& metin, size_t karakter_sayisi) {
    if (metin.empty()) return;
    size_t satir = 1;
    for (size_t i = 0; i < metin.size(); ++i) {
        if (metin[i] == '\n') ++satir;
        if (metin[i] != ' ') continue;
        const bool bas = i == 0 || metin[i - 1] == '\n';
        const bool son = i + 1 == metin.size() || metin[i + 1] == '\n' || metin[i + 1] == ' ';
        if (bas || son) __builtin_trap();
    }
    if (satir > karakter_sayisi) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boyut) {
    FuzzedDataProvider g(veri, boyut);
    std::vector<pdf_okuma::Kenar> kenarlar(g.ConsumeIntegralInRange<size_t>(0, 400));
    for (pdf_okuma::Kenar& k : kenarlar) {
        k.yatay = g.ConsumeBool();
        k.konum = koordinat(g);
        const double a = koordinat(g), b = koordinat(g);
        k.bas = std::min(a, b);
        k.son = std::max(a, b);
    }
    std::vector<pdf_okuma::Karakter> karakterler;
    while (g.remaining_bytes() > 0 && karakterler.size() < 2000) {
        pdf_okuma::Karakter k;
        k.metin = kod_noktasi(g);
        k.x0 = koordinat(g);
        k.ust = koordinat(g);
        k.x1 = g.ConsumeBool() ? k.x0 + g.ConsumeIntegralInRange<int>(0, 40) * 0.25 : koordinat(g);
        k.alt = g.ConsumeBool() ? k.ust + g.ConsumeIntegralInRange<int>(0, 40) * 0.25 : koordinat(g);
        k.kelime = g.ConsumeIntegralInRange<int>(-1, 6);
        k.kelime_basi = g.ConsumeBool();
        k.kelime_sonu = g.ConsumeBool();
        karakterler.push_back(std::move(k));
    }
    metni_denetle(pdf_okuma::satirlara_diz(karakterler), karakterler.size());
    for (const pdf_okuma::Tablo& t : pdf_okuma::tablolari_cikar(kenarlar, karakterler)) fuzz_ortak::tabloyu_denetle(t);
    return 0;
}
