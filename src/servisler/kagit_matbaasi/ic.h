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

// Birleşik belge (qpdf). Her şablon dosyası çalışmada bir kez ayrıştırılır;
// içeriği, yazı yüzleri ve resimleri dosyaya bir kez yazılır, her öğrencinin
// kâğıdı onlara başvurur ve yalnız kendi üst baskısını ekler. Kaynak
// belgeler yazılana kadar canlı tutulur.
class Birlestirici {
public:
    Birlestirici();
    ~Birlestirici();
    Birlestirici(const Birlestirici&) = delete;
    Birlestirici& operator=(const Birlestirici&) = delete;

    struct Sablon;
    // Şablonun (okuma_sureci::sablonu_denetle'nin döndürdüğü denetlenmiş
    // baytlar; `ad` hata iletileri için) bütün sayfalarını değişmemiş kopya
    // olarak ekler. Dönen şablon kâğıtlar için kullanılır. Baytları daha önce
    // eklenen bir şablonunkiyle aynıysa dosyanın nesneleri yeniden yazılmaz:
    // kopya bloğu ve kâğıtlar onunkileri paylaşır.
    std::shared_ptr<Sablon> sablon_kopyasi_ekle(const QByteArray& pdf, const std::string& ad);
    static int sablon_sayfa_sayisi(const Sablon& sablon);
    // Şablonun ilk sayfasının (media box) genişliği ve yüksekliği.
    static void sablon_olcusu(const Sablon& sablon, double& g, double& h);
    // İlk sayfanın görünen halinin (pdf_okuma::gorunen_sayfa: kırpma kutusu,
    // dönüşüyle) eni ve boyu: kâğıdın üst baskısı bu ölçüdedir.
    static void gorunen_olcu(const Sablon& sablon, double& en, double& boy);
    // Bellekteki PDF'in bütün sayfalarını ekler; sayfa sayısını döndürür.
    int bellek_ekle(const QByteArray& pdf);
    void bos_sayfa(double g, double h);
    // Bir öğrencinin kâğıdı: şablonun ilk sayfası, üstüne `ust_baski` (tek
    // sayfalık, gorunen_olcu ölçüsünde PDF; yoksa baskısız) sayfanın görünen
    // halini kaplayacak ve dik okunacak biçimde, ardından kalan sayfalar.
    // Sayfalar şablonun bir kez yazılan içeriğini çizer. Şablonun sayfa
    // sayısını döndürür.
    int kagit_ekle(Sablon& sablon, const QByteArray* ust_baski);
    int sayfa_sayisi() const;
    // Belgeyi bellekte ikinci bir kopyası kurulmadan `yol`a yazar
    // (pdf::dosyaya_guvenle_yaz: geçici dosya + yeniden adlandırma).
    void yaz(const std::string& yol);

private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

}  // namespace kagit
