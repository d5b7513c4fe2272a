// Kit içi: kurulu test kancalarına erişim (yalnız kitin kendi dosyaları için).
#pragma once

#include "arayuz/pencere_kiti/test_kancalari.h"

namespace kit::test::ic {
MesajKancasi& mesaj();
UcluSoruKancasi& uclu();
UyariKancasi& uyari();
IlerlemeKancasi& ilerleme();
DosyaSeciciKancasi& dosya_secici();
}  // namespace kit::test::ic
