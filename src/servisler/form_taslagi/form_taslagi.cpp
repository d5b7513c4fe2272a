/*
 * Builds a PDF of blank, hand-filled seating-plan forms, one for each room from siniflari_getir
 * that sablon_salon_mu does not exclude, ordered by sinif_mantikli_sirala. salon_formu assembles
 * one room's form as a title, a teacher-desk band, a spacer and a grid of 7 rows by seats A to F.
 * form_taslagi_olustur places the forms two per row in an outer table, four rows per page, with a
 * note at the top of each page, and writes the file to a fixed path in the archive folder. When
 * there are no rooms, no file is written and salon_yok is set instead.
 */
#include "servisler/form_taslagi/form_taslagi.h"

#include "platform/pdf_duzen/pdf_duzen.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace {

const QColor SIYAH(0, 0, 0);

pdf::ParagrafStili stil(const char* ad, const std::string& font, double boyut) {
    pdf::ParagrafStili s;
    s.ad = ad;
    s.font = font;
    s.boyut = boyut;
    s.hizalama = pdf::Hizalama::ORTA;
    return s;
}

// Tek salonun formu: başlık, masa/tahta bandı, 3 pt boşluk, ızgara.
std::vector<pdf::AkisPtr> salon_formu(const std::string& ad, const std::string& font_bold,
                                      const std::function<std::string(std::string_view)>& tr,
                                      const pdf::ParagrafStili& baslik, const pdf::ParagrafStili& desk,
                                      const pdf::ParagrafStili& seat) {
    // Empty strings mark the row-number column and the two aisle columns, so those header cells
    // stay blank; COL_MAP lists only the six seat columns, which is why aisle columns 3 and 6
    // never get a box.
    static const std::array<const char*, 9> HARFLER = {"", "A", "B", "", "C", "D", "", "E", "F"};
    static const std::array<int, 6> COL_MAP = {1, 2, 4, 5, 7, 8};

    // Eight rows, a header plus seat rows 1 to 7, by nine columns; every cell starts empty, and
    // only the header letters and row numbers are filled.
    std::vector<std::vector<pdf::Hucre>> grid(8, std::vector<pdf::Hucre>(9, pdf::Hucre("")));
    for (int k = 0; k < 9; ++k)
        if (*HARFLER[k]) grid[0][k] = pdf::paragraf(HARFLER[k], seat);
    for (int r = 1; r <= 7; ++r) grid[r][0] = std::to_string(r);

    std::vector<pdf::Komut> ts;
    ts.push_back(pdf::Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA));
    ts.push_back(pdf::Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA));
    ts.push_back(pdf::Komut::font({0, 0}, {-1, -1}, font_bold));
    ts.push_back(pdf::Komut::font_boyutu({0, 0}, {-1, -1}, 7));
    // Only seat columns get a grey background and a box in the header row, and a box in every seat
    // row, so aisles print as open gaps.
    for (int c : COL_MAP) {
        ts.push_back(pdf::Komut::arka_plan({c, 0}, {c, 0}, pdf::renk("#EAEAEA")));
        ts.push_back(pdf::Komut::kutu({c, 0}, {c, 0}, 0.5, SIYAH));
    }
    for (int r = 1; r <= 7; ++r)
        for (int c : COL_MAP) ts.push_back(pdf::Komut::kutu({c, r}, {c, r}, 0.5, SIYAH));

    // Column widths are 12 for the row number, 38 per seat and 5 per aisle, 250 in total, which
    // fits a 280-wide outer cell with 5 of padding on each side; the header row is 14 high and
    // each seat row is 19.
    auto t = pdf::tablo(std::move(grid), {12, 38, 38, 5, 38, 38, 5, 38, 38}, {14, 19, 19, 19, 19, 19, 19, 19});
    t->komutlar(ts);
    // The room name is joined to the fixed title before tr and kacis run, so the whole title goes
    // through the same font-dependent letter conversion and escaping.
    return {pdf::paragraf(pdf::kacis(tr(ad + " SINAV SALONU OTURMA PLANI")), baslik),
            pdf::paragraf(pdf::kacis(tr("ÖĞRETMEN MASASI / YAZI TAHTASI")), desk), pdf::bosluk(3, 1), t};
}

}  // namespace

std::string form_taslagi_dosya_yolu() {
    // The name never changes, so every run replaces the previous template in the archive folder.
    return QDir(QString::fromStdString(ARSIV_GENEL())).filePath(QStringLiteral("Bos_Salon_Planlari_Sablonu.pdf")).toStdString();
}

