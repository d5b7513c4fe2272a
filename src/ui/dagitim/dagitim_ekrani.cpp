/*
 * Builds the exam distribution screen as three equal panels. The left panel loads a saved program
 * session and holds the date, hour and gender-seating switches. The middle panel holds class
 * checkboxes, the course menu and a basket of (classes, course) items. The right panel holds hall
 * checkboxes and the start button. Every basket change re-sorts and redraws the rows through
 * sepeti_ciz and re-ticks halls through otomatik_salon_sec. dagitimi_baslat validates and prepares
 * the request, then runs the work in the background under a button lock, ending in
 * on_dagitim_success or on_dagitim_error.
 */
#include "ui/dagitim/dagitim_ekrani.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/is_kilidi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <set>
#include <tuple>

namespace {

// Short converters between QString and std::string, used wherever Qt text meets the record and
// distribution layers.
std::string s(const QString& q) { return q.toStdString(); }
QString q(const std::string& s) { return QString::fromStdString(s); }

// Amber is shared by the left panel heading, the "all classes" checkbox and the progress window
// text.
constexpr const char* AMBER = "#d48c00";

// Errors are also written to standard output with the operation name, so messages that are
// swallowed later still leave a trace.
void konsola_yaz(const char* islem, const char* hata) {
    std::cout << "Dağıtım ekranı (" << islem << ") hatası: " << hata << std::endl;
}

// Bir olay işleyicisini sarar: hiçbir hata Qt'ye kaçmaz, kullanıcı nedenini
// ekranın "Hata" bildiriminde görür.
template <class F>
void guvenli(DagitimEkrani* ekran, const char* islem, F&& f) {
    // The reason is kept and the notice is shown after the catch blocks, so showing the notice is
    // not itself inside a handler that could be re-entered.
    QString neden;
    try {
        // On success the function returns at once and no notice appears.
        f();
        return;
    } catch (const std::exception& e) {
        konsola_yaz(islem, e.what());
        neden = QString::fromUtf8(e.what());
    } catch (...) {
        konsola_yaz(islem, "bilinmeyen hata");
        neden = QStringLiteral("bilinmeyen hata");
    }
    // With a null screen the error is only logged; otherwise a "Hata" notice closes itself after 5
    // seconds.
    if (ekran) ekran->goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("İşlem tamamlanamadı:\n") + neden, 5000);
}

// Menünün değerini ayarlar; değer listede yoksa sona eklenip seçilir.
void menu_degeri(QComboBox* menu, const QString& deger) {
    // findText uses Qt's default exact, case-sensitive match. Example: a loaded year "2035" is not
    // among 2024–2034, so it is appended and selected.
    int i = menu->findText(deger);
    if (i < 0) {
        menu->addItem(deger);
        i = menu->count() - 1;
    }
    menu->setCurrentIndex(i);
}

void menuyu_doldur(QComboBox* menu, const QStringList& degerler) {
    // Signals stay blocked while the list is replaced, so clearing and refilling fires no
    // index-change handlers. Every caller passes a non-empty list, so index 0 always exists.
    QSignalBlocker kilit(menu);
    menu->clear();
    menu->addItems(degerler);
    menu->setCurrentIndex(0);
}

bool rakamlar_mi(const std::string& t) {
    // True only for a non-empty string of ASCII digits. The unsigned char cast keeps UTF-8 bytes
    // from becoming negative values.
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> tireyle_bol(const std::string& t) {
    // Splits on every '-' and keeps empty pieces. Examples: "9-A" gives {"9","A"}, "9-" gives
    // {"9",""}, and "" gives {""}.
    std::vector<std::string> parcalar;
    size_t bas = 0;
    while (true) {
        const auto tire = t.find('-', bas);
        parcalar.push_back(t.substr(bas, tire == std::string::npos ? std::string::npos : tire - bas));
        if (tire == std::string::npos) break;
        bas = tire + 1;
    }
    return parcalar;
}

// Sepet kaleminin sıra anahtarı: (seviye, şube, ders).
std::tuple<long long, std::string, std::string> kalem_anahtari(const SepetKalemi& k) {
    // 999 sorts items whose first class has no numeric level after those that have one.
    long long seviye = 999;
    std::string sube;
    if (!k.siniflar.empty()) {
        const auto parcalar = tireyle_bol(k.siniflar.front());
        // The length limit keeps std::stoll inside long long, which holds at most 19 digits.
        // Example: "10-B" gives level 10.
        if (parcalar.size() >= 2 && rakamlar_mi(parcalar[0]) && parcalar[0].size() < 18) seviye = std::stoll(parcalar[0]);
        // The section part is taken even when the level is not numeric, so "HAZ-A" still sorts by
        // "A" within level 999.
        if (parcalar.size() >= 2) sube = turkce_siralama(parcalar[1]);
    }
    return {seviye, sube, turkce_siralama(k.ders.ad)};
}

QLabel* baslik_etiketi(const QString& metin, QWidget* ust, bool amber = false) {
    auto* l = new QLabel(metin, ust);
    // The object name selects the "baslik" or "baslikAmber" rule of ekran_stili.
    l->setObjectName(amber ? QStringLiteral("baslikAmber") : QStringLiteral("baslik"));
    l->setFont(kit::yazi_tipi(14, true));
    return l;
}

QFrame* ayirac(QWidget* ust) {
    auto* f = new QFrame(ust);
    f->setObjectName(QStringLiteral("ayirac"));
    f->setFixedHeight(2);
    return f;
}

QComboBox* menu(QWidget* ust, int genislik, int yukseklik = 24) {
    auto* m = new QComboBox(ust);
    // A width of 0 leaves the width free, so the menu stretches with its layout.
    if (genislik > 0) m->setFixedWidth(genislik);
    m->setFixedHeight(yukseklik);
    return m;
}

QPushButton* dolgulu(const QString& metin, const QString& dolgu, const QString& hover, int yukseklik, QWidget* ust,
                     int yazi = 12) {
    auto* b = new QPushButton(metin, ust);
    b->setFixedHeight(yukseklik);
    b->setFont(kit::yazi_tipi(yazi, true));
    // Fill and hover colors go through the shared button style.
    b->setStyleSheet(kit::buton_stili(dolgu, hover));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QScrollArea* kart_alani(QWidget* ust, QWidget*& icerik) {
    auto* alan = new QScrollArea(ust);
    alan->setObjectName(QStringLiteral("kartAlani"));
    // A resizable widget lets the inner content follow the area's width, while its height drives
    // scrolling.
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    // The inner widget is returned through the reference, because callers attach their own layouts
    // to it.
    icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("kartIcerik"));
    alan->setWidget(icerik);
    return alan;
}

// Colors are read from renkler at each call, so calling this again after an appearance change
// restyles the whole screen. %4 and %6 both receive RENK_CIZGI.
QString ekran_stili() {
    const QString metin = renkler::ad(renkler::RENK_METIN_ANA);
    return QStringLiteral(
               "QFrame#dagitimPaneli { background:%1; border-radius:10px; }"
               "QLabel#baslik { color:%2; background:transparent; }"
               "QLabel#baslikAmber { color:%3; background:transparent; }"
               "QLabel#tarihEtiketi { color:%2; background:transparent; }"
               "QFrame#ayirac { background:%4; border:none; }"
               "QScrollArea#kartAlani { background:%5; border-radius:5px; }"
               "QWidget#kartIcerik { background:%5; }"
               "QCheckBox { color:%2; background:transparent; }"
               "QCheckBox#tumSiniflar { color:%3; }"
               "QCheckBox#kutu::indicator, QCheckBox#tumSiniflar::indicator { width:14px; height:14px;"
               " border:2px solid %8; border-radius:4px; background:transparent; }"
               "QCheckBox#kutu::indicator:checked, QCheckBox#tumSiniflar::indicator:checked {"
               " background:%9; border-color:%9; }"
               "QCheckBox#kutu::indicator:disabled, QCheckBox#tumSiniflar::indicator:disabled { border-color:%4; }"
               "QCheckBox#kutu::indicator:checked:disabled, QCheckBox#tumSiniflar::indicator:checked:disabled {"
               " background:%4; }"
               "QCheckBox:disabled { color:%10; }"
               "QCheckBox#anahtar { spacing:10px; }"
               "QCheckBox#anahtar::indicator { width:36px; height:18px; border-radius:9px; background:%6; }"
               "QCheckBox#anahtar::indicator:checked { background:#2b9348; }"
               "QFrame#sepetSatiri { background:%7; border:1px solid %4; }"
               "QLabel#sepetMetni { color:%2; background:transparent; border:none; }")
        .arg(renkler::ad(renkler::RENK_SOL_PANEL), metin, QString::fromLatin1(AMBER), renkler::ad(renkler::RENK_CIZGI),
             renkler::ad(renkler::RENK_KART), renkler::ad(renkler::RENK_CIZGI),
             renkler::ad(renkler::RENK_ANA_ARKAPLAN), renkler::ad(renkler::RENK_METIN_SONUK),
             QString::fromLatin1(renkler::RENK_BILGI.renk), renkler::ad(renkler::RENK_PASIF_FG));
}

}  // namespace

