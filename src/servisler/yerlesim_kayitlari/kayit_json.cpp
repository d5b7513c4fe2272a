/*
 * Reads and writes the stored text of distribution records through nlohmann ordered_json. json_oku
 * parses with a depth guard and turns library errors into JsonHatasi. json_yaz walks the tree
 * recursively with deger_yaz and writes the ", " and ": " separators itself. It leaves strings and
 * integers to the library's compact dump and floats to gercel_yaz. dagitim_kaydini_oku adds one
 * extra decode for double-encoded records, and yerlesim_json builds the same layout from the
 * engine's Yerlesim. The remaining helpers encode the shared rules for seats, occupied seats and
 * student names.
 */
#include "servisler/yerlesim_kayitlari/kayit_json.h"

#include <charconv>
#include <cmath>

namespace {

// Gerçel sayının yazılışı: en kısa geri dönüşlü rakamlar; ondalık noktanın
// yeri -3..16 arasındaysa düz ("1000000000000000.0", "0.0001"), değilse
// üslü ("1e+16", "1e-05"). Tam değerli sayı ".0" ile biter.
std::string gercel_yaz(double deger) {
    // NaN and infinities have no JSON form and are written as null.
    if (!std::isfinite(deger)) return "null";
    char tampon[64];
    // With no precision given, to_chars produces the shortest digits that read back to the same
    // double, e.g. 123.45 gives "1.2345e+02".
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, deger, std::chars_format::scientific);
    std::string_view bilimsel(tampon, static_cast<size_t>(r.ptr - tampon));
    std::string isaret;
    if (!bilimsel.empty() && bilimsel.front() == '-') {
        isaret = "-";
        bilimsel.remove_prefix(1);
    }
    const auto e = bilimsel.find('e');
    std::string rakamlar;
    // Mantissa digits with the point removed: "1.2345" becomes "12345".
    for (char c : bilimsel.substr(0, e))
        if (c != '.') rakamlar += c;
    int us = 0;
    const auto us_metni = bilimsel.substr(e + 1);
    // from_chars rejects a leading '+', so it is skipped; a '-' is parsed.
    std::from_chars(us_metni.data() + (us_metni.front() == '+' ? 1 : 0), us_metni.data() + us_metni.size(), us);
    const int nokta = us + 1;   // ondalık noktadan önceki rakam sayısı
    const int n = static_cast<int>(rakamlar.size());

    std::string s = isaret;
    // Plain form: 0.0001 is "1e-04", so nokta is -3 and the result is "0." + "000" + "1". For
    // 1e-05, nokta is -4, so it falls to the exponent form.
    if (nokta > -4 && nokta <= 16) {
        if (nokta <= 0) {
            s += "0." + std::string(static_cast<size_t>(-nokta), '0') + rakamlar;
        } else if (nokta >= n) {
            // For 1e15, the digits are "1" and nokta is 16, so 15 zeros are appended and then
            // ".0".
            s += rakamlar + std::string(static_cast<size_t>(nokta - n), '0') + ".0";
        } else {
            // For 123.45, nokta is 3, which splits "12345" into "123" and "45".
            s += rakamlar.substr(0, static_cast<size_t>(nokta)) + "." + rakamlar.substr(static_cast<size_t>(nokta));
        }
    } else {
        // For 1e16, nokta is 17, so it is written as "1e+16".
        s += rakamlar.substr(0, 1);
        if (n > 1) s += "." + rakamlar.substr(1);
        const int u = nokta - 1;
        s += u < 0 ? "e-" : "e+";
        const std::string mutlak = std::to_string(u < 0 ? -u : u);
        // The exponent is padded to at least two digits, so -5 gives "e-05".
        s += (mutlak.size() < 2 ? "0" : "") + mutlak;
    }
    return s;
}

// Tek bir yaprak değerin (metin, sayı, doğruluk, null) yazılışı. Metin
// kaçışları ve tam sayılar kitaplığın tek satırlık çıktısından gelir.
void yaprak_yaz(std::string& cikti, const KayitJson& deger, bool ascii_kacisli) {
    // Floats bypass dump, so their spelling follows gercel_yaz and not the library.
    if (deger.is_number_float()) {
        cikti += gercel_yaz(deger.get<double>());
        return;
    }
    // Indent -1 keeps the output on one line. The replace handler turns invalid UTF-8 into U+FFFD
    // instead of throwing.
    cikti += deger.dump(-1, ' ', ascii_kacisli, KayitJson::error_handler_t::replace);
}

void deger_yaz(std::string& cikti, const KayitJson& deger, bool ascii_kacisli) {
    if (deger.is_object()) {
        cikti += '{';
        bool ilk = true;
        for (auto it = deger.begin(); it != deger.end(); ++it) {
            if (!ilk) cikti += ", ";
            ilk = false;
            // Keys go through the same leaf writer as a string value, so they get identical
            // escaping.
            yaprak_yaz(cikti, KayitJson(it.key()), ascii_kacisli);
            cikti += ": ";
            // Recursion depth equals nesting depth, which json_oku limits for parsed input.
            deger_yaz(cikti, it.value(), ascii_kacisli);
        }
        cikti += '}';
    } else if (deger.is_array()) {
        cikti += '[';
        bool ilk = true;
        for (const auto& oge : deger) {
            if (!ilk) cikti += ", ";
            ilk = false;
            deger_yaz(cikti, oge, ascii_kacisli);
        }
        cikti += ']';
    } else {
        yaprak_yaz(cikti, deger, ascii_kacisli);
    }
}

}  // namespace

