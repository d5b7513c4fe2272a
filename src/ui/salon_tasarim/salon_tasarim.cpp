/*
 * Provides the hall design screen: a sorted list of exam halls on the left and, for the selected
 * hall, a grid of desks whose left and right seats are toggled by clicking. salon_listesini_doldur
 * reads and sorts the halls and builds one button per hall. A click runs salon_sec, which loads
 * that hall's rows into the shared SalonPlan pointed to by plan_; izgarayi_kur and sirayi_ciz then
 * draw the plan. koltuk_tikla edits the plan in memory, and kaydet writes its grid to the
 * database. Handlers catch every exception, print it to stderr and show a "Hata" notice, so the
 * screen keeps running.
 */
#include "ui/salon_tasarim/salon_tasarim.h"

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/is_kilidi.h"
#include "arayuz/pencere_kiti/kaynak_yolu.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/salon_kayitlari.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <iostream>

namespace {

const QString YESIL = QStringLiteral("#2fa572");
const QString MAVI = QStringLiteral("#1f538d");
const QString KIRMIZI = QStringLiteral("#ae3a3a");
// Label of the save button; kaydet restores it after the two-second "saved" display and after a
// failed write.
const QString KAYDET_METNI = QStringLiteral("SALON PLANINI KAYDET");

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// Console half of error reporting; the user-facing half is the "Hata" notice shown next to most
// calls.
void konsola_yaz(const char* islem, const QString& hata) {
    std::cerr << "Salon ekranı: " << islem << ": " << hata.toStdString() << std::endl;
}

// A function-local static is created on its first call, so the hook can be installed from another
// file's static initialiser no matter which file initialises first.
BosSablonKancasi& kanca_deposu() {
    static BosSablonKancasi kanca;
    return kanca;
}

// DURUM_TEKLI means only the left seat is in use and DURUM_SAG_TEKLI only the right; DURUM_CIFTLI
// fills both.
bool sol_dolu(const std::string& d) { return d == DURUM_CIFTLI || d == DURUM_TEKLI; }
bool sag_dolu(const std::string& d) { return d == DURUM_CIFTLI || d == DURUM_SAG_TEKLI; }

// Inverse of sol_dolu/sag_dolu: each of the four combinations maps to exactly one state, and an
// unrecognised state string reads as both seats empty and comes back as DURUM_BOS.
std::string durum_yap(bool sol, bool sag) {
    if (sol && sag) return DURUM_CIFTLI;
    if (sol) return DURUM_TEKLI;
    if (sag) return DURUM_SAG_TEKLI;
    return DURUM_BOS;
}

}  // namespace

// Swaps in the new hook and hands back the previous one, so a caller can put it back later.
BosSablonKancasi bos_sablon_kancasi_kur(BosSablonKancasi kanca) {
    BosSablonKancasi eski = std::move(kanca_deposu());
    kanca_deposu() = std::move(kanca);
    return eski;
}

const BosSablonKancasi& bos_sablon_kancasi() { return kanca_deposu(); }

// Shown in the welcome area whenever no hall is selected.
QString SalonTasarimEkrani::karsilama_metni() {
    return QStringLiteral(
        "👋 Salon Yönetimi Ekranına Hoş Geldiniz!\n"
        "\n"
        "📌 Nasıl Yapılır?\n"
        "\n"
        "• Seçim yaptıktan sonra salonun oturma planı bu alanda ekrana gelecektir.\n"
        "\n"
        "• Koltukların sol veya sağ taraflarına tıklayarak oturma düzenini\n"
        "  (Dolu, Boş, Tekli veya Çiftli) kolayca ayarlayabilirsiniz.\n"
        "\n"
        "• Sol panelden sisteme 'Yeni Salon' (Kütüphane, Spor Salonu vb.) ekleyebilir,\n"
        "  oturma planını ayarladıktan sonra sınav dağıtımına kolayca dahil edebilirsiniz.\n"
        "\n"
        "• İşleminiz bittiğinde mutlaka 'SALON PLANINI KAYDET' butonuna basınız.\n"
        "\n"
        "⚠️ ÖNEMLİ BİLGİLENDİRME:\n"
        "\n"
        "Oturma planı hazırlanmayan ve kaydedilmeyen salonların kapasitesi sistem\n"
        "tarafından '0' (Sıfır) olarak kabul edilir ve sınav dağıtımına dahil edilmez!\n"
        "\n"
        "Lütfen işlemlere başlamak için sol taraftaki menüden bir sınav salonu seçin.");
}

