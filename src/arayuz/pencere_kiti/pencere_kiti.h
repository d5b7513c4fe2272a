// Pencere kitinin tamamı: palet, tema, temalı pencere, mesaj kutusu, glif
// simgeleri, kaynak yolu, bildirim ve ilerleme penceresi.
#pragma once

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/baslik_cubugu.h"
#include "arayuz/pencere_kiti/dosya_secici.h"
#include "arayuz/pencere_kiti/girdisiz_olaylar.h"
#include "arayuz/pencere_kiti/ikon_uret.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/is_kilidi.h"
#include "arayuz/pencere_kiti/kaynak_yolu.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/qt_turkcesi.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/renkler/renkler.h"
