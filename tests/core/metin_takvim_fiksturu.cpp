// Metin testinin kayıtlı takvimi: gerçekçi ders adları ve sınıf grupları.
#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"

#include <string>
#include <vector>

namespace {

// Every group shares the same lesson record and difficulty 2; only the classes, lesson name and
// student count vary.
SinavGrubu grup(std::vector<std::string> siniflar, const std::string& ders, int n) {
    SinavGrubu g;
    g.siniflar = std::move(siniflar);
    g.ders = DersKaydi{1, ders, 2, 1};
    g.zorluk = 2;
    g.ogrenci_sayisi = n;
    return g;
}

}  // namespace

// Saves four sessions over two days under `ad`, with a fixed timestamp and no optional last value.
void ornek_takvimi_kaydet(const std::string& ad) {
    // Student counts are 28 per class: four classes give 112, two give 56, three give 84.
    const std::vector<TakvimOturumu> takvim{
        {"12.01.2026", "Pazartesi", "2. Ders",
         {grup({"9-A", "9-B", "9-C", "9-D"}, "TÜRK DİLİ VE EDEBİYATI", 112), grup({"10-A", "10-B"}, "FİZİK", 56)}},
        {"12.01.2026", "Pazartesi", "6. Ders", {grup({"11-A", "11-B", "11-C"}, "DİN KÜLTÜRÜ VE AHLAK BİLGİSİ", 84)}},
        {"13.01.2026", "Salı", "3. Ders",
         {grup({"12-A", "12-B", "12-C", "12-D"}, "T.C. İNKILAP TARİHİ VE ATATÜRKÇÜLÜK", 112)}},
        {"13.01.2026", "Salı", "7. Ders", {grup({"9-A"}, "MATEMATİK", 28)}},
    };
    CizelgeKayitlari::programi_kaydet(ad, "01.01.2026 10:00", takvim, std::nullopt);
}
