// Sınav takvimi yolunun ortak kayıtları: ders kaydı, sepet kalemi, sınav grubu,
// motorun döndürdüğü gün ve ekranın oturum satırı. Takvim motoru, takvim
// deposu ve ekranlar bu tanımları paylaşır.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Bir ders: `dersler` satırından kurulur. Saklanmış bir takvimde artık
// bulunmayan ders {id 9999, ad, zorluk} olarak, `ortak_sinav` olmadan kurulur.
struct DersKaydi {
    long long id = 0;
    std::string ad;
    int zorluk = 2;                       // 1 Kolay, 2 Orta, 3 Zor
    std::optional<int> ortak_sinav = 1;   // 1 sınava dahil, 0 değil; yoksa boş

    bool operator==(const DersKaydi&) const = default;
};

// Sepet kalemi: bir dersin sınıf listesi.
struct SepetKalemi {
    std::vector<std::string> siniflar;
    DersKaydi ders;

    bool operator==(const SepetKalemi&) const = default;
};

// Sepetin artık kayıtlı olmayan bir derse ya da sınıfa ait parçası.
struct SepetEksigi {
    std::vector<std::string> siniflar;   // ders yoksa kalemin bütün sınıfları, değilse yalnız olmayanlar
    std::string ders;
    bool ders_yok = false;

    bool operator==(const SepetEksigi&) const = default;
};

// Sepeti bugünkü ders ve sınıf adlarıyla süzer (takvim ve dağıtım sepetinin
// ortak kuralı): dersi kayıtlı olmayan kalem sepetten çıkar; kalemin kayıtlı
// olmayan sınıfları kalemden çıkar, sınıfı kalmayan kalem de sepetten.
// `sepet` yerinde süzülür; çıkanlar sepet sırasıyla döner.
std::vector<SepetEksigi> sepeti_kayitlara_gore_suz(std::vector<SepetKalemi>& sepet,
                                                   const std::vector<std::string>& ders_adlari,
                                                   const std::vector<std::string>& sinif_adlari);

// Bir oturumda bir sınıf kümesinin girdiği tek ders.
// Depodan okunan grupta yalnız `siniflar` ve `ders` doludur.
struct SinavGrubu {
    std::vector<std::string> siniflar;
    DersKaydi ders;
    int ogrenci_sayisi = 0;
    std::string kok;      // dersin konu kökü
    int zorluk = 2;

    bool operator==(const SinavGrubu&) const = default;
};

// Takvim motorunun döndürdüğü okul günü.
struct SinavGunu {
    std::chrono::year_month_day tarih{};   // günün gece yarısı
    int hafta = 1;                         // ilk beş okul günü 1, sonrası 2
    std::vector<SinavGrubu> slot1;
    std::vector<SinavGrubu> slot2;

    bool operator==(const SinavGunu&) const = default;
};

// Takvim ekranının oturum satırı.
struct TakvimOturumu {
    std::string tarih;   // "GG.AA.YYYY"
    std::string gun;     // "Pazartesi" ... "Pazar"
    std::string saat;    // "2. Ders" ya da "Yeni Saat"
    std::vector<SinavGrubu> events;

    bool operator==(const TakvimOturumu&) const = default;
};
