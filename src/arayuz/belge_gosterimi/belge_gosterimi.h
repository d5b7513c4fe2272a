// Belge üreticilerinin sonuçlarını kullanıcıya gösteren pencere tarafı:
// kendiliğinden kapanan bildirim, bitmiş PDF'in görüntüleyicide açılması
// ("PDF Açılamadı" kutusu) ve belgeler ekranının iki PDF düğmesinin işi.
// Üreticiler (servisler/belge_basimevi) pencere çizmez; sonuçlarını
// (BelgeSonucu) döner, buradaki işlevler gösterir.
#pragma once

#include "servisler/belge_basimevi/belge_basimevi.h"
#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"

#include <QString>

#include <string>

struct BildirimGorunumu {
    QString renk;
    QString sembol;
};
// Başlıktaki kelimelere göre renk ve sembol.
BildirimGorunumu bildirim_gorunumu(const QString& baslik);

// Temalı, dekorlu, en üstte duran 380x200 bildirim penceresi (+20+20);
// `sure` ms sonra kendini yok eder. Hiçbir hata dışarı çıkmaz.
void akilli_bildirim(const QString& baslik, const QString& mesaj, int sure = 4000);

// akilli_bildirim'in penceresini kurar ve gösterir (380 x `yukseklik`, nesne adı
// `nesne_adi`); hatayı çağırana bırakır. Aynı görünümde başka bildirimler için.
void bildirim_penceresi_ac(const QString& baslik, const QString& mesaj, int sure, int yukseklik,
                           const QString& nesne_adi);

// Açıcıyı (pdf_dosyasini_ac) çağırır ve beklemez; başlatıldıysa true.
// Başlatılamazsa ya da görüntüleyici kısa sürede hatayla biterse (sonradan,
// olay döngüsünde) konsola "PDF otomatik olarak açılamadı: " ve hata metnini
// yazar, arayüz iş parçacığındaysa kullanıcıya pdf_acilamadi_basligi /
// pdf_acilamadi_mesaji uyarı kutusunu gösterir; başlatılamadıysa false döner
// (hiçbir hata dışarı çıkmaz). Bütün PDF üreticilerinin bitmiş dosyası bununla
// açılır.
bool ac_pdf_dosyasi(const std::string& dosya_yolu);

// Üreticinin sonucu: önce bildirimi (başlık boşsa yok), dosya yazıldıysa
// ardından dosyayı açar.
void belge_sonucunu_goster(const BelgeSonucu& sonuc);

// Belgeler ekranının iki düğmesi: üreticiyi çalıştırır ve sonucunu gösterir.
// Üreticinin beklenmeyen hataları (ayar okuma, bozuk kayıt, disk) çağırana
// ulaşır.
void pdf_plan_liste_hazirla(const DagitimKaydi& current_report_data, const std::string& current_report_name);
void pdf_yoklama_hazirla(const DagitimKaydi& current_report_data, const std::string& current_report_name);
