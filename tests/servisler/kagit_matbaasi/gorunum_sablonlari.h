// Kâğıt testlerinin, görüntüleyicinin belgenin kendi ayarlarıyla çizdiği
// şablonları (400 x 500, tek sayfa). Nesneler araçların yazdığı gibidir:
//
// katmanli_sablon_yaz: Ghostscript'in pdfmark ile yazdığı katmanlar
//   (/OC/R4 BDC ... EMC, katmanlar sayfanın /Properties'inde). "CEVAP
//   ANAHTARI" (kırmızı yazı, çizgi, satır içi resim) varsayılanı kapalı
//   katmanda; aynı katmanda kırmızı kare not; açık katmanda "ACIK KATMAN" ve
//   yeşil kare not; açık katmanın içinde kapalı katmanın işaretli içeriği
//   ("GIZLI EK"); iki katmanın ikisi de açıksa görünen (/OCMD /AllOn) form
//   ("FORM CEVABI"); içinde kapalı katman işareti ("FORM ICI CEVAP") olan
//   olağan form ("FORM METNI"); katmansız işaretli içerik ve satır içi resim.
//   40 düzey iç içe görünürlük ifadesinin (/VE) en içinde kapalı katman:
//   "GIZLI DERIN"; açık katman: "DERIN ACIK". Yalnız kapalı katmanda
//   çizilen resim (verisi "GIZLI") ve form ("GIZLI FORM"). Kapalı katmanda
//   işaretin özelliklerinde metin (/ActualText, /Alt, DP'nin /E'si).
//   `yalniz_ekranda`: ayrıca ekranda açık ama basımda kapalı
//   (/AS /Print, /PrintState /OFF) katmanda "EKRAN NOTU".
// kelime_islemci_formu_yaz: kelime işlemcinin dışa aktardığı metin alanı:
//   /V değeri, boş görünümü (/Tx BMC EMC) ve formda /NeedAppearances true.
// doldurulmus_secim_yaz: pdftk'nin (iText) need_appearances ile doldurduğu
//   açılır liste: değeri tek seçenekli dizi (/V [(...)]), seçili sırası /I.
// form_uretici_alanlari_yaz: form üreticilerinin yazdığı, görünümsüz
//   alanlar: değerli, zeminli ve kenarlıklı metin alanı; işaretli ve
//   işaretsiz onay kutusu (/MK /BG, /BC), /NeedAppearances yok.
// paylasilan_kaynakli_yaz: sayfaları tek kaynak sözlüğünü paylaşan iki
//   sayfalık şablon (kelime işlemcinin etiketli dışa aktarımı: her sayfa
//   aynı /Resources nesnesi), sonradan eklenmiş kapalı cevap anahtarı
//   katmanıyla; türleri `Paylasim`da.
// durumsuz_dugmeler_yaz: durumu (/AS) yazılmamış onay kutuları ve seçenek
//   düğmeleri (/NeedAppearances true).
// katman_zinciri_yaz: katman işaretinin adı kendi kaynaklarında olmayan
//   (görüntüleyicinin sayfanın kaynaklarında bulduğu, kapalı katman) formlar
//   iç içe, her düzeyde iki ayrı kaynaklı yoldan çizilir: en içteki form
//   2^düzey zincirde çizilir.
// cizen_akisli_yaz: sayfanın içeriği dışındaki çizen akışlarla (yumuşak
//   maske grubu, Type3 glifi, döşeme deseni, not görünümü) yazılmış,
//   kapalı cevap katmanlı şablonlar; türleri `CizenAkis`ta.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <string>
#include <utility>
#include <vector>

