// Eski Excel çalışma kitabı (.xls, Excel 97-2003 / BIFF8) okuyucusu: yalnızca ilk sayfa.
//
// Kullanım:
//
//     xls_okuma::XlsSayfasi sayfa = xls_okuma::ilk_sayfayi_oku(dosya_yolu);   // olmazsa XlsOkumaHatasi
//     for (int i = 0; i < sayfa.satir_sayisi(); ++i)
//         for (const xls_okuma::HucreDegeri& h : sayfa.satirlar[i]) {
//             if (std::holds_alternative<double>(h))      { /* sayı ya da tarih */ }
//             else if (auto* m = std::get_if<std::string>(&h)) { /* metin (UTF-8) */ }
//             else                                        { /* boş hücre */ }
//         }
//
// Değerler:
//   * Sayılar double'dır; dosyada tamsayı olarak saklananlar da.
//   * Tarih/saat hücreleri dosyada sayı olarak durur ve yine o sayı olarak
//     gelir (saat kesirli kısımdır; hücrenin biçimi yalnız tarih gösterse
//     de): 1900 tarih sisteminde 1899-12-30'dan beri geçen gün, 1904
//     sisteminde 1904-01-01'den beri geçen gün.
//   * Formül hücresi, dosyada saklanan son sonucudur (sayı, metin ya da
//     mantıksal değer); hata sonucu (#BÖL/0! gibi) boş hücre olur.
//   * Mantıksal (DOĞRU/YANLIŞ) hücreler 1 ve 0 sayısıdır.
//   * Metin hücreleri olduğu gibi (boş metin "" olabilir); boş hücre monostate.
//   * "İlk sayfa": çalışma kitabındaki ilk çalışma sayfası (grafik ve makro
//     sayfaları sayılmaz). Satırlar 0'dan, değer taşıyan (metin, sayı,
//     mantıksal, hata ya da formül) en alttaki hücrenin satırına kadar
//     gelir; her satır, değer taşıyan en sağdaki hücrenin sütununa kadar
//     hücre taşır. Yalnız biçimlendirilmiş boş hücreler, birleştirilmiş
//     hücre alanları ve sayfanın bildirdiği boyut (DIMENSIONS) satır ya da
//     sütun eklemez.
//
// Dosya, adı ve ilk baytları denetlenmeden açılmaz: .xlsx, .xlsm, .csv ya da
// .ods uzantılı dosyalar ve içeriği .xls olmayan dosyalar hiçbir şey
// okunmadan açık bir Türkçe hatayla geri çevrilir; parola korumalı, bozuk,
// Excel 95 ya da daha eski sürümde kaydedilmiş ve bir sınıf listesi için
// fazla büyük (en çok SATIR_SINIRI satır, SUTUN_SINIRI sütun, HUCRE_SINIRI
// hücre) dosyalar da öyle.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace xls_okuma {

class XlsOkumaHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using HucreDegeri = std::variant<std::monostate, double, std::string>;

struct XlsSayfasi {
    std::vector<std::vector<HucreDegeri>> satirlar;
    int satir_sayisi() const { return static_cast<int>(satirlar.size()); }
};

// Bir sınıf listesinin ilk sayfasında kabul edilen en büyük boyut. Bütün bir
// okulun listesi (birkaç bin öğrenci, sınıf başlıkları) bunların çok altında
// kalır; daha büyüğünü bildiren ya da taşıyan dosya okunmadan reddedilir.
constexpr long long SATIR_SINIRI = 30'000;
constexpr long long SUTUN_SINIRI = 256;
constexpr long long HUCRE_SINIRI = 1'000'000;
constexpr std::size_t DOSYA_SINIRI = 64u << 20;        // bayt
constexpr std::size_t METIN_SINIRI = 32u << 20;        // hücre metinlerinin toplamı, bayt

// Çalışma kitabının ilk sayfasının (sıra 0) bütün satırları.
XlsSayfasi ilk_sayfayi_oku(const std::string& dosya_yolu);

// Aynısı, belleğe okunmuş dosya içeriğinden (dosya_adi yalnız iletilerde
// geçer). Uzantı denetimi yapılmaz.
XlsSayfasi ilk_sayfayi_coz(std::string_view icerik, const std::string& dosya_adi);

}  // namespace xls_okuma
