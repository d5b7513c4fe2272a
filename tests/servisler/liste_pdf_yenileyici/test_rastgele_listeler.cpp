// Rastgele sınıf listeleri: tohumlu bir üreteç küçük bir başlangıç
// veritabanı ve ona benzeyen bir liste (adı değişen, sınıf değiştiren,
// ayrılan, yeni gelen, aynı numarası iki kez geçen, ana sınıfında duran,
// Türkçe harfli öğrenciler) kurar. Liste hem PDF satırı hem tablo satırı
// olarak okunur; okumanın sonucu, tam yüklemenin ve numaraya göre
// güncellemenin veritabanında bıraktığı her şey, listeyi kuran modelden
// bağımsızca hesaplanan beklenenle karşılaştırılır. Geri çevrilen güncelleme
// veritabanında hiçbir şeyi değiştirmemelidir.
#include "servisler/liste_pdf_okuyucu/liste_fikstur.h"
#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"
#include "servisler/liste_pdf_yenileyici/liste_pdf_yenileyici.h"
#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace sinif_listesi;
using liste_test::OgrenciDurumu;

namespace {

// This is the pool of classes for the initial database. HZ-A and the Turkish letters in class
// names exercise heading parsing and case handling.
const std::vector<std::string> SINIFLAR = {"9-A", "9-B", "10-A", "10-Ç", "11-İ", "HZ-A"};
// These classes never exist in the database. They are only used to give the file extra classes.
const std::vector<std::string> YALNIZ_DOSYADA = {"12-Ş", "9-C"};
// The names mix Turkish letters, and "ismail" and "aydın" are lower-case, so upper-casing must map
// i to İ and ı to I.
const std::vector<std::string> ADLAR = {"Ali",   "Ayşe", "İpek", "Işıl",  "Çağrı", "Ömer",
                                        "Şule",  "Ülkü", "Irmak", "Gül",  "Deniz", "ismail"};
const std::vector<std::string> SOYADLAR = {"Yılmaz", "Öztürk", "Çelik", "Şahin", "Doğan",
                                           "Ilgın",  "İnce",   "Ünal",  "aydın", "Er"};
// "007" and "0101" have leading zeros. The table writer keeps those as text cells instead of
// numeric ones.
const std::vector<std::string> NUMARALAR = {"101", "102", "103", "104", "105", "106", "107", "108", "109",
                                            "110", "111", "112", "113", "114", "115", "007", "0101"};
const std::vector<std::string> OZEL_DURUMLAR = {"Normal", "En Ön Sıra", "Sınıfında Kalsın", "Katılmayacak"};

using Uretec = std::mt19937_64;

// The result lies in 0..n−1 by taking the remainder, so n must be positive. Callers never draw
// from an empty vector.
int zar(Uretec& r, int n) { return static_cast<int>(r() % static_cast<std::uint64_t>(n)); }
// For example, olasi(r, 15) is true when the draw is 0 to 14 out of 0 to 99.
bool olasi(Uretec& r, int yuzde) { return zar(r, 100) < yuzde; }
template <class T>
const T& sec(Uretec& r, const std::vector<T>& v) {
    return v[static_cast<size_t>(zar(r, static_cast<int>(v.size())))];
}

// Harflerin biçimi rastgele: olduğu gibi, Türkçe küçük ya da büyük harf.
std::string harf_bicimi(Uretec& r, const std::string& s) {
    // Each option has an equal draw: case 0 leaves s unchanged, case 1 lower-cases it, case 2
    // upper-cases it.
    switch (zar(r, 3)) {
    case 0: return s;
    case 1: {
        QString q = QString::fromStdString(s);
        q.replace(QChar(0x0130), QChar(u'i'));
        q.replace(QChar(u'I'), QChar(0x0131));
        return q.toLower().toStdString();
    }
    default: return tr_upper(s);
    }
}

// ---- Başlangıç veritabanı

struct KayitliOgrenci {
    std::string okul_no, adi_soyadi;
    // "?" makes baslangici_yaz store the class id 99999 instead of an id looked up in siniflar.
    std::optional<std::string> sinif;   // yok: NULL; "?" : silinmiş bir sınıfın id'si
    std::string ozel_durum, sinav_dersi;
};

struct Baslangic {
    std::vector<std::string> siniflar;
    std::vector<KayitliOgrenci> ogrenciler;
    // This decides whether a 'Salon-1' hall that does not belong to any class exists at the start.
    bool sablon_salon = false;
};

// The result is fully determined by r's state, so one seed always rebuilds the same database.
Baslangic baslangic_uret(Uretec& r) {
    Baslangic b;
    for (const auto& s : SINIFLAR)
        if (olasi(r, 60)) b.siniflar.push_back(s);
    b.sablon_salon = olasi(r, 50);
    std::vector<std::string> numaralar = NUMARALAR;
    // Students take the first n shuffled numbers, so registered numbers are always distinct.
    std::shuffle(numaralar.begin(), numaralar.end(), r);
    // n is between 0 and 10, so an empty student table is also generated.
    const int n = zar(r, 11);
    for (int i = 0; i < n; ++i) {
        KayitliOgrenci o;
        o.okul_no = numaralar[static_cast<size_t>(i)];
        const std::string ad = sec(r, ADLAR) + " " + sec(r, SOYADLAR);
        // In 10% of cases the mixed-case name is stored. Because the update compares upper-cased
        // listed names, such a student counts as changed even if the list repeats the name.
        o.adi_soyadi = olasi(r, 10) ? ad : tr_upper(ad);   // ara sıra listeden farklı yazılmış ad
        // With classes available, 90% get one. Otherwise, half of the remaining students point to
        // a deleted class and the rest have none.
        if (!b.siniflar.empty() && olasi(r, 90))
            o.sinif = sec(r, b.siniflar);
        else if (olasi(r, 50))
            o.sinif = "?";
        // The special status and exam subject vary so the update can be checked for keeping them.
        o.ozel_durum = sec(r, OZEL_DURUMLAR);
        o.sinav_dersi = olasi(r, 20) ? "MATEMATİK" : "Sınıf Sınavı";
        b.ogrenciler.push_back(o);
    }
    return b;
}

// Everything runs in one transaction, so the database is replaced in a single commit.
void baslangici_yaz(const Baslangic& b) {
    vt::Baglanti db;
    db.islem_baslat();
    // Seat rows are deleted before the halls they refer to through salon_id.
    for (const char* t : {"salon_siralar", "salonlar", "siniflar", "ogrenciler"})
        db.calistir(std::string("DELETE FROM ") + t);
    if (b.sablon_salon) db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES ('Salon-1', 7, 3)");
    for (const auto& s : b.siniflar) {
        db.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {s});
        // Each class gets a 7 × 3 hall with its own name, like the halls the update creates.
        db.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {s});
        // Tasarlanmış bir salon: sıraları güncellemeden sağ çıkmalı.
        db.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) "
                    "SELECT id, 0, 0, 'CIFTLI' FROM salonlar WHERE salon_adi = ?",
                    {s});
    }
    for (const auto& o : b.ogrenciler) {
        vt::Deger sinif_id;
        if (o.sinif == "?")
            sinif_id = 99999LL;
        else if (o.sinif)
            sinif_id = db.tek_deger("SELECT id FROM siniflar WHERE sinif_adi = ?", {*o.sinif})->tam();
        // Every initial student is 'Erkek'. A 'Kız' list row therefore updates the stored gender.
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id, ozel_durum, sinav_dersi) "
                    "VALUES (?, ?, 'Erkek', ?, ?, ?)",
                    {o.okul_no, o.adi_soyadi, sinif_id, o.ozel_durum, o.sinav_dersi});
    }
    db.onayla();
}

