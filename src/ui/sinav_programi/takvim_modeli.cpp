/*
 * Keeps the exam scheduling state: courses and classes, a basket of (classes, course) items, the
 * list of sessions, the selected row, and an undo history. The basket is filled from a curriculum
 * source through dersi_ekle or tum_mufredati_ekle, and uretim_on_denetimi checks capacity before
 * sessions are produced. Sessions come from gunlerden_oturumlar or kayitli_satirlardan and are
 * installed with yeni_takvim, which also clears history and selection. satir_ekle, satir_sil and
 * secili_satiri_tasi call gecmisi_kaydet before changing anything, so geri_al can restore the
 * list. The takvim namespace holds the shared parsing, sorting and load rules.
 */
#include "ui/sinav_programi/takvim_modeli.h"

#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace {

// Label of a row whose time is not yet chosen. Several checks below compare against it.
constexpr const char* YENI_SAAT = "Yeni Saat";

// Seviyeye göre gruplar (artan seviye), her grupta sınıflar sıralı.
std::map<int, std::vector<std::string>> seviyelere_ayir(const std::vector<std::string>& siniflar) {
    std::map<int, std::vector<std::string>> m;
    // std::map keys keep the levels ascending, so basket items are created from the lowest level
    // up.
    for (const auto& s : siniflar) m[takvim::sinif_seviyesi(s)].push_back(s);
    for (auto& [_, l] : m) takvim::siniflari_sirala(l);
    return m;
}

// O ada sahip dersin sepette zaten bulunduğu sınıflar.
std::set<std::string> sepetteki_siniflar(const std::vector<SepetKalemi>& sepet, const std::string& ders_adi) {
    std::set<std::string> s;
    for (const auto& k : sepet)
        if (k.ders.ad == ders_adi) s.insert(k.siniflar.begin(), k.siniflar.end());
    return s;
}

// Flattens the curriculum source's (class, status) pairs into a lookup map. A repeated class keeps
// its last status.
std::map<std::string, std::string> durum_haritasi(const MufredatKaynagi& mufredat, const std::vector<std::string>& secili,
                                                  long long ders_id) {
    std::map<std::string, std::string> m;
    for (const auto& [s, d] : mufredat(secili, ders_id)) m[s] = d;
    return m;
}

// Listede ikinci kez görülen ilk sınıf (gruplar ve sınıflar sırasıyla).
std::optional<std::string> ikinci_kez_gorulen(const std::vector<SinavGrubu>& l) {
    // Returns the first class seen twice, in group order and then class order. Callers report it
    // as the conflicting class.
    std::set<std::string> gorulen;
    for (const auto& g : l)
        for (const auto& s : g.siniflar)
            if (!gorulen.insert(s).second) return s;
    return std::nullopt;
}

// "GG.AA.YYYY"
std::string tarih_metni(const std::chrono::year_month_day& t) {
    char b[32];
    // Zero-padded day and month so that tarih_oku and gun_bul can read the text back.
    std::snprintf(b, sizeof b, "%02u.%02u.%04d", static_cast<unsigned>(t.day()), static_cast<unsigned>(t.month()),
                  static_cast<int>(t.year()));
    return b;
}

}  // namespace

// ================================================================ kurallar

