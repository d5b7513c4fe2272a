// Görünüm teması: uygulama paleti + uygulama çapında stil sayfası, açık/koyu
// geçişi ve ortak yazı tipi/buton stili yardımcıları.
//
// Qt 6.4'te kendiliğinden açık/koyu geçişi yoktur; temayi_uygula() paleti ve
// stil sayfasını QApplication'a uygular, ardından renkler::gorunum_ayarla() ile
// renk çiftlerini izleyen widget'lara haber verir.
#pragma once

#include "ui/renkler/renkler.h"

#include <QFont>
#include <QPalette>
#include <QString>

namespace kit {

using renkler::Gorunum;

// Paleti ve stil sayfasını uygulama çapında uygular, yazı tiplerini yükler ve
// görünüm modunu `g` yapar. QApplication yoksa yalnız modu değiştirir.
void temayi_uygula(Gorunum g);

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

// Arimo yazı tiplerini kaynak klasöründen yükler ve "Arial" adını Arimo'ya,
// "Times New Roman"ı Tinos'a yönlendirir. Birden çok çağrı zararsızdır.
void yazi_tiplerini_yukle();

// Piksel boyutlu yazı tipi (aile varsayılanı "Arial").
QFont yazi_tipi(int piksel, bool kalin = false, bool italik = false,
                const QString& aile = QStringLiteral("Arial"));

// Dolgulu, yuvarlak köşeli buton stil sayfası (":hover" ile birlikte).
// `yazi_piksel` > 0 ise yazı boyutunu ve kalınlığını da yazar.
QString buton_stili(const QString& dolgu, const QString& hover,
                    const QString& yazi_rengi = QStringLiteral("white"), int kose = 6,
                    int yazi_piksel = 0, bool kalin = true);

}  // namespace kit
