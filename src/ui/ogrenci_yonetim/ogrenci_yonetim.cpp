/*
 * Qt screen for managing the students of each class. The left panel gets one button per class from
 * `ogrenci_kayitlari`. Choosing a class fills the right panel with one card per student; each card
 * has a status menu, an exam-subject menu and a delete button, and the add row above creates new
 * students. Every change is written to the records straight away, and adding or deleting a student
 * reloads the whole class through `sinif_sec`, which refreshes the count and the numbering. Each
 * failure is caught inside its handler, printed to stderr and shown as an auto-closing warning, so
 * the screen stays usable. The constructor order matters: the subject list must exist before rows
 * are built, and the class buttons need `sinif_duzeni_`.
 */
#include "ui/ogrenci_yonetim/ogrenci_yonetim.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "modeller/ogrenci_durumu.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <iostream>

namespace {

// Default exam subject. It is always the first entry of `ders_listesi_` and is put in place of an
// empty stored subject when a row is built.
const QString SINIF_SINAVI = QStringLiteral("Sınıf Sınavı");

// Builds the string from the view's data pointer and size, so the view does not need to end in a
// null character.
QString durum_metni(std::string_view d) { return QString::fromUtf8(d.data(), static_cast<qsizetype>(d.size())); }

std::string s(const QString& q) { return q.toStdString(); }
QString q(const std::string& s) { return QString::fromStdString(s); }

// Reads `what()` as UTF-8 so Turkish characters in record-layer messages display correctly.
QString hata_metni(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Every handled failure goes through here, so stderr keeps a trace even after the on-screen
// warning closes itself.
void konsola_yaz(const char* islem, const QString& hata) {
    std::cerr << "Öğrenci ekranı: " << islem << ": " << hata.toStdString() << std::endl;
}

}  // namespace

// Accepts both the full menu word and the stored single letter. Any other value comes back
// unchanged; for example an empty gender gives "" and the row label ends in "()".
QString cinsiyet_harfi(const QString& cinsiyet) {
    if (cinsiyet == QStringLiteral("Erkek") || cinsiyet == QStringLiteral("E")) return QStringLiteral("E");
    if (cinsiyet == QStringLiteral("Kız") || cinsiyet == QStringLiteral("K")) return QStringLiteral("K");
    return cinsiyet;
}

// Shown in the welcome area until the first class is chosen; `sinif_sec` then hides it for good.
QString OgrenciYonetimEkrani::karsilama_metni() {
    return QStringLiteral(
        "👋 Öğrenci Yönetimi Ekranına Hoş Geldiniz!\n"
        "\n"
        "📌 Bu Ekranda Neler Yapabilirsiniz?\n"
        "\n"
        "• Bireysel Sınav Ataması: Sınıfın gireceği ortak sınav dışında öğrencilere farklı\n"
        "  bir ders (Farklı sınav kağıdı vermek istediğiniz BEP'li öğrencilere, birleştirilmiş\n"
        "  sınıflarda farklı sınava girecek öğrencilere vb.) atayabilirsiniz.\n"
        "\n"
        "• Oturma Düzeni İstisnaları: Öğrencilere özel oturma kuralları belirleyebilirsiniz:\n"
        "\n"
        "     - En Ön Sıra: Görme engeli veya daha yakından gözetim altında tutulması\n"
        "       gereken öğrenciler için öğrenciyi yerleştiği salonun en önüne sabitler.\n"
        "\n"
        "     - Sınıfında Kalsın: Öğrencinin dağıtımda kendi sınıfında (örneğin 9-A) kalmasını\n"
        "       sağlar.\n"
        "\n"
        "     - Katılmayacak: Öğrenciyi sınav dağıtım algoritmasından ve sınav çizelgelerinden\n"
        "       tamamen çıkarır.\n"
        "\n"
        "⚠️ ÖNEMLİ BİLGİLENDİRME:\n"
        "\n"
        "Herhangi bir özel durum veya bireysel ders ataması yapılmayan tüm öğrenciler,\n"
        "sistem tarafından otomatik olarak 'Normal' statüde ve 'Sınıf Sınavı'na girecek şekilde\n"
        "işleme alınır.\n"
        "\n"
        "Lütfen işlemlere başlamak için sol taraftaki menüden bir sınıf seçin.");
}

// Built once during static initialisation from `ogrenci_durumu::HEPSI`, keeping that order. Every
// status menu starts with exactly these entries.
const QStringList OgrenciYonetimEkrani::DURUMLAR = [] {
    QStringList l;
    for (std::string_view d : ogrenci_durumu::HEPSI) l << durum_metni(d);
    return l;
}();

// The subject list is read first because `satir_ekle` copies it into each subject menu.
// `arayuzu_kur` must run before `sinif_listesini_doldur`, which inserts buttons into
// `sinif_duzeni_`.
OgrenciYonetimEkrani::OgrenciYonetimEkrani(QWidget* master) : QWidget(master) {
    ders_listesini_oku();
    arayuzu_kur();
    sinif_listesini_doldur();
}

OgrenciYonetimEkrani::~OgrenciYonetimEkrani() = default;

// All messages on this screen use this helper, so they share the same variant and a 3000 ms
// lifetime.
void OgrenciYonetimEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj) {
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::OGRENCI_YONETIM, baslik, mesaj, 3000);
}

