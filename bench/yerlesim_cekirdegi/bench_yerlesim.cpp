// Dağıtım motorunun hız ölçümleri. Her ölçüm bir okulu bir kez kurar; her
// tekrar motoru yeni bir tohumla çalıştırır (Iterations(1) x 20 tekrar), böylece
// raporlanan ortanca 20 tohumun ortancasıdır. Sayaçlar: tur (iterasyon) ve
// ihlalci (ihlale karışan öğrenci sayısı).
#include "servisler/yerlesim_cekirdegi/yerlesim_cekirdegi.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <random>
#include <streambuf>

namespace {

// No buffer is ever set, so every character reaches overflow, which drops it; because it returns c
// rather than EOF, the stream treats each write as successful and stays in a good state.
class BosAkis : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

struct Okul {
    std::vector<SinavOgrencisi> ogrenciler;
    std::vector<SalonKaydi> salonlar;
    DagitimKriterleri kriterler;
};

// Each room has 7 rows × 3 columns = 21 "CIFTLI" desks, which the header comment counts as 42
// seats.
SalonKaydi salon(std::string ad) {
    SalonKaydi s{std::move(ad), {}};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c) s.siralar.push_back({r, c, "CIFTLI"});
    return s;
}

// `ogrenci` öğrenci, `salon_sayisi` 42 koltuklu salon. Sınıflar seviyelere
// (tek_seviye ise hepsi 9) sırayla dağılır; salonlar sınıfların adını taşır
// (sınıfından fazla salon varsa geri kalanı "Salon N"), böylece "Sınıfında
// Kalsın" öğrencilerinin salonu seçilmiştir.
Okul okul_kur(int ogrenci, int salon_sayisi, int sinif_sayisi, bool tek_seviye) {
    // The fixed seed makes every call with the same arguments build the same school, so B4 always
    // gets identical data for a given n. The order of the random draws below also shapes the data:
    // adding or moving a draw changes every later student.
    std::mt19937 r(12345);
    auto yuzde = [&](int p) { return std::uniform_int_distribution<int>(0, 99)(r) < p; };
    const std::vector<std::string> seviye_dersleri{"Matematik", "Fizik", "Kimya", "Biyoloji"};
    const std::vector<std::string> secmeli{"Almanca", "Felsefe", "Müzik", "Resim", "Bilişim", "Astronomi"};

    std::vector<std::string> siniflar;
    for (int i = 0; i < sinif_sayisi; ++i) {
        // With several levels the classes cycle through the levels 9–12 and share a number per
        // group of four: i = 0..4 gives 9-1, 10-1, 11-1, 12-1, 9-2. With a single level they are
        // 9-1, 9-2, and so on.
        const int seviye = tek_seviye ? 9 : 9 + i % 4;
        siniflar.push_back(std::to_string(seviye) + "-" + std::to_string(i / (tek_seviye ? 1 : 4) + 1));
    }
    Okul o;
    for (int i = 0; i < salon_sayisi; ++i)
        o.salonlar.push_back(salon(i < sinif_sayisi ? siniflar[i] : "Salon " + std::to_string(i + 1)));
    for (int i = 0; i < ogrenci; ++i) {
        SinavOgrencisi s;
        s.id = i + 1;
        s.no = std::to_string(100 + i);
        s.ad = "Öğrenci " + std::to_string(i + 1);
        s.cinsiyet = yuzde(50) ? "Kız" : "Erkek";
        s.sinif = siniflar[i % sinif_sayisi];
        // The level index is read back from the class name: "11-3" gives 11 − 9 = 2, which selects
        // "Kimya"; it always falls in 0..3.
        const int seviye_no = std::stoi(s.sinif.substr(0, s.sinif.find('-'))) - 9;
        if (tek_seviye)
            s.ders = "Matematik";
        else if (yuzde(3))
            s.ders = secmeli[std::uniform_int_distribution<int>(0, static_cast<int>(secmeli.size()) - 1)(r)];
        else
            s.ders = seviye_dersleri[seviye_no];
        // One draw of 0..99: values 0–1 give "En Ön Sıra" (2%), 2 gives "Sınıfında Kalsın" (1%),
        // and the rest give "Normal".
        const int z = std::uniform_int_distribution<int>(0, 99)(r);
        s.ozel_durum = z < 2 ? "En Ön Sıra" : z < 3 ? "Sınıfında Kalsın" : "Normal";
        o.ogrenciler.push_back(std::move(s));
    }
    o.kriterler.kriter_ayri = 1LL;
    o.kriterler.kriter_karisik = 0LL;
    return o;
}

void calistir(benchmark::State& state, const Okul& okul) {
    // The counter is shared by every benchmark and repetition in the process, so each run gets a
    // new seed 1, 2, 3…; which seed a run gets depends on which benchmarks ran before it.
    static std::uint64_t tohum = 0;
    BosAkis bos;
    // The engine's console output goes to the discarding buffer, so printing adds neither output
    // nor I/O time to the measurement.
    std::ostream sessiz(&bos);
    long long tur = 0, ihlalci = 0;
    for (auto _ : state) {
        YerlesimCekirdegi m(okul.ogrenciler, okul.salonlar, okul.kriterler,
                            std::make_unique<TohumluRastgele>(++tohum));
        m.konsol = &sessiz;
        auto sonuc = m.dagitimi_yap();
        // The counters report the last iteration; under TEKRAR that is the single run of each
        // repetition.
        tur = sonuc.second.iterasyon;
        ihlalci = sonuc.second.ihlal_ogrenci_sayisi;
        benchmark::DoNotOptimize(sonuc);
    }
    state.counters["tur"] = static_cast<double>(tur);
    state.counters["ihlalci"] = static_cast<double>(ihlalci);
}

void B1_BuyukOkul(benchmark::State& s) {
    // static builds the school only once, outside timing, for all 20 repetitions.
    static const Okul o = okul_kur(1500, 40, 40, false);
    calistir(s, o);
}
void B2_TekSeviyeTekDers(benchmark::State& s) {
    static const Okul o = okul_kur(1500, 40, 40, true);
    calistir(s, o);
}
void B3_Sikisik(benchmark::State& s) {
    static const Okul o = okul_kur(1500, 36, 40, false);  // dört sınıfın salonu seçilmedi
    calistir(s, o);
}
void B4_Olcekleme(benchmark::State& s) {
    const int n = static_cast<int>(s.range(0));
    // Rounds up: n = 300 gives 13499 / 1500 = 8 rooms and n = 1000 gives 27. Each class has a room
    // because the class count equals the room count. The school is rebuilt on every repetition,
    // but outside the timed loop.
    const int salon_sayisi = (n * 40 + 1499) / 1500;  // B1 doluluğu: 1500 öğrenciye 40 salon
    const Okul o = okul_kur(n, salon_sayisi, salon_sayisi, false);
    calistir(s, o);
}
// Without TEKRAR, the library chooses the iteration count and runs a single repetition.
void B1_Kucuk(benchmark::State& s) {
    static const Okul o = okul_kur(100, 4, 4, false);
    calistir(s, o);
}

// Each of the 20 repetitions is one engine run, and only the aggregate rows, such as the median,
// are reported.
#define TEKRAR Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
BENCHMARK(B1_BuyukOkul)->TEKRAR;
BENCHMARK(B2_TekSeviyeTekDers)->TEKRAR;
BENCHMARK(B3_Sikisik)->TEKRAR;
BENCHMARK(B4_Olcekleme)->Arg(300)->Arg(600)->Arg(1000)->Arg(1500)->Arg(2500)->TEKRAR;
BENCHMARK(B1_Kucuk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
