/*
 * Builds PDF files for the reading tests in three ways. PdfYapici paints text, lines and table
 * grids with QPainter onto a QPdfWriter page measured in points. qpdf-based helpers rewrite
 * existing files: they wrap page content in a form XObject, rotate or encrypt pages, or add a
 * self-invoking form. Byte-level builders append incremental updates, embedded files or damaged
 * tails, and return the exact bytes plus the offsets of interest. The only state shared between
 * calls is the font family cached by yazi_ailesi. A PdfYapici file is complete only after bitir or
 * destruction ends its painter, so builders close it before qpdf reads the file.
 */
#include "platform/pdf_okuma/pdf_fikstur.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace fikstur {

namespace {

// Registers the Arimo font once per process and caches its family name in a function-local static,
// so later calls return the cache. Candidates are tried in order: first the path under
// TOVALIN_KAYNAK_KOKU, then the system croscore path. A missing file or a failed registration (id
// < 0) moves on to the next candidate, and when none works the function throws. If a registration
// succeeds but reports no family, the empty name is returned and the next call tries again.
QString yazi_ailesi() {
    static QString aile;
    if (!aile.isEmpty()) return aile;
    std::vector<std::string> adaylar;
    if (const char* kok = std::getenv("TOVALIN_KAYNAK_KOKU")) adaylar.push_back(std::string(kok) + "/assets/Arimo-Regular.ttf");
    adaylar.push_back("/usr/share/fonts/truetype/croscore/Arimo-Regular.ttf");
    for (const auto& a : adaylar) {
        if (!std::filesystem::exists(a)) continue;
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(a));
        if (id >= 0) {
            aile = QFontDatabase::applicationFontFamilies(id).value(0);
            return aile;
        }
    }
    throw std::runtime_error("Arimo yazı tipi bulunamadı");
}

// Birleştirilmiş alanın içinde kalan sınır parçası mı?
bool ic_yatay(const Izgara& iz, int yi, int sutun) {
    for (const Birlesim& b : iz.birlesimler)
        if (yi > b.satir && yi < b.satir + b.satir_sayisi && sutun >= b.sutun && sutun < b.sutun + b.sutun_sayisi)
            return true;
    return false;
}
// Mirror of ic_yatay for vertical line xi and row satir: the piece is interior when xi lies
// strictly between the merge's left and right lines and satir is one of its rows.
bool ic_dikey(const Izgara& iz, int xi, int satir) {
    for (const Birlesim& b : iz.birlesimler)
        if (xi > b.sutun && xi < b.sutun + b.sutun_sayisi && satir >= b.satir && satir < b.satir + b.satir_sayisi)
            return true;
    return false;
}

}  // namespace

// Private state of PdfYapici. The writer is declared before the painter, so the painter is
// destroyed first; donme holds the page rotation in degrees that donusum reads.
struct PdfYapici::Ic {
    QPdfWriter yazici;
    QPainter ressam;
    int donme = 0;
    explicit Ic(const std::string& yol) : yazici(QString::fromStdString(yol)) {}

    // Lets callers always draw in portrait A4 points (595 x 842) whatever the rotation. For 90,
    // (x, y) maps to (y, 595 - x) on the landscape page, so portrait (595, 842) lands at (842, 0).
    // For 180 it maps to (595 - x, 842 - y), and for 270 to (842 - y, x). Any other value leaves
    // the painter untransformed.
    void donusum() {
        switch (donme) {
            case 90: ressam.translate(0, 595); ressam.rotate(-90); break;
            case 180: ressam.translate(595, 842); ressam.rotate(180); break;
            case 270: ressam.translate(842, 0); ressam.rotate(90); break;
            default: break;
        }
    }
    // Builds the font for a single call at the given point size; the first use may throw from
    // yazi_ailesi when Arimo cannot be registered.
    QFont yazi_tipi(double boyut) const {
        QFont f(yazi_ailesi());
        f.setPointSizeF(boyut);
        return f;
    }
};

// Setup order matters. Resolution 72 makes one painter unit one point. The orientation becomes
// landscape for 90 and 270 so the rotated portrait drawing fits, and zero margins put the origin
// at the page corner. All of this is set before begin so the first page uses it. A failed begin
// throws; otherwise the rotation transform is applied to page one.
PdfYapici::PdfYapici(const std::string& yol, int donme) : ic_(std::make_unique<Ic>(yol)) {
    ic_->donme = donme;
    const bool yan_yatik = donme == 90 || donme == 270;
    ic_->yazici.setResolution(72);
    ic_->yazici.setPageSize(QPageSize(QPageSize::A4));
    ic_->yazici.setPageOrientation(yan_yatik ? QPageLayout::Landscape : QPageLayout::Portrait);
    ic_->yazici.setPageMargins(QMarginsF(0, 0, 0, 0));
    ic_->yazici.setCreator("tovalin test fikstur");
    if (!ic_->ressam.begin(&ic_->yazici)) throw std::runtime_error("PDF yazılamadı: " + yol);
    ic_->donusum();
}

// Ends the painter only if it is still active, so calling bitir and then destroying is harmless,
// and a builder that never calls bitir still gets a finished file.
PdfYapici::~PdfYapici() {
    if (ic_ && ic_->ressam.isActive()) ic_->ressam.end();
}

// The transform is reset before donusum is reapplied so the rotation set for the previous page is
// not stacked on top of the new one.
void PdfYapici::yeni_sayfa() {
    ic_->yazici.newPage();
    ic_->ressam.resetTransform();
    ic_->donusum();
}

// taban is the text baseline, not the top, in portrait points. The font and the black pen are set
// on every call because the line and grid methods change the pen.
void PdfYapici::yazi(double x, double taban, const std::string& metin, double boyut) {
    ic_->ressam.setFont(ic_->yazi_tipi(boyut));
    ic_->ressam.setPen(Qt::black);
    ic_->ressam.drawText(QPointF(x, taban), QString::fromStdString(metin));
}