// Used for read failures: logs `islem` to the console and shows `baslik` followed by the exception
// text.
void OgrenciYonetimEkrani::okuma_hatasi(const char* islem, const QString& baslik, const std::exception& e) {
    konsola_yaz(islem, hata_metni(e));
    goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), baslik + QStringLiteral(":\n") + hata_metni(e));
}

// Names are appended in the order given by `Sira::Ad`, after the fixed default entry.
void OgrenciYonetimEkrani::ders_listesini_oku() {
    ders_listesi_ = {SINIF_SINAVI};
    try {
        for (const auto& ders : ders_kayitlari::dersleri_getir(ders_kayitlari::Sira::Ad))
            ders_listesi_.append(q(ders.ders_adi));
    } catch (const std::exception& e) {
        // Reset on failure so that names appended before the exception are dropped; the menus then
        // offer only the default subject.
        ders_listesi_ = {SINIF_SINAVI};
        okuma_hatasi("ders listesi okunamadı", QStringLiteral("Ders listesi okunamadı"), e);
    }
}

// Builds both panels once. The add row and the student list start hidden and only the welcome area
// is visible; `sinif_sec` swaps them.
void OgrenciYonetimEkrani::arayuzu_kur() {
    auto* ana = new QHBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(10);

    // ---- sol panel: sınıflar
    const auto [sol_cerceve, sol] = kit::sol_panel_kur(this);
    sol_panel_ = sol_cerceve;
    sol->addWidget(kit::panel_basligi(QStringLiteral("SINIFLAR"), sol_panel_));
    auto* sinif_alani = new QScrollArea(sol_panel_);
    sinif_alani->setWidgetResizable(true);
    sinif_alani->setFrameShape(QFrame::NoFrame);
    sinif_alani->setStyleSheet(QStringLiteral("QScrollArea { background:transparent; }"));
    auto* sinif_icerik = new QWidget;
    sinif_icerik->setAttribute(Qt::WA_TranslucentBackground);
    sinif_icerik->setStyleSheet(QStringLiteral("background:transparent;"));
    sinif_duzeni_ = new QVBoxLayout(sinif_icerik);
    sinif_duzeni_->setContentsMargins(0, 0, 0, 0);
    sinif_duzeni_->setSpacing(2);
    // The trailing stretch keeps the buttons packed at the top; inserts at `count() - 1` place
    // each new button just above it.
    sinif_duzeni_->addStretch(1);
    sinif_alani->setWidget(sinif_icerik);
    sol->addWidget(sinif_alani, 1);
    ana->addWidget(sol_panel_);

    // ---- sağ panel
    sag_panel_ = new QWidget(this);
    auto* sag = new QVBoxLayout(sag_panel_);
    sag->setContentsMargins(10, 10, 10, 10);
    baslik_ = new QLabel(QStringLiteral(" "), sag_panel_);
    baslik_->setFont(kit::yazi_tipi(18, true));
    kit::yazi_rengi_bagla(baslik_, renkler::RENK_METIN_ANA);
    sag->addWidget(baslik_);

    ekleme_satiri_ = new QWidget(sag_panel_);
    auto* ekle = new QHBoxLayout(ekleme_satiri_);
    ekle->setContentsMargins(0, 5, 0, 5);
    no_girisi_ = new QLineEdit(ekleme_satiri_);
    no_girisi_->setPlaceholderText(QStringLiteral("Okul No"));
    no_girisi_->setFixedSize(100, 30);
    ad_girisi_ = new QLineEdit(ekleme_satiri_);
    ad_girisi_->setPlaceholderText(QStringLiteral("Adı Soyadı"));
    ad_girisi_->setFixedSize(220, 30);
    cinsiyet_menusu_ = new QComboBox(ekleme_satiri_);
    cinsiyet_menusu_->addItems({QStringLiteral("Erkek"), QStringLiteral("Kız")});
    cinsiyet_menusu_->setCurrentIndex(0);
    cinsiyet_menusu_->setFixedSize(80, 30);
    ekle_butonu_ = new QPushButton(QStringLiteral("Öğrenci Ekle"), ekleme_satiri_);
    ekle_butonu_->setFixedSize(100, 30);
    ekle_butonu_->setFont(kit::yazi_tipi(12, true));
    ekle_butonu_->setStyleSheet(kit::buton_stili(renkler::RENK_BASARI.renk, renkler::RENK_BASARI.hover) +
                                QStringLiteral("QPushButton { padding: 0px; }"));
    ekle_butonu_->setCursor(Qt::PointingHandCursor);
    ekle->addWidget(no_girisi_);
    ekle->addWidget(ad_girisi_);
    ekle->addWidget(cinsiyet_menusu_);
    ekle->addWidget(ekle_butonu_);
    ekle->addStretch(1);
    ekleme_satiri_->hide();
    sag->addWidget(ekleme_satiri_);
    // The button and Enter in the name field both add a student; Enter in the number field does
    // nothing.
    connect(ekle_butonu_, &QPushButton::clicked, this, [this] { ogrenci_ekle(); });
    connect(ad_girisi_, &QLineEdit::returnPressed, this, [this] { ogrenci_ekle(); });

    karsilama_ = new kit::KarsilamaAlani(karsilama_metni(), sag_panel_);
    sag->addWidget(karsilama_, 1);

    liste_alani_ = new QScrollArea(sag_panel_);
    liste_alani_->setWidgetResizable(true);
    liste_alani_->setFrameShape(QFrame::NoFrame);
    auto* liste_icerik = new QWidget;
    liste_duzeni_ = new QVBoxLayout(liste_icerik);
    liste_duzeni_->setContentsMargins(0, 0, 0, 0);
    liste_duzeni_->setSpacing(3);
    // Same trailing stretch as the class list: rows are inserted above it so they stay at the top.
    liste_duzeni_->addStretch(1);
    liste_alani_->setWidget(liste_icerik);
    liste_alani_->hide();
    sag->addWidget(liste_alani_, 1);

    ana->addWidget(sag_panel_, 1);
}