// Flips one side and rebuilds the state. Example: DURUM_CIFTLI with sol=true gives l=false,
// r=true, so DURUM_SAG_TEKLI; a second left click returns to DURUM_CIFTLI. DURUM_BOS with
// sol=false gives DURUM_SAG_TEKLI.
std::string SalonTasarimEkrani::sonraki_durum(const std::string& durum, bool sol) {
    bool l = sol_dolu(durum);
    bool r = sag_dolu(durum);
    if (sol)
        l = !l;
    else
        r = !r;
    return durum_yap(l, r);
}

// Sort key for the hall list. "HZ-A-1" gives {0, "A"}, "10-B" gives {10, "B"}, and "LAB-1"
// (non-numeric prefix) or "KÜTÜPHANE" (no dash) gives {99, turkce_siralama(name)}. As a result,
// "HZ" halls come first, then numbered ones in numeric rather than text order ("9-A" before
// "10-A").
std::pair<long long, std::string> SalonTasarimEkrani::salon_sira_anahtari(const std::string& ad) {
    const size_t tire = ad.find('-');
    if (tire != std::string::npos) {
        const std::string ilk = ad.substr(0, tire);
        const std::string kalan = ad.substr(tire + 1);
        const std::string ikinci = kalan.substr(0, kalan.find('-'));
        if (ilk == "HZ") return {0, ikinci};
        const std::string sayi = kirp(ilk);
        // A cap of 18 digits keeps std::stoll inside the long long range, so it cannot throw on
        // overflow.
        bool rakam = !sayi.empty() && sayi.size() <= 18;
        for (char c : sayi)
            if (c < '0' || c > '9') rakam = false;
        if (rakam) return {std::stoll(sayi), ikinci};
    }
    return {99, turkce_siralama(ad)};
}

// Borrows the caller's plan through a pointer, so that plan must outlive the screen. The image is
// loaded first because grid drawing uses it, and arayuzu_kur must run before
// salon_listesini_doldur, which touches the widgets it creates.
SalonTasarimEkrani::SalonTasarimEkrani(QWidget* master, SalonPlan& salon_objesi)
    : QWidget(master), plan_(&salon_objesi) {
    koltuk_resmini_yukle();
    arayuzu_kur();
    salon_listesini_doldur();
}

// The owned plan is built in the initialiser list, so plan_ can point at it only in the body.
SalonTasarimEkrani::SalonTasarimEkrani(QWidget* master)
    : QWidget(master), kendi_plani_(std::make_unique<SalonPlan>(1, "Salon-1", 7, 3)) {
    plan_ = kendi_plani_.get();
    koltuk_resmini_yukle();
    arayuzu_kur();
    salon_listesini_doldur();
}

SalonTasarimEkrani::~SalonTasarimEkrani() = default;

void SalonTasarimEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::SALON_TASARIM, baslik, mesaj, sure);
}

// Scaled to 40×40 to match the icon size set in izgarayi_kur. If the file is missing,
// koltuk_resmi_ stays null and sirayi_ciz draws an emoji instead.
void SalonTasarimEkrani::koltuk_resmini_yukle() {
    QPixmap p(kaynak_yolunu_bul(QStringLiteral("resimler/ogrenci.png")));
    if (!p.isNull()) koltuk_resmi_ = p.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// With saydam set, the button gets a transparent background in the passive text colour (the look
// of an unsaved hall) and zemin is ignored. Otherwise zemin fills the background. A null button is
// ignored.
void SalonTasarimEkrani::butonu_boya(QPushButton* b, const QString& zemin, bool saydam) {
    if (!b) return;
    if (saydam) {
        b->setStyleSheet(QStringLiteral("QPushButton { background:transparent; color:%1; border:none;"
                                        " border-radius:6px; padding:4px; }"
                                        "QPushButton:hover { background:#143d66; color:white; }")
                             .arg(renkler::ad(renkler::RENK_METIN_PASIF_BUTON)));
    } else {
        b->setStyleSheet(QStringLiteral("QPushButton { background:%1; color:white; border:none;"
                                        " border-radius:6px; padding:4px; }"
                                        "QPushButton:hover { background:#143d66; }")
                             .arg(zemin));
    }
}

void SalonTasarimEkrani::okuma_hatasi(const char* islem, const QString& baslik, const std::exception& e) {
    islem_hatasi(islem, baslik, QString::fromUtf8(e.what()));
}

// Single place that pairs the console line with the user notice; okuma_hatasi only converts the
// exception text.
void SalonTasarimEkrani::islem_hatasi(const char* islem, const QString& baslik, const QString& neden) {
    konsola_yaz(islem, neden);
    goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), baslik + QStringLiteral(":\n") + neden);
}

