/*
 * Answers course-catalogue lookups from the fixed MEB_DERSLERI table. Each lookup upper-cases the
 * given name with tr_upper and walks the table from the start, comparing against each row's
 * upper-cased name, so matching ignores Turkish letter case and the first matching row wins. Names
 * missing from the table fall back to keyword substring checks (difficulty, written-exam flag) or
 * to rewriting a "Seçmeli" prefix (abbreviation). Abbreviation limits count UTF-8 code points, not
 * bytes. The table is the only state and it is read-only.
 */
#include "veritabani/ders_katalogu/ders_katalogu.h"

#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <algorithm>
#include <array>

// Sıra önemlidir: 1-24 ortak dersler, 25-72 seçmeliler, 73-85 din ve meslek
// dersleri. Kısaltmalar tekil değildir ("REH", "S.HTDE" ikişer kez).
const DersKatalogu MEB_DERSLERI = {
    {"Beden Eğitimi ve Spor", {"BED", 1, 0}},
    {"Bilişim Teknolojileri ve Yazılım", {"BTY", 2, 1}},
    {"Biyoloji", {"BİY", 3, 1}},
    {"Coğrafya", {"COĞ", 2, 1}},
    {"Din Kültürü ve Ahlak Bilgisi", {"DİN", 2, 1}},
    {"Felsefe", {"FEL", 2, 1}},
    {"Fen Bilimleri", {"FEN", 3, 1}},
    {"Fizik", {"FİZ", 3, 1}},
    {"Görsel Sanatlar", {"GÖR", 1, 0}},
    {"İkinci Yabancı Dil", {"İYD", 2, 1}},
    {"Kimya", {"KİM", 3, 1}},
    {"Matematik", {"MAT", 3, 1}},
    {"Müzik", {"MÜZ", 1, 0}},
    {"Rehberlik ve Yönlendirme", {"REH", 1, 0}},
    {"Rehberlik", {"REH", 1, 0}},
    {"Hedef Temelli Destek Eğitimi", {"S.HTDE", 1, 0}},
    {"Sağlık Bilgisi ve Trafik Kültürü", {"SGBT", 1, 1}},
    {"Sosyal Bilgiler", {"SOS", 2, 1}},
    {"T.C. İnkılap Tarihi ve Atatürkçülük", {"İNK", 2, 1}},
    {"Tarih", {"TAR", 2, 1}},
    {"Teknoloji ve Tasarım", {"TEK", 1, 0}},
    {"Türk Dili ve Edebiyatı", {"TDE", 3, 1}},
    {"Türkçe", {"TRK", 3, 1}},
    {"Yabancı Dil", {"İNG", 2, 1}},
    {"Seçmeli Ahlak ve Yurttaşlık Eğitimi", {"S.AYE", 1, 1}},
    {"Seçmeli Astronomi ve Uzay Bilimleri", {"S.ASTR", 1, 1}},
    {"Seçmeli Bilgi Kuramı", {"S.BİL", 1, 1}},
    {"Seçmeli Biyoloji", {"S.BİY", 3, 1}},
    {"Seçmeli Coğrafya", {"S.COĞ", 2, 1}},
    {"Seçmeli Çağdaş Türk ve Dünya Tarihi", {"S.ÇTDT", 2, 1}},
    {"Seçmeli Çevre Eğitimi ve İklim Değişikliği", {"S.ÇEVRE", 1, 1}},
    {"Seçmeli Demokrasi ve İnsan Hakları", {"S.DİH", 1, 1}},
    {"Seçmeli Dijital Sanatlar", {"S.DJS", 1, 0}},
    {"Seçmeli Diksiyon ve Hitabet", {"S.DİK", 1, 1}},
    {"Seçmeli Ekonomi", {"S.EKO", 2, 1}},
    {"Seçmeli Fen Bilimleri Uygulamaları", {"S.FEN", 2, 1}},
    {"Seçmeli Finansal Okuryazarlık", {"S.FOY", 1, 1}},
    {"Seçmeli Fizik", {"S.FİZ", 3, 1}},
    {"Seçmeli Girişimcilik", {"S.GİR", 1, 1}},
    {"Seçmeli Görgü Kuralları ve Nezaket", {"S.GKN", 1, 1}},
    {"Seçmeli Halk Oyunları", {"S.HOY", 1, 0}},
    {"Seçmeli Hedef Temelli Destek Eğitimi", {"S.HTDE", 1, 0}},
    {"Seçmeli Hukuk ve Adalet", {"S.HUK", 1, 1}},
    {"Seçmeli İkinci Yabancı Dil", {"S.İYD", 2, 1}},
    {"Seçmeli İşletme", {"S.İŞL", 2, 1}},
    {"Seçmeli Kimya", {"S.KİM", 3, 1}},
    {"Seçmeli Kur'an-ı Kerim", {"S.KUR", 2, 1}},
    {"Seçmeli Kültür ve Medeniyetimize Yön Verenler", {"S.KMYV", 1, 1}},
    {"Seçmeli Mantık", {"S.MAN", 2, 1}},
    {"Seçmeli Matematik", {"S.MAT", 3, 1}},
    {"Seçmeli Matematik Tarihi ve Uygulamaları", {"MAT-U", 1, 1}},
    {"Seçmeli Medya Okuryazarlığı", {"S.MOR", 1, 1}},
    {"Seçmeli Metin Tahlilleri", {"S.MET", 2, 1}},
    {"Seçmeli Osmanlı Türkçesi", {"S.OSM", 2, 1}},
    {"Seçmeli Peygamberimizin Hayatı", {"S.PEY-H", 2, 1}},
    {"Seçmeli Proje Tasarımı ve Uygulamaları", {"S.PROJ", 1, 0}},
    {"Seçmeli Psikoloji", {"S.PSİ", 2, 1}},
    {"Seçmeli Robotik Kodlama", {"S.ROB", 1, 0}},
    {"Seçmeli Sanat Tarihi", {"S.SNT-TAR", 1, 1}},
    {"Seçmeli Sosyal Sorumluluk Çalışmaları", {"S.SSÇ", 1, 0}},
    {"Seçmeli Sosyoloji", {"S.SOS", 2, 1}},
    {"Seçmeli Tarih", {"S.TAR", 2, 1}},
    {"Seçmeli Temel Dini Bilgiler", {"S.TDB", 2, 1}},
    {"Seçmeli Temel Matematik", {"S.T.MAT", 3, 1}},
    {"Seçmeli Türk Dili ve Edebiyatı", {"S.TDE", 3, 1}},
    {"Seçmeli Türk Düşünce Tarihi", {"S.TDT", 2, 1}},
    {"Seçmeli Türk Kültür ve Medeniyet Tarihi", {"S.TKMT", 2, 1}},
    {"Seçmeli Uluslararası İlişkiler", {"S.ULİ", 2, 1}},
    {"Seçmeli Yabancı Dil", {"S.YDİL", 2, 1}},
    {"Seçmeli Yapay Zeka Uygulamaları", {"S.YZU", 1, 1}},
    {"Seçmeli Yaratıcı Yazarlık", {"S.YAY", 1, 1}},
    {"Seçmeli Yönetim Bilimi", {"S.YÖN", 2, 1}},
    {"Akaid", {"AKA", 2, 1}},
    {"Arapça", {"ARP", 3, 1}},
    {"Dinler Tarihi", {"DNT", 2, 1}},
    {"Fıkıh", {"FIK", 3, 1}},
    {"Hadis", {"HAD", 2, 1}},
    {"Hitabet ve Mesleki Uygulama", {"HİT", 1, 1}},
    {"İslam Kültür ve Medeniyeti", {"İKM", 2, 1}},
    {"Kelam", {"KEL", 3, 1}},
    {"Kur'an-ı Kerim", {"KUR", 2, 1}},
    {"Mesleki Arapça", {"M.ARP", 3, 1}},
    {"Osmanlı Türkçesi", {"OSM", 2, 1}},
    {"Siyer", {"SİY", 2, 1}},
    {"Tefsir", {"TEF", 3, 1}},
};

