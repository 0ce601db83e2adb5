#!/usr/bin/env bash
# Builds the Debian package from the existing build tree into OUTDIR (emptied first) and checks
# that exactly one .deb came out. The program must already be built: cpack only installs.
# Usage: build-deb.sh BUILDDIR OUTDIR
set -euo pipefail
buildDir=$1 outDir=$2
rm -rf "$outDir"
mkdir -p "$outDir"
cpack -G DEB --config "$buildDir/CPackConfig.cmake" -B "$outDir"
debs=("$outDir"/optikbank_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one optikbank_*.deb in $outDir" >&2; exit 1; }
echo "built ${debs[0]}"
