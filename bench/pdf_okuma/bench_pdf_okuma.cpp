// Üretilmiş sınıf listesi PDF'inin okunması: her sayfanın metni ve tabloları.
// Hedef: 40 sayfa (sayfa başına 35 öğrenci) en çok 1 s.
#include "liste_dosyasi.h"
#include "platform/pdf_okuma/pdf_okuma.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void oku(benchmark::State& state) {
    const int sayfa = static_cast<int>(state.range(0));
    const std::string& yol = bench_ortak::liste_dosyasi(sayfa);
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
    bench_ortak::liste_klasorunu_sil();
    return 0;
}
