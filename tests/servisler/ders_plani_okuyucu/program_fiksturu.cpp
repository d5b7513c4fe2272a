/*
 * Writes timetable PDFs for the reader tests through fikstur::PdfYapici. It makes e-Okul style
 * pages, with a title and a seven-column hour grid, and legend pages, with a program table
 * followed by a legend table. Both writers draw through tablo_ciz, which rules a grid with a fixed
 * row height and prints each cell's lines, as split by satirlara_bol, inside the cell. The bottom
 * edge it returns places whatever follows. Each page after the first starts with yeni_sayfa, and
 * the file is finished with bitir.
 */
#include "servisler/ders_plani_okuyucu/program_fiksturu.h"

#include "platform/pdf_okuma/pdf_fikstur.h"

#include <algorithm>

namespace program_fiksturu {

// Splits on each newline and keeps empty pieces. "A\n\nB" gives A, an empty piece and B; an empty
// string gives one empty piece; a trailing newline adds an empty last piece.
std::vector<std::string> satirlara_bol(const std::string& m) {
    std::vector<std::string> s;
    size_t bas = 0;
    while (true) {
        const size_t k = m.find('\n', bas);
        s.push_back(m.substr(bas, k == std::string::npos ? std::string::npos : k - bas));
        if (k == std::string::npos) return s;
        bas = k + 1;
    }
}

namespace {

// Izgarayı çizer ve hücre metinlerini basar; ızgaranın alt kenarını döner.
double tablo_ciz(fikstur::PdfYapici& y, const std::vector<double>& xler, double ust, double satir_yuksekligi,
                 const Satirlar& satirlar, double boyut) {
    fikstur::Izgara iz;
    iz.xler = xler;
    // n rows need n+1 horizontal lines, with y growing down the page: 3 rows from 100 with height
    // 30 give 100, 130, 160 and 190.
    for (size_t r = 0; r <= satirlar.size(); ++r) iz.yler.push_back(ust + satir_yuksekligi * static_cast<double>(r));
    y.izgara(iz, fikstur::CizimKipi::Cizgi);
    for (size_t r = 0; r < satirlar.size(); ++r)
        for (size_t c = 0; c < satirlar[r].size() && c + 1 < xler.size(); ++c) {
            const auto parcalar = satirlara_bol(satirlar[r][c]);
            for (size_t l = 0; l < parcalar.size(); ++l)
                if (!parcalar[l].empty())
                    y.yazi(xler[c] + 3, iz.yler[r] + boyut + 2 + static_cast<double>(l) * (boyut + 2), parcalar[l], boyut);
        }
    return iz.yler.back();
}

}  // namespace

void eokul_programi_yaz(const std::string& yol, const std::vector<EokulSayfasi>& sayfalar) {
    fikstur::PdfYapici y(yol);
    for (size_t i = 0; i < sayfalar.size(); ++i) {
        if (i > 0) y.yeni_sayfa();
        const EokulSayfasi& s = sayfalar[i];
        y.yazi(25, 60, s.baslik, 11);
        Satirlar satirlar = {{"Saat", "Zaman", "PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA"}};
        satirlar.insert(satirlar.end(), s.saatler.begin(), s.saatler.end());
        const double alt = tablo_ciz(y, {25, 50, 100, 195, 290, 385, 480, 575}, 100, 30, satirlar, 7);
        for (size_t l = 0; l < s.alt_satirlar.size(); ++l)
            y.yazi(400, alt + 40 + 15 * static_cast<double>(l), s.alt_satirlar[l], 10);
    }
    y.bitir();
}

void lejantli_program_yaz(const std::string& yol, const std::vector<LejantSayfasi>& sayfalar) {
    fikstur::PdfYapici y(yol);
    for (size_t i = 0; i < sayfalar.size(); ++i) {
        if (i > 0) y.yeni_sayfa();
        const LejantSayfasi& s = sayfalar[i];
        y.yazi(30, 50, "HAFTALIK DERS PROGRAMI", 12);
        y.yazi(30, 75, s.sinif_satiri, 10);
        size_t sutun = 0;
        for (const auto& r : s.program) sutun = std::max(sutun, r.size());
        std::vector<double> xler = {30, 100};
        // Columns follow the widest row. The first column is 70 wide and each later one is 70, so
        // 5 columns give x positions 30, 100, 170, 240, 310 and 380.
        for (size_t c = 1; c < sutun; ++c) xler.push_back(xler.back() + 70);
        double alt = tablo_ciz(y, xler, 90, 24, s.program, 7);
        sutun = 0;
        for (const auto& r : s.lejant) sutun = std::max(sutun, r.size());
        const double genislikler[] = {35, 45, 150, 40, 180, 60, 60};
        std::vector<double> lx = {30};
        // Legend column widths come from the array, and columns past the seventh reuse its last
        // width, 60.
        for (size_t c = 0; c < sutun; ++c) lx.push_back(lx.back() + genislikler[std::min<size_t>(c, 6)]);
        // The legend starts 20 below the program, and only when it has rows. Otherwise the bottom
        // lines follow the program table directly.
        if (!s.lejant.empty()) alt = tablo_ciz(y, lx, alt + 20, 16, s.lejant, 7);
        for (size_t l = 0; l < s.alt_satirlar.size(); ++l)
            y.yazi(30, alt + 40 + 15 * static_cast<double>(l), s.alt_satirlar[l], 10);
    }
    y.bitir();
}

EokulSayfasi ornek_eokul_sayfasi(const std::string& sinif_basligi) {
    return {sinif_basligi + " HAFTALIK DERS PROGRAMI",
            {
                {"1", "08:30", "MATEMATİK\nAHMET YILMAZ", "FİZİK/KİMYA\nALİ KAYA, VELİ ŞEN", "", "", "MÜZİK\nAYŞE NUR KAYA"},
                {"2", "09:20", "", "SEÇMELİ DERS\nAHMET YILMAZ -\nSeçmeli Matematik", "", "MATEMATİK\nAHMET YILMAZ", ""},
            },
            {"Ayşe Demir", "Okul Müdürü"}};
}

LejantSayfasi ornek_lejant_sayfasi(const std::string& sinif_satiri) {
    return {sinif_satiri,
            {{"GÜN", "1", "2", "3", "4"},
             {"PAZARTESİ", "MAT", "3. FİZ", "", "BED"},
             {"SALI", "FİZ", "MATEMATİK 9-A", "", ""},
             {"ÇARŞAMBA", "3.", "XYZ", "", ""}},
            {{"S.NO", "KISA AD", "DERSİN ADI", "ŞUBE", "ÖĞRETMEN"},
             {"1", "MAT", "Matematik", "9-A", "AHMET YILMAZ, AYŞE KAYA"},
             {"2", "FİZ", "Fizik", "9-A", "ALİ - AY"},
             {"3", "BED", "Beden Eğitimi ve Spor", "9-A", "BEDEN BEDEN"}},
            {"Bilgilerinize rica ederim.", "Mehmet Demir Okul Müdürü"}};
}

}  // namespace program_fiksturu
