#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"

#include "veritabani/kayit_merkezi/kayit_merkezi.h"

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

std::optional<long long> tam_ya_da_bos(const vt::Deger& d) {
    if (d.bos_mu()) return std::nullopt;
    return d.tam();
}

std::optional<std::string> metin_ya_da_bos(const vt::Deger& d) {
    if (d.bos_mu()) return std::nullopt;
    return d.metin();
}

// Bir bayrak yalnızca 1 sayısına eşitse açıktır.
bool bir_mi(const vt::Deger& d) {
    if (d.tam_mi()) return d.tam() == 1;
    if (d.ondalik_mi()) return d.ondalik() == 1.0;
    return false;
}

// Boşlukları kırpılmış tam sayı; isteğe bağlı işaret, ardından yalnız rakamlar.
std::optional<long long> tam_sayi_oku(std::string_view metin) {
    std::string s = kirp(metin);
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return std::nullopt;
    long long sonuc = 0;
    auto [son, hata] = std::from_chars(v.data(), v.data() + v.size(), sonuc);
    if (hata != std::errc() || son != v.data() + v.size()) return std::nullopt;
    return sonuc;
}

const char* const GUN_ADLARI[] = {"PAZAR", "PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA", "CUMARTESİ"};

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

    // Sınıflar: ilk "-" öncesinin baştaki tam sayısına göre (yoksa 0), sonra
    // adın kod noktası sırasına göre.
    for (const auto& s : db.sorgula(
             "SELECT id, sinif_adi FROM siniflar ORDER BY "
             "CASE WHEN instr(sinif_adi, '-') > 0 "
             "THEN CAST(substr(sinif_adi, 1, instr(sinif_adi, '-') - 1) AS INTEGER) ELSE 0 END, "
             "sinif_adi"))
        v.siniflar.push_back({s[0].tam(), s[1].metin()});

    for (const auto& s : db.sorgula("SELECT id, salon_adi FROM salonlar ORDER BY id"))
        v.salonlar.push_back({s[0].tam(), s[1].metin()});

    try {
        for (const auto& s : db.sorgula("SELECT id, ders_adi, zorluk, ortak_sinav FROM dersler ORDER BY id"))
            v.dersler.push_back({s[0].tam(), s[1].metin(), tam_ya_da_bos(s[2]), tam_ya_da_bos(s[3])});
    } catch (const vt::VeritabaniHatasi&) {
        // Eski şema: ders tablosunda ortak_sinav yok, her ders sınava dahil.
        v.dersler.clear();
        for (const auto& s : db.sorgula("SELECT id, ders_adi, zorluk FROM dersler ORDER BY id"))
            v.dersler.push_back({s[0].tam(), s[1].metin(), tam_ya_da_bos(s[2]), 1});
    }

    try {
        for (const auto& s : db.sorgula("SELECT DISTINCT ders_id FROM sinif_dersleri WHERE ortak_sinav = ?", {1}))
            if (!s[0].bos_mu()) v.yerel_dahil_dersler.push_back(s[0].tam());
    } catch (const vt::VeritabaniHatasi&) {
        v.yerel_dahil_dersler.clear();   // eski şema: müfredatta bayrak yok
    }
    return v;
}

bool YerlesimKayitlari::check_sinif_mufredati(const std::string& sinif_adi, long long ders_id) {
    vt::Baglanti db;
    const auto sinif_id = db.tek_deger("SELECT id FROM siniflar WHERE sinif_adi = ?", {sinif_adi});
    if (!sinif_id) return false;
    try {
        const auto bayrak = db.tek_deger("SELECT ortak_sinav FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?",
                                         {*sinif_id, ders_id});
        return bayrak && bir_mi(*bayrak);
    } catch (const vt::VeritabaniHatasi&) {
        // Eski şema: müfredat satırının varlığı yeter.
        return db.tek_deger("SELECT 1 FROM sinif_dersleri WHERE sinif_id = ? AND ders_id = ?", {*sinif_id, ders_id})
            .has_value();
    }
}

