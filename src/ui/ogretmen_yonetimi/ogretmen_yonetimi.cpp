/*
 * Builds the teacher management screen: a left panel with a name entry, a sorted list of teacher
 * buttons and a delete-all button, and a right panel that switches from a welcome text to a header
 * row and a day-by-period lesson grid. Picking a teacher stores its id and name in
 * `secili_ogretmen_id_` and `secili_ogretmen_adi_`, highlights its button and calls
 * `matrisi_yenile`. That method clears every cell, then fills the title menu and the cells from
 * `ogretmen_kayitlari`. Clicking a cell opens one shared class-picker window whose save button
 * goes through `ders_kaydet`, which checks for clashes, may ask the user, writes, and redraws the
 * grid. Every handler catches `std::exception`, writes a console line and shows an error box
 * instead of letting the exception escape.
 */
#include "ui/ogretmen_yonetimi/ogretmen_yonetimi.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/ogretmen_kayitlari/ogretmen_kayitlari.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <tuple>

namespace {

// Converts between QString and std::string using UTF-8 in both directions, so Turkish letters
// survive the trip to the record functions. `hata_metni` reads an exception's `what()` as UTF-8
// for display.
std::string s(const QString& q) { return q.toStdString(); }
QString q(const std::string& s) { return QString::fromStdString(s); }
QString hata_metni(const std::exception& e) { return QString::fromUtf8(e.what()); }

namespace ok = ogretmen_kayitlari;

// Each constant is a colour pair that `renkler::ad` resolves at styling time: grid header cells,
// cells holding a lesson, and the hover background of unselected teacher buttons.
const renkler::RenkCifti BASLIK_HUCRESI{"#E5E7EB", "#3A3A3A"};
const renkler::RenkCifti DOLU_HUCRE{"#2A6F97", "#014F86"};
const renkler::RenkCifti BUTON_HOVER{"#D5D5D5", "#3D3D3D"};

// Tıklanabilir ders hücresi: tıklama çerçevenin her yerinde (etiket dahil) çalışır.
class DersHucresi : public QFrame {
public:
    // Set after construction. While it is empty, left clicks fall through to the normal QFrame
    // handling.
    std::function<void()> tiklandi;
    using QFrame::QFrame;

protected:
    // A left click with a handler set is consumed here and never reaches the base class. Any other
    // button, or a frame with no handler, gets the default QFrame behaviour.
    void mousePressEvent(QMouseEvent* olay) override {
        if (olay->button() == Qt::LeftButton && tiklandi) {
            tiklandi();
            return;
        }
        QFrame::mousePressEvent(olay);
    }
};

// Kod noktası sırasıyla (Python'un metin karşılaştırması gibi) sınıf seçimi anahtarı.
std::tuple<long long, std::string> secim_anahtari(const QString& ad) {
    // The name is split on '-' and only the first two parts are used. For example, "10-A" gives
    // (10, "A"), and "10-A-2" also gives (10, "A"), so the two tie and keep their input order. A
    // name without a dash, or with a non-digit first part, gets 999; for example, "Hazırlık" gives
    // (999, "Hazırlık").
    const QStringList parcalar = ad.split(QLatin1Char('-'));
    if (parcalar.size() >= 2 && !parcalar[0].isEmpty()) {
        bool rakam = true;
        for (QChar c : parcalar[0])
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) rakam = false;
        // Only ASCII digits count. The 15-digit limit keeps `toLongLong` well inside the range of
        // long long. A longer number falls back to 999, the same as a plain name.
        if (rakam && parcalar[0].size() <= 15) return {parcalar[0].toLongLong(), s(parcalar[1])};
    }
    return {999, s(ad)};
}

}  // namespace

// ------------------------------------------------------------------ statik

QString OgretmenYonetimEkrani::karsilama_metni() {
    // Shown in `karsilama_` from construction until a teacher is picked, and shown again after
    // `ekrani_sifirla`.
    return QStringLiteral(
        "👋 Öğretmen Yönetimi Ekranına Hoş Geldiniz!\n"
        "\n"
        "📌 Bu Ekranda Neler Yapabilirsiniz?\n"
        "\n"
        "• Sol panelden sisteme yeni öğretmen ekleyebilir veya listeyi yönetebilirsiniz.\n"
        "\n"
        "• Matris üzerindeki hücrelere tıklayarak öğretmenin o saatteki dersini\n"
        "  (gireceği sınıfı) manuel olarak atayabilir veya mevcut dersini silebilirsiniz.\n"
        "\n"
        "• Sağ üst köşeden öğretmenin unvanını (Okul Müdürü, Müdür Yardımcısı vb.) belirleyip\n"
        "  sınav takvimi PDF çıktılarında imza satırlarının doğru çıkmasını sağlayabilirsiniz.\n"
        "\n"
        "⚠️ ÖNEMLİ BİLGİLENDİRME:\n"
        "\n"
        "Ders programı boş olan veya sisteme eklenmeyen öğretmenler, sınav dağıtımı\n"
        "sırasında gözetmen olarak görevlendirilemezler!\n"
        "\n"
        "Lütfen işlemlere başlamak için sol taraftaki listeden bir öğretmen seçin.");
}

// Each name is paired with its key and stable-sorted, so numeric grades compare as numbers rather
// than text. For example, ["11-B", "9-A", "Hazırlık", "10-A"] becomes ["9-A", "10-A", "11-B",
// "Hazırlık"]. Names with equal keys stay in the order `sinif_adlari` gave them.
QStringList OgretmenYonetimEkrani::sinif_secimi_sirala(const QStringList& sinif_adlari) {
    std::vector<std::pair<std::tuple<long long, std::string>, QString>> v;
    v.reserve(sinif_adlari.size());
    for (const QString& ad : sinif_adlari) v.emplace_back(secim_anahtari(ad), ad);
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sonuc;
    for (const auto& [anahtar, ad] : v) sonuc << ad;
    return sonuc;
}

