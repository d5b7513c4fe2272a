#include "arayuz/sinif_ders_tetik/sinif_ders_tetik.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/is_kilidi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "platform/pdf_okuma/pdf_okuma.h"
#include "servisler/ders_plani_okuyucu/ders_plani_okuyucu.h"
#include "servisler/serbest_plan_okuyucu/serbest_plan_okuyucu.h"
#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <QPointer>
#include <QWidget>

#include <iostream>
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
    } catch (const pdf_okuma::SayfaSiniriAsildi&) {
        // Sayfa içeriği sınırı dosyanın kendisinindir, düzeninin değil: ikinci
        // okuyucu da aynı sayfada aynı sınıra takılırdı. Red hemen sonuçtur.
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
    // Modal pencere açıkken ekran değişemez: sonuçta tazelenecek olan şimdiki
    // tanımlamalar ekranıdır.
    const QPointer<QObject> pano = baglam.tanimlama_panosu;

    // Pencere yok edilir; kutunun iç olay döngüsünde ertelenmiş silme beklemez.
    auto pencereyi_kapat = [pencere] {
        if (pencere) delete pencere.data();
    };

    // Hata kutusu; kartlar veritabanının o anki hâlini göstersin (hatada da).
    auto hatayi_goster = [pencereyi_kapat, pano](const QString& metin) {
        try {
            pencereyi_kapat();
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

    // 4. İşçi iş parçacığı (widget'lara dokunmaz); düğmenin kilidi sonuca kadar
    // tutulur. Veritabanının arızası (dolu disk, başka programın kilidi) PDF'in
    // hatası sayılmaz: işçi onu kendi metniyle döndürür (ilk değer false).
    const std::string dosya = yol.toStdString();
    const kit::IsKilidiTutamaci kilit = kit::suren_is_kilidi();
    const auto kilidi_birak = [kilit] {
        if (kilit) kilit->birak();
    };
    arka_plan::arka_planda_calistir(
        [dosya]() -> std::pair<bool, std::string> {
            try {
                return {true, programi_cozumle(dosya)};
            } catch (const std::exception& e) {
                std::string vt_metni = ariza::ice_aktarma_veritabani_metni(e);
                if (vt_metni.empty()) throw;
                return {false, std::move(vt_metni)};
            }
        },
        ana,
        [pencereyi_kapat, pano, hatayi_goster, kilidi_birak](std::pair<bool, std::string> sonuc) {
            kilidi_birak();
            if (!sonuc.first) {
                hatayi_goster(QString::fromStdString(sonuc.second));
                return;
            }
            try {
                pencereyi_kapat();
                bilgi_goster(QStringLiteral("Başarılı"), QString::fromStdString(sonuc.second), QStringLiteral("left"));
                panoyu_yenile(pano);
            } catch (const std::exception& e) {
                // Bilerek yok sayılır: gösterilemeyen sonuç yeniden kutuyla gösterilemez.
                std::cout << "Ders programı sonucu gösterilemedi: " << e.what() << std::endl;
            }
        },
        [hatayi_goster, kilidi_birak](const std::string& hata) {
            kilidi_birak();
            hatayi_goster(QStringLiteral("PDF çözümleme hatası:\n") + QString::fromStdString(hata));
        });
}

}  // namespace sinif_ders_tetik

namespace {

const bool kayit = kanca_kaydet("sinif_ders_tetikle", [](EkranBaglami& b) {
    try {
        sinif_ders_tetik::buton_sinif_ders_tetikle(b);
    } catch (const std::exception& e) {
        std::cout << "Ders programı içe aktarma başlatılamadı: " << e.what() << std::endl;
        hata_goster(QStringLiteral("Hata"),
                    QStringLiteral("Ders programı içe aktarma başlatılamadı:\n") + QString::fromUtf8(e.what()));
    }
});

}  // namespace
