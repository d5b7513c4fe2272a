// Belge testlerinin tohumlu dağıtım üreticisi ve sayfa okuyucusu.
//
// `uret` küçük, rastgele ama tekrarlanabilir dağıtım kayıtları kurar: sınıf
// adlı ve Türkçe adlı salonlar, şablon salonun yazım biçimleri, boş ve
// eksik koltuklar, sınıfsız öğrenciler, eski alan adları (okul_no,
// adi_soyadi), harfli ve sıfırla başlayan numaralar, kesilecek uzunlukta ad
// ve dersler. Beklenen sonuçlar bu kayıttan bağımsızca hesaplanır.
//
// `Sayfa` poppler'ın kelime kutularını satırlara ve tablo sütunlarına
// ayırır: tablonun sütun genişlikleri ve sayfanın ortası bilinince her
// kelimenin hangi hücrede durduğu kesin bellidir.
#pragma once

#include "platform/pdf_duzen/pdf_inceleme.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rastgele_dagitim {

struct Ogrenci {
    std::optional<std::string> sinif;   // yoksa kayıtta alan hiç yok
    std::string no, ad, ders;
    bool eski_alanlar = false;          // no/ad yerine okul_no/adi_soyadi
};

// Koltuk: dolu, boş (ogr null / {} / "") ya da hiç öğrenci alanı olmayan.
struct Koltuk {
    std::string kod;
    std::optional<Ogrenci> ogr;
    int bos_bicimi = 0;   // 0 null, 1 boş nesne, 2 boş metin, 3 ogr alanı yok
};

struct Salon {
    std::string ad;
    std::vector<Koltuk> koltuklar;   // haritadaki sırasıyla
    std::optional<std::string> gozetmen;
};

struct Dagitim {
    std::vector<Salon> salonlar;   // kayıttaki sırasıyla

    KayitJson json() const {
        KayitJson k = KayitJson::object();
        for (const Salon& s : salonlar) {
            KayitJson h = KayitJson::object();
            for (const Koltuk& kt : s.koltuklar) {
                KayitJson kayit = KayitJson::object();
                kayit["x"] = kt.kod[0] - 'A';
                kayit["y"] = std::stoi(kt.kod.substr(1));
                if (kt.ogr) {
                    const Ogrenci& o = *kt.ogr;
                    KayitJson oj = KayitJson::object();
                    oj["id"] = 1;
                    oj[o.eski_alanlar ? "okul_no" : "no"] = o.no;
                    oj[o.eski_alanlar ? "adi_soyadi" : "ad"] = o.ad;
                    oj["cinsiyet"] = "K";
                    if (o.sinif) oj["sinif"] = *o.sinif;
                    oj["ozel_durum"] = "Normal";
                    oj["ders"] = o.ders;
                    kayit["ogr"] = oj;
                } else if (kt.bos_bicimi == 0) {
                    kayit["ogr"] = nullptr;
                } else if (kt.bos_bicimi == 1) {
                    kayit["ogr"] = KayitJson::object();
                } else if (kt.bos_bicimi == 2) {
                    kayit["ogr"] = "";
                }
                h[kt.kod] = kayit;
            }
            if (s.gozetmen) h["_gozetmen"] = *s.gozetmen;
            k[s.ad] = h;
        }
        return k;
    }
};

// Sınıf ve salon adları, belgelerdeki sıralarıyla: önce sayılı seviyeler
// (seviye, sonra şube Türkçe sırayla), sonra ötekiler Türkçe sırayla.
inline const std::vector<std::string>& ad_sirasi() {
    static const std::vector<std::string> v = {"9-A",  "9-B",       "9-Ç",      "10-A",   "10-Ş",
                                               "11-A", "12-İ",      "Çok Amaçlı Salon", "Diğer", "Fen Lab",
                                               "HZ-A", "Kütüphane", "Salon 10"};
    return v;
}
inline int sira_no(const std::string& ad) {
    const auto& v = ad_sirasi();
    return int(std::find(v.begin(), v.end(), ad) - v.begin());
}

