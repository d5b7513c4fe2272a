// Her metin bütünüyle görünür: programın bütün ekranları ve açılır pencereleri
// 1366 x 768 ve 1920 x 1080 boyutlu ana pencerede, açık ve koyu temada,
// gerçekçi bir veritabanıyla açılır; görünen her etiketin, butonun, sekmenin,
// tablo başlığı bölmesinin ve açılır menünün metni, widget'ın kendi yazı tipi
// ölçüleriyle (kenar boşlukları, dolgu ve simge dahil) aldığı yere sığmalı ve
// ataları tarafından kırpılmamalı. Kelime sarmalı etiketlerde metnin
// yüksekliği denetlenir.
//
// Yazılar programla gelen yazı tipleriyle (assets/) çizilir; sonuç sistemde
// kurulu yazı tiplerine bağlı değildir.
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/guncelleme_bildirimi/guncelleme_bildirimi.h"
#include "arayuz/pencere_kiti/ice_aktarma.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "hazir_veritabani.h"
#include "platform/masaustu/masaustu.h"
#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "servisler/form_taslagi/form_taslagi.h"
#include "test_yardimci.h"
#include "ui/bilgi_pencereleri/bilgi_pencereleri.h"
#include "ui/bos_sablon/bos_sablon.h"
#include "ui/dagitim/dagitim_ekrani.h"
#include "ui/kisisel_sinav/kisisel_sinav_ekrani.h"
#include "ui/ogrenci_yonetim/ogrenci_yonetim.h"
#include "ui/ogretmen_yonetimi/ogretmen_yonetimi.h"
#include "ui/raporlar/rapor_ekrani.h"
#include "ui/sinav_programi/pdf_secim_penceresi.h"
#include "ui/sinav_programi/sinav_programi_ekrani.h"
#include "ui/sinav_programi/surukle_birak.h"
#include "ui/yil_devri_penceresi/yil_devri_penceresi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Kendiliğinden kapanan bildirimlerin süresi: ölçülmeden kapanmasınlar
// (yüklü makinede ölçüm ne kadar uzun sürerse sürsün).
constexpr int ACIK_KALMA_MS = 24 * 3600 * 1000;

// ------------------------------------------------------------------ denetçi

// Yuvarlama payı (piksel).
constexpr int PAY = 1;

// Names a widget in findings by its class name, followed by # and its object name when it has one.
QString ad(const QWidget* w) {
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) s += QLatin1Char('#') + w->objectName();
    return s;
}

// `w`nin kendi koordinatlarında, atalarının kırpmadığı bölgesi. Kaydırma
// alanının içindekiler kaydırılarak görülebilir: kaydırma çubuğu kapalı
// olmayan yönde kırpılmış sayılmaz.
QRect gorunur_alan(const QWidget* w) {
    // Starts from the widget's own rect and intersects it with each ancestor's rect, mapped into
    // the widget's coordinates, up to and including its window. Example: a 50-pixel-wide label
    // placed at x = -10 in a 100-pixel parent sees that parent's rect start at x = 10. The result
    // keeps x 10 to 49, so the first 10 pixels count as clipped.
    QRect r = w->rect();
    // Once set, these flags stay set for every higher ancestor, so nothing above a scrolling
    // viewport clips in that direction either.
    bool yatay_serbest = false;
    bool dikey_serbest = false;
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        // Only the viewport of a scroll area counts here; any scroll bar policy other than
        // always-off frees that direction.
        if (auto* alan = qobject_cast<const QAbstractScrollArea*>(a->parentWidget()); alan && alan->viewport() == a) {
            if (alan->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) yatay_serbest = true;
            if (alan->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) dikey_serbest = true;
        }
        // mapFrom gives the ancestor's origin in the widget's coordinates, so kirp is the
        // ancestor's area as seen from the widget.
        QRect kirp(w->mapFrom(a, QPoint(0, 0)), a->size());
        // In a free direction the clip is widened to cover the widget's current rect, so the
        // intersection below cuts nothing on that axis.
        if (yatay_serbest) {
            kirp.setLeft(std::min(kirp.left(), r.left()));
            kirp.setRight(std::max(kirp.right(), r.right()));
        }
        if (dikey_serbest) {
            kirp.setTop(std::min(kirp.top(), r.top()));
            kirp.setBottom(std::max(kirp.bottom(), r.bottom()));
        }
        r &= kirp;
        // Stops at the window, so the parents of a window do not clip its contents.
        if (a->isWindow()) break;
    }
    return r;
}

// Collects findings across all scenes. sahne names the current scene and prefixes every finding.
// bulgular is only ever appended to, so the test reports all findings at once at the end.
struct Denetci {
    QString sahne;
    QStringList bulgular;

    // Each finding reads: scene | window title [widget name] "first 80 characters of the text":
    // reason.
    void bildir(const QWidget* w, const QString& metin, const QString& neden) {
        bulgular << QStringLiteral("%1 | %2 [%3] \"%4\": %5")
                        .arg(sahne, w->window()->windowTitle(), ad(w), metin.left(80), neden);
    }

