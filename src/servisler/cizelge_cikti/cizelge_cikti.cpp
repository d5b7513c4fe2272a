/*
 * Builds the exam-schedule PDF. It keeps only the classes whose level was selected and splits them
 * into page groups. Each group gets a grey title box and a table with one row per session and one
 * column per class. Equal neighbouring cells are merged, and every cell is coloured and fitted
 * through one HucreSigdirici shared by all pages, so the abbreviation legend after the tables
 * covers every page. A signature table follows, and the whole flow is written in a single olustur
 * call, with a file-in-use failure turned into CizelgeCiktiHatasi.
 */
#include "servisler/cizelge_cikti/cizelge_cikti.h"

#include "servisler/cizelge_cikti/cizelge_duzeni.h"
#include "servisler/cizelge_cikti/hucre_sigdirma.h"
#include "servisler/cizelge_cikti/paletler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

using pdf::Komut;
using pdf::Konum;

// Colour for the table grid, outer boxes and the title box frame.
const QColor SIYAH(0, 0, 0);

// Müdür yardımcısı ve okul müdürünün adları; hata olursa ikisi de boş.
std::pair<std::string, std::string> imza_adlari() {
    // Any exception from opening the connection or running a query gives two empty names, and the
    // signature cells then show only the titles.
    try {
        vt::Baglanti b;
        // Only the first column of the first row the query returns is used, so if several teachers
        // share a title, the others are ignored.
        auto ad = [&](const char* unvan) -> std::string {
            const auto satirlar = b.sorgula("SELECT adi_soyadi FROM ogretmenler WHERE unvan = ?", {unvan});
            // No matching teacher, or a row with no columns, yields an empty name.
            if (satirlar.empty() || satirlar.front().empty()) return "";
            return satirlar.front()[0].metin();
        };
        std::string myd = ad("Müdür Yardımcısı");
        std::string mdr = ad("Okul Müdürü");
        return {myd, mdr};
    } catch (...) {
        return {"", ""};
    }
}

// Every style built here has black text; a satir_araligi of 0 leaves line spacing to the writer.
pdf::ParagrafStili stil(std::string ad, const std::string& font, double boyut, double satir_araligi,
                       pdf::Hizalama hiza) {
    pdf::ParagrafStili st;
    st.ad = std::move(ad);
    st.font = font;
    st.boyut = boyut;
    st.satir_araligi = satir_araligi;   // 0: yazıcının varsayılanı
    st.hizalama = hiza;
    st.metin_rengi = QColor(0, 0, 0);
    return st;
}

// Puts the separator only between parts: {"9","10"} with ", " gives "9, 10", and an empty list
// gives "".
std::string birlestir(const std::vector<std::string>& parcalar, const std::string& ayrac) {
    std::string s;
    for (std::size_t i = 0; i < parcalar.size(); ++i) s += (i ? ayrac : "") + parcalar[i];
    return s;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not scanned again.
void hepsini_degistir(std::string& s, std::string_view ne, std::string_view yerine) {
    std::size_t i = 0;
    while ((i = s.find(ne, i)) != std::string::npos) {
        s.replace(i, ne.size(), yerine);
        i += yerine.size();
    }
}

}  // namespace

// Only the bare file name goes into the message, not the archive folder path.
std::string pdf_acik_mesaji(const std::string& dosya_adi) {
    return "PDF Dosyası Açık!\n\n'" + dosya_adi +
           "' isimli dosya şu anda başka bir programda açık olduğu için üzerine yazılamıyor.\n\n"
           "Lütfen açık olan dosyayı kapatıp tekrar deneyin.";
}