inline std::string sec(std::mt19937& r, const std::vector<std::string>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(r)];
}

// `tohum`dan bir dağıtım. `en_cok_ogrenci`: salon başına dolu koltuk sınırı.
inline Dagitim uret(std::uint32_t tohum, int en_cok_ogrenci = 42) {
    std::mt19937 r(tohum);
    auto zar = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(r); };
    static const std::vector<std::string> SINIFLAR = {"9-A", "9-B", "9-Ç", "10-A", "10-Ş", "11-A", "12-İ", "HZ-A"};
    static const std::vector<std::string> SALONLAR = {"9-A",  "9-B",       "9-Ç",      "10-A",    "10-Ş",
                                                      "11-A", "12-İ",      "Kütüphane", "Fen Lab", "Çok Amaçlı Salon",
                                                      "Salon 10"};
    static const std::vector<std::string> SABLON_ADLARI = {"Salon-1", "salon 1", "SALON - 1"};
    static const std::vector<std::string> ADLAR = {"Ayşe", "Çağla", "Ilgın", "İsmail", "Şule", "Gökay", "Ümit", "Öykü",
                                                   "Ali", "Zeynep", "Mehmet Emin", "Ağahan", "Işıl", "Nur&Su", "<Can>"};
    static const std::vector<std::string> SOYADLAR = {"Yılmaz", "Öztürk", "Işık", "Çelik", "Güneş", "Ağca",
                                                      "Şahin", "Doğan", "Karaağaçlıoğlu", "İnce"};
    static const std::vector<std::string> DERSLER = {
        "Matematik", "Fizik", "Türk Dili ve Edebiyatı", "İngilizce", "Din Kültürü ve Ahlak Bilgisi", "Tarih",
        "Coğrafya", "Sağlık Bilgisi ve Trafik Kültürü Uygulamaları",   // 45 karakter
        "Seçmeli Peygamberimizin Hayatı Öğretimi"};                    // 39 karakter
    static const std::vector<std::string> GOZETMENLER = {"Ümit Güneş", "AYŞE NUR KAYA", std::string(51, '.')};

    std::vector<std::string> salon_adlari = SALONLAR;
    std::shuffle(salon_adlari.begin(), salon_adlari.end(), r);
    // Beşte birinde öğrencilerin çoğu tek sınıftan: liste sayfalara bölünür.
    const bool yogun = zar(5) == 0;
    salon_adlari.resize(yogun ? 3 + zar(3) : 1 + zar(4));
    if (zar(3) == 0) salon_adlari.insert(salon_adlari.begin() + zar(int(salon_adlari.size()) + 1), sec(r, SABLON_ADLARI));

    std::vector<std::string> kodlar;
    for (char c = 'A'; c <= 'F'; ++c)
        for (int y = 1; y <= 7; ++y) kodlar.push_back(std::string(1, c) + std::to_string(y));

    int sayac = 0;
    Dagitim d;
    for (const std::string& ad : salon_adlari) {
        Salon s;
        s.ad = ad;
        if (zar(4) != 0) s.gozetmen = sec(r, GOZETMENLER);
        std::vector<std::string> k = kodlar;
        std::shuffle(k.begin(), k.end(), r);
        k.resize(zar(4) == 0 ? zar(4) : 1 + zar(42));
        const int dolu_orani = zar(4) == 0 ? 0 : 70 + zar(31);   // çeyreği hiç öğrencisiz
        int dolu = 0;
        for (const std::string& kod : k) {
            Koltuk kt;
            kt.kod = kod;
            if (zar(100) < dolu_orani && dolu < en_cok_ogrenci) {
                ++dolu;
                Ogrenci o;
                if (yogun && zar(10) != 0) o.sinif = "10-A";
                else if (zar(12) != 0) o.sinif = zar(2) == 0 && ad.find('-') != std::string::npos ? ad : sec(r, SINIFLAR);
                const int n = 1000 + 7 * (++sayac % 5000) + zar(7);
                switch (zar(12)) {
                case 0: o.no = "0" + std::to_string(n % 1000); break;
                case 1: o.no = std::to_string(n % 100) + "a"; break;
                case 2: o.no = ""; break;
                default: o.no = std::to_string(n);
                }
                o.ad = sec(r, ADLAR) + " " + sec(r, SOYADLAR);
                if (zar(5) == 0) o.ad += " " + sec(r, SOYADLAR);
                o.ders = sec(r, DERSLER);
                o.eski_alanlar = zar(10) == 0;
                kt.ogr = o;
            } else {
                kt.bos_bicimi = zar(4);
            }
            s.koltuklar.push_back(kt);
        }
        d.salonlar.push_back(std::move(s));
    }
    return d;
}

