// Açılış ve kapanış: programın gerçek açılış yolu (programi_calistir) ile
// aynı biçimde gösterilen çıplak bir Qt penceresinin karşılaştırması.
//
// Her yineleme yeni bir süreçtir; süre, ölçümcünün süreci başlatmasından
// (fork + exec, kütüphanelerin yüklenmesi dahil) pencerenin ilk boyamasının
// bitişine kadardır:
//  - Acilis: bu program "--olcum-cocugu" ile kendini başlatır ve
//    programi_calistir'i olduğu gibi çalıştırır (QApplication, modüller,
//    tek kopya kilidi, şifreli veritabanının çözülmesi ve denetimi, ana
//    pencerenin kurulması, büyütülmüş gösterilmesi). Ana pencerenin ilk
//    boyaması bittiği an ölçülür; hemen ardından pencere kapatılır ve
//    pencerenin gizlenmesi ile kapanış adımlarının (yedek, şifreleme)
//    bitişi ölçülür. Süreç bittikten sonra tek bir yedek, şifreli bir
//    veritabanı, silinmiş güven listesi ve bırakılmış tek kopya kilidi
//    denetlenir; bir sonraki yineleme bu şifreli dosyayı açar.
//  - CiplakPencere: yalnız Qt'ye bağlı ciplak_pencere programı; QApplication
//    ve büyütülmüş gösterilen boş bir QWidget.
// Acilis her yinelemede bir çıplak pencere de ölçer (makinenin yükü iki
// tarafı birlikte etkilesin); "kat" iki ortancanın oranıdır.
//
// Süreler milisaniyedir. Sayaçlar yinelemelerin ortancasıdır:
//   yukleme    süreç başlatıldı, kütüphaneler yüklendi, main'e gelindi
//   hazirlik   modüller, tek kopya kilidi, veri klasörü
//   uygulama   QApplication kuruldu (veritabanı bu sırada çözülür)
//   cozme      belirteç doğrulandı ve çözüldü
//   denetim    çözülen dosyanın denetimi (diske indirilirken) ve yerine taşınması
//   veritabani hazırlığın sonundan ana iş parçacığının çözülmüş ve
//              denetlenmiş veritabanını almasına (arada tema, ilk ekranın
//              yazı tipleri ve simgeleri, pencerenin ve tanımlamalar
//              ekranının veritabanından bağımsız kısmı kurulur)
//   pencere    veritabanı alındıktan sonra pencerenin kuruluşunun bitmesine
//              (veritabanının hazırlığı, tema tercihi, kayıtlı değerler)
//   gosterme   pano yenilendi, pencere gösterildi
//   boyama     gösterilmeden ilk boyamanın sonuna
//   gizlenme   kapatma isteğinden pencerenin gizlenmesine
//   kapanis    olay döngüsünün bitiminden kapanış adımlarının sonuna
//   ciplak     aynı yinelemelerdeki çıplak pencerenin süresi; kat = süre / ciplak
//
// Büyük durumlar ~19 MB'lık bir okul veritabanıyla (48 sınıf, 1536 öğrenci,
// 40 salon, 100 kayıtlı dağıtım), "Kucuk" durumlar küçük bir okulla çalışır.
// Ekran (ekransız platform) 1600x1000'dir; QT_QPA_PLATFORM=xcb ile (ör.
// Xvfb altında) X üzerinde de ölçülebilir. Program kendi geçici ev klasörünü
// kurar; kullanıcının dosyalarına dokunmaz.
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "core/baslangic.h"
#include "olcum_ortak.h"
#include "okul_verisi.h"
#include "ortak/test_yardimci.h"
#include "servisler/guvenlik/guvenlik.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/program_kilidi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using olcum::Anlar;

