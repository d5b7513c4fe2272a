// Üretilmiş sınıf listesi PDF'inin okunması: her sayfanın metni ve tabloları.
// Hedef: 40 sayfa (sayfa başına 35 öğrenci) en çok 1 s.
#include "platform/pdf_okuma/pdf_okuma.h"
#include "platform/pdf_okuma/pdf_fikstur.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

std::filesystem::path klasor() {
    static const std::filesystem::path k = [] {
        auto p = std::filesystem::temp_directory_path() / ("bench_pdf_okuma_" + std::to_string(::getpid()));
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

void oku(benchmark::State& state) {
    const int sayfa = static_cast<int>(state.range(0));
    const std::string& yol = liste(sayfa);
    size_t satir = 0;
    for (auto _ : state) {
        pdf_okuma::PdfBelgesi pdf(yol);
        for (int i = 0; i < pdf.sayfa_sayisi(); ++i) {
            benchmark::DoNotOptimize(pdf.sayfa_metni(i));
            for (const auto& t : pdf.sayfa_tablolari(i)) satir += t.satirlar.size();
        }
    }
    if (satir == 0) state.SkipWithError("tablo bulunamadı");
    state.counters["sayfa"] = sayfa;
}

void SinifListesiKucuk(benchmark::State& state) { oku(state); }
void SinifListesi40Sayfa(benchmark::State& state) { oku(state); }

BENCHMARK(SinifListesiKucuk)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(SinifListesi40Sayfa)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(klasor(), ec);
    return 0;
}