QString OgretmenYonetimEkrani::buton_metni(const QString& adi_soyadi) {
    // A name of exactly 22 characters is kept as is. From 23 characters up, the first 20 plus
    // "..." is shown, 23 characters in all. The button's tooltip holds the full name.
    return adi_soyadi.size() > 22 ? adi_soyadi.left(20) + QStringLiteral("...") : adi_soyadi;
}

QString OgretmenYonetimEkrani::baslik_metni(const QString& adi_soyadi) {
    // The limit is checked after Turkish uppercasing, so it applies to the text actually shown.
    // Over 26 characters, the first 24 plus "..." is kept.
    QString ad = q(tr_upper(s(adi_soyadi)));
    if (ad.size() > 26) ad = ad.left(24) + QStringLiteral("...");
    return QStringLiteral("DERS PROGRAMI - ") + ad;
}

// ------------------------------------------------------------------ kurulum

OgretmenYonetimEkrani::OgretmenYonetimEkrani(QWidget* master) : QWidget(master) {
    // Göçle eklenen sütun: normalde zaten vardır.
    sutun_eklemelerini_uygula({SutunEklemesi::OgretmenUnvani});
    // The widgets, including `liste_duzeni_`, must exist before the teacher list is filled into
    // them.
    arayuzu_kur();
    ogretmen_listesini_doldur();
}

// Every widget built here has this screen as its Qt parent, so Qt deletes them with the screen.
OgretmenYonetimEkrani::~OgretmenYonetimEkrani() = default;

void OgretmenYonetimEkrani::konsola_yaz(const char* islem, const QString& hata) const {
    // std::endl flushes, so each line appears at once even if the program stops soon after.
    std::cout << "Öğretmen ekranı: " << islem << ": " << hata.toStdString() << std::endl;
}

void OgretmenYonetimEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    // The duration is passed through unchanged. The variant selects the teacher screen's styling
    // of the shared notice helper.
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::OGRETMEN_YONETIM, baslik, mesaj, sure);
}

// Lays out the two panels side by side. The left panel keeps its own width, and the right panel
// takes the remaining space because of its stretch factor of 1.
void OgretmenYonetimEkrani::arayuzu_kur() {
    auto* ana = new QHBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(10);

    // ---- sol panel
    const auto [sol_cerceve, sol] = kit::sol_panel_kur(this);
    sol_panel_ = sol_cerceve;

    auto* giris_satiri = new QHBoxLayout;
    ad_girisi_ = new QLineEdit(sol_panel_);
    ad_girisi_->setPlaceholderText(QStringLiteral("Yeni Öğretmen..."));
    ad_girisi_->setFixedHeight(30);
    ekle_butonu_ = new QPushButton(QStringLiteral("+"), sol_panel_);
    ekle_butonu_->setFixedSize(30, 30);
    ekle_butonu_->setFont(kit::yazi_tipi(16, true));
    ekle_butonu_->setStyleSheet(kit::buton_stili(renkler::RENK_BASARI.renk, renkler::RENK_BASARI.hover) +
                                QStringLiteral("QPushButton { padding:0; }"));
    ekle_butonu_->setCursor(Qt::PointingHandCursor);
    giris_satiri->addWidget(ad_girisi_, 1);
    giris_satiri->addWidget(ekle_butonu_);
    sol->addLayout(giris_satiri);
    // Only the "+" button starts an add. The entry field has no signal connected.
    connect(ekle_butonu_, &QPushButton::clicked, this, [this] { ogretmen_ekle(); });

    sol->addWidget(kit::panel_basligi(QStringLiteral("ÖĞRETMEN LİSTESİ"), sol_panel_));

    auto* alan = new QScrollArea(sol_panel_);
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    alan->setStyleSheet(QStringLiteral("QScrollArea { background:transparent; }"));
    auto* icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("listeIcerik"));
    icerik->setStyleSheet(QStringLiteral("QWidget#listeIcerik { background:transparent; }"));
    liste_duzeni_ = new QVBoxLayout(icerik);
    liste_duzeni_->setContentsMargins(0, 0, 4, 0);
    liste_duzeni_->setSpacing(2);
    // The stretch goes in first, so later inserts at `count() - 1` keep the buttons stacked on top
    // and the empty space at the bottom.
    liste_duzeni_->addStretch(1);
    alan->setWidget(icerik);
    // A stretch factor of 1 lets the scroll area take the panel height left over between the title
    // and the delete-all button.
    sol->addWidget(alan, 1);

    tumunu_sil_butonu_ = new QPushButton(QStringLiteral("Tümünü Sil"), sol_panel_);
    tumunu_sil_butonu_->setFixedHeight(35);
    tumunu_sil_butonu_->setFont(kit::yazi_tipi(12, true));
    tumunu_sil_butonu_->setStyleSheet(kit::buton_stili(renkler::RENK_HATA.renk, renkler::RENK_HATA.hover));
    tumunu_sil_butonu_->setCursor(Qt::PointingHandCursor);
    sol->addWidget(tumunu_sil_butonu_);
    connect(tumunu_sil_butonu_, &QPushButton::clicked, this, [this] { tumunu_sil(); });
    ana->addWidget(sol_panel_);

    // ---- sağ panel
    auto* sag_panel = new QWidget(this);
    auto* sag = new QVBoxLayout(sag_panel);
    sag->setContentsMargins(0, 0, 0, 0);
    sag->setSpacing(0);

    // Visible at start. `ust_satir_` and `matris_` stay hidden until `ogretmen_sec` swaps them in.
    karsilama_ = new kit::KarsilamaAlani(karsilama_metni(), sag_panel);
    sag->addWidget(karsilama_, 1);

    ust_satir_ = new QWidget(sag_panel);
    auto* u = new QHBoxLayout(ust_satir_);
    u->setContentsMargins(20, 15, 20, 15);
    baslik_ = new QLabel(ust_satir_);
    baslik_->setFont(kit::yazi_tipi(15, true));
    kit::yazi_rengi_bagla(baslik_, renkler::RENK_METIN_ANA, true);
    unvan_menusu_ = new QComboBox(ust_satir_);
    unvan_menusu_->setObjectName(QStringLiteral("unvanMenusu"));
    // The fixed titles always occupy the first `unvanlar.size()` entries. `matrisi_yenile` may add
    // one more entry after them for a stored title that is not in the list.
    unvan_menusu_->addItems(unvanlar);
    unvan_menusu_->setFixedSize(140, 28);
    unvan_menusu_->setStyleSheet(QStringLiteral(
        "QComboBox#unvanMenusu { color:white; background:#d48c00; border:none; border-radius:6px; padding-left:8px; }"
        "QComboBox#unvanMenusu::drop-down { background:#b07500; width:22px; border-top-right-radius:6px;"
        " border-bottom-right-radius:6px; }"
        "QComboBox#unvanMenusu::drop-down:hover { background:#8a5c00; }"));
    sil_butonu_ = new QPushButton(QStringLiteral("Öğretmeni Sil"), ust_satir_);
    sil_butonu_->setFixedHeight(28);
    sil_butonu_->setFont(kit::yazi_tipi(12, true));
    sil_butonu_->setStyleSheet(kit::buton_stili(renkler::RENK_HATA.renk, renkler::RENK_HATA.hover));
    sil_butonu_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    kit::en_az_genislik(sil_butonu_, 100);
    sil_butonu_->setCursor(Qt::PointingHandCursor);
    u->addWidget(baslik_, 1);
    u->addWidget(unvan_menusu_);
    u->addWidget(sil_butonu_);
    ust_satir_->hide();
    sag->addWidget(ust_satir_);
    // `textActivated` reports a choice made by the user, which is what should trigger a database
    // write.
    connect(unvan_menusu_, &QComboBox::textActivated, this, [this](const QString& t) { unvan_degisti(t); });
    connect(sil_butonu_, &QPushButton::clicked, this, [this] { ogretmeni_sil(); });

    // `matrisi_kur` builds the grid without a parent. It is attached to the right panel here and
    // stays hidden until a teacher is picked.
    matrisi_kur();
    matris_->setParent(sag_panel);
    matris_->hide();
    sag->addWidget(matris_, 1);
    ana->addWidget(sag_panel, 1);
}

