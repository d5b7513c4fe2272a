// Rastgele okul veritabanlarında dağıtım girdileri, sınıf sırası ve kayıtlı
// takvim oturumları, kuralların buradaki bağımsız modeliyle karşılaştırılır.
#include "modeller/rastgele.h"
#include "modeller/sinif_modelleri.h"
#include "servisler/yerlesim_cekirdegi/yerlesim_cekirdegi.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/salon_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "yk_test_ortak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

using yk_test::HazirVeritabani;

// A deterministic random source seeded per test case, so a failing seed can be rerun and gives the
// same database.
struct Zar {
    rastgele::Xoshiro256 x;
    explicit Zar(std::uint64_t tohum) : x(tohum) {}
    // The remainder keeps the result in [0, n), so n must be positive.
    int sayi(int n) { return static_cast<int>(x.sonraki() % static_cast<std::uint64_t>(n)); }
    // True with about yuzde percent chance; for example, yazi(85) is true when sayi(100) returns 0
    // to 84.
    bool yazi(int yuzde) { return sayi(100) < yuzde; }
    template <class T>
    const T& sec(const std::vector<T>& v) { return v[sayi(static_cast<int>(v.size()))]; }
    template <class T>
    void karistir(std::vector<T>& v) {
        // Fisher–Yates from the back: position i-1 is swapped with a random index in [0, i).
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[sayi(static_cast<int>(i))]);
    }
};

// Sınıf sırasının modeli: ilk "-" öncesindeki metnin başındaki rakamların
// sayısı (baştaki sıfırlar atılmış, sonra uzunluk ve rakamlarla karşılaştırılır),
// "-" yoksa ya da metin rakamla başlamıyorsa 0; sonra adın kendisi kod
// noktası sırasında.
std::pair<std::string, std::string> sinif_sira_anahtari(const std::string& ad) {
    std::string sayi;
    const size_t tire = ad.find('-');
    if (tire != std::string::npos)
        for (size_t i = 0; i < tire && ad[i] >= '0' && ad[i] <= '9'; ++i) sayi += ad[i];
    // Leading zeros are dropped, so "09-B" has level "9". An all-zero prefix becomes empty, which
    // is level 0.
    sayi.erase(0, std::min(sayi.find_first_not_of('0'), sayi.size()));
    // Left-padding to 40 digits makes string comparison order by number. For example, "9" padded
    // precedes "10" padded, and the 20- and 21-digit levels still compare correctly.
    return {std::string(40 - std::min<size_t>(sayi.size(), 40), '0') + sayi, ad};
}

using Oge = std::optional<std::string>;
// nullopt becomes SQL NULL.
vt::Deger deger(const Oge& o) { return o ? vt::Deger(*o) : vt::Deger(); }

// The names cover a leading zero, a dot, no dash, a leading dash, non-ASCII letters, leading
// space, plus or tab, and levels too large for 64 bits.
const std::vector<std::string> SINIF_ADLARI = {
    "9-A",  "9-B",  "9-C",   "9-Ç",   "10-A",  "11-Ş",  "HZ-A", "HZ-Ç", "Mezun", "12A-B", "09-B", "12.5-A",
    "100-A", "9",   "-A",    "İ-1",   " 9-D",  "+9-E",  "\t7-F", "99999999999999999999-A", "100000000000000000000-A"};
// "Normal" appears twice to weight it. The lowercase and trailing-space forms of "Katılmayacak"
// must be kept, since only the exact text excludes a student.
const std::vector<Oge> OZEL_DURUMLAR = {std::nullopt, "", "Normal", "Normal", "Katılmayacak", "Sınıfında Kalsın",
                                        "En Ön Sıra", "katılmayacak", "Katılmayacak "};
const std::vector<Oge> SINAV_DERSLERI = {std::nullopt, "", "Sınıf Sınavı", "Sınıf Sınavı", "FİZİK", "Türk Dili ve Edebiyatı"};
const std::vector<Oge> CINSIYETLER = {std::nullopt, "Erkek", "Kız", "E", "K"};
const std::vector<std::string> SALON_ADLARI = {"9-A", "10-A", "Kütüphane", "SPOR SALONU", "LAB 2", "Çizim", "Salon-10",
                                               "salon 1"};
