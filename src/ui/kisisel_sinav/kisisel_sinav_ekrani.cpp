/*
 * Lets the user pick a saved seating distribution, then one of its exam keys, load a blank exam
 * PDF for that key, place a student-info box and an exam-detail box on the preview of its first
 * page, and save these as a template for that distribution and key; finally it produces every exam
 * paper in the background. Control runs from the distribution buttons (dagitim_sec) to the course
 * buttons built by ders_anahtarlari (ders_sec), which load any stored template and start
 * pdf_ekrana_bas. The preview is rendered off the UI thread and guarded by onizleme_nesli_, so a
 * result that arrives after the canvas was cleared is dropped. Mouse events on the view's viewport
 * reach eventFilter, whose on_press/on_drag/on_release keep the two boxes inside the first page
 * and store them as fractions of its size. pdf_birlestir_baslat_ui hands snapshot copies of the
 * selection to kagit::sinav_kagitlarini_bas on a worker and sends every progress, success and
 * error step back to the UI thread.
 */
#include "ui/kisisel_sinav/kisisel_sinav_ekrani.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/pencere_kiti.h"
#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "ui/raporlar/arsiv_listesi.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/yollar.h"
#include "veritabani/sablon_kayitlari/sablon_kayitlari.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

namespace {

// The variable exists only so that the registration call runs during static initialization; the
// factory ignores the screen context and passes only the master window to the constructor.
const bool kayit = ekran_kaydet("kisisel", [](QWidget* master, EkranBaglami&) { return new KisiselSinavEkrani(master); });

// Short helper that turns a colour pair into the colour name inserted into the stylesheets below.
QString rk(const renkler::RenkCifti& c) { return renkler::ad(c); }

QString buton_renkleri(const QString& zemin, const QString& yazi, const QString& hover = {}) {
    // When no hover colour is given, the hover rule reuses the background, so the button shows no
    // visible change under the mouse.
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border-radius: 6px; padding: 4px; }"
                          "QPushButton:hover { background-color: %3; }")
        .arg(zemin, yazi, hover.isEmpty() ? zemin : hover);
}

// Sayfa numaraları (0'dan) okunuşuyla: "1.", "1. ve 3.", "1., 2. ve 4.".
QString yarim_sayfa_listesi(const std::vector<int>& sayfalar) {
    // Each zero-based page index becomes its one-based ordinal, e.g. {0, 2} gives "1." and "3.".
    QStringList n;
    for (int s : sayfalar) n << QString::number(s + 1) + QLatin1Char('.');
    // Zero or one entry needs no joining word: an empty list gives an empty string, {4} gives
    // "5.".
    if (n.size() < 2) return n.join(QString());
    // For {0, 1, 3} the last item "4." is taken off and the rest are joined with commas, giving
    // "1., 2. ve 4.".
    const QString son = n.takeLast();
    return n.join(QStringLiteral(", ")) + QStringLiteral(" ve ") + son;
}

QString sinav_etiketi(bool gozetmen) {
    // The same text is used when the exam box is first drawn and when the supervisor checkbox is
    // toggled, so both paths always agree on the label's line count.
    return gozetmen ? QStringLiteral("Sınav Tarihi:\nSınav Salonu:\nGözetmenin Adı") : QStringLiteral("Sınav Tarihi:\nSınav Salonu:");
}

// std::endl flushes, so the line reaches stderr at once even if the program stops soon after.
void konsol(const std::string& satir) { std::cerr << satir << std::endl; }

}  // namespace

// master_ is kept only as the parent for the progress window; the widget's own parent is the
// second argument.
KisiselSinavEkrani::KisiselSinavEkrani(QWidget* master, QWidget* ust) : QWidget(ust), master_(master) {
    setObjectName(QStringLiteral("KisiselSinavEkrani"));
    // The layout must exist first, because dagitimlari_yukle adds its buttons to dagitim_listesi_,
    // which arayuzu_kur creates.
    arayuzu_kur();
    dagitimlari_yukle();
}

KisiselSinavEkrani::~KisiselSinavEkrani() = default;

void KisiselSinavEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    // All timed notices of this screen use the same variant, so they look alike everywhere on it.
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::KISISEL_SINAV, baslik, mesaj, sure);
}

// ---------------------------------------------------------------- arayüz