// ---- Liste modeli

struct ListeSatiri {
    std::string okul_no;
    std::string ad, soyad;   // listede yazıldığı gibi
    bool kiz = false;
    // bicim 0 to 3 selects the row layout in both pdf_satirlari and tablo_satirlari. Layout 3 has
    // no gender column.
    int bicim = 0;           // satırın yazılış biçimi
    bool ad_yok = false;     // PDF: yalnız numara ve cinsiyet; tablo: iki hücreli satır
};

struct Blok {
    // A Taninmayan block has a heading with no class name. Its rows continue whatever class was
    // open before it.
    enum Tur { Sinif, AnaSinifi, Taninmayan } tur = Sinif;
    std::string sinif;
    std::vector<ListeSatiri> satirlar;
    bool sade_baslik = false;   // "9.SINIF / A ŞUBESİ", "HAZIRLIK SINIFI / A" biçimi
};

struct Liste {
    // These rows come before any heading. The model never reads them.
    std::vector<ListeSatiri> onsoz;   // ilk başlıktan önce
    std::vector<Blok> bloklar;
};

ListeSatiri ogrenci_satiri(Uretec& r, const std::string& no, const std::string& ad, const std::string& soyad) {
    // The fields are filled in order: number, randomly cased name parts, 50% girl, layout 0 to 3,
    // and a 4% chance of no name.
    ListeSatiri s{no, harf_bicimi(r, ad), harf_bicimi(r, soyad), olasi(r, 50), zar(r, 4), olasi(r, 4)};
    return s;
}

std::pair<std::string, std::string> ad_bol(const std::string& adi_soyadi) {
    // The split happens at the first space, for example "ÇAĞRI ÖZTÜRK" gives "ÇAĞRI" and "ÖZTÜRK".
    // Every generated name contains a space.
    const size_t b = adi_soyadi.find(' ');
    return {adi_soyadi.substr(0, b), adi_soyadi.substr(b + 1)};
}

