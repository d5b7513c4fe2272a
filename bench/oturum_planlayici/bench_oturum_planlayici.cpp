// Sınav takvimi motorunun ölçümleri. Her durum 20 tekrar koşar; her tekrar
// yeni bir tohum alır (B3'te girdi de tohuma göre üretilir). Medyan satırları
// süre ile birlikte kullanılan oturum sayısını ("oturum"), alt sınırı
// ("alt_sinir": en çok sınavı olan sınıfın sınav sayısı), kapasiteden gelen
// sınırı ("kapasite_siniri": toplam öğrenci / kapasite, yukarı yuvarlanmış) ve
// çalışan deneme sayısını ("deneme") verir.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "servisler/oturum_planlayici/ornek_girdiler.h"
#include "servisler/oturum_planlayici/planlayici_motoru.h"

namespace {

using namespace oturum_planlayici;
using GirdiYap = std::function<planlayici_ornek::Girdi(std::uint64_t)>;

void kaydet(const std::string& ad, GirdiYap yap, bool sigmaz_beklenir, int tekrar) {
    auto sayac = std::make_shared<std::uint64_t>(0);
    auto* b = benchmark::RegisterBenchmark(ad.c_str(), [=](benchmark::State& st) {
        const std::uint64_t tohum = (*sayac)++;
        const auto g = yap(tohum);
        long long toplam_ogrenci = 0;
        int oturum = 0, alt_sinir = 0, deneme = 0;
        bool sigmadi = false;
        for (auto _ : st) {
            TohumluUretec u(tohum * 1000003u + 1);
            // Giriş noktasının yaptığı iş: çalışma verisi, 50'ye kadar deneme, rapor.
            const PlanlayiciCalismasi c(g.sepet, g.kapasite, g.mevcut, g.baslangic, g.gunde_2, g.ayni_seviye, g.zorla);
            AramaSonucu r = planla(c, u);
            if (!r.best_gunler) {
                std::string rapor = basarisizlik_raporu(r.best_failed);
                benchmark::DoNotOptimize(rapor);
                sigmadi = true;
            }
            benchmark::DoNotOptimize(r);
            oturum = r.best_gunler ? r.best_slot_sayisi : -1;
            alt_sinir = c.teorik_min_slot;
            toplam_ogrenci = 0;
            for (const auto& gr : c.gruplar) toplam_ogrenci += gr.ogrenci_sayisi;
            deneme = r.calisan_deneme;
        }
        if (sigmadi != sigmaz_beklenir) st.SkipWithError("beklenmeyen sonuç (sığma durumu)");
        st.counters["oturum"] = oturum;
        st.counters["alt_sinir"] = alt_sinir;
        st.counters["deneme"] = deneme;
        st.counters["kapasite_siniri"] =
            g.kapasite > 0 ? static_cast<double>((toplam_ogrenci + g.kapasite - 1) / g.kapasite) : 0.0;
    });
    b->Unit(benchmark::kMillisecond)->Iterations(1);
    if (tekrar > 1) b->Repetitions(tekrar);
}

const int TEKRAR = 20;

const bool kayitli = [] {
    kaydet("PlanlayiciKucuk", [](std::uint64_t) { return planlayici_ornek::kucuk(); }, false, 1);
    kaydet("B1_BuyukOkul", [](std::uint64_t) { return planlayici_ornek::b1_buyuk_okul(); }, false, TEKRAR);
    kaydet("B2_DarKapasite", [](std::uint64_t) { return planlayici_ornek::b2_dar(); }, false, TEKRAR);
    kaydet("B3_KarisikMufredat", [](std::uint64_t t) { return planlayici_ornek::b3_karisik(t); }, false, TEKRAR);
    kaydet("B4_Sigmaz", [](std::uint64_t) { return planlayici_ornek::b4_sigmaz(); }, true, TEKRAR);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