void KisiselSinavEkrani::arayuzu_kur() {
    const QString metin = rk(renkler::RENK_METIN_ANA);
    // Column 0 holds the distributions (180 px), column 1 the course templates (270 px), and
    // column 2 stretches for the preview; both rows share the height equally.
    auto* izgara = new QGridLayout(this);
    izgara->setContentsMargins(10, 10, 10, 10);
    izgara->setSpacing(10);
    izgara->setColumnMinimumWidth(0, 180);
    izgara->setColumnMinimumWidth(1, 270);
    izgara->setColumnStretch(2, 1);
    izgara->setRowStretch(0, 1);
    izgara->setRowStretch(1, 1);

    // Builds one titled panel with a scrolling card inside; the card's layout is handed back
    // through the reference parameter, so dagitim_listesi_ and ders_listesi_ end up pointing at
    // the scrolled content, while the returned outer layout lets the caller add widgets below the
    // scroll area.
    auto panel_kur = [&](const QString& baslik, int genislik, QVBoxLayout*& liste) {
        auto* p = new QFrame(this);
        p->setObjectName(QStringLiteral("panel"));
        p->setFixedWidth(genislik);
        p->setStyleSheet(QStringLiteral("QFrame#panel { background-color: %1; border-radius: 10px; }").arg(rk(renkler::RENK_SOL_PANEL)));
        auto* d = new QVBoxLayout(p);
        auto* b = new QLabel(baslik, p);
        b->setFont(kit::yazi_tipi(14, true));
        b->setStyleSheet(QStringLiteral("color: %1;").arg(metin));
        b->setAlignment(Qt::AlignCenter);
        d->addWidget(b);
        auto* alan = new QScrollArea(p);
        alan->setWidgetResizable(true);
        alan->setFrameShape(QFrame::NoFrame);
        auto* ic = new QWidget;
        ic->setObjectName(QStringLiteral("kart"));
        ic->setStyleSheet(QStringLiteral("QWidget#kart { background-color: %1; border-radius: 5px; }").arg(rk(renkler::RENK_KART)));
        liste = new QVBoxLayout(ic);
        liste->setAlignment(Qt::AlignTop);
        liste->setContentsMargins(4, 4, 4, 4);
        alan->setWidget(ic);
        d->addWidget(alan, 1);
        return std::make_pair(p, d);
    };

    auto [p1, d1] = panel_kur(QStringLiteral("1. Dağıtım Seçin"), 180, dagitim_listesi_);
    izgara->addWidget(p1, 0, 0);
    auto [p2, d2] = panel_kur(QStringLiteral("2. Ders Şablonu Ayarlayın"), 270, ders_listesi_);
    // The run button goes into the outer layout of panel 2, so it stays under the course list and
    // does not scroll with it.
    btn_calistir_ = new QPushButton(QStringLiteral("Tüm Sınav Kağıtlarını\nPDF Olarak Hazırla"), p2);
    btn_calistir_->setFixedHeight(55);
    btn_calistir_->setFont(kit::yazi_tipi(13, true));
    btn_calistir_->setStyleSheet(buton_renkleri(QStringLiteral("#d48c00"), QStringLiteral("white"), QStringLiteral("#b07500")));
    // The handler returns at once if no distribution is loaded or a job already holds the button's
    // lock.
    connect(btn_calistir_, &QPushButton::clicked, this, [this] { pdf_birlestir_baslat_ui(); });
    d2->addWidget(btn_calistir_);
    izgara->addWidget(p2, 0, 1);

    // Arşiv paneli.
    auto* arsiv_panel = new QFrame(this);
    // The archive panel sits in row 1 under the two list panels and spans both of their columns.
    auto* ad = new QVBoxLayout(arsiv_panel);
    ad->setContentsMargins(0, 0, 0, 0);
    auto* ab = new QHBoxLayout;
    auto* ikon = new QLabel(arsiv_panel);
    kit::resmi_bagla(ikon, ikon_uret(QString(QChar(0xE1DA)), 16, 22, IkonRengi(renkler::RENK_METIN_ANA)));
    auto* at = new QLabel(QStringLiteral(" Arşiv Yönetimi"), arsiv_panel);
    at->setFont(kit::yazi_tipi(14, true));
    at->setStyleSheet(QStringLiteral("color: %1;").arg(metin));
    ab->addWidget(ikon);
    ab->addWidget(at);
    ab->addStretch(1);
    ad->addLayout(ab);
    sekmeler_ = new QTabWidget(arsiv_panel);
    sekmeler_->setStyleSheet(QStringLiteral("QTabWidget::pane { background: %1; } QTabBar::tab { color: %2; padding: 4px 10px; }"
                                            "QTabBar::tab:selected { background: #1f538d; color: white; }")
                                 .arg(rk(renkler::RENK_ANA_ARKAPLAN), metin));
    sekme_arsiv_ = new QWidget;
    sekme_kagitlar_ = new QWidget;
    sekmeler_->addTab(sekme_arsiv_, QStringLiteral("Arşiv"));
    sekmeler_->addTab(sekme_kagitlar_, QStringLiteral("Sınav Kağıtları"));
    ad->addWidget(sekmeler_, 1);
    izgara->addWidget(arsiv_panel, 1, 0, 1, 2);
    // The same list object fills both tabs; after papers are produced, the success path refills
    // only the exam-papers tab from the same folder.
    arsiv_ = new ArsivListesi(this);
    // Liste kendi hatalarını yakalar: okunamayan klasör boş klasör satırını gösterir.
    arsiv_->klasor_icerigi_doldur(sekme_arsiv_, QString::fromStdString(ARSIV_GENEL()));
    arsiv_->klasor_icerigi_doldur(sekme_kagitlar_, QString::fromStdString(ARSIV_KAGITLAR()));

    // Önizleme paneli.
    auto* onizleme = new QFrame(this);
    // The preview panel spans both grid rows in the stretching third column, so the canvas gets
    // most of the window.
    auto* od = new QVBoxLayout(onizleme);
    od->setContentsMargins(0, 0, 0, 0);
    baslik_ = new QLabel(QStringLiteral("Lütfen Sol Taraftan Bir Ders Seçin"), onizleme);
    baslik_->setFont(kit::yazi_tipi(16, true));
    baslik_->setStyleSheet(QStringLiteral("color: %1;").arg(metin));
    od->addWidget(baslik_);
    auto* satir1 = new QHBoxLayout;
    btn_yukle_ = new QPushButton(QStringLiteral("PDF Sınav Kağıdı Yükle"), onizleme);
    btn_yukle_->setStyleSheet(buton_renkleri(QStringLiteral("#1f538d"), QStringLiteral("white"), QStringLiteral("#143d66")));
    btn_kaydet_ = new QPushButton(QStringLiteral("Şablonu Kaydet"), onizleme);
    btn_sil_ = new QPushButton(QStringLiteral("Şablonu Sil"), onizleme);
    for (auto* b : {btn_yukle_, btn_kaydet_, btn_sil_}) satir1->addWidget(b, 1);
    od->addLayout(satir1);
    auto* satir2 = new QHBoxLayout;
    btn_ogr_ = new QPushButton(QStringLiteral("1. Öğrenci Bilgi Alanı Belirle"), onizleme);
    btn_sinav_ = new QPushButton(QStringLiteral("2. Sınav Detay Alanı Belirle"), onizleme);
    satir2->addWidget(btn_ogr_, 1);
    satir2->addWidget(btn_sinav_, 1);
    od->addLayout(satir2);
    chk_gozetmen_ = new QCheckBox(QStringLiteral("Sınav Detay Alanına Gözetmen Bilgisini Ekle"), onizleme);
    chk_gozetmen_->setFont(kit::yazi_tipi(11, true));
    // Checked by default, so a new exam box carries the three-line label with the supervisor's
    // name unless the user turns it off.
    chk_gozetmen_->setChecked(true);
    chk_gozetmen_->setStyleSheet(QStringLiteral("color: %1;").arg(metin));
    od->addWidget(chk_gozetmen_);
    sahne_ = new QGraphicsScene(this);
    tuval_ = new QGraphicsView(sahne_, onizleme);
    tuval_->setBackgroundBrush(QColor(rk(renkler::RENK_KART)));
    tuval_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tuval_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tuval_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tuval_->viewport()->setCursor(Qt::CrossCursor);
    // Press, drag, release and wheel events on the view's viewport go through eventFilter, which
    // turns them into scene coordinates for the box handlers.
    tuval_->viewport()->installEventFilter(this);
    od->addWidget(tuval_, 1);
    izgara->addWidget(onizleme, 0, 2, 2, 1);

    connect(btn_yukle_, &QPushButton::clicked, this, [this] { pdf_sec(); });
    connect(btn_kaydet_, &QPushButton::clicked, this, [this] { sablon_kaydet(); });
    connect(btn_sil_, &QPushButton::clicked, this, [this] { sablon_sil(); });
    connect(btn_ogr_, &QPushButton::clicked, this, [this] { mod_sec(QStringLiteral("ogr")); });
    connect(btn_sinav_, &QPushButton::clicked, this, [this] { mod_sec(QStringLiteral("sinav")); });
    connect(chk_gozetmen_, &QCheckBox::toggled, this, [this] { guncelle_sinav_etiketi(); });
    // An empty mode means no box is being placed, and both area buttons are painted without the
    // white marker border.
    mod_sec(QString());
    // Until a course is picked, no preview action is possible.
    onizleme_butonlari(false, false, false, false);
}