Liste liste_uret(Uretec& r, const Baslangic& b) {
    // Dosyanın sınıfları çoğunlukla öğrencili sınıflardır; ara sıra biri eksik ya da fazla.
    std::set<std::string> ogrencili;
    for (const auto& o : b.ogrenciler)
        if (o.sinif && *o.sinif != "?") ogrencili.insert(*o.sinif);
    std::vector<std::string> siniflar(ogrencili.begin(), ogrencili.end());
    // With no class holding students, or by a 15% draw, one class from the pool or from the
    // file-only list is appended. So siniflar is never empty here.
    if (siniflar.empty() || olasi(r, 15)) siniflar.push_back(olasi(r, 50) ? sec(r, SINIFLAR) : sec(r, YALNIZ_DOSYADA));
    // The class list is then reduced by one only when more than one class remains. This keeps at
    // least one block, which rastgele_blok relies on.
    if (siniflar.size() > 1 && olasi(r, 10)) siniflar.erase(siniflar.begin() + zar(r, static_cast<int>(siniflar.size())));
    std::shuffle(siniflar.begin(), siniflar.end(), r);

    Liste l;
    // The prelude row uses number 555, which is never a registered number.
    if (olasi(r, 30)) l.onsoz.push_back(ogrenci_satiri(r, "555", "Önce", "Gelen"));
    // 15% of class blocks get the plain heading form.
    for (const auto& s : siniflar) l.bloklar.push_back({Blok::Sinif, s, {}, olasi(r, 15)});
    if (olasi(r, 15)) {
        // The position runs from 0 to the block count, so the kindergarten block can also be last.
        const size_t yer = static_cast<size_t>(zar(r, static_cast<int>(l.bloklar.size()) + 1));
        l.bloklar.insert(l.bloklar.begin() + static_cast<long>(yer), Blok{Blok::AnaSinifi, "", {}});
    }
    auto rastgele_blok = [&]() -> Blok& { return l.bloklar[static_cast<size_t>(zar(r, static_cast<int>(l.bloklar.size())))]; };
    // 85% of students go to their own class's block when it exists. Otherwise the block is random,
    // which can move them, put them under kindergarten, or drop them into a continuation block.
    auto blok_bul = [&](const std::optional<std::string>& sinif) -> Blok& {
        if (sinif && olasi(r, 85))
            for (auto& bl : l.bloklar)
                if (bl.tur == Blok::Sinif && bl.sinif == *sinif) return bl;
        return rastgele_blok();
    };

    // Kayıtlı öğrenciler: çoğu kalır (adı çoğunlukla aynı), bazısı ayrılır.
    std::vector<std::string> kullanilan;
    for (const auto& o : b.ogrenciler) {
        // Every registered number is recorded, including students who leave, so new arrivals never
        // reuse a registered number.
        kullanilan.push_back(o.okul_no);
        // Each registered student leaves with a 12% chance and then has no row.
        if (olasi(r, 12)) continue;
        auto [ad, soyad] = ad_bol(o.adi_soyadi);
        // 10% of staying students get a new random name, which counts toward the lock.
        if (olasi(r, 10)) {
            ad = sec(r, ADLAR);
            soyad = sec(r, SOYADLAR);
        }
        blok_bul(o.sinif).satirlar.push_back(ogrenci_satiri(r, o.okul_no, ad, soyad));
    }
    // Yeni gelenler.
    for (const auto& no : NUMARALAR) {
        // Each unused number arrives with a 12% chance.
        if (std::count(kullanilan.begin(), kullanilan.end(), no) || !olasi(r, 12)) continue;
        rastgele_blok().satirlar.push_back(ogrenci_satiri(r, no, sec(r, ADLAR), sec(r, SOYADLAR)));
    }
    for (auto& bl : l.bloklar) std::shuffle(bl.satirlar.begin(), bl.satirlar.end(), r);
    // Aynı numara ikinci kez (başka adla, belki başka sınıfta).
    if (olasi(r, 20)) {
        std::vector<std::string> gecen;
        for (const auto& bl : l.bloklar)
            for (const auto& s : bl.satirlar) gecen.push_back(s.okul_no);
        if (!gecen.empty()) {
            auto s = ogrenci_satiri(r, sec(r, gecen), sec(r, ADLAR), sec(r, SOYADLAR));
            Blok& son = l.bloklar.back();
            son.satirlar.push_back(s);
        }
    }
    // Sınıf adı taşımayan tekrar başlığı (ikinci sayfa): bir bloğun ikinci
    // yarısı onun ardından gelir ve aynı sınıfta kalır.
    if (olasi(r, 25)) {
        const size_t i = static_cast<size_t>(zar(r, static_cast<int>(l.bloklar.size())));
        auto& satirlar = l.bloklar[i].satirlar;
        // The second half starts at size / 2. For example, 5 rows leave 2 in place and move 3 into
        // the continuation block inserted right after.
        const long yari = static_cast<long>(satirlar.size() / 2);
        Blok devam{Blok::Taninmayan, "", {satirlar.begin() + yari, satirlar.end()}};
        satirlar.erase(satirlar.begin() + yari, satirlar.end());
        l.bloklar.insert(l.bloklar.begin() + static_cast<long>(i) + 1, std::move(devam));
    }
    return l;
}

// ---- Listenin iki yazılışı

