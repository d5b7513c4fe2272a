/*
 * Generates empty seating-plan templates for the halls, opens the resulting PDF and reports
 * success. A static initializer hooks form_taslagi_hazirla to the hall design screen's button when
 * the code is loaded.
 */
#include "ui/bos_sablon/bos_sablon.h"

#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "servisler/form_taslagi/form_taslagi.h"
#include "ui/salon_tasarim/salon_tasarim.h"

#include <QApplication>

#include <stdexcept>

namespace {

void basari_bildirimi(const QString& mesaj) {
    try {
        // Without a QApplication, the throw jumps to the plain message box; any failure of the
        // notification window lands there too.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) throw std::runtime_error("arayüz yok");
        bildirim_penceresi_ac(QStringLiteral("Başarılı"), mesaj, 4000, 180, QStringLiteral("formTaslagiBildirimi"));
    } catch (...) {
        bilgi_goster(QStringLiteral("Başarılı"), mesaj);
    }
}

}  // namespace

void form_taslagi_hazirla() {
    const FormTaslagiSonucu sonuc = form_taslagi_olustur();
    // When there are no halls, no file is opened and no success is announced.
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
