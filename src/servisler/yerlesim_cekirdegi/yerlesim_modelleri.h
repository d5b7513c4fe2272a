// Oturma dağıtımının ortak kayıtları: motora giren öğrenci, salon ve sıra
// kayıtları, ölçütler; motordan çıkan dağıtım (yerlesim) ve istatistik.
//
// Dağıtım kaydı SIRA KORUYAN bir yapıdır: salonlar girdi sırasında, her salonun
// koltukları koltuk haritasının oluşturulma sırasında durur. JSON'a yazılırken
// anahtar sırası bu sıradır; bu yüzden burada sıralı ya da karmaşık (hash)
// harita kullanılmaz.
//
// Bu başlık yalnızca standart kitaplığa ve öğrenci durumunun sözcüklerine
// dayanır ve tümüyle satır içidir.
#pragma once

#include "modeller/ogrenci_durumu.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Sınava giren bir öğrenci.
struct SinavOgrencisi {
    long long id = 0;                      // ogrenciler.id
    std::string no;                        // okul numarası
    std::string ad;                        // ad soyad
    std::optional<std::string> cinsiyet;   // "Erkek" / "Kız" (ya da "E" / "K"); boş olabilir
    std::string sinif;                     // ör. 9-A
    std::string ozel_durum{ogrenci_durumu::NORMAL};   // ogrenci_durumu.h; motor bilinmeyeni "Normal" sayar
    std::string ders;                      // bu oturumda girdiği ders

    bool operator==(const SinavOgrencisi&) const = default;
};

// Seviye: sınıf adının ilk "-" işaretinden önceki kısmı; "-" yoksa adın tamamı.
inline std::string ogrenci_seviyesi(const std::string& sinif) {
    const auto tire = sinif.find('-');
    return tire == std::string::npos ? sinif : sinif.substr(0, tire);
}

// Salonun bir sırası (salon_siralar satırı).
struct SiraKaydi {
    int satir = 0;                 // önden 0'dan sayılır
    int sutun = 0;                 // soldan 0..2
    std::string durum;             // "CIFTLI", "TEKLI", "SAG_TEKLI"; başkası koltuk vermez

    bool operator==(const SiraKaydi&) const = default;
};

// Seçilmiş bir sınav salonu.
struct SalonKaydi {
    std::string ad;                    // salonlar.salon_adi
    std::vector<SiraKaydi> siralar;    // bu sıra koltuk sırası olur

    bool operator==(const SalonKaydi&) const = default;
};

// Bir ölçütün ham değeri, dışarıdan geldiği biçimiyle: yok (monostate), mantıksal,
// tam sayı, gerçel sayı ya da metin. Ölçüt yalnızca değeri 1 sayısına eşitse
// (1, 1.0 ya da true) açıktır; yok, 0, metin ve başka her değer kapalıdır.
using KriterDegeri = std::variant<std::monostate, bool, long long, double, std::string>;

inline bool kriter_acik_mi(const KriterDegeri& deger) {
    if (const auto* b = std::get_if<bool>(&deger)) return *b;
    if (const auto* i = std::get_if<long long>(&deger)) return *i == 1;
    if (const auto* d = std::get_if<double>(&deger)) return *d == 1.0;
    return false;
}

// Dağıtım ölçütleri.
struct DagitimKriterleri {
    KriterDegeri kriter_ayri;      // açık: kız ile erkek yan yana oturmasın
    KriterDegeri kriter_karisik;   // açık: yan yana oturanlar farklı cinsiyetten olsun

    bool ayri_acik() const { return kriter_acik_mi(kriter_ayri); }
    bool karisik_acik() const { return kriter_acik_mi(kriter_karisik); }
};

// Koltuk kodu: x için harf (0..5 -> A..F), ardından y (baştaki sıfırsız).
// x 0..5 dışındaysa boş metin döner (öyle bir koltuk yoktur).
inline std::string koltuk_kodu(int x, int y) {
    if (x < 0 || x > 5) return {};
    return std::string(1, static_cast<char>('A' + x)) + std::to_string(y);
}

// Bir koltuk: x sütunu (0..5), y satırı (ön sıra 1), oturan öğrenci ya da boş.
struct KoltukKaydi {
    int x = 0;
    int y = 0;
    std::optional<SinavOgrencisi> ogr;

    bool operator==(const KoltukKaydi&) const = default;
};

// Bir salonun koltuk haritası: koltuk kodu -> koltuk, oluşturulma sırasında.
using KoltukHaritasi = std::vector<std::pair<std::string, KoltukKaydi>>;

// Bir salonun dağıtımı: koltuklar koltuk haritası sırasında, koltuk kodu -> kayıt.
// `gozetmen`, gözetmen adımının eklediği `_gozetmen` değeridir.
struct SalonYerlesimi {
    std::string ad;
    KoltukHaritasi koltuklar;
    std::optional<std::string> gozetmen;

    KoltukKaydi* koltuk_bul(const std::string& kod) {
        for (auto& [k, kayit] : koltuklar)
            if (k == kod) return &kayit;
        return nullptr;
    }
    const KoltukKaydi* koltuk_bul(const std::string& kod) const {
        for (const auto& [k, kayit] : koltuklar)
            if (k == kod) return &kayit;
        return nullptr;
    }

    bool operator==(const SalonYerlesimi&) const = default;
};

// Dağıtım kaydı: salonlar girdi sırasında.
using Yerlesim = std::vector<SalonYerlesimi>;

inline SalonYerlesimi* salon_bul(Yerlesim& yerlesim, const std::string& ad) {
    for (auto& s : yerlesim)
        if (s.ad == ad) return &s;
    return nullptr;
}
inline const SalonYerlesimi* salon_bul(const Yerlesim& yerlesim, const std::string& ad) {
    for (const auto& s : yerlesim)
        if (s.ad == ad) return &s;
    return nullptr;
}
inline KoltukKaydi* koltuk_bul(Yerlesim& yerlesim, const std::string& salon, const std::string& kod) {
    auto* s = salon_bul(yerlesim, salon);
    return s ? s->koltuk_bul(kod) : nullptr;
}
inline const KoltukKaydi* koltuk_bul(const Yerlesim& yerlesim, const std::string& salon,
                                     const std::string& kod) {
    const auto* s = salon_bul(yerlesim, salon);
    return s ? s->koltuk_bul(kod) : nullptr;
}

// Bir dağıtımın istatistiği.
struct DagitimIstatistigi {
    int giren = 0;                  // "Katılmayacak" olmayan girdi öğrencileri
    int kapasite = 0;               // seçili salonların koltuk sayısı
    int ihlal_ogrenci_sayisi = 0;   // bir ihlale karışan farklı öğrenci id sayısı
    std::string detay_metni;        // salon salon ihlal raporu
    int iterasyon = 0;              // iyileştirme turu sayısı (1..1000)

    bool operator==(const DagitimIstatistigi&) const = default;
};
