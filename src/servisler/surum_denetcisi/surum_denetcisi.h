// Yayıncının güncelleme uç noktasına sürüm sorusu ve mağaza sayfası açıcısı.
//
// guncelleme_var_mi() çağıran iş parçacığında, yerel bir olay döngüsünde tek
// bir HTTPS GET yapar ve bitene kadar bekler. Hiçbir hatayı çağırana
// iletmez: yeni sürüm dışındaki her sonuç "güncelleme yok" cevabıdır.
// Uç nokta adresi, API anahtarı ve mağaza bağlantıları kurulum ayarlarındadır
// (kurulum_ayarlari.h); API anahtarı hiçbir satırda yazdırılmaz.
#pragma once

#include <string>
#include <vector>

struct GuncellemeSonucu {
    bool var_mi = false;
    std::string surum;     // duyurulan sürüm (yoksa çalışan sürüm)
    bool zorunlu = false;
    std::string link;      // mağaza uygulamasının ürün sayfası bağlantısı
    std::string notlar;
};

// Uç noktaya bir kez sorar (10 s zaman aşımı; program kapanırken hemen döner,
// bkz. surum_denetcisi::durdur). Daha yeni bir sürüm duyuruluyorsa
// (true, sürüm, zorunlu, mağaza bağlantısı, notlar); aksi halde
// (false, mevcut_surum, false, mağaza bağlantısı, ""). Uç nokta düzgün cevap
// verip sürüm yeni değilse bekleyen güncelleme ayarlarını boşaltır.
GuncellemeSonucu guncelleme_var_mi(const std::string& mevcut_surum);

// Sürüm metni -> sayı listesi: "," nokta sayılır, rakam ve nokta dışındaki her
// karakter atılır; hiçbir şey kalmazsa [0]; boş parçalar atlanır.
std::vector<long long> surum_parcala(const std::string& v);

// Sayı listelerini sıfırla aynı uzunluğa tamamlayıp soldan karşılaştırır.
bool surum_daha_yeni(const std::string& sunucu_surum, const std::string& mevcut_surum);

// Ürünün mağaza sayfasını mağaza uygulamasında açar; açılamazsa mağazanın
// web sayfasını tarayıcıda açar. Tarayıcı da açamazsa std::runtime_error
// fırlatır (metni Türkçe, web bağlantısıyla); konsola bir şey yazmaz.
void microsoft_store_ac();

namespace surum_denetcisi {
// İsteğin bağlanma ve her veri bekleyişi için zaman aşımı (ms). Testler kısaltır.
inline constexpr int ZAMAN_ASIMI_MS = 10000;
void zaman_asimi_ayarla(int ms);   // <= 0: varsayılana döner

// Program kapanıyor: süren denetimlerin istekleri kesilir (her denetim hemen
// "güncelleme yok" cevabıyla döner, ayarlara dokunmaz), sonraki denetimler
// istek yapmadan aynı cevabı verir. Kapanış adımları böylece cevap vermeyen
// bir sunucuyu beklemez. Her iş parçacığından çağrılabilir.
void durdur();
// Testler için: durdurmayı kaldırır (denetimler yeniden istek yapar).
void durdurmayi_kaldir();
}  // namespace surum_denetcisi