// "ESKI_DURUM" is a status outside the known set, so the capacity counts must handle it.
const std::vector<std::string> DURUMLAR = {"CIFTLI", "CIFTLI", "TEKLI", "SAG_TEKLI", "BOS", "ESKI_DURUM"};

struct RastgeleOkul : HazirVeritabani {
    // One transaction empties each table the tests fill, so each seed starts from an empty school.
    void bosalt() {
        vt::Baglanti db;
        db.islem_baslat();
        for (const char* t : {"ogrenciler", "siniflar", "salonlar", "salon_siralar", "gecmis_dagitimlar",
                              "sinav_programi_detay", "sinav_programlari"})
            db.calistir(std::string("DELETE FROM ") + t);
        db.onayla();
    }
};

}  // namespace

TEST_F(RastgeleOkul, DagitimGirdileriVeSinifSirasiModeleUyar) {
    for (std::uint64_t tohum = 1; tohum <= 60; ++tohum) {
        // The trace prints the seed with any failure, and Zar makes that seed reproducible.
        SCOPED_TRACE("tohum " + std::to_string(tohum));
        bosalt();
        Zar z(tohum);
        // Kurulum tek işlemde: her satır için ayrı onay testi yavaşlatır.
        std::optional<vt::Baglanti> db(std::in_place);
        db->islem_baslat();
        auto ekle = [&](const std::string& sql, const std::vector<vt::Deger>& degerler) {
            db->calistir(sql, degerler);
            return db->son_eklenen_id();
        };

        // Sınıflar, rastgele sırayla eklenir; biri sonradan silinir.
        std::vector<std::string> adlar = SINIF_ADLARI;
        z.karistir(adlar);
        // Resizing to a random count in [0, size] keeps a random subset of the shuffled names,
        // possibly none.
        adlar.resize(z.sayi(static_cast<int>(adlar.size()) + 1));
        std::map<long long, std::string> siniflar;
        for (const auto& ad : adlar) siniflar[ekle("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad})] = ad;

        // Öğrenciler: sınıfı olan, sınıfı hiç olmayan, sınıf kimliği boş olan.
        struct Ogr { long long id; std::string no, ad; Oge cinsiyet; std::optional<long long> sinif_id; Oge ozel, ders; };
        std::vector<Ogr> ogrenciler;
        const int ogr_sayisi = z.sayi(40);
        for (int i = 0; i < ogr_sayisi; ++i) {
            Ogr o;
            // i*7%97 is below 100, so the i*100 term keeps numbers distinct; for example, i = 3
            // gives 1000 + 21 + 300 = 1321.
            o.no = std::to_string(1000 + i * 7 % 97 + i * 100);
            o.ad = "Öğrenci Şükrü " + std::to_string(i);
            o.cinsiyet = z.sec(CINSIYETLER);
            // About 85% of students get an existing class. Of the rest, half get 9999 and half
            // NULL, and the model treats both as classless through siniflar.count.
            if (!siniflar.empty() && z.yazi(85)) {
                auto it = siniflar.begin();
                std::advance(it, z.sayi(static_cast<int>(siniflar.size())));
                o.sinif_id = it->first;
            } else if (z.yazi(50)) {
                o.sinif_id = 9999;
            }
            o.ozel = z.sec(OZEL_DURUMLAR);
            o.ders = z.sec(SINAV_DERSLERI);
            o.id = ekle("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id, ozel_durum, sinav_dersi) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        {o.no, o.ad, deger(o.cinsiyet), o.sinif_id ? vt::Deger(*o.sinif_id) : vt::Deger(), deger(o.ozel),
                         deger(o.ders)});
            ogrenciler.push_back(o);
        }
        // A class deleted after students reference it is erased from the model too, so its
        // students drop out of the expected list.
        if (!siniflar.empty() && z.yazi(50)) {
            auto it = siniflar.begin();
            std::advance(it, z.sayi(static_cast<int>(siniflar.size())));
            db->calistir("DELETE FROM siniflar WHERE id = ?", {it->first});
            siniflar.erase(it);
        }

        // Salonlar: sıraları eksik, tam, hiç olmayan; silinmiş bir salonun sıraları geride kalır.
        std::map<std::string, std::vector<SiraKaydi>> salon_siralari;
        std::vector<std::string> salonlar = SALON_ADLARI;
        z.karistir(salonlar);
        salonlar.resize(z.sayi(static_cast<int>(salonlar.size()) + 1));
        auto salon_kur = [&](const std::string& ad) {
            const long long id =
                ekle("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {ad});
            std::vector<SiraKaydi> siralar;
            // Each hall gets no rows, a full 7 × 3 grid, or about 60% of the cells.
            const int tam_mi = z.sayi(3);   // 0: sırasız, 1: tam ızgara, 2: rastgele eksik
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 3; ++c)
                    if (tam_mi == 1 || (tam_mi == 2 && z.yazi(60))) siralar.push_back({r, c, z.sec(DURUMLAR)});
            // Rows are inserted shuffled, so the read has to sort them. The model keeps siralar in
            // generation order, which is already row then column.
            auto karisik = siralar;
            z.karistir(karisik);
            for (const auto& s : karisik)
                ekle("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)",
                     {id, s.satir, s.sutun, s.durum});
            return std::pair{id, siralar};
        };
        // The deleted hall leaves its seat rows behind, and selecting its name must still return
        // nothing.
        if (z.yazi(50)) db->calistir("DELETE FROM salonlar WHERE id = ?", {salon_kur("Eski Salon").first});
        for (const auto& ad : salonlar) salon_siralari[ad] = salon_kur(ad).second;

        std::vector<std::string> secilen = salonlar;
        z.karistir(secilen);
        secilen.resize(z.sayi(static_cast<int>(secilen.size()) + 1));
        // Each of these names is added with 30% chance at a random position, the end included.
        // None may match, because of deletion, case or absence.
        for (const char* yok : {"Eski Salon", "kütüphane", "Yok Böyle"})
            if (z.yazi(30)) secilen.insert(secilen.begin() + z.sayi(static_cast<int>(secilen.size()) + 1), yok);

        const std::string kayit = "14.01.2025 - " + std::to_string(1 + z.sayi(3)) + ". Ders";
        std::optional<long long> eski;
        if (z.yazi(50)) {
            const long long id = ekle("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)",
                                      {"14.01.2025 - 2. Ders", "14.01.2025 - 2. Ders", "{}"});
            // The past record is named with "2. Ders", so eski is set only when the random name
            // picks the same one.
            if (kayit == "14.01.2025 - 2. Ders") eski = id;
        }
        db->onayla();
        db.reset();

        const DagitimGirdileri g = YerlesimKayitlari::dagitim_icin_verileri_getir(kayit, secilen);

        // Beklenen öğrenciler: sınıfı var, durumu yazılmış ve tam "Katılmayacak" değil; kimlik sırasıyla.
        std::vector<ogrenci_kayitlari::SinifliOgrenci> beklenen;
        for (const auto& o : ogrenciler) {
            // The model's inclusion rule: the class exists, the status is not NULL, and the status
            // is not exactly "Katılmayacak".
            if (!o.sinif_id || !siniflar.count(*o.sinif_id) || !o.ozel || *o.ozel == "Katılmayacak") continue;
            beklenen.push_back({o.id, o.no, o.ad, o.cinsiyet, siniflar[*o.sinif_id], *o.ozel, o.ders});
        }
        EXPECT_EQ(g.ham_ogrenciler, beklenen);
        EXPECT_EQ(g.eski_id, eski);

        // Beklenen salonlar: seçim sırasında, bulunanlar; sıralar satır ve sütun sırasında.
        std::vector<SalonKaydi> beklenen_salonlar;
        int kapasite = 0;
        for (const auto& ad : secilen) {
            auto it = salon_siralari.find(ad);
            if (it == salon_siralari.end()) continue;
            beklenen_salonlar.push_back({ad, it->second});
            // sira_kapasitesi gives the seat count of one row status, summed here over the found
            // halls.
            for (const auto& s : it->second) kapasite += sira_kapasitesi(s.durum);
        }
        EXPECT_EQ(g.salonlar, beklenen_salonlar);
        // Ekranın kapasite denetimi ile motorun koltuk sayısı aynı kuralla sayar.
        EXPECT_EQ(toplam_koltuk_sayisi(g.salonlar), kapasite);
        for (const auto& salon : g.salonlar) {
            // The plan starts as a 7 × 3 grid of DURUM_BOS and is overlaid with the read rows.
            // Cells without a row therefore count as empty, which salon_koltuk_sayisi must match.
            SalonPlan plan(std::nullopt, salon.ad);
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 3; ++c) plan.sirayi_guncelle(r, c, DURUM_BOS);
            for (const auto& s : salon.siralar) plan.sirayi_guncelle(s.satir, s.sutun, s.durum);
            EXPECT_EQ(salon_koltuk_sayisi(salon.siralar), plan.toplam_kapasite()) << salon.ad;
        }

        // Sınıf sırası: seviye sayısı, sonra ad.
        std::vector<std::string> sirali;
        // The map yields classes in id order, but the model sort fixes the order, and a deleted
        // class is absent.
        for (const auto& [id, ad] : siniflar) sirali.push_back(ad);
        std::sort(sirali.begin(), sirali.end(),
                  [](const auto& a, const auto& b) { return sinif_sira_anahtari(a) < sinif_sira_anahtari(b); });
        std::vector<std::string> gelen;
        for (const auto& s : YerlesimKayitlari::get_arayuz_temel_verileri().siniflar) gelen.push_back(s.sinif_adi);
        EXPECT_EQ(gelen, sirali);
    }
}

