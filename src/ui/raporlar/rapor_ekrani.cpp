/*
 * Shows saved seating distributions and lets the user inspect, rearrange and print them. The left
 * panel lists records from YerlesimKayitlari; choosing one opens its shared AcikDagitim as
 * current_report_data and draws three tabs: room seating plans, per-class seat lists and per-room
 * attendance tables. Drawing is cut into slices chained through zero-delay timers. Each slice
 * first compares its number with _render_id (raised on every selection or deletion) and, for the
 * list tabs, with _liste_id, so a stale chain stops by itself. Dropping a dragged student on
 * another seat cell calls koltuk_takas, then repaints the two cells and rebuilds the list tabs.
 * PDFs are produced on a worker thread from a copy of the record.
 */
#include "ui/raporlar/rapor_ekrani.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/is_kilidi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "servisler/belge_basimevi/belge_ureticileri.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "ui/raporlar/gozetmen_guncelle.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontDatabase>
#include <QRawFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <iostream>

namespace {

const QString BILGI_MAVI = QStringLiteral("#1f538d");
const QString BILGI_MAVI_HOVER = QStringLiteral("#14375e");
const QString SECILI_YESIL = QStringLiteral("#2b9348");
const QString SECILI_YESIL_HOVER = QStringLiteral("#217a3a");
const QString KIRMIZI = QStringLiteral("#ae3a3a");
const QString KIRMIZI_HOVER = QStringLiteral("#8c2e2e");
const QString AMBER = QStringLiteral("#d48c00");
const QString AMBER_HOVER = QStringLiteral("#b07500");
const QString YESIL_BASLIK = QStringLiteral("#2fa572");
// Seat column letters: column index c (0 to 5) maps to HARFLER[c], so seat codes run from A1 to
// F7.
const char* const HARFLER = "ABCDEF";

// Read each time something is drawn; widgets keep the colours chosen when they were made.
bool acik_mod() { return renkler::gorunum() == renkler::Gorunum::Acik; }

QString q(const std::string& s) { return QString::fromStdString(s); }

void konsola(const std::string& satir) { std::cout << satir << std::endl; }

// Düzenin içindeki her şeyi kaldırır (widget'lar olay döngüsünde silinir).
void duzeni_bosalt(QVBoxLayout* duzen) {
    // A null layout is ignored, so callers need not check whether the tab was built.
    if (!duzen) return;
    while (QLayoutItem* oge = duzen->takeAt(0)) {
        if (QWidget* w = oge->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete oge;
    }
}

// Zero margins and spacing, which callers change where needed. ic_w is optional, and only the plan
// tab asks for its inner widget.
QScrollArea* kaydirma_alani(QWidget* ust, QVBoxLayout*& ic, QWidget** ic_w = nullptr) {
    auto* alan = new QScrollArea(ust);
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    alan->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("saydam_ic"));
    w->setStyleSheet(QStringLiteral("QWidget#saydam_ic { background: transparent; }"));
    ic = new QVBoxLayout(w);
    ic->setContentsMargins(0, 0, 0, 0);
    ic->setSpacing(0);
    ic->setAlignment(Qt::AlignTop);
    alan->setWidget(w);
    alan->viewport()->setAutoFillBackground(false);
    if (ic_w) *ic_w = w;
    return alan;
}

// Fixed-height filler in the main background colour. It is added once a tab's last slice is drawn,
// so the content ends with some space below it.
QWidget* bosluk(int yukseklik) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("son_bosluk"));
    w->setFixedHeight(yukseklik);
    w->setStyleSheet(QStringLiteral("QWidget#son_bosluk { background: %1; }").arg(renkler::ad(renkler::RENK_ANA_ARKAPLAN)));
    return w;
}

// Okul numarasının sıralama değeri: tam sayı değilse 99999.
long long no_sayisi(const std::string& no) {
    const std::string k = kirp(no);
    long long v = 0;
    auto [p, ec] = std::from_chars(k.data(), k.data() + k.size(), v);
    if (ec != std::errc() || p != k.data() + k.size() || k.empty()) return 99999;
    return v;
}

// Sınıfın seviyesi: ilk "-" öncesi (kırpılmış) tam sayı, değilse 999.
long long seviye(const std::string& sinif) {
    const std::string k = kirp(sinif.substr(0, sinif.find('-')));
    long long v = 0;
    auto [p, ec] = std::from_chars(k.data(), k.data() + k.size(), v);
    if (ec != std::errc() || p != k.data() + k.size() || k.empty()) return 999;
    return v;
}

// Koltuk kodunun harfi ve sıra numarası ("B3" -> ('B', 3)).
std::pair<std::string, long long> koltuk_sirasi(const std::string& kod) {
    if (kod.empty()) return {"", 0};
    const std::string harf = kod.substr(0, 1);
    long long v = 0;
    auto [p, ec] = std::from_chars(kod.data() + 1, kod.data() + kod.size(), v);
    if (ec != std::errc()) v = 0;
    return {harf, v};
}

// Builds a read-only, row-selecting table whose height fits every row: header height (at least 28)
// plus 26 per row plus 2. For example, 3 rows under a 28 px header make 108 px. Both scroll bars
// are off, so the tab's scroll area does the scrolling. hizalar is indexed by column and needs an
// entry for every cell of the longest row.
QTableWidget* tablo_kur(const QStringList& basliklar, const std::vector<int>& genislikler,
                        const std::vector<Qt::Alignment>& hizalar, const std::vector<QStringList>& satirlar) {
    auto* t = new QTableWidget(static_cast<int>(satirlar.size()), basliklar.size());
    t->setHorizontalHeaderLabels(basliklar);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(26);
    t->horizontalHeader()->setFont(kit::yazi_tipi(11, true));
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setHighlightSections(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setShowGrid(false);
    t->setFrameShape(QFrame::NoFrame);
    int toplam = 0;
    for (int c = 0; c < static_cast<int>(genislikler.size()); ++c) {
        t->setColumnWidth(c, genislikler[c]);
        toplam += genislikler[c];
    }
    for (int r = 0; r < static_cast<int>(satirlar.size()); ++r) {
        for (int c = 0; c < satirlar[r].size(); ++c) {
            auto* oge = new QTableWidgetItem(satirlar[r][c]);
            oge->setTextAlignment(hizalar[c] | Qt::AlignVCenter);
            t->setItem(r, c, oge);
        }
    }
    const int baslik_y = std::max(28, t->horizontalHeader()->sizeHint().height());
    t->setFixedHeight(baslik_y + 26 * static_cast<int>(satirlar.size()) + 2);
    // The minimum width is the sum of the given column widths plus 2; basliklari_sigdir may raise
    // it later.
    t->setMinimumWidth(toplam + 2);
    t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return t;
}

// Sütun genişlikleri alt sınırdır: başlık metni (yazı tipi, dolgu ve
// kenarlığıyla) sığmıyorsa sütun genişler. Tablo ekrana (stil sayfasının
// altına) konduktan sonra çağrılır.
void basliklari_sigdir(QTableWidget* t) {
    QHeaderView* h = t->horizontalHeader();
    // Polishing first applies the screen's style sheet, so sectionSizeHint measures the header
    // with the styled font, padding and border.
    t->ensurePolished();
    h->ensurePolished();
    int toplam = 0;
    for (int c = 0; c < t->columnCount(); ++c) {
        const int g = std::max(t->columnWidth(c), h->sectionSizeHint(c));
        t->setColumnWidth(c, g);
        toplam += g;
    }
    // The minimum width only grows; it never drops below what tablo_kur set.
    t->setMinimumWidth(std::max(t->minimumWidth(), toplam + 2));
}

}  // namespace

