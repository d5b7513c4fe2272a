// Dağıtım çalışması servisi: sepet süzme, öğrenci kayıtları, hazırlığın
// sonuçları, çalışmanın saklaması; dağıtım kaydı modelinin okuma kuralları ve
// iki işlemi (takas, gözetmen) yeniden yazışta üye sırasını korur.
#include "altin_okul.h"

#include "ortak/test_yardimci.h"
#include "servisler/dagitim_calismasi/dagitim_calismasi.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"

#include <gtest/gtest.h>

namespace dc = dagitim_calismasi;

namespace {

// Builds a basket item with a fixed DersKaydi, so the cases below differ only in classes and
// course name.
SepetKalemi kalem(std::vector<std::string> siniflar, const char* ders) {
    return SepetKalemi{std::move(siniflar), DersKaydi{1, ders, 2, 1}};
}

}  // namespace

// Each case runs sepeti_suz on a copy of the basket. The copy is trimmed in place, and the
// returned list names what was removed. The bool is true when the course itself is gone and false
// when only classes are gone, as the two texts of eksik_satirlari show. TYT DENEME SINAVI stays
// although it is not in the course list.
TEST(DagitimCalismasi, SepetSuzme) {
    struct Durum {
        const char* ad;
        std::vector<SepetKalemi> sepet;
        std::vector<SepetKalemi> kalan;
        std::vector<dc::SepetEksigi> eksikler;
    };
    const std::vector<std::string> dersler = {"MATEMATİK", "FİZİK"}, siniflar = {"9-A", "9-B"};
    // In the last case the only class of the FİZİK item is unknown. The whole item therefore
    // disappears and is reported as a class loss (false), not a course loss, while the MATEMATİK
    // item is untouched.
    const std::vector<Durum> durumlar = {
        {"hepsi var", {kalem({"9-A", "9-B"}, "MATEMATİK")}, {kalem({"9-A", "9-B"}, "MATEMATİK")}, {}},
        {"deneme sınavı her zaman var", {kalem({"9-A"}, "TYT DENEME SINAVI")}, {kalem({"9-A"}, "TYT DENEME SINAVI")}, {}},
        {"ders yok: kalem çıkar", {kalem({"9-A", "9-B"}, "ASTRONOMİ")}, {}, {{{"9-A", "9-B"}, "ASTRONOMİ", true}}},
        {"bir sınıf yok: kalemden çıkar",
         {kalem({"9-A", "9-C"}, "FİZİK")},
         {kalem({"9-A"}, "FİZİK")},
         {{{"9-C"}, "FİZİK", false}}},
        {"hiç sınıf kalmadı", {kalem({"10-Z"}, "FİZİK"), kalem({"9-B"}, "MATEMATİK")}, {kalem({"9-B"}, "MATEMATİK")},
         {{{"10-Z"}, "FİZİK", false}}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto sepet = d.sepet;
        EXPECT_EQ(dc::sepeti_suz(sepet, dersler, siniflar), d.eksikler);
        EXPECT_EQ(sepet, d.kalan);
    }
    // Lines are joined with a newline, and the result has no trailing newline.
    EXPECT_EQ(dc::eksik_satirlari({{{"9-A", "9-B"}, "ASTRONOMİ", true}, {{"9-C"}, "FİZİK", false}}),
              "• 9-A, 9-B ➜ ASTRONOMİ (ders artık kayıtlı değil)\n• 9-C ➜ FİZİK (sınıf artık kayıtlı değil)");
}

// Hazırlık: sepet boş / salon yok / öğrenci yok / kapasite yetersiz / eşit kapasite
// hazır; silinmiş ders ya da sınıf girdilerde eksik olarak görünür.
TEST(DagitimCalismasi, HazirlikSonuclari) {
    test::GeciciEv ev;
    altin_okul::kur();
    using D = dc::Hazirlik::Durum;
    const DagitimKriterleri k{0LL, 0LL};
    // on_denetim rejects before anything is read: an empty basket gives SEPET_BOS, and a basket
    // with no selected hall gives SALON_SECILMEDI.
    EXPECT_EQ(dc::on_denetim({"a", {}, {"9-A"}, k}), dc::Engel::SEPET_BOS);
    EXPECT_EQ(dc::on_denetim({"a", {kalem({"9-A"}, "MATEMATİK")}, {}, k}), dc::Engel::SALON_SECILMEDI);

    struct Durum {
        const char* ad;
        std::vector<SepetKalemi> sepet;
        std::vector<std::string> salonlar;
        D durum;
        int ogrenci, kapasite;
    };
    // 9-A: 7 katılan (biri "Katılmayacak"); 9-A salonu 9, Konferans 3 koltuk.
    const std::vector<Durum> durumlar = {
        {"hazır", {kalem({"9-A"}, "MATEMATİK")}, {"9-A"}, D::HAZIR, 7, 9},
        {"öğrenci yok", {kalem({"11-Z"}, "TYT DENEME SINAVI")}, {"9-A"}, D::OGRENCI_YOK, 0, 0},
        {"kapasite yetersiz", {kalem({"9-A", "9-B"}, "MATEMATİK")}, {"9-A"}, D::KAPASITE_YETERSIZ, 13, 9},
        {"silinmiş salon sayılmaz", {kalem({"9-A"}, "MATEMATİK")}, {"Yok", "Konferans Salonu"}, D::KAPASITE_YETERSIZ, 7, 3},
    };
    // Worked counts: 9-A and 9-B together give 13 students against the 9 seats of hall 9-A. An
    // unknown hall name adds no seats, so 7 students face only the 3 seats of Konferans Salonu.
    // With no students at all, the expected capacity is 0 even though hall 9-A was selected.
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const dc::Istek istek{altin_okul::KAYIT_ADI, d.sepet, d.salonlar, k};
        const auto g = dc::girdileri_oku(istek);
        const auto h = dc::hazirla(istek, g, false);
        EXPECT_EQ(h.durum, d.durum);
        EXPECT_EQ(h.ogrenci_sayisi, d.ogrenci);
        EXPECT_EQ(h.kapasite, d.kapasite);
        // The student list of the prepared run is only checked when preparation succeeded.
        if (d.durum == D::HAZIR) {
            EXPECT_EQ(h.calisma.ogrenciler.size(), std::size_t(d.ogrenci));
        }
    }

    // Bu arada silinen ders ve sınıf: girdilerde adlarıyla.
    {
        vt::Baglanti b;
        // KİMYA is deleted after setup, so girdileri_oku reports it as a lost course (true). 12-Q
        // was never a class and is reported as a lost class (false), while 9-A in the same item is
        // kept.
        b.calistir("DELETE FROM dersler WHERE ders_adi = ?", {std::string("KİMYA")});
    }
    const dc::Istek istek{altin_okul::KAYIT_ADI, {kalem({"10-A"}, "KİMYA"), kalem({"9-A", "12-Q"}, "MATEMATİK")}, {"9-A"}, k};
    const auto g = dc::girdileri_oku(istek);
    EXPECT_EQ(g.eksikler, (std::vector<dc::SepetEksigi>{{{"10-A"}, "KİMYA", true}, {{"12-Q"}, "MATEMATİK", false}}));
}

