#!/usr/bin/env bash
# Measures how the picture fills screens: the share of common screens it covers (by the shared
# fit rule for the window, Windows and the browser, each size checked on the real window by the
# range rule), key to screen at 800 x 600, 1440 x 1080 and 2880 x 2160 and in fullscreen at
# 1920 x 1080, and idle in fullscreen; the shared scaler's cost (Windows' present) by benchmark.
# The browser's presents at these sizes: tools/measure-web.sh.
# Usage: tools/measure-fill.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensurePackages "${buildPackages[@]}" "${testPackages[@]}"
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DOPTIK_WINDOW=ON -DOPTIK_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target optikbank measure_fill scale_benchmark
"$build/tests/e2e/measure_fill" "$build/optikbank"
"$build/benchmarks/scale_benchmark"