// Row 0 and column 0 hold headers. The cell for `gunler[r]` and `ders_saatleri[c]` sits at (r+1,
// c+1) and is registered in `matrix_labels_` under the key {day, period}, which is how reads and
// clicks find it.
void OgretmenYonetimEkrani::matrisi_kur() {
    matris_ = new QWidget;
    auto* g = new QGridLayout(matris_);
    g->setContentsMargins(20, 0, 20, 15);
    g->setSpacing(4);

    // Only the corner header is italic; the others are bold. The style is reapplied whenever the
    // appearance changes, so header colours follow the theme.
    auto baslik_hucresi = [this](const QString& metin, bool italik) {
        auto* l = new QLabel(metin, matris_);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(kit::yazi_tipi(11, !italik, italik));
        renkler::gorunum_degisince(l, [l] {
            l->setStyleSheet(QStringLiteral("color:%1; background:%2; border-radius:5px;")
                                 .arg(renkler::ad(renkler::RENK_METIN_ANA), renkler::ad(BASLIK_HUCRESI)));
        });
        return l;
    };
    g->addWidget(baslik_hucresi(QStringLiteral("Gün / Ders"), true), 0, 0);
    for (int c = 0; c < ders_saatleri.size(); ++c)
        g->addWidget(baslik_hucresi(ders_saatleri[c] + QStringLiteral(". Ders"), false), 0, c + 1);
    for (int r = 0; r < gunler.size(); ++r) {
        g->addWidget(baslik_hucresi(gun_basliklari[r], false), r + 1, 0);
        for (int c = 0; c < ders_saatleri.size(); ++c) {
            // The day and period are copied by value, so the click and repaint closures keep valid
            // strings after the loop ends.
            const QString gun = gunler[r];
            const QString saat = ders_saatleri[c];
            auto* cerceve = new DersHucresi(matris_);
            cerceve->setObjectName(QStringLiteral("dersHucresi"));
            cerceve->setCursor(Qt::PointingHandCursor);
            cerceve->tiklandi = [this, gun, saat] { ders_duzenle_ac(gun, saat); };
            auto* d = new QVBoxLayout(cerceve);
            d->setContentsMargins(2, 2, 2, 2);
            auto* etiket = new QLabel(QStringLiteral("-"), cerceve);
            etiket->setAlignment(Qt::AlignCenter);
            etiket->setFont(kit::yazi_tipi(12, true));
            // Lets clicks on the text reach the frame's `mousePressEvent`.
            etiket->setAttribute(Qt::WA_TransparentForMouseEvents);
            d->addWidget(etiket);
            g->addWidget(cerceve, r + 1, c + 1);
            // `operator[]` creates the entry. `matrisi_yenile` later looks cells up with
            // `QString::number(ders_saati)`, so a stored period 3 finds this cell only if the
            // period text is exactly "3".
            auto& h = matrix_labels_[{gun, saat}];
            h.cerceve = cerceve;
            h.etiket = etiket;
            // The cell is looked up again by key at repaint time, so the current `dolu` flag
            // decides the colours.
            renkler::gorunum_degisince(cerceve, [this, gun, saat] { hucreyi_boya(matrix_labels_[{gun, saat}]); });
        }
    }
    // The day column gets twice the width of each period column, and all rows share the height
    // equally.
    g->setColumnStretch(0, 2);
    for (int c = 1; c <= ders_saatleri.size(); ++c) g->setColumnStretch(c, 1);
    for (int r = 0; r <= gunler.size(); ++r) g->setRowStretch(r, 1);
}

