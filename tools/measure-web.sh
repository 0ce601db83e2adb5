#!/usr/bin/env bash
# Measures the browser program in headless Chromium: sizes of build-web/dist, navigation to the
# first frame, one present, key to changed canvas, and processor use while idle.
# Usage: tools/measure-web.sh   (after `cmake --workflow --preset web` and `npm ci --prefix tests/web`)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/dist/optikbank.html ] || cmake --workflow --preset web
[ -d tests/web/node_modules/puppeteer-core ] || npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
node tests/web/measure.mjs "$PWD/build-web/dist"
