/*
 * Builds the curriculum screen. The left panel holds an all-courses button and one button per
 * class. The right panel is rebuilt on every switch: it shows either the general course list (add,
 * change difficulty or exam flag, delete one or all) or one class's curriculum (add from a menu,
 * set the class-level exam flag, remove). Every change goes through ders_kayitlari, and every
 * failure is caught inside the handler and shown as a notification, often with a console line.
 * While the user types a new course name, a floating list of catalogue suggestions is placed under
 * the entry, and the difficulty and exam menus follow the typed name.
 */
#include "ui/ders_yonetimi/ders_yonetimi.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"
#include "veritabani/ders_katalogu/ders_katalogu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <iostream>

namespace {

// Conversions between QString and std::string go through UTF-8, so the catalogue and database
// helpers below always see UTF-8 bytes.
std::string s(const QString& q) { return q.toStdString(); }
QString q(const std::string& s) { return QString::fromStdString(s); }
QString hata_metni(const std::exception& e) { return QString::fromUtf8(e.what()); }

QString tr_buyuk(const QString& metin) { return q(tr_upper(s(metin))); }

namespace dk = ders_kayitlari;

// Maps a stored difficulty to its menu label: 1 gives the first label and 3 the third, and every
// other value (0, 2, 7, a default) gives the middle one. ZORLUKLAR therefore needs at least three
// entries.
QString zorluk_metni(long long z) {
    if (z == 1) return DersYonetimEkrani::ZORLUKLAR[0];
    if (z == 3) return DersYonetimEkrani::ZORLUKLAR[2];
    return DersYonetimEkrani::ZORLUKLAR[1];
}

// Same 1/3/other mapping as zorluk_metni, but to the plain word used in success notifications; 5
// reads as "Orta".
QString zorluk_kelimesi(int z) {
    if (z == 1) return QStringLiteral("Kolay");
    if (z == 3) return QStringLiteral("Zor");
    return QStringLiteral("Orta");
}

// Reads a menu label as a flag by looking for "Değil": DAHIL_DEGIL gives 0, while DAHIL and any
// text without that word give 1.
int bayrak_oku(const QString& secilen) { return secilen.contains(QStringLiteral("Değil")) ? 0 : 1; }
// Only 1 shows as DAHIL; 0 and every other value show as DAHIL_DEGIL.
QString bayrak_metni(long long b) { return b == 1 ? DersYonetimEkrani::DAHIL : DersYonetimEkrani::DAHIL_DEGIL; }

// Menünün yeni değerini işleyiciden bağımsız olarak kayıtlı değere döndürür.
void menuyu_geri_al(QComboBox* menu, const QString& metin) {
    // A null menu is ignored. The blocker silences the menu's signals for this scope, so restoring
    // the text emits no change signal to any connected slot.
    if (!menu) return;
    QSignalBlocker kilit(menu);
    menu->setCurrentText(metin);
}

// Liste satırları kendi stil sayfalarını taşımaz: listenin içeriği tek bir
// stil sayfasıyla (ad seçicileriyle) bütün satırları boyar. Yüzlerce
// widget'ın her birine ayrı stil sayfası vermek görünümü yavaşlatır.
QFrame* kart_olustur(QWidget* ust) {
    // The object name is the selector that liste_stili uses to colour every card, so a card needs
    // no stylesheet of its own.
    auto* kart = new QFrame(ust);
    kart->setObjectName(QStringLiteral("dersKarti"));
    return kart;
}

// Row buttons share one object name, so the list stylesheet gives each of them the error colour
// and its hover shade.
QPushButton* satir_butonu(const QString& metin, int genislik, QWidget* ust) {
    auto* b = new QPushButton(metin, ust);
    b->setObjectName(QStringLiteral("satirSilButonu"));
    b->setFixedSize(genislik, 28);
    b->setFont(kit::yazi_tipi(12, true));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The four placeholders take, in order, the card colour, the main text colour, and the error
// colour with its hover shade. The text is rebuilt on every appearance change, so these come from
// the current theme.
QString liste_stili() {
    return QStringLiteral(
               "QWidget#listeIcerik { background:transparent; }"
               "QFrame#dersKarti { background:%1; border-radius:6px; }"
               "QLabel#dersAdi { color:%2; background:transparent; }"
               "QPushButton#satirSilButonu { background-color:%3; color:white; border:none; border-radius:6px; }"
               "QPushButton#satirSilButonu:hover { background-color:%4; }")
        .arg(renkler::ad(renkler::RENK_KART), renkler::ad(renkler::RENK_METIN_ANA),
             QString::fromLatin1(renkler::RENK_HATA.renk), QString::fromLatin1(renkler::RENK_HATA.hover));
}

// Unlike the row buttons, these header buttons carry their own stylesheet from kit::buton_stili.
// Only a few are made per view, so the cost stays small.
QPushButton* dolgulu_buton(const QString& metin, const renkler::DurumRengi& r, int genislik, QWidget* ust) {
    auto* b = new QPushButton(metin, ust);
    b->setFixedSize(genislik, 28);
    b->setFont(kit::yazi_tipi(12, true));
    b->setStyleSheet(kit::buton_stili(r.renk, r.hover));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Returns the scroll area and, through the reference, the layout of its content widget. The layout
// ends with a stretch, so callers insert rows at count() - 1 to keep every row above it.
QScrollArea* kaydirmali_liste(QWidget* ust, QVBoxLayout*& duzen) {
    auto* alan = new QScrollArea(ust);
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    alan->setStyleSheet(QStringLiteral("QScrollArea { background:transparent; }"));
    auto* icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("listeIcerik"));
    // The content widget's single stylesheet is applied through renkler::gorunum_degisince, so row
    // colours follow the appearance setting without restyling each row.
    renkler::gorunum_degisince(icerik, [icerik] { icerik->setStyleSheet(liste_stili()); });
    duzen = new QVBoxLayout(icerik);
    duzen->setContentsMargins(0, 0, 4, 0);
    duzen->setSpacing(4);
    duzen->addStretch(1);
    alan->setWidget(icerik);
    return alan;
}

}  // namespace

// ------------------------------------------------------------------ statik

QString DersYonetimEkrani::karsilama_metni() {
    return QStringLiteral(
        "👋 Müfredat Yönetimi Ekranına Hoş Geldiniz!\n"
        "\n"
        "📌 Bu Ekranda Neler Yapabilirsiniz?\n"
        "\n"
        "• TÜM DERSLER (Genel Ayarlar): Sisteme yeni dersler (seçmeli veya zorunlu) ekleyebilir,\n"
        "  derslerin zorluk derecelerini ve ortak sınav durumlarını genel olarak ayarlayabilirsiniz.\n"
        "\n"
        "• Sınıf Müfredatı: Sol listeden bir sınıf seçerek, o sınıfın hangi derslerden sınava\n"
        "  gireceğini belirleyebilir, sınıfa özel ders ekleme/çıkarma yapabilirsiniz.\n"
        "\n"
        "• Ortak Sınav Ayarı: Beden Eğitimi, Müzik gibi sınavı yapılmayacak dersleri\n"
        "  'Sınava Dahil Değil' olarak işaretleyip dağıtımdan çıkarabilirsiniz.\n"
        "\n"
        "⚠️ ÖNEMLİ BİLGİLENDİRME:\n"
        "\n"
        "'Sınava Dahil Değil' olarak işaretlenen dersler sınav takviminde ve dağıtım algoritmasında\n"
        "kullanılmaz. Ayrıca genel ayarlarda kapatılan bir ders, sınıf seviyesinde açılamaz.\n"
        "\n"
        "Lütfen işlemlere başlamak için sol taraftaki menüden bir seçenek belirleyin.");
}

// Substring match of the query against the uppercased form of each MEB_DERSLERI name; matches come
// back uppercased, in the catalogue's iteration order. The caller already uppercases and trims the
// query, so "FİZ" finds "FİZİK". An empty query would match every name, which ders_yazildi
// prevents.
QStringList DersYonetimEkrani::katalog_onerileri(const QString& arama) {
    QStringList sonuc;
    const std::string aranan = s(arama);
    for (const auto& [ad, bilgi] : MEB_DERSLERI) {
        const std::string bicim = tr_upper(ad);
        if (bicim.find(aranan) != std::string::npos) sonuc << q(bicim);
    }
    return sonuc;
}

// An exact match with a catalogue name (after trim and uppercase) gives both the difficulty label
// and the exam label. Otherwise only a keyword guess on the difficulty is made, and sinav stays
// empty so the exam menu is left alone.
DersYonetimEkrani::ZorlukOnerisi DersYonetimEkrani::zorluk_onerisi(const QString& metin) {
    const std::string aranan = tr_upper(kirp(s(metin)));
    for (const auto& [ad, bilgi] : MEB_DERSLERI) {
        if (tr_upper(ad) != aranan) continue;
        return {zorluk_metni(get_ders_zorlugu(ad, 2)), bayrak_metni(get_ders_ortak_sinav_mi(ad, 1))};
    }
    const QString t = q(aranan);
    auto iceriyor = [&](std::initializer_list<const char*> kelimeler) {
        return std::any_of(kelimeler.begin(), kelimeler.end(),
                           [&](const char* k) { return t.contains(QString::fromUtf8(k)); });
    };
    // The groups are tried in order, so a name matching both, such as "TARİH VE FİZİK", gets the
    // third label. A name matching neither group, such as "ASTRONOMİ", gets the first.
    if (iceriyor({"MATEMATİK", "FİZİK", "KİMYA", "BİYOLOJİ"})) return {ZORLUKLAR[2], std::nullopt};
    if (iceriyor({"COĞRAFYA", "TARİH", "İNGİLİZCE", "FELSEFE"})) return {ZORLUKLAR[1], std::nullopt};
    return {ZORLUKLAR[0], std::nullopt};
}

// ------------------------------------------------------------------ kurulum

DersYonetimEkrani::DersYonetimEkrani(QWidget* master) : QWidget(master) {
    // Göçle eklenen sütunlar: normalde zaten vardır.
    sutun_eklemelerini_uygula({SutunEklemesi::DersSinavBayragi, SutunEklemesi::MufredatSinavBayragi});
    // arayuzu_kur must come first because sinif_listesini_doldur inserts its buttons into
    // sol_liste_duzeni_, which is created there.
    arayuzu_kur();
    sinif_listesini_doldur();
}

DersYonetimEkrani::~DersYonetimEkrani() = default;

void DersYonetimEkrani::konsola_yaz(const char* islem, const QString& hata) const {
    // std::endl flushes, so the line is visible at once even if the program stops soon after.
    std::cout << "Ders ekranı: " << islem << ": " << hata.toStdString() << std::endl;
}

void DersYonetimEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    // Every notification on this screen goes through this one call, so all of them use the
    // DERS_YONETIM variant.
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::DERS_YONETIM, baslik, mesaj, sure);
}

