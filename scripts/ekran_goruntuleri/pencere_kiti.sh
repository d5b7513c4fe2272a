#!/usr/bin/env bash
# Pencere kitinin ekran görüntüleri: her mesaj kutusu tipi, bildirimler ve
# ilerleme pencereleri, açık ve koyu temada, Xvfb altında.
#
#   scripts/ekran_goruntuleri/pencere_kiti.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe pencere_kiti_vitrin hedefi derlenmiş olmalıdır.
set -euo pipefail

DERLEME="${1:-build}"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/pencere_kiti}"
EKRAN="${3:-:99}"
VITRIN="$DERLEME/pencere_kiti_vitrin"
[ -x "$VITRIN" ] || { echo "bulunamadi: $VITRIN" >&2; exit 1; }
mkdir -p "$CIKTI"

Xvfb "$EKRAN" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill "$XVFB" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  DISPLAY="$EKRAN" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

PARCALAR=(info error warning askyesno bilinmeyen sol uyari uyarilar ilerleme ilerleme_duz ilerleme_iki ikonlar)
for mod in acik koyu; do
  for parca in "${PARCALAR[@]}"; do
    DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb TOVALIN_KAYNAK_KOKU="$DERLEME" "$VITRIN" "$mod" "$parca" >/dev/null 2>&1 &
    pid=$!
    sleep 1.5
    DISPLAY="$EKRAN" import -window root "$CIKTI/${parca}_${mod}.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
echo "ekran goruntuleri: $CIKTI"