// ====================================================================== kurulum

DagitimEkrani::DagitimEkrani(QWidget* master) : QWidget(master) {
    // The order is required: arayuzu_kur creates the menus and layouts that the two loaders fill.
    // programlari_yukle also fills the session menu through program_secildi.
    arayuzu_kur();
    verileri_yukle();
    programlari_yukle();
}

DagitimEkrani::~DagitimEkrani() = default;

void DagitimEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::DAGITIM, baslik, mesaj, sure);
}

void DagitimEkrani::arayuzu_kur() {
    // Without this attribute, a plain QWidget would not paint the stylesheet background.
    setAttribute(Qt::WA_StyledBackground, true);
    // The screen's stylesheet is set through the appearance-change hook, so the colors follow the
    // current appearance.
    renkler::gorunum_degisince(this, [this] { setStyleSheet(ekran_stili()); });

    auto* ana = new QHBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(10);
    // Each panel is added with stretch 1, so the three panels share the width equally. The layout
    // is handed back through the reference.
    auto panel_kur = [&](QVBoxLayout*& duzen) {
        auto* p = new QFrame(this);
        p->setObjectName(QStringLiteral("dagitimPaneli"));
        duzen = new QVBoxLayout(p);
        duzen->setContentsMargins(15, 15, 15, 15);
        duzen->setSpacing(8);
        ana->addWidget(p, 1);
        return p;
    };

    // ---------------------------------------------------------- sol panel
    QVBoxLayout* sol = nullptr;
    QFrame* sol_p = panel_kur(sol);
    sol->addWidget(baslik_etiketi(QStringLiteral("HAZIR TAKVİMDEN YÜKLE"), sol_p, true));
    program_menusu_ = menu(sol_p, 0, 28);
    // The placeholder is kept until programlari_yukle replaces the list.
    program_menusu_->addItem(PROGRAM_YOK);
    // activated fires only on user selection. Programmatic changes by menuyu_doldur therefore do
    // not reload sessions, which is why programlari_yukle calls program_secildi itself.
    connect(program_menusu_, &QComboBox::activated, this,
            [this](int) { guvenli(this, "program_secildi", [&] { program_secildi(program_menusu_->currentText()); }); });
    sol->addWidget(program_menusu_);
    oturum_menusu_ = menu(sol_p, 0, 28);
    // The session menu shows a placeholder until a program is chosen.
    oturum_menusu_->addItem(ONCE_PROGRAM);
    sol->addWidget(oturum_menusu_);
    // The button pulls the selected session's items into the basket, replacing what is there.
    auto* yukle = dolgulu(QStringLiteral("Oturumu Sepete Yükle"), QString::fromLatin1(renkler::RENK_BILGI.renk),
                          QString::fromLatin1(renkler::RENK_BILGI.hover), 30, sol_p);
    connect(yukle, &QPushButton::clicked, this, [this] { guvenli(this, "oturumdan_yukle", [&] { oturumdan_yukle(); }); });
    sol->addWidget(yukle);
    sol->addSpacing(6);
    sol->addWidget(ayirac(sol_p));
    sol->addSpacing(6);
    sol->addWidget(baslik_etiketi(QStringLiteral("DAĞITIM AYARLARI"), sol_p));

    // Today's date is preselected. kayit_adi builds the record name from these three menus.
    const QDate bugun = QDate::currentDate();
    auto* tarih_satiri = new QHBoxLayout;
    auto* tarih_etiketi = new QLabel(QStringLiteral("Tarih:"), sol_p);
    tarih_etiketi->setObjectName(QStringLiteral("tarihEtiketi"));
    tarih_etiketi->setFont(kit::yazi_tipi(11, true));
    tarih_etiketi->setFixedWidth(40);
    tarih_satiri->addWidget(tarih_etiketi);
    QStringList gunler, aylar, yillar;
    // Days and months are zero-padded, e.g. "05", so menu_degeri matches them against padded
    // values from today or from a loaded session.
    for (int i = 1; i <= 31; ++i) gunler << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 12; ++i) aylar << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    // Only years 2024–2034 are listed; any other year is appended by menu_degeri when set.
    for (int i = 2024; i <= 2034; ++i) yillar << QString::number(i);
    gun_menusu_ = menu(sol_p, 50);
    gun_menusu_->addItems(gunler);
    menu_degeri(gun_menusu_, QStringLiteral("%1").arg(bugun.day(), 2, 10, QLatin1Char('0')));
    ay_menusu_ = menu(sol_p, 50);
    ay_menusu_->addItems(aylar);
    menu_degeri(ay_menusu_, QStringLiteral("%1").arg(bugun.month(), 2, 10, QLatin1Char('0')));
    yil_menusu_ = menu(sol_p, 70);
    yil_menusu_->addItems(yillar);
    menu_degeri(yil_menusu_, QString::number(bugun.year()));
    tarih_satiri->addWidget(gun_menusu_);
    tarih_satiri->addWidget(ay_menusu_);
    tarih_satiri->addWidget(yil_menusu_);
    tarih_satiri->addStretch(1);
    sol->addLayout(tarih_satiri);

    auto* saat_satiri = new QHBoxLayout;
    auto* saat_etiketi = new QLabel(QStringLiteral("Saat:"), sol_p);
    saat_etiketi->setObjectName(QStringLiteral("tarihEtiketi"));
    saat_etiketi->setFont(kit::yazi_tipi(11, true));
    saat_etiketi->setFixedWidth(40);
    saat_satiri->addWidget(saat_etiketi);
    saat_menusu_ = menu(sol_p, 100);
    // Entries read "1. Ders" to "8. Ders". The hour text is also the key that session sorting and
    // kayit_adi rely on.
    for (int i = 1; i <= 8; ++i) saat_menusu_->addItem(QStringLiteral("%1. Ders").arg(i));
    saat_menusu_->setCurrentIndex(0);
    saat_satiri->addWidget(saat_menusu_);
    saat_satiri->addStretch(1);
    sol->addLayout(saat_satiri);
    sol->addSpacing(6);
    sol->addWidget(ayirac(sol_p));
    sol->addSpacing(6);

    // These two switches become the 0/1 criteria returned by kriterler.
    ayri_anahtari_ = new QCheckBox(QStringLiteral("Kız/Erkek Yan Yana Oturmasın (Ayrı)"), sol_p);
    karisik_anahtari_ = new QCheckBox(QStringLiteral("Kız/Erkek Mutlaka Karışık Otursun"), sol_p);
    for (QCheckBox* a : {ayri_anahtari_, karisik_anahtari_}) {
        a->setObjectName(QStringLiteral("anahtar"));
        a->setFont(kit::yazi_tipi(12));
        a->setCursor(Qt::PointingHandCursor);
        sol->addWidget(a);
    }
    // toggled also fires on programmatic setChecked. Turning one switch on turns the other off,
    // and the re-entered handler does nothing because its switch is then unchecked.
    connect(ayri_anahtari_, &QCheckBox::toggled, this,
            [this](bool) { guvenli(this, "kriter_ayri", [&] { kriter_ayri_tetiklendi(); }); });
    connect(karisik_anahtari_, &QCheckBox::toggled, this,
            [this](bool) { guvenli(this, "kriter_karisik", [&] { kriter_karisik_tetiklendi(); }); });
    sol->addStretch(1);

    // -------------------------------------------------------- orta panel
    QVBoxLayout* orta = nullptr;
    QFrame* orta_p = panel_kur(orta);
    orta->addWidget(baslik_etiketi(QStringLiteral("SINAVA GİRECEK SINIFLAR"), orta_p));
    auto* sinif_alani = kart_alani(orta_p, sinif_icerik_);
    // The class list has a fixed 220 px height and scrolls beyond it.
    sinif_alani->setFixedHeight(220);
    // Row 0 holds "Tüm Sınıflar" across both columns; class checkboxes follow, two per row.
    sinif_duzeni_ = new QGridLayout(sinif_icerik_);
    sinif_duzeni_->setContentsMargins(8, 8, 8, 8);
    sinif_duzeni_->setColumnStretch(0, 1);
    sinif_duzeni_->setColumnStretch(1, 1);
    sinif_duzeni_->setAlignment(Qt::AlignTop);
    orta->addWidget(sinif_alani);

    orta->addWidget(baslik_etiketi(QStringLiteral("ATANACAK DERS"), orta_p));
    ders_menusu_ = menu(orta_p, 0, 28);
    // The placeholder stays until verileri_yukle fills real course entries.
    ders_menusu_->addItem(YUKLENIYOR);
    // The screen filters this menu's events, so eventFilter can replace wheel scrolling with
    // ders_scroll.
    ders_menusu_->installEventFilter(this);
    orta->addWidget(ders_menusu_);

    auto* buton_satiri = new QHBoxLayout;
    sepete_ekle_butonu_ = dolgulu(QStringLiteral("Sepete Ekle ↓"), QString::fromLatin1(renkler::RENK_BILGI.renk),
                                  QString::fromLatin1(renkler::RENK_BILGI.hover), 28, orta_p);
    connect(sepete_ekle_butonu_, &QPushButton::clicked, this, [this] { guvenli(this, "sepete_ekle", [&] { sepete_ekle(); }); });
    auto* temizle = dolgulu(QStringLiteral("Sepeti Temizle"), QString::fromLatin1(renkler::RENK_HATA.renk),
                            QString::fromLatin1(renkler::RENK_HATA.hover), 28, orta_p);
    connect(temizle, &QPushButton::clicked, this, [this] { guvenli(this, "sepeti_temizle", [&] { sepeti_temizle(); }); });
    buton_satiri->addWidget(sepete_ekle_butonu_, 1);
    buton_satiri->addWidget(temizle, 1);
    orta->addLayout(buton_satiri);

    auto* sepet_alani = kart_alani(orta_p, sepet_icerik_);
    sepet_duzeni_ = new QVBoxLayout(sepet_icerik_);
    sepet_duzeni_->setContentsMargins(6, 6, 6, 6);
    sepet_duzeni_->setSpacing(5);
    // The trailing stretch must stay the last item. Rows are inserted before it, and sepeti_ciz
    // removes every item except it.
    sepet_duzeni_->addStretch(1);
    orta->addWidget(sepet_alani, 1);

    // --------------------------------------------------------- sağ panel
    QVBoxLayout* sag = nullptr;
    QFrame* sag_p = panel_kur(sag);
    sag->addWidget(baslik_etiketi(QStringLiteral("SINAV SALONLARI"), sag_p));
    auto* salon_alani = kart_alani(sag_p, salon_icerik_);
    salon_duzeni_ = new QVBoxLayout(salon_icerik_);
    salon_duzeni_->setContentsMargins(8, 8, 8, 8);
    salon_duzeni_->setSpacing(6);
    // Hall checkboxes are inserted before this stretch, so the list stays packed at the top.
    salon_duzeni_->addStretch(1);
    sag->addWidget(salon_alani, 1);
    // The start button's widget is also the key for the busy lock in dagitimi_baslat.
    baslat_butonu_ = dolgulu(QStringLiteral("DAĞITIMI BAŞLAT"), QString::fromLatin1(renkler::RENK_UYARI.renk),
                             QString::fromLatin1(renkler::RENK_UYARI.hover), 45, sag_p, 15);
    connect(baslat_butonu_, &QPushButton::clicked, this, [this] { guvenli(this, "dagitimi_baslat", [&] { dagitimi_baslat(); }); });
    sag->addWidget(baslat_butonu_);
}