// Only the save and delete buttons get a dull style when disabled; the two area buttons keep the
// colours set by mod_sec and change only their enabled state.
void KisiselSinavEkrani::onizleme_butonlari(bool yukle, bool alanlar, bool kaydet, bool sil) {
    const QString sonuk = buton_renkleri(rk(renkler::RENK_ANA_ARKAPLAN), rk(renkler::RENK_METIN_SONUK));
    btn_yukle_->setEnabled(yukle);
    btn_ogr_->setEnabled(alanlar);
    btn_sinav_->setEnabled(alanlar);
    btn_kaydet_->setEnabled(kaydet);
    btn_kaydet_->setStyleSheet(kaydet ? buton_renkleri(QStringLiteral("#d48c00"), QStringLiteral("white"), QStringLiteral("#b07500")) : sonuk);
    btn_sil_->setEnabled(sil);
    btn_sil_->setStyleSheet(sil ? buton_renkleri(QStringLiteral("#ae3a3a"), QStringLiteral("white"), QStringLiteral("#8c2e2e")) : sonuk);
}

// Read-only accessors used from outside the screen; both lookups return null for an unknown key.
QString KisiselSinavEkrani::baslik_metni() const { return baslik_->text(); }

QPushButton* KisiselSinavEkrani::ders_butonu(const QString& anahtar) const {
    auto it = ders_butonlari_.find(anahtar);
    // Each entry maps an exam key to its button and whether a template was found for it when the
    // list was built.
    return it == ders_butonlari_.end() ? nullptr : it->second.first;
}
QPushButton* KisiselSinavEkrani::dagitim_butonu(const QString& ad) const {
    auto it = dagitim_butonlari_.find(ad);
    return it == dagitim_butonlari_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- kurallar

std::vector<std::string> KisiselSinavEkrani::ders_anahtarlari(const DagitimKaydi& kayit) {
    // Walks every visible room's occupied seats and keeps each exam key once, in first-seen order,
    // before sorting.
    std::vector<std::string> anahtarlar;
    std::set<std::string> gorulen;
    for (const KayitliSalon& salon : kayit.salonlar()) {
        if (salon.gizli_mi()) continue;
        for (const KayitliKoltuk& koltuk : salon.koltuklar) {
            if (!koltuk.dolu()) continue;
            const std::string a = kagit::sinav_anahtari(koltuk.ogr->sinif_adi(), koltuk.ogr->ders);
            if (gorulen.insert(a).second) anahtarlar.push_back(a);
        }
    }
    // The sort key is (leading number, Turkish collation of the rest): a key like "9 B Fizik"
    // gives (9, "B Fizik") and sorts before "10 A Kimya" with (10, ...); a key whose first word is
    // not all digits gets 999 and goes after the numbered ones.
    auto sira = [](const std::string& a) {
        const auto bosluk = a.find(' ');
        const std::string bas = a.substr(0, bosluk);
        const std::string kalan = bosluk == std::string::npos ? "" : a.substr(bosluk + 1);
        // At most 18 digits always fits in a long long, so std::stoll cannot overflow; a longer
        // digit run is treated as a non-number and gets 999.
        const bool sayi = !bas.empty() && bas.size() <= 18 && std::all_of(bas.begin(), bas.end(), [](char c) { return c >= '0' && c <= '9'; });
        return std::make_pair(sayi ? std::stoll(bas) : 999LL, turkce_siralama(kalan));
    };
    // stable_sort keeps the first-seen seat order among keys that compare equal.
    std::stable_sort(anahtarlar.begin(), anahtarlar.end(), [&](const auto& x, const auto& y) { return sira(x) < sira(y); });
    return anahtarlar;
}

QString KisiselSinavEkrani::ders_buton_metni(const QString& anahtar, bool hazir, bool* kucuk) {
    QString gosterim = anahtar;
    bool uzun = false;
    // Only texts over 26 characters are split: the word count is halved, so five words give two on
    // the first line and three on the second; a single long word has yari 0 and stays on one line.
    if (anahtar.size() > 26) {
        const QStringList kelimeler = anahtar.split(QLatin1Char(' '));
        const int yari = int(kelimeler.size()) / 2;
        if (yari >= 1) {
            gosterim = kelimeler.mid(0, yari).join(QLatin1Char(' ')) + QLatin1Char('\n') + kelimeler.mid(yari).join(QLatin1Char(' '));
            uzun = true;
        }
    }
    // The caller reads this flag to use an 11 pt font instead of 12 pt for the two-line text.
    if (kucuk) *kucuk = uzun;
    // A ready key gets a check-mark prefix; a missing one gets an X and an extra "(PDF Yok)" line.
    return hazir ? QStringLiteral("✓ ") + gosterim : QStringLiteral("X ") + gosterim + QStringLiteral("\n(PDF Yok)");
}

bool KisiselSinavEkrani::sablon_var_mi(const std::string& anahtar) const {
    // Needs a selected distribution, since the optional name is dereferenced; dagitim_sec sets it
    // before calling, and pdf_sec checks it first.
    return sablon_kayitlari::sablon_var_mi(secili_dagitim_adi_->toStdString(), anahtar);
}

// ---------------------------------------------------------------- seçimler

void KisiselSinavEkrani::dagitimlari_yukle() {
    try {
        // One left-aligned transparent button per saved record; the button is also stored by name
        // so dagitim_butonu can find it when a distribution is reselected by name.
        for (const auto& k : YerlesimKayitlari::kayit_listesi()) {
            const QString ad = QString::fromStdString(k.kayit_adi);
            auto* b = new QPushButton(ad);
            b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; text-align: left; padding: 4px; }")
                                 .arg(rk(renkler::RENK_METIN_ANA)));
            connect(b, &QPushButton::clicked, this, [this, ad, b] { dagitim_sec(ad, b); });
            dagitim_listesi_->addWidget(b);
            // A repeated record name replaces the map entry, but both buttons stay in the layout.
            dagitim_butonlari_[ad] = b;
        }
    } catch (const std::exception& e) {
        // Boş liste "kayıtlı dağıtım yok" gibi görünmesin.
        konsol(std::string("Dağıtımlar okunamadı: ") + e.what());
        hata_goster(QStringLiteral("Hata"), QStringLiteral("Kayıtlı dağıtımlar okunamadı:\n") + QString::fromUtf8(e.what()));
    }
}

