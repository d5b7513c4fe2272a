// Kâğıt testlerinin ve ölçümlerinin üretilen soru kâğıtları.
//
// taranmis_sablon_yaz: her sayfası tek bir tam sayfa JPEG olan A4 PDF'i
// (öğretmenin tarayıcıdan aldığı gibi). Resimler tohumlu gürültüdür, JPEG'i
// `sayfa_bayti`nı aşmayacak en yüksek nitelikle kodlanır; her sayfada ayrıca
// "TARAMA n" yazısı vardır (pdftotext sayfayı tanısın). Yolu döner.
//
// cop_nesneli_sablon_yaz: tek sayfalık ("SORU 1") bir PDF; sayfa sözlüğünün
// hiçbir okuyucunun yürümediği /Junk anahtarı `nesne` tane dolaylı nesne
// gösterir (nesne akışlarıyla sıkışık yazılır). Yolu döner.
//
// donuk_sablon_yaz: tek sayfalık ("SORU") bir PDF; medya kutusu 612 x 792,
// kırpma kutusu [30 60 560 740] (görünen sayfa 530 x 680), /Rotate `donme`.
// Yolu döner.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <string>

namespace test {

inline std::string taranmis_sablon_yaz(const std::filesystem::path& klasor, const std::string& ad, int sayfa,
                                       std::size_t sayfa_bayti) {
    const std::string yol = (klasor / ad).string();
    QPDF q;
    q.emptyPDF();
    QPDFObjectHandle font = q.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    std::uint32_t tohum = 12345;
    for (int n = 1; n <= sayfa; ++n) {
        // 200 dpi A4; gürültü sıkışmaz, JPEG boyu nitelikle ayarlanır.
        QImage resim(1654, 2339, QImage::Format_Grayscale8);
        for (int y = 0; y < resim.height(); ++y) {
            uchar* satir = resim.scanLine(y);
            for (int x = 0; x < resim.width(); ++x) {
                tohum = tohum * 1664525u + 1013904223u;
                satir[x] = uchar(160 + (tohum >> 26));   // açık gri kâğıt dokusu
            }
        }
        auto kodla = [&resim](int nitelik) {
            QByteArray j;
            QBuffer b(&j);
            b.open(QIODevice::WriteOnly);
            resim.save(&b, "JPEG", nitelik);
            return j;
        };
        // `sayfa_bayti`nı aşmayan en yüksek nitelik (ikili arama).
        int alt = 1, ust = 100;
        while (alt < ust) {
            const int orta = (alt + ust + 1) / 2;
            if (std::size_t(kodla(orta).size()) <= sayfa_bayti) alt = orta;
            else ust = orta - 1;
        }
        const QByteArray jpeg = kodla(alt);
        QPDFObjectHandle img = QPDFObjectHandle::newStream(&q);
        img.replaceStreamData(jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
        QPDFObjectHandle d = img.getDict();
        d.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        d.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        d.replaceKey("/Width", QPDFObjectHandle::newInteger(resim.width()));
        d.replaceKey("/Height", QPDFObjectHandle::newInteger(resim.height()));
        d.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
        d.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));

        QPDFObjectHandle kaynak = QPDFObjectHandle::parse("<< /XObject << >> /Font << >> >>");
        kaynak.getKey("/XObject").replaceKey("/Im0", img);
        kaynak.getKey("/Font").replaceKey("/F1", font);
        const std::string icerik = "q 595.28 0 0 841.89 0 0 cm /Im0 Do Q\nBT /F1 24 Tf 72 700 Td (TARAMA " +
                                   std::to_string(n) + ") Tj ET\n";
        QPDFObjectHandle s = q.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595.28 841.89] >>"));
        s.replaceKey("/Resources", kaynak);
        s.replaceKey("/Contents", QPDFObjectHandle::newStream(&q, icerik));
        QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(s), false);
    }
    QPDFWriter w(q, yol.c_str());
    w.write();
    return yol;
}

inline std::string cop_nesneli_sablon_yaz(const std::filesystem::path& klasor, const std::string& ad, int nesne) {
    const std::string yol = (klasor / ad).string();
    QPDF q;
    q.emptyPDF();
    QPDFObjectHandle s = q.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 595.28 841.89] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
        "/BaseFont /Helvetica >> >> >> >>"));
    s.replaceKey("/Contents", QPDFObjectHandle::newStream(&q, "BT /F1 24 Tf 72 700 Td (SORU 1) Tj ET\n"));
    QPDFObjectHandle cop = QPDFObjectHandle::newArray();
    for (int i = 0; i < nesne; ++i)
        cop.appendItem(q.makeIndirectObject(QPDFObjectHandle::parse("<< /N " + std::to_string(i) + " /T (cop) >>")));
    s.replaceKey("/Junk", cop);
    QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(s), false);
    QPDFWriter w(q, yol.c_str());
    w.setObjectStreamMode(qpdf_o_generate);
    w.write();
    return yol;
}

inline std::string donuk_sablon_yaz(const std::filesystem::path& klasor, const std::string& ad, int donme) {
    const std::string yol = (klasor / ad).string();
    QPDF q;
    q.emptyPDF();
    QPDFObjectHandle s = q.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 612 792] /CropBox [30 60 560 740] /Resources << /Font << /F1 << /Type /Font "
        "/Subtype /Type1 /BaseFont /Helvetica >> >> >> >>"));
    s.replaceKey("/Rotate", QPDFObjectHandle::newInteger(donme));
    s.replaceKey("/Contents", QPDFObjectHandle::newStream(&q, "BT /F1 20 Tf 200 400 Td (SORU) Tj ET 0 0 1 RG 40 70 510 660 re S"));
    QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(s), false);
    QPDFWriter w(q, yol.c_str());
    w.write();
    return yol;
}

}  // namespace test
