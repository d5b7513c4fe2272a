/*
 * Builds the system settings screen: the update button, legal links, theme selector, new-term and
 * contact sections, and a backup panel that lists the backup folder. Pending-update data lives in
 * the `bekleyen_guncelleme_*` settings. The single update button switches text, color, icon and
 * action (buton_eylemi_) between the "guncel", "bekleyen" and "test" states. Update checks and
 * connection tests run off the GUI thread and read replaceable clock and checker hooks under a
 * mutex. Results return to the main thread and are guarded by QPointer, because the screen may
 * already be gone.
 */
#include "ui/sistem_ayarlari/sistem_ayarlari.h"

#include "arayuz/ana_pencere/surum.h"
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/ikon_uret.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "servisler/yedekleme_servisi/yedekleme_servisi.h"
#include "ui/yil_devri_penceresi/yil_devri_penceresi.h"
#include "ui/bilgi_pencereleri/bilgi_pencereleri.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"
#include "veritabani/kayit_merkezi/veri_klasoru.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTcpSocket>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

namespace sistem_ayarlari {

namespace {

// Guards the clock and checker hooks below: the UI side sets them, and the detached update-check
// thread reads them.
std::mutex kilit;
// A function-local static is built on first use, which avoids static initialization order
// problems. An empty function here means the real clock is used.
SaatKaynagi& saat_ref() {
    static SaatKaynagi s;
    return s;
}
GuncellemeDenetcisi& denetci_ref() {
    static GuncellemeDenetcisi d;
    return d;
}
// Atomics let these be set and read without taking the mutex.
std::atomic<int> test_portu{443};
std::atomic<int> test_suresi{3000};

}  // namespace

void saat_ayarla(SaatKaynagi saat) {
    std::lock_guard<std::mutex> k(kilit);
    saat_ref() = std::move(saat);
}
void denetci_ayarla(GuncellemeDenetcisi denetci) {
    std::lock_guard<std::mutex> k(kilit);
    denetci_ref() = std::move(denetci);
}
void baglanti_testi_ayarla(int port, int zaman_asimi_ms) {
    // Zero or negative values fall back to the defaults, 443 and 3000 ms.
    test_portu = port > 0 ? port : 443;
    test_suresi = zaman_asimi_ms > 0 ? zaman_asimi_ms : 3000;
}

static double simdi() {
    // The hook is copied under the lock and then called unlocked, so a slow hook does not block
    // saat_ayarla. A hook that called saat_ayarla itself would otherwise deadlock, because
    // std::mutex is not recursive.
    SaatKaynagi s;
    {
        std::lock_guard<std::mutex> k(kilit);
        s = saat_ref();
    }
    if (s) return s();
    // Default clock: wall time in seconds, with milliseconds as the fraction, so elapsed-time
    // comparisons with DENETIM_ARALIGI_SN work in seconds.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

static GuncellemeSonucu denetle(const std::string& mevcut) {
    GuncellemeDenetcisi d;
    {
        std::lock_guard<std::mutex> k(kilit);
        d = denetci_ref();
    }
    // Uses the same copy-then-call pattern as simdi. Without an injected checker, the real
    // guncelleme_var_mi is used.
    return d ? d(mevcut) : guncelleme_var_mi(mevcut);
}

bool baglanti_var_mi(const QString& host, int port, int zaman_asimi_ms) {
    // A blank host returns false without any connection attempt. This is also the result when the
    // test server setting could not be read.
    if (host.trimmed().isEmpty()) return false;
    QTcpSocket soket;
    // This blocks for up to zaman_asimi_ms, which is why internet_kontrolu_yap calls it through
    // arka_planda_calistir rather than on the GUI thread.
    soket.connectToHost(host.trimmed(), static_cast<quint16>(port));
    const bool bagli = soket.waitForConnected(zaman_asimi_ms);
    // Only reachability matters, so the socket is dropped at once without a graceful close.
    soket.abort();
    return bagli;
}

bool bekleyen_guncelleme_var(const std::string& surum) {
    const QString s = QString::fromStdString(surum).trimmed();
    // Empty, blank, or "none" in any letter case means no pending update. For example, " 1.2.0 " →
    // true and "None" → false.
    return !s.isEmpty() && s.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
}

}  // namespace sistem_ayarlari

namespace {

using sistem_ayarlari::bekleyen_guncelleme_var;

constexpr const char* MAVI = "#1f538d";
constexpr const char* MAVI_HOVER = "#143d66";
constexpr const char* AMBER = "#d48c00";
constexpr const char* AMBER_HOVER = "#b37700";

// Maps the two known fill colors to their hover shades; any other color hovers with itself. Used
// when restoring the button from its stored "dolgu" property.
QString hover_of(const QString& dolgu) {
    if (dolgu == QLatin1String(AMBER)) return QString::fromLatin1(AMBER_HOVER);
    if (dolgu == QLatin1String(MAVI)) return QString::fromLatin1(MAVI_HOVER);
    return dolgu;
}

QString glif(char16_t kod) { return QString(QChar(kod)); }

// Yazı rengi: ya bir renk çifti ya da sabit bir renk.
struct Renk {
    // Either a color pair, kept by pointer so the shade for the current appearance is chosen each
    // time ad() or ikon() runs, or a fixed literal. The implicit constructors let callers pass
    // either kind directly. The pair must outlive every Renk that points to it.
    const renkler::RenkCifti* cift = nullptr;
    QString sabit;
    Renk(const renkler::RenkCifti& c) : cift(&c) {}
    Renk(const char* s) : sabit(QString::fromLatin1(s)) {}
    QString ad() const { return cift ? renkler::ad(*cift) : sabit; }
    IkonRengi ikon() const { return cift ? IkonRengi(*cift) : IkonRengi(sabit); }
};

void yazi_rengi(QLabel* l, const Renk& r) {
    // r is captured by value. For a pair, the callback reads the pair's current shade each time it
    // runs, rather than the shade at creation.
    renkler::gorunum_degisince(l, [l, r] {
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(r.ad()));
    });
}

QLabel* etiket(QWidget* ust, const QString& metin, int boyut, bool kalin, const Renk& r, bool italik = false) {
    auto* l = new QLabel(metin, ust);
    l->setFont(kit::yazi_tipi(boyut, kalin, italik));
    yazi_rengi(l, r);
    return l;
}

// Başlık: glif resmi ve solunda bir boşlukla başlayan metin, ortada.
QWidget* baslik(QWidget* ust, char16_t kod, int font, int resim, const Renk& r, const QString& metin, int boyut) {
    auto* w = new QWidget(ust);
    auto* d = new QHBoxLayout(w);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(0);
    // Stretches on both sides center the icon and text together. Zero spacing is why callers start
    // the title text with a space.
    d->addStretch(1);
    auto* ikon = new QLabel(w);
    kit::resmi_bagla(ikon, ikon_uret(glif(kod), font, resim, r.ikon()));
    d->addWidget(ikon);
    auto* yazi = etiket(w, metin, boyut, true, r);
    yazi->setObjectName(QStringLiteral("baslik_metni"));
    d->addWidget(yazi);
    d->addStretch(1);
    return w;
}

QFrame* ayirici(QWidget* ust) {
    auto* c = new QFrame(ust);
    c->setFixedHeight(2);
    // A fixed 2 px line filled with the themed line color.
    kit::arka_plan_bagla(c, renkler::RENK_CIZGI, 0);
    return c;
}

QPushButton* dolu_buton(QWidget* ust, char16_t kod, int font, int resim, const QString& metin, int yazi, int yukseklik,
                        const char* dolgu, const char* hover) {
    auto* b = new QPushButton(metin, ust);
    b->setFont(kit::yazi_tipi(yazi, true));
    b->setFixedHeight(yukseklik);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(kit::buton_stili(dolgu, hover, "white", 6));
    // Filled buttons always get a white glyph, whatever the fill color.
    kit::ikonu_bagla(b, ikon_uret(glif(kod), font, resim, IkonRengi("white")));
    b->setIconSize(QSize(resim, resim));
    return b;
}

// Kenar boşluklu satır: widget'ı yan boşluklarla düzene ekler.
void yerlestir(QVBoxLayout* d, QWidget* w, int yan, int ust = 0, int alt = 0) {
    // Each widget gets its own horizontal wrapper, so the side margins apply only to that row and
    // not to the whole column.
    auto* sar = new QHBoxLayout();
    sar->setContentsMargins(yan, ust, yan, alt);
    sar->addWidget(w);
    d->addLayout(sar);
}

QString zaman_metni(double t) {
    QString m = QString::number(t, 'g', QLocale::FloatingPointShortest);
    if (!m.contains(QLatin1Char('.')) && !m.contains(QLatin1Char('e')) && !m.contains(QLatin1Char('n')))
        m += QStringLiteral(".0");
    return m;
}

}  // namespace

