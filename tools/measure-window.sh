#!/usr/bin/env bash
# Measures the real window on a private X server (Xvfb): start-up to the first frame and peak
# memory of optikbank against the bare SDL2 floor program (benchmarks/sdl_floor.cpp), the
# processor share while nothing happens, and how long a key takes to reach the screen.
# Usage: tools/measure-window.sh [BUILD_DIR [RUNS]]   (default build, 9 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensurePackages "${buildPackages[@]}" "${testPackages[@]}"
build=${1:-build}
runs=${2:-9}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target optikbank sdl_floor measure_window
exec "$build/tests/e2e/measure_window" "$build/optikbank" "$build/benchmarks/sdl_floor" "$runs"
