/*
 * Makes Turkish-aware case-insensitive matching work by folding I, İ and ı to i, both in the
 * pattern and in a copy of the subject text, and then running QRegularExpression with the
 * case-insensitive and Unicode-property options. Each search method matches against the folded
 * copy but reads every capture from the unfolded text at the same UTF-16 offsets. This works
 * because folding replaces one code unit with exactly one code unit. donustur turns a Qt match
 * into an Eslesme with UTF-8 byte offsets. bol and degistir walk the global match iterator and
 * build the text between matches themselves.
 */
#include "platform/tr_regex/tr_regex.h"

namespace tr_regex {

namespace {

constexpr char16_t BUYUK_I_NOKTALI = 0x0130, KUCUK_I_NOKTASIZ = 0x0131;

bool i_turu(QChar c) {
    const char16_t u = c.unicode();
    // Lowercase i is not one of the three letters, so folding text that is already folded leaves
    // it unchanged.
    return u == u'I' || u == BUYUK_I_NOKTALI || u == KUCUK_I_NOKTASIZ;
}

// The QString is built from the view's explicit length, so the view does not need to be
// NUL-terminated.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Desendeki I/İ/ı harflerini i yapar; kaçış dizilerine, özellik adlarına
// (\p{..}) ve grup adlarına dokunmaz.
QString deseni_katla(const QString& d) {
    // Pattern text outside escapes and group names is copied one unit at a time, with I, İ and ı
    // changed to i; the output is at most as long as the input.
    QString s;
    s.reserve(d.size());
    const qsizetype n = d.size();
    // Copies from the opening character at i through the first closing character and leaves i on
    // the closer, so the outer loop's ++i steps past it; if there is no closer it copies to the
    // end and leaves i equal to n.
    auto kapanisa_kadar = [&](qsizetype& i, QChar kapanis) {   // d[i] açılış; kapanış dahil kopyala
        while (i < n) {
            s += d[i];
            if (d[i] == kapanis) return;
            ++i;
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = d[i];
        // A backslash and the character after it are always copied unfolded, so the letter of an
        // escape is never changed to i.
        if (c == u'\\' && i + 1 < n) {
            s += c;
            const QChar k = d[++i];
            s += k;
            if (i + 1 < n) {
                const QChar a = d[i + 1];
                // For \p{..}, \P{..}, \N{..}, \x{..}, \o{..}, \g{..} and \k{..} the braced body is
                // copied verbatim, so a name such as \k{Isim} still refers to the group defined as
                // Isim.
                if ((k == u'p' || k == u'P' || k == u'N' || k == u'x' || k == u'o' || k == u'g' || k == u'k') &&
                    a == u'{') {
                    ++i;
                    kapanisa_kadar(i, u'}');
                } else if ((k == u'g' || k == u'k') && a == u'<') {
                    ++i;
                    kapanisa_kadar(i, u'>');
                } else if ((k == u'g' || k == u'k') && a == u'\'') {
                    ++i;
                    // The opening quote is copied first because it equals the closer, and
                    // kapanisa_kadar would otherwise stop on it at once.
                    s += d[i++];
                    kapanisa_kadar(i, u'\'');
                }
            }
            continue;
        }
        // A group-name construct is copied with its name unfolded, so that definitions and
        // references of a name stay spelled the same way.
        if (c == u'(' && i + 2 < n && d[i + 1] == u'?') {
            // (?<ad> (?P<ad> (?'ad' (?P=ad) (?P>ad): adlar katlanmaz
            qsizetype j = i + 2;
            QChar kapanis;
            // (?P< closes at >, while (?P= and (?P> close at the closing parenthesis; j is moved
            // onto the <, = or > character.
            if (d[j] == u'P' && j + 1 < n && (d[j + 1] == u'<' || d[j + 1] == u'=' || d[j + 1] == u'>')) {
                kapanis = d[j + 1] == u'<' ? u'>' : u')';
                j += 1;
            } else if (d[j] == u'<' && j + 1 < n && d[j + 1] != u'=' && d[j + 1] != u'!') {
                kapanis = u'>';
            } else if (d[j] == u'\'') {
                kapanis = u'\'';
            }
            if (!kapanis.isNull()) {
                while (i < j) s += d[i++];
                s += d[i++];   // < = > ya da '
                kapanisa_kadar(i, kapanis);
                continue;
            }
        }
        s += i_turu(c) ? QChar(u'i') : c;
    }
    return s;
}

// Gives the UTF-8 length of the first konum UTF-16 units, which is that position's byte offset;
// for "ışık", position 1 gives 2 because ı takes two UTF-8 bytes.
size_t bayt(const QString& metin, qsizetype konum) {
    return static_cast<size_t>(QStringView(metin).left(konum).toUtf8().size());
}

Eslesme donustur(const QRegularExpressionMatch& m, const QString& ozgun) {
    Eslesme e;
    // lastCapturedIndex only reaches the highest group that took part, while captureCount sizes
    // the vector so that trailing unmatched groups still appear as nullopt.
    const int grup_sayisi = m.lastCapturedIndex();
    const int toplam = m.regularExpression().captureCount();
    e.gruplar.resize(static_cast<size_t>(toplam) + 1);
    for (int i = 0; i <= grup_sayisi; ++i) {
        const qsizetype b = m.capturedStart(i);
        if (b < 0) continue;
        // Offsets taken from the folded text are valid in ozgun because folding keeps the UTF-16
        // length, so captures come back with their original letters.
        e.gruplar[static_cast<size_t>(i)] = ozgun.mid(b, m.capturedLength(i)).toStdString();
    }
    e.bas = bayt(ozgun, m.capturedStart(0));
    // son is bas plus the UTF-8 byte length of the whole match, so substr(bas, son - bas) on the
    // UTF-8 input gives back the matched text.
    e.son = e.bas + e.gruplar[0]->size();
    return e;
}

}  // namespace

QString i_katla(const QString& metin) {
    QString s = metin;
    // Each replacement swaps one UTF-16 unit for one other unit, which is what lets match offsets
    // found in the folded copy be applied to the original.
    for (QChar& c : s)
        if (i_turu(c)) c = QChar(u'i');
    return s;
}

Desen::Desen(std::string_view desen, Kip kip) : kip_(kip) {
    // The Unicode-properties option is set in both modes, so \w, \d, \s and \b follow Unicode
    // rules in each of them.
    QRegularExpression::PatternOptions secenek = QRegularExpression::UseUnicodePropertiesOption;
    QString d = q(desen);
    if (kip == Kip::TurkceHarfDuyarsiz) {
        secenek |= QRegularExpression::CaseInsensitiveOption;
        d = deseni_katla(d);
    }
    re_ = QRegularExpression(d, secenek);
    // An invalid pattern throws during construction, so every Desen object that exists holds a
    // valid expression.
    if (!re_.isValid())
        throw DesenHatasi("Geçersiz düzenli ifade: " + std::string(desen) + " (" + re_.errorString().toStdString() + ")");
    // Compiles the expression now instead of on the first match.
    re_.optimize();
}

std::optional<Eslesme> Desen::ara(std::string_view metin) const {
    const QString ozgun = q(metin);
    // Only the copy that is searched gets folded; donustur receives ozgun, so the results carry
    // the original letters.
    const QRegularExpressionMatch m = re_.match(kip_ == Kip::TurkceHarfDuyarsiz ? i_katla(ozgun) : ozgun);
    if (!m.hasMatch()) return std::nullopt;
    return donustur(m, ozgun);
}

std::optional<Eslesme> Desen::bastan(std::string_view metin) const {
    const QString ozgun = q(metin);
    // AnchorAtOffsetMatchOption with offset 0 requires the match to start at the first character,
    // without changing the pattern.
    const QRegularExpressionMatch m = re_.match(kip_ == Kip::TurkceHarfDuyarsiz ? i_katla(ozgun) : ozgun, 0,
                                                QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) return std::nullopt;
    return donustur(m, ozgun);
}

std::vector<Eslesme> Desen::hepsi(std::string_view metin) const {
    const QString ozgun = q(metin);
    std::vector<Eslesme> sonuc;
    auto it = re_.globalMatch(kip_ == Kip::TurkceHarfDuyarsiz ? i_katla(ozgun) : ozgun);
    while (it.hasNext()) sonuc.push_back(donustur(it.next(), ozgun));
    return sonuc;
}

std::vector<std::string> Desen::bol(std::string_view metin, int en_fazla) const {
    const QString ozgun = q(metin);
    std::vector<std::string> parcalar;
    qsizetype onceki = 0;
    int sayi = 0;
    auto it = re_.globalMatch(kip_ == Kip::TurkceHarfDuyarsiz ? i_katla(ozgun) : ozgun);
    // en_fazla of zero or less means no limit; with en_fazla 1, the text "a,b,c" and the pattern
    // "," give "a" and "b,c".
    while (it.hasNext() && (en_fazla <= 0 || sayi < en_fazla)) {
        const QRegularExpressionMatch m = it.next();
        // Each piece is the text between the end of the previous match and the start of this one;
        // the matched text itself is dropped.
        parcalar.push_back(ozgun.mid(onceki, m.capturedStart(0) - onceki).toStdString());
        onceki = m.capturedEnd(0);
        ++sayi;
    }
    // The remainder after the last match used is always added, so n splits give n + 1 pieces, and
    // a text with no match comes back whole.
    parcalar.push_back(ozgun.mid(onceki).toStdString());
    return parcalar;
}

std::string Desen::degistir(std::string_view metin, std::string_view yerine, int en_fazla) const {
    const QString ozgun = q(metin);
    const QString y = q(yerine);
    QString sonuc;
    qsizetype onceki = 0;
    int sayi = 0;
    auto it = re_.globalMatch(kip_ == Kip::TurkceHarfDuyarsiz ? i_katla(ozgun) : ozgun);
    while (it.hasNext() && (en_fazla <= 0 || sayi < en_fazla)) {
        const QRegularExpressionMatch m = it.next();
        sonuc += QStringView(ozgun).mid(onceki, m.capturedStart(0) - onceki);
        for (qsizetype i = 0; i < y.size(); ++i) {
            int grup = -1;
            // \0 is not a reference and stays literal; \1..\9 take a single digit, so \12 means
            // group 1 followed by a literal 2.
            if (y[i] == u'\\' && i + 1 < y.size() && y[i + 1].isDigit() && y[i + 1] != u'0') {
                grup = y[i + 1].digitValue();
                i += 1;
            } else if (y[i] == u'\\' && i + 2 < y.size() && y[i + 1] == u'g' && y[i + 2] == u'<') {
                // \g<n> needs a numeric name and a closing >; if either is missing, the backslash
                // is copied literally and scanning goes on from the next character.
                const qsizetype kapanis = y.indexOf(u'>', i + 3);
                bool tamam = false;
                const int n = kapanis > 0 ? y.mid(i + 3, kapanis - i - 3).toInt(&tamam) : -1;
                if (tamam) {
                    grup = n;
                    i = kapanis;
                }
            }
            if (grup < 0) {
                sonuc += y[i];
            } else if (grup <= re_.captureCount()) {
                const qsizetype b = m.capturedStart(grup);
                if (b >= 0) sonuc += QStringView(ozgun).mid(b, m.capturedLength(grup));
            } else {
                throw DesenHatasi("Geçersiz grup göndermesi: " + std::string(yerine));
            }
        }
        onceki = m.capturedEnd(0);
        ++sayi;
    }
    // The text after the last replaced match, or the whole text when there is no match, is copied
    // unchanged.
    sonuc += QStringView(ozgun).mid(onceki);
    return sonuc.toStdString();
}

}  // namespace tr_regex
