// Masaüstü açıcıları. Windows'taki "ilişkili programla aç" ve varsayılan
// tarayıcı çağrılarının yerine geçer: Linux'ta masaüstünün URL işleyicisi
// (QDesktopServices, o da olmazsa xdg-open bir argüman listesiyle).
// Testler açıcıyı değiştirip açılmak istenen adresi gözler.
#pragma once

#include <QString>
#include <functional>

namespace masaustu {

// Açıcı: adres (URL metni) alır, açabildiyse true döner.
using Acici = std::function<bool(const QString& adres)>;

// Bütün açma istekleri buradan geçer; boş verilirse gerçek açıcıya döner.
void acici_ayarla(Acici acici);

// Web ya da mailto: bağlantısı, mağaza bağlantısı vb.
bool adres_ac(const QString& adres);
// Yerel dosya (PDF, klasör): ilişkili programla.
bool dosya_ac(const QString& yol);

}  // namespace masaustu
