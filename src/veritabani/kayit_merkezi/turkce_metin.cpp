#include "veritabani/kayit_merkezi/turkce_metin.h"

#include <QString>

namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void hepsini_degistir(std::string& s, std::string_view eski, std::string_view yeni) {
    size_t konum = 0;
    while ((konum = s.find(eski, konum)) != std::string::npos) {
        s.replace(konum, eski.size(), yeni);
        konum += yeni.size();
    }
}

}  // namespace

std::string tr_upper(std::string_view metin) {
    QString s = q(metin);
    s.replace(QChar(u'i'), QChar(0x0130));
    s.replace(QChar(0x0131), QChar(u'I'));
    return s.toUpper().toStdString();
}

std::string tr_upper(long long sayi) { return tr_upper(std::to_string(sayi)); }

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

std::string turkce_siralama(long long sayi) {
    if (sayi == 0) return {};
    return turkce_siralama(std::to_string(sayi));
}

std::string sade_upper(std::string_view metin) { return q(metin).toUpper().toStdString(); }
std::string sade_lower(std::string_view metin) { return q(metin).toLower().toStdString(); }
std::string kirp(std::string_view metin) { return q(metin).trimmed().toStdString(); }
