#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include "veritabani/kayit_merkezi/veritabani.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>

namespace {

// Tablolar, oluşturulma sırasıyla. Araya sütun eklemeleri girer.
const char* const SQL_SINIFLAR =
    "CREATE TABLE IF NOT EXISTS siniflar ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "sinif_adi TEXT UNIQUE NOT NULL)";
const char* const SQL_OGRENCILER =
    "CREATE TABLE IF NOT EXISTS ogrenciler ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "okul_no TEXT UNIQUE NOT NULL, "
    "adi_soyadi TEXT NOT NULL, "
    "cinsiyet TEXT, "
    "sinif_id INTEGER, "
    "ozel_durum TEXT DEFAULT 'Normal', "
    "sinav_dersi TEXT DEFAULT 'Sınıf Sınavı', "
    "FOREIGN KEY(sinif_id) REFERENCES siniflar(id) ON DELETE CASCADE)";
const char* const SQL_SALONLAR =
    "CREATE TABLE IF NOT EXISTS salonlar ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "salon_adi TEXT UNIQUE NOT NULL, "
    "satir_sayisi INTEGER NOT NULL, "
    "sutun_sayisi INTEGER NOT NULL)";
const char* const SQL_SALON_SIRALAR =
    "CREATE TABLE IF NOT EXISTS salon_siralar ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "salon_id INTEGER, "
    "satir INTEGER NOT NULL, "
    "sutun INTEGER NOT NULL, "
    "durum TEXT NOT NULL, "
    "FOREIGN KEY(salon_id) REFERENCES salonlar(id) ON DELETE CASCADE, "
    "UNIQUE(salon_id, satir, sutun))";
const char* const SQL_OGRETMENLER =
    "CREATE TABLE IF NOT EXISTS ogretmenler ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "adi_soyadi TEXT UNIQUE, "
    "unvan TEXT DEFAULT 'Öğretmen')";
const char* const SQL_OGRETMEN_PROGRAM =
    "CREATE TABLE IF NOT EXISTS ogretmen_program ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "ogretmen_id INTEGER, "
    "gun TEXT, "
    "ders_saati INTEGER, "
    "sinif_adi TEXT, "
    "FOREIGN KEY(ogretmen_id) REFERENCES ogretmenler(id))";
const char* const SQL_DERSLER =
    "CREATE TABLE IF NOT EXISTS dersler ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "ders_adi TEXT UNIQUE NOT NULL, "
    "zorluk INTEGER DEFAULT 2, "
    "ortak_sinav INTEGER DEFAULT 1)";
const char* const SQL_SINIF_DERSLERI =
    "CREATE TABLE IF NOT EXISTS sinif_dersleri ("
    "sinif_id INTEGER, "
    "ders_id INTEGER, "
    "ortak_sinav INTEGER DEFAULT 1, "
    "FOREIGN KEY(sinif_id) REFERENCES siniflar(id) ON DELETE CASCADE, "
    "FOREIGN KEY(ders_id) REFERENCES dersler(id) ON DELETE CASCADE, "
    "UNIQUE(sinif_id, ders_id))";
const char* const SQL_DAGITIM_AYARLARI =
    "CREATE TABLE IF NOT EXISTS dagitim_ayarlari ("
    "ayar_adi TEXT PRIMARY KEY, "
    "deger TEXT)";
const char* const SQL_SINAV_PROGRAMLARI =
    "CREATE TABLE IF NOT EXISTS sinav_programlari ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "program_adi TEXT UNIQUE NOT NULL, "
    "olusturma_tarihi TEXT)";
const char* const SQL_KISISEL_SABLONLAR =
    "CREATE TABLE IF NOT EXISTS kisisel_sinav_sablonlari ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "dagitim_adi TEXT, "
    "ders_adi TEXT, "
    "pdf_yolu TEXT, "
    "ogr_kutu TEXT, "
    "sinav_kutu TEXT)";
const char* const SQL_GECMIS_DAGITIMLAR =
    "CREATE TABLE IF NOT EXISTS gecmis_dagitimlar ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "kayit_adi TEXT UNIQUE NOT NULL, "
    "tarih TEXT, "
    "dagitim_verisi TEXT)";

