// Kurulumun ayarları: veritabanının dışında, kullanıcının yapılandırma
// klasöründeki bir INI dosyasında (izinler 0600). Veritabanı anahtarı,
// güncelleme adresi ve API anahtarı, bağlantı testi sunucusu, destek ve
// rehber adresleri, mağaza bağlantıları burada tutulur.
//
// Gizli değerler (anahtarlar) hiçbir zaman yazdırılmaz, günlüğe geçmez,
// ekranda gösterilmez.
#pragma once

#include <string>

namespace kurulum {

// Bilinen anahtarlar (INI içindeki "bolum/ad" yazılışıyla).
inline constexpr const char* VERITABANI_ANAHTARI = "guvenlik/veritabani_anahtari";
inline constexpr const char* GUNCELLEME_ADRESI = "guncelleme/adres";
inline constexpr const char* GUNCELLEME_API_ANAHTARI = "guncelleme/api_anahtari";
inline constexpr const char* BAGLANTI_TEST_SUNUCUSU = "baglanti/test_sunucusu";
inline constexpr const char* DESTEK_EPOSTA = "destek/eposta";
inline constexpr const char* REHBER_ADRESI = "destek/rehber_adresi";
inline constexpr const char* MAGAZA_UYGULAMA_LINKI = "magaza/uygulama_linki";
inline constexpr const char* MAGAZA_WEB_LINKI = "magaza/web_linki";

// INI dosyasının yolu: <yapılandırma klasörü>/ZelvoTovalin/kurulum.ini
std::string dosya_yolu();

// Dosya yoksa varsayılanlarla ve yeni rastgele bir Fernet anahtarıyla
// oluşturur; izinleri her durumda 0600 yapar. Açılış bunu ancak
// anahtar_eksik() false iken çağırır: şifreli bir veritabanının eksik
// anahtarının yerine yazılan yeni anahtar o dosyayı bir daha açılamaz kılar.
// Program çalışırken veritabanı düzdür; o sırada eksik anahtarın yerine yeni
// anahtar yazılması güvenlidir (kapanış onunla şifreler).
void hazirla();

// Veritabanı dosyası şifreli (boş değil, düz SQLite başlığıyla başlamıyor)
// ama kurulum ayarlarında onu açacak anahtar yok (dosya eksik, anahtar boş).
// Hiçbir şey yazmaz. Veritabanı dosyasını kendi tanıtıcısıyla okuyup
// kapattığından, bu süreç o dosya üzerinde bir SQLite kilidi tutarken
// çağrılmamalıdır (tanıtıcının kapanması sürecin kilitlerini bırakır):
// açılışın ilk adımlarındandır.
bool anahtar_eksik();

// Ayarın değeri; yoksa `varsayilan`. Gerekirse dosyayı önce hazırlar.
std::string oku(const std::string& anahtar, const std::string& varsayilan = "");
void yaz(const std::string& anahtar, const std::string& deger);

// Veritabanı dosyasının Fernet anahtarı (URL-güvenli Base64, 44 karakter).
std::string veritabani_anahtari();

// 32 rastgele baytın URL-güvenli Base64 yazılışı (44 karakter).
std::string yeni_fernet_anahtari();

}  // namespace kurulum
