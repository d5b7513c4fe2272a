#!/usr/bin/env bash
# Tanımlamalar ekranının ve üç bilgi penceresinin açık ve koyu temada ekran
# görüntüleri. Kullanım: pano_ve_bilgi.sh [derleme] [cikti] [:ekran]
set -euo pipefail
KOK="$(cd "$(dirname "$0")/../.." && pwd)"
DERLEME="${1:-$KOK/build}"
CIKTI="${2:-$KOK/ekran_goruntuleri/pano}"
EKRAN="${3:-:58}"
mkdir -p "$CIKTI"
EV="$(mktemp -d)"
temizle() { rm -rf "$EV"; }
source "$(dirname "$0")/ortak.sh"
xvfb_baslat 1400x950x24
export DISPLAY="$EKRAN"
export HOME="$EV"
# Örnek veri: sınıflar, öğrenciler, öğretmenler, iki hazır salon.
"$DERLEME/pano_vitrini" koyu pano >/dev/null 2>&1 & P=$!; sleep 2; kill $P || true; wait $P 2>/dev/null || true
python3 - "$EV/Documents/Zelvo Tovalin Sistemi/tovalin_veritabani.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for i, s in enumerate(["9-A", "9-B", "10-A", "10-B", "11-A", "12-A"], 1):
    db.execute("insert into siniflar (sinif_adi) values (?)", (s,))
    for j in range(30):
        db.execute("insert into ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) values (?,?,?,?)",
                   (str(i * 100 + j), f"ÖĞRENCİ {i}-{j}", "Kız" if j % 2 else "Erkek", i))
for ad in ["AYŞE KARA", "BURAK ÖZTÜRK", "CEMİLE TAŞ", "DENİZ ŞAHİN"]:
    db.execute("insert into ogretmenler (adi_soyadi) values (?)", (ad,))
db.execute("update ogretmenler set unvan='Okul Müdürü' where adi_soyadi='AYŞE KARA'")
for s in ["9-A", "9-B"]:
    cur = db.execute("insert into salonlar (salon_adi, satir_sayisi, sutun_sayisi) values (?,7,3)", (s,))
    for r in range(7):
        for c in range(3):
            db.execute("insert into salon_siralar (salon_id, satir, sutun, durum) values (?,?,?,?)",
                       (cur.lastrowid, r, c, "BOS" if r == 6 else "CIFTLI"))
db.execute("insert into dersler (ders_adi) values ('MATEMATİK')")
db.execute("insert into sinif_dersleri (sinif_id, ders_id) values (1, 1)")
for k, v in [("okul_adi", "ATATÜRK ANADOLU LİSESİ"), ("kurum_bilgisi", "ANKARA"), ("ilce_bilgisi", "ÇANKAYA")]:
    db.execute("insert or replace into dagitim_ayarlari values (?,?)", (k, v))
db.commit()
PY
for tema in acik koyu; do
  for ne in pano gizlilik iletisim lisans; do
    goruntu_al 2.5 "$CIKTI/${ne}_${tema}.png" /dev/null "$DERLEME/pano_vitrini" "$tema" "$ne"
  done
done
echo "Ekran görüntüleri: $CIKTI"