// Başarısız okuma ya da işlem yalnız konsolda kalmasın: konsola yazılır ve
// nedeniyle "Hata" bildirimi çıkar (okunamayan liste boş görünmesin).
void DersYonetimEkrani::okuma_hatasi(const char* islem, const QString& baslik, const std::exception& e) {
    konsola_yaz(islem, hata_metni(e));
    // The notification repeats the console text under the given title, e.g. "Ders listesi
    // okunamadı:\n" followed by the exception text.
    goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), baslik + QStringLiteral(":\n") + hata_metni(e));
}

void DersYonetimEkrani::arayuzu_kur() {
    // The screen is a horizontal split: the left panel at its natural width and the right panel
    // with stretch factor 1 taking the rest.
    auto* ana = new QHBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(10);

    // ---- sol panel
    const auto [sol_cerceve, sol] = kit::sol_panel_kur(this, 12);
    sol_panel_ = sol_cerceve;
    sol->addWidget(kit::panel_basligi(QStringLiteral("MÜFREDAT YÖNETİMİ"), sol_panel_));
    // kaydirmali_liste fills sol_liste_duzeni_ through its reference parameter; the tighter
    // spacing is set only afterwards.
    auto* sol_alan = kaydirmali_liste(sol_panel_, sol_liste_duzeni_);
    sol_liste_duzeni_->setSpacing(2);
    sol->addWidget(sol_alan, 1);
    ana->addWidget(sol_panel_);

    tum_dersler_btn_ = new QPushButton(QStringLiteral("TÜM DERSLER (Genel Ayarlar)"));
    tum_dersler_btn_->setFont(kit::yazi_tipi(11, true));
    tum_dersler_btn_->setMinimumHeight(34);
    tum_dersler_btn_->setCursor(Qt::PointingHandCursor);
    connect(tum_dersler_btn_, &QPushButton::clicked, this, [this] {
        // The slot catches everything, so no exception leaves the Qt signal delivery; a failed
        // read only shows a notification.
        try {
            butonu_vurgula(tum_dersler_btn_);
            genel_ayarlari_goster();
        } catch (const std::exception& e) {
            okuma_hatasi("genel görünüm açılamadı", QStringLiteral("Ders listesi açılamadı"), e);
        }
    });
    // The button is repainted on each appearance change, so its hover colour follows the theme
    // whether or not it is selected.
    renkler::gorunum_degisince(tum_dersler_btn_, [this] { butonu_boya(tum_dersler_btn_); });
    // The all-courses button goes at index 0 and the separator at index 1. Class buttons are later
    // inserted just before the trailing stretch, so they always follow these two.
    sol_liste_duzeni_->insertWidget(0, tum_dersler_btn_);
    auto* cizgi = new QFrame;
    cizgi->setFixedHeight(2);
    renkler::gorunum_degisince(cizgi, [cizgi] {
        cizgi->setStyleSheet(QStringLiteral("background:%1; border:none;").arg(renkler::ad(renkler::RENK_CIZGI)));
    });
    sol_liste_duzeni_->insertWidget(1, cizgi);

    // ---- sağ panel
    sag_panel_ = new QWidget(this);
    sag_panel_->setAttribute(Qt::WA_TranslucentBackground);
    sag_duzeni_ = new QVBoxLayout(sag_panel_);
    sag_duzeni_->setContentsMargins(10, 10, 10, 10);
    karsilama_ = new kit::KarsilamaAlani(karsilama_metni(), sag_panel_);
    sag_duzeni_->addWidget(karsilama_, 1);
    ana->addWidget(sag_panel_, 1);

    // ---- öneri listesi: ekranın üstünde, girişin hemen altında
    oneri_listesi_ = new QListWidget(this);
    oneri_listesi_->setObjectName(QStringLiteral("oneriListesi"));
    oneri_listesi_->setFont(kit::yazi_tipi(15));
    oneri_listesi_->setFocusPolicy(Qt::NoFocus);
    oneri_listesi_->setFrameShape(QFrame::Box);
    oneri_listesi_->setLineWidth(1);
    oneri_listesi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oneri_listesi_->setStyleSheet(QStringLiteral(
        "QListWidget#oneriListesi { color:white; background:#2B2B2B; border:1px solid #555555; outline:none; }"
        "QListWidget#oneriListesi::item:selected { background:#1f538d; color:white; }"));
    oneri_listesi_->hide();
    // A click takes the item's text into the entry exactly as Enter on a selected suggestion does.
    connect(oneri_listesi_, &QListWidget::itemClicked, this, [this](QListWidgetItem* oge) {
        try {
            if (oge) oneri_sec(oge->text());
        } catch (const std::exception& e) {
            okuma_hatasi("öneri seçilemedi", QStringLiteral("Ders önerisi seçilemedi"), e);
        }
    });
}

