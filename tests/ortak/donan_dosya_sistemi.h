// Yanıt vermeyi kesen bir dosya sistemi (yanıt vermeyen bir ağ paylaşımının
// yerine): başka bir süreç onun bir dosyasını açık tutar, sonra dosya sistemi
// donar. Dosya okumalarımızın o dosya sistemine hiç uğramadığını sınamak içindir.
//
// FUSE'un çekirdek arabirimiyle (/dev/fuse, ek kitaplık yok) kurulur: bir
// çocuk süreç kendi bağlama ad alanında (root değilse ayrıca kendi kullanıcı
// ad alanında) dosya sistemini bir klasöre bağlar, tanıtıcısını bu sürece
// verir ve tek dosyasını ("dosya") istenen kipte açık tutar; dosya sisteminin
// isteklerini bu sürecin bir iş parçacığı yanıtlar. Bağlama ad alanı çocuğa
// özeldir: bağlama makinenin geri kalanında görünmez, çocuk bitince kalkar.
//
// dondur()'dan sonra bu sürecin ve alt süreçlerinin dosya sistemine gelen
// her isteği bir takılmadır (gerçek bir donmuş paylaşımda hiç yanıt almazdı):
// kaydedilir ve bağlantı hemen kesilir, bekleyen istek hata alır. Test böylece
// takılmaz, başarısız olur; karar zamana değil isteğin kendisine dayanır.
// Başka süreçlerin (makinedeki başka programların) istekleri olağan
// yanıtlanır: onlar bu testin donmasında beklemez.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// Çocuk sürecin kendine özel bir bağlama ad alanına geçişi (root değilse
// kendi kullanıcı ad alanıyla): orada yapılan bağlamalar makinenin geri
// kalanında görünmez, çocuk bitince kalkar. fork'tan önce kurulur; gec()
// fork'tan sonra çocukta çağrılır (yalnız sistem çağrıları): 0 ya da errno.
class OzelBaglamaAdAlani {
public:
    OzelBaglamaAdAlani();
    int gec() const;

private:
    bool kok_;
    std::string uid_esi_, gid_esi_;
};

class DonanDosyaSistemi {
public:
    // Okunacak yerel dosyanın klasöründe bağlama noktası kurar; çocuk
    // dosyayı (adı ve düğüm numarası yerel dosyanınkiler: tarama iki dosyayı
    // ne adından ne düğümünden, ancak dosya sisteminden ayırt edebilir)
    // yazmak için (O_RDWR) açınca döner. Kurulamazsa nedeni standart hata
    // akışına da yazılır.
    explicit DonanDosyaSistemi(const std::filesystem::path& yerel_dosya);
    // Ayrıca: dosyanın sahibi `sahip` olur ve bağlamaya herkes girebilir
    // (allow_other; root olarak); çocuk dosyayı `kip`le (O_RDWR ya da
    // O_RDONLY) açık tutar ve bu sürece bir okuma tanıtıcısı da verir
    // (okuma_tanitici()): çocuğun bağlama ad alanı dışından dosyaya ancak
    // onunla ulaşılır.
    DonanDosyaSistemi(const std::filesystem::path& yerel_dosya, uid_t sahip, int kip);
    ~DonanDosyaSistemi();
    DonanDosyaSistemi(const DonanDosyaSistemi&) = delete;
    DonanDosyaSistemi& operator=(const DonanDosyaSistemi&) = delete;

    // Kurulamadıysa nedeni (bu makinede FUSE bağlanamıyor...); kurulduysa boş.
    const std::string& kurulamadi() const { return kurulamadi_; }

    // Dosyanın okumak için açılmış bir tanıtıcısı (exec'te kapanır; yalnız
    // sahipli kurulumda, yoksa -1) ve bağlamanın görüldüğü ad alanındaki süreç.
    int okuma_tanitici() const { return okuma_; }
    pid_t cocuk_sureci() const { return cocuk_; }

    // Dosya sistemi bu süreç ve alt süreçleri için donar. Dosyanın
    // öznitelikleri çekirdeğin önbelleğinden silinir: dosyaya sonraki her
    // bakış (stat) dosya sistemine sorar.
    void dondur();
    // Donduktan sonra bu süreçten ya da alt süreçlerinden gelen istekler
    // ("GETATTR, süreç 1234"); boşsa hiçbiri gelmedi.
    std::vector<std::string> takilanlar() const;

private:
    void kur(const std::filesystem::path& yerel_dosya, uid_t sahip, int kip, bool okuma_ver);
    void hizmet();
    void yanitla(const char* istek, std::size_t boy);
    void kes();

    std::string kurulamadi_;
    pid_t cocuk_ = -1;
    int bitir_ = -1;        // çocuğa: kapanınca dosyayı bırakıp çıkar
    int fuse_ = -1;         // /dev/fuse tanıtıcısı (hizmet iş parçacığının)
    int okuma_ = -1;
    uid_t sahip_ = 0;
    bool okuma_ver_ = false;
    int uyandir_[2] = {-1, -1};
    std::atomic<bool> donuk_{false};
    mutable std::mutex kilit_;
    std::vector<std::string> takilanlar_;
    std::uint64_t dugum_ = 2;
    std::string ad_;
    std::thread is_;
};

}  // namespace test
