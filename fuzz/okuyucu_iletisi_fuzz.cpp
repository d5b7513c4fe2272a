// Okuyucu sürecinin iletisini çözen kodun libFuzzer hedefi. İleti dışarıdan
// gelen bir PDF'i okuyan süreçten gelir: o süreç dosyadaki bir hatayla
// bozulmuş olsa bile program iletiyi ya doğru okur ya PdfOkumaHatasi (bozuk
// iletide OkuyucuDurdu) atar; başka her şey (çökme, bellek hatası, tanımsız
// davranış, başka bir istisna, tutarsız sonuç) bulgudur. Okunan iletinin her
// öğesi iletide yer kaplar: sayfa başına en az 6 bayt, tablo yerleri okuma
// sınırlarının içinde (bellek iletiyle orantılı kalır). Girdinin ilk baytı
// kipi seçer; geri kalanı iletidir (başına imza ve sürüm eklenir, böylece
// kayıtlar hemen denenir).
#include "platform/okuma_sureci/ileti.h"
#include "platform/okuma_sureci/okuma_sureci.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boyut) {
    if (boyut == 0) return 0;
    std::string ileti(okuma_iletisi::IMZA);
    okuma_iletisi::Yazici y;
    y.u32(okuma_iletisi::SURUM);
    ileti += y.tampon();
    ileti.append(reinterpret_cast<const char*>(veri) + 1, boyut - 1);
    const std::string yol = "/tmp/liste.pdf";
    try {
        switch (veri[0] % 3) {
            case 0: {
                const okuma_sureci::OkunanPdf pdf = okuma_sureci::ic::metin_iletisi(ileti, yol);
                if (pdf.sayfa_sayisi() < 0 || static_cast<size_t>(pdf.sayfa_sayisi()) * 6 > ileti.size())
                    __builtin_trap();
                for (int i = 0; i < pdf.sayfa_sayisi() && i < 64; ++i) {
                    (void)pdf.sayfa_metni(i);
                    try {
                        size_t yer = 0;
                        for (const pdf_okuma::Tablo& t : pdf.sayfa_tablolari(i)) {
                            if (t.satirlar.size() != t.hucre_kutulari.size()) __builtin_trap();
                            for (const auto& satir : t.satirlar) yer += satir.size();
                        }
                        if (yer > pdf_okuma::SAYFA_TABLO_SINIRI || yer * 2 > ileti.size()) __builtin_trap();
                    } catch (const pdf_okuma::PdfOkumaHatasi&) {
                    }
                }
                break;
            }
            case 1:
                if (okuma_sureci::ic::sablon_iletisi(ileti, yol) < 0) __builtin_trap();
                break;
            default: {
                const okuma_sureci::Onizleme o = okuma_sureci::ic::onizleme_iletisi(ileti, yol);
                if (static_cast<int>(o.sayfalar.size()) > o.toplam_sayfa) __builtin_trap();
                for (const QImage& r : o.sayfalar)
                    if (r.isNull()) __builtin_trap();
                break;
            }
        }
    } catch (const pdf_okuma::PdfOkumaHatasi&) {
    }
    return 0;
}