// ---------------------------------------------------------------------------

struct RaporEkrani::ListeVerisi {
    // One seated student for the class list: a copy of the student plus its room name and seat
    // code.
    struct Satir {
        KayitliOgrenci ogr;
        std::string salon;
        std::string kod;
    };
    std::vector<std::pair<std::string, std::vector<Satir>>> siniflar;   // sıralı
    std::vector<std::string> salonlar;                                  // sıralı, harita olan bütün salonlar
    DagitimKaydi kayit;                                                 // çizimin başladığı andaki kayıt
    // Compared with _liste_id in each slice; a newer list build makes this snapshot stale.
    int liste_no = 0;
};

// The generator lives in a function-local static and is returned by reference, so assigning
// through this function changes what every later plan PDF uses.
RaporEkrani::BelgeUretici& RaporEkrani::plan_uretici_ref() {
    static BelgeUretici u = plan_liste_belgesi;
    return u;
}
// The attendance PDF generator is held the same way.
RaporEkrani::BelgeUretici& RaporEkrani::yoklama_uretici_ref() {
    static BelgeUretici u = yoklama_belgesi;
    return u;
}

// The drag helper gets yuzen_kart_kur as the factory for the floating card shown while a student
// is dragged.
RaporEkrani::RaporEkrani(QWidget* master, QWidget* ust)
    : QWidget(ust),
      surukleme({2, {5, 5}, KENAR_KAYDIRMASI}, [this](const SurukleVerisi& v) { return yuzen_kart_kur(v); }),
      master_(master) {
    setObjectName(QStringLiteral("RaporEkrani"));
    arayuzu_kur();
    // Edge scrolling is tied to the plan tab. The first callback gives that scroll area's
    // rectangle in global coordinates. The second moves its vertical bar by a signed number of
    // units, so -2 moves it up by 2 × KAYDIRMA_BIRIMI_PX.
    surukleme.kaydirma_bagla(
        [this] { return QRect(alan_planlar->mapToGlobal(QPoint(0, 0)), alan_planlar->size()); },
        [this](int birim) {
            QScrollBar* sb = alan_planlar->verticalScrollBar();
            sb->setValue(sb->value() + birim * KAYDIRMA_BIRIMI_PX);
        });
    // The record list is read from the event loop 50 ms after construction, not inside the
    // constructor; a failure there only shows a warning.
    QTimer::singleShot(50, this, [this] { gecmis_yukle(); });
}

RaporEkrani::~RaporEkrani() = default;

void RaporEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::RAPOR, baslik, mesaj, sure);
}

// Builds the left record panel and, on the right, the title row with the two PDF buttons and the
// three tabs. The tabs' inner layouts are left empty for the slice drawers to fill.
void RaporEkrani::arayuzu_kur() {
    const bool acik = acik_mod();
    const QString kart = renkler::ad(renkler::RENK_KART);
    const QString metin = renkler::ad(renkler::RENK_METIN_ANA);
    const QString cizgi = renkler::ad(renkler::RENK_CIZGI);
    // Bu ekranın tabloları programın tek tablo görünümleridir.
    setStyleSheet(QStringLiteral(
                      "QTableView { background-color: %1; alternate-background-color: %1; color: %2; border: none;"
                      " selection-background-color: #1f538d; selection-color: white; }"
                      "QHeaderView::section { background-color: %3; color: %2; font-family: %6; font-weight: bold;"
                      " border: 1px solid %4; padding: 2px; }"
                      "QHeaderView::section:hover { background-color: %5; }")
                      .arg(kart, metin, acik ? QStringLiteral("#E5E7EB") : QStringLiteral("#333333"), cizgi,
                           acik ? QStringLiteral("#D1D5DB") : QStringLiteral("#444444"), kit::yazi_ailesi_css()));

    auto* ana = new QHBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(10);

    // ---- sol panel: kayıt listesi
    auto* sol = new QFrame(this);
    sol->setObjectName(QStringLiteral("sol_panel"));
    sol->setMinimumWidth(200);
    sol->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    sol->setStyleSheet(
        QStringLiteral("QFrame#sol_panel { background-color: %1; border-radius: 10px; }").arg(renkler::ad(renkler::RENK_SOL_PANEL)));
    auto* sol_d = new QVBoxLayout(sol);
    sol_d->setContentsMargins(8, 10, 8, 8);
    sol_d->setSpacing(8);
    auto* ust_satir = new QHBoxLayout;
    auto* lbl_gecmis = new QLabel(QStringLiteral("GEÇMİŞ DAĞITIMLAR"), sol);
    lbl_gecmis->setFont(kit::yazi_tipi(12, true));
    lbl_gecmis->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(metin));
    btn_tumunu_sil = new QPushButton(QStringLiteral("Tümünü Sil"), sol);
    btn_tumunu_sil->setFixedSize(60, 26);
    btn_tumunu_sil->setFont(kit::yazi_tipi(9, true));
    btn_tumunu_sil->setStyleSheet(kit::buton_stili(KIRMIZI, KIRMIZI_HOVER) + QStringLiteral("QPushButton { padding: 0px; }"));
    btn_tumunu_sil->setCursor(Qt::PointingHandCursor);
    connect(btn_tumunu_sil, &QPushButton::clicked, this, [this] { gecmis_tumunu_sil(); });
    ust_satir->addWidget(lbl_gecmis);
    ust_satir->addStretch(1);
    ust_satir->addWidget(btn_tumunu_sil);
    sol_d->addLayout(ust_satir);
    // Only the list layout is kept; each gecmis_yukle empties and refills it.
    kayit_alani = kaydirma_alani(sol, kayit_listesi);
    kayit_listesi->setSpacing(4);
    sol_d->addWidget(kayit_alani, 1);
    ana->addWidget(sol, 0);

    // ---- sağ taraf
    auto* sag = new QWidget(this);
    auto* sag_d = new QVBoxLayout(sag);
    sag_d->setContentsMargins(0, 0, 0, 0);
    sag_d->setSpacing(8);
    auto* ust_bar = new QHBoxLayout;
    lbl_baslik = new QLabel(BASLIK_BOS, sag);
    lbl_baslik->setFont(kit::yazi_tipi(15, true));
    lbl_baslik->setStyleSheet(QStringLiteral("color: %1;").arg(metin));
    // Uzun başlık butonları pencereden dışarı itmesin.
    lbl_baslik->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // "&&" shows one literal ampersand, because Qt treats a single & in button text as a mnemonic
    // marker.
    btn_pdf_plan = new QPushButton(QStringLiteral("PDF (Sınav Yeri Çizelgesi && S. Salonu Oturma Planı)"), sag);
    btn_pdf_yoklama = new QPushButton(QStringLiteral("PDF (S. Salonu Yoklama Çizelgesi)"), sag);
    for (QPushButton* b : {btn_pdf_plan, btn_pdf_yoklama}) {
        b->setFont(kit::yazi_tipi(12, true));
        b->setStyleSheet(kit::buton_stili(AMBER, AMBER_HOVER) + QStringLiteral("QPushButton { padding: 6px 10px; }"));
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(btn_pdf_plan, &QPushButton::clicked, this, [this] { pdf_plan_liste_hazirla(); });
    connect(btn_pdf_yoklama, &QPushButton::clicked, this, [this] { pdf_yoklama_hazirla(); });
    ust_bar->addWidget(lbl_baslik, 1);
    ust_bar->addWidget(btn_pdf_plan);
    ust_bar->addWidget(btn_pdf_yoklama);
    sag_d->addLayout(ust_bar);

    sekmeler = new QTabWidget(sag);
    auto* t_liste = new QWidget;
    auto* t_plan = new QWidget;
    auto* t_yoklama = new QWidget;
    for (QWidget* t : {t_liste, t_plan, t_yoklama}) {
        auto* d = new QVBoxLayout(t);
        d->setContentsMargins(4, 4, 4, 4);
        d->setSpacing(6);
    }
    alan_listeler = kaydirma_alani(t_liste, ic_listeler);
    t_liste->layout()->addWidget(alan_listeler);
    btn_gozetmen = new QPushButton(QStringLiteral("Gözetmenleri Kontrol Et / Güncelle"), t_plan);
    btn_gozetmen->setFont(kit::yazi_tipi(11, true));
    btn_gozetmen->setStyleSheet(kit::buton_stili(BILGI_MAVI, QStringLiteral("#143d66")) +
                                QStringLiteral("QPushButton { padding: 6px 14px; }"));
    btn_gozetmen->setCursor(Qt::PointingHandCursor);
    connect(btn_gozetmen, &QPushButton::clicked, this, [this] { ac_gozetmen_guncelle(); });
    // layout() returns a QLayout, and the overload that takes an alignment belongs to QBoxLayout,
    // hence the cast. The invigilator button sits centred above the plans.
    static_cast<QVBoxLayout*>(t_plan->layout())->addWidget(btn_gozetmen, 0, Qt::AlignHCenter);
    // Only the plan tab keeps its inner widget (ic_planlar_w_); its cards are spaced 10 px apart.
    alan_planlar = kaydirma_alani(t_plan, ic_planlar, &ic_planlar_w_);
    ic_planlar->setSpacing(10);
    t_plan->layout()->addWidget(alan_planlar);
    alan_yoklama = kaydirma_alani(t_yoklama, ic_yoklama);
    t_yoklama->layout()->addWidget(alan_yoklama);
    sekmeler->addTab(t_liste, QStringLiteral("Sınıfların Sınav Yeri Çizelgeleri"));
    sekmeler->addTab(t_plan, QStringLiteral("Sınav Salonu Oturma Planları"));
    sekmeler->addTab(t_yoklama, QStringLiteral("Sınav Salonu Yoklama Çizelgeleri"));
    // The screen opens on the seating-plan tab, the second of the three.
    sekmeler->setCurrentIndex(1);
    sag_d->addWidget(sekmeler, 1);
    ana->addWidget(sag, 1);
}