// A hall counts as saved when sinif_salon_getir returns any rows. If the read fails, the button is
// painted as unsaved and the error text is returned rather than shown, so the caller can show one
// notice for the whole list. The "kayitli" property is what later repaints read.
QString SalonTasarimEkrani::liste_butonunu_boya(QPushButton* b, long long salon_id) {
    bool kayitli = false;
    QString hata;
    try {
        kayitli = !sinif_salon_getir(salon_id).empty();
    } catch (const std::exception& e) {
        hata = QString::fromUtf8(e.what());
        konsola_yaz("salon sıraları okunamadı", hata);
    }
    b->setProperty("kayitli", kayitli);
    butonu_boya(b, MAVI, !kayitli);
    return hata;
}

// Builds both panels once. Which right-panel widgets are visible is then switched by
// salon_listesini_doldur (welcome only) and salon_sec (title, board, grid, buttons).
void SalonTasarimEkrani::arayuzu_kur() {
    auto* ana = new QHBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(10);

    // ---- sol panel
    const auto [sol_cerceve, sol] = kit::sol_panel_kur(this);
    sol_panel_ = sol_cerceve;
    sol->setSpacing(8);

    auto* giris_satiri = new QHBoxLayout;
    yeni_salon_girisi_ = new QLineEdit(sol_panel_);
    yeni_salon_girisi_->setPlaceholderText(QStringLiteral("Yeni Salon..."));
    yeni_salon_girisi_->setFixedHeight(30);
    ekle_butonu_ = new QPushButton(QStringLiteral("+"), sol_panel_);
    ekle_butonu_->setFixedSize(30, 30);
    ekle_butonu_->setFont(kit::yazi_tipi(16, true));
    ekle_butonu_->setStyleSheet(kit::buton_stili(renkler::RENK_BILGI.renk, renkler::RENK_BILGI.hover) +
                                QStringLiteral("QPushButton { padding: 0px; }"));
    ekle_butonu_->setCursor(Qt::PointingHandCursor);
    giris_satiri->addWidget(yeni_salon_girisi_, 1);
    giris_satiri->addWidget(ekle_butonu_);
    sol->addLayout(giris_satiri);
    // The "+" button and Enter in the input both lead to the same salon_ekle.
    connect(ekle_butonu_, &QPushButton::clicked, this, [this] { salon_ekle(); });
    connect(yeni_salon_girisi_, &QLineEdit::returnPressed, this, [this] { salon_ekle(); });

    sablon_butonu_ = new QPushButton(QStringLiteral("Boş Şablonları Yazdır (PDF)"), sol_panel_);
    sablon_butonu_->setFixedHeight(30);
    sablon_butonu_->setFont(kit::yazi_tipi(12, true));
    sablon_butonu_->setStyleSheet(kit::buton_stili(renkler::RENK_UYARI.renk, renkler::RENK_UYARI.hover));
    sablon_butonu_->setCursor(Qt::PointingHandCursor);
    sol->addWidget(sablon_butonu_);
    connect(sablon_butonu_, &QPushButton::clicked, this, [this] { bos_sablonlari_yazdir(); });

    sol->addWidget(kit::panel_basligi(QStringLiteral("SINAV SALONLARI"), sol_panel_));

    auto* liste_alani = new QScrollArea(sol_panel_);
    liste_alani->setWidgetResizable(true);
    liste_alani->setFrameShape(QFrame::NoFrame);
    liste_alani->setStyleSheet(QStringLiteral("QScrollArea { background:transparent; }"));
    auto* liste_icerik = new QWidget;
    liste_icerik->setStyleSheet(QStringLiteral("background:transparent;"));
    salon_duzeni_ = new QVBoxLayout(liste_icerik);
    salon_duzeni_->setContentsMargins(0, 0, 0, 0);
    salon_duzeni_->setSpacing(3);
    // Trailing stretch keeps the hall buttons top-aligned; new buttons are inserted before it at
    // count() - 1.
    salon_duzeni_->addStretch(1);
    liste_alani->setWidget(liste_icerik);
    sol->addWidget(liste_alani, 1);
    ana->addWidget(sol_panel_);

    // ---- sağ panel
    sag_panel_ = new QWidget(this);
    auto* sag = new QVBoxLayout(sag_panel_);
    sag->setContentsMargins(10, 10, 10, 10);
    sag->setSpacing(6);

    baslik_ = new QLabel(QStringLiteral("Salon Yönetimi"), sag_panel_);
    baslik_->setFont(kit::yazi_tipi(18, true));
    baslik_->setAlignment(Qt::AlignCenter);
    kit::yazi_rengi_bagla(baslik_, renkler::RENK_METIN_ANA);
    sag->addWidget(baslik_);

    kapasite_ = new QLabel(QString(), sag_panel_);
    kapasite_->setFont(kit::yazi_tipi(13, true));
    kapasite_->setAlignment(Qt::AlignCenter);
    kapasite_->setStyleSheet(QStringLiteral("color:#2fa572;"));
    sag->addWidget(kapasite_);

    tahta_ = new QLabel(QStringLiteral("Yazı Tahtası & Öğretmen Masası"), sag_panel_);
    tahta_->setFont(kit::yazi_tipi(13, true));
    tahta_->setAlignment(Qt::AlignCenter);
    tahta_->setFixedSize(260, 32);
    tahta_->setStyleSheet(QStringLiteral("color:white; background:#1f538d; border-radius:6px;"));
    sag->addWidget(tahta_, 0, Qt::AlignHCenter);

    izgara_alani_ = new QWidget(sag_panel_);
    izgara_ = new QGridLayout(izgara_alani_);
    // Her sıranın solunda ve sağında 15, üstünde ve altında 4 piksel: sütunlar
    // arasında 30 piksellik koridor.
    izgara_->setContentsMargins(15, 4, 15, 4);
    izgara_->setHorizontalSpacing(30);
    izgara_->setVerticalSpacing(8);
    sag->addWidget(izgara_alani_, 0, Qt::AlignHCenter);

    // Fills the spare height under the grid area while no hall is selected.
    karsilama_ = new kit::KarsilamaAlani(karsilama_metni(), sag_panel_);
    sag->addWidget(karsilama_, 1);

    buton_satiri_ = new QWidget(sag_panel_);
    auto* butonlar = new QHBoxLayout(buton_satiri_);
    butonlar->setContentsMargins(0, 20, 0, 20);
    butonlar->setSpacing(20);
    kaydet_butonu_ = new QPushButton(KAYDET_METNI, buton_satiri_);
    kaydet_butonu_->setFixedSize(220, 36);
    kaydet_butonu_->setFont(kit::yazi_tipi(13, true));
    kaydet_butonu_->setStyleSheet(kit::buton_stili(YESIL, QStringLiteral("#217a54")));
    kaydet_butonu_->setCursor(Qt::PointingHandCursor);
    sil_butonu_ = new QPushButton(QStringLiteral("Salonu Sil"), buton_satiri_);
    sil_butonu_->setFixedSize(140, 36);
    sil_butonu_->setFont(kit::yazi_tipi(13, true));
    sil_butonu_->setStyleSheet(kit::buton_stili(renkler::RENK_HATA.renk, renkler::RENK_HATA.hover));
    sil_butonu_->setCursor(Qt::PointingHandCursor);
    butonlar->addStretch(1);
    butonlar->addWidget(kaydet_butonu_);
    butonlar->addWidget(sil_butonu_);
    butonlar->addStretch(1);
    sag->addWidget(buton_satiri_);
    sag->addStretch(0);
    connect(kaydet_butonu_, &QPushButton::clicked, this, [this] { kaydet(); });
    connect(sil_butonu_, &QPushButton::clicked, this, [this] { salonu_sil(); });

    ana->addWidget(sag_panel_, 1);
}