namespace {

// Tabloda olmayan adlar için anahtar kelimeler (Türkçe büyük harfle).
constexpr std::array<std::string_view, 5> ZOR_DERSLER = {"MATEMATİK", "FİZİK", "KİMYA", "BİYOLOJİ", "EDEBİYAT"};
// Checked only after ZOR_DERSLER, so a name containing both a hard and an easy keyword gets
// difficulty 3.
constexpr std::array<std::string_view, 6> KOLAY_DERSLER = {"BEDEN", "RESİM", "MÜZİK", "GÖRSEL", "SPOR", "PROJE"};
// Any match makes a name absent from the table report no common written exam (0); the list repeats
// all of KOLAY_DERSLER and adds more.
constexpr std::array<std::string_view, 11> YAZILISIZ_DERSLER = {
    "BEDEN", "RESİM",   "MÜZİK",         "GÖRSEL",           "SPOR",
    "PROJE", "TASARIM", "ROBOTİK",       "HALK OYUNLARI",    "DİJİTAL SANATLAR",
    "SOSYAL SORUMLULUK"};

// The prefixes are matched against the caller's raw text, not the upper-cased form, so only these
// two exact spellings are rewritten; "seçmeli " in lower case passes through unchanged.
constexpr std::string_view SECMELI_ONEKI = "Seçmeli ";
constexpr std::string_view SECMELI_ONEKI_BUYUK = "SEÇMELİ ";
// The replacement keeps a space after the dot, unlike table abbreviations such as "S.MAT".
constexpr std::string_view KISA_SECMELI_ONEKI = "S. ";

// Katalog biçimi eşit olan ilk tablo satırı (her aramada baştan yürünür).
const DersBilgisi* tabloda_bul(const std::string& katalog_bicimi) {
    // tr_upper runs on every row's name on every call, so each lookup costs one upper-casing per
    // table row.
    for (const auto& [ad, bilgi] : MEB_DERSLERI)
        if (tr_upper(ad) == katalog_bicimi) return &bilgi;
    return nullptr;
}

// Plain substring search: "UYGULAMALI FİZİK" matches the keyword "FİZİK" even though the phrase is
// not in the table.
template <size_t N>
bool kelime_geciyor(const std::string& metin, const std::array<std::string_view, N>& kelimeler) {
    return std::any_of(kelimeler.begin(), kelimeler.end(),
                       [&](std::string_view k) { return metin.find(k) != std::string::npos; });
}

// UTF-8 metnin ilk `n` karakteri (kod noktası).
std::string ilk_karakterler(const std::string& metin, size_t n) {
    // Steps over one lead byte, then over any continuation bytes (top bits 10). For "ÇAB" with n =
    // 1, Ç is the two bytes C3 87: i goes to 1, skips 87 to 2, and the result is "Ç".
    size_t i = 0, sayac = 0;
    while (i < metin.size() && sayac < n) {
        ++i;
        while (i < metin.size() && (static_cast<unsigned char>(metin[i]) & 0xC0) == 0x80) ++i;
        ++sayac;
    }
    return metin.substr(0, i);
}

// Counts every byte that is not a continuation byte; "S.BİY" is 6 bytes (İ is C4 B0) but 5
// characters.
size_t karakter_sayisi(const std::string& metin) {
    size_t sayac = 0;
    for (unsigned char c : metin)
        if ((c & 0xC0) != 0x80) ++sayac;
    return sayac;
}

// Leaves the text whole when the limit is absent, zero, negative or not exceeded; "S.SNT-TAR" with
// limit 5 becomes "S.SNT".
std::string sinira_kes(std::string metin, std::optional<int> sinir) {
    if (sinir && *sinir > 0 && karakter_sayisi(metin) > static_cast<size_t>(*sinir))
        return ilk_karakterler(metin, static_cast<size_t>(*sinir));
    return metin;
}

}  // namespace