namespace takvim {

// "10-A" gives 10. A name without '-', with a non-digit prefix, or with a number too large for int
// gives 999, so such classes sort after real levels.
int sinif_seviyesi(const std::string& sinif_adi) {
    const auto p = sinif_adi.find('-');
    if (p == std::string::npos) return 999;
    const std::string ilk = sinif_adi.substr(0, p);
    if (ilk.empty() || !std::all_of(ilk.begin(), ilk.end(), [](unsigned char ch) { return std::isdigit(ch); }))
        return 999;
    try {
        return std::stoi(ilk);
    } catch (...) {
        return 999;
    }
}

SinifSiraAnahtari sinif_sort_key(const std::string& sinif_adi) { return sinif_mantikli_sirala(sinif_adi, false); }

// Basket order is by the level of the item's first class, then by Turkish collation of the course
// name. An item with no classes sorts with level 999.
std::pair<int, std::string> sepet_sort_key(const SepetKalemi& kalem) {
    return {kalem.siniflar.empty() ? 999 : sinif_seviyesi(kalem.siniflar.front()), turkce_siralama(kalem.ders.ad)};
}

void siniflari_sirala(std::vector<std::string>& siniflar) {
    // stable_sort keeps the input order of names whose sort keys are equal.
    std::stable_sort(siniflar.begin(), siniflar.end(),
                     [](const std::string& a, const std::string& b) { return sinif_sort_key(a) < sinif_sort_key(b); });
}

std::optional<std::chrono::year_month_day> tarih_oku(const std::string& tarih) {
    // Expects "GG.AA.YYYY". Surrounding spaces are trimmed, and any count of parts other than
    // three is rejected.
    const QStringList p = QString::fromStdString(tarih).trimmed().split('.');
    if (p.size() != 3) return std::nullopt;
    bool a = false, b = false, c = false;
    const int g = p[0].toInt(&a), ay = p[1].toInt(&b), y = p[2].toInt(&c);
    if (!a || !b || !c || p[2].size() > 4) return std::nullopt;
    const std::chrono::year_month_day t{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(ay)),
                                        std::chrono::day(static_cast<unsigned>(g))};
    // ok() rejects impossible dates such as 31.02. Day and month must also be positive.
    if (!t.ok() || g < 1 || ay < 1) return std::nullopt;
    return t;
}

// Results are cached per exact input string, at most 128 entries, with the oldest evicted first.
// The mutex guards the shared statics.
std::string gun_bul(const std::string& tarih_str) {
    static std::mutex kilit;
    static std::unordered_map<std::string, std::string> bellek;
    static std::deque<std::string> sira;
    std::lock_guard<std::mutex> k(kilit);
    if (auto it = bellek.find(tarih_str); it != bellek.end()) return it->second;
    std::string parca = tarih_str;
    // Text after " - " is dropped so that labels such as "05.03.2024 - ..." still parse.
    if (auto p = parca.find(" - "); p != std::string::npos) parca = kirp(parca.substr(0, p));
    static const char* const GUNLER[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
    // Unparseable dates yield the first day name rather than an empty string.
    std::string sonuc = GUNLER[0];
    if (auto t = tarih_oku(parca)) {
        const std::chrono::weekday wd{std::chrono::sys_days(*t)};
        // ISO encoding runs 1 (Monday) to 7 (Sunday), hence the -1 index.
        sonuc = GUNLER[wd.iso_encoding() - 1];
    }
    bellek.emplace(tarih_str, sonuc);
    sira.push_back(tarih_str);
    if (sira.size() > 128) {
        bellek.erase(sira.front());
        sira.pop_front();
    }
    return sonuc;
}

// "3. Saat" gives 3. Text not starting with a digit, such as "Yeni Saat", gives 99 and sorts after
// numbered slots.
int saat_no(const std::string& saat) {
    if (saat.empty() || !std::isdigit(static_cast<unsigned char>(saat[0]))) return 99;
    try {
        return std::stoi(saat.substr(0, saat.find('.')));
    } catch (...) {
        return 99;
    }
}

int grup_yuku(const SinavGrubu& g, const std::map<std::string, int>& mevcutlar) {
    // An explicit student count wins. Otherwise the load is the sum of the known class sizes, and
    // unknown classes count as zero.
    if (g.ogrenci_sayisi > 0) return g.ogrenci_sayisi;
    int t = 0;
    for (const auto& s : g.siniflar)
        if (auto it = mevcutlar.find(s); it != mevcutlar.end()) t += it->second;
    return t;
}

int liste_yuku(const std::vector<SinavGrubu>& gruplar, const std::map<std::string, int>& mevcutlar) {
    int t = 0;
    for (const auto& g : gruplar) t += grup_yuku(g, mevcutlar);
    return t;
}

}  // namespace takvim

// ================================================================ ana veriler ve sepet

