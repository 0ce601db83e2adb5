#!/bin/sh
# Regenerates the 8 x 16 font from console-data's default8x16.psf.gz and compares it with
# the committed surface/Font8x16.cpp. Skipped (77) where console-data is not installed.
#   checkFont.sh <source tree>
set -eu
tree=$1
font=/usr/share/consolefonts/default8x16.psf.gz
if [ ! -r "$font" ]; then
    echo "console-data is not installed ($font): skipped"
    exit 77
fi
generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
python3 "$tree/tools/makeFont.py" "$font" "$generated"
if ! cmp "$generated" "$tree/surface/Font8x16.cpp"; then
    echo "surface/Font8x16.cpp differs from a fresh tools/makeFont.py run"
    diff "$generated" "$tree/surface/Font8x16.cpp" | head -20
    exit 1
fi