// ---------------------------------------------------------------- saf kurallar

QString RaporEkrani::gorunen_metin(const QString& metin) {
    // Köşeli ayraçları (U+3010, U+3011) çizebilen bir yazı tipi yoksa (Linux'ta
    // Windows'un Doğu Asya yazı tipleri bulunmaz) ekranda yakın ayraçlar gösterilir.
    static const bool ayrac_var = [] {
        // Every installed family is checked once, and the static keeps the result for the whole
        // run. Later calls only do the replacement or return the text as it is.
        for (const QString& aile : QFontDatabase::families())
            if (QRawFont::fromFont(QFont(aile)).supportsCharacter(QChar(0x3010))) return true;
        return false;
    }();
    if (ayrac_var) return metin;
    QString m = metin;
    m.replace(QChar(0x3010), QChar(0x27E6)).replace(QChar(0x3011), QChar(0x27E7));
    return m;
}

// An empty seat gives the bracketed code, a blank line and "[ BOŞ ]". A filled seat gives four
// lines: the bracketed code, "class | number", the name and the subject. A name over 15 characters
// is cut to 13 plus "..", so it is 15 characters long.
QString RaporEkrani::koltuk_metni(const QString& kod, const KayitliOgrenci* ogr) {
    const QString ust = QStringLiteral("【 ") + kod + QStringLiteral(" 】");
    if (!ogr) return ust + QStringLiteral("\n\n[ BOŞ ]\n");
    QString ad = q(ogr->ad);
    if (ad.size() > 15) ad = ad.left(13) + QStringLiteral("..");
    return ust + QStringLiteral("\n") + q(ogr->sinif_adi()) + QStringLiteral(" | ") + q(ogr->no) + QStringLiteral("\n") + ad +
           QStringLiteral("\n") + q(ogr->ders);
}

// An unset invigilator shows GOREVLI_YOK; a set value is shown as stored.
QString RaporEkrani::gozetmen_metni(const KayitliSalon& salon) {
    return salon.gozetmen ? q(*salon.gozetmen) : GOREVLI_YOK;
}

// Counts students per (level, subject). The ordered map sorts rows by level, then by subject, and
// level 999 prints as "Diğer" and sorts last. Example: ("10-A", Mat), ("10-B", Mat), ("9-A", Fiz)
// give "• 9 Fiz (1 adet)" and then "• 10 Mat (2 adet)".
QStringList RaporEkrani::yoklama_ozeti(const std::vector<std::pair<std::string, std::string>>& sinif_ders) {
    std::map<std::pair<long long, std::string>, int> sayac;
    for (const auto& [sinif, ders] : sinif_ders) ++sayac[{seviye(sinif), ders}];
    QStringList satirlar;
    for (const auto& [anahtar, n] : sayac) {
        const QString sev = anahtar.first == 999 ? QStringLiteral("Diğer") : QString::number(anahtar.first);
        satirlar << QStringLiteral("• %1 %2 (%3 adet)").arg(sev, q(anahtar.second)).arg(n);
    }
    return satirlar;
}

// ---------------------------------------------------------------- kayıt listesi

