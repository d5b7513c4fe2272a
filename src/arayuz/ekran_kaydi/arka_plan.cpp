#include "arayuz/ekran_kaydi/arka_plan.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace arka_plan {

namespace {
std::mutex kilit;
std::condition_variable kosul;
int sayac = 0;
}  // namespace

std::string hata_metni(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "İşlem için bilgisayarın belleği yetmedi. Başka programları kapatıp yeniden deneyin.";
    return e.what();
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
    kosul.notify_all();
}

int calisan_is_sayisi() {
    std::lock_guard<std::mutex> k(kilit);
    return sayac;
}

bool isleri_bekle(int en_fazla_ms) {
    std::unique_lock<std::mutex> k(kilit);
    return kosul.wait_for(k, std::chrono::milliseconds(en_fazla_ms), [] { return sayac <= 0; });
}

}  // namespace arka_plan
