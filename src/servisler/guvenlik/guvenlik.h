// Veritabanı dosyasının programlar arası şifrelenmesi.
//
// Kapalıyken `DB_NAME` dosyası tek bir Fernet belirtecidir; açılışta
// `veritabanini_coz` onu düz SQLite dosyasına çevirir, kapanışta (yedekten
// sonra) `veritabanini_sifrele` yeniden şifreler. Anahtar kurulum
// ayarlarından okunur (kurulum::veritabani_anahtari()) ve hiçbir satıra,
// kutuya ya da hata metnine yazılmaz.
//
// Dosya parça parça okunur ve yeni içerik parça parça aynı klasörde geçici
// bir dosyaya yazılır; çözmede belirtecin etiketi doğrulandıktan sonra,
// şifrelemede belirteç tamamlandıktan sonra geçici dosya diske indirilir
// (fsync) ve asıl dosyanın üstüne taşınır. Yarıda kalan bir yazma asıl
// dosyayı bozmaz: dosya ya eskisi ya yenisidir, bayt bayt.
//
// İki işlem de pencere açmaz ve süreci bitirmez: sonucu (`guvenlik::Sonuc`)
// döner; kutuyu açılış/kapanış adımı gösterir.
#pragma once

#include "veritabani/kayit_merkezi/ariza.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <cstddef>
#include <functional>
#include <string>

namespace vt {
class KilitliDosya;
}

namespace guvenlik {

inline constexpr const char* IHLAL_BASLIGI = "Güvenlik İhlali";
inline constexpr const char* IHLAL_METNI =
    "Veritabanı dosyası şifreli veya bozulmuş!\nYetkisiz erişim denemesi algılandı veya anahtar yanlış.";

// Bir şifreleme ya da çözme işleminin sonucu.
//   tur: Yok (başarılı ya da yapılacak bir şey yok); Dogrulanamadi (belirteç
//        doğrulanamadı: anahtar yanlış, dosya değiştirilmiş ya da bu
//        kurulumun belirteci değil; çözmede kullanılamayan anahtar da);
//        AnahtarGecersiz (şifrelemede kurulumun anahtarı boş ya da bir Fernet
//        anahtarı değil); DiskDolu, IzinYok, Kullanimda, GirisCikis (dosya
//        okunamadı ya da yazılamadı).
//   ayrinti: konsol satırındaki teknik metin (anahtar içermez).
//   degisti: dosya bu çağrıda çözüldü/şifrelendi.
struct Sonuc {
    ariza::Tur tur = ariza::Tur::Yok;
    std::string ayrinti;
    bool degisti = false;
    bool basarili() const { return tur == ariza::Tur::Yok; }
};

// Çözme başarısız olduğunda kullanıcıya gösterilecek kutunun başlığı ve
// metni. Doğrulanamayan belirteç "Güvenlik İhlali" kutusudur; disk dolu,
// izin yok ve okuma/yazma hataları gerçek nedeni söyler.
struct KutuMetni {
    std::string baslik;
    std::string metin;
};
KutuMetni cozme_hatasi_kutusu(const Sonuc& sonuc);
// Yan dosyaların kenara alınacağı adlar dolu (ariza::Tur::AdlarDolu): kutunun
// yapılacak işi söyleyen kısmı (dosyalar ve veri klasörü).
std::string yan_dosyalari_tasiyin_metni();

// Testler için yazma kancası: geçici dosyaya her parça yazıldıktan sonra o
// ana kadar yazılan bayt sayısıyla çağrılır; fırlatırsa yazma o anda
// başarısız sayılır (std::system_error fırlatan kanca o hata numarasının
// arızasını, ör. ENOSPC ile disk dolu, taklit eder). Boş işlev kancayı kaldırır.
using YazmaKancasi = std::function<void(std::size_t yazilan)>;
void yazma_kancasi_ayarla(YazmaKancasi kanca);

}  // namespace guvenlik

// Düz (ya da boş) dosyayı yerinde şifreler. Dosya yoksa, zaten şifreliyse ya
// da bu programın düz dosyası değilse hiçbir şey yapmaz. Hata olursa
// "Şifreleme hatası: ..." satırını yazar ve arızayı döner; dosya olduğu gibi
// kalır. Hiç fırlatmaz.
//
// `kilit` verilirse (veritabanı üzerinde tutulan özel SQLite kilidi) düz
// içerik o kilidin tanıtıcısından okunur; okuma ile yeni dosyanın yerine
// taşınması arasında kimse yazamaz. Şifreli dosya kalıcı olarak yerine
// geçince eski dosya, kilit bırakılmadan, kullanılmaz kılınır
// (vt::KilitliDosya::eski_dosyayi_kullanilmaz_kil): onu açık tutan bir
// bağlantı, günlük kipi ne olursa olsun (MEMORY ve OFF dahil), sonraki
// ifadesinde hata alır.
guvenlik::Sonuc veritabanini_sifrele(const std::string& db_yolu = DB_NAME(), vt::KilitliDosya* kilit = nullptr);

