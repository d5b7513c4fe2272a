// Sabit bir okul: üç sınıf (9-A, 9-B, 10-A), Türkçe adlı öğrenciler (biri ön
// sıra, biri sınıfında kalsın, biri katılmayacak, biri bireysel sınavlı, biri
// cinsiyetsiz), üç salon (biri tekli ve boş sıralı), gözetmen olacak
// öğretmenler ve müdür, okul ayarları. Dağıtım zincirinin baştan sona aynı
// baytları verdiğini denetleyen testler bu okul üzerinde çalışır.
#pragma once

#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <string>
#include <vector>

namespace altin_okul {

// The day and period match the Salı, period 3 entry added for Ahmet Çınar in ogretmen_program
// below.
inline const std::string KAYIT_ADI = "14.01.2025 - 3. Ders";   // Salı
// Names of the three rooms kur inserts, in insertion order.
inline const std::vector<std::string> SALONLAR = {"9-A", "10-A", "Konferans Salonu"};
inline constexpr unsigned long long TOHUM = 20250114;

// Loads the registry and prepares the schema before writing settings and rows. Every row goes
// through the single connection b. The class numbers used for students assume the table was empty,
// so 9-A, 9-B and 10-A get ids 1, 2 and 3.
inline void kur() {
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    ayar_kaydet("okul_adi", "Şişli Anadolu Lisesi");
    ayar_kaydet("egitim_yili_yil", "2024-2025");
    vt::Baglanti b;
    for (const char* s : {"9-A", "9-B", "10-A"})
        b.calistir("INSERT INTO siniflar (sinif_adi) VALUES (?)", {std::string(s)});
    for (const char* d : {"MATEMATİK", "KİMYA", "FİZİK"})
        b.calistir("INSERT INTO dersler (ders_adi) VALUES (?)", {std::string(d)});
    // sinif is the 1-based position in the class list above, used directly as sinif_id. An empty
    // cins stands for a student with no gender.
    struct O {
        const char* no;
        const char* ad;
        const char* cins;   // "" cinsiyetsiz
        int sinif;
        const char* durum;
        const char* ders;
    };
    // Student 105's exam lesson is FİZİK rather than "Sınıf Sınavı", and student 108's lesson text
    // is empty.
    const std::vector<O> ogrenciler = {
        {"101", "Ayşe Yılmaz", "Kız", 1, "Normal", "Sınıf Sınavı"},
        {"102", "Mehmet Öztürk", "Erkek", 1, "En Ön Sıra", "Sınıf Sınavı"},
        {"103", "Zeynep Çelik", "Kız", 1, "Normal", "Sınıf Sınavı"},
        {"104", "Emre Şahin", "Erkek", 1, "Sınıfında Kalsın", "Sınıf Sınavı"},
        {"105", "İrem Güneş", "Kız", 1, "Normal", "FİZİK"},
        {"106", "Oğuz Kaya", "Erkek", 1, "Katılmayacak", "Sınıf Sınavı"},
        {"107", "Ilgın Işık", "", 1, "Normal", "Sınıf Sınavı"},
        {"108", "Çağrı Doğan", "Erkek", 1, "Normal", ""},
        {"201", "Büşra Aydın", "Kız", 2, "Normal", "Sınıf Sınavı"},
        {"202", "Uğur Koç", "Erkek", 2, "Normal", "Sınıf Sınavı"},
        {"203", "Şule Arslan", "Kız", 2, "Normal", "Sınıf Sınavı"},
        {"204", "Kerem Polat", "Erkek", 2, "Normal", "Sınıf Sınavı"},
        {"205", "Gökçe Erdoğan", "Kız", 2, "En Ön Sıra", "Sınıf Sınavı"},
        {"206", "Barış Kılıç", "Erkek", 2, "Normal", "Sınıf Sınavı"},
        {"301", "Ece Aksoy", "Kız", 3, "Normal", "Sınıf Sınavı"},
        {"302", "Mert Çetin", "Erkek", 3, "Normal", "Sınıf Sınavı"},
        {"303", "Nur Özkan", "Kız", 3, "Normal", "Sınıf Sınavı"},
        {"304", "Tolga Avcı", "Erkek", 3, "Normal", "Sınıf Sınavı"},
        {"305", "Selin Yıldız", "Kız", 3, "Normal", "Sınıf Sınavı"},
        {"306", "Can Özdemir Uzunsoyadlıoğulları", "Erkek", 3, "Normal", "Sınıf Sınavı"},
        {"307", "Derya Tunç", "Kız", 3, "Normal", "Sınıf Sınavı"},
    };
    // An empty cins is written as SQL NULL through a default vt::Deger. The class number is
    // widened to long long before binding.
    for (const O& o : ogrenciler)
        b.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id, ozel_durum, sinav_dersi) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {std::string(o.no), std::string(o.ad),
                    *o.cins ? vt::Deger(std::string(o.cins)) : vt::Deger(), static_cast<long long>(o.sinif),
                    std::string(o.durum), std::string(o.ders)});

    // Salonlar: 9-A ve 10-A 3 sıra x 3 sütun çiftli (bir tekli, bir boş),
    // Konferans Salonu 2 sıra tekli.
    auto salon = [&](const char* ad, const std::vector<std::tuple<int, int, const char*>>& siralar) {
        // Every room is declared as 7 × 3, but seat rows exist only for the positions passed in.
        b.calistir("INSERT INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)", {std::string(ad)});
        const long long id = b.son_eklenen_id();
        for (const auto& [satir, sutun, durum] : siralar)
            b.calistir("INSERT INTO salon_siralar (salon_id, satir, sutun, durum) VALUES (?, ?, ?, ?)",
                       {id, static_cast<long long>(satir), static_cast<long long>(sutun), std::string(durum)});
    };
    // 9-A: four CIFTLI, one TEKLI and one BOS seat over two rows.
    salon("9-A", {{0, 0, "CIFTLI"}, {0, 1, "CIFTLI"}, {0, 2, "TEKLI"}, {1, 0, "CIFTLI"}, {1, 1, "BOS"}, {1, 2, "CIFTLI"}});
    // 10-A: four CIFTLI and one SAG_TEKLI seat.
    salon("10-A", {{0, 0, "CIFTLI"}, {0, 1, "SAG_TEKLI"}, {0, 2, "CIFTLI"}, {1, 0, "CIFTLI"}, {1, 1, "CIFTLI"}});
    // Konferans Salonu: three TEKLI seats.
    salon("Konferans Salonu", {{0, 0, "TEKLI"}, {0, 1, "TEKLI"}, {1, 0, "TEKLI"}});

    // Öğretmenler: 9-A'nın Salı 3. dersi; 10-A'nın dersi başka günde; müdür.
    b.calistir("INSERT INTO ogretmenler (adi_soyadi, unvan) VALUES (?, ?)", {std::string("Gülşen Öztürk"), std::string("Okul Müdürü")});
    b.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {std::string("Ahmet Çınar")});
    // The id is kept so the teacher program row can point at this teacher.
    const long long ahmet = b.son_eklenen_id();
    b.calistir("INSERT INTO ogretmenler (adi_soyadi) VALUES (?)", {std::string("Fatma Nur Şen")});
    const long long fatma = b.son_eklenen_id();
    // The class is written as "09/A", a different form from the "9-A" name in siniflar.
    b.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)",
               {ahmet, std::string("Salı"), 3LL, std::string("09/A")});
    // Fatma's lesson is on "ÇARŞAMBA", written in capitals, not on Salı.
    b.calistir("INSERT INTO ogretmen_program (ogretmen_id, gun, ders_saati, sinif_adi) VALUES (?, ?, ?, ?)",
               {fatma, std::string("ÇARŞAMBA"), 3LL, std::string("10-A")});
    // A saved program header with no detail rows.
    b.calistir("INSERT INTO sinav_programlari (program_adi, olusturma_tarihi) VALUES (?, ?)",
               {std::string("1. Dönem 1. Yazılı"), std::string("2025-01-01")});
}

}  // namespace altin_okul