void OgretmenYonetimEkrani::hucreyi_boya(Hucre& h) {
    // Entries without a frame are skipped. A filled cell gets the filled-cell background and white
    // text. An empty cell gets the card background and dim text.
    if (!h.cerceve) return;
    if (h.dolu) {
        h.cerceve->setStyleSheet(QStringLiteral("QFrame#dersHucresi { background:%1; border:1px solid %2;"
                                                " border-radius:5px; }")
                                     .arg(renkler::ad(DOLU_HUCRE), renkler::ad(renkler::RENK_CIZGI)));
        h.etiket->setStyleSheet(QStringLiteral("color:white; background:transparent;"));
    } else {
        h.cerceve->setStyleSheet(QStringLiteral("QFrame#dersHucresi { background:%1; border:1px solid %2;"
                                                " border-radius:5px; }")
                                     .arg(renkler::ad(renkler::RENK_KART), renkler::ad(renkler::RENK_CIZGI)));
        h.etiket->setStyleSheet(QStringLiteral("color:%1; background:transparent;")
                                    .arg(renkler::ad(renkler::RENK_METIN_KOYU_SONUK)));
    }
}

QString OgretmenYonetimEkrani::hucre_metni(const QString& gun, const QString& saat) const {
    // Uses `find`, not `operator[]`, so asking about an unknown day or period adds no entry and
    // returns an empty string.
    const auto it = matrix_labels_.find({gun, saat});
    return it == matrix_labels_.end() ? QString() : it->second.etiket->text();
}

QFrame* OgretmenYonetimEkrani::hucre(const QString& gun, const QString& saat) const {
    // Returns nullptr for a key the grid does not have.
    const auto it = matrix_labels_.find({gun, saat});
    return it == matrix_labels_.end() ? nullptr : it->second.cerceve;
}

// A null button is ignored. The selected style uses fixed colours, while the unselected style
// takes theme colours and a hover background.
void OgretmenYonetimEkrani::butonu_boya(QPushButton* b, bool secili) {
    if (!b) return;
    if (secili) {
        b->setStyleSheet(QStringLiteral("QPushButton { background:#1f538d; color:white; text-align:left; border:none;"
                                        " border-radius:6px; padding:4px 8px; }"));
    } else {
        b->setStyleSheet(QStringLiteral("QPushButton { background:transparent; color:%1; text-align:left; border:none;"
                                        " border-radius:6px; padding:4px 8px; }"
                                        "QPushButton:hover { background:%2; }")
                             .arg(renkler::ad(renkler::RENK_METIN_PASIF_BUTON), renkler::ad(BUTON_HOVER)));
    }
}

// ------------------------------------------------------------ öğretmen listesi

void OgretmenYonetimEkrani::ogretmen_listesini_doldur() {
    // Old buttons are taken out of the layout and hidden right away, so they vanish before their
    // deferred deletion.
    for (auto& [id, b] : ogretmen_butonlari_) {
        liste_duzeni_->removeWidget(b);
        b->hide();
        b->deleteLater();   // tıklama işleyicisi o an yığında olabilir
    }
    ogretmen_butonlari_.clear();
    // The "no teachers yet" label is also removed, so a refill never shows it next to real
    // buttons.
    if (bos_liste_) {
        liste_duzeni_->removeWidget(bos_liste_);
        bos_liste_->deleteLater();
        bos_liste_ = nullptr;
    }

    // The Turkish sort key is computed once per teacher rather than on every comparison.
    struct Kayit {
        long long id;
        QString ad;
        std::string anahtar;
    };
    std::vector<Kayit> kayitlar;
    try {
        // Tablo hiç yoksa liste boştur ("Henüz öğretmen yüklenmedi.").
        for (const ok::Ogretmen& o : ok::ogretmenleri_getir())
            kayitlar.push_back({o.id, q(o.adi_soyadi), turkce_siralama(o.adi_soyadi)});
    } catch (const std::exception& e) {
        // If the read fails, the old buttons are already gone and no placeholder is added, so the
        // list area stays blank until the next refill.
        konsola_yaz("öğretmen listesi okunamadı", hata_metni(e));
        hata_goster(QStringLiteral("Hata"),
                    QStringLiteral("Öğretmen listesi yüklenirken veritabanı hatası:\n") + hata_metni(e));
        return;
    }

    // This is the scroll content widget from `arayuzu_kur`, and it becomes the parent of the new
    // buttons.
    QWidget* icerik = liste_duzeni_->parentWidget();
    if (kayitlar.empty()) {
        bos_liste_ = new QLabel(QStringLiteral("Henüz öğretmen\nyüklenmedi."), icerik);
        bos_liste_->setAlignment(Qt::AlignCenter);
        bos_liste_->setFont(kit::yazi_tipi(11, false, true));
        kit::yazi_rengi_bagla(bos_liste_, renkler::RENK_METIN_SONUK, true);
        // Inserted at index 0, ahead of the trailing stretch, so the label sits at the top.
        liste_duzeni_->insertWidget(0, bos_liste_);
        return;
    }
    // A stable sort keeps the database order for names with equal sort keys.
    std::stable_sort(kayitlar.begin(), kayitlar.end(),
                     [](const Kayit& a, const Kayit& b) { return a.anahtar < b.anahtar; });
    for (const auto& k : kayitlar) {
        auto* b = new QPushButton(buton_metni(k.ad), icerik);
        b->setFont(kit::yazi_tipi(13));
        b->setMinimumHeight(30);
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(k.ad);
        butonu_boya(b, false);
        // On a theme change the button is repainted from its "secili" property, which
        // `ogretmen_sec` sets, so the selected button keeps its highlight.
        renkler::gorunum_degisince(b, [this, b] { butonu_boya(b, b->property("secili").toBool()); }, false);
        const long long id = k.id;
        const QString ad = k.ad;
        // The id and name are captured by value because `kayitlar` is a local that goes away when
        // the method returns.
        connect(b, &QPushButton::clicked, this, [this, id, ad] { ogretmen_sec(id, ad); });
        // Inserting at `count() - 1` places each button just before the stretch, which keeps the
        // sorted order.
        liste_duzeni_->insertWidget(liste_duzeni_->count() - 1, b);
        ogretmen_butonlari_.emplace_back(id, b);
    }
}

