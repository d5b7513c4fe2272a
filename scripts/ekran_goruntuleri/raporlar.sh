#!/usr/bin/env bash
# Sınav belgeleri ekranının, gözetmen düzenleyicisinin ve arşiv listesinin
# ekran görüntüleri: iki kayıtlı dağıtımlı örnek veritabanıyla, açık ve koyu
# temada, Xvfb altında. "surukle" görüntüsü gerçek bir fare sürüklemesiyle
# (xdotool) 9-A salonunun bir öğrencisini boş koltuğa taşır.
#
#   scripts/ekran_goruntuleri/raporlar.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe raporlar_vitrini hedefi derlenmiş olmalıdır.
set -euo pipefail

DERLEME="$(cd "${1:-build}" && pwd)"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/raporlar}"
EKRAN="${3:-:28}"
VITRIN="$DERLEME/raporlar_vitrini"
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
  for durum in planlar listeler yoklama gozetmen arsiv surukle; do
    # Her görüntü kendi geçici ev klasöründe: gerçek veriye dokunulmaz.
    [ -n "$EV" ] && rm -rf "$EV"
    EV="$(mktemp -d)"
    arg="$durum"; [ "$durum" = surukle ] && arg=planlar
    HOME="$EV" DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb TOVALIN_KAYNAK_KOKU="$DERLEME" "$VITRIN" "$mod" "$arg" >/dev/null 2>&1 &
    pid=$!
    sleep 3
    if [ "$durum" = surukle ]; then
      # Koltuk hücrelerinin yeri örnek veriden ve pencere düzeninden gelir;
      # konumlar 1280x800 ekrandaki tam ekran ana pencere içindir.
      x1="${SURUKLE_X1:-590}"; y1="${SURUKLE_Y1:-330}"; x2="${SURUKLE_X2:-1073}"; y2="${SURUKLE_Y2:-323}"
      DISPLAY="$EKRAN" xdotool mousemove "$x1" "$y1" mousedown 1
      for i in $(seq 1 10); do
        DISPLAY="$EKRAN" xdotool mousemove $((x1 + (x2 - x1) * i / 10)) $((y1 + (y2 - y1) * i / 10))
        sleep 0.05
      done
      DISPLAY="$EKRAN" import -window root "$CIKTI/surukle_sirasinda_${mod}.png"
      DISPLAY="$EKRAN" xdotool mouseup 1
      sleep 0.8
    fi
    DISPLAY="$EKRAN" import -window root "$CIKTI/${durum}_${mod}.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
echo "ekran goruntuleri: $CIKTI"