// ============================================================ veri yükleme

void DagitimEkrani::verileri_yukle() {
    // Old checkboxes and course data are discarded first, so a repeated call rebuilds the lists
    // instead of duplicating them.
    for (QCheckBox* k : sinif_kutulari_) delete k;
    for (QCheckBox* k : salon_kutulari_) delete k;
    sinif_kutulari_.clear();
    salon_kutulari_.clear();
    delete tum_siniflar_;
    tum_siniflar_ = nullptr;
    ders_data_.clear();

    try {
        // Classes, halls and courses are fetched in one read. If it throws, the catch below leaves
        // the lists empty.
        const ArayuzTemelVerileri v = YerlesimKayitlari::get_arayuz_temel_verileri();

        tum_siniflar_ = new QCheckBox(QStringLiteral("Tüm Sınıflar"), sinif_icerik_);
        tum_siniflar_->setObjectName(QStringLiteral("tumSiniflar"));
        tum_siniflar_->setFont(kit::yazi_tipi(11, true));
        // clicked, unlike toggled, fires only on user clicks. Ticking this box in code, as
        // oturumdan_yukle does, therefore does not re-tick every class.
        connect(tum_siniflar_, &QCheckBox::clicked, this,
                [this](bool) { guvenli(this, "tum_siniflari_sec", [&] { tum_siniflari_sec(); }); });
        sinif_duzeni_->addWidget(tum_siniflar_, 0, 0, 1, 2);
        int i = 0;
        for (const auto& sinif : v.siniflar) {
            auto* k = new QCheckBox(q(sinif.sinif_adi), sinif_icerik_);
            k->setObjectName(QStringLiteral("kutu"));
            k->setFont(kit::yazi_tipi(11));
            // Example: i=0 goes to row 1 column 0, i=1 to row 1 column 1, and i=2 to row 2 column
            // 0.
            sinif_duzeni_->addWidget(k, 1 + i / 2, i % 2);
            sinif_kutulari_.push_back(k);
            ++i;
        }

        auto salonlar = v.salonlar;
        // Halls are shown in the order of sinif_mantikli_sirala. stable_sort keeps the fetched
        // order for equal keys.
        std::stable_sort(salonlar.begin(), salonlar.end(), [](const SalonListeKaydi& a, const SalonListeKaydi& b) {
            return sinif_mantikli_sirala(a.ad, false) < sinif_mantikli_sirala(b.ad, false);
        });
        for (const auto& salon : salonlar) {
            // Halls that sablon_salon_mu recognises are never offered for distribution.
            if (sablon_salon_mu(salon.ad)) continue;
            auto* k = new QCheckBox(q(salon.ad), salon_icerik_);
            k->setObjectName(QStringLiteral("kutu"));
            k->setFont(kit::yazi_tipi(12));
            salon_duzeni_->insertWidget(salon_duzeni_->count() - 1, k);
            salon_kutulari_.push_back(k);
        }

        QStringList girdiler;
        // Mock exams come first, with id -1, difficulty 2 and ortak 1. They are shown as "name
        // (Z2)".
        for (const QString& d : DENEME_SINAVLARI) {
            ders_data_.push_back(DersKaydi{-1, s(d), 2, 1});
            girdiler << d + QStringLiteral(" (Z2)");
        }
        auto dersler = v.dersler;
        std::stable_sort(dersler.begin(), dersler.end(), [](const ders_kayitlari::Ders& a, const ders_kayitlari::Ders& b) {
            return turkce_siralama(a.ders_adi) < turkce_siralama(b.ders_adi);
        });
        const std::set<long long> yerel(v.yerel_dahil_dersler.begin(), v.yerel_dahil_dersler.end());
        for (const auto& d : dersler) {
            // A course without a difficulty value counts as difficulty 2.
            const int zorluk = static_cast<int>(d.zorluk.value_or(2));
            std::optional<int> ortak;
            if (d.ortak_sinav) ortak = static_cast<int>(*d.ortak_sinav);
            ders_data_.push_back(DersKaydi{d.id, d.ders_adi, zorluk, ortak});
            // Every course is kept in ders_data_, but only common exams (ortak_sinav 1) and
            // courses in the local set are listed in the menu. Sessions loaded by oturumdan_yukle
            // can still use the other courses.
            if (d.ortak_sinav == 1 || yerel.count(d.id))
                girdiler << QStringLiteral("%1 (Z%2)").arg(q(d.ders_adi)).arg(zorluk);
        }
        // An empty list shows DERS_YOK, which sepete_ekle treats as "do nothing".
        menuyu_doldur(ders_menusu_, girdiler.isEmpty() ? QStringList{DERS_YOK} : girdiler);
    } catch (const std::exception& e) {
        // Okunamayan sınıf, salon ve ders listeleri yok sayılır: menüler ilk
        // değerlerinde ya da o ana dek doldurulanlarla kalır.
        konsola_yaz("verileri_yukle", e.what());
    }
}

