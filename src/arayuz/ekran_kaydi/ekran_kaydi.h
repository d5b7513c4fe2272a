// Ekran kaydı: her ekran kitaplığı kendini bir gezinme anahtarıyla kaydeder;
// ana pencere ekranı bu anahtarla kurar. Böylece ekranlar ana pencereyi,
// ana pencere de ekranların sınıflarını bilmek zorunda kalmaz.
//
// Kayıt, kitaplığın yüklenmesinde çalışan durağan bir nesneyle yapılır:
//
//   static const bool kayit = ekran_kaydet("ogrenci", [](QWidget* master, EkranBaglami&) {
//       return new OgrenciYonetimEkrani(master);
//   });
#pragma once

#include "modeller/sinif_modelleri.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// Tanımlamalar ekranının içe aktarma tetiklerine sunduğu arayüz: tetik bir
// içe aktarmadan sonra ekranı yalnız bununla tazeler; ekranın sınıfını,
// alanlarını ya da işlevlerinin adlarını bilmez. Ekran kurulunca kendini
// EkranBaglami::tanimlama_panosu'na kaydeder.
class TanimlamaPanosu {
public:
    virtual ~TanimlamaPanosu() = default;
    // Durum kartlarını veritabanından yeniden sayar.
    virtual void kartlari_yenile() = 0;
    // İl ve okul adı alanlarını kayıtlı ayarlardan yeniden doldurur (yazılıp
    // kaydedilmemiş metin gider).
    virtual void kimlik_alanlarini_yenile() = 0;
};

// Ana pencerenin ekranlara açtığı işlemler ve alanlar.
struct EkranBaglami {
    QWidget* ana_pencere = nullptr;            // TovalinArayuz
    QWidget* sol_panel = nullptr;              // gezinme çubuğu (tam ekran modu gizler)
    QWidget* ana_icerik = nullptr;             // içerik çerçevesi
    std::optional<SalonPlan>* mevcut_salon = nullptr;   // salon tasarımcısına verilen plan
    // Açılışta ana pencere ve tanımlamalar ekranı, veritabanının kilidi
    // açılırken kurulur: false iken kurulan tanımlamalar ekranı veritabanını
    // okumaz; kayıtlı değerlerini pencere, veritabanı hazır olunca yükletir.
    bool veritabani_hazir = true;

    // Dashboard'un çağırdığı içe aktarma tetikleri ve gezinme.
    std::function<void()> eokul_tetikle;         // öğrenci listesi içe aktarma
    std::function<void()> sinif_ders_tetikle;    // sınıf ders programı içe aktarma
    std::function<void(const std::string&)> ekrana_git;   // anahtarla ekran değiştir
    std::function<void()> guncelleme_kontrolu;   // ana pencerenin güncelleme bildirimi
    // Programı kapatır (çıkış adımları çalışır) ve verilen kodla biter.
    std::function<void(int)> programi_bitir;
    // İçerik çerçevesinin kenar boşluğu (tam ekran modu 0 ve 20 arasında değiştirir).
    std::function<void(int)> icerik_boslugu_ayarla;
    // Son kurulan tanımlamalar ekranı (TanimlamaPanosu'nu uygulayan Qt nesnesi);
    // ekran yıkılınca kendiliğinden boşalır.
    QPointer<QObject> tanimlama_panosu;
};

// Kayıtlı tanımlamalar ekranı hâlâ varsa arayüzü; yoksa nullptr.
TanimlamaPanosu* tanimlama_panosu(const QPointer<QObject>& kayit);

using EkranUretici = std::function<QWidget*(QWidget* master, EkranBaglami& baglam)>;

bool ekran_kaydet(const std::string& anahtar, EkranUretici uretici);
// Kayıtlı üretici; yoksa boş.
EkranUretici ekran_bul(const std::string& anahtar);
std::vector<std::string> kayitli_ekranlar();

// Ana pencerenin kancaları: başka kitaplıkların ana pencereye taktığı
// işlemler. Bilinen adlar: "guncelleme_kontrolu" (açılıştan 3000 ms sonra),
// "eokul_tetikle", "sinif_ders_tetikle" (içe aktarma tetikleri).
using AnaPencereKancasi = std::function<void(EkranBaglami& baglam)>;
bool kanca_kaydet(const std::string& ad, AnaPencereKancasi kanca);
AnaPencereKancasi kanca_bul(const std::string& ad);