// The selection is stored before `matrisi_yenile` runs, because that method reads
// `secili_ogretmen_id_`. Buttons are matched by id, so teachers with the same name are told apart.
void OgretmenYonetimEkrani::ogretmen_sec(long long ogretmen_id, const QString& adi_soyadi) {
    try {
        secili_ogretmen_id_ = ogretmen_id;
        secili_ogretmen_adi_ = adi_soyadi;
        karsilama_->hide();
        ust_satir_->show();
        matris_->show();
        baslik_->setText(baslik_metni(adi_soyadi));
        for (auto& [id, b] : ogretmen_butonlari_) {
            // The property is stored so the theme-change repaint set up in
            // `ogretmen_listesini_doldur` can restore the same highlight.
            b->setProperty("secili", id == ogretmen_id);
            butonu_boya(b, id == ogretmen_id);
        }
        matrisi_yenile();
    } catch (const std::exception& e) {
        konsola_yaz("öğretmen seçilemedi", hata_metni(e));
        hata_goster(QStringLiteral("Hata"), QStringLiteral("Öğretmen seçilemedi:\n") + hata_metni(e));
    }
}

void OgretmenYonetimEkrani::matrisi_yenile() {
    // Every cell is emptied first, so lessons of the previously selected teacher never remain.
    // With no teacher selected, the grid stays empty.
    for (auto& [anahtar, h] : matrix_labels_) {
        h.dolu = false;
        h.etiket->setText(QStringLiteral("-"));
        hucreyi_boya(h);
    }
    if (!secili_ogretmen_id_) return;

    // Unvan: okunamazsa ya da boşsa "Öğretmen".
    QString unvan = VARSAYILAN_UNVAN;
    try {
        const auto o = ok::ogretmen_getir(*secili_ogretmen_id_);
        // A missing teacher record or an empty title keeps the default.
        if (o && !o->unvan.empty()) unvan = q(o->unvan);
    } catch (const std::exception& e) {
        // Bilerek yok sayılır: okunamayan unvan "Öğretmen" gösterilir, program aşağıda okunur.
        konsola_yaz("unvan okunamadı", hata_metni(e));
    }
    // This is the value the title menu returns to when a later title change fails to save.
    kayitli_unvan_ = unvan;
    {
        // Signals are blocked while the menu is rebuilt and set, so the title change handler does
        // not run here.
        QSignalBlocker kilit(unvan_menusu_);
        // Extra entries beyond the fixed list are dropped before one new entry is added, so at
        // most one such entry exists. For example, with the fixed N titles plus an old extra
        // entry, the list is trimmed back to N and the stored title goes in at index N.
        if (unvan_menusu_->findText(unvan) < 0) {
            // Elle yazılmış bilinmeyen unvan: yalnız görünsün diye geçici seçenek.
            while (unvan_menusu_->count() > unvanlar.size()) unvan_menusu_->removeItem(unvanlar.size());
            unvan_menusu_->addItem(unvan);
        }
        unvan_menusu_->setCurrentText(unvan);
    }

    try {
        // Lessons without a period number are skipped. So are those whose day or period has no
        // cell in the grid.
        for (const ok::ProgramDersi& d : ok::ogretmenin_dersleri(*secili_ogretmen_id_)) {
            if (!d.ders_saati) continue;
            // Gün anahtarı sıradan büyük harfle: saklanan gün metinleri
            // matrisin anahtarlarıyla ("PAZARTESİ" ...) yazıldığı gibi eşleşir.
            const HucreAnahtari anahtar{q(sade_upper(d.gun)), QString::number(*d.ders_saati)};
            const auto it = matrix_labels_.find(anahtar);
            if (it == matrix_labels_.end()) continue;
            it->second.dolu = true;
            // A filled cell shows the class name from the stored lesson.
            it->second.etiket->setText(q(d.sinif_adi));
            hucreyi_boya(it->second);
        }
    } catch (const std::exception& e) {
        // Cells filled before the error stay filled, and the rest keep "-".
        konsola_yaz("ders programı okunamadı", hata_metni(e));
        hata_goster(QStringLiteral("Veri Hatası"),
                    QStringLiteral("Öğretmen programı getirilirken hata oluştu:\n") + hata_metni(e));
    }
}