// Measures with the writer as the paint device, so the advance is in the same 72-dpi point units
// that yazi draws in.
double PdfYapici::genislik(const std::string& metin, double boyut) const {
    QFontMetricsF fm(ic_->yazi_tipi(boyut), &ic_->yazici);
    return fm.horizontalAdvance(QString::fromStdString(metin));
}

void PdfYapici::cizgi(double x0, double y0, double x1, double y1, double kalinlik) {
    ic_->ressam.setPen(QPen(Qt::black, kalinlik));
    ic_->ressam.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

// Draws a stroke-only rectangle with a 0.8 point pen between two opposite corners; the brush is
// cleared so a fill set by izgara does not leak in.
void PdfYapici::cerceve(double x0, double y0, double x1, double y1) {
    ic_->ressam.setPen(QPen(Qt::black, 0.8));
    ic_->ressam.setBrush(Qt::NoBrush);
    ic_->ressam.drawRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
}

// xler and yler hold the vertical and horizontal line positions, so there are xler.size() - 1
// columns and yler.size() - 1 rows. The three line modes draw only borders and skip pieces inside
// merged areas; every other mode draws whole cells as rectangles.
void PdfYapici::izgara(const Izgara& iz, CizimKipi kip) {
    QPainter& p = ic_->ressam;
    const int satir = static_cast<int>(iz.yler.size()) - 1, sutun = static_cast<int>(iz.xler.size()) - 1;
    if (kip == CizimKipi::Cizgi || kip == CizimKipi::DoluCizgi || kip == CizimKipi::KalemPoligonu) {
        // Cizgi uses the cizgi method with its default width, and KalemPoligonu strokes with a
        // plain black pen. DoluCizgi paints a filled bar reaching 0.4 points beyond each end and
        // side, so a horizontal border from x0 to x1 becomes a rectangle 0.8 points thick.
        auto ciz = [&](double x0, double y0, double x1, double y1) {
            if (kip == CizimKipi::Cizgi) {
                cizgi(x0, y0, x1, y1);
            } else if (kip == CizimKipi::KalemPoligonu) {
                p.setPen(Qt::black);
                p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawRect(QRectF(QPointF(x0 - 0.4, y0 - 0.4), QPointF(x1 + 0.4, y1 + 0.4)));
            }
        };
        // Her sınırı birleştirilmiş alanların dışında kalan uzun parçalar olarak çiz.
        for (int yi = 0; yi <= satir; ++yi) {
            int bas = -1;
            for (int s = 0; s <= sutun; ++s) {
                const bool ciz_mi = s < sutun && !ic_yatay(iz, yi, s);
                if (ciz_mi && bas < 0) bas = s;
                if (!ciz_mi && bas >= 0) {
                    ciz(iz.xler[bas], iz.yler[yi], iz.xler[s], iz.yler[yi]);
                    bas = -1;
                }
            }
        }
        // Same run scan down each vertical line xi, with the s == satir step closing the last open
        // run.
        for (int xi = 0; xi <= sutun; ++xi) {
            int bas = -1;
            for (int s = 0; s <= satir; ++s) {
                const bool ciz_mi = s < satir && !ic_dikey(iz, xi, s);
                if (ciz_mi && bas < 0) bas = s;
                if (!ciz_mi && bas >= 0) {
                    ciz(iz.xler[xi], iz.yler[bas], iz.xler[xi], iz.yler[s]);
                    bas = -1;
                }
            }
        }
        return;
    }
    // Hücre hücre: birleştirilmiş alan tek dikdörtgen.
    std::set<std::pair<int, int>> ortulu;
    std::vector<QRectF> hucreler;
    for (const Birlesim& b : iz.birlesimler) {
        for (int r = b.satir; r < b.satir + b.satir_sayisi; ++r)
            for (int c = b.sutun; c < b.sutun + b.sutun_sayisi; ++c) ortulu.insert({r, c});
        hucreler.emplace_back(QPointF(iz.xler[b.sutun], iz.yler[b.satir]),
                              QPointF(iz.xler[b.sutun + b.sutun_sayisi], iz.yler[b.satir + b.satir_sayisi]));
    }
    for (int r = 0; r < satir; ++r)
        for (int c = 0; c < sutun; ++c)
            if (!ortulu.count({r, c}))
                hucreler.emplace_back(QPointF(iz.xler[c], iz.yler[r]), QPointF(iz.xler[c + 1], iz.yler[r + 1]));
    // Dikdortgen strokes each rectangle. Any other mode fills with no pen, alternating colours by
    // position in hucreler, with index 0 getting the pale yellow (245, 245, 220).
    int i = 0;
    for (const QRectF& h : hucreler) {
        if (kip == CizimKipi::Dikdortgen) {
            p.setPen(QPen(Qt::black, 0.6));
            p.setBrush(Qt::NoBrush);
            p.drawRect(h);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(i++ % 2 ? QColor(225, 235, 245) : QColor(245, 245, 220));
            p.drawRect(h);
        }
    }
}

// Ending the painter finishes the PDF; the file should not be read before this call or before
// destruction.
void PdfYapici::bitir() { ic_->ressam.end(); }

namespace {

// Loads giris, calls islem with the document, each page and its zero-based index in page order,
// then writes the modified document to cikis.
template <class F>
void qpdf_donustur(const std::string& giris, const std::string& cikis, F islem) {
    QPDF q;
    q.processFile(giris.c_str());
    int no = 0;
    for (QPDFPageObjectHelper& sayfa : QPDFPageDocumentHelper(q).getAllPages()) islem(q, sayfa, no++);
    QPDFWriter w(q, cikis.c_str());
    w.write();
}

// Each value becomes a PDF real written with three decimal places.
QPDFObjectHandle sayi_dizisi(const std::vector<double>& v) {
    QPDFObjectHandle d = QPDFObjectHandle::newArray();
    for (double x : v) d.appendItem(QPDFObjectHandle::newReal(x, 3));
    return d;
}

}  // namespace

// Moves each page's entire content, with all content streams concatenated, into a form XObject
// named /FxTest and replaces the content with a single Do of it. The form shares the page's
// original resource dictionary. The page instead gets shallow copies of that dictionary and of its
// /XObject subdictionary with /FxTest added, so the form's own resources never list the form
// itself.
void form_xobjecte_tasi(const std::string& giris, const std::string& cikis) {
    qpdf_donustur(giris, cikis, [](QPDF& q, QPDFPageObjectHelper& sayfa, int) {
        Pl_Buffer tampon("icerik");
        sayfa.pipeContents(&tampon);
        auto veri = tampon.getBufferSharedPointer();
        const std::string icerik(reinterpret_cast<const char*>(veri->getBuffer()), veri->getSize());
        QPDFObjectHandle form = QPDFObjectHandle::newStream(&q, icerik);
        QPDFObjectHandle sozluk = form.getDict();
        QPDFObjectHandle sayfa_nesnesi = sayfa.getObjectHandle();
        QPDFObjectHandle kaynaklar = sayfa.getAttribute("/Resources", false);
        sozluk.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        sozluk.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        // The bounding box copies the media box; with the two matrices cancelling, it covers the
        // whole page area.
        sozluk.replaceKey("/BBox", sayfa.getMediaBox().shallowCopy());
        sozluk.replaceKey("/Resources", kaynaklar);
        // Formun kendi matrisi içerikte geri alınır: görünüm değişmez.
        sozluk.replaceKey("/Matrix", sayi_dizisi({1, 0, 0, 1, 15, 25}));
        QPDFObjectHandle yeni = kaynaklar.isDictionary() ? kaynaklar.shallowCopy() : QPDFObjectHandle::newDictionary();
        QPDFObjectHandle xler = yeni.getKey("/XObject").isDictionary() ? yeni.getKey("/XObject").shallowCopy()
                                                                       : QPDFObjectHandle::newDictionary();
        xler.replaceKey("/FxTest", form);
        yeni.replaceKey("/XObject", xler);
        sayfa_nesnesi.replaceKey("/Resources", yeni);
        // The page cm of (-15, -25) cancels the form /Matrix of (15, 25). Content drawn at (100,
        // 200) in the form reaches (115, 225) through the matrix and returns to (100, 200) on the
        // page.
        sayfa_nesnesi.replaceKey("/Contents",
                                 QPDFObjectHandle::newStream(&q, "q 1 0 0 1 -15 -25 cm /FxTest Do Q\n"));
    });
}

// Overwrites /Rotate on every page with derece. Only when kirpma_kutusu is non-empty does it also
// replace /CropBox with those numbers. Page content is left as it is.
void sayfayi_dondur(const std::string& giris, const std::string& cikis, int derece,
                    const std::vector<double>& kirpma_kutusu) {
    qpdf_donustur(giris, cikis, [&](QPDF&, QPDFPageObjectHelper& sayfa, int) {
        sayfa.getObjectHandle().replaceKey("/Rotate", QPDFObjectHandle::newInteger(derece));
        if (!kirpma_kutusu.empty()) sayfa.getObjectHandle().replaceKey("/CropBox", sayi_dizisi(kirpma_kutusu));
    });
}

// Writes an R6 (AES-256) encrypted copy. The flags allow accessibility extraction and full
// printing, deny text extraction, assembly, annotation, form filling and other modifications, and
// encrypt the metadata.
void sifrele(const std::string& giris, const std::string& cikis, const std::string& kullanici_parolasi,
             const std::string& sahip_parolasi) {
    QPDF q;
    q.processFile(giris.c_str());
    QPDFWriter w(q, cikis.c_str());
    w.setR6EncryptionParameters(kullanici_parolasi.c_str(), sahip_parolasi.c_str(), true, false, false, false, false,
                                false, qpdf_r3p_full, true);
    w.write();
}

// Writes a one-page PDF whose Helvetica font uses single-byte codes chosen here, with a ToUnicode
// CMap mapping every code back to its character, so extracted text depends on that map. Lines are
// hex strings set at 10 points with 14 point leading, starting at (40, 800).
void kodlu_satirlar_yaz(const std::string& yol, const std::vector<std::string>& satirlar) {
    // Basılabilir ASCII kendi koduyla, başka her kod noktası 0x80'den başlayan bir kodla.
    std::map<char32_t, unsigned> kodlar;
    // The 95 printable ASCII characters, 0x20 to 0x7E, make up 0x5F entries that map to
    // themselves.
    for (unsigned c = 0x20; c < 0x7F; ++c) kodlar[c] = c;
    std::string icerik = "BT /F1 10 Tf 14 TL 40 800 Td\n";
    for (const std::string& satir : satirlar) {
        icerik += "<";
        for (char32_t k : QString::fromStdString(satir).toStdU32String()) {
            auto b = kodlar.find(k);
            if (b == kodlar.end()) {
                // New characters take codes in order of first appearance. With the 0x5F base
                // entries, the first gets 0x80 + 0 = 0x80 and the second 0x81. Control characters
                // and 0x7F also land here. After 128 distinct extra characters the next code would
                // pass 0xFF, so it throws.
                const unsigned yeni = 0x80 + static_cast<unsigned>(kodlar.size() - 0x5F);
                if (yeni > 0xFF) throw std::runtime_error("kodlu_satirlar_yaz: çok fazla farklı karakter");
                b = kodlar.emplace(k, yeni).first;
            }
            char h[3];
            std::snprintf(h, sizeof h, "%02X", b->second);
            icerik += h;
        }
        icerik += "> Tj T*\n";
    }
    icerik += "ET\n";
    // The bfchar list is ordered by character (std::map order), not by code. Characters beyond the
    // basic plane become two UTF-16 units, written as consecutive four-digit hex groups.
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                       "1 begincodespacerange <00> <FF> endcodespacerange\n" +
                       std::to_string(kodlar.size()) + " beginbfchar\n";
    for (const auto& [k, kod] : kodlar) {
        const std::u16string u = QString::fromUcs4(&k, 1).toStdU16String();
        char h[8];
        std::snprintf(h, sizeof h, "<%02X> <", kod);
        cmap += h;
        for (char16_t b : u) {
            std::snprintf(h, sizeof h, "%04X", static_cast<unsigned>(b));
            cmap += h;
        }
        cmap += ">\n";
    }
    cmap += "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end\n";

    QPDF q;
    q.emptyPDF();
    // Type1 Helvetica has no /Encoding here, so the bytes select glyphs through the font's
    // built-in encoding while text extraction goes through /ToUnicode.
    QPDFObjectHandle yazi_tipi = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 0 /LastChar 255 >>");
    QPDFObjectHandle genislikler = QPDFObjectHandle::newArray();
    // There are 256 widths for codes 0..255, matching /FirstChar and /LastChar, in 1/1000 em: 278
    // for the space and 556 for every other code.
    for (int i = 0; i < 256; ++i) genislikler.appendItem(QPDFObjectHandle::newInteger(i == ' ' ? 278 : 556));
    yazi_tipi.replaceKey("/Widths", genislikler);
    yazi_tipi.replaceKey("/ToUnicode", q.makeIndirectObject(QPDFObjectHandle::newStream(&q, cmap)));
    QPDFObjectHandle sayfa = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>");
    QPDFObjectHandle fontlar = QPDFObjectHandle::newDictionary();
    fontlar.replaceKey("/F1", q.makeIndirectObject(yazi_tipi));
    QPDFObjectHandle kaynaklar = QPDFObjectHandle::newDictionary();
    kaynaklar.replaceKey("/Font", fontlar);
    sayfa.replaceKey("/Resources", kaynaklar);
    sayfa.replaceKey("/Contents", QPDFObjectHandle::newStream(&q, icerik));
    // Appended as the only page of the empty document that emptyPDF created.
    QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(q.makeIndirectObject(sayfa)), false);
    QPDFWriter w(q, yol.c_str());
    w.write();
}

