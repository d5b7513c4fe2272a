// Sınıf sınav yeri çizelgeleri ve salon oturma planları.
#include "servisler/belge_basimevi/belge_ureticileri.h"
#include "servisler/belge_basimevi/uretici_ortak.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>

using namespace uretici;
using pdf::Komut;

namespace {

// Pure black, used for text colour, grid lines and boxes on both page types.
const QColor SIYAH(0, 0, 0);

// Paragraph styles shared by every class list and seating plan page; they are built once per
// document.
struct Stiller {
    pdf::ParagrafStili baslik, desk, seat, bos_seat, mudur, harf;
};

// Font names come from `f`, so the styles must be built after get_pdf_fonts. Styles given no line
// spacing keep the stil default of 0, meaning 1.2 times the size. Seat cells instead set 8 on 7 pt
// text.
Stiller stilleri_kur(const PdfFontlari& f) {
    Stiller s;
    s.baslik = stil("TitleStyle", f.font_bold, 11, pdf::Hizalama::ORTA);
    s.baslik.bosluk_sonra = 2;
    s.desk = stil("Desk", f.font_bold, 9, pdf::Hizalama::ORTA);
    s.desk.metin_rengi = SIYAH;
    s.desk.arka_plan = pdf::renk("#CCCCCC");
    s.desk.kenar_dolgusu = 6;
    s.seat = stil("Seat", f.font_name, 7, pdf::Hizalama::ORTA);
    s.seat.satir_araligi = 8;
    s.bos_seat = stil("EmptySeat", f.font_name, 7, pdf::Hizalama::ORTA);
    s.bos_seat.metin_rengi = pdf::renk("#555555");
    s.mudur = stil("Mudur", f.font_name, 9, pdf::Hizalama::ORTA);
    s.harf = stil("H", f.font_bold, 10, pdf::Hizalama::ORTA);
    return s;
}

// Sınıf listesindeki bir satır: öğrenci kaydı + bulunduğu salon ve sıra.
struct ListeGirdisi {
    // Points into the student held by the DagitimKaydi's seat, so an entry is usable only while
    // that record lives.
    const KayitliOgrenci* ogr;
    std::string salon;
    std::string sira;
};

// Okul numarasına göre sıra anahtarı: rakamlardan oluşuyorsa sayı değeri,
// değilse en sona (99999). Uzun numaralar taşmadan karşılaştırılsın diye
// baştaki sıfırları atılmış rakam dizisi (uzunluk, metin) olarak tutulur.
std::pair<std::size_t, std::string> no_anahtari(const KayitliOgrenci& ogr) {
    const std::string& no = ogr.no;
    // Only a non-empty, all-digit number gets a numeric key. Anything else, such as "12A", ranks
    // as if it were the number 99999.
    const bool rakam = !no.empty() && std::all_of(no.begin(), no.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!rakam) return {5, "99999"};
    // find_first_not_of gives npos for an all-zero number; min clamps that to the length, and the
    // empty result becomes "0" below. For example, "007" gives {1, "7"}, and because lengths
    // compare first, "9" {1, "9"} sorts before "12" {2, "12"}.
    std::string s = no.substr(std::min(no.find_first_not_of('0'), no.size()));
    if (s.empty()) s = "0";
    return {s.size(), s};
}

// Appends one class list page to `el`; the entries are taken by value because they are re-sorted
// here. Every page after the first switches to the Portrait template before its break, so the new
// page is portrait whatever came before. `ilk_sayfa` is shared with salon_plani, so only the
// document's very first page skips the break.
void sinif_listesi(std::vector<pdf::AkisPtr>& el, const std::string& ad, std::vector<ListeGirdisi> ogrenciler,
                   const BaslikDegerleri& b, const PdfFontlari& f, const Stiller& st, bool& ilk_sayfa) {
    if (!ilk_sayfa) {
        el.push_back(pdf::sonraki_sablon("Portrait"));
        el.push_back(pdf::sayfa_sonu());
    }
    ilk_sayfa = false;
    // The 545 pt header matches the date row's two 272.5 halves and the table below, whose six
    // columns add up to 30+50+160+215+50+40 = 545.
    for (auto& a : header_table(b, f, 545)) el.push_back(a);
    el.push_back(pdf::paragraf(pdf::kacis(f.tr_temizle(ad) + " Sınıfı Sınav Yeri Çizelgesi"), st.baslik));
    el.push_back(pdf::bosluk(2));
    el.push_back(tarih_satiri("SINAV TARİHİ: " + b.tarih_kisa, "SINAV SAATİ: " + b.saat_kismi, f, 272.5));
    el.push_back(pdf::bosluk(2));

    // Stable, so students with equal keys (for example two non-numeric numbers) keep the order
    // they were gathered in: salon record order, then seat order.
    std::stable_sort(ogrenciler.begin(), ogrenciler.end(),
                     [](const ListeGirdisi& x, const ListeGirdisi& y) { return no_anahtari(*x.ogr) < no_anahtari(*y.ogr); });
    // Sizing depends on the student count. For example, 46 students give diff 10: 6.0 pt text, no
    // padding and a 25 pt gap above the signature.
    const SinifListesiOlculeri o = sinif_listesi_olculeri(int(ogrenciler.size()));

    std::vector<std::vector<pdf::Hucre>> satirlar;
    // Row 0 is the header and student rows are 1..sn. The Komut ranges below rely on this; they
    // are given as (column, row), with -1 meaning the last.
    satirlar.push_back({"Sn", "No", f.tr_temizle("Adı Soyadı"), f.tr_temizle("Sınav Dersi"), "Salon", f.tr_temizle("Sıra")});
    int sn = 0;
    for (const auto& g : ogrenciler) {
        // A subject longer than 40 characters keeps its first 38 plus "..", so it never exceeds 40
        // characters.
        satirlar.push_back({std::to_string(++sn), f.tr_temizle(g.ogr->no), f.tr_temizle(g.ogr->ad),
                            kisalt(f.tr_temizle(g.ogr->ders), 40, 38), f.tr_temizle(g.salon), f.tr_temizle(g.sira)});
    }
    auto t = pdf::tablo(std::move(satirlar), {30, 50, 160, 215, 50, 40});
    // Column 2, the name, is left-aligned with a 5 pt left pad in body rows only; every other cell
    // is centred. The bold font covers row 0, the regular font covers rows 1 onward.
    t->komut(Komut::arka_plan({0, 0}, {-1, 0}, pdf::renk("#EAEAEA")))
        .komut(Komut::metin_rengi({0, 0}, {-1, 0}, SIYAH))
        .komut(Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA))
        .komut(Komut::hizala({2, 1}, {2, -1}, pdf::Hizalama::SOL))
        .komut(Komut::sol_dolgu({2, 1}, {2, -1}, 5))
        .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
        .komut(Komut::font({0, 0}, {-1, 0}, f.font_bold))
        .komut(Komut::font({0, 1}, {-1, -1}, f.font_name))
        .komut(Komut::font_boyutu({0, 0}, {-1, -1}, o.fs_tbl))
        .komut(Komut::ic_izgara({0, 0}, {-1, -1}, 0.5, SIYAH))
        .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, o.pad_tbl))
        .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, o.pad_tbl));
    // Zebra striping: odd student rows are #F9F9F9, even rows white.
    for (int r = 1; r <= sn; ++r)
        t->komut(Komut::arka_plan({0, r}, {-1, r}, r % 2 == 1 ? pdf::renk("#F9F9F9") : pdf::renk("white")));
    el.push_back(t);

    el.push_back(pdf::bosluk(o.sp_imza_sinif));
    // An empty 350 pt cell pushes the 150 pt principal signature to the right.
    el.push_back(pdf::tablo({{pdf::Hucre(), pdf::paragraf(mudur_metni(f), st.mudur)}}, {350, 150}));
}