// ------------------------------------------------------------ ders saati düzenleyicisi

QStringList OgretmenYonetimEkrani::sinif_secimi_oku() {
    // The delete option is always first, so index 0 means "clear this period". If the class list
    // cannot be read, it is the only choice.
    QStringList secim{SIL_SECENEGI};
    try {
        QStringList adlar;
        // Class names come in id order and are then re-sorted by `sinif_secimi_sirala` for
        // display.
        for (const std::string& ad : ogrenci_kayitlari::sinif_adlari_kimlik_sirasiyla()) adlar << q(ad);
        secim << sinif_secimi_sirala(adlar);
    } catch (const std::exception& e) {
        // Seçimde yalnız silme kalır; sınıf yokmuş gibi görünmesin.
        konsola_yaz("sınıf listesi okunamadı", hata_metni(e));
        hata_goster(QStringLiteral("Hata"), QStringLiteral("Sınıf listesi okunamadı:\n") + hata_metni(e));
    }
    return secim;
}

// Nothing opens without a selected teacher. Day and period are kept in members rather than
// captured, because the save button of a reused window must act on the most recently clicked cell.
void OgretmenYonetimEkrani::ders_duzenle_ac(const QString& gun, const QString& saat) {
    try {
        if (!secili_ogretmen_id_) return;
        aktif_duzenle_gun_ = gun;
        aktif_duzenle_saat_ = saat;
        const QStringList secim = sinif_secimi_oku();
        // For example, day "PAZARTESİ" and period "3" give "PAZARTESİ Günü 3. Ders" followed by
        // the prompt line.
        const QString etiket = gun + QStringLiteral(" Günü ") + saat + QStringLiteral(". Ders\nAtanacak Sınıfı Seçin:");

        // If the picker window and its widgets still exist, it is refilled, reset to the delete
        // option and brought to the front, instead of opening a second window.
        if (dialog_duzenle_ && duzenle_secimi_ && duzenle_etiketi_) {
            duzenle_etiketi_->setText(etiket);
            duzenle_secimi_->clear();
            duzenle_secimi_->addItems(secim);
            duzenle_secimi_->setCurrentIndex(0);
            dialog_duzenle_->raise();
            dialog_duzenle_->activateWindow();
            duzenle_secimi_->setFocus();
            return;
        }

        // Ekranın çocuğu: ana pencereye bağlı üst düzey pencere, ekranla birlikte gider.
        auto* p = new AkilliToplevel(this, Qt::Dialog | Qt::WindowStaysOnTopHint);
        // The window deletes itself when closed, so the next cell click builds a new one.
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->setWindowTitle(QStringLiteral("Sınıf Seçimi"));
        p->resize(350, 220);
        // The window is placed relative to the left panel's screen position. A negative coordinate
        // is clamped to 10 so the window stays reachable.
        QPoint konum = sol_panel_->mapToGlobal(QPoint(0, 0)) + QPoint(10, 120);
        if (konum.x() < 0) konum.setX(10);
        if (konum.y() < 0) konum.setY(10);
        p->move(konum);

        auto* d = new QVBoxLayout(p);
        d->setContentsMargins(20, 15, 20, 15);
        d->setSpacing(12);
        auto* l = new QLabel(etiket, p);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(kit::yazi_tipi(14, true));
        kit::yazi_rengi_bagla(l, renkler::RENK_METIN_ANA, true);
        d->addWidget(l);
        auto* kutu = new QComboBox(p);
        // The combo is editable but inserts nothing on Enter, so typed text is not added to the
        // list. The save handler sends the text as typed, even if it is not one of the listed
        // classes.
        kutu->setEditable(true);
        kutu->setInsertPolicy(QComboBox::NoInsert);
        kutu->addItems(secim);
        kutu->setCurrentIndex(0);
        kutu->setFixedSize(220, 30);
        kutu->setFont(kit::yazi_tipi(13));
        kutu->lineEdit()->setFont(kit::yazi_tipi(13));
        // Mouse wheel events on this combo go to this screen's `eventFilter`.
        kutu->installEventFilter(this);
        d->addWidget(kutu, 0, Qt::AlignHCenter);
        auto* kaydet = new QPushButton(QStringLiteral("Kaydet"), p);
        kaydet->setFixedSize(140, 32);
        kaydet->setFont(kit::yazi_tipi(12, true));
        kaydet->setStyleSheet(kit::buton_stili(renkler::RENK_BASARI.renk, renkler::RENK_BASARI.hover));
        kaydet->setCursor(Qt::PointingHandCursor);
        d->addWidget(kaydet, 0, Qt::AlignHCenter);

        // These members let the next cell click reuse the window, and they give the save handler
        // and the wheel filter access to its widgets.
        dialog_duzenle_ = p;
        duzenle_etiketi_ = l;
        duzenle_secimi_ = kutu;
        duzenle_kaydet_ = kaydet;
        // The guard matters because `ders_kaydet` may show modal dialogs, and the screen can be
        // destroyed while they are open. After a failed save as well as a successful one, the
        // window is closed if the screen still exists.
        connect(kaydet, &QPushButton::clicked, this, [this] {
            QPointer<OgretmenYonetimEkrani> koruma(this);
            try {
                const QString metin = duzenle_secimi_ ? duzenle_secimi_->currentText() : QString();
                ders_kaydet(aktif_duzenle_gun_, aktif_duzenle_saat_, metin);
            } catch (const std::exception& e) {
                konsola_yaz("ders kaydedilemedi", hata_metni(e));
                if (koruma)
                    hata_goster(QStringLiteral("Hata"), QStringLiteral("Ders güncellenirken hata oluştu:\n") + hata_metni(e));
            }
            if (koruma && dialog_duzenle_) dialog_duzenle_->close();
        });
        p->show();
    } catch (const std::exception& e) {
        konsola_yaz("ders saati düzenleyicisi açılamadı", hata_metni(e));
        hata_goster(QStringLiteral("Hata"), QStringLiteral("Ders saati düzenleyicisi açılamadı:\n") + hata_metni(e));
    }
}

