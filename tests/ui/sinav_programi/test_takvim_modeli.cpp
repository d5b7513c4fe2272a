// Takvim modelinin kuralları, pencere olmadan: bir sınıfın bir oturumda iki
// sınavı, kapasite, denge denetimi, sürükle-bırak taşıma ve takası, satır
// taşıma ve birleştirme, geri alma, sepete ekleme, kayıt kararı, yükleme.
#include "ui/sinav_programi/takvim_modeli.h"

#include "hazir_veritabani.h"
#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"
#include "test_yardimci.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TD = SatirTasimaDenetimi::Durum;
using GD = GrupTasimaSonucu::Durum;

SinavGrubu grup(std::vector<std::string> siniflar, const std::string& ders, int n = 0) {
    SinavGrubu g;
    g.siniflar = std::move(siniflar);
    g.ders = DersKaydi{1, ders, 2, 1};
    g.ogrenci_sayisi = n;
    return g;
}

// Sınıf başına 10 öğrenci (9-A, 9-B, 10-A, 11-A, 12-A), 60 koltuk.
const std::map<std::string, int> MEVCUTLAR = {{"9-A", 10}, {"9-B", 10}, {"10-A", 10}, {"11-A", 10}, {"12-A", 10}};

// Kaç kez sorulduğunu sayan kapasite kaynağı.
struct Kapasite {
    int koltuk = 60;
    int soru = 0;
    KapasiteKaynagi kaynak() {
        return [this] {
            ++soru;
            return KapasiteBilgisi{koltuk, MEVCUTLAR};
        };
    }
};

KapasiteKaynagi bozuk_kaynak() {
    return []() -> KapasiteBilgisi { throw std::runtime_error("no such table: salon_siralar"); };
}

std::vector<TakvimOturumu> ornek_takvim() {
    return {
        {"15.01.2024", "Pazartesi", "2. Ders", {grup({"9-A", "9-B"}, "MATEMATİK", 20), grup({"10-A"}, "FİZİK", 10)}},
        {"15.01.2024", "Pazartesi", "6. Ders", {grup({"9-A"}, "TÜRK DİLİ VE EDEBİYATI", 10)}},
        {"16.01.2024", "Salı", "2. Ders", {}},
    };
}

TakvimModeli model_kur(std::vector<TakvimOturumu> oturumlar = ornek_takvim()) {
    TakvimModeli m;
    m.oturumlari_ayarla(std::move(oturumlar));
    return m;
}

TEST(TakvimModeli, SatirTasimaDenetimiSirasi) {
    struct Durum {
        const char* ad;
        std::optional<int> secili;
        std::string tarih, saat;
        int koltuk;
        TD beklenen;
        int toplam;
        std::set<std::string> cakisanlar;
        int kapasite_sorusu;
    };
    const std::vector<Durum> durumlar = {
        {"seçim yok", std::nullopt, "17.01.2024", "3. Ders", 60, TD::Secimsiz, 0, {}, 0},
        {"liste dışı seçim", 7, "17.01.2024", "3. Ders", 60, TD::Secimsiz, 0, {}, 0},
        {"saat seçilmemiş", 1, "17.01.2024", "Yeni Saat", 60, TD::SaatSecilmedi, 0, {}, 0},
        {"gerçek olmayan gün", 1, "31.02.2024", "3. Ders", 60, TD::TarihHatali, 0, {}, 0},
        {"kendi yeri", 1, "15.01.2024", "6. Ders", 60, TD::Degismedi, 0, {}, 0},
        // 9-A ikinci satırdan birinci satırın saatine: 9-A orada zaten sınavda.
        {"sınıf çakışması", 1, "15.01.2024", "2. Ders", 60, TD::Cakisma, 40, {"9-A"}, 1},
        {"boş gün", 1, "17.01.2024", "3. Ders", 60, TD::Uygun, 10, {}, 1},
        {"kapasite 0", 1, "17.01.2024", "3. Ders", 0, TD::KapasiteAsimi, 10, {}, 1},
        // Grupsuz satır dolu oturuma: yük hedefin yüküdür.
        {"grupsuz satır birleşir", 2, "15.01.2024", "6. Ders", 60, TD::Birlestirme, 10, {}, 1},
        {"birleşince kapasite aşılır", 2, "15.01.2024", "2. Ders", 29, TD::KapasiteAsimi, 30, {}, 1},
    };
    for (const auto& d : durumlar) {
        TakvimModeli m = model_kur();
        if (d.secili) m.satir_sec(*d.secili);
        Kapasite k{d.koltuk};
        const auto s = m.satir_tasimayi_denetle(d.tarih, d.saat, k.kaynak());
        EXPECT_EQ(s.durum, d.beklenen) << d.ad;
        EXPECT_EQ(s.toplam, d.toplam) << d.ad;
        EXPECT_EQ(s.cakisanlar, d.cakisanlar) << d.ad;
        EXPECT_EQ(k.soru, d.kapasite_sorusu) << d.ad;
        EXPECT_EQ(m.oturumlar(), ornek_takvim()) << d.ad;
        EXPECT_TRUE(m.gecmis().empty()) << d.ad;
    }
    // Okunamayan kapasite çağırana geçer; hiçbir şey değişmez.
    TakvimModeli m = model_kur();
    m.satir_sec(1);
    EXPECT_THROW(m.satir_tasimayi_denetle("17.01.2024", "3. Ders", bozuk_kaynak()), std::runtime_error);
    EXPECT_EQ(m.secili_satir(), 1);
}

