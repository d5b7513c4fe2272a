/*
 * Database side of the placement screens. Each method opens its own vt::Baglanti, reads lists of
 * programs, sessions, classes, salons and past distributions, and writes or deletes rows of
 * gecmis_dagitimlar. Writes of several statements share one transaction that is committed only at
 * the end. The DagitimKaydi helpers fetch the stored dagitim_verisi text and pass it to
 * DagitimKaydi::metinden, or write back its metin(). gozetmenleri_yerlestir fills each
 * non-template salon's gozetmen from the teacher timetable by matching normalised day and class
 * names. The free helpers derive the day and hour from a record name and turn session rows into a
 * basket of class lists and course records.
 */
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"

#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/salon_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"
#include "veritabani/sablon_kayitlari/sablon_kayitlari.h"

#include <QChar>
#include <QList>
#include <QString>

#include <charconv>
#include <chrono>
#include <iostream>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// A null column gives nullopt instead of whatever tam() returns for it.
std::optional<long long> tam_ya_da_bos(const vt::Deger& d) {
    if (d.bos_mu()) return std::nullopt;
    return d.tam();
}

// Boşlukları kırpılmış tam sayı; isteğe bağlı işaret, ardından yalnız rakamlar.
std::optional<long long> tam_sayi_oku(std::string_view metin) {
    // Surrounding blanks are trimmed first.
    std::string s = kirp(metin);
    std::string_view v = s;
    // from_chars accepts '-' but not '+', so one leading '+' is dropped here. A lone "+" then
    // becomes empty and is rejected.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return std::nullopt;
    long long sonuc = 0;
    auto [son, hata] = std::from_chars(v.data(), v.data() + v.size(), sonuc);
    // Trailing characters or overflow also give nullopt, e.g. "12a".
    if (hata != std::errc() || son != v.data() + v.size()) return std::nullopt;
    return sonuc;
}

// Sunday comes first, so weekday::c_encoding (0 = Sunday) indexes this array directly.
const char* const GUN_ADLARI[] = {"PAZAR", "PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA", "CUMARTESİ"};

