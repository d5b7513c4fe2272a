// Kullanıcının gördüğü ortak parçalar: Qt'nin kendi pencereleri Türkçe,
// yazılar ve semboller programla gelen yazı tipleriyle, dosya seçicinin
// açılış klasörü ve oturum belleği.
#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/qt_turkcesi.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "test_yardimci.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QTreeView>

#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Lays out the text in one line and returns the family of the font used for each glyph run in the
// given range, so the result shows which font actually drew the characters after fallback; length
// -1 means to the end.
QStringList aileler(const QFont& f, const QString& metin, int bas = 0, int uzunluk = -1) {
    QTextLayout l(metin, f);
    l.beginLayout();
    l.createLine();
    l.endLayout();
    QStringList s;
    // Each glyph run comes from one real font, so a run list of one family means the whole range
    // was drawn with it.
    for (const QGlyphRun& r : l.glyphRuns(bas, uzunluk)) s << r.rawFont().familyName();
    return s;
}

// Gri olmayan (renkli) piksel sayısı.
int renkli_piksel(const QImage& resim) {
    // Converted to a fixed format so the per-pixel colour reads are uniform whatever the source
    // image format is.
    const QImage r = resim.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const QColor c = r.pixelColor(x, y);
            // Counts only mostly opaque, clearly saturated and not near-black pixels, so black,
            // grey and white text does not count as colour.
            if (c.alpha() > 128 && c.hsvSaturation() > 50 && c.value() > 40) ++n;
        }
    return n;
}

// Counts pixels darker than middle lightness, used for symbols drawn in black on white.
int koyu_piksel(const QImage& resim) {
    int n = 0;
    for (int y = 0; y < resim.height(); ++y)
        for (int x = 0; x < resim.width(); ++x)
            if (resim.pixelColor(x, y).lightness() < 128) ++n;
    return n;
}

QImage ciz(const QFont& f, const QString& metin) {
    // A white 120x80 canvas with the text centred in black, so any colour in the result comes from
    // the font itself.
    QImage r(120, 80, QImage::Format_ARGB32);
    r.fill(Qt::white);
    QPainter p(&r);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 120, 80), Qt::AlignCenter, metin);
    p.end();
    return r;
}

}  // namespace

TEST(QtTurkcesi, DosyaSeciciVeMetinAlaniMenusuTurkce) {
    // The test is skipped if Qt's Turkish translation file is not installed.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_tr.qm")))
        GTEST_SKIP() << "qtbase_tr.qm kurulu değil (scripts/install-deps.sh: qt6-translations-l10n)";
    ASSERT_TRUE(kit::qt_turkcesini_yukle());
    // Loading a second time must still report success.
    EXPECT_TRUE(kit::qt_turkcesini_yukle());  // ikinci çağrı zararsız
    EXPECT_TRUE(kit::qt_turkcesi_dosyasi().endsWith(QStringLiteral("qtbase_tr.qm")));

    // Qt'nin kendi dosya seçicisi (Linux'ta programın gördüğü pencere).
    QFileDialog d(nullptr, QStringLiteral("Seçin"), QDir::homePath(), QStringLiteral("PDF (*.pdf)"));
    // Forces Qt's own dialog widgets so their labels can be found by object name and checked.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    auto etiket = [&](const char* ad) {
        auto* l = d.findChild<QLabel*>(QString::fromLatin1(ad));
        return l ? l->text() : QStringLiteral("<yok>");
    };
    EXPECT_EQ(etiket("lookInLabel"), "Arama konumu:");
    // The ampersand marks the keyboard mnemonic letter and is part of the translated text.
    EXPECT_EQ(etiket("fileNameLabel"), "Dosya a&dı:");
    EXPECT_EQ(etiket("fileTypeLabel"), "Dosyaların türü:");
    auto* kutu = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(kutu, nullptr);
    ASSERT_NE(kutu->button(QDialogButtonBox::Open), nullptr);
    EXPECT_EQ(kutu->button(QDialogButtonBox::Open)->text(), "&Aç");
    ASSERT_NE(kutu->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(kutu->button(QDialogButtonBox::Cancel)->text(), "İptal");

    // Metin alanının sağ tık menüsü.
    QLineEdit alan;
    std::unique_ptr<QMenu> menu(alan.createStandardContextMenu());
    QStringList metinler;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) metinler << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(metinler, QStringList({"&Geri al", "&Yinele", "Ke&s", "&Kopyala", "Ya&pıştır", "Sil", "Tümünü Seç"}));
}