// Adds to every page a form XObject whose content draws a line and then invokes /Dongu. In the
// form's own resources /Dongu is the form itself, so drawing it recurses without end. The form is
// made indirect before it goes into its own resources, so the cycle runs through an object
// reference. The page gets /Dongu in copied resources and an extra content stream, appended after
// the existing ones, that invokes it.
void kendini_cagiran_form_ekle(const std::string& giris, const std::string& cikis) {
    qpdf_donustur(giris, cikis, [](QPDF& q, QPDFPageObjectHelper& sayfa, int) {
        QPDFObjectHandle form = QPDFObjectHandle::newStream(&q, "0 0 m 100 0 l S /Dongu Do\n");
        form = q.makeIndirectObject(form);
        QPDFObjectHandle sozluk = form.getDict();
        sozluk.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        sozluk.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        sozluk.replaceKey("/BBox", sayi_dizisi({0, 0, 200, 200}));
        QPDFObjectHandle xler = QPDFObjectHandle::newDictionary();
        xler.replaceKey("/Dongu", form);
        QPDFObjectHandle kaynaklar = QPDFObjectHandle::newDictionary();
        kaynaklar.replaceKey("/XObject", xler);
        sozluk.replaceKey("/Resources", kaynaklar);
        QPDFObjectHandle sayfa_kaynaklari = sayfa.getAttribute("/Resources", false).shallowCopy();
        QPDFObjectHandle sayfa_xler = sayfa_kaynaklari.getKey("/XObject").isDictionary()
                                          ? sayfa_kaynaklari.getKey("/XObject").shallowCopy()
                                          : QPDFObjectHandle::newDictionary();
        sayfa_xler.replaceKey("/Dongu", form);
        sayfa_kaynaklari.replaceKey("/XObject", sayfa_xler);
        sayfa.getObjectHandle().replaceKey("/Resources", sayfa_kaynaklari);
        sayfa.addPageContents(QPDFObjectHandle::newStream(&q, "q /Dongu Do Q\n"), false);
    });
}

