// Sınav kâğıtları dosyasındaki salon yoklama çizelgesi (dikey A4, bellekte).
#include "servisler/kagit_matbaasi/ic.h"

#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <algorithm>
#include <map>

namespace kagit {

namespace {

using pdf::Komut;
using uretici::stil;
const QColor SIYAH(0, 0, 0);

// Builds a one-column, 120-wide box of two rows for a participation count: the top row carries the
// label in bold at fs_ozet on a grey background, and the bottom row stays empty for a hand-written
// number. Cell ranges here and below are (column, row) pairs where -1 counts from the end, so
// {0,0} to {-1,-1} covers the whole table.
pdf::AkisPtr sayi_kutusu(const std::string& etiket, const KagitOlculeri& o, const PdfFontlari& f) {
    auto t = pdf::tablo({{etiket}, {""}}, {120}, {15, 17});
    t->komut(Komut::arka_plan({0, 0}, {0, 0}, pdf::renk("#EAEAEA")))
        .komut(Komut::font({0, 0}, {0, 0}, f.font_bold, o.fs_ozet))
        .komut(Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA))
        .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
        .komut(Komut::izgara({0, 0}, {-1, -1}, 1, SIYAH))
        .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, o.pad_ozet))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, o.pad_ozet));
    return t;
}

}  // namespace