// Accepts ASCII digits only, with the length within [en_az, en_cok].
bool rakamlar_mi(std::string_view s, size_t en_az, size_t en_cok) {
    if (s.size() < en_az || s.size() > en_cok) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- okumalar

std::vector<ProgramSatiri> YerlesimKayitlari::get_program_listesi() {
    vt::Baglanti db;
    std::vector<ProgramSatiri> liste;
    // Newest first.
    for (const auto& s : db.sorgula("SELECT id, program_adi FROM sinav_programlari ORDER BY id DESC"))
        liste.push_back({s[0].tam(), s[1].metin()});
    return liste;
}

std::vector<OturumSatiri> YerlesimKayitlari::get_oturumlar(long long prog_id) {
    vt::Baglanti db;
    std::vector<OturumSatiri> liste;
    // Her (tarih, saat) çifti bir kez, ilk saklanan satırının sırasında.
    for (const auto& s : db.sorgula("SELECT tarih, saat FROM sinav_programi_detay WHERE program_id = ? "
                                    "GROUP BY tarih, saat ORDER BY MIN(id)",
                                    {prog_id}))
        liste.push_back({s[0].metin(), s[1].metin()});
    return liste;
}

std::vector<OturumKalemi> YerlesimKayitlari::get_oturum_detay(long long prog_id, const std::string& tarih,
                                                               const std::string& saat) {
    // Items of one session in stored order; a null zorluk becomes nullopt through tam_ya_da_bos.
    vt::Baglanti db;
    std::vector<OturumKalemi> liste;
    for (const auto& s : db.sorgula("SELECT siniflar, ders_adi, zorluk FROM sinav_programi_detay "
                                    "WHERE program_id = ? AND tarih = ? AND saat = ? ORDER BY id",
                                    {prog_id, tarih, saat}))
        liste.push_back({s[0].metin(), s[1].metin(), tam_ya_da_bos(s[2])});
    return liste;
}

ArayuzTemelVerileri YerlesimKayitlari::get_arayuz_temel_verileri() {
    vt::Baglanti db;
    ArayuzTemelVerileri v;

    // All four lists come from one connection.
    v.siniflar = ogrenci_kayitlari::siniflar(db);
    v.salonlar = salon_kayitlari::salonlar_id_sirasiyla(db);

    v.dersler = ders_kayitlari::dersleri_getir(db, ders_kayitlari::Sira::Kimlik);
    v.yerel_dahil_dersler = ders_kayitlari::sinava_dahil_yerel_dersler(db);
    return v;
}

bool YerlesimKayitlari::check_sinif_mufredati(const std::string& sinif_adi, long long ders_id) {
    vt::Baglanti db;
    // An unknown class name gives false, as does any curriculum state other than Ortak.
    const auto sinif_id = ogrenci_kayitlari::sinif_id_bul(db, sinif_adi);
    if (!sinif_id) return false;
    return ders_kayitlari::mufredat_durumu(db, *sinif_id, ders_id) == ders_kayitlari::MufredatDurumu::Ortak;
}

DagitimGirdileri YerlesimKayitlari::dagitim_icin_verileri_getir(const std::string& kayit_adi,
                                                                 const std::vector<std::string>& secili_salon_adlari) {
    vt::Baglanti db;
    DagitimGirdileri g;

    // eski_id is set only when a record with this name already exists.
    if (auto id = db.tek_deger("SELECT id FROM gecmis_dagitimlar WHERE kayit_adi = ?", {kayit_adi}))
        g.eski_id = id->tam();

    g.ham_ogrenciler = ogrenci_kayitlari::sinava_girecek_ogrenciler(db);

    // Salons keep the caller's selection order. Names with no row are skipped, so g.salonlar can
    // be shorter than the selection.
    for (const auto& ad : secili_salon_adlari) {
        const auto salon_id = salon_kayitlari::salon_id_bul(db, ad);
        if (!salon_id) continue;   // silinmiş salon: sessizce atlanır
        SalonKaydi salon{ad, {}};
        for (const auto& sira : salon_kayitlari::salon_siralari(db, *salon_id))
            salon.siralar.push_back({sira.satir, sira.sutun, sira.durum});
        g.salonlar.push_back(std::move(salon));
    }
    return g;
}

long long YerlesimKayitlari::kayit_sayisi() {
    vt::Baglanti db;
    return db.tam_sayi("SELECT COUNT(*) FROM gecmis_dagitimlar");
}

std::vector<KayitBasligi> YerlesimKayitlari::kayit_listesi() {
    vt::Baglanti db;
    // A null name becomes an empty string.
    std::vector<KayitBasligi> liste;
    for (const auto& s : db.sorgula("SELECT id, kayit_adi FROM gecmis_dagitimlar ORDER BY id DESC"))
        liste.push_back({s[0].tam(), s[1].bos_mu() ? std::string() : s[1].metin()});
    return liste;
}

namespace {
// No row gives nullopt, and a row with null data gives an empty string; only the first row is
// read.
std::optional<std::string> veri_metni(const std::vector<vt::Satir>& satirlar) {
    if (satirlar.empty()) return std::nullopt;
    const vt::Deger& d = satirlar.front()[0];
    return d.bos_mu() ? std::string() : d.metin();
}
}  // namespace

std::optional<std::string> YerlesimKayitlari::dagitim_verisi_getir(long long kayit_id) {
    vt::Baglanti db;
    return veri_metni(db.sorgula("SELECT dagitim_verisi FROM gecmis_dagitimlar WHERE id = ?", {kayit_id}));
}

std::optional<std::string> YerlesimKayitlari::dagitim_verisi_adla_getir(const std::string& kayit_adi) {
    vt::Baglanti db;
    return veri_metni(db.sorgula("SELECT dagitim_verisi FROM gecmis_dagitimlar WHERE kayit_adi = ?", {kayit_adi}));
}

// ---------------------------------------------------------------- yazmalar

void YerlesimKayitlari::dagitim_verisini_guncelle(long long kayit_id, const std::string& json_verisi) {
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("UPDATE gecmis_dagitimlar SET dagitim_verisi = ? WHERE id = ?", {json_verisi, kayit_id});
    // Throwing before onayla leaves the transaction uncommitted, so an unknown id is reported as
    // an error with nothing changed.
    if (db.degisen_satir_sayisi() == 0) throw std::runtime_error("Dağıtım kaydı veritabanında bulunamadı.");
    db.onayla();
}

void YerlesimKayitlari::kaydi_sablonlariyla_sil(long long kayit_id) {
    vt::Baglanti db;
    db.islem_baslat();
    // The name is read before the delete because templates are removed by record name. A missing
    // or null name skips template deletion.
    const auto ad = db.tek_deger("SELECT kayit_adi FROM gecmis_dagitimlar WHERE id = ?", {kayit_id});
    db.calistir("DELETE FROM gecmis_dagitimlar WHERE id = ?", {kayit_id});
    if (ad && !ad->bos_mu()) sablon_kayitlari::dagitimin_sablonlarini_sil(db, ad->metin());
    db.onayla();
}

void YerlesimKayitlari::tum_kayitlari_sablonlariyla_sil() {
    vt::Baglanti db;
    db.islem_baslat();
    // Records and all templates are removed together in one transaction.
    db.calistir("DELETE FROM gecmis_dagitimlar");
    sablon_kayitlari::tum_sablonlari_sil(db);
    db.onayla();
}

void YerlesimKayitlari::eski_kaydi_sil(long long kayit_id) {
    vt::Baglanti db;
    db.islem_baslat();
    db.calistir("DELETE FROM gecmis_dagitimlar WHERE id = ?", {kayit_id});
    db.onayla();
}

void YerlesimKayitlari::dagitimi_kaydet(const std::string& kayit_adi, const std::string& tarih,
                                        const std::string& json_verisi) {
    vt::Baglanti db;
    db.islem_baslat();
    // Adds a row even if the name is already used; dagitimi_uzerine_kaydet replaces instead.
    db.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)",
                {kayit_adi, tarih, json_verisi});
    db.onayla();
}

