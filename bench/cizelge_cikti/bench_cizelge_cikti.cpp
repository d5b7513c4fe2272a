// Takvim PDF'i üretim süresi: küçük okul (2 seviye, 8 sınıf) ve büyük okul
// (5 seviye, 60 sınıf, 40 oturum, renkli; dar sütunlarda kısaltma yoğun).
#include "servisler/cizelge_cikti/cizelge_cikti.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

// Lesson names of mixed length and case are used.
const std::vector<std::string> DERSLER = {
    "Matematik", "Din Kültürü ve Ahlak Bilgisi", "Türk Dili ve Edebiyatı", "SEÇMELİ FİZİK", "Kimya",
    "Proje Hazırlama Çalışmaları", "Seçmeli Astronomi ve Uzay Bilimleri", "Tarih", "Biyoloji", "Coğrafya"};

struct Okul {
    std::vector<std::string> siniflar;
    std::vector<TakvimOturumu> takvim;
    std::vector<std::string> seviyeler;
};

// Builds class names by grade and branch letter (e.g. "9-A"), plus a calendar of sessions. Two
// sessions share a day, and an odd k uses "5. Ders".
Okul okul_kur(const std::vector<std::string>& seviyeler, int sube, int oturum_sayisi) {
    Okul o;
    o.seviyeler = seviyeler;
    for (const auto& sv : seviyeler)
        for (int i = 0; i < sube; ++i) o.siniflar.push_back(sv + "-" + std::string(1, char('A' + i)));
    for (int k = 0; k < oturum_sayisi; ++k) {
        TakvimOturumu t{QString::asprintf("%02d.01.2026", 1 + k / 2).toStdString(), "Pazartesi",
                        std::to_string(1 + k % 2 * 4) + ". Ders", {}};
        // Her oturumda sınıflar ikişer ikişer (bazen tek) bir derse girer.
        for (std::size_t i = 0; i < o.siniflar.size(); i += 1 + (i + k) % 2) {
            SinavGrubu g;
            g.siniflar.push_back(o.siniflar[i]);
            if ((i + k) % 2 && i + 1 < o.siniflar.size()) g.siniflar.push_back(o.siniflar[i + 1]);
            g.ders.ad = DERSLER[(i + std::size_t(k)) % DERSLER.size()];
            t.events.push_back(std::move(g));
        }
        o.takvim.push_back(std::move(t));
    }
    return o;
}

// Each iteration regenerates the whole output for the same prebuilt school. DoNotOptimize keeps
// the returned path in use.
void calistir(benchmark::State& st, const Okul& o, bool renkli) {
    for (auto _ : st) {
        const std::string yol =
            cizelge_cikti_uretici(o.takvim, o.siniflar, "I. Dönem 1. Yazılı Sınav Takvimi", o.seviyeler, renkli);
        benchmark::DoNotOptimize(yol);
    }
}

// The school is built once, before the timed loop: 2 grades x 4 branches = 8 classes with 5
// sessions. The large case has 5 x 12 = 60 classes and 40 sessions, in color.
void BM_CizelgeCikti_Kucuk(benchmark::State& st) { calistir(st, okul_kur({"9", "10"}, 4, 5), false); }
void BM_CizelgeCikti_BuyukOkul(benchmark::State& st) {
    calistir(st, okul_kur({"9", "10", "11", "12", "HZ"}, 12, 40), true);
}

}  // namespace

BENCHMARK(BM_CizelgeCikti_Kucuk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CizelgeCikti_BuyukOkul)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The Qt application object is created before any generation runs and lives until main
    // returns.
    QGuiApplication app(argc, argv);
    // The registry is loaded before the database is prepared, and both happen before the
    // benchmarks start.
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
