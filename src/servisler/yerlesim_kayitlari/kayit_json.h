// Dağıtım kaydının JSON metni: tek okuyucu, tek yazıcı.
//
// Kaydı okuyan ya da yeniden yazan her modül (dağıtım ekranı, belgeler ekranı,
// gözetmen düzenleyici, PDF üreticileri) bu ikisini kullanır; böylece kaydın
// saklanan biçimi her yazışta aynı kalır:
//   - üyeler eklendikleri sırada (anahtara göre asla sıralanmaz),
//   - tek satır, üyeler arasında ", ", anahtar ile değer arasında ": ",
//   - ASCII dışı karakterler olduğu gibi (İ, ş, ğ ... kaçışsız),
//   - tırnak, ters bölü ve denetim karakterleri için olağan JSON kaçışları.
#pragma once

#include "servisler/yerlesim_cekirdegi/yerlesim_modelleri.h"
#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Sıra koruyan JSON değeri.
using KayitJson = nlohmann::ordered_json;

inline constexpr const char* GOZETMEN_ANAHTARI = "_gozetmen";

// Okunamayan JSON metni.
class JsonHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Okunan metinde iç içe dizi/nesne sayısının sınırı.
inline constexpr int JSON_EN_DERIN_DUZEY = 512;

// JSON metnini sırayı koruyarak okur. Okunamazsa (daha derin iç içe değerler
// dahil) JsonHatasi fırlatır.
KayitJson json_oku(std::string_view metin);

// Değeri kaydın metin biçiminde yazar (yukarıdaki kurallar).
// `ascii_kacisli` açıkken ASCII dışı her karakter \uXXXX (UTF-16) kaçışıyla
// yazılır; ayırıcılar aynı kalır. Geçersiz UTF-8 baytları U+FFFD olur.
std::string json_yaz(const KayitJson& deger, bool ascii_kacisli = false);

// Bir alanın metin biçimi: metin olduğu gibi, null "", başka değerler
// json_yaz yazılışıyla.
std::string json_metin_bicimi(const KayitJson& deger);

// `dagitim_verisi` sütununu kayıt haritası olarak okur: sonuç bir metinse o
// metin bir kez daha JSON olarak okunur (iki kez kodlanmış eski kayıtlar).
// JSON değilse ya da sonuç bir nesne değilse boş döner.
std::optional<KayitJson> dagitim_kaydini_oku(std::string_view dagitim_verisi);

// Motorun dağıtımını JSON değerine çevirir: salonlar girdi sırasında, her
// salonda koltuklar oluşturulma sırasında, varsa `_gozetmen` en sonda.
KayitJson yerlesim_json(const Yerlesim& yerlesim);
KayitJson ogrenci_json(const SinavOgrencisi& ogrenci);

// Dağıtımın saklanacak metni: json_yaz(yerlesim_json(yerlesim)).
std::string yerlesim_metni(const Yerlesim& yerlesim);

// Okuyucuların ortak kuralları (DagitimKaydi kaydı bunlarla okur).
// Koltuk: salon nesnesinde değeri nesne olan üye (`_gozetmen` metindir, koltuk sayılmaz).
inline bool koltuk_mu(const KayitJson& deger) { return deger.is_object(); }
// Dolu koltuğun öğrencisi: `ogr` boş olmayan bir nesne; null, boş nesne,
// metin ya da hiç olmayan `ogr` boş koltuktur (nullptr).
const KayitJson* dolu_ogrenci(const KayitJson& koltuk);
bool koltuk_dolu_mu(const KayitJson& koltuk);
// Öğrencinin adı `ad`, yoksa `adi_soyadi`; okul numarası `no`, yoksa `okul_no`.
// Değer metin değilse JSON yazılışı, hiç yoksa boş metin döner.
std::string ogrenci_adi(const KayitJson& ogr);
std::string ogrenci_no(const KayitJson& ogr);
