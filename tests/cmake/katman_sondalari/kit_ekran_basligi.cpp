// Pencere kiti ya da tetik bir ekranın başlığını kullanmaya kalkar: derlenmemeli.
#include "ui/ana_pano/ana_pano_ekrani.h"

void sonda(AnaPanoEkrani* pano) { pano->durumu_analiz_et(); }