std::string baslik_metni(const Blok& b) {
    // This heading closes the open class. Rows after it are not read until the next class heading.
    if (b.tur == Blok::AnaSinifi) return "ANA SINIFI / A ŞUBESİ SINIF LİSTESİ";
    // The continuation heading carries no class name, so the reader keeps the previous class
    // state.
    if (b.tur == Blok::Taninmayan) return "SINIF LİSTESİ (devamı)";
    const size_t tire = b.sinif.find('-');
    const std::string seviye = b.sinif.substr(0, tire), sube = b.sinif.substr(tire + 1);
    if (seviye == "HZ")
        return "HAZIRLIK SINIFI / " + sube + (b.sade_baslik ? "" : " ŞUBESİ") + " SINIF LİSTESİ";
    // For example, "10-Ç" gives "10. Sınıf / Ç Şubesi Sınıf Listesi", or "10.SINIF / Ç Şubesi
    // Sınıf Listesi" in the plain form.
    return seviye + (b.sade_baslik ? ".SINIF / " : ". Sınıf / ") + sube + " Şubesi Sınıf Listesi";
}

std::string cinsiyet_sozcugu(Uretec& r, bool kiz) { return harf_bicimi(r, kiz ? "Kız" : "Erkek"); }

// Every random draw comes from r, so the order in which the tests call the writers decides the
// casing and spacing for a seed.
std::vector<std::string> pdf_satirlari(Uretec& r, const Liste& l) {
    std::vector<std::string> v;
    // A double space appears with 15% chance. beklenen_ogrenci still expects a single space inside
    // the name.
    auto bosluk = [&] { return olasi(r, 15) ? std::string("  ") : std::string(" "); };
    // Row numbers run on across blocks and the prelude instead of restarting for each class.
    int sira = 0;
    auto ogrenci = [&](const ListeSatiri& s) {
        const std::string sno = std::to_string(++sira);
        const std::string ad = s.ad + bosluk() + s.soyad;
        std::string satir;
        if (s.ad_yok)
            satir = sno + " " + s.okul_no + " " + cinsiyet_sozcugu(r, s.kiz);
        else if (s.bicim == 0)
            satir = sno + bosluk() + s.okul_no + " " + ad + " " + cinsiyet_sozcugu(r, s.kiz);
        else if (s.bicim == 1)
            satir = sno + ". " + s.okul_no + " " + ad + " " + cinsiyet_sozcugu(r, s.kiz) + " Yatılı";
        else if (s.bicim == 2)
            satir = s.okul_no + " " + ad + " " + cinsiyet_sozcugu(r, s.kiz);
        else
            satir = sno + " " + s.okul_no + " " + ad;   // cinsiyet sütunu yok
        v.push_back(satir);
    };
    // The school line comes before every heading, so the reader must skip it.
    v.push_back("T.C. ZELVO TOVALİN ANADOLU LİSESİ");
    for (const auto& s : l.onsoz) ogrenci(s);
    for (const auto& b : l.bloklar) {
        v.push_back(baslik_metni(b));
        // The column header and the page footer follow every heading. Neither may be read as a
        // student row.
        v.push_back("S.No Okul No Adı Soyadı Cinsiyeti");
        for (const auto& s : b.satirlar) ogrenci(s);
        v.push_back("Sayfa 1 / 1");
    }
    return v;
}

// Each text line becomes a single PDF unit for the reader.
std::vector<Birim> birimler(const std::vector<std::string>& satirlar) {
    std::vector<Birim> v;
    for (const auto& s : satirlar) v.push_back(pdf_birimi(s));
    return v;
}

std::vector<Birim> tablo_satirlari(Uretec& r, const Liste& l) {
    std::vector<Birim> v;
    // The cell texts and their filled flags are passed to tablo_birimi as two parallel vectors.
    auto satir = [&](const std::vector<std::pair<std::string, bool>>& hucreler) {
        std::vector<std::string> m;
        std::vector<bool> d;
        for (const auto& [h, dolu] : hucreler) {
            m.push_back(h);
            d.push_back(dolu);
        }
        v.push_back(tablo_birimi(m, d));
    };
    int sira = 0;
    auto ogrenci = [&](const ListeSatiri& s) {
        // Row numbers are written as "1.0", "2.0", and so on, like numeric cells.
        const std::pair<std::string, bool> sno{std::to_string(++sira) + ".0", true};
        // Baştaki sıfır yalnız metin hücresinde kalır.
        const std::pair<std::string, bool> no{s.okul_no[0] == '0' ? s.okul_no : s.okul_no + ".0", true};
        const std::pair<std::string, bool> bos{"", false};
        if (s.ad_yok)
            satir({sno, no});
        else if (s.bicim == 3)
            satir({sno, no, {s.ad + " " + s.soyad, true}});   // cinsiyet sütunu yok
        else if (s.bicim == 2)
            satir({bos, sno, no, {s.ad, true}, bos, {s.soyad, true}, {cinsiyet_sozcugu(r, s.kiz), true}, bos});
        else
            satir({sno, no, {s.ad, true}, {s.soyad, true}, {cinsiyet_sozcugu(r, s.kiz), true}});
    };
    satir({{"T.C. ZELVO TOVALİN ANADOLU LİSESİ", true}});
    for (const auto& s : l.onsoz) ogrenci(s);
    for (const auto& b : l.bloklar) {
        // The heading sits in the second cell, after an empty first cell. Unlike the PDF form, the
        // table has no page footer rows.
        satir({{"", false}, {baslik_metni(b), true}});
        satir({{"S.No", true}, {"Okul No", true}, {"Adı", true}, {"Soyadı", true}, {"Cinsiyeti", true}});
        for (const auto& s : b.satirlar) ogrenci(s);
    }
    return v;
}

