/*
 * Creates and upgrades the program's SQLite schema, stores key-value settings and exam-room seat
 * plans, and judges whether an opened file belongs to this program. TABLOLAR and EKLEMELER are the
 * single source for both jobs. veritabanini_hazirla runs each CREATE text and then tries that
 * table's column additions. bugunku_sema builds the same tables in an in-memory database to learn
 * the expected columns, which sema_kimligi checks a file against. Public functions open their own
 * vt::Baglanti, and the writing ones begin a transaction and commit once. A default room is seeded
 * only when salonlar has no rows.
 */
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include "veritabani/kayit_merkezi/veritabani.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string_view>

namespace {

// Tabloların kuruluşları. Saklanan şema bu metinlerdir: değişirse yeni
// dosyaların sqlite_master'ı da değişir.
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

// Tabloların tek listesi, kuruluş sırasıyla: kurulum bunları sırayla
// çalıştırır, kimlik denetimi bugünkü şemayı bunlardan kurar.
struct TabloKurulusu {
    const char* ad;
    const char* sql;
};
// Referenced tables come before the tables that point to them, for example siniflar before
// ogrenciler and salonlar before salon_siralar. bugunku_sema walks the tables in this same order.
const TabloKurulusu TABLOLAR[] = {
    {"siniflar", SQL_SINIFLAR},
    {"ogrenciler", SQL_OGRENCILER},
    {"salonlar", SQL_SALONLAR},
    {"salon_siralar", SQL_SALON_SIRALAR},
    {"ogretmenler", SQL_OGRETMENLER},
    {"ogretmen_program", SQL_OGRETMEN_PROGRAM},
    {"dersler", SQL_DERSLER},
    {"sinif_dersleri", SQL_SINIF_DERSLERI},
    {"dagitim_ayarlari", SQL_DAGITIM_AYARLARI},
    {"sinav_programlari", SQL_SINAV_PROGRAMLARI},
    {"sinav_programi_detay", SQL_SINAV_PROGRAMI_DETAY},
    {"kisisel_sinav_sablonlari", SQL_KISISEL_SABLONLAR},
    {"gecmis_dagitimlar", SQL_GECMIS_DAGITIMLAR},
};

// Eski sürümlerin dosyalarına sonradan eklenen sütunlar (bugünkü kuruluşta
// zaten vardırlar): kurulum her birini kendi tablosundan hemen sonra dener;
// kimlik denetimi bunların eksikliğini eski sürümün dosyası sayar.
struct EklemeTanimi {
    SutunEklemesi tur;
    const char* tablo;
    const char* sutun;
    const char* tanim;
};
// Every column listed here must also appear in its table's CREATE text. Otherwise bugunku_sema
// throws logic_error, so adding a column means changing both places.
const EklemeTanimi EKLEMELER[] = {
    {SutunEklemesi::OgretmenUnvani, "ogretmenler", "unvan", "TEXT DEFAULT 'Öğretmen'"},
    {SutunEklemesi::DersSinavBayragi, "dersler", "ortak_sinav", "INTEGER DEFAULT 1"},
    {SutunEklemesi::MufredatSinavBayragi, "sinif_dersleri", "ortak_sinav", "INTEGER DEFAULT 1"},
    {SutunEklemesi::ProgramDetaySiniflari, "sinav_programi_detay", "siniflar", "TEXT"},
};

std::string ekleme_sql(const EklemeTanimi& e) {
    return std::string("ALTER TABLE ") + e.tablo + " ADD COLUMN " + e.sutun + " " + e.tanim;
}

// A kind not found in EKLEMELER yields an empty string.
std::string ekleme_sql(SutunEklemesi tur) {
    for (const auto& e : EKLEMELER)
        if (e.tur == tur) return ekleme_sql(e);
    return {};
}

}  // namespace

// noexcept together with a catch-all means that failing to open the database or run an addition
// never reaches the caller.
void sutun_eklemelerini_uygula(std::initializer_list<SutunEklemesi> eklemeler) noexcept {
    try {
        vt::Baglanti db;
        for (SutunEklemesi e : eklemeler) db.dene(ekleme_sql(e));
    } catch (...) {
        // Açılışta kurulum aynı eklemeleri zaten yapar; burada sessiz kalınır.
    }
}

// The table is created before its column addition runs, because an ALTER on a missing table would
// fail. On a current file, CREATE IF NOT EXISTS leaves the table unchanged.
void takvim_detay_tablosunu_hazirla() noexcept {
    try {
        vt::Baglanti db;
        db.calistir(SQL_SINAV_PROGRAMI_DETAY);
    } catch (...) {
        // Açılışta kurulum aynı adımı zaten yapar; burada sessiz kalınır.
    }
    sutun_eklemelerini_uygula({SutunEklemesi::ProgramDetaySiniflari});
}

