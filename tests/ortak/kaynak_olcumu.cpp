#include "kaynak_olcumu.h"

#include <atomic>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

#include <malloc.h>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define TOVALIN_AYIRMA_KANCASI 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVALIN_AYIRMA_KANCASI 1
#endif
#endif

#ifdef TOVALIN_AYIRMA_KANCASI
// Sanitizer çalışma kitaplığının ayırıcı arayüzü (GCC bu başlığı kurmaz).
extern "C" {
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*ayirma)(const volatile void*, std::size_t),
                                              void (*birakma)(const volatile void*));
}
#endif

namespace test {

namespace {

double saniye(const rusage& r) {
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

#ifdef TOVALIN_AYIRMA_KANCASI
// Ayrılmış baytlar ve ölçüm başladığından beri tepesi. Kancalar kurulmadan
// önce ayrılanların bırakılması sayacı düşürür; tepe başlangıca göre ölçülür.
std::atomic<long long> canli{0}, tepe{0};

void ayrildi(const volatile void*, std::size_t n) {
    const long long c = canli.fetch_add(static_cast<long long>(n), std::memory_order_relaxed) + static_cast<long long>(n);
    long long t = tepe.load(std::memory_order_relaxed);
    while (c > t && !tepe.compare_exchange_weak(t, c, std::memory_order_relaxed)) {
    }
}

void birakildi(const volatile void* p) {
    canli.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}
#else
// /proc/self/status'taki bir bellek satırı (bayt).
std::size_t durum_degeri(const std::string& ad) {
    std::ifstream f("/proc/self/status");
    std::string satir;
    while (std::getline(f, satir))
        if (satir.rfind(ad + ":", 0) == 0) return std::stoull(satir.substr(ad.size() + 1)) * 1024;
    return 0;
}
#endif

}  // namespace

KaynakOlcumu kaynak_olc(const std::function<void()>& is) {
#ifdef TOVALIN_AYIRMA_KANCASI
    static const bool kuruldu = __sanitizer_install_malloc_and_free_hooks(ayrildi, birakildi) != 0;
    (void)kuruldu;
    const long long bas = canli.load();
    tepe.store(bas);
#else
    // Bırakılmış ama sistemde duran bellek geri verilir, tepe şimdiki
    // yerleşik belleğe indirilir (Linux 4.0'dan beri). İndirilemezse taban
    // yine şimdiki yerleşik bellektir: ölçülen büyüme önceki tepeyi de
    // kapsayabilir (üst sınır), ama hiçbir zaman gerçek büyümeden az olmaz.
    ::malloc_trim(0);
    bool sifirlandi = false;
    {
        std::ofstream f("/proc/self/clear_refs");
        sifirlandi = static_cast<bool>(f << "5" << std::flush);
    }
    if (!sifirlandi) {
        static std::once_flag not_bayragi;
        std::call_once(not_bayragi, [] {
            std::cerr << "not: /proc/self/clear_refs yazılamadı; bellek büyümesi üst sınır olarak ölçülüyor "
                         "(işin sonundaki tepe eksi işten önceki yerleşik bellek; önceki tepeyi de kapsayabilir)\n";
        });
    }
    const std::size_t bas = durum_degeri("VmRSS");
#endif
    rusage s0{}, c0{}, s1{}, c1{};
    ::getrusage(RUSAGE_SELF, &s0);
    ::getrusage(RUSAGE_CHILDREN, &c0);
    is();
    ::getrusage(RUSAGE_SELF, &s1);
    ::getrusage(RUSAGE_CHILDREN, &c1);
    KaynakOlcumu o;
    o.surec_sn = saniye(s1) - saniye(s0);
    o.alt_surec_sn = saniye(c1) - saniye(c0);
#ifdef TOVALIN_AYIRMA_KANCASI
    const long long t = tepe.load();
    o.bellek_buyumesi = t > bas ? static_cast<std::size_t>(t - bas) : 0;
#else
    const std::size_t t = durum_degeri("VmHWM");
    o.bellek_buyumesi = t > bas ? t - bas : 0;
    o.tepe_sifirlanmadi = !sifirlandi;
#endif
    return o;
}

}  // namespace test
