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

// Seçicinin şimdi açılacağı klasör (yukarıdaki kural).
QString dosya_secici_klasoru(const DosyaSecimi& secim);

// Kullanıcının Belgeler klasörü (yoksa ev klasörü).
QString belgeler_klasoru();

}  // namespace kit
