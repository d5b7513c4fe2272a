#!/usr/bin/env bash
# Eksik paketleri kurar, her şeyi (benchmark'lar ve vitrinler dahil) derler, bütün
# testleri çalıştırır; ardından dışarıdan gelen dosyaları okuyan kodun bulanık
# testinin sabit turunu (scripts/fuzz/sabit.sh) yapar. Sonra test programlarını
# AddressSanitizer + UndefinedBehaviorSanitizer ile ayrı bir klasörde ($SAN_DIR)
# derler ve bütün testleri bir kez daha çalıştırır: bellek hatası, tanımsız
# davranış ya da sızıntı bulunan test başarısız sayılır. İkinci derleme yalnız
# test programlarını ve kitaplıklarını kurar (benchmark, vitrin ve program yok),
# -O0 ve hata ayıklama bilgisi olmadan: -O1 aynı dosyada derleyiciye ~%65, -g
# ~%30 daha çok iş yükler; yığın dökümleri işlev adlarını yine gösterir.
# Süreler: README, "Tests".
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
SAN_DIR="${SAN_DIR:-build-san}"
IS="$(nproc)"

# ccache kuruluysa derleyici önbelleği olarak kullanılır (gerekli değildir).
ONBELLEK=()
if command -v ccache >/dev/null 2>&1; then
  ONBELLEK=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

adim() { echo "== $1 ($SECONDS s)"; }

adim "derleme"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTOVALIN_TESTS=ON -DTOVALIN_BENCH=ON "${ONBELLEK[@]}"
cmake --build "$BUILD_DIR" -j "$IS"
export QT_QPA_PLATFORM=offscreen
adim "testler"
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$IS")
# Dışarıdan gelen dosyaları okuyan kodun bulanık testi (clang; ASan + UBSan), sabit
# tur: regresyon kümesi, tohumlar ve sabit tohumlu değişmiş girdiler, her biri bir
# kez; aynı commit'te her çalışmada aynı iş. Açık uçlu tur: scripts/fuzz/calistir.sh.
adim "bulanık test"
scripts/fuzz/sabit.sh

# Sanitizer adımı: TOVALIN_SANITIZER_ADIMI=1 her zaman, =0 hiç; verilmezse en az 4
# çekirdekte. 2 çekirdekte iki derleme birlikte CI süresinin yarısını aşar
# (ölçümler: README, "Tests"); orada normal takım ve bulanık test yine çalışır.
SAN_ADIMI="${TOVALIN_SANITIZER_ADIMI:-oto}"
if [ "$SAN_ADIMI" = oto ]; then
  if [ "$IS" -ge 4 ]; then SAN_ADIMI=1; else SAN_ADIMI=0; fi
fi
if [ "$SAN_ADIMI" != 1 ]; then
  adim "sanitizer adımı atlandı ($IS çekirdek; zorlamak için TOVALIN_SANITIZER_ADIMI=1)"
  exit 0
fi
adim "sanitizer derlemesi (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B "$SAN_DIR" -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O0 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O0 -DNDEBUG" \
  -DTOVALIN_SANITIZER=ON -DTOVALIN_TESTS=ON -DTOVALIN_BENCH=OFF -DTOVALIN_VITRIN=OFF "${ONBELLEK[@]}"
cmake --build "$SAN_DIR" -j "$IS" --target tovalin_testleri
adim "sanitizer testleri"
(cd "$SAN_DIR" && ctest --output-on-failure -j "$IS")
adim "bitti"
