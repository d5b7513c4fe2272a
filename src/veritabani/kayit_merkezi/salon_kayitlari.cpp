#include "veritabani/kayit_merkezi/salon_kayitlari.h"

namespace salon_kayitlari {

long long salon_ekle(const std::string& salon_adi) {
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, ?, ?)", {salon_adi, 7, 3});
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

std::vector<SalonListeKaydi> salonlar_id_sirasiyla(vt::Baglanti& db) {
    std::vector<SalonListeKaydi> liste;
    for (const auto& s : db.sorgula("SELECT id, salon_adi FROM salonlar ORDER BY id"))
        liste.push_back({s[0].tam(), s[1].metin()});
    return liste;
}

std::optional<long long> salon_id_bul(vt::Baglanti& db, const std::string& salon_adi) {
    const auto id = db.tek_deger("SELECT id FROM salonlar WHERE salon_adi = ?", {salon_adi});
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
    db.calistir("INSERT OR IGNORE INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {salon_adi});
}

void hepsini_sil(vt::Baglanti& db) {
    db.calistir("DELETE FROM salon_siralar");
    db.calistir("DELETE FROM salonlar");
}

}  // namespace salon_kayitlari