// On a read failure `siniflar_` is left empty, so no class buttons are created and the panel shows
// only its title.
void OgrenciYonetimEkrani::sinif_listesini_doldur() {
    siniflar_.clear();
    try {
        for (const auto& sinif : ogrenci_kayitlari::siniflar()) siniflar_.push_back({sinif.id, q(sinif.sinif_adi)});
    } catch (const std::exception& e) {
        siniflar_.clear();
        okuma_hatasi("sınıf listesi okunamadı", QStringLiteral("Sınıf listesi okunamadı"), e);
    }
    for (const auto& sinif : siniflar_) {
        auto* b = new QPushButton(QStringLiteral("📂 ") + sinif.ad + QStringLiteral(" Sınıfı"));
        b->setFont(kit::yazi_tipi(13));
        b->setMinimumHeight(32);
        b->setCursor(Qt::PointingHandCursor);
        sinif_butonunu_boya(b, false);
        // Id and name are copied into the lambda so the click does not refer back to the
        // `siniflar_` element.
        const long long id = sinif.id;
        const QString ad = sinif.ad;
        connect(b, &QPushButton::clicked, this, [this, id, ad, b] { sinif_sec(id, ad, b); });
        // On a theme change the button is repainted, and it counts as selected only if it is the
        // active button at that moment.
        renkler::gorunum_degisince(b, [this, b] { sinif_butonunu_boya(b, b == aktif_sinif_btn_); }, false);
        sinif_duzeni_->insertWidget(sinif_duzeni_->count() - 1, b);
        sinif_butonlari_.push_back(b);
    }
}

