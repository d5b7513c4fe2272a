#!/usr/bin/env bash
# Uçtan uca: boş bir HOME ile programı Xvfb altında açar, ana pencerenin
# ekran görüntüsünü alır, "Programı Kapat" ile kapatır ve dosyaları denetler:
# bir düz yedek, Fernet belirteci olan veritabanı (Python'un cryptography
# kitaplığı kurulum anahtarıyla çözer, 13 tablo), ikinci açılışta aynı veri;
# sonra arızalar: bozuk belirteçle "Güvenlik İhlali", başlığı bozuk ve başka
# bir programın kilitli tuttuğu veritabanıyla "Program Başlatılamadı",
# ikinci kopyayla "Program Zaten Açık" (her biri kutu, çıkış kodu 1, dosya
# aynı, yedek yok, güven listesi yok: liste yalnız ilk HTTPS isteğinde
# kurulur); kapatılıp hemen yeniden açılan program kapanışı bekleyip açılır;
# kapanışta şifrelenemeyen (dosya boyu sınırı) veritabanı "Veritabanı
# Kilitlenemedi" kutusuyla düz ve sağlam kalır; ~19 MB'lık bir okul
# veritabanıyla (bench_baslangic derlenmişse) kapatılan pencere hemen kalkar,
# kapanış bir yedek ve sonraki açılışın açtığı şifreli bir dosya bırakır
# (açılış ve kapanış süreleri yazılır); kapanış sürerken yeniden başlatılan
# kopya kilidin bırakılmasını bekler, sonra açılır.
#
# Kullanım: scripts/uctan_uca/baslat_kapat.sh [derleme_klasoru] [cikti_klasoru] [ekran_no]
#
# Elle çalıştırılan bir betiktir (CTest'te ve ./test.sh'ta yoktur): boş bir
# makinede, sonuçları ve ekran görüntüleri göz için. Ekran görüntülerinden
# önce pencerenin çizilmesi için kısa, sabit bir süre bekler; pencere, kutu ve
# kilit beklemelerinin sınırları (onlarca saniye) ve 8. adımdaki "kapanış
# sürerken yeniden açılış" (SQLite'ın 5 s'lik bekleme süresi içinde yeni
# kopyanın kilidi beklemeye başlaması) yüklü bir makinede aşılabilir.
set -euo pipefail
KOK="$(cd "$(dirname "$0")/../.." && pwd)"
DERLEME="${1:-$KOK/build-release}"
CIKTI="${2:-$KOK/ekran_goruntuleri/uctan_uca}"
PROGRAM="$DERLEME/sinav_masasi"
PY=/usr/bin/python3
mkdir -p "$CIKTI"
[ -x "$PROGRAM" ] || { echo "Program yok: $PROGRAM (önce ./run.sh ya da cmake --build)"; exit 2; }

EKRAN="${3:-:57}"
# Xvfb bağlantı kabul etmeye hazır olunca ekran numarasını boruya yazar (ya da
# başlayamayıp çıkar: boru kapanır).
HAZIR="$(mktemp -u)"
mkfifo "$HAZIR"
Xvfb "$EKRAN" -displayfd 3 -screen 0 1600x1000x24 3>"$HAZIR" >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
read -r _ < "$HAZIR" || { rm -f "$HAZIR"; echo "Xvfb başlatılamadı ($EKRAN kullanımda olabilir)"; exit 2; }
rm -f "$HAZIR"
export DISPLAY="$EKRAN"

EV="$(mktemp -d)"
export HOME="$EV"
export TMPDIR="$EV/tmp"
mkdir -p "$TMPDIR"
unset XDG_CONFIG_HOME
ANA="$EV/Documents/Zelvo Tovalin Sistemi"
DB="$ANA/tovalin_veritabani.sqlite3"
INI="$EV/.config/ZelvoTovalin/kurulum.ini"