// Removes every desk frame; after this, sirayi_ciz finds no cells until izgarayi_kur runs again.
void SalonTasarimEkrani::izgarayi_temizle() {
    for (const auto& h : grid_hafiza_) {
        izgara_->removeWidget(h.cerceve);
        h.cerceve->hide();
        // Koltuk butonunun tıklama işleyicisi yığında olabilir.
        h.cerceve->deleteLater();
    }
    grid_hafiza_.clear();
}

// Also drops the current selection: clearing plan_->db_id makes kaydet refuse to save and
// kapasiteyi_guncelle show nothing until the next salon_sec.
void SalonTasarimEkrani::salon_listesini_doldur() {
    try {
        // Seçili salonu unut.
        aktif_sinif_btn_ = nullptr;
        aktif_sinif_mevcudu_ = 0;
        plan_->db_id.reset();
        izgarayi_temizle();
        izgara_alani_->hide();
        karsilama_->show();
        baslik_->hide();
        tahta_->hide();
        kaydet_butonu_->hide();
        sil_butonu_->hide();
        kapasite_->clear();

        // Old buttons are hidden at once and deleted later by the event loop; the list of records
        // is emptied so no stale pointer stays in it.
        for (auto& sb : salon_butonlari_) {
            salon_duzeni_->removeWidget(sb.buton);
            sb.buton->hide();
            sb.buton->deleteLater();
        }
        salon_butonlari_.clear();

        std::vector<SalonListeKaydi> salonlar;
        try {
            salonlar = siniflari_getir();
        } catch (const std::exception& e) {
            okuma_hatasi("salon listesi okunamadı", QStringLiteral("Salon listesi okunamadı"), e);
            // On a failed read, the list is left empty and the selection is already reset.
            return;
        }
        // stable_sort keeps the database order among halls with equal keys.
        std::stable_sort(salonlar.begin(), salonlar.end(), [](const SalonListeKaydi& a, const SalonListeKaydi& b) {
            return salon_sira_anahtari(a.ad) < salon_sira_anahtari(b.ad);
        });
        QString boyama_hatasi;   // yalnız ilki gösterilir
        for (const auto& salon : salonlar) {
            // Halls for which sablon_salon_mu is true get no button.
            if (sablon_salon_mu(salon.ad)) continue;
            auto* b = new QPushButton(q(salon.ad));
            b->setFont(kit::yazi_tipi(13, true));
            b->setMinimumHeight(32);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setCursor(Qt::PointingHandCursor);
            // Every read error is logged by liste_butonunu_boya, but only the first is kept for
            // the notice shown after the loop.
            if (QString h = liste_butonunu_boya(b, salon.id); !h.isEmpty() && boyama_hatasi.isEmpty()) boyama_hatasi = h;
            const long long id = salon.id;
            const QString ad = q(salon.ad);
            // id, name and button are captured by value because the loop variables go out of
            // scope.
            connect(b, &QPushButton::clicked, this, [this, id, ad, b] { salon_sec(id, ad, b); });
            // Görünüm değişince pasif butonun yazı rengi de değişir.
            renkler::gorunum_degisince(
                b,
                [this, b] {
                    // The selected button keeps its green look; any other is repainted from its
                    // stored "kayitli" flag.
                    if (b == aktif_sinif_btn_) return;
                    butonu_boya(b, MAVI, !b->property("kayitli").toBool());
                },
                false);
            salon_duzeni_->insertWidget(salon_duzeni_->count() - 1, b);
            salon_butonlari_.push_back({id, ad, b});
        }
        // Sırası okunamayan salon "kaydedilmemiş" gibi görünmesin.
        if (!boyama_hatasi.isEmpty())
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Salon planları okunamadı:\n") + boyama_hatasi);
    } catch (const std::exception& e) {
        okuma_hatasi("salon listesi kurulamadı", QStringLiteral("Salon listesi kurulamadı"), e);
    } catch (...) {
        islem_hatasi("salon listesi kurulamadı", QStringLiteral("Salon listesi kurulamadı"), QStringLiteral("bilinmeyen hata"));
    }
}