// Bu programın dosyalarının taşıyabileceği tablolar ve sütunları (yukarıdaki
// kuruluşlar ve sütun eklemeleri; biri değişirse bu liste de değişir):
// `kurulus` tablo kurulurken gelen sütunlar, `eklenen` eski sürümlerin
// dosyalarına sonradan eklenen ve o dosyalarda bulunmayabilen sütunlar.
struct SemaTablosu {
    const char* ad;
    std::initializer_list<const char*> kurulus;
    std::initializer_list<const char*> eklenen;
};
const SemaTablosu SEMA[] = {
    {"siniflar", {"id", "sinif_adi"}, {}},
    {"ogrenciler", {"id", "okul_no", "adi_soyadi", "cinsiyet", "sinif_id", "ozel_durum", "sinav_dersi"}, {}},
    {"salonlar", {"id", "salon_adi", "satir_sayisi", "sutun_sayisi"}, {}},
    {"salon_siralar", {"id", "salon_id", "satir", "sutun", "durum"}, {}},
    {"ogretmenler", {"id", "adi_soyadi"}, {"unvan"}},
    {"ogretmen_program", {"id", "ogretmen_id", "gun", "ders_saati", "sinif_adi"}, {}},
    {"dersler", {"id", "ders_adi", "zorluk"}, {"ortak_sinav"}},
    {"sinif_dersleri", {"sinif_id", "ders_id"}, {"ortak_sinav"}},
    {"dagitim_ayarlari", {"ayar_adi", "deger"}, {}},
    {"sinav_programlari", {"id", "program_adi", "olusturma_tarihi"}, {}},
    {"sinav_programi_detay", {"id", "program_id", "tarih", "saat", "ders_adi", "zorluk"}, {"siniflar"}},
    {"kisisel_sinav_sablonlari", {"id", "dagitim_adi", "ders_adi", "pdf_yolu", "ogr_kutu", "sinav_kutu"}, {}},
    {"gecmis_dagitimlar", {"id", "kayit_adi", "tarih", "dagitim_verisi"}, {}},
};

// Korumalı sütun eklemelerinin tek kaynağı.
const char* ekleme_sql(SutunEklemesi e) {
    switch (e) {
        case SutunEklemesi::OgretmenUnvani: return "ALTER TABLE ogretmenler ADD COLUMN unvan TEXT DEFAULT 'Öğretmen'";
        case SutunEklemesi::DersSinavBayragi: return "ALTER TABLE dersler ADD COLUMN ortak_sinav INTEGER DEFAULT 1";
        case SutunEklemesi::MufredatSinavBayragi:
            return "ALTER TABLE sinif_dersleri ADD COLUMN ortak_sinav INTEGER DEFAULT 1";
        case SutunEklemesi::ProgramDetaySiniflari: return "ALTER TABLE sinav_programi_detay ADD COLUMN siniflar TEXT";
    }
    return "";
}

}  // namespace

void sutun_eklemelerini_uygula(std::initializer_list<SutunEklemesi> eklemeler) noexcept {
    try {
        vt::Baglanti db;
        for (SutunEklemesi e : eklemeler) db.dene(ekleme_sql(e));
    } catch (...) {
        // Açılışta kurulum aynı eklemeleri zaten yapar; burada sessiz kalınır.
    }
}

const char* const SQL_SINAV_PROGRAMI_DETAY =
    "CREATE TABLE IF NOT EXISTS sinav_programi_detay ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "program_id INTEGER, "
    "tarih TEXT, "
    "saat TEXT, "
    "siniflar TEXT, "
    "ders_adi TEXT, "
    "zorluk INTEGER, "
    "FOREIGN KEY(program_id) REFERENCES sinav_programlari(id) ON DELETE CASCADE)";

void takvim_detay_tablosunu_hazirla() noexcept {
    try {
        vt::Baglanti db;
        db.calistir(SQL_SINAV_PROGRAMI_DETAY);
    } catch (...) {
        // Açılışta kurulum aynı adımı zaten yapar; burada sessiz kalınır.
    }
    sutun_eklemelerini_uygula({SutunEklemesi::ProgramDetaySiniflari});
}

