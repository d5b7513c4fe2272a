#!/usr/bin/env bash
# İkinci üreticiden (LibreOffice Calc) test PDF'leri: ders_programi.fods -> ders_programi.pdf,
# bagli_harfler.fods -> bagli_harfler.pdf (metinde U+FB00-U+FB06 bağlı harfleri)
# Bir kez üretilip depoda tutulur; LibreOffice kurulum betiğinde yoktur.
# Gerekirse: apt-get install libreoffice-calc-nogui
set -euo pipefail
cd "$(dirname "$0")"
profil=$(mktemp -d)
trap 'rm -rf "$profil"' EXIT
HOME="$profil" soffice -env:UserInstallation=file://"$profil" --headless --convert-to pdf --outdir . ders_programi.fods bagli_harfler.fods