// Resets the class count, shows the editing widgets, repaints the previous selection, loads the
// hall into plan_, and redraws grid and capacity. Any failure is caught here.
void SalonTasarimEkrani::salon_sec(long long salon_id, const QString& salon_adi, QPushButton* buton) {
    try {
        karsilama_->hide();
        baslik_->show();
        tahta_->show();
        izgara_alani_->show();

        // Salonla aynı adı taşıyan sınıf: salonu o sınıfın kendi dersliğidir.
        bool sinif_salonu = false;
        bool hata_gosterildi = false;   // bir seçimde tek "Hata" bildirimi
        aktif_sinif_mevcudu_ = 0;
        try {
            // A class with exactly this name marks the room as that class's own; the delete button
            // is then hidden, and salonu_sil also checks its visibility.
            if (const auto sinif_id = ogrenci_kayitlari::sinif_id_bul(s(salon_adi))) {
                sinif_salonu = true;
                try {
                    // If counting fails, the count stays 0, which simply leaves the "Sınıf
                    // Mevcudu" suffix out of the capacity line.
                    aktif_sinif_mevcudu_ = static_cast<int>(ogrenci_kayitlari::katilan_mevcut(*sinif_id));
                } catch (const std::exception& e) {
                    aktif_sinif_mevcudu_ = 0;
                    konsola_yaz("sınıf mevcudu sayılamadı", QString::fromUtf8(e.what()));
                }
            }
        } catch (const std::exception& e) {
            // Sınıfın kendi dersliği mi bilinemedi: silme önerilmez.
            sinif_salonu = true;
            okuma_hatasi("sınıf aranamadı", QStringLiteral("Salonun sınıfı okunamadı"), e);
            hata_gosterildi = true;
        }

        kaydet_butonu_->show();
        sil_butonu_->setVisible(!sinif_salonu);

        // The previously selected button returns to its saved or unsaved look before the new one
        // turns green.
        if (aktif_sinif_btn_ && aktif_sinif_btn_ != buton) {
            for (const auto& sb : salon_butonlari_)
                if (sb.buton == aktif_sinif_btn_) liste_butonunu_boya(sb.buton, sb.id);
        }
        aktif_sinif_btn_ = buton;
        butonu_boya(buton, YESIL, false);

        // Setting db_id here is what lets kaydet and kapasiteyi_guncelle act on this hall.
        plan_->db_id = salon_id;
        plan_->ad = s(salon_adi);
        // Önce varsayılan düzen: kayıtta eksik kalan bir sıra önceki salonun
        // düzenini taşımasın.
        for (int r = 0; r < plan_->satir_sayisi; ++r)
            for (int c = 0; c < plan_->sutun_sayisi; ++c)
                plan_->sirayi_guncelle(r, c, r == 6 ? DURUM_BOS : DURUM_CIFTLI);
        // If this read fails, rows stays empty and the default layout is drawn. The notice goes to
        // the console only when the class lookup already showed one, so one selection raises at
        // most one "Hata".
        std::vector<SiraSatiri> siralar;
        try {
            siralar = sinif_salon_getir(salon_id);
        } catch (const std::exception& e) {
            // Varsayılan düzen kayıtlı plan sanılmasın.
            if (hata_gosterildi)
                konsola_yaz("salon sıraları okunamadı", QString::fromUtf8(e.what()));
            else
                okuma_hatasi("salon sıraları okunamadı", QStringLiteral("Salon planı okunamadı"), e);
        }
        // Saved rows overwrite the defaults set just above; desks with no saved row keep the
        // default (row index 6 empty, others double).
        for (const auto& sira : siralar) plan_->sirayi_guncelle(sira.satir, sira.sutun, sira.durum);

        izgarayi_kur();
        kapasiteyi_guncelle();
    } catch (const std::exception& e) {
        okuma_hatasi("salon seçilemedi", QStringLiteral("Salon açılamadı"), e);
    } catch (...) {
        islem_hatasi("salon seçilemedi", QStringLiteral("Salon açılamadı"), QStringLiteral("bilinmeyen hata"));
    }
}