// The selected style uses fixed colours. The unselected text colour is read from the current theme
// when this is called, which is why theme changes repaint through here.
void OgrenciYonetimEkrani::sinif_butonunu_boya(QPushButton* b, bool secili) {
    if (!b) return;
    if (secili) {
        b->setStyleSheet(QStringLiteral("QPushButton { background:#1f538d; color:white; text-align:left; border:none;"
                                        " border-radius:6px; padding:4px 8px; }"
                                        "QPushButton:hover { background:#143d66; }"));
    } else {
        b->setStyleSheet(QStringLiteral("QPushButton { background:transparent; color:%1; text-align:left; border:none;"
                                        " border-radius:6px; padding:4px 8px; }"
                                        "QPushButton:hover { background:#143d66; }")
                             .arg(renkler::ad(renkler::RENK_METIN_PASIF_BUTON)));
    }
}

// Each card is taken out of the layout and hidden at once, so it disappears before its deferred
// deletion. Clearing `satirlar_` then frees the row records.
void OgrenciYonetimEkrani::satirlari_temizle() {
    for (auto& s : satirlar_) {
        if (s->kart) {
            liste_duzeni_->removeWidget(s->kart);
            s->kart->hide();
            // Silme butonunun kendi tıklama işleyicisi bu sırada yığında
            // olabilir: satır olay döngüsüne dönünce yok edilir.
            s->kart->deleteLater();
        }
    }
    satirlar_.clear();
}

// Used both for a class-button click and for reloading after an add or delete, which pass the
// active id, name and button. The highlight moves before anything is read, so it follows the click
// even if loading fails.
void OgrenciYonetimEkrani::sinif_sec(long long sinif_id, const QString& sinif_adi, QPushButton* buton) {
    try {
        if (aktif_sinif_btn_ && aktif_sinif_btn_ != buton) sinif_butonunu_boya(aktif_sinif_btn_, false);
        aktif_sinif_btn_ = buton;
        sinif_butonunu_boya(buton, true);
        aktif_sinif_id_ = sinif_id;
        aktif_sinif_adi_ = sinif_adi;

        karsilama_->hide();
        ekleme_satiri_->show();
        liste_alani_->show();
        // Old rows are cleared before reading, so a failed read leaves an empty list together with
        // the error message.
        satirlari_temizle();

        // All records are read into `kayitlar` first, so an exception during reading cannot leave
        // a half-built list.
        std::vector<OgrenciSatiri> kayitlar;
        try {
            // The count in the title comes from its own query, not from the number of rows loaded.
            const long long mevcut = ogrenci_kayitlari::sinif_mevcudu(sinif_id);
            baslik_->setText(sinif_adi + QStringLiteral(" Sınıfı - Mevcut: ") + QString::number(mevcut));
            for (const auto& o : ogrenci_kayitlari::sinif_ogrencileri(sinif_id)) {
                OgrenciSatiri k;
                k.id = o.id;
                k.okul_no = q(o.okul_no);
                k.adi_soyadi = q(o.adi_soyadi);
                k.cinsiyet = q(o.cinsiyet.value_or(""));
                k.ozel_durum = q(o.ozel_durum.value_or(""));
                k.sinav_dersi = q(o.sinav_dersi.value_or(""));
                kayitlar.push_back(std::move(k));
            }
        } catch (const std::exception& e) {
            // Boş liste "öğrencisi yok" gibi görünmesin.
            okuma_hatasi("sınıf yüklenemedi", QStringLiteral("Sınıfın öğrencileri okunamadı"), e);
            return;
        }
        // Rows are numbered from 1 in the order the records come back, for example the third
        // student gets "3. ".
        int sira = 1;
        for (auto& k : kayitlar) satir_ekle(sira++, std::move(k));
    } catch (const std::exception& e) {
        okuma_hatasi("sınıf yüklenemedi", QStringLiteral("Sınıf açılamadı"), e);
    } catch (...) {
        konsola_yaz("sınıf yüklenemedi", QStringLiteral("bilinmeyen hata"));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Sınıf açılamadı:\nbilinmeyen hata"));
    }
}