TEST(TakvimModeli, SatirTasinirBirlesirVeSiralanir) {
    TakvimModeli m = model_kur();
    // Grupsuz 16.01 satırı 15.01 6. Ders oturumuna: önce listede duran satırın grupları başta.
    m.satir_sec(2);
    ASSERT_TRUE(m.secili_satiri_tasi("15.01.2024", "6. Ders"));
    EXPECT_FALSE(m.secili_satir());
    EXPECT_EQ(m.gecmis(), std::vector<std::vector<TakvimOturumu>>{ornek_takvim()});
    EXPECT_EQ(m.oturumlar()[2].gun, "Pazartesi");
    m.birlestir_ve_sirala();
    ASSERT_EQ(m.oturumlar().size(), 2u);
    EXPECT_EQ(m.oturumlar()[1].events, ornek_takvim()[1].events);

    // Sıra: tarihe, sonra saat numarasına; "Yeni Saat" gününün sonunda, okunamayan tarih en başta.
    TakvimModeli s = model_kur({{"16.01.2024", "Salı", "2. Ders", {}},
                                {"15.01.2024", "Pazartesi", "Yeni Saat", {}},
                                {"15.01.2024", "Pazartesi", "6. Ders", {}},
                                {"bozuk", "Pazartesi", "8. Ders", {}},
                                {"15.01.2024", "Pazartesi", "2. Ders", {grup({"9-A"}, "A")}},
                                {"15.01.2024", "Pazartesi", "2. Ders", {grup({"9-B"}, "B")}}});
    s.birlestir_ve_sirala();
    std::vector<std::string> sira;
    for (const auto& o : s.oturumlar()) sira.push_back(o.tarih + " " + o.saat);
    EXPECT_EQ(sira, (std::vector<std::string>{"bozuk 8. Ders", "15.01.2024 2. Ders", "15.01.2024 6. Ders",
                                              "15.01.2024 Yeni Saat", "16.01.2024 2. Ders"}));
    EXPECT_EQ(s.oturumlar()[1].events.size(), 2u);
    EXPECT_EQ(s.oturumlar()[1].events[1].ders.ad, "B");
}

TEST(TakvimModeli, GrupTasimaVeTakas) {
    struct Durum {
        const char* ad;
        std::vector<TakvimOturumu> takvim;
        int kaynak, hedef;
        SinavGrubu grup;
        int koltuk;
        GD beklenen;
        std::string sinif;
        int yuk;
    };
    const auto t = ornek_takvim();
    auto kaynakta_9b = t;
    kaynakta_9b[1].events.push_back(grup({"9-B"}, "FİZİK", 10));
    auto hedefte_iki_9a = t;
    hedefte_iki_9a[2].events = {grup({"9-A"}, "X", 5), grup({"9-A"}, "Y", 5)};
    auto kalabalik = t;
    kalabalik[2].events.push_back(grup({"11-A", "12-A"}, "MATEMATİK", 55));
    const std::vector<Durum> durumlar = {
        {"liste dışı hedef", t, 0, 3, t[0].events[1], 60, GD::GecersizSatir, "", 0},
        // Kaynakta 9-B'nin bir grubu daha varken 9-A, 9-A/9-B grubunun satırına:
        // geri takas edilen MATEMATİK 9-B'yi kaynakta ikiler.
        {"kaynakta çakışma", kaynakta_9b, 1, 0, t[1].events[0], 60, GD::KaynakCakismasi, "9-B", 0},
        {"hedefte çakışma", hedefte_iki_9a, 0, 2, t[0].events[1], 60, GD::HedefCakismasi, "9-A", 0},
        // Yeni hedef: 55 + 10 öğrenci; büyük tarafın yükü bildirilir.
        {"kapasite aşımı", kalabalik, 1, 2, t[1].events[0], 60, GD::KapasiteAsimi, "", 65},
    };
    for (const auto& d : durumlar) {
        TakvimModeli m = model_kur(d.takvim);
        Kapasite k{d.koltuk};
        const auto s = m.grubu_tasi(d.kaynak, d.hedef, d.grup, k.kaynak());
        EXPECT_EQ(s.durum, d.beklenen) << d.ad;
        EXPECT_EQ(s.sinif, d.sinif) << d.ad;
        EXPECT_EQ(s.yuk, d.yuk) << d.ad;
        EXPECT_EQ(m.oturumlar(), d.takvim) << d.ad;   // reddedilen taşıma bir şey değiştirmez
    }

    TakvimModeli m = model_kur();
    Kapasite k;
    // Boş satıra taşıma: kaynak kendi diğer grubunu tutar.
    EXPECT_EQ(m.grubu_tasi(0, 2, t[0].events[1], k.kaynak()).durum, GD::Tasindi);
    EXPECT_EQ(m.oturumlar()[0].events, std::vector<SinavGrubu>{t[0].events[0]});
    EXPECT_EQ(m.oturumlar()[2].events, std::vector<SinavGrubu>{t[0].events[1]});
    // 9-A TDE, 9-A/9-B MATEMATİK satırına: MATEMATİK kaynağa geri takas edilir.
    EXPECT_EQ(m.grubu_tasi(1, 0, t[1].events[0], k.kaynak()).durum, GD::Tasindi);
    EXPECT_EQ(m.oturumlar()[0].events, std::vector<SinavGrubu>{t[1].events[0]});
    EXPECT_EQ(m.oturumlar()[1].events, std::vector<SinavGrubu>{t[0].events[0]});
    // Okunamayan kapasite: hata geçer, liste değişmez.
    const auto once = m.oturumlar();
    EXPECT_THROW(m.grubu_tasi(0, 2, m.oturumlar()[0].events[0], bozuk_kaynak()), std::runtime_error);
    EXPECT_EQ(m.oturumlar(), once);

    // Oturum takası: tarih ve saatler yerinde, yalnız gruplar; boş satırla da.
    TakvimModeli o = model_kur();
    EXPECT_FALSE(o.oturumlari_takasla(1, 1));
    EXPECT_FALSE(o.oturumlari_takasla(0, 3));
    ASSERT_TRUE(o.oturumlari_takasla(0, 2));
    EXPECT_EQ(o.oturumlar()[0].tarih, "15.01.2024");
    EXPECT_TRUE(o.oturumlar()[0].events.empty());
    EXPECT_EQ(o.oturumlar()[2].events, t[0].events);
}