std::string cizelge_cikti_uretici(const std::vector<TakvimOturumu>& current_schedule,
                                  const std::vector<std::string>& tum_siniflar, const std::string& program_adi,
                                  const std::vector<std::string>& secilen_seviyeler, bool renkli_mi,
                                  const TarihSaati& saat) {
    // 1. Fontlar.
    const PdfFontlari f = get_pdf_fonts();
    // Every piece of text goes through this cleaner before pdf::kacis escapes it for the paragraph
    // markup.
    const auto& tr = f.tr_temizle;

    // 2. Seviye renkleri: bütün sınıfların sırasıyla, ekrandaki renklerin aynısı.
    std::map<std::string, std::string> seviye_renk_haritasi;
    // Without colour the map stays empty, and no per-cell background commands are added later.
    if (renkli_mi) {
        // The palette name comes from the saved settings and falls back to the default palette.
        const std::string palet_adi = ayar_getir("takvim_renk_paleti", std::string(paletler::VARSAYILAN_PALET));
        seviye_renk_haritasi = paletler::seviye_renkleri(tum_siniflar, paletler::palet_getir(palet_adi));
    }

    // 3. Basılacak sınıflar.
    const std::set<std::string> secilen(secilen_seviyeler.begin(), secilen_seviyeler.end());
    // Classes keep the order of tum_siniflar; a class is printed when its trimmed level is in the
    // selected set.
    std::vector<std::string> siniflar;
    for (const auto& s : tum_siniflar)
        if (secilen.count(paletler::seviye_kirpik(s))) siniflar.push_back(s);
    // Stops before any file is created when the selection matches no class.
    if (siniflar.empty()) throw CizelgeCiktiHatasi(SINIF_BULUNAMADI_MESAJI);

    // 4. Başlık değerleri.
    const std::string okul_adi = ayar_getir("okul_adi", "OKUL ADI BELİRTİLMEDİ");
    std::string egitim_yili = ayar_getir("egitim_yili_yil", "");
    // An empty saved school year is replaced by an estimate from `saat`, which is this parameter's
    // only use.
    if (egitim_yili.empty()) egitim_yili = egitim_yili_tahmini(saat);

    // 5. Seviyeler, yol, sayfa.
    const std::vector<std::string> sirali_seviyeler = cizelge::seviyeleri_sirala(secilen_seviyeler);
    const std::string dosya = cizelge::dosya_adi(program_adi, sirali_seviyeler);
    const std::string yol = (std::filesystem::path(ARSIV_GENEL()) / dosya).string();
    // Counts the selected vector as given, not the deduplicated set, and drives orientation, font
    // shrinking and signature widths.
    const int seviye_sayisi = int(secilen_seviyeler.size());
    // Three or more levels switch to landscape; W is the A4 width in points minus the two 20-point
    // side margins (842 − 40 or 595 − 40).
    const bool yatay = seviye_sayisi >= 3;
    const double W = yatay ? 802 : 555;
    pdf::Belge belge(yol, yatay ? pdf::yatay(pdf::A4) : pdf::dikey(pdf::A4), {20, 20, 20, 20});

    // 6. Sayfa grupları.
    const auto gruplar = cizelge::sayfa_gruplari(siniflar);

    // 7. Bütün okul mu seçildi?
    std::set<std::string> okul_seviyeleri;
    // Collects every level present in the school, trimmed the same way as the selection, for the
    // equality test below.
    for (const auto& s : tum_siniflar) okul_seviyeleri.insert(paletler::seviye_kirpik(s));
    // When the whole school is selected, the title line omits the level list.
    const bool tum_okul = secilen == okul_seviyeleri;

    // Stiller.
    const auto H1 = stil("H1", f.font_bold, 10, 16, pdf::Hizalama::ORTA);
    const auto Legend = stil("Legend", f.font_name, 7.5, 9.5, pdf::Hizalama::SOL);
    const auto Myd = stil("Myd", f.font_name, 10, 0, pdf::Hizalama::ORTA);
    const auto Mdr = stil("Mdr", f.font_name, 10, 0, pdf::Hizalama::ORTA);

    // Başlık kutusunun ikinci satırı.
    std::string satir2 = egitim_yili;
    satir2 = tr_upper(satir2) + " EĞİTİM ÖĞRETİM YILI ";
    std::string takvim = program_adi;
    hepsini_degistir(takvim, "_", " ");
    satir2 += takvim;
    if (!tum_okul) satir2 += " (" + birlestir(sirali_seviyeler, ", ") + ". SINIFLAR)";
    // Both title lines are cleaned and escaped before the bold markup is added around them.
    const std::string baslik_metni = "<b>" + pdf::kacis(tr(tr_upper(okul_adi))) + "</b><br/><b>" +
                                     pdf::kacis(tr(satir2)) + "</b>";

    // Created once, outside the page loop, so kullanilan_kisaltmalar gathers abbreviations from
    // every page; col_widths and font_size are reset for each page.
    cizelge::HucreSigdirici sigdirici;
    sigdirici.font_name = f.font_name;
    sigdirici.seviye_sayisi = seviye_sayisi;
    sigdirici.tr_temizle = f.tr_temizle;

    std::vector<pdf::AkisPtr> akis;

    // 8. Sayfa grupları.
    for (std::size_t page_idx = 0; page_idx < gruplar.size(); ++page_idx) {
        const auto& grup = gruplar[page_idx];
        // Every page group after the first starts on a new page.
        if (page_idx > 0) akis.push_back(pdf::sayfa_sonu());

        // The title box is repeated at the top of each page group, spanning the full width W.
        auto baslik = pdf::tablo({{pdf::Hucre(pdf::paragraf(baslik_metni, H1))}}, {W});
        baslik->komut(Komut::arka_plan({0, 0}, {-1, -1}, pdf::renk("#EAEAEA")))
            .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH))
            .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
            .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, 8))
            .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, 8));
        akis.push_back(baslik);
        akis.push_back(pdf::bosluk(10));

        // Groups hold at most MAX_COLS_PER_PAGE (20) classes, so num_cols ≤ 21 and the integer
        // quotient 210 / num_cols is at least 10. The clamp therefore gives 8 here.
        const int num_cols = int(grup.size()) + 1;
        double font_size = std::max(6.0, std::min(8.0, double(210 / num_cols)));
        // More than three levels lowers every cell size by 2, to 6.
        if (seviye_sayisi > 3) font_size -= 2.0;

        const auto CellStyle = stil("CellStyle", f.font_bold, font_size, font_size + 2, pdf::Hizalama::ORTA);
        const auto HeaderStyle = stil("HeaderStyle", f.font_bold, font_size + 1, 0, pdf::Hizalama::ORTA);
        // Dynamic style names combine the page index and the merged span width, while the size,
        // font and alignment are the same for every span.
        auto get_dynamic_style = [&](int span_width) {
            return stil("DynCell_" + std::to_string(page_idx) + "_" + std::to_string(span_width), f.font_name,
                        font_size, font_size + 2, pdf::Hizalama::ORTA);
        };

        std::vector<std::vector<pdf::Hucre>> veri;
        // Row 0 is the header row: a date/time column, then one column per class in the group.
        std::vector<pdf::Hucre> baslik_satiri{pdf::Hucre(pdf::paragraf(pdf::kacis(tr("Tarih / Saat")), HeaderStyle))};
        for (const auto& s : grup) baslik_satiri.emplace_back(pdf::paragraf(pdf::kacis(tr(s)), HeaderStyle));
        veri.push_back(std::move(baslik_satiri));

        // The header row gets a grey background; grid, frame, alignment and padding apply to the
        // whole table.
        std::vector<Komut> komutlar = {
            Komut::arka_plan({0, 0}, {-1, 0}, pdf::renk("#EAEAEA")),
            Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA),
            Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA),
            Komut::ic_izgara({0, 0}, {-1, -1}, 0.5, SIYAH),
            Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH),
            Komut::alt_dolgu({0, 0}, {-1, -1}, 4),
            Komut::ust_dolgu({0, 0}, {-1, -1}, 4),
            Komut::sol_dolgu({0, 0}, {-1, -1}, 3),
            Komut::sag_dolgu({0, 0}, {-1, -1}, 3),
        };

        // 9. Sütun genişlikleri (satırlardan önce; kısaltma bunları okur).
        const std::vector<double> col_widths = cizelge::sutun_genislikleri(current_schedule, grup, W);
        sigdirici.col_widths = col_widths;
        sigdirici.font_size = font_size;

        // Data rows start at 1 because row 0 is the header.
        int r = 1;
        for (const auto& oturum : current_schedule) {
            std::vector<pdf::Hucre> satir(grup.size() + 1);
            satir[0] = pdf::Hucre(pdf::paragraf("<b>" + pdf::kacis(tr(oturum.tarih)) + "</b><br/>" +
                                                    pdf::kacis(tr(oturum.saat)),
                                                CellStyle));
            // Odd data rows get a light grey stripe and even rows get white.
            komutlar.push_back(Komut::arka_plan({0, r}, {-1, r}, r % 2 == 1 ? pdf::renk("#F9F9F9") : pdf::renk("white")));

            std::vector<std::string> metinler;
            for (const auto& s : grup) metinler.push_back(cizelge::hucre_metni(oturum, s));
            // Runs index the class group from 0, so 1 is added to skip the date column. A run
            // (2,4) becomes table columns 3 to 5.
            for (const auto& [a, b] : cizelge::kosular(metinler, grup)) {
                const int c1 = a + 1, c2 = b + 1;
                const std::string& metin = metinler[std::size_t(a)];
                // Only the first cell of a merged run receives content; the cells it covers stay
                // as default-constructed Hucre values.
                if (c2 > c1) komutlar.push_back(Komut::birlestir({c1, r}, {c2, r}));
                // The end column is passed as exclusive (c2 + 1), so the fitter sums the widths of
                // every merged column.
                satir[std::size_t(c1)] =
                    pdf::Hucre(pdf::paragraf(sigdirici.kisalt_ders(metin, c1, c2 + 1), get_dynamic_style(c2 - c1 + 1)));
                // Empty "-" cells are never coloured. A run takes the colour of its first class's
                // level, or white when that level has no palette entry.
                if (renkli_mi && metin != "-") {
                    const auto bul = seviye_renk_haritasi.find(paletler::seviye_kirpik(grup[std::size_t(a)]));
                    const std::string renk = bul == seviye_renk_haritasi.end() ? "#FFFFFF" : bul->second;
                    komutlar.push_back(Komut::arka_plan({c1, r}, {c2, r}, pdf::renk(renk)));
                }
            }
            veri.push_back(std::move(satir));
            ++r;
        }

        auto tablo = pdf::tablo(std::move(veri), col_widths);
        // Repeats the single header row whenever a table continues onto another page.
        tablo->komutlar(komutlar).basliklari_tekrarla(1);
        akis.push_back(tablo);
    }

    // 10. Kısaltmalar.
    if (!sigdirici.kullanilan_kisaltmalar.empty()) {
        std::vector<std::string> girdiler;
        for (const auto& [kisa, tam] : sigdirici.kullanilan_kisaltmalar)
            girdiler.push_back("<b>" + pdf::kacis(tr(kisa)) + "</b>: " + pdf::kacis(tr(tam)));
        akis.push_back(pdf::bosluk(10));
        akis.push_back(pdf::paragraf("<b>" + pdf::kacis(tr("Kısaltmalar:")) + "</b> " + birlestir(girdiler, " | "), Legend));
    }

    // 11. İmza bloğu.
    const auto [myd_adi, mdr_adi] = imza_adlari();
    // With a name, the name sits above the bold title; without one, only the title is printed.
    auto imza = [&](const std::string& ad, const std::string& unvan) {
        if (!ad.empty()) return pdf::kacis(tr(ad)) + "<br/><b>" + pdf::kacis(tr(unvan)) + "</b>";
        return "<b>" + pdf::kacis(tr(unvan)) + "</b>";
    };
    // The column sums equal W in each orientation: 250+302+250 = 802 and 175+205+175 = 555, with
    // the empty middle cell as the gap.
    const std::vector<double> imza_genislik = seviye_sayisi > 2 ? std::vector<double>{250, 302, 250}
                                                                : std::vector<double>{175, 205, 175};
    auto imza_tablosu = pdf::tablo({{pdf::Hucre(pdf::paragraf(imza(myd_adi, "Müdür Yardımcısı"), Myd)), pdf::Hucre(),
                                     pdf::Hucre(pdf::paragraf(imza(mdr_adi, "Okul Müdürü"), Mdr))}},
                                   imza_genislik);
    imza_tablosu->komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::UST))
        .komut(Komut::sol_dolgu({0, 0}, {-1, -1}, 0))
        .komut(Komut::sag_dolgu({0, 0}, {-1, -1}, 0));
    akis.push_back(pdf::bosluk(30));
    akis.push_back(imza_tablosu);

    // 12. Belge tek adımda yazılır.
    try {
        // Nothing is written to disk until this call, after all flowables have been built.
        belge.olustur(akis);
    } catch (const pdf::PdfYazmaHatasi& h) {
        // Başka programda açık dosya için kendi iletisi; yazma izni yok, disk
        // dolu ve öteki hatalar kendi Türkçe metinleriyle (what()) geçer.
        if (h.dosya_kullanimda()) throw CizelgeCiktiHatasi(pdf_acik_mesaji(dosya));
        throw;
    }
    // Returns the full path inside the general archive folder, not only the file name.
    return yol;
}