// The selected state is read from aktif_btn_, so callers must update that field before repainting.
// The all-courses button and class buttons use different selected backgrounds; unselected buttons
// are transparent with an appearance-dependent hover colour.
void DersYonetimEkrani::butonu_boya(QPushButton* b) {
    if (!b) return;
    const bool secili = b == aktif_btn_;
    const QString hover = renkler::gorunum() == renkler::Gorunum::Acik ? QStringLiteral("#D5D5D5")
                                                                        : QStringLiteral("#3D3D3D");
    if (secili) {
        const QString zemin = b == tum_dersler_btn_ ? QStringLiteral("#d48c00") : QStringLiteral("#1f538d");
        b->setStyleSheet(QStringLiteral("QPushButton { background:%1; color:white; text-align:left; border:none;"
                                        " border-radius:6px; padding:4px 8px; }")
                             .arg(zemin));
    } else {
        b->setStyleSheet(QStringLiteral("QPushButton { background:transparent; color:%1; text-align:left; border:none;"
                                        " border-radius:6px; padding:4px 8px; }"
                                        "QPushButton:hover { background:%2; }")
                             .arg(renkler::ad(renkler::RENK_METIN_PASIF_BUTON), hover));
    }
}

void DersYonetimEkrani::butonu_vurgula(QPushButton* b) {
    // aktif_btn_ is switched before any painting so butonu_boya sees the new selection. The old
    // button is repainted as unselected only when it differs from the new one.
    QPushButton* eski = aktif_btn_;
    aktif_btn_ = b;
    if (eski && eski != b) butonu_boya(eski);
    butonu_boya(b);
}

void DersYonetimEkrani::sinif_listesini_doldur() {
    // On a read failure siniflar_ keeps whatever was read before the exception, and buttons are
    // still made for those classes.
    siniflar_.clear();
    try {
        for (const auto& sinif : ogrenci_kayitlari::siniflar()) siniflar_.push_back({sinif.id, q(sinif.sinif_adi)});
    } catch (const std::exception& e) {
        okuma_hatasi("sınıf listesi okunamadı", QStringLiteral("Sınıf listesi okunamadı"), e);
    }
    for (const auto& sinif : siniflar_) {
        auto* b = new QPushButton(QStringLiteral("📂 ") + sinif.ad + QStringLiteral(" Sınıfı Müfredatı"));
        b->setFont(kit::yazi_tipi(13));
        b->setMinimumHeight(32);
        b->setCursor(Qt::PointingHandCursor);
        // Id, name and the button pointer are copied into the slot, so each button opens its own
        // class even after the loop variable is gone.
        const long long id = sinif.id;
        const QString ad = sinif.ad;
        connect(b, &QPushButton::clicked, this, [this, id, ad, b] {
            try {
                sinif_mufredatini_goster(id, ad, b);
            } catch (const std::exception& e) {
                okuma_hatasi("sınıf müfredatı açılamadı", QStringLiteral("Sınıf müfredatı açılamadı"), e);
            }
        });
        renkler::gorunum_degisince(b, [this, b] { butonu_boya(b); });
        // Inserting at count() - 1 keeps every class button above the trailing stretch and after
        // the all-courses button and separator.
        sol_liste_duzeni_->insertWidget(sol_liste_duzeni_->count() - 1, b);
        sinif_butonlari_.push_back(b);
    }
}

// Prepares an empty container for the next view. The old one is hidden and deleted later, and
// every pointer into it is set to null, so handlers, eventFilter and the list loaders that test
// these pointers do nothing until the new view sets them.
void DersYonetimEkrani::sag_paneli_temizle() {
    oneriyi_gizle();
    karsilama_->hide();
    if (gorunum_kabi_) {
        sag_duzeni_->removeWidget(gorunum_kabi_);
        gorunum_kabi_->hide();
        // İşleyicisi o an yığında olan bir buton bu kabın içinde olabilir.
        gorunum_kabi_->deleteLater();
        gorunum_kabi_ = nullptr;
    }
    baslik_ = nullptr;
    ders_girisi_ = nullptr;
    zorluk_kutusu_ = nullptr;
    sinav_kutusu_ = nullptr;
    ekle_butonu_ = nullptr;
    tum_sil_butonu_ = nullptr;
    ders_menusu_ = nullptr;
    sinifa_ekle_butonu_ = nullptr;
    liste_duzeni_ = nullptr;
    // The row vectors hold shared pointers; each row slot also holds a copy, so a row struct stays
    // alive as long as its connections.
    ders_satirlari_.clear();
    mufredat_satirlari_.clear();
    mufredat_ders_map_.clear();
    // The new container gets stretch factor 1 so it fills the right panel the way the welcome area
    // did.
    gorunum_kabi_ = new QWidget(sag_panel_);
    gorunum_kabi_->setAttribute(Qt::WA_TranslucentBackground);
    sag_duzeni_->addWidget(gorunum_kabi_, 1);
}

// ------------------------------------------------------------ genel görünüm