// ---- Modelden beklenen okuma

// Bir satırın okunan öğrencisi; PDF'te adı boş satır da numarasıyla gelir,
// tabloda iki hücreli satır öğrenci değildir.
std::optional<ListeOgrencisi> beklenen_ogrenci(const ListeSatiri& s, bool pdf) {
    if (s.ad_yok) {
        if (!pdf) return std::nullopt;
        return ListeOgrencisi{s.okul_no, "", s.kiz ? "Kız" : "Erkek"};
    }
    // Without a gender column the student is expected as "Erkek", even when the model marks a
    // girl.
    const bool cinsiyet_sutunu = s.bicim != 3;
    // The expected name is the upper-cased first and last name joined by a single space.
    return ListeOgrencisi{s.okul_no, tr_upper(s.ad + " " + s.soyad), cinsiyet_sutunu && s.kiz ? "Kız" : "Erkek"};
}

std::vector<Olay> beklenen_olaylar(const Liste& l, bool pdf) {
    std::vector<Olay> v;
    // acik says whether rows are read. A class heading opens it, kindergarten closes it, and a
    // Taninmayan block leaves it as it was.
    bool acik = false;
    for (const auto& b : l.bloklar) {
        if (b.tur == Blok::AnaSinifi) {
            acik = false;
            v.push_back({Olay::AnaSinifi, {}, {}});
        } else if (b.tur == Blok::Sinif) {
            acik = true;
            v.push_back({Olay::Sinif, b.sinif, {}});
        }
        // The prelude is never visited, because only blocks are iterated.
        if (!acik) continue;
        for (const auto& s : b.satirlar)
            if (auto o = beklenen_ogrenci(s, pdf)) v.push_back({Olay::Ogrenci, {}, *o});
    }
    return v;
}

std::string olay_metni(const Olay& o) {
    if (o.tur == Olay::AnaSinifi) return "ANA";
    if (o.tur == Olay::Sinif) return "[" + o.sinif_adi + "]";
    // For example, a student becomes "101|ALİ VELİ|Erkek", a class "[9-A]" and kindergarten "ANA".
    // Comparing these strings gives readable failure output.
    return o.ogrenci.okul_no + "|" + o.ogrenci.adi_soyadi + "|" + o.ogrenci.cinsiyet;
}

std::vector<std::string> ozet(const std::vector<Olay>& v) {
    std::vector<std::string> s;
    for (const auto& o : v) s.push_back(olay_metni(o));
    return s;
}

// ---- Veritabanının beklenen hali

struct VtHali {
    std::map<std::string, OgrenciDurumu> ogrenciler;
    std::set<std::string> siniflar;
    std::map<std::string, std::string> salonlar;
    // This counts salon_siralar rows, so the designed seats of the initial halls must survive an
    // update.
    long long sira_sayisi = 0;
    // The defaulted comparison checks all four parts.
    bool operator==(const VtHali&) const = default;
};

VtHali simdiki_hal() {
    VtHali h;
    h.ogrenciler = liste_test::ogrenciler();
    for (auto& s : liste_test::siniflar()) h.siniflar.insert(s);
    h.salonlar = liste_test::salonlar();
    h.sira_sayisi = liste_test::say("salon_siralar");
    return h;
}

struct GuncellemeBeklenen {
    enum { Kabul, SinifReddi, KilitReddi } sonuc = Kabul;
    std::set<std::string> farkli_siniflar;
    long long degisen_kimlik = 0;
    std::string rapor;
    VtHali hal;
};

