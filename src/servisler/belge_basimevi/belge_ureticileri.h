// Kayıtlı bir dağıtımın iki belgesi:
//   plan_liste_belgesi  sınıf sınav yeri çizelgeleri (dikey) ve salon
//                       oturma planları (yatay), tek dosyada
//   yoklama_belgesi     salon yoklama çizelgeleri, her salon bir sayfa
//
// İkisi de belgeler ekranının gösterdiği dağıtımın modelini (boş model:
// seçili kayıt yok) ve kayıt adını ("tarih - saat") alır,
// dosyayı Arşiv klasörüne yazar ve sonucu (bildirim metni, yazılan dosya)
// döner; gösterip dosyayı açmak çağıranın işidir (arayuz/belge_gosterimi).
// Beklenen sonuçlar (boş kayıt, basılacak bir şey yok, dosya başka programda
// açık) bir "Uyarı" / "Hata: PDF Dosyası Açık!" sonucuyla biter; diğer hatalar
// (ayar okuma, düzen ya da disk hatası) çağırana ulaşır.
#pragma once

#include "servisler/belge_basimevi/belge_basimevi.h"
#include "servisler/yerlesim_kayitlari/dagitim_kaydi.h"

#include <string>

BelgeSonucu plan_liste_belgesi(const DagitimKaydi& current_report_data, const std::string& current_report_name);
BelgeSonucu yoklama_belgesi(const DagitimKaydi& current_report_data, const std::string& current_report_name);

// Dosya adı: kayıt adındaki her boşluk "_" olur, ardından `ek` gelir. Klasör
// ayırıcıları ("/", "\") da "_" olur: dosya her zaman Arşiv klasöründe kalır.
std::string belge_dosya_adi(const std::string& kayit_adi, const std::string& ek);

// Sınıf listesi tablosunun küçültmesi (öğrenci sayısına göre).
struct SinifListesiOlculeri {
    double fs_tbl = 7.5;
    double pad_tbl = 2.0;
    int sp_imza_sinif = 45;
};
SinifListesiOlculeri sinif_listesi_olculeri(int num_ogr);

// Yoklama çizelgesinin küçültmesi (öğrenci + özet satırı sayısına göre).
struct YoklamaOlculeri {
    double fs_main = 7.5;
    double pad_main = 1.0;
    double fs_ozet = 8.0;
    double pad_ozet = 1.0;
    int sp_ara = 4;
    int sp_imza = 25;
};
YoklamaOlculeri yoklama_olculeri(int num_rows);
