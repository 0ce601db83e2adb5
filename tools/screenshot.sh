#!/usr/bin/env bash
# Takes docs/screenshot.png, the picture in README.md and the AppStream metadata, or with a
# language code docs/screenshot-xx.png of that language: starts the program on a private X
# server, waits until its first frame stands still, grabs the 800 x 600 window and ends the
# program with the key "e". The choice of language is remembered in a scratch folder only.
# With "contrast" after the language (- for German) docs/screenshot[-xx]-contrast.png shows the
# contrast mode.
# Usage: tools/screenshot.sh [BINARY [LANGUAGE [contrast]]]   (default build/optikbank; build it first)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensurePackages xvfb xdotool imagemagick
source tools/xsession.sh
binary=${1:-build/optikbank}
language=${2:-}
[ "$language" = - ] && language=
mode=${3:-}
[ -z "$mode" ] || [ "$mode" = contrast ] || { echo "unknown mode $mode" >&2; exit 2; }
output=docs/screenshot${language:+-$language}${mode:+-$mode}.png
trap stopSession EXIT

startXvfb 1024x768x24
XDG_CONFIG_HOME=$xsessionDir startProgram "$binary" ${language:+--lang "$language"} ${mode:+--$mode}
eval "$(xdotool getwindowgeometry --shell "$windowId")"   # sets X, Y, WIDTH, HEIGHT
[ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -eq 600 ] || { echo "window is ${WIDTH}x$HEIGHT, not 800x600" >&2; exit 1; }

# The frame is complete when two grabs a moment apart agree and show more than the background.
grab="$xsessionDir/grab.png"
previous=""
for i in $(seq 50); do
    sleep 0.2
    import -silent -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -strip "$grab"
    current=$(identify -format '%#' "$grab")
    colours=$(identify -format '%k' "$grab")
    [ "$current" = "$previous" ] && [ "$colours" -gt 8 ] && break
    previous=$current
done
[ "$current" = "$previous" ] || { echo "the window did not settle" >&2; exit 1; }

mkdir -p docs
mv "$grab" "$output"
endProgram || { echo "optikbank did not end with status 0" >&2; exit 1; }
echo "$output"
