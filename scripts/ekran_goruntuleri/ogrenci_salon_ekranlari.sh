#!/usr/bin/env bash
# Öğrenci yönetimi ve salon tasarım ekranlarının ekran görüntüleri: örnek bir
# veritabanıyla (beş sınıf, kırk iki öğrenci, dokuz salon), açık ve koyu
# temada, Xvfb altında.
#
#   scripts/ekran_goruntuleri/ogrenci_salon_ekranlari.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Derleme klasöründe ogrenci_salon_vitrini hedefi derlenmiş olmalıdır.
set -euo pipefail

DERLEME="$(cd "${1:-build}" && pwd)"
CIKTI="${2:-$DERLEME/ekran_goruntuleri/ogrenci_salon}"
EKRAN="${3:-:98}"
VITRIN="$DERLEME/ogrenci_salon_vitrini"
[ -x "$VITRIN" ] || { echo "bulunamadi: $VITRIN" >&2; exit 1; }
mkdir -p "$CIKTI"

# Örnek veritabanı geçici bir ev klasöründe kurulur; gerçek veriye dokunulmaz.
EV="$(mktemp -d)"
Xvfb "$EKRAN" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill "$XVFB" 2>/dev/null || true; rm -rf "$EV"' EXIT
for _ in $(seq 50); do
  DISPLAY="$EKRAN" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

DURUMLAR=(ogrenci_bos ogrenci_sinif ogrenci_uyari salon_bos salon_secili salon_sinif salon_resimsiz)
for mod in acik koyu; do
  for durum in "${DURUMLAR[@]}"; do
    HOME="$EV" DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb TOVALIN_KAYNAK_KOKU="$DERLEME" "$VITRIN" "$mod" "$durum" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    DISPLAY="$EKRAN" import -window root "$CIKTI/${durum}_${mod}.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
echo "ekran goruntuleri: $CIKTI"
