// İç ayrıntı: bir sayfanın içerik akışından ham kenarlar ve boşluk glifleri.
#pragma once

#include "platform/pdf_okuma/pdf_okuma.h"

#include <qpdf/QPDFObjGen.hh>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class QPDF;
class QPDFObjectHandle;
class QPDFPageObjectHelper;

namespace pdf_okuma::ic {

struct IcerikSonucu {
    // Boyanan yolların yatay/dikey düz parçaları, görünen sayfa koordinatlarında.
    std::vector<Kenar> kenarlar;
    // Basılan boşluk karakterleri (metin " "), görünen sayfa koordinatlarında.
    // poppler boşlukları karakter listesine koymaz; kelime sınırları buradan gelir.
    std::vector<Karakter> bosluklar;
    // Sayfadaki her yazı tipinin boşluk kodu ve genişlikleri çözülebildiyse true.
    // false ise boşluklar eksik olabilir.
    bool bosluklar_tam = true;
};

// Kaynak ağacında dolaşılmayan anahtarlar: üst düğümler ve kütüphanenin
// okumadığı bilgi akışları (XMP üst verisi, uygulama verisi). Denetlenen
// temiz kopyada da bulunmazlar.
inline const std::set<std::string> KAYNAKTA_DOLASILMAYAN = {"/Parent", "/P", "/Metadata", "/PieceInfo"};

// Bir notun PDF kütüphanesine (ve temiz kopyayla sınav kâğıtlarına) giden
// düz verisi: anahtar -> doğrudan kopya. Notun nasıl çizildiğini ya da ne
// yaptığını belirleyen anahtarlar kalır (renkler, kenarlık ve etkisi,
// saydamlık, metin ve biçimi, simge adı, işaretleme dörtgenleri, çizgi,
// köşe ve mürekkep noktaları, açılır notun başlığı...); bağlantının eylemi
// yalnız URI eylemiyse (<< /S /URI /URI (...) >>), eklenen dosya yalnız
// adıyla (gömülü dosyası olmadan). Değerler sayı, ad, metin ve bunların dizi
// ve sözlükleridir: akış taşıyan girdi (düğme simgesi, zengin metin akışı)
// ve tanınmayan anahtarlar kalmaz. Görünüm (/AP) ve başka nesneleri
// gösterenler (/P, /Popup, /Parent, /IRT, iç bağlantının hedefi) burada
// yoktur: onları temiz kopya kendisi bağlar. Kütüphanenin hiç kurmadığı
// (çizmediği) not için nullopt: /Rect'i dört öğeli dizi olmayan, /QuadPoints
// dizisi olmayan işaretleme, /Vertices dizisi olmayan çokgen, dosyasız ek,
// ses notu.
using NotVerisi = std::map<std::string, QPDFObjectHandle>;
std::optional<NotVerisi> not_verisi(QPDFObjectHandle not_);

// Bir okuma sınırı aşıldı (hangisi olduğu `sinir`de; ayrıntı pdf_okuma.h'de).
class IcerikSiniriAsildi : public std::runtime_error {
public:
    explicit IcerikSiniriAsildi(Sinir s = Sinir::SayfaIcerigi) : std::runtime_error("okuma sınırı aşıldı"), sinir(s) {}
    Sinir sinir;
};

// Bir dosyanın bütün sayfaları boyunca ortak sayaçlar ve açılan kaynak
// akışlarının (yazı tipleri, ToUnicode, ...) boy önbelleği: her akış dosyada
// bir kez açılır, her kullanıldığı sayfada yeniden sayılır.
struct DosyaButcesi {
    explicit DosyaButcesi(const OkumaSinirlari& s) : sinirlar(s) {}
    OkumaSinirlari sinirlar;
    std::size_t bayt = 0, metin = 0, cizim = 0, resim = 0, adim = 0, is = 0, tablo = 0;
    std::map<QPDFObjGen, std::size_t> akis_boylari;
};

// Sayfanın içerik akışlarını (çizdiği formlar her çizişte, not görünümleri,
// notların verisi ve kütüphanenin ondan ürettiği çizim, boşluk için okunan
// ToUnicode tabloları dahil) ve kaynaklarının (yazı tipi
// dosyaları, ToUnicode ve kodlama tabloları, Type3 glifleri, desenler, renk
// profilleri ...; `sinirlar.resimler` ise resimlerin açılmış boyları da)
// sınırlarla okur: aşılan ilk sınırda açmayı yarıda keser ve
// IcerikSiniriAsildi atar. Sayaçlar `dosya`ya eklenir. Bozuk akışta qpdf'in ya
// da kendi hatasını (std::exception) atar.
IcerikSonucu sayfa_icerigi(QPDFPageObjectHelper& sayfa, DosyaButcesi& dosya);

// Temiz kopyanın görünen hali (gorunur_kopya.cpp): form alanlarının
// görüntüleyicinin kendisi çizdiği görünümleri üretilir; belgenin basımda
// kapalı katmanlarının içeriği ve notları atılır, açık katmanlar olağan
// içerik olur. `q`nun nesneleri yerinde değişir; sayfalar önceden
// denetlenmiş olmalıdır (akışlar sınırların içindedir).
void gorunur_kopya(QPDF& q, std::vector<QPDFPageObjectHelper>& sayfalar);

// Tablo kuralı, tablo yerlerinin sınırıyla: tabloların yerleri (satır x
// sütun) bu sayfada `sayfa_payi`ndan, dosyada `dosya_payi`ndan fazla olursa
// ızgaralar kurulmadan IcerikSiniriAsildi (SayfaTablosu ya da DosyaTablosu).
// Kullanılan yer `yer`e yazılır. Kuralın kendi işi de sınırlıdır.
std::vector<Tablo> tablolari_cikar(const std::vector<Kenar>& kenarlar, const std::vector<Karakter>& karakterler,
                                   std::size_t sayfa_payi, std::size_t dosya_payi, std::size_t& yer);

}  // namespace pdf_okuma::ic