void RaporEkrani::gecmis_yukle() {
    try {
        duzeni_bosalt(kayit_listesi);
        // The old buttons are being destroyed, so their map is emptied before new ones are added.
        kayit_butonlar.clear();
        const auto satirlar = YerlesimKayitlari::kayit_listesi();
        for (const auto& s : satirlar) {
            const long long id = s.id;
            const QString ad = q(s.kayit_adi);
            auto* satir = new QWidget;
            satir->setObjectName(QStringLiteral("kayit_satiri"));
            satir->setStyleSheet(QStringLiteral("QWidget#kayit_satiri { background: transparent; }"));
            auto* d = new QHBoxLayout(satir);
            d->setContentsMargins(0, 0, 0, 0);
            d->setSpacing(4);
            auto* b = new QPushButton(ad, satir);
            b->setFixedHeight(30);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setFont(kit::yazi_tipi(11, true));
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(kit::buton_stili(BILGI_MAVI, BILGI_MAVI_HOVER) +
                             QStringLiteral("QPushButton { text-align: left; padding-left: 8px; }"));
            // id and name are captured by value, so each button keeps its own record.
            connect(b, &QPushButton::clicked, this, [this, id, ad] { raporlari_goster(id, ad); });
            auto* sil = new QPushButton(QStringLiteral("Sil"), satir);
            sil->setFixedSize(40, 30);
            sil->setFont(kit::yazi_tipi(11, true));
            sil->setCursor(Qt::PointingHandCursor);
            sil->setStyleSheet(kit::buton_stili(KIRMIZI, KIRMIZI_HOVER));
            connect(sil, &QPushButton::clicked, this, [this, id] { gecmis_sil(id); });
            d->addWidget(b, 1);
            d->addWidget(sil, 0);
            kayit_listesi->addWidget(satir);
            kayit_butonlar[id] = b;
        }
        // This runs after every reload, including after a single deletion. So 300 ms later the
        // first listed record is shown, even if the user had another record selected.
        if (!satirlar.empty()) {
            const long long id = satirlar.front().id;
            const QString ad = q(satirlar.front().kayit_adi);
            QTimer::singleShot(300, this, [this, id, ad] { raporlari_goster(id, ad); });
        }
    } catch (const std::exception& e) {
        konsola(std::string("Geçmiş dağıtımlar yüklenemedi: ") + e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Geçmiş dağıtımlar yüklenemedi:\n") + QString::fromUtf8(e.what()));
    }
}

// Drops the selection and this screen's hold on the record, resets the title and empties the tabs.
// An invigilator window still holding the same AcikDagitim keeps that object alive.
void RaporEkrani::secimi_unut() {
    secili_dagitim_id.reset();
    current_report_data.reset();
    current_report_name.clear();
    lbl_baslik->setText(BASLIK_BOS);
    sekmeleri_bosalt();
}

void RaporEkrani::gecmis_tumunu_sil() {
    try {
        // A refusal returns without touching anything. On success the list is rebuilt, pending
        // drawing is stopped and the selection is forgotten, since no record remains.
        if (!evet_hayir_sor(QStringLiteral("Kritik Onay"),
                            QStringLiteral("Tüm geçmiş dağıtım kayıtlarını ve varsa bu dağıtımlara kaydedilmiş kişisel "
                                           "sınav şablonlarını kalıcı olarak silmek istediğinize emin misiniz?\n\n"
                                           "Bu işlem geri alınamaz!")))
            return;
        YerlesimKayitlari::tum_kayitlari_sablonlariyla_sil();
        gecmis_yukle();
        ++_render_id;   // bekleyen çizimler durur
        secimi_unut();
        goster_otomatik_kapanan_uyari(
            QStringLiteral("Başarılı"),
            QStringLiteral("Tüm geçmiş dağıtım kayıtları ve onlara bağlı sınav şablonları başarıyla silindi."));
    } catch (const std::exception& e) {
        konsola(std::string("Geçmiş dağıtımlar silinemedi: ") + e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Kayıtlar silinemedi:\n") + QString::fromUtf8(e.what()));
    }
}

// The tabs are cleared only when the deleted record is the one on screen. Another selected record
// stays shown until the reload's timer shows the first record.
void RaporEkrani::gecmis_sil(long long id) {
    try {
        if (!evet_hayir_sor(QStringLiteral("Onay"),
                            QStringLiteral("Bu dağıtım kaydını ve varsa bu dağıtıma kaydedilmiş kişisel sınav "
                                           "şablonlarını kalıcı olarak silmek istiyor musunuz?")))
            return;
        YerlesimKayitlari::kaydi_sablonlariyla_sil(id);
        gecmis_yukle();
        if (secili_dagitim_id && *secili_dagitim_id == id) {
            ++_render_id;
            secimi_unut();
        }
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                      QStringLiteral("Dağıtım kaydı ve varsa ona bağlı sınav şablonları başarıyla silindi."));
    } catch (const std::exception& e) {
        konsola(std::string("Dağıtım kaydı silinemedi: ") + e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Dağıtım kaydı silinemedi:\n") + QString::fromUtf8(e.what()));
    }
}

// Green for the selected record and blue for the rest, with the secili property mirroring the
// state; null entries are skipped.
void RaporEkrani::kayit_butonlarini_boya() {
    for (auto& [id, b] : kayit_butonlar) {
        if (!b) continue;
        const bool secili = secili_dagitim_id && *secili_dagitim_id == id;
        b->setStyleSheet(kit::buton_stili(secili ? SECILI_YESIL : BILGI_MAVI, secili ? SECILI_YESIL_HOVER : BILGI_MAVI_HOVER) +
                         QStringLiteral("QPushButton { text-align: left; padding-left: 8px; }"));
        b->setProperty("secili", secili);
    }
}

// The seat maps are cleared along with the tabs, so no later swap repaint reaches cells that are
// being deleted.
void RaporEkrani::sekmeleri_bosalt() {
    duzeni_bosalt(ic_listeler);
    duzeni_bosalt(ic_planlar);
    duzeni_bosalt(ic_yoklama);
    seat_frames.clear();
    seat_labels.clear();
}

// ---------------------------------------------------------------- gösterim

void RaporEkrani::raporlari_goster(long long id, const QString& isim) {
    // Raising _render_id first makes every slice chain of an earlier selection stop at its next
    // check.
    const int cizim_no = ++_render_id;
    try {
        // Önceki kaydın yarım kalmış sürüklemesi yeni kayda taşınmaz.
        surukleme.iptal();

        secili_dagitim_id = id;
        lbl_baslik->setText(QStringLiteral("Rapor: ") + isim);
        kayit_butonlarini_boya();
        sekmeleri_bosalt();

        std::optional<DagitimKaydi> kayit = YerlesimKayitlari::dagitim_kaydini_getir(id);
        // A record that no longer exists leaves the tabs empty and no open record. Drags then
        // start nothing, and the invigilator button only warns.
        if (!kayit) {
            current_report_data.reset();
            current_report_name.clear();
            return;
        }
        // Kaydın tek açık nesnesi: gözetmen düzenleyicisi ya da ekranın
        // önceki bir kurulumu kaydı hâlâ tutuyorsa aynı nesne (modeli yeni
        // okunanla yenilenir), böylece kimse kaydın eski bir kopyasını yazmaz.
        current_report_data = AcikDagitim::ac(id, isim, std::move(*kayit));
        // The same AcikDagitim can come back on a later selection. UniqueConnection keeps a single
        // connection, so one save gives one redraw and one message.
        connect(current_report_data.get(), &AcikDagitim::gozetmenler_kaydedildi, this,
                &RaporEkrani::gozetmenler_kaydedildi, Qt::UniqueConnection);
        current_report_name = isim;

        // Only rooms that are shown get a plan card. They are sorted with sinif_mantikli_sirala,
        // and the stable sort keeps record order for equal keys.
        std::vector<std::string> salonlar;
        for (const KayitliSalon& salon : current_report_data->kayit().salonlar())
            if (salon.gosterilir_mi()) salonlar.push_back(salon.ad);
        std::stable_sort(salonlar.begin(), salonlar.end(), [](const std::string& a, const std::string& b) {
            return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b);
        });
        plan_dilimi_ciz(cizim_no, std::move(salonlar), 0);
    } catch (const std::exception& e) {
        // Any failure leaves no open record, and the tabs stay as cleared.
        konsola(std::string("Rapor gösterilemedi: ") + e.what());
        current_report_data.reset();
        current_report_name.clear();
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Dağıtım kaydı okunamadı:\n") + QString::fromUtf8(e.what()));
    }
}

// Redraws the saved record from storage, then confirms. The redraw selects the saved record even
// if the user moved to another one meanwhile.
void RaporEkrani::gozetmenler_kaydedildi(long long id, const QString& ad) {
    raporlari_goster(id, ad);
    goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), QStringLiteral("Gözetmen atamaları güncellendi ve kaydedildi."),
                                  3000);
}