void DersYonetimEkrani::genel_ayarlari_goster() {
    sag_paneli_temizle();
    // Clearing the active class makes mufredati_yukle and the class handlers return early while
    // the general view is shown.
    gorunum_ = Gorunum::Genel;
    aktif_sinif_id_.reset();
    aktif_sinif_adi_.clear();

    auto* d = new QVBoxLayout(gorunum_kabi_);
    d->setContentsMargins(0, 0, 0, 0);
    baslik_ = new QLabel(QStringLiteral("Sistemdeki Tüm Dersler ve Genel Ayarları"), gorunum_kabi_);
    baslik_->setFont(kit::yazi_tipi(16, true));
    kit::yazi_rengi_bagla(baslik_, renkler::RENK_METIN_ANA, true);
    d->addWidget(baslik_);

    auto* ust = new QWidget(gorunum_kabi_);
    auto* u = new QHBoxLayout(ust);
    u->setContentsMargins(0, 6, 0, 6);
    ders_girisi_ = new QLineEdit(ust);
    ders_girisi_->setPlaceholderText(QStringLiteral("Yeni Ders Adı..."));
    ders_girisi_->setFixedSize(280, 30);
    // The filter routes key, key-release and focus-out events of the entry to giris_olayi for
    // suggestions and Enter-to-add.
    ders_girisi_->installEventFilter(this);
    zorluk_kutusu_ = new QComboBox(ust);
    // The difficulty box is editable, so its text may be anything; ders_ekle reads only its first
    // character as the difficulty.
    zorluk_kutusu_->setEditable(true);
    zorluk_kutusu_->addItems(ZORLUKLAR);
    zorluk_kutusu_->setCurrentText(ZORLUKLAR[1]);
    zorluk_kutusu_->setFixedSize(100, 30);
    zorluk_kutusu_->setFont(kit::yazi_tipi(12));
    zorluk_kutusu_->lineEdit()->setFont(kit::yazi_tipi(12));
    sinav_kutusu_ = new QComboBox(ust);
    sinav_kutusu_->addItems({DAHIL, DAHIL_DEGIL});
    sinav_kutusu_->setCurrentText(DAHIL);
    sinav_kutusu_->setFixedSize(140, 30);
    sinav_kutusu_->setFont(kit::yazi_tipi(12));
    // A fresh view starts with a manual exam value, so the first non-catalogue name does not reset
    // it to DAHIL.
    sinav_katalogdan_ = false;
    // Kullanıcının elle seçtiği değer katalogda olmayan adlar için kalır.
    connect(sinav_kutusu_, &QComboBox::textActivated, this, [this](const QString&) { sinav_katalogdan_ = false; });
    ekle_butonu_ = dolgulu_buton(QStringLiteral("Ekle"), renkler::RENK_BASARI, 60, ust);
    tum_sil_butonu_ = dolgulu_buton(QStringLiteral("Tüm.Sil"), renkler::RENK_HATA, 70, ust);
    u->addWidget(ders_girisi_);
    u->addWidget(zorluk_kutusu_);
    u->addWidget(sinav_kutusu_);
    u->addStretch(1);
    u->addWidget(ekle_butonu_);
    u->addWidget(tum_sil_butonu_);
    d->addWidget(ust);
    connect(ekle_butonu_, &QPushButton::clicked, this, [this] { ders_ekle(); });
    connect(tum_sil_butonu_, &QPushButton::clicked, this, [this] { tum_dersleri_sil(); });

    d->addWidget(kaydirmali_liste(gorunum_kabi_, liste_duzeni_), 1);
    gorunum_kabi_->show();
    // The container is shown before the rows are loaded; ders_listesini_yukle hides only the
    // list's content widget while it builds.
    ders_listesini_yukle();
}

void DersYonetimEkrani::ders_listesini_yukle() {
    // Does nothing when no list layout exists, e.g. right after sag_paneli_temizle or before the
    // general view is built.
    if (!liste_duzeni_) return;
    for (auto& satir : ders_satirlari_) {
        if (!satir->kart) continue;
        liste_duzeni_->removeWidget(satir->kart);
        satir->kart->hide();
        satir->kart->deleteLater();
        satir->kart = nullptr;
    }
    ders_satirlari_.clear();

    // anahtar holds the turkce_siralama key of the name, so sorting compares these keys rather
    // than the raw UTF-8 names.
    struct Kayit {
        long long id;
        QString ad;
        long long zorluk;
        long long ortak;
        std::string anahtar;
    };
    std::vector<Kayit> kayitlar;
    try {
        for (const dk::Ders& d : dk::dersleri_getir())
            kayitlar.push_back({d.id, q(d.ders_adi), d.zorluk_ya_da_varsayilan(), d.bayrak_ya_da_varsayilan(),
                                turkce_siralama(d.ders_adi)});
    } catch (const std::exception& e) {
        // A failed read still shows the rows read so far, sorted, next to the error notification.
        okuma_hatasi("ders listesi okunamadı", QStringLiteral("Ders listesi okunamadı"), e);
    }
    // Stable sort: courses with equal keys keep the order in which dersleri_getir returned them.
    std::stable_sort(kayitlar.begin(), kayitlar.end(),
                     [](const Kayit& a, const Kayit& b) { return a.anahtar < b.anahtar; });

    // Satırlar gizli içerikte kurulur: her eklemede yeniden yerleşim ve boyama olmaz.
    QWidget* icerik = liste_duzeni_->parentWidget();
    icerik->hide();
    for (const auto& k : kayitlar) {
        auto satir = std::make_shared<DersSatiri>();
        satir->id = k.id;
        satir->ad = k.ad;
        satir->zorluk = k.zorluk;
        satir->ortak = k.ortak;
        satir->kart = kart_olustur(icerik);
        auto* h = new QHBoxLayout(satir->kart);
        h->setContentsMargins(10, 4, 8, 4);
        auto* ad = new QLabel(k.ad, satir->kart);
        ad->setFont(kit::yazi_tipi(12, true));
        ad->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ad->setObjectName(QStringLiteral("dersAdi"));
        h->addWidget(ad, 1);
        satir->zorluk_menusu = new QComboBox(satir->kart);
        satir->zorluk_menusu->addItems(ZORLUKLAR);
        // A stored difficulty outside 1 and 3 shows as the middle label, through zorluk_metni.
        satir->zorluk_menusu->setCurrentText(zorluk_metni(k.zorluk));
        satir->zorluk_menusu->setFixedWidth(100);
        satir->zorluk_menusu->setFont(kit::yazi_tipi(12));
        h->addWidget(satir->zorluk_menusu);
        satir->sinav_menusu = new QComboBox(satir->kart);
        satir->sinav_menusu->addItems({DAHIL, DAHIL_DEGIL});
        satir->sinav_menusu->setCurrentText(bayrak_metni(k.ortak));
        satir->sinav_menusu->setFixedWidth(140);
        satir->sinav_menusu->setFont(kit::yazi_tipi(12));
        h->addWidget(satir->sinav_menusu);
        satir->sil_butonu = satir_butonu(QStringLiteral("Sil"), 50, satir->kart);
        h->addWidget(satir->sil_butonu);

        // textActivated fires only on a user choice, so setting the current text while building
        // the row never triggers a save.
        connect(satir->zorluk_menusu, &QComboBox::textActivated, this,
                [this, satir](const QString& t) { zorluk_degisti(satir.get(), t); });
        connect(satir->sinav_menusu, &QComboBox::textActivated, this,
                [this, satir](const QString& t) { sinav_durumu_degisti(satir.get(), t); });
        const long long id = k.id;
        const QString ders_adi = k.ad;
        // The delete slot captures id and name by value, not the row, since the row list is
        // rebuilt after the deletion.
        connect(satir->sil_butonu, &QPushButton::clicked, this, [this, id, ders_adi] { ders_sil(id, ders_adi); });
        liste_duzeni_->insertWidget(liste_duzeni_->count() - 1, satir->kart);
        ders_satirlari_.push_back(std::move(satir));
    }
    icerik->show();
}

