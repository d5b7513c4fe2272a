#!/usr/bin/env bash
# Dışarıdan gelen dosyaları okuyan kodun libFuzzer hedeflerini clang ile ayrı bir
# derleme klasöründe (AddressSanitizer + UndefinedBehaviorSanitizer) derler ve her
# birini verilen süre, depodaki test dosyalarıyla başlayan bir tohum kümesiyle
# çalıştırır. Herhangi bir bulguda (çökme, bellek hatası, tanımsız davranış,
# zaman aşımı, bellek taşması) sıfırdan farklı çıkış kodu verir; bulgu dosyası
# derleme klasöründeki fuzz/bulgular/ altına yazılır.
#
#   scripts/fuzz/calistir.sh <saniye>           # örn. 600
#   FUZZ_BUILD_DIR=... scripts/fuzz/calistir.sh 60
set -euo pipefail

sure="${1:?kullanım: $0 <saniye>}"
case "$sure" in '' | *[!0-9]*) echo "süre saniye olarak bir tamsayı olmalı: $sure" >&2; exit 2 ;; esac

cd "$(dirname "$0")/../.."
KOK="$PWD"
BUILD="${FUZZ_BUILD_DIR:-$KOK/build-fuzz}"

cmake -S "$KOK" -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVALIN_TESTS=OFF -DTOVALIN_BENCH=OFF -DTOVALIN_FUZZ=ON >/dev/null

# hedef -> tohum dosyaları (depodaki test dosyaları)
declare -A TOHUMLAR=(
  [xls_okuma_fuzz]="tests/platform/xls_okuma tests/servisler/liste_tablo_okuyucu"
)
declare -A UZANTI=([xls_okuma_fuzz]="xls")

cmake --build "$BUILD" -j "$(nproc)" --target "${!TOHUMLAR[@]}"

bulgu=0
gecen=0
for hedef in "${!TOHUMLAR[@]}"; do
  korpus="$BUILD/fuzz/korpus/$hedef"     # çalışmalar arasında büyüyen küme
  tohum="$BUILD/fuzz/tohum/$hedef"
  bulgular="$BUILD/fuzz/bulgular/$hedef"
  mkdir -p "$korpus" "$bulgular"
  rm -rf "$tohum" && mkdir -p "$tohum"
  for klasor in ${TOHUMLAR[$hedef]}; do
    find "$klasor" -maxdepth 2 -type f -name "*.${UZANTI[$hedef]}" -exec cp -t "$tohum" {} +
  done
  echo "== $hedef: $sure s, tohum: $(ls "$tohum" | wc -l) dosya"
  if ! "$BUILD/fuzz/$hedef" -max_total_time="$sure" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$bulgular/" "$korpus" "$tohum" >"$BUILD/fuzz/$hedef.log" 2>&1; then
    echo "BULGU: $hedef ($BUILD/fuzz/$hedef.log, $bulgular)" >&2
    grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$BUILD/fuzz/$hedef.log" | head -20 >&2 || true
    bulgu=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$BUILD/fuzz/$hedef.log" || true
    gecen=$((gecen + 1))
  fi
done
echo "fuzz: $gecen passed, $((${#TOHUMLAR[@]} - gecen)) failed"
exit "$bulgu"
