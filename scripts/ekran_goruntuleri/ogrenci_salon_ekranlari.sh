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
temizle() { rm -rf "$EV"; }

source "$(dirname "$0")/ortak.sh"
xvfb_baslat

DURUMLAR=(ogrenci_bos ogrenci_sinif ogrenci_uyari salon_bos salon_secili salon_sinif salon_resimsiz)
for mod in acik koyu; do
  for durum in "${DURUMLAR[@]}"; do
    HOME="$EV" TOVALIN_KAYNAK_KOKU="$DERLEME" goruntu_al 2 "$CIKTI/${durum}_${mod}.png" /dev/null "$VITRIN" "$mod" "$durum"
  done
done
echo "ekran goruntuleri: $CIKTI"
