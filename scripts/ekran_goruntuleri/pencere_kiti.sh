#!/usr/bin/env bash
# Pencere kitinin ekran görüntüleri: her mesaj kutusu tipi, bildirimler ve
# ilerleme pencereleri, açık ve koyu temada, Xvfb altında.
#
#   scripts/ekran_goruntuleri/pencere_kiti.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe pencere_kiti_vitrin hedefi (vitrin/pencere_kiti/) derlenmiş olmalıdır.
set -euo pipefail

DERLEME="${1:-build}"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/pencere_kiti}"
EKRAN="${3:-:99}"
VITRIN="$DERLEME/pencere_kiti_vitrin"
[ -x "$VITRIN" ] || { echo "bulunamadi: $VITRIN" >&2; exit 1; }
mkdir -p "$CIKTI"

source "$(dirname "$0")/ortak.sh"
xvfb_baslat

PARCALAR=(info error warning askyesno bilinmeyen sol uyari uyarilar ilerleme ilerleme_duz ilerleme_iki ikonlar)
for mod in acik koyu; do
  for parca in "${PARCALAR[@]}"; do
    TOVALIN_KAYNAK_KOKU="$DERLEME" goruntu_al 1.5 "$CIKTI/${parca}_${mod}.png" /dev/null "$VITRIN" "$mod" "$parca"
  done
done
echo "ekran goruntuleri: $CIKTI"
