#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"

#include "modeller/sinif_modelleri.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <limits>

namespace {

constexpr const char* KATILMAYACAK = "Katılmayacak";

std::optional<int> tam_ya_da_bos(const vt::Deger& d) {
    if (d.bos_mu()) return std::nullopt;
    return static_cast<int>(d.tam());
}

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
    for (size_t i = 0; i < tire && std::isdigit(static_cast<unsigned char>(ad[i])); ++i) {
        const int rakam = ad[i] - '0';
        if (sayi > (std::numeric_limits<long long>::max() - rakam) / 10) return std::numeric_limits<long long>::max();
        sayi = sayi * 10 + rakam;
    }
    return sayi;
}

// Ortak sınav bayrağı "1'e eşit" mi: tamsayı 1 ya da ondalık 1.0; metin değil.
bool bire_esit(const vt::Deger& d) {
    if (d.tam_mi()) return d.tam() == 1;
    if (d.ondalik_mi()) return d.ondalik() == 1.0;
    return false;
}

void detaylari_sil(vt::Baglanti& db, long long program_id) {
    db.calistir("DELETE FROM sinav_programi_detay WHERE program_id = ?", {program_id});
}

}  // namespace

void CizelgeKayitlari::tablolari_guncelle() {
    try {
        vt::Baglanti db;
        db.calistir(SQL_SINAV_PROGRAMI_DETAY);
        sutun_eklemelerini_uygula({SutunEklemesi::ProgramDetaySiniflari});
    } catch (...) {
        // Açılışta veritabanı kurulumu aynı adımı zaten yapar; burada sessiz kalır.
    }
}

std::vector<std::string> CizelgeKayitlari::kayitli_program_adlarini_getir() {
    vt::Baglanti db;
    std::vector<std::string> adlar;
    for (const auto& s : db.sorgula("SELECT program_adi FROM sinav_programlari ORDER BY id DESC"))
        adlar.push_back(s[0].metin());
    return adlar;
}

std::optional<std::vector<ProgramDetaySatiri>> CizelgeKayitlari::kayitli_program_detaylarini_getir(
    const std::string& program_adi) {
    vt::Baglanti db;
    const auto id = db.tek_deger("SELECT id FROM sinav_programlari WHERE program_adi = ?", {program_adi});
    if (!id) return std::nullopt;
    std::vector<ProgramDetaySatiri> satirlar;
    for (const auto& s : db.sorgula("SELECT tarih, saat, siniflar, ders_adi, zorluk FROM sinav_programi_detay "
                                    "WHERE program_id = ? ORDER BY id ASC",
                                    {*id}))
        satirlar.push_back({s[0].metin(), s[1].metin(), s[2].metin(), s[3].metin(), tam_ya_da_bos(s[4])});
    return satirlar;
}

void CizelgeKayitlari::kayitli_program_sil(const std::string& program_adi) {
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("DELETE FROM sinav_programi_detay WHERE program_id IN "
                "(SELECT id FROM sinav_programlari WHERE program_adi = ?)",
                {program_adi});
    db.calistir("DELETE FROM sinav_programlari WHERE program_adi = ?", {program_adi});
    db.onayla();
}

std::pair<std::vector<DersSatiri>, std::vector<SinifSatiri>> CizelgeKayitlari::temel_verileri_getir() {
    // TODO(sahip): ders_kayitlari ve ogrenci_kayitlari'nin okuma işlevleri.
    vt::Baglanti db;
    std::vector<vt::Satir> ders_satirlari;
    try {
        ders_satirlari = db.sorgula("SELECT id, ders_adi, zorluk, ortak_sinav FROM dersler ORDER BY id");
    } catch (const vt::VeritabaniHatasi&) {
        // `ortak_sinav` sütunu eklenmemiş eski veritabanı: her ders sınava dahil.
        ders_satirlari = db.sorgula("SELECT id, ders_adi, zorluk, 1 FROM dersler ORDER BY id");
    }
    std::vector<DersSatiri> dersler;
    dersler.reserve(ders_satirlari.size());
    for (const auto& s : ders_satirlari)
        dersler.push_back({s[0].tam(), s[1].metin(), tam_ya_da_bos(s[2]), tam_ya_da_bos(s[3])});

    std::vector<SinifSatiri> siniflar;
    for (const auto& s : db.sorgula("SELECT id, sinif_adi FROM siniflar")) siniflar.push_back({s[0].tam(), s[1].metin()});
    std::stable_sort(siniflar.begin(), siniflar.end(), [](const SinifSatiri& a, const SinifSatiri& b) {
        const long long sa = seviye_sayisi(a.sinif_adi), sb = seviye_sayisi(b.sinif_adi);
        if (sa != sb) return sa < sb;
        return a.sinif_adi < b.sinif_adi;
    });
    return {std::move(dersler), std::move(siniflar)};
}