// Draws a class list of sayfa_sayisi pages with sayfadaki_ogrenci students each. For every page it
// returns the expected text: title, class heading, column header, one line per student and the
// footer, joined with newlines and with no newline after the footer.
std::vector<std::string> sinif_listesi_yaz(const std::string& yol, int sayfa_sayisi, int sayfadaki_ogrenci) {
    static const char* adlar[] = {"AYŞE", "MEHMET", "ZEYNEP", "İSMAİL", "ÇAĞLA", "ÖMER", "GÜLŞEN", "IŞIL", "ŞÜKRÜ", "ELİF"};
    static const char* soyadlar[] = {"YILMAZ", "KAYA", "DEMİR", "ÇELİK", "ŞAHİN", "ÖZTÜRK", "AYDIN", "ARSLAN", "DOĞAN", "KILIÇ"};
    const std::vector<double> xler{40, 80, 150, 400, 480};
    const double satir_yuksekligi = 18;
    PdfYapici y(yol);
    std::vector<std::string> beklenen;
    int sira = 0;
    for (int s = 0; s < sayfa_sayisi; ++s) {
        if (s > 0) y.yeni_sayfa();
        // Class and branch cycle with the page index: page 5 gives "10. SINIF / F", from 9 + 5 % 4
        // and 'A' + 5 % 6.
        const std::string sinif = std::to_string(9 + s % 4) + ". SINIF / " + std::string(1, static_cast<char>('A' + s % 6));
        std::string metin = "ZELVO TOVALİN ANADOLU LİSESİ\n" + sinif + " ŞUBESİ SINIF LİSTESİ\n";
        y.yazi(200, 40, "ZELVO TOVALİN ANADOLU LİSESİ", 12);
        y.yazi(40, 64, sinif + " ŞUBESİ SINIF LİSTESİ", 11);
        Izgara iz;
        iz.xler = xler;
        double ust = 80;
        for (int r = 0; r <= sayfadaki_ogrenci + 1; ++r) iz.yler.push_back(ust + r * satir_yuksekligi);
        y.izgara(iz, CizimKipi::Cizgi);
        const char* baslik[] = {"S.No", "Okul No", "Adı Soyadı", "Cinsiyet"};
        for (int c = 0; c < 4; ++c) y.yazi(xler[c] + 3, ust + 13, baslik[c], 9);
        metin += "S.No Okul No Adı Soyadı Cinsiyet\n";
        for (int r = 0; r < sayfadaki_ogrenci; ++r, ++sira) {
            // Baselines sit 13 points below each row's top line; student r uses row r + 1 because
            // row 0 is the header.
            const double taban = ust + (r + 1) * satir_yuksekligi + 13;
            const std::string no = std::to_string(r + 1), okul_no = std::to_string(1001 + sira);
            // sira runs across pages, so school numbers never repeat within a file. The surname
            // index adds sira / 10: sira 12 gives adlar[2] with soyadlar[(1 + 12) % 10] =
            // soyadlar[3], so name pairs repeat only after 100 students. Even sira is Kız, odd is
            // Erkek.
            const std::string ad = std::string(adlar[sira % 10]) + " " + soyadlar[(sira / 10 + sira) % 10];
            const std::string cinsiyet = sira % 2 ? "Erkek" : "Kız";
            y.yazi(xler[0] + 3, taban, no, 9);
            y.yazi(xler[1] + 3, taban, okul_no, 9);
            y.yazi(xler[2] + 3, taban, ad, 9);
            y.yazi(xler[3] + 3, taban, cinsiyet, 9);
            metin += no + " " + okul_no + " " + ad + " " + cinsiyet + "\n";
        }
        const std::string alt = "Sayfa " + std::to_string(s + 1) + " / " + std::to_string(sayfa_sayisi);
        y.yazi(270, 820, alt, 8);
        metin += alt;
        beklenen.push_back(metin);
    }
    y.bitir();
    return beklenen;
}

