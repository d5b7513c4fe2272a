#!/usr/bin/env bash
# Eksik paketleri kurar, programı derler (Release) ve başlatır.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build-release}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTOVALIN_TESTS=OFF -DTOVALIN_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target sinav_masasi
exec "$BUILD_DIR/sinav_masasi" "$@"
