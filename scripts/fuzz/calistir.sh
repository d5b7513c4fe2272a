#!/usr/bin/env bash
# Açık uçlu bulanık test: dışarıdan gelen verileri okuyan kodun libFuzzer
# hedeflerini clang ile ayrı bir derleme klasöründe (AddressSanitizer +
# UndefinedBehaviorSanitizer) derler ve her birini belli bir süre, kapsama
# geri bildirimiyle çalıştırır: başlangıç kümesi regresyon kümesi
# (fuzz/regresyon/<hedef>/), depodaki test dosyaları ve üretilen tohumlardır;
# bulunan yeni girdiler derleme klasöründe çalışmalar arasında büyüyen bir
# kümeye (fuzz/korpus/<hedef>/) yazılır. Herhangi bir bulguda (çökme, bellek
# hatası, tanımsız davranış, zaman aşımı, bellek taşması) sıfırdan farklı çıkış
# kodu verir; bulgu dosyası derleme klasöründeki fuzz/bulgular/<hedef>/ altına
# yazılır.
#
# Her çalışmada başka yerlere varır: CI'da koşmaz (./test.sh'ın bulanık test
# adımı, şansa bağlı olmayan sabit turdur: sabit.sh). Bir geliştirici işini
# bitirmeden önce çalıştırır; bulduğu her girdi, düzeltmesiyle aynı commit'te
# regresyon kümesine girer:
#   cp build-fuzz/fuzz/bulgular/<hedef>/<dosya> fuzz/regresyon/<hedef>/<sıra>_<ad>
# (fuzz/regresyon/README.md).
#
#   scripts/fuzz/calistir.sh <saniye> [hedef ...]
#
# <saniye> toplam süredir: seçilen hedefler arasında ağırlıklarına göre
# bölünür (hedef verilmezse hepsi). Örnekler:
#   scripts/fuzz/calistir.sh 600                    # hepsi, toplam ~10 dk
#   scripts/fuzz/calistir.sh 600 pdf_okuma_fuzz     # yalnız PDF okuyucusu, 10 dk
#   FUZZ_ISCI=4 scripts/fuzz/calistir.sh 1800       # her hedefte 4 işçi (libFuzzer -fork)
#   FUZZ_BUILD_DIR=... FUZZ_JOBS=4 scripts/fuzz/calistir.sh 60
# Hedefler: scripts/fuzz/ortak.sh.
set -euo pipefail

sure="${1:?kullanım: $0 <saniye> [hedef ...]}"
case "$sure" in '' | *[!0-9]*) echo "süre saniye olarak bir tamsayı olmalı: $sure" >&2; exit 2 ;; esac
shift
ISCI="${FUZZ_ISCI:-1}"
case "$ISCI" in '' | *[!0-9]* | 0) echo "FUZZ_ISCI pozitif bir tamsayı olmalı: $ISCI" >&2; exit 2 ;; esac

# shellcheck source=scripts/fuzz/ortak.sh
source "$(dirname "$0")/ortak.sh"
hedefleri_sec "$@"

# süre payı: PDF okuyucusu en yavaşı (poppler + qpdf, saniyede ~50 girdi)
declare -A AGIRLIK=([xls_okuma_fuzz]=2 [pdf_okuma_fuzz]=4 [pdf_duzen_fuzz]=2 [fernet_fuzz]=2
                    [surum_denetcisi_fuzz]=1 [kayit_json_fuzz]=1 [okuyucu_iletisi_fuzz]=1)
toplam_agirlik=0
for h in "${HEDEFLER[@]}"; do toplam_agirlik=$((toplam_agirlik + AGIRLIK[$h])); done

derle

bulgu=0
gecen=0
for hedef in "${HEDEFLER[@]}"; do
  saniye=$((sure * AGIRLIK[$hedef] / toplam_agirlik))
  [ "$saniye" -ge 1 ] || saniye=1
  korpus="$BUILD/fuzz/korpus/$hedef"     # çalışmalar arasında büyüyen küme
  tohum="$BUILD/fuzz/tohum/$hedef"
  bulgular="$BUILD/fuzz/bulgular/$hedef"
  mkdir -p "$korpus" "$bulgular"
  rm -rf "$tohum"
  tohumlari_yaz "$hedef" "$tohum"
  kumeler=("$korpus" "$tohum")
  [ -d "fuzz/regresyon/$hedef" ] && kumeler+=("fuzz/regresyon/$hedef")
  secenekler=(-max_len="${EN_UZUN[$hedef]:-$VARSAYILAN_EN_UZUN}")
  [ -n "${SOZLUK[$hedef]:-}" ] && secenekler+=(-dict="${SOZLUK[$hedef]}")
  [ "$ISCI" -gt 1 ] && secenekler+=(-fork="$ISCI")
  echo "== $hedef: $saniye s, $ISCI işçi, tohum: $(ls "$tohum" | wc -l) dosya"
  if ! "$BUILD/fuzz/$hedef" -max_total_time="$saniye" -timeout=10 -rss_limit_mb=2048 "${secenekler[@]}" \
      -print_final_stats=1 -artifact_prefix="$bulgular/" "${kumeler[@]}" \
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
