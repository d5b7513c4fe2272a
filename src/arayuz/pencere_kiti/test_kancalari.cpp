/*
 * Keeps one process-wide slot per hook kind and lets tests swap hooks in and out, each installer
 * returning the hook it replaced. Each catcher class is an RAII wrapper: its constructor installs
 * a lambda capturing this that records what was shown, and its destructor puts the saved hook
 * back. Because the lambdas capture this, a catcher must outlive every dialog opened while it is
 * installed. Nested catchers must be destroyed in reverse order of creation so that each one
 * restores the hook it actually replaced.
 */
#include "arayuz/pencere_kiti/test_kancalari.h"

#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/kanca_deposu.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"

#include <QLabel>
#include <QPushButton>

namespace kit::test {

namespace ic {
// Function-local statics are built on first use, so a hook can be installed before any dialog code
// runs. An empty std::function here means no hook is installed.
MesajKancasi& mesaj() {
    static MesajKancasi k;
    return k;
}
UcluSoruKancasi& uclu() {
    static UcluSoruKancasi k;
    return k;
}
UyariKancasi& uyari() {
    static UyariKancasi k;
    return k;
}
IlerlemeKancasi& ilerleme() {
    static IlerlemeKancasi k;
    return k;
}
DosyaSeciciKancasi& dosya_secici() {
    static DosyaSeciciKancasi k;
    return k;
}
}  // namespace ic

// std::exchange stores the new hook and returns the old one in one step. Passing an empty function
// uninstalls the hook.
MesajKancasi mesaj_kancasi_kur(MesajKancasi kanca) { return std::exchange(ic::mesaj(), std::move(kanca)); }
UcluSoruKancasi uclu_soru_kancasi_kur(UcluSoruKancasi kanca) { return std::exchange(ic::uclu(), std::move(kanca)); }
UyariKancasi uyari_kancasi_kur(UyariKancasi kanca) { return std::exchange(ic::uyari(), std::move(kanca)); }
IlerlemeKancasi ilerleme_kancasi_kur(IlerlemeKancasi kanca) { return std::exchange(ic::ilerleme(), std::move(kanca)); }
DosyaSeciciKancasi dosya_secici_kancasi_kur(DosyaSeciciKancasi kanca) {
    return std::exchange(ic::dosya_secici(), std::move(kanca));
}

// ------------------------------------------------------------ MesajYakalayici

MesajYakalayici::MesajYakalayici(bool varsayilan_yanit) : varsayilan_(varsayilan_yanit) {
    // The box is already built when the hook runs, so the record reads its title, texts and button
    // labels straight from it. The requested type falls back to the resolved type when the
    // property is empty.
    eski_mesaj_ = mesaj_kancasi_kur([this](OzelMesajKutusu& k) {
        MesajKaydi kayit;
        kayit.baslik = k.windowTitle();
        kayit.tip = k.property("istenen_tip").toString();
        kayit.cozulen_tip = k.tip();
        if (kayit.tip.isEmpty()) kayit.tip = k.tip();
        kayit.justify = k.justify();
        kayit.gosterilen_metin = k.metin_etiketi()->text();
        kayit.mesaj = k.property("ham_mesaj").toString();
        kayit.sembol = k.sembol_etiketi()->text();
        for (QPushButton* b : k.butonlar()) kayit.butonlar << b->text();
        // The observer runs before any answer is given, so it sees the box still open with no
        // button pressed.
        if (gozlemci) gozlemci(k);

        // Only askyesno boxes take answers from the queue; every other type gets true, which means
        // its Tamam button. Example: after yanitla({false, std::nullopt}), the first yes/no box
        // gets Hayır, the second closes without a button, and the third falls back to varsayilan_.
        std::optional<bool> yanit = true;
        if (k.tip() == QStringLiteral("askyesno")) {
            yanit = varsayilan_;
            if (!kuyruk_.empty()) {
                yanit = kuyruk_.front();
                kuyruk_.pop_front();
            }
        }
        kayit.yanit = yanit;
        kayitlar_.push_back(kayit);
        // The record is stored before this return, so buttonless closes still show up in
        // kayitlar().
        if (!yanit) return;  // butonsuz kapanış
        // If the expected label is missing, b is null and nothing is clicked.
        QPushButton* b = k.tip() == QStringLiteral("askyesno") ? k.buton(*yanit ? QStringLiteral("Evet") : QStringLiteral("Hayır"))
                                                               : k.buton(QStringLiteral("Tamam"));
        if (b) b->click();
    });
    // The three-way question never builds a box, so the record is made by hand with fixed
    // Evet/Hayır/İptal labels. This question shares one queue with the yes/no boxes, and answers
    // are taken in the order the questions arrive.
    eski_uclu_ = uclu_soru_kancasi_kur([this](const QString& baslik, const QString& mesaj) -> std::optional<bool> {
        std::optional<bool> yanit = varsayilan_;
        if (!kuyruk_.empty()) {
            yanit = kuyruk_.front();
            kuyruk_.pop_front();
        }
        MesajKaydi kayit;
        kayit.baslik = baslik;
        kayit.mesaj = mesaj;
        kayit.tip = kayit.cozulen_tip = QStringLiteral("askyesnocancel");
        kayit.gosterilen_metin = mesaj;
        kayit.butonlar = {QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("İptal")};
        kayit.yanit = yanit;
        kayitlar_.push_back(kayit);
        return yanit;
    });
}

// Both saved hooks are restored. If another catcher was installed after this one and is still
// alive, its hook is overwritten here.
MesajYakalayici::~MesajYakalayici() {
    mesaj_kancasi_kur(std::move(eski_mesaj_));
    uclu_soru_kancasi_kur(std::move(eski_uclu_));
}

// Answers are appended, so repeated calls add up, and unused answers stay queued for later
// questions.
void MesajYakalayici::yanitla(std::initializer_list<std::optional<bool>> yanitlar) {
    for (const auto& y : yanitlar) kuyruk_.push_back(y);
}

// ------------------------------------------------------------- UyariYakalayici

UyariYakalayici::UyariYakalayici() {
    // The record keeps QPointers to the notification and its parent, so a test can later check
    // whether they were destroyed.
    eski_ = uyari_kancasi_kur([this](OtomatikUyari& u) {
        UyariKaydi k;
        k.baslik = u.baslik();
        k.mesaj = u.mesaj();
        k.sure = u.sure();
        k.renk = u.gorunum().renk;
        k.sembol = u.gorunum().sembol;
        k.ekran = u.parentWidget();
        k.pencere = &u;
        kayitlar_.push_back(k);
    });
}

UyariYakalayici::~UyariYakalayici() { uyari_kancasi_kur(std::move(eski_)); }

// ---------------------------------------------------------- IlerlemeYakalayici

IlerlemeYakalayici::IlerlemeYakalayici() {
    // Only a QPointer is kept for each window. It becomes null when the window is destroyed, and
    // acik_sayi relies on that.
    eski_ = ilerleme_kancasi_kur([this](IlerlemePenceresi& p) { pencereler_.emplace_back(&p); });
}

IlerlemeYakalayici::~IlerlemeYakalayici() { ilerleme_kancasi_kur(std::move(eski_)); }

// Example: three windows opened and one destroyed gives sayi() 3 and acik_sayi() 2.
int IlerlemeYakalayici::acik_sayi() const {
    int n = 0;
    for (const auto& p : pencereler_)
        if (p) ++n;
    return n;
}

// ------------------------------------------------------- DosyaSeciciYakalayici

DosyaSeciciYakalayici::DosyaSeciciYakalayici(QString yanit) : yanit_(std::move(yanit)) {
    // The remembered folders are cleared on both construction and destruction, so earlier picks
    // don't affect the klasor recorded here or carry past this catcher's lifetime.
    dosya_secici_bellegini_sil();
    eski_ = dosya_secici_kancasi_kur([this](QWidget* ust, const DosyaSecimi& s, const QString& klasor) {
        kayitlar_.push_back({s.anahtar, s.baslik, s.filtre, klasor, ust});
        // yanit_ is read on every call, so yanit_ayarla changes the answer for later pickers. An
        // empty string means the pick was cancelled.
        return yanit_;
    });
}

DosyaSeciciYakalayici::~DosyaSeciciYakalayici() {
    dosya_secici_kancasi_kur(std::move(eski_));
    dosya_secici_bellegini_sil();
}

}  // namespace kit::test
