/*
 * Rebuilds teachers and their weekly lessons from a teacher timetable PDF and adds newly seen
 * course names. ogretmen_pdf_cozumle reads the whole PDF first, then opens one connection, starts
 * a transaction and deletes existing teachers and schedules. For each page it finds teacher names
 * with three fallback rules and splits the tables: those mentioning "pazartesi" or "sal" are
 * timetables, and every other table is read as a course-name list. The n-th timetable goes to the
 * n-th name and its lessons are written as rows. The commit happens only at the end, and only if
 * something was read.
 */
#include "servisler/kadro_okuyucu/kadro_okuyucu.h"

#include "platform/tr_regex/tr_regex.h"
#include "servisler/ders_plani_okuyucu/program_cercevesi.h"
#include "veritabani/ders_kayitlari/ders_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"
#include "veritabani/ogretmen_kayitlari/ogretmen_kayitlari.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iostream>
#include <optional>
#include <set>

using namespace ders_programi;

namespace kadro {

namespace {

using tr_regex::Desen;
using tr_regex::Kip;

// Ders sütununu tanımak için bilinen ders kelimeleri.
const char* const TANIDIK_DERSLER[] = {
    "MATEMATİK", "FİZİK",       "KİMYA",         "BİYOLOJİ",  "TARİH", "COĞRAFYA",
    "EDEBİYAT",  "FELSEFE",     "İNGİLİZCE",     "ALMANCA",   "DİN KÜLTÜRÜ", "BEDEN EĞİTİMİ",
    "REHBERLİK", "MÜZİK",       "GÖRSEL",        "SAĞLIK",    "PROJE", "ADABI",
};

// "Adı Soyadı :" satırında addan sonra gelebilen alan adları (yazıldığı gibi aranır).
const char* const AD_SONU_KELIMELERI[] = {"Eğitici", "EĞİTİCİ", "Nöbet", "NÖBET", "Sınıf",
                                          "SINIF",   "Maaş",    "MAAŞ",  "Ücret", "Toplam"};

// Used as the ProgramOkunamadi text when a run writes neither a teacher nor a lesson.
const char* const OKUNAMADI =
    "Yüklediğiniz PDF dosyasından hiçbir öğretmen veya ders programı verisi okunamadı.\n\n"
    "Lütfen desteklenen bir öğretmen el programı PDF dosyası yüklediğinizden emin olun.";

// Passes the length explicitly, so the view need not be null-terminated.
QString q(std::string_view m) { return QString::fromUtf8(m.data(), static_cast<qsizetype>(m.size())); }

// A missing cell and a cell holding an empty string are both treated as empty.
bool dolu(const pdf_okuma::Hucre& h) { return h && !h->empty(); }

void ekle(std::vector<std::string>& adlar, std::string ad) {
    // Keeps first-found order; empty names and repeats are dropped, so each name appears once.
    if (!ad.empty() && std::find(adlar.begin(), adlar.end(), ad) == adlar.end()) adlar.push_back(std::move(ad));
}

// Kural 1: "Adı Soyadı : AD SOYAD [Nöbet Günü: ...]".
void ad_soyad_satirlari(const std::string& metin, std::vector<std::string>& adlar) {
    // Captures everything after the colon up to the line end, so trailing fields on the same line
    // must be cut off below.
    static const Desen d(R"(Adı\s+Soyadı\s*:\s*([^\n]+))");
    for (const auto& e : d.hepsi(metin)) {
        std::string ad = kirp(e.grup(1));
        size_t kes = std::string::npos;
        // npos is the largest size_t, so min keeps the earliest hit of any field word: "ALİ VELİ
        // Nöbet Günü: Salı" is cut at "Nöbet", giving "ALİ VELİ ".
        for (const char* k : AD_SONU_KELIMELERI) kes = std::min(kes, ad.find(k));
        if (kes != std::string::npos) ad.resize(kes);
        // Trimmed again because the cut leaves the space before the field word.
        ekle(adlar, tu(kirp(ad)));
    }
}

// Kural 2: "Sınıf Öğretmeni: AD SOYAD [9-A]".
void ogretmeni_satirlari(const std::string& metin, std::vector<std::string>& adlar) {
    static const Desen d(R"((?:Sınıf\s+)?Öğretmeni:\s*([^\n]+))");
    // Case-sensitive and non-greedy, so each bracket pair is removed on its own: "AYŞE KAYA [9-A]"
    // becomes "AYŞE KAYA", and text between two bracket pairs survives.
    static const Desen koseli(R"(\[.*?\])", Kip::HarfDuyarli);
    for (const auto& e : d.hepsi(metin)) ekle(adlar, tu(kirp(koseli.degistir(kirp(e.grup(1)), ""))));
}

// Kural 3: tablo satırlarının son iki hücresindeki büyük harfli yazılar
// (imza alanı). Büyük harfe çevirmez. Program tablosunun kendisi imza alanı
// değildir: son saatlerin ders hücreleri ("9/A MAT" -> "A MAT") ya da "ÖĞLE
// ARASI" öğretmen adı sayılıp o sayfanın dersleri bu ada yazılmasın.
void imza_hucreleri(const std::vector<pdf_okuma::Tablo>& tablolar, std::vector<std::string>& adlar) {
    // Case-sensitive, so only runs of uppercase letters and spaces of at least two characters
    // match; lowercase text splits or ends a match.
    static const Desen d(R"(([A-ZĞÜŞİÖÇ]+[\sA-ZĞÜŞİÖÇ]+))", Kip::HarfDuyarli);
    for (const pdf_okuma::Tablo& t : tablolar) {
        if (program_tablosu_mu(t)) continue;
        for (const auto& satir : t.satirlar) {
            // Rows with fewer than three cells are skipped; for the rest only the last two cells
            // are joined and searched.
            if (satir.size() < 3) continue;
            std::vector<std::string> parcalar;
            for (size_t i = satir.size() - 2; i < satir.size(); ++i)
                if (dolu(satir[i])) parcalar.push_back(*satir[i]);
            for (const auto& e : d.hepsi(birlestir(parcalar, " "))) {
                const std::string ham = e.grup(1);
                std::string ad = kirp(ham);
                // The "ÖĞRETMEN" check uses the untrimmed match, and the accepted name keeps its
                // original case.
                if (uzunluk(ad) > 4 && !iceriyor(ham, "ÖĞRETMEN")) ekle(adlar, std::move(ad));
            }
        }
    }
}

// Python'un liste yazımı: ['AD SOYAD', 'AD SOYAD'].
std::string liste_yazimi(const std::vector<std::string>& adlar) {
    // Only for the console log; quotes inside names are not escaped.
    std::string s = "[";
    for (size_t i = 0; i < adlar.size(); ++i) {
        if (i) s += ", ";
        s += "'" + adlar[i] + "'";
    }
    return s + "]";
}

// Ders adı listesinin ders sütunu: önce başlık ("DERS ADI", "DERSİN ADI"),
// yoksa bilinen ders kelimelerinin en çok geçtiği sütun.
std::optional<size_t> ders_sutunu(const pdf_okuma::Tablo& tablo) {
    // Header search looks only at the first three rows. Spaces and newlines are removed first, so
    // a header split as "DERS\nADI" still matches. The first hit in row-major order wins.
    for (size_t r = 0; r < std::min<size_t>(3, tablo.satirlar.size()); ++r)
        for (size_t c = 0; c < tablo.satirlar[r].size(); ++c) {
            const pdf_okuma::Hucre& h = tablo.satirlar[r][c];
            if (!dolu(h)) continue;
            const std::string b = hepsini_degistir(hepsini_degistir(tu(*h), "\n", ""), " ", "");
            if (iceriyor(b, "DERSADI") || iceriyor(b, "DERSINADI") || iceriyor(b, "DERSİNADI")) return c;
        }
    // An empty table has no row 0 to score, so it yields no column.
    if (tablo.satirlar.empty()) return std::nullopt;
    // Yalnız başlığı (ilk satırı) bir ders kelimesi taşıyan sütun ders adı
    // sütunu değildir: "Tarih" başlıklı tarih/imza tablosu ders listesi sayılmaz.
    std::optional<size_t> en_iyi;
    size_t en_yuksek = 0;
    // Only columns present in the first row are scored; extra cells in longer rows are never
    // considered.
    for (size_t c = 0; c < tablo.satirlar[0].size(); ++c) {
        size_t puan = 0;
        bool baslik_disinda = false;
        for (size_t r = 0; r < tablo.satirlar.size(); ++r) {
            const auto& satir = tablo.satirlar[r];
            if (c >= satir.size() || !dolu(satir[c])) continue;
            const std::string u = tu(*satir[c]);
            // Each cell adds at most one point, even if it holds several known course words.
            for (const char* d : TANIDIK_DERSLER)
                if (iceriyor(u, d)) {
                    ++puan;
                    // A column whose only hit is its first-row cell, such as a lone "Tarih"
                    // header, never qualifies.
                    baslik_disinda = baslik_disinda || r > 0;
                    break;
                }
        }
        // Strictly greater, so on a tie the leftmost column is kept; a column with zero points
        // never wins.
        if (baslik_disinda && puan > en_yuksek) {
            en_yuksek = puan;
            en_iyi = c;
        }
    }
    return en_iyi;
}

}  // namespace

std::vector<std::string> gun_tespit_et(std::string_view hucre_metni) {
    std::vector<std::string> gunler;
    if (hucre_metni.empty()) return gunler;
    QString m = q(hucre_metni);
    m.replace(QChar(0x0130), QLatin1Char('i')).replace(QLatin1Char('I'), QChar(0x0131));
    const std::string k = m.toLower().toStdString();
    if (iceriyor(k, "pazartesi")) gunler.emplace_back("PAZARTESİ");
    // Plain substring match, so any text containing "sal" yields SALI.
    if (iceriyor(k, "sal")) gunler.emplace_back("SALI");
    if (iceriyor(k, "çarşamba") || iceriyor(k, "carsamba")) gunler.emplace_back("ÇARŞAMBA");
    if (iceriyor(k, "perşembe") || iceriyor(k, "persembe")) gunler.emplace_back("PERŞEMBE");
    // "Cumartesi" also contains "cuma" and so yields CUMA.
    if (iceriyor(k, "cuma")) gunler.emplace_back("CUMA");
    return gunler;
}

int zorluk_derecesi_belirle(std::string_view ders_adi) {
    // Küçük harf; İ, I, ı ve i hep "i". Diğer harfler işaretlerini korur.
    auto normal = [](std::string_view m) {
        QString s = q(m);
        // All four i forms are folded to "i", so dotted or dotless spellings of a keyword match
        // alike.
        s.replace(QChar(0x0130), QLatin1Char('i')).replace(QLatin1Char('I'), QLatin1Char('i'));
        s.replace(QChar(0x0131), QLatin1Char('i'));
        return s.toLower().toStdString();
    };
    const std::string ad = normal(ders_adi);
    auto biri_geciyor = [&](std::initializer_list<const char*> kelimeler) {
        for (const char* k : kelimeler)
            if (iceriyor(ad, normal(k))) return true;
        return false;
    };
    // The tiers are checked in order, so the first matching tier wins: "Tarih ve Matematik" gets
    // 3. A name with no keyword gets 1.
    if (biri_geciyor({"matematik", "fizik", "kimya", "biyoloji", "türk dili", "edebiyat", "dil ve anlat"})) return 3;
    if (biri_geciyor({"coğrafya", "cografya", "tarih", "din k", "din ", "yabancı dil", "yabanci dil", "ingilizce",
                      "almanca", "fransızca", "felsefe"}))
        return 2;
    return 1;
}

std::vector<std::string> sayfa_ogretmenleri(const std::string& sayfa_metni,
                                            const std::vector<pdf_okuma::Tablo>& tablolar) {
    std::vector<std::string> adlar;
    ad_soyad_satirlari(sayfa_metni, adlar);
    // Each later rule runs only if the earlier rules found no name at all.
    if (adlar.empty()) ogretmeni_satirlari(sayfa_metni, adlar);
    if (adlar.empty()) imza_hucreleri(tablolar, adlar);
    return adlar;
}

bool program_tablosu_mu(const pdf_okuma::Tablo& tablo) {
    // Olağan (Türkçe olmayan) küçültme.
    QStringList parcalar;
    for (const auto& satir : tablo.satirlar)
        for (const auto& h : satir)
            if (dolu(h)) parcalar << q(*h).toLower();
    const QString metin = parcalar.join(QLatin1Char(' '));
    // Any cell anywhere containing "sal", even inside another word, makes the whole table a
    // timetable.
    return metin.contains(QStringLiteral("pazartesi")) || metin.contains(QStringLiteral("sal"));
}

std::vector<std::string> ders_listesi_oku(const pdf_okuma::Tablo& tablo) {
    std::vector<std::string> adlar;
    const auto sutun = ders_sutunu(tablo);
    if (!sutun) return adlar;
    for (const auto& satir : tablo.satirlar) {
        std::vector<std::string> dolular;
        for (const auto& h : satir)
            if (dolu(h)) dolular.push_back(tu(*h));
        // Stops at the first row whose joined uppercase text contains TOPLAM; that row and every
        // row after it are excluded.
        if (iceriyor(birlestir(dolular, " "), "TOPLAM")) break;
        if (*sutun >= satir.size() || !dolu(satir[*sutun])) continue;
        std::string ad = tu(kirp(hepsini_degistir(*satir[*sutun], "\n", " ")));
        // Skips a header row that repeats words such as "DERS ADI". Duplicates are kept here;
        // kaydet_ders removes them.
        if (iceriyor(ad, "DERS") && iceriyor(ad, "AD")) continue;   // başlık
        adlar.push_back(std::move(ad));
    }
    return adlar;
}

std::vector<KadroDersi> program_dersleri(const pdf_okuma::Tablo& tablo) {
    // Matches class labels such as "9/A" or "10-B", with one uppercase Turkish letter between word
    // boundaries.
    static const Desen sinif(R"(\b(\d{1,2}[/-][A-ZĞÜŞİÖÇ])\b)", Kip::HarfDuyarli);
    std::vector<KadroDersi> dersler;
    for (const auto& satir : tablo.satirlar) {
        if (satir.size() < 2) continue;
        // The first cell must name a day; rows such as the hour header yield no day and are
        // skipped.
        const std::vector<std::string> gunler = gun_tespit_et(kirp(hucre_metni(satir[0])));
        if (gunler.empty()) continue;
        for (size_t i = 1; i < satir.size(); ++i) {
            // The column index is the lesson hour, so column 1 is hour 1. Only the first class
            // label in a cell is read, and "/" becomes "-" ("9/A" becomes "9-A").
            auto e = sinif.ara(tu(hucre_metni(satir[i])));
            if (!e) continue;
            // If the day cell names several days, only the first one is used.
            dersler.push_back({gunler.front(), static_cast<long long>(i), hepsini_degistir(e->grup(1), "/", "-")});
        }
    }
    return dersler;
}

}  // namespace kadro

