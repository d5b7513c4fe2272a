/*
 * Reads the first .xls sheet into memory, parses it with the HzSube first-pass pattern and merges
 * it into the saved students by school number, reporting as Excel.
 */
#include "servisler/liste_tablo_yenileyici/liste_tablo_yenileyici.h"

#include "servisler/liste_pdf_yenileyici/liste_pdf_yenileyici.h"
#include "servisler/liste_tablo_okuyucu/liste_tablo_okuyucu.h"

std::string eokul_ogrenci_guncelle(const std::string& dosya_yolu) {
    using namespace sinif_listesi;
    const std::vector<Birim> satirlar = tablo_birimleri(dosya_yolu);
    return ogrenci_guncelle(oku(satirlar, {IlkGecisDeseni::HzSube, NumaraliDesen::Yeni}), DosyaTuru::Excel);
}
