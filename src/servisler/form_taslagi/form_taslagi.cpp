#include "servisler/form_taslagi/form_taslagi.h"

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "platform/pdf_duzen/pdf_duzen.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "ui/renkler/renkler.h"
#include "ui/salon_tasarim/salon_tasarim.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

const QColor SIYAH(0, 0, 0);

pdf::ParagrafStili stil(const char* ad, const std::string& font, double boyut) {
    pdf::ParagrafStili s;
    s.ad = ad;
    s.font = font;
    s.boyut = boyut;
    s.hizalama = pdf::Hizalama::ORTA;
    return s;
}

// Tek salonun formu: başlık, masa/tahta bandı, 3 pt boşluk, ızgara.
std::vector<pdf::AkisPtr> salon_formu(const std::string& ad, const std::string& font_bold,
                                      const std::function<std::string(std::string_view)>& tr,
                                      const pdf::ParagrafStili& baslik, const pdf::ParagrafStili& desk,
                                      const pdf::ParagrafStili& seat) {
    static const std::array<const char*, 9> HARFLER = {"", "A", "B", "", "C", "D", "", "E", "F"};
    static const std::array<int, 6> COL_MAP = {1, 2, 4, 5, 7, 8};

    std::vector<std::vector<pdf::Hucre>> grid(8, std::vector<pdf::Hucre>(9, pdf::Hucre("")));
    for (int k = 0; k < 9; ++k)
        if (*HARFLER[k]) grid[0][k] = pdf::paragraf(HARFLER[k], seat);
    for (int r = 1; r <= 7; ++r) grid[r][0] = std::to_string(r);

    std::vector<pdf::Komut> ts;
    ts.push_back(pdf::Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA));
    ts.push_back(pdf::Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::ORTA));
    ts.push_back(pdf::Komut::font({0, 0}, {-1, -1}, font_bold));
    ts.push_back(pdf::Komut::font_boyutu({0, 0}, {-1, -1}, 7));
    for (int c : COL_MAP) {
        ts.push_back(pdf::Komut::arka_plan({c, 0}, {c, 0}, pdf::renk("#EAEAEA")));
        ts.push_back(pdf::Komut::kutu({c, 0}, {c, 0}, 0.5, SIYAH));
    }
    for (int r = 1; r <= 7; ++r)
        for (int c : COL_MAP) ts.push_back(pdf::Komut::kutu({c, r}, {c, r}, 0.5, SIYAH));

    auto t = pdf::tablo(std::move(grid), {12, 38, 38, 5, 38, 38, 5, 38, 38}, {14, 19, 19, 19, 19, 19, 19, 19});
    t->komutlar(ts);
    return {pdf::paragraf(pdf::kacis(tr(ad + " SINAV SALONU OTURMA PLANI")), baslik),
            pdf::paragraf(pdf::kacis(tr("ÖĞRETMEN MASASI / YAZI TAHTASI")), desk), pdf::bosluk(3, 1), t};
}

void basari_bildirimi(const QString& mesaj) {
    try {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) throw std::runtime_error("arayüz yok");
        auto* w = new AkilliToplevel(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        w->setObjectName(QStringLiteral("formTaslagiBildirimi"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowTitle(QStringLiteral("Başarılı"));
        QScreen* ekran = QGuiApplication::primaryScreen();
        const QPoint kose = ekran ? ekran->geometry().topLeft() : QPoint(0, 0);
        w->setGeometry(kose.x() + 20, kose.y() + 20, 380, 180);
        auto* duzen = new QVBoxLayout(w);
        duzen->setContentsMargins(10, 0, 10, 0);
        duzen->setSpacing(0);
        duzen->addSpacing(20);
        auto* ust = new QLabel(QStringLiteral("✅ Başarılı"), w);
        ust->setObjectName(QStringLiteral("bildirimBaslik"));
        ust->setFont(kit::yazi_tipi(14, true));
        ust->setStyleSheet(QStringLiteral("color: #2b9348; background: transparent;"));
        duzen->addWidget(ust, 0, Qt::AlignHCenter);
        duzen->addSpacing(5 + 10);
        auto* alt = new QLabel(mesaj, w);
        alt->setObjectName(QStringLiteral("bildirimMesaj"));
        alt->setTextFormat(Qt::PlainText);
        alt->setFont(kit::yazi_tipi(12));
        alt->setWordWrap(true);
        alt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        alt->setFixedWidth(340);
        // Varsayılan yazı rengi: temanın ana metin rengi (görünümü izler).
        renkler::gorunum_degisince(alt, [alt] {
            alt->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(renkler::ad(renkler::RENK_METIN_ANA)));
        });
        duzen->addWidget(alt, 0, Qt::AlignHCenter);
        duzen->addSpacing(10);
        duzen->addStretch(1);
        QPointer<AkilliToplevel> p(w);
        QTimer::singleShot(4000, w, [p] {
            if (p) p->deleteLater();
        });
        w->show();
        w->raise();
        w->repaint();
    } catch (...) {
        bilgi_goster(QStringLiteral("Başarılı"), mesaj);
    }
}

}  // namespace

