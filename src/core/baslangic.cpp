#include "core/baslangic.h"

#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "platform/windows_uyum/windows_uyum.h"
#include "servisler/guvenlik/guvenlik.h"
#include "servisler/yedekleme_servisi/yedekleme_servisi.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryFile>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>

namespace {

std::atomic<bool> _kapanis_yapildi{false};
std::mutex guven_kilidi;
QString birlesik_yol;

void guven_dosyasini_sil() {
    std::lock_guard<std::mutex> k(guven_kilidi);
    if (!birlesik_yol.isEmpty()) QFile::remove(birlesik_yol);
}

void cikista_kapanis() { guvenli_kapanis(); }

// DER baytlarından PEM bloğu: 64 karakterlik satırlar, her satır "\n" ile biter.
QString pem_blogu(const QByteArray& der) {
    const QByteArray b64 = der.toBase64();
    QString s = QStringLiteral("-----BEGIN CERTIFICATE-----\n");
    for (qsizetype i = 0; i < b64.size(); i += 64) s += QString::fromLatin1(b64.mid(i, 64)) + QLatin1Char('\n');
    s += QStringLiteral("-----END CERTIFICATE-----\n");
    return s;
}

}  // namespace

bool guven_listesi_uygula(const QString& pem_yolu) {
    const auto sertifikalar = QSslCertificate::fromPath(pem_yolu, QSsl::Pem);
    if (sertifikalar.isEmpty()) return false;
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setCaCertificates(sertifikalar);
    QSslConfiguration::setDefaultConfiguration(c);
    return true;
}

QString birlesik_guven_listesi_yolu() {
    std::lock_guard<std::mutex> k(guven_kilidi);
    return birlesik_yol;
}

void fatih_sertifikasi_uygula() {
    try {
        // 1. İstemcinin kendi güven listesi (sistemin kök sertifikaları).
        QString metin;
        for (const auto& s : QSslConfiguration::systemCaCertificates()) metin += QString::fromUtf8(s.toPem());
        // 2. "ROOT" ve "CA" depoları.
        QStringList bloklar;
        for (const char* depo : {"ROOT", "CA"}) {
            for (const auto& s : windows_uyum::sertifika_deposu(depo)) {
                if (!s.x509_asn) continue;
                bloklar << pem_blogu(QByteArray::fromStdString(s.der));
            }
        }
        // 3. Birleşik metin.
        const QString birlesik = metin + QLatin1Char('\n') + bloklar.join(QLatin1Char('\n'));
        // 4. Geçici dosya.
        QTemporaryFile dosya(QDir::tempPath() + QStringLiteral("/tovalin_guven_XXXXXX.pem"));
        dosya.setAutoRemove(false);
        if (!dosya.open()) throw std::runtime_error(dosya.errorString().toStdString());
        dosya.write(birlesik.toUtf8());
        dosya.close();
        {
            std::lock_guard<std::mutex> k(guven_kilidi);
            birlesik_yol = dosya.fileName();
        }
        // 6. Çıkışta silinsin.
        std::atexit(guven_dosyasini_sil);
        // 5. Sonraki bütün HTTPS isteklerinin güven listesi.
        if (!guven_listesi_uygula(dosya.fileName()))
            throw std::runtime_error("birleşik güven listesinde sertifika yok");
        std::cout << "Sertifika listesi hazırlandı (" << bloklar.size() << " depo sertifikası eklendi)." << std::endl;
    } catch (const std::exception& e) {
        std::cout << "Sertifika birleştirme hatası: " << e.what() << std::endl;
    }
}

bool kapanis_yapildi() { return _kapanis_yapildi.load(); }

void guvenli_kapanis() {
    if (_kapanis_yapildi.exchange(true)) return;
    // Hâlâ çalışan bir işçi veritabanına yazarken kopyalanmasın / şifrelenmesin.
    if (!arka_plan::isleri_bekle(30000))
        std::cout << "Uyarı: bazı arka plan işleri 30 saniyede bitmedi; kapanışa devam ediliyor." << std::endl;
    otomatik_yedek_al();
    veritabanini_sifrele(DB_NAME());
}

int programi_calistir(int argc, char** argv) {
    QApplication uygulama(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi"));

    // 1. Sertifikalar.
    fatih_sertifikasi_uygula();

    // 2. Modüller: veri yöneticisi klasörleri kurar; kurulum ayarları hazırlanır;
    //    bütün hata kutuları temalı mesaj kutusundan geçer.
    kayit_merkezi_yukle();
    kurulum::hazirla();
    guvenlik::hata_kutusu_ayarla([](const std::string& baslik, const std::string& metin) {
        hata_goster(QString::fromStdString(baslik), QString::fromStdString(metin));
    });

    // 3. Koyu görünüm.
    kit::temayi_uygula(kit::Gorunum::Koyu);

    // 4. Veritabanının kilidini aç (başarısızsa kutu gösterilir, çıkış kodu 1).
    veritabanini_coz(DB_NAME());

    // 5. Kapanış adımı çıkışta da çalışsın.
    std::atexit(cikista_kapanis);

    int kod = 0;
    {
        // 6. Ana pencere (gizli kurulur).
        TovalinArayuz pencere;
        // 7. Tanımlamalar ekranı alanlarını ayarlardan yeniler; pencere büyütülmüş açılır.
        if (pencere.ana_pano_ekrani)
            QMetaObject::invokeMethod(pencere.ana_pano_ekrani, "verileri_yenile", Qt::DirectConnection);
        pencere.deiconify();
        // 8. Olay döngüsü.
        kod = uygulama.exec();
    }
    // 9. Kapanış.
    guvenli_kapanis();
    return kod;
}
