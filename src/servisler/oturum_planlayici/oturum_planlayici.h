// Sınav takvimi motoru: sepetteki (sınıflar, ders) kalemlerini okul günlerinin
// bir ya da iki oturumuna yerleştirir; 50 rastgele denemenin en iyisini döndürür.
// Veritabanına ve ekrana dokunmaz, çağrılar arasında durum tutmaz.
#pragma once

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "modeller/takvim_kayitlari.h"

namespace oturum_planlayici {

class RastgeleUretec;

// Hiçbir deneme bütün grupları yerleştiremediğinde atılır; metni kullanıcıya
// gösterilen "Takvime Sığmayan Gruplar" raporudur ve en az bir "❌" satırı içerir.
class TakvimeSigmadiHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace oturum_planlayici

// Tek giriş noktası. Üreteç verilmezse std::random_device ile tohumlanmış
// kendi üretecini kullanır. Girdiler değiştirilmez.
//   - zorluğu 1, 2 ya da 3 olmayan bir ders: std::invalid_argument (metinde dersin adı, "❌" yok)
//   - yerleşemeyen gruplar: oturum_planlayici::TakvimeSigmadiHatasi (metin rapordur)
std::vector<SinavGunu> oturum_planlayici_calistir(const std::vector<SepetKalemi>& sepet_kopya,
                                                  int toplam_kapasite,
                                                  const std::map<std::string, int>& sinif_mevcutlari,
                                                  std::chrono::year_month_day baslangic,
                                                  bool is_gunde_2,
                                                  int ayni_seviye_mi,
                                                  bool is_zorla = false);

std::vector<SinavGunu> oturum_planlayici_calistir(const std::vector<SepetKalemi>& sepet_kopya,
                                                  int toplam_kapasite,
                                                  const std::map<std::string, int>& sinif_mevcutlari,
                                                  std::chrono::year_month_day baslangic,
                                                  bool is_gunde_2,
                                                  int ayni_seviye_mi,
                                                  bool is_zorla,
                                                  oturum_planlayici::RastgeleUretec& uretec);
