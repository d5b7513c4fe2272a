#include "arayuz/ana_pencere/tovalin_arayuz.h"

#include "arayuz/ana_pencere/surum.h"
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/ikon_uret.h"
#include "arayuz/pencere_kiti/kaynak_yolu.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "platform/masaustu/masaustu.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/salon_kayitlari.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <iostream>

namespace {

QFrame* ayirici(QWidget* ust) {
    auto* c = new QFrame(ust);
    c->setFixedHeight(2);
    kit::arka_plan_bagla(c, renkler::RENK_CIZGI);
    return c;
}

// Kaynak dosyasının önbellek anahtarı: yolu ve değiştirilme zamanı (dosya
// değişir ya da kaynak kökü başka bir klasöre çevrilirse yeniden okunur).
// Dosya yoksa boş.
QString kaynak_anahtari(const QString& yol) {
    const QFileInfo bilgi(yol);
    if (!bilgi.exists()) return {};
    return yol + QLatin1Char('@') + QString::number(bilgi.lastModified().toMSecsSinceEpoch());
}

// Pencere simgesi: .ico, ardından (varsa) .png; .png yüklenebiliyorsa
// simge odur, .ico yalnız .png yoksa ya da okunamıyorsa kalır. Dosyalar
// değişmedikçe bir kez okunur.
QIcon pencere_simgesi() {
    static QHash<QString, QIcon> onbellek;
    const QString png = kaynak_yolunu_bul(QStringLiteral("assets/tovalin_logo.png"));
    const QString ico = kaynak_yolunu_bul(QStringLiteral("assets/tovalin_logo.ico"));
    const QString anahtar = kaynak_anahtari(png) + QLatin1Char('|') + kaynak_anahtari(ico);
    if (auto it = onbellek.constFind(anahtar); it != onbellek.constEnd()) return *it;
    QIcon simge;
    for (const QString& yol : {png, ico}) {
        if (!QFile::exists(yol)) continue;
        QIcon ikon(yol);
        if (ikon.isNull() || ikon.availableSizes().isEmpty()) continue;   // okunamayan dosya
        // Pencere sistemi simgeyi 32 bit ARGB ister: her boyut bir kez
        // çevrilir (yoksa her pencere kurulurken yeniden çevrilir).
        QIcon cevrilmis;
        for (const QSize& boyut : ikon.availableSizes())
            cevrilmis.addPixmap(QPixmap::fromImage(ikon.pixmap(boyut).toImage().convertToFormat(QImage::Format_ARGB32)));
        simge = cevrilmis;
        break;
    }
    onbellek.insert(anahtar, simge);
    return simge;
}

// Gezinme çubuğunun logosu (110 x 110); yüklenemezse boş.
QPixmap logo_resmi() {
    static QHash<QString, QPixmap> onbellek;
    const QString yol = kaynak_yolunu_bul(QStringLiteral("assets/tovalin_logo.png"));
    const QString anahtar = kaynak_anahtari(yol);
    if (anahtar.isEmpty()) return {};
    if (auto it = onbellek.constFind(anahtar); it != onbellek.constEnd()) return *it;
    QPixmap resim(yol);
    if (!resim.isNull()) resim = resim.scaled(110, 110, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    onbellek.insert(anahtar, resim);
    return resim;
}

// Gezinme çubuğunun alt butonlarının glifleri: (kod noktası, yazı boyutu).
constexpr std::pair<char16_t, int> AYARLAR_GLIFI{0xE713, 18};
constexpr std::pair<char16_t, int> KAPAT_GLIFI{0xE7E8, 17};
constexpr int ALT_GLIF_BOYUTU = 22;

// Pencerede ve tanımlamalar ekranında kullanılan yazı tipleri (piksel, kalın).
constexpr std::pair<int, bool> ILK_YAZI_TIPLERI[] = {{11, true}, {12, true}, {13, false}, {13, true},
                                                     {14, false}, {14, true}, {22, true}};
// Tanımlamalar ekranının kart başlıkları ("⏳ " ile başlar).
constexpr std::pair<int, bool> KART_BASLIGI{14, true};

}  // namespace

void TovalinArayuz::onceden_hazirla() {
    try {
        // Yazı tipi veritabanı ve yazı motorları: uygulamanın varsayılan yazı
        // tipi (her yeni girdi önce onunla dizilir) ve ilk ekranın yazı tipleri.
        const QString ornek = QStringLiteral("ZELVO TOVALIN SİSTEMİ Tanımlamalar ğüşıöçĞÜŞİÖÇ 0123456789");
        (void)QFontMetrics(QApplication::font()).horizontalAdvance(ornek);
        for (const auto& [piksel, kalin] : ILK_YAZI_TIPLERI)
            (void)QFontMetrics(kit::yazi_tipi(piksel, kalin)).horizontalAdvance(ornek);
        // Emoji yazı tipi yalnız ilk ekranın kart başlıklarının boyutunda
        // gerekir (her boyut ayrı bir motordur; diğerleri ilk kullanımda).
        (void)QFontMetrics(kit::yazi_tipi(KART_BASLIGI.first, KART_BASLIGI.second)).horizontalAdvance(QStringLiteral("⏳ "));
        // Simgeler ve logo (ikon_uret yazı tipi dosyalarını önbelleğe alır).
        for (const auto& [kod, boyut] : {AYARLAR_GLIFI, KAPAT_GLIFI})
            (void)ikon_uret(QString(QChar(kod)), boyut, ALT_GLIF_BOYUTU);
        (void)pencere_simgesi();
        (void)logo_resmi();
        // Erişilebilirlik köprüsü ilk metin ya da gösterme olayında kurulur
        // (X'te oturum veri yoluna bağlanır): şimdi kurulsun.
        (void)QAccessible::isActive();
    } catch (...) {
        // Bilerek yok sayılır: hazırlık yalnız hızlandırır, kurucu eksik kalanı kendisi yapar.
    }
}

TovalinArayuz::TovalinArayuz() : TovalinArayuz(std::function<void()>()) {}

TovalinArayuz::TovalinArayuz(const std::function<void()>& veritabanini_bekle) {
    // Pencere ve tanımlamalar ekranı önce veritabanına dokunmadan kurulur
    // (açılışta veritabanının kilidi bu sırada açılır); veritabanı hazırlanınca
    // tema tercihi uygulanır ve ekranın kayıtlı değerleri yüklenir. Pencere
    // ancak ondan sonra gösterilir: gösterilen ilk ekran aynıdır.
    baglam_.veritabani_hazir = false;

    // 4-5. Başlık ve boyut.
    setWindowTitle(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi v") + QString::fromUtf8(MEVCUT_SURUM));
    resize(1280, 800);

    // 6. Uygulama kimliği Windows'a özgüdür; burada karşılığı uygulama adıdır.
    QCoreApplication::setApplicationName(QStringLiteral("tovalin.sistemi.") + QString::fromUtf8(MEVCUT_SURUM));

    // 7. Simge: .png, yoksa .ico (sonraki pencerelerin de varsayılanı).
    if (const QIcon ikon = pencere_simgesi(); !ikon.isNull()) {
        setWindowIcon(ikon);
        if (qApp) QApplication::setWindowIcon(ikon);
    }

    // 8. Gizli.
    hide();

    // 9-10. Gezinme çubuğu ve içerik alanı.
    dis_duzen_ = new QHBoxLayout(this);
    dis_duzen_->setContentsMargins(0, 0, 0, 0);
    dis_duzen_->setSpacing(0);
    kit::arka_plan_bagla(this, renkler::RENK_ANA_ARKAPLAN);

    gezinme_cubugunu_kur();

    auto* icerik_kabi = new QWidget(this);
    icerik_kabi_duzeni_ = new QVBoxLayout(icerik_kabi);
    icerik_kabi_duzeni_->setContentsMargins(20, 20, 20, 20);
    ana_icerik = new QFrame(icerik_kabi);
    ana_icerik->setObjectName(QStringLiteral("ana_icerik"));
    kit::arka_plan_bagla(ana_icerik, renkler::RENK_ANA_ARKAPLAN, 15);
    icerik_duzeni_ = new QVBoxLayout(ana_icerik);
    icerik_duzeni_->setContentsMargins(0, 0, 0, 0);
    icerik_kabi_duzeni_->addWidget(ana_icerik);
    dis_duzen_->addWidget(icerik_kabi, 1);

    baglam_.ana_pencere = this;
    baglam_.sol_panel = sol_panel;
    baglam_.ana_icerik = ana_icerik;
    baglam_.mevcut_salon = &mevcut_salon;
    baglam_.ekrana_git = [this](const std::string& a) { ekrana_git(a); };
    baglam_.icerik_boslugu_ayarla = [this](int b) { icerik_boslugu_ayarla(b); };
    baglam_.eokul_tetikle = [this] {
        if (auto k = kanca_bul("eokul_tetikle")) k(baglam_);
    };
    baglam_.sinif_ders_tetikle = [this] {
        if (auto k = kanca_bul("sinif_ders_tetikle")) k(baglam_);
    };
    baglam_.guncelleme_kontrolu = [this] {
        if (auto k = kanca_bul("guncelleme_kontrolu")) k(baglam_);
    };
    baglam_.programi_bitir = [this](int kod) {
        close();
        QCoreApplication::exit(kod);
    };

    // 11. Tanımlamalar ekranı (kayıtlı değerleri aşağıda yüklenir).
    show_ana_pano();

    // 2. Veritabanı: kilidinin açılması beklenir (biçimlendirme -stil sayfası
    // kuralları- ve yerleşim ondan önce yapılır: gösterme yalnız boyar); eksik
    // tablolar, göçler, şablon salon.
    if (veritabanini_bekle) {
        ensurePolished();
        if (layout()) layout()->activate();
        veritabanini_bekle();
    }
    veritabanini_hazirla();
    baglam_.veritabani_hazir = true;

    // 3. Tema (hata yok sayılır). Açılışın uyguladığı görünüm tercihle
    // aynıysa yeniden uygulanmaz (kurulu widget'lar yeniden biçimlenmesin).
    try {
        const kit::Gorunum tercih =
            kit::tema_tercihinden_gorunum(QString::fromStdString(ayar_getir("tema_tercihi", "Koyu Tema")));
        if (kit::uygulanan_gorunum() != tercih) kit::temayi_uygula(tercih);
    } catch (const std::exception& e) {
        // Bilerek yok sayılır: tema uygulanamazsa pencere açılıştaki görünümle sürer.
        std::cout << "Tema uygulanamadı: " << e.what() << std::endl;
    }
    if (ana_pano_ekrani) QMetaObject::invokeMethod(ana_pano_ekrani, "kayitli_degerleri_yukle", Qt::DirectConnection);

    // 12. Güncelleme denetimi 3000 ms sonra.
    QTimer::singleShot(3000, this, [this] {
        try {
            baglam_.guncelleme_kontrolu();
        } catch (const std::exception& e) {
            // Bilerek yok sayılır: güncelleme denetiminin her arızası sessizdir.
            std::cout << "Güncelleme kontrolü başlatılamadı: " << e.what() << std::endl;
        }
    });
}

TovalinArayuz::~TovalinArayuz() = default;

QPushButton* TovalinArayuz::nav_butonu(const QString& metin, int yukseklik) {
    auto* b = new QPushButton(metin, sol_panel);
    b->setFont(kit::yazi_tipi(14, true));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(kit::buton_stili(standart_renk, standart_hover, "white", 6));
    b->setMinimumHeight(yukseklik > 0 ? yukseklik : 32);
    if (yukseklik > 0) b->setFixedHeight(yukseklik);
    return b;
}

void TovalinArayuz::gezinme_cubugunu_kur() {
    sol_panel = new QFrame(this);
    sol_panel->setObjectName(QStringLiteral("sol_panel"));
    sol_panel->setFixedWidth(240);
    kit::arka_plan_bagla(sol_panel, renkler::RENK_SOL_PANEL, 0);
    auto* d = new QVBoxLayout(sol_panel);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(0);

    auto kenarli = [&](QWidget* w, int ust, int alt, int yan = 20) {
        auto* sar = new QHBoxLayout();
        sar->setContentsMargins(yan, ust, yan, alt);
        sar->addWidget(w);
        d->addLayout(sar);
    };

    // 1. Logo (yoksa yer tutucu glif).
    auto* logo = new QLabel(sol_panel);
    logo->setAlignment(Qt::AlignCenter);
    if (const QPixmap resim = logo_resmi(); !resim.isNull()) {
        logo->setPixmap(resim);
    } else {
        logo->setText(QStringLiteral("🎓"));
        logo->setFont(kit::yazi_tipi(60));
    }
    logo->setObjectName(QStringLiteral("logo"));
    kenarli(logo, 5, 0);

    // 2. Başlık.
    auto* baslik = new QLabel(QStringLiteral("ZELVO TOVALIN SİSTEMİ"), sol_panel);
    baslik->setFont(kit::yazi_tipi(14, true));
    baslik->setAlignment(Qt::AlignCenter);
    kit::yazi_rengi_bagla(baslik, renkler::RENK_METIN_ANA);
    kenarli(baslik, 0, 5);

    // 3. Ayırıcı.
    kenarli(ayirici(sol_panel), 0, 5);

    // 4. Tanımlamalar + Rehber.
    {
        auto* satir = new QHBoxLayout();
        satir->setContentsMargins(20, 5, 20, 5);
        satir->setSpacing(4);
        auto* tanim = nav_butonu(QStringLiteral("Tanımlamalar"));
        btn_rehber = new QPushButton(QStringLiteral("Rehber"), sol_panel);
        btn_rehber->setFixedWidth(65);
        btn_rehber->setMinimumHeight(32);
        btn_rehber->setFont(kit::yazi_tipi(12, true));
        btn_rehber->setCursor(Qt::PointingHandCursor);
        btn_rehber->setStyleSheet(kit::buton_stili("#2c3e50", "#1a252f", "white", 6));
        satir->addWidget(tanim, 1);
        satir->addWidget(btn_rehber);
        d->addLayout(satir);
        nav_butonlar["ana_pano"] = tanim;
        connect(tanim, &QPushButton::clicked, this, [this] { show_ana_pano(); });
        connect(btn_rehber, &QPushButton::clicked, this, [] {
            const QString adres = QString::fromStdString(kurulum::oku(kurulum::REHBER_ADRESI));
            // Tarayıcı başlatılamazsa ya da hemen hatayla biterse (masaüstü yok,
            // "no method available") adres kullanıcıya gösterilir.
            const auto acilamadi = [adres](const QString&) {
                hata_goster(QStringLiteral("Hata"), QStringLiteral("Kullanım rehberi tarayıcıda açılamadı.\nAdres: ") + adres);
            };
            if (adres.isEmpty() || !masaustu::adres_ac(adres, acilamadi)) acilamadi({});
        });
    }

    struct Satir {
        const char* anahtar;
        const char* metin;
        int yukseklik;
    };
    auto ekle = [&](const Satir& s) {
        auto* b = nav_butonu(QString::fromUtf8(s.metin), s.yukseklik);
        nav_butonlar[s.anahtar] = b;
        kenarli(b, 5, 5);
        const std::string anahtar = s.anahtar;
        connect(b, &QPushButton::clicked, this, [this, anahtar] { ekrana_git(anahtar); });
    };
    // 5-8.
    for (const Satir& s : {Satir{"ogrenci", "Öğrenci Yönetimi", 0}, Satir{"ders", "Ders Yönetimi", 0},
                           Satir{"ogretmen", "Öğretmen Yönetimi", 0}, Satir{"salon", "Salon Yönetimi", 0}})
        ekle(s);
    // 9.
    kenarli(ayirici(sol_panel), 15, 15);
    // 10-13.
    for (const Satir& s : {Satir{"sinav_prog", "Sınav Takvimi", 40}, Satir{"dagitim", "Sınav Dağıtımı", 40},
                           Satir{"raporlar", "Sınav Belgeleri", 40}, Satir{"kisisel", "Sınav Kağıdı Basımı", 40}})
        ekle(s);

    d->addStretch(1);

    // 14. Alt blok.
    auto* alt = new QVBoxLayout();
    alt->setContentsMargins(20, 20, 20, 20);
    alt->setSpacing(0);
    alt->addWidget(ayirici(sol_panel));
    alt->addSpacing(15);
    auto alt_buton = [&](const QString& metin, char16_t glif, int font, const char* renk, const char* hover) {
        auto* b = new QPushButton(metin, sol_panel);
        b->setFixedHeight(30);
        b->setFont(kit::yazi_tipi(13, true));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(kit::buton_stili(renk, hover, "white", 6) +
                         QStringLiteral("QPushButton { text-align: left; padding-left: 8px; }"));
        kit::ikonu_bagla(b, ikon_uret(QString(QChar(glif)), font, ALT_GLIF_BOYUTU));
        b->setIconSize(QSize(ALT_GLIF_BOYUTU, ALT_GLIF_BOYUTU));
        return b;
    };
    btn_ayarlar = alt_buton(QStringLiteral("  Sistem && Destek"), AYARLAR_GLIFI.first, AYARLAR_GLIFI.second, "#2c3e50",
                            "#1a252f");
    btn_kapat = alt_buton(QStringLiteral("  Programı Kapat"), KAPAT_GLIFI.first, KAPAT_GLIFI.second, "#ae3a3a",
                          "#8c2e2e");
    alt->addWidget(btn_ayarlar);
    alt->addSpacing(8);
    alt->addWidget(btn_kapat);
    d->addLayout(alt);
    connect(btn_ayarlar, &QPushButton::clicked, this, [this] { show_sistem_ayarlari(); });
    connect(btn_kapat, &QPushButton::clicked, this, [this] { close(); });

    dis_duzen_->addWidget(sol_panel);
}

void TovalinArayuz::aktif_buton_ayarla(const std::string& aktif_isim) {
    for (auto& [anahtar, b] : nav_butonlar) {
        const bool aktif = anahtar == aktif_isim;
        b->setStyleSheet(kit::buton_stili(aktif ? aktif_renk : standart_renk, aktif ? aktif_hover : standart_hover,
                                          "white", 6));
        b->setProperty("aktif", aktif);
    }
    const bool ayar = aktif_isim == "ayarlar";
    btn_ayarlar->setStyleSheet(kit::buton_stili(ayar ? "#1a252f" : "#2c3e50", "#1a252f", "white", 6) +
                               QStringLiteral("QPushButton { text-align: left; padding-left: 8px; }"));
    btn_ayarlar->setProperty("aktif", ayar);
}

void TovalinArayuz::icerigi_temizle() {
    const auto cocuklar = ana_icerik->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : cocuklar) {
        w->hide();
        w->deleteLater();
    }
    while (auto* oge = icerik_duzeni_->takeAt(0)) delete oge;
    mevcut_ekran = nullptr;
}

void TovalinArayuz::icerik_boslugu_ayarla(int bosluk) {
    icerik_kabi_duzeni_->setContentsMargins(bosluk, bosluk, bosluk, bosluk);
}

void TovalinArayuz::ekrani_kur(const std::string& anahtar) {
    icerigi_temizle();
    aktif_buton_ayarla(anahtar);
    mevcut_anahtar = anahtar;
    if (anahtar == "salon") salon_verisini_yukle();
    QWidget* ekran = nullptr;
    if (auto uretici = ekran_bul(anahtar)) {
        ekran = uretici(ana_icerik, baglam_);
    }
    if (!ekran) ekran = new QWidget(ana_icerik);   // ekranı henüz olmayan buton: boş içerik
    ekran->setObjectName(QString::fromStdString("ekran_" + anahtar));
    icerik_duzeni_->addWidget(ekran);
    ekran->show();
    mevcut_ekran = ekran;
    if (anahtar == "ana_pano") ana_pano_ekrani = ekran;
    ++kurulan_ekran_sayisi_;
    emit ekran_degisti(QString::fromStdString(anahtar));
}

QString TovalinArayuz::ekran_adi(const std::string& anahtar) const {
    if (anahtar == "ayarlar") return QStringLiteral("Sistem & Destek");
    if (auto it = nav_butonlar.find(anahtar); it != nav_butonlar.end()) return it->second->text();
    return QString::fromStdString(anahtar);
}

void TovalinArayuz::ekrana_git(const std::string& anahtar) {
    // Kurulamayan ekran: içerik alanı kurulabildiği kadar kalır, gezinme
    // kullanılabilir; kullanıcı ekranın neden açılmadığını kutuda okur.
    QString neden;
    try {
        ekrani_kur(anahtar);
        return;
    } catch (const std::exception& e) {
        neden = QString::fromUtf8(e.what());
    } catch (...) {
        neden = QStringLiteral("bilinmeyen hata");
    }
    std::cout << "Ekran açılamadı (" << anahtar << "): " << neden.toStdString() << std::endl;
    hata_goster(QStringLiteral("Hata"), QStringLiteral("'") + ekran_adi(anahtar) + QStringLiteral("' ekranı açılamadı:\n") + neden);
}

void TovalinArayuz::show_sistem_ayarlari() { ekrana_git("ayarlar"); }
void TovalinArayuz::show_ana_pano() { ekrana_git("ana_pano"); }
void TovalinArayuz::show_kisisel_sinav() { ekrana_git("kisisel"); }
void TovalinArayuz::show_salon_tasarim() { ekrana_git("salon"); }
void TovalinArayuz::show_ogrenci_yonetim() { ekrana_git("ogrenci"); }
void TovalinArayuz::show_ogretmen_yonetim() { ekrana_git("ogretmen"); }
void TovalinArayuz::show_ders_yonetimi() { ekrana_git("ders"); }
void TovalinArayuz::show_sinav_programi() { ekrana_git("sinav_prog"); }
void TovalinArayuz::show_dagitim_ekrani() { ekrana_git("dagitim"); }
void TovalinArayuz::show_rapor_ekrani() { ekrana_git("raporlar"); }

void TovalinArayuz::salon_verisini_yukle() {
    auto plan = salon_kayitlari::salon_plani_getir("Salon-1");
    mevcut_salon = plan ? std::move(*plan) : SalonPlan(1, "Salon-1", 7, 3);
}

void TovalinArayuz::deiconify() {
    setWindowState(windowState() | Qt::WindowMaximized);
    showMaximized();
    // Pencere yöneticisi olmayan bir ekranda (Xvfb gibi) büyütme isteğini
    // yerine getiren olmaz: pencereyi ekranın kullanılabilir alanına biz yayarız.
    QTimer::singleShot(150, this, [this] {
        if (!isVisible() || !screen()) return;
        const QRect alan = screen()->availableGeometry();
        if (frameGeometry().width() < alan.width() - 2 || frameGeometry().height() < alan.height() - 2)
            setGeometry(alan);
    });
}
