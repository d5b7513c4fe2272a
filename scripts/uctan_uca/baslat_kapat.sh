#!/usr/bin/env bash
# Uçtan uca: boş bir HOME ile programı Xvfb altında açar, ana pencerenin
# ekran görüntüsünü alır, "Programı Kapat" ile kapatır ve dosyaları denetler:
# bir düz yedek, Fernet belirteci olan veritabanı (Python'un cryptography
# kitaplığı kurulum anahtarıyla çözer, 13 tablo), ikinci açılışta aynı veri;
# sonra bozuk bir veritabanıyla "Güvenlik İhlali" kutusu ve çıkış kodu 1.
#
# Kullanım: scripts/uctan_uca/baslat_kapat.sh [derleme_klasoru] [cikti_klasoru]
set -euo pipefail
KOK="$(cd "$(dirname "$0")/../.." && pwd)"
DERLEME="${1:-$KOK/build-release}"
CIKTI="${2:-$KOK/ekran_goruntuleri/uctan_uca}"
PROGRAM="$DERLEME/sinav_masasi"
mkdir -p "$CIKTI"
[ -x "$PROGRAM" ] || { echo "Program yok: $PROGRAM (önce ./run.sh ya da cmake --build)"; exit 2; }

EKRAN=":57"
Xvfb "$EKRAN" -screen 0 1600x1000x24 >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
sleep 1
export DISPLAY="$EKRAN"

EV="$(mktemp -d)"
export HOME="$EV"
unset XDG_CONFIG_HOME
ANA="$EV/Documents/Zelvo Tovalin Sistemi"
DB="$ANA/tovalin_veritabani.sqlite3"
INI="$EV/.config/ZelvoTovalin/kurulum.ini"

pencereyi_bekle() {
  for _ in $(seq 1 100); do
    if xdotool search --name "$1" >/dev/null 2>&1; then sleep 1.5; return 0; fi
    sleep 0.1
  done
  echo "Pencere açılmadı: $1"; return 1
}

kapat_tikla() {
  # "Programı Kapat": gezinme çubuğunun en altında, alttan 35 px yukarıda.
  local h
  h=$(xdotool getdisplaygeometry | awk '{print $2}')
  xdotool mousemove 120 $((h - 35)) click 1
}

echo "== 1. açılış (boş HOME)"
"$PROGRAM" > "$CIKTI/calisma1.log" 2>&1 &
PID=$!
pencereyi_bekle "Zelvo Tovalin"
GEOM=$(xdotool search --name "Zelvo Tovalin" | head -1 | xargs xdotool getwindowgeometry | grep Geometry | awk '{print $2}')
echo "pencere boyutu: $GEOM (ekran 1600x1000)"
[ "$GEOM" = "1600x1000" ] || { echo "HATA: pencere büyütülmüş değil"; exit 1; }
import -window root "$CIKTI/ana_pencere_koyu.png"
kapat_tikla
set +e; wait $PID; KOD=$?; set -e
echo "çıkış kodu: $KOD"
[ "$KOD" -eq 0 ] || { cat "$CIKTI/calisma1.log"; exit 1; }

