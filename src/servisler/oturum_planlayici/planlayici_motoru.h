// Takvim motorunun iç yapısı: bir çalışmanın (run) sabit verisi, tek bir
// denemenin (attempt) durumu ve adımları, en iyi denemeyi seçen döngü ve
// başarısızlık raporu. Giriş noktası oturum_planlayici.h içindedir; bu başlık
// adımları tek tek sınayan testler ve ölçümler için de açıktır.
//
// Gruplar çalışmanın grup listesine indeksle bağlanır (makrolar ve oturum
// kayıtları aynı grubu taşır, kopyasını değil); sınıflar ve konu kökleri
// yoğun kimliklerle bit kümelerinde tutulur.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modeller/takvim_kayitlari.h"
#include "servisler/oturum_planlayici/bit_kumesi.h"
#include "servisler/oturum_planlayici/oturum_planlayici.h"
#include "servisler/oturum_planlayici/rastgele.h"

namespace oturum_planlayici {

constexpr int MAX_DENEME = 50;

// Cumartesi, pazar ve yedi sabit tatil ("01.01", "23.04", "01.05", "19.05",
// "15.07", "30.08", "29.10").
bool _is_tatil_mi(std::chrono::year_month_day tarih_obj);

// Dersin konu kökü: büyük harfe çevrilmiş ve Türkçe harfleri sadeleştirilmiş
// addan "TEMEL_DINI", "DIN_KULTURU", on kökten biri ya da adın kendisi.
std::string kok_ders(std::string_view ders_adi);

// Başarısızlık raporu (yerleşemeyen makroların listesinden).
std::string basarisizlik_raporu(const std::vector<std::vector<SinavGrubu>>& best_failed);

// Bir makro: aynı oturuma birlikte giren grupların indeksleri.
using Makro = std::vector<int>;

// Bir makronun taşımadan önce hesaplanan özeti.
struct MakroOzet {
    int ogrenci = 0;            // m_ogrenci
    BitKumesi siniflar;         // m_siniflar
    BitKumesi koks;             // m_koks
    BitKumesi kolay_siniflar;   // zorluğu 1 olan gruplarının sınıfları
    int z = 0;                  // m_z
    bool z3_var = false;        // m_z3_any
};

// Bir oturumun içeriği ve ondan türeyen alanlar (update_slot hepsini yeniler).
struct SlotIcerigi {
    std::vector<int> events;
    int kullanim = 0;
    BitKumesi siniflar;
    BitKumesi koks;
    std::array<BitKumesi, 3> zorluk_siniflari;   // [z-1]: zorluğu z olan grupların sınıfları
    std::array<int, 3> zorluk_sayisi{};          // [z-1]: zorluğu z olan grup sayısı
};

// Bir günün bir oturumu. slot_key: 0 = "slot1", 1 = "slot2". İçerik ayrı
// tutulur; iki oturumun içeriğini değiş tokuş etmek iki işaretçiyi değiştirir.
struct SlotKaydi {
    int gun_idx = 0;
    int slot_key = 0;
    std::unique_ptr<SlotIcerigi> ic;

    bool zor_var() const { return ic->zorluk_sayisi[2] > 0; }
    const char* slot_adi() const { return slot_key == 0 ? "slot1" : "slot2"; }
};

// Bir çalışmanın girdileri ve onlardan bir kez türetilen değerler.
// Denemeler bunu yalnız okur.
class PlanlayiciCalismasi {
public:
    PlanlayiciCalismasi(const std::vector<SepetKalemi>& sepet_kopya, int toplam_kapasite,
                        const std::map<std::string, int>& sinif_mevcutlari,
                        std::chrono::year_month_day baslangic, bool is_gunde_2, int ayni_seviye_mi,
                        bool is_zorla);

    int toplam_kapasite;
    std::chrono::sys_days baslangic;
    bool is_gunde_2;
    bool is_zorla;
    bool is_farkli_ders;
    int teorik_min_slot = 0;

    // Sepet sırasıyla birer grup; denemeler bunlara indeksle bağlanır.
    std::vector<SinavGrubu> gruplar;
    std::vector<BitKumesi> grup_siniflari;
    std::vector<int> grup_kok;   // kök kimliği
    std::uint32_t kelime = 1;    // bit kümelerinin kelime sayısı

