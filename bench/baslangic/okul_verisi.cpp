/*
 * Fills a freshly prepared database with a synthetic school and returns the file's byte size. One
 * transaction inserts settings, classes, students, lessons, curricula, teachers with timetables,
 * halls with desks and exam calendars. Each saved seating is then written through
 * YerlesimKayitlari::dagitimi_kaydet in its own step. A single mt19937 with a fixed seed makes
 * every random choice, so the content depends on the exact order of draws from g. Adding, removing
 * or reordering a draw changes the file. The student, hall and teacher lists collected in the
 * transaction are reused to build each seating's JSON.
 */
#include "okul_verisi.h"

#include "modeller/sinif_modelleri.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace okul_verisi {

namespace {

const char* const ADLAR[] = {"ALİ",   "AYŞE",   "MEHMET", "ZEYNEP", "MUSTAFA", "ELİF",  "EMRE",  "İREM",
                             "BURAK", "SELİN",  "KAAN",   "BÜŞRA",  "ONUR",    "MERVE", "YUSUF", "GİZEM",
                             "HAKAN", "DİLARA", "SERKAN", "TUĞBA",  "OĞUZ",    "ŞEYMA", "UMUT",  "EBRU"};
const char* const SOYADLAR[] = {"YILMAZ", "KAYA",  "DEMİR", "ÇELİK",   "ŞAHİN", "YILDIZ", "ÖZTÜRK", "AYDIN",
                                "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN",  "KARA",   "KOÇ",
                                "KURT",   "ÖZKAN", "ŞİMŞEK", "POLAT",  "ERDOĞAN", "GÜNEŞ", "AKSOY", "KAPLAN"};
const char* const DERSLER[] = {"TÜRK DİLİ VE EDEBİYATI", "MATEMATİK", "FİZİK", "KİMYA", "BİYOLOJİ", "TARİH",
                               "COĞRAFYA", "FELSEFE", "DİN KÜLTÜRÜ VE AHLAK BİLGİSİ", "İNGİLİZCE", "ALMANCA",
                               "BEDEN EĞİTİMİ VE SPOR", "GÖRSEL SANATLAR", "MÜZİK", "SAĞLIK BİLGİSİ VE TRAFİK KÜLTÜRÜ",
                               "T.C. İNKILAP TARİHİ VE ATATÜRKÇÜLÜK", "SEÇMELİ MATEMATİK", "SEÇMELİ FİZİK",
                               "SEÇMELİ KİMYA", "SEÇMELİ BİYOLOJİ", "SEÇMELİ TARİH", "SEÇMELİ COĞRAFYA",
                               "PSİKOLOJİ", "SOSYOLOJİ", "MANTIK", "BİLGİSAYAR BİLİMİ", "PROJE HAZIRLAMA",
                               "TEMEL DİNİ BİLGİLER", "SEÇMELİ İNGİLİZCE", "ASTRONOMİ"};
const char* const GUNLER[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma"};

constexpr int SALON_SATIR = 7;
constexpr int SALON_SUTUN = 3;

struct Ogrenci {
    long long id;
    std::string no, ad, cinsiyet, sinif;
};

// Draws happen in a fixed order: first name, then a 1-in-4 test for a second first name (which
// takes one more draw only when it passes), then surname; for example, a passing test gives "ALİ
// AYŞE YILMAZ".
std::string ad_soyad(std::mt19937& g) {
    const std::string ad = ADLAR[g() % std::size(ADLAR)];
    std::string ikinci = g() % 4 == 0 ? std::string(" ") + ADLAR[g() % std::size(ADLAR)] : std::string();
    return ad + ikinci + " " + SOYADLAR[g() % std::size(SOYADLAR)];
}

// Bir dağıtım: öğrenciler karıştırılıp salonlara, her salonda çift kişilik
// sıraların koltuklarına (sol/sağ) sırayla oturtulur; kalan koltuklar boştur.
KayitJson dagitim(std::mt19937& g, const std::vector<Ogrenci>& ogrenciler, const std::vector<std::string>& salonlar,
                  const std::vector<std::string>& ogretmenler, int oturan) {
    // Seats a random subset: all students are shuffled, then only the first `oturan` are kept, so
    // each seating picks different students.
    std::vector<const Ogrenci*> sira;
    for (const auto& o : ogrenciler) sira.push_back(&o);
    std::shuffle(sira.begin(), sira.end(), g);
    sira.resize(std::min<size_t>(sira.size(), static_cast<size_t>(oturan)));
    KayitJson kayit;
    size_t n = 0;
    for (const std::string& salon : salonlar) {
        KayitJson s;
        for (int r = 0; r < SALON_SATIR; ++r) {
            // Each desk has two seats, so a row has SALON_SUTUN * 2 = 6 seats and a hall 7 * 6 =
            // 42. Students fill halls in order until the shuffled list runs out, and later seats
            // get a null "ogr".
            for (int c = 0; c < SALON_SUTUN * 2; ++c) {
                KayitJson k;
                k["x"] = c;
                k["y"] = r;
                if (n < sira.size()) {
                    const Ogrenci& o = *sira[n++];
                    KayitJson j;
                    j["id"] = o.id;
                    j["no"] = o.no;
                    j["ad"] = o.ad;
                    j["cinsiyet"] = o.cinsiyet;
                    j["sinif"] = o.sinif;
                    j["ozel_durum"] = "Normal";
                    // Only the first 10 entries of DERSLER are used as exam lessons here.
                    j["ders"] = DERSLER[g() % 10];
                    k["ogr"] = j;
                } else {
                    k["ogr"] = nullptr;
                }
                // The seat key is the column letter plus the 1-based row; c = 2, r = 0 gives "C1".
                s[std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1)] = k;
            }
        }
        // In about 4 of 5 halls a random teacher is the supervisor, otherwise the placeholder. The
        // index draw happens only in the first case, and ogretmenler must not be empty.
        s[GOZETMEN_ANAHTARI] = g() % 5 ? ogretmenler[g() % ogretmenler.size()] : GOZETMEN_YER_TUTUCU;
        kayit[salon] = s;
    }
    return kayit;
}

}  // namespace

