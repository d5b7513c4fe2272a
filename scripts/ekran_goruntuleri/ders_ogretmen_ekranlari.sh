#!/usr/bin/env bash
# Ders/müfredat ve öğretmen ekranlarının ekran görüntüleri: gerçekçi okul
# verisiyle (40 sınıf, 60 ders, 50 öğretmen), açık ve koyu temada, Xvfb altında.
#
#   scripts/ekran_goruntuleri/ders_ogretmen_ekranlari.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe ana_veri_vitrini hedefi (vitrin/ders_yonetimi/) derlenmiş olmalıdır.
set -euo pipefail

DERLEME="$(cd "${1:-build}" && pwd)"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/ders_ogretmen}"
EKRAN="${3:-:99}"
VITRIN="$DERLEME/ana_veri_vitrini"
[ -x "$VITRIN" ] || { echo "bulunamadi: $VITRIN" >&2; exit 1; }
mkdir -p "$CIKTI"
EV="$(mktemp -d)"
temizle() { rm -rf "$EV"; }

source "$(dirname "$0")/ortak.sh"
xvfb_baslat

SAHNELER=(ders_karsilama ders_genel ders_oneri ders_sinif ders_uyari
          ogretmen_karsilama ogretmen_matris ogretmen_duzenle ogretmen_cakisma)
for mod in acik koyu; do
  for sahne in "${SAHNELER[@]}"; do
    HOME="$EV" TOVALIN_KAYNAK_KOKU="$DERLEME" \
      goruntu_al 2 "$CIKTI/${sahne}_${mod}.png" "$CIKTI/${sahne}_${mod}.txt" "$VITRIN" "$mod" "$sahne"
  done
done
echo "ekran goruntuleri: $CIKTI"
