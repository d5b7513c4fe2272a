// Motor adımlarını elle kurulan küçük durumlar üzerinde sınamak için yardımcılar.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "servisler/oturum_planlayici/planlayici_motoru.h"

namespace planlayici_test {

using namespace oturum_planlayici;
using namespace std::chrono;

// One basket entry for the helpers: the classes that take the exam, the lesson name, and a
// difficulty that defaults to 2.
struct G {
    std::vector<std::string> siniflar;
    std::string ad;
    int zorluk = 2;
};

// Settings for one run. mevcut is copied into the student-count map by mevcut_yap, and betik feeds
// the BetikliUretec built in Ortam.
struct Ayar {
    int kapasite = 1000;
    year_month_day baslangic = year{2026} / March / 2;   // pazartesi
    bool gunde_2 = true;
    int ayni_seviye = 1;
    bool zorla = false;
    int deneme_idx = 0;
    int varsayilan_mevcut = 10;
    std::map<std::string, int> mevcut;   // verilmeyen sınıf varsayilan_mevcut alır
    std::vector<int> betik;
};

inline std::vector<SepetKalemi> sepet_yap(const std::vector<G>& gs) {
    std::vector<SepetKalemi> sepet;
    // Ids are handed out in input order starting at 1, so the i-th G gets id i+1.
    long long id = 1;
    for (const auto& g : gs) {
        DersKaydi d;
        d.id = id++;
        d.ad = g.ad;
        d.zorluk = g.zorluk;
        sepet.push_back(SepetKalemi{g.siniflar, d});
    }
    return sepet;
}

inline std::map<std::string, int> mevcut_yap(const std::vector<G>& gs, const Ayar& a) {
    // emplace never overwrites, so a class listed in a.mevcut keeps its count and every other
    // class gets varsayilan_mevcut. For example, mevcut {9-A:30} with default 10 gives 9-B the
    // value 10.
    std::map<std::string, int> m = a.mevcut;
    for (const auto& g : gs)
        for (const auto& s : g.siniflar) m.emplace(s, a.varsayilan_mevcut);
    return m;
}

// Bir çalışma ve onun tek denemesi; üreteç betiklidir.
struct Ortam {
    // Fields are built in declaration order c, u, d. d is built from c and u, so declaring d
    // before them would hand it members that are not yet built.
    Ortam(const std::vector<G>& gs, const Ayar& a)
        : c(sepet_yap(gs), a.kapasite, mevcut_yap(gs, a), a.baslangic, a.gunde_2, a.ayni_seviye, a.zorla),
          u(a.betik),
          d(c, a.deneme_idx, u) {}

    // Gün ekler (her gün iki oturum kaydı).
    void gunler(int n) {
        for (int i = 0; i < n; ++i) d.gun_ekle();
    }
    // Grupları kurallara bakmadan oturuma koyar.
    void koy(int slot_idx, const Makro& m) { d.icine_koy(d.slots[static_cast<std::size_t>(slot_idx)], m); }
    // Asks whether a move is valid using d.ozet(m), without placing anything. koy places without
    // any such check.
    bool gecer(int slot_idx, const Makro& m) const {
        return d.is_valid_move(d.slots[static_cast<std::size_t>(slot_idx)], d.ozet(m));
    }
    // Returns the event list of the slot's ic by value, so callers get a snapshot.
    std::vector<int> olaylar(int slot_idx) const { return d.slots[static_cast<std::size_t>(slot_idx)].ic->events; }

    PlanlayiciCalismasi c;
    BetikliUretec u;
    TakvimDenemesi d;
};

// Returned through unique_ptr, so the Ortam never moves after d has been built from c and u.
inline std::unique_ptr<Ortam> ortam(const std::vector<G>& gs, const Ayar& a = {}) {
    return std::make_unique<Ortam>(gs, a);
}

}  // namespace planlayici_test