    // `metin_alani` içinde `gereken` boyutta, `hiza` ile çizilen metin sığıyor
    // ve görünüyor mu.
    void sigiyor_mu(const QWidget* w, const QString& metin, const QRect& metin_alani, QSize gereken, Qt::Alignment hiza,
                    bool yukseklik = true) {
        // Width is checked first and height second, and the first failure returns, so one text
        // yields at most one finding. PAY allows one pixel of rounding: needing 101 in a 100-pixel
        // area passes, but needing 102 is reported.
        if (gereken.width() > metin_alani.width() + PAY) {
            bildir(w, metin, QStringLiteral("genişlik %1 gerekiyor, %2 var").arg(gereken.width()).arg(metin_alani.width()));
            return;
        }
        if (yukseklik && gereken.height() > metin_alani.height() + PAY) {
            bildir(w, metin, QStringLiteral("yükseklik %1 gerekiyor, %2 var").arg(gereken.height()).arg(metin_alani.height()));
            return;
        }
        // The drawn rect is the needed size, cut down to the area, then placed inside the area
        // with the given alignment as interpreted for the layout direction.
        const QRect cizim =
            QStyle::alignedRect(w->layoutDirection(), hiza, gereken.boundedTo(metin_alani.size()), metin_alani);
        // The visible area is widened by PAY on every side before the containment check.
        const QRect gorunur = gorunur_alan(w).adjusted(-PAY, -PAY, PAY, PAY);
        // With yukseklik false, only a one-pixel strip at the visible top, spanning the drawn
        // width, is tested, so only horizontal clipping counts.
        const QRect bakilan = yukseklik ? cizim : QRect(cizim.left(), gorunur.top(), cizim.width(), 1);
        if (!gorunur.contains(bakilan))
            bildir(w, metin, QStringLiteral("kırpılıyor: metin %1,%2 %3x%4; görünen %5,%6 %7x%8")
                                 .arg(cizim.x()).arg(cizim.y()).arg(cizim.width()).arg(cizim.height())
                                 .arg(gorunur.x()).arg(gorunur.y()).arg(gorunur.width()).arg(gorunur.height()));
    }

    // Skips labels with blank text or a pixmap. Measures the text the way the label lays it out
    // and checks it against the label's contents less margin and indent.
    void etiket(QLabel* l) {
        if (l->text().trimmed().isEmpty() || !l->pixmap().isNull()) return;
        const QFontMetrics fm(l->font());
        const int m = l->margin();
        // The contents rect already excludes the frame; the margin is taken off each side on top
        // of that.
        QRect alan = l->contentsRect().adjusted(m, m, -m, -m);
        int girinti = l->indent();
        // A negative indent follows QLabel's own rule: half the width of 'x' when the label has a
        // frame, and none otherwise.
        if (girinti < 0) girinti = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        // visualAlignment resolves leading and trailing into left and right for the layout
        // direction, so the indent lands on the side the text is aligned to.
        const Qt::Alignment hiza = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        // The indent is removed only from the aligned sides, so centred text loses none.
        if (girinti > 0) {
            if (hiza & Qt::AlignLeft) alan.setLeft(alan.left() + girinti);
            if (hiza & Qt::AlignRight) alan.setRight(alan.right() - girinti);
            if (hiza & Qt::AlignTop) alan.setTop(alan.top() + girinti);
            if (hiza & Qt::AlignBottom) alan.setBottom(alan.bottom() - girinti);
        }
        // AutoText counts as rich text when Qt::mightBeRichText detects markup, which matches how
        // the label decides.
        const bool zengin = l->textFormat() == Qt::RichText ||
                            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        QSize gereken;
        // Rich text is laid out in a QTextDocument with the label's font and no document margin.
        // With word wrap, the document width is the area width and the needed width is the ideal
        // width capped at it, so only the height can overflow.
        if (zengin) {
            QTextDocument d;
            d.setDefaultFont(l->font());
            d.setDocumentMargin(0);
            d.setHtml(l->text());
            if (l->wordWrap()) {
                d.setTextWidth(alan.width());
                gereken = QSize(std::min<int>(alan.width(), std::ceil(d.idealWidth())), std::ceil(d.size().height()));
            } else {
                gereken = QSize(std::ceil(d.idealWidth()), std::ceil(d.size().height()));
            }
        } else {
            // Plain text is measured with the label's alignment and tab expansion. A wrapped label
            // is measured at the area width, at least 1 so that a zero-width area still measures;
            // an unwrapped label gets 100000, so no line breaks are forced.
            const int bayrak = int(hiza) | Qt::TextExpandTabs | (l->wordWrap() ? Qt::TextWordWrap : 0);
            gereken = fm.boundingRect(QRect(0, 0, l->wordWrap() ? std::max(1, alan.width()) : 100000, 100000), bayrak,
                                      l->text())
                          .size();
        }
        sigiyor_mu(l, l->text(), alan, gereken, hiza);
    }

