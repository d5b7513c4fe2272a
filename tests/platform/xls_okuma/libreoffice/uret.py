#!/usr/bin/python3
# LibreOffice Calc ile üretilen .xls test dosyaları. Kaynaklar (.fods) bu betikle
# yazılır, LibreOffice "MS Excel 97" süzgeciyle .xls'e (sınıf listesi ayrıca
# PDF'e) çevrilir; hepsi depoda tutulur. LibreOffice kurulum betiğinde yoktur,
# yalnız bu dosyaları yeniden üretmek için gerekir:
#   apt-get install libreoffice-calc-nogui
#   /usr/bin/python3 tests/platform/xls_okuma/libreoffice/uret.py [kitap adı ...]
import os
import shutil
import subprocess
import tempfile
from xml.sax.saxutils import escape

KLASOR = os.path.dirname(os.path.abspath(__file__))

BAS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:font-face-decls>
  <style:font-face style:name="Arimo" svg:font-family="Arimo"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <number:date-style style:name="N_tarih">
   <number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/>
   <number:text>.</number:text><number:year number:style="long"/>
  </number:date-style>
  <number:time-style style:name="N_saat">
   <number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/>
  </number:time-style>
  <number:boolean-style style:name="N_mantik"><number:boolean/></number:boolean-style>
  <number:percentage-style style:name="N_yuzde">
   <number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text>
  </number:percentage-style>
  <style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="3cm"/></style:style>
  <style:style style:name="ta1" style:family="table" style:master-page-name="Sade"><style:table-properties table:display="true"/></style:style>
  <style:style style:name="ce1" style:family="table-cell">
   <style:paragraph-properties fo:text-align="start"/>
   <style:text-properties style:font-name="Arimo" fo:font-size="10pt"/>
  </style:style>
  <style:style style:name="ce_tarih" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_tarih"/>
  <style:style style:name="ce_saat" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_saat"/>
  <style:style style:name="ce_mantik" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_mantik"/>
  <style:style style:name="ce_yuzde" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_yuzde"/>
  <style:style style:name="ce_renkli" style:family="table-cell">
   <style:table-cell-properties fo:background-color="#ffe08a" fo:border="0.6pt solid #000000"/>
  </style:style>
  <style:page-layout style:name="pm1">
   <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" fo:margin-top="1.5cm" fo:margin-bottom="1.5cm" fo:margin-left="1.5cm" fo:margin-right="1.5cm"/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Sade" style:page-layout-name="pm1">
   <style:header style:display="false"/>
   <style:footer style:display="false"/>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:spreadsheet>
"""
SON = """  </office:spreadsheet>
 </office:body>
