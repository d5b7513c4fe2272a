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

EV=""
temizle() { if [ -n "$EV" ]; then rm -rf "$EV"; fi; }

source "$(dirname "$0")/ortak.sh"
xvfb_baslat

for mod in acik koyu; do
  for durum in ekran ekran_bos bildirim bildirim_zorunlu yeni_donem; do
    # Her görüntü kendi geçici ev klasöründe: gerçek veriye dokunulmaz.
    [ -n "$EV" ] && rm -rf "$EV"
    EV="$(mktemp -d)"
    HOME="$EV" TOVALIN_KAYNAK_KOKU="$DERLEME" goruntu_al 2.5 "$CIKTI/${durum}_${mod}.png" /dev/null "$VITRIN" "$mod" "$durum"
  done
done
echo "ekran goruntuleri: $CIKTI"
