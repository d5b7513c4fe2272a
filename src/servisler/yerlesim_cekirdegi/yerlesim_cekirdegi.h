// Oturma dağıtım motoru: bir sınav oturumunun öğrencilerini seçilen salonların
// sıralarına, sınıf arkadaşları ve aynı seviyeden aynı derse girenler yan yana,
// arka arkaya ya da çapraz oturmayacak biçimde yerleştirir.
//
// Motor veritabanına ve ekrana dokunmaz; bir oturum için kurulur,
// dagitimi_yap bir kez çağrılır ve sonuç çağırana bırakılır.
#pragma once

#include "servisler/yerlesim_cekirdegi/rastgele.h"
#include "servisler/yerlesim_cekirdegi/yerlesim_modelleri.h"

#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Bozuk girdi (ör. 0-2 dışında bir sıra sütunu) ya da bilinmeyen salon/koltuk.
class YerlesimHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bir salonun sıralarından motorun kuracağı koltuk sayısı: CIFTLI 2, TEKLI ve
// SAG_TEKLI 1, başkası 0; aynı yere düşen koltuk bir kez sayılır.
// Sütunu 0-2 dışında olan sıra için YerlesimHatasi atar.
int salon_koltuk_sayisi(const std::vector<SiraKaydi>& siralar);

// Seçilen salonların toplam koltuk sayısı, dağıtımın `kapasite` değeriyle
// birebir aynı sayım (aynı adlı iki salonda sonraki geçerlidir). Dağıtım
// ekranının kapasite denetimi bunu kullanır.
int toplam_koltuk_sayisi(const std::vector<SalonKaydi>& salonlar);

class YerlesimCekirdegi {
public:
    // `uretec` boşsa motor std::random_device ile tohumlanmış bir kaynak kullanır.
    YerlesimCekirdegi(std::vector<SinavOgrencisi> ogrenciler, std::vector<SalonKaydi> salonlar,
                      DagitimKriterleri ayarlar, std::unique_ptr<RastgeleKaynak> uretec = nullptr);
    ~YerlesimCekirdegi();
    YerlesimCekirdegi(const YerlesimCekirdegi&) = delete;
    YerlesimCekirdegi& operator=(const YerlesimCekirdegi&) = delete;

    const std::vector<SinavOgrencisi> ogrenciler;
    const std::vector<SalonKaydi> salonlar;
    const DagitimKriterleri ayarlar;

    // Ceza ağırlıkları.
    int P_YANYANA;        // aynı seviye ve ders, yan yana
    int P_CAPRAZ;         // aynı seviye ve ders, çapraz
    int P_ARKA_ARKA;      // aynı seviye ve ders, arka arkaya (+ 50 x küçük satır no)
    int P_KIRMIZI_CIZGI;  // sınıf arkadaşı teması; ön sıra öğrencisi ön sırada değil
    int P_KRITER_IHLAL;   // cinsiyet ölçütü çiğnendi

    static constexpr int MAX_ITERASYON = 1000;

    // Konsol satırlarının yazıldığı akış (varsayılan std::cout).
    std::ostream* konsol;

    // Bir salonun koltuk haritası, bütün koltuklar boş.
    KoltukHaritasi koordinat_matrisi_olustur(const std::vector<SiraKaydi>& salon_siralar) const;

    // `ogr` öğrencisinin `s_ad` salonunun `k_kod` koltuğundaki cezası; haritanın
    // diğer koltuklarındaki öğrencilere göre. ogr boşsa 0.
    long long ceza_hesapla_ogrenci(const std::string& s_ad, const std::string& k_kod,
                                   const SinavOgrencisi* ogr, const Yerlesim& yerlesim) const;

    std::pair<Yerlesim, DagitimIstatistigi> dagitimi_yap();

private:
    std::unique_ptr<RastgeleKaynak> uretec_;
};