TEST(YaziTipleri, UygulamaYaziTipiVeSemboller) {
    // Loads the bundled fonts and sets the application font, which later widgets inherit.
    kit::yazi_tiplerini_yukle();
    // Yazı tipi verilmemiş widget'lar da programın yazısıyla (Arimo) çizilir.
    EXPECT_EQ(QApplication::font().families(), kit::yazi_aileleri());
    // The application font uses a 12 px pixel size.
    EXPECT_EQ(QApplication::font().pixelSize(), 12);
    QLabel duz(QStringLiteral("Sıra No"));
    EXPECT_EQ(aileler(duz.font(), duz.text()), QStringList{"Arimo"});

    // Ekranlarda ve kutularda kullanılan her sembol, bir sembol yazı tipiyle
    // çizilir: emojiler renkli emoji yazı tipiyle (renkli), ötekiler Symbola ile.
    const QString E = kit::emoji_ailesi();
    const QString S = QStringLiteral("Symbola");
    const struct {
        const char* sembol;
        QString aile;
        bool renkli;  // emoji yazı tipinde de tek renkli olanlar (➕, ➖) hariç
    } tablo[] = {
        {"❌", E, true}, {"✅", E, true}, {"⚠️", E, true}, {"❓", E, true}, {"⏳", E, true},  {"🏢", E, true},
        {"🎨", E, true}, {"🌸", E, true}, {"🌇", E, true}, {"👋", E, true}, {"📌", E, true},  {"📂", E, true},
        {"➕", E, false}, {"➖", E, false}, {"↩", E, true}, {"⚖", E, true}, {"📊", E, true}, {"🎯", E, true},
        {"💡", E, true}, {"📜", E, true}, {"🛡", E, true}, {"👤", E, true}, {"🎓", E, true},  {"✓", S, false},
        {"➜", S, false}, {"🗖", S, false}, {"🗗", S, false},
    };
    for (const bool kalin : {false, true}) {
        const QFont f = kit::yazi_tipi(40, kalin);
        for (const auto& t : tablo) {
            const QString s = QString::fromUtf8(t.sembol);
            // Only the first code point is checked: two UTF-16 units for a character outside the
            // basic plane, one otherwise, so a trailing variation selector does not count.
            const int taban = s.at(0).isHighSurrogate() ? 2 : 1;
            SCOPED_TRACE(t.sembol);
            // The same table is checked for the regular and the bold font, since fallback can
            // differ by weight.
            EXPECT_EQ(aileler(f, s, 0, taban), QStringList{t.aile});
            const QImage r = ciz(f, s);
            // Colour symbols need more than 50 coloured pixels; one-colour symbols need more than
            // 20 dark pixels.
            if (t.renkli)
                EXPECT_GT(renkli_piksel(r), 50);
            else
                EXPECT_GT(koyu_piksel(r), 20);
        }
    }

    // "ℹ️": karakter Arimo'da da vardır (orada "i" gibi görünür); sembollü
    // etiket onu renkli emoji olarak çizer. "✅" ise düz metinde zaten emojidir.
    QLabel etiket;
    etiket.setFont(kit::yazi_tipi(14, true));
    etiket.setStyleSheet(QStringLiteral("color: black; background: white;"));
    // For this symbol the label is switched to rich text so the symbol is drawn as a colour emoji
    // and not with the text font's own glyph.
    kit::sembollu_metin_ayarla(&etiket, QStringLiteral("ℹ️ Bilgi"));
    EXPECT_EQ(etiket.textFormat(), Qt::RichText);
    etiket.adjustSize();
    EXPECT_GT(renkli_piksel(etiket.grab().toImage()), 30);
    // A text that needs no switch stays plain, so markup like <b> is shown literally and not
    // interpreted.
    kit::sembollu_metin_ayarla(&etiket, QStringLiteral("✅ Başarılı <b>"));
    EXPECT_EQ(etiket.textFormat(), Qt::PlainText);
    EXPECT_EQ(etiket.text(), "✅ Başarılı <b>");
    etiket.adjustSize();
    EXPECT_GT(renkli_piksel(etiket.grab().toImage()), 30);
}

