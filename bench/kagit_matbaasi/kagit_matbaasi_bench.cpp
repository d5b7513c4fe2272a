// Sınav kâğıdı işi: taranmış 4 sayfalık (4,25 MB, sayfa başına tam sayfa bir
// JPEG) şablonla tek salonda 200 öğrenci; aynı şablon dört dersin (9-12
// MATEMATİK) şablonuyken 20 salonda 600 öğrenci; sayfası 100.000 çöp nesne
// gösteren şablonla 30 öğrenci; küçük girdi CI için. Sayaçlar: sayfa sayısı, dosya boyu (MB),
// sürecin en yüksek yerleşik belleği (MB; şablon üretimi dahil) ve işin
// işlemci süresi (s; okuyucu alt süreci dahil).
#include "servisler/kagit_matbaasi/kagit_matbaasi.h"
#include "servisler/kagit_matbaasi/taranmis_sablon.h"
#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <benchmark/benchmark.h>

#include <qpdf/QPDF.hh>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

const std::string KAYIT = "12.01.2026 - 3. Ders";

// Tek salon (9-A), bütün öğrenciler onda.
DagitimKaydi kayit_kur(int ogrenci) {
    KayitJson k = KayitJson::object();
    for (int i = 0; i < ogrenci; ++i)
        k["9-A"]["A" + std::to_string(i + 1)] =
            KayitJson{{"x", 0}, {"y", i + 1},
                      {"ogr", KayitJson{{"id", i + 1}, {"no", std::to_string(100 + i)}, {"ad", "Öğrenci " + std::to_string(i + 1)},
                                        {"cinsiyet", "Kız"}, {"sinif", "9-A"}, {"ozel_durum", "Normal"}, {"ders", "MATEMATİK"}}}};
    k["9-A"]["_gozetmen"] = "AYŞE NUR KAYA";
    return DagitimKaydi::metinden(json_yaz(k)).value();
}

// `salon` salon (9-A, 10-A, 11-A, 12-A, 9-B, ...), her birinde o sınıfın `kisi` öğrencisi.
DagitimKaydi salonlu_kayit_kur(int salon, int kisi) {
    KayitJson k = KayitJson::object();
    for (int s = 0; s < salon; ++s) {
        const std::string ad = std::to_string(9 + s % 4) + "-" + std::string(1, char('A' + s / 4));
        for (int i = 0; i < kisi; ++i) {
            const int no = s * kisi + i;
            k[ad]["A" + std::to_string(i + 1)] =
                KayitJson{{"x", 0}, {"y", i + 1},
                          {"ogr", KayitJson{{"id", no + 1}, {"no", std::to_string(1000 + no)}, {"ad", "Öğrenci " + std::to_string(no + 1)},
                                            {"cinsiyet", "Kız"}, {"sinif", ad}, {"ozel_durum", "Normal"}, {"ders", "MATEMATİK"}}}};
        }
        k[ad]["_gozetmen"] = "AYŞE NUR KAYA";
    }
    return DagitimKaydi::metinden(json_yaz(k)).value();
}

double islemci_sn() {
    rusage a{}, c{};
    ::getrusage(RUSAGE_SELF, &a);
    ::getrusage(RUSAGE_CHILDREN, &c);
    auto sn = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return sn(a.ru_utime) + sn(a.ru_stime) + sn(c.ru_utime) + sn(c.ru_stime);
}

double en_yuksek_bellek_mb() {
    rusage a{};
    ::getrusage(RUSAGE_SELF, &a);
    return double(a.ru_maxrss) / 1024.0;
}

// `sablon_uret` şablonu verilen klasöre yazar ve yolunu döner; şablon
// `dersler`in her birinin şablonudur.
template <class Uretici>
void calistir(benchmark::State& st, const DagitimKaydi& kayit, Uretici sablon_uret,
              const std::vector<std::string>& dersler = {"9 MATEMATİK"}) {
    const std::string sablon = sablon_uret(std::filesystem::path(QDir::homePath().toStdString()));
    {
        vt::Baglanti b;
        b.calistir("DELETE FROM kisisel_sinav_sablonlari");
        for (const std::string& ders : dersler)
            b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                       {KAYIT, ders, sablon, std::string(R"({"x0": 0.05, "y0": 0.03, "x1": 0.45, "y1": 0.12})"),
                        std::string(R"({"x0": 0.55, "y0": 0.03, "x1": 0.95, "y1": 0.12})")});
    }
    std::string yol, hata;
    double islemci = 0;
    for (auto _ : st) {
        const double once = islemci_sn();
        kagit::sinav_kagitlarini_bas(
            kayit, KAYIT, dersler, true, [](const std::string&, const std::string&, double) {},
            [&](const std::string&, const std::string& y) { yol = y; }, [&](const std::string& m) { hata = m; });
        islemci = islemci_sn() - once;
        if (!hata.empty()) {
            st.SkipWithError(hata.c_str());
            return;
        }
    }
    st.counters["sablon_MB"] = double(std::filesystem::file_size(sablon)) / 1e6;
    st.counters["dosya_MB"] = double(std::filesystem::file_size(yol)) / 1e6;
    QPDF q;
    q.setSuppressWarnings(true);
    q.processFile(yol.c_str());
    st.counters["sayfa"] = double(q.getAllPages().size());
    st.counters["en_yuksek_bellek_MB"] = en_yuksek_bellek_mb();
    st.counters["islemci_sn"] = islemci;
}

void BM_SinavKagitlari_Kucuk(benchmark::State& st) {
    calistir(st, kayit_kur(10), [](const std::filesystem::path& k) { return test::taranmis_sablon_yaz(k, "kucuk.pdf", 2, 100000); });
}
void BM_SinavKagitlari_Taranmis200(benchmark::State& st) {
    calistir(st, kayit_kur(200), [](const std::filesystem::path& k) { return test::taranmis_sablon_yaz(k, "tarama.pdf", 4, 1110000); });
}
void BM_SinavKagitlari_Taranmis600DortDers(benchmark::State& st) {
    calistir(
        st, salonlu_kayit_kur(20, 30),
        [](const std::filesystem::path& k) { return test::taranmis_sablon_yaz(k, "tarama600.pdf", 4, 1110000); },
        {"9 MATEMATİK", "10 MATEMATİK", "11 MATEMATİK", "12 MATEMATİK"});
}
void BM_SinavKagitlari_CopNesneli30(benchmark::State& st) {
    calistir(st, kayit_kur(30), [](const std::filesystem::path& k) { return test::cop_nesneli_sablon_yaz(k, "cop.pdf", 100000); });
}

}  // namespace

BENCHMARK(BM_SinavKagitlari_Kucuk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SinavKagitlari_Taranmis200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SinavKagitlari_Taranmis600DortDers)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SinavKagitlari_CopNesneli30)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    // Ölçüm kendi geçici evinde çalışır (veritabanı, arşiv klasörü, şablonlar).
    QTemporaryDir ev;
    qputenv("HOME", ev.path().toUtf8());
    QGuiApplication app(argc, argv);
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