// Appends one landscape seating plan for a salon. The page-break logic mirrors sinif_listesi but
// uses the Landscape template, and the header and date row span 790 pt (2 × 395).
void salon_plani(std::vector<pdf::AkisPtr>& el, const std::string& ad, const KayitliSalon& m, const BaslikDegerleri& b,
                 const PdfFontlari& f, const Stiller& st, bool& ilk_sayfa) {
    if (!ilk_sayfa) {
        el.push_back(pdf::sonraki_sablon("Landscape"));
        el.push_back(pdf::sayfa_sonu());
    }
    ilk_sayfa = false;
    for (auto& a : header_table(b, f, 790)) el.push_back(a);
    el.push_back(pdf::paragraf(pdf::kacis(f.tr_temizle(ad) + " Sınav Salonu Oturma Planı"), st.baslik));
    el.push_back(pdf::bosluk(2));
    el.push_back(tarih_satiri("SINAV TARİHİ: " + b.tarih_kisa, "SINAV SAATİ: " + b.saat_kismi, f, 395));
    el.push_back(pdf::bosluk(2));
    el.push_back(pdf::tablo({{pdf::paragraf(pdf::kacis(f.tr_temizle("ÖĞRETMEN MASASI / YAZI TAHTASI")), st.desk)}}, {395}));
    el.push_back(pdf::bosluk(10));

    // The grid has eight columns: seat columns A and B, an aisle, C and D, an aisle, E and F.
    // COL_MAP gives the grid column of each seat letter; for example, C (index 2) sits in grid
    // column 3.
    static const std::array<const char*, 8> HARFLER = {"A", "B", "", "C", "D", "", "E", "F"};
    static const std::array<int, 6> COL_MAP = {0, 1, 3, 4, 6, 7};
    static const std::array<const char*, 6> SUTUN_HARFI = {"A", "B", "C", "D", "E", "F"};

    // Row 0 holds the letters and rows 1..7 the seat rows. Every cell starts as an empty string,
    // so aisles and missing seats stay blank.
    std::vector<std::vector<pdf::Hucre>> grid(8, std::vector<pdf::Hucre>(8, pdf::Hucre("")));
    // An empty string in HARFLER marks an aisle, which gets no heading.
    for (int k = 0; k < 8; ++k)
        if (*HARFLER[k]) grid[0][k] = pdf::paragraf(HARFLER[k], st.harf);

    std::vector<Komut> ts;
    ts.push_back(Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA));
    ts.push_back(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA));
    for (int c = 0; c < 6; ++c) {
        // Only the six seat-column headings get the grey fill and box; aisle columns stay
        // unmarked.
        ts.push_back(Komut::arka_plan({COL_MAP[c], 0}, {COL_MAP[c], 0}, pdf::renk("#EAEAEA")));
        ts.push_back(Komut::kutu({COL_MAP[c], 0}, {COL_MAP[c], 0}, 1, SIYAH));
    }
    for (int r = 1; r <= 7; ++r) {
        for (int c = 0; c < 6; ++c) {
            // A seat code is the letter plus the row; for example, c = 2 and r = 3 give "C3". Only
            // A1 through F7 are looked up, so no other seat of the salon appears on the plan.
            const std::string kod = std::string(SUTUN_HARFI[c]) + std::to_string(r);
            const KayitliKoltuk* koltuk = m.koltuk(kod);
            // A seat the salon does not have leaves its cell blank and unboxed.
            if (!koltuk) continue;
            const pdf::Konum yer{COL_MAP[c], r};
            if (koltuk->dolu()) {
                const KayitliOgrenci& ogr = *koltuk->ogr;
                // Four lines: the bold code; class and number separated by " | "; the name cut to
                // 22 characters plus ".." when over 24; and the subject in 6 pt, cut at 30/28.
                // Every value is escaped before it enters the markup.
                const std::string metin = "<b>[ " + pdf::kacis(kod) + " ]</b><br/>" + pdf::kacis(f.tr_temizle(ogr.sinif_adi())) +
                                          " | " + pdf::kacis(f.tr_temizle(ogr.no)) + "<br/>" +
                                          pdf::kacis(kisalt(f.tr_temizle(ogr.ad), 24, 22)) + "<br/><font size=\"6\">" +
                                          pdf::kacis(kisalt(f.tr_temizle(ogr.ders), 30, 28)) + "</font>";
                grid[r][yer.sutun] = pdf::paragraf(metin, st.seat);
                ts.push_back(Komut::arka_plan(yer, yer, pdf::renk("white")));
                ts.push_back(Komut::kutu(yer, yer, 1, SIYAH));
            } else {
                // An empty seat shows its code and a grey BOŞ inside a thinner grey box on a light
                // fill.
                grid[r][yer.sutun] = pdf::paragraf("[ " + pdf::kacis(kod) + " ]<br/><br/>" + pdf::kacis(f.tr_temizle("BOŞ")), st.bos_seat);
                ts.push_back(Komut::arka_plan(yer, yer, pdf::renk("#F5F5F5")));
                ts.push_back(Komut::kutu(yer, yer, 0.5, pdf::renk("grey")));
            }
        }
    }
    // Column widths add up to 780. Row heights are 25 for the letter row and 55 for each of the
    // seven seat rows.
    auto t = pdf::tablo(std::move(grid), {120, 120, 30, 120, 120, 30, 120, 120}, {25, 55, 55, 55, 55, 55, 55, 55});
    t->komutlar(ts);
    el.push_back(t);
}


}  // namespace

