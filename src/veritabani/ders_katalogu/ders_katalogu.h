// MEB ders kataloğu: okulun ders programında geçen 85 dersin sabit tablosu
// ve üstündeki dört arama işlemi. Durum tutmaz, dosyaya ve veritabanına
// dokunmaz; tablo kitaplık yüklenirken bir kez kurulur.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct DersBilgisi {
    std::string kisa_ad;   // adın sığmadığı yerde basılan kısaltma
    int zorluk = 2;        // 1 Kolay, 2 Orta, 3 Zor
    int ortak_sinav = 1;   // 1: ortak sınav takviminde yazılı sınavı var, 0: yok

    bool operator==(const DersBilgisi&) const = default;
};

// Ders adı (görünen biçim) -> ders bilgisi, ekleme sırasıyla.
using DersKatalogu = std::vector<std::pair<std::string, DersBilgisi>>;

extern const DersKatalogu MEB_DERSLERI;

// Her anahtarın katalog biçimi (tr_upper), kod noktası sırasıyla; her
// çağrıda yeni liste.
std::vector<std::string> get_tum_ders_isimleri();

// Tablodaki dersin zorluğu; yoksa zor/kolay anahtar kelimeleri; o da yoksa
// çağıranın varsayılanı.
int get_ders_zorlugu(std::string_view ders_adi, int varsayilan_zorluk = 2);

// Tablodaki dersin ortak sınav bayrağı; yoksa yazılısız ders anahtar
// kelimeleri (0); o da yoksa çağıranın varsayılanı.
int get_ders_ortak_sinav_mi(std::string_view ders_adi, int varsayilan = 1);

// Tablodaki dersin kısaltması (sınır verilmiş ve 0 değilse o kadar karaktere
// kesilir); tabloda olmayan seçmeli ders için "S. " + adın kalanı; başka her
// ad olduğu gibi döner. Sınır karakter (kod noktası) sayısıdır; negatif sınır
// kesmez.
std::string get_ders_kisaltmasi(std::string_view ders_adi,
                                std::optional<int> max_karakter_limiti = std::nullopt);