TEST(TakvimModeli, DengeDenetimi) {
    struct Durum {
        const char* ad;
        std::vector<SinavGrubu> gruplar;
        bool bulgu;
        bool az_grup;
    };
    const std::vector<Durum> durumlar = {
        {"iki grup", {grup({"9-A"}, "A", 50), grup({"9-B"}, "B", 50)}, true, true},
        {"61 > 1,5 x 40", {grup({"9-A"}, "A", 61), grup({"9-B"}, "B", 20), grup({"10-A"}, "C", 20)}, true, false},
        {"60 = 1,5 x 40", {grup({"9-A"}, "A", 60), grup({"9-B"}, "B", 20), grup({"10-A"}, "C", 20)}, false, false},
        {"70 <= 1,5 x 50",
         {grup({"9-A"}, "A", 70), grup({"9-B"}, "B", 20), grup({"10-A"}, "C", 20), grup({"11-A"}, "D", 10)},
         false,
         false},
        {"öğrencisi olmayan oturum", {grup({"X-1"}, "A"), grup({"X-2"}, "B")}, false, false},
        {"grupsuz oturum", {}, false, false},
    };
    for (const auto& d : durumlar) {
        TakvimModeli m = model_kur({{"15.01.2024", "Pazartesi", "2. Ders", d.gruplar}});
        const auto b = m.dengesiz_oturumlar(MEVCUTLAR);
        ASSERT_EQ(b.size(), d.bulgu ? 1u : 0u) << d.ad;
        if (d.bulgu) {
            EXPECT_EQ(b[0].az_grup, d.az_grup) << d.ad;
            EXPECT_EQ(b[0].grup_sayisi, static_cast<int>(d.gruplar.size())) << d.ad;
        }
    }
    // Depodan kurulan grubun yükü sınıf mevcutlarından; bulgu oturum sırasıyla.
    TakvimModeli m = model_kur(ornek_takvim());
    const auto b = m.dengesiz_oturumlar(MEVCUTLAR);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].saat, "6. Ders");
    EXPECT_EQ(b[1].gruplar, (std::vector<std::pair<std::string, int>>{{"TÜRK DİLİ VE EDEBİYATI", 10}}));
    TakvimModeli depodan = model_kur({{"15.01.2024", "Pazartesi", "2. Ders",
                                       {grup({"9-A", "9-B", "10-A", "11-A"}, "A"), grup({"12-A"}, "B"), grup({"HZ-A"}, "C")}}});
    const auto d = depodan.dengesiz_oturumlar(MEVCUTLAR);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FALSE(d[0].az_grup);
    EXPECT_EQ(d[0].gruplar, (std::vector<std::pair<std::string, int>>{{"A", 40}, {"B", 10}, {"C", 0}}));
}

TEST(TakvimModeli, GeriAlma) {
    TakvimModeli m;
    // Boş liste kopyalanmaz; geri alınacak bir şey yok.
    m.gecmisi_kaydet();
    EXPECT_TRUE(m.gecmis().empty());
    EXPECT_FALSE(m.geri_al());

    m.oturumlari_ayarla(ornek_takvim());
    m.gecmisi_kaydet();
    m.gecmisi_kaydet();   // değişmeden ikinci kopya tek kayıt
    ASSERT_EQ(m.gecmis().size(), 1u);
    // Satır ekleme ve silme önce kopya alır (listeye eşit en yeni kopya ikinci kez
    // eklenmez); geri alma sırayla döndürür.
    m.satir_ekle("01.01.2030");
    ASSERT_EQ(m.oturumlar().size(), 4u);
    EXPECT_EQ(m.oturumlar()[3].tarih, "16.01.2024");   // son satırın günü
    EXPECT_EQ(m.oturumlar()[3].saat, "Yeni Saat");
    EXPECT_EQ(m.gecmis().size(), 1u);
    EXPECT_FALSE(m.satir_sil(9));
    ASSERT_TRUE(m.satir_sil(0));
    EXPECT_EQ(m.gecmis().size(), 2u);
    ASSERT_TRUE(m.geri_al());
    EXPECT_EQ(m.oturumlar().size(), 4u);
    ASSERT_TRUE(m.geri_al());
    EXPECT_EQ(m.oturumlar(), ornek_takvim());
    EXPECT_TRUE(m.gecmis().empty());
    // Kopyalar derindir: canlı listenin değişmesi geçmişi etkilemez.
    m.gecmisi_kaydet();
    auto t = m.oturumlar();
    t[0].events.clear();
    m.oturumlari_ayarla(t);
    ASSERT_EQ(m.gecmis().size(), 1u);
    EXPECT_EQ(m.gecmis().back(), ornek_takvim());

    // 50 sınırı: 51. değişiklik en eskiyi atar; 50 geri alma ilk değişikliğin sonrasına döner.
    TakvimModeli s = model_kur();
    for (int i = 0; i <= 50; ++i) {
        s.gecmisi_kaydet();
        auto l = s.oturumlar();
        l[0].gun = std::to_string(i);
        s.oturumlari_ayarla(l);
    }
    EXPECT_EQ(s.gecmis().size(), 50u);
    int geri = 0;
    while (s.geri_al()) ++geri;
    EXPECT_EQ(geri, 50);
    EXPECT_EQ(s.oturumlar()[0].gun, "0");

    // Üretilen ya da yüklenen takvim geçmişi boşaltır; boş listede ilk satır bugünün tarihiyle.
    s.yeni_takvim({}, "Ad");
    EXPECT_TRUE(s.gecmis().empty());
    EXPECT_EQ(s.aktif_program_adi(), "Ad");
    s.satir_ekle("15.01.2024");
    EXPECT_EQ(s.oturumlar(), (std::vector<TakvimOturumu>{{"15.01.2024", "Pazartesi", "Yeni Saat", {}}}));
    EXPECT_TRUE(s.gecmis().empty());   // boş liste kopyalanmadı
    s.takvimi_bosalt();
    EXPECT_TRUE(s.oturumlar().empty());
    EXPECT_FALSE(s.aktif_program_adi());
}

