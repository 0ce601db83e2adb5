#!/usr/bin/env bash
# Measures key to new pixels of the window at 1440 x 1080 and 2880 x 2160 on a machine without a
# graphics card (Xvfb's OpenGL software rasterizer and SDL's software renderer), against a bare
# SDL2 window presenting a texture of the window's size; further optikbank binaries to compare
# (an earlier build) may follow.
# Usage: tools/measure-large-window.sh [BUILD_DIR] [OPTIKBANK...]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensurePackages "${buildPackages[@]}" "${testPackages[@]}"
build=${1:-build}
shift || true
cmake -S . -B "$build" -G Ninja -DOPTIK_WINDOW=ON -DOPTIK_BENCHMARKS=ON -DOPTIK_TESTS=ON >/dev/null
cmake --build "$build" --target optikbank measure_large_window sdl_key_floor
"$build/tests/e2e/measure_large_window" "$build/benchmarks/sdl_key_floor" "$build/optikbank" "$@"
