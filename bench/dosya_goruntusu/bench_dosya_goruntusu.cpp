// Dosyayı yazmak için açık tutan başka süreçlerin taraması
// (dosya_goruntusu::baska_yazanlar; her dosya okumasında iki kez): süresi
// makinedeki süreçlerin ve açık dosyaların sayısıyla büyür. Durumlar
// makinenin kendi süreçlerine bekleyen süreçler ve açık tanıtıcılar ekler:
// Tarama/<eklenen süreç>/<eklenen tanıtıcı>/<dosyanın öteki adı var mı>/
// <eklenen süreçler kendi bağlama ad alanlarında mı> (kapsayıcılar, korumalı
// hizmetler gibi; root gerekir, olmazsa o durum atlanır).
// Tanıtıcılar /dev/null'a yazmak için açıktır (TaramaBellekDosyalari'nda
// bellekteki dosyalardır) ve süreç başına açık dosya
// sınırına göre birkaç sürece bölünür. Tek adlı dosyada tarama açık
// dosyaların çoğunu bağının hedefiyle eler; öteki adı (sert bağı) olan
// dosyada her dosyanın fdinfo'su okunur. "Kucuk" CI'da bir kez çalışır.
#include "platform/dosya_goruntusu/dosya_goruntusu.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

namespace {

// Eklenen süreçler: her biri borunun kapanmasını bekler.
class Kalabalik {
public:
    Kalabalik(long surec, long tanitici, bool ad_alani, bool bellek = false) {
        int boru[2];
        if (::pipe(boru) != 0) throw std::runtime_error("pipe");
        rlimit r{};
        ::getrlimit(RLIMIT_NOFILE, &r);
        const long sureclik = static_cast<long>(r.rlim_max) - 64;
        while (surec > 0 || tanitici > 0) {
            const long bu = std::min(tanitici, sureclik);
            const pid_t pid = ::fork();
            if (pid < 0) throw std::runtime_error("fork");
            if (pid == 0) {
                ::close(boru[1]);
                if (ad_alani && ::unshare(CLONE_NEWNS) != 0) ::_exit(4);
                if (bu > 0) {
                    r.rlim_cur = r.rlim_max;
                    ::setrlimit(RLIMIT_NOFILE, &r);
                    const int bos = ::open("/dev/null", O_RDWR);
                    for (long i = 0; i < bu; ++i)
                        if ((bellek ? ::memfd_create("bellek", 0) : ::dup(bos)) < 0) ::_exit(3);
                }
                char c;
                while (::read(boru[0], &c, 1) > 0) {
                }
                ::_exit(0);
            }
            cocuklar_.push_back(pid);
            tanitici -= bu;
            --surec;
        }
        ::close(boru[0]);
        bitir_ = boru[1];
    }
    ~Kalabalik() {
        ::close(bitir_);
        for (pid_t p : cocuklar_) ::waitpid(p, nullptr, 0);
    }

private:
    std::vector<pid_t> cocuklar_;
    int bitir_ = -1;
};

// Makinedeki süreçler ve onlarda görülebilen açık tanıtıcılar.
std::pair<long, long> say() {
    long surec = 0, tanitici = 0;
    DIR* proc = ::opendir("/proc");
    while (const dirent* e = ::readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        ++surec;
        DIR* d = ::opendir(("/proc/" + std::string(e->d_name) + "/fdinfo").c_str());
        if (!d) continue;
        while (const dirent* f = ::readdir(d)) tanitici += f->d_name[0] != '.';
        ::closedir(d);
    }
    ::closedir(proc);
    return {surec, tanitici};
}

void tara(benchmark::State& st, bool bellek = false) {
    if (st.range(3) && ::geteuid() != 0) {
        st.SkipWithError("kendi bağlama ad alanında süreç için root gerekir");
        return;
    }
    Kalabalik k(st.range(0), st.range(1), st.range(3) != 0, bellek);
    std::string sablon = (std::filesystem::temp_directory_path() / "tovalin_tarama_XXXXXX").string();
    const int fd = ::mkstemp(sablon.data());
    if (fd < 0) {
        st.SkipWithError("geçici dosya açılamadı");
        return;
    }
    if (st.range(2)) ::link(sablon.c_str(), (sablon + "_oteki").c_str());
    for (auto _ : st) benchmark::DoNotOptimize(dosya_goruntusu::baska_yazanlar(fd));
    const auto [surec, tanitici] = say();
    st.counters["surec"] = static_cast<double>(surec);
    st.counters["tanitici"] = static_cast<double>(tanitici);
    ::unlink(sablon.c_str());
    ::unlink((sablon + "_oteki").c_str());
    ::close(fd);
}

void Tarama(benchmark::State& st) { tara(st); }
void TaramaKucuk(benchmark::State& st) { tara(st); }
// Eklenen tanıtıcılar bellekteki dosyalar (memfd: Wayland istemcileri, tarayıcılar tutar).
void TaramaBellekDosyalari(benchmark::State& st) { tara(st, true); }

}  // namespace

BENCHMARK(Tarama)
    ->Args({0, 0, 0, 0})
    ->Args({2000, 0, 0, 0})
    ->Args({2000, 0, 0, 1})
    ->Args({0, 50000, 0, 0})
    ->Args({2000, 50000, 0, 0})
    ->Args({2000, 50000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(TaramaBellekDosyalari)->Args({0, 50000, 0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TaramaKucuk)->Args({20, 1000, 0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
