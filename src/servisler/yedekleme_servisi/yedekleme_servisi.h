// Veritabanı dosyasının yedekleri, geri yükleme ve yeni dönem sıfırlaması.
// Otomatik yedek dışındaki işlemler hata fırlatmaz, (başarılı, mesaj) döndürür.
//
// Her kopya veritabanının bayt bayt kopyasıdır ve tutarlıdır: dosya bir
// SQLite kilidi altında (kopya sürerken kimse yazamaz), SQLite'ın kendi
// tanıtıcısından okunur. Kopya önce hedefin yanında gizli bir geçici dosyaya
// yazılır; her yazma ve fsync denetlenir, yazılan bayt sayısı kaynağınkiyle
// karşılaştırılır ve ancak tam kopya yerine taşınır. Yarım kopya silinir,
// hata bildirilir ve eski yedekler döndürmede silinmez. Yedek klasörü ve
// yedekler yalnız sahibine açıktır (0700 / 0600); yedekler düz SQLite'tır.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace vt {
class KilitliDosya;
}

using SonucCifti = std::pair<bool, std::string>;

// "yedek_<zaman>.db": her çıkışta ve istek üzerine; en yeni beşi kalır.
// Hata olursa yalnızca konsola yazar.
void otomatik_yedek_al();

// Otomatik yedek; sonucu bildirir: (true, yedeğin yolu) ya da (false, neden).
// Sistem ekranındaki "Manuel Yedek Al" içindir.
SonucCifti manuel_yedek_al();

// Kapanış yedeği: çağıranın veritabanı üzerinde tuttuğu özel kilit altında
// (yedekten şifrelemeye kadar kimse yazamasın diye). Hata olursa otomatik
// yedeğin konsol satırını yazar ve (false, neden) döner.
SonucCifti otomatik_yedek_al(vt::KilitliDosya& kilit);

// "kurtarma_yedegi_<zaman>.db": geri yüklemeden ve sıfırlamadan önce.
// Başarıda (true, kopyanın yolu); veritabanı dosyası yoksa da (true, yol).
// Veritabanı olmayan (bozuk) bir dosya da olduğu gibi kopyalanır.
SonucCifti guvenlik_yedegi_al();

// Seçilen dosyayı veritabanının yerine yazar. Yalnızca sağlam bir SQLite
// veritabanı (SQLite'ın bütünlük denetiminden geçen) ya da bu kurulumun
// anahtarıyla doğrulanan ve çözülünce sağlam veritabanı olan şifreli dosya
// kabul edilir; başka her dosya hiçbir şeye dokunulmadan reddedilir.
SonucCifti yedekten_geri_yukle(const std::string& yedek_dosya_yolu);

// Ayarlar dışındaki bütün tabloları ve iki arşiv klasörünü boşaltır.
SonucCifti sistemi_sifirla();

namespace yedekleme {
// Yedeklerin zaman damgası (yerel saat, "%Y%m%d_%H%M%S"); testler değiştirebilir.
using SaatKaynagi = std::string (*)();
void saat_kaynagi_ayarla(SaatKaynagi kaynak);   // nullptr: gerçek saat

// Testler için arıza kancası: geçici dosyaya her yazmadan önce ("yaz", o ana
// kadar yazılan bayt) ve fsync'ten önce ("fsync", toplam bayt) çağrılır; 0
// dışında bir errno dönerse o adım o hatayla başarısız olur (ENOSPC: disk
// dolu). Boş işlev kancayı kaldırır.
using ArizaKancasi = std::function<int(const char* adim, std::size_t yazilan)>;
void ariza_kancasi_ayarla(ArizaKancasi kanca);
}  // namespace yedekleme
