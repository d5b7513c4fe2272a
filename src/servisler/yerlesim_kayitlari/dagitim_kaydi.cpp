/*
 * Turns a stored distribution text into an editable model. The parsed ordered JSON tree is kept
 * privately in Belge, and gorunumu_kur derives a read-only list of KayitliSalon values from it.
 * metinden parses the text and builds that view. koltuk_takas and gozetmen_ata edit only the tree
 * and then rebuild the whole view, so the view always matches the tree. metin writes the tree back
 * with member order and unknown fields left as they were. Pointers returned by salon and koltuk
 * point into the view, and each successful edit invalidates them because the rebuild clears and
 * refills it.
 */
#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"

#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <utility>

// Holds the parsed root. Copying a DagitimKaydi copies this whole tree, which is what keeps copies
// independent.
struct DagitimKaydi::Belge {
    KayitJson kok = KayitJson::object();
};

namespace {

// A missing key gives an empty string. A present key goes through json_metin_bicimi, so null also
// gives "" and numbers or objects give their JSON text.
std::string alan(const KayitJson& ogr, const char* anahtar) {
    const auto it = ogr.find(anahtar);
    return it == ogr.end() ? std::string() : json_metin_bicimi(*it);
}

// `ogr` var ama ne boş ne nesne: dolu bir metin, true, sıfırdan farklı sayı, boş olmayan dizi.
bool bicimsiz_ogrenci(const KayitJson& koltuk) {
    const auto it = koltuk.find("ogr");
    // Missing, null and object values are never malformed here. A non-empty object is a student
    // for dolu_ogrenci, and an empty one is just an empty seat.
    if (it == koltuk.end() || it->is_null() || it->is_object()) return false;
    if (it->is_string()) return !it->get_ref<const std::string&>().empty();
    if (it->is_array()) return !it->empty();
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    // Any other kind of value left over counts as malformed.
    return true;
}

// Name and number use the shared fallback rules. sinif is set only when the key exists, so a
// stored null sinif becomes an engaged empty string, while a missing one stays an empty optional.
KayitliOgrenci ogrenci_oku(const KayitJson& o) {
    KayitliOgrenci k;
    k.ad = ogrenci_adi(o);
    k.no = ogrenci_no(o);
    if (o.contains("sinif")) k.sinif = alan(o, "sinif");
    k.ders = alan(o, "ders");
    k.ozel_durum = alan(o, "ozel_durum");
    return k;
}

// Finds the mutable JSON of a seat with the same rules as gorunumu_kur: the salon must be an
// object, the key must not be _gozetmen, and the value must be an object. Anything else gives
// nullptr, so koltuk_takas can refuse without changing anything.
KayitJson* koltuk_json(KayitJson& kok, std::string_view salon, std::string_view kod) {
    const auto si = kok.find(std::string(salon));
    if (si == kok.end() || !si->is_object()) return nullptr;
    const std::string k(kod);
    // The key is excluded by name as well, so a _gozetmen stored as an object is still never a
    // seat, matching the view.
    if (k == GOZETMEN_ANAHTARI) return nullptr;
    const auto ki = si->find(k);
    if (ki == si->end() || !koltuk_mu(*ki)) return nullptr;
    return &*ki;
}

}  // namespace

const std::string& KayitliOgrenci::sinif_adi() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string bos;
    return sinif ? *sinif : bos;
}

// Linear search; the first seat with that code wins.
const KayitliKoltuk* KayitliSalon::koltuk(std::string_view kod) const {
    for (const auto& k : koltuklar)
        if (k.kod == kod) return &k;
    return nullptr;
}

int KayitliSalon::oturan_sayisi() const {
    int n = 0;
    // Each bool adds as 0 or 1.
    for (const auto& k : koltuklar) n += k.dolu();
    return n;
}

bool KayitliSalon::gosterilir_mi() const { return harita && !sablon_salon_mu(ad) && oturan_sayisi() > 0; }

