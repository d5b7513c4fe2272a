#!/usr/bin/python3
# .xls test dosyalarını python3-xlwt ile üretir. Çalıştırma:
#   /usr/bin/python3 tests/platform/xls_okuma/fikstur_uret.py
# Üretilen dosyalar bu klasöre yazılır ve depoda tutulur.
import datetime
import os

import xlwt

klasor = os.path.dirname(os.path.abspath(__file__))
tarih = xlwt.easyxf(num_format_str="DD.MM.YYYY")
tarih_saat = xlwt.easyxf(num_format_str="DD.MM.YYYY HH:MM")

wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Liste")
ws.write(0, 0, "9. SINIF / A ŞUBESİ SINIF LİSTESİ")
for c, b in enumerate(["S.No", "Okul No", "Adı", "Soyadı", "Cinsiyet", "Doğum Tarihi"]):
    ws.write(1, c, b)
# Tamsayılar (RK kaydı), ondalık, metin olarak yazılmış sayı, boş hücre, tarih.
ws.write(2, 0, 1)
ws.write(2, 1, 1234)
ws.write(2, 2, "Ayşe")
ws.write(2, 3, "Yılmaz")
ws.write(2, 4, "Kız")
ws.write(2, 5, datetime.date(2009, 3, 4), tarih)
ws.write(3, 0, 2.0)
ws.write(3, 1, "0456")
ws.write(3, 2, "Mehmet")
ws.write(3, 3, "Öz")
ws.write(3, 4, "Erkek")
# (3, 5) hiç yazılmaz: boş hücre
ws.write(4, 0, 3)
ws.write(4, 1, 123456789)
ws.write(4, 2, "İsmail Işık")
ws.write(4, 4, "Erkek")
ws.write(4, 5, datetime.datetime(2009, 12, 31, 18, 0), tarih_saat)
ws.write(5, 0, 4)
ws.write(5, 1, 2.5)
ws.write(5, 2, "Zeynep")
ws.write(5, 3, "Kaya")
ws.write(5, 4, "Kız")
ws.write(5, 5, -7)
tuzak = wb.add_sheet("Tuzak")
tuzak.write(0, 0, "Bu sayfa okunmamalı")
tuzak.write(1, 0, 999)
wb.save(os.path.join(klasor, "ogrenci_listesi.xls"))

wb = xlwt.Workbook(encoding="utf-8")
wb.dates_1904 = True
ws = wb.add_sheet("Tarih")
ws.write(0, 0, datetime.date(2009, 3, 4), tarih)
wb.save(os.path.join(klasor, "tarih_1904.xls"))

# Okuyucunun bağımsız okuyucuyla (xlrd) karşılaştırıldığı karışık kitap: formül,
# mantıksal, zengin metin, bir kaydı aşan uzun metin, çok sayıda metin (paylaşılan
# metin tablosu CONTINUE kayıtlarına bölünür), BMP dışı karakter, birleştirilmiş
# hücre, sonda biçimli boş satırlar, ikinci sayfa.
kalin = xlwt.easyxf("font: bold on")
renkli = xlwt.easyxf("pattern: pattern solid, fore_colour yellow; borders: left thin, right thin")
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Karma")
ws.write_merge(0, 0, 0, 7, "10. SINIF / B ŞUBESİ SINIF LİSTESİ", kalin)
ws.write(1, 0, 1)
ws.write(1, 1, 2)
ws.write(1, 2, xlwt.Formula("A2+B2*100"))
ws.write(1, 3, True)
ws.write(1, 4, False)
ws.write(1, 5, datetime.datetime(2010, 1, 1, 10, 15), tarih)   # tarih biçiminde tarih-saat
ws.write(1, 6, -123.456)
ws.write(2, 0, "")                                               # xlwt boş metni boş hücre yazar
ws.write_rich_text(2, 1, [("Kalın", xlwt.Font()), " ve düz ğüşiöç"])
ws.write(2, 2, "😀 gülen yüz")
ws.write(2, 3, "Çok uzun açıklama " * 600)
ws.write(2, 4, 1e300)
ws.write(2, 5, 2 ** 31)
ws.write(2, 6, -(2 ** 29))
for i in range(600):
    ws.write(3 + i, 0, i + 1)
    ws.write(3 + i, 1, f"Öğrenci {i} Şükrü Çağlayan İğdır")
    ws.write(3 + i, 2, 0.1 * i)
for r in range(603, 608):
    for c in range(10):
        ws.write(r, c, None, renkli)
ikinci = wb.add_sheet("İkinci")
for r in range(30):
    for c in range(12):
        ikinci.write(r, c, r * c)
wb.save(os.path.join(klasor, "xlwt_karma.xls"))

# Kurcalanmış dosyalar (ogrenci_listesi.xls'in baytları değiştirilerek):
#   buyuk_boyut.xls  ilk sayfanın boyut kaydı (DIMENSIONS) 131.098 satır x 20 sütun bildirir;
#   tasan_metin.xls  paylaşılan metin tablosunun ilk metni kaydının sonundan taşan uzunluk bildirir;
#   tasan_ad.xls     bileşik dosyada "Workbook" girdisinin adı 64 baytlık alanından taşan uzunluk bildirir.
import struct

temel = bytearray(open(os.path.join(klasor, "ogrenci_listesi.xls"), "rb").read())


def kayitlar(veri, bas):
    # xlwt akışı bitişik yazar: "Workbook" akışı 512. bayttan başlar.
    p = bas
    while p + 4 <= len(veri):
        tur, uzunluk = struct.unpack_from("<HH", veri, p)
        if tur == 0 and uzunluk == 0:
            return
        yield tur, p
        p += 4 + uzunluk


def kaydet(ad, veri):
    with open(os.path.join(klasor, ad), "wb") as f:
        f.write(veri)


