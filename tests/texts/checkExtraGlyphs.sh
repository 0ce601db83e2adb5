#!/bin/sh
# The committed surface/ExtraGlyphs.cpp is what the catalogues in po/ need, made from the
# fonts today. Skipped (77) where the font packages are not installed.
#   checkExtraGlyphs.sh <source tree>
set -eu
tree=$1
for font in /usr/share/consolefonts/Uni2-VGA16.psf.gz /usr/share/unifont/unifont.hex; do
    if [ ! -r "$font" ]; then
        echo "$font is missing (console-setup-linux, unifont): skipped"
        exit 77
    fi
done
exec python3 "$tree/tools/catalogue.py" glyphs --template "$tree/po/optikbank.pot" \
    --po-dir "$tree/po" --out "$tree/surface/ExtraGlyphs.cpp" --check
