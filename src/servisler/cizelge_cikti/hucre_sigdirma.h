// Takvim hücresine ders adı sığdırma ve kısaltma. Takvim PDF üreticisinin
// iç parçasıdır; her üretim kendi örneğini kurar. Testler doğrudan kullanır.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cizelge {

// Kısaltma -> tam ad, ilk ekleme sırasıyla. Aynı anahtar yeniden yazılırsa
// yerini korur, tam adı son yazılan olur.
using KisaltmaListesi = std::vector<std::pair<std::string, std::string>>;
void kisaltma_kaydet(KisaltmaListesi& liste, const std::string& kisa, const std::string& tam);

// İki ders adı; büyük/küçük harf, Türkçe harf ve boşluk farkı gözetmeden eşit mi.
bool guvenli_kiyasla(std::string_view a, std::string_view b);

// Katalogda bulunamayan ad için kurulan kısaltma: iki ya da daha çok
// kelimede harf/rakamdan oluşan kelimelerin büyük baş harfleri, tek kelimede
// ilk dört karakter + ".". Hiçbir kelime baş harf vermezse adın kendisi.
std::string kisaltma_kur(std::string_view orijinal_isim);

struct HucreSigdirici {
    // Üretimin değerleri: sayfa grubu başında güncellenir.
    std::vector<double> col_widths;
    double font_size = 8.0;
    std::string font_name = "Helvetica";
    int seviye_sayisi = 1;
    std::function<std::string(std::string_view)> tr_temizle = [](std::string_view s) { return std::string(s); };
    // Basılan kısaltmalar (lejant).
    KisaltmaListesi kullanilan_kisaltmalar;

    // Bir hücre metnini ("<br/>" ile birleşmiş adlar ya da "-") sütun
    // [start_c, end_c) genişliğine sığan paragraf metnine çevirir. Adlar
    // işaretlere kaçışlanarak konur; küçültülen ad <font name size> içindedir.
    std::string kisalt_ders(const std::string& metin_br_li, int start_c, int end_c);

    // Metin `max_w` genişliğinde, `boyut` puntoda en çok iki satıra sığıyor mu.
    bool sigiyor_mu(const std::string& metin_test, double boyut, double max_w) const;
};

}  // namespace cizelge
