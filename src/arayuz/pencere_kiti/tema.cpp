/*
 * Sets up the application's look for a Gorunum: a palette and a style sheet built from renkler
 * colours, font family lists with emoji and symbol fallbacks, the bundled font files, and helpers
 * that put symbols into labels or build button style sheets. temayi_uygula ties these together. It
 * records the application and view, loads the fonts, switches to Fusion, sets the palette and
 * sheet, then passes the view to renkler. uygulanan_gorunum reports that view back only while the
 * same application lives and renkler still holds it.
 */
#include "arayuz/pencere_kiti/tema.h"

#include "arayuz/pencere_kiti/kaynak_yolu.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPointer>
#include <QRawFont>
#include <QStyle>
#include <QStyleFactory>

namespace kit {

using renkler::renk;

// Only the exact string "Açık Tema" selects Acik; any other value, empty included, gives Koyu.
Gorunum tema_tercihinden_gorunum(const QString& tema_tercihi) {
    return tema_tercihi == QStringLiteral("Açık Tema") ? Gorunum::Acik : Gorunum::Koyu;
}

// The Active and Inactive groups get identical colours, so a window looks the same with or without
// focus. The Disabled group sets only six roles and leaves the rest at QPalette's defaults.
// Highlight and Link come from fixed RENK_BILGI colours, the same in both views.
QPalette uygulama_paleti(Gorunum g) {
    using namespace renkler;
    QPalette p;
    const QColor zemin = renk(RENK_ANA_ARKAPLAN, g);
    const QColor metin = renk(RENK_METIN_ANA, g);
    const QColor kart = renk(RENK_KART, g);
    const QColor sonuk = renk(RENK_METIN_SONUK, g);
    for (auto grup : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grup, QPalette::Window, zemin);
        p.setColor(grup, QPalette::WindowText, metin);
        p.setColor(grup, QPalette::Base, kart);
        p.setColor(grup, QPalette::AlternateBase, renk(RENK_IC_ZEMIN, g));
        p.setColor(grup, QPalette::Text, metin);
        p.setColor(grup, QPalette::Button, renk(RENK_PASIF_BG, g));
        p.setColor(grup, QPalette::ButtonText, metin);
        p.setColor(grup, QPalette::BrightText, QColor("white"));
        p.setColor(grup, QPalette::Highlight, QColor(RENK_BILGI.renk));
        p.setColor(grup, QPalette::HighlightedText, QColor("white"));
        p.setColor(grup, QPalette::ToolTipBase, renk(RENK_POPUP_ARKAPLAN, g));
        p.setColor(grup, QPalette::ToolTipText, metin);
        p.setColor(grup, QPalette::PlaceholderText, sonuk);
        p.setColor(grup, QPalette::Link, QColor(RENK_BILGI_ACIK.renk));
        p.setColor(grup, QPalette::Light, renk(RENK_POPUP_ARKAPLAN, g));
        p.setColor(grup, QPalette::Midlight, kart);
        p.setColor(grup, QPalette::Mid, renk(RENK_CIZGI, g));
        p.setColor(grup, QPalette::Dark, renk(RENK_PASIF_BG, g));
        p.setColor(grup, QPalette::Shadow, QColor(0, 0, 0));
    }
    p.setColor(QPalette::Disabled, QPalette::Window, zemin);
    p.setColor(QPalette::Disabled, QPalette::Base, kart);
    p.setColor(QPalette::Disabled, QPalette::WindowText, renk(RENK_PASIF_FG, g));
    p.setColor(QPalette::Disabled, QPalette::Text, renk(RENK_PASIF_FG, g));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, renk(RENK_METIN_PASIF_BUTON, g));
    p.setColor(QPalette::Disabled, QPalette::Button, renk(RENK_PASIF_BG, g));
    return p;
}

