#include "platform/xls_okuma/xls_okuma.h"

#include <freexl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace xls_okuma {

namespace {

constexpr unsigned char OLE2_IMZASI[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

std::string kucuk_uzanti(const std::string& yol) {
    std::string u = std::filesystem::path(yol).extension().string();
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return u;
}

[[noreturn]] void eski_bicim_degil(const std::string& yol) {
    throw XlsOkumaHatasi("Bu dosya eski Excel çalışma kitabı (.xls) biçiminde değil: " +
                         std::filesystem::path(yol).filename().string() +
                         "\nYalnızca .xls dosyaları okunabilir; .xlsx ve .csv dosyaları desteklenmez. "
                         "Listeyi e-Okul'dan Excel (.xls) olarak yeniden alın.");
}

// Gregoryen takvimde günün sıra numarası (1970-01-01 = 0).
long long gun_sayisi(int y, int a, int g) {
    y -= a <= 2;
    const long long devir = (y >= 0 ? y : y - 399) / 400;
    const unsigned yil = static_cast<unsigned>(y - devir * 400);
    const unsigned yg = (153 * static_cast<unsigned>(a + (a > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(g) - 1;
    const unsigned dg = yil * 365 + yil / 4 - yil / 100 + yg;
    return devir * 146097 + static_cast<long long>(dg) - 719468;
}

// FreeXL tarih/saat metnini dosyadaki seri sayıya geri çevirir.
double seri_sayi(int tur, const char* metin, bool sistem_1904) {
    int y = 0, a = 0, g = 0, s = 0, d = 0, sn = 0;
    double gun = 0;
    if (tur == FREEXL_CELL_TIME) {
        std::sscanf(metin, "%d:%d:%d", &s, &d, &sn);
    } else {
        if (tur == FREEXL_CELL_DATETIME)
            std::sscanf(metin, "%d-%d-%d %d:%d:%d", &y, &a, &g, &s, &d, &sn);
        else
            std::sscanf(metin, "%d-%d-%d", &y, &a, &g);
        const long long baslangic = sistem_1904 ? gun_sayisi(1904, 1, 1) : gun_sayisi(1899, 12, 30);
        gun = static_cast<double>(gun_sayisi(y, a, g) - baslangic);
    }
    return gun + (s * 3600 + d * 60 + sn) / 86400.0;
}

struct Tutamac {
    const void* h = nullptr;
    ~Tutamac() {
        if (h) freexl_close(h);
    }
};

}  // namespace

XlsSayfasi ilk_sayfayi_oku(const std::string& dosya_yolu) {
    const std::string uzanti = kucuk_uzanti(dosya_yolu);
    if (uzanti == ".xlsx" || uzanti == ".xlsm" || uzanti == ".csv" || uzanti == ".ods") eski_bicim_degil(dosya_yolu);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dosya_yolu, ec))
        throw XlsOkumaHatasi("Excel dosyası bulunamadı: " + dosya_yolu);
    {
        std::ifstream f(dosya_yolu, std::ios::binary);
        unsigned char imza[8] = {};
        f.read(reinterpret_cast<char*>(imza), 8);
        if (f.gcount() != 8 || std::memcmp(imza, OLE2_IMZASI, 8) != 0) eski_bicim_degil(dosya_yolu);
    }

    Tutamac t;
    const int acilis = freexl_open(dosya_yolu.c_str(), &t.h);
    const std::string ad = std::filesystem::path(dosya_yolu).filename().string();
    if (acilis != FREEXL_OK)
        throw XlsOkumaHatasi("Excel (.xls) dosyası açılamadı; dosya bozuk ya da desteklenmeyen bir sürümde olabilir: " + ad);
    unsigned parola = 0;
    if (freexl_get_info(t.h, FREEXL_BIFF_PASSWORD, &parola) == FREEXL_OK && parola == FREEXL_BIFF_OBFUSCATED)
        throw XlsOkumaHatasi("Excel (.xls) dosyası parola ile korunduğu için okunamadı: " + ad);
    unsigned sayfa_sayisi = 0;
    if (freexl_get_info(t.h, FREEXL_BIFF_SHEET_COUNT, &sayfa_sayisi) != FREEXL_OK || sayfa_sayisi == 0 ||
        freexl_select_active_worksheet(t.h, 0) != FREEXL_OK)
        throw XlsOkumaHatasi("Excel (.xls) dosyasında okunacak sayfa bulunamadı: " + ad);
    unsigned tarih_sistemi = FREEXL_BIFF_DATEMODE_1900;
    freexl_get_info(t.h, FREEXL_BIFF_DATEMODE, &tarih_sistemi);
    const bool sistem_1904 = tarih_sistemi == FREEXL_BIFF_DATEMODE_1904;

    unsigned satir = 0;
    unsigned short sutun = 0;
    if (freexl_worksheet_dimensions(t.h, &satir, &sutun) != FREEXL_OK)
        throw XlsOkumaHatasi("Excel (.xls) dosyasının ilk sayfası okunamadı: " + ad);

    XlsSayfasi sonuc;
    sonuc.satirlar.resize(satir);
    for (unsigned r = 0; r < satir; ++r) {
        auto& hucreler = sonuc.satirlar[r];
        hucreler.resize(sutun);
        for (unsigned short c = 0; c < sutun; ++c) {
            FreeXL_CellValue d;
            if (freexl_get_cell_value(t.h, r, c, &d) != FREEXL_OK)
                throw XlsOkumaHatasi("Excel (.xls) dosyasının " + std::to_string(r + 1) + ". satırı okunamadı: " + ad);
            switch (d.type) {
                case FREEXL_CELL_INT: hucreler[c] = static_cast<double>(d.value.int_value); break;
                case FREEXL_CELL_DOUBLE: hucreler[c] = d.value.double_value; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: hucreler[c] = std::string(d.value.text_value ? d.value.text_value : ""); break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: hucreler[c] = seri_sayi(d.type, d.value.text_value, sistem_1904); break;
                default: break;   // boş
            }
        }
    }
    return sonuc;
}

}  // namespace xls_okuma
