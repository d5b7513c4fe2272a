// Zelvo Tovalin Sınav Dağıtım Sistemi — giriş noktası.
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QCoreApplication>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        kayit_merkezi_yukle();
        kurulum::hazirla();
        veritabanini_hazirla();
    } catch (const std::exception& e) {
        std::cerr << "Başlatma hatası: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
