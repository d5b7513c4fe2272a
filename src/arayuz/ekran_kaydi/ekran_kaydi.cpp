/*
 * Process-wide registries that map navigation keys to screen factories and names to main-window
 * hooks. Both share one mutex, so registration from static initialisers and lookups from the UI
 * thread cannot race. Registering a key again replaces the earlier entry. Lookups return an empty
 * std::function when the key is absent, so callers must test it before calling.
 */
#include "arayuz/ekran_kaydi/ekran_kaydi.h"

#include <map>
#include <mutex>

namespace {
// Function-local static sidesteps initialisation order: other libraries register from their own
// static objects, which may run before a plain global here would be built.
std::map<std::string, EkranUretici>& kayitlar() {
    static std::map<std::string, EkranUretici> k;
    return k;
}
std::mutex& kilit() {
    static std::mutex m;
    return m;
}
}  // namespace

bool ekran_kaydet(const std::string& anahtar, EkranUretici uretici) {
    std::lock_guard<std::mutex> k(kilit());
    kayitlar()[anahtar] = std::move(uretici);
    return true;
}

EkranUretici ekran_bul(const std::string& anahtar) {
    std::lock_guard<std::mutex> k(kilit());
    auto it = kayitlar().find(anahtar);
    // Returns a copy, so the caller invokes it after the lock has been released.
    return it == kayitlar().end() ? EkranUretici{} : it->second;
}

std::vector<std::string> kayitli_ekranlar() {
    std::lock_guard<std::mutex> k(kilit());
    std::vector<std::string> v;
    for (auto& [a, _] : kayitlar()) v.push_back(a);
    return v;
}

namespace {
std::map<std::string, AnaPencereKancasi>& kancalar() {
    static std::map<std::string, AnaPencereKancasi> k;
    return k;
}
}  // namespace

bool kanca_kaydet(const std::string& ad, AnaPencereKancasi kanca) {
    std::lock_guard<std::mutex> k(kilit());
    kancalar()[ad] = std::move(kanca);
    return true;
}

AnaPencereKancasi kanca_bul(const std::string& ad) {
    std::lock_guard<std::mutex> k(kilit());
    auto it = kancalar().find(ad);
    return it == kancalar().end() ? AnaPencereKancasi{} : it->second;
}

// Null when the tracked object is already destroyed (QPointer cleared) or does not implement
// TanimlamaPanosu.
TanimlamaPanosu* tanimlama_panosu(const QPointer<QObject>& kayit) {
    return dynamic_cast<TanimlamaPanosu*>(kayit.data());
}