// Çalışma saklar; aynı adlı ikinci çalışma "üzerine yaz" ile tek kayıt bırakır,
// yazmadan ikinci kez saklamak benzersizlik hatasıyla hiçbir şey eklemez.
TEST(DagitimCalismasi, CalismaSaklarVeUzerineYazar) {
    test::GeciciEv ev;
    altin_okul::kur();
    const dc::Istek istek{altin_okul::KAYIT_ADI, {kalem({"9-A"}, "MATEMATİK")}, {"9-A"}, DagitimKriterleri{0LL, 0LL}};
    auto h = dc::hazirla(istek, dc::girdileri_oku(istek), false);
    ASSERT_EQ(h.durum, dc::Hazirlik::Durum::HAZIR);
    // h.calisma is passed as an lvalue, so the same prepared run can be used again by the two
    // later calls.
    const auto ist = dc::calistir(h.calisma, std::make_unique<TohumluRastgele>(1));
    EXPECT_EQ(ist.giren, 7);
    // A second save under the same name without uzerine_yaz throws, and the record count stays at
    // 1.
    EXPECT_THROW(dc::calistir(h.calisma, std::make_unique<TohumluRastgele>(2)), std::exception);
    EXPECT_EQ(YerlesimKayitlari::kayit_listesi().size(), 1u);
    // With uzerine_yaz set, the third run replaces the stored record instead of adding another.
    h.calisma.uzerine_yaz = true;
    dc::calistir(h.calisma, std::make_unique<TohumluRastgele>(3));
    ASSERT_EQ(YerlesimKayitlari::kayit_listesi().size(), 1u);
    const auto kayit = YerlesimKayitlari::dagitim_kaydini_adla_getir(altin_okul::KAYIT_ADI);
    ASSERT_TRUE(kayit);
    EXPECT_EQ(kayit->salon("9-A")->oturan_sayisi(), 7);
    // 7 matches the 9-A participants of altin_okul, and the expected supervisor name also comes
    // from that fixture.
    EXPECT_EQ(kayit->salon("9-A")->gozetmen, "Ahmet Çınar");
}