// Names come back upper-cased, so they compare equal to what the lookups produce from any casing
// of the same name.
std::vector<std::string> get_tum_ders_isimleri() {
    std::vector<std::string> isimler;
    isimler.reserve(MEB_DERSLERI.size());
    for (const auto& [ad, bilgi] : MEB_DERSLERI) isimler.push_back(tr_upper(ad));
    std::sort(isimler.begin(), isimler.end(), kod_noktasi_kucuk);
    return isimler;
}

// Order decides the result: table row, then hard keywords (3), then easy keywords (1), then the
// caller's default. "Uygulamalı Fizik" is not in the table but contains FİZİK after upper-casing,
// so it gets 3.
int get_ders_zorlugu(std::string_view ders_adi, int varsayilan_zorluk) {
    const std::string bicim = tr_upper(ders_adi);
    if (const DersBilgisi* b = tabloda_bul(bicim)) return b->zorluk;
    if (kelime_geciyor(bicim, ZOR_DERSLER)) return 3;
    if (kelime_geciyor(bicim, KOLAY_DERSLER)) return 1;
    return varsayilan_zorluk;
}

// A table row wins even when its name contains a keyword; "Seçmeli Yapay Zeka Uygulamaları" is
// read from its row rather than from keywords.
int get_ders_ortak_sinav_mi(std::string_view ders_adi, int varsayilan) {
    const std::string bicim = tr_upper(ders_adi);
    if (const DersBilgisi* b = tabloda_bul(bicim)) return b->ortak_sinav;
    if (kelime_geciyor(bicim, YAZILISIZ_DERSLER)) return 0;
    return varsayilan;
}

// The table is searched by the upper-cased name, the prefix rewrite by the raw name. "Seçmeli
// Bahçecilik" becomes "S. Bahçecilik", then the limit applies to that whole text; any other
// unknown name is returned without applying the limit.
std::string get_ders_kisaltmasi(std::string_view ders_adi, std::optional<int> max_karakter_limiti) {
    if (const DersBilgisi* b = tabloda_bul(tr_upper(ders_adi))) return sinira_kes(b->kisa_ad, max_karakter_limiti);
    for (std::string_view onek : {SECMELI_ONEKI, SECMELI_ONEKI_BUYUK}) {
        if (ders_adi.starts_with(onek)) {
            std::string kisa(KISA_SECMELI_ONEKI);
            kisa += ders_adi.substr(onek.size());
            return sinira_kes(std::move(kisa), max_karakter_limiti);
        }
    }
    return std::string(ders_adi);
}