TEST_F(RastgeleOkul, KayitliTakvimOturumlariModeleUyar) {
    // Near duplicates such as a trailing space or a lowercase letter must be treated as distinct
    // dates and times.
    const std::vector<std::string> tarihler = {"13.01.2025", "14.01.2025", "14.01.2025 ", "1.2.2025", "Çarşamba"};
    const std::vector<std::string> saatler = {"1. Ders", "2. Ders", "2. ders", "10. Ders"};
    for (std::uint64_t tohum = 1; tohum <= 30; ++tohum) {
        SCOPED_TRACE("tohum " + std::to_string(tohum));
        bosalt();
        Zar z(tohum);
        std::optional<vt::Baglanti> db(std::in_place);
        db->islem_baslat();
        auto ekle = [&](const std::string& sql, const std::vector<vt::Deger>& degerler) {
            db->calistir(sql, degerler);
            return db->son_eklenen_id();
        };
        std::vector<long long> programlar;
        for (int i = 0, n = z.sayi(4); i < n; ++i)
            programlar.push_back(ekle("INSERT INTO sinav_programlari (program_adi) VALUES (?)",
                                      {"Program " + std::to_string(tohum) + "-" + std::to_string(i)}));
        struct Satir { long long program; std::string tarih, saat; OturumKalemi kalem; };
        std::vector<Satir> satirlar;
        // No detail rows are made when there is no program, because sec would need a non-empty
        // vector.
        for (int i = 0, n = programlar.empty() ? 0 : z.sayi(25); i < n; ++i) {
            Satir s{z.sec(programlar), z.sec(tarihler), z.sec(saatler),
                    {"9-A, 9-B " + std::to_string(i), "Ders " + std::to_string(z.sayi(5)),
                     z.yazi(30) ? std::optional<long long>() : std::optional<long long>(1 + z.sayi(3))}};
            ekle("INSERT INTO sinav_programi_detay (program_id, tarih, saat, siniflar, ders_adi, zorluk) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {s.program, s.tarih, s.saat, s.kalem.siniflar, s.kalem.ders_adi,
                  s.kalem.zorluk ? vt::Deger(*s.kalem.zorluk) : vt::Deger()});
            satirlar.push_back(s);
        }
        db->onayla();
        db.reset();

        std::vector<ProgramSatiri> beklenen_programlar;
        // The expected program list is the reverse of insertion order, newest id first.
        for (size_t i = programlar.size(); i-- > 0;)
            beklenen_programlar.push_back({programlar[i], "Program " + std::to_string(tohum) + "-" + std::to_string(i)});
        EXPECT_EQ(YerlesimKayitlari::get_program_listesi(), beklenen_programlar);

        for (long long p : programlar) {
            std::vector<OturumSatiri> oturumlar;
            // The model's sessions are the distinct date and time pairs in first-insertion order.
            for (const auto& s : satirlar)
                if (s.program == p && std::find(oturumlar.begin(), oturumlar.end(), OturumSatiri{s.tarih, s.saat}) ==
                                          oturumlar.end())
                    oturumlar.push_back({s.tarih, s.saat});
            EXPECT_EQ(YerlesimKayitlari::get_oturumlar(p), oturumlar);
            // Each date and time combination is queried, including those with no rows, which must
            // return an empty list.
            for (const auto& t : tarihler)
                for (const auto& h : saatler) {
                    std::vector<OturumKalemi> kalemler;
                    for (const auto& s : satirlar)
                        if (s.program == p && s.tarih == t && s.saat == h) kalemler.push_back(s.kalem);
                    EXPECT_EQ(YerlesimKayitlari::get_oturum_detay(p, t, h), kalemler) << t << " " << h;
                }
        }
    }
}

