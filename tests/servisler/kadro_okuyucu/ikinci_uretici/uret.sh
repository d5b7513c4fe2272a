#!/usr/bin/env bash
# İkinci üreticiden (LibreOffice Writer) öğretmen el programı PDF'i:
# ogretmen_programi.fodt -> ogretmen_programi.pdf
# Bir kez üretilip depoda tutulur; LibreOffice kurulum betiğinde yoktur.
# Gerekirse: apt-get install libreoffice-writer-nogui
set -euo pipefail
cd "$(dirname "$0")"
profil=$(mktemp -d)
trap 'rm -rf "$profil"' EXIT
HOME="$profil" soffice -env:UserInstallation=file://"$profil" --headless --convert-to pdf --outdir . ogretmen_programi.fodt