// ---------------------------------------------------------------- ekran

SistemAyarlariEkrani::SistemAyarlariEkrani(QWidget* parent, EkranBaglami* baglam) : QFrame(parent), baglam_(baglam) {
    setObjectName(QStringLiteral("SistemAyarlariEkrani"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* d = new QVBoxLayout(this);
    d->setContentsMargins(0, 0, 0, 0);
    auto* icerik_frame = new QWidget(this);
    d->addWidget(icerik_frame);
    build_ui(icerik_frame);
    // The screen is built completely before it is attached to the parent's new layout.
    if (parent && parent->layout() == nullptr) {
        // Üstün düzeni yoksa kendini üste yayar.
        auto* ud = new QVBoxLayout(parent);
        ud->setContentsMargins(0, 0, 0, 0);
        ud->addWidget(this);
    }
}

void SistemAyarlariEkrani::goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) {
    kit::otomatik_uyari_goster(this, kit::uyari_varyantlari::SISTEM_AYARLARI, baslik, mesaj, sure);
}

void SistemAyarlariEkrani::build_ui(QWidget* icerik_frame) {
    auto* yatay = new QHBoxLayout(icerik_frame);
    yatay->setContentsMargins(0, 0, 0, 0);
    yatay->setSpacing(10);

    // ----------------------------------------------------------- sol panel
    auto* sol = new QFrame(icerik_frame);
    sol->setObjectName(QStringLiteral("sol_panel"));
    kit::arka_plan_bagla(sol, renkler::RENK_SOL_PANEL, 10);
    auto* s = new QVBoxLayout(sol);
    s->setContentsMargins(0, 15, 0, 15);
    s->setSpacing(0);

    // 1.
    s->addWidget(baslik(sol, 0xE713, 22, 28, renkler::RENK_METIN_ANA, QStringLiteral(" Sistem Ayarları"), 20));
    s->addSpacing(15);

    // 2. Güncelleme butonu.
    btn_guncelleme = new QPushButton(sol);
    btn_guncelleme->setObjectName(QStringLiteral("btn_guncelleme"));
    btn_guncelleme->setFont(kit::yazi_tipi(12, true));
    btn_guncelleme->setFixedHeight(32);
    btn_guncelleme->setCursor(Qt::PointingHandCursor);
    btn_guncelleme->setIconSize(QSize(22, 22));
    connect(btn_guncelleme, &QPushButton::clicked, this, [this] {
        // With no action set, a click does nothing. Exceptions are caught so they do not escape
        // the Qt slot; they are logged and shown as an auto-closing warning.
        if (!buton_eylemi_) return;
        auto eylem = buton_eylemi_;   // eylem butonun kendisini değiştirebilir
        try {
            eylem();
        } catch (const std::exception& e) {
            std::cout << "Güncelleme işlemi hatası: " << e.what() << std::endl;
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Güncelleme işlemi başlatılamadı:\n") + QString::fromUtf8(e.what()));
        }
    });
    yerlestir(s, btn_guncelleme, 20);

    // The defaults "" and "False" apply to missing keys. If any read throws, bekleyen stays false
    // and the button shows the up-to-date state.
    bool bekleyen = false;
    std::string b_surum, b_link, b_notlar, b_zorunlu;
    try {
        b_surum = ayar_getir("bekleyen_guncelleme_surum", "");
        b_link = ayar_getir("bekleyen_guncelleme_link", "");
        b_notlar = ayar_getir("bekleyen_guncelleme_notlar", "");
        b_zorunlu = ayar_getir("bekleyen_guncelleme_zorunlu", "False");
        bekleyen = bekleyen_guncelleme_var(b_surum);
    } catch (const std::exception& e) {
        // Buton "güncel" durumunda kalır; bilgi okunamadığı söylenir.
        std::cout << "Güncelleme ayarları okunamadı: " << e.what() << std::endl;
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Bekleyen güncelleme bilgisi okunamadı:\n") + QString::fromUtf8(e.what()));
    }
    if (bekleyen) {
        buton_ayarla(0xE896, QStringLiteral(" Yeni Güncelleme Mevcut"), AMBER, AMBER_HOVER, true);
        guncelleme_durumu_ = QStringLiteral("bekleyen");
        const QString v = QString::fromStdString(b_surum), l = QString::fromStdString(b_link),
                      n = QString::fromStdString(b_notlar);
        // Only the exact text "True" counts as mandatory. cevabi_kaydet writes the same spellings.
        const bool z = b_zorunlu == "True";
        // The pending values are captured by value here, so the action uses them without reading
        // the settings again.
        buton_eylemi_ayarla([this, v, z, l, n] { hazir_guncelleme_tetikle(v, z, l, n); });
    } else {
        buton_ayarla(0xE73E, QStringLiteral(" En Güncel Sürümü Kullanıyorsunuz"), MAVI, MAVI_HOVER, true);
        guncelleme_durumu_ = QStringLiteral("guncel");
        buton_eylemi_ayarla([this] { manuel_guncelleme_tetikle(); });
        double son = 0.0;
        try {
            bool ok = false;
            // A missing or unparsable timestamp becomes 0, which makes the elapsed time large and
            // starts an automatic check.
            son = QString::fromStdString(ayar_getir("son_guncelleme_kontrolu", "0")).trimmed().toDouble(&ok);
            if (!ok) son = 0.0;
        } catch (...) {
            son = 0.0;
        }
        // An automatic check starts only when now − last check > DENETIM_ARALIGI_SN. A stored time
        // in the future gives a negative difference, so no check starts. No check is started when
        // an update is already pending.
        if (sistem_ayarlari::simdi() - son > sistem_ayarlari::DENETIM_ARALIGI_SN) {
            otomatik_denetim_basladi_ = true;
            // The detached thread holds only this guarded pointer. guncelleme_durumunu_kontrol_et
            // sends all widget work back to the main thread, where the pointer shows whether the
            // screen still exists.
            QPointer<SistemAyarlariEkrani> ekran(this);
            // is_basladi and is_bitti bracket the detached thread's work for arka_plan. is_bitti
            // runs after the check returns, whether or not the check succeeded.
            arka_plan::is_basladi();
            std::thread([ekran] {
                guncelleme_durumunu_kontrol_et(ekran, false);
                arka_plan::is_bitti();
            }).detach();
        }
    }

    // 3. Metin bağlantıları.
    {
        auto* satir = new QHBoxLayout();
        satir->setContentsMargins(20, 5, 20, 0);
        // Builds a flat, underlined link button in the left panel. Its text and hover colors are
        // reapplied by gorunum_degisince.
        auto baglanti = [&](const QString& metin) {
            auto* b = new QPushButton(metin, sol);
            QFont f = kit::yazi_tipi(11);
            f.setUnderline(true);
            b->setFont(f);
            b->setFixedHeight(20);
            b->setCursor(Qt::PointingHandCursor);
            renkler::gorunum_degisince(b, [b] {
                b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                                                "border-radius: 4px; padding: 0 6px; }"
                                                "QPushButton:hover { background: %2; }")
                                     .arg(renkler::ad(renkler::RENK_METIN_KOYU_SONUK), renkler::ad(renkler::RENK_PASIF_BG)));
            });
            return b;
        };
        btn_gizlilik = baglanti(QStringLiteral("📜 Gizlilik ve KVKK"));
        btn_lisans = baglanti(QStringLiteral("⚖️ Lisans Sözleşmesi"));
        satir->addStretch(1);
        satir->addWidget(btn_gizlilik);
        satir->addWidget(btn_lisans);
        satir->addStretch(1);
        s->addLayout(satir);
        connect(btn_gizlilik, &QPushButton::clicked, this, [this] {
            try {
                gizlilik_popup_ac(this);
            } catch (const std::exception& e) {
                std::cout << "Gizlilik penceresi açılamadı: " << e.what() << std::endl;
                goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                              QStringLiteral("Gizlilik penceresi açılamadı:\n") + QString::fromUtf8(e.what()));
            }
        });
        connect(btn_lisans, &QPushButton::clicked, this, [this] {
            try {
                lisans_sozlesmesi_popup_ac(this);
            } catch (const std::exception& e) {
                std::cout << "Lisans penceresi açılamadı: " << e.what() << std::endl;
                goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                              QStringLiteral("Lisans sözleşmesi açılamadı:\n") + QString::fromUtf8(e.what()));
            }
        });
    }

    // 4. Tema.
    yerlestir(s, ayirici(sol), 20, 15, 15);
    s->addWidget(baslik(sol, 0xE790, 18, 24, renkler::RENK_METIN_ANA, QStringLiteral(" Görünüm Teması"), 15));
    s->addSpacing(10);
    {
        tema_secici = new QFrame(sol);
        tema_secici->setObjectName(QStringLiteral("tema_secici"));
        kit::arka_plan_bagla(tema_secici, renkler::RENK_IC_ZEMIN, 6);
        auto* d = new QHBoxLayout(tema_secici);
        d->setContentsMargins(3, 3, 3, 3);
        d->setSpacing(3);
        auto* grup = new QButtonGroup(tema_secici);
        grup->setExclusive(true);
        // The theme options are checkable and belong to one exclusive group, so checking one
        // unchecks the other.
        auto secenek = [&](const QString& metin) {
            auto* b = new QPushButton(metin, tema_secici);
            b->setCheckable(true);
            b->setFont(kit::yazi_tipi(13, true));
            b->setMinimumHeight(28);
            b->setCursor(Qt::PointingHandCursor);
            renkler::gorunum_degisince(b, [b] {
                b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                                                "border-radius: 5px; padding: 2px 14px; }"
                                                "QPushButton:checked { background: #1f538d; color: white; }"
                                                "QPushButton:checked:hover { background: #143d66; }")
                                     .arg(renkler::ad(renkler::RENK_METIN_ANA)));
            });
            grup->addButton(b);
            d->addWidget(b);
            return b;
        };
        tema_koyu = secenek(QStringLiteral("Koyu Tema"));
        tema_acik = secenek(QStringLiteral("Açık Tema"));
        // "Koyu Tema" is the default both when the key is missing and when the read throws.
        std::string kayitli = "Koyu Tema";
        try {
            kayitli = ayar_getir("tema_tercihi", "Koyu Tema");
        } catch (const std::exception& e) {
            // Seçici koyu temayı gösterir; tercihin okunamadığı söylenir.
            std::cout << "Tema tercihi okunamadı: " << e.what() << std::endl;
            goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                          QStringLiteral("Tema tercihi okunamadı:\n") + QString::fromUtf8(e.what()));
        }
        // Any stored value other than "Açık Tema" shows the dark option as checked.
        tema_secimini_goster(QString::fromStdString(kayitli));
        // Connected to clicked, not toggled, so the programmatic setChecked calls in
        // tema_secimini_goster do not save the preference again.
        connect(tema_koyu, &QPushButton::clicked, this, [this] { tema_degistir(QStringLiteral("Koyu Tema")); });
        connect(tema_acik, &QPushButton::clicked, this, [this] { tema_degistir(QStringLiteral("Açık Tema")); });
        auto* sar = new QHBoxLayout();
        sar->addStretch(1);
        sar->addWidget(tema_secici);
        sar->addStretch(1);
        s->addLayout(sar);
    }

    // 5. Yeni dönem hazırlığı.
    yerlestir(s, ayirici(sol), 20, 15, 15);
    s->addWidget(baslik(sol, 0xE777, 18, 24, "#2fa572", QStringLiteral(" Yeni Dönem Hazırlığı"), 15));
    s->addSpacing(8);
    {
        auto* not1 = etiket(sol,
                            QStringLiteral("Bu özelliği sadece yeni açılan, kapanan bir sınıfınız varsa veya sene "
                                           "başlarında kullanmanız gerekir."),
                            11, false, renkler::RENK_METIN_SONUK);
        not1->setAlignment(Qt::AlignCenter);
        not1->setWordWrap(true);
        yerlestir(s, not1, 20);
        s->addSpacing(6);
        auto* not2 = etiket(sol,
                            QStringLiteral("Ayarlar dışındaki tüm veriler ve arşivlenmiş dosyalar temizlenir;\n"
                                           "sistem yeni eğitim-öğretim yılına hazırlanır."),
                            12, false, renkler::RENK_METIN_SONUK);
        not2->setAlignment(Qt::AlignCenter);
        not2->setWordWrap(true);
        yerlestir(s, not2, 20);
        s->addSpacing(10);
        btn_yeni_donem = dolu_buton(sol, 0xE777, 20, 26, QStringLiteral(" Yeni Döneme Hazırla"), 14, 40, "#2fa572",
                                    "#217a54");
        yerlestir(s, btn_yeni_donem, 30);
        connect(btn_yeni_donem, &QPushButton::clicked, this, [this] { sifirlama_tetikle(); });
    }

    // 6. İletişim.
    yerlestir(s, ayirici(sol), 20, 15, 15);
    s->addWidget(baslik(sol, 0xE119, 18, 24, "#3498db", QStringLiteral(" İletişim & Destek"), 15));
    s->addSpacing(8);
    {
        auto* not3 = etiket(sol,
                            QStringLiteral("Hata bildirimleri, önerileriniz ve destek talepleriniz için "
                                           "geliştiriciyle iletişime geçebilirsiniz."),
                            12, false, renkler::RENK_METIN_SONUK);
        not3->setAlignment(Qt::AlignCenter);
        not3->setWordWrap(true);
        yerlestir(s, not3, 20);
        s->addSpacing(10);
        btn_iletisim = dolu_buton(sol, 0xE119, 20, 26, QStringLiteral(" İletişim Ekranını Aç"), 14, 40, "#3498db",
                                  "#2980b9");
        yerlestir(s, btn_iletisim, 30);
        connect(btn_iletisim, &QPushButton::clicked, this, [this] {
            try {
                iletisim_popup_ac(this);
            } catch (const std::exception& e) {
                std::cout << "İletişim penceresi açılamadı: " << e.what() << std::endl;
                goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                              QStringLiteral("İletişim ekranı açılamadı:\n") + QString::fromUtf8(e.what()));
            }
        });
    }
    s->addStretch(1);

    // ---------------------------------------------------------- sağ panel
    auto* sag = new QFrame(icerik_frame);
    sag->setObjectName(QStringLiteral("sag_panel"));
    kit::arka_plan_bagla(sag, renkler::RENK_SOL_PANEL, 10);
    auto* r = new QVBoxLayout(sag);
    r->setContentsMargins(0, 15, 0, 15);
    r->setSpacing(0);
    r->addWidget(baslik(sag, 0xE105, 22, 28, renkler::RENK_METIN_ANA, QStringLiteral(" Veritabanı Yönetimi"), 20));
    r->addSpacing(20);
    btn_manuel_yedek = dolu_buton(sag, 0xE792, 18, 24, QStringLiteral(" Manuel Yedek Al"), 13, 35, MAVI, MAVI_HOVER);
    yerlestir(r, btn_manuel_yedek, 50);
    r->addSpacing(10);
    btn_geri_yukle = dolu_buton(sag, 0xE792, 18, 24, QStringLiteral(" Yedekten Geri Yükle"), 13, 35, AMBER, AMBER_HOVER);
    yerlestir(r, btn_geri_yukle, 50);
    connect(btn_manuel_yedek, &QPushButton::clicked, this, [this] { manuel_yedek_tetikle(); });
    connect(btn_geri_yukle, &QPushButton::clicked, this, [this] { geri_yukle_tetikle(); });
    yerlestir(r, ayirici(sag), 20, 20, 15);
    r->addWidget(baslik(sag, 0xEA35, 18, 24, renkler::RENK_METIN_ANA, QStringLiteral(" Sistem Yedekleri"), 14));
    r->addSpacing(10);
    yedekler_frame = new QFrame(sag);
    yedekler_frame->setObjectName(QStringLiteral("yedekler_frame"));
    auto* yf = new QHBoxLayout();
    yf->setContentsMargins(10, 0, 10, 0);
    yf->addWidget(yedekler_frame);
    r->addLayout(yf, 1);
    // The backup list is filled once here and filled again after each manual backup.
    klasor_icerigi_doldur(yedekler_frame, QString::fromStdString(YEDEK_KLASORU()));

    yatay->addWidget(sol, 1);
    yatay->addWidget(sag, 1);
}

