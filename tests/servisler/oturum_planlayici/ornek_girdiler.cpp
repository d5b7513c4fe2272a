/*
 * Builds the deterministic sample inputs for the schedule engine: a large school, a
 * narrow-capacity variant, a seeded mixed one, an unfittable one and a small one. Each builder
 * fills a Girdi with capacity, start day, mode flags, per-class headcounts and a basket of
 * SepetKalemi items, taking ids from a counter that starts at 1. The seeded builder draws only
 * through Cekici, which uses the raw 64-bit Mersenne Twister output, so a given seed yields the
 * same input on every compiler. b2_dar and b4_sigmaz copy b1_buyuk_okul and change only the name
 * and capacity.
 */
#include "ornek_girdiler.h"

#include <algorithm>
#include <random>

namespace planlayici_ornek {

using namespace std::chrono;

namespace {

// Branch letters indexed by seviye_siniflari, so sube_sayisi must not exceed 10.
const char* SUBELER[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};

struct Ders {
    const char* ad;
    int zorluk;
};

// B1'in 15 dersi: zorluklar 3/2/1 karışık, kökleri ayrı.
const Ders B1_DERSLERI[] = {
    {"Matematik", 3},        {"Coğrafya", 2},        {"Beden Eğitimi ve Spor", 1},
    {"Fizik", 3},            {"İngilizce", 2},       {"Görsel Sanatlar", 1},
    {"Kimya", 3},            {"Tarih", 2},           {"Müzik", 1},
    {"Biyoloji", 3},         {"Felsefe", 2},         {"Sağlık Bilgisi ve Trafik Kültürü", 1},
    {"Türk Dili ve Edebiyatı", 3}, {"Almanca", 2},   {"Din Kültürü ve Ahlak Bilgisi", 1},
};

// B3'ün 21 dersi; birkaçı aynı kökü paylaşır.
const Ders B3_DERSLERI[] = {
    {"Matematik", 3},
    {"Fizik", 3},
    {"Kimya", 3},
    {"Biyoloji", 3},
    {"Türk Dili ve Edebiyatı", 3},
    {"Seçmeli Matematik", 3},
    {"Tarih", 2},
    {"T.C. İnkılâp Tarihi ve Atatürkçülük", 2},
    {"Coğrafya", 2},
    {"İngilizce", 2},
    {"Almanca", 2},
    {"Felsefe", 2},
    {"Dinler Tarihi", 1},
    {"Din Kültürü ve Ahlak Bilgisi", 1},
    {"Seçmeli Temel Dini Bilgiler", 1},
    {"Seçmeli Peygamberimizin Hayatı", 1},
    {"Beden Eğitimi ve Spor", 1},
    {"Görsel Sanatlar", 1},
    {"Müzik", 1},
    {"Seçmeli Psikoloji", 2},
    {"Seçmeli Sosyoloji", 2},
};

// Class names have the form level-letter, for example "9-A".
std::vector<std::string> seviye_siniflari(int seviye, int sube_sayisi = 10) {
    std::vector<std::string> s;
    for (int i = 0; i < sube_sayisi; ++i) s.push_back(std::to_string(seviye) + "-" + SUBELER[i]);
    return s;
}

DersKaydi ders(long long id, const Ders& d) {
    DersKaydi k;
    k.id = id;
    k.ad = d.ad;
    k.zorluk = d.zorluk;
    return k;
}

// Girdi üretimi için: mt19937_64 çıktısı standartça sabittir; dağılım sınıflarını
// kullanmadan çekeriz ki her derleyicide aynı girdi çıksın.
struct Cekici {
    std::mt19937_64 m;
    explicit Cekici(std::uint64_t t) : m(t) {}
    // Modulo keeps the bounds inclusive: aralik(20,34) is 20 + m() % 15, which gives 20..34.
    int aralik(int alt, int ust) { return alt + static_cast<int>(m() % static_cast<std::uint64_t>(ust - alt + 1)); }
};

}  // namespace

Girdi b1_buyuk_okul() {
    Girdi g;
    g.ad = "B1";
    g.kapasite = 1440;
    g.baslangic = year{2026} / March / 2;   // pazartesi
    g.gunde_2 = true;
    g.ayni_seviye = 1;
    g.zorla = false;
    long long id = 1;
    // 4 levels × 10 branches × 15 courses give 60 basket items. Each item covers all ten branches
    // of its level, which is 300 students.
    for (int seviye = 9; seviye <= 12; ++seviye) {
        const auto siniflar = seviye_siniflari(seviye);
        for (const auto& s : siniflar) g.mevcut[s] = 30;
        for (const Ders& d : B1_DERSLERI) g.sepet.push_back(SepetKalemi{siniflar, ders(id++, d)});
    }
    return g;
}

Girdi b2_dar() {
    Girdi g = b1_buyuk_okul();
    g.ad = "B2";
    g.kapasite = 900;
    return g;
}

Girdi b3_karisik(std::uint64_t tohum) {
    // The seed is spread before seeding, so seeds 0 and 1 give different streams.
    Cekici r(tohum * 7919 + 17);
    Girdi g;
    g.ad = "B3";
    g.kapasite = 700;
    g.baslangic = year{2026} / April / 20;   // pazartesi; 23 Nisan yakında
    g.gunde_2 = r.aralik(0, 3) != 0;         // çoğunlukla iki oturum
    g.ayni_seviye = r.aralik(0, 1);
    g.zorla = r.aralik(0, 3) == 0;
    long long id = 1;
    for (int seviye = 9; seviye <= 12; ++seviye) {
        const auto siniflar = seviye_siniflari(seviye);
        for (const auto& s : siniflar) g.mevcut[s] = r.aralik(20, 34);
        std::vector<int> idx(std::size(B3_DERSLERI));
        for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
        // A Fisher–Yates shuffle done through aralik, so that the draw order is fixed.
        for (std::size_t i = idx.size(); i > 1; --i) std::swap(idx[i - 1], idx[static_cast<std::size_t>(r.aralik(0, static_cast<int>(i - 1)))]);
        idx.resize(15);
        // Sorting the 15 kept indices puts the courses back in table order, so only the selection
        // is random.
        std::sort(idx.begin(), idx.end());
        for (int i : idx) {
            std::vector<std::string> kume = siniflar;
            // About 30% of items become a random subset of 2–6 branches, chosen by shuffling the
            // branch list and truncating it.
            if (r.aralik(0, 9) < 3) {   // seçmeli: 2-6 şube
                for (std::size_t k = kume.size(); k > 1; --k)
                    std::swap(kume[k - 1], kume[static_cast<std::size_t>(r.aralik(0, static_cast<int>(k - 1)))]);
                kume.resize(static_cast<std::size_t>(r.aralik(2, 6)));
            }
            g.sepet.push_back(SepetKalemi{kume, ders(id++, B3_DERSLERI[i])});
        }
    }
    return g;
}

Girdi b4_sigmaz() {
    Girdi g = b1_buyuk_okul();
    g.ad = "B4";
    // One below a level group's 300 students, so no group fits.
    g.kapasite = 299;   // bir seviye grubu 300 öğrenci
    return g;
}

Girdi kucuk() {
    Girdi g;
    g.ad = "Kucuk";
    g.kapasite = 200;
    g.baslangic = year{2026} / March / 4;   // çarşamba
    g.gunde_2 = true;
    g.ayni_seviye = 1;
    long long id = 1;
    // 2 levels × 3 branches × the first 6 B1 courses give 12 basket items at 25 students per
    // branch.
    for (int seviye = 9; seviye <= 10; ++seviye) {
        const auto siniflar = seviye_siniflari(seviye, 3);
        for (const auto& s : siniflar) g.mevcut[s] = 25;
        for (int i = 0; i < 6; ++i) g.sepet.push_back(SepetKalemi{siniflar, ders(id++, B1_DERSLERI[i])});
    }
    return g;
}

}  // namespace planlayici_ornek