void DagitimEkrani::programlari_yukle() {
    try {
        // The list is stored because program_secildi and oturumdan_yukle map the menu's display
        // name back to a program id.
        program_listesi_ = YerlesimKayitlari::get_program_listesi();
        if (program_listesi_.empty()) {
            menuyu_doldur(program_menusu_, {PROGRAM_YOK});
            return;
        }
        QStringList adlar;
        for (const auto& p : program_listesi_) adlar << q(p.program_adi);
        menuyu_doldur(program_menusu_, adlar);
        // The first program's sessions are loaded right away, because filling the menu does not
        // fire activated.
        program_secildi(adlar.front());
    } catch (const std::exception& e) {
        // Okunamayan takvim listesi yok sayılır: menü ilk değerinde kalır.
        konsola_yaz("programlari_yukle", e.what());
    }
}

void DagitimEkrani::oturumlari_sirala(std::vector<OturumSatiri>& oturumlar) {
    auto anahtar = [](const OturumSatiri& o) {
        using namespace std::chrono;
        // Key order is (valid-date flag, year, month, day, hour). Unparsable or impossible dates
        // get flag 0 and sort before all valid ones.
        std::tuple<int, int, unsigned, unsigned, int> k{0, 0, 0, 0, 0};
        const QStringList p = q(o.tarih).trimmed().split(QLatin1Char('.'));
        if (p.size() == 3) {
            bool a = false, b = false, c = false;
            const int g = p[0].toInt(&a), ay = p[1].toInt(&b), y = p[2].toInt(&c);
            // Day and month must be positive before the unsigned casts, so negative input cannot
            // wrap to large values.
            if (a && b && c && g > 0 && ay > 0) {
                const year_month_day t{year(y), month(static_cast<unsigned>(ay)), day(static_cast<unsigned>(g))};
                // ok() rejects impossible dates. Example: "05.03.2025" gives (1, 2025, 3, 5, ·),
                // while "31.02.2025" keeps flag 0.
                if (t.ok()) k = {1, y, static_cast<unsigned>(ay), static_cast<unsigned>(g), 0};
            }
        }
        bool ok = false;
        // The hour is the number before the first '.'. Example: "3. Ders" gives 3; non-numeric
        // text gives 0.
        const int saat = q(o.saat).section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
        std::get<4>(k) = ok ? saat : 0;
        return k;
    };
    // stable_sort keeps stored order among sessions with equal keys.
    std::stable_sort(oturumlar.begin(), oturumlar.end(),
                     [&](const OturumSatiri& a, const OturumSatiri& b) { return anahtar(a) < anahtar(b); });
}