void KisiselSinavEkrani::dagitim_sec(const QString& ad, QPushButton* buton) {
    // Everything tied to the previous selection is reset first, and tuvali_temizle also advances
    // the preview generation, so a render still running for the old course is ignored.
    secili_dagitim_adi_ = ad;
    dagitim_verisi_.reset();
    secili_ders_.reset();
    pdf_yolu_.reset();
    tuvali_temizle();
    baslik_->setText(QStringLiteral("Lütfen Ders Seçin"));
    onizleme_butonlari(false, false, false, false);
    for (auto& [_, b] : dagitim_butonlari_)
        b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; text-align: left; padding: 4px; }")
                             .arg(rk(renkler::RENK_METIN_ANA)));
    // When called by name after saving or deleting a template, no button is passed and it is
    // looked up in the map.
    if (!buton) buton = dagitim_butonu(ad);
    if (buton)
        buton->setStyleSheet(QStringLiteral("QPushButton { background: #1f538d; color: white; text-align: left; padding: 4px; }"));
    // Old course buttons are deleted through the event loop instead of at once, so none is
    // destroyed while an event for it is still being delivered.
    for (auto& [_, b] : ders_butonlari_) b.first->deleteLater();
    ders_butonlari_.clear();
    dersler_listesi_.clear();
    try {
        auto kayit = YerlesimKayitlari::dagitim_kaydini_adla_getir(ad.toStdString());
        // A record that no longer exists leaves an empty course list under the "Lütfen Ders Seçin"
        // heading.
        if (!kayit) return;
        // Held as a shared pointer to const so the paper job (see veri below) can keep this
        // snapshot while the user selects another distribution.
        dagitim_verisi_ = std::make_shared<const DagitimKaydi>(std::move(*kayit));
        dersler_listesi_ = ders_anahtarlari(*dagitim_verisi_);
        for (const std::string& a : dersler_listesi_) {
            const QString anahtar = QString::fromStdString(a);
            // Readiness is checked once per key here; after a save or delete the list is rebuilt
            // by calling dagitim_sec again.
            const bool hazir = sablon_var_mi(a);
            bool kucuk = false;
            auto* b = new QPushButton(ders_buton_metni(anahtar, hazir, &kucuk));
            b->setFont(kit::yazi_tipi(kucuk ? 11 : 12, true));
            b->setStyleSheet(hazir ? buton_renkleri(QStringLiteral("#2b9348"), QStringLiteral("white"))
                                   : buton_renkleri(rk(renkler::RENK_ANA_ARKAPLAN), rk(renkler::RENK_METIN_ANA)));
            connect(b, &QPushButton::clicked, this, [this, anahtar, b] { ders_sec(anahtar, b); });
            ders_listesi_->addWidget(b);
            // The stored readiness flag drives the button colours in ders_sec and the
            // missing-template list before producing papers.
            ders_butonlari_[anahtar] = {b, hazir};
        }
    } catch (const std::exception& e) {
        konsol(std::string("Dağıtım seçilemedi: ") + e.what());
        hata_goster(QStringLiteral("Hata"), QString::fromUtf8(e.what()));
    }
}

void KisiselSinavEkrani::ders_sec(const QString& anahtar, QPushButton* buton) {
    // Only uploading is enabled at first; delete is enabled later, and only if a stored template
    // with an existing PDF is found.
    secili_ders_ = anahtar;
    tuvali_temizle();
    baslik_->setText(QStringLiteral("'") + anahtar + QStringLiteral("' Sınavı İçin"));
    onizleme_butonlari(true, false, false, false);
    kutu_ogr_coords_.reset();
    kutu_sinav_coords_.reset();
    // All course buttons go back to green or neutral from their stored readiness, then the chosen
    // one is painted blue.
    for (auto& [_, b] : ders_butonlari_)
        b.first->setStyleSheet(b.second ? buton_renkleri(QStringLiteral("#2b9348"), QStringLiteral("white"))
                                        : buton_renkleri(rk(renkler::RENK_ANA_ARKAPLAN), rk(renkler::RENK_METIN_ANA)));
    if (!buton) buton = ders_butonu(anahtar);
    if (buton) buton->setStyleSheet(buton_renkleri(QStringLiteral("#1f538d"), QStringLiteral("white")));
    // Without a distribution there is no template to look up, so the screen stays at the
    // upload-only state.
    if (!secili_dagitim_adi_) return;
    try {
        const auto sablon = sablon_kayitlari::sablon_getir(secili_dagitim_adi_->toStdString(), anahtar.toStdString());
        if (!sablon) return;
        const QString yol = QString::fromStdString(sablon->pdf_yolu);
        // A stored path whose file is gone is treated as no template: upload stays enabled and
        // delete stays disabled.
        if (yol.isEmpty() || !QFileInfo(yol).isFile()) return;
        pdf_yolu_ = yol;
        // The stored boxes are kept as fractions and drawn only after the preview finishes, since
        // their scene position depends on the rendered first-page size.
        kutu_ogr_coords_ = kagit::kutu_oku(sablon->ogr_kutu);
        kutu_sinav_coords_ = kagit::kutu_oku(sablon->sinav_kutu);
        onizleme_butonlari(true, false, false, true);
        pdf_ekrana_bas();
    } catch (const std::exception& e) {
        // Okunamayan şablon "PDF yok" gibi görünmesin.
        konsol(std::string("Şablon okunamadı: ") + e.what());
        hata_goster(QStringLiteral("Hata"), QStringLiteral("Sınav kağıdı şablonu okunamadı:\n") + QString::fromUtf8(e.what()));
    }
}