long long YerlesimKayitlari::dagitimi_uzerine_kaydet(const std::string& kayit_adi, const std::string& tarih,
                                                     const std::string& json_verisi) {
    vt::Baglanti db;
    db.islem_baslat();
    // Every row with this name is removed before the insert, in the same transaction, and the id
    // of the new row is returned.
    db.calistir("DELETE FROM gecmis_dagitimlar WHERE kayit_adi = ?", {kayit_adi});
    db.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)",
                {kayit_adi, tarih, json_verisi});
    const long long yeni_id = db.son_eklenen_id();
    db.onayla();   // hata olursa bağlantı geri alır: eski kayıt yerinde kalır
    return yeni_id;
}

// ---------------------------------------------------------------- gözetmen

std::string YerlesimKayitlari::norm_sinif(std::string_view s_isim) {
    // Boşluk sayılan her karakter atılır (Unicode White_Space: sekme, satır
    // sonları, bölünmez ve ince boşluklar dahil); e-Okul dosyalarından gelen
    // adlarda bölünmez boşluk sık görülür.
    std::u32string k;
    // The text is upper-cased with Turkish rules before it is split into code points, and '/'
    // becomes '-'. Example: "09 / a" becomes "09-A" after this loop.
    for (const char32_t c : QString::fromStdString(tr_upper(s_isim)).toUcs4())
        if (!QChar::isSpace(c)) k.push_back(c == U'/' ? U'-' : c);
    std::string s = QString::fromUcs4(k.data(), static_cast<qsizetype>(k.size())).toStdString();
    // "09-A" -> "9-A", "09A" -> "9A": baştaki sıfır atılır.
    if (s.rfind("09", 0) == 0) s.erase(0, 1);
    // Continuing the example, the result is "9-A". Only a leading "09" loses its zero; "010-A" is
    // left as is.
    return s;
}

