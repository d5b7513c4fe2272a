// Dosya ve veritabanı arızalarının türü ve kullanıcıya söylenen nedeni.
//
// Açılış, kapanış, yedekleme ve şifreleme aynı sınıflamayı kullanır: bir
// hata ya işletim sisteminin hata numarasından (errno) ya da SQLite'ın hata
// kodundan türüne ayrılır; kullanıcı "disk dolu", "izin yok", "bozuk dosya",
// "başka program kullanıyor" gibi gerçek nedeni Türkçe okur.
#pragma once

#include "veritabani/kayit_merkezi/vt_hatasi.h"

#include <exception>
#include <string>
#include <system_error>

namespace ariza {

enum class Tur {
    Yok,             // arıza yok
    Bozuk,           // dosya bir SQLite veritabanı değil ya da gövdesi bozuk
    Kullanimda,      // dosyayı başka bir program (ya da bağlantı) kilitli tutuyor
    DiskDolu,        // diskte yer kalmadı (kota ve dosya boyu sınırı dahil)
    IzinYok,         // klasöre ya da dosyaya erişim izni yok, disk salt okunur
    GirisCikis,      // başka bir okuma/yazma hatası
    Dogrulanamadi,   // şifreli dosyanın imzası tutmuyor (anahtar yanlış ya da dosya değiştirilmiş)
    Yabanci,         // sağlam bir SQLite veritabanı, ama bu programın değil (tabloları başka)
    AnahtarGecersiz, // kurulum ayarlarındaki veritabanı anahtarı yok ya da bir Fernet anahtarı değil
    AdlarDolu,       // yan dosyaların kenara alınacağı adların hepsi kullanılıyor (KenaraAlmaAdlariDolu)
};

// Başka bir programın kilidinin açılışta, kayıtta ve kapanışta aynı sözlerle
// söylenen nedeni ("... için açılamadı", "... için işlem yapılamadı").
inline constexpr const char* KULLANIMDA_NEDENI =
    "Veritabanı dosyası başka bir program tarafından kullanıldığı (kilitli tutulduğu) için";

// errno değerinin türü (0: GirisCikis).
Tur errno_turu(int hata_no);
// SQLite hatasının türü: meşgul/kilitli, bozuk, dolu, salt okunur; G/Ç
// hatalarında altta yatan errno'ya bakılır.
Tur vt_turu(const vt::VeritabaniHatasi& e);
// Yakalanmış bir hatanın türü: std::system_error, std::filesystem_error ve
// vt::VeritabaniHatasi tanınır; başka her hata GirisCikis sayılır.
Tur hata_turu(const std::exception& e);

// Hata veritabanının ortamından mı geliyor (disk, izin, başka bir programın
// kilidi, bozuk dosya)? Öyleyse türü, değilse (ör. kural ihlali, SQL hatası)
// Yok. İçe aktarmalar bu hatayı seçilen dosyaya değil veritabanına yükler.
Tur depolama_arizasi(const std::exception& e);

// İçe aktarmada yakalanan hata veritabanının ortamından geldiyse (disk dolu,
// başka bir programın kilidi, izin, bozuk veritabanı) kullanıcıya
// söylenecek metin: neden veritabanıdır, seçilen dosya değil; okuyucular tek
// işlemde yazdığından veritabanı değişmemiştir. Değilse boş.
std::string ice_aktarma_veritabani_metni(const std::exception& e);

// SQLite hata kodunun (genişletilmiş) kullanıcıya gösterilen Türkçe cümlesi;
// ortam arızası değilse boş (o zaman SQLite'ın kendi iletisi kalır).
std::string vt_hata_metni(int sqlite_kodu, int sistem_hata_no);

// Bir dosya işleminin errno'lu hatası; metni Türkçedir: "<ne>: <neden>"
// (ör. "Yedek dosyası yazılamadı: diskte yeterli boş yer yok").
class DosyaHatasi : public std::system_error {
public:
    DosyaHatasi(const std::string& ne, int hata_no);
    const char* what() const noexcept override { return metin_.c_str(); }

private:
    std::string metin_;
};

// Veritabanının yanındaki bir yan dosyanın kenara alınacağı adların hepsi
// ("<ad><ek>.uygulanmadi-<zaman>", "-2" ... "-999") kullanılıyor: yan
// dosyalar ve kenara alınmış eski kopyaları klasörden taşınmalı. Metni
// bunu klasörüyle söyler; türü AdlarDolu.
class KenaraAlmaAdlariDolu : public DosyaHatasi {
public:
    KenaraAlmaAdlariDolu(const std::string& yan_dosya, const std::string& klasor);
    const char* what() const noexcept override { return metin_.c_str(); }
    const std::string& klasor() const { return klasor_; }

private:
    std::string metin_;
    std::string klasor_;
};

// Kısa Türkçe neden ("diskte yeterli boş yer yok" gibi); Yok için boş.
std::string neden(Tur tur);
// errno için kısa Türkçe neden; tanınmayan numaralarda sistemin metni.
std::string errno_metni(int hata_no);

}  // namespace ariza