// Every CREATE uses IF NOT EXISTS, so running this again on an existing file is harmless. Each
// column addition is tried right after its own table is ensured.
void veritabanini_hazirla() {
    vt::Baglanti db;
    for (const auto& t : TABLOLAR) {
        db.calistir(t.sql);
        for (const auto& e : EKLEMELER)
            if (std::string_view(e.tablo) == t.ad) db.dene(ekleme_sql(e));
    }

    // Seeding happens only when the count reads exactly zero. Any existing room, even a renamed
    // one, prevents it.
    auto sayi = db.tek_deger("SELECT COUNT(*) FROM salonlar");
    if (sayi && sayi->tam() == 0) {
        db.islem_baslat();
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, ?, ?)",
                    {"Salon-1", 7, 3});
        const long long salon_id = db.son_eklenen_id();
        auto ekle = db.hazirla("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)");
        // Fills 7 rows by 3 columns, 21 seats, with 0-based positions that match satir_sayisi 7
        // and sutun_sayisi 3. Only the last row, r == 6, is marked DURUM_BOS.
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 3; ++c) {
                // The statement is reset before each new binding so that the same prepared insert
                // can be stepped again.
                ekle.sifirla();
                ekle.hepsini_bagla({salon_id, r, c, r == 6 ? DURUM_BOS : DURUM_CIFTLI});
                ekle.adim();
            }
        }
    }
    db.onayla();
    std::cout << "Veri tabanı mimarisi başarıyla güncellendi ve hazırlandı!" << std::endl;
}

// When no row exists, varsayilan is returned. Otherwise the stored value comes back as text, so
// booleans read as "True" or "False".
std::string ayar_getir(const std::string& ayar_adi, const std::string& varsayilan) {
    vt::Baglanti db;
    auto d = db.tek_deger("SELECT deger FROM dagitim_ayarlari WHERE ayar_adi = ?", {ayar_adi});
    if (!d) return varsayilan;
    return d->metin();
}

void ayar_kaydet(const std::string& ayar_adi, const std::string& deger) {
    vt::Baglanti db;
    db.islem_baslat();
    // ayar_adi is the primary key, so saving an existing name replaces its value instead of adding
    // a row.
    db.calistir("INSERT OR REPLACE INTO dagitim_ayarlari (ayar_adi, deger) VALUES (?, ?)", {ayar_adi, deger});
    db.onayla();
}

void ayar_kaydet(const std::string& ayar_adi, const char* deger) { ayar_kaydet(ayar_adi, std::string(deger)); }
// Booleans are stored as the exact strings "True" and "False", and readers must compare against
// those.
void ayar_kaydet(const std::string& ayar_adi, bool deger) { ayar_kaydet(ayar_adi, std::string(deger ? "True" : "False")); }
void ayar_kaydet(const std::string& ayar_adi, long long deger) { ayar_kaydet(ayar_adi, std::to_string(deger)); }
void ayar_kaydet(const std::string& ayar_adi, int deger) { ayar_kaydet(ayar_adi, std::to_string(deger)); }
void ayar_kaydet(const std::string& ayar_adi, double deger) { ayar_kaydet(ayar_adi, vt::ondalik_metni(deger)); }

// Reads id and salon_adi from salonlar, sorted by salon_adi in ascending order.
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

// Each cell is written with INSERT OR REPLACE on UNIQUE(salon_id, satir, sutun), so existing cells
// are overwritten. Cells outside the new grid stay as they were. Rows may differ in length,
// because each row uses its own size. Everything is committed in one transaction.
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
    // The table name is bound as a parameter. A missing table gives no rows, which okul_verisi_var
    // uses as an existence test.
    for (const auto& r : db.sorgula("SELECT name FROM pragma_table_info(?)", {tablo})) v.push_back(r[0].metin());
    return v;
}

// Bu programın dosyalarının taşıyabileceği bir tablo: `kurulus` tablo
// kurulurken gelen sütunlar, `eklenen` eski sürümlerin dosyalarına sonradan
// eklenen ve o dosyalarda bulunmayabilen sütunlar.
struct SemaTablosu {
    std::string ad;
    std::vector<std::string> kurulus;
    std::vector<std::string> eklenen;
};