void DagitimEkrani::program_secildi(const QString& ad) {
    try {
        // The program is found by display name, so with duplicate names the first one wins. An
        // unknown name leaves the session menu as it is.
        const auto it = std::find_if(program_listesi_.begin(), program_listesi_.end(),
                                     [&](const ProgramSatiri& p) { return q(p.program_adi) == ad; });
        if (it == program_listesi_.end()) return;
        auto oturumlar = YerlesimKayitlari::get_oturumlar(it->id);
        oturumlari_sirala(oturumlar);
        QStringList degerler;
        // Entries are written as "date - hour"; oturumdan_yukle splits them back on " - ".
        for (const auto& o : oturumlar) degerler << q(o.tarih) + QStringLiteral(" - ") + q(o.saat);
        menuyu_doldur(oturum_menusu_, degerler.isEmpty() ? QStringList{OTURUM_YOK} : degerler);
    } catch (const std::exception& e) {
        // Okunamayan oturumlar yok sayılır: menü önceki değerlerinde kalır.
        konsola_yaz("program_secildi", e.what());
    }
}

// ================================================================= sepet

void DagitimEkrani::sinif_kutularini_ac(bool acik) {
    // Locks or unlocks everything used to build basket items by hand: class boxes, "Tüm Sınıflar",
    // the course menu and the add button.
    for (QCheckBox* k : sinif_kutulari_) k->setEnabled(acik);
    if (tum_siniflar_) tum_siniflar_->setEnabled(acik);
    ders_menusu_->setEnabled(acik);
    sepete_ekle_butonu_->setEnabled(acik);
}

void DagitimEkrani::oturumdan_yukle() {
    const QString program = program_menusu_->currentText();
    const QString oturum = oturum_menusu_->currentText();
    // The placeholders mean there is nothing to load, so the call returns without a notice.
    if (program == PROGRAM_YOK || oturum == OTURUM_YOK) return;
    const auto it = std::find_if(program_listesi_.begin(), program_listesi_.end(),
                                 [&](const ProgramSatiri& p) { return q(p.program_adi) == program; });
    if (it == program_listesi_.end()) return;
    const QStringList parcalar = oturum.split(QStringLiteral(" - "));
    // The text must split into exactly two parts; otherwise nothing is loaded.
    if (parcalar.size() != 2) return;
    const QString tarih = parcalar[0], saat = parcalar[1];

    try {
        const auto kalemler = YerlesimKayitlari::get_oturum_detay(it->id, s(tarih), s(saat));
        // A session with no items leaves the basket untouched and shows no notice.
        if (kalemler.empty()) return;

        // Artık kayıtlı olmayan ders ya da sınıfların kalemleri sepete alınmaz.
        std::vector<SepetKalemi> yeni = oturum_sepeti(kalemler, ders_data_);
        const auto eksikler = dagitim_calismasi::sepeti_veritabanina_gore_suz(yeni);
        const QString eksik_metni =
            eksikler.empty() ? QString()
                             : QStringLiteral("Şu sınavlar artık kayıtlı olmayan bir derse ya da sınıfa ait olduğu için "
                                              "sepete alınmadı:\n\n") +
                                   q(dagitim_calismasi::eksik_satirlari(eksikler));
        // If every item was dropped, only the list of dropped items is shown and the basket stays
        // unchanged.
        if (yeni.empty()) {
            goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), eksik_metni, 8000);
            return;
        }
        // The loaded session replaces the whole basket; it is not appended to it.
        sepet_ = std::move(yeni);

        // The date and hour menus take the session's values, so kayit_adi yields the same name and
        // a later run targets that session.
        const QStringList tp = tarih.split(QLatin1Char('.'));
        if (tp.size() == 3) {
            menu_degeri(gun_menusu_, tp[0]);
            menu_degeri(ay_menusu_, tp[1]);
            menu_degeri(yil_menusu_, tp[2]);
        }
        menu_degeri(saat_menusu_, saat);

        sepeti_ciz();
        otomatik_salon_sec();

        std::set<std::string> sepettekiler;
        for (const auto& k : sepet_) sepettekiler.insert(k.siniflar.begin(), k.siniflar.end());
        // "Tüm Sınıflar" is ticked only if at least one class box exists and every box is ticked.
        bool hepsi = !sinif_kutulari_.empty();
        for (QCheckBox* k : sinif_kutulari_) {
            const bool var = sepettekiler.count(s(k->text())) > 0;
            k->setChecked(var);
            hepsi = hepsi && var;
        }
        if (tum_siniflar_) tum_siniflar_->setChecked(hepsi);
        // Manual class selection stays locked after a load; only sepeti_temizle unlocks it.
        sinif_kutularini_ac(false);

        const QString basari = QStringLiteral("Oturumdaki sınavlar sepete yüklendi ve dağıtıma hazırlandı.");
        // A clean load uses the default notice duration; a partial load shows both messages for 8
        // seconds.
        if (eksik_metni.isEmpty())
            goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), basari);
        else
            goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), basari + QStringLiteral("\n\n") + eksik_metni, 8000);
    } catch (const std::exception& e) {
        konsola_yaz("oturumdan_yukle", e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Oturum yüklenirken hata oluştu:\n") +
                                                                  QString::fromUtf8(e.what()));
    }
}

void DagitimEkrani::tum_siniflari_sec() {
    // Read after the click, so the box's new state is copied to every class.
    const bool isaretli = tum_siniflar_ && tum_siniflar_->isChecked();
    for (QCheckBox* k : sinif_kutulari_) k->setChecked(isaretli);
}

QStringList DagitimEkrani::isaretli_siniflar() const {
    QStringList l;
    for (QCheckBox* k : sinif_kutulari_)
        if (k->isChecked()) l << k->text();
    return l;
}

QStringList DagitimEkrani::isaretli_salonlar() const {
    QStringList l;
    for (QCheckBox* k : salon_kutulari_)
        if (k->isChecked()) l << k->text();
    return l;
}

