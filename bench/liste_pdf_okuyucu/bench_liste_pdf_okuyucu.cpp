// Sınıf listesi PDF'inden tam yükleme (okuma ayrı okuyucu sürecinde, iki
// geçiş, veritabanına yazım): küçük liste, bütün bir okulun listesi (250
// sayfa, sayfa başına 35 öğrenci, 8.750 öğrenci) ve README'nin üç kat yavaş
// bir makinede de okunacağını söylediği en büyük liste (500 sayfa, 17.500
// öğrenci). Okuyucunun ve programın işlemci süresi sayaçlarda; dosyanın payı
// (10 s + sayfa başına 25 ms + MB başına 25 ms, en çok 18 s) dolup okuma
// reddedilirse benchmark o retle hata verir, sonrakiler koşar. Ayrıca kötü
// niyetli listelerin reddi
// (gigabaytlara açılan yazı tipleri ve ToUnicode, aynı şişkin akışı yüzlerce
// sayfada kullanan dosyalar; kütüphanenin işini şişiren iç içe boş formlar,
// işleçsiz sayılar ve satır içi resimler): red, dosyanın hiçbir sayfası PDF
// kütüphanesine verilmeden gelir. Aynı tabloda önizlemeyi (Type3 glifi,
// satır içi resimler, döşeme deseni) ve ders programı tablolarını (her
// satırı başka bir x'te bölünmüş tablolar) şişiren dosyalar ve bin sayfanın
// paylaştığı 2.000 katmanlı süzgeç zinciri de vardır.
// Yükleme sınıfları ve öğrencileri silip yeniden yazar: veritabanı kendi
// geçici HOME'undadır (geçerli HOME'daki okula ve aynı anda koşan başka bir
// benchmark'ın veritabanına dokunulmaz).
//
// Elle: build/bench/bench_liste_pdf_okuyucu --benchmark_filter='TamYukleme(Okul|Sayfa500)'
//       (üç kat yavaş bir makinenin paylarıyla: --pay-bolen=3 eklenir)
//       build/bench/bench_liste_pdf_okuyucu --benchmark_filter=MilyonlarcaSatir/
#include "../pdf_okuma/liste_dosyasi.h"
#include "ortak/kaynak_olcumu.h"
#include "ortak/test_yardimci.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "platform/pdf_okuma/pdf_okuma.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace {

// Okumanın reddi (örneğin dosyanın işlemci süresi payı yavaş bir makinede
// doldu) o benchmark'ın hatasıdır: Türkçe metniyle bildirilir, sonrakiler
// koşar.
template <class F>
bool reddi_bildir(benchmark::State& state, F f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
}

void yukle(benchmark::State& state) {
    const int sayfa = static_cast<int>(state.range(0));
    const std::string& yol = bench_ortak::liste_dosyasi(sayfa);
    int ogrenci = 0;
    test::KaynakOlcumu olcum;
    for (auto _ : state) {
        bool okundu = false;
        olcum = test::kaynak_olc(
            [&] { okundu = reddi_bildir(state, [&] { ogrenci = eokul_pdf_cozumle(yol).yeni_ogrenci; }); });
        if (!okundu) return;
    }
    if (ogrenci != sayfa * 35) state.SkipWithError("öğrencilerin hepsi yüklenmedi");
    state.counters["okuyucu_sn"] = olcum.alt_surec_sn;
    state.counters["program_sn"] = olcum.surec_sn;
    state.counters["sayfa"] = sayfa;
    state.counters["ogrenci"] = ogrenci;
    state.counters["dosya_MB"] = static_cast<double>(std::filesystem::file_size(yol)) / (1 << 20);
}

void TamYuklemeKucuk(benchmark::State& state) { yukle(state); }
void TamYuklemeOkul(benchmark::State& state) { yukle(state); }
void TamYuklemeSayfa500(benchmark::State& state) { yukle(state); }

BENCHMARK(TamYuklemeKucuk)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(TamYuklemeOkul)->Arg(250)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(TamYuklemeSayfa500)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1);