pencereyi_bekle() {
  # $1 başlık, $2 en çok kaç onda bir saniye (varsayılan 100), $3 yalnız bu sürecin penceresi
  local sure="${2:-100}" ara=(search --name "$1")
  [ -n "${3:-}" ] && ara=(search --pid "$3" --name "$1")
  for _ in $(seq 1 "$sure"); do
    if xdotool "${ara[@]}" >/dev/null 2>&1; then sleep 1.5; return 0; fi
    sleep 0.1
  done
  echo "Pencere açılmadı: $1"; return 1
}

kutuyu_kapat() {
  # $1 kutunun başlığı, $2 sürecin numarası
  xdotool key Return || true
  sleep 0.5
  if kill -0 "$2" 2>/dev/null; then
    local WIN
    WIN=$(xdotool search --name "$1" | head -1 || true)
    if [ -n "$WIN" ]; then
      eval "$(xdotool getwindowgeometry --shell "$WIN")"
      xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 45)) click 1
    fi
  fi
}

guven_listesi_kalmadi() {
  # Güven listesi yalnız ilk HTTPS isteğinde kurulur (güncelleme adresi
  # verilmemiş bu kurulumda hiç) ve çıkışta silinir.
  local n
  n=$(ls "$TMPDIR" | grep -c '^tovalin_guven_' || true)
  [ "$n" -eq 0 ] || { echo "HATA: geçici güven listesi var ($n)"; exit 1; }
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
$PY - "$DB" "$INI" <<'PY'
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
$PY - "$DB" "$INI" <<'PY'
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
$PY -c "
import sqlite3,sys
r = sqlite3.connect(sys.argv[1]).execute('select id, salon_adi from salonlar').fetchall()
assert r == [(1, 'Salon-1')], r
print('ikinci açılışta veri aynı:', r)" "$DB"
kapat_tikla
set +e; wait $PID; KOD=$?; set -e
[ "$KOD" -eq 0 ] || { echo "HATA: ikinci kapanış kodu $KOD"; exit 1; }

echo "== 3. bozuk veritabanı"
# Sonraki adımlar için sağlam, düz bir kopya.
$PY - "$DB" "$INI" "$EV/saglam.sqlite3" <<'PY'
import sys, configparser
from cryptography.fernet import Fernet
db, ini, hedef = sys.argv[1:4]
c = configparser.ConfigParser(); c.read(ini)
open(hedef, "wb").write(Fernet(c["guvenlik"]["veritabani_anahtari"].encode()).decrypt(open(db, "rb").read()))
PY
YEDEK_SAYISI=$(ls "$ANA"/Yedekler | wc -l)
printf 'gAAAAAB-bozuk-bir-belirtec' > "$DB"
ONCE=$(sha256sum "$DB")
"$PROGRAM" > "$CIKTI/calisma3.log" 2>&1 &
PID=$!
pencereyi_bekle "Güvenlik İhlali" || pencereyi_bekle "Hata"
import -window root "$CIKTI/guvenlik_ihlali.png"
kutuyu_kapat "Güvenlik İhlali" $PID
set +e; wait $PID; KOD=$?; set -e
echo "çıkış kodu: $KOD"
[ "$KOD" -eq 1 ] || { echo "HATA: 1 bekleniyordu"; exit 1; }
[ "$(sha256sum "$DB")" = "$ONCE" ] || { echo "HATA: dosya değişti"; exit 1; }
[ "$(ls "$ANA"/Yedekler | wc -l)" -eq "$YEDEK_SAYISI" ] || { echo "HATA: yedek yazıldı"; exit 1; }
guven_listesi_kalmadi

# Açılış arızası: kutu, çıkış kodu 1, dosya aynı, yedek yok, güven listesi silinmiş.
acilis_arizasi() {
  # $1 ad, $2 kutunun başlığı, $3 ekran görüntüsü, $4 bekleme (onda bir saniye),
  # $5 "dosyayi_denetleme": ilk kopya açık (veritabanına yazıyor olabilir)
  local ONCE KOD
  ONCE=$(sha256sum "$DB")
  "$PROGRAM" > "$CIKTI/$1.log" 2>&1 &
  local P=$!
  pencereyi_bekle "$2" "$4" || { cat "$CIKTI/$1.log"; exit 1; }
  import -window root "$CIKTI/$3"
  kutuyu_kapat "$2" $P
  set +e; wait $P; KOD=$?; set -e
  echo "$1: çıkış kodu $KOD"
  [ "$KOD" -eq 1 ] || { echo "HATA: 1 bekleniyordu"; cat "$CIKTI/$1.log"; exit 1; }
  grep -q "terminate called" "$CIKTI/$1.log" && { echo "HATA: program düştü"; exit 1; }
  if [ "${5:-}" != dosyayi_denetleme ]; then
    [ "$(sha256sum "$DB")" = "$ONCE" ] || { echo "HATA: dosya değişti"; exit 1; }
  fi
  [ "$(ls "$ANA"/Yedekler | wc -l)" -eq "$YEDEK_SAYISI" ] || { echo "HATA: yedek yazıldı"; exit 1; }
  guven_listesi_kalmadi
}

echo "== 4. başlığı bozuk veritabanı"
cp "$EV/saglam.sqlite3" "$DB"
printf '\377\377\377\377\377\377\377\377' | dd of="$DB" bs=1 seek=16 conv=notrunc 2>/dev/null
acilis_arizasi bozuk_baslik "Program Başlatılamadı" bozuk_veritabani.png 100

echo "== 5. başka bir programın kilitli tuttuğu veritabanı"
cp "$EV/saglam.sqlite3" "$DB"
BIRAK="$EV/kilidi_birak"
$PY - "$DB" "$BIRAK" "$EV/kilit_tutuldu" <<'PY' &
import sys, sqlite3, os, time
db, birak, tutuldu = sys.argv[1:4]
con = sqlite3.connect(db, isolation_level=None)
con.execute("BEGIN EXCLUSIVE")
open(tutuldu, "w").close()
while not os.path.exists(birak):
    time.sleep(0.05)
con.execute("ROLLBACK")
PY
KILITCI=$!
for _ in $(seq 1 100); do [ -e "$EV/kilit_tutuldu" ] && break; sleep 0.1; done
acilis_arizasi kilitli "Program Başlatılamadı" kilitli_veritabani.png 300
touch "$BIRAK"; wait $KILITCI

echo "== 6. ikinci kopya; kapatılıp hemen yeniden açılan program"
"$PROGRAM" > "$CIKTI/calisma6a.log" 2>&1 &
PID_A=$!
pencereyi_bekle "Zelvo Tovalin" 100 $PID_A
acilis_arizasi ikinci_kopya "Program Zaten Açık" ikinci_kopya.png 100 dosyayi_denetleme
kill -0 $PID_A || { echo "HATA: ilk kopya kapandı"; exit 1; }
kapat_tikla
for _ in $(seq 1 100); do xdotool search --pid $PID_A --name "Zelvo Tovalin" >/dev/null 2>&1 || break; sleep 0.05; done
"$PROGRAM" > "$CIKTI/calisma6c.log" 2>&1 &
PID_C=$!
set +e; wait $PID_A; KOD=$?; set -e
[ "$KOD" -eq 0 ] || { echo "HATA: ilk kopyanın kapanış kodu $KOD"; exit 1; }
pencereyi_bekle "Zelvo Tovalin" 300 $PID_C || { cat "$CIKTI/calisma6c.log"; exit 1; }
grep -q "Açılış hatası" "$CIKTI/calisma6c.log" && { echo "HATA: yeniden açılış reddedildi"; exit 1; }
echo "yeniden açılış: $(grep -c 'kapanışın bitmesi bekleniyor' "$CIKTI/calisma6c.log" || true) kez bekledi"
kapat_tikla
set +e; wait $PID_C; KOD=$?; set -e
[ "$KOD" -eq 0 ] || { echo "HATA: yeniden açılan kopyanın kapanış kodu $KOD"; exit 1; }

echo "== 7. kapanışta şifrelenemeyen veritabanı (dosya boyu sınırı)"
cp "$EV/saglam.sqlite3" "$DB"
YEDEK_ONCE=$(ls "$ANA"/Yedekler | grep -c '^yedek_' || true)
# Sınır düz dosyadan büyük, belirteçten küçük: yedek yazılır, şifreleme yazamaz.
SINIR=$(( $(stat -c %s "$DB") * 7 / 6 / 1024 ))
( trap '' XFSZ; ulimit -f "$SINIR"; exec "$PROGRAM" ) > "$CIKTI/calisma7.log" 2>&1 &
PID=$!
pencereyi_bekle "Zelvo Tovalin" 100 $PID
kapat_tikla
pencereyi_bekle "Veritabanı Kilitlenemedi" 300 || { cat "$CIKTI/calisma7.log"; exit 1; }
import -window root "$CIKTI/kilitlenemedi.png"
kutuyu_kapat "Veritabanı Kilitlenemedi" $PID
set +e; wait $PID; KOD=$?; set -e
echo "çıkış kodu: $KOD"
[ "$KOD" -eq 0 ] || { echo "HATA: 0 bekleniyordu"; cat "$CIKTI/calisma7.log"; exit 1; }
head -c 15 "$DB" | grep -q "SQLite format 3" || { echo "HATA: veritabanı düz kalmadı"; exit 1; }
$PY -c "
import sqlite3,sys
c = sqlite3.connect(sys.argv[1])
assert c.execute('pragma integrity_check').fetchone()[0] == 'ok'
print('şifrelenemeyen veritabanı sağlam:', c.execute('select id, salon_adi from salonlar').fetchall())" "$DB"
[ "$(ls "$ANA"/Yedekler | grep -c '^yedek_')" -gt "$YEDEK_ONCE" ] || { echo "HATA: çıkış yedeği yok"; exit 1; }
ls -A "$ANA" | grep -q '\.gecici\.' && { echo "HATA: geçici dosya kaldı"; exit 1; }
guven_listesi_kalmadi

ANAHTAR=$($PY -c "import configparser,sys;c=configparser.ConfigParser();c.read(sys.argv[1]);print(c['guvenlik']['veritabani_anahtari'])" "$INI")
if grep -qF "$ANAHTAR" "$CIKTI"/*.log; then echo "HATA: anahtar konsolda"; exit 1; fi
rm -rf "$EV"

ms_simdi() { echo $(( $(date +%s%N) / 1000000 )); }

kapat_ve_olc() {
  # "Programı Kapat"a XTest ile tıklar ve pencere kalkana (UnmapNotify /
  # DestroyNotify) dek geçen süreyi milisaniye olarak yazar. $1 pencere.
  local h
  h=$(xdotool getdisplaygeometry | awk '{print $2}')
  $PY - "$1" 120 $((h - 35)) <<'PY'
import ctypes, sys, time
x = ctypes.CDLL("libX11.so.6"); xt = ctypes.CDLL("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]; x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]; x.XFlush.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
xt.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
d = x.XOpenDisplay(None)
w, px, py = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
x.XSelectInput(d, w, 1 << 17)                       # StructureNotifyMask
x.XWarpPointer(d, 0, x.XDefaultRootWindow(d), 0, 0, 0, 0, px, py)
xt.XTestFakeButtonEvent(d, 1, 1, 0); x.XSync(d, 0)
t0 = time.monotonic()
xt.XTestFakeButtonEvent(d, 1, 0, 0); x.XFlush(d)   # bırakma: buton tıklanır
olay = ctypes.create_string_buffer(192)
while True:
    x.XNextEvent(d, olay)
    tur = int.from_bytes(olay.raw[0:4], "little"); pencere = int.from_bytes(olay.raw[40:48], "little")
    if tur in (17, 18) and pencere == w:            # DestroyNotify, UnmapNotify
        break
print(round((time.monotonic() - t0) * 1000))
PY
}

BENCH="$DERLEME/bench/bench_baslangic"
if [ -x "$BENCH" ]; then
  echo "== 8. ~19 MB okul veritabanı: açılış, kapatınca pencerenin kalkması, kapanış"
  EV="$(env -u TMPDIR mktemp -d)"
  export HOME="$EV" TMPDIR="$EV/tmp"
  mkdir -p "$TMPDIR"
  ANA="$EV/Documents/Zelvo Tovalin Sistemi"
  DB="$ANA/tovalin_veritabani.sqlite3"
  INI="$EV/.config/ZelvoTovalin/kurulum.ini"
  "$BENCH" --okul-kur buyuk
  for tur in 1 2; do
    T0=$(ms_simdi)
    "$PROGRAM" > "$CIKTI/calisma8_$tur.log" 2>&1 &
    PID=$!
    for _ in $(seq 1 600); do
      xdotool search --onlyvisible --pid $PID --name "Zelvo Tovalin" >/dev/null 2>&1 && break
      sleep 0.01
    done
    T1=$(ms_simdi)
    pencereyi_bekle "Zelvo Tovalin" 100 $PID
    [ "$tur" -eq 1 ] && import -window root "$CIKTI/okul_ana_pencere.png"
    W=$(xdotool search --onlyvisible --pid $PID --name "Zelvo Tovalin" | head -1)
    T2=$(ms_simdi)
    KALKTI=$(kapat_ve_olc "$W")
    set +e; wait $PID; KOD=$?; set -e
    T4=$(ms_simdi)
    [ "$KOD" -eq 0 ] || { echo "HATA: kapanış kodu $KOD"; cat "$CIKTI/calisma8_$tur.log"; exit 1; }
    grep -q "Açılış hatası" "$CIKTI/calisma8_$tur.log" && { echo "HATA: açılış reddedildi"; exit 1; }
    echo "açılış $tur: pencere görünene dek ~$((T1 - T0)) ms (xdotool yoklamasıyla); kapat -> pencere kalktı" \
         "$KALKTI ms; kapat -> yedek ve şifreleme bitti, süreç kapandı ~$((T4 - T2)) ms"
    YEDEKLER=("$ANA"/Yedekler/yedek_*.db)
    [ ${#YEDEKLER[@]} -eq "$tur" ] || { echo "HATA: $tur yedek bekleniyordu: ${YEDEKLER[*]}"; exit 1; }
    $PY - "$DB" "$INI" "${YEDEKLER[$((tur - 1))]}" <<'PY'
import sys, sqlite3, tempfile, configparser
from cryptography.fernet import Fernet
db, ini, yedek = sys.argv[1:4]
c = configparser.ConfigParser(); c.read(ini)
duz = Fernet(c["guvenlik"]["veritabani_anahtari"].encode()).decrypt(open(db, "rb").read())
with tempfile.NamedTemporaryFile(suffix=".db") as f:
    f.write(duz); f.flush()
    for yol in (f.name, yedek):
        con = sqlite3.connect(yol)
        assert con.execute("pragma quick_check").fetchone()[0] == "ok"
        sayi = [con.execute(f"select count(*) from {t}").fetchone()[0] for t in ("ogrenciler", "salonlar", "gecmis_dagitimlar")]
        assert sayi == [1536, 41, 100], sayi
print("şifreli veritabanı ve yedek sağlam: 1536 öğrenci, 40 salon + şablon, 100 dağıtım")
PY
  done

  echo "-- kapanış sürerken yeniden açılış: yeni kopya kilidi bekler, sonra açılır"
  "$PROGRAM" > "$CIKTI/calisma8_3.log" 2>&1 &
  PID=$!
  pencereyi_bekle "Zelvo Tovalin" 300 $PID
  W=$(xdotool search --onlyvisible --pid $PID --name "Zelvo Tovalin" | head -1)
  # Kapanış bu makinede yeni bir açılıştan kısa sürebilir: dışarıdaki bir
  # okuyucu veritabanında paylaşılan kilit tutar, kapanışın özel kilidi onu
  # bekler (en çok 4 s; SQLite'ın bekleme süresi 5 s). Okuyucu, yeni kopya
  # beklediğini yazınca bırakır.
  BIRAK="$EV/okuyucu_birak"
  $PY - "$DB" "$BIRAK" "$EV/okuyucu_tutuyor" <<'PY' &
import sys, sqlite3, os, time
db, birak, tutuyor = sys.argv[1:4]
con = sqlite3.connect(db, isolation_level=None)
con.execute("BEGIN")
con.execute("select count(*) from sqlite_master").fetchall()
open(tutuyor, "w").close()
son = time.monotonic() + 4
while not os.path.exists(birak) and time.monotonic() < son:
    time.sleep(0.02)
con.execute("ROLLBACK")
PY
  OKUYUCU=$!
  for _ in $(seq 1 100); do [ -e "$EV/okuyucu_tutuyor" ] && break; sleep 0.05; done
  KALKTI=$(kapat_ve_olc "$W")
  # Pencere kalktı, yedek ve şifreleme sürüyor: hemen yeniden başlatılır.
  T0=$(ms_simdi)
  "$PROGRAM" > "$CIKTI/calisma8_4.log" 2>&1 &
  PID2=$!
  for _ in $(seq 1 400); do
    grep -q "kapanışın bitmesi bekleniyor" "$CIKTI/calisma8_4.log" 2>/dev/null && break
    kill -0 $PID 2>/dev/null || break
    sleep 0.01
  done
  BEKLEDI=$(grep -c "kapanışın bitmesi bekleniyor" "$CIKTI/calisma8_4.log" || true)
  touch "$BIRAK"
  wait $OKUYUCU
  set +e; wait $PID; KOD=$?; set -e
  T1=$(ms_simdi)
  [ "$KOD" -eq 0 ] || { echo "HATA: kapanış kodu $KOD"; cat "$CIKTI/calisma8_3.log"; exit 1; }
  grep -q "Veritabanı kilitlendi" "$CIKTI/calisma8_3.log" || { echo "HATA: kapanışta şifrelenmedi"; exit 1; }
  [ "$BEKLEDI" -ge 1 ] || { echo "HATA: yeniden açılış kapanışın bitmesini beklemedi"; cat "$CIKTI/calisma8_4.log"; exit 1; }
  for _ in $(seq 1 1200); do
    xdotool search --onlyvisible --pid $PID2 --name "Zelvo Tovalin" >/dev/null 2>&1 && break
    sleep 0.05
  done
  T2=$(ms_simdi)
  xdotool search --onlyvisible --pid $PID2 --name "Zelvo Tovalin" >/dev/null 2>&1 ||
    { echo "HATA: yeniden açılan kopyanın penceresi görünmedi"; cat "$CIKTI/calisma8_4.log"; exit 1; }
  grep -q "Açılış hatası" "$CIKTI/calisma8_4.log" && { echo "HATA: yeniden açılış reddedildi"; exit 1; }
  echo "kapat -> pencere kalktı $KALKTI ms; yeniden başlatılan kopya kapanışı bekledi (önceki kopya" \
       "~$((T1 - T0)) ms sonra bitti), penceresi ~$((T2 - T0)) ms sonra göründü"
  pencereyi_bekle "Zelvo Tovalin" 100 $PID2
  kapat_tikla
  set +e; wait $PID2; KOD=$?; set -e
  [ "$KOD" -eq 0 ] || { echo "HATA: yeniden açılan kopyanın kapanış kodu $KOD"; exit 1; }
  YEDEKLER=("$ANA"/Yedekler/yedek_*.db)
  [ ${#YEDEKLER[@]} -eq 4 ] || { echo "HATA: 4 yedek bekleniyordu: ${YEDEKLER[*]}"; exit 1; }
  head -c 6 "$DB" | grep -q "gAAAAA" || { echo "HATA: veritabanı şifreli değil"; exit 1; }
  guven_listesi_kalmadi
  rm -rf "$EV"
fi
echo "UÇTAN UCA: hepsi tamam. Ekran görüntüleri: $CIKTI"