// The hour is the integer before the first '.' in saat, e.g. "4.1" gives 4, and a non-number
// throws into the catch below. Timetable rows for that hour are mapped by (day, class). Each
// non-template salon then gets the teacher found under (gun, salon name), or the placeholder.
Yerlesim& YerlesimKayitlari::gozetmenleri_yerlestir(Yerlesim& yerlesim, const std::string& gun,
                                                    const std::string& saat) {
    try {
        const auto nokta = saat.find('.');
        const std::string saat_metni = saat.substr(0, nokta);
        const auto ders_saati = tam_sayi_oku(saat_metni);
        if (!ders_saati) throw std::runtime_error("Ders saati bir sayı değil: '" + kirp(saat_metni) + "'");
        const std::string aranan_gun = kirp(tr_upper(gun));

        std::vector<vt::Satir> dersler;
        {
            // The connection is scoped so it closes before the matching work.
            vt::Baglanti db;
            dersler = db.sorgula(
                "SELECT p.gun, p.ders_saati, p.sinif_adi, o.adi_soyadi "
                "FROM ogretmen_program p JOIN ogretmenler o ON o.id = p.ogretmen_id "
                "WHERE p.ders_saati = ? ORDER BY p.id",
                {*ders_saati});
        }

        // (gün, sınıf) -> öğretmen; aynı anahtarda sonra saklanan satır geçerlidir.
        std::map<std::pair<std::string, std::string>, std::string> program_map;
        for (const auto& d : dersler) {
            const std::string d_gun = d[0].metin();
            const std::string d_sinif = d[2].metin();
            // Rows without a day or class are skipped. Keys use the same trimming and
            // normalisation as the lookup below, so "9/A" in the timetable matches a salon named
            // "9-A".
            if (d_gun.empty() || d_sinif.empty()) continue;
            program_map[{kirp(tr_upper(d_gun)), norm_sinif(d_sinif)}] = d[3].metin();
        }

        for (auto& salon : yerlesim) {
            if (sablon_salon_mu(salon.ad)) continue;
            const auto it = program_map.find({aranan_gun, norm_sinif(salon.ad)});
            // An empty teacher name also gives the placeholder.
            salon.gozetmen = (it != program_map.end() && !it->second.empty()) ? it->second : GOZETMEN_YER_TUTUCU;
        }
    } catch (const std::exception& e) {
        // On any error, every salon, template salons included, gets the placeholder, and the
        // function still returns normally.
        std::cout << "Gözetmen Atama Hatası: " << e.what() << std::endl;
        for (auto& salon : yerlesim) salon.gozetmen = GOZETMEN_YER_TUTUCU;
    }
    return yerlesim;
}

// ---------------------------------------------------------------- yardımcılar