// Kötü niyetli dosyalar: tür, açılan boy (ya da adet), sayfa sayısı ve nasıl okunduğu.
enum class Okunus { Liste, Tablolar, Onizleme };
struct KotuListe {
    const char* ad;
    fikstur::Siskinlik tur;
    std::size_t boyut;
    int sayfa;
    Okunus okunus = Okunus::Liste;
};
constexpr std::size_t MB = std::size_t{1} << 20;
const KotuListe KOTU_LISTELER[] = {
    {"yazi_tipi_4GiB", fikstur::Siskinlik::Type1YaziTipi, std::size_t{4} << 30, 1},
    {"tounicode_1GiB", fikstur::Siskinlik::ToUnicode, std::size_t{1} << 30, 1},
    {"yazi_tipi_256MB_5_sayfa", fikstur::Siskinlik::CffYaziTipi, 256 * MB, 5},
    {"bosluk_16MB_200_sayfa", fikstur::Siskinlik::IcerikAkisi, 16 * MB - 4096, 200},
    {"cizgi_16MB_200_sayfa", fikstur::Siskinlik::CizgiAkisi, 16 * MB - 4096, 200},
    {"metin_16MB_200_sayfa", fikstur::Siskinlik::UzunMetin, 16 * MB - 4096, 200},
    {"bos_form_21.6M_cizim", fikstur::Siskinlik::IcIceBosForm, 21'600'000, 1},
    {"islecsiz_sayi_8.3M_8_sayfa", fikstur::Siskinlik::IslecsizSayilar, 8'300'000, 8},
    {"satir_ici_resim_1000", fikstur::Siskinlik::SatirIciResim, 1000, 1},
    {"onizleme_type3_glif_500000", fikstur::Siskinlik::Type3Glif, 500'000, 1, Okunus::Onizleme},
    {"onizleme_satir_ici_resim_1000", fikstur::Siskinlik::SatirIciResim, 1000, 1, Okunus::Onizleme},
    {"onizleme_desen_0.05pt", fikstur::Siskinlik::DosemeDeseni, 50, 1, Okunus::Onizleme},
    {"program_merdiven_1800_satir_25_sayfa", fikstur::Siskinlik::MerdivenTablo, 1800, 25, Okunus::Tablolar},
    {"derin_suzgec_2000_katman_1000_sayfa", fikstur::Siskinlik::DerinSuzgec, 2000, 1000},
    {"onizleme_derin_suzgec_2000_katman_1000_sayfa", fikstur::Siskinlik::DerinSuzgec, 2000, 1000, Okunus::Onizleme},
};

// Dosyayı okunuşuna göre okur (tablolarda her sayfanınkini ister).
void oku(const KotuListe& k, const std::string& yol) {
    switch (k.okunus) {
        case Okunus::Liste: eokul_pdf_cozumle(yol); break;
        case Okunus::Onizleme: okuma_sureci::onizleme_ciz(yol); break;
        case Okunus::Tablolar: {
            const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(yol, okuma_sureci::Okuma::MetinVeTablolar);
            for (int i = 0; i < pdf.sayfa_sayisi(); ++i) benchmark::DoNotOptimize(pdf.sayfa_tablolari(i));
            break;
        }
    }
}

void reddet(benchmark::State& state) {
    const KotuListe& k = KOTU_LISTELER[state.range(0)];
    const std::string yol = (bench_ortak::liste_klasoru() / (std::string(k.ad) + ".pdf")).string();
    fikstur::siskin_pdf_yaz(yol, k.tur, k.boyut, k.sayfa);
    bool reddedildi = false;
    for (auto _ : state) {
        try {
            oku(k, yol);
            reddedildi = false;
        } catch (const pdf_okuma::OkumaSiniriAsildi&) {
            reddedildi = true;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    if (!reddedildi) state.SkipWithError("kötü niyetli liste reddedilmedi");
    state.SetLabel(k.ad);
    state.counters["dosya_KB"] = static_cast<double>(std::filesystem::file_size(yol)) / 1024;
}

// Okuma sınırlarının içinde kalan, milyonlarca tek harfli satırlık liste
// (sayfa başına 1.000 satır, 4 pt arayla): okuyucu okur, program sınıf
// başlığı bulamayıp reddeder; dosyanın payına sığmayanı okuyucu keser.
// Programın ve okuyucunun işlemci süresi ve programın belleğinin büyümesi
// sayaçlarda.
void satirlari_reddet(benchmark::State& state) {
    const int sayfa = static_cast<int>(state.range(0));
    const std::string yol =
        (bench_ortak::liste_klasoru() / ("tek_harfli_" + std::to_string(sayfa) + ".pdf")).string();
    fikstur::siskin_pdf_yaz(yol, fikstur::Siskinlik::TekHarfliSatirlar, 1000, sayfa);
    test::KaynakOlcumu olcum;
    bool reddedildi = false;
    for (auto _ : state) {
        olcum = test::kaynak_olc([&] {
            try {
                eokul_pdf_cozumle(yol);
                reddedildi = false;
            } catch (const sinif_listesi::ListeReddi&) {
                reddedildi = true;   // okuyucu okudu, program sınıf başlığı bulamadı
            } catch (const pdf_okuma::OkumaSiniriAsildi&) {
                reddedildi = true;   // okuyucu dosyanın payında kesti
            } catch (const std::exception& e) {
                state.SkipWithError(e.what());
            }
        });
        if (state.error_occurred()) return;
    }
    if (!reddedildi) state.SkipWithError("liste reddedilmedi");
    state.counters["satir"] = 1000.0 * sayfa;
    state.counters["dosya_KB"] = static_cast<double>(std::filesystem::file_size(yol)) / 1024;
    state.counters["program_sn"] = olcum.surec_sn;
    state.counters["okuyucu_sn"] = olcum.alt_surec_sn;
    state.counters["program_bellek_MB"] = static_cast<double>(olcum.bellek_buyumesi) / (1 << 20);
}

void MilyonlarcaSatirKucuk(benchmark::State& state) { satirlari_reddet(state); }
void MilyonlarcaSatir(benchmark::State& state) { satirlari_reddet(state); }

BENCHMARK(MilyonlarcaSatirKucuk)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MilyonlarcaSatir)->Arg(4300)->Arg(8300)->Unit(benchmark::kSecond)->Iterations(1);

void KotuNiyetliListeRedKucuk(benchmark::State& state) { reddet(state); }
void KotuNiyetliListeRed(benchmark::State& state) { reddet(state); }

BENCHMARK(KotuNiyetliListeRedKucuk)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(KotuNiyetliListeRed)
    ->DenseRange(0, static_cast<int>(std::size(KOTU_LISTELER)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // --pay-bolen=N: okuyucunun işlemci süresi payları N'de bire iner; bu
    // makinede N kat yavaş bir makinenin payları denenir (elle).
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--pay-bolen=", 0) != 0) continue;
        const double bolen = std::strtod(a.c_str() + 12, nullptr);
        if (bolen >= 1) okuma_sureci::test::paylari_ayarla(1 / bolen);
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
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
