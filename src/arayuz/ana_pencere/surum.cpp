#include "arayuz/ana_pencere/surum.h"