// Exceptions are caught here because the filter runs inside Qt's event delivery. True means a
// handler consumed the event; everything else goes on to the default filter.
bool DersYonetimEkrani::eventFilter(QObject* nesne, QEvent* olay) {
    try {
        // The pointer checks matter because sag_paneli_temizle sets these pointers to null while
        // the old widgets still exist until deleteLater runs.
        if (ders_girisi_ && nesne == ders_girisi_ && giris_olayi(olay)) return true;
        if (ders_menusu_ && nesne == ders_menusu_ && ders_menusu_olayi(olay)) return true;
    } catch (const std::exception& e) {
        okuma_hatasi("olay işlenemedi", QStringLiteral("Ders girişi işlenemedi"), e);
    }
    return QWidget::eventFilter(nesne, olay);
}

// Fare tekerleği ders menüsünü bir adım kaydırır: öteye (pozitif) bir
// önceki, beri bir sonraki ders; iki uçta durur.
bool DersYonetimEkrani::ders_menusu_olayi(QEvent* olay) {
    // Only wheel events are handled, and those are always consumed, so the combo box's own wheel
    // behaviour never runs.
    if (olay->type() != QEvent::Wheel) return false;
    auto* t = static_cast<QWheelEvent*>(olay);
    const int adet = ders_menusu_->count();
    if (adet < 2) return true;
    // The vertical delta is used; the horizontal one only when the vertical is zero. With five
    // items at index 2, a positive delta selects index 1, and a negative delta at index 4 stays at
    // 4.
    const int delta = t->angleDelta().y() != 0 ? t->angleDelta().y() : t->angleDelta().x();
    if (delta == 0) return true;
    int i = ders_menusu_->findText(ders_menusu_->currentText());
    if (i < 0) i = 0;
    i = delta > 0 ? std::max(0, i - 1) : std::min(adet - 1, i + 1);
    ders_menusu_->setCurrentIndex(i);
    return true;
}

// Returning true keeps a key from also reaching the line edit. Key releases always return false,
// so typing itself is never blocked.
bool DersYonetimEkrani::giris_olayi(QEvent* olay) {
    {
        if (olay->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(olay);
            const int tus = k->key();
            const bool enter = tus == Qt::Key_Return || tus == Qt::Key_Enter;
            // With no suggestions visible, Enter adds the typed name and all other keys pass
            // through.
            if (!oneri_listesi_->isVisible()) {
                if (enter) {
                    ders_ekle();
                    return true;
                }
                return false;
            }
            // ders_yazildi leaves the list with no selection, so the first Down selects row 0.
            // Later presses move one row down and stop on the last; with three items, Down at row
            // 2 stays at 2.
            if (tus == Qt::Key_Down) {
                const int i = oneri_listesi_->currentRow();
                const bool secili = !oneri_listesi_->selectedItems().isEmpty();
                if (!secili) {
                    oneri_listesi_->setCurrentRow(0);
                } else if (i + 1 < oneri_listesi_->count()) {
                    oneri_listesi_->setCurrentRow(i + 1);
                }
                if (auto* oge = oneri_listesi_->currentItem()) oneri_listesi_->scrollToItem(oge);
                return true;
            }
            if (tus == Qt::Key_Up) {
                const int i = oneri_listesi_->currentRow();
                const bool secili = !oneri_listesi_->selectedItems().isEmpty();
                // With nothing selected, Up does nothing; from row 0 it stays at 0.
                if (secili && i > 0) oneri_listesi_->setCurrentRow(i - 1);
                if (auto* oge = oneri_listesi_->currentItem()) oneri_listesi_->scrollToItem(oge);
                return true;
            }
            // Enter takes the selected suggestion when there is one, otherwise it adds the typed
            // text as a new course.
            if (enter) {
                const auto secilenler = oneri_listesi_->selectedItems();
                if (!secilenler.isEmpty())
                    oneri_sec(secilenler.first()->text());
                else
                    ders_ekle();
                return true;
            }
            return false;
        }
        // On release the line edit already holds the new text, so ders_yazildi sees the character
        // just typed. Navigation, Enter and Escape are skipped so moving through suggestions does
        // not rebuild the list.
        if (olay->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(olay);
            switch (k->key()) {
                case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
                case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
                    return false;
                default:
                    ders_yazildi();
                    return false;
            }
        }
        if (olay->type() == QEvent::FocusOut) {
            // The list is hidden only after ONERI_GIZLEME_MS rather than at once. The event itself
            // still passes on to the entry.
            QTimer::singleShot(ONERI_GIZLEME_MS, this, [this] { oneriyi_gizle(); });
        }
    }
    return false;
}

void DersYonetimEkrani::ders_yazildi() {
    try {
        if (!ders_girisi_) return;
        const QString eski = ders_girisi_->text();
        // Writing the uppercased text back keeps the entry in its stored form. The cursor is
        // clamped, since the uppercased text may differ in length from the old one.
        const QString buyuk = tr_buyuk(eski);
        if (buyuk != eski) {
            const int imlec = ders_girisi_->cursorPosition();
            ders_girisi_->setText(buyuk);
            ders_girisi_->setCursorPosition(std::min<int>(imlec, buyuk.size()));
        }
        const QString arama = q(kirp(s(buyuk)));
        // An empty or blank entry hides the list but still re-evaluates the difficulty, which then
        // falls to the first label with the exam value untouched.
        if (arama.isEmpty()) {
            oneriyi_gizle();
            otomatik_zorluk_sec();
            return;
        }
        const QStringList oneriler = katalog_onerileri(arama);
        if (oneriler.isEmpty()) {
            oneriyi_gizle();
        } else {
            oneri_listesi_->clear();
            oneri_listesi_->addItems(oneriler);
            // The new list starts with no current row and no selection, which is the state the
            // Down and Enter handling in giris_olayi relies on.
            oneri_listesi_->setCurrentRow(-1);
            oneri_listesi_->clearSelection();
            // Only the visible height is capped at EN_FAZLA_ONERI rows; every match is in the list
            // and reachable by scrolling.
            oneri_satiri_ = std::min<int>(oneriler.size(), EN_FAZLA_ONERI);
            oneri_listesini_yerlestir();
            oneri_listesi_->show();
            // raise keeps the floating list above the right panel's widgets, which are its
            // siblings.
            oneri_listesi_->raise();
        }
        // The difficulty follows the text on every keystroke, whether or not suggestions were
        // found.
        otomatik_zorluk_sec();
    } catch (const std::exception& e) {
        okuma_hatasi("öneriler gösterilemedi", QStringLiteral("Ders önerileri gösterilemedi"), e);
    }
}

void DersYonetimEkrani::oneri_listesini_yerlestir() {
    if (!ders_girisi_) return;
    // Height is row height times the row count plus both frame edges; rows of 24 px, five rows and
    // a 1 px frame give 24 × 5 + 2 = 122. The max keeps the height positive when there is no row
    // hint.
    const int satir_yuksekligi = std::max(oneri_listesi_->sizeHintForRow(0), 1);
    const int yukseklik = satir_yuksekligi * oneri_satiri_ + 2 * oneri_listesi_->frameWidth();
    // The entry's bottom-left corner is mapped into this screen's coordinates, because the list is
    // a direct child of the screen.
    const QPoint sol_alt = ders_girisi_->mapTo(this, QPoint(0, ders_girisi_->height()));
    oneri_listesi_->setGeometry(sol_alt.x(), sol_alt.y() + 2, ders_girisi_->width(), yukseklik);
}

