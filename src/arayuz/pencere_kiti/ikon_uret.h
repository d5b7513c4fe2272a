// Glif simgeleri: Segoe MDL2 Assets kod noktalarını açık ve koyu görünüm için
// iki saydam kare resme çizer.
//
// Linux'ta Segoe yoktur: kullanılan her kod noktası bir tablo ile Material
// Icons (fonts-material-design-icons-iconfont) glifine, o yoksa Symbola /
// DejaVu'daki bir Unicode simgesine eşlenir; hiçbiri yoksa sade bir şekil
// çizilir. "segmdl2.ttf" bulunursa doğrudan o kullanılır. Font eksikliği asla
// çökme sebebi değildir.
#pragma once

#include "arayuz/renkler/renkler.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <vector>

class QAbstractButton;
class QLabel;

// Açık ve koyu görünüm için iki resim; gösterilen boyut `boyut` x `boyut`.
struct IkiModluResim {
    QImage acik;
    QImage koyu;
    int boyut = 0;

    bool bos() const { return acik.isNull(); }
    const QImage& resim(renkler::Gorunum g) const { return g == renkler::Gorunum::Acik ? acik : koyu; }
    const QImage& aktif() const { return resim(renkler::gorunum()); }
    QPixmap pixmap() const { return QPixmap::fromImage(aktif()); }
    QIcon ikon() const { return QIcon(pixmap()); }
};

// Tek renk (iki resim için aynı) ya da (açık, koyu) çifti.
struct IkonRengi {
    QColor acik;
    QColor koyu;

    IkonRengi(const char* r = "white") : acik(QString::fromUtf8(r)), koyu(acik) {}
    IkonRengi(const QString& r) : acik(r), koyu(acik) {}
    IkonRengi(const QColor& r) : acik(r), koyu(r) {}
    IkonRengi(const QColor& a, const QColor& k) : acik(a), koyu(k) {}
    IkonRengi(const renkler::RenkCifti& c)
        : acik(renkler::renk(c, renkler::Gorunum::Acik)), koyu(renkler::renk(c, renkler::Gorunum::Koyu)) {}
};

// `ikon_kodu`: glif metni (ör. QString(QChar(0xE713))); `font_boyutu` piksel.
// İki RGBA resim, tamamen saydam beyazla dolu, glif ortada.
IkiModluResim ikon_uret(const QString& ikon_kodu, int font_boyutu = 18, int resim_boyutu = 24,
                        const IkonRengi& renk = IkonRengi());

namespace kit {

// Resmi butona / etikete koyar ve görünüm değişince doğru resme geçirir.
void ikonu_bagla(QAbstractButton* buton, const IkiModluResim& resim);
void resmi_bagla(QLabel* etiket, const IkiModluResim& resim);

// Hangi kaynağın çizdiği (testler ve tanılama için).
enum class IkonKaynagi { Segoe, Material, Sembol, Sekil };

struct IkonEslemesi {
    char16_t segoe;     // Segoe MDL2 Assets kod noktası
    char16_t material;  // Material Icons kod noktası
    char32_t sembol;    // Symbola / DejaVu'daki Unicode karşılığı
    const char* anlam;
};

// Programda kullanılan bütün kod noktalarının eşleme tablosu.
const std::vector<IkonEslemesi>& ikon_eslemeleri();

// `ikon_kodu` şu an hangi kaynakla çizilir.
IkonKaynagi ikon_kaynagi(const QString& ikon_kodu);

}  // namespace kit