TEST(TakvimModeli, SepeteEkleme) {
    using SD = SepetEklemeSonucu::Durum;
    TakvimModeli m;
    // Sınav dışı ders listelenmez; dersler Türkçe sırada.
    m.ana_verileri_ayarla({{3, "MATEMATİK", 3, 1}, {4, "MÜZİK", 1, 0}, {5, "FİZİK", 2, 1}, {6, "ÇİZİM", 2, 1}},
                          {"9-A", "9-B", "10-A", "HZ-A", "HZ-B"});
    std::vector<std::string> adlar;
    for (const auto& d : m.dersler()) adlar.push_back(d.ad);
    EXPECT_EQ(adlar, (std::vector<std::string>{"ÇİZİM", "FİZİK", "MATEMATİK"}));

    // Müfredat: matematik herkeste ortak; fizik 10-A'da ortak değil; çizim yalnız HZ'de.
    MufredatKaynagi mufredat = [](const std::vector<std::string>& siniflar, long long ders) {
        std::vector<std::pair<std::string, std::string>> l;
        for (const auto& s : siniflar) {
            std::string d = "YOK";
            if (ders == 3) d = "ORTAK";
            if (ders == 5) d = s == "10-A" ? "ORTAK_DEGIL" : "ORTAK";
            if (ders == 6 && s.rfind("HZ", 0) == 0) d = "ORTAK";
            l.emplace_back(s, d);
        }
        return l;
    };
    EXPECT_EQ(m.dersi_ekle({}, "FİZİK", mufredat).durum, SD::SinifSecilmedi);
    EXPECT_EQ(m.dersi_ekle({"9-A"}, "MÜZİK", mufredat).durum, SD::DersYok);
    EXPECT_EQ(m.dersi_ekle({"9-A", "10-A"}, "ÇİZİM", mufredat).durum, SD::MufredattaYok);

    // Seviye başına bir kalem, artan seviye; HZ sınıfları en sonda tek kalem.
    auto s = m.dersi_ekle({"HZ-B", "10-A", "9-B", "9-A", "HZ-A"}, "FİZİK", mufredat);
    EXPECT_EQ(s.durum, SD::Eklendi);
    EXPECT_EQ(s.kabul, 4);
    EXPECT_EQ(s.eklenen, 2);
    EXPECT_EQ(s.siniflar, std::vector<std::string>{"10-A"});   // ortak sınav dışı: atlanır
    ASSERT_EQ(m.sepet().size(), 2u);
    EXPECT_EQ(m.sepet()[0].siniflar, (std::vector<std::string>{"9-A", "9-B"}));
    EXPECT_EQ(m.sepet()[1].siniflar, (std::vector<std::string>{"HZ-A", "HZ-B"}));

    // Aynı ders aynı sınıfa ikinci kez: çakışanlar sıralı, sepet değişmez.
    const auto once = m.sepet();
    s = m.dersi_ekle({"HZ-A", "9-B", "9-A"}, "FİZİK", mufredat);
    EXPECT_EQ(s.durum, SD::Mukerrer);
    EXPECT_EQ(s.siniflar, (std::vector<std::string>{"9-A", "9-B", "HZ-A"}));
    EXPECT_EQ(m.sepet(), once);

    // Tüm müfredat: sepette olanlar atlanır; yeni bir şey kalmazsa hiçbir şey eklenmez.
    s = m.tum_mufredati_ekle({"9-A", "HZ-A"}, mufredat);
    EXPECT_EQ(s.durum, SD::Eklendi);
    EXPECT_EQ(s.eklenen, 3);   // ÇİZİM HZ-A; MATEMATİK 9-A ve HZ-A
    EXPECT_EQ(m.tum_mufredati_ekle({"9-A", "HZ-A"}, mufredat).durum, SD::YeniDersYok);
    m.sepeti_sirala();
    std::vector<std::string> sira;
    for (const auto& k : m.sepet()) sira.push_back(k.siniflar.front() + "/" + k.ders.ad);
    EXPECT_EQ(sira,
              (std::vector<std::string>{"9-A/FİZİK", "9-A/MATEMATİK", "HZ-A/ÇİZİM", "HZ-A/FİZİK", "HZ-A/MATEMATİK"}));

    // Müfredat sorgusu yarıda hata verirse sepet değişmez.
    const auto dolu = m.sepet();
    int kalan = 2;
    MufredatKaynagi bozuk = [&](const std::vector<std::string>& siniflar, long long ders) {
        if (--kalan < 0) throw std::runtime_error("veritabanı kilitli");
        return mufredat(siniflar, ders);
    };
    EXPECT_THROW(m.tum_mufredati_ekle({"9-B", "10-A"}, bozuk), std::runtime_error);
    EXPECT_EQ(m.sepet(), dolu);

    // Silme: liste dışı konum bir şey değiştirmez.
    EXPECT_FALSE(m.sepetten_cikar(5));
    ASSERT_TRUE(m.sepetten_cikar(0));
    EXPECT_EQ(m.sepet().size(), 4u);
}