void DersYonetimEkrani::oneri_sec(const QString& metin) {
    if (!ders_girisi_) return;
    // setText sends no key release, so ders_yazildi does not run again and the hidden list stays
    // hidden.
    ders_girisi_->setText(metin);
    oneriyi_gizle();
    otomatik_zorluk_sec();
}

void DersYonetimEkrani::oneriyi_gizle() {
    if (oneri_listesi_) oneri_listesi_->hide();
}

// The difficulty is always replaced by the suggestion. The exam menu changes only on a catalogue
// match, or when the previous value came from the catalogue and the new name is not in it.
void DersYonetimEkrani::otomatik_zorluk_sec() {
    if (!ders_girisi_ || !zorluk_kutusu_ || !sinav_kutusu_) return;
    const ZorlukOnerisi o = zorluk_onerisi(ders_girisi_->text());
    zorluk_kutusu_->setCurrentText(o.zorluk);
    if (o.sinav) {
        sinav_kutusu_->setCurrentText(*o.sinav);
        sinav_katalogdan_ = true;
    } else if (sinav_katalogdan_) {
        // Katalogda olmayan ad: menü, önceki adın katalog önerisini taşımaz
        // (ör. "MÜZİK"in "Sınava Dahil Değil"i "ASTRONOMİ"ye geçmez); elle
        // seçilmiş bir değer olduğu gibi kalır.
        sinav_kutusu_->setCurrentText(DAHIL);
        sinav_katalogdan_ = false;
    }
}

void DersYonetimEkrani::ders_ekle() {
    QString ad;
    try {
        if (!ders_girisi_) return;
        // The name is cleaned, trimmed and uppercased, so " fizik " and "FİZİK" name the same
        // course; an empty result returns silently.
        ad = q(tr_upper(kirp(ad_temizle(s(ders_girisi_->text())))));   // görünmez karakterler atılır
        if (ad.isEmpty()) return;
        // Zorluk kutusunun ilk karakteri; 1-3 dışı ya da rakam olmayan
        // başlangıçta ders 2 zorluk ve 1 bayrakla eklenir (ders_kayitlari).
        const QString zorluk_yazisi = zorluk_kutusu_->currentText();
        const QChar ilk = zorluk_yazisi.isEmpty() ? QChar() : zorluk_yazisi.at(0);
        std::optional<long long> zorluk;
        // Only a leading digit becomes the difficulty, e.g. a label starting with "3" sends 3 and
        // "Orta" sends no value. Any digit 0-9 is passed on, and ders_kayitlari decides what it
        // keeps.
        if (ilk >= QLatin1Char('0') && ilk <= QLatin1Char('9')) zorluk = ilk.digitValue();
        const bool dahil = bayrak_oku(sinav_kutusu_->currentText()) == 1;
        // A duplicate name is reported and the entry keeps its text, so the user can edit it.
        if (dk::ders_ekle(s(ad), zorluk, dahil) == dk::EklemeSonucu::ZatenVar) {
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Hata"),
                QStringLiteral("'") + ad + QStringLiteral("' adında bir ders sistemde zaten var veya eklenemedi."));
            return;
        }
        // The list is reloaded only after success, so the new course appears in its sorted place.
        ders_girisi_->clear();
        oneriyi_gizle();
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                      QStringLiteral("'") + ad + QStringLiteral("' dersi genel sisteme başarıyla eklendi."));
        ders_listesini_yukle();
    } catch (const std::exception& e) {
        // A thrown error shows the same message as a duplicate. If the throw comes before the name
        // is read, ad is still empty in that message.
        konsola_yaz("ders eklenemedi", hata_metni(e));
        goster_otomatik_kapanan_uyari(
            QStringLiteral("Hata"),
            QStringLiteral("'") + ad + QStringLiteral("' adında bir ders sistemde zaten var veya eklenemedi."));
    }
}

void DersYonetimEkrani::zorluk_degisti(DersSatiri* satir, const QString& secilen) {
    if (!satir) return;
    // The last known stored label is kept, so the menu can be put back if saving throws.
    QString kayitli_metin = zorluk_metni(satir->zorluk);
    try {
        const QChar ilk = secilen.isEmpty() ? QChar() : secilen.at(0);
        // A choice that does not start with a digit is not saved.
        if (!ilk.isDigit()) return;
        const int yeni = ilk.digitValue();
        // Only Yazildi updates the cached value and notifies; any other result returns silently.
        if (dk::zorluk_degistir(satir->id, yeni) != dk::Degisim::Yazildi) return;
        satir->zorluk = yeni;
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                      QStringLiteral("'") + satir->ad + QStringLiteral("' dersinin zorluk derecesi '") +
                                          zorluk_kelimesi(yeni) + QStringLiteral("' olarak güncellendi."));
    } catch (const std::exception& e) {
        konsola_yaz("zorluk kaydedilemedi", hata_metni(e));
        // Menü kayıtlı değeri gösterir (okunamazsa son bilinen değeri).
        try {
            // The stored row is re-read so the menu shows what the database holds. A missing row
            // shows the label of dk::VARSAYILAN_ZORLUK.
            const auto d = dk::ders_getir(satir->id);
            kayitli_metin = zorluk_metni(d ? d->zorluk_ya_da_varsayilan() : dk::VARSAYILAN_ZORLUK);
        } catch (const std::exception&) {
            // Bilerek yok sayılır: menü son bilinen değerde kalır, hata aşağıda gösterilir.
        }
        menuyu_geri_al(satir->zorluk_menusu, kayitli_metin);
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Zorluk derecesi kaydedilemedi:\n") + hata_metni(e));
    }
}

void DersYonetimEkrani::sinav_durumu_degisti(DersSatiri* satir, const QString& secilen) {
    if (!satir) return;
    QString kayitli_metin = bayrak_metni(satir->ortak);
    try {
        const int yeni = bayrak_oku(secilen);
        // Dersin kendi bayrağı ve bütün sınıf satırları birlikte değişir.
        if (dk::ders_bayragini_degistir(satir->id, yeni == 1) != dk::Degisim::Yazildi) return;
        // Setting the text again leaves the menu on the choice that was saved; the cached ortak
        // flag is what a later failure restores from.
        satir->sinav_menusu->setCurrentText(secilen);
        satir->ortak = yeni;
        goster_otomatik_kapanan_uyari(
            QStringLiteral("Başarılı"),
            QStringLiteral("'") + satir->ad +
                (yeni == 1 ? QStringLiteral("' dersi okulun sınavlarına dahil edildi.")
                           : QStringLiteral("' dersi okulun sınavlarından kaldırıldı.")));
    } catch (const std::exception& e) {
        konsola_yaz("sınav durumu kaydedilemedi", hata_metni(e));
        try {
            // As for difficulty: the stored flag is re-read, and a missing row shows the label of
            // dk::VARSAYILAN_BAYRAK.
            const auto d = dk::ders_getir(satir->id);
            kayitli_metin = bayrak_metni(d ? d->bayrak_ya_da_varsayilan() : dk::VARSAYILAN_BAYRAK);
        } catch (const std::exception&) {
            // Bilerek yok sayılır: menü son bilinen değerde kalır, hata aşağıda gösterilir.
        }
        menuyu_geri_al(satir->sinav_menusu, kayitli_metin);
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Sınav durumu kaydedilemedi:\n") + hata_metni(e));
    }
}

