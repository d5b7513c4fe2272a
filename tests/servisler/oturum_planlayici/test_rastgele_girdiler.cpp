// Tohumlu üreteçle kurulan çok sayıda küçük rastgele girdi: az gün, tek sınıf,
// sığmayan gruplar, boş sepet, öğrencisiz sınıflar, tatil yakınında başlangıç.
// Motorun çıktısı her seferinde takvim kurallarına, girdideki her grubun ya
// takvimde ya raporda yer almasına ve aynı tohumla aynı sonuca bakılarak denetlenir.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kural_denetcisi.h"
#include "ornek_girdiler.h"
#include "servisler/oturum_planlayici/planlayici_motoru.h"

using namespace oturum_planlayici;
using namespace std::chrono;

namespace {

// Girdi üretimi: dağılım sınıfları derleyiciye göre değişir, yalnız ham çıktı kullanılır.
struct Cekici {
    std::mt19937_64 m;
    explicit Cekici(std::uint64_t t) : m(t) {}
    int aralik(int alt, int ust) { return alt + static_cast<int>(m() % static_cast<std::uint64_t>(ust - alt + 1)); }
    bool yuzde(int p) { return aralik(0, 99) < p; }
};

struct Ders {
    const char* ad;
    int zorluk;
};

// Kökü ortak olanlar bilerek var (Tarih / Dinler Tarihi / İnkılâp Tarihi, iki Matematik).
const Ders DERSLER[] = {
    {"Matematik", 3},
    {"Seçmeli Matematik", 3},
    {"Fizik", 3},
    {"Kimya", 3},
    {"Biyoloji", 2},
    {"Türk Dili ve Edebiyatı", 3},
    {"Tarih", 2},
    {"T.C. İnkılâp Tarihi ve Atatürkçülük", 2},
    {"Dinler Tarihi", 1},
    {"Coğrafya", 2},
    {"İngilizce", 2},
    {"Din Kültürü ve Ahlak Bilgisi", 1},
    {"Seçmeli Temel Dini Bilgiler", 1},
    {"Seçmeli Peygamberimizin Hayatı", 1},
    {"Beden Eğitimi ve Spor", 1},
    {"Müzik", 1},
    {"Felsefe", 2},
    {"Görsel Sanatlar", 1},
};

// Hafta sonu, tatil arifesi ve yıl dönümü gibi başlangıçlar.
const year_month_day ILGINC_BASLANGICLAR[] = {
    year{2026} / March / 2,    year{2026} / March / 7,    year{2026} / October / 28, year{2026} / October / 29,
    year{2026} / April / 22,   year{2025} / December / 31, year{2026} / May / 18,    year{2026} / July / 14,
    year{2026} / August / 28,  year{2026} / April / 30,
};

planlayici_ornek::Girdi rastgele_girdi(std::uint64_t tohum) {
    Cekici r(tohum * 104729u + 7);
    planlayici_ornek::Girdi g;
    g.ad = "rastgele " + std::to_string(tohum);

    // Sınıflar: tek sınıflı okul ya da 1-3 seviye, 1-3 şube.
    std::map<std::string, std::vector<std::string>> seviyeler;
    if (r.yuzde(15)) {
        seviyeler["9"] = {"9-A"};
    } else {
        const char* SEVIYE[] = {"9", "10", "11", "12", "HZ"};
        const char* SUBE[] = {"A", "B", "C"};
        const int sv = r.aralik(1, 3);
        for (int i = 0; i < sv; ++i) {
            const std::string s = SEVIYE[r.aralik(0, 4)];
            if (seviyeler.count(s)) continue;
            const int sb = r.aralik(1, 3);
            for (int k = 0; k < sb; ++k) seviyeler[s].push_back(s + "-" + SUBE[k]);
        }
    }
    for (const auto& [sv, siniflar] : seviyeler)
        for (const auto& s : siniflar) {
            if (r.yuzde(15)) continue;               // mevcut listesinde yok: 0 öğrenci
            g.mevcut[s] = r.yuzde(10) ? 0 : r.aralik(1, 40);
        }

    // Sepet: boş, az ya da tek sınıfa yığılmış kalemler.
    const int kalem = r.yuzde(8) ? 0 : r.aralik(1, 12);
    std::vector<std::string> sv_adlari;
    for (const auto& [sv, s] : seviyeler) sv_adlari.push_back(sv);
    for (int i = 0; i < kalem; ++i) {
        const auto& siniflar = seviyeler[sv_adlari[static_cast<std::size_t>(r.aralik(0, static_cast<int>(sv_adlari.size()) - 1))]];
        std::vector<std::string> kume;
        if (r.yuzde(60)) {
            kume = siniflar;
        } else {
            for (const auto& s : siniflar)
                if (r.yuzde(50)) kume.push_back(s);
            if (kume.empty()) kume.push_back(siniflar.back());
        }
        std::reverse(kume.begin(), kume.end());   // motor kendisi sıralamalı
        const Ders& d = DERSLER[r.aralik(0, static_cast<int>(std::size(DERSLER)) - 1)];
        DersKaydi k;
        k.id = i + 1;
        k.ad = d.ad;
        k.zorluk = r.yuzde(70) ? d.zorluk : r.aralik(1, 3);
        g.sepet.push_back(SepetKalemi{kume, k});
    }

    // Kapasite: çoğunlukla bol, bazen tek bir grubun altında.
    g.kapasite = r.yuzde(65) ? 1000 : r.aralik(0, 90);
    g.baslangic = r.yuzde(50) ? ILGINC_BASLANGICLAR[r.aralik(0, static_cast<int>(std::size(ILGINC_BASLANGICLAR)) - 1)]
                              : year_month_day{sys_days{year{2026} / January / 1} + days{r.aralik(0, 364)}};
    g.gunde_2 = r.yuzde(60);
    g.ayni_seviye = r.aralik(0, 1);
    g.zorla = r.yuzde(25);
    return g;
}

int ogrenci(const planlayici_ornek::Girdi& g, const std::vector<std::string>& siniflar) {
    int n = 0;
    for (const auto& s : siniflar) {
        auto it = g.mevcut.find(s);
        if (it != g.mevcut.end()) n += it->second;
    }
    return n;
}

// Kapasiteyi tek başına aşan bir grup için raporda beklenen satır.
std::string rapor_satiri(const planlayici_ornek::Girdi& g, const SepetKalemi& k) {
    std::vector<std::string> s = k.siniflar;
    std::sort(s.begin(), s.end());
    const std::string seviye = s.empty() ? "" : s.front().substr(0, s.front().find('-'));
    return "❌ [ZORLUK " + std::to_string(k.ders.zorluk) + "] " + seviye + ". Sınıflar - " + k.ders.ad + " (" +
           std::to_string(ogrenci(g, k.siniflar)) + " Öğr.)";
}

std::vector<std::string> satirlar(const std::string& metin) {
    std::vector<std::string> out;
    std::size_t bas = 0;
    for (;;) {
        const auto son = metin.find('\n', bas);
        out.push_back(metin.substr(bas, son == std::string::npos ? std::string::npos : son - bas));
        if (son == std::string::npos) return out;
        bas = son + 1;
    }
}

bool zor_var(const std::vector<SinavGrubu>& l) {
    return std::any_of(l.begin(), l.end(), [](const SinavGrubu& e) { return e.zorluk == 3; });
}

double ortalama_zorluk(const std::vector<SinavGrubu>& l) {
    double t = 0;
    for (const auto& e : l) t += e.zorluk;
    return l.empty() ? 0 : t / static_cast<double>(l.size());
}

// Aynı ders kipinde bir kökün aynı zorluktaki grupları sınıf paylaşmıyor ve
// toplamları kapasiteye sığıyorsa tek makrodur: takvimde aynı oturumda kalırlar.
void birlikte_kalanlar(const planlayici_ornek::Girdi& g, const std::vector<SinavGunu>& gunler) {
    std::map<std::pair<std::string, int>, std::vector<const SepetKalemi*>> kumeler;
    for (const auto& k : g.sepet) kumeler[{planlayici_denetim::denetci_koku(k.ders.ad), k.ders.zorluk}].push_back(&k);
    for (const auto& [anahtar, kalemler] : kumeler) {
        if (kalemler.size() < 2) continue;
        std::set<std::string> siniflar;
        std::size_t sinif_sayisi = 0;
        int toplam = 0;
        for (const auto* k : kalemler) {
            siniflar.insert(k->siniflar.begin(), k->siniflar.end());
            sinif_sayisi += k->siniflar.size();
            toplam += ogrenci(g, k->siniflar);
        }
        if (siniflar.size() != sinif_sayisi || toplam > g.kapasite) continue;
        std::set<std::pair<int, int>> oturumlar;   // (gün, oturum)
        for (std::size_t i = 0; i < gunler.size(); ++i)
            for (int o = 0; o < 2; ++o)
                for (const auto& e : o == 0 ? gunler[i].slot1 : gunler[i].slot2)
                    if (planlayici_denetim::denetci_koku(e.ders.ad) == anahtar.first && e.zorluk == anahtar.second)
                        oturumlar.insert({static_cast<int>(i), o});
        EXPECT_EQ(oturumlar.size(), 1u) << anahtar.first << " zorluk " << anahtar.second;
    }
}

// Bir girdinin sonucu: ya takvim ya rapor metni.
struct Sonuc {
    bool basarili = false;
    std::vector<SinavGunu> gunler;
    std::string rapor;
    bool operator==(const Sonuc&) const = default;
};

Sonuc calistir(const planlayici_ornek::Girdi& g, std::uint64_t tohum) {
    TohumluUretec u(tohum);
    Sonuc s;
    try {
        s.gunler = oturum_planlayici_calistir(g.sepet, g.kapasite, g.mevcut, g.baslangic, g.gunde_2, g.ayni_seviye,
                                              g.zorla, u);
        s.basarili = true;
    } catch (const TakvimeSigmadiHatasi& e) {
        s.rapor = e.what();
    }
    return s;
}

// Küçük girdilerde (en çok 12 grup) sığan her makro, 60 denemede boş komşulu
// bir boş güne her zaman konabilir: çalışma ancak kapasiteyi tek başına aşan bir
// grup varsa başarısız olur ve rapor tam olarak o grupları sayar.
TEST(PlanlayiciRastgele, KurallarKorunurHicbirGrupKaybolmaz) {
    // Tarama derinliği öbür denetçi testleriyle aynı ayardan: varsayılan 10 -> 400
    // girdi; sanitizer altında 2 -> 80, tam tarama için 100 -> 4000.
    const char* ayar = std::getenv("TOVALIN_PLANLAYICI_TOHUM");
    const int GIRDI = 40 * (ayar ? std::max(1, std::atoi(ayar)) : 10);
    int basarili = 0, basarisiz = 0;
    for (int t = 0; t < GIRDI; ++t) {
        const auto g = rastgele_girdi(static_cast<std::uint64_t>(t));
        const auto sepet_once = g.sepet;
        const auto mevcut_once = g.mevcut;
        const Sonuc s = calistir(g, static_cast<std::uint64_t>(t) + 1);
        SCOPED_TRACE(g.ad + " (gunde_2=" + std::to_string(g.gunde_2) + " ayni_seviye=" + std::to_string(g.ayni_seviye) +
                     " zorla=" + std::to_string(g.zorla) + " kapasite=" + std::to_string(g.kapasite) +
                     " kalem=" + std::to_string(g.sepet.size()) + ")");
        EXPECT_EQ(g.sepet, sepet_once);
        EXPECT_EQ(g.mevcut, mevcut_once);

        std::multiset<std::string> sigmayan;
        int en_zor = 3;
        for (const auto& k : g.sepet)
            if (ogrenci(g, k.siniflar) > g.kapasite) sigmayan.insert(rapor_satiri(g, k));

        if (s.basarili) {
            ++basarili;
            EXPECT_TRUE(sigmayan.empty()) << "sığmayan grup varken takvim döndü";
            if (g.sepet.empty()) {
                EXPECT_TRUE(s.gunler.empty());
            }
            for (const auto& i : planlayici_denetim::takvimi_denetle(g, s.gunler))
                if (i.tur != "zor_ikinci_oturumda") {   // aşağıda oturum sırasıyla birlikte bakılır
                    ADD_FAILURE() << i.tur << ": " << i.aciklama;
                }
            if (g.ayni_seviye == 1) birlikte_kalanlar(g, s.gunler);
            if (g.gunde_2) {
                for (const auto& gun : s.gunler) {
                    // Tek oturumlu gün onu 1. oturumda tutar.
                    EXPECT_FALSE(gun.slot1.empty() && !gun.slot2.empty());
                    // Zor sınav 2. oturumda ancak zorlamayla ya da oturum sırası iki
                    // listeyi yer değiştirdiyse olur: o zaman öndeki oturumda zor sınav
                    // yoktur ve ortalama zorluğu daha yüksektir.
                    if (!g.zorla && zor_var(gun.slot2)) {
                        EXPECT_FALSE(zor_var(gun.slot1));
                        EXPECT_GT(ortalama_zorluk(gun.slot1), ortalama_zorluk(gun.slot2));
                    }
                }
            }
            for (const auto& gun : s.gunler)
                for (const auto* liste : {&gun.slot1, &gun.slot2})
                    for (const auto& e : *liste) {
                        EXPECT_TRUE(std::is_sorted(e.siniflar.begin(), e.siniflar.end()));
                        EXPECT_EQ(e.ogrenci_sayisi, ogrenci(g, e.siniflar)) << e.ders.ad;
                        EXPECT_EQ(e.zorluk, e.ders.zorluk) << e.ders.ad;
                    }
        } else {
            ++basarisiz;
            const auto l = satirlar(s.rapor);
            ASSERT_GE(l.size(), 6u) << s.rapor;
            EXPECT_EQ(l[0], "Aşağıdaki Sınav Grupları Takvime Sığmadı:");
            EXPECT_EQ(l[1], "");
            std::multiset<std::string> raporda;
            std::size_t i = 2;
            for (; i < l.size() && l[i].rfind("❌", 0) == 0; ++i) {
                raporda.insert(l[i]);
                // Zor gruplar önce: ZORLUK değeri satırdan satıra artmaz.
                const int z = l[i].at(std::string("❌ [ZORLUK ").size()) - '0';
                EXPECT_LE(z, en_zor) << s.rapor;
                en_zor = z;
            }
            EXPECT_EQ(raporda, sigmayan) << s.rapor;
            EXPECT_EQ(std::vector<std::string>(l.begin() + static_cast<long>(i), l.end()),
                      (std::vector<std::string>{
                          "", "🔍 ANALİZ VE ÇÖZÜM:",
                          "• İlgili sınav grubundaki toplam öğrenci sayısı, okulun toplam oturum kapasitesinden daha büyüktür.",
                          "• Lütfen 'Ayarlar' sayfasından Okul Kapasitesi'ni artırın."}))
                << s.rapor;
        }
        // Aynı tohum aynı sonucu verir.
        if (t % 4 == 0) {
            EXPECT_TRUE(calistir(g, static_cast<std::uint64_t>(t) + 1) == s);
        }
    }
    // Üreteç iki yolu da yeterince sık kurmalı; yoksa denetim bir yolu hiç görmez.
    EXPECT_GT(basarili, GIRDI / 3);
    EXPECT_GT(basarisiz, GIRDI / 20);
}

}  // namespace