// Kaydı kalmayan ders ve sınıflar sepetten çıkar; bildirilecek adlar
// tekrarsız: dersler sepet sırasıyla, sınıflar sınıf sırasıyla. Dersi
// olmayan kalemin (kayıtlı) sınıfları bildirilmez.
TEST(TakvimModeli, SepetKayitlarlaAyiklanir) {
    struct Durum {
        const char* ad;
        std::vector<SepetKalemi> sepet;
        std::vector<SepetKalemi> kalan;
        std::vector<std::string> dersler, siniflar;
    };
    const auto k = [](std::vector<std::string> s, const char* d) { return SepetKalemi{std::move(s), DersKaydi{1, d, 2, 1}}; };
    const std::vector<std::string> dersler = {"MATEMATİK", "FİZİK"}, siniflar = {"9-A", "9-B", "10-A", "HZ-A"};
    const std::vector<Durum> durumlar = {
        {"hepsi var", {k({"9-A"}, "FİZİK")}, {k({"9-A"}, "FİZİK")}, {}, {}},
        {"ders yok", {k({"9-A"}, "ASTRONOMİ"), k({"9-B"}, "FİZİK"), k({"10-A"}, "ASTRONOMİ")}, {k({"9-B"}, "FİZİK")},
         {"ASTRONOMİ"}, {}},
        {"sınıflar yok",
         {k({"12-C", "9-A"}, "FİZİK"), k({"10-Z"}, "MATEMATİK"), k({"12-C", "HZ-A"}, "MATEMATİK")},
         {k({"9-A"}, "FİZİK"), k({"HZ-A"}, "MATEMATİK")},
         {},
         {"10-Z", "12-C"}},
        {"ikisi birden", {k({"11-Q"}, "KİMYA"), k({"11-Q", "9-B"}, "MATEMATİK"), k({"9-A"}, "BİYOLOJİ")},
         {k({"9-B"}, "MATEMATİK")}, {"KİMYA", "BİYOLOJİ"}, {"11-Q"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        TakvimModeli m;
        m.sepeti_ayarla(d.sepet);
        const SepetAyiklamasi a = m.sepeti_ayikla(dersler, siniflar);
        EXPECT_EQ(a.dersler, d.dersler);
        EXPECT_EQ(a.siniflar, d.siniflar);
        EXPECT_EQ(a.bos(), d.dersler.empty() && d.siniflar.empty());
        EXPECT_EQ(m.sepet(), d.kalan);
    }
}

TEST(TakvimModeli, KayitKarari) {
    using KD = KayitKarari::Durum;
    struct Durum {
        std::optional<std::string> aktif;
        std::optional<long long> eski_id, ayni_id;
        KD beklenen;
        std::optional<long long> hedef;
    };
    const std::string ad = "II. Dönem 3. Yazılı Sınav Takvimi";
    for (const auto& d : std::vector<Durum>{
             {std::nullopt, std::nullopt, std::nullopt, KD::Yeni, std::nullopt},
             {std::nullopt, std::nullopt, 4, KD::UzerineYaz, 4},                 // üretilmiş takvim, ad saklı
             {"I. Dönem 1. Yazılı Sınav Takvimi", 2, 4, KD::UzerineYaz, 4},      // yeni ad başka bir takvimin
             {"I. Dönem 1. Yazılı Sınav Takvimi", 2, std::nullopt, KD::IsimDegistir, 2},
             {ad, 4, 4, KD::Guncelle, 4},
             {ad, std::nullopt, std::nullopt, KD::Yeni, std::nullopt},           // gösterilen takvim silinmiş
         }) {
        TakvimModeli m;
        m.yeni_takvim({}, d.aktif);
        const auto k = m.kayit_karari(ad, d.eski_id, d.ayni_id);
        EXPECT_EQ(k.durum, d.beklenen) << d.aktif.value_or("-");
        EXPECT_EQ(k.hedef, d.hedef) << d.aktif.value_or("-");
    }
    TakvimModeli m = model_kur({{"15.01.2024", "Pazartesi", "Yeni Saat", {}}, {"16.01.2024", "Salı", "2. Ders", {}},
                                {"17.01.2024", "Çarşamba", "Yeni Saat", {}}});
    EXPECT_EQ(m.saati_secilmemis_oturumlar(),
              (std::vector<std::pair<std::string, std::string>>{{"15.01.2024", "Pazartesi"}, {"17.01.2024", "Çarşamba"}}));
    m.kaydedildi(ad);
    EXPECT_EQ(m.aktif_program_adi(), ad);
}

TEST(TakvimModeli, UretimOnDenetimiVeGunler) {
    using UD = UretimOnDenetimi::Durum;
    TakvimModeli m;
    Kapasite k;
    EXPECT_EQ(m.uretim_on_denetimi(k.kaynak()).durum, UD::SepetBos);
    EXPECT_EQ(k.soru, 0);
    m.sepeti_ayarla({{{"9-A"}, DersKaydi{3, "MATEMATİK", 3, 1}}});
    // Okulun bütün öğrencileri sayılır (sepette olmayanlar da): 50.
    for (const auto& [koltuk, beklenen] : std::vector<std::pair<int, UD>>{{0, UD::KapasiteSifir}, {49, UD::KapasiteYetersiz},
                                                                        {50, UD::Uygun}}) {
        Kapasite c{koltuk};
        const auto d = m.uretim_on_denetimi(c.kaynak());
        EXPECT_EQ(d.durum, beklenen) << koltuk;
        EXPECT_EQ(d.kapasite.first, koltuk);
        if (koltuk > 0) {
            EXPECT_EQ(d.toplam_ogrenci, 50);
        }
    }
    EXPECT_THROW(m.uretim_on_denetimi(bozuk_kaynak()), std::runtime_error);

    using namespace std::chrono;
    SinavGunu g1{year(2024) / January / 15, 1, {grup({"9-A"}, "A", 10)}, {grup({"9-B"}, "B", 10)}};
    SinavGunu g2{year(2024) / January / 22, 2, {grup({"9-A"}, "C", 10)}, {}};
    const auto l = TakvimModeli::gunlerden_oturumlar({g1, g2}, "2. Ders", "6. Ders", "3. Ders", "7. Ders");
    ASSERT_EQ(l.size(), 3u);   // boş ikinci oturum satır vermez
    EXPECT_EQ(l[0], (TakvimOturumu{"15.01.2024", "Pazartesi", "2. Ders", g1.slot1}));
    EXPECT_EQ(l[1].saat, "6. Ders");
    EXPECT_EQ(l[2], (TakvimOturumu{"22.01.2024", "Pazartesi", "3. Ders", g2.slot1}));
}

TEST(TakvimModeli, SakliSatirlardanKurulum) {
    TakvimModeli m;
    m.ana_verileri_ayarla({{3, "MATEMATİK", 3, 1}}, {});
    const std::vector<ProgramDetaySatiri> satirlar = {
        {"15.01.2024", "2. Ders", " 9-A ,9-B,, ", "MATEMATİK", 1},   // güncel zorluk listeden
        {"16.01.2024", "2. Ders", "10-A", "FİZİK", std::nullopt},     // silinmiş ders, saklı zorluk yok
        {"15.01.2024", "2. Ders", "11-A", "TARİH", 1},                // aynı oturum, sonradan
    };
    const auto l = m.kayitli_satirlardan(satirlar);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].gun, "Pazartesi");
    ASSERT_EQ(l[0].events.size(), 2u);
    EXPECT_EQ(l[0].events[0].siniflar, (std::vector<std::string>{"9-A", "9-B"}));
    EXPECT_EQ(l[0].events[0].ders, (DersKaydi{3, "MATEMATİK", 3, 1}));
    EXPECT_EQ(l[0].events[1].ders, (DersKaydi{9999, "TARİH", 1, std::nullopt}));
    EXPECT_EQ(l[1].events[0].ders, (DersKaydi{9999, "FİZİK", 2, std::nullopt}));
    EXPECT_EQ(l[1].events[0].zorluk, 2);
    // Sınıf listesi boş satır yüklemeyi durdurur.
    try {
        m.kayitli_satirlardan({{"15.01.2024", "2. Ders", " , ", "FİZİK", 2}});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "15.01.2024 - 2. Ders oturumundaki 'FİZİK' sınavının sınıf listesi boş.");
    }
}


