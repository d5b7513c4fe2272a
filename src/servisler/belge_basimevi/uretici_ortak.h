// İki belge üreticisinin küçük ortak parçaları (modül içi).
#pragma once

#include "platform/pdf_duzen/pdf_duzen.h"
#include "servisler/belge_basimevi/belge_basimevi.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace uretici {

// UTF-8 metnin karakter (kod noktası) sayısı.
std::size_t karakter_sayisi(std::string_view s);
// Metin `sinir` karakterden uzunsa ilk `kalan` karakteri + "..".
std::string kisalt(const std::string& s, std::size_t sinir, std::size_t kalan);

// Biçimi bozuk öğrenci kaydı olan koltuk için çağırana ulaşan hata.
[[noreturn]] void bicimsiz_koltuk(const std::string& salon, const std::string& kod);

// Salon adlarını sınıf sırasıyla (kararlı) dizer.
std::vector<std::string> sirali_adlar(std::vector<std::string> adlar);

// Koltuk kodu sırası: ilk karakter, sonra kalanın sayı değeri (rakam değilse 0).
std::pair<std::string, long long> koltuk_anahtari(const std::string& kod);

// Tarih ve saat satırı: iki paragraf, sütunlar `g` ve `g`, alta yaslı, sol/sağ
// iç boşluk 0, alt iç boşluk 1.
pdf::AkisPtr tarih_satiri(const std::string& sol, const std::string& sag, const PdfFontlari& f, double g);

// Müdür imzası metni: ad varsa ad + kalın unvan, yoksa yalnız kalın unvan.
std::string mudur_metni(const PdfFontlari& f);

// `aralik` satır aralığı (0: boyutun 1,2 katı).
pdf::ParagrafStili stil(const char* ad, const std::string& font, double boyut, pdf::Hizalama h, double aralik = 0);

// Dosya başka programda açık sonucu (bildirim 6000 ms, açılacak dosya yok).
BelgeSonucu dosya_acik_sonucu(const std::string& dosya_adi);

// Belgeyi yazar; dosya başka bir programda açıksa dosya_acik_sonucu döner.
// Başka yazma hataları (yazma izni yok, disk dolu ...) kendi Türkçe
// metinleriyle pdf::PdfYazmaHatasi olarak fırlar; eski dosya yerinde kalır.
// Yazıldıysa "Başarılı" sonucu (`ilk_satir`, boş satır, "Dosya: " ve yol;
// 5000 ms) yazılan dosyanın yoluyla döner.
BelgeSonucu yaz(pdf::Belge& doc, const std::vector<pdf::AkisPtr>& elements, const std::string& dosya_adi,
                const QString& ilk_satir);

}  // namespace uretici
