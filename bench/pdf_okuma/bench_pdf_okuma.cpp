// Üretilmiş sınıf listesi PDF'inin okunması: her sayfanın metni ve tabloları.
// Hedef: 40 sayfa (sayfa başına 35 öğrenci) en çok 1 s.
#include "liste_dosyasi.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "platform/pdf_okuma/pdf_okuma.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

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

// Son tam sürümün bulunması (pdf_okuma::son_tam_surum: dosyanın üst
// düzeyinin bir kez taranması; her okumada qpdf'ten önce). Girdiler: bir
// sınıf listesi dosyası ve `boyut` baytlık kötü niyetli dosyalar (128 MB:
// okuyucuya verilen en büyük dosya, okuma_sureci::DOSYA_BOYUT_SINIRI): binlerce küçük nesne, "endstream"i ve
// doğrudan uzunluğu olmayan tek bir akış, iç içe açılan dizgi ve sözlükler.
std::string kotu_dosya(int tur, std::size_t boyut) {
    std::string b = "%PDF-1.7\n";
    b.reserve(boyut + 64);
    switch (tur) {
        case 0:
            for (int i = 1; b.size() < boyut; ++i) b += std::to_string(i) + " 0 obj << /A (x) /B [1 2 R] >> endobj\n";
            break;
        case 1:
            b += "1 0 obj << /Length 2 0 R >> stream\n";
            while (b.size() < boyut) b += "BT (endstrea) Tj ET endobj startxref 1 %%EOF 1 0 obj\n";
            break;
        default:
            b.append(boyut / 2, '(');
            while (b.size() < boyut) b += "<<";
            break;
    }
    return b;
}

void son_surum(benchmark::State& state, const std::string& baytlar) {
    for (auto _ : state) benchmark::DoNotOptimize(pdf_okuma::son_tam_surum(baytlar));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(baytlar.size()));
}

void SonTamSurumListeKucuk(benchmark::State& state) {
    std::ifstream f(bench_ortak::liste_dosyasi(static_cast<int>(state.range(0))), std::ios::binary);
    son_surum(state, std::string(std::istreambuf_iterator<char>(f), {}));
}
void SonTamSurumKotuKucuk(benchmark::State& state) {
    son_surum(state, kotu_dosya(static_cast<int>(state.range(0)), std::size_t{1} << 20));
}
void SonTamSurumKotu128MB(benchmark::State& state) {
    son_surum(state, kotu_dosya(static_cast<int>(state.range(0)),
                                static_cast<std::size_t>(okuma_sureci::DOSYA_BOYUT_SINIRI)));
}

BENCHMARK(SonTamSurumListeKucuk)->Arg(2)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(SonTamSurumKotuKucuk)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(SonTamSurumKotu128MB)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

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