// Creates one 150×52 frame per desk holding two seat buttons, and records each in grid_hafiza_
// under its (row, column) key for sirayi_ciz.
void SalonTasarimEkrani::izgarayi_kur() {
    izgarayi_temizle();
    for (int r = 0; r < plan_->satir_sayisi; ++r) {
        for (int c = 0; c < plan_->sutun_sayisi; ++c) {
            SiraHucresi h;
            h.cerceve = new QFrame(izgara_alani_);
            h.cerceve->setObjectName(QStringLiteral("sira"));
            h.cerceve->setFixedSize(150, 52);
            renkler::gorunum_degisince(h.cerceve, [f = h.cerceve] {
                f->setStyleSheet(QStringLiteral("QFrame#sira { background:%1; border-radius:6px; }")
                                     .arg(renkler::ad(renkler::RENK_KART)));
            });
            h.sol = new QPushButton(h.cerceve);
            h.sag = new QPushButton(h.cerceve);
            for (QPushButton* k : {h.sol, h.sag}) {
                k->setFixedSize(64, 44);
                k->setCursor(Qt::PointingHandCursor);
                k->setIconSize(QSize(40, 40));
            }
            // Koltuk ortaları sıranın genişliğinin dörtte biri ve dörtte üçü.
            h.sol->move(150 / 4 - 32, (52 - 44) / 2);
            // Worked example: left x = 37 - 32 = 5 and right x = 112 - 32 = 80, both at y = 4, so
            // the buttons span 5–69 and 80–144 inside the 150-pixel frame.
            h.sag->move(150 * 3 / 4 - 32, (52 - 44) / 2);
            // Row and column are captured by value, so each button always toggles its own desk.
            connect(h.sol, &QPushButton::clicked, this, [this, r, c] { koltuk_tikla(r, c, true); });
            connect(h.sag, &QPushButton::clicked, this, [this, r, c] { koltuk_tikla(r, c, false); });
            izgara_->addWidget(h.cerceve, r, c);
            grid_hafiza_.insert({r, c}, h);
            sirayi_ciz(r, c);
        }
    }
}