d = bytearray(temel)
boyut = next(p for t, p in kayitlar(d, 512) if t == 0x0200)
struct.pack_into("<IIHHH", d, boyut + 4, 0, 131098, 0, 20, 0)
kaydet("buyuk_boyut.xls", d)

d = bytearray(temel)
sst = next(p for t, p in kayitlar(d, 512) if t == 0x00FC)
struct.pack_into("<H", d, sst + 4 + 8, 0x7FFF)
kaydet("tasan_metin.xls", d)

d = bytearray(temel)
girdi = d.find("Workbook".encode("utf-16-le"))
struct.pack_into("<H", d, girdi + 64, 0x1516)
kaydet("tasan_ad.xls", d)

# Küçük akış: "Workbook" akışı 4096 bayttan kısa olunca bileşik dosyanın küçük
# akış kabına (64 baytlık küçük sektörler, küçük FAT) yazılır. xlwt akışı hep
# 4096 bayta tamamlar; burada ogrenci_listesi.xls'in akışı dolgusuz alınıp
# elle kurulan bir bileşik dosyaya (3. sürüm, 512 baytlık sektörler) konur.
def akis_sonu(veri, bas):
    son = bas
    for tur, p in kayitlar(veri, bas):
        son = p + 4 + struct.unpack_from("<H", veri, p + 2)[0]
    return son


akis = bytes(temel[512:akis_sonu(temel, 512)])


def bilesik_dosya(akis):
    BOS, SON, FATS = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
    assert len(akis) < 4096
    mini = akis + b"\0" * (-len(akis) % 64)
    mini_sektor = len(mini) // 64
    kap = mini + b"\0" * (-len(mini) % 512)
    kap_sektor = len(kap) // 512
    # Sektörler: 0 FAT, 1 dizin, 2 küçük FAT, 3.. küçük akış kabı.
    fat = [FATS, SON, SON] + [4 + i for i in range(kap_sektor - 1)] + [SON]
    fat += [BOS] * (128 - len(fat))
    mfat = [i + 1 for i in range(mini_sektor - 1)] + [SON]
    mfat += [BOS] * (128 - len(mfat))

    def girdi(ad, tur, cocuk, bas, boyut):
        a = ad.encode("utf-16-le") + b"\0\0"
        return (a + b"\0" * (64 - len(a)) + struct.pack("<HBBIII", len(a), tur, 1, BOS, BOS, cocuk) + b"\0" * 36
                + struct.pack("<IQ", bas, boyut))

    bos_girdi = b"\0" * 64 + struct.pack("<HBBIII", 0, 0, 0, BOS, BOS, BOS) + b"\0" * 36 + struct.pack("<IQ", 0, 0)
    dizin = girdi("Root Entry", 5, 1, 3, len(mini)) + girdi("Workbook", 2, BOS, 0, len(akis)) + bos_girdi * 2
    baslik = (bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1]) + b"\0" * 16
              + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
              + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 2, 1, SON, 0)
              + struct.pack("<I", 0) + struct.pack("<I", BOS) * 108)
    assert len(baslik) == 512
    return baslik + struct.pack("<128I", *fat) + dizin + struct.pack("<128I", *mfat) + kap


kaydet("kucuk_akis.xls", bilesik_dosya(akis))

# Formül sonuçları ve LABEL kaydı (xlwt bunları yazmaz): ilk sayfanın EOF'undan
# önce elle kayıtlar eklenir, ikinci sayfanın konumu kaydırılır.
def kayit(tur, veri):
    return struct.pack("<HH", tur, len(veri)) + veri


def formul(satir, sutun, sonuc):
    return kayit(0x0006, struct.pack("<HHH", satir, sutun, 15) + sonuc + struct.pack("<HI", 0, 0)
                 + struct.pack("<H", 3) + bytes([0x1E, 0x01, 0x00]))   # =1 (ptgInt), sonuç önbellekten


def ozel(tur, bayt=0):
    return bytes([tur, 0, bayt, 0, 0, 0, 0xFF, 0xFF])


ek = (formul(6, 0, ozel(0)) + kayit(0x0207, struct.pack("<HB", 7, 1) + "Sonuç ş".encode("utf-16-le"))
      # metin CONTINUE ile sürer; yeni parça kendi seçenek baytıyla (sıkıştırılmış -> geniş)
      + formul(6, 1, ozel(0)) + kayit(0x0207, struct.pack("<HB", 10, 0) + b"Uzun ")
      + kayit(0x003C, b"\x01" + "metin".encode("utf-16-le"))
      + formul(6, 2, ozel(1, 1)) + formul(6, 3, ozel(2, 0x07)) + formul(6, 4, ozel(3))
      + formul(6, 5, struct.pack("<d", 40179.5))
      + kayit(0x0204, struct.pack("<HHHHB", 7, 0, 15, 8, 1) + "Etiket ı".encode("utf-16-le"))
      + kayit(0x0204, struct.pack("<HHHHB", 7, 2, 15, 4, 0) + "Ödev".encode("latin-1")))   # sıkıştırılmış (Latin-1)
veri = bytearray(akis)
sayfalar = [p for t, p in kayitlar(veri, 0) if t == 0x0085]
ilk_sayfa, ikinci_sayfa = (struct.unpack_from("<I", veri, p + 4)[0] for p in sayfalar)
sayfa_sonu = next(p for t, p in kayitlar(veri, ilk_sayfa) if t == 0x000A)
struct.pack_into("<I", veri, sayfalar[1] + 4, ikinci_sayfa + len(ek))
kaydet("formul_sonuclari.xls", bilesik_dosya(bytes(veri[:sayfa_sonu]) + ek + bytes(veri[sayfa_sonu:])))