std::string kayit_adindan_gun(std::string_view kayit_adi) {
    // Uses the part before " - " and expects day.month.year, with a 1 or 2 digit day and month and
    // a 4-digit year. Any other form, or an impossible date, falls back to GUN_ADLARI[1].
    std::string metin(kayit_adi);
    if (const auto ayirac = metin.find(" - "); ayirac != std::string::npos) metin = metin.substr(0, ayirac);
    metin = kirp(metin);

    const auto n1 = metin.find('.');
    const auto n2 = n1 == std::string::npos ? n1 : metin.find('.', n1 + 1);
    if (n2 == std::string::npos) return GUN_ADLARI[1];
    const std::string_view v = metin;
    const auto gun_p = v.substr(0, n1), ay_p = v.substr(n1 + 1, n2 - n1 - 1), yil_p = v.substr(n2 + 1);
    if (!rakamlar_mi(gun_p, 1, 2) || !rakamlar_mi(ay_p, 1, 2) || !rakamlar_mi(yil_p, 4, 4)) return GUN_ADLARI[1];

    using namespace std::chrono;
    // stoi and stoul cannot throw here, since the parts were already checked as short digit
    // strings.
    const year_month_day tarih{year(std::stoi(std::string(yil_p))), month(std::stoul(std::string(ay_p))),
                               day(std::stoul(std::string(gun_p)))};
    // ok() rejects day 31 in a 30-day month, for example; year 0000 is rejected as well.
    if (!tarih.ok() || tarih.year() < year(1)) return GUN_ADLARI[1];
    return GUN_ADLARI[weekday(sys_days(tarih)).c_encoding()];
}

std::string kayit_adindan_saat(std::string_view kayit_adi) {
    // Takes the text after the last '-', trimmed: "X - 3" gives "3". Without a '-', the whole name
    // is trimmed and returned.
    const auto tire = kayit_adi.rfind('-');
    return kirp(tire == std::string_view::npos ? kayit_adi : kayit_adi.substr(tire + 1));
}

std::vector<SepetKalemi> oturum_sepeti(const std::vector<OturumKalemi>& kalemler,
                                       const std::vector<DersKaydi>& ders_data) {
    std::vector<SepetKalemi> sepet;
    for (const auto& k : kalemler) {
        SepetKalemi kalem;
        size_t bas = 0;
        // The <= makes sure the piece after the last comma is handled; bas then moves past the end
        // and the loop stops. Example: "9-A, ,9-B" yields ["9-A", "9-B"].
        while (bas <= k.siniflar.size()) {
            auto virgul = k.siniflar.find(',', bas);
            if (virgul == std::string::npos) virgul = k.siniflar.size();
            std::string parca = kirp(std::string_view(k.siniflar).substr(bas, virgul - bas));
            if (!parca.empty()) kalem.siniflar.push_back(std::move(parca));
            bas = virgul + 1;
        }
        const DersKaydi* bulunan = nullptr;
        // Takes the first course whose name matches exactly.
        for (const auto& d : ders_data)
            if (d.ad == k.ders_adi) {
                bulunan = &d;
                break;
            }
        if (bulunan) {
            kalem.ders = *bulunan;
        } else {
            // An unmatched name gets a record with id 9999, the stored name, zorluk (or 2 if
            // null), and no fourth field.
            kalem.ders = DersKaydi{9999, k.ders_adi, static_cast<int>(k.zorluk.value_or(2)), std::nullopt};
        }
        sepet.push_back(std::move(kalem));
    }
    return sepet;
}

std::optional<DagitimKaydi> YerlesimKayitlari::dagitim_kaydini_getir(long long kayit_id) {
    const auto metin = dagitim_verisi_getir(kayit_id);
    // A missing row, null or empty text, and unreadable text all give nullopt.
    if (!metin || metin->empty()) return std::nullopt;
    return DagitimKaydi::metinden(*metin);
}

std::optional<DagitimKaydi> YerlesimKayitlari::dagitim_kaydini_adla_getir(const std::string& kayit_adi) {
    const auto metin = dagitim_verisi_adla_getir(kayit_adi);
    // A missing record gives nullopt, but a present record whose text cannot be read throws. Empty
    // text also throws, since "" is not valid JSON.
    if (!metin) return std::nullopt;
    auto kayit = DagitimKaydi::metinden(*metin);
    if (!kayit) throw std::runtime_error("Dağıtım kaydı okunamadı.");
    return kayit;
}

void YerlesimKayitlari::dagitim_kaydini_guncelle(long long kayit_id, const DagitimKaydi& kayit) {
    // Writes the model's single-line text; throws if the id no longer exists.
    dagitim_verisini_guncelle(kayit_id, kayit.metin());
}
