// Altın dosya testinin zinciri: sabit okulda tohumlu dağıtım, saklama, bir
// takas ve bir gözetmen değişikliğiyle yeniden yazma, üç PDF.
#pragma once

#include "altin_okul.h"

#include "platform/pdf_duzen/pdf_duzen.h"
#include "servisler/belge_basimevi/belge_ureticileri.h"
#include "servisler/kagit_matbaasi/kagit_matbaasi.h"
#include "servisler/yerlesim_cekirdegi/yerlesim_cekirdegi.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "servisler/yerlesim_kayitlari/yerlesim_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace altin_zincir {

struct Sonuc {
    std::string saklanan;
    std::string yeniden_yazilan;
    std::string istatistik;
    std::map<std::string, std::string> pdfler;   // altın dosya adı -> üretilen dosya
};

inline std::vector<SepetKalemi> sepet() {
    SepetKalemi mat{{"9-A", "9-B"}, DersKaydi{1, "MATEMATİK", 3, 1}};
    SepetKalemi kim{{"10-A"}, DersKaydi{2, "KİMYA", 2, 1}};
    return {mat, kim};
}

inline std::string soru_pdf(const std::filesystem::path& klasor, const std::string& ad, int sayfa) {
    const std::string yol = (klasor / ad).string();
    pdf::ParagrafStili s;
    std::vector<pdf::AkisPtr> a;
    for (int i = 1; i <= sayfa; ++i) {
        if (i > 1) a.push_back(pdf::sayfa_sonu());
        a.push_back(pdf::paragraf("SORU " + std::to_string(i), s));
    }
    pdf::Belge(yol).olustur(a);
    return yol;
}

inline Sonuc calistir(const std::filesystem::path& ev) {
    using altin_okul::KAYIT_ADI;
    Sonuc sonuc;
    const auto girdiler = YerlesimKayitlari::dagitim_icin_verileri_getir(KAYIT_ADI, altin_okul::SALONLAR);
    const auto kalemler = sepet();
    std::vector<SinavOgrencisi> ogrenciler;
    for (const auto& o : girdiler.ham_ogrenciler) {
        const SepetKalemi* kalem = nullptr;
        for (const auto& k : kalemler)
            if (std::find(k.siniflar.begin(), k.siniflar.end(), o.sinif_adi) != k.siniflar.end()) {
                kalem = &k;
                break;
            }
        if (!kalem) continue;
        const std::string bireysel = o.sinav_dersi.value_or("");
        const std::string ders = (!bireysel.empty() && bireysel != "Sınıf Sınavı") ? bireysel : kalem->ders.ad;
        ogrenciler.push_back(SinavOgrencisi{o.id, o.okul_no, o.adi_soyadi, o.cinsiyet, o.sinif_adi, o.ozel_durum, ders});
    }
    YerlesimCekirdegi cekirdek(std::move(ogrenciler), girdiler.salonlar, DagitimKriterleri{1LL, 0LL},
                               std::make_unique<TohumluRastgele>(altin_okul::TOHUM));
    std::ostringstream konsol;
    cekirdek.konsol = &konsol;
    auto [yerlesim, ist] = cekirdek.dagitimi_yap();
    YerlesimKayitlari::gozetmenleri_yerlestir(yerlesim, kayit_adindan_gun(KAYIT_ADI), kayit_adindan_saat(KAYIT_ADI));
    YerlesimKayitlari::dagitimi_kaydet(KAYIT_ADI, KAYIT_ADI, yerlesim_metni(yerlesim));
    sonuc.istatistik = std::to_string(ist.giren) + " " + std::to_string(ist.kapasite) + " " +
                       std::to_string(ist.ihlal_ogrenci_sayisi) + " " + std::to_string(ist.iterasyon) + "\n" +
                       ist.detay_metni + "\n";

    const auto basliklar = YerlesimKayitlari::kayit_listesi();
    EXPECT_EQ(basliklar.size(), 1u);
    const long long id = basliklar.front().id;
    sonuc.saklanan = YerlesimKayitlari::dagitim_verisi_getir(id).value_or("");

    // Belgeler ekranının takası (9-A A1 <-> 10-A'nın ilk koltuğu) ve gözetmen
    // düzenleyicisinin kaydı (10-A'ya bir öğretmen, 9-A boş).
    KayitJson kayit = *dagitim_kaydini_oku(sonuc.saklanan);
    {
        auto& a = kayit["9-A"]["A1"];
        auto& b = kayit["10-A"].begin().value();
        std::swap(a["ogr"], b["ogr"]);
        kayit["10-A"][GOZETMEN_ANAHTARI] = "Fatma Nur Şen";
        kayit["9-A"][GOZETMEN_ANAHTARI] = GOZETMEN_YER_TUTUCU;
        YerlesimKayitlari::dagitim_verisini_guncelle(id, json_yaz(kayit));
    }
    sonuc.yeniden_yazilan = YerlesimKayitlari::dagitim_verisi_getir(id).value_or("");

    const KayitJson son = *dagitim_kaydini_oku(sonuc.yeniden_yazilan);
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
        for (const auto& [anahtar, dosya, sayfa] :
             std::vector<std::tuple<std::string, std::string, int>>{{"9 MATEMATİK", "mat9.pdf", 2}, {"10 KİMYA", "kim10.pdf", 1}})
            b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {KAYIT_ADI, anahtar, soru_pdf(ev, dosya, sayfa), kutu_o, kutu_s});
    }
    std::string hata, yol;
    kagit::sinav_kagitlarini_bas(
        son, KAYIT_ADI, {"9 FİZİK", "9 MATEMATİK", "10 KİMYA"}, true, nullptr,
        [&](const std::string&, const std::string& y) { yol = y; }, [&](const std::string& m) { hata = m; });
    EXPECT_EQ(hata, "");
    sonuc.pdfler["sinav_kagitlari.pdf"] = yol;
    return sonuc;
}

}  // namespace altin_zincir
