// Veritabanı dosyasının şifrelenmesi ve çözülmesi: okuma, Fernet, geçici
// dosyaya yazma, fsync ve yerine taşıma dahil bütün yol.
//
// "Kucuk" durumları 64 KB'lık, büyük durumlar 20 MB'lık (açılıştaki okul
// veritabanı boyunda) ve 50 MB'lık bir SQLite dosyasıyla çalışır. Program kendi geçici ev klasörünü kurar: kullanıcının
// kurulum ayarlarına dokunmaz.
#include "ortak/test_yardimci.h"
#include "servisler/guvenlik/guvenlik.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Function-local static that main fills with the temporary home before any benchmark runs; ornek
// places every database file under it.
fs::path& ev_klasoru() {
    static fs::path p;
    return p;
}

using test::dosya_oku;
using test::dosya_yaz;

// Yaklaşık `boy` baytlık gerçek bir SQLite dosyası (rastgele BLOB'lar), düz
// ve şifreli hâlleriyle; boy başına bir kez kurulur.
struct Ornek {
    // Shared by every benchmark of this size; each iteration rewrites the whole file before
    // measuring, so whatever an earlier benchmark left on disk does not matter.
    fs::path yol;
    std::string duz;
    std::string sifreli;
};

// Built on first request and cached per size; std::map nodes don't move, so the returned reference
// stays valid as further sizes are added.
const Ornek& ornek(size_t boy) {
    static std::map<size_t, Ornek> onbellek;
    auto it = onbellek.find(boy);
    if (it != onbellek.end()) return it->second;
    Ornek o;
    o.yol = ev_klasoru() / ("db_" + std::to_string(boy) + ".sqlite3");
    {
        // The connection lives only in this block, so it is gone before the file is read and
        // encrypted.
        vt::Baglanti db(o.yol.string());
        db.calistir("CREATE TABLE ekler (id INTEGER PRIMARY KEY, veri BLOB)");
        db.islem_baslat();
        // Seeded with the size, so each size always yields the same bytes.
        std::mt19937_64 g(boy);
        // Rows of at most 256 KB: 64 KB gives one 65,536-byte row and 20 MB gives 80 rows; page
        // overhead makes the file larger than boy, and duz holds its true size.
        const size_t parca = 256 * 1024;
        for (size_t yazilan = 0; yazilan < boy; yazilan += parca) {
            std::string blob(std::min(parca, boy - yazilan), '\0');
            for (size_t i = 0; i + 8 <= blob.size(); i += 8) {
                const auto x = g();
                std::memcpy(blob.data() + i, &x, 8);
            }
            db.calistir("INSERT INTO ekler (veri) VALUES (CAST(? AS BLOB))", {blob});
        }
        db.onayla();
    }
    o.duz = dosya_oku(o.yol);
    // Detaching cout's buffer drops whatever the encryption routine prints; the old buffer goes
    // back right after.
    std::streambuf* eski = std::cout.rdbuf(nullptr);
    veritabanini_sifrele(o.yol.string());
    std::cout.rdbuf(eski);
    o.sifreli = dosya_oku(o.yol);
    // Fernet tokens start with gAAAAA in base64; rfind at position 0 is a prefix test, and a miss
    // stops the whole run.
    if (o.sifreli.rfind("gAAAAA", 0) != 0) throw std::runtime_error("örnek şifrelenemedi");
    return onbellek.emplace(boy, std::move(o)).first->second;
}

void sifrele(benchmark::State& state) {
    const Ornek& o = ornek(static_cast<size_t>(state.range(0)));
    std::streambuf* eski = std::cout.rdbuf(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        dosya_yaz(o.yol, o.duz);
        state.ResumeTiming();
        veritabanini_sifrele(o.yol.string());
    }
    std::cout.rdbuf(eski);
    if (dosya_oku(o.yol).rfind("gAAAAA", 0) != 0) state.SkipWithError("dosya şifrelenmedi");
    // Throughput counts plaintext bytes, e.g. 10 iterations on a 50 MB file make about 500 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * o.duz.size()));
    state.counters["MB"] = static_cast<double>(o.duz.size()) / (1 << 20);
}

// "cozme" sayacı: çözmenin başından, etiket doğrulanıp içerik geçici dosyaya
// yazıldığı (açılışta denetimin başladığı) ana kadar geçen ortanca süre (ms);
// kalanı diske indirme ve yerine taşımadır.
void coz(benchmark::State& state) {
    const Ornek& o = ornek(static_cast<size_t>(state.range(0)));
    std::streambuf* eski = std::cout.rdbuf(nullptr);
    std::vector<double> cozme;
    for (auto _ : state) {
        state.PauseTiming();
        dosya_yaz(o.yol, o.sifreli);
        state.ResumeTiming();
        const auto bas = std::chrono::steady_clock::now();
        // The callback only records the milliseconds elapsed since bas and returns true.
        const auto sonuc = veritabanini_coz(o.yol.string(), [&](const std::string&) {
            cozme.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count());
            return true;
        });
        if (!sonuc.basarili()) state.SkipWithError("çözülemedi");
    }
    std::cout.rdbuf(eski);
    if (!cozme.empty()) {
        // The median is taken at index n/2: for 5 samples that is index 2, for 4 samples the upper
        // of the two middle values.
        std::nth_element(cozme.begin(), cozme.begin() + static_cast<std::ptrdiff_t>(cozme.size() / 2), cozme.end());
        state.counters["cozme"] = cozme[cozme.size() / 2];
    }
    // Compared byte for byte with the original plaintext after the last iteration.
    if (dosya_oku(o.yol) != o.duz) state.SkipWithError("dosya çözülmedi");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * o.duz.size()));
    state.counters["MB"] = static_cast<double>(o.duz.size()) / (1 << 20);
}

void BM_VeritabaniSifrele_Kucuk(benchmark::State& s) { sifrele(s); }
void BM_VeritabaniCoz_Kucuk(benchmark::State& s) { coz(s); }
void BM_VeritabaniSifrele(benchmark::State& s) { sifrele(s); }
void BM_VeritabaniCoz(benchmark::State& s) { coz(s); }

BENCHMARK(BM_VeritabaniSifrele_Kucuk)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VeritabaniCoz_Kucuk)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
// Real time, since waiting on disk writes and fsync does not count as CPU time.
BENCHMARK(BM_VeritabaniSifrele)->Arg(50 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VeritabaniCoz)->Arg(20 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const test::GeciciEv ev;
    ev_klasoru() = ev.yol();
    // So configuration paths follow HOME instead of an inherited XDG_CONFIG_HOME.
    unsetenv("XDG_CONFIG_HOME");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
