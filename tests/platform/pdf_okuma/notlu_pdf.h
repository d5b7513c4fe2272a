// Testler için notlu iki sayfalık PDF (400 x 500): ders yazılımlarının,
// kelime işlemcilerin ve form araçlarının yazdığı türden notlar, çoğu
// görünüm akışı olmadan (kütüphane onları kendisi çizer). `yol`a yazılır.
//
// 1. sayfa ("SORU 1 METNI"), /Annots sırasıyla:
//   0 kenarlıksız URI bağlantısı (https://ornek.edu.tr/soru), /P /StructParent /OC ile
//   1 kenarlıksız JavaScript bağlantısı, /AA içinde dosya çalıştırma
//   2 serbest metin notu "SERBEST NOT" (mavi, /DS, zengin metin akışı /RC)
//   3 sarı işaretleme (dörtgeniyle)
//   4 kırmızı anahtar simgeli not (/Name /Key), açılır notu 5'te
//   5 açılır not (/Parent 4)
//   6 2. sayfaya iç bağlantı (/Dest, varsayılan kenarlık)
//   7 form alanının görünümlü parçası (/Parent alan, /MK içinde düğme simgesi akışı)
//   8 dörtgensiz işaretleme (kütüphane kurmaz)
//   9 ataç simgeli dosya eki (gömülü dosya "GIZLI EK VERISI")
//  10 açılır notu 2. sayfada duran not
// 2. sayfa ("SORU 2"):
//   0 mavi kenarlıklı, adlı hedefle (ad ağacı) 1. sayfaya GoTo bağlantısı
//   1 1. sayfadaki 10. notun açılır notu
//   2 kenarlıklı (varsayılan), hedefi [null /Fit] olan bağlantı
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>
#include <utility>
#include <vector>

namespace fikstur {

inline void notlu_pdf_yaz(const std::string& yol) {
    auto akis = [](const std::string& sozluk, const std::string& icerik) {
        return "<< " + sozluk + " /Length " + std::to_string(icerik.size()) + " >> stream\n" + icerik + "\nendstream";
    };
    const std::vector<std::pair<int, std::string>> nesneler = {
        {1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(bolum1) [3 0 R /XYZ null 450 null]] >> >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources << /Font << /F1 5 0 R >> >> /Contents 6 0 R "
            "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R 18 0 R 19 0 R 20 0 R] >>"},
        {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources << /Font << /F1 5 0 R >> >> /Contents 7 0 R "
            "/Annots [21 0 R 22 0 R 23 0 R] >>"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {6, akis("", "BT /F1 16 Tf 40 440 Td (SORU 1 METNI) Tj ET")},
        {7, akis("", "BT /F1 16 Tf 40 440 Td (SORU 2) Tj ET")},
        {10, "<< /Type /Annot /Subtype /Link /Rect [40 40 200 60] /Border [0 0 0] /P 3 0 R /StructParent 3 /OC 40 0 R "
             "/A << /S /URI /URI (https://ornek.edu.tr/soru) >> >>"},
        {11, "<< /Type /Annot /Subtype /Link /Rect [220 40 380 60] /Border [0 0 0] /A << /S /JavaScript /JS (app.alert\\(1\\)) >> "
             "/AA << /E << /S /Launch /F (calc.exe) >> >> >>"},
        {12, "<< /Type /Annot /Subtype /FreeText /Rect [40 380 300 420] /DA (0 0 1 rg /Helv 14 Tf) /DS (font: Helvetica 14pt) "
             "/Contents (SERBEST NOT) /RC 41 0 R >>"},
        {13, "<< /Type /Annot /Subtype /Highlight /Rect [38 435 200 460] /C [1 1 0] /QuadPoints [38 460 200 460 38 435 200 435] "
             "/T (Ogretmen) >>"},
        {14, "<< /Type /Annot /Subtype /Text /Rect [350 440 370 460] /Name /Key /C [1 0 0] /Contents (Cevap anahtari) /Popup 15 0 R >>"},
        {15, "<< /Type /Annot /Subtype /Popup /Rect [250 300 390 400] /Parent 14 0 R /Open false >>"},
        {16, "<< /Type /Annot /Subtype /Link /Rect [40 80 200 100] /Dest [4 0 R /Fit] >>"},
        {17, "<< /Type /Annot /Subtype /Widget /Rect [40 120 200 140] /F 4 /FT /Tx /T (ad) /V (deger) /Parent 42 0 R "
             "/MK << /BG [0.9 0.9 0.9] /I 43 0 R >> /AP << /N 44 0 R /D 44 0 R >> /DA (0 g /Helv 10 Tf) >>"},
        {18, "<< /Type /Annot /Subtype /Highlight /Rect [40 160 200 180] /C [0 1 0] >>"},
        {19, "<< /Type /Annot /Subtype /FileAttachment /Rect [350 400 365 420] /Name /Paperclip /Contents (Ek) "
             "/FS << /Type /Filespec /F (ek.txt) /UF (ek.txt) /EF << /F 45 0 R >> >> >>"},
        {20, "<< /Type /Annot /Subtype /Text /Rect [350 360 370 380] /Name /Comment /Popup 22 0 R >>"},
        {21, "<< /Type /Annot /Subtype /Link /Rect [40 40 200 60] /Border [0 0 2] /C [0 0 1] /A << /S /GoTo /D (bolum1) >> >>"},
        {22, "<< /Type /Annot /Subtype /Popup /Rect [250 300 390 400] /Parent 20 0 R >>"},
        {23, "<< /Type /Annot /Subtype /Link /Rect [40 80 200 100] /Dest [null /Fit] >>"},
        {40, "<< /Type /OCG /Name (Katman) >>"},
        {41, akis("", "<body><p>SERBEST NOT</p></body>")},
        {42, "<< /FT /Tx /T (alan) /Kids [17 0 R] >>"},
        {43, akis("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f")},
        {44, akis("/Type /XObject /Subtype /Form /BBox [0 0 160 20]", "0 0.5 0 rg 0 0 160 20 re f")},
        {45, akis("/Type /EmbeddedFile", "GIZLI EK VERISI")},
    };
    std::string ham = "%PDF-1.7\n";
    for (const auto& [no, govde] : nesneler) ham += std::to_string(no) + " 0 obj\n" + govde + "\nendobj\n";
    ham += "trailer << /Root 1 0 R /Size 46 >>\n%%EOF\n";
    // Çapraz başvuru tablosunu qpdf kurar.
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("notlu", ham.data(), ham.size());
    QPDFWriter w(q, yol.c_str());
    w.write();
}

}  // namespace fikstur