namespace {

// `metin`deki son `anahtar`dan sonraki (boşluklar atlanarak) sayı: baytları
// [bas, son) ve değeri.
struct SonrakiSayi {
    std::size_t bas, son;
    long long deger;
};
// Finds the last occurrence of anahtar, skips spaces, CR and LF, and reads an unsigned run of
// decimal digits. It throws when the key is missing or no digit follows. Example: startxref, CR,
// LF, 1234 gives bas at the '1', son just after the '4', and deger 1234.
SonrakiSayi son_anahtarin_sayisi(const std::string& metin, const std::string& anahtar) {
    const std::size_t k = metin.rfind(anahtar);
    if (k == std::string::npos) throw std::runtime_error("fikstur: " + anahtar + " yok");
    std::size_t bas = k + anahtar.size();
    while (bas < metin.size() && (metin[bas] == '\n' || metin[bas] == '\r' || metin[bas] == ' ')) ++bas;
    std::size_t son = bas;
    while (son < metin.size() && metin[son] >= '0' && metin[son] <= '9') ++son;
    if (son == bas) throw std::runtime_error("fikstur: " + anahtar + " sayısız");
    return {bas, son, std::stoll(metin.substr(bas, son - bas))};
}

// `kaynak`ın ilk `n` sayfası eski, sonraki `n` sayfası yeni sürümdür.
ArtimliKayit iki_surumden(QPDF& kaynak, std::size_t n, CaprazBasvuru tur, Katalog katalog) {
    // Returns the old version, with only the first n pages, as eski_surum. tam holds the same
    // bytes followed by one incremental update that gives those n pages the contents and resources
    // of the new pages, with its own cross-reference section and a /Prev link to the old one.
    ArtimliKayit k;
    {
        // Eski sürüm: yalnız eski sayfalar; yeni sayfalar belgede sayfa
        // olmadan, kataloğun bir dizisinde durur (içerikleri ve kaynakları
        // kayıtta onlara başvurur). Akışlar sıkıştırılmaz: satır sonları
        // çevrilen dosyanın metni okunabilir kalır.
        QPDFPageDocumentHelper belge(kaynak);
        // The page list is taken before any removal, so indices n..2n-1 still address the new
        // pages while they are detached from the tree. Storing them in /YeniSayfalar keeps them
        // reachable, so the writer still outputs them.
        const std::vector<QPDFPageObjectHelper> sayfalar = belge.getAllPages();
        QPDFObjectHandle yedek = QPDFObjectHandle::newArray();
        for (std::size_t i = n; i < 2 * n; ++i) {
            yedek.appendItem(sayfalar[i].getObjectHandle());
            belge.removePage(sayfalar[i]);
        }
        kaynak.getRoot().replaceKey("/YeniSayfalar", yedek);
        kaynak.getTrailer().removeKey("/Info");   // oluşturma zamanı yok: her yazışta aynı baytlar
        QPDFWriter w(kaynak);
        w.setOutputMemory();
        // Akis makes qpdf generate object streams, which gives the old version a cross-reference
        // stream; Tablo keeps a classic table. The static ID makes the /ID entries deterministic.
        w.setObjectStreamMode(tur == CaprazBasvuru::Akis ? qpdf_o_generate : qpdf_o_disable);
        w.setCompressStreams(false);
        w.setDecodeLevel(qpdf_dl_generalized);
        w.setStaticID(true);
        w.write();
        std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
        k.eski_surum.assign(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
    }
    QPDF q;
    // The written bytes are parsed again, so the object numbers and the /Prev offset used below
    // are those of eski_surum itself.
    q.processMemoryFile("eski", k.eski_surum.data(), k.eski_surum.size());
    const std::vector<QPDFPageObjectHelper> sayfalar = QPDFPageDocumentHelper(q).getAllPages();
    QPDFObjectHandle yedek = q.getRoot().getKey("/YeniSayfalar");
    const long long onceki = son_anahtarin_sayisi(k.eski_surum, "startxref").deger;
    k.tam = k.eski_surum;
    std::vector<std::pair<QPDFObjGen, std::size_t>> yerler;
    // boy starts at the old /Size and grows only when new objects are numbered at or above it.
    long long boy = q.getTrailer().getKey("/Size").getIntValue();
    std::string kok = q.getTrailer().getKey("/Root").unparse();
    if (katalog == Katalog::YeniNumarali) {
        // Yeni sayfa ağacı, sayfalar ve katalog yeni numaralarla.
        QPDFObjectHandle dugum = q.makeIndirectObject(QPDFObjectHandle::newDictionary());
        QPDFObjectHandle cocuklar = QPDFObjectHandle::newArray();
        std::vector<QPDFObjectHandle> yeniler{dugum};
        for (std::size_t i = 0; i < n; ++i) {
            QPDFObjectHandle yeni_sayfa = yedek.getArrayItem(static_cast<int>(i));
            QPDFObjectHandle tanim = QPDFPageObjectHelper(sayfalar[i]).getObjectHandle().shallowCopy();
            tanim.replaceKey("/Contents", yeni_sayfa.getKey("/Contents"));
            tanim.replaceKey("/Resources", yeni_sayfa.getKey("/Resources"));
            tanim.replaceKey("/Parent", dugum);
            yeniler.push_back(q.makeIndirectObject(tanim));
            cocuklar.appendItem(yeniler.back());
        }
        dugum.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        dugum.replaceKey("/Kids", cocuklar);
        dugum.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(n)));
        QPDFObjectHandle yeni_katalog = q.getRoot().shallowCopy();
        yeni_katalog.removeKey("/YeniSayfalar");
        yeni_katalog.replaceKey("/Pages", dugum);
        yeniler.push_back(q.makeIndirectObject(yeni_katalog));
        // Each object is written with generation 0 at the current end of tam. yerler keeps its
        // start offset for the cross-reference section and nesne_sonlari its end offset. The new
        // catalog comes last, so kok becomes a reference to it, while the old catalog and tree
        // stay in the file without a reference from the new trailer.
        for (QPDFObjectHandle& h : yeniler) {
            yerler.emplace_back(h.getObjGen(), k.tam.size());
            k.tam += std::to_string(h.getObjectID()) + " 0 obj\n" + h.unparseResolved() + "\nendobj\n";
            k.nesne_sonlari.push_back(k.tam.size());
            boy = std::max(boy, static_cast<long long>(h.getObjectID()) + 1);
        }
        kok = yeniler.back().unparse();
    }
    // With Katalog::Ayni the old page objects are rewritten under their own numbers and
    // generations, so the old catalog stays the root; only /Contents and /Resources change.
    for (std::size_t i = 0; i < n && katalog == Katalog::Ayni; ++i) {
        QPDFObjectHandle sayfa = sayfalar[i].getObjectHandle();
        QPDFObjectHandle yeni_sayfa = yedek.getArrayItem(static_cast<int>(i));
        QPDFObjectHandle tanim = sayfa.shallowCopy();
        tanim.replaceKey("/Contents", yeni_sayfa.getKey("/Contents"));
        tanim.replaceKey("/Resources", yeni_sayfa.getKey("/Resources"));
        yerler.emplace_back(sayfa.getObjGen(), k.tam.size());
        k.tam += std::to_string(sayfa.getObjectID()) + " " + std::to_string(sayfa.getGeneration()) + " obj\n" +
                 tanim.unparse() + "\nendobj\n";
        k.nesne_sonlari.push_back(k.tam.size());
    }
    // tablo_basi is where the new cross-reference table or stream object starts; the final
    // startxref points here.
    k.tablo_basi = k.tam.size();
    if (tur == CaprazBasvuru::Tablo) {
        k.tam += "xref\n";
        char satir[32];
        // Each object gets its own one-entry subsection, and every entry is exactly 20 bytes:
        // offset 1234 with generation 0 gives 0000001234 00000 n followed by a space and LF.
        for (const auto& [kimlik, yer] : yerler) {
            k.tam += std::to_string(kimlik.getObj()) + " 1\n";
            std::snprintf(satir, sizeof satir, "%010zu %05d n \n", yer, kimlik.getGen());
            k.tam += satir;
        }
        // /Prev carries the old startxref value, so readers fall back to the old section for every
        // object not listed here.
        k.tam += "trailer\n<< /Size " + std::to_string(boy) + " /Root " + kok + " /Prev " + std::to_string(onceki) +
                 " >>\n";
    } else {
        // Çapraz başvuru akışı (kendisi yeni bir nesne): her girdi tür (1),
        // konum (4 bayt) ve kuşak (2 bayt); /Index nesne numarası sırasıyla.
        yerler.emplace_back(QPDFObjGen(static_cast<int>(boy), 0), k.tablo_basi);
        std::sort(yerler.begin(), yerler.end(),
                  [](const auto& a, const auto& b) { return a.first.getObj() < b.first.getObj(); });
        std::string dizin, veri;
        for (const auto& [kimlik, yer] : yerler) {
            dizin += std::to_string(kimlik.getObj()) + " 1 ";
            veri += '\1';
            // Offsets are written big-endian in four bytes, so 0x012345 becomes 00 01 23 45 and
            // only the low 32 bits are kept; the generation follows in two bytes.
            for (int kay = 24; kay >= 0; kay -= 8) veri += static_cast<char>((yer >> kay) & 0xff);
            veri += static_cast<char>((kimlik.getGen() >> 8) & 0xff);
            veri += static_cast<char>(kimlik.getGen() & 0xff);
        }
        k.tam += std::to_string(boy) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(boy + 1) + " /Root " + kok +
                 " /Prev " + std::to_string(onceki) + " /Index [ " + dizin + "] /W [ 1 4 2 ] /Length " +
                 std::to_string(veri.size()) + " >>\nstream\n" + veri + "\nendstream\nendobj\n";
    }
    k.tam += "startxref\n" + std::to_string(k.tablo_basi) + "\n%%EOF\n";
    return k;
}

}  // namespace