    // Measures a button's label against the contents rect its style reports for that button type.
    void buton(QAbstractButton* b) {
        if (b->text().trimmed().isEmpty()) return;
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        // Push buttons use the push-button contents rect with centred text, and carry the flat
        // feature when flat so the style computes the rect for a flat button. Check boxes and
        // radio buttons use their own contents rect, aligned left and centred vertically.
        QStyle::SubElement ic = QStyle::SE_PushButtonContents;
        Qt::Alignment hiza = Qt::AlignCenter;
        if (auto* pb = qobject_cast<QPushButton*>(b)) {
            if (pb->isFlat()) o.features |= QStyleOptionButton::Flat;
        } else if (qobject_cast<QCheckBox*>(b)) {
            ic = QStyle::SE_CheckBoxContents;
            hiza = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<QRadioButton*>(b)) {
            ic = QStyle::SE_RadioButtonContents;
            hiza = Qt::AlignLeft | Qt::AlignVCenter;
        } else {
            // Başka buton türü yok; olursa boyut önerisine bakılır.
            if (b->width() + PAY < b->sizeHint().width())
                bildir(b, b->text(), QStringLiteral("genişlik %1 gerekiyor, %2 var").arg(b->sizeHint().width()).arg(b->width()));
            // Any other button type is judged only by comparing its width with its size hint, also
            // within PAY.
            return;
        }
        const QRect alan = b->style()->subElementRect(ic, &o, b);
        // TextShowMnemonic measures the text as shown, without counting the ampersand marker; an
        // icon adds its width plus 4 pixels.
        QSize gereken = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        if (!b->icon().isNull()) gereken.setWidth(gereken.width() + b->iconSize().width() + 4);
        sigiyor_mu(b, b->text(), alan, gereken, hiza);
    }

    // Checks each visible tab with text. A tab whose rect leaves the bar is reported as not
    // fitting; otherwise its text is checked against the text rect the style gives for that tab.
    void sekmeler(QTabBar* t) {
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i) || t->tabText(i).isEmpty()) continue;
            QStyleOptionTab o;
            o.initFrom(t);
            o.rect = t->tabRect(i);
            o.text = t->tabText(i);
            o.icon = t->tabIcon(i);
            o.iconSize = t->iconSize();
            o.shape = t->shape();
            o.documentMode = t->documentMode();
            // The current tab is flagged as selected, so the style returns the rect it uses in the
            // selected state.
            if (i == t->currentIndex()) o.state |= QStyle::State_Selected;
            const QRect alan = t->style()->subElementRect(QStyle::SE_TabBarTabText, &o, t);
            const QSize gereken = t->fontMetrics().size(Qt::TextShowMnemonic, o.text);
            if (!t->rect().contains(o.rect)) bildir(t, o.text, QStringLiteral("sekme çubuğuna sığmıyor"));
            else sigiyor_mu(t, o.text, alan, gereken, Qt::AlignCenter);
        }
    }

    // Walks sections in visual order, mapping each one to its logical index. Headers without a
    // model are skipped, and so are hidden, zero-size and untitled sections.
    void basliklar(QHeaderView* h) {
        if (!h->model()) return;
        for (int i = 0; i < h->count(); ++i) {
            const int mantiksal = h->logicalIndex(i);
            if (h->isSectionHidden(mantiksal) || h->sectionSize(mantiksal) == 0) continue;
            const QString metin = h->model()->headerData(mantiksal, h->orientation(), Qt::DisplayRole).toString();
            if (metin.isEmpty()) continue;
            QFont yazi = h->font();
            const QVariant f = h->model()->headerData(mantiksal, h->orientation(), Qt::FontRole);
            // A font from the model's FontRole is resolved over the header font, so attributes it
            // leaves unset fall back to the header's.
            if (f.canConvert<QFont>()) yazi = qvariant_cast<QFont>(f).resolve(yazi);
            QStyleOptionHeader o;
            o.initFrom(h);
            o.fontMetrics = QFontMetrics(yazi);
            o.section = mantiksal;
            o.text = metin;
            o.orientation = h->orientation();
            // The section rect is built from the section's viewport position and size along the
            // header's orientation, and spans the whole header in the other direction.
            const int konum = h->sectionViewportPosition(mantiksal);
            o.rect = h->orientation() == Qt::Horizontal ? QRect(konum, 0, h->sectionSize(mantiksal), h->height())
                                                        : QRect(0, konum, h->width(), h->sectionSize(mantiksal));
            const QRect alan = h->style()->subElementRect(QStyle::SE_HeaderLabel, &o, h);
            // With no flags, each newline in a header title starts a new line in the measured
            // size.
            const QSize gereken = QFontMetrics(yazi).size(0, metin);
            sigiyor_mu(h, metin, alan, gereken, Qt::AlignCenter);
        }
    }

    // Menünün gösterdiği metin (seçili öğe ya da yer tutucu).
    void menu(QComboBox* c) {
        // A negative current index means nothing is selected, so the combo shows its placeholder
        // instead.
        const QStringList metinler{c->currentIndex() < 0 ? c->placeholderText() : c->currentText()};
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        o.iconSize = c->iconSize();
        // The edit field rect from the style is narrowed by one pixel on each side before
        // measuring.
        const QRect alan =
            c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).adjusted(1, 0, -1, 0);
        for (const QString& m : metinler) {
            if (m.isEmpty()) continue;
            // Height is not checked here; only horizontal clipping of the single-line text counts.
            sigiyor_mu(c, m, alan, c->fontMetrics().size(Qt::TextSingleLine, m), Qt::AlignLeft | Qt::AlignVCenter, false);
        }
    }

    // Checks the window itself and all of its descendants, skipping hidden or empty widgets. Each
    // widget goes to the first matching kind: label, button, tab bar, header or combo box.
    void pencere(QWidget* p) {
        QList<QWidget*> hepsi = p->findChildren<QWidget*>();
        hepsi.prepend(p);
        for (QWidget* w : hepsi) {
            if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
            if (auto* l = qobject_cast<QLabel*>(w)) etiket(l);
            else if (auto* b = qobject_cast<QAbstractButton*>(w)) buton(b);
            else if (auto* t = qobject_cast<QTabBar*>(w)) sekmeler(t);
            else if (auto* h = qobject_cast<QHeaderView*>(w)) basliklar(h);
            else if (auto* c = qobject_cast<QComboBox*>(w)) menu(c);
        }
    }

    // Görünen bütün üst düzey pencereler.
    void hepsi(const QString& s) {
        // Every finding uses this scene name until the next call, or until the message box
        // observer extends it.
        sahne = s;
        // Yerleşimler otursun: bir düzenin değişmesi üst düzenlerde yeni
        // yerleşim istekleri doğurur.
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        // Only visible top-level windows are checked, so popups that a step leaves open are
        // checked along with the main window.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) pencere(w);
    }
};