void DagitimEkrani::sepete_ekle() {
    const QStringList secili = isaretli_siniflar();
    // Without a ticked class, the user is asked to choose one.
    if (secili.isEmpty()) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                      QStringLiteral("Lütfen önce yukarıdaki listeden en az bir sınıf seçin."));
        return;
    }
    const QString menu_metni = ders_menusu_->currentText();
    // The "no course" placeholder is ignored silently.
    if (menu_metni == DERS_YOK) return;
    // Menü girdisi "ad (Zn)" biçimindedir: ad, sondaki zorluk ekinden öncesidir;
    // adın içindeki bir " (Z" (ör. "FİZİK (ZENGİNLEŞTİRİLMİŞ)") başka bir dersi seçtirmez.
    const qsizetype ek = menu_metni.lastIndexOf(QStringLiteral(" (Z"));
    const QString ders_adi = ek < 0 ? menu_metni : menu_metni.left(ek);
    // The first record with this name wins. Mock exams are stored first, so a course sharing a
    // mock exam's name would resolve to the mock exam.
    const auto ders = std::find_if(ders_data_.begin(), ders_data_.end(),
                                   [&](const DersKaydi& d) { return q(d.ad) == ders_adi; });
    if (ders == ders_data_.end()) return;
    // A copy is taken so the basket item does not depend on ders_data_, which verileri_yukle
    // clears.
    const DersKaydi secilen_ders = *ders;

    // Mock exams skip the per-class curriculum check, so every ticked class is accepted.
    const bool deneme = dagitim_calismasi::deneme_sinavi_mi(s(ders_adi));
    std::vector<std::string> kabul;
    QStringList ret;
    for (const QString& sinif : secili) {
        // Each ticked class costs one curriculum query; rejected classes are named in the final
        // message.
        if (deneme || YerlesimKayitlari::check_sinif_mufredati(s(sinif), secilen_ders.id))
            kabul.push_back(s(sinif));
        else
            ret << sinif;
    }
    if (kabul.empty()) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                      QStringLiteral("'") + ders_adi +
                                          QStringLiteral("' dersi seçilen sınıfların hiçbirinin müfredatında yok!\n\n"
                                                         "İşlem iptal edildi."),
                                      5000);
        return;
    }

    // A class may belong to only one basket item. A single overlap cancels the whole addition
    // rather than adding part of it.
    std::set<std::string> sepettekiler;
    for (const auto& k : sepet_) sepettekiler.insert(k.siniflar.begin(), k.siniflar.end());
    std::vector<std::string> cakisan;
    for (const auto& sinif : kabul)
        if (sepettekiler.count(sinif)) cakisan.push_back(sinif);
    if (!cakisan.empty()) {
        std::sort(cakisan.begin(), cakisan.end());
        QStringList l;
        for (const auto& c : cakisan) l << q(c);
        goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                      QStringLiteral("Şu sınıflar bu dağıtım oturumunda zaten sepette ekli:\n\n") +
                                          l.join(QStringLiteral(", ")) +
                                          QStringLiteral("\n\nLütfen çakışan sınıfların işaretini kaldırıp tekrar deneyin."),
                                      5000);
        return;
    }

    // Classes are stored in logical class order, so row text and kalem_anahtari use the lowest
    // class first.
    std::stable_sort(kabul.begin(), kabul.end(), [](const std::string& a, const std::string& b) {
        return sinif_mantikli_sirala(a, false) < sinif_mantikli_sirala(b, false);
    });
    // The count is taken before kabul is moved into the basket.
    const int kabul_sayisi = static_cast<int>(kabul.size());
    sepet_.push_back(SepetKalemi{std::move(kabul), secilen_ders});

    // Clearing the ticks after adding makes the next item start from an empty selection.
    for (QCheckBox* k : sinif_kutulari_) k->setChecked(false);
    if (tum_siniflar_) tum_siniflar_->setChecked(false);
    sepeti_ciz();
    otomatik_salon_sec();

    QString mesaj = QStringLiteral("'") + ders_adi + QStringLiteral("' dersi ") + QString::number(kabul_sayisi) +
                    QStringLiteral(" sınıf için sepete eklendi.");
    if (!ret.isEmpty())
        mesaj += QStringLiteral("\n\nŞu sınıfların müfredatında yok:\n") + ret.join(QStringLiteral(", "));
    goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), mesaj, 6000);
}

void DagitimEkrani::sepeti_temizle() {
    // The basket is cleared only after the user confirms.
    if (!evet_hayir_sor(QStringLiteral("Onay"), QStringLiteral("Sepetteki tüm sınav eşleşmelerini temizlemek istiyor musunuz?")))
        return;
    sepet_.clear();
    sepeti_ciz();
    // Halls are unticked directly; with an empty basket, otomatik_salon_sec would untick them all
    // the same.
    for (QCheckBox* k : salon_kutulari_) k->setChecked(false);
    for (QCheckBox* k : sinif_kutulari_) k->setChecked(false);
    if (tum_siniflar_) tum_siniflar_->setChecked(false);
    // Clearing is the only path that re-enables manual class selection after a session load.
    sinif_kutularini_ac(true);
}

void DagitimEkrani::sepetten_sil(int index) {
    // The index was captured when the rows were drawn; out-of-range values are ignored.
    if (index < 0 || index >= static_cast<int>(sepet_.size())) return;
    sepet_.erase(sepet_.begin() + index);
    sepeti_ciz();
    otomatik_salon_sec();
}

void DagitimEkrani::sepeti_sirala(std::vector<SepetKalemi>& sepet) {
    // Items are ordered by kalem_anahtari. Example: first classes "10-A", "9-B" and "HAZ-A" order
    // as 9-B, 10-A, HAZ-A.
    std::stable_sort(sepet.begin(), sepet.end(),
                     [](const SepetKalemi& a, const SepetKalemi& b) { return kalem_anahtari(a) < kalem_anahtari(b); });
}

void DagitimEkrani::sepeti_ciz() {
    // Sorting comes before drawing, so each row's captured index i matches the item's position in
    // sepet_ when "Sil" is clicked.
    sepeti_sirala(sepet_);
    // Eski satırlar hemen değil olay döngüsünde silinir: "Sil" butonunun
    // kendi işleyicisi çalışırken satırı yok edilmez.
    while (sepet_duzeni_->count() > 1) {
        QLayoutItem* oge = sepet_duzeni_->takeAt(0);
        if (QWidget* w = oge->widget()) {
            // Hiding makes the row disappear at once, even though deletion waits for the event
            // loop.
            w->hide();
            w->deleteLater();
        }
        delete oge;
    }
    for (int i = 0; i < static_cast<int>(sepet_.size()); ++i) {
        const auto& kalem = sepet_[i];
        auto* satir = new QFrame(sepet_icerik_);
        satir->setObjectName(QStringLiteral("sepetSatiri"));
        auto* d = new QHBoxLayout(satir);
        d->setContentsMargins(8, 5, 5, 5);
        QStringList siniflar;
        for (const auto& sn : kalem.siniflar) siniflar << q(sn);
        // Row text is the class list, a line break, then "➜" and the course name.
        auto* etiket = new QLabel(siniflar.join(QStringLiteral(", ")) + QStringLiteral("\n➜ ") + q(kalem.ders.ad), satir);
        etiket->setObjectName(QStringLiteral("sepetMetni"));
        etiket->setFont(kit::yazi_tipi(11, true));
        etiket->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        etiket->setWordWrap(true);
        etiket->setMaximumWidth(180);
        // Plain text keeps class and course names from being read as rich text.
        etiket->setTextFormat(Qt::PlainText);
        d->addWidget(etiket, 1);
        auto* sil = dolgulu(QStringLiteral("Sil"), QString::fromLatin1(renkler::RENK_HATA.renk),
                            QString::fromLatin1(renkler::RENK_HATA.hover), 22, satir, 10);
        sil->setFixedWidth(30);
        // The style from dolgulu is replaced by one that also sets zero padding, so "Sil" fits the
        // 30 px width.
        sil->setStyleSheet(kit::buton_stili(QString::fromLatin1(renkler::RENK_HATA.renk),
                                            QString::fromLatin1(renkler::RENK_HATA.hover), QStringLiteral("white"), 4) +
                           QStringLiteral("QPushButton { padding: 0px; }"));
        // i is captured by value and stays valid until the next redraw, which rebuilds every row.
        connect(sil, &QPushButton::clicked, this, [this, i] { guvenli(this, "sepetten_sil", [&] { sepetten_sil(i); }); });
        d->addWidget(sil, 0, Qt::AlignRight | Qt::AlignVCenter);
        sepet_duzeni_->insertWidget(sepet_duzeni_->count() - 1, satir);
    }
}