void veritabanini_hazirla() {
    vt::Baglanti db;
    db.calistir(SQL_SINIFLAR);
    db.calistir(SQL_OGRENCILER);
    db.calistir(SQL_SALONLAR);
    db.calistir(SQL_SALON_SIRALAR);
    db.calistir(SQL_OGRETMENLER);
    db.dene(ekleme_sql(SutunEklemesi::OgretmenUnvani));
    db.calistir(SQL_OGRETMEN_PROGRAM);
    db.calistir(SQL_DERSLER);
    db.dene(ekleme_sql(SutunEklemesi::DersSinavBayragi));
    db.calistir(SQL_SINIF_DERSLERI);
    db.dene(ekleme_sql(SutunEklemesi::MufredatSinavBayragi));
    db.calistir(SQL_DAGITIM_AYARLARI);
    db.calistir(SQL_SINAV_PROGRAMLARI);
    db.calistir(SQL_SINAV_PROGRAMI_DETAY);
    db.dene(ekleme_sql(SutunEklemesi::ProgramDetaySiniflari));
    db.calistir(SQL_KISISEL_SABLONLAR);
    db.calistir(SQL_GECMIS_DAGITIMLAR);

    auto sayi = db.tek_deger("SELECT COUNT(*) FROM salonlar");
    if (sayi && sayi->tam() == 0) {
        db.islem_baslat();
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, ?, ?)",
                    {"Salon-1", 7, 3});
        const long long salon_id = db.son_eklenen_id();
        auto ekle = db.hazirla("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)");
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 3; ++c) {
                ekle.sifirla();
                ekle.hepsini_bagla({salon_id, r, c, r == 6 ? DURUM_BOS : DURUM_CIFTLI});
                ekle.adim();
            }
        }
    }
    db.onayla();
    std::cout << "Veri tabanı mimarisi başarıyla güncellendi ve hazırlandı!" << std::endl;
}

std::string ayar_getir(const std::string& ayar_adi, const std::string& varsayilan) {
    vt::Baglanti db;
    auto d = db.tek_deger("SELECT deger FROM dagitim_ayarlari WHERE ayar_adi = ?", {ayar_adi});
    if (!d) return varsayilan;
    return d->metin();
}

void ayar_kaydet(const std::string& ayar_adi, const std::string& deger) {
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("INSERT OR REPLACE INTO dagitim_ayarlari (ayar_adi, deger) VALUES (?, ?)", {ayar_adi, deger});
    db.onayla();
}

void ayar_kaydet(const std::string& ayar_adi, const char* deger) { ayar_kaydet(ayar_adi, std::string(deger)); }
void ayar_kaydet(const std::string& ayar_adi, bool deger) { ayar_kaydet(ayar_adi, std::string(deger ? "True" : "False")); }
void ayar_kaydet(const std::string& ayar_adi, long long deger) { ayar_kaydet(ayar_adi, std::to_string(deger)); }
void ayar_kaydet(const std::string& ayar_adi, int deger) { ayar_kaydet(ayar_adi, std::to_string(deger)); }
void ayar_kaydet(const std::string& ayar_adi, double deger) { ayar_kaydet(ayar_adi, vt::ondalik_metni(deger)); }

std::vector<SalonListeKaydi> siniflari_getir() {
    vt::Baglanti db;
    std::vector<SalonListeKaydi> liste;
    for (const auto& s : db.sorgula("SELECT id, salon_adi FROM salonlar ORDER BY salon_adi ASC"))
        liste.push_back({s[0].tam(), s[1].metin()});
    return liste;
}

std::vector<SiraSatiri> sinif_salon_getir(long long salon_id) {
    vt::Baglanti db;
    std::vector<SiraSatiri> liste;
    for (const auto& s : db.sorgula("SELECT satir, sutun, durum FROM salon_siralar WHERE salon_id = ?", {salon_id}))
        liste.push_back({static_cast<int>(s[0].tam()), static_cast<int>(s[1].tam()), s[2].metin()});
    return liste;
}

