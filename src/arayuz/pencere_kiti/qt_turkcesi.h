// Qt'nin kendi pencerelerinin Türkçesi: dosya seçici ("Aç", "İptal",
// "Dosya adı:"), metin alanlarının sağ tık menüsü ("Geri Al", "Kes",
// "Kopyala"...), standart kutu butonları.
#pragma once

#include <QString>

namespace kit {

// Qt'nin Türkçe çeviri kataloğunu (qtbase_tr.qm) uygulamaya yükler; açılışta
// uygulama kurulduktan hemen sonra bir kez çağrılır. Katalog Qt'nin çeviri
// klasöründen (Debian: qt6-translations-l10n) okunur. Bulunamazsa bir satır yazılır, Qt'nin kendi metinleri İngilizce kalır
// ve false döner. Birden çok çağrı zararsızdır.
bool qt_turkcesini_yukle();

// Yüklenen kataloğun yolu (yüklenmediyse boş).
QString qt_turkcesi_dosyasi();

}  // namespace kit