void DagitimEkrani::otomatik_salon_sec() {
    std::set<std::string> sepettekiler;
    for (const auto& k : sepet_) sepettekiler.insert(k.siniflar.begin(), k.siniflar.end());
    // A hall is ticked exactly when its name equals a class in the basket, and unticked otherwise.
    // This overrides hand-made hall choices on every basket change.
    for (QCheckBox* k : salon_kutulari_) k->setChecked(sepettekiler.count(s(k->text())) > 0);
}

// ========================================================= ayarlar ve menüler

void DagitimEkrani::kriter_ayri_tetiklendi() {
    if (ayri_anahtari_->isChecked()) karisik_anahtari_->setChecked(false);
}

void DagitimEkrani::kriter_karisik_tetiklendi() {
    if (karisik_anahtari_->isChecked()) ayri_anahtari_->setChecked(false);
}

void DagitimEkrani::ders_scroll(int delta) {
    // Ignored while the menu is disabled or holds at most one entry.
    if (!ders_menusu_->isEnabled() || ders_menusu_->count() <= 1) return;
    int i = ders_menusu_->findText(ders_menusu_->currentText());
    if (i < 0) i = 0;
    // A positive delta (wheel up) moves to the previous entry, a negative one to the next.
    // Example: index 3 with delta 120 goes to 2; the result is clamped to the list bounds.
    i = delta > 0 ? i - 1 : i + 1;
    ders_menusu_->setCurrentIndex(std::clamp(i, 0, ders_menusu_->count() - 1));
}

bool DagitimEkrani::eventFilter(QObject* nesne, QEvent* olay) {
    if (nesne == ders_menusu_ && olay->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(olay)->angleDelta().y();
        guvenli(this, "ders_scroll", [&] { ders_scroll(delta); });
        // Returning true consumes the wheel event, so the combo box's own wheel handling never
        // runs.
        return true;
    }
    return QWidget::eventFilter(nesne, olay);
}

// A thin wrapper: the day is derived from the record name by kayit_adindan_gun.
QString DagitimEkrani::gun_bul(const QString& metin) { return q(kayit_adindan_gun(s(metin))); }

QString DagitimEkrani::kayit_adi() const {
    // Builds "dd.mm.yyyy - n. Ders", e.g. "05.03.2025 - 3. Ders". This is the same shape as the
    // session entries, so a loaded session maps back to its own name.
    return gun_menusu_->currentText() + QLatin1Char('.') + ay_menusu_->currentText() + QLatin1Char('.') +
           yil_menusu_->currentText() + QStringLiteral(" - ") + saat_menusu_->currentText();
}

DagitimKriterleri DagitimEkrani::kriterler() const {
    // Each switch becomes 1 when on and 0 when off.
    return DagitimKriterleri{ayri_anahtari_->isChecked() ? 1LL : 0LL, karisik_anahtari_->isChecked() ? 1LL : 0LL};
}

// ================================================================= dağıtım

void DagitimEkrani::dagitimi_baslat() {
    // Bir dağıtım sürerken gelen istek (çift tıklama) yok sayılır. Kilit
    // ancak iş başlarken alınır: başlamadan reddedilen istekten sonra düğme
    // hemen kullanılabilir.
    if (kit::is_suruyor(baslat_butonu_)) return;
    namespace dc = dagitim_calismasi;
    // The record name doubles as the key of an existing session, which is checked for overwriting
    // below.
    const QString ad = kayit_adi();
    // The request carries a copy of the basket and the criteria; hall names are added next.
    dc::Istek istek{s(ad), sepet_, {}, kriterler()};
    for (const QString& a : isaretli_salonlar()) istek.salon_adlari.push_back(s(a));
    // Pre-checks need no database: an empty basket or no ticked hall stops here with a 4-second
    // warning.
    switch (dc::on_denetim(istek)) {
    case dc::Engel::SEPET_BOS:
        goster_otomatik_kapanan_uyari(
            QStringLiteral("Uyarı"),
            QStringLiteral("Sepette hiç sınav tanımlaması yok! Lütfen sınıfları ve dersleri sepete ekleyin."), 4000);
        return;
    case dc::Engel::SALON_SECILMEDI:
        goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                      QStringLiteral("Lütfen yerleşim yapılacak en az bir sınav salonu seçin!"), 4000);
        return;
    case dc::Engel::YOK:
        break;
    }

    dc::Girdiler girdiler;
    bool uzerine_yaz = false;
    try {
        girdiler = dc::girdileri_oku(istek);
        // Basket items whose course or class has since disappeared block the run until the user
        // removes them.
        if (!girdiler.eksikler.empty()) {
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Uyarı"),
                QStringLiteral("Sepette artık kayıtlı olmayan bir derse ya da sınıfa ait sınavlar var:\n\n") +
                    q(dc::eksik_satirlari(girdiler.eksikler)) +
                    QStringLiteral("\n\nLütfen bunları sepetten silip tekrar deneyin."),
                8000);
            return;
        }
        // An existing session with the same name needs confirmation; declining leaves everything
        // unchanged.
        if (girdiler.kayit.eski_id) {
            if (!evet_hayir_sor(QStringLiteral("Kayıt Üzerine Yaz"),
                                QStringLiteral("'") + ad +
                                    QStringLiteral("' adında bir oturum zaten kayıtlı.\n\n"
                                                   "Eski dağıtımın üzerine yazarak güncellenmesini onaylıyor musunuz?")))
                return;
            // Eski kayıt burada silinmez: yeni dağıtım saklanırken tek işlemde
            // yerine konur; çalışma yarıda kalırsa eski kayıt korunur.
            uzerine_yaz = true;
        }
    } catch (const std::exception& e) {
        konsola_yaz("dagitimi_baslat", e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Veritabanı hatası:\n") + QString::fromUtf8(e.what()), 5000);
        return;
    }

    dc::Hazirlik hazirlik;
    try {
        // Preparation counts students against hall capacity before any background work starts.
        hazirlik = dc::hazirla(istek, girdiler, uzerine_yaz);
    } catch (const std::exception& e) {
        // Bozuk sıra kaydı: motor da aynı hatayla duracaktı.
        konsola_yaz("kapasite", e.what());
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Algoritma çalışırken bir hata oluştu:\n") +
                                                                  QString::fromUtf8(e.what()),
                                      6000);
        return;
    }
    switch (hazirlik.durum) {
    // No active student in the chosen classes, or too little capacity, each ends with a warning
    // and no run.
    case dc::Hazirlik::Durum::OGRENCI_YOK:
        goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), QStringLiteral("Seçilen sınıflara ait aktif öğrenci bulunamadı!"),
                                      4000);
        return;
    case dc::Hazirlik::Durum::KAPASITE_YETERSIZ:
        goster_otomatik_kapanan_uyari(QStringLiteral("Kapasite Yetersiz"),
                                      QStringLiteral("Sınava girecek toplam %1 öğrenci var ancak seçili salonların toplam "
                                                     "kapasitesi %2.\n\nLütfen daha fazla salon seçin.")
                                          .arg(hazirlik.ogrenci_sayisi)
                                          .arg(hazirlik.kapasite),
                                      6000);
        return;
    case dc::Hazirlik::Durum::HAZIR:
        break;
    }

    kit::IlerlemeAyarlari ia;
    ia.baslik = QStringLiteral("Dağıtım Yapılıyor...");
    ia.metin = QStringLiteral("Tovalin Algoritması Çalışıyor\nLütfen Bekleyin...");
    ia.cerceve = kit::IlerlemeCercevesi::Panel;
    ia.cubuk = kit::IlerlemeCubugu::Belirsiz;
    ia.boyut = QSize(380, 180);
    ia.konum = QPoint(20, 20);
    ia.yazi_boyutu = 14;
    ia.yazi_rengi = QString::fromLatin1(AMBER);
    // A guarded pointer lets later callbacks notice that the progress window has already been
    // destroyed.
    QPointer<kit::IlerlemePenceresi> pencere(kit::ilerleme_penceresi(this, ia));

    // The lock is taken only once every check has passed, so earlier early returns leave the
    // button usable.
    const kit::IsKilidiTutamaci kilit = kit::is_kilidi_al(baslat_butonu_);
    arka_plan::arka_planda_calistir(
        [calisma = std::move(hazirlik.calisma)]() mutable { return dc::calistir(std::move(calisma)); }, this,
        [this, pencere, kilit](DagitimIstatistigi ist) {
            // The lock is released before the result handler runs, on both success and error. The
            // null check covers a lock that was never obtained.
            if (kilit) kilit->birak();
            guvenli(this, "on_dagitim_success", [&] { on_dagitim_success(pencere, ist); });
        },
        [this, pencere, kilit](const std::string& hata) {
            if (kilit) kilit->birak();
            guvenli(this, "on_dagitim_error", [&] { on_dagitim_error(pencere, QString::fromUtf8(hata.c_str())); });
        });
}

