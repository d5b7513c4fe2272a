// Dışarıdan gelen bir dosyanın tek bir anki hali (görüntüsü).
//
// Okunan dosya okunurken başka bir program tarafından yerinde değiştirilebilir
// (kopyalama, eşitleme, "üzerine kaydet", yarıda kalan bir yazma). Okuyucular
// dosyayı yol üzerinden parça parça okursa sonuç iki sürümün karışımı olur.
// Bu yüzden dosya tek bir açık tanıtıcıdan bir kez, bütünüyle belleğe alınır
// (al); okumadan önceki ve sonraki kimliği (aygıt, düğüm, boy, içeriğin
// değişme zamanı ns) aynı olmalıdır. Okumanın sonunda kimliğe ve baytlara
// bir kez daha bakılır (degismedi): kimliği aynı kalıp baytları değişen
// dosya da (zamanı geri alınmış bir yazma) yakalanır. Sonuç ya dosyanın tek
// bir sürümünün tamamıdır ya da ret.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dosya_goruntusu {

struct Goruntu {
    std::unique_ptr<char[]> veri;
    std::size_t boy = 0;
    struct stat kimlik {};
    std::string_view baytlar() const { return {veri.get(), boy}; }
};

// Aynı dosyanın aynı hali mi: aygıt, düğüm, boy, değişme zamanı (ns).
bool ayni_kimlik(const struct stat& a, const struct stat& b);

class GoruntuHatasi : public std::runtime_error {
public:
    enum class Tur {
        DosyaDegil,   // tanıtıcı düz bir dosya göstermiyor
        Buyuk,        // dosya `sinir`dan büyük (ya da okunurken o kadar büyüdü)
        Okunamadi,    // okuma hatası (hata_kodu: errno)
        Degisti,      // okunurken değişti
        Yaziliyor,    // başka bir süreç dosyayı yazmak için açık tutuyor
    };
    GoruntuHatasi(Tur t, int kod);
    // Yaziliyor: dosyayı yazmak için açık tutan programların adları ve
    // okunan baytlar (dosyanın yarım olup olmadığına çağıran bakar).
    GoruntuHatasi(std::vector<std::string> yazanlar, std::shared_ptr<const Goruntu> okunan);
    Tur tur() const { return tur_; }
    int hata_kodu() const { return kod_; }
    const std::vector<std::string>& yazanlar() const { return yazanlar_; }
    // Yaziliyor'da okunan baytlar (okunamadıysa boş).
    std::string_view okunan() const { return okunan_ ? okunan_->baytlar() : std::string_view(); }

private:
    Tur tur_;
    int kod_;
    std::vector<std::string> yazanlar_;
    std::shared_ptr<const Goruntu> okunan_;
};

// Bu süreç dışında `fd`nin gösterdiği dosyayı yazmak için (O_WRONLY ya da
// O_RDWR) açık tutan süreçlerin programlarının adları (süreç başına bir ad:
// aynı program birkaç kez geçebilir; gösterilebilir, okunamadıysa boş).
// Linux'ta /proc taranır; bakılamayan süreçler (başka kullanıcının,
// kendini dökülemez kılmış ya da başka birincil gruptaki süreçler: root
// olmayan bir kullanıcı onların tanıtıcılarını okuyamaz) atlanır. /proc'ta
// yazan bulunmazsa çekirdeğe bir okuma kirasıyla sorulur (yalnız
// dosyanın sahibi sorabilir; kirası olmayan dosya sistemlerinde sorulamaz;
// FUSE'ta, sshfs'te yalnız bu makinedeki yazanları bilir):
// dosyayı yazmak için açık tutan, /proc'ta görünmeyen bir süreç varsa adı
// bilinmeyen tek yazan (boş ad) döner. Tarama başka bir
// dosya sistemine hiç uğramaz: süreçlerin açık dosyaları
// /proc/<pid>/fdinfo'dan (çekirdeğin kendi kaydından: kip, bağlama numarası,
// düğüm) seçilir; yalnız bizim dosyamızın dosya sisteminde (aynı üst blok)
// aynı düğümü gösterenlere, yine o dosya sisteminde bakılır. Yanıt vermeyen
// bir ağ paylaşımında dosya açık tutan bir süreç taramayı bekletmez. Adlar
// /proc/<pid>/comm'dan gelir.
std::vector<std::string> baska_yazanlar(int fd);