DagitimGirdileri YerlesimKayitlari::dagitim_icin_verileri_getir(const std::string& kayit_adi,
                                                                 const std::vector<std::string>& secili_salon_adlari) {
    vt::Baglanti db;
    DagitimGirdileri g;

    if (auto id = db.tek_deger("SELECT id FROM gecmis_dagitimlar WHERE kayit_adi = ?", {kayit_adi}))
        g.eski_id = id->tam();

    // Sınıfı silinmiş, "Katılmayacak" ya da özel durumu hiç yazılmamış
    // öğrenciler dışarıda kalır.
    for (const auto& s : db.sorgula(
             "SELECT o.id, o.okul_no, o.adi_soyadi, o.cinsiyet, s.sinif_adi, o.ozel_durum, o.sinav_dersi "
             "FROM ogrenciler o JOIN siniflar s ON o.sinif_id = s.id "
             "WHERE o.ozel_durum IS NOT NULL AND o.ozel_durum != ? ORDER BY o.id",
             {OZEL_DURUM_KATILMAYACAK}))
        g.ham_ogrenciler.push_back({s[0].tam(), s[1].metin(), s[2].metin(), metin_ya_da_bos(s[3]), s[4].metin(),
                                    s[5].metin(), metin_ya_da_bos(s[6])});

    auto salon_bul = db.hazirla("SELECT id FROM salonlar WHERE salon_adi = ?");
    auto siralar = db.hazirla("SELECT satir, sutun, durum FROM salon_siralar WHERE salon_id = ? "
                              "ORDER BY satir, sutun");
    for (const auto& ad : secili_salon_adlari) {
        salon_bul.sifirla();
        salon_bul.bagla(1, ad);
        if (!salon_bul.adim()) continue;   // silinmiş salon: sessizce atlanır
        const auto salon_id = salon_bul.sutun(0);
        salon_bul.sifirla();

        SalonKaydi salon{ad, {}};
        siralar.sifirla();
        siralar.bagla(1, salon_id);
        while (siralar.adim())
            salon.siralar.push_back({static_cast<int>(siralar.sutun(0).tam()),
                                     static_cast<int>(siralar.sutun(1).tam()), siralar.sutun(2).metin()});
        g.salonlar.push_back(std::move(salon));
    }
    return g;
}

// ---------------------------------------------------------------- yazmalar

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
    db.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)",
                {kayit_adi, tarih, json_verisi});
    db.onayla();
}

long long YerlesimKayitlari::dagitimi_uzerine_kaydet(const std::string& kayit_adi, const std::string& tarih,
                                                     const std::string& json_verisi) {
    vt::Baglanti db;
    db.islem_baslat();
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
    for (const char32_t c : QString::fromStdString(tr_upper(s_isim)).toUcs4())
        if (!QChar::isSpace(c)) k.push_back(c == U'/' ? U'-' : c);
    std::string s = QString::fromUcs4(k.data(), static_cast<qsizetype>(k.size())).toStdString();
    // "09-A" -> "9-A", "09A" -> "9A": baştaki sıfır atılır.
    if (s.rfind("09", 0) == 0) s.erase(0, 1);
    return s;
}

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
            if (d_gun.empty() || d_sinif.empty()) continue;
            program_map[{kirp(tr_upper(d_gun)), norm_sinif(d_sinif)}] = d[3].metin();
        }

        for (auto& salon : yerlesim) {
            if (sablon_salon_mu(salon.ad)) continue;
            const auto it = program_map.find({aranan_gun, norm_sinif(salon.ad)});
            salon.gozetmen = (it != program_map.end() && !it->second.empty()) ? it->second : GOZETMEN_YER_TUTUCU;
        }
    } catch (const std::exception& e) {
        std::cout << "Gözetmen Atama Hatası: " << e.what() << std::endl;
        for (auto& salon : yerlesim) salon.gozetmen = GOZETMEN_YER_TUTUCU;
    }
    return yerlesim;
}

// ---------------------------------------------------------------- yardımcılar

std::string kayit_adindan_gun(std::string_view kayit_adi) {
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
    const year_month_day tarih{year(std::stoi(std::string(yil_p))), month(std::stoul(std::string(ay_p))),
                               day(std::stoul(std::string(gun_p)))};
    if (!tarih.ok() || tarih.year() < year(1)) return GUN_ADLARI[1];
    return GUN_ADLARI[weekday(sys_days(tarih)).c_encoding()];
}

std::string kayit_adindan_saat(std::string_view kayit_adi) {
    const auto tire = kayit_adi.rfind('-');
    return kirp(tire == std::string_view::npos ? kayit_adi : kayit_adi.substr(tire + 1));
}

std::vector<SepetKalemi> oturum_sepeti(const std::vector<OturumKalemi>& kalemler,
                                       const std::vector<DersKaydi>& ders_data) {
    std::vector<SepetKalemi> sepet;
    for (const auto& k : kalemler) {
        SepetKalemi kalem;
        size_t bas = 0;
        while (bas <= k.siniflar.size()) {
            auto virgul = k.siniflar.find(',', bas);
            if (virgul == std::string::npos) virgul = k.siniflar.size();
            std::string parca = kirp(std::string_view(k.siniflar).substr(bas, virgul - bas));
            if (!parca.empty()) kalem.siniflar.push_back(std::move(parca));
            bas = virgul + 1;
        }
        const DersKaydi* bulunan = nullptr;
        for (const auto& d : ders_data)
            if (d.ad == k.ders_adi) {
                bulunan = &d;
                break;
            }
        if (bulunan) {
            kalem.ders = *bulunan;
        } else {
            kalem.ders = DersKaydi{9999, k.ders_adi, static_cast<int>(k.zorluk.value_or(2)), std::nullopt};
        }
        sepet.push_back(std::move(kalem));
    }
    return sepet;
}
