// Sınav kâğıdı işi: taranmış 4 sayfalık (4,25 MB, sayfa başına tam sayfa bir
// JPEG) şablonla tek salonda 200 öğrenci; aynı şablon dört dersin (9-12
// MATEMATİK) şablonuyken 20 salonda 600 öğrenci; sayfası 100.000 çöp nesne
// gösteren şablonla 30 öğrenci; kapalı cevap katmanlı, kaynaklarını paylaşan
// 40 sayfalık şablonla (her sayfada desen, Type3 yazısı, yumuşak maske grubu,
// form) 30 öğrenci; küçük girdi CI için. Sayaçlar: sayfa sayısı, dosya boyu (MB),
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
#include <qpdf/QPDFWriter.hh>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// Distribution name inserted as dagitim_adi in every template row and passed to
// sinav_kagitlarini_bas, so the job finds the rows calistir inserted.
const std::string KAYIT = "12.01.2026 - 3. Ders";

// Tek salon (9-A), bütün öğrenciler onda.
DagitimKaydi kayit_kur(int ogrenci) {
    // Seats are keyed A1..An with x 0 and y equal to the seat number, e.g. A3 has y 3; the JSON is
    // written to text and parsed back into a DagitimKaydi.
    KayitJson k = KayitJson::object();
    for (int i = 0; i < ogrenci; ++i)
        k["9-A"]["A" + std::to_string(i + 1)] =
            KayitJson{{"x", 0}, {"y", i + 1},
                      {"ogr", KayitJson{{"id", i + 1}, {"no", std::to_string(100 + i)}, {"ad", "Öğrenci " + std::to_string(i + 1)},
                                        {"cinsiyet", "Kız"}, {"sinif", "9-A"}, {"ozel_durum", "Normal"}, {"ders", "MATEMATİK"}}}};
    // The invigilator name sits beside the seat keys under the hall.
    k["9-A"]["_gozetmen"] = "AYŞE NUR KAYA";
    return DagitimKaydi::metinden(json_yaz(k)).value();
}

