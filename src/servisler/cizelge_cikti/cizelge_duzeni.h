// Takvim PDF'inin düzen hesapları: seviyeler, sayfa grupları, hücre
// metinleri, birleşen hücreler, sütun genişlikleri, dosya adı.
#pragma once

#include "modeller/takvim_kayitlari.h"

#include <string>
#include <utility>
#include <vector>

namespace cizelge {

inline constexpr int MAX_COLS_PER_PAGE = 20;

// Sınıf adının ilk "-" öncesi (kırpılmamış; "-" yoksa bütün ad).
std::string sinif_seviyesi(const std::string& sinif_adi);

// Seviyeler: yalnız rakamdan oluşan sayı sırasıyla, diğerleri (999) verildikleri sırayla sonda.
std::vector<std::string> seviyeleri_sirala(const std::vector<std::string>& seviyeler);

// Sınıfları sayfa gruplarına böler (seviye sayısıyla gruplar, en çok 20 sınıf).
std::vector<std::vector<std::string>> sayfa_gruplari(const std::vector<std::string>& siniflar);

// Bir oturumda bir sınıfın hücre metni: dersler "<br/>" ile, yoksa "-".
std::string hucre_metni(const TakvimOturumu& oturum, const std::string& sinif);

// Bir satırın birleşen hücreleri: (ilk, son) sınıf sırası, 0'dan, son dahil.
std::vector<std::pair<int, int>> kosular(const std::vector<std::string>& metinler,
                                         const std::vector<std::string>& siniflar);

// Sayfa grubunun sütun genişlikleri: 0 tarih sütunu, sonra sınıflar.
std::vector<double> sutun_genislikleri(const std::vector<TakvimOturumu>& oturumlar,
                                       const std::vector<std::string>& grup, double kullanilabilir_genislik);

// Dosya adı: program adı ("_" ile) + "_" + seviyeler + ".pdf"; klasör
// ayırıcıları ad içinde kalmaz.
std::string dosya_adi(const std::string& program_adi, const std::vector<std::string>& sirali_seviyeler);

}  // namespace cizelge