BelgeSonucu plan_liste_belgesi(const DagitimKaydi& current_report_data, const std::string& current_report_name) {
    // An empty model means no record is selected, so the user gets a warning and nothing is
    // written.
    if (current_report_data.bos_mu()) {
        return {QStringLiteral("Uyarı"), QStringLiteral("Lütfen önce sol taraftan geçmiş bir sınav dağıtımı seçin."), 4000, {}};
    }

    const PdfFontlari f = get_pdf_fonts();
    // belge_dosya_adi turns spaces and slashes into "_", so the file lands directly in the archive
    // folder.
    const std::string dosya_adi =
        QDir(QString::fromStdString(ARSIV_GENEL()))
            .filePath(QString::fromStdString(belge_dosya_adi(current_report_name, "_Sinav_Yeri_ve_Oturma_Plani.pdf")))
            .toStdString();

    const pdf::Boyut dikey = pdf::A4, yatay = pdf::yatay(pdf::A4);
    // Each template has one frame, inset 25 pt on every side of its page.
    const pdf::SayfaSablonu template_P{"Portrait", dikey, {{"PortraitFrame", 25, 25, dikey.genislik - 50, dikey.yukseklik - 50}}};
    const pdf::SayfaSablonu template_L{"Landscape", yatay, {{"LandscapeFrame", 25, 25, yatay.genislik - 50, yatay.yukseklik - 50}}};
    pdf::Belge doc(dosya_adi, pdf::A4, pdf::KenarBosluklari{25, 25, 15, 15});
    const Stiller st = stilleri_kur(f);

    // Gruplama: salonlar kayıt sırasıyla, koltuklar salon haritasının sırasıyla.
    std::map<std::string, std::vector<ListeGirdisi>> sinif_map;
    // Maps a salon name to its record, only for salons with at least one seated student.
    std::map<std::string, const KayitliSalon*> salon_map;
    // Class names and salon names share this one list in first-seen order. `goruldu` drops
    // duplicates, so a class and a salon with the same name get one entry, and both of their pages
    // are still printed.
    std::vector<std::string> tum_isimler;
    std::set<std::string> goruldu;
    auto isim_ekle = [&](const std::string& ad) {
        if (goruldu.insert(ad).second) tum_isimler.push_back(ad);
    };
    for (const KayitliSalon& salon : current_report_data.salonlar()) {
        if (sablon_salon_mu(salon.ad)) continue;
        // A salon without a seat map stops the whole document with an error that reaches the
        // caller. So does any malformed seat, checked before anything is gathered from that salon.
        if (!salon.harita) throw std::runtime_error("Dağıtım kaydı okunamadı: '" + salon.ad + "' salonu beklenen biçimde değil.");
        for (const KayitliKoltuk& koltuk : salon.koltuklar)
            if (koltuk.bicimsiz) bicimsiz_koltuk(salon.ad, koltuk.kod);
        if (salon.oturan_sayisi() > 0) {
            salon_map[salon.ad] = &salon;
            isim_ekle(salon.ad);
        }
        for (const KayitliKoltuk& koltuk : salon.koltuklar) {
            if (!koltuk.dolu()) continue;
            // Students with no class are listed under "Diğer".
            const std::string sinif = koltuk.ogr->sinif.value_or("Diğer");
            sinif_map[sinif].push_back({&*koltuk.ogr, salon.ad, koltuk.kod});
            isim_ekle(sinif);
        }
    }
    // Stable sort by the sinif_mantikli_sirala key, so names with equal keys keep their first-seen
    // order.
    tum_isimler = sirali_adlar(std::move(tum_isimler));
    // Empty only when no seat in any printable salon is filled.
    if (tum_isimler.empty()) {
        return {QStringLiteral("Uyarı"), QStringLiteral("Yazdırılacak veri bulunamadı."), 4000, {}};
    }

    // The loop below prints a class list before a salon plan, so the first page is a class list
    // exactly when the first name is a class. In that case the Portrait template is added first;
    // otherwise Landscape is added first.
    if (sinif_map.count(tum_isimler.front())) {
        doc.sablon_ekle(template_P);
        doc.sablon_ekle(template_L);
    } else {
        doc.sablon_ekle(template_L);
        doc.sablon_ekle(template_P);
    }

    // Computed once, after the early returns, because it reads settings and the exam title from
    // the database; a settings error propagates to the caller.
    const BaslikDegerleri b = baslik_degerlerini_hesapla(current_report_name);

    std::vector<pdf::AkisPtr> elements;
    bool is_first_page = true;
    for (const auto& ad : tum_isimler) {
        // For a name that is both a class and a salon, the class list comes before the seating
        // plan.
        if (auto it = sinif_map.find(ad); it != sinif_map.end()) sinif_listesi(elements, ad, it->second, b, f, st, is_first_page);
        if (auto it = salon_map.find(ad); it != salon_map.end()) salon_plani(elements, ad, *it->second, b, f, st, is_first_page);
    }

    // A file held open by another program becomes the "Hata: PDF Dosyası Açık!" result; other
    // write errors propagate.
    return yaz(doc, elements, dosya_adi, QStringLiteral("Sınıf Listeleri ve Salon Planları PDF olarak Arşiv klasörüne kaydedildi."));
}
