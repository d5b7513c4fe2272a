#include "arayuz/eokul_tetik/eokul_tetik.h"

#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"
#include "servisler/liste_pdf_yenileyici/liste_pdf_yenileyici.h"
#include "servisler/liste_tablo_okuyucu/liste_tablo_okuyucu.h"
#include "servisler/liste_tablo_yenileyici/liste_tablo_yenileyici.h"
#include "ui/ana_pano/ana_pano_ekrani.h"
#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QLineEdit>
#include <QPointer>

#include <iostream>

namespace eokul_tetik {

namespace {

QString dosya_sec(QWidget* ust) {
    return kit::acilacak_dosyayi_sec(
        ust, {QStringLiteral("eokul"), QStringLiteral("e-Okul Sınıf Listesi Seçin"),
              QStringLiteral("Excel ve PDF (*.xlsx *.xls *.csv *.pdf);;Excel (*.xlsx *.xls *.csv);;PDF (*.pdf)"), {}});
}

AnaPanoEkrani* pano_bul(QWidget* ana_pencere) {
    if (!ana_pencere) return nullptr;
    if (auto* p = qobject_cast<TovalinArayuz*>(ana_pencere))
        if (auto* pano = qobject_cast<AnaPanoEkrani*>(p->ana_pano_ekrani.data())) return pano;
    return ana_pencere->findChild<AnaPanoEkrani*>();
}

}  // namespace

void buton_eokul_tetikle(EkranBaglami& baglam) {
    QString yol;
    try {
        yol = dosya_sec(baglam.ana_pencere);
    } catch (const std::exception& e) {
        std::cout << "Dosya seçilemedi: " << e.what() << std::endl;
        return;
    }
    if (yol.isEmpty()) return;
    try {
        const std::string dosya = yol.toStdString();
        const CozumlemeSonucu s = yol.toLower().endsWith(QStringLiteral(".pdf")) ? eokul_pdf_cozumle(dosya)
                                                                                  : eokul_excel_cozumle(dosya);
        const QString kurum = QString::fromStdString(ayar_getir("kurum_bilgisi", ""));
        const QString okul = QString::fromStdString(ayar_getir("okul_adi", ""));
        QString mesaj = QStringLiteral("Veriler Aktarıldı!\n\nSınıf Sayısı: %1\nÖğrenci: %2\n%3")
                            .arg(s.yeni_sinif)
                            .arg(s.yeni_ogrenci)
                            .arg(QString::fromStdString(s.ek_mesaj));
        if (!kurum.isEmpty() || !okul.isEmpty())
            mesaj += QStringLiteral("\n\nKurum: %1\nOkul Adı: %2").arg(kurum, okul);
        QPointer<AnaPanoEkrani> pano = pano_bul(baglam.ana_pencere);
        bilgi_goster(QStringLiteral("Başarılı"), mesaj);
        if (!pano) pano = pano_bul(baglam.ana_pencere);
        if (pano) {
            pano->durumu_analiz_et();
            if (pano->entry_kurum) pano->entry_kurum->setText(QString::fromStdString(ayar_getir("kurum_bilgisi", "")));
            if (pano->entry_okul) pano->entry_okul->setText(QString::fromStdString(ayar_getir("okul_adi", "")));
        }
    } catch (const std::exception& e) {
        std::cout << "Öğrenci listesi içe aktarılamadı: " << e.what() << std::endl;
        // Veritabanının arızası (dolu disk, başka programın kilidi) dosyanın hatası sayılmaz.
        const std::string vt_metni = ariza::ice_aktarma_veritabani_metni(e);
        hata_goster(QStringLiteral("Hata"), vt_metni.empty()
                                                ? QStringLiteral("Dosya hatası:\n") + QString::fromUtf8(e.what())
                                                : QString::fromStdString(vt_metni));
    }
}

}  // namespace eokul_tetik

namespace {

const bool kanca_kaydi = kanca_kaydet("eokul_tetikle", [](EkranBaglami& b) { eokul_tetik::buton_eokul_tetikle(b); });

const bool guncelleyici_kaydi = [] {
    ana_pano::ogrenci_guncelleyici_ayarla(eokul_pdf_ogrenci_guncelle, eokul_ogrenci_guncelle);
    return true;
}();

}  // namespace