FormTaslagiSonucu form_taslagi_olustur() {
    const std::string dosya_adi = form_taslagi_dosya_yolu();
    pdf::Belge doc(dosya_adi, pdf::A4, pdf::KenarBosluklari{15, 15, 15, 15});

    // Fontlar öbür PDF'lerle aynı kuralla: programla gelen Arimo yüzleri,
    // Türkçe harfler olduğu gibi. Harf çevirisi yalnız hiçbir yüz
    // bulunamazsa (yerleşik Helvetica) devreye girer.
    const PdfFontlari fontlar = get_pdf_fonts();
    const std::string& font_bold = fontlar.font_bold;
    const auto& tr = fontlar.tr_temizle;

    pdf::ParagrafStili salon_title_style = stil("STitle", font_bold, 8);
    salon_title_style.bosluk_sonra = 2;
    pdf::ParagrafStili desk_style = stil("Desk", font_bold, 7);
    desk_style.metin_rengi = SIYAH;
    desk_style.arka_plan = pdf::renk("#CCCCCC");
    desk_style.kenar_dolgusu = 2;
    pdf::ParagrafStili seat_style = stil("Seat", font_bold, 7);
    seat_style.metin_rengi = SIYAH;
    pdf::ParagrafStili note_style = stil("Note", font_bold, 10);
    note_style.metin_rengi = pdf::renk("#333333");
    note_style.bosluk_sonra = 15;

    std::vector<std::string> salonlar;
    // Template rooms are dropped before sorting; duplicate names from siniflari_getir are kept and
    // each gets its own form.
    for (const auto& s : siniflari_getir())
        if (!sablon_salon_mu(s.ad)) salonlar.push_back(s.ad);
    // stable_sort keeps the original relative order of rooms whose sort keys compare equal.
    std::stable_sort(salonlar.begin(), salonlar.end(), [](const std::string& a, const std::string& b) {
        return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b);
    });

    std::vector<pdf::AkisPtr> elements;
    // i walks the rooms two at a time and cift counts pairs; every fourth pair starts a page with
    // the note, with a page break before it except on the first page. With 9 rooms the pairs are i
    // = 0, 2, 4, 6, 8, so pair 4 (i = 8) opens page 2 and holds only one form.
    for (std::size_t i = 0, cift = 0; i < salonlar.size(); i += 2, ++cift) {
        if (cift % 4 == 0) {
            if (cift > 0) elements.push_back(pdf::sayfa_sonu());
            elements.push_back(pdf::paragraf(
                pdf::kacis(tr("Sıra olmayan yerlere çarpı (X) atarak Sınav Salonu Oturma Planlarını hazırlayabilirsiniz.")),
                note_style));
        }
        std::vector<pdf::Hucre> row_data;
        row_data.emplace_back(salon_formu(salonlar[i], font_bold, tr, salon_title_style, desk_style, seat_style));
        // With an odd room count the last row's right cell is an empty string, so the single form
        // stays in the left column.
        if (i + 1 < salonlar.size())
            row_data.emplace_back(salon_formu(salonlar[i + 1], font_bold, tr, salon_title_style, desk_style, seat_style));
        else
            row_data.emplace_back("");
        // A single-row table with two 280-wide columns holds the pair; top vertical alignment
        // keeps the two forms level even when their heights differ.
        auto outer_table = pdf::tablo({row_data}, {280, 280});
        outer_table->komut(pdf::Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::UST))
            .komut(pdf::Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA))
            .komut(pdf::Komut::sol_dolgu({0, 0}, {-1, -1}, 5))
            .komut(pdf::Komut::sag_dolgu({0, 0}, {-1, -1}, 5))
            .komut(pdf::Komut::ust_dolgu({0, 0}, {-1, -1}, 0))
            .komut(pdf::Komut::alt_dolgu({0, 0}, {-1, -1}, 0));
        elements.push_back(outer_table);
        elements.push_back(pdf::bosluk(15, 1));
    }

    FormTaslagiSonucu sonuc;
    // elements is empty only when salonlar is empty, because each pair adds at least its table and
    // spacer.
    if (elements.empty()) {
        sonuc.salon_yok = true;
        return sonuc;
    }
    // Yazılamazsa (dosya başka programda açık, yazma izni yok, disk dolu ...)
    // pdf::PdfYazmaHatasi kendi Türkçe metniyle çağırana gider; eski dosya kalır.
    doc.olustur(elements);
    sonuc.dosya_yolu = dosya_adi;
    return sonuc;
}
