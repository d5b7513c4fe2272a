/*
 * Implements the student-list import hook. The user picks an Excel/CSV or PDF file, and parsing
 * and writing run on a worker through kit::ice_aktarmayi_baslat. The result then comes back to the
 * UI thread to be shown. Database failures become a result value on the worker, so only file
 * errors reach the error callback. The definitions screen is tracked by QPointer and refreshed
 * only if it still exists after the message box closes.
 */
#include "arayuz/eokul_tetik/eokul_tetik.h"

#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/ice_aktarma.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"
#include "servisler/liste_tablo_okuyucu/liste_tablo_okuyucu.h"
#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QPointer>

#include <iostream>

namespace eokul_tetik {

namespace {

QString dosya_sec(QWidget* ust) {
    return kit::acilacak_dosyayi_sec(
        ust, {QStringLiteral("eokul"), QStringLiteral("e-Okul Sınıf Listesi Seçin"),
              QStringLiteral("Excel ve PDF (*.xlsx *.xls *.csv *.pdf);;Excel (*.xlsx *.xls *.csv);;PDF (*.pdf)"), {}});
}

}  // namespace

void buton_eokul_tetikle(EkranBaglami& baglam) {
    QString yol;
    try {
        // The file dialog may throw; catching it here keeps the error out of the Qt event loop.
        yol = dosya_sec(baglam.ana_pencere);
    } catch (const std::exception& e) {
        std::cout << "Dosya seçilemedi: " << e.what() << std::endl;
        hata_goster(QStringLiteral("Hata"), QStringLiteral("Dosya seçilemedi:\n") + QString::fromUtf8(e.what()));
        return;
    }
    // An empty path means the dialog was cancelled; no worker is started.
    if (yol.isEmpty()) return;
    const std::string dosya = yol.toStdString();
    // Case-insensitive, so "LISTE.PDF" selects the PDF parser and every other extension selects
    // the spreadsheet parser.
    const bool pdf = yol.toLower().endsWith(QStringLiteral(".pdf"));
    // Copied on the UI thread before the worker starts, so the result step reads a pointer that Qt
    // clears if the screen is destroyed in between.
    const QPointer<QObject> pano = baglam.tanimlama_panosu;
    // Okuma ve yazma işçide: dosya okunurken pencere canlıdır. Veritabanının
    // arızası (dolu disk, başka programın kilidi) dosyanın hatası sayılmaz:
    // işçi onu kendi metniyle döndürür.
    struct Sonuc {
        CozumlemeSonucu s;
        std::string vt_metni;
    };
    kit::ice_aktarmayi_baslat<Sonuc>(
        baglam.ana_pencere,
        kit::ice_aktarma_penceresi(QStringLiteral("Öğrenci Listesi Okunuyor...\nSınıflar ve öğrenciler sisteme aktarılıyor.")),
        [dosya, pdf]() -> Sonuc {
            try {
                return {pdf ? eokul_pdf_cozumle(dosya) : eokul_excel_cozumle(dosya), {}};
            } catch (const std::exception& e) {
                std::cout << "Öğrenci listesi içe aktarılamadı: " << e.what() << std::endl;
                std::string vt_metni = ariza::ice_aktarma_veritabani_metni(e);
                // Empty text means the error is not a database failure: it is rethrown so it
                // reaches the error callback as a file error.
                if (vt_metni.empty()) throw;
                // An empty parse result carrying the database text; the success callback shows
                // that text instead of the counts.
                return {{}, std::move(vt_metni)};
            }
        },
        [pano](Sonuc sonuc) {
            if (!sonuc.vt_metni.empty()) {
                hata_goster(QStringLiteral("Hata"), QString::fromStdString(sonuc.vt_metni));
                return;
            }
            const CozumlemeSonucu& s = sonuc.s;
            try {
                const QString kurum = QString::fromStdString(ayar_getir("kurum_bilgisi", ""));
                const QString okul = QString::fromStdString(ayar_getir("okul_adi", ""));
                QString mesaj = QStringLiteral("Veriler Aktarıldı!\n\nSınıf Sayısı: %1\nÖğrenci: %2\n%3")
                                    .arg(s.yeni_sinif)
                                    .arg(s.yeni_ogrenci)
                                    .arg(QString::fromStdString(s.ek_mesaj));
                // The institution lines are added when at least one setting is non-empty. With
                // only okul_adi set, "Kurum:" appears with nothing after it.
                if (!kurum.isEmpty() || !okul.isEmpty())
                    mesaj += QStringLiteral("\n\nKurum: %1\nOkul Adı: %2").arg(kurum, okul);
                bilgi_goster(QStringLiteral("Başarılı"), mesaj);
                // Kutu kapandıktan sonra, tanımlamalar ekranı hâlâ varsa.
                if (TanimlamaPanosu* p = tanimlama_panosu(pano)) {
                    p->kartlari_yenile();
                    p->kimlik_alanlarini_yenile();
                }
            } catch (const std::exception& e) {
                // Errors from reading settings or from the message boxes are logged and shown, so
                // they never leave the event-loop step.
                std::cout << "Öğrenci listesi sonucu gösterilemedi: " << e.what() << std::endl;
                hata_goster(QStringLiteral("Hata"), QString::fromUtf8(e.what()));
            }
        },
        [](const QString& hata) { hata_goster(QStringLiteral("Hata"), QStringLiteral("Dosya hatası:\n") + hata); });
}

}  // namespace eokul_tetik

namespace {

// Initialising this static registers the hook when the library loads; the bool only exists to run
// the call.
const bool kanca_kaydi = kanca_kaydet("eokul_tetikle", [](EkranBaglami& b) { eokul_tetik::buton_eokul_tetikle(b); });

}  // namespace
