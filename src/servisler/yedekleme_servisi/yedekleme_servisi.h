// Veritabanı dosyasının yedekleri, geri yükleme ve yeni dönem sıfırlaması.
// Otomatik yedek dışındaki işlemler hata fırlatmaz, (başarılı, mesaj) döndürür.
#pragma once

#include <string>
#include <utility>

using SonucCifti = std::pair<bool, std::string>;

// "yedek_<zaman>.db": her çıkışta ve istek üzerine; en yeni beşi kalır.
// Hata olursa yalnızca konsola yazar.
void otomatik_yedek_al();

// Otomatik yedek; sonucu bildirir (sistem ekranındaki "Manuel Yedek Al" için).
SonucCifti manuel_yedek_al();

// "kurtarma_yedegi_<zaman>.db": geri yüklemeden ve sıfırlamadan önce.
// Başarıda (true, kopyanın yolu); veritabanı dosyası yoksa da (true, yol).
SonucCifti guvenlik_yedegi_al();

// Seçilen dosyayı veritabanının yerine yazar. Yalnızca bir SQLite dosyası ya
// da bu kurulumun anahtarıyla doğrulanan bir şifreli dosya kabul edilir.
SonucCifti yedekten_geri_yukle(const std::string& yedek_dosya_yolu);

// Ayarlar dışındaki bütün tabloları ve iki arşiv klasörünü boşaltır.
SonucCifti sistemi_sifirla();

namespace yedekleme {
// Yedeklerin zaman damgası (yerel saat, "%Y%m%d_%H%M%S"); testler değiştirebilir.
using SaatKaynagi = std::string (*)();
void saat_kaynagi_ayarla(SaatKaynagi kaynak);   // nullptr: gerçek saat
}  // namespace yedekleme