void DersYonetimEkrani::ders_sil(long long ders_id, const QString& ad) {
    // koruma becomes null if this screen is deleted while the confirmation is open; after that no
    // member may be touched, which the catch branch also checks.
    QPointer<DersYonetimEkrani> koruma(this);
    try {
        const bool evet = evet_hayir_sor(
            QStringLiteral("Onay"),
            QStringLiteral("'") + ad + QStringLiteral("' dersini tamamen sistemden silmek istediğinize emin misiniz?"));
        if (!koruma || !evet) return;
        // The deletion runs only after a yes answer; the list is reloaded only when it returns
        // without throwing.
        dk::ders_sil(ders_id);
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                      QStringLiteral("'") + ad + QStringLiteral("' dersi sistemden kalıcı olarak silindi."));
        ders_listesini_yukle();
    } catch (const std::exception& e) {
        if (!koruma) return;
        konsola_yaz("ders silinemedi", hata_metni(e));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Ders silinemedi:\n") + hata_metni(e));
    }
}

void DersYonetimEkrani::tum_dersleri_sil() {
    QPointer<DersYonetimEkrani> koruma(this);
    try {
        // Same guard and confirmation pattern as ders_sil, with a stronger warning because every
        // course goes.
        const bool evet = evet_hayir_sor(QStringLiteral("Kritik Onay"),
                                         QStringLiteral("Tüm dersleri sistemden tamamen silmek istediğinize emin misiniz?\n"
                                                        "\n"
                                                        "Bu işlem geri alınamaz!"));
        if (!koruma || !evet) return;
        dk::tum_dersleri_sil();
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                      QStringLiteral("Sistemdeki tüm dersler başarıyla silindi."));
        ders_listesini_yukle();
    } catch (const std::exception& e) {
        if (!koruma) return;
        // Liste kayıtlı dersleri göstermeye devam eder.
        konsola_yaz("dersler silinemedi", hata_metni(e));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Dersler silinemedi:\n") + hata_metni(e));
        // Reloading after the failure shows whatever courses are still stored.
        ders_listesini_yukle();
    }
}

// ------------------------------------------------------------ sınıf görünümü

void DersYonetimEkrani::sinif_mufredatini_goster(long long sinif_id, const QString& sinif_adi, QPushButton* buton) {
    // The class button is highlighted before the panel is cleared, so the highlight is in place
    // even if building the view throws.
    butonu_vurgula(buton);
    sag_paneli_temizle();
    gorunum_ = Gorunum::Sinif;
    // The active class id set here is required by mufredati_yukle, sinifa_ders_ekle,
    // siniftan_ders_kaldir and sinif_sinav_durumu_degisti; each returns early without it.
    aktif_sinif_id_ = sinif_id;
    aktif_sinif_adi_ = sinif_adi;

    auto* d = new QVBoxLayout(gorunum_kabi_);
    d->setContentsMargins(0, 0, 0, 0);
    baslik_ = new QLabel(sinif_adi + QStringLiteral(" Sınıfının Aldığı Dersler"), gorunum_kabi_);
    baslik_->setFont(kit::yazi_tipi(16, true));
    kit::yazi_rengi_bagla(baslik_, renkler::RENK_METIN_ANA, true);
    d->addWidget(baslik_);

    auto* ust = new QWidget(gorunum_kabi_);
    auto* u = new QHBoxLayout(ust);
    u->setContentsMargins(0, 6, 0, 6);
    ders_menusu_ = new QComboBox(ust);
    ders_menusu_->setFixedSize(300, 30);
    // The filter lets ders_menusu_olayi step through courses on the wheel without opening the
    // popup.
    ders_menusu_->installEventFilter(this);
    sinifa_ekle_butonu_ = dolgulu_buton(QStringLiteral("Sınıfa Ekle"), renkler::RENK_BILGI, 100, ust);
    u->addWidget(ders_menusu_);
    u->addWidget(sinifa_ekle_butonu_);
    u->addStretch(1);
    d->addWidget(ust);
    connect(sinifa_ekle_butonu_, &QPushButton::clicked, this, [this] { sinifa_ders_ekle(); });

    QStringList adlar;
    try {
        // mufredat_ders_map_ maps each shown name to its course id; sinifa_ders_ekle accepts only
        // names found in it.
        for (const dk::Ders& d : dk::dersleri_getir(dk::Sira::Ad)) {
            const QString ad = q(d.ders_adi);
            mufredat_ders_map_.insert(ad, d.id);
            adlar << ad;
        }
    } catch (const std::exception& e) {
        okuma_hatasi("ders listesi okunamadı", QStringLiteral("Ders listesi okunamadı"), e);
    }
    // With no courses the menu holds only the DERS_YOK placeholder, which sinifa_ders_ekle refuses
    // to add.
    if (adlar.isEmpty())
        ders_menusu_->addItem(DERS_YOK);
    else
        ders_menusu_->addItems(adlar);
    ders_menusu_->setCurrentIndex(0);

    d->addWidget(kaydirmali_liste(gorunum_kabi_, liste_duzeni_), 1);
    gorunum_kabi_->show();
    // The rows are built after the menu, so a failed course read still leaves the class's current
    // curriculum visible.
    mufredati_yukle();
}

