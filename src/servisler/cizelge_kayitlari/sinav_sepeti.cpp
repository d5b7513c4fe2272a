/*
 * Turns the exam basket into a single-line JSON text and back, stored under the AYAR_ADI setting.
 * metin writes the brackets, keys and separators itself, so key order and spacing stay fixed, and
 * uses nlohmann only to escape string values. oku parses with nlohmann and fills defaults for
 * missing fields. sakla and saklanan_metin connect the two to the settings store.
 */
#include "servisler/cizelge_kayitlari/sinav_sepeti.h"

#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace sinav_sepeti {

namespace {

using Json = nlohmann::json;

// Metin değeri: kitaplığın kaçışlarıyla, ASCII dışı karakterler \u kaçışlı.
void metin_yaz(std::string& cikti, const std::string& deger) {
    cikti += Json(deger).dump(-1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
}

// With ilk set no leading ", " is written, giving {"siniflar": [...], "ders": {...}}.
void uye(std::string& cikti, const char* ad, bool ilk = false) {
    if (!ilk) cikti += ", ";
    cikti += '"';
    cikti += ad;
    cikti += "\": ";
}

}  // namespace

std::string metin(const std::vector<SepetKalemi>& sepet) {
    std::string cikti = "[";
    for (size_t i = 0; i < sepet.size(); ++i) {
        const SepetKalemi& k = sepet[i];
        if (i) cikti += ", ";
        cikti += '{';
        uye(cikti, "siniflar", true);
        cikti += '[';
        for (size_t s = 0; s < k.siniflar.size(); ++s) {
            if (s) cikti += ", ";
            metin_yaz(cikti, k.siniflar[s]);
        }
        cikti += ']';
        uye(cikti, "ders");
        cikti += '{';
        uye(cikti, "id", true);
        cikti += std::to_string(k.ders.id);
        uye(cikti, "ad");
        metin_yaz(cikti, k.ders.ad);
        uye(cikti, "zorluk");
        cikti += std::to_string(k.ders.zorluk);
        // The key is written only when a value exists, so an empty ortak_sinav means an absent
        // key, which oku reads back as nullopt.
        if (k.ders.ortak_sinav) {
            uye(cikti, "ortak_sinav");
            cikti += std::to_string(*k.ders.ortak_sinav);
        }
        // Closes the ders object and then the basket item.
        cikti += "}}";
    }
    cikti += ']';
    return cikti;
}

std::vector<SepetKalemi> oku(std::string_view metin) {
    // Text that is not valid JSON makes parse throw.
    const Json j = Json::parse(metin.begin(), metin.end());
    if (!j.is_array()) throw std::runtime_error("sepet bir dizi değil");
    std::vector<SepetKalemi> sepet;
    for (const auto& k : j) {
        SepetKalemi kalem;
        // at throws when a key is missing, and get throws when a value has the wrong type.
        for (const auto& s : k.at("siniflar")) kalem.siniflar.push_back(s.get<std::string>());
        const auto& d = k.at("ders");
        kalem.ders.ad = d.at("ad").get<std::string>();
        kalem.ders.id = d.contains("id") ? d.at("id").get<long long>() : 0;
        kalem.ders.zorluk = d.contains("zorluk") && !d.at("zorluk").is_null() ? d.at("zorluk").get<int>() : 2;
        kalem.ders.ortak_sinav = std::nullopt;
        if (d.contains("ortak_sinav") && !d.at("ortak_sinav").is_null())
            kalem.ders.ortak_sinav = d.at("ortak_sinav").get<int>();
        sepet.push_back(std::move(kalem));
    }
    return sepet;
}

void sakla(const std::vector<SepetKalemi>& sepet) { ayar_kaydet(AYAR_ADI, metin(sepet)); }

// Without a stored setting the basket reads as an empty array.
std::string saklanan_metin() { return ayar_getir(AYAR_ADI, "[]"); }

}  // namespace sinav_sepeti
