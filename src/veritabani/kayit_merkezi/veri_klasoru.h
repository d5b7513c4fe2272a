// Veri klasörünün (ANA_KLASOR) korunması: klasörler yalnız sahibine açık
// (0700) kurulur, veritabanı ve yedekler 0600 tutulur; yarıda kalmış
// işlemlerin geçici dosyaları açılışta temizlenir.
//
// Geçici dosyalar hedefin yanında, gizli ve tek bir kalıpla adlandırılır:
// "." + hedefin adı + ".gecici." + 6 rastgele karakter (mkstemp). Temizlik
// yalnız bu kalıba uyan ve hedef adı programın kendi dosyalarından biri olan
// (veritabanı, "yedek_…db", "kurtarma_yedegi_…db") dosyaları siler.
#pragma once

#include <string>

// Eksik klasörü (ve eksik üst klasörleri) oluşturur. ANA_KLASOR ve altındaki
// klasörler 0700 ile, ANA_KLASOR'un üstündekiler (Documents) sistemin
// varsayılanıyla kurulur. Oluşturulamazsa ariza::DosyaHatasi (bir
// std::system_error) fırlatır.
void veri_klasoru_olustur(const std::string& klasor);

// Var olan veri klasörlerinden (ANA_KLASOR, arşivler, Yedekler) grup ve
// diğerlerinin izinlerini, veritabanı dosyasından, günlüğünden ve
// yedeklerden de aynı izinleri kaldırır (hiçbir izin eklenmez). Hiç
// fırlatmaz; yapamadığını konsola yazar.
void veri_klasoru_izinlerini_daralt();

// `hedef` için geçici dosya şablonu (mkstemp'e verilir): aynı klasörde
// "." + ad + ".gecici.XXXXXX".
std::string gecici_dosya_sablonu(const std::string& hedef);

// ANA_KLASOR ve Yedekler içinde programın kendi geçici dosyalarından kalan
// artıkları siler (eski sürümlerin ".gecici" ve ".geri_yukleme" artıkları
// dahil). Yalnız tek kopya kilidini tutan süreç çağırır: o sırada bu
// dosyaları yazan başka bir kopya olamaz. Silinen dosya sayısını döner;
// hiç fırlatmaz.
int bayat_gecicileri_temizle();