DagitimKaydi::DagitimKaydi() : belge_(std::make_unique<Belge>()) {}
DagitimKaydi::~DagitimKaydi() = default;
// Copies the tree into a fresh Belge instead of sharing it.
DagitimKaydi::DagitimKaydi(const DagitimKaydi& o) : belge_(std::make_unique<Belge>(*o.belge_)), salonlar_(o.salonlar_) {}
DagitimKaydi& DagitimKaydi::operator=(const DagitimKaydi& o) {
    if (this != &o) {
        belge_ = std::make_unique<Belge>(*o.belge_);
        salonlar_ = o.salonlar_;
    }
    return *this;
}
DagitimKaydi::DagitimKaydi(DagitimKaydi&& o) noexcept : belge_(std::move(o.belge_)), salonlar_(std::move(o.salonlar_)) {
    // The moved-from object gets a new empty Belge, so belge_ is never null. It then acts as an
    // empty record, and metin() gives "{}".
    o.belge_ = std::make_unique<Belge>();
    o.salonlar_.clear();
}
DagitimKaydi& DagitimKaydi::operator=(DagitimKaydi&& o) noexcept {
    if (this != &o) {
        belge_ = std::move(o.belge_);
        salonlar_ = std::move(o.salonlar_);
        o.belge_ = std::make_unique<Belge>();
        o.salonlar_.clear();
    }
    return *this;
}

// Bad JSON, JSON that is too deep, or a non-object result gives nullopt. Otherwise the view is
// built once before returning.
std::optional<DagitimKaydi> DagitimKaydi::metinden(std::string_view dagitim_verisi) {
    auto kok = dagitim_kaydini_oku(dagitim_verisi);
    if (!kok) return std::nullopt;
    DagitimKaydi k;
    k.belge_->kok = std::move(*kok);
    k.gorunumu_kur();
    return k;
}

std::string DagitimKaydi::metin() const { return json_yaz(belge_->kok); }

void DagitimKaydi::gorunumu_kur() {
    // The view is rebuilt from scratch, which invalidates earlier KayitliSalon and KayitliKoltuk
    // pointers.
    salonlar_.clear();
    for (auto it = belge_->kok.begin(); it != belge_->kok.end(); ++it) {
        KayitliSalon s;
        s.ad = it.key();
        const KayitJson& h = it.value();
        // A non-object member is still listed as a salon, with harita false and no seats.
        s.harita = h.is_object();
        if (s.harita) {
            for (auto k = h.begin(); k != h.end(); ++k) {
                if (k.key() == GOZETMEN_ANAHTARI) {
                    // A string is taken as is; any other value is kept as its JSON text, e.g. the
                    // number 5 becomes "5".
                    s.gozetmen = k.value().is_string() ? k.value().get<std::string>() : json_yaz(k.value());
                    continue;
                }
                if (!koltuk_mu(k.value())) continue;
                // bicimsiz and ogr exclude each other: ogr is set only for a non-empty object,
                // bicimsiz only for a non-object value.
                KayitliKoltuk koltuk{k.key(), std::nullopt, bicimsiz_ogrenci(k.value())};
                if (const KayitJson* o = dolu_ogrenci(k.value())) koltuk.ogr = ogrenci_oku(*o);
                s.koltuklar.push_back(std::move(koltuk));
            }
        }
        salonlar_.push_back(std::move(s));
    }
}

// Returns the first salon with that name, in record order.
const KayitliSalon* DagitimKaydi::salon(std::string_view ad) const {
    for (const auto& s : salonlar_)
        if (s.ad == ad) return &s;
    return nullptr;
}

const KayitliKoltuk* DagitimKaydi::koltuk(std::string_view salon_adi, std::string_view kod) const {
    const KayitliSalon* s = salon(salon_adi);
    return s ? s->koltuk(kod) : nullptr;
}

bool DagitimKaydi::koltuk_takas(std::string_view salon_a, std::string_view kod_a, std::string_view salon_b,
                                std::string_view kod_b) {
    KayitJson* a = koltuk_json(belge_->kok, salon_a, kod_a);
    KayitJson* b = koltuk_json(belge_->kok, salon_b, kod_b);
    // a == b rejects swapping a seat with itself, which reports false.
    if (!a || !b || a == b) return false;
    // Boş koltuğun `ogr`u (null ya da hiç yok) null olarak taşınır.
    KayitJson oa = a->contains("ogr") ? (*a)["ogr"] : KayitJson();
    KayitJson ob = b->contains("ogr") ? (*b)["ogr"] : KayitJson();
    (*a)["ogr"] = std::move(ob);
    (*b)["ogr"] = std::move(oa);
    gorunumu_kur();
    return true;
}

bool DagitimKaydi::gozetmen_ata(std::string_view salon_adi, const std::optional<std::string>& ad) {
    const auto si = belge_->kok.find(std::string(salon_adi));
    if (si == belge_->kok.end() || !si->is_object()) return false;
    (*si)[GOZETMEN_ANAHTARI] = ad && !ad->empty() ? *ad : GOZETMEN_YER_TUTUCU;
    gorunumu_kur();
    return true;
}
