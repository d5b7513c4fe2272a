// Belgeler ekranında açık olan kayıtlı dağıtım: kaydın modeli, id'si ve adı.
// Belgeler ekranı ve gözetmen düzenleyicisi aynı nesneyi görür; ikisi de
// kaydı yalnız bu nesnenin işlemleriyle değiştirir (koltuk takası, gözetmen
// ataması). Her işlem değişikliği kaydın bütün metniyle hemen saklar;
// saklanamazsa model eski haline döner ve hata çağırana ulaşır.
#pragma once

#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"

#include <QObject>
#include <QString>

#include <string_view>

class AcikDagitim : public QObject {
    Q_OBJECT
public:
    AcikDagitim(long long id, const QString& ad, DagitimKaydi kayit);

    long long id() const { return id_; }
    const QString& ad() const { return ad_; }
    const DagitimKaydi& kayit() const { return kayit_; }
    // Veritabanından yeniden okunan model (aynı kayıt).
    void yenile(DagitimKaydi kayit) { kayit_ = std::move(kayit); }

    // İki koltuğun öğrencilerini değiştirip saklar. Koltuklardan biri yoksa
    // ya da ikisi aynıysa hiçbir şey yapmaz ve false döner.
    bool koltuk_takas(std::string_view salon_a, std::string_view kod_a, std::string_view salon_b,
                      std::string_view kod_b);
    // Gözetmenleri salonlara yazıp saklar; başarıda gozetmenler_kaydedildi yayılır.
    void gozetmenleri_kaydet(const GozetmenAtamalari& atamalar);

signals:
    void gozetmenler_kaydedildi();

private:
    long long id_;
    QString ad_;
    DagitimKaydi kayit_;
};
