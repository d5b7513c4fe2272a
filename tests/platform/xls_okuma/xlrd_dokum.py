#!/usr/bin/python3
# Bağımsız okuyucu (python3-xlrd) ile bir .xls dosyasının ilk sayfasının dökümü.
# Çalıştırma: /usr/bin/python3 xlrd_dokum.py <dosya.xls> <çıktı>
# Çıktı: ilk satır "satır_sayısı sütun_sayısı"; sonra her hücre için bir satır:
#   "<satır> <sütun> <tür> <değer>"
# tür: B boş, M metin (değer UTF-8 baytlarının onaltılık yazımı; boş metinde
# değer yok), S sayı/tarih/mantıksal (değer float.hex(), tam bit eşitliği için),
# H hata hücresi (değer hata kodu).
import sys

import xlrd

kitap = xlrd.open_workbook(sys.argv[1])   # biçim bilgisi yüklenmez (formatting_info=False)
sayfa = kitap.sheet_by_index(0)
with open(sys.argv[2], "w", encoding="ascii") as f:
    f.write(f"{sayfa.nrows} {sayfa.ncols}\n")
    for r in range(sayfa.nrows):
        for c in range(sayfa.ncols):
            h = sayfa.cell(r, c)
            if h.ctype == xlrd.XL_CELL_EMPTY:
                f.write(f"{r} {c} B\n")
            elif h.ctype == xlrd.XL_CELL_TEXT:
                f.write(f"{r} {c} M {h.value.encode('utf-8').hex()}\n")
            elif h.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE, xlrd.XL_CELL_BOOLEAN):
                f.write(f"{r} {c} S {float(h.value).hex()}\n")
            elif h.ctype == xlrd.XL_CELL_ERROR:
                f.write(f"{r} {c} H {h.value}\n")
            else:
                raise SystemExit(f"beklenmeyen hücre türü {h.ctype} ({r}, {c})")