KayitJson json_oku(std::string_view metin) {
    // İç içe değerlerin derinliği sınırlıdır: yazıcı ve kopyalama özyinelidir,
    // bozuk ya da kasıtlı çok derin bir metin (geri yüklenen bir yedekten)
    // sonradan yığını taşırırdı. Sınır aşılınca okuma hemen durur.
    const auto derinlik = [](int duzey, KayitJson::parse_event_t olay, KayitJson&) {
        // Once the parser reports a new object or array at level JSON_EN_DERIN_DUZEY or deeper,
        // parsing stops with a throw.
        if ((olay == KayitJson::parse_event_t::object_start || olay == KayitJson::parse_event_t::array_start) &&
            duzey >= JSON_EN_DERIN_DUZEY)
            throw JsonHatasi("JSON metni okunamadı: iç içe değerler çok derin (en çok " +
                             std::to_string(JSON_EN_DERIN_DUZEY) + " düzey).");
        // Returning true keeps every parsed value.
        return true;
    };
    try {
        return KayitJson::parse(metin.begin(), metin.end(), derinlik);
    } catch (const KayitJson::exception& e) {
        throw JsonHatasi(std::string("JSON metni okunamadı: ") + e.what());
    }
}

std::string json_yaz(const KayitJson& deger, bool ascii_kacisli) {
    std::string cikti;
    deger_yaz(cikti, deger, ascii_kacisli);
    return cikti;
}

// Examples: 12 gives "12", true gives "true", and the string "x" gives x without quotes.
std::string json_metin_bicimi(const KayitJson& deger) {
    if (deger.is_string()) return deger.get<std::string>();
    if (deger.is_null()) return "";
    return json_yaz(deger);
}

std::optional<KayitJson> dagitim_kaydini_oku(std::string_view dagitim_verisi) {
    try {
        KayitJson kayit = json_oku(dagitim_verisi);
        // Only one extra decode is done: text encoded three times is still a string after this and
        // is rejected below.
        if (kayit.is_string()) kayit = json_oku(kayit.get<std::string>());
        if (!kayit.is_object()) return std::nullopt;
        return kayit;
    } catch (const JsonHatasi&) {
        return std::nullopt;
    }
}

KayitJson ogrenci_json(const SinavOgrencisi& o) {
    KayitJson j = KayitJson::object();
    j["id"] = o.id;
    j["no"] = o.no;
    j["ad"] = o.ad;
    // A missing gender is stored as an explicit null, so the key is always present.
    j["cinsiyet"] = o.cinsiyet ? KayitJson(*o.cinsiyet) : KayitJson(nullptr);
    j["sinif"] = o.sinif;
    j["ozel_durum"] = o.ozel_durum;
    j["ders"] = o.ders;
    return j;
}

KayitJson yerlesim_json(const Yerlesim& yerlesim) {
    KayitJson kayit = KayitJson::object();
    for (const auto& salon : yerlesim) {
        KayitJson salon_j = KayitJson::object();
        for (const auto& [kod, koltuk] : salon.koltuklar) {
            KayitJson k = KayitJson::object();
            // Seat members come in the order x, y, ogr. An empty seat stores ogr: null, which
            // readers treat as empty.
            k["x"] = koltuk.x;
            k["y"] = koltuk.y;
            k["ogr"] = koltuk.ogr ? ogrenci_json(*koltuk.ogr) : KayitJson(nullptr);
            salon_j[kod] = std::move(k);
        }
        // Added after all seats, so _gozetmen is the salon's last member.
        if (salon.gozetmen) salon_j[GOZETMEN_ANAHTARI] = *salon.gozetmen;
        // Aynı adlı ikinci salon, sözlükteki gibi ilkinin yerine geçer.
        kayit[salon.ad] = std::move(salon_j);
    }
    return kayit;
}

std::string yerlesim_metni(const Yerlesim& yerlesim) { return json_yaz(yerlesim_json(yerlesim)); }

// A non-object seat, or an ogr that is null, a string or {}, gives nullptr.
const KayitJson* dolu_ogrenci(const KayitJson& koltuk) {
    if (!koltuk.is_object()) return nullptr;
    const auto it = koltuk.find("ogr");
    if (it == koltuk.end() || !it->is_object() || it->empty()) return nullptr;
    return &*it;
}

bool koltuk_dolu_mu(const KayitJson& koltuk) { return dolu_ogrenci(koltuk) != nullptr; }

std::string ogrenci_adi(const KayitJson& ogr) {
    if (!ogr.is_object()) return "";
    // A present "ad" wins even when it is null or empty; adi_soyadi is read only when the key is
    // absent. The same holds for no and okul_no.
    if (auto it = ogr.find("ad"); it != ogr.end()) return json_metin_bicimi(*it);
    if (auto it = ogr.find("adi_soyadi"); it != ogr.end()) return json_metin_bicimi(*it);
    return "";
}

std::string ogrenci_no(const KayitJson& ogr) {
    if (!ogr.is_object()) return "";
    if (auto it = ogr.find("no"); it != ogr.end()) return json_metin_bicimi(*it);
    if (auto it = ogr.find("okul_no"); it != ogr.end()) return json_metin_bicimi(*it);
    return "";
}