</office:document>
"""


# Hücre yazıcıları: her biri bir <table:table-cell> döndürür.
def metin(m, **k):
    ek = "".join(f' table:{a}="{b}"' for a, b in k.items())
    if not m:   # boş metin hücresi (boş hücre değil)
        return f'<table:table-cell table:style-name="ce1" office:value-type="string" office:string-value=""{ek}><text:p/></table:table-cell>'
    satirlar = "".join(f"<text:p>{escape(p)}</text:p>" for p in m.split("\n"))
    return f'<table:table-cell table:style-name="ce1" office:value-type="string"{ek}>{satirlar}</table:table-cell>'


def sayi(d):
    return f'<table:table-cell table:style-name="ce1" office:value-type="float" office:value="{d!r}"><text:p>{d!r}</text:p></table:table-cell>'


def tarih(iso, stil="ce_tarih"):
    return f'<table:table-cell table:style-name="{stil}" office:value-type="date" office:date-value="{iso}"><text:p>{iso}</text:p></table:table-cell>'


def saat(iso):
    return f'<table:table-cell table:style-name="ce_saat" office:value-type="time" office:time-value="{iso}"><text:p>{iso}</text:p></table:table-cell>'


def mantik(b):
    d = "true" if b else "false"
    return f'<table:table-cell table:style-name="ce_mantik" office:value-type="boolean" office:boolean-value="{d}"><text:p>{d.upper()}</text:p></table:table-cell>'


def yuzde(d):
    return f'<table:table-cell table:style-name="ce_yuzde" office:value-type="percentage" office:value="{d!r}"><text:p>{d * 100}%</text:p></table:table-cell>'


def formul(f, tur, deger):
    # Önbellekteki sonuç da yazılır; LibreOffice yüklerken yeniden hesaplar.
    if tur == "float":
        d = f'office:value-type="float" office:value="{deger!r}"'
    elif tur == "string":
        d = f'office:value-type="string" office:string-value="{escape(deger)}" calcext:value-type="string"'
    elif tur == "boolean":
        d = f'office:value-type="boolean" office:boolean-value="{deger}"'
    else:
        d = ""
    icerik = f"<text:p>{escape(deger)}</text:p>" if tur == "string" and deger else ""
    return (f'<table:table-cell table:style-name="ce1" table:formula="{escape(f, {chr(34): "&quot;"})}" {d}>'
            f"{icerik}</table:table-cell>")


def bos(n=1):
    return f'<table:table-cell table:number-columns-repeated="{n}"/>' if n > 1 else "<table:table-cell/>"


def renkli_bos(n=1):
    return f'<table:table-cell table:style-name="ce_renkli" table:number-columns-repeated="{n}"/>'


def ortusen(n=1):
    return f'<table:covered-table-cell table:number-columns-repeated="{n}"/>' if n > 1 else "<table:covered-table-cell/>"


def satir(*hucreler, tekrar=1):
    t = f' table:number-rows-repeated="{tekrar}"' if tekrar > 1 else ""
    return f"    <table:table-row{t}>" + "".join(hucreler) + "</table:table-row>\n"


def sayfa(ad, satirlar):
    return (f'   <table:table table:name="{escape(ad)}" table:style-name="ta1">\n'
            '    <table:table-column table:style-name="co1" table:number-columns-repeated="10" table:default-cell-style-name="Default"/>\n'
            + "".join(satirlar) + "   </table:table>\n")


def yaz(ad, sayfalar):
    with open(os.path.join(KLASOR, ad + ".fods"), "w", encoding="utf-8") as f:
        f.write(BAS + "".join(sayfalar) + SON)


# 1) Karışık değer türleri, birleştirilmiş hücreler, sonda biçimli boş satırlar, ikinci sayfa.
yaz("karma_tablo", [
    sayfa("Liste", [
        # Başlık A1:G1 birleştirilmiş: veri sütunlarından (A-F) geniş.
        satir(metin("9. SINIF / A ŞUBESİ SINIF LİSTESİ", **{"number-columns-spanned": "7", "number-rows-spanned": "1"}),
              ortusen(6)),
        satir(*[metin(b) for b in ["S.No", "Okul No", "Adı", "Soyadı", "Cinsiyet", "Doğum Tarihi"]]),
        satir(sayi(1), sayi(1234), metin("Ayşe"), metin("Yılmaz"), metin("Kız"), tarih("2009-03-04"),
              renkli_bos()),   # veri sütunlarının sağında biçimli boş hücre
        # Boş metin hücresi; yalnız tarih gösteren biçimde tarih-saat (40179.4270833...).
        satir(sayi(2), metin("0456"), metin("Mehmet"), metin(""), metin("Erkek"), tarih("2010-01-01T10:15:00")),
        # Formül: önbellekteki sonuç 202.
        satir(sayi(3), sayi(123456789), metin("İsmail Işık"), formul("of:=[.A4]+200", "float", 202.0),
              metin("Erkek"), saat("PT10H30M00S")),
        satir(sayi(4), sayi(2.5), metin("Zeynep"), formul('of:=CONCATENATE("Ka";"ya")', "string", "Kaya"),
              metin("Kız"), sayi(-7.25)),
        satir(mantik(True), mantik(False), formul("of:=1=1", "boolean", "true"), formul("of:=1/0", "", None),
              sayi(1e-10), yuzde(0.125)),
        satir(formul('of:=""', "string", ""), metin("Satır\nİki"), sayi(123456789012345.0), sayi(0.0), bos(),
              sayi(-0.5)),
        # Sonda biçimlendirilmiş ama boş satırlar (veri sütunlarından da geniş).
        satir(renkli_bos(9), tekrar=4),
    ]),
    sayfa("Tuzak", [satir(*[metin(f"S2-{r}-{c}") if c % 2 else sayi(r * 100 + c) for c in range(10)]) for r in range(12)]),
])

# 2) Uzun liste: çok sayıda farklı metin (paylaşılan metin tablosu CONTINUE
#    kayıtlarına bölünür) ve tek başına bir kaydı aşan uzun bir metin.
ADLAR = ["Ayşe", "Fatma", "Zeynep", "Elif", "Şule", "Çağla", "Gülşen", "İlayda", "Özge", "Ümran",
         "Mehmet", "Ali", "Mustafa", "İsmail", "Oğuz", "Çağrı", "Şükrü", "Ümit", "Ömer", "Ilgın"]
SOYADLAR = ["Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Öztürk", "Aydın", "Özdemir", "Arslan",
            "Doğan", "Kılıç", "Aslan", "Çetin", "Kara", "Koç", "Kurt", "Özkan", "Şimşek", "Polat"]
uzun = [satir(metin("10. SINIF / B ŞUBESİ SINIF LİSTESİ")),
        satir(*[metin(b) for b in ["S.No", "Okul No", "Adı", "Soyadı", "Cinsiyet"]])]
for i in range(420):
    ad = f"{ADLAR[i % 20]} {ADLAR[(i * 7 + 3) % 20]}" if i % 3 == 0 else ADLAR[i % 20]
    uzun.append(satir(sayi(i + 1), sayi(5000 + i), metin(ad), metin(f"{SOYADLAR[(i * 3) % 20]}-{i}"),
                      metin("Kız" if i % 20 < 10 else "Erkek")))
uzun.append(satir(bos(2), metin("Açıklama: " + "ğüşıöç ĞÜŞİÖÇ " * 400)))
yaz("uzun_liste", [sayfa("Liste", uzun)])

# 3) e-Okul benzeri sınıf listesi (boş metin hücreleriyle); PDF ikizi de üretilir.
def sinif(baslik, ogrenciler):
    s = [satir(metin(baslik, **{"number-columns-spanned": "6", "number-rows-spanned": "1"}), ortusen(5)),
         satir(*[metin(b) for b in ["S.No", "Okul No", "Adı", "Soyadı", "Cinsiyet", "Açıklama"]])]
    for i, (no, ad, soyad, cins, acik) in enumerate(ogrenciler, 1):
        s.append(satir(sayi(i), sayi(no), metin(ad), metin(soyad), metin(cins), metin(acik)))
    return s + [satir(bos())]

yaz("sinif_listesi", [sayfa("Sınıf Listesi",
    sinif("9. SINIF / A ŞUBESİ SINIF LİSTESİ", [
        (1001, "Ayşe", "Yılmaz", "Kız", ""), (1002, "Mehmet", "Kızıltaş", "Erkek", ""),
        (1003, "Ali Can", "Demir", "Erkek", "Yatılı"), (1004, "Zeynep", "Öztürk", "Kız", ""),
        (1005, "İsmail", "Işık", "Erkek", "")])
    + sinif("10. SINIF / B ŞUBESİ SINIF LİSTESİ", [
        (2001, "Çağla", "Şahin", "Kız", ""), (2002, "Ömer", "Ünal", "Erkek", "Burslu"),
        (2003, "Gülşen", "Ağaoğlu", "Kız", "")]))])


def cevir(ad, hedef):
    profil = tempfile.mkdtemp()
    try:
        subprocess.run(["soffice", f"-env:UserInstallation=file://{profil}", "--headless", "--convert-to", hedef,
                        "--outdir", KLASOR, os.path.join(KLASOR, ad + ".fods")],
                       check=True, env=dict(os.environ, HOME=profil), stdout=subprocess.DEVNULL)
    finally:
        shutil.rmtree(profil, ignore_errors=True)


# Argümanla yalnız adı verilen kitaplar yeniden çevrilir (kaynakların hepsi yazılır).
import sys
for ad in sys.argv[1:] or ["karma_tablo", "uzun_liste", "sinif_listesi"]:
    cevir(ad, "xls:MS Excel 97")
    if ad == "sinif_listesi":   # PDF ikizi: sayılar sola yaslı, sütunlar arası geniş
        cevir(ad, "pdf")
