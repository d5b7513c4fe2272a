// Testlerin ortak yardimcilari: gecici ev klasoru, dosya okuma, kosul beklemesi.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace test {

// Testlerin geçici klasörlerinin (geçici ev, programın kopyası) açıldığı yer:
// TMPDIR (std::filesystem::temp_directory_path). Root olarak çalışan testler
// işin bir kısmını izinsiz kullanıcıya devreder (alt süreç "nobody" olur);
// o kullanıcı TMPDIR'e inemiyorsa (ör. root'un 0700 evindeki bir TMPDIR)
// herkesin inebildiği /tmp kullanılır.
std::filesystem::path gecici_kok();

// Kurulduğunda yeni bir geçici klasör açar (gecici_kok'te) ve HOME'u oraya
// çevirir; yıkıldığında HOME'u eski haline getirir ve klasörü siler.
class GeciciEv {
public:
    GeciciEv();
    ~GeciciEv();
    GeciciEv(const GeciciEv&) = delete;
    GeciciEv& operator=(const GeciciEv&) = delete;
    const std::filesystem::path& yol() const { return yol_; }

private:
    std::filesystem::path yol_;
    std::string eski_home_;
};

// Ondalık ayırıcısı virgül olan bir yerel ayarı LC_NUMERIC'e kurar (okulların
// tr_TR sistemleri gibi; QApplication sistemin yerel ayarını uygular): kuruluysa
// tr_TR ya da de_DE, değilse tr_TR localedef ile geçici bir klasöre derlenir.
// Nesne yok olunca önceki ayar geri gelir. Kurulamadıysa ad() boştur.
class VirgulluYerelAyar {
public:
    VirgulluYerelAyar();
    ~VirgulluYerelAyar();
    VirgulluYerelAyar(const VirgulluYerelAyar&) = delete;
    VirgulluYerelAyar& operator=(const VirgulluYerelAyar&) = delete;
    const std::string& ad() const { return ad_; }

private:
    std::string ad_;
    std::string eski_;
};

// Bu süreçte dosyaların büyüyebileceği en çok boyu (RLIMIT_FSIZE) geçici
// olarak `bayt` yapar: sınırı aşan yazma EFBIG alır (SIGXFSZ yok sayılır),
// dolu bir disk gibi. Nesne yok olunca eski sınır ve sinyal geri gelir.
class DosyaBoyuSiniri {
public:
    explicit DosyaBoyuSiniri(std::uintmax_t bayt);
    ~DosyaBoyuSiniri();
    DosyaBoyuSiniri(const DosyaBoyuSiniri&) = delete;
    DosyaBoyuSiniri& operator=(const DosyaBoyuSiniri&) = delete;

private:
    unsigned long long eski_ = 0;
    void (*eski_sinyal_)(int) = nullptr;
};

std::string dosya_oku(const std::filesystem::path& yol);
void dosya_yaz(const std::filesystem::path& yol, const std::string& icerik);

// Derleme klasörü (assets/ ve resimler/ burada) ve kaynak ağacı.
std::filesystem::path derleme_koku();
std::filesystem::path kaynak_agaci();

// ---- Sahte xdg-open
//
// Masaüstü açıcısının davranışlarını makinede kurulu görüntüleyiciden
// bağımsız sınar: PATH'in önüne testin kendi klasörünü koyar (Yok: PATH
// yalnız boş bir klasördür, xdg-open bulunmaz); nesne yok olunca PATH eski
// haline döner. Betik aldığı argümanları (sayı, sonra her biri bir satır)
// argumanlar() dosyasına yazar.
class SahteXdgOpen {
public:
    enum class Tur {
        Acar,         // argümanları yazar, 0 ile biter
        AcikKalir,    // görüntüleyici gibi: basladi() dosyasını yazar, durdur()
                      // çağrılana (ya da test bitene) kadar açık kalır, sonra bitti()
        HataylaBiter, // "no method available" der, 3 ile biter
        Yok,          // PATH'te xdg-open yok
    };
    SahteXdgOpen(const std::filesystem::path& klasor, Tur tur);
    ~SahteXdgOpen();
    SahteXdgOpen(const SahteXdgOpen&) = delete;
    SahteXdgOpen& operator=(const SahteXdgOpen&) = delete;

    std::filesystem::path argumanlar() const { return klasor_ / "argumanlar.txt"; }
    bool basladi() const;
    bool bitti() const;
    void durdur();

private:
    std::filesystem::path klasor_;
    std::string eski_path_;
};

// ---- Olay döngüsünde bekleme
//
// Testler hiçbir zaman sabit bir süre uyumaz: beklenen koşul gerçekleşene
// kadar olay döngüsünü döndürür. Sınır yalnız takılmaya karşı bir emniyettir:
// -O0 sanitizer derlemesinde, iki çekirdeği bir düzine meşgul süreçle paylaşan
// bir makinede en yavaş beklemenin (saniyeler) çok üstünde. Koşul sağlanır
// sağlanmaz dönülür; sağlam bir testte sınıra hiç varılmaz. Testin kararı
// sınıra değil koşula (olaya, sayıya, işlemci zamanına) bağlıdır. Alt süreç
// beklemeleri (QProcess::waitFor*, sahte görüntüleyicilerin ömrü) de bu sınırı
// kullanır; CTest'in test başına sınırı (cmake/Tovalin.cmake) bunun da üstündedir.
inline constexpr int BEKLEME_SINIRI_MS = 300000;

// Olay döngüsünü (ertelenmiş silmeler dahil) `kosul` doğru olana ya da
// `en_fazla_ms` dolana kadar döndürür; koşul sağlandıysa true.
bool bekle_ki(const std::function<bool()>& kosul, int en_fazla_ms = BEKLEME_SINIRI_MS);

// Şimdiye kadar kurulmuş ve en çok `ms` sonra çalışacak bütün zamanlayıcılar
// çalışana kadar olay döngüsünü döndürür: şimdi kurulan, `ms`'den (Qt'nin kaba
// zamanlayıcı payıyla) uzun, hassas bir gözcü zamanlayıcının çalışmasını bekler.
// "Süre dolunca hiçbir şey olmaz" ya da "süre dolunca pencere kapanır" gibi
// zamanlayıcıya bağlı davranışlar içindir; yükte süre uzasa da sıra bozulmaz.
bool zamanlayicilar_calissin(int ms);

}  // namespace test