bool OgretmenYonetimEkrani::eventFilter(QObject* nesne, QEvent* olay) {
    // Tekerlek sınıf seçimini bir adım kaydırır: pozitif bir önceki, aksi bir sonraki.
    // Önce olayın türüne bakılır: süzgeç, yıkılmakta olan kutunun olaylarını da
    // görür (Hide, ChildRemoved, Destroy ...) ve o sırada QPointer<QComboBox>'ı
    // QComboBox*'a çevirmek tanımsız davranıştır. Tekerlek olayı yalnız yaşayan
    // bir kutuya gelir.
    if (olay->type() == QEvent::Wheel && duzenle_secimi_ && nesne == duzenle_secimi_) {
        // The vertical delta is used unless it is zero, and then the horizontal one. Text not in
        // the list counts as index 0. For example, with 5 items and the current text at index 2, a
        // positive delta selects 1 and a negative one selects 3. Index 0 never goes lower and
        // index 4 never goes higher.
        try {
            auto* t = static_cast<QWheelEvent*>(olay);
            QComboBox* k = duzenle_secimi_;
            const int adet = k->count();
            // An empty list swallows the event without changing anything.
            if (adet == 0) return true;
            const int delta = t->angleDelta().y() != 0 ? t->angleDelta().y() : t->angleDelta().x();
            int i = k->findText(k->currentText());
            if (i < 0) i = 0;
            i = delta > 0 ? std::max(0, i - 1) : std::min(adet - 1, i + 1);
            k->setCurrentIndex(i);
            // The combo is editable, so the edit field's text is set as well to match the new
            // item.
            k->setEditText(k->itemText(i));
        } catch (const std::exception& e) {
            konsola_yaz("tekerlek işlenemedi", hata_metni(e));
            hata_goster(QStringLiteral("Hata"), QStringLiteral("Sınıf seçimi değiştirilemedi:\n") + hata_metni(e));
        }
        // The wheel event is always consumed, so the combo's own wheel handling never runs on top
        // of this step.
        return true;
    }
    return QWidget::eventFilter(nesne, olay);
}

// Choosing the delete option becomes an empty class name, which is sent as the assignment. The
// period text is converted with `toInt`; for example, "3" becomes 3.
void OgretmenYonetimEkrani::ders_kaydet(const QString& gun, const QString& saat, const QString& secilen) {
    QPointer<OgretmenYonetimEkrani> koruma(this);
    try {
        if (!secili_ogretmen_id_) return;
        const long long ogretmen_id = *secili_ogretmen_id_;
        const QString yeni_sinif = secilen == SIL_SECENEGI ? QString() : secilen;
        const ok::DersAtamasi atama{ogretmen_id, s(gun), saat.toInt(), s(yeni_sinif)};

        // Çakışma denetimi: aynı sınıfa aynı saatte ders veren başka öğretmenler.
        const std::vector<ok::Ogretmen> cakisanlar = ok::cakisan_ogretmenler(atama);
        // With no clash, the default decision is passed and nothing is asked. A clash leads to a
        // yes/no/cancel question: yes keeps this default, no selects a shared lesson, and cancel
        // (no value) stops without writing.
        ok::CakismaKarari karar = ok::CakismaKarari::DigerlerindenSil;
        if (!cakisanlar.empty()) {
            QStringList adlar;
            for (const ok::Ogretmen& o : cakisanlar) adlar << q(o.adi_soyadi);
            const QString mesaj =
                yeni_sinif + QStringLiteral(" sınıfı ") + gun + QStringLiteral(" Günü ") + saat +
                QStringLiteral(". Ders saatinde şu öğretmene/öğretmenlere atanmış:\n") + adlar.join(QStringLiteral(", ")) +
                QStringLiteral("\n\nNe yapmak istersiniz?\n\n"
                               "• EVET: Diğer öğretmenden SİL ve sadece bu öğretmene kaydet.\n"
                               "• HAYIR: Silmeden İKİSİNE BİRDEN kaydet (Ortak Ders).\n"
                               "• İPTAL: İşlemi iptal et.");
            // The question is modal, so the screen may have been destroyed by the time it returns.
            // The guard checks for that before any member is touched.
            const std::optional<bool> cevap = evet_hayir_iptal_sor(this, QStringLiteral("Çakışma Uyarısı"), mesaj);
            if (!koruma || !cevap) return;
            if (!*cevap) karar = ok::CakismaKarari::OrtakDers;   // diğerleri kalır
        }
        // Soru açıkken öğretmen silinmiş olabilir.
        if (!secili_ogretmen_id_ || *secili_ogretmen_id_ != ogretmen_id) return;

        // Its own try block means a failed write still falls through to the grid refresh below.
        try {
            ok::dersi_ata(atama, cakisanlar, karar);
        } catch (const std::exception& e) {
            konsola_yaz("ders güncellenemedi", hata_metni(e));
            hata_goster(QStringLiteral("Hata"), QStringLiteral("Ders güncellenirken hata oluştu:\n") + hata_metni(e));
        }
        // Başarıda da hatada da matris kayıtlı programı gösterir.
        if (koruma) matrisi_yenile();
    } catch (const std::exception& e) {
        konsola_yaz("ders güncellenemedi", hata_metni(e));
        // Errors from the clash lookup land here. They are logged even when the screen is gone,
        // and the grid is redrawn only while the screen exists.
        if (!koruma) return;
        hata_goster(QStringLiteral("Hata"), QStringLiteral("Ders güncellenirken hata oluştu:\n") + hata_metni(e));
        if (koruma) matrisi_yenile();
    }
}

