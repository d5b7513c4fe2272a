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