ArtimliKayit artimli_kayit_yaz(const std::string& gecici_yol, const std::vector<std::vector<std::string>>& eski,
                               const std::vector<std::vector<std::string>>& yeni, CaprazBasvuru tur,
                               Katalog katalog) {
    // Both lists give page text line by line and must have the same non-zero number of pages;
    // otherwise the function throws.
    if (eski.size() != yeni.size() || eski.empty()) throw std::runtime_error("artimli_kayit_yaz: sayfa sayıları");
    {
        // Önce eski ve yeni sayfalar tek belgede (ortak yazı tipi).
        PdfYapici y(gecici_yol);
        bool ilk = true;
        for (const auto* sayfalar : {&eski, &yeni})
            for (const auto& satirlar : *sayfalar) {
                // The constructor already opened the first page, so a new page is started only
                // between pages.
                if (!ilk) y.yeni_sayfa();
                ilk = false;
                double taban = 50;
                for (const std::string& satir : satirlar) {
                    y.yazi(40, taban, satir, 10);
                    taban += 18;
                }
            }
        y.bitir();
    }
    QPDF q;
    q.processFile(gecici_yol.c_str());
    return iki_surumden(q, eski.size(), tur, katalog);
}

// Works like artimli_kayit_yaz but from two existing files. The pages of yeni_pdf are appended
// after those of eski_pdf, and the two page counts must match and be non-zero.
ArtimliKayit artimli_kayit(const std::string& eski_pdf, const std::string& yeni_pdf, CaprazBasvuru tur,
                           Katalog katalog) {
    QPDF q, y;
    q.processFile(eski_pdf.c_str());
    y.processFile(yeni_pdf.c_str());
    QPDFPageDocumentHelper belge(q);
    const std::size_t n = belge.getAllPages().size();
    const std::vector<QPDFPageObjectHelper> yeniler = QPDFPageDocumentHelper(y).getAllPages();
    if (yeniler.size() != n || n == 0) throw std::runtime_error("artimli_kayit: sayfa sayıları");
    for (const QPDFPageObjectHelper& s : yeniler) belge.addPage(s, false);
    return iki_surumden(q, n, tur, katalog);
}

