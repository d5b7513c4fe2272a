/*
 * Implements the store of saved exam timetables and the read-only questions the timetable screen
 * asks of the main data. Every method is static and opens its own vt::Baglanti, so calls share no
 * state. Methods that change both tables run between islem_baslat and onayla, so they commit
 * together. A saved timetable is one header row in sinav_programlari plus detail rows linked by
 * program_id, and readers first look up that id by name. Classes are sorted by the number before
 * their first "-", so levels come out in numeric order.
 */
#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"

#include "modeller/sinif_modelleri.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/salon_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <limits>

namespace {

// A NULL column becomes nullopt rather than 0, so a missing difficulty stays distinct from a
// stored one; other values are narrowed from tam() to int.
std::optional<int> tam_ya_da_bos(const vt::Deger& d) {
    if (d.bos_mu()) return std::nullopt;
    return static_cast<int>(d.tam());
}

// The separator goes only between parts: {"9-A","9-B"} with ", " gives "9-A, 9-B", and an empty
// list gives "".
std::string birlestir(const std::vector<std::string>& parcalar, const std::string& ayrac) {
    std::string s;
    for (size_t i = 0; i < parcalar.size(); ++i) {
        if (i) s += ayrac;
        s += parcalar[i];
    }
    return s;
}

// Sınıf adının ilk "-" işaretinden önceki kısmının başındaki tam sayı; ad
// "-" içermiyorsa ya da o kısım rakamla başlamıyorsa 0 (HZ sınıfları başa).
long long seviye_sayisi(const std::string& ad) {
    const size_t tire = ad.find('-');
    if (tire == std::string::npos) return 0;
    long long sayi = 0;
    // Only leading digits before the first "-" count: "10-B" gives 10, while "HZ-A" stops at once
    // and gives 0.
    for (size_t i = 0; i < tire && std::isdigit(static_cast<unsigned char>(ad[i])); ++i) {
        const int rakam = ad[i] - '0';
        // Checks before multiplying that sayi*10+rakam still fits; an oversized number returns the
        // maximum and so sorts last.
        if (sayi > (std::numeric_limits<long long>::max() - rakam) / 10) return std::numeric_limits<long long>::max();
        sayi = sayi * 10 + rakam;
    }
    return sayi;
}

// Removes every detail row of one program; programi_kaydet calls it inside its transaction, before
// deleting the header.
void detaylari_sil(vt::Baglanti& db, long long program_id) {
    db.calistir("DELETE FROM sinav_programi_detay WHERE program_id = ?", {program_id});
}

}  // namespace

void CizelgeKayitlari::tablolari_guncelle() { takvim_detay_tablosunu_hazirla(); }

long long CizelgeKayitlari::program_sayisi() {
    vt::Baglanti db;
    return db.tam_sayi("SELECT COUNT(*) FROM sinav_programlari");
}

std::vector<std::string> CizelgeKayitlari::kayitli_program_adlarini_getir() {
    vt::Baglanti db;
    std::vector<std::string> adlar;
    // Ids grow and are not reused, so descending id lists the newest timetable first.
    for (const auto& s : db.sorgula("SELECT program_adi FROM sinav_programlari ORDER BY id DESC"))
        adlar.push_back(s[0].metin());
    return adlar;
}

std::optional<std::vector<ProgramDetaySatiri>> CizelgeKayitlari::kayitli_program_detaylarini_getir(
    const std::string& program_adi) {
    vt::Baglanti db;
    // An absent header gives nullopt, so the caller can tell "no such timetable" from a timetable
    // with no rows, which gives an empty vector.
    const auto id = db.tek_deger("SELECT id FROM sinav_programlari WHERE program_adi = ?", {program_adi});
    if (!id) return std::nullopt;
    std::vector<ProgramDetaySatiri> satirlar;
    // Ascending id returns rows in the order programi_kaydet wrote them: session by session, then
    // group by group.
    for (const auto& s : db.sorgula("SELECT tarih, saat, siniflar, ders_adi, zorluk FROM sinav_programi_detay "
                                    "WHERE program_id = ? ORDER BY id ASC",
                                    {*id}))
        satirlar.push_back({s[0].metin(), s[1].metin(), s[2].metin(), s[3].metin(), tam_ya_da_bos(s[4])});
    return satirlar;
}

void CizelgeKayitlari::kayitli_program_sil(const std::string& program_adi) {
    vt::Baglanti db;
    db.islem_baslat();
    // The details are removed through a subquery on the name before the header goes; both deletes
    // are committed together by onayla.
    db.calistir("DELETE FROM sinav_programi_detay WHERE program_id IN "
                "(SELECT id FROM sinav_programlari WHERE program_adi = ?)",
                {program_adi});
    db.calistir("DELETE FROM sinav_programlari WHERE program_adi = ?", {program_adi});
    db.onayla();
}

