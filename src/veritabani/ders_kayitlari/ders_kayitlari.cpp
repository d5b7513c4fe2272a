/*
 * Reads and writes the dersler table (course name, difficulty, written-exam flag) and
 * sinif_dersleri (which class takes which course, with its own flag) through vt::Baglanti. Public
 * functions without a connection parameter open their own connection; those that take one run on
 * the caller's connection and never begin or commit a transaction. Many reads and inserts catch
 * SQLite's generic error and retry without the ortak_sinav column, each with its own fallback
 * meaning, so files whose schema lacks the column still load. Screen writes begin a transaction,
 * run their statements and commit; unique-key violations on insert become ZatenVar, other errors
 * are rethrown.
 */
#include "veritabani/ders_kayitlari/ders_kayitlari.h"

#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <sqlite3.h>

namespace ders_kayitlari {

namespace {

// A NULL column becomes nullopt, which the Ders and SinifDersi helpers later read as "use the
// default".
std::optional<long long> tam_ya_da_bos(const vt::Deger& d) {
    if (d.bos_mu()) return std::nullopt;
    return d.tam();
}

// SQLite'ın genel hatası (ör. tabloda olmayan sütun): eski şemalı dosyada
// sütunsuz biçime düşülür. Kilit, kısıt ve diğer hatalar olduğu gibi geçer.
bool genel_hata_mi(const vt::VeritabaniHatasi& e) { return (e.kod() & 0xff) == SQLITE_ERROR; }

// Compares the full extended code, so only unique and primary-key violations count; NOT NULL,
// CHECK or foreign-key failures are rethrown.
bool tekillik_hatasi_mi(const vt::VeritabaniHatasi& e) {
    return e.kod() == SQLITE_CONSTRAINT_UNIQUE || e.kod() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

// Bayrak "1'e eşit" mi: tam sayı 1 ya da ondalık 1.0; metin ve boş değil.
bool bire_esit(const vt::Deger& d) {
    if (d.tam_mi()) return d.tam() == 1;
    if (d.ondalik_mi()) return d.ondalik() == 1.0;
    return false;
}

// Every query fed here must select id, ders_adi, zorluk, ortak_sinav in this order; NULL
// difficulty or flag become nullopt.
Ders ders_satiri(const vt::Satir& s) { return {s[0].tam(), s[1].metin(), tam_ya_da_bos(s[2]), tam_ya_da_bos(s[3])}; }

// The fallback selects the literal 1, so on a file without the column every course reads as
// included in the exam.
std::optional<Ders> ders_oku(vt::Baglanti& db, long long ders_id) {
    std::vector<vt::Satir> satirlar;
    try {
        satirlar = db.sorgula("SELECT id, ders_adi, zorluk, ortak_sinav FROM dersler WHERE id = ?", {ders_id});
    } catch (const vt::VeritabaniHatasi& e) {
        if (!genel_hata_mi(e)) throw;
        satirlar = db.sorgula("SELECT id, ders_adi, zorluk, 1 FROM dersler WHERE id = ?", {ders_id});
    }
    if (satirlar.empty()) return std::nullopt;
    return ders_satiri(satirlar.front());
}

// No fallback here: on a file without sinif_dersleri.ortak_sinav the generic error propagates to
// the caller.
std::optional<SinifDersi> sinif_dersi_oku(vt::Baglanti& db, long long sinif_id, long long ders_id) {
    const auto satirlar = db.sorgula(
        "SELECT sinif_id, ders_id, ortak_sinav FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?",
        {sinif_id, ders_id});
    if (satirlar.empty()) return std::nullopt;
    const auto& s = satirlar.front();
    return SinifDersi{s[0].tam(), s[1].tam(), tam_ya_da_bos(s[2])};
}

// Olmayan ders ve boş bayrak açık (1) sayılır.
long long ders_bayragi(vt::Baglanti& db, long long ders_id) {
    const auto d = ders_oku(db, ders_id);
    return d ? d->bayrak_ya_da_varsayilan() : VARSAYILAN_BAYRAK;
}

}  // namespace

// Both bounds are inclusive.
bool zorluk_gecerli_mi(long long zorluk) { return zorluk >= EN_KOLAY && zorluk <= EN_ZOR; }

// ---------------------------------------------------------------- okumalar

MufredatDurumu mufredat_durumu(vt::Baglanti& db, long long sinif_id, long long ders_id) {
    // A row with flag 1 gives Ortak; a row with 0, NULL or text gives OrtakDegil; no row gives
    // Yok.
    try {
        const auto satirlar = db.sorgula("SELECT ortak_sinav FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?",
                                         {sinif_id, ders_id});
        if (satirlar.empty()) return MufredatDurumu::Yok;
        return bire_esit(satirlar[0][0]) ? MufredatDurumu::Ortak : MufredatDurumu::OrtakDegil;
    } catch (const vt::VeritabaniHatasi& e) {
        if (!genel_hata_mi(e)) throw;
        // `ortak_sinav` sütunu olmayan eski dosya: ders alınıyorsa ortaktır.
        const auto var =
            db.tek_deger("SELECT 1 FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {sinif_id, ders_id});
        return var ? MufredatDurumu::Ortak : MufredatDurumu::Yok;
    }
}

std::vector<long long> sinava_dahil_yerel_dersler(vt::Baglanti& db) {
    std::vector<long long> dersler;
    try {
        // Rows with a NULL ders_id are skipped; DISTINCT keeps a course taken by several classes
        // once.
        for (const auto& s : db.sorgula("SELECT DISTINCT ders_id FROM sinif_dersleri WHERE ortak_sinav = ?", {1}))
            if (!s[0].bos_mu()) dersler.push_back(s[0].tam());
    } catch (const vt::VeritabaniHatasi& e) {
        if (!genel_hata_mi(e)) throw;
        dersler.clear();   // eski dosya: müfredatta bayrak yok
    }
    return dersler;
}

std::vector<Ders> dersleri_getir(Sira sira) {
    vt::Baglanti db;
    return dersleri_getir(db, sira);
}

std::vector<Ders> dersleri_getir(vt::Baglanti& db, Sira sira) {
    // Sira::Ad sorts by name; every other value sorts by id.
    const std::string duzen = sira == Sira::Ad ? " ORDER BY ders_adi" : " ORDER BY id";
    std::vector<vt::Satir> satirlar;
    try {
        satirlar = db.sorgula("SELECT id, ders_adi, zorluk, ortak_sinav FROM dersler" + duzen);
    } catch (const vt::VeritabaniHatasi& e) {
        if (!genel_hata_mi(e)) throw;
        // `ortak_sinav` sütunu eklenmemiş eski dosya: her ders sınava dahil.
        satirlar = db.sorgula("SELECT id, ders_adi, zorluk, 1 FROM dersler" + duzen);
    }
    std::vector<Ders> dersler;
    dersler.reserve(satirlar.size());
    for (const auto& s : satirlar) dersler.push_back(ders_satiri(s));
    return dersler;
}

// Each of these single-call readers opens its own connection and closes it on return.
long long ders_sayisi() {
    vt::Baglanti db;
    return db.tam_sayi("SELECT COUNT(*) FROM dersler");
}

long long mufredatli_sinif_sayisi() {
    vt::Baglanti db;
    return db.tam_sayi("SELECT COUNT(DISTINCT sinif_id) FROM sinif_dersleri");
}

std::optional<Ders> ders_getir(long long ders_id) {
    vt::Baglanti db;
    return ders_oku(db, ders_id);
}

std::vector<MufredatKaydi> sinif_mufredati_getir(long long sinif_id) {
    vt::Baglanti db;
    std::vector<MufredatKaydi> kayitlar;
    // The inner JOIN drops class rows whose course no longer exists in dersler; there is no ORDER
    // BY and no schema fallback, so an old file throws here.
    for (const auto& s : db.sorgula("SELECT d.id, d.ders_adi, d.zorluk, d.ortak_sinav, sd.sinif_id, sd.ortak_sinav "
                                    "FROM sinif_dersleri sd JOIN dersler d ON d.id = sd.ders_id "
                                    "WHERE sd.sinif_id = ?",
                                    {sinif_id})) {
        MufredatKaydi k;
        k.ders = ders_satiri(s);
        k.satir = {s[4].tam(), k.ders.id, tam_ya_da_bos(s[5])};
        kayitlar.push_back(std::move(k));
    }
    return kayitlar;
}

std::optional<SinifDersi> sinif_dersi_getir(long long sinif_id, long long ders_id) {
    vt::Baglanti db;
    return sinif_dersi_oku(db, sinif_id, ders_id);
}

// ------------------------------------------------------------ ekran işlemleri

EklemeSonucu ders_ekle(const std::string& ders_adi, std::optional<long long> zorluk, bool sinava_dahil) {
    // The requested flag is used only when a valid difficulty is given; zorluk 7 with sinava_dahil
    // false stores both defaults.
    long long z = VARSAYILAN_ZORLUK;
    long long bayrak = VARSAYILAN_BAYRAK;
    if (zorluk && zorluk_gecerli_mi(*zorluk)) {
        z = *zorluk;
        bayrak = sinava_dahil ? 1 : 0;
    }
    vt::Baglanti db;
    db.islem_baslat();
    try {
        db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)",
                    {ad_temizle(ders_adi), z, bayrak});
    } catch (const vt::VeritabaniHatasi& e) {
        // Returns before onayla, so the failed insert is never committed.
        if (tekillik_hatasi_mi(e)) return EklemeSonucu::ZatenVar;
        throw;
    }
    db.onayla();
    return EklemeSonucu::Eklendi;
}

Degisim zorluk_degistir(long long ders_id, long long yeni_zorluk) {
    // Out-of-range values are rejected before any connection is opened.
    if (!zorluk_gecerli_mi(yeni_zorluk)) return Degisim::Reddedildi;
    vt::Baglanti db;
    const auto ders = ders_oku(db, ders_id);
    const long long eski = ders ? ders->zorluk_ya_da_varsayilan() : VARSAYILAN_ZORLUK;
    if (eski == yeni_zorluk) return Degisim::Degismedi;
    db.islem_baslat();
    db.calistir("UPDATE dersler SET zorluk = ? WHERE id = ?", {yeni_zorluk, ders_id});
    db.onayla();
    return Degisim::Yazildi;
}

Degisim ders_bayragini_degistir(long long ders_id, bool sinava_dahil) {
    const long long yeni = sinava_dahil ? 1 : 0;
    vt::Baglanti db;
    // The early return compares only the course's own flag; class rows are rewritten only when
    // that flag actually changes.
    if (ders_bayragi(db, ders_id) == yeni) return Degisim::Degismedi;
    db.islem_baslat();
    // Dersin kendi bayrağı ve bütün sınıf satırları birlikte değişir.
    db.calistir("UPDATE dersler SET ortak_sinav = ? WHERE id = ?", {yeni, ders_id});
    db.calistir("UPDATE sinif_dersleri SET ortak_sinav = ? WHERE ders_id = ?", {yeni, ders_id});
    db.onayla();
    return Degisim::Yazildi;
}

Degisim sinif_bayragini_degistir(long long sinif_id, long long ders_id, bool sinava_dahil) {
    const long long yeni = sinava_dahil ? 1 : 0;
    vt::Baglanti db;
    // Genelde sınava kapalı ders sınıf düzeyinde açılamaz.
    if (sinava_dahil && ders_bayragi(db, ders_id) == 0) return Degisim::Reddedildi;
    const auto satir = sinif_dersi_oku(db, sinif_id, ders_id);
    const long long eski = satir ? satir->bayrak_ya_da_varsayilan() : VARSAYILAN_BAYRAK;
    if (eski == yeni) return Degisim::Degismedi;
    db.islem_baslat();
    db.calistir("UPDATE sinif_dersleri SET ortak_sinav = ? WHERE sinif_id = ? AND ders_id = ?",
                {yeni, sinif_id, ders_id});
    db.onayla();
    return Degisim::Yazildi;
}

EklemeSonucu sinifa_ders_ekle(long long sinif_id, long long ders_id) {
    vt::Baglanti db;
    db.islem_baslat();
    // The new class row inherits the course flag read inside the same transaction; a course with
    // flag 0 is linked with 0.
    const long long bayrak = ders_bayragi(db, ders_id);
    try {
        db.calistir("INSERT INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)",
                    {sinif_id, ders_id, bayrak});
    } catch (const vt::VeritabaniHatasi& e) {
        if (tekillik_hatasi_mi(e)) return EklemeSonucu::ZatenVar;
        throw;
    }
    db.onayla();
    return EklemeSonucu::Eklendi;
}

void siniftan_ders_kaldir(long long sinif_id, long long ders_id) {
    vt::Baglanti db;
    db.islem_baslat();
    // Deleting a pair that does not exist is not an error.
    db.calistir("DELETE FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {sinif_id, ders_id});
    db.onayla();
}

void ders_sil(long long ders_id) {
    vt::Baglanti db;
    db.islem_baslat();
    // Only the dersler row is deleted here.
    db.calistir("DELETE FROM dersler WHERE id = ?", {ders_id});
    db.onayla();
}

void tum_dersleri_sil() {
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("DELETE FROM dersler");
    db.onayla();
}

// ------------------------------------------------------ içe aktarma işlemleri

void dersleri_ve_mufredatlari_sil(vt::Baglanti& db) {
    // Class rows are removed before the courses they point to; both statements run in the caller's
    // transaction.
    db.calistir("DELETE FROM sinif_dersleri");
    db.calistir("DELETE FROM dersler");
}

DersKimligi ders_bul_ya_da_ekle(vt::Baglanti& db, const std::string& ders_adi_ham, long long zorluk,
                                std::optional<long long> ortak_sinav) {
    // The name is cleaned with ad_temizle before the lookup, so the exact-match search and the
    // insert both use the same cleaned form.
    const std::string ders_adi = ad_temizle(ders_adi_ham);
    const auto var = db.tek_deger("SELECT id FROM dersler WHERE ders_adi = ?", {ders_adi});
    // A found row returns its id with false; a NULL id is treated as not found and a new row is
    // inserted.
    if (var && !var->bos_mu()) return {var->tam(), false};
    bool yazildi = false;
    if (ortak_sinav) {
        try {
            db.calistir("INSERT INTO dersler (ders_adi, zorluk, ortak_sinav) VALUES (?, ?, ?)",
                        {ders_adi, zorluk, *ortak_sinav});
            yazildi = true;
        } catch (const vt::VeritabaniHatasi& e) {
            // A generic error (column missing) is swallowed so the insert below retries without
            // the flag; with no flag given, the column is left to its schema default.
            if (!genel_hata_mi(e)) throw;
        }
    }
    if (!yazildi) db.calistir("INSERT INTO dersler (ders_adi, zorluk) VALUES (?, ?)", {ders_adi, zorluk});
    // son_eklenen_id reads the row just inserted on this connection, paired with true to mark it
    // as new.
    return {db.son_eklenen_id(), true};
}

void sinifa_bagla(vt::Baglanti& db, long long sinif_id, long long ders_id, std::optional<long long> ortak_sinav) {
    if (ortak_sinav) {
        try {
            // INSERT OR IGNORE keeps an existing class row untouched, including its flag, so
            // relinking never overwrites a flag.
            db.calistir("INSERT OR IGNORE INTO sinif_dersleri (sinif_id, ders_id, ortak_sinav) VALUES (?, ?, ?)",
                        {sinif_id, ders_id, *ortak_sinav});
            return;
        } catch (const vt::VeritabaniHatasi& e) {
            if (!genel_hata_mi(e)) throw;
        }
    }
    db.calistir("INSERT OR IGNORE INTO sinif_dersleri (sinif_id, ders_id) VALUES (?, ?)", {sinif_id, ders_id});
}

}  // namespace ders_kayitlari