// Replaces the number after the last startxref with deger + fark. The file length changes when the
// digit count does: 998 + 2 = 1000 adds one byte.
std::string startxref_kaydir(const std::string& pdf, long long fark) {
    const SonrakiSayi s = son_anahtarin_sayisi(pdf, "startxref");
    return pdf.substr(0, s.bas) + std::to_string(s.deger + fark) + pdf.substr(s.son);
}

namespace {

// startxref'i -3, +2 ve +7 bayt kaymış haller.
std::vector<KayitHali> startxref_kaymis(const std::string& tam) {
    return {
        {"startxref -3", startxref_kaydir(tam, -3)},
        {"startxref +2", startxref_kaydir(tam, 2)},
        {"startxref +7", startxref_kaydir(tam, 7)},
    };
}

}  // namespace

// Builds damaged variants of a whole file. Cutting at the last %%EOF drops it and everything after
// it; with no %%EOF, rfind gives npos and substr keeps the whole file. The prefix is exactly 23
// bytes, so every stored offset falls 23 bytes short.
std::vector<KayitHali> hatali_kayitlar(const std::string& tam) {
    const std::size_t eof = tam.rfind("%%EOF");
    std::string crlf;
    // Inserts a CR before every LF, including LFs already preceded by a CR and those inside stream
    // data. A byte that follows k line feeds therefore moves k bytes forward, and stream /Length
    // values no longer match.
    for (char c : tam) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::vector<KayitHali> v = startxref_kaymis(tam);
    v.push_back({"%%EOF yok", tam.substr(0, eof)});
    v.push_back({"önünde 23 bayt", "Content-Type: app/pdf\r\n" + tam});
    v.push_back({"CRLF", crlf});
    return v;
}

// Appends junk after the final %%EOF. Each padding (4096 NULs, 2048 spaces, or the HTML page with
// 1500 spaces) leaves that %%EOF more than a kilobyte from the end of the data.
std::vector<KayitHali> sonu_dolgulu_kayitlar(const std::string& tam) {
    return {
        {"sonunda 4 KB sıfır", tam + std::string(4096, '\0')},
        {"sonunda 2 KB boşluk", tam + std::string(2048, ' ')},
        {"sonunda HTML", tam + "<html><body><h1>502 Bad Gateway</h1>" + std::string(1500, ' ') + "</body></html>\r\n"},
    };
}

// Appends one more update made only of an empty cross-reference stream. It has no fields (/W [0 0
// 0]), one /Index entry for object 0 with no data, and /Prev pointing to the previous startxref.
// Its object number comes from the last /Size, and the root is copied as text, such as /Root 1 0
// R. Its startxref is the old file length, where the object starts.
std::string bos_akisli_kayit(const std::string& tam) {
    const long long onceki = son_anahtarin_sayisi(tam, "startxref").deger;
    const long long boy = son_anahtarin_sayisi(tam, "/Size ").deger;
    const std::size_t kok = tam.rfind("/Root ");
    const std::size_t kok_sonu = tam.find(" R", kok);
    if (kok == std::string::npos || kok_sonu == std::string::npos) throw std::runtime_error("bos_akisli_kayit: /Root yok");
    const std::size_t yer = tam.size();
    return tam + std::to_string(boy) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(boy + 1) + " " +
           tam.substr(kok, kok_sonu + 2 - kok) + " /Prev " + std::to_string(onceki) +
           " /Index [0 1] /W [0 0 0] /Length 0 >>\nstream\n\nendstream\nendobj\nstartxref\n" + std::to_string(yer) +
           "\n%%EOF\n";
}