std::pair<std::vector<ders_kayitlari::Ders>, std::vector<ogrenci_kayitlari::Sinif>>
CizelgeKayitlari::temel_verileri_getir() {
    vt::Baglanti db;
    auto dersler = ders_kayitlari::dersleri_getir(db, ders_kayitlari::Sira::Kimlik);
    auto siniflar = ogrenci_kayitlari::siniflar(db);
    // Takvimin sırası: seviye (baştaki rakamlar), sonra adın kod noktası sırası.
    std::stable_sort(siniflar.begin(), siniflar.end(),
                     [](const ogrenci_kayitlari::Sinif& a, const ogrenci_kayitlari::Sinif& b) {
                         const long long sa = seviye_sayisi(a.sinif_adi), sb = seviye_sayisi(b.sinif_adi);
                         if (sa != sb) return sa < sb;
                         return a.sinif_adi < b.sinif_adi;
                     });
    return {std::move(dersler), std::move(siniflar)};
}

KapasiteVeMevcutlar CizelgeKayitlari::okul_kapasite_ve_mevcutlarini_oku() {
    vt::Baglanti db;
    const int toplam_kapasite = salon_kayitlari::okul_koltuk_kapasitesi(db);
    return {toplam_kapasite, ogrenci_kayitlari::sinava_girecek_mevcutlar(db)};
}

KapasiteVeMevcutlar CizelgeKayitlari::okul_kapasite_ve_mevcutlari_getir() {
    try {
        return okul_kapasite_ve_mevcutlarini_oku();
    } catch (const std::exception& e) {
        std::cout << "Okul kapasitesi ve sınıf mevcutları okunamadı: " << e.what() << std::endl;
    } catch (...) {
        std::cout << "Okul kapasitesi ve sınıf mevcutları okunamadı: bilinmeyen hata" << std::endl;
    }
    // Reached only after logging an error; a caller gets (0, empty) and cannot tell it from a
    // school with no seats.
    return {0, {}};
}

MufredatDurumlari CizelgeKayitlari::dersin_mufredat_durumlarini_getir(const std::vector<std::string>& secili_siniflar,
                                                                      long long ders_id) {
    vt::Baglanti db;
    MufredatDurumlari durumlar;
    for (const auto& ad : secili_siniflar) {
        // A repeated name in secili_siniflar is skipped, so each class appears once, in the order
        // it was first seen.
        if (std::any_of(durumlar.begin(), durumlar.end(), [&](const auto& d) { return d.first == ad; })) continue;
        const auto sinif_id = ogrenci_kayitlari::sinif_id_bul(db, ad);
        // An unknown class name is reported as "YOK" rather than as an error.
        if (!sinif_id) {
            durumlar.emplace_back(ad, "YOK");
            continue;
        }
        // The default also covers MufredatDurumu::Yok, which leaves it unchanged.
        const char* durum = "YOK";
        switch (ders_kayitlari::mufredat_durumu(db, *sinif_id, ders_id)) {
            case ders_kayitlari::MufredatDurumu::Ortak: durum = "ORTAK"; break;
            case ders_kayitlari::MufredatDurumu::OrtakDegil: durum = "ORTAK_DEGIL"; break;
            case ders_kayitlari::MufredatDurumu::Yok: break;
        }
        durumlar.emplace_back(ad, durum);
    }
    return durumlar;
}

std::optional<long long> CizelgeKayitlari::program_mevcut_mu(const std::string& program_adi) {
    vt::Baglanti db;
    const auto id = db.tek_deger("SELECT id FROM sinav_programlari WHERE program_adi = ?", {program_adi});
    if (!id) return std::nullopt;
    return id->tam();
}

void CizelgeKayitlari::programi_kaydet(const std::string& program_adi, const std::string& olusturma_tarihi,
                                       const std::vector<TakvimOturumu>& current_schedule,
                                       std::optional<long long> uzerine_yaz_id) {
    vt::Baglanti db;
    db.islem_baslat();
    // The old timetable is deleted before the insert so its name is free; the new header gets a
    // new id, not the old one.
    if (uzerine_yaz_id) {
        detaylari_sil(db, *uzerine_yaz_id);
        db.calistir("DELETE FROM sinav_programlari WHERE id = ?", {*uzerine_yaz_id});
    }
    db.calistir("INSERT INTO sinav_programlari (program_adi, olusturma_tarihi) VALUES (?, ?)",
                {program_adi, olusturma_tarihi});
    // The id of the header just inserted on this connection; every detail row needs it as
    // program_id.
    const long long program_id = db.son_eklenen_id();
    // Prepared once and reused for every group; sifirla clears the previous step before new values
    // are bound.
    auto ekle = db.hazirla("INSERT INTO sinav_programi_detay (program_id, tarih, saat, siniflar, ders_adi, zorluk) "
                           "VALUES (?, ?, ?, ?, ?, ?)");
    for (const auto& oturum : current_schedule) {
        for (const auto& grup : oturum.events) {
            ekle.sifirla();
            // Classes are stored joined with ", ", the form kayitli_program_detaylarini_getir
            // returns in its siniflar field.
            ekle.hepsini_bagla({program_id, oturum.tarih, oturum.saat, birlestir(grup.siniflar, ", "), grup.ders.ad,
                                grup.ders.zorluk});
            ekle.adim();
        }
    }
    // The only commit: deletes, the header and all detail rows are committed together here.
    db.onayla();
}
