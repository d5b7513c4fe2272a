/*
 * Draws the exam calendar grid onto four TakvimTuvali canvases: the corner, the class header row,
 * the date/time column and the main cells. takvimi_ciz clears every canvas, adds one item per box,
 * and then sets each canvas's region and background. Colours come from the palettes in PALETLER,
 * chosen per class level. Cell text is fitted by hucre_metnini_sigdir, which uses
 * wrap_text_manually to pick a font size and line breaks. The "+ Yeni Satır" frame built by
 * satir_ekle_cercevesi_kur is placed under the last row of the left canvas.
 */
#include "ui/sinav_programi/takvim_cizici.h"

#include "arayuz/pencere_kiti/girdisiz_olaylar.h"
#include "arayuz/pencere_kiti/tema.h"
#include "servisler/cizelge_cikti/paletler.h"
#include "arayuz/renkler/renkler.h"
#include "ui/sinav_programi/takvim_tuvali.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

// Takvim PDF'iyle aynı paletler (servisler/cizelge_cikti/paletler.h), aynı sırayla.
const std::vector<std::pair<QString, QStringList>> PALETLER = [] {
    std::vector<std::pair<QString, QStringList>> l;
    for (const auto& [ad, renkler_] : paletler::PALETLER) {
        QStringList r;
        for (const auto& renk : renkler_) r << QString::fromStdString(renk);
        l.emplace_back(QString::fromStdString(ad), r);
    }
    return l;
}();

// Linear search by exact name. An unmatched name returns the colours of the first palette, so
// callers always get a list.
const QStringList& palet_renkleri(const QString& ad) {
    for (const auto& [isim, renkler_] : PALETLER)
        if (isim == ad) return renkler_;
    return PALETLER.front().second;
}

// Splits on '\n' into paragraphs, then splits each paragraph on single spaces and fills lines
// greedily. A word longer than the limit stays whole on its own line. Consecutive spaces give
// empty words, so they keep their extra space. Example with limit 5: "ab cd ef" gives "ab cd" and
// "ef".
std::vector<std::string> wrap_text_manually(const std::string& text, int max_chars_per_line) {
    // Uzunluklar karakter sayısıdır (UTF-8 baytı değil).
    auto uzunluk = [](const std::string& s) {
        return static_cast<int>(QString::fromStdString(s).size());
    };
    std::vector<std::string> satirlar;
    size_t bas = 0;
    // The condition uses <= so that text after the last newline, or an empty tail, is still
    // processed. The loop ends through the break once a paragraph reaches the end of the text.
    while (bas <= text.size()) {
        size_t son = text.find('\n', bas);
        if (son == std::string::npos) son = text.size();
        const std::string acik = text.substr(bas, son - bas);
        std::vector<std::string> kelimeler;
        size_t k = 0;
        while (true) {
            size_t b = acik.find(' ', k);
            kelimeler.push_back(acik.substr(k, b == std::string::npos ? std::string::npos : b - k));
            if (b == std::string::npos) break;
            k = b + 1;
        }
        std::string satir;
        bool ilk = true;
        for (const auto& w : kelimeler) {
            if (ilk) {
                satir = w;
                ilk = false;
            } else if (uzunluk(satir) + 1 + uzunluk(w) <= max_chars_per_line) {
                satir += " " + w;
            } else {
                satirlar.push_back(satir);
                satir = w;
            }
        }
        // An empty paragraph leaves satir empty, so blank lines produce no output line.
        if (!satir.empty()) satirlar.push_back(satir);
        if (son == text.size()) break;
        bas = son + 1;
    }
    return satirlar;
}

// Tries font sizes from the largest down to the smallest allowed. It estimates glyph width as
// 0.8·f, line height as 1.5·f, and leaves 8 px of padding. Example with z=1, c=115, r=80: sizes
// run 9..3; at f=9 the limit is (107/7.2)=14 chars and up to 5 lines fit (5·13.5=67.5 ≤ 72).
std::pair<int, QString> hucre_metnini_sigdir(const QString& metin, int c, int r, double z) {
    const int en_buyuk = std::max(6, static_cast<int>(9 * z));
    const int en_kucuk = std::max(3, static_cast<int>(3 * z));
    QString duz = metin;
    duz.replace('\n', ' ');
    int en_uzun = 0;
    // The longest word must fit on one line at the tried size, because wrapping never breaks
    // words.
    for (const QString& w : duz.split(' ', Qt::SkipEmptyParts)) en_uzun = std::max<int>(en_uzun, w.size());
    for (int f = en_buyuk; f >= en_kucuk; --f) {
        const double kg = 0.8 * f;
        if (en_uzun * kg > c - 8) continue;
        const int sinir = std::max(1, static_cast<int>((c - 8) / kg));
        const auto satirlar = wrap_text_manually(metin.toStdString(), sinir);
        if (satirlar.size() * 1.5 * f <= r - 8) {
            QStringList l;
            for (const auto& s : satirlar) l << QString::fromStdString(s);
            return {f, l.join('\n')};
        }
    }
    // When nothing fits, the smallest size is returned with the original, unwrapped text.
    return {en_kucuk, metin};
}

