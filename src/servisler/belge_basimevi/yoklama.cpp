// Salon yoklama çizelgeleri: her salon bir dikey A4 sayfası.
#include "servisler/belge_basimevi/belge_ureticileri.h"
#include "servisler/belge_basimevi/uretici_ortak.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <map>
#include <stdexcept>

using namespace uretici;
using pdf::Komut;

namespace {

// Black, used for header text, grid lines and boxes.
const QColor SIYAH(0, 0, 0);

// Özet anahtarı: (seviye, harf çevrilmiş ders adı); seviye rakam değilse 999.
using OzetAnahtari = std::pair<long long, std::string>;

// The level is the trimmed text before the first '-', or the whole name if it has none: "10-A"
// gives 10 and "9" gives 9. An empty, non-digit or longer-than-15-digit part gives 999, which the
// summary prints as "Diğer". Fifteen digits always fit in long long.
long long seviye_bul(const std::string& sinif) {
    const std::string s = kirp(sinif.substr(0, sinif.find('-')));
    if (s.empty() || s.size() > 15 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return 999;
    return std::stoll(s);
}

// A 120 pt wide box with two rows: a grey label row of 15 pt and a blank 17 pt row left for a
// count written by hand.
pdf::AkisPtr sayi_kutusu(const std::string& etiket, const YoklamaOlculeri& o, const PdfFontlari& f) {
    auto t = pdf::tablo({{etiket}, {" "}}, {120}, {15, 17});
    t->komut(Komut::arka_plan({0, 0}, {0, 0}, pdf::renk("#EAEAEA")))
        .komut(Komut::font({0, 0}, {0, 0}, f.font_bold, o.fs_ozet))
        .komut(Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA))
        .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
        .komut(Komut::ic_izgara({0, 0}, {-1, -1}, 1, SIYAH))
        .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH))
        .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, o.pad_ozet))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, o.pad_ozet));
    return t;
}

}  // namespace