// Şifrelenmiş veritabanının yanında kalan SQLite yan dosyalarını (`-journal`,
// `-wal`, `-shm`) siler: kapanışta, veritabanı şifrelendikten ve üzerindeki
// son bağlantı (kilit) kapandıktan sonra çağrılır. Asıl dosya bu programın
// şifreli dosyası (Fernet belirteci) değilse (düz ya da boş veritabanı,
// dosya yok) hiçbir şeye dokunmaz: düz veritabanının günlüğü o an yazan bir
// bağlantınınki olabilir. Yalnız asıl dosyada olmayan bir şey taşıyamayan düz
// dosyalar silinir (bağlar ve başka türden girdiler kalır):
//  - sıcak olmayan günlük: boş ya da ilk baytı sıfır (SQLite'ın kendi
//    ölçütü). Yarıda kesilen bir yazma işleminin günlüğü, veritabanına henüz
//    dokunulmamışken böyledir (başlık ancak veritabanı değişmeden önce
//    yazılır): içinde yalnız değişecek sayfaların eski halleri vardır, düz
//    metin olarak. Sıcak günlük (yarıda kalmış, geri alınmamış işlem) kalır;
//  - tam bir çerçevesi olmayan WAL (başlığı geçersiz ya da bir çerçeveden kısa);
//  - WAL'ı kalmamış `-shm` (WAL'sız dizin bir şey taşımaz).
// Bırakılanlar (başka bir programın sıcak günlüğü ya da çerçeveli WAL'ı)
// sonraki açılışta şifreli dosyaya uygulanmaz, kenara alınır
// (veritabanini_coz). Silinen ve bırakılan her dosyayı konsola yazar. Hiç
// fırlatmaz.
//
// `wal_dosyalari_da`: -wal ve -shm de silinir. Yalnız şifrelemenin kilidi
// (vt::KilitliDosya) dosyayı kimsenin WAL kipinde açık tutmadığını
// kanıtladıysa verilir: başka bir programın açık WAL bağlantısının -wal'ı
// silinseydi o programın sonraki yazmaları silinmiş bir dosyaya giderdi.
void sifreli_veritabaninin_yan_dosyalarini_sil(const std::string& db_yolu = DB_NAME(), bool wal_dosyalari_da = true);

// Şifreli dosyayı yerinde çözer; düz, boş ya da olmayan dosyaya dokunmaz.
// Çözülemezse "Kilit açma hatası: ..." satırını yazar ve arızayı döner;
// dosyaya hiçbir şey yazılmamış olur. Hiç fırlatmaz.
//
// `denetim` verilirse, belirteç doğrulanıp çözülen içerik geçici dosyaya
// yazıldıktan sonra, asıl dosyanın yerine taşınmadan önce geçici dosyanın
// yoluyla çağrılır; bu sırada geçici dosya başka bir iş parçacığında diske
// indirilir. Denetim false dönerse (ya da fırlatırsa) geçici dosya silinir,
// asıl (şifreli) dosyaya dokunulmaz ve sonuç Bozuk arızasıdır. Düz, boş ya da
// olmayan dosyada denetim çağrılmaz.
//
// Şifreli dosyanın yanındaki SQLite yan dosyaları (`-journal`, `-wal`,
// `-shm`) çözülen dosyaya hiç uygulanmaz: veritabanı ancak temiz kapandıktan
// sonra şifrelendiğinden onlar bu dosyanın olamaz. Çözülen dosya yerine
// taşınmadan önce uygulanmadıklarını söyleyen bir adla kenara alınırlar
// (yan_dosyalari_kenara_al; silinmezler) ve konsola yazılır. Kenara
// alınamazlarsa çözme başarısızdır, şifreli dosya olduğu gibi kalır.
[[nodiscard]] guvenlik::Sonuc veritabanini_coz(const std::string& db_yolu = DB_NAME(),
                                               const std::function<bool(const std::string&)>& denetim = {});