void TakvimModeli::ana_verileri_ayarla(std::vector<DersKaydi> dersler, std::vector<std::string> siniflar) {
    // Only courses whose ortak_sinav is explicitly 0 are removed. A missing value is kept.
    std::erase_if(dersler, [](const DersKaydi& d) { return d.ortak_sinav.value_or(1) == 0; });
    std::stable_sort(dersler.begin(), dersler.end(), [](const DersKaydi& a, const DersKaydi& b) {
        return turkce_siralama(a.ad) < turkce_siralama(b.ad);
    });
    dersler_ = std::move(dersler);
    siniflar_ = std::move(siniflar);
}

void TakvimModeli::sepeti_sirala() {
    std::stable_sort(sepet_.begin(), sepet_.end(), [](const SepetKalemi& a, const SepetKalemi& b) {
        return takvim::sepet_sort_key(a) < takvim::sepet_sort_key(b);
    });
}

SepetAyiklamasi TakvimModeli::sepeti_ayikla(const std::vector<std::string>& kayitli_dersler,
                                            const std::vector<std::string>& kayitli_siniflar) {
    SepetAyiklamasi a;
    const auto ekle = [](std::vector<std::string>& l, const std::string& ad) {
        if (std::find(l.begin(), l.end(), ad) == l.end()) l.push_back(ad);
    };
    // Duplicates are skipped while collecting. When a course is missing only its name is reported,
    // otherwise the missing classes are reported.
    for (const SepetEksigi& e : sepeti_kayitlara_gore_suz(sepet_, kayitli_dersler, kayitli_siniflar)) {
        if (e.ders_yok) ekle(a.dersler, e.ders);   // kalemin sınıfları kayıtlı olabilir: yalnız ders söylenir
        else
            for (const std::string& s : e.siniflar) ekle(a.siniflar, s);
    }
    takvim::siniflari_sirala(a.siniflar);
    return a;
}

// Returns the removed item so the caller can use it. An out-of-range index changes nothing.
std::optional<SepetKalemi> TakvimModeli::sepetten_cikar(int idx) {
    if (idx < 0 || idx >= static_cast<int>(sepet_.size())) return std::nullopt;
    SepetKalemi k = std::move(sepet_[idx]);
    sepet_.erase(sepet_.begin() + idx);
    return k;
}

SepetEklemeSonucu TakvimModeli::dersi_ekle(const std::vector<std::string>& secili, const std::string& ders_adi,
                                           const MufredatKaynagi& mufredat) {
    using D = SepetEklemeSonucu::Durum;
    SepetEklemeSonucu s;
    // An empty selection returns the default result and leaves the basket unchanged.
    if (secili.empty()) return s;
    auto it = std::find_if(dersler_.begin(), dersler_.end(), [&](const DersKaydi& d) { return d.ad == ders_adi; });
    if (it == dersler_.end()) {
        s.durum = D::DersYok;
        return s;
    }
    // Copied so the basket items hold their own course record.
    const DersKaydi ders = *it;
    const auto d = durum_haritasi(mufredat, secili, ders.id);
    std::vector<std::string> kabul, atlanan;
    for (const auto& sinif : secili) {
        auto f = d.find(sinif);
        (f != d.end() && f->second == "ORTAK" ? kabul : atlanan).push_back(sinif);
    }
    if (kabul.empty()) {
        s.durum = D::MufredattaYok;
        return s;
    }
    const auto var = sepetteki_siniflar(sepet_, ders_adi);
    // If any accepted class already has this course in the basket, nothing is added and only those
    // classes are reported.
    for (const auto& sinif : kabul)
        if (var.count(sinif)) s.siniflar.push_back(sinif);
    if (!s.siniflar.empty()) {
        takvim::siniflari_sirala(s.siniflar);
        s.durum = D::Mukerrer;
        return s;
    }
    // One basket item per level. Example: accepted 9-A, 9-B and 10-A give [9-A, 9-B] and [10-A],
    // and eklenen=2.
    for (auto& [_, l] : seviyelere_ayir(kabul)) {
        sepet_.push_back({l, ders});
        ++s.eklenen;
    }
    s.durum = D::Eklendi;
    s.kabul = static_cast<int>(kabul.size());
    // On success, siniflar carries the skipped classes, not the added ones.
    s.siniflar = std::move(atlanan);
    return s;
}