BelgeSonucu yoklama_belgesi(const DagitimKaydi& current_report_data, const std::string& current_report_name) {
    // Unlike plan_liste_belgesi, an empty model returns a result with an empty title, which the
    // caller shows as nothing; no file is written.
    if (current_report_data.bos_mu()) return {};   // sessizce: söylenecek bir şey yok

    const PdfFontlari f = get_pdf_fonts();
    const std::string dosya_adi = QDir(QString::fromStdString(ARSIV_GENEL()))
                                      .filePath(QString::fromStdString(belge_dosya_adi(current_report_name, "_Yoklama_Cizelgeleri.pdf")))
                                      .toStdString();
    // Every page is portrait A4, so no templates are added.
    pdf::Belge doc(dosya_adi, pdf::A4, pdf::KenarBosluklari{25, 25, 15, 15});

    pdf::ParagrafStili title_style = stil("TitleStyle", f.font_bold, 10, pdf::Hizalama::ORTA);
    title_style.bosluk_sonra = 2;
    const pdf::ParagrafStili hs = stil("HS", f.font_bold, 7.5, pdf::Hizalama::ORTA);
    const pdf::ParagrafStili goz_stili = stil("Goz", f.font_name, 9, pdf::Hizalama::ORTA);
    const pdf::ParagrafStili mudur_stili = stil("Mudur", f.font_name, 9, pdf::Hizalama::ORTA);
    std::vector<pdf::AkisPtr> elements;

    const BaslikDegerleri b = baslik_degerlerini_hesapla(current_report_name);

    // Salons are printed in sirali_adlar order, not record order. Each name is then looked up
    // again in the same record it was taken from.
    std::vector<std::string> salonlar;
    for (const KayitliSalon& s : current_report_data.salonlar()) salonlar.push_back(s.ad);
    for (const auto& salon : sirali_adlar(std::move(salonlar))) {
        const KayitliSalon& icerik = *current_report_data.salon(salon);
        // Template salons and salons without a seat map are skipped silently here, whereas
        // plan_liste_belgesi throws for a missing map. A malformed seat in a printed salon still
        // stops the document.
        if (sablon_salon_mu(salon) || !icerik.harita) continue;
        std::vector<const KayitliKoltuk*> dolu;
        for (const KayitliKoltuk& k : icerik.koltuklar) {
            if (k.bicimsiz) bicimsiz_koltuk(salon, k.kod);
            if (k.dolu()) dolu.push_back(&k);
        }
        // A salon with no seated student gets no page.
        if (dolu.empty()) continue;
        // Stable sort by seat key, so A2 comes before A10.
        std::stable_sort(dolu.begin(), dolu.end(), [](const KayitliKoltuk* x, const KayitliKoltuk* y) {
            return koltuk_anahtari(x->kod) < koltuk_anahtari(y->kod);
        });

        // When no proctor is recorded, this text stands in the proctor's signature slot.
        const std::string goz = icerik.gozetmen.value_or("BOŞ (Görevli Yok)");

        for (auto& a : header_table(b, f, 545)) elements.push_back(a);
        elements.push_back(pdf::paragraf(pdf::kacis(f.tr_temizle(salon + " Sınav Salonu Yoklama Çizelgesi")), title_style));
        elements.push_back(pdf::bosluk(2));
        // Here the whole label line goes through tr_temizle, the fixed text included.
        elements.push_back(
            tarih_satiri(f.tr_temizle("SINAV TARİHİ: " + b.tarih_kisa), f.tr_temizle("SINAV SAATİ: " + b.saat_kismi), f, 272.5));
        elements.push_back(pdf::bosluk(2));

        // Öğrenci satırları ve özet sayımı.
        std::vector<std::vector<pdf::Hucre>> list_data;
        // Two header cells are paragraphs holding text split over two lines by <br/>, styled with
        // the 7.5 pt bold HS style.
        list_data.push_back({"SN", f.tr_temizle("Sıra"), f.tr_temizle("Sınıf"),
                             pdf::paragraf(pdf::kacis(f.tr_temizle("Öğr.")) + "<br/>" + pdf::kacis(f.tr_temizle("No")), hs),
                             f.tr_temizle("Öğrenci Adı Soyadı"), f.tr_temizle("Sınav Dersi"), f.tr_temizle("İMZA"),
                             pdf::paragraf(pdf::kacis(f.tr_temizle("AÇIKLAMA")) + "<br/>" + pdf::kacis(f.tr_temizle("(Girmedi/Kopya vb.)")), hs)});
        // Counts students per (level, subject) pair. std::map keeps the summary ordered by level,
        // then by the subject's bytes.
        std::map<OzetAnahtari, int> ozet_map;
        int sn = 0;
        for (const KayitliKoltuk* koltuk : dolu) {
            const KayitliOgrenci& ogr = *koltuk->ogr;
            const std::string& sinif = ogr.sinif_adi();
            const std::string ders = f.tr_temizle(ogr.ders);
            list_data.push_back({std::to_string(++sn), koltuk->kod, f.tr_temizle(sinif), f.tr_temizle(ogr.no),
                                 kisalt(f.tr_temizle(ogr.ad), 25, 23), kisalt(ders, 33, 30), " ", " "});
            // The key uses the subject after tr_temizle, so under Helvetica two subjects that
            // differ only in Turkish letters share one summary row.
            ++ozet_map[{seviye_bul(sinif), ders}];
        }
        // Shrinking counts the rows of both tables on the page. For example, 38 students in 4
        // level/subject groups give 42 rows, diff 2 and 7.2 pt main text.
        const int num_rows = sn + int(ozet_map.size());
        const YoklamaOlculeri o = yoklama_olculeri(num_rows);

        // Column 4, the student name, is left-aligned with a 5 pt pad in body rows. The İMZA and
        // AÇIKLAMA cells hold a single space, left blank for handwriting.
        auto t = pdf::tablo(std::move(list_data), {20, 30, 35, 35, 130, 160, 60, 85});
        t->komut(Komut::arka_plan({0, 0}, {-1, 0}, pdf::renk("#EAEAEA")))
            .komut(Komut::metin_rengi({0, 0}, {-1, 0}, SIYAH))
            .komut(Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA))
            .komut(Komut::hizala({4, 1}, {4, -1}, pdf::Hizalama::SOL))
            .komut(Komut::sol_dolgu({4, 1}, {4, -1}, 5))
            .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
            .komut(Komut::font({0, 0}, {-1, 0}, f.font_bold, o.fs_main))
            .komut(Komut::font({0, 1}, {-1, -1}, f.font_name, o.fs_main))
            .komut(Komut::ic_izgara({0, 0}, {-1, -1}, 0.5, SIYAH))
            .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH))
            .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, o.pad_main))
            .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, o.pad_main));
        // Zebra striping as in the class lists: odd rows are #F9F9F9, even rows white.
        for (int r = 1; r <= sn; ++r)
            t->komut(Komut::arka_plan({0, r}, {-1, r}, r % 2 == 1 ? pdf::renk("#F9F9F9") : pdf::renk("white")));
        elements.push_back(t);
        elements.push_back(pdf::bosluk(o.sp_ara));

        // Özet tablosu: seviye, sonra ders adı (kod noktası sırası).
        std::vector<std::vector<pdf::Hucre>> ozet;
        ozet.push_back({f.tr_temizle("Sınıf"), f.tr_temizle("Ders"), f.tr_temizle("Sayı")});
        int toplam_ogr = 0;
        for (const auto& [anahtar, sayi] : ozet_map) {
            // Level 999 prints as "Diğer"; subjects are cut at 33/30 characters, as in the main
            // table.
            ozet.push_back({anahtar.first == 999 ? std::string("Diğer") : std::to_string(anahtar.first),
                            f.tr_temizle(kisalt(anahtar.second, 33, 30)), std::to_string(sayi)});
            toplam_ogr += sayi;
        }
        // The total row sums the group counts, which always equals sn.
        ozet.push_back({f.tr_temizle("TOPLAM"), "", std::to_string(toplam_ogr)});
        auto ot = pdf::tablo(std::move(ozet), {40, 160, 50});
        // Row -1 is the TOTAL row: grey, bold, with its first two cells merged. The subject column
        // is left-aligned only in rows 1..-2, so the total row stays centred.
        ot->komut(Komut::arka_plan({0, 0}, {-1, 0}, pdf::renk("#EAEAEA")))
            .komut(Komut::metin_rengi({0, 0}, {-1, 0}, SIYAH))
            .komut(Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA))
            .komut(Komut::hizala({1, 1}, {1, -2}, pdf::Hizalama::SOL))
            .komut(Komut::sol_dolgu({1, 1}, {1, -2}, 5))
            .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
            .komut(Komut::font({0, 0}, {-1, 0}, f.font_bold))
            .komut(Komut::font({0, 1}, {-1, -1}, f.font_name))
            .komut(Komut::font_boyutu({0, 0}, {-1, -1}, o.fs_ozet))
            .komut(Komut::ic_izgara({0, 0}, {-1, -1}, 0.5, SIYAH))
            .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH))
            .komut(Komut::arka_plan({0, -1}, {-1, -1}, pdf::renk("#EAEAEA")))
            .komut(Komut::font({0, -1}, {-1, -1}, f.font_bold))
            .komut(Komut::birlestir({0, -1}, {1, -1}))
            .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, o.pad_ozet))
            .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, o.pad_ozet));

        // Two hand-filled count boxes, stacked with the same gap used between the tables.
        auto right_panel = pdf::tablo({{sayi_kutusu(f.tr_temizle("Sınava Katılan"), o, f)},
                                       {pdf::bosluk(o.sp_ara)},
                                       {sayi_kutusu(f.tr_temizle("Sınava Katılmayan"), o, f)}});
        // The summary sits on the left and the count boxes on the right; 350 + 195 = 545 pt.
        auto bottom_layout = pdf::tablo({{ot, right_panel}}, {350, 195});
        bottom_layout->komut(Komut::hizala({0, 0}, {0, 0}, pdf::Hizalama::SOL))
            .komut(Komut::hizala({1, 0}, {1, 0}, pdf::Hizalama::SAG))
            .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::UST))
            .komut(Komut::sol_dolgu({0, 0}, {-1, -1}, 0))
            .komut(Komut::sag_dolgu({0, 0}, {-1, -1}, 0));

        const std::string goz_text =
            pdf::kacis(f.tr_temizle(goz)) + "<br/><b>" + pdf::kacis(f.tr_temizle("Gözetmen")) + "</b>";
        // Proctor signature on the left, principal on the right, in two 272.5 pt halves.
        auto imza = pdf::tablo({{pdf::paragraf(goz_text, goz_stili), pdf::paragraf(mudur_metni(f), mudur_stili)}}, {272.5, 272.5});
        imza->komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::UST))
            .komut(Komut::sol_dolgu({0, 0}, {-1, -1}, 0))
            .komut(Komut::sag_dolgu({0, 0}, {-1, -1}, 0));

        // The summary, the gap and the signatures are passed as one bir_arada group.
        elements.push_back(pdf::bir_arada({bottom_layout, pdf::bosluk(o.sp_imza), imza}));
        // A break follows every salon page, so the element list ends with one.
        elements.push_back(pdf::sayfa_sonu());
    }

    // Empty only when no salon produced a page.
    if (elements.empty()) {
        return {QStringLiteral("Uyarı"), QStringLiteral("Yazdırılacak veri bulunamadı."), 4000, {}};
    }
    return yaz(doc, elements, dosya_adi, QStringLiteral("Sınav Salonu Yoklama Listeleri PDF olarak Arşiv klasörüne kaydedildi."));
}
