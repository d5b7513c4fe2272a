#!/usr/bin/env bash
# Kişisel sınav kâğıdı ekranının ekran görüntüleri: örnek bir dağıtım ve hazır
# bir ders şablonuyla, açık ve koyu temada, Xvfb altında. "soru" durumunda
# eksik şablon sorusu görüntülenir, "Evet" tıklanır ve iş bitince
# "Başarılı" kutusu ("sonuc") görüntülenir.
#
#   scripts/ekran_goruntuleri/kisisel_sinav.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe kisisel_sinav_vitrini hedefi derlenmiş olmalıdır.
set -euo pipefail

DERLEME="$(cd "${1:-build}" && pwd)"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/kisisel_sinav}"
EKRAN="${3:-:29}"
VITRIN="$DERLEME/kisisel_sinav_vitrini"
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
  for durum in secim sablon soru; do
    # Her görüntü kendi geçici ev klasöründe: gerçek veriye dokunulmaz.
    [ -n "$EV" ] && rm -rf "$EV"
    EV="$(mktemp -d)"
    HOME="$EV" DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb TOVALIN_KAYNAK_KOKU="$DERLEME" "$VITRIN" "$mod" "$durum" >/dev/null 2>&1 &
    pid=$!
    sleep 3
    DISPLAY="$EKRAN" import -window root "$CIKTI/${durum}_${mod}.png"
    if [ "$durum" = soru ]; then
      # "Evet" butonunun 1280x800 ekrandaki yeri (kutu ekranın ortasında).
      DISPLAY="$EKRAN" xdotool mousemove "${EVET_X:-533}" "${EVET_Y:-541}" click 1
      sleep 4
      DISPLAY="$EKRAN" import -window root "$CIKTI/sonuc_${mod}.png"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
echo "ekran goruntuleri: $CIKTI"
