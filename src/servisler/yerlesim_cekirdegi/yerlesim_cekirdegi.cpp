/*
 * Builds seat maps from row records and spreads exam students over those seats so that
 * neighbouring students draw as little penalty as possible. Each row record becomes one or two
 * seat coordinates, and each salon becomes a seat map. `dagitimi_yap` hands the engine's students,
 * salons, criteria, penalty weights and random source to a `Kosu`. The `Kosu` encodes seats and
 * students as integers, places students through four checkerboard buckets, then improves the
 * result by moving students to empty seats and swapping them. It then counts violations and fills
 * a copy of the empty seat map with the final occupants. `ceza_hesapla_ogrenci` scores a single
 * student on a string-keyed map using the same weights.
 */
#include "servisler/yerlesim_cekirdegi/yerlesim_cekirdegi.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>

// ---------------------------------------------------------------------------
// Rastgelelik
// ---------------------------------------------------------------------------

TohumluRastgele::TohumluRastgele(std::uint64_t tohum) : cekirdek_(tohum) {}

// Draws the next value from the xoshiro256** core; sequences repeat exactly for a given
// constructor seed.
std::uint64_t TohumluRastgele::sonraki() { return cekirdek_.sonraki(); }

std::unique_ptr<TohumluRastgele> TohumluRastgele::cihazdan_tohumla() {
    // Each call seeds from the device, so two sources made this way give different sequences.
    return std::make_unique<TohumluRastgele>(rastgele::Xoshiro256::cihaz_tohumu());
}

// ---------------------------------------------------------------------------
// Koltuk haritası
// ---------------------------------------------------------------------------

namespace {

constexpr const char* IHLAL_EN_ON = "En Ön Sıra İhlali";
constexpr const char* IHLAL_AYRI = "Kız/Erkek Oturma Kuralı İhlali";
constexpr const char* IHLAL_KARISIK = "Kız/Erkek Karışık Oturma İhlali";
constexpr const char* IHLAL_SINIF = "Sınıf Arkadaşıyla Temas (Ön/Arka/Yan/Çapraz)";
constexpr const char* IHLAL_YAN = "Aynı Seviye ve Dersten Yan Yana";
constexpr const char* IHLAL_ARKA = "Aynı Seviye ve Dersten Arka Arkaya";
constexpr const char* IHLAL_CAPRAZ = "Aynı Seviye ve Dersten Çapraz";
// The enum values index IHLAL_ADLARI, so both must keep the same order or `istatistik` prints the
// wrong label.
enum IhlalTuru { I_EN_ON, I_AYRI, I_KARISIK, I_SINIF, I_YAN, I_ARKA, I_CAPRAZ };
constexpr const char* IHLAL_ADLARI[] = {IHLAL_EN_ON, IHLAL_AYRI,  IHLAL_KARISIK, IHLAL_SINIF,
                                        IHLAL_YAN,   IHLAL_ARKA, IHLAL_CAPRAZ};

// Koltuğu haritaya ekler; aynı kod zaten varsa kaydı yeniler, yeri değişmez.
void koltuk_ekle(KoltukHaritasi& harita, int x, int y) {
    // The scan is linear, so building a map is quadratic in its seat count. A duplicate code
    // resets that entry's occupant to empty but keeps its position.
    std::string kod = koltuk_kodu(x, y);
    for (auto& [k, kayit] : harita) {
        if (k == kod) {
            kayit = KoltukKaydi{x, y, std::nullopt};
            return;
        }
    }
    harita.emplace_back(std::move(kod), KoltukKaydi{x, y, std::nullopt});
}

KoltukHaritasi harita_kur(const std::vector<SiraKaydi>& siralar) {
    KoltukHaritasi harita;
    for (const auto& sira : siralar) {
        // Columns 0..2 give x coordinates 0..5, two per column.
        if (sira.sutun < 0 || sira.sutun > 2) {
            throw YerlesimHatasi("Geçersiz sıra kaydı: satır " + std::to_string(sira.satir) + ", sütun " +
                                 std::to_string(sira.sutun) + ". Sıra sütunu 0, 1 ya da 2 olmalıdır.");
        }
        // Rows start at y = 1, and y == 1 is the front row checked for EN_ON_SIRA students.
        // Example: satir 0, sutun 2 gives y = 1, left seat x = 4 and right seat x = 5.
        const int y = sira.satir + 1;
        const int sol = 2 * sira.sutun;
        const int sag = sol + 1;
        // Any other durum value adds no seat for that row.
        if (sira.durum == "CIFTLI") {
            koltuk_ekle(harita, sol, y);
            koltuk_ekle(harita, sag, y);
        } else if (sira.durum == "TEKLI") {
            koltuk_ekle(harita, sol, y);
        } else if (sira.durum == "SAG_TEKLI") {
            koltuk_ekle(harita, sag, y);
        }
    }
    return harita;
}

// Salonları girdi sırasıyla haritaya çevirir; aynı adlı ikinci salon ilkinin
// yerinde onun koltuklarının yerine geçer.
Yerlesim bos_yerlesim_kur(const std::vector<SalonKaydi>& salonlar) {
    Yerlesim y;
    for (const auto& salon : salonlar) {
        KoltukHaritasi harita;
        try {
            harita = harita_kur(salon.siralar);
        } catch (const YerlesimHatasi& e) {
            // The salon name is prefixed so the caller can tell which salon's row was invalid.
            throw YerlesimHatasi("\"" + salon.ad + "\" salonu: " + e.what());
        }
        // If a salon with the same name already exists, only its seats are replaced and it keeps
        // its earlier position.
        if (auto* var = salon_bul(y, salon.ad)) {
            var->koltuklar = std::move(harita);
        } else {
            y.push_back(SalonYerlesimi{salon.ad, std::move(harita), std::nullopt});
        }
    }
    return y;
}

}  // namespace

