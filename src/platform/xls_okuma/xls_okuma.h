// Eski Excel çalışma kitabı (.xls, BIFF) okuyucusu: yalnızca ilk sayfa.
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
//     gelir: 1900 tarih sisteminde 1899-12-30'dan beri geçen gün (saat kesirli
//     kısımdır); 1904 sisteminde 1904-01-01'den beri geçen gün.
//   * Metin hücreleri olduğu gibi (boş metin "" olabilir); boş hücre monostate.
//   * Her satır sayfanın sütun sayısı kadar hücre taşır (sondakiler boş olabilir).
//   * Biçim bilgisi okunmaz.
//
// Dosya, adı ve ilk baytları denetlenmeden açılmaz: .xlsx, .xlsm, .csv ya da
// .ods uzantılı dosyalar ve içeriği .xls olmayan dosyalar hiçbir şey
// okunmadan açık bir Türkçe hatayla geri çevrilir.
#pragma once

#include <stdexcept>
#include <string>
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

// Çalışma kitabının ilk sayfasının (sıra 0) bütün satırları.
XlsSayfasi ilk_sayfayi_oku(const std::string& dosya_yolu);

}  // namespace xls_okuma
