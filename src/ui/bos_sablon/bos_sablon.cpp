#include "ui/bos_sablon/bos_sablon.h"

#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "servisler/form_taslagi/form_taslagi.h"
#include "ui/renkler/renkler.h"
#include "ui/salon_tasarim/salon_tasarim.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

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

void form_taslagi_hazirla() {
    const FormTaslagiSonucu sonuc = form_taslagi_olustur();
    if (sonuc.salon_yok) {
        uyari_goster(QStringLiteral("Uyarı"), QStringLiteral("Sistemde şablonu oluşturulacak salon bulunamadı."));
        return;
    }
    // Görüntüleyici başlatılamazsa bütün üreticilerin ortak iletisi gösterilir.
    ac_pdf_dosyasi(sonuc.dosya_yolu);
    basari_bildirimi(QStringLiteral("Tüm salonlar için boş oturma planı şablonları oluşturuldu.\n\nDosya, Arşiv klasörüne '") +
                     QString::fromStdString(sonuc.dosya_yolu) + QStringLiteral("' adıyla kaydedildi."));
}

// Salon tasarım ekranının "Boş Şablonları Yazdır (PDF)" butonu bu işlevi çağırır.
static const bool kanca_kuruldu = [] {
    bos_sablon_kancasi_kur([] { form_taslagi_hazirla(); });
    return true;
}();