// Güncellemenin kuralları, okunan olaylar ve önceki hal üstünden.
GuncellemeBeklenen guncelleme_beklenen(const VtHali& once, const std::vector<std::string>& hz,
                                       const std::vector<Olay>& olaylar) {
    GuncellemeBeklenen b;
    // The expected state starts as the previous state. It is only compared when the update is
    // accepted; rejections are checked against the dump.
    b.hal = once;
    for (const auto& s : hz) {
        b.hal.siniflar.insert(s);
        b.hal.salonlar.emplace(s, "7x3");
    }
    std::set<std::string> db_siniflar, kimlikler;
    for (const auto& [no, o] : once.ogrenciler) {
        if (!o.sinif.empty()) db_siniflar.insert(o.sinif);
        // An identity is number plus stored name, for example "101_ALİ VELİ".
        kimlikler.insert(no + "_" + o.adi_soyadi);
    }
    std::set<std::string> dosya_siniflar, okunan, dosya_kimlikler;
    std::optional<std::string> sinif;
    int eklenen = 0, degisen = 0, silinen = 0;
    bool ana = false;
    for (const auto& o : olaylar) {
        if (o.tur == Olay::AnaSinifi) {
            sinif.reset();
            ana = true;
            continue;
        }
        if (o.tur == Olay::Sinif) {
            sinif = o.sinif_adi;
            dosya_siniflar.insert(o.sinif_adi);
            b.hal.siniflar.insert(o.sinif_adi);
            b.hal.salonlar.emplace(o.sinif_adi, "7x3");
            continue;
        }
        const auto& g = o.ogrenci;
        // Skipped rows are those outside an open class, repeats of an already seen number (the
        // first row wins), and nameless rows. A nameless row still marks its number as read, so
        // that student is not removed, yet adds no identity and so counts toward the lock.
        if (!sinif || !okunan.insert(g.okul_no).second || g.adi_soyadi.empty()) continue;
        dosya_kimlikler.insert(g.okul_no + "_" + g.adi_soyadi);
        auto it = once.ogrenciler.find(g.okul_no);
        if (it != once.ogrenciler.end()) {
            // Only class changes are counted as changed, including a move from no class into one.
            if (it->second.sinif != *sinif) ++degisen;
            auto& y = b.hal.ogrenciler[g.okul_no];
            y.adi_soyadi = g.adi_soyadi;
            y.cinsiyet = g.cinsiyet;
            y.sinif = *sinif;
        } else {
            // New students get the default status and exam subject.
            b.hal.ogrenciler[g.okul_no] = {g.adi_soyadi, g.cinsiyet, *sinif, "Normal", "Sınıf Sınavı"};
            ++eklenen;
        }
    }
    for (const auto& [no, o] : once.ogrenciler)
        if (!okunan.count(no)) {
            b.hal.ogrenciler.erase(no);
            ++silinen;
        }
    // The class check needs classes on both sides. A file with no class heading, or a database
    // with no class, skips it. The message lists the symmetric difference, for example {9-A, 10-A}
    // against {9-A, 11-B} gives {10-A, 11-B}.
    if (!db_siniflar.empty() && !dosya_siniflar.empty() && db_siniflar != dosya_siniflar) {
        b.sonuc = GuncellemeBeklenen::SinifReddi;
        std::set_symmetric_difference(db_siniflar.begin(), db_siniflar.end(), dosya_siniflar.begin(),
                                      dosya_siniflar.end(), std::inserter(b.farkli_siniflar, b.farkli_siniflar.end()));
        return b;
    }
    // A stored identity is changed when no read row has the same number and exactly the same
    // upper-cased name. This covers departures, renames and stored names that are not upper-case.
    for (const auto& k : kimlikler)
        if (!dosya_kimlikler.count(k)) ++b.degisen_kimlik;
    // For example, with 10 identities, 2 changed gives 10 > 10, which is false, while 3 changed
    // gives 15 > 10, which triggers the lock.
    if (5 * b.degisen_kimlik > static_cast<long long>(kimlikler.size())) {
        b.sonuc = GuncellemeBeklenen::KilitReddi;
        return b;
    }
    b.rapor = liste_test::guncelleme_raporu(eklenen, degisen, silinen, ana);
    return b;
}

struct TamYuklemeBeklenen {
    bool ret = false;
    CozumlemeSonucu sonuc;
    VtHali hal;
};

// The full load replaces everything. The expected state starts empty, with no old students, halls
// or seats, so sira_sayisi stays 0.
TamYuklemeBeklenen tam_yukleme_beklenen(const std::vector<std::string>& hz, const std::vector<Olay>& olaylar) {
    TamYuklemeBeklenen b;
    for (const auto& s : hz) {
        b.hal.siniflar.insert(s);
        b.hal.salonlar.emplace(s, "7x3");
    }
    std::set<std::string> taninan;
    std::optional<std::string> sinif;
    for (const auto& o : olaylar) {
        if (o.tur == Olay::AnaSinifi) {
            sinif.reset();
            b.sonuc.ek_mesaj = " Ana Sınıfı tespit edildi, öğrencileri sisteme yüklenmedi.";
        } else if (o.tur == Olay::Sinif) {
            sinif = o.sinif_adi;
            taninan.insert(o.sinif_adi);
            b.hal.siniflar.insert(o.sinif_adi);
            b.hal.salonlar.emplace(o.sinif_adi, "7x3");
        } else if (sinif && !o.ogrenci.adi_soyadi.empty()) {
            // Aynı numara yeniden geçerse sonraki satır geçerlidir.
            b.hal.ogrenciler[o.ogrenci.okul_no] = {o.ogrenci.adi_soyadi, o.ogrenci.cinsiyet, *sinif, "Normal",
                                                   "Sınıf Sınavı"};
        }
    }
    // The load is rejected only when no class is found at all, neither from a heading nor from the
    // first pass.
    b.ret = b.hal.siniflar.empty();
    b.sonuc.yeni_sinif = static_cast<int>(taninan.size());
    // Students are counted by distinct numbers, so a repeated number counts once.
    b.sonuc.yeni_ogrenci = static_cast<int>(b.hal.ogrenciler.size());
    return b;
}

