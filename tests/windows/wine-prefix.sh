#!/usr/bin/env bash
# Makes a fresh Wine prefix for the tests that run Windows programs: no Mono or Gecko
# installers, no desktop menu entries, no device-polling helpers, no crash dialog (a crash
# would otherwise wait for a click and hang the test). Ends with no wineserver running, so
# that the first program with a display starts Wine's desktop on that display.
# Usage: wine-prefix.sh PREFIX
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winebus.sys,wineusb.sys="
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64

[ -d "$prefix" ] && { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
timeout 120 wineboot --init >/dev/null 2>&1
timeout 60 "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
timeout 60 wineserver -w
test -f "$prefix/system.reg"
grep -q '"ShowCrashDialog"=dword:00000000' "$prefix/user.reg"
echo "Wine prefix ready: $prefix"