std::pair<long long, std::string> ogretmen_pdf_cozumle(const std::string& dosya_yolu) {
    using namespace kadro;

    std::cout << "\n--- ÖĞRETMEN PROGRAMI OKUMA İŞLEMİ BAŞLADI ---" << std::endl;

    // Dosya veritabanına dokunmadan önce bütünüyle okunur (okuyucu sürecinde,
    // okuma sınırlarıyla). Sayfaların metni ve tabloları okuyucunun
    // iletisinde durur; her sayfanınki sırası gelince oradan çıkarılır (bütün
    // dosyanınkiler bir arada tutulmaz). Tabloları okunamamış bir sayfa
    // koşuyu orada bitirir: işlem onaylanmaz, hiçbir kayıt silinmez.
    const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(dosya_yolu, okuma_sureci::Okuma::MetinVeTablolar);

    vt::Baglanti db(DB_NAME());
    // The transaction starts before the delete, so the delete is rolled back along with everything
    // else when the run is not committed.
    db.islem_baslat();
    ogretmen_kayitlari::ogretmenleri_ve_programlari_sil(db);

    long long toplam_ders_saati = 0;
    std::set<std::string> tespit_edilen_farkli_dersler;
    std::vector<std::string> eklenen_ders_listesi;

    // Ders yazımı: yeni ders adı (zorluğu anahtar kelimelerden) eklenir; var
    // olan dokunulmaz. Harfsiz ad ("01.09.2025", "12:30", "-") ders değildir.
    auto kaydet_ders = [&](const std::string& d_adi) {
        static const QRegularExpression bosluk(QStringLiteral("\\s+"));
        const QString temiz = QString::fromStdString(d_adi).replace(bosluk, QStringLiteral(" ")).trimmed();
        // Rejects names shorter than three units as measured by uzunluk.
        if (temiz.size() == 0 || uzunluk(temiz.toStdString()) < 3) return;
        // Names without any letter, such as dates, times or dashes, are skipped.
        if (std::none_of(temiz.begin(), temiz.end(), [](QChar c) { return c.isLetter(); })) return;
        const std::string ad = temiz.toStdString();
        // The set removes repeats within this run. ders_bul_ya_da_ekle reports yeni only for
        // courses that were not already stored, and only those are listed.
        if (!tespit_edilen_farkli_dersler.insert(ad).second) return;
        // Sınav bayrağı yazılmaz: sütunun varsayılanı geçer.
        if (ders_kayitlari::ders_bul_ya_da_ekle(db, ad, zorluk_derecesi_belirle(ad), std::nullopt).yeni)
            eklenen_ders_listesi.push_back(ad);
    };

    for (int i = 0; i < pdf.sayfa_sayisi(); ++i) {
        // A page with no text is read as empty, but its tables can still yield names through the
        // signature-cell rule.
        const std::string metin = pdf.sayfa_metni(i).value_or(std::string());
        const std::vector<pdf_okuma::Tablo> tablolar = pdf.sayfa_tablolari(i);
        const std::vector<std::string> sayfadaki_ogretmenler = sayfa_ogretmenleri(metin, tablolar);
        std::cout << "Sayfa " << (i + 1) << " - Tespit Edilen Öğretmenler: " << liste_yazimi(sayfadaki_ogretmenler)
                  << std::endl;
        // A page without tables only produces its log line.
        if (tablolar.empty()) continue;

        std::vector<const pdf_okuma::Tablo*> program_tablolari;
        for (const pdf_okuma::Tablo& t : tablolar) {
            if (program_tablosu_mu(t))
                program_tablolari.push_back(&t);
            else
                for (const std::string& ad : ders_listesi_oku(t)) kaydet_ders(ad);
        }

        // t. program tablosu sayfanın t. öğretmeninindir; ad azsa ilkinin.
        for (size_t t = 0; t < program_tablolari.size(); ++t) {
            // Without any name, the page's timetables cannot be assigned and are skipped.
            if (sayfadaki_ogretmenler.empty()) break;
            // With two timetables and one name, both timetables go to that one name.
            const std::string& ad =
                t < sayfadaki_ogretmenler.size() ? sayfadaki_ogretmenler[t] : sayfadaki_ogretmenler.front();
            const auto ogretmen_id = ogretmen_kayitlari::ogretmen_kimligi(db, ad);
            // If no ID is returned for the name, the timetable is skipped and no lesson rows are
            // written for it.
            if (!ogretmen_id) continue;
            for (const KadroDersi& d : program_dersleri(*program_tablolari[t])) {
                ogretmen_kayitlari::ders_satiri_ekle(db, *ogretmen_id, d.gun, d.ders_saati, d.sinif_adi);
                // Counts every lesson row written; the total is reported as lesson hours.
                ++toplam_ders_saati;
            }
        }
    }

    // Counted from the database after all writes, so a teacher appearing on several pages counts
    // once.
    const long long toplam_ogretmen = ogretmen_kayitlari::dersi_olan_ogretmen_sayisi(db);
    // Hiçbir şey okunamadı: onaylanmaz, silinen öğretmenler ve dersleri yerinde kalır.
    if (toplam_ogretmen == 0 && toplam_ders_saati == 0) throw ProgramOkunamadi(OKUNAMADI);
    db.onayla();

    std::string ders_mesaji = std::to_string(toplam_ders_saati) + " saat öğretmen dersi işlendi.\n\n";
    if (!tespit_edilen_farkli_dersler.empty()) {
        ders_mesaji += "PDF İçinden Okunan Toplam Farklı Ders: " + std::to_string(tespit_edilen_farkli_dersler.size());
        if (!eklenen_ders_listesi.empty()) {
            ders_mesaji += "\n\n✓ Veritabanına Eklenen " + std::to_string(eklenen_ders_listesi.size()) + " Yeni Ders:\n" +
                           birlestir(eklenen_ders_listesi, ", ", 0, 15);
            if (eklenen_ders_listesi.size() > 15)
                ders_mesaji += "... (+" + std::to_string(eklenen_ders_listesi.size() - 15) + " daha)";
        } else {
            ders_mesaji += "\n\n(Okunan derslerin tümü sistemde zaten kayıtlı olduğu için listeye yeni ders eklenmedi.)";
        }
    } else {
        // No course-name list table produced an accepted name.
        ders_mesaji += "Verilen PDF dosyasında ayrı bir ders adı listesi bulunamadı.";
    }
    return {toplam_ogretmen, ders_mesaji};
}
