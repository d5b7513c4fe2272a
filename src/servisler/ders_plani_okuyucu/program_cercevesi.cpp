/*
 * Supplies UTF-8 text helpers for the timetable readers and the import frame that drives them.
 * programi_isle reads the PDF once, gathers page classes through the DuzenKurallari and compares
 * them with the classes that have students before changing anything. It then opens a transaction,
 * empties the course and teacher tables, and in a second pass lets the reader write each page's
 * courses through Kosu. The run commits only if at least one class, course and teacher was
 * written.
 */
#include "servisler/ders_plani_okuyucu/program_cercevesi.h"

#include "veritabani/ders_katalogu/ders_katalogu.h"
#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"
#include "veritabani/ogretmen_kayitlari/ogretmen_kayitlari.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>

namespace ders_programi {

// ---- Metin yardımcıları ----

namespace {
// string_view is not null-terminated, so the conversion passes the explicit length.
QString q(std::string_view m) { return QString::fromUtf8(m.data(), static_cast<qsizetype>(m.size())); }
}  // namespace

std::string tu(std::string_view metin) { return tr_upper(metin); }

std::string kirp(std::string_view metin) { return ::kirp(metin); }

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), i.e. code points: "ÇAY" is four
// bytes but three.
size_t uzunluk(std::string_view metin) {
    size_t n = 0;
    for (unsigned char c : metin)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::vector<std::string> kelimeler(std::string_view metin) {
    // Compiled once; SkipEmptyParts drops pieces from leading, trailing or repeated whitespace, so
    // "  A  B " gives ["A", "B"].
    static const QRegularExpression bosluk(QStringLiteral("\\s+"));
    std::vector<std::string> sonuc;
    for (const QString& p : q(metin).split(bosluk, Qt::SkipEmptyParts)) sonuc.push_back(p.toStdString());
    return sonuc;
}

// Empty pieces are kept: "A//B" on "/" gives ["A", "", "B"], and empty text gives [""].
std::vector<std::string> bol(std::string_view metin, std::string_view ayrac) {
    std::vector<std::string> sonuc;
    size_t bas = 0;
    while (true) {
        const size_t k = metin.find(ayrac, bas);
        if (k == std::string_view::npos) {
            sonuc.emplace_back(metin.substr(bas));
            return sonuc;
        }
        sonuc.emplace_back(metin.substr(bas, k - bas));
        bas = k + ayrac.size();
    }
}

std::string birlestir(const std::vector<std::string>& parcalar, std::string_view ayrac, size_t bas, size_t son) {
    std::string s;
    // son is clamped to the list size and the separator goes only between items:
    // birlestir({"A","B","C"}, " ", 1) gives "B C"; bas at or past son gives "".
    son = std::min(son, parcalar.size());
    for (size_t i = bas; i < son; ++i) {
        if (i > bas) s += ayrac;
        s += parcalar[i];
    }
    return s;
}

bool iceriyor(std::string_view metin, std::string_view parca) { return metin.find(parca) != std::string_view::npos; }

// substr clamps, so text shorter than bas compares unequal and gives false.
bool ile_basliyor(std::string_view metin, std::string_view bas) { return metin.substr(0, bas.size()) == bas; }

std::string hepsini_degistir(std::string metin, std::string_view eski, std::string_view yeni) {
    // An empty pattern leaves the text unchanged; the search resumes after the inserted text, so a
    // replacement containing eski is not replaced again.
    if (eski.empty()) return metin;
    size_t k = 0;
    while ((k = metin.find(eski, k)) != std::string::npos) {
        metin.replace(k, eski.size(), yeni);
        k += yeni.size();
    }
    return metin;
}

// The piece after the last newline is handled too; each trimmed non-empty line reaches f as a view
// of a local string that ends when f returns.
void dolu_satirlari_gez(std::string_view metin, const std::function<void(std::string_view)>& f) {
    size_t bas = 0;
    while (true) {
        const size_t k = metin.find('\n', bas);
        const std::string satir =
            kirp(metin.substr(bas, k == std::string_view::npos ? std::string_view::npos : k - bas));
        if (!satir.empty()) f(satir);
        if (k == std::string_view::npos) return;
        bas = k + 1;
    }
}

SatirGezgini liste_gezgini(const std::vector<std::string>& satirlar) {
    // The walker keeps a reference to satirlar, which must outlive it.
    return [&satirlar](const std::function<void(std::string_view)>& f) {
        for (const std::string& s : satirlar) f(s);
    };
}

std::vector<std::string> dolu_satirlar(std::string_view metin) {
    std::vector<std::string> sonuc;
    dolu_satirlari_gez(metin, [&](std::string_view s) { sonuc.emplace_back(s); });
    return sonuc;
}

std::string hucre_metni(const pdf_okuma::Hucre& h) { return h ? *h : std::string(); }

// ---- Çerçeve ----

namespace {

namespace dk = ders_kayitlari;
namespace ok = ogretmen_kayitlari;

// Writes for one class at a time: sinif_ayarla must precede ders_yaz and ogretmen_yaz, which use
// its id and name. The islenen sets hold distinct names for the report and the acceptance check.
class Kosu : public DersYazici {
public:
    Kosu(vt::Baglanti& db, bool lejant_kipi) : db_(db), lejant_(lejant_kipi) {}

    void sinif_ayarla(const std::string& sinif_adi) {
        // The class is added if absent; a missing id throws, leaving the open transaction
        // uncommitted.
        const auto id = ogrenci_kayitlari::sinif_yoksa_ekle(db_, sinif_adi);
        if (!id) throw std::runtime_error("Sınıf kaydı okunamadı: " + sinif_adi);
        sinif_id_ = *id;
        sinif_adi_ = sinif_adi;
        islenen_siniflar.insert(sinif_adi);
    }

    void ders_yaz(const std::string& d_ad) override {
        long long ders_id = 0;
        // The id cache is used only when lejant_ is set; otherwise each call goes to
        // ders_bul_ya_da_ekle.
        auto it = lejant_ ? ders_onbellek_.find(d_ad) : ders_onbellek_.end();
        if (it != ders_onbellek_.end()) {
            ders_id = it->second;
        } else {
            // Yeni ders katalogun zorluğu ve sınav bayrağıyla eklenir; eski
            // şemalı depoda (bayrak sütunu yok) ad ve zorlukla.
            ders_id = dk::ders_bul_ya_da_ekle(db_, d_ad, get_ders_zorlugu(d_ad), get_ders_ortak_sinav_mi(d_ad)).id;
            if (lejant_) ders_onbellek_.emplace(d_ad, ders_id);
        }
        islenen_dersler.insert(d_ad);
        // Sınıf-ders bağı dersin kendi sınav bayrağını taşır: sınava girmeyen
        // bir dersin (beden eğitimi, müzik, rehberlik ...) bağı da sınava
        // dahil değildir (ders ekranı açık bağın kapalı derste durmasına izin vermez).
        dk::sinifa_bagla(db_, sinif_id_, ders_id, get_ders_ortak_sinav_mi(d_ad));
    }

    void ogretmen_yaz(const std::string& o_ad, const std::string& gun, long long ders_saati) override {
        long long ogretmen_id = 0;
        auto it = lejant_ ? ogretmen_onbellek_.find(o_ad) : ogretmen_onbellek_.end();
        if (it != ogretmen_onbellek_.end()) {
            ogretmen_id = it->second;
        } else {
            // Without lejant_ every call asks the database; a missing id throws and nothing is
            // committed.
            auto id = ok::ogretmen_kimligi(db_, o_ad);
            if (!id) throw std::runtime_error("Öğretmen kaydı okunamadı: " + o_ad);
            ogretmen_id = *id;
            if (lejant_) ogretmen_onbellek_.emplace(o_ad, ogretmen_id);
        }
        islenen_ogretmenler.insert(o_ad);
        // Each call adds one schedule row for this teacher, day, hour and the current class name.
        ok::ders_satiri_ekle(db_, ogretmen_id, gun, ders_saati, sinif_adi_);
    }

    std::set<std::string> islenen_siniflar, islenen_dersler, islenen_ogretmenler;

private:
    vt::Baglanti& db_;
    bool lejant_;
    long long sinif_id_ = 0;
    std::string sinif_adi_;
    std::map<std::string, long long> ders_onbellek_, ogretmen_onbellek_;
};

}  // namespace

std::string uyusmazlik_metni(const std::string& program_turu, const std::set<std::string>& db_siniflar,
                             const std::set<std::string>& pdf_siniflar) {
    // Classes found in only one of the two sorted sets: database {9-A, 9-B} and PDF {9-A, 9-C}
    // list "9-B, 9-C".
    std::vector<std::string> farkli;
    std::set_symmetric_difference(db_siniflar.begin(), db_siniflar.end(), pdf_siniflar.begin(), pdf_siniflar.end(),
                                  std::back_inserter(farkli));
    // An empty program type leaves no extra space in the sentence.
    const std::string tur = program_turu.empty() ? std::string() : program_turu + " ";
    return "SINIF UYUŞMAZLIĞI!\n\nSistemde kayıtlı olan öğrenci sınıfları ile yüklemeye çalıştığınız " + tur +
           "ders programındaki sınıflar birebir eşleşmemektedir. Sistem kararlılığı için tüm sınıfların eksiksiz "
           "örtüşmesi gerekmektedir.\n\nEşleşmeyen / Fazla / Eksik Sınıflar:\n" +
           birlestir(farkli, ", ") +
           "\n\nLütfen e-Okul'dan aldığınız öğrenci listeleri ile ders programındaki sınıf şubelerinin tam olarak "
           "aynı olduğundan emin olup tekrar deneyin.";
}

std::string programi_isle(const std::string& dosya_yolu, DuzenKurallari& kurallar, const CerceveAyarlari& ayarlar) {
    vt::Baglanti db(DB_NAME());

    std::set<std::string> db_siniflar;
    for (auto& ad : ogrenci_kayitlari::ogrencili_sinif_adlari(db)) db_siniflar.insert(std::move(ad));

    // The reader resets its learned state before any page is read.
    kurallar.basla();
    Kosu kosu(db, ayarlar.lejant_kipi);
    std::string okul_muduru_adi;

    {
        // Dışarıdan gelen dosya ayrı okuyucu sürecinde, okuma sınırlarıyla okunur.
        const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(dosya_yolu, okuma_sureci::Okuma::MetinVeTablolar);

        // İlk geçiş: sınıflar toplanır. Sayfaların metinleri okuyucunun
        // iletisinde durur; her geçiş sayfanınkini oradan alır (kopyaları
        // tutulmaz).
        std::set<std::string> pdf_siniflar;
        // With no classes holding students the first pass is skipped, and the class check below
        // never applies.
        if (!db_siniflar.empty())
            for (int i = 0; i < pdf.sayfa_sayisi(); ++i)
                kurallar.pdf_siniflari(pdf.sayfa_metni(i).value_or(std::string()), pdf_siniflar);

        // Sınıf denetimi: hiçbir şey değişmeden önce.
        if (!db_siniflar.empty() && !pdf_siniflar.empty() && db_siniflar != pdf_siniflar)
            throw DersProgramiHatasi(uyusmazlik_metni(ayarlar.program_turu, db_siniflar, pdf_siniflar));

        // The transaction starts only after the check; the deletions run inside it, so a later
        // exception or rejection rolls them back.
        db.islem_baslat();
        dk::dersleri_ve_mufredatlari_sil(db);
        ok::ogretmenleri_ve_programlari_sil(db);

        // İkinci geçiş.
        for (int i = 0; i < pdf.sayfa_sayisi(); ++i) {
            const std::string metin = pdf.sayfa_metni(i).value_or(std::string());
            // The principal is sought on every page, even those without a class; a later find
            // replaces an earlier one.
            if (auto m = kurallar.mudur([&](const auto& f) { dolu_satirlari_gez(metin, f); })) okul_muduru_adi = *m;
            auto sinif = kurallar.sayfa_sinifi(metin);
            if (!sinif) continue;
            // The class is set before the reader writes, so this page's courses and teacher rows
            // are tied to it.
            kosu.sinif_ayarla(*sinif);
            kurallar.dersleri_oku(pdf, i, kosu);
        }
    }

    // Tanınan sınıfı, okunan dersi ya da öğretmeni olmayan dosya (başka bir
    // düzen, sınıf listesi, mektup) eski programı silip yerine hiçbir şey
    // koymasın: bağlantı onaysız kapanır, silme ve yazılanlar geri alınır.
    if (kosu.islenen_siniflar.empty() || kosu.islenen_dersler.empty() || kosu.islenen_ogretmenler.empty())
        throw ProgramOkunamadi(ayarlar.okunamadi_metni);

    // The principal title is given only after the acceptance check, still inside the transaction.
    if (!okul_muduru_adi.empty()) ok::okul_muduru_yap(db, okul_muduru_adi);
    db.onayla();

    std::string rapor = ayarlar.rapor_basligi + "\n\n";
    // Counts are distinct class, course and teacher names written during the run.
    rapor += "Eski programlar temizlendi ve " + std::to_string(kosu.islenen_siniflar.size()) +
             " sınıfın programı sisteme işlendi.\n";
    rapor += "• İşlenen Ders: " + std::to_string(kosu.islenen_dersler.size()) + "\n";
    rapor += "• İşlenen Öğretmen: " + std::to_string(kosu.islenen_ogretmenler.size()) + "\n";
    if (!okul_muduru_adi.empty()) rapor += "• Tespit Edilen Okul Müdürü: " + okul_muduru_adi + "\n";
    return rapor;
}

}  // namespace ders_programi
