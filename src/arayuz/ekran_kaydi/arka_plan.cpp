/*
 * Keeps a mutex-guarded count of running background jobs that shutdown can wait on, and turns
 * exceptions into text for the user. Allocation failures and thread-start failures (EAGAIN/ENOMEM)
 * are replaced with one fixed Turkish message. is_basladi and is_bitti are paired per job.
 * isleri_bekle sleeps on the shared condition variable until the count reaches zero or the timeout
 * passes.
 */
#include "arayuz/ekran_kaydi/arka_plan.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <system_error>

namespace arka_plan {

namespace {
std::mutex kilit;
std::condition_variable kosul;
// Jobs started but not yet finished; the wait condition treats zero or below as done.
int sayac = 0;
}  // namespace

const std::string& bellek_yetmedi_metni() {
    // Function-local static, so callers may keep its address for the whole process and no new
    // string has to be built when memory has just run out.
    static const std::string metin = "İşlem için bilgisayarın belleği yetmedi. Başka programları kapatıp yeniden deneyin.";
    return metin;
}

bool bellek_yetmezligi_mi(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return true;
    // A thread that cannot be started is reported as system_error with
    // resource_unavailable_try_again; both this code and not_enough_memory count as a memory
    // shortage.
    if (const auto* s = dynamic_cast<const std::system_error*>(&e))
        return s->code() == std::errc::resource_unavailable_try_again || s->code() == std::errc::not_enough_memory;
    return false;
}

std::string hata_metni(const std::exception& e) {
    if (bellek_yetmezligi_mi(e)) return bellek_yetmedi_metni();
    return e.what();
}

void olay_adimi_hatasi(const char* nerede) noexcept {
    // Akış ayırma yapabilir; yapamazsa sessiz kalır.
    try {
        std::fputs("Hata yakalandı (", stderr);
        std::fputs(nerede, stderr);
        std::fputs("); program çalışmayı sürdürüyor.\n", stderr);
    } catch (...) {
    }
}

void is_basladi() {
    std::lock_guard<std::mutex> k(kilit);
    ++sayac;
}

void is_bitti() {
    {
        std::lock_guard<std::mutex> k(kilit);
        --sayac;
    }
    // Notifies after the lock is released, so woken waiters do not block on it at once; every
    // waiter is woken.
    kosul.notify_all();
}

int calisan_is_sayisi() {
    std::lock_guard<std::mutex> k(kilit);
    return sayac;
}

bool isleri_bekle(int en_fazla_ms) {
    std::unique_lock<std::mutex> k(kilit);
    // The predicate absorbs spurious wakeups. For example, isleri_bekle(500) with one job still
    // running after 500 ms returns false.
    return kosul.wait_for(k, std::chrono::milliseconds(en_fazla_ms), [] { return sayac <= 0; });
}

}  // namespace arka_plan
