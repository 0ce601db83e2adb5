#!/usr/bin/env bash
# Renders the program icon's PNG from its SVG source; the PNG is committed beside the SVG, so
# run this again after every change to packaging/icons/optikbank.svg.
# Usage: tools/render-icon.sh   (writes packaging/icons/optikbank-128.png)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensurePackages librsvg2-bin
size=128
rsvg-convert --width "$size" --height "$size" --format png \
    --output "packaging/icons/optikbank-$size.png" packaging/icons/optikbank.svg
echo "packaging/icons/optikbank-$size.png"