// Bugünkü şema, kurulumun kendi CREATE ifadelerinden: bellekte boş bir
// veritabanında kurulur, sütunları oradan okunur.
std::vector<SemaTablosu> bugunku_sema() {
    // An in-memory database keeps the real file untouched. The schema is derived from the same
    // CREATE texts that the setup runs.
    vt::Baglanti db(":memory:");
    for (const auto& t : TABLOLAR) db.calistir(t.sql);
    std::vector<SemaTablosu> sema;
    for (const auto& t : TABLOLAR) {
        SemaTablosu s{t.ad, {}, {}};
        for (const auto& e : EKLEMELER)
            if (std::string_view(e.tablo) == t.ad) s.eklenen.emplace_back(e.sutun);
        std::vector<std::string> hepsi = sutunlar(db, t.ad);
        // These checks catch mismatches between TABLOLAR and EKLEMELER and throw logic_error when
        // there is one.
        for (const auto& e : s.eklenen)
            if (std::find(hepsi.begin(), hepsi.end(), e) == hepsi.end())
                throw std::logic_error("sütun eklemesi kuruluşta yok: " + s.ad + "." + e);
        // Splits the columns. For ogretmenler, hepsi is {id, adi_soyadi, unvan} and eklenen is
        // {unvan}, so kurulus becomes {id, adi_soyadi}.
        for (auto& a : hepsi)
            if (std::find(s.eklenen.begin(), s.eklenen.end(), a) == s.eklenen.end()) s.kurulus.push_back(std::move(a));
        if (s.kurulus.empty()) throw std::logic_error("kuruluşu olmayan tablo: " + s.ad);
        sema.push_back(std::move(s));
    }
    return sema;
}

const std::vector<SemaTablosu>& sema() {
    // Built once, on the first call, and reused afterwards. C++ makes this static initialization
    // thread-safe.
    static const std::vector<SemaTablosu> s = bugunku_sema();
    return s;
}

// SQLite adları büyük-küçük harf ayırmaz: karşılaştırma küçük harfle.
std::string kucuk(std::string s) {
    // Only ASCII letters are folded, which is enough for the table and column names compared here.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool iceriyor(const std::vector<std::string>& l, const std::string& s) {
    return std::find(l.begin(), l.end(), s) != l.end();
}

// Bir tablonun sütunları bu programın mı: hepsi görünür (hesaplanan ya da
// gizli değil) ve tabloda bulunmuş; kuruluş sütunlarının hepsi var. Değilse
// nedeni, bizimse boş.
std::string sutun_yargisi(vt::Baglanti& db, const std::string& ad, const SemaTablosu& t) {
    std::vector<std::string> var;
    // table_xinfo also lists hidden columns. A nonzero hidden value, such as a generated column,
    // makes the file foreign. Names are lowercased for comparison, but messages show the original
    // name.
    for (const auto& r : db.sorgula("SELECT name, hidden FROM pragma_table_xinfo(?)", {ad})) {
        const std::string s = kucuk(r[0].metin());
        if (r[1].tam() != 0) return "hesaplanan sütun: " + ad + "." + r[0].metin();
        if (!iceriyor(t.kurulus, s) && !iceriyor(t.eklenen, s)) return "tanınmayan sütun: " + ad + "." + r[0].metin();
        var.push_back(s);
    }
    // Added columns may be missing, as in an old dersler without ortak_sinav, which still passes.
    // Every creation column must be present.
    for (const auto& s : t.kurulus)
        if (!iceriyor(var, s)) return "eksik sütun: " + ad + "." + s;
    return {};
}

// Elle kurulmuş bir dizin bu programın dosyalarında bulunabilecek türden mi:
// tablolarımızdan birinin sütunlarına, SQLite'ın kendi sıralamalarıyla,
// koşulsuz ve tekliği zorlamadan. İfade, koşul, teklik ya da başka bir
// sıralama bu programın bilmediği bir kural getirir (yazmaları reddeder ya
// da bu programda olmayan bir işlevi ister).
bool dizin_bizim_mi(vt::Baglanti& db, const std::string& ad, const std::string& tablo) {
    // Exactly one index with this name must exist on the table, and it must be neither unique nor
    // partial.
    const auto liste =
        db.sorgula("SELECT \"unique\", partial FROM pragma_index_list(?) WHERE name = ?", {tablo, ad});
    if (liste.size() != 1 || liste[0][0].tam() != 0 || liste[0][1].tam() != 0) return false;
    // key = 1 skips the rowid entry that every index carries. A negative cid means the key is an
    // expression or the rowid, and such an index is rejected.
    for (const auto& r : db.sorgula("SELECT cid, coll FROM pragma_index_xinfo(?) WHERE key = 1", {ad})) {
        const std::string sira = kucuk(r[1].metin());
        if (r[0].tam() < 0 || (sira != "binary" && sira != "nocase" && sira != "rtrim")) return false;
    }
    return true;
}

}  // namespace