SepetEklemeSonucu TakvimModeli::tum_mufredati_ekle(const std::vector<std::string>& secili,
                                                   const MufredatKaynagi& mufredat) {
    using D = SepetEklemeSonucu::Durum;
    SepetEklemeSonucu s;
    if (secili.empty()) return s;
    // Müfredat sorgusu yarıda hata verirse sepet hiç değişmemiş olur.
    std::vector<SepetKalemi> yeni = sepet_;
    for (const DersKaydi& ders : dersler_) {
        const auto d = durum_haritasi(mufredat, secili, ders.id);
        std::vector<std::string> kabul;
        for (const auto& sinif : secili)
            if (auto it = d.find(sinif); it != d.end() && it->second == "ORTAK") kabul.push_back(sinif);
        if (kabul.empty()) continue;
        // Checked against the copy, so items added earlier in this loop also count as existing.
        const auto var = sepetteki_siniflar(yeni, ders.ad);
        // Unlike dersi_ekle, classes that already have the course are dropped one by one instead
        // of cancelling the whole course.
        std::erase_if(kabul, [&](const std::string& sinif) { return var.count(sinif) > 0; });
        if (kabul.empty()) continue;
        for (auto& [_, l] : seviyelere_ayir(kabul)) {
            yeni.push_back({l, ders});
            ++s.eklenen;
        }
    }
    // YeniDersYok when no course contributed any new class.
    s.durum = s.eklenen > 0 ? D::Eklendi : D::YeniDersYok;
    sepet_ = std::move(yeni);
    return s;
}

// ================================================================ oturum listesi

void TakvimModeli::yeni_takvim(std::vector<TakvimOturumu> oturumlar, std::optional<std::string> ad) {
    oturumlar_ = std::move(oturumlar);
    aktif_program_adi_ = std::move(ad);
    // A new list starts with empty history and no selection, so undo cannot reach the previous
    // calendar.
    gecmis_.gecmisi_temizle();
    secili_satir_.reset();
}

void TakvimModeli::takvimi_bosalt() { yeni_takvim({}, std::nullopt); }

// Keeps the sessions but drops the undo history and records the name under which they were saved.
void TakvimModeli::kaydedildi(const std::string& ad) {
    aktif_program_adi_ = ad;
    gecmis_.gecmisi_temizle();
}

// Merges rows with the same date and time into the first such row by appending the events of later
// rows. It then sorts by date and slot number. Example: A(01.03,1), B(02.03,1), C(01.03,1) become
// [A+C, B].
void TakvimModeli::birlestir_ve_sirala() {
    std::vector<TakvimOturumu> birlesik;
    std::vector<size_t> ilk_konum;   // birleşik satırın eski listedeki ilk konumu
    std::optional<size_t> secilen;   // seçili satırın katıldığı birleşik satırın ilk konumu
    std::map<std::pair<std::string, std::string>, size_t> yer;
    for (size_t i = 0; i < oturumlar_.size(); ++i) {
        const auto& o = oturumlar_[i];
        auto anahtar = std::make_pair(o.tarih, o.saat);
        auto it = yer.find(anahtar);
        if (it == yer.end()) {
            it = yer.emplace(anahtar, birlesik.size()).first;
            birlesik.push_back(o);
            ilk_konum.push_back(i);
        } else {
            auto& hedef = birlesik[it->second].events;
            hedef.insert(hedef.end(), o.events.begin(), o.events.end());
        }
        // A selected row that was merged away is tracked through the merged row's first position.
        if (secili_satir_ && static_cast<size_t>(*secili_satir_) == i) secilen = ilk_konum[it->second];
    }
    auto tarih_anahtari = [](const std::string& t) -> long long {
        auto d = takvim::tarih_oku(t);
        // Unparseable dates get the smallest key and come first.
        return d ? std::chrono::sys_days(*d).time_since_epoch().count() : std::numeric_limits<long long>::min();
    };
    // Sıralama satırları konumlarıyla birlikte taşır: seçim kendi satırını izler.
    std::vector<size_t> sira(birlesik.size());
    for (size_t i = 0; i < sira.size(); ++i) sira[i] = i;
    std::vector<std::pair<long long, int>> anahtar;
    for (const auto& o : birlesik) anahtar.emplace_back(tarih_anahtari(o.tarih), takvim::saat_no(o.saat));
    // Stable sorting keeps rows with equal keys in merged order.
    std::stable_sort(sira.begin(), sira.end(), [&](size_t a, size_t b) { return anahtar[a] < anahtar[b]; });
    std::vector<TakvimOturumu> sirali;
    sirali.reserve(sira.size());
    secili_satir_.reset();
    for (size_t i = 0; i < sira.size(); ++i) {
        // Sorting runs on indices, so the selection can be remapped to the new position of its
        // row.
        if (secilen && ilk_konum[sira[i]] == *secilen) secili_satir_ = static_cast<int>(i);
        sirali.push_back(std::move(birlesik[sira[i]]));
    }
    oturumlar_ = std::move(sirali);
}