// Embeds ek as a file named ek.pdf. Yeniden rewrites the whole document through qpdf, uncompressed
// and with a static ID, and reads tablo_basi back from startxref. The other modes append an
// incremental update by hand. ek_basi is the first place the ek bytes occur in the result; if they
// are not found verbatim, the function throws.
EkliPdf ek_ekle(const std::string& pdf, const std::string& ek, EkKaydi kayit) {
    QPDF q;
    q.processMemoryFile("liste", pdf.data(), pdf.size());
    EkliPdf e;
    if (kayit == EkKaydi::Yeniden) {
        QPDFEmbeddedFileDocumentHelper ekler(q);
        ekler.replaceEmbeddedFile(
            "ek.pdf", QPDFFileSpecObjectHelper::createFileSpec(q, "ek.pdf", QPDFEFStreamObjectHelper::createEFStream(q, ek)));
        q.getTrailer().removeKey("/Info");
        QPDFWriter w(q);
        w.setOutputMemory();
        w.setObjectStreamMode(qpdf_o_disable);
        w.setCompressStreams(false);
        w.setStaticID(true);
        w.write();
        std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
        e.tam.assign(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
        e.tablo_basi = static_cast<std::size_t>(son_anahtarin_sayisi(e.tam, "startxref").deger);
    } else {
        // Ek, (dolaylıysa) uzunluğu, dosya belirtimi ve kataloğun yeni hali.
        const long long no = q.getTrailer().getKey("/Size").getIntValue();
        const std::string uzunluk = std::to_string(ek.size());
        const bool dolayli = kayit == EkKaydi::ArtimliDolayli;
        // The catalog copy replaces /Names entirely, so earlier name trees are absent in this
        // version; it is written under the old catalog's number and generation.
        QPDFObjectHandle katalog = q.getRoot().shallowCopy();
        katalog.replaceKey("/Names", QPDFObjectHandle::parse(&q, "<< /EmbeddedFiles << /Names [ (ek.pdf) " +
                                                             std::to_string(no + 2) + " 0 R ] >> >>"));
        e.tam = pdf;
        std::vector<std::pair<long long, std::size_t>> yerler;
        yerler.emplace_back(no, e.tam.size());
        e.tam += std::to_string(no) + " 0 obj\n<< /Type /EmbeddedFile /Length " +
                 (dolayli ? std::to_string(no + 1) + " 0 R" : uzunluk) + " >>\nstream\n";
        e.tam += ek + "\nendstream\nendobj\n";
        yerler.emplace_back(no + 1, e.tam.size());
        e.tam += std::to_string(no + 1) + " 0 obj\n" + (dolayli ? uzunluk : std::string("null")) + "\nendobj\n";
        yerler.emplace_back(no + 2, e.tam.size());
        e.tam += std::to_string(no + 2) + " 0 obj\n<< /Type /Filespec /F (ek.pdf) /UF (ek.pdf) /EF << /F " +
                 std::to_string(no) + " 0 R >> >>\nendobj\n";
        const QPDFObjGen kok = q.getRoot().getObjGen();
        yerler.emplace_back(kok.getObj(), e.tam.size());
        e.tam += std::to_string(kok.getObj()) + " " + std::to_string(kok.getGen()) + " obj\n" + katalog.unparse() +
                 "\nendobj\n";
        e.tablo_basi = e.tam.size();
        // The table starts with the free entry for object 0, then one subsection per written
        // object; new objects use generation 0 and the catalog keeps its own. The trailer keeps
        // the old /Root, sets /Size to no + 3 and links /Prev to the original startxref.
        e.tam += "xref\n0 1\n0000000000 65535 f \n";
        char satir[32];
        for (const auto& [nesne, yer] : yerler) {
            std::snprintf(satir, sizeof satir, "%010zu %05d n \n", yer, nesne == kok.getObj() ? kok.getGen() : 0);
            e.tam += std::to_string(nesne) + " 1\n" + satir;
        }
        e.tam += "trailer\n<< /Size " + std::to_string(no + 3) + " /Root " + q.getTrailer().getKey("/Root").unparse() +
                 " /Prev " + std::to_string(son_anahtarin_sayisi(pdf, "startxref").deger) + " >>\nstartxref\n" +
                 std::to_string(e.tablo_basi) + "\n%%EOF\n";
    }
    e.ek_basi = e.tam.find(ek);
    if (e.ek_basi == std::string::npos) throw std::runtime_error("ek_ekle: ek sıkıştırılmış");
    return e;
}

// Collects the named variants: every tail variant of the table-based file, including its shifted
// startxref ones, the padded tails of the stream-based file marked (akış), and the stream-based
// file with an empty cross-reference stream appended.
std::vector<KayitHali> okunan_haller(const std::string& tablolu_tam, const std::string& akisli_tam) {
    std::vector<KayitHali> v = hatali_kayitlar(tablolu_tam);
    for (KayitHali& h : sonu_dolgulu_kayitlar(tablolu_tam)) v.push_back(std::move(h));
    for (KayitHali& h : sonu_dolgulu_kayitlar(akisli_tam)) v.push_back({h.ad + " (akış)", std::move(h.baytlar)});
    v.push_back({"ardından boş çapraz başvuru akışı (akış)", bos_akisli_kayit(akisli_tam)});
    return v;
}

// Returns only the stream-based file's shifted-startxref variants, each name marked (akış); these
// are kept out of okunan_haller.
std::vector<KayitHali> bozuk_haller(const std::string& akisli_tam) {
    std::vector<KayitHali> v = startxref_kaymis(akisli_tam);
    for (KayitHali& h : v) h.ad += " (akış)";
    return v;
}

}  // namespace fikstur
