// Sınıf listesi PDF'inden tam yükleme (okuma, iki geçiş, veritabanına yazım):
// küçük liste ve 2.000 sayfalık liste (sayfa başına 35 öğrenci, 70.000
// öğrenci). Sayfa içeriği sınırı gerçek listeleri etkilemez: her sayfa
// sınırın çok altındadır ve sınır denetimi içerik zaten okunurken yapılır.
// Yükleme sınıfları ve öğrencileri silip yeniden yazar: veritabanı kendi
// geçici HOME'undadır (geçerli HOME'daki okula ve aynı anda koşan başka bir
// benchmark'ın veritabanına dokunulmaz).
//
// Elle: build/bench/bench_liste_pdf_okuyucu --benchmark_filter=Sayfa2000
#include "../pdf_okuma/liste_dosyasi.h"
#include "ortak/test_yardimci.h"
#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>

namespace {

void yukle(benchmark::State& state) {
    const int sayfa = static_cast<int>(state.range(0));
    const std::string& yol = bench_ortak::liste_dosyasi(sayfa);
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
    const test::GeciciEv ev;
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_ortak::liste_klasorunu_sil();
    return 0;
}
