// Programın açılış sırası ve bir kez çalışan kapanış adımı.
//
// Açılışın hiçbir arızası programı sessizce düşürmez: bozuk, başka bir
// programın kilitlediği ya da başka bir programa ait veritabanı, sembolik
// bağ, eksik kurulum anahtarı, dolu disk, izin eksikliği ve ikinci bir
// kopya temalı bir hata kutusunda gerçek nedeniyle söylenir; program sıfırdan
// farklı bir kodla biter, veritabanı dosyası olduğu gibi kalır, geçici güven
// listesi silinir, tek kopya kilidi bırakılır.
#pragma once

#include "servisler/guvenlik/guvenlik.h"
#include "servisler/yedekleme_servisi/yedekleme_servisi.h"
#include "veritabani/kayit_merkezi/ariza.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

// Windows sertifika depolarını HTTPS istemcisinin güven listesine katar,
// birleşik listeyi geçici bir .pem dosyasına yazar ve sonraki bütün HTTPS
// isteklerinin güven listesi yapar; dosya çıkışta silinir. Süreçte bir kez
// kurar (sonraki çağrılar hiçbir şey yapmaz). Hiç fırlatmaz. Program bunu
// açılışta değil, ilk HTTPS isteğinden hemen önce çağırır
// (windows_uyum::https_hazirligini_yap).
void fatih_sertifikasi_uygula();

// Bir PEM dosyasındaki sertifikaları sürecin bütün HTTPS bağlantılarının
// güven listesi yapar. Boş liste okunursa false döner ve hiçbir şeyi değiştirmez.
bool guven_listesi_uygula(const QString& pem_yolu);
// Birleşik güven listesinin geçici dosyası (yoksa boş).
QString birlesik_guven_listesi_yolu();

// İlk çağrıda: dışarıdan gelen dosyaları okuyan okuyucu süreçlerini
// durdurur (süren içe aktarmalar bir şey yazmadan biter), süren güncelleme
// denetimlerinin isteklerini keser, çalışan arka plan işlerini (en çok 30 s)
// bekler, sonra
// veritabanı üzerinde özel bir SQLite kilidi tutarak otomatik yedeği alır ve
// veritabanını şifreler; tek kopya kilidini bırakır. Veritabanı
// kilitlenemediyse (şifrelenemediyse) nedenini bir hata kutusunda söyler.
// Sonraki çağrılar hiçbir şey yapmaz.
void guvenli_kapanis();
bool kapanis_yapildi();

// Açılış sırasını işletir, olay döngüsünü çalıştırır, çıkış kodunu döner.
// Açılış arızasında kutuyu gösterir ve 1 döner.
//
// Olay döngüsü ana pencere kapanınca biter; başka pencereler (bildirimler,
// açılır pencereler, kutular, ilerleme pencereleri) açık olsa da. Pencere
// yöneticisinin kapatma isteği, ana pencereyi modal bir pencere (kutu,
// içe aktarmanın ilerleme penceresi) engellerken de sayılır. SIGTERM
// (oturumun ya da sistemin kapanması), SIGHUP ve SIGINT de aynı yolu izler:
// açık pencereler kapanır, kapanış adımları bir kez çalışır, program 0 ile
// biter.
//
// Açılışta veritabanı yolu sembolik bağsa, şifreli veritabanının kurulum
// anahtarı yoksa ya da veritabanı başka bir programın SQLite dosyasıysa
// açılış kutuyla durur ve hiçbir şeye dokunmaz. Veritabanı yoksa ya da boşsa
// (0 bayt) ve kayıt içeren bir yedek varsa, en yeni dolu yedek geri yüklemek
// için önerilir.
int programi_calistir(int argc, char** argv);

// Tek kopya kilidinin dosyasını tutan kopya kapanıyorsa yeni açılışın
// kilidin bırakılmasını bekleyeceği en uzun süre.
inline constexpr int KAPANIS_BEKLEME_MS = 60000;

