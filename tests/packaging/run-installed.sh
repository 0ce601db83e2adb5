#!/usr/bin/env bash
# Starts the program installed in the scratch root the way the menu does, by the Exec line of
# its desktop entry, on a private X server; waits for its window and ends it with the key "e":
# it must end by itself with exit status 0.
# Usage: run-installed.sh ROOTDIR
set -euo pipefail
source "$(dirname "$0")/../../tools/xsession.sh"
root=$1
# The entry's own Exec line; each language's action has its own after it.
execLine=$(awk '/^\[/ { group = $0 } group == "[Desktop Entry]" && sub(/^Exec=/, "")' \
               "$root/usr/share/applications/org.example.optikbank.desktop")
[ "$execLine" = optikbank ] || { echo "the menu entry runs '$execLine', not optikbank" >&2; exit 1; }
export PATH="$root/usr/bin:$PATH"
[ "$(command -v "$execLine")" = "$root/usr/bin/optikbank" ] ||
    { echo "optikbank is not found in the scratch root's /usr/bin" >&2; exit 1; }

trap stopSession EXIT
startXvfb 1024x768x24
startProgram "$execLine"
kill -0 "$programPid" 2>/dev/null || { echo "optikbank ended before it got the key e" >&2; exit 1; }
status=0
endProgram || status=$?
[ "$status" -eq 0 ] || { echo "optikbank did not end with status 0 (got $status)" >&2; exit 1; }
echo "optikbank opened its window and ended with status 0"
