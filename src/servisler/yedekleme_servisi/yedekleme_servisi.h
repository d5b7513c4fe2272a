// Veritabanı dosyasının yedekleri, geri yükleme ve yeni dönem sıfırlaması.
// Otomatik yedek dışındaki işlemler hata fırlatmaz, (başarılı, mesaj) döndürür.
//
// Her kopya veritabanının bayt bayt kopyasıdır ve tutarlıdır: dosya bir
// SQLite kilidi altında (kopya sürerken kimse yazamaz), SQLite'ın kendi
// tanıtıcısından okunur. Kopya önce hedefin yanında gizli bir geçici dosyaya
// yazılır; her yazma ve fsync denetlenir, yazılan bayt sayısı kaynağınkiyle
// karşılaştırılır ve ancak tam kopya yerine taşınır. Yarım kopya silinir,
// hata bildirilir ve eski yedekler döndürmede silinmez. Yedek klasörü ve
// yedekler yalnız sahibine açıktır (0700 / 0600); yedekler düz SQLite'tır.
#pragma once

#include "veritabani/kayit_merkezi/ariza.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vt {
class KilitliDosya;
}

using SonucCifti = std::pair<bool, std::string>;

// Döndürme: her türün ("yedek_", "kurtarma_yedegi_") en yeni beşi kalır;
// okulun verisini taşıyan bir yedek ise ancak kendisinden yeni beş yedek de
// veri taşıyorsa silinir (verisiz bir okulun yedekleri iyi yedekleri
// döndürmeden çıkaramaz). "Veri" kayit_merkezi'nin okul_verisi_var tanımıdır.
// Döndürme yalnız programın verdiği adları (önek + "YYYYAAGG_SSDDss" + ".db")
// taşıyan düz dosyaları sayar ve siler, sırayı addaki zamandan alır;
// klasördeki başka dosyalar ("yedek_… (1).db" gibi kopyalar,
// "yedek_notlar.db"), yedek adlı sembolik bağlar (bağ izlenmez) ve canlı
// veritabanının sert bağı sayılmaz ve kalır. Bakılamayan girdi atlanır. En
// yeni dolu yedek de aynı listeden seçilir.
// Az önce yazılan yedek hiç silinmez. Şimdiden ileri zamanlı bir ad (saat bir
// ara ileri kurulmuşken alınmış yedek) bugüne kadarki bütün adlardan eski
// sayılır: o dosya bugünden önce yazılmıştır.
//
// Boş (0 baytlık) veritabanının yedeği alınmaz: yedeklenecek kayıt yoktur ve
// boş dosya geri yüklenemez.

// "yedek_<zaman>.db": her çıkışta ve istek üzerine; en yeni beşi kalır.
// Hata olursa yalnızca konsola yazar.
//
// "yedek_" kopyası kapanışta şifrelenecek veritabanının yerini almaz: yedek
// klasörü veritabanıyla aynı diskteyse kopyadan önce boş yere bakılır; boş yer
// hem kopyaya hem şifreli veritabanına yetmiyorsa yedek alınmaz (önce
// veritabanı şifrelenmeli). Kopya sürerken disk dolarsa yarım kopya silinir.
void otomatik_yedek_al();

// Otomatik yedek; sonucu bildirir: (true, yedeğin yolu) ya da (false, neden).
// Sistem ekranındaki "Manuel Yedek Al" içindir. Veritabanı dosyası yoksa ya
// da boşsa (false, neden). Başarı ancak yedek dosyası yerindeyse bildirilir.
SonucCifti manuel_yedek_al();

// Kapanış yedeğinin sonucu.
struct KapanisYedegi {
    SonucCifti sonuc{true, ""};         // (true, yol) alındı; (true, "") yedeklenecek kayıt yoktu (boş dosya)
    ariza::Tur tur = ariza::Tur::Yok;   // alınamadıysa nedeninin türü
    bool yer_yok = false;               // boş yer yetmiyordu (aynı diskte: yalnız şifreli veritabanına yetiyordu):
                                        // yedek denenmedi
    bool yarim_kopya_silindi = false;   // kopyanın bir kısmı yazılmıştı, yarıda kaldı ve geçici dosyası
                                        // silindi (dosya hiç oluşturulamadıysa ya da ilk yazma
                                        // başarısızsa yanlış)
    bool ayri_disk = false;             // alınamadıysa: Yedekler klasörü veritabanından ayrı bir diskte
};