void DersYonetimEkrani::mufredati_yukle() {
    // Needs both a list layout and an active class, i.e. the class view must have been built.
    if (!liste_duzeni_ || !aktif_sinif_id_) return;
    for (auto& satir : mufredat_satirlari_) {
        if (!satir->kart) continue;
        liste_duzeni_->removeWidget(satir->kart);
        satir->kart->hide();
        satir->kart->deleteLater();
        satir->kart = nullptr;
    }
    mufredat_satirlari_.clear();

    struct Kayit {
        long long id;
        QString ad;
        long long ortak;
        std::string anahtar;
    };
    std::vector<Kayit> kayitlar;
    try {
        // Each row shows the class-level flag of its curriculum entry (satir), not the course's
        // general flag.
        for (const dk::MufredatKaydi& m : dk::sinif_mufredati_getir(*aktif_sinif_id_))
            kayitlar.push_back({m.ders.id, q(m.ders.ders_adi), m.satir.bayrak_ya_da_varsayilan(),
                                turkce_siralama(m.ders.ders_adi)});
    } catch (const std::exception& e) {
        okuma_hatasi("sınıf müfredatı okunamadı", QStringLiteral("Sınıf müfredatı okunamadı"), e);
    }
    // Same stable Turkish-key ordering as the general list, so equal keys keep the read order.
    std::stable_sort(kayitlar.begin(), kayitlar.end(),
                     [](const Kayit& a, const Kayit& b) { return a.anahtar < b.anahtar; });

    // Satırlar gizli içerikte kurulur: her eklemede yeniden yerleşim ve boyama olmaz.
    QWidget* icerik = liste_duzeni_->parentWidget();
    icerik->hide();
    for (const auto& k : kayitlar) {
        auto satir = std::make_shared<MufredatSatiri>();
        satir->ders_id = k.id;
        satir->ad = k.ad;
        satir->ortak = k.ortak;
        satir->kart = kart_olustur(icerik);
        auto* h = new QHBoxLayout(satir->kart);
        h->setContentsMargins(10, 4, 8, 4);
        auto* ad = new QLabel(k.ad, satir->kart);
        ad->setFont(kit::yazi_tipi(12));
        ad->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ad->setObjectName(QStringLiteral("dersAdi"));
        h->addWidget(ad, 1);
        satir->sinav_menusu = new QComboBox(satir->kart);
        satir->sinav_menusu->addItems({DAHIL, DAHIL_DEGIL});
        satir->sinav_menusu->setCurrentText(bayrak_metni(k.ortak));
        satir->sinav_menusu->setFixedWidth(140);
        satir->sinav_menusu->setFont(kit::yazi_tipi(12));
        h->addWidget(satir->sinav_menusu);
        satir->kaldir_butonu = satir_butonu(QStringLiteral("Kaldır"), 60, satir->kart);
        h->addWidget(satir->kaldir_butonu);

        // The row struct is captured by shared pointer, so the slot can update its cached ortak
        // flag.
        connect(satir->sinav_menusu, &QComboBox::textActivated, this,
                [this, satir](const QString& t) { sinif_sinav_durumu_degisti(satir.get(), t); });
        const long long id = k.id;
        const QString ders_adi = k.ad;
        // Remove captures id and name by value and asks no confirmation; the active class is read
        // when the click happens.
        connect(satir->kaldir_butonu, &QPushButton::clicked, this,
                [this, id, ders_adi] { siniftan_ders_kaldir(id, ders_adi); });
        liste_duzeni_->insertWidget(liste_duzeni_->count() - 1, satir->kart);
        mufredat_satirlari_.push_back(std::move(satir));
    }
    icerik->show();
}

void DersYonetimEkrani::sinifa_ders_ekle() {
    try {
        if (!ders_menusu_ || !aktif_sinif_id_) return;
        const QString ad = ders_menusu_->currentText();
        // Placeholder, empty text and names not read into the map are ignored without a message.
        if (ad.isEmpty() || ad == DERS_YOK || !mufredat_ders_map_.contains(ad)) return;
        const long long ders_id = mufredat_ders_map_.value(ad);
        // Sınıf satırı dersin kendi sınav bayrağıyla eklenir.
        if (dk::sinifa_ders_ekle(*aktif_sinif_id_, ders_id) == dk::EklemeSonucu::ZatenVar) {
            goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                          QStringLiteral("'") + ad +
                                              QStringLiteral("' dersi bu sınıfın müfredatında zaten mevcut."));
            return;
        }
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), QStringLiteral("'") + ad + QStringLiteral("' dersi, ") +
                                                                      aktif_sinif_adi_ +
                                                                      QStringLiteral(" sınıfı müfredatına eklendi."));
        // On success the curriculum is reloaded so the new course appears in its sorted place.
        mufredati_yukle();
    } catch (const std::exception& e) {
        konsola_yaz("ders sınıfa eklenemedi", hata_metni(e));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Ders sınıfa eklenemedi:\n") + hata_metni(e));
    }
}

void DersYonetimEkrani::siniftan_ders_kaldir(long long ders_id, const QString& ad) {
    try {
        if (!aktif_sinif_id_) return;
        // The class is taken from aktif_sinif_id_, so the removal always applies to the class
        // being shown.
        dk::siniftan_ders_kaldir(*aktif_sinif_id_, ders_id);
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                      QStringLiteral("'") + ad + QStringLiteral("' dersi, ") + aktif_sinif_adi_ +
                                          QStringLiteral(" sınıfının müfredatından başarıyla kaldırıldı."));
        mufredati_yukle();
    } catch (const std::exception& e) {
        konsola_yaz("ders sınıftan kaldırılamadı", hata_metni(e));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Ders sınıftan kaldırılamadı:\n") + hata_metni(e));
    }
}

void DersYonetimEkrani::sinif_sinav_durumu_degisti(MufredatSatiri* satir, const QString& secilen) {
    if (!satir || !aktif_sinif_id_) return;
    // The last known class-level label is kept in case the save throws.
    QString kayitli_metin = bayrak_metni(satir->ortak);
    try {
        const int yeni = bayrak_oku(secilen);
        const dk::Degisim sonuc = dk::sinif_bayragini_degistir(*aktif_sinif_id_, satir->ders_id, yeni == 1);
        // Reddedildi comes back when the course is closed in the general settings. The menu is
        // forced back to DAHIL_DEGIL, and the warning stays for KAPALI_DERS_UYARI_MS instead of
        // the usual duration.
        if (sonuc == dk::Degisim::Reddedildi) {
            // Genelde sınava kapalı ders sınıf düzeyinde açılamaz.
            menuyu_geri_al(satir->sinav_menusu, DAHIL_DEGIL);
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Uyarı"),
                QStringLiteral("'") + satir->ad + QStringLiteral("' dersi genel ayarlarda sınava kapalı!\n\n") +
                    QStringLiteral("Sınıf müfredatında dahil edebilmek için önce 'TÜM DERSLER' bölümünden "
                                   "açmalısınız."),
                KAPALI_DERS_UYARI_MS);
            return;
        }
        // Degismedi leaves the cache as is and shows nothing.
        if (sonuc == dk::Degisim::Degismedi) return;
        satir->sinav_menusu->setCurrentText(secilen);
        satir->ortak = yeni;
        goster_otomatik_kapanan_uyari(
            QStringLiteral("Başarılı"),
            QStringLiteral("'") + satir->ad + QStringLiteral("' dersi ") + aktif_sinif_adi_ +
                (yeni == 1 ? QStringLiteral(" sınıfının sınavlarına dahil edildi.")
                           : QStringLiteral(" sınıfının sınavlarından kaldırıldı.")));
    } catch (const std::exception& e) {
        konsola_yaz("sınıf sınav durumu kaydedilemedi", hata_metni(e));
        try {
            // A missing curriculum row shows the label of dk::VARSAYILAN_BAYRAK.
            const auto k = dk::sinif_dersi_getir(*aktif_sinif_id_, satir->ders_id);
            kayitli_metin = bayrak_metni(k ? k->bayrak_ya_da_varsayilan() : dk::VARSAYILAN_BAYRAK);
        } catch (const std::exception&) {
            // Bilerek yok sayılır: menü son bilinen değerde kalır, hata aşağıda gösterilir.
        }
        menuyu_geri_al(satir->sinav_menusu, kayitli_metin);
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Sınav durumu kaydedilemedi:\n") + hata_metni(e));
    }
}

// Registration runs during static initialization and puts this screen under the key "ders". The
// factory ignores the context and parents the new screen to master.
static const bool kayit = ekran_kaydet("ders", [](QWidget* master, EkranBaglami&) -> QWidget* {
    return new DersYonetimEkrani(master);
});
