// kagit_matbaasi iç parçaları: yoklama çizelgesi ve qpdf birleştiricisi.
#pragma once

#include "servisler/belge_basimevi/uretici_ortak.h"
#include "servisler/kagit_matbaasi/kagit_matbaasi.h"

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

namespace kagit {

// Kısaltma: belge üreticileriyle aynı kural.
using uretici::kisalt;

struct CizelgeGirdisi {
    std::string salon;
    std::vector<std::pair<std::string, const KayitliOgrenci*>> koltuklar;   // (kod, öğrenci) koltuk sırasıyla
    std::string gozetmen;                                              // yoksa "BOŞ (Görevli Yok)"
    std::string okul_muduru;                                           // yoksa 32 nokta
    BaslikDegerleri baslik;
};

// Bir salonun yoklama çizelgesi, bellekte PDF. `sayfa_sayisi` doldurulur.
QByteArray yoklama_cizelgesi(const CizelgeGirdisi& g, const PdfFontlari& f, int& sayfa_sayisi);

// Birleşik belge (qpdf). Kaynak belgeler yazılana kadar canlı tutulur.
class Birlestirici {
public:
    Birlestirici();
    ~Birlestirici();
    Birlestirici(const Birlestirici&) = delete;
    Birlestirici& operator=(const Birlestirici&) = delete;

    // Şablonun (okuma_sureci::sablonu_denetle'nin döndürdüğü denetlenmiş
    // baytlar; `ad` hata iletileri için) bütün sayfalarını ekler; sayfa
    // sayısı ve ilk sayfanın ölçüsünü döndürür.
    int sablon_kopyasi_ekle(const QByteArray& pdf, const std::string& ad, double& ilk_g, double& ilk_h);
    // Bellekteki PDF'in bütün sayfalarını ekler; sayfa sayısını döndürür.
    int bellek_ekle(const QByteArray& pdf);
    void bos_sayfa(double g, double h);
    // `sablon_ac` şablonu yeniden açar ve ilk sayfasının ölçüsünü verir;
    // `kagit_ekle` o kopyanın ilk sayfasına `ust_baski`yı (tek sayfalık PDF,
    // yoksa baskısız) basıp ekler, ardından kalan sayfaları ekler; şablonun
    // sayfa sayısını döndürür.
    struct Sablon;
    std::shared_ptr<Sablon> sablon_ac(const QByteArray& pdf, const std::string& ad, double& g, double& h);
    int kagit_ekle(const std::shared_ptr<Sablon>& sablon, const QByteArray* ust_baski);
    int sayfa_sayisi() const;
    QByteArray yaz();

private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

}  // namespace kagit