// Draws rooms [bas, bas + PLAN_DILIMI) and schedules the next slice with a zero-delay timer, so
// painting and input run between slices. A changed _render_id or a cleared record ends the chain.
// After the last room it adds the bottom filler and starts the list tabs. Each name was taken from
// this record when it was selected.
void RaporEkrani::plan_dilimi_ciz(int cizim_no, std::vector<std::string> salonlar, size_t bas) {
    if (cizim_no != _render_id || !current_report_data) return;
    try {
        const size_t son = std::min(salonlar.size(), bas + PLAN_DILIMI);
        for (size_t i = bas; i < son; ++i) salon_karti_ciz(*current_report_data->kayit().salon(salonlar[i]));
        if (son < salonlar.size()) {
            // The remaining names move into the timer's lambda; mutable lets the next call move
            // them on again.
            QTimer::singleShot(0, this, [this, cizim_no, s = std::move(salonlar), son]() mutable {
                plan_dilimi_ciz(cizim_no, std::move(s), son);
            });
            return;
        }
        ic_planlar->addWidget(bosluk(30));
        _agac_listeleri_sessiz_yenile();
    } catch (const std::exception& e) {
        // A drawing error is shown as a red label in the class-list tab, and the chain stops
        // there.
        konsola(std::string("Salon planı çizim hatası: ") + e.what());
        auto* l = new QLabel(QStringLiteral("Sistem Hatası:\n") + QString::fromUtf8(e.what()));
        l->setObjectName(QStringLiteral("sistem_hatasi"));
        l->setStyleSheet(QStringLiteral("color: #ae3a3a;"));
        l->setFont(kit::yazi_tipi(12, true));
        ic_listeler->addWidget(l);
    }
}

// A filled seat gets blue tones, and an empty one gets the theme background and border. The dolu
// property records which was applied.
void RaporEkrani::hucre_boya(QFrame* hucre, QLabel* etiket, bool dolu) {
    const bool acik = acik_mod();
    QString dolgu, kenar, yazi;
    if (dolu) {
        dolgu = acik ? QStringLiteral("#3b82f6") : QStringLiteral("#2d3a4f");
        kenar = acik ? QStringLiteral("#2563eb") : QStringLiteral("#3b5b7a");
        yazi = QStringLiteral("white");
    } else {
        dolgu = renkler::ad(renkler::RENK_ANA_ARKAPLAN);
        kenar = renkler::ad(renkler::RENK_CIZGI);
        yazi = renkler::ad(renkler::RENK_METIN_SONUK);
    }
    hucre->setStyleSheet(QStringLiteral("QFrame#hucre { background-color: %1; border: 1px solid %2; border-radius: 4px; }")
                             .arg(dolgu, kenar));
    etiket->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; border: none; }").arg(yazi));
    hucre->setProperty("dolu", dolu);
}

// suruklenebilir is what eventFilter checks on a press. Frame and label both get it, since a press
// can land on either.
void RaporEkrani::hucre_suruklenebilir(QFrame* hucre, QLabel* etiket, bool evet) {
    for (QWidget* w : {static_cast<QWidget*>(hucre), static_cast<QWidget*>(etiket)}) {
        w->setProperty("suruklenebilir", evet);
        w->setCursor(evet ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

// Draws one room card: a title with the room name, oturan_sayisi and invigilator, a desk banner,
// then a grid. The grid has a letter row and seven seat rows of six columns. Columns 1 and 3 (B
// and D) get a wider right margin, leaving two aisles. A code the room lacks becomes a plain
// placeholder with no properties or filter, so it is neither drag source nor drop target. An
// existing empty seat is a target but not a source.
void RaporEkrani::salon_karti_ciz(const KayitliSalon& salon) {
    const QString ad = q(salon.ad);
    const bool acik = acik_mod();
    auto* kart = new QFrame;
    kart->setObjectName(QStringLiteral("salon_karti"));
    kart->setProperty("salon", ad);
    kart->setStyleSheet(QStringLiteral("QFrame#salon_karti { background-color: %1; border: 1px solid %2; border-radius: 10px; }")
                            .arg(renkler::ad(renkler::RENK_KART), renkler::ad(renkler::RENK_CIZGI)));
    auto* d = new QVBoxLayout(kart);
    d->setContentsMargins(5, 5, 5, 5);
    d->setSpacing(6);

    auto* baslik = new QLabel(QStringLiteral("SALON: ") + ad + QStringLiteral(" | KAPASİTE: ") +
                              QString::number(salon.oturan_sayisi()) + QStringLiteral(" | GÖZETMEN: ") + gozetmen_metni(salon));
    baslik->setObjectName(QStringLiteral("salon_basligi"));
    baslik->setFont(kit::yazi_tipi(13, true));
    baslik->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(YESIL_BASLIK));
    d->addWidget(baslik, 0, Qt::AlignHCenter);

    auto* tahta = new QLabel(QStringLiteral("ÖĞRETMEN MASASI / YAZI TAHTASI"));
    tahta->setFont(kit::yazi_tipi(11, true));
    tahta->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: %1; border-radius: 5px; padding: 4px 40px; }")
                             .arg(acik ? QStringLiteral("#888") : QStringLiteral("#555")));
    d->addWidget(tahta, 0, Qt::AlignHCenter);

    auto* izgara_w = new QWidget;
    izgara_w->setObjectName(QStringLiteral("izgara"));
    izgara_w->setStyleSheet(QStringLiteral("QWidget#izgara { background: transparent; }"));
    auto* izgara = new QGridLayout(izgara_w);
    izgara->setContentsMargins(0, 0, 0, 0);
    izgara->setSpacing(0);
    for (int c = 0; c < 6; ++c) {
        auto* h = new QLabel(QString(QChar(HARFLER[c])));
        h->setFont(kit::yazi_tipi(13, true));
        h->setAlignment(Qt::AlignCenter);
        h->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(YESIL_BASLIK));
        const bool koridor = c == 1 || c == 3;
        h->setContentsMargins(20, 0, koridor ? 50 : 20, 0);
        izgara->addWidget(h, 0, c);
    }
    for (int r = 1; r <= 7; ++r) {
        for (int c = 0; c < 6; ++c) {
            // The seat code is the column letter plus the row, so column 2 and row 4 give "C4".
            const QString kod = QString(QChar(HARFLER[c])) + QString::number(r);
            const bool koridor = c == 1 || c == 3;
            auto* kap = new QWidget;
            kap->setObjectName(QStringLiteral("hucre_kabi"));
            kap->setStyleSheet(QStringLiteral("QWidget#hucre_kabi { background: transparent; }"));
            auto* kd = new QHBoxLayout(kap);
            kd->setContentsMargins(5, 3, koridor ? 45 : 5, 3);
            kd->setSpacing(0);
            auto* hucre = new QFrame;
            hucre->setFixedSize(HUCRE_G, HUCRE_Y);
            const KayitliKoltuk* koltuk = salon.koltuk(kod.toStdString());
            if (!koltuk) {
                hucre->setObjectName(QStringLiteral("bos_hucre"));
                hucre->setStyleSheet(QStringLiteral("QFrame#bos_hucre { background-color: %1; border: none; }")
                                         .arg(renkler::ad(renkler::RENK_KART)));
                kd->addWidget(hucre);
                izgara->addWidget(kap, r, c);
                continue;
            }
            hucre->setObjectName(QStringLiteral("hucre"));
            auto* hd = new QVBoxLayout(hucre);
            hd->setContentsMargins(2, 2, 2, 2);
            const KayitliOgrenci* ogr = koltuk->dolu() ? &*koltuk->ogr : nullptr;
            auto* etiket = new QLabel(gorunen_metin(koltuk_metni(kod, ogr)));
            etiket->setObjectName(QStringLiteral("koltuk_etiketi"));
            etiket->setFont(kit::yazi_tipi(9));
            etiket->setAlignment(Qt::AlignCenter);
            hd->addWidget(etiket);
            const bool dolu = ogr != nullptr;
            hucre_boya(hucre, etiket, dolu);
            for (QWidget* w : {static_cast<QWidget*>(hucre), static_cast<QWidget*>(etiket)}) {
                w->setProperty("koltuk_salon", ad);
                w->setProperty("koltuk_kod", kod);
                w->installEventFilter(this);
            }
            hucre_suruklenebilir(hucre, etiket, dolu);
            // Cells are registered by (room, code), so _hucre_gorsel_guncelle can repaint them
            // after a swap without redrawing the card.
            seat_frames[{ad, kod}] = hucre;
            seat_labels[{ad, kod}] = etiket;
            kd->addWidget(hucre);
            izgara->addWidget(kap, r, c);
        }
    }
    auto* izgara_satiri = new QHBoxLayout;
    izgara_satiri->addStretch(1);
    izgara_satiri->addWidget(izgara_w);
    izgara_satiri->addStretch(1);
    d->addLayout(izgara_satiri);
    ic_planlar->addWidget(kart);
}

