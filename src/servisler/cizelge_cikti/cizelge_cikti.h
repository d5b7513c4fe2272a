// Sınav takvimi PDF'i: takvim ekranındaki oturumları seçilen sınıf
// seviyeleri için sayfa gruplarına (en çok 20 sınıf) bölünmüş, kısaltmalı,
// isteğe bağlı renkli bir çizelge olarak belgeler arşivine yazar.
#pragma once

#include "modeller/takvim_kayitlari.h"
#include "servisler/belge_basimevi/belge_basimevi.h"   // TarihSaati, yerel_bugun

#include <stdexcept>
#include <string>
#include <vector>

// Kullanıcıya gösterilecek metni taşıyan hata (seçilen seviyede sınıf yok,
// PDF başka programda açık).
class CizelgeCiktiHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* SINIF_BULUNAMADI_MESAJI = "Seçilen seviyelere ait hiç sınıf bulunamadı!";

// Takvim PDF'ini yazar, dosyanın yolunu döndürür. Çağıranın iş parçacığında
// çalışır (QGuiApplication gerekir). Seviyede sınıf yoksa ya da dosya
// başka programda açık olduğu için yazılamıyorsa CizelgeCiktiHatasi; diğer
// hatalar olduğu gibi geçer (yazma izni yok, disk dolu: pdf::PdfYazmaHatasi,
// what() kullanıcıya gösterilecek metin). `saat` yalnız eğitim yılı tahmini içindir.
std::string cizelge_cikti_uretici(const std::vector<TakvimOturumu>& current_schedule,
                                  const std::vector<std::string>& tum_siniflar, const std::string& program_adi,
                                  const std::vector<std::string>& secilen_seviyeler, bool renkli_mi = false,
                                  const TarihSaati& saat = yerel_bugun);

// "PDF Dosyası Açık!" iletisi (dosya adı klasörsüz).
std::string pdf_acik_mesaji(const std::string& dosya_adi);