// Returns quietly if the cell or the plan entry does not exist, e.g. when the plan holds fewer
// rows than the grid.
void SalonTasarimEkrani::sirayi_ciz(int satir, int sutun) {
    auto it = grid_hafiza_.find({satir, sutun});
    if (it == grid_hafiza_.end()) return;
    if (satir >= static_cast<int>(plan_->grid.size()) || sutun >= static_cast<int>(plan_->grid[satir].size())) return;
    const std::string& durum = plan_->grid[satir][sutun].durum;
    auto ciz = [this](QPushButton* k, bool dolu) {
        if (dolu) {
            k->setStyleSheet(QStringLiteral("QPushButton { background:#2fa572; color:white; border:none; border-radius:4px; padding:0px; }"
                                            "QPushButton:hover { background:#217a54; }"));
            // The emoji fallback is used only when the seat image did not load.
            if (!koltuk_resmi_.isNull()) {
                k->setText(QString());
                k->setIcon(QIcon(koltuk_resmi_));
            } else {
                k->setIcon(QIcon());
                QFont f(QStringLiteral("Segoe UI Emoji"));
                f.setPixelSize(26);
                k->setFont(f);
                k->setText(QStringLiteral("👤"));
            }
        } else {
            k->setStyleSheet(QStringLiteral("QPushButton { background:#ae3a3a; color:white; border:none; border-radius:4px; padding:0px; }"
                                            "QPushButton:hover { background:#8c2e2e; }"));
            k->setIcon(QIcon());
            k->setFont(kit::yazi_tipi(12, true));
            k->setText(QStringLiteral("[ BOŞ ]"));
        }
        // Stores the drawn state on the button itself.
        k->setProperty("dolu", dolu);
    };
    ciz(it->sol, sol_dolu(durum));
    ciz(it->sag, sag_dolu(durum));
}

// Ignores coordinates outside the plan. Otherwise it toggles one side, redraws only that desk and
// refreshes the capacity total; nothing is written until kaydet.
void SalonTasarimEkrani::koltuk_tikla(int satir, int sutun, bool sol) {
    try {
        if (satir < 0 || satir >= plan_->satir_sayisi || sutun < 0 || sutun >= plan_->sutun_sayisi) return;
        const std::string yeni = sonraki_durum(plan_->grid[satir][sutun].durum, sol);
        plan_->sirayi_guncelle(satir, sutun, yeni);
        sirayi_ciz(satir, sutun);
        kapasiteyi_guncelle();
    } catch (const std::exception& e) {
        okuma_hatasi("koltuk değiştirilemedi", QStringLiteral("Sıra değiştirilemedi"), e);
    } catch (...) {
        islem_hatasi("koltuk değiştirilemedi", QStringLiteral("Sıra değiştirilemedi"), QStringLiteral("bilinmeyen hata"));
    }
}

// Example result: "Salon-1 Sınav Salonu Kapasite : 42 Öğrenci (Sınıf Mevcudu: 30)". The suffix
// appears only for a positive class count.
void SalonTasarimEkrani::kapasiteyi_guncelle() {
    if (!plan_->db_id) {
        kapasite_->clear();
        return;
    }
    QString metin = q(plan_->ad) + QStringLiteral(" Sınav Salonu Kapasite : ") +
                    QString::number(plan_->toplam_kapasite()) + QStringLiteral(" Öğrenci");
    if (aktif_sinif_mevcudu_ > 0)
        metin += QStringLiteral(" (Sınıf Mevcudu: ") + QString::number(aktif_sinif_mevcudu_) + QStringLiteral(")");
    kapasite_->setText(metin);
}

// Writes the whole grid of the selected hall. On success, its list button is marked saved and the
// save button shows "KAYDEDİLDİ! ✓" for two seconds.
void SalonTasarimEkrani::kaydet() {
    try {
        if (!plan_->db_id) {
            goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), QStringLiteral("Lütfen sol menüden önce bir salon seçin."));
            return;
        }
        try {
            salon_planini_kaydet(*plan_->db_id, plan_->grid);
        } catch (const std::exception& e) {
            // Hiçbir şey yazılmadı: buton ve liste eski hallerinde kalır.
            konsola_yaz("salon planı kaydedilemedi", QString::fromUtf8(e.what()));
            // Also resets the label in case an earlier "saved" display is still showing.
            kaydet_butonu_->setText(KAYDET_METNI);
            kaydet_butonu_->setStyleSheet(kit::buton_stili(YESIL, QStringLiteral("#217a54")));
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Salon planı kaydedilemedi:\n") + QString::fromUtf8(e.what()));
            return;
        }
        if (aktif_sinif_btn_) {
            aktif_sinif_btn_->setProperty("kayitli", true);
            // Repaints the button as saved in filled blue; this replaces its green selection look.
            butonu_boya(aktif_sinif_btn_, MAVI, false);
        }
        kaydet_butonu_->setText(QStringLiteral("KAYDEDİLDİ! ✓"));
        kaydet_butonu_->setStyleSheet(kit::buton_stili(QStringLiteral("#1d7d54"), QStringLiteral("#1d7d54")));
        // The QPointer lets the timer skip a button already destroyed. Tying the timer to this
        // drops it if the screen goes away first.
        QPointer<QPushButton> b(kaydet_butonu_);
        QTimer::singleShot(2000, this, [b] {
            if (!b) return;
            b->setText(KAYDET_METNI);
            b->setStyleSheet(kit::buton_stili(YESIL, QStringLiteral("#217a54")));
        });
    } catch (const std::exception& e) {
        okuma_hatasi("salon planı kaydedilemedi", QStringLiteral("Salon planı kaydedilemedi"), e);
    } catch (...) {
        islem_hatasi("salon planı kaydedilemedi", QStringLiteral("Salon planı kaydedilemedi"), QStringLiteral("bilinmeyen hata"));
    }
}

