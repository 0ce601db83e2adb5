#!/usr/bin/env bash
# Starts the program installed in the scratch root on a private X server, waits for its window
# and ends it with the key "e": it must end by itself with exit status 0.
# Usage: run-installed.sh ROOTDIR
set -euo pipefail
source "$(dirname "$0")/../../tools/xsession.sh"
trap stopSession EXIT
startXvfb 1024x768x24
startProgram "$1/usr/bin/optikbank"
status=0
endProgram || status=$?
[ "$status" -eq 0 ] || { echo "optikbank did not end with status 0 (got $status)" >&2; exit 1; }
echo "optikbank opened its window and ended with status 0"
