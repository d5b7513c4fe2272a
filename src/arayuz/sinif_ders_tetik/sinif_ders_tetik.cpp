#include "arayuz/sinif_ders_tetik/sinif_ders_tetik.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/ice_aktarma.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "servisler/ders_plani_okuyucu/ders_plani_okuyucu.h"
#include "servisler/serbest_plan_okuyucu/serbest_plan_okuyucu.h"
#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <QPointer>
#include <QWidget>

#include <iostream>
#include <new>
#include <stdexcept>
#include <utility>

namespace sinif_ders_tetik {

namespace {

const char* const EKSIK_OGRENCI =
    "SİSTEMDE KAYITLI ÖĞRENCİ BULUNAMADI!\n\nDers programını (PDF) yüklemeden önce lütfen '1. ADIM' olan e-Okul "
    "Sınıf Listesi (Öğrenci) dosyasını sisteme yükleyiniz.";

// Tanımlamalar ekranı hâlâ varsa durum kartlarını yeniler.
void panoyu_yenile(const QPointer<QObject>& pano_kaydi) {
    if (TanimlamaPanosu* pano = tanimlama_panosu(pano_kaydi)) pano->kartlari_yenile();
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
    } catch (const pdf_okuma::OkumaSiniriAsildi&) {
        // Okuma sınırı (sayfa ya da dosya bütçesi, okuyucunun süresi ya da
        // belleği) dosyanın kendisinindir, düzeninin değil: ikinci okuyucu da
        // aynı yere takılırdı. Red hemen sonuçtur.
        throw;
    } catch (const okuma_sureci::OkumaDurduruldu&) {
        // Program kapanıyor: ikinci okuyucu denenmez.
        throw;
    } catch (const okuma_sureci::YazilanDosya&) {
        // Dosya okunurken değişti ya da henüz yazılıyor: ikinci okuyucu onun
        // başka bir halini okurdu. Kullanıcı nedeni görür.
        throw;
    } catch (const std::bad_alloc&) {
        // Bellek yetmezliği de dosyanın düzeniyle ilgili değildir.
        throw;
    } catch (const std::exception& e) {
        // Veritabanının arızası (dolu disk, kilit) dosyanın biçimiyle ilgili değildir.
        if (ariza::depolama_arizasi(e) != ariza::Tur::Yok) throw;
        // Bilerek yok sayılır: e-Okul okuyucusunun hatası bildirilmez, ikinci okuyucu denenir.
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
        // Bilerek yok sayılır: sayım yapılamazsa içe aktarma yine de sürer.
        std::cout << "Öğrenci sayısı okunamadı: " << e.what() << std::endl;
    }

    // 2. Dosya.
    const QString yol = kit::acilacak_dosyayi_sec(
        ana, {QStringLiteral("eokul"), QStringLiteral("Sınıf Ders Programı Seçin (PDF)"), QStringLiteral("PDF (*.pdf)"), {}});
    if (yol.isEmpty()) return;

    // 3. İşçi iş parçacığı (widget'lara dokunmaz); modal ilerleme penceresi
    // açık, düğmenin kilidi sonuca kadar tutulur. Modal pencere açıkken ekran
    // değişemez: sonuçta tazelenecek olan şimdiki tanımlamalar ekranıdır.
    // Veritabanının arızası (dolu disk, başka programın kilidi) PDF'in hatası
    // sayılmaz: işçi onu kendi metniyle döndürür (ilk değer false).
    const QPointer<QObject> pano = baglam.tanimlama_panosu;
    // Hata kutusu; kartlar veritabanının o anki hâlini göstersin (hatada da).
    auto hatayi_goster = [pano](const QString& metin) {
        try {
            hata_goster(QStringLiteral("Hata"), metin);
        } catch (const std::exception& e) {
            // Bilerek yok sayılır: gösterilemeyen hata yeniden kutuyla gösterilemez.
            std::cout << "Ders programı hatası gösterilemedi: " << e.what() << std::endl;
        }
        try {
            panoyu_yenile(pano);
        } catch (const std::exception& e) {
            // Bilerek yok sayılır: ekran kendi okuma hatasını kendisi gösterir.
            std::cout << "Tanımlamalar ekranı yenilenemedi: " << e.what() << std::endl;
        }
    };
    const std::string dosya = yol.toStdString();
    kit::ice_aktarmayi_baslat<std::pair<bool, std::string>>(
        ana,
        kit::ice_aktarma_penceresi(
            QStringLiteral("Ders Programı Çözümleniyor...\nBu işlem müfredat, öğretmen ve dersleri senkronize eder.")),
        [dosya]() -> std::pair<bool, std::string> {
            try {
                return {true, programi_cozumle(dosya)};
            } catch (const std::exception& e) {
                std::string vt_metni = ariza::ice_aktarma_veritabani_metni(e);
                if (vt_metni.empty()) throw;
                return {false, std::move(vt_metni)};
            }
        },
        [pano, hatayi_goster](std::pair<bool, std::string> sonuc) {
            if (!sonuc.first) {
                hatayi_goster(QString::fromStdString(sonuc.second));
                return;
            }
            try {
                bilgi_goster(QStringLiteral("Başarılı"), QString::fromStdString(sonuc.second), QStringLiteral("left"));
                panoyu_yenile(pano);
            } catch (const std::exception& e) {
                // Bilerek yok sayılır: gösterilemeyen sonuç yeniden kutuyla gösterilemez.
                std::cout << "Ders programı sonucu gösterilemedi: " << e.what() << std::endl;
            }
        },
        [hatayi_goster](const QString& hata) { hatayi_goster(QStringLiteral("PDF çözümleme hatası:\n") + hata); });
}

}  // namespace sinif_ders_tetik

namespace {

const bool kayit = kanca_kaydet("sinif_ders_tetikle", [](EkranBaglami& b) {
    try {
        sinif_ders_tetik::buton_sinif_ders_tetikle(b);
    } catch (const std::exception& e) {
        std::cout << "Ders programı içe aktarma başlatılamadı: " << e.what() << std::endl;
        hata_goster(QStringLiteral("Hata"),
                    QStringLiteral("Ders programı içe aktarma başlatılamadı:\n") +
                        QString::fromStdString(arka_plan::hata_metni(e)));
    }
});

}  // namespace
