#!/usr/bin/env bash
# Sınav takvimi ekranının ekran görüntüleri: 9-12. sınıflar, sekiz ortak ders,
# tohumlu motorla üretilmiş takvim; açık ve koyu temada, Xvfb altında.
#
#   scripts/ekran_goruntuleri/sinav_programi.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe sinav_programi_vitrini hedefi (vitrin/sinav_programi/) derlenmiş olmalıdır.
set -euo pipefail

DERLEME="$(cd "${1:-build}" && pwd)"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/sinav_programi}"
EKRAN="${3:-:99}"
VITRIN="$DERLEME/sinav_programi_vitrini"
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

for mod in acik koyu; do
  for sahne in sepet takvim duzenle tam_ekran pdf donem; do
    rm -rf "$EV"/*
    HOME="$EV" DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb TOVALIN_KAYNAK_KOKU="$DERLEME" \
      "$VITRIN" "$mod" "$sahne" > "$CIKTI/${sahne}_${mod}.txt" 2>/dev/null &
    pid=$!
    sleep 4
    DISPLAY="$EKRAN" import -window root "$CIKTI/${sahne}_${mod}.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
echo "ekran goruntuleri: $CIKTI"