// ---------------------------------------------------------------- listeler

void RaporEkrani::_agac_listeleri_sessiz_yenile() {
    duzeni_bosalt(ic_listeler);
    duzeni_bosalt(ic_yoklama);
    if (!current_report_data) return;
    const int cizim_no = _render_id;
    // Aynı çizim numarasıyla art arda gelen (takas) liste çizimleri birbirine
    // karışmasın: yalnız en son başlatılan liste çizimi sürer.
    const int liste_no = ++_liste_id;
    auto veri = std::make_shared<ListeVerisi>();
    veri->kayit = current_report_data->kayit();
    veri->liste_no = liste_no;
    try {
        std::map<std::string, std::vector<ListeVerisi::Satir>> siniflar;
        for (const KayitliSalon& salon : veri->kayit.salonlar()) {
            // Rooms without a map are left out of both tabs. Rooms with a map but not shown enter
            // the attendance list, where the slice drawer skips them, and add nobody to the class
            // lists.
            if (!salon.harita) continue;
            veri->salonlar.push_back(salon.ad);
            if (!salon.gosterilir_mi()) continue;
            for (const KayitliKoltuk& k : salon.koltuklar) {
                if (!k.dolu()) continue;
                std::string sinif = k.ogr->sinif_adi();
                // Students without a class name are grouped under "Diğer".
                if (sinif.empty()) sinif = "Diğer";
                siniflar[sinif].push_back({*k.ogr, salon.ad, k.kod});
            }
        }
        // std::map groups students by class name; the stable sorts then order the groups and the
        // rooms by sinif_mantikli_sirala.
        for (auto& [ad, satirlar] : siniflar) veri->siniflar.emplace_back(ad, std::move(satirlar));
        auto sira = [](const std::string& a, const std::string& b) {
            return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b);
        };
        std::stable_sort(veri->siniflar.begin(), veri->siniflar.end(),
                         [&](const auto& a, const auto& b) { return sira(a.first, b.first); });
        std::stable_sort(veri->salonlar.begin(), veri->salonlar.end(), sira);
    } catch (const std::exception& e) {
        konsola(std::string("Sınıf listesi çizim hatası: ") + e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Sınıf listesi çizim hatası:\n") + QString::fromUtf8(e.what()), 5000);
        return;
    }
    sinif_dilimi_ciz(cizim_no, veri, 0);
}