    BitKumesi bos_kume() const { return BitKumesi(kelime); }
};

// Bir denemenin sonucu: (gecerli_gunler, aktif_slot_sayisi, failed).
struct DenemeSonucu {
    std::vector<SinavGunu> gecerli_gunler;
    int aktif_slot_sayisi = 0;
    std::vector<std::vector<SinavGrubu>> failed;
};

// Tek deneme. Durumun tamamı bu nesnededir; yöntemler adımları sırayla uygular.
class TakvimDenemesi {
public:
    TakvimDenemesi(const PlanlayiciCalismasi& calisma, int deneme_idx, RastgeleUretec& uretec);

    // bir_takvim_uret: bütün adımlar.
    DenemeSonucu uret();

    // Gruplar ve makrolar.
    void gruplari_kur();
    std::vector<Makro> create_macros(const std::vector<int>& event_list);
    int jitter();
    void update_slot(SlotKaydi& s) const;
    std::vector<Makro> get_macros_in_slot(const SlotKaydi& s) const;
    MakroOzet ozet(const Makro& m) const;

    // Takvim.
    SinavGunu& get_or_create_day(int gun_idx);
    void gun_ekle();   // yeni gün ve iki boş oturum kaydı (yerleştirmenin takvimi büyütmesi)
    SlotKaydi bos_slot(int gun_idx, int slot_key) const;

    // Kurallar ve yerleştirme.
    bool is_valid_move(const SlotKaydi& target_slot, const MakroOzet& m) const;
    std::vector<Makro> place_macros(const std::vector<Makro>& macro_list, int diff_level);
    void yerlestir();
    void refresh_z3();

    // Sıkıştırma, domino, dengeleme.
    void sikistir();
    void agresif_sikistir();
    void dengele();
    void takvim_sirasina_diz();

    // Rastgele takaslar, kısaltma, oturum sırası.
    bool check_single_slot(const SlotKaydi& test_slot) const;
    bool is_swap_valid(const SlotKaydi& a, const SlotKaydi& b) const;
    void rastgele_takas();
    void kisalt();
    void gunleri_yaz();
    void oturum_sirala();
    int aktif_slot_sayisi() const;

    // Makroyu oturumdan çıkar / oturuma koy (her ikisi de update_slot çağırır).
    void disari_al(SlotKaydi& x, const Makro& m) const;
    void icine_koy(SlotKaydi& x, const Makro& m) const;

    const PlanlayiciCalismasi& c;
    const int deneme_idx;

    std::vector<int> raw_events;
    std::vector<Makro> z3_macros, z2_macros, z1_macros;
    std::vector<SlotKaydi> slots;
    std::vector<char> z3_gunleri;   // gün indeksine göre
    std::vector<SinavGunu> gecerli_gunler;
    std::vector<int> gun_no;        // gecerli_gunler[i].tarih, gün sayısı olarak
    std::chrono::sys_days iter_tarih;
    std::vector<Makro> failed;

private:
    // gun_idx gününün bir takvim günü önceki / sonraki okul günü (yoksa -1).
    int onceki_komsu(int g) const;
    int sonraki_komsu(int g) const;
    const SlotKaydi* diger_slot(const SlotKaydi& s) const;

    RastgeleUretec& uretec_;
};

// En iyi deneme araması: denemeleri 0..MAX_DENEME-1 sırasıyla çalıştırır.
struct AramaSonucu {
    std::optional<std::vector<SinavGunu>> best_gunler;
    int best_slot_sayisi = 0;    // best_gunler varsa anlamlı
    std::vector<std::vector<SinavGrubu>> best_failed;
    int calisan_deneme = 0;
    int best_deneme_idx = -1;
};

AramaSonucu en_iyi_takvimi_ara(int teorik_min_slot,
                               const std::function<DenemeSonucu(int)>& bir_takvim_uret,
                               int max_deneme = MAX_DENEME);

// Çalışmanın tamamı; sonucu ayrıntısıyla döndürür (hata atmaz, rapor
// best_failed içindedir). Giriş noktası bunu kullanır.
AramaSonucu planla(const PlanlayiciCalismasi& calisma, RastgeleUretec& uretec);

}  // namespace oturum_planlayici
