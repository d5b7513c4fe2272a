#!/usr/bin/env bash
# Dışarıdan gelen verileri okuyan kodun libFuzzer hedeflerini clang ile ayrı bir
# derleme klasöründe (AddressSanitizer + UndefinedBehaviorSanitizer) derler ve
# her birini, depodaki test dosyalarıyla ve üretilen tohumlarla başlayan bir
# kümeyle çalıştırır. Herhangi bir bulguda (çökme, bellek hatası, tanımsız
# davranış, zaman aşımı, bellek taşması) sıfırdan farklı çıkış kodu verir;
# bulgu dosyası derleme klasöründeki fuzz/bulgular/<hedef>/ altına yazılır.
#
#   scripts/fuzz/calistir.sh <saniye> [hedef ...]
#
# <saniye> toplam süredir: seçilen hedefler arasında ağırlıklarına göre
# bölünür (hedef verilmezse hepsi). Örnekler:
#   scripts/fuzz/calistir.sh 80                     # CI: hepsi, toplam ~80 s
#   scripts/fuzz/calistir.sh 600 pdf_okuma_fuzz     # yalnız PDF okuyucusu, 10 dk
#   FUZZ_BUILD_DIR=... FUZZ_JOBS=4 scripts/fuzz/calistir.sh 60
#
# Hedefler (fuzz/):
#   xls_okuma_fuzz        .xls okuyucusu
#   pdf_okuma_fuzz        PDF metin ve tablo okuyucusu (poppler + qpdf; dosyadan)
#   pdf_duzen_fuzz        PDF satır ve tablo kuralları (karakter/kenar listeleri)
#   fernet_fuzz           şifreli veritabanı dosyasının Fernet belirteci
#   surum_denetcisi_fuzz  güncelleme denetiminin cevabı (yerel HTTP sunucusu)
#   kayit_json_fuzz       dağıtım kaydının JSON metni
#   okuyucu_iletisi_fuzz  PDF okuyucu sürecinin iletisi
set -euo pipefail

sure="${1:?kullanım: $0 <saniye> [hedef ...]}"
case "$sure" in '' | *[!0-9]*) echo "süre saniye olarak bir tamsayı olmalı: $sure" >&2; exit 2 ;; esac
shift

cd "$(dirname "$0")/../.."
KOK="$PWD"
BUILD="${FUZZ_BUILD_DIR:-$KOK/build-fuzz}"
JOBS="${FUZZ_JOBS:-$(nproc)}"

TUM_HEDEFLER=(xls_okuma_fuzz pdf_okuma_fuzz pdf_duzen_fuzz fernet_fuzz surum_denetcisi_fuzz kayit_json_fuzz
              okuyucu_iletisi_fuzz)
# hedef -> tohum dosyalarının klasörleri (depodaki test dosyaları) ve uzantısı
declare -A TOHUMLAR=(
  [xls_okuma_fuzz]="tests/platform/xls_okuma tests/servisler/liste_tablo_okuyucu"
  [pdf_okuma_fuzz]="tests/platform/pdf_okuma tests/servisler/kadro_okuyucu tests/platform/xls_okuma"
  [surum_denetcisi_fuzz]="fuzz/tohum/surum_denetcisi"
  [kayit_json_fuzz]="fuzz/tohum/kayit_json tests/servisler/yerlesim_kayitlari"
)
declare -A UZANTI=([xls_okuma_fuzz]=xls [pdf_okuma_fuzz]=pdf [surum_denetcisi_fuzz]=txt [kayit_json_fuzz]=json)
# süre payı: PDF okuyucusu en yavaşı (poppler + qpdf, saniyede ~50 girdi)
declare -A AGIRLIK=([xls_okuma_fuzz]=2 [pdf_okuma_fuzz]=4 [pdf_duzen_fuzz]=2 [fernet_fuzz]=2
                    [surum_denetcisi_fuzz]=1 [kayit_json_fuzz]=1 [okuyucu_iletisi_fuzz]=1)