KapasiteVeMevcutlar CizelgeKayitlari::okul_kapasite_ve_mevcutlarini_oku() {
    // TODO(sahip): salonlar kayit_merkezi'nin, öğrenciler ogrenci_kayitlari'nin okuma işlevleriyle.
    vt::Baglanti db;
    int toplam_kapasite = 0;
    for (const auto& s : db.sorgula("SELECT s.salon_adi, ss.durum FROM salon_siralar ss "
                                    "JOIN salonlar s ON s.id = ss.salon_id")) {
        if (sablon_salon_mu(s[0].metin())) continue;
        const std::string durum = s[1].metin();
        if (durum == DURUM_CIFTLI) toplam_kapasite += 2;
        else if (durum == DURUM_TEKLI || durum == DURUM_SAG_TEKLI) toplam_kapasite += 1;
    }
    std::map<std::string, int> sinif_mevcutlari;
    for (const auto& s : db.sorgula("SELECT c.sinif_adi, COUNT(o.id) FROM ogrenciler o "
                                    "JOIN siniflar c ON c.id = o.sinif_id "
                                    "WHERE o.ozel_durum IS NOT NULL AND o.ozel_durum <> ? "
                                    "GROUP BY c.id",
                                    {KATILMAYACAK}))
        sinif_mevcutlari[s[0].metin()] = static_cast<int>(s[1].tam());
    return {toplam_kapasite, std::move(sinif_mevcutlari)};
}

KapasiteVeMevcutlar CizelgeKayitlari::okul_kapasite_ve_mevcutlari_getir() {
    try {
        return okul_kapasite_ve_mevcutlarini_oku();
    } catch (const std::exception& e) {
        std::cout << "Okul kapasitesi ve sınıf mevcutları okunamadı: " << e.what() << std::endl;
    } catch (...) {
        std::cout << "Okul kapasitesi ve sınıf mevcutları okunamadı: bilinmeyen hata" << std::endl;
    }
    return {0, {}};
}

MufredatDurumlari CizelgeKayitlari::dersin_mufredat_durumlarini_getir(const std::vector<std::string>& secili_siniflar,
                                                                      long long ders_id) {
    // TODO(sahip): sinif_dersleri ders_kayitlari'nin, siniflar ogrenci_kayitlari'nin okuma işlevleriyle.
    vt::Baglanti db;
    MufredatDurumlari durumlar;
    for (const auto& ad : secili_siniflar) {
        if (std::any_of(durumlar.begin(), durumlar.end(), [&](const auto& d) { return d.first == ad; })) continue;
        const auto sinif_id = db.tek_deger("SELECT id FROM siniflar WHERE sinif_adi = ?", {ad});
        if (!sinif_id) {
            durumlar.emplace_back(ad, "YOK");
            continue;
        }
        std::string durum;
        try {
            const auto satirlar = db.sorgula("SELECT ortak_sinav FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?",
                                             {*sinif_id, ders_id});
            if (satirlar.empty()) durum = "YOK";
            else durum = bire_esit(satirlar[0][0]) ? "ORTAK" : "ORTAK_DEGIL";
        } catch (const vt::VeritabaniHatasi&) {
            // `ortak_sinav` sütunu olmayan eski veritabanı: ders alınıyorsa ortaktır.
            const auto var = db.tek_deger("SELECT 1 FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?",
                                          {*sinif_id, ders_id});
            durum = var ? "ORTAK" : "YOK";
        }
        durumlar.emplace_back(ad, std::move(durum));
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
    if (uzerine_yaz_id) {
        detaylari_sil(db, *uzerine_yaz_id);
        db.calistir("DELETE FROM sinav_programlari WHERE id = ?", {*uzerine_yaz_id});
    }
    db.calistir("INSERT INTO sinav_programlari (program_adi, olusturma_tarihi) VALUES (?, ?)",
                {program_adi, olusturma_tarihi});
    const long long program_id = db.son_eklenen_id();
    auto ekle = db.hazirla("INSERT INTO sinav_programi_detay (program_id, tarih, saat, siniflar, ders_adi, zorluk) "
                           "VALUES (?, ?, ?, ?, ?, ?)");
    for (const auto& oturum : current_schedule) {
        for (const auto& grup : oturum.events) {
            ekle.sifirla();
            ekle.hepsini_bagla({program_id, oturum.tarih, oturum.saat, birlestir(grup.siniflar, ", "), grup.ders.ad,
                                grup.ders.zorluk});
            ekle.adim();
        }
    }
    db.onayla();
}
