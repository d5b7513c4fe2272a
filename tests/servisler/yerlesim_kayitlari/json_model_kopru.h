// Testlerin köprüsü: JSON değeri olarak kurulan dağıtım kayıtlarını
// (bozuk ve eski biçimler dahil) saklanan metinleri üzerinden modele çevirir
// ve üreticileri bu değerlerle çağıran aşırı yüklemeler sunar. Null ya da
// nesne olmayan değer boş modeldir ("seçili kayıt yok").
#pragma once

#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"

inline DagitimKaydi kayit_modeli(const KayitJson& k) {
    if (k.is_null()) return {};
    return DagitimKaydi::metinden(json_yaz(k)).value_or(DagitimKaydi());
}

#if __has_include("servisler/belge_basimevi/belge_ureticileri.h")
#include "servisler/belge_basimevi/belge_ureticileri.h"
inline BelgeSonucu plan_liste_belgesi(const KayitJson& k, const std::string& ad) {
    return plan_liste_belgesi(kayit_modeli(k), ad);
}
inline BelgeSonucu yoklama_belgesi(const KayitJson& k, const std::string& ad) {
    return yoklama_belgesi(kayit_modeli(k), ad);
}
#endif
#if __has_include("arayuz/belge_gosterimi/belge_gosterimi.h")
#include "arayuz/belge_gosterimi/belge_gosterimi.h"
inline void pdf_plan_liste_hazirla(const KayitJson& k, const std::string& ad) { pdf_plan_liste_hazirla(kayit_modeli(k), ad); }
inline void pdf_yoklama_hazirla(const KayitJson& k, const std::string& ad) { pdf_yoklama_hazirla(kayit_modeli(k), ad); }
#endif
#if __has_include("servisler/kagit_matbaasi/kagit_matbaasi.h")
#include "servisler/kagit_matbaasi/kagit_matbaasi.h"
namespace kagit {
inline void sinav_kagitlarini_bas(const KayitJson& k, const std::string& ad, const std::vector<std::string>& dersler,
                                  bool gozetmen, const IlerlemeBildirimi& a, const BasariBildirimi& b, const HataBildirimi& c) {
    sinav_kagitlarini_bas(kayit_modeli(k), ad, dersler, gozetmen, a, b, c);
}
}  // namespace kagit
#endif
