// Altın dosya testinin zinciri: sabit okulda tohumlu dağıtım, saklama, bir
// takas ve bir gözetmen değişikliğiyle yeniden yazma, üç PDF.
#pragma once

#include "altin_okul.h"

#include "servisler/kagit_matbaasi/soru_kagidi.h"
#include "servisler/belge_basimevi/belge_ureticileri.h"
#include "servisler/kagit_matbaasi/kagit_matbaasi.h"
#include "servisler/dagitim_calismasi/dagitim_calismasi.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace altin_zincir {

// Outputs of one run of the chain. They hold the stored record text right after the distribution,
// the text after the swap and supervisor edits were written back, a stats text, and the produced
// PDF paths keyed by golden file name.
struct Sonuc {
    std::string saklanan;
    std::string yeniden_yazilan;
    std::string istatistik;
    std::map<std::string, std::string> pdfler;   // altın dosya adı -> üretilen dosya
};

// Basket for the chain: MATEMATİK for classes 9-A and 9-B, and KİMYA for 10-A. The exam templates
// inserted further down use the keys "9 MATEMATİK" and "10 KİMYA" to match it.
inline std::vector<SepetKalemi> sepet() {
    SepetKalemi mat{{"9-A", "9-B"}, DersKaydi{1, "MATEMATİK", 3, 1}};
    SepetKalemi kim{{"10-A"}, DersKaydi{2, "KİMYA", 2, 1}};
    return {mat, kim};
}

// Uses EXPECT_* rather than ASSERT_*, because gtest's ASSERT_* macros only work in functions
// returning void. A failed check is reported and the later steps still run.
inline Sonuc calistir(const std::filesystem::path& ev) {
    using altin_okul::KAYIT_ADI;
    Sonuc sonuc;
    const dagitim_calismasi::Istek istek{KAYIT_ADI, sepet(), altin_okul::SALONLAR, DagitimKriterleri{1LL, 0LL}};
    EXPECT_EQ(dagitim_calismasi::on_denetim(istek), dagitim_calismasi::Engel::YOK);
    const auto girdiler = dagitim_calismasi::girdileri_oku(istek);
    EXPECT_TRUE(girdiler.eksikler.empty());
    auto hazirlik = dagitim_calismasi::hazirla(istek, girdiler, false);
    EXPECT_EQ(hazirlik.durum, dagitim_calismasi::Hazirlik::Durum::HAZIR);
    const DagitimIstatistigi ist =
        dagitim_calismasi::calistir(std::move(hazirlik.calisma), std::make_unique<TohumluRastgele>(altin_okul::TOHUM));
    // Stats text is one line of giren, kapasite, ihlal_ogrenci_sayisi and iterasyon separated by
    // spaces, then the detail text, each ending in a newline.
    sonuc.istatistik = std::to_string(ist.giren) + " " + std::to_string(ist.kapasite) + " " +
                       std::to_string(ist.ihlal_ogrenci_sayisi) + " " + std::to_string(ist.iterasyon) + "\n" +
                       ist.detay_metni + "\n";

    const auto basliklar = YerlesimKayitlari::kayit_listesi();
    // The distribution run above must have saved exactly one record, and the rest of the chain
    // works on its id.
    EXPECT_EQ(basliklar.size(), 1u);
    const long long id = basliklar.front().id;
    // value_or("") turns a missing record into an empty string, so the golden comparison fails
    // instead of the run throwing.
    sonuc.saklanan = YerlesimKayitlari::dagitim_verisi_getir(id).value_or("");

    // Belgeler ekranının takası (9-A A1 <-> 10-A'nın ilk koltuğu) ve gözetmen
    // düzenleyicisinin kaydı (10-A'ya bir öğretmen, 9-A boş).
    {
        DagitimKaydi kayit = YerlesimKayitlari::dagitim_kaydini_getir(id).value();
        // Swaps 9-A's A1 with whatever seat code comes first in 10-A, so the swap follows the
        // saved layout rather than a fixed code.
        EXPECT_TRUE(kayit.koltuk_takas("9-A", "A1", "10-A", kayit.salon("10-A")->koltuklar.front().kod));
        EXPECT_TRUE(kayit.gozetmen_ata("10-A", "Fatma Nur Şen"));
        EXPECT_TRUE(kayit.gozetmen_ata("9-A", std::nullopt));
        // Writing the record back before re-reading it is what makes yeniden_yazilan show both
        // edits.
        YerlesimKayitlari::dagitim_kaydini_guncelle(id, kayit);
    }
    sonuc.yeniden_yazilan = YerlesimKayitlari::dagitim_verisi_getir(id).value_or("");

    // The documents are built from the record read back from the store, so they show what was
    // written and not the edited in-memory copy.
    const DagitimKaydi son = YerlesimKayitlari::dagitim_kaydini_getir(id).value();
    const BelgeSonucu plan = plan_liste_belgesi(son, KAYIT_ADI);
    EXPECT_TRUE(plan.yazildi()) << plan.mesaj.toStdString();
    sonuc.pdfler["plan_liste.pdf"] = plan.pdf_yolu;
    const BelgeSonucu yoklama = yoklama_belgesi(son, KAYIT_ADI);
    EXPECT_TRUE(yoklama.yazildi()) << yoklama.mesaj.toStdString();
    sonuc.pdfler["yoklama.pdf"] = yoklama.pdf_yolu;

    {
        vt::Baglanti b;
        const std::string kutu_o = R"({"x0": 0.05, "y0": 0.03, "x1": 0.45, "y1": 0.12})";
        const std::string kutu_s = R"({"x0": 0.55, "y0": 0.03, "x1": 0.95, "y1": 0.12})";
        // Registers one template per course key, each pointing to a question paper PDF from
        // test::soru_kagidi_yaz. "9 FİZİK", which is also passed to the printer below, gets no
        // row.
        for (const auto& [anahtar, dosya, sayfa] :
             std::vector<std::tuple<std::string, std::string, int>>{{"9 MATEMATİK", "mat9.pdf", 2}, {"10 KİMYA", "kim10.pdf", 1}})
            b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {KAYIT_ADI, anahtar, test::soru_kagidi_yaz(ev, dosya, sayfa), kutu_o, kutu_s});
    }
    std::string hata, yol;
    // The third callback stores the path the papers were written to, and the last one stores any
    // error message. An empty error is expected.
    kagit::sinav_kagitlarini_bas(
        son, KAYIT_ADI, {"9 FİZİK", "9 MATEMATİK", "10 KİMYA"}, true, nullptr,
        [&](const std::string&, const std::string& y) { yol = y; }, [&](const std::string& m) { hata = m; });
    EXPECT_EQ(hata, "");
    sonuc.pdfler["sinav_kagitlari.pdf"] = yol;
    return sonuc;
}

}  // namespace altin_zincir
