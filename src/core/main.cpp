// Zelvo Tovalin Sınav Dağıtım Sistemi — giriş noktası.
#include "core/baslangic.h"

int main(int argc, char** argv) { return programi_calistir(argc, argv); }