// Salon tasarımında düzenlenip kaydedilen plan, dağıtımın okuduğu sıralarla
// aynı koltukları verir ve aynı planı geri kurar.
TEST_F(RastgeleOkul, KaydedilenSalonPlaniDagitimaAynenGelir) {
    for (std::uint64_t tohum = 1; tohum <= 25; ++tohum) {
        SCOPED_TRACE("tohum " + std::to_string(tohum));
        bosalt();
        Zar z(tohum);
        const std::string ad = z.sec(SALON_ADLARI);
        const long long id = salon_kayitlari::salon_ekle(ad);
        SalonPlan plan(id, ad);
        // The model starts as the grid the test expects a new plan to hold: CIFTLI everywhere
        // except the last row, which is BOS.
        std::vector<std::vector<std::string>> model(7, std::vector<std::string>(3));
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 3; ++c) model[r][c] = r == 6 ? DURUM_BOS : DURUM_CIFTLI;
        // Saving twice checks that the second save replaces the stored rows instead of adding to
        // them.
        for (int kayit = 0; kayit < 2; ++kayit) {
            for (int i = 0, n = z.sayi(30); i < n; ++i) {
                // r ranges from -1 to 8 and c from -1 to 3. The model applies only in-range cells,
                // so the plan must ignore the others.
                const int r = z.sayi(10) - 1, c = z.sayi(5) - 1;
                const std::string& durum = z.sec(DURUMLAR);
                plan.sirayi_guncelle(r, c, durum);
                if (r >= 0 && r < 7 && c >= 0 && c < 3) model[r][c] = durum;
            }
            salon_planini_kaydet(id, plan.grid);
        }
        int kapasite = 0;
        for (const auto& satir : model)
            for (const auto& d : satir) kapasite += d == "CIFTLI" ? 2 : (d == "TEKLI" || d == "SAG_TEKLI") ? 1 : 0;
        EXPECT_EQ(plan.toplam_kapasite(), kapasite);

        const auto g = YerlesimKayitlari::dagitim_icin_verileri_getir("x", {ad});
        ASSERT_EQ(g.salonlar.size(), 1u);
        // After a save the hall has a row for each of the 21 cells, so the loop below checks the
        // whole grid.
        ASSERT_EQ(g.salonlar[0].siralar.size(), 21u);
        for (const auto& s : g.salonlar[0].siralar) EXPECT_EQ(s.durum, model[s.satir][s.sutun]);
        EXPECT_EQ(toplam_koltuk_sayisi(g.salonlar), kapasite);

        // Reading the plan back by name must rebuild the same grid the model holds.
        const auto geri = salon_kayitlari::salon_plani_getir(ad);
        ASSERT_TRUE(geri);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(geri->grid[r][c].durum, model[r][c]);
    }
}
