// Tek kopya kilidi: aynı veri klasöründe programın yalnız bir kopyası
// çalışır. Kilit, veritabanının yanındaki "tovalin_veritabani.sqlite3.kilit"
// dosyası üzerinde bir flock kilididir; bütün çalışma boyunca, kapanışta
// yedek ve şifreleme bitene kadar tutulur. Süreç çökerse çekirdek kilidi
// kendiliğinden bırakır, bayat kilit kalmaz. Dosya silinmez; içinde
// tutucunun durumu ("calisiyor" ya da "kapaniyor") ve süreç numarası yazar.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace tek_kopya {

// Kilit dosyasının yolu: DB_NAME() + ".kilit".
std::string kilit_dosyasi();

class ProgramKilidi {
public:
    // Kilidi almayı dener. Kilit başka bir kopyadaysa ve o kopya
    // kapanıyorsa, kilidi bırakmasını en çok `kapanis_beklemesi` kadar
    // bekler (beklemeye başlarken `bekleniyor` bir kez çağrılır). Kilit
    // başka bir kopyada kalırsa nullptr döner. Kilit dosyası açılamazsa
    // ariza::DosyaHatasi (bir std::system_error) fırlatır.
    static std::unique_ptr<ProgramKilidi> al(std::chrono::milliseconds kapanis_beklemesi,
                                             const std::function<void()>& bekleniyor = {});
    ~ProgramKilidi();   // kilidi bırakır
    ProgramKilidi(const ProgramKilidi&) = delete;
    ProgramKilidi& operator=(const ProgramKilidi&) = delete;

    // Kapanış adımları başladı: bu sırada açılan yeni kopya reddedilmez,
    // kilidin bırakılmasını bekler.
    void kapaniyor();

private:
    explicit ProgramKilidi(int fd);
    void durum_yaz(const char* durum);
    int fd_;
};

}  // namespace tek_kopya
