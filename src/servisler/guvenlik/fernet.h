// Fernet belirteci: sürüm baytı 0x80, 8 baytlık zaman damgası (büyük uçlu
// saniye), 16 baytlık IV, AES-128-CBC (PKCS #7 dolgulu) şifreli metin ve
// bütün bunların HMAC-SHA256 etiketi; hepsi URL-güvenli Base64 ile yazılır.
// Anahtar 32 bayttır (44 karakter Base64): ilk 16 bayt imza, son 16 bayt
// şifreleme anahtarı.
//
// Büyük dosyalar için akış hâlinde çalışan `Sifreleyici` ve `Cozucu` vardır:
// girdi parça parça verilir, çıktı parça parça yazıcıya gider; bellekte
// yalnız küçük, yeniden kullanılan tamponlar tutulur.
//
// Hata metinleri hatanın ne olduğunu söyler; anahtarı ya da içeriği asla
// içermez.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fernet {

class FernetHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Anahtarın kendisi kullanılamaz (boş ya da 32 baytlık URL-güvenli Base64
// değil): belirteç değil, kurulumun ayarı hatalıdır.
class AnahtarHatasi : public FernetHatasi {
public:
    using FernetHatasi::FernetHatasi;
};

using IV = std::array<std::uint8_t, 16>;
// Üretilen her çıktı parçasını alır (parça yalnız çağrı süresince geçerli).
using Yazici = std::function<void(std::string_view parca)>;

// URL-güvenli Base64 ("-" ve "_"), "=" dolgulu.
std::string base64_url_kodla(std::string_view ham);
// URL-güvenli Base64 çözümü. ASCII boşlukları atlanır; başka yabancı
// karakter, yanlış dolgu ya da eksik uzunluk FernetHatasi verir.
std::string base64_url_coz(std::string_view metin);

// Düz içerik uzunluğu `n` olan verinin belirteç metninin uzunluğu.
std::size_t belirtec_uzunlugu(std::size_t n);

// Akış hâlinde şifreleme: belirteç metni parça parça yazıcıya gider.
class Sifreleyici {
public:
    Sifreleyici(std::string_view anahtar, Yazici yazici);   // rastgele IV, şimdiki zaman
    Sifreleyici(std::string_view anahtar, const IV& iv, std::uint64_t zaman, Yazici yazici);
    ~Sifreleyici();
    Sifreleyici(const Sifreleyici&) = delete;
    Sifreleyici& operator=(const Sifreleyici&) = delete;

    void ekle(std::string_view duz);
    void bitir();   // son bloğu, etiketi ve Base64 dolgusunu yazar

private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

// Akış hâlinde çözme: belirteç metni parça parça (her yerden bölünebilir)
// verilir, düz içerik parça parça yazıcıya gider. Etiket ancak `bitir`
// içinde doğrulanır: o ana kadar yazılanlar, bitir başarıyla dönmeden
// kullanılmamalıdır. Biçim yanlışsa, etiket tutmazsa ya da dolgu bozuksa
// FernetHatasi fırlatır. Zaman damgasına bakılmaz (süre sınırı yok).
class Cozucu {
public:
    Cozucu(std::string_view anahtar, Yazici yazici);
    ~Cozucu();
    Cozucu(const Cozucu&) = delete;
    Cozucu& operator=(const Cozucu&) = delete;

    void ekle(std::string_view belirtec_parcasi);
    void bitir();

private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

// Çok iş parçacıklı çözme (büyük dosyalar için).
//
// Belirteç metni parçalara bölünür (parça karakteri 64'ün katıdır: 64
// karakter 48 bayttır, yani parçalar tam AES bloklarına denk düşer).
// İşçiler parçaları sırayla alır: metni okur, Base64'ten çözer, kendi
// şifreli bölümünü (IV'si bir önceki şifreli blok) çözüp düz içeriği
// konumuna yazar. Çağıran iş parçacığı bu sırada HMAC'i parçalar çözüldükçe
// baştan sona hesaplar. Etiket ve dolgu en sonda, akış hâlindeki Cozucu ile
// aynı sırayla ve aynı hata metinleriyle denetlenir. Bellekte yalnız küçük,
// yeniden kullanılan tamponlar tutulur (çözülmüş parçalar için bir halka ve
// işçi başına iki tampon).
//
// Yalnız boşluksuz, dolgusu ve uzunluğu tutarlı URL-güvenli Base64 metnini
// işler; başka her durumda (satır sonu ya da boşluk, yabancı karakter,
// tutarsız uzunluk, başka sürüm baytı, eksik okuma) std::nullopt döner. O
// zamana kadar yazılmış olanlar atılmalı ve metin akış hâlindeki Cozucu ile
// çözülmelidir; hata varsa aynı hatayı o verir.
//
// Başarıda düz içeriğin uzunluğunu döner: yazıcı son bloğun dolgusu dahil
// bütün şifreli uzunluk kadar yazmış olur; fazlası çağıranca kesilmelidir.
// Okuyucunun ve yazıcının fırlattığı hata olduğu gibi iletilir.

// `konum`dan en çok `n` bayt okur; okunan bayt sayısını döner. Aynı anda
// birden çok iş parçacığından çağrılır.
using KonumluOkuyucu = std::function<std::size_t(std::size_t konum, char* hedef, std::size_t n)>;
// Düz içeriğin bir bölümünü konumuna yazar. Aynı anda birden çok iş
// parçacığından çağrılır.
using KonumluYazici = std::function<void(std::size_t konum, std::string_view parca)>;

struct ParalelAyar {
    unsigned isci = 4;                                // en az 1 işçi; HMAC çağıran iş parçacığında
    std::size_t parca_karakteri = std::size_t{1} << 17;   // 64'ün katı
};

std::optional<std::size_t> paralel_coz(std::string_view anahtar, std::size_t metin_uzunlugu,
                                       const KonumluOkuyucu& okuyucu, const KonumluYazici& yazici,
                                       const ParalelAyar& ayar = {});

// Bellekteki veri için kısa yollar.
std::string sifrele(std::string_view anahtar, std::string_view veri);
std::string sifrele(std::string_view anahtar, std::string_view veri, const IV& iv, std::uint64_t zaman);
std::string coz(std::string_view anahtar, std::string_view belirtec);

}  // namespace fernet