void TakvimModeli::satir_ekle(const std::string& bugun) {
    gecmisi_kaydet();
    std::string tarih = bugun;
    // gun_bul is only needed for an empty list. Otherwise the new row copies the last row's date
    // and day.
    std::string gun = takvim::gun_bul(tarih);
    if (!oturumlar_.empty()) {
        tarih = oturumlar_.back().tarih;
        gun = oturumlar_.back().gun;
    }
    // The new row has no exams and the placeholder time, so saving or moving it first requires
    // choosing a time.
    oturumlar_.push_back({tarih, gun, YENI_SAAT, {}});
}

bool TakvimModeli::satir_sil(int idx) {
    if (idx < 0 || idx >= static_cast<int>(oturumlar_.size())) return false;
    gecmisi_kaydet();
    oturumlar_.erase(oturumlar_.begin() + idx);
    // The selection is cleared if its row was deleted, and shifted up if it sat below that row.
    if (secili_satir_) {
        if (*secili_satir_ == idx) secili_satir_.reset();
        else if (*secili_satir_ > idx) --*secili_satir_;
    }
    return true;
}

// ================================================================ satır taşıma

SatirTasimaDenetimi TakvimModeli::satir_tasimayi_denetle(const std::string& yeni_tarih, const std::string& yeni_saat,
                                                         const KapasiteKaynagi& kapasite) const {
    using D = SatirTasimaDenetimi::Durum;
    SatirTasimaDenetimi s;
    // With no valid selection the default result is returned.
    if (!secili_satir_) return s;
    const int idx = *secili_satir_;
    if (idx < 0 || idx >= static_cast<int>(oturumlar_.size())) return s;
    // Cheap checks run first. The capacity source is queried only once the date and time are valid
    // and actually changed.
    if (yeni_saat == YENI_SAAT) {
        s.durum = D::SaatSecilmedi;
        return s;
    }
    if (!takvim::tarih_oku(yeni_tarih)) {
        s.durum = D::TarihHatali;
        return s;
    }
    const auto& secili = oturumlar_[idx];
    if (secili.tarih == yeni_tarih && secili.saat == yeni_saat) {
        s.durum = D::Degismedi;
        return s;
    }
    const auto [kap, mevcutlar] = kapasite();
    s.kapasite = kap;
    // Satırın kendi içinde iki kez geçen sınıf da çakışmadır: aynı günün iki
    // "Yeni Saat" satırı tam yenilemede birleşir ve her birine ayrı ayrı
    // bırakılan gruplar aynı sınıfı paylaşabilir. Böyle bir satır saat alamaz.
    std::set<std::string> tasinan;
    for (const auto& g : secili.events)
        for (const auto& sinif : g.siniflar)
            if (!tasinan.insert(sinif).second) s.cakisanlar.insert(sinif);
    const int secili_yuk = takvim::liste_yuku(secili.events, mevcutlar);
    int hedef_yuk = 0;
    bool hedef_var = false;
    for (int i = 0; i < static_cast<int>(oturumlar_.size()); ++i) {
        if (i == idx) continue;
        const auto& o = oturumlar_[i];
        // Every other row with the target date and time counts, so several rows can add to the
        // load at once.
        if (o.tarih != yeni_tarih || o.saat != yeni_saat) continue;
        hedef_var = true;
        for (const auto& g : o.events) {
            hedef_yuk += takvim::grup_yuku(g, mevcutlar);
            for (const auto& sinif : g.siniflar)
                if (tasinan.count(sinif)) s.cakisanlar.insert(sinif);
        }
    }
    s.toplam = hedef_yuk + secili_yuk;
    // Class conflicts take precedence over capacity. Birlestirme means the row would share its
    // slot with existing rows.
    if (!s.cakisanlar.empty()) s.durum = D::Cakisma;
    else if (s.toplam > kap) s.durum = D::KapasiteAsimi;
    else s.durum = hedef_var ? D::Birlestirme : D::Uygun;
    return s;
}