int salon_koltuk_sayisi(const std::vector<SiraKaydi>& siralar) {
    // Counts distinct seat codes, so a repeated row record adds nothing; an invalid column throws.
    return static_cast<int>(harita_kur(siralar).size());
}

int toplam_koltuk_sayisi(const std::vector<SalonKaydi>& salonlar) {
    int toplam = 0;
    // Goes through `bos_yerlesim_kur`, so a repeated salon name is counted once, using its last
    // seat list.
    for (const auto& s : bos_yerlesim_kur(salonlar)) toplam += static_cast<int>(s.koltuklar.size());
    return toplam;
}

// ---------------------------------------------------------------------------
// Motor
// ---------------------------------------------------------------------------

YerlesimCekirdegi::YerlesimCekirdegi(std::vector<SinavOgrencisi> ogrenciler_,
                                     std::vector<SalonKaydi> salonlar_, DagitimKriterleri ayarlar_,
                                     std::unique_ptr<RastgeleKaynak> uretec)
    : ogrenciler(std::move(ogrenciler_)),
      salonlar(std::move(salonlar_)),
      ayarlar(std::move(ayarlar_)),
      P_YANYANA(5000),
      P_CAPRAZ(1000),
      P_ARKA_ARKA(10),
      P_KIRMIZI_CIZGI(100000),
      P_KRITER_IHLAL(50000),
      konsol(&std::cout),
      uretec_(std::move(uretec)) {
    // With a null source, the engine falls back to a device-seeded one, so `uretec_` is never null
    // after construction.
    if (!uretec_) uretec_ = TohumluRastgele::cihazdan_tohumla();
}

YerlesimCekirdegi::~YerlesimCekirdegi() = default;

KoltukHaritasi YerlesimCekirdegi::koordinat_matrisi_olustur(const std::vector<SiraKaydi>& salon_siralar) const {
    return harita_kur(salon_siralar);
}

// Sums the penalties of one student at a given seat against every occupied seat within one step in
// x and y, diagonals included. A null student scores 0. A missing salon or seat throws.
long long YerlesimCekirdegi::ceza_hesapla_ogrenci(const std::string& s_ad, const std::string& k_kod,
                                                  const SinavOgrencisi* ogr, const Yerlesim& yerlesim) const {
    if (!ogr) return 0;
    const SalonYerlesimi* salon = salon_bul(yerlesim, s_ad);
    if (!salon) throw YerlesimHatasi("Dağıtımda bulunmayan salon: " + s_ad);
    const KoltukKaydi* koltuk = salon->koltuk_bul(k_kod);
    if (!koltuk) throw YerlesimHatasi("Salonda bulunmayan koltuk: " + s_ad + " " + k_kod);

    const bool ayri = ayarlar.ayri_acik();
    const bool karisik = ayarlar.karisik_acik();
    const std::string seviye = ogrenci_seviyesi(ogr->sinif);

    long long ceza = 0;
    // An EN_ON_SIRA student anywhere behind the first row draws the red-line penalty once.
    if (ogr->ozel_durum == ogrenci_durumu::EN_ON_SIRA && koltuk->y > 1) ceza += P_KIRMIZI_CIZGI;
    for (const auto& [kod, diger] : salon->koltuklar) {
        if (kod == k_kod || !diger.ogr) continue;
        const int dx = std::abs(diger.x - koltuk->x);
        const int dy = std::abs(diger.y - koltuk->y);
        if (dx > 1 || dy > 1) continue;
        const SinavOgrencisi& komsu = *diger.ogr;
        const bool yan = dx == 1 && dy == 0;
        // The gender criteria look only at side neighbours (dx 1, dy 0), never at front, back or
        // diagonal seats.
        if (ayri && yan && ogr->cinsiyet != komsu.cinsiyet) ceza += P_KRITER_IHLAL;
        if (karisik && yan && ogr->cinsiyet == komsu.cinsiyet) ceza += P_KRITER_IHLAL;
        if (seviye == ogrenci_seviyesi(komsu.sinif) && ogr->ders == komsu.ders) {
            // Same level and ders: side 5000, diagonal 1000, back-to-back 10 plus 50 times the
            // front seat's row. Example: rows 2 and 3 give 10 + 100 = 110.
            if (yan)
                ceza += P_YANYANA;
            else if (dx == 0)
                ceza += P_ARKA_ARKA + 50LL * std::min(koltuk->y, diger.y);
            else
                ceza += P_CAPRAZ;
        }
        // Same class adds the red-line penalty in all eight directions, on top of any level/ders
        // penalty.
        if (ogr->sinif == komsu.sinif) ceza += P_KIRMIZI_CIZGI;
    }
    return ceza;
}