void SistemAyarlariEkrani::buton_ayarla(char16_t kod, const QString& metin, const QString& dolgu,
                                         const QString& hover, bool etkin) {
    btn_guncelleme->setText(metin);
    // The disabled style keeps the same fill, so the button does not turn grey while a connection
    // test runs.
    btn_guncelleme->setStyleSheet(kit::buton_stili(dolgu, hover, QStringLiteral("white"), 6) +
                                  QStringLiteral("QPushButton:disabled { background-color: %1; color: white; }").arg(dolgu));
    // "dolgu" lets internet_kontrolu_yap keep the current color while testing. "glif" records the
    // icon code on the widget.
    btn_guncelleme->setProperty("dolgu", dolgu);
    btn_guncelleme->setProperty("glif", static_cast<int>(kod));
    kit::ikonu_bagla(btn_guncelleme, ikon_uret(glif(kod), 16, 22, IkonRengi("white")));
    // Disabled during a connection test, so repeated clicks cannot start overlapping tests.
    btn_guncelleme->setEnabled(etkin);
}

// Each state change replaces the action. The click handler copies it before calling it, because
// the action may replace itself.
void SistemAyarlariEkrani::buton_eylemi_ayarla(std::function<void()> eylem) { buton_eylemi_ = std::move(eylem); }