// Şablon salon mu (adı küçük harfle, boşluksuz ve "-"siz "salon1").
inline bool sablon_mu(const std::string& ad) {
    std::string s;
    for (char c : ad)
        if (c != ' ' && c != '-') s += char(std::tolower(static_cast<unsigned char>(c)));
    return s == "salon1";
}

// UTF-8 metin `sinir` karakterden uzunsa ilk `kalan` karakteri + "..".
inline std::string kes(const std::string& s, std::size_t sinir, std::size_t kalan) {
    std::vector<std::size_t> bas;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) bas.push_back(i);
    if (bas.size() <= sinir) return s;
    return s.substr(0, bas[kalan]) + "..";
}

// Kelimeleri boşluklarda böler (boş parça yok).
inline std::vector<std::string> kelimeler(const std::string& s) {
    std::vector<std::string> v;
    std::string k;
    for (char c : s + " ") {
        if (c == ' ') {
            if (!k.empty()) v.push_back(k);
            k.clear();
        } else {
            k += c;
        }
    }
    return v;
}
inline std::string birlestir(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& k : v) s += (s.empty() ? "" : " ") + k;
    return s;
}

// Sayfanın satırları: aynı yükseklikteki kelimeler soldan sağa.
struct Satir {
    double y = 0;   // kelimelerin dikey ortası (üstten)
    std::vector<inceleme::Kutu> kutular;
    std::string metin() const {
        std::string s;
        for (const auto& k : kutular) s += (s.empty() ? "" : " ") + k.metin;
        return s;
    }
    // Ortası [x0, x1) aralığında olan kelimeler.
    std::string aralik(double x0, double x1) const {
        std::string s;
        for (const auto& k : kutular) {
            const double o = k.yer.center().x();
            if (o >= x0 && o < x1) s += (s.empty() ? "" : " ") + k.metin;
        }
        return s;
    }
};

inline std::vector<Satir> satirlar(const std::vector<inceleme::Kutu>& kutular) {
    std::vector<inceleme::Kutu> k = kutular;
    std::stable_sort(k.begin(), k.end(), [](const auto& a, const auto& b) { return a.yer.center().y() < b.yer.center().y(); });
    std::vector<Satir> v;
    for (const auto& b : k) {
        if (v.empty() || b.yer.center().y() - v.back().y > 1.5) v.push_back({b.yer.center().y(), {}});
        v.back().kutular.push_back(b);
    }
    for (auto& s : v)
        std::stable_sort(s.kutular.begin(), s.kutular.end(), [](const auto& a, const auto& b) { return a.yer.left() < b.yer.left(); });
    return v;
}

// Sayfa ortasına yerleşmiş, verilen genişlikte sütunları olan tablonun sütun
// sınırları.
inline std::vector<double> sutun_sinirlari(double sayfa_genisligi, const std::vector<double>& genislikler) {
    double toplam = 0;
    for (double g : genislikler) toplam += g;
    std::vector<double> s{sayfa_genisligi / 2 - toplam / 2};
    for (double g : genislikler) s.push_back(s.back() + g);
    return s;
}

inline bool tamsayi_mi(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace rastgele_dagitim
