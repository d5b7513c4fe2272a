#!/usr/bin/env bash
# Programın logosunu (assets/tovalin_logo.png ve .ico) ImageMagick ile çizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
FONT=/usr/share/fonts/truetype/croscore/Arimo-Bold.ttf
convert -size 256x256 xc:none \
  -fill '#1f538d' -draw 'roundrectangle 8,8 247,247 48,48' \
  -fill '#2b9348' -draw 'roundrectangle 40,176 215,200 10,10' \
  -fill white -draw 'roundrectangle 52,184 92,192 3,3' -draw 'roundrectangle 108,184 148,192 3,3' \
  -draw 'roundrectangle 164,184 204,192 3,3' \
  -font "$FONT" -pointsize 120 -fill white -gravity north -annotate +0+34 'ZT' \
  assets/tovalin_logo.png
convert assets/tovalin_logo.png -define icon:auto-resize=256,128,64,48,32,16 assets/tovalin_logo.ico