// ---------------------------------------------------------------------------
// Dağıtım koşusu. Öğrenciler ve koltuklar tam sayılarla kodlanır; her koltuğun
// komşu listesi (ilişki türüyle) ve bir doluluk dizisi tutulur. Ceza ve karar
// kuralları metin sürümüyle (ceza_hesapla_ogrenci) birebir aynıdır.
// ---------------------------------------------------------------------------

namespace {

// Relation of a neighbouring seat: same row, same column, or diagonal.
enum KomsuTuru : std::uint8_t { YAN = 0, ON_ARKA = 1, CAPRAZ = 2 };

struct Komsu {
    int koltuk;
    KomsuTuru tur;
    // Precomputed per pair so that `ceza` never has to look at coordinates.
    long long seviye_ders_cezasi;  // aynı seviye ve ders olduğunda eklenecek
};

struct Koltuk {
    int salon;
    int x, y;
    // Half-open range into komsular_. A seat is never in its own list, so its occupant is not
    // counted against itself.
    int bas, son;  // komsular[bas, son)
};

struct OgrKod {
    int sinif;
    int seviye_ders;
    // Two students without a gender both get 0 and count as the same gender.
    int cinsiyet;  // 0: boş; metinler 1'den
    // Students with equal sinif, seviye_ders, cinsiyet and en_on score identically at any seat;
    // swap evaluation caches penalties per tip.
    int tip;       // ceza açısından eş öğrencileri birleştiren kod
    bool en_on;
    bool sinifinda_kalsin;
};

class Kosu {
public:
    // The weights are copied once, so changing the engine's weights later does not affect a
    // running Kosu.
    Kosu(const YerlesimCekirdegi& m, RastgeleKaynak& r) : m_(m), r_(r) {
        ayri_ = m.ayarlar.ayri_acik();
        karisik_ = m.ayarlar.karisik_acik();
        P_YAN_ = m.P_YANYANA;
        P_CAP_ = m.P_CAPRAZ;
        P_ARKA_ = m.P_ARKA_ARKA;
        P_KIRMIZI_ = m.P_KIRMIZI_CIZGI;
        P_KRITER_ = m.P_KRITER_IHLAL;
    }

    std::pair<Yerlesim, DagitimIstatistigi> calistir();

private:
    void koltuklari_kur();
    void ogrencileri_kodla();

    // Öğrenci o'nun k koltuğundaki cezası, doluluk dizisine göre (k'deki kişi
    // sayılmaz). Toplam `sinir`a ulaşınca erken döner (sonuç >= sinir).
    long long ceza(int k, int o, long long sinir) const {
        // The result is exact only when it stays below `sinir`. Otherwise it is just some value at
        // or above `sinir`, which callers use only for comparison. Example: sinir 5000 and a first
        // neighbour from the same class returns 100000 at once.
        const Koltuk& kt = koltuklar_[k];
        const OgrKod& a = kod_[o];
        long long p = 0;
        if (a.en_on && kt.y > 1) p += P_KIRMIZI_;
        for (int i = kt.bas; i < kt.son; ++i) {
            const Komsu& n = komsular_[i];
            const int q = doluluk_[n.koltuk];
            if (q < 0) continue;
            const OgrKod& b = kod_[q];
            if (n.tur == YAN) {
                if (ayri_ && a.cinsiyet != b.cinsiyet) p += P_KRITER_;
                if (karisik_ && a.cinsiyet == b.cinsiyet) p += P_KRITER_;
            }
            if (a.seviye_ders == b.seviye_ders) p += n.seviye_ders_cezasi;
            if (a.sinif == b.sinif) p += P_KIRMIZI_;
            if (p >= sinir) return p;
        }
        return p;
    }
    // With kSonsuz as the bound, the full sum is always returned.
    long long ceza(int k, int o) const { return ceza(k, o, kSonsuz); }

