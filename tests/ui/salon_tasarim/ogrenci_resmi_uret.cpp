// Salon tasarımında dolu koltukta gösterilen öğrenci resmini
// (resimler/ogrenci.png, 128 x 128, saydam zemin) çizer.
//
//   ogrenci_resmi_uret <çıktı.png>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "kullanim: %s cikti.png\n", argv[0]);
        return 2;
    }
    QImage resim(128, 128, QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::transparent);

    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor govde(255, 255, 255);
    const QColor cizgi(20, 70, 50, 200);
    p.setPen(QPen(cizgi, 3));

    // Omuzlar ve gövde: üstü yuvarlatılmış kalkan biçimi.
    QPainterPath beden;
    beden.moveTo(26, 104);
    beden.lineTo(26, 86);
    beden.cubicTo(26, 68, 42, 60, 64, 60);
    beden.cubicTo(86, 60, 102, 68, 102, 86);
    beden.lineTo(102, 104);
    beden.closeSubpath();
    p.setBrush(govde);
    p.drawPath(beden);

    // Baş.
    p.drawEllipse(QPointF(64, 36), 20, 20);

    // Sıra: öğrencinin önünde yatay bir masa.
    p.setBrush(QColor(222, 184, 135));
    p.setPen(QPen(QColor(110, 75, 40), 3));
    p.drawRoundedRect(QRectF(12, 100, 104, 16), 4, 4);
    p.end();

    if (!resim.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "yazilamadi: %s\n", argv[1]);
        return 1;
    }
    return 0;
}