namespace acilis {

// Açılış arızasının kutusu: başlık "Program Başlatılamadı", metin türüne
// göre gerçek neden (bozuk, başka program kullanıyor, disk dolu, izin yok).
guvenlik::KutuMetni hata_kutusu(ariza::Tur tur, const std::string& ayrinti);
// İkinci kopyanın reddi: "Program Zaten Açık".
guvenlik::KutuMetni zaten_acik_kutusu();
// Veritabanı yolunda sembolik bağ: bağa dokunulmaz.
guvenlik::KutuMetni sembolik_bag_kutusu();
// Veritabanı yolunda dosya olmayan bir girdi (klasör, adlandırılmış boru,
// aygıt, soket): açılmaz, dokunulmaz.
guvenlik::KutuMetni dosya_olmayan_girdi_kutusu();
// Şifreli veritabanı, kurulum anahtarı yok: yeni anahtar yazılmaz.
guvenlik::KutuMetni anahtar_yok_kutusu();

// Açılış ve kapanışın adımları. Ölçüm programı (bench/baslangic) her adımın
// bittiği anı programi_calistir içinden bu kancayla alır.
enum class Adim {
    Hazirlandi,          // modüller, tek kopya kilidi, veri klasörü (QApplication'dan önce)
    UygulamaKuruldu,     // QApplication kuruldu
    Cozuldu,             // belirteç doğrulandı, içerik çözüldü (veritabanı iş parçacığında)
    Denetlendi,          // dosya denetlendi; şifreliyse diske indi ve asıl dosyanın yerine geçti
                         // (veritabanı iş parçacığında)
    VeritabaniHazir,     // ana iş parçacığı veritabanının hazırlığını aldı (pencerenin
                         // veritabanından bağımsız kısmı bu sırada kuruldu)
    PencereKuruldu,      // ana pencere (gizli) kuruldu: veritabanı hazırlandı, kayıtlı değerler yüklendi
    PencereGosterildi,   // pano yenilendi, pencere büyütülmüş gösterilme isteği verildi
    DonguBitti,          // olay döngüsü bitti (pencere kapandı)
    KapanisBitti,        // kapanış adımları (yedek, şifreleme) bitti
};
// Boş işlev kancayı kaldırır. Kanca ana iş parçacığında çağrılır; Cozuldu ve
// Denetlendi veritabanı iş parçacığında.
void adim_kancasi_ayarla(std::function<void(Adim)> kanca);

}  // namespace acilis

namespace kapanis {

// Kapanış adımlarının sonucu.
struct Sonuc {
    bool yapildi = false;                     // veritabanı vardı ve kilitlendi
    ariza::Tur kilit_arizasi = ariza::Tur::Yok;   // özel kilit alınamadıysa nedeni
    std::string kilit_ayrintisi;
    std::string duz_olmayan_yan_dosya;            // kilit, yanındaki düz dosya olmayan bu yan dosya
                                                  // (adlandırılmış boru, aygıt, klasör) yüzünden alınamadı
    bool sert_bagli = false;                      // kilitlenen dosyanın başka bir adı (sert bağı) var:
                                                  // şifrelenmedi, yedek alınmadı (kilit_arizasi Kullanimda)
    SonucCifti yedek{true, ""};
    ariza::Tur yedek_arizasi = ariza::Tur::Yok;   // yedek alınamadıysa nedeninin türü
    bool yedek_yer_yok = false;                   // boş yer yetmedi (aynı diskte: yalnız şifrelemeye
                                                  // yetti): yedek atlandı
    bool yedek_yarim_silindi = false;             // yedeğin yarım kalan kopyası silindi (kopya başlamıştı)
    bool yedek_diski_ayri = false;                // Yedekler klasörü veritabanından ayrı bir diskte
    guvenlik::Sonuc sifreleme;
};

// guvenli_kapanis'in gövdesi (bir kez bayrağı ve tek kopya kilidi olmadan):
// veritabanı üzerinde özel SQLite kilidi alınır ve yedekle şifreleme boyunca
// tutulur; kimse kopya ile yeniden adlandırma arasına bir yazma sıkıştıramaz.
// Şifreli dosya yerine geçince eski dosya kilit bırakılmadan kullanılmaz
// kılınır: onu açık tutan bağlantılar (günlük kipi ne olursa olsun)
// sonradan yazmaya kalkarsa hata alır, yazdıkları kaybolmaz. Kilit kapandıktan sonra şifreli dosyanın yanında
// asıl dosyada olmayan bir şey taşımayan SQLite yan dosyası kalmaz
// (sifreli_veritabaninin_yan_dosyalarini_sil). Testler doğrudan çağırır.
Sonuc adimlari_calistir();

// Kullanıcıya söylenecek kapanış sorunu (kilitlenemedi/şifrelenemedi, ya da
// veritabanı şifrelendi ama çıkış yedeği alınamadı: nedeni ve Yedekler
// klasörü); yoksa boş. Kapanış bir çalışmada bir kez olduğundan kutu da bir
// kez gösterilir.
std::optional<guvenlik::KutuMetni> kutu_metni(const Sonuc& sonuc);

// Testler için: yedekten sonra, şifrelemeden önce (kilit tutulurken) çağrılır.
void ara_kancasi_ayarla(std::function<void()> kanca);

}  // namespace kapanis