namespace {
// Ad rengi etiketin kendi "katilmiyor" özelliğinden: görünüm değişince de
// satır kaydına dokunmadan yeniden boyanır.
void etiketi_boya(QLabel* etiket) {
    // Only the label's own property is read, so the theme callback can call this without reaching
    // the row record.
    const auto& renk =
        etiket->property("katilmiyor").toBool() ? renkler::RENK_OGRENCI_KATILMIYOR : renkler::RENK_METIN_ANA;
    etiket->setStyleSheet(QStringLiteral("color:%1; background:transparent;").arg(renkler::ad(renk)));
}
}  // namespace

// The flag is the negation of `sinava_girer` for the current status text. A status for which it
// returns false paints the name in `RENK_OGRENCI_KATILMIYOR`.
void OgrenciYonetimEkrani::ad_rengini_ayarla(OgrenciSatiri& s) {
    s.etiket->setProperty("katilmiyor", !ogrenci_durumu::sinava_girer(s.ozel_durum.toStdString()));
    etiketi_boya(s.etiket);
}

// Each row lives on the heap and is owned by `satirlar_`. The raw pointer `s` captured by the menu
// lambdas stays valid when the vector grows, until `satirlari_temizle` frees it.
void OgrenciYonetimEkrani::satir_ekle(int sira, OgrenciSatiri kayit) {
    auto satir = std::make_unique<OgrenciSatiri>(std::move(kayit));
    OgrenciSatiri* s = satir.get();
    // These defaults affect only what is displayed; nothing is written to the records here.
    if (s->ozel_durum.isEmpty()) s->ozel_durum = durum_metni(ogrenci_durumu::NORMAL);
    if (s->sinav_dersi.isEmpty()) s->sinav_dersi = SINIF_SINAVI;

    // The card has no parent until `insertWidget` below places it in the list content.
    s->kart = new QFrame;
    s->kart->setObjectName(QStringLiteral("ogrenciKarti"));
    renkler::gorunum_degisince(s->kart, [k = s->kart] {
        k->setStyleSheet(QStringLiteral("QFrame#ogrenciKarti { background:%1; border-radius:6px; }")
                             .arg(renkler::ad(renkler::RENK_KART)));
    });
    auto* d = new QHBoxLayout(s->kart);
    d->setContentsMargins(8, 3, 8, 3);

    // Example: sira 3, no "123", name "ALİ VELİ", gender "Erkek" gives "3. 123 | ALİ VELİ (E)".
    s->etiket = new QLabel(QString::number(sira) + QStringLiteral(". ") + s->okul_no + QStringLiteral(" | ") +
                               s->adi_soyadi + QStringLiteral(" (") + cinsiyet_harfi(s->cinsiyet) + QStringLiteral(")"),
                           s->kart);
    s->etiket->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    s->etiket->setFont(kit::yazi_tipi(13));
    // 280 bir alt sınırdır: uzun ad soyad kesilmez, etiket genişler.
    s->etiket->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    kit::en_az_genislik(s->etiket, 280);
    ad_rengini_ayarla(*s);
    renkler::gorunum_degisince(s->etiket, [e = s->etiket] { etiketi_boya(e); }, false);
    d->addWidget(s->etiket);

    s->durum_menusu = new QComboBox(s->kart);
    s->durum_menusu->addItems(DURUMLAR);
    // A stored status that is not in `DURUMLAR` is added as an extra entry. Without it,
    // `setCurrentText` would find no match and the menu would keep showing its first entry.
    if (!DURUMLAR.contains(s->ozel_durum)) s->durum_menusu->addItem(s->ozel_durum);
    s->durum_menusu->setCurrentText(s->ozel_durum);
    s->durum_menusu->setFixedWidth(130);
    d->addWidget(s->durum_menusu);

    s->ders_menusu = new QComboBox(s->kart);
    s->ders_menusu->addItems(ders_listesi_);
    // Artık `dersler`de olmayan kayıtlı ders de menüde görünür.
    if (!ders_listesi_.contains(s->sinav_dersi)) s->ders_menusu->addItem(s->sinav_dersi);
    s->ders_menusu->setCurrentText(s->sinav_dersi);
    s->ders_menusu->setFixedWidth(140);
    d->addWidget(s->ders_menusu);

    s->sil_butonu = new QPushButton(QStringLiteral("Sil"), s->kart);
    s->sil_butonu->setFixedSize(40, 28);
    s->sil_butonu->setFont(kit::yazi_tipi(11));
    s->sil_butonu->setStyleSheet(kit::buton_stili(renkler::RENK_HATA.renk, renkler::RENK_HATA.hover) +
                                  QStringLiteral("QPushButton { padding: 0px; }"));
    s->sil_butonu->setCursor(Qt::PointingHandCursor);
    d->addWidget(s->sil_butonu);
    d->addStretch(1);

    // `textActivated` fires only on a user choice, so the `setCurrentText` calls above do not
    // write anything back to the records.
    connect(s->durum_menusu, &QComboBox::textActivated, this, [this, s](const QString& t) { durum_degisti(s, t); });
    connect(s->ders_menusu, &QComboBox::textActivated, this, [this, s](const QString& t) { ders_degisti(s, t); });
    // Delete works on copies of the values, not on `s`. `ogrenci_sil` reloads the class, which
    // frees this row while the handler is still running.
    const long long id = s->id;
    const QString no = s->okul_no;
    const QString ad = s->adi_soyadi;
    connect(s->sil_butonu, &QPushButton::clicked, this, [this, id, no, ad] { ogrenci_sil(id, no, ad); });

    // Placed above the trailing stretch, so rows appear in insertion order at the top.
    liste_duzeni_->insertWidget(liste_duzeni_->count() - 1, s->kart);
    satirlar_.push_back(std::move(satir));
}