    bool temas(int k1, int k2) const {
        const Koltuk& a = koltuklar_[k1];
        const Koltuk& b = koltuklar_[k2];
        // True for seats in the same salon at most one step apart. Touching swap partners change
        // each other's penalties.
        return a.salon == b.salon && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
    }

    // Does not touch guncel_; after a committed change the caller must call `onbellek_yenile`.
    void yerlestir(int k, int o) { doluluk_[k] = o; }

    // k koltuğunun ve komşularının güncel ceza önbelleğini yeniler.
    void onbellek_yenile(int k) {
        // A change at k alters the penalty of k and of every touching seat only, so refreshing
        // that neighbourhood keeps guncel_ exact.
        guncel_[k] = doluluk_[k] < 0 ? 0 : ceza(k, doluluk_[k]);
        const Koltuk& kt = koltuklar_[k];
        for (int i = kt.bas; i < kt.son; ++i) {
            const int n = komsular_[i].koltuk;
            guncel_[n] = doluluk_[n] < 0 ? 0 : ceza(n, doluluk_[n]);
        }
    }

    void yerlestirme();
    int yerel_arama();
    DagitimIstatistigi istatistik(int iterasyon);
    Yerlesim sonuc_haritasi() const;

    // 2^62 leaves headroom, so adding a penalty to a bound cannot overflow a long long.
    static constexpr long long kSonsuz = (1LL << 62);

    const YerlesimCekirdegi& m_;
    RastgeleKaynak& r_;
    bool ayri_ = false, karisik_ = false;
    long long P_YAN_, P_CAP_, P_ARKA_, P_KIRMIZI_, P_KRITER_;

    Yerlesim bos_;                       // salonlar ve koltuk kodları (hepsi boş)
    std::vector<Koltuk> koltuklar_;      // bütün salonların koltukları, harita sırasıyla
    // Holds bos_.size() + 1 entries, so salon s covers seats [salon_ilk_[s], salon_ilk_[s+1]).
    std::vector<int> salon_ilk_;         // salon i'nin ilk koltuğu; salon_ilk_[n] = toplam
    std::vector<Komsu> komsular_;
    std::vector<int> doluluk_;           // koltuk -> öğrenci (ogrenciler dizini) ya da -1
    std::vector<long long> guncel_;      // koltuk -> oturanın güncel cezası

