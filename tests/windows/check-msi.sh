#!/usr/bin/env bash
# The MSI as school IT deploys it: a silent per-machine install into a scratch Wine prefix,
# the program in Program Files and its Start-menu entry, the installed program started on a
# private X server and ended with the key "e" (status 0), then a silent uninstall that leaves
# no file, folder, entry or registry key behind.
# Usage: check-msi.sh MSI SCRATCH-FOLDER
set -euo pipefail
msi=$(realpath "$1")
scratch=$2
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winebus.sys,wineusb.sys="
wine=/usr/lib/wine/wine64
programDir="$WINEPREFIX/drive_c/Program Files/optikbank"
# Windows puts a per-machine shortcut into the common Start menu; Wine's installer resolves
# ProgramMenuFolder to the user's Start menu also for per-machine packages.
entries=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Optikbank.lnk"
         "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Optikbank.lnk")

xvfb=
cleanUp() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    [ -n "${KEEP:-}" ] || rm -rf "$scratch"
}
trap cleanUp EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
# Wine's desktop lives on this script's X server from the first Wine process on.
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$scratch/display")"

timeout 120 wineboot --init >/dev/null 2>&1 || fail "wineboot failed"
timeout 60 "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

echo "install: msiexec /i $(basename "$msi") /qn"
timeout 120 "$wine" msiexec /i "$(winepath -w "$msi")" /qn /l*v "$scratch/install.log" >/dev/null 2>&1 \
    || fail "silent install failed"
[ -f "$programDir/optikbank.exe" ] || fail "no program in $programDir"
[ -f "$programDir/LICENSE.txt" ] || fail "no licence in $programDir"
[ -f "${entries[0]}" ] || [ -f "${entries[1]}" ] || fail "no Start-menu entry: ${entries[*]}"
cmp -s "$programDir/optikbank.exe" "$(dirname "$msi")/optikbank.exe" || fail "the installed program is not dist/optikbank.exe"

echo "start the installed program and end it with the key e"
"$wine" "C:\\Program Files\\optikbank\\optikbank.exe" >/dev/null 2>&1 &
program=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^optikbank$') \
    || fail "the installed program showed no window"
window=${window%%$'\n'*}
xdotool mousemove --window "$window" 400 200
xdotool windowfocus --sync "$window"
xdotool key e
status=0
timeout 30 tail --pid="$program" -f /dev/null || fail "the program did not end on the key e"
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"

echo "uninstall: msiexec /x /qn"
timeout 120 "$wine" msiexec /x "$(winepath -w "$msi")" /qn >/dev/null 2>&1 || fail "silent uninstall failed"
[ ! -e "$programDir" ] || fail "left behind: $(find "$programDir")"
for entry in "${entries[@]}"; do [ ! -e "$entry" ] || fail "left behind: $entry"; done
if timeout 60 "$wine" reg query 'HKLM\Software\optikbank' >/dev/null 2>&1; then
    fail "left behind: the registry key HKLM\\Software\\optikbank"
fi
echo "MSI installs, runs and uninstalls cleanly"
