// Ana pencerenin güncelleme bildirimi. Ana pencere açılıştan 3000 ms sonra
// "guncelleme_kontrolu" kancasını çağırır; bu kitaplık o kancayı takar ve
// aşağıdaki dört işlemi ana pencere (baglam.ana_pencere) üzerinde yürütür.
//
// Denetim, ana pencere görünür olduğunda ve ona ait başka bir üst düzey pencere
// (mesaj kutusu, içe aktarma ilerleme penceresi) açık değilken bir kez başlar;
// bildirim çalışma başına en çok bir kez gösterilir.
#pragma once

#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "servisler/surum_denetcisi/surum_denetcisi.h"

#include <QString>

#include <functional>
#include <string>

namespace guncelleme_bildirimi {

inline constexpr int BEKLEME_MS = 1000;

void guncelleme_kontrolunu_baslat(EkranBaglami& baglam);
void _guvenli_pop_up_tetikle(EkranBaglami& baglam, const QString& yeni_surum, bool zorunlu_mu, const QString& link,
                             const QString& notlar);
void guncelleme_bildirimi_goster(EkranBaglami& baglam, const QString& yeni_surum, bool zorunlu_mu,
                                 const QString& link, const QString& notlar);
void otomatik_guncellemeyi_baslat(EkranBaglami& baglam, const QString& link);

// Bildirimin metni ve başlığı (sürüm numarası metinde yer almaz).
QString bildirim_metni(bool zorunlu_mu, const QString& notlar);
QString bildirim_basligi(bool zorunlu_mu);

// Ana pencere şu an bildirime uygun mu: görünür, simge durumunda değil ve ona
// ait (üstü olmayan ya da üstü ana pencere olan) görünür bir pencere yok.
bool sessiz_an_mi(QWidget* ana_pencere);

// Testler için: denetçiyi değiştirme (boş: guncelleme_var_mi) ve süreç
// bayraklarını sıfırlama.
using Denetci = std::function<GuncellemeSonucu(const std::string& mevcut_surum)>;
void denetci_ayarla(Denetci denetci);
void bayraklari_sifirla();
bool denetim_basladi();
bool bildirim_gosterildi();

}  // namespace guncelleme_bildirimi