// Builds one sheet from the view's colour names; the input background is a literal per view rather
// than a renkler entry. Each multi-argument arg() call fills its placeholders in one pass, so a
// value used twice, like %2 and %3 in the header section, appears in every spot.
QString uygulama_stil_sayfasi(Gorunum g) {
    using namespace renkler;
    const QString zemin = ad(RENK_ANA_ARKAPLAN, g);
    const QString metin = ad(RENK_METIN_ANA, g);
    const QString kart = ad(RENK_KART, g);
    const QString cizgi = ad(RENK_CIZGI, g);
    const QString sonuk = ad(RENK_METIN_SONUK, g);
    const QString pasif_bg = ad(RENK_PASIF_BG, g);
    const QString pasif_fg = ad(RENK_PASIF_FG, g);
    const QString popup = ad(RENK_POPUP_ARKAPLAN, g);
    const QString girdi = g == Gorunum::Acik ? QStringLiteral("#F9F9FA") : QStringLiteral("#343638");
    QString s;
    s += QStringLiteral("QLabel, QCheckBox, QRadioButton { color: %1; }\n").arg(metin);
    s += QStringLiteral("QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled { color: %1; }\n").arg(pasif_fg);
    s += QStringLiteral(
             "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDateEdit, QComboBox {"
             " background-color: %1; color: %2; border: 2px solid %3; border-radius: 6px; padding: 2px 6px;"
             " selection-background-color: %4; selection-color: white; }\n")
             .arg(girdi, metin, cizgi, RENK_BILGI.renk);
    s += QStringLiteral("QLineEdit:disabled, QComboBox:disabled { color: %1; }\n").arg(pasif_fg);
    s += QStringLiteral("QComboBox QAbstractItemView { background-color: %1; color: %2; border: 1px solid %3;"
                        " selection-background-color: %4; selection-color: white; }\n")
             .arg(popup, metin, cizgi, RENK_BILGI.renk);
    s += QStringLiteral("QPushButton { background-color: %1; color: white; border: none; border-radius: 6px;"
                        " padding: 4px 12px; }\n"
                        "QPushButton:hover { background-color: %2; }\n"
                        "QPushButton:disabled { background-color: %3; color: %4; }\n")
             .arg(RENK_BILGI.renk, RENK_BILGI.hover, pasif_bg, ad(RENK_METIN_PASIF_BUTON, g));
    // The transparent text colour hides the progress bar's percentage label.
    s += QStringLiteral("QProgressBar { background-color: %1; border: none; border-radius: 4px; color: transparent; }\n"
                        "QProgressBar::chunk { background-color: %2; border-radius: 4px; }\n")
             .arg(pasif_bg, RENK_BASARI.renk);
    // Zero-sized add-line and sub-line remove the scroll bar's arrow buttons, leaving only the
    // handle.
    s += QStringLiteral("QScrollArea { background: transparent; border: none; }\n"
                        "QScrollBar:vertical { background: transparent; width: 12px; margin: 0; }\n"
                        "QScrollBar:horizontal { background: transparent; height: 12px; margin: 0; }\n"
                        "QScrollBar::handle { background: %1; border-radius: 5px; min-height: 24px; min-width: 24px; }\n"
                        "QScrollBar::handle:hover { background: %2; }\n"
                        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
             .arg(cizgi, sonuk);
    s += QStringLiteral("QToolTip { background-color: %1; color: %2; border: 1px solid %3; }\n")
             .arg(popup, metin, cizgi);
    s += QStringLiteral("QTabWidget::pane { border: 1px solid %1; border-radius: 6px; }\n"
                        "QTabBar::tab { background: %2; color: %3; padding: 5px 12px; border-radius: 6px; margin: 2px; }\n"
                        "QTabBar::tab:selected { background: %4; color: white; }\n")
             .arg(cizgi, kart, metin, RENK_BILGI.renk);
    s += QStringLiteral("QHeaderView::section { background-color: %1; color: %2; border: 1px solid %3; padding: 3px; }\n"
                        "QTableView, QTreeView, QListView { background-color: %4; color: %2; gridline-color: %3;"
                        " selection-background-color: %5; selection-color: white; border: none; }\n")
             .arg(g == Gorunum::Acik ? QStringLiteral("#E5E7EB") : QStringLiteral("#333333"), metin, cizgi, kart,
                  RENK_BILGI.renk);
    s += QStringLiteral("QMenu { background-color: %1; color: %2; border: 1px solid %3; }\n"
                        "QMenu::item:selected { background-color: %4; color: white; }\n")
             .arg(popup, metin, cizgi, RENK_BILGI.renk);
    s += QStringLiteral("QMessageBox { background-color: %1; }\n").arg(zemin);
    return s;
}

namespace {

const QString EMOJI_AILESI = QStringLiteral("Noto Color Emoji");
const QString SEMBOL_AILESI = QStringLiteral("Symbola");

// Windows yazı tiplerinin ölçüce eşi olan serbest karşılıkları.
QString serbest_karsilik(const QString& aile) {
    // The match is case-insensitive; any other family name is returned unchanged.
    if (aile.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Arimo");
    if (aile.compare(QStringLiteral("Times New Roman"), Qt::CaseInsensitive) == 0) return QStringLiteral("Tinos");
    return aile;
}

}  // namespace

// Fallback order: the primary family, mapped to its free counterpart, then the emoji family, then
// the symbol family.
QStringList yazi_aileleri(const QString& aile) { return {serbest_karsilik(aile), EMOJI_AILESI, SEMBOL_AILESI}; }

// Each family is double-quoted for CSS font-family; "Arial" becomes "Arimo", "Noto Color Emoji",
// "Symbola".
QString yazi_ailesi_css(const QString& aile) {
    QStringList l;
    for (const QString& a : yazi_aileleri(aile)) l << QLatin1Char('"') + a + QLatin1Char('"');
    return l.join(QStringLiteral(", "));
}

QString emoji_ailesi() { return EMOJI_AILESI; }

// Runs at most once per process and only under a QGuiApplication. The flag is set before loading,
// so missing files are not retried. Each bundled font is looked up through kaynak_yolunu_bul and
// skipped silently when absent.
void yazi_tiplerini_yukle() {
    static bool yuklendi = false;
    if (yuklendi || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    yuklendi = true;
    for (const char* f : {"assets/Arimo-Regular.ttf", "assets/Arimo-Bold.ttf", "assets/Arimo-Italic.ttf",
                          "assets/Arimo-BoldItalic.ttf", "assets/Tinos-BoldItalic.ttf",
                          "assets/NotoColorEmoji.ttf", "assets/Symbola_hint.ttf"}) {
        const QString yol = kaynak_yolunu_bul(QString::fromLatin1(f));
        if (QFileInfo::exists(yol)) QFontDatabase::addApplicationFont(yol);
    }
    // Yalnız "Arial" adıyla istenen yazı tipleri (ör. QFont("Arial")) için.
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Arimo"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Tinos"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    // Yazı tipi verilmemiş her widget da aynı diziyle çizilsin (sistemin
    // varsayılan yazı tipi makineden makineye değişir).
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setFont(yazi_tipi(12));
}

namespace {

// temayi_uygula'nın en son uygulandığı uygulama ve görünüm.
QPointer<QCoreApplication>& uygulanan_uygulama() {
    // Held in a QPointer, so it turns null when that application is destroyed and a later instance
    // is not taken for it.
    static QPointer<QCoreApplication> u;
    return u;
}
Gorunum uygulanan_gorunum_ = Gorunum::Koyu;

}  // namespace

// Gives nullopt when there is no application, when temayi_uygula last ran for a different
// instance, or when renkler's current view has since moved away from the one applied.
std::optional<Gorunum> uygulanan_gorunum() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || uygulanan_uygulama() != app || renkler::gorunum() != uygulanan_gorunum_) return std::nullopt;
    return uygulanan_gorunum_;
}

// Without a QApplication, only renkler is updated. Fusion is installed only when the current style
// is not already Fusion. The spare instance is deleted in that case, since it was never handed to
// QApplication::setStyle.
void temayi_uygula(Gorunum g) {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        uygulanan_uygulama() = app;
        uygulanan_gorunum_ = g;
        yazi_tiplerini_yukle();
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            if (app->style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
                QApplication::setStyle(fusion);
            else
                delete fusion;
        }
        QApplication::setPalette(uygulama_paleti(g));
        app->setStyleSheet(uygulama_stil_sayfasi(g));
    }
    renkler::gorunum_ayarla(g);
}

