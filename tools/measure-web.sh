#!/usr/bin/env bash
# Measures the browser program in headless Chromium: sizes of build-web/dist, navigation to the
# first frame, one present, key to changed canvas, and processor use while idle.
# With --start, instead: the start on a slow school network (tests/web/measure-start.mjs).
# Usage: tools/measure-web.sh [--start]   (after `cmake --workflow --preset web` and `npm ci --prefix tests/web`)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/dist/optikbank.html ] || cmake --workflow --preset web
[ -d tests/web/node_modules/puppeteer-core ] || npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
if [ "${1:-}" = --start ]; then
    node tests/web/measure-start.mjs "$PWD/build-web/dist" "${2:-5}"
else
    node tests/web/measure.mjs "$PWD/build-web/dist"
fi
