/*
 * Turkish-aware text helpers: uppercasing with the i/İ and ı/I rule, sort keys that put Ç Ğ İ Ö Ş
 * Ü right after their base letters under plain byte comparison, trimming, scrubbing invisible
 * control and direction characters from names, and grade-first ordering of class names. ASCII-only
 * input takes hand-written byte loops, and everything else goes through QString.
 */
#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <QString>

namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Resumes after each inserted replacement, so its own output (such as "CZ") is never scanned
// again.
void hepsini_degistir(std::string& s, std::string_view eski, std::string_view yeni) {
    size_t konum = 0;
    while ((konum = s.find(eski, konum)) != std::string::npos) {
        s.replace(konum, eski.size(), yeni);
        konum += yeni.size();
    }
}

}  // namespace

bool ascii_mi(std::string_view metin) {
    for (unsigned char c : metin)
        if (c >= 0x80) return false;
    return true;
}

std::string tr_upper(std::string_view metin) {
    // Yalnız ASCII'den oluşan metin (okunan satırların çoğu) Qt'ye
    // dönüştürülmeden büyütülür: sonuç aşağıdakiyle aynıdır (i -> İ, a-z -> A-Z).
    if (ascii_mi(metin)) {
        std::string s;
        s.reserve(metin.size() + 8);
        for (char c : metin) {
            if (c == 'i')
                s += "\xC4\xB0";
            else
                s += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return s;
    }
    QString s = q(metin);
    // Both swaps must happen before toUpper, which would otherwise turn a plain i into a dotless
    // I.
    s.replace(QChar(u'i'), QChar(0x0130));
    s.replace(QChar(0x0131), QChar(u'I'));
    return s.toUpper().toStdString();
}

std::string tr_upper(long long sayi) { return tr_upper(std::to_string(sayi)); }

// Example: "çiğ" -> tr_upper "ÇİĞ" -> "CZİĞ" -> "CZİGZ" -> "CZIZGZ". Compared byte by byte, that
// key sorts after "C" followed by any of A..Y and before "D".
std::string turkce_siralama(std::string_view isim) {
    if (isim.empty()) return {};
    std::string s = tr_upper(isim);
    hepsini_degistir(s, "Ç", "CZ");
    hepsini_degistir(s, "Ğ", "GZ");
    hepsini_degistir(s, "İ", "IZ");
    hepsini_degistir(s, "Ö", "OZ");
    hepsini_degistir(s, "Ş", "SZ");
    hepsini_degistir(s, "Ü", "UZ");
    return s;
}

// Zero maps to an empty key, like an empty name, instead of "0".
std::string turkce_siralama(long long sayi) {
    if (sayi == 0) return {};
    return turkce_siralama(std::to_string(sayi));
}

std::string sade_upper(std::string_view metin) { return q(metin).toUpper().toStdString(); }
std::string sade_lower(std::string_view metin) { return q(metin).toLower().toStdString(); }
std::string kirp(std::string_view metin) {
    if (ascii_mi(metin)) {
        size_t bas = 0, son = metin.size();
        while (bas < son && ascii_bosluk(static_cast<unsigned char>(metin[bas]))) ++bas;
        while (son > bas && ascii_bosluk(static_cast<unsigned char>(metin[son - 1]))) --son;
        return std::string(metin.substr(bas, son - bas));
    }
    return q(metin).trimmed().toStdString();
}

// Continuation bytes (0x80-0xBF) never match the lead bytes tested below, so other UTF-8
// characters are copied unchanged. Example: "ALİ\r\n\tVELİ\n" -> "ALİ VELİ": the three breaks give
// one space and the trailing break gives nothing.
std::string ad_temizle(std::string_view ad) {
    std::string sonuc;
    sonuc.reserve(ad.size());
    bool bosluk_bekliyor = false;
    for (size_t i = 0; i < ad.size();) {
        const auto b = static_cast<unsigned char>(ad[i]);
        // Bytes past the end read as 0, so a sequence cut off at the end matches no pattern and is
        // copied as ordinary bytes.
        const auto sonraki = [&](size_t k) { return i + k < ad.size() ? static_cast<unsigned char>(ad[i + k]) : 0u; };
        // Karakterin bayt uzunluğu ve türü (UTF-8): satır/sekme, atılacak, olağan.
        size_t uzunluk = 1;
        enum { Olagan, Satir, At } tur = Olagan;
        if (b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r') {
            tur = Satir;
        } else if (b < 0x20 || b == 0x7F) {
            tur = At;
        } else if (b == 0xC2 && sonraki(1) >= 0x80 && sonraki(1) <= 0x9F) {   // U+0080-U+009F
            uzunluk = 2;
            tur = sonraki(1) == 0x85 ? Satir : At;
        } else if (b == 0xE2 && ((sonraki(1) == 0x80 && sonraki(2) >= 0x8B && sonraki(2) <= 0x8F) ||   // U+200B-F
                                 (sonraki(1) == 0x80 && sonraki(2) >= 0xAA && sonraki(2) <= 0xAE) ||   // U+202A-E
                                 (sonraki(1) == 0x81 && sonraki(2) >= 0xA6 && sonraki(2) <= 0xA9))) {  // U+2066-9
            uzunluk = 3;
            tur = At;
        } else if (b == 0xEF && sonraki(1) == 0xBB && sonraki(2) == 0xBF) {   // U+FEFF
            uzunluk = 3;
            tur = At;
        } else if (b == 0xD8 && sonraki(1) == 0x9C) {   // U+061C
            uzunluk = 2;
            tur = At;
        }
        if (tur == Satir) {
            bosluk_bekliyor = true;
        } else if (tur == Olagan) {
            // The space is added only between two non-space characters, so "A\n B" becomes "A B".
            if (bosluk_bekliyor && !sonuc.empty() && sonuc.back() != ' ' && b != ' ') sonuc += ' ';
            bosluk_bekliyor = false;
            sonuc += static_cast<char>(b);
        }
        i += uzunluk;
    }
    return sonuc;
}

// Example: "10-B-x" gives (10, "B"), because only the text up to a second dash counts. The
// defaulted <=> compares seviye first, so 9-A sorts before 10-A.
SinifSiraAnahtari sinif_mantikli_sirala(std::string_view sinif_adi, bool kirpma) {
    const size_t tire = sinif_adi.find('-');
    if (tire != std::string_view::npos) {
        std::string ilk = kirpma ? kirp(sinif_adi.substr(0, tire)) : std::string(sinif_adi.substr(0, tire));
        std::string_view kalan = sinif_adi.substr(tire + 1);
        std::string_view ikinci = kalan.substr(0, kalan.find('-'));
        // Allowing at most 18 digits keeps stoll within range. An empty or longer first part falls
        // back to level 999.
        bool rakam = !ilk.empty() && ilk.size() <= 18;
        for (char c : ilk)
            if (c < '0' || c > '9') rakam = false;
        if (rakam) {
            return {std::stoll(ilk), turkce_siralama(kirpma ? kirp(ikinci) : std::string(ikinci))};
        }
    }
    return {999, turkce_siralama(sinif_adi)};
}