// Does not repeat the checks of satir_tasimayi_denetle. Rows that end up on the same date and time
// stay separate until birlestir_ve_sirala merges them.
bool TakvimModeli::secili_satiri_tasi(const std::string& yeni_tarih, const std::string& yeni_saat) {
    if (!secili_satir_) return false;
    const int idx = *secili_satir_;
    if (idx < 0 || idx >= static_cast<int>(oturumlar_.size())) return false;
    gecmisi_kaydet();
    auto& s = oturumlar_[idx];
    s.tarih = yeni_tarih;
    s.gun = takvim::gun_bul(yeni_tarih);
    s.saat = yeni_saat;
    secili_satir_.reset();
    return true;
}

// ================================================================ sürükle-bırak

GrupTasimaSonucu TakvimModeli::grubu_tasi(int kaynak, int hedef, const SinavGrubu& grup,
                                          const KapasiteKaynagi& kapasite) {
    using D = GrupTasimaSonucu::Durum;
    GrupTasimaSonucu s;
    const int n = static_cast<int>(oturumlar_.size());
    if (kaynak < 0 || kaynak >= n || hedef < 0 || hedef >= n) return s;
    const auto& S = oturumlar_[kaynak].events;
    const auto& T = oturumlar_[hedef].events;
    // K holds the moved group's classes. Target groups sharing any class with it move back to the
    // source, so the drop works as an exchange.
    const std::set<std::string> K(grup.siniflar.begin(), grup.siniflar.end());
    std::vector<SinavGrubu> C, yeni_hedef, yeni_kaynak;
    for (const auto& g : T) {
        const bool ortak =
            std::any_of(g.siniflar.begin(), g.siniflar.end(), [&](const std::string& sinif) { return K.count(sinif) > 0; });
        (ortak ? C : yeni_hedef).push_back(g);
    }
    for (const auto& g : S)
        if (!(g == grup)) yeni_kaynak.push_back(g);
    yeni_kaynak.insert(yeni_kaynak.end(), C.begin(), C.end());
    yeni_hedef.push_back(grup);

    // The source is checked before the target. The first class that appears twice is reported and
    // nothing changes.
    if (auto sinif = ikinci_kez_gorulen(yeni_kaynak)) {
        s.durum = D::KaynakCakismasi;
        s.sinif = *sinif;
        return s;
    }
    if (auto sinif = ikinci_kez_gorulen(yeni_hedef)) {
        s.durum = D::HedefCakismasi;
        s.sinif = *sinif;
        return s;
    }
    const auto [kap, mevcutlar] = kapasite();
    const int yk = takvim::liste_yuku(yeni_kaynak, mevcutlar), yh = takvim::liste_yuku(yeni_hedef, mevcutlar);
    s.kapasite = kap;
    // The move fails if either side would exceed capacity, and the larger load is reported.
    if (yk > kap || yh > kap) {
        s.durum = D::KapasiteAsimi;
        s.yuk = std::max(yk, yh);
        return s;
    }
    // Rows change only after every check passes. Dates and times stay as they are.
    oturumlar_[kaynak].events = std::move(yeni_kaynak);
    oturumlar_[hedef].events = std::move(yeni_hedef);
    s.durum = D::Tasindi;
    return s;
}