// `salon` salon (9-A, 10-A, 11-A, 12-A, 9-B, ...), her birinde o sınıfın `kisi` öğrencisi.
DagitimKaydi salonlu_kayit_kur(int salon, int kisi) {
    KayitJson k = KayitJson::object();
    for (int s = 0; s < salon; ++s) {
        // Halls cycle through grades 9 to 12 and the letter advances every four halls: s 0 is 9-A,
        // s 3 is 12-A, s 4 is 9-B, s 19 is 12-E.
        const std::string ad = std::to_string(9 + s % 4) + "-" + std::string(1, char('A' + s / 4));
        for (int i = 0; i < kisi; ++i) {
            // Numbered across halls so ids stay unique: with kisi 30, the first seat of hall 1
            // gets no 30, id 31 and school number 1030.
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

// Kelime işlemci gibi bütün sayfaları tek /Resources nesnesini paylaşan,
// kapalı cevap katmanlı `sayfa` sayfalık şablon: her sayfada 30 satır soru
// metni, döşeme deseni, Type3 yüzüyle yazı (glifi paylaşılan formu çizer),
// yumuşak maskeli dolgu (grubu sayfaların kaynaklarını kullanır), logo formu;
// kapalı katmanda cevap yazısı ve yalnız orada çizilen resim. Desen hücresi,
// glif, maske grubu ve form da kapalı katmanda kırmızı bir parça taşır.
std::string katmanli_sablon_yaz(const std::filesystem::path& klasor, int sayfa) {
    // Marked content in the Cevap layer drawing a small red square; appended to the glyph, the
    // forms, the pattern cell and the mask group so each has a part in the hidden layer.
    const std::string kapali = " /OC /oc1 BDC 1 0 0 rg 0 0 5 5 re f EMC ";
    // The Length entry is the byte count of the content placed in the stream.
    auto akis = [](const std::string& sozluk, const std::string& icerik) {
        return "<< " + sozluk + " /Length " + std::to_string(icerik.size()) + " >> stream\n" + icerik + "\nendstream";
    };
    std::string ham = "%PDF-1.7\n";
    // Objects are appended without a cross-reference table; qpdf rebuilds it when reading the
    // bytes, with its warnings suppressed, and QPDFWriter then writes a complete file.
    auto nesne = [&ham](int no, const std::string& govde) { ham += std::to_string(no) + " 0 obj\n" + govde + "\nendobj\n"; };
    std::string cocuklar;
    // Page i is object 100+2i and its contents 101+2i, so 40 pages use objects 100 to 179.
    for (int i = 0; i < sayfa; ++i) cocuklar += std::to_string(100 + 2 * i) + " 0 R ";
    // The Cevap layer is listed under /OFF, so it starts hidden.
    nesne(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [3 0 R] /D << /OFF [3 0 R] >> >> >>");
    nesne(2, "<< /Type /Pages /Kids [" + cocuklar + "] /Count " + std::to_string(sayfa) + " >>");
    nesne(3, "<< /Type /OCG /Name (Cevap) >>");
    // The single resource dictionary used by every page and also by the pattern and the mask
    // group, so all of them resolve names in the same object.
    nesne(4, "<< /Font << /F1 5 0 R /T3 6 0 R >> /XObject << /FmL 8 0 R /ImG 9 0 R >> /Pattern << /P1 10 0 R >> "
             "/ExtGState << /GM << /SMask << /S /Luminosity /G 11 0 R >> >> >> /Properties << /oc1 3 0 R >> >>");
    nesne(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    nesne(6, "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1000 1000] "
             "/CharProcs << /a 7 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
             "/Widths [1000] >>");
    // The glyph scales by 1000 to cancel the 0.001 FontMatrix, then draws the shared FmL form.
    nesne(7, akis("", "1000 0 d0 q 1000 0 0 1000 0 0 cm /FmL Do Q" + kapali));
    nesne(8, akis("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "0 0.5 0 rg 0 0 1 0.5 re f" + kapali));
    // Two grey pixels at 8 bits each, so the content is the two bytes AB.
    nesne(9, akis("/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray", "AB"));
    nesne(10, akis("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
                   "/Resources 4 0 R",
                   "0 0 1 rg 0 0 10 10 re f" + kapali));
    nesne(11, akis("/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Group << /S /Transparency /CS /DeviceGray >> "
                   "/Resources 4 0 R",
                   "1 g BT /F1 40 Tf 60 700 Td (BASLIK) Tj ET" + kapali));
    for (int i = 0; i < sayfa; ++i) {
        // Mask fill first, then 30 question lines from y 660 down to 225 in 15-point steps.
        std::string icerik = "q /GM gs 0 0 0.6 rg 50 690 500 60 re f Q\n";
        for (int s = 0; s < 30; ++s)
            icerik += "BT /F1 11 Tf 60 " + std::to_string(660 - 15 * s) + " Td (Soru " + std::to_string(s + 1) +
                      ": Asagidakilerden hangisi dogrudur? A) B) C) D)) Tj ET\n";
        // Ten a glyphs in the Type3 font, a pattern fill and the logo form, then inside the Cevap
        // layer the answer text and the only use of the image.
        icerik += "BT /T3 14 Tf 60 200 Td (aaaaaaaaaa) Tj ET q /Pattern cs /P1 scn 60 120 400 60 re f Q q 40 0 0 20 480 120 cm "
                  "/FmL Do Q\n/OC /oc1 BDC 1 0 0 rg BT /F1 14 Tf 60 100 Td (CEVAP: 1-A 2-C) Tj ET q 50 0 0 20 300 90 cm /ImG Do Q EMC\n";
        nesne(100 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources 4 0 R /Contents " +
                               std::to_string(101 + 2 * i) + " 0 R >>");
        nesne(101 + 2 * i, akis("", icerik));
    }
    ham += "trailer << /Root 1 0 R /Size " + std::to_string(102 + 2 * sayfa) + " >>\n%%EOF\n";
    const std::string yol = (klasor / "katmanli.pdf").string();
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("katmanli", ham.data(), ham.size());
    QPDFWriter w(q, yol.c_str());
    w.write();
    return yol;
}

// User plus system time of this process and of its waited-for child processes; calistir takes the
// difference around the job, so the reader subprocess is included.
double islemci_sn() {
    rusage a{}, c{};
    ::getrusage(RUSAGE_SELF, &a);
    ::getrusage(RUSAGE_CHILDREN, &c);
    auto sn = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return sn(a.ru_utime) + sn(a.ru_stime) + sn(c.ru_utime) + sn(c.ru_stime);
}

// ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB; it is the peak over the whole
// process, so a benchmark reports at least any earlier benchmark's peak.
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
    // The template is built outside the timed loop, under HOME, which main points at a temporary
    // directory.
    const std::string sablon = sablon_uret(std::filesystem::path(QDir::homePath().toStdString()));
    {
        vt::Baglanti b;
        // Rows from the previous benchmark are cleared, then each course gets a row pointing at
        // the same template, with its two boxes given as JSON coordinates.
        b.calistir("DELETE FROM kisisel_sinav_sablonlari");
        for (const std::string& ders : dersler)
            b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                       {KAYIT, ders, sablon, std::string(R"({"x0": 0.05, "y0": 0.03, "x1": 0.45, "y1": 0.12})"),
                        std::string(R"({"x0": 0.55, "y0": 0.03, "x1": 0.95, "y1": 0.12})")});
    }
    std::string yol, hata;
    double islemci = 0;
    // Iterations(1) makes this loop run once; the callbacks fill yol with the output path and hata
    // with any error message.
    for (auto _ : st) {
        const double once = islemci_sn();
        kagit::sinav_kagitlarini_bas(
            kayit, KAYIT, dersler, true, [](const std::string&, const std::string&, double) {},
            [&](const std::string&, const std::string& y) { yol = y; }, [&](const std::string& m) { hata = m; });
        islemci = islemci_sn() - once;
        // Returns before the counters, which need the output file.
        if (!hata.empty()) {
            st.SkipWithError(hata.c_str());
            return;
        }
    }
    // Sizes here use decimal megabytes (1e6).
    st.counters["sablon_MB"] = double(std::filesystem::file_size(sablon)) / 1e6;
    st.counters["dosya_MB"] = double(std::filesystem::file_size(yol)) / 1e6;
    QPDF q;
    q.setSuppressWarnings(true);
    // The written file is reopened to count its pages.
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
// 20 halls of 30 make 600 students, and the four courses share one template.
void BM_SinavKagitlari_Taranmis600DortDers(benchmark::State& st) {
    calistir(
        st, salonlu_kayit_kur(20, 30),
        [](const std::filesystem::path& k) { return test::taranmis_sablon_yaz(k, "tarama600.pdf", 4, 1110000); },
        {"9 MATEMATİK", "10 MATEMATİK", "11 MATEMATİK", "12 MATEMATİK"});
}
void BM_SinavKagitlari_CopNesneli30(benchmark::State& st) {
    calistir(st, kayit_kur(30), [](const std::filesystem::path& k) { return test::cop_nesneli_sablon_yaz(k, "cop.pdf", 100000); });
}

void BM_SinavKagitlari_Katmanli30(benchmark::State& st) {
    calistir(st, kayit_kur(30), [](const std::filesystem::path& k) { return katmanli_sablon_yaz(k, 40); });
}

}  // namespace

BENCHMARK(BM_SinavKagitlari_Kucuk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SinavKagitlari_Taranmis200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SinavKagitlari_Taranmis600DortDers)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SinavKagitlari_CopNesneli30)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SinavKagitlari_Katmanli30)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    // Ölçüm kendi geçici evinde çalışır (veritabanı, arşiv klasörü, şablonlar).
    QTemporaryDir ev;
    // Set before QGuiApplication and the database setup so paths derived from HOME fall under the
    // temporary directory.
    qputenv("HOME", ev.path().toUtf8());
    QGuiApplication app(argc, argv);
    kayit_merkezi_yukle();
    // Prepared before any benchmark runs, since calistir deletes from and inserts into
    // kisisel_sinav_sablonlari.
    veritabanini_hazirla();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