declare -A SECENEK=(
  [pdf_okuma_fuzz]="-max_len=131072 -dict=fuzz/pdf_okuma.dict"
  [surum_denetcisi_fuzz]="-max_len=16384 -dict=fuzz/json.dict"
  [kayit_json_fuzz]="-dict=fuzz/json.dict"
)

if [ $# -gt 0 ]; then
  HEDEFLER=("$@")
  for h in "${HEDEFLER[@]}"; do
    [ -n "${AGIRLIK[$h]:-}" ] || { echo "bilinmeyen hedef: $h (${TUM_HEDEFLER[*]})" >&2; exit 2; }
  done
else
  HEDEFLER=("${TUM_HEDEFLER[@]}")
fi
toplam_agirlik=0
for h in "${HEDEFLER[@]}"; do toplam_agirlik=$((toplam_agirlik + AGIRLIK[$h])); done

cmake -S "$KOK" -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVALIN_TESTS=OFF -DTOVALIN_BENCH=OFF -DTOVALIN_FUZZ=ON >/dev/null
derlenecek=("${HEDEFLER[@]}")
[[ " ${HEDEFLER[*]} " == *" pdf_okuma_fuzz "* ]] && derlenecek+=(pdf_tohumlari)
cmake --build "$BUILD" -j "$JOBS" --target "${derlenecek[@]}"

# Depoda tutulamayan tohumlar: testlerin PDF üreticilerinin çıktıları ve
# bağımsız bir eşin (python3-cryptography) Fernet belirteçleri.
tohum_uret() {
  case "$1" in
    pdf_okuma_fuzz)
      local calisma
      calisma="$(mktemp -d)"
      QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$calisma" TOVALIN_KAYNAK_KOKU="$BUILD" \
        "$BUILD/fuzz/pdf_tohumlari" "$2"
      rm -rf "$calisma" ;;
    fernet_fuzz)
      /usr/bin/python3 "$KOK/fuzz/fernet_tohumlari.py" "$2" ;;
  esac
}

bulgu=0
gecen=0
for hedef in "${HEDEFLER[@]}"; do
  saniye=$((sure * AGIRLIK[$hedef] / toplam_agirlik))
  [ "$saniye" -ge 1 ] || saniye=1
  korpus="$BUILD/fuzz/korpus/$hedef"     # çalışmalar arasında büyüyen küme
  tohum="$BUILD/fuzz/tohum/$hedef"
  bulgular="$BUILD/fuzz/bulgular/$hedef"
  mkdir -p "$korpus" "$bulgular"
  rm -rf "$tohum" && mkdir -p "$tohum"
  for klasor in ${TOHUMLAR[$hedef]:-}; do
    find "$klasor" -maxdepth 2 -type f -name "*.${UZANTI[$hedef]}" -exec cp --backup=numbered -t "$tohum" {} +
  done
  tohum_uret "$hedef" "$tohum"
  echo "== $hedef: $saniye s, tohum: $(ls "$tohum" | wc -l) dosya"
  # shellcheck disable=SC2086  # SECENEK bilerek sözcüklere bölünür
  if ! "$BUILD/fuzz/$hedef" -max_total_time="$saniye" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      ${SECENEK[$hedef]:-} -print_final_stats=1 -artifact_prefix="$bulgular/" "$korpus" "$tohum" \
      >"$BUILD/fuzz/$hedef.log" 2>&1; then
    echo "BULGU: $hedef ($BUILD/fuzz/$hedef.log, $bulgular)" >&2
    grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$BUILD/fuzz/$hedef.log" | head -20 >&2 || true
    bulgu=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$BUILD/fuzz/$hedef.log" || true
    gecen=$((gecen + 1))
  fi
done
echo "fuzz: $gecen passed, $((${#HEDEFLER[@]} - gecen)) failed"
exit "$bulgu"
