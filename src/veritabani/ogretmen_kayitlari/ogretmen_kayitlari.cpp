/*
 * Reads and writes the teacher and weekly-program tables through vt::Baglanti, which runs
 * parameterized SQL. Screen functions open their own connection, wrap their writes in islem_baslat
 * and onayla, and apply the single-principal and one-lesson-per-hour rules. Import functions run
 * on the caller's open connection and never commit. Names pass through ad_temizle before they are
 * written or matched, so inserts and lookups compare the same cleaned text.
 */
#include "veritabani/ogretmen_kayitlari/ogretmen_kayitlari.h"

#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <sqlite3.h>

namespace ogretmen_kayitlari {

namespace {

// Either extended SQLite code counts as "already exists", which is how ogretmen_ekle turns a
// failed insert into ZatenVar; every other code gives false.
bool tekillik_hatasi_mi(const vt::VeritabaniHatasi& e) {
    return e.kod() == SQLITE_CONSTRAINT_UNIQUE || e.kod() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

// Relies on the column order id, adi_soyadi, unvan that every teacher SELECT here uses.
Ogretmen ogretmen_satiri(const vt::Satir& s) { return {s[0].tam(), s[1].metin(), s[2].metin()}; }

// Unvanı taşıyan herkes varsayılan unvana döner.
void unvani_geri_al(vt::Baglanti& db, const std::string& unvan) {
    // Matches on the exact title text, so every holder of that title is reset in one statement.
    db.calistir("UPDATE ogretmenler SET unvan = ? WHERE unvan = ?", {VARSAYILAN_UNVAN, unvan});
}

}  // namespace

// ---------------------------------------------------------------- okumalar

std::vector<Ogretmen> ogretmenleri_getir() {
    vt::Baglanti db;
    std::vector<Ogretmen> liste;
    // Checks the catalog first, so a database without the table gives an empty list instead of the
    // error the other reads raise.
    const auto tablo =
        db.tek_deger("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", {"ogretmenler"});
    if (!tablo) return liste;
    for (const auto& s : db.sorgula("SELECT id, adi_soyadi, unvan FROM ogretmenler ORDER BY id"))
        liste.push_back(ogretmen_satiri(s));
    return liste;
}

std::vector<Ogretmen> ogretmenler_ada_gore() {
    vt::Baglanti db;
    std::vector<Ogretmen> liste;
    for (const auto& s : db.sorgula("SELECT id, adi_soyadi, unvan FROM ogretmenler ORDER BY adi_soyadi"))
        liste.push_back(ogretmen_satiri(s));
    return liste;
}

std::vector<std::string> ogretmen_adlari() {
    vt::Baglanti db;
    std::vector<std::string> adlar;
    for (const auto& s : db.sorgula("SELECT adi_soyadi FROM ogretmenler ORDER BY id")) adlar.push_back(s[0].metin());
    return adlar;
}

long long ogretmen_sayisi() {
    vt::Baglanti db;
    return db.tam_sayi("SELECT COUNT(*) FROM ogretmenler");
}

std::optional<Ogretmen> ogretmen_getir(long long ogretmen_id) {
    vt::Baglanti db;
    const auto satirlar = db.sorgula("SELECT id, adi_soyadi, unvan FROM ogretmenler WHERE id = ?", {ogretmen_id});
    if (satirlar.empty()) return std::nullopt;
    return ogretmen_satiri(satirlar.front());
}

std::vector<ProgramDersi> ogretmenin_dersleri(long long ogretmen_id) {
    vt::Baglanti db;
    std::vector<ProgramDersi> dersler;
    for (const auto& s : db.sorgula("SELECT id, ogretmen_id, gun, ders_saati, sinif_adi FROM ogretmen_program "
                                    "WHERE ogretmen_id = ? ORDER BY id",
                                    {ogretmen_id})) {
        std::optional<long long> saat;
        // Only an integer-typed value becomes the hour; NULL or text leaves it empty instead of
        // throwing.
        if (s[3].tam_mi()) saat = s[3].tam();
        dersler.push_back({s[0].tam(), s[1].tam(), s[2].metin(), saat, s[4].metin()});
    }
    return dersler;
}

// ------------------------------------------------------------ ekran işlemleri

EklemeSonucu ogretmen_ekle(const std::string& adi_soyadi) {
    vt::Baglanti db;
    db.islem_baslat();
    try {
        db.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {ad_temizle(adi_soyadi)});
    } catch (const vt::VeritabaniHatasi& e) {
        // Returning here skips onayla, so the failed insert is never committed; every other error
        // is rethrown unchanged.
        if (tekillik_hatasi_mi(e)) return EklemeSonucu::ZatenVar;
        throw;
    }
    db.onayla();
    return EklemeSonucu::Eklendi;
}

void ogretmen_sil(long long ogretmen_id) {
    vt::Baglanti db;
    db.islem_baslat();
    // Program rows are deleted first, so no lesson row is left pointing at the removed teacher id.
    db.calistir("DELETE FROM ogretmen_program WHERE ogretmen_id = ?", {ogretmen_id});
    db.calistir("DELETE FROM ogretmenler WHERE id = ?", {ogretmen_id});
    db.onayla();
}

void tum_ogretmenleri_sil() {
    vt::Baglanti db;
    db.islem_baslat();
    ogretmenleri_ve_programlari_sil(db);
    db.onayla();
}

void unvan_degistir(long long ogretmen_id, const std::string& unvan) {
    vt::Baglanti db;
    db.islem_baslat();
    // Okulun tek müdürü olur: eskisi öğretmen olur.
    if (unvan == OKUL_MUDURU) unvani_geri_al(db, OKUL_MUDURU);
    db.calistir("UPDATE ogretmenler SET unvan = ? WHERE id = ?", {unvan, ogretmen_id});
    db.onayla();
}

void unvani_ata(const std::string& unvan, const std::optional<std::string>& adi_soyadi) {
    vt::Baglanti db;
    db.islem_baslat();
    unvani_geri_al(db, unvan);
    // The name is matched after cleaning; if no teacher has it, the title ends up with no holder
    // at all.
    if (adi_soyadi)
        db.calistir("UPDATE ogretmenler SET unvan = ? WHERE adi_soyadi = ?", {unvan, ad_temizle(*adi_soyadi)});
    db.onayla();
}

std::vector<Ogretmen> cakisan_ogretmenler(const DersAtamasi& a) {
    std::vector<Ogretmen> liste;
    const std::string sinif_adi = ad_temizle(a.sinif_adi);
    // An empty cleaned class means "no lesson", so no query is run and nothing conflicts.
    if (sinif_adi.empty()) return liste;
    vt::Baglanti db;
    // DISTINCT collapses duplicate program rows, which ders_satiri_ekle allows, and the !=
    // condition leaves out the teacher being assigned.
    for (const auto& s : db.sorgula("SELECT DISTINCT o.id, o.adi_soyadi, o.unvan FROM ogretmen_program p "
                                    "JOIN ogretmenler o ON o.id = p.ogretmen_id "
                                    "WHERE p.sinif_adi = ? AND p.gun = ? AND p.ders_saati = ? AND p.ogretmen_id != ? "
                                    "ORDER BY o.id",
                                    {sinif_adi, a.gun, a.ders_saati, a.ogretmen_id}))
        liste.push_back(ogretmen_satiri(s));
    return liste;
}

void dersi_ata(const DersAtamasi& a, const std::vector<Ogretmen>& cakisanlar, CakismaKarari karar) {
    const std::string sinif_adi = ad_temizle(a.sinif_adi);
    vt::Baglanti db;
    db.islem_baslat();
    // Uses the caller's list, normally from an earlier cakisan_ogretmenler call, without querying
    // again, so rows added since then stay. With OrtakDers the other teachers keep the lesson and
    // it is shared.
    if (karar == CakismaKarari::DigerlerindenSil && !sinif_adi.empty())
        for (const Ogretmen& o : cakisanlar)
            db.calistir("DELETE FROM ogretmen_program WHERE ogretmen_id = ? AND gun = ? AND ders_saati = ? "
                        "AND sinif_adi = ?",
                        {o.id, a.gun, a.ders_saati, sinif_adi});
    // Bir öğretmenin bir saatte tek dersi olur.
    db.calistir("DELETE FROM ogretmen_program WHERE ogretmen_id = ? AND gun = ? AND ders_saati = ?",
                {a.ogretmen_id, a.gun, a.ders_saati});
    // Runs after this teacher's slot at that day and hour has been cleared, so the new row
    // replaces whatever class was there; an empty class only clears the slot.
    if (!sinif_adi.empty()) ders_satiri_ekle(db, a.ogretmen_id, a.gun, a.ders_saati, sinif_adi);
    db.onayla();
}

// ------------------------------------------------------ içe aktarma işlemleri

void ogretmenleri_ve_programlari_sil(vt::Baglanti& db) {
    db.calistir("DELETE FROM ogretmen_program");
    db.calistir("DELETE FROM ogretmenler");
}

std::optional<long long> ogretmen_kimligi(vt::Baglanti& db, const std::string& adi_soyadi) {
    const std::string ad = ad_temizle(adi_soyadi);
    // INSERT OR IGNORE leaves an existing teacher with the same name untouched, so importing the
    // same name again gives back the same id.
    db.calistir("INSERT OR IGNORE INTO ogretmenler (adi_soyadi) VALUES (?)", {ad});
    auto id = db.tek_deger("SELECT id FROM ogretmenler WHERE adi_soyadi = ?", {ad});
    // Empty when no row matches or the id read back is NULL.
    if (!id || id->bos_mu()) return std::nullopt;
    return id->tam();
}

void ders_satiri_ekle(vt::Baglanti& db, long long ogretmen_id, const std::string& gun, long long ders_saati,
                      const std::string& sinif_adi) {
    db.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)",
                {ogretmen_id, gun, ders_saati, ad_temizle(sinif_adi)});
}

long long dersi_olan_ogretmen_sayisi(vt::Baglanti& db) {
    const auto n = db.tek_deger("SELECT COUNT(DISTINCT ogretmen_id) FROM ogretmen_program");
    // A missing value is read as 0, so an empty program counts no teachers.
    return n ? n->tam() : 0;
}

void okul_muduru_yap(vt::Baglanti& db, const std::string& adi_soyadi) {
    const std::string ad = ad_temizle(adi_soyadi);
    db.calistir("INSERT OR IGNORE INTO ogretmenler (adi_soyadi) VALUES (?)", {ad});
    // The reset comes after the possible insert and before the update, so the named teacher ends
    // up as the only principal even if they already held the title.
    unvani_geri_al(db, OKUL_MUDURU);
    db.calistir("UPDATE ogretmenler SET unvan = ? WHERE adi_soyadi = ?", {OKUL_MUDURU, ad});
}

}  // namespace ogretmen_kayitlari
