/*
 * Stores exam-sheet templates for each distribution and subject in one table, keyed by
 * distribution name and subject name. sablon_getir is the shared lookup: the overload that takes a
 * connection lets sablon_kaydet read and write inside one transaction. NULL text columns come back
 * as empty strings through metin.
 */
#include "veritabani/sablon_kayitlari/sablon_kayitlari.h"

#include "veritabani/kayit_merkezi/veritabani.h"

namespace sablon_kayitlari {

namespace {
std::string metin(const vt::Deger& d) { return d.bos_mu() ? std::string() : d.metin(); }
}  // namespace

long long sablon_sayisi() {
    vt::Baglanti db;
    return db.tam_sayi("SELECT COUNT(*) FROM kisisel_sinav_sablonlari");
}

// True when the query returns a value, meaning at least one row matches the pair.
bool sablon_var_mi(const std::string& dagitim_adi, const std::string& ders_adi) {
    vt::Baglanti db;
    return db.tek_deger("SELECT id FROM kisisel_sinav_sablonlari WHERE dagitim_adi = ? AND ders_adi = ?",
                        {dagitim_adi, ders_adi})
        .has_value();
}

std::optional<Sablon> sablon_getir(vt::Baglanti& db, const std::string& dagitim_adi, const std::string& ders_adi) {
    // When one pair has several rows, the lowest id wins, so repeated reads return the same row.
    const auto satirlar = db.sorgula(
        "SELECT id, dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu FROM kisisel_sinav_sablonlari "
        "WHERE dagitim_adi = ? AND ders_adi = ? ORDER BY id LIMIT 1",
        {dagitim_adi, ders_adi});
    if (satirlar.empty()) return std::nullopt;
    const auto& s = satirlar.front();
    return Sablon{s[0].tam(), metin(s[1]), metin(s[2]), metin(s[3]), metin(s[4]), metin(s[5])};
}

std::optional<Sablon> sablon_getir(const std::string& dagitim_adi, const std::string& ders_adi) {
    vt::Baglanti db;
    return sablon_getir(db, dagitim_adi, ders_adi);
}

void sablon_kaydet(const std::string& dagitim_adi, const std::string& ders_adi, const std::string& pdf_yolu,
                   const std::string& ogr_kutu, const std::string& sinav_kutu) {
    vt::Baglanti db;
    db.islem_baslat();
    // The lookup runs inside the transaction. An existing row is updated by its id and keeps its
    // names, and any other rows for the same pair are left as they are.
    if (const auto eski = sablon_getir(db, dagitim_adi, ders_adi))
        db.calistir("UPDATE kisisel_sinav_sablonlari SET pdf_yolu = ?, ogr_kutu = ?, sinav_kutu = ? WHERE id = ?",
                    {pdf_yolu, ogr_kutu, sinav_kutu, eski->id});
    else
        db.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu});
    db.onayla();
}

void sablon_sil(const std::string& dagitim_adi, const std::string& ders_adi) {
    vt::Baglanti db;
    db.islem_baslat();
    // Removes every row for the pair, duplicates included.
    db.calistir("DELETE FROM kisisel_sinav_sablonlari WHERE dagitim_adi = ? AND ders_adi = ?", {dagitim_adi, ders_adi});
    db.onayla();
}

void dagitimin_sablonlarini_sil(vt::Baglanti& db, const std::string& dagitim_adi) {
    db.calistir("DELETE FROM kisisel_sinav_sablonlari WHERE dagitim_adi = ?", {dagitim_adi});
}

void tum_sablonlari_sil(vt::Baglanti& db) { db.calistir("DELETE FROM kisisel_sinav_sablonlari"); }

}  // namespace sablon_kayitlari
