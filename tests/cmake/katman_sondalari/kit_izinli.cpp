// Denetim: kit ve tetikler paleti, ekran kaydını ve mesaj kutusunu kullanır.
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/renkler/renkler.h"

bool sonda(EkranBaglami& b) { return tanimlama_panosu(b.tanimlama_panosu) != nullptr; }