bool TakvimModeli::oturumlari_takasla(int a, int b, std::string* cakisan) {
    const int n = static_cast<int>(oturumlar_.size());
    if (a < 0 || a >= n || b < 0 || b >= n || a == b) return false;
    // Oturumlar birbirine göre denetlenmez; yalnız kendi içinde bir sınıfı iki
    // kez taşıyan grup listesi (birleşen "Yeni Saat" satırlarından kalır) saati
    // seçilmiş bir satıra geçemez.
    for (const auto& [liste, hedef] : {std::pair{a, b}, std::pair{b, a}}) {
        // A list moving into a row that still has "Yeni Saat" is not checked.
        if (oturumlar_[hedef].saat == YENI_SAAT) continue;
        if (auto sinif = ikinci_kez_gorulen(oturumlar_[liste].events)) {
            if (cakisan) *cakisan = *sinif;
            return false;
        }
    }
    // Only the exam lists are exchanged. Each row keeps its date, day and time.
    std::swap(oturumlar_[a].events, oturumlar_[b].events);
    return true;
}

bool TakvimModeli::geri_al() {
    auto onceki = gecmis_.geri_al();
    if (!onceki) return false;
    oturumlar_ = std::move(*onceki);
    // The restored list may not contain the old selection, so the selection is dropped.
    secili_satir_.reset();
    return true;
}

// ================================================================ kaydetme

std::vector<std::pair<std::string, std::string>> TakvimModeli::saati_secilmemis_oturumlar() const {
    std::vector<std::pair<std::string, std::string>> l;
    for (const auto& o : oturumlar_)
        if (o.saat == YENI_SAAT) l.emplace_back(o.tarih, o.gun);
    return l;
}

std::vector<DengesizOturum> TakvimModeli::dengesiz_oturumlar(const std::map<std::string, int>& mevcutlar) const {
    std::vector<DengesizOturum> bulgular;
    // A row is flagged when it has fewer than three groups, or when its largest group exceeds 1.5
    // times the rest. Example: loads 60, 20 and 15 give 60 > 52.5, so the row is flagged.
    for (const auto& o : oturumlar_) {
        if (o.events.empty()) continue;
        const int n = static_cast<int>(o.events.size());
        std::vector<int> sayi;
        int toplam = 0;
        for (const auto& g : o.events) {
            sayi.push_back(takvim::grup_yuku(g, mevcutlar));
            toplam += sayi.back();
        }
        // Rows with zero total load are skipped, even with fewer than three groups.
        if (toplam == 0) continue;
        const int en_buyuk = *std::max_element(sayi.begin(), sayi.end());
        const int kalan = toplam - en_buyuk;
        const bool az = n < 3;
        if (!az && !(en_buyuk > 1.5 * kalan)) continue;
        DengesizOturum b{o.tarih, o.saat, n, az, {}};
        for (int i = 0; i < n; ++i) b.gruplar.emplace_back(o.events[i].ders.ad, sayi[i]);
        bulgular.push_back(std::move(b));
    }
    return bulgular;
}

KayitKarari TakvimModeli::kayit_karari(const std::string& isim, std::optional<long long> eski_id,
                                       std::optional<long long> ayni_id) const {
    using D = KayitKarari::Durum;
    // The checks are ordered. Another saved program with this name is overwritten first. Then a
    // loaded program saved under a different name is renamed, else updated. With no loaded program
    // a new one is created.
    if (ayni_id && ayni_id != eski_id) return {D::UzerineYaz, ayni_id};
    if (eski_id && aktif_program_adi_ != isim) return {D::IsimDegistir, eski_id};
    if (eski_id) return {D::Guncelle, eski_id};
    return {D::Yeni, std::nullopt};
}

