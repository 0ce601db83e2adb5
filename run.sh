#!/usr/bin/env bash
# Installs what is missing, builds optikbank and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensurePackages "${buildPackages[@]}"
cmake -S . -B build -G Ninja -DOPTIK_TESTS=OFF -DOPTIK_BENCHMARKS=OFF >/dev/null
cmake --build build --target optikbank
exec ./build/optikbank