// ------------------------------------------------------------ unvan, ekleme, silme

void OgretmenYonetimEkrani::unvan_degisti(const QString& unvan) {
    try {
        // Without a selected teacher, a menu choice writes nothing.
        if (!secili_ogretmen_id_) return;
        try {
            // Okulun tek müdürü olur: eskisi öğretmen olur (ogretmen_kayitlari).
            ok::unvan_degistir(*secili_ogretmen_id_, s(unvan));
            // The saved value is updated only after the write succeeds.
            kayitli_unvan_ = unvan;
        } catch (const std::exception& e) {
            konsola_yaz("unvan güncellenemedi", hata_metni(e));
            {
                // The menu returns to the last saved title with signals blocked, so reverting does
                // not start another write.
                QSignalBlocker kilit(unvan_menusu_);
                unvan_menusu_->setCurrentText(kayitli_unvan_);
            }
            hata_goster(QStringLiteral("Hata"), QStringLiteral("Ünvan güncellenirken hata oluştu:\n") + hata_metni(e));
        }
    } catch (const std::exception& e) {
        // Bilerek yok sayılır: buraya yalnız yukarıdaki hata kutusu gösterilemezse
        // gelinir; aynı kutu yeniden denenmez.
        konsola_yaz("unvan güncellenemedi", hata_metni(e));
    }
}

void OgretmenYonetimEkrani::ogretmen_ekle() {
    try {
        // Türkçe büyük harf ("i" -> "İ"): ders programı içe aktarmasının
        // yazdığı aynı öğretmen aynı metin olur. Görünmez denetim ve yön karakterleri atılır.
        const QString ad = q(tr_upper(kirp(ad_temizle(s(ad_girisi_->text())))));
        if (ad.isEmpty()) return;
        // For a duplicate name, the text stays in the entry field so the user can change it.
        if (ok::ogretmen_ekle(s(ad)) == ok::EklemeSonucu::ZatenVar) {
            goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), QStringLiteral("Bu isimde bir öğretmen zaten var."));
            return;
        }
        // On success the field is cleared and the list rebuilt, so the new teacher appears in
        // sorted position.
        ad_girisi_->clear();
        ogretmen_listesini_doldur();
    } catch (const std::exception& e) {
        konsola_yaz("öğretmen eklenemedi", hata_metni(e));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Hata oluştu:\n") + hata_metni(e));
    }
}

// Clears the selection so handlers that need a teacher do nothing, and switches back to the
// welcome text. The list is rebuilt, so buttons of deleted teachers disappear. The grid is only
// hidden; the next selection redraws it.
void OgretmenYonetimEkrani::ekrani_sifirla() {
    secili_ogretmen_id_.reset();
    secili_ogretmen_adi_.clear();
    ust_satir_->hide();
    matris_->hide();
    karsilama_->show();
    ogretmen_listesini_doldur();
}

void OgretmenYonetimEkrani::ogretmeni_sil() {
    QPointer<OgretmenYonetimEkrani> koruma(this);
    try {
        if (!secili_ogretmen_id_) return;
        // The id is read before the confirmation dialog, so the teacher selected when the button
        // was pressed is the one deleted.
        const long long id = *secili_ogretmen_id_;
        const bool evet = evet_hayir_sor(
            QStringLiteral("Onay"), QStringLiteral("Seçili öğretmeni ve tüm ders programını silmek istediğinize emin misiniz?"));
        // Declining, or the screen being destroyed while the dialog was open, ends the method
        // without deleting anything.
        if (!koruma || !evet) return;
        ok::ogretmen_sil(id);
        ekrani_sifirla();
    } catch (const std::exception& e) {
        konsola_yaz("öğretmen silinemedi", hata_metni(e));
        if (koruma)
            hata_goster(QStringLiteral("Hata"), QStringLiteral("Öğretmen silinirken hata oluştu:\n") + hata_metni(e));
    }
}

void OgretmenYonetimEkrani::tumunu_sil() {
    QPointer<OgretmenYonetimEkrani> koruma(this);
    try {
        // Runs without any teacher selected. It asks once, then removes every teacher and resets
        // the screen.
        const bool evet = evet_hayir_sor(
            QStringLiteral("Kritik Onay"),
            QStringLiteral("Tüm öğretmenleri ve ders programlarını tamamen silmek istediğinize emin misiniz?\n\n"
                           "Bu işlem geri alınamaz!"));
        if (!koruma || !evet) return;
        ok::tum_ogretmenleri_sil();
        ekrani_sifirla();
    } catch (const std::exception& e) {
        konsola_yaz("öğretmenler silinemedi", hata_metni(e));
        if (koruma)
            hata_goster(QStringLiteral("Hata"), QStringLiteral("Öğretmenler silinirken hata oluştu:\n") + hata_metni(e));
    }
}

// Runs during static initialisation and registers a factory under "ogretmen". The factory builds
// the screen with the given parent and does not use the screen context.
static const bool kayit = ekran_kaydet("ogretmen", [](QWidget* master, EkranBaglami&) -> QWidget* {
    return new OgretmenYonetimEkrani(master);
});