// Modelin okuma kuralları (tek sözlük) ve iki işlemi.
TEST(DagitimKaydiModeli, OkumaKurallariVeIslemler) {
    // One text covers each seat form: a full student, null, an empty object, a plain string, a
    // seat with no ogr key and a non-object member F1. It also has the _gozetmen key, a hall whose
    // student uses other keys, and a top-level number _bilgi.
    const std::string metin =
        R"({"9-A": {"A1": {"x": 0, "y": 1, "ogr": {"adi_soyadi": "Eski Ad", "okul_no": 7, "ders": "FİZİK"}}, )"
        R"("B1": {"x": 1, "y": 1, "ogr": null}, "C1": {"x": 2, "y": 1, "ogr": {}}, "D1": {"x": 3, "y": 1, "ogr": "metin"}, )"
        R"("E1": {"x": 4, "y": 1}, "_gozetmen": "Ali Veli", "F1": 5}, "Salon-1": {"A1": {"x": 0, "y": 1, "ogr": {"ad": "Ş"}}}, )"
        R"("_bilgi": 3})";
    // İki kez kodlanmış eski kayıt aynı modeli verir.
    const auto k = DagitimKaydi::metinden(metin);
    // json_yaz(KayitJson(metin)) writes the whole text again as a JSON string. metinden must
    // decode both levels to the same halls.
    const auto k2 = DagitimKaydi::metinden(json_yaz(KayitJson(metin)));
    ASSERT_TRUE(k && k2);
    EXPECT_EQ(k->salonlar(), k2->salonlar());
    // A non-object top level and unparseable text both give an empty result.
    EXPECT_FALSE(DagitimKaydi::metinden("[1, 2]"));
    EXPECT_FALSE(DagitimKaydi::metinden("bozuk"));

    // There are three halls: 9-A, Salon-1 and _bilgi. The top-level number still becomes a hall,
    // with no map and marked hidden.
    ASSERT_EQ(k->salonlar().size(), 3u);
    const KayitliSalon& s = k->salonlar()[0];
    std::vector<std::string> kodlar;
    for (const auto& kt : s.koltuklar) kodlar.push_back(kt.kod);
    EXPECT_EQ(kodlar, (std::vector<std::string>{"A1", "B1", "C1", "D1", "E1"}));   // F1 nesne değil: koltuk değil
    EXPECT_EQ(s.oturan_sayisi(), 1);                                               // {} ve "metin" dolu değil
    EXPECT_TRUE(s.koltuk("D1")->bicimsiz);
    EXPECT_EQ(s.koltuk("A1")->ogr->ad, "Eski Ad");
    // The numeric okul_no 7 is read as the text "7". With no class key, the student has no class.
    EXPECT_EQ(s.koltuk("A1")->ogr->no, "7");
    EXPECT_FALSE(s.koltuk("A1")->ogr->sinif);
    EXPECT_EQ(s.gozetmen, "Ali Veli");
    EXPECT_TRUE(s.gosterilir_mi());
    EXPECT_FALSE(k->salonlar()[1].gosterilir_mi());   // şablon salon
    EXPECT_FALSE(k->salonlar()[2].harita);
    EXPECT_TRUE(k->salonlar()[2].gizli_mi());

    // Takas: boş koltuğa taşıma; olmayan koltuk ya da aynı koltuk hiçbir şey değiştirmez.
    DagitimKaydi m = *k;
    // The same seat, the non-object F1 and the _gozetmen key are all refused. The check that
    // follows proves the text is unchanged byte for byte.
    EXPECT_FALSE(m.koltuk_takas("9-A", "A1", "9-A", "A1"));
    EXPECT_FALSE(m.koltuk_takas("9-A", "A1", "9-A", "F1"));
    EXPECT_FALSE(m.koltuk_takas("9-A", "A1", "9-A", "_gozetmen"));
    EXPECT_EQ(m.metin(), k->metin());
    // Moving to the empty E1 leaves A1 with "ogr": null and adds an ogr member to E1 after x and
    // y, as the expected text shows.
    EXPECT_TRUE(m.koltuk_takas("9-A", "A1", "9-A", "E1"));
    EXPECT_FALSE(m.koltuk("9-A", "A1")->dolu());
    EXPECT_EQ(m.koltuk("9-A", "E1")->ogr->ad, "Eski Ad");
    // Gözetmen: var olan yerinde, olmayan sona; boş ad yer tutucu.
    EXPECT_TRUE(m.gozetmen_ata("9-A", std::nullopt));
    EXPECT_TRUE(m.gozetmen_ata("Salon-1", "Ayşe"));
    EXPECT_FALSE(m.gozetmen_ata("_bilgi", "Ayşe"));
    const std::string beklenen =
        R"({"9-A": {"A1": {"x": 0, "y": 1, "ogr": null}, "B1": {"x": 1, "y": 1, "ogr": null}, "C1": {"x": 2, "y": 1, "ogr": {}}, )"
        R"("D1": {"x": 3, "y": 1, "ogr": "metin"}, "E1": {"x": 4, "y": 1, "ogr": {"adi_soyadi": "Eski Ad", "okul_no": 7, "ders": "FİZİK"}}, )"
        R"("_gozetmen": ")" + GOZETMEN_YER_TUTUCU + R"(", "F1": 5}, "Salon-1": {"A1": {"x": 0, "y": 1, "ogr": {"ad": "Ş"}}, "_gozetmen": "Ayşe"}, )"
        R"("_bilgi": 3})";
    // The expected text also fixes the writer's spacing (", " and ": "). It shows that members
    // which are not seats, such as F1 and _bilgi, are left as they were.
    EXPECT_EQ(m.metin(), beklenen);
    // Kopya bağımsızdır.
    EXPECT_EQ(k->salon("9-A")->gozetmen, "Ali Veli");
}
