// Veritabanı dosyasının programlar arası şifrelenmesi.
//
// Kapalıyken `DB_NAME` dosyası tek bir Fernet belirtecidir; açılışta
// `veritabanini_coz` onu düz SQLite dosyasına çevirir, kapanışta (yedekten
// sonra) `veritabanini_sifrele` yeniden şifreler. Anahtar kurulum
// ayarlarından okunur (kurulum::veritabani_anahtari()) ve hiçbir satıra,
// kutuya ya da hata metnine yazılmaz.
//
// Dosya parça parça okunur ve yeni içerik parça parça aynı klasörde geçici
// bir dosyaya yazılır; çözmede belirtecin etiketi doğrulandıktan sonra,
// şifrelemede belirteç tamamlandıktan sonra geçici dosya diske indirilir
// (fsync) ve asıl dosyanın üstüne taşınır. Yarıda kalan bir yazma asıl
// dosyayı bozmaz: dosya ya eskisi ya yenisidir, bayt bayt.
#pragma once

#include "veritabani/kayit_merkezi/yollar.h"

#include <cstddef>
#include <functional>
#include <string>

// Düz (ya da boş) dosyayı yerinde şifreler. Dosya yoksa hiçbir şey yapmaz.
// Hiç fırlatmaz: hatayı "Şifreleme hatası: ..." satırıyla yazar ve döner.
void veritabanini_sifrele(const std::string& db_yolu = DB_NAME());

// Şifreli dosyayı yerinde çözer; düz, boş ya da olmayan dosyaya dokunmaz.
// Çözülemezse "Kilit açma hatası: ..." satırını yazar, "Güvenlik İhlali"
// hata kutusunu gösterir ve süreci 1 koduyla bitirir.
void veritabanini_coz(const std::string& db_yolu = DB_NAME());

namespace guvenlik {

inline constexpr const char* IHLAL_BASLIGI = "Güvenlik İhlali";
inline constexpr const char* IHLAL_METNI =
    "Veritabanı dosyası şifreli veya bozulmuş!\nYetkisiz erişim denemesi algılandı veya anahtar yanlış.";

// Çözme hatasının hata kutusu. Varsayılan: bir QApplication varsa standart
// hata kutusu, yoksa başlık ve metin hata akışına. Ana pencere modülü kendi
// mesaj kutusunu buraya bağlar. Boş işlev varsayılana döner.
using HataKutusu = std::function<void(const std::string& baslik, const std::string& metin)>;
void hata_kutusu_ayarla(HataKutusu kutu);

// Kutudan sonra süreci bitiren adım. Varsayılan: std::exit. Yalnız testler
// değiştirir; bitirici dönerse veritabanini_coz dosyaya dokunmadan döner.
using SurecBitirici = std::function<void(int cikis_kodu)>;
void surec_bitirici_ayarla(SurecBitirici bitir);

// Testler için yazma kancası: geçici dosyaya her parça yazıldıktan sonra o
// ana kadar yazılan bayt sayısıyla çağrılır; fırlatırsa yazma o anda
// başarısız sayılır. Boş işlev kancayı kaldırır.
using YazmaKancasi = std::function<void(std::size_t yazilan)>;
void yazma_kancasi_ayarla(YazmaKancasi kanca);

}  // namespace guvenlik