// Collects the page elements in e from top to bottom (header box, title, date row, seat table,
// closing block), renders them on A4 and reports the page count through sayfa_sayisi. Seats are
// printed in the order of g.koltuklar, numbered from 1, and are also counted per key for the
// summary table.
QByteArray yoklama_cizelgesi(const CizelgeGirdisi& g, const PdfFontlari& f, int& sayfa_sayisi) {
    // t_ only cleans text for the fonts and is used for plain table cells; kt also escapes it, for
    // text placed inside paragraph markup that carries <b> and <br/> tags.
    const auto t_ = [&](const std::string& s) { return f.tr_temizle(s); };
    const auto kt = [&](const std::string& s) { return pdf::kacis(f.tr_temizle(s)); };

    pdf::ParagrafStili title_style = stil("TitleStyle", f.font_bold, 10, pdf::Hizalama::ORTA);
    title_style.bosluk_sonra = 2;
    const auto info_left = stil("InfoLeft", f.font_bold, 9, pdf::Hizalama::SOL);
    const auto info_right = stil("InfoRight", f.font_bold, 9, pdf::Hizalama::SAG);
    const auto hdr = stil("HdrStyle", f.font_bold, 7.5, pdf::Hizalama::ORTA);
    const auto h1 = stil("H1", f.font_bold, 10, pdf::Hizalama::ORTA, 15);
    const auto goz_stili = stil("Goz", f.font_name, 9, pdf::Hizalama::ORTA);
    const auto mudur_stili = stil("Mudur", f.font_name, 9, pdf::Hizalama::ORTA);

    std::vector<pdf::AkisPtr> e;

    // 1-2. Başlık kutusu.
    const BaslikDegerleri& b = g.baslik;
    const std::string ikinci = b.egitim_yili_yil + " EĞİTİM ÖĞRETİM YILI " + b.takvim_ust;
    // The school name is upper-cased with tr_upper before cleaning. The single 545-wide cell
    // matches the 272.5 + 272.5 date and signature rows and the 350 + 195 closing row.
    auto baslik = pdf::tablo({{pdf::paragraf("<b>" + kt(tr_upper(b.okul_adi)) + "</b><br/><b>" + kt(ikinci) + "</b>", h1)}}, {545});
    baslik->komut(Komut::arka_plan({0, 0}, {-1, -1}, pdf::renk("#EAEAEA")))
        .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH))
        .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
        .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, 8))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, 8));
    e.push_back(baslik);
    e.push_back(pdf::bosluk(4));

    // 3-6. Başlık, tarih ve saat.
    e.push_back(pdf::paragraf(kt(g.salon + " Sınav Salonu Yoklama Çizelgesi"), title_style));
    e.push_back(pdf::bosluk(2));
    auto tarih = pdf::tablo({{pdf::paragraf(kt("SINAV TARİHİ: " + b.tarih_kisa), info_left),
                              pdf::paragraf(kt("SINAV SAATİ: " + b.saat_kismi), info_right)}},
                            {272.5, 272.5});
    tarih->komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ALT))
        .komut(Komut::sol_dolgu({0, 0}, {-1, -1}, 0))
        .komut(Komut::sag_dolgu({0, 0}, {-1, -1}, 0))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, 1));
    e.push_back(tarih);
    e.push_back(pdf::bosluk(2));

    // 7. Koltuk tablosu ve ders sayımı.
    std::vector<std::vector<pdf::Hucre>> satirlar;
    satirlar.push_back({pdf::paragraf("SN", hdr), pdf::paragraf(kt("Sıra"), hdr), pdf::paragraf(kt("Sınıf"), hdr),
                        pdf::paragraf(kt("Öğr.") + "<br/>" + kt("No"), hdr),
                        pdf::paragraf(kt("Öğrenci Adı Soyadı"), hdr), pdf::paragraf(kt("Sınav Dersi"), hdr),
                        pdf::paragraf(kt("İMZA"), hdr),
                        pdf::paragraf(kt("AÇIKLAMA") + "<br/>" + kt("(Girmedi/Kopya vb.)"), hdr)});
    // ozet counts students per key, and ozet_sira records each key once. The stable sort further
    // down keeps the first-seen order only among keys that compare equal.
    std::vector<std::pair<long long, std::string>> ozet_sira;   // ilk görülme sırası
    std::map<std::pair<long long, std::string>, int> ozet;
    int sn = 0;
    for (const auto& [kod, ogr] : g.koltuklar) {
        const std::string &sinif = ogr->sinif_adi(), &ders = ogr->ders;
        satirlar.push_back({std::to_string(++sn), kod, t_(sinif), ogr->no, kisalt(t_(ogr->ad), 25, 23),
                            kisalt(t_(ders), 33, 30), "", ""});
        // The key pairs seviye_sayisi of the class name with the raw course name, so classes that
        // give the same seviye_sayisi value and sit the same course share one summary row.
        const std::pair<long long, std::string> anahtar{seviye_sayisi(sinif), ders};
        // operator[] inserts a zero count the first time, and the post-increment yields that 0, so
        // the key is recorded once; seats with keys A, B, A give ozet_sira [A, B] and counts A=2,
        // B=1.
        if (ozet[anahtar]++ == 0) ozet_sira.push_back(anahtar);
    }
    // Measures are chosen from the row count of both tables, seat rows plus summary rows: 30 seats
    // over 3 keys call kagit_olculeri(33).
    const KagitOlculeri o = kagit_olculeri(sn + int(ozet.size()));

    auto t = pdf::tablo(std::move(satirlar), {20, 30, 35, 35, 130, 160, 60, 85});
    // Body rows from row 1 on get the regular font at fs_main; the header cells are paragraphs
    // that already carry the hdr style.
    t->komut(Komut::font({0, 1}, {-1, -1}, f.font_name, o.fs_main))
        .komut(Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA))
        .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
        .komut(Komut::hizala({4, 1}, {4, -1}, pdf::Hizalama::SOL))
        .komut(Komut::sol_dolgu({4, 1}, {4, -1}, 5))
        .komut(Komut::arka_plan({0, 0}, {-1, 0}, pdf::renk("#EAEAEA")))
        .komut(Komut::ic_izgara({0, 0}, {-1, -1}, 0.5, SIYAH))
        .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH))
        .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, o.pad_main))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, o.pad_main));
    // Row 0 is the header, so r runs over the sn seat rows; odd rows get #F9F9F9 and even rows
    // white.
    for (int r = 1; r <= sn; ++r)
        t->komut(Komut::arka_plan({0, r}, {-1, r}, r % 2 == 1 ? pdf::renk("#F9F9F9") : pdf::renk("white")));
    t->basliklari_tekrarla(1);
    e.push_back(t);
    e.push_back(pdf::bosluk(o.sp_ara));

    // 8. Kapanış bloğu: ders özeti, katılım kutuları, imzalar.
    std::stable_sort(ozet_sira.begin(), ozet_sira.end(), [](const auto& x, const auto& y) {
        return std::make_pair(x.first, turkce_siralama(x.second)) < std::make_pair(y.first, turkce_siralama(y.second));
    });
    std::vector<std::vector<pdf::Hucre>> ozet_satirlari;
    ozet_satirlari.push_back({t_("Sınıf"), t_("Ders"), t_("Sayı")});
    int toplam = 0;
    for (const auto& anahtar : ozet_sira) {
        const int sayi = ozet.at(anahtar);
        ozet_satirlari.push_back({anahtar.first == 999 ? t_("Diğer") : std::to_string(anahtar.first),
                                  t_(kisalt(anahtar.second, 33, 30)), std::to_string(sayi)});
        toplam += sayi;
    }
    ozet_satirlari.push_back({t_("TOPLAM"), "", std::to_string(toplam)});
    auto ot = pdf::tablo(std::move(ozet_satirlari), {40, 160, 50});
    ot->komut(Komut::arka_plan({0, 0}, {-1, 0}, pdf::renk("#EAEAEA")))
        .komut(Komut::metin_rengi({0, 0}, {-1, 0}, SIYAH))
        .komut(Komut::font({0, 0}, {-1, 0}, f.font_bold))
        .komut(Komut::font({0, 1}, {-1, -1}, f.font_name))
        .komut(Komut::font_boyutu({0, 0}, {-1, -1}, o.fs_ozet))
        .komut(Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA))
        .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA))
        .komut(Komut::hizala({1, 1}, {1, -2}, pdf::Hizalama::SOL))
        .komut(Komut::sol_dolgu({1, 1}, {1, -2}, 5))
        .komut(Komut::ic_izgara({0, 0}, {-1, -1}, 0.5, SIYAH))
        .komut(Komut::kutu({0, 0}, {-1, -1}, 1, SIYAH))
        .komut(Komut::birlestir({0, -1}, {1, -1}))
        .komut(Komut::arka_plan({0, -1}, {-1, -1}, pdf::renk("#EAEAEA")))
        .komut(Komut::font({0, -1}, {-1, -1}, f.font_bold))
        .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, o.pad_ozet))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, o.pad_ozet));

    auto kutular = pdf::tablo({{sayi_kutusu(t_("Sınava Katılan"), o, f)},
                               {pdf::bosluk(o.sp_ara)},
                               {sayi_kutusu(t_("Sınava Katılmayan"), o, f)}});
    // The 250-wide summary table sits left in a 350 column, and the 120-wide count boxes sit right
    // in a 195 column.
    auto alt_satir = pdf::tablo({{ot, kutular}}, {350, 195});
    alt_satir->komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::UST))
        .komut(Komut::sol_dolgu({0, 0}, {-1, -1}, 0))
        .komut(Komut::sag_dolgu({0, 0}, {-1, -1}, 0))
        .komut(Komut::hizala({0, 0}, {0, 0}, pdf::Hizalama::SOL))
        .komut(Komut::hizala({1, 0}, {1, 0}, pdf::Hizalama::SAG));

    const std::string goz = kt(g.gozetmen) + "<br/><b>" + kt("Gözetmen") + "</b>";
    // With no principal name, only the bold title is printed, without a name line above it.
    const std::string mudur = g.okul_muduru.empty() ? "<b>" + kt("Okul Müdürü") + "</b>"
                                                    : kt(g.okul_muduru) + "<br/><b>" + kt("Okul Müdürü") + "</b>";
    auto imza = pdf::tablo({{pdf::paragraf(goz, goz_stili), pdf::paragraf(mudur, mudur_stili)}}, {272.5, 272.5});
    imza->komut(Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::UST))
        .komut(Komut::sol_dolgu({0, 0}, {-1, -1}, 0))
        .komut(Komut::sag_dolgu({0, 0}, {-1, -1}, 0));
    e.push_back(pdf::bir_arada({alt_satir, pdf::bosluk(o.sp_imza), imza}));

    pdf::Belge belge("", pdf::A4, pdf::KenarBosluklari{25, 25, 15, 15});
    // The page count is read only after pdf_uret has laid out the elements.
    QByteArray baytlar = belge.pdf_uret(e);
    sayfa_sayisi = belge.sayfa_sayisi();
    return baytlar;
}

}  // namespace kagit