// Draws LISTE_DILIMI classes per call, each as a title and a table. When all are done, it queues
// the attendance slices from the first room. A changed _render_id or a newer list build stops the
// chain.
void RaporEkrani::sinif_dilimi_ciz(int cizim_no, std::shared_ptr<ListeVerisi> veri, size_t bas) {
    if (cizim_no != _render_id || veri->liste_no != _liste_id) return;
    try {
        const size_t son = std::min(veri->siniflar.size(), bas + LISTE_DILIMI);
        for (size_t i = bas; i < son; ++i) {
            // The structured binding by value copies the class entry, so sorting by school number
            // leaves the shared snapshot unchanged; numbers that do not parse sort last.
            auto [sinif, satirlar] = veri->siniflar[i];
            std::stable_sort(satirlar.begin(), satirlar.end(), [](const auto& a, const auto& b) {
                return no_sayisi(a.ogr.no) < no_sayisi(b.ogr.no);
            });
            auto* baslik = new QLabel(q(sinif) + QStringLiteral(" Sınıfı Sınav Yerleri"));
            baslik->setObjectName(QStringLiteral("sinif_basligi"));
            baslik->setFont(kit::yazi_tipi(14, true));
            baslik->setStyleSheet(QStringLiteral("color: %1; padding-top: 12px;").arg(YESIL_BASLIK));
            ic_listeler->addWidget(baslik, 0, Qt::AlignLeft);
            std::vector<QStringList> tablo;
            int n = 0;
            // Row numbers restart at 1 for each class.
            for (const auto& s : satirlar)
                tablo.push_back({QString::number(++n), q(s.ogr.no), q(s.ogr.ad), q(s.ogr.ders),
                                 q(s.salon), q(s.kod)});
            auto* t = tablo_kur({QStringLiteral("Sıra No"), QStringLiteral("Öğrenci No"), QStringLiteral("Adı Soyadı"),
                                 QStringLiteral("Sınav Dersi"), QStringLiteral("Sınav Salonu"), QStringLiteral("Sıra Kodu")},
                                {60, 100, 250, 150, 120, 80},
                                {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                 Qt::AlignHCenter},
                                tablo);
            t->setObjectName(QStringLiteral("sinif_tablosu"));
            t->setProperty("sinif", q(sinif));
            ic_listeler->addWidget(t);
            basliklari_sigdir(t);
        }
        if (son < veri->siniflar.size()) {
            QTimer::singleShot(0, this, [this, cizim_no, veri, son] { sinif_dilimi_ciz(cizim_no, veri, son); });
            return;
        }
    } catch (const std::exception& e) {
        konsola(std::string("Sınıf listesi çizim hatası: ") + e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Sınıf listesi çizim hatası:\n") + QString::fromUtf8(e.what()), 5000);
        return;
    }
    QTimer::singleShot(0, this, [this, cizim_no, veri] { yoklama_dilimi_ciz(cizim_no, veri, 0); });
}

// Draws LISTE_DILIMI rooms per call. Rooms not shown are skipped but still count toward the slice.
// Each room gets a title, a table of its filled seats with an empty signature column, and the
// level and subject summary. After the last room, both list tabs get their bottom filler.
void RaporEkrani::yoklama_dilimi_ciz(int cizim_no, std::shared_ptr<ListeVerisi> veri, size_t bas) {
    if (cizim_no != _render_id || veri->liste_no != _liste_id) return;
    try {
        const size_t son = std::min(veri->salonlar.size(), bas + LISTE_DILIMI);
        for (size_t i = bas; i < son; ++i) {
            const std::string& salon_adi = veri->salonlar[i];
            // The name came from this same snapshot, so the room exists in it.
            const KayitliSalon& salon = *veri->kayit.salon(salon_adi);
            if (!salon.gosterilir_mi()) continue;
            auto* baslik = new QLabel(QStringLiteral("Salon: ") + q(salon_adi) + QStringLiteral(" | Gözetmen: ") +
                                      gozetmen_metni(salon));
            baslik->setObjectName(QStringLiteral("yoklama_basligi"));
            baslik->setFont(kit::yazi_tipi(14, true));
            baslik->setStyleSheet(QStringLiteral("color: #1f538d; padding-top: 12px;"));
            ic_yoklama->addWidget(baslik, 0, Qt::AlignLeft);

            std::vector<std::pair<std::string, const KayitliOgrenci*>> koltuklar;
            for (const KayitliKoltuk& k : salon.koltuklar)
                if (k.dolu()) koltuklar.emplace_back(k.kod, &*k.ogr);
            // koltuk_sirasi orders by letter, then number: A1, A2, …, A7, B1.
            std::stable_sort(koltuklar.begin(), koltuklar.end(),
                             [](const auto& a, const auto& b) { return koltuk_sirasi(a.first) < koltuk_sirasi(b.first); });
            std::vector<QStringList> tablo;
            std::vector<std::pair<std::string, std::string>> sinif_ders;
            int n = 0;
            for (const auto& [kod, ogr] : koltuklar) {
                tablo.push_back({QString::number(++n), q(kod), q(ogr->sinif_adi()), q(ogr->no), q(ogr->ad), q(ogr->ders),
                                 QString()});
                sinif_ders.emplace_back(ogr->sinif_adi(), ogr->ders);
            }
            auto* t = tablo_kur({QStringLiteral("Sıra No"), QStringLiteral("Sıra Kodu"), QStringLiteral("Sınıfı"),
                                 QStringLiteral("Öğrenci No"), QStringLiteral("Adı Soyadı"), QStringLiteral("Sınav Dersi"),
                                 QStringLiteral("İmza")},
                                {40, 60, 60, 70, 220, 140, 120},
                                {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft,
                                 Qt::AlignHCenter, Qt::AlignHCenter},
                                tablo);
            t->setObjectName(QStringLiteral("yoklama_tablosu"));
            t->setProperty("salon", q(salon_adi));
            ic_yoklama->addWidget(t);
            basliklari_sigdir(t);
            for (const QString& satir : yoklama_ozeti(sinif_ders)) {
                auto* l = new QLabel(satir);
                l->setObjectName(QStringLiteral("yoklama_ozeti"));
                l->setFont(kit::yazi_tipi(11));
                l->setStyleSheet(QStringLiteral("color: %1;").arg(renkler::ad(renkler::RENK_METIN_ANA)));
                ic_yoklama->addWidget(l, 0, Qt::AlignLeft);
            }
        }
        if (son < veri->salonlar.size()) {
            QTimer::singleShot(0, this, [this, cizim_no, veri, son] { yoklama_dilimi_ciz(cizim_no, veri, son); });
            return;
        }
        // The class tab's filler is added here, because a finished class chain always hands over
        // to this one.
        ic_listeler->addWidget(bosluk(30));
        ic_yoklama->addWidget(bosluk(30));
    } catch (const std::exception& e) {
        // An error shows a warning and stops the chain without fillers.
        konsola(std::string("Salon yoklama çizim hatası: ") + e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Salon yoklama çizim hatası:\n") + QString::fromUtf8(e.what()), 5000);
    }
}

// ---------------------------------------------------------------- takas

void RaporEkrani::ogrenci_takas(const QString& k_salon, const QString& k_sira, const QString& h_salon,
                                const QString& h_sira) {
    // The swap goes through the shared record. Only after it succeeds are the two cells repainted
    // and the list tabs rebuilt.
    if (!current_report_data) return;
    try {
        // Yazılamayan takas modelde de olmaz: ekran saklanan kaydı göstermeye devam eder.
        if (!current_report_data->koltuk_takas(k_salon.toStdString(), k_sira.toStdString(), h_salon.toStdString(),
                                               h_sira.toStdString()))
            return;
    } catch (const std::exception& e) {
        // A thrown error leaves the screen as it was and shows a warning.
        konsola(std::string("DB Güncelleme Hatası: ") + e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Yer değişikliği kaydedilemedi:\n") +
                                                                  QString::fromUtf8(e.what()));
        return;
    }
    _hucre_gorsel_guncelle(k_salon, k_sira);
    _hucre_gorsel_guncelle(h_salon, h_sira);
    _agac_listeleri_sessiz_yenile();
}

// Repaints one cell from the record as it is now; a cell that is not registered or is already gone
// is skipped. Dragging is switched off and back on only for a filled seat. So a seat emptied by
// the swap stops being a drag source, and a seat filled by it becomes one.
void RaporEkrani::_hucre_gorsel_guncelle(const QString& salon, const QString& kod) {
    if (!current_report_data) return;
    auto fi = seat_frames.find({salon, kod});
    auto li = seat_labels.find({salon, kod});
    if (fi == seat_frames.end() || li == seat_labels.end() || !fi->second || !li->second) return;
    const KayitliKoltuk* koltuk = current_report_data->kayit().koltuk(salon.toStdString(), kod.toStdString());
    const KayitliOgrenci* ogr = koltuk && koltuk->dolu() ? &*koltuk->ogr : nullptr;
    const bool dolu = ogr != nullptr;
    hucre_boya(fi->second, li->second, dolu);
    hucre_suruklenebilir(fi->second, li->second, false);
    li->second->setText(gorunen_metin(koltuk_metni(kod, ogr)));
    if (dolu) hucre_suruklenebilir(fi->second, li->second, true);
}

// ---------------------------------------------------------------- sürükle-bırak

bool RaporEkrani::eventFilter(QObject* nesne, QEvent* olay) {
    const auto tur = olay->type();
    if (tur != QEvent::MouseButtonPress && tur != QEvent::MouseMove && tur != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(nesne, olay);
    auto* w = qobject_cast<QWidget*>(nesne);
    if (!w || !w->property("koltuk_salon").isValid()) return QWidget::eventFilter(nesne, olay);
    auto* fare = static_cast<QMouseEvent*>(olay);
    const QPoint g = fare->globalPosition().toPoint();
    try {
        if (tur == QEvent::MouseButtonPress) {
            if (fare->button() != Qt::LeftButton || !w->property("suruklenebilir").toBool()) return false;
            on_drag_start(w->property("koltuk_salon").toString(), w->property("koltuk_kod").toString(), g);
            return true;
        }
        if (tur == QEvent::MouseMove) {
            if (!(fare->buttons() & Qt::LeftButton) || !surukleme.veri()) return false;
            on_drag_motion(g);
            return true;
        }
        if (fare->button() != Qt::LeftButton || !surukleme.veri()) return false;
        on_drag_release(g);
        return true;
    } catch (const std::exception& e) {
        konsola(std::string("Sürükleme hatası: ") + e.what());
        surukleme.iptal();
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Sürükleme hatası:\n") + QString::fromUtf8(e.what()),
                                      5000);
        return true;
    }
}

// The student comes from the record, not from the cell text, and is copied into the payload, so
// the floating card shows the student as at press time. An empty or unknown seat starts nothing.
void RaporEkrani::on_drag_start(const QString& salon, const QString& sira, QPoint global) {
    if (!current_report_data) return;
    const KayitliKoltuk* koltuk = current_report_data->kayit().koltuk(salon.toStdString(), sira.toStdString());
    if (!koltuk || !koltuk->dolu()) return;
    surukleme.basla(global, SurukleVerisi{salon, sira, *koltuk->ogr});
}

// A floating card the size of a seat cell, with the dragged seat's text and an amber border.
QWidget* RaporEkrani::yuzen_kart_kur(const SurukleVerisi& veri) {
    QFrame* kart = kit::yuzen_pencere(this, QStringLiteral("yuzen_kart"));
    kart->setFixedSize(HUCRE_G, HUCRE_Y);
    const bool acik = acik_mod();
    kart->setStyleSheet(QStringLiteral("QFrame#yuzen_kart { background-color: %1; border: 2px solid #d48c00; }")
                            .arg(acik ? QStringLiteral("#3b82f6") : QStringLiteral("#2d3a4f")));
    auto* d = new QVBoxLayout(kart);
    d->setContentsMargins(2, 2, 2, 2);
    auto* l = new QLabel(gorunen_metin(koltuk_metni(veri.sira, &veri.ogr)), kart);
    l->setFont(kit::yazi_tipi(9));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
    d->addWidget(l);
    return kart;
}

void RaporEkrani::on_drag_motion(QPoint global) { surukleme.hareket(global); }

// The topmost widget under the point that has koltuk_salon decides the target. Empty seats
// qualify; placeholders do not.
std::optional<std::pair<QString, QString>> RaporEkrani::koltuk_bul(QPoint global) const {
    if (const QWidget* w = kit::birakma_hedefi(global, "koltuk_salon"))
        return std::make_pair(w->property("koltuk_salon").toString(), w->property("koltuk_kod").toString());
    return std::nullopt;
}

// The drag ends before the target is looked up. So it is reset even when the drop misses every
// seat or lands on its own seat. The target may be an empty seat.
void RaporEkrani::on_drag_release(QPoint global) {
    const std::optional<SurukleVerisi> kaynak = surukleme.birak();
    if (!kaynak) return;
    const auto hedef = koltuk_bul(global);
    if (!hedef) return;
    if (hedef->first == kaynak->salon && hedef->second == kaynak->sira) return;
    ogrenci_takas(kaynak->salon, kaynak->sira, hedef->first, hedef->second);
}

// ---------------------------------------------------------------- PDF ve gözetmen

void RaporEkrani::belge_uret(QPushButton* dugme, const BelgeUretici& uretici) {
    // Belge işçi iş parçacığında, kaydın o anki kopyasıyla üretilir; üretim
    // sürerken gelen tıklamalar yok sayılır, düğme iş bitince (hatayla da) döner.
    const kit::IsKilidiTutamaci kilit = kit::is_kilidi_al(dugme);
    // When the lock cannot be taken, a document is already being made for this button.
    if (!kilit) return;
    // Without an open record an empty DagitimKaydi is passed. The copy is made here, so swaps
    // during generation do not reach the document.
    DagitimKaydi kayit = current_report_data ? current_report_data->kayit() : DagitimKaydi();
    const std::string ad = current_report_name.toStdString();
    arka_plan::arka_planda_calistir(
        [uretici, kayit = std::move(kayit), ad] { return uretici(kayit, ad); }, this,
        [kilit](BelgeSonucu sonuc) {
            kilit->birak();
            belge_sonucunu_goster(sonuc);
        },
        [this, kilit](const std::string& hata) {
            kilit->birak();
            konsola("PDF hazırlanamadı: " + hata);
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("PDF hazırlanamadı:\n") + QString::fromStdString(hata),
                                          5000);
        });
}

void RaporEkrani::pdf_plan_liste_hazirla() { belge_uret(btn_pdf_plan, plan_uretici_ref()); }

// The busy check comes before the question, so a click during generation does not ask again;
// belge_uret still checks the lock itself.
void RaporEkrani::pdf_yoklama_hazirla() {
    if (kit::is_suruyor(btn_pdf_yoklama)) return;
    if (!evet_hayir_sor(QStringLiteral("Bilgi ve Onay"),
                        QStringLiteral("Kişisel Sınav Kağıdı basımı yapacaksanız, Sınav Salonu Yoklama Çizelgeleri o "
                                       "işlem sırasında her salonun ilk sayfası olarak hazırlanacaktır.\n\n Yine de "
                                       "Sınav Salonu Yoklama Çizelgesini bağımsız olarak oluşturmak istiyor musunuz?")))
        return;
    belge_uret(btn_pdf_yoklama, yoklama_uretici_ref());
}

// Needs a selected, loaded record. The window gets the same shared AcikDagitim, so its save goes
// through the object this screen listens to. It is parented to master_, or to this screen's top
// window when there is none, and deletes itself when closed.
void RaporEkrani::ac_gozetmen_guncelle() {
    try {
        if (!secili_dagitim_id || !current_report_data) {
            goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                          QStringLiteral("Lütfen önce sol taraftan bir dağıtım raporu seçin."));
            return;
        }
        auto* p = new GozetmenGuncelleEkrani(master_ ? master_ : window(), current_report_data);
        p->show();
    } catch (const std::exception& e) {
        konsola(std::string("Gözetmen penceresi açılamadı: ") + e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Gözetmen penceresi açılamadı:\n") + QString::fromUtf8(e.what()), 5000);
    }
}

// Registers the screen under "raporlar" when the program starts. The factory uses the context's
// main window as master when there is one, and always uses master as the parent.
static const bool kayit = ekran_kaydet("raporlar", [](QWidget* master, EkranBaglami& b) {
    return new RaporEkrani(b.ana_pencere ? b.ana_pencere : master, master);
});