// ---------------------------------------------------------------- rastgele düzenleme dizileri

// Oturum listesindeki bütün grupların sıralı dökümü: düzenleme bir sınavı ne
// kaybetmeli ne çoğaltmalı.
std::vector<std::string> grup_dokumu(const std::vector<TakvimOturumu>& l) {
    std::vector<std::string> d;
    for (const auto& o : l)
        for (const auto& g : o.events) {
            std::string k = g.ders.ad + "|" + std::to_string(g.ogrenci_sayisi);
            for (const auto& s : g.siniflar) k += "|" + s;
            d.push_back(k);
        }
    std::sort(d.begin(), d.end());
    return d;
}

// Saati seçilmiş bir oturumda iki kez geçen ilk sınıf ("" yoksa).
std::string saatli_cakisma(const std::vector<TakvimOturumu>& l) {
    for (const auto& o : l) {
        if (o.saat == "Yeni Saat") continue;
        std::set<std::string> gorulen;
        for (const auto& g : o.events)
            for (const auto& s : g.siniflar)
                if (!gorulen.insert(s).second) return o.tarih + " " + o.saat + " " + s;
    }
    return "";
}

// Tohumlu üretici: 2-5 farklı (tarih, saat) oturumu, her oturumda sınıfları
// ayrık 0-3 grup; Türkçe harfli sınıf ve ders adları.
std::vector<TakvimOturumu> rastgele_takvim(std::mt19937& r) {
    const std::vector<std::string> tarihler = {"15.01.2024", "16.01.2024", "17.01.2024"};
    const std::vector<std::string> saatler = {"2. Ders", "6. Ders"};
    const std::vector<std::string> siniflar = {"9-A", "9-B", "10-A", "11-Ç", "HZ-A"};
    const std::vector<std::string> dersler = {"MATEMATİK", "FİZİK", "TÜRK DİLİ VE EDEBİYATI", "İNGİLİZCE"};
    std::vector<std::pair<std::string, std::string>> yerler;
    for (const auto& t : tarihler)
        for (const auto& s : saatler) yerler.emplace_back(t, s);
    std::shuffle(yerler.begin(), yerler.end(), r);
    yerler.resize(2 + r() % 4);
    std::sort(yerler.begin(), yerler.end());
    std::vector<TakvimOturumu> l;
    for (const auto& [tarih, saat] : yerler) {
        TakvimOturumu o{tarih, takvim::gun_bul(tarih), saat, {}};
        auto bos = siniflar;
        std::shuffle(bos.begin(), bos.end(), r);
        const int n = static_cast<int>(r() % 4);
        for (int i = 0; i < n && !bos.empty(); ++i) {
            std::vector<std::string> gs;
            const int k = 1 + static_cast<int>(r() % 2);
            for (int j = 0; j < k && !bos.empty(); ++j) {
                gs.push_back(bos.back());
                bos.pop_back();
            }
            // Depodan kurulan grup (sayı yok) ya da motorun grubu (sayılı).
            o.events.push_back(grup(gs, dersler[r() % dersler.size()], r() % 2 ? 0 : 5 + static_cast<int>(r() % 30)));
        }
        l.push_back(std::move(o));
    }
    return l;
}

