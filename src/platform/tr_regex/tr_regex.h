// Türkçe harf duyarsız düzenli ifade: QRegularExpression üstünde ince bir katman.
//
// TurkceHarfDuyarsiz kipinde I, ı, İ ve i tek harf sayılır ve diğer harfler
// Unicode kurallarıyla büyük/küçük harf ayırmadan eşleşir: "ışık" deseni
// "ışık", "IŞIK", "İşık" ve "Işık" metinlerinin hepsini bulur. HarfDuyarli
// kipinde desen olduğu gibi, harf ayırarak çalışır.
//
// Her iki kipte \d, \w, \s ve \b Unicode anlamındadır (Türkçe harfler \w'dir).
// Katlama metnin kopyasında yapıldığı için \p{Lu} / \p{Ll} gibi büyük-küçük
// harf sınıfları I, İ ve ı'yı küçük i olarak görür; harf sınıfı için \p{L}
// ya da açık harf listesi kullanın.
// Metinler ve sonuçlar UTF-8'dir. Eşleşen ve yakalanan metinler her zaman
// özgün metinden, özgün harfleriyle döner. Konumlar UTF-8 bayt konumudur.
//
// Kullanım:
//
//     tr_regex::Desen d(R"(Sınıf\s*:\s*(\d+)[^\w]*([A-ZĞÜŞİÖÇa-zğüşiöç]+))");
//     if (auto e = d.ara(metin)) { e->grup(1); e->grup(2); }      // ilk eşleşme, her yerde
//     d.bastan(metin);                                             // yalnızca metnin başında
//     for (const auto& e : d.hepsi(metin)) { ... }                 // bütün eşleşmeler, sırayla
//     d.bol(metin, 1);                                             // en çok 1 kez böl
//     tr_regex::Desen(R"(\bSEÇMELİ DERS\b)").degistir(metin, "");  // hepsini değiştir
//
// Geçersiz desen DesenHatasi atar.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <QRegularExpression>

namespace tr_regex {

class DesenHatasi : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum class Kip {
    TurkceHarfDuyarsiz,   // I/ı/İ/i tek harf; büyük/küçük harf ayrılmaz
    HarfDuyarli,          // desen olduğu gibi
};

struct Eslesme {
    // 0: bütün eşleşme; 1..: gruplar. Eşleşmeye katılmayan grup nullopt.
    std::vector<std::optional<std::string>> gruplar;
    size_t bas = 0, son = 0;   // bütün eşleşmenin bayt konumları: metin.substr(bas, son - bas)

    // Grup metni; katılmayan ya da olmayan grup için "".
    std::string grup(size_t i = 0) const {
        return i < gruplar.size() && gruplar[i] ? *gruplar[i] : std::string();
    }
};

class Desen {
public:
    explicit Desen(std::string_view desen, Kip kip = Kip::TurkceHarfDuyarsiz);

    // Metnin herhangi bir yerindeki ilk eşleşme.
    std::optional<Eslesme> ara(std::string_view metin) const;
    // Yalnızca metnin başından başlayan eşleşme.
    std::optional<Eslesme> bastan(std::string_view metin) const;
    // Örtüşmeyen bütün eşleşmeler, soldan sağa.
    std::vector<Eslesme> hepsi(std::string_view metin) const;
    // Eşleşmelerden böler (en_fazla > 0 ise en çok o kadar kez). Gruplar
    // parçalara eklenmez.
    std::vector<std::string> bol(std::string_view metin, int en_fazla = 0) const;
    // Eşleşmeleri `yerine` ile değiştirir (en_fazla > 0 ise ilk o kadarını).
    // `yerine` düz metindir; yalnızca \1..\9 ve \g<n> grup göndermesi olarak okunur.
    std::string degistir(std::string_view metin, std::string_view yerine, int en_fazla = 0) const;

private:
    QRegularExpression re_;
    Kip kip_;
};

// I, İ ve ı harflerini i yapar; uzunluk değişmez (UTF-16 birimleri bire bir).
QString i_katla(const QString& metin);

}  // namespace tr_regex
