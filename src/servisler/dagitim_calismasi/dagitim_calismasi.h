// Bir oturma dağıtımının çalışması: dağıtım ekranının sepetinden ve seçtiği
// salonlardan motorun girdisini kurar, sepetin hâlâ var olan ders ve
// sınıflara ait olduğunu ve kapasiteyi denetler, motoru çalıştırır,
// gözetmenleri yerleştirir ve kaydı saklar. Pencere çizmez: her adım
// sonucunu döndürür, ekran onu gösterir.
//
// Ekranın sırası (adımlar arasında ekran soru sorabilir):
//   1. on_denetim(istek)              sepet boş mu, salon seçildi mi
//   2. girdileri_oku(istek)           aynı adlı kayıt, öğrenciler, salonlar,
//                                     sepetin artık var olmayan kalemleri
//   3. (aynı adlı kayıt varsa ekran üzerine yazmayı sorar)
//   4. hazirla(istek, girdiler, ...)  öğrenci kayıtları ve kapasite
//   5. calistir(calisma)              işçi iş parçacığında: motor,
//                                     gözetmenler, saklama; istatistik döner
// 1, 2 ve 4 UI iş parçacığında çalışır. Veritabanı hataları
// vt::VeritabaniHatasi, bozuk sıra kayıtları YerlesimHatasi olarak çağırana
// ulaşır.
#pragma once

#include "modeller/takvim_kayitlari.h"
#include "servisler/yerlesim_cekirdegi/rastgele.h"
#include "servisler/yerlesim_cekirdegi/yerlesim_modelleri.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dagitim_calismasi {

// Her sınıf için geçerli beş deneme sınavı, menüdeki sırasıyla.
const std::vector<std::string>& deneme_sinavlari();
bool deneme_sinavi_mi(const std::string& ders_adi);
// Öğrencinin bireysel sınav dersi bu değerse sınıfının sepetteki dersine girer.
inline const std::string SINIF_SINAVI = "Sınıf Sınavı";

struct Istek {
    std::string kayit_adi;                  // "14.01.2025 - 3. Ders"
    std::vector<SepetKalemi> sepet;         // sepet sırasında
    std::vector<std::string> salon_adlari;  // işaretli salonlar, kutu sırasında
    DagitimKriterleri kriterler;
};

enum class Engel { YOK, SEPET_BOS, SALON_SECILMEDI };
Engel on_denetim(const Istek& istek);

// Sepetin artık kayıtlı olmayan bir derse ya da sınıfa ait parçası.
using SepetEksigi = ::SepetEksigi;
// Kalemleri bugünkü ders ve sınıf adlarıyla karşılaştırır (sepeti_kayitlara_gore_suz;
// deneme sınavları her zaman vardır). `sepet` yerinde süzülür: olmayan
// sınıflar kalemden, dersi olmayan ya da sınıfı kalmayan kalemler sepetten
// çıkar. Çıkanlar döner.
std::vector<SepetEksigi> sepeti_suz(std::vector<SepetKalemi>& sepet, const std::vector<std::string>& ders_adlari,
                                    const std::vector<std::string>& sinif_adlari);
// Eksiklerin satırları: "• 9-A, 9-B ➜ ASTRONOMİ (ders artık kayıtlı değil)".
std::string eksik_satirlari(const std::vector<SepetEksigi>& eksikler);
// Bugünkü ders ve sınıf adlarıyla sepeti süzer (veritabanından okur).
std::vector<SepetEksigi> sepeti_veritabanina_gore_suz(std::vector<SepetKalemi>& sepet);

struct Girdiler {
    DagitimGirdileri kayit;                // aynı adlı kayıt, öğrenciler, salonlar
    std::vector<SepetEksigi> eksikler;     // sepetin artık var olmayan kalemleri
};
Girdiler girdileri_oku(const Istek& istek);

// Sepetteki sınıfların öğrencilerinden motorun öğrenci kayıtları, gelen
// sırada. Sınıfı sepette olmayan öğrenci atlanır; ders bireysel sınav dersi
// (boş ya da "Sınıf Sınavı" değilse), yoksa sınıfın ilk sepet kaleminin dersi.
std::vector<SinavOgrencisi> ogrenci_kayitlari(const std::vector<ogrenci_kayitlari::SinifliOgrenci>& ham,
                                              const std::vector<SepetKalemi>& sepet);

// İşçi iş parçacığına verilen, kendi başına yeten çalışma.
struct Calisma {
    std::string kayit_adi;
    std::vector<SinavOgrencisi> ogrenciler;
    std::vector<SalonKaydi> salonlar;
    DagitimKriterleri kriterler;
    bool uzerine_yaz = false;   // aynı adlı kayıt tek işlemde değiştirilir
};

struct Hazirlik {
    enum class Durum { HAZIR, OGRENCI_YOK, KAPASITE_YETERSIZ } durum = Durum::HAZIR;
    int ogrenci_sayisi = 0;
    int kapasite = 0;
    Calisma calisma;   // yalnız HAZIR iken dolu
};
// `uzerine_yaz`: kullanıcı aynı adlı kaydın yerine yenisini onayladı.
Hazirlik hazirla(const Istek& istek, const Girdiler& girdiler, bool uzerine_yaz);

// Motor, gözetmenler ve saklama (işçi iş parçacığında). `uretec` boşsa motor
// kendi kaynağını tohumlar. Hata fırlatırsa hiçbir şey saklanmaz.
DagitimIstatistigi calistir(Calisma calisma, std::unique_ptr<RastgeleKaynak> uretec = nullptr);

}  // namespace dagitim_calismasi