void SistemAyarlariEkrani::tema_secimini_goster(const QString& secim) {
    const bool acik = secim == QStringLiteral("Açık Tema");
    tema_acik->setChecked(acik);
    tema_koyu->setChecked(!acik);
}

void SistemAyarlariEkrani::tema_degistir(const QString& secim) {
    try {
        // The preference is saved first. Only on success is the selection shown and the appearance
        // switched. On failure the selector goes back to the stored value, or to dark if that
        // cannot be read, because the click had already checked the new option.
        ayar_kaydet("tema_tercihi", secim.toStdString());
    } catch (const std::exception& e) {
        std::cout << "Tema tercihi kaydedilemedi: " << e.what() << std::endl;
        std::string kayitli = "Koyu Tema";
        try {
            kayitli = ayar_getir("tema_tercihi", "Koyu Tema");
        } catch (...) {
            // Bilerek yok sayılır: seçici koyu temayı gösterir, kayıt hatası aşağıda gösterilir.
        }
        tema_secimini_goster(QString::fromStdString(kayitli));
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Tema tercihi kaydedilemedi:\n") + QString::fromUtf8(e.what()));
        return;
    }
    tema_secimini_goster(secim);
    kit::gorunum_degistir(secim);
}

void SistemAyarlariEkrani::manuel_yedek_tetikle() {
    // The folder list is refreshed after both success and failure, so it always shows what the
    // folder holds after the attempt.
    const auto [basarili, mesaj] = manuel_yedek_al();
    if (basarili) {
        goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                      QStringLiteral("Sistemin güncel yedeği 'Yedekler' klasörüne başarıyla kaydedildi."));
    } else {
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Yedek alınamadı:\n") + QString::fromStdString(mesaj));
    }
    klasor_icerigi_doldur(yedekler_frame, QString::fromStdString(YEDEK_KLASORU()));
}