    std::vector<OgrKod> kod_;            // ogrenciler dizinine göre
    int tip_sayisi_ = 0;
    // Indexes of students whose status lets them sit the exam; its size is reported as `giren`.
    std::vector<int> katilacaklar_;
};

// Seat indexes follow salon order and then map order. `sonuc_haritasi` walks the same order to
// write the results back.
void Kosu::koltuklari_kur() {
    bos_ = bos_yerlesim_kur(m_.salonlar);
    for (int s = 0; s < static_cast<int>(bos_.size()); ++s) {
        salon_ilk_.push_back(static_cast<int>(koltuklar_.size()));
        for (const auto& [kod, kayit] : bos_[s].koltuklar)
            koltuklar_.push_back(Koltuk{s, kayit.x, kayit.y, 0, 0});
    }
    salon_ilk_.push_back(static_cast<int>(koltuklar_.size()));

    // Komşu listeleri: aynı salondaki dokunan koltuklar, harita sırasıyla.
    for (int s = 0; s + 1 < static_cast<int>(salon_ilk_.size()); ++s) {
        const int ilk = salon_ilk_[s], son = salon_ilk_[s + 1];
        for (int k = ilk; k < son; ++k) {
            Koltuk& a = koltuklar_[k];
            a.bas = static_cast<int>(komsular_.size());
            for (int j = ilk; j < son; ++j) {
                if (j == k) continue;
                const Koltuk& b = koltuklar_[j];
                const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
                if (dx > 1 || dy > 1) continue;
                // Same row and one step apart: a side neighbour.
                if (dy == 0) {
                    komsular_.push_back(Komsu{j, YAN, P_YAN_});
                } else if (dx == 0) {
                    // The back-to-back weight grows with the front seat's row: rows 1/2 give 10 +
                    // 50 = 60, rows 4/5 give 10 + 200 = 210.
                    komsular_.push_back(Komsu{j, ON_ARKA, P_ARKA_ + 50LL * std::min(a.y, b.y)});
                } else {
                    komsular_.push_back(Komsu{j, CAPRAZ, P_CAP_});
                }
            }
            a.son = static_cast<int>(komsular_.size());
        }
    }
    // -1 marks an empty seat; the placement and search steps keep this encoding.
    doluluk_.assign(koltuklar_.size(), -1);
    guncel_.assign(koltuklar_.size(), 0);
}

void Kosu::ogrencileri_kodla() {
    std::unordered_map<std::string, int> siniflar, cinsiyetler;
    std::map<std::pair<std::string, std::string>, int> seviye_dersler;
    std::map<std::tuple<int, int, int, bool>, int> tipler;
    kod_.reserve(m_.ogrenciler.size());
    for (const auto& o : m_.ogrenciler) {
        OgrKod k{};
        // `emplace` keeps an existing id, so each distinct string gets the next integer in
        // first-seen order. Example: "9A", "9B", "9A" map to 0, 1, 0.
        k.sinif = siniflar.emplace(o.sinif, static_cast<int>(siniflar.size())).first->second;
        k.seviye_ders = seviye_dersler
                            .emplace(std::make_pair(ogrenci_seviyesi(o.sinif), o.ders),
                                     static_cast<int>(seviye_dersler.size()))
                            .first->second;
        // Gender ids start at 1, leaving 0 for a missing gender.
        k.cinsiyet = o.cinsiyet ? cinsiyetler.emplace(*o.cinsiyet, static_cast<int>(cinsiyetler.size()) + 1)
                                      .first->second
                                : 0;
        k.en_on = o.ozel_durum == ogrenci_durumu::EN_ON_SIRA;
        k.sinifinda_kalsin = o.ozel_durum == ogrenci_durumu::SINIFINDA_KALSIN;
        k.tip = tipler.emplace(std::make_tuple(k.sinif, k.seviye_ders, k.cinsiyet, k.en_on),
                               static_cast<int>(tipler.size()))
                    .first->second;
        kod_.push_back(k);
    }
    tip_sayisi_ = static_cast<int>(tipler.size());
}

// The order matters: placement needs both the seat tables and the student codes, and the search,
// statistics and result all read the final doluluk_.
std::pair<Yerlesim, DagitimIstatistigi> Kosu::calistir() {
    *m_.konsol << "Gelişmiş Dörtlü Kova (Satranç) Optimizasyon Motoru Başladı..." << std::endl;
    koltuklari_kur();
    ogrencileri_kodla();
    yerlestirme();
    const int iterasyon = yerel_arama();
    DagitimIstatistigi ist = istatistik(iterasyon);
    return {sonuc_haritasi(), std::move(ist)};
}

void Kosu::yerlestirme() {
    // Katılacaklar, sınıfında kalacaklar, diğerleri.
    std::vector<int> sinifinda_kalacaklar, digerleri;
    for (int i = 0; i < static_cast<int>(m_.ogrenciler.size()); ++i) {
        // Students whose status excludes them from the exam are never placed and never counted.
        if (!ogrenci_durumu::sinava_girer(m_.ogrenciler[i].ozel_durum)) continue;
        katilacaklar_.push_back(i);
        if (kod_[i].sinifinda_kalsin)
            sinifinda_kalacaklar.push_back(i);
        else
            digerleri.push_back(i);
    }

    // Kendi sınıfında kalacaklar: salon seçildiyse ve boş yeri varsa oraya.
    for (int o : sinifinda_kalacaklar) {
        int salon = -1;
        for (int s = 0; s < static_cast<int>(bos_.size()); ++s) {
            // Matches the student's class string against salon names.
            if (bos_[s].ad == m_.ogrenciler[o].sinif) {
                salon = s;
                break;
            }
        }
        std::vector<int> bos_yerler;
        if (salon >= 0) {
            for (int k = salon_ilk_[salon]; k < salon_ilk_[salon + 1]; ++k)
                if (doluluk_[k] < 0) bos_yerler.push_back(k);
        }
        // With no salon of that name, or no free seat in it, the student joins the general pool.
        if (bos_yerler.empty()) {
            digerleri.push_back(o);
        } else {
            // Class-kept students get a random free seat in their own salon before anyone else is
            // placed.
            yerlestir(bos_yerler[esit_sec(r_, bos_yerler.size())], o);
        }
    }

    // Gruplar: seviye + "_" + ders anahtarıyla, ilk öğrencinin sırasında.
    std::unordered_map<std::string, int> grup_dizini;
    std::vector<std::vector<int>> gruplar;
    for (int o : digerleri) {
        const auto& ogr = m_.ogrenciler[o];
        const std::string anahtar = ogrenci_seviyesi(ogr.sinif) + "_" + ogr.ders;
        auto [it, yeni] = grup_dizini.emplace(anahtar, static_cast<int>(gruplar.size()));
        if (yeni) gruplar.emplace_back();
        gruplar[it->second].push_back(o);
    }
    // Largest groups first; groups of equal size keep first-seen order because the sort is stable.
    std::stable_sort(gruplar.begin(), gruplar.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });

    // Öğrenci kovaları.
    std::vector<std::vector<int>> kova(4);
    // With four or more groups, each group goes whole into the currently smallest bucket, ties
    // going to the lowest index. Example: sizes 10, 8, 6, 5, 3 give buckets 10, 8, 6, 8, which
    // sort to 10, 8, 8, 6.
    if (gruplar.size() >= 4) {
        for (auto& g : gruplar) {
            int en_az = 0;
            for (int i = 1; i < 4; ++i)
                if (kova[i].size() < kova[en_az].size()) en_az = i;
            kova[en_az].insert(kova[en_az].end(), g.begin(), g.end());
        }
        std::stable_sort(kova.begin(), kova.end(),
                         [](const auto& a, const auto& b) { return a.size() > b.size(); });
    } else {
        // With fewer groups, each group gets its own bucket and the remaining buckets stay empty.
        for (std::size_t i = 0; i < gruplar.size(); ++i) kova[i] = std::move(gruplar[i]);
    }

    // Koltuk kovaları: x ve y'nin tek/çift durumuna göre satranç deseni.
    std::vector<std::vector<int>> koltuk_kovasi(4);
    // The bucket comes from x and y parity: odd y gives 0 (even x) or 1 (odd x); even y gives 3
    // (even x) or 2 (odd x). Two distinct seats with the same parity differ by at least 2 in one
    // coordinate, so seats in one bucket never touch. Example: x = 3, y = 2 goes to bucket 2.
    for (int k = 0; k < static_cast<int>(koltuklar_.size()); ++k) {
        if (doluluk_[k] >= 0) continue;
        const bool x_cift = (koltuklar_[k].x & 1) == 0;
        const bool y_cift = (koltuklar_[k].y & 1) == 0;
        int b;
        if (!y_cift)
            b = x_cift ? 0 : 1;
        else
            b = x_cift ? 3 : 2;
        koltuk_kovasi[b].push_back(k);
    }
    for (auto& kk : koltuk_kovasi) karistir(r_, kk);

    for (int i = 0; i < 4; ++i) {
        auto& ogrs = kova[i];
        karistir(r_, ogrs);
        // Front-row students move to the front of the shuffled bucket so they reach free row-1
        // seats before others fill them.
        std::stable_partition(ogrs.begin(), ogrs.end(), [&](int o) { return kod_[o].en_on; });
        for (int o : ogrs) {
            if (kod_[o].en_on) {
                // Önce kendi kovasında, sonra 0..3 sırasıyla ilk ön sıra koltuğu.
                bool yerlesti = false;
                // Step -1 searches the student's own bucket; steps 0..3 then search the others,
                // skipping the own bucket.
                for (int adim = -1; adim < 4 && !yerlesti; ++adim) {
                    const int b = adim < 0 ? i : adim;
                    if (adim == i) continue;
                    auto& kk = koltuk_kovasi[b];
                    for (std::size_t j = 0; j < kk.size(); ++j) {
                        if (koltuklar_[kk[j]].y == 1) {
                            yerlestir(kk[j], o);
                            kk.erase(kk.begin() + static_cast<std::ptrdiff_t>(j));
                            yerlesti = true;
                            break;
                        }
                    }
                }
                // If no row-1 seat is free anywhere, the student is placed like any other.
                if (yerlesti) continue;
            }
            int b = -1;
            for (int adim = 0; adim < 4; ++adim) {
                // Searches the own bucket first, then the next ones cyclically. Example: i = 2
                // searches 2, 3, 0, 1.
                if (!koltuk_kovasi[(i + adim) % 4].empty()) {
                    b = (i + adim) % 4;
                    break;
                }
            }
            // An unseated student is still counted in `giren` but does not appear in the result
            // map.
            if (b < 0) continue;  // yer kalmadı: öğrenci oturtulmaz
            yerlestir(koltuk_kovasi[b].back(), o);
            koltuk_kovasi[b].pop_back();
        }
    }
}

