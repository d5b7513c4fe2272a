// Programın açılış sırası ve bir kez çalışan kapanış adımı.
#pragma once

#include <QString>
#include <string>

// Windows sertifika depolarını HTTPS istemcisinin güven listesine katar,
// birleşik listeyi geçici bir .pem dosyasına yazar ve sonraki bütün HTTPS
// isteklerinin güven listesi yapar; dosya çıkışta silinir. Hiç fırlatmaz.
void fatih_sertifikasi_uygula();

// Bir PEM dosyasındaki sertifikaları sürecin bütün HTTPS bağlantılarının
// güven listesi yapar. Boş liste okunursa false döner ve hiçbir şeyi değiştirmez.
bool guven_listesi_uygula(const QString& pem_yolu);
// Birleşik güven listesinin geçici dosyası (yoksa boş).
QString birlesik_guven_listesi_yolu();

// İlk çağrıda: çalışan arka plan işlerini (en çok 30 s) bekler, otomatik
// yedeği alır, veritabanını şifreler. Sonraki çağrılar hiçbir şey yapmaz.
void guvenli_kapanis();
bool kapanis_yapildi();

// Açılış sırasını işletir, olay döngüsünü çalıştırır, çıkış kodunu döner.
int programi_calistir(int argc, char** argv);
