/*
 * Turns document producers' results into what the user sees. bildirim_gorunumu picks a colour and
 * symbol from words in the title. bildirim_penceresi_ac builds a topmost notification window that
 * deletes itself after a timer, and akilli_bildirim wraps it so nothing escapes. ac_pdf_dosyasi
 * starts the viewer without waiting and sends any failure through acilamadi_bildir.
 * belge_sonucunu_goster shows the notification first and then opens the written file; the two pdf_
 * functions feed a producer's result into it.
 */
#include "arayuz/belge_gosterimi/belge_gosterimi.h"

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "servisler/belge_basimevi/belge_ureticileri.h"
#include "arayuz/renkler/renkler.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>

BildirimGorunumu bildirim_gorunumu(const QString& baslik) {
    // Base case: a title containing "Başarılı" gets the green check; every other title gets the
    // red cross.
    BildirimGorunumu g = baslik.contains(QStringLiteral("Başarılı"))
                             ? BildirimGorunumu{QStringLiteral("#2b9348"), QStringLiteral("✅")}
                             : BildirimGorunumu{QStringLiteral("#ae3a3a"), QStringLiteral("❌")};
    // These words override the base case, with "Uyarı" taking priority. For example, "Başarılı
    // Bilgi" ends up blue ℹ️, and "Oturum Uyarısı" ends up amber ⚠️.
    if (baslik.contains(QStringLiteral("Bilgi")) || baslik.contains(QStringLiteral("Oturum")) ||
        baslik.contains(QStringLiteral("Uyarı"))) {
        g = baslik.contains(QStringLiteral("Uyarı")) ? BildirimGorunumu{QStringLiteral("#d48c00"), QStringLiteral("⚠️")}
                                                      : BildirimGorunumu{QStringLiteral("#1f538d"), QStringLiteral("ℹ️")};
    }
    return g;
}

void bildirim_penceresi_ac(const QString& baslik, const QString& mesaj, int sure, int yukseklik,
                           const QString& nesne_adi) {
    // Sıradan, dekorlu, kalıcı olmayan (modal/geçici değil) üst düzey pencere.
    auto* w = new AkilliToplevel(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    w->setObjectName(nesne_adi);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(baslik);
    // There may be no primary screen; the window then falls back to the origin, so it sits at (20,
    // 20).
    QScreen* ekran = QGuiApplication::primaryScreen();
    const QPoint kose = ekran ? ekran->geometry().topLeft() : QPoint(0, 0);
    w->setGeometry(kose.x() + 20, kose.y() + 20, 380, yukseklik);

    const BildirimGorunumu g = bildirim_gorunumu(baslik);
    auto* duzen = new QVBoxLayout(w);
    duzen->setContentsMargins(10, 0, 10, 0);
    duzen->setSpacing(0);
    duzen->addSpacing(20);
    auto* ust = new QLabel(w);
    ust->setObjectName(QStringLiteral("bildirimBaslik"));
    ust->setFont(kit::yazi_tipi(14, true));
    kit::sembollu_metin_ayarla(ust, g.sembol + QLatin1Char(' ') + baslik);
    kit::durum_rengi_bagla(ust, g.renk, renkler::RENK_ANA_ARKAPLAN);   // pencerenin zemininde okunur
    duzen->addWidget(ust, 0, Qt::AlignHCenter);
    duzen->addSpacing(5 + 10);
    auto* alt = new kit::SarmaliEtiket(mesaj, w);
    alt->setObjectName(QStringLiteral("bildirimMesaj"));
    alt->setTextFormat(Qt::PlainText);
    alt->setFont(kit::yazi_tipi(12));
    alt->setWordWrap(true);
    alt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // 340 px'e sarılır (uzun dosya yolu da); yüksekliği metnin tamamı kadar.
    alt->sigdir(340);
    alt->setFixedWidth(340);
    // Varsayılan yazı rengi: temanın ana metin rengi (görünümü izler).
    renkler::gorunum_degisince(alt, [alt] {
        alt->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(renkler::ad(renkler::RENK_METIN_ANA)));
    });
    duzen->addWidget(alt, 0, Qt::AlignHCenter);
    duzen->addSpacing(10);
    duzen->addStretch(1);
    // Metin verilen yüksekliğe sığmazsa pencere uzar: son sözler kesilmez.
    const int tam = kit::bildirim_yuksekligi(w, yukseklik);
    if (tam != yukseklik) w->setGeometry(kose.x() + 20, kose.y() + 20, 380, tam);

    // The timer is bound to w, so it is dropped if the window is closed early (WA_DeleteOnClose).
    // The QPointer also skips deleteLater on an already destroyed window.
    QPointer<AkilliToplevel> p(w);
    QTimer::singleShot(sure, w, [p] {
        if (p) p->deleteLater();
    });
    w->show();
    w->raise();
    w->repaint();   // hemen çizilsin
}

