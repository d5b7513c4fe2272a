// Veri klasörünün (ANA_KLASOR) korunması: klasörler yalnız sahibine açık
// (0700) kurulur, veritabanı ve yedekler 0600 tutulur; yarıda kalmış
// işlemlerin geçici dosyaları açılışta temizlenir.
//
// Geçici dosyalar hedefin yanında, gizli ve tek bir kalıpla adlandırılır:
// "." + hedefin adı + ".gecici." + 6 rastgele karakter (mkstemp). Temizlik
// yalnız bu kalıba uyan ve hedef adı programın kendi dosyalarından biri olan
// (veritabanı, "yedek_…db", "kurtarma_yedegi_…db") dosyaları siler.
#pragma once

#include <string>
#include <vector>

// Eksik klasörü (ve eksik üst klasörleri) oluşturur. ANA_KLASOR ve altındaki
// klasörler 0700 ile, ANA_KLASOR'un üstündekiler (Documents) sistemin
// varsayılanıyla kurulur. Oluşturulamazsa ariza::DosyaHatasi (bir
// std::system_error) fırlatır.
void veri_klasoru_olustur(const std::string& klasor);

// Var olan veri klasörlerinden (ANA_KLASOR, arşivler, Yedekler) grup ve
// diğerlerinin izinlerini, veritabanı dosyasından, günlüğünden ve
// yedeklerden de aynı izinleri kaldırır (hiçbir izin eklenmez). Hiç
// fırlatmaz; yapamadığını konsola yazar.
void veri_klasoru_izinlerini_daralt();

// `hedef` için geçici dosya şablonu (mkstemp'e verilir): aynı klasörde
// "." + ad + ".gecici.XXXXXX".
std::string gecici_dosya_sablonu(const std::string& hedef);

// ANA_KLASOR ve Yedekler içinde programın kendi geçici dosyalarından kalan
// artıkları siler (eski sürümlerin ".gecici" ve ".geri_yukleme" artıkları
// dahil). Yalnız tek kopya kilidini tutan süreç çağırır: o sırada bu
// dosyaları yazan başka bir kopya olamaz. Silinen dosya sayısını döner;
// hiç fırlatmaz.
int bayat_gecicileri_temizle();

// ---- SQLite yan dosyaları (`-journal`, `-wal`, `-shm`)
//
// Bir veritabanı dosyasının yanındaki yan dosyalara yalnız baş baytlarıyla
// bakılır (dosya hiçbir zaman bütünüyle okunmaz; boyu ne olursa olsun bellek
// büyümez). Bağ izlenmez: sembolik bağ ya da başka türden girdi düz bir yan
// dosya sayılmaz.

// SQLite'ın açarken asıl dosyaya uygulayabileceği bir yan dosya var mı:
// sıcak günlük (boş değil, ilk baytı sıfır değil: yarıda kalmış bir işlem)
// ya da en az bir tam çerçeve taşıyabilecek WAL (geçerli başlık ve bir
// çerçeveden kısa değil). Varsa `hangisi`ne adının eki ("-journal" ya da
// "-wal") yazılır. Bakılamayan düz dosya temkinle uygulanabilir sayılır.
bool uygulanabilir_yan_dosya_var(const std::string& db_yolu, std::string* hangisi = nullptr);

// Yol düz bir SQLite dosyası mı (bağ izlenmez; ilk 16 baytı SQLite başlığı):
// şifreli ya da bozuk dosya değil.
bool duz_sqlite_dosyasi(const std::string& yol);

// Günlük dosyası sıcak değil (yoksa, boşsa ya da ilk baytı sıfırsa): SQLite
// onu hiç uygulamaz. Bağ ya da başka türden girdi de uygulanmaz sayılır.
bool gunluk_sicak_degil(const std::string& gunluk_yolu);
// WAL dosyası hiç tam bir çerçeve taşıyamaz (yok, başlığı geçersiz ya da bir
// çerçeveden kısa): SQLite onu boş sayar.
bool wal_cercevesiz(const std::string& wal_yolu);

// WAL kipindeki düz SQLite veritabanını geri dönüş günlüğü kipine
// (journal_mode=DELETE) döndürür: WAL'ındaki değişiklikler asıl dosyaya tam
// aktarılır, -wal ve -shm silinir (vt::KilitliDosya). SQLite bunu yalnız
// dosyayı başka hiçbir bağlantı açık tutmuyorken yapar; başka bir bağlantı
// (başka bir program) dosyayı WAL kipinde açık tutuyorsa beklenmez, hiçbir
// şey değişmez, false döner ve nedeni `neden`e yazılır. Şifreli ya da bozuk
// dosyaya (düz SQLite dosyası değil) hiç bağlanılmaz, yanındaki WAL ona
// yazılmaz; WAL kipinde olmayan dosyaya dokunulmaz: ikisinde de true.
bool wal_i_asil_dosyaya_aktar(const std::string& db_yolu, std::string* neden = nullptr);

// Veritabanının yanındaki her yan dosyayı (`-journal`, `-wal`, `-shm`;
// hangi türden girdi olursa olsun) uygulanmayacağını söyleyen bir adla
// kenara alır: "<ad><ek>.uygulanmadi-YYYYAAGG_SSDDss" (ad kullanılıyorsa
// sonuna "-2", "-3" ...). Hiçbir dosya silinmez, içerikleri aynen kalır.
// Yeni adları döner (yan dosya yoksa boş). Biri kenara alınamazsa o ana kadar
// taşınanlar geri konur ve ariza::DosyaHatasi fırlatılır: yan dosyalar
// olduğu gibi kalır. Her taşıma konsola `neden` ile yazılır.
//
// `bos_olanlari_sil`: hiçbir şey taşımadığı kanıtlı olanlar kenara alınmaz,
// silinir: boş (0 baytlık) düz `-journal` ya da `-wal` ve yalnız bir dizin
// olan düz `-shm` (veri taşımaz; WAL'ı kenara alınır ya da yoktur). Eski
// veritabanının yerine yenisi konurken kullanılır; başka bir programın
// dosyası olabilecek yerde (şifreli veritabanının yanı) kullanılmaz.
std::vector<std::string> yan_dosyalari_kenara_al(const std::string& db_yolu, const std::string& neden,
                                                 bool bos_olanlari_sil = false);

// Veritabanının yanındaki yan dosyalardan düz dosya olmayanları
// (adlandırılmış boru, aygıt, klasör; vt::duz_olmayan_yan_dosyalar)
// yan_dosyalari_kenara_al gibi kenara alır; düz yan dosyalara dokunmaz.
// SQLite onları açarken takılırdı (boru, karşısında yazan olmadıkça
// açılışta bekler). Yeni adları döner; kenara alınamazsa
// ariza::DosyaHatasi fırlatır.
std::vector<std::string> duz_olmayan_yan_dosyalari_kenara_al(const std::string& db_yolu);

namespace yan_dosyalar {
// Kenara alma adlarındaki zaman damgası ("YYYYAAGG_SSDDss", yerel saat);
// testler değiştirebilir (nullptr: gerçek saat).
using DamgaKaynagi = std::string (*)();
void damga_kaynagi_ayarla(DamgaKaynagi kaynak);
}  // namespace yan_dosyalar