// neden is optional and is written only when the result is Yabanci.
SemaKimligi sema_kimligi(vt::Baglanti& db, std::string* neden) {
    auto yabanci = [&](std::string n) {
        if (neden) *neden = std::move(n);
        return SemaKimligi::Yabanci;
    };
    // Önce tablolar, görünümler ve tetikleyiciler; dizinler tablolarından sonra.
    // SQLite'ın kendi nesneleri (sqlite_sequence, kısıtların kendiliğinden
    // dizinleri) yargıya girmez.
    const auto nesneler = db.sorgula(
        "SELECT type, name, tbl_name, sql, rootpage FROM sqlite_master WHERE type IN ('table', 'view', 'trigger', "
        "'index') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type = 'index', rowid");
    // A file without any user-made objects is a new, empty database.
    if (nesneler.empty()) return SemaKimligi::Bos;
    std::vector<std::string> tablolar;
    for (const auto& n : nesneler) {
        const std::string tur = n[0].metin();
        const std::string ad = n[1].metin();
        if (tur == "view") return yabanci("görünüm: " + ad);
        if (tur == "trigger") return yabanci("tetikleyici: " + ad);
        if (tur == "index") {
            // Because of the ORDER BY, every accepted table is already in tablolar when an index
            // is checked. The index's table name is lowercased to match.
            if (!iceriyor(tablolar, kucuk(n[2].metin())) || !dizin_bizim_mi(db, ad, n[2].metin()))
                return yabanci("tanınmayan dizin: " + ad);
            continue;
        }
        // Sanal tablonun sayfası yoktur; sütunları bir eklentinin elindedir.
        if (n[4].tam() == 0 || kucuk(n[3].metin()).starts_with("create virtual"))
            return yabanci("sanal tablo: " + ad);
        const std::string k = kucuk(ad);
        // The names in sema() are all lowercase, so a table stored as "SINIFLAR" still matches.
        const auto t = std::find_if(sema().begin(), sema().end(), [&](const SemaTablosu& s) { return k == s.ad; });
        if (t == sema().end()) return yabanci("tanınmayan tablo: " + ad);
        if (std::string y = sutun_yargisi(db, ad, *t); !y.empty()) return yabanci(std::move(y));
        tablolar.push_back(k);
    }
    auto var_mi = [&](const char* t) { return iceriyor(tablolar, t); };
    // When siniflar exists but ogrenciler or salonlar does not, the result is Yarim. For example,
    // a file with only siniflar and dersler is Yarim.
    if (var_mi("siniflar") && var_mi("ogrenciler") && var_mi("salonlar")) return SemaKimligi::Program;
    // Hazırlık siniflar ile başlar: o yoksa dosya bu programın değildir.
    if (!var_mi("siniflar")) return yabanci("siniflar tablosu yok");
    return SemaKimligi::Yarim;
}

// Missing tables are skipped. Rooms count only when they are not the seeded template.
// dagitim_ayarlari and salon_siralar are not checked, so settings and seats alone never count as
// school data.
bool okul_verisi_var(vt::Baglanti& db) {
    static const char* const VERI_TABLOLARI[] = {"siniflar",          "ogrenciler",   "ogretmenler",
                                                 "ogretmen_program",  "dersler",      "sinif_dersleri",
                                                 "sinav_programlari", "sinav_programi_detay",
                                                 "kisisel_sinav_sablonlari", "gecmis_dagitimlar"};
    for (const char* t : VERI_TABLOLARI) {
        if (sutunlar(db, t).empty()) continue;
        // The table name is concatenated into the SQL text, so it is quoted through tanimlayici.
        if (db.tam_sayi("SELECT EXISTS (SELECT 1 FROM " + vt::tanimlayici(t) + ")") != 0) return true;
    }
    if (!sutunlar(db, "salonlar").empty())
        for (const auto& r : db.sorgula("SELECT salon_adi FROM salonlar"))
            if (!sablon_salon_mu(r[0].metin())) return true;
    return false;
}

// Lowercases the name with sade_lower, then drops spaces and hyphens. "Salon-1", "salon 1" and
// "SALON1" all become "salon1" and match, while "Salon-2" does not.
bool sablon_salon_mu(std::string_view salon_adi) {
    std::string s = sade_lower(salon_adi);
    std::string sade;
    sade.reserve(s.size());
    for (char ch : s)
        if (ch != ' ' && ch != '-') sade += ch;
    return sade == "salon1";
}