void SistemAyarlariEkrani::programi_bitir(int kod) {
    // The context's exit hook takes precedence. Without it, the top-level window is closed, unless
    // this screen is itself the window, and the event loop exits with kod.
    if (baglam_ && baglam_->programi_bitir) {
        baglam_->programi_bitir(kod);
        return;
    }
    if (QWidget* w = window(); w && w != this) w->close();
    QCoreApplication::exit(kod);
}

void SistemAyarlariEkrani::geri_yukle_tetikle() {
    const QString klasor = QString::fromStdString(YEDEK_KLASORU());
    try {
        // Creates the folder if it is missing, so the file dialog can open there.
        veri_klasoru_olustur(YEDEK_KLASORU());   // yalnız sahibine açık (0700)
    } catch (const std::exception&) {
        // Bilerek yok sayılır: klasör kurulamazsa dosya seçici yine açılır; geri yükleme kendi hatasını söyler.
    }
    const QString yol = kit::acilacak_dosyayi_sec(this, {QStringLiteral("yedek"), QStringLiteral("Geri Yüklenecek Yedeği Seçin"),
                                                         QStringLiteral("Veritabanı Yedekleri (*.db)"), klasor});
    if (yol.isEmpty()) return;
    // Modal dialogs run nested event loops, during which this screen can be deleted. The guarded
    // pointer is checked after the restore.
    QPointer<SistemAyarlariEkrani> koruma(this);
    if (!evet_hayir_sor(QStringLiteral("Kritik Uyarı"),
                        QStringLiteral("Seçtiğiniz yedek dosyası mevcut sistemin üzerine yazılacaktır.\n\nEmin misiniz?")))
        return;
    const auto [basarili, mesaj] = yedekten_geri_yukle(yol.toStdString());
    if (basarili) {
        bilgi_goster(QStringLiteral("Yedek Yüklendi"),
                     QStringLiteral("Veritabanı yedeği başarıyla yüklendi.\n\nDeğişikliklerin uygulanması için program "
                                    "şimdi kapatılacaktır. Lütfen programı yeniden açın."));
        // programi_bitir needs this screen's context. If the screen is already gone, the
        // application exits directly with code 0.
        if (koruma) {
            programi_bitir(0);
        } else {
            QCoreApplication::exit(0);
        }
        return;
    }
    // An error is shown only while the screen still exists.
    if (koruma) goster_otomatik_kapanan_uyari(QStringLiteral("Hata"), QString::fromStdString(mesaj));
}

