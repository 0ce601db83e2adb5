#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test of every platform: the
# browser and Windows builds, the whole suite of the desktop build (which drives the browser
# and Windows programs too), then the unit and headless tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzzers from a fixed seed for a fixed number of inputs.
# Every stage runs even when an earlier one failed, except the tests of a build that failed;
# the end is a summary of every stage, and the status is 1 when any stage failed.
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

# --- stages ----------------------------------------------------------------------------------

declare -A result=()
order=() summary=()

# stage NAME [--after STAGE]... COMMAND...: runs COMMAND (errexit on, in a subshell) as the stage
# NAME, timed; with --after, only when each STAGE passed, else it is skipped and says why.
stage() {
    local name=$1 needed=() missing=()
    shift
    while [ "${1:-}" = --after ]; do needed+=("$2"); shift 2; done
    local n
    for n in "${needed[@]}"; do [ "${result[$n]:-}" = passed ] || missing+=("$n"); done
    order+=("$name")
    if [ ${#missing[@]} -gt 0 ]; then
        result[$name]=skipped
        summary+=("$(printf '%-8s %-16s %8s  (%s did not pass)' skipped "$name" - "${missing[*]}")")
        echo "=== $name: skipped, since ${missing[*]} did not pass"
        return 0
    fi
    echo "=== $name: $*"
    local start status log
    start=$(date +%s)
    log=$(mktemp)
    set +e
    (set -e; "$@") 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    set -e
    local seconds=$(( $(date +%s) - start ))
    if [ "$status" -eq 0 ]; then result[$name]=passed; else result[$name]=failed; fi
    # ctest's count of failures, where the stage ran tests.
    local took tests
    took=$(printf '%dm%02ds' $((seconds / 60)) $((seconds % 60)))
    tests=$(sed -n 's/^[0-9]*% tests passed, \([0-9]* tests\? failed out of [0-9]*\)$/  (\1)/p' "$log" | tail -n 1)
    rm -f "$log"
    summary+=("$(printf '%-8s %-16s %8s%s' "${result[$name]}" "$name" "$took" "$tests")")
    echo "=== $name: ${result[$name]} in $took"
}

# configureAndBuild FOLDER CMAKE-ARGUMENT... [-- BUILD-ARGUMENT...]: a Ninja build of this
# source in FOLDER.
configureAndBuild() {
    local folder=$1 configure=() build=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    build=("$@")
    cmake -S . -B "$folder" -G Ninja "${configure[@]}" >/dev/null
    cmake --build "$folder" -j "$jobs" "${build[@]}"
}

# The desktop suite, less the labels of the browser or Windows outputs when their build failed
# (those stages' failures already fail the run; their tests would only fail again).
desktopSuite() {
    local left=()
    [ "${result[web-build]}" = passed ] && [ "${result[npm-ci]}" = passed ] || left+=(web)
    [ "${result[windows-build]}" = passed ] || left+=(windows)
    local exclude=()
    if [ ${#left[@]} -gt 0 ]; then
        echo "desktop-suite: leaves out the labels ${left[*]}, whose builds did not pass"
        exclude=(-LE "^($(IFS='|'; echo "${left[*]}"))\$")
    fi
    ctest --test-dir build --output-on-failure -j "$jobs" "${exclude[@]}"
}

# The browser program (build-web/dist/: the single page and the site), and the pinned driver
# of the browsers; the desktop suite below drives both outputs in the browsers (label web).
stage web-build         cmake --workflow --preset web
stage npm-ci            npm ci --prefix tests/web --no-audit --no-fund --loglevel=error

# The Windows program, its zip and its MSI (build-windows/dist/), and its unit tests as .exe
# under Wine, on a private X server since some of them make real windows; the desktop suite
# below runs the program and the MSI end to end under Wine.
stage windows-build     cmake --workflow --preset windows
stage windows-unit      --after windows-build  xvfb-run -a ctest --test-dir build-windows --output-on-failure

stage desktop-build     configureAndBuild build -DOPTIK_TESTS=ON -DOPTIK_BENCHMARKS=ON -DOPTIK_WINDOW=ON
stage desktop-suite     --after desktop-build  desktopSuite

stage sanitize-build    configureAndBuild build-sanitize -DCMAKE_BUILD_TYPE=Debug -DOPTIK_SANITIZE=ON \
                            -DOPTIK_WINDOW=OFF -DOPTIK_BENCHMARKS=OFF
stage sanitize-unit     --after sanitize-build  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L unit

# The screen-reader layer under ThreadSanitizer: the program and the tests of the layer (its own
# thread beside the program's), built with clang, run on private X servers and buses; the
# program's clean end with a client reading and pressing "Ende" included. Suppressed are only
# faults inside system libraries, each shown not to be ours (tests/tsan/suppressions.txt). The
# idle test is left out: ThreadSanitizer's own thread wakes the process.
stage tsan-build        configureAndBuild build-tsan -DCMAKE_CXX_COMPILER=clang++ -DOPTIK_TSAN=ON \
                            -DOPTIK_BENCHMARKS=OFF -- --target optikbank screen_reader_e2e_test accessible_mirror_test
stage tsan-tests        --after tsan-build  env TSAN_OPTIONS="suppressions=$PWD/tests/tsan/suppressions.txt second_deadlock_stack=1" \
                            ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^(ScreenReader|Mirror|OutputBox)' -E 'Idle'

# The fuzz targets, built with clang and libFuzzer under both sanitizers, each run from its
# committed corpus with a fixed seed and number of inputs, so that the result depends only on
# the code (tests/fuzz/; README tells how to explore longer).
stage fuzz-build        configureAndBuild build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DOPTIK_FUZZ=ON \
                            -DOPTIK_SANITIZE=ON -DOPTIK_TESTS=OFF -DOPTIK_WINDOW=OFF -DOPTIK_BENCHMARKS=OFF
stage fuzz-tests        --after fuzz-build  ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz

# --- summary ---------------------------------------------------------------------------------

echo
echo "=== summary"
printf '%s\n' "${summary[@]}"
failed=0
for n in "${order[@]}"; do [ "${result[$n]}" = passed ] || failed=1; done
if [ "$failed" -eq 0 ]; then echo "=== every stage passed"; else echo "=== not every stage passed"; fi
exit "$failed"
