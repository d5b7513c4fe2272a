// Sınıf ders programı içe aktarmasının ortak çerçevesi.
//
// İki okuyucu (e-Okul ızgarası ve lejantlı düzen) aynı çerçeveyi çalıştırır:
// PDF'in her sayfası bir kez okunur, PDF'teki sınıflar öğrencisi olan
// sınıflarla karşılaştırılır, dört program tablosu (sinif_dersleri,
// ogretmen_program, dersler, ogretmenler) boşaltılır, sayfa sayfa okuyucunun
// bulduğu dersler yazılır, okul müdürüne unvanı verilir, tek kez onaylanır
// ve bir rapor metni döner. Onay yalnızca dosyadan en az bir sınıf, bir ders
// ve bir öğretmen okunduğunda verilir; uyuşmazlıkta, hiçbir şey okunamayınca
// ya da herhangi bir hatada hiçbir değişiklik kalıcı olmaz.
//
// Düzene özgü kurallar (sayfanın sınıfı, müdür adı, sayfanın dersleri)
// DuzenKurallari'ndan gelir.
#pragma once

#include "platform/okuma_sureci/okuma_sureci.h"

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ders_programi {

// Okuyucunun kullanıcıya gösterilecek reddi: dosyayı tanıdı ama kabul etmedi
// (sınıf uyuşmazlığı). what(): Türkçe kullanıcı metni. Hiçbir şey değişmedi.
class DersProgramiHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Dosyadan bu düzende bir program okunamadı (tanınan sınıf, ders ya da
// öğretmen yok): başka bir düzenin okuyucusu denenebilir. what(): Türkçe
// kullanıcı metni. Hiçbir şey değişmedi.
class ProgramOkunamadi : public DersProgramiHatasi {
public:
    using DersProgramiHatasi::DersProgramiHatasi;
};

// ---- Metin yardımcıları (UTF-8) ----

// Türkçe büyük harf (tr_upper).
std::string tu(std::string_view metin);
// Baştaki ve sondaki boşlukları atar (Unicode boşlukları).
std::string kirp(std::string_view metin);
// Karakter (kod noktası) sayısı.
size_t uzunluk(std::string_view metin);
// Boşluk dizilerinden böler; boş parça vermez.
std::vector<std::string> kelimeler(std::string_view metin);
// Ayraçtan böler (boş parçalar kalır).
std::vector<std::string> bol(std::string_view metin, std::string_view ayrac);
std::string birlestir(const std::vector<std::string>& parcalar, std::string_view ayrac,
                      size_t bas = 0, size_t son = std::string::npos);
bool iceriyor(std::string_view metin, std::string_view parca);
bool ile_basliyor(std::string_view metin, std::string_view bas);
std::string hepsini_degistir(std::string metin, std::string_view eski, std::string_view yeni);
// Metni "\n"den böler, satırları kırpar, boş satırları atar.
std::vector<std::string> dolu_satirlar(std::string_view metin);
// Aynı satırları sırayla `f`ye verir; hiçbirini tutmaz.
void dolu_satirlari_gez(std::string_view metin, const std::function<void(std::string_view)>& f);
// Satırları sırayla veren gezgin (bir sayfanın satırları ya da bir liste).
using SatirGezgini = std::function<void(const std::function<void(std::string_view)>&)>;
// Bir listenin satırlarını sırayla veren gezgin (liste gezgin yaşadıkça durmalı).
SatirGezgini liste_gezgini(const std::vector<std::string>& satirlar);
// Hücre metni; olmayan hücre "".
std::string hucre_metni(const pdf_okuma::Hucre& h);

// ---- Çerçeve ----

// Okuyucunun ders kuralının yazdığı yer: bir sayfanın (sınıfın) dersleri.
class DersYazici {
public:
    virtual ~DersYazici() = default;
    // Ders yazımı: dersi (yoksa) ekler ve sayfanın sınıfına bağlar.
    virtual void ders_yaz(const std::string& ders_adi) = 0;
    // Öğretmen yazımı: öğretmeni (yoksa) ekler ve haftalık ders satırını yazar.
    virtual void ogretmen_yaz(const std::string& ogretmen_adi, const std::string& gun, long long ders_saati) = 0;
};

class DuzenKurallari {
public:
    virtual ~DuzenKurallari() = default;
    // Koşunun başında okuyucunun kendi durumunu kurar.
    virtual void basla() {}
    // İlk geçiş: sayfa metninin adını verdiği sınıflar.
    virtual void pdf_siniflari(const std::string& metin, std::set<std::string>& siniflar) = 0;
    // İkinci geçiş: sayfanın sınıfı ya da yok.
    virtual std::optional<std::string> sayfa_sinifi(const std::string& metin) = 0;
    // Sayfanın kırpılmış, boş olmayan satırlarından okul müdürünün adı
    // (satırlar sırayla gelir, bir arada tutulmaz).
    virtual std::optional<std::string> mudur(const SatirGezgini& satirlar) = 0;
    // Sınıfı olan sayfanın derslerini okur ve yazar.
    virtual void dersleri_oku(const okuma_sureci::OkunanPdf& pdf, int sayfa, DersYazici& yazici) = 0;
};

struct CerceveAyarlari {
    // Uyuşmazlık metninde "... yüklemeye çalıştığınız " ile " ders programındaki" arası.
    std::string program_turu;   // "e-Okul" ya da ""
    std::string rapor_basligi;  // raporun ilk satırı ("\n\n" hariç)
    // Dosyadan program okunamadığında (ProgramOkunamadi) kullanıcı metni.
    std::string okunamadi_metni;
    // Lejantlı okuyucu: ders/öğretmen kimlikleri koşu boyunca önbellekte.
    bool lejant_kipi = false;
};

// Çerçeveyi çalıştırır, onaylar ve rapor metnini döner. Uyuşmazlıkta
// DersProgramiHatasi, okunan sınıf, ders ya da öğretmen yoksa
// ProgramOkunamadi (ikisinde de veritabanı değişmez); PDF ve veritabanı
// hataları olduğu gibi geçer (işlem geri alınır).
std::string programi_isle(const std::string& dosya_yolu, DuzenKurallari& kurallar, const CerceveAyarlari& ayarlar);

// Uyuşmazlık metni (sınıflar kod noktası sırasıyla).
std::string uyusmazlik_metni(const std::string& program_turu, const std::set<std::string>& db_siniflar,
                             const std::set<std::string>& pdf_siniflar);

}  // namespace ders_programi
