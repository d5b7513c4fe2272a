#include "servisler/yerlesim_cekirdegi/yerlesim_modelleri.h"