void SistemAyarlariEkrani::sifirlama_tetikle() {
    ProgramiBitir bitir;
    // Passes the context's exit hook, or an empty function when there is none.
    if (baglam_ && baglam_->programi_bitir) bitir = baglam_->programi_bitir;
    yil_devri_hazirligi_baslat(this, bitir);
}

void SistemAyarlariEkrani::klasor_icerigi_doldur(QWidget* sekme_frame, const QString& klasor_adi) {
    // 1. Eski içerik gider.
    QLayout* duzen = sekme_frame->layout();
    if (!duzen) {
        duzen = new QVBoxLayout(sekme_frame);
        duzen->setContentsMargins(5, 5, 5, 5);
    }
    while (QLayoutItem* oge = duzen->takeAt(0)) {
        if (QWidget* w = oge->widget()) {
            // Hidden first, so the old list disappears at once instead of staying visible until
            // the event loop deletes it.
            w->hide();
            w->deleteLater();
        }
        delete oge;
    }
    try {
        veri_klasoru_olustur(klasor_adi.toStdString());   // yalnız sahibine açık (0700)
    } catch (const std::exception&) {
        // Bilerek yok sayılır: kurulamayan ya da okunamayan klasör boş klasör satırını gösterir.
    }

    auto* alan = new QScrollArea(sekme_frame);
    alan->setObjectName(QStringLiteral("yedek_listesi"));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below makes the scroll area take ownership of it.
    auto* ic = new QWidget();
    ic->setObjectName(QStringLiteral("yedek_listesi_ic"));
    kit::arka_plan_bagla(ic, renkler::RENK_ANA_ARKAPLAN, 8);
    // The viewport is not filled, so the rounded background of the inner widget shows through.
    alan->viewport()->setAutoFillBackground(false);
    alan->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    auto* liste = new QVBoxLayout(ic);
    liste->setContentsMargins(5, 5, 5, 5);
    liste->setSpacing(4);
    alan->setWidget(ic);
    duzen->addWidget(alan);

    // 2. Klasördeki düz dosyalar; sembolik bağlar (yedek adlı olsa da: kendini
    // gösteren bağ, canlı veritabanına giden bağ) yedek değildir, izlenmez ve
    // listelenmez. Boş (0 baytlık) ".db" dosyası yedek değildir (geri
    // yüklenemez): listelenmez.
    QStringList adlar;
    // Hidden files are included. QDir::NoSort is used because the names are sorted below.
    for (const QFileInfo& f :
         QDir(klasor_adi).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort))
        if (!(f.size() == 0 && f.fileName().endsWith(QStringLiteral(".db")))) adlar << f.fileName();

    if (adlar.isEmpty()) {
        // 3. Boş klasör satırı.
        auto* satir = new QWidget(ic);
        satir->setObjectName(QStringLiteral("bos_klasor"));
        auto* d = new QHBoxLayout(satir);
        d->setContentsMargins(10, 30, 10, 30);
        d->setSpacing(0);
        auto* ikon = new QLabel(satir);
        kit::resmi_bagla(ikon, ikon_uret(glif(0xE7B8), 16, 22, IkonRengi(renkler::RENK_METIN_SONUK)));
        d->addWidget(ikon, 0, Qt::AlignTop);
        auto* yazi = etiket(satir, QStringLiteral("  ") + QDir::toNativeSeparators(QDir(klasor_adi).absolutePath()) +
                                       QStringLiteral(" klasörü şu an boş."),
                            12, false, renkler::RENK_METIN_SONUK, true);
        yazi->setObjectName(QStringLiteral("satir_metni"));
        yazi->setWordWrap(true);
        d->addWidget(yazi, 1);
        liste->addWidget(satir);
        liste->addStretch(1);
        return;
    }

    // 4. Azalan metin sırası: "yedek_" kopyaları "kurtarma_yedegi_" kopyalarından
    // önce, her türün içinde en yenisi üstte.
    std::sort(adlar.begin(), adlar.end(), [](const QString& a, const QString& b) { return QString::compare(a, b) > 0; });
    for (const QString& ad : adlar) {
        auto* satir = new QFrame(ic);
        satir->setObjectName(QStringLiteral("yedek_satiri"));
        kit::arka_plan_bagla(satir, renkler::RENK_KART, 8);
        auto* d = new QHBoxLayout(satir);
        d->setContentsMargins(15, 10, 10, 10);
        d->setSpacing(0);
        // Names ending in ".pdf" and ".db" get their own glyphs; every other file gets the default
        // glyph.
        char16_t kod = 0xE7C3;
        if (ad.endsWith(QStringLiteral(".pdf"))) kod = 0xEA90;
        else if (ad.endsWith(QStringLiteral(".db"))) kod = 0xE105;
        auto* ikon = new QLabel(satir);
        ikon->setObjectName(QStringLiteral("satir_ikonu"));
        ikon->setProperty("glif", static_cast<int>(kod));
        kit::resmi_bagla(ikon, ikon_uret(glif(kod), 16, 22, IkonRengi(renkler::RENK_METIN_ANA)));
        d->addWidget(ikon);
        auto* yazi = etiket(satir, QStringLiteral("  ") + ad, 12, false, renkler::RENK_METIN_ANA);
        yazi->setObjectName(QStringLiteral("satir_metni"));
        d->addWidget(yazi, 1);
        auto* sar = new QHBoxLayout();
        sar->setContentsMargins(5, 0, 5, 0);
        sar->addWidget(satir);
        liste->addLayout(sar);
    }
    liste->addStretch(1);
}