// Ekranın yaptıklarını sırayla, rastgele: sürükle-bırak (basışta geri alma
// kopyası), oturum takası, satır seçip başka tarih ve saate taşıma (tam
// yenilemeyle birleşir), satır ekleme, boş satır silme, geri alma, tam yenileme.
// Her adımdan sonra: hiçbir grup kaybolmaz ya da çoğalmaz; saati seçilmiş bir
// oturumda (tam yenilemeden sonra da) bir sınıfın iki sınavı olmaz; seçim
// etikette gösterilen satırı gösterir. Sonunda hepsini geri almak başlangıca döner.
TEST(TakvimModeli, RastgeleDuzenlemeDizileri) {
    std::mt19937 r(20240115);
    const std::vector<std::string> hedef_tarihler = {"15.01.2024", "16.01.2024", "18.01.2024"};
    const std::vector<std::string> hedef_saatler = {"2. Ders", "6. Ders", "Yeni Saat"};
    for (int dizi = 0; dizi < 300; ++dizi) {
        const auto baslangic = rastgele_takvim(r);
        const auto dokum = grup_dokumu(baslangic);
        TakvimModeli m = model_kur(baslangic);
        Kapasite k{r() % 3 ? 200 : 25};
        std::optional<std::pair<std::string, std::string>> etiket;   // seçilen satırın tarihi ve saati
        size_t en_uzun_gecmis = 0;
        std::string iz;
        for (int adim = 0; adim < 40; ++adim) {
            const auto& l = m.oturumlar();
            const int n = static_cast<int>(l.size());
            const int islem = static_cast<int>(r() % 8);
            iz += std::to_string(islem);
            if (islem == 0 && n > 1) {   // ders grubu sürükleme
                const int kaynak = static_cast<int>(r() % n), hedef = static_cast<int>(r() % n);
                if (kaynak != hedef && !l[kaynak].events.empty()) {
                    const SinavGrubu g = l[kaynak].events[r() % l[kaynak].events.size()];
                    m.gecmisi_kaydet();
                    m.grubu_tasi(kaynak, hedef, g, k.kaynak());
                }
            } else if (islem == 1 && n > 1) {   // oturum sürükleme
                m.gecmisi_kaydet();
                m.oturumlari_takasla(static_cast<int>(r() % n), static_cast<int>(r() % n));
            } else if (islem == 2 && n > 0) {   // satır seçimi
                const int i = static_cast<int>(r() % n);
                m.satir_sec(i);
                etiket = std::make_pair(l[i].tarih, l[i].saat);
            } else if (islem == 3) {   // "Güncelle"
                const std::string t = hedef_tarihler[r() % hedef_tarihler.size()];
                const std::string s = hedef_saatler[r() % hedef_saatler.size()];
                const auto d = m.satir_tasimayi_denetle(t, s, k.kaynak());
                using TD2 = SatirTasimaDenetimi::Durum;
                if (d.durum == TD2::Uygun || d.durum == TD2::Birlestirme) {
                    ASSERT_TRUE(m.secili_satiri_tasi(t, s));
                    m.birlestir_ve_sirala();
                }
                if (!m.secili_satir()) etiket.reset();
            } else if (islem == 4) {
                m.satir_ekle("20.01.2024");
            } else if (islem == 5 && n > 0) {   // yalnız grupsuz satırın silme işareti vardır
                const int i = static_cast<int>(r() % n);
                if (l[i].events.empty()) m.satir_sil(i);
            } else if (islem == 6) {
                if (m.geri_al()) m.birlestir_ve_sirala();
            } else if (islem == 7) {
                m.birlestir_ve_sirala();
            }
            en_uzun_gecmis = std::max(en_uzun_gecmis, m.gecmis().size());
            const std::string baglam = "dizi " + std::to_string(dizi) + " işlemler " + iz;
            ASSERT_EQ(grup_dokumu(m.oturumlar()), dokum) << baglam;
            TakvimModeli yenilenmis = m;
            yenilenmis.birlestir_ve_sirala();
            ASSERT_EQ(saatli_cakisma(yenilenmis.oturumlar()), "") << baglam;
            if (m.secili_satir()) {
                ASSERT_TRUE(etiket) << baglam;
                ASSERT_LT(*m.secili_satir(), static_cast<int>(m.oturumlar().size())) << baglam;
                const auto& o = m.oturumlar()[*m.secili_satir()];
                ASSERT_EQ(std::make_pair(o.tarih, o.saat), *etiket) << baglam;
            }
        }
        while (m.geri_al()) m.birlestir_ve_sirala();
        if (en_uzun_gecmis < static_cast<size_t>(TakvimModeli::GECMIS_SINIRI)) {
            EXPECT_EQ(m.oturumlar(), baslangic) << "dizi " << dizi << " işlemler " << iz;
        }
    }
}

// Seçim bir konumdur: listeyi değiştiren işlemlerden sonra "Güncelle" ya
// etikette gösterilen satırı taşır ya da (seçim bırakıldıysa) hiçbir şeyi.
TEST(TakvimModeli, SecimKendiSatiriniIzler) {
    const auto t = ornek_takvim();   // 15.01 2. Ders, 15.01 6. Ders, 16.01 2. Ders (boş)
    struct Durum {
        const char* ad;
        int secili;
        std::function<void(TakvimModeli&)> islem;
        std::optional<std::pair<std::string, std::string>> beklenen;   // seçili satırın tarihi ve saati
    };
    const std::vector<Durum> durumlar = {
        {"üstteki satır silinir", 2, [](TakvimModeli& m) { m.satir_sil(0); }, std::make_pair("16.01.2024", "2. Ders")},
        {"alttaki satır silinir", 0, [](TakvimModeli& m) { m.satir_sil(2); }, std::make_pair("15.01.2024", "2. Ders")},
        {"seçili satır silinir", 2, [](TakvimModeli& m) { m.satir_sil(2); }, std::nullopt},
        {"geri alma", 1,
         [](TakvimModeli& m) {
             m.satir_sil(0);
             m.geri_al();
         },
         std::nullopt},
        {"kayıtlı takvim yüklenir", 1, [&](TakvimModeli& m) { m.yeni_takvim(t, "Ad"); }, std::nullopt},
        {"takvim silinir", 1, [](TakvimModeli& m) { m.takvimi_bosalt(); }, std::nullopt},
        // Sıralama satırı yerinden oynatır; birleşme onu önceki satıra katar.
        {"sıralama", 0,
         [](TakvimModeli& m) {
             auto l = m.oturumlar();
             l.insert(l.begin(), TakvimOturumu{"16.01.2024", "Salı", "6. Ders", {}});
             m.oturumlari_ayarla(l);
             m.satir_sec(1);
             m.birlestir_ve_sirala();
         },
         std::make_pair("15.01.2024", "2. Ders")},
        {"birleşme", 3,
         [](TakvimModeli& m) {
             auto l = m.oturumlar();
             l.push_back({"15.01.2024", "Pazartesi", "6. Ders", {grup({"10-A"}, "KİMYA", 10)}});
             m.oturumlari_ayarla(l);
             m.birlestir_ve_sirala();
         },
         std::make_pair("15.01.2024", "6. Ders")},
    };
    for (const auto& d : durumlar) {
        TakvimModeli m = model_kur();
        m.satir_sec(d.secili);
        d.islem(m);
        std::optional<std::pair<std::string, std::string>> secili;
        if (auto i = m.secili_satir()) {
            ASSERT_LT(*i, static_cast<int>(m.oturumlar().size())) << d.ad;
            secili = std::make_pair(m.oturumlar()[*i].tarih, m.oturumlar()[*i].saat);
        }
        EXPECT_EQ(secili, d.beklenen) << d.ad;
    }
}

