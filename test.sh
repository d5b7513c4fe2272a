#!/usr/bin/env bash
# Eksik paketleri kurar, her şeyi (benchmark'lar dahil) derler, bütün testleri çalıştırır.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTOVALIN_TESTS=ON -DTOVALIN_BENCH=ON
cmake --build "$BUILD_DIR" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)"
# Dışarıdan gelen dosyaları okuyan kodun kısa bulanık testi (clang; ASan + UBSan).
cd - >/dev/null
scripts/fuzz/calistir.sh 80