void SistemAyarlariEkrani::internet_kontrolu_yap(std::function<void()> devam_fonksiyonu, const QString& buton_eski_metin,
                                                 const QString& buton_eski_renk, char16_t eski_ikon_kodu) {
    // The button keeps its current fill during the test and is disabled so it cannot be clicked
    // again.
    const QString dolgu = btn_guncelleme->property("dolgu").toString();
    buton_ayarla(0xE895, QStringLiteral(" Bağlantı Kontrol Ediliyor..."), dolgu, hover_of(dolgu), false);
    guncelleme_durumu_ = QStringLiteral("test");

    QString host;
    try {
        // The server name is read on the GUI thread before the background work starts. Only copies
        // of host, port and timeout go to the worker.
        host = QString::fromStdString(kurulum::oku(kurulum::BAGLANTI_TEST_SUNUCUSU));
    } catch (...) {
        // Bilerek yok sayılır: sunucu adı boş kalır, sınama "Bağlantı Hatası" bildirimini gösterir.
    }
    const int port = sistem_ayarlari::test_portu.load();
    const int sure = sistem_ayarlari::test_suresi.load();
    // The state to restore is inferred from the old color: AMBER gives "bekleyen", any other color
    // gives "guncel".
    const QString onceki_durum = buton_eski_renk == QLatin1String(AMBER) ? QStringLiteral("bekleyen") : QStringLiteral("guncel");
    QPointer<SistemAyarlariEkrani> ekran(this);
    // The reachability test runs through arka_planda_calistir. The first callback receives the
    // bool result; the second receives an error message. Both check ekran first, because the
    // screen may be destroyed while the test runs.
    arka_plan::arka_planda_calistir(
        [host, port, sure] { return sistem_ayarlari::baglanti_var_mi(host, port, sure); }, this,
        [ekran, devam_fonksiyonu, buton_eski_metin, buton_eski_renk, eski_ikon_kodu, onceki_durum](bool bagli) {
            if (!ekran) return;
            // When the connection works, the button is not restored here. Both callers'
            // continuations set the next state themselves.
            if (bagli) {
                try {
                    devam_fonksiyonu();
                } catch (const std::exception& e) {
                    std::cout << "Güncelleme işlemi hatası: " << e.what() << std::endl;
                    // ekran is checked again because the continuation may open dialogs with nested
                    // event loops, during which the screen can be deleted.
                    if (ekran)
                        ekran->goster_otomatik_kapanan_uyari(
                            QStringLiteral("Hata"), QStringLiteral("Güncelleme işlemi tamamlanamadı:\n") + QString::fromUtf8(e.what()));
                }
                return;
            }
            // When there is no connection, the previous text, color, icon and state come back and
            // the button is enabled again.
            ekran->buton_ayarla(eski_ikon_kodu, buton_eski_metin, buton_eski_renk, hover_of(buton_eski_renk), true);
            ekran->guncelleme_durumu_ = onceki_durum;
            ekran->goster_otomatik_kapanan_uyari(
                QStringLiteral("Bağlantı Hatası"),
                QStringLiteral("İşleme devam edebilmek için internet bağlantısına ihtiyacınız var. Lütfen ağınızı "
                               "kontrol edip tekrar deneyin."),
                4000);
        },
        [ekran, buton_eski_metin, buton_eski_renk, eski_ikon_kodu, onceki_durum](const std::string& hata) {
            // The error is logged even if the screen is already gone. The button is restored
            // without a user-facing message.
            std::cout << "Bağlantı testi hatası: " << hata << std::endl;
            if (!ekran) return;
            ekran->buton_ayarla(eski_ikon_kodu, buton_eski_metin, buton_eski_renk, hover_of(buton_eski_renk), true);
            ekran->guncelleme_durumu_ = onceki_durum;
        });
}

void SistemAyarlariEkrani::manuel_guncelleme_tetikle() {
    internet_kontrolu_yap(
        [this] {
            buton_ayarla(0xE895, QStringLiteral(" Kontrol Ediliyor..."), MAVI, MAVI_HOVER, false);
            // manuel = true makes the result show a message even when no update is found.
            guncelleme_durumunu_kontrol_et(QPointer<SistemAyarlariEkrani>(this), true);
        },
        QStringLiteral(" En Güncel Sürümü Kullanıyorsunuz"), QString::fromLatin1(MAVI), 0xE73E);
}

void SistemAyarlariEkrani::hazir_guncelleme_tetikle(const QString& yeni_surum, bool zorunlu_mu, const QString& link,
                                                    const QString& notlar) {
    internet_kontrolu_yap(
        [this, yeni_surum, zorunlu_mu, link, notlar] {
            // Only the connection is confirmed here. The stored version details are shown again
            // without a new check.
            buton_ayarla(0xE896, QStringLiteral(" Yeni Güncelleme Mevcut"), AMBER, AMBER_HOVER, true);
            guncelleme_durumu_ = QStringLiteral("bekleyen");
            guncelleme_mesaji_goster(yeni_surum, zorunlu_mu, link, notlar);
        },
        QStringLiteral(" Yeni Güncelleme Mevcut"), QString::fromLatin1(AMBER), 0xE896);
}

