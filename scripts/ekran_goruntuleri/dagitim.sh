#!/usr/bin/env bash
# Dağıtım ekranının ekran görüntüleri: örnek bir veritabanıyla (yedi sınıf,
# kırk sekiz öğrenci, sekiz salon, bir kayıtlı sınav takvimi), açık ve koyu
# temada, Xvfb altında: boş ekran, takvimden yüklenmiş sepet ve bir
# dağıtımdan sonraki sonuç raporu.
#
#   scripts/ekran_goruntuleri/dagitim.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe dagitim_vitrini hedefi derlenmiş olmalıdır.
set -euo pipefail

DERLEME="$(cd "${1:-build}" && pwd)"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/dagitim}"
EKRAN="${3:-:97}"
VITRIN="$DERLEME/dagitim_vitrini"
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
  for durum in bos sepet rapor; do
    # Her çekim kendi geçici ev klasöründe: önceki dağıtım kaydı üzerine yazma sorusu açmasın.
    [ -n "$EV" ] && rm -rf "$EV"
    EV="$(mktemp -d)"
    bekle=3
    [ "$durum" = rapor ] && bekle=7
    HOME="$EV" DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb TOVALIN_KAYNAK_KOKU="$DERLEME" "$VITRIN" "$mod" "$durum" >/dev/null 2>&1 &
    pid=$!
    sleep "$bekle"
    DISPLAY="$EKRAN" import -window root "$CIKTI/${durum}_${mod}.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
echo "ekran goruntuleri: $CIKTI"