// Kapanış yedeği: çağıranın veritabanı üzerinde tuttuğu özel kilit altında
// (yedekten şifrelemeye kadar kimse yazamasın diye). Hata olursa otomatik
// yedeğin konsol satırını yazar ve (false, neden) döner.
KapanisYedegi kapanis_yedegi_al(vt::KilitliDosya& kilit);

// "kurtarma_yedegi_<zaman>.db": geri yüklemeden ve sıfırlamadan önce.
// Başarıda (true, kopyanın yolu); veritabanı dosyası yoksa ya da boşsa da
// (true, yol), ama o zaman dosya yazılmaz. Veritabanı olmayan (bozuk) bir
// dosya da olduğu gibi kopyalanır.
SonucCifti guvenlik_yedegi_al();

// Seçilen dosyayı veritabanının yerine yazar. Yalnızca bu programın
// tablolarını taşıyan (kayit_merkezi'nin sema_kimligi denetimi) sağlam bir SQLite veritabanı (SQLite'ın bütünlük
// denetiminden geçen, kesik olmayan) ya da bu kurulumun anahtarıyla
// doğrulanan ve çözülünce öyle bir veritabanı olan şifreli dosya kabul
// edilir. Başka bir dosya "bu programın bir veritabanı yedeği değil", bozuk
// ya da yarıda kesilmiş bir yedek "bozuk ya da eksik" iletisiyle, hiçbir
// şeye dokunulmadan reddedilir.
SonucCifti yedekten_geri_yukle(const std::string& yedek_dosya_yolu);

// Yedek klasöründe (iki türden de) okulun verisini taşıyan en yeni sağlam
// yedek: yolu ve adındaki zamanın "GG.AA.YYYY SS:DD:ss" yazılışı. Yoksa boş.
struct DoluYedek {
    std::string yol;
    std::string zaman;
};
std::optional<DoluYedek> en_yeni_dolu_yedek();

// Ayarlar dışındaki bütün tabloları ve iki arşiv klasörünü boşaltır.
// Güvenlik yedeği ve silmeler tek bir özel kilit altında yapılır (kilidin
// kendi bağlantısında): yedekten sonra başka bir programın onayladığı bir
// yazma ya yedektedir ya da silmelerden sonra gelir, kaybolmaz. Kilit
// alınamazsa (başka bir program dosyayı kullanıyor) güvenlik yedeği
// yazılmaz, hiçbir şey değişmez ve ileti bunu söyler.
SonucCifti sistemi_sifirla();

namespace yedekleme {
// Yedeklerin zaman damgası (yerel saat, "%Y%m%d_%H%M%S"); testler değiştirebilir.
using SaatKaynagi = std::string (*)();
void saat_kaynagi_ayarla(SaatKaynagi kaynak);   // nullptr: gerçek saat

// Testler için arıza kancası: geçici dosyaya her yazmadan önce ("yaz", o ana
// kadar yazılan bayt) ve fsync'ten önce ("fsync", toplam bayt) çağrılır; 0
// dışında bir errno dönerse o adım o hatayla başarısız olur (ENOSPC: disk
// dolu). Boş işlev kancayı kaldırır.
using ArizaKancasi = std::function<int(const char* adim, std::size_t yazilan)>;
void ariza_kancasi_ayarla(ArizaKancasi kanca);

// Testler için boş yer kancası: klasörün diskindeki kullanılabilir boş bayt
// sayısı (statvfs yerine). Boş işlev kancayı kaldırır.
using BosYerKancasi = std::function<std::uint64_t(const std::string& klasor)>;
void bos_yer_kancasi_ayarla(BosYerKancasi kanca);

// Testler için disk kancası: Yedekler klasörü veritabanının klasörüyle aynı
// diskte mi (stat'ın aygıt numarası yerine). Boş işlev kancayı kaldırır.
using AyniDiskKancasi = std::function<bool(const std::string& yedek_klasoru, const std::string& vt_klasoru)>;
void ayni_disk_kancasi_ayarla(AyniDiskKancasi kanca);
}  // namespace yedekleme