void salon_planini_kaydet(long long salon_id, const std::vector<std::vector<SiraKoltuk>>& grid_matrisi) {
    vt::Baglanti db;
    db.islem_baslat();
    auto ekle = db.hazirla(
        "INSERT OR REPLACE INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)");
    for (size_t r = 0; r < grid_matrisi.size(); ++r) {
        for (size_t c = 0; c < grid_matrisi[r].size(); ++c) {
            ekle.sifirla();
            ekle.hepsini_bagla({salon_id, static_cast<long long>(r), static_cast<long long>(c),
                                grid_matrisi[r][c].durum});
            ekle.adim();
        }
    }
    db.onayla();
}

namespace {

// Tablonun sütun adları; tablo yoksa boş.
std::vector<std::string> sutunlar(vt::Baglanti& db, const std::string& tablo) {
    std::vector<std::string> v;
    for (const auto& r : db.sorgula("SELECT name FROM pragma_table_info(?)", {tablo})) v.push_back(r[0].metin());
    return v;
}

}  // namespace

SemaKimligi sema_kimligi(vt::Baglanti& db, std::string* neden) {
    auto yabanci = [&](std::string n) {
        if (neden) *neden = std::move(n);
        return SemaKimligi::Yabanci;
    };
    // SQLite adları büyük-küçük harf ayırmaz: karşılaştırma küçük harfle.
    auto kucuk = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    const auto nesneler = db.sorgula(
        "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view', 'trigger') "
        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    if (nesneler.empty()) return SemaKimligi::Bos;
    std::vector<std::string> tablolar;
    for (const auto& n : nesneler) {
        const std::string tur = n[0].metin();
        const std::string ad = n[1].metin();
        if (tur != "table") return yabanci(std::string(tur == "view" ? "görünüm: " : "tetikleyici: ") + ad);
        const std::string k = kucuk(ad);
        const auto t = std::find_if(std::begin(SEMA), std::end(SEMA), [&](const SemaTablosu& s) { return k == s.ad; });
        if (t == std::end(SEMA)) return yabanci("tanınmayan tablo: " + ad);
        std::vector<std::string> var;
        for (const auto& r : db.sorgula("SELECT name FROM pragma_table_info(?)", {ad})) var.push_back(kucuk(r[0].metin()));
        auto iceriyor = [](std::initializer_list<const char*> l, const std::string& s) {
            return std::find_if(l.begin(), l.end(), [&](const char* x) { return s == x; }) != l.end();
        };
        for (const auto& s : var)
            if (!iceriyor(t->kurulus, s) && !iceriyor(t->eklenen, s))
                return yabanci("tanınmayan sütun: " + ad + "." + s);
        for (const char* s : t->kurulus)
            if (std::find(var.begin(), var.end(), s) == var.end()) return yabanci("eksik sütun: " + ad + "." + s);
        tablolar.push_back(k);
    }
    auto var_mi = [&](const char* t) { return std::find(tablolar.begin(), tablolar.end(), t) != tablolar.end(); };
    if (var_mi("siniflar") && var_mi("ogrenciler") && var_mi("salonlar")) return SemaKimligi::Program;
    // Hazırlık siniflar ile başlar: o yoksa dosya bu programın değildir.
    if (!var_mi("siniflar")) return yabanci("siniflar tablosu yok");
    return SemaKimligi::Yarim;
}

bool okul_verisi_var(vt::Baglanti& db) {
    static const char* const TABLOLAR[] = {"siniflar",          "ogrenciler",   "ogretmenler",
                                           "ogretmen_program",  "dersler",      "sinif_dersleri",
                                           "sinav_programlari", "sinav_programi_detay",
                                           "kisisel_sinav_sablonlari", "gecmis_dagitimlar"};
    for (const char* t : TABLOLAR) {
        if (sutunlar(db, t).empty()) continue;
        if (db.tam_sayi("SELECT EXISTS (SELECT 1 FROM " + vt::tanimlayici(t) + ")") != 0) return true;
    }
    if (!sutunlar(db, "salonlar").empty())
        for (const auto& r : db.sorgula("SELECT salon_adi FROM salonlar"))
            if (!sablon_salon_mu(r[0].metin())) return true;
    return false;
}

bool sablon_salon_mu(std::string_view salon_adi) {
    std::string s = sade_lower(salon_adi);
    std::string sade;
    sade.reserve(s.size());
    for (char ch : s)
        if (ch != ' ' && ch != '-') sade += ch;
    return sade == "salon1";
}
