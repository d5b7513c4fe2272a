// Kayıtlı bir dağıtımın modeli: salonlar kayıttaki sırasıyla, her salonun
// koltukları ve gözetmeni, her dolu koltuğun öğrencisi.
//
// Model yalnız bu modülde (yerlesim_kayitlari) okunur ve yazılır: metinden
// kurulur (iki kez kodlanmış eski kayıtlar dahil), değiştirildikten sonra
// saklanan biçimde yeniden yazılır. Kullanıcının yaptığı iki değişiklik
// (koltuk takası, gözetmen ataması) modelin kendi işlemleridir; model
// kaydın okunan metnini içinde tutar ve yalnız değişen değerleri değiştirir,
// böylece üye sırası ve eski kayıtların alan adları (adi_soyadi, okul_no)
// her yeniden yazışta yerinde kalır.
//
// Okuma kuralları (bütün okuyucular için tek):
//   - üst düzeydeki her üye bir salondur; değeri nesne değilse salon "harita
//     değil" sayılır ve koltuğu yoktur;
//   - salon nesnesinde `_gozetmen` dışındaki, değeri nesne olan her üye bir
//     koltuktur (sırası kayıttaki sıradır);
//   - koltuk, `ogr` boş olmayan bir nesneyse doludur; null, boş nesne, metin
//     ya da hiç olmayan `ogr` boş koltuktur;
//   - öğrencinin adı `ad`, yoksa `adi_soyadi`; numarası `no`, yoksa
//     `okul_no`; metin olmayan değerler JSON yazılışıyla okunur.
//
// Model bir değerdir: kopyası bağımsızdır. Bir iş parçacığına kopyası verilir.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Gözetmeni bulunamayan salonun `_gozetmen` değeri: tam 51 nokta.
inline const std::string GOZETMEN_YER_TUTUCU(51, '.');

// Dolu bir koltuğun öğrencisi.
struct KayitliOgrenci {
    std::string ad;
    std::string no;
    std::optional<std::string> sinif;   // kayıtta `sinif` alanı yoksa boş
    std::string ders;
    std::string ozel_durum;

    // `sinif`, yoksa boş metin.
    const std::string& sinif_adi() const;
    bool operator==(const KayitliOgrenci&) const = default;
};

struct KayitliKoltuk {
    std::string kod;                     // "A1" .. "F7"
    std::optional<KayitliOgrenci> ogr;   // boş koltukta yok
    // `ogr` ne boş ne nesne (ör. dolu bir metin): biçimi bozuk öğrenci kaydı.
    bool bicimsiz = false;

    bool dolu() const { return ogr.has_value(); }
    bool operator==(const KayitliKoltuk&) const = default;
};

struct KayitliSalon {
    std::string ad;
    bool harita = true;                     // değeri bir nesne
    std::vector<KayitliKoltuk> koltuklar;   // kayıttaki sırasıyla
    std::optional<std::string> gozetmen;    // `_gozetmen` (metin değilse JSON yazılışı); yoksa boş

    const KayitliKoltuk* koltuk(std::string_view kod) const;
    int oturan_sayisi() const;
    // Şablon salon değil ve en az bir dolu koltuğu var.
    bool gosterilir_mi() const;
    // "_" ile başlayan üst düzey anahtar (salon sayılmayan ek bilgi).
    bool gizli_mi() const { return !ad.empty() && ad.front() == '_'; }
    bool operator==(const KayitliSalon&) const = default;
};

class DagitimKaydi {
public:
    DagitimKaydi();
    ~DagitimKaydi();
    DagitimKaydi(const DagitimKaydi& o);
    DagitimKaydi& operator=(const DagitimKaydi& o);
    DagitimKaydi(DagitimKaydi&&) noexcept;
    DagitimKaydi& operator=(DagitimKaydi&&) noexcept;

    // Saklanan metinden (sonuç bir metinse o metin bir kez daha okunur).
    // Okunamayan ya da nesne vermeyen metin boş döner.
    static std::optional<DagitimKaydi> metinden(std::string_view dagitim_verisi);
    // Saklanan biçimdeki metin: üyeler kayıttaki sırasıyla, tek satır.
    std::string metin() const;

    // Hiç salonu yok (boş kayıt ya da seçili kayıt yok).
    bool bos_mu() const { return salonlar_.empty(); }
    const std::vector<KayitliSalon>& salonlar() const { return salonlar_; }
    const KayitliSalon* salon(std::string_view ad) const;
    const KayitliKoltuk* koltuk(std::string_view salon, std::string_view kod) const;

    // İki koltuğun öğrencilerini (boş koltuğun boşluğu dahil) değiştirir;
    // koltukların öbür alanları yerinde kalır. İki koltuk da varsa ve
    // farklıysa true; değilse hiçbir şey değişmez.
    bool koltuk_takas(std::string_view salon_a, std::string_view kod_a, std::string_view salon_b,
                      std::string_view kod_b);
    // Salonun `_gozetmen` değerini ad ya da (boşsa) 51 noktalık yer tutucu
    // yapar; değer yoksa salonun son üyesi olarak eklenir. Salon harita
    // değilse false.
    bool gozetmen_ata(std::string_view salon, const std::optional<std::string>& ad);

private:
    struct Belge;
    void gorunumu_kur();

    std::unique_ptr<Belge> belge_;
    std::vector<KayitliSalon> salonlar_;
};

// Gözetmen düzenleyicisinin atamaları: salon -> gözetmen (boşsa yer tutucu).
using GozetmenAtamalari = std::map<std::string, std::optional<std::string>>;