TEST(DosyaSecici, AcilisKlasoruVeOturumBellegi) {
    // Gives the test its own home folder, so Documents and Downloads are created under it.
    test::GeciciEv ev;
    const fs::path belgeler = ev.yol() / "Documents";
    const fs::path yedekler = belgeler / "Zelvo Tovalin Sistemi" / "Yedekler";
    const fs::path indirilen = ev.yol() / "Downloads";
    fs::create_directories(yedekler);
    fs::create_directories(indirilen);
    auto q = [](const fs::path& p) { return QString::fromStdString(p.string()); };

    kit::test::DosyaSeciciYakalayici secici;
    QWidget ust;
    // Each selection carries a key, a title, a filter and a start folder; the list selection has
    // no start folder and so uses the default rule, Documents.
    const kit::DosyaSecimi liste{QStringLiteral("eokul"), QStringLiteral("Öğrenci Listesi Seçin"),
                                 QStringLiteral("PDF (*.pdf)"), {}};
    const kit::DosyaSecimi yedek{QStringLiteral("yedek"), QStringLiteral("Yedek Seçin"), QStringLiteral("(*.db)"),
                                 q(yedekler)};

    // İlk açılış: Belgeler; geri yüklemede Yedekler. Vazgeçmek belleği değiştirmez.
    EXPECT_TRUE(kit::acilacak_dosyayi_sec(&ust, liste).isEmpty());
    EXPECT_EQ(secici.son().klasor, q(belgeler));
    EXPECT_EQ(secici.son().baslik, "Öğrenci Listesi Seçin");
    EXPECT_EQ(secici.son().filtre, "PDF (*.pdf)");
    EXPECT_EQ(secici.son().ust, &ust);
    kit::acilacak_dosyayi_sec(&ust, yedek);
    EXPECT_EQ(secici.son().klasor, q(yedekler));
    kit::acilacak_dosyayi_sec(&ust, liste);
    // Cancelling, as in the two calls before, did not change where the list selection opens.
    EXPECT_EQ(secici.son().klasor, q(belgeler));

    // Seçilen dosyanın klasörü aynı anahtarlı sonraki seçicinin açılış klasörüdür;
    // başka anahtarlı seçiciler etkilenmez.
    secici.yanit_ayarla(q(indirilen / "9A.xls"));
    // The hook now answers with a file in Downloads, so that file is returned as the selection.
    EXPECT_EQ(kit::acilacak_dosyayi_sec(&ust, liste), q(indirilen / "9A.xls"));
    secici.yanit_ayarla({});
    kit::acilacak_dosyayi_sec(&ust, liste);
    // The folder of the last chosen file is remembered under the list selection's key.
    EXPECT_EQ(secici.son().klasor, q(indirilen));
    kit::acilacak_dosyayi_sec(&ust, yedek);
    // The backup selection has another key, so it still opens in its own start folder.
    EXPECT_EQ(secici.son().klasor, q(yedekler));

    // Hatırlanan klasör silindiyse kurala dönülür; Belgeler yoksa ev klasörü.
    fs::remove_all(indirilen);
    // The remembered folder no longer exists, so the default rule applies again.
    kit::acilacak_dosyayi_sec(&ust, liste);
    EXPECT_EQ(secici.son().klasor, q(belgeler));
    fs::remove_all(belgeler);
    kit::acilacak_dosyayi_sec(&ust, yedek);
    // Documents is gone too, so the backup selection falls back to the home folder.
    EXPECT_EQ(secici.son().klasor, QDir::homePath());
    // Eight selection dialogs were opened in this test, one for each call.
    EXPECT_EQ(secici.sayi(), 8);
}

