// Programın bütün "dosya aç" pencereleri bu yardımcıdan açılır.
//
// Açılış klasörü: bu oturumda aynı anahtarla en son seçilen dosyanın klasörü
// (hâlâ duruyorsa); yoksa çağıranın verdiği başlangıç klasörü (ör. geri
// yüklemede Yedekler; duruyorsa); yoksa kullanıcının Belgeler klasörü
// (~/Documents; o da yoksa ev klasörü). Bellek yalnız program açıkken tutulur.
//
// Testler seçiciyi kit::test::DosyaSeciciYakalayici (test_kancalari.h) ile
// değiştirir: pencere açılmaz, istek kaydedilir, verilen yol seçilmiş sayılır.
#pragma once

#include <QString>

class QDateTime;
class QFileDialog;
class QFileInfo;
class QWidget;

namespace kit {

struct DosyaSecimi {
    QString anahtar;    // oturum belleği: aynı anahtarlı seçiciler son klasörü paylaşır
    QString baslik;     // pencere başlığı
    QString filtre;     // ör. "PDF (*.pdf)"
    QString baslangic;  // ilk açılış klasörü (boş: Belgeler)
};

// Dosyayı seçtirir; vazgeçilirse boş metin. Seçilen dosyanın klasörü
// anahtarın belleğine yazılır.
QString acilacak_dosyayi_sec(QWidget* ust, const DosyaSecimi& secim);

// acilacak_dosyayi_sec'in açtığı pencere (gösterilmemiş): var olan tek bir
// dosya seçilir; Qt'nin kendi penceresi kullanılırsa (masaüstünün kendi
// penceresi yoksa) boyutlar ("35 bayt", "1,5 MB"), tarihler
// ("15.12.2026 09:25") ve türler ("Klasör", "PDF Dosyası") Türkçe yazılır ve
// pencere sütunlarının yazıları sığacak kadar geniştir.
QFileDialog* dosya_secici_penceresi(QWidget* ust, const DosyaSecimi& secim, const QString& klasor);

// Seçicinin sütun yazıları: "35 bayt", "1,5 kB", "1,5 MB"; "Klasör", "PDF
// Dosyası" (uzantısız: "Dosya"); "15.12.2026 09:25".
QString dosya_boyutu_metni(qint64 bayt);
QString dosya_turu_metni(const QFileInfo& dosya);
QString dosya_tarihi_metni(const QDateTime& zaman);

// Seçicinin şimdi açılacağı klasör (yukarıdaki kural).
QString dosya_secici_klasoru(const DosyaSecimi& secim);

// Kullanıcının Belgeler klasörü (yoksa ev klasörü).
QString belgeler_klasoru();

}  // namespace kit