void KisiselSinavEkrani::pdf_sec() {
    try {
        // The replacement question is asked only when a template already exists for this
        // distribution and course.
        if (secili_dagitim_adi_ && secili_ders_ && sablon_var_mi(secili_ders_->toStdString())) {
            if (!evet_hayir_sor(QStringLiteral("Şablon Mevcut"),
                                QStringLiteral("'") + *secili_ders_ +
                                    QStringLiteral("' dersi için zaten bir sınav kağıdı yüklenmiş.\n\n"
                                                   "Eskisini silip yeni bir sınav kağıdı yüklemek istiyor musunuz?")))
                return;
        }
        const QString yol = kit::acilacak_dosyayi_sec(
            this, {QStringLiteral("sinav_kagidi"), QStringLiteral("Boş Sınav Kağıdını Seçin"),
                   QStringLiteral("PDF Dosyası (*.pdf)"), {}});
        // An empty path means the dialog was cancelled; the current preview and boxes stay as they
        // are.
        if (yol.isEmpty()) return;
        pdf_yolu_ = yol;
        // Boxes from the previous PDF are dropped so they are not applied to a different page
        // layout; nothing is written to storage until Şablonu Kaydet.
        kutu_ogr_coords_.reset();
        kutu_sinav_coords_.reset();
        pdf_ekrana_bas();
    } catch (const std::exception& e) {
        konsol(std::string("PDF seçilemedi: ") + e.what());
        hata_goster(QStringLiteral("Hata"), QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------- önizleme

void KisiselSinavEkrani::tuvali_temizle() {
    // Bekleyen bir önizleme çiziminin sonucu bu tuvale artık çizilmez.
    ++onizleme_nesli_;
    // Clearing the scene deletes its items, so the box and label pointers are nulled; a first-page
    // size of zero makes olcek return 1.0 and makes on_press ignore clicks.
    onizleme_suruyor_ = false;
    sahne_->clear();
    rect_ogr_ = rect_sinav_ = nullptr;
    etiket_ogr_ = etiket_sinav_ = nullptr;
    surukle_.clear();
    sayfa_resimleri_.clear();
    first_page_width_ = first_page_height_ = 0;
    // A null rect gives the scene rect back to automatic sizing, so the scroll range no longer
    // covers the pages that were removed.
    sahne_->setSceneRect(QRectF());
}

// Scale against an 800 px reference width: a 1200 px first page gives 1.5, so box pens become 4
// px, labels 15 pt and a new box 330×90; with no page it is 1.0.
double KisiselSinavEkrani::olcek() const { return first_page_width_ ? first_page_width_ / 800.0 : 1.0; }

void KisiselSinavEkrani::pdf_ekrana_bas() {
    tuvali_temizle();
    if (!pdf_yolu_) return;
    // Pending layout requests are handled first so the viewport width read next reflects the
    // current window layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Pages are scaled to the viewport width minus 20; if the viewport is under 100 px wide, as
    // before it has been laid out, 600 px is used.
    int hedef = tuval_->viewport()->width() - 20;
    if (tuval_->viewport()->width() < 100) hedef = 600;
    // Dışarıdan gelen soru PDF'i okuyucu sürecinde çizilir (bellek ve süre
    // sınırlı; çökerse yalnız okuyucu düşer); okuyucu bitene kadar pencere
    // çalışır. Sonuç geldiğinde tuval o arada temizlendiyse (başka dağıtım,
    // ders ya da PDF seçildi) sonuç bırakılır.
    const std::uint64_t nesil = onizleme_nesli_;
    // The area buttons are disabled while rendering; their earlier state is remembered so an error
    // can restore it.
    const bool alanlar = btn_ogr_->isEnabled();
    onizleme_suruyor_ = true;
    btn_ogr_->setEnabled(false);
    btn_sinav_->setEnabled(false);
    auto hata = [this, nesil, alanlar](const std::string& metin) {
        // An error from a render that was superseded in the meantime is dropped, so it cannot show
        // a message for a PDF that is no longer selected.
        if (nesil != onizleme_nesli_) return;
        onizleme_suruyor_ = false;
        btn_ogr_->setEnabled(alanlar);
        btn_sinav_->setEnabled(alanlar);
        hata_goster(QStringLiteral("PDF Hatası"), QStringLiteral("PDF okunamadı:\n") + QString::fromStdString(metin));
    };
    const std::string yol = pdf_yolu_->toStdString();
    try {
        arka_plan::arka_planda_calistir(
            [yol, hedef]() -> std::optional<okuma_sureci::Onizleme> {
                okuma_sureci::Onizleme onizleme;
                try {
                    onizleme = okuma_sureci::onizleme_ciz(yol);
                } catch (const okuma_sureci::OkumaDurduruldu&) {
                    return std::nullopt;   // program kapanıyor: gösterilecek bir şey yok
                }
                for (QImage& ham : onizleme.sayfalar) {
                    // Height keeps the page ratio, rounded down: a 1240×1754 page at target 780
                    // gives floor(780·1754/1240) = 1103.
                    const int h = int(std::floor(double(hedef) * ham.height() / ham.width()));
                    ham = ham.scaled(hedef, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                }
                return onizleme;
            },
            this,
            [this, nesil](std::optional<okuma_sureci::Onizleme> sonuc) {
                // Results from an older generation are dropped; an empty result (reading stopped)
                // only clears the running flag.
                if (nesil != onizleme_nesli_) return;
                onizleme_suruyor_ = false;
                if (sonuc) onizlemeyi_ciz(std::move(sonuc->sayfalar), sonuc->toplam_sayfa, sonuc->yarim_sayfalar);
            },
            hata);
    } catch (const std::exception& e) {
        hata(arka_plan::hata_metni(e));
    }
}

void KisiselSinavEkrani::onizlemeyi_ciz(std::vector<QImage> sayfalar, int toplam, const std::vector<int>& yarim) {
    // Pages are stacked down from SAYFA_Y with a 10 px gap; only the first page's size becomes the
    // frame for the boxes, so boxes belong to page one.
    double y = SAYFA_Y;
    for (std::size_t i = 0; i < sayfalar.size(); ++i) {
        const QImage& resim = sayfalar[i];
        sayfa_resimleri_.push_back(resim);
        auto* p = sahne_->addPixmap(QPixmap::fromImage(resim));
        p->setPos(SAYFA_X, y);
        p->setZValue(0);
        if (i == 0) {
            first_page_width_ = resim.width();
            first_page_height_ = resim.height();
        }
        y += resim.height() + 10;
    }
    // The scene rect gets a 10 px margin on the right and bottom so the last page's edge is not
    // flush against the view border.
    sahne_->setSceneRect(sahne_->itemsBoundingRect().adjusted(0, 0, 10, 10));
    const double W = first_page_width_, H = first_page_height_;
    // Turns stored fractions into scene coordinates: x0 = 0.1 on a 780 px wide page lands at 78 +
    // SAYFA_X.
    auto yer = [&](const kagit::SablonKutusu& k) {
        return QRectF(QPointF(k.x0 * W + SAYFA_X, k.y0 * H + SAYFA_Y), QPointF(k.x1 * W + SAYFA_X, k.y1 * H + SAYFA_Y));
    };
    if (kutu_ogr_coords_) kutu_ciz(QStringLiteral("ogr"), yer(*kutu_ogr_coords_));
    if (kutu_sinav_coords_) kutu_ciz(QStringLiteral("sinav"), yer(*kutu_sinav_coords_));
    // The area buttons are re-enabled directly rather than from the value saved earlier, because a
    // page is now available to draw on.
    btn_ogr_->setEnabled(true);
    btn_sinav_->setEnabled(true);
    // Saving becomes possible for the freshly shown PDF, while delete keeps whatever state
    // ders_sec gave it.
    onizleme_butonlari(true, true, true, btn_sil_->isEnabled());
    // Önizlemenin sınırında kalan sayfalar çizilmedi, süre payını aşanlar
    // yarım çizildi: kullanıcı bilir.
    QStringList bilgi;
    // For example, 5 pages shown out of 12 produces the message about the first 5 of 12 pages.
    if (!sayfalar.empty() && static_cast<int>(sayfalar.size()) < toplam)
        bilgi << QStringLiteral("Önizlemede soru PDF'inin ilk %1 sayfası gösteriliyor (toplam %2 sayfa).")
                     .arg(sayfalar.size())
                     .arg(toplam);
    // One cut page uses the singular forms, several use the plural, with the ordinals built by
    // yarim_sayfa_listesi.
    if (!yarim.empty())
        bilgi << QStringLiteral("Soru PDF'inin %1 %2 çizimi çok uzun sürdüğü için önizlemede yarıda kesildi; %3 eksik "
                                "görünebilir.")
                     .arg(yarim_sayfa_listesi(yarim),
                          yarim.size() == 1 ? QStringLiteral("sayfasının") : QStringLiteral("sayfalarının"),
                          yarim.size() == 1 ? QStringLiteral("sayfa") : QStringLiteral("bu sayfalar"));
    if (!bilgi.isEmpty())
        goster_otomatik_kapanan_uyari(QStringLiteral("Bilgi"),
                                      bilgi.join(QLatin1Char(' ')) +
                                          QStringLiteral(" Sınav kağıtlarında bütün sayfalar yer alır."));
}

void KisiselSinavEkrani::kutu_ciz(const QString& tur, const QRectF& r) {
    // Pen width and label size follow the page scale, with floors of 2 px and 8 pt for small
    // previews.
    const double s = olcek();
    const bool ogr = tur == QLatin1String("ogr");
    const QColor renk_ = ogr ? QColor("green") : QColor("#1f538d");
    auto* kutu = sahne_->addRect(r, QPen(renk_, std::max(2, int(3 * s))));
    // Z order: pages at 0, the box at 1 and its label at 2, so the label stays readable on top of
    // the frame.
    kutu->setZValue(1);
    auto* etiket = sahne_->addText(ogr ? QStringLiteral("Öğrenci Adı Soyadı\nSınıfı:\nNo:") : sinav_etiketi(chk_gozetmen_->isChecked()));
    QFont f = kit::yazi_tipi(std::max(8, int(10 * s)), true);
    etiket->setFont(f);
    etiket->setDefaultTextColor(renk_);
    QTextOption secenek = etiket->document()->defaultTextOption();
    // The student label is left-aligned and the exam label right-aligned; kutuyu_tasi then pins
    // each one to the matching corner.
    secenek.setAlignment(ogr ? Qt::AlignLeft : Qt::AlignRight);
    etiket->document()->setDefaultTextOption(secenek);
    etiket->setZValue(2);
    (ogr ? rect_ogr_ : rect_sinav_) = kutu;
    (ogr ? etiket_ogr_ : etiket_sinav_) = etiket;
    // The label is placed by kutuyu_tasi rather than here, so first drawing and later moves use
    // one placement rule.
    kutuyu_tasi(tur, r.topLeft());
}

void KisiselSinavEkrani::kutuyu_tasi(const QString& tur, QPointF sol_ust) {
    const bool ogr = tur == QLatin1String("ogr");
    QGraphicsRectItem* kutu = ogr ? rect_ogr_ : rect_sinav_;
    QGraphicsTextItem* etiket = ogr ? etiket_ogr_ : etiket_sinav_;
    // Does nothing if that box has not been drawn yet; the size is kept and only the position
    // changes.
    if (!kutu) return;
    QRectF r = kutu->rect();
    r.moveTopLeft(sol_ust);
    kutu->setRect(r);
    if (etiket) {
        // Resetting the text width to -1 measures the label's natural width, which is then fixed
        // so the alignment applies within exactly that width.
        etiket->setTextWidth(-1);
        const double g = etiket->boundingRect().width();
        etiket->setTextWidth(g);
        // The student label sits 5 px in from the top-left corner; the exam label ends 5 px in
        // from the top-right corner.
        etiket->setPos(ogr ? QPointF(r.left() + 5, r.top() + 5) : QPointF(r.right() - 5 - g, r.top() + 5));
    }
}

QRectF KisiselSinavEkrani::kutu_yeri(const QString& tur) const {
    const QGraphicsRectItem* k = tur == QLatin1String("ogr") ? rect_ogr_ : rect_sinav_;
    // Returns a null rect when that box does not exist.
    return k ? k->rect() : QRectF();
}

void KisiselSinavEkrani::mod_sec(const QString& mod) {
    // "ogr" and "sinav" select which box a click places; any other value, such as the empty
    // string, disables placement in on_press.
    draw_mode_ = mod;
    btn_ogr_->setStyleSheet(buton_renkleri(QStringLiteral("#2b9348"), QStringLiteral("white")) +
                            (mod == QLatin1String("ogr") ? QStringLiteral("QPushButton { border: 2px solid white; }") : QString()));
    btn_sinav_->setStyleSheet(buton_renkleri(QStringLiteral("#1f538d"), QStringLiteral("white")) +
                              (mod == QLatin1String("sinav") ? QStringLiteral("QPushButton { border: 2px solid white; }") : QString()));
}

void KisiselSinavEkrani::guncelle_sinav_etiketi() {
    // Only runs when the exam box exists; the label is re-placed afterwards because its width
    // changes with the extra supervisor line.
    if (!etiket_sinav_ || !rect_sinav_) return;
    etiket_sinav_->setPlainText(sinav_etiketi(chk_gozetmen_->isChecked()));
    kutuyu_tasi(QStringLiteral("sinav"), rect_sinav_->rect().topLeft());
}

// ---------------------------------------------------------------- kutular

QRectF KisiselSinavEkrani::sinirla(QRectF r) const {
    // Keeps a box inside the first page with a KENAR margin on each side, only moving it and never
    // resizing; boxes are clamped against the first page even if the click is further down.
    const double min_x = SAYFA_X + KENAR, max_x = SAYFA_X + first_page_width_ - KENAR;
    const double min_y = SAYFA_Y + KENAR, max_y = SAYFA_Y + first_page_height_ - KENAR;
    if (r.left() < min_x) r.moveLeft(min_x);
    else if (r.right() > max_x) r.moveRight(max_x);
    if (r.top() < min_y) r.moveTop(min_y);
    else if (r.bottom() > max_y) r.moveBottom(max_y);
    return r;
}

void KisiselSinavEkrani::on_press(QPointF p) {
    // Clicks are ignored unless a mode is chosen and a page has been rendered.
    if (draw_mode_.isEmpty() || sayfa_resimleri_.empty() || first_page_width_ <= 0) return;
    const bool ogr = draw_mode_ == QLatin1String("ogr");
    QGraphicsRectItem* kutu = ogr ? rect_ogr_ : rect_sinav_;
    // The first click creates a 220×60 box, scaled with olcek, centred on the click point and
    // clamped into the page.
    if (!kutu) {
        const double s = olcek();
        QRectF r(0, 0, 220 * s, 60 * s);
        r.moveCenter(p);
        kutu_ciz(draw_mode_, sinirla(r));
        kutu = ogr ? rect_ogr_ : rect_sinav_;
    } else if (!(p.x() >= kutu->rect().left() && p.x() <= kutu->rect().right() && p.y() >= kutu->rect().top() &&
                 p.y() <= kutu->rect().bottom())) {
        // A click outside an existing box re-centres it on the click; a click inside leaves it
        // where it is so it can be dragged.
        QRectF r = kutu->rect();
        r.moveCenter(p);
        kutuyu_tasi(draw_mode_, sinirla(r).topLeft());
    }
    surukle_ = draw_mode_;
    // The offset between the click and the top-left corner lets the drag move the box without it
    // jumping under the cursor.
    surukle_farki_ = p - kutu->rect().topLeft();
}

void KisiselSinavEkrani::on_drag(QPointF p) {
    // Moves the box only while a press started a drag, keeping the grab offset and the page clamp.
    if (surukle_.isEmpty()) return;
    QGraphicsRectItem* kutu = surukle_ == QLatin1String("ogr") ? rect_ogr_ : rect_sinav_;
    if (!kutu) return;
    QRectF r = kutu->rect();
    r.moveTopLeft(p - surukle_farki_);
    kutuyu_tasi(surukle_, sinirla(r).topLeft());
}

void KisiselSinavEkrani::on_release() {
    if (surukle_.isEmpty()) return;
    // The drag ends before the checks, so a later move without a new press does nothing.
    const QString tur = surukle_;
    surukle_.clear();
    QGraphicsRectItem* kutu = tur == QLatin1String("ogr") ? rect_ogr_ : rect_sinav_;
    if (!kutu || first_page_width_ <= 0 || first_page_height_ <= 0) return;
    const QRectF r = kutu->rect();
    const double W = first_page_width_, H = first_page_height_;
    // Stored as fractions of the first page: a left edge at SAYFA_X + 78 on a 780 px page becomes
    // 0.1, so the template does not depend on the preview size.
    const kagit::SablonKutusu k{(r.left() - SAYFA_X) / W, (r.top() - SAYFA_Y) / H, (r.right() - SAYFA_X) / W,
                                (r.bottom() - SAYFA_Y) / H};
    (tur == QLatin1String("ogr") ? kutu_ogr_coords_ : kutu_sinav_coords_) = k;
    // Other buttons keep their state; saving becomes possible after any box is placed, while
    // sablon_kaydet still checks that both boxes exist.
    onizleme_butonlari(btn_yukle_->isEnabled(), btn_ogr_->isEnabled(), true, btn_sil_->isEnabled());
}

bool KisiselSinavEkrani::eventFilter(QObject* nesne, QEvent* olay) {
    // Only the canvas viewport is handled here; all other watched objects go to the default
    // filter.
    if (nesne != tuval_->viewport()) return QWidget::eventFilter(nesne, olay);
    try {
        switch (olay->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(olay)->button() == Qt::LeftButton) {
                // The view-local position is rounded to whole pixels and mapped into scene
                // coordinates before the box logic sees it.
                on_press(tuval_->mapToScene(static_cast<QMouseEvent*>(olay)->position().toPoint()));
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(olay)->buttons() & Qt::LeftButton) {
                on_drag(tuval_->mapToScene(static_cast<QMouseEvent*>(olay)->position().toPoint()));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Releases are consumed for every button; on_release does nothing unless a drag was
            // running.
            on_release();
            return true;
        case QEvent::Wheel: {
            // Tekerlek: int(-delta / 120) birim.
            const int birim = int(-static_cast<QWheelEvent*>(olay)->angleDelta().y() / 120.0);
            QScrollBar* c = tuval_->verticalScrollBar();
            c->setValue(c->value() + birim * c->singleStep());
            return true;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        konsol(std::string("Tuval olayı işlenemedi: ") + e.what());
        hata_goster(QStringLiteral("Hata"), QString::fromUtf8(e.what()));
        return true;
    }
    return QWidget::eventFilter(nesne, olay);
}

// ---------------------------------------------------------------- şablon

void KisiselSinavEkrani::sablon_kaydet() {
    // A template needs a PDF, a course and a distribution; the button is only enabled once a PDF
    // has been rendered.
    if (!pdf_yolu_ || !secili_ders_ || !secili_dagitim_adi_) return;
    if (!kutu_ogr_coords_ || !kutu_sinav_coords_) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                      QStringLiteral("Şablonu kaydedebilmek için hem 'Öğrenci Bilgi Alanı'nı hem de "
                                                     "'Sınav Detay Alanı'nı PDF üzerinde belirleyin."));
        return;
    }
    // The course is copied because dagitim_sec, called below, resets secili_ders_.
    const QString ders = *secili_ders_;
    try {
        sablon_kayitlari::sablon_kaydet(secili_dagitim_adi_->toStdString(), ders.toStdString(), pdf_yolu_->toStdString(),
                                        kagit::kutu_yaz(*kutu_ogr_coords_), kagit::kutu_yaz(*kutu_sinav_coords_));
    } catch (const std::exception& e) {
        konsol(std::string("Şablon kaydedilemedi: ") + e.what());
        hata_goster(QStringLiteral("Hata"), QString::fromUtf8(e.what()));
        return;
    }
    goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), QStringLiteral("Sınav kağıdı şablonu kaydedildi!"));
    // Reloading the distribution rebuilds the course buttons with fresh readiness colours;
    // reselecting the course then reloads the template from storage and renders it again.
    dagitim_sec(*secili_dagitim_adi_);
    ders_sec(ders);
}

void KisiselSinavEkrani::sablon_sil() {
    // Asks for confirmation first; a "no" leaves both storage and the screen untouched.
    if (!secili_ders_ || !secili_dagitim_adi_) return;
    const QString ders = *secili_ders_;
    if (!evet_hayir_sor(QStringLiteral("Onay"),
                        QStringLiteral("'") + ders + QStringLiteral("' dersi için yüklenen sınav kağıdı şablonunu silmek istiyor musunuz?")))
        return;
    try {
        sablon_kayitlari::sablon_sil(secili_dagitim_adi_->toStdString(), ders.toStdString());
    } catch (const std::exception& e) {
        konsol(std::string("Şablon silinemedi: ") + e.what());
        hata_goster(QStringLiteral("Hata"), QString::fromUtf8(e.what()));
        return;
    }
    // The in-memory PDF and boxes are dropped before reselecting, so the course reappears in the
    // upload-only state.
    pdf_yolu_.reset();
    kutu_ogr_coords_.reset();
    kutu_sinav_coords_.reset();
    tuvali_temizle();
    dagitim_sec(*secili_dagitim_adi_);
    ders_sec(ders);
    // The success notice comes last, after the lists show the template as missing.
    goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), QStringLiteral("Şablon başarıyla silindi."));
}