std::size_t kur(const Boyut& b) {
    veritabanini_hazirla();
    std::mt19937 g(20260114);
    std::vector<std::string> siniflar;
    std::vector<Ogrenci> ogrenciler;
    std::vector<std::string> ogretmenler;
    std::vector<std::string> salonlar;
    {
        // The connection exists only in this block, so it closes after the commit and before the
        // seatings are saved.
        vt::Baglanti db;
        db.islem_baslat();
        for (const auto& [ad, deger] : {std::pair{"okul_adi", "ATATÜRK ANADOLU LİSESİ"}, {"kurum_bilgisi", "ANKARA"},
                                        {"ilce_bilgisi", "ÇANKAYA"}, {"egitim_yili_yil", "2025-2026"},
                                        {"egitim_yili_donem", "II. Dönem"}})
            db.calistir("INSERT OR REPLACE INTO dagitim_ayarlari (ayar_adi, deger) VALUES (?, ?)", {ad, deger});

        // Classes are split evenly over four grades starting at 9. With 48 classes there are 12
        // branches per grade, so i = 13 gives "10-B". With 4 classes each grade has only "-A".
        const int seviye_sube = std::max(1, b.sinif / 4);
        for (int i = 0; i < b.sinif; ++i) {
            const std::string ad = std::to_string(9 + i / seviye_sube) + "-" + std::string(1, static_cast<char>('A' + i % seviye_sube));
            db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {ad});
            siniflar.push_back(ad);
        }
        auto ogr = db.hazirla("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)");
        for (size_t s = 0; s < siniflar.size(); ++s) {
            for (int k = 0; k < b.sinif_mevcudu; ++k) {
                // Student numbers start at "100" and rise with each student. List initialization
                // evaluates left to right, so the name draws always come before the gender draw.
                Ogrenci o{0, std::to_string(100 + ogrenciler.size()), ad_soyad(g), g() % 2 ? "Kız" : "Erkek", siniflar[s]};
                ogr.sifirla();
                // s + 1 is used as the class id, which matches the insertion order into the
                // prepared empty table.
                ogr.hepsini_bagla({o.no, o.ad, o.cinsiyet, static_cast<long long>(s + 1)});
                ogr.adim();
                // The generated row id is read right after the step and later stored in the
                // seating JSON.
                o.id = db.son_eklenen_id();
                ogrenciler.push_back(std::move(o));
            }
        }
        for (size_t d = 0; d < std::size(DERSLER); ++d)
            db.calistir("INSERT INTO dersler (ders_adi, zorluk) VALUES (?, ?)", {DERSLER[d], static_cast<int>(1 + d % 3)});
        auto mufredat = db.hazirla("INSERT INTO sinif_dersleri (sinif_id, ders_id) VALUES (?, ?)");
        for (size_t s = 0; s < siniflar.size(); ++s)
            for (size_t d = 0; d < 16; ++d) {
                mufredat.sifirla();
                mufredat.hepsini_bagla({static_cast<long long>(s + 1), static_cast<long long>(1 + (d + s) % std::size(DERSLER))});
                mufredat.adim();
            }
        // There are at least 4 teachers, otherwise two per class: 96 for the default size, 8 for
        // the small one.
        const int ogretmen_sayisi = std::max(4, b.sinif * 2);
        auto ders_saati = db.hazirla("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)");
        for (int t = 0; t < ogretmen_sayisi; ++t) {
            std::string ad = ad_soyad(g) + " " + std::to_string(t + 1);
            db.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES (?, ?)",
                        {ad, t == 0 ? "Okul Müdürü" : t == 1 ? "Müdür Yardımcısı" : "Öğretmen"});
            const long long id = db.son_eklenen_id();
            // There are 24 timetable slots per teacher. For t = 0 and l = 7: day GUNLER[2], hour 1
            // + (1 + 0) % 8 = 2, class siniflar[7].
            for (int l = 0; l < 24; ++l) {
                ders_saati.sifirla();
                ders_saati.hepsini_bagla({id, GUNLER[l % 5], 1 + (l / 5 + t) % 8, siniflar[(t + l) % siniflar.size()]});
                ders_saati.adim();
            }
            ogretmenler.push_back(std::move(ad));
        }
        // Halls first take class names. Only when more halls than classes are asked for are
        // "Salon-N" names added, so the default 40 halls are all class rooms.
        salonlar.assign(siniflar.begin(), siniflar.begin() + std::min<size_t>(siniflar.size(), b.salon));
        for (int i = static_cast<int>(salonlar.size()); i < b.salon; ++i) salonlar.push_back("Salon-" + std::to_string(i + 2));
        auto sira = db.hazirla("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)");
        for (const std::string& s : salonlar) {
            db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, ?, ?)",
                        {s, SALON_SATIR, SALON_SUTUN});
            const long long id = db.son_eklenen_id();
            // Every hall gets a full 7 x 3 grid of double desks, matching the seat grid that
            // dagitim writes.
            for (int r = 0; r < SALON_SATIR; ++r)
                for (int c = 0; c < SALON_SUTUN; ++c) {
                    sira.sifirla();
                    sira.hepsini_bagla({id, r, c, DURUM_CIFTLI});
                    sira.adim();
                }
        }
        for (int p = 0; p < b.takvim; ++p) {
            db.calistir("INSERT INTO sinav_programlari (program_adi, olusturma_tarihi) VALUES (?, ?)",
                        {"2025-2026 II. Dönem " + std::to_string(p + 1) + ". Yazılı", "2026-03-0" + std::to_string(p + 1)});
            const long long id = db.son_eklenen_id();
            // Each calendar has 10 days with two sessions each, "3. Ders" and "6. Ders", giving 20
            // detail rows.
            for (int gun = 0; gun < 10; ++gun)
                for (int saat = 0; saat < 2; ++saat)
                    db.calistir("INSERT INTO sinav_programi_detay (program_id, tarih, saat, siniflar, ders_adi, zorluk) "
                                "VALUES (?, ?, ?, ?, ?, ?)",
                                {id, std::to_string(10 + gun) + ".03.2026", std::to_string(3 + saat * 3) + ". Ders",
                                 "9-A, 9-B, 10-A, 10-B, 11-A, 11-B, 12-A, 12-B", DERSLER[(gun * 2 + saat) % 10], 2});
        }
        db.onayla();
    }
    // Dağıtımlar gerçek yazıcıyla (her biri kendi işleminde) saklanır.
    const int oturan = static_cast<int>(ogrenciler.size()) * 7 / 10;
    // With the default sizes, 1536 students give oturan = 1075, and 40 halls offer 1680 seats. The
    // small size gives 120 students, 84 seated and 168 seats. The name for d = 25 is "15.03.2026 -
    // 2. Ders", and 100 seatings get distinct names.
    for (int d = 0; d < b.dagitim; ++d) {
        const std::string ad = std::to_string(10 + d % 20) + ".03.2026 - " + std::to_string(1 + d / 20) + ". Ders";
        YerlesimKayitlari::dagitimi_kaydet(ad, ad, json_yaz(dagitim(g, ogrenciler, salonlar, ogretmenler, oturan)));
    }
    return static_cast<std::size_t>(std::filesystem::file_size(DB_NAME()));
}

}  // namespace okul_verisi