QString DagitimEkrani::rapor_metni(const DagitimIstatistigi& ist) {
    // An empty detail text is replaced by a fixed line so the report still ends with a detail
    // section.
    const QString detay = ist.detay_metni.empty() ? QStringLiteral("\n✅ Veri okunamadı ama dağıtım tamam.")
                                                  : q(ist.detay_metni);
    return QStringLiteral("Algoritma başarıyla tamamlandı!\n\n"
                          "📊 DAĞITIM İSTATİSTİKLERİ:\n"
                          "• Sınava Giren Öğrenci: %1\n"
                          "• Seçili Salon Kapasitesi: %2\n"
                          "• Optimizasyon İterasyonu: %3 tur\n\n"
                          "🎯 KRİTER İHLAL RAPORU (Zorunlu İstisnalar):\n"
                          "• Kural İhlaline Karışan Öğrenci: %4\n")
               .arg(ist.giren)
               .arg(ist.kapasite)
               .arg(ist.iterasyon)
               .arg(ist.ihlal_ogrenci_sayisi) +
           detay + QStringLiteral("\n\nSonuçları Raporlar ekranından görüntüleyebilirsiniz.");
}

void DagitimEkrani::on_dagitim_success(QPointer<kit::IlerlemePenceresi> pencere, const DagitimIstatistigi& ist) {
    // The progress window is closed only if it still exists.
    if (pencere) pencere->deleteLater();

    // Rapor ana pencereye bağlıdır: kullanıcı ekrandan ayrılsa da "Tamam"a
    // basılana kadar açık kalır.
    auto* r = new AkilliToplevel(window(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Closing through "Tamam" also frees the report window.
    r->setAttribute(Qt::WA_DeleteOnClose);
    r->setWindowTitle(QStringLiteral("Dağıtım Sonuç Raporu"));
    r->resize(550, 450);
    r->move(20, 20);
    auto* dis = new QVBoxLayout(r);
    dis->setContentsMargins(15, 15, 15, 15);
    auto* panel = new QFrame(r);
    panel->setObjectName(QStringLiteral("raporPaneli"));
    // Panel and text box colors are set through the appearance-change hook, so an open report
    // follows appearance changes.
    renkler::gorunum_degisince(panel, [panel] {
        panel->setStyleSheet(QStringLiteral("#raporPaneli { background-color: %1; border: 2px solid %2; border-radius: 10px; }")
                                 .arg(renkler::ad(renkler::RENK_POPUP_ARKAPLAN), renkler::ad(renkler::RENK_POPUP_CERCEVE)));
    });
    dis->addWidget(panel);
    auto* ic = new QVBoxLayout(panel);
    ic->setContentsMargins(20, 15, 20, 15);
    ic->setSpacing(10);
    auto* baslik = new QLabel(QStringLiteral("✅ Dağıtım Sonuç Raporu"), panel);
    baslik->setFont(kit::yazi_tipi(16, true));
    baslik->setStyleSheet(QStringLiteral("color: #2b9348; background: transparent; border: none;"));
    baslik->setAlignment(Qt::AlignCenter);
    ic->addWidget(baslik);
    auto* kutu = new QPlainTextEdit(panel);
    kutu->setReadOnly(true);
    kutu->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    kutu->setWordWrapMode(QTextOption::WordWrap);
    kutu->setFont(kit::yazi_tipi(13));
    kutu->setPlainText(rapor_metni(ist));
    renkler::gorunum_degisince(kutu, [kutu] {
        kutu->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none; border-radius: 6px; }")
                                .arg(renkler::ad(renkler::RENK_ANA_ARKAPLAN), renkler::ad(renkler::RENK_METIN_ANA)));
    });
    ic->addWidget(kutu, 1);
    auto* tamam = new QPushButton(QStringLiteral("Tamam"), panel);
    tamam->setFixedHeight(40);
    tamam->setFont(kit::yazi_tipi(13, true));
    tamam->setStyleSheet(kit::buton_stili(QString::fromLatin1(renkler::RENK_ONAY.renk),
                                          QString::fromLatin1(renkler::RENK_ONAY.hover)));
    tamam->setCursor(Qt::PointingHandCursor);
    connect(tamam, &QPushButton::clicked, r, &QWidget::close);
    ic->addWidget(tamam);
    // Only the most recent report and its text box are remembered; an earlier report window is not
    // closed here.
    rapor_ = r;
    rapor_kutusu_ = kutu;
    r->show();
    r->raise();
}

void DagitimEkrani::on_dagitim_error(QPointer<kit::IlerlemePenceresi> pencere, const QString& hata) {
    // On failure, the progress window goes away and a 6-second "Hata" notice shows the background
    // error text.
    if (pencere) pencere->deleteLater();
    goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Algoritma çalışırken bir hata oluştu:\n") + hata,
                                  6000);
}

// ================================================================= kayıt

namespace {
// Registers the screen under "dagitim" during static initialization. The factory ignores the
// screen context and builds a new DagitimEkrani under the given parent.
const bool ekran_kayitli = ekran_kaydet("dagitim", [](QWidget* master, EkranBaglami&) { return new DagitimEkrani(master); });
}  // namespace
