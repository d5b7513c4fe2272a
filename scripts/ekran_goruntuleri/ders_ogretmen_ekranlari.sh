#!/usr/bin/env bash
# Ders/müfredat ve öğretmen ekranlarının ekran görüntüleri: gerçekçi okul
# verisiyle (40 sınıf, 60 ders, 50 öğretmen), açık ve koyu temada, Xvfb altında.
#
#   scripts/ekran_goruntuleri/ders_ogretmen_ekranlari.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe ana_veri_vitrini hedefi derlenmiş olmalıdır.
set -euo pipefail

DERLEME="$(cd "${1:-build}" && pwd)"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/ders_ogretmen}"
EKRAN="${3:-:99}"
VITRIN="$DERLEME/ana_veri_vitrini"
[ -x "$VITRIN" ] || { echo "bulunamadi: $VITRIN" >&2; exit 1; }
mkdir -p "$CIKTI"
EV="$(mktemp -d)"

Xvfb "$EKRAN" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill "$XVFB" 2>/dev/null || true; rm -rf "$EV"' EXIT
for _ in $(seq 50); do
  DISPLAY="$EKRAN" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

SAHNELER=(ders_karsilama ders_genel ders_oneri ders_sinif ders_uyari
          ogretmen_karsilama ogretmen_matris ogretmen_duzenle ogretmen_cakisma)
for mod in acik koyu; do
  for sahne in "${SAHNELER[@]}"; do
    HOME="$EV" DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb TOVALIN_KAYNAK_KOKU="$DERLEME" \
      "$VITRIN" "$mod" "$sahne" > "$CIKTI/${sahne}_${mod}.txt" 2>/dev/null &
    pid=$!
    sleep 2
    DISPLAY="$EKRAN" import -window root "$CIKTI/${sahne}_${mod}.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
echo "ekran goruntuleri: $CIKTI"
