/*
 * Checks a finished exam calendar against its input, without using the engine, and returns
 * violations as a type tag plus a readable detail. takvimi_denetle first compares the basket with
 * the placed groups as multisets keyed by course name and sorted class list. It then walks the
 * days to check the school-day sequence and week numbers. For each day and session it checks
 * capacity, class clashes, root clashes, the second-session rules and each class's daily
 * difficulty total. Hard-exam days are gathered per class during that walk and tested for
 * adjacency at the end.
 */
#include "kural_denetcisi.h"

#include <algorithm>
#include <map>
#include <set>

namespace planlayici_denetim {

using namespace std::chrono;

namespace {

// Produces zero-padded DD.MM.YYYY, ten characters, which fits the 16-byte buffer with its
// terminator.
std::string tarih_yazi(year_month_day t) {
    char b[16];
    std::snprintf(b, sizeof b, "%02u.%02u.%04d", static_cast<unsigned>(t.day()), static_cast<unsigned>(t.month()),
                  static_cast<int>(t.year()));
    return b;
}

// Weekends are excluded, then the DD.MM prefix is matched against a fixed day-month list. No entry
// depends on the year.
bool okul_gunu(year_month_day t) {
    const weekday w{sys_days{t}};
    if (w == Saturday || w == Sunday) return false;
    const std::string gm = tarih_yazi(t).substr(0, 5);
    for (const char* tatil : {"01.01", "23.04", "01.05", "19.05", "15.07", "30.08", "29.10"})
        if (gm == tatil) return false;
    return true;
}

// Sorts a copy of the classes so that listing order does not matter: "Fizik" with {"9-B","9-A"}
// gives "Fizik|9-A,9-B,".
std::string anahtar(const std::vector<std::string>& siniflar, const std::string& ders) {
    std::vector<std::string> s = siniflar;
    std::sort(s.begin(), s.end());
    std::string k = ders + "|";
    for (const auto& x : s) k += x + ",";
    return k;
}

}  // namespace

// Maps Turkish letters to ASCII capitals and uppercases a-z. It then returns the first known
// keyword found, or else the whole normalised name.
std::string denetci_koku(const std::string& ders_adi) {
    // Türkçe harfleri sadeleştir, sonra ASCII büyük harf.
    static const std::pair<const char*, const char*> HARFLER[] = {
        {"ı", "I"}, {"İ", "I"}, {"ş", "S"}, {"Ş", "S"}, {"ç", "C"}, {"Ç", "C"}, {"ğ", "G"}, {"Ğ", "G"},
        {"ü", "U"}, {"Ü", "U"}, {"ö", "O"}, {"Ö", "O"}, {"â", "A"}, {"Â", "A"}};
    std::string s = ders_adi;
    for (const auto& [a, b] : HARFLER) {
        // Each pattern is replaced by its full byte length, because these letters are multi-byte
        // sequences.
        for (std::size_t p; (p = s.find(a)) != std::string::npos;) s.replace(p, std::string(a).size(), b);
    }
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    // Checked before the keyword list, so "Seçmeli Temel Dini Bilgiler" gives TEMEL_DINI. "Dinler
    // Tarihi" matches neither phrase and falls through to TARIH.
    if (s.find("TEMEL DINI") != std::string::npos) return "TEMEL_DINI";
    if (s.find("DIN KULTURU") != std::string::npos) return "DIN_KULTURU";
    // The first match in list order wins, so a name holding both MATEMATIK and TARIH gives
    // MATEMATIK.
    for (const char* k : {"MATEMATIK", "FIZIK", "KIMYA", "BIYOLOJI", "TARIH", "COGRAFYA", "EDEBIYAT", "INGILIZCE",
                          "ALMANCA", "FELSEFE"})
        if (s.find(k) != std::string::npos) return k;
    return s;
}

std::vector<Ihlal> takvimi_denetle(const planlayici_ornek::Girdi& girdi, const std::vector<SinavGunu>& gunler) {
    std::vector<Ihlal> ihlaller;
    auto ekle = [&](std::string tur, std::string a) { ihlaller.push_back({std::move(tur), std::move(a)}); };

    // Her sepet kalemi tam bir kez yer almalı.
    std::multiset<std::string> beklenen, bulunan;
    // A multiset comparison flags a missing, extra or duplicated group, but only as a single
    // violation for the whole calendar.
    for (const auto& k : girdi.sepet) beklenen.insert(anahtar(k.siniflar, k.ders.ad));
    for (const auto& g : gunler)
        for (const auto* liste : {&g.slot1, &g.slot2})
            for (const auto& e : *liste) bulunan.insert(anahtar(e.siniflar, e.ders.ad));
    if (beklenen != bulunan) ekle("eksik_grup", "sepet ile takvimdeki gruplar farklı");

    // Takvim: başlangıçtan itibaren art arda okul günleri; ilk beşi 1. hafta.
    sys_days beklenen_gun{girdi.baslangic};
    // The expected date advances on its own and is not reset from the given dates. One skipped day
    // therefore makes every later day mismatch as well.
    for (std::size_t i = 0; i < gunler.size(); ++i) {
        while (!okul_gunu(year_month_day{beklenen_gun})) beklenen_gun += days{1};
        if (gunler[i].tarih != year_month_day{beklenen_gun})
            ekle("takvim", "gün " + std::to_string(i) + ": " + tarih_yazi(gunler[i].tarih) + " beklenen " +
                               tarih_yazi(year_month_day{beklenen_gun}));
        // Days 0–4 must be week 1 and every later day week 2.
        if (gunler[i].hafta != (i < 5 ? 1 : 2)) ekle("takvim", "gün " + std::to_string(i) + " hafta yanlış");
        beklenen_gun += days{1};
    }

    // With max 4, a 2+3 day (5) is flagged. It passes only when both two sessions and zorla are
    // set.
    const int max_puan = (girdi.gunde_2 && girdi.zorla) ? 5 : 4;
    // sınıf -> zor sınav günleri
    std::map<std::string, std::set<int>> zor_gunleri;

    for (const auto& g : gunler) {
        const std::string gun = tarih_yazi(g.tarih);
        // Gathers difficulties over both sessions, so the daily checks below see a class's whole
        // day.
        std::map<std::string, std::vector<int>> sinif_zorluklari;
        for (int oturum = 1; oturum <= 2; ++oturum) {
            const auto& liste = oturum == 1 ? g.slot1 : g.slot2;
            if (!girdi.gunde_2 && oturum == 2 && !liste.empty())
                ekle("ikinci_oturum", gun + ": günde tek oturumda ikinci oturum dolu");
            long long ogrenci = 0;
            std::set<std::string> siniflar, kokler;
            for (const auto& e : liste) {
                for (const auto& s : e.siniflar) {
                    auto it = girdi.mevcut.find(s);
                    // A class missing from mevcut adds 0 students.
                    ogrenci += it == girdi.mevcut.end() ? 0 : it->second;
                    if (!siniflar.insert(s).second)
                        ekle("sinif_cakismasi", gun + " oturum " + std::to_string(oturum) + ": " + s);
                    sinif_zorluklari[s].push_back(e.ders.zorluk);
                    if (e.ders.zorluk == 3)
                        zor_gunleri[s].insert(static_cast<int>(sys_days{g.tarih}.time_since_epoch().count()));
                }
                // Root clashes are checked only in the different-course mode (ayni_seviye 0).
                if (girdi.ayni_seviye == 0 && !kokler.insert(denetci_koku(e.ders.ad)).second)
                    ekle("kok_cakismasi", gun + " oturum " + std::to_string(oturum) + ": " + e.ders.ad);
                if (girdi.gunde_2 && !girdi.zorla && oturum == 2 && e.ders.zorluk == 3)
                    ekle("zor_ikinci_oturumda", gun + ": " + e.ders.ad);
            }
            // Strictly greater: a load equal to the capacity is allowed.
            if (ogrenci > girdi.kapasite)
                ekle("kapasite", gun + " oturum " + std::to_string(oturum) + ": " + std::to_string(ogrenci));
        }
        for (const auto& [s, zs] : sinif_zorluklari) {
            // A class with a single exam that day is never checked for points or easy pairs.
            if (zs.size() < 2) continue;
            int toplam = 0;
            for (int z : zs) toplam += z;
            if (toplam > max_puan) ekle("gunluk_puan", gun + " " + s + ": " + std::to_string(toplam) + " puan");
            // Two exams of difficulty 1 on the same day are flagged even though their total is
            // under the limit.
            if (std::count(zs.begin(), zs.end(), 1) >= 2) ekle("iki_kolay", gun + " " + s);
        }
    }
    // Skipped entirely when zorla is set, and each adjacent pair of days adds its own violation.
    if (!girdi.zorla) {
        for (const auto& [s, gunler_z] : zor_gunleri)
            for (int d : gunler_z)
                if (gunler_z.count(d + 1)) ekle("komsu_zor", s + ": ardışık günlerde zor sınav");
    }
    return ihlaller;
}

}  // namespace planlayici_denetim