// Seçicinin sütunları: boyut, tür ve tarih Türkçe ("35 bayt", "Klasör",
// "PDF Dosyası", "15.12.2026 09:25"); pencere, her sütunun yazısı (başlığı
// dahil) sığacak ve ad sütunu daralmayacak kadar geniştir.
TEST(DosyaSecici, SutunlarTurkceVeSigar) {
    struct Durum {
        qint64 bayt;
        const char* metin;
    };
    // Below 1024 bytes the count uses a dot as thousands separator; above it, 1536 bytes becomes
    // 1,5 kB with a decimal comma, and whole values keep one decimal, as in 5,0 GB.
    for (const Durum& d : {Durum{0, "0 bayt"}, Durum{35, "35 bayt"}, Durum{1023, "1.023 bayt"}, Durum{1536, "1,5 kB"},
                           Durum{3LL * 1024 * 1024 / 2, "1,5 MB"}, Durum{5LL << 30, "5,0 GB"}})
        EXPECT_EQ(kit::dosya_boyutu_metni(d.bayt), QString::fromUtf8(d.metin)) << d.bayt;
    EXPECT_EQ(kit::dosya_tarihi_metni(QDateTime(QDate(2026, 12, 5), QTime(9, 7))), "05.12.2026 09:07");
    // An invalid date gives an empty text.
    EXPECT_EQ(kit::dosya_tarihi_metni(QDateTime()), "");

    test::GeciciEv ev;
    const std::filesystem::path k = ev.yol() / "secim";
    std::filesystem::create_directories(k / "Eski Listeler");
    test::dosya_yaz(k / "liste.pdf", std::string(35, 'x'));
    test::dosya_yaz(k / "sinif listesi.xls", std::string(1536, 'x'));
    test::dosya_yaz(k / "OKUBENI", "x");
    // Qt's Turkish translation is loaded so the dialog's own column texts are Turkish as well.
    kit::qt_turkcesini_yukle();
    std::unique_ptr<QFileDialog> d(kit::dosya_secici_penceresi(
        nullptr, {QStringLiteral("t"), QStringLiteral("Seçin"), QStringLiteral("Hepsi (*)"), {}},
        QString::fromStdString(k.string())));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->show();
    auto* agac = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(agac, nullptr);
    QAbstractItemModel* m = agac->model();
    const QModelIndex kok = agac->rootIndex();
    // The file list fills in after the dialog is shown, so the test waits for the folder and three
    // files.
    ASSERT_TRUE(test::bekle_ki([&] { return m->rowCount(kok) == 4; }));
    std::map<QString, QStringList> satirlar;
    for (int r = 0; r < m->rowCount(kok); ++r) {
        QStringList s;
        // Columns 1 to 3 hold size, type and date; rows are stored by name, so their order does
        // not matter.
        for (int c = 1; c <= 3; ++c) s << m->index(r, c, kok).data().toString();
        satirlar[m->index(r, 0, kok).data().toString()] = s;
    }
    // The date is built from the file's actual modification time with the same formatter, so the
    // check does not depend on when the test runs.
    const QString tarih = kit::dosya_tarihi_metni(QFileInfo(QString::fromStdString((k / "liste.pdf").string())).lastModified());
    EXPECT_EQ(satirlar["liste.pdf"], (QStringList{"35 bayt", "PDF Dosyası", tarih}));
    EXPECT_EQ(satirlar["sinif listesi.xls"][0], "1,5 kB");
    EXPECT_EQ(satirlar["sinif listesi.xls"][1], "XLS Dosyası");
    EXPECT_EQ(satirlar["OKUBENI"][1], "Dosya");
    EXPECT_EQ(satirlar["Eski Listeler"][0], "");
    EXPECT_EQ(satirlar["Eski Listeler"][1], "Klasör");

    // Her hücrenin ve başlığın yazısı kendi sütununa sığar; ad sütunu en az 260 px.
    ASSERT_TRUE(test::bekle_ki([&] { return agac->viewport()->width() > 0; }));
    QHeaderView* h = agac->header();
    const QFontMetrics fm(agac->font());
    // The name column must be at least 260 px wide.
    EXPECT_GE(h->sectionSize(0), 260);
    // The last column ends inside the viewport, so no horizontal scrolling is needed.
    EXPECT_LE(h->sectionPosition(3) + h->sectionSize(3), agac->viewport()->width());
    for (int c = 1; c <= 3; ++c) {
        const QString b = m->headerData(c, Qt::Horizontal).toString();
        // Each header needs its text width plus 12 px and each cell its text width plus 8 px,
        // leaving room for the margins.
        EXPECT_GE(h->sectionSize(c), QFontMetrics(h->font()).horizontalAdvance(b) + 12) << b.toStdString();
        for (const auto& [ad, s] : satirlar)
            EXPECT_GE(h->sectionSize(c), fm.horizontalAdvance(s[c - 1]) + 8) << ad.toStdString() << " " << c;
    }
}
