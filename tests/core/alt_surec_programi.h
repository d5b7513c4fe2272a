// Programı (kutuları kaydeden test derlemesi) bir ev klasöründe, ekransız bir
// alt süreçte çalıştırır ve sonucunu toplar: çıkış kodu, çökme, gösterilen
// kutular, konsol çıktısı, açılış ve kapanış adımları.
//
// Alt süreç izinsiz kullanıcı olarak çalışacaksa (root testleri), program
// derleme klasöründen değil, o kullanıcının okuyabildiği bir kopyadan
// başlatılır: derleme klasörü (ör. root'un 0700 evindeki bir klon) o
// kullanıcıya kapalı olabilir.
#pragma once

#include "ortak/test_yardimci.h"

#include <QJsonObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace test {

struct ProgramAyari {
    // Alt süreçte, program başlamadan önce (fork ile exec arasında) çalışır.
    std::function<void()> alt_surec_ayari;
    // Alt süreç izinsiz kullanıcıya geçecek: ev ona devredilir, program
    // okuyabileceği bir kopyadan başlatılır.
    bool izinsiz = false;
    // Eklenen ortam değişkenleri.
    std::vector<std::pair<QString, QString>> ortam;
    // Program çalışırken (başladıktan sonra) sürecin numarası ve adım kaydı
    // dosyasıyla çağrılır; ör. bir adımı bekleyip sinyal gönderir.
    std::function<void(pid_t pid, const std::filesystem::path& adim_kaydi)> calisirken;
    // Programın bitmesi için en çok bu kadar beklenir; sonra öldürülür
    // (zaman_asimi). Yalnız takılmaya karşı emniyet: testler programın
    // bitişini olay olarak bekler, süresine bakmaz.
    int bitis_siniri_ms = BEKLEME_SINIRI_MS;
};

struct Calisma {
    int kod = -1;
    bool coktu = true;
    bool zaman_asimi = false;
    std::vector<QJsonObject> kutular;
    std::vector<std::string> adimlar;
    QString cikti;
};

Calisma programi_alt_surecte_ac(const std::filesystem::path& ev, const ProgramAyari& ayar = {});

// Adım kaydı dosyasında `adim` satırı görünene kadar (en çok `en_fazla_ms`)
// bekler; göründüyse true.
bool adimi_bekle(const std::filesystem::path& adim_kaydi, const std::string& adim,
                 int en_fazla_ms = BEKLEME_SINIRI_MS);

}  // namespace test
