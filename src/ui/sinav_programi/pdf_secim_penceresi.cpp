/*
 * Builds the frameless, always-on-top modal window that chooses which class levels get columns in
 * the exam calendar PDF and whether cells are coloured. The constructor derives the level list
 * from the class names and creates one checkbox per level, in the same order. The "Renkli"
 * checkbox writes the `pdf_renkli_cikti` setting as soon as it is toggled. `pdf_olustur` passes
 * the stored schedule, every class, the program name, the checked levels and the colour flag to
 * `cizelge_cikti_uretici`, then opens the resulting file. The event filter lets the user drag the
 * window by its frame, title, description or level area.
 */
#include "ui/sinav_programi/pdf_secim_penceresi.h"

#include "arayuz/pencere_kiti/pencere_kiti.h"
#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "arayuz/pencere_kiti/is_kilidi.h"
#include "servisler/cizelge_cikti/cizelge_cikti.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

// A level is the trimmed text before the first '-', or the whole trimmed name if there is no dash.
// Empty and repeated levels are skipped. For "10-A", "9-B", "10-C", "Hazırlık" the result is "9",
// "10", "Hazırlık".
QStringList SecimliPdfPopup::seviye_listesi_kur(const std::vector<std::string>& siniflar) {
    QStringList sayili, diger;
    for (const auto& s : siniflar) {
        const QString a = QString::fromStdString(s);
        const QString sev = (a.contains('-') ? a.section('-', 0, 0) : a).trimmed();
        if (sev.isEmpty() || sayili.contains(sev) || diger.contains(sev)) continue;
        // Only levels made entirely of digits count as numeric; something like "9A" goes to the
        // unsorted tail in first-seen order.
        bool sayi = !sev.isEmpty() && std::all_of(sev.begin(), sev.end(), [](QChar c) { return c.isDigit(); });
        (sayi ? sayili : diger) << sev;
    }
    // Sorting is by numeric value rather than text, so "9" comes before "10". A stable sort keeps
    // first-seen order for equal values such as "09" and "9".
    std::stable_sort(sayili.begin(), sayili.end(), [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
    return sayili + diger;
}

// The parent is the master's top-level window, not the master widget itself. The schedule, class
// list and name are moved into members, so the popup works on its own copies.
SecimliPdfPopup::SecimliPdfPopup(QWidget* master, std::vector<TakvimOturumu> schedule, std::vector<std::string> siniflar,
                                 std::string adi)
    : AkilliToplevel(master ? master->window() : nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      current_schedule(std::move(schedule)),
      tum_siniflar(std::move(siniflar)),
      program_adi(std::move(adi)) {
    setObjectName(QStringLiteral("SecimliPdfPopup"));
    setWindowTitle(QStringLiteral("Seçimli PDF Hazırla"));
    setModal(true);
    // Closing deletes the popup, so the pointer returned by `pdf_secim_penceresi_ac` must not be
    // used after the window has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Yalnız kavisli çerçeve görünür (Windows'taki saydam anahtar rengin karşılığı).
    arka_plan_boyansin(false);
    kavisli_kenar(10);
    // The level list is built before the checkboxes. `seviye_kutulari[i]` belongs to
    // `seviye_listesi[i]`, and `secilen_seviyeler` depends on that index match.
    seviye_listesi = seviye_listesi_kur(tum_siniflar);

    auto* dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    main_frame = new QFrame(this);
    main_frame->setObjectName(QStringLiteral("main_frame"));
    renkler::gorunum_degisince(main_frame, [this] {
        main_frame->setStyleSheet(QStringLiteral("QFrame#main_frame{background:%1;border:2px solid %2;border-radius:10px;}")
                                      .arg(renkler::ad(renkler::RENK_POPUP_ARKAPLAN), renkler::ad(renkler::RENK_POPUP_CERCEVE)));
    });
    dis->addWidget(main_frame);
    auto* v = new QVBoxLayout(main_frame);
    v->setContentsMargins(10, 14, 10, 14);
    v->setSpacing(8);
    auto metin_rengi = [](QWidget* w) {
        renkler::gorunum_degisince(w, [w] {
            w->setStyleSheet(QStringLiteral("QWidget{color:%1;background:transparent;border:none;}"
                                            "QCheckBox::indicator{width:18px;height:18px;border:2px solid #1f538d;border-radius:4px;}"
                                            "QCheckBox::indicator:checked{background:#1f538d;}")
                                 .arg(renkler::ad(renkler::RENK_METIN_ANA)));
        });
    };
    // Logo çerçevenin sol üstünde, içeriğin üstünde; yoksa sessizce atlanır.
    QPixmap logo(kaynak_yolunu_bul(QStringLiteral("assets/tovalin_logo.png")));
    const bool logo_var = !logo.isNull();
    // When the logo image cannot be loaded, no label is created and the title row below gets no
    // side margins.
    if (logo_var) {
        auto* l = new QLabel(main_frame);
        l->setObjectName(QStringLiteral("logo"));
        l->setPixmap(logo.scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // The logo is placed by absolute geometry outside the layout. `raise` keeps it drawn above
        // the layout's children.
        l->setGeometry(12, 12, 30, 30);
        l->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
        l->raise();
    }
    auto* baslik_satiri = new QHBoxLayout;
    auto* simge = new QLabel(main_frame);
    simge->setObjectName(QStringLiteral("baslik_simgesi"));
    kit::resmi_bagla(simge, ikon_uret(QString(QChar(0xEA90)), 18, 24, IkonRengi(renkler::RENK_METIN_ANA)));
    simge->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    auto* baslik = new QLabel(QStringLiteral(" PDF Hazırlama Seçenekleri"), main_frame);
    baslik->setFont(kit::yazi_tipi(20, true));
    metin_rengi(baslik);
    // Başlık satırı logonun sütununa girmez (simge logonun altında kalmasın):
    // logo varsa iki yanda logonun genişliği (x 12 + 30) ve 6 px ara boşluk
    // kadar yer ayrılır; başlık yine ortada durur.
    if (logo_var) {
        // 12 + 30 + 6 - 10 = 38 px on both sides. Because the margins are symmetric, the stretches
        // still centre the title.
        const int ayrilan = 12 + 30 + 6 - 10;   // çerçevenin 10 px iç kenarı zaten var
        baslik_satiri->setContentsMargins(ayrilan, 0, ayrilan, 0);
    }
    baslik_satiri->addStretch(1);
    baslik_satiri->addWidget(simge);
    baslik_satiri->addWidget(baslik);
    baslik_satiri->addStretch(1);
    v->addLayout(baslik_satiri);
    auto* aciklama = new QLabel(QStringLiteral("Lütfen PDF'e dahil edilecek sınıf seviyelerini seçin. Sadece seçtiğiniz seviyeler "
                                               "dosyaya işlenecek ve sütun genişlikleri bu sayılara göre orantılı şekilde ayarlanacaktır."),
                                main_frame);
    aciklama->setFont(kit::yazi_tipi(17));
    aciklama->setWordWrap(true);
    aciklama->setFixedWidth(250);
    aciklama->setAlignment(Qt::AlignCenter);
    // The label has a fixed 250 px width and word wrap. Reserving `heightForWidth(250)` keeps
    // every wrapped line from being clipped.
    aciklama->setMinimumHeight(aciklama->heightForWidth(250));
    metin_rengi(aciklama);
    v->addWidget(aciklama, 0, Qt::AlignHCenter);
    auto* ust = new QHBoxLayout;
    auto* tumu = new QPushButton(QStringLiteral("Tümünü Seç"), main_frame);
    tumu->setFixedHeight(26);
    tumu->setStyleSheet(kit::buton_stili(QStringLiteral("#333"), QStringLiteral("#222"), QStringLiteral("white"), 6, 15, false) +
                        QStringLiteral("QPushButton{padding:0px 6px;}"));
    // The width is at least 85 px, or the text's size hint if that is larger.
    tumu->setMinimumWidth(std::max(85, tumu->sizeHint().width()));
    chk_renkli = new QCheckBox(QStringLiteral("Renkli"), main_frame);
    chk_renkli->setFont(kit::yazi_tipi(16, true));
    metin_rengi(chk_renkli);
    // Any stored value other than "on", including the "off" default, leaves the box unchecked.
    // This runs before the `toggled` connection, so the initial state is not written back.
    chk_renkli->setChecked(ayar_getir("pdf_renkli_cikti", "off") == "on");
    auto* temizle = new QPushButton(QStringLiteral("Temizle"), main_frame);
    temizle->setStyleSheet(tumu->styleSheet());
    temizle->setFixedHeight(26);
    temizle->setMinimumWidth(std::max(75, temizle->sizeHint().width()));
    ust->addStretch(1);
    ust->addWidget(tumu);
    ust->addWidget(chk_renkli);
    ust->addWidget(temizle);
    ust->addStretch(1);
    v->addLayout(ust);
    auto* sev = new QFrame(main_frame);
    sev->setObjectName(QStringLiteral("seviye_cercevesi"));
    renkler::gorunum_degisince(sev, [sev] {
        sev->setStyleSheet(QStringLiteral("QFrame#seviye_cercevesi{background:%1;border-radius:8px;}").arg(renkler::ad(renkler::RENK_ANA_ARKAPLAN)));
    });
    auto* g = new QGridLayout(sev);
    g->setHorizontalSpacing(24);
    g->setVerticalSpacing(10);
    for (int i = 0; i < seviye_listesi.size(); ++i) {
        auto* cb = new QCheckBox(seviye_listesi[i] + QStringLiteral(". Sınıflar"), sev);
        cb->setFont(kit::yazi_tipi(16, true));
        metin_rengi(cb);
        // Two checkboxes per row: box i goes to row i / 2, column i % 2. With five levels, rows
        // 0–2 are used and the last row holds one box.
        g->addWidget(cb, i / 2, i % 2, Qt::AlignLeft);
        seviye_kutulari.push_back(cb);
    }
    v->addWidget(sev);
    auto* alt = new QHBoxLayout;
    auto* olustur = btn_olustur = new QPushButton(QStringLiteral("PDF Oluştur"), main_frame);
    olustur->setFixedSize(120, 32);
    olustur->setStyleSheet(kit::buton_stili(QStringLiteral("#2fa572"), QStringLiteral("#217a54"), QStringLiteral("white"), 6, 16, true));
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), main_frame);
    kapat->setFixedSize(80, 32);
    kapat->setStyleSheet(kit::buton_stili(QStringLiteral("#ae3a3a"), QStringLiteral("#8c2e2e"), QStringLiteral("white"), 6, 15, true));
    alt->addStretch(1);
    alt->addWidget(olustur);
    alt->addWidget(kapat);
    alt->addStretch(1);
    v->addLayout(alt);

    connect(tumu, &QPushButton::clicked, this, [this] { tumunu_sec(); });
    connect(temizle, &QPushButton::clicked, this, [this] { secimleri_kaldir(); });
    // The preference is saved on every toggle, whether or not a PDF is produced. If the save
    // fails, the checkbox keeps its new state and only an error box appears.
    connect(chk_renkli, &QCheckBox::toggled, this, [](bool on) {
        try {
            ayar_kaydet("pdf_renkli_cikti", std::string(on ? "on" : "off"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pdf_renkli_cikti yazılamadı: %s\n", e.what());
            hata_goster(QStringLiteral("Hata"), QStringLiteral("Renkli çıktı tercihi kaydedilemedi:\n") + QString::fromUtf8(e.what()));
        }
    });
    connect(olustur, &QPushButton::clicked, this, [this] { pdf_olustur(); });
    connect(kapat, &QPushButton::clicked, this, [this] { close(); });
    // Buttons and checkboxes are not filtered, so pressing them never starts a window drag.
    for (QWidget* w : std::initializer_list<QWidget*>{main_frame, baslik, aciklama, sev}) w->installEventFilter(this);

    adjustSize();
    const QSize b = main_frame->sizeHint();
    // The window is 30 px taller than the frame's size hint. The move below centres it on the
    // primary screen's size, using that same height.
    resize(b.width(), b.height() + 30);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.width() / 2 - b.width() / 2, r.height() / 2 - (b.height() + 30) / 2);
    }
}

// Walks the checkboxes by index and returns the levels of the checked ones in list order.
QStringList SecimliPdfPopup::secilen_seviyeler() const {
    QStringList l;
    for (size_t i = 0; i < seviye_kutulari.size(); ++i)
        if (seviye_kutulari[i]->isChecked()) l << seviye_listesi[static_cast<int>(i)];
    return l;
}

void SecimliPdfPopup::tumunu_sec() {
    for (auto* cb : seviye_kutulari) cb->setChecked(true);
}

void SecimliPdfPopup::secimleri_kaldir() {
    for (auto* cb : seviye_kutulari) cb->setChecked(false);
}

void SecimliPdfPopup::pdf_olustur() {
    // PDF yazılırken gelen tıklamalar (çift tıklama) ikinci bir baskı başlatmaz.
    const auto kilit = kit::is_kilidi_al(btn_olustur);
    // With no button there is no lock to take and creation goes ahead. With a button, a second
    // click during a run fails to get the lock and returns.
    if (btn_olustur && !kilit) return;
    if (secilen_seviyeler().isEmpty()) {
        uyari_goster(QStringLiteral("Seçim Yapılmadı"), QStringLiteral("Lütfen PDF'e dahil edilecek en az bir sınıf seviyesi seçin!"));
        return;
    }
    std::vector<std::string> seviyeler;
    // Each selected level is converted to std::string for the producer. An empty selection has
    // already returned with a warning.
    for (const QString& s : secilen_seviyeler()) seviyeler.push_back(s.toStdString());
    std::string yol;
    try {
        // A producer exception shows an error box and the file viewer is not opened. The popup
        // stays open in both outcomes.
        yol = cizelge_cikti_uretici(current_schedule, tum_siniflar, program_adi, seviyeler, chk_renkli->isChecked());
    } catch (const std::exception& e) {
        hata_goster(QStringLiteral("Hata Oluştu"), QStringLiteral("PDF üretilirken hata oluştu:\n") + QString::fromStdString(e.what()));
        return;
    }
    // Dosya yazıldı: görüntüleyici başlatılamazsa bütün üreticilerin ortak
    // iletisi (dosya kaydedildi, yeri, otomatik açılamadı); hata kutusu değil.
    ac_pdf_dosyasi(yol);
}

bool SecimliPdfPopup::eventFilter(QObject* nesne, QEvent* olay) {
    if (olay->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(olay);
        // The press position is stored relative to the widget that received the event.
        if (me->button() == Qt::LeftButton) pencere_konumu_ = me->position().toPoint();
    } else if (olay->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(olay);
        // While the left button is held, the window moves by the cursor's offset from the stored
        // press point. The event is still passed on below, so child widgets behave as usual.
        if (me->buttons() & Qt::LeftButton) move(pos() + me->position().toPoint() - pencere_konumu_);
    }
    return AkilliToplevel::eventFilter(nesne, olay);
}

SecimliPdfPopup* pdf_secim_penceresi_ac(QWidget* master, const std::vector<TakvimOturumu>& current_schedule,
                                        const std::vector<std::string>& tum_siniflar, const std::string& program_adi) {
    // The popup is modal and deletes itself on close. The caller gets the pointer only for
    // immediate use.
    auto* p = new SecimliPdfPopup(master, current_schedule, tum_siniflar, program_adi);
    p->show();
    return p;
}