// Works in rounds over the seats of movable students, in random order, and tries for each student
// the best move to an empty seat, otherwise the best swap. SINIFINDA_KALSIN students never move
// but still count as neighbours. The search stops after 5 rounds in a row without change or at
// MAX_ITERASYON, and returns the number of rounds.
int Kosu::yerel_arama() {
    const int n = static_cast<int>(koltuklar_.size());
    for (int k = 0; k < n; ++k) guncel_[k] = doluluk_[k] < 0 ? 0 : ceza(k, doluluk_[k]);

    // Yer değiştirmede k1 koltuğuna gelecek öğrencinin cezası yalnızca onun
    // ceza tipine bağlıdır (k1'e dokunmayan bir k2 için): tip başına bir kez hesaplanır.
    std::vector<long long> tip_cezasi(static_cast<std::size_t>(tip_sayisi_), 0);
    // Incrementing damga invalidates every cached tip penalty without clearing the vector.
    std::vector<int> tip_damgasi(static_cast<std::size_t>(tip_sayisi_), 0);
    int damga = 0;

    std::vector<int> bos_koltuklar, dolu_koltuklar, kurbanlar;
    int iter_sayisi = 0, no_change_rounds = 0;
    while (true) {
        ++iter_sayisi;
        bos_koltuklar.clear();
        dolu_koltuklar.clear();
        for (int k = 0; k < n; ++k) {
            const int o = doluluk_[k];
            if (o < 0)
                bos_koltuklar.push_back(k);
            else if (!kod_[o].sinifinda_kalsin)
                dolu_koltuklar.push_back(k);
        }
        karistir(r_, dolu_koltuklar);
        bool degisti = false;

        for (const int k1 : dolu_koltuklar) {
            const int o1 = doluluk_[k1];
            // A seat listed at the start of the round may have been vacated by an earlier move in
            // the same round.
            if (o1 < 0) continue;
            const long long p1 = guncel_[k1];
            // A penalty of zero cannot be improved.
            if (p1 == 0) continue;

            // Boş bir koltuğa taşıma.
            karistir(r_, bos_koltuklar);
            int en_iyi_j = -1;
            long long en_iyi_kazanc = 0;
            // k1 is vacated temporarily so that o1 does not count as a neighbour of empty seats
            // next to its own seat.
            doluluk_[k1] = -1;
            for (int j = 0; j < static_cast<int>(bos_koltuklar.size()); ++j) {
                const int kb = bos_koltuklar[j];
                // Kazanç ancak p < p1 - en_iyi_kazanc ise artar.
                const long long p = ceza(kb, o1, p1 - en_iyi_kazanc);
                const long long kazanc = p1 - p;
                if (kazanc > en_iyi_kazanc) {
                    en_iyi_kazanc = kazanc;
                    en_iyi_j = j;
                    // Zero cannot be beaten, so the remaining empty seats are skipped.
                    if (p == 0) break;
                }
            }
            doluluk_[k1] = o1;
            if (en_iyi_j >= 0) {
                const int kb = bos_koltuklar[en_iyi_j];
                yerlestir(kb, o1);
                doluluk_[k1] = -1;
                // The freed seat takes kb's slot, keeping the empty list accurate for later
                // students in this round.
                bos_koltuklar[en_iyi_j] = k1;
                onbellek_yenile(k1);
                onbellek_yenile(kb);
                degisti = true;
                // A successful move skips the swap attempt for this seat.
                continue;
            }

            // Yer değiştirme.
            kurbanlar = dolu_koltuklar;
            karistir(r_, kurbanlar);
            ++damga;
            int en_iyi_k2 = -1;
            long long en_iyi_fark = 0;
            for (const int k2 : kurbanlar) {
                if (k2 == k1) continue;
                const int o2 = doluluk_[k2];
                const long long once = p1 + guncel_[k2];
                // Fark ancak sonra < once - en_iyi_fark ise artar.
                const long long sinir = once - en_iyi_fark;
                // Because `sonra` is never negative, a non-positive bound means this pair cannot
                // beat the best swap so far.
                if (sinir <= 0) continue;
                long long sonra;
                // Touching partners affect each other's penalties, so the swap is applied
                // temporarily and both penalties are computed exactly.
                if (temas(k1, k2)) {
                    doluluk_[k1] = o2;
                    doluluk_[k2] = o1;
                    sonra = ceza(k2, o1) + (o2 < 0 ? 0 : ceza(k1, o2));
                    doluluk_[k1] = o1;
                    doluluk_[k2] = o2;
                } else {
                    // For non-touching seats, o2's penalty at k1 depends only on its tip and k1's
                    // neighbours, so it is computed once per tip for this k1 (with k1 vacated) and
                    // reused.
                    long long a = 0;
                    if (o2 >= 0) {
                        const int t = kod_[o2].tip;
                        if (tip_damgasi[t] != damga) {
                            tip_damgasi[t] = damga;
                            doluluk_[k1] = -1;  // k1'deki o1 kendi cezasına girmez zaten
                            tip_cezasi[t] = ceza(k1, o2);
                            doluluk_[k1] = o1;
                        }
                        a = tip_cezasi[t];
                    }
                    if (a >= sinir) continue;
                    // o1's penalty at k2 is bounded by what is left of the budget after o2's part.
                    sonra = a + ceza(k2, o1, sinir - a);
                }
                const long long fark = once - sonra;
                if (fark > en_iyi_fark) {
                    en_iyi_fark = fark;
                    en_iyi_k2 = k2;
                    if (sonra == 0) break;
                }
            }
            if (en_iyi_k2 >= 0) {
                const int o2 = doluluk_[en_iyi_k2];
                // Commits the best swap; both neighbourhoods' caches must be refreshed because
                // both occupants changed.
                doluluk_[k1] = o2;
                doluluk_[en_iyi_k2] = o1;
                onbellek_yenile(k1);
                onbellek_yenile(en_iyi_k2);
                degisti = true;
            }
        }

        if (degisti)
            no_change_rounds = 0;
        else
            ++no_change_rounds;
        if (no_change_rounds >= 5) {
            *m_.konsol << "Optimizasyon " << iter_sayisi
                       << ". Adımda Başarıyla Tamamlandı (5 Tur Boyunca Değişim Gerekmedi)!" << std::endl;
            break;
        }
        // A hard cap so the search ends even if some moves keep changing the layout.
        if (iter_sayisi >= YerlesimCekirdegi::MAX_ITERASYON) break;
    }
    return iter_sayisi;
}

