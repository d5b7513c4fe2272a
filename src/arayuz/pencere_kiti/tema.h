// Görünüm teması: uygulama paleti + uygulama çapında stil sayfası, açık/koyu
// geçişi ve ortak yazı tipi/buton stili yardımcıları.
//
// Qt 6.4'te kendiliğinden açık/koyu geçişi yoktur; temayi_uygula() paleti ve
// stil sayfasını QApplication'a uygular, ardından renkler::gorunum_ayarla() ile
// renk çiftlerini izleyen widget'lara haber verir.
#pragma once

#include "arayuz/renkler/renkler.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

using renkler::Gorunum;

// Paleti ve stil sayfasını uygulama çapında uygular, yazı tiplerini yükler ve
// görünüm modunu `g` yapar. QApplication yoksa yalnız modu değiştirir.
void temayi_uygula(Gorunum g);
// Bu QApplication'a temayi_uygula ile en son uygulanan ve hâlâ geçerli olan
// görünüm (uygulanmadıysa ya da mod sonradan başka yoldan değiştiyse boş).
// Aynı görünümü yeniden uygulamak var olan bütün widget'ları yeniden
// biçimlendirir; bunu gerektirmeyen çağıran önce buna bakar.
std::optional<Gorunum> uygulanan_gorunum();

// Ana pencerenin ve destek ekranının kullandığı geçiş: "Açık Tema" açık
// görünüme, başka her değer koyu görünüme geçirir. Ayarı kaydetmez (kayıt,
// seçimi yapan ekranın işidir). Açık olan pencerelerin başlık çubukları
// eski renklerinde kalır.
void gorunum_degistir(const QString& tema_tercihi);

// `tema_tercihi` ayarının değerinden görünüm: yalnız "Açık Tema" açıktır.
Gorunum tema_tercihinden_gorunum(const QString& tema_tercihi);

// Uygulanacak palet ve stil sayfası (test edilebilsin diye ayrı).
QPalette uygulama_paleti(Gorunum g);
QString uygulama_stil_sayfasi(Gorunum g);

// Programın yazı tipleri kaynak klasöründen (assets/) yüklenir, sistemde
// hangi yazı tiplerinin kurulu olduğuna bakılmaz: "Arial" yerine Arimo,
// "Times New Roman" yerine Tinos çizilir; bunlarda olmayan sembol ve emojiler
// önce renkli emoji yazı tipinden (Noto Color Emoji), sonra Symbola'dan gelir.
// Uygulamanın varsayılan yazı tipi de bu dizidir (12 px Arimo), böylece yazı
// tipi verilmemiş widget'lar da aynı yazıyla çizilir. Birden çok çağrı zararsızdır.
void yazi_tiplerini_yukle();

// Bir aile adının (ör. "Arial") çizimde kullanılan aile dizisi: karşılığı olan
// serbest yazı tipi, ardından emoji ve sembol yazı tipleri.
QStringList yazi_aileleri(const QString& aile = QStringLiteral("Arial"));
// Aynı dizi, stil sayfasının "font-family" değeri olarak.
QString yazi_ailesi_css(const QString& aile = QStringLiteral("Arial"));
// Renkli emoji yazı tipinin ailesi.
QString emoji_ailesi();

// Piksel boyutlu yazı tipi (aile varsayılanı "Arial"; aile dizisi yukarıdaki gibi).
QFont yazi_tipi(int piksel, bool kalin = false, bool italik = false,
                const QString& aile = QStringLiteral("Arial"));

// Etikete metin koyar. Emoji olarak çizilmesi istenen bir sembolün (ardından
// U+FE0F gelen karakter, ör. "ℹ️") karakteri etiketin yazı tipinde de varsa Qt
// onu düz bir harf gibi çizer ("ℹ" Arimo'da "i" olur); böyle bir sembol
// içeren metin, sembol renkli emoji yazı tipiyle çizilsin diye zengin metin
// olarak konur. Başka her metin düz metin olarak kalır.
void sembollu_metin_ayarla(QLabel* etiket, const QString& metin);

// Dolgulu, yuvarlak köşeli buton stil sayfası (":hover" ile birlikte).
// `yazi_piksel` > 0 ise yazı boyutunu ve kalınlığını da yazar.
QString buton_stili(const QString& dolgu, const QString& hover,
                    const QString& yazi_rengi = QStringLiteral("white"), int kose = 6,
                    int yazi_piksel = 0, bool kalin = true);

}  // namespace kit
