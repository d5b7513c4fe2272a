# Ekran görüntüsü betiklerinin ortak parçaları. Betik, EKRAN değişkenini (":N")
# ayarladıktan sonra bu dosyayı okur:
#   source "$(dirname "$0")/ortak.sh"

# xvfb_baslat [boyut]: EKRAN'da Xvfb'yi açar (varsayılan 1280x800x24) ve hazır
# olana dek en çok 5 s bekler. Çıkışta Xvfb kapatılır; betik bir `temizle`
# işlevi tanımladıysa o da çağrılır (geçici klasörleri silmek için).
xvfb_baslat() {
  Xvfb "$EKRAN" -screen 0 "${1:-1280x800x24}" -nolisten tcp >/dev/null 2>&1 &
  XVFB=$!
  trap 'kill "$XVFB" 2>/dev/null || true; if declare -F temizle >/dev/null; then temizle; fi' EXIT
  for _ in $(seq 50); do
    DISPLAY="$EKRAN" xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
}

# goruntu_al <bekleme> <png> <cikti> <komut> [arg...]: komutu EKRAN'da arka
# planda çalıştırır (standart çıktısı <cikti> dosyasına, hatalar atılır),
# <bekleme> saniye sonra kök pencerenin görüntüsünü <png>'ye yazar ve komutu
# kapatır. Komuta özel ortam değişkenleri çağrının önüne yazılır:
#   HOME="$EV" goruntu_al 2 a.png /dev/null "$VITRIN" koyu ekran
goruntu_al() {
  local bekleme="$1" png="$2" cikti="$3"
  shift 3
  DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb "$@" >"$cikti" 2>/dev/null &
  local pid=$!
  sleep "$bekleme"
  DISPLAY="$EKRAN" import -window root "$png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
