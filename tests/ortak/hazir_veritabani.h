// Veritabanıyla çalışan testlerin ortak hazırlığı: (test::GeciciEv ile açılmış)
// taze ev klasöründe arşiv klasörlerini ve boş veritabanını kurar. Kurulumun
// konsola yazdığı başarı satırı yutulur. Yanında tek değerlik iki sorgu
// kısayolu vardır. kayit_merkezi'ne bağlanan testler içindir.
#pragma once

#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

inline void veritabani_kur() {
    kayit_merkezi_yukle();
    testing::internal::CaptureStdout();
    veritabanini_hazirla();
    testing::internal::GetCapturedStdout();
}

// Sorgunun ilk satırının ilk sütunu, tamsayı olarak (satır yoksa test çöker: beklenen bir sayımdır).
inline long long sayi(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
    vt::Baglanti db;
    return db.tek_deger(sql, d)->tam();
}

// Sorgunun ilk satırının ilk sütunu, metin olarak; satır yoksa "<yok>".
inline std::string metin(const std::string& sql, const std::vector<vt::Deger>& d = {}) {
    vt::Baglanti db;
    auto v = db.tek_deger(sql, d);
    return v ? v->metin() : std::string("<yok>");
}

// Eski bir sürümün dosyasının şeması: sonradan eklenen dört sütun
// (ogretmenler.unvan, dersler.ortak_sinav, sinif_dersleri.ortak_sinav,
// sinav_programi_detay.siniflar) ve son iki tablo henüz yok; bir dizin var.
inline constexpr const char* ESKI_SURUM_SEMASI =
    "CREATE TABLE siniflar (id INTEGER PRIMARY KEY AUTOINCREMENT, sinif_adi TEXT UNIQUE NOT NULL);"
    "CREATE TABLE ogrenciler (id INTEGER PRIMARY KEY AUTOINCREMENT, okul_no TEXT UNIQUE NOT NULL, adi_soyadi TEXT "
    "NOT NULL, cinsiyet TEXT, sinif_id INTEGER, ozel_durum TEXT DEFAULT 'Normal', sinav_dersi TEXT DEFAULT 'Sınıf "
    "Sınavı');"
    "CREATE TABLE salonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, salon_adi TEXT UNIQUE NOT NULL, satir_sayisi "
    "INTEGER NOT NULL, sutun_sayisi INTEGER NOT NULL);"
    "CREATE TABLE salon_siralar (id INTEGER PRIMARY KEY AUTOINCREMENT, salon_id INTEGER, satir INTEGER NOT NULL, "
    "sutun INTEGER NOT NULL, durum TEXT NOT NULL, UNIQUE(salon_id, satir, sutun));"
    "CREATE TABLE ogretmenler (id INTEGER PRIMARY KEY AUTOINCREMENT, adi_soyadi TEXT UNIQUE);"
    "CREATE TABLE ogretmen_program (id INTEGER PRIMARY KEY AUTOINCREMENT, ogretmen_id INTEGER, gun TEXT, ders_saati "
    "INTEGER, sinif_adi TEXT);"
    "CREATE TABLE dersler (id INTEGER PRIMARY KEY AUTOINCREMENT, ders_adi TEXT UNIQUE NOT NULL, zorluk INTEGER "
    "DEFAULT 2);"
    "CREATE TABLE sinif_dersleri (sinif_id INTEGER, ders_id INTEGER, UNIQUE(sinif_id, ders_id));"
    "CREATE TABLE dagitim_ayarlari (ayar_adi TEXT PRIMARY KEY, deger TEXT);"
    "CREATE TABLE sinav_programlari (id INTEGER PRIMARY KEY AUTOINCREMENT, program_adi TEXT UNIQUE NOT NULL, "
    "olusturma_tarihi TEXT);"
    "CREATE TABLE sinav_programi_detay (id INTEGER PRIMARY KEY AUTOINCREMENT, program_id INTEGER, tarih TEXT, saat "
    "TEXT, ders_adi TEXT, zorluk INTEGER);"
    "CREATE INDEX ogrenci_sinifi ON ogrenciler (sinif_id);"
    "INSERT INTO siniflar (sinif_adi) VALUES ('9-A');"
    "INSERT INTO ogrenciler (okul_no, adi_soyadi, sinif_id) VALUES ('101', 'ESKİ SÜRÜM ÖĞRENCİSİ', 1);";

// Başka programların iki SQLite dosyası; tablo ve sütun adları bizimkilere
// benziyor, içlerinde kayıt var. Birincide siniflar'ın bizde olmayan bir
// sütunu ve bizde olmayan bir tablo; ikincide siniflar, ogrenciler ve
// salonlar başka sütunlarla (kimlik sütunlarımız dahil) ve yine muhasebe.
inline constexpr const char* YABANCI_BUTCELI =
    "CREATE TABLE siniflar (sinif_adi TEXT, butce REAL);"
    "CREATE TABLE muhasebe (fis_no INTEGER, tutar REAL);"
    "INSERT INTO siniflar VALUES ('9-A', 1500.0);"
    "INSERT INTO muhasebe VALUES (1, 250.0);";
inline constexpr const char* YABANCI_BENZER =
    "CREATE TABLE siniflar (id INTEGER PRIMARY KEY, sinif_adi TEXT, ogretmen TEXT);"
    "CREATE TABLE ogrenciler (id INTEGER PRIMARY KEY, okul_no TEXT, adi_soyadi TEXT, veli TEXT);"
    "CREATE TABLE salonlar (id INTEGER PRIMARY KEY, salon_adi TEXT, kapasite INTEGER);"
    "CREATE TABLE muhasebe (fis_no INTEGER, tutar REAL);"
    "INSERT INTO siniflar VALUES (1, '9-A', 'AYŞE');"
    "INSERT INTO ogrenciler VALUES (1, '101', 'ALİ VELİ', 'HASAN');"
    "INSERT INTO salonlar VALUES (1, 'KONFERANS', 40);"
    "INSERT INTO muhasebe VALUES (1, 250.0);";

// `yol`da (yoksa kurulan) SQLite dosyasında SQL betiğini çalıştırır.
inline void betik_calistir(const std::string& yol, const char* betik) {
    vt::Baglanti db(yol);
    EXPECT_TRUE(db.dene(betik)) << betik;
}

}  // namespace test
