#!/usr/bin/env bash
# Measures the Windows program under Wine: the size of the stripped program and what it
# imports, how exactly a 100 ms wait keeps its time, start-up to the first frame with a
# wineserver already running, the processor share of program and wineserver while idle, the
# program's own wake-ups per second meanwhile, and key to screen (on a private X server,
# Xvfb). Builds what it needs: the windows preset (build-windows) and the measuring tool in a
# desktop build tree.
# Usage: tools/measure-windows.sh [DESKTOP_BUILD_DIR [RUNS [IDLE_SECONDS]]]   (default build, 9, 20)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensurePackages "${buildPackages[@]}" "${testPackages[@]}" "${windowsPackages[@]}"
build=${1:-build}
runs=${2:-9}
idle=${3:-20}
cmake --workflow --preset windows >/dev/null
cmake -S . -B "$build" -G Ninja -DOPTIK_TESTS=ON -DOPTIK_WINDOW=ON >/dev/null
cmake --build "$build" --target measure_wine
prefix=$(realpath -m "$build/tests/windows/wine-prefix")
[ -f "$prefix/system.reg" ] || tests/windows/wine-prefix.sh "$prefix" >/dev/null

exe=build-windows/dist/optikbank.exe
echo "optikbank.exe: $(stat -c %s "$exe") bytes ($(( ($(stat -c %s "$exe") + 1023) / 1024 )) KiB), imports:" \
     "$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '\n' ' ')"
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winebus.sys,wineusb.sys=" \
    /usr/lib/wine/wine64 build-windows/tests/windows/optik_measure_wait.exe 30 </dev/null | tr -d '\r'
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
"$build/tests/windows/measure_wine" "$exe" "$runs" "$idle"