void akilli_bildirim(const QString& baslik, const QString& mesaj, int sure) {
    try {
        // Widgets need a QApplication; under a core-only application the notification is silently
        // skipped.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        bildirim_penceresi_ac(baslik, mesaj, sure, 200, QStringLiteral("akilliBildirim"));
    } catch (...) {
        // Bildirim gösterilemezse üretici yoluna devam eder.
    }
}

namespace {
// "PDF otomatik olarak açılamadı: " satırı ve, arayüz iş parçacığındaysa,
// dosyanın kaydedildiğini ve yerini söyleyen ortak ileti.
void acilamadi_bildir(const std::string& dosya_yolu, const std::string& hata) {
    std::cout << "PDF otomatik olarak açılamadı: " << hata << std::endl;
    auto* uygulama = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Widgets may only be created on the GUI thread. The viewer's failure callback can arrive
    // later, so off that thread only the console line is written.
    if (uygulama && QThread::currentThread() == uygulama->thread()) {
        try {
            uyari_goster(pdf_acilamadi_basligi(), pdf_acilamadi_mesaji(dosya_yolu));
        } catch (...) {
        }
    }
}
}  // namespace

bool ac_pdf_dosyasi(const std::string& dosya_yolu) {
    std::string hata;
    try {
        // Görüntüleyici beklenmez; kısa sürede hatayla biterse ileti sonradan,
        // olay döngüsünde gösterilir.
        pdf_dosyasini_ac(dosya_yolu, [dosya_yolu](const QString& neden) {
            acilamadi_bildir(dosya_yolu, neden.toStdString());
        });
        // True means only that the launch was started; a viewer that exits with an error later is
        // reported through the callback, not through this return value.
        return true;
    } catch (const std::exception& e) {
        hata = e.what();
    } catch (...) {
        hata = "bilinmeyen hata";
    }
    // Reached only when starting the viewer threw an exception; the same console line and box are
    // used as for a late failure.
    acilamadi_bildir(dosya_yolu, hata);
    return false;
}

void belge_sonucunu_goster(const BelgeSonucu& sonuc) {
    if (!sonuc.baslik.isEmpty()) akilli_bildirim(sonuc.baslik, sonuc.mesaj, sonuc.sure);
    // The notification is created before the viewer starts, so it appears even when opening fails.
    if (sonuc.yazildi()) ac_pdf_dosyasi(sonuc.pdf_yolu);
}

void pdf_plan_liste_hazirla(const DagitimKaydi& current_report_data, const std::string& current_report_name) {
    // Producer exceptions are not caught here; they reach the caller, and a result is shown only
    // if the producer returns.
    belge_sonucunu_goster(plan_liste_belgesi(current_report_data, current_report_name));
}

void pdf_yoklama_hazirla(const DagitimKaydi& current_report_data, const std::string& current_report_name) {
    belge_sonucunu_goster(yoklama_belgesi(current_report_data, current_report_name));
}