void SalonTasarimEkrani::salon_ekle() {
    try {
        // Elle yazılan ad Türkçe kuralla büyür ("i" -> "İ"): içe aktarmaların
        // yazdığı adlarla aynı metin olur. Görünmez denetim ve yön karakterleri atılır.
        const std::string ad = tr_upper(kirp(ad_temizle(s(yeni_salon_girisi_->text()))));
        // A name that is empty after cleaning is ignored silently.
        if (ad.empty()) return;
        try {
            salon_kayitlari::salon_ekle(ad);
        } catch (const std::exception& e) {
            konsola_yaz("salon eklenemedi", QString::fromUtf8(e.what()));
            // A duplicate name and any other insert failure get the same message; the input text
            // is kept for editing.
            uyari_goster(QStringLiteral("Hata"), QStringLiteral("Bu isimde bir salon zaten var veya eklenemedi."));
            return;
        }
        yeni_salon_girisi_->clear();
        // Rebuilding the list also clears the current selection.
        salon_listesini_doldur();
    } catch (const std::exception& e) {
        okuma_hatasi("salon eklenemedi", QStringLiteral("Salon eklenemedi"), e);
    } catch (...) {
        islem_hatasi("salon eklenemedi", QStringLiteral("Salon eklenemedi"), QStringLiteral("bilinmeyen hata"));
    }
}

void SalonTasarimEkrani::salonu_sil() {
    // The confirmation dialog can let the screen be destroyed while it is open; after it returns,
    // the QPointer is checked before touching any member.
    QPointer<SalonTasarimEkrani> koruma(this);
    try {
        // A hidden delete button means the room belongs to a class, so it is never deleted from
        // here.
        if (!plan_->db_id || !sil_butonu_->isVisible()) return;
        // The id is read before the dialog so the answer applies to the hall that was selected
        // when asked.
        const long long id = *plan_->db_id;
        const bool evet = evet_hayir_sor(QStringLiteral("Onay"), QStringLiteral("Seçili salonu silmek istiyor musunuz?"));
        if (!koruma || !evet) return;
        try {
            salon_kayitlari::salon_sil(id);
        } catch (const std::exception& e) {
            konsola_yaz("salon silinemedi", QString::fromUtf8(e.what()));
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Salon silinemedi:\n") + QString::fromUtf8(e.what()));
            return;
        }
        salon_listesini_doldur();
    } catch (const std::exception& e) {
        if (koruma) okuma_hatasi("salon silinemedi", QStringLiteral("Salon silinemedi"), e);
    } catch (...) {
        if (koruma) islem_hatasi("salon silinemedi", QStringLiteral("Salon silinemedi"), QStringLiteral("bilinmeyen hata"));
    }
}

void SalonTasarimEkrani::bos_sablonlari_yazdir() {
    // PDF yazılırken gelen tıklamalar (çift tıklama) ikinci bir baskı başlatmaz.
    const auto kilit = kit::is_kilidi_al(sablon_butonu_);
    // The lock lives until the function returns, so the whole hook call is covered. Without a
    // button, the hook runs with no lock.
    if (sablon_butonu_ && !kilit) return;
    try {
        // Üretici (ui/bos_sablon) programla birlikte yüklenince kendini bağlar.
        if (const BosSablonKancasi kanca = bos_sablon_kancasi()) kanca();
    } catch (const std::exception& e) {
        konsola_yaz("boş şablonlar yazdırılamadı", QString::fromUtf8(e.what()));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Boş şablonlar oluşturulamadı:\n") + QString::fromUtf8(e.what()));
    } catch (...) {
        islem_hatasi("boş şablonlar yazdırılamadı", QStringLiteral("Boş şablonlar oluşturulamadı"),
                     QStringLiteral("bilinmeyen hata"));
    }
}

// Registers the "salon" screen at static initialisation. When the context offers a plan slot, an
// empty slot is filled with a default plan, and the screen borrows it, so the plan lives in the
// context rather than in the screen. Otherwise the screen owns its own plan.
static const bool kayit = ekran_kaydet("salon", [](QWidget* master, EkranBaglami& b) -> QWidget* {
    if (b.mevcut_salon) {
        if (!b.mevcut_salon->has_value()) b.mevcut_salon->emplace(1, "Salon-1", 7, 3);
        return new SalonTasarimEkrani(master, **b.mevcut_salon);
    }
    return new SalonTasarimEkrani(master);
});