std::string form_taslagi_dosya_yolu() {
    return QDir(QString::fromStdString(ARSIV_GENEL())).filePath(QStringLiteral("Bos_Salon_Planlari_Sablonu.pdf")).toStdString();
}

void form_taslagi_hazirla_servis() {
    const std::string dosya_adi = form_taslagi_dosya_yolu();
    pdf::Belge doc(dosya_adi, pdf::A4, pdf::KenarBosluklari{15, 15, 15, 15});

    // Fontlar: yalnız Windows'ta (sistemin Arial'ı varsa) "ArialTR"; başka her
    // yerde yerleşik Helvetica. İkisi de programla gelen Arimo yüzleriyle çizilir.
    std::string font_name = "Helvetica", font_bold = "Helvetica-Bold";
    if (isletim_sistemi_adi() == "Windows") {
        try {
            arial_yerine_kaydet({"C:\\Windows\\Fonts\\arial.ttf", "C:\\Windows\\Fonts\\arialbd.ttf"}, false);
            font_name = "ArialTR";
            font_bold = "ArialTR-Bold";
        } catch (...) {
        }
    }
    const auto tr = [font_name](std::string_view metin) { return tr_temizle(metin, font_name); };

    pdf::ParagrafStili salon_title_style = stil("STitle", font_bold, 8);
    salon_title_style.bosluk_sonra = 2;
    pdf::ParagrafStili desk_style = stil("Desk", font_bold, 7);
    desk_style.metin_rengi = SIYAH;
    desk_style.arka_plan = pdf::renk("#CCCCCC");
    desk_style.kenar_dolgusu = 2;
    pdf::ParagrafStili seat_style = stil("Seat", font_bold, 7);
    seat_style.metin_rengi = SIYAH;
    pdf::ParagrafStili note_style = stil("Note", font_bold, 10);
    note_style.metin_rengi = pdf::renk("#333333");
    note_style.bosluk_sonra = 15;

    std::vector<std::string> salonlar;
    for (const auto& s : siniflari_getir())
        if (!sablon_salon_mu(s.ad)) salonlar.push_back(s.ad);
    std::stable_sort(salonlar.begin(), salonlar.end(), [](const std::string& a, const std::string& b) {
        return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b);
    });

    std::vector<pdf::AkisPtr> elements;
    for (std::size_t i = 0, cift = 0; i < salonlar.size(); i += 2, ++cift) {
        if (cift % 4 == 0) {
            if (cift > 0) elements.push_back(pdf::sayfa_sonu());
            elements.push_back(pdf::paragraf(
                pdf::kacis(tr("Sıra olmayan yerlere çarpı (X) atarak Sınav Salonu Oturma Planlarını hazırlayabilirsiniz.")),
                note_style));
        }
        std::vector<pdf::Hucre> row_data;
        row_data.emplace_back(salon_formu(salonlar[i], font_bold, tr, salon_title_style, desk_style, seat_style));
        if (i + 1 < salonlar.size())
            row_data.emplace_back(salon_formu(salonlar[i + 1], font_bold, tr, salon_title_style, desk_style, seat_style));
        else
            row_data.emplace_back("");
        auto outer_table = pdf::tablo({row_data}, {280, 280});
        outer_table->komut(pdf::Komut::dikey_hizala({0, 0}, {-1, -1}, pdf::DikeyHizalama::UST))
            .komut(pdf::Komut::hizala({0, 0}, {-1, -1}, pdf::Hizalama::ORTA))
            .komut(pdf::Komut::sol_dolgu({0, 0}, {-1, -1}, 5))
            .komut(pdf::Komut::sag_dolgu({0, 0}, {-1, -1}, 5))
            .komut(pdf::Komut::ust_dolgu({0, 0}, {-1, -1}, 0))
            .komut(pdf::Komut::alt_dolgu({0, 0}, {-1, -1}, 0));
        elements.push_back(outer_table);
        elements.push_back(pdf::bosluk(15, 1));
    }

    if (elements.empty()) {
        uyari_goster(QStringLiteral("Uyarı"), QStringLiteral("Sistemde şablonu oluşturulacak salon bulunamadı."));
        return;
    }
    // Yazılamazsa (dosya başka programda açık, yazma izni yok, disk dolu ...)
    // pdf::PdfYazmaHatasi kendi Türkçe metniyle çağırana gider; eski dosya kalır.
    doc.olustur(elements);
    // Görüntüleyici başlatılamazsa bütün üreticilerin ortak iletisi gösterilir.
    ac_pdf_dosyasi(dosya_adi);
    basari_bildirimi(QStringLiteral("Tüm salonlar için boş oturma planı şablonları oluşturuldu.\n\nDosya, Arşiv klasörüne '") +
                     QString::fromStdString(dosya_adi) + QStringLiteral("' adıyla kaydedildi."));
}

// Salon tasarım ekranının "Boş Şablonları Yazdır (PDF)" butonu bu üreticiyi çağırır.
static const bool kanca_kuruldu = [] {
    bos_sablon_kancasi_kur([] { form_taslagi_hazirla_servis(); });
    return true;
}();
