/*
 * Test helpers for the class list reader. They write PDFs that print one text line per row, and
 * build the pages of a two-section list in an old and a new version. They read the database back
 * as plain strings, opening a fresh vt::Baglanti for each call. dokum and ayni_dokum capture four
 * tables and report the first differing line, so tests can show that a failed load left the
 * database unchanged.
 */
#include "servisler/liste_pdf_okuyucu/liste_fikstur.h"

#include "platform/pdf_okuma/pdf_fikstur.h"
#include "veritabani/kayit_merkezi/veritabani.h"

namespace liste_test {

void liste_pdf_yaz(const std::string& yol, const std::vector<std::vector<std::string>>& sayfalar) {
    fikstur::PdfYapici y(yol);
    for (size_t s = 0; s < sayfalar.size(); ++s) {
        // A page break is added only before the second and later pages, so an empty inner vector
        // still produces its own blank page.
        if (s > 0) y.yeni_sayfa();
        // Each page's baselines start at 50 and step by 18, so the third line sits at 86.
        double taban = 50;
        for (const std::string& satir : sayfalar[s]) {
            y.yazi(40, taban, satir, 10);
            taban += 18;
        }
    }
    y.bitir();
}

std::vector<std::vector<std::string>> iki_surumlu_liste(bool yeni) {
    std::vector<std::vector<std::string>> v;
    for (int s = 0; s < 2; ++s) {
        // "AB"[s] picks the section letter: page 0 opens 9-A and page 1 opens 9-B.
        std::vector<std::string> satirlar = {std::string("9. SINIF / ") + "AB"[s] + " ŞUBESİ SINIF LİSTESİ"};
        // School numbers are 1000 + 30*s + i, so page 1, row 0 is 1030; odd rows end in Kız and
        // even rows in Erkek.
        for (int i = 0; i < 30; ++i)
            satirlar.push_back(std::to_string(i + 1) + " " + std::to_string(1000 + 30 * s + i) +
                               (yeni && s == 0 ? " YENİ" : " ESKİ") + " ÖĞRENCİ " + (i % 2 ? "Kız" : "Erkek"));
        // Only the new version gets this extra row on the second page, giving 61 students instead
        // of 60.
        if (yeni && s == 1) satirlar.push_back("31 9001 NAKİL GELEN Kız");
        v.push_back(satirlar);
    }
    return v;
}

std::map<std::string, OgrenciDurumu> ogrenciler() {
    vt::Baglanti db;
    std::map<std::string, OgrenciDurumu> m;
    // The map is keyed by school number, so a repeated number keeps only the last row returned.
    for (const auto& s : db.sorgula("SELECT o.okul_no, o.adi_soyadi, o.cinsiyet, s.sinif_adi, o.ozel_durum, "
                                    "o.sinav_dersi FROM ogrenciler o LEFT JOIN siniflar s ON s.id = o.sinif_id"))
        m[s[0].metin()] = {s[1].metin(), s[2].metin(), s[3].metin(), s[4].metin(), s[5].metin()};
    return m;
}

std::vector<std::string> siniflar() {
    vt::Baglanti db;
    std::vector<std::string> v;
    for (const auto& s : db.sorgula("SELECT sinif_adi FROM siniflar ORDER BY sinif_adi")) v.push_back(s[0].metin());
    return v;
}

std::map<std::string, std::string> salonlar() {
    vt::Baglanti db;
    std::map<std::string, std::string> m;
    for (const auto& s : db.sorgula("SELECT salon_adi, satir_sayisi, sutun_sayisi FROM salonlar"))
        m[s[0].metin()] = s[1].metin() + "x" + s[2].metin();
    return m;
}

long long say(const std::string& tablo) {
    vt::Baglanti db;
    // The table name goes through vt::tanimlayici before it is concatenated into the COUNT query.
    return db.tek_deger("SELECT COUNT(*) FROM " + vt::tanimlayici(tablo))->tam();
}

std::string dokum() {
    vt::Baglanti db;
    std::string d;
    for (const char* t : {"siniflar", "salonlar", "salon_siralar", "ogrenciler"}) {
        d += std::string("[") + t + "]\n";
        // ORDER BY 1 sorts on the first column, so equal contents give equal dumps. A NULL cell
        // prints as NULL, apart from an empty string, and each cell ends with "|".
        for (const auto& s : db.sorgula(std::string("SELECT * FROM ") + t + " ORDER BY 1")) {
            for (const auto& h : s) d += (h.bos_mu() ? std::string("NULL") : h.metin()) + "|";
            d += "\n";
        }
    }
    return d;
}

::testing::AssertionResult ayni_dokum(const std::string& beklenen, const std::string& olan) {
    if (beklenen == olan) return ::testing::AssertionSuccess();
    auto satirlar = [](const std::string& d) {
        std::vector<std::string> v;
        std::size_t bas = 0;
        for (std::size_t son; (son = d.find('\n', bas)) != std::string::npos; bas = son + 1) v.push_back(d.substr(bas, son - bas));
        // Text after the last newline becomes its own line. A trailing newline adds no empty line.
        if (bas < d.size()) v.push_back(d.substr(bas));
        return v;
    };
    const std::vector<std::string> b = satirlar(beklenen), o = satirlar(olan);
    std::size_t i = 0;
    while (i < b.size() && i < o.size() && b[i] == o[i]) ++i;
    auto kisa = [](const std::vector<std::string>& v, std::size_t i) {
        if (i >= v.size()) return std::string("(yok)");
        return v[i].size() > 200 ? v[i].substr(0, 200) + "..." : v[i];
    };
    return ::testing::AssertionFailure() << "veritabanı değişti: " << b.size() << " satır yerine " << o.size()
                                         << " satır; ilk ayrılan " << (i + 1) << ". satır: beklenen \"" << kisa(b, i)
                                         << "\", olan \"" << kisa(o, i) << "\"";
}

void kayitlari_yaz(const std::vector<Kayit>& kayitlar) {
    vt::Baglanti db;
    // All inserts run in one transaction and are committed together by onayla.
    db.islem_baslat();
    for (const auto& k : kayitlar) {
        // INSERT OR IGNORE gives one class and one 7x3 hall, named after the class, per distinct
        // class name.
        db.calistir("INSERT OR IGNORE INTO siniflar (sinif_adi) VALUES (?)", {k.sinif});
        db.calistir("INSERT OR IGNORE INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)",
                    {k.sinif});
        // The class id is looked up by name from the row ensured just above, and every student is
        // stored as Erkek.
        db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, 'Erkek', "
                    "(SELECT id FROM siniflar WHERE sinif_adi = ?))",
                    {k.okul_no, k.adi_soyadi, k.sinif});
    }
    db.onayla();
}

std::string guncelleme_raporu(int eklenen, int degisen, int silinen, bool ana) {
    std::string r = "✅ Öğrenci Listeleri Başarıyla Güncellendi!\n\n• Okula Nakil Gelen (Eklenen): " +
                    std::to_string(eklenen) + " Öğrenci\n• Sınıfı Değişen: " + std::to_string(degisen) +
                    " Öğrenci\n• Okuldan Ayrılan (Silinen): " + std::to_string(silinen) +
                    " Öğrenci\n\nNot: Tüm öğrencilerin özel oturma durumları ve bireysel sınav atamaları aynen "
                    "korunmuştur.";
    if (ana) r += "\n\n⚠️ Ana Sınıfı tespit edildi, öğrencileri sisteme yüklenmedi.";
    return r;
}

}  // namespace liste_test