// Counts violations per salon and collects the distinct students involved. Each touching pair is
// counted once per rule it breaks. The gender rules exclude each other, while class and level/ders
// rules can both add to the same pair.
DagitimIstatistigi Kosu::istatistik(int iterasyon) {
    DagitimIstatistigi ist;
    ist.kapasite = static_cast<int>(koltuklar_.size());
    ist.giren = static_cast<int>(katilacaklar_.size());
    ist.iterasyon = iterasyon;

    std::set<long long> ihlalciler;
    std::string detay;
    for (int s = 0; s < static_cast<int>(bos_.size()); ++s) {
        std::vector<std::pair<int, int>> sayac;  // (ihlal türü, sayı), ilk sayılış sırasıyla
        auto say = [&](int tur) {
            for (auto& [t, c] : sayac) {
                if (t == tur) {
                    ++c;
                    return;
                }
            }
            sayac.emplace_back(tur, 1);
        };
        for (int k = salon_ilk_[s]; k < salon_ilk_[s + 1]; ++k) {
            const int o1 = doluluk_[k];
            if (o1 < 0) continue;
            const Koltuk& p = koltuklar_[k];
            const OgrKod& a = kod_[o1];
            if (a.en_on && p.y > 1) {
                say(I_EN_ON);
                // A misplaced front-row student is counted alone, without a partner.
                ihlalciler.insert(m_.ogrenciler[o1].id);
            }
            for (int i = p.bas; i < p.son; ++i) {
                const Komsu& n = komsular_[i];
                const Koltuk& q = koltuklar_[n.koltuk];
                // A pair is counted only from the seat that comes earlier in (y, x) order.
                // Example: p = (2,1), q = (1,2) is counted from p; seen from q, p is skipped.
                if (!(q.y > p.y || (q.y == p.y && q.x > p.x))) continue;
                const int o2 = doluluk_[n.koltuk];
                if (o2 < 0) continue;
                const OgrKod& b = kod_[o2];
                bool sayildi = false;
                if (ayri_ && n.tur == YAN && a.cinsiyet != b.cinsiyet) {
                    say(I_AYRI);
                    sayildi = true;
                } else if (karisik_ && n.tur == YAN && a.cinsiyet == b.cinsiyet) {
                    say(I_KARISIK);
                    sayildi = true;
                }
                if (a.sinif == b.sinif) {
                    say(I_SINIF);
                    sayildi = true;
                }
                if (a.seviye_ders == b.seviye_ders) {
                    say(n.tur == YAN ? I_YAN : n.tur == ON_ARKA ? I_ARKA : I_CAPRAZ);
                    sayildi = true;
                }
                if (sayildi) {
                    ihlalciler.insert(m_.ogrenciler[o1].id);
                    // The set keeps each student id once, even if that student breaks several
                    // rules.
                    ihlalciler.insert(m_.ogrenciler[o2].id);
                }
            }
        }
        if (!sayac.empty()) {
            detay += "\n📍 Salon: " + bos_[s].ad + "\n";
            for (const auto& [t, c] : sayac)
                detay += "    - " + std::to_string(c) + " İhlal -> " + IHLAL_ADLARI[t] + "\n";
        }
    }
    // Reported only when no salon has any violation.
    if (detay.empty()) detay = "\n✅ Hiçbir salonda kural ihlali saptanmadı. Mükemmel Dağılım!";
    ist.detay_metni = std::move(detay);
    ist.ihlal_ogrenci_sayisi = static_cast<int>(ihlalciler.size());
    return ist;
}

Yerlesim Kosu::sonuc_haritasi() const {
    // Copies the empty map and fills it in the same salon and map order that `koltuklari_kur` used
    // to number the seats.
    Yerlesim y = bos_;
    int k = 0;
    for (auto& salon : y) {
        for (auto& [kod, kayit] : salon.koltuklar) {
            // The student is copied into the seat record, so the result does not refer back to the
            // engine's list.
            if (doluluk_[k] >= 0) kayit.ogr = m_.ogrenciler[doluluk_[k]];
            ++k;
        }
    }
    return y;
}

}  // namespace

std::pair<Yerlesim, DagitimIstatistigi> YerlesimCekirdegi::dagitimi_yap() {
    // Each call builds a fresh Kosu but shares `uretec_`, so successive calls continue one random
    // stream rather than repeating.
    Kosu kosu(*this, *uretec_);
    return kosu.calistir();
}