// Aynı günün iki "Yeni Saat" satırına ayrı ayrı bırakılan 9-A grupları tam
// yenilemede tek satır olur: o satıra saat verilemez ve grupları takasla saatli
// bir satıra geçemez, 9-A çakışma diye gösterilir.
TEST(TakvimModeli, BirlesenYeniSaatSatiriIkiSinavlaSaatAlamaz) {
    TakvimModeli m = model_kur({{"15.01.2024", "Pazartesi", "2. Ders",
                                 {grup({"9-A"}, "MATEMATİK", 10), grup({"9-B"}, "FİZİK", 10)}},
                                {"15.01.2024", "Pazartesi", "6. Ders", {grup({"9-A"}, "KİMYA", 10)}}});
    Kapasite k;
    m.satir_ekle("15.01.2024");
    m.satir_ekle("15.01.2024");
    ASSERT_EQ(m.grubu_tasi(0, 2, m.oturumlar()[0].events[0], k.kaynak()).durum, GD::Tasindi);
    ASSERT_EQ(m.grubu_tasi(1, 3, m.oturumlar()[1].events[0], k.kaynak()).durum, GD::Tasindi);
    m.birlestir_ve_sirala();
    ASSERT_EQ(m.oturumlar().size(), 3u);
    ASSERT_EQ(m.oturumlar()[2].saat, "Yeni Saat");
    ASSERT_EQ(m.oturumlar()[2].events.size(), 2u);
    m.satir_sec(2);
    const auto d = m.satir_tasimayi_denetle("16.01.2024", "3. Ders", k.kaynak());
    EXPECT_EQ(d.durum, TD::Cakisma);
    EXPECT_EQ(d.cakisanlar, std::set<std::string>{"9-A"});
    // Oturum takasıyla da saatli bir satıra geçemez.
    const auto once = m.oturumlar();
    std::string cakisan;
    EXPECT_FALSE(m.oturumlari_takasla(2, 1, &cakisan));
    EXPECT_EQ(cakisan, "9-A");
    EXPECT_EQ(m.oturumlar(), once);
    // Gruplardan biri başka satıra alınınca satır saat alır.
    ASSERT_EQ(m.grubu_tasi(2, 1, m.oturumlar()[2].events[1], k.kaynak()).durum, GD::Tasindi);
    EXPECT_EQ(m.satir_tasimayi_denetle("16.01.2024", "3. Ders", k.kaynak()).durum, TD::Uygun);
}

// Kaydedip yeniden yüklemek, tam yenilemeden sonraki takvimi verir: aynı
// oturumlar aynı sırada, her grup sınıfları ve dersiyle; grubu olmayan oturum
// saklanmaz. Türkçe harfli sınıf ve ders adları aynen döner.
TEST(TakvimModeli, KaydedilipYuklenenTakvimAyniDoner) {
    test::GeciciEv ev;
    test::veritabani_kur();
    std::mt19937 r(7);
    TakvimModeli yukleyici;
    yukleyici.ana_verileri_ayarla({{1, "MATEMATİK", 2, 1}, {2, "FİZİK", 2, 1}}, {});
    for (int i = 0; i < 40; ++i) {
        TakvimModeli m = model_kur(rastgele_takvim(r));
        // Ayrı eklenmiş, aynı tarih ve saatli satır: kayıttan önce tam yenileme birleştirir.
        auto l = m.oturumlar();
        l.push_back({l.front().tarih, l.front().gun, l.front().saat, {grup({"12-Ş"}, "FELSEFE", 3)}});
        m.oturumlari_ayarla(l);
        m.birlestir_ve_sirala();
        const std::string ad = "I. Dönem " + std::to_string(i) + ". Yazılı Sınav Takvimi";
        CizelgeKayitlari::programi_kaydet(ad, "15.01.2024 10:00", m.oturumlar());
        const auto satirlar = CizelgeKayitlari::kayitli_program_detaylarini_getir(ad);
        ASSERT_TRUE(satirlar);
        TakvimModeli geri = model_kur(yukleyici.kayitli_satirlardan(*satirlar));
        geri.birlestir_ve_sirala();
        std::vector<TakvimOturumu> beklenen;
        for (auto o : m.oturumlar()) {
            if (o.events.empty()) continue;
            for (auto& g : o.events) {
                g.ogrenci_sayisi = 0;
                g.ders = DersKaydi{9999, g.ders.ad, 2, std::nullopt};
                if (g.ders.ad == "MATEMATİK") g.ders = DersKaydi{1, "MATEMATİK", 2, 1};
                if (g.ders.ad == "FİZİK") g.ders = DersKaydi{2, "FİZİK", 2, 1};
            }
            beklenen.push_back(std::move(o));
        }
        EXPECT_EQ(geri.oturumlar(), beklenen) << ad;
    }
}

}  // namespace