// ================================================================ üretim ve yükleme

UretimOnDenetimi TakvimModeli::uretim_on_denetimi(const KapasiteKaynagi& kapasite) const {
    using D = UretimOnDenetimi::Durum;
    UretimOnDenetimi s;
    // An empty basket returns the default result without querying capacity.
    if (sepet_.empty()) return s;
    s.kapasite = kapasite();
    if (s.kapasite.first == 0) {
        s.durum = D::KapasiteSifir;
        return s;
    }
    // Every class size from the capacity source is added up, not only the classes in the basket.
    for (const auto& [_, n] : s.kapasite.second) s.toplam_ogrenci += n;
    s.durum = s.toplam_ogrenci > s.kapasite.first ? D::KapasiteYetersiz : D::Uygun;
    return s;
}

std::vector<TakvimOturumu> TakvimModeli::gunlerden_oturumlar(const std::vector<SinavGunu>& gunler,
                                                             const std::string& s1_1, const std::string& s1_2,
                                                             const std::string& s2_1, const std::string& s2_2) {
    std::vector<TakvimOturumu> l;
    for (const auto& gun : gunler) {
        const std::string tarih = tarih_metni(gun.tarih);
        const std::string gun_adi = takvim::gun_bul(tarih);
        // Week 1 days use the first pair of time labels, and every other week value uses the
        // second pair.
        const std::string& a = gun.hafta == 1 ? s1_1 : s2_1;
        const std::string& b = gun.hafta == 1 ? s1_2 : s2_2;
        // Empty slots produce no row, so a day can yield zero, one or two sessions.
        if (!gun.slot1.empty()) l.push_back({tarih, gun_adi, a, gun.slot1});
        if (!gun.slot2.empty()) l.push_back({tarih, gun_adi, b, gun.slot2});
    }
    return l;
}

std::vector<TakvimOturumu> TakvimModeli::kayitli_satirlardan(const std::vector<ProgramDetaySatiri>& satirlar) const {
    std::vector<TakvimOturumu> yeni;
    std::map<std::pair<std::string, std::string>, size_t> yer;
    // Rows with the same date and time form one session, in order of first appearance.
    for (const auto& s : satirlar) {
        auto anahtar = std::make_pair(s.tarih, s.saat);
        auto it = yer.find(anahtar);
        if (it == yer.end()) {
            it = yer.emplace(anahtar, yeni.size()).first;
            yeni.push_back({s.tarih, takvim::gun_bul(s.tarih), s.saat, {}});
        }
        SinavGrubu g;
        size_t bas = 0;
        while (true) {
            const size_t virgul = s.siniflar.find(',', bas);
            const std::string t =
                kirp(std::string_view(s.siniflar).substr(bas, virgul == std::string::npos ? std::string::npos : virgul - bas));
            // Class lists are comma-separated and trimmed. Blank entries are dropped.
            if (!t.empty()) g.siniflar.push_back(t);
            if (virgul == std::string::npos) break;
            bas = virgul + 1;
        }
        // Sınıfsız bir sınav gösterilemez ve kaydedilemez: sessizce düşürülmez.
        if (g.siniflar.empty())
            throw std::runtime_error(s.tarih + " - " + s.saat + " oturumundaki '" + s.ders_adi +
                                     "' sınavının sınıf listesi boş.");
        auto d = std::find_if(dersler_.begin(), dersler_.end(), [&](const DersKaydi& k) { return k.ad == s.ders_adi; });
        // A course name missing from dersler_ gets a stand-alone record built from the row's name
        // and difficulty, with 2 when the difficulty is absent.
        g.ders = d != dersler_.end() ? *d : DersKaydi{9999, s.ders_adi, s.zorluk.value_or(2), std::nullopt};
        g.zorluk = g.ders.zorluk;
        yeni[it->second].events.push_back(std::move(g));
    }
    return yeni;
}
