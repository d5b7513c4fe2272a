// Belgeler ekranında açık olan kayıtlı dağıtım: kaydın modeli, id'si ve adı.
// Bir kaydın aynı anda tek açık nesnesi vardır: ac() aynı id'li kaydın canlı
// nesnesini verir, yoksa yenisini kurar. Belgeler ekranı (kaç kez kurulursa
// kurulsun, kayıtlar arasında kaç kez gidip gelinirse gelinsin) ve gözetmen
// düzenleyicisi böylece kaydın tek modelini görür; biri kaydı değiştirince
// öbürünün elindeki model de değişmiş olur, kimse eski bir kopyayı yazmaz.
// Nesne, onu tutan son görünüm bırakınca gider.
//
// Görünümler kaydı yalnız bu nesnenin işlemleriyle değiştirir (koltuk takası,
// gözetmen ataması). Her işlem değişikliği kaydın bütün metniyle hemen
// saklar; saklanamazsa model eski haline döner ve hata çağırana ulaşır.
// Yalnız olay döngüsü iş parçacığında kullanılır.
#pragma once

#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string_view>

class AcikDagitim : public QObject {
    Q_OBJECT
public:
    // Kaydın açık nesnesi. Aynı id'li kaydın canlı nesnesi varsa o döner ve
    // modeli verilen (veritabanından yeni okunan) modelle yenilenir; yoksa
    // yeni nesne kurulur.
    static std::shared_ptr<AcikDagitim> ac(long long id, const QString& ad, DagitimKaydi kayit);

    long long id() const { return id_; }
    const QString& ad() const { return ad_; }
    const DagitimKaydi& kayit() const { return kayit_; }

    // İki koltuğun öğrencilerini değiştirip saklar. Koltuklardan biri yoksa
    // ya da ikisi aynıysa hiçbir şey yapmaz ve false döner.
    bool koltuk_takas(std::string_view salon_a, std::string_view kod_a, std::string_view salon_b,
                      std::string_view kod_b);
    // Gözetmenleri salonlara yazıp saklar; başarıda gozetmenler_kaydedildi yayılır.
    void gozetmenleri_kaydet(const GozetmenAtamalari& atamalar);

signals:
    void gozetmenler_kaydedildi(long long id, const QString& ad);

private:
    AcikDagitim(long long id, const QString& ad, DagitimKaydi kayit);

    long long id_;
    QString ad_;
    DagitimKaydi kayit_;
};