std::set<std::string> reddedilen_siniflar(const std::string& metin) {
    const std::string bas = "Eşleşmeyen / Fazla / Eksik Sınıflar:\n", son = "\n\nEğer";
    const size_t b = metin.find(bas);
    // The end marker is searched from the start marker's position, so only the list after the
    // marker is taken.
    const size_t e = metin.find(son, b);
    std::set<std::string> adlar;
    if (b == std::string::npos || e == std::string::npos) return adlar;
    std::string liste = metin.substr(b + bas.size(), e - b - bas.size());
    size_t k = 0;
    int parca = 0;
    while (true) {
        const size_t v = liste.find(", ", k);
        // Names are split on ", ". The last piece runs to the end of the list text.
        adlar.insert(liste.substr(k, v == std::string::npos ? std::string::npos : v - k));
        ++parca;
        if (v == std::string::npos) break;
        k = v + 2;
    }
    // A name listed twice would collapse in the set, so the "<iki kez>" marker is added to make
    // the comparison fail.
    if (parca != static_cast<int>(adlar.size())) adlar.insert("<iki kez>");
    return adlar;
}

struct RastgeleListeler : ::testing::Test {
    test::GeciciEv ev;
    int sayac = 0;
    std::string pdf_dosyasi(const std::vector<std::string>& satirlar) {
        const std::string yol = (ev.yol() / ("liste" + std::to_string(++sayac) + ".pdf")).string();
        std::vector<std::vector<std::string>> sayfalar;   // sayfa başına en çok 35 satır
        for (size_t i = 0; i < satirlar.size(); ++i) {
            // A new page starts every 35 lines, for example 80 lines give pages of 35, 35 and 10.
            if (i % 35 == 0) sayfalar.emplace_back();
            sayfalar.back().push_back(satirlar[i]);
        }
        liste_test::liste_pdf_yaz(yol, sayfalar);
        return yol;
    }
    void SetUp() override {
        kayit_merkezi_yukle();
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
};

// The update and full-load tests each run 120 seeds, and the reading test runs four times as many.
constexpr int GIRDI = 120;

}  // namespace

// Okuma: iki yazılışta da başlıklar, sınıf durumu ve öğrenci satırları modelin
// söylediği gibi okunur; ilk başlıktan önceki ve ana sınıfından sonraki
// satırlar okunmaz.
TEST(RastgeleListeOkuma, OlaylarModelleAyni) {
    for (int t = 0; t < 4 * GIRDI; ++t) {
        SCOPED_TRACE("tohum " + std::to_string(t));
        // The seed is the loop index, so a failure is reproduced by the seed shown in the trace.
        Uretec r(static_cast<std::uint64_t>(t));
        const Baslangic b = baslangic_uret(r);
        const Liste l = liste_uret(r, b);
        // 1. geçiş: PDF'te iki hazırlık başlığı biçimi de, tabloda yalnız "ŞUBESİ"li biçim.
        std::vector<std::string> hz_pdf, hz_tablo;
        for (const auto& bl : l.bloklar)
            if (bl.tur == Blok::Sinif && bl.sinif.rfind("HZ-", 0) == 0) {
                hz_pdf.push_back(bl.sinif);
                if (!bl.sade_baslik) hz_tablo.push_back(bl.sinif);
            }

        // PDF lines are read with the HzEgik and YeniSiki patterns, and table rows with HzSube and
        // Yeni.
        const ListeOkumasi p = oku(birimler(pdf_satirlari(r, l)), {IlkGecisDeseni::HzEgik, NumaraliDesen::YeniSiki});
        EXPECT_EQ(p.hz_siniflari, hz_pdf);
        EXPECT_EQ(ozet(p.olaylar), ozet(beklenen_olaylar(l, true)));
        const ListeOkumasi x = oku(tablo_satirlari(r, l), {IlkGecisDeseni::HzSube, NumaraliDesen::Yeni});
        EXPECT_EQ(x.hz_siniflari, hz_tablo);
        EXPECT_EQ(ozet(x.olaylar), ozet(beklenen_olaylar(l, false)));
        // The test stops at the first failing seed to keep the output short.
        if (HasFailure()) return;
    }
}

