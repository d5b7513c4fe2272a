#!/usr/bin/env bash
# Sistem ve destek ekranının, yeni dönem penceresinin ve ana pencerenin
# güncelleme bildiriminin ekran görüntüleri: açık ve koyu temada, Xvfb altında.
#
#   scripts/ekran_goruntuleri/destek_ekrani.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe destek_vitrini hedefi derlenmiş olmalıdır.
set -euo pipefail

DERLEME="$(cd "${1:-build}" && pwd)"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/destek}"
EKRAN="${3:-:97}"
VITRIN="$DERLEME/destek_vitrini"
[ -x "$VITRIN" ] || { echo "bulunamadi: $VITRIN" >&2; exit 1; }
mkdir -p "$CIKTI"

Xvfb "$EKRAN" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
EV=""
trap 'kill "$XVFB" 2>/dev/null || true; [ -n "$EV" ] && rm -rf "$EV"' EXIT
for _ in $(seq 50); do
  DISPLAY="$EKRAN" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

for mod in acik koyu; do
  for durum in ekran ekran_bos bildirim bildirim_zorunlu yeni_donem; do
    # Her görüntü kendi geçici ev klasöründe: gerçek veriye dokunulmaz.
    [ -n "$EV" ] && rm -rf "$EV"
    EV="$(mktemp -d)"
    HOME="$EV" DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb TOVALIN_KAYNAK_KOKU="$DERLEME" "$VITRIN" "$mod" "$durum" >/dev/null 2>&1 &
    pid=$!
    sleep 2.5
    DISPLAY="$EKRAN" import -window root "$CIKTI/${durum}_${mod}.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
echo "ekran goruntuleri: $CIKTI"