QWidget* satir_ekle_cercevesi_kur(TakvimTuvali* left_canvas, std::function<void()> tiklaninca) {
    // The frame is a child of the left canvas. takvimi_ciz later positions it and finds the button
    // inside it with findChild.
    auto* cerceve = new QWidget(left_canvas);
    cerceve->setObjectName(QStringLiteral("add_frame"));
    auto* b = new QPushButton(QStringLiteral("+ Yeni Satır"), cerceve);
    b->setObjectName(QStringLiteral("btn_yeni_satir"));
    b->setStyleSheet(QStringLiteral("QPushButton{background:#2b9348;color:white;border:none;border-radius:0px;"
                                    "font-family:%1;font-size:15px;font-weight:bold;}"
                                    "QPushButton:hover{background:#217a3a;}")
                         .arg(kit::yazi_ailesi_css()));
    b->setCursor(Qt::PointingHandCursor);
    // The frame is the connection's context object, so the callback is no longer invoked once the
    // frame is destroyed.
    QObject::connect(b, &QPushButton::clicked, cerceve, std::move(tiklaninca));
    return cerceve;
}

std::optional<TakvimOlculeri> takvimi_ciz(const std::vector<TakvimOturumu>& oturumlar,
                                          const std::vector<std::string>& tum_siniflar, const TakvimIzgarasi& ui,
                                          const TakvimGorunumu& gorunum, QWidget* add_frame) {
    // An empty session list leaves every canvas untouched.
    if (oturumlar.empty()) return std::nullopt;
    const double z = gorunum.zoom_factor;
    // Fixed base sizes for windowed mode. Fullscreen derives them from the container width
    // instead.
    int taban_t = 120, taban_c = 115, taban_r = 80;
    if (gorunum.is_fullscreen) {
        kit::girdisiz_olaylari_isle();
        int uygun = ui.table_container->width() - 25;
        // A width below 100 is treated as not yet laid out, and 1000 is used instead.
        if (uygun < 100) uygun = 1000;
        const int n = std::max<int>(1, static_cast<int>(tum_siniflar.size()));
        // Example with uygun=1000 and 8 classes: taban_t=max(90,80)=90,
        // taban_c=max(75,910/8=113)=113, taban_r=101.
        taban_t = std::max(90, static_cast<int>(0.08 * uygun));
        taban_c = std::max(75, static_cast<int>((uygun - taban_t) / n));
        taban_r = static_cast<int>(0.9 * taban_c);
    }
    // Every box size is scaled by the zoom after the base sizes are chosen.
    const int t = static_cast<int>(taban_t * z), c = static_cast<int>(taban_c * z), r = static_cast<int>(taban_r * z);
    const int h = static_cast<int>(50 * z);
    // The header font is clamped to 11–14. It follows the column width (c/8) in fullscreen and the
    // zoom otherwise.
    const int fs = gorunum.is_fullscreen ? std::max(11, std::min(14, c / 8))
                                    : std::max(11, std::min(14, static_cast<int>(12 * z)));
    ui.top_left_canvas->setFixedSize(t, h);
    ui.header_canvas->setFixedHeight(h);
    ui.left_canvas->setFixedWidth(t);

    using namespace renkler;
    const QColor baslik_bg = renk(RENK_TAKVIM_BASLIK_ARKAPLAN), baslik_fg = renk(RENK_TAKVIM_BASLIK_METIN);
    const QColor cizgi = renk(RENK_TAKVIM_CIZGI), kart = renk(RENK_KART), ana = renk(RENK_METIN_ANA),
                 sonuk = renk(RENK_METIN_SONUK);

    // Seviye renkleri: her yeni seviye paletin sıradaki rengini alır.
    const QStringList& palet = palet_renkleri(gorunum.palet);
    // All classes of one level share a colour. Levels take palette entries in order of first
    // appearance and wrap around. Example: "9-A", "9-B", "10-A" gives 9 the first colour and 10
    // the second.
    std::map<std::string, QColor> seviye_rengi;
    std::map<std::string, QColor> sinif_rengi;
    for (const auto& s : tum_siniflar) {
        // The level is the trimmed text before the first '-'. A name without '-' is its own level.
        std::string sev = QString::fromStdString(s.substr(0, s.find('-'))).trimmed().toStdString();
        auto it = seviye_rengi.find(sev);
        if (it == seviye_rengi.end())
            it = seviye_rengi.emplace(sev, QColor(palet[static_cast<int>(seviye_rengi.size()) % palet.size()])).first;
        sinif_rengi[s] = it->second;
    }

    // Clearing first keeps items from the previous draw from piling up, since every box below is
    // added anew.
    for (TakvimTuvali* tv : {ui.top_left_canvas, ui.header_canvas, ui.left_canvas, ui.main_canvas}) tv->temizle();

    ui.top_left_canvas->ekle({QRect(0, 0, t, h), baslik_bg, cizgi, QStringLiteral("Tarih / Saat"), baslik_fg, fs});
    const int sinif_sayisi = static_cast<int>(tum_siniflar.size());
    std::map<std::string, int> sutun;
    for (int i = 0; i < sinif_sayisi; ++i) {
        // emplace keeps the first column for a repeated class name.
        sutun.emplace(tum_siniflar[i], i);
        ui.header_canvas->ekle({QRect(i * c, 0, c, h), baslik_bg, cizgi,
                                QString::fromStdString(tum_siniflar[i]), baslik_fg, fs});
    }
    const int en_kucuk = std::max(3, static_cast<int>(3 * z));
    const int sarma = std::max(10, c - 8);
    const int satir_sayisi = static_cast<int>(oturumlar.size());
    // One list of course names per column, cleared and refilled for each row.
    std::vector<std::vector<QString>> hucre(sinif_sayisi);
    for (int j = 0; j < satir_sayisi; ++j) {
        const TakvimOturumu& o = oturumlar[j];
        const int y = j * r;
        ui.left_canvas->ekle({QRect(0, y, t, r), kart, cizgi,
                              QString::fromStdString(o.tarih + "\n" + o.saat), ana, fs});
        // A row with no exams gets a red "-" badge in the top-left of its date cell.
        if (o.events.empty()) {
            TakvimTuvali::Oge isaret{QRect(5, y + 5, 30, 30), QColor("#ae3a3a"), cizgi, QStringLiteral("-"),
                                     QColor("white"), 16};
            isaret.metin_merkezi = QPoint(20, y + 20);
            ui.left_canvas->ekle(isaret);
        }
        for (auto& v : hucre) v.clear();
        for (const auto& ev : o.events) {
            const QString ad = QString::fromStdString(ev.ders.ad);
            for (const auto& s : ev.siniflar) {
                auto it = sutun.find(s);
                // Classes that are missing from the header have no column and are silently not
                // shown.
                if (it == sutun.end()) continue;
                auto& liste = hucre[it->second];
                // A course appearing in several groups for the same class is listed only once in
                // that cell.
                if (std::find(liste.begin(), liste.end(), ad) == liste.end()) liste.push_back(ad);
            }
        }
        for (int i = 0; i < sinif_sayisi; ++i) {
            TakvimTuvali::Oge oge;
            oge.kutu = QRect(i * c, y, c, r);
            oge.cizgi = cizgi;
            oge.sarma = sarma;
            if (!hucre[i].empty()) {
                QStringList l(hucre[i].begin(), hucre[i].end());
                // Several courses in one cell are separated by a "&" line before fitting.
                auto [f, yazi] = hucre_metnini_sigdir(l.join(QStringLiteral("\n&\n")), c, r, z);
                oge.metin = yazi;
                oge.font_boyutu = f;
                oge.dolgu = sinif_rengi[tum_siniflar[i]];
                oge.yazi_rengi = QColor("#1a1a1a");
            } else {
                oge.metin = QStringLiteral("-");
                // Empty cells use the smallest zoomed font and the muted text colour.
                oge.font_boyutu = en_kucuk;
                oge.dolgu = kart;
                oge.yazi_rengi = sonuk;
            }
            ui.main_canvas->ekle(std::move(oge));
        }
    }

    if (add_frame) {
        // The frame sits directly under the last row and is 35 px tall. This matches the +35 added
        // to the region heights below.
        ui.left_canvas->pencere_yerlestir(add_frame, QPoint(0, satir_sayisi * r), QSize(t, 35));
        if (auto* b = add_frame->findChild<QPushButton*>()) b->setGeometry(0, 0, t, 35);
    }

    // Keeps the main and header regions at least 100 px wide even with no classes.
    const int genislik = std::max(sinif_sayisi * c, 100);
    ui.main_canvas->bolge_ayarla(QSize(genislik, satir_sayisi * r + 35));
    ui.header_canvas->bolge_ayarla(QSize(genislik, h));
    ui.left_canvas->bolge_ayarla(QSize(t, satir_sayisi * r + 35));
    for (TakvimTuvali* tv : {ui.top_left_canvas, ui.header_canvas, ui.left_canvas, ui.main_canvas}) {
        tv->arka_plan_ayarla(renk(RENK_ANA_ARKAPLAN));
        tv->update();
    }
    // Both font fields get the same header size fs.
    return TakvimOlculeri{t, c, r, fs, fs};
}
