// Programın bildirimlerinin (kendiliğinden kapanan pencereler) gösterdiği
// metinler, yerleşim testleri için: her ekranın en uzun iletileri, değişken
// parçaları uzun ama gerçekçi değerlerle (uzun dosya yolu, kırk sınıf, yirmi
// yedi uzun ders adı); ayrıca boşluksuz uzun bir sözcük ve otuz satır. Bir
// bildirimde metnin tamamen görünüp görünmediğini tamami_gorunur denetler.
#pragma once

#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/renkler/renkler.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace test {

// Builds the longest notification texts for layout tests in a fixed order: PDF preview and save
// messages, then basket and calendar messages, capacity and database messages, and finally a
// 400-character unbroken word and thirty short lines.
inline QStringList program_bildirimleri() {
    // One long archive path is reused three ways: whole, as its file name via section('/', -1),
    // and as its folder via section('/', 0, -2).
    const QString yol = QStringLiteral(
        "/home/ogretmen.hesabi.uzun/Documents/Zelvo Tovalin Sistemi/Arsiv/"
        "12.01.2026_-_3._Ders_Sinav_Yeri_ve_Oturma_Plani_Sinif_Listeleri.pdf");
    QStringList siniflar;
    // Four grades × ten sections give forty class names, from 9-A to 12-J. Joined with ", ", they
    // form one very wide list.
    for (const char* s : {"9", "10", "11", "12"})
        for (const char* b : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
            siniflar << QString::fromUtf8(s) + QLatin1Char('-') + QString::fromUtf8(b);
    const QString sinif_listesi = siniflar.join(QStringLiteral(", "));
    QStringList dersler;
    // Twenty-seven lesson names numbered 0 to 26, so no two are equal.
    for (int i = 0; i < 27; ++i) dersler << QStringLiteral("TÜRK DİLİ VE EDEBİYATI %1").arg(i);
    // Dağıtım sepetinde artık kayıtlı olmayan ders ya da sınıfların satırları.
    QStringList eksikler;
    // Twelve bullet lines, where %1 takes i and %2 alternates by parity. Even i gives ders and odd
    // i gives sınıf, so i = 3 yields sınıf.
    for (int i = 0; i < 12; ++i)
        eksikler << QStringLiteral("• 9-A, 9-B, 9-C, 9-D, 9-E, 9-F ➜ TÜRK DİLİ VE EDEBİYATI %1 (%2 artık kayıtlı değil)")
                        .arg(i)
                        .arg(i % 2 ? QStringLiteral("sınıf") : QStringLiteral("ders"));
    // Joined with newlines, so these messages grow in height rather than width.
    const QString eksik_satirlari = eksikler.join(QLatin1Char('\n'));
    return {
        QStringLiteral("Önizlemede soru PDF'inin ilk 61 sayfası gösteriliyor (toplam 1250 sayfa). Sınav kağıtlarında "
                       "bütün sayfalar yer alır."),
        QStringLiteral("Tüm salonlar için boş oturma planı şablonları oluşturuldu.\n\nDosya, Arşiv klasörüne '") + yol +
            QStringLiteral("' adıyla kaydedildi."),
        QStringLiteral("'") + yol.section('/', -1) +
            QStringLiteral("' isimli dosya şu anda başka bir programda (Tarayıcı, Adobe Reader vb.) açık olduğu için "
                           "üzerine yazılamıyor.\n\nLütfen açık olan PDF dosyasını kapatıp tekrar deneyin."),
        QStringLiteral("Sınıf listeleri ve salon oturma planları hazırlandı.\n\nDosya: ") + yol,
        QStringLiteral("Seçilen 'TÜRK DİLİ VE EDEBİYATI (ZENGİNLEŞTİRİLMİŞ)' dersi, şu sınıfların sepetinde zaten "
                       "ekli:\n\n") + sinif_listesi + QStringLiteral("\n\nLütfen çakışan sınıfların işaretini kaldırıp tekrar deneyin."),
        QStringLiteral("Sepetteki bazı dersler ya da sınıflar artık sistemde kayıtlı değil; sepetten çıkarıldılar:\n\n"
                       "Dersler: ") + dersler.join(QStringLiteral(", ")) + QStringLiteral("\nSınıflar: ") + sinif_listesi +
            QStringLiteral("\n\nTakvim oluşturulmadı. Lütfen sepeti kontrol edip yeniden deneyin."),
        QStringLiteral("Kayıt İşlemi İptal Edildi!\n\nAşağıdaki oturumların sınav saati seçilmemiş (Yeni Saat olarak "
                       "kalmış). Lütfen tablodan bu satırlara tıklayıp geçerli bir saat seçerek güncelleyin:\n\n") +
            QStringLiteral("12.01.2026 Pazartesi\n").repeated(12),
        QStringLiteral("İşlem İptal Edildi!\n\nSeçtiğiniz saatteki toplam öğrenci sayısı (1536), okulun 1200 olan "
                       "salon kapasitesini aşmaktadır."),
        QStringLiteral("Kayıtlı öğrenci sayısı (1536), toplam salon kapasitesini (1200) aşmaktadır!\n\nLütfen Salon "
                       "Yönetimi ekranından yeni salon ekleyin veya mevcut salon planlarını güncelleyin."),
        QStringLiteral("'BİLİŞİM TEKNOLOJİLERİ VE YAZILIM' dersi genel ayarlarda sınava kapalı!\n\nSınıf müfredatında "
                       "dahil edebilmek için önce 'TÜM DERSLER' bölümünden açmalısınız."),
        QStringLiteral("İşleme devam edebilmek için internet bağlantısına ihtiyacınız var. Lütfen ağınızı kontrol edip "
                       "tekrar deneyin."),
        QStringLiteral("Oturumdaki sınavlar sepete yüklendi ve dağıtıma hazırlandı.\n\nŞu sınavlar artık kayıtlı "
                       "olmayan bir derse ya da sınıfa ait olduğu için sepete alınmadı:\n\n") + eksik_satirlari,
        QStringLiteral("Sepette artık kayıtlı olmayan bir derse ya da sınıfa ait sınavlar var:\n\n") + eksik_satirlari +
            QStringLiteral("\n\nLütfen bunları sepetten silip tekrar deneyin."),
        // Ekranların hata bildirimi: işlem ve veritabanının Türkçe nedeni.
        QStringLiteral("Yer değişikliği kaydedilemedi:\nVeritabanı dosyası başka bir program tarafından kullanıldığı "
                       "(kilitli tutulduğu) için işlem yapılamadı.\nVeritabanını açık tutan programı kapatıp yeniden deneyin."),
        QStringLiteral("Dosya açılamadı:\nxdg-open dosyayı açamadı (çıkış kodu 3).\n\nDosyanın yeri:\n") + yol +
            QStringLiteral("\n\nDosyayı bu konumdan kendiniz açabilirsiniz."),
        QStringLiteral("Arşiv klasörleri listelenemedi:\nfilesystem error: directory iterator cannot open directory: "
                       "Permission denied [") + yol.section('/', 0, -2) + QStringLiteral("]"),
        QStringLiteral("Boşluksuz:") + QString(400, QChar(0x015E)),
        QStringLiteral("Satır\n").repeated(30),
    };
}

// Bildirimde metin tamamen görünüyor mu: etiket metnin sarılmış ölçüsü kadar
// ve pencerenin içinde.
inline void tamami_gorunur(QWidget* pencere, QLabel* mesaj, QLabel* baslik, const QString& metin) {
    // The size the text needs when wrapped at the label's current width, measured with the label's
    // own font.
    const QSize gereken = kit::SarmaliEtiket::metin_olcusu(mesaj->font(), metin, mesaj->width());
    // The label must be at least that tall, and no wrapped line may exceed its width, or text
    // would be cut off. The first 60 characters name the failing message.
    EXPECT_GE(mesaj->height(), gereken.height()) << metin.left(60).toStdString();
    EXPECT_LE(gereken.width(), mesaj->width()) << metin.left(60).toStdString();
    // The label's rectangle mapped into window coordinates, so it can be tested against the
    // window's rect. On failure, both the window height and the label's bottom are printed.
    const QRect alan(mesaj->mapTo(pencere, QPoint(0, 0)), mesaj->size());
    EXPECT_TRUE(pencere->rect().contains(alan))
        << metin.left(60).toStdString() << " pencere " << pencere->height() << " etiket altı " << alan.bottom();
    // The title's right edge, mapped into the window, must not pass the window's width.
    EXPECT_LE(baslik->mapTo(pencere, QPoint(baslik->width(), 0)).x(), pencere->width());
}

// Etiketin stil sayfasındaki yazı rengi ("color: #rrggbb").
inline QColor stil_rengi(const QWidget* w) {
    // Reads the seven characters after the first "color:", after trimming spaces. For example,
    // "color: #1a2b3c;" gives "#1a2b3c". With no "color:" in the stylesheet, an invalid QColor is
    // returned.
    const QString s = w->styleSheet();
    const int i = s.indexOf(QStringLiteral("color:"));
    return i < 0 ? QColor() : QColor(s.mid(i + 6).trimmed().left(7));
}

// Bildirim başlığı: durum renginin tonunda ve zemininde en az 4.5:1 okunur.
inline void baslik_okunur(const QWidget* baslik, const char* durum_rengi, const QColor& zemin) {
    // An invalid colour means no readable color in the stylesheet, so ASSERT stops the remaining
    // checks.
    const QColor c = stil_rengi(baslik);
    ASSERT_TRUE(c.isValid()) << baslik->styleSheet().toStdString();
    // The hue must match the status colour's within 0.01. The title may therefore be lighter or
    // darker than the status colour, but it keeps the same tint.
    EXPECT_GE(renkler::karsitlik(c, zemin), renkler::EN_AZ_KARSITLIK) << c.name().toStdString();
    EXPECT_NEAR(c.hslHueF(), QColor(durum_rengi).hslHueF(), 0.01) << c.name().toStdString();
}

}  // namespace test