// ---------------------------------------------------------------- kâğıt işi

void KisiselSinavEkrani::pdf_birlestir_baslat_ui() {
    // Needs a loaded distribution record, since the job works on the dagitim_verisi_ snapshot.
    if (!secili_dagitim_adi_ || !dagitim_verisi_) return;
    // İş sürerken gelen tıklamalar yok sayılır; düğme iş bitince (hata ile
    // bitse de) yeniden kullanılabilir. Başlamadan dönülen her yolda (soru
    // "Hayır", hata) kilit kendiliğinden bırakılır.
    const kit::IsKilidiTutamaci kilit = kit::is_kilidi_al(btn_calistir_);
    if (!kilit) return;
    QPointer<kit::IlerlemePenceresi> pencere;
    try {
        // Keys whose template flag is false are listed with bullets; those courses are left out of
        // the produced file if the user continues.
        QStringList eksik;
        for (const std::string& a : dersler_listesi_) {
            auto it = ders_butonlari_.find(QString::fromStdString(a));
            if (it != ders_butonlari_.end() && !it->second.second) eksik << QStringLiteral("• ") + it->first;
        }
        if (!eksik.isEmpty() &&
            !evet_hayir_sor(QStringLiteral("Eksik Şablon Uyarısı"),
                            QStringLiteral("Şu dersler için henüz bir sınav kağıdı şablonu kaydetmediniz:\n\n") + eksik.join('\n') +
                                QStringLiteral("\n\nBu derslerin sınav kağıtları PDF'e dahil edilmeyecektir.\n"
                                               "Yine de mevcut şablonlarla işleme devam edeyim mi?")))
            return;
        const QString ad = *secili_dagitim_adi_;
        // The output path comes from the distribution name; an existing file is replaced only
        // after the user agrees.
        if (QFileInfo::exists(QString::fromStdString(kagit::kagit_dosya_yolu(ad.toStdString()))) &&
            !evet_hayir_sor(QStringLiteral("Dosya Zaten Mevcut"),
                            QStringLiteral("'") + ad +
                                QStringLiteral("' oturumu için daha önce üretilmiş bir PDF dosyası var.\n\n"
                                               "Eski dosya silinip yerine yenisi oluşturulacak. Devam etmek istiyor musunuz?")))
            return;

        kit::IlerlemeAyarlari ay;
        ay.baslik = QStringLiteral("Sınav Kağıtları Hazırlanıyor...");
        ay.metin = QStringLiteral("Başlatılıyor...");
        ay.detay_metni = QStringLiteral("Optik/Sınav Kağıtları Basılıyor...\nLütfen bekleyin.");
        ay.iki_metin = true;
        ay.cerceve = kit::IlerlemeCercevesi::Panel;
        ay.cubuk = kit::IlerlemeCubugu::Belirli;
        ay.boyut = QSize(450, 180);
        ay.konum = QPoint(50, 50);
        // Pencere ana pencereye bağlıdır: ekrandan ayrılınca da iş bitene dek kalır.
        pencere = kit::ilerleme_penceresi(master_ ? master_ : this, ay);
        // QPointer guards let later callbacks check whether the screen, the application or the
        // progress window still exists before touching them.
        QPointer<KisiselSinavEkrani> ekran(this);
        QPointer<QObject> uygulama(QCoreApplication::instance());
        // The papers tab is captured as a plain pointer and is only used after checking that the
        // screen is still alive.
        QWidget* sekme = sekme_kagitlar_;
        // Kâğıt işi sonucunu işçi iş parçacığından bildirir: kilit arayüzde bırakılır.
        auto is_bitti = [uygulama, kilit] { kit::ui_da_calistir(uygulama, [kilit] { kilit->birak(); }); };

        // Progress text and ratio are copied into QStrings on the worker and applied on the UI
        // thread, only while the window still exists.
        auto update_progress = [uygulama, pencere](const std::string& ust, const std::string& alt, double oran) {
            const QString u = QString::fromStdString(ust), a = QString::fromStdString(alt);
            kit::ui_da_calistir(uygulama, [pencere, u, a, oran] {
                if (!pencere) return;
                pencere->metni_ayarla(u);
                pencere->detayi_ayarla(a);
                pencere->ilerleme_ayarla(oran);
            });
        };
        // İlerleme penceresi hemen gizlenir: ardından açılan kutunun iç olay
        // döngüsü ertelenmiş silmeyi beklemez.
        auto pencereyi_kapat = [uygulama, pencere] {
            // Runs on the UI thread; the QPointer check skips a window that has already been
            // deleted.
            kit::ui_da_calistir(uygulama, [pencere] {
                if (!pencere) return;
                pencere->hide();
                pencere->deleteLater();
            });
        };
        // Order on success: release the button, close the progress window, show the message,
        // refresh the archive tab, then open the new PDF; each step is a separate UI-thread post.
        auto on_success = [uygulama, ekran, sekme, is_bitti, pencereyi_kapat](const std::string& mesaj, const std::string& yol) {
            const QString m = QString::fromStdString(mesaj), y = QString::fromStdString(yol);
            is_bitti();
            pencereyi_kapat();
            kit::ui_da_calistir(uygulama, [ekran, m] {
                if (ekran) bilgi_goster(QStringLiteral("Başarılı"), m);
            });
            kit::ui_da_calistir(uygulama, [ekran, sekme] {
                if (ekran && ekran->arsiv_) ekran->arsiv_->klasor_icerigi_doldur(sekme, QString::fromStdString(ARSIV_KAGITLAR()));
            });
            // Görüntüleyici bütün PDF üreticilerinin ortak açıcısıyla UI iş parçacığında
            // başlatılır; başlatılamazsa kullanıcı dosyanın kaydedildiğini ve yerini görür.
            kit::ui_da_calistir(uygulama, [y] { ac_pdf_dosyasi(y.toStdString()); });
        };
        // Marked noexcept, so any failure while building or posting the message is handled inside
        // and never leaves the callback.
        auto on_error = [uygulama, pencere, ekran, kilit, is_bitti, pencereyi_kapat](const std::string& mesaj) noexcept {
            try {
                const QString m = QString::fromStdString(mesaj);
                is_bitti();
                pencereyi_kapat();
                kit::ui_da_calistir(uygulama, [ekran, m] {
                    if (ekran) hata_goster(QStringLiteral("Hata / Bilgi"), m);
                });
            } catch (...) {
                // İleti kurulamadı ya da olay döngüsüne gönderilemedi (bellek
                // yetmedi): tek bir yedek adım pencereyi kapatır, düğmeyi geri
                // verir ve bellek yetmezliğini söyler. O da gönderilemezse
                // kilit, işin tutamaçları yok olunca yine bırakılır.
                try {
                    kit::ui_da_calistir(uygulama, [pencere, ekran, kilit] {
                        kilit->birak();
                        if (pencere) {
                            pencere->hide();
                            pencere->deleteLater();
                        }
                        if (ekran)
                            hata_goster(QStringLiteral("Hata / Bilgi"), QString::fromStdString(arka_plan::bellek_yetmedi_metni()));
                    });
                } catch (...) {
                    arka_plan::olay_adimi_hatasi("sınav kağıdı işinin hatası iletilemedi");
                }
            }
        };
        // The record, name, key list and checkbox state are copied here, so the worker never reads
        // the screen's members while the user keeps using the screen.
        auto veri = dagitim_verisi_;
        const std::string kayit_adi = ad.toStdString();
        const std::vector<std::string> dersler = dersler_listesi_;
        const bool gozetmen = chk_gozetmen_->isChecked();
        arka_plan::arka_planda_calistir(
            [=] {
                kagit::sinav_kagitlarini_bas(*veri, kayit_adi, dersler, gozetmen, update_progress, on_success, on_error);
                return 0;
            },
            nullptr, [](int) {},
            [ekran, pencere, kilit](const std::string& hata) {
                // Kâğıt işi hata fırlatmaz; yine de fırlatırsa kullanıcı görür ve düğme geri gelir.
                kilit->birak();
                // This handler covers only exceptions escaping the job itself; the window is
                // deleted and the button released even if the screen is gone.
                if (pencere) pencere->deleteLater();
                if (!ekran) return;
                hata_goster(QStringLiteral("Hata / Bilgi"), QString::fromStdString(hata));
            });
    } catch (const std::exception& e) {
        // İş başlamadı (ör. iş parçacığı için bellek yetmedi): ilerleme
        // penceresi kapanır, kilit dönüşte bırakılır.
        try {
            // Reached when starting the job failed; returning from here releases the lock as the
            // handle goes out of scope.
            if (pencere) {
                pencere->hide();
                pencere->deleteLater();
            }
            konsol(std::string("Sınav kağıdı işi başlatılamadı: ") + e.what());
            hata_goster(QStringLiteral("Hata"), QString::fromStdString(arka_plan::hata_metni(e)));
        } catch (...) {
            arka_plan::olay_adimi_hatasi("sınav kağıdı işi başlatılamadı");
        }
    }
}
