// Güncelleme denetiminin libFuzzer hedefi. Denetim ağdan tek bir cevap
// okur; bu hedefte cevabı aynı süreçteki yerel bir HTTP sunucusu verir:
// girdinin ilk satırı çalışan sürüm, geri kalanı (200 durumlu) cevabın
// gövdesidir. Denetim kodu olduğu gibi çalışır (istek, JSON, sürüm
// karşılaştırması); yalnız kurulum ayarları (uç nokta adresi), veritabanı
// ayarları ve masaüstü açıcısı hedefin içindeki küçük taklitlerdir.
// Ayrıca sürüm metinlerinin sayılara ayrılması ve karşılaştırılması doğrudan
// sınanır. Çökme, bellek hatası, tanımsız davranış ya da sözleşmeye aykırı
// sonuç (yeni olmayan sürümü yeni sayan, "yok" cevabında alan dolduran)
// bulgudur.
#include "platform/masaustu/masaustu.h"
#include "servisler/surum_denetcisi/surum_denetcisi.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* MAGAZA_LINKI = "ms-windows-store://pdp/?productid=FUZZ";

QByteArray govde;                       // bu çalışmanın cevap gövdesi
std::string uc_nokta;                   // http://127.0.0.1:<port>/surum
std::vector<QTcpSocket*> baglantilar;   // bu çalışmada açılanlar

// Her bağlantıya isteğin başlıkları bitince cevabı yazar ve kapatır.
void cevapla(QTcpSocket* s) {
    QByteArray* gelen = new QByteArray;
    QObject::connect(s, &QObject::destroyed, [gelen] { delete gelen; });
    QObject::connect(s, &QTcpSocket::readyRead, s, [s, gelen] {
        gelen->append(s->readAll());
        if (!gelen->contains("\r\n\r\n") || s->property("yanitlandi").toBool()) return;
        s->setProperty("yanitlandi", true);
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(govde.size()) + "\r\n\r\n");
        s->write(govde);
        s->disconnectFromHost();
    });
}

QTcpServer* sunucu() {
    static QTcpServer* s = [] {
        auto* t = new QTcpServer;
        if (!t->listen(QHostAddress::LocalHost, 0)) __builtin_trap();
        QObject::connect(t, &QTcpServer::newConnection, t, [t] {
            while (QTcpSocket* b = t->nextPendingConnection()) {
                b->setParent(nullptr);
                baglantilar.push_back(b);
                cevapla(b);
            }
        });
        uc_nokta = "http://127.0.0.1:" + std::to_string(t->serverPort()) + "/surum";
        return t;
    }();
    return s;
}

void surum_denetle(const std::string& a, const std::string& b) {
    for (long long p : surum_parcala(a))
        if (p < 0) __builtin_trap();
    if (surum_daha_yeni(a, a)) __builtin_trap();
    if (surum_daha_yeni(a, b) && surum_daha_yeni(b, a)) __builtin_trap();
}

}  // namespace

// --- taklitler: kurulum ayarları, veritabanı ayarları, masaüstü ---------------

namespace kurulum {
std::string oku(const std::string& anahtar, const std::string& varsayilan) {
    if (anahtar == GUNCELLEME_ADRESI) return uc_nokta;
    if (anahtar == GUNCELLEME_API_ANAHTARI) return "fuzz-api-anahtari";
    if (anahtar == MAGAZA_UYGULAMA_LINKI) return MAGAZA_LINKI;
    return varsayilan;
}
}  // namespace kurulum

void ayar_kaydet(const std::string&, const std::string&) {}

namespace masaustu {
bool adres_ac(const QString&) { return false; }
}  // namespace masaustu

// -----------------------------------------------------------------------------

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication uygulama(*argc, *argv);
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    surum_denetcisi::zaman_asimi_ayarla(8000);   // yavaş makinede de cevap yetişir
    std::cout.rdbuf(nullptr);   // denetimin tanı satırları susturulur
    sunucu();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boyut) {
    const std::string girdi(reinterpret_cast<const char*>(veri), boyut);
    const size_t satir = girdi.find('\n');
    const std::string mevcut = satir == std::string::npos ? "1.0.2.0" : girdi.substr(0, satir);
    const std::string cevap = satir == std::string::npos ? girdi : girdi.substr(satir + 1);
    surum_denetle(mevcut, cevap);

    govde = QByteArray::fromStdString(cevap);
    const GuncellemeSonucu s = guncelleme_var_mi(mevcut);
    if (s.link != MAGAZA_LINKI) __builtin_trap();
    if (s.var_mi) {
        if (!surum_daha_yeni(s.surum, mevcut)) __builtin_trap();
    } else if (s.surum != mevcut || s.zorunlu || !s.notlar.empty()) {
        __builtin_trap();
    }
    // Cevap gerçekten sunulmuş olmalı (yoksa hedef bir şey sınamıyordur).
    bool sunuldu = false;
    for (QTcpSocket* b : baglantilar) sunuldu = sunuldu || b->property("yanitlandi").toBool();
    if (!sunuldu) __builtin_trap();
    for (QTcpSocket* b : baglantilar) delete b;
    baglantilar.clear();
    return 0;
}
