/*
 * Reads and writes the class and student tables through vt::Baglanti. Functions without a
 * connection argument open their own default connection for each call. Functions that take a
 * Baglanti& work on the caller's connection, and the writers in the "open transaction" section
 * expect the caller to start and commit the transaction. Student rows are mapped by column
 * position from OGRENCI_SUTUNLARI. The bulk writers reuse prepared statements: OgrenciYukleyici
 * prepares its statement once in its constructor, while NumarayaGoreYazici prepares each statement
 * the first time it is used.
 */
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "modeller/ogrenci_durumu.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>

namespace ogrenci_kayitlari {

namespace {

// NULL becomes nullopt instead of the "" that Deger::metin would give, so an unset column can be
// told apart from empty text.
std::optional<std::string> metin_ya_da_bos(const vt::Deger& d) {
    if (d.bos_mu()) return std::nullopt;
    return d.metin();
}

// Keeps a NULL sinif_id from reading as class 0.
std::optional<long long> tam_ya_da_bos(const vt::Deger& d) {
    if (d.bos_mu()) return std::nullopt;
    return d.tam();
}

// When the query returns no row the result is 0; each call opens and closes its own connection.
long long sayim(const std::string& sql, const std::vector<vt::Deger>& degerler = {}) {
    vt::Baglanti db;
    const auto sayi = db.tek_deger(sql, degerler);
    return sayi ? sayi->tam() : 0;
}

// Tek cümlelik yazma: kendi bağlantısı, tek onay.
void tek_yazma(const std::string& sql, const std::vector<vt::Deger>& degerler) {
    // BEGIN IMMEDIATE takes the write lock before the statement runs; if calistir throws, the
    // uncommitted connection is destroyed and rolls back.
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir(sql, degerler);
    db.onayla();
}

// Indices must follow OGRENCI_SUTUNLARI. id, okul_no and adi_soyadi are read as plain values (a
// NULL would give 0 or ""), and the other four are read as optionals.
Ogrenci ogrenci_satiri(const vt::Satir& s) {
    return {s[0].tam(),         s[1].metin(),          s[2].metin(),         metin_ya_da_bos(s[3]),
            tam_ya_da_bos(s[4]), metin_ya_da_bos(s[5]), metin_ya_da_bos(s[6])};
}

// Sınıf adının ilk "-" işaretinden önceki kısmının başındaki rakamlar, baştaki
// sıfırlar atılmış: uzunluk sonra rakamlar karşılaştırılınca sayı sırası verir.
// "-" yoksa ya da o kısım rakamla başlamıyorsa boş (seviye 0).
std::string_view seviye_rakamlari(std::string_view ad) {
    // Traced examples: "10-B" gives "10"; "009-A" gives son=3, bas=2, so "9"; "A-1" and "9A" give
    // "". "000-A" also gives "", which ranks it with the names that have no level.
    const size_t tire = ad.find('-');
    if (tire == std::string_view::npos) return {};
    size_t son = 0;
    while (son < tire && ad[son] >= '0' && ad[son] <= '9') ++son;
    size_t bas = 0;
    while (bas < son && ad[bas] == '0') ++bas;
    return ad.substr(bas, son - bas);
}

const char* const OGRENCI_SUTUNLARI = "SELECT id, okul_no, adi_soyadi, cinsiyet, sinif_id, ozel_durum, sinav_dersi ";

}  // namespace

// ---------------------------------------------------------------- okumalar

std::vector<Sinif> siniflar(vt::Baglanti& db) {
    std::vector<Sinif> liste;
    for (const auto& s : db.sorgula("SELECT id, sinif_adi FROM siniflar"))
        liste.push_back({s[0].tam(), s[1].metin()});
    // Sıra burada kurulur: SQLite'ın CAST'i baştaki boşluğu ve "+" işaretini
    // atlayıp " 9-A" ya da "+9-A" adını 9. seviyeye koyar ve çok uzun sayıyı
    // kırpar; seviye yalnız adın ilk karakterinden başlayan rakamlardır.
    std::sort(liste.begin(), liste.end(), [](const Sinif& a, const Sinif& b) {
        // "9-A" sorts before "10-A" because the digit string "9" is shorter than "10". Equal
        // lengths compare digit by digit, and names with no level (empty) come first. A tie in
        // level falls back to the whole name, so "9-A" comes before "9-B".
        const std::string_view sa = seviye_rakamlari(a.sinif_adi), sb = seviye_rakamlari(b.sinif_adi);
        if (sa.size() != sb.size()) return sa.size() < sb.size();
        if (sa != sb) return sa < sb;
        return a.sinif_adi < b.sinif_adi;   // UTF-8 bayt sırası kod noktası sırasıdır
    });
    return liste;
}

std::vector<Sinif> siniflar() {
    vt::Baglanti db;
    return siniflar(db);
}

std::vector<std::string> sinif_adlari_kimlik_sirasiyla() {
    vt::Baglanti db;
    std::vector<std::string> adlar;
    // Sorted by id, which is creation order, not the level order that siniflar() uses.
    for (const auto& s : db.sorgula("SELECT sinif_adi FROM siniflar ORDER BY id")) adlar.push_back(s[0].metin());
    return adlar;
}

long long sinif_sayisi() { return sayim("SELECT COUNT(*) FROM siniflar"); }

std::optional<long long> sinif_id_bul(vt::Baglanti& db, const std::string& sinif_adi) {
    const auto id = db.tek_deger("SELECT id FROM siniflar WHERE sinif_adi = ?", {sinif_adi});
    // Covers both cases: no matching row, and a row whose id reads as NULL.
    if (!id || id->bos_mu()) return std::nullopt;
    return id->tam();
}

std::optional<long long> sinif_id_bul(const std::string& sinif_adi) {
    vt::Baglanti db;
    return sinif_id_bul(db, sinif_adi);
}

long long sinif_mevcudu(long long sinif_id) {
    return sayim("SELECT COUNT(*) FROM ogrenciler WHERE sinif_id = ?", {sinif_id});
}

long long katilan_mevcut(long long sinif_id) {
    // Because of COALESCE, a NULL ozel_durum counts as taking part here, whereas
    // sinava_girecek_ogrenciler and sinava_girecek_mevcutlar leave such students out.
    return sayim("SELECT COUNT(*) FROM ogrenciler WHERE sinif_id = ? AND COALESCE(ozel_durum, '') != ?",
                 {sinif_id, ogrenci_durumu::KATILMAYACAK});
}

long long ogrenci_sayisi() { return sayim("SELECT COUNT(*) FROM ogrenciler"); }

// Same count on the caller's connection; tam_sayi gives 0 when no row comes back.
long long ogrenci_sayisi(vt::Baglanti& db) { return db.tam_sayi("SELECT COUNT(*) FROM ogrenciler"); }

std::vector<Ogrenci> sinif_ogrencileri(long long sinif_id) {
    vt::Baglanti db;
    std::vector<Ogrenci> liste;
    // CAST gives numeric order ("9" before "10"). Numbers that do not start with digits cast to 0
    // and so sort first.
    for (const auto& s : db.sorgula(std::string(OGRENCI_SUTUNLARI) +
                                        "FROM ogrenciler WHERE sinif_id = ? ORDER BY CAST(okul_no AS INTEGER)",
                                    {sinif_id}))
        liste.push_back(ogrenci_satiri(s));
    return liste;
}

std::vector<Ogrenci> tum_ogrenciler(vt::Baglanti& db) {
    std::vector<Ogrenci> liste;
    for (const auto& s : db.sorgula(std::string(OGRENCI_SUTUNLARI) + "FROM ogrenciler ORDER BY id"))
        liste.push_back(ogrenci_satiri(s));
    return liste;
}

void ogrenci_kimliklerini_gez(vt::Baglanti& db,
                              const std::function<void(std::string okul_no, std::string adi_soyadi,
                                                       std::optional<long long> sinif_id)>& f) {
    // Rows go to the callback one at a time as the statement steps, so the full list is never held
    // in memory.
    vt::Sorgu s = db.hazirla("SELECT okul_no, adi_soyadi, sinif_id FROM ogrenciler ORDER BY id");
    while (s.adim()) f(s.sutun(0).metin(), s.sutun(1).metin(), tam_ya_da_bos(s.sutun(2)));
}

std::vector<std::string> ogrencili_sinif_adlari(vt::Baglanti& db) {
    std::vector<std::string> adlar;
    // The inner join drops students whose sinif_id matches no class. With no ORDER BY, the order
    // of the names is not fixed.
    for (const auto& s : db.sorgula("SELECT DISTINCT s.sinif_adi FROM ogrenciler o JOIN siniflar s ON s.id = o.sinif_id"))
        adlar.push_back(s[0].metin());
    return adlar;
}

std::vector<SinifliOgrenci> sinava_girecek_ogrenciler(vt::Baglanti& db) {
    std::vector<SinifliOgrenci> liste;
    // Sınıfı silinmiş, "Katılmayacak" ya da özel durumu hiç yazılmamış
    // öğrenciler dışarıda kalır.
    for (const auto& s : db.sorgula(
             "SELECT o.id, o.okul_no, o.adi_soyadi, o.cinsiyet, s.sinif_adi, o.ozel_durum, o.sinav_dersi "
             "FROM ogrenciler o JOIN siniflar s ON o.sinif_id = s.id "
             "WHERE o.ozel_durum IS NOT NULL AND o.ozel_durum != ? ORDER BY o.id",
             {ogrenci_durumu::KATILMAYACAK}))
        liste.push_back({s[0].tam(), s[1].metin(), s[2].metin(), metin_ya_da_bos(s[3]), s[4].metin(), s[5].metin(),
                         metin_ya_da_bos(s[6])});
    return liste;
}

std::map<std::string, int> sinava_girecek_mevcutlar(vt::Baglanti& db) {
    std::map<std::string, int> mevcutlar;
    // Classes with no taking-part students have no key in the map; they are not stored as 0.
    for (const auto& s : db.sorgula("SELECT c.sinif_adi, COUNT(o.id) FROM ogrenciler o "
                                    "JOIN siniflar c ON c.id = o.sinif_id "
                                    "WHERE o.ozel_durum IS NOT NULL AND o.ozel_durum <> ? "
                                    "GROUP BY c.id",
                                    {ogrenci_durumu::KATILMAYACAK}))
        mevcutlar[s[0].metin()] = static_cast<int>(s[1].tam());
    return mevcutlar;
}

// ---------------------------------------------------------------- ekranın yazmaları

EklemeSonucu ogrenci_ekle(const std::string& okul_no, const std::string& adi_soyadi, const std::string& cinsiyet,
                          long long sinif_id) {
    try {
        vt::Baglanti db;
        db.islem_baslat();
        ogrenci_ekle(db, okul_no, adi_soyadi, cinsiyet, sinif_id);
        db.onayla();
    } catch (const vt::VeritabaniHatasi& e) {
        // A duplicate number reported as a UNIQUE or PRIMARY KEY violation becomes NumaraKayitli.
        // The connection was already destroyed during unwinding, so the insert is rolled back. Any
        // other error is rethrown.
        if (e.kod() == SQLITE_CONSTRAINT_UNIQUE || e.kod() == SQLITE_CONSTRAINT_PRIMARYKEY)
            return EklemeSonucu::NumaraKayitli;
        throw;
    }
    return EklemeSonucu::Eklendi;
}

void ogrenci_sil(long long ogrenci_id) { tek_yazma("DELETE FROM ogrenciler WHERE id = ?", {ogrenci_id}); }

void sinav_dersini_yaz(long long ogrenci_id, const std::string& sinav_dersi) {
    tek_yazma("UPDATE ogrenciler SET sinav_dersi = ? WHERE id = ?", {sinav_dersi, ogrenci_id});
}

void ozel_durumu_yaz(long long ogrenci_id, const std::string& ozel_durum) {
    tek_yazma("UPDATE ogrenciler SET ozel_durum = ? WHERE id = ?", {ozel_durum, ogrenci_id});
}

// ---------------------------------------------------------------- açık işlemde yazmalar

void hepsini_sil(vt::Baglanti& db) {
    // Both deletes run inside the caller's transaction, so they commit or roll back together.
    db.calistir("DELETE FROM siniflar");
    db.calistir("DELETE FROM ogrenciler");
}

std::optional<long long> sinif_yoksa_ekle(vt::Baglanti& db, const std::string& sinif_adi) {
    // The name is cleaned once and used for both the insert and the lookup. When the insert is
    // ignored, the lookup still returns the id of the row that already has that cleaned name.
    const std::string ad = ad_temizle(sinif_adi);
    db.calistir("INSERT OR IGNORE INTO siniflar (sinif_adi) VALUES (?)", {ad});
    return sinif_id_bul(db, ad);
}

namespace {

// Hazırlanmış cümleyi yeni değerlerle baştan sona çalıştırır.
void yeniden_calistir(vt::Sorgu& cumle, const std::vector<vt::Deger>& degerler) {
    // The statement is reset before new values are bound, because it may have finished or stopped
    // partway through its last run. Every placeholder is bound again, since earlier bindings stay
    // in place.
    cumle.sifirla();
    cumle.hepsini_bagla(degerler);
    // Steps until done; these write statements return no rows to read.
    while (cumle.adim()) {
    }
}

// Cümle ilk kullanıldığında hazırlanır; sonra yeniden bağlanıp çalıştırılır.
void calistir(vt::Baglanti& db, std::unique_ptr<vt::Sorgu>& cumle, const char* sql,
              const std::vector<vt::Deger>& degerler) {
    // A unique_ptr is used because Sorgu cannot be move-assigned. Each slot is prepared only once
    // and then reused by later calls.
    if (!cumle) cumle = std::make_unique<vt::Sorgu>(db.hazirla(sql));
    yeniden_calistir(*cumle, degerler);
}

}  // namespace

// Preparing here means a bad statement fails when the object is built. On a uniqueness conflict,
// INSERT OR REPLACE replaces the existing row.
OgrenciYukleyici::OgrenciYukleyici(vt::Baglanti& db)
    : cumle_(std::make_unique<vt::Sorgu>(
          db.hazirla("INSERT OR REPLACE INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)"))) {}

OgrenciYukleyici::~OgrenciYukleyici() = default;

void OgrenciYukleyici::yaz(const std::string& okul_no, const std::string& adi_soyadi, const std::string& cinsiyet,
                           long long sinif_id) {
    // Only the name goes through ad_temizle; the number and cinsiyet are stored exactly as given.
    yeniden_calistir(*cumle_, {okul_no, ad_temizle(adi_soyadi), cinsiyet, sinif_id});
}

// Keeps a reference to the connection, so the writer must not outlive it; all three statements
// start out unprepared.
NumarayaGoreYazici::NumarayaGoreYazici(vt::Baglanti& db) : db_(db) {}
NumarayaGoreYazici::~NumarayaGoreYazici() = default;

void NumarayaGoreYazici::ekle(const std::string& okul_no, const std::string& adi_soyadi, const std::string& cinsiyet,
                              long long sinif_id) {
    calistir(db_, ekle_, "INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)",
             {okul_no, ad_temizle(adi_soyadi), cinsiyet, sinif_id});
}

void NumarayaGoreYazici::guncelle(const std::string& okul_no, const std::string& adi_soyadi,
                                  const std::string& cinsiyet, long long sinif_id) {
    // okul_no is bound last because it fills the WHERE placeholder.
    calistir(db_, guncelle_, "UPDATE ogrenciler SET adi_soyadi = ?, cinsiyet = ?, sinif_id = ? WHERE okul_no = ?",
             {ad_temizle(adi_soyadi), cinsiyet, sinif_id, okul_no});
}

void NumarayaGoreYazici::sil(const std::string& okul_no) {
    calistir(db_, sil_, "DELETE FROM ogrenciler WHERE okul_no = ?", {okul_no});
}

void ogrenci_ekle(vt::Baglanti& db, const std::string& okul_no, const std::string& adi_soyadi,
                  const std::string& cinsiyet, long long sinif_id) {
    // The temporary writer prepares the statement for this one call and discards it afterwards;
    // repeated calls are better served by one NumarayaGoreYazici.
    NumarayaGoreYazici(db).ekle(okul_no, adi_soyadi, cinsiyet, sinif_id);
}

void ogrenci_numarayla_guncelle(vt::Baglanti& db, const std::string& okul_no, const std::string& adi_soyadi,
                                const std::string& cinsiyet, long long sinif_id) {
    NumarayaGoreYazici(db).guncelle(okul_no, adi_soyadi, cinsiyet, sinif_id);
}

// If no row has that number, the DELETE changes nothing and raises no error.
void ogrenci_numarayla_sil(vt::Baglanti& db, const std::string& okul_no) { NumarayaGoreYazici(db).sil(okul_no); }

}  // namespace ogrenci_kayitlari