// Güncelleme: kabul edilen her çalışma raporu ve veritabanını kurallara göre
// bırakır; geri çevrilen her çalışma hiçbir şeyi değiştirmez.
TEST_F(RastgeleListeler, GuncellemeKurallaraUyarReddedilenHicbirSeyDegistirmez) {
    int kabul = 0, sinif_reddi = 0, kilit_reddi = 0;
    for (int t = 0; t < GIRDI; ++t) {
        Uretec r(static_cast<std::uint64_t>(t));
        const Baslangic b = baslangic_uret(r);
        const Liste l = liste_uret(r, b);
        // Both writings of the same list run against the same initial database, which is rewritten
        // before each one.
        for (bool pdf : {true, false}) {
            SCOPED_TRACE("tohum " + std::to_string(t) + (pdf ? " PDF" : " tablo"));
            baslangici_yaz(b);
            const VtHali once = simdiki_hal();
            const std::string dokum = liste_test::dokum();
            // The PDF lines are drawn once, so the file path and the in-memory read see identical
            // text.
            const std::vector<std::string> pdf_metni = pdf ? pdf_satirlari(r, l) : std::vector<std::string>{};
            const ListeOkumasi okuma = pdf ? oku(birimler(pdf_metni), {IlkGecisDeseni::HzEgik, NumaraliDesen::Yeni})
                                           : oku(tablo_satirlari(r, l), {IlkGecisDeseni::HzSube, NumaraliDesen::Yeni});
            // The first-pass classes come from the actual read, while the events come from the
            // model.
            const GuncellemeBeklenen e = guncelleme_beklenen(once, okuma.hz_siniflari, beklenen_olaylar(l, pdf));
            std::string rapor, ret;
            try {
                // Ara sıra gerçek bir PDF dosyasından, dışarıya açık işlemle.
                rapor = pdf && t % 12 == 0 ? eokul_pdf_ogrenci_guncelle(pdf_dosyasi(pdf_metni))
                                           : ogrenci_guncelle(okuma, pdf ? DosyaTuru::Pdf : DosyaTuru::Excel);
            } catch (const ListeReddi& h) {
                ret = h.what();
            }
            switch (e.sonuc) {
            case GuncellemeBeklenen::Kabul:
                ++kabul;
                EXPECT_EQ(ret, "");
                EXPECT_EQ(rapor, e.rapor);
                EXPECT_EQ(simdiki_hal(), e.hal);
                break;
            case GuncellemeBeklenen::SinifReddi:
                ++sinif_reddi;
                EXPECT_EQ(ret.rfind("SINIF UYUŞMAZLIĞI!", 0), 0u) << ret;
                EXPECT_EQ(reddedilen_siniflar(ret), e.farkli_siniflar);
                EXPECT_EQ(liste_test::dokum(), dokum);
                break;
            case GuncellemeBeklenen::KilitReddi:
                ++kilit_reddi;
                EXPECT_EQ(ret.rfind("GÜNCELLEME İPTAL EDİLDİ (GÜVENLİK KİLİDİ)!", 0), 0u) << ret;
                EXPECT_NE(ret.find("(Tespit edilen: " + std::to_string(e.degisen_kimlik) + " öğrenci)"),
                          std::string::npos)
                    << ret;
                EXPECT_EQ(liste_test::dokum(), dokum);
                break;
            }
            if (HasFailure()) return;
        }
    }
    // Üreteç üç sonucu da yeterince sık üretir.
    EXPECT_GT(kabul, GIRDI / 4);
    EXPECT_GT(sinif_reddi, GIRDI / 20);
    EXPECT_GT(kilit_reddi, GIRDI / 20);
}

// Tam yükleme: listedeki sınıflar ve öğrenciler kalır, her sınıfın 7 x 3
// salonu olur, eski her şey (sıralar dahil) gider; sınıfı tanınmayan liste
// geri çevrilir ve hiçbir şeyi değiştirmez.
TEST_F(RastgeleListeler, TamYuklemeListeyiAynenKurar) {
    for (int t = 0; t < GIRDI; ++t) {
        // Seeds are offset by 100000, so these lists differ from those in the update test.
        Uretec r(static_cast<std::uint64_t>(t) + 100000);
        const Baslangic b = baslangic_uret(r);
        Liste l = liste_uret(r, b);
        // In 10% of runs every class block is removed. No class can then be found, so the expected
        // result is a rejection.
        if (olasi(r, 10)) l.bloklar.erase(std::remove_if(l.bloklar.begin(), l.bloklar.end(),
                                                         [](const Blok& bl) { return bl.tur == Blok::Sinif; }),
                                          l.bloklar.end());
        for (bool pdf : {true, false}) {
            SCOPED_TRACE("tohum " + std::to_string(t) + (pdf ? " PDF" : " tablo"));
            baslangici_yaz(b);
            const std::string dokum = liste_test::dokum();
            const std::vector<std::string> pdf_metni = pdf ? pdf_satirlari(r, l) : std::vector<std::string>{};
            const ListeOkumasi okuma =
                pdf ? oku(birimler(pdf_metni), {IlkGecisDeseni::HzEgik, NumaraliDesen::YeniSiki})
                    : oku(tablo_satirlari(r, l), {IlkGecisDeseni::HzSube, NumaraliDesen::Yeni});
            const TamYuklemeBeklenen e = tam_yukleme_beklenen(okuma.hz_siniflari, beklenen_olaylar(l, pdf));
            // Ara sıra gerçek bir PDF dosyasından, dışarıya açık işlemle.
            auto yukle = [&] { return pdf && t % 12 == 0 ? eokul_pdf_cozumle(pdf_dosyasi(pdf_metni)) : tam_yukle(okuma); };
            if (e.ret) {
                EXPECT_THROW(yukle(), ListeReddi);
                EXPECT_EQ(liste_test::dokum(), dokum);
            } else {
                const CozumlemeSonucu s = yukle();
                EXPECT_EQ(s.yeni_sinif, e.sonuc.yeni_sinif);
                EXPECT_EQ(s.yeni_ogrenci, e.sonuc.yeni_ogrenci);
                EXPECT_EQ(s.ek_mesaj, e.sonuc.ek_mesaj);
                EXPECT_EQ(simdiki_hal(), e.hal);
            }
            if (HasFailure()) return;
        }
    }
}