// Does nothing until a class is chosen. The number is trimmed, and the name is cleaned, trimmed
// and upper-cased by the Turkish rules.
void OgrenciYonetimEkrani::ogrenci_ekle() {
    try {
        if (!aktif_sinif_id_) return;
        const QString no = no_girisi_->text().trimmed();
        // Türkçe büyük harf ("i" -> "İ"): e-Okul listesinden okunan aynı ad
        // aynı metin olur (numarayla güncelleme onu eşleştirir). Görünmez
        // denetim ve yön karakterleri atılır.
        const QString ad = q(tr_upper(kirp(ad_temizle(s(ad_girisi_->text())))));
        const QString cinsiyet = cinsiyet_menusu_->currentText();

        // An empty number or name is rejected first, before the digit check.
        if (no.isEmpty() || ad.isEmpty()) {
            goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                          QStringLiteral("Lütfen okul numarası ve ad soyad alanlarını doldurun."));
            return;
        }
        // Only ASCII 0–9 are accepted; for example "12a" or "12 3" are rejected.
        bool rakam = true;
        for (QChar c : no)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) rakam = false;
        if (!rakam) {
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Uyarı"),
                QStringLiteral("Öğrenci numarası sadece rakamlardan oluşmalıdır. Lütfen geçerli bir numara giriniz."));
            return;
        }

        try {
            if (ogrenci_kayitlari::ogrenci_ekle(s(no), s(ad), s(cinsiyet), *aktif_sinif_id_) ==
                ogrenci_kayitlari::EklemeSonucu::NumaraKayitli) {
                goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"),
                                              QStringLiteral("Bu okul numarasına sahip bir öğrenci sistemde zaten kayıtlı!"));
                return;
            }
        } catch (const std::exception& e) {
            konsola_yaz("öğrenci eklenemedi", hata_metni(e));
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Öğrenci eklenirken hata oluştu:\n") + hata_metni(e));
            return;
        }

        // Inputs are cleared only after a successful insert; the gender menu keeps its choice.
        no_girisi_->clear();
        ad_girisi_->clear();
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), no + QStringLiteral(" numaralı ") + ad +
                                                                      QStringLiteral(", ") + aktif_sinif_adi_ +
                                                                      QStringLiteral(" sınıfına başarıyla eklendi!"));
        // Reloading refreshes the count in the title, the numbering and the new student's row.
        sinif_sec(*aktif_sinif_id_, aktif_sinif_adi_, aktif_sinif_btn_);
    } catch (const std::exception& e) {
        konsola_yaz("öğrenci eklenemedi", hata_metni(e));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Öğrenci eklenirken hata oluştu:\n") + hata_metni(e));
    } catch (...) {
        konsola_yaz("öğrenci eklenemedi", QStringLiteral("bilinmeyen hata"));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Öğrenci eklenirken hata oluştu:\nbilinmeyen hata"));
    }
}

// `koruma` becomes null if the screen is destroyed while the confirmation question is open. Every
// later step that touches the screen checks it first.
void OgrenciYonetimEkrani::ogrenci_sil(long long ogrenci_id, const QString& okul_no, const QString& adi_soyadi) {
    QPointer<OgrenciYonetimEkrani> koruma(this);
    try {
        const bool evet = evet_hayir_sor(QStringLiteral("Onay"),
                                         okul_no + QStringLiteral(" numaralı ") + adi_soyadi +
                                             QStringLiteral(" isimli öğrenciyi tamamen silmek istediğinize emin misiniz?"));
        // Soru açıkken kullanıcı ekrandan ayrılmış olabilir.
        if (!koruma || !evet) return;
        try {
            ogrenci_kayitlari::ogrenci_sil(ogrenci_id);
        } catch (const std::exception& e) {
            konsola_yaz("öğrenci silinemedi", hata_metni(e));
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Öğrenci silinirken hata oluştu:\n") + hata_metni(e));
            return;
        }
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), okul_no + QStringLiteral(" numaralı ") + adi_soyadi +
                                                                      QStringLiteral(", ") + aktif_sinif_adi_ +
                                                                      QStringLiteral(" sınıfından başarıyla silindi."));
        // The class is reloaded only if one is still active, so the deleted student's row
        // disappears.
        if (aktif_sinif_id_) sinif_sec(*aktif_sinif_id_, aktif_sinif_adi_, aktif_sinif_btn_);
    } catch (const std::exception& e) {
        konsola_yaz("öğrenci silinemedi", hata_metni(e));
        if (koruma)
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Öğrenci silinirken hata oluştu:\n") + hata_metni(e));
    } catch (...) {
        konsola_yaz("öğrenci silinemedi", QStringLiteral("bilinmeyen hata"));
        if (koruma)
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Öğrenci silinirken hata oluştu:\nbilinmeyen hata"));
    }
}

// The record is written first; the row's stored subject changes only after the write succeeds.
void OgrenciYonetimEkrani::ders_degisti(OgrenciSatiri* satir, const QString& yeni) {
    try {
        try {
            ogrenci_kayitlari::sinav_dersini_yaz(satir->id, s(yeni));
            satir->sinav_dersi = yeni;
        } catch (const std::exception& e) {
            konsola_yaz("sınav dersi kaydedilemedi", hata_metni(e));
            // On failure the menu is put back to the last saved subject with its signals blocked,
            // so the reset itself triggers no handler.
            QSignalBlocker kilit(satir->ders_menusu);
            satir->ders_menusu->setCurrentText(satir->sinav_dersi);
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Sınav dersi kaydedilemedi:\n") + hata_metni(e));
        }
    } catch (...) {
        konsola_yaz("sınav dersi kaydedilemedi", QStringLiteral("bilinmeyen hata"));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Sınav dersi kaydedilemedi:\nbilinmeyen hata"));
    }
}

// Same pattern as `ders_degisti`: write, then update the stored status and the name colour only on
// success.
void OgrenciYonetimEkrani::durum_degisti(OgrenciSatiri* satir, const QString& yeni) {
    try {
        try {
            ogrenci_kayitlari::ozel_durumu_yaz(satir->id, s(yeni));
            satir->ozel_durum = yeni;
            ad_rengini_ayarla(*satir);
        } catch (const std::exception& e) {
            konsola_yaz("özel durum kaydedilemedi", hata_metni(e));
            QSignalBlocker kilit(satir->durum_menusu);
            satir->durum_menusu->setCurrentText(satir->ozel_durum);
            // Recolours from the unchanged stored status, so the colour keeps matching the status
            // that was restored.
            ad_rengini_ayarla(*satir);
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Özel durum kaydedilemedi:\n") + hata_metni(e));
        }
    } catch (...) {
        konsola_yaz("özel durum kaydedilemedi", QStringLiteral("bilinmeyen hata"));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QStringLiteral("Özel durum kaydedilemedi:\nbilinmeyen hata"));
    }
}

// Runs during static initialisation and registers the screen under the key "ogrenci". The factory
// ignores the context and parents the new screen to `master`.
static const bool kayit = ekran_kaydet("ogrenci", [](QWidget* master, EkranBaglami&) -> QWidget* {
    return new OgrenciYonetimEkrani(master);
});
