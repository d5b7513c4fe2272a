// Tablolarla dolu büyük bir belgenin düzenlenip yazılma süresi.
// Büyük durum: ~8.000 satır, 200 sayfa (sayfa başına 40 satır).
#include "platform/pdf_duzen/pdf_duzen.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Builds the path of a file under "assets/" from the root in TOVALIN_KAYNAK_KOKU, or from the
// parent of the executable's folder when that variable is unset; with a root of /src,
// "Arimo-Regular.ttf" becomes /src/assets/Arimo-Regular.ttf.
std::string varlik(const char* ad) {
    const char* kok = std::getenv("TOVALIN_KAYNAK_KOKU");
    const QString k = kok ? QString::fromLocal8Bit(kok) : QCoreApplication::applicationDirPath() + "/..";
    return QDir(k).filePath(QString("assets/") + ad).toStdString();
}

// Sınıf listesine benzer tablo: başlık satırı her sayfada yinelenir, satırlar
// zebra zeminli, ızgara çizgili.
std::vector<pdf::AkisPtr> belge_icerigi(int satir_sayisi) {
    using namespace pdf;
    // The header is row 0 and the data rows are 1..satir_sayisi, so the per-row zebra loop below
    // starts at 1 and matches the table's row numbers.
    std::vector<std::vector<Hucre>> veri{{"Sn", "No", "Adı Soyadı", "Sınav Dersi", "Salon", "Sıra"}};
    // For i = 1 the row is "1", "1001", "Öğrenci Adı Soyadı 1", the lesson, salon "10-B" (9 + 1 %
    // 4 = 10, 'A' + 1 % 6 = 'B') and seat "B2".
    for (int i = 1; i <= satir_sayisi; ++i)
        veri.push_back({std::to_string(i), std::to_string(1000 + i), "Öğrenci Adı Soyadı " + std::to_string(i),
                        "Türk Dili ve Edebiyatı", std::to_string(9 + i % 4) + "-" + char('A' + i % 6),
                        std::string(1, char('A' + i % 6)) + std::to_string(1 + i % 7)});
    // The six column widths add up to 545.
    auto t = tablo(std::move(veri), {30, 50, 160, 215, 50, 40});
    const QColor siyah(0, 0, 0);
    // The second coordinate is the row, as the header-only commands use row 0; column 2 (the name
    // column) is left-aligned with 5 of left padding in the data rows.
    t->komut(Komut::arka_plan({0, 0}, {-1, 0}, renk("#EAEAEA")))
        .komut(Komut::hizala({0, 0}, {-1, -1}, Hizalama::ORTA))
        .komut(Komut::hizala({2, 1}, {2, -1}, Hizalama::SOL))
        .komut(Komut::sol_dolgu({2, 1}, {2, -1}, 5))
        .komut(Komut::dikey_hizala({0, 0}, {-1, -1}, DikeyHizalama::ORTA))
        .komut(Komut::font({0, 0}, {-1, 0}, "ArimoTR-Bold"))
        .komut(Komut::font({0, 1}, {-1, -1}, "ArimoTR"))
        .komut(Komut::font_boyutu({0, 0}, {-1, -1}, 7.5))
        .komut(Komut::ic_izgara({0, 0}, {-1, -1}, 0.5, siyah))
        .komut(Komut::kutu({0, 0}, {-1, -1}, 1, siyah))
        .komut(Komut::ust_dolgu({0, 0}, {-1, -1}, 5.3))
        .komut(Komut::alt_dolgu({0, 0}, {-1, -1}, 5.3))
        .basliklari_tekrarla(1);
    // One background command is added per data row (odd rows grey, even rows white), so an
    // 8,000-row table carries 8,000 extra commands into the timed work.
    for (int r = 1; r <= satir_sayisi; ++r) t->komut(Komut::arka_plan({0, r}, {-1, r}, renk(r % 2 ? "#F9F9F9" : "white")));
    ParagrafStili baslik;
    baslik.font = "ArimoTR-Bold";
    baslik.boyut = 11;
    baslik.hizalama = Hizalama::ORTA;
    return {paragraf("<b>Sınıf Listesi</b>", baslik), bosluk(4), t};
}

void yaz(benchmark::State& st) {
    const int satir = int(st.range(0));
    // Geçici klasör başka çalışmalarla (başka kullanıcılar, aynı anda çalışan
    // derlemeler) paylaşılır: ad sürece özgüdür.
    const std::string yol =
        (std::filesystem::temp_directory_path() / ("pdf_duzen_bench_" + std::to_string(::getpid()) + ".pdf")).string();
    // Only the last iteration's page count is kept, and it is reported as a counter after the
    // loop.
    int sayfa = 0;
    for (auto _ : st) {
        // The document and its content are rebuilt inside the loop, so the timing covers building
        // the table as well as laying it out and writing it; each iteration overwrites the same
        // file.
        pdf::Belge b(yol, pdf::A4, {25, 25, 15, 15});
        b.olustur(belge_icerigi(satir));
        sayfa = b.sayfa_sayisi();
    }
    st.counters["sayfa"] = sayfa;
    st.counters["satir"] = satir;
    // The output file is removed once, after all iterations have finished.
    std::filesystem::remove(yol);
}

// Both names run the same body, so the small and large cases appear as separate results.
void BM_TabloBelgesi_Kucuk(benchmark::State& st) { yaz(st); }
void BM_TabloBelgesi_200Sayfa(benchmark::State& st) { yaz(st); }

}  // namespace

BENCHMARK(BM_TabloBelgesi_Kucuk)->Arg(100)->Unit(benchmark::kMillisecond);
// The 8,000-row case is capped at 3 iterations.
BENCHMARK(BM_TabloBelgesi_200Sayfa)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // An existing QT_QPA_PLATFORM setting is kept; otherwise offscreen is chosen before
    // QGuiApplication is constructed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // The fonts are registered under the names that the table's font commands and the title style
    // use.
    pdf::ttf_kaydet("ArimoTR", varlik("Arimo-Regular.ttf"));
    pdf::ttf_kaydet("ArimoTR-Bold", varlik("Arimo-Bold.ttf"));
    pdf::aile_kaydet("ArimoTR", "ArimoTR", "ArimoTR-Bold", "ArimoTR", "ArimoTR-Bold");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
