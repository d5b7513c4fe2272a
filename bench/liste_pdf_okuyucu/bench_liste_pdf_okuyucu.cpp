// Sınıf listesi PDF'inden tam yükleme (okuma ayrı okuyucu sürecinde, iki
// geçiş, veritabanına yazım): küçük liste ve 2.000 sayfalık liste (sayfa
// başına 35 öğrenci, 70.000 öğrenci). Okuma sınırları gerçek listeleri
// etkilemez: 2.000 sayfalık liste de sınırların çok altındadır ve denetim
// içerik zaten okunurken yapılır. Ayrıca kötü niyetli listelerin reddi
// (gigabaytlara açılan yazı tipleri ve ToUnicode, aynı şişkin akışı yüzlerce
// sayfada kullanan dosyalar): red, dosyanın hiçbir sayfası PDF kütüphanesine
// verilmeden gelir.
// Yükleme sınıfları ve öğrencileri silip yeniden yazar: veritabanı kendi
// geçici HOME'undadır (geçerli HOME'daki okula ve aynı anda koşan başka bir
// benchmark'ın veritabanına dokunulmaz).
//
// Elle: build/bench/bench_liste_pdf_okuyucu --benchmark_filter=Sayfa2000
#include "../pdf_okuma/liste_dosyasi.h"
#include "ortak/test_yardimci.h"
#include "platform/pdf_okuma/pdf_okuma.h"
#include "platform/pdf_okuma/siskin_pdf.h"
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

// Kötü niyetli listeler: tür, açılan boy, sayfa sayısı.
struct KotuListe {
    const char* ad;
    fikstur::Siskinlik tur;
    std::size_t boyut;
    int sayfa;
};
constexpr std::size_t MB = std::size_t{1} << 20;
const KotuListe KOTU_LISTELER[] = {
    {"yazi_tipi_4GiB", fikstur::Siskinlik::Type1YaziTipi, std::size_t{4} << 30, 1},
    {"tounicode_1GiB", fikstur::Siskinlik::ToUnicode, std::size_t{1} << 30, 1},
    {"yazi_tipi_256MB_5_sayfa", fikstur::Siskinlik::CffYaziTipi, 256 * MB, 5},
    {"bosluk_16MB_200_sayfa", fikstur::Siskinlik::IcerikAkisi, 16 * MB - 4096, 200},
    {"cizgi_16MB_200_sayfa", fikstur::Siskinlik::CizgiAkisi, 16 * MB - 4096, 200},
    {"metin_16MB_200_sayfa", fikstur::Siskinlik::UzunMetin, 16 * MB - 4096, 200},
};

void reddet(benchmark::State& state) {
    const KotuListe& k = KOTU_LISTELER[state.range(0)];
    const std::string yol = (bench_ortak::liste_klasoru() / (std::string(k.ad) + ".pdf")).string();
    fikstur::siskin_pdf_yaz(yol, k.tur, k.boyut, k.sayfa);
    bool reddedildi = false;
    for (auto _ : state) {
        try {
            eokul_pdf_cozumle(yol);
            reddedildi = false;
        } catch (const pdf_okuma::OkumaSiniriAsildi&) {
            reddedildi = true;
        }
    }
    if (!reddedildi) state.SkipWithError("kötü niyetli liste reddedilmedi");
    state.SetLabel(k.ad);
    state.counters["dosya_KB"] = static_cast<double>(std::filesystem::file_size(yol)) / 1024;
}

void KotuNiyetliListeRedKucuk(benchmark::State& state) { reddet(state); }
void KotuNiyetliListeRed(benchmark::State& state) { reddet(state); }

BENCHMARK(KotuNiyetliListeRedKucuk)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(KotuNiyetliListeRed)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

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
