#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test of every platform: the
# browser and Windows builds, the whole suite of the desktop build (which drives the browser
# and Windows programs too), then the unit and headless tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzzers from a fixed seed for a fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensurePackages "${buildPackages[@]}" "${testPackages[@]}" "${windowsPackages[@]}" "${fuzzPackages[@]}"
ensurePackages --with-recommends "${webPackages[@]}"
jobs=$(nproc)
# The version counts the commits of main (cmake/BuildNumber.cmake): a shallow clone is made
# whole first where its origin can be reached.
if [ "$(git rev-parse --is-shallow-repository 2>/dev/null)" = true ]; then
    git fetch -q --unshallow || echo "test.sh: this clone is shallow; it builds as number 0" >&2
fi

# The browser program (build-web/dist/: the single page and the site), and the pinned driver
# of the browsers; the desktop suite below drives both outputs in the browsers (label web).
cmake --workflow --preset web
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error

# The Windows program, its zip and its MSI (build-windows/dist/), and its unit tests as .exe
# under Wine, on a private X server since some of them make real windows; the desktop suite
# below runs the program and the MSI end to end under Wine.
cmake --workflow --preset windows
xvfb-run -a ctest --test-dir build-windows --output-on-failure

cmake -S . -B build -G Ninja -DOPTIK_TESTS=ON -DOPTIK_BENCHMARKS=ON -DOPTIK_WINDOW=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOPTIK_SANITIZE=ON \
      -DOPTIK_WINDOW=OFF -DOPTIK_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L unit

# ---- threads: the screen-reader layer under ThreadSanitizer --------------------------------
# The program and the tests of its screen-reader layer (its own thread beside the program's),
# built with clang and ThreadSanitizer, run on private X servers and buses; the program's
# clean end with a client reading and pressing "Ende" included. Suppressed are only faults
# inside system libraries, each shown not to be ours (tests/tsan/suppressions.txt). The idle
# test is left out: ThreadSanitizer's own thread wakes the process.
cmake -S . -B build-tsan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DOPTIK_TSAN=ON \
      -DOPTIK_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target optikbank screen_reader_e2e_test accessible_mirror_test
TSAN_OPTIONS="suppressions=$PWD/tests/tsan/suppressions.txt second_deadlock_stack=1" \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^(ScreenReader|Mirror|OutputBox)' -E 'Idle'
# ---- end of the threads stage --------------------------------------------------------------

# The fuzz targets, built with clang and libFuzzer under both sanitizers, each run from its
# committed corpus with a fixed seed and number of inputs, so that the result depends only on
# the code (tests/fuzz/; README tells how to explore longer).
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DOPTIK_FUZZ=ON -DOPTIK_SANITIZE=ON \
      -DOPTIK_TESTS=OFF -DOPTIK_WINDOW=OFF -DOPTIK_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz
