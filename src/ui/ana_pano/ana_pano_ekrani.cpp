/*
 * Builds the main dashboard: a header, a row of school identity and academic year settings, and
 * eight status cards laid out two per row. Cards live in the kartlar map, keyed by a short name.
 * kart_olustur creates them; durumu_analiz_et reads every count from the store that owns it and
 * passes the counts to arayuzu_guncelle. arayuzu_guncelle recolors each card through kart_ayarla
 * and may change a card's button text and action. Button clicks go through sayfaya_git, which
 * holds a job lock and dispatches by the stored action name. Settings are saved when a menu is
 * picked by click or wheel, or when an identity field finishes editing with a changed value.
 */
#include "ui/ana_pano/ana_pano_ekrani.h"

#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/ice_aktarma.h"
#include "arayuz/pencere_kiti/is_kilidi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/renkler/renkler.h"
#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"
#include "servisler/liste_pdf_yenileyici/liste_pdf_yenileyici.h"
#include "servisler/liste_tablo_yenileyici/liste_tablo_yenileyici.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/salon_kayitlari.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"
#include "veritabani/ogretmen_kayitlari/ogretmen_kayitlari.h"
#include "veritabani/sablon_kayitlari/sablon_kayitlari.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <iostream>
#include <set>

namespace ana_pano {

namespace {
// Function-local static so the reader is set up on first use; ogrenci_guncelleyici_ayarla assigns
// through this reference, and later updates read whatever is stored here at that moment.
OgrenciGuncelleyici& pdf_guncelleyici() {
    static OgrenciGuncelleyici g = eokul_pdf_ogrenci_guncelle;
    return g;
}
OgrenciGuncelleyici& tablo_guncelleyici() {
    static OgrenciGuncelleyici g = eokul_ogrenci_guncelle;
    return g;
}
}  // namespace

// Replaces the PDF and table student readers used by the update button; an empty function restores
// that slot's default reader instead of leaving it empty.
void ogrenci_guncelleyici_ayarla(OgrenciGuncelleyici pdf, OgrenciGuncelleyici tablo) {
    pdf_guncelleyici() = pdf ? std::move(pdf) : OgrenciGuncelleyici(eokul_pdf_ogrenci_guncelle);
    tablo_guncelleyici() = tablo ? std::move(tablo) : OgrenciGuncelleyici(eokul_ogrenci_guncelle);
}

// Accepts every wheel event, so the wheel never scrolls a parent area while the pointer is over
// the menu. Up moves to the previous item and down to the next, clamped to the list ends. With no
// selection (index -1), movement starts from 0: an upward turn selects item 0. Example: with 3
// items at index 2, turning down gives min(2, 3) = 2, which matches the current index, so nothing
// is emitted.
void TekerlekliMenu::wheelEvent(QWheelEvent* olay) {
    const int delta = olay->angleDelta().y();
    olay->accept();
    if (count() == 0) return;
    int i = currentIndex() < 0 ? 0 : currentIndex();
    const int yeni = delta > 0 ? std::max(0, i - 1) : std::min(count() - 1, i + 1);
    // The signal goes out only on a real change, so reaching an end of the list does not save the
    // settings again.
    if (yeni == currentIndex()) return;
    setCurrentIndex(yeni);
    emit tekerlekle_secildi(currentText());
}

}  // namespace ana_pano

namespace {

// First entry of the title menus; choosing it clears the title instead of naming a teacher.
constexpr const char* SECINIZ = "Seçiniz...";

}  // namespace

// Without a context, the database is treated as ready. When it is not ready, the fields and year
// menu stay empty because none of the settings reads below run.
AnaPanoEkrani::AnaPanoEkrani(QWidget* master, EkranBaglami* baglam) : QFrame(master), baglam_(baglam) {
    // İçe aktarma tetikleri ekrana bu kayıtla ulaşır (TanimlamaPanosu).
    if (baglam_) baglam_->tanimlama_panosu = this;
    const bool veritabani_hazir = !baglam_ || baglam_->veritabani_hazir;
    setObjectName(QStringLiteral("AnaPanoEkrani"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);

    // 1. Başlık.
    auto* baslik = new QLabel(QStringLiteral("TANIMLAMALAR (REHBER)"), this);
    baslik->setFont(kit::yazi_tipi(22, true));
    baslik->setStyleSheet(QStringLiteral("color: #2fa572;"));
    auto* alt_baslik = new QLabel(
        QStringLiteral("Sırasıyla aşağıdaki adımları takip ederek sınav dağıtımınızı sorunsuzca tamamlayabilirsiniz."),
        this);
    alt_baslik->setFont(kit::yazi_tipi(14));
    kit::yazi_rengi_bagla(alt_baslik, renkler::RENK_METIN_SONUK);
    auto* bas_kutu = new QVBoxLayout();
    bas_kutu->setContentsMargins(20, 10, 20, 10);
    bas_kutu->addWidget(baslik);
    bas_kutu->addWidget(alt_baslik);
    ana->addLayout(bas_kutu);

    // 2. Ayarlar satırı.
    auto etiket = [this](const QString& metin, int genislik) {
        auto* l = new QLabel(metin, this);
        l->setFont(kit::yazi_tipi(14, true));
        l->setFixedWidth(genislik);
        kit::yazi_rengi_bagla(l, renkler::RENK_METIN_ANA);
        return l;
    };
    // Fills each identity field from its stored setting, and connects the end of editing to
    // kimlik_girdisi_bitti, which saves only on change.
    auto girdi = [this, veritabani_hazir](const QString& ipucu, const char* ayar) {
        auto* e = new QLineEdit(this);
        e->setPlaceholderText(ipucu);
        e->setFixedHeight(35);
        e->setFont(kit::yazi_tipi(13));
        if (veritabani_hazir) e->setText(QString::fromStdString(ayar_getir(ayar, "")));
        connect(e, &QLineEdit::editingFinished, this, [this] { kimlik_girdisi_bitti(); });
        return e;
    };
    auto* ayar_satiri = new QHBoxLayout();
    ayar_satiri->setContentsMargins(20, 5, 20, 5);
    auto* sol = new QVBoxLayout();
    auto* s1 = new QHBoxLayout();
    entry_kurum = girdi(QStringLiteral("İl..."), "kurum_bilgisi");
    entry_ilce = girdi(QStringLiteral("İlçe..."), "ilce_bilgisi");
    s1->addWidget(etiket(QStringLiteral("İl:"), 75));
    s1->addWidget(entry_kurum, 1);
    s1->addWidget(etiket(QStringLiteral("İlçe:"), 50));
    s1->addWidget(entry_ilce, 1);
    auto* s2 = new QHBoxLayout();
    entry_okul = girdi(QStringLiteral("Okul adını giriniz..."), "okul_adi");
    s2->addWidget(etiket(QStringLiteral("Okul Adı:"), 75));
    s2->addWidget(entry_okul, 1);
    sol->addLayout(s1);
    sol->addLayout(s2);

    auto* sag = new QVBoxLayout();
    auto* y1 = new QHBoxLayout();
    cb_yil = new ana_pano::TekerlekliMenu(this);
    cb_yil->setFixedWidth(140);
    cb_yil->setFont(kit::yazi_tipi(13));
    y1->addWidget(etiket(QStringLiteral("Eğitim Yılı:"), 90));
    y1->addWidget(cb_yil);
    y1->addStretch(1);
    auto* y2 = new QHBoxLayout();
    cb_donem = new ana_pano::TekerlekliMenu(this);
    // Term items must exist before egitim_yilini_yukle runs, because setCurrentText on this menu
    // can only select an item that is already there.
    cb_donem->addItems({QStringLiteral("I. Dönem"), QStringLiteral("II. Dönem")});
    if (veritabani_hazir) egitim_yilini_yukle();
    cb_donem->setFixedWidth(140);
    cb_donem->setFont(kit::yazi_tipi(13));
    y2->addWidget(etiket(QStringLiteral("Dönem:"), 90));
    y2->addWidget(cb_donem);
    y2->addStretch(1);
    sag->addLayout(y1);
    sag->addLayout(y2);
    // Both menus save on textActivated, which is user selection only, and on wheel selection.
    // Programmatic changes, such as reloading the year list, therefore do not write settings.
    for (auto* cb : {cb_yil, cb_donem}) {
        connect(cb, &QComboBox::textActivated, this, [this](const QString& s) { ayarlari_kaydet(s); });
        connect(cb, &ana_pano::TekerlekliMenu::tekerlekle_secildi, this, [this](const QString& s) { ayarlari_kaydet(s); });
    }
    ayar_satiri->addLayout(sol, 1);
    ayar_satiri->addLayout(sag, 1);
    ana->addLayout(ayar_satiri);

    // 3. Kart ızgarası.
    auto* kart_alani = new QWidget(this);
    kart_izgarasi_ = new QGridLayout(kart_alani);
    kart_izgarasi_->setContentsMargins(12, 8, 12, 8);
    kart_izgarasi_->setSpacing(16);
    kart_izgarasi_->setColumnStretch(0, 1);
    kart_izgarasi_->setColumnStretch(1, 1);
    ana->addWidget(kart_alani, 1);

    kart_olustur(0, 0, QStringLiteral("1. Öğrenci Yönetimi"), QStringLiteral("ogrenci"),
                 QStringLiteral("buton_eokul_tetikle"), QStringLiteral("Öğrenci Yükle"));
    kart_olustur(0, 1, QStringLiteral("2. Ders Yönetimi"), QStringLiteral("ders"),
                 QStringLiteral("buton_sinif_ders_tetikle"), QStringLiteral("PDF Yükle"));
    kart_olustur(1, 0, QStringLiteral("3. Öğretmen Yönetimi"), QStringLiteral("ogretmen"), {}, {});
    kart_olustur(1, 1, QStringLiteral("4. Salon Yönetimi"), QStringLiteral("salon"), {}, {});
    kart_olustur(2, 0, QStringLiteral("5. Sınav Takvimi"), QStringLiteral("program"), {}, {});
    kart_olustur(2, 1, QStringLiteral("6. Sınav Dağıtımı"), QStringLiteral("dagitim"), {}, {});
    kart_olustur(3, 0, QStringLiteral("7. Sınav Belgeleri"), QStringLiteral("rapor"), {}, {});
    kart_olustur(3, 1, QStringLiteral("8. Sınav Kağıdı Basımı"), QStringLiteral("kisisel"), {}, {});
    // Only the extra fifth row stretches, so the cards keep their fixed height and stay packed at
    // the top.
    for (int r = 0; r < 4; ++r) kart_izgarasi_->setRowStretch(r, 0);
    kart_izgarasi_->setRowStretch(4, 1);

    // Deferred by 100 ms so the screen appears before the database counts are read. The timer's
    // context is this screen, so the call is dropped if the screen is destroyed first.
    QTimer::singleShot(100, this, [this] { durumu_analiz_et(); });
}

void AnaPanoEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::ANA_PANO, baslik, mesaj, sure);
}

// The selected text argument is ignored; all six settings are rebuilt from the current widgets.
// The identity fields are trimmed and turned into Turkish upper case, then written back so the
// fields show exactly what was stored. The combined egitim_yili value joins year and term. For
// example, year Y and term "II. Dönem" give "Y Eğitim Öğretim Yılı II. Dönem".
void AnaPanoEkrani::ayarlari_kaydet(const QString&) {
    try {
        const QString okul = QString::fromStdString(tr_upper(entry_okul->text().trimmed().toStdString()));
        const QString kurum = QString::fromStdString(tr_upper(entry_kurum->text().trimmed().toStdString()));
        const QString ilce = QString::fromStdString(tr_upper(entry_ilce->text().trimmed().toStdString()));
        const QString yil = cb_yil->currentText().trimmed();
        const QString donem = cb_donem->currentText().trimmed();
        entry_okul->setText(okul);
        entry_kurum->setText(kurum);
        entry_ilce->setText(ilce);
        ayar_kaydet("okul_adi", okul.toStdString());
        ayar_kaydet("kurum_bilgisi", kurum.toStdString());
        ayar_kaydet("ilce_bilgisi", ilce.toStdString());
        ayar_kaydet("egitim_yili_yil", yil.toStdString());
        ayar_kaydet("egitim_yili_donem", donem.toStdString());
        ayar_kaydet("egitim_yili", (yil + QStringLiteral(" Eğitim Öğretim Yılı ") + donem).toStdString());
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), QStringLiteral("Genel ayarlar sisteme başarıyla kaydedildi."),
                                      3000);
    } catch (const std::exception& e) {
        std::cout << "Ayarlar kaydedilemedi: " << e.what() << std::endl;
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Ayarlar kaydedilemedi:\n") + QString::fromUtf8(e.what()), 3000);
    }
}

// Kimlik girdisinde Enter ya da odak kaybı: metin kayıtlı değerden farklıysa
// (büyük harf kuralından sonra) ayarlar kaydedilir; yazılan metin kaybolmaz.
void AnaPanoEkrani::kimlik_girdisi_bitti() {
    try {
        // Each field is paired with its settings key.
        const std::pair<QLineEdit*, const char*> girdiler[] = {
            {entry_kurum, "kurum_bilgisi"}, {entry_ilce, "ilce_bilgisi"}, {entry_okul, "okul_adi"}};
        bool farkli = false;
        for (auto [e, anahtar] : girdiler) {
            const std::string yeni = tr_upper(e->text().trimmed().toStdString());
            // Saves when the normalized text differs from the stored value, or when the field
            // itself is not yet in normalized form. Example: stored "ANKARA" and typed "ankara "
            // match after normalizing, but the field text differs, so it is saved and rewritten as
            // "ANKARA".
            if (yeni != ayar_getir(anahtar, "") || e->text() != QString::fromStdString(yeni)) farkli = true;
        }
        // A single save writes all settings, including year and term, even when only one field
        // changed.
        if (farkli) ayarlari_kaydet();
    } catch (const std::exception& e) {
        // Kayıtlı değer okunamadı (ör. başka bir program veritabanını kilitli
        // tutuyor): beklemeden sonra kullanıcı nedeni öğrenir.
        std::cout << "Ayarlar kaydedilemedi: " << e.what() << std::endl;
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Ayarlar kaydedilemedi:\n") + QString::fromUtf8(e.what()), 3000);
    }
}

void AnaPanoEkrani::verileri_yenile() {
    try {
        // Overwrites all three identity fields with the stored values, discarding any unsaved
        // text.
        entry_kurum->setText(QString::fromStdString(ayar_getir("kurum_bilgisi", "")));
        entry_ilce->setText(QString::fromStdString(ayar_getir("ilce_bilgisi", "")));
        entry_okul->setText(QString::fromStdString(ayar_getir("okul_adi", "")));
    } catch (const std::exception& e) {
        // Boş alan "kayıtlı değer yok" sanılmasın.
        std::cout << "Ayarlar okunamadı: " << e.what() << std::endl;
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Okul bilgileri okunamadı:\n") + QString::fromUtf8(e.what()), 3000);
    }
}

void AnaPanoEkrani::kimlik_alanlarini_yenile() {
    // Refreshes only the province and school fields and skips null widgets; errors from ayar_getir
    // reach the caller.
    if (entry_kurum) entry_kurum->setText(QString::fromStdString(ayar_getir("kurum_bilgisi", "")));
    if (entry_okul) entry_okul->setText(QString::fromStdString(ayar_getir("okul_adi", "")));
}

void AnaPanoEkrani::egitim_yilini_yukle() {
    // The estimate from today's date serves only as the default when no year or term is stored.
    const ana_pano::YilTahmini tahmin = ana_pano::egitim_yili_tahmin_et(ana_pano::bugun());
    const QString kayitli_yil = QString::fromStdString(ayar_getir("egitim_yili_yil", tahmin.tahmin_yil.toStdString()));
    const QString kayitli_donem =
        QString::fromStdString(ayar_getir("egitim_yili_donem", tahmin.tahmin_donem.toStdString()));
    // Cleared first so repeated loads do not duplicate entries. The list is built from the
    // estimate plus the stored year, so setCurrentText can find the stored value.
    cb_yil->clear();
    cb_yil->addItems(ana_pano::yil_listesi(tahmin, kayitli_yil));
    cb_yil->setCurrentText(kayitli_yil);
    cb_donem->setCurrentText(kayitli_donem);
}

// The identity fields handle their own read errors, and the year is loaded under a separate try,
// so one failure does not hide the other's message.
void AnaPanoEkrani::kayitli_degerleri_yukle() {
    verileri_yenile();
    try {
        egitim_yilini_yukle();
    } catch (const std::exception& e) {
        std::cout << "Ayarlar okunamadı: " << e.what() << std::endl;
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Eğitim yılı ve dönem okunamadı:\n") + QString::fromUtf8(e.what()), 3000);
    }
}

// A card gets a button only when hedef_fonk is non-empty. Without one, the status label spans both
// grid columns and may be wider (440 instead of 280). The Kart is stored by value in kartlar, and
// its copied widget pointers stay valid because Qt parents own the widgets.
void AnaPanoEkrani::kart_olustur(int row, int col, const QString& baslik, const QString& key, const QString& hedef_fonk,
                                 const QString& btn_text) {
    Kart k;
    k.baslik_metni = baslik;
    k.frame = new QFrame(this);
    // The object name feeds the QFrame#name selector used in this card's style sheets. QLabel
    // derives from QFrame, so a plain QFrame rule would also frame the labels inside the card.
    k.frame->setObjectName(QStringLiteral("kart_") + key);
    k.frame->setFixedHeight(115);
    auto* d = new QGridLayout(k.frame);
    d->setContentsMargins(15, 10, 10, 10);
    k.lbl_baslik = new QLabel(QStringLiteral("⏳ ") + baslik, k.frame);
    k.lbl_baslik->setFont(kit::yazi_tipi(14, true));
    k.lbl_durum = new QLabel(QStringLiteral("Veriler analiz ediliyor..."), k.frame);
    k.lbl_durum->setFont(kit::yazi_tipi(13));
    k.lbl_durum->setWordWrap(true);
    k.lbl_durum->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    k.lbl_durum->setMaximumWidth(hedef_fonk.isEmpty() ? 440 : 280);
    d->addWidget(k.lbl_baslik, 0, 0);
    d->addWidget(k.lbl_durum, 1, 0, 1, hedef_fonk.isEmpty() ? 2 : 1);
    d->setRowStretch(1, 1);
    d->setColumnStretch(0, 1);
    if (!hedef_fonk.isEmpty()) {
        k.btn = new QPushButton(btn_text, k.frame);
        k.btn->setFixedSize(130, 45);
        k.btn->setFont(kit::yazi_tipi(11, true));
        k.btn->setCursor(Qt::PointingHandCursor);
        k.btn->setStyleSheet(kit::buton_stili(QStringLiteral("#d48c00"), QStringLiteral("#b07500")));
        k.eylem = hedef_fonk;
        d->addWidget(k.btn, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
        // Reads the action from kartlar when clicked, not from hedef_fonk, because
        // arayuzu_guncelle can switch a card's action after creation, as it does for the student
        // card.
        connect(k.btn, &QPushButton::clicked, this, [this, key] { sayfaya_git(kartlar[key].eylem); });
    }
    QFrame* f = k.frame;
    QLabel* lb = k.lbl_baslik;
    QLabel* ld = k.lbl_durum;
    // Reapplies colors on appearance changes. The border keeps the state color set by kart_ayarla
    // when there is one, and otherwise follows the theme line color. The title is recolored only
    // when no state color exists, so a warning or success color survives a theme switch.
    renkler::gorunum_degisince(f, [this, f, lb, ld, key] {
        // count(key) is checked before operator[], because operator[] would insert an empty Kart
        // for a key that is not yet stored.
        const QString cerceve = kartlar.count(key) && !kartlar[key].renk.isEmpty() ? kartlar[key].renk
                                                                                   : renkler::ad(renkler::RENK_CIZGI);
        f->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: 10px; }")
                             .arg(f->objectName(), renkler::ad(renkler::RENK_KART), cerceve));
        if (!kartlar.count(key) || kartlar[key].renk.isEmpty())
            lb->setStyleSheet(QStringLiteral("color: %1;").arg(renkler::ad(renkler::RENK_METIN_ANA)));
        ld->setStyleSheet(QStringLiteral("color: %1;").arg(renkler::ad(renkler::RENK_METIN_SONUK)));
    });
    kart_izgarasi_->addWidget(k.frame, row, col);
    kartlar[key] = k;
}

void AnaPanoEkrani::sayfaya_git(const QString& fonksiyon_adi) {
    // Kartın içe aktarma düğmesi işi sürerken tıklamaları yok sayar (çift
    // tıklama ikinci bir içe aktarma başlatmaz); arka planda süren bir iş
    // kilidi sonucuna kadar tutar (kit::suren_is_kilidi).
    kit::IsKilidiTutamaci kilit;
    // Only a card whose button holds this action takes the lock. If the lock is already held, the
    // click is dropped. Actions with no matching button run without a lock.
    for (const auto& [_, k] : kartlar)
        if (k.btn && k.eylem == fonksiyon_adi) {
            kilit = kit::is_kilidi_al(k.btn);
            if (!kilit) return;
        }
    try {
        if (fonksiyon_adi == QStringLiteral("buton_eokul_tetikle")) {
            // A missing context or an unset trigger callback makes the click do nothing.
            if (baglam_ && baglam_->eokul_tetikle) baglam_->eokul_tetikle();
        } else if (fonksiyon_adi == QStringLiteral("buton_sinif_ders_tetikle")) {
            if (baglam_ && baglam_->sinif_ders_tetikle) baglam_->sinif_ders_tetikle();
        } else if (fonksiyon_adi == QStringLiteral("buton_ogrenci_guncelle_tetikle")) {
            buton_ogrenci_guncelle_tetikle();
        }
    } catch (const std::exception& e) {
        std::cout << "İşlem başlatılamadı: " << e.what() << std::endl;
        hata_goster(QStringLiteral("Hata"), QStringLiteral("İşlem başlatılamadı:\n") + QString::fromUtf8(e.what()));
    }
}

void AnaPanoEkrani::durumu_analiz_et() {
    try {
        int ogr_s, sinif_s, ders_s, mufredat_s = 0, ogrt_s, salon_s = 0, kap_s = 0, prog_s, dagitim_s, kisisel_s;
        {
            // Her sayı tablosunun sahibinden okunur.
            ogr_s = static_cast<int>(ogrenci_kayitlari::ogrenci_sayisi());
            sinif_s = static_cast<int>(ogrenci_kayitlari::sinif_sayisi());
            ders_s = static_cast<int>(ders_kayitlari::ders_sayisi());
            try {
                // A failure to count curricula falls back to 0, so the other cards still update.
                // Any other failed count skips arayuzu_guncelle entirely and shows a warning
                // instead.
                mufredat_s = static_cast<int>(ders_kayitlari::mufredatli_sinif_sayisi());
            } catch (const std::exception&) {
                mufredat_s = 0;
            }
            ogrt_s = static_cast<int>(ogretmen_kayitlari::ogretmen_sayisi());
            // Planned halls (with a seating plan) count toward readiness; unplanned ones are only
            // mentioned in the hall card.
            const auto salonlar = salon_kayitlari::salon_sayilari();
            salon_s = salonlar.planli;
            kap_s = salonlar.plansiz;
            prog_s = static_cast<int>(CizelgeKayitlari::program_sayisi());
            dagitim_s = static_cast<int>(YerlesimKayitlari::kayit_sayisi());
            kisisel_s = static_cast<int>(sablon_kayitlari::sablon_sayisi());
        }
        arayuzu_guncelle(ogr_s, sinif_s, ders_s, mufredat_s, ogrt_s, salon_s, kap_s, prog_s, dagitim_s, kisisel_s);
    } catch (const std::exception& e) {
        std::cout << "Pano analizi hatası: " << e.what() << std::endl;
        // Kartlar eski ya da "analiz ediliyor" metninde kalmasın: neden gösterilir.
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Pano bilgileri okunamadı:\n") + QString::fromUtf8(e.what()));
    }
}

// Unknown keys are ignored. is_ok wins over is_info; if neither is set, the card shows a warning.
// Example: kart_ayarla("ders", false, text, true) gives the blue info symbol and color. The color
// is stored in the card so the appearance callback keeps it.
void AnaPanoEkrani::kart_ayarla(const QString& key, bool is_ok, const QString& durum_metni, bool is_info) {
    auto it = kartlar.find(key);
    if (it == kartlar.end()) return;
    Kart& k = it->second;
    QString sembol, renk;
    if (is_ok) {
        sembol = QStringLiteral("✅");
        renk = QStringLiteral("#2fa572");
    } else if (is_info) {
        sembol = QStringLiteral("ℹ️");
        renk = QStringLiteral("#3498db");
    } else {
        sembol = QStringLiteral("⚠️");
        renk = QStringLiteral("#d48c00");
    }
    k.renk = renk;
    kit::sembollu_metin_ayarla(k.lbl_baslik, sembol + QLatin1Char(' ') + k.baslik_metni);
    k.lbl_baslik->setMinimumHeight(k.lbl_baslik->sizeHint().height());  // renkli sembolün satırı kesilmez
    k.lbl_baslik->setStyleSheet(QStringLiteral("color: %1;").arg(renk));
    k.lbl_durum->setText(durum_metni);
    k.frame->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: 10px; }")
                               .arg(k.frame->objectName(), renkler::ad(renkler::RENK_KART), renk));
}

void AnaPanoEkrani::arayuzu_guncelle(int ogr_s, int sinif_s, int ders_s, int mufredat_s, int ogrt_s, int salon_s,
                                     int kap_s, int prog_s, int dagitim_s, int kisisel_s) {
    // 1. Öğrenciler
    Kart& ogr = kartlar[QStringLiteral("ogrenci")];
    // The student card button exists because the card was created with an action. Its action
    // switches between a first load and an update by school number, depending on whether any
    // student is stored.
    if (ogr_s > 0) {
        kart_ayarla(QStringLiteral("ogrenci"), true,
                    QStringLiteral("Sistemde şu an %1 sınıfa ait %2 öğrenci kayıtlı.").arg(sinif_s).arg(ogr_s));
        ogr.btn->setText(QStringLiteral("Öğrencileri\nGüncelle"));
        ogr.eylem = QStringLiteral("buton_ogrenci_guncelle_tetikle");
    } else {
        kart_ayarla(QStringLiteral("ogrenci"), false,
                    QStringLiteral("1. ADIM: Sisteme e-Okul'dan Şube Listesi (Öğrenci No Sıralı), Excel veya PDF seçilerek "
                                   "indirilen öğrenci listesi yüklenmelidir."));
        ogr.btn->setText(QStringLiteral("Öğrenci Yükle"));
        ogr.eylem = QStringLiteral("buton_eokul_tetikle");
    }

    // 2. Dersler
    Kart& ders = kartlar[QStringLiteral("ders")];
    if (ders_s > 0) {
        kart_ayarla(QStringLiteral("ders"), true,
                    QStringLiteral("Sistemde tanımlanmış %1 adet ders ve %2 sınıfa ait müfredat bulunuyor.")
                        .arg(ders_s)
                        .arg(mufredat_s));
        ders.btn->setText(mufredat_s > 0 ? QStringLiteral("Sınıf Ders\nProg. Güncelle") : QStringLiteral("PDF Yükle"));
    } else {
        kart_ayarla(QStringLiteral("ders"), false,
                    QStringLiteral("2. ADIM: Sınıfların e-Okul Haftalık Ders Programları PDF formatında yüklenmelidir. "
                                   "Bu işlem dersleri, öğretmenleri ve sınıfları otomatik yükler ve birbiriyle "
                                   "ilişkilendirir."));
        ders.btn->setText(QStringLiteral("PDF Yükle"));
    }
    // The lessons card always runs the class lesson import; only its label changes with the
    // curriculum count.
    ders.eylem = QStringLiteral("buton_sinif_ders_tetikle");

    // 3. Öğretmenler
    if (ogrt_s > 0) {
        kart_ayarla(QStringLiteral("ogretmen"), true,
                    QStringLiteral("Sistemde gözetmen ataması için %1 adet öğretmen kayıtlı.").arg(ogrt_s));
        unvan_satirini_guncelle();
    } else {
        kart_ayarla(QStringLiteral("ogretmen"), false,
                    QStringLiteral("3. ADIM: Öğretmenler, Sınıfların e-Okul Haftalık Ders Programları ile birlikte "
                                   "yüklenmiş olacak."),
                    true);
        // With no teachers, the title row is deleted and its pointers are cleared, so
        // unvan_satirini_guncelle rebuilds it when teachers appear again.
        if (unvan_satiri) {
            unvan_satiri->deleteLater();
            unvan_satiri = nullptr;
            cb_mudur = nullptr;
            cb_md_yrd = nullptr;
        }
    }

    // 4. Koltuk toplamı
    int toplam_kapasite = 0;
    // Seat capacity is read only when planned halls exist; otherwise it stays 0.
    if (salon_s > 0) toplam_kapasite = salon_kayitlari::okul_koltuk_kapasitesi();
    // Shortage is flagged only when students exist. Example: 300 students and 280 seats make
    // yetersiz true, which turns the hall card into a warning and appends both numbers.
    const bool yetersiz = ogr_s > 0 && toplam_kapasite < ogr_s;

    // 5. Salonlar
    if (salon_s > 0) {
        QString metin =
            QStringLiteral("Toplam Salon Kapasitesi belirlenmiş %1 adet sınav salonu dağıtıma hazır.").arg(salon_s);
        if (kap_s > 0) metin += QStringLiteral(" (Kapasitesi belirlenmemiş %1 salon var.)").arg(kap_s);
        if (yetersiz)
            metin += QStringLiteral("\n⚠️ Kayıtlı Öğrenci: %1 | Toplam Salon Kapasitesi: %2 (Yetersiz!)")
                         .arg(ogr_s)
                         .arg(toplam_kapasite);
        kart_ayarla(QStringLiteral("salon"), !yetersiz, metin);
    } else {
        kart_ayarla(QStringLiteral("salon"), false,
                    QStringLiteral("Öğrencilerin yerleştirilmesi için sınav salonlarının planları belirlenmelidir."));
    }

    const QString kapasite_satiri =
        QStringLiteral("Kayıtlı Öğrenci: %1 | Toplam Salon Kapasitesi: %2").arg(ogr_s).arg(toplam_kapasite);
    const QString kapasite_uyarisi =
        QStringLiteral("\n⚠️ Oturma kapasitesi yetersiz! Lütfen yeni salon ekleyin veya Salon Planlarını güncelleyin.");

    // 6. Takvim
    const QString prog_satiri = QStringLiteral("\nSistemde %1 adet Sınav Takvimi kayıtlı.").arg(prog_s);
    // The calendar card needs students, lessons and planned halls. Even then it warns when seats
    // are fewer than students.
    if (ogr_s > 0 && ders_s > 0 && salon_s > 0) {
        if (toplam_kapasite < ogr_s)
            kart_ayarla(QStringLiteral("program"), false, kapasite_satiri + kapasite_uyarisi + prog_satiri);
        else
            kart_ayarla(QStringLiteral("program"), true,
                        kapasite_satiri + QStringLiteral("\nTakvim oluşturmak için tüm temel veriler hazır.") + prog_satiri);
    } else {
        kart_ayarla(QStringLiteral("program"), false,
                    QStringLiteral("Takvim oluşturabilmek için lütfen önceki adımları tamamlayın.") + prog_satiri);
    }

    // 7. Dağıtım
    const QString dag_satiri = QStringLiteral("\nSistemde %1 adet Sınav Dağıtımı kayıtlı.").arg(dagitim_s);
    // The first branch adds an existing calendar to the calendar card's conditions. The second
    // branch covers the case where everything is ready but no calendar exists yet. Any other case,
    // including a seat shortage with no calendar, asks the user to finish earlier steps.
    if (ogr_s > 0 && ders_s > 0 && salon_s > 0 && prog_s > 0) {
        if (toplam_kapasite < ogr_s)
            kart_ayarla(QStringLiteral("dagitim"), false, kapasite_satiri + kapasite_uyarisi + dag_satiri);
        else
            kart_ayarla(QStringLiteral("dagitim"), true,
                        kapasite_satiri +
                            QStringLiteral("\nTüm temel veriler mevcut. Sınav dağıtım motorunu çalıştırabilirsiniz.") +
                            dag_satiri);
    } else if (ogr_s > 0 && ders_s > 0 && salon_s > 0 && toplam_kapasite >= ogr_s) {
        kart_ayarla(QStringLiteral("dagitim"), false,
                    QStringLiteral("Dağıtım motorunu çalıştırabilmek için lütfen önce bir Sınav Takvimi oluşturun.") +
                        dag_satiri);
    } else {
        kart_ayarla(QStringLiteral("dagitim"), false,
                    QStringLiteral("Dağıtım motorunu çalıştırabilmek için lütfen önceki adımları tamamlayın.") + dag_satiri);
    }

    // 8-9. Belgeler ve sınav kağıtları
    kart_ayarla(QStringLiteral("rapor"), false,
                QStringLiteral("Hazırlanan Sınav Dağıtımlarının çıktıları (Sınav Yeri Çizelgesi, Sınav Salonu Oturma "
                               "Planı, Sınav Salonu Yoklama Çizelgesi) buradan alınabilir.") +
                    dag_satiri,
                true);
    kart_ayarla(QStringLiteral("kisisel"), false,
                QStringLiteral("Baskı için PDF sınav kağıdı şablonlarınızı buradan tanımlayarak, kişiye özel sınav "
                               "kağıtlarınızı toplu olarak PDF formatında hazırlayabilirsiniz.\nSistemde %1 adet "
                               "tanımlanmış sınav kağıdı şablonu kayıtlı.")
                    .arg(kisisel_s),
                true);
}

void AnaPanoEkrani::unvan_satirini_guncelle() {
    // SECINIZ heads each list and is the selection when no teacher holds that title. If several
    // teachers share a title, the last one in name order wins.
    QStringList liste{QString::fromUtf8(SECINIZ)};
    QString mudur = QString::fromUtf8(SECINIZ), yardimci = QString::fromUtf8(SECINIZ);
    for (const auto& o : ogretmen_kayitlari::ogretmenler_ada_gore()) {
        const QString ad = QString::fromStdString(o.adi_soyadi);
        liste << ad;
        if (o.unvan == ogretmen_kayitlari::OKUL_MUDURU) mudur = ad;
        if (o.unvan == ogretmen_kayitlari::MUDUR_YARDIMCISI) yardimci = ad;
    }
    Kart& k = kartlar[QStringLiteral("ogretmen")];
    // The title row is built once, under the teacher card in grid row 2 across both columns. The
    // status label is limited to 22 pixels so the fixed-height card has room for it.
    if (!unvan_satiri) {
        unvan_satiri = new QWidget(k.frame);
        auto* d = new QHBoxLayout(unvan_satiri);
        d->setContentsMargins(0, 0, 0, 0);
        auto menu = [this](const QString& etiket_metni, const QString& unvan) {
            auto* l = new QLabel(etiket_metni, unvan_satiri);
            l->setFont(kit::yazi_tipi(12, true));
            kit::yazi_rengi_bagla(l, renkler::RENK_METIN_ANA);
            auto* cb = new ana_pano::TekerlekliMenu(unvan_satiri);
            cb->setFixedHeight(28);
            cb->setFont(kit::yazi_tipi(12));
            kit::menu_metnine_gore_genislik(cb, 150);  // uzun ad soyad kesilmez
            // Each menu carries the title text it assigns, which is passed to unvan_ata on a click
            // or wheel choice.
            connect(cb, &QComboBox::textActivated, this, [this, unvan](const QString& s) { unvan_ata(s, unvan); });
            connect(cb, &ana_pano::TekerlekliMenu::tekerlekle_secildi, this,
                    [this, unvan](const QString& s) { unvan_ata(s, unvan); });
            unvan_satiri->layout()->addWidget(l);
            unvan_satiri->layout()->addWidget(cb);
            return cb;
        };
        cb_mudur = menu(QStringLiteral("Müdür:"), QStringLiteral("Okul Müdürü"));
        cb_md_yrd = menu(QStringLiteral("Müdür Yrd:"), QStringLiteral("Müdür Yardımcısı"));
        d->addStretch(1);
        auto* izgara = static_cast<QGridLayout*>(k.frame->layout());
        izgara->addWidget(unvan_satiri, 2, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
        k.lbl_durum->setMaximumHeight(22);
    }
    for (auto [cb, secili] : {std::pair{cb_mudur, mudur}, std::pair{cb_md_yrd, yardimci}}) {
        // Signals are blocked while the menu is refilled and reselected, so no listener sees the
        // intermediate empty or partial states.
        const QSignalBlocker b(cb);
        cb->clear();
        cb->addItems(liste);
        cb->setCurrentText(secili);
    }
}

void AnaPanoEkrani::unvan_ata(const QString& secim, const QString& unvan) {
    try {
        std::optional<std::string> kime;
        // Choosing SECINIZ passes an empty optional, which asks ogretmen_kayitlari to leave the
        // title unassigned.
        if (secim != QString::fromUtf8(SECINIZ)) kime = secim.toStdString();
        ogretmen_kayitlari::unvani_ata(unvan.toStdString(), kime);
    } catch (const std::exception& e) {
        std::cout << "Unvan atanamadı: " << e.what() << std::endl;
        hata_goster(QStringLiteral("Hata"), QStringLiteral("Unvan kaydedilemedi:\n") + QString::fromUtf8(e.what()));
    }
}

void AnaPanoEkrani::buton_ogrenci_guncelle_tetikle() {
    const QString yol = kit::acilacak_dosyayi_sec(
        this, {QStringLiteral("eokul"), QStringLiteral("Öğrenci Listesi Seçin"),
               QStringLiteral("Excel ve PDF (*.xlsx *.xls *.csv *.pdf);;Excel (*.xlsx *.xls *.csv);;PDF (*.pdf)"), {}});
    // An empty path means the dialog was cancelled.
    if (yol.isEmpty()) return;
    // The extension test ignores case, so ".PDF" also picks the PDF reader. A copy of the reader
    // is taken, so a later ogrenci_guncelleyici_ayarla does not change a job already started.
    const bool pdf = yol.toLower().endsWith(QStringLiteral(".pdf"));
    const ana_pano::OgrenciGuncelleyici okuyucu = pdf ? ana_pano::pdf_guncelleyici() : ana_pano::tablo_guncelleyici();
    auto hata = [](const QString& metin) {
        hata_goster(QStringLiteral("Hata"), QStringLiteral("Güncelleme sırasında hata oluştu:\n\n") + metin);
    };
    if (!okuyucu) {
        hata(QStringLiteral("Öğrenci listesi okuyucusu bu kurulumda bulunamadı."));
        return;
    }
    // Okuma ve yazma işçide: dosya okunurken pencere canlıdır.
    const QPointer<AnaPanoEkrani> ekran(this);
    const std::string dosya = yol.toStdString();
    // The path is passed as a std::string copy, and the worker returns the reader's report text.
    // The same hata lambda reports both a missing reader and a failure inside the worker.
    kit::ice_aktarmayi_baslat<std::string>(
        window(),
        kit::ice_aktarma_penceresi(
            QStringLiteral("Öğrenci Listesi Okunuyor...\nÖğrenciler okul numarasına göre güncelleniyor.")),
        [okuyucu, dosya] { return okuyucu(dosya); },
        [ekran](std::string rapor) {
            bilgi_goster(QStringLiteral("Güncelleme Raporu"), QString::fromStdString(rapor), QStringLiteral("left"));
            if (ekran) ekran->durumu_analiz_et();
        },
        hata);
}

// Registers the screen factory under "ana_pano" during static initialization. The bool exists only
// so the call runs; each created screen keeps a pointer to the context passed in.
static const bool ana_pano_kaydi = ekran_kaydet("ana_pano", [](QWidget* master, EkranBaglami& b) -> QWidget* {
    return new AnaPanoEkrani(master, &b);
});