namespace {

fs::path& ev_klasoru() {
    static fs::path p;
    return p;
}

fs::path& program_klasoru() {
    static fs::path p;
    return p;
}

// Ölçülen süreç: programın gerçek açılış yolu; ilk boyamadan hemen sonra
// pencere kapatılır (kullanıcının kapatması gibi).
int programi_olc(const char* baslangic) {
    Anlar a;
    olcum::Kronometre ms(baslangic);
    a.ana = ms();
    acilis::adim_kancasi_ayarla([&](acilis::Adim adim) {
        using acilis::Adim;
        switch (adim) {
            case Adim::UygulamaKuruldu: {
                a.uygulama = ms();
                auto* izleyici = new olcum::PencereIzleyici(
                    [](QWidget* w) { return qobject_cast<TovalinArayuz*>(w) != nullptr; },
                    [&](QWidget* w) {
                        a.boyandi = a.kapat = ms();
                        w->close();
                    },
                    [&] { a.gizlendi = ms(); });
                izleyici->setParent(qApp);
                qApp->installEventFilter(izleyici);
                break;
            }
            case Adim::Hazirlandi: a.hazir = ms(); break;
            case Adim::Cozuldu: a.cozuldu = ms(); break;   // veritabanı iş parçacığında
            case Adim::Denetlendi: a.denetlendi = ms(); break;
            case Adim::VeritabaniHazir: a.veri_hazir = ms(); break;
            case Adim::PencereKuruldu: a.pencere = ms(); break;
            case Adim::PencereGosterildi: a.gosterildi = ms(); break;
            case Adim::DonguBitti: a.dongu_bitti = ms(); break;
            case Adim::KapanisBitti: a.kapanis_bitti = ms(); break;
        }
    });
    char ad[] = "sinav_masasi";
    char* argv[] = {ad, nullptr};
    int argc = 1;
    a.kod = programi_calistir(argc, argv);
    olcum::sonucu_yaz(a);
    return a.kod;
}

// Programı ölçülecek bir süreç olarak başlatır ve ölçümünü okur. Sürecin
// çıktısı ev klasöründeki cocuk.log dosyasına gider.
bool surecte_olc(const std::vector<std::string>& komut, Anlar& sonuc, std::string& hata) {
    std::cout.flush();
    std::fflush(nullptr);
    int boru[2];
    if (::pipe(boru) != 0) {
        hata = "pipe";
        return false;
    }
    const std::string an = std::to_string(olcum::Saat::now().time_since_epoch().count());
    std::vector<std::string> args = komut;
    args.insert(args.begin() + (komut.size() > 1 ? 2 : 1), an);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        hata = "fork";
        return false;
    }
    if (pid == 0) {
        ::close(boru[0]);
        ::dup2(boru[1], olcum::SONUC_TANIMLAYICISI);
        const int kayit = ::open((ev_klasoru() / "cocuk.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (kayit >= 0) {
            ::dup2(kayit, 1);
            ::dup2(kayit, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(boru[1]);
    ssize_t n = 0;
    size_t okunan = 0;
    auto* hedef = reinterpret_cast<char*>(&sonuc);
    while (okunan < sizeof sonuc && (n = ::read(boru[0], hedef + okunan, sizeof sonuc - okunan)) > 0)
        okunan += static_cast<size_t>(n);
    ::close(boru[0]);
    int durum = 0;
    ::waitpid(pid, &durum, 0);
    if (okunan != sizeof sonuc || !WIFEXITED(durum) || WEXITSTATUS(durum) != 0) {
        hata = "ölçülen süreç başarısız bitti (ayrıntı: " + (ev_klasoru() / "cocuk.log").string() + ")";
        return false;
    }
    return true;
}

bool programi_surecte_olc(Anlar& a, std::string& hata) {
    return surecte_olc({(program_klasoru() / "bench_baslangic").string(), "--olcum-cocugu"}, a, hata);
}

bool ciplak_pencereyi_surecte_olc(Anlar& a, std::string& hata) {
    return surecte_olc({(program_klasoru() / "ciplak_pencere").string()}, a, hata);
}

using test::dosya_oku;
using test::dosya_yaz;

// Şifreli okul veritabanı (boyut başına bir kez üretilir).
struct Okul {
    std::string belirtec;
    double mb = 0;
};

const Okul& okul(bool kucuk) {
    static std::map<bool, Okul> onbellek;
    auto it = onbellek.find(kucuk);
    if (it != onbellek.end()) return it->second;
    okul_verisi::Boyut b;
    if (kucuk) b = {4, 30, 4, 5, 1};
    std::error_code ec;
    fs::remove(DB_NAME(), ec);
    std::streambuf* eski = std::cout.rdbuf(nullptr);
    Okul o;
    o.mb = static_cast<double>(okul_verisi::kur(b)) / (1 << 20);
    const bool sifrelendi = veritabanini_sifrele(DB_NAME()).basarili();
    std::cout.rdbuf(eski);
    o.belirtec = dosya_oku(DB_NAME());
    if (!sifrelendi || !o.belirtec.starts_with("gAAAAA")) throw std::runtime_error("okul veritabanı şifrelenemedi");
    return onbellek.emplace(kucuk, std::move(o)).first->second;
}

// Kapanıştan sonra: bir yedek, şifreli veritabanı, güven listesi yok, kilit bırakılmış.
std::string kapanisi_denetle() {
    int yedek = 0;
    for (auto& g : fs::directory_iterator(YEDEK_KLASORU())) yedek += g.path().filename().string().starts_with("yedek_");
    if (yedek != 1) return "bir yedek bekleniyordu, " + std::to_string(yedek) + " var";
    char bas[6] = {};
    std::ifstream(DB_NAME(), std::ios::binary).read(bas, 6);
    if (std::string(bas, 6) != "gAAAAA") return "veritabanı kapanışta şifrelenmedi";
    for (auto& g : fs::directory_iterator(ev_klasoru() / "tmp"))
        if (g.path().filename().string().starts_with("tovalin_guven_")) return "geçici güven listesi silinmedi";
    if (!tek_kopya::ProgramKilidi::al(std::chrono::milliseconds(0))) return "tek kopya kilidi bırakılmadı";
    return {};
}

void yedekleri_sil() {
    std::error_code ec;
    for (auto& g : fs::directory_iterator(YEDEK_KLASORU(), ec)) fs::remove(g.path(), ec);
}

double ortanca(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Sayac {
    std::map<std::string, std::vector<double>> degerler;
    void ekle(const std::string& ad, double v) { degerler[ad].push_back(v); }
    void yaz(benchmark::State& state) {
        for (auto& [ad, v] : degerler) state.counters[ad] = ortanca(v);
    }
};

void ciplak_pencere(benchmark::State& state) {
    Sayac s;
    for (auto _ : state) {
        Anlar a;
        std::string hata;
        if (!ciplak_pencereyi_surecte_olc(a, hata)) {
            state.SkipWithError(hata.c_str());
            return;
        }
        state.SetIterationTime(a.boyandi / 1000.0);
        s.ekle("yukleme", a.ana);
        s.ekle("uygulama", a.uygulama - a.ana);
        s.ekle("gosterme", a.gosterildi - a.uygulama);
        s.ekle("boyama", a.boyandi - a.gosterildi);
        s.ekle("gizlenme", a.gizlendi - a.kapat);
    }
    s.yaz(state);
}

void acilis(benchmark::State& state, bool kucuk) {
    const Okul& o = okul(kucuk);
    dosya_yaz(DB_NAME(), o.belirtec);
    Sayac s;
    std::vector<double> ciplak, program;
    for (auto _ : state) {
        // Aynı koşullarda bir çıplak pencere.
        Anlar c;
        std::string hata;
        if (!ciplak_pencereyi_surecte_olc(c, hata)) {
            state.SkipWithError(hata.c_str());
            return;
        }
        yedekleri_sil();
        Anlar a;
        if (!programi_surecte_olc(a, hata) || a.kod != 0) {
            state.SkipWithError(hata.empty() ? "program sıfırdan farklı kodla bitti" : hata.c_str());
            return;
        }
        if (const std::string h = kapanisi_denetle(); !h.empty()) {
            state.SkipWithError(h.c_str());
            return;
        }
        state.SetIterationTime(a.boyandi / 1000.0);
        ciplak.push_back(c.boyandi);
        program.push_back(a.boyandi);
        s.ekle("yukleme", a.ana);
        s.ekle("hazirlik", a.hazir - a.ana);
        s.ekle("uygulama", a.uygulama - a.hazir);
        s.ekle("cozme", a.cozuldu - a.hazir);
        s.ekle("denetim", a.denetlendi - a.cozuldu);
        s.ekle("veritabani", a.veri_hazir - a.hazir);
        s.ekle("pencere", a.pencere - a.veri_hazir);
        s.ekle("gosterme", a.gosterildi - a.pencere);
        s.ekle("boyama", a.boyandi - a.gosterildi);
        s.ekle("gizlenme", a.gizlendi - a.kapat);
        s.ekle("kapanis", a.kapanis_bitti - a.dongu_bitti);
    }
    s.yaz(state);
    state.counters["ciplak"] = ortanca(ciplak);
    state.counters["kat"] = ortanca(program) / std::max(ortanca(ciplak), 1e-9);
    state.counters["MB"] = o.mb;
}

void BM_CiplakPencere_Kucuk(benchmark::State& s) { ciplak_pencere(s); }
void BM_Acilis_Kucuk(benchmark::State& s) { acilis(s, true); }
void BM_CiplakPencere(benchmark::State& s) { ciplak_pencere(s); }
void BM_Acilis(benchmark::State& s) { acilis(s, false); }

BENCHMARK(BM_CiplakPencere_Kucuk)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Acilis_Kucuk)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CiplakPencere)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Acilis)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--olcum-cocugu") == 0) return programi_olc(argc > 2 ? argv[2] : nullptr);
    if (argc >= 2 && std::strcmp(argv[1], "--okul-kur") == 0) {
        // Geçerli HOME'a şifreli okul veritabanı kurar (elle ölçüm ve uçtan uca betik için).
        kayit_merkezi_yukle();
        kurulum::hazirla();
        const Okul& o = okul(argc > 2 && std::strcmp(argv[2], "kucuk") == 0);
        dosya_yaz(DB_NAME(), o.belirtec);
        std::cout << DB_NAME() << ": " << o.mb << " MB (şifresiz)" << std::endl;
        return 0;
    }
    program_klasoru() = fs::canonical("/proc/self/exe").parent_path();
    const test::GeciciEv ev;
    ev_klasoru() = ev.yol();
    fs::create_directories(ev_klasoru() / "tmp");
    setenv("TMPDIR", (ev_klasoru() / "tmp").c_str(), 1);
    for (const char* d : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(d);
    // Ekransız platform, 1600x1000'lik bir ekranla (başka bir platform
    // açıkça istendiyse o kullanılır).
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform).starts_with("offscreen")) {
        const fs::path ekran = ev_klasoru() / "ekran.json";
        dosya_yaz(ekran, R"({"screens": [{"name": "ekran", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
                         R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + ekran.string()).c_str(), 1);
    }
    kayit_merkezi_yukle();
    kurulum::hazirla();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