void SistemAyarlariEkrani::guncelleme_durumunu_kontrol_et(QPointer<SistemAyarlariEkrani> ekran, bool manuel) {
    GuncellemeSonucu s;
    bool cevap_var = false;
    try {
        // The last-check time is written only when the checker returns. A failed check leaves the
        // old time, so the next screen build tries again.
        s = sistem_ayarlari::denetle(MEVCUT_SURUM);
        ayar_kaydet("son_guncelleme_kontrolu", zaman_metni(sistem_ayarlari::simdi()).toStdString());
        cevap_var = true;
    } catch (const std::exception& e) {
        // Bilerek yok sayılır: denetlenemeyen güncelleme "yeni sürüm yok" sayılır, zaman yazılmaz.
        std::cout << "Güncelleme denetimi yapılamadı: " << e.what() << std::endl;
    } catch (...) {
        // Bilerek yok sayılır (yukarıdaki gibi).
    }
    // After any failure, a value-initialized result replaces whatever s held. It then follows the
    // same path as a real answer: cevabi_kaydet stores it and it decides the button state.
    if (!cevap_var) s = GuncellemeSonucu{};
    // Posted to the main thread with no context object, so it still runs after the screen is
    // destroyed and the answer is still saved.
    arka_plan::ana_iplikte(nullptr, [ekran, s, manuel] {
        const QString v = QString::fromStdString(s.surum), l = QString::fromStdString(s.link),
                      n = QString::fromStdString(s.notlar);
        if (ekran) {
            ekran->guncelleme_butonu_ayarla(s.var_mi, v, s.zorunlu, l, n, manuel);
        } else {
            // Ekrandan ayrılmış olsa da cevap kaydedilir.
            cevabi_kaydet(s.var_mi, v, s.zorunlu, l, n);
        }
    });
}

void SistemAyarlariEkrani::cevabi_kaydet(bool var_mi, const QString& yeni_surum, bool zorunlu_mu, const QString& link,
                                         const QString& notlar) {
    try {
        // A positive answer writes all four keys. Any other answer clears them, so
        // bekleyen_guncelleme_var sees an empty version on the next build.
        if (var_mi) {
            ayar_kaydet("bekleyen_guncelleme_surum", yeni_surum.toStdString());
            ayar_kaydet("bekleyen_guncelleme_link", link.toStdString());
            ayar_kaydet("bekleyen_guncelleme_notlar", notlar.toStdString());
            ayar_kaydet("bekleyen_guncelleme_zorunlu", std::string(zorunlu_mu ? "True" : "False"));
        } else {
            bekleyenleri_temizle();
        }
    } catch (const std::exception& e) {
        // Bilerek yok sayılır: kendiliğinden denetimin cevabı ekran kapandıktan sonra da yazılır,
        // kaydedilemezse bir sonraki denetim yeniden dener (arka plan işi hatasını konsola yazar).
        std::cout << "Güncelleme bilgisi kaydedilemedi: " << e.what() << std::endl;
    }
}

void SistemAyarlariEkrani::bekleyenleri_temizle() {
    for (const char* anahtar : {"bekleyen_guncelleme_surum", "bekleyen_guncelleme_link", "bekleyen_guncelleme_notlar",
                                "bekleyen_guncelleme_zorunlu"})
        ayar_kaydet(anahtar, std::string());
}

void SistemAyarlariEkrani::guncelleme_butonu_ayarla(bool var_mi, const QString& yeni_surum, bool zorunlu_mu,
                                                    const QString& link, const QString& notlar, bool manuel) {
    // The answer is saved before the button changes, so the state is kept even if showing it later
    // fails.
    cevabi_kaydet(var_mi, yeni_surum, zorunlu_mu, link, notlar);
    if (var_mi) {
        buton_ayarla(0xE896, QStringLiteral(" Yeni Güncelleme Mevcut"), AMBER, AMBER_HOVER, true);
        guncelleme_durumu_ = QStringLiteral("bekleyen");
        buton_eylemi_ayarla(
            [this, yeni_surum, zorunlu_mu, link, notlar] { hazir_guncelleme_tetikle(yeni_surum, zorunlu_mu, link, notlar); });
        // An automatic check only changes the button. A manual check also asks the user right
        // away.
        if (manuel) guncelleme_mesaji_goster(yeni_surum, zorunlu_mu, link, notlar);
    } else {
        buton_ayarla(0xE73E, QStringLiteral(" En Güncel Sürümü Kullanıyorsunuz"), MAVI, MAVI_HOVER, true);
        guncelleme_durumu_ = QStringLiteral("guncel");
        buton_eylemi_ayarla([this] { manuel_guncelleme_tetikle(); });
        if (manuel)
            goster_otomatik_kapanan_uyari(
                QStringLiteral("Sistem Güncel"),
                QStringLiteral("Yeni güncelleme bilgisi alınmadı. Sisteminiz en güncel sürümde çalışmaktadır."), 3500);
    }
}

void SistemAyarlariEkrani::guncelleme_mesaji_goster(const QString& yeni_surum, bool, const QString&,
                                                    const QString& notlar) {
    const QString mesaj = QStringLiteral("Zelvo Tovalin Sistemi'nin yeni bir sürümü (v") + yeni_surum +
                          QStringLiteral(") mevcut!\n\nGüncelleme Notları:\n") + notlar +
                          QStringLiteral("\n\nWindows arka planda otomatik güncelleyecektir. Beklemeden hemen "
                                         "güncellemeyi almak için Microsoft Store'u açmak ister misiniz?");
    // If the user answers no, the pending keys stay, so the next build shows the pending state
    // again. If the user answers yes, the keys are cleared after the store is opened, even if
    // opening it failed.
    if (!evet_hayir_sor(QStringLiteral("Yeni Güncelleme Mevcut"), mesaj)) return;
    try {
        microsoft_store_ac();
    } catch (const std::exception& e) {
        // Bilerek yok sayılır: mağaza açılamazsa kullanıcıya bir şey gösterilmez, yalnız konsola yazılır.
        std::cout << e.what() << std::endl;
    }
    try {
        bekleyenleri_temizle();
    } catch (const std::exception& e) {
        std::cout << "Güncelleme bilgisi temizlenemedi: " << e.what() << std::endl;
        goster_otomatik_kapanan_uyari(QStringLiteral("Hata"),
                                      QStringLiteral("Bekleyen güncelleme bilgisi temizlenemedi:\n") + QString::fromUtf8(e.what()));
    }
}

// Registers the screen under "ayarlar" during static initialization. The context is passed by
// address and kept as baglam_, so it must stay valid as long as the screen exists.
static const bool kayit = ekran_kaydet("ayarlar", [](QWidget* master, EkranBaglami& b) -> QWidget* {
    return new SistemAyarlariEkrani(master, &b);
});