// ---------------------------------------------------------------- fikstür

const char* const ADLAR[] = {"ABDURRAHMAN", "ZEYNEP NUR", "MUHAMMED EMİN", "ELİF SU", "ÇAĞLA", "İBRAHİM HALİL",
                             "ŞEYMA", "GÜLSÜM", "ÖMER FARUK", "HATİCE KÜBRA"};
const char* const SOYADLAR[] = {"ABDULKADİROĞLU", "KARAOSMANOĞLU", "ÇELİK", "YILDIRIM", "ÖZTÜRK", "ŞAHİN",
                                "KOÇ", "DEMİRCİOĞLU", "AYDIN", "GÜNDOĞDU"};
const char* const DERSLER[] = {"TÜRK DİLİ VE EDEBİYATI", "MATEMATİK", "FİZİK", "KİMYA", "BİYOLOJİ", "TARİH",
                               "COĞRAFYA", "DİN KÜLTÜRÜ VE AHLAK BİLGİSİ", "İNGİLİZCE", "FELSEFE",
                               "T.C. İNKILAP TARİHİ VE ATATÜRKÇÜLÜK", "SAĞLIK BİLGİSİ VE TRAFİK KÜLTÜRÜ"};

// Builds the database for the main test. It creates 16 classes of 28 students (numbers 1000 to
// 1447) and a 7 by 3 salon per class with all 21 seats marked CIFTLI. It adds 12 courses linked to
// every class and 12 teachers with nine timetable entries each; the school name and places are
// saved after the commit.
void fikstur_kur() {
    test::veritabani_kur();
    vt::Baglanti db;
    db.islem_baslat();
    int no = 1000;
    for (int seviye = 9; seviye <= 12; ++seviye)
        for (char sube : std::string("ABCD")) {
            const std::string sinif = std::to_string(seviye) + "-" + sube;
            db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {sinif});
            const long long sid = db.son_eklenen_id();
            // Names pair ADLAR[no % 10] with SOYADLAR[(no / 10) % 10]. For no = 1023 that gives
            // ELİF SU ÇELİK, and any 100 consecutive numbers give 100 different pairs.
            for (int i = 0; i < 28; ++i, ++no)
                db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)",
                            {std::to_string(no), std::string(ADLAR[no % 10]) + " " + SOYADLAR[(no / 10) % 10],
                             i % 2 ? "Kız" : "Erkek", sid});
            // The salon id is read right after the salon insert, before the seat rows that
            // reference it.
            db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {sinif});
            const long long salon = db.son_eklenen_id();
            for (int s = 0; s < 7; ++s)
                for (int c = 0; c < 3; ++c)
                    db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, 'CIFTLI')",
                                {salon, s, c});
        }
    for (int i = 0; i < 12; ++i) {
        db.calistir("INSERT INTO dersler (ders_adi, zorluk) VALUES (?, ?)", {DERSLER[i], 1 + i % 3});
        // son_eklenen_id is evaluated after the course insert above, so every class is linked to
        // the course just added.
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id) SELECT id, ? FROM siniflar", {db.son_eklenen_id()});
    }
    for (int i = 0; i < 12; ++i) {
        // The i / 10 term shifts the surname for teachers 10 and 11, so they do not repeat
        // teachers 0 and 1; teacher 0 is the only Okul Müdürü.
        db.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES (?, ?)",
                    {std::string(ADLAR[i % 10]) + " " + SOYADLAR[(i + 3 + i / 10) % 10], i == 0 ? "Okul Müdürü" : "Öğretmen"});
        const long long oid = db.son_eklenen_id();
        // Three days times hours 1, 4 and 7 give nine entries per teacher, in class 10-B for odd i
        // and 12-D for even i.
        for (const char* gun : {"PAZARTESİ", "SALI", "ÇARŞAMBA"})
            for (int saat = 1; saat <= 8; saat += 3)
                db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)",
                            {oid, gun, saat, std::string(i % 2 ? "10-B" : "12-D")});
    }
    db.onayla();
    ayar_kaydet("okul_adi", "ŞEHİT ÖĞRETMEN AYŞEGÜL KARAOSMANOĞLU ANADOLU LİSESİ");
    ayar_kaydet("kurum_bilgisi", "İSTANBUL");
    ayar_kaydet("ilce_bilgisi", "KÜÇÜKÇEKMECE");
}

