#include "arayuz/sinif_ders_tetik/sinif_ders_tetik.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/is_kilidi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "servisler/ders_plani_okuyucu/ders_plani_okuyucu.h"
#include "servisler/serbest_plan_okuyucu/serbest_plan_okuyucu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <iostream>
#include <stdexcept>

namespace sinif_ders_tetik {

namespace {

const char* const EKSIK_OGRENCI =
    "SİSTEMDE KAYITLI ÖĞRENCİ BULUNAMADI!\n\nDers programını (PDF) yüklemeden önce lütfen '1. ADIM' olan e-Okul "
    "Sınıf Listesi (Öğrenci) dosyasını sisteme yükleyiniz.";

// Tanımlamalar ekranı hâlâ varsa durum kartlarını yeniler.
void panoyu_yenile(QWidget* ana_pencere) {
    if (!ana_pencere) return;
    if (QWidget* pano = ana_pencere->findChild<QWidget*>(QStringLiteral("ekran_ana_pano")))
        QMetaObject::invokeMethod(pano, "durumu_analiz_et", Qt::DirectConnection);
}

}  // namespace

std::string programi_cozumle(const std::string& dosya_yolu) {
    // Her okuyucu kendi sonucunu söyler: döndüyse onayladı; ProgramOkunamadi
    // ise dosyayı kendi düzeninde bulamadı; DersProgramiHatasi ise tanıyıp
    // reddetti. Onaylamayan okuyucu hiçbir şeyi değiştirmemiştir.

    // 1. e-Okul okuyucusu.
    try {
        std::string rapor = eokul_ders_programi_cozumle(dosya_yolu);
        if (rapor.find("e-Okul") == std::string::npos) {
            const std::string eski = "✅ İşlem Başarıyla Tamamlandı!";
            for (size_t k = rapor.find(eski); k != std::string::npos; k = rapor.find(eski, k))
                rapor.replace(k, eski.size(), "✅ e-Okul Ders Programı Başarıyla Çözümlendi!");
        }
        return rapor;
    } catch (const ders_programi::ProgramOkunamadi&) {
        // e-Okul düzeni değil: ikinci okuyucu denenir.
    } catch (const ders_programi::DersProgramiHatasi&) {
        // Dosyayı tanıdı ve reddetti (sınıf uyuşmazlığı): gerekçesi sonuçtur.
        throw;
    } catch (const std::exception& e) {
        std::cout << "e-Okul ders programı okunamadı, diğer biçim deneniyor: " << e.what() << std::endl;
    }
    // 2. Lejantlı okuyucu: reddi ve hatası olduğu gibi sonuçtur.
    try {
        return diger_ders_programi_cozumle(dosya_yolu);
    } catch (const ders_programi::ProgramOkunamadi&) {
        // 3.
        throw std::runtime_error("PDF dosyası ne e-Okul formatıyla ne de Diğer Ders Programı formatıyla eşleşmedi.");
    }
}

void buton_sinif_ders_tetikle(EkranBaglami& baglam) {
    QWidget* ana = baglam.ana_pencere;

    // 1. Önce öğrenciler; sayım yapılamazsa içe aktarma yine de sürer.
    try {
        if (ogrenci_kayitlari::ogrenci_sayisi() == 0) {
            uyari_goster(QStringLiteral("Eksik Veri"), QString::fromUtf8(EKSIK_OGRENCI));
            return;
        }
    } catch (const std::exception& e) {
        std::cout << "Öğrenci sayısı okunamadı: " << e.what() << std::endl;
    }

    // 2. Dosya.
    const QString yol = kit::acilacak_dosyayi_sec(
        ana, {QStringLiteral("eokul"), QStringLiteral("Sınıf Ders Programı Seçin (PDF)"), QStringLiteral("PDF (*.pdf)"), {}});
    if (yol.isEmpty()) return;

    // 3. Modal ilerleme penceresi.
    kit::IlerlemeAyarlari ayarlar;
    ayarlar.baslik = QStringLiteral("Lütfen Bekleyin");
    ayarlar.metin = QStringLiteral("Ders Programı Çözümleniyor...\nBu işlem müfredat, öğretmen ve dersleri senkronize eder.");
    ayarlar.cerceve = kit::IlerlemeCercevesi::Duz;
    ayarlar.cubuk = kit::IlerlemeCubugu::Belirsiz;
    ayarlar.modal = true;
    ayarlar.boyut = QSize(380, 150);
    ayarlar.yazi_boyutu = 11;
    QPointer<kit::IlerlemePenceresi> pencere(kit::ilerleme_penceresi(ana, ayarlar));
    QPointer<QWidget> ana_p(ana);

    // Pencere yok edilir; kutunun iç olay döngüsünde ertelenmiş silme beklemez.
    auto pencereyi_kapat = [pencere] {
        if (pencere) delete pencere.data();
    };

    // 4. İşçi iş parçacığı (widget'lara dokunmaz). Düğmenin kilidi sonuca kadar tutulur.
    const std::string dosya = yol.toStdString();
    const kit::IsKilidiTutamaci kilit = kit::suren_is_kilidi();
    const auto kilidi_birak = [kilit] {
        if (kilit) kilit->birak();
    };
    arka_plan::arka_planda_calistir(
        [dosya] { return programi_cozumle(dosya); }, ana,
        [pencereyi_kapat, ana_p, kilidi_birak](std::string rapor) {
            kilidi_birak();
            try {
                pencereyi_kapat();
                bilgi_goster(QStringLiteral("Başarılı"), QString::fromStdString(rapor), QStringLiteral("left"));
                panoyu_yenile(ana_p.data());
            } catch (const std::exception& e) {
                std::cout << "Ders programı sonucu gösterilemedi: " << e.what() << std::endl;
            }
        },
        [pencereyi_kapat, ana_p, kilidi_birak](const std::string& hata) {
            kilidi_birak();
            try {
                pencereyi_kapat();
                hata_goster(QStringLiteral("Hata"), QStringLiteral("PDF çözümleme hatası:\n") + QString::fromStdString(hata));
            } catch (const std::exception& e) {
                std::cout << "Ders programı hatası gösterilemedi: " << e.what() << std::endl;
            }
            // Kartlar veritabanının o anki hâlini göstersin (hatada da).
            try {
                panoyu_yenile(ana_p.data());
            } catch (const std::exception& e) {
                std::cout << "Tanımlamalar ekranı yenilenemedi: " << e.what() << std::endl;
            }
        });
}

}  // namespace sinif_ders_tetik

namespace {

const bool kayit = kanca_kaydet("sinif_ders_tetikle", [](EkranBaglami& b) {
    try {
        sinif_ders_tetik::buton_sinif_ders_tetikle(b);
    } catch (const std::exception& e) {
        std::cout << "Ders programı içe aktarma başlatılamadı: " << e.what() << std::endl;
    }
});

}  // namespace
