/*
 * Reads and writes the salonlar and salon_siralar tables. Functions that open their own
 * vt::Baglanti either only read, or commit their write as one transaction. Functions that take a
 * connection run inside the caller's transaction and leave committing to the caller. The count and
 * capacity summaries skip the template salon by name, through sablon_salon_mu.
 */
#include "veritabani/kayit_merkezi/salon_kayitlari.h"

#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <set>

namespace salon_kayitlari {

long long salon_ekle(const std::string& salon_adi) {
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, ?, ?)",
                {ad_temizle(salon_adi), 7, 3});
    // The new id is read before committing, while the insert is still the last statement on this
    // connection.
    const long long id = db.son_eklenen_id();
    db.onayla();
    return id;
}

void salon_sil(long long salon_id) {
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("DELETE FROM salonlar WHERE id = ?", {salon_id});
    db.onayla();
}

std::optional<SalonPlan> salon_plani_getir(const std::string& salon_adi) {
    vt::Baglanti db;
    const auto satir =
        db.sorgula("SELECT id, salon_adi, satir_sayisi, sutun_sayisi FROM salonlar WHERE salon_adi = ?", {salon_adi});
    if (satir.empty()) return std::nullopt;
    SalonPlan plan(satir[0][0].tam(), satir[0][1].metin(), static_cast<int>(satir[0][2].tam()),
                   static_cast<int>(satir[0][3].tam()));
    for (const auto& s : db.sorgula("SELECT satir, sutun, durum FROM salon_siralar WHERE salon_id = ?", {satir[0][0]}))
        plan.sirayi_guncelle(static_cast<int>(s[0].tam()), static_cast<int>(s[1].tam()), s[2].metin());
    return plan;
}

SalonSayilari salon_sayilari() {
    vt::Baglanti db;
    std::set<long long> dolu;
    // Any state other than BOS marks the salon as planned. Rows left by deleted salons enter the
    // set but are never counted, because counting walks salonlar. For example, salon A with only
    // BOS rows and salon B with one CIFTLI row give planli 1 and plansiz 1.
    for (const auto& r : db.sorgula("SELECT DISTINCT salon_id FROM salon_siralar WHERE durum != 'BOS'"))
        dolu.insert(r[0].tam());
    SalonSayilari sayilar;
    for (const auto& r : db.sorgula("SELECT id, salon_adi FROM salonlar")) {
        if (sablon_salon_mu(r[1].metin())) continue;
        if (dolu.count(r[0].tam())) ++sayilar.planli;
        else ++sayilar.plansiz;
    }
    return sayilar;
}

int okul_koltuk_kapasitesi(vt::Baglanti& db) {
    std::set<long long> salonlar;
    for (const auto& r : db.sorgula("SELECT id, salon_adi FROM salonlar"))
        if (!sablon_salon_mu(r[1].metin())) salonlar.insert(r[0].tam());
    int toplam = 0;
    for (const auto& r : db.sorgula("SELECT salon_id, durum FROM salon_siralar"))
        if (salonlar.count(r[0].tam())) toplam += sira_kapasitesi(r[1].metin());
    return toplam;
}

int okul_koltuk_kapasitesi() {
    vt::Baglanti db;
    return okul_koltuk_kapasitesi(db);
}

std::vector<SalonListeKaydi> salonlar_id_sirasiyla(vt::Baglanti& db) {
    std::vector<SalonListeKaydi> liste;
    for (const auto& s : db.sorgula("SELECT id, salon_adi FROM salonlar ORDER BY id"))
        liste.push_back({s[0].tam(), s[1].metin()});
    return liste;
}

std::optional<long long> salon_id_bul(vt::Baglanti& db, const std::string& salon_adi) {
    const auto id = db.tek_deger("SELECT id FROM salonlar WHERE salon_adi = ?", {salon_adi});
    // A missing row and a NULL id both give an empty result.
    if (!id || id->bos_mu()) return std::nullopt;
    return id->tam();
}

std::vector<SiraSatiri> salon_siralari(vt::Baglanti& db, long long salon_id) {
    std::vector<SiraSatiri> liste;
    for (const auto& s : db.sorgula("SELECT satir, sutun, durum FROM salon_siralar WHERE salon_id = ? "
                                    "ORDER BY satir, sutun",
                                    {salon_id}))
        liste.push_back({static_cast<int>(s[0].tam()), static_cast<int>(s[1].tam()), s[2].metin()});
    return liste;
}

void salon_yoksa_ekle(vt::Baglanti& db, const std::string& salon_adi) {
    // INSERT OR IGNORE depends on salon_adi being unique, so an existing salon keeps its size.
    db.calistir("INSERT OR IGNORE INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)",
                {ad_temizle(salon_adi)});
}

void hepsini_sil(vt::Baglanti& db) {
    // Seat rows go first. Both deletes commit or roll back with the caller's transaction.
    db.calistir("DELETE FROM salon_siralar");
    db.calistir("DELETE FROM salonlar");
}

}  // namespace salon_kayitlari