// Returns the first descendant of type T, or null when w is null or has no such descendant.
template <class T>
T* bul(QWidget* w) {
    return w ? w->findChild<T*>() : nullptr;
}

// ASSERT_TRUE inside this helper returns only from the helper: the failure is recorded and the
// calling test keeps running.
void bekle(const std::function<bool()>& kosul) { ASSERT_TRUE(test::bekle_ki(kosul)); }

// Bu başlıklı görünür bir üst düzey pencere var mı (sahnenin gerçekten
// açıldığının denetimi).
bool acik(const QString& baslik) {
    // Requires an exact title match among the visible top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == baslik) return true;
    return false;
}

// Main window size for one pass.
struct Cozunurluk {
    int genislik;
    int yukseklik;
};

}  // namespace

// metin_takvim_fiksturu.cpp (takvim kayıtları, dağıtım kayıtlarıyla aynı adlı
// satır türleri taşıdığı için ayrı derlenir).
void ornek_takvimi_kaydet(const std::string& ad);

// Runs four passes: two window sizes, each in light and dark theme. Each pass builds a fresh main
// window, opens every screen and a set of popups, and after each step runs the checker on every
// visible top-level window. Findings from all passes are reported together at the end.
TEST(MetinlerSigar, HerEkranVeAcilirPenceredeHerMetinButun) {
    test::GeciciEv ev;
    fikstur_kur();
    // This calendar name must match the one loaded on the calendar screen below.
    ornek_takvimi_kaydet("I. Dönem 1. Yazılı Sınav Takvimi");
    kit::yazi_tiplerini_yukle();
    // Replaced with stubs: the update check reports no update, the desktop opener reports success,
    // and PDF opening does nothing. The old PDF opener is restored at the end.
    guncelleme_bildirimi::denetci_ayarla([](const std::string& s) { return GuncellemeSonucu{false, s}; });
    masaustu::acici_ayarla([](const QString&) { return true; });
    const PdfAcici eski_acici = pdf_acici_kur([](const std::string&) {});

    Denetci d;
    // Every message box seen by the capturer is also checked, with " / kutu" appended to the
    // current scene name; the next hepsi call resets the name.
    kit::test::MesajYakalayici kutular(true);
    kutular.gozlemci = [&](OzelMesajKutusu& k) {
        d.sahne += QStringLiteral(" / kutu");
        d.pencere(&k);
    };
    kit::test::UyariYakalayici uyarilar;
    kit::test::IlerlemeYakalayici ilerlemeler;
    kit::test::DosyaSeciciYakalayici secici;

    const std::vector<Cozunurluk> cozunurlukler{{1366, 768}, {1920, 1080}};
    // The real distribution runs only in the first pass; its result stays in the database for the
    // later passes.
    bool dagitim_yapildi = false;
    for (const Cozunurluk& c : cozunurlukler) {
        for (const renkler::Gorunum g : {renkler::Gorunum::Acik, renkler::Gorunum::Koyu}) {
            const QString on = QStringLiteral("%1x%2 %3").arg(c.genislik).arg(c.yukseklik)
                                   .arg(g == renkler::Gorunum::Acik ? QStringLiteral("açık") : QStringLiteral("koyu"));
            // The theme preference is saved before the window is built, and the theme is also
            // applied explicitly after construction.
            ayar_kaydet("tema_tercihi", g == renkler::Gorunum::Acik ? "Açık Tema" : "Koyu Tema");
            // The captured output of each pass is discarded when the pass ends.
            testing::internal::CaptureStdout();
            auto ana = std::make_unique<TovalinArayuz>();
            kit::temayi_uygula(g);
            ana->setGeometry(0, 0, c.genislik, c.yukseklik);
            // Başlık olduğu gibi: uygulamanın görünen adı ayarlanmadığından
            // pencere sistemi sonuna bir şey eklemez.
            EXPECT_EQ(ana->windowTitle(), QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi v1.0.2.0"));
            EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
            ana->show();
            QApplication::processEvents();
            // Lets pending events run, checks every visible window under "size theme | step", and
            // records a finding when the main window has grown beyond the pass's screen size.
            auto sahne = [&](const QString& s) {
                QApplication::processEvents();
                d.hepsi(on + QStringLiteral(" | ") + s);
                // Ekranın en az boyutu pencereyi ekrandan taşırmaz.
                if (ana->width() > c.genislik || ana->height() > c.yukseklik)
                    d.bulgular << QStringLiteral("%1 | %2: ana pencere %3x%4, ekrana sığmıyor")
                                      .arg(on, s).arg(ana->width()).arg(ana->height());
            };
            // Bir ekranın açık bıraktığı pencereler (bildirimler, bekleme
            // penceresi) sonraki ekranın sahnelerine karışmasın.
            auto acilirlari_kapat = [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w != ana.get() && w->isVisible()) w->close();
                QApplication::processEvents();
            };

            // ---- ekranlar, açıldıkları haliyle
            sahne(QStringLiteral("tanımlamalar"));
            acilirlari_kapat();
            ana->show_ogrenci_yonetim();
            sahne(QStringLiteral("öğrenci"));
            // Clicking the first class button fills the student view before the second check.
            if (auto* e = bul<OgrenciYonetimEkrani>(ana.get()); e && !e->sinif_butonlari().empty()) {
                e->sinif_butonlari().front()->click();
                sahne(QStringLiteral("öğrenci: sınıf seçili"));
            }
            acilirlari_kapat();
            ana->show_ders_yonetimi();
            sahne(QStringLiteral("ders"));
            acilirlari_kapat();
            ana->show_ogretmen_yonetim();
            sahne(QStringLiteral("öğretmen"));
            if (auto* e = bul<OgretmenYonetimEkrani>(ana.get())) {
                vt::Baglanti db;
                // The lowest-id teacher is selected; the fixture's 12 teachers guarantee that a
                // first row exists.
                const auto satir = db.sorgula("SELECT id, adi_soyadi FROM ogretmenler ORDER BY id LIMIT 1");
                e->ogretmen_sec(satir.at(0).at(0).tam(), QString::fromStdString(satir.at(0).at(1).metin()));
                sahne(QStringLiteral("öğretmen: seçili"));
                // Monday hour 1 is one of the fixture's timetable entries for every teacher, and
                // the class selection window must open for it.
                e->ders_duzenle_ac(QStringLiteral("PAZARTESİ"), QStringLiteral("1"));
                EXPECT_TRUE(acik(QStringLiteral("Sınıf Seçimi")));
                sahne(QStringLiteral("öğretmen: sınıf seçimi"));
                if (e->dialog_duzenle()) e->dialog_duzenle()->close();
            }
            acilirlari_kapat();
            ana->show_salon_tasarim();
            sahne(QStringLiteral("salon"));
            acilirlari_kapat();
            ana->show_sinav_programi();
            sahne(QStringLiteral("takvim"));
            if (auto* e = bul<SinavProgramiEkrani>(ana.get())) {
                // Loads the calendar saved at the start of the test, then opens the PDF options
                // window from that calendar's sessions and classes.
                e->kayitli_program_secildi(QStringLiteral("I. Dönem 1. Yazılı Sınav Takvimi"));
                sahne(QStringLiteral("takvim: kayıtlı takvim"));
                auto* p = pdf_secim_penceresi_ac(e, e->takvim().oturumlar(), e->takvim().siniflar(),
                                                e->takvim().aktif_program_adi().value_or(""));
                EXPECT_TRUE(acik(QStringLiteral("Seçimli PDF Hazırla")));
                sahne(QStringLiteral("takvim: PDF seçenekleri"));
                if (p) p->close();
                // ACIK_KALMA_MS keeps these notifications open while the scenes are measured.
                e->surukle_motoru->goster_mini_uyari(QStringLiteral("Başarılı"),
                                                     QStringLiteral("Sınav yerleşimi başarıyla değiştirildi."), ACIK_KALMA_MS);
                sahne(QStringLiteral("takvim: küçük bildirim"));
                e->goster_otomatik_kapanan_uyari(
                    QStringLiteral("Geri Alındı"),
                    QStringLiteral("Son yapılan değişiklik geri alındı.\nTakvim önceki haline döndü."), ACIK_KALMA_MS);
                sahne(QStringLiteral("takvim: bildirim"));
                // Full screen is checked once during the switch and once after 100 ms of timers.
                // It is then toggled back and given the same time.
                e->toggle_fullscreen();
                sahne(QStringLiteral("takvim: tam ekrana geçiş"));
                test::zamanlayicilar_calissin(100);
                sahne(QStringLiteral("takvim: tam ekran"));
                e->toggle_fullscreen();
                test::zamanlayicilar_calissin(100);
            }
            acilirlari_kapat();
            ana->show_dagitim_ekrani();
            sahne(QStringLiteral("dağıtım"));
            // Ticks only the 9- classes and selects the course item starting with the given
            // prefix; the last matching item wins. It adds that to the basket and starts. The
            // progress window must appear, and the test waits until the report window exists.
            if (auto* e = bul<DagitimEkrani>(ana.get()); e && !dagitim_yapildi) {
                // Bir kez gerçek dağıtım: ilerleme penceresi ve sonuç raporu.
                for (QCheckBox* k : e->sinif_kutulari()) k->setChecked(k->text().startsWith(QStringLiteral("9-")));
                for (int i = 0; i < e->ders_menusu()->count(); ++i)
                    if (e->ders_menusu()->itemText(i).startsWith(QStringLiteral("TÜRK DİLİ VE EDEBİYATI (Z")))
                        e->ders_menusu()->setCurrentIndex(i);
                e->sepete_ekle_butonu()->click();
                sahne(QStringLiteral("dağıtım: sepet"));
                e->baslat_butonu()->click();
                EXPECT_TRUE(acik(QStringLiteral("Dağıtım Yapılıyor...")));
                sahne(QStringLiteral("dağıtım: ilerleme"));
                bekle([&] { return e->rapor_penceresi() != nullptr; });
                sahne(QStringLiteral("dağıtım: sonuç raporu"));
                if (e->rapor_penceresi()) e->rapor_penceresi()->close();
                dagitim_yapildi = true;
            }
            acilirlari_kapat();
            ana->show_rapor_ekrani();
            sahne(QStringLiteral("belgeler"));
            if (auto* e = bul<RaporEkrani>(ana.get())) {
                // The record buttons fill in later, so the test waits for them, then opens the
                // first record and waits for a table named yoklama_tablosu.
                bekle([&] { return !e->kayit_butonlar.empty(); });
                e->kayit_butonlar.begin()->second->click();
                // Tablolar dilim dilim çizilir.
                bekle([&] { return !e->findChildren<QTableWidget*>(QStringLiteral("yoklama_tablosu")).isEmpty(); });
                test::zamanlayicilar_calissin(50);
                auto* sekme = bul<QTabWidget>(e);
                // Each tab of the first tab widget under the screen is made current and checked in
                // turn.
                for (int i = 0; sekme && i < sekme->count(); ++i) {
                    sekme->setCurrentIndex(i);
                    sahne(QStringLiteral("belgeler: ") + sekme->tabText(i));
                }
                // The supervisor editor's title carries the current report name; afterwards the
                // editor is closed by matching its title prefix.
                e->ac_gozetmen_guncelle();
                EXPECT_TRUE(acik(QStringLiteral("Gözetmenleri Güncelle - ") + e->current_report_name));
                sahne(QStringLiteral("belgeler: gözetmen düzenleyicisi"));
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("Gözetmenleri Güncelle"))) w->close();
            }
            acilirlari_kapat();
            ana->show_kisisel_sinav();
            sahne(QStringLiteral("sınav kağıdı"));
            if (auto* e = bul<KisiselSinavEkrani>(ana.get())) {
                vt::Baglanti db;
                // Any past distribution is selected when one exists; the branch is skipped when
                // the table is empty.
                const auto satir = db.sorgula("SELECT kayit_adi FROM gecmis_dagitimlar LIMIT 1");
                if (!satir.empty()) {
                    e->dagitim_sec(QString::fromStdString(satir.at(0).at(0).metin()));
                    sahne(QStringLiteral("sınav kağıdı: dağıtım seçili"));
                }
            }
            acilirlari_kapat();
            ana->show_sistem_ayarlari();
            sahne(QStringLiteral("sistem ve destek"));

            // ---- açılır pencereler
            acilirlari_kapat();
            // Each of the three information popups is opened, checked and closed.
            for (auto* ac : {&gizlilik_popup_ac, &iletisim_popup_ac, &lisans_sozlesmesi_popup_ac}) {
                QDialog* p = ac(ana.get());
                sahne(QStringLiteral("bilgi penceresi"));
                if (p) p->close();
            }
            // A null result means the year-change window did not open, and this step is skipped.
            if (AkilliToplevel* p = yil_devri_hazirligi_baslat(ana.get())) {
                EXPECT_TRUE(acik(QStringLiteral("Yeni Dönem Hazırlığı")));
                sahne(QStringLiteral("yeni dönem"));
                p->close();
            }
            {
                EkranBaglami b;
                b.ana_pencere = ana.get();
                // The update notice is checked both as optional and as mandatory; every window
                // except the main one is closed in between.
                for (const bool zorunlu : {false, true}) {
                    guncelleme_bildirimi::guncelleme_bildirimi_goster(b, QStringLiteral("1.1.0.0"), zorunlu,
                                                                      QStringLiteral("https://example.invalid"),
                                                                      QStringLiteral("Yeni sürümde hata düzeltmeleri."));
                    sahne(QStringLiteral("güncelleme bildirimi"));
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w != ana.get() && w->isVisible()) w->close();
                }
            }
            // hepsi does not run here; the capturer's observer checks each box, so the scene name
            // is set directly. Each of the four types is shown once with a long two-line text and
            // once with a short text aligned left.
            for (const char* tip : {"info", "error", "warning", "askyesno"}) {
                d.sahne = on + QStringLiteral(" | mesaj kutusu ") + QString::fromLatin1(tip);
                ozel_mesaj_kutusu(QStringLiteral("Kaydedilmemiş Değişiklikler"),
                                  QStringLiteral("Takvimde kaydedilmemiş değişiklikler var.\nKaydetmeden çıkmak "
                                                 "istediğinize emin misiniz? Bu işlem geri alınamaz."),
                                  QString::fromLatin1(tip));
                ozel_mesaj_kutusu(QStringLiteral("Rapor"), QStringLiteral("Giren: 118\nKapasite: 120"),
                                  QString::fromLatin1(tip), QStringLiteral("left"));
            }
            {
                using namespace kit::uyari_varyantlari;
                // All 11 variants times five titles gives 55 notifications, each deleted right
                // after its check.
                for (const kit::UyariVaryanti* v : {&DERS_YONETIM, &OGRENCI_YONETIM, &OGRETMEN_YONETIM, &SALON_TASARIM,
                                                    &RAPOR, &GOZETMEN_GUNCELLE, &DAGITIM, &KISISEL_SINAV,
                                                    &SISTEM_AYARLARI, &ANA_PANO, &SINAV_PROGRAMI})
                    for (const char* baslik : {"Başarılı", "Hata", "Bilgi", "Uyarı", "Kapasite Yetersiz"}) {
                        auto* u = kit::otomatik_uyari_goster(
                            ana.get(), *v, QString::fromUtf8(baslik),
                            QStringLiteral("Sınava girecek toplam 112 öğrenci var ancak seçili salonların toplam "
                                           "kapasitesi 84.\n\nLütfen daha fazla salon seçin."),
                            ACIK_KALMA_MS);
                        sahne(QStringLiteral("bildirim ") + QString::fromUtf8(baslik));
                        delete u;
                    }
            }
            // These notifications are found by object name and deleted after each check.
            for (const char* baslik : {"Başarılı", "Hata", "Bilgi", "Uyarı"}) {
                akilli_bildirim(QString::fromUtf8(baslik),
                                QStringLiteral("Salon oturma planları başarıyla oluşturuldu ve Arsiv klasörüne kaydedildi."),
                                ACIK_KALMA_MS);
                sahne(QStringLiteral("belge bildirimi ") + QString::fromUtf8(baslik));
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QStringLiteral("akilliBildirim")) delete w;
            }
            // Preparing the blank form template must show a "Başarılı" notification, which is then
            // deleted by object name.
            form_taslagi_hazirla();
            EXPECT_TRUE(acik(QStringLiteral("Başarılı")));
            sahne(QStringLiteral("boş şablon bildirimi"));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("formTaslagiBildirimi")) delete w;
            // Gerçek akışı bu testte açılmayan ilerleme pencereleri, kullanan
            // ekranların ayarlarıyla (ders programı içe aktarma, sınav kağıdı
            // işi, takvim üretimi).
            const kit::IlerlemeAyarlari ders_programi = kit::ice_aktarma_penceresi(
                QStringLiteral("Ders Programı Çözümleniyor...\nBu işlem müfredat, öğretmen ve dersleri senkronize eder."));
            const kit::IlerlemeAyarlari liste_yukleme = kit::ice_aktarma_penceresi(
                QStringLiteral("Öğrenci Listesi Okunuyor...\nSınıflar ve öğrenciler sisteme aktarılıyor."));
            const kit::IlerlemeAyarlari liste_guncelleme = kit::ice_aktarma_penceresi(
                QStringLiteral("Öğrenci Listesi Okunuyor...\nÖğrenciler okul numarasına göre güncelleniyor."));
            // The paper and calendar progress settings are filled field by field; kagit uses two
            // text lines and a determinate bar, and takvim is modal with its own size, font size
            // and colour.
            kit::IlerlemeAyarlari kagit;
            kagit.baslik = QStringLiteral("Sınav Kağıtları Hazırlanıyor...");
            kagit.metin = QStringLiteral("9-A MATEMATİK: ABDURRAHMAN ABDULKADİROĞLU (28/112)");
            kagit.detay_metni = QStringLiteral("Optik/Sınav Kağıtları Basılıyor...\nLütfen bekleyin.");
            kagit.iki_metin = true;
            kagit.cubuk = kit::IlerlemeCubugu::Belirli;
            kagit.boyut = QSize(450, 180);
            kit::IlerlemeAyarlari takvim;
            takvim.baslik = QStringLiteral("Takvim Oluşturuluyor...");
            takvim.metin = QStringLiteral("Ortak Sınav Takvimi Hazırlanıyor\nLütfen Bekleyin...");
            takvim.modal = true;
            takvim.boyut = QSize(380, 150);
            takvim.yazi_boyutu = 14;
            takvim.yazi_rengi = QStringLiteral("#d48c00");
            for (const auto& a : {ders_programi, liste_yukleme, liste_guncelleme, kagit, takvim}) {
                auto* p = kit::ilerleme_penceresi(ana.get(), a);
                // The scene name is the first text line plus the first 12 characters of the
                // second; a text with no newline adds an empty second part.
                sahne(QStringLiteral("ilerleme ") + a.metin.section(QLatin1Char('\n'), 0, 0) + QLatin1Char(' ') +
                      a.metin.section(QLatin1Char('\n'), 1, 1).left(12));
                delete p;
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != ana.get() && w->isVisible()) w->close();
            // The main window is destroyed before background work is awaited, and isleri_bekle
            // must finish within test::BEKLEME_SINIRI_MS.
            ana.reset();
            EXPECT_TRUE(arka_plan::isleri_bekle(test::BEKLEME_SINIRI_MS));
            QApplication::processEvents();
            testing::internal::GetCapturedStdout();
        }
    }
    pdf_acici_kur(eski_acici);
    masaustu::acici_ayarla({});
    // Each capturer must have seen at least one item, which shows that the popups above went
    // through them.
    EXPECT_GT(kutular.sayi(), 0);
    EXPECT_GT(uyarilar.sayi(), 0);
    EXPECT_GT(ilerlemeler.sayi(), 0);
    // Prints the number of findings from every pass, then each finding on its own line.
    EXPECT_TRUE(d.bulgular.isEmpty()) << d.bulgular.size() << " kesik metin:\n"
                                      << d.bulgular.join(QLatin1Char('\n')).toStdString();
}
