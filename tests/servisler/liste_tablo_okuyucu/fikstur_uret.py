#!/usr/bin/python3
# Sınıf listesi .xls test dosyalarını python3-xlwt ile üretir. Çalıştırma:
#   /usr/bin/python3 tests/servisler/liste_tablo_okuyucu/fikstur_uret.py
# Üretilen dosyalar bu klasöre yazılır ve depoda tutulur.
import os

import xlwt

klasor = os.path.dirname(os.path.abspath(__file__))


def yaz(ad, satirlar):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Liste")
    for r, satir in enumerate(satirlar):
        for c, deger in enumerate(satir):
            if deger is not None:
                ws.write(r, c, deger)
    wb.add_sheet("Tuzak").write(0, 0, "11. SINIF / Z ŞUBESİ SINIF LİSTESİ")
    wb.save(os.path.join(klasor, ad))


# Tam yükleme: hazırlık, boşluksuz numaralı başlık, ana sınıfı, tanınmayan
# başlıklar, metin olarak yazılmış sayılar, üç sütunlu satır.
yaz("tam_liste.xls", [
    ["ZELVO TOVALİN ANADOLU LİSESİ"],
    ["HAZIRLIK SINIFI / A ŞUBESİ SINIF LİSTESİ"],
    ["S.No", "Okul No", "Adı", "Soyadı", "Cinsiyet"],
    [1, 501, "Ela", "Er", "Kız"],
    ["9.SINIF / B ŞUBESİ SINIF LİSTESİ"],
    [1.0, 601, "Mehmet", "Kızıltaş", "Erkek"],
    ["2", "0602", "Ayşe Yılmaz"],
    ["ANA SINIFI / A ŞUBESİ SINIF LİSTESİ"],
    [1, 701, "Minik", "Kuş", "Kız"],
    ["Sınıf Listesi"],
    [2, 702, "Küçük", "Ay", "Erkek"],
    [None, "10. SINIF / C ŞUBESİ", None, "SINIF LİSTESİ"],
    [1, 801, "zeynep", "öz", "Kız", 0],
    [2, 802.0, "Işık", "Çelik", "Erkek", "Yatılı"],
    ["HAZIRLIK SINIFI / B SINIF LİSTESİ"],
    [3, 803, "Ali", "Veli", "Erkek"],
    ["Sayfa 1 / 1"],
])

# Güncelleme: 101 iki kez (ikincisi yok sayılır), 202 sınıf değiştirir.
yaz("guncel_liste.xls", [
    ["9. SINIF / A ŞUBESİ SINIF LİSTESİ"],
    ["S.No", "Okul No", "Adı", "Soyadı", "Cinsiyet"],
    [1, 101, "Ali", "Yılmaz", "Erkek"],
    [2, 102, "Ayşe", "Kaya", "Kız"],
    [3, 103, "Can", "Demir", "Erkek"],
    ["10. SINIF / A ŞUBESİ SINIF LİSTESİ"],
    [1, 201, "Deniz", "Ak", "Kız"],
    [2, 202, "Ece", "Su", "Kız"],
    [3, 101, "Başka", "Biri", "Erkek"],
])

# Adlarda görünmez karakterler: NUL, sekme, satır sonu, yön değiştiren
# karakterler, sıfır genişlikli ve yön işaretleri (U+200B-U+200F, U+FEFF,
# U+061C); yalnız bunlardan oluşan hücreler.
yaz("kontrol_karakterli.xls", [
    ["9. SINIF / A ŞUBESİ SINIF LİSTESİ"],
    ["S.No", "Okul No", "Adı", "Soyadı", "Cinsiyet"],
    [1, 101, "Ali\x00", "Veli", "Erkek"],
    [2, 102, "\u202eİla", "Evlev", "Kız"],
    [3, 103, "Can\tEmre", "Er\r\n", "Erkek"],
    [4, 104, "Efe", "\u2066Su\u2069", "Erkek"],
    [5, 105, "\u202e", "Deniz", "Kız"],
    [6, 106, "ZERO\u200bWIDTH\ufeffBOM", "\u200cAy\u200d\u200e\u200f\u061c", "Erkek"],
    [7, 107, "\ufeff\u200b", "Nur\u061c", "Kız"],
])


# Okunurken değişen dosyanın testleri: büyük listeler (birden çok 64 KB'lık
# parça), hepsi aynı boyda. buyuk_yeni'nin okul numaraları ve adları ayrı;
# buyuk_nakil buyuk_eski'nin her sınıfın son beş öğrencisi yerine başka
# numaralı öğrenciler gelmiş hali (numaraya göre güncelleme).
def buyuk_liste(ad, ilk_no, harf, nakil=False):
    satirlar = []
    for s in range(8):
        satirlar.append(["%d. SINIF / %s ŞUBESİ SINIF LİSTESİ" % (9 + s // 4, "ABCD"[s % 4])])
        satirlar.append(["S.No", "Okul No", "Adı", "Soyadı", "Cinsiyet"])
        for i in range(150):
            no, h = ilk_no + s * 150 + i, harf
            if nakil and i >= 145:
                no, h = 30000 + s * 150 + i, "N"
            satirlar.append([i + 1, no, "%sAD%05d" % (h, no), "SOYAD%05d" % no, "Kız" if i % 2 else "Erkek"])
    yaz(ad, satirlar)


buyuk_liste("buyuk_eski.xls", 10000, "E")
buyuk_liste("buyuk_yeni.xls", 20000, "Y")
buyuk_liste("buyuk_nakil.xls", 10000, "E", nakil=True)