YEDEKLER=("$ANA"/Yedekler/yedek_*.db)
[ ${#YEDEKLER[@]} -eq 1 ] || { echo "HATA: bir yedek bekleniyordu: ${YEDEKLER[*]}"; exit 1; }
head -c 15 "${YEDEKLER[0]}" | grep -q "SQLite format 3" || { echo "HATA: yedek düz SQLite değil"; exit 1; }
python3 - "$DB" "$INI" <<'PY'
import sys, sqlite3, tempfile, configparser
from cryptography.fernet import Fernet
db, ini = sys.argv[1], sys.argv[2]
c = configparser.ConfigParser(); c.read(ini)
anahtar = c["guvenlik"]["veritabani_anahtari"]
duz = Fernet(anahtar.encode()).decrypt(open(db, "rb").read())
assert duz.startswith(b"SQLite format 3\x00"), "çözülen içerik SQLite değil"
with tempfile.NamedTemporaryFile(suffix=".db") as f:
    f.write(duz); f.flush()
    t = [r[0] for r in sqlite3.connect(f.name).execute(
        "select name from sqlite_master where type='table' and name not like 'sqlite_%'")]
    assert len(t) == 13, t
    salon = sqlite3.connect(f.name).execute("select id, salon_adi from salonlar").fetchall()
    print("Python çözdü: 13 tablo, salonlar:", salon)
PY

echo "== 2. açılış (aynı veri, açık tema)"
# Kapanışta şifrelenen dosyayı Python çözer, tema ayarını "Açık Tema" yapar ve
# düz bırakır: program düz bir dosyayı olduğu gibi kullanır.
python3 - "$DB" "$INI" <<'PY'
import sys, sqlite3, configparser
from cryptography.fernet import Fernet
db, ini = sys.argv[1], sys.argv[2]
c = configparser.ConfigParser(); c.read(ini)
duz = Fernet(c["guvenlik"]["veritabani_anahtari"].encode()).decrypt(open(db, "rb").read())
open(db, "wb").write(duz)
con = sqlite3.connect(db)
con.execute("insert or replace into dagitim_ayarlari values ('tema_tercihi', 'Açık Tema')")
con.commit(); con.close()
PY
"$PROGRAM" > "$CIKTI/calisma2.log" 2>&1 &
PID=$!
pencereyi_bekle "Zelvo Tovalin"
import -window root "$CIKTI/ana_pencere_acik.png"
head -c 15 "$DB" | grep -q "SQLite format 3" || { echo "HATA: açılışta veritabanı çözülmedi"; exit 1; }
python3 -c "
import sqlite3,sys
r = sqlite3.connect(sys.argv[1]).execute('select id, salon_adi from salonlar').fetchall()
assert r == [(1, 'Salon-1')], r
print('ikinci açılışta veri aynı:', r)" "$DB"
kapat_tikla
set +e; wait $PID; KOD=$?; set -e
[ "$KOD" -eq 0 ] || { echo "HATA: ikinci kapanış kodu $KOD"; exit 1; }

echo "== 3. bozuk veritabanı"
YEDEK_SAYISI=$(ls "$ANA"/Yedekler | wc -l)
printf 'gAAAAAB-bozuk-bir-belirtec' > "$DB"
ONCE=$(sha256sum "$DB")
"$PROGRAM" > "$CIKTI/calisma3.log" 2>&1 &
PID=$!
pencereyi_bekle "Güvenlik İhlali" || pencereyi_bekle "Hata"
import -window root "$CIKTI/guvenlik_ihlali.png"
xdotool key Return || true
sleep 0.5
# Kutu klavyeyle kapanmadıysa "Tamam" düğmesine bas.
if kill -0 $PID 2>/dev/null; then
  WIN=$(xdotool search --name "Güvenlik İhlali" | head -1 || true)
  if [ -n "$WIN" ]; then
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 45)) click 1
  fi
fi
set +e; wait $PID; KOD=$?; set -e
echo "çıkış kodu: $KOD"
[ "$KOD" -eq 1 ] || { echo "HATA: 1 bekleniyordu"; exit 1; }
[ "$(sha256sum "$DB")" = "$ONCE" ] || { echo "HATA: dosya değişti"; exit 1; }
[ "$(ls "$ANA"/Yedekler | wc -l)" -eq "$YEDEK_SAYISI" ] || { echo "HATA: yedek yazıldı"; exit 1; }
ANAHTAR=$(python3 -c "import configparser,sys;c=configparser.ConfigParser();c.read(sys.argv[1]);print(c['guvenlik']['veritabani_anahtari'])" "$INI")
if grep -qF "$ANAHTAR" "$CIKTI"/*.log; then echo "HATA: anahtar konsolda"; exit 1; fi
rm -rf "$EV"
echo "UÇTAN UCA: hepsi tamam. Ekran görüntüleri: $CIKTI"
