// Sınıf listesi PDF'inden tam yükleme (okuma, iki geçiş, veritabanına yazım):
// küçük liste ve 2.000 sayfalık liste (sayfa başına 35 öğrenci, 70.000
// öğrenci). Sayfa içeriği sınırı gerçek listeleri etkilemez: her sayfa
// sınırın çok altındadır ve sınır denetimi içerik zaten okunurken yapılır.
//
// Elle: HOME=$(mktemp -d) QT_QPA_PLATFORM=offscreen \
//         build/bench/bench_liste_pdf_okuyucu --benchmark_filter=Sayfa2000
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

std::filesystem::path klasor() {
    static const std::filesystem::path k = [] {
        auto p = std::filesystem::temp_directory_path() / ("bench_liste_pdf_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return k;
}

const std::string& liste(int sayfa) {
    static std::map<int, std::string> yollar;
    auto b = yollar.find(sayfa);
    if (b != yollar.end()) return b->second;
    const std::string yol = (klasor() / ("liste_" + std::to_string(sayfa) + ".pdf")).string();
    fikstur::sinif_listesi_yaz(yol, sayfa, 35);
    return yollar.emplace(sayfa, yol).first->second;
}

void yukle(benchmark::State& state) {
    const int sayfa = static_cast<int>(state.range(0));
    const std::string& yol = liste(sayfa);
    int ogrenci = 0;
    for (auto _ : state) ogrenci = eokul_pdf_cozumle(yol).yeni_ogrenci;
    if (ogrenci != sayfa * 35) state.SkipWithError("öğrencilerin hepsi yüklenmedi");
    state.counters["sayfa"] = sayfa;
    state.counters["ogrenci"] = ogrenci;
    state.counters["dosya_MB"] = static_cast<double>(std::filesystem::file_size(yol)) / (1 << 20);
}

void TamYuklemeKucuk(benchmark::State& state) { yukle(state); }
void TamYuklemeSayfa2000(benchmark::State& state) { yukle(state); }

BENCHMARK(TamYuklemeKucuk)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(TamYuklemeSayfa2000)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(klasor(), ec);
    return 0;
}