void gorunum_degistir(const QString& tema_tercihi) { temayi_uygula(tema_tercihinden_gorunum(tema_tercihi)); }

// A pixel size of zero or less falls back to 12; the family list carries the emoji and symbol
// fallbacks.
QFont yazi_tipi(int piksel, bool kalin, bool italik, const QString& aile) {
    QFont f;
    f.setFamilies(yazi_aileleri(aile));
    f.setPixelSize(piksel > 0 ? piksel : 12);
    f.setBold(kalin);
    f.setItalic(italik);
    return f;
}

// Scans the text one character at a time, taking a high surrogate and the unit after it as one
// character. A character followed by the emoji presentation selector is wrapped, with its
// selector, in a span that uses the emoji family, but only when the label's own font covers that
// character. If no such pair is found, the label gets the original text as plain text. Otherwise
// the escaped HTML, with newlines turned into <br>, goes inside a pre-wrap span so spaces and line
// breaks survive.
void sembollu_metin_ayarla(QLabel* etiket, const QString& metin) {
    if (!etiket) return;
    static const QChar SUNUM(0xFE0F);  // emoji sunum seçicisi
    const QRawFont birincil = QRawFont::fromFont(etiket->font());
    QString html;
    bool zengin = false;
    qsizetype i = 0;
    while (i < metin.size()) {
        // Bir karakter (gerekirse vekil çifti) ve ardından sunum seçicisi mi?
        const qsizetype uzunluk = metin.at(i).isHighSurrogate() && i + 1 < metin.size() ? 2 : 1;
        const QString karakter = metin.mid(i, uzunluk);
        if (i + uzunluk < metin.size() && metin.at(i + uzunluk) == SUNUM &&
            birincil.supportsCharacter(karakter.toUcs4().value(0))) {
            html += QStringLiteral("<span style=\"font-family:'%1'\">%2</span>").arg(emoji_ailesi(), karakter + SUNUM);
            zengin = true;
            i += uzunluk + 1;
            continue;
        }
        html += karakter.toHtmlEscaped();
        i += uzunluk;
    }
    if (!zengin) {
        etiket->setTextFormat(Qt::PlainText);
        etiket->setText(metin);
        return;
    }
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    etiket->setTextFormat(Qt::RichText);
    etiket->setText(QStringLiteral("<span style=\"white-space:pre-wrap\">") + html + QStringLiteral("</span>"));
}

// The font part is added only when yazi_piksel > 0; otherwise the button keeps its inherited font.
// The chained arg() calls fill %1 and %2 first, then %3 with kose, then %4 with the font part and
// %5 with hover.
QString buton_stili(const QString& dolgu, const QString& hover, const QString& yazi_rengi, int kose, int yazi_piksel,
                    bool kalin) {
    QString yazi;
    if (yazi_piksel > 0)
        yazi = QStringLiteral(" font-family: %1; font-size: %2px; font-weight: %3;")
                   .arg(yazi_ailesi_css())
                   .arg(yazi_piksel)
                   .arg(kalin ? QStringLiteral("bold") : QStringLiteral("normal"));
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; border-radius: %3px;%4 }\n"
                          "QPushButton:hover { background-color: %5; }\n")
        .arg(dolgu, yazi_rengi)
        .arg(kose)
        .arg(yazi, hover);
}

}  // namespace kit