namespace test {

namespace gorunum_ic {

// Metin dizgesi olarak değer: ASCII ise olduğu gibi, değilse UTF-16BE.
inline std::string dizge(const std::string& deger) {
    for (unsigned char c : deger)
        if (c >= 0x80 || c == '(' || c == ')' || c == '\\') return "<" + QUtil::hex_encode(QUtil::utf8_to_utf16(deger)) + ">";
    return "(" + deger + ")";
}

inline std::string akis(const std::string& sozluk, const std::string& icerik) {
    return "<< " + sozluk + " /Length " + std::to_string(icerik.size()) + " >> stream\n" + icerik + "\nendstream";
}

// Nesnelerden PDF (çapraz başvuru tablosunu qpdf kurar).
inline void yaz(const std::string& yol, const std::vector<std::pair<int, std::string>>& nesneler, int boy) {
    std::string ham = "%PDF-1.7\n";
    for (const auto& [no, govde] : nesneler) ham += std::to_string(no) + " 0 obj\n" + govde + "\nendobj\n";
    ham += "trailer << /Root 1 0 R /Size " + std::to_string(boy) + " >>\n%%EOF\n";
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("sablon", ham.data(), ham.size());
    QPDFWriter w(q, yol.c_str());
    w.write();
}

}  // namespace gorunum_ic

// Kırmızı katman içeriği ve kare not: 20 x 500 şerit dışında (kutular y < 60'ta).
inline void katmanli_sablon_yaz(const std::string& yol, bool yalniz_ekranda = false) {
    using gorunum_ic::akis;
    std::string icerik =
        "q 0 0 0 rg BT /R7 16 Tf 40 440 Td (SORU 1: 2+2 = ?) Tj ET Q\n"
        "/OC/R4 BDC\nq 1 0 0 rg BT /R7 16 Tf 40 410 Td (CEVAP ANAHTARI: 1-B 2-B) Tj ET\n"
        "/Span << /ActualText (GIZLI METIN) /Alt (GIZLI ACIKLAMA) >> BDC /Yer << /E (GIZLI KISALTMA) >> DP EMC\n"
        "1 0 0 RG 2 w 40 400 m 300 400 l S\n"
        "q 30 0 0 30 320 395 cm BI /W 2 /H 2 /BPC 8 /CS /RGB ID \xf0\x10\x10\xf0\x10\x10\xf0\x10\x10\xf0\x10\x10\nEI Q Q\nEMC\n"
        "/OC/R5 BDC\nBT /R7 14 Tf 40 370 Td (ACIK KATMAN) Tj ET\n"
        "/OC/R4 BDC 1 0 0 rg BT /R7 14 Tf 200 370 Td (GIZLI EK) Tj ET 0 g EMC\nEMC\n"
        "q 1 0 0 1 40 300 cm /Fm1 Do Q\n"
        "q 1 0 0 1 40 250 cm /Fm2 Do Q\n"
        "/Span << /MCID 0 >> BDC BT /R7 14 Tf 40 200 Td (SORU 2: son) Tj ET EMC\n"
        "q 20 0 0 20 300 190 cm BI /W 2 /H 2 /BPC 8 /CS /G ID \x10\x90\x90\x10\nEI Q\n"
        "/OC/R8 BDC 1 0 0 rg BT /R7 12 Tf 40 170 Td (GIZLI DERIN) Tj ET 0 g EMC\n"
        "/OC/R9 BDC BT /R7 12 Tf 200 170 Td (DERIN ACIK) Tj ET EMC\n"
        "/OC/R4 BDC q 50 0 0 10 300 100 cm /ImGizli Do Q q 1 0 0 1 40 100 cm /FmGizli Do Q EMC\n";
    // 40 düzey iç içe görünürlük ifadesi: [/And acik [/And acik ... en_icteki]].
    auto derin_ifade = [](const std::string& en_icteki) {
        std::string v = en_icteki;
        for (int i = 0; i < 40; ++i) v = "[/And 11 0 R " + v + "]";
        return v;
    };
    std::string katalog =
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [10 0 R 11 0 R 12 0 R] "
        "/D << /Order [10 0 R 11 0 R 12 0 R] /OFF [10 0 R] /RBGroups [] ";
    if (yalniz_ekranda) {
        icerik += "/OC/R6 BDC BT /R7 14 Tf 40 150 Td (EKRAN NOTU) Tj ET EMC\n";
        katalog += "/AS [<< /Event /Print /OCGs [12 0 R] /Category [/Print] >>] ";
    }
    katalog += ">> >> >>";
    gorunum_ic::yaz(yol,
                    {{1, katalog},
                     {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                     {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources << /Font << /R7 5 0 R >> "
                         "/Properties << /R4 10 0 R /R5 11 0 R /R6 12 0 R /R8 14 0 R /R9 15 0 R >> /XObject << /Fm1 20 0 R /Fm2 21 0 R /ImGizli 22 0 R /FmGizli 23 0 R >> >> "
                         "/Contents 6 0 R /Annots [30 0 R 31 0 R] >>"},
                     {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
                     {6, akis("", icerik)},
                     {10, "<< /Type /OCG /Name (Cevap anahtari) >>"},
                     {11, "<< /Type /OCG /Name (Sorular) >>"},
                     {12, "<< /Type /OCG /Name (Ekran) /Usage << /Print << /PrintState /OFF >> /View << /ViewState /ON >> >> >>"},
                     {13, "<< /Type /OCMD /OCGs [10 0 R 11 0 R] /P /AllOn >>"},
                     {14, "<< /Type /OCMD /VE " + derin_ifade("10 0 R") + " >>"},
                     {15, "<< /Type /OCMD /VE " + derin_ifade("11 0 R") + " >>"},
                     {20, akis("/Type /XObject /Subtype /Form /BBox [0 0 300 40] /OC 13 0 R /Resources << /Font << /F 5 0 R >> >>",
                               "1 0 0 rg BT /F 14 Tf 0 10 Td (FORM CEVABI) Tj ET")},
                     {21, akis("/Type /XObject /Subtype /Form /BBox [0 0 300 40] /Resources << /Font << /F 5 0 R >> "
                               "/Properties << /K1 10 0 R >> >>",
                               "BT /F 14 Tf 0 10 Td (FORM METNI) Tj ET /OC /K1 BDC 1 0 0 rg BT /F 14 Tf 150 10 Td "
                               "(FORM ICI CEVAP) Tj ET EMC")},
                     {22, akis("/Type /XObject /Subtype /Image /Width 5 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray",
                               "GIZLI")},
                     {23, akis("/Type /XObject /Subtype /Form /BBox [0 0 300 40] /Resources << /Font << /F 5 0 R >> >>",
                               "BT /F 14 Tf 0 10 Td (GIZLI FORM) Tj ET")},
                     {30, "<< /Type /Annot /Subtype /Square /Rect [320 300 380 360] /F 4 /C [1 0 0] /OC 10 0 R /AP << /N 32 0 R >> >>"},
                     {31, "<< /Type /Annot /Subtype /Square /Rect [320 230 380 290] /F 4 /C [0 0.6 0] /OC 11 0 R /AP << /N 33 0 R >> >>"},
                     {32, akis("/Type /XObject /Subtype /Form /BBox [0 0 60 60]", "1 0 0 rg 0 0 60 60 re f")},
                     {33, akis("/Type /XObject /Subtype /Form /BBox [0 0 60 60]", "0 0.6 0 rg 0 0 60 60 re f")}},
                    40);
}

// Tek alanlı form (/NeedAppearances true): sayfada `etiket` ve "SORU 1",
// alan notu [150 400 350 425] (`alan`: alanın girdileri), olağan görünümü
// `gorunum` (200 x 25, /Helv ile).
inline void tek_alanli_form_yaz(const std::string& yol, const std::string& etiket, const std::string& alan,
                                const std::string& gorunum) {
    using gorunum_ic::akis;
    gorunum_ic::yaz(yol,
                    {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [20 0 R] /NeedAppearances true "
                         "/DR << /Font << /Helv 5 0 R >> >> /DA (/Helv 0 Tf 0 g) >> >>"},
                     {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                     {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources << /Font << /F1 5 0 R >> >> "
                         "/Contents 6 0 R /Annots [20 0 R] >>"},
                     {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
                     {6, akis("", "BT /F1 14 Tf 40 405 Td (" + etiket + ") Tj ET BT /F1 14 Tf 40 300 Td (SORU 1) Tj ET")},
                     {20, "<< /Type /Annot /Subtype /Widget " + alan +
                              " /F 4 /Rect [150 400 350 425] /P 3 0 R /MK << >> /AP << /N 21 0 R >> >>"},
                     {21, akis("/Type /XObject /Subtype /Form /BBox [0 0 200 25] /Resources << /Font << /Helv 5 0 R >> >>",
                               gorunum)}},
                    30);
}

// Alanın yeri: [150 400 350 425]. `boy`: alanın /DA'sındaki yazı boyu (0: sığdırılır).
inline void kelime_islemci_formu_yaz(const std::string& yol, const std::string& deger = "MATEMATIK 1. YAZILI",
                                     int boy = 12) {
    tek_alanli_form_yaz(yol, "Ders:",
                        "/FT /Tx /T (Ders) /V " + gorunum_ic::dizge(deger) + " /DV () /DA (/Helv " + std::to_string(boy) +
                            " Tf 0 g)",
                        "/Tx BMC\nEMC");
}

// pdftk'nin (iText) doldurduğu açılır liste [150 400 350 425]: değer tek
// seçenekli dizi, /I seçenek sırası, görünümü pdftk'nin yazdığı, formda
// /NeedAppearances true. Görüntüleyiciler (poppler, Ghostscript, MuPDF) dizinin
// seçeneğini ("UCUNCU SECENEK") yazar.
inline void doldurulmus_secim_yaz(const std::string& yol) {
    tek_alanli_form_yaz(yol, "Secim:",
                        "/FT /Ch /Ff 131072 /T (secim) /V [(UCUNCU SECENEK)] /I [2] /DV (BIRINCI) "
                        "/Opt [(BIRINCI) (IKINCI) (UCUNCU SECENEK)] /DA (/Helv 12 Tf 0 g)",
                        "/Tx BMC q 1 1 198 23 re W n BT 1 0 0 1 2 8 Tm /Helv 12 Tf 0 g (UCUNCU SECENEK) Tj ET Q EMC");
}

// Metin alanı [60 380 340 420] (zemin açık sarı, kenar mavi), işaretli onay
// kutusu [60 300 90 330], işaretsiz onay kutusu [120 300 150 330] (zemin açık
// yeşil, kenar ve işaret koyu yeşil); gizli (/F 6) değerli metin alanı
// "GIZLI ALAN" [60 100 340 130] (görüntüleyici de yazıcı da çizmez);
// değerli parola alanı [60 150 340 180] (görüntüleyici yıldızlarını çizer);
// dışa aktarılan değeri seçili açılır liste [200 300 360 330] (görüntüleyici
// seçeneğin gösterilen adını, "IKINCI SECENEK", çizer).
// `alan_dizisi` false: formda /Fields yok (Ghostscript'in pdfmark alanları
// gibi; görüntüleyici alanları sayfanın notlarından bulur).
inline void form_uretici_alanlari_yaz(const std::string& yol, bool alan_dizisi = true,
                                      const std::string& deger = "YAZILI SINAV 2026") {
    using gorunum_ic::akis;
    gorunum_ic::yaz(yol,
                    {{1, std::string("<< /Type /Catalog /Pages 2 0 R /AcroForm << ") +
                             (alan_dizisi ? "/Fields [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R] " : "") +
                             "/DR << /Font << /Helv 5 0 R /ZaDb 7 0 R >> >> /DA (/Helv 0 Tf 0 g) >> >>"},
                     {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                     {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources << /Font << /F1 5 0 R >> >> "
                         "/Contents 6 0 R /Annots [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R] >>"},
                     {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
                     {6, akis("", "BT /F1 14 Tf 40 450 Td (SINAV BILGISI) Tj ET BT /F1 14 Tf 40 200 Td (SORU 1) Tj ET")},
                     {7, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"},
                     {20, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (baslik) /V " + gorunum_ic::dizge(deger) + " /F 4 /P 3 0 R "
                          "/Rect [60 380 340 420] /DA (/Helv 14 Tf 0 0 0.6 rg) /BS << /W 2 /S /S >> "
                          "/MK << /BG [1 1 0.6] /BC [0 0 1] >> >>"},
                     {21, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (katildi) /V /Yes /AS /Yes /F 4 /P 3 0 R "
                          "/Rect [60 300 90 330] /DA (/ZaDb 0 Tf 0 0.5 0 rg) /MK << /BG [0.8 1 0.8] /BC [0 0.5 0] /CA (4) >> >>"},
                     {22, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (katilmadi) /V /Off /AS /Off /F 4 /P 3 0 R "
                          "/Rect [120 300 150 330] /DA (/ZaDb 0 Tf 0 0.5 0 rg) /MK << /BG [0.8 1 0.8] /BC [0 0.5 0] /CA (4) >> >>"},
                     {23, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (gizli) /V (GIZLI ALAN) /F 6 /P 3 0 R "
                          "/Rect [60 100 340 130] /DA (/Helv 14 Tf 0 g) /MK << /BC [0 0 0] >> >>"},
                     {24, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (parola) /Ff 8192 /V (GIZLISIFRE) /F 4 /P 3 0 R "
                          "/Rect [60 150 340 180] /DA (/Helv 14 Tf 0 g) >>"},
                     {25, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (secim) /V (b) /F 4 /P 3 0 R "
                          "/Opt [[(a) (BIRINCI SECENEK)] [(b) (IKINCI SECENEK)]] /Rect [200 300 360 330] "
                          "/DA (/Helv 12 Tf 0 g) >>"}},
                    30);
}

}  // namespace test

namespace test {

// Kaynakları paylaşan şablonun türü: her türde iki sayfa da "SORU n" ve
// kapalı katmanda kırmızı "CEVAP: 1-B 2-D 3-A" çizer.
enum class Paylasim {
    Kaynak,      // iki sayfa aynı /Resources nesnesi; 2. sayfada görünümü aynı kaynakları kullanan damga notu
                 // ("NOT" açık, "NOT CEVAP" kapalı katmanda)
    Kalitim,     // kaynaklar /Pages düğümünde (sayfalar kalıtır)
    Basim,       // Kaynak gibi; katman ekranda açık, basımda kapalı (/AS /Print, /PrintState /OFF)
    FormSayfa,   // sayfaların çizdiği formun kaynakları sayfaların sözlüğü; form kaynaksız bir iç form çizer
                 // ("FORM METNI", "IC FORM" açık; "FORM CEVAP", "IC CEVAP" kapalı katmanda)
    Resim,       // paylaşılan kaynaklarda iki resim: /ImA (mavi) açık, /ImB (kırmızı) kapalı katmanda
    Kaynaksiz,   // sayfaların ayrı kaynakları; ikisi de aynı kaynaksız formu ("KAYNAKSIZ FORM") ve notlarında aynı
                 // kaynaksız görünümü ("NOT METNI") çizer, ikisinin içinde /oc2 işaretli "KATMAN METNI" ve "NOT
                 // KATMANI": /oc2 1. sayfanın kaynaklarında kapalı, 2. sayfanınkilerde açık katman. İkinci bir
                 // ortak kaynaksız not görünümü ("NOT IKI", /F1 ile) 1. sayfada Helvetica, 2. sayfada Courier yazar
};

inline void paylasilan_kaynakli_yaz(const std::string& yol, Paylasim tur) {
    using gorunum_ic::akis;
    const std::string anahtar = "/OC /oc1 BDC\nq 1 0 0 rg BT /F1 16 Tf 40 400 Td (CEVAP: 1-B 2-D 3-A) Tj ET Q\nEMC\n";
    auto icerik = [&](int n) {
        std::string s = "0.1 w\nq 0 0 400 500 re W* n\n/P<</MCID 0>>BDC BT /F1 16 Tf 40 440 Td (SORU " + std::to_string(n) +
                        ": 2+2 = ?) Tj ET EMC\n" + anahtar;
        if (tur == Paylasim::FormSayfa) s += "q 1 0 0 1 0 -150 cm /Fm0 Do Q\n";
        if (tur == Paylasim::Resim) s += "q 100 0 0 50 40 300 cm /ImA Do Q q 100 0 0 50 200 300 cm /ImB Do Q\n";
        if (tur == Paylasim::Kaynaksiz) s += "q 1 0 0 1 0 -150 cm /Fm2 Do Q\n";
        return s + "Q\n";
    };
    std::string katalog = "<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /OCProperties << /OCGs [10 0 R 19 0 R] "
                          "/D << /Order [10 0 R 19 0 R] ";
    katalog += tur == Paylasim::Basim ? "/AS [<< /Event /Print /OCGs [10 0 R] /Category [/Print] >>] >> >> >>" : "/OFF [10 0 R] >> >> >>";
    const std::string katman = tur == Paylasim::Basim
                                   ? "<< /Type /OCG /Name (Cevap anahtari) /Usage << /Print << /PrintState /OFF >> /View << /ViewState /ON >> >> >>"
                                   : "<< /Type /OCG /Name (Cevap anahtari) >>";
    std::string kaynaklar = "<< /Font 9 0 R /Properties << /oc1 10 0 R /oc2 10 0 R >> /ProcSet [/PDF /Text /ImageC] ";
    if (tur == Paylasim::FormSayfa) kaynaklar += "/XObject << /Fm0 11 0 R /Fm1 12 0 R >> ";
    if (tur == Paylasim::Resim) kaynaklar += "/XObject << /ImA 13 0 R /ImB 14 0 R >> ";
    if (tur == Paylasim::Kaynaksiz) kaynaklar += "/XObject << /Fm2 18 0 R >> ";
    kaynaklar += ">>";
    const bool kalitim = tur == Paylasim::Kalitim, notlu = tur == Paylasim::Kaynak || tur == Paylasim::Basim;
    const bool kaynaksiz = tur == Paylasim::Kaynaksiz;
    auto sayfa = [&](int icerik_no, const std::string& ek) {
        const std::string k = kaynaksiz && icerik_no == 7 ? "/Resources 17 0 R " : "/Resources 8 0 R ";
        return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] " + (kalitim ? std::string() : k) +
               "/StructParents " + std::to_string(icerik_no - 6) + " /Contents " + std::to_string(icerik_no) + " 0 R " + ek + ">>";
    };
    std::vector<std::pair<int, std::string>> nesneler = {
        {1, katalog},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 " + (kalitim ? "/Resources " + kaynaklar + " " : std::string()) + ">>"},
        {3, sayfa(6, kaynaksiz ? "/Annots [20 0 R 22 0 R] " : "")},
        {4, sayfa(7, kaynaksiz ? "/Annots [15 0 R 23 0 R] " : notlu ? "/Annots [15 0 R] " : "")},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        {6, akis("", icerik(1))},
        {7, akis("", icerik(2))},
        {9, "<< /F1 5 0 R >>"},
        {10, katman},
        {19, "<< /Type /OCG /Name (Sorular) >>"}};
    if (!kalitim) nesneler.push_back({8, kaynaklar});
    if (tur == Paylasim::FormSayfa) {
        nesneler.push_back({11, akis("/Type /XObject /Subtype /Form /BBox [0 0 400 500] /Resources 8 0 R",
                                     "BT /F1 14 Tf 40 420 Td (FORM METNI) Tj ET\n/OC /oc1 BDC q 1 0 0 rg BT /F1 14 Tf 200 420 Td "
                                     "(FORM CEVAP) Tj ET Q EMC\nq 1 0 0 1 0 -40 cm /Fm1 Do Q")});
        nesneler.push_back({12, akis("/Type /XObject /Subtype /Form /BBox [0 0 400 500]",
                                     "BT /F1 14 Tf 40 420 Td (IC FORM) Tj ET /OC /oc1 BDC q 1 0 0 rg BT /F1 14 Tf 200 420 Td "
                                     "(IC CEVAP) Tj ET Q EMC")});
    }
    if (tur == Paylasim::Resim) {
        nesneler.push_back({13, akis("/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB",
                                     std::string("\x00\x00\xc0\x00\x00\xc0", 6))});
        nesneler.push_back({14, akis("/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
                                     "/OC 10 0 R",
                                     std::string("\xf0\x00\x00\xf0\x00\x00", 6))});
    }
    if (notlu) {
        nesneler.push_back({15, "<< /Type /Annot /Subtype /Stamp /Rect [40 200 360 260] /F 4 /P 4 0 R /AP << /N 16 0 R >> >>"});
        nesneler.push_back({16, akis("/Type /XObject /Subtype /Form /BBox [0 0 320 60] /Resources 8 0 R",
                                     "0 0 0.8 RG 2 w 1 1 318 58 re S BT /F1 14 Tf 10 35 Td (NOT) Tj ET "
                                     "/OC /oc1 BDC q 1 0 0 rg BT /F1 14 Tf 10 10 Td (NOT CEVAP) Tj ET Q EMC")});
    }
    if (kaynaksiz) {
        std::string ikinci = kaynaklar;
        ikinci.replace(ikinci.find("/oc2 10 0 R"), 11, "/oc2 19 0 R");
        ikinci.replace(ikinci.find("/Font 9 0 R"), 11, "/Font 25 0 R");
        nesneler.push_back({25, "<< /F1 26 0 R >>"});
        nesneler.push_back({26, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>"});
        nesneler.push_back({17, ikinci});
        nesneler.push_back({18, akis("/Type /XObject /Subtype /Form /BBox [0 0 400 500]",
                                     "BT /F1 14 Tf 40 420 Td (KAYNAKSIZ FORM) Tj ET /OC /oc2 BDC q 0 0 1 rg BT /F1 14 Tf 200 420 "
                                     "Td (KATMAN METNI) Tj ET Q EMC")});
        const std::string not_ = "<< /Type /Annot /Subtype /FreeText /Rect [40 200 360 260] /F 4 /DA (/F1 14 Tf 0 g) /AP << /N 21 0 R >> ";
        nesneler.push_back({15, not_ + "/P 4 0 R >>"});
        nesneler.push_back({20, not_ + "/P 3 0 R >>"});
        const std::string ikinci_not = "<< /Type /Annot /Subtype /FreeText /Rect [40 120 360 180] /F 4 /DA (/F1 14 Tf 0 g) /AP << /N 24 0 R >> ";
        nesneler.push_back({22, ikinci_not + "/P 3 0 R >>"});
        nesneler.push_back({23, ikinci_not + "/P 4 0 R >>"});
        nesneler.push_back({24, akis("/Type /XObject /Subtype /Form /BBox [0 0 320 60]", "BT /F1 20 Tf 10 20 Td (NOT IKI WWW) Tj ET")});
        nesneler.push_back({21, akis("/Type /XObject /Subtype /Form /BBox [0 0 320 60]",
                                     "BT /F1 14 Tf 10 35 Td (NOT METNI) Tj ET "
                                     "/OC /oc2 BDC q 0 0 1 rg BT /F1 14 Tf 10 10 Td (NOT KATMANI) Tj ET Q EMC")});
    }
    gorunum_ic::yaz(yol, nesneler, 30);
}

// Onay kutuları ve seçenek düğmeleri, hiçbirinde /AS yok; görünümler:
// açık durum yeşil dolu kare, /Off küçük kırmızı kare, kenar (/MK /BC) mavi.
//   [60 300 90 330]   "katildi": /V /Yes, görünümleri /Yes ve /Off
//   [160 300 190 330] ve [220 300 250 330]: "secenek" grubu, /V /B (üst
//                     düğümde), çocuk A'nın görünümleri /A ve /Off, B'ninki /B ve /Off
//   [60 200 90 230]   "tek": /V /Yes, yalnız /Yes görünümü
//   [160 200 190 230] "tek_kapali": /V /Off, yalnız /Yes görünümü
inline void durumsuz_dugmeler_yaz(const std::string& yol) {
    using gorunum_ic::akis;
    const std::string acik = akis("/Type /XObject /Subtype /Form /BBox [0 0 30 30]", "0 0.6 0 rg 4 4 22 22 re f");
    const std::string kapali = akis("/Type /XObject /Subtype /Form /BBox [0 0 30 30]", "1 0 0 rg 12 12 6 6 re f");
    const std::string ortak = "/F 4 /P 3 0 R /MK << /BC [0 0 1] >> /DA (/ZaDb 0 Tf 0 0 1 rg) ";
    gorunum_ic::yaz(yol,
                    {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [20 0 R 30 0 R 40 0 R 41 0 R] /NeedAppearances true "
                         "/DR << /Font << /ZaDb 7 0 R >> >> >> >>"},
                     {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                     {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources << /Font << /F1 5 0 R >> >> "
                         "/Contents 6 0 R /Annots [20 0 R 31 0 R 32 0 R 40 0 R 41 0 R] >>"},
                     {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
                     {6, akis("", "BT /F1 16 Tf 40 440 Td (SORU 1: 2+2 = ?) Tj ET")},
                     {7, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"},
                     {20, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (katildi) /V /Yes " + ortak +
                              "/Rect [60 300 90 330] /AP << /N << /Yes 21 0 R /Off 22 0 R >> >> >>"},
                     {21, acik},
                     {22, kapali},
                     {30, "<< /FT /Btn /Ff 49152 /T (secenek) /V /B /Kids [31 0 R 32 0 R] >>"},
                     {31, "<< /Type /Annot /Subtype /Widget /Parent 30 0 R " + ortak +
                              "/Rect [160 300 190 330] /AP << /N << /A 33 0 R /Off 22 0 R >> >> >>"},
                     {32, "<< /Type /Annot /Subtype /Widget /Parent 30 0 R " + ortak +
                              "/Rect [220 300 250 330] /AP << /N << /B 34 0 R /Off 22 0 R >> >> >>"},
                     {33, acik},
                     {34, acik},
                     {40, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (tek) /V /Yes " + ortak +
                              "/Rect [60 200 90 230] /AP << /N << /Yes 35 0 R >> >> >>"},
                     {41, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (tek_kapali) /V /Off " + ortak +
                              "/Rect [160 200 190 230] /AP << /N << /Yes 36 0 R >> >> >>"},
                     {35, acik},
                     {36, acik}},
                    50);
}

}  // namespace test

namespace test {

// Mavi kare açık, kırmızı kareler kapalı katmanda (sayfada [100 200 160 260] içinde).
inline void katman_zinciri_yaz(const std::string& yol, int duzey) {
    using gorunum_ic::akis;
    const std::string kutu = "/Type /XObject /Subtype /Form /BBox [0 0 60 60] ";
    std::vector<std::pair<int, std::string>> nesneler = {
        {1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R] /D << /OFF [4 0 R] >> >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {4, "<< /Type /OCG /Name (Cevap) >>"},
        {5, akis("", "q 1 0 0 1 100 200 cm /F Do Q")},
        {10, akis(kutu + "/Resources << >>", "0 0 1 rg 0 0 20 20 re f /OC /zz BDC 1 0 0 rg 30 0 20 20 re f EMC")}};
    int son = 10;
    for (int i = 0; i < duzey; ++i) {
        const int a = 11 + 3 * i, b = a + 1, f = a + 2;
        for (int n : {a, b})
            nesneler.push_back({n, akis(kutu + "/Resources << /XObject << /F " + std::to_string(son) + " 0 R >> >>", "/F Do")});
        nesneler.push_back({f, akis(kutu + "/Resources << /XObject << /A " + std::to_string(a) + " 0 R /B " + std::to_string(b) +
                                        " 0 R >> >>",
                                    "q /A Do Q q /B Do Q /OC /zz BDC 1 0 0 rg 0 30 20 20 re f EMC")});
        son = f;
    }
    nesneler.push_back({3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources << /XObject << /F " +
                               std::to_string(son) + " 0 R >> /Properties << /zz 4 0 R >> >> /Contents 5 0 R >>"});
    gorunum_ic::yaz(yol, nesneler, 20 + 3 * duzey);
}

}  // namespace test

namespace test {

// Çizen akışlı şablonun türü. Hepsinde "SORU 1" ve kapalı katmanda kırmızı
// "CEVAP" sayfada; kapalı katmandaki kırmızı parçalar (görüntüleyici
// çizmez) [30 180 370 240] içinde.
enum class CizenAkis {
    MaskeYazi,     // yumuşak maskenin (/SMask /G) grubu sayfanın /Font sözlüğünü paylaşır, başlığı yalnız onun /FM
                   // yüzüyle yazar; grupta kapalı katmanda da yazı var (sayfa kırmızıyla boyar)
    MaskeResim,    // maske grubunun kaynakları sayfanınkilerin kendisi; gri dama resmi /ImM sayfada yalnız kapalı
                   // katmanda çizilir; grupta kapalı katmanda dolu kare
    Type3Gs,       // grafik durumunun /Font'uyla seçilen kaynaksız Type3 yüzünün glifi sayfanın /XObject'indeki yeşil
                   // /FmG'yi çizer (/FmG sayfada yalnız kapalı katmanda); glifte kapalı katmanda kırmızı parça
    Type3Tf,       // Tf ile seçilen kaynaksız Type3 yüzü; glifte mavi parça açık, kırmızı parça kapalı katmanda
    Desen,         // döşeme deseninin hücresinde mavi kare açık, kırmızı kare kapalı katmanda
    NotYedek,      // kendi kaynaklı damga notunun görünümü yalnız sayfanın /XObject'indeki yeşil /FmP'yi çizer
    GizliCizimler, // kapalı katmanda çizilen form ve kapalı katmandaki not, ikisi de sayfanın paylaşılan
                   // /XObject'indeki, verisi "CEVAP" olan birer resmi çizer (resimler başka hiçbir yerde çizilmez)
    ZincireBagli,  // iki sayfa aynı kaynaksız Type3 yüzünü (Tf ve grafik durumunun /Font'uyla) ve yumuşak maske
                   // grubunu kullanır; içlerindeki /oc2 1. sayfanın kaynaklarında kapalı, 2.
                   // sayfanınkilerde açık katman (1. sayfada kırmızı yok, 2. sayfada var)
    OrtakGorunum,  // iki sayfa: 1. sayfanın damga notunun kaynaksız görünümü 2. sayfada form olarak çizilir; /F1
                   // 1. sayfada Helvetica, 2. sayfada Courier
};

inline void cizen_akisli_yaz(const std::string& yol, CizenAkis tur) {
    using gorunum_ic::akis;
    const std::string soru = "BT /F1 16 Tf 40 440 Td (SORU 1: 2+2 = ?) Tj ET\n"
                             "/OC /oc1 BDC q 1 0 0 rg BT /F1 16 Tf 40 400 Td (CEVAP: 1-B) Tj ET Q EMC\n";
    const std::string kapali_kare = "/OC /oc1 BDC 1 0 0 rg 30 180 340 60 re f EMC\n";
    std::string icerik = soru, kaynaklar, sayfa_ek, ikinci_icerik, ikinci_kaynaklar;
    std::vector<std::pair<int, std::string>> nesneler = {
        {1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [10 0 R] /D << /OFF [10 0 R] >> >> >>"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        {6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>"},
        {10, "<< /Type /OCG /Name (Cevap anahtari) >>"}};
    const std::string grup = "/Type /XObject /Subtype /Form /BBox [0 0 400 500] /Group << /S /Transparency /CS /DeviceGray >> ";
    const std::string type3 = "/Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1000 1000] "
                              "/CharProcs << /a 36 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> "
                              "/FirstChar 97 /LastChar 97 /Widths [1000] ";
    switch (tur) {
    case CizenAkis::MaskeYazi:
        kaynaklar = "<< /Font 9 0 R /ExtGState << /GM 30 0 R >> /Properties << /oc1 10 0 R >> >>";
        nesneler.push_back({9, "<< /F1 5 0 R /FM 6 0 R >>"});
        nesneler.push_back({30, "<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 31 0 R >> >>"});
        nesneler.push_back({31, akis(grup + "/Resources << /Font 9 0 R /Properties << /oc1 10 0 R >> >>",
                                     "1 g BT /FM 48 Tf 40 290 Td (BASLIK) Tj ET\n"
                                     "/OC /oc1 BDC 1 g BT /FM 48 Tf 40 190 Td (CEVAP) Tj ET EMC")});
        icerik += "q /GM gs 0 0 0.8 rg 30 280 340 60 re f 1 0 0 rg 30 180 340 60 re f Q\n";
        break;
    case CizenAkis::MaskeResim:
        kaynaklar = "8 0 R";
        nesneler.push_back({8, "<< /Font << /F1 5 0 R >> /XObject << /ImM 32 0 R >> /ExtGState << /GM 30 0 R >> "
                               "/Properties << /oc1 10 0 R >> >>"});
        nesneler.push_back({30, "<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 31 0 R >> >>"});
        nesneler.push_back({31, akis(grup + "/Resources 8 0 R", "q 340 0 0 60 30 280 cm /ImM Do Q\n" + kapali_kare)});
        nesneler.push_back({32, akis("/Type /XObject /Subtype /Image /Width 4 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray",
                                     std::string("\xff\x30\xff\x30\x30\xff\x30\xff", 8))});
        icerik += "/OC /oc1 BDC q 100 0 0 40 40 100 cm /ImM Do Q EMC\n"
                  "q /GM gs 0 0 0.8 rg 30 280 340 60 re f 1 0 0 rg 30 180 340 60 re f Q\n";
        break;
    case CizenAkis::Type3Gs:
        kaynaklar = "<< /Font << /F1 5 0 R >> /ExtGState << /GT 33 0 R >> /XObject << /FmG 34 0 R >> "
                    "/Properties << /oc1 10 0 R >> >>";
        nesneler.push_back({33, "<< /Type /ExtGState /Font [35 0 R 60] >>"});
        nesneler.push_back({34, akis("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "0 0.6 0 rg 0 0.5 1 0.5 re f")});
        nesneler.push_back({35, "<< " + type3 + ">>"});
        nesneler.push_back({36, akis("", "1000 0 d0 q 1000 0 0 1000 0 0 cm /FmG Do Q /OC /oc1 BDC 1 0 0 rg 0 0 1000 400 re f EMC")});
        icerik += "/OC /oc1 BDC q 10 0 0 10 300 100 cm /FmG Do Q EMC\n"
                  "BT /GT gs 40 190 Td (aaaaa) Tj ET\n";
        break;
    case CizenAkis::Type3Tf:
        kaynaklar = "<< /Font << /F1 5 0 R /T3 35 0 R >> /Properties << /oc1 10 0 R >> >>";
        nesneler.push_back({35, "<< " + type3 + ">>"});
        nesneler.push_back({36, akis("", "1000 0 d0 0 0 0.8 rg 0 500 1000 500 re f /OC /oc1 BDC 1 0 0 rg 0 0 1000 400 re f EMC")});
        icerik += "BT /T3 60 Tf 40 190 Td (aaaaa) Tj ET\n";
        break;
    case CizenAkis::Desen:
        kaynaklar = "<< /Font << /F1 5 0 R >> /Pattern << /P1 37 0 R >> /Properties << /oc1 10 0 R >> >>";
        nesneler.push_back({37, akis("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 40 30] /XStep 40 "
                                     "/YStep 30 /Matrix [1 0 0 1 30 180] /Resources << /Properties << /oc1 10 0 R >> >>",
                                     "0 0 1 rg 0 15 20 15 re f /OC /oc1 BDC 1 0 0 rg 20 0 20 15 re f EMC")});
        icerik += "q /Pattern cs /P1 scn 30 180 340 60 re f Q\n";
        break;
    case CizenAkis::NotYedek:
        kaynaklar = "<< /Font << /F1 5 0 R >> /XObject << /FmP 38 0 R >> /Properties << /oc1 10 0 R >> >>";
        nesneler.push_back({38, akis("/Type /XObject /Subtype /Form /BBox [0 0 100 40]", "0 0.6 0 rg 0 0 100 40 re f")});
        nesneler.push_back({39, akis("/Type /XObject /Subtype /Form /BBox [0 0 320 100] /Resources << /Font << /F1 5 0 R >> >>",
                                     "BT /F1 14 Tf 10 70 Td (NOT) Tj ET q 1 0 0 1 10 10 cm /FmP Do Q")});
        nesneler.push_back({40, "<< /Type /Annot /Subtype /Stamp /Rect [40 150 360 250] /F 4 /P 3 0 R /AP << /N 39 0 R >> >>"});
        sayfa_ek = "/Annots [40 0 R] ";
        break;
    case CizenAkis::GizliCizimler: {
        const std::string resim = "/Type /XObject /Subtype /Image /Width 5 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray";
        kaynaklar = "8 0 R";
        nesneler.push_back({8, "<< /Font << /F1 5 0 R >> /XObject << /FmK 43 0 R /ImK 44 0 R /ImC 45 0 R >> "
                               "/Properties << /oc1 10 0 R >> >>"});
        nesneler.push_back({43, akis("/Type /XObject /Subtype /Form /BBox [0 0 400 500] /Resources 8 0 R",
                                     "q 100 0 0 20 40 200 cm /ImK Do Q")});
        nesneler.push_back({44, akis(resim, "CEVAP")});
        nesneler.push_back({45, akis(resim, "CEVAP")});
        nesneler.push_back({46, akis("/BBox [0 0 100 20]", "q 100 0 0 20 0 0 cm /ImC Do Q")});
        nesneler.push_back({47, "<< /Type /Annot /Subtype /Stamp /Rect [40 150 140 170] /F 4 /OC 10 0 R /P 3 0 R "
                                "/AP << /N 46 0 R >> >>"});
        sayfa_ek = "/Annots [47 0 R] ";
        icerik += "/OC /oc1 BDC /FmK Do EMC\n";
        break;
    }
    case CizenAkis::ZincireBagli: {
        const std::string ortak = "/Font << /F1 5 0 R /T3 35 0 R >> "
                                  "/ExtGState << /GM 30 0 R /GT << /Font [35 0 R 30] >> >> ";
        kaynaklar = "<< " + ortak + "/Properties << /oc1 10 0 R /oc2 10 0 R >> >>";
        ikinci_kaynaklar = "<< " + ortak + "/Properties << /oc1 10 0 R /oc2 12 0 R >> >>";
        nesneler[0].second = "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [10 0 R 12 0 R] /D << /OFF [10 0 R] >> >> >>";
        nesneler.push_back({12, "<< /Type /OCG /Name (Sorular) >>"});
        nesneler.push_back({35, "<< " + type3 + ">>"});
        nesneler.push_back({36, akis("", "1000 0 d0 0 0 0.8 rg 0 500 1000 500 re f /OC /oc2 BDC 1 0 0 rg 0 0 1000 400 re f EMC")});
        nesneler.push_back({30, "<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 31 0 R >> >>"});
        nesneler.push_back({31, akis(grup, "1 g 30 340 100 40 re f /OC /oc2 BDC 1 g 200 340 100 40 re f EMC")});
        const std::string cizim = "BT /T3 40 Tf 40 200 Td (aaa) Tj ET BT /GT gs 220 200 Td (aaa) Tj ET "
                                  "q /GM gs 0 0.5 0 rg 30 340 110 40 re f 1 0 0 rg 190 340 120 40 re f Q\n";
        icerik += cizim;
        ikinci_icerik = "BT /F1 16 Tf 40 440 Td (SORU 2) Tj ET\n" + cizim;
        break;
    }
    case CizenAkis::OrtakGorunum:
        kaynaklar = "<< /Font << /F1 5 0 R >> /Properties << /oc1 10 0 R >> >>";
        ikinci_kaynaklar = "<< /Font << /F1 6 0 R >> /XObject << /FmW 41 0 R >> /Properties << /oc1 10 0 R >> >>";
        nesneler.push_back({41, akis("/Type /XObject /Subtype /Form /BBox [0 0 320 60]", "BT /F1 20 Tf 10 20 Td (DAMGA WWW) Tj ET")});
        nesneler.push_back({42, "<< /Type /Annot /Subtype /Stamp /Rect [40 150 360 210] /F 4 /P 3 0 R /AP << /N 41 0 R >> >>"});
        sayfa_ek = "/Annots [42 0 R] ";
        ikinci_icerik = "BT /F1 16 Tf 40 440 Td (SORU 2) Tj ET q 1 0 0 1 40 150 cm /FmW Do Q\n";
        break;
    }
    const bool iki = !ikinci_icerik.empty();
    nesneler.push_back({2, std::string("<< /Type /Pages /Kids [3 0 R") + (iki ? " 4 0 R" : "") + "] /Count " + (iki ? "2" : "1") + " >>"});
    nesneler.push_back({3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources " + kaynaklar + " /Contents 7 0 R " +
                               sayfa_ek + ">>"});
    nesneler.push_back({7, akis("", icerik)});
    if (iki) {
        nesneler.push_back({4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources " + ikinci_kaynaklar +
                                   " /Contents 11 0 R >>"});
        nesneler.push_back({11, akis("", ikinci_icerik)});
    }
    gorunum_ic::yaz(yol, nesneler, 50);
}

}  // namespace test
