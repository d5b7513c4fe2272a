#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# Only missing packages are installed; apt-get update runs only when needed.
set -euo pipefail

PAKETLER=(
  g++ cmake make pkgconf git clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libxcb1-dev
  libpoppler-qt6-dev libqpdf-dev zlib1g-dev
  libssl-dev libsqlite3-dev nlohmann-json3-dev
  fonts-croscore fonts-dejavu-core fonts-symbola fonts-material-design-icons-iconfont fonts-noto-color-emoji
  qt6-translations-l10n
  xvfb x11-utils xdotool imagemagick poppler-utils
  xdg-utils locales
  python3 python3-cryptography python3-xlwt python3-xlrd
  openssl ca-certificates
)

eksik=()
for p in "${PAKETLER[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    eksik+=("$p")
  fi
done

if [ ${#eksik[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "Eksik paketler kuruluyor: ${eksik[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${eksik[@]}"
