/*
 * Runs one seating distribution in steps the screen calls in order: on_denetim, girdileri_oku,
 * hazirla, then calistir. Each step only returns a value, and the data carried between steps is
 * the Istek, the Girdiler and the Calisma built by hazirla. calistir takes the Calisma by value,
 * so it owns everything it needs on the worker thread. When the basket is checked, the five mock
 * exams count as existing courses. Each student takes the course of the first basket item that
 * lists their class.
 */
#include "servisler/dagitim_calismasi/dagitim_calismasi.h"

#include "servisler/yerlesim_cekirdegi/yerlesim_cekirdegi.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"

#include <algorithm>
#include <set>

namespace dagitim_calismasi {

// Built once on first call as a function-local static and returned by reference, so the list lives
// as long as the program.
const std::vector<std::string>& deneme_sinavlari() {
    static const std::vector<std::string> liste = {"TYT DENEME SINAVI", "AYT SAYISAL DENEME SINAVI",
                                                   "AYT EŞİT AĞIRLIK DENEME SINAVI", "AYT SÖZEL DENEME SINAVI",
                                                   "YDT DENEME SINAVI"};
    return liste;
}

bool deneme_sinavi_mi(const std::string& ders_adi) {
    const auto& l = deneme_sinavlari();
    // Exact, case-sensitive match against the five names.
    return std::find(l.begin(), l.end(), ders_adi) != l.end();
}

Engel on_denetim(const Istek& istek) {
    // The basket is checked first, so a request with an empty basket and no salons reports
    // SEPET_BOS.
    if (istek.sepet.empty()) return Engel::SEPET_BOS;
    if (istek.salon_adlari.empty()) return Engel::SALON_SECILMEDI;
    return Engel::YOK;
}

std::vector<SepetEksigi> sepeti_suz(std::vector<SepetKalemi>& sepet, const std::vector<std::string>& ders_adlari,
                                    const std::vector<std::string>& sinif_adlari) {
    std::vector<std::string> dersler = ders_adlari;
    // Mock exam names are added to the course list, so basket items for them are never reported
    // missing.
    dersler.insert(dersler.end(), deneme_sinavlari().begin(), deneme_sinavlari().end());
    return sepeti_kayitlara_gore_suz(sepet, dersler, sinif_adlari);
}

std::string eksik_satirlari(const std::vector<SepetEksigi>& eksikler) {
    std::string metin;
    for (const auto& e : eksikler) {
        // Entries are joined with a newline; no newline follows the last.
        if (!metin.empty()) metin += "\n";
        metin += "• ";
        for (std::size_t i = 0; i < e.siniflar.size(); ++i) metin += (i ? ", " : "") + e.siniflar[i];
        // ders_yok picks the suffix: a missing course or a missing class.
        metin += " ➜ " + e.ders + (e.ders_yok ? " (ders artık kayıtlı değil)" : " (sınıf artık kayıtlı değil)");
    }
    return metin;
}

std::vector<SepetEksigi> sepeti_veritabanina_gore_suz(std::vector<SepetKalemi>& sepet) {
    const ArayuzTemelVerileri v = YerlesimKayitlari::get_arayuz_temel_verileri();
    std::vector<std::string> dersler, siniflar;
    for (const auto& d : v.dersler) dersler.push_back(d.ders_adi);
    for (const auto& s : v.siniflar) siniflar.push_back(s.sinif_adi);
    return sepeti_suz(sepet, dersler, siniflar);
}

Girdiler girdileri_oku(const Istek& istek) {
    Girdiler g;
    // Filters a copy, leaving istek unchanged; only the list of removed parts is kept in Girdiler.
    std::vector<SepetKalemi> sepet = istek.sepet;
    g.eksikler = sepeti_veritabanina_gore_suz(sepet);
    g.kayit = YerlesimKayitlari::dagitim_icin_verileri_getir(istek.kayit_adi, istek.salon_adlari);
    return g;
}

std::vector<SinavOgrencisi> ogrenci_kayitlari(const std::vector<ogrenci_kayitlari::SinifliOgrenci>& ham,
                                              const std::vector<SepetKalemi>& sepet) {
    std::vector<SinavOgrencisi> sonuc;
    for (const auto& o : ham) {
        // The first basket item listing the class wins: if 9-A is in items 2 and 3, its students
        // take item 2's course.
        const SepetKalemi* kalem = nullptr;
        for (const auto& k : sepet)
            if (std::find(k.siniflar.begin(), k.siniflar.end(), o.sinif_adi) != k.siniflar.end()) {
                kalem = &k;
                break;
            }
        if (!kalem) continue;
        const std::string bireysel = o.sinav_dersi.value_or("");
        // An individual exam course is used unless it is empty or SINIF_SINAVI; otherwise the
        // class's basket course.
        const std::string ders = (!bireysel.empty() && bireysel != SINIF_SINAVI) ? bireysel : kalem->ders.ad;
        sonuc.push_back(SinavOgrencisi{o.id, o.okul_no, o.adi_soyadi, o.cinsiyet, o.sinif_adi, o.ozel_durum, ders});
    }
    return sonuc;
}

Hazirlik hazirla(const Istek& istek, const Girdiler& girdiler, bool uzerine_yaz) {
    Hazirlik h;
    std::vector<SinavOgrencisi> ogrenciler = ogrenci_kayitlari(girdiler.kayit.ham_ogrenciler, istek.sepet);
    h.ogrenci_sayisi = static_cast<int>(ogrenciler.size());
    // Returns before counting seats, so kapasite stays 0 in this case.
    if (ogrenciler.empty()) {
        h.durum = Hazirlik::Durum::OGRENCI_YOK;
        return h;
    }
    h.kapasite = toplam_koltuk_sayisi(girdiler.kayit.salonlar);
    // Equal numbers fit: 120 students and 120 seats still give HAZIR.
    if (h.ogrenci_sayisi > h.kapasite) {
        h.durum = Hazirlik::Durum::KAPASITE_YETERSIZ;
        return h;
    }
    // The students are moved in and the salons copied from girdiler; the request's criteria and
    // the overwrite choice go with them.
    h.calisma = Calisma{istek.kayit_adi, std::move(ogrenciler), girdiler.kayit.salonlar, istek.kriterler, uzerine_yaz};
    return h;
}

DagitimIstatistigi calistir(Calisma calisma, std::unique_ptr<RastgeleKaynak> uretec) {
    // Students and salons are moved into the engine; kayit_adi is still read afterwards and is not
    // moved.
    YerlesimCekirdegi cekirdek(std::move(calisma.ogrenciler), std::move(calisma.salonlar), calisma.kriterler,
                               std::move(uretec));
    auto [yerlesim, istatistik] = cekirdek.dagitimi_yap();
    const std::string& ad = calisma.kayit_adi;
    // Invigilators are placed with the day and hour taken from the record name, before the
    // placement is turned into JSON.
    YerlesimKayitlari::gozetmenleri_yerlestir(yerlesim, kayit_adindan_gun(ad), kayit_adindan_saat(ad));
    const std::string json = yerlesim_metni(yerlesim);
    // The record name is passed as both arguments; uzerine_yaz picks the replacing save.
    if (calisma.uzerine_yaz)
        YerlesimKayitlari::dagitimi_uzerine_kaydet(ad, ad, json);
    else
        YerlesimKayitlari::dagitimi_kaydet(ad, ad, json);
    // Only the statistics return to the screen; the placement itself is kept only in the saved
    // record.
    return istatistik;
}

}  // namespace dagitim_calismasi