// `fd`nin gösterdiği düz dosyayı baştan sona 64 KB'lık parçalarla bir kez
// belleğe okur (en çok `sinir` bayt). Okumadan önceki ve sonraki kimlik
// farklıysa ya da okunan bayt sayısı baştaki boyundan farklıysa (okunurken
// kısaltılan ya da büyüyen dosya) GoruntuHatasi(Degisti). `ilk_parcadan_sonra`
// (varsa) dosya tek parçadan büyükse ilk parça okununca çağrılır (testlerin
// kancası). Okumadan önce ya da sonra dosyayı yazmak için açık tutan başka
// bir süreç varsa GoruntuHatasi(Yaziliyor), okunan baytlar ve yazanların
// adlarıyla: yerinde yazan bir kopyalamanın iki yazması arasındaki tutarlı
// ama yarı eski yarı yeni hali okunmaz. Yazan görüldüyse dosya okunurken
// değişmiş olsa da ret Yaziliyor'dur (Degisti değil).
Goruntu al(int fd, std::uintmax_t sinir, void (*ilk_parcadan_sonra)() = nullptr);

// Dosyanın kimliği ve baytları hâlâ görüntününkiyle aynı mı. `tampon`
// karşılaştırmanın ara yeridir (çağıranınki: ayırma yapılmaz).
bool degismedi(int fd, const Goruntu& g, char* tampon, std::size_t tampon_boy);

// Yola göre: dosyayı açar (bağ izlenir, klasör, boru ya da aygıt
// DosyaDegil), görüntüsünü alır ve hemen bir kez daha karşılaştırır
// (degismedi değilse Degisti). Açılamazsa Okunamadi (errno).
Goruntu yoldan_al(const char* yol, std::uintmax_t sinir);

// Okunurken değişen dosyanın reddi; `bas` dosyanın türünü ve adını söyler
// ("PDF dosyası okunmadı: liste.pdf").
inline std::string degisti_metni(const std::string& bas) {
    return bas +
           "\n\nDosya okunurken değişti: başka bir program (bir kopyalama, eşitleme ya da kaydetme) dosyayı aynı "
           "anda yazıyordu. Yazma bittikten sonra dosyayı yeniden seçin. Hiçbir şey değişmedi.";
}

// Okuma izni olmayan dosyanın (ya da girme izni olmayan bir klasördeki
// dosyanın: o zaman da dosya vardır, "bulunamadı" denmez) reddi.
inline std::string izin_yok_metni(const std::string& bas) {
    return bas +
           "\n\nBu dosyayı okuma izniniz yok. Dosyanın izinlerini denetleyin ya da dosyayı okuyabildiğiniz bir "
           "klasöre kopyalayıp yeniden seçin. Hiçbir şey değişmedi.";
}

// Sonu eksik (kopyalanması, indirilmesi ya da kaydedilmesi henüz bitmemiş
// olabilecek) dosyanın reddi.
inline std::string sonu_eksik_metni(const std::string& bas) {
    return bas +
           "\n\nDosya tamamen yazılmamış görünüyor: sonu eksik. Bir kopyalama, indirme ya da kaydetme henüz "
           "bitmemiş olabilir. Bitmesini bekleyip dosyayı yeniden seçin. Hiçbir şey değişmedi.";
}
// Başka bir programın yazmak için açık tuttuğu dosyanın reddi; `yazanlar`
// o programların adları (GoruntuHatasi::yazanlar). İlk cümle dosyanın yarım
// olduğunu yalnız `sonu_yarim`de (dosyanın baytları yazmanın bitmediğini
// gösteriyor) söyler; yoksa dosya yalnız orada açıktır (bir belge
// düzenleyicisi, veritabanı aracı): orada kapatılıp yeniden seçilir.
std::string yaziliyor_metni(const std::string& bas, const std::vector<std::string>& yazanlar, bool sonu_yarim);

namespace test {
// Program içindeki okumalar (yoldan_al) için testlerin kancası: `asama`
// "okurken" (ilk parça okununca, dosya tek parçadan büyükse) ya da
// "okundu" (bütün baytlar okunup son karşılaştırmadan önce); yazan
// taramasında "kira" (okuma kirası tutulurken, bırakılmadan hemen önce).
// nullptr: yok.
using Kanca = std::function<void(std::string_view asama)>;
void kanca_ayarla(Kanca k);
}  // namespace test

}  // namespace dosya_goruntusu
